#pragma once

// Date edit with its pop-up month calendar. The rules live in EDateEdCore;
// this is the keyboard, focus and drawing side.

#include "EDateEdCore.h"
#include "EEditBotao.h"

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

// The calendar button inside the edit.
class TEvBtnDateEdit : public TEvEditButton {
    Q_OBJECT
public:
    explicit TEvBtnDateEdit(QWidget *parent = nullptr) : TEvEditButton(parent) {}
};

// Masked day/month/year edit. Partial input is completed when the user leaves
// the field; DateValue follows the typing (the empty date while the text is
// not a whole valid date).
class TEvDateEdit : public TEvEditComBotao {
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
    TEvBtnDateEdit *button() const { return static_cast<TEvBtnDateEdit *>(TEvEditComBotao::button()); }

    // Where "today" comes from (completion, two-digit years, the calendar's
    // starting month). The clock by default.
    void setHoje(std::function<QDate()> hoje) { FHoje = std::move(hoje); }
    QDate hoje() const { return FHoje ? FHoje() : QDate::currentDate(); }

    // Opens the pop-up calendar for this edit (modal until a date is picked or it closes).
    void ShowCalendar();

signals:
    // Every change of the text except those made while the mask is rebuilt.
    void OnChange();
    // When connected, an invalid date refused at exit emits this instead of beeping.
    void OnDateError();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void abrePopup() override { ShowCalendar(); }

private:
    void textoAlterado();
    void entrada();
    void atualizaMascara();
    void atualizaExibicao();
    void removeMascara();

    bool FAssumeDefault = true;
    bool FRecusaDiaInexistente = false;
    QString FMotivoRecusa;
    bool FAutoHideCalendar = true;
    QChar FBaseChar = QLatin1Char('_');
    dateed::Formato FFormato;
    double FDate = dateed::kDataVazia;
    bool FFocused = false;    // entered and not yet left
    bool FSettingMask = false;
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
    ArrastoPopup FArrasto;
    Qt::KeyboardModifiers FModsClique;
    QPointer<TEvDateEdit> FOnwerEdt;
    dateed::GradeMes FGrade;
};

} // namespace qorva
