#pragma once

// The rows of the current-net-revenue annex and what the engine hands to the
// line builder before each use.

#include "Bandeira.h"
#include "Banco.h"
#include "Decimal.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qorva::rcl {

// The catalogue family of a run: the state court's ("N"), the National
// Treasury's ("S") or SP's alternative court catalogue of the personnel annex
// ("X"). The letter is what the stored rows carry in LAYOUT_STN.
enum class Layout { Tribunal, Stn, TribunalX };
QString LetraLayout(Layout layout);
// The layout of a stored or typed letter; nullopt for any other text.
std::optional<Layout> LayoutDaLetra(const QString &letra);

// A month as the stored rows and the statements carry it: "01" to "12".
QString MesTexto(int mes);

// The months a line's statement sums, each pass with the month it is given.
enum class Passada {
    AnoAtual,   // the reference year's, January up to that month (the reference month)
    AnoAnterior // the previous year's, from that month (the one after the reference month) to December
};
// How the pass compares a row's month with its month: "<=" or ">=".
QString ComparacaoMes(Passada passada);
// "EXTRACT(MONTH FROM coluna) <= ?" (">=" in the previous year's pass), the
// month bound as a number.
db::Sql ComparaMes(const QString &coluna, Passada passada, int mes);
// Throws std::invalid_argument unless mes is 1 to 13 (13: the previous
// year's pass of December, which sums no month).
void ConfereMes(int mes);

// A flag of PARAMSTN as stored (see relatorios::BandeiraSN).
using relatorios::BandeiraSN;

// One row of ANEXO_RREO_03 as the engine holds it.
struct LinhaRcl {
    int NIVEL_1 = 0;
    int NIVEL_2 = 0;
    int NIVEL_3 = 0;
    int CODIGO = 0;
    QString DESCRICAO;
    QString FILTRO;                                  // "SQL", "SOMA" or "MES"
    QString TIPO_RELATORIO = QStringLiteral("RECEITA");
    QString TIPO_IMPRESSAO;                          // "1" to "6"
    QString MES;                                     // reference month of the run, "01" to "12"
    QString ANO;                                     // four digits
    QString LAYOUT_STN;                              // "N" or "S"
    std::array<Decimal, 12> MESES{};                 // MES1 .. MES12; MES12 is the reference month
    Decimal TOTAL;
    Decimal DOT_ATUAL;

    Decimal &mes(int k) { return MESES[static_cast<std::size_t>(k - 1)]; }
    const Decimal &mes(int k) const { return MESES[static_cast<std::size_t>(k - 1)]; }
};

using LinhasRcl = std::vector<LinhaRcl>;

// A condition on the revenue's fund link, its prefixes bound as values.
using FiltroVinculo = db::Sql;

// What the engine hands the line builder for one run; the builder reads it
// and keeps nothing.
struct MontagemRcl {
    int RCL_ANO = 0;
    Layout RCL_LAYOUT_STN = Layout::Tribunal;
    QString RCL_UF;
    int MES = 0;           // the engine's reference month, 1 to 12
    int ANOREFERENCIA = 0; // the rows' year when not the current exercise; 0 for it
    LinhasRcl *RCL_LINHAS = nullptr;
    QString RCL_FILTRO_CONTR;
    // RO's report flags: the income tax withheld and the PACS/PSF programmes
    // (see BandeiraSN), and the PACS/PSF measured as expenditure.
    std::optional<bool> RCL_IRRF;
    std::optional<bool> RCL_PACS;
    bool RCL_PACS_DESPESA = false;
    FiltroVinculo RCL_FILTRO_LINHA_RO;
    FiltroVinculo RCL_FILTRO_PI_NOVO;
    FiltroVinculo RCL_FILTRO_PI_ANTIGO;
};

// The four parts an item of the item-filter tables sets.
struct FiltroItem {
    QString RCL_FILTRO_RECEITA;
    QString RCL_FILTRO_DEDUCAO;
    QString RCL_FILTRO_OU;
    QString RCL_FILTRO_JOIN;
};

} // namespace qorva::rcl
