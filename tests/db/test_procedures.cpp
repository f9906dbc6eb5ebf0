/*
 * Runs the revenue, extra-budgetary, liquidation and payment procedures and views of the database
 * over a small set of rows, and compares the results with figures that can be worked out by hand
 * from those rows. The fixture loads the rows before a test body starts; the tests then read
 * either one column at a time through value() or whole rows by direct queries. The tests share the
 * same inserts, so a changed amount or date can move expectations in several of them. Amounts are
 * compared as text, which checks their two decimals along with their value.
 */
#include "Banco.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Two revenue records of one entity, a FUNDEB deduction of the first, an
// extra-budgetary record and one commitment with two liquidations and a
// payment split over two bank accounts.
void loadFixture(db::Conexao &db)
{
    // The statements run in list order: chart codes come before the records that use them, and the
    // commitment before its liquidations and payments. Neighbouring literals without a comma form
    // one statement, so a comma lost between two inserts would join them into one. The
    // commitment's figures are chosen to balance: liquidated 300.00 + (150.00 - 40.00) = 410.00,
    // paid 200.00 + 100.00 + 110.00 = 410.00.
    const QStringList sql = {
        "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1000.00.0.0.00.00.00.00', 'RECEITAS CORRENTES', 'S', 1)",
        "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1700.00.0.0.00.00.00.00', 'TRANSFERÊNCIAS CORRENTES', 'S', 2)",
        "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1711.51.1.1.00.00.00.00', 'COTA-PARTE DO FPM', 'A', 7)",
        "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1112.50.0.1.00.00.00.00', 'IPTU', 'A', 7)",
        "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('9511.51.1.1.00.00.00.00', 'DEDUÇÃO FUNDEB - FPM', 'A', 7)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONCODIGO) VALUES (1, 1, '1711.51.1.1.00.00.00.00', '0001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONCODIGO) VALUES (2, 1, '1112.50.0.1.00.00.00.00', '0001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONCODIGO) VALUES (9, 1, '9511.51.1.1.00.00.00.00', '0001')",
        "INSERT INTO RECORC_DEDUCOES (CODIGO, FICHA, CODRE, CODRE_REF, EMPRESA) "
        "VALUES (1, 1, '1711.51.1.1.00.00.00.00', '9511.51.1.1.00.00.00.00', 1)",
        "INSERT INTO RECORC (FICHA, CODRE, TOTOR, EMPRESA) VALUES (1, '1711.51.1.1.00.00.00.00', 1200.00, 1)",
        "INSERT INTO RECORC (FICHA, CODRE, TOTOR, EMPRESA) VALUES (9, '9511.51.1.1.00.00.00.00', -240.00, 1)",
        "INSERT INTO PREREC (CODIGO, FICHARECORC, MES, TOTAL) VALUES (1, 1, 1, 100.00)",
        "INSERT INTO PREREC (CODIGO, FICHARECORC, MES, TOTAL) VALUES (2, 1, 3, 300.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (1, 1, '10.03.2024', 50.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (2, 1, '20.04.2024', 30.00)",
        // January: 10 + 20 (the 31st counts); February: 7 and a 5.00 cancellation.
        "INSERT INTO RECEIT (CODIGO, FICHA, DTREC, VAREC, FICHADEDUZ) VALUES (1, 1, '15.01.2024', 10.00, 9)",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTREC, VAREC) VALUES (2, 1, '31.01.2024', 20.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTREC, VAREC) VALUES (3, 1, '01.02.2024', 7.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTREC, VAREC, ANULACAO) VALUES (4, 1, '10.02.2024', -5.00, 'S')",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTREC, VAREC) VALUES (5, 2, '20.01.2024', 4.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTREC, VAREC) VALUES (6, 9, '15.01.2024', -2.00)",
        // The year before does not count in the year's figures.
        "INSERT INTO RECEIT (CODIGO, FICHA, DTREC, VAREC) VALUES (7, 1, '31.12.2023', 1000.00)",
        "INSERT INTO EXTRA (EXTRA, NOME, BALCO_TCE, EMPRESA) VALUES (1, 'INSS', '2188101000000', 1)",
        "INSERT INTO EXTMOV (CODIGO, EXTRA, DTLAN, CREDI) VALUES (1, 1, '25.01.2024', 80.00)",
        "INSERT INTO EXTMOV (CODIGO, EXTRA, DTLAN, DEBIT) VALUES (2, 1, '20.02.2024', 80.00)",
        "INSERT INTO EXTMOV (CODIGO, EXTRA, DTLAN, CREDI) VALUES (3, 1, '25.02.2024', 90.00)",
        "INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM) VALUES (10, 5, 1, 1, '05.01.2024', 500.00)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO) VALUES (10, 1, 1, '10.01.2024', 300.00, 0)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO) VALUES (10, 2, 2, '10.02.2024', 150.00, 40.00)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA) "
        "VALUES (1, 10, 5, 1, 1, '12.01.2024', 200.00, 1, 1)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA) "
        "VALUES (2, 10, 5, 1, 1, '12.01.2024', 100.00, 2, 1)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA) "
        "VALUES (3, 10, 5, 2, 2, '15.02.2024', 110.00, 1, 1)",
    };
    for (const QString &s : sql)
        db.executa(s);
}

class Procedures : public ::testing::Test {
protected:
    // Google Test builds a new fixture object per test, so t already exists here and its rows are
    // loaded anew before the body runs.
    void SetUp() override { loadFixture(t.db()); }

    // One column of one procedure row, as exact text ("" when no row).
    QString value(const QString &proc, const QString &from, const QString &to, int ficha, const QString &column)
    {
        // Column and procedure names cannot be bound as parameters, so they go into the text
        // together with the quoted dates; only the record number is bound. The arg() call with
        // several arguments fills the places in a single pass, so an inserted text is not itself
        // searched for further places.
        const auto row = t.db().primeiro({QStringLiteral("SELECT %1 AS V FROM %2('%3', '%4') WHERE FICHA = ?")
                                          .arg(column, proc, from, to),
                                       {qint64(ficha)}});
        // A missing row and a null column must stay apart: the cases expect "" for record 9 in
        // RECEITA_NIVEL, which leaves it out, and "null" for N3 of the deductions, where the row
        // exists but the level does not.
        if (!row)
            return QString();
        return row->nulo(0) ? QStringLiteral("null") : row->texto(0);
    }

    test::BaseDeTeste t;
};

} // namespace

// Reads RECEITA_NIVEL once per case, so a case can name its own interval, record and column
// without depending on the others.
TEST_F(Procedures, RevenueByRecordAndInterval)
{
    struct Case {
        const char *from, *to;
        int ficha;
        const char *column, *expected;
    };
    // February for record 1 is 7.00 - 5.00 = 2.00 in MES, while MES_SEM_ANU leaves the
    // cancellation out and stays at 7.00. ANTERIOR is January's 10.00 + 20.00 = 30.00 and ATUAL
    // adds the month, 32.00; the 1000.00 received on 31.12.2023 would show in both if the year
    // before counted. ORCADA_ATUAL is 1200.00 + 50.00 = 1250.00 up to March and 1280.00 once
    // April's 30.00 is within the interval.
    const Case cases[] = {
        {"01.01.2024", "31.01.2024", 1, "N11", "1711.51.1.1.00.00.00.00"},
        {"01.01.2024", "31.01.2024", 1, "MES", "30.00"},
        {"01.01.2024", "31.01.2024", 1, "MES_SEM_ANU", "30.00"},
        {"01.02.2024", "29.02.2024", 1, "MES", "2.00"},
        {"01.02.2024", "29.02.2024", 1, "MES_SEM_ANU", "7.00"},
        {"01.02.2024", "29.02.2024", 1, "ANTERIOR", "30.00"},
        {"01.02.2024", "29.02.2024", 1, "ATUAL", "32.00"},
        {"01.01.2024", "31.01.2024", 2, "MES", "4.00"},
        {"01.03.2024", "31.03.2024", 2, "MES", "0.00"},
        // Budget and monthly forecast do not depend on the interval.
        {"01.01.2024", "31.01.2024", 1, "ORCADA_INICIAL", "1200.00"},
        {"01.07.2024", "31.07.2024", 1, "PREV_INICIAL_JAN", "100.00"},
        {"01.07.2024", "31.07.2024", 1, "PREV_INICIAL_MAR", "300.00"},
        {"01.07.2024", "31.07.2024", 1, "PREV_INICIAL_FEV", "0.00"},
        // Forecast changes count in their month, once dated up to the end.
        {"01.01.2024", "31.01.2024", 1, "PREV_ALT_MAR", "0.00"},
        {"01.03.2024", "31.03.2024", 1, "PREV_ALT_MAR", "50.00"},
        {"01.03.2024", "31.03.2024", 1, "ORCADA_ATUAL", "1250.00"},
        {"01.01.2024", "31.12.2024", 1, "PREV_ALT_ABR", "30.00"},
        {"01.01.2024", "31.12.2024", 1, "ORCADA_ATUAL", "1280.00"},
        // Deduction records are not revenue.
        {"01.01.2024", "31.01.2024", 9, "MES", ""},
    };
    // The cases fail on the same source line, so the message carries the interval, record and
    // column that tell them apart.
    for (const Case &c : cases)
        EXPECT_EQ(value(QStringLiteral("RECEITA_NIVEL"), c.from, c.to, c.ficha, c.column), QString::fromUtf8(c.expected))
            << c.from << "-" << c.to << " ficha " << c.ficha << " " << c.column;
}

TEST_F(Procedures, DeductionsCarryTheReducedRevenuesCodes)
{
    struct Case {
        const char *column, *expected;
    };
    // The chart has entries at levels 1, 2 and 7 only, which is why N3 is null and N7 equals N11.
    // MES is the -2.00 receipt of record 9 itself, not the 10.00 of the receipt that names 9 in
    // FICHADEDUZ; with nothing received before January, ATUAL is the same figure.
    const Case cases[] = {
        {"CODRE_REF", "9511.51.1.1.00.00.00.00"},
        {"N11", "91711.51.1.1.00.00.00.00"},
        {"N1", "91000.00.0.0.00.00.00.00"},
        {"N2", "91700.00.0.0.00.00.00.00"},
        {"N3", "null"}, // no chart entry at that level
        {"N7", "91711.51.1.1.00.00.00.00"},
        {"NOME11", "COTA-PARTE DO FPM"},
        {"NOME2", "TRANSFERÊNCIAS CORRENTES"},
        {"MES", "-2.00"},
        {"ORCADA_INICIAL", "-240.00"},
        {"ATUAL", "-2.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(QStringLiteral("RECEITA_NIVEL_DEDUCOES_TCE"), QStringLiteral("01.01.2024"),
                        QStringLiteral("31.03.2024"), 9, c.column),
                  QString::fromUtf8(c.expected))
            << c.column;
    // Over the whole year there is still a single row: the ordinary revenue records 1 and 2 must
    // not appear among the deductions.
    EXPECT_EQ(t.db().consulta(QStringLiteral("SELECT FICHA FROM RECEITA_NIVEL_DEDUCOES_TCE('01.01.2024', '31.12.2024')")).size(),
              1u);
}

TEST_F(Procedures, ExtraBudgetaryMovementOfAnInterval)
{
    // The three movements are 80.00 credited in January, then 80.00 debited and 90.00 credited in
    // February, so the second interval has to carry a balance over from the first.
    const auto jan = t.db().primeiro(QStringLiteral("SELECT * FROM SALDO_EXTRA_DATA('01.01.2024', '31.01.2024')"));
    const auto feb = t.db().primeiro(QStringLiteral("SELECT * FROM SALDO_EXTRA_DATA('01.02.2024', '29.02.2024')"));
    // Both rows are dereferenced below, so the test must stop here if either is missing.
    ASSERT_TRUE(jan && feb);
    EXPECT_EQ(jan->texto("CREDI"), QStringLiteral("80.00"));
    // An interval without debits gives a zero amount, not a null.
    EXPECT_EQ(jan->texto("DEBIT"), QStringLiteral("0.00"));
    EXPECT_EQ(feb->texto("CREDI"), QStringLiteral("90.00"));
    EXPECT_EQ(feb->texto("DEBIT"), QStringLiteral("80.00"));
    EXPECT_EQ(feb->texto("SALDO_ANTERIOR"), QStringLiteral("80.00"));
    // Credits raise the balance and debits lower it: 80.00 + 90.00 - 80.00 = 90.00.
    EXPECT_EQ(feb->texto("SALDO_ATUAL"), QStringLiteral("90.00"));
}

TEST_F(Procedures, LiquidationAndPaymentViews)
{
    auto &db = t.db();
    // One row per liquidation, net of its annulment.
    const auto liq = db.consulta(QStringLiteral("SELECT NUMSUB, VADEM, NEMPG FROM VIEWLIQ WHERE PKEMP = 10 ORDER BY NUMSUB"));
    // The rows are read by index next, so a wrong count has to end the test rather than just be
    // recorded.
    ASSERT_EQ(liq.size(), 2u);
    EXPECT_EQ(liq[0].texto("VADEM"), QStringLiteral("300.00"));
    // The second liquidation is 150.00 less the 40.00 annulled.
    EXPECT_EQ(liq[1].texto("VADEM"), QStringLiteral("110.00"));
    // The inserts into DESSUB give no NEMPG; the 5 stands in the DESPES row with the same PKEMP.
    EXPECT_EQ(liq[1].inteiro("NEMPG"), 5);
    // A payment order drawn on two accounts is one payment.
    const auto pay = db.consulta(QStringLiteral("SELECT ORDPGSEQ, DTPAG, VAPAG FROM VIEWVAPAG WHERE PKEMP = 10 ORDER BY ORDPGSEQ"));
    // Three rows of RATEIO_PAGAMENTO become two payments: those of order 1, 200.00 from one
    // account and 100.00 from another, add up to 300.00, and order 2 stays alone with 110.00.
    ASSERT_EQ(pay.size(), 2u);
    EXPECT_EQ(pay[0].texto("VAPAG"), QStringLiteral("300.00"));
    EXPECT_EQ(pay[0].data("DTPAG"), QDate(2024, 1, 12));
    EXPECT_EQ(pay[1].texto("VAPAG"), QStringLiteral("110.00"));
    // Both views agree with their base tables.
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT SUM(VADEM) AS S FROM VIEWLIQ"))->texto("S"),
              db.primeiro(QStringLiteral("SELECT SUM(VALOR - VALOR_ANULADO) AS S FROM DESSUB"))->texto("S"));
    // A SUM without GROUP BY returns one row even over an empty table, so the result can be
    // dereferenced unchecked. Both sides come to 410.00 here.
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT SUM(VAPAG) AS S FROM VIEWVAPAG"))->texto("S"),
              db.primeiro(QStringLiteral("SELECT SUM(VALOR) AS S FROM RATEIO_PAGAMENTO"))->texto("S"));
}
