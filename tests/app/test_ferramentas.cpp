// The development tools run on a suite folder without touching the user's
// own settings (the windows' remembered choices in QORVAPARAM.ini), and tell
// their usage when called without arguments; the report matrix's record of
// the stored rows and its comparison.
#include "Arquivos.h"
#include "Gerador.h"
#include "Banco.h"
#include "Decimal.h"
#include "Ferramenta.h"
#include "PastaDaSuite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace qorva;

TEST(Ferramentas, LicitaConRunLeavesTheUsersSettingsByteForByte)
{
    test::PastaDaSuite suite;
    QTemporaryDir appData, saida, outraSaida;
    const QString arquivo = appData.filePath(QStringLiteral("QORVAPARAM.ini"));
    // What the window left: its folder (with an accent), choice and pane size.
    const QByteArray antes = "[QORVA]\r\nPNLERRO=55\r\nGERALICITACONPOR=ENTIDADE\r\nCAMINHOLC=" +
                             QFile::encodeName(saida.path()) + "/Licita\xE7\xF5" "es/\r\n";
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    QDir(saida.path()).mkpath(QStringLiteral("Licitações"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData.path());
    const QStringList comum = {QStringLiteral("--home"), suite.pasta(), QStringLiteral("--entity"), QStringLiteral("1"),
                               QStringLiteral("--end"), QStringLiteral("31/12/2024")};
    // With the folder of the settings, and with another folder given on the line.
    const QStringList casos[] = {comum, comum + QStringList{QStringLiteral("--root"), outraSaida.path() + "/"}};
    for (const QStringList &args : casos) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QORVA_LICITACON_RUN), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString saidaTexto = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << saidaTexto.toStdString();
        EXPECT_TRUE(p.exitCode() == 0 || p.exitCode() == 2) << p.exitCode() << saidaTexto.toStdString();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
    }
}

TEST(Ferramentas, PadRunLeavesTheUsersSettingsByteForByte)
{
    test::PastaDaSuite suite;
    QTemporaryDir appData, saida;
    const QString arquivo = appData.filePath(QStringLiteral("QORVAPARAM.ini"));
    const QByteArray antes = "[QORVA]\r\nCAMINHO_ANT=\"  /pad/2023/\"\r\nGERAPADPOR=GRUPO DE ENTIDADE\r\n";
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QORVA_PAD_RUN),
            {QStringLiteral("--home"), suite.pasta(), QStringLiteral("--entity"), QStringLiteral("1"),
             QStringLiteral("--month"), QStringLiteral("12"), QStringLiteral("--items"), QStringLiteral("ORGAO"),
             QStringLiteral("--root"), saida.path() + "/", QStringLiteral("--prev"), saida.path() + "/"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST(Ferramentas, Rgf1RunWithoutArgumentsPrintsItsUsage)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QORVA_RGF1_RUN), {});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(p.exitCode(), 64) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Uso: rgf1_run --home PASTA --mes MM --entidade C|E|L|UG [--unidade N] "
                                              "[--consorcio \"<período>\"] [--layout N|S|X] [--divisor 1|1000] [--salvar] "
                                              "[--sql [--executa]]")))
        << saida.toStdString();
}

// December of a generated year: the run copies the previous year's
// trajectory rows (an excess of its third period for the executive and the
// consolidated filters) and prints them; the demo's executive spends no
// more than its limit in December, so nothing else is written.
TEST(Ferramentas, Rgf1RunCopiesThePreviousTrajectoryInDecember)
{
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Demonstracao;
    o.ano = 2021;
    o.pastaSaida = pasta.path();
    const auto r = datagen::gera(o);

    QProcess p;
    p.start(QStringLiteral(QORVA_RGF1_RUN),
            {"--home", pasta.path(), "--mes", "12", "--entidade", "E", "--trajetoria"});
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_EQ(p.exitCode(), 0) << saida.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_EQ(saida, QStringLiteral("QUAD\tANO\tENTIDADE\tLAYOUT_STN\tPRAZO\tDTP_E\tDTP_M\tEXED\tRM\tDTP_L\tDTP_2\tRR\t"
                                    "DTP_3\tPIB\tSEMESTRAL\n"
                                    "3\t2020\tC\tN\t12021/22021\t61,2%\t60%\t1,2%\t0,4%\t60,8%\t\t\t\tN\tN\n"
                                    "3\t2020\tE\tN\t12021/22021\t55,5%\t54%\t1,5%\t0,5%\t55%\t\t\t\tN\tN\n"));

    // They are in the current year's database.
    db::Conexao atual;
    atual.abre(r.baseAtual);
    EXPECT_EQ(atual.primeiro(db::Sql("SELECT COUNT(*) FROM ANEXO_RGF_01_TRAJETORIA"))->inteiro(0), 2);
}

// The generated personnel annex's note of April and its errata print with
// the engine's annex of that month; March has no note and says so.
TEST(Ferramentas, Rgf1RunPrintsTheGeneratedNoteAndErrata)
{
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2021;
    o.pastaSaida = pasta.path();
    datagen::gera(o);
    auto imprime = [&](const char *mes, const QString &pdf) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QORVA_RGF1_RUN), {"--home", pasta.path(), "--mes", mes, "--entidade", "C", "--layout", "S",
                                                 "--imprime", "--pdf", pdf, "--nota", "--errata"});
        EXPECT_TRUE(p.waitForFinished(300000));
        const QString saida = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(texto.waitForFinished(60000));
        return std::make_pair(saida, QString::fromUtf8(texto.readAllStandardOutput()).simplified());
    };
    const QString nota = QStringLiteral("As obrigações patronais de abril de 2021 foram liquidadas em maio.");
    const QString errata =
        QStringLiteral("Republicado por incorreção no total da despesa líquida com pessoal do quadrimestre anterior.");
    const auto [avisosAbril, abril] = imprime("04", pasta.filePath(QStringLiteral("abril.pdf")));
    EXPECT_FALSE(avisosAbril.contains(QStringLiteral("não cadastrada"))) << avisosAbril.toStdString();
    EXPECT_TRUE(abril.contains(nota)) << abril.toStdString();
    EXPECT_TRUE(abril.contains(errata)) << abril.toStdString();

    const auto [avisosMarco, marco] = imprime("03", pasta.filePath(QStringLiteral("marco.pdf")));
    EXPECT_TRUE(avisosMarco.contains(QStringLiteral("Nota Explicativa não cadastrada no menu Relatórios -> Nota Explicativa")))
        << avisosMarco.toStdString();
    EXPECT_FALSE(marco.contains(nota));
    EXPECT_TRUE(marco.contains(errata));
}

// The mapping's options on a generated folder: the elements listed, one
// element's commitments filled from the first and saved, and one month's
// listing with its rows.
TEST(Ferramentas, Rgf1RunMapsElementsAndListsAMonth)
{
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2021;
    o.pastaSaida = pasta.path();
    const auto g = datagen::gera(o);
    auto roda = [&](const QStringList &args, int codigo) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QORVA_RGF1_RUN), QStringList{QStringLiteral("--home"), pasta.path()} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        const QString saida = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), codigo) << saida.toStdString();
        return saida;
    };
    const QString elementos = roda({QStringLiteral("--mapeamento")}, 0);
    EXPECT_TRUE(elementos.contains(QStringLiteral("CATEC\tTITCO\n"))) << elementos.toStdString();
    EXPECT_TRUE(elementos.contains(QStringLiteral("\n3.1.90.05.02\t"))) << elementos.toStdString();
    EXPECT_TRUE(elementos.contains(QStringLiteral("\n3.1.90.91.40\t"))) << elementos.toStdString();
    EXPECT_FALSE(elementos.contains(QStringLiteral("3.1.90.05.01"))) << elementos.toStdString();

    const QString salvo = roda({QStringLiteral("--atribui"), QStringLiteral("3.1.90.11.01"), QStringLiteral("--elemento"),
                                QStringLiteral("3.1.90.05.02"), QStringLiteral("--descricao"), QStringLiteral("VENCIMENTOS")},
                               0);
    EXPECT_TRUE(salvo.contains(QStringLiteral("Salvo com sucesso!"))) << salvo.toStdString();
    {
        db::Conexao db;
        db.abre(g.baseAtual);
        EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE CATEC = '3.1.90.05.02' AND VADEM > 0 AND "
                                          "CATEC_STN = '3.1.90.11.01'"))
                      ->inteiro(0),
                  2);
        EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE CATEC = '3.1.90.05.02' AND VADEM = 0 AND "
                                          "CATEC_STN IS NULL"))
                      ->inteiro(0),
                  1);
    }
    roda({QStringLiteral("--elemento"), QStringLiteral("3.1.90.05.02"), QStringLiteral("--mapeamento"),
          QStringLiteral("--atribui"), QStringLiteral("X")},
         64);

    const QString listagem = roda({QStringLiteral("--listagem"), QStringLiteral("3"), QStringLiteral("--ano"),
                                   QStringLiteral("2021"), QStringLiteral("--executa")},
                                  0);
    EXPECT_TRUE(listagem.contains(QStringLiteral("AND EXTRACT(MONTH FROM DESPES.DATAE) = ?;\n-- valores: '03'\n")))
        << listagem.toStdString();
    // Mapped now to pay, the March commitment of 3.1.90.05.02 is listed.
    EXPECT_TRUE(listagem.contains(QStringLiteral("\t3.1.90.05.02\t3.1.90.11.01\t"))) << listagem.toStdString();
}

// The stored rows of both years, whatever order they were written in: each
// table ordered by every column, text quoted whole (its blanks are the
// engine's), a blob by size and digest, then its lines.
TEST(Ferramentas, LinhasGravadasPrintsTheStoredRowsInATotalOrder)
{
    test::PastaDaSuite::Opcoes o;
    o.ano = 2021;
    o.anoAnterior = true;
    test::PastaDaSuite suite(o);
    const QString anexo = QStringLiteral("INSERT INTO ANEXO_RGF_01 (NIVEL_1, CODIGO, MES, DESCRICAO, MES1, VALOR, "
                                         "LAYOUT_STN) VALUES (?, ?, '04', ?, ?, NULL, ?)");
    // Written out of order; the first two differ only in their last column.
    suite.executa(2021, anexo, {qint64(1), qint64(7), QStringLiteral(" Pessoal ativo "), Decimal::deTexto(std::string_view("10.5")),
                             QStringLiteral("S")});
    suite.executa(2021, anexo, {qint64(1), qint64(7), QStringLiteral(" Pessoal ativo "), Decimal::deTexto(std::string_view("10.5")),
                             QStringLiteral("N")});
    suite.executa(2021, anexo, {qint64(0), qint64(20), QStringLiteral("MESES"), Decimal::deTexto(std::string_view("52020")),
                             QStringLiteral("N")});
    const QByteArray xml = "<a/>\n<b x=\"ção\"/>";
    suite.executa(2021, QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"),
               {QStringLiteral("B.XML"), xml});
    suite.executa(2021, QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES ('A.XML', NULL)"));
    const QString trajetoria = QStringLiteral("INSERT INTO ANEXO_RGF_01_TRAJETORIA (QUAD, ANO, ENTIDADE, LAYOUT_STN, "
                                              "DTP_E) VALUES (3, 2020, ?, 'N', ?)");
    suite.executa(2020, trajetoria, {QStringLiteral("E"), QStringLiteral("55,5%")});
    suite.executa(2020, trajetoria, {QStringLiteral("C"), QStringLiteral("61,2%")});

    QProcess p;
    p.start(QStringLiteral(QORVA_LINHAS_GRAVADAS), {QStringLiteral("--home"), suite.pasta()});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    ASSERT_EQ(p.exitCode(), 0) << erros.toStdString();
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // A table's rows, one text per line, after its heading and column names.
    auto linhasDe = [&](const QString &cabecalho) {
        const qsizetype i = linhas.indexOf(cabecalho);
        EXPECT_GE(i, 0) << cabecalho.toStdString() << "\n" << linhas.join('\n').toStdString();
        QStringList corpo;
        for (qsizetype k = i + 2; i >= 0 && k < linhas.size() && !linhas[k].startsWith(QLatin1String("=="));
             ++k)
            if (!linhas[k].isEmpty())
                corpo << linhas[k];
        return corpo.join(QLatin1Char('\n')).toStdString();
    };
    const QString nulos = QStringLiteral("\tNULL\tNULL");
    const QString zeros = QStringLiteral("\t'0.00'").repeated(13);
    const QString fim = QStringLiteral("\tNULL").repeated(8);
    EXPECT_EQ(linhasDe(QStringLiteral("== 2021 ANEXO_RGF_01: 3 linha(s)")),
              (QStringList{QStringLiteral("0") + nulos + QStringLiteral("\t20\t'04'\t'MESES'\t'52020.00'") + zeros + fim +
                               QStringLiteral("\t'N'"),
                           QStringLiteral("1") + nulos + QStringLiteral("\t7\t'04'\t' Pessoal ativo '\t'10.50'") + zeros +
                               fim + QStringLiteral("\t'N'"),
                           QStringLiteral("1") + nulos + QStringLiteral("\t7\t'04'\t' Pessoal ativo '\t'10.50'") + zeros +
                               fim + QStringLiteral("\t'S'")})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(xml, QCryptographicHash::Sha1).toHex());
    EXPECT_EQ(linhasDe(QStringLiteral("== 2021 XMLFORFILES: 2 linha(s)")),
              QStringLiteral("'A.XML'\tNULL\n'B.XML'\t<%1 bytes, sha1 %2>\n\t| <a/>\n\t| <b x=\"ção\"/>")
                  .arg(xml.size())
                  .arg(sha1)
                  .toStdString());
    // The previous year's database is printed after the current one's.
    EXPECT_EQ(linhasDe(QStringLiteral("== 2020 ANEXO_RGF_01_TRAJETORIA: 2 linha(s)")),
              "3\t2020\t'C'\t'N'\tNULL\t'61,2%'" + QStringLiteral("\tNULL").repeated(9).toStdString() +
                  "\n3\t2020\t'E'\t'N'\tNULL\t'55,5%'" + QStringLiteral("\tNULL").repeated(9).toStdString());
    EXPECT_GT(linhas.indexOf(QStringLiteral("== 2020 ANEXO_RREO_03: 0 linha(s)")),
              linhas.indexOf(QStringLiteral("== 2021 XMLFORFILES: 2 linha(s)")));
}

// Two records of the report matrix: identical ones say so; otherwise each
// differing path is listed, the cells counted and the exit code is 1.
TEST(Ferramentas, MatrizComparaListsTheCellsThatDiffer)
{
    QTemporaryDir a, b;
    const std::pair<const char *, QByteArray> arquivos[] = {
        {"rgf1/SP/2021/N/12/C/anexo.txt", "% DA DESPESA SOBRE A RCL 52,10\n"},
        {"rgf1/SP/2021/N/12/C/calculo.saida", "-- código de saída: 0\n"},
        {"rgf1/SP/2021/N/12/E/calculo.saida", "-- código de saída: 0\n"},
        {"rcl/MA/2019/N/04/12meses.saida", "Aviso : Não há modelo\n-- código de saída: 2\n"},
        {"xml-pi/PI/2020/rcl/cria.gravadas", "== 2020 XMLFORFILES: 1 linha(s)\n"}};
    for (const auto &[caminho, bytes] : arquivos) {
        test::escreveArquivo(a.filePath(QLatin1String(caminho)), bytes);
        test::escreveArquivo(b.filePath(QLatin1String(caminho)), bytes);
    }
    // Where and when a record was taken is not part of it.
    test::escreveArquivo(a.filePath(QStringLiteral("origem.txt")), "commit: 1\ntempo: 300 s\n");
    test::escreveArquivo(b.filePath(QStringLiteral("origem.txt")), "commit: 2\ntempo: 310 s\n");
    auto compara = [&]() {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(QORVA_MATRIZ_SH), QStringLiteral("compara"), a.path(), b.path()});
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAll()));
    };
    EXPECT_EQ(compara(), std::make_pair(0, QStringLiteral("As matrizes são idênticas.\n")));

    // Two files of one cell, a cell only in the first and a file only in the second.
    test::escreveArquivo(b.filePath(QStringLiteral("rgf1/SP/2021/N/12/C/anexo.txt")), "% DA DESPESA SOBRE A RCL 52,11\n");
    test::escreveArquivo(b.filePath(QStringLiteral("rgf1/SP/2021/N/12/C/calculo.saida")), "-- código de saída: 1\n");
    ASSERT_TRUE(QDir(b.filePath(QStringLiteral("rcl/MA/2019/N/04"))).removeRecursively());
    test::escreveArquivo(b.filePath(QStringLiteral("xml-pi/PI/2020/rcl/cria.txt")), "");
    EXPECT_EQ(compara(),
              std::make_pair(1, QStringLiteral("rcl/MA/2019/N/04 (só em %1)\n"
                                               "rgf1/SP/2021/N/12/C/anexo.txt\n"
                                               "rgf1/SP/2021/N/12/C/calculo.saida\n"
                                               "xml-pi/PI/2020/rcl/cria.txt (só em %2)\n"
                                               "3 célula(s) diferem.\n")
                                    .arg(a.path(), b.path())));
}

// A tool run while the program has the database open: the file is held by
// the program, and the tool says so in Portuguese, naming the file, instead
// of "not found" and the engine's English text.
TEST(Ferramentas, AToolOnADatabaseTheProgramHoldsSaysItIsInUse)
{
    test::PastaDaSuite suite;
    // This process stands for the program: its engine holds the file it created.
    db::Conexao programa;
    programa.abre(suite.caminhoDaBase(2024));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QORVA_RGF1_RUN),
            {QStringLiteral("--home"), suite.pasta(), QStringLiteral("--mes"), QStringLiteral("01"),
             QStringLiteral("--entidade"), QStringLiteral("C")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_NE(p.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("em uso por outro programa"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(suite.caminhoDaBase(2024))) << saida.toStdString();
    for (const char *errado : {"não encontrada", "lock", "Database already opened"})
        EXPECT_FALSE(saida.contains(QString::fromUtf8(errado))) << saida.toStdString();
}

// A unit code is a number: another text is refused before any database is
// read, in Portuguese, instead of the driver's "Could not parse decimal value."
TEST(Ferramentas, Rgf1RunRefusesAUnitCodeThatIsNotANumber)
{
    QTemporaryDir pasta;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QORVA_RGF1_RUN),
            {QStringLiteral("--home"), pasta.path(), QStringLiteral("--mes"), QStringLiteral("01"),
             QStringLiteral("--entidade"), QStringLiteral("UG"), QStringLiteral("--unidade"), QStringLiteral("12A")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 64) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Unidade inválida: 12A (informe o código numérico da unidade)."))) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("Could not parse"))) << saida.toStdString();
}

// The tools pass the program's schema gate before anything reads the
// database: one of another system (no VERSAO, no CADCLI) or of an older
// script is refused with the gate's message, once, instead of the engine's
// "Table unknown".
TEST(Ferramentas, AToolOnADatabaseOfAnotherSchemaGetsTheSchemaGatesMessage)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb não instalado";
    const QString gate = QStringLiteral("Para utilizar essa versão do Gerador TCE! É necessário ATUALIZAR O TABDEF no "
                                        "mínimo para o script 13244 !\rO script atual do seu banco de dados é %1.\rO "
                                        "módulo será finalizado!");
    struct Caso {
        const char *nome;
        const char *ferramenta;
        QStringList args;
        bool outroSistema;
        QString script;
    };
    const QStringList padArgs = {QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--month"),
                                 QStringLiteral("12"), QStringLiteral("--items"), QStringLiteral("ORGAO")};
    const QStringList lcArgs = {QStringLiteral("--entity"), QStringLiteral("1"), QStringLiteral("--end"),
                                QStringLiteral("31/12/2024")};
    const Caso casos[] = {
        {"pad_run, outro sistema", QORVA_PAD_RUN, padArgs, true, QString()},
        {"licitacon_run, outro sistema", QORVA_LICITACON_RUN, lcArgs, true, QString()},
        {"pad_run, script antigo", QORVA_PAD_RUN, padArgs, false, QStringLiteral("13243")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        test::PastaDaSuite suite(test::PastaDaSuite::Opcoes{.anoAtual = !c.outroSistema, .nroScript = 13243});
        QTemporaryDir appData, saida;
        if (c.outroSistema) {
            QDir().mkpath(suite.pasta() + QStringLiteral("ARQ2024"));
            QProcess cria;
            cria.start(isql, {QStringLiteral("-q")});
            ASSERT_TRUE(cria.waitForStarted(10000));
            cria.write(("CREATE DATABASE '" + suite.caminhoDaBase(2024).toUtf8() +
                        "' USER 'SYSDBA';\nCREATE TABLE OUTRA (X INTEGER);\nCOMMIT;\nQUIT;\n"));
            cria.closeWriteChannel();
            ASSERT_TRUE(cria.waitForFinished(60000));
            ASSERT_TRUE(QFile::exists(suite.caminhoDaBase(2024))) << cria.readAll().toStdString();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), appData.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString::fromUtf8(c.ferramenta), QStringList{QStringLiteral("--home"), suite.pasta(),
                                                             QStringLiteral("--root"), saida.path() + "/"} + c.args);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString texto = QString::fromUtf8(p.readAll());
        EXPECT_NE(p.exitCode(), 0) << texto.toStdString();
        EXPECT_EQ(texto.count(gate.arg(c.script)), 1) << texto.toStdString();
        for (const char *errado : {"Table unknown", "CADCLI", "VERSAO", "Dynamic SQL"})
            EXPECT_FALSE(texto.contains(QString::fromUtf8(errado))) << texto.toStdString();
    }
}

// A request to end (SIGTERM, as the system sends it) that reaches a tool in
// the middle of a file: the tool ends with a failure code and the reason, and
// its folder holds only the files it completed, never the one it was writing.
TEST(Ferramentas, ARequestToEndMidFileLeavesOnlyCompleteFilesAndAFailure)
{
    test::PastaDaSuite suite;
    QTemporaryDir padSaida, licSaida;
    const struct {
        const char *nome;
        QString programa;
        QStringList args;
        QString arquivo;
        QString raiz;
        QStringList completos;
    } casos[] = {
        {"pad_run", QStringLiteral(QORVA_PAD_RUN),
         {QStringLiteral("--home"), suite.pasta(), QStringLiteral("--entity"), QStringLiteral("1"),
          QStringLiteral("--month"), QStringLiteral("12"), QStringLiteral("--items"), QStringLiteral("ORGAO,FUNCAO"),
          QStringLiteral("--root"), padSaida.path() + "/", QStringLiteral("--prev"), padSaida.path() + "/",
          QStringLiteral("--await-signal-in"), QStringLiteral("FUNCAO.TXT")},
         QStringLiteral("FUNCAO.TXT"), padSaida.path(), {QStringLiteral("ORGAO.TXT")}},
        {"licitacon_run", QStringLiteral(QORVA_LICITACON_RUN),
         {QStringLiteral("--home"), suite.pasta(), QStringLiteral("--entity"), QStringLiteral("1"),
          QStringLiteral("--end"), QStringLiteral("31/12/2024"), QStringLiteral("--root"), licSaida.path() + "/",
          QStringLiteral("--await-signal-in"), QStringLiteral("COMISSAO.txt")},
         QStringLiteral("COMISSAO.txt"), licSaida.path(), {QStringLiteral("MEMBROCONS.txt"), QStringLiteral("PESSOAS.txt")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const test::Saida s = test::rodaFerramentaAteSinal(c.programa, c.args, c.arquivo, SIGTERM);
        const std::string texto = (s.out + s.err).toStdString();
        EXPECT_EQ(s.codigo, 1) << texto;
        EXPECT_TRUE(s.out.contains(QStringLiteral("Não foi possível concluir o arquivo ") + c.arquivo +
                                   QStringLiteral(", que foi apagado")))
            << texto;
        EXPECT_TRUE(s.out.contains(QStringLiteral("A geração foi interrompida: o programa foi encerrado antes do seu fim.")))
            << texto;
        QStringList pasta;
        QDirIterator it(c.raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            pasta << QFileInfo(it.next()).fileName();
        pasta.sort();
        EXPECT_EQ(pasta, c.completos) << texto;
    }
}

// A run that cannot go on (last year's file missing for the previous-period
// file form) is no stop of the user's: the tool says which file is missing,
// leaves no file begun behind and exits with a failure code.
TEST(Ferramentas, PadRunWithoutLastYearsFileNamesItAndFails)
{
    test::PastaDaSuite suite;
    QTemporaryDir saida, anterior;
    const test::Saida s = test::rodaFerramenta(
        QStringLiteral(QORVA_PAD_RUN),
        {QStringLiteral("--home"), suite.pasta(), QStringLiteral("--entity"), QStringLiteral("1"),
         QStringLiteral("--month"), QStringLiteral("12"), QStringLiteral("--items"), QStringLiteral("ORGAO,BRUB_ANT"),
         QStringLiteral("--root"), saida.path() + "/", QStringLiteral("--prev"), anterior.path() + "/",
         QStringLiteral("--forma"), QStringLiteral("A")});
    const std::string texto = (s.out + s.err).toStdString();
    EXPECT_EQ(s.codigo, 1) << texto;
    EXPECT_TRUE(s.out.contains(QStringLiteral("Não foi possível concluir o arquivo BRUB_ANT.txt, que foi apagado")))
        << texto;
    EXPECT_TRUE(s.out.contains(QDir(anterior.path()).filePath(QStringLiteral("EMPENHO.TXT")) +
                               QStringLiteral(", não encontrado")))
        << texto;
    EXPECT_FALSE(s.out.contains(QStringLiteral("Operação Cancelada"))) << texto;
    QStringList pasta;
    QDirIterator it(saida.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        pasta << QFileInfo(it.next()).fileName();
    EXPECT_EQ(pasta, QStringList{QStringLiteral("ORGAO.TXT")}) << texto;
}
