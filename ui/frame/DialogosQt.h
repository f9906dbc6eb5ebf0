#pragma once

#include <QString>

class QWidget;

namespace qorva {

// The program is Brazilian on any machine. Qt takes the system's locale (the
// file dialogs' dates and sizes, the printer dialog's units) from the
// environment once, so this comes first in main, before any thread starts and
// before the application object; the C library keeps the user's own settings
// (adotaPortugues gives them back).
void preparaLocalBrasileiro();
// After the application object: numbers, amounts and dates the Brazilian
// way (the default locale) and Qt's own texts in Portuguese.
void adotaPortugues();

// Qt's own texts (the buttons of questions, the folder chooser) in the users'
// Portuguese: loads Qt's pt_BR translation from Qt's translations folder,
// with the few texts of the file dialogs that translation lacks ("Folder").
// False when the translation is not installed; the texts then stay in English.
bool carregaTraducaoQt();

// The folder a save dialog last used for a kind of file ("PDF", "PLANILHA"),
// kept in the user's settings file; empty when none is known or it is gone.
QString pastaDoTipo(const QString &tipo);
// Remembers it; a settings file that cannot be written only loses the memory.
void lembraPastaDoTipo(const QString &tipo, const QString &pasta);

// The folder a folder chooser opens on for the text of its field: the field's
// folder when it exists, else its nearest existing parent; empty when none.
QString pastaInicial(const QString &campo);

// Asks for a folder, opening on the folder of `atual` (the field's text).
// Empty when the user cancels.
QString EscolhePasta(QWidget *pai, const QString &atual);

} // namespace qorva
