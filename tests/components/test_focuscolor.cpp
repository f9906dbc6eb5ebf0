/*
 * Checks a highlighter that recolours the input control holding the focus and gives its look back
 * when the focus leaves. The tests never hand a control to TEvFocusColor: they move the focus
 * inside a Janela and read the Base colour from the widget's palette. The static destacado() names
 * the control highlighted now. Controls are added with poe(), then mostra() must run before
 * foco(), since focus needs an active window.
 */
#include "EDateEd.h"
#include "EFocusColor.h"
#include "ENumEd.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace qorva;

namespace {

const QColor kVerde(192, 220, 192);

// The main window's settings.
std::unique_ptr<TEvFocusColor> destacador()
{
    auto f = std::make_unique<TEvFocusColor>();
    f->setColor(kVerde);
    f->setChangeFont(false);
    f->setSkipTag(99);
    return f;
}

QColor fundo(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

// w comes first because the initialisers of the layout and the button use it, and as parent it
// deletes them and the widgets added by poe. The button is a resting place for the focus, since
// push buttons are not highlighted unless named as special controls.
struct Janela {
    QDialog w;
    QVBoxLayout *l = new QVBoxLayout(&w);
    QPushButton *botao = new QPushButton("ok", &w);

    template <class T> T *poe(T *c)
    {
        l->addWidget(c);
        return c;
    }
    void mostra()
    {
        l->addWidget(botao);
        w.show();
        // setFocus takes effect only in the active window, so the tests would see no highlight
        // without this.
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    static void foco(QWidget *c)
    {
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

} // namespace

TEST(FocusColor, FocusedInputControlTakesTheColourAndGivesItBack)
{
    auto f = destacador();
    Janela j;
    auto *edit = j.poe(new QLineEdit);
    auto *data = j.poe(new TEvDateEdit);
    auto *numero = j.poe(new TEvNumEdit);
    auto *combo = j.poe(new QComboBox);
    combo->addItems({"a", "b"});
    auto *lista = j.poe(new QListWidget);
    auto *proprio = j.poe(new QLineEdit);
    // A control with a palette of its own must get back its yellow, not the default colour.
    QPalette amarelo = proprio->palette();
    amarelo.setColor(QPalette::Base, Qt::yellow);
    proprio->setPalette(amarelo);
    j.mostra();
    const QColor original = fundo(edit);
    // Stops here if the default colour equals the highlight or the edit is already highlighted,
    // because the comparisons below would then prove nothing.
    ASSERT_NE(original, kVerde);

    for (QWidget *c : std::initializer_list<QWidget *>{edit, data, numero, combo, lista, proprio}) {
        const QColor antes = fundo(c);
        Janela::foco(c);
        EXPECT_EQ(fundo(c), kVerde) << c->metaObject()->className();
        EXPECT_EQ(TEvFocusColor::destacado(), c);
        Janela::foco(j.botao);
        EXPECT_EQ(fundo(c), antes) << c->metaObject()->className();
        EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
    }
    EXPECT_EQ(combo->palette().color(QPalette::Button), j.botao->palette().color(QPalette::Button));
    EXPECT_EQ(fundo(proprio), QColor(Qt::yellow));
    EXPECT_EQ(fundo(edit), original);
}

TEST(FocusColor, SkipTagAndVeto)
{
    auto f = destacador();
    // Declared before the window, so a handler call made while the window is torn down still finds
    // the list.
    QList<QWidget *> consultados;
    f->setOnChangeControl([&](TEvFocusColor *quem, QWidget *c, bool &muda) {
        EXPECT_EQ(quem, f.get());
        consultados << c;
        muda = c->objectName() != "vetado";
    });
    Janela j;
    auto *marcado = j.poe(new QLineEdit);
    marcado->setProperty("tag", 99);
    auto *vetado = j.poe(new QLineEdit);
    vetado->setObjectName("vetado");
    auto *livre = j.poe(new QLineEdit);
    j.mostra();
    const QColor original = fundo(marcado);
    Janela::foco(marcado);
    EXPECT_EQ(fundo(marcado), original);
    Janela::foco(vetado);
    EXPECT_EQ(fundo(vetado), original);
    Janela::foco(livre);
    EXPECT_EQ(fundo(livre), kVerde);
    // The tagged control is missing because it is skipped without asking the handler; the vetoed
    // one was asked and declined through muda.
    EXPECT_EQ(consultados, (QList<QWidget *>{vetado, livre}));
}

TEST(FocusColor, KindsFollowControls)
{
    auto f = destacador();
    Janela j;
    auto *memo = j.poe(new QPlainTextEdit);
    auto *simples = j.poe(new QTextEdit);
    simples->setAcceptRichText(false);
    auto *rico = j.poe(new QTextEdit);
    auto *arvore = j.poe(new QTreeWidget);
    new QTreeWidgetItem(arvore, {"x"});
    auto *colunas = j.poe(new QTreeWidget);
    colunas->setRootIsDecorated(false);
    auto *botaoEspecial = j.poe(new QPushButton("especial"));
    j.mostra();
    const QColor original = fundo(memo);
    struct Caso {
        TEvFocusControls controles;
        QStringList especiais;
        QWidget *c;
        bool colore;
    };
    using F = TEvFocusControl;
    // Rows with f->Controls() hold the default set, since the array is built before the loop first
    // changes it. A QTextEdit counts as a memo when it refuses rich text and as a rich edit
    // otherwise; a QTreeWidget counts as a tree with root decoration and as a list view without.
    // Special controls match by class name regardless of case.
    const Caso casos[] = {
        {f->Controls(), {}, memo, true},
        {f->Controls(), {}, simples, true},
        {f->Controls(), {}, rico, true},
        {f->Controls(), {}, arvore, false},
        {f->Controls(), {}, colunas, false},
        {f->Controls(), {}, botaoEspecial, false},
        {{F::fcEdit}, {}, memo, false},
        {{F::fcEdit}, {}, simples, false},
        {{F::fcMemo}, {}, simples, true},
        {{F::fcMemo}, {}, rico, false},
        {{F::fcRichEdit}, {}, rico, true},
        {{F::fcTreeView}, {}, arvore, true},
        {{F::fcTreeView}, {}, colunas, false},
        {{F::fcListView}, {}, colunas, true},
        {{}, {"qpushbutton"}, botaoEspecial, true},
    };
    for (const Caso &c : casos) {
        f->setControls(c.controles);
        f->setSpecialControls(c.especiais);
        Janela::foco(c.c);
        EXPECT_EQ(fundo(c.c) == kVerde, c.colore) << c.c->metaObject()->className();
        Janela::foco(j.botao);
        EXPECT_EQ(fundo(c.c), original);
    }
}

TEST(FocusColor, SettersRenewTheHighlightAtOnce)
{
    auto f = destacador();
    Janela j;
    auto *edit = j.poe(new QLineEdit);
    j.mostra();
    const QColor original = fundo(edit);
    const QFont fonteOriginal = edit->font();
    Janela::foco(edit);
    // The edit keeps the focus through these calls, so each setter has to redo the highlight
    // itself.
    f->setColor(Qt::red);
    EXPECT_EQ(fundo(edit), QColor(Qt::red));
    f->setChangeColor(false);
    EXPECT_EQ(fundo(edit), original);
    QFont grande = fonteOriginal;
    grande.setPointSize(fonteOriginal.pointSize() + 6);
    f->setFont(grande);
    f->setChangeFont(true);
    EXPECT_EQ(edit->font().pointSize(), grande.pointSize());
    Janela::foco(j.botao);
    EXPECT_EQ(edit->font(), fonteOriginal);
    // Qt sets this attribute when a widget has a font of its own. Cleared, the edit inherits its
    // font again, which comparing fonts alone would not show.
    EXPECT_FALSE(edit->testAttribute(Qt::WA_SetFont));
}

TEST(FocusColor, DestroyedControlOrHighlighterIsForgotten)
{
    auto f = destacador();
    Janela j;
    auto *edit = j.poe(new QLineEdit);
    auto *outro = j.poe(new QLineEdit);
    j.mostra();
    Janela::foco(edit);
    ASSERT_EQ(TEvFocusColor::destacado(), edit);
    // Deleted while highlighted: destacado() must turn null rather than dangle, and the next focus
    // change must still work.
    delete edit;
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
    Janela::foco(outro);
    EXPECT_EQ(fundo(outro), kVerde);

    // Once the highlighter is gone no focus change reaches it.
    const QColor original = j.botao->palette().color(QPalette::Base);
    // outro is still focused and green here, so its colour coming back shows that destroying the
    // highlighter undoes the highlight. That is also why the reference colour comes from the
    // button.
    f.reset();
    EXPECT_EQ(fundo(outro), original);
    Janela::foco(j.botao);
    Janela::foco(outro);
    EXPECT_EQ(fundo(outro), original);
}
