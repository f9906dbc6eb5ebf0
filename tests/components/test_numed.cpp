/*
 * Checks a numeric edit by driving it as a user would: keys, focus changes, clipboard, context
 * menu and the calculator it opens. Janela shows the edit beside a plain one; poe() sets text and
 * caret, and sai() moves the focus away, which triggers the range check. NumEdit counts beeps, so
 * a test can tell a refusal from an entry dropped silently. The calculator blocks its caller until
 * it closes, so its checks are queued on a timer beforehand. The clipboard and the calculator are
 * shared between windows.
 */
#include "ENumEd.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// The edit with its beeps counted.
class NumEdit : public TEvNumEdit {
public:
    using TEvNumEdit::TEvNumEdit;
    int bipes = 0;

protected:
    void bipa() override { ++bipes; }
};

// A window with the numeric edit (Brazilian locale) and a plain edit to move the focus to.
struct Janela {
    QDialog w;
    NumEdit *ed;
    QLineEdit *outro;

    // The locale supplies the comma and the point seen in the expected texts, and the width
    // matters because entries that do not fit are turned away.
    explicit Janela(int decimais = 2, int largura = 160)
    {
        auto *l = new QHBoxLayout(&w);
        ed = new NumEdit(&w);
        ed->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ed->setDecimals(decimais);
        ed->setFixedWidth(largura);
        outro = new QLineEdit(&w);
        l->addWidget(ed);
        l->addWidget(outro);
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus comes after activation, and processing events lets the edit finish entering before
        // a test types.
        ed->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Text and caret as typed by the user.
    void poe(const QString &texto, int cursor)
    {
        ed->setText(texto);
        ed->setCursorPosition(cursor);
    }
    void sai()
    {
        outro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

void ctrl(QWidget *w, Qt::Key k) { QTest::keyClick(w, k, Qt::ControlModifier); }

} // namespace

TEST(NumEdit, TypingFollowsTheDecimalRules)
{
    Janela j;
    // With both decimals filled, a digit typed among them overwrites the one after the caret: 5
    // replaces 4. At the end nothing is left to overwrite, so the next 5 is refused with a beep.
    j.poe("12,34", 4);
    QTest::keyClicks(j.ed, "5");
    EXPECT_EQ(j.ed->text(), "12,35");
    EXPECT_EQ(j.ed->bipes, 0);
    QTest::keyClicks(j.ed, "5");
    EXPECT_EQ(j.ed->text(), "12,35");
    EXPECT_EQ(j.ed->bipes, 1);
    QTest::keyClick(j.ed, Qt::Key_Backspace);
    EXPECT_EQ(j.ed->text(), "12,3");

    j.poe("12,34", 1);
    // A second comma is not inserted: the caret jumps past the existing one, from 1 to 3.
    QTest::keyClicks(j.ed, ",");
    EXPECT_EQ(j.ed->text(), "12,34");
    EXPECT_EQ(j.ed->cursorPosition(), 3);

    // The minus key toggles the sign even from the middle of the text, while a zero takes no sign.
    QTest::keyClicks(j.ed, "-");
    EXPECT_EQ(j.ed->text(), "-12,34");
    EXPECT_DOUBLE_EQ(j.ed->Value(), -12.34);
    QTest::keyClicks(j.ed, "-");
    EXPECT_EQ(j.ed->text(), "12,34");
    j.poe("0,00", 4);
    QTest::keyClicks(j.ed, "-");
    EXPECT_EQ(j.ed->text(), "0,00");

    j.poe("12,34", 2);
    QTest::keyClicks(j.ed, "x");
    EXPECT_EQ(j.ed->text(), "12,34");
    // One beep came from the second 5 and one from x: the comma, the sign changes and the ignored
    // minus on zero were silent.
    EXPECT_EQ(j.ed->bipes, 2);

    Janela inteiro(0);
    inteiro.poe("12", 2);
    QTest::keyClicks(inteiro.ed, ",");
    EXPECT_EQ(inteiro.ed->text(), "12");
    EXPECT_EQ(inteiro.ed->bipes, 1);
}

TEST(NumEdit, EnterAndEscapeGoToTheWindowAndCRunsTheButton)
{
    Janela j;
    auto *ok = new QPushButton("ok", &j.w);
    ok->setDefault(true);
    ok->show();
    QObject::connect(ok, &QPushButton::clicked, &j.w, &QDialog::accept);
    j.ed->setFocus();
    QSignalSpy botao(j.ed, &TEvNumEdit::OnBtnClick);
    QTest::keyClicks(j.ed, "c");
    EXPECT_EQ(botao.count(), 1);
    QTest::keyClick(j.ed, Qt::Key_Return);
    // The edit lets Return through, so the dialog clicks its default button, which accepts.
    EXPECT_EQ(j.w.result(), QDialog::Accepted);
}

TEST(NumEdit, TypedKeysThatDoNotFitAreDroppedSilently)
{
    Janela j(2, 60);
    j.poe("0", 1);
    QTest::keyClicks(j.ed, "123456789012345678901234567890");
    const QString t = j.ed->text();
    // The 0 plus thirty typed digits would make 31 characters, so a shorter text shows that keys
    // were dropped.
    EXPECT_LT(t.size(), 31);
    EXPECT_EQ(j.ed->bipes, 0);
    EXPECT_LE(QFontMetrics(j.ed->font()).horizontalAdvance(t), j.ed->width());
}

TEST(NumEdit, EntryExitAndRange)
{
    {
        Janela j;
        j.ed->setMinValue(1);
        j.ed->setMaxValue(10);
        for (const char *recusado : {"0", "11", "-3"}) {
            j.ed->selectAll();
            QTest::keyClicks(j.ed, recusado);
            // Leaving with a value outside 1 to 10 beeps, brings the focus back and selects the
            // whole text, ready to be typed over.
            j.sai();
            EXPECT_TRUE(j.ed->hasFocus()) << recusado;
            EXPECT_EQ(j.ed->selectedText(), j.ed->text()) << recusado;
        }
        EXPECT_EQ(j.ed->bipes, 3);
        // The spy must come after the loop: once OnOutOfRange has a receiver, the signal takes the
        // place of the beep, and the count stays at 3.
        QSignalSpy fora(j.ed, &TEvNumEdit::OnOutOfRange);
        j.ed->selectAll();
        QTest::keyClicks(j.ed, "12");
        j.sai();
        EXPECT_EQ(fora.count(), 1);
        EXPECT_EQ(j.ed->bipes, 3);
        EXPECT_TRUE(j.ed->hasFocus());
        j.ed->selectAll();
        QTest::keyClicks(j.ed, "10");
        j.sai();
        EXPECT_FALSE(j.ed->hasFocus());
        EXPECT_EQ(j.ed->text(), "10,00");
        EXPECT_TRUE(j.ed->isModified());
    }
    {
        // No range: anything goes; leaving without a change is not a modification.
        Janela j;
        j.sai();
        j.ed->setValue(-99999);
        j.ed->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        j.sai();
        EXPECT_FALSE(j.ed->hasFocus());
        EXPECT_FALSE(j.ed->isModified());
        EXPECT_EQ(j.ed->bipes, 0);
    }
}

TEST(NumEdit, UnfocusedShowsTheNumberWithSeparators)
{
    Janela j;
    j.ed->setValue(1234567.5);
    EXPECT_EQ(j.ed->text(), "1234567,50");
    j.sai();
    EXPECT_EQ(j.ed->TextoExibido(), "1.234.567,50");
    j.ed->setShowSeparator(false);
    EXPECT_EQ(j.ed->TextoExibido(), "1234567,50");
    // Dropping the decimals rounds 1234567.5 up; cutting it would give 1234567.
    j.ed->setDecimals(0);
    EXPECT_EQ(j.ed->text(), "1234568");
    // Entering shows the plain text, all selected.
    j.ed->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(j.ed->selectedText(), "1234568");
}

TEST(NumEdit, PasteKeepsTheNumberOrRefusesIt)
{
    QClipboard *cb = QGuiApplication::clipboard();
    {
        Janela j;
        // The thousands point is dropped and the missing second decimal filled in.
        cb->setText("-1.234,5");
        ctrl(j.ed, Qt::Key_V);
        EXPECT_EQ(j.ed->text(), "-1234,50");
        EXPECT_DOUBLE_EQ(j.ed->Value(), -1234.5);
    }
    {
        Janela j(0);
        cb->setText("1234,56");
        ctrl(j.ed, Qt::Key_V);
        EXPECT_EQ(j.ed->text(), "1235");
        cb->setText("texto");
        ctrl(j.ed, Qt::Key_V);
        EXPECT_EQ(j.ed->text(), "1235");
        EXPECT_EQ(j.ed->bipes, 1);
    }
    {
        Janela j(2, 60);
        j.poe("12,34", 5);
        // A pasted number that does not fit is refused whole with a beep, while typed digits that
        // do not fit are dropped silently.
        cb->setText("123456789012345,67");
        ctrl(j.ed, Qt::Key_V);
        EXPECT_EQ(j.ed->text(), "12,34");
        EXPECT_EQ(j.ed->bipes, 1);
    }
    {
        // The context menu's paste follows the same rule.
        Janela j(0);
        cb->setText("-7,5");
        // The event goes straight to the edit. Its menu is then found among the visible top-level
        // widgets, and the object name edit-paste identifies the action whatever language its
        // label is in.
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), j.ed->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(j.ed, &ev);
        QAction *colar = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                for (QAction *a : m->actions())
                    if (a->objectName() == "edit-paste")
                        colar = a;
        ASSERT_NE(colar, nullptr);
        colar->trigger();
        EXPECT_EQ(j.ed->text(), "-8");
        // The action's parent is the menu; left open, the popup would keep taking input meant for
        // later tests.
        qobject_cast<QWidget *>(colar->parent())->close();
    }
    {
        // Copy inside a full decimal part changes nothing.
        Janela j;
        // At caret position 4 a typed character would overwrite a decimal, so Ctrl+C must not be
        // taken for typing.
        j.poe("12,34", 4);
        ctrl(j.ed, Qt::Key_C);
        EXPECT_EQ(j.ed->text(), "12,34");
        j.ed->setSelection(0, 2);
        ctrl(j.ed, Qt::Key_C);
        EXPECT_EQ(cb->text(), "12");
        EXPECT_EQ(j.ed->text(), "12,34");
        EXPECT_EQ(j.ed->bipes, 0);
    }
}

TEST(NumEdit, CalculatorResultsReachTheEdit)
{
    struct Caso {
        double valor;
        const char *teclas;
        const char *visor;
        const char *texto;
    };
    // The calculator starts from the edit's value, so 50 with +10= shows 60. After E the edit
    // keeps its value, as the 7 shows, and 1E-5 rounds to 0,00 at two decimals.
    const Caso casos[] = {
        {0, "10/0=", "E", "0,00"},
        {7, "10/0=", "E", "7,00"},
        {0, "99999999*99999999=", "E", "0,00"},
        {50, "+10=", "60", "60,00"},
        {0, "1/100000=", "1E-5", "0,00"},
        {3, "", "3", "3,00"},
        {0, "2,5*3=", "7,5", "7,50"},
    };
    for (const Caso &c : casos) {
        Janela j;
        j.ed->setValue(c.valor);
        bool viu = false;
        // Queued first because ShowCalculator returns only when the calculator closes; the lambda
        // runs inside its event loop. A failed ASSERT_NE leaves just the lambda, so viu tells the
        // test whether the checks ran.
        QTimer::singleShot(0, [&] {
            TFrmNumEdCalc *calc = TFrmNumEdCalc::aberto();
            ASSERT_NE(calc, nullptr);
            viu = true;
            EXPECT_EQ(calc->windowTitle(), "Calculadora");
            EXPECT_EQ(calc->owner(), j.ed);
            for (const char *k = c.teclas; *k; ++k)
                QTest::keyClick(calc, *k);
            EXPECT_EQ(calc->PanDisplay->text(), QString::fromUtf8(c.visor)) << c.teclas;
            calc->botao("BtnOK")->click();
            // Closes the calculator if OK did not, or ShowCalculator would never return and the
            // test would hang.
            if (calc->isVisible())
                calc->done(-1);
        });
        j.ed->ShowCalculator();
        QApplication::processEvents();
        ASSERT_TRUE(viu);
        EXPECT_EQ(j.ed->text(), QString::fromUtf8(c.texto)) << c.teclas;
    }
}

TEST(NumEdit, CalculatorButtonsCancelAndOneInstance)
{
    Janela j;
    j.ed->setShowButton(true);
    j.ed->setValue(4);
    TFrmNumEdCalc *primeira = nullptr;
    QTimer::singleShot(0, [&] {
        TFrmNumEdCalc *calc = TFrmNumEdCalc::aberto();
        ASSERT_NE(calc, nullptr);
        primeira = calc;
        // 4 * 25 shows 100, and Cancel must still leave 4,00 in the edit.
        for (const char *b : {"BtnMult", "Btn2", "Btn5", "BtnRes"})
            calc->botao(b)->click();
        EXPECT_EQ(calc->PanDisplay->text(), "100");
        calc->botao("BtnCancel")->click();
        if (calc->isVisible())
            calc->done(-1);
    });
    j.ed->button()->click();
    EXPECT_EQ(j.ed->text(), "4,00");

    Janela outra;
    outra.ed->setValue(9);
    QTimer::singleShot(0, [&] {
        TFrmNumEdCalc *calc = TFrmNumEdCalc::aberto();
        ASSERT_NE(calc, nullptr);
        // The same calculator object serves the second edit, but starts from that edit's 9, not
        // from the earlier 100.
        EXPECT_EQ(calc, primeira);
        EXPECT_EQ(calc->PanDisplay->text(), "9");
        // 9 becomes -9, and taking away 1,5 gives -10,5; the key o then confirms the result into
        // the edit.
        for (const char *b : {"BtnSgn", "BtnSub", "Btn1", "BtnSep", "Btn5", "BtnRes"})
            calc->botao(b)->click();
        EXPECT_EQ(calc->PanDisplay->text(), "-10,5");
        QTest::keyClick(calc, 'o');
        if (calc->isVisible())
            calc->done(-1);
    });
    outra.ed->ShowCalculator();
    QApplication::processEvents();
    EXPECT_EQ(outra.ed->text(), "-10,50");
    EXPECT_TRUE(outra.ed->hasFocus());
}

TEST(NumEdit, CalculatorOpensBesideTheEditAndClosesWhenLeft)
{
    Janela j;
    const QRect area = j.ed->screen()->availableGeometry();
    // Near the bottom-right corner: the calculator goes above and to the left.
    j.w.move(area.right() - j.w.width() - 5, area.bottom() - j.w.height() - 5);
    QApplication::processEvents();
    QLabel outraJanela("outra");
    bool viu = false;
    QTimer::singleShot(0, [&] {
        TFrmNumEdCalc *calc = TFrmNumEdCalc::aberto();
        ASSERT_NE(calc, nullptr);
        viu = true;
        const QPoint canto = j.ed->mapToGlobal(QPoint(0, 0));
        EXPECT_LT(calc->pos().y(), canto.y());
        EXPECT_LT(calc->pos().x(), canto.x());
        outraJanela.show();
        // Activating another window is enough to close the calculator, which also ends
        // ShowCalculator.
        QApplication::setActiveWindow(&outraJanela);
        QApplication::processEvents();
        EXPECT_FALSE(calc->isVisible());
        if (calc->isVisible())
            calc->done(-1);
    });
    j.ed->ShowCalculator();
    ASSERT_TRUE(viu);

    // Away from the edges it opens below the edit, left-aligned with it.
    j.w.move(area.topLeft() + QPoint(20, 20));
    QApplication::processEvents();
    QTimer::singleShot(0, [&] {
        TFrmNumEdCalc *calc = TFrmNumEdCalc::aberto();
        ASSERT_NE(calc, nullptr);
        const QPoint canto = j.ed->mapToGlobal(QPoint(0, 0));
        // The calculator starts 2 pixels left of the edit and overlaps its bottom by 3.
        EXPECT_EQ(calc->pos(), QPoint(canto.x() - 2, canto.y() + j.ed->height() - 3));
        calc->reject();
    });
    j.ed->ShowCalculator();
}
