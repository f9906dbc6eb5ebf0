#pragma once

// Shared by the database layer's readers of typed rows only.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qorva::db {

// One column of a typed row: where its null flag and its value lie in the
// row image the client writes, coerced to one kind per family (integers to
// 64 bits, floating to double).
struct ColunaTipada {
    short tipo = 0; // SQL_TEXT, SQL_VARYING, SQL_INT64, SQL_DOUBLE, SQL_TYPE_DATE, SQL_TIMESTAMP, SQL_BLOB
    short escala = 0;
    std::size_t indicador = 0; // offsets in the row image
    std::size_t dados = 0;
    std::size_t tamanho = 0;
    QString nome;
};

// A value of a row image, read where it lies (an image's values need not
// be aligned for T).
template <typename T>
T lido(const char *dados)
{
    T v;
    std::memcpy(&v, dados, sizeof v);
    return v;
}

// A row image's size rounded up to a multiple of 8 (and at least 8): rows
// placed one after another at that step keep their values aligned.
inline std::size_t alinhada(std::size_t tamanho) { return (std::max<std::size_t>(tamanho, 8) + 7) & ~std::size_t(7); }

} // namespace qorva::db
