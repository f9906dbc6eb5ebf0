#include "Decimal.h"

#include <gtest/gtest.h>

using qorva::Decimal;

TEST(Decimal, ParsesAndPrintsExactly)
{
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {{"0", "0"}, {"-1.50", "-1.50"}, {"0.125", "0.125"}, {".5", "0.5"},
                 {"+7.00", "7.00"}, {"-0.05", "-0.05"}, {"123456789012.34", "123456789012.34"}};
    for (const auto &c : cases)
        EXPECT_EQ(Decimal::parse(std::string_view(c.in)).toString(), c.out) << c.in;
    EXPECT_THROW(Decimal::parse(std::string_view("1,5")), std::invalid_argument);
    EXPECT_THROW(Decimal::parse(std::string_view("")), std::invalid_argument);
    EXPECT_THROW(Decimal::parse(std::string_view("-")), std::invalid_argument);
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    struct Case {
        const char *in;
        int places;
        const char *out;
    } cases[] = {{"0.125", 2, "0.13"}, {"-0.125", 2, "-0.13"}, {"-2.5", 0, "-3"}, {"2.5", 0, "3"},
                 {"2.4999", 0, "2"}, {"1.005", 2, "1.01"}, {"-0.004", 2, "0.00"}, {"7", 2, "7.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(Decimal::parse(std::string_view(c.in)).rescaled(c.places).toString(), c.out) << c.in;
}

TEST(Decimal, ArithmeticAcrossScales)
{
    const Decimal a = Decimal::parse(std::string_view("10.10"));
    const Decimal b = Decimal::parse(std::string_view("0.001"));
    EXPECT_EQ((a + b).toString(), "10.101");
    EXPECT_EQ((b - a).toString(), "-10.099");
    EXPECT_TRUE(Decimal::parse(std::string_view("1.0")) == Decimal::fromInt(1));
    EXPECT_EQ(a.format(2, QLatin1Char(',')), QStringLiteral("10,10"));
    EXPECT_EQ(Decimal::parse(std::string_view("1234.565")).cents(), 123457);
}
