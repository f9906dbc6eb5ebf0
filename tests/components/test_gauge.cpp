/*
 * Checks the gauge widget's value rules, painting and self-sizing; painting is judged by grabbing
 * the widget as an image and counting the columns in the box colour.
 */
#include "EGauge.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Columns of the middle row painted in the box colour.
int colunasAcesas(TEvGauge &g)
{
    const QImage img = g.grab().toImage();
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += QColor(img.pixel(x, img.height() / 2)) == g.BoxColor() ? 1 : 0;
    return n;
}

} // namespace

TEST(Gauge, ProgressAddInitialize)
{
    TEvGauge g;
    EXPECT_EQ(g.Progress(), 20);
    g.setProgress(150);
    EXPECT_EQ(g.Progress(), 100);
    g.setProgress(5);
    g.Add(-10);
    EXPECT_EQ(g.Progress(), 0);
    // The minimum 200 is refused because it is above the maximum of 100 still in force; only the
    // maximum changes.
    g.Initialize(200, 300);
    EXPECT_EQ(g.MinValue(), 0);
    EXPECT_EQ(g.MaxValue(), 300);
    EXPECT_EQ(g.Progress(), 0);
    g.setBoxNumber(101);
    EXPECT_EQ(g.BoxNumber(), 20);
    g.setMargin(10);
    EXPECT_EQ(g.Margin(), 1);
}

TEST(Gauge, PaintsWhatTheGeometrySays)
{
    TEvGauge g;
    g.setAutoSize(false);
    g.resize(200, 18);
    g.setProgress(50);
    // Ten boxes of 9 pixels.
    EXPECT_EQ(colunasAcesas(g), 90);

    g.setGaugeStyle(TEvGaugeStyle::gsBar);
    g.setBevelStyle(TEvGaugeBevel::bvNone);
    g.setMargin(0);
    g.setBoxColor(QColor(128, 255, 0));
    g.setColor(Qt::black);
    g.resize(183, 2);
    g.Initialize(0, 3);
    // With no inset, one third of 183 pixels is 61. This also needs Initialize to drop the earlier
    // progress of 50 to 0, or the bar would be longer.
    g.Add(1);
    EXPECT_EQ(colunasAcesas(g), 61);
}

TEST(Gauge, AutoSizeFitsTheBoxes)
{
    TEvGauge g;
    g.resize(200, 18);
    g.show();
    EXPECT_EQ(g.width(), 9 * 20 + 4 + 19);
    g.setBoxNumber(10); // ceil((203 - 4 - 9) / 10) = 19
    EXPECT_EQ(g.width(), 19 * 10 + 4 + 9);
}
