#pragma once

#include "ArquivoSaida.h"

#include <QByteArrayView>
#include <QString>

namespace qorva::exportacao {

// A blank in place of every carriage return, line feed and tab: a record
// must stay on its own line and keep its width.
QString SemQuebras(const QString &texto);

// An output text file of an export: Windows-1252, one byte per character,
// lines ended by CR LF. Every text of every field passes through here, so this
// is where a byte the court's files cannot carry (a control code, a line
// break, a tab, a position Windows-1252 leaves undefined) becomes a blank:
// the field keeps its width and the record its line. Lines are gathered in a
// buffer of fixed size and written out when it fills and at fecha(): a year
// of records is hundreds of thousands of lines, and a write per line would
// cost more than building them. A file left without fecha() (an error in the
// middle of a run) still gets every line given to it. Writes and the close
// are checked (ArquivoSaida).
class ArquivoTexto {
public:
    // Replaces any file at caminho. Throws ErroGravacao when it cannot.
    explicit ArquivoTexto(const QString &caminho);
    ~ArquivoTexto();
    ArquivoTexto(const ArquivoTexto &) = delete;
    ArquivoTexto &operator=(const ArquivoTexto &) = delete;

    // The line (unprintable bytes turned into blanks) followed by CR LF.
    void escreveLinha(const QString &linha);
    // A line already in Windows-1252 bytes (unprintable bytes turned into
    // blanks) followed by CR LF.
    void escreveLinha(QByteArrayView linha);
    // Text without a line end (unprintable bytes turned into blanks).
    void escreve(const QString &texto);
    void fecha();
    // Closes the file without writing what is left: its caller removes it.
    void abandona();

    QString caminho() const { return caminho_; }
    // The lines written so far as a reader counts them: every line end, and
    // text after the last one.
    int linhas() const { return linhas_ + (pendente_ ? 1 : 0); }
    bool aberto() const { return file_.aberto(); }

    // The size of the pieces handed to the file (a piece ends with the line
    // that fills it).
    static constexpr qsizetype kBuffer = 256 * 1024;

private:
    // Encodes text into the buffer, a blank in place of every unprintable byte.
    void acrescenta(const QString &texto);
    void descarrega();
    QString caminho_;
    ArquivoSaida file_;
    QByteArray buffer_;
    int linhas_ = 0;
    bool pendente_ = false;
};

} // namespace qorva::exportacao
