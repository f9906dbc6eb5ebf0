#pragma once

// What the date edit and the numeric edit share: the button embedded at the
// right end of the edit with its picture and hint, the text kept clear of it,
// the click that selects the whole text when it brings the focus, the keys
// the edit leaves to the window and the painting while the edit has no focus.

#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

namespace qorva {

// A left-button drag on the pop-ups' title or body moves the pop-up (the
// calendar and the calculator have no title bar of their own).
class ArrastoPopup {
public:
    // True when the event moved the window and is consumed.
    bool trata(QWidget *janela, QEvent *e);

private:
    QPoint FUltimo;
    bool FArrastando = false;
};

// The button inside the edit: a flat tool button with a double 3D frame
// while it is up.
class TEvEditButton : public QToolButton {
    Q_OBJECT
public:
    explicit TEvEditButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

class TEvEditComBotao : public QLineEdit {
    Q_OBJECT
public:
    explicit TEvEditComBotao(QWidget *parent = nullptr);

    bool EnabledBtn() const { return FButton && FButton->isEnabled(); }
    void setEnabledBtn(bool v);
    QPixmap Glyph() const { return FGlyph; }
    // A null pixmap restores the built-in picture.
    void setGlyph(const QPixmap &glyph);
    // Frames side by side in the glyph (up, disabled, pressed, down); only the first is shown.
    int NumGlyphs() const { return FNumGlyphs; }
    QString HintBtn() const { return FHintBtn; }
    void setHintBtn(const QString &hint);
    bool ShowButton() const { return FShowButton; }
    void setShowButton(bool v);
    TEvEditButton *button() const { return FButton; }

signals:
    // When connected, the button (and the C key) runs this instead of the pop-up.
    void OnBtnClick();

protected:
    // The derived edit hands over its own button and built-in picture.
    void instalaBotao(TEvEditButton *botao, const QPixmap &glyphPadrao);
    // The button's click and the C key: OnBtnClick when connected, else abrePopup().
    void botaoClicado();
    virtual void abrePopup() = 0;
    // Enter and Esc are left to the window (default and cancel buttons), and
    // C or c runs the button while it is enabled, hidden or not. True when the
    // key was dealt with here.
    bool teclaDoBotao(QKeyEvent *e);
    // Switching windows or opening a pop-up does not leave the field.
    static bool saidaReal(Qt::FocusReason r);
    // The field was not left: the focus comes back at once, all selected, and
    // no editingFinished is sent.
    void recusaSaida(QFocusEvent *e);
    // What the edit shows while it has no focus; a null text leaves the
    // painting to the platform edit.
    virtual QString textoSemFoco() const { return {}; }
    // Room for text between the edit's margins, the button excluded.
    int larguraDoTexto() const;

    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void posicionaBotao();
    void atualizaGlyph();

    TEvEditButton *FButton = nullptr;
    QPixmap FGlyph;
    QPixmap FGlyphPadrao;
    int FNumGlyphs = 1;
    QString FHintBtn;
    bool FShowButton = false;
    bool FSelecionaNoClique = false;
};

} // namespace qorva
