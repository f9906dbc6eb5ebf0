/*
 * Three windows share one editable grid in which a single column can be typed. The rows live in
 * the window's Relacionamento object; ModeloRelacao shows them and checks typed values, and
 * DelegadoRelacao paints the cells and creates the editors. TFrmRelaciona builds the common
 * layout, loads on first show and saves on OK, while the derived windows choose the table to open,
 * the column widths and the memo beside the grid. Typed values stay in the rows until they are
 * saved, and after the rows are read again the model must be reset through recarregado.
 */
#include "FrmRelacionamentos.h"

#include "BaseDados.h"
#include "Grades.h"
#include "DestinoMensagens.h"
#include "SomenteDigitos.h"
#include "TrataErro.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace qorva {

// The editable column is tested first, so its colour tells filled (green) from empty (red) even in
// the selected row, and blanks alone count as empty. Elsewhere selection wins over the stripes:
// unselected, row 0 gets the darker shade and row 1 the lighter.
QColor CorCelulaRelacao(int linha, bool selecionada, bool colunaEditavel, const QString &valor)
{
    if (colunaEditavel)
        return valor.trimmed().isEmpty() ? QColor(255, 128, 128) : QColor(192, 220, 192);
    if (selecionada)
        return QColor(247, 222, 156);
    // Record numbers count from 1: the first row is an odd one.
    return linha % 2 == 0 ? QColor(218, 218, 197) : QColor(249, 249, 247);
}

namespace pad {

// The grid's rows: every column read-only but the typed one.
class ModeloRelacao : public QAbstractTableModel {
public:
    // Keeps a reference, not a copy, so the grid shows whatever dados_ holds at the moment it is
    // asked.
    ModeloRelacao(Relacionamento &dados, QObject *pai) : QAbstractTableModel(pai), dados_(dados) {}

    // Asked before a typed value reaches the row; false refuses it.
    std::function<bool(int linha, const QString &valor)> aceita;
    // Told after a typed value reached the row.
    std::function<void(int linha)> alterado;

    int rowCount(const QModelIndex &pai = {}) const override
    {
        // The table is flat: a cell has no children, so a valid parent has to answer 0 here and in
        // columnCount.
        return pai.isValid() ? 0 : static_cast<int>(dados_.linhas().size());
    }
    int columnCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : static_cast<int>(dados_.titulos().size());
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole)
            return dados_.titulos().value(secao);
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        // A name longer than its column shows whole when the pointer rests on it.
        if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole && papel != Qt::ToolTipRole))
            return {};
        return dados_.texto(i.row(), i.column());
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return i.column() == dados_.colunaEditavel() ? f | Qt::ItemIsEditable : f;
    }
    // Puts a typed value through its checks in order: cut to length, compare with the old text,
    // the data's own refusal, then the window's aceita. Only a value that passes them all reaches
    // the row, and only then is alterado called; a false result leaves the row as it was.
    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override
    {
        if (!i.isValid() || i.column() != dados_.colunaEditavel() || papel != Qt::EditRole)
            return false;
        // Cut before comparing and checking, so the value judged is the value stored. With a limit
        // of 4, "12345" goes on as "1234".
        const QString v = valor.toString().left(dados_.tamanhoValor());
        // An unchanged value counts as success but skips the rest, so merely opening and leaving a
        // cell raises no message or question.
        if (v == dados_.texto(i.row(), i.column()))
            return true;
        if (const QString recusa = dados_.recusaValor(v); !recusa.isEmpty()) {
            // Told once the cell's editor has closed, as the other refusals.
            QTimer::singleShot(0, this, [recusa] { MostraMensagem(recusa, TipoMensagem::Aviso); });
            return false;
        }
        if (aceita && !aceita(i.row(), v))
            return false;
        dados_.setValor(i.row(), v);
        emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
        // Told after the value is stored and the views notified, so the handler can already read
        // the new text from dados_.
        if (alterado)
            alterado(i.row());
        return true;
    }
    void recarregado()
    {
        // A reset makes the view drop its current cell, its selection and its row count, all of
        // which may no longer fit the rows just read.
        beginResetModel();
        endResetModel();
    }

private:
    Relacionamento &dados_;
};

// Paints the cells by the grid's colours and edits the typed column: a
// plain field, or for the court identifiers a list of "01" to "12".
class DelegadoRelacao : public QStyledItemDelegate {
public:
    DelegadoRelacao(Relacionamento &dados, QObject *pai) : QStyledItemDelegate(pai), dados_(dados) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &i) const override
    {
        QStyleOptionViewItem o(option);
        // Fills the copied option with the cell's text, font and alignment; the colours are then
        // overridden below.
        initStyleOption(&o, i);
        const bool editavel = i.column() == dados_.colunaEditavel();
        const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const QColor fundo = CorCelulaRelacao(i.row(), selecionada, editavel, i.data().toString());
        p->fillRect(o.rect, fundo);
        // The flags were read for the colour above. They are cleared so that the style does not
        // draw its own highlight and focus frame over that background.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush = fundo;
        o.palette.setColor(QPalette::Text, Qt::black);
        o.palette.setColor(QPalette::HighlightedText, Qt::black);
        const QWidget *w = option.widget;
        // The option may come without a widget; the application's style is used then.
        QStyle *estilo = w ? w->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    }

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        // The list is only a help: the combo stays editable, and NoInsert keeps typed text from
        // being added as a new entry.
        if (dados_.tipo() == Relacionamento::Unidades) {
            auto *c = new QComboBox(pai);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            for (int n = 1; n <= 12; ++n)
                c->addItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
            // The limit and the digits rule go on the combo's inner line edit, since that is where
            // the typing happens.
            c->lineEdit()->setMaxLength(dados_.tamanhoValor());
            SomenteDigitos(c->lineEdit(), dados_.mensagemSomenteNumeros());
            return c;
        }
        // The cell's value is text, for which Qt's default editor is a line edit. The cast gives
        // access to its length limit and digit filter.
        auto *e = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(pai, o, i));
        if (!e)
            return nullptr;
        e->setMaxLength(dados_.tamanhoValor());
        SomenteDigitos(e, dados_.mensagemSomenteNumeros());
        return e;
    }

    // Hands the editor's text to the grid's data and closes it.
    void confirmaEdicao(QWidget *editor)
    {
        // The order matters: the text has to be taken over while the editor still exists, and
        // closing it first would lose what was typed.
        emit commitData(editor);
        emit closeEditor(editor);
    }

private:
    Relacionamento &dados_;
};

} // namespace pad

TFrmRelaciona::TFrmRelaciona(Tdm &dm, pad::Relacionamento::Tipo tipo, const QString &titulo, const QString &painel,
                             QWidget *parent)
    : QDialog(parent), db_(dm.Conexao()), dados_(dm.Conexao(), tipo)
{
    setWindowTitle(titulo);
    resize(980, 580);
    auto *raiz = new QVBoxLayout(this);
    PnTitulo = new QLabel(painel, this);
    QFont f = PnTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    PnTitulo->setFont(f);
    PnTitulo->setFrameShape(QFrame::Panel);
    PnTitulo->setFrameShadow(QFrame::Raised);
    PnTitulo->setMinimumHeight(32);
    raiz->addWidget(PnTitulo);

    // Kept in a member because the derived constructors add their memo beside the grid later,
    // through criaMemo.
    auto *meio = meio_ = new QHBoxLayout;
    modelo_ = new pad::ModeloRelacao(dados_, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(modelo_);
    delegado_ = new pad::DelegadoRelacao(dados_, DBGrid1);
    DBGrid1->setItemDelegate(delegado_);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every trigger opens the editor, including a cell simply becoming current, so the user can
    // move through the typed column and type at once.
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setStretchLastSection(tipo == pad::Relacionamento::Unidades);
    meio->addWidget(DBGrid1, 3);
    raiz->addLayout(meio, 1);

    auto *rodape = new QHBoxLayout;
    CheckVazios = new QCheckBox(QStringLiteral("Mostrar Somente os NÃO preenchidos"), this);
    rodape->addWidget(CheckVazios);
    rodape->addStretch(1);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    // Push buttons in a dialog are auto-default, so Enter pressed in the grid could otherwise set
    // one off.
    BtnOK->setAutoDefault(false);
    BtnVoltar->setAutoDefault(false);
    rodape->addWidget(BtnOK);
    rodape->addWidget(BtnVoltar);
    raiz->addLayout(rodape);

    // clicked comes from the user only; ticking the box from code does not read the table again.
    connect(CheckVazios, &QCheckBox::clicked, this, [this] { CheckVaziosClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnVoltar, &QPushButton::clicked, this, &TFrmRelaciona::BtnVoltarClick);
}

TFrmRelaciona::~TFrmRelaciona() = default;

// The grid's share of the row is 3, so a largura of 1 gives the memo about a quarter of the width.
QPlainTextEdit *TFrmRelaciona::criaMemo(int largura)
{
    auto *memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    // A long unit name goes on over the next line instead of past the edge.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meio_->addWidget(memo, largura);
    return memo;
}

void TFrmRelaciona::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the window appears again. The flag keeps the first load from
    // being repeated, and waiting for this event means the derived window is fully built when its
    // FormShow runs.
    if (!mostrada_) {
        mostrada_ = true;
        AjustaCabecalhos(DBGrid1);
        FormShow();
    }
}

void TFrmRelaciona::confirmaEdicao()
{
    // While a cell is being edited, its editor is the widget found at the current index; with no
    // editor open there is nothing to hand over.
    if (QWidget *editor = DBGrid1->indexWidget(DBGrid1->currentIndex()))
        delegado_->confirmaEdicao(editor);
}

void TFrmRelaciona::recarregado()
{
    modelo_->recarregado();
    // The reset left the grid without a current cell. The first one is chosen again, unless the
    // filter left no rows.
    if (modelo_->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo_->index(0, 0));
}

void TFrmRelaciona::BtnOKClick()
{
    // Text still in an open cell editor is not yet in the rows, so it has to be handed over before
    // saving or it would be left out.
    confirmaEdicao();
    QString erro;
    // On failure Grava gives the database's text in erro; that is handled first, then the general
    // message follows. The window stays open after a failure and after a success.
    if (!dados_.Grava(&erro)) {
        TrataErroBanco(erro);
        MostraMensagem(QStringLiteral("Erro ao Gravar o Registro!"), TipoMensagem::Erro);
        return;
    }
    MostraMensagem(QStringLiteral("Salvo com sucesso!"), TipoMensagem::Informacao);
}

void TFrmRelaciona::BtnVoltarClick() { reject(); }

// Entities ---------------------------------------------------------------

TFrmRelacionaEntUniOrcam::TFrmRelacionaEntUniOrcam(Tdm &dm, QWidget *parent)
    : TFrmRelaciona(dm, pad::Relacionamento::Entidades,
                    QStringLiteral("  Relacionamento das Entidades com suas Respectivas Unidades Orçamentárias"),
                    QStringLiteral("   Relacionamento de Unidade Orçamentária da Entidade"), parent)
{
    // The units' list goes on over further lines, so the grid takes the
    // larger share for the entities' names.
    memoRelaciona = criaMemo(1);
    DBGrid1->setColumnWidth(0, 70);
    DBGrid1->setColumnWidth(1, 520);
    DBGrid1->setColumnWidth(2, 90);
}

void TFrmRelacionaEntUniOrcam::FormShow()
{
    // Goes through the click handler, so the first load follows the box's state like any later
    // one.
    CheckVaziosClick();
    memoRelaciona->setPlainText(pad::Relacionamento::CarregaMemo_RelacionaEntUniOrcam(db_).join(QLatin1Char('\n')));
}

void TFrmRelacionaEntUniOrcam::CheckVaziosClick()
{
    dados_.AbreTabela_RelacionaEntUniOrcam(CheckVazios->isChecked());
    recarregado();
}

// Revenue records --------------------------------------------------------

TFrmRelacionaRecUniOrcam::TFrmRelacionaRecUniOrcam(Tdm &dm, QWidget *parent)
    : TFrmRelaciona(
          dm, pad::Relacionamento::Receitas,
          QStringLiteral("  Relacionamento dos Códigos da Receita com suas Respectivas Unidades Orçamentárias"),
          QStringLiteral("   Relacionamento de Unidade Orçamentária da Receita"), parent)
{
    memoRelaciona = criaMemo(1);
    DBGrid1->setColumnWidth(0, 60);
    DBGrid1->setColumnWidth(1, 50);
    DBGrid1->setColumnWidth(2, 160);
    DBGrid1->setColumnWidth(3, 270);
    DBGrid1->setColumnWidth(4, 80);
    // The messages wait for the cell's editor to close: a box shown while it
    // hands over its text would make it hand it over again.
    modelo_->aceita = [this](int, const QString &valor) {
        // A unit that unidadeSintetica recognises is refused: false makes setData stop before the
        // row is touched, so the old unit stays in the cell.
        if (!pad::Relacionamento::unidadeSintetica(valor))
            return true;
        QTimer::singleShot(0, this, [] {
            destinoMensagens()->mostra(TipoMensagem::Informacao, QStringLiteral("Atenção"),
                                QStringLiteral("A Unidade Orçamentária deve ser analítica!"), BotaoMensagem::Ok);
        });
        return false;
    };
    modelo_->alterado = [this](int linha) {
        if (dados_.texto(linha, dados_.colunaEditavel()).trimmed().isEmpty())
            return; // an emptied cell has nothing to give to other records
        // The question is asked later, when the rows may have been read again. A persistent index
        // turns invalid on a model reset, so the question is then dropped instead of hitting
        // whatever row now has that number.
        QPersistentModelIndex onde(modelo_->index(linha, 0));
        QTimer::singleShot(0, this, [this, onde] {
            if (onde.isValid())
                CdsGridTIPO_TCEChange(onde.row());
        });
    };
}

void TFrmRelacionaRecUniOrcam::FormShow()
{
    // The first load shows the whole list; the filter comes in only when the box is clicked.
    dados_.AbreTabela_RelacionaRecUniOrcam(false);
    recarregado();
    memoRelaciona->setPlainText(pad::Relacionamento::CarregaMemo_RelacionaEntUniOrcam(db_).join(QLatin1Char('\n')));
}

void TFrmRelacionaRecUniOrcam::CheckVaziosClick()
{
    dados_.AbreTabela_RelacionaRecUniOrcam(CheckVazios->isChecked());
    recarregado();
}

// Offers to give the unit just typed in linha to the other revenues of the same entity. It runs
// from the timer set in alterado, once the cell's editor has closed.
void TFrmRelacionaRecUniOrcam::CdsGridTIPO_TCEChange(int linha)
{
    const int resposta = destinoMensagens()->mostra(
        TipoMensagem::Confirmacao, QStringLiteral("Atenção"),
        QStringLiteral("Deseja replicar a Unidade Orçamentária para outras Receitas da mesma entidade?"),
        BotaoMensagem::Sim | BotaoMensagem::Nao, BotaoMensagem::Nao);
    // Only a plain Yes replicates. No is the default button, so Enter leaves the other records
    // alone.
    if (resposta != static_cast<int>(BotaoMensagem::Sim))
        return;
    try {
        dados_.replicaUnidade(linha);
    } catch (const db::ErroBanco &e) {
        TrataErroBanco(e.mensagem());
        return;
    }
    // The replication can change rows other than the edited one, so the whole grid is refreshed;
    // this also moves the current cell back to the first row.
    recarregado();
}

void TFrmRelacionaRecUniOrcam::BtnOKClick()
{
    // Same order as in the base window: hand over the open editor first, then save. Only the
    // success message differs.
    confirmaEdicao();
    QString erro;
    if (!dados_.Grava(&erro)) {
        // As the sister windows do: nothing stays half saved and the user is told.
        TrataErroBanco(erro);
        MostraMensagem(QStringLiteral("Erro ao Gravar o Registro!"), TipoMensagem::Erro);
        return;
    }
    destinoMensagens()->mostra(TipoMensagem::Informacao, QStringLiteral("Atenção"), QStringLiteral("Alteração Salva Com Sucesso!"),
                        BotaoMensagem::Ok);
}

// Budget units -----------------------------------------------------------

TFrmRelacionaUniOrcam::TFrmRelacionaUniOrcam(Tdm &dm, QWidget *parent)
    : TFrmRelaciona(dm, pad::Relacionamento::Unidades,
                    QStringLiteral("  Relacionamento dos Códigos da Unidade Orçamentária com os Códigos do SIAPC"),
                    QStringLiteral("   Relacionamento de Unidade Orçamentária"), parent)
{
    Memo1 = criaMemo();
    // The identifiers do not depend on the rows, so they are filled in once here and FormShow only
    // has to load the grid.
    Memo1->setPlainText(pad::Relacionamento::identificadoresTce().join(QLatin1Char('\n')));
    DBGrid1->setColumnWidth(0, 50);
    DBGrid1->setColumnWidth(1, 60);
    DBGrid1->setColumnWidth(2, 60);
    DBGrid1->setColumnWidth(3, 90);
}

void TFrmRelacionaUniOrcam::FormShow() { CheckVaziosClick(); }

void TFrmRelacionaUniOrcam::CheckVaziosClick()
{
    // Ticked, the box asks for only the rows still without a value; each click reads the table
    // anew and resets the grid.
    dados_.AbreTabela_RelacionaUniOrcam(CheckVazios->isChecked());
    recarregado();
}

} // namespace qorva
