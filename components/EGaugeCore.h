#pragma once

// Geometry and range rules of the segmented gauge, without a screen: what is
// lit, how wide a box is, what size the control fits to.

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace qorva {

enum class TEvGaugeStyle { gsBoxes, gsBar, gsImage };
enum class TEvGaugeBevel { bvLowered, bvNone, bvRaised };
enum class TEvGaugeBorder { bsNone, bsSingle };
// How the control is aligned in its parent; only decides whether fitting may
// change the width.
enum class TEvGaugeAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

namespace gauge {

// Nearest whole number, halves to the even neighbour.
int arredonda(double x);

struct Modelo {
    TEvGaugeBevel bevel = TEvGaugeBevel::bvLowered;
    TEvGaugeBorder borda = TEvGaugeBorder::bsNone;
    TEvGaugeStyle estilo = TEvGaugeStyle::gsBoxes;
    TEvGaugeAlign alinhamento = TEvGaugeAlign::alNone;
    int boxNumber = 20; // 2..100
    int boxSpace = 1;   // 1..10
    int margin = 1;     // 0..9
    int minValue = 0;
    int maxValue = 100;
    int progress = 20;

    // Each setter answers whether the value changed; refused values change nothing.
    bool setProgress(int v);    // cut to minValue..maxValue
    bool setMinValue(int v);    // only below maxValue
    bool setMaxValue(int v);    // only above minValue
    bool setBoxSpace(int v);    // 1..10
    bool setMargin(int v);      // 0..9
    static bool boxNumberAceito(int v) { return v >= 2 && v <= 100; }

    // Pixels between the control's edge and the drawing surface.
    int inset() const;
    // Done part of the range, in single precision.
    float fracao() const;
    // ceil((width - 2 inset - space (n - 1)) / n), kept in a byte.
    std::uint8_t larguraCaixa(int larguraCliente) const { return larguraCaixa(larguraCliente, boxNumber); }
    std::uint8_t larguraCaixa(int larguraCliente, int caixas) const;
    QSize superficie(const QSize &cliente) const;

    int caixasAcesas() const;
    // Rectangles of the lit boxes on the surface.
    std::vector<QRect> caixas(const QSize &cliente) const;
    // Width of the bar (and of the copied part of the picture) on a surface width.
    int larguraParcial(int largura) const;
    QString textoPercentual() const;

    // Size the control fits to with AutoSize on; nothing when it keeps its size.
    std::optional<QSize> ajuste(const QSize &cliente, const QSize &imagem) const;
    // BoxNumber asked for on a control that does not fit itself: the number
    // of boxes of that width that the control's width holds, kept in 2..100.
    int caixasParaLargura(int v, int larguraCliente) const;
};

} // namespace gauge
} // namespace qorva
