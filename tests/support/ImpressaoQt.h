#pragma once

// How a failed assertion shows Qt values: text in quotes as UTF-8, so a blank
// or an accent that differs can be seen; bytes in quotes with every byte that
// is not printable ASCII as \xHH, so a file's Windows-1252 bytes read as they
// are. gtest finds these by the argument's namespace, where Qt puts its types.
// Every test source is compiled with this header in front (tests/CMakeLists.txt),
// so all the sources of one test program print a value the same way.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <ostream>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"';
    for (const char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && u != '\\' && u != '"') {
            *os << c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            *os << hex;
        }
    }
    *os << '"';
}

QT_END_NAMESPACE
