#pragma once

// The monthly revenue file RECEITA.txt: one line per revenue chart entry and
// per deduction entry with the realised amount of each month, the forecast
// of each bimester, the deduction's reference, the budget-unit type and the
// resource. The figures come in two statements (January to June, July to
// December) and are merged in memory on their key columns.

#include "ContextoPAD.h"
#include "Database.h"
#include "Decimal.h"
#include "GeradoresEmpenho.h"

#include <QString>

#include <array>
#include <vector>

namespace qorva::pad {

class ExportacaoPAD;

inline constexpr int kTamanhoRECEITA = 263;

// The code of the deductions' total row.
inline const QString kCodigoTotalDeducoes = QStringLiteral("90000.00.0.0.00.00.00.00");

// One merged row: the key columns and the figures of the year.
struct LinhaReceita {
    QString CODRE;
    QString NOMRE;
    QString TIPO;
    int NIVEL = 0;
    QString CODRE_REF;
    QString UNIORCAM;
    QString RECURSO_VINCULADO;
    QString COMPLEMENTO_RECURSO_VINCULADO;
    std::array<Decimal, 6> ORCADA_BIM{}; // months of the bimester with initial budget
    std::array<Decimal, 12> REALIZADA{};
    std::array<Decimal, 6> PREV_BIM{};
    std::array<Decimal, 12> EXISTE{}; // realised without cancellations
};

// The statement of one half of the year (1: January to June, 2: July to
// December) for the fiscal year of the context.
db::Sql ConsultaRECEITA(const ContextoPAD &ctx, int semestre);

// Both halves merged: the rows of the first half in its order, the second
// half's figures added to the row of the same key (code, reference, unit,
// resource and complement), and the keys only the second half holds
// appended in its order.
std::vector<LinhaReceita> CarregaReceita(db::Database &db, const ContextoPAD &ctx);

// An analytic entry needs a resource; a synthetic one always passes.
bool PassaTipoReceita(const LinhaReceita &l);
// Whether the row moved up to the final month: a realised or existence
// amount of months 1..mesFim, a forecast of bimesters 1..b, or the budget
// flag of bimester b (b the bimester of mesFim).
bool TemMovimentoReceita(const LinhaReceita &l, int mesFim);

// The record line of a row; the months after mesFim are zero-filled.
QString LinhaRECEITA(const LinhaReceita &l, int mesFim);

// The generator of the item RECEITA.
void RECEITA(const ContextoPAD &ctx, ExportacaoPAD &exp);

// --- BAL_REC.txt: the revenue budget balance up to the end of the period ---

inline constexpr int kTamanhoBAL_REC = 247;

// One row of either block of the balance.
struct LinhaBalRec {
    QString CODRE;
    QString NOMRE;
    QString TIPO;
    int NIVEL = 0;
    QString CODRE_REF;
    QString UNIORCAM;
    QString RECURSO_VINCULADO;
    QString COMPLEMENTO_RECURSO_VINCULADO;
    Decimal ORCADA;     // initial budget
    Decimal REALIZADA;  // realised up to the end of the period
    Decimal ATUALIZADA; // budget with its changes up to the end of the period
    Decimal EXISTE;     // whether the entry has anything to show besides the amounts
    Decimal EXISTE_REALIZADA; // deductions: receipts that gave rise to them
};

// The revenue block: every chart entry that is not a deduction, in code order.
db::Sql ConsultaBAL_RECReceita(const ContextoPAD &ctx);
// The deduction block: the total and each deduction under the reduced
// revenue's levels, from the beginning of the year to the end of the period.
db::Sql ConsultaBAL_RECDeducoes(const ContextoPAD &ctx);
LinhaBalRec LeLinhaBalRec(const db::LinhaTipada &r);

// The type test of RECEITA, and an amount test: a row with nothing but zeros
// (the receipts of a deduction included) is left out.
bool PassaBalRec(const LinhaBalRec &l, bool deducao);
QString LinhaBAL_REC(const LinhaBalRec &l);

// The generator of the item BAL_REC.
void BAL_REC(const ContextoPAD &ctx, ExportacaoPAD &exp);

} // namespace qorva::pad
