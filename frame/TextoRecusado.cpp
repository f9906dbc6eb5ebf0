#include "TextoRecusado.h"

#include "Win1252.h"

#include <ibase.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

namespace qorva::db {

namespace {

// A value in a message: whole up to a line's width.
QString valorNaMensagem(const std::string &texto)
{
    const QString v = deWin1252(texto);
    return v.size() > 60 ? v.left(57) + QStringLiteral("...") : v;
}

// The driver's reading of a number: a sign, digits and one point, nothing
// else, no more than 64 bits; an empty text is a zero. The server's: blanks
// around, a sign, digits, a point and an exponent; an empty text is refused.
bool numeroLegivel(std::string_view t, Leitor leitor)
{
    if (leitor == Leitor::Servidor) {
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        return !t.empty() && t.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
    }
    if (!t.empty() && (t.front() == '+' || t.front() == '-'))
        t.remove_prefix(1);
    unsigned __int128 valor = 0;
    bool ponto = false;
    for (const char c : t) {
        if (c == '.' && !ponto) {
            ponto = true;
        } else if (c >= '0' && c <= '9') {
            valor = valor * 10 + static_cast<unsigned>(c - '0');
            if (valor > std::numeric_limits<std::uint64_t>::max())
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<QString> textoRecusado(unsigned tipo, std::size_t caracteres, const std::string &texto, Leitor leitor)
{
    switch (tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
        // The server drops trailing blanks that do not fit; the driver does not.
        std::size_t tamanho = texto.size();
        if (leitor == Leitor::Servidor)
            while (tamanho > caracteres && texto[tamanho - 1] == ' ')
                --tamanho;
        if (tamanho <= caracteres)
            return std::nullopt;
        return QStringLiteral("O valor \"%1\" tem %2 caracteres e não cabe no campo, que aceita no máximo %3.")
            .arg(valorNaMensagem(texto))
            .arg(tamanho)
            .arg(caracteres);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Left to the driver, which reads reals its own way.
        if (leitor == Leitor::Driver)
            return std::nullopt;
        [[fallthrough]];
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (numeroLegivel(texto, leitor))
            return std::nullopt;
        return QStringLiteral("O valor \"%1\" não é um número, e o campo só aceita números.").arg(valorNaMensagem(texto));
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE: {
        // The driver reads a moment as "AAAA-MM-DD hh:mm:ss" and nothing else.
        unsigned short a, m, d, h, mi, se;
        if (leitor == Leitor::Servidor ||
            std::sscanf(texto.c_str(), "%hu-%hu-%hu %hu:%hu:%hu", &a, &m, &d, &h, &mi, &se) == 6)
            return std::nullopt;
        return QStringLiteral("O valor \"%1\" não é uma data, e o campo só aceita datas.").arg(valorNaMensagem(texto));
    }
    default:
        return std::nullopt;
    }
}

} // namespace qorva::db
