/*
 * Drives a date edit with synthetic keys, clicks and focus changes in a small real window, then
 * compares its text, its date and its signals with fixed expectations. A fresh Janela gives each
 * scenario its own edit, and today's date is injected so that completion of partial dates never
 * depends on the clock. The tests type while the edit has the focus and call sai() to trigger what
 * happens on leaving. The calendar tests queue their checks on a timer before opening the popup,
 * because the opening call returns only after the popup has closed.
 */
#include "EDateEd.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qorva;
using dateed::paraNumero;

namespace {

// A Saturday in mid-month. Missing parts of a typed date are taken from it, so the expected texts
// below depend on this value.
const QDate kHoje(2026, 6, 20);

// A window with the date edit and a plain edit to move the focus to.
struct Janela {
    // Parent of the widgets below, which are raw pointers without a delete because Qt destroys
    // them along with the dialog.
    QDialog w;
    TEvDateEdit *ed;
    QLineEdit *outro;
    QPushButton *ok;

    explicit Janela(QDate hoje = kHoje)
    {
        auto *l = new QHBoxLayout(&w);
        ed = new TEvDateEdit(&w);
        // The date is captured by value, since the edit calls this function long after the
        // constructor's parameter is gone.
        ed->setHoje([hoje] { return hoje; });
        ed->setShowButton(true);
        outro = new QLineEdit(&w);
        ok = new QPushButton("ok", &w);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &w, &QDialog::accept);
        l->addWidget(ed);
        l->addWidget(outro);
        l->addWidget(ok);
        w.show();
        // Qt grants keyboard focus only inside the active window, so activation comes before
        // setFocus, and processEvents then delivers the pending focus events.
        QApplication::setActiveWindow(&w);
        ed->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Asks for the focus to move to the plain edit and lets the resulting events run. The date
    // edit may take the focus back when it refuses its content, so a caller that cares must check
    // hasFocus().
    void sai()
    {
        outro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

} // namespace

TEST(DateEdit, TypingThenLeavingCompletesTheDate)
{
    struct Caso {
        const char *teclas;
        const char *texto;
        QDate data;
    };
    // With today at 20/06/2026, "15" borrows month and year. A day beyond the month's end is
    // pulled back, so 31 April becomes the 30th and 29 February stays only in a leap year. A
    // one-digit year keeps today's first three digits: 202 and 5 give 2025.
    const Caso casos[] = {
        {"1506", "15/06/2026", QDate(2026, 6, 15)},
        {"15", "15/06/2026", QDate(2026, 6, 15)},
        {"31042026", "30/04/2026", QDate(2026, 4, 30)},
        {"29022025", "28/02/2025", QDate(2025, 2, 28)},
        {"29022024", "29/02/2024", QDate(2024, 2, 29)},
        {"15.06.2026", "15/06/2026", QDate(2026, 6, 15)},
        {"15/06/2026", "15/06/2026", QDate(2026, 6, 15)},
        {"1/6/5", "01/06/2025", QDate(2025, 6, 1)},
        {"15.6", "15/06/2026", QDate(2026, 6, 15)},
        {"", "", QDate()},
    };
    for (const Caso &c : casos) {
        Janela j;
        ASSERT_TRUE(j.ed->hasFocus());
        QTest::keyClicks(j.ed, QString::fromUtf8(c.teclas));
        j.sai();
        EXPECT_FALSE(j.ed->hasFocus()) << c.teclas;
        EXPECT_EQ(j.ed->text(), QString::fromUtf8(c.texto)) << c.teclas;
        // For the empty case this compares with the number of an invalid QDate, so emptiness goes
        // through the same conversion as a real date.
        EXPECT_EQ(j.ed->DateValue(), paraNumero(c.data)) << c.teclas;
    }
    // The Tab key leaves the field, and the year is the injected one, not the clock's.
    Janela j(QDate(2031, 2, 3));
    QTest::keyClicks(j.ed, "1506");
    QTest::keyClick(j.ed, Qt::Key_Tab);
    EXPECT_FALSE(j.ed->hasFocus());
    EXPECT_EQ(j.ed->text(), "15/06/2031");
    EXPECT_EQ(j.ed->data(), QDate(2031, 6, 15));
}

TEST(DateEdit, EmptyFieldShowsNothingAndReadsZeros)
{
    Janela j;
    j.sai();
    EXPECT_TRUE(j.ed->EstaVazia());
    EXPECT_EQ(j.ed->displayText(), "");
    EXPECT_EQ(j.ed->DateText(), "00/00/0000");
}

TEST(DateEdit, ValueFollowsTheTyping)
{
    Janela j;
    QSignalSpy mudou(j.ed, &TEvDateEdit::OnChange);
    QTest::keyClicks(j.ed, "1506");
    EXPECT_TRUE(j.ed->EstaVazia()); // no year yet
    QTest::keyClicks(j.ed, "2");
    EXPECT_EQ(j.ed->data(), QDate(2022, 6, 15)); // a short year borrows today's leading digits
    QTest::keyClicks(j.ed, "026");
    EXPECT_EQ(j.ed->data(), QDate(2026, 6, 15));
    // One signal per keystroke, 4 + 1 + 3, including the first four, which leave the edit without
    // a date.
    EXPECT_EQ(mudou.count(), 8);
}

// Wherever the empty field is clicked (its year part included, with or
// without the focus, once or twice), 01012021 is the 1st of January 2021.
TEST(DateEdit, AClickIntoAnEmptyFieldTypesFromTheDay)
{
    enum class Clique { SemFoco, ComFoco, Duplo };
    for (const Clique c : {Clique::SemFoco, Clique::ComFoco, Clique::Duplo}) {
        Janela j;
        j.sai();
        // Starts at the right edge and goes back by the edit's height, to clear the button, plus 6
        // pixels, so that the click lands on the year part.
        const QPoint ano(j.ed->width() - j.ed->height() - 6, j.ed->height() / 2);
        // Without this step the click itself brings the focus; with it, the click lands in an edit
        // that Tab has already entered.
        if (c != Clique::SemFoco) {
            j.ed->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        if (c == Clique::Duplo)
            QTest::mouseDClick(j.ed, Qt::LeftButton, {}, ano);
        else
            QTest::mouseClick(j.ed, Qt::LeftButton, {}, ano);
        QTest::keyClicks(j.ed, "01012021");
        EXPECT_EQ(j.ed->displayText(), "01/01/2021") << static_cast<int>(c);
        j.sai();
        EXPECT_EQ(j.ed->data(), QDate(2021, 1, 1)) << static_cast<int>(c);
    }
}

// With completion off, an impossible date stays as typed instead of being clamped to 30 April.
// Leaving then reports one error, suppresses editingFinished and returns the focus with the whole
// text selected, which is why the correction can be typed straight over it. The edit counts as
// empty meanwhile, although it shows text.
TEST(DateEdit, RefusedDateKeepsTheFocusWithoutCompletion)
{
    Janela j;
    j.ed->setAssumeDefault(false);
    QSignalSpy erro(j.ed, &TEvDateEdit::OnDateError);
    QSignalSpy terminou(j.ed, &QLineEdit::editingFinished);
    QTest::keyClicks(j.ed, "31042026");
    j.sai();
    EXPECT_EQ(erro.count(), 1);
    EXPECT_EQ(terminou.count(), 0);
    EXPECT_TRUE(j.ed->hasFocus());
    EXPECT_EQ(j.ed->text(), "31/04/2026");
    EXPECT_EQ(j.ed->selectedText(), "31/04/2026");
    EXPECT_TRUE(j.ed->EstaVazia());

    // Corrected, it leaves normally.
    QTest::keyClicks(j.ed, "30042026");
    j.sai();
    EXPECT_EQ(erro.count(), 1);
    EXPECT_FALSE(j.ed->hasFocus());
    EXPECT_EQ(j.ed->data(), QDate(2026, 4, 30));
}

TEST(DateEdit, WritingTextDateTextAndDateValue)
{
    Janela j;
    j.sai();
    j.ed->setText("31/01/2026");
    EXPECT_EQ(j.ed->data(), QDate(2026, 1, 31));
    EXPECT_EQ(j.ed->DateText(), "31/01/2026");

    // The zeros that DateText() returns for an empty edit are accepted back as empty, so the value
    // survives a round trip.
    j.ed->setDateText("00/00/0000");
    EXPECT_TRUE(j.ed->EstaVazia());
    EXPECT_EQ(j.ed->text(), "");

    j.ed->setDateText("31/04/2026"); // not a date: no date, no message
    EXPECT_TRUE(j.ed->EstaVazia());
    EXPECT_EQ(j.ed->text(), "");

    // The half day does not show in the text but must come back unchanged from DateValue().
    j.ed->setDateValue(paraNumero(QDate(2026, 3, 5)) + 0.5);
    EXPECT_EQ(j.ed->text(), "05/03/2026");
    EXPECT_EQ(j.ed->DateValue(), paraNumero(QDate(2026, 3, 5)) + 0.5);

    // Entering the field keeps the date and rebuilds the mask silently.
    QSignalSpy mudou(j.ed, &TEvDateEdit::OnChange);
    j.ed->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_EQ(j.ed->text(), "05/03/2026");
    EXPECT_EQ(j.ed->selectedText(), "05/03/2026");
}

TEST(DateEdit, KeysEnterEscapeAndC)
{
    {
        // Enter reaches the window's default button.
        Janela j;
        QTest::keyClick(j.ed, Qt::Key_Return);
        EXPECT_EQ(j.w.result(), QDialog::Accepted);
    }
    {
        Janela j;
        // A new dialog's result is already 0, the same as Rejected, so another value is set first
        // to prove that Escape really closed it.
        j.w.setResult(-1);
        QTest::keyClick(j.ed, Qt::Key_Escape);
        EXPECT_EQ(j.w.result(), QDialog::Rejected);
    }
    {
        Janela j;
        QSignalSpy botao(j.ed, &TEvDateEdit::OnBtnClick);
        QTest::keyClicks(j.ed, "15c");
        EXPECT_EQ(botao.count(), 1);
        j.ed->setEnabledBtn(false);
        // With the button disabled the letter is swallowed without a click, and the digits carry
        // on in the month part.
        QTest::keyClicks(j.ed, "C06");
        EXPECT_EQ(botao.count(), 1);
        EXPECT_EQ(j.ed->text(), "15/06/");
        j.ed->setShowButton(false); // hidden but enabled: C still acts
        j.ed->setEnabledBtn(true);
        QTest::keyClicks(j.ed, "c");
        EXPECT_EQ(botao.count(), 2);
    }
}

TEST(DateEdit, CalendarOpensOnTodayAndPicksADate)
{
    Janela j;
    bool verificou = false;
    // Queued before ShowCalendar(), which blocks, so the lambda runs from the popup's own event
    // loop. An ASSERT in it leaves only the lambda, hence the flag checked afterwards.
    QTimer::singleShot(0, [&] {
        TFrmDateEdCal *cal = TFrmDateEdCal::aberto();
        ASSERT_NE(cal, nullptr);
        verificou = true;
        EXPECT_EQ(cal->ActiveDate(), kHoje);
        const dateed::GradeMes g = dateed::montaGrade(kHoje);
        // The computed row counts from 1 and the widget's from 0. June 2026 starts on a Monday, so
        // the 20th is in the third week: linha 3, widget row 2, last column.
        EXPECT_EQ(cal->StrGrid->currentRow(), g.linha - 1);
        EXPECT_EQ(cal->StrGrid->currentColumn(), g.coluna);
        EXPECT_EQ(cal->lblMonth->text(), dateed::tituloMes(kHoje));
        EXPECT_EQ(cal->StrGrid->item(0, 0)->text(), "31"); // 31 May, the Sunday before
        EXPECT_EQ(cal->pos(), dateed::posicaoCalendario(j.ed->mapToGlobal(QPoint(0, 0)), j.ed->size(),
                                                        cal->size(), j.ed->screen()->availableGeometry()));

        // Shift turns the month button into a year step, from June 2026 to June 2027; the plain
        // click on the other button then goes back one month.
        QTest::mouseClick(cal->UpDownMonthDir, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(cal->ActiveDate(), QDate(2027, 6, 20));
        QTest::mouseClick(cal->UpDownMonthEsq, Qt::LeftButton);
        EXPECT_EQ(cal->ActiveDate(), QDate(2027, 5, 20));
        // Moving the cursor past the month's end turns the page.
        cal->StrGrid->setFocus();
        // Each Down adds a week: 27 May, 3 June, 10 June. The second one crosses into the next
        // month.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(cal->StrGrid, Qt::Key_Down);
        EXPECT_EQ(cal->ActiveDate(), QDate(2027, 6, 10));
        EXPECT_EQ(cal->lblMonth->text(), dateed::tituloMes(QDate(2027, 6, 10)));
        QTest::keyClick(cal->StrGrid, Qt::Key_Return);
        // Closes the popup if Return did not, so a failure shows up as a wrong date rather than a
        // test that hangs.
        if (cal->isVisible())
            cal->done(-1);
    });
    j.ed->ShowCalendar();
    QApplication::processEvents();
    ASSERT_TRUE(verificou);
    EXPECT_EQ(TFrmDateEdCal::aberto(), nullptr);
    EXPECT_EQ(j.ed->data(), QDate(2027, 6, 10));
    EXPECT_EQ(j.ed->text(), "10/06/2027");
    EXPECT_TRUE(j.ed->hasFocus());
}

TEST(DateEdit, CalendarDoubleClickPicksAndEscapeLeavesTheDate)
{
    Janela j;
    j.ed->setData(QDate(2026, 1, 31));
    QTimer::singleShot(0, [] {
        TFrmDateEdCal *cal = TFrmDateEdCal::aberto();
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->ActiveDate(), QDate(2026, 1, 31));
        QTest::keyClick(cal->StrGrid, Qt::Key_Escape);
        if (cal->isVisible())
            cal->done(-1);
    });
    // Opens the calendar through the button rather than by calling ShowCalendar(), and returns
    // once Escape has closed it with the date untouched.
    j.ed->button()->click();
    EXPECT_EQ(j.ed->data(), QDate(2026, 1, 31));

    QTimer::singleShot(0, [] {
        TFrmDateEdCal *cal = TFrmDateEdCal::aberto();
        ASSERT_NE(cal, nullptr);
        // January 2026 starts on a Thursday: row 1, column 0 is 28 December.
        cal->StrGrid->setCurrentCell(0, 0);
        // Emitting the signal directly avoids working out the cell's pixel position. The chosen
        // day belongs to the previous month and year, and the edit must take it as shown.
        emit cal->StrGrid->cellDoubleClicked(0, 0);
        if (cal->isVisible())
            cal->done(-1);
    });
    j.ed->button()->click();
    EXPECT_EQ(j.ed->data(), QDate(2025, 12, 28));
}
