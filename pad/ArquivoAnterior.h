#pragma once

// Reading back the PAD files of the previous exercise: finding a file in the
// previous year's folder, its header check, its record lines between header
// and trailer, and its amounts. Every previous-period reader goes through it.

#include "ErroAplicacao.h"
#include "Banco.h"
#include "Decimal.h"
#include "EscopoExportacao.h"
#include "LayoutsPAD.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;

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
// case are refused (ErroAplicacao) rather than one picked.
QString LocalizaArquivoAnt(const QString &pasta, const QString &nome);

// A 13-character amount: characters 1-11 the units (a leading "-" allowed),
// 12-13 the cents; exact and whatever the locale. Throws
// std::invalid_argument on any other character or width.
Decimal LeValorPAD(const QString &campo);

// One previous-year file: Windows-1252, CR LF lines. It is read as a stream
// through a block of fixed size, so the memory a file takes does not follow
// its size: once to check it whole, keeping its header and last line, and
// again, line by line, for its records.
class ArquivoAnterior {
public:
    // The file could not be opened or read.
    struct NaoAbre {};

    // The bytes read from the file at a time; a line may cross blocks.
    static constexpr qsizetype kBloco = 256 * 1024;
    // The bytes of a line handed over: no layout reads that far, and a line
    // longer than that (which no file of the module holds) is still checked
    // to its end but not held whole.
    static constexpr qsizetype kLarguraMaxima = 64 * 1024;

    // Opens the file and reads it through once. Refused with ErroAplicacao,
    // naming the path, and nothing read on: what is not a regular file (see
    // abre), an empty file, and a file holding a byte no file of the module
    // holds (a control byte, CR and LF included as lines end with both, DEL,
    // or one of the five bytes Windows-1252 leaves undefined), given by its
    // line and column. NaoAbre when it cannot be opened or read. The file
    // stays open for its records.
    static ArquivoAnterior le(const QString &caminho);
    // Opens caminho into f for reading only when it is a regular file (or a
    // link to one): a FIFO or a device named like the expected file would
    // keep the reader waiting, or feed it whatever comes, so it is refused
    // (ErroAplicacao naming the path and what it is) without a byte read. Its
    // type is looked at before it is opened, and again on what was opened,
    // which is opened without waiting (a FIFO's open waits for a writer).
    // NaoAbre when it cannot be opened.
    static void abre(QFile &f, const QString &caminho);

    const QString &caminho() const { return caminho_; }
    // Line 1.
    const QString &cabecalho() const { return cabecalho_; }
    // The number of records, once the last line is found to be
    // "FINALIZADOR" and ten digits counting them; otherwise ErroAplicacao
    // ("incompleto").
    int registros() const;
    // Each record, read again from the file line by line, handed to fn with
    // its index from 0, in the file's order; refused as registros() is
    // before any. A file found changed since it was checked is refused
    // (ErroAplicacao) when the change is met.
    void percorre(const std::function<void(const QString &registro, int i)> &fn) const;
    // Refuses (ErroAplicacao) record `i` (from 0) when it is shorter than `minimo`.
    void confereTamanho(const QString &registro, int i, int minimo) const;

private:
    QString caminho_;
    std::shared_ptr<QFile> arquivo_;
    QString cabecalho_;
    qint64 linhas_ = 0;
    // The last line: its width and its first bytes (a trailer has 21).
    qint64 larguraUltima_ = 0;
    QByteArray ultima_;
};

// Whether last year's files were written for this run's entities, as far as
// they tell: the analytic lines of the closing trial balance BVER_ENC.TXT
// carry in columns 21-24 the budget unit (TIPO_TCE4) of the entity of each
// balance, and the synthetic ones "0000", so the file names the entities of
// the scope that wrote it; the headers do not (a group's files carry its
// representative's CNPJ and name, the same as that entity's own). Answers the
// warning to confirm before the files are used, naming the units of the
// run's entities the file lacks and the units it has beyond them; empty when
// they agree or nothing can tell (no readable file, no unit on either side).
QString AvisoEscopoAnterior(db::Conexao &db, const QString &pasta, const exportacao::FiltroEmpresa &filtro);

} // namespace qorva::pad
