#pragma once

#include <QString>

namespace qorva::relatorio {

// The reason, in Portuguese, of an error code of the spreadsheet library
// (lxw_error): its own texts are English ("Usually a permissions error",
// "ZIP_ERRNO"). Empty for no error.
QString motivoPlanilha(int erro);

} // namespace qorva::relatorio
