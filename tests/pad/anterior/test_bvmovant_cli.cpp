// The command-line tool's bimonthly movement: this year's file into the
// run's folder, and the build from last year's trial balances with the
// window's checks before it.

#include "Banco.h"
#include "Ferramenta.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

using test::Saida;

// PAD_ANTERIOR is the tool's path, set by the build. The result carries the exit code and both
// output streams, so the tests see just what a caller of the tool would see.
Saida roda(const QStringList &args) { return test::rodaFerramenta(QStringLiteral(PAD_ANTERIOR), args); }

} // namespace

TEST(BvmovantCli, ExportsThisYearsFileAndBuildsFromTrialBalances)
{
    test::PastaDaSuite suite;
    QTemporaryDir raiz, balancetes;
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = '87612826000190', TIPO_TCE4 = '0201' WHERE EMPRESA = 1"));
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG, FORMA_IMPORTA_ARQAUX) "
                                    "VALUES ('F', ?, 'A')"),
               {raiz.path() + QLatin1Char('/')});
    suite.executa(2024, QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10) "
                                    "VALUES ('1111101020000', 'A', '1000000000000', '1100000000000', "
                                    "'1110000000000', '1111000000000', '1111100000000', '1111101000000', "
                                    "'1111101020000', '1111101020000', '1111101020000', '1111101020000')"));
    suite.executa(2024, QStringLiteral("INSERT INTO CONDIA_TCE (CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE) "
                                    "VALUES (1, 1, '1111101020000', '2024-03-05', 12.34, 0, 2)"));
    const QString home = suite.pasta();

    Saida s = roda({"--home", home, "--entity", "1", "--bvmovant-export", "--month", "3"});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    QString arquivo;
    // Searched through all subfolders, so the test does not depend on which folder the run creates
    // under the root.
    QDirIterator it(raiz.path(), {QStringLiteral("BVMOVANT_2024.TXT")}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext())
        arquivo = it.next();
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("Arquivo : ") + arquivo + QStringLiteral(", gerado com sucesso!\n")))
        << s.out.toStdString();
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList l = deWin1252(f.readAll()).split(QStringLiteral("\r\n"));
        // Header, one record and trailer; a line break after the trailer would give a fourth,
        // empty piece.
        ASSERT_EQ(l.size(), 3);
        // The 24-character key is the account 1111101020000 filled with zeros to 20 digits, then
        // 0201 from TIPO_TCE4. Twelve amounts of 13 digits follow, in cents. The March debit of
        // 12.34 becomes 0000000001234 in the third, after 26 zeros, and 117 zeros fill the other
        // nine.
        EXPECT_EQ(l[1], QStringLiteral("000000011111010200000201") + QString(26, QLatin1Char('0')) +
                            QStringLiteral("0000000001234") + QString(117, QLatin1Char('0')));
    }

    // Twelve monthly files of 2023 for the exercise 2024.
    QStringList args{"--home", home, "--entity", "1", "--bvmovant-build"};
    // The files are added in month order, and that order counts. Every file holds the same account
    // with 100 times the month, so March carries 0000000000300.
    for (int m = 1; m <= 12; ++m) {
        const QString caminho = balancetes.filePath(QStringLiteral("BAL_VER_%1.TXT").arg(m));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const QString cab = QStringLiteral("87612826000190010120233112202331122023") +
                            QStringLiteral("PREFEITURA").leftJustified(80);
        const QString linha = QStringLiteral("000000011111010200000201") + QString(26, QLatin1Char('0')) +
                              QString::number(100 * m).rightJustified(13, QLatin1Char('0')) +
                              QString(13, QLatin1Char('0'));
        f.write(paraWin1252(cab + QStringLiteral("\r\n") + linha + QStringLiteral("\r\nFINALIZADOR0000000001")));
        args << caminho;
    }
    s = roda(args);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    // Twelve files with the same account must end up as a single row.
    EXPECT_EQ(s.out, QStringLiteral("Arquivos BVMOVANT.txt criado com sucesso!\nQORVA_BVMOVANT\t1\n"));

    // Six files for a monthly exercise; a file that is not there.
    s = roda(args.mid(0, 11));
    EXPECT_NE(s.codigo, 0);
    EXPECT_TRUE(s.err.contains(QStringLiteral("pede 12 arquivos"))) << s.err.toStdString();
    // Index 5 is January, so index 6 is the February file, the month the error must name.
    args[6] = balancetes.filePath(QStringLiteral("NAO_HA.TXT"));
    s = roda(args);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("referente ao mês de Fevereiro de 2023,não foi encontrado")))
        << s.err.toStdString();
}
