#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace qorva {

// Windows-1252 is the one text encoding of the suite: database text arrives in
// it and every file the program writes uses it, one byte per character,
// whatever the machine's locale is.
QString deWin1252(const QByteArray &bytes);
QString deWin1252(const std::string &bytes);
// Characters outside Windows-1252 become '?', so the byte count always equals
// the character count.
QByteArray paraWin1252(const QString &text);
// Appends the Windows-1252 bytes of text to out.
void acrescentaWin1252(QByteArray &out, QStringView text);
std::string paraWin1252Std(const QString &text);
// True when every character of text has a Windows-1252 byte.
bool cabeEmWin1252(QStringView text);

// True for a byte that stands for a printable Windows-1252 character: not a
// control code (0x00-0x1F, 0x7F) and not one of the five positions that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which reach
// us from the suite's CHARACTER SET NONE columns.
constexpr bool imprimivelWin1252(unsigned char b)
{
    return b >= 0x20 && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

} // namespace qorva
