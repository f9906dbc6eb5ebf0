/*
 * Runs the program's data module and the raw connection class against a temporary suite folder,
 * through a Firebird server or embedded. The server tests take their address from the environment
 * and skip when it is empty; the last one needs none. In each, the suite is built before anything
 * connects, since the paths the connections open come from it, and where requests are counted the
 * recorder starts between the two.
 */
#include "BaseDados.h"
#include "ConexoesPedidas.h"
#include "Banco.h"
#include "Inicio.h"
#include "PastaDaSuite.h"
#include "TrataErro.h"

#include <gtest/gtest.h>

using namespace qorva;
using test::ConexoesPedidas;
using test::PastaDaSuite;

// The same connection code through a Firebird server: ./test starts one on
// 127.0.0.1 and names it in QORVA_TEST_SERVER ("host/port").
TEST(ServerConnection, SameCodeThroughAServer)
{
    const QString server = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "QORVA_TEST_SERVER não definido";
    PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAnterior = true, .servidor = server});
    Tdm dm;
    EXPECT_EQ(Tdm::dadosConexao().base, server + ":" + suite.caminhoDaBase(2024));
    EXPECT_TRUE(VerificaVersaoBanco(dm.Conexao(), false));
    EXPECT_EQ(dm.exercicio(), 2024);
    // CURRENT_CONNECTION narrows the monitoring table to this attachment's own row, so the
    // protocol read is the one this connection uses.
    const auto protocol = dm.Conexao().primeiro(
        "SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    EXPECT_EQ(protocol->texto(0), "TCPv4");
    EXPECT_EQ(dm.ConexaoAnt().primeiro("SELECT MEXER FROM CADCLI")->texto(0), "2023");
    // The accented letter also checks that text keeps its characters across the network.
    EXPECT_EQ(dm.cliente().texto("CLNT1"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
}

// Through a server too the program asks for each database once.
TEST(ServerConnection, EachDatabaseIsAskedForOnce)
{
    const QString server = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "QORVA_TEST_SERVER não definido";
    PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAnterior = true, .servidor = server});
    ConexoesPedidas pedidas;
    Tdm dm;
    EXPECT_EQ(dm.ConexaoAnt().primeiro("SELECT MEXER FROM CADCLI")->texto(0), "2023");
    // The comparison covers order and repeats: 2024 first, then 2023, and a second request for
    // either would add a third entry and fail.
    EXPECT_EQ(pedidas.locais(), QStringList({server + ":" + suite.caminhoDaBase(2024),
                                             server + ":" + suite.caminhoDaBase(2023)}));
}

// A password the server refuses is told in the server's words at the one
// attachment, neither as a file in use nor as a condition of the file.
TEST(ServerConnection, AWrongPasswordIsToldAtTheOneAttachment)
{
    const QString server = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "QORVA_TEST_SERVER não definido";
    PastaDaSuite suite(PastaDaSuite::Opcoes{.servidor = server});
    const QString local = server + ":" + suite.caminhoDaBase(2024);
    ConexoesPedidas pedidas;
    db::Conexao db;
    try {
        db.abre(local, db::kUsuario, QStringLiteral("errada"), 15);
        // Records the failure without leaving the test, so the checks after the catch still run.
        ADD_FAILURE() << "should be refused";
    } catch (const db::ErroBanco &e) {
        EXPECT_FALSE(e.emUso());
        EXPECT_EQ(e.mensagem(), QStringLiteral("Your user name and password are not defined. Ask your database "
                                              "administrator to set up a Firebird login."));
        EXPECT_EQ(condicaoBanco(e.codigos()), CondicaoBanco::Desconhecida);
    }
    EXPECT_FALSE(db.aberta());
    // The refused attempt is recorded too, so a single entry means no retry followed it.
    EXPECT_EQ(pedidas.locais(), QStringList{local});
}

TEST(ServerConnection, EmbeddedWhenNoServerIsConfigured)
{
    PastaDaSuite suite;
    Tdm dm;
    const auto protocol = dm.Conexao().primeiro(
        "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    // An embedded attachment has no remote protocol, so the engine reports NULL here rather than a
    // name.
    EXPECT_TRUE(protocol->nulo(0));
}
