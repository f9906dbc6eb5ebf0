// The way out: a connection the server drops, the files a started program
// would inherit, the order of the exit handlers, the time limit.
#include "Configuracao.h"
#include "Banco.h"
#include "Encerramento.h"
#include "InstaladorEsquema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <ibase.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qorva;

namespace {

// A bare database with one table the suite account may write: quick to
// make, also in the child processes of the tests that watch an ending.
class BaseVazia {
public:
    BaseVazia()
    {
        schema::criaBase(path());
        db::Conexao owner;
        owner.abre(path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        owner.executa(QStringLiteral("CREATE TABLE T_FIM (ID INTEGER)"));
        owner.executa(QStringLiteral("GRANT ALL ON T_FIM TO USER AYJPKCV5"));
    }
    QString path() const { return dir_.path() + QStringLiteral("/FIM.FDB"); }

private:
    QTemporaryDir dir_;
};

// The one bare database of this program and of the child processes of its
// death tests, which run their test again from its start: made once, by the
// first process, and named to the children through the environment. A
// database per case, and per child, made the tests crawl on a loaded machine.
QString baseComum()
{
    static const QString caminho = [] {
        const QByteArray herdada = qgetenv("QORVA_TESTE_BASE_VAZIA");
        if (!herdada.isEmpty())
            return QFile::decodeName(herdada);
        static BaseVazia base;
        qputenv("QORVA_TESTE_BASE_VAZIA", QFile::encodeName(base.path()));
        return base.path();
    }();
    return caminho;
}

qint64 contaLinhas(const QString &banco)
{
    db::Conexao d;
    d.abre(banco);
    return d.primeiro(QStringLiteral("SELECT COUNT(*) FROM T_FIM"))->inteiro(0);
}

// Ends the connection as the server does when it is shut down: the next call
// on it fails with "connection shutdown".
void derruba(const QString &banco, qint64 conexao)
{
    db::Conexao outra;
    outra.abre(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    outra.executa({QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {conexao}});
}

} // namespace

TEST(ConexaoDerrubada, EveryUseFailsWithAnErrorAndTheCloseEndsNothing)
{
    // Before the fix a statement's clean-up threw from its destructor and the
    // process ended ("terminate called ... connection shutdown").
    const struct {
        const char *nome;
        std::function<void(db::Conexao &, const std::function<void()> &)> uso;
    } casos[] = {
        {"no meio de uma leitura",
         [](db::Conexao &d, const std::function<void()> &derrubar) {
             int lidas = 0;
             d.paraCada(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"),
                       [&](const db::Registro &) {
                           if (++lidas == 1)
                               derrubar();
                       });
         }},
        {"antes de um comando",
         [](db::Conexao &d, const std::function<void()> &derrubar) {
             derrubar();
             d.executa(QStringLiteral("INSERT INTO T_FIM (ID) VALUES (1)"));
         }},
        {"dentro de uma transação",
         [](db::Conexao &d, const std::function<void()> &derrubar) {
             db::Transacao tx(d);
             d.executa(QStringLiteral("INSERT INTO T_FIM (ID) VALUES (2)"));
             derrubar();
             d.primeiro(QStringLiteral("SELECT COUNT(*) FROM T_FIM"));
             tx.confirma();
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString banco = baseComum();
        db::Conexao d;
        d.abre(banco);
        const qint64 id = d.primeiro(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))->inteiro(0);
        try {
            c.uso(d, [&] { derruba(banco, id); });
            ADD_FAILURE() << "a conexão derrubada não deu erro";
        } catch (const db::ErroBanco &e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("connection shutdown"))) << e.mensagem().toStdString();
        }
        // A later use is an error too, not a crash.
        EXPECT_THROW(d.primeiro(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), db::ErroBanco);
        d.fecha();
        EXPECT_FALSE(d.aberta());
        // Nothing of the dropped connection was kept, and the database is free.
        EXPECT_EQ(contaLinhas(banco), 0);
        d.abre(banco);
        EXPECT_TRUE(d.aberta());
    }
}

TEST(Conexao, AProgramStartedLaterDoesNotHoldTheDatabase)
{
    // An editor or viewer the program starts would otherwise keep the
    // database file, and its lock, after the program ended.
    const QString banco = baseComum();
    db::Conexao d;
    d.abre(banco);
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ls -l /proc/$$/fd")});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString aberto = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(aberto.contains(QStringLiteral("/proc/")) || aberto.contains(QStringLiteral("->")));
    EXPECT_FALSE(aberto.contains(QStringLiteral("FIM.FDB"))) << aberto.toStdString();
    EXPECT_FALSE(aberto.contains(QStringLiteral("fb_lock"))) << aberto.toStdString();
}

namespace {

db::Conexao *conexaoDoFim = nullptr;

int aoFimDoCliente(const int, const int, void *)
{
    std::fprintf(stderr, "conexao aberta no fim do cliente: %s\n", conexaoDoFim->aberta() ? "sim" : "nao");
    std::fflush(stderr);
    return 0;
}

void hangForever()
{
    for (;;)
        ::pause();
}

} // namespace

TEST(Saida, ClosesTheConnectionsBeforeTheClientShutsDown)
{
    // The client's own exit handler shuts down with the connections open;
    // the embedded engine has been seen looping there for good.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString banco = baseComum();
    EXPECT_EXIT(
        {
            encerramento::instala(3000);
            conexaoDoFim = new db::Conexao;
            conexaoDoFim->abre(banco);
            ISC_STATUS_ARRAY status{};
            fb_shutdown_callback(status, aoFimDoCliente, fb_shut_preproviders, nullptr);
            // A unit of work left pending when a library calls exit().
            auto *tx = new db::Transacao(*conexaoDoFim);
            conexaoDoFim->executa(QStringLiteral("INSERT INTO T_FIM (ID) VALUES (1)"));
            (void)tx;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "conexao aberta no fim do cliente: nao");
    // Undone, and the database opens at once.
    EXPECT_EQ(contaLinhas(banco), 0);
}

TEST(Saida, AnExitHandlerThatHangsEndsWithinTheTimeLimit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString banco = baseComum();
    EXPECT_EXIT(
        {
            // Registered before the connection, so it runs after the
            // program's own handler.
            std::atexit(hangForever);
            encerramento::instala(300);
            auto *d = new db::Conexao;
            d->abre(banco);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

namespace {

void confereQueOPedidoChega(int sinal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString banco = baseComum();
    {
        SCOPED_TRACE(sinal);
        EXPECT_EXIT(
            {
                encerramento::instala(300);
                // The client takes the signals over at its first use.
                auto *d = new db::Conexao;
                d->abre(banco);
                encerramento::aoPedido([] {
                    std::fprintf(stderr, "pedido recebido\n");
                    std::fflush(stderr);
                });
                // As the system sends it: to the process, not to a thread.
                ::kill(::getpid(), sinal);
                // A program that never gets back to its loop.
                for (int i = 0; i < 100; ++i) {
                    d->primeiro(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                    QThread::msleep(50);
                }
                std::fprintf(stderr, "ainda rodando\n");
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1), "pedido recebido");
    }
}

} // namespace

TEST(Sinal, ARequestReachesTheProgramAndEndsTheProcessWithinTheTimeLimit)
{
    confereQueOPedidoChega(SIGTERM);
}

// Threads made before the signals were blocked (here the fixture's, in the
// real program a library's) may take a signal the descriptor has announced
// before the watcher reads it: the request must still arrive. The race is
// narrow, so each signal is sent in several runs.
TEST(Sinal, AnInterruptOrHangUpRightAfterTheFirstConnectionReachesTheProgram)
{
    for (int vez = 0; vez < 3; ++vez)
        for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
            confereQueOPedidoChega(sinal);
}

// A program or tool waiting in an open or a read that never returns (a FIFO
// no one opens for writing, a pipe no one writes to) still ends on the
// request within the time limit, also once the database client has taken the
// signals over at its first use: before, the client's handler took SIGTERM and
// SIGINT and the wait went on.
TEST(Sinal, AProcessWaitingInAnOpenOrAReadEndsOnTheRequest)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString banco = baseComum();
    QTemporaryDir pasta;
    const QByteArray fifo = QFile::encodeName(pasta.filePath(QStringLiteral("espera")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        for (const bool abertura : {true, false}) {
            SCOPED_TRACE(testing::Message() << "sinal " << sinal << (abertura ? ", open" : ", read"));
            EXPECT_EXIT(
                {
                    encerramento::instala(300);
                    auto *d = new db::Conexao;
                    d->abre(banco);
                    std::thread([sinal] { ::kill(::getpid(), sinal); }).detach();
                    if (abertura) {
                        ::open(fifo.constData(), O_RDONLY);
                    } else {
                        int tubo[2];
                        char c = 0;
                        if (::pipe(tubo) == 0) {
                            [[maybe_unused]] const auto n = ::read(tubo[0], &c, 1);
                        }
                    }
                    std::fprintf(stderr, "a espera acabou\n");
                    std::_Exit(0);
                },
                ::testing::ExitedWithCode(1), "");
        }
}

TEST(Sinal, AProgramStartedLaterGetsTheSignalsUnblocked)
{
    // The program keeps them blocked in its own threads; an editor or viewer
    // it starts must still end on SIGTERM.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child of a death test runs this body again: the file is named
    // after the test's own process.
    auto nome = [](qint64 pid) { return QDir::temp().filePath(QStringLiteral("qorva-mascara-%1").arg(pid)); };
    const QString arquivo = nome(::getpid());
    QFile::remove(arquivo);
    EXPECT_EXIT(
        {
            const QString arquivo = nome(::getppid());
            encerramento::instala(3000);
            sigset_t atual;
            pthread_sigmask(SIG_BLOCK, nullptr, &atual);
            if (!sigismember(&atual, SIGTERM))
                std::_Exit(2);
            ExecutaPrograma(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("grep SigBlk /proc/self/status > '%1'").arg(arquivo)});
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    QFile f(arquivo);
    for (int i = 0; i < 200 && (!f.exists() || f.size() == 0); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray linha = f.readAll().trimmed();
    f.remove();
    // "SigBlk:\t0000000000000000": nothing blocked.
    ASSERT_TRUE(linha.startsWith("SigBlk:")) << linha.toStdString();
    const quint64 mascara = linha.mid(7).trimmed().toULongLong(nullptr, 16);
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(mascara & (quint64(1) << (sinal - 1)), 0u) << "sinal " << sinal << ": " << linha.toStdString();
}
