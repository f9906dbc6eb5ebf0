/*
 * Checks decimal arithmetic through text: a string is parsed with deTexto, an operation is
 * applied, and the printed result must match, so the number of decimal places is compared as well
 * as the value. Tables of cases cover parsing, rounding, products and quotients, with the failing
 * input shown in the message. The rounding tables expect a result for each of the two modes, half
 * away from zero and truncation. The last test works at the edge of the 64-bit mantissa, where a
 * result that does not fit must throw.
 */
#include "Decimal.h"

#include <gtest/gtest.h>

using qorva::Decimal;

TEST(Decimal, ParsesAndPrintsExactly)
{
    // Printing keeps the places that were typed, drops a plus sign and adds a missing leading
    // zero. "-0.05" guards the sign when the whole part is zero and cannot carry it.
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {{"0", "0"}, {"-1.50", "-1.50"}, {"0.125", "0.125"}, {".5", "0.5"},
                 {"+7.00", "7.00"}, {"-0.05", "-0.05"}, {"123456789012.34", "123456789012.34"}};
    for (const auto &c : cases)
        EXPECT_EQ(Decimal::deTexto(std::string_view(c.in)).emTexto(), c.out) << c.in;
    // A comma is refused on input, although formata can write one as the separator.
    EXPECT_THROW(Decimal::deTexto(std::string_view("1,5")), std::invalid_argument);
    // Text without a digit, empty or a lone sign, is an error and not zero.
    EXPECT_THROW(Decimal::deTexto(std::string_view("")), std::invalid_argument);
    EXPECT_THROW(Decimal::deTexto(std::string_view("-")), std::invalid_argument);
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    // 1.005 must give 1.01; a binary double holds it slightly below the half and would give 1.00.
    // A negative value that rounds to zero loses its sign, so -0.004 prints 0.00.
    struct Case {
        const char *in;
        int places;
        const char *out;
    } cases[] = {{"0.125", 2, "0.13"}, {"-0.125", 2, "-0.13"}, {"-2.5", 0, "-3"}, {"2.5", 0, "3"},
                 {"2.4999", 0, "2"}, {"1.005", 2, "1.01"}, {"-0.004", 2, "0.00"}, {"7", 2, "7.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(Decimal::deTexto(std::string_view(c.in)).comCasas(c.places).emTexto(), c.out) << c.in;
}

TEST(Decimal, ArithmeticAcrossScales)
{
    const Decimal a = Decimal::deTexto(std::string_view("10.10"));
    const Decimal b = Decimal::deTexto(std::string_view("0.001"));
    // The operand with fewer places is brought to the scale of the other: 10.100 + 0.001 = 10.101.
    EXPECT_EQ((a + b).emTexto(), "10.101");
    EXPECT_EQ((b - a).emTexto(), "-10.099");
    // Equality goes by value, not by scale.
    EXPECT_TRUE(Decimal::deTexto(std::string_view("1.0")) == Decimal::deInteiro(1));
    EXPECT_EQ(a.formata(2, QLatin1Char(',')), QStringLiteral("10,10"));
    // The half cent is rounded away from zero, 1234.565 to 1234.57; truncation would give 123456.
    EXPECT_EQ(Decimal::deTexto(std::string_view("1234.565")).centavos(), 123457);
}

namespace {

Decimal d(const char *text) { return Decimal::deTexto(std::string_view(text)); }

} // namespace

TEST(Decimal, RoundsOrTruncatesAsNamed)
{
    // 37.374999 must be rounded in one step: going through 37.375 first would end at 37.38. Asking
    // for more places than the value has only appends zeros, in either mode.
    struct Case {
        const char *in;
        int places;
        const char *halfAway;
        const char *truncated;
    } cases[] = {
        {"2.5", 0, "3", "2"},          {"-2.5", 0, "-3", "-2"},        {"-2.49", 0, "-2", "-2"},
        {"-2.99", 0, "-3", "-2"},      {"-0.125", 2, "-0.13", "-0.12"}, {"0.125", 2, "0.13", "0.12"},
        {"-0.005", 2, "-0.01", "0.00"}, {"-0.004", 2, "0.00", "0.00"},  {"-7.1", 3, "-7.100", "-7.100"},
        {"37.374999", 2, "37.37", "37.37"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(d(c.in).arredondado(c.places, qorva::Arredondamento::MetadeLongeDoZero).emTexto(), c.halfAway) << c.in;
        EXPECT_EQ(d(c.in).arredondado(c.places, qorva::Arredondamento::Trunca).emTexto(), c.truncated) << c.in;
    }
}

TEST(Decimal, MultipliesExactly)
{
    // The plain product has the places of both factors added and keeps trailing zeros: two and two
    // give -185.1840.
    struct Case {
        const char *a, *b, *exact;
        int places;
        const char *halfAway, *truncated;
    } cases[] = {
        {"1.25", "4", "5.00", 2, "5.00", "5.00"},
        {"-1234.56", "0.15", "-185.1840", 2, "-185.18", "-185.18"},
        {"-0.05", "0.5", "-0.025", 2, "-0.03", "-0.02"},
        {"0.05", "0.5", "0.025", 2, "0.03", "0.02"},
        {"-3", "-0.333", "0.999", 0, "1", "0"},
        {"10375.30", "100", "1037530.00", 2, "1037530.00", "1037530.00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((d(c.a) * d(c.b)).emTexto(), c.exact) << c.a << " x " << c.b;
        EXPECT_EQ(d(c.a).multiplicado(d(c.b), c.places, qorva::Arredondamento::MetadeLongeDoZero).emTexto(), c.halfAway)
            << c.a << " x " << c.b;
        EXPECT_EQ(d(c.a).multiplicado(d(c.b), c.places, qorva::Arredondamento::Trunca).emTexto(), c.truncated)
            << c.a << " x " << c.b;
    }
    // 123,456,789,012.34 x 1.23456789: the exact product has 21 digits, more
    // than 64 bits hold, yet rounded to cents it fits.
    EXPECT_EQ(d("123456789012.34").multiplicado(d("1.23456789"), 2, qorva::Arredondamento::MetadeLongeDoZero).emTexto(),
              "152415787517.14");
}

TEST(Decimal, DividesExactly)
{
    // Rounding follows the sign of the quotient, not of the operands: -2 / -3 gives 0.67 and 0.66,
    // like 2 / 3. 0.0000005 at six places is exactly half a unit, so the modes differ.
    struct Case {
        const char *a, *b;
        int places;
        const char *halfAway, *truncated;
    } cases[] = {
        {"10", "4", 2, "2.50", "2.50"},
        {"1", "3", 4, "0.3333", "0.3333"},
        {"2", "3", 2, "0.67", "0.66"},
        {"-2", "3", 2, "-0.67", "-0.66"},
        {"2", "-3", 2, "-0.67", "-0.66"},
        {"-2", "-3", 2, "0.67", "0.66"},
        {"-0.05", "2", 2, "-0.03", "-0.02"},
        {"100.00", "0.003", 0, "33333", "33333"},
        {"0.001", "1000", 6, "0.000001", "0.000001"},
        {"0.0000005", "1", 6, "0.000001", "0.000000"},
        {"-0.0000005", "1", 6, "-0.000001", "0.000000"},
        // A contract of 27,760.00 renewed at 38,135.30: the rise, 10,375.30 x 100,
        // over 27,760.00 is exactly 37.375 per cent.
        {"1037530.00", "27760.00", 2, "37.38", "37.37"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(d(c.a).dividido(d(c.b), c.places, qorva::Arredondamento::MetadeLongeDoZero).emTexto(), c.halfAway)
            << c.a << " / " << c.b;
        EXPECT_EQ(d(c.a).dividido(d(c.b), c.places, qorva::Arredondamento::Trunca).emTexto(), c.truncated)
            << c.a << " / " << c.b;
    }
    // A zero divisor is recognised whatever its scale, and has its own exception type, apart from
    // overflow.
    EXPECT_THROW(d("1").dividido(d("0.00"), 2, qorva::Arredondamento::MetadeLongeDoZero), std::domain_error);
}

TEST(Decimal, RaisesInsteadOfWrapping)
{
    const auto half = qorva::Arredondamento::MetadeLongeDoZero;
    const Decimal big = d("92233720368547758.07"); // the largest mantissa at two places
    EXPECT_THROW(big + d("0.01"), std::overflow_error);
    // Subtracting 0.01 would only reach -2^63, which 64 bits still hold; 0.02 is the first cent
    // amount past it.
    EXPECT_THROW(-big - d("0.02"), std::overflow_error);
    EXPECT_THROW(big * d("2"), std::overflow_error);
    EXPECT_THROW(big.multiplicado(d("-2"), 2, half), std::overflow_error);
    EXPECT_THROW(big.dividido(d("0.5"), 2, half), std::overflow_error);
    // The quotient is 10^18, and eighteen places more would need a mantissa of 10^36.
    EXPECT_THROW(d("1").dividido(d("0.000000000000000001"), 18, half), std::overflow_error);
    // The value would not change, but a third place multiplies the mantissa by ten.
    EXPECT_THROW(big.arredondado(3, half), std::overflow_error);
    // The mantissa would be just 1; it is the number of places that goes too far.
    EXPECT_THROW(d("0.000000001") * d("0.0000000001"), std::overflow_error); // 19 places
    // Well-formed text that is too large raises overflow_error, not the invalid_argument of
    // malformed text.
    EXPECT_THROW(d("99999999999999999999"), std::overflow_error);
    // Just inside the range it is exact.
    EXPECT_EQ(big.multiplicado(d("1"), 2, half).emTexto(), "92233720368547758.07");
    EXPECT_EQ(big.dividido(d("-1"), 2, half).emTexto(), "-92233720368547758.07");
}
