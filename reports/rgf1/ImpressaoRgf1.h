#pragma once

// The one-column personnel-expenditure report of the "Despesa com Pessoal"
// window and what the window's choices become: the reference month, the
// consortium period, the entity filter with its unit, the period and entity
// labels. The figures are the engine's; this only chooses, orders and labels
// what is printed.

#include "AnexoRgf1.h"
#include "LinhaRgf1.h"
#include "Relatorio.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qorva::rgf1 {

inline const QString kTituloRgf1 = QStringLiteral("ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL");

// The consortium periods as the window lists them (text and value alike).
const QStringList &ItensQuadrimestre();
const QStringList &ItensSemestre();

// What the window hands over for one print.
struct EscolhaRgf1 {
    int mes = 0;            // the reference month, 1 to 12 (the month list's index + 1); 0 when none chosen
    bool consorcio = false; // " Prefeitura faz parte de Consórcio Público"
    relatorios::Periodicidade periodicidade = relatorios::Periodicidade::Quadrimestre; // the consortium periods' kind
    int periodo = 0;        // the consortium period, 1 on (the period list's index + 1); 0 when none chosen
    FiltroEntidade filtro = FiltroEntidade::Consolidado;
    QString unidade;        // the unit's code, for FiltroEntidade::Unidade; empty when none chosen
    int tipoUnidade = 0;    // the unit's TABEMPRESA.TIPO
    int divisor = 1;
};

// What a choice lacks, told in the order the window checks it.
enum class FaltaRgf1 { Nada, Periodo, Unidade };
// The first missing choice, its message shown: the month or consortium
// period (warning), then the unit of "Unidade Gestora" (information).
FaltaRgf1 ConfereEscolha(const EscolhaRgf1 &e);

// The reference month (1 to 12): the last month of the consortium period
// when the box is ticked, else the chosen month; 0 when neither is one the
// lists hold.
int MesDaEscolha(const EscolhaRgf1 &e);
// The consortium period's item as the lists show it (what the RS statements
// read); empty for a period the list lacks.
QString ItemPeriodo(bool semestre, int periodo);
// The consortium period of a list item; none for a text the lists lack.
std::optional<PeriodoConsorcio> PeriodoDoItem(const QString &item);
// "Mês de Referência " and the month list's item of month mes (1 to 12).
QString RotuloPeriodo(int mes);
// The unit's code: its item's text up to the first " - ".
QString CodigoUnidade(const QString &itemUnidade);

// The managing units as the window lists them, in code order: "code - name"
// and the unit's type.
struct UnidadeGestora {
    QString texto;
    QString tipo;
    QString codigo; // TABEMPRESA.EMPRESA, what a request carries
};
std::vector<UnidadeGestora> UnidadesGestoras(db::Conexao &db);

// The entity line of the header: the unit's name for a managing unit, the
// first legislative entity's (type 2) for the legislative filter, the
// client's name otherwise.
QString RotuloEntidade(db::Conexao &db, FiltroEntidade filtro, const QString &codigoUnidade);

// The report, A4 portrait: the client's header with the entity label in
// place of the entity, the period label; the expenditure lines with a code
// above 0 and their twelve-month total (the main lines in bold), the current
// net revenue, the total personnel expenditure and the limits with their
// percentages, each block in code order. The revenue block holds the lines
// the limit routine of the client's state (the database's CADCLI.EST), the
// rows' layout and exercise fills: the RCL with its amendment and adjusted
// lines; the limits block the DTP and the three limits.
relatorio::Relatorio RelatorioRgf1(db::Conexao &db, const LinhasRgf1 &linhas, const QString &rotuloPeriodo,
                                   const QString &rotuloEntidade);

// The run of the "Despesa com Pessoal" window for a choice that passed
// ConfereEscolha: the engine in the court's layout for the month of the
// choice (with the consortium period when the box is ticked), its rows kept
// in memory, and the report labelled with the month computed and the
// entity. Nothing when the choice names no month or the engine refused or
// failed (its message shown).
std::optional<relatorio::Relatorio> ExecutaRgf1(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt,
                                                ConexaoDefinicoes conexaoPcasp, const EscolhaRgf1 &e,
                                                const QString &pastaPrograma);

} // namespace qorva::rgf1
