#pragma once

// Segmented progress gauge: a row of boxes, a bar, or the left part of a
// picture, optionally with the percentage in the middle.

#include "EGaugeCore.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace qorva {

class TEvGauge : public QWidget {
    Q_OBJECT
public:
    explicit TEvGauge(QWidget *parent = nullptr);

    int Progress() const { return FModelo.progress; }
    // Cut to MinValue..MaxValue; a change is drawn at once.
    void setProgress(int v);
    // Progress + n, then pending paints are done.
    void Add(int n);
    // MinValue, then MaxValue, then Progress 0 (cut to the range).
    void Initialize(int minimo, int maximo);

    int MinValue() const { return FModelo.minValue; }
    void setMinValue(int v);
    int MaxValue() const { return FModelo.maxValue; }
    void setMaxValue(int v);

    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool v);
    TEvGaugeBevel BevelStyle() const { return FModelo.bevel; }
    void setBevelStyle(TEvGaugeBevel v);
    TEvGaugeBorder BorderStyle() const { return FModelo.borda; }
    void setBorderStyle(TEvGaugeBorder v);
    TEvGaugeStyle GaugeStyle() const { return FModelo.estilo; }
    void setGaugeStyle(TEvGaugeStyle v);
    TEvGaugeAlign Align() const { return FModelo.alinhamento; }
    void setAlign(TEvGaugeAlign v);
    QColor BoxColor() const { return FBoxColor; }
    void setBoxColor(const QColor &c);
    QColor Color() const { return FColor; }
    void setColor(const QColor &c);
    int BoxNumber() const { return FModelo.boxNumber; }
    void setBoxNumber(int v);
    int BoxSpace() const { return FModelo.boxSpace; }
    void setBoxSpace(int v);
    int Margin() const { return FModelo.margin; }
    void setMargin(int v);
    QPixmap Image() const { return FImage; }
    void setImage(const QPixmap &p);
    bool ShowPercent() const { return FShowPercent; }
    void setShowPercent(bool v);

    const gauge::Modelo &modelo() const { return FModelo; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ajusta();
    void desenhaInterior(QPainter &p);

    gauge::Modelo FModelo;
    bool FAutoSize = true;
    QColor FBoxColor{0, 0, 128};
    QColor FColor;
    QPixmap FImage;
    bool FShowPercent = false;
};

} // namespace qorva
