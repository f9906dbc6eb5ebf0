/*
 * Shows the stored parameter row in a form and writes it back when the user confirms. FormCreate
 * reads the row once and keeps it in original_, which linhaDaTela later uses as the base for the
 * row to save. Confirming validates that row and then saves it; the window closes as accepted only
 * when both succeed, and cancelling writes nothing.
 */
#include "FrmParametros.h"

#include "Parametros.h"
#include "BaseDados.h"
#include "DialogosQt.h"
#include "DestinoMensagens.h"
#include "SomenteDigitos.h"
#include "ui_FrmParametros.h"

#include <QDir>

namespace qorva {

namespace {

// A stored value outside the list stays selectable, so an untouched field is
// saved as it was.
void selectValue(QComboBox *c, const QString &v)
{
    // With three items in the list, an unknown stored value is added as the fourth and selected at
    // index 3. An empty value that is not in the list adds nothing and leaves the index at -1,
    // which reads back as empty text.
    int i = c->findText(v);
    if (i < 0 && !v.isEmpty()) {
        c->addItem(v);
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

// Typed text shows in upper case as it is typed.
void upperCaseEditor(QLineEdit *e)
{
    // textEdited fires for the user's typing only, so the setText below does not call this handler
    // again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString up = t.toUpper();
        if (up != t) {
            // setText moves the cursor to the end, so its place is kept and restored. Typing "b"
            // between "A" and "C" gives "ABC" with the cursor still at 2, ready for the next
            // letter.
            const int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

TFrmParametros::TFrmParametros(Tdm &dm, QWidget *parent)
    : QDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TFrmParametros>())
{
    ui_->setupUi(this);
    ui_->edMascOrcamentaria->setMaxLength(10);
    ui_->LICANODBEdit->setMaxLength(4);
    SomenteDigitos(ui_->LICANODBEdit, QStringLiteral("Informe o ano somente com números!"));
    ui_->MUNICIPIODBEdit->setMaxLength(50);
    upperCaseEditor(ui_->MUNICIPIODBEdit);
    escolhePasta = EscolhePasta;
    connect(ui_->btnAbrir, &QToolButton::clicked, this, &TFrmParametros::btnAbrirClick);
    connect(ui_->BtnOk, &QPushButton::clicked, this, &TFrmParametros::BtnOkClick);
    connect(ui_->BtnCancel, &QPushButton::clicked, this, &TFrmParametros::BtnCancelClick);
    connect(ui_->SpeedButtonAjudaArqAux, &QToolButton::clicked, this, &TFrmParametros::SpeedButtonAjudaArqAuxClick);
    // Comes last because it fills the widgets that setupUi creates.
    FormCreate();
}

TFrmParametros::~TFrmParametros() = default;

void TFrmParametros::FormCreate()
{
    // Without a stored row the form starts from a default one, so the window can still be opened
    // and filled in.
    original_ = exportacao::LeParametros(dm_.Conexao()).value_or(exportacao::LinhaParametros{});
    selectValue(ui_->CTA_DISPDBComboBox, original_.CTA_DISP);
    selectValue(ui_->CAD_RELAC_FICHADBComboBox, original_.CAD_RELAC_FICHA);
    ui_->edMascOrcamentaria->setText(original_.RUBZEROS);
    ui_->LICANODBEdit->setText(original_.LICANO);
    ui_->MUNICIPIODBEdit->setText(original_.MUNICIPIO);
    selectValue(ui_->CONTRATO_PADDBComboBox, original_.CONTRATO_PAD);
    selectValue(ui_->DBComboBox1, original_.FORMA_IMPORTA_ARQAUX);
    ui_->PATH_ARQUIVO_EXEC_UGDBEdit->setText(original_.PATH_ARQUIVO_EXEC_UG);
}

exportacao::LinhaParametros TFrmParametros::linhaDaTela() const
{
    // Starts from the row as it was read, so a column that has no field in this window goes back
    // unchanged instead of being blanked.
    exportacao::LinhaParametros l = original_;
    l.CTA_DISP = ui_->CTA_DISPDBComboBox->currentText();
    l.CAD_RELAC_FICHA = ui_->CAD_RELAC_FICHADBComboBox->currentText();
    l.RUBZEROS = ui_->edMascOrcamentaria->text();
    l.LICANO = ui_->LICANODBEdit->text();
    l.MUNICIPIO = ui_->MUNICIPIODBEdit->text();
    l.CONTRATO_PAD = ui_->CONTRATO_PADDBComboBox->currentText();
    l.FORMA_IMPORTA_ARQAUX = ui_->DBComboBox1->currentText();
    l.PATH_ARQUIVO_EXEC_UG = ui_->PATH_ARQUIVO_EXEC_UGDBEdit->text();
    return l;
}

void TFrmParametros::btnAbrirClick()
{
    // A cancelled picker gives an empty folder, as does a picker that is not set; the path already
    // in the field is then kept.
    const QString pasta = escolhePasta ? escolhePasta(this, ui_->PATH_ARQUIVO_EXEC_UGDBEdit->text()) : QString();
    if (pasta.isEmpty())
        return;
    // One separator appended, the platform's own.
    ui_->PATH_ARQUIVO_EXEC_UGDBEdit->setText(QDir::toNativeSeparators(pasta) + QDir::separator());
}

void TFrmParametros::BtnOkClick()
{
    const exportacao::LinhaParametros linha = linhaDaTela();
    const QString recusa = pad::validaParametros(linha);
    // An empty text means the row was accepted. A refusal is shown and the window stays open with
    // what was typed, so it can be corrected.
    if (!recusa.isEmpty()) {
        MostraMensagem(recusa, TipoMensagem::Informacao);
        return;
    }
    try {
        pad::gravaParametros(dm_.Conexao(), linha);
    } catch (const std::exception &) {
        // The whole save was rolled back.
        MostraMensagem(QStringLiteral("Erro ao Gravar o Regitro!!!"), TipoMensagem::Erro, BotaoMensagem::Ok);
        // Returning without accept keeps the window and its entries, so the save can be tried
        // again.
        return;
    }
    accept();
}

void TFrmParametros::BtnCancelClick() { reject(); }

void TFrmParametros::SpeedButtonAjudaArqAuxClick()
{
    MostraMensagem(pad::textoAjudaArqAuxiliar(), TipoMensagem::Informacao, BotaoMensagem::Ok);
}

} // namespace qorva
