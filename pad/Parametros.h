#pragma once

#include "ParametrosQorva.h"

#include <QString>

namespace qorva::pad {

// The refusal message for a row about to be saved; empty when it may be saved.
QString validaParametros(const exportacao::LinhaParametros &linha);

// Saves the module's parameter row in one transaction: the one row is
// updated, or inserted when the table is empty. The municipality is stored
// trimmed and without accents; empty texts are stored as null. The resource
// form (SIAPC) is not edited here and keeps its value.
void gravaParametros(db::Conexao &db, exportacao::LinhaParametros linha);

// The help text of the two forms of using the previous year's data.
QString textoAjudaArqAuxiliar();

} // namespace qorva::pad
