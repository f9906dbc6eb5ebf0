#pragma once

// The flat look: an application-wide style derived from the platform's that
// paints flat edit borders, gradient buttons with rounded outlines, hot
// tracking, flat check and radio boxes, group boxes, progress bars and the
// gauge, tabs, grid headers, menus and status bars in light colours, without
// changing what any control does. Controls whose "tag" property equals
// SkipTag, and everything inside them, keep the platform's own look.

#include "EXPStyleCore.h"

#include <QObject>
#include <QPointer>
#include <QProxyStyle>

namespace qorva {

class EstiloPlano;

class TEvXPStyle : public QObject {
    Q_OBJECT
public:
    // Active from the start: every window open now and every one created later.
    explicit TEvXPStyle(QObject *parent = nullptr);
    // Controls go back to the platform's look.
    ~TEvXPStyle() override;

    bool Active() const { return FActive; }
    // Off gives every window the platform's look back; on takes the flat look again.
    void setActive(bool v);
    int SkipTag() const { return FSkipTag; }
    void setSkipTag(int t);
    // Sets a named colour ("clEditBorder"); any other name changes nothing.
    // It holds for everything painted afterwards.
    void ChangeColor(const QString &id, const QColor &cor);
    QColor cor(xpstyle::Cor c) const;

    // The style in use while active.
    EstiloPlano *estilo() const { return FEstilo.data(); }

private:
    void instala();
    void desinstala();

    bool FActive = false;
    int FSkipTag = 0;
    xpstyle::Paleta FPaleta;
    QString FBase;
    QPointer<EstiloPlano> FEstilo;
};

class EstiloPlano : public QProxyStyle {
    Q_OBJECT
public:
    EstiloPlano(QStyle *base, const xpstyle::Paleta &paleta, int skipTag);

    xpstyle::Paleta &paleta() { return FPaleta; }
    void setSkipTag(int t) { FSkipTag = t; }
    // The control or one of its containers carries the skip mark.
    bool pula(const QWidget *w) const;

    void polish(QWidget *w) override;
    void unpolish(QWidget *w) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                       const QWidget *w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                           const QWidget *w = nullptr) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *w = nullptr) const override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool primitiva(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    bool controle(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    bool complexo(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const;
    QColor c(xpstyle::Cor cor) const { return FPaleta.cor(cor); }
    void bordaPlana(QPainter *p, const QRect &r, const QColor &propria) const;
    void botaoSeta(QPainter *p, const QRect &r, bool desabilitado, bool quente, bool pressionado,
                   Qt::ArrowType seta, const QColor &fora) const;
    void seta(QPainter *p, const QRect &r, Qt::ArrowType tipo, const QColor &cor) const;
    void molduraProgresso(QPainter *p, const QRect &r, const QColor &pai) const;
    void botaoComando(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void botaoFerramenta(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void caixaMarcar(const QStyleOption *opt, QPainter *p) const;
    void botaoRadio(const QStyleOption *opt, QPainter *p) const;
    void celulaCabecalho(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void itemMenu(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void itemBarraMenu(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void aba(const QStyleOption *opt, QPainter *p, const QWidget *w) const;
    void barraProgresso(const QStyleOption *opt, QPainter *p, const QWidget *w) const;

    xpstyle::Paleta FPaleta;
    int FSkipTag = 0;
};

} // namespace qorva
