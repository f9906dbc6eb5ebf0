#include "ParametrosRelatorio.h"

namespace qorva::rcl {

std::optional<db::Row> TdmSTN::cdsPARAM() const
{
    return db_.first(QStringLiteral("SELECT * FROM PARAMRELATORIO WHERE ID = 1"));
}

std::vector<db::Row> TdmSTN::cdsParamEdu() const { return db_.query(QStringLiteral("SELECT * FROM PARAMEDU")); }

std::vector<db::Row> TdmSTN::cdsParamOrc() const { return db_.query(QStringLiteral("SELECT * FROM PARAMORC")); }

} // namespace qorva::rcl
