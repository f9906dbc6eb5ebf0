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

// Runs the tool and, once it has printed the line `aviso` (a tool told to
// wait there, its run mid-file), sends it the signal as the system does (to
// the process); then waits for its end as above. codigo -1 also when the
// line never came.
Saida rodaFerramentaAteSinal(const QString &programa, const QStringList &args, const QString &aviso, int sinal);

} // namespace qorva::test
