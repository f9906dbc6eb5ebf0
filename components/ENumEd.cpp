/*
 * Provides a numeric line edit and the pop-up calculator that serves it. keyPressEvent turns a key
 * into one character and a snapshot of the edit, numed::tecla decides, and the result is refused,
 * left to the clipboard or written back by aplica. Focus frames an entry: focusInEvent remembers
 * the value, focusOutEvent checks the range and can refuse the exit, with FEntrou telling whether
 * an entry is open. ShowCalculator loads the shared TFrmNumEdCalc through abre, runs it modally,
 * and ok hands the value back with setValue.
 */
#include "ENumEd.h"

#include "EDateEdCore.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <functional>

namespace qorva {

using namespace numed;

namespace {

// The built-in picture of the button: a small calculator.
QPixmap glyphCalculadora()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(64, 64, 64));
    g.setBrush(QColor(224, 224, 216));
    g.drawRect(2, 0, 11, 15);
    g.fillRect(4, 2, 8, 3, QColor(160, 200, 160));
    for (int y = 7; y <= 12; y += 2) {
        for (int x = 4; x <= 10; x += 3)
            g.fillRect(x, y, 2, 1, QColor(40, 40, 40));
    }
    return p;
}

QPointer<TFrmNumEdCalc> g_calculadora;

// The room the calculator needs beside the edit before it goes to the other side.
const QSize kLimiarCalculadora(135, 205);

} // namespace

// --- Edit --------------------------------------------------------------------

TEvNumEdit::TEvNumEdit(QWidget *parent) : TEvEditComBotao(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    instalaBotao(new TEvBtnNumEdit(this), glyphCalculadora());
    // A dropped text would bypass the key rules.
    setAcceptDrops(false);
    setText(textoFixo(0, FDecimals, locale()));
    // Connected after the first setText, so filling in the initial zero does not reach OnChange.
    connect(this, &QLineEdit::textChanged, this, &TEvNumEdit::OnChange);
}

double TEvNumEdit::Value() const
{
    return leValor(text(), separador());
}

void TEvNumEdit::setValue(double v)
{
    setText(textoFixo(v, FDecimals, locale()));
    if (hasFocus())
        selectAll();
    update();
}

void TEvNumEdit::setDecimals(int d)
{
    // The value has to be read before the text is rewritten, because the text is where it is
    // stored.
    const double v = Value();
    FDecimals = qBound(0, d, 255);
    setText(textoFixo(v, FDecimals, locale()));
    if (hasFocus())
        selectAll();
    update();
}

void TEvNumEdit::setShowSeparator(bool v)
{
    if (v == FShowSeparator)
        return;
    FShowSeparator = v;
    update();
}

void TEvNumEdit::setAlignment(Qt::Alignment a)
{
    if (a == alignment())
        return;
    QLineEdit::setAlignment(a);
    if (hasFocus())
        selectAll();
}

QString TEvNumEdit::textoSemFoco() const
{
    // Builds a string for display and leaves text() alone, so the separator form is not written
    // into the text being edited.
    const double v = Value();
    return FShowSeparator ? textoNumero(v, FDecimals, locale()) : textoFixo(v, FDecimals, locale());
}

void TEvNumEdit::bipa()
{
    QApplication::beep();
}

void TEvNumEdit::aplica(const Edicao &e)
{
    // setText moves the caret to the end, so the caret or selection from the rules must be set
    // after it.
    if (e.texto != text())
        setText(e.texto);
    if (e.selTamanho > 0)
        setSelection(e.selInicio, e.selTamanho);
    else
        setCursorPosition(e.cursor);
}

void TEvNumEdit::keyPressEvent(QKeyEvent *e)
{
    if (teclaDoBotao(e))
        return;
    QChar k;
    // Clipboard shortcuts and Backspace become control characters so that the rules see them like
    // typed keys. The shortcuts are matched first, through the platform's own bindings.
    if (e->matches(QKeySequence::Copy))
        k = QChar(kCopiar);
    else if (e->matches(QKeySequence::Paste))
        k = QChar(kColar);
    else if (e->matches(QKeySequence::Cut))
        k = QChar(kRecortar);
    else if (e->key() == Qt::Key_Backspace && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        k = QChar(kRetrocesso);
    else if (e->text().size() == 1 && e->text().at(0).isPrint()
             && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        k = e->text().at(0);
    // A read-only edit sends just the copy key to the rules; the others go to QLineEdit, which
    // does not let them change the text.
    if (k.isNull() || (isReadOnly() && k != QChar(kCopiar))) {
        // Moving the caret, Delete and the edit's other shortcuts.
        QLineEdit::keyPressEvent(e);
        return;
    }
    Edicao atual;
    atual.texto = text();
    atual.cursor = cursorPosition();
    // selectionStart is -1 without a selection, so an empty selection is placed at the caret
    // instead.
    atual.selInicio = hasSelectedText() ? selectionStart() : cursorPosition();
    atual.selTamanho = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    const QFontMetrics fm(font());
    // Three pixels stay free: with 100 of room, 92 of text and a key 7 wide, 7 > 100 - 92 - 3 = 5,
    // so it does not fit.
    const bool naoCabe = fm.horizontalAdvance(k) > larguraDoTexto() - fm.horizontalAdvance(text()) - 3;
    const Efeito r = numed::tecla(atual, k, FDecimals, separador(), naoCabe);
    switch (r.resultado) {
    case Resultado::Recusa:
        bipa();
        break;
    // Paste goes to colar rather than QLineEdit::paste, so the clipboard text is converted and
    // measured first.
    case Resultado::Plataforma:
        if (k == QChar(kCopiar))
            copy();
        else if (k == QChar(kColar))
            colar();
        else
            cut();
        break;
    case Resultado::Aplica:
        aplica(r.edicao);
        break;
    }
    // Accepted even after a refusal, so the key does not travel on to the parent widget.
    e->accept();
}

void TEvNumEdit::colar()
{
    if (isReadOnly())
        return;
    const QString area = QGuiApplication::clipboard()->text();
    if (area.isEmpty())
        return;
    // The converted text replaces the whole content, not just the selection. An empty or too wide
    // result beeps and leaves the old text.
    const QString novo = textoColado(area, FDecimals, locale());
    if (novo.isEmpty() || QFontMetrics(font()).horizontalAdvance(novo) > larguraDoTexto() - 3) {
        bipa();
        return;
    }
    setText(novo);
    setCursorPosition(static_cast<int>(novo.size()));
}

void TEvNumEdit::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *a : menu->actions()) {
        // The platform edit's own paste action, known by its caption.
        if (a->objectName() == QLatin1String("edit-paste")
            || a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
            a->setObjectName(QStringLiteral("edit-paste"));
            // Cuts the triggered signal off from all its receivers, QLineEdit's own paste among
            // them; otherwise the raw clipboard text would be inserted as well.
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &TEvNumEdit::colar);
        }
    }
    // popup returns at once and the menu belongs to this code, so it must delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TEvNumEdit::focusInEvent(QFocusEvent *e)
{
    TEvEditComBotao::focusInEvent(e);
    // Coming back after a refused exit or from another window is not a new entry.
    if (!FEntrou) {
        FOriginalValue = Value();
        setText(textoFixo(FOriginalValue, FDecimals, locale()));
        FEntrou = true;
    }
    selectAll();
    update();
}

void TEvNumEdit::focusOutEvent(QFocusEvent *e)
{
    // When focus is lost for a reason saidaReal does not count, FEntrou stays set, so the original
    // value survives until the user comes back. No range check is made.
    if (!saidaReal(e->reason()) || !FEntrou) {
        QLineEdit::focusOutEvent(e);
        update();
        return;
    }
    const double v = Value();
    setText(textoFixo(v, FDecimals, locale()));
    // setText clears the modified flag, so it is set afterwards, from the comparison with the
    // value at entry.
    setModified(v != FOriginalValue);
    // Both limits at zero mean no limits; with 0 and 10, for example, -1 and 11 are out.
    const bool semFaixa = FMinValue == 0 && FMaxValue == 0;
    if (!semFaixa && (v < FMinValue || v > FMaxValue)) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TEvNumEdit::OnOutOfRange)))
            emit OnOutOfRange();
        else
            bipa();
        // FEntrou stays true here, so the next focusInEvent continues the same entry and keeps
        // FOriginalValue.
        recusaSaida(e);
        return;
    }
    FEntrou = false;
    QLineEdit::focusOutEvent(e);
    update();
}

void TEvNumEdit::ShowCalculator()
{
    TFrmNumEdCalc *calc = TFrmNumEdCalc::instancia();
    calc->abre(this);
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    calc->move(dateed::posicaoPopup(mapToGlobal(QPoint(0, 0)), size(), calc->size(), kLimiarCalculadora, area));
    // ok has already written the value by now, so what remains is to bring focus and selection
    // back. A cancelled dialog leaves the edit's value alone.
    if (calc->exec() == QDialog::Accepted) {
        window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

// --- Calculator ----------------------------------------------------------------

TFrmNumEdCalc *TFrmNumEdCalc::instancia()
{
    if (!g_calculadora)
        g_calculadora = new TFrmNumEdCalc;
    return g_calculadora.data();
}

TFrmNumEdCalc *TFrmNumEdCalc::aberto()
{
    return g_calculadora && g_calculadora->isVisible() ? g_calculadora.data() : nullptr;
}

TFrmNumEdCalc::TFrmNumEdCalc() : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmNumEdCalc"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(124, 166);

    PanBack = new QFrame(this);
    PanBack->setObjectName(QStringLiteral("PanBack"));
    PanBack->setGeometry(0, 0, 124, 166);
    // PanBack covers the whole dialog and gets the mouse first, so dragging needs a filter on it
    // and on the display.
    PanBack->installEventFilter(this);

    PanDisplay = new QLabel(QStringLiteral("0"), PanBack);
    PanDisplay->setObjectName(QStringLiteral("PanDisplay"));
    PanDisplay->setGeometry(2, 2, 120, 20);
    PanDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PanDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanDisplay->setMargin(1);
    PanDisplay->setAutoFillBackground(true);
    QPalette pd = PanDisplay->palette();
    pd.setColor(QPalette::Window, pd.color(QPalette::Base));
    PanDisplay->setPalette(pd);
    QFont negrito = PanDisplay->font();
    negrito.setBold(true);
    PanDisplay->setFont(negrito);
    PanDisplay->installEventFilter(this);

    const QColor vermelho(Qt::red), azul(Qt::blue), marrom(128, 0, 0);
    // Columns are 31 apart (27 wide plus 4) and rows 22 apart (19 high plus 3). A default cor is
    // invalid and leaves the button's palette alone.
    struct Botao {
        const char *nome;
        QString texto;
        int x, y;
        QColor cor;
        std::function<void()> acao;
    };
    // Character buttons take the same path as the keyboard. CE, C and ± call FCalc directly and
    // must therefore call mostra themselves.
    auto tecla = [this](char c) { return [this, c] { this->tecla(QLatin1Char(c)); }; };
    const std::vector<Botao> botoes = {
        {"BtnCE", QStringLiteral("CE"), 2, 26, vermelho, [this] { FCalc.limpaEntrada(); mostra(); }},
        {"BtnC", QStringLiteral("C"), 33, 26, vermelho, [this] { FCalc.limpaTudo(); mostra(); }},
        {"BtnSgn", QStringLiteral("±"), 64, 26, azul, [this] { FCalc.sinal(); mostra(); }},
        {"BtnPerc", QStringLiteral("%"), 95, 26, azul, tecla('%')},
        {"Btn7", QStringLiteral("7"), 2, 48, {}, tecla('7')},
        {"Btn8", QStringLiteral("8"), 33, 48, {}, tecla('8')},
        {"Btn9", QStringLiteral("9"), 64, 48, {}, tecla('9')},
        {"BtnMult", QStringLiteral("×"), 95, 48, azul, tecla('*')},
        {"Btn4", QStringLiteral("4"), 2, 70, {}, tecla('4')},
        {"Btn5", QStringLiteral("5"), 33, 70, {}, tecla('5')},
        {"Btn6", QStringLiteral("6"), 64, 70, {}, tecla('6')},
        {"BtnDiv", QStringLiteral("÷"), 95, 70, azul, tecla('/')},
        {"Btn1", QStringLiteral("1"), 2, 92, {}, tecla('1')},
        {"Btn2", QStringLiteral("2"), 33, 92, {}, tecla('2')},
        {"Btn3", QStringLiteral("3"), 64, 92, {}, tecla('3')},
        {"BtnSub", QStringLiteral("−"), 95, 92, azul, tecla('-')},
        {"Btn0", QStringLiteral("0"), 2, 114, {}, tecla('0')},
        {"BtnSep", QString(separadorDecimal(locale())), 33, 114, {}, tecla('.')},
        {"BtnRes", QStringLiteral("="), 64, 114, marrom, tecla('=')},
        {"BtnAdd", QStringLiteral("+"), 95, 114, azul, tecla('+')},
    };
    for (const Botao &b : botoes) {
        auto *t = new QToolButton(PanBack);
        t->setObjectName(QString::fromLatin1(b.nome));
        t->setText(b.texto);
        t->setGeometry(b.x, b.y, 27, 19);
        // Buttons that took the focus would catch keys such as Space before the dialog's
        // keyPressEvent.
        t->setFocusPolicy(Qt::NoFocus);
        if (b.cor.isValid()) {
            QPalette p = t->palette();
            p.setColor(QPalette::ButtonText, b.cor);
            t->setPalette(p);
        }
        connect(t, &QToolButton::clicked, this, b.acao);
    }
    auto *bevel = new QFrame(PanBack);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::HLine | QFrame::Raised);
    bevel->setGeometry(2, 139, 120, 2);
    auto *cancelar = new QToolButton(PanBack);
    cancelar->setObjectName(QStringLiteral("BtnCancel"));
    cancelar->setText(QStringLiteral("&Cancelar"));
    cancelar->setGeometry(2, 145, 58, 19);
    cancelar->setFocusPolicy(Qt::NoFocus);
    connect(cancelar, &QToolButton::clicked, this, &QDialog::reject);
    auto *okBtn = new QToolButton(PanBack);
    okBtn->setObjectName(QStringLiteral("BtnOK"));
    okBtn->setText(QStringLiteral("&OK"));
    okBtn->setGeometry(64, 145, 58, 19);
    okBtn->setFocusPolicy(Qt::NoFocus);
    connect(okBtn, &QToolButton::clicked, this, &TFrmNumEdCalc::ok);
}

QToolButton *TFrmNumEdCalc::botao(const QString &nome) const
{
    return PanBack->findChild<QToolButton *>(nome);
}

void TFrmNumEdCalc::abre(TEvNumEdit *owner)
{
    FOnwerEdt = owner;
    // A new Calculadora for every opening: the dialog is shared, and neither pending work nor the
    // locale of the last edit may carry over.
    FCalc = Calculadora(owner ? owner->locale() : QLocale());
    FCalc.abre(owner ? owner->Value() : 0.0);
    // The caption follows the edit's locale, while the button sends '.' in every case.
    if (QToolButton *sep = botao(QStringLiteral("BtnSep")))
        sep->setText(QString(separadorDecimal(owner ? owner->locale() : QLocale())));
    mostra();
}

void TFrmNumEdCalc::mostra()
{
    PanDisplay->setText(FCalc.visor());
}

void TFrmNumEdCalc::tecla(QChar c)
{
    const Calculadora::Acao a = FCalc.tecla(c);
    mostra();
    if (a == Calculadora::Acao::Ok)
        ok();
    else if (a == Calculadora::Acao::Cancela)
        reject();
}

void TFrmNumEdCalc::ok()
{
    double v = 0;
    // While "E" is shown there is nothing to hand over.
    if (!FCalc.valor(v) || !FOnwerEdt) {
        reject();
        return;
    }
    // Written before accept, which ends the exec in ShowCalculator.
    FOnwerEdt->setValue(v);
    accept();
}

void TFrmNumEdCalc::keyPressEvent(QKeyEvent *e)
{
    QChar c;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter, Escape and Backspace are mapped by key code and never reach QDialog, so closing
        // is decided by Calculadora's answer in tecla.
        c = QLatin1Char('\r');
        break;
    case Qt::Key_Escape:
        c = QChar(27);
        break;
    case Qt::Key_Backspace:
        c = QChar(8);
        break;
    default:
        if (!e->text().isEmpty())
            c = e->text().at(0);
        break;
    }
    if (!c.isNull())
        tecla(c);
    e->accept();
}

void TFrmNumEdCalc::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Auto-hiding counts as cancel. The visibility test skips deactivation events that arrive when
    // the dialog is already hidden.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && FOnwerEdt
        && FOnwerEdt->AutoHideCalculator())
        reject();
}

bool TFrmNumEdCalc::eventFilter(QObject *o, QEvent *e)
{
    // A left-button drag on the back panel or the display moves the calculator.
    if (o == PanBack || o == PanDisplay)
        if (FArrasto.trata(this, e))
            return true;
    return QDialog::eventFilter(o, e);
}

} // namespace qorva
