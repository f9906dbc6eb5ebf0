#pragma once

// Numeric edit with its pop-up calculator. The rules live in ENumEdCore;
// this is the keyboard, clipboard, focus and drawing side.

#include "EEditBotao.h"
#include "ENumEdCore.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;

namespace qorva {

// The calculator button inside the edit.
class TEvBtnNumEdit : public TEvEditButton {
    Q_OBJECT
public:
    explicit TEvBtnNumEdit(QWidget *parent = nullptr) : TEvEditButton(parent) {}
};

// A decimal number with a fixed number of decimals. The value is always read
// from the text; only keys that keep a well-formed number are typed. Without
// the focus it shows the number with thousands separators; leaving it checks
// the range when one is set.
class TEvNumEdit : public TEvEditComBotao {
    Q_OBJECT
public:
    explicit TEvNumEdit(QWidget *parent = nullptr);

    double Value() const;
    void setValue(double v);
    int Decimals() const { return FDecimals; }
    void setDecimals(int d);
    double MinValue() const { return FMinValue; }
    void setMinValue(double v) { FMinValue = v; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double v) { FMaxValue = v; }
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool v);
    bool AutoHideCalculator() const { return FAutoHideCalculator; }
    void setAutoHideCalculator(bool v) { FAutoHideCalculator = v; }
    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignment(Qt::Alignment a);
    TEvBtnNumEdit *button() const { return static_cast<TEvBtnNumEdit *>(TEvEditComBotao::button()); }

    // What the edit shows while it has no focus.
    QString TextoExibido() const { return textoSemFoco(); }

    // Opens the calculator for this edit (modal until it closes).
    void ShowCalculator();
    // The clipboard's number in place of the whole text (Ctrl+V and the
    // context menu): sign kept, rounded to Decimals; refused with a beep when
    // it holds no number or does not fit the field.
    void colar();

signals:
    void OnChange();
    // When connected, a value outside the range refused at exit emits this instead of beeping.
    void OnOutOfRange();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void abrePopup() override { ShowCalculator(); }
    QString textoSemFoco() const override;
    // A refused key or paste; the default system beep.
    virtual void bipa();

private:
    QChar separador() const { return numed::separadorDecimal(locale()); }
    void aplica(const numed::Edicao &e);

    bool FAutoHideCalculator = true;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    double FOriginalValue = 0;
    bool FShowSeparator = true;
    bool FEntrou = false; // entered and not yet left
};

// The pop-up calculator. One serves every numeric edit; each opening starts
// afresh from the edit's value.
class TFrmNumEdCalc : public QDialog {
    Q_OBJECT
public:
    // The program's one calculator, created at its first use.
    static TFrmNumEdCalc *instancia();
    // The calculator now open, if any.
    static TFrmNumEdCalc *aberto();

    void abre(TEvNumEdit *owner);
    numed::Calculadora &calculadora() { return FCalc; }
    TEvNumEdit *owner() const { return FOnwerEdt; }
    // A key or a button, as the calculator's keyboard has it.
    void tecla(QChar c);
    void ok();

    QFrame *PanBack = nullptr;
    QLabel *PanDisplay = nullptr;
    QToolButton *botao(const QString &nome) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    TFrmNumEdCalc();
    void mostra();

    numed::Calculadora FCalc;
    QPointer<TEvNumEdit> FOnwerEdt;
    ArrastoPopup FArrasto;
};

} // namespace qorva
