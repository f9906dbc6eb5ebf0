/*
 * Drives the LicitaCon export from one window. FormShow fills the widgets from the settings file,
 * pedido turns them into a request, and btnGeraArqClick validates that request and runs it on the
 * data module, which reports back through linhaStatus and achado. The flag executando_ marks a run
 * in progress; a close asked for meanwhile is kept in fecharAoTerminar_ and carried out after the
 * run. percentual_ records the splitter position, whether set by the user's drag or by
 * definePercentualDivisor, and is stored with the settings.
 */
#include "FrmGeraArquivoTXTLicitaCon.h"

#include "BaseDados.h"
#include "EscopoExportacao.h"
#include "DestinoMensagens.h"
#include "FrmSelecaoLicit.h"
#include "Grades.h"
#include "ModalFundo.h"
#include "ui_FrmGeraArquivoTXTLicitaCon.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStandardItemModel>

namespace qorva {

using licitacon::ConfiguracaoLicitaCon;

namespace {

// FormShow compares the stored choice with this text, while gravaConfiguracao stores the combo's
// current text, so the combo's second entry must read exactly the same or a saved group choice
// comes back as entity.
const QString kPorGrupo = QStringLiteral("GRUPO DE ENTIDADE");
const QColor kCorImpar(0xE2, 0xF1, 0xF1);
const QColor kCorPar(0xB8, 0xDC, 0xDC);
const QColor kCorSelecao(0xFF, 0xB8, 0x95);

} // namespace

TfrmGeraArquivoTXTLicitaCon::TfrmGeraArquivoTXTLicitaCon(Tdm &dm, QWidget *parent)
    : JanelaExportacao(dm, parent), ui_(std::make_unique<Ui::TfrmGeraArquivoTXTLicitaCon>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    _dmLicitacon = std::make_unique<licitacon::TdmLicitacon>(dm_, static_cast<exportacao::ObservadorExportacao *>(this));
    _dmLicitacon->arquivoConfiguracao = arquivoConfiguracao_;

    abreSelecaoLicit = [this](const exportacao::FiltroEmpresa &escopo) {
        // janela is a local, so the modal call has to last until the window is closed. The scope
        // goes in before that, because the first show copies _empresa and loads the lists.
        TFrmSelecaoLicit janela(dm_, this);
        janela._empresa = escopo;
        MostraModalFundo(&janela);
    };

    // Status list and its legend.
    auto *lista = ui_->lstStatus;
    lista->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    lista->setColumnWidth(0, 220);
    lista->setColumnWidth(1, 70);
    lista->setColumnWidth(2, 90);
    lista->setColumnWidth(3, 90);
    lista->header()->setStretchLastSection(true);
    ligaControles(exportacao::controlesDe(*ui_));

    // Error grid: the run's error list, whole rows, the list's own colours.
    modeloErros_ = new QStandardItemModel(0, 7, this);
    // The fields of the error list, in their order, by what they hold.
    modeloErros_->setHorizontalHeaderLabels({QStringLiteral("Seq."), QStringLiteral("Status"), QStringLiteral("Tipo"),
                                             QStringLiteral("Identificação"), QStringLiteral("Erro"),
                                             QStringLiteral("Solução"), QStringLiteral("Corrigir")});
    ui_->DBGridLog->setModel(modeloErros_);
    ui_->DBGridLog->verticalHeader()->setDefaultSectionSize(22);
    ui_->DBGridLog->horizontalHeader()->setStretchLastSection(true);
    // Six widths for seven columns; the last one, "Corrigir", takes the remaining space through
    // the stretched last section.
    const int larguras[] = {60, 55, 130, 280, 320, 260};
    for (int i = 0; i < 6; ++i)
        ui_->DBGridLog->setColumnWidth(i, larguras[i]);
    AjustaCabecalhos(ui_->DBGridLog);
    QPalette pal = ui_->DBGridLog->palette();
    pal.setColor(QPalette::Highlight, kCorSelecao);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    ui_->DBGridLog->setPalette(pal);

    ui_->editfim->setCentury(true);
    exportacao::RecusaDiaInexistente(ui_->editfim);
    // The error page stays hidden until a validation is refused; btnGeraArqClick then shows it.
    ui_->RzPageControl1->setTabVisible(1, false);
    ui_->RzPageControl1->setCurrentIndex(0);

    connect(ui_->btnGeraArq, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnGeraArqClick);
    connect(ui_->BitParar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::BitPararClick);
    connect(ui_->btnVisualizar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnVisualizarClick);
    connect(ui_->btnLiberar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnLiberarClick);
    connect(ui_->btnAbrir, &QToolButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnAbrirClick);
    connect(ui_->cbGeraLicitaconPor, &QComboBox::currentIndexChanged, this,
            &TfrmGeraArquivoTXTLicitaCon::cbGeraLicitaconPorChange);
    // A drag by the user updates percentual_ so that the next save of the settings keeps it. Pane
    // sizes of 300 and 100 give 75. A total of zero is skipped to avoid dividing by it.
    connect(ui_->RzSplitter1, &QSplitter::splitterMoved, this, [this](int, int) {
        const QList<int> s = ui_->RzSplitter1->sizes();
        const int total = s.value(0) + s.value(1);
        if (total > 0)
            percentual_ = qRound(100.0 * s.value(0) / total);
    });
    cbGeraLicitaconPorChange();
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it. Members go in reverse order of declaration, so the data module is
// destroyed before the widgets it reports to.
TfrmGeraArquivoTXTLicitaCon::~TfrmGeraArquivoTXTLicitaCon() = default;

bool TfrmGeraArquivoTXTLicitaCon::event(QEvent *e)
{
    // A child of the main window without border icons: the main window's
    // "Sair" closes it, and the title panel names it.
    if (e->type() == QEvent::ParentChange)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    return QWidget::event(e);
}

void TfrmGeraArquivoTXTLicitaCon::FormShow()
{
    dm_.recarregaCliente();
    ui_->pTitulo->setText(QStringLiteral("L I C I T A C O N .::: ") + TextoDoExercicio(dm_.exercicio()) + QStringLiteral(" :::. "));

    const auto cfg = ConfiguracaoLicitaCon::le(arquivoConfiguracao_);
    ui_->edCaminho->setText(cfg.CAMINHOLC);
    // Any stored text other than kPorGrupo, an empty one included, selects the entity entry.
    ui_->cbGeraLicitaconPor->setCurrentIndex(cfg.GERALICITACONPOR.trimmed() == kPorGrupo ? 1 : 0);
    // Called directly because setCurrentIndex emits nothing when the index does not change.
    cbGeraLicitaconPorChange();

    // At 100 percent the status list fills the splitter and the error pane has no room until a
    // finding arrives.
    definePercentualDivisor(100);
    // Read at each FormShow and copied into the requests by pedido, so a later change to the
    // parameter row is not seen until the next one.
    parametros_ = licitacon::ParametrosLicitaCon::carrega(dm_.Conexao());
    ui_->editfim->setData(_dmLicitacon->hoje());
    ui_->btnLiberar->setEnabled(static_cast<bool>(abreSelecaoLicit));
}

void TfrmGeraArquivoTXTLicitaCon::gravaConfiguracao()
{
    ConfiguracaoLicitaCon cfg;
    cfg.PNLERRO = QString::number(percentual_);
    cfg.GERALICITACONPOR = ui_->cbGeraLicitaconPor->currentText();
    cfg.CAMINHOLC = ui_->edCaminho->text();
    cfg.grava(arquivoConfiguracao_);
}

void TfrmGeraArquivoTXTLicitaCon::fechamentoDuranteExecucao()
{
    // Closing now would pull the data module from under the run: it is
    // stopped, and the window closes once it has ended.
    fecharAoTerminar_ = true;
    _dmLicitacon->Parar();
}

void TfrmGeraArquivoTXTLicitaCon::pedeParada() { _dmLicitacon->Parar(); }

// Values outside 0 to 100 are clamped. The sizes are proportions rather than pixels, since
// QSplitter spreads them over its real extent: 70 gives 700 and 300.
void TfrmGeraArquivoTXTLicitaCon::definePercentualDivisor(int percentual)
{
    percentual_ = qBound(0, percentual, 100);
    const int total = 1000;
    ui_->RzSplitter1->setSizes({total * percentual_ / 100, total - total * percentual_ / 100});
}

void TfrmGeraArquivoTXTLicitaCon::cbGeraLicitaconPorChange()
{
    const bool grupo = ui_->cbGeraLicitaconPor->currentIndex() == 1;
    ui_->PAINELGRUPO->setVisible(grupo);
    ui_->PAINELEMPRESA->setVisible(!grupo);
}

// Looks the code up in the database only if the trimmed text is a whole number: " 12 " is searched
// as 12, while an empty text, "12a" or a number too large for int counts as not found.
bool TfrmGeraArquivoTXTLicitaCon::existeEscopo(bool grupo, const QString &codigo)
{
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    if (!ok)
        return false;
    return exportacao::BuscaEscopo(dm_.Conexao(),
                                   {grupo ? exportacao::TipoEscopo::Grupo : exportacao::TipoEscopo::Entidade, numero})
        .has_value();
}

// Reports no error itself: text that is no number leaves codigo at its initial value for the
// validation to judge.
licitacon::PedidoLicitaCon TfrmGeraArquivoTXTLicitaCon::pedido(bool grupo) const
{
    licitacon::PedidoLicitaCon p;
    p.gerarPor = grupo ? exportacao::TipoEscopo::Grupo : exportacao::TipoEscopo::Entidade;
    bool ok = false;
    const int codigo = (grupo ? ui_->edgrupo : ui_->edEmpresa)->text().trimmed().toInt(&ok);
    if (ok)
        p.codigo = codigo;
    p.fim = ui_->editfim->data();
    p.pasta = ui_->edCaminho->text();
    p.parametros = parametros_;
    return p;
}

void TfrmGeraArquivoTXTLicitaCon::btnAbrirClick() { escolhePastaPara(ui_->edCaminho); }

void TfrmGeraArquivoTXTLicitaCon::btnGeraArqClick()
{
    if (executando_)
        return;
    ui_->mErro->clear();
    const int indice = ui_->cbGeraLicitaconPor->currentIndex();
    if (indice == 0) {
        if (!existeEscopo(false, ui_->edEmpresa->text())) {
            MostraMensagem(QStringLiteral("Entidade não encontrada."), TipoMensagem::Informacao);
            ui_->edEmpresa->setFocus();
            return;
        }
    } else if (indice == 1) {
        if (!existeEscopo(true, ui_->edgrupo->text())) {
            MostraMensagem(QStringLiteral("Grupo não encontrada."), TipoMensagem::Informacao);
            ui_->edgrupo->setFocus();
            return;
        }
    } else {
        MostraMensagem(QStringLiteral("Escolha o tipo: Entidade ou Grupo."), TipoMensagem::Informacao);
        ui_->cbGeraLicitaconPor->setFocus();
        return;
    }

    // The settings are written when a run starts, as when the window closes.
    gravaConfiguracaoAvisando();

    // An empty contexto means the request was refused. The reasons in mErro then open the error
    // page and the run does not start; otherwise GERA_LICITACON receives this same contexto.
    const licitacon::ValidacaoLicitaCon validacao = _dmLicitacon->valida(pedido(indice == 1));
    if (!validacao.contexto) {
        mostraErros(validacao.mErro);
        ui_->RzPageControl1->setTabVisible(1, true);
        ui_->RzPageControl1->setCurrentIndex(1);
        ui_->mErro->setFocus();
        return;
    }
    ui_->RzPageControl1->setCurrentIndex(0);

    executando_ = true;
    ui_->btnGeraArq->setEnabled(false);
    // Puts the window back from its destructor, so the buttons and progress bars recover even if
    // the run throws.
    struct Finalmente {
        TfrmGeraArquivoTXTLicitaCon &w;
        ~Finalmente()
        {
            w.executando_ = false;
            w.ui_->GTodos->setProgress(0);
            w.ui_->gParte->setProgress(0);
            w.ui_->lblStatus->clear();
            w.ui_->btnGeraArq->setEnabled(true);
            w.ui_->BitParar->setEnabled(true);
            w.ui_->btnVisualizar->setEnabled(true);
            w.repaint();
        }
    };
    licitacon::ResultadoLicitaCon r;
    {
        // The inner block ends before the result is shown, so executando_ is already false when
        // the message appears and when close is called below.
        Finalmente finalmente{*this};
        r = _dmLicitacon->GERA_LICITACON(*validacao.contexto, *registroGeradores);
    }

    // A non-empty memo counts as errors whatever the outcome says. An outcome that fits neither
    // branch leaves the report button as it was.
    if (r.desfecho == exportacao::Desfecho::ComErro || !r.memo.isEmpty()) {
        ui_->btnVisualizar->setVisible(true);
        mostraErros(r.memo);
    } else if (r.desfecho == exportacao::Desfecho::Sucesso || r.desfecho == exportacao::Desfecho::NadaExportado) {
        ui_->btnVisualizar->setVisible(false);
    }
    MostraMensagem(r.mensagem, r.tipo);
    // Carries out the close that fechamentoDuranteExecucao put off. The flag is cleared first,
    // because the window survives closing and may run again.
    if (fecharAoTerminar_) {
        fecharAoTerminar_ = false;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    }
}

void TfrmGeraArquivoTXTLicitaCon::BitPararClick() { paraExecucao(); }

void TfrmGeraArquivoTXTLicitaCon::btnVisualizarClick() { imprimeErros(QStringLiteral("Nenhuma Erro foi Encontrada.")); }

void TfrmGeraArquivoTXTLicitaCon::ImprimirErro() { imprimeRelErros(); }

exportacao::CabecalhoRelErros TfrmGeraArquivoTXTLicitaCon::cabecalhoRelErros()
{
    return _dmLicitacon->cabecalhoRelErros();
}

void TfrmGeraArquivoTXTLicitaCon::btnLiberarClick()
{
    const bool grupo = ui_->cbGeraLicitaconPor->currentIndex() == 1;
    const QString codigo = (grupo ? ui_->edgrupo : ui_->edEmpresa)->text().trimmed();
    if (codigo.isEmpty()) {
        destinoMensagens()->mostra(TipoMensagem::Informacao, QStringLiteral("Atenção"),
                            grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!")
                                  : QStringLiteral("Informe a Entidade Contábil!"),
                            BotaoMensagem::Ok);
        (grupo ? ui_->edgrupo : ui_->edEmpresa)->setFocus();
        return;
    }
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    // A code that is no number builds its refusal by hand, so it takes the same path below as one
    // refused by CarregaEscopo, without a query.
    const auto carga =
        ok ? exportacao::CarregaEscopo(dm_.Conexao(), {grupo ? exportacao::TipoEscopo::Grupo
                                                              : exportacao::TipoEscopo::Entidade,
                                                       numero})
           : exportacao::CargaEscopo{std::nullopt, exportacao::mensagemEntidadeNaoEncontrada(0)};
    if (!carga.identidade) {
        // This button words the empty group its own way.
        const QString texto = grupo && carga.recusa == exportacao::kGrupoSemEmpresas
                                  ? QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !")
                                  : carga.recusa;
        destinoMensagens()->mostra(TipoMensagem::Informacao, QStringLiteral("Atenção"), texto, BotaoMensagem::Ok);
        return;
    }
    // Calling an empty std::function would throw.
    if (abreSelecaoLicit)
        abreSelecaoLicit(carga.identidade->FILTRO_EMPRESA);
}

// --- What the run shows ------------------------------------------------------

void TfrmGeraArquivoTXTLicitaCon::limpaAchados() { modeloErros_->removeRows(0, modeloErros_->rowCount()); }

// Focus goes to the list only when a new row appears; updates of an existing row leave it where
// the user put it. The test precedes the base call, after which the row may already exist.
void TfrmGeraArquivoTXTLicitaCon::linhaStatus(int indice, const exportacao::LinhaStatus &linha)
{
    const bool nova = !ui_->lstStatus->topLevelItem(indice);
    JanelaExportacao::linhaStatus(indice, linha);
    if (nova)
        ui_->lstStatus->setFocus();
}

// Appends one finding, its fields in the order of the header labels set in the constructor. The
// row count is taken before appending, so the first finding has linha 0 and gets kCorImpar. The
// pane's share comes from the settings file, not from percentual_.
void TfrmGeraArquivoTXTLicitaCon::achado(const exportacao::Achado &a)
{
    const int linha = modeloErros_->rowCount();
    // Records are numbered from 1: odd records light, even ones darker.
    const QColor fundo = (linha % 2 == 0) ? kCorImpar : kCorPar;
    QList<QStandardItem *> itens;
    for (const QString &v : {a.SEQ, a.STATUS, a.TIPO, a.ID, a.ERRO, a.SOLUCAO, a.CORRIGIR()}) {
        auto *it = new QStandardItem(v);
        it->setBackground(fundo);
        it->setForeground(Qt::black);
        it->setEditable(false);
        itens << it;
    }
    modeloErros_->appendRow(itens);
    // The first finding opens the error pane below the status list.
    definePercentualDivisor(
        licitacon::PercentualPainelErro(ConfiguracaoLicitaCon::le(arquivoConfiguracao_).PNLERRO));
}

} // namespace qorva
