// The accounting-sequence window: its checks, its scope panels and a whole
// renumbering that ends the program.

#include "BaseDados.h"
#include "FrmNumContabil.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Gives the text of the latest recorded message, or an empty string while none has been recorded,
// since back() on an empty container is undefined.
QString ultima(const DestinoMensagensGravadas &sink) { return sink.entradas.empty() ? QString() : sink.entradas.back().texto; }

} // namespace

TEST(NumContabilWindow, ChecksThenRenumbersAndEndsTheProgram)
{
    test::PastaDaSuite suite;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    Tdm dm;
    auto &db = dm.Conexao();
    // This date decides which months pass: March lies beyond 2024-02-29 and is refused below,
    // while February is covered and gets renumbered.
    db.executa("UPDATE TABEMPRESA SET TRAVA = '2024-02-29' WHERE EMPRESA = 1");
    db.executa("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (7, 'SEM MEMBROS')");
    // January's row carries 40 and February's carries 3, so a run for February has to replace the
    // 3 with 40 + 1 = 41.
    db.executa("INSERT INTO CONDIA_TCE (CODIGO, UG, BALCO, DATAE, IE, EVENTO, SEQ_SAGRES) "
               "VALUES (1, 1, '1111102000000', '2024-01-31', 2, 'E1', 40)");
    db.executa("INSERT INTO CONDIA_TCE (CODIGO, UG, BALCO, DATAE, IE, EVENTO, SEQ_SAGRES) "
               "VALUES (2, 1, '1111102000000', '2024-02-03', 2, 'E1', 3)");

    TFrmNumContabil w(dm);
    int encerrou = 0;
    // Counting stands in for ending the program, so the test process lives on and can tell a
    // refusal (0 calls) from a finished run (1 call).
    w.encerraPrograma = [&] { ++encerrou; };
    EXPECT_FALSE(w.PAINELEMPRESA->isVisibleTo(&w));
    EXPECT_FALSE(w.PAINELGRUPO->isVisibleTo(&w));
    ASSERT_EQ(w.ComboMes->count(), 12);
    EXPECT_EQ(w.ComboMes->itemText(11), QStringLiteral("12 - DEZEMBRO"));

    // Neither month nor entity is filled here; the month is checked first, and the entity is asked
    // for once a month is chosen.
    w.BtnOkClick();
    EXPECT_EQ(ultima(sink), QStringLiteral("Informe o Mês!!!"));
    w.ComboMes->setCurrentIndex(2); // March: the ledger is posted only to February
    w.BtnOkClick();
    EXPECT_EQ(ultima(sink), QStringLiteral("Informe a Entidade Contábil!"));

    w.cbSeqPadPor->setCurrentIndex(1);
    EXPECT_TRUE(w.PAINELGRUPO->isVisibleTo(&w));
    EXPECT_FALSE(w.PAINELEMPRESA->isVisibleTo(&w));
    w.BtnOkClick();
    EXPECT_EQ(ultima(sink), QStringLiteral("Informe o Grupo de Entidade Contábil!"));
    w.edgrupo->setText("7");
    w.edgrupoExit();
    EXPECT_EQ(w.LBLGRUPO->text(), QStringLiteral("SEM MEMBROS"));
    w.BtnOkClick();
    EXPECT_EQ(ultima(sink), QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"));

    // An unknown entity is cleared and the search opens.
    w.cbSeqPadPor->setCurrentIndex(0);
    int pesquisas = 0;
    // Answers the search with entity 1, whose code and name then replace the unknown 99 and fill
    // the label.
    w.pesquisaEntidade = [&](QWidget *) {
        ++pesquisas;
        return std::optional<exportacao::Escolha>({QStringLiteral("1"), QStringLiteral("PREFEITURA MUNICIPAL")});
    };
    w.edEmpresa->setText("99");
    w.edEmpresaExit();
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(w.edEmpresa->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("PREFEITURA MUNICIPAL"));

    w.BtnOkClick();
    EXPECT_EQ(ultima(sink), QStringLiteral("Diário Razão não Lançado para o Mês"));
    // A refused month must leave the button usable, because the same window is then run again with
    // February.
    EXPECT_TRUE(w.BtnOk->isEnabled());
    EXPECT_EQ(encerrou, 0);

    w.ComboMes->setCurrentIndex(1); // February runs on from January's 40
    w.BtnOkClick();
    EXPECT_EQ(ultima(sink), QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!"));
    EXPECT_EQ(db.primeiro("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE CODIGO = 2")->inteiro(0), 41);
    EXPECT_EQ(w.ProgTotal->value(), 1);
    EXPECT_FALSE(w.ComboMes->isEnabled());
    EXPECT_EQ(encerrou, 1);
}
