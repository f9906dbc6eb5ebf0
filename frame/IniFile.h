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
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(IniFile &&) noexcept;
    IniFile &operator=(IniFile &&) noexcept;

    static IniFile load(const QString &path);
    static IniFile fromBytes(const QByteArray &bytes);

    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    // Throws AppError, leaving the file as it was, for a value the file
    // cannot give back: a line break, or a character outside Windows-1252.
    void setValue(const QString &section, const QString &key, const QString &value);
    // Writes the file (Windows-1252, CRLF); throws AppError when it cannot.
    void save(const QString &path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qorva
