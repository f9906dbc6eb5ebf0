/*
 * Takes a reference month and an entity or group code and has pad::RenumeracaoContabil renumber
 * that scope, then ends the program. The combo decides which code panel shows; leaving a code
 * field or pressing its search button goes through the matching CampoEscopo, which was given the
 * field and its name label. Confirming reads the code from the field's text, so the checks run
 * again there in a fixed order: month, code, scope, locks. Only when they all pass are the
 * controls locked and the renumbering started, with its progress fed to the bar.
 */
#include "FrmNumContabil.h"

#include "BaseDados.h"
#include "DestinoMensagens.h"
#include "Renumeracao.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qorva {

namespace {

// A message in a plain box, as the month, lock and success messages are shown.
void aviso(const QString &texto)
{
    destinoMensagens()->mostra(TipoMensagem::Personalizada, QCoreApplication::applicationName(), texto, BotaoMensagem::Ok);
}

// Leaving a code field by focus, as the user moves on.
class SaidaFoco : public QObject {
public:
    // The watched field is passed as parent, so the filter lives exactly as long as the field and
    // nobody has to delete it.
    SaidaFoco(QObject *pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The action runs before the field handles the event itself. The event is then passed on,
        // not swallowed, so the field still finishes its own focus change.
        if (e->type() == QEvent::FocusOut)
            acao_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> acao_;
};

// Fills the caller's three pointers and returns the box that owns the widgets behind them. The box
// starts hidden and stays so until cbSeqPadPorChange shows the one that matches the choice.
QGroupBox *painelCodigo(const QString &titulo, QLineEdit *&codigo, QToolButton *&busca, QLabel *&nome, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    codigo = new QLineEdit(g);
    codigo->setMaximumWidth(70);
    busca = new QToolButton(g);
    busca->setText(QStringLiteral("..."));
    nome = new QLabel(g);
    nome->setMinimumWidth(260);
    l->addWidget(codigo);
    l->addWidget(busca);
    l->addWidget(nome, 1);
    g->hide();
    return g;
}

} // namespace

TFrmNumContabil::TFrmNumContabil(Tdm &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setWindowTitle(QStringLiteral("Sequência Contábil"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("   NÚMERO DE CONTROLE CONTÁBIL SIAPC"), this);
    titulo->setObjectName(QStringLiteral("PainelTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    auto *linhaMes = new QHBoxLayout;
    linhaMes->addWidget(new QLabel(QStringLiteral("Mês de Referência"), this));
    ComboMes = new QComboBox(this);
    ComboMes->addItems({QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
                        QStringLiteral("04 - ABRIL"), QStringLiteral("05 - MAIO"), QStringLiteral("06 - JUNHO"),
                        QStringLiteral("07 - JULHO"), QStringLiteral("08 - AGOSTO"), QStringLiteral("09 - SETEMBRO"),
                        QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"),
                        QStringLiteral("12 - DEZEMBRO")});
    // Adding items selects the first one, so the choice is cleared here. An index of -1 is how
    // BtnOkClick notices that no month was picked.
    ComboMes->setCurrentIndex(-1);
    linhaMes->addWidget(ComboMes);
    linhaMes->addStretch();
    raiz->addLayout(linhaMes);

    auto *caixa = new QGroupBox(QStringLiteral("Gerar sequência contabil do PAD por:"), this);
    auto *lc = new QHBoxLayout(caixa);
    cbSeqPadPor = new QComboBox(caixa);
    cbSeqPadPor->addItems({QStringLiteral("ENTIDADE"), QStringLiteral("GRUPO DE ENTIDADE")});
    // Cleared while the change signal is still unconnected, so neither code panel appears before
    // the user has chosen.
    cbSeqPadPor->setCurrentIndex(-1);
    lc->addWidget(cbSeqPadPor);
    lc->addStretch();
    raiz->addWidget(caixa);

    PAINELEMPRESA = painelCodigo(QStringLiteral("Entidade"), edEmpresa, btnEntidade, lblNome, this);
    PAINELGRUPO = painelCodigo(QStringLiteral("Grupo de Entidade"), edgrupo, spGrupo, LBLGRUPO, this);
    raiz->addWidget(PAINELEMPRESA);
    raiz->addWidget(PAINELGRUPO);

    ProgTotal = new QProgressBar(this);
    ProgTotal->setValue(0);
    raiz->addWidget(ProgTotal);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    raiz->addLayout(botoes);

    // Must come after painelCodigo has created the fields, since the pointers are handed over by
    // value and would still be null before.
    campoEmpresa_ = exportacao::CampoEscopo(exportacao::CampoEscopo::Tipo::Entidade, edEmpresa, lblNome);
    campoGrupo_ = exportacao::CampoEscopo(exportacao::CampoEscopo::Tipo::Grupo, edgrupo, LBLGRUPO);
    pesquisaEntidade = [this](QWidget *pai) { return exportacao::PesquisaEntidade(dm_.Conexao(), pai); };
    pesquisaGrupo = [this](QWidget *pai) { return exportacao::PesquisaGrupo(dm_.Conexao(), pai); };
    encerraPrograma = [] { QCoreApplication::quit(); };

    connect(cbSeqPadPor, &QComboBox::currentIndexChanged, this, &TFrmNumContabil::cbSeqPadPorChange);
    edEmpresa->installEventFilter(new SaidaFoco(edEmpresa, [this] { edEmpresaExit(); }));
    edgrupo->installEventFilter(new SaidaFoco(edgrupo, [this] { edgrupoExit(); }));
    connect(btnEntidade, &QToolButton::clicked, this, &TFrmNumContabil::btnEntidadeClick);
    connect(spGrupo, &QToolButton::clicked, this, &TFrmNumContabil::spGrupoClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmNumContabil::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmNumContabil::BtnCancelClick);
}

// Index 1 is the group. Index 0 and -1, nothing chosen, both count as entity.
bool TFrmNumContabil::porGrupo() const { return cbSeqPadPor->currentIndex() == 1; }

void TFrmNumContabil::cbSeqPadPorChange()
{
    PAINELGRUPO->setVisible(porGrupo());
    PAINELEMPRESA->setVisible(!porGrupo());
}

void TFrmNumContabil::edEmpresaExit()
{
    // The search is handed over as a callback, so the scope field decides whether leaving it opens
    // the window.
    campoEmpresa_.sai(dm_.Conexao(), [this] { btnEntidadeClick(); });
}

void TFrmNumContabil::edgrupoExit()
{
    campoGrupo_.sai(dm_.Conexao(), [this] { spGrupoClick(); });
}

void TFrmNumContabil::btnEntidadeClick() { campoEmpresa_.aplica(pesquisaEntidade(this)); }

void TFrmNumContabil::spGrupoClick()
{
    const auto escolha = pesquisaGrupo(this);
    campoGrupo_.aplica(escolha);
    // The cursor goes back to the code only when a group was chosen; a search left without a
    // choice does not move the focus.
    if (escolha && edgrupo->isEnabled())
        edgrupo->setFocus();
}

void TFrmNumContabil::BtnCancelClick() { reject(); }

void TFrmNumContabil::BtnOkClick()
{
    // A disabled combo means the month is already settled and Mes keeps its earlier value.
    // Otherwise the list position gives the month: "03 - MARÇO" is index 2, so Mes becomes 3.
    if (ComboMes->isEnabled()) {
        if (ComboMes->currentIndex() < 0) {
            aviso(QStringLiteral("Informe o Mês!!!"));
            return;
        }
        Mes = ComboMes->currentIndex() + 1;
    }
    const int mes = Mes;
    exportacao::Escopo escopo;
    bool ok = false;
    if (porGrupo()) {
        // The conversion doubles as the check: " 12 " gives 12, while an empty field or "12a"
        // leaves ok false and the user is sent back to the field.
        const int grupo = edgrupo->text().trimmed().toInt(&ok);
        if (!ok) {
            MostraMensagem(QStringLiteral("Informe o Grupo de Entidade Contábil!"), TipoMensagem::Aviso);
            edgrupo->setFocus();
            return;
        }
        escopo = {exportacao::TipoEscopo::Grupo, grupo};
    } else {
        const int empresa = edEmpresa->text().trimmed().toInt(&ok);
        if (!ok) {
            MostraMensagem(QStringLiteral("Informe a Entidade Contábil!"), TipoMensagem::Aviso);
            edEmpresa->setFocus();
            return;
        }
        escopo = {exportacao::TipoEscopo::Entidade, empresa};
    }

    pad::RenumeracaoContabil r(dm_.Conexao());
    QString recusa;
    // The scope has to be turned into a filter first, because both the lock check and the
    // renumbering work on it. An empty result comes with its reason in recusa.
    const auto filtro = r.escopo(escopo, &recusa);
    if (!filtro) {
        MostraMensagem(recusa, TipoMensagem::Aviso);
        return;
    }
    // An empty text means that no lock stands in the way; otherwise the text is the message to
    // show, and nothing has been started yet.
    recusa = r.verificaTravas(*filtro, mes);
    if (!recusa.isEmpty()) {
        aviso(recusa);
        return;
    }

    // Locked before the work begins, so neither a second confirmation nor another month can get in
    // while the callback below lets events run.
    BtnOk->setEnabled(false);
    BtnCancel->setEnabled(false);
    ComboMes->setEnabled(false);
    try {
        r.renumera(*filtro, mes, [this](int pos, int max) {
            // A maximum of 0 would give the bar the range 0 to 0, which Qt shows as a busy
            // indicator, so at least 1 is used.
            ProgTotal->setMaximum(std::max(max, 1));
            ProgTotal->setValue(pos);
            // The work holds the window's thread, so the bar is repainted only through this call.
            // Keys and clicks are left out and wait in the queue.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        // Nothing was changed: the month can be chosen again.
        BtnOk->setEnabled(true);
        BtnCancel->setEnabled(true);
        ComboMes->setEnabled(true);
        ProgTotal->setValue(0);
        // Only the controls are put back here; the error itself goes on to the caller, and neither
        // the success message nor the program's end is reached.
        throw;
    }
    aviso(pad::kRenumeracaoConcluida);
    // The month combo is left disabled after a success. If the window stays open, a further
    // confirmation works on the same Mes.
    BtnOk->setEnabled(true);
    BtnCancel->setEnabled(true);
    // Called last, after the user has been told. An empty function leaves the window open.
    if (encerraPrograma)
        encerraPrograma();
}

} // namespace qorva
