// The first connection through a server that accepts it and never answers:
// the wait window shows meanwhile, and the program gives up with a message.
#include "AguardeVista.h"
#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "Banco.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qorva;
using test::PastaDaSuite;

// Tdm is built against a port where nothing ever replies, so the constructor can end only through
// the time limit. The test then checks the time taken, the wait window and the message.
TEST(ConexaoEspera, ASilentServerShowsTheWaitWindowAndGivesUpWithAMessage)
{
    // Listening is enough: the system completes the TCP handshake, and no code here reads or
    // answers.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    const QString servidor = QStringLiteral("127.0.0.1/%1").arg(mudo.serverPort());
    PastaDaSuite suite(PastaDaSuite::Opcoes{.servidor = servidor});

    // The limit is shared by the whole process, so the old value is kept and put back below.
    const int limiteAntes = db::limiteEsperaConexao();
    // These 2 seconds come back in the message text checked at the end.
    db::defineLimiteEsperaConexao(2);
    instalaEsperaConexao();
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    bool aguardeVisivel = false;
    QTimer vigia;
    // The timer can fire only if events are processed while the constructor waits. The flag is
    // never reset, so one sighting among the 50 ms samples is enough.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            aguardeVisivel = aguardeVisivel || (qobject_cast<TfrmAguardeVista *>(w) && w->isVisible());
    });
    vigia.start(50);

    QElapsedTimer relogio;
    relogio.start();
    EXPECT_THROW(Tdm dm, ErroFatal);
    const qint64 decorrido = relogio.elapsed();
    vigia.stop();
    // An empty function removes the wait hook, so later tests do not inherit it.
    defineEsperaConexao({});
    db::defineLimiteEsperaConexao(limiteAntes);

    // Gives up on its own, well before the client's three minutes.
    EXPECT_LT(decorrido, 30000);
    EXPECT_TRUE(aguardeVisivel);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmAguardeVista *>(w) && w->isVisible());
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Erro);
    const QStringList linhas = sink.entradas[0].texto.split(QLatin1Char('\r'));
    ASSERT_EQ(linhas.size(), 2) << sink.entradas[0].texto.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    EXPECT_TRUE(linhas[1].startsWith(servidor + QLatin1Char(':') + suite.caminhoDaBase(2024) + QStringLiteral(": ")))
        << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("O servidor não respondeu em 2 segundos."))) << linhas[1].toStdString();
}

// The wait hook is installed with a local database, to show that a connection that succeeds also
// passes through it and stays usable.
TEST(ConexaoEspera, AnEmbeddedDatabaseOpensThroughTheWaitingTask)
{
    PastaDaSuite suite;
    instalaEsperaConexao();
    Tdm dm;
    defineEsperaConexao({});
    EXPECT_EQ(dm.exercicio(), 2024);
    EXPECT_TRUE(dm.Conexao().aberta());
}
