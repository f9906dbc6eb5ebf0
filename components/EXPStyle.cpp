/*
 * Gives the application's standard Qt controls a flat, coloured look by wrapping the running style
 * in a proxy. TEvXPStyle is the switch: it installs and removes the proxy and keeps the palette
 * and the skip tag, which it passes on. EstiloPlano does the drawing: Qt calls drawPrimitive,
 * drawControl or drawComplexControl, each asks pula whether the widget is exempt, and then
 * primitiva, controle or complexo picks a painter. Those return true when the element is dealt
 * with and false to leave it to the base style. Painters that build on the base drawing call
 * QProxyStyle directly before adding their own lines.
 */
#include "EXPStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace qorva {

using namespace xpstyle;

namespace {

// The colour around a control: its parent's background.
QColor corDoPai(const QWidget *w, const QStyleOption *opt)
{
    // Painters use this colour around the rounded outlines, so that a control's corners blend into
    // what it stands on. A top-level widget, or a call without a widget, falls back on the
    // option's own palette.
    if (w && w->parentWidget())
        return w->parentWidget()->palette().color(QPalette::Window);
    return opt->palette.color(QPalette::Window);
}

QColor corDaJanela(const QStyleOption *opt)
{
    return opt->palette.color(QPalette::Base);
}

bool ehMedidor(const QObject *o)
{
    // The gauge is recognised by its class name through the meta-object, so its header is not
    // needed here. The string must match the class's full name, namespace included.
    return o && o->inherits("qorva::TEvGauge");
}

// Kinds the flat look follows under the mouse.
bool temQuente(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w)
           || qobject_cast<const QHeaderView *>(w) || qobject_cast<const QMenuBar *>(w);
}

// These colours are constants outside the palette, so ChangeColor has no effect on them.
const QColor kMarinho(0, 0, 128);
const QColor kFaixaMenu(135, 173, 228);
const QColor kQuenteBarra(255, 212, 151);
const QColor kItemSelecionado(255, 238, 194);
const QColor kMarcaSelecionada(254, 128, 62);
const QColor kMarca(255, 192, 111);
const QColor kSeparadorMenu(106, 140, 203);
const QColor kVisto(33, 161, 33);
const QColor kRadio(33, 84, 129);
// Width of the picture strip at the left of a menu item. itemMenu places its text by it and
// subControlRect widens combo lists by it, so both follow a change.
constexpr int kFaixa = 24;

} // namespace

// --- The component -------------------------------------------------------------

TEvXPStyle::TEvXPStyle(QObject *parent) : QObject(parent)
{
    setActive(true);
}

TEvXPStyle::~TEvXPStyle()
{
    // Destroying the component takes the look off again, provided it is still the application's
    // style.
    desinstala();
}

void TEvXPStyle::instala()
{
    // A flat style that still exists is not wrapped a second time.
    if (FEstilo)
        return;
    QStyle *atual = QApplication::style();
    // The name is all that is kept of the earlier style; desinstala creates the style anew from
    // it.
    FBase = atual ? atual->name() : QString();
    // A new instance is wrapped rather than the running one: QProxyStyle takes ownership of its
    // base, and setStyle disposes of the style it replaces.
    QStyle *base = QStyleFactory::create(FBase);
    // The factory returns null for a name it does not know, such as a style made by the program
    // itself. Fusion comes with Qt and stands in.
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    // The palette and tag go in at creation, so colours changed while the look was off take effect
    // when it is switched on.
    FEstilo = new EstiloPlano(base, FPaleta, FSkipTag);
    QApplication::setStyle(FEstilo.data());
}

void TEvXPStyle::desinstala()
{
    // If something else has set another application style since, that one is left in place.
    if (!FEstilo || QApplication::style() != FEstilo.data())
        return;
    // While the application object is being torn down no new style is set.
    if (QCoreApplication::closingDown())
        return;
    // The application deletes the flat style when it takes the platform's back.
    QApplication::setStyle(QStyleFactory::create(FBase));
}

void TEvXPStyle::setActive(bool v)
{
    if (v == FActive)
        return;
    FActive = v;
    if (v)
        instala();
    else
        desinstala();
}

void TEvXPStyle::setSkipTag(int t)
{
    // The tag is kept here even with no style installed; instala hands it over later.
    FSkipTag = t;
    if (FEstilo)
        FEstilo->setSkipTag(t);
}

void TEvXPStyle::ChangeColor(const QString &id, const QColor &cor)
{
    if (!FPaleta.muda(id, cor))
        return;
    // An installed style gets the colour as well, since instala passes the palette just once, at
    // creation.
    if (FEstilo)
        FEstilo->paleta().muda(id, cor);
}

QColor TEvXPStyle::cor(Cor c) const
{
    return FPaleta.cor(c);
}

// --- The style -------------------------------------------------------------------

EstiloPlano::EstiloPlano(QStyle *base, const Paleta &paleta, int skipTag)
    : QProxyStyle(base), FPaleta(paleta), FSkipTag(skipTag)
{
}

bool EstiloPlano::pula(const QWidget *w) const
{
    // Zero means that no tag is set, so a widget whose tag is 0 is not exempt.
    if (FSkipTag == 0)
        return false;
    // The search climbs through the parents, so one tag on a panel exempts everything inside it.
    // With a skip tag of 7, a button on a panel tagged 7 is drawn by the base style. A null widget
    // is not exempt.
    for (; w; w = w->parentWidget()) {
        const QVariant t = w->property("tag");
        // The validity test keeps widgets without the property out of the comparison.
        if (t.isValid() && t.toInt() == FSkipTag)
            return true;
    }
    return false;
}

void EstiloPlano::polish(QWidget *w)
{
    QProxyStyle::polish(w);
    if (!w)
        return;
    // With WA_Hover set, Qt repaints the widget when the mouse enters or leaves; the hot colours
    // depend on those repaints.
    if (temQuente(w))
        w->setAttribute(Qt::WA_Hover, true);
    // The gauge draws itself without asking the style, so its frame has to be added through its
    // paint events.
    if (ehMedidor(w))
        w->installEventFilter(this);
}

void EstiloPlano::unpolish(QWidget *w)
{
    // Undoes what polish set up, so that a gauge is no longer filtered once this style is
    // replaced.
    if (ehMedidor(w))
        w->removeEventFilter(this);
    QProxyStyle::unpolish(w);
}

bool EstiloPlano::eventFilter(QObject *o, QEvent *e)
{
    // The gauge paints itself; the frame goes over it.
    if (e->type() == QEvent::Paint && ehMedidor(o)) {
        auto *w = static_cast<QWidget *>(o);
        // For an exempt gauge the event goes on untouched and no frame is added.
        if (pula(w))
            return false;
        // The filter is removed while the gauge paints, so it is not called again.
        w->removeEventFilter(this);
        // QWidget::event is protected, while QObject::event is public and virtual; the cast
        // reaches the gauge's own handler.
        static_cast<QObject *>(w)->event(e);
        w->installEventFilter(this);
        try {
            // The painter is opened after the gauge has finished, because a widget takes one
            // active painter at a time.
            QPainter p(w);
            QStyleOption opt;
            opt.initFrom(w);
            molduraProgresso(&p, w->rect(), corDoPai(w, &opt));
        } catch (...) {
        }
        // The gauge has already handled this event. Returning false would deliver it again and let
        // the gauge paint over the frame.
        return true;
    }
    return QProxyStyle::eventFilter(o, e);
}

// Draws two nested one-pixel rings, the border colour outside and the control's own background
// inside. The inner ring covers the second pixel of whatever frame the base style has drawn.
void EstiloPlano::bordaPlana(QPainter *p, const QRect &r, const QColor &propria) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBrush(Qt::NoBrush);
    p->setPen(c(Cor::clEditBorder));
    // With a one-pixel pen drawRect covers one pixel more than the given size each way, hence the
    // -1: a rect 100 wide is passed as 99 and fills columns 0 to 99. The other outlines here do
    // the same.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(propria);
    p->drawRect(r.adjusted(1, 1, -2, -2));
    p->restore();
}

void EstiloPlano::seta(QPainter *p, const QRect &r, Qt::ArrowType tipo, const QColor &cor) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(cor);
    const QPoint m = r.center();
    // Three nested chevrons.
    for (int i = 0; i < 3; ++i) {
        switch (tipo) {
        case Qt::DownArrow:
            p->drawLine(m.x() - 3, m.y() - 2 + i, m.x(), m.y() + 1 + i);
            p->drawLine(m.x(), m.y() + 1 + i, m.x() + 3, m.y() - 2 + i);
            break;
        case Qt::UpArrow:
            p->drawLine(m.x() - 3, m.y() + 2 - i, m.x(), m.y() - 1 - i);
            p->drawLine(m.x(), m.y() - 1 - i, m.x() + 3, m.y() + 2 - i);
            break;
        case Qt::LeftArrow:
            p->drawLine(m.x() + 2 - i, m.y() - 3, m.x() - 1 - i, m.y());
            p->drawLine(m.x() - 1 - i, m.y(), m.x() + 2 - i, m.y() + 3);
            break;
        // Right arrows land here, as does any other arrow type.
        default:
            p->drawLine(m.x() - 2 + i, m.y() - 3, m.x() + 1 + i, m.y());
            p->drawLine(m.x() + 1 + i, m.y(), m.x() - 2 + i, m.y() + 3);
            break;
        }
    }
    p->restore();
}

// Shared by the combo box and both spin box buttons. The parameter fora is the colour lying
// outside the button; the callers pass the field's own background.
void EstiloPlano::botaoSeta(QPainter *p, const QRect &r, bool desabilitado, bool quente, bool pressionado,
                            Qt::ArrowType tipo, const QColor &fora) const
{
    // A button this small has no room for outline, inner frame and arrow, so nothing is drawn.
    if (r.width() < 4 || r.height() < 4)
        return;
    // Disabled wins over pressed, and pressed over hot; the border and inner frame below follow
    // the same order, except that the border has no hot colour.
    const QColor face = desabilitado  ? c(Cor::clArrowBtnFaceDisable)
                        : pressionado ? c(Cor::clArrowBtnFaceShadow)
                        : quente      ? c(Cor::clArrowBtnFaceLight)
                                      : c(Cor::clArrowBtnFace);
    const QColor borda = desabilitado  ? c(Cor::clArrowBtnBorderDisable)
                         : pressionado ? c(Cor::clArrowBtnBorderShadow)
                                       : c(Cor::clArrowBtnBorder);
    p->fillRect(r.adjusted(1, 1, -1, -1), face);
    contornoArredondado(*p, r, borda, 2, fora);
    const Conjunto conjunto = desabilitado  ? Conjunto::SetaDesabilitada
                              : pressionado ? Conjunto::SetaPressionada
                              : quente      ? Conjunto::SetaQuente
                                            : Conjunto::SetaNormal;
    desenhaMoldura(*p, r.adjusted(1, 1, -1, -1), moldura(conjunto));
    seta(p, r, tipo, desabilitado ? c(Cor::clArrowDisable) : c(Cor::clArrow));
}

// Works inwards from the edge: one ring in the parent's colour, then the border, then the inner
// frame. It leaves the middle untouched, so it can go over a finished bar or gauge.
void EstiloPlano::molduraProgresso(QPainter *p, const QRect &r, const QColor &pai) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBrush(Qt::NoBrush);
    p->setPen(pai);
    p->drawRect(r.adjusted(0, 0, -1, -1));
    contornoArredondado(*p, r.adjusted(1, 1, -1, -1), c(Cor::clProgressBorder), 4, pai);
    desenhaMoldura(*p, r.adjusted(2, 2, -2, -2), moldura(Conjunto::Caixa));
    p->restore();
}

void EstiloPlano::botaoComando(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt);
    const QRect r = opt->rect;
    const QColor pai = corDoPai(w, opt);
    const bool habilitado = opt->state & QStyle::State_Enabled;
    // A checked button is drawn like one held down.
    const bool pressionado = opt->state & (QStyle::State_Sunken | QStyle::State_On);
    const bool quente = habilitado && (opt->state & QStyle::State_MouseOver);
    const bool foco = opt->state & QStyle::State_HasFocus;
    // The default button shows its frame only while no button has the focus. The cast accepts a
    // null focus widget, so this also holds when nothing is focused.
    const bool padrao = b && (b->features & QStyleOptionButton::DefaultButton)
                        && !qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pai);
    p->setBrush(Qt::NoBrush);
    p->drawRect(r.adjusted(0, 0, -1, -1));
    const QRect face = r.adjusted(1, 1, -1, -1);
    const QRect dentro = face.adjusted(1, 1, -1, -1);
    // A pressed button runs from silver to white. A raised one is white at the top and shades to
    // silver below, starting a quarter of the way down, or halfway when hot: at 24 pixels high,
    // after 6 or 12.
    if (pressionado) {
        p->fillRect(dentro, c(Cor::clBtnFaceSilver));
        gradiente(*p, dentro.adjusted(0, dentro.height() / 4, 0, 0), c(Cor::clBtnFaceSilver), Qt::white,
                  Direcao::Vertical);
    } else {
        p->fillRect(dentro, Qt::white);
        gradiente(*p, dentro.adjusted(0, quente ? dentro.height() / 2 : dentro.height() / 4, 0, 0),
                  c(Cor::clBtnFaceLight), c(Cor::clBtnFaceSilver), Direcao::Vertical);
    }
    contornoArredondado(*p, face, c(Cor::clBtnBorder), 4, pai);
    // At most one inner frame is drawn, and the hot one takes precedence over focus and default.
    if (!pressionado && habilitado) {
        if (quente)
            desenhaMoldura(*p, dentro, moldura(Conjunto::Quente));
        else if (foco || padrao)
            desenhaMoldura(*p, dentro, moldura(Conjunto::Foco));
    }
    p->restore();
}

void EstiloPlano::botaoFerramenta(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const QRect r = opt->rect;
    const QColor pai = corDoPai(w, opt);
    const bool plano = opt->state & QStyle::State_AutoRaise;
    const bool habilitado = opt->state & QStyle::State_Enabled;
    const bool pressionado = opt->state & QStyle::State_Sunken;
    const bool abaixado = opt->state & QStyle::State_On;
    const bool quente = habilitado && (opt->state & QStyle::State_MouseOver);
    // The order of these tests matters. A disabled flat button comes first and vanishes into its
    // parent; then pressed, checked, and hot or not flat. What remains is a flat button at rest,
    // which also takes the parent's colour.
    QColor face;
    if (!habilitado && plano)
        face = pai;
    else if (pressionado)
        face = mistura(c(Cor::clBtnFaceShadow), c(Cor::clBtnFaceLight), 50);
    else if (abaixado)
        face = c(Cor::clBtnFaceShadow);
    else if (quente || !plano)
        face = c(Cor::clBtnFaceLight);
    else
        face = pai;
    p->save();
    p->fillRect(r, face);
    // A face equal to the parent's colour means there is no visible button, so no outline is drawn
    // either.
    if (face != pai) {
        const QColor contorno = (!plano || quente) ? c(Cor::clBtnBorder)
                                : abaixado         ? c(Cor::clBtnGrayText)
                                                   : pai;
        contornoArredondado(*p, r, contorno, 4, pai);
    }
    // Pressed, checked and disabled buttons get no inner frame. A flat one gets the plain frame
    // while hot; a normal one has it at rest and changes to the hot frame.
    if (habilitado && !pressionado && !abaixado) {
        if (!plano && quente)
            desenhaMoldura(*p, r.adjusted(1, 1, -1, -1), moldura(Conjunto::Quente));
        else if (!plano || quente)
            desenhaMoldura(*p, r.adjusted(1, 1, -1, -1), moldura(Conjunto::BotaoPlano));
    }
    p->restore();
}

void EstiloPlano::caixaMarcar(const QStyleOption *opt, QPainter *p) const
{
    const QRect &r = opt->rect;
    // The box stays at 13 pixels and is centred, whatever indicator size the base style reserves:
    // in a rect 21 wide it starts 4 pixels in.
    const QRect q(r.x() + (r.width() - 13) / 2, r.y() + (r.height() - 13) / 2, 13, 13);
    const bool habilitado = opt->state & QStyle::State_Enabled;
    const bool quente = habilitado && (opt->state & QStyle::State_MouseOver);
    const bool pressionado = opt->state & QStyle::State_Sunken;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(q, !habilitado ? corDaJanela(opt) : pressionado ? c(Cor::clBtnFaceShadow) : c(Cor::clBtnFaceLight));
    p->setPen(habilitado ? c(Cor::clCheckBorder) : opt->palette.color(QPalette::Dark));
    p->setBrush(Qt::NoBrush);
    p->drawRect(q.adjusted(0, 0, -1, -1));
    if (habilitado)
        desenhaMoldura(*p, q.adjusted(1, 1, -1, -1), moldura(quente ? Conjunto::Quente : Conjunto::Caixa));
    // The undecided state is tested before the checked one and shows a 7-pixel square instead of
    // the tick.
    if (opt->state & QStyle::State_NoChange) {
        p->fillRect(q.adjusted(3, 3, -3, -3), quente ? c(Cor::clCheckMark) : c(Cor::clCheckMarkGrayed));
    } else if (opt->state & QStyle::State_On) {
        p->setPen(habilitado ? kVisto : opt->palette.color(QPalette::Dark));
        // The tick is one three-point line drawn three times, each a pixel lower, which gives it
        // its thickness.
        for (int i = 0; i < 3; ++i) {
            const QPoint pts[] = {q.topLeft() + QPoint(3, 5 + i), q.topLeft() + QPoint(5, 7 + i),
                                  q.topLeft() + QPoint(9, 3 + i)};
            p->drawPolyline(pts, 3);
        }
    }
    p->restore();
}

void EstiloPlano::botaoRadio(const QStyleOption *opt, QPainter *p) const
{
    const QRect &r = opt->rect;
    const QRect q(r.x() + (r.width() - 14) / 2, r.y() + (r.height() - 14) / 2, 14, 14);
    const bool habilitado = opt->state & QStyle::State_Enabled;
    const bool quente = habilitado && (opt->state & QStyle::State_MouseOver);
    p->save();
    // Unlike the square controls, a circle needs smoothing.
    p->setRenderHint(QPainter::Antialiasing, true);
    const QColor fundo = opt->palette.color(QPalette::Window);
    // The shade runs from the upper left to white at the lower right, which makes the circle look
    // hollow.
    QLinearGradient g(q.topLeft(), q.bottomRight());
    g.setColorAt(0, habilitado ? c(Cor::clBtnFaceShadow) : corDaJanela(opt));
    g.setColorAt(1, Qt::white);
    p->setBrush(g);
    p->setPen(QPen(habilitado ? mistura(fundo, kRadio, 90) : opt->palette.color(QPalette::Dark), 1));
    // The half-pixel inset puts the one-pixel pen on pixel centres, so the ring stays sharp and
    // within its 14 pixels.
    p->drawEllipse(QRectF(q).adjusted(0.5, 0.5, -0.5, -0.5));
    if (quente) {
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(moldura(Conjunto::Quente).externaInf, 1.5));
        p->drawEllipse(QRectF(q).adjusted(2, 2, -2, -2));
    }
    if (opt->state & QStyle::State_On) {
        p->setPen(Qt::NoPen);
        p->setBrush(habilitado ? kVisto : opt->palette.color(QPalette::Dark));
        // Four pixels in on each side leaves a dot 6 pixels across.
        p->drawEllipse(QRectF(q).adjusted(4, 4, -4, -4));
    }
    p->restore();
}

void EstiloPlano::celulaCabecalho(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    // If the option is not a header option, the cell is drawn as a horizontal one.
    const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
    const QRect r = opt->rect;
    QColor face = c(Cor::clGridHeaderFace);
    if (opt->state & QStyle::State_Sunken)
        face = mistura(face, c(Cor::clGridHeaderBorder), 50);
    const QColor topo = mistura(face, corDaJanela(opt), 40);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    const bool vertical = h && h->orientation == Qt::Vertical;
    bool linhaAtual = false;
    if (vertical) {
        // The indicator column: the current row lighter, with an arrow.
        if (const auto *hv = qobject_cast<const QHeaderView *>(w)) {
            // The current row is known only for a header that belongs to a QTableView; in other
            // views each row looks alike.
            if (const auto *t = qobject_cast<const QTableView *>(hv->parentWidget()))
                linhaAtual = t->currentIndex().isValid() && t->currentIndex().row() == h->section;
        }
        // Both kinds of row shade diagonally, the current one over a lighter pair of colours.
        gradiente(*p, r, linhaAtual ? mistura(topo, Qt::white, 60) : topo, linhaAtual ? topo : face,
                  Direcao::Diagonal);
        p->setPen(c(Cor::clGridHeaderBorder));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
        if (linhaAtual) {
            p->setPen(Qt::NoPen);
            p->setBrush(c(Cor::clArrow));
            // The marker is a triangle 4 pixels wide and 8 high that points right, 6 pixels from
            // the left edge.
            const QPoint m(r.left() + 6, r.center().y());
            const QPoint tri[] = {m + QPoint(0, -4), m + QPoint(4, 0), m + QPoint(0, 4)};
            p->drawPolygon(tri, 3);
        }
        // This branch returns early, so it needs its own restore to match the save above.
        p->restore();
        return;
    }
    gradiente(*p, r, topo, face, Direcao::Vertical);
    const bool quente = (opt->state & QStyle::State_MouseOver) && (opt->state & QStyle::State_Enabled);
    const QColor borda = quente ? c(Cor::clGridHeaderSelected) : c(Cor::clGridHeaderBorder);
    const int pcts[] = {33, 66, 99};
    // The last three pixel rows each take a different mix of face and border, which shades the
    // lower edge.
    for (int i = 0; i < 3; ++i) {
        p->setPen(mistura(face, borda, pcts[i]));
        const int y = r.bottom() - 2 + i;
        p->drawLine(r.left(), y, r.right(), y);
    }
    p->setPen(corDaJanela(opt));
    // The light line on the left stops just above the three shaded rows. Together with the darker
    // line on the right of the neighbouring cell it forms a groove between columns.
    p->drawLine(r.left(), r.top(), r.left(), r.bottom() - 3);
    p->setPen(c(Cor::clGridHeaderBorder));
    // Kept short at both ends, so the divider touches neither the top nor the shaded edge.
    p->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 4);
    p->restore();
}

void EstiloPlano::itemMenu(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    if (!mi)
        return;
    const QRect r = opt->rect;
    const QColor janela = corDaJanela(opt);
    const bool habilitado = opt->state & QStyle::State_Enabled;
    // A disabled item is not highlighted, even when the keyboard or mouse is on it.
    const bool selecionado = (opt->state & QStyle::State_Selected) && habilitado;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    // Background, strip and highlight are laid down in this order, because the highlight has to
    // cover the full width, strip included.
    p->fillRect(r, janela);
    const QRect faixaR(r.left(), r.top(), kFaixa, r.height());
    gradiente(*p, faixaR, janela, kFaixaMenu, Direcao::Horizontal);
    if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
        p->setPen(kSeparadorMenu);
        const int y = r.center().y();
        // The separator line starts where the item texts start and leaves the picture strip free.
        p->drawLine(r.left() + kFaixa + 6, y, r.right(), y);
        p->restore();
        return;
    }
    if (selecionado) {
        p->setPen(kMarinho);
        p->setBrush(kItemSelecionado);
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The check mark and the picture share the strip, and the mark wins: a checked item does not
    // show its icon.
    if (mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked) {
        const QRect q = faixaR.adjusted(3, 3, -3, -3);
        // The mark's box is square and limited by the smaller side. In a strip 24 wide and an item
        // 22 high, the inner area is 18 by 16 and the box 16 by 16.
        const int lado = qMin(q.width(), q.height());
        const QRect quad(q.left(), q.top() + (q.height() - lado) / 2, lado, lado);
        p->setPen(kMarinho);
        p->setBrush(selecionado ? kMarcaSelecionada : kMarca);
        p->drawRect(quad.adjusted(0, 0, -1, -1));
        p->setPen(Qt::black);
        const QPoint o = quad.center();
        for (int i = 0; i < 2; ++i) {
            const QPoint pts[] = {o + QPoint(-3, i), o + QPoint(-1, 2 + i), o + QPoint(3, -2 + i)};
            p->drawPolyline(pts, 3);
        }
    } else if (!mi->icon.isNull()) {
        const int tam = pixelMetric(PM_SmallIconSize, opt, w);
        // In ARGB32 each pixel is one QRgb without premultiplied alpha, which the loop below
        // relies on to read and write whole scan lines.
        QImage img = mi->icon.pixmap(QSize(tam, tam)).toImage().convertToFormat(QImage::Format_ARGB32);
        if (!habilitado) {
            // Disabled pictures in grey: each pixel's average brightness, a little lighter.
            for (int y = 0; y < img.height(); ++y) {
                auto *linha = reinterpret_cast<QRgb *>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb px = linha[x];
                    // Example: (200, 100, 30) averages 110 and becomes 130. The limit of 246 keeps
                    // bright pixels just short of white, and the alpha is kept so the picture's
                    // shape stays.
                    const int cinza = qMin(246, (qRed(px) + qGreen(px) + qBlue(px)) / 3 + 20);
                    linha[x] = qRgba(cinza, cinza, cinza, qAlpha(px));
                }
            }
        }
        p->drawImage(QPoint(faixaR.center().x() - img.width() / 2 + 1, faixaR.center().y() - img.height() / 2 + 1),
                     img);
    }
    QString texto = mi->text;
    QString atalho;
    // Qt hands over the caption and the shortcut in one text with a tab between them. They are
    // drawn apart, one at each side.
    if (const qsizetype t = texto.indexOf(QLatin1Char('\t')); t >= 0) {
        atalho = texto.mid(t + 1);
        texto = texto.left(t);
    }
    QFont f = mi->font;
    if (mi->menuItemType == QStyleOptionMenuItem::DefaultItem)
        f.setBold(true);
    p->setFont(f);
    p->setPen(opt->palette.color(habilitado ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // The text starts 30 pixels in: the 24 of the strip and a gap of 6.
    const QRect textoR = r.adjusted(kFaixa + 6, 0, -6, 0);
    const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    p->drawText(textoR, flags | Qt::AlignLeft, texto);
    // Shortcuts end 16 pixels before the right edge, which keeps them clear of the place where
    // submenu arrows are drawn.
    if (!atalho.isEmpty())
        p->drawText(textoR.adjusted(0, 0, -10, 0), flags | Qt::AlignRight, atalho);
    if (mi->menuItemType == QStyleOptionMenuItem::SubMenu)
        seta(p, QRect(r.right() - 12, r.top(), 10, r.height()), Qt::RightArrow,
             habilitado ? c(Cor::clArrow) : c(Cor::clArrowDisable));
    p->restore();
}

void EstiloPlano::itemBarraMenu(const QStyleOption *opt, QPainter *p, const QWidget *) const
{
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    if (!mi)
        return;
    const QRect r = opt->rect;
    const QColor janela = corDaJanela(opt);
    const bool habilitado = opt->state & QStyle::State_Enabled;
    p->save();
    p->fillRect(r, janela);
    // An open menu is told by the sunken state and a merely highlighted one by the selected state.
    // When both are set, open decides the colour.
    const bool aberto = habilitado && (opt->state & QStyle::State_Sunken);
    const bool quente = habilitado && (opt->state & QStyle::State_Selected);
    if (aberto || quente) {
        const QColor fim = aberto ? kFaixaMenu : kQuenteBarra;
        p->setPen(kMarinho);
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
        gradiente(*p, r.adjusted(1, 1, -1, -1), mistura(janela, fim, 25), fim, Direcao::Vertical);
    }
    p->setFont(mi->font);
    p->setPen(opt->palette.color(habilitado ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p->drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, mi->text);
    p->restore();
}

// Drawn for tabs above their page; controle sends just the north shapes here.
void EstiloPlano::aba(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    QRect r = opt->rect;
    const bool ativa = opt->state & QStyle::State_Selected;
    const bool quente = (opt->state & QStyle::State_MouseOver) && (opt->state & QStyle::State_Enabled);
    // Inactive tabs start 2 pixels lower, so the active one stands out above them.
    if (!ativa)
        r.adjust(0, 2, 0, 0);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    const QColor face = ativa ? c(Cor::clPageControlFace) : c(Cor::clBtnFaceLight);
    p->fillRect(r.adjusted(1, 1, -1, 0), face);
    // The outline is made 4 pixels taller than the tab, so that its lower rounded corners fall
    // below the tab and the sides run straight down to the page.
    contornoArredondado(*p, r.adjusted(0, 0, 0, 4), c(Cor::clPageControlTabBorder), 4, corDoPai(w, opt));
    if (ativa) {
        p->setPen(face);
        // The bottom row is painted over in the face colour, which is also the page's fill, so the
        // active tab opens into its page without a line between.
        p->drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    } else {
        desenhaMoldura(*p, r.adjusted(1, 1, -1, 0), moldura(Conjunto::Aba));
    }
    // Three one-pixel stripes along the top mark the active tab and the one under the mouse.
    if (ativa || quente) {
        const Moldura q = moldura(Conjunto::Quente);
        const QColor listras[] = {q.externaInf, q.internaInf, q.externaSup};
        for (int i = 0; i < 3; ++i) {
            p->setPen(listras[i]);
            p->drawLine(r.left() + 1, r.top() + i, r.right() - 1, r.top() + i);
        }
    }
    p->restore();
}

void EstiloPlano::barraProgresso(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(opt);
    const QRect r = opt->rect;
    p->save();
    p->fillRect(r.adjusted(1, 1, -1, -1), c(Cor::clProgressBackground));
    // Needed for the division below. A bar with equal limits, as Qt uses for a busy indicator,
    // shows its background and frame without a fill.
    if (pb && pb->maximum > pb->minimum) {
        const QRect dentro = r.adjusted(4, 4, -4, -4);
        // A QProgressBar that has been reset reports a value one below its minimum; the bounds
        // turn that into an empty bar.
        const double fracao = qBound(0.0,
                                     static_cast<double>(pb->progress - pb->minimum) / (pb->maximum - pb->minimum),
                                     1.0);
        const bool vertical = !(pb->state & QStyle::State_Horizontal);
        QRect barra = dentro;
        if (vertical) {
            const int h = static_cast<int>(dentro.height() * fracao);
            // A vertical bar grows from the bottom unless inverted. QRect::bottom is the last row
            // inside the rect, hence the +1: with bottom 99 and a height of 30 the bar covers rows
            // 70 to 99.
            barra = pb->invertedAppearance ? QRect(dentro.left(), dentro.top(), dentro.width(), h)
                                           : QRect(dentro.left(), dentro.bottom() - h + 1, dentro.width(), h);
        } else {
            const int lw = static_cast<int>(dentro.width() * fracao);
            // Inversion and right-to-left layout cancel each other out, so a bar with both fills
            // from the left again.
            const bool daDireita = pb->invertedAppearance != (pb->direction == Qt::RightToLeft);
            barra = daDireita ? QRect(dentro.right() - lw + 1, dentro.top(), lw, dentro.height())
                              : QRect(dentro.left(), dentro.top(), lw, dentro.height());
        }
        p->fillRect(barra, c(Cor::clProgressBar));
    }
    // The frame goes on after the fill, and the label after both, so that neither is painted over.
    molduraProgresso(p, r, corDoPai(w, opt));
    if (pb && pb->textVisible)
        QProxyStyle::drawControl(CE_ProgressBarLabel, opt, p, w);
    p->restore();
}

// --- Dispatch --------------------------------------------------------------------

bool EstiloPlano::primitiva(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    switch (pe) {
    case PE_PanelLineEdit: {
        // The base version is called by its qualified name. The virtual drawPrimitive would come
        // straight back here and recurse without end.
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt);
        // Edits without a frame have a line width of 0 and get no border.
        if (f && f->lineWidth > 0)
            bordaPlana(p, opt->rect, opt->palette.color(QPalette::Base));
        return true;
    }
    case PE_PanelButtonTool:
        botaoFerramenta(opt, p, w);
        return true;
    case PE_IndicatorCheckBox:
        caixaMarcar(opt, p);
        return true;
    case PE_IndicatorRadioButton:
        botaoRadio(opt, p);
        return true;
    case PE_FrameTabWidget:
        p->save();
        // The page is filled in the active tab's colour, which is what lets that tab merge with
        // it.
        p->fillRect(opt->rect, c(Cor::clPageControlFace));
        p->setPen(c(Cor::clPageControlBorder));
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return true;
    case PE_IndicatorHeaderArrow: {
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        if (!h)
            return false;
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(Qt::NoPen);
        p->setBrush(c(Cor::clArrow));
        const QPoint m = opt->rect.center();
        // SortUp is drawn with the tip upwards; any other value gives a tip pointing down.
        if (h->sortIndicator == QStyleOptionHeader::SortUp) {
            const QPoint tri[] = {m + QPoint(-4, 2), m + QPoint(4, 2), m + QPoint(0, -2)};
            p->drawPolygon(tri, 3);
        } else {
            const QPoint tri[] = {m + QPoint(-4, -2), m + QPoint(4, -2), m + QPoint(0, 2)};
            p->drawPolygon(tri, 3);
        }
        p->restore();
        return true;
    }
    case PE_PanelScrollAreaCorner:
        // Only a table's corner is coloured, to continue its headers. Other scroll areas keep the
        // base style's corner.
        if (w && qobject_cast<const QTableView *>(w->parentWidget())) {
            p->fillRect(opt->rect, c(Cor::clGridHeaderFace));
            return true;
        }
        return false;
    case PE_PanelStatusBar: {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        const QColor barra = opt->palette.color(QPalette::Window);
        p->save();
        p->setBrush(Qt::NoBrush);
        const int pcts[] = {0, 38, 76};
        // Three nested rectangles with different mixes of border and bar colour form a soft edge.
        for (int i = 0; i < 3; ++i) {
            p->setPen(mistura(c(Cor::clStatusBarBorder), barra, pcts[i]));
            p->drawRect(opt->rect.adjusted(i, i, -1 - i, -1 - i));
        }
        p->restore();
        return true;
    }
    case PE_FrameStatusBarItem: {
        const QColor barra = opt->palette.color(QPalette::Window);
        p->save();
        p->setPen(mistura(c(Cor::clStatusBarBorder), barra, 50));
        // An item gets no box, just a dividing line at its right side.
        p->drawLine(opt->rect.topRight(), opt->rect.bottomRight());
        p->restore();
        return true;
    }
    default:
        return false;
    }
}

bool EstiloPlano::controle(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    switch (ce) {
    case CE_PushButtonBevel:
        botaoComando(opt, p, w);
        return true;
    case CE_PushButtonLabel:
    case CE_ToolButtonLabel: {
        // Enabled captions need no change and go to the base style.
        if (opt->state & State_Enabled)
            return false;
        // Disabled captions in the flat look's grey.
        std::unique_ptr<QStyleOption> copia;
        if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt))
            copia = std::make_unique<QStyleOptionButton>(*b);
        else if (const auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(opt))
            copia = std::make_unique<QStyleOptionToolButton>(*t);
        else
            return false;
        // The grey is set in each colour group and in both text roles, so it holds whichever of
        // them the base style reads for the caption.
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            copia->palette.setColor(g, QPalette::ButtonText, c(Cor::clBtnGrayText));
            copia->palette.setColor(g, QPalette::WindowText, c(Cor::clBtnGrayText));
        }
        QProxyStyle::drawControl(ce, copia.get(), p, w);
        return true;
    }
    // CE_ProgressBar paints the whole bar, label included; the groove below covers callers that
    // ask for the frame alone.
    case CE_ProgressBar:
        barraProgresso(opt, p, w);
        return true;
    case CE_ProgressBarGroove:
        molduraProgresso(p, opt->rect, corDoPai(w, opt));
        return true;
    case CE_TabBarTabShape: {
        const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt);
        // Tabs at the bottom or sides stay with the base style, as aba assumes that the page lies
        // below.
        if (!t || (t->shape != QTabBar::RoundedNorth && t->shape != QTabBar::TriangularNorth))
            return false;
        aba(opt, p, w);
        return true;
    }
    case CE_HeaderSection:
        celulaCabecalho(opt, p, w);
        return true;
    case CE_ShapedFrame: {
        const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt);
        // Just the sunken frames of scroll areas, such as lists and text boxes, are made flat;
        // separator lines and unframed areas stay as the base style draws them.
        if (!f || !qobject_cast<const QAbstractScrollArea *>(w) || f->lineWidth <= 0
            || !(f->state & State_Sunken) || f->frameShape == QFrame::NoFrame || f->frameShape == QFrame::HLine
            || f->frameShape == QFrame::VLine)
            return false;
        QProxyStyle::drawControl(ce, opt, p, w);
        bordaPlana(p, opt->rect, opt->palette.color(QPalette::Base));
        return true;
    }
    case CE_MenuItem:
        itemMenu(opt, p, w);
        return true;
    case CE_MenuBarItem:
        itemBarraMenu(opt, p, w);
        return true;
    case CE_MenuBarEmptyArea:
        p->fillRect(opt->rect, Qt::white);
        return true;
    case CE_SizeGrip: {
        // Small squares along the diagonal of the corner.
        p->save();
        const QRect r = opt->rect;
        // The loops place six 2-pixel squares, 1 + 2 + 3 on diagonals spreading from the corner, 4
        // pixels apart. The white square one pixel down and to the right goes first, so the
        // coloured one overlaps it and looks raised.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j <= i; ++j) {
                const int x = r.right() - 3 - 4 * j;
                const int y = r.bottom() - 3 - 4 * (i - j);
                p->fillRect(x + 1, y + 1, 2, 2, Qt::white);
                p->fillRect(x, y, 2, 2, c(Cor::clStatusBarBorder));
            }
        }
        p->restore();
        return true;
    }
    default:
        return false;
    }
}

bool EstiloPlano::complexo(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const
{
    const bool habilitado = opt->state & State_Enabled;
    switch (cc) {
    case CC_ComboBox: {
        // The base style paints the complete combo box first; the flat border and arrow button
        // then cover its frame and arrow.
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        const auto *cb = qstyleoption_cast<const QStyleOptionComboBox *>(opt);
        // Still true, because the base drawing is already done and must not be repeated.
        if (!cb)
            return true;
        const QRect r = opt->rect;
        const QColor propria = opt->palette.color(cb->editable ? QPalette::Base : QPalette::Button);
        if (cb->frame)
            bordaPlana(p, r, propria);
        const int largura = pixelMetric(PM_ScrollBarExtent, opt, w);
        // The button sits inside the two-pixel border. With right at 99 and a width of 16 it
        // covers columns 82 to 97.
        const QRect botao(r.right() - 2 - largura + 1, r.top() + 2, largura, r.height() - 4);
        const bool sobreBotao = cb->activeSubControls & SC_ComboBoxArrow;
        // A combo box without an editor reacts as a whole, so the mouse anywhere on it lights the
        // button. With an editor, the mouse has to be on the arrow.
        const bool quente = habilitado && (opt->state & State_MouseOver) && (!cb->editable || sobreBotao);
        const bool pressionado = opt->state & (State_Sunken | State_On);
        botaoSeta(p, botao, !habilitado, quente, pressionado, Qt::DownArrow, propria);
        return true;
    }
    case CC_SpinBox: {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        const auto *sb = qstyleoption_cast<const QStyleOptionSpinBox *>(opt);
        if (!sb || sb->buttonSymbols == QAbstractSpinBox::NoButtons)
            return true;
        if (sb->frame)
            bordaPlana(p, opt->rect, opt->palette.color(QPalette::Base));
        // The rectangles come from subControlRect, the function Qt also uses to find which button
        // was clicked, so drawing and clicks agree.
        const QRect cima = subControlRect(cc, opt, SC_SpinBoxUp, w);
        const QRect baixo = subControlRect(cc, opt, SC_SpinBoxDown, w);
        // Wipes out the base style's buttons before the flat ones are drawn.
        p->fillRect(cima.united(baixo), opt->palette.color(QPalette::Base));
        auto desenha = [&](const QRect &r, SubControl sc, QAbstractSpinBox::StepEnabledFlag passo, Qt::ArrowType t) {
            const bool ativo = sb->activeSubControls & sc;
            // Each button is disabled on its own: at the maximum, stepping up is not offered, so
            // the up arrow turns grey while the down arrow stays active.
            const bool hab = habilitado && (sb->stepEnabled & passo);
            botaoSeta(p, r, !hab, hab && ativo && (opt->state & State_MouseOver), hab && ativo && (opt->state & State_Sunken),
                      t, opt->palette.color(QPalette::Base));
        };
        desenha(cima, SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, Qt::UpArrow);
        desenha(baixo, SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, Qt::DownArrow);
        return true;
    }
    case CC_GroupBox: {
        const auto *g = qstyleoption_cast<const QStyleOptionGroupBox *>(opt);
        if (!g)
            return false;
        const QRect titulo = subControlRect(cc, opt, SC_GroupBoxLabel, w);
        const QRect caixa = subControlRect(cc, opt, SC_GroupBoxCheckBox, w);
        QRect quadro = opt->rect;
        // With a title or a check box, the frame's top edge runs through their middle, using the
        // lower of the two centres. Without them it stays at the top of the widget.
        if (!g->text.isEmpty() || (g->subControls & SC_GroupBoxCheckBox))
            quadro.setTop(qMax(titulo.center().y(), caixa.center().y()));
        p->save();
        if (g->subControls & SC_GroupBoxFrame)
            contornoArredondado(*p, quadro, c(Cor::clGroupBoxBorder), 6, corDoPai(w, opt));
        // A group box given a font of its own also keeps its own text colour; the others take the
        // title colour from the palette.
        const bool fonteDoPai = !w || !w->testAttribute(Qt::WA_SetFont);
        if (!g->text.isEmpty() && (g->subControls & SC_GroupBoxLabel)) {
            QRect t = titulo;
            // Without a check box the title stands 8 pixels from the left, whatever its alignment.
            // With one it stays where the base style placed it, next to the box.
            if (!(g->subControls & SC_GroupBoxCheckBox))
                t.moveLeft(opt->rect.left() + 8);
            // The title's background interrupts the frame line, so the frame has to be drawn
            // before it.
            p->fillRect(t.adjusted(-2, 0, 2, 0), opt->palette.color(QPalette::Window));
            p->setPen(!habilitado ? opt->palette.color(QPalette::Disabled, QPalette::WindowText)
                      : fonteDoPai ? c(Cor::clGroupBoxTitle)
                                   : g->textColor.isValid() ? g->textColor
                                                            : opt->palette.color(QPalette::WindowText));
            p->drawText(t, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, g->text);
        }
        if (g->subControls & SC_GroupBoxCheckBox) {
            QStyleOptionButton b;
            // Copying the common part of the option is enough, because caixaMarcar reads nothing
            // but the rect, state and palette.
            b.QStyleOption::operator=(*opt);
            b.rect = caixa;
            // Going through drawPrimitive gives this box the same flat drawing as an ordinary
            // check box.
            drawPrimitive(PE_IndicatorCheckBox, &b, p, w);
        }
        p->restore();
        return true;
    }
    default:
        return false;
    }
}

namespace {

// True when the flat look dealt with the element. A painting fault never
// reaches the user: the element is then left unpainted.
template <class Pinta> bool pintaPlano(bool pular, Pinta pinta)
{
    if (pular)
        return false;
    try {
        return pinta();
    } catch (...) {
        // Reported as dealt with, so that the base style does not paint over a half-drawn element.
        return true;
    }
}

} // namespace

// Entry point for Qt and for the other painters. The base style is called in two cases: the widget
// is exempt, or primitiva has no flat version of the element.
void EstiloPlano::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    if (!pintaPlano(pula(w), [&] { return primitiva(pe, opt, p, w); }))
        QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void EstiloPlano::drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    if (!pintaPlano(pula(w), [&] { return controle(ce, opt, p, w); }))
        QProxyStyle::drawControl(ce, opt, p, w);
}

void EstiloPlano::drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                                     const QWidget *w) const
{
    if (!pintaPlano(pula(w), [&] { return complexo(cc, opt, p, w); }))
        QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QRect EstiloPlano::subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                                 const QWidget *w) const
{
    // The base rectangle is the starting point, and every other sub-control gets it unchanged. A
    // list 120 pixels wide becomes 156.
    QRect r = QProxyStyle::subControlRect(cc, opt, sc, w);
    // A combo box's list draws its items as menu items, their text after the
    // picture strip: the list is wider than the box by that strip, so that
    // an item the box shows whole shows whole in the list too.
    if (cc == CC_ComboBox && sc == SC_ComboBoxListBoxPopup && !pula(w))
        r.setWidth(r.width() + kFaixa + 12);
    return r;
}

QSize EstiloPlano::sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                                    const QWidget *w) const
{
    QSize s = QProxyStyle::sizeFromContents(ct, opt, size, w);
    // Pop-up menu items are roomier; the menu bar keeps its size.
    if (ct == CT_MenuItem && !pula(w) && qobject_cast<const QMenu *>(w))
        s += QSize(74, 5);
    return s;
}

} // namespace qorva
