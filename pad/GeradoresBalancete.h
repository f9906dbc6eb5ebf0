#pragma once

// The trial-balance files BAL_VER.txt (without closing entries) and
// BVER_ENC.txt (with them), and the extra-budgetary movement file
// RD_EXTRA.txt. The trial balances list the synthetic accounts level by level
// and then the analytic accounts, with opening balance, movement of the year
// and current balance split into their debit and credit sides.

#include "ContextoPAD.h"
#include "Banco.h"
#include "Decimal.h"
#include "GeradoresEmpenho.h"

#include <QString>

#include <set>
#include <utility>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoBALVER = 265;
inline constexpr int kTamanhoRDEXTRA = 44;

enum class Balancete {
    SemEncerramento, // BAL_VER: entries of kinds up to 30
    ComEncerramento, // BVER_ENC: the closing entries (31 to 34) too
};

// The journal's opening sums (kinds up to 1), the year's movement up to the
// period's end and the sums up to that end, each on the debit and the credit
// side.
struct SomasBalancete {
    Decimal D0, C0, DM, CM, D1, C1;
    SomasBalancete &operator+=(const SomasBalancete &o);
};

// One line of a trial balance: the sums are split into debit and credit
// balances when the line is written.
struct ContaBalancete {
    QString BALCO, TITCO, TIPO, GRUPO, ISF, UNIORCAM, RECURSO_VINCULADO, COMPLEMENTO_RECURSO_VINCULADO;
    SomasBalancete somas;
};

// The synthetic accounts of one level, 1 to 10 (BALCO, TITCO, TIPO, GRUPO).
QString ConsultaBalVerSintetica(int nivel);
QString LinhaBALVER(const ContaBalancete &c);

// Receipts and disbursements of each extra-budgetary account of the court's
// chart (1138, 2188) by budget-unit type, kind and resource.
db::Sql ConsultaRDEXTRA(const ContextoPAD &ctx);
QString LinhaRDEXTRA(const db::Registro &r);

// The (entity, court account) pairs of the journal with an entry of any kind
// but the opening (above 1, or none) dated in months 1 to the end date's, the
// account without trailing blanks: the accounts CTA_DISP lists bank accounts
// by. Null unless the trial balances' pass over the journal has been made in
// the current run, which gathers them on its way.
using ContasMovidas = std::set<std::pair<qint64, QString>>;
const ContasMovidas *ContasMovidasDoDiario(const ContextoPAD &ctx, const ServicosPAD &exp);

// The generators of the items BAL_VER, BVER_ENC and RD_EXTRA.
void BAL_VER(const ContextoPAD &ctx, ServicosPAD &exp);
void BVER_ENC(const ContextoPAD &ctx, ServicosPAD &exp);
void RD_EXTRA(const ContextoPAD &ctx, ServicosPAD &exp);

} // namespace qorva::pad
