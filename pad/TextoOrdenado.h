#pragma once

// Text keys compared as the database compares them when it groups and sorts
// a Windows-1252 column: NULL before any text, then the Windows-1252 codes
// with trailing blanks ignored ('A' and 'A ' are one key). The files that
// group and order rows in the program instead of in a statement use it to
// keep the order the statement gave.

#include "Banco.h"
#include "Win1252.h"

#include <QString>

#include <compare>

namespace qorva::pad {

struct TextoOrdenado {
    bool nulo = true;
    QString texto; // as read; empty when NULL

    static TextoOrdenado de(const db::Registro &r, int coluna)
    {
        if (r.nulo(coluna))
            return {};
        return {false, r.texto(coluna)};
    }
    static TextoOrdenado valor(const QString &s) { return {false, s}; }
    // The text as an equality of the database sees it.
    static QString semBrancosFinais(QString s)
    {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }

    friend std::strong_ordering operator<=>(const TextoOrdenado &a, const TextoOrdenado &b)
    {
        if (a.nulo || b.nulo)
            return b.nulo <=> a.nulo;
        return compara(a.texto, b.texto);
    }
    friend bool operator==(const TextoOrdenado &a, const TextoOrdenado &b) { return (a <=> b) == 0; }

    static std::strong_ordering compara(QStringView a, QStringView b)
    {
        while (!a.isEmpty() && a.back() == QLatin1Char(' '))
            a.chop(1);
        while (!b.isEmpty() && b.back() == QLatin1Char(' '))
            b.chop(1);
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = a[i].unicode(), y = b[i].unicode();
            if (x == y)
                continue;
            if (x < 0x80 && y < 0x80)
                return x <=> y;
            // Outside ASCII the Windows-1252 code decides, not the Unicode one.
            const QByteArray cx = paraWin1252(QString(QChar(x))), cy = paraWin1252(QString(QChar(y)));
            return static_cast<unsigned char>(cx.at(0)) <=> static_cast<unsigned char>(cy.at(0));
        }
        // The shorter one goes on as blanks.
        const bool aMaior = a.size() > b.size();
        const QStringView resto = aMaior ? a : b;
        for (qsizetype i = n; i < resto.size(); ++i) {
            const char16_t c = resto[i].unicode();
            if (c == u' ')
                continue;
            const bool acima = c > 0x20;
            return acima == aMaior ? std::strong_ordering::greater : std::strong_ordering::less;
        }
        return std::strong_ordering::equal;
    }
};

} // namespace qorva::pad
