/*
 * Checks the text, number, date, document, folder and line-count helpers in the qorva namespace,
 * and the message sink through which MostraMensagem reports. Most tests run a table of inputs
 * against exact expected results, so the odd cases listed there are the contract that callers rely
 * on. The locale is set up once, before the first test, and affects the whole run; the expected
 * texts are identical in both runs except in the test that checks the locale itself. Files and
 * folders are created in temporary directories that vanish with the test, and message tests
 * install a recording sink for the length of a block.
 */
#include "ErroAplicacao.h"
#include "DestinoMensagens.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

using namespace qorva;

namespace {

// The locale comes from the environment, as in the program. The suite runs
// once under LC_ALL=C and once, with QORVA_TESTE_LOCALE=pt_BR, under the
// Brazilian locale (decimal comma), which must not change a single character.
class LocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A C program starts in the "C" locale whatever the environment says; the empty name is
        // what makes the C library read LC_ALL and its relatives.
        std::setlocale(LC_ALL, "");
        if (qEnvironmentVariable("QORVA_TESTE_LOCALE") != QLatin1String("pt_BR"))
            return;
        // The return value is not looked at here. If pt_BR.UTF-8 is not installed, setlocale
        // changes nothing, and LocaleOfTheRunIsTheOneRequested is the test that notices.
        std::setlocale(LC_ALL, "pt_BR.UTF-8");
        // Qt keeps its own default locale apart from the C library's, so both must be set for the
        // run to cover code that formats through either one.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
};

// Registration has to happen before RUN_ALL_TESTS, which a namespace-scope initializer ensures.
// GoogleTest takes ownership of the environment and deletes it, so it must not be deleted here.
const auto *const localeEnvironment = ::testing::AddGlobalTestEnvironment(new LocaleEnvironment);

// Decodes a UTF-8 literal into characters, so that a letter such as "ã", two bytes in the source,
// is compared as one QChar.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(Funcoes, LocaleOfTheRunIsTheOneRequested)
{
    // A locale that is not installed would leave the C one in place and prove nothing.
    const bool ptBR = qEnvironmentVariable("QORVA_TESTE_LOCALE") == QLatin1String("pt_BR");
    // Without either setting the locale is whatever the machine has, so there is no known decimal
    // point to expect.
    if (!ptBR && qEnvironmentVariable("LC_ALL") != QLatin1String("C"))
        GTEST_SKIP() << "neither the C nor the Brazilian run";
    EXPECT_STREQ(std::localeconv()->decimal_point, ptBR ? "," : ".");
    EXPECT_EQ(QLocale().decimalPoint(), ptBR ? QStringLiteral(",") : QStringLiteral("."));
}

// CompletaBranco pads on the right and cuts the right end. ZeroEsquerda pads on the left but also
// cuts the right end, so "12345" at width 3 is "123". IntZero keeps the right end of the number's
// text, sign included: -5 at width 4 becomes "00-5", and -123 at width 2 becomes "23", losing the
// sign. A width of zero or less gives an empty string instead of an error.
TEST(Funcoes, CutAndPadKeepTheRightSideAndClampWidths)
{
    const QString trezentos = QString(290, QLatin1Char('a')) + QStringLiteral("0123456789");
    struct Case {
        QString got;
        QString want;
    } cases[] = {
        {CompletaBranco(5, QStringLiteral("ABCDEFG")), QStringLiteral("ABCDE")},
        {CompletaBranco(5, QStringLiteral("AB")), QStringLiteral("AB   ")},
        {CompletaBranco(1, QString()), QStringLiteral(" ")},
        {CompletaBranco(0, QStringLiteral("AB")), QString()},
        {CompletaBranco(-3, QStringLiteral("AB")), QString()},
        {ZeroEsquerda(QStringLiteral("12345"), 3), QStringLiteral("123")},
        {ZeroEsquerda(QStringLiteral("7a"), 4), QStringLiteral("007a")},
        {ZeroEsquerda(QStringLiteral("12345"), -1), QString()},
        {Replica(3, QLatin1Char('*')), QStringLiteral("***")},
        {Replica(0, QLatin1Char('*')), QString()},
        {Replica(-2, QLatin1Char('*')), QString()},
        {Direita(trezentos, 10), QStringLiteral("0123456789")},
        {Direita(QStringLiteral("abc"), 5), QStringLiteral("abc")},
        {Direita(QStringLiteral("abc"), 0), QString()},
        {Direita(QStringLiteral("abc"), -1), QString()},
        {IntZero(5, 2), QStringLiteral("05")},
        {IntZero(123, 2), QStringLiteral("23")},
        {IntZero(-5, 4), QStringLiteral("00-5")},
        {IntZero(-123, 2), QStringLiteral("23")},
        {IntZero(0, 6), QStringLiteral("000000")},
        {IntZero(7, 0), QString()},
    };
    // The printed index counts from zero through the table; case 5, for instance, is ZeroEsquerda
    // cutting "12345" to "123".
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// Filtering comes before fitting to the width: "98765-4" becomes "987654", and its last four
// digits are "7654". The X variants also let the letter X through; STRZEROX keeps its case, while
// NUMERICOXTCE turns it into a capital. An empty input still fills the field with zeros, and
// TiraEspaco drops blanks but leaves tabs.
TEST(Funcoes, DigitFieldsKeepDigitsAndLoseTheLeftEnd)
{
    struct Case {
        QString got;
        QString want;
    } cases[] = {
        // ZeroEsquerda keeps the left end, STRZERO the right end.
        {STRZERO(QStringLiteral("12345"), 3), QStringLiteral("345")},
        {STRZERO(QStringLiteral("123.456-7"), 8), QStringLiteral("01234567")},
        {STRZERO(QString(), 4), QStringLiteral("0000")},
        {STRZERO(QStringLiteral("12"), 0), QString()},
        {STRZERO(QStringLiteral("12"), -4), QString()},
        {STRZERO(u("１2³"), 3), QStringLiteral("002")}, // only ASCII digits count
        {STRZEROX(QStringLiteral("12x4X-"), 6), QStringLiteral("012x4X")},
        {STRZERO(QStringLiteral("a1b2"), 4), QStringLiteral("0012")},
        {STRZERO(QStringLiteral("1.234-5"), 6), QStringLiteral("012345")},
        {STRZERO(QStringLiteral(" 12 a/3 "), 2), QStringLiteral("23")},
        {STRZERO(QStringLiteral("12.345.678/0001-90"), 14), QStringLiteral("12345678000190")},
        {STRZERO(QString(), 3), QStringLiteral("000")},
        {NUMERICOXTCE(QStringLiteral("1234-x"), 6), QStringLiteral("01234X")},
        {NUMERICOXTCE(QStringLiteral("12.34 X"), 6), QStringLiteral("01234X")},
        {NUMERICOXTCE(QStringLiteral("98765-4"), 4), QStringLiteral("7654")},
        {SoNumero(QStringLiteral("a1b2-3 ")), QStringLiteral("123")},
        {TiraPonto(QStringLiteral("3.1.90.11")), QStringLiteral("319011")},
        {TiraEspaco(QStringLiteral(" a b\tc ")), QStringLiteral("ab\tc")},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Funcoes, TiraAcentoReplacesExactlyTheTable)
{
    // The two strings pair up by position, so a letter added to the table needs its replacement at
    // the same place in the second one.
    EXPECT_EQ(TiraAcento(u("áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ")),
              QStringLiteral("aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY"));
    // Anything outside the table stays, including letters that look accented.
    EXPECT_EQ(TiraAcento(u("øßŸ€ã1")), u("øßŸ€a1"));
}

// TIRACARACTER deletes blanks and punctuation, while TIRACARACTERTCE turns quotes, slashes,
// backslashes and carriage returns into blanks, then halves runs of blanks pair by pair. Five
// blanks make two pairs and one left over, hence three. In "a' /b" the quote and the slash join
// the real blank in a run of three, which leaves two. Upper-casing touches ASCII only, so "ø"
// stays small.
TEST(Funcoes, CleanersRemovePunctuationAndUpperCaseOnlyAsciiLetters)
{
    struct Case {
        const char *in;
        const char *tiraCaracter;
        const char *tiraCaracterTce;
    } cases[] = {
        {"João D'Ávila-Souza/ME", "JOAODAVILASOUZAME", "JOAO D AVILASOUZA ME"},
        {"a   b", "AB", "A  B"}, // one pass over pairs: three blanks become two
        {"a    b", "AB", "A  B"},
        {"a\"b\\c", "ABC", "A B C"},
        {"a–b´c_d.e`f-g", "ABCDEFG", "ABCDEFG"},
        {"a\rb", "AB", "A B"},
        {"\na\tb\n", "A\tB", "A\tB"}, // tabs and line feeds survive inside, trim takes the ends
        {"  rua ø 1  ", "RUAø1", "RUA ø 1"},
        {"", "", ""},
        // A removed character does not break a run of blanks, and the blanks
        // the quotes and slashes become count in it as well.
        {"a - b", "AB", "A B"},
        {"a' /b", "AB", "A  B"},
        {"a     b", "AB", "A   B"},
        {"'. a_-/", "A", "A"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TIRACARACTER(u(c.in)), u(c.tiraCaracter)) << c.in;
        EXPECT_EQ(TIRACARACTERTCE(u(c.in)), u(c.tiraCaracterTce)) << c.in;
    }
}

// At each CR, LF or tab the text built so far is trimmed and then the separator is added. For
// "a\r\nb" with a blank, the CR gives "a ", the LF trims that to "a" and adds the blank again, so
// one blank remains. With "|" there is nothing to trim, so both stay. Text after the last break is
// never trimmed, which is why "  b  " keeps its blanks.
TEST(Funcoes, TrocaQuebraLinhaTrimsWhatWasBuiltAtEachBreak)
{
    struct Case {
        QString in;
        QString sep;
        QString want;
    } cases[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral(" "), QStringLiteral("a b")},
        {QStringLiteral("a\r\nb"), QStringLiteral("|"), QStringLiteral("a||b")},
        {QStringLiteral("a\tb"), QStringLiteral(";"), QStringLiteral("a;b")},
        {QStringLiteral("  a  \n  b  "), QStringLiteral(" "), QStringLiteral("a   b  ")},
        {QStringLiteral("\nb"), QStringLiteral("|"), QStringLiteral("|b")},
        {QStringLiteral("  sem quebra "), QStringLiteral(" "), QStringLiteral("  sem quebra ")},
        {QStringLiteral("a\n"), QString(), QStringLiteral("a")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrocaQuebraLinha(c.in, c.sep), c.want) << c.in.toStdString();
}

// A carry may lengthen the integer part, as 999.995 becomes 1000,00. A result that rounds to zero
// loses its minus sign, negative places count as zero, and a magnitude such as 1e20 comes out in
// exponent form without regard to the places asked for.
TEST(Funcoes, FormataDecimalRoundsHalfAwayFromZeroWithoutLocale)
{
    struct Case {
        double in;
        int casas;
        const char *want;
    } cases[] = {
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        {-2.5, 0, "-3"},
        {2.5, 0, "3"},
        {1.005, 2, "1,01"}, // by its shortest text, not by the binary value below it
        {0.1 + 0.2, 2, "0,30"},
        {-0.004, 2, "0,00"},
        {-0.0, 1, "0,0"},
        {0.0, 0, "0"},
        {1234567.891, 2, "1234567,89"},
        {999.995, 2, "1000,00"},
        {5, 3, "5,000"},
        {1e-7, 2, "0,00"},
        {0.000123, 5, "0,00012"},
        {1.5, -1, "2"},
        {1e20, 2, "1E20"},
        {-1.5e20, 2, "-1,5E20"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormataDecimal(c.in, c.casas), u(c.want)) << c.in << " casas " << c.casas;
    // The third argument replaces the default comma, for output that needs a decimal point.
    EXPECT_EQ(FormataDecimal(1.5, 2, QLatin1Char('.')), QStringLiteral("1.50"));
}

// Integer digits and decimals share a budget of eighteen. 9223372036854775.807 has 16 integer
// digits, so both requested decimals fit and .807 rounds to ,81.
TEST(Funcoes, FormataDecimalOverDecimalKeepsEighteenSignificantDigits)
{
    struct Case {
        const char *in;
        int casas;
        const char *want;
    } cases[] = {
        {"0.125", 2, "0,13"},
        {"-2.5", 0, "-3"},
        {"1234.5", 4, "1234,5000"},
        {"-0.0049", 2, "0,00"},
        {"9223372036854775.807", 2, "9223372036854775,81"},
        // 17 integer digits leave room for one decimal only; the second is a zero.
        {"12345678901234567.89", 2, "12345678901234567,90"},
        {"0.00000000000000000001", 20, "0,000000000000000000"}, // at most 18 places
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormataDecimal(Decimal::deTexto(std::string_view(c.in)), c.casas), u(c.want)) << c.in;
    // Nineteen integer digits exceed the budget even without decimals, so the value is rounded to
    // eighteen digits, 6789 at the end becoming 679, and written with an exponent.
    EXPECT_EQ(FormataDecimal(Decimal(1234567890123456789, 0), 2), QStringLiteral("1,23456789012345679E18"));
}

// Arredonda shares the rules of FormataDecimal: halves move away from zero, and a Decimal result
// carries the requested places, so 7 becomes "7.00" and not "7".
TEST(Funcoes, ArredondaReadsTheFormattedTextBack)
{
    EXPECT_EQ(Arredonda(Decimal::deTexto(std::string_view("2.345")), 2), Decimal::deTexto(std::string_view("2.35")));
    EXPECT_EQ(Arredonda(Decimal::deTexto(std::string_view("-2.345")), 2).emTexto(), "-2.35");
    EXPECT_EQ(Arredonda(Decimal::deTexto(std::string_view("7")), 2).emTexto(), "7.00");
    EXPECT_TRUE(Arredonda(Decimal::deTexto(std::string_view("-0.004")), 2).zero());
    // Two places were asked for, but 17 integer digits leave room for one, so .89 becomes .9.
    EXPECT_EQ(Arredonda(Decimal::deTexto(std::string_view("12345678901234567.89")), 2),
              Decimal::deTexto(std::string_view("12345678901234567.9")));
    EXPECT_DOUBLE_EQ(Arredonda(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(Arredonda(-2.345, 2), -2.35);
    EXPECT_DOUBLE_EQ(Arredonda(-2.5, 0), -3.0);
    EXPECT_DOUBLE_EQ(Arredonda(1e20, 2), 1e20);
}

TEST(Funcoes, DatesAndMonthEnds)
{
    EXPECT_EQ(DataDDMMAAAA(QDate(2024, 3, 5)), QStringLiteral("05032024"));
    EXPECT_EQ(DataDDMMAAAA(QDate(987, 12, 31)), QStringLiteral("31120987"));
    // An invalid date does not give an empty text but 30121899, one of the forms that DataVazia
    // recognises as blank.
    EXPECT_EQ(DataDDMMAAAA(QDate()), QStringLiteral("30121899"));

    // A month outside 1 to 12 yields 31 instead of failing. The years 1900 and 2000 cover the
    // century rule: only a century divisible by 400 is a leap year.
    struct Case {
        int mes, ano, dias;
    } cases[] = {{2, 2024, 29}, {2, 2023, 28}, {2, 1900, 28}, {2, 2000, 29}, {12, 2023, 31}, {1, 2023, 31},
                 {4, 2023, 30}, {11, 2023, 30}, {13, 2023, 31}, {0, 2023, 31}, {-4, 2023, 31}};
    for (const auto &c : cases)
        EXPECT_EQ(UltimoDiaMes(c.mes, c.ano), c.dias) << c.mes << "/" << c.ano;
}

// Surrounding white space is ignored, and 30 December 1899 counts as blank with day and month in
// either order. An input mask with only its slashes is blank too. Only dots, slashes or no
// separator are accepted with zeros, so "00-00-0000" is not blank, and neither is the neighbouring
// day 31/12/1899.
TEST(Funcoes, DataVaziaKnowsEveryFormOfTheBlankDate)
{
    for (const char *blank : {"", "   ", "30.12.1899", "12.30.1899", "30/12/1899", "12/30/1899", "30121899",
                              "12301899", "  /  /    ", "/  /", "00/00/0000", "00.00.0000", "00000000",
                              " 30/12/1899\t"})
        EXPECT_TRUE(DataVazia(QString::fromLatin1(blank))) << '"' << blank << '"';
    for (const char *date : {"01/01/2024", "31/12/1899", "0", "30/12/1899x", "00-00-0000"})
        EXPECT_FALSE(DataVazia(QString::fromLatin1(date))) << date;
}

TEST(Funcoes, TextoVazioIsTrueForBlanksOnly)
{
    EXPECT_TRUE(TextoVazio(QString()));
    EXPECT_TRUE(TextoVazio(QString(300, QLatin1Char(' '))));
    // The one character that differs stands last, so a check that stops before the end of a long
    // text would fail here.
    EXPECT_FALSE(TextoVazio(QString(299, QLatin1Char(' ')) + QLatin1Char('x')));
    // Only the space character counts as blank here, unlike in DataVazia, which also trims tabs.
    EXPECT_FALSE(TextoVazio(QStringLiteral("\t")));
}

// The functions take bare digits of the exact length, so callers must strip punctuation first.
// Only the check digits are computed: eleven zeros satisfy the arithmetic and pass. For 529982247
// the weights 10 down to 2 sum to 295, remainder 9 by 11, giving the digit 2; the second round
// sums to 347, remainder 6, giving 5. The refused variants ending in 24 and 15 each break one of
// these two digits.
TEST(Funcoes, ValidaCPFAndCNPJCheckDigitsAndRefuseOtherShapes)
{
    for (const char *ok : {"52998224725", "11144477735", "00000000000"})
        EXPECT_TRUE(ValidaCPF(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"52998224724", "52998224715", "529.982.247-25", "5299822472", "529982247250",
                            "5299822472a", ""})
        EXPECT_FALSE(ValidaCPF(QString::fromLatin1(bad))) << bad;

    for (const char *ok : {"11222333000181", "11444777000161"})
        EXPECT_TRUE(ValidaCNPJ(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"11222333000182", "11222333000191", "11.222.333/0001-81", "1122233300018",
                            "112223330001810", ""})
        EXPECT_FALSE(ValidaCNPJ(QString::fromLatin1(bad))) << bad;
}

TEST(Funcoes, SmallConversions)
{
    EXPECT_EQ(BoolToSN(true), QStringLiteral("S"));
    EXPECT_EQ(BoolToSN(false), QStringLiteral("N"));
    // Only a lone capital S means true; a padded, lower-case or longer text reads as false.
    EXPECT_TRUE(SNToBool(QStringLiteral("S")));
    for (const char *no : {"s", " S", "S ", "", "N", "SIM"})
        EXPECT_FALSE(SNToBool(QString::fromLatin1(no))) << no;
}

TEST(Funcoes, VerificaPastaAnswersWhetherTheFolderExists)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString nova = tmp.filePath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(VerificaPasta(tmp.path()));
    // Asking without the second argument must leave the disk untouched, which the next check
    // confirms; with true, the missing parents are created as well.
    EXPECT_FALSE(VerificaPasta(nova));
    EXPECT_FALSE(QDir(nova).exists());
    EXPECT_TRUE(VerificaPasta(nova, true));
    EXPECT_TRUE(QDir(nova).exists());

    // A folder that cannot be created (its parent is a file) is reported as missing.
    QFile arquivo(tmp.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_FALSE(VerificaPasta(arquivo.fileName() + QStringLiteral("/sub"), true));
    // A path that exists but is a file does not count as a folder.
    EXPECT_FALSE(VerificaPasta(arquivo.fileName()));
    EXPECT_FALSE(VerificaPasta(QString(), true));
}

// Slash and backslash both count as separators on every platform, and a whole run of them is
// removed, even a mixed one. The root "/" is kept, since stripping it would leave an empty path. A
// trailing blank hides the separator, because the text is not trimmed.
TEST(Funcoes, AFolderTypedWithOrWithoutItsFinalSeparatorIsTheSameFolder)
{
    const struct {
        const char *digitado, *pasta;
        bool termina;
    } casos[] = {
        {"/dados/pad", "/dados/pad", false},   {"/dados/pad/", "/dados/pad", true},
        {"/dados/pad//", "/dados/pad", true},  {"C:\\PAD\\", "C:\\PAD", true},
        {"C:\\PAD/\\", "C:\\PAD", true}, {"/", "/", true},
        {"", "", false},                       {" /dados/ ", " /dados/ ", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(TerminaComSeparador(QString::fromUtf8(c.digitado)), c.termina);
        EXPECT_EQ(SemSeparadorFinal(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.pasta));
    }
}

// CR, LF and the pair CR LF each end one line, and a last line without an ending still counts, so
// "a" and "a\n" are both 1. In the long case the CR is byte 65536 and the LF the first byte after
// it, which places the pair across a 64 KiB boundary.
TEST(Funcoes, ContaLinhasCountsEveryLineEnd)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A CR LF pair split across the read buffer still counts once.
    const QByteArray longa = QByteArray(65535, 'x') + "\r\ny";
    struct Case {
        QByteArray content;
        int lines;
    } cases[] = {{"", 0},           {"a", 1},         {"a\n", 1},    {"a\r\nb", 2}, {"a\r\nb\r\n", 2},
                 {"\n\n", 2},       {"a\rb", 2},      {"\r\n", 1},   {longa, 2}};
    for (const auto &c : cases) {
        QFile f(tmp.filePath(QStringLiteral("linhas.txt")));
        // The same file name serves all cases, so the previous content must be truncated away.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        // Closing writes out what QFile still buffers; counting before that could read a shorter
        // file.
        f.close();
        EXPECT_EQ(ContaLinhas(f.fileName()), c.lines) << c.content.left(20).toStdString();
    }
    // A file that cannot be read raises an error, so that it is not mistaken for an empty one with
    // 0 lines.
    EXPECT_THROW(ContaLinhas(tmp.filePath(QStringLiteral("nao-existe.txt"))), ErroAplicacao);
}

TEST(DestinoMensagens, MostraMensagemGoesThroughTheInstalledSink)
{
    // Declared outside the block below because the sink must outlive the scope that installs it,
    // and its entries are read after that scope has ended.
    DestinoMensagensGravadas rec;
    {
        DestinoMensagensNoEscopo scope(&rec);
        rec.resposta = BotaoMensagem::Sim;
        EXPECT_EQ(MostraMensagem(QStringLiteral("Continuar?"), TipoMensagem::Confirmacao,
                                 BotaoMensagem::Sim | BotaoMensagem::Nao),
                  BotaoMensagem::Sim);
        rec.resposta = BotaoMensagem::Repete; // not offered: the cautious answer
        EXPECT_EQ(MostraMensagem(QStringLiteral("Apagar?"), TipoMensagem::Confirmacao,
                                 BotaoMensagem::Sim | BotaoMensagem::Nao),
                  BotaoMensagem::Nao);
        // The stored answer is still Repete, which this message does not offer either, so the
        // result falls back to Ok, the cautious choice among the default buttons.
        EXPECT_EQ(MostraMensagem(QStringLiteral("Salvo com sucesso!"), TipoMensagem::Informacao),
                  BotaoMensagem::Ok);
        // Calling the sink directly lets the caller choose the caption, whereas MostraMensagem
        // derives it from the message kind. The answer comes back as a plain int here.
        EXPECT_EQ(destinoMensagens()->mostra(TipoMensagem::Erro, QStringLiteral("Erro na Base de Dados"),
                                      QStringLiteral("x"), BotaoMensagem::Ok),
                  static_cast<int>(BotaoMensagem::Ok));
    }
    // Leaving the block must uninstall the recorder; otherwise later messages would go to an
    // object that may no longer exist.
    EXPECT_NE(destinoMensagens(), &rec);
    // An assertion that stops the test, since the indexes below would run past the end of a
    // shorter list.
    ASSERT_EQ(rec.entradas.size(), 4u);
    EXPECT_EQ(rec.entradas[0].titulo, u("Confirmação"));
    EXPECT_EQ(rec.entradas[0].texto, QStringLiteral("Continuar?"));
    EXPECT_EQ(rec.entradas[0].botoes, BotaoMensagem::Sim | BotaoMensagem::Nao);
    EXPECT_EQ(rec.entradas[2].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(rec.entradas[2].titulo, u("Informação"));
    EXPECT_EQ(rec.entradas[3].titulo, QStringLiteral("Erro na Base de Dados"));

    struct Case {
        TipoMensagem kind;
        const char *caption;
    } captions[] = {{TipoMensagem::Aviso, "Aviso"}, {TipoMensagem::Erro, "Erro"}, {TipoMensagem::Personalizada, "QORVA"}};
    for (const auto &c : captions) {
        DestinoMensagensNoEscopo scope(&rec);
        MostraMensagem(QStringLiteral("t"), c.kind);
        // The recorder still holds the four earlier entries, so the newest one is read from the
        // back.
        EXPECT_EQ(rec.entradas.back().titulo, u(c.caption));
    }
}

// Cancela wins over Nao, and Nao over Sim, so an unanswered question never counts as consent while
// a refusal is on offer. With no buttons at all the result is Nenhum.
TEST(DestinoMensagens, CautiousButtonPrefersTheSafeAnswer)
{
    EXPECT_EQ(botaoCauteloso(BotaoMensagem::Sim | BotaoMensagem::Nao | BotaoMensagem::Cancela), BotaoMensagem::Cancela);
    EXPECT_EQ(botaoCauteloso(BotaoMensagem::Sim | BotaoMensagem::Nao), BotaoMensagem::Nao);
    EXPECT_EQ(botaoCauteloso(BotaoMensagem::Ok), BotaoMensagem::Ok);
    EXPECT_EQ(botaoCauteloso(BotoesMensagem()), BotaoMensagem::Nenhum);
}
