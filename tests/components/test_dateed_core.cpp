/*
 * Checks the date logic behind a date field without a widget: completing typed text, deciding what
 * leaving the field does, converting dates to day numbers and placing the calendar popup. Today's
 * date, the format, the locale and the geometry are passed in where needed, so results do not
 * depend on the clock or the screen. Tables of cases drive most tests and print the failing input.
 * avaliaSaida returns an action, a text and a day number, which paraNumero and deNumero tie to
 * QDate.
 */
#include "EDateEdCore.h"

#include <gtest/gtest.h>

using namespace qorva::dateed;

namespace {

// Fixed value passed as today, so a missing day, month or year fills in as 20, 06 or 2026 on
// whatever day the tests run.
const QDate kHoje(2026, 6, 20);

} // namespace

TEST(DateEdNormaliza, PiecesAndShortYears)
{
    struct Caso {
        const char *texto;
        int overCentury;
        const char *esperado;
    };
    // normaliza ignores characters in a piece that are not digits, keeps the last two digits of
    // day and month, and pads with zeros without checking that the date exists. A short year
    // replaces the tail of today's year: 5 gives 2025. With overCentury at 30, a two-digit 45 lies
    // above the pivot and becomes 1945, while 25 becomes 2025.
    const Caso casos[] = {
        {"15/06/26", 0, "15/06/2026"},
        {"1/6/5", 0, "01/06/2025"},
        {"15/06/", 0, "15/06/0000"}, // what the mask gives for "1506"
        {"15", 0, "15/00/0000"},
        {"", 0, "00/00/0000"},
        {"  /  /    ", 0, "00/00/0000"},
        {"01/01/45", 30, "01/01/1945"},
        {"01/01/25", 30, "01/01/2025"},
        {"01/01/045", 30, "01/01/2045"}, // three digits ignore the pivot
        {"123/4567/89012", 0, "23/67/89012"},
        {"1a5/x06/2026", 0, "15/06/2026"},
    };
    for (const Caso &c : casos) {
        Formato f;
        f.overCentury = c.overCentury;
        EXPECT_EQ(normaliza(QString::fromUtf8(c.texto), f, kHoje), QString::fromUtf8(c.esperado)) << c.texto;
    }
    Formato ponto;
    ponto.separador = QLatin1Char('.');
    EXPECT_EQ(normaliza("15.06.26", ponto, kHoje), "15.06.2026");
}

TEST(DateEdSaida, CompletionAndRefusal)
{
    struct Caso {
        const char *mostrado;
        QDate hoje;
        bool assumeDefault;
        Saida acao;
        QDate data; // the completed date (invalid: none)
    };
    // With assumeDefault on, missing or zero parts come from hoje first; then the month is capped
    // at 12 and the day at the month's length. So 00/02/2026 with 31 May as today takes day 31 and
    // ends on 28 February. With it off, a valid full date is still accepted, but a partial or
    // impossible one is refused.
    const Caso casos[] = {
        {"15/06/", kHoje, true, Saida::Completa, QDate(2026, 6, 15)},
        {"15//", kHoje, true, Saida::Completa, QDate(2026, 6, 15)},
        {"31/04/2026", kHoje, true, Saida::Completa, QDate(2026, 4, 30)},
        {"29/02/2025", kHoje, true, Saida::Completa, QDate(2025, 2, 28)},
        {"29/02/2024", kHoje, true, Saida::Completa, QDate(2024, 2, 29)},
        {"29/02/1900", kHoje, true, Saida::Completa, QDate(1900, 2, 28)},
        {"29/02/2000", kHoje, true, Saida::Completa, QDate(2000, 2, 29)},
        {"15/13/2026", kHoje, true, Saida::Completa, QDate(2026, 12, 15)},
        {"00/02/2026", QDate(2026, 5, 31), true, Saida::Completa, QDate(2026, 2, 28)},
        {"/03/", kHoje, true, Saida::Completa, QDate(2026, 3, 20)},
        {"15/06/2026", kHoje, false, Saida::Completa, QDate(2026, 6, 15)},
        {"31/04/2026", kHoje, false, Saida::Recusa, QDate()},
        {"15/06/", kHoje, false, Saida::Recusa, QDate()},
        {"", kHoje, false, Saida::Vazia, QDate()},
        {"//", kHoje, true, Saida::Vazia, QDate()},
        {"00/00/0000", kHoje, true, Saida::Vazia, QDate()},
    };
    for (const Caso &c : casos) {
        const ResultadoSaida r = avaliaSaida(QString::fromUtf8(c.mostrado), c.assumeDefault, Formato{}, c.hoje);
        EXPECT_EQ(r.acao, c.acao) << c.mostrado;
        // paraNumero turns the invalid QDate of refused and empty rows into kDataVazia, so this
        // also checks that those outcomes carry no date.
        EXPECT_EQ(r.valor, paraNumero(c.data)) << c.mostrado;
        if (c.acao == Saida::Completa) {
            EXPECT_EQ(r.texto, c.data.toString("dd/MM/yyyy")) << c.mostrado;
        }
    }
}

// A click into a field with nothing typed starts the typing at the day, so
// that 01012021 fills day, month and year in order.
TEST(DateEdClique, AnEmptyFieldStartsAtTheDay)
{
    // A digit other than zero makes the field count as filled, and the click stays where it
    // landed: in __/__/2021 a click at 1 stays at 1.
    const struct {
        const char *mostrado;
        int clicada, esperada;
    } casos[] = {
        {"__/__/____", 8, 0}, {"__/__/____", 4, 0}, {"__/__/____", 0, 0},
        {"00/00/0000", 9, 0}, // zeros are nothing typed
        {"12/__/____", 8, 8}, {"__/__/2021", 1, 1}, {"01/01/2021", 6, 6},
    };
    for (const auto &c : casos)
        EXPECT_EQ(posicaoDoClique(QString::fromLatin1(c.mostrado), c.clicada), c.esperada) << c.mostrado << " " << c.clicada;
}

// With the refusal of impossible days on, a day past the month's end is
// refused with its reason; everything else completes as before.
TEST(DateEdSaida, ADayTheMonthDoesNotHaveIsRefusedWhenAsked)
{
    struct Caso {
        const char *mostrado;
        Saida acao;
        QDate data;
        const char *motivo;
    };
    // A day is refused here only against a typed month. 31/11/ is refused although its year comes
    // from today, while in 31// the month is today's June, so the day is cut to 30 instead. A
    // month of 13 still becomes 12.
    const Caso casos[] = {
        {"31/02/2026", Saida::Recusa, QDate(), "Data inválida: o mês 02/2026 não tem o dia 31."},
        {"29/02/2025", Saida::Recusa, QDate(), "Data inválida: o mês 02/2025 não tem o dia 29."},
        {"31/04/2026", Saida::Recusa, QDate(), "Data inválida: o mês 04/2026 não tem o dia 31."},
        {"31/11/", Saida::Recusa, QDate(), "Data inválida: o mês 11/2026 não tem o dia 31."},
        {"29/02/2024", Saida::Completa, QDate(2024, 2, 29), ""},
        {"31/12/2026", Saida::Completa, QDate(2026, 12, 31), ""},
        // What is not typed is still completed: the month and day from today.
        {"31//", Saida::Completa, QDate(2026, 6, 30), ""},
        {"15/06/", Saida::Completa, QDate(2026, 6, 15), ""},
        {"00/02/2026", Saida::Completa, QDate(2026, 2, 20), ""},
        {"15/13/2026", Saida::Completa, QDate(2026, 12, 15), ""},
        {"", Saida::Vazia, QDate(), ""},
    };
    for (const Caso &c : casos) {
        const ResultadoSaida r = avaliaSaida(QString::fromUtf8(c.mostrado), true, Formato{}, kHoje, true);
        EXPECT_EQ(r.acao, c.acao) << c.mostrado;
        EXPECT_EQ(r.motivo, QString::fromUtf8(c.motivo)) << c.mostrado;
        if (c.acao == Saida::Completa)
            EXPECT_EQ(r.texto, c.data.toString("dd/MM/yyyy")) << c.mostrado;
        else
            EXPECT_EQ(r.texto, QString::fromUtf8(c.mostrado)) << c.mostrado;
    }
}

TEST(DateEdSaida, TwoDigitYearKeepsThePivotsCentury)
{
    Formato f;
    f.seculo = false;
    f.overCentury = 30;
    // The pivot 30 sends 45 to 1945 in valor, but the text shows just 45. Reading that text back
    // with lePartes gives 2045, so the century survives only in the number.
    const ResultadoSaida r = avaliaSaida("01/01/45", true, f, kHoje);
    EXPECT_EQ(r.texto, "01/01/45");
    EXPECT_EQ(deNumero(r.valor), QDate(1945, 1, 1));
    // The shown two-digit year is read in today's century.
    EXPECT_EQ(lePartes("01/01/45", kHoje).ano, 2045);
}

TEST(DateEdNumero, DayZeroEmptyDateAndText)
{
    EXPECT_EQ(paraNumero(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(paraNumero(QDate(2000, 1, 1)), 36526.0);
    // The fraction is cut, not rounded: 46053.75 is still 31 January, where rounding would reach 1
    // February.
    EXPECT_EQ(deNumero(46053.75), QDate(2026, 1, 31));
    EXPECT_FALSE(deNumero(kDataVazia).isValid());
    EXPECT_EQ(paraNumero(QDate()), kDataVazia);
    // Unlike avaliaSaida with assumeDefault on, converte neither fills in from today nor caps the
    // day: a zero year or 31 April gives the empty date.
    EXPECT_EQ(converte("15/06/0000", kHoje), kDataVazia);
    EXPECT_EQ(converte("31/04/2026", kHoje), kDataVazia);

    Formato f;
    EXPECT_EQ(textoDaData(kDataVazia, f), "00/00/0000");
    EXPECT_EQ(textoDaData(paraNumero(QDate(2026, 1, 5)), f), "05/01/2026");
    f.seculo = false;
    EXPECT_EQ(textoDaData(kDataVazia, f), "00/00/00");
    EXPECT_EQ(mascara(f, QLatin1Char('_')), "00/00/00;_");
    f.seculo = true;
    f.separador = QLatin1Char('.');
    EXPECT_EQ(mascara(f, QLatin1Char('_')), "00.00.0000;_");
    EXPECT_EQ(separadorDoLocal(QLocale(QLocale::Portuguese, QLocale::Brazil)), QLatin1Char('/'));
    EXPECT_EQ(separadorDoLocal(QLocale(QLocale::German, QLocale::Germany)), QLatin1Char('.'));
}

TEST(DateEdCalendario, GridStartsOnTheSundayBeforeTheFirst)
{
    struct Caso {
        QDate ativa;
        QDate inicio;
        int coluna;
        int linha;
    };
    // coluna counts from 0 on Sunday and linha from 1, so a cell is inicio plus (linha - 1) * 7 +
    // coluna days. For 15 June 2026 that is 31 May plus 2 * 7 + 1 = 15 days.
    const Caso casos[] = {
        {QDate(2026, 6, 15), QDate(2026, 5, 31), 1, 3},   // June 2026 begins on a Monday
        {QDate(2026, 2, 1), QDate(2026, 2, 1), 0, 1},     // begins on a Sunday
        {QDate(2025, 11, 30), QDate(2025, 10, 26), 0, 6}, // begins on a Saturday: sixth row used
        {QDate(2025, 11, 1), QDate(2025, 10, 26), 6, 1},
    };
    for (const Caso &c : casos) {
        const GradeMes g = montaGrade(c.ativa);
        EXPECT_EQ(g.inicio, c.inicio) << c.ativa.toString().toStdString();
        EXPECT_EQ(g.coluna, c.coluna) << c.ativa.toString().toStdString();
        EXPECT_EQ(g.linha, c.linha) << c.ativa.toString().toStdString();
        EXPECT_EQ(g.dia(g.coluna, g.linha), c.ativa);
        EXPECT_EQ(g.inicio.dayOfWeek(), 7);
    }
    EXPECT_EQ(montaGrade(QDate(2025, 11, 1)).dia(6, 6), QDate(2025, 12, 6));

    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(tituloMes(QDate(2026, 6, 15), br), "Junho/2026");
    EXPECT_EQ(tituloMes(QDate(2026, 3, 1), br), QStringLiteral("Março/2026"));
    EXPECT_EQ(nomesDias(QLocale::c())[0], "Sun");
    EXPECT_EQ(nomesDias(QLocale::c())[6], "Sat");
}

TEST(DateEdCalendario, MonthArrows)
{
    struct Caso {
        QDate de;
        int passo;
        bool shift;
        bool ctrl;
        QDate para;
    };
    // A step moves one month, one year with Shift or ten years with Ctrl. A day the target month
    // lacks drops to its last day, as 31 January plus a month gives 28 February.
    const Caso casos[] = {
        {QDate(2024, 2, 29), 1, true, false, QDate(2025, 2, 28)},
        {QDate(2026, 1, 31), 1, false, false, QDate(2026, 2, 28)},
        {QDate(2026, 12, 15), 1, false, false, QDate(2027, 1, 15)},
        {QDate(2026, 1, 10), -1, false, false, QDate(2025, 12, 10)},
        {QDate(2026, 3, 31), -1, false, true, QDate(2016, 3, 31)},
        {QDate(2026, 3, 31), 1, true, true, QDate(2027, 3, 31)}, // Shift wins
    };
    for (const Caso &c : casos)
        EXPECT_EQ(mudaMes(c.de, c.passo, c.shift, c.ctrl), c.para) << c.de.toString().toStdString();
}

TEST(DateEdCalendario, PopupPosition)
{
    const QRect area(0, 0, 1024, 768);
    const QSize edit(100, 21);
    const QSize popup(179, 131);
    struct Caso {
        QPoint canto;
        QPoint esperado;
    };
    // Below the edit the popup sits at x - 2 and y + 21 - 3, so 100, 100 gives 98, 118. Lined up
    // on the right, x is 950 + 100 - 179 - 2 = 869; above, y is 700 - 131 - 2 = 567. At y 630 it
    // would end at 648 + 131 = 779, past 768.
    const Caso casos[] = {
        {{100, 100}, {98, 118}},  // below, left edges lined up
        {{950, 100}, {869, 118}}, // near the right edge: right edges lined up
        {{100, 700}, {100 - 2, 567}}, // near the bottom: above the edit
        {{100, 630}, {98, 497}},  // would be cut by the bottom edge below the edit
        {{900, 700}, {819, 567}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(posicaoCalendario(c.canto, edit, popup, area), c.esperado) << c.canto.x() << "," << c.canto.y();
}
