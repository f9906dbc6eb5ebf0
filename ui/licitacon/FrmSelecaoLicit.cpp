/*
 * Shows sent bids and contracts on two tabs, with searches over them and a menu entry to unlock
 * one. A single SelecaoLicit object, dados_, holds both lists and does the searching, marking and
 * unlocking; the grid models keep no rows of their own but read from it on each call. A change in
 * dados_ reaches a grid through recarregado or linhaAlterada. _empresa must be set before the
 * first show, because that show copies it into dados_ and opens the lists. Process and contract
 * numbers are completed with the exercise when their fields are left.
 */
#include "FrmSelecaoLicit.h"

#include "BaseDados.h"
#include "EDateEd.h"
#include "Grades.h"
#include "DestinoMensagens.h"
#include "funcoes.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace qorva {

namespace licitacon {

// A sent-items list as a read-only grid: alternating backgrounds, the text
// colour of the row and a picture in place of the send flag.
class ModeloEnviados : public QAbstractTableModel {
public:
    // campo is the record's field name, used to find the value and to choose the formatting;
    // titulo is the header text. Their order in the list is the column order of the grid.
    struct Coluna {
        QString campo, titulo;
    };
    // One class serves both grids: contratos decides which of the two lists rows come from. dados
    // is held by reference, so a search needs no copying, just a reset.
    ModeloEnviados(SelecaoLicit &dados, bool contratos, QList<Coluna> colunas, QObject *pai)
        : QAbstractTableModel(pai), dados_(dados), contratos_(contratos), colunas_(std::move(colunas))
    {
    }
    const ItemEnviado &item(int linha) const { return contratos_ ? dados_.contrato(linha) : dados_.licitacao(linha); }
    // QList::value returns an empty Coluna for a column outside the list, so such a column has an
    // empty field name instead of an out-of-range access.
    QString campo(int coluna) const { return colunas_.value(coluna).campo; }
    // A valid parent has no children, since the model is a flat table.
    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : (contratos_ ? dados_.totalContratos() : dados_.totalLicitacoes());
    }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : colunas_.size(); }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole)
            return colunas_.value(secao).titulo;
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    // Answers per role from the item's record and state. ENVIOU_TCE gives no text, only the
    // centred picture of figura. Roles not listed return an empty value, which leaves the view's
    // default.
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid())
            return {};
        const ItemEnviado &it = item(i.row());
        const QString nome = campo(i.column());
        const bool flag = nome == QLatin1String("ENVIOU_TCE");
        switch (papel) {
        case Qt::DisplayRole:
            return flag ? QVariant() : QVariant(texto(it.linha, nome));
        case Qt::DecorationRole:
            return flag ? figura(it.envio) : QVariant();
        case Qt::BackgroundRole:
            // Rows count from 1 here: row 0 gives 1 % 2 = 1 and the darker tone, row 1 gives 0 and
            // the lighter one.
            return (i.row() + 1) % 2 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF);
        case Qt::ForegroundRole:
            return corTexto(it);
        case Qt::TextAlignmentRole:
            if (flag)
                return QVariant(Qt::AlignCenter);
            return valor(nome) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default:
            return {};
        }
    }
    // The rows have already changed in dados_ by the time this is called, so nothing stands
    // between the two calls. The reset makes the view read everything again and also drops its
    // selection and current cell.
    void recarregado()
    {
        beginResetModel();
        endResetModel();
    }
    // Repaints one row from first to last column and, unlike a reset, keeps the selection.
    void linhaAlterada(int linha) { emit dataChanged(index(linha, 0), index(linha, columnCount() - 1)); }

    // Picture 2 sent, 1 marked, 0 not sent; none for any other value.
    static QVariant figura(licitacon::EstadoEnvio estado)
    {
        using licitacon::EstadoEnvio;
        if (estado == EstadoEnvio::Outro)
            return {};
        // n serves twice, as the index into cores and as the choice of the mark: a green disc with
        // a tick for 2, an orange one with a cross for 1, a plain grey one for 0.
        const int n = estado == EstadoEnvio::Enviado ? 2 : estado == EstadoEnvio::Marcado ? 1 : 0;
        static const QColor cores[] = {QColor(0xA0, 0xA0, 0xA0), QColor(0xE0, 0x8A, 0x00), QColor(0x2E, 0x9E, 0x3E)};
        QPixmap p(14, 14);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(cores[n]);
        g.drawEllipse(1, 1, 12, 12);
        g.setPen(QPen(Qt::white, 2));
        if (n == 2)
            g.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(6, 10), QPointF(10, 4)}));
        else if (n == 1) {
            g.drawLine(4, 4, 10, 10);
            g.drawLine(10, 4, 4, 10);
        }
        return p;
    }

private:
    // Decides both the right alignment and the money formatting, by exact field name. A new money
    // column has to be listed here as well as in its column list, or it shows as an ordinary
    // value.
    static bool valor(const QString &nome)
    {
        static const QStringList valores = {"VALORCOT", "VALORLIC", "VALCON", "ADITADO", "EMPENHADO", "EMPENHADOANT",
                                            "LIQUIDADO", "LIQUIDADOANT", "SALDOEMPENHAR", "SALDOLIQUIDAR"};
        return valores.contains(nome);
    }
    // Contracts are navy throughout. A bid is coloured by COMP: 0, 1 and 2 black, 3 navy, and
    // anything else red, an empty value included.
    QColor corTexto(const ItemEnviado &it) const
    {
        const QColor marinho(0x00, 0x00, 0x80);
        if (contratos_)
            return marinho;
        const QString comp = it.linha.texto(QStringLiteral("COMP")).trimmed();
        if (comp == QLatin1String("0") || comp == QLatin1String("1") || comp == QLatin1String("2"))
            return Qt::black;
        return comp == QLatin1String("3") ? marinho : QColor(0xFF, 0x00, 0x00);
    }
    // A field the record does not have gives a blank cell rather than an error, so a mistyped
    // campo shows up as an empty column.
    static QString texto(const db::Registro &r, const QString &nome)
    {
        const int c = r.indiceDe(nome);
        if (c < 0)
            return {};
        const db::Valor &v = r.valor(c);
        // A null amount gives a blank cell and is not passed to the formatting.
        if (valor(nome))
            return r.nulo(c) ? QString() : ValorContabil(r.decimal(c));
        // Midnight is taken as a date without time: a value at 00:00 shows only day, month and
        // year, one at 14:30 has 14:30 after them.
        if (const auto *dt = std::get_if<QDateTime>(&v))
            return dt->toString(dt->time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                          : QStringLiteral("dd/MM/yyyy HH:mm"));
        return r.texto(c);
    }

    SelecaoLicit &dados_;
    bool contratos_;
    QList<Coluna> colunas_;
};

} // namespace licitacon

namespace {

using licitacon::ModeloEnviados;

// Selected cells keep the row's text colour over the selection colour.
class DelegadoEnviados : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option first, so that it cannot overwrite the colour set afterwards. The
    // style paints selected text with HighlightedText, so copying the row's ForegroundRole there
    // keeps black, navy or red visible while the row is selected.
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const QVariant cor = i.data(Qt::ForegroundRole);
        if (cor.isValid())
            o->palette.setColor(QPalette::HighlightedText, cor.value<QColor>());
    }
};

QList<ModeloEnviados::Coluna> colunasLicitacao()
{
    // Every column of the list, in its order, under the name the window's
    // search fields give it.
    return {{"NLICITACAO", QStringLiteral("Nº Licitação")},
            {"ENVIOU_TCE", "Status"},
            {"DTENVIO_TCE", "Dt.Envio"},
            {"ANO", "Ano L."},
            {"NUMERO", QStringLiteral("Número")},
            {"NUMLIC", QStringLiteral("Cód. Licitação")},
            {"PROCESSO", "Proc. Admin."},
            {"PROCESSO_ANO", "Ano A."},
            {"EMPRESA", "Entidade"},
            {"PROCLIC", QStringLiteral("Proc. Licitatório")},
            {"LICIT", "Modalidade"},
            {"NUMPRO", QStringLiteral("Nº Modalidade")},
            {"DISCR", "Objeto"},
            {"DATAE", "Dt.Abertura"},
            {"HORABE", "Hora Abertura"},
            {"DTENC", "Dt.Encerramento"},
            {"HORENC", "Hora Encerramento"},
            {"COMP", "Fase"},
            {"SITUACAO", QStringLiteral("Situação")},
            {"REGPRECO", QStringLiteral("Registro de Preço")},
            {"DESC_CHAMADAPUB", QStringLiteral("Chamada Pública")},
            {"DESC_CARONA", "Carona"},
            {"NOME_ORGAO_CARONA_RP", QStringLiteral("Órgão da Carona")},
            {"DTAUTORIZA_CARONA_RP", QStringLiteral("Dt.Autorização Carona")},
            {"DTPRAZO", "Prazo da Ata"},
            {"DTREAL", QStringLiteral("Dt.Realização")},
            {"HORREAL", QStringLiteral("Hora Realização")},
            {"LIBERACOMPRA", "Liberada p/ Compra"},
            {"TIPOLIC", "Item/Lote/Global"},
            {"CONTROLE_ATA_RP", "Controle Ata RP"},
            {"ARTIGO_INCISO", "Artigo/Inciso"},
            {"CODTCE", QStringLiteral("Cód. Licitação (TCE)")},
            {"CADLIC", "Enviada (Cadastro)"},
            {"VALORCOT", "Valor Cotado"},
            {"VALORLIC", "Valor Licitado"},
            {"REGISTROPRECO", QStringLiteral("Reg. Preço (S/N)")},
            {"CHAMADAPUB", QStringLiteral("Chamada Púb. (S/N)")},
            {"CARONA", "Carona (S/N)"},
            {"MODLIC", QStringLiteral("Cód. Modalidade")}};
}

// ENVIOU_TCE has the same name here as in the bids, which is what gives it the picture in both
// grids.
QList<ModeloEnviados::Coluna> colunasContrato()
{
    return {{"ENVIOU_TCE", "Status"},
            {"DTENVIO_TCE", "Dt.Envio"},
            {"CODIGO", "Contrato"},
            {"PROCLIC", QStringLiteral("Proc. Licitatório")},
            {"VALCON", "Valor Contrato"},
            {"ADITADO", "Aditamento"},
            {"EMPENHADO", "Empenhado (Exercicio)"},
            {"EMPENHADOANT", "Empenhado (Exercicio Ant)"},
            {"LIQUIDADO", "Liquidado (Exercicio)"},
            {"LIQUIDADOANT", "Liquidado (Exercicio Ant)"},
            {"SALDOEMPENHAR", "Saldo a Empenhar"},
            {"SALDOLIQUIDAR", "Saldo a Liquidar"},
            {"OBJETO", QStringLiteral("Descrição")}};
}

// The view does not take ownership of the delegate, so the grid is made its parent. Selection is
// limited to one cell, in keeping with the unlock actions, which work on the current row. The
// custom menu policy makes the grid emit the signal that ligaControles answers with a popup menu.
QTableView *grade(QWidget *pai, ModeloEnviados *modelo)
{
    auto *g = new QTableView(pai);
    g->setModel(modelo);
    g->setItemDelegate(new DelegadoEnviados(g));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    AjustaCabecalhos(g);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Highlight, QColor(0xF7, 0xDE, 0x9C));
    g->setPalette(pal);
    return g;
}

// The character after the semicolon is the blank that displayText shows for an untyped position:
// typing 12 reads "12____/__". edtlicitacaoExit replaces that same character, so the two must be
// changed together.
QLineEdit *campoProcesso(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    // Digits allowed, none required: a partial number such as "12" is still
    // accepted input, so leaving the field completes it.
    e->setInputMask(QStringLiteral("000000/00;_"));
    return e;
}

} // namespace

TFrmSelecaoLicit::TFrmSelecaoLicit(Tdm &dm, QWidget *parent) : QDialog(parent), dm_(dm), dados_(dm.Conexao())
{
    setWindowTitle(QStringLiteral("Lista de Licitações/Contratos Encerrados e já Enviados ao TCE"));
    resize(1000, 600);
    auto *raiz = new QVBoxLayout(this);
    pTitulo = new QLabel(QStringLiteral("Lista de Licitações/Contratos Encerrados e já Enviados ao TCE"), this);
    QFont f = pTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    pTitulo->setFont(f);
    pTitulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(pTitulo);
    RzPageControl1 = new QTabWidget(this);
    raiz->addWidget(RzPageControl1, 1);

    RzPageControl1->addTab(abaLicitacao(), QStringLiteral("Licitação"));
    RzPageControl1->addTab(abaContrato(), QStringLiteral("Contrato"));

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    rodape->addWidget(BitBtn2);
    raiz->addLayout(rodape);

    // Comes last, since it installs filters and connections on widgets that both tabs and the
    // footer have created.
    ligaControles();
}

QWidget *TFrmSelecaoLicit::abaLicitacao()
{
    auto *abaLic = new QWidget;
    auto *vl = new QVBoxLayout(abaLic);
    auto *gl = new QGridLayout;
    edCodTCE = new QLineEdit(abaLic);
    edtlicitacao = campoProcesso(abaLic);
    edAno = new QLineEdit(abaLic);
    edAno->setMaxLength(4);
    cboModalidade = new QComboBox(abaLic);
    // The last entry is blank and ligaControles selects it by position, so a new modality goes
    // before it. The entry's text itself goes to the search.
    cboModalidade->addItems({QStringLiteral("DISPENSA"), QStringLiteral("MAT / SERV - CONVITE"),
                             QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("MAT / SERV - CONCORRENCIA"),
                             QStringLiteral("OBRA DISPENSA"), QStringLiteral("OBRA CONVITE"), QStringLiteral("OBRA TOMADA"),
                             QStringLiteral("OBRA CONCORRENCIA"), QStringLiteral("INEXIGIBILIDADE"),
                             QStringLiteral("LEILÃO"), QStringLiteral("CONCURSO"), QStringLiteral("PREGÃO PRESENCIAL"),
                             QStringLiteral("PREGÃO ELETRÔNICO"), QString()});
    edModalidade = new QLineEdit(abaLic);
    cboSituacao = new QComboBox(abaLic);
    cboSituacao->addItems({QStringLiteral("ENCERRADA"), QStringLiteral("ANULADA"), QStringLiteral("DESERTA"),
                           QStringLiteral("FRACASSADA"), QStringLiteral("REVOGADA"), QString()});
    edProcAdm = new QLineEdit(abaLic);
    MaskEdit1 = new QLineEdit(abaLic);
    MaskEdit1->setMaxLength(4);
    edDesc = new QLineEdit(abaLic);
    DtEnvioDe = new TEvDateEdit(abaLic);
    DtEnvioAte = new TEvDateEdit(abaLic);
    for (TEvDateEdit *d : {DtEnvioDe, DtEnvioAte})
        d->setCentury(true);
    btnPesquisa = new QPushButton(QStringLiteral("&Pesquisar"), abaLic);
    // Puts a label at coluna and its field in the next column, so the pairs start at 0, 2 and 4.
    // vao is the field's width in columns: 5 for "Objeto" covers columns 1 to 5, the rest of the
    // row.
    auto rotulo = [&](const QString &t, QWidget *w, int linha, int coluna, int vao = 1) {
        gl->addWidget(new QLabel(t, abaLic), linha, coluna);
        gl->addWidget(w, linha, coluna + 1, 1, vao);
    };
    rotulo(QStringLiteral("Cód. Licitação (TCE)"), edCodTCE, 0, 0);
    rotulo(QStringLiteral("Proc. Licitatório"), edtlicitacao, 0, 2);
    rotulo(QStringLiteral("Ano L."), edAno, 0, 4);
    rotulo(QStringLiteral("Modalidade"), cboModalidade, 1, 0);
    rotulo(QStringLiteral("Nº Modalidade"), edModalidade, 1, 2);
    rotulo(QStringLiteral("Situação"), cboSituacao, 1, 4);
    rotulo(QStringLiteral("Proc. Admin."), edProcAdm, 2, 0);
    rotulo(QStringLiteral("Ano A."), MaskEdit1, 2, 2);
    rotulo(QStringLiteral("Objeto"), edDesc, 3, 0, 5);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período por Data de Envio"), abaLic));
    periodo->addWidget(new QLabel(QStringLiteral("de"), abaLic));
    periodo->addWidget(DtEnvioDe);
    periodo->addWidget(new QLabel(QStringLiteral("até"), abaLic));
    periodo->addWidget(DtEnvioAte);
    periodo->addStretch(1);
    periodo->addWidget(btnPesquisa);
    vl->addLayout(gl);
    vl->addLayout(periodo);
    modeloLic_ = new ModeloEnviados(dados_, false, colunasLicitacao(), this);
    DBGrid3 = grade(abaLic, modeloLic_);
    vl->addWidget(DBGrid3, 1);
    PopupLic = new QMenu(this);
    MenuItem3 = PopupLic->addAction(QStringLiteral("Desbloquear"));
    return abaLic;

}

// Counterpart of abaLicitacao for the contracts, with its own fields, grid, model and menu, so a
// search here leaves the bid grid alone.
QWidget *TFrmSelecaoLicit::abaContrato()
{
    auto *abaCon = new QWidget;
    auto *vc = new QVBoxLayout(abaCon);
    auto *gc = new QGridLayout;
    edContrato = new QLineEdit(abaCon);
    MaskEdit4 = campoProcesso(abaCon);
    MaskEdit9 = new QLineEdit(abaCon);
    DtEnvioDe1 = new TEvDateEdit(abaCon);
    DtEnvioAte1 = new TEvDateEdit(abaCon);
    for (TEvDateEdit *d : {DtEnvioDe1, DtEnvioAte1})
        d->setCentury(true);
    btnPesquisaC = new QPushButton(QStringLiteral("&Pesquisar"), abaCon);
    gc->addWidget(new QLabel(QStringLiteral("Contrato"), abaCon), 0, 0);
    gc->addWidget(edContrato, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Proc. Licitatório"), abaCon), 0, 2);
    gc->addWidget(MaskEdit4, 0, 3);
    gc->addWidget(new QLabel(QStringLiteral("Objeto"), abaCon), 1, 0);
    gc->addWidget(MaskEdit9, 1, 1, 1, 3);
    auto *periodoC = new QHBoxLayout;
    periodoC->addWidget(new QLabel(QStringLiteral("Período por Data de Envio"), abaCon));
    periodoC->addWidget(new QLabel(QStringLiteral("de"), abaCon));
    periodoC->addWidget(DtEnvioDe1);
    periodoC->addWidget(new QLabel(QStringLiteral("até"), abaCon));
    periodoC->addWidget(DtEnvioAte1);
    periodoC->addStretch(1);
    periodoC->addWidget(btnPesquisaC);
    vc->addLayout(gc);
    vc->addLayout(periodoC);
    modeloCon_ = new ModeloEnviados(dados_, true, colunasContrato(), this);
    DBGrid1 = grade(abaCon, modeloCon_);
    vc->addWidget(DBGrid1, 1);
    PopupCon = new QMenu(this);
    MenuItem1 = PopupCon->addAction(QStringLiteral("Desbloquear"));
    return abaCon;
}

// Needs the widgets in place. The event filter installed on the inputs is what lets eventFilter
// move the focus between them with Enter and the arrow keys.
void TFrmSelecaoLicit::ligaControles()
{
    for (QLineEdit *e : {edCodTCE, edtlicitacao, edAno, edModalidade, edProcAdm, MaskEdit1, edDesc,
                         static_cast<QLineEdit *>(DtEnvioDe), static_cast<QLineEdit *>(DtEnvioAte), edContrato,
                         MaskEdit4, MaskEdit9, static_cast<QLineEdit *>(DtEnvioDe1),
                         static_cast<QLineEdit *>(DtEnvioAte1)})
        e->installEventFilter(this);
    cboModalidade->installEventFilter(this);
    cboSituacao->installEventFilter(this);
    cboModalidade->setCurrentIndex(cboModalidade->count() - 1);
    cboSituacao->setCurrentIndex(cboSituacao->count() - 1);

    connect(btnPesquisa, &QPushButton::clicked, this, &TFrmSelecaoLicit::btnPesquisaClick);
    connect(btnPesquisaC, &QPushButton::clicked, this, &TFrmSelecaoLicit::btnPesquisaCClick);
    // Both process fields share one handler, so the lambda says which of them was left.
    connect(edtlicitacao, &QLineEdit::editingFinished, this, [this] { edtlicitacaoExit(edtlicitacao); });
    connect(MaskEdit4, &QLineEdit::editingFinished, this, [this] { edtlicitacaoExit(MaskEdit4); });
    connect(edContrato, &QLineEdit::editingFinished, this, &TFrmSelecaoLicit::edContratoExit);
    connect(DBGrid3, &QTableView::clicked, this, &TFrmSelecaoLicit::DBGrid3CellClick);
    connect(DBGrid1, &QTableView::clicked, this, &TFrmSelecaoLicit::DBGrid1CellClick);
    // For a scrolling view the signal's position is relative to the viewport, hence the mapping
    // through it and not through the grid, whose header would shift the menu.
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupLic->popup(DBGrid3->viewport()->mapToGlobal(p)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupCon->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(MenuItem3, &QAction::triggered, this, &TFrmSelecaoLicit::MenuItem3Click);
    connect(MenuItem1, &QAction::triggered, this, &TFrmSelecaoLicit::MenuItem1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmSelecaoLicit::BitBtn2Click);
}

TFrmSelecaoLicit::~TFrmSelecaoLicit() = default;

// Loads the lists on the first show only; hiding and showing the window again keeps the searches
// and their results.
void TFrmSelecaoLicit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

// The scope has to be in dados_ before the lists are opened. A later change to _empresa has no
// effect until this runs again.
void TFrmSelecaoLicit::FormShow()
{
    dados_._empresa = _empresa;
    dados_.AbreTabela_SelecaoLicit();
    recarrega();
}

void TFrmSelecaoLicit::recarrega()
{
    modeloLic_->recarregado();
    modeloCon_->recarregado();
}

// The arguments are positional and passed as text, so a swapped pair could go unnoticed by the
// compiler. Because of the input mask, text() drops the blanks but keeps the slash: an untouched
// process field is passed as "/".
void TFrmSelecaoLicit::btnPesquisaClick()
{
    dados_.pesquisa_licitacao(edCodTCE->text(), DtEnvioDe->DateText(), DtEnvioAte->DateText(), edtlicitacao->text(),
                              edAno->text(), cboModalidade->currentText(), edModalidade->text(), edProcAdm->text(),
                              MaskEdit1->text(), edDesc->text(), cboSituacao->currentText());
    modeloLic_->recarregado();
}

void TFrmSelecaoLicit::btnPesquisaCClick()
{
    dados_.pesquisa_contrato(edContrato->text(), DtEnvioDe1->DateText(), DtEnvioAte1->DateText(), MaskEdit4->text(),
                             MaskEdit9->text());
    modeloCon_->recarregado();
}

// Zero is taken as no exercise loaded yet, so the client is reloaded and the value read again. It
// can still be zero after that, and the next call then tries again.
int TFrmSelecaoLicit::exercicio()
{
    if (dm_.exercicio() == 0)
        dm_.recarregaCliente();
    return dm_.exercicio();
}

// Reads displayText because text() drops the blanks and with them the position of each digit.
// "12____/__" reaches CompletaProcesso as 12, four spaces, the slash and two spaces. A field
// without digits is left as it is. The setText here does not emit editingFinished, so the handler
// does not call itself.
void TFrmSelecaoLicit::edtlicitacaoExit(QLineEdit *edit)
{
    // The mask's blanks stand where nothing was typed.
    QString texto = edit->displayText();
    texto.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (SoNumero(texto).isEmpty())
        return;
    edit->setText(licitacon::CompletaProcesso(texto, exercicio()));
    update();
}

// This field has no mask, so trimming is enough to tell whether anything was typed.
void TFrmSelecaoLicit::edContratoExit()
{
    if (edContrato->text().trimmed().isEmpty())
        return;
    edContrato->setText(licitacon::CompletaContrato(edContrato->text(), exercicio()));
    update();
}

// The field name goes along with the row, so dados_ can tell a click on one column from another.
// Only the clicked row is repainted, which keeps the selection.
void TFrmSelecaoLicit::DBGrid3CellClick(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    dados_.atualizaStatusLicitacao(indice.row(), modeloLic_->campo(indice.column()));
    modeloLic_->linhaAlterada(indice.row());
}

void TFrmSelecaoLicit::DBGrid1CellClick(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    dados_.atualizaStatusContrato(indice.row(), modeloCon_->campo(indice.column()));
}

// The row is read before the reset, which clears the current cell; with no cell current it is -1.
// The grid is refreshed on failure too, and before the message, so the list behind the message is
// up to date. The reason comes from dados_.MsgErro.
void TFrmSelecaoLicit::MenuItem3Click()
{
    const bool ok = dados_.desbloqueiaLicitacao(DBGrid3->currentIndex().row());
    modeloLic_->recarregado();
    if (!ok)
        destinoMensagens()->mostra(TipoMensagem::Personalizada, QCoreApplication::applicationName(), dados_.MsgErro, BotaoMensagem::Ok);
}

// Follows MenuItem3Click step by step, on the contract list and its grid.
void TFrmSelecaoLicit::MenuItem1Click()
{
    const bool ok = dados_.desbloqueiaContrato(DBGrid1->currentIndex().row());
    modeloCon_->recarregado();
    if (!ok)
        destinoMensagens()->mostra(TipoMensagem::Personalizada, QCoreApplication::applicationName(), dados_.MsgErro, BotaoMensagem::Ok);
}

void TFrmSelecaoLicit::BitBtn2Click() { close(); }

// In a text field Enter and Down move the focus forward and Up moves it back; in a combo only
// Enter does, because the arrows change its choice. Returning true consumes the key, so Enter does
// not reach the dialog, where it could press a default button. Other keys and events go on to the
// base class.
bool TFrmSelecaoLicit::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (qobject_cast<QComboBox *>(obj)) {
            if (enter) {
                focusNextChild();
                return true;
            }
        } else if (enter || tecla == Qt::Key_Down) {
            focusNextChild();
            return true;
        } else if (tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace qorva
