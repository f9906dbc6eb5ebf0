/*
 * Collects the choices for the personnel expense annex and runs it. The constructor creates the
 * widgets group by group and lays them out at the end; the click handlers then keep the period
 * list and the unit list in step with the radio buttons and the consortium box. On print, escolha
 * copies the widgets into a plain structure, ConfereEscolha names what is still missing, and a
 * complete choice goes to ExecutaRgf1 under the wait window of ExecutaAnexoRGF. Hidden widgets
 * take part as well: the divisor is read from a group the user does not see.
 */
#include "FrmRGF01_ENTE.h"

#include "BaseDados.h"
#include "Configuracao.h"
#include "FrmAnexosRGF.h"
#include "ImpressaoRcl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qorva {

namespace {

// The filter of each item of "Filtro Entidade", in its order.
constexpr rgf1::FiltroEntidade kFiltros[] = {rgf1::FiltroEntidade::Consolidado, rgf1::FiltroEntidade::Executivo,
                                             rgf1::FiltroEntidade::Legislativo, rgf1::FiltroEntidade::Unidade};

// Where a unit's item keeps its code (the item's own data is the unit's type).
constexpr int kPapelCodigo = Qt::UserRole + 1;

} // namespace

// Hands the work to the other constructor, which knows nothing of Tdm. The PCASP connection goes
// in as a callable, so it is requested only when that is called; the lambda holds dm by reference,
// so dm must outlive the dialog.
TFrmRGF01_ENTE::TFrmRGF01_ENTE(Tdm &dm, QWidget *parent)
    : TFrmRGF01_ENTE(
          dm.Conexao(), rcl::conexaoAnteriorDe(dm), [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); },
          pastaDoPrograma(), parent)
{
}

// conexao is kept as a reference and must outlive the dialog. The build steps may not be reordered
// freely: dispoe places the widgets the others create, so it comes last.
TFrmRGF01_ENTE::TFrmRGF01_ENTE(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt,
                               rgf1::ConexaoDefinicoes conexaoPcasp, QString pastaPrograma, QWidget *parent)
    : QDialog(parent), conexao_(conexao), conexaoAnt_(std::move(conexaoAnt)), conexaoPcasp_(std::move(conexaoPcasp)),
      pastaPrograma_(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("FrmRGF01_ENTE"));
    setWindowTitle(QStringLiteral("Despesa com Pessoal"));
    montaTitulo();
    montaMes();
    montaConsorcio();
    montaFiltro();
    montaEscolhasOcultas();
    montaBotoes();
    dispoe();
}

void TFrmRGF01_ENTE::montaTitulo()
{
    PnTitulo = new QLabel(QStringLiteral("Despesa com Pessoal"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont f = PnTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    PnTitulo->setFont(f);
    PnTitulo->setAlignment(Qt::AlignCenter);
    PnTitulo->setFrameShape(QFrame::StyledPanel);
    PnTitulo->setMinimumHeight(36);
}

// The reference month.
void TFrmRGF01_ENTE::montaMes()
{
    GroupBox3 = new QGroupBox(QStringLiteral("Mês de Referência"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    cbref = new QComboBox(GroupBox3);
    cbref->setObjectName(QStringLiteral("cbref"));
    cbref->setEditable(false);
    cbref->setMinimumWidth(200);
    cbref->addItems(rcl::ItensMesReferencia());
    // addItems on an empty list selects its first item; clearing that makes the user choose a
    // month, and escolha reports 0 until then.
    cbref->setCurrentIndex(-1);
    auto *lm = new QHBoxLayout(GroupBox3);
    lm->addWidget(cbref);
    lm->addStretch();
}

// The consortium period, in place of the month when the box is ticked.
void TFrmRGF01_ENTE::montaConsorcio()
{
    cbPrefConsorcioPublico = new QCheckBox(QStringLiteral(" Prefeitura faz parte de Consórcio Público"), this);
    cbPrefConsorcioPublico->setObjectName(QStringLiteral("cbPrefConsorcioPublico"));
    OP = new QGroupBox(this);
    OP->setObjectName(QStringLiteral("OP"));
    rbQuadrimestre = new QRadioButton(QStringLiteral("Quadrimestre"), OP);
    rbSemestre = new QRadioButton(QStringLiteral("Semestre"), OP);
    // Set before the connections below, so one kind of period is chosen from the start and no
    // handler runs yet.
    rbQuadrimestre->setChecked(true);
    auto *lo = new QHBoxLayout(OP);
    lo->addWidget(rbQuadrimestre);
    lo->addWidget(rbSemestre);
    lo->addStretch();
    GroupBox4 = new QGroupBox(this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    Panel4 = new QLabel(GroupBox4);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    combomes = new QComboBox(GroupBox4);
    combomes->setObjectName(QStringLiteral("combomes"));
    combomes->setEditable(false);
    combomes->setMinimumWidth(200);
    auto *lp = new QVBoxLayout(GroupBox4);
    lp->addWidget(Panel4);
    lp->addWidget(combomes);
    // Both groups start hidden to match the unticked box; cbPrefConsorcioPublicoClick swaps them
    // with the month later.
    OP->hide();
    GroupBox4->hide();
    // First filling of Panel4 and combomes. It reads rbSemestre too, so the three must exist by
    // now.
    OPClick();
    connect(cbPrefConsorcioPublico, &QCheckBox::toggled, this, &TFrmRGF01_ENTE::cbPrefConsorcioPublicoClick);
    // rbSemestre is toggled both when chosen and when left for rbQuadrimestre, so one connection
    // serves both.
    connect(rbSemestre, &QRadioButton::toggled, this, &TFrmRGF01_ENTE::OPClick);
}

// The entity filter, with the managing units for "Unidade Gestora".
void TFrmRGF01_ENTE::montaFiltro()
{
    rbEntidade = new QGroupBox(QStringLiteral("Filtro Entidade"), this);
    rbEntidade->setObjectName(QStringLiteral("rbEntidade"));
    rbConsolidado = new QRadioButton(QStringLiteral("Consolidado"), rbEntidade);
    rbExecutivo = new QRadioButton(QStringLiteral("Poder Executivo"), rbEntidade);
    rbLegislativo = new QRadioButton(QStringLiteral("Poder Legislativo"), rbEntidade);
    rbUnidade = new QRadioButton(QStringLiteral("Unidade Gestora"), rbEntidade);
    grupoEntidade_ = new QButtonGroup(this);
    auto *le = new QGridLayout(rbEntidade);
    int coluna = 0;
    for (QRadioButton *b : {rbConsolidado, rbExecutivo, rbLegislativo, rbUnidade}) {
        // The id is the column, 0 to 3, and also the index into kFiltros: rbLegislativo gets 2,
        // the third filter. A new button needs its entry there at the same position.
        grupoEntidade_->addButton(b, coluna);
        le->addWidget(b, 0, coluna++);
    }
    // Checked before idToggled is connected, since the handler uses EdtEntidade, which is created
    // just below.
    rbConsolidado->setChecked(true);
    EdtEntidade = new QComboBox(rbEntidade);
    EdtEntidade->setObjectName(QStringLiteral("EdtEntidade"));
    EdtEntidade->setEditable(false);
    EdtEntidade->hide();
    // Second row of the grid, across the four radio buttons.
    le->addWidget(EdtEntidade, 1, 0, 1, 4);
    // A change emits twice, once for the button left and once for the one chosen; acting on the
    // latter alone avoids reading the units twice.
    connect(grupoEntidade_, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            rbEntidadeClick();
    });
}

// Choices the window keeps hidden; their values are what the print hands over.
void TFrmRGF01_ENTE::montaEscolhasOcultas()
{
    grunid = new QGroupBox(QStringLiteral("Unidade"), this);
    grunid->setObjectName(QStringLiteral("grunid"));
    rbReal = new QRadioButton(QStringLiteral("R$1"), grunid);
    rbMil = new QRadioButton(QStringLiteral("R$1000"), grunid);
    // The group stays hidden, so unless code checks rbMil, escolha reads a divisor of 1.
    rbReal->setChecked(true);
    auto *lu = new QHBoxLayout(grunid);
    lu->addWidget(rbReal);
    lu->addWidget(rbMil);
    grunid->hide();
    ImpNota = new QCheckBox(QStringLiteral("Imprimir Nota Explicativa"), this);
    ImpNota->setObjectName(QStringLiteral("ImpNota"));
    ImpErrata = new QCheckBox(QStringLiteral("Imprimir Errata no Rodapé"), this);
    ImpErrata->setObjectName(QStringLiteral("ImpErrata"));
    cbDetalhado = new QCheckBox(QStringLiteral(" RCL Detalhada e Limites Detalhados (apenas conferência)"), this);
    cbDetalhado->setObjectName(QStringLiteral("cbDetalhado"));
    for (QCheckBox *c : {ImpNota, ImpErrata, cbDetalhado})
        c->hide();
}

void TFrmRGF01_ENTE::montaBotoes()
{
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btnParametro = new QPushButton(QStringLiteral("Parâmetros"), this);
    btnParametro->setObjectName(QStringLiteral("btnParametro"));
    btnParametro->hide();
    // Keeps Enter from pressing a button while the focus is on one of the lists.
    for (QPushButton *b : {BtnImprimir, btncancel, btnParametro})
        b->setAutoDefault(false);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRGF01_ENTE::BtnImprimirClick);
    // Esc rejects the dialog, which closes it like "Fechar".
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmRGF01_ENTE::dispoe()
{
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnParametro);
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    // Hidden widgets take no room in a box layout, so the month group and the consortium groups
    // replace each other in place without a new layout.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnTitulo);
    layout->addWidget(GroupBox3);
    layout->addWidget(cbPrefConsorcioPublico);
    layout->addWidget(OP);
    layout->addWidget(GroupBox4);
    layout->addWidget(rbEntidade);
    layout->addWidget(grunid);
    layout->addWidget(ImpNota);
    layout->addWidget(ImpErrata);
    layout->addWidget(cbDetalhado);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(560, 320);
}

void TFrmRGF01_ENTE::showEvent(QShowEvent *e)
{
    // The base class handles the event first; FormShow then runs on each show, not just the first.
    QDialog::showEvent(e);
    FormShow();
}

void TFrmRGF01_ENTE::FormShow()
{
    // Hides both again on each show, even if code made them visible in the meantime.
    btnParametro->hide();
    cbDetalhado->hide();
}

void TFrmRGF01_ENTE::rbEntidadeClick()
{
    // Emptied whatever the filter, so a unit chosen earlier cannot linger after a change.
    EdtEntidade->clear();
    // 3 is the id montaFiltro gave rbUnidade; the other filters need no unit list.
    if (grupoEntidade_->checkedId() != 3) {
        EdtEntidade->hide();
        return;
    }
    // Read from the database again each time "Unidade Gestora" is chosen.
    for (const rgf1::UnidadeGestora &u : rgf1::UnidadesGestoras(conexao_)) {
        EdtEntidade->addItem(u.texto, u.tipo);
        // The item just added is the last one. Its default data already holds the type, so the
        // code goes under a role of its own; escolha reads both back.
        EdtEntidade->setItemData(EdtEntidade->count() - 1, u.codigo, kPapelCodigo);
    }
    // No unit is preselected, so escolha leaves the unit fields untouched until the user picks
    // one.
    EdtEntidade->setCurrentIndex(-1);
    EdtEntidade->show();
}

void TFrmRGF01_ENTE::cbPrefConsorcioPublicoClick()
{
    // Month and period exclude each other: ticking the box shows the kind and the period list in
    // place of the month. The OPClick at the end also clears the period, so each change of the box
    // asks for it again.
    const bool consorcio = cbPrefConsorcioPublico->isChecked();
    OP->setVisible(consorcio);
    GroupBox4->setVisible(consorcio);
    GroupBox3->setVisible(!consorcio);
    OPClick();
}

void TFrmRGF01_ENTE::OPClick()
{
    const bool semestre = rbSemestre->isChecked();
    Panel4->setText(semestre ? QStringLiteral("Semestre de Referência") : QStringLiteral("Quadrimestre de Referência"));
    // Cleared first because addItems appends; otherwise the half-years would follow the four-month
    // periods and the positions would be wrong.
    combomes->clear();
    combomes->addItems(semestre ? rgf1::ItensSemestre() : rgf1::ItensQuadrimestre());
    // A new list asks for its period again.
    combomes->setCurrentIndex(-1);
}

rgf1::EscolhaRgf1 TFrmRGF01_ENTE::escolha() const
{
    rgf1::EscolhaRgf1 e;
    // The lists' positions: -1 (nothing chosen) becomes 0.
    e.mes = cbref->currentIndex() + 1;
    // Month and period are both filled in whatever the box says; this flag tells the reader which
    // one counts.
    e.consorcio = cbPrefConsorcioPublico->isChecked();
    e.periodicidade = rbSemestre->isChecked() ? relatorios::Periodicidade::Semestre
                                              : relatorios::Periodicidade::Quadrimestre;
    // Positions count from 0, periods from 1: the first item gives 1, no choice gives 0.
    e.periodo = combomes->currentIndex() + 1;
    const int filtro = grupoEntidade_->checkedId();
    // With no button checked the id is -1; the range test turns that, or an id beyond the table,
    // into the first filter, Consolidado.
    e.filtro = kFiltros[filtro >= 0 && filtro < 4 ? filtro : 0];
    if (e.filtro == rgf1::FiltroEntidade::Unidade && EdtEntidade->currentIndex() >= 0) {
        e.unidade = EdtEntidade->currentData(kPapelCodigo).toString();
        // The type sits in the item's default data as text; text that is not a number gives 0.
        e.tipoUnidade = EdtEntidade->currentData().toString().trimmed().toInt();
    }
    e.divisor = rbMil->isChecked() ? 1000 : 1;
    return e;
}

void TFrmRGF01_ENTE::BtnImprimirClick()
{
    // Taken once: the check and the run below see the same choice, even if a list changes in
    // between.
    const rgf1::EscolhaRgf1 e = escolha();
    switch (rgf1::ConfereEscolha(e)) {
    case rgf1::FaltaRgf1::Periodo: {
        // The missing period is in whichever list is in use: the consortium's when the box is
        // ticked, otherwise the month's.
        QComboBox *lista = e.consorcio ? combomes : cbref;
        lista->setFocus();
        if (lista->isVisible())
            lista->showPopup();
        return;
    }
    case rgf1::FaltaRgf1::Unidade:
        EdtEntidade->setFocus();
        return;
    case rgf1::FaltaRgf1::Nada:
        break;
    }
    // The period's last month becomes the month chosen.
    if (e.consorcio)
        cbref->setCurrentIndex(rgf1::MesDaEscolha(e) - 1);
    // e was copied before the month list was moved, so e.mes still holds the earlier position. The
    // references captured stay valid because ExecutaAnexoRGF runs the lambda before returning.
    ExecutaAnexoRGF(this, [&]() { return rgf1::ExecutaRgf1(conexao_, conexaoAnt_, conexaoPcasp_, e, pastaPrograma_); });
}

} // namespace qorva
