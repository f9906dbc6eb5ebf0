// The development tools run on a suite folder without touching the user's
// own settings (the windows' remembered choices in QORVAPARAM.ini), and tell
// their usage when called without arguments.
#include "DataGen.h"
#include "Database.h"
#include "SuiteFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;

TEST(Ferramentas, LicitaConRunLeavesTheUsersSettingsByteForByte)
{
    test::SuiteFolder suite;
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
    const QStringList comum = {QStringLiteral("--home"), suite.folder(), QStringLiteral("--entity"), QStringLiteral("1"),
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
    test::SuiteFolder suite;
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
            {QStringLiteral("--home"), suite.folder(), QStringLiteral("--entity"), QStringLiteral("1"),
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
    datagen::Options o;
    o.size = datagen::Size::Demo;
    o.year = 2021;
    o.outDir = pasta.path();
    const auto r = datagen::generate(o);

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
    db::Database atual;
    atual.open(r.currentDatabase);
    EXPECT_EQ(atual.first(db::Sql("SELECT COUNT(*) FROM ANEXO_RGF_01_TRAJETORIA"))->integer(0), 2);
}

// The generated personnel annex's note of April and its errata print with
// the engine's annex of that month; March has no note and says so.
TEST(Ferramentas, Rgf1RunPrintsTheGeneratedNoteAndErrata)
{
    QTemporaryDir pasta;
    datagen::Options o;
    o.size = datagen::Size::Tiny;
    o.year = 2021;
    o.outDir = pasta.path();
    datagen::generate(o);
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
    datagen::Options o;
    o.size = datagen::Size::Tiny;
    o.year = 2021;
    o.outDir = pasta.path();
    const auto g = datagen::generate(o);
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
        db::Database db;
        db.open(g.currentDatabase);
        EXPECT_EQ(db.first(QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE CATEC = '3.1.90.05.02' AND VADEM > 0 AND "
                                          "CATEC_STN = '3.1.90.11.01'"))
                      ->integer(0),
                  2);
        EXPECT_EQ(db.first(QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE CATEC = '3.1.90.05.02' AND VADEM = 0 AND "
                                          "CATEC_STN IS NULL"))
                      ->integer(0),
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
