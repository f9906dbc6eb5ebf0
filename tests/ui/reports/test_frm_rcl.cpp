// The current-net-revenue window, offscreen: the month list, one run that
// computes, stores and prints "MODELO 1", a second run, a store that fails,
// and the runs that stop before anything is stored.

#include "FrmRREO_RCL_Anexo3.h"
#include "ImpressaoRcl.h"
#include "RelatorioTeste.h"

#include "AguardeVista.h"
#include "FixtureRcl.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "BaseDeTeste.h"
#include "Visualizacao.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rcl;
using namespace qorva::test;
using qorva::teste::dec;
using qorva::teste::textoDoPdf;

namespace {

// Drives the revenue window against two test databases, 2021 as the current year and 2020 as the
// previous one, and captures what a press of the print button leaves behind. A run can be seen in
// three places: rows in ANEXO_RREO_03, messages in sink_, and the text of the preview, which a
// replaced handler writes to a PDF and reads back into pdf_. Tests build the window with janela(),
// choose a month by list index, click, and then compare those three. The databases, sink and
// handler live as long as the fixture, so several windows or presses within a test share them.
class JanelaRcl : public ::testing::Test {
protected:
    JanelaRcl() : atual_("KVOL2021.FDB"), anterior_("KVOL2020.FDB")
    {
        municipioRS(anterior_.db(), atual_.db());
        // Installs a handler that takes the place of opening the preview and keeps the one it
        // replaces. It captures this, so it must not outlive the fixture.
        anterior_exibe_ = defineExibeVisualizacao([this](TfrmVisualizacao &v) {
            ++previas_;
            // The wait window is gone before the preview opens.
            for (QWidget *w : QApplication::topLevelWidgets())
                aguardeAberta_ = aguardeAberta_ || (qobject_cast<TfrmAguardeVista *>(w) && w->isVisible());
            // The file name is the same for each run, so pdf_ holds only the latest report;
            // previas_ tells how many there were.
            const QString arquivo = pasta_.filePath(QStringLiteral("modelo1.pdf"));
            relatorio::GravaPdf(v.relatorio(), arquivo);
            pdf_ = textoDoPdf(arquivo);
        });
    }
    // Puts the earlier handler back, since the one installed here would point at a destroyed
    // fixture.
    ~JanelaRcl() override { defineExibeVisualizacao(anterior_exibe_); }

    // With comAnterior false the callback returns null, which is how a test plays a missing
    // previous-year database. The callback reads the fixture's members, so the window must be
    // destroyed before the fixture, as the tests' local pointers ensure.
    std::unique_ptr<TFrmRREO_RCL_Anexo3> janela(bool comAnterior = true)
    {
        ConexaoAnterior ant = [this, comAnterior]() -> db::Conexao * {
            return comAnterior ? &anterior_.db() : nullptr;
        };
        auto w = std::make_unique<TFrmRREO_RCL_Anexo3>(atual_.db(), ant, QString());
        w->show();
        QApplication::processEvents();
        return w;
    }

    // The month's rows of this window's runs, by code.
    std::map<int, Decimal> gravadas(const char *tipo = "RECEITA")
    {
        std::map<int, Decimal> m;
        for (const db::Registro &r : atual_.db().consulta(db::Sql(
                 "SELECT CODIGO, TOTAL FROM ANEXO_RREO_03 WHERE MES = '02' AND ANO = '2021' AND LAYOUT_STN = 'N' "
                 "AND TIPO_RELATORIO = ?",
                 {t(tipo)})))
            m[static_cast<int>(r.inteiro(0))] = r.decimal(1);
        return m;
    }
    // Counts the whole table, whatever the month, layout or report type.
    int contaGravadas() { return static_cast<int>(atual_.db().consulta("SELECT * FROM ANEXO_RREO_03").size()); }

    test::BaseDeTeste atual_;
    test::BaseDeTeste anterior_;
    DestinoMensagensGravadas sink_;
    // Takes the address of sink_, so it must stay declared after it: it is then built later and
    // destroyed earlier.
    DestinoMensagensNoEscopo scoped_{&sink_};
    QTemporaryDir pasta_;
    ExibeVisualizacao anterior_exibe_;
    int previas_ = 0;
    bool aguardeAberta_ = false;
    QString pdf_;
};

// The printed lines of "MODELO 1": caption and total, blanks squeezed (and
// the "fi" that the PDF's text carries as one ligature written out).
QStringList linhasDoModelo(const QString &pdf)
{
    QStringList l;
    for (const QString &s : QString(pdf).replace(QChar(0xFB01), QStringLiteral("fi")).split('\n'))
        if (!s.trimmed().isEmpty())
            l << s.simplified();
    return l;
}

} // namespace

TEST_F(JanelaRcl, TheWindowListsTheTwelveMonthsWithNoneChosen)
{
    auto w = janela();
    EXPECT_EQ(w->pnlTitulo->text(), QStringLiteral("ANEXO I - RECEITA CORRENTE LÍQUIDA"));
    EXPECT_EQ(w->grpMes->title(), QStringLiteral("Mês de Referência"));
    EXPECT_FALSE(w->combomes->isEditable());
    // Stops the test here if the count is wrong, because the checks below read items by index.
    ASSERT_EQ(w->combomes->count(), 12);
    EXPECT_EQ(w->combomes->itemText(0), "01 - Janeiro");
    EXPECT_EQ(w->combomes->itemText(2), QStringLiteral("03 - Março"));
    EXPECT_EQ(w->combomes->itemText(11), "12 - Dezembro");
    EXPECT_EQ(w->combomes->currentIndex(), -1);
    EXPECT_EQ(w->BtnImprimir->text(), "&Imprimir");
    EXPECT_EQ(w->btncancel->text(), "Fechar");
    // Esc closes it like "Fechar".
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(JanelaRcl, PrintingFebruaryStoresTheMonthAndPrintsModelo1WithTheHandComputedTotals)
{
    // Another writer's row of the month survives every run.
    insere(atual_.db(), "ANEXO_RREO_03", {{"CODIGO", n(1)}, {"MES", t("02")}, {"ANO", t("2021")}, {"LAYOUT_STN", t("N")},
                                          {"TIPO_RELATORIO", t("TRANSF")}, {"TOTAL", v("9.99")}});
    auto w = janela();
    w->combomes->setCurrentIndex(1);
    w->BtnImprimir->click();
    // The report checks below need a captured PDF, so the test ends here if no preview came.
    ASSERT_EQ(previas_, 1);
    EXPECT_FALSE(aguardeAberta_);
    EXPECT_TRUE(sink_.entradas.empty());

    const QStringList l = linhasDoModelo(pdf_);
    EXPECT_TRUE(qorva::teste::semNumeroDePagina(l.join(QLatin1Char(' ')))
                    .contains(QStringLiteral("MODELO 1 - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA")));
    for (const char *t : {"MUNICÍPIO DE TESTE", "Mês de Referência 02 - Fevereiro", "Descrição Valor Contábil"})
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [t](const QString &s) { return s.startsWith(QString::fromUtf8(t)); }))
            << t;
    // Every line of the catalogue in code order, with its total of the twelve months.
    const QStringList esperadas = {
        "RECEITAS CORRENTES (I) 4.235,00",
        "(R) Deduções das Receitas Correntes -540,00",
        "DEDUÇÕES (II) 120,00",
        "Ativos/Inativos Poder Executivo/Indiretas 0,00",
        "Ativos/Inativos Poder Legislativo 0,00",
        "Contribuições Sociais Específicas de Estados, DF e Municípios 120,00",
    };
    qsizetype antes = -1;
    for (const QString &e : esperadas) {
        // A line that is absent gives -1, which is never greater than antes, so the check fails
        // for a missing line as well as for one out of order.
        const qsizetype i = l.indexOf(e);
        EXPECT_GT(i, antes) << e.toStdString();
        antes = i;
    }
    // The loss prints as the amount V adds (3.575,00 + 280,00); it stays
    // stored as computed, -280,00.
    qsizetype fim = -1;
    // The figures tie up only with the (R) line counted: 4.235,00 - 540,00 - 120,00 = 3.575,00.
    for (const char *e : {"III - SUBTOTAL (III = I - II) 3.575,00", "IV - ( + ) PERDA PARA O FUNDEB 280,00",
                          "RECEITA CORRENTE LÍQUIDA (V = III + IV) 3.855,00"}) {
        const qsizetype i = l.indexOf(QString::fromUtf8(e));
        EXPECT_GT(i, std::max(antes, fim)) << e;
        fim = i;
    }
    EXPECT_TRUE(pdf_.contains(QStringLiteral("60,00")));  // line 53, the amendments
    EXPECT_TRUE(pdf_.contains(QStringLiteral("3.795,00"))); // line 54
    EXPECT_FALSE(pdf_.contains(QStringLiteral("MESES")));

    // Stored: the catalogue's rows, month header included, in reais.
    auto g = gravadas();
    EXPECT_EQ(g.size(), 22u);
    EXPECT_EQ(g.at(1), dec("4235.00"));
    EXPECT_EQ(g.at(52), dec("3855.00"));
    EXPECT_EQ(g.at(51), dec("-280.00"));

    // A second press leaves one set; the other writer's row is still there.
    pdf_.clear();
    // pdf_ was emptied just before, so the text checked next can only come from this press.
    w->BtnImprimir->click();
    EXPECT_EQ(previas_, 2);
    EXPECT_TRUE(pdf_.contains(QStringLiteral("Mês de Referência 02 - Fevereiro")));
    EXPECT_EQ(gravadas().size(), 22u);
    // 22 rows of this report plus the TRANSF row. Had the second press added a second set, this
    // would be 45 while gravadas() still showed 22 codes.
    EXPECT_EQ(contaGravadas(), 23);
    EXPECT_EQ(gravadas("TRANSF"), (std::map<int, Decimal>{{1, dec("9.99")}}));
}

TEST_F(JanelaRcl, AStoreThatFailsKeepsTheEarlierRowsShowsTheErrorAndStillPrints)
{
    // Must go in before the trigger exists, which would refuse this code 52 as well.
    insere(atual_.db(), "ANEXO_RREO_03", {{"CODIGO", n(52)}, {"MES", t("02")}, {"ANO", t("2021")}, {"LAYOUT_STN", t("N")},
                                          {"TIPO_RELATORIO", t("RECEITA")}, {"TOTAL", v("123.45")}});
    {
        // A separate connection sets up the failure; the inner block ends its life before the
        // window runs.
        db::Conexao dono;
        dono.abre(atual_.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa("CREATE EXCEPTION E_TESTE_RCL 'linha recusada'");
        dono.executa("GRANT USAGE ON EXCEPTION E_TESTE_RCL TO PUBLIC");
        // Only code 52 is refused, so other rows of the set can be inserted before the error. The
        // check that just 123.45 remains therefore also covers undoing a half-finished store.
        dono.executa("CREATE TRIGGER T_TESTE_RCL FOR ANEXO_RREO_03 BEFORE INSERT AS BEGIN "
                     "IF (NEW.CODIGO = 52) THEN EXCEPTION E_TESTE_RCL; END");
    }
    auto w = janela();
    w->combomes->setCurrentIndex(1);
    w->BtnImprimir->click();
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_TRUE(sink_.entradas[0].texto.contains("linha recusada")) << sink_.entradas[0].texto.toStdString();
    // The earlier rows of the month are as they were.
    EXPECT_EQ(gravadas(), (std::map<int, Decimal>{{52, dec("123.45")}}));
    // The figures on screen are right: the report is printed all the same.
    EXPECT_EQ(previas_, 1);
    EXPECT_TRUE(linhasDoModelo(pdf_).contains(QStringLiteral("RECEITA CORRENTE LÍQUIDA (V = III + IV) 3.855,00")));
}

TEST_F(JanelaRcl, NoMonthChosenIsRefusedBeforeAnythingRuns)
{
    auto w = janela();
    w->BtnImprimir->click();
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(sink_.entradas[0].texto, QStringLiteral("Especifique o Mês de Referência!"));
    EXPECT_EQ(previas_, 0);
    EXPECT_EQ(contaGravadas(), 0);
    // The headless run refuses the same way.
    sink_.entradas.clear();
    // Month 0 stands for no choice here, and the refusal comes back as false besides the message.
    EXPECT_FALSE(ExecutaModelo1(atual_.db(), [this] { return &anterior_.db(); }, 0, QString()));
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].texto, QStringLiteral("Especifique o Mês de Referência!"));
    EXPECT_EQ(contaGravadas(), 0);
}

TEST_F(JanelaRcl, AnEngineRefusalShowsItsMessageAndNeitherStoresNorPrints)
{
    // This earlier row makes the count of 1 below meaningful: a delete would give 0 and a store
    // would give more.
    insere(atual_.db(), "ANEXO_RREO_03", {{"CODIGO", n(52)}, {"MES", t("02")}, {"ANO", t("2021")}, {"LAYOUT_STN", t("N")},
                                          {"TIPO_RELATORIO", t("RECEITA")}, {"TOTAL", v("123.45")}});
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        bool comAnterior;
        // Only the beginning of the message is compared.
        const char *inicio;
    };
    // The order matters: the second case changes the exercise in the shared database and nothing
    // restores it, so a case added after it would run with 2022.
    const Caso casos[] = {
        {"previous year missing", [] {}, false, "A base de 2020, bem como os valores digitados não foram encontrados."},
        {"exercise without a model", [this] { atual_.db().executa("UPDATE CADCLI SET MEXER = '2022'"); }, true,
         "Não há modelo do Demonstrativo da Receita Corrente Líquida"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The sink is shared by the cases, and each expects exactly one message of its own.
        sink_.entradas.clear();
        c.prepara();
        // Created after the preparation, so the window works on the changed data from the start.
        auto w = janela(c.comAnterior);
        w->combomes->setCurrentIndex(1);
        w->BtnImprimir->click();
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
        EXPECT_TRUE(sink_.entradas[0].texto.startsWith(QString::fromUtf8(c.inicio))) << sink_.entradas[0].texto.toStdString();
        // The counter is not reset between cases, so it must still be 0 after the last one.
        EXPECT_EQ(previas_, 0);
        EXPECT_EQ(contaGravadas(), 1);
    }
}
