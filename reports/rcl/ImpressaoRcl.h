#pragma once

// The printed forms of the current-net-revenue annex: the twelve-month annex
// of the RREO and the court's one-column "MODELO 1". The figures are the
// engine's; these only choose, order and label what is printed.

#include "LinhaRcl.h"
#include "ModeloRcl.h"
#include "Relatorio.h"

#include "Banco.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qorva::rcl {

// "MAR/2021" from the number of a month-header column (32021), read as six
// digits: month, then year. Empty for a month that is not 01 to 12.
QString RotuloMes(qint64 valor);

// The rows the twelve-month annex prints: neither the month-header row nor
// rows of other writers, in level order and, within equal levels, code order.
LinhasRcl LinhasAnexo3(const LinhasRcl &linhas);

// The signers of a signature block: how many columns the block has (5 when
// ASSINA5 is "S", else 4 when ASSINA4 is "S", else 3) and, per column, the
// name, CPF and office, or nothing for a signer whose ASSINAn is not "S".
struct Assinante {
    QString nome, cpf, cargo;
};
std::vector<std::optional<Assinante>> Assinantes(const std::optional<db::Registro> &param);
// Signer n (1 to 5) of the parameter row, or nothing when ASSINAn is not "S"
// (the third signer's CPF is CPF13).
std::optional<Assinante> AssinanteDe(const db::Registro &param, int n);
// The block of signature columns: a rule, the name, "CPF: " and the CPF,
// the office; an empty column for a signer left out.
relatorio::SubRelatorio BlocoAssinaturas(const std::vector<std::optional<Assinante>> &assinantes);
// A block of one wrapped text under an optional caption (note, errata).
relatorio::SubRelatorio BlocoTexto(const QString &titulo, const QString &texto);

// The group a row of the given print style goes into: the last one while the
// style stays, else a new one with a rule under it.
relatorio::Grupo &GrupoDoEstilo(relatorio::SubRelatorio &secao, const QString &estilo);

// A twelve-month row's description, months and total.
template <class L> relatorio::Linha LinhaDozeMeses(const L &l)
{
    relatorio::Linha linha;
    linha.celulas.push_back(relatorio::Celula::deTexto(l.DESCRICAO));
    for (int k = 1; k <= 12; ++k)
        linha.celulas.push_back(relatorio::Celula::deValor(l.mes(k)));
    linha.celulas.push_back(relatorio::Celula::deValor(l.TOTAL));
    return linha;
}
// The first column of the statement's first row, trimmed; empty when there is none.
QString PrimeiraNota(db::Conexao &db, const db::Sql &sql);
// The client's picture (LOGO) when PARAMSTN.BRASAO_STN is "S"; empty otherwise.
QByteArray BrasaoStn(db::Conexao &db);

// What the twelve-month annex prints from a run.
struct EntradaAnexo3 {
    LinhasRcl linhas; // the run's rows, in its divisor's unit
    int MES = 0;      // the reference month, 1 to 12
    int Ano = 0;
    ImpressaoModelo impressao; // the model's way of printing
    int DIVISOR = 1;
    QString NomeCliente;
    // RO's report flags as the run read them: a line whose flag is off is
    // left out.
    std::optional<bool> RCL_IRRF;
    std::optional<bool> RCL_PACS;
    bool NOTA_EXP = false;
    bool ERRATA = false;
};

// The twelve-month annex, prepared as the print asks: month labels, period,
// unit, the model's columns and rows, coat of arms, signatures, and the note and
// errata when asked for (a missing one is told as information and leaves its
// region out).
relatorio::Relatorio RelatorioAnexo3(db::Conexao &db, const EntradaAnexo3 &e);

// The reference months as the window lists them: "01 - Janeiro" .. "12 - Dezembro".
const QStringList &ItensMesReferencia();

// "MODELO 1 - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA": the client's
// header, "Mês de Referência " + the chosen item, one line per row in code
// order without the month-header row, the caption and its total.
relatorio::Relatorio RelatorioModelo1(db::Conexao &db, const LinhasRcl &linhas, const QString &itemMes,
                                      const ImpressaoModelo &impressao);

// A row as printed: the model's added loss with the opposite sign, every
// other row as computed.
LinhaRcl LinhaImpressa(const LinhaRcl &l, const ImpressaoModelo &impressao);

} // namespace qorva::rcl
