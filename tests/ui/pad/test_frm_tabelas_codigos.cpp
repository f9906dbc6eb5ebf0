/*
 * Drives the code-table tabs of the export window through keys, buttons and direct calls, and
 * checks the outcome in the recorded messages, the widgets and the database rows. The fixture
 * fills the 2024 base first, builds the window on it and then empties the recorder, so a test
 * starts with no scope chosen. Choosing an entity loads the grids; after that a panel is opened,
 * filled in, and confirmed or cancelled. The recorder also holds the answer given to questions, so
 * a deletion can be refused or accepted without a user.
 */
#include "AbaTabelaCodigo.h"
#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "FrmGeraArquivoTXT.h"
#include "JanelaPADTeste.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qorva;
using pad::TabelaCodigo;

namespace {

// The export window over a suite folder with entity 1 and group 3, its
// messages recorded.
class AbasCodigos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is bound to the ? and ends in a slash, so a file name can be appended to it
        // directly.
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG, FORMA_IMPORTA_ARQAUX) "
                                        "VALUES ('F', ?, 'A')"),
                   {appData.caminho() + QLatin1Char('/')});
        suite.executa(2024, QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (3, 'CONSOLIDADO')"));
        suite.executa(2024, QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (3, 1)"));
        // The one unit in the base belongs to entity 1 (type 'E'). The tests below meet it again
        // as "02.01" in the grid and as identifier 05 in the combo.
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_UNIORCAM VALUES (2024, '02', '01', 'GABINETE', '05', "
                                        "'11222333000181', 'E', 1)"));
        dm = std::make_unique<Tdm>();
        w = test::janelaPAD(*dm);
        // Drops whatever was recorded while the window was being built, so the message counts in
        // the tests start from zero.
        mensagens.entradas.clear();
    }
    void TearDown() override
    {
        // The window goes first, while the objects it works with still exist. The order of the
        // members below gives the same sequence.
        w.reset();
    }

    AbaTabelaCodigo *aba(TabelaCodigo t) { return w->abaCodigo(t); }
    // Filling in the code by program moves no focus, so the exit handler that takes up the new
    // scope has to be called by hand.
    void entidade(const QString &codigo)
    {
        w->ui()->cbGeraPadPor->setCurrentIndex(0);
        w->ui()->edEmpresa->setText(codigo);
        w->edEmpresaExit();
    }
    // Keeps the order of recording and only the texts; title, type and buttons have to be read
    // from the entries themselves.
    QStringList textos() const
    {
        QStringList l;
        for (const auto &m : mensagens.entradas)
            l << m.texto;
        return l;
    }
    // The row is used without a check, so the query must be one that yields a row even on an empty
    // table, as a plain COUNT(*) does.
    qint64 conta(const QString &sql) { return dm->Conexao().primeiro(sql)->inteiro(0); }

    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    DestinoMensagensGravadas mensagens;
    // Takes the recorder's address, so the recorder must be declared above it: members are built
    // in this order and destroyed in reverse.
    DestinoMensagensNoEscopo sink{&mensagens};
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmGeraArquivoTXT> w;
};

} // namespace

TEST_F(AbasCodigos, WithoutAScopeTheButtonsOnlyTellTheUser)
{
    auto *ui = w->ui();
    const int abaFuncao = ui->pgPrincipal->indexOf(ui->tsFuncao);
    EXPECT_TRUE(ui->pgPrincipal->isTabEnabled(abaFuncao));
    EXPECT_EQ(ui->pgPrincipal->tabText(abaFuncao), QStringLiteral("Função"));
    EXPECT_EQ(ui->pgPrincipal->tabText(ui->pgPrincipal->indexOf(ui->tsProjAtiv)), QStringLiteral("Projeto\\Atividade"));

    // Merely opening the tab without an entity brings the message; no button is needed.
    ui->pgPrincipal->setCurrentIndex(abaFuncao);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe a Entidade Contábil!")});

    mensagens.entradas.clear();
    aba(TabelaCodigo::Funcao)->Incluir();
    aba(TabelaCodigo::Funcao)->Excluir();
    // Two equal entries, one for Incluir and one for Excluir. Neither call opens a panel.
    EXPECT_EQ(textos(), QStringList(2, QStringLiteral("Informe a Entidade Contábil!")));
    EXPECT_FALSE(w->VerificaPanelEdicao());
}

TEST_F(AbasCodigos, AnInsertionIsCheckedSavedAndHoldsTheExportWhileOpen)
{
    // Without this the insertion would only repeat the request for an entity.
    entidade("1");
    AbaTabelaCodigo *a = aba(TabelaCodigo::Funcao);
    EXPECT_EQ(a->objectName(), "abaFuncao");
    EXPECT_EQ(a->grade()->rowCount(), 0);
    a->botao("BtnIncluirFuncao")->click();
    ASSERT_TRUE(w->VerificaPanelEdicao());
    EXPECT_FALSE(a->botao("BtnIncluirFuncao")->isEnabled());
    EXPECT_FALSE(a->botao("BtnExcluirFuncao")->isEnabled());
    // The year comes filled in from the scope's exercise, so the user normally types just the code
    // and the name.
    EXPECT_EQ(a->edit("FUNCANO")->text(), "2024");
    EXPECT_EQ(a->edit("FUNCANO")->maxLength(), 4);

    // While a panel is open nothing is generated.
    w->btnGeraArqClick();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Existe(m) cadastro(s) auxiliar(es) em edição, verifique"));
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);

    mensagens.entradas.clear();
    // Three digits for the year, with code and name still empty, give three messages in field
    // order: the check goes on after the first failure instead of stopping there.
    a->edit("FUNCANO")->setText("202");
    a->botao("BtnConfirmarFuncao")->click();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Informe o ano com 4 dígitos !"),
                                     QStringLiteral("Informe o código da função !"),
                                     QStringLiteral("Informe o nome da função !")}));
    EXPECT_TRUE(a->editando());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM QORVA_FUNCAO"), 0);

    mensagens.entradas.clear();
    a->edit("FUNCANO")->setText("2024");
    QTest::keyClicks(a->edit("FUNCCOD"), "0a4"); // digits only: the letter is refused and the user told
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe somente números no campo Código!")});
    mensagens.entradas.clear();
    // Typed in small letters with accents, the name is already in capitals in the field before it
    // is confirmed, and is stored that way.
    a->edit("FUNCNOME")->insert(QStringLiteral("educação")); // as typing
    emit a->edit("FUNCNOME")->textEdited(a->edit("FUNCNOME")->text());
    EXPECT_EQ(a->edit("FUNCCOD")->text(), "04");
    EXPECT_EQ(a->edit("FUNCNOME")->text(), QStringLiteral("EDUCAÇÃO"));
    a->Confirmar();
    EXPECT_TRUE(mensagens.entradas.empty());
    EXPECT_FALSE(w->VerificaPanelEdicao());
    EXPECT_TRUE(a->botao("BtnIncluirFuncao")->isEnabled());
    const auto r = dm->Conexao().primeiro("SELECT FUNCANO, FUNCCOD, FUNCNOME, FUNCTIPO, FUNCCODENTGRP FROM QORVA_FUNCAO");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->inteiro(0), 2024);
    EXPECT_EQ(r->texto(1), "04");
    EXPECT_EQ(r->texto(2), QStringLiteral("EDUCAÇÃO"));
    // No field of the panel holds these two values; 'E' and 1 come from the entity chosen at the
    // start.
    EXPECT_EQ(r->texto(3), "E");
    EXPECT_EQ(r->inteiro(4), 1);
    ASSERT_EQ(a->grade()->rowCount(), 1);
    // The code is text: "04" keeps its leading zero in the field, the table and the grid.
    EXPECT_EQ(a->grade()->item(0, 1)->text(), "04");

    // The same row again: the database refuses it, the panel stays as typed.
    a->Incluir();
    a->edit("FUNCCOD")->setText("04");
    a->edit("FUNCNOME")->setText("OUTRA");
    a->Confirmar();
    // Only the last message is fixed here; at least one other comes before it.
    ASSERT_GE(mensagens.entradas.size(), 2u);
    EXPECT_EQ(mensagens.entradas.back().texto, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    EXPECT_EQ(mensagens.entradas.back().tipo, TipoMensagem::Erro);
    EXPECT_TRUE(a->editando());
    EXPECT_EQ(a->edit("FUNCNOME")->text(), "OUTRA");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM QORVA_FUNCAO"), 1);

    // Cancelling discards "OUTRA" and leaves the stored row as it was.
    a->botao("BtnCancelarFuncao")->click();
    EXPECT_FALSE(a->editando());
    EXPECT_TRUE(a->botao("BtnAlterarFuncao")->isEnabled());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM QORVA_FUNCAO"), 1);
}

TEST_F(AbasCodigos, LettersInANumericFieldAreRefusedWhereTypedAndNeverSaved)
{
    entidade("1");
    AbaTabelaCodigo *a = aba(TabelaCodigo::Orgao);
    a->Incluir();
    const QString codigo = QStringLiteral("Informe somente números no campo Código!");
    // "a" and "b" each bring a message and "1" gets through, hence two messages and the text "1".
    QTest::keyClicks(a->edit("ORGCOD"), "a1b");
    EXPECT_EQ(textos(), (QStringList{codigo, codigo}));
    EXPECT_EQ(a->edit("ORGCOD")->text(), "1");
    // A paste with a letter is refused whole; the year takes digits only too.
    mensagens.entradas.clear();
    QApplication::clipboard()->setText(QStringLiteral("2x"));
    QTest::keyClick(a->edit("ORGCOD"), Qt::Key_V, Qt::ControlModifier);
    // With the year selected, an accepted letter would replace it; 2024 must survive the four
    // keys.
    a->edit("ORGANO")->selectAll();
    QTest::keyClicks(a->edit("ORGANO"), "abcd");
    // One message for the paste and one for each of the four letters.
    EXPECT_EQ(textos().size(), 5);
    EXPECT_EQ(textos().front(), codigo);
    EXPECT_EQ(textos().back(), QStringLiteral("Informe somente números no campo Exercício!"));
    EXPECT_EQ(a->edit("ORGCOD")->text(), "1");
    EXPECT_EQ(a->edit("ORGANO")->text(), "2024");

    // However letters got into the field, the row is refused at confirmation.
    mensagens.entradas.clear();
    // setText gets past the refusal of single keys, so Confirmar is left as the check being
    // tested. The name is filled in to keep its own message out of the list.
    a->edit("ORGCOD")->setText("ab");
    a->edit("ORGNOME")->setText("SAUDE");
    a->Confirmar();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe somente números no código do orgão !")});
    EXPECT_TRUE(a->editando());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM QORVA_ORGAO"), 0);
}

TEST_F(AbasCodigos, AlteringAUnitShowsItsIdentifierAndSavesTheChange)
{
    entidade("1");
    AbaTabelaCodigo *a = aba(TabelaCodigo::UnidOrcam);
    ASSERT_EQ(a->grade()->rowCount(), 1);
    EXPECT_EQ(a->grade()->item(0, 1)->text(), "02.01");
    // Enter in the grid alters the row.
    QTest::keyClick(a->grade(), Qt::Key_Return);
    ASSERT_TRUE(a->editando());
    EXPECT_EQ(a->combo()->objectName(), "cbUNIINDENT");
    EXPECT_EQ(a->combo()->currentText(), QStringLiteral("05 - RPPS (exceto Autarquia)"));
    EXPECT_EQ(a->edit("UNICNPJ")->text(), "11222333000181");

    // Entry 11, counted from 0, is "12 - Outras", and the table receives only its code, "12".
    a->combo()->setCurrentIndex(11);
    // The length is right but the check digits are not: the weighted sum of the first twelve
    // digits is 58, 58 mod 11 is 3, and 11 - 3 calls for an 8 where this number has a 1.
    a->edit("UNICNPJ")->setText("11111111111111");
    a->Confirmar();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("CNPJ Inválido !!!")});
    EXPECT_TRUE(a->editando());

    mensagens.entradas.clear();
    a->edit("UNICNPJ")->setText("11222333000181");
    a->edit("UNINOME")->setText("SECRETARIA DE GOVERNO");
    a->Confirmar();
    EXPECT_TRUE(mensagens.entradas.empty());
    // Grouping by both values makes the count tell how many rows carry them: one.
    const auto r = dm->Conexao().primeiro("SELECT UNINOME, UNIINDENT, COUNT(*) FROM QORVA_UNIORCAM GROUP BY 1, 2");
    EXPECT_EQ(r->texto(0), "SECRETARIA DE GOVERNO");
    EXPECT_EQ(r->texto(1), "12");
    EXPECT_EQ(r->inteiro(2), 1);

    a->Alterar();
    EXPECT_EQ(a->combo()->currentText(), QStringLiteral("12 - Outras"));
    a->Cancelar();
}

TEST_F(AbasCodigos, DeletionAsksFirstAndTheScopeChoosesTheRows)
{
    entidade("1");
    AbaTabelaCodigo *a = aba(TabelaCodigo::UnidOrcam);
    ASSERT_EQ(a->grade()->rowCount(), 1);

    // The recorder gives this answer to the next question, so the row must survive.
    mensagens.resposta = BotaoMensagem::Nao;
    QTest::keyClick(a->grade(), Qt::Key_Delete);
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Deseja Realmente Excluir o registro selecionado ?"));
    EXPECT_EQ(mensagens.entradas[0].titulo, "QORVA");
    EXPECT_EQ(mensagens.entradas[0].botoes, BotaoMensagem::Sim | BotaoMensagem::Nao);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM QORVA_UNIORCAM"), 1);

    // The group has rows of its own, none yet: Delete in its empty grid does nothing.
    w->ui()->cbGeraPadPor->setCurrentIndex(1);
    w->ui()->edgrupo->setText("3");
    w->edgrupoExit();
    // Entity 1 is a member of group 3, yet its unit is not listed: a group shows rows stored under
    // the group itself.
    EXPECT_EQ(a->grade()->rowCount(), 0);
    mensagens.entradas.clear();
    QTest::keyClick(a->grade(), Qt::Key_Delete);
    EXPECT_TRUE(mensagens.entradas.empty());

    entidade("1");
    ASSERT_EQ(a->grade()->rowCount(), 1);
    mensagens.resposta = BotaoMensagem::Sim;
    // The same deletion through the button, now answered with yes.
    a->botao("BtnExcluirUnidOrc")->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM QORVA_UNIORCAM"), 0);
    EXPECT_EQ(a->grade()->rowCount(), 0);
}

TEST_F(AbasCodigos, AnEntityWithoutATypeStopsBeforeItsTablesAreRead)
{
    // The entity exists but its type is NULL, which is what stops the change of scope.
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (7, 'CONSÓRCIO', NULL)"));
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PROGRAMA VALUES (2023, '0010', 'GESTAO', 'E', 7)"));
    // Entity 1 comes first so that the unit grid holds a row; otherwise finding it empty after
    // entity 7 would prove nothing.
    entidade("1");
    entidade("7");
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].titulo, QStringLiteral("Geração de Arquivos Texto Interrompido!!!"));
    EXPECT_EQ(aba(TabelaCodigo::Programa)->grade()->rowCount(), 0);
    EXPECT_EQ(aba(TabelaCodigo::UnidOrcam)->grade()->rowCount(), 0); // entity 1's rows are gone too
}
