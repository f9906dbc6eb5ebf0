#pragma once

#include "Relatorio.h"

#include <QString>

namespace qorva::db {
class Database;
}

namespace qorva::relatorios {

// The header and footer every fiscal-responsibility report shares: the
// entity typed in the window (TABEMPRESA: name, address, CNPJ) or, with
// none typed, the client record (CADCLI); the client's logo only when its
// record says "S" in MOSTRA; the maker's name in the footer. Throws AppError
// for an entity code that is not a number or not registered.
void PreencheCabecalho(relatorio::Relatorio &relatorio, db::Database &db, const QString &entidade);

} // namespace qorva::relatorios
