#pragma once

#include <QByteArray>
#include <QString>

namespace qorva::test {

// A file's bytes, or "<ausente>" when it cannot be read: compared with the
// bytes expected, a missing file fails showing so, and a test can also
// expect exactly that.
QByteArray leArquivo(const QString &caminho);

// Writes the bytes to a new file, making its folder; any byte not written
// fails the test.
void escreveArquivo(const QString &caminho, const QByteArray &bytes);

} // namespace qorva::test
