// Two users storing the same month of the current net revenue at once, on
// the test server: each round ends with exactly one set of rows, the second
// store having waited for the first and replaced its rows.

#include "Banco.h"
#include "FixtureRcl.h"
#include "BaseDeTeste.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace qorva;

namespace {

// One user: the helper that computes the month and stores it on request.
struct Usuario {
    QProcess processo;
    // The helper's next line, without its end.
    QString linha()
    {
        while (!processo.canReadLine())
            if (!processo.waitForReadyRead(60000))
                return QStringLiteral("<sem resposta: %1>").arg(QString::fromUtf8(processo.readAllStandardError()));
        return QString::fromUtf8(processo.readLine()).trimmed();
    }
};

} // namespace

TEST(RclConcorrencia, DoisUsuariosGravandoOMesmoMesDeixamUmConjunto)
{
    const QString servidor = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "QORVA_TEST_SERVER não definido";
    test::BaseDeTeste base(QStringLiteral("KVOL2021.FDB"));
    test::municipio(base.db(), 2021);
    test::entrada(base.db(), test::FPM, QDate(2021, 3, 10), "1000.00");
    test::entrada(base.db(), test::IPTU, QDate(2021, 7, 15), "250.00");
    // The server opens the file once this process has let it go.
    base.db().fecha();
    const QString local = servidor + QLatin1Char(':') + base.caminho();
    db::Conexao db;
    db.abre(local);

    std::array<std::unique_ptr<Usuario>, 2> usuarios;
    qint64 linhas = -1;
    for (auto &u : usuarios) {
        u = std::make_unique<Usuario>();
        u->processo.start(QStringLiteral(GRAVA_RCL_MES), {local, QStringLiteral("12")});
        ASSERT_TRUE(u->processo.waitForStarted());
    }
    for (auto &u : usuarios) {
        const QString pronto = u->linha();
        ASSERT_TRUE(pronto.startsWith(QLatin1String("pronto "))) << pronto.toStdString();
        linhas = pronto.mid(7).toLongLong();
    }
    ASSERT_GT(linhas, 10);

    const db::Sql doMes(QStringLiteral(" FROM ANEXO_RREO_03 WHERE MES = '12' AND ANO = '2021' AND LAYOUT_STN = 'N'"));
    for (int rodada = 1; rodada <= 20; ++rodada) {
        // Each round starts with no rows of the month: the two deletes then
        // find nothing to meet on.
        db.executa(db::Sql(QStringLiteral("DELETE")) + doMes);
        // Both requests leave before either answer is awaited.
        for (auto &u : usuarios) {
            u->processo.write("grava\n");
            u->processo.waitForBytesWritten();
        }
        for (auto &u : usuarios)
            EXPECT_EQ(u->linha(), "gravado") << "rodada " << rodada;
        const auto r = db.primeiro(db::Sql(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT CODIGO)")) + doMes);
        EXPECT_EQ(r->inteiro(0), linhas) << "rodada " << rodada;
        EXPECT_EQ(r->inteiro(1), linhas) << "rodada " << rodada;
    }
    for (auto &u : usuarios) {
        u->processo.closeWriteChannel();
        EXPECT_TRUE(u->processo.waitForFinished(60000));
        EXPECT_EQ(u->processo.exitCode(), 0);
    }
}
