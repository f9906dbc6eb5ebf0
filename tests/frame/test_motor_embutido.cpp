#include "Arquivos.h"
#include "BibliotecasIcu.h"
#include "MotorEmbutido.h"
#include "InstaladorEsquema.h"
#include "BaseDeTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qorva;

namespace {

// Whether the user named an installation before the program ran.
const bool instalacaoDoUsuario = qEnvironmentVariableIsSet("FIREBIRD");

// A system installation as the engine's package lays it out: a
// configuration with its own sort limit, plug-ins, messages, and character
// sets whose list is a link elsewhere.
struct Instalacao {
    QTemporaryDir dir;
    QString raiz() const { return dir.path() + QStringLiteral("/sistema"); }
    Instalacao()
    {
        test::escreveArquivo(raiz() + "/firebird.conf",
                             "# comentario\nRemoteBindAddress = localhost\n  TempCacheLimit = 1G\n"
                             "DefaultDbCachePages = 4096\n");
        test::escreveArquivo(raiz() + "/plugins/libEngine12.so", "motor");
        test::escreveArquivo(raiz() + "/firebird.msg", "mensagens");
        test::escreveArquivo(dir.path() + "/etc/fbintl.conf", "intl_module = fbintl {}\n");
        test::escreveArquivo(raiz() + "/intl/libfbintl.so", "conjuntos");
        QFile::link(dir.path() + "/etc/fbintl.conf", raiz() + "/intl/fbintl.conf");
    }
};

// The program's configuration built from a system whose file holds `doSistema`
// (empty when the folder could not be built).
QByteArray confDoPrograma(const QByteArray &doSistema)
{
    Instalacao sistema;
    test::escreveArquivo(sistema.raiz() + "/firebird.conf", doSistema);
    const QString pasta = motor::montaRaiz(sistema.raiz(), sistema.dir.path() + "/cache");
    return pasta.isEmpty() ? QByteArray() : test::leArquivo(pasta + "/firebird.conf");
}

// How many lines of conf set `chave` (written in any case), comments aside.
long ativas(const QByteArray &conf, const QByteArray &chave)
{
    const QList<QByteArray> linhas = conf.split('\n');
    return std::count_if(linhas.begin(), linhas.end(),
                         [&](const QByteArray &l) { return l.trimmed().toLower().startsWith(chave); });
}

} // namespace

TEST(MotorEmbutido, TheProgramsFolderKeepsTheSystemsSettingsAndLowersOnlyTheSortLimit)
{
    Instalacao sistema;
    const QString cache = sistema.dir.path() + "/cache";
    const QString pasta = motor::montaRaiz(sistema.raiz(), cache);
    ASSERT_FALSE(pasta.isEmpty());
    EXPECT_TRUE(pasta.startsWith(cache + "/firebird-"));

    const QByteArray conf = test::leArquivo(pasta + "/firebird.conf");
    EXPECT_TRUE(conf.contains("RemoteBindAddress = localhost\n"));
    EXPECT_TRUE(conf.contains("DefaultDbCachePages = 4096\n"));
    EXPECT_FALSE(conf.contains("1G"));
    EXPECT_EQ(conf.count("TempCacheLimit"), 1);
    EXPECT_TRUE(conf.endsWith(QByteArray("TempCacheLimit = ") + motor::kLimiteOrdenacao + "\n"));

    // The engine and its messages are the system's own files.
    EXPECT_EQ(QFileInfo(pasta + "/plugins").symLinkTarget(), QFileInfo(sistema.raiz() + "/plugins").absoluteFilePath());
    EXPECT_EQ(test::leArquivo(pasta + "/plugins/libEngine12.so"), "motor");
    EXPECT_EQ(test::leArquivo(pasta + "/firebird.msg"), "mensagens");
    // The character sets are copies, their list read through its link.
    for (const auto &[nome, conteudo] : {std::pair{"libfbintl.so", QByteArray("conjuntos")},
                                         std::pair{"fbintl.conf", QByteArray("intl_module = fbintl {}\n")}}) {
        const QFileInfo copia(pasta + "/intl/" + nome);
        EXPECT_TRUE(copia.isFile() && !copia.isSymLink()) << nome;
        EXPECT_EQ(test::leArquivo(copia.filePath()), conteudo) << nome;
    }
    // Nothing left of the building.
    EXPECT_EQ(QDir(cache).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// Through a server the client takes its network buffer from the program's
// folder: the largest it accepts, whatever the system's file says or omits.
TEST(MotorEmbutido, TheClientsNetworkBufferIsTheLargestWhateverTheSystemSays)
{
    const struct {
        const char *caso;
        QByteArray sistema;
    } casos[] = {
        {"ausente", "RemoteBindAddress = localhost\n"},
        {"comentado", "#TcpRemoteBufferSize = 8192\nRemoteBindAddress = localhost\n"},
        {"menor", "RemoteBindAddress = localhost\n  TcpRemoteBufferSize = 4096\n"},
        {"grafia livre", "tcpremotebuffersize=16384\nRemoteBindAddress = localhost\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray conf = confDoPrograma(c.sistema);
        ASSERT_FALSE(conf.isEmpty());
        // One setting in effect, 32767 (the client's upper bound), and the rest kept.
        EXPECT_EQ(ativas(conf, "tcpremotebuffersize"), 1);
        EXPECT_TRUE(conf.contains("\nTcpRemoteBufferSize = 32767\n"));
        EXPECT_TRUE(conf.contains("RemoteBindAddress = localhost\n"));
        EXPECT_FALSE(conf.contains("4096") || conf.contains("16384"));
    }
}

// The embedded engine's page cache: the program's size unless the system's
// file sets one of its own.
TEST(MotorEmbutido, ThePageCacheIsTheProgramsUnlessTheSystemSetsIt)
{
    const QByteArray doPrograma = "\nDefaultDbCachePages = " + QByteArray::number(motor::kPaginasCache) + "\n";
    const struct {
        const char *caso;
        QByteArray sistema;
        QByteArray ativa; // the one setting in effect
    } casos[] = {
        {"ausente", "RemoteBindAddress = localhost\n", doPrograma},
        {"comentado", "#DefaultDbCachePages = 2048\nRemoteBindAddress = localhost\n", doPrograma},
        {"do sistema", "RemoteBindAddress = localhost\nDefaultDbCachePages = 4096\n", "\nDefaultDbCachePages = 4096\n"},
        {"grafia livre", "defaultdbcachepages=512\nRemoteBindAddress = localhost\n", "defaultdbcachepages=512\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray conf = confDoPrograma(c.sistema);
        ASSERT_FALSE(conf.isEmpty());
        EXPECT_EQ(ativas(conf, "defaultdbcachepages"), 1);
        EXPECT_TRUE(conf.contains(c.ativa)) << conf.toStdString();
        EXPECT_TRUE(conf.contains("RemoteBindAddress = localhost\n"));
    }
}

TEST(MotorEmbutido, TheFolderIsBuiltOnceAndAgainOnlyWhenTheSystemChanges)
{
    Instalacao sistema;
    const QString cache = sistema.dir.path() + "/cache";
    const QString primeira = motor::montaRaiz(sistema.raiz(), cache);
    ASSERT_FALSE(primeira.isEmpty());
    // A second process finds it complete and uses it as it is.
    test::escreveArquivo(primeira + "/marca", "x");
    EXPECT_EQ(motor::montaRaiz(sistema.raiz(), cache), primeira);
    EXPECT_TRUE(QFileInfo::exists(primeira + "/marca"));

    // An updated engine package gets a folder of its own, not stale copies.
    test::escreveArquivo(sistema.raiz() + "/intl/libfbintl.so", "conjuntos novos");
    const QString nova = motor::montaRaiz(sistema.raiz(), cache);
    ASSERT_FALSE(nova.isEmpty());
    EXPECT_NE(nova, primeira);
    EXPECT_EQ(test::leArquivo(nova + "/intl/libfbintl.so"), "conjuntos novos");
}

TEST(MotorEmbutido, WithoutAnInstallationOrAPlaceForTheFolderTheSystemsOwnIsKept)
{
    Instalacao sistema;
    QTemporaryDir vazio;
    EXPECT_TRUE(motor::montaRaiz(vazio.path(), sistema.dir.path() + "/cache").isEmpty());
    EXPECT_TRUE(motor::montaRaiz(QString(), sistema.dir.path() + "/cache").isEmpty());
    // The cache's place is a file: nothing can be built under it.
    test::escreveArquivo(sistema.dir.path() + "/arquivo", "x");
    EXPECT_TRUE(motor::montaRaiz(sistema.raiz(), sistema.dir.path() + "/arquivo/cache").isEmpty());
}

// The engine this process runs reads the program's folder: its character
// sets are loaded from there, and a sort far wider than the memory it may
// keep comes out whole and in order through its temporary files.
TEST(MotorEmbutido, TheEmbeddedEngineRunsOnTheProgramsFolder)
{
    test::BaseDeTeste t;
    const QString pasta = motor::prepara();
    if (instalacaoDoUsuario) {
        EXPECT_EQ(pasta, qEnvironmentVariable("FIREBIRD"));
        GTEST_SKIP() << "FIREBIRD definido pelo usuário";
    }
    ASSERT_FALSE(pasta.isEmpty());
    EXPECT_TRUE(pasta.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), pasta);
    EXPECT_TRUE(test::leArquivo("/proc/self/maps").contains(QFile::encodeName(pasta + "/intl/libfbintl.so")));

    // Only the database's owner creates tables.
    db::Conexao db;
    db.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    db.executa(QStringLiteral("CREATE TABLE LARGAS (N INTEGER NOT NULL, TEXTO VARCHAR(1000) CHARACTER SET WIN1252)"));
    // 16,000 rows of 1,000 characters: about twice the memory the sort may keep.
    QString digitos = QStringLiteral("(SELECT 0 AS X FROM RDB$DATABASE");
    for (int d = 1; d <= 9; ++d)
        digitos += QStringLiteral(" UNION ALL SELECT %1 FROM RDB$DATABASE").arg(d);
    digitos += QLatin1Char(')');
    db.executa(QStringLiteral("INSERT INTO LARGAS SELECT MOD(K * 7919, 16000), RPAD('AÇÃO ' || K, 1000, 'É') FROM "
                              "(SELECT A.X + 10 * B.X + 100 * C.X + 1000 * D.X + 10000 * E.X AS K "
                              "FROM %1 A, %1 B, %1 C, %1 D, %1 E) WHERE K < 16000")
                   .arg(digitos));
    int lidas = 0, anterior = 16000;
    bool emOrdem = true, inteiras = true;
    db.percorre(QStringLiteral("SELECT N, TEXTO FROM LARGAS ORDER BY N DESC"), [&](const db::LinhaTipada &r) {
        emOrdem = emOrdem && r.inteiro(0) == anterior - 1;
        anterior = r.inteiro(0);
        inteiras = inteiras && r.texto(1).size() == 1000 && r.texto(1).startsWith(QStringLiteral("AÇÃO "));
        ++lidas;
    });
    EXPECT_EQ(lidas, 16000);
    EXPECT_TRUE(emOrdem);
    EXPECT_TRUE(inteiras);
}

// The engine asks the loader for ICU by a fixed list of names; only a name
// the system has no file of, asked by name alone, is answered by the program.
TEST(IcuDoSistema, OnlyIcuNamesTheSystemLacksAreAnswered)
{
    const QSet<QString> sistema{QStringLiteral("libicuuc.so.72"), QStringLiteral("libicuuc.so.72.1"),
                                QStringLiteral("libicui18n.so.72"), QStringLiteral("libicui18n.so.72.1")};
    const struct {
        const char *nome;
        QSet<QString> presentes;
        bool ausente;
    } casos[] = {
        {"libicuuc.so.5", sistema, true},
        {"libicuuc.so.5_2", sistema, true},
        {"libicui18n.so.419", sistema, true},
        {"libicuuc.so.72", sistema, false},
        {"libicui18n.so.72", sistema, false},
        // A path is the caller's own choice: the loader looks there.
        {"/usr/lib/x86_64-linux-gnu/libicuuc.so.5", sistema, false},
        {"libssl.so.3", sistema, false},
        {"libicuuc.so", sistema, false},
        // Nothing known of the system: the loader searches as it would.
        {"libicuuc.so.5", {}, false},
        {nullptr, sistema, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(motor::icuAusente(c.nome, c.presentes), c.ausente) << (c.nome ? c.nome : "(nulo)");
}

// The loader's folders: its variable's first, then its configuration's with
// the files it includes in place, then the system's; and the ICU files in them.
TEST(IcuDoSistema, TheLoadersFoldersAndTheIcuFilesInThem)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    test::escreveArquivo(d + "/ld.so.conf", "# o sistema\ninclude conf.d/*.conf\n/opt/extra/lib  # outra\n\n");
    test::escreveArquivo(d + "/conf.d/a.conf", "/opt/a/lib\n");
    test::escreveArquivo(d + "/conf.d/b.conf", "/opt/b/lib\ninclude\t" + QFile::encodeName(d) + "/mais.conf\n");
    test::escreveArquivo(d + "/conf.d/nao.txt", "/opt/nao\n");
    test::escreveArquivo(d + "/mais.conf", "/opt/mais\n");
    const QStringList esperadas{"/primeira", "/segunda", "/opt/a/lib", "/opt/b/lib", "/opt/mais", "/opt/extra/lib",
                                "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib",
                                "/usr/lib"};
    EXPECT_EQ(motor::pastasDoCarregador(d + "/ld.so.conf", "/primeira::/segunda:/primeira"), esperadas);
    // Without the variable and the configuration, the system's alone.
    EXPECT_EQ(motor::pastasDoCarregador(d + "/nenhum.conf", ""), esperadas.mid(6));

    for (const char *nome : {"um/libicuuc.so.72", "um/libicuuc.so.72.1", "um/libicudata.so.72", "dois/libicui18n.so.72",
                             "dois/libicuuc.so", "dois/libssl.so.3", "dois/libicu-le-hb.so.0.5"})
        test::escreveArquivo(d + "/" + nome, "x");
    QFile::link(d + "/um/libicuuc.so.72", d + "/dois/libicuuc.so.73");
    const QSet<QString> esperados{"libicuuc.so.72", "libicuuc.so.72.1", "libicudata.so.72", "libicui18n.so.72",
                                  "libicu-le-hb.so.0.5", "libicuuc.so.73"};
    EXPECT_EQ(motor::bibliotecasIcu({d + "/um", d + "/dois", d + "/nenhuma"}), esperados);
}

// The engine this process runs still finds the system's ICU, and the names
// it tried that the system lacks were answered without a search.
TEST(IcuDoSistema, TheEngineFindsTheSystemsIcuWithoutSearchingTheRest)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/ICU.FDB");
    schema::criaBase(base);
    db::Conexao db;
    db.abre(base);
    if (motor::preparaIcu().isEmpty())
        GTEST_SKIP() << "nenhuma biblioteca ICU nas pastas do carregador";
    // A comparison that only ICU's collation makes: case and accents ignored.
    const auto linha = db.primeiro(QStringLiteral("SELECT CASE WHEN CAST('Ação' AS VARCHAR(10) CHARACTER SET UTF8) "
                                               "COLLATE UNICODE_CI_AI = 'ACAO' THEN 1 ELSE 0 END FROM RDB$DATABASE"));
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->inteiro(0), 1);
    EXPECT_GT(motor::pedidosIcuRecusados(), 0);
}
