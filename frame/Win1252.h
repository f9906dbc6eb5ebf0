#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace qorva {

// Windows-1252 is the one text encoding of the suite: database text arrives in
// it and every file the program writes uses it, one byte per character,
// whatever the machine's locale is.
QString fromWin1252(const QByteArray &bytes);
QString fromWin1252(const std::string &bytes);
// Characters outside Windows-1252 become '?', so the byte count always equals
// the character count.
QByteArray toWin1252(const QString &text);
// Appends the Windows-1252 bytes of text to out.
void appendWin1252(QByteArray &out, QStringView text);
std::string toWin1252Std(const QString &text);
// True when every character of text has a Windows-1252 byte.
bool cabeEmWin1252(QStringView text);

} // namespace qorva
