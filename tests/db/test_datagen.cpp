/*
 * Generates small databases in temporary folders and checks them through SQL. datagen::gera builds
 * the requested year and the one before it, along with a configuration file, and returns their
 * paths. The tests then query both years for consistent books, expected parameters and the
 * period's revenue codes, or compare digests of their rows. Some also run the command-line
 * generator to check its messages and exit codes, and the last one watches the bulk loader's
 * effect on a database setting.
 */
#include "CargaEmLote.h"
#include "Gerador.h"
#include "Banco.h"
#include "InstaladorEsquema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// A digest of the rows of the tables the exports read, in key order.
QByteArray contentDigest(const QString &path)
{
    db::Conexao db;
    db.abre(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each entry is the tail of a SELECT. The ORDER BY is essential: SQL promises no row order
    // without it, and the digest depends on the order.
    const QStringList tables = {"CADCLI ORDER BY 1", "TABEMPRESA ORDER BY EMPRESA", "TABEMPREL ORDER BY 1, 2",
                                "DESFOR ORDER BY CODIF", "DESDIS ORDER BY FICHA", "DESALD ORDER BY CODIGO",
                                "DESPES ORDER BY PKEMP", "DESSUB ORDER BY PKEMP, NUMSUB", "NOTA ORDER BY CODIGO",
                                "RATEIO_PAGAMENTO ORDER BY CODIGO", "RECTAB ORDER BY CODRE", "RECDIS ORDER BY FICHA",
                                "RECEIT ORDER BY CODIGO", "EXTMOV ORDER BY CODIGO", "CONDIA_TCE ORDER BY CODIGO"};
    for (const QString &t : tables) {
        // Hashing the entry's text first marks where a table begins, so the same rows under
        // another table give another digest.
        hash.addData(t.toUtf8());
        db.paraCada(QStringLiteral("SELECT * FROM ") + t, [&](const db::Registro &row) {
            // The bar after every field keeps neighbouring values apart; without it "ab", "c" and
            // "a", "bc" would hash alike.
            for (int i = 0; i < row.colunas(); ++i)
                hash.addData((row.texto(i) + QLatin1Char('|')).toUtf8());
        });
    }
    return hash.result();
}

// The state is left at its default. With 2024 as the year, gera also produces 2023.
datagen::Opcoes tinyOptions(const QString &dir)
{
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2024;
    o.pastaSaida = dir;
    return o;
}

// Returns the first column of the first row, so it also serves for a stored value. The result is
// dereferenced unchecked, so the query must yield a row, as a COUNT without grouping does.
qint64 count(db::Conexao &db, const QString &sql)
{
    return db.primeiro(sql)->inteiro(0);
}

} // namespace

TEST(DataGen, TinyGenerationIsDeterministicAndComplete)
{
    QTemporaryDir a, b;
    // One run tells its steps, the other is quiet: the same data.
    QStringList passos;
    datagen::Opcoes comPassos = tinyOptions(a.path());
    // Captures passos by reference, which is sound because the list outlives the call to gera.
    comPassos.progresso = [&passos](const QString &linha) { passos << linha; };
    const auto ra = datagen::gera(comPassos);
    const auto rb = datagen::gera(tinyOptions(b.path()));
    // A line per step, in the order of the work, with the rows each group
    // wrote (when it wrote any) the Brazilian way.
    static const QRegularExpression contagem(QStringLiteral(" \\([1-9]\\d{0,2}(\\.\\d{3})* linhas\\)$"));
    // The pattern above strips an ending such as " (1.234 linhas)". It wants a nonzero first
    // digit, so a step that wrote nothing must leave the count out: " (0 linhas)" would stay and
    // fail the comparison.
    QStringList semContagem;
    // Taken by value because remove edits the string in place, and passos must keep its counts for
    // the check further down.
    for (QString linha : passos)
        semContagem << linha.remove(contagem);
    QStringList esperado;
    // The earlier year is built first. Each year gives one line for the database and eight for the
    // steps, and two closing lines make twenty in all.
    for (const char *ano : {"2023", "2024"}) {
        esperado << QString::fromUtf8(ano) + QStringLiteral(": criando a base ") +
                        QDir::toNativeSeparators(QDir(a.path()).filePath(QStringLiteral("ARQ%1/KVOL%1.FDB").arg(ano)));
        for (const char *passo : {"estrutura da base criada", "cadastros e plano de contas", "orçamento e despesa",
                                  "receita e extraorçamentário", "diário contábil e tabelas do módulo", "licitações",
                                  "dados dos anexos", "documentos, notas e contratos"})
            esperado << QString::fromUtf8(ano) + QStringLiteral(": ") + QString::fromUtf8(passo);
    }
    esperado << QStringLiteral("Mapeamento das despesas de pessoal gravado nas duas bases")
             << QStringLiteral("Base de definições criada");
    EXPECT_EQ(semContagem, esperado);
    // The search text ends in the opening parenthesis, so a match proves that the step reported
    // its row count.
    for (const char *comLinhas : {"2023: cadastros e plano de contas (", "2024: orçamento e despesa ("})
        EXPECT_EQ(passos.filter(QString::fromUtf8(comLinhas)).size(), 1) << comLinhas;
    EXPECT_EQ(ra.baseAtual, QDir(a.path()).filePath(QStringLiteral("ARQ2024/KVOL2024.FDB")));
    EXPECT_EQ(ra.baseAnterior, QDir(a.path()).filePath(QStringLiteral("ARQ2023/KVOL2023.FDB")));
    // Comparing digests of rows, not the files, leaves the physical layout of the databases out of
    // the question.
    EXPECT_EQ(contentDigest(ra.baseAtual), contentDigest(rb.baseAtual));
    EXPECT_EQ(contentDigest(ra.baseAnterior), contentDigest(rb.baseAnterior));
    // The two years are two different years, not one copied.
    EXPECT_NE(contentDigest(ra.baseAtual), contentDigest(ra.baseAnterior));

    for (const auto &[path, year] : {std::pair{ra.baseAtual, 2024}, std::pair{ra.baseAnterior, 2023}}) {
        // Adds the database's path to any failure below, since the same checks run for both years.
        SCOPED_TRACE(path.toStdString());
        db::Conexao db;
        db.abre(path);
        EXPECT_EQ(count(db, QStringLiteral("SELECT NROSCRIPT FROM VERSAO")), 13244);
        const auto cli = db.primeiro(QStringLiteral("SELECT C.MEXER, C.CID, C.EST, E.TIPO FROM CADCLI C "
                                                 "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"));
        // Stops the test here if the join finds nothing, because the lines below dereference the
        // result.
        ASSERT_TRUE(cli);
        EXPECT_EQ(cli->texto("MEXER"), QString::number(year));
        EXPECT_EQ(cli->texto("CID"), QStringLiteral("SÃO JOÃO DO SUL"));
        EXPECT_EQ(cli->texto("EST"), QStringLiteral("RS"));
        EXPECT_EQ(cli->inteiro("TIPO"), 1);
        // All three entity types must be among the related entities: DISTINCT keeps several
        // entities of one type from making up for a missing one.
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(DISTINCT E.TIPO) FROM TABEMPREL R JOIN TABEMPRESA E "
                                           "ON E.EMPRESA = R.EMPRESA WHERE E.TIPO IN (1, 2, 8)")),
                  3);
        // The query itself needs the table, so in the earlier year QORVA_PARAM has to exist and be
        // empty.
        if (year == 2023) {
            EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM QORVA_PARAM")), 0) << "only the year opened has it";
        }
        // Last year's figures are loaded by the user: the tables are there, empty.
        for (const char *table : {"QORVA_BREC_ANT", "QORVA_REC_ANT", "QORVA_BRUB_ANT", "QORVA_BVER_ANT",
                                  "QORVA_BVMOVANT"})
            EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0) << table;
        // These tables must hold rows in both years; an empty one would let consistency queries
        // pass with nothing to compare.
        for (const char *table : {"DESDIS", "DESPES", "DESSUB", "RATEIO_PAGAMENTO", "RECDIS", "RECEIT", "CONDIA_TCE",
                                  "EXTMOV", "RECORC_DEDUCOES", "CONPLA_TCE", "DESALD"})
            EXPECT_GT(count(db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0) << table;
        // The commitment year of the file numbers comes from the date or the
        // remaining-payable year.
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE ANO_RESTO IS NULL AND "
                                           "EXTRACT(YEAR FROM DATAE) <> %1").arg(year)),
                  0);
    }
}

TEST(DataGen, CurrentYearHasTheParameterRowWithAnOutputRootInsideTheFolder)
{
    QTemporaryDir dir;
    const auto r = datagen::gera(tinyOptions(dir.path()));
    // The expected root is absolute, uses forward slashes and ends in one. The same string is
    // compared with the returned folder and with the stored path.
    const QString raiz = QDir(dir.path()).absolutePath() + QStringLiteral("/SIAPC/");
    EXPECT_EQ(r.pastaPAD, raiz);
    EXPECT_TRUE(QFileInfo(raiz).isDir());
    db::Conexao db;
    db.abre(r.baseAtual);
    const auto rows = db.consulta(QStringLiteral("SELECT SIAPC, CTA_DISP, CAD_RELAC_FICHA, RUBZEROS, LICANO, CONTRATO_PAD, "
                                              "MUNICIPIO, FORMA_IMPORTA_ARQAUX, PATH_ARQUIVO_EXEC_UG FROM QORVA_PARAM"));
    // Exactly one parameter row is required, and the test must stop otherwise, because front() on
    // an empty result is undefined.
    ASSERT_EQ(rows.size(), 1u);
    const db::Registro &p = rows.front();
    // The values the program itself seeds, the generated year, the output root.
    EXPECT_EQ(p.texto("SIAPC"), QStringLiteral("F"));
    EXPECT_EQ(p.texto("CTA_DISP"), QStringLiteral("C"));
    EXPECT_EQ(p.texto("CAD_RELAC_FICHA"), QStringLiteral("S"));
    EXPECT_EQ(p.texto("RUBZEROS"), QStringLiteral("000"));
    EXPECT_EQ(p.texto("LICANO"), QStringLiteral("2024"));
    EXPECT_EQ(p.texto("CONTRATO_PAD"), QStringLiteral("C"));
    // The parameter row holds the town's name without accents, while CADCLI keeps "SÃO JOÃO DO
    // SUL".
    EXPECT_EQ(p.texto("MUNICIPIO"), QStringLiteral("SAO JOAO DO SUL"));
    // The column must be null, which is not the same as an empty text.
    EXPECT_TRUE(p.nulo("FORMA_IMPORTA_ARQAUX"));
    EXPECT_EQ(p.texto("PATH_ARQUIVO_EXEC_UG"), raiz);
}

TEST(DataGen, GeneratedBooksAgreeWithThemselves)
{
    QTemporaryDir dir;
    const auto r = datagen::gera(tinyOptions(dir.path()));
    db::Conexao db;
    db.abre(r.baseAtual);
    // Every accounting event balances.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT SEQ_SAGRES FROM CONDIA_TCE GROUP BY SEQ_SAGRES "
                                       "HAVING SUM(DEBIT) <> SUM(CREDI)) X")),
              0);
    // Needed beside the balance check: GROUP BY gathers all null events into one group, whose
    // totals could agree although its entries belong to no event.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES IS NULL")), 0);
    // Nothing is liquidated beyond its commitment nor paid beyond its liquidation.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM DESPES E WHERE E.REFORCO = 'N' AND E.VADEM > 0 AND "
                                       "(SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L WHERE L.PKEMP = E.PKEMP) > "
                                       "(SELECT SUM(X.VADEM) FROM DESPES X WHERE X.EMPRESA = E.EMPRESA AND X.NEMPG = E.NEMPG "
                                       "AND COALESCE(X.ANO_RESTO, '') = COALESCE(E.ANO_RESTO, '') AND X.REFORCO = 'N')")),
              0);
    // COALESCE turns the missing sum of an unpaid liquidation into 0. With a null the comparison
    // would be unknown and the row would silently drop out.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ L WHERE L.VADEM < "
                                       "(SELECT COALESCE(SUM(P.VAPAG), 0) FROM VIEWVAPAG P WHERE P.PKEMP = L.PKEMP "
                                       "AND P.NUMSUB = L.NUMSUB)")),
              0);
    // No liquidation carries two invoices: the export refuses such a run.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT PKEMP, NUMSUB FROM NOTA GROUP BY 1, 2 HAVING COUNT(*) > 1) X")),
              0);
    // Month by month, the revenue procedure matches the receipts.
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2024, m, 1);
        // Firebird reads a date written with dots as day, month, year.
        const QString from = first.toString(QStringLiteral("dd.MM.yyyy"));
        // The last day is found by adding the month's length less one: for February 2024, 28 days
        // after the 1st is the 29th.
        const QString to = first.addDays(first.daysInMonth() - 1).toString(QStringLiteral("dd.MM.yyyy"));
        // Both sums are cast to two decimals because they are compared as text. COALESCE gives a
        // month without receipts the same zero on both sides.
        const auto proc = db.primeiro(QStringLiteral("SELECT CAST(COALESCE(SUM(MES), 0) AS NUMERIC(18,2)) AS S FROM "
                                                  "RECEITA_NIVEL('%1', '%2')").arg(from, to));
        // Codes beginning with 9 are the deductions and are left out of the receipts. BETWEEN
        // includes both the first and the last day.
        const auto base = db.primeiro(QStringLiteral("SELECT CAST(COALESCE(SUM(R.VAREC), 0) AS NUMERIC(18,2)) AS S FROM RECEIT R "
                                                  "JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.CODRE NOT LIKE '9%' "
                                                  "AND R.DTREC BETWEEN '%1' AND '%2'").arg(from, to));
        EXPECT_EQ(proc->texto("S"), base->texto("S")) << "month " << m;
    }
}

TEST(DataGen, ConfigurationFileNamesTheDataFolder)
{
    const QString dir = QStringLiteral("/dados/Prefeitura São João");
    // The file is expected in Latin-1 with CRLF line ends, so "ã" is the single byte E3. The
    // escape ends before the "o" because that is not a hexadecimal digit.
    const QByteArray expected = QByteArray("[KVOL]\r\nano=2024\r\nServidor=\r\nSO_Servidor=LINUX\r\n"
                                           "Caminho_Base_Dados=/dados/Prefeitura S\xE3o Jo\xE3o/\r\n"
                                           "Diretorio_Servidor=/dados/Prefeitura S\xE3o Jo\xE3o/\r\n"
                                           "TERMINAL_SERVICES=N\r\n");
    EXPECT_EQ(datagen::kvolIni(dir, 2024), expected);
    // A folder given with its trailing slash must produce the same bytes, not a doubled slash.
    EXPECT_EQ(datagen::kvolIni(dir + QLatin1Char('/'), 2024), expected);

    QTemporaryDir tmp;
    const auto r = datagen::gera(tinyOptions(tmp.path()));
    QFile f(r.arquivoIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // gera has to write exactly the bytes kvolIni returns for the same folder and year.
    EXPECT_EQ(written, datagen::kvolIni(tmp.path(), 2024));
    // The program finds the current year's database from the file alone.
    const QString base = QString::fromLatin1(written).section(QStringLiteral("Caminho_Base_Dados="), 1).section(QLatin1Char('\r'), 0, 0);
    // The value read from the file already ends in a slash, so the year's folder is appended
    // directly.
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("ARQ2024/KVOL2024.FDB")));
}

TEST(DataGen, ExistingDatabasesAreKeptUnlessForced)
{
    QTemporaryDir tmp;
    const auto first = datagen::gera(tinyOptions(tmp.path()));
    const QByteArray before = contentDigest(first.baseAtual);
    const QDateTime stamp = QFileInfo(first.baseAtual).lastModified();

    // A try block is used because the message matters as well as the throw. FAIL() ends the test
    // by returning, so the handler below does not catch it.
    try {
        datagen::gera(tinyOptions(tmp.path()));
        FAIL() << "an existing database must not be replaced";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("já existe"))) << e.what();
    }
    // An unchanged modification time shows that the refused run did not write to the file.
    EXPECT_EQ(QFileInfo(first.baseAtual).lastModified(), stamp);

    // The command line says so and fails.
    QProcess cli;
    // GEN_SUITE_DB is a macro that the build must define as the path of the generator program.
    cli.start(QStringLiteral(GEN_SUITE_DB),
              {QStringLiteral("--size"), QStringLiteral("tiny"), QStringLiteral("--year"), QStringLiteral("2024"),
               QStringLiteral("--out"), tmp.path()});
    // Waits up to a minute. On a timeout the test stops, since the exit code would mean nothing
    // yet.
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_NE(cli.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(cli.readAllStandardError()).contains(QStringLiteral("--force")));
    EXPECT_EQ(QFileInfo(first.baseAtual).lastModified(), stamp);

    auto forced = tinyOptions(tmp.path());
    // With replacement allowed the same options rebuild the databases, and the digest must equal
    // the first run's because generation is deterministic.
    forced.substitui = true;
    datagen::gera(forced);
    EXPECT_EQ(contentDigest(first.baseAtual), before);
}

TEST(DataGen, CompletingAFolderOfAnEarlierBuildAddsWhatTheSchemaGainedAndKeepsTheData)
{
    QTemporaryDir tmp;
    const auto r = datagen::gera(tinyOptions(tmp.path()));
    {
        // A database of a build before the join index and the per-run table.
        db::Conexao dono;
        // Connects with the administrator's account to drop schema objects; the other connections
        // in these tests use the default one. The enclosing block closes this connection before
        // the generator opens the same file.
        dono.abre(r.baseAtual, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa(QStringLiteral("DROP INDEX IX_CONTRATOS_NUMLIC"));
        dono.executa(QStringLiteral("DROP TABLE QORVA_LC_VENCEDORES"));
    }
    // Taken after the drops and before the completion, so a difference later can only come from
    // the completion.
    const QByteArray antes = contentDigest(r.baseAtual);

    QProcess cli;
    cli.start(QStringLiteral(GEN_SUITE_DB), {QStringLiteral("--complete"), tmp.path()});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QString saida = QString::fromLocal8Bit(cli.readAllStandardOutput());
    // The report names the objects it created, here the two just dropped, behind the database's
    // path in the platform's notation.
    EXPECT_TRUE(saida.contains(QDir::toNativeSeparators(r.baseAtual) +
                               QStringLiteral(": criados IX_CONTRATOS_NUMLIC, QORVA_LC_VENCEDORES")))
        << saida.toStdString();
    // The earlier year was not touched, so it must be reported as up to date and not rebuilt.
    EXPECT_TRUE(saida.contains(QDir::toNativeSeparators(r.baseAnterior) + QStringLiteral(": em dia")))
        << saida.toStdString();

    EXPECT_EQ(contentDigest(r.baseAtual), antes);
    db::Conexao db;
    db.abre(r.baseAtual);
    // Reads Firebird's system tables to confirm that the index is on CONTRATOS and covers NUMLIC.
    // An index with the right name on another column would not count.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS s JOIN RDB$INDICES i ON i.RDB$INDEX_NAME = "
                        "s.RDB$INDEX_NAME WHERE i.RDB$INDEX_NAME = 'IX_CONTRATOS_NUMLIC' AND "
                        "i.RDB$RELATION_NAME = 'CONTRATOS' AND s.RDB$FIELD_NAME = 'NUMLIC'"),
              1);
    // The suite's account fills and reads the table made again, as a run does.
    db.executa({QStringLiteral("INSERT INTO QORVA_LC_VENCEDORES (NUMLIC, ITEMP, CODIF) VALUES (?, ?, ?)"),
                {qint64(7), qint64(1), qint64(3)}});
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM QORVA_LC_VENCEDORES WHERE NUMLIC = 7"), 1);
    // Closed first, because completaEsquemaSuite works on the same database next. Its empty result
    // means there was nothing left to create.
    db.fecha();

    // Once complete, a folder stays as it is.
    EXPECT_TRUE(schema::completaEsquemaSuite(r.baseAtual).isEmpty());

    QTemporaryDir vazia;
    QProcess semBases;
    // A folder without databases is an error with exit code 1 and a message, not a success with
    // nothing to do.
    semBases.start(QStringLiteral(GEN_SUITE_DB), {QStringLiteral("--complete"), vazia.path()});
    ASSERT_TRUE(semBases.waitForFinished(60000));
    EXPECT_EQ(semBases.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(semBases.readAllStandardError()).contains(QStringLiteral("Nenhuma base")));
}

TEST(DataGen, MunicipalitiesOf2018To2021CarryThatPeriodsRevenueChart)
{
    QTemporaryDir dir;
    datagen::Opcoes o = tinyOptions(dir.path());
    // Generates 2021 and 2020, so both databases fall inside the period and the loop can ask the
    // same of each.
    o.ano = 2021;
    const auto r = datagen::gera(o);
    for (const QString &path : {r.baseAtual, r.baseAnterior}) {
        db::Conexao db;
        db.abre(path);
        SCOPED_TRACE(path.toStdString());
        // The chart the reports' masks are written for, not today's.
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM RECDIS WHERE CODRE = '1718.01.2.1.00.00.00.00'"), 0);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RECDIS WHERE CODRE = '1711.51.1.1.00.00.00.00'"), 0);
        // Deduction entries name the revenue they reduce; receipts keep their link to the deduction.
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA "
                            "JOIN RECDIS X ON X.FICHA = R.FICHADEDUZ WHERE D.CODRE LIKE '95%' AND X.CODRE LIKE '17%'"),
                  0);
        // In this period every receipt under a deduction code must name the revenue it reduces.
        // The 2024 check at the end of the test expects the opposite.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA "
                            "WHERE D.CODRE LIKE '9%' AND R.FICHADEDUZ IS NULL"),
                  0);
        // The same link seen from the revenue side: receipts under codes beginning with 1 that
        // point to a deduction under 95.
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA "
                            "JOIN RECDIS X ON X.FICHA = R.FICHADEDUZ WHERE D.CODRE LIKE '1%' AND X.CODRE LIKE '95%'"),
                  0);
        // The FUNDEB deductions are tied to their revenue and belong to the FUNDEB source.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RECDIS D WHERE D.CODRE LIKE '95%' AND (D.FONCODIGO <> '0031' OR "
                            "NOT EXISTS (SELECT 1 FROM RECORC_DEDUCOES R WHERE R.CODRE_REF = D.CODRE))"),
                  0);
        // Each record's initial forecast, the report flags and the three signers.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RECDIS D JOIN RECORC O ON O.FICHA = D.FICHA WHERE D.TOTOR <> O.TOTOR"), 0);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PARAMSTN"), 1);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PARAMRELATORIO WHERE ID = 1 AND ASSINA1 = 'S' AND ASSINA2 = 'S' "
                            "AND ASSINA3 = 'S'"),
                  1);
        // The current-net-revenue annex's explanatory note of June.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LC101_NOTA WHERE TIPO = 'RRE' AND ANEXO LIKE 'ANEXO III -%' AND "
                            "PERIODO = '6' AND CHAR_LENGTH(NOTAEXPLICATIVA) > 0"),
                  1);
        // The personnel annex's note of April and its errata.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LC101_NOTA WHERE TIPO = 'RGF' AND ANEXO LIKE 'ANEXO I -%' AND "
                            "PERIODO = '4' AND CHAR_LENGTH(NOTAEXPLICATIVA) > 0"),
                  1);
        // The errata is kept in PPA_LDO_NOTA, apart from the note itself, and is looked up by
        // report type and annex without a period.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PPA_LDO_NOTA WHERE TIPO = 'RGF' AND ANEXO LIKE 'ANEXO I -%' AND "
                            "CHAR_LENGTH(NOTAEXPLICATIVA) > 0"),
                  1);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RECEIT WHERE NLANC IS NULL"), 0);
        // Personnel commitments with sub-elements on the three entities, the
        // payroll's annulled and liquidated amounts consistent with its liquidations.
        EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT EMPRESA) FROM DESPES WHERE CATEC LIKE '3.1%' AND SUBDESDOBRO LIKE "
                            "'__.__.__'"),
                  3);
        // For the payroll rows SUBEMPENHADO must equal the sum of their liquidations, and together
        // with the annulled amount it may not exceed the commitment. COALESCE lets a row without
        // liquidations be compared with 0.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DESPES B WHERE B.PRODU STARTING WITH 'FOLHA DE PAGAMENTO - ' AND "
                            "B.SUBDESDOBRO IS NOT NULL AND (B.SUBEMPENHADO <> "
                            "(SELECT COALESCE(SUM(V.VADEM), 0) FROM VIEWLIQ V WHERE V.PKEMP = B.PKEMP) OR "
                            "B.ANULA + B.SUBEMPENHADO > B.VADEM)"),
                  0);
        // Some personnel commitments must still have an open balance. For example, 100 committed,
        // 10 annulled and 70 liquidated leave 20.
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM DESPES WHERE CATEC LIKE '3.1%' AND SUBDESDOBRO IS NOT NULL AND VADEM - ANULA - "
                            "SUBEMPENHADO > 0"),
                  0);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM DESPES B JOIN DESDIS C ON C.FICHA = B.FICHA JOIN TABUNIDADE T ON "
                            "T.CODLO = C.CODLO WHERE B.CATEC LIKE '3.1.90.01%' AND T.CODTCE = '05'"),
                  0);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM DESPES B JOIN DESDIS C ON C.FICHA = B.FICHA WHERE C.EXTRA = 'S' AND "
                            "B.CODLO_ANT IS NOT NULL AND B.SUBDESDOBRO IS NOT NULL"),
                  0);
        // The withholding on pay of both powers, every month; the consortium accounts.
        EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT EXTRACT(MONTH FROM R.DTLAN) || '-' || D.EMPRESA) FROM RECEIT R JOIN "
                            "RECDIS D ON D.FICHA = R.FICHA WHERE D.CODRE LIKE '1113.03.1.1.01%' AND D.EMPRESA IN (1, 2)"),
                  24);
        // In LIKE an underscore stands for exactly one character, so at least one more must follow
        // the eight digits. The bare eight-digit codes are therefore not among the nine.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONPLA_TCE WHERE TIPO = 'A' AND (BALCO LIKE '85324010_%' OR BALCO "
                            "LIKE '85324020_%')"),
                  9);
        // Accounts under 7532 and 8532 are summed together, so debits and credits have to agree
        // across the two groups in each month. The query counts the months that do not balance.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM (SELECT EXTRACT(MONTH FROM DATAE) M FROM CONDIA_TCE WHERE BALCO LIKE "
                            "'8532%' OR BALCO LIKE '7532%' GROUP BY 1 HAVING SUM(DEBIT) <> SUM(CREDI))"),
                  0);
    }
    // Later years keep today's chart and its links.
    QTemporaryDir hoje;
    // A second generation for 2024 shows that the period's special data stays out of later years.
    const auto r2024 = datagen::gera(tinyOptions(hoje.path()));
    db::Conexao db;
    db.abre(r2024.baseAtual);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM RECDIS WHERE CODRE = '1711.51.1.1.00.00.00.00'"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DESPES WHERE CATEC LIKE '3.1%' AND SUBDESDOBRO IS NOT NULL"), 0);
    // Here no deduction receipt may carry a link, the reverse of what 2018 to 2021 require.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA "
                        "WHERE D.CODRE LIKE '9%' AND R.FICHADEDUZ IS NOT NULL"),
              0);
}

// The client's state picks the current-net-revenue model: both years carry it,
// and the command line takes only the states that have one.
TEST(DataGen, StateOptionWritesTheClientsStateInBothYears)
{
    QTemporaryDir dir;
    datagen::Opcoes o = tinyOptions(dir.path());
    // The year before is 2018, the one year whose pension contribution code is looked for below.
    o.ano = 2019;
    o.uf = datagen::Uf::SP;
    const auto r = datagen::gera(o);
    for (const QString &path : {r.baseAtual, r.baseAnterior}) {
        db::Conexao db;
        db.abre(path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(db.primeiro(QStringLiteral("SELECT EST FROM CADCLI"))->texto(0), QStringLiteral("SP"));
        // SP tells the amendments by fund-link group, the national layout by complement;
        // both kinds are received in the year.
        const char *emendas = "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA "
                              "WHERE D.CODRE LIKE '171%%' AND D.VINGRUPO = '%1' AND D.COMPFR_STN = '%2'";
        // QString::arg does not reduce a double percent sign, so the query keeps '171%%'; in LIKE
        // that matches the same as a single one. The arguments fill VINGRUPO first, then
        // COMPFR_STN.
        EXPECT_GT(count(db, QString::fromLatin1(emendas).arg("800", "3110")), 0);
        EXPECT_GT(count(db, QString::fromLatin1(emendas).arg("900", "3120")), 0);
        // The servers' contributions to the pension fund under 2018's code, in 2018 only.
        const qint64 antigas = count(db, "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA "
                                         "JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA "
                                         "WHERE D.CODRE LIKE '1210.04.2.1%' AND T.TIPO = 8");
        // The same query must find rows in 2018 and none in 2019, so the code may not leak into
        // the later year.
        if (path == r.baseAnterior) {
            EXPECT_GT(antigas, 0);
        } else {
            EXPECT_EQ(antigas, 0);
        }
    }
    // RS keeps its data as it was: no bench amendment, no code of 2018.
    QTemporaryDir rs;
    // No state is set here, so this run uses the default, which a check below pins to RS.
    datagen::Opcoes ors = tinyOptions(rs.path());
    ors.ano = 2019;
    const auto rrs = datagen::gera(ors);
    db::Conexao antRs;
    antRs.abre(rrs.baseAnterior);
    EXPECT_EQ(count(antRs, "SELECT COUNT(*) FROM RECDIS WHERE CODRE LIKE '1718.08.2%' OR CODRE LIKE '1210.04%'"), 0);

    struct Caso {
        const char *uf;
        bool aceito;
    };
    // Lower case is accepted, as "ro" shows. "SC" and the empty text must give no value instead of
    // falling back to the default.
    const Caso casos[] = {{"SP", true}, {"ro", true}, {"GO", true}, {"PI", true}, {"RS", true}, {"SC", false}, {"", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.uf);
        EXPECT_EQ(datagen::ufDeTexto(QString::fromLatin1(c.uf)).has_value(), c.aceito);
    }
    EXPECT_EQ(datagen::Opcoes().uf, datagen::Uf::RS);

    QTemporaryDir outra;
    QProcess cli;
    cli.start(QStringLiteral(GEN_SUITE_DB), {QStringLiteral("--size"), QStringLiteral("tiny"), QStringLiteral("--year"),
                                             QStringLiteral("2021"), QStringLiteral("--uf"), QStringLiteral("SC"),
                                             QStringLiteral("--out"), outra.path()});
    ASSERT_TRUE(cli.waitForFinished(60000));
    // An invalid argument exits with 2, apart from the 1 returned when a folder to complete holds
    // no database.
    EXPECT_EQ(cli.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(cli.readAllStandardError()).contains(QStringLiteral("Estado inválido: SC")));
    // The state has to be refused before any work starts, so no database may be left in the
    // folder.
    EXPECT_FALSE(QFileInfo::exists(outra.filePath(QStringLiteral("ARQ2021/KVOL2021.FDB"))));
}

// The bulk load turns the database's forced writes off while it inserts;
// every database it leaves, closed or abandoned, has them back, and so has
// a generated year.
TEST(DataGen, BulkLoadGivesTheDatabaseItsForcedWritesBack)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("CARGA.FDB"));
    schema::instalaEsquemaSuite(path);
    // Opens its own connection on every call and closes it on return, so the setting is read anew
    // and no connection lingers. A value of 1 means writes are forced to disk.
    auto escritaForcada = [](const QString &base) {
        db::Conexao db;
        db.abre(base);
        return count(db, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
    };
    // Establishes the starting state; if the setting were already off, its return to 1 could not
    // be shown.
    ASSERT_EQ(escritaForcada(path), 1);
    {
        // The constructor alone switches forced writes off, before anything is inserted.
        datagen::CargaEmLote ins(path);
        EXPECT_EQ(escritaForcada(path), 0);
        ins.insere(QStringLiteral("TABEMPGRUPO"), QStringLiteral("GRUPO"), {qint64(7)});
        // Closing restores the setting at once. It is read while the loader still exists, so the
        // destructor cannot be what restored it.
        ins.fecha();
        EXPECT_EQ(escritaForcada(path), 1);
    }
    {
        // Leaves the block without fecha, as an exception would, so here the destructor has to
        // restore the setting.
        datagen::CargaEmLote abandonado(path);
        EXPECT_EQ(escritaForcada(path), 0);
    }
    EXPECT_EQ(escritaForcada(path), 1);
    db::Conexao db;
    db.abre(path);
    // The row from the closed load must be there, and the abandoned load after it must not have
    // disturbed it.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO WHERE GRUPO = 7")), 1);
    db.fecha();

    const QString ano = QDir(dir.path()).filePath(QStringLiteral("ANO.FDB"));
    // geraAno builds a single year at the given path, without the earlier year or the folder
    // layout gera uses.
    datagen::geraAno(ano, 2024, datagen::Tamanho::Pequeno);
    EXPECT_EQ(escritaForcada(ano), 1);
}
