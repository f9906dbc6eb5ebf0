/*
 * Turns the choice made in a small dialog into a printed annex. The path is the same throughout:
 * the widgets become a request, the request is checked into a context or refused, the model
 * computes figures from the context, a report is built from the figures and its header filled, and
 * ExecutaAnexoRGF prints it. Four dialogs share TFrmRGFPoder, whose button handler checks the
 * request and calls the derived calcula; the debt dialog and TFrmAnexo4 have handlers of their
 * own, which check the request before the wait window opens.
 */
#include "FrmAnexosRGF.h"

#include "AguardeVista.h"
#include "BaseDados.h"
#include "CabecalhoRelatorio.h"
#include "DestinoMensagensEmDialogo.h"
#include "EDateEd.h"
#include "FrmAnexoSimples.h"
#include "DestinoMensagens.h"
#include "RelatoriosRGF.h"
#include "Visualizacao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace qorva {

using relatorios::Poder;

namespace {

// The font grows from the label's own size, so the title keeps its proportion to whatever font the
// application uses.
QLabel *painelTitulo(const QString &titulo, QWidget *pai)
{
    auto *l = new QLabel(titulo, pai);
    l->setObjectName(QStringLiteral("pnlTitulo"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(34);
    return l;
}

// Creates both buttons and hands them back through the reference parameters, so a caller may
// connect imprimir only after this call. "Fechar" is connected here.
QHBoxLayout *botoes(QDialog *janela, QPushButton *&imprimir, QPushButton *&fechar)
{
    imprimir = new QPushButton(QStringLiteral("&Imprimir"), janela);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    // Without this, Enter pressed in a field of the dialog could trigger the button and start the
    // annex.
    imprimir->setAutoDefault(false);
    fechar = new QPushButton(QStringLiteral("Fechar"), janela);
    fechar->setObjectName(QStringLiteral("btncancel"));
    fechar->setAutoDefault(false);
    // Esc rejects the dialog: the same as "Fechar".
    QObject::connect(fechar, &QPushButton::clicked, janela, &QDialog::reject);
    // The row of buttons has no parent yet; the caller's addLayout takes ownership.
    auto *l = new QHBoxLayout;
    l->addStretch(1);
    l->addWidget(imprimir);
    l->addWidget(fechar);
    return l;
}

} // namespace

void ExecutaAnexoRGF(QWidget *pai, const std::function<std::optional<relatorio::Relatorio>()> &calcula)
{
    // Kept outside the block below so that the wait window is already gone when the report is
    // printed.
    std::optional<relatorio::Relatorio> r;
    {
        // Freed on the way out, also when the computation fails.
        auto aguarde = std::make_unique<TfrmAguardeVista>(pai);
        aguarde->Lmens1->setText(QStringLiteral("Calculando Relatório"));
        aguarde->show();
        // calcula runs on this same thread and holds up the event loop, so the window has to be
        // painted now or it might stay blank during the computation.
        aguarde->repaint();
        // User input is left out, so a second click on "Imprimir" cannot start another run from
        // inside this call.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // An exception here leaves through the block, which deletes the wait window, and the
        // printing below is skipped.
        r = calcula();
    }
    // Empty when the lambda refused the request: there is then nothing to print.
    if (r)
        ImprimeRelatorio(*r, pai);
}

// ---------------------------------------------------------------- by power

TFrmRGFPoder::TFrmRGFPoder(Tdm &dm, const QString &caption, const QString &titulo, QWidget *parent)
    : QDialog(parent), dm_(dm), ano_(dm.exercicio())
{
    setWindowTitle(caption);
    pnlTitulo = painelTitulo(titulo, this);
    rbEntidade = new QGroupBox(QStringLiteral("Filtro Entidade"), this);
    rbEntidade->setObjectName(QStringLiteral("rbEntidade"));
    rbExecutivo = new QRadioButton(QStringLiteral("Poder Executivo"), rbEntidade);
    rbLegislativo = new QRadioButton(QStringLiteral("Poder Legislativo"), rbEntidade);
    rbRpps = new QRadioButton(QStringLiteral("RPPS"), rbEntidade);
    grupo_ = new QButtonGroup(this);
    // The ids are what poder() reads back; changing one here means changing it there.
    grupo_->addButton(rbExecutivo, 0);
    grupo_->addButton(rbLegislativo, 1);
    grupo_->addButton(rbRpps, 2);
    rbExecutivo->setChecked(true);
    auto *lr = new QHBoxLayout(rbEntidade);
    lr->addWidget(rbExecutivo);
    lr->addWidget(rbLegislativo);
    lr->addWidget(rbRpps);

    auto *l = new QVBoxLayout(this);
    l->addWidget(pnlTitulo);
    l->addWidget(rbEntidade);
    // botoes assigns BtnImprimir and btncancel, so the connection must follow this line.
    l->addLayout(botoes(this, BtnImprimir, btncancel));
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGFPoder::BtnImprimirClick);
    resize(520, 180);
}

Poder TFrmRGFPoder::poder() const
{
    // Id 1 is the legislative, 2 the RPPS; 0 and also -1, no button checked, fall to the
    // executive.
    const int i = grupo_->checkedId();
    return i == 1 ? Poder::Legislativo : i == 2 ? Poder::Rpps : Poder::Executivo;
}

relatorios::ServicosAnexo TFrmRGFPoder::servicos() const { return {dm_.Conexao(), {}}; }

void TFrmRGFPoder::BtnImprimirClick()
{
    // The request holds just the power and the year, which is why these four dialogs ask for no
    // period.
    const relatorios::PedidoPoder pedido{poder(), ano_};
    // Capturing by reference is fine because ExecutaAnexoRGF calls the lambda before it returns.
    // The check runs inside it, so a refusal is shown while the wait window is up, and the empty
    // result then stops the printing.
    ExecutaAnexoRGF(this, [&]() -> std::optional<relatorio::Relatorio> {
        const auto ctx = relatorios::valida(dm_.Conexao(), pedido);
        if (!ctx.aceito()) {
            destinoMensagens()->mostra(TipoMensagem::Aviso, QStringLiteral("Atenção"), ctx.mensagem(), BotaoMensagem::Ok);
            return std::nullopt;
        }
        // Virtual call: the derived dialog computes its own annex. The context's value is taken
        // only once the request was accepted.
        return calcula(ctx.valor());
    });
}

TFrmRGFDispCaixa::TFrmRGFDispCaixa(Tdm &dm, QWidget *parent)
    : TFrmRGFPoder(dm, QStringLiteral("Anexo III"), QStringLiteral("Demonstrativo da Disponibilidade de Caixa"), parent)
{
    setObjectName(QStringLiteral("FrmRGFDispCaixa"));
}

relatorio::Relatorio TFrmRGFDispCaixa::calcula(const relatorios::ContextoPoder &ctx)
{
    // The figures carry the entity label, so they are computed first, then laid out as a report,
    // and the header is filled last on that report.
    const auto a = relatorios::CalculaDispCaixa(ctx, servicos());
    relatorio::Relatorio r = relatorios::RelatorioDispCaixa(a);
    relatorios::PreencheCabecalhoRotulo(r, dm_.Conexao(), a.entidade);
    return r;
}

TFrmRGF_Restos::TFrmRGF_Restos(Tdm &dm, QWidget *parent)
    : TFrmRGFPoder(dm, QStringLiteral("Anexo VII"), QStringLiteral("Demonstrativo dos Restos a Pagar"), parent)
{
    setObjectName(QStringLiteral("FrmRGF_Restos"));
}

relatorio::Relatorio TFrmRGF_Restos::calcula(const relatorios::ContextoPoder &ctx)
{
    // Follows the same order as TFrmRGFDispCaixa::calcula: figures, report, header from the label
    // in the figures.
    const auto a = relatorios::CalculaRestos(ctx, servicos());
    relatorio::Relatorio r = relatorios::RelatorioRestos(a);
    relatorios::PreencheCabecalhoRotulo(r, dm_.Conexao(), a.entidade);
    return r;
}

TFrmRGF_Garantia::TFrmRGF_Garantia(Tdm &dm, QWidget *parent)
    : TFrmRGFPoder(dm, QStringLiteral("Anexo V"), QStringLiteral("Demonstrativo da Garantia e Contragarantia de Valores"),
                   parent)
{
    setObjectName(QStringLiteral("FrmRGF_Garantia"));
}

relatorio::Relatorio TFrmRGF_Garantia::calcula(const relatorios::ContextoPoder &ctx)
{
    // The checked power and year arrive in ctx; the dialog's widgets are not read again here.
    const auto a = relatorios::CalculaGarantia(ctx, servicos());
    relatorio::Relatorio r = relatorios::RelatorioGarantia(a);
    relatorios::PreencheCabecalhoRotulo(r, dm_.Conexao(), a.entidade);
    return r;
}

TFrmRGF_OperCredito::TFrmRGF_OperCredito(Tdm &dm, QWidget *parent)
    : TFrmRGFPoder(dm, QStringLiteral("Anexo VI"), QStringLiteral("Demonstrativo das Operações de Crédito"), parent)
{
    setObjectName(QStringLiteral("FrmRGF_OperCredito"));
}

relatorio::Relatorio TFrmRGF_OperCredito::calcula(const relatorios::ContextoPoder &ctx)
{
    // An exception in any of these steps goes up to ExecutaAnexoRGF, so a half-filled report is
    // not printed.
    const auto a = relatorios::CalculaOperCredito(ctx, servicos());
    relatorio::Relatorio r = relatorios::RelatorioOperCredito(a);
    relatorios::PreencheCabecalhoRotulo(r, dm_.Conexao(), a.entidade);
    return r;
}

// ---------------------------------------------------------------- consolidated debt

TFrmRGF_DividaConsolidada::TFrmRGF_DividaConsolidada(Tdm &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmRGF_DividaConsolidada"));
    setWindowTitle(QStringLiteral("Demonstrativo da Dívida Consolidada"));
    auto *titulo = painelTitulo(QStringLiteral("Demonstrativo da Dívida Consolidada"), this);
    OP = new QGroupBox(QStringLiteral("Referência"), this);
    OP->setObjectName(QStringLiteral("OP"));
    rbQuadrimestre = new QRadioButton(QStringLiteral("Quadrimestre"), OP);
    rbSemestre = new QRadioButton(QStringLiteral("Semestre"), OP);
    rbQuadrimestre->setChecked(true);
    auto *lo = new QHBoxLayout(OP);
    lo->addWidget(rbQuadrimestre);
    lo->addWidget(rbSemestre);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    combomes = new QComboBox(this);
    combomes->setObjectName(QStringLiteral("combomes"));
    // Needs Panel1, combomes and the checked radio button, so it comes after them; this first call
    // fills the list before any signal is connected.
    preencheLista();

    auto *l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(OP);
    l->addWidget(Panel1);
    l->addWidget(combomes);
    l->addLayout(botoes(this, BtnImprimir, btncancel));
    // The two buttons exclude each other inside OP, so this one is toggled on a change in either
    // direction and a single connection covers both.
    connect(rbQuadrimestre, &QRadioButton::toggled, this, [this] { preencheLista(); });
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGF_DividaConsolidada::BtnImprimirClick);
    resize(420, 220);
}

bool TFrmRGF_DividaConsolidada::semestre() const { return rbSemestre->isChecked(); }

relatorios::PedidoDivida TFrmRGF_DividaConsolidada::pedido() const
{
    // List positions count from 0 and periods from 1: "2 - Maio a  Agosto" is index 1 and gives 2,
    // while an empty choice, index -1, gives 0.
    return {semestre() ? relatorios::Periodicidade::Semestre : relatorios::Periodicidade::Quadrimestre,
            combomes->currentIndex() + 1};
}

void TFrmRGF_DividaConsolidada::preencheLista()
{
    // The old items go first, since the two kinds have different lists, of two and three periods.
    // The item order must follow the period numbers, because pedido() uses the position.
    combomes->clear();
    if (semestre()) {
        Panel1->setText(QStringLiteral("Semestre de Referência"));
        combomes->addItems({QStringLiteral("1 - Janeiro  a  Junho"), QStringLiteral("2 - Julho a  Dezembro")});
    } else {
        Panel1->setText(QStringLiteral("Quadrimestre de Referência"));
        combomes->addItems({QStringLiteral("1 - Janeiro  a  Abril"), QStringLiteral("2 - Maio a  Agosto"),
                            QStringLiteral("3 - Setembro  a  Dezembro")});
    }
    // A new kind of period asks for its period again.
    combomes->setCurrentIndex(-1);
}

void TFrmRGF_DividaConsolidada::BtnImprimirClick()
{
    // Checked before the wait window opens, so that a refusal can put the focus on the period list
    // and drop it open.
    const auto ctx = relatorios::valida(dm_.Conexao(), pedido());
    if (!ctx.aceito()) {
        destinoMensagens()->mostra(TipoMensagem::Aviso, QStringLiteral("Atenção"), ctx.mensagem(), BotaoMensagem::Ok);
        combomes->setFocus();
        // The list is dropped open only on a shown dialog; the handler is public and can be called
        // without one.
        if (isVisible())
            combomes->showPopup();
        return;
    }
    ExecutaAnexoRGF(this, [&]() -> std::optional<relatorio::Relatorio> {
        const auto a = relatorios::CalculaDivida(ctx.valor(), {dm_.Conexao(), {}});
        relatorio::Relatorio r = relatorios::RelatorioDivida(a);
        relatorios::PreencheCabecalhoRotulo(r, dm_.Conexao(), a.entidade);
        return r;
    });
}

// ---------------------------------------------------------------- RREO annex IV

TFrmAnexo4::TFrmAnexo4(Tdm &dm, QWidget *parent) : QDialog(parent), dm_(dm), ano_(dm.exercicio())
{
    setObjectName(QStringLiteral("FrmAnexo4"));
    setWindowTitle(QStringLiteral("Anexo IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"));
    entidade = new PainelEntidadeAnexo(dm.Conexao(), this);
    periodo = new PainelPeriodoAnexo(this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(entidade);
    l->addWidget(periodo);
    l->addLayout(botoes(this, BtnImprimir, btncancel));
    // Tab goes straight from the entity code to the start date and then to the end date.
    setTabOrder(entidade->edEmpresa, periodo->dtIni);
    setTabOrder(periodo->dtIni, periodo->dtFim);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmAnexo4::BtnImprimirClick);
    // The long title is the annex's name: wide enough to show it whole.
    resize(std::max(560, LarguraTitulo(windowTitle(), font())), 200);
}

void TFrmAnexo4::BtnImprimirClick()
{
    // The panels give their own warning and focus, so an empty result just leaves the dialog open
    // for correction. The year is the one read when the dialog was built.
    const auto ctx = ContextoDosPaineis(dm_.Conexao(), *entidade, *periodo, ano_);
    if (!ctx)
        return;
    ExecutaAnexoRGF(this, [&]() -> std::optional<relatorio::Relatorio> {
        const auto a = relatorios::CalculaRREO4(*ctx, {dm_.Conexao(), {}});
        relatorio::Relatorio r = relatorios::RelatorioRREO4(a);
        // Here the header comes from the entity in the checked context, not from a label in the
        // figures as in the other dialogs.
        relatorios::PreencheCabecalhoAnexo(r, dm_.Conexao(), ctx->entidade());
        return r;
    });
}

} // namespace qorva
