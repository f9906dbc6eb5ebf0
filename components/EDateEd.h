#pragma once

// Date edit with its pop-up month calendar. The rules live in EDateEdCore;
// this is the keyboard, focus and drawing side.

#include "EDateEdCore.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <functional>

class QLabel;
class QFrame;
class QTableWidget;

namespace qorva {

class TEvDateEdit;

// The calendar button inside the edit: a flat tool button with a double
// 3D frame while it is up.
class TEvBtnDateEdit : public QToolButton {
    Q_OBJECT
public:
    explicit TEvBtnDateEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Masked day/month/year edit. Partial input is completed when the user leaves
// the field; DateValue follows the typing (the empty date while the text is
// not a whole valid date).
class TEvDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget *parent = nullptr);

    // Date-time number (days since 30/12/1899); dateed::kDataVazia for none.
    double DateValue() const { return FDate; }
    void setDateValue(double valor);
    QDate data() const { return dateed::deNumero(FDate); }
    void setData(const QDate &d) { setDateValue(dateed::paraNumero(d)); }
    // "dd/mm/yyyy"; "00/00/0000" for no date. Writing reads the text as a date
    // (an invalid text gives no date and an empty field).
    QString DateText() const;
    void setDateText(const QString &texto);
    bool EstaVazia() const { return dateed::ehVazia(FDate); }

    bool AssumeDefault() const { return FAssumeDefault; }
    void setAssumeDefault(bool v) { FAssumeDefault = v; }
    // A typed day the month does not have (31/02) is refused when the field
    // is left, instead of being cut to the month's last day.
    bool RecusaDiaInexistente() const { return FRecusaDiaInexistente; }
    void setRecusaDiaInexistente(bool v) { FRecusaDiaInexistente = v; }
    // Why the field was last refused (empty when the date was merely invalid):
    // what an OnDateError handler tells the user.
    QString MotivoRecusa() const { return FMotivoRecusa; }
    bool AutoHideCalendar() const { return FAutoHideCalendar; }
    void setAutoHideCalendar(bool v) { FAutoHideCalendar = v; }
    QChar BaseChar() const { return FBaseChar; }
    void setBaseChar(QChar c);
    bool Century() const { return FFormato.seculo; }
    void setCentury(bool v);
    int OverCentury() const { return FFormato.overCentury; }
    void setOverCentury(int v) { FFormato.overCentury = qBound(0, v, 99); }
    QChar separador() const { return FFormato.separador; }
    bool EnabledBtn() const { return FButton && FButton->isEnabled(); }
    void setEnabledBtn(bool v);
    QPixmap Glyph() const { return FGlyph; }
    // A null pixmap restores the built-in calendar picture.
    void setGlyph(const QPixmap &glyph);
    // Frames side by side in the glyph (up, disabled, pressed, down); only the first is shown.
    int NumGlyphs() const { return FNumGlyphs; }
    QString HintBtn() const { return FHintBtn; }
    void setHintBtn(const QString &hint);
    bool ShowButton() const { return FShowButton; }
    void setShowButton(bool v);
    TEvBtnDateEdit *button() const { return FButton; }

    // Where "today" comes from (completion, two-digit years, the calendar's
    // starting month). The clock by default.
    void setHoje(std::function<QDate()> hoje) { FHoje = std::move(hoje); }
    QDate hoje() const { return FHoje ? FHoje() : QDate::currentDate(); }

    // Opens the pop-up calendar for this edit (modal until a date is picked or it closes).
    void ShowCalendar();

signals:
    // Every change of the text except those made while the mask is rebuilt.
    void OnChange();
    // When connected, the button runs this instead of the calendar.
    void OnBtnClick();
    // When connected, an invalid date refused at exit emits this instead of beeping.
    void OnDateError();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void textoAlterado();
    void entrada();
    void botaoClicado();
    void atualizaMascara();
    void atualizaExibicao();
    void removeMascara();
    void posicionaBotao();
    void atualizaGlyph();
    void defineTexto(const QString &texto);

    bool FAssumeDefault = true;
    bool FRecusaDiaInexistente = false;
    QString FMotivoRecusa;
    bool FAutoHideCalendar = true;
    QChar FBaseChar = QLatin1Char('_');
    TEvBtnDateEdit *FButton = nullptr;
    dateed::Formato FFormato;
    double FDate = dateed::kDataVazia;
    bool FFocused = false;    // entered and not yet left
    bool FSettingMask = false;
    bool FSelecionaNoClique = false;
    QPixmap FGlyph;
    int FNumGlyphs = 1;
    QString FHintBtn;
    bool FShowButton = false;
    std::function<QDate()> FHoje;
};

// The pop-up month calendar. One is open at a time; it belongs to the edit
// that opened it.
class TFrmDateEdCal : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDateEdCal(TEvDateEdit *owner);
    ~TFrmDateEdCal() override;

    // The calendar now open, if any.
    static TFrmDateEdCal *aberto();

    QDate ActiveDate() const { return FActiveDate; }
    // Moves the cursor to a date, refilling the grid when the month changes.
    void setActiveDate(const QDate &d);
    // Month arrows: passo +1 right, -1 left.
    void mudaMes(int passo, Qt::KeyboardModifiers mods);
    // Gives the active date to the edit and closes.
    void escolhe();
    TEvDateEdit *owner() const { return FOnwerEdt; }

    QFrame *PanMonth = nullptr;
    QLabel *lblMonth = nullptr;
    QToolButton *BtnClose = nullptr;
    QToolButton *UpDownMonthEsq = nullptr;
    QToolButton *UpDownMonthDir = nullptr;
    QTableWidget *StrGrid = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void preencheMes();
    void celulaAtual(int linha, int coluna);
    void pintaTitulo(bool ativo);

    QDate FActiveDate;
    bool FChangingCel = false;
    QPoint FUltimo;
    bool FArrastando = false;
    Qt::KeyboardModifiers FModsClique;
    QPointer<TEvDateEdit> FOnwerEdt;
    dateed::GradeMes FGrade;
};

} // namespace qorva
