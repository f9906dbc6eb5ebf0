/*
 * Checks the colour table and the drawing helpers under the flat look without any widget. A Paleta
 * starts with default colours and is changed by name; blends and gradient steps are computed from
 * two colours, and the frame helpers paint into a QImage whose pixels are read back. A painter has
 * to be ended before its image is read.
 */
#include "EXPStyleCore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <iterator>

using namespace qorva::xpstyle;

TEST(XPStyleCore, NamedColoursAndTheirDefaults)
{
    // Stays unchanged through the test and serves as the reference for the defaults.
    const Paleta p;
    struct Caso {
        Cor cor;
        const char *nome;
        QColor padrao;
    };
    const Caso casos[] = {
        {Cor::clEditBorder, "clEditBorder", QColor(117, 157, 195)},
        {Cor::clBtnBorder, "clBtnBorder", QColor(0, 60, 116)},
        {Cor::clBtnFaceLight, "clBtnFaceLight", QColor(244, 244, 238)},
        {Cor::clCheckBorder, "clCheckBorder", QColor(28, 81, 128)},
        {Cor::clProgressBorder, "clProgressBorder", QColor(104, 104, 104)},
        {Cor::clProgressBar, "clProgressBar", QColor(22, 171, 11)},
        {Cor::clArrowBtnFaceDisable, "clArrowBtnFaceDisable", QColor(237, 237, 230)},
        {Cor::clPageControlTabBorder, "clPageControlTabBorder", QColor(145, 167, 180)},
        {Cor::clGridHeaderSelected, "clGridHeaderSelected", QColor(229, 151, 0)},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(p.cor(c.cor), c.padrao) << c.nome;
        // The name ChangeColor takes reaches this colour.
        Paleta mudada;
        // Each case changes a fresh palette, so an earlier change cannot hide a wrong mapping.
        ASSERT_TRUE(mudada.muda(QString::fromLatin1(c.nome), QColor(1, 2, 3))) << c.nome;
        EXPECT_EQ(mudada.cor(c.cor), QColor(1, 2, 3)) << c.nome;
    }
    // Each of the thirty names, in the table's order, changes its own colour
    // and no other.
    const char *const nomes[] = {
        "clEditBorder", "clBtnFaceShadow", "clBtnFaceLight", "clBtnBorder", "clBtnGrayText", "clBtnFaceSilver",
        "clCheckBorder", "clCheckMark", "clCheckMarkGrayed", "clGroupBoxBorder", "clGroupBoxTitle",
        "clProgressBorder", "clProgressBackground", "clProgressBar", "clArrowBtnBorder",
        "clArrowBtnBorderShadow", "clArrowBtnBorderDisable", "clArrowBtnFace", "clArrowBtnFaceLight",
        "clArrowBtnFaceShadow", "clArrowBtnFaceDisable", "clArrow", "clArrowDisable", "clPageControlBorder",
        "clPageControlFace", "clPageControlTabBorder", "clStatusBarBorder", "clGridHeaderFace",
        "clGridHeaderBorder", "clGridHeaderSelected",
    };
    // This has to stop the test on a mismatch, because the loop below indexes nomes up to
    // kNumCores and a shorter list would be read past its end.
    ASSERT_EQ(std::size(nomes), std::size_t(kNumCores));
    for (int i = 0; i < kNumCores; ++i) {
        Paleta mudada;
        ASSERT_TRUE(mudada.muda(QString::fromLatin1(nomes[i]), QColor(1, 2, 3))) << nomes[i];
        // Compares the whole palette after one change. It also ties a name's position to the
        // enum's value: name i must change colour i.
        for (int j = 0; j < kNumCores; ++j)
            EXPECT_EQ(mudada.cor(static_cast<Cor>(j)), i == j ? QColor(1, 2, 3) : p.cor(static_cast<Cor>(j)))
                << nomes[i] << " / " << j;
    }
}

TEST(XPStyleCore, ChangeColorTakesOnlyExactNames)
{
    Paleta p;
    EXPECT_TRUE(p.muda("clEditBorder", Qt::red));
    EXPECT_EQ(p.cor(Cor::clEditBorder), QColor(Qt::red));
    // Near misses in case, a trailing space, a missing prefix and an empty name all return false
    // and leave the earlier red in place.
    for (const char *errado : {"cleditborder", "clEditBorder ", "EditBorder", "", "clWindow"})
        EXPECT_FALSE(p.muda(errado, Qt::blue)) << errado;
    EXPECT_EQ(p.cor(Cor::clEditBorder), QColor(Qt::red));
    EXPECT_EQ(p.cor(Cor::clBtnBorder), QColor(0, 60, 116));
}

TEST(XPStyleCore, BlendsAndGradients)
{
    // The third argument is the percentage of the second colour, and fractions are cut off: half
    // of 51 is 25.5 and gives 25. In the 38 per cent case, red is 149 + 91 * 0.38 = 183.58, giving
    // 183.
    EXPECT_EQ(mistura(QColor(0, 0, 0), QColor(200, 100, 51), 50), QColor(100, 50, 25));
    EXPECT_EQ(mistura(QColor(149, 147, 133), QColor(240, 240, 240), 0), QColor(149, 147, 133));
    EXPECT_EQ(mistura(QColor(149, 147, 133), QColor(240, 240, 240), 38), QColor(183, 182, 173));
    EXPECT_EQ(mistura(QColor(200, 200, 200), QColor(100, 100, 100), 50), QColor(150, 150, 150));
    // A step runs from 0 to 255, and both ends must return the given colours exactly.
    EXPECT_EQ(faixa(QColor(0, 0, 0), QColor(255, 255, 255), 0), QColor(0, 0, 0));
    EXPECT_EQ(faixa(QColor(0, 0, 0), QColor(255, 255, 255), 255), QColor(255, 255, 255));
    EXPECT_EQ(faixa(QColor(0, 0, 0), QColor(255, 0, 0), 128), QColor(128, 0, 0));

    // With 256 rows, row number and gradient step coincide, so row 128 must hold step 128.
    QImage img(10, 256, QImage::Format_RGB32);
    QPainter p(&img);
    gradiente(p, img.rect(), QColor(0, 0, 0), QColor(255, 0, 0), Direcao::Vertical);
    p.end();
    EXPECT_EQ(QColor(img.pixel(5, 0)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(img.pixel(5, 128)), QColor(128, 0, 0));
    EXPECT_EQ(QColor(img.pixel(5, 255)), QColor(255, 0, 0));
}

TEST(XPStyleCore, FrameSetsAndRoundedOutline)
{
    const Moldura foco = moldura(Conjunto::Foco);
    EXPECT_EQ(foco.externaSup, QColor(188, 212, 246));
    EXPECT_EQ(foco.externaInf, QColor(105, 130, 238));
    EXPECT_EQ(moldura(Conjunto::Quente).externaInf, QColor(229, 151, 0));
    EXPECT_EQ(moldura(Conjunto::SetaDesabilitada).internaInf, QColor(236, 236, 228));

    QImage img(20, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The outline takes the outermost pixels. Its corner is the average with the white outside,
    // rounded up here: (0 + 255) / 2 = 127.5 gives 128, and 60 and 116 give 158 and 186.
    contornoArredondado(p, img.rect(), QColor(0, 60, 116), 4, QColor(Qt::white));
    // Inset by one pixel so the frame does not paint over the outline. In the 12-row image it
    // covers rows 1 to 10, which is why the lower outer colour is expected at row 10.
    desenhaMoldura(p, img.rect().adjusted(1, 1, -1, -1), foco);
    p.end();
    EXPECT_EQ(QColor(img.pixel(10, 0)), QColor(0, 60, 116));
    EXPECT_EQ(QColor(img.pixel(0, 6)), QColor(0, 60, 116));
    // The corner is cut and blended half-way with what is outside.
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(128, 158, 186));
    EXPECT_EQ(QColor(img.pixel(10, 1)), foco.externaSup);
    EXPECT_EQ(QColor(img.pixel(10, 2)), foco.internaSup);
    EXPECT_EQ(QColor(img.pixel(10, 10)), foco.externaInf);
}
