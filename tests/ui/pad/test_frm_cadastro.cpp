// The supplementary register window over a small register.

#include "BaseDados.h"
#include "Banco.h"
#include "FrmCadastro.h"
#include "DestinoMensagens.h"
#include "Pesquisas.h"
#include "PastaDaSuite.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// Runs the register window over one stored row. Functions returning prepared codes replace the
// entity and supplier pickers, so no picker dialog opens, and the messages go to a recording sink.
class CadastroWindowTest : public ::testing::Test {
protected:
    // The Tdm comes first because exec works through its connection; the window comes last because
    // it shows the stored row as soon as it opens.
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        // The blanks around both values matter: the tests expect the name and the CRC trimmed in
        // the editors, and the CRC trimmed in the saved row too.
        exec("UPDATE TABEMPRESA SET NOME_CONT = ?, CRC_CONT = ? WHERE EMPRESA = 1",
             {QStringLiteral("  MÁRCIA REGINA DALL'AGNOL "), QStringLiteral(" RS-078451/O ")});
        // Entity 5 has no type, which the entity field's check refuses.
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (5, 'CONSÓRCIO SEM TIPO')");
        // Makes persons 101 to 108, where code 100 + i is PESSOA i. Seven fill a row and 108 is
        // left over for the alteration.
        for (int i = 1; i <= 8; ++i)
            exec("INSERT INTO DESFOR (CODIF, NOME, CARGO, TELEF) VALUES (?, ?, ?, ?)",
                 {qint64(100 + i), QStringLiteral("PESSOA %1").arg(i), QStringLiteral("CARGO %1").arg(i),
                  QStringLiteral("(54) 3000-000%1").arg(i)});
        // Each person column gets a code of its own, so an editor bound to the wrong column shows
        // the wrong name. OBS is left out, and a later test reads it back as empty.
        exec("INSERT INTO QORVA_CADASTRO (SEQUENCIA, EMPRESA, CODIF_RESPENTE, CODIF_RESPENTE_EPOCA, "
             "CODIF_EMPRESA_PREST, CODIF_RESPEMP_PREST, CODIF_RESPGERADADOS, CODIF_CONTABILISTA, CODIF_CONTRINT, "
             "OBS30) VALUES (1, 2, 101, 102, 103, 104, 105, 106, 107, 'CÂMARA')");
        w = std::make_unique<TFrmCadastro>(*dm);
        // Counts each opening and returns the value entidadeEscolhida has at that moment, so a
        // test can change the answer between calls.
        w->escolheEntidade = [this](QWidget *) {
            ++entidadesAbertas;
            return entidadeEscolhida;
        };
        // Each call gives the next code: starting from 101, the third pick returns 103.
        w->escolheFornecedor = [this](QWidget *) { return std::optional<int>(proximoFornecedor++); };
        w->show();
        // The focus checks need an active window.
        QApplication::setActiveWindow(w.get());
    }

    void exec(const char *sql, const db::Valores &p = {}) { dm->Conexao().executa({QString::fromUtf8(sql), p}); }
    qint64 contagem() { return dm->Conexao().primeiro(QStringLiteral("SELECT COUNT(*) FROM QORVA_CADASTRO"))->inteiro(0); }

    // A new row for entity 1 with the seven persons chosen one after the other.
    void preencheNovo(int sequencia)
    {
        // Leaves the window editing with nothing saved; the caller confirms or cancels.
        w->BtnIncluirClick();
        w->edtSEQUENCIA->setText(QString::number(sequencia));
        w->edEmpresa->setText(QStringLiteral("1"));
        // Runs before the persons are picked because it brings the entity's accountant into index
        // 5. The sixth pick then sets code 106 there, while the CRC from the entity stays.
        w->edEmpresaExit();
        // Starting again at 101 gives each call the same persons, 101 to 107, whatever was picked
        // before.
        proximoFornecedor = 101;
        for (int i = 0; i < TFrmCadastro::kPessoas; ++i)
            w->btnPesqClick(i);
        w->edtObs30->setText(QStringLiteral("OBSERVAÇÃO CURTA"));
        w->edtObs->setPlainText(QStringLiteral("OBSERVAÇÃO LONGA\nEM DUAS LINHAS"));
    }

    test::PastaDaSuite suite;
    std::unique_ptr<Tdm> dm;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope{&sink};
    // Declared after the Tdm and the message scope, so it is destroyed before them; the fixture
    // has no TearDown.
    std::unique_ptr<TFrmCadastro> w;
    // Empty stands for a picker closed without a choice.
    std::optional<int> entidadeEscolhida;
    int entidadesAbertas = 0;
    int proximoFornecedor = 101;
};

} // namespace

// Follows one row from insertion to alteration, reading the database after each save as well as
// the editors.
TEST_F(CadastroWindowTest, BrowsesAndInsertsARow)
{
    // Browse state on show: the stored row, editors and pickers closed.
    EXPECT_EQ(w->lblTitulo->text(), QStringLiteral("   Cadastro de Arquivos Suplementares"));
    EXPECT_EQ(w->cdsCadastro().RecordCount(), 1);
    EXPECT_EQ(w->edtSEQUENCIA->text(), "1");
    EXPECT_EQ(w->edtNOME_EMPRESA->text(), QStringLiteral("CÂMARA MUNICIPAL"));
    // Index 2 is the third person column, code 103, hence PESSOA 3.
    EXPECT_EQ(w->edtNome[2]->text(), "PESSOA 3");
    EXPECT_EQ(w->edtDetalhe[2]->text(), "(54) 3000-0003"); // the company's telephone
    EXPECT_FALSE(w->edtSEQUENCIA->isEnabled());
    EXPECT_FALSE(w->btnPesq[0]->isEnabled());
    EXPECT_FALSE(w->BtnOk->isEnabled());
    EXPECT_TRUE(w->BtnIncluir->isEnabled());

    preencheNovo(7);
    EXPECT_TRUE(w->BtnOk->isEnabled());
    EXPECT_FALSE(w->BtnIncluir->isEnabled());
    EXPECT_TRUE(w->btnPesq[5]->isVisible()); // the accountant can be chosen
    // Leaving the entity field brought the entity's accountant; the last
    // person moved the focus on to the short observation.
    EXPECT_EQ(w->edtNOME_EMPRESA->text(), QStringLiteral("PREFEITURA MUNICIPAL"));
    // Person 106 was picked after the entity was left, yet the detail is still the entity's CRC
    // and not CARGO 6.
    EXPECT_EQ(w->edtDetalhe[5]->text(), QStringLiteral("RS-078451/O"));
    EXPECT_EQ(w->edtNome[0]->text(), "PESSOA 1");
    EXPECT_EQ(w->edtDetalhe[0]->text(), "CARGO 1");
    EXPECT_TRUE(w->edtObs30->hasFocus());

    w->BtnOkClick();
    // A save that succeeds shows no message.
    EXPECT_TRUE(sink.entradas.empty());
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(contagem(), 2);
    const db::Registro r = *dm->Conexao().primeiro(QStringLiteral("SELECT * FROM QORVA_CADASTRO WHERE SEQUENCIA = 7"));
    EXPECT_EQ(r.inteiro("EMPRESA"), 1);
    // The pickers and kColunasPessoa share one order, so picker i must have stored 101 + i in
    // column i.
    for (int i = 0; i < TFrmCadastro::kPessoas; ++i)
        EXPECT_EQ(r.inteiro(QString::fromLatin1(TFrmCadastro::kColunasPessoa[i])), 101 + i) << i;
    EXPECT_EQ(r.texto("CRC_CONTABILISTA"), QStringLiteral("RS-078451/O"));
    EXPECT_EQ(r.texto("OBS30"), QStringLiteral("OBSERVAÇÃO CURTA"));
    EXPECT_EQ(r.texto("OBS"), QStringLiteral("OBSERVAÇÃO LONGA\nEM DUAS LINHAS"));
    EXPECT_EQ(w->edtSEQUENCIA->text(), "7"); // the saved row is the current one

    // Altering it: one person chosen again, the others kept.
    w->BtnAlterarClick();
    // 108 is not yet in the row, so the changed column can be told from the ones that were kept.
    proximoFornecedor = 108;
    w->btnPesqClick(0); // the next picker takes the focus
    EXPECT_TRUE(w->btnPesq[1]->hasFocus());
    w->edtObs30->setText(QStringLiteral("ALTERADA"));
    w->BtnOkClick();
    const db::Registro alterada = *dm->Conexao().primeiro(
        QStringLiteral("SELECT OBS30, CODIF_RESPENTE, CODIF_CONTRINT FROM QORVA_CADASTRO WHERE SEQUENCIA = 7"));
    EXPECT_EQ(alterada.texto(0), QStringLiteral("ALTERADA"));
    EXPECT_EQ(alterada.inteiro(1), 108);
    EXPECT_EQ(alterada.inteiro(2), 107);
    // The count stays at 2: confirming an alteration updates the row and does not insert another.
    EXPECT_EQ(contagem(), 2);
}

// Each case fills in everything but one value and confirms. The number is the value left out: -2
// the sequence, -1 the entity, 0 to 6 the person at that index.
TEST_F(CadastroWindowTest, ConfirmRefusesEachMissingValue)
{
    const std::pair<int, const char *> casos[] = {
        {-2, "Sequência deve ser informado!"},
        {-1, "Entidade deve ser informada!"},
        {0, "Informações do atual Titular Responsável pelo ente jurisdicionado deve ser informado!"},
        {1, "Informações do Titular Responsável pelo ente jurisdicionado na época das Informações deve ser "
            "informado!"},
        {2, "Informações da Empresa Prestadora do Serviço de Informática deve ser informado!"},
        {3, "Responsável pela Empresa Prestadora do Serviço de Informática  deve ser informado!"},
        {4, "Informações  do Responsável pela geração dos Dados e Informações deve ser informado!"},
        {5, "Informações  do Contabilista responsável pelos Dados e Informações deve ser informado!"},
        {6, "Informações do Responsável pelo Controle Interno deve ser informado!"},
    };
    for (const auto &[falta, mensagem] : casos) {
        sink.entradas.clear();
        w->BtnIncluirClick();
        if (falta != -2)
            w->edtSEQUENCIA->setText(QStringLiteral("9"));
        // Only the text is set. The edEmpresaExit call that preencheNovo makes, and that brings
        // the entity's accountant, is not made here, as case 5 needs that person missing.
        if (falta != -1)
            w->edEmpresa->setText(QStringLiteral("1"));
        proximoFornecedor = 101;
        // A skipped person does not use up a code: when 2 is missing, index 3 gets 103. The codes
        // stay within 101 to 107, which all exist.
        for (int i = 0; i < TFrmCadastro::kPessoas; ++i)
            if (i != falta)
                w->btnPesqClick(i);
        w->BtnOkClick();
        ASSERT_EQ(sink.entradas.size(), 1u) << mensagem;
        EXPECT_EQ(sink.entradas[0].texto, QString::fromUtf8(mensagem));
        EXPECT_EQ(sink.entradas[0].titulo, kAtencao);
        EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Aviso);
        // A refusal keeps the entry open and stores nothing, so the case has to cancel before the
        // next one can start a new row.
        EXPECT_TRUE(w->editando());
        EXPECT_EQ(contagem(), 1);
        w->BtnCancelClick();
    }
}

// Takes the field through an unknown code with a choice made, an unknown code with the picker
// cancelled, and a known entity that is refused. The picker count runs on through the test, so it
// is 1 and then 2.
TEST_F(CadastroWindowTest, LeavingTheEntityField)
{
    // An unknown code is cleared and the picker opens; the chosen entity is
    // then checked as a typed one.
    w->BtnIncluirClick();
    entidadeEscolhida = 1;
    w->edEmpresa->setText(QStringLiteral("77"));
    w->edEmpresaExit();
    EXPECT_EQ(entidadesAbertas, 1);
    EXPECT_EQ(w->edEmpresa->text(), "1");
    // The accountant's name shows that entity 1, though it came from the picker, went through the
    // same steps as a typed code.
    EXPECT_EQ(w->edtNome[5]->text(), QStringLiteral("MÁRCIA REGINA DALL'AGNOL"));

    // Cancelling the picker leaves the field empty.
    entidadeEscolhida.reset();
    w->edEmpresa->setText(QStringLiteral("78"));
    w->edEmpresaExit();
    EXPECT_EQ(entidadesAbertas, 2);
    // A cancelled picker gives no warning and only empties the field.
    EXPECT_TRUE(w->edEmpresa->text().isEmpty());
    EXPECT_TRUE(sink.entradas.empty());

    // An entity without a type: the warning, then the entry is cancelled.
    w->edEmpresa->setText(QStringLiteral("5"));
    w->edEmpresaExit();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(sink.entradas[0].texto,
              QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro Auxiliares\" "
                             "- \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));
    // Here the whole insertion ends, not just the field, and the window is back in browse state.
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(w->edtSEQUENCIA->text(), "1"); // the stored row again
    EXPECT_EQ(contagem(), 1);
}

// Sequence 1 belongs to the stored row, so the first save fails; the same happens later with 2,
// once that has been saved.
TEST_F(CadastroWindowTest, RefusedSaveKeepsTheEntryAndCancelLeavesTheTable)
{
    preencheNovo(1); // the sequence is taken
    w->BtnOkClick();
    ASSERT_FALSE(sink.entradas.empty());
    EXPECT_TRUE(w->editando());
    // The failed save must not leave its transaction open, or the next confirmation would start
    // inside it.
    EXPECT_FALSE(dm->Conexao().emTransacao());
    EXPECT_EQ(w->edtObs30->text(), QStringLiteral("OBSERVAÇÃO CURTA"));

    // Corrected and confirmed again.
    sink.entradas.clear();
    // Only the sequence is typed again; the rest of the entry survived the refusal.
    w->edtSEQUENCIA->setText(QStringLiteral("2"));
    w->BtnOkClick();
    EXPECT_TRUE(sink.entradas.empty());
    EXPECT_EQ(contagem(), 2);

    // Refused again, then cancelled: nothing changes.
    preencheNovo(2);
    w->BtnOkClick();
    EXPECT_TRUE(w->editando());
    w->BtnCancelClick();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(contagem(), 2);
    // Row 1 was stored without OBS, so an empty value shows that the refused entries, which
    // carried a long observation, never reached it.
    EXPECT_EQ(dm->Conexao().primeiro(QStringLiteral("SELECT OBS FROM QORVA_CADASTRO WHERE SEQUENCIA = 1"))->texto(0),
              QString());
}

// Answers No and then Yes to the same question; only the Yes removes the row.
TEST_F(CadastroWindowTest, DeleteAsksFirst)
{
    sink.resposta = BotaoMensagem::Nao;
    w->BtnExcluirClick();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("Deseja excluir Registro ?"));
    EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Confirmacao);
    EXPECT_EQ(contagem(), 1);

    sink.resposta = BotaoMensagem::Sim;
    w->BtnExcluirClick();
    EXPECT_EQ(contagem(), 0);
    // The window's own data and its editors must empty along with the table.
    EXPECT_EQ(w->cdsCadastro().RecordCount(), 0);
    EXPECT_TRUE(w->edtSEQUENCIA->text().isEmpty());

    // Without rows there is nothing to ask, alter or delete.
    sink.entradas.clear();
    // The answer is still Sim, so the empty list is what shows that no question was asked.
    w->BtnExcluirClick();
    w->BtnAlterarClick();
    EXPECT_TRUE(sink.entradas.empty());
    EXPECT_FALSE(w->editando());
}
