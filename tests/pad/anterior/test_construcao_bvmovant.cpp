// The bimonthly-movement builder over small trial-balance files: the checks
// of the chosen paths, the movement of each bimester from accumulated
// files in both modes, and every refusal leaving the table as it was.

#include "ConstrucaoBVMOVANT.h"
#include "Fixture.h"
#include "OutroEscritor.h"
#include "BaseDeTeste.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::Escopo;
using exportacao::TipoEscopo;

namespace {

// Messages under test break their lines with a lone carriage return, with no line feed after it,
// so expected texts are built with this constant.
const QChar CR(13);
// Both the default header and contexto() use this CNPJ, so a file belongs to the selected entity
// unless a test passes another one on purpose.
const QString kCnpj = QStringLiteral("87612826000190");

// Pads with zeros on the left but never cuts: "3000" at width 13 gives "0000000003000", while a
// longer text passes through whole and would push every later column to the right.
QString esq(const QString &s, int n) { return s.rightJustified(n, QLatin1Char('0')); }

// Header line of a trial-balance file. The year that the tests vary is the one in columns 19 to
// 22, after the 14 digits of the CNPJ and the four of "0101".
QString cabecalho(const QString &cnpj = kCnpj, const QString &ano = QStringLiteral("2019"))
{
    // The two dates further on stay at 2019 whatever year is passed. Files headed 2018 or 2023 are
    // still accepted below, so the builder must take the year from columns 19 to 22 and not from
    // these dates.
    return cnpj + QStringLiteral("0101") + ano + QStringLiteral("3112201931122019") +
           QStringLiteral("PREFEITURA MUNICIPAL DE TESTE").leftJustified(80);
}

// A trial-balance line (265 characters): account, unit, opening balance,
// debit and credit movement in cents, current balance, title and the rest,
// resource last.
QString balVer(const char *conta, const char *unidade, qint64 debito, qint64 credito,
               const char *recurso = "0000")
{
    // Columns by addition: account 1 to 20, unit 21 to 24, filler to 50, debit 51 to 63, credit 64
    // to 76, filler to 102, title to 250, seven fixed characters to 257, resource 258 to 261 and
    // four digits to 265. The fillers are nines and eights instead of zeros, so a field read a few
    // columns off yields a visibly wrong amount.
    QString s = esq(QString::fromLatin1(conta), 20) + QString::fromLatin1(unidade) + QString(26, QLatin1Char('9')) +
                esq(QString::number(debito), 13) + esq(QString::number(credito), 13) +
                QString(26, QLatin1Char('8')) + QStringLiteral("TITULO").leftJustified(148) +
                QStringLiteral("A07 SPF") + QString::fromLatin1(recurso) + QStringLiteral("0001");
    return s;
}

// Builds a whole file: header, records and trailer, parted by CR LF and encoded in Windows-1252.
// Nothing follows the trailer, which lets a test append a byte right after it.
QByteArray arquivo(const QStringList &registros, const QString &cab = cabecalho())
{
    QStringList l{cab};
    l += registros;
    // The trailer counts the records alone, without the header or itself: one record gives
    // FINALIZADOR0000000001, 21 characters.
    l << QStringLiteral("FINALIZADOR") + esq(QString::number(registros.size()), 10);
    return paraWin1252(l.join(QStringLiteral("\r\n")));
}

// One row of the table as the tests look at it. An amount without a value stands for NULL, which
// the tests must tell from a stored zero.
struct Linha {
    QString conta, unidade;
    // Debit and credit alternate by bimester, so bimester b has its debit at 2(b - 1) and its
    // credit one after. Bimester 3 is therefore at 4 and 5.
    std::array<std::optional<Decimal>, 12> v;
};

// Google Test makes a new fixture object for each test, so each starts with its own database and
// its own folder, and files named alike in two tests do not meet.
class Construcao : public ::testing::Test {
protected:
    // Opening for writing truncates, so saving under a name already used replaces the file while
    // the paths handed out earlier stay valid. The refusal test relies on this to change one month
    // without touching its list.
    QString grava(const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }
    // The mode is derived from the exercise and not passed in, so a test picks bimonthly or
    // monthly files by its year. The files belong to the year before: exercise 2020 wants headers
    // of 2019.
    ContextoBVMOVANT contexto(int exercicio, int entidade = 3) const
    {
        return {Escopo{TipoEscopo::Entidade, entidade}, kCnpj, exercicio, PerIncorpBalVer(exercicio)};
    }
    // The table's rows of a scope, by account and unit.
    std::map<QString, Linha> linhas(const QString &tipo = QStringLiteral("E"), int escopo = 3)
    {
        std::map<QString, Linha> r;
        // The amounts are selected in the order of the array in Linha, from column 2 on, which is
        // why the loop below reads i + 2. Changing one order without the other would mix debits
        // with credits.
        tdb.db().paraCada({QStringLiteral("SELECT CODRECEITA, CODORGAO, MOVDEBPRIBIM, MOVCREPRIBIM, MOVDEBSEGBIM, "
                                         "MOVCRESEGBIM, MOVDEBTERBIM, MOVCRETERBIM, MOVDEBQUABIM, MOVCREQUABIM, "
                                         "MOVDEBQUIBIM, MOVCREQUIBIM, MOVDEBSEXBIM, MOVCRESEXBIM FROM QORVA_BVMOVANT "
                                         "WHERE TIPO = ? AND CODENTGRP = ?"),
                          {tipo, qint64(escopo)}},
                         [&](const db::Registro &row) {
                             Linha l{row.texto(0), row.texto(1), {}};
                             for (int i = 0; i < 12; ++i)
                                 if (!row.nulo(i + 2))
                                     l.v[static_cast<std::size_t>(i)] = row.decimal(i + 2);
                             // The key is the last seven digits of the account and the unit, such
                             // as "1111102/0201", to spare the tests the leading zeros. Accounts
                             // that differ only before those digits would share an entry, so test
                             // accounts must differ within them.
                             r[l.conta.right(7) + QLatin1Char('/') + l.unidade] = l;
                         });
        return r;
    }
    // Every row of the table as text, to compare before and after.
    QStringList tabela()
    {
        QStringList r;
        // The fixed order makes two snapshots comparable as plain lists; without it equal contents
        // could come back in another sequence and look like a change.
        tdb.db().paraCada(QStringLiteral("SELECT * FROM QORVA_BVMOVANT ORDER BY TIPO, CODENTGRP, CODRECEITA, CODORGAO"),
                         [&](const db::Registro &row) {
                             QStringList c;
                             // NULL gets a mark of its own, so a change between NULL and an empty
                             // text also shows up in the comparison.
                             for (int i = 0; i < row.colunas(); ++i)
                                 c << (row.nulo(i) ? QStringLiteral("<null>") : row.texto(i));
                             r << c.join(QLatin1Char('|'));
                         });
        return r;
    }
    // Plants a row from before the build, in unit 0201 with 1.11 as the first debit, for tests to
    // see whether it was replaced, kept or restored.
    void linhaAntiga(const char *tipo, int escopo, const char *conta)
    {
        insere(tdb.db(), "QORVA_BVMOVANT",
               {{"CODRECEITA", t(conta)}, {"CODORGAO", t("0201")}, {"MOVDEBPRIBIM", v("1.11")},
                {"TIPO", t(tipo)}, {"CODENTGRP", n(escopo)}});
    }

    BaseDeTeste tdb;
    QTemporaryDir pasta;
};

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

} // namespace

// The mode changes between the exercises 2019 and 2020, so both sides of the limit are checked,
// and each mode is tied to its number of files: six or twelve.
TEST(ValidaBalVer, ModeFollowsTheExercise)
{
    EXPECT_EQ(PerIncorpBalVer(2018), QStringLiteral("Bimestral"));
    EXPECT_EQ(PerIncorpBalVer(2019), QStringLiteral("Bimestral"));
    EXPECT_EQ(PerIncorpBalVer(2020), QStringLiteral("Mensal"));
    EXPECT_EQ(PeriodosBalVer(PerIncorpBalVer(2019)), 6);
    EXPECT_EQ(PeriodosBalVer(PerIncorpBalVer(2024)), 12);
}

TEST(ValidaBalVer, EveryMissingPeriodInOrderWithTheExactTexts)
{
    // Bimonthly: six lines, the first with a blank after the comma; the
    // lists of July to December are not read even when they hold something.
    QStringList vazias(12);
    // Index 8 is September. Were it read, this path would add a "não foi encontrado" line to the
    // six expected ones, so the exact comparison proves that the list stops at the sixth entry.
    vazias[8] = QStringLiteral("/nao/existe/SET.TXT");
    ResultadoAnt r = ValidaArquivosBAL_VER(vazias, QStringLiteral("Bimestral"), 2018);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivo referente ao 1º bimestre de 2018, não foi informado\r"
                                         "Arquivo referente ao 2º bimestre de 2018,não foi informado\r"
                                         "Arquivo referente ao 3º bimestre de 2018,não foi informado\r"
                                         "Arquivo referente ao 4º bimestre de 2018,não foi informado\r"
                                         "Arquivo referente ao 5º bimestre de 2018,não foi informado\r"
                                         "Arquivo referente ao 6º bimestre de 2018,não foi informado\r"));

    // Monthly: twelve lines; April keeps its blank only when not given.
    r = ValidaArquivosBAL_VER(QStringList(12), QStringLiteral("Mensal"), 2019);
    // The expected text is put together month by month because only April differs, with a blank
    // after its comma. Each line ends in CR, the last one too, so the pieces are joined with
    // nothing between them.
    QStringList esperadas;
    for (const char *m : {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
        esperadas << QStringLiteral("Arquivo referente ao mês de ") + QString::fromUtf8(m) +
                         QStringLiteral(" de 2019") +
                         (QString::fromUtf8(m) == QStringLiteral("Abril") ? QStringLiteral(", ") : QStringLiteral(",")) +
                         QStringLiteral("não foi informado") + CR;
    EXPECT_EQ(r.mensagem, esperadas.join(QString()));
}

// One list is judged in both modes, so the same entry changes its name: index 3 is April in the
// monthly mode and the 4th bimester in the bimonthly one. Entries that exist add no line.
TEST(ValidaBalVer, NotFoundLinesAndFoundFiles)
{
    QTemporaryDir pasta;
    QFile existe(pasta.filePath(QStringLiteral("BAL_VER_JAN.TXT")));
    ASSERT_TRUE(existe.open(QIODevice::WriteOnly));
    existe.close();
    QStringList l(12, existe.fileName());
    l[0] = QStringLiteral("Outro Diretório...");
    // The blanks around the path are there to be trimmed: the message must show /x/ABR.TXT alone.
    // April also loses the blank after its comma here, unlike in the "não foi informado" text.
    l[3] = QStringLiteral("  /x/ABR.TXT  ");
    l[4] = QStringLiteral("/x/MAI.TXT");
    ResultadoAnt r = ValidaArquivosBAL_VER(l, QStringLiteral("Mensal"), 2023);
    EXPECT_EQ(r.mensagem,
              QStringLiteral("Arquivo Outro Diretório..., referente ao mês de Janeiro de 2023,não foi encontrado\r"
                             "Arquivo /x/ABR.TXT, referente ao mês de Abril de 2023,não foi encontrado\r"
                             "Arquivo /x/MAI.TXT, referente ao mês de Maio de 2023,não foi encontrado\r"));
    // The first bimester keeps its blank after the comma in this message as well, so that
    // irregularity belongs to the period and not to the kind of error.
    r = ValidaArquivosBAL_VER(l, QStringLiteral("Bimestral"), 2018);
    EXPECT_EQ(r.mensagem,
              QStringLiteral("Arquivo Outro Diretório..., referente ao 1º bimestre de 2018, não foi encontrado\r"
                             "Arquivo /x/ABR.TXT, referente ao 4º bimestre de 2018,não foi encontrado\r"
                             "Arquivo /x/MAI.TXT, referente ao 5º bimestre de 2018,não foi encontrado\r"));
    r = ValidaArquivosBAL_VER(QStringList(12, existe.fileName()), QStringLiteral("Mensal"), 2023);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.mensagem.isEmpty());
}

// Covers the check of one path against others, then the check over the whole list. Paths are
// compared trimmed and without regard to case, yet the message shows the path as typed, less its
// outer blanks.
TEST(ValidaBalVer, DuplicatesIgnoreLetterCaseAndSpareJuneAndDecember)
{
    ResultadoAnt r = ValidaArquivosBAL_VER_II(QStringLiteral(" /a/bal_ver.txt "), {QStringLiteral("/a/BAL_VER.TXT")});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivo : /a/bal_ver.txt, já informado para períodos diferentes."));
    EXPECT_TRUE(ValidaArquivosBAL_VER_II(QStringLiteral("/a/X.TXT"), {QStringLiteral("/a/Y.TXT")}).ok);
    // Two periods without a file are not duplicates of each other; reporting them is left to the
    // check for missing files.
    EXPECT_TRUE(ValidaArquivosBAL_VER_II(QString(), {QString()}).ok);

    QStringList l;
    for (int m = 1; m <= 12; ++m)
        l << QStringLiteral("/a/%1.TXT").arg(m);
    l[5] = l[0]; // June as January: passes
    l[11] = l[2]; // December as March: passes
    EXPECT_TRUE(ValidaDuplicidadesBAL_VER(l, QStringLiteral("Mensal")).ok);
    // Index 7 differs from "/a/1.TXT" in letter case only, so it must be caught, while the June
    // and December repeats in the same list still go unreported.
    l[7] = QStringLiteral("/A/1.txt"); // August as January
    r = ValidaDuplicidadesBAL_VER(l, QStringLiteral("Mensal"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivo : /A/1.txt, já informado para períodos diferentes."));
    // In the bimonthly mode August is not read.
    EXPECT_TRUE(ValidaDuplicidadesBAL_VER(l, QStringLiteral("Bimestral")).ok);
}

// Twelve accumulated files must become six movements. For each bimester the resource lines of its
// closing month are added up and the previous closing total is taken off.
TEST_F(Construcao, MonthlyFilesGiveEachBimestersOwnMovement)
{
    // One account and unit with two resource lines in each file, movements
    // accumulated from 1 January; the first month of each bimester counts for
    // nothing but its checks.
    QStringList caminhos;
    // Accumulated debits in cents at the end of each bimester, one per resource line. The sums are
    // 50.00, 65.00, 70.00, 85.00, 85.00 and 100.00, so the movements expected below are 50.00,
    // 15.00, 5.00, 15.00, 0.00 and 15.00.
    const qint64 debitosFimBimestre[6][2] = {{3000, 2000}, {4500, 2000}, {4500, 2500},
                                             {6000, 2500}, {6000, 2500}, {7000, 3000}};
    for (int m = 1; m <= 12; ++m) {
        // Integer division pairs the months: 1 and 2 give row 0, 11 and 12 give row 5.
        const auto &d = debitosFimBimestre[(m - 1) / 2];
        QStringList reg;
        // Only even months carry the real totals. Odd months get 9999.99 on both sides, so any use
        // of them would spoil every figure checked below.
        if (m % 2 == 0)
            reg << balVer("1111102", "0201", d[0], 100, "0040") << balVer("1111102", "0201", d[1], 0, "0050");
        else
            reg << balVer("1111102", "0201", 999999, 999999, "0040");
        if (m >= 5) // first met at the end of bimester 3
            reg << balVer("3311101", "0101", m >= 6 ? 700 : 1, 0);
        // The list must run from January to December, since the builder gets the period of a file
        // from its place in the list.
        caminhos << grava(QStringLiteral("BAL_VER_%1.TXT").arg(m), arquivo(reg, cabecalho(kCnpj, "2019")));
    }
    ASSERT_TRUE(CriaArquivoBVMOVANT(tdb.db(), contexto(2020), caminhos).ok);

    const auto l = linhas();
    ASSERT_EQ(l.size(), 2u);
    const Linha &banco = l.at(QStringLiteral("1111102/0201"));
    // The stored account keeps all 20 digits of the file, leading zeros included.
    EXPECT_EQ(banco.conta, QStringLiteral("00000000000001111102"));
    EXPECT_EQ(*banco.v[0], dec("50.00"));
    EXPECT_EQ(*banco.v[1], dec("1.00"));
    EXPECT_EQ(*banco.v[2], dec("15.00"));
    // The credit stays at 1.00 accumulated from February on, so the second bimester has a movement
    // of zero. That is a stored 0.00, not NULL, because the account was present.
    EXPECT_EQ(*banco.v[3], dec("0.00"));
    EXPECT_EQ(*banco.v[4], dec("5.00"));
    EXPECT_EQ(*banco.v[6], dec("15.00"));
    EXPECT_EQ(*banco.v[8], dec("0.00"));
    EXPECT_EQ(*banco.v[10], dec("15.00"));
    const Linha &novo = l.at(QStringLiteral("3311101/0101"));
    // Before the account first appears there is no movement to speak of, so bimesters 1 and 2 must
    // be NULL on both sides and not zero.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(novo.v[static_cast<std::size_t>(i)].has_value()) << i;
    // With no earlier total to take off, the whole 7.00 of June counts as the movement of bimester
    // 3. May's 0.01 leaves no trace, and an unchanged 7.00 then gives 0.00 in bimester 4.
    EXPECT_EQ(*novo.v[4], dec("7.00"));
    EXPECT_EQ(*novo.v[6], dec("0.00"));
}

// The same accumulated debits as in the monthly test, now in six files where each one closes a
// bimester. Exercise 2019 selects this mode, hence the headers of 2018.
TEST_F(Construcao, BimonthlyFilesGiveTheSame)
{
    QStringList caminhos;
    const qint64 d[6][2] = {{3000, 2000}, {4500, 2000}, {4500, 2500}, {6000, 2500}, {6000, 2500}, {7000, 3000}};
    for (int b = 0; b < 6; ++b)
        caminhos << grava(QStringLiteral("B%1.TXT").arg(b),
                          arquivo({balVer("1111102", "0201", d[b][0], 0, "0040"),
                                   balVer("1111102", "0201", d[b][1], 0, "0050")},
                                  cabecalho(kCnpj, "2018")));
    ASSERT_TRUE(CriaArquivoBVMOVANT(tdb.db(), contexto(2019), caminhos).ok);
    const Linha &banco = linhas().at(QStringLiteral("1111102/0201"));
    EXPECT_EQ(*banco.v[0], dec("50.00"));
    EXPECT_EQ(*banco.v[2], dec("15.00"));
    EXPECT_EQ(*banco.v[4], dec("5.00"));
    EXPECT_EQ(*banco.v[10], dec("15.00"));
}

// A scope is the type together with the code. The neighbours share only one of the two with entity
// 3, so a delete that filtered by type alone or by code alone would lose a row here.
TEST_F(Construcao, ReplacesOnlyTheScopesRows)
{
    linhaAntiga("E", 3, "9999999");
    linhaAntiga("E", 4, "9999999");
    linhaAntiga("G", 3, "9999999");
    QStringList caminhos;
    for (int b = 0; b < 6; ++b)
        caminhos << grava(QStringLiteral("B%1.TXT").arg(b),
                          arquivo({balVer("1111102", "0201", 100 * (b + 1), 0)}, cabecalho(kCnpj, "2018")));
    ASSERT_TRUE(CriaArquivoBVMOVANT(tdb.db(), contexto(2019), caminhos).ok);
    // One row left means that the old account 9999999 is gone and only the account from the files
    // remains.
    EXPECT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas(QStringLiteral("E"), 4).size(), 1u);
    EXPECT_EQ(linhas(QStringLiteral("G"), 3).size(), 1u);
}

// Another user building or importing the movement holds the table: a build
// meanwhile gives up with the message and leaves the table as it was.
TEST_F(Construcao, ABuildWhileAnotherUserWritesTheTableGivesUp)
{
    linhaAntiga("E", 3, "9999999");
    const QStringList antes = tabela();
    QStringList caminhos;
    for (int b = 0; b < 6; ++b)
        caminhos << grava(QStringLiteral("B%1.TXT").arg(b),
                          arquivo({balVer("1111102", "0201", 100 * (b + 1), 0)}, cabecalho(kCnpj, "2018")));
    {
        // The other writer holds the table for as long as this object lives. The inner block ends
        // its hold, so the build after it can succeed with the very same files.
        test::OutroEscritor outro(tdb.caminho(), {QStringLiteral("QORVA_BVMOVANT")});
        const ResultadoAnt r = CriaArquivoBVMOVANT(tdb.db(), contexto(2019), caminhos);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.endsWith(db::kReservaOcupada)) << r.mensagem.toStdString();
        EXPECT_EQ(tabela(), antes);
    }
    ASSERT_TRUE(CriaArquivoBVMOVANT(tdb.db(), contexto(2019), caminhos).ok);
    EXPECT_EQ(linhas().size(), 1u);
}

// Each case spoils one thing and compares the whole table with a snapshot taken first. Rows of
// entity 3 and of entity 5 are planted, so both a lost delete and a stray change in another scope
// would show.
TEST_F(Construcao, EveryRefusalLeavesTheTableAsItWas)
{
    linhaAntiga("E", 3, "9999999");
    linhaAntiga("E", 3, "8888888");
    linhaAntiga("E", 5, "9999999");
    const QStringList antes = tabela();

    // Writes twelve valid monthly files and returns their paths. Called again, it writes over the
    // same names, which also repairs a month spoiled in between.
    auto bons = [&](int exercicioAnterior) {
        QStringList c;
        for (int m = 1; m <= 12; ++m)
            c << grava(QStringLiteral("M%1.TXT").arg(m),
                       arquivo({balVer("1111102", "0201", 100 * m, 0)},
                               cabecalho(kCnpj, QString::number(exercicioAnterior))));
        return c;
    };
    QStringList c = bons(2023);
    const QString outroCnpj = QStringLiteral("11222333000181");
    // Index 4 is May. Four good files come before it in the list, so a refusal must also leave
    // nothing behind from them.
    const QString quinto = c[4];
    grava(QStringLiteral("M5.TXT"), arquivo({balVer("1111102", "0201", 500, 0)}, cabecalho(outroCnpj, "2023")));

    struct Caso {
        const char *nome;
        QByteArray conteudo;
        QString inicio; // how the message begins
    };
    // Heading of the failures met while building. Files of another CNPJ or year are told without
    // it, in the text of the header check itself.
    const QString erro = QStringLiteral("Ocorreu erro na criação do arquivo BVMOVANT.txt") + CR;
    const Caso casos[] = {
        {"CNPJ de outro", arquivo({balVer("1111102", "0201", 500, 0)}, cabecalho(outroCnpj, "2023")),
         QStringLiteral("Verifique o arquivo : ") + quinto + CR + CR +
             QStringLiteral("pois o mesmo não pertence ao CNPJ selecionado") + CR + CR +
             QStringLiteral("CNPJ do arquivo : 11222333000181") + CR +
             QStringLiteral("CNPJ da empresa selecionada : 87612826000190")},
        {"ano errado", arquivo({balVer("1111102", "0201", 500, 0)}, cabecalho(kCnpj, "2022")),
         QStringLiteral("Verifique o arquivo : ") + quinto + CR + CR +
             QStringLiteral("pois o mesmo não pertence ao ano correspondente")},
        // Said to be empty, not taken for another entity's file.
        {"vazio", QByteArray(), erro + QStringLiteral("Arquivo : ") + quinto + QStringLiteral(" está vazio.")},
        {"byte de controle", arquivo({balVer("1111102", "0201", 500, 0)}, cabecalho(kCnpj, "2023")) + '\x1A',
         erro + QStringLiteral("Arquivo : ") + quinto +
             QStringLiteral(", linha 3, coluna 22: caractere não permitido (código 0x1A")},
        {"sem finalizador", paraWin1252(cabecalho(kCnpj, "2023") + QStringLiteral("\r\n") +
                                      balVer("1111102", "0201", 500, 0)),
         erro + QStringLiteral("Arquivo : ") + quinto + QStringLiteral(", incompleto")},
        {"linha curta", arquivo({balVer("1111102", "0201", 500, 0).left(70)}, cabecalho(kCnpj, "2023")),
         erro + QStringLiteral("Arquivo : ") + quinto + QStringLiteral(", linha 2 com 70 caracteres")},
        {"valor inválido", arquivo({balVer("1111102", "0201", 500, 0).replace(55, 1, QStringLiteral(","))},
                                   cabecalho(kCnpj, "2023")),
         erro + QStringLiteral("Arquivo : ") + quinto + QStringLiteral(", linha 2: débito inválido")},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Only the contents of May change; the list keeps pointing to the same path for every
        // case.
        grava(QStringLiteral("M5.TXT"), k.conteudo);
        const ResultadoAnt r = CriaArquivoBVMOVANT(tdb.db(), contexto(2024), c);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.startsWith(k.inicio)) << r.mensagem.toStdString();
        EXPECT_EQ(tabela(), antes);
    }

    // A file that cannot be read.
    c[4] = pasta.filePath(QStringLiteral("nao-existe.TXT"));
    const ResultadoAnt r = CriaArquivoBVMOVANT(tdb.db(), contexto(2024), c);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(erro)) << r.mensagem.toStdString();
    EXPECT_EQ(tabela(), antes);

    // A FIFO chosen for a month is refused at once, never waited on.
    c[4] = pasta.filePath(QStringLiteral("M5.FIFO"));
    // Nobody opens the other end of this pipe, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(c[4]).constData(), 0600), 0);
    const ResultadoAnt rf = CriaArquivoBVMOVANT(tdb.db(), contexto(2024), c);
    EXPECT_FALSE(rf.ok);
    EXPECT_EQ(rf.mensagem, erro + QStringLiteral("Arquivo : ") + c[4] +
                               QStringLiteral(" não é um arquivo comum (é um pipe nomeado (FIFO)); somente arquivos "
                                              "comuns são lidos."));
    EXPECT_EQ(tabela(), antes);

    // A database failure after the delete: the delete is undone with it.
    c = bons(2023);
    {
        // Statements only the database's owner may run.
        db::Conexao dono;
        dono.abre(tdb.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa(QStringLiteral("CREATE EXCEPTION E_BVMOV 'recusado'"));
        // The build runs under the suite's account, which needs this right to raise the exception
        // that the owner created.
        dono.executa(QStringLiteral("GRANT USAGE ON EXCEPTION E_BVMOV TO USER AYJPKCV5"));
        // Stored accounts are padded to 20 digits, so the pattern matches on the ending. It
        // catches the one account that the good files hold, which lets the build get as far as
        // inserting before it fails.
        dono.executa(QStringLiteral("CREATE TRIGGER T_BVMOV FOR QORVA_BVMOVANT BEFORE INSERT AS BEGIN "
                                    "IF (NEW.CODRECEITA LIKE '%1111102') THEN EXCEPTION E_BVMOV; END"));
    }
    const ResultadoAnt rb = CriaArquivoBVMOVANT(tdb.db(), contexto(2024), c);
    EXPECT_FALSE(rb.ok);
    EXPECT_TRUE(rb.mensagem.startsWith(erro)) << rb.mensagem.toStdString();
    // The database's own text must reach the user after the heading; it also proves that the
    // trigger caused the failure and not something earlier.
    EXPECT_TRUE(rb.mensagem.contains(QStringLiteral("recusado"))) << rb.mensagem.toStdString();
    EXPECT_EQ(tabela(), antes);
}

TEST_F(Construcao, ObserverFollowsFilesAndLines)
{
    struct Obs : ObservadorCarga {
        QStringList legendas;
        int arquivos = 0;
        // Starts at a pair that no real progress would give, so the final check cannot pass unless
        // the method was called.
        std::pair<int, int> ultimo{-1, -1};
        void legenda(const QString &t) override { legendas << t; }
        void progressoArquivo(int p, int m) override { ultimo = {p, m}; }
        void arquivoConcluido() override { ++arquivos; }
    } obs;
    QStringList caminhos;
    for (int b = 0; b < 6; ++b)
        caminhos << grava(QStringLiteral("B%1.TXT").arg(b),
                          arquivo({balVer("1111102", "0201", 100, 0), balVer("1111103", "0201", 100, 0)},
                                  cabecalho(kCnpj, "2018")));
    ASSERT_TRUE(CriaArquivoBVMOVANT(tdb.db(), contexto(2019), caminhos, &obs).ok);
    EXPECT_EQ(obs.arquivos, 6);
    // The progress is counted in records: each file has two, and neither header nor trailer enters
    // the total.
    EXPECT_EQ(obs.ultimo, std::make_pair(2, 2));
    // One caption for each of the six files, in list order, and a last empty one that clears the
    // display.
    ASSERT_EQ(obs.legendas.size(), 7);
    EXPECT_EQ(obs.legendas[0], QStringLiteral("Importando arquivo : ") + caminhos[0]);
    EXPECT_TRUE(obs.legendas.last().isEmpty());
}
