#pragma once

#include <QString>

class QLineEdit;

namespace qorva {

// An edit that holds only digits: a letter or sign typed or pasted into it is
// refused where it is typed, with mensagem, and the text stays as it was.
void SomenteDigitos(QLineEdit *campo, const QString &mensagem);

// The message the numeric fields give by default.
inline const QString kSomenteNumeros = QStringLiteral("Este campo aceita somente números!");

} // namespace qorva
