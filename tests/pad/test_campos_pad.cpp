/*
 * Checks how values become the fixed-width fields of the PAD files, and how number fields are read
 * back. Single encoders come first, as text functions and as functions that append Windows-1252
 * bytes to a buffer; then whole lines, where a builder walks through a layout's fields in order
 * and encodes each value by its field's kind. The byte and text routes must agree, so many cases
 * run through both. Tables of start columns and widths pin the layouts themselves. Amounts too
 * wide for their field gather in a list shared by the encoders, which some tests empty by reading
 * it.
 */
#include "CamposPAD.h"
#include "CamposTexto.h"
#include "LayoutsPAD.h"
#include "Win1252.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

using namespace qorva;
using namespace qorva::pad;

namespace {
Decimal d(const char *texto) { return Decimal::deTexto(std::string_view(texto)); }

// A description cleaned as the journal writes it, from text to text.
QString textoLimpo(const QString &valor, int n)
{
    // The cleaner under test works on Windows-1252 bytes, so the text is encoded before the call
    // and decoded after it.
    const QByteArray bytes = paraWin1252(valor);
    QByteArray l;
    campos::textoLimpo(l, std::string_view(bytes.constData(), std::size_t(bytes.size())), n);
    return deWin1252(l);
}
} // namespace

TEST(CamposPAD, AmountsInCentsWithTheirSignDecidedAfterRounding)
{
    // Each row gives the three forms of one amount: digits alone, digits with the sign inside the
    // field, and the sign alone. The sign takes a position of the field when it is written:
    // -1234.5 is 123450 cents, filled to thirteen digits without a sign but to twelve after the
    // "-". For -12345678.91 in eight positions the digits are 1234567891, so the plain form keeps
    // 34567891 and the signed form just 4567891.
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
        // The sign apart is decided on the rounded amount too: -0.004 becomes zero cents and gives
        // "+", while -0.005 becomes one cent and gives "-".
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

    // Texts behave the other way round from codes: they are filled with blanks on the right and
    // lose their end when too long.
    EXPECT_EQ(Texto(QStringLiteral("São João"), 10), QStringLiteral("São João  "));
    EXPECT_EQ(Texto(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    // CR and LF are replaced one by one, so a Windows line break leaves two blanks here. Replacing
    // keeps the count of characters, on which the width depends.
    EXPECT_EQ(Texto(QStringLiteral("a\r\nb\tc"), 8), QStringLiteral("a  b c  "));
    EXPECT_EQ(Texto(QString(), 4), QStringLiteral("    "));
    // Breaks become single blanks, then the text is cleaned and padded.
    EXPECT_EQ(textoLimpo(QStringLiteral("Pagto.\r\nNF 12/2024 - João"), 30),
              QStringLiteral("PAGTO NF 12 2024 JOAO         "));
    // A break that got into a field would split the record in two, so both text encoders are
    // checked for leftovers as well as for the width.
    for (const QString &s : {Texto(QStringLiteral("x\ry\nz\t"), 10), textoLimpo(QStringLiteral("x\ry\nz\t"), 10)}) {
        EXPECT_EQ(s.size(), 10);
        EXPECT_FALSE(s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\t')));
    }

    EXPECT_EQ(Data(QDate(2024, 3, 31)), QStringLiteral("31032024"));
    // A composed date passes through the code encoder unchanged, leading zero included, since it
    // is already eight digits.
    EXPECT_EQ(Codigo(Data(QDate(2024, 3, 1)), 8), QStringLiteral("01032024"));
    QByteArray brancos;
    campos::repete(brancos, ' ', 3);
    EXPECT_EQ(brancos, QByteArray("   "));
    EXPECT_EQ(Zeros(6), QStringLiteral("000000"));
    EXPECT_EQ(Zeros(0), QString());
}

TEST(CamposPAD, LevelsOfExpenseItemsAndAccounts)
{
    // The level follows from the position of the last digit that is not zero, with groups ending
    // at positions 1, 2, 3, 4, 6, 8, 10 and 12. So 31900400000000 is level 5 by its sixth digit
    // although its fourth is zero, and 31910000000000 is level 4. A code filled to its fourteenth
    // digit, or one as short as "3190", gives "0".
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

    // Accounts have thirteen digits and other groups. The first six levels take one digit each;
    // then eight significant digits give level 7, ten or eleven give level 8, and twelve or
    // thirteen give level 9. A last significant digit in the middle of a group counts for the
    // whole group, as 1111111111100 shows.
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
    // The buffer starts with a "|" that must still be there afterwards: the encoders append to the
    // line and may not clear or overwrite what it holds.
    const auto campo = [](auto escreve) {
        QByteArray l("|");
        escreve(l);
        return l.toStdString();
    };
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, "1.2-3", 6); }), "|000123");
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, "98765432", 4); }), "|5432");
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, "", 4); }), "|0000");
    // A code has no place for a sign, so the minus is dropped and 42 is filled to four digits.
    EXPECT_EQ(campo([](QByteArray &l) { campos::codigo(l, qint64(-42), 4); }), "|0042");
    // Byte amounts arrive as whole cents, so nothing is rounded here, and the unsigned form writes
    // the absolute value.
    EXPECT_EQ(campo([](QByteArray &l) { campos::valor(l, -123450, 13); }), "|0000000123450");
    EXPECT_EQ(campo([](QByteArray &l) { campos::texto(l, "S\xE3o\tJo\r\n", 10); }), "|S\xE3o Jo    ");
    EXPECT_EQ(campo([](QByteArray &l) { campos::texto(l, "ABCDEF", 3); }), "|ABC");
    EXPECT_EQ(campo([](QByteArray &l) { campos::data(l, QDate(2024, 3, 5)); }), "|05032024");
    // An invalid date still has to fill its eight positions; it comes out as 30 December 1899.
    EXPECT_EQ(campo([](QByteArray &l) { campos::data(l, QDate()); }), "|30121899");
    EXPECT_EQ(campo([](QByteArray &l) { campos::repete(l, '0', 3); }), "|000");
    EXPECT_EQ(campo([](QByteArray &l) { campos::valorComSinal(l, -5000, 13); }), "|-000000005000");
    EXPECT_EQ(campo([](QByteArray &l) { campos::valorComSinal(l, 5000, 13); }), "|0000000005000");
    EXPECT_EQ(campo([](QByteArray &l) { campos::zeroEsquerda(l, "7", 2); }), "|07");
    // This filler cuts on the right, "1234" to "123", whereas a code of the same length would keep
    // its last digits. The two cannot be exchanged for values longer than their field.
    EXPECT_EQ(campo([](QByteArray &l) { campos::zeroEsquerda(l, "1234", 3); }), "|123");
    EXPECT_EQ(campo([](QByteArray &l) { campos::zeroEsquerda(l, "", 3); }), "|000");
    // An amount wider than its field keeps its rightmost digits and is kept
    // aside for the file to report.
    ValoresExcedentes();
    // 12345678912 cents has eleven digits, so the first three are lost in a field of eight. What
    // is kept aside is the full amount, 123456789.12, together with the width it did not fit.
    EXPECT_EQ(campo([](QByteArray &l) { campos::valor(l, 12345678912, 8); }), "|45678912");
    const auto excedentes = ValoresExcedentes();
    ASSERT_EQ(excedentes.size(), 1u);
    EXPECT_EQ(excedentes[0].valor.emTexto(), "123456789.12");
    EXPECT_EQ(excedentes[0].digitos, 8);
}

// A record built field by field as bytes (the previous-period files read
// their tables so) is the record of the text encoders, byte for byte.
TEST(CamposPAD, ByteLineOfALayoutEqualsItsTextLine)
{
    // BREC_ANT, worked out by hand: code and unit zero-filled to 20 and 4, a
    // signed budget of -50.00, the description's line break as blanks, a
    // one-character level number filled to two and an empty complement as zeros.
    QByteArray l("|");
    // The same texto call serves codes, zero-filled numbers and descriptions: the kind of the
    // field whose turn it is decides the encoding. The order of the calls is therefore the order
    // of the layout, and leaving one out would shift every later value into the wrong field.
    const QByteArrayView brec = LinhaBytesPAD(LayoutBREC_ANT(), l)
                                    .texto("1112.50.1.1")
                                    .texto("201")
                                    .valorComSinal(-5000)
                                    .valorComSinal(123456)
                                    .texto("1")
                                    .texto("IPTU\r\nPr\xF3prio")
                                    .texto("A")
                                    .texto("7")
                                    .texto("1")
                                    .codigo("")
                                    .linha();
    const std::string esperado = "00000000000011125011"
                                 "0201"
                                 "-000000005000"
                                 "0000000123456"
                                 "0001" +
                                 ("IPTU  Pr\xF3prio" + std::string(170 - 13, ' ')) + "A07001" + "0000";
    EXPECT_EQ(brec.toByteArray().toStdString(), esperado);
    EXPECT_EQ(l.toStdString(), "|" + esperado); // appended after what the buffer held

    // Each kind of value against LayoutPAD::linha on the same values.
    struct Zeros {};
    // These local types only label values, so that the visitor below can choose the builder call.
    // Inside this test their names hide the encoders called Valor, Codigo and Zeros, which is why
    // those are called with pad:: in front.
    struct Sem {
        std::int64_t centavos;
    }; // absolute amount of a composed field
    struct Codigo {
        const char *texto;
    }; // digits of a composed field
    using Valor = std::variant<const char *, std::int64_t, Sem, Codigo, Zeros>;
    const struct {
        const LayoutPAD &layout;
        std::vector<Valor> valores;
    } casos[] = {
        {LayoutBVER_ANT(),
         {"1.1.1.1.1.01", "0101", Sem{10050}, Zeros{}, std::int64_t(-1550), std::int64_t(99999999999999),
          Zeros{}, Sem{0}, "Caixa\tGeral \xC7", "A", "9", " ", "S", "D", "P"}},
        {LayoutREC_ANT(),
         {"9999", "x7", std::int64_t(1), std::int64_t(-1), std::int64_t(0), std::int64_t(-123456789012),
          std::int64_t(5), std::int64_t(6), std::int64_t(7), std::int64_t(8), std::int64_t(9), std::int64_t(10),
          std::int64_t(11), std::int64_t(-12), "12345", "1-2", Codigo{"0012"}}},
    };
    // Each value is handed to both routes in step: straight to the byte builder, and as a
    // ValorCampo into the list that LayoutPAD::linha encodes at the end.
    for (const auto &c : casos) {
        QByteArray bytes;
        LinhaBytesPAD b(c.layout, bytes);
        std::vector<ValorCampo> textos;
        for (std::size_t i = 0; i < c.valores.size(); ++i) {
            // Composed fields are not encoded by the text layout, so the test writes them itself
            // and needs the width that the byte builder takes from the layout.
            const int largura = c.layout.campos()[i].tamanho;
            const bool pronto = c.layout.campos()[i].tipo == TipoCampo::Pronto;
            std::visit(
                [&](const auto &v) {
                    using T = std::decay_t<decltype(v)>;
                    // The branch is chosen at compile time, since each alternative of the variant
                    // calls a different builder method and would not compile with the others'
                    // types.
                    if constexpr (std::is_same_v<T, const char *>) {
                        b.texto(v);
                        // The bytes are decoded as Windows-1252 for the text route. Reading them
                        // as another encoding would change letters such as \xC7 and make the
                        // comparison fail for the wrong reason.
                        textos.emplace_back(deWin1252(QByteArray(v)));
                    } else if constexpr (std::is_same_v<T, std::int64_t>) {
                        b.valorComSinal(v);
                        // A composed field takes the signed amount already written as text, while
                        // an amount field takes the Decimal and lets the layout write it.
                        if (pronto)
                            textos.emplace_back(ValorComSinal(Decimal::deCentavos(v), largura));
                        else
                            textos.emplace_back(Decimal::deCentavos(v));
                    } else if constexpr (std::is_same_v<T, Sem>) {
                        b.valor(v.centavos);
                        textos.emplace_back(pad::Valor(Decimal::deCentavos(v.centavos), largura));
                    } else if constexpr (std::is_same_v<T, Codigo>) {
                        b.codigo(v.texto);
                        textos.emplace_back(pad::Codigo(QString::fromLatin1(v.texto), largura));
                    } else {
                        b.zeros();
                        textos.emplace_back(pad::Zeros(largura));
                    }
                },
                c.valores[i]);
        }
        // Reading the list here discards any amounts these cases put aside for being too wide, so
        // that they do not turn up in a later check.
        ValoresExcedentes();
        const QByteArray linha = b.linha().toByteArray();
        // The size is checked on its own, so that a wrong width is reported as such before the
        // comparison of the bytes.
        EXPECT_EQ(linha.size(), c.layout.tamanho()) << c.layout.arquivo().toStdString();
        EXPECT_EQ(linha, paraWin1252(c.layout.linha(textos))) << c.layout.arquivo().toStdString();
    }

    // A value of the wrong kind, a composed value of another width, a line
    // left short or given too much: program errors.
    QByteArray x;
    // The third field is a composed amount, which must arrive at its full width; three characters
    // are refused rather than filled.
    EXPECT_THROW(LinhaBytesPAD(LayoutBVER_ANT(), x).texto("1").texto("1").texto("123"), std::logic_error);
    // The first field is an account code, so neither form of amount may go into it.
    EXPECT_THROW(LinhaBytesPAD(LayoutBVER_ANT(), x).valorComSinal(1), std::logic_error);
    EXPECT_THROW(LinhaBytesPAD(LayoutBVER_ANT(), x).valor(1), std::logic_error);
    EXPECT_THROW(LinhaBytesPAD(LayoutBREC_ANT(), x).texto("1").texto("1").texto("1").valorComSinal(1).texto("1").texto("x")
                     .texto("x").texto("x").texto("x").texto("x"), std::logic_error);
    EXPECT_THROW(LinhaBytesPAD(LayoutBREC_ANT(), x).texto("1").linha(), std::logic_error);
    {
        // Two codes, twelve amounts and three closing values fill the layout, so the next value
        // has no field left and must be refused.
        LinhaBytesPAD r(LayoutREC_ANT(), x);
        r.texto("1").texto("1");
        for (int m = 0; m < 12; ++m)
            r.valorComSinal(0);
        r.texto("1").texto("1").codigo("1");
        EXPECT_THROW(r.texto("1"), std::logic_error);
    }
}

// A description cleaned on its bytes is the text the same bytes give through
// the text rules (breaks replaced, TIRACARACTERTCE, Texto): line breaks, the
// removed and blanked characters, the one-pass halving of blanks, accents and
// lower case, and the trimmed ends.
TEST(CamposPAD, CleanTextOnBytesEqualsTheCleanedText)
{
    // The first row shows the two treatments side by side: the dots vanish and join b to c, while
    // the hyphen with the blanks around it ends as a single blank. In "   x" the ends are trimmed
    // before the cut to three positions; the other order would leave just blanks. The bytes \x81
    // and \x9F pass unchanged, whereas \xFF becomes a plain Y.
    const struct {
        const char *bytes;
        int n;
        const char *esperado;
    } casos[] = {
        {"  a - b..c  ", 10, "A BC      "},
        {"S\xE3o\tJo\xE3o/Ma'ria", 20, "SAO JOAO MA RIA     "},
        {"   x", 3, "X  "},
        {"a\n  \n b", 4, "A B "},
        {"\xB4\x96_`x\"y\\z", 6, "X Y Z "},
        {"\x81z\x9F\xFF\xC7\xE7", 6, "\x81Z\x9FYCC"},
        {"\x01 abc \x1F", 5, "ABC  "},
        {"abcdef", 3, "ABC"},
        {"", 2, "  "},
    };
    for (const auto &c : casos) {
        QByteArray l;
        campos::textoLimpo(l, c.bytes, c.n);
        EXPECT_EQ(l.toStdString(), std::string(c.esperado)) << c.bytes;
    }
    // Every byte between letters and blanks, every pair of the bytes the
    // cleaning treats apart, and many mixed texts: the same bytes as the text path.
    const auto confere = [](const std::string &b, int n) {
        QByteArray l;
        campos::textoLimpo(l, b, n);
        // The slower route is the reference: decode, replace the breaks, clean, cut or fill to the
        // width, encode again. The byte version has to repeat the result of this whole order of
        // steps.
        const QString texto = deWin1252(b);
        // A failed ASSERT here leaves only the lambda, so the loops go on and report every
        // differing text. The text is shown in hexadecimal because many of these bytes cannot be
        // printed.
        const QByteArray esperado = paraWin1252(Texto(TIRACARACTERTCE(TrocaQuebraLinha(texto, QStringLiteral(" "))), n));
        ASSERT_EQ(l, esperado) << QByteArray::fromStdString(b).toHex().toStdString();
    };
    // The four moulds put each byte inside a text, alone, doubled between blanks, and next to a
    // run of blanks, since trimming and the joining of blanks depend on the neighbours. Every %c
    // in a mould takes the same byte.
    for (int x = 0; x < 256; ++x)
        for (const char *molde : {"a%c b", "%c", " %c%c ", "x %c  y"}) {
            std::string b;
            // The comma expression steps over the "c" of the placeholder before giving the byte.
            // Appending to a std::string also lets the zero byte through, which would end a C
            // string.
            for (const char *p = molde; *p; ++p)
                b += (*p == '%' && p[1] == 'c') ? (++p, char(x)) : *p;
            confere(b, 12);
        }
    // Pairs are tried in both orders between q and w, so that neither byte stands at an end where
    // trimming could hide a difference.
    const std::string especiais = "\t\n\r '\"\\/-`_.aZ\x01\x1F\x7F\x81\x96\x9F\xA0\xB4\xC3\xE3\xFF";
    for (char x : especiais)
        for (char y : especiais)
            confere(std::string{'q', x, y, 'w'}, 6);
    // The seed is fixed, so each run tests the same texts and a failure can be repeated. The
    // lengths go from 0 to 189, past the width of 150, so filling and cutting are both covered.
    unsigned semente = 12345;
    for (int i = 0; i < 2000; ++i) {
        std::string b(std::size_t(i % 190), ' ');
        for (char &c : b) {
            semente = semente * 1103515245u + 12345u;
            // The index comes from the higher bits, because the lowest bits of such a generator
            // repeat after a few steps.
            c = especiais[(semente >> 16) % especiais.size()];
        }
        confere(b, 150);
    }
}

// Fields read back by their kind: the year and the codes are plain numbers,
// written without a sign, so "-020" or "+202" is refused, never read as -20
// or 202; only a signed amount takes its "-".
TEST(CamposPAD, APlainNumberFieldReadBackRefusesASign)
{
    const CampoPAD &ano = LayoutORGAO().campo(u"ANO");
    const CampoPAD &nivel = LayoutBAL_REC().campo(u"NIVEL"); // zero-filled
    const CampoPAD &valor = LayoutBAL_REC().campo(u"ORCADA");
    const CampoPAD &nome = LayoutORGAO().campo(u"NOME");
    // The cases below rest on these two kinds. If a layout changed one, the test stops here
    // instead of failing further on for reasons hard to trace.
    ASSERT_EQ(ano.tipo, TipoCampo::Codigo);
    ASSERT_EQ(nivel.tipo, TipoCampo::ZeroEsquerda);

    // The whole field must be digits: "0020" is 20, but a blank, a sign or a letter O anywhere is
    // refused. Ignoring such characters would turn a shifted column into a plausible number, as "
    // 202" into 202.
    const struct {
        const char *campo;
        qint64 esperado; // -1: refused
    } anos[] = {
        {"2023", 2023}, {"0020", 20},  {" 202", -1}, {"202 ", -1}, {"-020", -1}, {"+202", -1},
        {"20-3", -1},   {"202+", -1},  {"    ", -1}, {"20 3", -1}, {"2O23", -1},
    };
    for (const auto &c : anos) {
        const QString campo = QString::fromUtf8(c.campo);
        if (c.esperado < 0)
            EXPECT_THROW(LeInteiroCampo(ano, campo), std::invalid_argument) << c.campo;
        else
            EXPECT_EQ(LeInteiroCampo(ano, campo), c.esperado) << c.campo;
    }
    // The reason says which refusal it is.
    try {
        // The exception is caught by hand because EXPECT_THROW checks its type and not its
        // message; without the ADD_FAILURE a call that did not throw would pass unseen.
        LeInteiroCampo(ano, u"-020");
        ADD_FAILURE() << "aceitou o sinal";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("sinal não admitido em campo numérico"));
    }
    // A blank beside the digits is refused as a sign is: " 202" is not 202.
    for (const char16_t *campo : {u" 202", u"202 ", u"20 3"}) {
        try {
            LeInteiroCampo(ano, campo);
            ADD_FAILURE() << "aceitou o espaço";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("espaço não admitido em campo numérico"));
        }
    }
    EXPECT_THROW(ConfereSinal(ano, u" 202"), std::invalid_argument);
    // The two functions differ here: the check lets an all-blank field through, while
    // LeInteiroCampo refuses the same four blanks because there is no number to return.
    EXPECT_NO_THROW(ConfereSinal(ano, u"    ")); // all blank: an absent value

    // The sign check by kind, whatever the field is then taken as.
    EXPECT_THROW(ConfereSinal(ano, u"+202"), std::invalid_argument);
    // Zero-filled fields follow the same rule as codes: a leading zero is fine, a sign is not.
    EXPECT_THROW(ConfereSinal(nivel, u"-8"), std::invalid_argument);
    EXPECT_NO_THROW(ConfereSinal(nivel, u"08"));
    EXPECT_NO_THROW(ConfereSinal(valor, u"-000000000150"));
    // In a text the hyphen is ordinary content, so the check has to look at the field's kind
    // before it looks at the characters.
    EXPECT_NO_THROW(ConfereSinal(nome, u"SAO JOSE - CENTRO"));
    EXPECT_TRUE(NumeroSemSinal(TipoCampo::Codigo));
    EXPECT_TRUE(NumeroSemSinal(TipoCampo::ZeroEsquerda));
    EXPECT_FALSE(NumeroSemSinal(TipoCampo::ValorComSinal));
    EXPECT_FALSE(NumeroSemSinal(TipoCampo::Texto));
    EXPECT_FALSE(NumeroSemSinal(TipoCampo::Pronto));
    // Only a plain-number field is read as an integer.
    EXPECT_THROW(LeInteiroCampo(nome, u"2023"), std::logic_error);
}

TEST(CamposPAD, MovementAndTrialBalanceFieldsSitAtTheirColumns)
{
    // Columns count from 1, and a field starts where the one before it ends: in EMPENHO the amount
    // at 66 takes 13 positions, so its sign stands at 79 and the creditor at 80. A changed width
    // therefore moves every field after it.
    const struct {
        const LayoutPAD &layout;
        const char16_t *campo;
        int inicio, tamanho;
    } casos[] = {
        {LayoutEMPENHO(), u"PROJATIV", 17, 5},
        {LayoutEMPENHO(), u"ELEMENTO", 22, 15},
        {LayoutEMPENHO(), u"RECURSO", 37, 4},
        {LayoutEMPENHO(), u"NUMERO", 45, 13},
        {LayoutEMPENHO(), u"DATA", 58, 8},
        {LayoutEMPENHO(), u"VALOR", 66, 13},
        {LayoutEMPENHO(), u"SINAL", 79, 1},
        {LayoutEMPENHO(), u"CREDOR", 80, 10},
        {LayoutEMPENHO(), u"CARACTERISTICA_PECULIAR", 255, 3},
        {LayoutEMPENHO(), u"REGISTRO_PRECO", 260, 1},
        {LayoutEMPENHO(), u"NR_LICITACAO", 281, 20},
        {LayoutEMPENHO(), u"HISTORICO", 305, 400},
        {LayoutEMPENHO(), u"MODALIDADE", 705, 3},
        {LayoutEMPENHO(), u"CLASSIFICACAO", 710, 1},
        {LayoutEMPENHO(), u"COMPLEMENTO_RECURSO_VINCULADO", 726, 4},
        {LayoutLIQUIDAC(), u"SEQUENCIA", 14, 20},
        {LayoutLIQUIDAC(), u"DATA", 34, 8},
        {LayoutLIQUIDAC(), u"SINAL", 55, 1},
        {LayoutLIQUIDAC(), u"HISTORICO", 251, 400},
        {LayoutLIQUIDAC(), u"NUMERO_CONTRATO", 672, 20},
        {LayoutLIQUIDAC(), u"NOTA", 697, 9},
        {LayoutLIQUIDAC(), u"TP_INSTRUMENTO", 709, 1},
        {LayoutPAGAMENT(), u"VALOR", 42, 13},
        {LayoutPAGAMENT(), u"DEBITO", 206, 20},
        {LayoutPAGAMENT(), u"UNIDADE_CREDITO", 250, 4},
        {LayoutPAGAMENT(), u"HISTORICO", 254, 400},
        {LayoutPAGAMENT(), u"NUMLIQ", 654, 20},
        {LayoutBAL_VER(), u"DEBITO", 51, 13},
        {LayoutBAL_VER(), u"CREDITO", 64, 13},
        {LayoutBAL_VER(), u"TITCO", 103, 148},
        {LayoutBAL_VER(), u"ISF", 257, 1},
        {LayoutBAL_VER(), u"COMPLEMENTO_RECURSO_VINCULADO", 262, 4},
    };
    for (const auto &c : casos) {
        const CampoPAD &f = c.layout.campo(c.campo);
        EXPECT_EQ(std::pair(f.inicio, f.tamanho), std::pair(c.inicio, c.tamanho))
            << c.layout.arquivo().toStdString() << " " << f.nome.toStdString();
    }
    // The total is the end of the last field: in EMPENHO, 726 plus 4 positions, less 1, is 729.
    EXPECT_EQ(LayoutEMPENHO().tamanho(), 729);
    EXPECT_EQ(LayoutLIQUIDAC().tamanho(), 709);
    EXPECT_EQ(LayoutPAGAMENT().tamanho(), 673);
    EXPECT_EQ(LayoutBAL_VER().tamanho(), 265);
}

TEST(CamposPAD, TextLineOfALayoutFieldByField)
{
    // LIQUIDAC, worked out by hand: the number as composed, a sequence with
    // other characters and more digits than its field, a negative amount with
    // its sign apart, fillers, a description with a line break and longer
    // than its field, Windows-1252 letters, empty codes as zeros and empty
    // texts as blanks.
    const QString descricao = QStringLiteral("MATERIAL\r\nDE CONSTRUÇÃO ") + QString(400, QLatin1Char('X'));
    // One call to valorComSinalSeparado fills two fields, the amount and its sign, so there is one
    // call fewer than there are fields. -1234.565 is rounded away from zero to 1234.57, which
    // gives 0000000123457 and then "-". The sequence has 21 digits once its letter and hyphen are
    // dropped, and loses the first of them.
    const QString linha = LinhaTextoPAD(LayoutLIQUIDAC())
                              .pronto(u"0002023000123")
                              .codigo(u"A-123456789012345678901")
                              .data(QDate(2023, 5, 9))
                              .valorComSinalSeparado(d("-1234.565"))
                              .brancos()
                              .zeros()
                              .texto(descricao)
                              .texto(u"S")
                              .codigo(u"")
                              .texto(u"12/2023 ÁGUA")
                              .codigo(qint64(2023))
                              .texto(u"")
                              .codigo(qint64(-42))
                              .texto(u"AB")
                              .texto(u"X")
                              .linha();
    // The break in the description becomes two blanks before the cut to 400, so the expected text
    // is built in the same order. The 165 blanks and 30 zeros cover columns 56 to 250, which puts
    // the description at 251.
    const QString esperado = QStringLiteral("0002023000123") + QStringLiteral("23456789012345678901") +
                             QStringLiteral("09052023") + QStringLiteral("0000000123457") + QStringLiteral("-") +
                             QString(165, QLatin1Char(' ')) + QString(30, QLatin1Char('0')) +
                             (QStringLiteral("MATERIAL  DE CONSTRUÇÃO ") + QString(400, QLatin1Char('X'))).left(400) +
                             QStringLiteral("S") + QString(20, QLatin1Char('0')) +
                             QStringLiteral("12/2023 ÁGUA").leftJustified(20) + QStringLiteral("2023") +
                             QStringLiteral(" ") + QStringLiteral("000000042") + QStringLiteral("AB ") +
                             QStringLiteral("X");
    EXPECT_EQ(linha, esperado);

    // A value of the wrong kind, a composed value of another width, a line
    // left short or given too much: program errors.
    EXPECT_THROW(LinhaTextoPAD(LayoutLIQUIDAC()).codigo(u"1"), std::logic_error);
    // Composed values are taken as they are, without filling, so three characters cannot stand for
    // thirteen.
    EXPECT_THROW(LinhaTextoPAD(LayoutLIQUIDAC()).pronto(u"123"), std::logic_error);
    EXPECT_THROW(LinhaTextoPAD(LayoutLIQUIDAC()).pronto(u"0002023000123").texto(u"1"), std::logic_error);
    // Asking for the line after two values must fail: a short record would otherwise reach the
    // file.
    EXPECT_THROW(LinhaTextoPAD(LayoutLIQUIDAC()).pronto(u"0002023000123").codigo(u"1").linha(), std::logic_error);
    EXPECT_THROW(LinhaTextoPAD(LayoutBAL_VER()).codigo(u"1").codigo(u"1").valorComSinalSeparado(Decimal()),
                 std::logic_error); // the second balance is no sign
    {
        LinhaTextoPAD l(LayoutPAGAMENT());
        // Twelve calls fill the layout exactly, the separate sign again coming with its amount,
        // and the line can then be read at its 673 positions.
        l.pronto(u"0002023000123").codigo(u"1").data(QDate(2023, 1, 1)).valorComSinalSeparado(Decimal());
        l.brancos().brancos().codigo(u"1").codigo(u"1").codigo(u"1").codigo(u"1").texto(u"x").codigo(u"1");
        EXPECT_EQ(l.linha().size(), 673);
        // The builder stays full after the line has been read; it does not start a new record.
        EXPECT_THROW(l.codigo(u"1"), std::logic_error);
    }
    ValoresExcedentes();
}

TEST(CamposPAD, BalanceDecreeAccountJournalAndRegisterFieldsSitAtTheirColumns)
{
    // The kind is checked together with the position because it decides who encodes the value: a
    // Pronto field must be composed to its exact width by the caller, while the builder fills and
    // cuts codes and texts. A change of kind would leave the columns right and the content wrong.
    const struct {
        const LayoutPAD &layout;
        const char16_t *campo;
        int inicio, tamanho;
        TipoCampo tipo;
    } casos[] = {
        {LayoutBAL_DESP(), u"ZEROS", 14, 3, TipoCampo::Codigo},
        {LayoutBAL_DESP(), u"PROJATIV", 17, 5, TipoCampo::Codigo},
        {LayoutBAL_DESP(), u"CATEC", 22, 6, TipoCampo::Codigo},
        {LayoutBAL_DESP(), u"FONTE", 28, 4, TipoCampo::Codigo},
        {LayoutBAL_DESP(), u"DOTAC", 32, 13, TipoCampo::Pronto},
        {LayoutBAL_DESP(), u"SUPLPOSITIVO", 58, 13, TipoCampo::Pronto},
        {LayoutBAL_DESP(), u"REMANEJANEGATIVO", 123, 13, TipoCampo::Pronto},
        {LayoutBAL_DESP(), u"PAGO", 162, 13, TipoCampo::Pronto},
        {LayoutBAL_DESP(), u"ZEROS_3", 201, 13, TipoCampo::Codigo},
        {LayoutBAL_DESP(), u"COMPLEMENTO_RECURSO_VINCULADO", 214, 4, TipoCampo::Codigo},
        {LayoutDECRETO(), u"LEI", 1, 20, TipoCampo::Texto},
        {LayoutDECRETO(), u"DTLEI", 21, 8, TipoCampo::Pronto},
        {LayoutDECRETO(), u"DECRETO", 29, 20, TipoCampo::Texto},
        {LayoutDECRETO(), u"DTLAN", 49, 8, TipoCampo::Pronto},
        {LayoutDECRETO(), u"CREDITO", 57, 13, TipoCampo::Pronto},
        {LayoutDECRETO(), u"DEBITO", 70, 13, TipoCampo::Pronto},
        {LayoutDECRETO(), u"TIPO", 83, 1, TipoCampo::Codigo},
        {LayoutDECRETO(), u"RECURSO", 84, 1, TipoCampo::Codigo},
        {LayoutCTA_DISP(), u"UNIORCAM", 21, 4, TipoCampo::Codigo},
        {LayoutCTA_DISP(), u"RECURSO", 25, 4, TipoCampo::Pronto},
        {LayoutCTA_DISP(), u"BANCO", 29, 5, TipoCampo::Codigo},
        {LayoutCTA_DISP(), u"AGENCIA", 34, 5, TipoCampo::Codigo},
        {LayoutCTA_DISP(), u"CONTA", 39, 20, TipoCampo::Pronto},
        {LayoutCTA_DISP(), u"TIPO", 59, 1, TipoCampo::Codigo},
        {LayoutCTA_DISP(), u"CLASSIF", 60, 1, TipoCampo::Codigo},
        {LayoutCTA_DISP(), u"COMPLEMENTO_RECURSO_VINCULADO", 61, 4, TipoCampo::Codigo},
        {LayoutTCE_4111(), u"UNIORCAM", 21, 4, TipoCampo::Codigo},
        {LayoutTCE_4111(), u"SEQ_SAGRES", 29, 12, TipoCampo::Codigo},
        {LayoutTCE_4111(), u"DOCUMENTO", 53, 13, TipoCampo::Pronto},
        {LayoutTCE_4111(), u"DATAE", 66, 8, TipoCampo::Pronto},
        {LayoutTCE_4111(), u"VALOR", 74, 17, TipoCampo::Pronto},
        {LayoutTCE_4111(), u"D_C", 91, 1, TipoCampo::Texto},
        {LayoutTCE_4111(), u"HISTORICO", 104, 150, TipoCampo::Pronto},
        {LayoutTCE_4111(), u"TIPO_DOC", 254, 1, TipoCampo::Texto},
        {LayoutTCE_4111(), u"ISF", 256, 1, TipoCampo::Texto},
        {LayoutTCE_4111(), u"RECURSO_VINCULADO", 257, 4, TipoCampo::Codigo},
        {LayoutTCE_4111(), u"COMPLEMENTO_RECURSO_VINCULADO", 261, 4, TipoCampo::Codigo},
        {LayoutCADASTRO(), u"SEQUENCIA", 1, 10, TipoCampo::Codigo},
        {LayoutCADASTRO(), u"DTINI", 11, 8, TipoCampo::Pronto},
        {LayoutCADASTRO(), u"DTGERACAO", 27, 8, TipoCampo::Pronto},
        {LayoutCADASTRO(), u"CNPJ", 35, 14, TipoCampo::Texto},
        {LayoutCADASTRO(), u"NOMEENTIDADE", 49, 30, TipoCampo::Texto},
        {LayoutCADASTRO(), u"TELEF_EMPRESA_PREST", 229, 15, TipoCampo::Texto},
        {LayoutCADASTRO(), u"NOME_RESPEMP_PREST", 244, 30, TipoCampo::Texto},
        {LayoutCADASTRO(), u"CRCINSC_CONTABILISTA", 364, 15, TipoCampo::Texto},
        {LayoutCADASTRO(), u"NOME_CONTRINT", 379, 30, TipoCampo::Texto},
        {LayoutCADASTRO(), u"OBS30", 439, 30, TipoCampo::Texto},
        {LayoutLEIAME(), u"OBS", 1, 1024, TipoCampo::Texto},
        {LayoutLEIAME_SEM_INFORMACOES(), u"SEM_INFORMACOES", 1, 100, TipoCampo::Texto},
    };
    for (const auto &c : casos) {
        const CampoPAD &f = c.layout.campo(c.campo);
        // The three properties are compared as one tuple, so a single failure shows the start, the
        // width and the kind together.
        EXPECT_EQ(std::tuple(f.inicio, f.tamanho, f.tipo), std::tuple(c.inicio, c.tamanho, c.tipo))
            << c.layout.arquivo().toStdString() << " " << f.nome.toStdString();
    }
    // These totals also catch a change after the last column listed above: CADASTRO ends with
    // OBS30 at 439, and 30 positions from there reach 468.
    const struct {
        const LayoutPAD &layout;
        int tamanho;
    } tamanhos[] = {{LayoutBAL_DESP(), 217}, {LayoutDECRETO(), 84}, {LayoutCTA_DISP(), 64},
                    {LayoutTCE_4111(), 264}, {LayoutCADASTRO(), 468}};
    for (const auto &t : tamanhos)
        EXPECT_EQ(t.layout.tamanho(), t.tamanho) << t.layout.arquivo().toStdString();
}

TEST(CamposPAD, JournalByteLineTakesAnIntegerCodeAndADate)
{
    // TCE_4111 worked out by hand: a sequence number from an integer, a date
    // and an amount composed in their fields.
    QByteArray buffer;
    // The description field is a composed one, so the text has to come with exactly its 150
    // characters.
    const std::string historico(150, 'H');
    // The amount is written without its sign, -12345 cents as 00000000000012345, and the "D" after
    // it is a field of its own. The last two codes are given as short texts: "15" is filled to
    // 0015 and the empty one becomes 0000.
    const QByteArray linha = LinhaBytesPAD(LayoutTCE_4111(), buffer)
                                 .texto("1111101")
                                 .texto("0101")
                                 .zeros()
                                 .numero(42)
                                 .zeros()
                                 .texto("0000000001234")
                                 .data(QDate(2024, 3, 5))
                                 .valor(-12345)
                                 .texto("D")
                                 .zeros()
                                 .texto(historico)
                                 .texto("1")
                                 .texto("2")
                                 .texto("F")
                                 .texto("15")
                                 .texto("")
                                 .linha()
                                 .toByteArray();
    const QByteArray esperado = QByteArray("00000000000001111101") + "0101" + "0000" + "000000000042" +
                                QByteArray(12, '0') + "0000000001234" + "05032024" + "00000000000012345" + "D" +
                                QByteArray(12, '0') + QByteArray(150, 'H') + "1" + "2" + "F" + "0015" + "0000";
    EXPECT_EQ(linha, esperado);

    // No date is the platform's zero date; an integer only into a code.
    QByteArray outro;
    LinhaBytesPAD l(LayoutTCE_4111(), outro);
    // Six values take up the first 65 positions, so the date is the seventh and the amount field
    // comes next.
    l.texto("1").texto("1").zeros().numero(1).zeros().texto("0000000000001").data(QDate());
    // The buffer is read before the line is complete, which works because each value is appended
    // as soon as it is given. Offset 65 counts from zero and is column 66 of the layout.
    EXPECT_EQ(outro.mid(65, 8), QByteArray("30121899"));
    // The field now waiting is the composed amount, so a bare integer is refused although it would
    // fit in the width.
    EXPECT_THROW(l.numero(1), std::logic_error);
}
