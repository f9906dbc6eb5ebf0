#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "ConexoesPedidas.h"
#include "Inicio.h"
#include "DestinoMensagens.h"
#include "OutroEscritor.h"
#include "PastaPequena.h"
#include "PastaDaSuite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

using namespace qorva;
using test::ConexoesPedidas;
using test::PastaPequena;
using test::PastaDaSuite;

TEST(SchemaGate, RefusesScriptsBelowTheMinimum)
{
    PastaDaSuite suite;
    Tdm dm;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    struct Case {
        db::Valor nro; // Null: a null number; nullopt below: no row at all
        bool rows;
        bool passes;
        QString shown;
    } cases[] = {
        {qint64(13244), true, true, {}},
        {qint64(20000), true, true, {}},
        {qint64(13243), true, false, QStringLiteral("13243")},
        {db::Nulo{}, true, false, QString()},
        {db::Nulo{}, false, false, QString()},
    };
    for (const auto &c : cases) {
        dm.Conexao().executa(QStringLiteral("DELETE FROM VERSAO"));
        if (c.rows)
            dm.Conexao().executa({QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (?)"), {c.nro}});
        sink.entradas.clear();
        EXPECT_EQ(VerificaVersaoBanco(dm.Conexao(), true), c.passes);
        if (c.passes) {
            EXPECT_TRUE(sink.entradas.empty());
            continue;
        }
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Informacao);
        EXPECT_EQ(sink.entradas[0].texto,
                  QStringLiteral("Para utilizar essa versão do Gerador TCE! É necessário ATUALIZAR O TABDEF no mínimo "
                                 "para o script 13244 !\rO script atual do seu banco de dados é ") +
                      c.shown + QStringLiteral(".\rO módulo será finalizado!"));
    }
    // Without `mostra` nothing is shown.
    sink.entradas.clear();
    EXPECT_FALSE(VerificaVersaoBanco(dm.Conexao(), false));
    EXPECT_TRUE(sink.entradas.empty());
}

TEST(ParameterRow, SeededOnceWithDefaults)
{
    PastaDaSuite suite;
    Tdm dm;
    auto &db = dm.Conexao();
    SemeiaParametros(db, QDate(2031, 5, 6));
    auto rows = db.consulta(QStringLiteral("SELECT * FROM QORVA_PARAM"));
    ASSERT_EQ(rows.size(), 1u);
    const db::Registro &r = rows[0];
    EXPECT_EQ(r.texto("SIAPC"), "F");
    EXPECT_EQ(r.texto("CTA_DISP"), "C");
    EXPECT_EQ(r.texto("CAD_RELAC_FICHA"), "S");
    EXPECT_EQ(r.texto("RUBZEROS"), "000");
    EXPECT_EQ(r.texto("LICANO"), "2031"); // the calendar year, not the fiscal year
    EXPECT_EQ(r.texto("CONTRATO_PAD").trimmed(), "C");
    EXPECT_EQ(r.texto("MUNICIPIO"), "SAO JOAO DO SUL");
    EXPECT_TRUE(r.nulo("FORMA_IMPORTA_ARQAUX"));

    // A second start leaves the row alone.
    db.executa(QStringLiteral("UPDATE QORVA_PARAM SET RUBZEROS = '0000'"));
    SemeiaParametros(db);
    rows = db.consulta(QStringLiteral("SELECT RUBZEROS FROM QORVA_PARAM"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].texto("RUBZEROS"), "0000");
}

// Two programs starting at once on a database without the row: the second
// gives up while the first holds the table, and once the first has added
// its row, finds it rather than adding another.
TEST(ParameterRow, SeededOnceWhileAnotherProgramSeedsIt)
{
    PastaDaSuite suite;
    Tdm dm;
    auto &db = dm.Conexao();
    {
        test::OutroEscritor outro(suite.caminhoDaBase(2024), {QStringLiteral("QORVA_PARAM")});
        SemeiaParametros(outro.db(), QDate(2031, 5, 6));
        try {
            SemeiaParametros(db);
            ADD_FAILURE() << "the second seeding should give up";
        } catch (const db::ErroBanco &e) {
            EXPECT_EQ(e.mensagem(), db::kReservaOcupada);
        }
        outro.termina();
    }
    SemeiaParametros(db);
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM QORVA_PARAM"))->inteiro(0), 1);
}

TEST(ParameterRow, BlankResourceFormBecomesF)
{
    PastaDaSuite suite;
    Tdm dm;
    auto &db = dm.Conexao();
    struct Case {
        db::Valor stored;
        QString expected;
    } cases[] = {{QStringLiteral(" "), "F"},
                 {db::Nulo{}, "F"},
                 {QString(), "F"}, // SIAPC is CHAR(1): an emptied value is stored as one blank
                 {QStringLiteral("V"), "V"},
                 {QStringLiteral("F"), "F"}};
    for (const auto &c : cases) {
        db.executa(QStringLiteral("DELETE FROM QORVA_PARAM"));
        db.executa({QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, RUBZEROS) VALUES (?, '00')"), {c.stored}});
        SemeiaParametros(db);
        const auto r = db.primeiro(QStringLiteral("SELECT SIAPC, RUBZEROS FROM QORVA_PARAM"));
        EXPECT_FALSE(r->nulo("SIAPC"));
        EXPECT_EQ(r->texto("SIAPC"), c.expected);
        EXPECT_EQ(r->texto("RUBZEROS"), "00");
    }
}

TEST(ParameterRow, NoClientRecordLeavesMunicipalityEmpty)
{
    PastaDaSuite suite;
    Tdm dm;
    auto &db = dm.Conexao();
    db.executa(QStringLiteral("DELETE FROM CADCLI"));
    SemeiaParametros(db);
    EXPECT_TRUE(db.primeiro(QStringLiteral("SELECT MUNICIPIO FROM QORVA_PARAM"))->nulo("MUNICIPIO"));
}

TEST(ParametersButton, ExactRules)
{
    struct Case {
        QStringList args;
        IdentidadeUsuario user;
        bool visible;
    } cases[] = {
        {{"qorva"}, {}, false},
        {{"qorva", "bewrqh"}, {}, true},
        {{"qorva", "BEWRQH"}, {}, false},
        {{"qorva", "x", "bewrqh"}, {}, false},
        {{"qorva"}, {"1", "VEDARU", "", ""}, true},
        {{"qorva"}, {"1", "vedaru", "", ""}, false},
        {{"qorva"}, {"1", "ANA", "ana@pref", ""}, true},
        {{"qorva"}, {"1", "ANA", "ana", "1"}, true},
        {{"qorva"}, {"1", "ANA", "ana", "2"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParametrosVisivel(c.args, c.user), c.visible) << c.args.join(' ').toStdString() << " "
                                                                  << c.user.nome.toStdString();
}

TEST(Connections, MissingCurrentYearDatabaseEndsTheProgram)
{
    PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAtual = false});
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    EXPECT_THROW(Tdm dm, ErroFatal);
    ASSERT_EQ(sink.entradas.size(), 1u);
    // The fixed text, then where the program looked and the database's own reason.
    const QStringList linhas = sink.entradas[0].texto.split(QLatin1Char('\r'));
    ASSERT_EQ(linhas.size(), 2) << sink.entradas[0].texto.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    EXPECT_TRUE(linhas[1].startsWith(suite.caminhoDaBase(2024) + QStringLiteral(": "))) << linhas[1].toStdString();
    EXPECT_EQ(linhas[1], suite.caminhoDaBase(2024) + QStringLiteral(": O arquivo da base de dados não existe."));
    EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Erro);
}

namespace {

// Bytes that no database file begins with, the same at every run.
QByteArray lixo(int n)
{
    QByteArray b(n, '\0');
    quint32 x = 2463534242u;
    for (char &c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return b;
}

void gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// A current-year file that is there but is no usable database is not
// "missing": the user reads once, in Portuguese, which file and what is
// wrong with it, and none of the engine's English.
TEST(Connections, ACurrentYearFileThatIsNoDatabaseSaysWhatIsWrongOnce)
{
    const QString incompleto = QStringLiteral("O arquivo da base de dados está vazio ou incompleto (danificado).");
    const struct {
        const char *caso;
        QByteArray bytes;
        QString motivo;
    } casos[] = {
        {"vazio", QByteArray(), incompleto},
        {"texto", QByteArray("isto não é uma base\r\n"), incompleto},
        {"danificado", lixo(32768),
         QStringLiteral("O arquivo não é uma base de dados válida: está danificado ou é de outro tipo.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAtual = false});
        gravaArquivo(suite.caminhoDaBase(2024), c.bytes);
        DestinoMensagensGravadas sink;
        DestinoMensagensNoEscopo scope(&sink);
        EXPECT_THROW(Tdm dm, ErroFatal);
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Erro na Base de Dados"));
        EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Erro);
        EXPECT_EQ(sink.entradas[0].texto,
                  QStringLiteral("Base de Dados do sistema não pode ser aberta !!! O Sistema será finalizado.\r") +
                      suite.caminhoDaBase(2024) + QStringLiteral(": ") + c.motivo);
    }
}

// A database on a disk mounted read-only opens for reading only, which the
// program cannot work with.
TEST(Connections, ACurrentYearDatabaseThatCannotBeWrittenSaysSo)
{
    PastaDaSuite origem;
    PastaPequena pasta(static_cast<int>(QFileInfo(origem.caminhoDaBase(2024)).size() / 1024) + 1024);
    if (!pasta.montada())
        GTEST_SKIP() << "sem permissão para montar um sistema de arquivos";
    ASSERT_TRUE(QFile::copy(origem.caminhoDaBase(2024), pasta.caminhoDe(QStringLiteral("KVOL2024.FDB"))));
    ASSERT_TRUE(pasta.somenteLeitura());
    PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAtual = false});
    ASSERT_TRUE(QFile::link(pasta.caminho(), suite.pasta() + QStringLiteral("ARQ2024")));
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    EXPECT_THROW(Tdm dm, ErroFatal);
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto,
              QStringLiteral("Base de Dados do sistema não pode ser aberta !!! O Sistema será finalizado.\r") +
                  suite.caminhoDaBase(2024) +
                  QStringLiteral(": O arquivo da base de dados não pode ser gravado: ele (ou o seu disco) é somente "
                                 "leitura, ou falta permissão de escrita."));
}

// Without the configuration file, or a year in it, the program cannot know
// which database to open: that is what it says, not a year of ''.
TEST(Connections, AMissingConfigurationOrYearIsToldAsSuch)
{
    {
        PastaDaSuite suite;
        ASSERT_TRUE(QFile::remove(suite.pasta() + QStringLiteral("KVOL.INI")));
        DestinoMensagensGravadas sink;
        DestinoMensagensNoEscopo scope(&sink);
        EXPECT_THROW(Tdm dm, ErroFatal);
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("O arquivo de configuração KVOL.INI não foi encontrado na pasta "
                                                       "do programa ") +
                                            suite.pasta() + QStringLiteral(" !!! O Sistema será finalizado."));
    }
    {
        PastaDaSuite suite;
        gravaArquivo(suite.pasta() + QStringLiteral("KVOL.INI"), "[KVOL]\r\nano=\r\n");
        DestinoMensagensGravadas sink;
        DestinoMensagensNoEscopo scope(&sink);
        EXPECT_THROW(Tdm dm, ErroFatal);
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("O arquivo de configuração ") + suite.pasta() +
                                            QStringLiteral("KVOL.INI não informa um ano válido na chave ano da seção "
                                                           "KVOL (lido: '') !!! O Sistema será finalizado."));
    }
}

// Last year's database that is there but does not open is an error naming
// the file and the reason; only a file that is not there reads as "no
// previous year".
TEST(Connections, ADamagedPreviousYearIsAnErrorNotAMissingOne)
{
    PastaDaSuite suite;
    gravaArquivo(suite.caminhoDaBase(2023), lixo(32768));
    Tdm dm;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    const QString esperado = QStringLiteral("A Base de Dados do ano anterior ") + suite.caminhoDaBase(2023) +
                             QStringLiteral(" existe, mas não pode ser aberta: O arquivo não é uma base de dados "
                                            "válida: está danificado ou é de outro tipo.");
    for (const char *onde : {"probe", "connection"}) {
        SCOPED_TRACE(onde);
        try {
            if (QLatin1String(onde) == QLatin1String("probe"))
                Tdm::AbreConexaoAnoAnterior(2023, QString());
            else
                dm.ConexaoAnt();
            ADD_FAILURE() << "should be refused";
        } catch (const ErroAplicacao &e) {
            EXPECT_EQ(e.mensagem(), esperado);
        }
    }
    EXPECT_TRUE(sink.entradas.empty());
    ASSERT_TRUE(QFile::remove(suite.caminhoDaBase(2023)));
    EXPECT_FALSE(Tdm::AbreConexaoAnoAnterior(2023, QString()));
}

namespace {

// Another program (the engine's own command-line tool, with its own embedded
// engine) holding a database file open until it is let go.
class OutroPrograma {
public:
    explicit OutroPrograma(const QString &base)
    {
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty())
            return;
        // This process's engine keeps the file it created: the other program gets a copy.
        if (!QFile::rename(base, base + QStringLiteral(".criado")) ||
            !QFile::copy(base + QStringLiteral(".criado"), base))
            return;
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), base});
        if (!p_.waitForStarted(10000))
            return;
        // Attached once it answers; the engine of this process must not touch the file first.
        p_.write("SELECT 'EM USO' FROM RDB$DATABASE;\n");
        for (int i = 0; i < 100 && !resposta_.contains("EM USO"); ++i)
            if (p_.waitForReadyRead(200))
                resposta_ += p_.readAll();
    }
    ~OutroPrograma() { solta(); }
    bool segura() const { return resposta_.contains("EM USO"); }
    QByteArray resposta() const { return resposta_; }
    void solta()
    {
        if (p_.state() == QProcess::NotRunning)
            return;
        p_.closeWriteChannel();
        if (!p_.waitForFinished(10000))
            p_.kill();
    }

private:
    QProcess p_;
    QByteArray resposta_;
};

} // namespace

// A second start of the program while the first has the database open: the
// file is there, held by the other program. The user reads that it is in use
// and which file, not that it is missing nor the engine's English text.
TEST(Connections, DatabaseInUseByAnotherProgramSaysSoAndNamesTheFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        GTEST_SKIP() << "isql-fb não instalado";
    PastaDaSuite suite;
    OutroPrograma outro(suite.caminhoDaBase(2024));
    ASSERT_TRUE(outro.segura()) << "the other program never held the file: " << outro.resposta().toStdString();
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    EXPECT_THROW(Tdm dm, ErroFatal);
    outro.solta();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Erro);
    const QStringList linhas = sink.entradas[0].texto.split(QLatin1Char('\r'));
    ASSERT_EQ(linhas.size(), 2) << sink.entradas[0].texto.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Base de Dados do sistema em uso !!! O Sistema será finalizado."));
    EXPECT_TRUE(linhas[1].contains(suite.caminhoDaBase(2024))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("em uso por outro programa"))) << linhas[1].toStdString();
    for (const char *ingles : {"lock", "Database already opened", "I/O error"})
        EXPECT_FALSE(linhas[1].contains(QLatin1String(ingles))) << linhas[1].toStdString();
    // Once the other program has let go, the same folder opens.
    sink.entradas.clear();
    Tdm dm;
    EXPECT_EQ(dm.exercicio(), 2024);
}

// The previous year's database held by another program is not missing: the
// probe and the connection say it is in use, naming it, instead of the
// warning about December's text files or a silent "no previous year".
TEST(Connections, PreviousYearInUseIsRefusedAsInUse)
{
    if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        GTEST_SKIP() << "isql-fb não instalado";
    PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAnterior = true});
    Tdm dm;
    OutroPrograma outro(suite.caminhoDaBase(2023));
    ASSERT_TRUE(outro.segura()) << "the other program never held the file: " << outro.resposta().toStdString();
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    auto confere = [&](const char *onde, const std::function<void()> &abre) {
        SCOPED_TRACE(onde);
        try {
            abre();
            ADD_FAILURE() << "should be refused";
        } catch (const ErroAplicacao &e) {
            EXPECT_TRUE(e.mensagem().contains(suite.caminhoDaBase(2023))) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("em uso por outro programa"))) << e.mensagem().toStdString();
        }
    };
    confere("probe", [] { Tdm::AbreConexaoAnoAnterior(2023, QString()); });
    confere("connection", [&] { dm.ConexaoAnt(); });
    EXPECT_TRUE(sink.entradas.empty()) << sink.entradas[0].texto.toStdString();
    outro.solta();
    EXPECT_TRUE(Tdm::AbreConexaoAnoAnterior(2023, QString()));
}

TEST(Connections, CurrentYearAndClientRecord)
{
    PastaDaSuite suite;
    Tdm dm;
    EXPECT_EQ(dm.exercicio(), 2024);
    EXPECT_EQ(dm.cliente().texto("CLNT1"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(Tdm::dadosConexao().base, suite.caminhoDaBase(2024));
    // No DLL key: the year connections name gds32, the definitions database fbclient.
    EXPECT_EQ(Tdm::dadosConexao().bibliotecaCliente, "gds32.DLL");
    EXPECT_EQ(Tdm::dadosConexaoAnt().bibliotecaCliente, "gds32.DLL");
    EXPECT_EQ(Tdm::dadosConexaoPCASP().bibliotecaCliente, "FBCLIENT.DLL");
    suite.gravaIni(QStringLiteral("DLL=fbclient.so\r\n"));
    EXPECT_EQ(Tdm::dadosConexao().bibliotecaCliente, "fbclient.so");
    // After a lost connection the module reconnects to the same database.
    dm.reconecta();
    EXPECT_TRUE(dm.Conexao().aberta());
}

TEST(FiscalYear, FourDigitsOrNone)
{
    const struct {
        const char *texto;
        int ano;
    } casos[] = {
        {"2024", 2024}, {" 2024 ", 2024}, {"1999", 1999}, {"0024", 24}, // four digits, blanks around ignored
        {"", 0},        {"    ", 0},      {"24", 0},      {"20245", 0}, // not four digits
        {"20x4", 0},    {"-024", 0},      {"+024", 0},    {"2 24", 0},  // not digits only
    };
    for (const auto &c : casos)
        EXPECT_EQ(AnoDoExercicio(QString::fromLatin1(c.texto)), c.ano) << c.texto;
    EXPECT_EQ(TextoDoExercicio(2024), QStringLiteral("2024"));
    EXPECT_EQ(TextoDoExercicio(0), QString());
}

TEST(FiscalYear, ReadAgainWithTheClientRecord)
{
    PastaDaSuite suite;
    Tdm dm;
    ASSERT_EQ(dm.exercicio(), 2024);
    // Another user's change is seen only when the record is read again.
    dm.Conexao().executa(QStringLiteral("UPDATE CADCLI SET MEXER = '24'"));
    EXPECT_EQ(dm.exercicio(), 2024);
    dm.recarregaCliente();
    EXPECT_EQ(dm.exercicio(), 0);
    dm.Conexao().executa(QStringLiteral("UPDATE CADCLI SET MEXER = '2025'"));
    dm.recarregaCliente();
    EXPECT_EQ(dm.exercicio(), 2025);
}

TEST(Connections, DatabaseFileNamesIgnoreCase)
{
    PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAnterior = true});
    // The suite's files copied from Windows may carry any case.
    ASSERT_TRUE(QDir(suite.pasta()).rename("ARQ2024", "arq2024"));
    ASSERT_TRUE(QFile::rename(suite.pasta() + "arq2024/KVOL2024.FDB", suite.pasta() + "arq2024/Kvol2024.fdb"));
    ASSERT_TRUE(QFile::rename(suite.pasta() + "ARQ2023/KVOL2023.FDB", suite.pasta() + "ARQ2023/kvol2023.FDB"));
    Tdm dm;
    EXPECT_EQ(dm.exercicio(), 2024);
    EXPECT_TRUE(Tdm::AbreConexaoAnoAnterior(2023, ""));
    EXPECT_EQ(dm.ConexaoAnt().primeiro(QStringLiteral("SELECT MEXER FROM CADCLI"))->texto(0), "2023");
}

TEST(Connections, PreviousYearOpensOnFirstUseOrWarns)
{
    {
        PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAnterior = true});
        Tdm dm;
        DestinoMensagensGravadas sink;
        DestinoMensagensNoEscopo scope(&sink);
        EXPECT_EQ(Tdm::dadosConexaoAnt().base, suite.caminhoDaBase(2023));
        EXPECT_EQ(dm.ConexaoAnt().primeiro(QStringLiteral("SELECT MEXER FROM CADCLI"))->texto(0), "2023");
        EXPECT_TRUE(sink.entradas.empty());
        EXPECT_TRUE(Tdm::AbreConexaoAnoAnterior(2023, ""));
        EXPECT_FALSE(Tdm::AbreConexaoAnoAnterior(2019, ""));
    }
    {
        PastaDaSuite suite;
        Tdm dm;
        DestinoMensagensGravadas sink;
        DestinoMensagensNoEscopo scope(&sink);
        EXPECT_THROW(dm.ConexaoAnt(), db::ErroBanco);
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Atençao"));
        EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Aviso);
        EXPECT_TRUE(sink.entradas[0].texto.startsWith(QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior !")));
        // The current year goes on working.
        EXPECT_EQ(dm.Conexao().primeiro(QStringLiteral("SELECT MEXER FROM CADCLI"))->texto(0), "2024");
    }
}

// Each database is asked for once, whether it opens or not: the connection
// itself tells that the file is missing, unreadable or in use, with no
// attachment before it (embedded, each would set the database up and tear it
// down again).
TEST(Connections, EachDatabaseIsAskedForOnce)
{
    const QString atual = QStringLiteral("ARQ2024/KVOL2024.FDB");
    const QString anterior = QStringLiteral("ARQ2023/KVOL2023.FDB");
    const QString definicoes = QStringLiteral("TABDEF/TCE_PCASP.FDB");
    const struct {
        const char *caso;
        PastaDaSuite::Opcoes opcoes;
        QByteArray arquivoAtual; // written as the current year's file when not null
        std::function<void()> usa;
        QStringList pedidos; // below the program folder, in order
    } casos[] = {
        {"the three databases", PastaDaSuite::Opcoes{.anoAnterior = true}, QByteArray(),
         [] {
             Tdm dm;
             EXPECT_EQ(dm.ConexaoAnt().primeiro(QStringLiteral("SELECT MEXER FROM CADCLI"))->texto(0), "2023");
             EXPECT_THROW(dm.ConexaoPCASP(), ErroFatal);
         },
         {atual, anterior, definicoes}},
        {"no previous year", PastaDaSuite::Opcoes{}, QByteArray(),
         [] {
             Tdm dm;
             EXPECT_THROW(dm.ConexaoAnt(), db::ErroBanco);
         },
         {atual, anterior}},
        {"no current year", PastaDaSuite::Opcoes{.anoAtual = false}, QByteArray(),
         [] { EXPECT_THROW(Tdm dm, ErroFatal); }, {atual}},
        {"current year damaged", PastaDaSuite::Opcoes{.anoAtual = false}, lixo(32768),
         [] { EXPECT_THROW(Tdm dm, ErroFatal); }, {atual}},
        {"the schema gate", PastaDaSuite::Opcoes{}, QByteArray(),
         [] { Tdm dm{Tdm::ComPortaoEsquema{}}; }, {atual}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PastaDaSuite suite(c.opcoes);
        if (!c.arquivoAtual.isNull())
            gravaArquivo(suite.caminhoDaBase(2024), c.arquivoAtual);
        DestinoMensagensGravadas sink;
        DestinoMensagensNoEscopo scope(&sink);
        QStringList esperados;
        for (const QString &p : c.pedidos)
            esperados << suite.pasta() + p;
        ConexoesPedidas pedidas;
        c.usa();
        EXPECT_EQ(pedidas.locais(), esperados);
    }
}

TEST(LockDates, ClearAndAdvance)
{
    PastaDaSuite suite;
    Tdm dm;
    auto &db = dm.Conexao();
    auto trava = [&](const char *col) {
        return db.primeiro(QStringLiteral("SELECT %1 FROM TABEMPRESA WHERE EMPRESA = 1").arg(QLatin1String(col)))->data(0);
    };
    const QDate d(2024, 3, 31);
    dm.AtualizaTravaEntidade("TRA", 1, d); // null stored: written
    EXPECT_EQ(trava("TRAVA"), d);
    dm.AtualizaTravaEntidade("TRA", 1, QDate(2024, 1, 31)); // earlier: kept
    EXPECT_EQ(trava("TRAVA"), d);
    dm.AtualizaTravaEntidade("TRA", 1, QDate(2024, 6, 30)); // later: written
    EXPECT_EQ(trava("TRAVA"), QDate(2024, 6, 30));
    dm.AtualizaTravaEntidade("TDO", 1, d);
    EXPECT_EQ(trava("TRAVADIARIO"), d);
    dm.AtualizaTravaEntidade("TDO", 1, QDate());
    EXPECT_EQ(trava("TRAVADIARIO"), d);

    dm.LimpaTravaEntidade("XXX", 1);
    EXPECT_EQ(trava("TRAVA"), QDate(2024, 6, 30));
    dm.LimpaTravaEntidade("TRA", 1);
    EXPECT_FALSE(trava("TRAVA").isValid());
    EXPECT_EQ(trava("TRAVADIARIO"), d);
    dm.LimpaTravaEntidade("TDO", 1);
    EXPECT_FALSE(trava("TRAVADIARIO").isValid());
    dm.AtualizaTravaEntidade("TRA", 99, d); // no such entity: nothing happens
}

TEST(Connections, DefinitionsDatabaseMissingEndsTheProgram)
{
    PastaDaSuite suite;
    Tdm dm;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    EXPECT_THROW(dm.ConexaoPCASP(), ErroFatal);
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto,
              QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado."));
    // Local mode: the definitions database lives in the TABDEF folder of the database root.
    EXPECT_EQ(Tdm::dadosConexaoPCASP().base, suite.pasta() + "TABDEF/TCE_PCASP.FDB");
}
