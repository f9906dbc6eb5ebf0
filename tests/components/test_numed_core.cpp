/*
 * Checks the numeric edit's text rules and its calculator as plain functions, without a widget. An
 * edit travels as an Edicao holding text, cursor and selection. tecla takes one with a key and
 * gives back an Efeito: what became of the key and, when it was applied, the new edit. The
 * calculator cases feed a key string one character at a time into a Calculadora after abre, then
 * compare its display.
 */
#include "ENumEdCore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qorva::numed;

namespace {

// Brazilian notation has a comma before the decimals and dots between thousands, and the expected
// strings here are written that way.
const QLocale kBR(QLocale::Portuguese, QLocale::Brazil);
const QChar kVirgula = QLatin1Char(',');

Edicao em(const char *texto, int cursor, int selInicio = -1, int selTamanho = 0)
{
    Edicao e;
    e.texto = QString::fromUtf8(texto);
    e.cursor = cursor;
    // A negative start means no selection was given, so an empty one is placed at the cursor.
    // em("12,34", 4) is a bare caret before the 4, while em("12,34", 5, 0, 5) has the whole text
    // selected.
    e.selInicio = selInicio < 0 ? cursor : selInicio;
    e.selTamanho = selTamanho;
    return e;
}

} // namespace

TEST(NumEditCore, ReadsTheValueFromAnyText)
{
    struct Caso {
        const char *texto;
        double valor;
    };
    // Dots are skipped as thousands marks, the first comma starts the decimals and later commas
    // are ignored, so "1,2,3" reads as 1.23. The minus counts at the very first position: "-12,34"
    // is negative, but " -5" reads as 5. Text without digits is 0.
    const Caso casos[] = {
        {"12,34", 12.34},     {"-12,34", -12.34},      {"1.234.567,50", 1234567.5}, {"", 0},
        {"-", 0},             {"abc", 0},              {"1,2,3", 1.23},             {" -5", 5},
        {"R$ 10,5", 10.5},    {"-0,00", 0},            {",5", 0.5},                 {"7-", 7},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(leValor(QString::fromUtf8(c.texto), kVirgula), c.valor) << c.texto;
    EXPECT_EQ(separadorDecimal(kBR), kVirgula);
    EXPECT_EQ(separadorDecimal(QLocale::c()), QLatin1Char('.'));
}

TEST(NumEditCore, FixedAndNumberNotation)
{
    // textoFixo writes no thousands dots and textoNumero does, with the same value and decimals.
    EXPECT_EQ(textoFixo(1234567.5, 2, kBR), "1234567,50");
    EXPECT_EQ(textoNumero(1234567.5, 2, kBR), "1.234.567,50");
    EXPECT_EQ(textoFixo(-12.3, 2, kBR), "-12,30");
    // The half is rounded away from zero: -1234.5 without decimals becomes -1.235.
    EXPECT_EQ(textoNumero(-1234.5, 0, kBR), "-1.235");
    EXPECT_EQ(textoFixo(0, 2, kBR), "0,00");
    // A negative value that rounds to zero loses its sign, so the text is never "-0,00" for
    // -0.001.
    EXPECT_EQ(textoFixo(-0.001, 2, kBR), "0,00");
    EXPECT_EQ(textoFixo(42, 0, kBR), "42");
}

TEST(NumEditCore, KeysKeepTheNumberWellFormed)
{
    using R = Resultado;
    struct Caso {
        const char *nome;
        Edicao antes;
        char16_t tecla;
        int decimais;
        // Tells tecla that a further character has no room. The caller supplies it, so the rule
        // can be tested without measuring a font.
        bool naoCabe;
        R resultado;
        const char *texto; // after (when applied)
        int cursor;
    };
    // In "12,34" with the cursor at 4, a 5 overwrites the 4, giving "12,35" and cursor 5; at 5
    // nothing is left to overwrite and the key is refused. A comma typed into "12345" at 1 makes
    // "1,2345", cut to "1,23". Minus toggles the sign and moves the cursor along with the text, 2
    // to 3 or 3 to 2. Lack of room drops a digit but still lets a minus sign be removed, which
    // shortens the text.
    const Caso casos[] = {
        {"digit inside a full decimal part replaces", em("12,34", 4), u'5', 2, false, R::Aplica, "12,35", 5},
        {"digit at the end of a full decimal part", em("12,34", 5), u'5', 2, false, R::Recusa, "12,34", 5},
        {"backspace at the end", em("12,34", 5), kRetrocesso, 2, false, R::Aplica, "12,3", 4},
        {"comma jumps behind the separator", em("12,34", 1), u',', 2, false, R::Aplica, "12,34", 3},
        {"dot is the separator too", em("12,34", 1), u'.', 2, false, R::Aplica, "12,34", 3},
        {"minus on a positive value", em("12,34", 2), u'-', 2, false, R::Aplica, "-12,34", 3},
        {"minus on a negative value", em("-12,34", 3), u'-', 2, false, R::Aplica, "12,34", 2},
        {"minus on zero", em("0,00", 4), u'-', 2, false, R::Aplica, "0,00", 4},
        {"minus over the whole text", em("12,34", 5, 0, 5), u'-', 2, false, R::Aplica, "-", 1},
        {"separator with no decimals", em("12", 2), u',', 0, false, R::Recusa, "12", 2},
        {"letter", em("12", 2), u'a', 2, false, R::Recusa, "12", 2},
        {"space", em("12", 2), u' ', 2, false, R::Recusa, "12", 2},
        {"in front of the minus sign", em("-12", 0), u'5', 2, false, R::Recusa, "-12", 0},
        {"separator typed into a whole number", em("1234", 2), u',', 2, false, R::Aplica, "12,34", 3},
        {"separator cuts what is past the decimals", em("12345", 1), u',', 2, false, R::Aplica, "1,23", 2},
        {"digit in the whole part", em("12,34", 1), u'9', 2, false, R::Aplica, "192,34", 2},
        {"digit typed over the selection", em("12,34", 2, 0, 2), u'7', 2, false, R::Aplica, "7,34", 1},
        {"digit that does not fit is dropped", em("123", 3), u'4', 2, true, R::Aplica, "123", 3},
        {"minus on a negative value that does not fit", em("-123", 4), u'-', 2, true, R::Aplica, "123", 3},
        {"over a selection the width is not checked", em("123", 3, 0, 3), u'4', 2, true, R::Aplica, "4", 1},
        {"copy inside a full decimal part", em("12,34", 4), kCopiar, 2, false, R::Plataforma, "12,34", 4},
        {"copy at the end of a full decimal part", em("12,34", 5), kCopiar, 2, false, R::Plataforma, "12,34", 5},
        {"paste inside a full decimal part", em("12,34", 4), kColar, 2, false, R::Plataforma, "12,34", 4},
        {"cut", em("12,34", 0, 0, 2), kRecortar, 2, false, R::Plataforma, "12,34", 0},
        {"backspace inside a full decimal part", em("12,34", 4), kRetrocesso, 2, false, R::Aplica, "12,4", 3},
    };
    for (const Caso &c : casos) {
        const Efeito r = tecla(c.antes, QChar(c.tecla), c.decimais, kVirgula, c.naoCabe);
        EXPECT_EQ(r.resultado, c.resultado) << c.nome;
        // Text and cursor are compared for applied keys. In the Recusa and Plataforma rows they
        // just show the state the key met.
        if (r.resultado == R::Aplica) {
            EXPECT_EQ(r.edicao.texto, QString::fromUtf8(c.texto)) << c.nome;
            EXPECT_EQ(r.edicao.cursor, c.cursor) << c.nome;
        }
    }
}

TEST(NumEditCore, PastedTextKeepsItsNumber)
{
    struct Caso {
        const char *colado;
        int decimais;
        const char *texto;
    };
    // A pasted number is read whole, exponent included, then rounded to the decimals: "9,999" with
    // two carries over to "10,00", and "1234,56" with none gives "1235". Text without a digit
    // gives an empty string, not zero.
    const Caso casos[] = {
        {"-1.234,5", 2, "-1234,50"},
        {"1234,56", 0, "1235"},
        {"1234,49", 0, "1234"},
        {"0,125", 2, "0,13"},
        {"9,999", 2, "10,00"},
        {"-0,001", 2, "0,00"},
        {"  12  ", 0, "12"},
        {"R$ 1.234,56", 2, "1234,56"},
        {"1E5", 2, "100000,00"},
        {"-1,5e-3", 4, "-0,0015"},
        {"abc", 2, ""},
        {"-", 2, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(textoColado(QString::fromUtf8(c.colado), c.decimais, kBR), QString::fromUtf8(c.texto)) << c.colado;
}

TEST(NumEditCore, GeneralFormatOfTheDisplay)
{
    EXPECT_EQ(formatoGeral(0, kBR), "0");
    EXPECT_EQ(formatoGeral(0.5, kBR), "0,5");
    EXPECT_EQ(formatoGeral(-2.25, kBR), "-2,25");
    // Small and very large values switch to an exponent with no plus sign and no padding zeros,
    // while fifteen whole digits still appear in full.
    EXPECT_EQ(formatoGeral(1e-5, kBR), "1E-5");
    EXPECT_EQ(formatoGeral(1e20, kBR), "1E20");
    EXPECT_EQ(formatoGeral(123456789012345.0, kBR), "123456789012345");
    // The display is read back in whatever state typing left it: a trailing comma, a leading comma
    // and a lone minus all give a value.
    EXPECT_DOUBLE_EQ(valorDoVisor("1E-5", kBR), 1e-5);
    EXPECT_DOUBLE_EQ(valorDoVisor("12,", kBR), 12);
    EXPECT_DOUBLE_EQ(valorDoVisor(",5", kBR), 0.5);
    EXPECT_DOUBLE_EQ(valorDoVisor("-", kBR), 0);
}

TEST(NumEditCore, CalculatorWorksLeftToRight)
{
    struct Caso {
        double abertoEm;
        // Backspace, Enter and Esc are the characters \b, \r and \x1b. The literal with Esc is
        // split in two because the 2 after it would otherwise be read as part of the hexadecimal
        // escape.
        const char *teclas;
        const char *visor;
    };
    // Operators have no precedence: 2+3 gives 5, then times 4 gives 20. A percentage is taken of
    // the left operand, so 200+10% adds 20. A repeated = changes nothing, and a digit after =
    // begins a new number, so 5+2=3+1= ends at 4. Esc drops the current entry and keeps the
    // pending sum; L drops both. The fifteenth digit typed is ignored.
    const Caso casos[] = {
        {0, "2+3*4=", "20"},
        {0, "200+10%=", "220"},
        {0, "10/0=", "E"},
        {0, "99999999*99999999=", "E"},
        {50, "+10=", "60"},
        {0, "1/100000=", "1E-5"},
        {0, "5+5==", "10"},
        {0, "5+5=+1=", "11"},
        {0, "123456789012345", "12345678901234"},
        {0, "12\b", "1"},
        {0, "1\b", "0"},
        {0, "\b", "0"},
        {0, "5t", "-5"},
        {50, "t", "-50"},
        {0, "5+3\x1b" "2=", "7"},
        {0, "5+3L", "0"},
        {0, "5+3L2=", "2"},
        {0, "1,5+1.5=", "3"},
        {0, "1..5", "1,5"},
        {0, "10/0=7", "7"},
        {0, "8-10=", "-2"},
        {0, "9/4\r", "2,25"},
        {0, "5+2=3+1=", "4"},
    };
    for (const Caso &c : casos) {
        // A new calculator for each case keeps a pending operator or an error from reaching the
        // next one.
        Calculadora calc(kBR);
        calc.abre(c.abertoEm);
        for (const char *k = c.teclas; *k; ++k)
            calc.tecla(QLatin1Char(*k));
        EXPECT_EQ(calc.visor(), QString::fromUtf8(c.visor)) << c.teclas;
    }
}

TEST(NumEditCore, CalculatorHandsOverItsValue)
{
    Calculadora calc(kBR);
    calc.abre(50);
    EXPECT_EQ(calc.visor(), "50");
    double v = 0;
    ASSERT_TRUE(calc.valor(v));
    EXPECT_DOUBLE_EQ(v, 50);
    // The first digit replaces the 50 it was opened with. The std::string leaves out the
    // terminating null, which a loop over the bare literal would send as a key.
    for (char k : std::string("1/100000="))
        calc.tecla(QLatin1Char(k));
    ASSERT_TRUE(calc.valor(v));
    EXPECT_DOUBLE_EQ(v, 1e-5);
    for (char k : std::string("10/0="))
        calc.tecla(QLatin1Char(k));
    // In the error state valor reports failure, so the caller has no number to take over.
    EXPECT_FALSE(calc.valor(v));
    // Division by zero starts afresh.
    EXPECT_EQ(calc.acumulador(), 0);
    EXPECT_TRUE(calc.operadorPendente().isNull());
    // Cancel and Ok are still reported in the error state, and neither they nor an unknown key
    // alter the "E" shown.
    EXPECT_EQ(calc.tecla(QLatin1Char('c')), Calculadora::Acao::Cancela);
    EXPECT_EQ(calc.tecla(QLatin1Char('O')), Calculadora::Acao::Ok);
    EXPECT_EQ(calc.tecla(QLatin1Char('x')), Calculadora::Acao::Nenhuma);
    EXPECT_EQ(calc.visor(), "E");
}
