/*
 * Runs the dialog that lists the rows of the supplementary register and edits one of them at a
 * time. estado_ tells browsing from inserting and altering, and most handlers test it first. The
 * row on screen lives in reg_: persons and the entity's data enter it as they are picked or looked
 * up, while the typed numbers and observations are collected by leTela at Confirm. Confirm and
 * Cancel return to browsing and read the table again, as Delete does too, and the grid's current
 * row then fills the fields through mostra. consulta and edicao only switch the controls, so each
 * caller sets estado_ itself.
 */
#include "FrmCadastro.h"

#include "BaseDados.h"
#include "CadastroSuplementar.h"
#include "EstadoCampos.h"
#include "DestinoMensagens.h"
#include "Pesquisas.h"
#include "TrataErro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace qorva {

namespace {

// Zero-based position of the accountant in kPessoasTela and in the per-person arrays. The
// accountant is handled apart because the detail shown is the registration kept in the row, not
// something read with the person; reordering the table means changing this index.
constexpr int kContabilista = 5;
constexpr int kTamanhoObs = 1024;

// What stands beside each person's name.
enum class Detalhe { Nenhum, Cargo, Telefone, Registro };

// The texts are UTF-8 literals and are turned into QString with fromUtf8 where they are used.
struct Pessoa {
    const char *legenda;
    Detalhe detalhe;
    const char *legendaDetalhe;
    const char *mensagem; // when the person is missing at Confirm
};

// The position in this table is the person's index everywhere: entry i describes lblPessoa[i],
// edtNome[i], btnPesq[i] and reg_.pessoa[i]. The order must therefore follow the person columns of
// the row. An entry left out would still compile and leave null texts at the end.
const std::array<Pessoa, TFrmCadastro::kPessoas> kPessoasTela = {{
    {"Nome do atual Titular Responsável pelo ente jurisdicionado", Detalhe::Cargo, "Cargo",
     "Informações do atual Titular Responsável pelo ente jurisdicionado deve ser informado!"},
    {"Nome do Titular Responsável pelo ente jurisdicionado na época das Informações", Detalhe::Cargo, "Cargo",
     "Informações do Titular Responsável pelo ente jurisdicionado na época das Informações deve ser informado!"},
    {"Nome da Empresa Prestadora do Serviço de Informática", Detalhe::Telefone, "Telefone",
     "Informações da Empresa Prestadora do Serviço de Informática deve ser informado!"},
    {"Responsável pela Empresa Prestadora do Serviço de Informática", Detalhe::Nenhum, "",
     "Responsável pela Empresa Prestadora do Serviço de Informática  deve ser informado!"},
    {"Nome do Responsável pela geração dos Dados e Informações", Detalhe::Cargo, "Cargo",
     "Informações  do Responsável pela geração dos Dados e Informações deve ser informado!"},
    {"Nome do Contabilista responsável pelos Dados e Informações ", Detalhe::Registro, "CRC",
     "Informações  do Contabilista responsável pelos Dados e Informações deve ser informado!"},
    {"Nome do Responsável pelo Controle Interno", Detalhe::Cargo, "Cargo",
     "Informações do Responsável pelo Controle Interno deve ser informado!"},
}};

void avisa(const QString &titulo, const QString &texto)
{
    destinoMensagens()->mostra(TipoMensagem::Aviso, titulo, texto, BotaoMensagem::Ok);
}

// Blank or non-numeric text gives no value, which Confirm takes as "not informed"; 0 is a value. "
// 12 " gives 12, "" gives nothing.
std::optional<qint64> inteiro(const QLineEdit *e)
{
    bool ok = false;
    const qint64 v = e->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// The fields made read-only here are filled by lookups, which is why leTela does not read them
// back.
QLineEdit *campo(QWidget *pai, const QString &nome, bool somenteLeitura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    // Bound to the row: the edit state keeps its text.
    defineLigadoADados(e);
    return e;
}

// A looked-up text, shown from its beginning.
void mostraTexto(QLineEdit *e, const QString &texto)
{
    e->setText(texto);
    e->setCursorPosition(0);
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto, TipoBotao tipo, int tag = 0)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // In a dialog an auto-default button would be pressed by Enter typed in an edit; with this
    // off, Enter only ends the edit.
    b->setAutoDefault(false);
    defineTipoDeBotao(b, tipo);
    if (tag)
        defineTag(b, tag);
    return b;
}

} // namespace

TFrmCadastro::TFrmCadastro(Tdm &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    cdsCadastro_ = new TabelaPesquisa({{QStringLiteral("SEQUENCIA"), QStringLiteral("Sequência")},
                                       {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                       {QStringLiteral("NOME_EMPRESA"), QStringLiteral("Nome da Entidade")},
                                       {QStringLiteral("OBS30"), QStringLiteral("Observação")}},
                                      this);
    // Both pickers answer a code only when the dialog was accepted (exec gives 1) and a row is
    // current. Accepting with no row counts as cancelling, so the callers have a single "nothing
    // chosen" case to handle.
    escolheEntidade = [this](QWidget *pai) -> std::optional<int> {
        TFrmPesquisaEmpresa f(dm_.Conexao(), pai);
        if (f.exec() != 1 || f.cdsLocEmpresa().linhaAtual() < 0)
            return std::nullopt;
        return static_cast<int>(f.cdsLocEmpresa().inteiro(QStringLiteral("EMPRESA")));
    };
    escolheFornecedor = [this](QWidget *pai) -> std::optional<int> {
        TFrmpesqFor f(dm_.Conexao(), pai);
        if (f.exec() != 1 || f.QueryFor().linhaAtual() < 0)
            return std::nullopt;
        return static_cast<int>(f.QueryFor().inteiro(QStringLiteral("CODIF")));
    };
    montaTela();
}

TFrmCadastro::~TFrmCadastro() = default;

// Builds the window from top to bottom, and the order matters: montaGrade needs the page that
// montaPagina creates, and montaBotoes connects btnEntidade and edEmpresa, which exist only after
// montaEntidade.
void TFrmCadastro::montaTela()
{
    setObjectName(QStringLiteral("FrmCadastro"));
    setWindowTitle(QStringLiteral("Cadastro de Arquivos Suplementares"));
    auto *raiz = new QVBoxLayout(this);
    montaTitulo(raiz);
    QVBoxLayout *corpo = montaPagina(raiz);
    montaGrade(corpo);
    auto *painel = new QGridLayout;
    corpo->addLayout(painel);
    // Each part receives the first free grid row and answers the next one. The entity takes rows 0
    // and 1 and answers 2, the seven persons take two rows each and answer 16, and the
    // observations fill rows 16 to 19.
    int linha = montaEntidade(painel, 0);
    linha = montaPessoas(painel, linha);
    montaObservacoes(painel, linha);
    montaBotoes(raiz);
    resize(900, 720);
}

void TFrmCadastro::montaTitulo(QVBoxLayout *raiz)
{
    lblTitulo = new QLabel(QStringLiteral("   Cadastro de Arquivos Suplementares"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lblTitulo->setFont(f);
    raiz->addWidget(lblTitulo);
}

QVBoxLayout *TFrmCadastro::montaPagina(QVBoxLayout *raiz)
{
    pgCadastro = new QTabWidget(this);
    pgCadastro->setObjectName(QStringLiteral("pgCadastro"));
    auto *aba = tsCadastro = new QWidget(pgCadastro);
    aba->setObjectName(QStringLiteral("tsCadastro"));
    pgCadastro->addTab(aba, QStringLiteral("CADASTRO.TXT"));
    raiz->addWidget(pgCadastro, 1);
    // The register's fields scroll on a screen too short for them; the
    // buttons below stay in sight.
    auto *pagina = new QVBoxLayout(aba);
    pagina->setContentsMargins(0, 0, 0, 0);
    auto *rolagem = new QScrollArea(aba);
    rolagem->setObjectName(QStringLiteral("rolagemCadastro"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    auto *conteudo = new QWidget(rolagem);
    rolagem->setWidget(conteudo);
    pagina->addWidget(rolagem);
    return new QVBoxLayout(conteudo);
}

void TFrmCadastro::montaGrade(QVBoxLayout *corpo)
{
    grdCadastro = new QTableView(tsCadastro);
    grdCadastro->setObjectName(QStringLiteral("grdCadastro"));
    ligaGrade(grdCadastro, cdsCadastro_);
    grdCadastro->setMinimumHeight(120);
    corpo->addWidget(grdCadastro, 1);
    // While a row is being edited the fields hold what the user typed, so a change of the current
    // row must not overwrite them.
    connect(cdsCadastro_, &TabelaPesquisa::linhaAtualMudou, this, [this] {
        if (!editando())
            mostra(registroAtual());
    });
}

int TFrmCadastro::montaEntidade(QGridLayout *painel, int linha)
{
    QWidget *aba = tsCadastro;
    painel->addWidget(new QLabel(QStringLiteral("Sequência"), aba), linha, 0);
    painel->addWidget(new QLabel(QStringLiteral("Entidade"), aba), linha, 1, 1, 2);
    ++linha;
    edtSEQUENCIA = campo(aba, QStringLiteral("edtSEQUENCIA"), false);
    edtSEQUENCIA->setValidator(new QIntValidator(1, 2147483647, edtSEQUENCIA));
    painel->addWidget(edtSEQUENCIA, linha, 0);
    auto *entidade = new QHBoxLayout;
    edEmpresa = campo(aba, QStringLiteral("edEmpresa"), false);
    // An entity code may be 0, while the sequence above starts at 1.
    edEmpresa->setValidator(new QIntValidator(0, 2147483647, edEmpresa));
    edEmpresa->setMaximumWidth(90);
    btnEntidade = botao(aba, QStringLiteral("btnEntidade"), QStringLiteral("..."), TipoBotao::Emoldurado, 66);
    btnEntidade->setMaximumWidth(32);
    edtNOME_EMPRESA = campo(aba, QStringLiteral("edtNOME_EMPRESA"), true);
    entidade->addWidget(edEmpresa);
    entidade->addWidget(btnEntidade);
    entidade->addWidget(edtNOME_EMPRESA, 1);
    painel->addLayout(entidade, linha, 1, 1, 2);
    return linha + 1;
}

int TFrmCadastro::montaPessoas(QGridLayout *painel, int linha)
{
    QWidget *aba = tsCadastro;
    // Each person takes two grid rows: the captions first, then the name with its picker button
    // and, at the right, the detail field.
    for (int i = 0; i < kPessoas; ++i) {
        const Pessoa &p = kPessoasTela[static_cast<std::size_t>(i)];
        lblPessoa[i] = new QLabel(QString::fromUtf8(p.legenda), aba);
        painel->addWidget(lblPessoa[i], linha, 0, 1, 2);
        if (p.detalhe != Detalhe::Nenhum)
            painel->addWidget(new QLabel(QString::fromUtf8(p.legendaDetalhe), aba), linha, 2);
        ++linha;
        auto *nome = new QHBoxLayout;
        edtNome[i] = campo(aba, QStringLiteral("edtNome%1").arg(i + 1), true);
        btnPesq[i] = botao(aba, QStringLiteral("btnPesq%1").arg(i + 1), QStringLiteral("..."), TipoBotao::Emoldurado, 66);
        btnPesq[i]->setMaximumWidth(32);
        nome->addWidget(edtNome[i], 1);
        nome->addWidget(btnPesq[i]);
        painel->addLayout(nome, linha, 0, 1, 2);
        // A person without a detail leaves edtDetalhe[i] null, so code that walks the persons has
        // to test the pointer, as preenchePessoa does.
        if (p.detalhe != Detalhe::Nenhum) {
            edtDetalhe[i] = campo(aba, QStringLiteral("edtDetalhe%1").arg(i + 1), true);
            painel->addWidget(edtDetalhe[i], linha, 2);
        }
        ++linha;
        // The index is captured by value, so each button keeps its own person after the loop has
        // moved on.
        connect(btnPesq[i], &QPushButton::clicked, this, [this, i] { btnPesqClick(i); });
    }
    painel->setColumnStretch(1, 3);
    painel->setColumnStretch(2, 1);
    return linha;
}

void TFrmCadastro::montaObservacoes(QGridLayout *painel, int linha)
{
    QWidget *aba = tsCadastro;
    painel->addWidget(new QLabel(QStringLiteral("Observação(Tamanho limitado  a 30 caracteres). Se a Obs tiver mais de "
                                                "30 caracteres, utilizar o campo OBSERVAÇÃO, logo abaixo."),
                                 aba),
                      linha++, 0, 1, 3);
    edtObs30 = campo(aba, QStringLiteral("edtObs30"), false);
    edtObs30->setMaxLength(30);
    painel->addWidget(edtObs30, linha++, 0, 1, 3);
    painel->addWidget(new QLabel(QStringLiteral("Observação:"), aba), linha++, 0, 1, 3);
    edtObs = new QPlainTextEdit(aba);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    defineLigadoADados(edtObs);
    edtObs->setMaximumHeight(90);
    painel->addWidget(edtObs, linha++, 0, 1, 3);
    // The column holds 1024 characters; what is typed beyond is not taken.
    connect(edtObs, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = edtObs->toPlainText();
        if (t.size() > kTamanhoObs) {
            // setPlainText would raise textChanged again from inside this handler; the blocker
            // keeps it from being entered twice.
            const QSignalBlocker b(edtObs);
            // The cut is made at the end of the whole text, wherever the typing happened: with
            // 1100 characters after a paste, the last 76 go. Setting the text sends the cursor to
            // the start, hence the move to the end.
            edtObs->setPlainText(t.left(kTamanhoObs));
            edtObs->moveCursor(QTextCursor::End);
        }
    });
}

void TFrmCadastro::montaBotoes(QVBoxLayout *raiz)
{
    auto *botoes = new QHBoxLayout;
    BtnIncluir = botao(this, QStringLiteral("BtnIncluir"), QStringLiteral("&Inserir"), TipoBotao::ComImagem);
    BtnAlterar = botao(this, QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"), TipoBotao::ComImagem);
    BtnExcluir = botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"), TipoBotao::ComImagem);
    BtnOk = botao(this, QStringLiteral("BtnOk"), QStringLiteral("&Confirmar"), TipoBotao::ComImagem);
    BtnCancel = botao(this, QStringLiteral("BtnCancel"), QStringLiteral("Cancela&r"), TipoBotao::ComImagem);
    BtnSair = botao(this, QStringLiteral("BtnSair"), QStringLiteral("Sair (Esc)"), TipoBotao::ComImagem);
    for (QPushButton *b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnOk, BtnCancel})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(BtnSair);
    raiz->addLayout(botoes);

    connect(BtnIncluir, &QPushButton::clicked, this, &TFrmCadastro::BtnIncluirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmCadastro::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmCadastro::BtnExcluirClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmCadastro::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmCadastro::BtnCancelClick);
    connect(BtnSair, &QPushButton::clicked, this, &TFrmCadastro::BtnSairClick);
    connect(btnEntidade, &QPushButton::clicked, this, &TFrmCadastro::btnEntidadeClick);
    // editingFinished comes with Enter and also when the field loses the focus, so edEmpresaExit
    // can run because another control was clicked.
    connect(edEmpresa, &QLineEdit::editingFinished, this, &TFrmCadastro::edEmpresaExit);
}

// The dialog can be shown again while a row is being edited; locking the fields then would strand
// the edit. The table is read here only when it is not open yet.
void TFrmCadastro::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (editando())
        return;
    consulta();
    if (!cdsCadastro_->ativa())
        abreCadastro();
}

// Esc and the window's close button both arrive here, so this one test holds the dialog open until
// the edit ends.
void TFrmCadastro::reject()
{
    // A row being entered is confirmed or cancelled first, as "Sair (Esc)"
    // is not available while editing.
    if (editando())
        return;
    QDialog::reject();
}

void TFrmCadastro::consulta()
{
    // The page of a tab widget sits inside the widget's own stack, which the
    // state walk takes for a part of that control: the page is walked itself.
    DesabilitaCampos(this);
    DesabilitaCampos(tsCadastro);
    // Must come after the page was walked: browsing needs the grid enabled even though the other
    // fields are locked.
    grdCadastro->setEnabled(true);
}

// Opens the fields for typing but leaves estado_ and the fields' contents to the caller, which
// sets both right after.
void TFrmCadastro::edicao()
{
    HabilitaCampos(this);
    HabilitaCampos(tsCadastro);
    // The grid stays on the row being edited.
    grdCadastro->setEnabled(false);
}

// Reads the rows again and, when asked, goes to the one with the given SEQUENCIA. A key no longer
// in the table leaves the current row as the reading set it.
void TFrmCadastro::abreCadastro(std::optional<qint64> posicionaEm)
{
    cdsCadastro_->abre(pad::LinhasCadastro(dm_.Conexao()));
    // The entity's name takes what the codes leave beside the observation of
    // 30 characters; a longer one shows whole as its cell's tip.
    grdCadastro->setColumnWidth(0, 75);
    grdCadastro->setColumnWidth(1, 65);
    grdCadastro->setColumnWidth(2, 460);
    if (posicionaEm) {
        const auto &linhas = cdsCadastro_->linhas();
        // Column 0 is SEQUENCIA, as the constructor lists the columns; changing that order breaks
        // this search.
        for (std::size_t i = 0; i < linhas.size(); ++i)
            if (linhas[i].inteiro(0) == *posicionaEm)
                cdsCadastro_->setLinhaAtual(static_cast<int>(i));
    }
    // Called outright rather than left to the row signal, so the fields are also refreshed when
    // the current row number stays the same, and cleared when the table is empty.
    mostra(registroAtual());
}

// Without a current row the answer is an empty row whose SEQUENCIA has no value. Only the stored
// part is filled here; the persons' names and details stay blank until mostra looks them up.
TFrmCadastro::Registro TFrmCadastro::registroAtual() const
{
    Registro r;
    if (const db::Registro *l = cdsCadastro_->atual())
        static_cast<pad::RegistroSuplementar &>(r) = pad::RegistroDaLinha(*l);
    return r;
}

// Puts one person into reg_ and on screen. The code is kept even when the lookup finds nobody, in
// which case the name stays blank. Every person with a code costs one database lookup, so showing
// a row can take up to seven.
void TFrmCadastro::preenchePessoa(int i, std::optional<qint64> codif)
{
    reg_.pessoa[i] = codif;
    reg_.nome[i].clear();
    if (i != kContabilista)
        reg_.detalhe[i].clear();
    if (codif) {
        if (const auto f = pad::BuscaPessoaCadastro(dm_.Conexao(), *codif)) {
            reg_.nome[i] = f->nome;
            switch (kPessoasTela[static_cast<std::size_t>(i)].detalhe) {
            case Detalhe::Cargo: reg_.detalhe[i] = f->cargo; break;
            case Detalhe::Telefone: reg_.detalhe[i] = f->telefone; break;
            case Detalhe::Registro:
            case Detalhe::Nenhum: break;
            }
        }
    }
    // The accountant's detail is the CRC stored with the row, so choosing another person here does
    // not change it; edEmpresaExit is what replaces it.
    if (i == kContabilista)
        reg_.detalhe[i] = reg_.CRC_CONTABILISTA;
    mostraTexto(edtNome[i], reg_.nome[i]);
    if (edtDetalhe[i])
        mostraTexto(edtDetalhe[i], reg_.detalhe[i]);
}

void TFrmCadastro::mostra(const Registro &r)
{
    // The whole row goes in first because preenchePessoa works on reg_ and takes the accountant's
    // CRC from it.
    reg_ = r;
    edtSEQUENCIA->setText(r.SEQUENCIA ? QString::number(*r.SEQUENCIA) : QString());
    edEmpresa->setText(r.EMPRESA ? QString::number(*r.EMPRESA) : QString());
    mostraTexto(edtNOME_EMPRESA, r.NOME_EMPRESA);
    for (int i = 0; i < kPessoas; ++i)
        preenchePessoa(i, r.pessoa[i]);
    edtObs30->setText(r.OBS30);
    edtObs->setPlainText(r.OBS);
}

// Takes only what is typed. The persons and the entity's name are already in reg_, put there when
// they were chosen.
void TFrmCadastro::leTela()
{
    reg_.SEQUENCIA = inteiro(edtSEQUENCIA);
    reg_.EMPRESA = inteiro(edEmpresa);
    reg_.OBS30 = edtObs30->text();
    reg_.OBS = edtObs->toPlainText();
}

void TFrmCadastro::BtnIncluirClick()
{
    edicao();
    estado_ = Estado::Inclusao;
    // A new row has no earlier key; one left from a previous alteration must not survive into this
    // edit.
    chaveOriginal_.reset();
    mostra(Registro{});
    edtSEQUENCIA->setFocus();
}

void TFrmCadastro::BtnAlterarClick()
{
    if (cdsCadastro_->RecordCount() == 0 || !cdsCadastro_->atual())
        return;
    edicao();
    estado_ = Estado::Alteracao;
    mostra(registroAtual());
    // SEQUENCIA can itself be edited, so the key as it was read is kept to find the row. Changing
    // 3 into 8 calls the update with 3 as the key and 8 in the row, and the grid then reopens on
    // 8.
    chaveOriginal_ = reg_.SEQUENCIA;
    edtSEQUENCIA->setFocus();
}

// Checks the sequence, the entity and then the persons in screen order, and stops at the first one
// missing, so the user gets one message at a time and the edit stays open.
void TFrmCadastro::BtnOkClick()
{
    if (!editando())
        return;
    leTela();
    const QString atencao = QStringLiteral("Atenção");
    if (!reg_.SEQUENCIA) {
        avisa(atencao, QStringLiteral("Sequência deve ser informado!"));
        return;
    }
    if (!reg_.EMPRESA) {
        avisa(atencao, QStringLiteral("Entidade deve ser informada!"));
        return;
    }
    for (int i = 0; i < kPessoas; ++i) {
        if (!reg_.pessoa[i]) {
            avisa(atencao, QString::fromUtf8(kPessoasTela[static_cast<std::size_t>(i)].mensagem));
            return;
        }
    }

    try {
        if (estado_ == Estado::Inclusao)
            pad::InsereCadastro(dm_.Conexao(), reg_);
        else
            pad::AlteraCadastro(dm_.Conexao(), chaveOriginal_, reg_);
    } catch (const db::ErroBanco &e) {
        // Nothing was written; the row stays on screen to be corrected or cancelled.
        TrataErroBanco(e.mensagem());
        return;
    }
    // Browsing must be back before the table is read again, as the grid's row signal is ignored
    // while editing.
    estado_ = Estado::Consulta;
    consulta();
    abreCadastro(reg_.SEQUENCIA);
}

void TFrmCadastro::BtnCancelClick()
{
    // Worked out before the state and the key are reset. A cancelled alteration returns to the row
    // it started from; a cancelled insertion returns to the row the locked grid still stands on.
    const std::optional<qint64> posicao = estado_ == Estado::Alteracao ? chaveOriginal_ : registroAtual().SEQUENCIA;
    estado_ = Estado::Consulta;
    chaveOriginal_.reset();
    consulta();
    abreCadastro(posicao);
}

void TFrmCadastro::BtnExcluirClick()
{
    if (editando() || cdsCadastro_->RecordCount() == 0 || !cdsCadastro_->atual())
        return;
    consulta();
    // The key is taken before the question is asked, so the row deleted is the one that was
    // current when the button was pressed.
    const std::optional<qint64> chave = registroAtual().SEQUENCIA;
    const int resposta = destinoMensagens()->mostra(TipoMensagem::Confirmacao, QStringLiteral("Aviso"),
                                             QStringLiteral("Deseja excluir Registro ?"),
                                             BotaoMensagem::Sim | BotaoMensagem::Nao);
    if (resposta == static_cast<int>(BotaoMensagem::Sim) && chave) {
        try {
            pad::ExcluiCadastro(dm_.Conexao(), *chave);
        } catch (const db::ErroBanco &e) {
            TrataErroBanco(e.mensagem());
        }
    }
    // Reached after a deletion, a refusal and a database error alike, so the grid shows what the
    // table really holds. No position is asked for, as the row may be gone.
    abreCadastro();
}

void TFrmCadastro::BtnSairClick() { QDialog::reject(); }

void TFrmCadastro::btnEntidadeClick()
{
    if (!editando())
        return;
    if (const auto empresa = escolheEntidade ? escolheEntidade(this) : std::nullopt) {
        edEmpresa->setText(QString::number(*empresa));
        // The chosen entity is checked as a typed one is.
        if (!naSaidaEmpresa_)
            edEmpresaExit();
    }
    // Asked again because edEmpresaExit cancels the whole edit when the entity has no type, and
    // the focus must not go to a person's button then.
    if (editando())
        btnPesq[0]->setFocus();
}

// A cancelled picker keeps the person as it was, and the focus moves on all the same: from person
// 0 to 1 and so on, and from the last one to the short observation.
void TFrmCadastro::btnPesqClick(int pessoa)
{
    if (!editando() || pessoa < 0 || pessoa >= kPessoas)
        return;
    if (const auto codif = escolheFornecedor ? escolheFornecedor(this) : std::nullopt)
        preenchePessoa(pessoa, *codif);
    // The persons can be chosen one after the other from the keyboard.
    if (pessoa + 1 < kPessoas)
        btnPesq[pessoa + 1]->setFocus();
    else
        edtObs30->setFocus();
}

// Checks the entity code until it is a known one or the user gives up. With 999 unknown, the field
// is cleared and the picker opens; picking 12 starts the loop again with 12, so a picked code
// passes the same checks as a typed one. A blank field is let through here and caught at Confirm.
void TFrmCadastro::edEmpresaExit()
{
    if (!editando() || naSaidaEmpresa_ || edEmpresa->text().trimmed().isEmpty())
        return;
    // The picker and the warning take the focus, which can raise editingFinished again; the flag
    // turns that nested call away.
    naSaidaEmpresa_ = true;
    for (;;) {
        const std::optional<qint64> codigo = inteiro(edEmpresa);
        const auto e = codigo ? pad::BuscaEntidadeCadastro(dm_.Conexao(), *codigo) : std::nullopt;
        if (!e) {
            edEmpresa->clear();
            reg_.EMPRESA.reset();
            reg_.NOME_EMPRESA.clear();
            edtNOME_EMPRESA->clear();
            const auto escolhida = escolheEntidade ? escolheEntidade(this) : std::nullopt;
            if (!escolhida)
                break;
            edEmpresa->setText(QString::number(*escolhida));
            btnPesq[0]->setFocus();
            continue;
        }
        if (!e->tipo) {
            avisa(QStringLiteral("Atenção!"),
                  QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro "
                                 "Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));
            // An entity without a type ends the whole insertion or alteration, not just this
            // field.
            BtnCancelClick();
            break;
        }
        reg_.EMPRESA = e->codigo;
        reg_.NOME_EMPRESA = e->nome;
        edtNOME_EMPRESA->setText(reg_.NOME_EMPRESA);
        // The entity's accountant, as the entity register names it.
        reg_.nome[kContabilista] = e->contabilista;
        // Kept in the row as well as on screen, because preenchePessoa shows this CRC again
        // whenever the accountant is picked.
        reg_.CRC_CONTABILISTA = e->crc;
        reg_.detalhe[kContabilista] = reg_.CRC_CONTABILISTA;
        edtNome[kContabilista]->setText(reg_.nome[kContabilista]);
        edtDetalhe[kContabilista]->setText(reg_.CRC_CONTABILISTA);
        break;
    }
    naSaidaEmpresa_ = false;
}

} // namespace qorva
