/*
 * Building blocks for windows that print annexes: an entity panel, a period panel and a window
 * whose list runs an annex when a row is clicked. A click goes from clique to ContextoDosPaineis,
 * which checks the code, the entity and the dates, and then to ExecutaAnexo, which computes behind
 * a waiting window and prints the result. The entity panel also looks its code up when the focus
 * leaves the field. Its flags buscando_ and recusado_ keep the messages and the picker, which move
 * the focus themselves, from starting the same work again.
 */
#include "FrmAnexoSimples.h"

#include "AguardeVista.h"
#include "BaseDados.h"
#include "EDateEd.h"
#include "DestinoMensagens.h"
#include "Pesquisas.h"
#include "Visualizacao.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace qorva {

namespace {

// Item data role that records the tick, since an icon cannot be asked what it shows; marcado reads
// it.
constexpr int kPapelMarca = Qt::UserRole + 1;

QIcon marcaVisitado()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1E, 0x8C, 0x2E), 2.5));
    g.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(p);
}

// Makes Enter and Down go to the next field and Up to the previous one. It holds no state, and the
// keys it handles are consumed, so the field itself does not see them.
class Setas : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (!w || !w->window())
            return false;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            moveFoco(w, true);
            return true;
        }
        if (tecla == Qt::Key_Up) {
            moveFoco(w, false);
            return true;
        }
        return false;
    }

private:
    static void moveFoco(QWidget *w, bool adiante)
    {
        QWidget *proximo = adiante ? w->nextInFocusChain() : w->previousInFocusChain();
        // The focus chain is a ring, so the search ends at w when no other widget qualifies, and
        // the focus then stays put. Widgets without Qt::TabFocus, such as btnEntidade, are passed
        // over, as are hidden and disabled ones.
        while (proximo && proximo != w && !(proximo->focusPolicy() & Qt::TabFocus && proximo->isVisibleTo(w->window()) &&
                                            proximo->isEnabled()))
            proximo = adiante ? proximo->nextInFocusChain() : proximo->previousInFocusChain();
        // The tab reasons make the move look like Tab to the fields: a QLineEdit selects its text,
        // and the FocusOut of edEmpresa counts as a real exit.
        if (proximo && proximo != w)
            proximo->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
};

} // namespace

// The field is the filter's parent and frees it.
void MoveComSetas(QWidget *campo) { campo->installEventFilter(new Setas(campo)); }

PainelEntidadeAnexo::PainelEntidadeAnexo(db::Conexao &db, QWidget *parent)
    : QGroupBox(QStringLiteral("  Entidade Contábil  "), parent), db_(db)
{
    edEmpresa = new QLineEdit(this);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setMaximumWidth(80);
    btnEntidade = new QPushButton(QStringLiteral("..."), this);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    // A click on the button also leaves the focus in edEmpresa, so no exit search runs before the
    // picker opens.
    btnEntidade->setFocusPolicy(Qt::NoFocus); // outside the tab order
    btnEntidade->setFixedWidth(28);
    lblNome = new QLabel(this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(edEmpresa);
    l->addWidget(btnEntidade);
    l->addWidget(lblNome, 1);

    MoveComSetas(edEmpresa);
    // The filter installed last is called first. This one passes key events on, so Enter and the
    // arrows still reach the filter set above.
    edEmpresa->installEventFilter(this);
    connect(btnEntidade, &QPushButton::clicked, this, &PainelEntidadeAnexo::BtnEntidadeClick);
    // Replaceable, so the picker can be answered without being shown. 1 is the result of an
    // accepted dialog.
    executaPesquisa = [](TFrmPesquisaEmpresa &p) { return p.exec() == 1; };
}

QString PainelEntidadeAnexo::codigo() const { return edEmpresa->text().trimmed(); }

// An empty field gives no value and not 0, which is what toLongLong would make of it; valida can
// then tell a missing code from a typed one.
std::optional<qint64> PainelEntidadeAnexo::codigoNumerico() const
{
    if (codigo().isEmpty() || !relatorios::CodigoEntidadeValido(codigo()))
        return std::nullopt;
    return codigo().toLongLong();
}

bool PainelEntidadeAnexo::eventFilter(QObject *o, QEvent *e)
{
    // Leaving for another control of the window; not a window losing the
    // focus to a message or the picker.
    if (o == edEmpresa && e->type() == QEvent::FocusOut && !buscando_) {
        const auto motivo = static_cast<QFocusEvent *>(e)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            EdEmpresaExit();
    }
    return QGroupBox::eventFilter(o, e);
}

// True when the code can be used. Otherwise it tells the user, sends the focus back to the field
// and returns false.
bool PainelEntidadeAnexo::confereCodigo()
{
    if (relatorios::CodigoEntidadeValido(edEmpresa->text()))
        return true;
    // Leaving the code for the list refuses it once, not once for the exit
    // and again for the click.
    if (recusado_)
        return false;
    recusado_ = true;
    destinoMensagens()->mostra(TipoMensagem::Aviso, QStringLiteral("Atenção"), relatorios::kCodigoEntidadeInvalido,
                        BotaoMensagem::Ok);
    // After the focus change under way has ended.
    QTimer::singleShot(0, edEmpresa, [this] {
        recusado_ = false;
        if (edEmpresa->isEnabled())
            edEmpresa->setFocus();
    });
    return false;
}

// Looks the typed code up and fills lblNome and entidade_. False means only that the code is
// malformed; an empty or unknown code returns true with entidade_ left blank.
bool PainelEntidadeAnexo::busca(bool abrePesquisa)
{
    // Cleared before any check, so a failed search never leaves the previous entity's name beside
    // a new code.
    lblNome->clear();
    entidade_ = {};
    codigoBuscado_ = codigo();
    if (codigoBuscado_.isEmpty())
        return true;
    if (!confereCodigo()) {
        // Forgets the refused code, so the next atualizaEntidade tries again.
        codigoBuscado_.clear();
        return false;
    }
    if (const auto e = relatorios::BuscaEntidade(db_, codigoBuscado_.toLongLong())) {
        entidade_ = *e;
        lblNome->setText(e->nome);
        return true;
    }
    if (abrePesquisa)
        BtnEntidadeClick();
    return true;
}

void PainelEntidadeAnexo::EdEmpresaExit()
{
    buscando_ = true;
    // Resets the flag on each way out, also when the query throws; left set, it would switch off
    // the search on exit for good.
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{buscando_};
    busca(true);
}

// Catches a code changed since the last search, without opening the picker. An unchanged code
// costs no query.
void PainelEntidadeAnexo::atualizaEntidade()
{
    if (codigo() != codigoBuscado_)
        busca(false);
}

void PainelEntidadeAnexo::BtnEntidadeClick()
{
    // busca may call this while EdEmpresaExit already holds the flag. Restoring the former value,
    // and not false, keeps the outer search protected until it ends.
    const bool antes = buscando_;
    buscando_ = true;
    struct Fim {
        bool &b;
        bool antes;
        ~Fim() { b = antes; }
    } fim{buscando_, antes};
    TFrmPesquisaEmpresa picker(db_, window());
    if (executaPesquisa(picker) && picker.cdsLocEmpresa().atual()) {
        // Only the text and the name are set here. entidade_ and codigoBuscado_ keep the last
        // search: if 99 was not found and 12 is picked, atualizaEntidade sees "12" against "99"
        // and reads the entity.
        edEmpresa->setText(QString::number(picker.cdsLocEmpresa().inteiro(QStringLiteral("EMPRESA"))));
        lblNome->setText(picker.cdsLocEmpresa().texto(QStringLiteral("NOME")).trimmed());
    }
    if (edEmpresa->isEnabled())
        edEmpresa->setFocus();
}

PainelPeriodoAnexo::PainelPeriodoAnexo(QWidget *parent) : QGroupBox(QStringLiteral("Período"), parent)
{
    dtIni = new TEvDateEdit(this);
    dtIni->setObjectName(QStringLiteral("dtIni"));
    dtFim = new TEvDateEdit(this);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("De:"), this));
    l->addWidget(dtIni);
    l->addSpacing(12);
    l->addWidget(new QLabel(QStringLiteral("Até:"), this));
    l->addWidget(dtFim);
    l->addStretch(1);
    MoveComSetas(dtIni);
    MoveComSetas(dtFim);
}

// An empty field becomes a null QDate, so valida receives it as missing.
QDate PainelPeriodoAnexo::inicio() const { return dtIni->EstaVazia() ? QDate() : dtIni->data(); }

QDate PainelPeriodoAnexo::fim() const { return dtFim->EstaVazia() ? QDate() : dtFim->data(); }

void PainelPeriodoAnexo::focaCampo(int campo)
{
    // Whatever is not the end field goes to the start date.
    TEvDateEdit *d = campo == relatorios::kCampoFim ? dtFim : dtIni;
    if (d->isEnabled())
        d->setFocus(Qt::OtherFocusReason);
}

// Returns the checked request, or nothing after the user has been told why and the focus is on the
// field at fault; callers just stop.
std::optional<relatorios::ContextoAnexo> ContextoDosPaineis(db::Conexao &db, PainelEntidadeAnexo &entidade,
                                                            PainelPeriodoAnexo &periodo, int ano)
{
    // No statement runs for a code that is not a number.
    if (!entidade.confereCodigo())
        return std::nullopt;
    auto ctx = relatorios::valida(db, relatorios::PedidoAnexo{entidade.codigoNumerico(), periodo.inicio(),
                                                                periodo.fim(), ano});
    if (!ctx.aceito()) {
        destinoMensagens()->mostra(TipoMensagem::Aviso, QStringLiteral("Atenção"), ctx.mensagem(), BotaoMensagem::Ok);
        if (ctx.campo() == relatorios::kCampoEntidade) {
            if (entidade.edEmpresa->isEnabled())
                entidade.edEmpresa->setFocus();
        } else {
            periodo.focaCampo(ctx.campo());
        }
        return std::nullopt;
    }
    // The panel's name is refreshed only for an accepted request, since a click can come before
    // the exit search has seen the code.
    entidade.atualizaEntidade();
    return std::move(ctx).valor();
}

// calcula returns an empty value when there is nothing to print. It runs on the calling thread, so
// the window does not respond until it ends.
void ExecutaAnexo(QWidget *pai, const std::function<std::optional<relatorio::Relatorio>()> &calcula)
{
    std::optional<relatorio::Relatorio> r;
    {
        // Freed on the way out, also when the computation fails.
        auto aguarde = std::make_unique<TfrmAguardeVista>(pai);
        aguarde->show();
        aguarde->repaint();
        // Lets the waiting window appear before the computation blocks the event loop. User input
        // is held back, so a second click cannot start another annex from here.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        r = calcula();
    }
    // Outside the block, so the waiting window is already gone when the report opens.
    if (r)
        ImprimeRelatorio(*r, pai);
}

TFrmAnexoSimples::TFrmAnexoSimples(Tdm &dm, const QString &titulo, QWidget *parent) : QWidget(parent), dm_(dm)
{
    setWindowTitle(titulo);
    // Closing deletes the window, so it has to be created with new. The exercise is read once
    // below and stays the same while the window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    ano_ = dm.exercicio();

    conteudo_ = new QWidget(this);
    entidade = new PainelEntidadeAnexo(dm.Conexao(), conteudo_);
    periodo = new PainelPeriodoAnexo(conteudo_);
    ListView1 = new QTreeWidget(conteudo_);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("LISTA DE ANEXOS")});
    ListView1->setRootIsDecorated(false);
    ListView1->header()->setSectionsClickable(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setCursor(Qt::PointingHandCursor);

    auto *topo = new QHBoxLayout;
    topo->addWidget(entidade, 2);
    topo->addWidget(periodo, 1);
    auto *l = new QVBoxLayout(conteudo_);
    l->addLayout(topo);
    l->addWidget(ListView1, 1);
    auto *externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(conteudo_);

    // Enter and the arrow keys walk this same chain, so its order also decides where they lead.
    setTabOrder(entidade->edEmpresa, periodo->dtIni);
    setTabOrder(periodo->dtIni, periodo->dtFim);
    setTabOrder(periodo->dtFim, ListView1);

    // The clicked row itself; a click outside the rows gives no item.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { clique(item); });
}

// Row n of the list and anexos_[n] belong together. Rows are to be added only through here and
// never sorted or removed on one side, or a click would run another annex.
void TFrmAnexoSimples::adicionaAnexo(const QString &texto, Anexo anexo)
{
    new QTreeWidgetItem(ListView1, {texto});
    anexos_.push_back(std::move(anexo));
}

void TFrmAnexoSimples::ListView1Click()
{
    const auto s = ListView1->selectedItems();
    clique(s.isEmpty() ? nullptr : s.front());
}

void TFrmAnexoSimples::clique(QTreeWidgetItem *item)
{
    const int posicao = item ? ListView1->indexOfTopLevelItem(item) : -1;
    // Covers a click without an item and a row that has no function behind it.
    if (posicao < 0 || posicao >= static_cast<int>(anexos_.size()))
        return;
    const auto ctx = ContextoDosPaineis(dm_.Conexao(), *entidade, *periodo, ano_);
    if (!ctx)
        return;
    // A reference into the vector: adicionaAnexo must not be called while an annex runs, as growth
    // would invalidate it.
    const Anexo &anexo = anexos_[static_cast<std::size_t>(posicao)];
    ExecutaAnexo(window(), [&]() -> std::optional<relatorio::Relatorio> { return anexo(*ctx); });
    // Positions count from 0, so the first 26 rows can get the tick. It is set once ExecutaAnexo
    // returns, also when there was nothing to print.
    if (posicao <= 25) {
        item->setIcon(0, marcaVisitado());
        item->setData(0, kPapelMarca, true);
    }
}

// False for a row that does not exist and for one never ticked, whose role holds no data.
bool TFrmAnexoSimples::marcado(const QTreeWidget *lista, int linha)
{
    const QTreeWidgetItem *item = lista->topLevelItem(linha);
    return item && item->data(0, kPapelMarca).toBool();
}

void TFrmAnexoSimples::preencheCabecalho(relatorio::Relatorio &r, const relatorios::ContextoAnexo &ctx)
{
    relatorios::PreencheCabecalhoAnexo(r, dm_.Conexao(), ctx.entidade());
}

relatorios::ServicosAnexo TFrmAnexoSimples::servicos() const { return {dm_.Conexao(), {}}; }

} // namespace qorva
