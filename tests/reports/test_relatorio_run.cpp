// The command-line tool over a suite folder: a report statement builder's
// statement, bound values and rows; a wrong call gets its reason and the
// usage, with the exit code of a wrong call.
#include "Ferramenta.h"
#include "FixtureRgf1.h"
#include "PastaDaSuite.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

using test::Saida;

// RELATORIO_RUN has to be defined by the build as a string literal, since QStringLiteral accepts
// nothing else. The tests read the result's exit code, standard output and error output
// separately.
Saida roda(const QStringList &args) { return test::rodaFerramenta(QStringLiteral(RELATORIO_RUN), args); }

// IPTU of 1.000,00 with a deduction of -100,00, and the FUNDEB transfer of
// 500,00 with its deduction of -200,00, all in March of the prefeitura.
void municipio(test::PastaDaSuite &s)
{
    // A null pointer in these rows is stored as a database NULL through texto below. The detail
    // accounts carry an origin code but no number or parents, while the rows they point to carry
    // those, as 1112.01.1 does for 1112.01.1.01.
    const struct {
        const char *codre, *nome, *origem, *numero, *n1, *n2;
    } rectab[] = {
        {"1000", "RECEITAS CORRENTES", nullptr, "1000000", nullptr, nullptr},
        {"1100", "IMPOSTOS", nullptr, "1100000", "1000", nullptr},
        {"1700", "TRANSFERÊNCIAS CORRENTES", nullptr, "1700000", "1000", nullptr},
        {"1112.01.1", "IPTU", nullptr, "1112011", "1000", "1100"},
        {"1758.01.1", "FUNDEB", nullptr, "1758011", "1000", "1700"},
        {"1112.01.1.01", "IPTU PRINCIPAL", "1112.01.1", nullptr, nullptr, nullptr},
        {"1758.01.1.01", "FUNDEB RECEBIDO", "1758.01.1", nullptr, nullptr, nullptr},
        {"9112.01.1.01", "DEDUÇÃO DO IPTU", nullptr, nullptr, nullptr, nullptr},
        {"9517.58.01", "DEDUÇÃO PARA O FUNDEB", nullptr, nullptr, nullptr, nullptr},
    };
    // Both branches are written as db::Valor because a conditional expression needs one common
    // type for the text and the NULL.
    auto texto = [](const char *c) -> db::Valor { return c ? db::Valor(QString::fromUtf8(c)) : db::Valor(db::Nulo{}); };
    for (const auto &r : rectab)
        s.executa(2024,
               QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, TIPO, CODRE_ORIGEM, CODRENUMERO, N1, N2) "
                              "VALUES (?, ?, 'A', ?, ?, ?, ?)"),
               {texto(r.codre), texto(r.nome), texto(r.origem), texto(r.numero), texto(r.n1), texto(r.n2)});
    // The deductions are stored as negative amounts, so a plain sum nets them: 500.00 and -200.00
    // give the 300.00 expected of the FUNDEB return.
    const struct {
        int ficha;
        const char *codre, *fonte, *quantia;
    } fichas[] = {{1, "1112.01.1.01", "0020", "1000.00"},
                  {2, "1758.01.1.01", "0031", "500.00"},
                  {11, "9112.01.1.01", "0020", "-100.00"},
                  {12, "9517.58.01", "0031", "-200.00"}};
    for (const auto &f : fichas) {
        s.executa(2024, QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONCODIGO, EXTRA) VALUES (?, 1, ?, ?, 'N')"),
               {qint64(f.ficha), texto(f.codre), texto(f.fonte)});
        // The ficha number also serves as the receipt's own code, which stays unique because each
        // ficha has one receipt. Both dates are 10 March 2024, inside the January to June period
        // the tests ask for.
        s.executa(2024,
               QStringLiteral("INSERT INTO RECEIT (CODIGO, FICHA, DTREC, DTLAN, VAREC) VALUES (?, ?, ?, ?, ?)"),
               {qint64(f.ficha), qint64(f.ficha), QDate(2024, 3, 10), QDate(2024, 3, 10),
                Decimal::deTexto(std::string(f.quantia))});
    }
    s.executa(2024, QStringLiteral("INSERT INTO RECORC_DEDUCOES (CODIGO, FICHA, CODRE_REF, EMPRESA) "
                                "VALUES (1, 1, '9112.01.1.01', 1)"));
    s.executa(2024, QStringLiteral("INSERT INTO RECORC_DEDUCOES (CODIGO, FICHA, CODRE_REF, EMPRESA) "
                                "VALUES (2, 1, '9517.58.01', 1)"));
}

// The lines after "-- linhas": the heading and the rows.
QStringList linhas(const QString &saida)
{
    const QStringList l = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qsizetype i = l.indexOf(QStringLiteral("-- linhas"));
    // Without the marker the result is an empty list, so a caller's size or equality check fails
    // instead of indexing into unrelated output.
    return i < 0 ? QStringList() : l.mid(i + 1);
}

// A row's cells after the first (the group caption), amounts with two places
// whatever scale the statement gives them.
QString semGrupo(const QString &linha)
{
    QStringList c = linha.split(QLatin1Char('\t')).mid(1);
    // The pattern needs digits, one point and digits to the end, so 250.0000 becomes 250.00 while
    // codes such as 0020, 1100 and 1112.01.1.01 stay as they are.
    static const QRegularExpression quantia(QStringLiteral("^-?\\d+\\.\\d+$"));
    for (QString &x : c)
        if (quantia.match(x).hasMatch())
            x = QString::fromStdString(Decimal::deTexto(x.toStdString()).comCasas(2).emTexto());
    return c.join(QLatin1Char('|'));
}

} // namespace

TEST(RelatorioRun, PrintsTheStatementItsValuesAndItsRows)
{
    test::PastaDaSuite suite;
    municipio(suite);
    const QString home = suite.pasta();

    // The FUNDEB return: the transfer plus its deduction, one row.
    Saida s = roda({"--home", home, "--sql", "getSQLRetornoFUNDEB", "1", "01/01/2024", "30/06/2024"});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
    const QStringList saida = s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The two lines are indexed next, so a shorter output has to stop the test here.
    ASSERT_GE(saida.size(), 2);
    EXPECT_EQ(saida[0], "-- getSQLRetornoFUNDEB ENTIDADE INICIO FIM");
    EXPECT_TRUE(saida[1].contains("SELECT") && saida[1].endsWith(";")) << saida[1].toStdString();
    // Entity and dates are bound, never pasted: each part binds its own.
    EXPECT_FALSE(s.out.contains("2024-01-01")) << s.out.toStdString();
    // The statement has two parts, each binding start, end and entity in that order, although the
    // entity comes first on the command line. The values are listed by position, which makes a
    // swapped binding visible.
    EXPECT_TRUE(s.out.contains("-- valores: 6\n1\t01/01/2024\n2\t30/06/2024\n3\t1\n4\t01/01/2024\n5\t30/06/2024\n6\t1\n"))
        << s.out.toStdString();
    // 500.00 received less the 200.00 deducted; the footer counts the single row.
    EXPECT_EQ(linhas(s.out), (QStringList{"VALOR", "300.00", "-- 1 linha(s)"}));

    // Education's revenue base of the prefeitura: the IPTU and its deduction
    // ("9" + its code), a quarter of each; the FUNDEB deduction is left out.
    s = roda({"--home", home, "--sql", "getSQLReceita_Anexos", "2021", "1", "01/01/2024", "30/06/2024", "E"});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QStringList rec = linhas(s.out);
    // Heading, two rows and the count line; a third row would mean that the FUNDEB transfer or its
    // deduction had entered the base.
    ASSERT_EQ(rec.size(), 4) << s.out.toStdString();
    EXPECT_EQ(rec[0], "GRUPO\tTIPO\tCODRE\tNOMRE\tN2\tNOME2\tFONCODIGO\tTOTALREC\tPERC");
    // The last cell is 25 % of the one before: 1000.00 gives 250.00 and, in the next row, -100.00
    // gives -25.00. The caption in the first cell has been cut off by semGrupo.
    EXPECT_EQ(semGrupo(rec[1]).toStdString(), "1|1112.01.1.01|IPTU PRINCIPAL|1100|IMPOSTOS|0020|1000.00|250.00");
    EXPECT_EQ(semGrupo(rec[2]).toStdString(), "2|91112.01.1.01|DEDUÇÃO DO IPTU|1100|IMPOSTOS|0020|-100.00|-25.00");
    EXPECT_EQ(rec[3], "-- 2 linha(s)");

    // Every entity: an empty entity adds no condition and binds nothing for it.
    s = roda({"--home", home, "--sql", "getSQLRetornoFUNDEB", "", "01/01/2024", "30/06/2024"});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // Four values and not six: each of the two parts loses its entity and keeps its two dates. The
    // sum below stays 300.00 because the fixture's receipts all belong to entity 1.
    EXPECT_TRUE(s.out.contains("-- valores: 4\n")) << s.out.toStdString();
    EXPECT_EQ(linhas(s.out), (QStringList{"VALOR", "300.00", "-- 1 linha(s)"}));
}

TEST(RelatorioRun, AWrongCallGetsItsReasonAndTheUsage)
{
    test::PastaDaSuite suite;
    const QString home = suite.pasta();
    // Each case departs from a good call in one respect, so the reason printed can be tied to it:
    // 31/02/2024 has the right form but is no calendar day, and a missing last date is answered
    // with the builder's argument list.
    const struct {
        QStringList args;
        const char *motivo; // empty: the usage alone
    } casos[] = {
        {{}, ""},
        {{"--home", home, "--sql", "getSQLNaoExiste", "1"}, "Construtor desconhecido: getSQLNaoExiste"},
        {{"--home", home, "--sql", "getSQLRetornoFUNDEB", "1", "01/01/2024"},
         "getSQLRetornoFUNDEB recebe 3 argumentos: getSQLRetornoFUNDEB ENTIDADE INICIO FIM"},
        {{"--home", home, "--sql", "getSQLRetornoFUNDEB", "1", "31/02/2024", "30/06/2024"},
         "Data inválida: 31/02/2024 (use dd/mm/aaaa)"},
        {{"--home", home, "--sql", "getSQLReceita_Anexos", "21", "1", "01/01/2024", "30/06/2024", "E"},
         "Ano inválido: 21"},
        {{"--home", home, "--sql", "getSQLReceita_Anexos", "2021", "1", "01/01/2024", "30/06/2024", "D5"},
         "Código não aceito por getSQLReceita_Anexos: D5"},
        {{"--home", home, "--sql", "getSQLRemuneracaoVereadoes", "1", "01/01/2024", "30/06/2024", "X"},
         "Código não aceito por getSQLRemuneracaoVereadoes: X"},
        {{"--home", home, "--sql", "getSQLRetornoFUNDEB", "1; DROP", "01/01/2024", "30/06/2024"},
         "Código de entidade inválido: 1; DROP"},
        {{"--home", home, "--sql"}, "Informe --home e --sql com o construtor e seus argumentos."},
        {{"--pasta", home}, "Opção desconhecida: --pasta"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Saida s = roda(c.args);
        // 64 is the conventional exit code for a usage error; a failure while running a
        // well-formed call gives 1, as at the end of this test.
        EXPECT_EQ(s.codigo, 64);
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        const QStringList err = s.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first line is read in both branches below, so an empty error output must end the
        // test before that.
        ASSERT_FALSE(err.isEmpty());
        const QString motivo = QString::fromUtf8(c.motivo);
        // With a reason, the usage moves down to the second line; without one it comes first.
        if (motivo.isEmpty()) {
            EXPECT_TRUE(err[0].startsWith("Uso: relatorio_run")) << s.err.toStdString();
        } else {
            EXPECT_EQ(err[0], motivo);
            ASSERT_GE(err.size(), 2);
            EXPECT_TRUE(err[1].startsWith("Uso: relatorio_run")) << s.err.toStdString();
        }
        // Every builder is listed with its arguments.
        EXPECT_TRUE(s.err.contains("getSQLReceita_Anexos ANO ENTIDADE INICIO FIM CODIGO")) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains("getSQLReceitaTotalMunicipio ANO INICIO FIM CODIGO")) << s.err.toStdString();
    }

    // A folder without a database: the database's message and exit code 1.
    QTemporaryDir vazia;
    // The arguments are the ones that succeed in the test above, so only the folder can be the
    // cause of the failure.
    const Saida s = roda({"--home", vazia.path(), "--sql", "getSQLRetornoFUNDEB", "1", "01/01/2024", "30/06/2024"});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    EXPECT_FALSE(s.err.isEmpty());
}

namespace {

// The PDF's text, one space between words, as pdftotext reads it (with
// layout: a printed row's cells on one line), without the page labels (a
// long title wraps beside them).
QString textoPdf(const QString &arquivo, bool layout = false)
{
    QProcess p;
    // The dash as output name makes pdftotext write to standard output, where it is read below.
    QStringList args{arquivo, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    p.start(QStringLiteral("pdftotext"), args);
    // The tool must be on the search path; if it cannot start, or needs more than a minute, this
    // fails. An ASSERT cannot be used here, since it returns without a value and this function
    // returns a string.
    EXPECT_TRUE(p.waitForFinished(60000));
    static const QRegularExpression pagina(QStringLiteral("Página \\d+ de \\d+\\s*"));
    // The labels go first and the white space is folded afterwards, so a title broken over two
    // lines, or cut by a label, still matches as one phrase with single spaces.
    return QString::fromUtf8(p.readAllStandardOutput()).remove(pagina).simplified();
}

} // namespace

TEST(RelatorioRun, EachReportIsWrittenAsPdfWithItsTitle)
{
    test::PastaDaSuite suite;
    municipio(suite);
    const QString home = suite.pasta();
    // The folder and the PDFs in it are deleted when this object goes out of scope.
    QTemporaryDir saida;
    const struct {
        QStringList args;
        const char *titulo;
    } casos[] = {
        {{"saude", "--entidade", "1", "--de", "01/01/2024", "--ate", "31/03/2024"},
         "ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE"},
        {{"ensino1", "--de", "01/01/2024", "--ate", "30/06/2024"}, "REFERENTES À EDUCAÇÃO (MDE+FUNDEB)"},
        {{"ensino2", "--entidade", "1"}, "ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB"},
        {{"vereadores", "--habitantes", "12000"}, "LIMITE DE REMUNERAÇÃO DOS VEREADORES"},
        {{"rgf3", "--poder", "legislativo"}, "DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA"},
        {{"rgf4", "--periodo", "2"}, "DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA"},
        {{"rgf4", "--periodo", "1", "--semestre"}, "DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA"},
        {{"rgf5"}, "DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"},
        {{"rgf6", "--poder", "rpps"}, "DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"},
        {{"rgf7", "--poder", "executivo"}, "DEMONSTRATIVO DOS RESTOS A PAGAR"},
        {{"rreo4", "--de", "01/01/2024", "--ate", "31/12/2024"},
         "RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"},
    };
    // Each case writes to a file name of its own, so a PDF from an earlier case cannot satisfy the
    // existence check.
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString pdf = saida.filePath(QStringLiteral("r%1.pdf").arg(++n));
        // The first element of args is the report's name and must directly follow --relatorio; its
        // options come after it and --pdf closes the call.
        const Saida s = roda(QStringList{"--home", home, "--relatorio"} + c.args + QStringList{"--pdf", pdf});
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QString texto = textoPdf(pdf);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << texto.left(600).toStdString();
    }

    // The current net revenue runs the window's path: without the court's
    // model of the year and state the engine refuses, says why, and no PDF
    // is written.
    const QString pdf = saida.filePath(QStringLiteral("rcl.pdf"));
    const Saida s = roda({"--home", home, "--relatorio", "rcl", "--mes", "03", "--pdf", pdf});
    // The call itself is well formed, so the refusal has the exit code of a failed run and not 64.
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains("Não há modelo do Demonstrativo da Receita Corrente Líquida para o exercício 2024"))
        << s.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(RelatorioRun, AWrongReportCallGetsItsReasonAndWritesNothing)
{
    test::PastaDaSuite suite;
    const QString home = suite.pasta();
    QTemporaryDir saida;
    // One path serves every case because none may create it; a file written by any call would also
    // fail the checks of the cases after it.
    const QString pdf = saida.filePath(QStringLiteral("r.pdf"));
    // The options are judged by report and together: --poder is refused by rcl but checked for its
    // value by rgf3, period 3 is wrong for rgf4 once --semestre is given, and --unidade needs
    // --entidade UG. A consortium period has to be one of the five labels word for word, so "2 -
    // Maio a Junho" fails.
    const struct {
        QStringList args;
        const char *motivo;
    } casos[] = {
        {{"--relatorio", "rgf9", "--pdf", pdf}, "Relatório desconhecido: rgf9"},
        {{"--relatorio", "saude"}, "Informe o arquivo PDF com --pdf."},
        {{"--relatorio", "rcl", "--pdf", pdf}, "Mês inválido: \"\" (use 01 a 12)."},
        {{"--relatorio", "rcl", "--mes", "13", "--pdf", pdf}, "Mês inválido: \"13\" (use 01 a 12)."},
        {{"--relatorio", "rcl", "--mes", "03", "--poder", "rpps", "--pdf", pdf}, "rcl não recebe --poder."},
        {{"--relatorio", "saude", "--entidade", "1; DROP", "--pdf", pdf}, "Código de entidade inválido!"},
        {{"--relatorio", "ensino1", "--de", "31/02/2024", "--pdf", pdf}, "Data inválida: 31/02/2024 (use dd/mm/aaaa)"},
        {{"--relatorio", "ensino1", "--de", "01/07/2024", "--ate", "30/06/2024", "--pdf", pdf},
         "A data inicial é posterior à final."},
        {{"--relatorio", "vereadores", "--habitantes", "muitos", "--pdf", pdf}, "Número de habitantes inválido: muitos"},
        {{"--relatorio", "rgf3", "--poder", "judiciario", "--pdf", pdf},
         "Poder inválido: judiciario (executivo, legislativo ou rpps)"},
        {{"--relatorio", "rgf4", "--pdf", pdf}, "Quadrimestre inválido: \"\" (1 a 3)."},
        {{"--relatorio", "rgf4", "--periodo", "3", "--semestre", "--pdf", pdf}, "Semestre inválido: \"3\" (1 ou 2)."},
        {{"--relatorio", "rgf5", "--habitantes", "10", "--pdf", pdf}, "rgf5 não recebe --habitantes."},
        {{"--relatorio", "rgf5", "--pdf"}, "Falta o valor de --pdf."},
        {{"--relatorio", "rgf1", "--pdf", pdf}, "Mês inválido: \"\" (use 01 a 12)."},
        {{"--relatorio", "rgf1", "--mes", "12", "--poder", "rpps", "--pdf", pdf}, "rgf1 não recebe --poder."},
        {{"--relatorio", "rgf1", "--mes", "12", "--entidade", "X", "--pdf", pdf},
         "Entidade inválida: X (use C, E, L ou UG)."},
        {{"--relatorio", "rgf1", "--mes", "12", "--entidade", "UG", "--pdf", pdf},
         "Informe --unidade com o código da Unidade Gestora para a entidade UG."},
        {{"--relatorio", "rgf1", "--mes", "12", "--entidade", "UG", "--unidade", "1'", "--pdf", pdf},
         "Informe --unidade com o código da Unidade Gestora para a entidade UG."},
        {{"--relatorio", "rgf1", "--mes", "12", "--unidade", "2", "--pdf", pdf}, "--unidade vale com --entidade UG."},
        {{"--relatorio", "rgf1", "--consorcio", "2 - Maio a Junho", "--pdf", pdf},
         "Período inválido: \"2 - Maio a Junho\" (use \"1 - Janeiro a Abril\", \"2 - Maio a Agosto\", \"3 - Setembro a "
         "Dezembro\", \"1 - Janeiro a Junho\", \"2 - Julho a Dezembro\")."},
        {{"--relatorio", "rgf1", "--mes", "08", "--consorcio", "2 - Maio a Agosto", "--pdf", pdf},
         "--mes não vale com --consorcio."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Saida s = roda(QStringList{"--home", home} + c.args);
        // The suite's database is there, but the call has to be rejected on its arguments, before
        // any report is produced.
        EXPECT_EQ(s.codigo, 64);
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        const QStringList err = s.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(err.size(), 2) << s.err.toStdString();
        EXPECT_EQ(err[0], QString::fromUtf8(c.motivo));
        EXPECT_TRUE(err[1].startsWith("Uso: relatorio_run")) << s.err.toStdString();
        // The usage shows the report form as well as the builder form, whichever of them was
        // called wrongly.
        EXPECT_TRUE(s.err.contains("--relatorio NOME [OPÇÕES] --pdf ARQUIVO")) << s.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// The personnel-expenditure annex runs the window's path on an RS
// municipality of 2021 (its current net revenue of 10,000.00 stored for
// December): the month or the consortium period, the entity filter and the
// unit. The figures by hand (gastos2021):
//   consolidated: line 1 1,620.00 (100.00 unliquidated), line 35 1,370.00,
//     line 41 40.00: DTP 1,370.00 - (40.00 + 100.00) = 1,230.00, 12.30 %;
//     maximum 60 % 6,000.00;
//   with the last four-month period, the consortium credit of 500.00 in
//     October reaches line 53: DTP 1,730.00, 17.30 %;
//   unit 2, the chamber (type 2): line 1 300.00, DTP 300.00, 3.00 %, the
//     legislative limits 600.00 (6 %), 570.00 (5.70), 540.00 (5.40).
TEST(RelatorioRun, ThePersonnelAnnexRunsTheWindowsPath)
{
    test::PastaDaSuite suite(test::PastaDaSuite::Opcoes{2021, true, false});
    {
        // The inner block ends the connection's life before the tool, which opens the same
        // database, is started.
        db::Conexao db;
        db.abre(suite.caminhoDaBase(2021));
        // Both tables are emptied so that the client and the units put in by cadastro are the only
        // ones; the test looks for their names in the PDF.
        db.executa(db::Sql("DELETE FROM CADCLI"));
        db.executa(db::Sql("DELETE FROM TABEMPRESA"));
        namespace f = test::rgf1;
        f::cadastro(db, 2021);
        f::gastos2021(db);
        test::insere(db, "CONPLA_TCE", {{"BALCO", test::t("853240201")}, {"TITCO", test::t("CONSÓRCIO")},
                                        {"TIPO", test::t("A")}});
        // The entry is tied to the account above by BALCO. Its date, 5 October, lies within
        // September to December, so the period report picks up the 500.00, while the call by month
        // shows 0,00 for the consortium.
        test::insere(db, "CONDIA_TCE", {{"CODIGO", test::n(1)}, {"UG", test::n(f::PREFEITURA)},
                                        {"BALCO", test::t("853240201")}, {"DATAE", QDate(2021, 10, 5)},
                                        {"DEBIT", test::v("0")}, {"CREDI", test::v("500.00")}, {"IE", test::n(10)}});
        // This is the base of the percentages: 1,230.00 of 10,000.00 is 12.30 %. Code 52 is the
        // current net revenue line of the RS catalogue, stored here for month 12 of 2021.
        f::rclGravada(db, 52, "12", 2021, "10000.00");
    }
    const QString home = suite.pasta();
    QTemporaryDir saida;
    const char *const maximo = "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)";
    // The second case passes the entity as a small "c", which is accepted like the capital one.
    // Its total is the first case's plus the consortium credit: 1,230.00 + 500.00 = 1,730.00.
    const struct {
        QStringList args;
        QStringList partes; // in this order in the text
    } casos[] = {
        {{"--mes", "12"},
         {"ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL", "MUNICÍPIO DE TESTE", "Mês de Referência 12 - Dezembro",
          "DESPESAS - PESSOAL E ENCARGOS SOCIAIS 1.620,00", "INFORMAÇÃO DA EXECUÇÃO DO CONSÓRCIO PARA CONSOLIDAÇÃO 0,00",
          "RECEITA CORRENTE LÍQUIDA - RCL 10.000,00", "TOTAL DA DESPESA COM PESSOAL 1.230,00 12,30",
          QString::fromUtf8(maximo) + " 6.000,00 60,00"}},
        {{"--consorcio", "3 - Setembro a Dezembro", "--entidade", "c"},
         {"MUNICÍPIO DE TESTE", "Mês de Referência 12 - Dezembro",
          "INFORMAÇÃO DA EXECUÇÃO DO CONSÓRCIO PARA CONSOLIDAÇÃO 500,00", "TOTAL DA DESPESA COM PESSOAL 1.730,00 17,30"}},
        {{"--mes", "12", "--entidade", "UG", "--unidade", "2"},
         {"CÂMARA", "Mês de Referência 12 - Dezembro", "DESPESAS - PESSOAL E ENCARGOS SOCIAIS 300,00",
          "TOTAL DA DESPESA COM PESSOAL 300,00 3,00", "540,00 5,40", "570,00 5,70",
          QString::fromUtf8(maximo) + " 600,00 6,00"}},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The number in the name follows the order of the cases; the check after the loop opens
        // rgf1-3.pdf, so the chamber has to remain the third case.
        const QString pdf = saida.filePath(QStringLiteral("rgf1-%1.pdf").arg(++n));
        const Saida s = roda(QStringList{"--home", home, "--relatorio", "rgf1"} + c.args + QStringList{"--pdf", pdf});
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // The layout mode keeps a caption and its amounts on one line, as the expected parts are
        // written. The text may hold the single character for the ligature "fi", which would not
        // match the two letters.
        const QString texto = textoPdf(pdf, true).replace(QChar(0xFB01), QStringLiteral("fi"));
        // Each search starts where the last match ended, so the parts must appear in the order
        // given, and an amount printed higher up cannot stand in for one expected after its
        // caption.
        qsizetype de = 0;
        for (const QString &p : c.partes) {
            const qsizetype i = texto.indexOf(p, de);
            EXPECT_GE(i, 0) << "not found after " << de << ": " << p.toStdString() << "\n" << texto.toStdString();
            // After a miss the position stays, so the remaining parts are still looked for from
            // the last match.
            if (i >= 0)
                de = i + p.size();
        }
    }
    // The chamber's report does not carry the client's name.
    EXPECT_FALSE(textoPdf(saida.filePath(QStringLiteral("rgf1-3.pdf"))).contains("MUNICÍPIO DE TESTE"));

    // A refusal of the engine, or a unit that is not registered: the reason,
    // exit code 1, no PDF.
    const struct {
        // For March the twelve months reach back into 2020, and this suite has a database for 2021
        // and no typed values for the year before. Unit 9 passes the form check on --unidade and
        // fails when it is looked up.
        QStringList args;
        const char *motivo;
    } recusas[] = {
        {{"--mes", "03"}, "A base de 2020, bem como os valores digitados não foram encontrados."},
        {{"--mes", "12", "--entidade", "UG", "--unidade", "9"}, "Unidade Gestora 9 não cadastrada."},
    };
    for (const auto &c : recusas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The same name can be used again because neither refusal may leave a file behind.
        const QString pdf = saida.filePath(QStringLiteral("recusa.pdf"));
        const Saida s = roda(QStringList{"--home", home, "--relatorio", "rgf1"} + c.args + QStringList{"--pdf", pdf});
        // Unlike an option in the wrong form, these failures need the database to be found out, so
        // they end with 1 and not 64.
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.motivo))) << s.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}
