// The command-line tool over a suite folder: its counts are the tables' rows
// of the scope, a load prints the table's count, a failure its message and a
// non-zero exit code; the code-table files load with each file's result.

#include "Banco.h"
#include "Ferramenta.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qorva;

namespace {

using test::Saida;

// PAD_ANTERIOR must expand to a string literal, the only thing QStringLiteral accepts. Each test
// here reaches the tool through this one call, so the runs differ only in their arguments.
Saida roda(const QStringList &args) { return test::rodaFerramenta(QStringLiteral(PAD_ANTERIOR), args); }

TEST(PadAnteriorCli, CountsLoadsAndFailures)
{
    test::PastaDaSuite suite;
    // The entity gets the same 14 digits that open the file header written below; a header with
    // another number is refused, as the code-tables test shows.
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = '87612826000190' WHERE EMPRESA = 1"));
    // CODRECEITA 1, 2 and 3 under TIPO 'E' and CODENTGRP 1 are the three rows that the
    // QORVA_BVMOVANT count must show.
    for (int i = 1; i <= 3; ++i)
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_BVMOVANT (CODRECEITA, CODORGAO, TIPO, CODENTGRP) "
                                        "VALUES (?, '0000', 'E', 1)"),
                   {QString::number(i)});
    // Another scope's row is not counted.
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_BVMOVANT (CODRECEITA, CODORGAO, TIPO, CODENTGRP) "
                                    "VALUES ('1', '0000', 'G', 1)"));
    // The row carries the year 2023 although it sits in the 2024 database, and it is still
    // counted.
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_FUNCAO (FUNCANO, FUNCCOD, FUNCNOME, FUNCTIPO, FUNCCODENTGRP) "
                                    "VALUES (2023, '04', 'ADMINISTRACAO', 'E', 1)"));
    const QString home = suite.pasta();

    Saida s = roda({"--home", home, "--entity", "1", "--counts"});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    // The whole output is compared, so the order of the tables and the lines for empty ones are
    // fixed too.
    EXPECT_EQ(s.out, QStringLiteral("QORVA_BREC_ANT\t0\nQORVA_REC_ANT\t0\nQORVA_BRUB_ANT\t0\nQORVA_BVER_ANT\t0\n"
                                    "QORVA_BVMOVANT\t3\nQORVA_FUNCAO\t1\nQORVA_ORGAO\t0\nQORVA_PROGRAMA\t0\n"
                                    "QORVA_PROJATIV\t0\nQORVA_RUBRICA\t0\nQORVA_SUBFUNCAO\t0\nQORVA_UNIORCAM\t0\n"));

    QTemporaryDir prev;
    {
        // The block ends the life of the QFile, whose destructor flushes and closes it, before the
        // tool opens the same path.
        QFile f(prev.filePath(QStringLiteral("ORGAO.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 14 digits of CNPJ, three dates of 8 digits (01012023, 31122023, 31122023) and a name
        // padded to 80 make a header of 14 + 24 + 80 = 118 characters.
        const QString cab = QStringLiteral("87612826000190010120233112202331122023") +
                            QStringLiteral("PREFEITURA").leftJustified(80);
        // A record is the year, a two-digit code and a name of 80 columns, 86 characters in all.
        // The trailer holds the number of records in ten digits, here 2, and no line break follows
        // it.
        f.write(paraWin1252(cab + "\r\n202301" + QStringLiteral("GABINETE").leftJustified(80) + "\r\n202302" +
                          QStringLiteral("OBRAS").leftJustified(80) + "\r\nFINALIZADOR0000000002"));
    }
    s = roda({"--home", home, "--entity", "1", "--load", "ORGAO.TXT", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("OK\tQORVA_ORGAO\t2\n"));
    {
        // Closed before the tool runs again: the embedded database is one process's at a time.
        db::Conexao db;
        // Reading the table directly confirms the printed 2 with the stored rows, filed under type
        // 'E' and code 1 as --entity 1 asks.
        db.abre(suite.caminhoDaBase(2024));
        EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM QORVA_ORGAO WHERE ORGTIPO = 'E' AND "
                                          "ORGCODENTGRP = 1"))
                      ->inteiro(0),
                  2);
    }

    // This name was never written to the folder, so the run must fail with the message on the
    // error stream and nothing on the output.
    s = roda({"--home", home, "--entity", "1", "--load", "RUBRICA.TXT", "--prev", prev.path()});
    EXPECT_NE(s.codigo, 0);
    EXPECT_TRUE(s.err.contains(QStringLiteral("RUBRICA.TXT não encontrado no diretório especificado")))
        << s.err.toStdString();
    EXPECT_TRUE(s.out.isEmpty());
}

// A FIFO or a device named like the expected file is refused at once,
// naming the path: the tool used to wait on the FIFO for as long as no one
// wrote to it (and /dev/zero never ends).
TEST(PadAnteriorCli, AFifoOrADeviceNamedLikeTheFileIsRefusedAtOnce)
{
    test::PastaDaSuite suite;
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = '87612826000190' WHERE EMPRESA = 1"));
    const QString home = suite.pasta();
    QTemporaryDir prev;
    const QString fifo = prev.filePath(QStringLiteral("ORGAO.TXT"));
    const QString dispositivo = prev.filePath(QStringLiteral("FUNCAO.TXT"));
    // Mode 0600 lets the owner read the FIFO, so the refusal comes from its kind and not from its
    // permissions. The assertion stops the test here, as without the FIFO the run would only meet
    // a missing file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The name is a symbolic link, so the tool has to judge the target's kind to recognise a
    // device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dispositivo));

    Saida s = roda({"--home", home, "--entity", "1", "--load", "ORGAO.TXT", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.isEmpty());
    EXPECT_TRUE(s.err.contains(QStringLiteral("Arquivo : ") + fifo +
                               QStringLiteral(" não é um arquivo comum (é um pipe nomeado (FIFO)); somente arquivos "
                                              "comuns são lidos.")))
        << s.err.toStdString();

    // Both names are asked for in one run to show that refusing the first file does not keep the
    // second from being tried and reported.
    s = roda({"--home", home, "--entity", "1", "--code-tables", "ORGAO,FUNCAO", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("ERRO\tORGAO.TXT\nERRO\tFUNCAO.TXT\nQORVA_FUNCAO\t0\nQORVA_ORGAO\t0\n")))
        << s.out.toStdString();
    // The message gives the path of the link in the folder, not the /dev/zero it points to.
    EXPECT_TRUE(s.err.contains(QStringLiteral("Arquivo : ") + dispositivo +
                               QStringLiteral(" não é um arquivo comum (é um dispositivo)")))
        << s.err.toStdString();
}

TEST(PadAnteriorCli, CodeTablesPrintEachFileAndTheSevenCounts)
{
    test::PastaDaSuite suite;
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = '87612826000190' WHERE EMPRESA = 1"));
    const QString home = suite.pasta();
    QTemporaryDir prev;
    // Writes a whole file from its records: the header with the given CNPJ, the records, and a
    // trailer whose count comes from the list, so two records give FINALIZADOR0000000002. It
    // returns nothing because ASSERT_TRUE needs a void function.
    auto grava = [&](const char *nome, const QString &cnpj, const QStringList &registros) {
        QFile f(prev.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QStringList l{cnpj + QStringLiteral("010120233112202331122023") +
                      QStringLiteral("PREFEITURA").leftJustified(80)};
        l += registros;
        l << QStringLiteral("FINALIZADOR") + QString::number(registros.size()).rightJustified(10, '0');
        // Joining puts the line break between lines only, so the trailer ends the file without
        // one.
        f.write(paraWin1252(l.join(QStringLiteral("\r\n"))));
    };
    grava("ORGAO.TXT", "87612826000190",
          {"202301" + QStringLiteral("GABINETE").leftJustified(80),
           "202302" + QStringLiteral("OBRAS").leftJustified(80)});
    // Only the header carries a foreign CNPJ; the record itself ends with the entity's own number,
    // so the refusal expected below rests on the header.
    grava("UNIORCAM.TXT", "11222333000144",
          {"20230101" + QStringLiteral("GABINETE").leftJustified(80) + "0187612826000190"});
    // The extension is in lower case on purpose: the file must still be found and be reported as
    // RUBRICA.TXT.
    grava("RUBRICA.txt", "87612826000190",
          {"2023319011000000000" + QStringLiteral("VENCIMENTOS").leftJustified(110) + "A06"});

    Saida s =
        roda({"--home", home, "--entity", "1", "--code-tables", "ORGAO,UNIORCAM,RUBRICA", "--prev", prev.path()});
    // One failing file is enough for exit code 1, though the other two are loaded and keep their
    // rows.
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.out, QStringLiteral("OK\tORGAO.TXT\nERRO\tUNIORCAM.TXT\nOK\tRUBRICA.TXT\n"
                                    "QORVA_FUNCAO\t0\nQORVA_ORGAO\t2\nQORVA_PROGRAMA\t0\nQORVA_PROJATIV\t0\n"
                                    "QORVA_RUBRICA\t1\nQORVA_SUBFUNCAO\t0\nQORVA_UNIORCAM\t0\n"));
    EXPECT_TRUE(s.err.contains(QStringLiteral("pois o mesmo não pertence ao CNPJ selecionado"))) << s.err.toStdString();

    // Loaded again without the failing file: nothing new, and success.
    s = roda({"--home", home, "--entity", "1", "--code-tables", "RUBRICA,ORGAO", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    // The files were asked for as RUBRICA,ORGAO but come out with ORGAO first, so the order
    // printed is not that of the request. QORVA_ORGAO stays at 2 rather than growing to 4.
    EXPECT_TRUE(
        s.out.startsWith(QStringLiteral("OK\tORGAO.TXT\nOK\tRUBRICA.TXT\nQORVA_FUNCAO\t0\nQORVA_ORGAO\t2\n")))
        << s.out.toStdString();

    // CREDOR is not an accepted name here. The run ends with 64, distinct from the 1 of a failed
    // load, and the empty output shows that not even the valid ORGAO before it is reported.
    s = roda({"--home", home, "--entity", "1", "--code-tables", "ORGAO,CREDOR", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 64);
    EXPECT_TRUE(s.out.isEmpty());
}

TEST(PadAnteriorCli, ImportPrintsTheResultAndTheFiveCounts)
{
    test::PastaDaSuite suite;
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = '87612826000190' WHERE EMPRESA = 1"));
    const QString home = suite.pasta();
    QTemporaryDir prev;
    {
        // The item is asked for as BVER_ANT, but the file it reads is named BVER_ENC.TXT.
        QFile f(prev.filePath(QStringLiteral("BVER_ENC.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString cab = QStringLiteral("87612826000190010120233112202331122023") +
                            QStringLiteral("PREFEITURA").leftJustified(80);
        // The widths add up to 20 + 4 + 26 + 13 + 39 + 148 + 15 = 265 columns. The account 1111101
        // is padded on the left to 20 digits, and the one amount that is not zero fills columns 51
        // to 63.
        const QString linha = QStringLiteral("1111101").rightJustified(20, '0') + "0101" + QString(26, '0') +
                              "0000000001000" + QString(39, '0') + QStringLiteral("CAIXA").leftJustified(148) +
                              "A07 SPF00400000";
        f.write(paraWin1252(cab + "\r\n" + linha + "\r\nFINALIZADOR0000000001"));
    }
    Saida s = roda({"--home", home, "--entity", "1", "--import", "BVER_ANT", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    // The message comes first, then the five tables, including those that were not asked for.
    EXPECT_EQ(s.out, QStringLiteral("Arquivos do ano anterior importados com sucesso!\nQORVA_BREC_ANT\t0\n"
                                    "QORVA_REC_ANT\t0\nQORVA_BRUB_ANT\t0\nQORVA_BVER_ANT\t1\nQORVA_BVMOVANT\t0\n"));

    // A missing commitment file: nothing replaced, the message and a failure code.
    s = roda({"--home", home, "--entity", "1", "--import", "BRUB_ANT,BVER_ANT", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("EMPENHO.TXT, não encontrado no caminho especificado")))
        << s.err.toStdString();
    // The counts are printed after a failure too, and the row of the first import is still there
    // although BVER_ANT was part of the failed request.
    EXPECT_TRUE(s.out.contains(QStringLiteral("QORVA_BVER_ANT\t1\n"))) << s.out.toStdString();

    // A valid item beside the unknown one does not change the outcome: the whole request is
    // refused with 64.
    s = roda({"--home", home, "--entity", "1", "--import", "BVER_ANT,CREDOR", "--prev", prev.path()});
    EXPECT_EQ(s.codigo, 64);
}

} // namespace
