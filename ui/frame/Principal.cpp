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

struct ButtonSpec {
    const char *name;
    QString caption;
    QString hint;
    OpenMode mode;
};

struct GroupSpec {
    QString caption;
    std::vector<ButtonSpec> buttons;
};

// The group bar, top to bottom.
std::vector<GroupSpec> groupSpecs()
{
    return {
        {QStringLiteral("S I A P C "),
         {{"SpeedButton3", QStringLiteral("Gerar Arquivos"), QStringLiteral("Gerar Arquivos para o SIAPC"), OpenMode::MdiChild}}},
        {QStringLiteral("L I C I T A C O N"),
         {{"SmGeraTXT", QStringLiteral("Gerar Arquivos"), QStringLiteral("Gerar Arquivos  \rpara o LICITACON"),
           OpenMode::MdiChild}}},
        {QStringLiteral("R E L A C I O N A M E N T O"),
         {{"btnOrgao", QStringLiteral("Orgãos"), {}, OpenMode::ModalBackdrop},
          {"BtnConfigRec", QStringLiteral("Unid. Orçam. p/ Receitas"), {}, OpenMode::ModalBackdrop},
          {"BtnConfigEnt", QStringLiteral("Unid. Orçam. p/ Entidades"), {}, OpenMode::ModalBackdrop},
          {"btn_unidmed", QStringLiteral(" Unid. Medida"), {}, OpenMode::ModalBackdrop}}},
        {QStringLiteral("C O N F I G U R A Ç Ã O"),
         {{"SequenciaContabilSpeedButton", QStringLiteral("Sequência Contábil"), {}, OpenMode::Modal},
          {"ParametrosSpeedButton", QStringLiteral("Parâmetros"), {}, OpenMode::Modal}}},
        {QStringLiteral("C A D A S T R O"),
         {{"SpeedButton1", QStringLiteral("Arq. Suplementares"), {}, OpenMode::Modal}}},
        {QStringLiteral("R E L A T Ó R I O S"),
         {{"btnRelSaude", QStringLiteral("Saúde"), {}, OpenMode::MdiChild},
          {"btnRelEnsino", QStringLiteral("Ensino"), {}, OpenMode::MdiChild},
          {"btnRelLC101", QStringLiteral("LC 101"), {}, OpenMode::MdiChild},
          {"btnRelOutros", QStringLiteral("Outros"), {}, OpenMode::MdiChild}}},
    };
}

// Controls the focus highlighter and the flat look leave alone.
void skipStyling(QWidget *w) { w->setProperty("tag", 99); }

} // namespace

TFrmPrincipalRS::TFrmPrincipalRS(Tdm &dm, QStringList arguments, WindowFactories factories, QWidget *parent)
    : QMainWindow(parent), dm_(dm), arguments_(std::move(arguments)), factories_(std::move(factories))
{
    setObjectName(QStringLiteral("FrmPrincipalRS"));
    // Both act on every window of the program, open now or later; controls
    // with tag 99 keep the platform's look.
    xpStyle_ = new TEvXPStyle(this);
    xpStyle_->setSkipTag(99);
    focusColor_ = new TEvFocusColor(this);
    focusColor_->setColor(QColor(192, 220, 192));
    focusColor_->setChangeFont(false);
    focusColor_->setSkipTag(99);
    setWindowTitle(QStringLiteral("QORVA"));
    setWindowState(Qt::WindowMaximized);
    // The status panels and the group bar need this much room.
    setMinimumSize(1000, 600);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header strip with "Sair" at its right edge.
    auto *header = new QFrame(central);
    header->setObjectName(QStringLiteral("pnlTopo"));
    header->setFrameShape(QFrame::StyledPanel);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x79));
    pal.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(pal);
    skipStyling(header);
    auto *hl = new QHBoxLayout(header);
    auto *title = new QLabel(QStringLiteral("QORVA"), header);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    title->setFont(tf);
    hl->addWidget(title);
    hl->addStretch();
    auto *sairBtn = new QToolButton(header);
    sairBtn->setObjectName(QStringLiteral("spSair"));
    sairBtn->setText(QStringLiteral("Sair"));
    sairBtn->setAutoRaise(true);
    skipStyling(sairBtn);
    connect(sairBtn, &QToolButton::clicked, this, &TFrmPrincipalRS::sair);
    hl->addWidget(sairBtn);
    outer->addWidget(header);

    auto *body = new QHBoxLayout();
    body->setSpacing(0);
    groupBar_ = new QToolBox(central);
    groupBar_->setObjectName(QStringLiteral("RzGroupBar1"));
    groupBar_->setFixedWidth(240);
    body->addWidget(groupBar_);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    body->addWidget(mdi_, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    buildGroupBar();

    static const int widths[] = {70, 300, 130, 130, 200};
    for (int w : widths) {
        auto *panel = new QLabel(this);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedWidth(w);
        panel->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panel);
        panels_.push_back(panel);
    }
    panels_[4]->setText(relatorio::kFabricante);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    FormCreate();
}

TFrmPrincipalRS::~TFrmPrincipalRS()
{
    // The platform's look comes back while every window is still whole.
    delete focusColor_.data();
    delete xpStyle_.data();
}

TEvFocusColor *TFrmPrincipalRS::focusColor() const { return focusColor_.data(); }

TEvXPStyle *TFrmPrincipalRS::xpStyle() const { return xpStyle_.data(); }

void TFrmPrincipalRS::buildGroupBar()
{
    for (const GroupSpec &g : groupSpecs()) {
        auto *page = new QWidget(groupBar_);
        auto *vl = new QVBoxLayout(page);
        vl->setContentsMargins(4, 4, 4, 4);
        for (const ButtonSpec &b : g.buttons) {
            auto *btn = new QToolButton(page);
            const QString name = QString::fromLatin1(b.name);
            btn->setObjectName(name);
            btn->setText(b.caption);
            btn->setToolTip(b.hint);
            btn->setAutoRaise(true);
            btn->setToolButtonStyle(Qt::ToolButtonTextOnly);
            btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            skipStyling(btn);
            // A window that is not part of this build yet keeps its button disabled.
            btn->setEnabled(factories_.count(name) > 0);
            connect(btn, &QToolButton::clicked, this, [this, name] { openWindow(name); });
            vl->addWidget(btn);
            buttons_[name] = btn;
            modes_[name] = b.mode;
        }
        vl->addStretch();
        groupBar_->addItem(page, g.caption);
    }
    groupBar_->setCurrentIndex(0);
}

QToolButton *TFrmPrincipalRS::button(const QString &objectName) const
{
    const auto it = buttons_.find(objectName);
    return it == buttons_.end() ? nullptr : it->second;
}

OpenMode TFrmPrincipalRS::modeOf(const QString &objectName) const { return modes_.at(objectName); }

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
    panels_[2]->clear();
    panels_[3]->setText(QStringLiteral("Versão : ") + VersaoExe());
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
    if (QFileInfo::exists(exe2016) && QFileInfo::exists(exe2019))
        setWindowTitle(QStringLiteral("KVOL 8.0 - MODULO QORVA - Atualizado dia ") +
                       QFileInfo(exe2019).lastModified().toString(QStringLiteral("dd/MM/yyyy")) +
                       QStringLiteral("   Versão : ") + VersaoExe());

    if (const auto cliente = exportacao::LeCliente(dm_.Conexao())) {
        panels_[0]->setText(TextoDoExercicio(cliente->exercicio));
        panels_[1]->setText(cliente->CLNT1.trimmed());
        // A long client name widens its panel into the bar's free room, and
        // shows whole as the panel's tip.
        panels_[1]->setToolTip(panels_[1]->text());
        panels_[1]->setFixedWidth(std::max(300, panels_[1]->fontMetrics().horizontalAdvance(panels_[1]->text()) + 16));
    }
    if (QToolButton *p = button(QStringLiteral("ParametrosSpeedButton")))
        p->setVisible(ParametrosVisivel(arguments_, dm_.usuario));
}

void TFrmPrincipalRS::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmPrincipalRS::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // An Esc the open child window left unhandled climbs up to here: it is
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

void TFrmPrincipalRS::openWindow(const QString &objectName)
{
    const auto it = factories_.find(objectName);
    if (it == factories_.end())
        return;
    switch (modeOf(objectName)) {
    case OpenMode::MdiChild: {
        if (QMdiSubWindow *active = mdi_->activeSubWindow(); active && active->isVisible())
            active->close();
        setUpdatesEnabled(false);
        QWidget *w = it->second(nullptr);
        QMdiSubWindow *sub = mdi_->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        setUpdatesEnabled(true);
        break;
    }
    case OpenMode::Modal: {
        QWidget *w = it->second(this);
        if (auto *dlg = qobject_cast<QDialog *>(w))
            dlg->exec();
        delete w;
        break;
    }
    case OpenMode::ModalBackdrop: {
        QWidget *w = it->second(this);
        if (auto *dlg = qobject_cast<QDialog *>(w))
            MostraModalFundo(dlg);
        delete w;
        break;
    }
    }
}

void TFrmPrincipalRS::sair()
{
    if (QMdiSubWindow *active = mdi_->activeSubWindow(); active && active->isVisible()) {
        active->close();
        return;
    }
    close();
}

} // namespace qorva
