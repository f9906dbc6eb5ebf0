#pragma once

// Exact numbers in a written workbook. libxlsxwriter writes a number as the
// 16 significant digits of a double ("9180788.880000001" for 9180788.88);
// the amounts' own decimal text is put in their place afterwards.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace qorva::relatorio {

// "A1" for row 0, column 0; "AB12" for row 11, column 27.
QByteArray ReferenciaCelula(std::uint32_t linha, std::uint16_t coluna);

// Rewrites the numeric cells named in valores (reference -> decimal text) of
// the worksheet entry of the xlsx package at caminho, in place. The reason
// of a failure in Portuguese, or nothing when the file was rewritten.
std::optional<QString> TrocaValoresDaFolha(const QString &caminho, const QByteArray &entrada,
                                           const std::map<QByteArray, QByteArray> &valores);

} // namespace qorva::relatorio
