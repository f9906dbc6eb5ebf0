#pragma once

// The monthly revenue file RECEITA.txt: one line per revenue chart entry and
// per deduction entry with the realised amount of each month, the forecast
// of each bimester, the deduction's reference, the budget-unit type and the
// resource. The figures are added up in the program from the revenue tables
// read once for RECEITA and BAL_REC, per half of the year (January to June,
// July to December), and the halves merged on their key columns.

#include "ContextoPAD.h"
#include "Banco.h"
#include "Decimal.h"
#include "GeradoresEmpenho.h"

#include <QString>

#include <QDate>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qorva::pad {

class ServicosPAD;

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

// --- The revenue tables read once for RECEITA and BAL_REC -------------------

// What both files take from one pass over each revenue table: the chart, the
// records, and the receipts, budget, forecasts and changes summed by record
// and day (month for the forecasts). The files then add them up under the
// chart's levels in the program, as the database's revenue procedures would
// for each interval; the memory follows the records and days, not the receipts.
struct TabelasReceita {
    struct Conta {
        QString CODRE;
        std::optional<QString> NOMRE, TIPO;
        std::optional<int> NIVEL;
    };
    struct Ficha {
        qint64 FICHA = 0, EMPRESA = 0;
        QString CODRE;
        std::optional<QString> TIPO_TCE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO;
    };
    // The receipts of a record (FICHA) on one day, by the record they deduct from.
    struct Recebimentos {
        std::optional<qint64> FICHADEDUZ;
        QDate DTREC;
        Decimal VAREC, semAnulacao; // all, and without the cancellations
        qint64 naoNulos = 0;        // how many with a nonzero amount
        qint64 quantos = 0;
    };
    struct Orcamento {
        qint64 FICHA = 0;
        std::optional<QString> CODRE;
        std::optional<qint64> EMPRESA;
        Decimal TOTOR;
    };
    struct Previsao {
        qint64 FICHARECORC = 0;
        std::optional<QString> CODRE;
        int MES = 0;
        Decimal TOTAL;
    };
    struct Deducao {
        qint64 FICHA = 0;
        std::optional<QString> CODRE_REF;
        std::optional<qint64> EMPRESA;
    };

    std::vector<Conta> contas;   // in code order
    std::vector<Ficha> fichas;   // in FICHA order
    std::map<qint64, std::vector<Recebimentos>> recebimentos; // by FICHA
    std::vector<Orcamento> orcamentos;
    std::vector<Previsao> previsoes;
    std::map<qint64, std::vector<std::pair<QDate, Decimal>>> alteracoes; // by FICHA: day and sum
    std::vector<Deducao> deducoes;
};

// Made at the first of them to ask in a run, kept for the other.
const TabelasReceita &ReceitasDaExecucao(ServicosPAD &exp);

// The rows of RECEITA for the fiscal year of the context: per half of the
// year (January to June, July to December) the chart entries each record
// reaches, the deductions' total and each deduction under the reduced
// revenue's levels, grouped and ordered as the file lists them; both halves
// merged: the rows of the first half in its order, the second half's figures
// added to the row of the same key (code, reference, unit, resource and
// complement), and the keys only the second half holds appended in its order.
std::vector<LinhaReceita> CarregaReceita(const TabelasReceita &t, const ContextoPAD &ctx);

// An analytic entry needs a resource; a synthetic one always passes.
bool PassaTipoReceita(const LinhaReceita &l);
// Whether the row moved up to the final month: a realised or existence
// amount of months 1..mesFim, a forecast of bimesters 1..b, or the budget
// flag of bimester b (b the bimester of mesFim).
bool TemMovimentoReceita(const LinhaReceita &l, int mesFim);

// The record line of a row; the months after mesFim are zero-filled.
QString LinhaRECEITA(const LinhaReceita &l, int mesFim);

// The generator of the item RECEITA.
void RECEITA(const ContextoPAD &ctx, ServicosPAD &exp);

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

// The revenue block (deducao false): every chart entry that is not a
// deduction, in code order, with the scope's records under its code up to the
// end of the period. The deduction block: the total and each deduction under
// the reduced revenue's levels, from the beginning of the year to the end of
// the period, in the order of the file.
std::vector<LinhaBalRec> CarregaBalRec(const TabelasReceita &t, const ContextoPAD &ctx, bool deducao);

// The type test of RECEITA, and an amount test: a row with nothing but zeros
// (the receipts of a deduction included) is left out.
bool PassaBalRec(const LinhaBalRec &l, bool deducao);
QString LinhaBAL_REC(const LinhaBalRec &l);

// The generator of the item BAL_REC.
void BAL_REC(const ContextoPAD &ctx, ServicosPAD &exp);

} // namespace qorva::pad
