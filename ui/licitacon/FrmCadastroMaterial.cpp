/*
 * Edits the register of units of measure in a grid where one column, the court's code, can be
 * changed. Filtering or the first show calls AbreTabela_CadastroMaterial, which has dados_ load
 * its rows and then resets ModeloUnidades, since the model keeps no rows of its own and reads
 * dados_ directly. Typed codes go from DelegadoSigla's editor through setData into dados_. Saving
 * follows a fixed order: commit the open editor, check the codes, write, then reload.
 */
#include "FrmCadastroMaterial.h"

#include "BaseDados.h"
#include "DestinoMensagens.h"
#include "TrataErro.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace qorva {

// Changes only a to z and leaves accented letters alone, so kgç becomes KGç. The length never
// changes, which lets the caller put the cursor back at the same position.
QString MaiusculasDigitadas(const QString &texto)
{
    QString t = texto;
    for (QChar &c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return t;
}

namespace licitacon {

// The register's list: code and description read-only, the court's code editable.
class ModeloUnidades : public QAbstractTableModel {
public:
    ModeloUnidades(CadastroMaterial &dados, QObject *pai) : QAbstractTableModel(pai), dados_(dados) {}
    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : static_cast<int>(dados_.unidades().size());
    }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 3; }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const QString titulos[] = {QStringLiteral("Sigla"), QStringLiteral("Descrição"),
                                          QStringLiteral("Sigla TCE")};
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 3)
            return titulos[secao];
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
            return {};
        // Row numbers are plain indexes into dados_.unidades(), with no sorting in between;
        // BtnConfirmaClick relies on this when it selects the row of an unknown code.
        const UnidadeMedida &u = dados_.unidades()[static_cast<std::size_t>(i.row())];
        return i.column() == 0 ? u.SIGLA : i.column() == 1 ? u.DESCRICAO : u.SIGLA_TCE;
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        // Without this flag the view opens no editor on a cell, which keeps the first two columns
        // read-only in spite of AllEditTriggers.
        return i.column() == 2 ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override
    {
        if (!i.isValid() || i.column() != 2 || papel != Qt::EditRole)
            return false;
        dados_.setSiglaTce(i.row(), valor.toString());
        emit dataChanged(i, i);
        return true;
    }
    // Called after dados_ has changed its rows: the reset makes the view drop its old indexes and
    // selection and read everything again.
    void recarregado()
    {
        beginResetModel();
        endResetModel();
    }

private:
    CadastroMaterial &dados_;
};

} // namespace licitacon

namespace {

// The grid's editor: upper-case letters as typed, no longer than the column.
class DelegadoSigla : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        auto *e = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(pai, o, i));
        if (!e)
            return nullptr;
        e->setMaxLength(licitacon::CadastroMaterial::kTamanhoSiglaTce);
        // textEdited is sent for the user's typing but not for setText, so the replacement below
        // does not call this again. setText moves the cursor to the end; restoring pos keeps
        // typing in the middle of the code possible.
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            const QString m = MaiusculasDigitadas(t);
            if (m != t) {
                const int pos = e->cursorPosition();
                e->setText(m);
                e->setCursorPosition(pos);
            }
        });
        // Remembered for confirmaEdicao. The method is const, hence the mutable member, and the
        // QPointer goes null when the editor is destroyed.
        aberto_ = e;
        return e;
    }
    // Hands a pending edit to the model (the save takes what is typed).
    void confirmaEdicao()
    {
        // Commit comes before close: commitData has the view copy the text to the model, and
        // closing first would lose the edit. Clearing aberto_ beforehand keeps a second call from
        // sending signals for an editor that is already closing.
        if (aberto_) {
            QWidget *e = aberto_;
            aberto_.clear();
            emit commitData(e);
            emit closeEditor(e);
        }
    }

private:
    mutable QPointer<QLineEdit> aberto_;
};

} // namespace

TFrmCadastroMaterial::TFrmCadastroMaterial(Tdm &dm, QWidget *parent) : QDialog(parent), dados_(dm.Conexao())
{
    setWindowTitle(QStringLiteral("Cadastro de Unidade de Medida"));
    resize(900, 560);
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Cadastro de Unidade de Medida"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(titulo);

    auto *filtro = new QHBoxLayout;
    CbFiltro = new QComboBox(this);
    // AbreTabela_CadastroMaterial passes on the position of the choice, not its text, so the order
    // of these two items is part of the filter's meaning.
    CbFiltro->addItems({QStringLiteral("Descrição"), QStringLiteral("UN")});
    EdFiltro = new QLineEdit(this);
    connect(EdFiltro, &QLineEdit::textEdited, EdFiltro, [this](const QString &t) {
        // Unlike MaiusculasDigitadas, toUpper also changes accented letters: ã becomes Ã.
        const QString m = t.toUpper();
        if (m != t) {
            const int pos = EdFiltro->cursorPosition();
            EdFiltro->setText(m);
            EdFiltro->setCursorPosition(pos);
        }
    });
    BtFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    filtro->addWidget(new QLabel(QStringLiteral("Filtrar por: "), this));
    filtro->addWidget(CbFiltro);
    filtro->addWidget(new QLabel(QStringLiteral("Filtro: "), this));
    filtro->addWidget(EdFiltro, 1);
    filtro->addWidget(BtFiltrar);
    raiz->addLayout(filtro);

    auto *meio = new QHBoxLayout;
    modelo_ = new licitacon::ModeloUnidades(dados_, this);
    Dbxml = new QTableView(this);
    Dbxml->setModel(modelo_);
    delegado_ = new DelegadoSigla(Dbxml);
    Dbxml->setItemDelegate(delegado_);
    Dbxml->setSelectionMode(QAbstractItemView::SingleSelection);
    Dbxml->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Dbxml->verticalHeader()->hide();
    Dbxml->verticalHeader()->setDefaultSectionSize(20);
    Dbxml->setColumnWidth(0, 80);
    Dbxml->setColumnWidth(1, 300);
    Dbxml->horizontalHeader()->setStretchLastSection(true);
    meio->addWidget(Dbxml, 3);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(licitacon::CadastroMaterial::referencia().join(QLatin1Char('\n')));
    meio->addWidget(Memo1, 2);
    raiz->addLayout(meio, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnConfirma = new QPushButton(QStringLiteral("Gravar"), this);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnConfirma->setAutoDefault(false);
    BtnFechar->setAutoDefault(false);
    // Enter in EdFiltro already runs the filter through returnPressed; an auto-default button
    // could be pressed by the same key as well.
    BtFiltrar->setAutoDefault(false);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    raiz->addLayout(botoes);

    connect(BtFiltrar, &QPushButton::clicked, this, &TFrmCadastroMaterial::BtFiltrarClick);
    connect(EdFiltro, &QLineEdit::returnPressed, this, &TFrmCadastroMaterial::BtFiltrarClick);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmCadastroMaterial::BtnConfirmaClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmCadastroMaterial::BtnFecharClick);
}

TFrmCadastroMaterial::~TFrmCadastroMaterial() = default;

void TFrmCadastroMaterial::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Later shows of the same dialog skip the load, so the rows and any typed codes stay as they
    // were.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFrmCadastroMaterial::FormShow() { AbreTabela_CadastroMaterial(); }

void TFrmCadastroMaterial::BtFiltrarClick() { AbreTabela_CadastroMaterial(); }

void TFrmCadastroMaterial::AbreTabela_CadastroMaterial()
{
    dados_.AbreTabela_CadastroMaterial(CbFiltro->currentIndex(), EdFiltro->text());
    modelo_->recarregado();
}

void TFrmCadastroMaterial::BtnConfirmaClick()
{
    // A code still in an open editor must reach dados_ before the check below looks at it.
    static_cast<DelegadoSigla *>(delegado_)->confirmaEdicao();
    QString erro;
    // A code the court does not know is refused before anything is saved;
    // what was typed stays for the user to correct.
    if (const int linha = dados_.siglaDesconhecida(&erro); linha >= 0) {
        MostraMensagem(erro, TipoMensagem::Aviso);
        Dbxml->setCurrentIndex(Dbxml->model()->index(linha, 2));
        Dbxml->setFocus();
        return;
    }
    if (!dados_.Grava_CadastroMaterial(&erro)) {
        // Resets the grid before the messages, so that it shows what dados_ holds after the failed
        // write.
        modelo_->recarregado();
        TrataErroBanco(erro);
        MostraMensagem(QStringLiteral("Erro ao Gravar o Registro!"), TipoMensagem::Erro);
        return;
    }
    BtnFechar->setEnabled(true);
    BtnFechar->setText(QStringLiteral("Fechar"));
    MostraMensagem(QStringLiteral("Salvo com sucesso!"), TipoMensagem::Informacao);
    // Reloads with the filter fields as they stand now, so a filter typed but not yet applied
    // takes effect here.
    AbreTabela_CadastroMaterial();
}

void TFrmCadastroMaterial::BtnFecharClick() { close(); }

} // namespace qorva
