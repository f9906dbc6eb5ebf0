// The program itself, as a process: it starts on a suite folder and ends when
// the system asks it to.
#include "PastaDaSuite.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace qorva;

namespace {

QProcessEnvironment ambiente(const test::PastaDaSuite &suite, const QTemporaryDir &appData)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QORVA_HOME"), suite.pasta());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("APPDATA"), appData.path());
    return env;
}

} // namespace

TEST(Programa, EndsOnInterruptOrTerminateOnceRunning)
{
    // The database client takes these signals over: without its shutdown
    // hook the program would close its connections and stay up.
    for (const int sinal : {SIGTERM, SIGINT}) {
        test::PastaDaSuite suite;
        QTemporaryDir appData;
        QProcess p;
        p.setProcessEnvironment(ambiente(suite, appData));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QORVA_PROGRAMA), {});
        ASSERT_TRUE(p.waitForStarted(10000));
        // Running: the main window is up and the event loop waits.
        EXPECT_FALSE(p.waitForFinished(6000)) << p.readAll().toStdString();
        ::kill(static_cast<pid_t>(p.processId()), sinal);
        ASSERT_TRUE(p.waitForFinished(30000)) << "sinal " << sinal;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().toStdString();
        EXPECT_EQ(p.exitCode(), 1);
    }
}
