/*
 * Builds the program's main window and opens the other windows from it. gruposDaBarra is a table
 * of buttons; montaBarraDeGrupos turns it into widgets and files each button and its opening mode
 * under the button's object name, the same name that looks up its factory in fabricas_. A click
 * passes that name to abreJanela, which finds the factory, then the mode, and shows the result as
 * an MDI child or a modal dialog. The constructor must create the bar and the status panels before
 * it calls montaBarraDeGrupos and FormCreate, which fill them; FormShow waits for the first show
 * event.
 */
#include "Principal.h"

#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "Cadastros.h"
#include "Configuracao.h"
#include "EFocusColor.h"
#include "EXPStyle.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "TrataErro.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qorva {

namespace {

// One row of the button table. nome is more than a label: it becomes the Qt object name and the
// key in botoes_, modos_ and fabricas_, so renaming it here without renaming the factory's key
// leaves the button disabled.
struct BotaoDaBarra {
    const char *nome;
    QString legenda;
    QString dica;
    ModoAbertura modo;
};

struct GrupoDaBarra {
    QString legenda;
    std::vector<BotaoDaBarra> botoes;
};

// The group bar, top to bottom.
std::vector<GrupoDaBarra> gruposDaBarra()
{
    // Each nome must be unique over the whole table, not just in its group: botoes_ and modos_ are
    // filled by assignment, so a repeated name would keep only the later button and its mode.
    return {
        {QStringLiteral("S I A P C "),
         {{"SpeedButton3", QStringLiteral("Gerar Arquivos"), QStringLiteral("Gerar Arquivos para o SIAPC"), ModoAbertura::FilhaMdi}}},
        {QStringLiteral("L I C I T A C O N"),
         {{"SmGeraTXT", QStringLiteral("Gerar Arquivos"), QStringLiteral("Gerar Arquivos  \rpara o LICITACON"),
           ModoAbertura::FilhaMdi}}},
        {QStringLiteral("R E L A C I O N A M E N T O"),
         {{"btnOrgao", QStringLiteral("Orgãos"), {}, ModoAbertura::ModalSobreFundo},
          {"BtnConfigRec", QStringLiteral("Unid. Orçam. p/ Receitas"), {}, ModoAbertura::ModalSobreFundo},
          {"BtnConfigEnt", QStringLiteral("Unid. Orçam. p/ Entidades"), {}, ModoAbertura::ModalSobreFundo},
          {"btn_unidmed", QStringLiteral(" Unid. Medida"), {}, ModoAbertura::ModalSobreFundo}}},
        {QStringLiteral("C O N F I G U R A Ç Ã O"),
         {{"SequenciaContabilSpeedButton", QStringLiteral("Sequência Contábil"), {}, ModoAbertura::Modal},
          {"ParametrosSpeedButton", QStringLiteral("Parâmetros"), {}, ModoAbertura::Modal}}},
        {QStringLiteral("C A D A S T R O"),
         {{"SpeedButton1", QStringLiteral("Arq. Suplementares"), {}, ModoAbertura::Modal}}},
        {QStringLiteral("R E L A T Ó R I O S"),
         {{"btnRelSaude", QStringLiteral("Saúde"), {}, ModoAbertura::FilhaMdi},
          {"btnRelEnsino", QStringLiteral("Ensino"), {}, ModoAbertura::FilhaMdi},
          {"btnRelLC101", QStringLiteral("LC 101"), {}, ModoAbertura::FilhaMdi},
          {"btnRelOutros", QStringLiteral("Outros"), {}, ModoAbertura::FilhaMdi}}},
    };
}

// Controls the focus highlighter and the flat look leave alone.
void semEstilo(QWidget *w) { w->setProperty("tag", 99); }

} // namespace

TFrmPrincipalRS::TFrmPrincipalRS(Tdm &dm, QStringList argumentos, FabricasJanelas fabricas, QWidget *pai)
    : QMainWindow(pai), dm_(dm), argumentos_(std::move(argumentos)), fabricas_(std::move(fabricas))
{
    setObjectName(QStringLiteral("FrmPrincipalRS"));
    // Both act on every window of the program, open now or later; controls
    // with tag 99 keep the platform's look.
    estiloXP_ = new TEvXPStyle(this);
    estiloXP_->setSkipTag(99);
    realceDeFoco_ = new TEvFocusColor(this);
    realceDeFoco_->setColor(QColor(192, 220, 192));
    realceDeFoco_->setChangeFont(false);
    realceDeFoco_->setSkipTag(99);
    setWindowTitle(QStringLiteral("QORVA"));
    setWindowState(Qt::WindowMaximized);
    // The status panels and the group bar need this much room.
    setMinimumSize(1000, 600);

    auto *central = new QWidget(this);
    auto *externo = new QVBoxLayout(central);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->setSpacing(0);

    // Header strip with "Sair" at its right edge.
    auto *topo = new QFrame(central);
    topo->setObjectName(QStringLiteral("pnlTopo"));
    topo->setFrameShape(QFrame::StyledPanel);
    topo->setAutoFillBackground(true);
    QPalette paleta = topo->palette();
    paleta.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x79));
    paleta.setColor(QPalette::WindowText, Qt::white);
    topo->setPalette(paleta);
    semEstilo(topo);
    auto *ht = new QHBoxLayout(topo);
    auto *titulo = new QLabel(QStringLiteral("QORVA"), topo);
    QFont fonte = titulo->font();
    fonte.setPointSize(fonte.pointSize() + 8);
    fonte.setBold(true);
    titulo->setFont(fonte);
    ht->addWidget(titulo);
    ht->addStretch();
    auto *botaoSair = new QToolButton(topo);
    botaoSair->setObjectName(QStringLiteral("spSair"));
    botaoSair->setText(QStringLiteral("Sair"));
    botaoSair->setAutoRaise(true);
    semEstilo(botaoSair);
    connect(botaoSair, &QToolButton::clicked, this, &TFrmPrincipalRS::sair);
    ht->addWidget(botaoSair);
    externo->addWidget(topo);

    auto *corpo = new QHBoxLayout();
    corpo->setSpacing(0);
    barraDeGrupos_ = new QToolBox(central);
    barraDeGrupos_->setObjectName(QStringLiteral("RzGroupBar1"));
    barraDeGrupos_->setFixedWidth(240);
    corpo->addWidget(barraDeGrupos_);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    corpo->addWidget(mdi_, 1);
    externo->addLayout(corpo, 1);
    setCentralWidget(central);
    montaBarraDeGrupos();

    // Panels are addressed by position from here on: 0 takes the text made from exercicio, 1 the
    // client's name, 2 is left blank, 3 the version and 4 kFabricante. Reordering the widths means
    // changing those indexes too. Together they take 830 pixels, which fits the 1000-pixel
    // minimum.
    static const int larguras[] = {70, 300, 130, 130, 200};
    for (int w : larguras) {
        auto *painel = new QLabel(this);
        painel->setAlignment(Qt::AlignCenter);
        painel->setFixedWidth(w);
        painel->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(painel);
        paineis_.push_back(painel);
    }
    paineis_[4]->setText(relatorio::kFabricante);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    FormCreate();
}

// Both members are QPointers, so if either object is already gone its data() is null and the
// delete does nothing. Deleting them here also takes them off this window's list of children, so
// Qt does not delete them a second time.
TFrmPrincipalRS::~TFrmPrincipalRS()
{
    // The platform's look comes back while every window is still whole.
    delete realceDeFoco_.data();
    delete estiloXP_.data();
}

TEvFocusColor *TFrmPrincipalRS::realceDeFoco() const { return realceDeFoco_.data(); }

TEvXPStyle *TFrmPrincipalRS::estiloXP() const { return estiloXP_.data(); }

void TFrmPrincipalRS::montaBarraDeGrupos()
{
    for (const GrupoDaBarra &g : gruposDaBarra()) {
        auto *pagina = new QWidget(barraDeGrupos_);
        auto *vt = new QVBoxLayout(pagina);
        vt->setContentsMargins(4, 4, 4, 4);
        for (const BotaoDaBarra &b : g.botoes) {
            auto *botao = new QToolButton(pagina);
            const QString nome = QString::fromLatin1(b.nome);
            botao->setObjectName(nome);
            botao->setText(b.legenda);
            botao->setToolTip(b.dica);
            botao->setAutoRaise(true);
            botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
            botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            semEstilo(botao);
            // A window that is not part of this build yet keeps its button disabled.
            botao->setEnabled(fabricas_.count(nome) > 0);
            // nome is captured by value: the table and the loop variables are gone by the time the
            // user clicks.
            connect(botao, &QToolButton::clicked, this, [this, nome] { abreJanela(nome); });
            vt->addWidget(botao);
            botoes_[nome] = botao;
            modos_[nome] = b.modo;
        }
        vt->addStretch();
        barraDeGrupos_->addItem(pagina, g.legenda);
    }
    barraDeGrupos_->setCurrentIndex(0);
}

QToolButton *TFrmPrincipalRS::botao(const QString &nomeObjeto) const
{
    const auto achada = botoes_.find(nomeObjeto);
    return achada == botoes_.end() ? nullptr : achada->second;
}

// Throws std::out_of_range for a name that is not in the bar, unlike botao, which answers with a
// null pointer.
ModoAbertura TFrmPrincipalRS::modoDe(const QString &nomeObjeto) const { return modos_.at(nomeObjeto); }

QString TFrmPrincipalRS::VersaoExe()
{
    // Always four numbers, as the suite's updater compares them.
    QStringList parts = QStringLiteral(QORVA_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

void TFrmPrincipalRS::FormCreate()
{
    paineis_[2]->clear();
    paineis_[3]->setText(QStringLiteral("Versão : ") + VersaoExe());
    try {
        SemeiaParametros(dm_.Conexao());
    } catch (...) {
        // The window still opens; the failure is shown like any other.
        AppException(std::current_exception());
    }
}

void TFrmPrincipalRS::FormShow()
{
    const QString folder = pastaDoPrograma();
    const QString exe2016 = achaArquivoSemCaixa(folder, QStringLiteral("qorva2016.exe"));
    const QString exe2019 = achaArquivoSemCaixa(folder, QStringLiteral("qorva2019.exe"));
    // Both executables must exist for the long title, but its date comes from qorva2019.exe alone.
    // Otherwise the plain title set in the constructor stays.
    if (QFileInfo::exists(exe2016) && QFileInfo::exists(exe2019))
        setWindowTitle(QStringLiteral("KVOL 8.0 - MODULO QORVA - Atualizado dia ") +
                       QFileInfo(exe2019).lastModified().toString(QStringLiteral("dd/MM/yyyy")) +
                       QStringLiteral("   Versão : ") + VersaoExe());

    // With no client record, panels 0 and 1 stay empty.
    if (const auto cliente = exportacao::LeCliente(dm_.Conexao())) {
        paineis_[0]->setText(TextoDoExercicio(cliente->exercicio));
        paineis_[1]->setText(cliente->CLNT1.trimmed());
        // A long client nome widens its painel into the bar's free room, and
        // shows whole as the painel's tip.
        paineis_[1]->setToolTip(paineis_[1]->text());
        // The 16 pixels leave room around the text, and 300 is the floor: a name 200 pixels wide
        // keeps the panel at 300, one of 350 widens it to 366.
        paineis_[1]->setFixedWidth(std::max(300, paineis_[1]->fontMetrics().horizontalAdvance(paineis_[1]->text()) + 16));
    }
    // Decided from argumentos_ and the user dm_ holds at the first show; a later change of user
    // does not reach the button.
    if (QToolButton *p = botao(QStringLiteral("ParametrosSpeedButton")))
        p->setVisible(ParametrosVisivel(argumentos_, dm_.usuario));
}

void TFrmPrincipalRS::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Qt sends a show event each time the window is shown again, so the flag limits FormShow to
    // the first. It is set before the call so that a show event arriving while FormShow runs
    // cannot start it twice.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFrmPrincipalRS::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // An Esc the open child window left unhandled climbs up to here: achada is
        // that window's key, not a request to end the program.
        if (QWidget *f = QApplication::focusWidget(); f && mdi_->isAncestorOf(f)) {
            e->accept();
            return;
        }
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TFrmPrincipalRS::abreJanela(const QString &nomeObjeto)
{
    const auto achada = fabricas_.find(nomeObjeto);
    if (achada == fabricas_.end())
        return;
    switch (modoDe(nomeObjeto)) {
    case ModoAbertura::FilhaMdi: {
        if (QMdiSubWindow *ativa = mdi_->activeSubWindow(); ativa && ativa->isVisible())
            ativa->close();
        // Painting is held back while the child is added and maximized, so the user does not see
        // it at its first size.
        setUpdatesEnabled(false);
        // Created without a parent because addSubWindow wraps the widget in a subwindow that takes
        // ownership of it.
        QWidget *w = achada->second(nullptr);
        QMdiSubWindow *sub = mdi_->addSubWindow(w);
        // Closing the child then frees the subwindow and the widget inside it, so nothing here has
        // to keep a pointer to them.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        setUpdatesEnabled(true);
        break;
    }
    case ModoAbertura::Modal: {
        QWidget *w = achada->second(this);
        // A factory that returns something other than a QDialog shows nothing here: the cast gives
        // null and the widget is just freed.
        if (auto *dialogo = qobject_cast<QDialog *>(w))
            dialogo->exec();
        delete w;
        break;
    }
    case ModoAbertura::ModalSobreFundo: {
        QWidget *w = achada->second(this);
        if (auto *dialogo = qobject_cast<QDialog *>(w))
            MostraModalFundo(dialogo);
        delete w;
        break;
    }
    }
}

// With a child open, one click closes at most that child: the return holds even if the child
// refuses to close, so the main window closes only on a click made when no visible child is
// active.
void TFrmPrincipalRS::sair()
{
    if (QMdiSubWindow *ativa = mdi_->activeSubWindow(); ativa && ativa->isVisible()) {
        ativa->close();
        return;
    }
    close();
}

} // namespace qorva
