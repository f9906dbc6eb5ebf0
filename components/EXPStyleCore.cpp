/*
 * Supplies the colours of the flat look and paints its frames, gradients and rounded outlines.
 * Paleta copies its defaults from a constant table and lets single entries be replaced by name,
 * while moldura picks a fixed set of four colours for desenhaMoldura to draw. Both colour blends
 * go through one integer interpolation, which gradiente uses for its bands and contornoArredondado
 * for its corner pixels. The painting functions save and restore the painter, so the caller gets
 * its pen, clip and render hint back as they were.
 */
#include "EXPStyleCore.h"

#include <QPainter>

namespace qorva::xpstyle {

namespace {

struct Entrada {
    const char *nome;
    QRgb cor;
};
// In the order of Cor.
constexpr Entrada kTabela[kNumCores] = {
    {"clEditBorder", qRgb(117, 157, 195)},
    {"clBtnFaceShadow", qRgb(227, 227, 219)},
    {"clBtnFaceLight", qRgb(244, 244, 238)},
    {"clBtnBorder", qRgb(0, 60, 116)},
    {"clBtnGrayText", qRgb(161, 161, 146)},
    {"clBtnFaceSilver", qRgb(205, 204, 223)},
    {"clCheckBorder", qRgb(28, 81, 128)},
    {"clCheckMark", qRgb(33, 161, 33)},
    {"clCheckMarkGrayed", qRgb(115, 193, 114)},
    {"clGroupBoxBorder", qRgb(172, 168, 153)},
    {"clGroupBoxTitle", qRgb(40, 77, 166)},
    {"clProgressBorder", qRgb(104, 104, 104)},
    {"clProgressBackground", qRgb(255, 255, 255)},
    {"clProgressBar", qRgb(22, 171, 11)},
    {"clArrowBtnBorder", qRgb(165, 185, 231)},
    {"clArrowBtnBorderShadow", qRgb(133, 146, 217)},
    {"clArrowBtnBorderDisable", qRgb(229, 229, 219)},
    {"clArrowBtnFace", qRgb(193, 211, 251)},
    {"clArrowBtnFaceLight", qRgb(210, 234, 254)},
    {"clArrowBtnFaceShadow", qRgb(147, 172, 242)},
    {"clArrowBtnFaceDisable", qRgb(237, 237, 230)},
    {"clArrow", qRgb(77, 100, 133)},
    {"clArrowDisable", qRgb(201, 201, 194)},
    {"clPageControlBorder", qRgb(145, 155, 156)},
    {"clPageControlFace", qRgb(248, 247, 246)},
    {"clPageControlTabBorder", qRgb(145, 167, 180)},
    {"clStatusBarBorder", qRgb(149, 147, 133)},
    {"clGridHeaderFace", qRgb(231, 229, 217)},
    {"clGridHeaderBorder", qRgb(179, 177, 167)},
    {"clGridHeaderSelected", qRgb(229, 151, 0)},
};

Moldura m(QRgb a, QRgb b, QRgb c, QRgb d)
{
    return {QColor(a), QColor(b), QColor(c), QColor(d)};
}

// Multiplies before dividing so that small steps are not lost, and truncates toward zero. From 10
// to 5 at 50 of 100 the step is -250 / 100 = -2, giving 8; num equal to den gives b exactly.
int canal(int a, int b, int num, int den)
{
    return a + num * (b - a) / den;
}

} // namespace

Paleta::Paleta()
{
    // The slot number is the value of the Cor enumerator, so the table, the enum and kNumCores
    // have to change together.
    for (int i = 0; i < kNumCores; ++i)
        FCores[static_cast<std::size_t>(i)] = QColor(kTabela[i].cor);
}

bool Paleta::muda(const QString &nome, const QColor &cor)
{
    for (int i = 0; i < kNumCores; ++i) {
        if (nome == QLatin1String(kTabela[i].nome)) {
            // The row found in the table is also the slot in this palette; the table of defaults
            // itself stays as it is.
            FCores[static_cast<std::size_t>(i)] = cor;
            return true;
        }
    }
    return false;
}

Moldura moldura(Conjunto c)
{
    // A value outside the enumerators drops to the empty frame below, whose four colours are
    // invalid.
    switch (c) {
    case Conjunto::Foco:
        return m(qRgb(188, 212, 246), qRgb(188, 212, 246), qRgb(105, 130, 238), qRgb(157, 187, 235));
    case Conjunto::Quente:
        return m(qRgb(254, 221, 149), qRgb(253, 216, 137), qRgb(229, 151, 0), qRgb(249, 183, 59));
    case Conjunto::Aba:
        return m(qRgb(255, 255, 255), qRgb(245, 245, 234), qRgb(213, 208, 196), qRgb(226, 223, 214));
    case Conjunto::BotaoPlano:
        return m(qRgb(255, 255, 255), qRgb(245, 245, 234), qRgb(228, 225, 214), qRgb(240, 240, 232));
    case Conjunto::Caixa:
        return m(qRgb(226, 223, 214), qRgb(240, 240, 234), qRgb(245, 245, 234), qRgb(245, 245, 234));
    case Conjunto::SetaNormal:
        return m(qRgb(201, 216, 252), qRgb(201, 216, 252), qRgb(178, 205, 251), qRgb(182, 209, 251));
    case Conjunto::SetaQuente:
        return m(qRgb(221, 240, 254), qRgb(220, 237, 253), qRgb(194, 226, 252), qRgb(196, 232, 254));
    case Conjunto::SetaPressionada:
        return m(qRgb(124, 164, 240), qRgb(131, 166, 244), qRgb(162, 178, 238), qRgb(151, 167, 238));
    case Conjunto::SetaDesabilitada:
        return m(qRgb(241, 241, 236), qRgb(240, 240, 234), qRgb(235, 235, 227), qRgb(236, 236, 228));
    }
    return {};
}

QColor mistura(const QColor &a, const QColor &b, int pct)
{
    // The result is opaque, since alpha is not taken from either colour, and pct is not limited to
    // 0..100.
    return QColor(canal(a.red(), b.red(), pct, 100), canal(a.green(), b.green(), pct, 100),
                  canal(a.blue(), b.blue(), pct, 100));
}

QColor faixa(const QColor &a, const QColor &b, int i)
{
    // Dividing by 255 and not 256 makes band 0 exactly a and band 255 exactly b.
    return QColor(canal(a.red(), b.red(), i, 255), canal(a.green(), b.green(), i, 255),
                  canal(a.blue(), b.blue(), i, 255));
}

void gradiente(QPainter &p, const QRect &r, const QColor &a, const QColor &b, Direcao d)
{
    if (r.isEmpty())
        return;
    p.save();
    // Intersecting keeps the caller's own clip in force. The diagonal lines below run past the
    // edges of r and depend on this clip.
    p.setClipRect(r, Qt::IntersectClip);
    const int comprimento = d == Direcao::Vertical     ? r.height()
                            : d == Direcao::Horizontal ? r.width()
                                                       : r.width() + r.height();
    for (int i = 0; i < 256; ++i) {
        // Each band ends where the next begins, so there is no gap or overlap. Over 100 pixels
        // band 2 runs from 200 / 256 = 0 to 300 / 256 = 1 and paints pixel 0, while bands 0 and 1
        // are empty and skipped.
        const int de = i * comprimento / 256;
        const int ate = (i + 1) * comprimento / 256;
        if (ate <= de)
            continue;
        const QColor c = faixa(a, b, i);
        if (d == Direcao::Vertical) {
            p.fillRect(QRect(r.left(), r.top() + de, r.width(), ate - de), c);
        } else if (d == Direcao::Horizontal) {
            p.fillRect(QRect(r.left() + de, r.top(), ate - de, r.height()), c);
        } else {
            // Diagonal bands: lines where x + y is constant.
            p.setPen(c);
            for (int k = de; k < ate; ++k)
                p.drawLine(QPoint(r.left() + k, r.top()), QPoint(r.left() + k - r.height(), r.top() + r.height()));
        }
    }
    p.restore();
}

void desenhaMoldura(QPainter &p, const QRect &r, const Moldura &mo)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The lower colour is drawn second, so it owns the bottom-left and top-right corners, which
    // both pairs of lines touch.
    auto lado = [&p](const QRect &q, const QColor &sup, const QColor &inf) {
        p.setPen(sup);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(inf);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    lado(r, mo.externaSup, mo.externaInf);
    lado(r.adjusted(1, 1, -1, -1), mo.internaSup, mo.internaInf);
    p.restore();
}

void contornoArredondado(QPainter &p, const QRect &r, const QColor &cor, int canto, const QColor &fora)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Corners of 2, 4 and 6 give cuts of 1, 2 and 3 pixels; the minimum of 1 keeps the sides off
    // the corner pixel.
    const int k = qMax(1, canto / 2);
    const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    p.setPen(cor);
    p.drawLine(x0 + k, y0, x1 - k, y0);
    p.drawLine(x0 + k, y1, x1 - k, y1);
    p.drawLine(x0, y0 + k, x0, y1 - k);
    p.drawLine(x1, y0 + k, x1, y1 - k);
    // With k = 3 the top-left corner gets the offsets (1, 2) and (2, 1), which join the side
    // starting at row 3 to the edge starting at column 3. With k = 1 there is nothing to fill.
    for (int i = 1; i < k; ++i) {
        p.drawPoint(x0 + i, y0 + k - i);
        p.drawPoint(x1 - i, y0 + k - i);
        p.drawPoint(x0 + i, y1 - k + i);
        p.drawPoint(x1 - i, y1 - k + i);
    }
    if (fora.isValid()) {
        p.setPen(mistura(fora, cor, 50));
        p.drawPoint(x0, y0);
        p.drawPoint(x1, y0);
        p.drawPoint(x0, y1);
        p.drawPoint(x1, y1);
    }
    p.restore();
}

} // namespace qorva::xpstyle
