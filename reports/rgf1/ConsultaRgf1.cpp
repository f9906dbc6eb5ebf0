/*
 * Settles two variable parts of a line's statement, the EXTRA letter and the optional accrual-date
 * condition, from values alone, without touching the database.
 */
#include "ConsultaRgf1.h"

#include <stdexcept>

namespace qorva::rgf1 {

QString ExtraRestos(const ContextoMontagem &ctx, const ConsultaPadrao &c)
{
    // A letter set by the query wins even when FILTRO_EXTRA is off.
    const QString extra = !c.extraRestos.isEmpty() ? c.extraRestos
                          : ctx.FILTRO_EXTRA      ? QStringLiteral("S")
                                                  : QStringLiteral("N");
    if (extra != QLatin1String("S") && extra != QLatin1String("N"))
        throw std::invalid_argument("FILTRO_EXTRA inválido");
    return extra;
}

db::Sql CondicaoApuracao(const std::optional<QDate> &antesDe, const QString &coluna)
{
    if (!antesDe)
        return {};
    // Only the day is bound; coluna enters the SQL text verbatim, so it must be a column name.
    return db::Sql(QStringLiteral(" AND %1 < ? ").arg(coluna), {*antesDe});
}

} // namespace qorva::rgf1
