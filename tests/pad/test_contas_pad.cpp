// The bank-account and operations files over a small fixture.

#include "FixturePAD.h"
#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeradoresContas.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <vector>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using exportacao::EstadoArquivo;

namespace {

// Fills a database with a few accounts and journal entries, runs the exports into a temporary
// folder and compares the text read back, column by column. Accounts, entries and run settings sit
// in a fixture built afresh for each test, which the tests then change and export again. The
// reading helper checks the file's frame as well, so a wrong header, record length or trailer
// count fails in whichever test reads the account file. Column numbers here count from 1 with both
// ends included, as in a record layout: 21 to 28 takes eight characters from index 20.
QString col(const QString &linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

// With the settings left by SetUp only accounts 1 and 2 are listed. Each of the others is there to
// be left out for one reason: its accounting code, no movement that counts, or an entity outside
// the filter.
class ContasPADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The export is built on the data module, so the module has to exist first.
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ctx.escopo = {exportacao::TipoEscopo::Entidade, 1};
        ctx.CNPJ = QStringLiteral("87612826000190");
        ctx.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        ctx.FILTRO_EMPRESA = exportacao::FiltroEmpresa({1, 2});
        ctx.ano = 2024;
        ctx.mes = 3;
        ctx.DtIni = QDate(2024, 3, 1);
        ctx.DtFim = QDate(2024, 3, 31);
        ctx.pastaSaida = saida.path();
        ctx.parametros.CampoConta = ColunaConta::ContaContabil;
        ctx.parametros.FormaRecurso = FormaDoRecurso::Vinculo;

        // Only entity 1 gets a unit type here; entity 2 stays without one, so its records must
        // show 0000 in columns 21 to 24.
        sql("UPDATE TABEMPRESA SET TIPO_TCE4 = '0101' WHERE EMPRESA = 1");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, TIPO_TCE4) VALUES (3, 'RPPS', 8, '0908')");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (5, 'AUTARQUIA', 5)");
        for (const char *b : {"1111102000000", "1111102000009", "1111150000000", "1135101000000", "1111103000000"})
            sql("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES (?, 'CONTA')", {QString::fromLatin1(b)});
        //            conta banco  agencia   contac        balco   balco_tce        empresa
        conta(1, "104", "0123-4", "12.345-6", "3111", "1111102000000", 1, "001", "020", "0040", "0001");
        conta(2, "001", "3210-X", "98765-x", "3112", "1111102000009", 2, "", "7", "1000", nullptr);
        // Entry 3 gives this account movement in the period, so only its 11351 code can keep it
        // out.
        conta(3, "041", "77", "555", "3114", "1135101000000", 1, "001", "020", "0040", nullptr); // 11351: never
        conta(4, "041", "78", "666", "3119", "1111103000000", 1, "001", "020", "0040", nullptr);  // no movement
        conta(5, "041", "79", "777", "3119", "1111150000000", 3, "001", "050", "0050", nullptr);
        conta(6, "041", "80", "888", "3111", "1111150000000", 5, "001", "050", "0050", nullptr);
        // February lies before DtIni, yet account 1 is expected in the March file: movement counts
        // from before the start date, up to the end month.
        lanc(1, 1, "1111102000000", "2024-02-10", 2);
        lanc(2, 2, "1111102000009", "2024-03-05", 2);
        lanc(3, 1, "1135101000000", "2024-02-10", 2);
        lanc(4, 1, "1111103000000", "2024-04-01", 2); // after the period
        lanc(5, 1, "1111103000000", "2024-01-01", 1); // the opening is no movement
        lanc(6, 3, "1111150000000", "2024-01-20", 2);
        lanc(7, 5, "1111150000000", "2024-01-20", 2);
    }
    void sql(const char *s, const db::Valores &p = {}) { dm->Conexao().executa({QString::fromUtf8(s), p}); }
    void conta(int c, const char *banco, const char *agencia, const char *contac, const char *balco,
               const char *balcoTce, int empresa, const char *vingrupo, const char *vincodigo, const char *fonte,
               const char *fonro)
    {
        auto t = [](const char *s) { return db::Valor(QString::fromLatin1(s)); };
        sql("INSERT INTO DESCON (CONTA, CONTAC, BANCO, AGENCIA, BALCO, BALCO_TCE, EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {qint64(c), t(contac), t(banco), t(agencia), t(balco), t(balcoTce), qint64(empresa)});
        // The detail row takes the account's number as its own key, so each account has exactly
        // one. A null fonro is stored as NULL, and the record then ends in 0000.
        sql("INSERT INTO DESCON_DETALHE (CODIGO, CONTA, BALCO_TCE, VINGRUPO, VINCODIGO, FONCODIGO, FONRO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {qint64(c), qint64(c), t(balcoTce), t(vingrupo), t(vincodigo), t(fonte),
             fonro ? t(fonro) : db::Valor(db::Nulo{})});
    }
    // An entry of the journal; a kind below 0 is none (NULL).
    void lanc(int codigo, int ug, const char *balco, const char *data, int ie)
    {
        sql("INSERT INTO CONDIA_TCE (CODIGO, UG, BALCO, DATAE, DEBIT, IE) VALUES (?, ?, ?, ?, 10, ?)",
            {qint64(codigo), qint64(ug), QString::fromLatin1(balco), QDate::fromString(QString::fromLatin1(data), Qt::ISODate),
             ie < 0 ? db::Valor(db::Nulo{}) : db::Valor(qint64(ie))});
    }
    // Decodes from Windows-1252, so that a position in the string equals a byte position in the
    // file.
    QString arquivo(const QString &nome) const
    {
        QFile f(ctx.caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return deWin1252(f.readAll());
    }
    // Returns just the records. The trailer has no line break after it, so splitting leaves it as
    // the last element; it is taken off together with the header before counting, since its ten
    // digits count records alone. A file without records gives an empty list.
    QStringList linhas(const QString &nome) const
    {
        QStringList l = arquivo(nome).split(QStringLiteral("\r\n"));
        EXPECT_EQ(l.first().size(), 118);
        const QString fim = l.takeLast();
        l.removeFirst();
        EXPECT_EQ(fim, QStringLiteral("FINALIZADOR") + QString::number(l.size()).rightJustified(10, '0'));
        for (const QString &s : l)
            EXPECT_EQ(s.size(), kTamanhoCTA_DISP) << s.toStdString();
        return l;
    }
    // Reads the last status the run recorded, so call it straight after the export it is meant to
    // check.
    EstadoArquivo estado() const { return exp->execucao().status().back().estado; }

    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    // Declared before exp, and so destroyed after it.
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
};

} // namespace

TEST(ContasPAD, AccountNumber)
{
    // Bank 104 puts a 6 before the account's digits padded to nine: 123456 becomes 6000123456,
    // then zeros fill it to 20. The spaces around the bank code must not hide the match.
    EXPECT_EQ(ContaCTA_DISP(" 104 ", "12.345-6"), QStringLiteral("00000000006000123456"));
    EXPECT_EQ(ContaCTA_DISP("001", "12.345-6"), QStringLiteral("00000000000000123456"));
    EXPECT_EQ(ContaCTA_DISP("001", "98765-x"), QStringLiteral("0000000000000098765X"));
    // Ten digits do not fit behind the 6, so the leading 1 is dropped and 234567890 remains.
    EXPECT_EQ(ContaCTA_DISP("104", "1234567890"), QStringLiteral("00000000006234567890"));
}

// TIPO (column 59) from the first four characters of the account's
// accounting code, CLASSIF (column 60) from its entity's type.
TEST_F(ContasPADTest, TypeFromTheAccountingCodeAndClassFromTheEntitysType)
{
    // No account from SetUp uses this code, and each entity below gets its own entry on it.
    sql("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('1111160000000', 'CONTA')");
    // The types do not follow the codes in order: 3114 gives 3, while 3113 and an empty code both
    // give 4. Entity types 1, 2 and 8 give classes 1, 2 and 3; types 5 and 0 fall to class 1.
    const struct {
        int empresa, tipoEntidade;
        const char *balco;
        const char *tipoEClasse;
    } casos[] = {
        {11, 1, "3111", "11"}, {12, 2, "31120101", "22"}, {13, 8, "3114", "33"}, {14, 5, "3113", "41"},
        {15, 0, "", "41"},
    };
    std::vector<int> escopo;
    for (const auto &c : casos) {
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (?, 'ENTIDADE', ?)",
            {qint64(c.empresa), qint64(c.tipoEntidade)});
        const QByteArray numero = QByteArray::number(c.empresa);
        // The entity's number doubles as the account number, so a record can be traced to its
        // case: entity 11 is found under 11 padded to 20 digits. Bank 041 adds no prefix.
        conta(c.empresa, "041", "1", numero.constData(), c.balco, "1111160000000", c.empresa, "001", "020", "0040",
              nullptr);
        lanc(100 + c.empresa, c.empresa, "1111160000000", "2024-02-10", 2);
        escopo.push_back(c.empresa);
    }
    ctx.FILTRO_EMPRESA = exportacao::FiltroEmpresa(escopo);
    CTA_DISP(ctx, exp->servicos());
    std::map<QString, QString> porConta;
    for (const QString &l : linhas("CTA_DISP.txt"))
        porConta[col(l, 39, 58)] = col(l, 59, 60);
    // Must stop the test on a mismatch, because indexing the map below would quietly insert empty
    // values for missing accounts.
    ASSERT_EQ(porConta.size(), std::size(casos));
    for (const auto &c : casos)
        EXPECT_EQ(porConta[QString::number(c.empresa).rightJustified(20, QLatin1Char('0'))],
                  QString::fromLatin1(c.tipoEClasse))
            << c.balco << " / " << c.tipoEntidade;
}

TEST_F(ContasPADTest, ListsTheScopesAccountsWithMovementInThePeriod)
{
    CTA_DISP(ctx, exp->servicos());
    QStringList l = linhas("CTA_DISP.txt");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(estado(), EstadoArquivo::Gerado);
    // Bank 104 of the executive, link resource 1020, complement kept.
    EXPECT_EQ(l[0], QStringLiteral("00000001111102000000") + "0101" + "1020" + "00104" + "01234" +
                        "00000000006000123456" + "1" + "1" + "0001");
    // The chamber: blank unit type, a link group shorter than three characters,
    // the check letter kept, TIPO 2, CLASSIF 2, complement "0000".
    EXPECT_EQ(col(l[1], 21, 28), QStringLiteral("00000007"));
    // Bank 001 fills five columns as 00001 and agency 3210-X becomes 03210: the agency loses its
    // check letter, although the account number keeps it.
    EXPECT_EQ(col(l[1], 29, 38), QStringLiteral("0000103210"));
    EXPECT_EQ(col(l[1], 39, 64), QStringLiteral("0000000000000098765X") + "22" + "0000");

    // The reduced number and the source code, by the parameters.
    ctx.parametros.CampoConta = ColunaConta::Conta;
    ctx.parametros.FormaRecurso = FormaDoRecurso::Fonte;
    CTA_DISP(ctx, exp->servicos());
    l = linhas("CTA_DISP.txt");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[0], 25, 28), QStringLiteral("0040"));
    // The prefix for bank 104 applies to the reduced number too, so account 1 becomes 6000000001
    // before padding.
    EXPECT_EQ(col(l[0], 39, 58), QStringLiteral("00000000006000000001"));
    EXPECT_EQ(col(l[1], 39, 58), QStringLiteral("00000000000000000002"));

    // The pension fund gets class 3, an entity of type 5 class 1; each
    // account counts only with movement of its own entity.
    ctx.FILTRO_EMPRESA = exportacao::FiltroEmpresa({3, 5});
    CTA_DISP(ctx, exp->servicos());
    l = linhas("CTA_DISP.txt");
    ASSERT_EQ(l.size(), 2);
    // Sorted so that the check does not depend on record order. The 11 is entity 5 with code 3111;
    // the 43 is entity 3, whose 3119 gives type 4.
    QStringList classes = {col(l[0], 59, 60), col(l[1], 59, 60)};
    classes.sort();
    EXPECT_EQ(classes, QStringList({"11", "43"}));

    // Movement only after the end month: nothing.
    ctx.FILTRO_EMPRESA = exportacao::FiltroEmpresa({1});
    // Entity 1 has just an opening entry in January; its first real movement is in February.
    ctx.DtFim = QDate(2024, 1, 31);
    CTA_DISP(ctx, exp->servicos());
    EXPECT_TRUE(linhas("CTA_DISP.txt").isEmpty());
    EXPECT_EQ(estado(), EstadoArquivo::SemDados);
}

TEST_F(ContasPADTest, OperationsFileIsHeaderAndTrailerWrittenAfterAFileWithRecords)
{
    const QString vazio = QStringLiteral("\r\nFINALIZADOR0000000000");
    CTA_OPER(ctx, exp->servicos());
    // Skips the 118 characters of the header, leaving the line break and a trailer that counts
    // zero.
    EXPECT_EQ(arquivo("CTA_OPER.txt").mid(118), vazio);
    EXPECT_EQ(estado(), EstadoArquivo::SemDados);
    EXPECT_FALSE(exp->execucao().ARQUIVOEXPORTAR());

    CTA_DISP(ctx, exp->servicos());
    CTA_OPER(ctx, exp->servicos());
    EXPECT_EQ(arquivo("CTA_OPER.txt").mid(118), vazio);
    // The bytes are the same as before, but the state now differs because the same run has already
    // written a file with records.
    EXPECT_EQ(estado(), EstadoArquivo::Gerado);
}

TEST_F(ContasPADTest, TheSameAccountsWhetherOrNotTheTrialBalanceReadTheJournalFirst)
{
    // A run that writes the trial balance takes the accounts' movement from
    // the journal's pass it made; one without it reads the journal itself.
    sql("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('1111104000000', 'CONTA')");
    // Its sole entry is dated February 2025, and the account is still expected in the 2024 files
    // below.
    conta(8, "041", "81", "999", "3111", "1111104000000", 2, "001", "050", "0050", nullptr);
    lanc(8, 1, "1111103000000", "2024-03-20", -1); // no kind: movement all the same
    lanc(9, 2, "1111104000000", "2025-02-01", 40); // another year, a kind past the closing ones
    std::vector<int> todas;
    dm->Conexao().paraCada(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"),
                          [&](const db::Registro &r) { todas.push_back(int(r.inteiro(0))); });
    // Entity 1 lists accounts 1 and 4, the latter through entry 8; entity 2 lists 2 and 8. That
    // makes two lines for entity 1 alone and four for both. Taking every entity adds accounts 5
    // and 6, hence six.
    const struct {
        std::vector<int> escopo;
        QDate fim;
        int linhas;
    } casos[] = {
        {{1, 2}, QDate(2024, 3, 31), 4},  // the server tests the journal's rows for the balance
        {todas, QDate(2024, 12, 31), 6},  // every entity to the year's end: it tests none
        {{1}, QDate(2024, 3, 15), 2},     // a typed end before the month's: movement goes by the month
        {{1, 2}, QDate(2024, 9, 30), 4},  // the journal read whole: the program tests every row
        {{1}, QDate(2024, 12, 31), 2},    // some entities to the year's end: the read keeps the scope's
    };
    for (const auto &c : casos) {
        ctx.FILTRO_EMPRESA = exportacao::FiltroEmpresa(c.escopo);
        ctx.escopo = {exportacao::TipoEscopo::Entidade, c.escopo.front()};
        ctx.DtFim = c.fim;
        // The month has to move together with the end date, as the run receives both.
        ctx.mes = c.fim.month();
        QString antes;
        // The first run writes the accounts alone and its text is kept; the second writes the
        // trial balance first and must produce the identical file. Reversing the items would lose
        // the comparison.
        for (const QStringList &itens : {QStringList{"CTA_DISP"}, QStringList{"BAL_VER", "CTA_DISP"}}) {
            exp->GERA_PAD(ctx, itens);
            EXPECT_EQ(linhas("CTA_DISP.txt").size(), c.linhas) << itens.join(',').toStdString();
            if (antes.isNull())
                antes = arquivo("CTA_DISP.txt");
            else
                EXPECT_EQ(arquivo("CTA_DISP.txt"), antes) << c.fim.toString(Qt::ISODate).toStdString();
        }
    }
}
