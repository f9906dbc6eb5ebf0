/*
 * Gives a line edit a button at its right end, with the click, focus and painting behaviour that
 * derived edits build on. The derived edit hands over its button through instalaBotao, which must
 * come before its picture, hint or enabled state is set. Button clicks and the C key meet in
 * botaoClicado, which either signals a listener or opens the pop-up. teclaDoBotao, saidaReal and
 * recusaSaida serve the derived edit's own key and focus handlers. A separate helper moves a
 * pop-up window as it is dragged.
 */
#include "EEditBotao.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace qorva {

// Presses and releases are noted but not consumed, so the widget under the mouse still gets its
// clicks; only a move that shifts the window returns true.
bool ArrastoPopup::trata(QWidget *janela, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton) {
            // Screen coordinates are needed because positions relative to the window would change
            // as the window itself moves.
            FUltimo = m->globalPosition().toPoint();
            FArrastando = true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        FArrastando = false;
    } else if (e->type() == QEvent::MouseMove && FArrastando) {
        auto *m = static_cast<QMouseEvent *>(e);
        // Checks the button again, since a release that never reached this filter would leave
        // FArrastando set.
        if (m->buttons() & Qt::LeftButton) {
            const QPoint agora = m->globalPosition().toPoint();
            // Adds only the distance since the last event: a pointer going from 100 to 108 shifts
            // the window by 8.
            janela->move(janela->pos() + agora - FUltimo);
            FUltimo = agora;
            return true;
        }
    }
    return false;
}

// --- Button ------------------------------------------------------------------

TEvEditButton::TEvEditButton(QWidget *parent) : QToolButton(parent)
{
    // Neither Tab nor a click on the button can take the focus, so using it does not count as
    // leaving the edit.
    setFocusPolicy(Qt::NoFocus);
    // A child widget inherits its parent's cursor, which in a line edit is the text beam.
    setCursor(Qt::ArrowCursor);
    setAutoRaise(false);
}

void TEvEditButton::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    // While pressed, the button keeps the platform's own look, without the raised frame.
    if (isDown())
        return;
    QPainter p(this);
    const QPalette &pal = palette();
    QRect r = rect().adjusted(0, 0, -1, -1);
    auto moldura = [&p](const QRect &q, const QColor &claro, const QColor &escuro) {
        p.setPen(claro);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        // The dark sides are drawn last and so take the two corners they share with the light
        // ones.
        p.setPen(escuro);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    moldura(r, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
    moldura(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

// --- Edit --------------------------------------------------------------------

TEvEditComBotao::TEvEditComBotao(QWidget *parent) : QLineEdit(parent) {}

void TEvEditComBotao::instalaBotao(TEvEditButton *botao, const QPixmap &glyphPadrao)
{
    // The pointer must be set first, as the steps below use it. The button stays hidden until
    // setShowButton(true), because FShowButton starts false.
    FButton = botao;
    connect(FButton, &QToolButton::clicked, this, &TEvEditComBotao::botaoClicado);
    FGlyphPadrao = glyphPadrao;
    FGlyph = glyphPadrao;
    atualizaGlyph();
    posicionaBotao();
}

void TEvEditComBotao::setEnabledBtn(bool v)
{
    FButton->setEnabled(v);
}

void TEvEditComBotao::setGlyph(const QPixmap &glyph)
{
    FGlyph = glyph.isNull() ? FGlyphPadrao : glyph;
    atualizaGlyph();
}

void TEvEditComBotao::atualizaGlyph()
{
    // Starting from 1 drops the count of an earlier glyph and keeps the division below from
    // dividing by zero.
    FNumGlyphs = 1;
    // Frames are taken as square, four at most: 64x16 is four frames of 16, while 80x16 would be
    // five and so counts as one picture 80 wide.
    if (!FGlyph.isNull() && FGlyph.height() > 0 && FGlyph.width() % FGlyph.height() == 0
        && FGlyph.width() / FGlyph.height() <= 4)
        FNumGlyphs = FGlyph.width() / FGlyph.height();
    const QPixmap primeiro = FGlyph.copy(0, 0, FGlyph.width() / FNumGlyphs, FGlyph.height());
    FButton->setIcon(QIcon(primeiro));
    FButton->setIconSize(primeiro.size());
}

void TEvEditComBotao::setHintBtn(const QString &hint)
{
    if (hint == FHintBtn)
        return;
    FHintBtn = hint;
    FButton->setToolTip(hint);
}

void TEvEditComBotao::setShowButton(bool v)
{
    FShowButton = v;
    posicionaBotao();
    update();
}

void TEvEditComBotao::posicionaBotao()
{
    // A resize can arrive before the derived edit has handed over its button.
    if (!FButton)
        return;
    if (!FShowButton) {
        FButton->setGeometry(0, 0, 0, 0);
        FButton->hide();
        setTextMargins(0, 0, 0, 0);
        return;
    }
    const int moldura = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    // With a height of 24, a width of 120 and a frame of 2, the side is 20, the button starts at
    // 98 and the text margin is 22. qMax keeps the side from going negative in a very low edit.
    const int lado = qMax(0, height() - 2 * moldura);
    FButton->setGeometry(width() - moldura - lado, moldura, lado, lado);
    FButton->show();
    // Typed text never runs under the button.
    setTextMargins(0, 0, lado + 2, 0);
}

void TEvEditComBotao::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    posicionaBotao();
}

void TEvEditComBotao::botaoClicado()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TEvEditComBotao::OnBtnClick)))
        emit OnBtnClick();
    else
        abrePopup();
}

bool TEvEditComBotao::teclaDoBotao(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // An ignored key event goes on to the parent widget, while true tells the caller that the
        // key is dealt with.
        e->ignore();
        return true;
    default:
        break;
    }
    const QString t = e->text();
    // Ctrl+C is the clipboard's, whatever text the platform gives it.
    if ((t == QLatin1String("c") || t == QLatin1String("C")) && FButton->isEnabled()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        botaoClicado();
        // The letter is used up as a command, so it should not be typed into the field as well.
        e->accept();
        return true;
    }
    return false;
}

bool TEvEditComBotao::saidaReal(Qt::FocusReason r)
{
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

void TEvEditComBotao::recusaSaida(QFocusEvent *e)
{
    {
        // The base class must still do its focus-out work, but with signals blocked it cannot emit
        // editingFinished. The block ends with this scope, before selectAll.
        const QSignalBlocker bloqueio(this);
        QLineEdit::focusOutEvent(e);
    }
    selectAll();
    // The focus change is still under way here, so taking the focus back waits for the event loop.
    // Passing this as context cancels the call if the edit is destroyed first.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

int TEvEditComBotao::larguraDoTexto() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // The text margins already hold the room posicionaBotao reserved for the button, and are zero
    // while it is hidden.
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    // The platform edit keeps two pixels on either side of its text.
    return r.width() - 4;
}

void TEvEditComBotao::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // When a click brings the focus, this event comes before the mouse press, so the flag is ready
    // for mousePressEvent. Focus by Tab or by code clears it.
    FSelecionaNoClique = e->reason() == Qt::MouseFocusReason;
}

void TEvEditComBotao::mousePressEvent(QMouseEvent *e)
{
    // The click that brought the focus selects the whole text.
    if (FSelecionaNoClique && e->button() == Qt::LeftButton) {
        // The flag serves one press only, so the next click places the caret as usual.
        FSelecionaNoClique = false;
        selectAll();
        e->accept();
        return;
    }
    FSelecionaNoClique = false;
    QLineEdit::mousePressEvent(e);
}

void TEvEditComBotao::paintEvent(QPaintEvent *e)
{
    const QString texto = hasFocus() ? QString() : textoSemFoco();
    // Null and empty differ here: an empty but non-null text is painted below as a blank field.
    if (texto.isNull()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    if (hasFrame())
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    else
        p.fillRect(rect(), palette().color(QPalette::Base));
    // The same rectangle as in larguraDoTexto: two pixels off each side make the 4 subtracted
    // there, so a text measured against that width fits here.
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    r.adjust(2, 1, -2, -1);
    p.setClipRect(r);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, texto);
}

} // namespace qorva
