/*
 * Draws a progress gauge and keeps its colours, picture and redraw timing, while FModelo holds the
 * range and does the geometry. The style, spacing and picture setters call ajusta when FAutoSize
 * is on and then ask for a repaint. paintEvent draws border and bevel from the outside in, and
 * desenhaInterior composes the filled part and the percentage on a pixmap that lands inside them.
 * resizeEvent leads back to ajusta, so a fit must settle on a stable size.
 */
#include "EGauge.h"

#include <QPainter>

namespace qorva {

TEvGauge::TEvGauge(QWidget *parent) : QWidget(parent)
{
    FColor = palette().color(QPalette::Button);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    resize(200, 18);
}

void TEvGauge::setProgress(int v)
{
    if (FModelo.setProgress(v))
        repaint();
}

void TEvGauge::Add(int n)
{
    setProgress(FModelo.progress + n);
    // setProgress draws nothing when the cut value is unchanged, so this repaint covers an Add at
    // the end of the range.
    repaint();
}

void TEvGauge::Initialize(int minimo, int maximo)
{
    setMinValue(minimo);
    setMaxValue(maximo);
    // Zero is cut to the new range: Initialize(10, 50) on a fresh gauge leaves progress at 10.
    setProgress(0);
    repaint();
}

void TEvGauge::setMinValue(int v)
{
    if (FModelo.setMinValue(v))
        update();
}

void TEvGauge::setMaxValue(int v)
{
    if (FModelo.setMaxValue(v))
        update();
}

void TEvGauge::ajusta()
{
    // resize comes back here through resizeEvent; comparing with the current size ends that loop.
    if (const auto tamanho = FModelo.ajuste(size(), FImage.size()); tamanho && *tamanho != size())
        resize(*tamanho);
}

void TEvGauge::setAutoSize(bool v)
{
    if (v == FAutoSize)
        return;
    FAutoSize = v;
    if (v)
        ajusta();
}

void TEvGauge::setBevelStyle(TEvGaugeBevel v)
{
    if (v == FModelo.bevel)
        return;
    FModelo.bevel = v;
    if (FAutoSize)
        ajusta();
    update();
}

void TEvGauge::setBorderStyle(TEvGaugeBorder v)
{
    if (v == FModelo.borda)
        return;
    FModelo.borda = v;
    if (FAutoSize)
        ajusta();
    update();
}

void TEvGauge::setGaugeStyle(TEvGaugeStyle v)
{
    if (v == FModelo.estilo)
        return;
    FModelo.estilo = v;
    if (FAutoSize)
        ajusta();
    update();
}

void TEvGauge::setAlign(TEvGaugeAlign v)
{
    FModelo.alinhamento = v;
}

void TEvGauge::setBoxColor(const QColor &c)
{
    if (c == FBoxColor)
        return;
    FBoxColor = c;
    update();
}

void TEvGauge::setColor(const QColor &c)
{
    if (c == FColor)
        return;
    FColor = c;
    update();
}

void TEvGauge::setBoxNumber(int v)
{
    if (!gauge::Modelo::boxNumberAceito(v) || v == FModelo.boxNumber)
        return;
    // A fitted control takes the number and changes its width; otherwise the width stands and the
    // number is worked out from it.
    if (FAutoSize) {
        FModelo.boxNumber = v;
        ajusta();
    } else {
        FModelo.boxNumber = FModelo.caixasParaLargura(v, width());
    }
    update();
}

void TEvGauge::setBoxSpace(int v)
{
    if (!FModelo.setBoxSpace(v))
        return;
    if (FAutoSize)
        ajusta();
    update();
}

void TEvGauge::setMargin(int v)
{
    if (!FModelo.setMargin(v))
        return;
    if (FAutoSize)
        ajusta();
    update();
}

void TEvGauge::setImage(const QPixmap &p)
{
    FImage = p;
    if (FAutoSize)
        ajusta();
    update();
}

void TEvGauge::setShowPercent(bool v)
{
    if (v == FShowPercent)
        return;
    FShowPercent = v;
    update();
}

void TEvGauge::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (FAutoSize)
        ajusta();
}

void TEvGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    if (FModelo.borda == TEvGaugeBorder::bsSingle) {
        p.setPen(palette().color(QPalette::Shadow));
        // drawRect paints one pixel beyond the given width and height, hence the smaller
        // rectangle.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (FModelo.bevel != TEvGaugeBevel::bvNone) {
        const bool baixo = FModelo.bevel == TEvGaugeBevel::bvLowered;
        const QColor cima = palette().color(baixo ? QPalette::Dark : QPalette::Light);
        const QColor fundo = palette().color(baixo ? QPalette::Light : QPalette::Dark);
        const QRect q = r.adjusted(0, 0, -1, -1);
        p.setPen(cima);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(fundo);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    }
    desenhaInterior(p);
}

void TEvGauge::desenhaInterior(QPainter &p)
{
    const QSize sup = FModelo.superficie(size());
    // A null pixmap cannot be painted on, so a control smaller than its insets stops here.
    if (sup.isEmpty())
        return;
    // The pixmap also clips: box widths are rounded up, so the last box can reach past the
    // surface.
    QPixmap bmp(sup);
    bmp.fill(FColor);
    {
        // The inner block ends this painter before bmp is drawn on the widget.
        QPainter s(&bmp);
        switch (FModelo.estilo) {
        case TEvGaugeStyle::gsBoxes:
            for (const QRect &c : FModelo.caixas(size()))
                s.fillRect(c, FBoxColor);
            break;
        case TEvGaugeStyle::gsBar:
            s.fillRect(0, 0, FModelo.larguraParcial(sup.width()), sup.height(), FBoxColor);
            break;
        case TEvGaugeStyle::gsImage:
            if (!FImage.isNull()) {
                // Source and target are cut by the same fraction, so the picture is uncovered from
                // the left and not squeezed.
                const QRect origem(0, 0, FModelo.larguraParcial(FImage.width()), FImage.height());
                const QRect destino(0, 0, FModelo.larguraParcial(sup.width()), sup.height());
                if (!origem.isEmpty() && !destino.isEmpty())
                    s.drawPixmap(destino, FImage, origem);
            }
            break;
        }
        if (FShowPercent) {
            s.setFont(font());
            s.setPen(palette().color(QPalette::WindowText));
            const QString t = FModelo.textoPercentual();
            const QFontMetrics fm(font());
            // drawText takes the baseline, so the ascent is added to the centred top.
            s.drawText((sup.width() - fm.horizontalAdvance(t)) / 2, (sup.height() - fm.height()) / 2 + fm.ascent(), t);
        }
    }
    p.drawPixmap(FModelo.inset(), FModelo.inset(), bmp);
}

} // namespace qorva
