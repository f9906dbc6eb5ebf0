#pragma once

#include <QFile>
#include <QString>

namespace qorva::exportacao {

// A blank in place of every carriage return, line feed and tab: a record
// must stay on its own line and keep its width.
QString SemQuebras(const QString &texto);

// An output text file of an export: Windows-1252, one byte per character,
// lines ended by CR LF. Every piece is flushed at once, so the file on disk
// is complete up to the last line written.
class ArquivoTexto {
public:
    // Replaces any file at caminho. Throws AppError when it cannot.
    explicit ArquivoTexto(const QString &caminho);
    ~ArquivoTexto();
    ArquivoTexto(const ArquivoTexto &) = delete;
    ArquivoTexto &operator=(const ArquivoTexto &) = delete;

    // The line (CR, LF and tab turned into blanks) followed by CR LF.
    void escreveLinha(const QString &linha);
    // Text without a line end (CR, LF and tab turned into blanks).
    void escreve(const QString &texto);
    void fecha();

    QString caminho() const { return caminho_; }
    bool aberto() const { return file_.isOpen(); }

private:
    void grava(const QByteArray &bytes);
    QString caminho_;
    QFile file_;
};

} // namespace qorva::exportacao
