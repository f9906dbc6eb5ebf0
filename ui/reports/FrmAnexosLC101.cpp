/*
 * Shows two fixed tables of annexes as tabbed lists and opens the dialog that belongs to a clicked
 * row. A table entry names its window by a text key, and the map given to the constructor turns
 * that key into a factory: criaLista uses it to disable rows, clique to build the dialog. A row's
 * position in its list is its index in the table, so the two must keep the same order. Mouse
 * clicks and the public handlers both end in clique, which also leaves the mark that marcado reads
 * back.
 */
#include "FrmAnexosLC101.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace qorva {

namespace {

// Item data role, on column 0, for the visited flag; marcado reads it instead of comparing icons.
constexpr int kPapelMarca = Qt::UserRole + 1;

// The visited mark: a small tick.
QIcon marca()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1E, 0x8C, 0x2E), 2.5));
    g.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(p);
}

} // namespace

// Table order is row order, and the third field must match a key of janelas_ letter for letter, or
// the row comes up disabled. The static vector is built once, so references to it stay valid for
// the click handlers.
const std::vector<TFrmAnexosLC101::Anexo> &TFrmAnexosLC101::anexosRREO()
{
    static const std::vector<Anexo> a{
        {"ANEXO I", "DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA", "TFrmRREO_RCL_Anexo3"},
        {"ANEXO IV", "RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL", "TFrmAnexo4"},
    };
    return a;
}

// Same rules as the RREO table. Position 1 here is ANEXO III, so the list's second row looks up
// the key TFrmRGFDispCaixa.
const std::vector<TFrmAnexosLC101::Anexo> &TFrmAnexosLC101::anexosRGF()
{
    static const std::vector<Anexo> a{
        {"ANEXO II", "DEMONSTRATIVO DA DESPESA COM PESSOAL", "TFrmRGF01_ENTE"},
        {"ANEXO III", "DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA", "TFrmRGFDispCaixa"},
        {"ANEXO IV", "DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA", "TFrmRGF_DividaConsolidada"},
        {"ANEXO V", "DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES", "TFrmRGF_Garantia"},
        {"ANEXO VI", "DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO", "TFrmRGF_OperCredito"},
        {"ANEXO VII", "DEMONSTRATIVO DOS RESTOS A PAGAR", "TFrmRGF_Restos"},
    };
    return a;
}

TFrmAnexosLC101::TFrmAnexosLC101(JanelasAnexos janelas, QWidget *parent)
    : QWidget(parent), janelas_(std::move(janelas))
{
    setObjectName(QStringLiteral("FrmAnexosLC101"));
    setWindowTitle(QStringLiteral("Anexos LC101"));
    // Closing deletes the window, so it must be created with new and not used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    pnlTitulo = new QLabel(QStringLiteral("Anexos LC101"), this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    QFont f = pnlTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    pnlTitulo->setFont(f);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setFrameShape(QFrame::StyledPanel);
    pnlTitulo->setMinimumHeight(36);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TsRREO = new QWidget(PageControl1);
    TsRREO->setObjectName(QStringLiteral("TsRREO"));
    TsRGF = new QWidget(PageControl1);
    TsRGF->setObjectName(QStringLiteral("TsRGF"));
    PageControl1->addTab(TsRREO, QStringLiteral("RREO"));
    PageControl1->addTab(TsRGF, QStringLiteral("RGF"));
    LstRREO = criaLista(TsRREO, QStringLiteral("   ANEXOS RREO"), anexosRREO());
    LstRREO->setObjectName(QStringLiteral("LstRREO"));
    LstRGF = criaLista(TsRGF, QStringLiteral("   ANEXOS RGF"), anexosRGF());
    LstRGF->setObjectName(QStringLiteral("LstRGF"));
    PageControl1->setCurrentWidget(TsRGF);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitulo);
    layout->addWidget(PageControl1, 1);

    // The clicked row itself: a click on a disabled row leaves the selection
    // on the row before, which must not open again.
    connect(LstRREO, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { clique(LstRREO, anexosRREO(), item); });
    connect(LstRGF, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { clique(LstRGF, anexosRGF(), item); });
    executaModal = [](QDialog &janela) { janela.exec(); };
}

QTreeWidget *TFrmAnexosLC101::criaLista(QWidget *aba, const QString &titulo, const std::vector<Anexo> &anexos)
{
    auto *cabecalho = new QLabel(titulo, aba);
    QFont f = cabecalho->font();
    f.setBold(true);
    cabecalho->setFont(f);
    cabecalho->setFrameShape(QFrame::StyledPanel);
    cabecalho->setMinimumHeight(28);
    auto *lista = new QTreeWidget(aba);
    lista->setColumnCount(2);
    lista->setHeaderLabels({QStringLiteral("ANEXO"), QStringLiteral("DESCRIÇÃO")});
    lista->setRootIsDecorated(false);
    // Sorting stays off because clique takes the row's position as the table index; a reordered
    // list would open the wrong window.
    lista->setSortingEnabled(false);
    lista->header()->setSectionsClickable(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setCursor(Qt::PointingHandCursor);
    lista->setColumnWidth(0, 160);
    for (const Anexo &a : anexos) {
        auto *item = new QTreeWidgetItem(lista, {QString::fromUtf8(a.anexo), QString::fromUtf8(a.descricao)});
        // A window not built yet: the row is there, disabled.
        if (!janelas_.count(QString::fromLatin1(a.janela)))
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(cabecalho);
    layout->addWidget(lista, 1);
    return lista;
}

void TFrmAnexosLC101::LstRREOClick()
{
    // With nothing selected, clique gets a null item and does nothing.
    const auto s = LstRREO->selectedItems();
    clique(LstRREO, anexosRREO(), s.isEmpty() ? nullptr : s.front());
}

void TFrmAnexosLC101::LstRGFClick()
{
    const auto s = LstRGF->selectedItems();
    clique(LstRGF, anexosRGF(), s.isEmpty() ? nullptr : s.front());
}

void TFrmAnexosLC101::clique(QTreeWidget *lista, const std::vector<Anexo> &anexos, QTreeWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // An item not found at the top level gives -1, so the range is checked before the cast to an
    // unsigned index.
    const int posicao = lista->indexOfTopLevelItem(item);
    if (posicao < 0 || posicao >= static_cast<int>(anexos.size()))
        return;
    const auto fabrica = janelas_.find(QString::fromLatin1(anexos[static_cast<std::size_t>(posicao)].janela));
    if (fabrica == janelas_.end())
        return;
    {
        // The mark is set whatever happens in the annex window, so a failure
        // there (reported by the application's handler) still leaves it.
        struct Marca {
            QTreeWidgetItem *item;
            ~Marca()
            {
                item->setIcon(0, marca());
                item->setData(0, kPapelMarca, true);
            }
        } marcaAoSair{item};
        // Declared after marcaAoSair, so the dialog is destroyed first and the row marked
        // afterwards, also when an exception passes. The unique_ptr may delete it although this
        // window is its parent, because a deleted child leaves its parent's list; the dialog must
        // not delete itself on close as well. A factory that answers null opens nothing, yet the
        // row is marked.
        std::unique_ptr<QDialog> janela(fabrica->second(this));
        if (janela)
            executaModal(*janela);
    }
}

bool TFrmAnexosLC101::marcado(const QTreeWidget *lista, int linha)
{
    // A row outside the list gives a null item and so false; a row not marked yet holds an invalid
    // variant, which also reads as false.
    const QTreeWidgetItem *item = lista->topLevelItem(linha);
    return item && item->data(0, kPapelMarca).toBool();
}

} // namespace qorva
