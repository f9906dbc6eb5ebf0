#pragma once

// Reading back the PAD files of the previous exercise: finding a file in the
// previous year's folder, its header check, its record lines between header
// and trailer, and its amounts. Every previous-period reader goes through it.

#include "AppError.h"
#include "Decimal.h"
#include "LayoutsPAD.h"

#include <QString>
#include <QStringList>

namespace qorva::pad {

// The answer of the checks and loaders: [ok, message]; the message means
// something only when ok is false.
struct ResultadoAnt {
    bool ok = true;
    QString mensagem;
};

// The header line of a previous-year file against the entity's CNPJ (digits,
// zero-filled to 14 here) and the previous exercise: columns 1-14 and 19-22.
// NomeArquivo is the path the message shows.
ResultadoAnt ValidaArquivoAnt(const QString &Linha, const QString &NomeArquivo, const QString &cnpj,
                              int exercicioAnterior);

// The file of that name in the folder, letter case ignored: its full path,
// or empty when there is none. Two files whose names differ only in letter
// case are refused (AppError) rather than one picked.
QString LocalizaArquivoAnt(const QString &pasta, const QString &nome);

// A 13-character amount: characters 1-11 the units (a leading "-" allowed),
// 12-13 the cents; exact and whatever the locale. Throws
// std::invalid_argument on any other character or width.
Decimal LeValorPAD(const QString &campo);

// One previous-year file read whole: Windows-1252, CR LF lines.
class ArquivoAnterior {
public:
    // The file could not be opened or read.
    struct NaoAbre {};

    static ArquivoAnterior le(const QString &caminho);

    const QString &caminho() const { return caminho_; }
    // Line 1 (empty for an empty file).
    QString cabecalho() const { return linhas_.isEmpty() ? QString() : linhas_.first(); }
    // The record lines, once the last line is found to be "FINALIZADOR" and
    // ten digits counting them; otherwise AppError ("incompleto").
    QStringList registros() const;
    // Refuses (AppError) record `i` (from 0) when it is shorter than `minimo`.
    void confereTamanho(const QString &registro, int i, int minimo) const;

private:
    QString caminho_;
    QStringList linhas_;
};

} // namespace qorva::pad
