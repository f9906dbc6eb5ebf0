/*
 * Drives the parameters window and its save routine against a test database, then reads the stored
 * row back to see what reached it. The window takes its values when constructed, so a seeded row
 * has to exist before that. Edits go into the fields, BtnOkClick validates and saves, and param()
 * fetches the result through the same Tdm. Tests that expect a message install their recording
 * sink before the action that raises it. One test leaves the window out and calls gravaParametros
 * on two connections.
 */
#include "BaseDados.h"
#include "Banco.h"
#include "FrmParametros.h"
#include "Inicio.h"
#include "DestinoMensagens.h"
#include "OutroEscritor.h"
#include "Parametros.h"
#include "PastaDaSuite.h"
#include "ui_FrmParametros.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qorva;
using test::PastaDaSuite;

namespace {

// Queries the row anew on each call, so it shows what is stored and not what the window holds. The
// result is dereferenced unchecked: call it only once the table has a row.
db::Registro param(Tdm &dm) { return *dm.Conexao().primeiro("SELECT * FROM QORVA_PARAM"); }

void typeInto(QLineEdit *e, const QString &text)
{
    e->clear();
    e->insert(text); // as typing: the editor's own rules apply
    // Passes on the field's resulting text, not the argument, because the editor may have changed
    // it, for instance to capitals.
    emit e->textEdited(e->text());
}

} // namespace

TEST(ParametersWindow, SavesTheEditedRow)
{
    PastaDaSuite suite;
    Tdm dm;
    SemeiaParametros(dm.Conexao(), QDate(2024, 1, 1));
    TFrmParametros w(dm);
    EXPECT_EQ(w.ui()->LICANODBEdit->text(), "2024");
    EXPECT_EQ(w.ui()->CTA_DISPDBComboBox->currentText(), "C");
    EXPECT_EQ(w.ui()->DBComboBox1->currentIndex(), -1); // not seeded: empty

    // Typing only turns the text to capitals; the outer spaces and the accents go when it is
    // saved, which is why the row below holds SAO JOAO DO SUL.
    typeInto(w.ui()->MUNICIPIODBEdit, QStringLiteral("  são joão do sul "));
    EXPECT_EQ(w.ui()->MUNICIPIODBEdit->text(), QStringLiteral("  SÃO JOÃO DO SUL "));
    // An empty year is accepted and stored as NULL, unlike the malformed years that later tests
    // see refused.
    w.ui()->LICANODBEdit->clear();
    w.ui()->CTA_DISPDBComboBox->setCurrentText("R");
    w.ui()->DBComboBox1->setCurrentText("N");
    // Replaces the folder dialog and returns a path without a final separator; btnAbrirClick adds
    // it.
    w.escolhePasta = [](QWidget *, const QString &) { return QStringLiteral("/srv/pad"); };
    w.btnAbrirClick();
    EXPECT_EQ(w.ui()->PATH_ARQUIVO_EXEC_UGDBEdit->text(), QStringLiteral("/srv/pad") + QDir::separator());
    w.BtnOkClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);

    const db::Registro r = param(dm);
    EXPECT_EQ(r.texto("MUNICIPIO"), "SAO JOAO DO SUL");
    EXPECT_TRUE(r.nulo("LICANO"));
    EXPECT_EQ(r.texto("CTA_DISP"), "R");
    EXPECT_EQ(r.texto("FORMA_IMPORTA_ARQAUX"), "N");
    EXPECT_EQ(r.texto("PATH_ARQUIVO_EXEC_UG"), "/srv/pad/");
    EXPECT_EQ(r.texto("SIAPC"), "F"); // not edited here
    EXPECT_EQ(dm.Conexao().primeiro("SELECT COUNT(*) FROM QORVA_PARAM")->inteiro(0), 1);
}

// Two users saving the parameters of a database without the row: the save
// gives up while the other holds the table, and afterwards updates the row
// the other added instead of adding a second one.
TEST(ParametersWindow, ASaveWhileAnotherUserSavesKeepsOneRow)
{
    PastaDaSuite suite;
    Tdm dm;
    exportacao::LinhaParametros linha;
    linha.MUNICIPIO = QStringLiteral("ARROIO");
    {
        test::OutroEscritor outro(suite.caminhoDaBase(2024), {QStringLiteral("QORVA_PARAM")});
        // Saves an all-default row, so the ARROIO found at the end can only have come from the
        // other connection's save.
        pad::gravaParametros(outro.db(), exportacao::LinhaParametros{});
        try {
            pad::gravaParametros(dm.Conexao(), linha);
            // Records the failure without throwing, so the other writer is still ended below.
            ADD_FAILURE() << "the second save should give up";
        } catch (const db::ErroBanco &e) {
            EXPECT_EQ(e.mensagem(), db::kReservaOcupada);
        }
        outro.termina();
    }
    pad::gravaParametros(dm.Conexao(), linha);
    EXPECT_EQ(dm.Conexao().primeiro("SELECT COUNT(*) FROM QORVA_PARAM")->inteiro(0), 1);
    EXPECT_EQ(param(dm).texto("MUNICIPIO"), "ARROIO");
}

TEST(ParametersWindow, RefusesAShortYearAndCancelWritesNothing)
{
    PastaDaSuite suite;
    Tdm dm;
    SemeiaParametros(dm.Conexao(), QDate(2024, 1, 1));
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    TFrmParametros w(dm);
    w.ui()->LICANODBEdit->setText("219");
    // A second edit next to the bad year: the row keeping 000 shows that neither the refusal nor
    // Cancel saved part of the form.
    w.ui()->edMascOrcamentaria->setText("00000");
    w.BtnOkClick();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("Informe o ano com 4 dígitos !"));
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(param(dm).texto("LICANO"), "2024");

    w.BtnCancelClick();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(param(dm).texto("RUBZEROS"), "000");

    w.SpeedButtonAjudaArqAuxClick();
    EXPECT_TRUE(sink.entradas.back().texto.startsWith(QStringLiteral("Forma Antiga \"A\"\r\r(Buscar os arquivos")));
}

// LicitaCon reads every year when the year is not a number: it never reaches the row.
TEST(ParametersWindow, AYearThatIsNotFourDigitsIsRefusedWhereTypedAndOnSaving)
{
    PastaDaSuite suite;
    Tdm dm;
    SemeiaParametros(dm.Conexao(), QDate(2024, 1, 1));
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    TFrmParametros w(dm);
    QLineEdit *ano = w.ui()->LICANODBEdit;
    ano->clear();
    // Two digits and two letters: each letter brings one message and is dropped, leaving 20.
    QTest::keyClicks(ano, QStringLiteral("2a0b"));
    ASSERT_EQ(sink.entradas.size(), 2u);
    EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("Informe o ano somente com números!"));
    EXPECT_EQ(sink.entradas[1].texto, QStringLiteral("Informe o ano somente com números!"));
    EXPECT_EQ(ano->text(), "20");

    // Length alone does not settle it: -202 and 2 24 have four characters but not four digits.
    for (const char *texto : {"abcd", "20a4", "-202", "2 24", "219"}) {
        sink.entradas.clear();
        ano->setText(QString::fromLatin1(texto)); // however it got there
        w.BtnOkClick();
        ASSERT_EQ(sink.entradas.size(), 1u) << texto;
        EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("Informe o ano com 4 dígitos !")) << texto;
        EXPECT_NE(w.result(), QDialog::Accepted) << texto;
        EXPECT_EQ(param(dm).texto("LICANO"), "2024") << texto;
    }
}

TEST(ParametersWindow, EmptyTableGetsARowAndAFailedSaveIsReported)
{
    PastaDaSuite suite;
    Tdm dm;
    {
        TFrmParametros w(dm);
        w.ui()->edMascOrcamentaria->setText("00");
        w.BtnOkClick();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(param(dm).texto("RUBZEROS"), "00");
    }
    // The database refuses the change: the window says so and stays open.
    db::Conexao owner;
    owner.abre(suite.caminhoDaBase(2024), "SYSDBA", "masterkey");
    owner.executa("CREATE EXCEPTION E_RECUSA 'recusado'");
    // The trigger fires on updates, which suits this case because the first window has already
    // added the row and the next save changes it.
    owner.executa("CREATE TRIGGER T_RECUSA FOR QORVA_PARAM BEFORE UPDATE AS BEGIN EXCEPTION E_RECUSA; END");
    owner.fecha();
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    TFrmParametros w(dm);
    w.ui()->edMascOrcamentaria->setText("0000");
    w.BtnOkClick();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(param(dm).texto("RUBZEROS"), "00");
}
