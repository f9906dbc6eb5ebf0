#include "CamposPAD.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;

namespace {
Decimal d(const char *texto) { return Decimal::parse(std::string_view(texto)); }
} // namespace

TEST(CamposPAD, AmountsInCentsWithTheirSignDecidedAfterRounding)
{
    const struct {
        const char *valor;
        int n;
        const char *valor_, *comSinal, *sinal;
    } casos[] = {
        {"-1234.5", 13, "0000000123450", "-000000123450", "-"},
        {"1234.5", 13, "0000000123450", "0000000123450", "+"},
        {"0", 13, "0000000000000", "0000000000000", "+"},
        // Rounded half away from zero to cents first: no "-000000000000".
        {"-0.004", 13, "0000000000000", "0000000000000", "+"},
        {"-0.005", 13, "0000000000001", "-000000000001", "-"},
        {"0.125", 6, "000013", "000013", "+"},
        {"7.1", 13, "0000000000710", "0000000000710", "+"},
        // Longer than the field: the rightmost digits stay.
        {"-12345678.91", 8, "34567891", "-4567891", "-"},
        {"123456789012.34", 13, "2345678901234", "2345678901234", "+"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(Valor(d(c.valor), c.n), QString::fromLatin1(c.valor_)) << c.valor;
        EXPECT_EQ(ValorComSinal(d(c.valor), c.n), QString::fromLatin1(c.comSinal)) << c.valor;
        EXPECT_EQ(Sinal(d(c.valor)), QString::fromLatin1(c.sinal)) << c.valor;
    }
    EXPECT_EQ(Valor(d("1234.5")), QStringLiteral("0000000123450")); // 13 unless stated
}

TEST(CamposPAD, CodesTextsDatesAndFillers)
{
    const struct {
        const char *valor;
        int n;
        const char *esperado;
    } codigos[] = {
        {"3.1.90.04", 8, "00319004"}, {"12345678", 4, "5678"}, {"", 5, "00000"}, {"ab-7", 3, "007"},
    };
    for (const auto &c : codigos)
        EXPECT_EQ(Codigo(QString::fromLatin1(c.valor), c.n), QString::fromLatin1(c.esperado)) << c.valor;
    EXPECT_EQ(Codigo(qint64(42), 6), QStringLiteral("000042"));

    EXPECT_EQ(Texto(QStringLiteral("São João"), 10), QStringLiteral("São João  "));
    EXPECT_EQ(Texto(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(Texto(QStringLiteral("a\r\nb\tc"), 8), QStringLiteral("a  b c  "));
    EXPECT_EQ(Texto(QString(), 4), QStringLiteral("    "));
    // Breaks become single blanks, then the text is cleaned and padded.
    EXPECT_EQ(TextoLimpo(QStringLiteral("Pagto.\r\nNF 12/2024 - João"), 30),
              QStringLiteral("PAGTO NF 12 2024 JOAO         "));
    for (const QString &s : {Texto(QStringLiteral("x\ry\nz\t"), 10), TextoLimpo(QStringLiteral("x\ry\nz\t"), 10)}) {
        EXPECT_EQ(s.size(), 10);
        EXPECT_FALSE(s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\t')));
    }

    EXPECT_EQ(Data(QDate(2024, 3, 31)), QStringLiteral("31032024"));
    EXPECT_EQ(Codigo(Data(QDate(2024, 3, 1)), 8), QStringLiteral("01032024"));
    EXPECT_EQ(Brancos(3), QStringLiteral("   "));
    EXPECT_EQ(Zeros(6), QStringLiteral("000000"));
    EXPECT_EQ(Zeros(0), QString());
}

TEST(CamposPAD, LevelsOfExpenseItemsAndAccounts)
{
    const struct {
        const char *codigo;
        const char *nivel;
    } rubricas[] = {
        {"30000000000000", "1"}, {"31000000000000", "2"}, {"31900000000000", "3"}, {"31900400000000", "5"},
        {"31910000000000", "4"}, {"31900401000000", "6"}, {"31900401010000", "7"}, {"31900401010100", "8"},
        {"31900401010101", "0"}, {"3190", "0"},
    };
    for (const auto &c : rubricas)
        EXPECT_EQ(NivelRubrica(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.nivel)) << c.codigo;

    const struct {
        const char *codigo;
        const char *nivel;
    } contas[] = {
        {"1000000000000", "1"}, {"1100000000000", "2"}, {"1110000000000", "3"}, {"1111000000000", "4"},
        {"1111100000000", "5"}, {"1111110000000", "6"}, {"1111111100000", "7"}, {"1111111111000", "8"},
        {"1111111111100", "8"}, {"1111111111111", "9"}, {"1111111111110", "9"},
    };
    for (const auto &c : contas)
        EXPECT_EQ(NivelConta(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.nivel)) << c.codigo;
}

// The same encodings appended as bytes to a line (the journal builds its
// million lines so): each field exactly its width.
TEST(CamposPAD, ByteFieldsOfALine)
{
    using namespace std::string_literals;
    const auto campo = [](auto escreve) {
        QByteArray l("|");
        escreve(l);
        return l.toStdString();
    };
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, "1.2-3", 6); }), "|000123");
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, "98765432", 4); }), "|5432");
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, "", 4); }), "|0000");
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, qint64(-42), 4); }), "|0042");
    EXPECT_EQ(campo([](QByteArray &l) { campos::valor(l, -123450, 13); }), "|0000000123450");
    EXPECT_EQ(campo([](QByteArray &l) { campos::texto(l, "S\xE3o\tJo\r\n", 10); }), "|S\xE3o Jo    ");
    EXPECT_EQ(campo([](QByteArray &l) { campos::texto(l, "ABCDEF", 3); }), "|ABC");
    EXPECT_EQ(campo([](QByteArray &l) { campos::data(l, QDate(2024, 3, 5)); }), "|05032024");
    EXPECT_EQ(campo([](QByteArray &l) { campos::data(l, QDate()); }), "|30121899");
    EXPECT_EQ(campo([](QByteArray &l) { campos::repete(l, '0', 3); }), "|000");
    // An amount wider than its field keeps its rightmost digits and is kept
    // aside for the file to report.
    ValoresExcedentes();
    EXPECT_EQ(campo([](QByteArray &l) { campos::valor(l, 12345678912, 8); }), "|45678912");
    const auto excedentes = ValoresExcedentes();
    ASSERT_EQ(excedentes.size(), 1u);
    EXPECT_EQ(excedentes[0].valor.toString(), "123456789.12");
    EXPECT_EQ(excedentes[0].digitos, 8);
}
