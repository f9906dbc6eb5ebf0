/*
 * Converts between UTF-16 text and Windows-1252 bytes one unit at a time, with a single table
 * serving both directions, so lengths never change.
 */
#include "Win1252.h"

#include <array>

namespace qorva {

namespace {

// 0x80..0x9F, the only range where Windows-1252 differs from Latin-1.
// Undefined positions map to the same code point, as Windows does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Returns the byte for a UTF-16 unit, or -1 when there is none. Codes equal to their byte return
// at once; the rest are searched in the table, where the index gives the byte: U+20AC is at index
// 0, hence 0x80.
int encodeCharOrMinus(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return static_cast<int>(0x80 + i);
    return -1;
}

// A character stored as a surrogate pair becomes two '?', one for each half.
char encodeChar(char16_t u)
{
    const int b = encodeCharOrMinus(u);
    return b < 0 ? '?' : static_cast<char>(b);
}

QString decode(const char *data, qsizetype size)
{
    QString out;
    out.resize(size);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and miss the table
        // range.
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace

QString deWin1252(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

QString deWin1252(const std::string &bytes)
{
    return decode(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray paraWin1252(const QString &text)
{
    QByteArray out;
    acrescentaWin1252(out, text);
    return out;
}

void acrescentaWin1252(QByteArray &out, QStringView text)
{
    const qsizetype inicio = out.size();
    out.resize(inicio + text.size());
    // Take the pointer only after the resize, which may move the buffer.
    char *dst = out.data() + inicio;
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = encodeChar(text[i].unicode());
}

std::string paraWin1252Std(const QString &text)
{
    const QByteArray b = paraWin1252(text);
    // The explicit size keeps zero bytes inside the text.
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

bool cabeEmWin1252(QStringView text)
{
    for (const QChar c : text)
        if (encodeCharOrMinus(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace qorva
