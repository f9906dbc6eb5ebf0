/*
 * Implements a date field with an input mask and the month calendar that pops up from it. The
 * field holds its date as a number in FDate: each change of the text is parsed into it, and a
 * value set by code is written back as text. Gaining focus puts the mask on; a real leaving judges
 * the text and completes, clears or refuses it. The calendar runs modally over the field and hands
 * over its active date only when a day is chosen. FSettingMask in the field and FChangingCel in
 * the calendar keep their own updates from passing for the user's.
 */
#include "EDateEd.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qorva {

using namespace dateed;

namespace {

// The built-in picture of the button: a small calendar sheet.
QPixmap glyphPadrao()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(64, 64, 64));
    g.setBrush(Qt::white);
    g.drawRect(1, 2, 13, 12);
    // The red band covers x 2 to 13 and y 3 to 5, just inside the outline, so it must be drawn
    // after the white sheet. The loops below add three rows of four dots as days.
    g.fillRect(2, 3, 12, 3, QColor(192, 32, 32));
    g.setPen(QColor(96, 96, 96));
    for (int y = 8; y <= 12; y += 2) {
        for (int x = 3; x <= 12; x += 3)
            g.drawPoint(x, y);
    }
    g.setPen(QColor(40, 40, 40));
    g.drawLine(4, 1, 4, 3);
    g.drawLine(11, 1, 11, 3);
    return p;
}

// A QPointer turns null by itself when the dialog is destroyed, so aberto() does not return a
// calendar that is gone.
QPointer<TFrmDateEdCal> g_calendario;

const QColor kTituloAtivo(43, 68, 83);
const QColor kTituloInativo(191, 205, 219);

} // namespace

// --- Edit --------------------------------------------------------------------

TEvDateEdit::TEvDateEdit(QWidget *parent) : TEvEditComBotao(parent)
{
    FFormato.separador = separadorDoLocal();
    instalaBotao(new TEvBtnDateEdit(this), glyphPadrao());
    connect(this, &QLineEdit::textChanged, this, &TEvDateEdit::textoAlterado);
}

// Runs for typed text and for text set by code alike. FDate is updated in both cases; FSettingMask
// only holds back OnChange, so swapping the mask is not reported as an edit.
void TEvDateEdit::textoAlterado()
{
    FDate = converte(normaliza(text(), FFormato, hoje()), hoje());
    if (!FSettingMask)
        emit OnChange();
}

void TEvDateEdit::atualizaMascara()
{
    // The text is taken first because QLineEdit refits its content when the mask changes; it is
    // put back under the new mask with OnChange held back.
    const QString atual = text();
    FSettingMask = true;
    setInputMask(mascara(FFormato, FBaseChar));
    setText(atual);
    FSettingMask = false;
}

void TEvDateEdit::removeMascara()
{
    FSettingMask = true;
    setInputMask(QString());
    FSettingMask = false;
}

void TEvDateEdit::atualizaExibicao()
{
    // The value is set aside because clear() and setText() both lead to textoAlterado, which
    // overwrites FDate with what the text says. For 45000.5 the text shows only the day, so the
    // half would be lost.
    const double valor = FDate;
    if (ehVazia(valor)) {
        // The mask goes before the text, otherwise an empty field would still show the mask's
        // blanks and separators.
        removeMascara();
        clear();
    } else {
        setText(formata(deNumero(valor), FFormato));
    }
    // What was written is kept as written, fraction included.
    FDate = valor;
    if (hasFocus())
        selectAll();
}

void TEvDateEdit::setDateValue(double valor)
{
    FDate = valor;
    atualizaExibicao();
}

QString TEvDateEdit::DateText() const
{
    return textoDaData(FDate, FFormato);
}

void TEvDateEdit::setDateText(const QString &texto)
{
    // Takes the same road as typed text, then displays the result, so an abbreviated date appears
    // in the full format and one that converts to the empty value clears the field.
    FDate = converte(normaliza(texto, FFormato, hoje()), hoje());
    atualizaExibicao();
}

void TEvDateEdit::setBaseChar(QChar c)
{
    if (c == FBaseChar || c.isNull())
        return;
    FBaseChar = c;
    // The mask comes first: atualizaMascara puts one on even when the field is empty, and
    // atualizaExibicao then takes it off again.
    atualizaMascara();
    atualizaExibicao();
    update();
}

void TEvDateEdit::setCentury(bool v)
{
    if (v == FFormato.seculo)
        return;
    FFormato.seculo = v;
    atualizaMascara();
    atualizaExibicao();
    update();
}

void TEvDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (teclaDoBotao(e))
        return;
    const QString t = e->text();
    // A point is accepted as the separator whatever the locale uses, since numeric keypads offer
    // it; both are passed on as FFormato.separador.
    if (t == QLatin1String(".") || (t.size() == 1 && t.at(0) == FFormato.separador)) {
        // The cursor already stands past a separator after a filled field:
        // typing one there would skip the next field.
        const int c = cursorPosition();
        // With "/" as separator and "_" as blank, "12/__/____" has the cursor at 3 after the day.
        // Position 2 is the separator and position 1 holds "2", so the key is swallowed. If
        // position 1 were blank, or text were selected, the key would go through.
        const QString mostrado = displayText();
        if (!inputMask().isEmpty() && c >= 2 && c <= mostrado.size() && mostrado.at(c - 1) == FFormato.separador
            && mostrado.at(c - 2) != FBaseChar && !hasSelectedText()) {
            e->accept();
            return;
        }
        // QLineEdit inserts the text of the event, so a new event carries the separator in place
        // of what was typed.
        QKeyEvent troca(e->type(), e->key() == Qt::Key_Period ? Qt::Key_Slash : e->key(), e->modifiers(),
                        QString(FFormato.separador), e->isAutoRepeat(), static_cast<ushort>(e->count()));
        QLineEdit::keyPressEvent(&troca);
        // The original event takes over the answer, so Qt passes it on to the parent only if the
        // edit did not use it.
        e->setAccepted(troca.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEvDateEdit::entrada()
{
    FSettingMask = true;
    // Only a new entry rebuilds the text: it is parsed without the mask, cleared, and written in
    // full under the mask. With FFocused already set, just the selection is renewed.
    if (!FFocused) {
        const double d = converte(normaliza(text(), FFormato, hoje()), hoje());
        clear();
        setInputMask(mascara(FFormato, FBaseChar));
        setText(ehVazia(d) ? QString() : formata(deNumero(d), FFormato));
    }
    selectAll();
    FFocused = true;
    FSettingMask = false;
    update();
}

void TEvDateEdit::focusInEvent(QFocusEvent *e)
{
    // The base class goes first, as its own handling of the cursor and selection would otherwise
    // undo the selectAll() of entrada().
    TEvEditComBotao::focusInEvent(e);
    // Coming back to the window to a field already entered is not a new entry.
    if (saidaReal(e->reason()) || !FFocused)
        entrada();
}

void TEvDateEdit::focusOutEvent(QFocusEvent *e)
{
    // A loss of focus that is no real leaving judges nothing and keeps FFocused, so a half-typed
    // date is still there on return.
    if (!saidaReal(e->reason()) || !FFocused) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    const ResultadoSaida r = avaliaSaida(text(), FAssumeDefault, FFormato, hoje(), FRecusaDiaInexistente);
    // Set before the signal, so a handler of OnDateError can already read why the date was
    // refused.
    FMotivoRecusa = r.motivo;
    if (r.acao == Saida::Recusa) {
        // With no handler connected, a beep tells the user. The return after it leaves FFocused
        // and FDate alone: the field still counts as entered.
        if (isSignalConnected(QMetaMethod::fromSignal(&TEvDateEdit::OnDateError)))
            emit OnDateError();
        else
            QApplication::beep();
        recusaSaida(e);
        return;
    }
    if (r.acao == Saida::Completa) {
        setText(r.texto);
    } else {
        // An empty field shows nothing, not the mask's blanks.
        FSettingMask = true;
        setInputMask(QString());
        clear();
        FSettingMask = false;
    }
    // Cleared only on an accepted leaving, which makes the next focus a new entry. FDate is
    // assigned after the text changes above, because each of them has parsed it anew.
    FFocused = false;
    FDate = r.valor;
    QLineEdit::focusOutEvent(e);
    update();
}

void TEvDateEdit::mousePressEvent(QMouseEvent *e)
{
    TEvEditComBotao::mousePressEvent(e);
    // The base class has placed the cursor by now; it is corrected only if the click selected
    // nothing, as moving it would drop the selection.
    if (e->button() == Qt::LeftButton && !hasSelectedText())
        setCursorPosition(posicaoDoClique(displayText(), cursorPosition()));
}

void TEvDateEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A word of blanks selected would start the typing in the middle.
    if (e->button() == Qt::LeftButton && textoVazio(displayText())) {
        setCursorPosition(0);
        e->accept();
        return;
    }
    TEvEditComBotao::mouseDoubleClickEvent(e);
}

void TEvDateEdit::ShowCalendar()
{
    // The calendar lives only for this call. A chosen day has been written by escolhe() before
    // exec() returns, so all that is left on acceptance is to give the focus back and select the
    // text, ready to be typed over.
    TFrmDateEdCal cal(this);
    const QDate atual = deNumero(FDate);
    cal.setActiveDate(atual.isValid() ? atual : hoje());
    // Falls back from the field's own screen to the primary one, and to a fixed area if there is
    // none, so the position can always be computed.
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    cal.move(posicaoCalendario(mapToGlobal(QPoint(0, 0)), size(), cal.size(), area));
    if (cal.exec() == QDialog::Accepted) {
        window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

// --- Calendar ----------------------------------------------------------------

TFrmDateEdCal::TFrmDateEdCal(TEvDateEdit *owner)
    : QDialog(owner ? owner->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FOnwerEdt(owner)
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    g_calendario = this;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 64));
    setPalette(pal);

    auto *fundo = new QVBoxLayout(this);
    fundo->setContentsMargins(1, 1, 1, 1);
    fundo->setSpacing(0);

    PanMonth = new QFrame(this);
    PanMonth->setObjectName(QStringLiteral("PanMonth"));
    PanMonth->setAutoFillBackground(true);
    auto *topo = new QHBoxLayout(PanMonth);
    topo->setContentsMargins(3, 1, 1, 1);
    topo->setSpacing(1);
    lblMonth = new QLabel(QStringLiteral("Janeiro/2000"), PanMonth);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    QFont negrito = lblMonth->font();
    negrito.setBold(true);
    lblMonth->setFont(negrito);
    topo->addWidget(lblMonth, 1);
    auto seta = [this](Qt::ArrowType tipo, const QString &nome) {
        auto *b = new QToolButton(PanMonth);
        b->setObjectName(nome);
        b->setArrowType(tipo);
        b->setAutoRaise(true);
        // The arrows take no focus, so after a click the keys still go to the grid, where Enter
        // and Escape are handled.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(15, 13);
        return b;
    };
    UpDownMonthEsq = seta(Qt::LeftArrow, QStringLiteral("UpDownMonthEsq"));
    UpDownMonthDir = seta(Qt::RightArrow, QStringLiteral("UpDownMonthDir"));
    topo->addWidget(UpDownMonthEsq);
    topo->addWidget(UpDownMonthDir);
    BtnClose = new QToolButton(PanMonth);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setText(QStringLiteral("×"));
    BtnClose->setAutoRaise(true);
    BtnClose->setFocusPolicy(Qt::NoFocus);
    BtnClose->setFixedSize(15, 13);
    topo->addWidget(BtnClose);
    fundo->addWidget(PanMonth);
    // Modifiers noted at the click are joined with those held now, so Shift or Ctrl counts even if
    // released before this runs.
    connect(UpDownMonthEsq, &QToolButton::clicked, this,
            [this] { mudaMes(-1, FModsClique | QApplication::keyboardModifiers()); });
    connect(UpDownMonthDir, &QToolButton::clicked, this,
            [this] { mudaMes(1, FModsClique | QApplication::keyboardModifiers()); });
    UpDownMonthEsq->installEventFilter(this);
    UpDownMonthDir->installEventFilter(this);
    connect(BtnClose, &QToolButton::clicked, this, &QDialog::reject);

    StrGrid = new QTableWidget(6, 7, this);
    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    StrGrid->verticalHeader()->hide();
    StrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setFrameShape(QFrame::NoFrame);
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrid->setShowGrid(false);
    StrGrid->setTabKeyNavigation(true);
    StrGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StrGrid->horizontalHeader()->setHighlightSections(false);
    StrGrid->horizontalHeader()->setSectionsClickable(false);
    StrGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StrGrid->verticalHeader()->setMinimumSectionSize(1);
    StrGrid->horizontalHeader()->setMinimumSectionSize(1);

    // Cells of 25 x 15 pixels, widened when the font needs more room.
    const QFontMetrics fm(StrGrid->font());
    const auto nomes = nomesDias();
    int largura = qMax(25, fm.horizontalAdvance(QStringLiteral("00")) + 8);
    for (const QString &n : nomes)
        largura = qMax(largura, fm.horizontalAdvance(n) + 6);
    const int altura = qMax(15, fm.height() + 2);
    QStringList titulos;
    for (const QString &n : nomes)
        titulos << n;
    StrGrid->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < 7; ++c)
        StrGrid->setColumnWidth(c, largura);
    for (int r = 0; r < 6; ++r)
        StrGrid->setRowHeight(r, altura);
    StrGrid->horizontalHeader()->setFixedHeight(altura);
    StrGrid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: palette(button); color: #2B4453;"
                       " border: none; border-bottom: 1px solid palette(mid); padding: 0px; }"));
    QPalette pg = StrGrid->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        pg.setColor(grupo, QPalette::Highlight, kTituloAtivo);
        pg.setColor(grupo, QPalette::HighlightedText, Qt::white);
    }
    StrGrid->setPalette(pg);
    // Seven heights for six weeks: the heading is as high as a row. At the smallest cell size this
    // gives 175 by 105 pixels.
    StrGrid->setFixedSize(largura * 7, altura * 7);
    fundo->addWidget(StrGrid);
    // The 42 items are created once; preencheMes only rewrites them and relies on each being
    // there.
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            StrGrid->setItem(r, c, item);
        }
    }
    PanMonth->setFixedHeight(qMax(16, fm.height() + 3));
    connect(StrGrid, &QTableWidget::currentCellChanged, this,
            [this](int linha, int coluna) { celulaAtual(linha, coluna); });
    connect(StrGrid, &QTableWidget::cellDoubleClicked, this, [this] { escolhe(); });
    StrGrid->installEventFilter(this);
    StrGrid->viewport()->installEventFilter(this);
    PanMonth->installEventFilter(this);
    lblMonth->installEventFilter(this);
    pintaTitulo(false);
    adjustSize();
    setFixedSize(sizeHint());
}

TFrmDateEdCal::~TFrmDateEdCal() = default;

TFrmDateEdCal *TFrmDateEdCal::aberto()
{
    return g_calendario.data();
}

void TFrmDateEdCal::preencheMes()
{
    FGrade = montaGrade(FActiveDate);
    // The rows of FGrade are counted from 1 and those of the widget from 0, hence the r - 1 here
    // and the linha - 1 below.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            const QDate d = FGrade.dia(c, r);
            QTableWidgetItem *item = StrGrid->item(r - 1, c);
            item->setText(QString::number(d.day()));
            item->setData(Qt::UserRole, d);
            // The year is compared too, so that only days of the very month shown count as its
            // own. The others are greyed but can still be selected.
            const bool outroMes = d.month() != FActiveDate.month() || d.year() != FActiveDate.year();
            item->setForeground(outroMes ? palette().color(QPalette::Disabled, QPalette::WindowText)
                                         : palette().color(QPalette::Active, QPalette::WindowText));
        }
    }
    lblMonth->setText(tituloMes(FActiveDate));
    // Moving the current cell makes the table call celulaAtual; the flag stops that from coming
    // back as a choice by the user.
    FChangingCel = true;
    StrGrid->setCurrentCell(FGrade.linha - 1, FGrade.coluna);
    FChangingCel = false;
}

void TFrmDateEdCal::setActiveDate(const QDate &d)
{
    if (!d.isValid())
        return;
    const QDate anterior = FActiveDate;
    FActiveDate = d;
    // Cells are refilled only when month or year changes, or on the first date. Within the month
    // FGrade stays valid and moving the current cell is enough.
    if (!anterior.isValid() || anterior.month() != d.month() || anterior.year() != d.year()) {
        preencheMes();
        return;
    }
    const GradeMes g = montaGrade(d);
    FChangingCel = true;
    StrGrid->setCurrentCell(g.linha - 1, g.coluna);
    FChangingCel = false;
}

void TFrmDateEdCal::celulaAtual(int linha, int coluna)
{
    if (FChangingCel || linha < 0 || coluna < 0)
        return;
    // Rows shift back by one for FGrade. Going to a greyed day passes through setActiveDate, which
    // notices the other month and turns the page.
    setActiveDate(FGrade.dia(coluna, linha + 1));
}

void TFrmDateEdCal::mudaMes(int passo, Qt::KeyboardModifiers mods)
{
    FActiveDate = dateed::mudaMes(FActiveDate, passo, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    preencheMes();
}

void TFrmDateEdCal::escolhe()
{
    // The only place where the calendar writes to the field, and it does so before closing.
    // Escape, the close button and the loss of activation reject the dialog and leave the date as
    // it was.
    if (FOnwerEdt)
        FOnwerEdt->setDateValue(paraNumero(FActiveDate));
    accept();
}

void TFrmDateEdCal::pintaTitulo(bool ativo)
{
    QPalette p = PanMonth->palette();
    p.setColor(QPalette::Window, ativo ? kTituloAtivo : kTituloInativo);
    const QColor texto = ativo ? QColor(Qt::white) : QColor(67, 78, 84);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::ButtonText, texto);
    PanMonth->setPalette(p);
}

void TFrmDateEdCal::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    pintaTitulo(isActiveWindow());
    // Clicking elsewhere closes the pop-up if the field asks for it. The visibility test keeps a
    // dialog that is already hidden from being rejected again.
    if (!isActiveWindow() && isVisible() && FOnwerEdt && FOnwerEdt->AutoHideCalendar())
        reject();
}

bool TFrmDateEdCal::eventFilter(QObject *o, QEvent *e)
{
    if (o == StrGrid && e->type() == QEvent::KeyPress) {
        // The grid has the keyboard, so Enter and Escape are caught before it sees them; returning
        // true ends their way. Other keys go on to the grid, where moving the current cell changes
        // the active date.
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            escolhe();
            return true;
        }
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    }
    // The arrows read Shift and Ctrl from the click itself.
    if ((o == UpDownMonthEsq || o == UpDownMonthDir)
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease))
        FModsClique = static_cast<QMouseEvent *>(e)->modifiers();
    // A left-button drag on the title or the grid moves the pop-up.
    if (o == PanMonth || o == lblMonth || o == StrGrid->viewport())
        if (FArrasto.trata(this, e))
            return true;
    // Presses on the arrows also end up here: their modifiers were only noted, and the buttons
    // still receive them and send their click.
    return QDialog::eventFilter(o, e);
}

} // namespace qorva
