/*
 * Three modal pickers built on one table model. A picker fills its model with the rows of a query,
 * and ligaGrade keeps the model's current row and the grid's selection in step in both directions.
 * Confirming ends the dialog with 1 and leaving it with 2; the caller then reads the current row
 * from the model, which lives as long as the dialog. The entity and group pickers load when shown,
 * while the supplier picker loads when a search runs and checks the CNPJ/CPF field through an
 * event filter.
 */
#include "Pesquisas.h"

#include "EstadoCampos.h"
#include "DestinoMensagens.h"
#include "funcoes.h"

#include <QFocusEvent>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace qorva {

namespace {

const QColor kLinhaImpar(0xEF, 0xEF, 0xE6); // first, third ... record
const QColor kLinhaPar(0xF7, 0xF7, 0xEF);
const QColor kLinhaSelecionada(0xF7, 0xDE, 0x9C);

// Sort order of two column values: nulls first, numbers by value, dates by
// date, anything else by its text.
bool menor(const db::Valor &a, const db::Valor &b)
{
    // Two nulls count as equal, so neither goes before the other and the stable sort keeps their
    // order.
    if (std::holds_alternative<db::Nulo>(a) || std::holds_alternative<db::Nulo>(b))
        return std::holds_alternative<db::Nulo>(a) && !std::holds_alternative<db::Nulo>(b);
    if (const auto *x = std::get_if<qint64>(&a); x && std::holds_alternative<qint64>(b))
        return *x < std::get<qint64>(b);
    if (const auto *x = std::get_if<double>(&a); x && std::holds_alternative<double>(b))
        return *x < std::get<double>(b);
    if (const auto *x = std::get_if<QDate>(&a); x && std::holds_alternative<QDate>(b))
        return *x < std::get<QDate>(b);
    // This compares character codes, with case and without locale rules: "Z" goes before "a", and
    // an accented capital goes after "Z".
    if (const auto *x = std::get_if<QString>(&a); x && std::holds_alternative<QString>(b))
        return QString::compare(*x, std::get<QString>(b)) < 0;
    if (const auto *x = std::get_if<Decimal>(&a); x && std::holds_alternative<Decimal>(b))
        return *x < std::get<Decimal>(b);
    return false;
}

// Upper-cases a line edit's content while it is typed. QLineEdit takes over the text a validator
// rewrites, so changing the argument is enough; the answer is Acceptable for any input, so nothing
// is refused here.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

// Builds the coloured title band at the top of a picker. The parent owns the label.
QLabel *faixaTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("lblTitulo"));
    l->setTextFormat(Qt::PlainText);
    // A child label paints no background by itself; without this the Window colour set below would
    // not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(43, 68, 83));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // Measured after the bold font is set, so the height fits the font that is drawn, plus 10
    // pixels.
    l->setMinimumHeight(l->fontMetrics().height() + 10);
    return l;
}

// Creates a button owned by pai. Buttons in a QDialog start as auto-default, and the dialog would
// pick one of them to answer Enter. With that off, Enter goes to the button a picker names with
// setDefault; the supplier picker names none and handles Enter in its event filter.
QPushButton *botao(const QString &texto, QWidget *pai, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// Enter in a picker's grid confirms the current row, as its confirm button
// does: the grid would otherwise keep the key for itself.
class EnterConfirma : public QObject {
public:
    // The grid is the parent and deletes the filter, so the pickers create it with a bare new and
    // keep no pointer.
    EnterConfirma(QAbstractItemView *grade, QPushButton *confirma) : QObject(grade), confirma_(confirma)
    {
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // Going through the button keeps one path for confirming. On a disabled button click()
        // does nothing, and the key is consumed all the same.
        confirma_->click();
        return true;
    }

private:
    QPushButton *confirma_;
};

// Tells whether the user really left a field. Focus lost because another window became active or a
// popup opened comes back to the same field, so the supplier picker does not check the number
// then.
bool saidaReal(Qt::FocusReason r)
{
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace

// --- Data set ----------------------------------------------------------------

TabelaPesquisa::TabelaPesquisa(std::vector<ColunaPesquisa> colunas, QObject *parent)
    : QAbstractTableModel(parent), colunas_(std::move(colunas))
{
}

// Replaces all rows inside a model reset, which makes the views drop their old indexes. The
// current row is assigned directly and announced after endResetModel, because the grid's handler
// asks the model for an index into the new rows.
void TabelaPesquisa::abre(std::vector<db::Registro> linhas)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    ativa_ = true;
    atual_ = linhas_.empty() ? -1 : 0;
    endResetModel();
    // Sent even if the number is the same as before: a reset clears the grid's current index
    // without a signal, so the grid has to be told to select the row again.
    emit linhaAtualMudou(atual_);
}

// Drops the rows but keeps the columns, so the grid still shows its captions. A closed set differs
// from an open one without rows only in ativa(), which the entity picker tests before loading.
void TabelaPesquisa::fecha()
{
    beginResetModel();
    linhas_.clear();
    ativa_ = false;
    atual_ = -1;
    endResetModel();
    emit linhaAtualMudou(atual_);
}

void TabelaPesquisa::setLinhaAtual(int i)
{
    // With three rows, -1 to 2 are accepted and 3 is ignored. Returning on an unchanged row also
    // ends the round trip between grid and model, each of which reports its changes to the other.
    if (i < -1 || i >= RecordCount() || i == atual_)
        return;
    atual_ = i;
    emit linhaAtualMudou(atual_);
}

// The pointer goes into the row vector: abre and fecha invalidate it, and after ordenaPor it may
// stand for another record. Copy what must outlive those calls.
const db::Registro *TabelaPesquisa::atual() const
{
    return atual_ >= 0 ? &linhas_[static_cast<std::size_t>(atual_)] : nullptr;
}

QString TabelaPesquisa::texto(const QString &campo) const
{
    const db::Registro *r = atual();
    return r ? r->texto(campo) : QString();
}

qint64 TabelaPesquisa::inteiro(const QString &campo) const
{
    const db::Registro *r = atual();
    return r ? r->inteiro(campo) : 0;
}

void TabelaPesquisa::ordenaPor(const QString &campo)
{
    beginResetModel();
    // The sort is ascending and stable, so rows with equal keys keep their earlier order: sorting
    // by name and then by another column leaves the names in order within each equal value.
    std::stable_sort(linhas_.begin(), linhas_.end(), [&campo](const db::Registro &a, const db::Registro &b) {
        return menor(a.valor(campo), b.valor(campo));
    });
    atual_ = linhas_.empty() ? -1 : 0;
    endResetModel();
    emit linhaAtualMudou(atual_);
}

int TabelaPesquisa::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so any valid parent answers 0, as Qt expects of a flat model.
    return parent.isValid() ? 0 : RecordCount();
}

int TabelaPesquisa::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TabelaPesquisa::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= RecordCount())
        return {};
    switch (role) {
    // A text wider than its column shows whole when the pointer rests on it.
    case Qt::ToolTipRole:
    case Qt::DisplayRole:
        return linhas_[static_cast<std::size_t>(index.row())].texto(
            colunas_[static_cast<std::size_t>(index.column())].campo);
    case Qt::BackgroundRole:
        // Rows count from 0 and records from 1, so the even rows 0, 2 and 4 take the colour of the
        // odd records.
        return index.row() % 2 == 0 ? kLinhaImpar : kLinhaPar;
    case Qt::ForegroundRole:
        // The row backgrounds are fixed light colours, so the text colour is fixed too; the light
        // text of a dark theme would be hard to read on them.
        return QColor(Qt::black);
    default:
        return {};
    }
}

// Captions come from the column list. Other roles and the vertical header go to the base class.
QVariant TabelaPesquisa::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < static_cast<int>(colunas_.size()))
        return colunas_[static_cast<std::size_t>(section)].titulo;
    return QAbstractTableModel::headerData(section, o, role);
}

// Joins grid and model for the life of both. Call it once per grid, before setting column widths,
// since the columns exist only after setModel.
void ligaGrade(QTableView *grade, TabelaPesquisa *modelo)
{
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette p = grade->palette();
    // The inactive group is set as well, so the selected row keeps its colour while another window
    // is active.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight, kLinhaSelecionada);
        p.setColor(grupo, QPalette::HighlightedText, Qt::black);
    }
    grade->setPalette(p);
    // setModel above created this selection model. Giving the grid another model later would
    // replace it and leave this connection on the old one.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo,
                     [modelo](const QModelIndex &atual) { modelo->setLinhaAtual(atual.isValid() ? atual.row() : -1); });
    // The way back from model to grid. A row of -1, sent by fecha or by an empty result, leaves
    // the grid alone. Setting the current index calls setLinhaAtual with the row already current,
    // which returns at once. selectRow runs even when the index was right, because the selection
    // may be missing.
    QObject::connect(modelo, &TabelaPesquisa::linhaAtualMudou, grade, [grade, modelo](int linha) {
        if (linha < 0 || linha >= modelo->RecordCount())
            return;
        if (grade->currentIndex().row() != linha)
            grade->setCurrentIndex(modelo->index(linha, 0));
        grade->selectRow(linha);
    });
}

// --- Entity picker -------------------------------------------------------------

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(db::Conexao &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db),
      cdsLocEmpresa_(new TabelaPesquisa({{QStringLiteral("EMPRESA"), QStringLiteral("ENTIDADE")},
                                         {QStringLiteral("NOME"), QStringLiteral("NOME")}},
                                        this))
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    auto *l = new QVBoxLayout(this);
    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    // Tag 99 makes the browse and edit state rules leave this grid alone.
    defineTag(gridpesquisa, 99);
    ligaGrade(gridpesquisa, cdsLocEmpresa_);
    gridpesquisa->setColumnWidth(0, 80);
    l->addWidget(gridpesquisa);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOk = botao(QStringLiteral("&Ok"), this, QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnVoltar = botao(QStringLiteral("&Voltar"), this, QStringLiteral("btnVoltar"));
    botoes->addWidget(btnOk);
    botoes->addWidget(btnVoltar);
    l->addLayout(botoes);
    // Confirming answers 1 even when the list is empty; atual() is null then, so the caller must
    // test it before using the row.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(2); });
    // A double click and Enter in the grid both press the button, so a change to confirming is
    // made in one place.
    connect(gridpesquisa, &QTableView::doubleClicked, btnOk, &QPushButton::click);
    new EnterConfirma(gridpesquisa, btnOk);
    // Room for a name of 80 characters, the longest the register holds.
    resize(820, 380);
}

// The base class would answer 0 here; with 2, each way of leaving without confirming gives the
// caller the same result.
void TFrmPesquisaEmpresa::reject()
{
    done(2);
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent *e)
{
    // Loads only while the set is closed. Showing the same dialog again keeps its rows and its
    // current row, without a new query.
    if (!cdsLocEmpresa_->ativa())
        cdsLocEmpresa_->abre(exportacao::ListaEntidades(db_));
    QDialog::showEvent(e);
}

// --- Entity-group picker -------------------------------------------------------

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(db::Conexao &db, QWidget *parent)
    : QDialog(parent), db_(db),
      cdsLocGrupo_(new TabelaPesquisa({{QStringLiteral("GRUPO"), QStringLiteral("GRUPO")},
                                       {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")}},
                                      this))
{
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(faixaTitulo(QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"), this));
    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    ligaGrade(gridpesquisa, cdsLocGrupo_);
    gridpesquisa->setColumnWidth(0, 80);
    l->addWidget(gridpesquisa);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = botao(QStringLiteral("&Confirmar"), this, QStringLiteral("btnConfirmar"));
    btnCancelar = botao(QStringLiteral("Cancela&r"), this, QStringLiteral("btnCancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(2); });
    connect(gridpesquisa, &QTableView::doubleClicked, btnConfirmar, &QPushButton::click);
    // The one default button of this dialog, since botao turned auto-default off for both.
    btnConfirmar->setDefault(true);
    new EnterConfirma(gridpesquisa, btnConfirmar);
    // Room for a description of 80 characters, the longest the register holds.
    resize(820, 380);
}

// Escape and the close box end here and answer 2, as the cancel button does.
void TFLocalizaEmpGrupo::reject()
{
    done(2);
}

void TFLocalizaEmpGrupo::showEvent(QShowEvent *e)
{
    // Unlike the entity picker, this one reads the groups again at each show and returns to the
    // first row. Closing first means that a query that throws leaves an empty, inactive set and
    // not the earlier rows.
    cdsLocGrupo_->fecha();
    cdsLocGrupo_->abre(exportacao::ListaGrupos(db_));
    QDialog::showEvent(e);
}

// --- Supplier picker -----------------------------------------------------------

TFrmpesqFor::TFrmpesqFor(db::Conexao &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), db_(db),
      QueryFor_(new TabelaPesquisa({{QStringLiteral("CODIF"), QStringLiteral("Código")},
                                    {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                    {QStringLiteral("INSMF"), QStringLiteral("CNPJ/CPF")}},
                                   this))
{
    setObjectName(QStringLiteral("FrmpesqFor"));
    setWindowTitle(QStringLiteral("Pesquisa Fornecedor"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(faixaTitulo(QStringLiteral("   PESQUISA FORNECEDORES"), this));

    auto *filtros = new QGridLayout;
    auto *lblNome = new QLabel(QStringLiteral("NOME - Digite o nome e pressione <ENTER>"), this);
    lblNome->setTextFormat(Qt::PlainText);
    auto *lblCnpj = new QLabel(QStringLiteral("CNPJ/CPF e pressione <ENTER>"), this);
    lblCnpj->setTextFormat(Qt::PlainText);
    ednome = new QLineEdit(this);
    ednome->setObjectName(QStringLiteral("ednome"));
    ednome->setValidator(new Maiusculas(ednome));
    ednome->setToolTip(QStringLiteral("Para pesquisar a palavra em qualquer lugar do texto \r\ndigite  a tecla "
                                      "\";\" (ponto e virgula) antes da palavra a ser pesquisada."));
    EDTCNPJ = new QLineEdit(this);
    EDTCNPJ->setObjectName(QStringLiteral("EDTCNPJ"));
    EDTCNPJ->setValidator(new Maiusculas(EDTCNPJ));
    // A formatted CNPJ has 18 characters: 14 digits, two dots, a slash and a hyphen.
    EDTCNPJ->setMaxLength(18);
    btnProcurar = botao(QStringLiteral("&Procurar"), this, QStringLiteral("btnProcurar"));
    filtros->addWidget(lblNome, 0, 0);
    filtros->addWidget(lblCnpj, 0, 1);
    filtros->addWidget(ednome, 1, 0);
    filtros->addWidget(EDTCNPJ, 1, 1);
    filtros->addWidget(btnProcurar, 1, 2);
    filtros->setColumnStretch(0, 3);
    filtros->setColumnStretch(1, 2);
    l->addLayout(filtros);

    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    defineTag(gridpesquisa, 66);
    ligaGrade(gridpesquisa, QueryFor_);
    gridpesquisa->setColumnWidth(0, 70);
    gridpesquisa->setColumnWidth(1, 380);
    gridpesquisa->horizontalHeader()->setSectionsClickable(true);
    l->addWidget(gridpesquisa);

    auto *botoes = new QHBoxLayout;
    btnIncluir = botao(QStringLiteral("&Incluir"), this, QStringLiteral("btnIncluir"));
    btnConfirmar = botao(QStringLiteral("&Confirmar"), this, QStringLiteral("btnConfirmar"));
    btnCancelar = botao(QStringLiteral("Cancela&r"), this, QStringLiteral("btnCancelar"));
    botoes->addWidget(btnIncluir);
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);

    connect(btnProcurar, &QPushButton::clicked, this, &TFrmpesqFor::Procurar);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(2); });
    connect(gridpesquisa, &QTableView::doubleClicked, btnConfirmar, &QPushButton::click);
    // The header reports the logical column, which is the index into colunas(). Each click sorts
    // ascending and makes the first row current; clicking the same caption again does not reverse
    // the order.
    connect(gridpesquisa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        QueryFor_->ordenaPor(QueryFor_->colunas()[static_cast<std::size_t>(coluna)].campo);
    });
    // One filter serves both fields and the grid, so this picker needs no EnterConfirma.
    ednome->installEventFilter(this);
    EDTCNPJ->installEventFilter(this);
    gridpesquisa->installEventFilter(this);
    resize(720, 440);
}

void TFrmpesqFor::reject()
{
    done(2);
}

void TFrmpesqFor::showEvent(QShowEvent *e)
{
    // Hidden again at each show, so making the button visible beforehand has no lasting effect.
    btnIncluir->hide();
    QDialog::showEvent(e);
    // The reason matters: if EDTCNPJ still has the focus from an earlier show, its FocusOut
    // carries this reason, saidaReal answers false and the number is not checked.
    ednome->setFocus(Qt::ActiveWindowFocusReason);
}

// Runs the search with both filters, the dialog's own tag and the caller's CODIF_LISTA. The number
// goes to the query as the field shows it, normally with the punctuation ConfereCNPJ put in. The
// focus ends on the grid, so the arrow keys and Enter can pick a row straight away.
void TFrmpesqFor::Procurar()
{
    // If the query throws, the set stays closed and the rows of the last search are gone.
    QueryFor_->fecha();
    QueryFor_->abre(exportacao::ListaFornecedores(db_, ednome->text(), EDTCNPJ->text(), tagDe(this), CODIF_LISTA));
    gridpesquisa->setFocus();
}

// The length of what SoNumero returns picks the test: nothing passes, because the filter is
// optional; 1 to 13 characters are tested as a CPF, and 14 or more as a CNPJ. A valid number is
// written back with its punctuation, while an invalid one stays as typed.
bool TFrmpesqFor::ConfereCNPJ()
{
    const QString numero = SoNumero(EDTCNPJ->text().trimmed());
    if (numero.isEmpty())
        return true;
    if (numero.size() < 14) {
        if (!ValidaCPF(numero)) {
            destinoMensagens()->mostra(TipoMensagem::Erro, QStringLiteral("Atenção"), QStringLiteral("CPF Inválido !!!"),
                                BotaoMensagem::Ok);
            return false;
        }
        // For example, 12345678909 becomes 123.456.789-09.
        EDTCNPJ->setText(numero.mid(0, 3) + QLatin1Char('.') + numero.mid(3, 3) + QLatin1Char('.')
                         + numero.mid(6, 3) + QLatin1Char('-') + numero.mid(9, 2));
        return true;
    }
    if (!ValidaCNPJ(numero)) {
        destinoMensagens()->mostra(TipoMensagem::Erro, QStringLiteral("Atenção"), QStringLiteral("CNPJ Inválido !!!"),
                            BotaoMensagem::Ok);
        return false;
    }
    // For example, 11222333000181 becomes 11.222.333/0001-81.
    EDTCNPJ->setText(numero.mid(0, 2) + QLatin1Char('.') + numero.mid(2, 3) + QLatin1Char('.') + numero.mid(5, 3)
                     + QLatin1Char('/') + numero.mid(8, 4) + QLatin1Char('-') + numero.mid(12, 2));
    return true;
}

// Sees the events before the widgets do; true consumes them. On FocusOut Qt already reports the
// new focus widget, so the test against btnCancelar asks where the focus is going. After an
// invalid number the focus returns through a zero timer, because it is still changing while this
// runs; with EDTCNPJ as its context, the timer drops the call if the field is destroyed first.
bool TFrmpesqFor::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == gridpesquisa && enter) {
            btnConfirmar->click();
            return true;
        }
        if (o == ednome && enter) {
            btnProcurar->setFocus(Qt::OtherFocusReason);
            btnProcurar->click();
            return true;
        }
        if (o == EDTCNPJ) {
            if (enter) {
                // An invalid number keeps the focus and searches nothing.
                if (!ConfereCNPJ())
                    return true;
                // Moving the focus sends FocusOut to the field, so ConfereCNPJ runs once more, on
                // the text it has just formatted, before the search starts.
                btnProcurar->setFocus(Qt::OtherFocusReason);
                btnProcurar->click();
                return true;
            }
            // Swallows a typed "A" or "." and lets "7" through. Backspace, arrows and shortcuts
            // such as Ctrl+V carry no printable character, so they reach the field.
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isPrint() && !(t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
                return true;
        }
    } else if (o == EDTCNPJ && e->type() == QEvent::FocusIn) {
        // The user edits bare digits; the punctuation comes back when the field is left with a
        // valid number.
        EDTCNPJ->setText(SoNumero(EDTCNPJ->text()));
    } else if (o == EDTCNPJ && e->type() == QEvent::FocusOut) {
        // Leaving for "Cancelar" needs no valid number.
        if (saidaReal(static_cast<QFocusEvent *>(e)->reason()) && QApplication::focusWidget() != btnCancelar
            && !ConfereCNPJ())
            QTimer::singleShot(0, EDTCNPJ, [this] { EDTCNPJ->setFocus(Qt::OtherFocusReason); });
    }
    // Focus events are watched but not consumed, since the line edit needs them for its cursor and
    // selection.
    return QDialog::eventFilter(o, e);
}

} // namespace qorva
