#pragma once

// Conditions that several PAD statements share, written once so that the
// files and the checks before a run select the same rows.

#include "Sql.h"

#include <QString>

namespace qorva::pad {

// Which extra-budgetary budget lines an expenditure file takes besides the
// ordinary ones: those of balance account 3211 alone, or of 3211 and 3212.
enum class ContasExtra { So3211, Com3212 };

// "((B.EXTRA = 'N') OR ((B.EXTRA = 'S') AND (B.BALCO LIKE '3211%' ...)))" over
// the budget-line alias.
inline db::Sql FichaDaDespesa(const QString &alias, ContasExtra contas)
{
    const QString balco = contas == ContasExtra::Com3212
                              ? QStringLiteral("(%1.BALCO LIKE '3211%' OR %1.BALCO LIKE '3212%')")
                              : QStringLiteral("(%1.BALCO LIKE '3211%')");
    return QStringLiteral("((%1.EXTRA = 'N') OR ((%1.EXTRA = 'S') AND %2))").arg(alias, balco.arg(alias));
}

// A reinforcement of a commitment is not a commitment of its own: the
// commitment alias's REFORCO is not 'S'.
inline db::Sql SemReforco(const QString &alias)
{
    return QStringLiteral("(%1.REFORCO <> 'S' OR %1.REFORCO IS NULL)").arg(alias);
}

} // namespace qorva::pad
