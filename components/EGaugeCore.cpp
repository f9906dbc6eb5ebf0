/*
 * Computes the gauge's numbers without drawing. inset takes the frame off the control's size for
 * both the surface and the box width, and fracao turns progress into lit boxes, bar width and
 * percentage, all rounded by arredonda. ajuste goes from a box number to a control size,
 * caixasParaLargura from a width to a box number.
 */
#include "EGaugeCore.h"

#include <cmath>

namespace qorva::gauge {

int arredonda(double x)
{
    // rint follows the default rounding mode: to nearest, ties to even.
    return static_cast<int>(std::rint(x));
}

bool Modelo::setProgress(int v)
{
    v = std::max(minValue, std::min(maxValue, v));
    if (v == progress)
        return false;
    progress = v;
    return true;
}

bool Modelo::setMinValue(int v)
{
    // Equal limits are refused here and in setMaxValue, which keeps the divisor in fracao from
    // being zero.
    if (v == minValue || v >= maxValue)
        return false;
    minValue = v;
    return true;
}

bool Modelo::setMaxValue(int v)
{
    if (v == maxValue || v <= minValue)
        return false;
    maxValue = v;
    return true;
}

bool Modelo::setBoxSpace(int v)
{
    if (v < 1 || v > 10 || v == boxSpace)
        return false;
    boxSpace = v;
    return true;
}

bool Modelo::setMargin(int v)
{
    if (v < 0 || v > 9 || v == margin)
        return false;
    margin = v;
    return true;
}

int Modelo::inset() const
{
    return (bevel != TEvGaugeBevel::bvNone ? 1 : 0) + (borda == TEvGaugeBorder::bsSingle ? 1 : 0) + margin;
}

float Modelo::fracao() const
{
    return static_cast<float>(progress - minValue) / static_cast<float>(maxValue - minValue);
}

std::uint8_t Modelo::larguraCaixa(int larguraCliente, int n) const
{
    // With the defaults inset is 2, so at width 200 this is 200 - 4 - 19 = 177, and 177 / 20
    // rounds up to 9.
    const int w = larguraCliente - 2 * inset() - boxSpace * (n - 1);
    const auto largura = static_cast<long long>(std::ceil(static_cast<double>(w) / n));
    return static_cast<std::uint8_t>(largura & 0xFF);
}

QSize Modelo::superficie(const QSize &cliente) const
{
    return {std::max(0, cliente.width() - 2 * inset()), std::max(0, cliente.height() - 2 * inset())};
}

int Modelo::caixasAcesas() const
{
    return arredonda(fracao() * static_cast<float>(boxNumber));
}

std::vector<QRect> Modelo::caixas(const QSize &cliente) const
{
    const int largura = larguraCaixa(cliente.width());
    const int altura = superficie(cliente).height();
    std::vector<QRect> r;
    const int n = caixasAcesas();
    // With boxes 9 wide and a space of 1, box 3 starts at x = 30.
    for (int k = 0; k < n; ++k)
        r.emplace_back(k * (largura + boxSpace), 0, largura, altura);
    return r;
}

int Modelo::larguraParcial(int largura) const
{
    return arredonda(static_cast<float>(largura) * fracao());
}

QString Modelo::textoPercentual() const
{
    return QString::number(arredonda(fracao() * 100.0f)) + QLatin1Char('%');
}

std::optional<QSize> Modelo::ajuste(const QSize &cliente, const QSize &imagem) const
{
    switch (estilo) {
    case TEvGaugeStyle::gsBoxes:
        // With these alignments the width is not the gauge's to choose, so it keeps its size.
        if (alinhamento == TEvGaugeAlign::alTop || alinhamento == TEvGaugeAlign::alBottom
            || alinhamento == TEvGaugeAlign::alClient)
            return std::nullopt;
        // Width 200 with the defaults becomes 9 * 20 + 4 + 19 = 203; fitting 203 gives 203 again,
        // so the resize settles.
        return QSize(larguraCaixa(cliente.width()) * boxNumber + 2 * inset() + boxSpace * (boxNumber - 1),
                     cliente.height());
    case TEvGaugeStyle::gsImage:
        if (imagem.isEmpty())
            return std::nullopt;
        return QSize(imagem.width() + 2 * inset(), imagem.height() + 2 * inset());
    case TEvGaugeStyle::gsBar:
        break;
    }
    return std::nullopt;
}

int Modelo::caixasParaLargura(int v, int larguraCliente) const
{
    // With default spacing, asking for 50 boxes at width 200 gives boxes of 3: 196 / (3 + 1) = 49,
    // so 49 are kept.
    const float x = static_cast<float>(larguraCliente - 2 * inset())
                    / static_cast<float>(larguraCaixa(larguraCliente, v) + boxSpace);
    int n = static_cast<int>(std::floor(x));
    if (x != std::floor(x))
        ++n;
    // A narrow control must still hold a valid number of boxes.
    return std::max(2, std::min(100, n));
}

} // namespace qorva::gauge
