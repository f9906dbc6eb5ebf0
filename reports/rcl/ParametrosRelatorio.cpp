/*
 * Looks up the report's signature block, returning nothing when its row is absent.
 */
#include "ParametrosRelatorio.h"

namespace qorva::rcl {

std::optional<db::Registro> TdmSTN::cdsPARAM() const
{
    return db_.primeiro(QStringLiteral("SELECT * FROM PARAMRELATORIO WHERE ID = 1"));
}

} // namespace qorva::rcl
