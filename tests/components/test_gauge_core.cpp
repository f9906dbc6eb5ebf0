/*
 * Checks the gauge's arithmetic without a widget: Modelo holds the range, progress and box
 * settings, and derives lit boxes, sizes, bar width and percentage from them. Its setters return
 * whether the value changed, and ajuste returns no size when the control should not fit itself.
 */
#include "EGaugeCore.h"

#include <gtest/gtest.h>

using qorva::TEvGaugeAlign;
using qorva::TEvGaugeBevel;
using qorva::TEvGaugeBorder;
using qorva::TEvGaugeStyle;
using qorva::gauge::Modelo;

TEST(GaugeCore, LitBoxesRoundHalvesToEven)
{
    struct Caso {
        int min, max, progress, acesas;
    };
    // The lit count is the progress's share of the range times 20 boxes: 2 of 100 is 0.4 and
    // lights none, 3 is 0.6 and lights one. Ties go to the even number, so 25 of 200 is 2.5 and
    // lights 2, while 75 is 7.5 and lights 8.
    const Caso casos[] = {
        {0, 100, 0, 0},  {0, 100, 50, 10}, {0, 100, 100, 20}, {0, 100, 2, 0},
        {0, 100, 3, 1},  {0, 200, 25, 2},  {0, 200, 75, 8},   {50, 150, 100, 10},
        {50, 150, 150, 20},
    };
    for (const Caso &c : casos) {
        Modelo m;
        m.maxValue = c.max;
        m.minValue = c.min;
        m.progress = c.progress;
        EXPECT_EQ(m.caixasAcesas(), c.acesas) << c.min << ".." << c.max << " @" << c.progress;
    }
}

TEST(GaugeCore, RangeRules)
{
    Modelo m;
    EXPECT_TRUE(m.setProgress(150));
    EXPECT_EQ(m.progress, 100);
    m.progress = 5;
    EXPECT_TRUE(m.setProgress(m.progress - 10));
    EXPECT_EQ(m.progress, 0);
    EXPECT_FALSE(m.setProgress(-3)); // still 0: no change, no redraw

    // Initialize(200, 300) on 0..100: the minimum is refused while the maximum is 100.
    EXPECT_FALSE(m.setMinValue(200));
    EXPECT_TRUE(m.setMaxValue(300));
    EXPECT_EQ(m.minValue, 0);
    // The range may not be empty: a maximum equal to the minimum 0 is refused, as is a minimum
    // equal to the maximum 300.
    EXPECT_FALSE(m.setMaxValue(0));
    EXPECT_FALSE(m.setMinValue(300));

    EXPECT_FALSE(Modelo::boxNumberAceito(1));
    EXPECT_FALSE(Modelo::boxNumberAceito(101));
    EXPECT_FALSE(m.setMargin(10));
    EXPECT_FALSE(m.setBoxSpace(0));
    EXPECT_FALSE(m.setBoxSpace(11));
    EXPECT_TRUE(m.setBoxSpace(10));
}

TEST(GaugeCore, BoxGeometryAndFit)
{
    Modelo m; // 20 boxes, space 1, margin 1, lowered bevel: inset 2
    m.progress = 50;
    EXPECT_EQ(m.inset(), 2);
    const QSize cliente(200, 18);
    EXPECT_EQ(m.larguraCaixa(200), 9); // ceil((200 - 4 - 19) / 20)
    EXPECT_EQ(m.superficie(cliente), QSize(196, 14));
    const auto caixas = m.caixas(cliente);
    ASSERT_EQ(caixas.size(), 10u);
    EXPECT_EQ(caixas[0], QRect(0, 0, 9, 14));
    // Boxes advance by width plus space, so the tenth starts at 9 * (9 + 1) = 90, counted from the
    // inner surface rather than the control's edge.
    EXPECT_EQ(caixas[9], QRect(90, 0, 9, 14));
    // Boxes fill the width exactly.
    EXPECT_EQ(m.ajuste(cliente, {}), QSize(9 * 20 + 4 + 19, 18));
    m.alinhamento = TEvGaugeAlign::alClient;
    EXPECT_FALSE(m.ajuste(cliente, {}).has_value());

    m.borda = TEvGaugeBorder::bsSingle;
    m.bevel = TEvGaugeBevel::bvNone;
    m.margin = 0;
    EXPECT_EQ(m.inset(), 1);
    m.estilo = TEvGaugeStyle::gsImage;
    // The image plus the inset of 1 on both sides: 64 + 2 and 10 + 2.
    EXPECT_EQ(m.ajuste(cliente, QSize(64, 10)), QSize(66, 12));
    EXPECT_FALSE(m.ajuste(cliente, QSize()).has_value());
    m.estilo = TEvGaugeStyle::gsBar;
    EXPECT_FALSE(m.ajuste(cliente, QSize(64, 10)).has_value());
}

TEST(GaugeCore, BarPercentAndBoxesForAWidth)
{
    Modelo m;
    m.maxValue = 3;
    m.progress = 1;
    EXPECT_EQ(m.larguraParcial(183), 61);
    EXPECT_EQ(m.textoPercentual(), "33%");
    m.progress = 2;
    EXPECT_EQ(m.textoPercentual(), "67%");

    Modelo n; // a 200-pixel control that does not fit itself
    EXPECT_EQ(n.caixasParaLargura(10, 200), 10);
    EXPECT_EQ(n.caixasParaLargura(40, 200), 40);
    EXPECT_EQ(n.caixasParaLargura(100, 20), 16); // boxes of 0 pixels: a number still in range
    // The insets alone take 4 pixels, more than the width of 3, yet the count stays at 2 or more.
    EXPECT_GE(n.caixasParaLargura(50, 3), 2);
}
