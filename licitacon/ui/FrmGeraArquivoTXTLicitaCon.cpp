/*
 * Runs the LicitaCon export from a window and shows what it produces. A start click checks the
 * chosen entity or group, builds a request and hands it to the data module. That module works
 * inside the same call and reports back through the observer methods, which fill the status list,
 * the gauges and the findings grid. Events are processed during the run, so clicks and close
 * requests can arrive in the middle of it; executando_ and fecharAoTerminar_ keep them from
 * starting a second run or closing too early. Settings are loaded at the first show and written at
 * each start and close.
 */
#include "FrmGeraArquivoTXTLicitaCon.h"

#include "AppError.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "IniFile.h"
#include "MessageSink.h"
#include "PastaUsuario.h"
#include "Pesquisas.h"
#include "RelErros.h"
#include "ui_FrmGeraArquivoTXTLicitaCon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStandardItemModel>
#include <QUrl>

namespace qorva {

using exportacao::EstadoArquivo;
using licitacon::ConfiguracaoLicitaCon;

namespace {

// Compared with the saved GERALICITACONPOR, which gravaConfiguracao takes from the combo's visible
// text. The combo's second item has to read the same, or the window reopens on entity.
const QString kPorGrupo = QStringLiteral("GRUPO DE ENTIDADE");
const QColor kCorImpar(0xE2, 0xF1, 0xF1);
const QColor kCorPar(0xB8, 0xDC, 0xDC);
const QColor kCorSelecao(0xFF, 0xB8, 0x95);

// The state pictures of the status list, indexed by the state number.
QIcon iconeEstado(EstadoArquivo estado)
{
    // This table and the marks below are both indexed by the state's number, so a new state needs
    // an entry in each and a place in the constructor's four-entry legend.
    static const QColor cores[] = {QColor(0xC6, 0x28, 0x28), QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25),
                                   QColor(0x90, 0x90, 0x90)};
    static const char *marcas[] = {"!", "\u2713", "\u2026", "\u2013"};
    const int i = static_cast<int>(estado);
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(cores[i]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    // The disc was filled without an outline; text needs a pen, so white is set after the ellipse
    // is drawn.
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(marcas[i]));
    // Painting has to end before the pixmap is copied into the icon. Left to its destructor, the
    // painter would still be active while the return value is built.
    p.end();
    return QIcon(px);
}

// Strips trailing separators of either kind but keeps at least one character, so a lone "/"
// survives. With btnAbrirClick adding one separator back, "C:\out\\" and "C:\out" both end as
// "C:\out\".
QString semSeparadorFinal(const QString &pasta)
{
    QString p = pasta;
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}

} // namespace

TfrmGeraArquivoTXTLicitaCon::TfrmGeraArquivoTXTLicitaCon(Tdm &dm, QWidget *parent)
    : QWidget(parent), dm_(dm), ui_(std::make_unique<Ui::TfrmGeraArquivoTXTLicitaCon>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The observer base is inherited privately, so make_unique could not do this conversion
    // itself; the cast has to be written here, inside the class.
    _dmLicitacon = std::make_unique<licitacon::TdmLicitacon>(dm_, static_cast<exportacao::ObservadorExportacao *>(this));
    arquivoConfiguracao_ = ConfiguracaoLicitaCon::arquivoPadrao();
    _dmLicitacon->arquivoConfiguracao = arquivoConfiguracao_;

    escolhePasta = [](QWidget *pai) {
        return QFileDialog::getExistingDirectory(pai, QStringLiteral("Selecione a pasta"));
    };
    // The pickers return nothing for any dialog result other than 1, and the callers then leave
    // their fields as they are.
    escolheEntidade = [this](QWidget *pai) -> std::optional<Escolha> {
        TFrmPesquisaEmpresa p(dm_.Conexao(), pai);
        if (p.exec() != 1)
            return std::nullopt;
        return Escolha{p.cdsLocEmpresa().texto(QStringLiteral("EMPRESA")),
                       p.cdsLocEmpresa().texto(QStringLiteral("NOME"))};
    };
    escolheGrupo = [this](QWidget *pai) -> std::optional<Escolha> {
        TFLocalizaEmpGrupo p(dm_.Conexao(), pai);
        if (p.exec() != 1)
            return std::nullopt;
        return Escolha{p.cdsLocGrupo().texto(QStringLiteral("GRUPO")),
                       p.cdsLocGrupo().texto(QStringLiteral("DESCRICAO"))};
    };
    executaPrograma = [](const QString &programa, const QStringList &argumentos) {
        return ExecutaPrograma(programa, argumentos);
    };
    abrePdf = [](const QString &arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };

    // Status list and its legend.
    auto *lista = ui_->lstStatus;
    lista->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    lista->setColumnWidth(0, 220);
    lista->setColumnWidth(1, 70);
    lista->setColumnWidth(2, 90);
    lista->setColumnWidth(3, 90);
    lista->header()->setStretchLastSection(true);
    QLabel *imagens[] = {ui_->imgLegenda0, ui_->imgLegenda1, ui_->imgLegenda2, ui_->imgLegenda3};
    QLabel *legendas[] = {ui_->lblLegenda0, ui_->lblLegenda1, ui_->lblLegenda2, ui_->lblLegenda3};
    // The legend draws its pictures with the function that linhaStatus uses for the rows, so the
    // two cannot drift apart.
    for (int i = 0; i < 4; ++i) {
        const auto estado = static_cast<EstadoArquivo>(i);
        imagens[i]->setPixmap(iconeEstado(estado).pixmap(16, 16));
        legendas[i]->setText(exportacao::legendaEstado(estado));
    }

    // Error grid: the run's error list, whole rows, the list's own colours.
    modeloErros_ = new QStandardItemModel(0, 7, this);
    // The order of these seven titles is the order in which achado lists its values; change both
    // together.
    modeloErros_->setHorizontalHeaderLabels({QStringLiteral("SEQ"), QStringLiteral("STATUS"), QStringLiteral("TIPO"),
                                             QStringLiteral("ID"), QStringLiteral("ERRO"), QStringLiteral("SOLUCAO"),
                                             QStringLiteral("CORRIGIR")});
    ui_->DBGridLog->setModel(modeloErros_);
    ui_->DBGridLog->verticalHeader()->setDefaultSectionSize(22);
    ui_->DBGridLog->horizontalHeader()->setStretchLastSection(true);
    const int larguras[] = {60, 55, 130, 280, 320, 260};
    // Six widths for seven columns: the last one stretches over what is left.
    for (int i = 0; i < 6; ++i)
        ui_->DBGridLog->setColumnWidth(i, larguras[i]);
    QPalette pal = ui_->DBGridLog->palette();
    pal.setColor(QPalette::Highlight, kCorSelecao);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    ui_->DBGridLog->setPalette(pal);

    ui_->GTodos->setAutoSize(false);
    ui_->gParte->setAutoSize(false);
    for (TEvGauge *g : {ui_->GTodos, ui_->gParte}) {
        g->setGaugeStyle(TEvGaugeStyle::gsBar);
        g->setColor(Qt::white);
        g->setBoxColor(QColor(0x7F, 0xC4, 0xD0));
        g->setShowPercent(true);
        g->Initialize(0, 1);
    }
    ui_->editfim->setCentury(true);
    // The second tab stays hidden until btnGeraArqClick has a refused request to explain.
    ui_->RzPageControl1->setTabVisible(1, false);
    ui_->RzPageControl1->setCurrentIndex(0);
    ui_->btnLiberar->setEnabled(false);
    ui_->btnLiberar->setToolTip(QStringLiteral("Disponível quando a janela de itens enviados estiver instalada."));

    connect(ui_->btnGeraArq, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnGeraArqClick);
    connect(ui_->BitParar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::BitPararClick);
    connect(ui_->btnVisualizar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnVisualizarClick);
    connect(ui_->btnLiberar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnLiberarClick);
    connect(ui_->btnAbrir, &QToolButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnAbrirClick);
    connect(ui_->btnEntidade, &QToolButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::btnEntidadeClick);
    connect(ui_->spGrupo, &QToolButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::spGrupoClick);
    connect(ui_->edEmpresa, &QLineEdit::editingFinished, this, &TfrmGeraArquivoTXTLicitaCon::edEmpresaExit);
    connect(ui_->edgrupo, &QLineEdit::editingFinished, this, &TfrmGeraArquivoTXTLicitaCon::edgrupoExit);
    connect(ui_->cbGeraLicitaconPor, &QComboBox::currentIndexChanged, this,
            &TfrmGeraArquivoTXTLicitaCon::cbGeraLicitaconPorChange);
    connect(ui_->lstStatus, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *, int) { lstStatusDblClick(); });
    // Dragging the handle raises this signal while setSizes does not, so setPercentualSplitter
    // stores its own value. Sizes of 300 and 100 give 75; a total of 0, before any layout, is
    // skipped to avoid dividing by it.
    connect(ui_->RzSplitter1, &QSplitter::splitterMoved, this, [this](int, int) {
        const QList<int> s = ui_->RzSplitter1->sizes();
        const int total = s.value(0) + s.value(1);
        if (total > 0)
            percentual_ = qRound(100.0 * s.value(0) / total);
    });
    // The combo's initial index was set before the signal was connected, so the panels are matched
    // to it by hand.
    cbGeraLicitaconPorChange();
}

// Defined here because the header merely forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TfrmGeraArquivoTXTLicitaCon::~TfrmGeraArquivoTXTLicitaCon() = default;

// Placing the widget in an MDI area gives it a new parent, and at that moment the frame can be
// reached through parentWidget(). Other kinds of parent are left untouched.
bool TfrmGeraArquivoTXTLicitaCon::event(QEvent *e)
{
    // A child of the main window without border icons: the main window's
    // "Sair" closes it, and the title panel names it.
    if (e->type() == QEvent::ParentChange)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    return QWidget::event(e);
}

void TfrmGeraArquivoTXTLicitaCon::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Later shows keep what the user typed. The flag is raised before FormShow so that a nested
    // show event cannot load twice, and closeEvent reads it to know that there are loaded settings
    // to write back.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmGeraArquivoTXTLicitaCon::FormShow()
{
    dm_.recarregaCliente();
    ui_->pTitulo->setText(QStringLiteral("L I C I T A C O N .::: ") + dm_.Mexer + QStringLiteral(" :::. "));

    const auto cfg = ConfiguracaoLicitaCon::le(arquivoConfiguracao_);
    ui_->edCaminho->setText(cfg.CAMINHOLC);
    // Any saved text other than the group's, an empty one included, selects entity.
    ui_->cbGeraLicitaconPor->setCurrentIndex(cfg.GERALICITACONPOR.trimmed() == kPorGrupo ? 1 : 0);
    // Setting the index the combo already has raises no signal, so the panels are refreshed
    // explicitly.
    cbGeraLicitaconPorChange();

    // The status list takes the whole splitter until achado opens the error pane.
    setPercentualSplitter(100);
    // Each request gets a copy of this row, so a change made in the database afterwards reaches a
    // run when FormShow reads it again.
    parametros_ = licitacon::ParametrosLicitaCon::carrega(dm_.Conexao());
    ui_->editfim->setData(_dmLicitacon->hoje());
    // The callback is tested at this point; assigning it later does not enable the button.
    ui_->btnLiberar->setEnabled(static_cast<bool>(abreSelecaoLicit));
}

void TfrmGeraArquivoTXTLicitaCon::gravaConfiguracao()
{
    ConfiguracaoLicitaCon cfg;
    // Holds the status pane's share, not the error pane's. achado reads the same key back when it
    // places the splitter.
    cfg.PNLERRO = QString::number(percentual_);
    cfg.GERALICITACONPOR = ui_->cbGeraLicitaconPor->currentText();
    cfg.CAMINHOLC = ui_->edCaminho->text();
    cfg.grava(arquivoConfiguracao_);
}

void TfrmGeraArquivoTXTLicitaCon::closeEvent(QCloseEvent *e)
{
    // The run processes events between files: closing now would pull the
    // data module from under it. Stop it, and close once it has ended.
    if (executando_) {
        // The flag leaves the close to btnGeraArqClick, which carries it out after the run has
        // returned and its message has been answered.
        fecharAoTerminar_ = true;
        _dmLicitacon->Parar();
        e->ignore();
        return;
    }
    // A window that was never shown has not loaded its settings, and writing would replace the
    // stored ones with the form's initial values.
    if (mostrada_) {
        try {
            gravaConfiguracao();
        } catch (const AppError &) {
            // The settings are a convenience: a read-only folder must not keep the window open.
        }
    }
    QWidget::closeEvent(e);
}

void TfrmGeraArquivoTXTLicitaCon::setPercentualSplitter(int percentual)
{
    percentual_ = qBound(0, percentual, 100);
    const int total = 1000;
    // The splitter treats these as proportions and scales them to its real size: 35 gives 350 and
    // 650, while 100 gives 1000 and 0, which hides the second pane.
    ui_->RzSplitter1->setSizes({total * percentual_ / 100, total - total * percentual_ / 100});
}

void TfrmGeraArquivoTXTLicitaCon::cbGeraLicitaconPorChange()
{
    // Any index but 1 shows the entity panel, even -1 for no selection; btnGeraArqClick is where
    // an index that is neither 0 nor 1 gets refused.
    const bool grupo = ui_->cbGeraLicitaconPor->currentIndex() == 1;
    ui_->PAINELGRUPO->setVisible(grupo);
    ui_->PAINELEMPRESA->setVisible(!grupo);
}

// Tells whether the typed code exists as a group or an entity. Surrounding blanks are ignored, so
// " 12 " looks up 12, while an empty text, "12a" or a number too large for int answers false
// without a query.
bool TfrmGeraArquivoTXTLicitaCon::existeEscopo(bool grupo, const QString &codigo)
{
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    if (!ok)
        return false;
    return dm_.Conexao()
        .first(grupo ? QStringLiteral("SELECT GRUPO FROM TABEMPGRUPO WHERE GRUPO = ?")
                     : QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?"),
               {qint64(numero)})
        .has_value();
}

// Resolves the typed code when editing ends: an empty field clears the name, a known code shows
// it, and an unknown one empties both fields and opens the picker.
void TfrmGeraArquivoTXTLicitaCon::edEmpresaExit()
{
    const QString codigo = ui_->edEmpresa->text().trimmed();
    if (codigo.isEmpty()) {
        ui_->lblNome->clear();
        return;
    }
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    std::optional<db::Row> r;
    if (ok)
        r = dm_.Conexao().first(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, TIPO FROM TABEMPRESA WHERE EMPRESA = ?"),
                                {qint64(numero)});
    // Empty both when the text is not a number and when no row has it. If the picker is then
    // cancelled, the fields stay blank.
    if (!r) {
        ui_->edEmpresa->clear();
        ui_->lblNome->clear();
        btnEntidadeClick();
        return;
    }
    ui_->lblNome->setText(r->text(QStringLiteral("NOME")));
    // A blank type gives a warning and nothing more: code and name remain in the fields.
    if (r->text(QStringLiteral("TIPO")).trimmed().isEmpty())
        messageSink()->show(MessageKind::Warning, QStringLiteral("Geração de Arquivos Texto Interrompido!!!"),
                            QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu "
                                           "\"Cadastro Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE "
                                           "ENTIDADE\""),
                            MessageButton::Ok);
}

// Group counterpart of edEmpresaExit, with the same three outcomes but no type to check.
void TfrmGeraArquivoTXTLicitaCon::edgrupoExit()
{
    const QString codigo = ui_->edgrupo->text().trimmed();
    if (codigo.isEmpty()) {
        ui_->LBLGRUPO->clear();
        return;
    }
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    std::optional<db::Row> r;
    if (ok)
        r = dm_.Conexao().first(QStringLiteral("SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"),
                                {qint64(numero)});
    if (!r) {
        ui_->edgrupo->clear();
        ui_->LBLGRUPO->clear();
        spGrupoClick();
        return;
    }
    ui_->LBLGRUPO->setText(r->text(QStringLiteral("DESCRICAO")));
}

void TfrmGeraArquivoTXTLicitaCon::btnEntidadeClick()
{
    if (!escolheEntidade)
        return;
    // Filling the field from code does not raise editingFinished, so edEmpresaExit will not look
    // the name up and it is set here.
    if (const auto e = escolheEntidade(this)) {
        ui_->edEmpresa->setText(e->codigo);
        ui_->lblNome->setText(e->nome);
    }
}

void TfrmGeraArquivoTXTLicitaCon::spGrupoClick()
{
    if (!escolheGrupo)
        return;
    if (const auto g = escolheGrupo(this)) {
        ui_->edgrupo->setText(g->codigo);
        ui_->LBLGRUPO->setText(g->nome);
        if (ui_->edgrupo->isEnabled())
            ui_->edgrupo->setFocus();
    }
}

void TfrmGeraArquivoTXTLicitaCon::btnAbrirClick()
{
    if (!escolhePasta)
        return;
    const QString pasta = escolhePasta(this);
    // An empty answer means the dialog was cancelled, and the current folder is kept.
    if (!pasta.isEmpty())
        ui_->edCaminho->setText(semSeparadorFinal(QDir::toNativeSeparators(pasta)) + QDir::separator());
}

// Replaces the whole text. btnVisualizarClick and ImprimirErro take their content from this box
// and not from the findings grid.
void TfrmGeraArquivoTXTLicitaCon::mostraErros(const QStringList &linhas)
{
    ui_->mErro->setPlainText(linhas.join(QLatin1Char('\n')));
}

// Checks the scope, stores the settings, lets the data module check the request, then runs the
// export and reports its outcome. It returns when the run is over, although events are handled in
// between.
void TfrmGeraArquivoTXTLicitaCon::btnGeraArqClick()
{
    // Events processed during a run can call this again; a second run would share the data module
    // and the lists with the first.
    if (executando_)
        return;
    // Cleared ahead of the checks, so a refused start does not leave the previous run's errors
    // ready to print.
    ui_->mErro->clear();
    const int indice = ui_->cbGeraLicitaconPor->currentIndex();
    if (indice == 0) {
        if (!existeEscopo(false, ui_->edEmpresa->text())) {
            MostraMensagem(QStringLiteral("Entidade não encontrada."), MessageKind::Information);
            ui_->edEmpresa->setFocus();
            return;
        }
    } else if (indice == 1) {
        if (!existeEscopo(true, ui_->edgrupo->text())) {
            MostraMensagem(QStringLiteral("Grupo não encontrada."), MessageKind::Information);
            ui_->edgrupo->setFocus();
            return;
        }
    } else {
        MostraMensagem(QStringLiteral("Escolha o tipo: Entidade ou Grupo."), MessageKind::Information);
        ui_->cbGeraLicitaconPor->setFocus();
        return;
    }

    // The settings are written when a run starts, as when the window closes.
    try {
        // Comes before the run because achado reads PNLERRO back from this file. A failed write
        // does not stop the export, which then uses whatever the file already holds.
        gravaConfiguracao();
    } catch (const AppError &) {
    }

    licitacon::PedidoLicitaCon pedido;
    // Both codes are passed as typed, even the one in the hidden panel; this field records which
    // kind of scope was chosen.
    pedido.gerarPor = indice == 1 ? exportacao::TipoEscopo::Grupo : exportacao::TipoEscopo::Entidade;
    pedido.empresa = ui_->edEmpresa->text();
    pedido.grupo = ui_->edgrupo->text();
    pedido.dataFim = ui_->editfim->DateText();
    pedido.pasta = ui_->edCaminho->text();
    pedido.parametros = parametros_;

    // Checked before executando_ is raised and the button disabled, so this early return has
    // nothing to restore.
    if (_dmLicitacon->TEM_ERRO(pedido)) {
        mostraErros(_dmLicitacon->mErro());
        ui_->RzPageControl1->setTabVisible(1, true);
        ui_->RzPageControl1->setCurrentIndex(1);
        ui_->mErro->setFocus();
        return;
    }
    ui_->RzPageControl1->setCurrentIndex(0);

    executando_ = true;
    ui_->btnGeraArq->setEnabled(false);
    // Restores the window when the block below ends, whether the run returns or throws. Without it
    // an exception would leave executando_ set, and the window could neither start another run nor
    // close.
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
        Finalmente finalmente{*this};
        // The observer calls arrive inside this call. The block closes right after it, so the
        // gauges are reset and the button is back before a message box opens.
        r = _dmLicitacon->GERA_LICITACON(*registroGeradores);
    }

    // Errors offer the printable list, and success or nothing exported hides it. Any other
    // outcome, such as a stopped run, leaves the button as it was.
    if (r.desfecho == exportacao::Desfecho::ComErro) {
        ui_->btnVisualizar->setVisible(true);
        mostraErros(r.memo);
    } else if (r.desfecho == exportacao::Desfecho::Sucesso || r.desfecho == exportacao::Desfecho::NadaExportado) {
        ui_->btnVisualizar->setVisible(false);
    }
    MostraMensagem(r.mensagem, r.tipo);
    // Reached after the message, so a user who closed during the run still sees its result. The
    // flag is lowered first, or a window that is shown again would close after its next run.
    if (fecharAoTerminar_) {
        fecharAoTerminar_ = false;
        // Inside an MDI area the frame is closed, and it passes the close on to this widget.
        // closeEvent therefore runs either way, now with executando_ false.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    }
}

void TfrmGeraArquivoTXTLicitaCon::BitPararClick()
{
    // This is a request: the window returns to its idle state once GERA_LICITACON has come back to
    // btnGeraArqClick.
    _dmLicitacon->Parar();
    QCoreApplication::processEvents();
}

void TfrmGeraArquivoTXTLicitaCon::btnVisualizarClick()
{
    if (ui_->mErro->toPlainText().trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("Nenhuma Erro foi Encontrada."), MessageKind::Information);
        return;
    }
    ImprimirErro();
}

QString TfrmGeraArquivoTXTLicitaCon::ImprimirErro()
{
    // The name is fixed, so each report replaces the previous one. It is appended without a
    // separator, which pastaUsuario() must therefore supply.
    const QString arquivo = exportacao::pastaUsuario() + QStringLiteral("RELACAO_PROBLEMAS_LICITACON.pdf");
    // Zero pages means that painting could not start on the file, for example at a path that
    // cannot be written.
    if (licitacon::GravaRelErrosPdf(arquivo, _dmLicitacon->cabecalhoRelErros(), ui_->mErro->toPlainText()) == 0) {
        MostraMensagem(QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(arquivo) +
                           QStringLiteral("."),
                       MessageKind::Error);
        return {};
    }
    if (abrePdf)
        abrePdf(arquivo);
    return arquivo;
}

void TfrmGeraArquivoTXTLicitaCon::btnLiberarClick()
{
    const bool grupo = ui_->cbGeraLicitaconPor->currentIndex() == 1;
    const QString codigo = (grupo ? ui_->edgrupo : ui_->edEmpresa)->text().trimmed();
    if (codigo.isEmpty()) {
        messageSink()->show(MessageKind::Information, QStringLiteral("Atenção"),
                            grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!")
                                  : QStringLiteral("Informe a Entidade Contábil!"),
                            MessageButton::Ok);
        (grupo ? ui_->edgrupo : ui_->edEmpresa)->setFocus();
        return;
    }
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    // A code that is not a number gets a result without identity and with the not-found text, so
    // the branch below handles it like a refusal from CarregaEscopo.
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
        messageSink()->show(MessageKind::Information, QStringLiteral("Atenção"), texto, MessageButton::Ok);
        return;
    }
    if (abreSelecaoLicit)
        abreSelecaoLicit(carga.identidade->FILTRO_EMPRESA);
}

void TfrmGeraArquivoTXTLicitaCon::lstStatusDblClick()
{
    const QTreeWidgetItem *item = ui_->lstStatus->currentItem();
    if (!item)
        return;
    // Column 4 holds the path and stays empty until linhaStatus receives a detailed line. The file
    // may also have been moved or deleted since the run.
    const QString arquivo = item->text(4).trimmed();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    // Read at every double click, so a changed editor setting applies without reopening the
    // window.
    const IniFile kvol = IniFile::load(findFileNoCase(programFolder(), QStringLiteral("KVOL.INI")));
    const QString editor = kvol.value(QStringLiteral("QORVA"), QStringLiteral("BLOCO_NOTAS")).trimmed();
    // The whole value is taken as the program's path; one with arguments behind it would fail the
    // existence test.
    if (editor.isEmpty() || !QFileInfo::exists(editor) || !executaPrograma)
        return;
    executaPrograma(editor, {QDir::toNativeSeparators(arquivo)});
}

// --- What the run shows ------------------------------------------------------

void TfrmGeraArquivoTXTLicitaCon::inicioExecucao()
{
    ui_->lstStatus->clear();
    // Removing the rows keeps the column titles, which the model's clear() would drop as well.
    modeloErros_->removeRows(0, modeloErros_->rowCount());
    ui_->lblStatus->clear();
    repaint();
}

void TfrmGeraArquivoTXTLicitaCon::linhaStatus(int indice, const exportacao::LinhaStatus &linha)
{
    // The first report for an index creates its row and later ones update it. New rows go to the
    // end, so indices have to start at 0 and arrive without gaps: index 5 with three rows present
    // would land in row 3, and the next report for 5 would add another.
    QTreeWidgetItem *item = ui_->lstStatus->topLevelItem(indice);
    if (!item) {
        item = new QTreeWidgetItem(ui_->lstStatus);
        item->setText(0, linha.arquivo);
        ui_->lstStatus->scrollToItem(item);
        ui_->lstStatus->setFocus();
    }
    item->setIcon(0, iconeEstado(linha.estado));
    item->setToolTip(0, exportacao::legendaEstado(linha.estado));
    // A line without details changes just the picture and its hint, leaving the other columns as
    // they were.
    if (linha.detalhada) {
        item->setText(1, QString::number(linha.linhas));
        item->setText(2, linha.dataTexto());
        item->setText(3, linha.tamanho);
        item->setText(4, QDir::toNativeSeparators(linha.caminho));
    }
}

void TfrmGeraArquivoTXTLicitaCon::progressoArquivo(int posicao, int maximo)
{
    // The maximum is raised to at least 1, so a file with no records still gives the gauge a range
    // that is not empty.
    ui_->gParte->Initialize(0, std::max(1, maximo));
    ui_->gParte->setProgress(posicao);
    // Painted at once, since an ordinary update would wait until the run next processes events.
    ui_->gParte->repaint();
}

void TfrmGeraArquivoTXTLicitaCon::progressoGeral(int posicao, int maximo)
{
    // Same minimum range as for the single file: a run with nothing to do shows 0 of 1.
    ui_->GTodos->Initialize(0, std::max(1, maximo));
    ui_->GTodos->setProgress(posicao);
    ui_->GTodos->repaint();
}

void TfrmGeraArquivoTXTLicitaCon::legenda(const QString &texto)
{
    ui_->lblStatus->setText(texto);
    ui_->lblStatus->repaint();
}

void TfrmGeraArquivoTXTLicitaCon::achado(const exportacao::Achado &a)
{
    // Taken before the row is appended, so it is the new row's index: 0 is record 1 and gets the
    // light colour.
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
    // The model takes ownership of the items here, so they are not deleted by hand.
    modeloErros_->appendRow(itens);
    // The first finding opens the error pane below the status list.
    setPercentualSplitter(
        licitacon::PercentualPainelErro(ConfiguracaoLicitaCon::le(arquivoConfiguracao_).PNLERRO));
}

// Called by the run to let the stop button, a close request and repaints through. The guards on
// executando_ exist because of this.
void TfrmGeraArquivoTXTLicitaCon::processaEventos() { QCoreApplication::processEvents(); }

} // namespace qorva
