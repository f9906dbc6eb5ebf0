#include "BaseDados.h"
#include "Inicio.h"
#include "SuiteFolder.h"

#include <gtest/gtest.h>

using namespace qorva;
using test::SuiteFolder;

// The same connection code through a Firebird server: ./test starts one on
// 127.0.0.1 and names it in QORVA_TEST_SERVER ("host/port").
TEST(ServerConnection, SameCodeThroughAServer)
{
    const QString server = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "QORVA_TEST_SERVER não definido";
    SuiteFolder suite(SuiteFolder::Options{.previousYear = true, .servidor = server});
    Tdm dm;
    EXPECT_EQ(Tdm::settingsConexao().database, server + ":" + suite.databasePath(2024));
    EXPECT_TRUE(VerificaVersaoBanco(dm.Conexao(), false));
    EXPECT_EQ(dm.exercicio(), 2024);
    const auto protocol = dm.Conexao().first(
        "SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    EXPECT_EQ(protocol->text(0), "TCPv4");
    EXPECT_EQ(dm.ConexaoAnt().first("SELECT MEXER FROM CADCLI")->text(0), "2023");
    EXPECT_EQ(dm.cliente().text("CLNT1"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
}

TEST(ServerConnection, EmbeddedWhenNoServerIsConfigured)
{
    SuiteFolder suite;
    Tdm dm;
    const auto protocol = dm.Conexao().first(
        "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    EXPECT_TRUE(protocol->isNull(0));
}
