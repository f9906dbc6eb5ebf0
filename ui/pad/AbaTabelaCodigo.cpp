/*
 * Lists the rows of one code table in a striped grid and edits one row at a time in a form, the
 * two being pages of a stacked widget. The table's definition drives the form's fields, so one
 * class serves several tables. Each action first asks the owner's callback for the scope and
 * reloads if it differs from the one on show. Opening the form keeps a copy of the row; confirming
 * checks the edited row, writes it, closes the form and reloads the grid. While the form is open,
 * loading, clearing and the row actions return without effect.
 */
#include "AbaTabelaCodigo.h"

#include "Grades.h"
#include "DestinoMensagens.h"
#include "SomenteDigitos.h"
#include "TrataErro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qorva {

using pad::LinhaCodigo;
using pad::TabelaCodigo;

namespace {

// Rows alternate by record number; the selected row stands out. Text is black.
const QColor kLinhaImpar(0xE2, 0xF2, 0xF1);
const QColor kLinhaPar(0xB8, 0xDC, 0xDC);
const QColor kSelecionada(0xFF, 0xB8, 0x95);

// Decides how a field behaves in the form: a column with this ending takes free text in upper
// case, while other line edits accept digits only.
bool ehNome(const QString &coluna) { return coluna.endsWith(QLatin1String("NOME")); }

// Reached only for the column that colunaCombo() names, so the default branch serves the budget
// unit table; tables without a combo column never get here.
const std::vector<pad::OpcaoCodigo> &opcoes(TabelaCodigo t)
{
    switch (t) {
    case TabelaCodigo::ProjAtiv:
        return pad::IdentificadoresProjAtiv();
    case TabelaCodigo::Rubrica:
        return pad::TiposNivelRubrica();
    default:
        return pad::IdentificadoresUnidade();
    }
}

// Exact names are looked up before the endings are tried, so a column in the map keeps its own
// label whatever it ends in. UNINOME is not in the map and becomes "Nome"; a name that matches
// nothing becomes "Código".
QString rotulo(const QString &coluna)
{
    static const QHash<QString, QString> r = {
        {QStringLiteral("UNICOD"), QStringLiteral("Código do Orgão")},
        {QStringLiteral("UNICODORC"), QStringLiteral("Código da Unidade")},
        {QStringLiteral("UNIINDENT"), QStringLiteral("Identificador")},
        {QStringLiteral("UNICNPJ"), QStringLiteral("CNPJ")},
        {QStringLiteral("PROJINDENT"), QStringLiteral("Identificador")},
        {QStringLiteral("RUBRTPNIVEL"), QStringLiteral("Tipo de nível")},
        {QStringLiteral("RUBRNUMNIVEL"), QStringLiteral("Número do nível")},
    };
    if (r.contains(coluna))
        return r.value(coluna);
    if (coluna.endsWith(QLatin1String("ANO")))
        return QStringLiteral("Exercício");
    if (ehNome(coluna))
        return QStringLiteral("Nome");
    return QStringLiteral("Código");
}

// Typed text shows in upper case as it is typed.
void maiusculas(QLineEdit *e)
{
    // textEdited fires for typing but not for setText(), so the replacement below does not call
    // this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString up = t.toUpper();
        if (up != t) {
            // setText() sends the cursor to the end; without putting it back, a letter typed in
            // the middle of a name would make the next one land at the end.
            const int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

// Either callback may be empty: without escopo the row actions stop in preparaEscopo(), and
// without ano a new row starts with year 0.
AbaTabelaCodigo::AbaTabelaCodigo(TabelaCodigo tabela, db::Conexao &db,
                                 std::function<std::optional<exportacao::Escopo>(bool)> escopo,
                                 std::function<int()> ano, QWidget *parent)
    : QWidget(parent), tabela_(tabela), db_(db), escopo_(std::move(escopo)), ano_(std::move(ano))
{
    const pad::DefinicaoTabela &d = definicao();
    setObjectName(QStringLiteral("aba") + d.sufixo);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *barra = new QHBoxLayout;
    // Adds the table's suffix to each object name, so the member botao() must be given the full
    // name, suffix included, to find a button.
    auto botao = [&](const QString &texto, const QString &nome, QWidget *pai) {
        auto *b = new QPushButton(texto, pai);
        b->setObjectName(nome + d.sufixo);
        b->setMinimumSize(100, 28);
        return b;
    };
    incluir_ = botao(QStringLiteral("&Incluir"), QStringLiteral("BtnIncluir"), this);
    alterar_ = botao(QStringLiteral("&Alterar"), QStringLiteral("BtnAlterar"), this);
    excluir_ = botao(QStringLiteral("&Excluir"), QStringLiteral("BtnExcluir"), this);
    barra->addWidget(incluir_);
    barra->addWidget(alterar_);
    barra->addWidget(excluir_);
    barra->addStretch();
    layout->addLayout(barra);

    pilha_ = new QStackedWidget(this);
    layout->addWidget(pilha_, 1);

    // The grid.
    grade_ = new QTableWidget(pilha_);
    grade_->setObjectName(d.grade);
    // The titles must keep the order in which mostraLinhas() fills the cells: three for every
    // table, a fourth for ProjAtiv, a fourth and fifth for Rubrica.
    QStringList titulos{QStringLiteral("Exercício"), QStringLiteral("Código"), QStringLiteral("Nome")};
    if (tabela_ == TabelaCodigo::ProjAtiv)
        titulos << QStringLiteral("Identificador");
    if (tabela_ == TabelaCodigo::Rubrica)
        titulos << QStringLiteral("Identificador") << QStringLiteral("Número do nível");
    grade_->setColumnCount(static_cast<int>(titulos.size()));
    grade_->setHorizontalHeaderLabels(titulos);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->setVisible(false);
    grade_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grade_->setColumnWidth(0, 80);
    AjustaCabecalhos(grade_);
    grade_->setColumnWidth(1, 140);
    QPalette pal = grade_->palette();
    // Both groups are set so that the selected row keeps its colour when the focus leaves the
    // grid.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(grupo, QPalette::Highlight, kSelecionada);
        pal.setColor(grupo, QPalette::HighlightedText, Qt::black);
    }
    grade_->setPalette(pal);
    grade_->installEventFilter(this);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Alterar(); });
    pilha_->addWidget(grade_);

    // The edit panel: an edit per column (a combo for the identifier).
    painel_ = new QWidget(pilha_);
    painel_->setObjectName(d.nomePainel);
    auto *vp = new QVBoxLayout(painel_);
    auto *form = new QFormLayout;
    const QString colCombo = colunaCombo();
    for (const auto &c : d.colunas) {
        // The type and scope columns get no field; their values travel in original_ and return
        // through linhaDaEdicao().
        if (c.nome == d.colTipo || c.nome == d.colEscopo)
            continue;
        if (c.nome == colCombo) {
            combo_ = new QComboBox(painel_);
            combo_->setObjectName(QStringLiteral("cb") + c.nome);
            // The code is stored as item data: preencheEdicao() finds the entry by it and
            // linhaDaEdicao() reads it back, so the visible text can change freely.
            for (const auto &o : opcoes(tabela_))
                combo_->addItem(o.texto, o.codigo);
            // A combo selects its first entry as soon as one is added; -1 leaves it blank until a
            // row is loaded.
            combo_->setCurrentIndex(-1);
            combo_->installEventFilter(this);
            form->addRow(rotulo(c.nome), combo_);
            continue;
        }
        auto *e = new QLineEdit(painel_);
        e->setObjectName(QStringLiteral("ed") + c.nome);
        e->setMaxLength(c.tamanho);
        if (ehNome(c.nome)) {
            maiusculas(e);
        } else {
            // Years, codes, CNPJ and level numbers are digits: a letter would
            // vanish from the file the code is written to.
            SomenteDigitos(e, QStringLiteral("Informe somente números no campo %1!").arg(rotulo(c.nome)));
            e->setMaximumWidth(c.tamanho >= 14 ? 180 : 90);
        }
        e->installEventFilter(this);
        // The column name is the key by which rows are copied into the fields and back, so it must
        // equal the key used in LinhaCodigo.
        edits_[c.nome] = e;
        form->addRow(rotulo(c.nome), e);
    }
    vp->addLayout(form);
    auto *bp = new QHBoxLayout;
    confirmar_ = botao(QStringLiteral("&Confirmar"), QStringLiteral("BtnConfirmar"), painel_);
    cancelar_ = botao(QStringLiteral("Cancela&r"), QStringLiteral("BtnCancelar"), painel_);
    bp->addWidget(confirmar_);
    bp->addWidget(cancelar_);
    bp->addStretch();
    vp->addLayout(bp);
    vp->addStretch();
    // The edit panel scrolls where the window is too short for its fields.
    rolagem_ = new QScrollArea(pilha_);
    rolagem_->setFrameShape(QFrame::NoFrame);
    rolagem_->setWidgetResizable(true);
    // The scroll area takes ownership of the panel and becomes the stack page, which is why
    // editando() compares with rolagem_ and not painel_.
    rolagem_->setWidget(painel_);
    pilha_->addWidget(rolagem_);
    pilha_->setCurrentWidget(grade_);

    connect(incluir_, &QPushButton::clicked, this, &AbaTabelaCodigo::Incluir);
    connect(alterar_, &QPushButton::clicked, this, &AbaTabelaCodigo::Alterar);
    connect(excluir_, &QPushButton::clicked, this, &AbaTabelaCodigo::Excluir);
    connect(confirmar_, &QPushButton::clicked, this, &AbaTabelaCodigo::Confirmar);
    connect(cancelar_, &QPushButton::clicked, this, &AbaTabelaCodigo::Cancelar);
}

// An empty result means the table has no combo; combo_ is then never created, and the code that
// fills or reads the form tests it first.
QString AbaTabelaCodigo::colunaCombo() const
{
    switch (tabela_) {
    case TabelaCodigo::ProjAtiv:
        return QStringLiteral("PROJINDENT");
    case TabelaCodigo::Rubrica:
        return QStringLiteral("RUBRTPNIVEL");
    case TabelaCodigo::UnidOrcam:
        return QStringLiteral("UNIINDENT");
    default:
        return {};
    }
}

// Gives null for a column without a line edit, such as the combo, type or scope column, so callers
// must test the result.
QLineEdit *AbaTabelaCodigo::edit(const QString &coluna) const
{
    const auto it = edits_.find(coluna);
    return it == edits_.end() ? nullptr : it->second;
}

QPushButton *AbaTabelaCodigo::botao(const QString &nome) const { return findChild<QPushButton *>(nome); }

// The visible page is itself the editing state; no separate flag has to be kept in step with it.
bool AbaTabelaCodigo::editando() const { return pilha_->currentWidget() == rolagem_; }

// Grid row i shows linhas_[i], so the row number doubles as an index; -1 stands for no usable row.
int AbaTabelaCodigo::linhaAtual() const
{
    const int r = grade_->currentRow();
    return r >= 0 && r < static_cast<int>(linhas_.size()) ? r : -1;
}

// --- Rows ----------------------------------------------------------------------

void AbaTabelaCodigo::abre(const exportacao::Escopo &escopo)
{
    if (editando())
        return;
    // The load finishes before mostra() changes anything, so if it throws, the old rows and scope
    // stay on show.
    mostra(escopo, pad::CarregaTabela(db_, tabela_, escopo));
}

void AbaTabelaCodigo::mostra(const exportacao::Escopo &escopo, std::vector<LinhaCodigo> linhas)
{
    // Replacing the rows now would also change aberto_, the scope that Confirmar() reloads after
    // saving the open form.
    if (editando())
        return;
    linhas_ = std::move(linhas);
    aberto_ = escopo;
    mostraLinhas();
}

void AbaTabelaCodigo::limpa()
{
    if (editando())
        return;
    linhas_.clear();
    // With no scope recorded, the next preparaEscopo() sees a difference and loads again, even for
    // the same scope as before.
    aberto_.reset();
    mostraLinhas();
}

// Rebuilds the grid from linhas_ and selects the row whose key columns all equal those of
// selecionar, ignoring blanks at the ends. Without selecionar, or with no match, the first row is
// selected; an empty list selects nothing.
void AbaTabelaCodigo::mostraLinhas(const std::optional<LinhaCodigo> &selecionar)
{
    const pad::DefinicaoTabela &d = definicao();
    grade_->setRowCount(0);
    grade_->setRowCount(static_cast<int>(linhas_.size()));
    int alvo = linhas_.empty() ? -1 : 0;
    for (int i = 0; i < static_cast<int>(linhas_.size()); ++i) {
        const LinhaCodigo &l = linhas_[static_cast<std::size_t>(i)];
        QStringList v;
        switch (tabela_) {
        case TabelaCodigo::UnidOrcam:
            // The two codes share one cell: UNICOD 02 and UNICODORC 01 show as 02.01.
            v << l.value(d.colAno) << l.value(QStringLiteral("UNICOD")) + QLatin1Char('.') +
                                          l.value(QStringLiteral("UNICODORC"))
              << l.value(QStringLiteral("UNINOME"));
            break;
        default:
            // Relies on the definition listing the code as its second column and the name as its
            // third.
            v << l.value(d.colAno) << l.value(d.colunas[1].nome) << l.value(d.colunas[2].nome);
            break;
        }
        if (tabela_ == TabelaCodigo::ProjAtiv)
            v << l.value(QStringLiteral("PROJINDENT"));
        if (tabela_ == TabelaCodigo::Rubrica)
            v << l.value(QStringLiteral("RUBRTPNIVEL")) << l.value(QStringLiteral("RUBRNUMNIVEL"));
        // Records count from 1: i = 0 is record 1 and gets the odd colour, i = 1 is record 2 and
        // gets the even one.
        const QColor fundo = (i + 1) % 2 ? kLinhaImpar : kLinhaPar;
        for (int c = 0; c < static_cast<int>(v.size()); ++c) {
            auto *item = new QTableWidgetItem(v[c].trimmed());
            item->setBackground(fundo);
            item->setForeground(Qt::black);
            grade_->setItem(i, c, item);
        }
        if (selecionar) {
            bool igual = true;
            for (const QString &k : d.chave)
                igual = igual && l.value(k).trimmed() == selecionar->value(k).trimmed();
            if (igual)
                alvo = i;
        }
    }
    if (alvo >= 0)
        grade_->selectRow(alvo);
}

// Returns true only when a scope was obtained and its rows are loaded, so callers may then
// dereference aberto_. They must test editando() first, since abre() does nothing while the form
// is open.
bool AbaTabelaCodigo::preparaEscopo()
{
    const std::optional<exportacao::Escopo> escopo = escopo_ ? escopo_(true) : std::nullopt;
    if (!escopo)
        return false;
    if (aberto_ != escopo) {
        try {
            abre(*escopo);
        } catch (...) {
            AppException(std::current_exception());
            return false;
        }
    }
    return true;
}

void AbaTabelaCodigo::preencheEdicao(const LinhaCodigo &l)
{
    for (auto &[coluna, e] : edits_)
        e->setText(l.value(coluna).trimmed());
    if (combo_) {
        const QString codigo = l.value(colunaCombo()).trimmed();
        // findData() gives -1 for a code that is not among the options, so an unknown code leaves
        // the combo blank, just as an empty one does.
        combo_->setCurrentIndex(codigo.isEmpty() ? -1 : combo_->findData(codigo));
    }
}

LinhaCodigo AbaTabelaCodigo::linhaDaEdicao() const
{
    // Starting from the original row keeps the values of columns that have no field in the form.
    LinhaCodigo l = original_;
    for (const auto &[coluna, e] : edits_)
        l[coluna] = e->text();
    if (combo_)
        l[colunaCombo()] = combo_->currentIndex() >= 0 ? combo_->currentData().toString() : QString();
    return l;
}

// --- Buttons ---------------------------------------------------------------------

void AbaTabelaCodigo::abrePainel()
{
    pilha_->setCurrentWidget(rolagem_);
    DesabilitaBotoes(false);
    // The year is focused with its text selected, so typing replaces it at once.
    if (QLineEdit *ano = edit(definicao().colAno)) {
        ano->setFocus();
        ano->selectAll();
    }
}

void AbaTabelaCodigo::Incluir()
{
    if (editando() || !preparaEscopo())
        return;
    inserindo_ = true;
    // The new row is kept as original_ too, so values without a field reach the insert through
    // linhaDaEdicao().
    original_ = pad::NovaLinha(tabela_, ano_ ? ano_() : 0, *aberto_);
    preencheEdicao(original_);
    abrePainel();
}

void AbaTabelaCodigo::Alterar()
{
    // The empty test comes last because preparaEscopo() may have just replaced the rows; the index
    // below is read after it for the same reason.
    if (editando() || !preparaEscopo() || linhas_.empty())
        return;
    const int r = linhaAtual() >= 0 ? linhaAtual() : 0;
    inserindo_ = false;
    // A copy, because AlteraLinha() later needs the row as it was before editing, next to the
    // edited one.
    original_ = linhas_[static_cast<std::size_t>(r)];
    preencheEdicao(original_);
    abrePainel();
}

void AbaTabelaCodigo::Excluir()
{
    if (editando() || !preparaEscopo() || linhas_.empty())
        return;
    const int r = linhaAtual() >= 0 ? linhaAtual() : 0;
    const int resposta =
        destinoMensagens()->mostra(TipoMensagem::Confirmacao, QStringLiteral("QORVA"),
                            QStringLiteral("Deseja Realmente Excluir o registro selecionado ?"),
                            BotaoMensagem::Sim | BotaoMensagem::Nao);
    // Any answer other than Sim, including closing the question, leaves the row alone.
    if (resposta != int(BotaoMensagem::Sim))
        return;
    try {
        pad::ExcluiLinha(db_, tabela_, linhas_[static_cast<std::size_t>(r)]);
    } catch (...) {
        // Rolled back: the row stays.
        falhaGravacao(std::current_exception());
        return;
    }
    // A separate try: the delete has already gone through, so a failed reload is reported on its
    // own and not through falhaGravacao().
    try {
        abre(*aberto_);
    } catch (...) {
        AppException(std::current_exception());
    }
}

void AbaTabelaCodigo::Confirmar()
{
    if (!editando())
        return;
    const LinhaCodigo linha = linhaDaEdicao();
    const QStringList falhas = pad::ChecaLinha(tabela_, linha);
    // All failed checks are shown one after the other, then the form stays open with the typed
    // values.
    for (const QString &m : falhas)
        MostraMensagem(m, TipoMensagem::Informacao);
    if (!falhas.isEmpty())
        return;
    try {
        if (inserindo_)
            pad::InsereLinha(db_, tabela_, linha);
        else
            pad::AlteraLinha(db_, tabela_, original_, linha);
    } catch (...) {
        // Rolled back; the panel stays open with the row as edited.
        falhaGravacao(std::current_exception());
        return;
    }
    // The form closes only after the write succeeded, and before the reload, whose failure
    // therefore cannot leave a saved row open for a second insert.
    FechaPanel();
    DesabilitaBotoes(true);
    try {
        // Loads directly instead of through abre() so that the saved row can be handed to
        // mostraLinhas() and selected again by its key.
        linhas_ = pad::CarregaTabela(db_, tabela_, *aberto_);
        mostraLinhas(linha);
    } catch (...) {
        AppException(std::current_exception());
    }
}

void AbaTabelaCodigo::Cancelar()
{
    if (!editando())
        return;
    // Must come before the reload below, since abre() returns at once while the form is showing.
    FechaPanel();
    DesabilitaBotoes(true);
    // A scope chosen meanwhile is read now.
    if (escopo_) {
        if (const auto escopo = escopo_(false); escopo && escopo != aberto_) {
            try {
                abre(*escopo);
            } catch (...) {
                AppException(std::current_exception());
            }
        }
    }
}

// Rethrows the stored exception to sort it by type: database errors go to TrataErroBanco(), others
// to AppException(). The general message follows in both cases. The pointer must not be null.
void AbaTabelaCodigo::falhaGravacao(const std::exception_ptr &erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const db::ErroBanco &e) {
        TrataErroBanco(e.mensagem());
    } catch (...) {
        AppException(std::current_exception());
    }
    MostraMensagem(pad::kErroGravacaoCodigo, TipoMensagem::Erro, BotaoMensagem::Ok);
}

void AbaTabelaCodigo::FechaPanel()
{
    pilha_->setCurrentWidget(grade_);
    // With the focus on the grid, Enter and Delete work on the selected row straight away.
    grade_->setFocus();
}

// The argument is the enabled state: abrePainel() passes false, and closing the form passes true.
void AbaTabelaCodigo::DesabilitaBotoes(bool habilita)
{
    for (QPushButton *b : {incluir_, alterar_, excluir_})
        b->setEnabled(habilita);
}

// Watches the grid, the line edits and the combo. In the grid Enter edits and Delete removes the
// row; in the form Enter only moves to the next field and does not confirm. Returning true stops
// the widget from handling the key as well.
bool AbaTabelaCodigo::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (o == grade_) {
            if (enter) {
                Alterar();
                return true;
            }
            if (k == Qt::Key_Delete) {
                Excluir();
                return true;
            }
        } else if (enter) {
            // Enter moves on through the panel's edits and combo.
            focusNextPrevChild(true);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace qorva
