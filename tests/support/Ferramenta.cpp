/*
 * Runs tools as child processes and returns their exit code and both output streams, decoded as
 * UTF-8.
 */
#include "Ferramenta.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace qorva::test {

Saida rodaFerramenta(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Saida rodaFerramentaAteSinal(const QString &programa, const QStringList &args, const QString &aviso, int sinal)
{
    QProcess p;
    p.start(programa, args);
    QByteArray out;
    bool avisou = false;
    // Output arrives in arbitrary pieces, so all of it is split again after each read. The 120
    // seconds bound each wait, not the whole loop.
    while (!avisou && p.waitForReadyRead(120000)) {
        out += p.readAllStandardOutput();
        avisou = QString::fromUtf8(out).split(QLatin1Char('\n')).contains(aviso);
    }
    EXPECT_TRUE(avisou) << "the tool never printed " << aviso.toStdString() << ": " << out.toStdString()
                        << p.readAllStandardError().toStdString();
    // Without the line the tool is killed, so that the wait below can end.
    if (avisou)
        ::kill(static_cast<pid_t>(p.processId()), sinal);
    else
        p.kill();
    EXPECT_TRUE(p.waitForFinished(120000));
    out += p.readAllStandardOutput();
    // A tool that dies of the signal gives -1 too; only one that handles it and exits yields its
    // code.
    return {avisou && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace qorva::test
