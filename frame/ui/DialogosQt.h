#pragma once

#include <QString>

class QWidget;

namespace qorva {

// Qt's own texts (the buttons of questions, the folder chooser) in the users'
// Portuguese: loads Qt's pt_BR translation from Qt's translations folder.
// False when the translation is not installed; the texts then stay in English.
bool carregaTraducaoQt();

// The folder a folder chooser opens on for the text of its field: the field's
// folder when it exists, else its nearest existing parent; empty when none.
QString pastaInicial(const QString &campo);

// Asks for a folder, opening on the folder of `atual` (the field's text).
// Empty when the user cancels.
QString EscolhePasta(QWidget *pai, const QString &atual);

} // namespace qorva
