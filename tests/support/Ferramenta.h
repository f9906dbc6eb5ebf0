#pragma once

#include <QString>
#include <QStringList>

namespace qorva::test {

// What a command-line tool of the build said and how it ended: codigo is its
// exit code, -1 when it did not end normally.
struct Saida {
    int codigo = -1;
    QString out, err;
};

// Runs the tool with its arguments to its end (two minutes at most, a bound
// against a hang, which fails the test).
Saida rodaFerramenta(const QString &programa, const QStringList &args);

} // namespace qorva::test
