// The program as a process ends within seconds whenever the system asks it to
// or its display goes away: before, during and after start-up, with the schema
// gate's message box open, during a PAD and a LicitaCon export; offscreen and
// on a virtual X display. It never dies of a signal of its own (a crash, a
// core dump), and its database opens at once afterwards.
//
// The moments are random; the seed is printed, and QORVA_SEMENTE repeats a
// run. QORVA_TENTATIVAS sets the number of endings (50 unless set), and
// QORVA_MOMENTO keeps only the moments whose name contains it.
#include "Gerador.h"
#include "Banco.h"
#include "PastaDaSuite.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

using namespace qorva;

namespace {

// Every ending comes within this bound of its request, whatever the program
// was doing: its own time limit to end, and the closing of its connections.
constexpr int kPrazoMs = 5000;
// Start-up of a loaded machine; not a measure, a bound against a hang.
constexpr int kInicioMs = 90000;

int tentativas()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QORVA_TENTATIVAS", &ok);
    return ok && n > 0 ? n : 50;
}

unsigned semente()
{
    bool ok = false;
    const unsigned s = qEnvironmentVariable("QORVA_SEMENTE").toUInt(&ok);
    return ok ? s : std::random_device{}();
}

// A generated municipality (the size the demo's tests use) and a folder whose
// database the schema gate refuses with its message box.
struct Pastas {
    QTemporaryDir gerada;
    datagen::Resultado dados;
    std::unique_ptr<test::PastaDaSuite> antiga;

    Pastas()
    {
        datagen::Opcoes o;
        o.tamanho = datagen::Tamanho::Pequeno;
        o.ano = 2024;
        o.pastaSaida = gerada.path();
        dados = datagen::gera(o);
        test::PastaDaSuite::Opcoes a;
        a.nroScript = 13000;
        antiga = std::make_unique<test::PastaDaSuite>(a);
    }
};

Pastas &pastas()
{
    static Pastas p;
    return p;
}

// A virtual X display of its own, on the first free display number.
class TelaVirtual {
public:
    TelaVirtual()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (int n = 100 + ::getpid() % 800, tentativa = 0; tentativa < 30; ++n, ++tentativa) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            servidor_ = std::make_unique<QProcess>();
            servidor_->setProcessChannelMode(QProcess::MergedChannels);
            servidor_->start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                    QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
            QElapsedTimer t;
            t.start();
            while (servidor_->state() != QProcess::NotRunning && !QFileInfo::exists(socket) && t.elapsed() < 20000)
                servidor_->waitForFinished(50);
            if (servidor_->state() != QProcess::NotRunning && QFileInfo::exists(socket)) {
                display_ = QStringLiteral(":%1").arg(n);
                return;
            }
            servidor_->kill();
            servidor_->waitForFinished();
        }
    }
    ~TelaVirtual() { encerra(); }
    TelaVirtual(const TelaVirtual &) = delete;
    TelaVirtual &operator=(const TelaVirtual &) = delete;

    static bool instalada() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }
    bool ativa() const { return !display_.isEmpty(); }
    QString display() const { return display_; }
    // The display's server ends, as when the user's session goes away.
    void encerra()
    {
        if (!servidor_ || servidor_->state() == QProcess::NotRunning)
            return;
        servidor_->terminate();
        if (!servidor_->waitForFinished(10000)) {
            servidor_->kill();
            servidor_->waitForFinished();
        }
    }

private:
    std::unique_ptr<QProcess> servidor_;
    QString display_;
};

// One start of the program on a folder, offscreen or on a display.
class Programa {
public:
    Programa(const QString &pasta, const QString &display, const QByteArray &modo, const QString &trabalho)
        : trabalho_(trabalho)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QORVA_HOME"), pasta);
        env.insert(QStringLiteral("APPDATA"), trabalho);
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        // The export runs as the suite's administrator, as ./run starts it.
        env.insert(QStringLiteral("QORVA_USUARIO_CODIGO"), QStringLiteral("1"));
        env.insert(QStringLiteral("QORVA_USUARIO_NOME"), QStringLiteral("VEDARU"));
        env.insert(QStringLiteral("QORVA_USUARIO_LOGIN"), QStringLiteral("VEDARU"));
        env.insert(QStringLiteral("QORVA_USUARIO_NIVEL"), QStringLiteral("1"));
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.setWorkingDirectory(trabalho);
        // A crash leaves its core in the working folder, where the test finds it.
        p_.setChildProcessModifier([] {
            const rlimit semLimite{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_CORE, &semLimite);
        });
        p_.start(QStringLiteral(QORVA_ROTEIRO), modo.isEmpty() ? QStringList() : QStringList{QString::fromLatin1(modo)});
        relogio_.start();
    }
    ~Programa()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }

    bool iniciou() { return p_.waitForStarted(30000); }
    qint64 pid() const { return p_.processId(); }
    // Until the program tells it is at marca (a line of its output).
    bool espera(const QByteArray &marca)
    {
        while (relogio_.elapsed() < kInicioMs) {
            le(50);
            if (passou(marca))
                return true;
            if (p_.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    bool passou(const QByteArray &marca) const
    {
        return saida_.startsWith(marca + '\n') || saida_.contains('\n' + marca + '\n');
    }
    // Reads what it writes meanwhile.
    void aguarda(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            le(std::max<qint64>(1, std::min<qint64>(20, ms - t.elapsed())));
    }
    // The time it took to end, or -1 when it had not ended within limite.
    qint64 terminaEm(int limite)
    {
        QElapsedTimer t;
        t.start();
        while (p_.state() != QProcess::NotRunning && t.elapsed() < limite)
            p_.waitForFinished(20);
        saida_ += p_.readAll();
        return p_.state() == QProcess::NotRunning ? t.elapsed() : -1;
    }
    // Only to a process still there: a pid of 0 would reach the whole group.
    void sinal(int s)
    {
        if (p_.state() != QProcess::NotRunning && p_.processId() > 0)
            ::kill(static_cast<pid_t>(p_.processId()), s);
    }
    bool caiu() const { return p_.exitStatus() == QProcess::CrashExit; }
    // The signal that ended it, after a crash.
    int codigo() const { return p_.exitCode(); }
    QString saida() const { return QString::fromLocal8Bit(saida_.right(4000)); }
    // Core files left by a crash, moved where the test runs so they survive.
    QStringList nucleos() const
    {
        QStringList achados;
        for (const QString &n : QDir(trabalho_).entryList({QStringLiteral("core*")}, QDir::Files)) {
            const QString destino = QDir::current().absoluteFilePath(
                QStringLiteral("%1-%2").arg(n).arg(QDateTime::currentMSecsSinceEpoch()));
            QFile::rename(QDir(trabalho_).filePath(n), destino);
            achados << destino;
        }
        return achados;
    }

private:
    void le(qint64 ms)
    {
        if (p_.state() != QProcess::NotRunning)
            p_.waitForReadyRead(static_cast<int>(ms));
        saida_ += p_.readAll();
    }

    QProcess p_;
    QByteArray saida_;
    QElapsedTimer relogio_;
    QString trabalho_;
};

// The database of a folder opens at the first attempt.
void abreAoFim(const QString &banco)
{
    db::Conexao d;
    try {
        d.abre(banco);
        EXPECT_TRUE(d.primeiro(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).has_value());
    } catch (const db::ErroBanco &e) {
        ADD_FAILURE() << "a base não abriu depois do fim: " << e.mensagem().toStdString();
    }
}

// How the ending went; false when the test cannot go on.
bool confere(Programa &p, qint64 fim, const std::string &onde)
{
    if (fim < 0) {
        ADD_FAILURE() << onde << ": não terminou em " << kPrazoMs << " ms\n" << p.saida().toStdString();
        p.sinal(SIGABRT);
        p.terminaEm(30000);
        const QStringList n = p.nucleos();
        ADD_FAILURE() << "núcleo: " << n.join(' ').toStdString();
        return false;
    }
    // The signal sent ends it by its own action when it comes before the
    // program took it (while the system loads the program): no core then.
    if (p.caiu() && p.codigo() != SIGTERM) {
        const QStringList n = p.nucleos();
        ADD_FAILURE() << onde << ": terminou pelo sinal " << p.codigo() << " (núcleo: " << n.join(' ').toStdString()
                      << ")\n"
                      << p.saida().toStdString();
        return true;
    }
    EXPECT_TRUE(p.nucleos().isEmpty()) << onde;
    return true;
}

enum class Pasta { Gerada, Antiga };

struct Momento {
    const char *nome;
    Pasta pasta;
    QByteArray modo; // the script of the program
    QByteArray marca; // where the wait starts; empty: from the start
    int deMs, ateMs;  // the random wait after it
};

// From the first instant of the process to an export under way.
const Momento kMomentos[] = {
    {"antes do início", Pasta::Gerada, {}, {}, 0, 60},
    {"durante o início", Pasta::Gerada, {}, {}, 30, 700},
    {"depois do início", Pasta::Gerada, {}, "PRONTO", 0, 800},
    {"com a caixa do portão aberta", Pasta::Antiga, {}, "CAIXA", 0, 500},
    // A generated municipality's runs last about half a second.
    {"durante uma exportação PAD", Pasta::Gerada, "pad", "EXPORTANDO", 0, 500},
    {"durante uma exportação LicitaCon", Pasta::Gerada, "licitacon", "EXPORTANDO", 0, 150},
};

void terminaAoAcaso(const QString &display)
{
    const unsigned s = semente();
    std::printf("semente: %u (QORVA_SEMENTE repete)\n", s);
    std::mt19937 aleatorio(s);
    Pastas &pp = pastas();
    QTemporaryDir trabalho;
    std::vector<const Momento *> momentos;
    for (const Momento &m : kMomentos)
        if (QString::fromUtf8(m.nome).contains(qEnvironmentVariable("QORVA_MOMENTO")))
            momentos.push_back(&m);
    ASSERT_FALSE(momentos.empty());
    const int n = tentativas();
    for (int i = 0; i < n; ++i) {
        const Momento &m = *momentos[static_cast<std::size_t>(i) % momentos.size()];
        const int espera = std::uniform_int_distribution<int>(m.deMs, m.ateMs)(aleatorio);
        const std::string onde = "tentativa " + std::to_string(i + 1) + ", " + m.nome + ", " + std::to_string(espera) +
                                 " ms (semente " + std::to_string(s) + ")";
        SCOPED_TRACE(onde);
        const bool antiga = m.pasta == Pasta::Antiga;
        const QString pasta = antiga ? pp.antiga->pasta() : pp.gerada.path();
        Programa p(pasta, display, m.modo, trabalho.path());
        ASSERT_TRUE(p.iniciou());
        if (!m.marca.isEmpty()) {
            ASSERT_TRUE(p.espera(m.marca)) << p.saida().toStdString();
        }
        p.aguarda(espera);
        const bool exportando = !m.modo.isEmpty() && !p.passou("EXPORTADO");
        p.sinal(SIGTERM);
        const qint64 fim = p.terminaEm(kPrazoMs);
        std::printf("%s%s: fim em %lld ms\n", onde.c_str(), exportando ? " (exportando)" : "",
                    static_cast<long long>(fim));
        std::fflush(stdout);
        if (!confere(p, fim, onde))
            return;
        abreAoFim(antiga ? pp.antiga->caminhoDaBase(2024) : pp.dados.baseAtual);
    }
}

} // namespace

TEST(EncerramentoPrograma, SigtermAtRandomMomentsOffscreen) { terminaAoAcaso(QString()); }

TEST(EncerramentoPrograma, SigtermAtRandomMomentsOnAVirtualDisplay)
{
    if (!TelaVirtual::instalada())
        GTEST_SKIP() << "Xvfb não está instalado (pacote xvfb): o fim sob uma tela X virtual não foi testado.";
    TelaVirtual tela;
    ASSERT_TRUE(tela.ativa()) << "o Xvfb não abriu uma tela";
    terminaAoAcaso(tela.display());
}

TEST(EncerramentoPrograma, TheDisplayGoingAwayEndsTheProgram)
{
    // Qt's X plugin calls exit() when its connection breaks: the database
    // client's exit handler must find no connection open.
    if (!TelaVirtual::instalada())
        GTEST_SKIP() << "Xvfb não está instalado (pacote xvfb): a perda da tela não foi testada.";
    Pastas &pp = pastas();
    QTemporaryDir trabalho;
    const struct {
        const char *nome;
        bool antiga;
        QByteArray marca;
    } casos[] = {
        {"com a janela principal ociosa", false, "PRONTO"},
        {"com a caixa do portão aberta", true, "CAIXA"},
    };
    for (int vez = 0; vez < 2; ++vez) {
        for (const auto &c : casos) {
            SCOPED_TRACE(c.nome);
            TelaVirtual tela;
            ASSERT_TRUE(tela.ativa()) << "o Xvfb não abriu uma tela";
            Programa p(c.antiga ? pp.antiga->pasta() : pp.gerada.path(), tela.display(), {}, trabalho.path());
            ASSERT_TRUE(p.iniciou());
            ASSERT_TRUE(p.espera(c.marca)) << p.saida().toStdString();
            tela.encerra();
            ASSERT_TRUE(confere(p, p.terminaEm(kPrazoMs), c.nome));
            abreAoFim(c.antiga ? pp.antiga->caminhoDaBase(2024) : pp.dados.baseAtual);
        }
    }
}

TEST(EncerramentoPrograma, SairEndsTheProgramOffscreen)
{
    // The main window closed as "Sair" closes it: the program ends by itself.
    Pastas &pp = pastas();
    QTemporaryDir trabalho;
    Programa p(pp.gerada.path(), QString(), "sair", trabalho.path());
    ASSERT_TRUE(p.iniciou());
    ASSERT_TRUE(p.espera("SAINDO")) << p.saida().toStdString();
    ASSERT_TRUE(confere(p, p.terminaEm(kPrazoMs), "Sair"));
    EXPECT_FALSE(p.caiu());
    EXPECT_EQ(p.codigo(), 0) << p.saida().toStdString();
    abreAoFim(pp.dados.baseAtual);
}
