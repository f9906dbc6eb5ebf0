#pragma once

#include "ContextoPAD.h"
#include "DestinoMensagens.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qorva::pad {

// What the export window hands over when the user presses generate.
struct PedidoPAD {
    exportacao::TipoEscopo gerarPor = exportacao::TipoEscopo::Entidade;
    QString empresa;    // entity code as typed
    QString grupo;      // group code as typed
    int mes = 0;        // 1 to 12; 0 when no month was chosen
    QDate dtIni, dtFim; // the period; when invalid, the month of the fiscal year
    QString raiz;       // output root (the parameter row's PATH_ARQUIVO_EXEC_UG)
    QString caminhoAnt; // folder of the previous year's PAD files
    QStringList itens;  // ticked items, by name
    bool ImpArqAntTabela = false;
};

// A message the window shows as a dialog.
struct AvisoPAD {
    TipoMensagem tipo;
    QString titulo; // empty: the dialog type's own caption
    QString texto;
};

// The outcome of the checks: the lines of the error page, the dialogs, what
// they established and, once nothing was refused, the run's context made of it
// (ExportacaoPAD::valida).
struct ValidacaoPAD {
    QStringList mErro;
    std::vector<AvisoPAD> avisos;
    RascunhoContextoPAD rascunho;
    std::optional<ContextoPAD> contexto;
    bool escopoCarregado = false;
    bool recusado = false;
};

// The fiscal year as the database's client record (CADCLI) stores it, for a
// message that must show a year that is not one.
QString ExercicioGravadoPAD(db::Conexao &db);
// The first and last day of a month of the fiscal year, for any year a date
// can hold (the validation says whether the year is valid); none without a
// month or a year (0).
std::optional<std::pair<QDate, QDate>> PeriodoDoMes(int exercicio, int mes);

// A scope must be given and be a number; sets the scope of the context.
// True when it is.
bool ValidaGerarPADPor(const PedidoPAD &pedido, ValidacaoPAD &v);
// Loads CNPJ, name, filter and type of the context's scope. An entity that
// does not exist or a group without members is refused with a finding. True
// when loaded.
bool CarregarCNPJ(db::Conexao &db, ValidacaoPAD &v);
// True when journal entries of kinds 2 to 34 up to the end date lack their
// accounting sequence number.
bool CHECA_SEQ_SAGRES(db::Conexao &db, const exportacao::FiltroEmpresa &filtro, const QDate &fim);
// Every other check, all of them listed; derives and creates the output
// folder below the root. exercicio: the fiscal year, 0 when the client record
// names none. True means nothing may be generated.
bool TEM_ERRO(db::Conexao &db, int exercicio, const PedidoPAD &pedido, ValidacaoPAD &v);

// Both, in the order of the generate button.
ValidacaoPAD ValidaPedidoPAD(db::Conexao &db, int exercicio, const PedidoPAD &pedido);

} // namespace qorva::pad
