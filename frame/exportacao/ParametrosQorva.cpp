/*
 * Reads the export parameters from the single row fetched of QORVA_PARAM, trimmed; without a row
 * the result is empty.
 */
#include "ParametrosQorva.h"

namespace qorva::exportacao {

std::optional<LinhaParametros> LeParametros(db::Conexao &db)
{
    const auto r = db.primeiro(
        QStringLiteral("SELECT FIRST 1 SIAPC, CTA_DISP, CAD_RELAC_FICHA, RUBZEROS, LICANO, MUNICIPIO, CONTRATO_PAD, "
                       "CONTRATO_LICITACON, FORMA_IMPORTA_ARQAUX, PATH_ARQUIVO_EXEC_UG, PATH_ARQUIVO_EXEC_GRP "
                       "FROM QORVA_PARAM"));
    if (!r)
        return std::nullopt;
    auto t = [&](int i) { return r->texto(i).trimmed(); };
    // Positional: index and field order must follow the SELECT, t(0) being SIAPC and t(10)
    // PATH_ARQUIVO_EXEC_GRP.
    return LinhaParametros{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10)};
}

} // namespace qorva::exportacao
