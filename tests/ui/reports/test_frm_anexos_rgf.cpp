// The fiscal-management annex windows and RREO annex IV on a suite folder of
// 2021 with the hand fixture: their controls, the printed reports read back
// through pdftotext for each power or period, and the annex list opening
// every one of them.
#include "AguardeTeste.h"
#include "BaseDados.h"
#include "DestinoMensagensEmDialogo.h"
#include "EDateEd.h"
#include "FixtureRGF.h"
#include "FrmAnexoSimples.h"
#include "FrmAnexosLC101.h"
#include "FrmAnexosRGF.h"
#include "Janelas.h"
#include "DestinoMensagens.h"
#include "Pesquisas.h"
#include "Saidas.h"
#include "PastaDaSuite.h"
#include "Visualizacao.h"

#include "RelatorioTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qorva;
using teste::emOrdem;
using test::aguardes;
namespace fx = qorva::test::rgf;

namespace {

// Runs the real annex windows against a database filled by preenche. Instead of showing a preview,
// each print is saved as PDF and read back as text into impressos, so a test checks reports by
// their position in the order of printing.
class JanelasRGF : public ::testing::Test {
protected:
    // The suite folder is for 2021 and, by the last option, comes without the previous year's
    // database.
    JanelasRGF() : suite(test::PastaDaSuite::Opcoes{2021, true, false}) {}
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        // preenche is virtual and runs from SetUp, not from the constructor, so a derived
        // fixture's own rows are the ones inserted. The client is reloaded only afterwards, once
        // those rows are in place.
        preenche(dm->Conexao());
        dm->recarregaCliente();
        // The previous hook is kept for TearDown. The file number is the count of texts so far, so
        // the first print is r0.pdf and the next r1.pdf, and no print overwrites an earlier one.
        anteriorExibe = defineExibeVisualizacao([this](TfrmVisualizacao &j) {
            const QString pdf = saida.path() + QStringLiteral("/r%1.pdf").arg(impressos.size());
            relatorio::GravaPdf(j.relatorio(), pdf);
            impressos << teste::textoDoPdf(pdf);
        });
    }
    // The installed hook captures this fixture, so it has to be taken out before the fixture is
    // destroyed; otherwise a later preview would call into a dead object.
    void TearDown() override { defineExibeVisualizacao(anteriorExibe); }
    virtual void preenche(db::Conexao &db) { fx::tudo(db); }

    // Works for any window built from the data module alone. The window is shown, made active and
    // given its pending events before a test touches its controls.
    template <class T> std::unique_ptr<T> janela()
    {
        auto w = std::make_unique<T>(*dm);
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        return w;
    }
    // Prints with each power in turn; the texts in the order executive, legislative, RPPS.
    void imprimePoderes(TFrmRGFPoder &w)
    {
        // Each pass adds one text, so on a fresh fixture impressos[0], [1] and [2] are executive,
        // legislative and RPPS. Clicking the executive button, already checked at the start,
        // leaves it checked.
        for (QRadioButton *b : {w.rbExecutivo, w.rbLegislativo, w.rbRpps}) {
            b->click();
            w.BtnImprimir->click();
        }
        // No wait window may remain open once the three prints are done.
        EXPECT_EQ(aguardes(), 0);
    }
    // The controls every window by power shares.
    static void confereJanelaPoder(TFrmRGFPoder &w, const char *caption, const char *titulo)
    {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(caption));
        EXPECT_EQ(w.pnlTitulo->text(), QString::fromUtf8(titulo));
        EXPECT_EQ(w.rbEntidade->title(), "Filtro Entidade");
        EXPECT_EQ(w.rbExecutivo->text(), "Poder Executivo");
        EXPECT_EQ(w.rbLegislativo->text(), "Poder Legislativo");
        EXPECT_EQ(w.rbRpps->text(), "RPPS");
        // The executive power is preselected, so a print without any choice has a defined subject.
        EXPECT_TRUE(w.rbExecutivo->isChecked());
        EXPECT_EQ(w.BtnImprimir->text(), "&Imprimir");
        EXPECT_EQ(w.btncancel->text(), "Fechar");
    }

    // Declared first and so destroyed last: the data module and the output folder go before the
    // suite folder does.
    test::PastaDaSuite suite;
    DestinoMensagensGravadas sink;
    // Holds the address of sink, so it must be declared after it; in reverse destruction order the
    // scope then ends before the recorder it points to.
    DestinoMensagensNoEscopo escopo{&sink};
    std::unique_ptr<Tdm> dm;
    QTemporaryDir saida;
    QStringList impressos;
    ExibeVisualizacao anteriorExibe;
};

TEST_F(JanelasRGF, CashAvailabilityForEachPower)
{
    auto w = janela<TFrmRGFDispCaixa>();
    confereJanelaPoder(*w, "Anexo III", "Demonstrativo da Disponibilidade de Caixa");
    imprimePoderes(*w);
    ASSERT_EQ(impressos.size(), 3);
    // emOrdem looks for each piece after the one before, so the list checks order as well as
    // presence. The three sources add up: 3.800,00 + 250,00 + 2.000,00 = 6.050,00.
    emOrdem(impressos[0], {"ANEXO III - DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA", "PREFEITURA MUNICIPAL DE SÃO JOÃO",
                           "FONTE", "CONTA CONTÁBIL", "DESCRIÇÃO", "VALOR CONTÁBIL", "0001", "111110100",
                           "BANCOS CONTA MOVIMENTO", "3.800,00", "0020", "250,00", "0040", "114110100",
                           "APLICAÇÕES FINANCEIRAS", "2.000,00", "TOTAL", "6.050,00", "Quombery Sistemas"});
    // Account 111110600 is the pension fund's, as the third report shows, and must not leak into
    // the executive's.
    EXPECT_FALSE(impressos[0].contains("111110600"));
    EXPECT_FALSE(impressos[0].contains("APLICAÇÕES PERMANENTES"));
    // With a single source the total equals its only line, 1.200,00, which is why the figure is
    // expected twice in a row.
    emOrdem(impressos[1], {"ANEXO III", "CÂMARA MUNICIPAL", "0001", "111110100", "1.200,00", "TOTAL", "1.200,00"});
    // The fund's own accounts: 8.000,00 + 3.000,00 = 11.000,00.
    emOrdem(impressos[2], {"ANEXO III", "FUNDO DE PREVIDÊNCIA", "0050", "111110600", "8.000,00", "114110100",
                           "3.000,00", "TOTAL", "11.000,00"});
    // Printing all three powers raises no message.
    EXPECT_TRUE(sink.entradas.empty());
}

TEST_F(JanelasRGF, RemainingPayablesForEachPower)
{
    auto w = janela<TFrmRGF_Restos>();
    confereJanelaPoder(*w, "Anexo VII", "Demonstrativo dos Restos a Pagar");
    imprimePoderes(*w);
    ASSERT_EQ(impressos.size(), 3);
    // Each source line adds its two years across: 0001 gives 0,00 + 2.800,00 and 0040 gives
    // 2.000,00 + 0,00, so the processed total is 4.800,00. The unprocessed part is 2.700,00 +
    // 800,00 = 3.500,00. The closing cash block repeats the 6.050,00 of annex III for the same
    // power.
    emOrdem(impressos[0],
            {"ANEXO VII - DEMONSTRATIVO DOS RESTOS A PAGAR", "PREFEITURA MUNICIPAL DE SÃO JOÃO",
             "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ANTERIOR", "CÓD. CONTA", "DESCRIÇÃO", "VALOR CONTÁBIL",
             "211429901020000", "2.500,00", "TOTAL", "2.500,00", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ATUAL",
             "211429901010000", "1.000,00", "TOTAL", "1.000,00", "RESTOS A PAGAR PROCESSADOS", "CÓD. FONTE",
             "EXERCÍCIO ANTERIOR", "EXERCÍCIO ATUAL", "TOTAL", "0001", "0,00", "2.800,00", "2.800,00", "0040",
             "2.000,00", "0,00", "2.000,00", "TOTAL", "2.000,00", "2.800,00", "4.800,00",
             "RESTOS A PAGAR NÃO PROCESSADOS", "0001", "0,00", "2.700,00", "2.700,00", "0020", "0,00", "800,00",
             "800,00", "TOTAL", "0,00", "3.500,00", "3.500,00", "DISPONIBILIDADE", "CÓD. FONTE", "VALOR CONTÁBIL",
             "0001", "3.800,00", "0020", "250,00", "0040", "2.000,00", "6.050,00"});
    // Searches the whole text, so source 0030 may not appear in any of the sections.
    EXPECT_FALSE(impressos[0].contains("0030"));
    emOrdem(impressos[1], {"ANEXO VII", "CÂMARA MUNICIPAL", "EXERCÍCIO ATUAL", "400,00", "RESTOS A PAGAR PROCESSADOS",
                           "0001", "0,00", "1.200,00", "1.200,00", "DISPONIBILIDADE", "1.200,00"});
    // A section without rows is left out with its heading, rather than printed empty.
    EXPECT_FALSE(impressos[1].contains("NÃO PROCESSADOS"));
    // The fund has no payables to show, but its cash block still prints, with the same 11.000,00
    // as in annex III.
    emOrdem(impressos[2], {"ANEXO VII", "FUNDO DE PREVIDÊNCIA", "DISPONIBILIDADE", "0050", "11.000,00"});
}

TEST_F(JanelasRGF, GuaranteesEachPartUnderItsHeader)
{
    auto w = janela<TFrmRGF_Garantia>();
    confereJanelaPoder(*w, "Anexo V", "Demonstrativo da Garantia e Contragarantia de Valores");
    imprimePoderes(*w);
    ASSERT_EQ(impressos.size(), 3);
    // Guarantees add the internal and external parts, 6.000,00 + 3.000,00 = 9.000,00.
    // Counter-guarantees have only an internal line, so their total is that line, 2.000,00.
    emOrdem(impressos[0],
            {"ANEXO V - DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES", "PREFEITURA MUNICIPAL DE SÃO JOÃO",
             "GARANTIAS", "CÓD. CONTA", "DESCRIÇÃO", "VALOR CONTÁBIL", "INTERNAS",
             "Execução de Garantias Concedidas no País", "812110100", "6.000,00", "EXTERNAS",
             "Execução de Garantias Concedidas no Exterior", "812110200", "3.000,00",
             "TOTAL DAS GARANTIAS DE VALORES", "9.000,00", "CONTRAGARANTIAS", "INTERNAS",
             "Execução de Contragarantias Concedidas no País", "812110300", "2.000,00",
             "TOTAL DAS CONTRAGARANTIAS DE VALORES", "2.000,00"});
    EXPECT_FALSE(impressos[0].contains("999,00"));
    // The fund has one external guarantee and no counter-guarantee: the first total is 700,00 and
    // the second still prints, as 0,00.
    emOrdem(impressos[2], {"FUNDO DE PREVIDÊNCIA", "GARANTIAS", "EXTERNAS",
                           "Execução de Garantias Concedidas no Exterior", "812110200", "700,00",
                           "TOTAL DAS GARANTIAS DE VALORES", "700,00", "TOTAL DAS CONTRAGARANTIAS DE VALORES", "0,00"});
    // A group header appears only when its group has lines, while the section totals are printed
    // either way.
    EXPECT_FALSE(impressos[2].contains("INTERNAS"));
}

TEST_F(JanelasRGF, CreditOperationsForEachPower)
{
    auto w = janela<TFrmRGF_OperCredito>();
    confereJanelaPoder(*w, "Anexo VI", "Demonstrativo das Operações de Crédito");
    imprimePoderes(*w);
    ASSERT_EQ(impressos.size(), 3);
    // Internal: 100.000,00 - 20.000,00 - 30.000,00 - 500,00 = 49.500,00. External: 50.000,00 -
    // 7.000,00 = 43.000,00. Together they make I, 92.500,00; with II, 15.000,00 + 4.000,00 =
    // 19.000,00, III is 111.500,00. The instalment revenues taken out here come back in VI as
    // 30.000,00 + 7.000,00 = 37.000,00, and with V, 2.500,00, VII is 39.500,00.
    emOrdem(impressos[0],
            {"ANEXO VI - DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO", "PREFEITURA MUNICIPAL DE SÃO JOÃO", "CÓD. CONTA",
             "DESCRIÇÃO", "VALOR CONTÁBIL", "INTERNAS", "OPERAÇÕES DE CRÉDITO - MERCADO INTERNO", "2111.00.0.01",
             "EMPRÉSTIMO BANCO A", "100.000,00", "(-) ARO BANCO B", "20.000,00", "(-) PARCELAMENTO INTERNO",
             "30.000,00", "92111.00.0.01", "-500,00", "TOTAL DAS CONTAS DE RECEITA INTERNAS", "49.500,00",
             "EXTERNAS", "OPERAÇÕES DE CRÉDITO - MERCADO EXTERNO", "50.000,00", "(-) PARCELAMENTO EXTERNO",
             "7.000,00", "TOTAL DAS CONTAS DE RECEITA EXTERNAS", "43.000,00", "I - TOTAL DAS CONTAS DE RECEITA",
             "92.500,00", "CONTAS PATRIMONIAIS", "212110205010000", "15.000,00",
             "853600000", "4.000,00", "II - TOTAL DAS CONTAS PATRIMONIAIS", "19.000,00",
             "III - TOTAL DAS OPERAÇÕES DE CRÉDITO, PARA FINS DA APURAÇÃO DO CUMPRIMENTO DO LIMITE (I + II)",
             "111.500,00",
             "IV - TOTAL DAS OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA - ARO, PARA FINS DA "
             "APURAÇÃO DO CUMPRIMENTO DO LIMITE",
             "15.000,00", "OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA", "CONTAS PATRIMONIAIS", "893310100",
             "2.500,00", "V - TOTAL DAS CONTAS PATRIMONIAIS", "2.500,00", "CONTAS DE RECEITA", "2118.01.6.01",
             "30.000,00", "2128.01.6.01", "7.000,00", "VI - TOTAL DAS CONTAS DE RECEITA", "37.000,00",
             "VII - OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA (V + VI)", "39.500,00"});
    // A "(-) " line reads as received, as the same revenue does in section VI
    // and in RREO annex IV; only the total takes it away.
    EXPECT_FALSE(impressos[0].contains("-20.000,00"));
    EXPECT_FALSE(impressos[0].contains("-30.000,00"));
    EXPECT_FALSE(impressos[0].contains("-7.000,00"));
    EXPECT_TRUE(impressos[0].contains("-500,00")); // a deduction of the revenue stays as it is
    // I is printed once, for both groups: the sum that III adds to II.
    const QRegularExpression rotuloI(QStringLiteral("(^|\\s)I - TOTAL DAS CONTAS DE RECEITA"));
    // The pattern wants the start of the text or a space before the I, since the label of section
    // VI ends in the same words and would otherwise be counted as well.
    EXPECT_EQ(impressos[0].count(rotuloI), 1) << impressos[0].toStdString();
    // The legislative's own sum: 4.000,00 + 77,00 = 4.077,00.
    emOrdem(impressos[1], {"CÂMARA MUNICIPAL", "I - TOTAL DAS CONTAS DE RECEITA", "4.000,00",
                           "II - TOTAL DAS CONTAS PATRIMONIAIS", "77,00", "(I + II)", "4.077,00"});
    // Nothing of the pension fund: the sections with zero totals.
    emOrdem(impressos[2], {"FUNDO DE PREVIDÊNCIA", "I - TOTAL DAS CONTAS DE RECEITA", "0,00", "CONTAS PATRIMONIAIS",
                           "II - TOTAL DAS CONTAS PATRIMONIAIS", "0,00", "(I + II)", "0,00",
                           "OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA", "V - TOTAL DAS CONTAS PATRIMONIAIS",
                           "0,00", "CONTAS DE RECEITA", "VI - TOTAL DAS CONTAS DE RECEITA", "0,00", "(V + VI)", "0,00"});
}

// The consolidated debt: cash 100,00 against a debt of 1 000,00 in April,
// cash falling to -200,00 in September with other obligations of 300,00.
class JanelaDivida : public JanelasRGF {
protected:
    // Replaces the whole common fixture, so these four entries are the only movement. For cash the
    // first amount adds and the second takes away, 100,00 - 300,00 = -200,00 by September; for the
    // two obligations the second amount is what is owed.
    void preenche(db::Conexao &db) override
    {
        fx::entidades(db);
        fx::conta(db, "212110100", "EMPRÉSTIMOS INTERNOS");
        fx::conta(db, "111110100", "BANCOS CONTA MOVIMENTO");
        fx::conta(db, "218810401", "OUTRAS OBRIGAÇÕES");
        int c = 0;
        fx::diario(db, c, 1, "212110100", QDate(2021, 2, 1), "0", "1000.00");
        fx::diario(db, c, 1, "111110100", QDate(2021, 3, 1), "100.00", "0");
        fx::diario(db, c, 1, "111110100", QDate(2021, 9, 1), "0", "300.00");
        fx::diario(db, c, 1, "218810401", QDate(2021, 9, 1), "0", "300.00");
    }
};

TEST_F(JanelaDivida, PeriodListAndTheReportAtItsEnd)
{
    auto w = janela<TFrmRGF_DividaConsolidada>();
    EXPECT_EQ(w->windowTitle(), "Demonstrativo da Dívida Consolidada");
    EXPECT_EQ(w->OP->title(), "Referência");
    EXPECT_TRUE(w->rbQuadrimestre->isChecked());
    EXPECT_EQ(w->Panel1->text(), "Quadrimestre de Referência");
    // Reads the combo box again on each call, because choosing the other kind of period replaces
    // its items.
    auto itens = [&] {
        QStringList l;
        for (int i = 0; i < w->combomes->count(); ++i)
            l << w->combomes->itemText(i);
        return l;
    };
    EXPECT_EQ(itens(), (QStringList{"1 - Janeiro  a  Abril", "2 - Maio a  Agosto", "3 - Setembro  a  Dezembro"}));
    // Nothing is preselected, so the user has to pick a period before the report will print.
    EXPECT_EQ(w->combomes->currentIndex(), -1);

    // No period: the warning, nothing printed.
    w->BtnImprimir->click();
    // The refusal reaches the recording sink instead of a message box, and its text names the kind
    // of period in force.
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, "Especifique o Quadrimestre!");
    EXPECT_TRUE(impressos.isEmpty());
    // Closes the drop-down list before the test goes on; with no list open the call does nothing.
    w->combomes->hidePopup();

    // April: III = 900,00, no insufficiency.
    w->combomes->setCurrentIndex(0);
    w->BtnImprimir->click();
    ASSERT_EQ(impressos.size(), 1);
    // Only entries up to the end of April count: cash is still 100,00, and 1.000,00 - 100,00 =
    // 900,00. Each group amount is expected three times for I, in the heading, the account line
    // and the group total.
    emOrdem(impressos[0], {"ANEXO IV - DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA", "PREFEITURA MUNICIPAL DE SÃO JOÃO",
                           "CONTA CONTÁBIL", "DESCRIÇÃO", "VALOR CONTÁBIL", "GRUPO:",
                           "I - Dívida Consolidada ou Fundada", "1.000,00", "212110100", "EMPRÉSTIMOS INTERNOS",
                           "1.000,00", "TOTAL GRUPO:", "I - Dívida Consolidada ou Fundada", "1.000,00", "GRUPO:",
                           "II - Disponibilidade de Caixa", "100,00", "111110100", "100,00", "TOTAL GRUPO:",
                           "II - Disponibilidade de Caixa", "100,00", "TOTAL III = I - II", "900,00"});
    // Account 218810401 first moves in September, so in April neither the shortfall nor group IV
    // has anything to show.
    EXPECT_FALSE(impressos[0].contains("Insuficiência"));
    EXPECT_FALSE(impressos[0].contains("IV - Outras"));

    // Half-years: the list changes and asks again.
    w->rbSemestre->click();
    EXPECT_EQ(w->Panel1->text(), "Semestre de Referência");
    EXPECT_EQ(itens(), (QStringList{"1 - Janeiro  a  Junho", "2 - Julho a  Dezembro"}));
    // The earlier choice is dropped with the old items; kept, index 0 would silently turn from
    // January-April into January-June.
    EXPECT_EQ(w->combomes->currentIndex(), -1);
    w->BtnImprimir->click();
    ASSERT_EQ(sink.entradas.size(), 2u);
    EXPECT_EQ(sink.entradas[1].texto, "Especifique o Semestre!");
    w->combomes->hidePopup();
    // The refused attempt printed nothing: the one report is still April's.
    EXPECT_EQ(impressos.size(), 1);

    // December: cash -200,00, III the whole debt and the insufficiency.
    w->combomes->setCurrentIndex(1);
    w->BtnImprimir->click();
    ASSERT_EQ(impressos.size(), 2);
    // Negative cash is not subtracted, which would raise III to 1.200,00; III stays at the full
    // debt of 1.000,00. The missing 200,00 is shown as the shortfall, and with the other
    // obligations it gives 200,00 + 300,00 = 500,00.
    emOrdem(impressos[1], {"I - Dívida Consolidada ou Fundada", "1.000,00", "II - Disponibilidade de Caixa", "-200,00",
                           "IV - Outras Obrigações Não Integrantes da Dívida Consolidada", "300,00", "218810401",
                           "TOTAL III = I - II", "1.000,00", "Insuficiência Financeira:", "200,00", "TOTAL:",
                           "500,00"});
    EXPECT_EQ(aguardes(), 0);

    w->rbQuadrimestre->click();
    // Going back rebuilds the three four-month items, so the switch works both ways.
    EXPECT_EQ(itens().size(), 3);
    EXPECT_EQ(w->Panel1->text(), "Quadrimestre de Referência");
}

TEST_F(JanelaDivida, WithoutCashRowsTheNetDebtStillPrints)
{
    // Takes out every entry of the cash account before the window is opened, so group II has no
    // rows at all, which is a different case from a group with a zero balance.
    dm->Conexao().executa(db::Sql("DELETE FROM CONDIA_TCE WHERE BALCO = '111110100'"));
    auto w = janela<TFrmRGF_DividaConsolidada>();
    w->combomes->setCurrentIndex(0);
    w->BtnImprimir->click();
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_FALSE(impressos[0].contains("II - Disponibilidade"));
    // With no group II to subtract, III is the debt itself, 1.000,00; the line must not vanish
    // along with the group.
    emOrdem(impressos[0], {"I - Dívida Consolidada ou Fundada", "TOTAL III = I - II", "1.000,00"});
}

// RREO annex IV: 900 000,00 of credit operations against 800 000,00 of capital expenditure.
class JanelaAnexo4 : public JanelasRGF {
protected:
    // Only the entities, the capital expenditure and one revenue amount are inserted, so the
    // totals of the report can be checked by hand.
    void preenche(db::Conexao &db) override
    {
        fx::entidades(db);
        fx::despesaCapital(db);
        fx::receitaOperacoesCredito(db, "900000.00");
    }
};

TEST_F(JanelaAnexo4, CapitalExpenditureOfTheEntityAgainstEveryCreditOperation)
{
    auto w = janela<TFrmAnexo4>();
    // Answers the entity picker as if it had been cancelled, so that no modal dialog can stop the
    // test.
    w->entidade->executaPesquisa = [](TFrmPesquisaEmpresa &) { return false; };
    EXPECT_EQ(w->windowTitle(), "Anexo IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL");
    // The title bar shows it whole, and the window still fits a 1024 pixels wide screen.
    EXPECT_GE(w->width(), LarguraTitulo(w->windowTitle(), w->font()));
    // frameGeometry counts the borders the window system adds, unlike width(), so this is the room
    // the window really takes on the screen.
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_EQ(w->entidade->title(), "  Entidade Contábil  ");
    EXPECT_EQ(w->periodo->title(), "Período");
    EXPECT_EQ(w->BtnImprimir->text(), "&Imprimir");
    EXPECT_EQ(w->btncancel->text(), "Fechar");

    // Entity and period are both blank: the report takes the client's name in its header and the
    // whole year 2021.
    w->BtnImprimir->click();
    ASSERT_EQ(impressos.size(), 1);
    // Expenditure: 850.000,00 - 50.000,00 = 800.000,00. The revenue of 900.000,00 exceeds it by
    // 100.000,00, the last line. The title is looked for in two pieces because it wraps before
    // CAPITAL.
    emOrdem(impressos[0],
            {"ANEXO IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE", "CAPITAL", "PREFEITURA MUNICIPAL DE SÃO JOÃO",
             "Período de 01/01/2021 a 31/12/2021", "TOTAL DAS DESPESAS DE CAPITAL", "Natureza", "Descrição",
             "Valor Liquidado", "Despesas de Capital", "4.0.00.00.00.00.00.00", "DESPESAS DE CAPITAL", "850.000,00",
             "SUBTOTAL", "850.000,00", "Deduções", "4.5.90.66.01.01.00.00", "EMPRÉSTIMOS A SERVIDORES", "-50.000,00",
             "SUBTOTAL", "-50.000,00", "TOTAL I", "800.000,00", "RECEITA DE OPERAÇÕES DE CRÉDITO",
             "Código da Receita", "Nome da Receita", "Valor Arrecadado", "2111.00.0.01", "EMPRÉSTIMO BANCO A",
             "900.000,00", "TOTAL II", "900.000,00", "Operações de Crédito que excederam as despesas de capital",
             "100.000,00"});

    // Entity 1: its own expenditure, every entity's revenue.
    w->entidade->edEmpresa->setText("1");
    // setText alone does not leave the field, so the exit handler is called by hand to look the
    // code up.
    w->entidade->EdEmpresaExit();
    w->BtnImprimir->click();
    ASSERT_EQ(impressos.size(), 2);
    // Entity 1 spends 750.000,00, less the same 50.000,00 of deductions: 700.000,00. The revenue
    // is not filtered by entity, so the excess grows to 200.000,00.
    emOrdem(impressos[1], {"PREFEITURA MUNICIPAL", "750.000,00", "TOTAL I", "700.000,00", "TOTAL II", "900.000,00",
                           "excederam as despesas de capital", "200.000,00"});

    // A code that is not a number: the warning, nothing printed.
    w->entidade->edEmpresa->setText("1 OR 1=1");
    // The exit handler is not called this time, so it is the print button itself that has to check
    // the code.
    w->BtnImprimir->click();
    EXPECT_EQ(impressos.size(), 2);
    ASSERT_FALSE(sink.entradas.empty());
    EXPECT_EQ(sink.entradas.back().texto, "Código de entidade inválido!");
    EXPECT_EQ(aguardes(), 0);
}

TEST_F(JanelasRGF, EveryRowOfTheAnnexListOpensItsWindow)
{
    // Uses the program's own table of factories, so each click builds a real annex window on the
    // data module.
    TFrmAnexosLC101 lista(janelasAnexos(*dm));
    QStringList abertas;
    // Notes the class of the dialog handed over and returns at once; the windows are built but
    // never wait for a user. className() includes the namespace, which is why the expected names
    // get a prefix.
    lista.executaModal = [&](QDialog &d) { abertas << QString::fromLatin1(d.metaObject()->className()); };
    lista.resize(800, 600);
    lista.show();
    QApplication::processEvents();
    // Pairs each tree with the table its rows come from, so a row's index can be used in both.
    const std::vector<std::pair<QTreeWidget *, const std::vector<TFrmAnexosLC101::Anexo> *>> listas{
        {lista.LstRREO, &TFrmAnexosLC101::anexosRREO()}, {lista.LstRGF, &TFrmAnexosLC101::anexosRGF()}};
    QStringList esperadas;
    for (const auto &[arvore, anexos] : listas) {
        // A tree's parent is its tab page. The page must be in front and laid out before the row
        // rectangles are read.
        lista.PageControl1->setCurrentWidget(arvore->parentWidget());
        QApplication::processEvents();
        for (int i = 0; i < arvore->topLevelItemCount(); ++i) {
            // Relies on rows and table entries being in the same order: row i must stand for entry
            // i.
            const QString classe = QString::fromLatin1((*anexos)[std::size_t(i)].janela);
            // Windows of other annexes join the table as they are built.
            if (!(arvore->topLevelItem(i)->flags() & Qt::ItemIsEnabled))
                continue;
            esperadas << QStringLiteral("qorva::") + classe;
            const QRect r = arvore->visualItemRect(arvore->topLevelItem(i));
            QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, r.center());
        }
    }
    // Equal lists mean one window per click, of the right class and in click order. Disabled rows
    // were skipped, so two empty lists would be equal as well; the names checked next make sure
    // the known windows really are among those opened.
    EXPECT_EQ(abertas, esperadas);
    // "LC 101" -> "ANEXO II" opens the personnel-expenditure window.
    for (const char *classe : {"qorva::TFrmAnexo4", "qorva::TFrmRGF01_ENTE", "qorva::TFrmRGFDispCaixa",
                               "qorva::TFrmRGF_DividaConsolidada", "qorva::TFrmRGF_Garantia", "qorva::TFrmRGF_OperCredito",
                               "qorva::TFrmRGF_Restos"})
        EXPECT_TRUE(abertas.contains(QString::fromLatin1(classe))) << classe;
}

} // namespace
