#pragma once

// Colours and colour arithmetic of the flat look, apart from the painting so
// that they can be checked without a screen.

#include <QColor>
#include <QRect>
#include <QString>

#include <array>

class QPainter;

namespace qorva::xpstyle {

// The named colours, in the order of their table.
enum class Cor {
    clEditBorder,
    clBtnFaceShadow,
    clBtnFaceLight,
    clBtnBorder,
    clBtnGrayText,
    clBtnFaceSilver,
    clCheckBorder,
    clCheckMark,
    clCheckMarkGrayed,
    clGroupBoxBorder,
    clGroupBoxTitle,
    clProgressBorder,
    clProgressBackground,
    clProgressBar,
    clArrowBtnBorder,
    clArrowBtnBorderShadow,
    clArrowBtnBorderDisable,
    clArrowBtnFace,
    clArrowBtnFaceLight,
    clArrowBtnFaceShadow,
    clArrowBtnFaceDisable,
    clArrow,
    clArrowDisable,
    clPageControlBorder,
    clPageControlFace,
    clPageControlTabBorder,
    clStatusBarBorder,
    clGridHeaderFace,
    clGridHeaderBorder,
    clGridHeaderSelected,
};
inline constexpr int kNumCores = 30;

// The colour table: defaults, changed by name.
class Paleta {
public:
    Paleta();
    QColor cor(Cor c) const { return FCores[static_cast<std::size_t>(c)]; }
    // Exact, case-sensitive names; false (and nothing changed) for any other.
    bool muda(const QString &nome, const QColor &cor);

private:
    std::array<QColor, kNumCores> FCores;
};

// A two-pixel 3D frame: outer top-left, inner top-left, outer bottom-right,
// inner bottom-right.
struct Moldura {
    QColor externaSup, internaSup, externaInf, internaInf;
};
enum class Conjunto { Foco, Quente, Aba, BotaoPlano, Caixa, SetaNormal, SetaQuente, SetaPressionada, SetaDesabilitada };
Moldura moldura(Conjunto c);

// Each channel taken pct percent of the way from a to b (50: half-way).
QColor mistura(const QColor &a, const QColor &b, int pct);
// Band i (0..255) of a gradient from a to b.
QColor faixa(const QColor &a, const QColor &b, int i);

enum class Direcao { Vertical, Horizontal, Diagonal };
// A gradient from a to b over r in 256 bands.
void gradiente(QPainter &p, const QRect &r, const QColor &a, const QColor &b, Direcao d);
// The two-pixel frame set just inside r.
void desenhaMoldura(QPainter &p, const QRect &r, const Moldura &m);
// A rounded outline with straight pixels (corner 2, 4 or 6 wide as the
// platform's rounded rectangles): the sides, and the corners cut diagonally.
// The corner pixels outside the outline take `fora` blended half-way with the
// outline's colour when `fora` is valid.
void contornoArredondado(QPainter &p, const QRect &r, const QColor &cor, int canto, const QColor &fora = QColor());

} // namespace qorva::xpstyle
