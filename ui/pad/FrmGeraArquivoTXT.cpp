/*
 * Drives the window that writes the PAD text files for an entity or a group, keeps the code tables
 * on their tabs and loads the previous year's files. Handlers take a snapshot of the controls with
 * pedido, have it validated, and work from the validated result. A run or an import executes
 * inside the click handler: travaDuranteExecucao holds back input through an application-wide
 * event filter, and the progress callbacks process events so that the stop button still answers.
 * Findings gather in errosExecucao_, and the outcome decides whether the error page opens or the
 * program ends. Leaving the scope's code reads the code tables again and may refresh the previous
 * year's counts.
 */
#include "FrmGeraArquivoTXT.h"

#include "AbaTabelaCodigo.h"
#include "ArquivoAnterior.h"
#include "ArquivosAuxiliares.h"
#include "ImportacaoAnterior.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "DadosAnteriores.h"
#include "DestinoMensagensEmDialogo.h"
#include "DialogosQt.h"
#include "EscopoExportacao.h"
#include "FrmBVMOVANT.h"
#include "GeradoresBVMOVANT.h"
#include "ArquivoIni.h"
#include "ItensPAD.h"
#include "DestinoMensagens.h"
#include "TrataErro.h"
#include "funcoes.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qorva {

using exportacao::comSeparadorFinal;

namespace {

const QString kSecao = QStringLiteral("QORVA");
// FormShow compares the saved GERAPADPOR with this text, while gravaConfiguracao saves the combo's
// own text. The second entry of the combo must therefore read exactly like this, or the choice of
// a group is not restored.
const QString kPorGrupo = QStringLiteral("GRUPO DE ENTIDADE");

// One finding of the run as a line of the error page, with its correction below.
QStringList linhasAchado(const exportacao::Achado &a)
{
    // With TIPO "A", ID "12" and ERRO "x" the line reads "A - 12: x"; a blank ID gives "A: x".
    QString linha = a.TIPO.trimmed();
    if (!a.ID.trimmed().isEmpty())
        linha += QStringLiteral(" - ") + a.ID.trimmed();
    linha += QStringLiteral(": ") + a.ERRO.trimmed();
    QStringList l{linha};
    // SOLUCAO only decides whether there is a second line; its text comes from CORRIGIR. A finding
    // thus yields one or two lines.
    if (!a.SOLUCAO.trimmed().isEmpty())
        l << QStringLiteral("    Correção: ") + a.CORRIGIR().trimmed();
    return l;
}

// What a code-table load shows: its file in the status label, its lines in
// the file gauge, and each table loaded with its new rows on its tab.
class CargaNaJanela : public pad::ObservadorCarga {
public:
    CargaNaJanela(exportacao::PainelExecucao &painel, std::function<void(pad::TabelaCodigo)> carregada)
        : painel_(painel), carregada_(std::move(carregada))
    {
    }
    void legenda(const QString &t) override { painel_.mostraLegenda(t); }
    void progressoArquivo(int posicao, int maximo) override { painel_.progressoArquivo(posicao, maximo); }
    void tabelaCarregada(pad::TabelaCodigo t) override { carregada_(t); }

private:
    // Held by reference: the observer is a local of the handler that loads, so the window's panel
    // outlives it.
    exportacao::PainelExecucao &painel_;
    std::function<void(pad::TabelaCodigo)> carregada_;
};

} // namespace

TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(Tdm &dm, QWidget *parent)
    : JanelaExportacao(dm, parent), ui_(std::make_unique<Ui::TfrmGeraArquivoTXT>())
{
    ui_->setupUi(this);
    // Made before anything that asks for the fiscal year or a month's period, as the call at the
    // end of this constructor does. The window is passed as the observer, so the run reports back
    // to it.
    dmPAD_ = std::make_unique<pad::ExportacaoPAD>(dm_, static_cast<exportacao::ObservadorExportacao *>(this));

    // Kept in a replaceable function. The timer is bound to the main window, so the close is
    // dropped if that window is gone by then; without a main window the application itself is told
    // to quit.
    encerraPrograma = [this] {
        // Told now, done once the handler that asked has returned.
        if (auto *principal = qobject_cast<QMainWindow *>(window()))
            QTimer::singleShot(0, principal, [principal] { principal->close(); });
        QCoreApplication::quit();
    };

    // The 27 items, in the order the run writes them.
    for (const auto &item : pad::ItensPAD()) {
        // The text is also the item's key: itensMarcados answers these texts and the run receives
        // them, so a name changed for display would change what is asked for.
        auto *it = new QListWidgetItem(item.nome, ui_->ckItens);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // Row after row, as many as the page's width takes, each column as wide
    // as the longest name beside its box: the list never scrolls sideways,
    // and scrolls down only when the previous period's rows (F7) leave the
    // page a few lines.
    ui_->ckItens->setFlow(QListView::LeftToRight);
    ui_->ckItens->setWrapping(true);
    int largura = 0;
    for (int i = 0; i < ui_->ckItens->count(); ++i)
        largura = std::max(largura, ui_->ckItens->fontMetrics().horizontalAdvance(ui_->ckItens->item(i)->text()));
    const int caixa = ui_->ckItens->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                      ui_->ckItens->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    // With a box of 13, a spacing of 6 and a longest name of 100 pixels, each cell is 159 wide and
    // 26 high.
    ui_->ckItens->setGridSize(QSize(caixa + largura + 40, 26));

    // Status list and its legend.
    auto *lista = ui_->lstStatus;
    lista->setColumnWidth(0, 200);
    lista->setColumnWidth(1, 80);
    lista->setColumnWidth(2, 100);
    lista->setColumnWidth(3, 100);
    lista->header()->setStretchLastSection(true);
    ligaControles(exportacao::controlesDe(*ui_));
    for (TEvDateEdit *ed : {ui_->edIni, ui_->edFim}) {
        ed->setCentury(true);
        ed->setShowButton(true);
        exportacao::RecusaDiaInexistente(ed);
        // A period typed outside the chosen month is the user's to choose, but
        // never without a word.
        connect(ed, &QLineEdit::editingFinished, this, [this, ed] { avisaForaDoMes(ed); });
    }

    // Hidden until their moment: the error button after a run with findings;
    // the previous-year loads and counts after F7 or when the scope is left.
    for (QWidget *w : std::initializer_list<QWidget *>{ui_->btnVisualizar, ui_->btnArqAuxAnt,
                                                        ui_->btnCarregarArquivoAnoAnt, ui_->btnCarregarArquivoBMOVANT,
                                                        ui_->GroupBoxArquivosAnt})
        w->setVisible(false);
    const int erro = ui_->pgPrincipal->indexOf(ui_->tsErro);
    ui_->pgPrincipal->setTabVisible(erro, false);
    // The code tables, each on its own tab, in the order of TabelaCodigo.
    const QWidget *paginas[] = {ui_->tsFuncao, ui_->tsOrgao,     ui_->tsPrograma, ui_->tsProjAtiv,
                                ui_->tsRubrica, ui_->tsSubFuncao, ui_->tsUnidOrcam};
    // Two orders must agree here. The page is picked by the numeric value of def.id, so id 2 goes
    // to tsPrograma, while abasCodigos_ grows in the order of the definitions and abaCodigo later
    // indexes it by the same value.
    for (const auto &def : pad::TabelasCodigos()) {
        auto *pagina = const_cast<QWidget *>(paginas[static_cast<int>(def.id)]);
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(0, 0, 0, 0);
        // The page is the parent of its tab widget; abaMostrada and mostraAbaCodigo rely on that
        // to get from one to the other.
        auto *aba = new AbaTabelaCodigo(
            def.id, dm_.Conexao(), [this](bool avisa) { return escopoEscolhido(avisa); },
            [this] { return dmPAD_->exercicio(); }, pagina);
        layout->addWidget(aba);
        abasCodigos_.push_back(aba);
    }
    // Chosen before currentChanged is connected, so that opening the window does not run
    // abaMostrada.
    ui_->pgPrincipal->setCurrentWidget(ui_->tsGerador);
    connect(ui_->pgPrincipal, &QTabWidget::currentChanged, this, &TfrmGeraArquivoTXT::abaMostrada);

    connect(ui_->CboMesSIAPC, &QComboBox::currentIndexChanged, this, &TfrmGeraArquivoTXT::CboMesSIAPCChange);
    // A change of scope type has two receivers, called in the order of connection: first the right
    // panel is shown, then the code tables are read for the new scope.
    connect(ui_->cbGeraPadPor, &QComboBox::currentIndexChanged, this, &TfrmGeraArquivoTXT::CboMesSIAPCChange);
    connect(ui_->cbGeraPadPor, &QComboBox::currentIndexChanged, this, &TfrmGeraArquivoTXT::abreTabelasCodigos);
    connect(ui_->ckTodos, &QCheckBox::clicked, this, &TfrmGeraArquivoTXT::ckTodosClick);
    connect(ui_->btnAbrirAnt, &QToolButton::clicked, this, &TfrmGeraArquivoTXT::btnAbrirAntClick);
    connect(ui_->btnArqAuxAnt, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnCarregarArquivoClick);
    connect(ui_->btnCarregarArquivoAnoAnt, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnCarregarArquivoANTClick);
    connect(ui_->btnGeraArq, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnGeraArqClick);
    connect(ui_->btnCarregarArquivoBMOVANT, &QPushButton::clicked, this,
            &TfrmGeraArquivoTXT::btnCarregarArquivoBMOVANTClick);
    // Answers 0 to export, 1 to create and 2 to give up; btnCarregarArquivoBMOVANTClick acts on
    // these numbers.
    escolheOpcaoBVMOVANT = [](QWidget *pai, const QString &titulo, const QString &exportar) {
        QMessageBox m(QMessageBox::Question, titulo, QStringLiteral("O que fazer ? "), QMessageBox::NoButton, pai);
        QPushButton *e = m.addButton(exportar, QMessageBox::AcceptRole);
        QPushButton *c = m.addButton(QStringLiteral("&Criar Arquivo"), QMessageBox::AcceptRole);
        QPushButton *x = m.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
        // At least these widths, more for a longer text ("Exportar Arquivo : 2021").
        e->setMinimumWidth(150);
        c->setMinimumWidth(150);
        x->setMinimumWidth(80);
        for (QPushButton *b : {e, c})
            b->setCursor(Qt::PointingHandCursor);
        // Esc and the box's close button count as pressing Cancel, which ends in the answer 2.
        m.setEscapeButton(x);
        TituloInteiro(m);
        m.exec();
        return m.clickedButton() == e ? 0 : m.clickedButton() == c ? 1 : 2;
    };
    mostraBVMOVANT = [](TFrmBVMOVANT &janela) { janela.exec(); };
    connect(ui_->btnParar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnPararClick);
    connect(ui_->btnVisualizar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnVisualizarClick);
    // F7 and F8 act wherever the focus is inside the window.
    for (int tecla : {int(Qt::Key_F7), int(Qt::Key_F8)}) {
        auto *atalho = new QShortcut(QKeySequence(tecla), this);
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QShortcut::activated, this, [this, tecla] { FormKeyDown(tecla); });
    }
    // Enter and the arrows move between the edits.
    for (QWidget *w : std::initializer_list<QWidget *>{ui_->edEmpresa, ui_->edgrupo, ui_->edIni, ui_->edFim,
                                                        ui_->edCaminhoAnt})
        w->installEventFilter(this);
    // Brings the dates and the scope panels in line with the combos' initial choice, for which no
    // change signal came.
    CboMesSIAPCChange();
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT()
{
    // The filter sits on the application only while executando_ is set.
    if (executando_)
        qApp->removeEventFilter(this);
}

QStringList TfrmGeraArquivoTXT::itensMarcados() const
{
    // The names come in list order, whatever the order in which the boxes were ticked.
    QStringList l;
    for (int i = 0; i < ui_->ckItens->count(); ++i)
        if (ui_->ckItens->item(i)->checkState() == Qt::Checked)
            l << ui_->ckItens->item(i)->text();
    return l;
}

// --- Show, activation, keys and close ----------------------------------------

void TfrmGeraArquivoTXT::primeiraExibicao()
{
    // FormShow must come first: it loads parametros_, from which FormActivate chooses the form.
    FormShow();
    FormActivate();
    // The panel stays as the user left it while message boxes and dialogs
    // come and go over the window (and while another program has the
    // focus); the form is chosen again only when the user comes back from
    // another of the program's windows.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *ativa) {
        // No active subwindow means that the focus left for a dialog or another program, which
        // does not count as leaving this window.
        if (!ativa)
            return;
        // deixada_ remembers that another subwindow was active. Going to one sets it; coming back
        // reads and clears it, so FormActivate runs once per return and not again when this window
        // is activated twice in a row.
        if (ativa != sub)
            deixada_ = true;
        else if (std::exchange(deixada_, false))
            FormActivate();
    });
}

void TfrmGeraArquivoTXT::FormShow()
{
    dm_.recarregaCliente();
    ui_->pTitulo->setText(QStringLiteral("          S I A P C .::: ") + TextoDoExercicio(dmPAD_->exercicio()) +
                           QStringLiteral(" :::. "));

    const ArquivoIni ini = ArquivoIni::carrega(arquivoConfiguracao_);
    ui_->edCaminhoAnt->setText(ini.valor(kSecao, QStringLiteral("CAMINHO_ANT")));
    // Anything saved other than the group's text, a missing value included, selects the entity. If
    // the index changes, the combo's signals already run their handlers.
    ui_->cbGeraPadPor->setCurrentIndex(ini.valor(kSecao, QStringLiteral("GERAPADPOR")) == kPorGrupo ? 1 : 0);
    // Called outright because the combo gives no signal when the saved choice is the one already
    // selected.
    CboMesSIAPCChange();

    parametros_ = pad::ParametrosPAD::carrega(dm_.Conexao());
    ui_->edCaminho->setText(parametros_.PATH_ARQUIVO_EXEC_UG);

    // Only with an output path defined are all the items ticked; otherwise the boxes are left as
    // they are and the user is sent to the parameters.
    if (!parametros_.PATH_ARQUIVO_EXEC_UG.trimmed().isEmpty()) {
        ui_->ckTodos->setChecked(true);
        ckTodosClick();
    } else {
        MostraMensagem(QStringLiteral("Atenção.! Caminho padrão para geração dos arquivos, não foi definido \r"
                                      "Acesse Menu Principal\\Configuração\\Parâmetros"),
                       TipoMensagem::Informacao);
    }
}

// Chooses the form of the previous year's data by sending the window the same key the user could
// press: F7 for the tables, F8 for the files.
void TfrmGeraArquivoTXT::FormActivate()
{
    if (executando_)
        return;
    // The parameter's form of previous-period data: at the first show and
    // when the user comes back from another window (primeiraExibicao).
    if (parametros_.importaDasTabelas) {
        // Marks the coming F7 as the window's own; FormKeyDown reads the mark and clears it.
        Chamou = QStringLiteral("Abertura");
        FormKeyDown(Qt::Key_F7);
    } else {
        FormKeyDown(Qt::Key_F8);
    }
}

// Switches between taking the previous year from tables (F7) and from files (F8). An F7 sent at
// opening in the table form hides the loading controls; one pressed by the user shows them,
// because Chamou is empty by then. Nothing changes while a run goes on.
void TfrmGeraArquivoTXT::FormKeyDown(int key)
{
    if (executando_)
        return;
    if (key == Qt::Key_F7) {
        ImpArqAntTabela_ = true;
        // In the table form the previous year's folder is not needed at opening.
        const bool abertura = parametros_.importaDasTabelas && Chamou == QLatin1String("Abertura");
        ui_->gbArqAnt->setVisible(!abertura);
        ui_->btnArqAuxAnt->setVisible(!abertura);
        ui_->btnCarregarArquivoAnoAnt->setVisible(!abertura);
        ui_->GroupBoxArquivosAnt->setVisible(!abertura);
        ui_->btnCarregarArquivoBMOVANT->setVisible(!abertura);
        botoesAnoAnt_ = !abertura;
        Chamou.clear();
        ui_->GroupBoxArquivosAnt->setTitle(QStringLiteral("Arquivos principais do exercício anterior : ") +
                                           QString::number(dmPAD_->exercicio() - 1));
        // The labels go back to zero first: without a scope MostrarQtdeRegistrosAnt leaves them
        // alone, and the counts of an earlier scope would stay.
        const pad::ContagemAnt zeros{};
        const QStringList textos = pad::RotulosQtdeRegistrosAnt(zeros);
        const QList<QLabel *> rotulos = rotulosAnt();
        for (int i = 0; i < rotulos.size(); ++i)
            rotulos[i]->setText(textos[i]);
        MostrarQtdeRegistrosAnt();
    } else if (key == Qt::Key_F8) {
        ImpArqAntTabela_ = false;
        botoesAnoAnt_ = false;
        ui_->btnArqAuxAnt->setVisible(false);
        ui_->btnCarregarArquivoBMOVANT->setVisible(false);
        ui_->btnCarregarArquivoAnoAnt->setVisible(false);
        ui_->GroupBoxArquivosAnt->setVisible(false);
    }
}

// The order is that of the texts from RotulosQtdeRegistrosAnt, as the two lists are paired by
// index.
QList<QLabel *> TfrmGeraArquivoTXT::rotulosAnt() const
{
    return {ui_->BREC_ANTLabel, ui_->REC_ANTLabel, ui_->BRUB_ANTLabel, ui_->BVER_ANTLabel, ui_->BVMOVANTLabel};
}

// Does nothing unless the user's F7 made the loading controls visible. The scope is asked for
// silently, since this runs as a side effect of other actions; without one the group is shown with
// the labels untouched.
void TfrmGeraArquivoTXT::MostrarQtdeRegistrosAnt()
{
    if (!botoesAnoAnt_)
        return;
    const std::optional<exportacao::Escopo> escopo = escopoEscolhido(false);
    ui_->GroupBoxArquivosAnt->setVisible(true);
    if (!escopo)
        return;
    try {
        const QStringList textos = pad::RotulosQtdeRegistrosAnt(pad::GetQtdeRegistrosAnt(dm_.Conexao(), *escopo));
        const QList<QLabel *> rotulos = rotulosAnt();
        for (int i = 0; i < rotulos.size(); ++i)
            rotulos[i]->setText(textos[i]);
    } catch (...) {
        AppException(std::current_exception());
    }
}

// Runs when the user leaves the entity or group code, and only under the parameter that takes last
// year from the tables. The counts found for the scope decide which loading controls appear.
void TfrmGeraArquivoTXT::escopoDeixadoFormaNova()
{
    const std::optional<exportacao::Escopo> escopo = escopoEscolhido(false);
    if (!escopo || !parametros_.importaDasTabelas)
        return;
    pad::ContagemAnt c;
    try {
        c = pad::GetQtdeRegistrosAnt(dm_.Conexao(), *escopo);
    } catch (...) {
        // A count that cannot be read must not pick the form: it stays as it was.
        AppException(std::current_exception());
        return;
    }
    arqAuxAnt_ = pad::HabilitaArqAuxCadAnt(c);
    ui_->btnArqAuxAnt->setVisible(arqAuxAnt_);
    ui_->gbArqAnt->setVisible(pad::HabilitaArqAuxMovAnt(c, ImpArqAntTabela_));
    MostrarQtdeRegistrosAnt();
    // The warning needs all five counts to be empty: 0, 0, 3, 0, 0 gives no message.
    if (c[0] <= 0 && c[1] <= 0 && c[2] <= 0 && c[3] <= 0 && c[4] <= 0)
        MostraMensagem(pad::kAvisoFormaNovaSemDados, TipoMensagem::Informacao);
}

void TfrmGeraArquivoTXT::gravaConfiguracao()
{
    // The file is read again and just these two values are set on it before it is saved.
    ArquivoIni ini = ArquivoIni::carrega(arquivoConfiguracao_);
    ini.defineValor(kSecao, QStringLiteral("CAMINHO_ANT"), ui_->edCaminhoAnt->text());
    ini.defineValor(kSecao, QStringLiteral("GERAPADPOR"), ui_->cbGeraPadPor->currentText());
    ini.grava(arquivoConfiguracao_);
}

// After a run with findings the program ends only when this window is closed. encerrado_ makes
// sure the end is asked for once, even when btnGeraArqClick has already done so.
void TfrmGeraArquivoTXT::fechada()
{
    if (encerrarAoFechar_ && !encerrado_ && encerraPrograma) {
        encerrado_ = true;
        encerraPrograma();
    }
}

// Serves two installations at once: on the application during a run, where it sees the events of
// every object, and on the five edits at other times. The blocking test comes first, so navigation
// keys do not work during a run.
bool TfrmGeraArquivoTXT::eventFilter(QObject *o, QEvent *e)
{
    if (executando_ && bloqueiaDuranteExecucao(o, e))
        return true;
    // The type of the object is tested before the cast, because the application-wide filter also
    // brings objects that are not widgets.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget *>(o)->window() == window()) {
        auto *w = static_cast<QWidget *>(o);
        const int k = static_cast<QKeyEvent *>(e)->key();
        const bool navega = w == ui_->edEmpresa || w == ui_->edgrupo || w == ui_->edIni || w == ui_->edFim ||
                            w == ui_->edCaminhoAnt;
        if (navega && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down || k == Qt::Key_Up)) {
            // Up goes to the previous control; Enter and Down go to the next. The key is consumed
            // so that the edit does not act on it as well.
            focusNextPrevChild(k != Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Answers true for an event that must not get through while a run goes on. Painting, timers and
// whatever else is not listed pass, so the window keeps drawing itself.
bool TfrmGeraArquivoTXT::bloqueiaDuranteExecucao(QObject *o, QEvent *e) const
{
    switch (e->type()) {
    case QEvent::Close:
        // Neither this window nor the windows around it close while the run goes on.
        if (o->isWidgetType() && (o == this || static_cast<QWidget *>(o)->isAncestorOf(this))) {
            // A close event starts out accepted; swallowing it without ignore would still let the
            // window close.
            e->ignore();
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu: {
        // Input reaches the native window object before the widget. It is let through there and
        // judged when it arrives at the widget, where the stop button can be told from the rest.
        if (!o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w == ui_->btnParar)
            return false;
        // A message box raised during the run must still be answerable.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isAncestorOf(w))
            return false;
        return true;
    }
    case QEvent::Shortcut:
        // Only the stop button's own mnemonic.
        return o != ui_->btnParar;
    default:
        return false;
    }
}

// Holds or releases the window. Disabling the controls shows that they are out of use, while the
// filter also stops what is not in this list. The handlers that hold it must release it on every
// way out, exceptions included, or the window would accept nothing but the stop button.
void TfrmGeraArquivoTXT::travaDuranteExecucao(bool trava)
{
    executando_ = trava;
    for (QWidget *w : std::initializer_list<QWidget *>{ui_->gbMes, ui_->gbPeriodo, ui_->gbGerarPor,
                                                        ui_->PAINELEMPRESA, ui_->PAINELGRUPO, ui_->gbArqAnt,
                                                        ui_->tsArquivo, ui_->btnGeraArq, ui_->btnVisualizar})
        w->setEnabled(!trava);
    if (trava)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// --- Choices -----------------------------------------------------------------

void TfrmGeraArquivoTXT::CboMesSIAPCChange()
{
    // Entry 0 is month 1; with nothing selected the index is -1, the month is 0 and the dates stay
    // as they are. The handler also serves the scope type combo, so a change there puts the
    // month's own period back into the dates.
    const int mes = ui_->CboMesSIAPC->currentIndex() + 1;
    if (mes >= 1 && mes <= 12) {
        if (const auto periodo = dmPAD_->periodoDoMes(mes)) {
            ui_->edIni->setData(periodo->first);
            ui_->edFim->setData(periodo->second);
        } else {
            // No fiscal year to put the month in: the validation says so.
            ui_->edIni->setDateValue(dateed::kDataVazia);
            ui_->edFim->setDateValue(dateed::kDataVazia);
        }
    }
    const bool grupo = ui_->cbGeraPadPor->currentIndex() == 1;
    ui_->PAINELEMPRESA->setVisible(!grupo);
    ui_->PAINELGRUPO->setVisible(grupo);
}

// Warns about a valid date outside the chosen month without changing it. With March chosen, 05/04
// gives the message once; another date outside March gives it again.
void TfrmGeraArquivoTXT::avisaForaDoMes(TEvDateEdit *ed)
{
    const int mes = ui_->CboMesSIAPC->currentIndex() + 1;
    const QDate d = ed->data();
    if (mes < 1 || !d.isValid() || d == avisada_.value(ed))
        return;
    if (const auto periodo = dmPAD_->periodoDoMes(mes); periodo && d >= periodo->first && d <= periodo->second)
        return;
    // Noted before the message is shown, since the message takes the focus and can raise
    // editingFinished again for the same date.
    avisada_[ed] = d;
    MostraMensagem(QStringLiteral("A data %1 está fora do Mês de Referência (%2 de %3).")
                       .arg(d.toString(QStringLiteral("dd/MM/yyyy")), ui_->CboMesSIAPC->currentText().mid(5),
                            TextoDoExercicio(dmPAD_->exercicio())),
                   TipoMensagem::Informacao);
}

void TfrmGeraArquivoTXT::ckTodosClick()
{
    const Qt::CheckState estado = ui_->ckTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < ui_->ckItens->count(); ++i)
        ui_->ckItens->item(i)->setCheckState(estado);
}

// Stops at the code tables; the previous year's counts are refreshed when the code's edit is left.
void TfrmGeraArquivoTXT::escolhaFeita() { abreTabelasCodigos(); }

// After the base window has handled the code, the entity's type decides: without one the code tabs
// are emptied and nothing more is read. Otherwise the tables are opened and, if that worked, the
// previous year's form is reviewed.
void TfrmGeraArquivoTXT::edEmpresaExit()
{
    JanelaExportacao::edEmpresaExit();
    // An entity without a type stops at the warning: its code tables are not read.
    bool ok = false;
    const int codigo = ui_->edEmpresa->text().trimmed().toInt(&ok);
    if (ok) {
        try {
            const auto r = exportacao::BuscaEscopo(dm_.Conexao(), {exportacao::TipoEscopo::Entidade, codigo});
            if (r && !r->tipo) {
                for (AbaTabelaCodigo *a : abasCodigos_)
                    a->limpa();
                return;
            }
        } catch (const std::exception &) {
            // Read again below, where a failure is told.
        }
    }
    if (abreTabelasCodigos())
        escopoDeixadoFormaNova();
}

void TfrmGeraArquivoTXT::edgrupoExit()
{
    JanelaExportacao::edgrupoExit();
    if (abreTabelasCodigos())
        escopoDeixadoFormaNova();
}

// --- Code tables -------------------------------------------------------------

std::optional<exportacao::Escopo> TfrmGeraArquivoTXT::escopoEscolhido(bool avisa)
{
    // Validates just the scope part of a fresh snapshot. Callers acting in the background pass
    // false and get no value in silence; with true the reasons are shown and also added to the
    // error page's text, without opening that page.
    pad::ValidacaoPAD v;
    if (pad::ValidaGerarPADPor(pedido(), v))
        return v.rascunho.escopo;
    if (avisa) {
        for (const auto &a : v.avisos)
            MostraMensagem(a.texto, a.tipo);
        for (const QString &linha : v.mErro)
            ui_->mErro->appendPlainText(linha);
    }
    return std::nullopt;
}

AbaTabelaCodigo *TfrmGeraArquivoTXT::abaCodigo(pad::TabelaCodigo t) const
{
    // Works because the tabs were created in the order of the enumeration; at throws for a value
    // beyond them.
    return abasCodigos_.at(static_cast<std::size_t>(t));
}

// Finds the tab by the panel name in its table's definition. An unknown name gives null, and
// FechaPanel and DesabilitaBotoes then do nothing.
AbaTabelaCodigo *TfrmGeraArquivoTXT::abaPorPainel(const QString &Panel) const
{
    for (AbaTabelaCodigo *a : abasCodigos_)
        if (a->definicao().painel == Panel)
            return a;
    return nullptr;
}

// True while any code tab has its edit panel open; the run and the load of the code tables refuse
// to start then.
bool TfrmGeraArquivoTXT::VerificaPanelEdicao() const
{
    for (const AbaTabelaCodigo *a : abasCodigos_)
        if (a->editando())
            return true;
    return false;
}

void TfrmGeraArquivoTXT::FechaPanel(const QString &Panel)
{
    if (AbaTabelaCodigo *a = abaPorPainel(Panel))
        a->FechaPanel();
}

void TfrmGeraArquivoTXT::DesabilitaBotoes(const QString &Panel, bool Habilita)
{
    if (AbaTabelaCodigo *a = abaPorPainel(Panel))
        a->DesabilitaBotoes(Habilita);
}

// Reads the code tables for the chosen scope and hands each to its tab. False means that the
// opening failed and the user was told; having no scope is not a failure, so the tabs are emptied
// and the answer is true.
bool TfrmGeraArquivoTXT::abreTabelasCodigos()
{
    const std::optional<exportacao::Escopo> escopo = escopoEscolhido(false);
    if (!escopo) {
        for (AbaTabelaCodigo *a : abasCodigos_)
            a->limpa();
        return true;
    }
    // Receives the tables one at a time and passes them to the window; a local type is enough, as
    // it is used for this call only.
    struct Destino : pad::DestinoAuxiliares {
        TfrmGeraArquivoTXT *w;
        void tabelaAberta(pad::TabelaCodigo t, const exportacao::Escopo &e, std::vector<pad::LinhaCodigo> l) override
        {
            w->mostraAbaCodigo(t, e, std::move(l));
        }
    } destino;
    destino.w = this;
    if (!pad::AbreArquivosAuxiliares(dm_.Conexao(), pedido(), destino)) {
        MostraMensagem(pad::kErroAberturaAuxiliares, TipoMensagem::Informacao);
        ui_->mErro->appendPlainText(pad::kErroAberturaAuxiliares);
        return false;
    }
    return true;
}

void TfrmGeraArquivoTXT::mostraAbaCodigo(pad::TabelaCodigo t, const exportacao::Escopo &escopo,
                                         std::vector<pad::LinhaCodigo> linhas)
{
    AbaTabelaCodigo *a = abaCodigo(t);
    // Must be read before the rows are moved into the tab, after which the vector can no longer be
    // asked.
    const bool comLinhas = !linhas.empty();
    a->mostra(escopo, std::move(linhas));
    // A table without rows has its tab hidden, except while it is being edited: hiding it then
    // would take the open panel out of the user's reach.
    ui_->pgPrincipal->setTabVisible(ui_->pgPrincipal->indexOf(a->parentWidget()), comLinhas || a->editando());
}

// Acts only when the page shown holds a code table; for the other pages the loop finds no match.
void TfrmGeraArquivoTXT::abaMostrada(int indice)
{
    auto *aba = qobject_cast<QWidget *>(ui_->pgPrincipal->widget(indice));
    for (AbaTabelaCodigo *a : abasCodigos_) {
        if (a->parentWidget() != aba)
            continue;
        // Without a scope the user is told and taken to the scope choice.
        const std::optional<exportacao::Escopo> escopo = escopoEscolhido(true);
        if (!escopo) {
            ui_->cbGeraPadPor->setFocus();
            return;
        }
        // The tab is read only when its rows belong to another scope, so going back and forth
        // between tabs does not query the database each time.
        if (a->escopoAberto() != escopo) {
            try {
                a->abre(*escopo);
            } catch (...) {
                AppException(std::current_exception());
            }
        }
        return;
    }
}

// The scope of the request; without one the user is told why.
bool TfrmGeraArquivoTXT::escopoValido(const pad::PedidoPAD &p, pad::ValidacaoPAD &v)
{
    // Fills v as well as answering, since the callers go on with the scope left in v.rascunho. The
    // error page's text is not touched here, unlike in escopoEscolhido.
    if (pad::ValidaGerarPADPor(p, v))
        return true;
    for (const auto &a : v.avisos)
        MostraMensagem(a.texto, a.tipo);
    return false;
}

void TfrmGeraArquivoTXT::btnAbrirAntClick() { escolhePastaPara(ui_->edCaminhoAnt); }

// Loads the previous year's code-table files into the tables of the chosen scope. It is refused
// while a tab is being edited, because the load shows new rows on those tabs.
void TfrmGeraArquivoTXT::btnCarregarArquivoClick()
{
    if (executando_)
        return;
    const pad::PedidoPAD p = pedido();
    pad::ValidacaoPAD v;
    if (!escopoValido(p, v))
        return;
    if (VerificaPanelEdicao()) {
        MostraMensagem(pad::kCadastroEmEdicao, TipoMensagem::Aviso);
        return;
    }
    pad::ResultadoAuxiliares r;
    try {
        // Completes v with the CNPJ that the request below takes; when it fails, the reasons are
        // in v.avisos.
        if (!pad::CarregarCNPJ(dm_.Conexao(), v)) {
            for (const auto &a : v.avisos)
                MostraMensagem(a.texto, TipoMensagem::Aviso);
            return;
        }
        pad::PedidoAuxiliares a;
        a.edCaminhoAnt = ui_->edCaminhoAnt->text();
        a.itens = p.itens;
        a.escopo = v.rascunho.escopo;
        a.nome = (p.gerarPor == exportacao::TipoEscopo::Grupo ? ui_->LBLGRUPO : ui_->lblNome)->text();
        a.CNPJ = v.rascunho.CNPJ;
        a.exercicio = dmPAD_->exercicio();
        // Each table loaded is read again and its tab shown at once.
        CargaNaJanela observador(painel_, [this, escopo = a.escopo](pad::TabelaCodigo t) {
            // A tab that cannot be read is reported here and the exception goes no further, as
            // this runs inside the load and would cut it short.
            try {
                mostraAbaCodigo(t, escopo, pad::CarregaTabela(dm_.Conexao(), t, escopo));
            } catch (...) {
                AppException(std::current_exception());
            }
        });
        r = pad::CarregaArquivosAuxiliares(dm_.Conexao(), a, &observador);
    } catch (...) {
        AppException(std::current_exception());
        return;
    }
    // Done before the message, so that the focus is already on the folder when the user closes it.
    if (r.focoCaminhoAnt)
        ui_->edCaminhoAnt->setFocus();
    if (!r.ok) {
        MostraMensagem(r.mensagem, TipoMensagem::Aviso);
        return;
    }
    MostraMensagem(pad::kAuxiliaresCarregados, TipoMensagem::Informacao);
}

// Imports the previous year's files into the tables. The scope and the files' owner are settled
// first; then the window is held, the import runs with a local observer, and every way out
// releases the window before the user is told anything.
void TfrmGeraArquivoTXT::btnCarregarArquivoANTClick()
{
    if (executando_)
        return;
    const pad::PedidoPAD p = pedido();
    pad::ValidacaoPAD v;
    if (!escopoValido(p, v))
        return;
    // Asked before the window is held for the import.
    if (pad::ValidacaoPAD escopo = v; pad::CarregarCNPJ(dm_.Conexao(), escopo) &&
                                       !aceitaArquivosAnteriores(ui_->edCaminhoAnt->text(), escopo.rascunho.FILTRO_EMPRESA))
        return;
    // What the import shows: its caption, each file's lines and the files gauge;
    // the stop button is heard while it runs.
    class Observador : public pad::ObservadorImportacaoAnt {
    public:
        explicit Observador(TfrmGeraArquivoTXT &w) : w_(w) {}
        void legenda(const QString &t) override { w_.painel_.mostraLegenda(t); }
        void progressoArquivo(int posicao, int maximo) override
        {
            w_.painel_.progressoArquivo(posicao, maximo);
            // Lets the window paint and the stop click arrive in the middle of a long file; other
            // input is held back by the event filter.
            QCoreApplication::processEvents();
        }
        // The import reports each finished file without its number, so the observer counts them,
        // out of five.
        void arquivoConcluido() override { w_.painel_.progressoGeral(++arquivos_, 5); }
        void progressoGeral(int posicao, int maximo) override
        {
            // The count follows the position the import gives: after progressoGeral(2, 5) the next
            // finished file shows 3 of 5.
            arquivos_ = posicao;
            w_.painel_.progressoGeral(posicao, maximo);
        }
        bool pararSolicitado() override
        {
            // Events are processed before the flag is read, so a click still waiting in the queue
            // is already honoured by this answer.
            QCoreApplication::processEvents();
            return w_.pararImportacao_;
        }

    private:
        TfrmGeraArquivoTXT &w_;
        int arquivos_ = 0;
    } observador(*this);

    pad::ResultadoImportacaoAnt r;
    // btnPararClick sets this flag whatever is running, so a stop from an earlier run would
    // otherwise end this import at once.
    pararImportacao_ = false;
    travaDuranteExecucao(true);
    try {
        if (!pad::CarregarCNPJ(dm_.Conexao(), v)) {
            travaDuranteExecucao(false);
            for (const auto &a : v.avisos)
                MostraMensagem(a.texto, TipoMensagem::Aviso);
            return;
        }
        pad::PedidoImportacaoAnt a;
        a.caminhoAnt = ui_->edCaminhoAnt->text();
        a.escopo = v.rascunho.escopo;
        a.filtro = v.rascunho.FILTRO_EMPRESA;
        a.CNPJ = v.rascunho.CNPJ;
        a.nome = (p.gerarPor == exportacao::TipoEscopo::Grupo ? ui_->LBLGRUPO : ui_->lblNome)->text();
        a.exercicio = dmPAD_->exercicio();
        // Only the previous year's files that belong to the ticked items are asked for.
        a.itens = pad::ItensAnterioresDe(p.itens);
        a.Municipio = parametros_.Municipio;
        r = pad::CarregaArquivosANT(dm_.Conexao(), a, &observador);
    } catch (...) {
        travaDuranteExecucao(false);
        painel_.progressoGeral(0, 5);
        AppException(std::current_exception());
        return;
    }
    travaDuranteExecucao(false);
    painel_.mostraLegenda(QString());
    painel_.progressoArquivo(0, 0);
    painel_.progressoGeral(0, 5);
    if (r.focoPasta)
        ui_->edCaminhoAnt->setFocus();
    // The user who stopped the import knows it, so no message follows; the gauges were already
    // cleared above.
    if (r.parado)
        return;
    if (!r.ok) {
        MostraMensagem(r.mensagem, TipoMensagem::Aviso);
        return;
    }
    MostraMensagem(QStringLiteral("Arquivos do ano anterior importados com sucesso!"), TipoMensagem::Informacao);
    // The import changes the numbers of rows, so the counts are read again.
    MostrarQtdeRegistrosAnt();
}

// Asks the user to confirm when the folder's files seem to belong to another scope. An empty
// warning accepts without a question. Refusing takes the focus to the folder and answers false, on
// which the callers give up.
bool TfrmGeraArquivoTXT::aceitaArquivosAnteriores(const QString &pasta, const exportacao::FiltroEmpresa &filtro)
{
    const QString aviso = pad::AvisoEscopoAnterior(dm_.Conexao(), pasta, filtro);
    if (aviso.isEmpty() || destinoMensagens()->mostra(TipoMensagem::Confirmacao, QStringLiteral("Atenção"), aviso,
                                               BotaoMensagem::Sim | BotaoMensagem::Nao) == int(BotaoMensagem::Sim))
        return true;
    ui_->edCaminhoAnt->setFocus();
    return false;
}

// --- The run -----------------------------------------------------------------

pad::PedidoPAD TfrmGeraArquivoTXT::pedido() const
{
    // A copy of what the controls hold now. Callers keep it for the whole action, so later changes
    // on screen do not reach it.
    pad::PedidoPAD p;
    p.gerarPor = ui_->cbGeraPadPor->currentIndex() == 1 ? exportacao::TipoEscopo::Grupo
                                                         : exportacao::TipoEscopo::Entidade;
    p.empresa = ui_->edEmpresa->text();
    p.grupo = ui_->edgrupo->text();
    p.mes = ui_->CboMesSIAPC->currentIndex() + 1;
    // An empty edit becomes an invalid QDate, so a missing date cannot be taken for a real one.
    p.dtIni = ui_->edIni->EstaVazia() ? QDate() : ui_->edIni->data();
    p.dtFim = ui_->edFim->EstaVazia() ? QDate() : ui_->edFim->data();
    // Taken from the parameters and not from edCaminho, because that field shows the run's own
    // output folder while a run goes on.
    p.raiz = parametros_.PATH_ARQUIVO_EXEC_UG;
    p.caminhoAnt = ui_->edCaminhoAnt->text();
    p.itens = itensMarcados();
    p.ImpArqAntTabela = ImpArqAntTabela_;
    return p;
}

void TfrmGeraArquivoTXT::abrePaginaErros(const QStringList &linhas)
{
    mostraErros(linhas);
    // The tab is hidden until there is something to show, so it is made visible before it becomes
    // the current page.
    ui_->pgPrincipal->setTabVisible(ui_->pgPrincipal->indexOf(ui_->tsErro), true);
    ui_->pgPrincipal->setCurrentWidget(ui_->tsErro);
    ui_->mErro->setFocus();
}

// Answers a value only when the request was not refused; the callers use its contexto without
// testing it. On refusal the messages are shown one by one and the error page opens with the same
// findings.
std::optional<pad::ValidacaoPAD> TfrmGeraArquivoTXT::validaPedido(const pad::PedidoPAD &p)
{
    pad::ValidacaoPAD v = dmPAD_->valida(p);
    // A month whose dates were cleared is not guessed back.
    if (p.mes >= 1 && (ui_->edIni->EstaVazia() || ui_->edFim->EstaVazia())) {
        const QString achado = QStringLiteral("Informe o Período (De: e Até:)!");
        v.avisos.push_back({TipoMensagem::Informacao, {}, achado});
        v.mErro << achado;
        v.recusado = true;
    }
    if (v.recusado) {
        for (const auto &a : v.avisos) {
            // Warnings that bring their own title go straight to the message target, as
            // MostraMensagem takes none here.
            if (a.titulo.isEmpty())
                MostraMensagem(a.texto, a.tipo);
            else
                destinoMensagens()->mostra(a.tipo, a.titulo, a.texto, BotaoMensagem::Ok);
        }
        abrePaginaErros(v.mErro);
        return std::nullopt;
    }
    return v;
}

void TfrmGeraArquivoTXT::btnCarregarArquivoBMOVANTClick()
{
    if (executando_)
        return;
    // Without a chooser the answer is 2, the same as cancelling.
    const int opcao = escolheOpcaoBVMOVANT
                          ? escolheOpcaoBVMOVANT(this,
                                                 QStringLiteral("Escolha a Opção : ") +
                                                     ui_->btnCarregarArquivoBMOVANT->text(),
                                                 QStringLiteral("&Exportar Arquivo : ") + TextoDoExercicio(dmPAD_->exercicio()))
                          : 2;
    if (opcao != 0 && opcao != 1)
        return;
    const pad::PedidoPAD p = pedido();
    pad::ValidacaoPAD escopo;
    // The scope is checked alone before the full validation, so that a missing code sends the
    // focus to its field instead of opening the error page.
    if (!escopoValido(p, escopo)) {
        (p.gerarPor == exportacao::TipoEscopo::Grupo ? ui_->edgrupo : ui_->edEmpresa)->setFocus();
        return;
    }
    const std::optional<pad::ValidacaoPAD> v = validaPedido(p);
    if (!v)
        return;
    try {
        if (opcao == 0) {
            // This year's file for next year's import; the program goes on.
            pad::BVMOVANT(*v->contexto, dmPAD_->servicos(), 1);
            return;
        }
        // The builder checks the scope again when it validates its files.
        auto escopoAtual = [this]() -> std::optional<pad::ContextoBVMOVANT> {
            // The controls are read again at each call instead of reusing p, so the scope checked
            // is the one chosen at that moment.
            const pad::PedidoPAD atual = pedido();
            pad::ValidacaoPAD c;
            if (!pad::ValidaGerarPADPor(atual, c) || !pad::CarregarCNPJ(dm_.Conexao(), c)) {
                for (const auto &a : c.avisos)
                    MostraMensagem(a.texto, a.tipo);
                return std::nullopt;
            }
            return pad::ContextoBVMOVANT{c.rascunho.escopo, c.rascunho.CNPJ, 0, QString()};
        };
        TFrmBVMOVANT janela(dm_.Conexao(), dmPAD_->exercicio(), escopoAtual, this);
        if (mostraBVMOVANT)
            mostraBVMOVANT(janela);
        // The builder may have changed the stored rows, so the counts are read again once its
        // window has closed.
        MostrarQtdeRegistrosAnt();
    } catch (...) {
        AppException(std::current_exception());
    }
}

// Writes the chosen files. Everything that can refuse the run comes before the configuration is
// saved and the screen is reset: an open edit, a missing scope, a failed validation, and last
// year's files of another scope.
void TfrmGeraArquivoTXT::btnGeraArqClick()
{
    if (executando_)
        return;
    if (VerificaPanelEdicao()) {
        MostraMensagem(pad::kCadastroEmEdicao, TipoMensagem::Aviso);
        return;
    }
    const pad::PedidoPAD p = pedido();

    // Without a scope nothing else is checked: the user is told and the
    // focus goes to the code to fill in.
    pad::ValidacaoPAD escopo;
    if (!escopoValido(p, escopo)) {
        ui_->mErro->setPlainText(escopo.mErro.join(QLatin1Char('\n')));
        (p.gerarPor == exportacao::TipoEscopo::Grupo ? ui_->edgrupo : ui_->edEmpresa)->setFocus();
        return;
    }

    const std::optional<pad::ValidacaoPAD> validado = validaPedido(p);
    if (!validado)
        return;
    // A reference into validado, which lives to the end of the handler and so covers the whole
    // run.
    const pad::ContextoPAD &ctx = *validado->contexto;

    // Last year's files of another scope would be taken without a word: a
    // group's files and its representative's own carry the same header.
    bool usaAnt = false;
    // The question about last year's files is worth asking only if some ticked item uses them, and
    // only when they come from the folder rather than from the tables.
    for (const QString &item : p.itens)
        usaAnt = usaAnt || pad::usaArquivosAnoAnterior(item);
    if (usaAnt && !ctx.ImpArqAntTabela &&
        !aceitaArquivosAnteriores(ctx.CaminhoTXTAnt, ctx.FILTRO_EMPRESA))
        return;

    gravaConfiguracaoAvisando();

    // The remains of an earlier run go before the new one starts: the generator page comes
    // forward, the error page is hidden and emptied, and its button disappears.
    ui_->pgPrincipal->setCurrentWidget(ui_->tsGerador);
    ui_->pgPrincipal->setTabVisible(ui_->pgPrincipal->indexOf(ui_->tsErro), false);
    ui_->mErro->clear();
    ui_->btnVisualizar->setVisible(false);
    // During the run the field shows the folder really written to; both ways out of the run put
    // the parameter's path back.
    ui_->edCaminho->setText(comSeparadorFinal(ctx.pastaSaida));
    ui_->edCaminhoAnt->setText(ctx.CaminhoTXTAnt.isEmpty() ? QString()
                                                                    : comSeparadorFinal(ctx.CaminhoTXTAnt));

    pad::ResultadoPAD r;
    travaDuranteExecucao(true);
    try {
        // Runs to its end inside this handler. The window stays alive only because
        // progressoArquivo processes events.
        r = dmPAD_->GERA_PAD(ctx, p.itens, *registroGeradores);
    } catch (...) {
        // Released first, so that the user can go on working in the window once the error has been
        // shown.
        travaDuranteExecucao(false);
        ui_->edCaminho->setText(parametros_.PATH_ARQUIVO_EXEC_UG);
        // The files written so far stay; the window stays open.
        AppException(std::current_exception());
        return;
    }
    travaDuranteExecucao(false);
    ui_->edCaminho->setText(parametros_.PATH_ARQUIVO_EXEC_UG);

    // Items without a generator do not fail the run; they are listed here before its outcome is
    // told.
    if (!r.semGerador.isEmpty())
        MostraMensagem(QStringLiteral("Os arquivos abaixo ainda não são gerados por esta versão e não foram "
                                      "gravados:\r") +
                           r.semGerador.join(QStringLiteral(", ")),
                       TipoMensagem::Aviso);

    if (r.desfecho == exportacao::Desfecho::FalhaGravacao) {
        // The files written before the failed one stay; the window stays
        // open, as after any error, so that the run can be made again once
        // the cause is gone. Findings met on the way stay visible.
        if (!errosExecucao_.isEmpty()) {
            ui_->btnVisualizar->setVisible(true);
            abrePaginaErros(errosExecucao_);
        }
        MostraMensagem(r.mensagem, r.tipo);
        return;
    }
    if (r.desfecho == exportacao::Desfecho::ComErro) {
        // The findings stay on screen; the program ends when the window is closed.
        ui_->btnVisualizar->setVisible(true);
        abrePaginaErros(errosExecucao_);
        MostraMensagem(r.mensagem, r.tipo);
        // Read by fechada, which ends the program when the user closes the window.
        encerrarAoFechar_ = true;
        return;
    }
    MostraMensagem(r.mensagem, r.tipo);
    // Reached by every outcome other than the two above: the program is told to end, and
    // encerrado_ keeps fechada from asking a second time as the window closes.
    if (!encerrado_ && encerraPrograma) {
        encerrado_ = true;
        encerraPrograma();
    }
}

// One button serves both long operations: the flag is what the import's observer reads, and
// paraExecucao is the way to stop the generation of files.
void TfrmGeraArquivoTXT::btnPararClick()
{
    pararImportacao_ = true;
    paraExecucao();
}

void TfrmGeraArquivoTXT::pedeParada() { dmPAD_->Parar(); }

void TfrmGeraArquivoTXT::btnVisualizarClick()
{
    if (executando_)
        return;
    ui_->pgPrincipal->setTabVisible(ui_->pgPrincipal->indexOf(ui_->tsErro), true);
    ui_->pgPrincipal->setCurrentWidget(ui_->tsErro);
    imprimeErros(QStringLiteral("Nenhum erro foi encontrado."));
}

exportacao::CabecalhoRelErros TfrmGeraArquivoTXT::cabecalhoRelErros()
{
    return exportacao::CabecalhoRelErrosCliente(dm_);
}

void TfrmGeraArquivoTXT::lstStatusDblClick()
{
    if (!executando_)
        JanelaExportacao::lstStatusDblClick();
}

// --- What the run shows ------------------------------------------------------

void TfrmGeraArquivoTXT::limpaAchados() { errosExecucao_.clear(); }

void TfrmGeraArquivoTXT::progressoArquivo(int posicao, int maximo)
{
    // The base window updates its gauge first, so the events processed afterwards can paint the
    // new position.
    JanelaExportacao::progressoArquivo(posicao, maximo);
    // Inside a long file the window still paints and hears the stop button:
    // while the run lasts every other input is held back (bloqueiaDuranteExecucao).
    if (executando_)
        QCoreApplication::processEvents();
}

// Findings are only collected during the run; btnGeraArqClick puts them on the error page once the
// run has ended.
void TfrmGeraArquivoTXT::achado(const exportacao::Achado &a) { errosExecucao_ << linhasAchado(a); }

} // namespace qorva
