#pragma once

// The one place a one-letter parameter read from the database becomes a
// value: the reports compare booleans, never letters.

#include <QString>

#include <optional>

namespace qorva::relatorios {

// A flag as stored: "S" on, "N" off, unset for anything else (a null or
// blank flag neither counts nor hides what it governs).
inline std::optional<bool> BandeiraSN(const QString &texto)
{
    if (texto.size() != 1)
        return std::nullopt;
    switch (texto.front().unicode()) {
    case u'S':
        return true;
    case u'N':
        return false;
    default:
        return std::nullopt;
    }
}

// A flag that is on only when stored as "S".
inline bool Marcada(const QString &texto) { return BandeiraSN(texto) == true; }

} // namespace qorva::relatorios
