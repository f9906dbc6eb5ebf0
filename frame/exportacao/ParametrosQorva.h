#pragma once

#include "Banco.h"

#include <QString>

#include <optional>

namespace qorva::exportacao {

// The module's parameter row (QORVA_PARAM) as stored, trimmed. Both exports
// derive their own settings from it.
struct LinhaParametros {
    QString SIAPC;
    QString CTA_DISP;
    QString CAD_RELAC_FICHA;
    QString RUBZEROS;
    QString LICANO;
    QString MUNICIPIO;
    QString CONTRATO_PAD;
    QString CONTRATO_LICITACON;
    QString FORMA_IMPORTA_ARQAUX;
    QString PATH_ARQUIVO_EXEC_UG;
    QString PATH_ARQUIVO_EXEC_GRP;
};

// The row, or nothing when the table is empty.
std::optional<LinhaParametros> LeParametros(db::Conexao &db);

} // namespace qorva::exportacao
