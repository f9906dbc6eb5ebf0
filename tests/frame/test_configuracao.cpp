/*
 * Checks the way from settings bytes to folders: INI text becomes sections and keys, a
 * configuration is read from them, and short path codes are resolved against it into folders or
 * database locations. The INI tests compare reloaded values and raw Windows-1252 bytes. Most path
 * tests read a configuration from a file that does not exist and set its fields by hand, so they
 * need no installed settings. Resolving some codes also creates folders, hence the temporary ones.
 * The per-user test changes the program folder and environment variables, which the whole process
 * shares.
 */
#include "ErroAplicacao.h"
#include "Arquivos.h"
#include "Configuracao.h"
#include "ArquivoIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Gives a server-mode configuration for 2024 with Windows paths as the server sees them, the
// photos on a server of their own. It does not set diretorioServidor, which the D codes build on,
// so a test that resolves them must fill it in.
ConfiguracaoKvol serverConfig()
{
    // A missing file is no error: it gives a configuration to fill in.
    ConfiguracaoKvol c = ConfiguracaoKvol::le(QStringLiteral("/nonexistent.ini"));
    c.ano = AnoKvol::de(QStringLiteral("2024"));
    c.servidor = QStringLiteral("SRV01");
    c.servidorTabdef = c.servidor;
    c.servidorFotos = QStringLiteral("SRVF");
    c.caminhoBaseDados = QStringLiteral("C:\\KVOL_8\\DADOS\\");
    c.caminhoBaseDadosTabdef = QStringLiteral("C:\\KVOL_8");
    c.caminhoBaseFotos = QStringLiteral("D:\\FOTOS\\BASE.fdb");
    return c;
}

} // namespace

TEST(ArquivoIni, ReadsLikeWindows)
{
    // Lower-case key, mixed-case section, trailing backslashes, a Windows-1252 value.
    const ArquivoIni ini = ArquivoIni::deBytes(QByteArray("[kvol]\r\nano=2024\r\nCaminho_Base_Dados=C:\\KVOL_8\\DADOS\\\r\n"
                                                      "Nome=S\xC3O JO\xC3O\r\n"));
    // The file says [kvol] and ano, so both the section and the key are matched without regard to
    // case.
    EXPECT_EQ(ini.valor("KVOL", "Ano"), "2024");
    EXPECT_EQ(ini.valor("KVOL", "ANO"), "2024");
    // The final backslash belongs to the value; it neither escapes the line end nor joins the next
    // line.
    EXPECT_EQ(ini.valor("KVOL", "caminho_base_dados"), "C:\\KVOL_8\\DADOS\\");
    // Byte C3 is à in Windows-1252; read as UTF-8 it would begin a two-byte sequence and the name
    // would be lost.
    EXPECT_EQ(ini.valor("KVOL", "Nome"), QStringLiteral("SÃO JOÃO"));
    EXPECT_EQ(ini.valor("KVOL", "DLL", "padrão"), QStringLiteral("padrão"));
    // A file that cannot be found reads as one without keys, so the value is empty and nothing is
    // thrown.
    EXPECT_EQ(ArquivoIni::carrega("/nonexistent/KVOL.INI").valor("KVOL", "ano"), "");
}

TEST(ArquivoIni, SaveKeepsBackslashesAndAccents)
{
    QTemporaryDir dir;
    ArquivoIni ini;
    ini.defineValor("QORVA", "CAMINHOLC", QStringLiteral("C:\\SAÍDA\\"));
    ini.grava(dir.filePath("q.ini"));
    QFile f(dir.filePath("q.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The í must be stored as the single byte CD. The literal is split because a hex escape takes
    // every hex digit after it, and would swallow the D and A that follow.
    EXPECT_TRUE(bytes.contains("CAMINHOLC=C:\\SA\xCD" "DA\\\r\n")) << bytes.toStdString();
    EXPECT_EQ(ArquivoIni::carrega(dir.filePath("q.ini")).valor("qorva", "caminholc"), QStringLiteral("C:\\SAÍDA\\"));
}

TEST(ArquivoIni, FolderValuesReadBackExactly)
{
    // Values that a plain "key=value" line would change on the way back.
    const QString casos[] = {
        QStringLiteral("/home/ana/Saída Ção/"),
        QStringLiteral("  /pasta com brancos à frente/"),
        QStringLiteral("/pasta com brancos atrás/  "),
        QStringLiteral("\t/tabulação/"),
        QStringLiteral("\"/entre aspas/\""),
        QStringLiteral("'/entre apóstrofos/'"),
        QStringLiteral("\""),
        QStringLiteral("C:\\SAÍDA\\ € – “x”"),
        QStringLiteral("?"),
        QString(),
    };
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("QORVAPARAM.ini");
    // Each turn loads what the turn before it saved, so from the second value on this also checks
    // that an older value is replaced, quotation marks and outer blanks included. The last value
    // is empty and must read back as empty.
    for (const QString &valor : casos) {
        SCOPED_TRACE(valor.toStdString());
        ArquivoIni ini = ArquivoIni::carrega(arquivo);
        ini.defineValor("QORVA", "CAMINHO_ANT", valor);
        ini.grava(arquivo);
        EXPECT_EQ(ArquivoIni::carrega(arquivo).valor("QORVA", "CAMINHO_ANT"), valor);
    }
    // A file written elsewhere: quotation marks around a value are dropped, as Windows does.
    const ArquivoIni windows = ArquivoIni::deBytes("[QORVA]\r\nA=\"  x \"\r\nB='y'\r\nC=\"z\r\nD=  w  \r\n");
    // Only the quotation marks go: the two blanks before x and the one after it were inside them
    // and stay.
    EXPECT_EQ(windows.valor("QORVA", "A"), "  x ");
    EXPECT_EQ(windows.valor("QORVA", "B"), "y");
    // A mark with no partner at the end is part of the value.
    EXPECT_EQ(windows.valor("QORVA", "C"), "\"z");
    // Without marks the outer blanks are dropped, which is why a value that has them cannot be
    // saved as a plain line.
    EXPECT_EQ(windows.valor("QORVA", "D"), "w");
}

// A value with a line break would spill into a line of its own: the first case would read back as
// /dados/ followed by a second GERAPADPOR key. The last three hold characters that Windows-1252
// lacks. Each must be refused with a message that names the key, leaving the file's bytes
// unchanged.
TEST(ArquivoIni, ValuesItCannotGiveBackAreRefusedAndTheFileKept)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("QORVAPARAM.ini");
    const QByteArray antes("[QORVA]\r\nCAMINHO_ANT=/dados/\r\nGERAPADPOR=ENTIDADE\r\n");
    test::escreveArquivo(arquivo, antes);
    struct Caso {
        QString valor;
        QString mensagem; // a piece of the message
    };
    const Caso casos[] = {
        {QStringLiteral("/dados/\nGERAPADPOR=GRUPO"), QStringLiteral("quebra de linha")},
        {QStringLiteral("/dados/\r\n"), QStringLiteral("quebra de linha")},
        {QStringLiteral("/dados\r/"), QStringLiteral("quebra de linha")},
        {QStringLiteral("/dados/ĉapelo/"), QStringLiteral("caracteres")},
        {QStringLiteral("/dados/→/"), QStringLiteral("caracteres")},
        {QStringLiteral("/dados/😀/"), QStringLiteral("caracteres")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        ArquivoIni ini = ArquivoIni::carrega(arquivo);
        try {
            // The try accepts a refusal from either call, but the check that ends the loop wants
            // the old value still in the object, so defineValor must not keep the new one.
            ini.defineValor("QORVA", "CAMINHO_ANT", c.valor);
            ini.grava(arquivo);
            ADD_FAILURE() << "accepted";
        } catch (const ErroAplicacao &e) {
            EXPECT_TRUE(e.mensagem().contains(c.mensagem)) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("CAMINHO_ANT"))) << e.mensagem().toStdString();
        }
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        // The refused value left the object as it was, too.
        EXPECT_EQ(ini.valor("QORVA", "CAMINHO_ANT"), "/dados/");
    }
}

// Reading a configuration with a bad year does not throw; the error waits until a code needs the
// year. The message quotes the text found, which is empty when the key is absent.
TEST(ConfiguracaoKvol, TheYearIsReadOnceAsANumberAndABadOneRefusedWhenAPathNeedsIt)
{
    struct Caso {
        QByteArray linha; // the key as the file holds it
        // Empty when the line gives no year; the loop then expects an error instead of a folder.
        std::optional<int> ano;
        QString pasta;    // code D
        QString mensagem; // when the key holds no year
    };
    // In the second case the quotation marks are dropped first and the blanks around 2025 do not
    // stop it from being read as a number.
    const Caso casos[] = {
        {"ano=2024", 2024, QStringLiteral("/mnt/kvol/ARQ2024/"), {}},
        {"ano=\" 2025 \"", 2025, QStringLiteral("/mnt/kvol/ARQ2025/"), {}},
        {"ano=20x4", std::nullopt, {}, QStringLiteral("'20x4' não é um ano válido na configuração (chave ano).")},
        {"", std::nullopt, {}, QStringLiteral("'' não é um ano válido na configuração (chave ano).")},
    };
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("KVOL.INI");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        test::escreveArquivo(arquivo,
                             "[KVOL]\r\n" + c.linha + "\r\nServidor=SRV01\r\nDiretorio_Servidor=/mnt/kvol/\r\n");
        const ConfiguracaoKvol cfg = ConfiguracaoKvol::le(arquivo);
        // The year is compared as a number, or as no value for 20x4 and for the missing key.
        EXPECT_EQ(cfg.ano.valor, c.ano);
        // A path without a year is found whatever the key holds.
        EXPECT_EQ(resolveCaminho(cfg, "AP"), "/mnt/kvol/");
        if (c.ano) {
            EXPECT_EQ(resolveCaminho(cfg, "D"), c.pasta);
            continue;
        }
        try {
            resolveCaminho(cfg, "D");
            ADD_FAILURE() << "a key without a year gave a path";
        } catch (const ErroAplicacao &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
    }
}

// In server mode the D codes give folders below diretorioServidor, while B codes give the server
// name, a colon and the path on the server; BK codes give that path without the name. An A goes
// back one year, or as many as the digit beside it says: from 2024, DA2 gives 2022 and B4A gives
// 2020. An S goes forward one, to 2025.
TEST(RetornaCaminho, ServerModeCodes)
{
    QTemporaryDir dir;
    ConfiguracaoKvol c = serverConfig();
    // Two levels deep on purpose: EXE and TD resolve to the parent of SUITE, which must still lie
    // inside the temporary folder.
    c.diretorioServidor = dir.path() + "/KVOL_8/SUITE/";
    c.diretorioServidorTabdef = c.diretorioServidor;
    c.diretorioServidorFotos = c.diretorioServidor;
    const QString d = c.diretorioServidor;
    struct Case {
        const char *code;
        QString expected;
    } cases[] = {
        {"D", d + "ARQ2024/"},
        {"d", d + "ARQ2024/"},
        {"DA", d + "ARQ2023/"},
        {"DA2", d + "ARQ2022/"},
        {"DS", d + "ARQ2025/"},
        {"B", "SRV01:C:\\KVOL_8\\DADOS\\ARQ2024\\"},
        {"BA", "SRV01:C:\\KVOL_8\\DADOS\\ARQ2023\\"},
        {"BA3", "SRV01:C:\\KVOL_8\\DADOS\\ARQ2021\\"},
        {"BS", "SRV01:C:\\KVOL_8\\DADOS\\ARQ2025\\"},
        {"B4A", "SRV01:C:\\KVOL_8\\DADOS\\ARQ2020\\"},
        {"TB", "SRV01:C:\\KVOL_8\\TABDEF\\"},
        {"BF", "SRVF:D:\\FOTOS\\BASE.fdb"},
        {"BK", "C:\\KVOL_8\\DADOS\\ARQ2024\\"},
        {"BKA", "C:\\KVOL_8\\DADOS\\ARQ2023\\"},
        {"BKT", "C:\\KVOL_8\\DADOS\\ARQ2024\\TEMP\\"},
        {"AP", d},
        {"TD", dir.path() + "/KVOL_8/TABDEF/"},
        {"EXE", dir.path() + "/KVOL_8/"},
        {"DE", d + "ARQ2024/EXPORTA/"},
        {"TPD", d + "ARQ2024/TEMP/"},
        {"TPB", "C:\\KVOL_8\\DADOS\\ARQ2024/TEMP/"},
        {"B3A", "SRV01:C:\\KVOL_8\\DADOS\\ARQ2021\\"},
        {"DF", d + "FOTOS/"},
        {"BKF", "D:\\FOTOS\\BASE.fdb"},
        {"BKAD", d + "ARQ2024/BCK/"},
        {"BKAB", "C:\\KVOL_8\\DADOS\\ARQ2024/BCK/"},
        {"DI", d + "ARQ2024/IMPORTA/"},
        {"RTM", d + "RTM/"},
        {"XYZ", ""},
    };
    // Resolving also creates folders, so this loop must run before the checks on the disk below.
    // An unknown code such as XYZ gives an empty text, not an error.
    for (const auto &cs : cases)
        EXPECT_EQ(resolveCaminho(c, cs.code), cs.expected) << cs.code;
    // Promised folders exist afterwards.
    for (const char *f : {"ARQ2024/EXPORTA", "ARQ2024/IMPORTA", "ARQ2024/BCK", "ARQ2024/TEMP", "RTM"})
        EXPECT_TRUE(QDir(d + f).exists()) << f;
    // The temporary folder began empty, so only the resolving above can have made this one, beside
    // SUITE.
    EXPECT_TRUE(QDir(dir.path() + "/KVOL_8/TABDEF").exists());
    // A photo path that is not a database file gets the photo database below it.
    c.caminhoBaseFotos = QStringLiteral("D:\\IMG\\");
    EXPECT_EQ(resolveCaminho(c, "BF"), "SRVF:D:\\IMG\\FOTOS\\KVOLFOTOS.FDB");
    // The same database as BF, without the SRVF: prefix.
    EXPECT_EQ(resolveCaminho(c, "BKF"), "D:\\IMG\\FOTOS\\KVOLFOTOS.FDB");
}

TEST(RetornaCaminho, ServerSeparatorFollowsItsSystem)
{
    ConfiguracaoKvol c = serverConfig();
    // With LINUX as the server's system the year folder is joined with forward slashes: /srv/kvol/
    // becomes /srv/kvol/ARQ2024/ after the server name.
    c.soServidor = QStringLiteral("LINUX");
    c.caminhoBaseDados = QStringLiteral("/srv/kvol/");
    c.diretorioServidor = QStringLiteral("/mnt/kvol/");
    EXPECT_EQ(resolveCaminho(c, "B"), "SRV01:/srv/kvol/ARQ2024/");
    EXPECT_EQ(resolveCaminho(c, "D"), "/mnt/kvol/ARQ2024/");
}

// With no server name set, B, D and BK give the same folder, with no prefix, below
// caminhoBaseDados. Years still go back, DA4 giving 2020, but DS and BS do not go forward: like BF
// and BKT they give the TABDEF folder.
TEST(RetornaCaminho, LocalModeCodes)
{
    QTemporaryDir dir;
    ConfiguracaoKvol c = ConfiguracaoKvol::le(QStringLiteral("/nonexistent.ini"));
    c.ano = AnoKvol::de(QStringLiteral("2024"));
    c.soServidor = QStringLiteral("LINUX");
    const QString root = dir.path() + "/KVOL_8";
    // EXE and TABDEF are expected one level above this folder, so it needs a parent inside the
    // temporary one.
    c.caminhoBaseDados = root + "/DADOS/";
    const QString b = c.caminhoBaseDados;
    struct Case {
        const char *code;
        QString expected;
    } cases[] = {
        {"B", b + "ARQ2024/"},     {"D", b + "ARQ2024/"},       {"BK", b + "ARQ2024/"},
        {"BA", b + "ARQ2023/"},    {"DA", b + "ARQ2023/"},      {"DA4", b + "ARQ2020/"},
        {"B2A", b + "ARQ2022/"},   {"AP", b},                    {"EXE", root + "/"},
        {"TD", root + "/TABDEF/"}, {"TB", root + "/TABDEF/"},   {"DS", root + "/TABDEF/"},
        {"BKT", root + "/TABDEF/"}, {"DE", b + "ARQ2024/EXPORTA/"}, {"TPB", b + "ARQ2024/TEMP/"},
        {"TPD", b + "ARQ2024/TEMP/"}, {"BKAD", b + "ARQ2024/BCK/"}, {"BKAB", b + "ARQ2024/BCK/"},
        {"DI", b + "ARQ2024/IMPORTA/"}, {"RTM", b + "RTM/"},       {"BA2", b + "ARQ2022/"},
        {"B3A", b + "ARQ2021/"},   {"BF", root + "/TABDEF/"},   {"BS", root + "/TABDEF/"},
    };
    for (const auto &cs : cases)
        EXPECT_EQ(resolveCaminho(c, cs.code), cs.expected) << cs.code;
    // As in server mode, the working folders must exist once their codes have been resolved.
    for (const char *f : {"ARQ2024/TEMP", "ARQ2024/BCK", "ARQ2024/IMPORTA", "ARQ2024/EXPORTA", "RTM"})
        EXPECT_TRUE(QDir(b + f).exists()) << f;
}

TEST(RetornaCaminho, FailuresAreReported)
{
    ConfiguracaoKvol c = ConfiguracaoKvol::le(QStringLiteral("/nonexistent.ini"));
    c.soServidor = QStringLiteral("LINUX");
    // Linux lets nobody create folders in /proc, not even root, so the failure does not depend on
    // the account that runs the test.
    c.caminhoBaseDados = QStringLiteral("/proc/no-such/");
    c.ano = AnoKvol::de(QStringLiteral("2024"));
    try {
        resolveCaminho(c, "DE");
        FAIL() << "a folder that cannot be created must raise";
    } catch (const ErroAplicacao &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não é possível criar o diretório: /proc/no-such/ARQ2024/EXPORTA/"));
    }
    // Making a year from bad text does not throw; the error comes when B needs the year for its
    // folder name.
    c.ano = AnoKvol::de(QStringLiteral("20x4"));
    EXPECT_THROW(resolveCaminho(c, "B"), ErroAplicacao);
}

// Only a capital S, with blanks around it allowed, turns the per-user folder on; a small s keeps
// the program's own folder.
TEST(PastaIni, PerUserCopyOnlyWithTerminalServicesS)
{
    QTemporaryDir program, appdata;
    definePastaDoPrograma(program.path());
    qputenv("APPDATA", appdata.path().toUtf8());
    // Cleared so that the value of the machine running the test takes no part.
    qunsetenv("USERDOMAIN");
    test::escreveArquivo(program.filePath("kvol.ini"), "[KVOL]\r\nTERMINAL_SERVICES=s\r\nano=2024\r\n");
    EXPECT_EQ(PastaIni("KVOL.INI"), program.path() + "/");

    test::escreveArquivo(program.filePath("kvol.ini"), "[KVOL]\r\nTERMINAL_SERVICES= S \r\nano=2024\r\n");
    const QString perUser = appdata.path() + "/Quombery/KVOL_8/";
    EXPECT_EQ(PastaIni("KVOL.INI"), perUser);
    // Asking for the folder has also put the file there, under the name asked for and not the
    // lower-case one in the program folder.
    EXPECT_TRUE(QFile::exists(perUser + "KVOL.INI"));
    qunsetenv("APPDATA");
}

TEST(Files, NamesMatchWithoutRegardToCase)
{
    QTemporaryDir dir;
    test::escreveArquivo(dir.filePath("Kvol.Ini"), "x");
    // When a file matches, the name comes back as the disk spells it, so it can be opened where
    // case matters.
    EXPECT_EQ(achaArquivoSemCaixa(dir.path(), "KVOL.INI"), dir.path() + "/Kvol.Ini");
    // With no match the name is joined to the folder as given, which still serves for a file about
    // to be created.
    EXPECT_EQ(achaArquivoSemCaixa(dir.path(), "OUTRO.TXT"), dir.path() + "/OUTRO.TXT");
    EXPECT_FALSE(ExecutaPrograma(""));
    // An argument with a blank and an accent must not keep the program from starting; /bin/true
    // ignores its arguments.
    EXPECT_TRUE(ExecutaPrograma("/bin/true", {"arquivo com espaço.txt"}));
}
