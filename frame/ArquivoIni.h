#pragma once

#include <QString>
#include <memory>

namespace qorva {

// An INI file read and written as Windows does: sections and keys without
// regard to case, values taken literally (a trailing backslash stays),
// text in Windows-1252. A missing or unreadable file reads as empty.
// As in Windows, a value read between a pair of single or double quotation
// marks loses them; a value written with blanks at either end, or between
// such a pair, is written quoted so that it reads back as it was.
class ArquivoIni {
public:
    ArquivoIni();
    ~ArquivoIni();
    ArquivoIni(ArquivoIni &&) noexcept;
    ArquivoIni &operator=(ArquivoIni &&) noexcept;

    static ArquivoIni carrega(const QString &path);
    static ArquivoIni deBytes(const QByteArray &bytes);

    QString valor(const QString &section, const QString &key, const QString &def = {}) const;
    // Throws ErroAplicacao, leaving the file as it was, for a value the file
    // cannot give back: a line break, or a character outside Windows-1252.
    void defineValor(const QString &section, const QString &key, const QString &value);
    // Writes the file (Windows-1252, CRLF); throws ErroAplicacao when it cannot.
    void grava(const QString &path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qorva
