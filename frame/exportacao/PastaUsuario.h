#pragma once

#include <QString>

namespace qorva::exportacao {

// The user's own writable folder for the exports' settings and error-list
// files (the program folder may be read-only): the folder named by APPDATA
// when it is set, else the per-user configuration folder of the platform
// followed by "QORVA". Created when missing; ends with a separator.
QString pastaUsuario();

// The settings file both export windows share ("QORVAPARAM.ini", section
// QORVA), in pastaUsuario().
QString arquivoQorvaParam();

} // namespace qorva::exportacao
