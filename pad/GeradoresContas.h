#pragma once

// The bank and cash accounts of the scope (CTA_DISP.txt) and the operations
// file (CTA_OPER.txt), which has no source of its own in the module.

#include "ContextoPAD.h"
#include "GeradoresEmpenho.h"

#include <QString>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoCTA_DISP = 64;

// Columns 39-58: the account number with its check letter X kept; at bank 104
// "00000000006" and the number in 9 positions, at any other bank in 20.
QString ContaCTA_DISP(const QString &banco, const QString &conta);
// One record line from a row of the bank accounts' statement.
QString LinhaCTA_DISP(const ContextoPAD &ctx, const db::Registro &r);

// The accounts of the scope's bank-account register whose court account has
// movement in months 1 to the end date's for their entity (never 11351...). TIPO
// comes from the first four characters of the account's accounting code
// (3111 -> 1, 3112 -> 2, 3114 -> 3, else 4), CLASSIF from the entity's type
// (2 -> 2, 8 -> 3, any other -> 1).
void CTA_DISP(const ContextoPAD &ctx, ServicosPAD &exp);
void CTA_OPER(const ContextoPAD &ctx, ServicosPAD &exp);

} // namespace qorva::pad
