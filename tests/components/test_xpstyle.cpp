/*
 * Checks the flat look by painting real widgets and reading the pixels back. While a TEvXPStyle
 * object lives, the application's widgets are drawn in its colours; destroying it brings the
 * platform's look back. Each test makes one through plano and shows widgets, mostly in a Janela,
 * before it grabs them. Known edge positions are compared as single pixels, and details whose
 * place depends on the layout are searched for in the whole picture.
 */
#include "EGauge.h"
#include "ENumEd.h"
#include "EXPStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace qorva;
using xpstyle::Cor;

namespace {

// These are written out as numbers, not asked of the palette, so a changed default colour fails
// the pixel checks.
const QColor kBordaEdit(117, 157, 195);
const QColor kContornoBotao(0, 60, 116);
const QColor kMolduraProgresso(104, 104, 104);

// Renders the widget afresh, children included, and reads one point in its own coordinates. The
// point matches an image pixel when the device pixel ratio is 1.
QColor pixel(QWidget *w, QPoint p)
{
    return QColor(w->grab().toImage().pixel(p));
}

// Looks for an exact match and stops at the first. A smoothed edge that merely comes close to the
// colour does not count.
bool contem(QWidget *w, const QColor &cor)
{
    const QImage img = w->grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) == cor)
                return true;
    return false;
}

// The caller owns the result and ends the flat look with reset(). Tag 99 is what the tests put in
// a widget's "tag" property to exclude it.
std::unique_ptr<TEvXPStyle> plano()
{
    auto xp = std::make_unique<TEvXPStyle>();
    xp->setSkipTag(99);
    return xp;
}

struct Janela {
    QDialog w;
    // Must stay after w, since members are initialised in declaration order and the layout needs
    // the finished dialog.
    QVBoxLayout *l = new QVBoxLayout(&w);
    template <class T> T *poe(T *c)
    {
        // Adding to the layout makes the dialog the widget's parent, so the widget is deleted with
        // it.
        l->addWidget(c);
        return c;
    }
    void mostra()
    {
        w.show();
        // Lets the pending show and layout events run, so that the sizes the tests halve to find
        // an edge's middle are final.
        QApplication::processEvents();
    }
};

} // namespace

TEST(XPStyle, EditBordersFollowTheNamedColour)
{
    auto xp = plano();
    Janela j;
    auto *edit = j.poe(new QLineEdit("texto"));
    auto *numero = j.poe(new TEvNumEdit);
    j.mostra();
    EXPECT_EQ(pixel(edit, QPoint(0, edit->height() / 2)), kBordaEdit);
    EXPECT_EQ(pixel(edit, QPoint(edit->width() / 2, 0)), kBordaEdit);
    // Unfocused, the numeric edit paints its own text on the same border.
    EXPECT_EQ(pixel(numero, QPoint(0, numero->height() / 2)), kBordaEdit);

    xp->ChangeColor("clEditBorder", Qt::red);
    EXPECT_EQ(pixel(edit, QPoint(0, edit->height() / 2)), QColor(Qt::red));
    // Names are case-sensitive and an unknown one is ignored, so the red set before must survive
    // both calls.
    xp->ChangeColor("cleditborder", Qt::blue);
    xp->ChangeColor("clNada", Qt::blue);
    EXPECT_EQ(pixel(edit, QPoint(0, edit->height() / 2)), QColor(Qt::red));
    EXPECT_EQ(xp->cor(Cor::clEditBorder), QColor(Qt::red));
}

TEST(XPStyle, ButtonsHaveTheRoundedOutline)
{
    auto xp = plano();
    Janela j;
    auto *botao = j.poe(new QPushButton("Gravar"));
    auto *desabilitado = j.poe(new QPushButton("Gravar"));
    desabilitado->setEnabled(false);
    j.mostra();
    // The button's outline lies one pixel inside the widget, hence the 1, whereas an edit's border
    // is on its outermost pixel.
    EXPECT_EQ(pixel(botao, QPoint(botao->width() / 2, 1)), kContornoBotao);
    EXPECT_EQ(pixel(botao, QPoint(1, botao->height() / 2)), kContornoBotao);
    EXPECT_TRUE(contem(desabilitado, xp->cor(Cor::clBtnGrayText)));
}

TEST(XPStyle, TagNinetyNineKeepsThePlatformLook)
{
    auto xp = plano();
    Janela j;
    auto *painel = j.poe(new QFrame);
    // The tag is set on the panel alone; the button and edit inside carry none and must inherit
    // the exclusion.
    painel->setProperty("tag", 99);
    auto *pl = new QVBoxLayout(painel);
    auto *dentro = new QPushButton("Sair", painel);
    auto *editDentro = new QLineEdit("x", painel);
    pl->addWidget(dentro);
    pl->addWidget(editDentro);
    auto *fora = j.poe(new QPushButton("Sair"));
    j.mostra();
    const QImage comPlano = dentro->grab().toImage();
    const QImage editComPlano = editDentro->grab().toImage();
    const QImage foraComPlano = fora->grab().toImage();
    // The first pictures were taken with the flat look active. Equal pictures after this reset
    // prove that it never touched the marked panel's children.
    xp.reset();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::style()->inherits("qorva::EstiloPlano"), false);
    EXPECT_EQ(dentro->grab().toImage(), comPlano);
    EXPECT_EQ(editDentro->grab().toImage(), editComPlano);
    // The same button outside the marked panel did have the flat look.
    EXPECT_NE(fora->grab().toImage(), foraComPlano);
}

TEST(XPStyle, WindowsOpenedLaterAndDestroyedPainter)
{
    Janela antes;
    auto *editAntes = antes.poe(new QLineEdit);
    // This window is on screen before the painter exists, so the painter has to reach widgets that
    // are already open.
    antes.mostra();
    auto xp = plano();
    QApplication::processEvents();
    EXPECT_EQ(pixel(editAntes, QPoint(0, editAntes->height() / 2)), kBordaEdit);
    Janela depois;
    auto *editDepois = depois.poe(new QLineEdit);
    depois.mostra();
    EXPECT_EQ(pixel(editDepois, QPoint(0, editDepois->height() / 2)), kBordaEdit);
    xp.reset();
    QApplication::processEvents();
    EXPECT_NE(pixel(editDepois, QPoint(0, editDepois->height() / 2)), kBordaEdit);
    // Painting after the painter is gone is the platform's.
    editDepois->repaint();
}

TEST(XPStyle, GaugeAndProgressBarFrames)
{
    auto xp = plano();
    Janela j;
    auto *barra = j.poe(new QProgressBar);
    barra->setRange(0, 100);
    // Half full, so the bar has a filled part in which clProgressBar can be found.
    barra->setValue(50);
    auto *medidor = j.poe(new TEvGauge);
    medidor->setMinimumSize(200, 20);
    j.mostra();
    EXPECT_EQ(pixel(barra, QPoint(barra->width() / 2, 1)), kMolduraProgresso);
    EXPECT_EQ(pixel(medidor, QPoint(medidor->width() / 2, 1)), kMolduraProgresso);
    EXPECT_EQ(pixel(medidor, QPoint(1, medidor->height() / 2)), kMolduraProgresso);
    EXPECT_TRUE(contem(barra, xp->cor(Cor::clProgressBar)));
}

TEST(XPStyle, OtherKindsPaintTheirRules)
{
    auto xp = plano();
    Janela j;
    auto *combo = j.poe(new QComboBox);
    combo->addItems({"um", "dois"});
    auto *spin = j.poe(new QSpinBox);
    auto *marcar = j.poe(new QCheckBox("marcar"));
    marcar->setChecked(true);
    auto *grupo = j.poe(new QGroupBox("Grupo"));
    // A layout built with a widget as parent installs itself there and is owned by it, so no
    // pointer is kept.
    new QVBoxLayout(grupo);
    grupo->setMinimumHeight(60);
    auto *abas = j.poe(new QTabWidget);
    abas->addTab(new QWidget, "Um");
    abas->addTab(new QWidget, "Dois");
    auto *grade = j.poe(new QTableWidget(3, 2));
    grade->setHorizontalHeaderLabels({"A", "B"});
    // Makes row 1 current before the vertical header is searched for the arrow colour.
    grade->setCurrentCell(1, 0);
    auto *status = j.poe(new QStatusBar);
    status->setMinimumHeight(20);
    j.mostra();
    EXPECT_EQ(pixel(combo, QPoint(0, combo->height() / 2)), kBordaEdit);
    EXPECT_TRUE(contem(combo, xp->cor(Cor::clArrowBtnFace)));
    EXPECT_EQ(pixel(spin, QPoint(0, spin->height() / 2)), kBordaEdit);
    EXPECT_TRUE(contem(spin, xp->cor(Cor::clArrow)));
    EXPECT_TRUE(contem(marcar, xp->cor(Cor::clCheckBorder)));
    EXPECT_TRUE(contem(marcar, QColor(33, 161, 33)));
    EXPECT_TRUE(contem(grupo, xp->cor(Cor::clGroupBoxBorder)));
    EXPECT_TRUE(contem(abas, xp->cor(Cor::clPageControlBorder)));
    EXPECT_TRUE(contem(abas, xp->cor(Cor::clPageControlTabBorder)));
    EXPECT_EQ(pixel(grade, QPoint(0, grade->height() / 2)), kBordaEdit);
    EXPECT_TRUE(contem(grade->horizontalHeader(), xp->cor(Cor::clGridHeaderBorder)));
    EXPECT_TRUE(contem(grade->verticalHeader(), xp->cor(Cor::clArrow)));
    EXPECT_EQ(pixel(status, QPoint(status->width() / 2, 0)), xp->cor(Cor::clStatusBarBorder));
}

TEST(XPStyle, MenusGrowUnlessMarked)
{
    auto xp = plano();
    QMenu menu;
    menu.addAction("Abrir");
    menu.addSeparator();
    menu.addAction("Fechar")->setEnabled(false);
    QMenu marcado;
    // Both menus hold the same entries, so the 74 pixels between their widths come from the style
    // alone.
    marcado.setProperty("tag", 99);
    marcado.addAction("Abrir");
    marcado.addSeparator();
    marcado.addAction("Fechar")->setEnabled(false);
    EXPECT_EQ(menu.sizeHint().width(), marcado.sizeHint().width() + 74);
    menu.show();
    QApplication::processEvents();
    EXPECT_TRUE(contem(&menu, QColor(106, 140, 203)));
    menu.hide();
}

// The list of a combo box draws its items after the menus' picture strip: it
// is wider than the box by that strip, so "02 - FEVEREIRO" no longer shows as
// "02 - FEVEREIRC".
TEST(XPStyle, AComboBoxsListShowsItsLongestItemWhole)
{
    auto xp = plano();
    Janela j;
    auto *c = j.poe(new QComboBox);
    c->addItems({"01 - JANEIRO", "02 - FEVEREIRO", "12 - DEZEMBRO"});
    j.mostra();
    // The list must be open and its events processed before the viewport has the width to be
    // measured.
    c->showPopup();
    QApplication::processEvents();
    const int texto = c->fontMetrics().horizontalAdvance(QStringLiteral("02 - FEVEREIRO"));
    // The text starts 6 pixels after the 24-pixel strip and keeps 6 to its right.
    EXPECT_GE(c->view()->viewport()->width(), texto + 24 + 12);
    c->hidePopup();
}
