// The health, education and councillors' windows on a suite folder of 2021
// (and 2020): the shared pattern (entity, period, list, wait window, visited
// mark), the printed reports read back through pdftotext, and the
// councillors' parameters in the settings file.
#include "AguardeTeste.h"
#include "AnexoVereadores.h"
#include "BaseDados.h"
#include "EDateEd.h"
#include "ENumEd.h"
#include "FixtureAnexos.h"
#include "FrmRelatoriosAnexos.h"
#include "ArquivoIni.h"
#include "DestinoMensagens.h"
#include "Pesquisas.h"
#include "Saidas.h"
#include "PastaDaSuite.h"
#include "Visualizacao.h"

#include "RelatorioTeste.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qorva;
using teste::emOrdem;
using test::aguardes;
namespace fx = qorva::test::anexos;

namespace {

// The suite folder of 2021 with the hand fixture, the previous year's
// database when asked for, and every printed report kept as PDF text.
class JanelasAnexos : public ::testing::Test {
protected:
    // The flag decides whether the suite folder also holds the 2020 database, which the education
    // report reads for its previous-year block.
    explicit JanelasAnexos(bool anterior = true)
        : suite(test::PastaDaSuite::Opcoes{2021, true, anterior})
    {
    }
    // Fills the 2021 database first, then installs the preview hook; a test that needs other rows
    // adds them before it opens a window.
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        fx::plano(dm->Conexao());
        fx::movimento2021(dm->Conexao());
        // Address, registration number and population are what the report header and the
        // councillors' window take from the client record. The update must come before the reload,
        // or the module would go on with the old values.
        dm->Conexao().executa(db::Sql("UPDATE CADCLI SET ENDERE = 'RUA DA MATRIZ, 10', CGC = '11.222.333/0001-44', "
                                      "HABITANTES = 50000"));
        dm->recarregaCliente();
        // Each preview becomes a numbered PDF and its text goes to impressos, so impressos[0] is
        // the first report of the test. The hook in force before is kept so that it can be put
        // back.
        anteriorExibe = defineExibeVisualizacao([this](TfrmVisualizacao &j) {
            const QString pdf = saida.path() + QStringLiteral("/r%1.pdf").arg(impressos.size());
            relatorio::GravaPdf(j.relatorio(), pdf);
            impressos << teste::textoDoPdf(pdf);
        });
    }
    // The hook captures this fixture, so it must not stay installed after the test.
    void TearDown() override { defineExibeVisualizacao(anteriorExibe); }

    // Opens any of the annex windows that carry an entity field. Their shared picker hook is
    // replaced, so a window type without entidade would not compile here.
    template <class T> std::unique_ptr<T> janela()
    {
        auto w = std::make_unique<T>(*dm);
        // The unique_ptr owns the window. Were it to delete itself on close(), the pointer would
        // free it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Counts each opening of the picker and answers as a cancelled one, which returns at once
        // instead of waiting in a dialog.
        w->entidade->executaPesquisa = [this](TFrmPesquisaEmpresa &) {
            ++pesquisas;
            return false;
        };
        w->resize(900, 600);
        w->show();
        // Keyboard focus belongs to the active window, and several tests read it through
        // QApplication::focusWidget().
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        return w;
    }
    // Clicks the middle of a row in viewport coordinates, the ones visualItemRect gives. The row
    // must exist and be visible.
    void clica(QTreeWidget *lista, int linha)
    {
        const QRect r = lista->visualItemRect(lista->topLevelItem(linha));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The lines of a text in order, each found after the one before.

    test::PastaDaSuite suite;
    DestinoMensagensGravadas sink;
    // Points to sink, so it has to stay declared after it; the scope then ends before the recorder
    // is destroyed.
    DestinoMensagensNoEscopo escopo{&sink};
    std::unique_ptr<Tdm> dm;
    QTemporaryDir saida;
    QStringList impressos;
    ExibeVisualizacao anteriorExibe;
    int pesquisas = 0;
};

// The same fixture with no 2020 database in the folder, for the case where there is no previous
// year to read.
class SemAnoAnterior : public JanelasAnexos {
protected:
    SemAnoAnterior() : JanelasAnexos(false) {}
};

TEST_F(JanelasAnexos, HealthWindowPrintsAnnexIIIForTheWholeYear)
{
    auto w = janela<TFrmRelSaude>();
    EXPECT_EQ(w->windowTitle(), "Anexos - Saúde");
    EXPECT_EQ(w->entidade->title(), "  Entidade Contábil  ");
    EXPECT_EQ(w->periodo->title(), "Período");
    EXPECT_EQ(w->entidade->btnEntidade->text(), "...");
    EXPECT_EQ(w->entidade->btnEntidade->focusPolicy(), Qt::NoFocus);
    // Both dates start blank, and blank means the whole year: the report below shows 01/01/2021 to
    // 31/12/2021.
    EXPECT_TRUE(w->periodo->dtIni->EstaVazia());
    EXPECT_TRUE(w->periodo->dtFim->EstaVazia());
    EXPECT_EQ(w->ListView1->headerItem()->text(0), "LISTA DE ANEXOS");
    EXPECT_EQ(w->ListView1->columnCount(), 1);
    EXPECT_EQ(w->ListView1->cursor().shape(), Qt::PointingHandCursor);
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0), "ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)");

    // A click below the rows runs nothing and marks nothing.
    QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, w->ListView1->viewport()->height() - 5));
    EXPECT_TRUE(impressos.isEmpty());
    // The mark follows a run of the annex, not merely a click somewhere in the list.
    EXPECT_FALSE(TFrmAnexoSimples::marcado(w->ListView1, 0));

    clica(w->ListView1, 0);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(TFrmAnexoSimples::marcado(w->ListView1, 0));
    EXPECT_EQ(aguardes(), 0);
    // The figures follow from each other: 15% of 66.500,00 is 9.975,00; the spending is 13.700,00
    // - 700,00 - 360,00 = 12.640,00; and 12.640,00 / 66.500,00 gives 19,0075%, printed as 19,01.
    const QString &t = impressos[0];
    // Blank entity: the client's header.
    emOrdem(t, {"Anexo III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)", "PREFEITURA MUNICIPAL DE SÃO JOÃO",
                "RUA DA MATRIZ, 10", "CNPJ: 11.222.333/0001-44", "Período de 01/01/2021 a 31/12/2021",
                "BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO ASPS, A PARTIR DAS CONTAS", "Código da Receita",
                "Nome da Receita", "Valor Arrecadado", "RESTITUIÇÃO DO IPTU", "-1.000,00", "SUBTOTAL", "66.500,00",
                "TOTAL I - BASE DA RECEITA DA SAÚDE (ASPS) - 15% DA RECEITA", "9.975,00",
                "BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DA SAÚDE (ASPS) A PARTIR DOS RECURSOS VINCULADOS",
                "Código F.R.", "Nome da Receita (2º Nível)", "Valor Arrecadado", "0040", "IMPOSTOS", "1.500,00",
                "TOTAL II", "1.500,00",
                "CÁLCULO DA DESPESA CONSTITUCIONAL COM SAÚDE (ASPS), POR RECURSO VINCULADO", "Código F.R.",
                "Subfunção", "Valor Liquidado", "SUBTOTAL I", "13.700,00", "DEDUÇÕES",
                "(-) Gastos com Aposentadorias e Pensões", "-700,00", "SUBTOTAL II", "13.000,00",
                "(-) Despesa Liquidada com Rendimentos das ASPS", "-360,00", "SUBTOTAL III", "12.640,00",
                "TOTAL III - GASTOS CONSTITUCIONAIS COM SAÚDE (ASPS)", "Valor Aplicado", "12.640,00",
                "% de Aplicação", "19,01", "Quombery Sistemas"});
    EXPECT_TRUE(sink.entradas.empty());
}

TEST_F(JanelasAnexos, EntityCodeIsLookedUpRefusedOrLeftToThePicker)
{
    auto w = janela<TFrmRelSaude>();
    // Not a whole number: refused before any statement, focus back on the code.
    w->entidade->edEmpresa->setText("1 OR 1=1");
    // Stands for leaving the field. The text begins with a digit, so a check that read only the
    // leading number would let it through.
    w->entidade->EdEmpresaExit();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(sink.entradas[0].texto, "Código de entidade inválido!");
    // A malformed code is refused outright; the picker is kept for codes that are numbers but are
    // not registered.
    EXPECT_EQ(pesquisas, 0);
    EXPECT_TRUE(w->entidade->lblNome->text().isEmpty());
    // Pending events run before the focus is read, so a focus change that is still queued takes
    // effect first.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->entidade->edEmpresa);
    // The click on the list: one warning more, nothing printed.
    clica(w->ListView1, 0);
    // The code is checked again at the click, so a refused entry left in the field cannot reach
    // the report.
    EXPECT_EQ(sink.entradas.size(), 2u);
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_FALSE(TFrmAnexoSimples::marcado(w->ListView1, 0));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->entidade->edEmpresa);

    // Code 1: the name, and the header of the entity with its own figures.
    w->entidade->edEmpresa->setText("1");
    w->entidade->EdEmpresaExit();
    EXPECT_EQ(w->entidade->lblNome->text(), "PREFEITURA MUNICIPAL");
    clica(w->ListView1, 0);
    ASSERT_EQ(impressos.size(), 1);
    // The entity's own base is smaller: 15% of 64.500,00 is 9.675,00, and the same 12.640,00 of
    // spending is now 19,60% of it.
    emOrdem(impressos[0], {"PREFEITURA MUNICIPAL", "Período de 01/01/2021 a 31/12/2021", "64.500,00", "9.675,00",
                           "12.640,00", "19,60"});
    // The words belong to the client's name only, so their absence shows that the header changed
    // to the entity's.
    EXPECT_FALSE(impressos[0].contains("SÃO JOÃO"));

    // A code not registered opens the picker; cancelled, the code stays and
    // the header is the client's.
    w->entidade->edEmpresa->setText("9");
    w->entidade->EdEmpresaExit();
    // First opening of the picker in this test: neither the refused text nor the registered code 1
    // brought it up.
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(w->entidade->edEmpresa->text(), "9");
    EXPECT_TRUE(w->entidade->lblNome->text().isEmpty());
    clica(w->ListView1, 0);
    // An unregistered code does not stop the print, unlike a malformed one.
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_TRUE(impressos[1].contains("PREFEITURA MUNICIPAL DE SÃO JOÃO"));

    // A code typed and never left is looked up at the click.
    w->entidade->edEmpresa->setText("2");
    // No exit handler is called before this click. The name in the next report therefore comes
    // from a lookup made by the click itself, and not from the leftover of code 9.
    clica(w->ListView1, 0);
    ASSERT_EQ(impressos.size(), 3);
    EXPECT_TRUE(impressos[2].contains("CÂMARA MUNICIPAL"));
    // Still the two warnings of the malformed code; nothing after it gave another.
    EXPECT_EQ(sink.entradas.size(), 2u);
}

// Walks the chain entity, start date, end date and back with the keyboard. Enter and Down have the
// same effect, and Up undoes either.
TEST_F(JanelasAnexos, EnterAndDownMoveOnUpMovesBack)
{
    auto w = janela<TFrmRelSaude>();
    w->entidade->edEmpresa->setFocus();
    QApplication::processEvents();
    // The walk makes sense only from the first field, so the test stops here if the focus never
    // got there.
    ASSERT_EQ(QApplication::focusWidget(), w->entidade->edEmpresa);
    QTest::keyClick(w->entidade->edEmpresa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->periodo->dtIni);
    QTest::keyClick(w->periodo->dtIni, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->periodo->dtFim);
    QTest::keyClick(w->periodo->dtFim, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w->periodo->dtIni);
    QTest::keyClick(w->periodo->dtIni, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w->entidade->edEmpresa);
    // Passing through blank fields counts as leaving them, yet it must neither warn nor open the
    // picker.
    EXPECT_TRUE(sink.entradas.empty());
    EXPECT_EQ(pesquisas, 0);
}

TEST_F(JanelasAnexos, PeriodTypedIsThePeriodPrinted)
{
    auto w = janela<TFrmRelSaude>();
    // Sets the dates as values, so the test depends on how the period is used and not on how keys
    // are typed into the field.
    w->periodo->dtIni->setData(QDate(2021, 4, 1));
    w->periodo->dtFim->setData(QDate(2021, 4, 30));
    clica(w->ListView1, 0);
    // With no revenue in the period the base is 0,00, and the rate is printed as 0,00 instead of
    // failing on a division by zero.
    ASSERT_EQ(impressos.size(), 1);
    // April has the spending and none of the March revenue.
    emOrdem(impressos[0], {"Período de 01/04/2021 a 30/04/2021", "SUBTOTAL", "0,00", "SUBTOTAL I", "13.700,00",
                           "% de Aplicação", "0,00"});
}

// 01012021 typed from a click into the year part used to become 13/12/0101
// and print; now a date outside the year or a reversed period prints nothing,
// says which field is wrong and takes the focus there.
TEST_F(JanelasAnexos, APeriodOutsideTheYearOrReversedPrintsNothing)
{
    // The three cases are a start before the year, an end after it, and two dates inside the year
    // in the wrong order. For the reversed pair the start date is the one blamed.
    auto w = janela<TFrmRelEnsino>();
    const struct {
        QDate ini, fim;
        const char *campo;
    } casos[] = {
        {QDate(101, 12, 13), QDate(2021, 12, 31), "dtIni"},
        {QDate(2021, 1, 1), QDate(2022, 3, 31), "dtFim"},
        {QDate(2021, 7, 1), QDate(2021, 6, 30), "dtIni"},
    };
    for (const auto &c : casos) {
        // Emptied for every case, so that the size of 1 checked below means one warning for this
        // case and not a running count.
        sink.entradas.clear();
        w->periodo->dtIni->setData(c.ini);
        w->periodo->dtFim->setData(c.fim);
        clica(w->ListView1, 0);
        // No case may print, so the list stays empty through the whole loop and the blank-period
        // print after it is the first report.
        EXPECT_TRUE(impressos.isEmpty()) << c.campo;
        ASSERT_EQ(sink.entradas.size(), 1u) << c.campo;
        EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Aviso);
        const QString campo = QString::fromLatin1(c.campo);
        // The warning quotes the label the user sees beside the field, while the case names the
        // control; this maps one to the other.
        EXPECT_TRUE(sink.entradas[0].texto.contains(campo == QLatin1String("dtFim") ? QStringLiteral("\"Até:\"")
                                                                                 : QStringLiteral("\"De:\"")))
            << sink.entradas[0].texto.toStdString();
        QApplication::processEvents();
        // focusWidget() is null when nothing has the focus; the empty name then makes the
        // comparison fail with a message instead of crashing.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), campo);
        EXPECT_FALSE(TFrmAnexoSimples::marcado(w->ListView1, 0));
    }
    // Blank fields are the whole year.
    w->periodo->dtIni->setDateText(QString());
    // An empty text clears what the last case left behind, so both fields are blank again rather
    // than holding an invalid date.
    w->periodo->dtFim->setDateText(QString());
    clica(w->ListView1, 0);
    ASSERT_EQ(impressos.size(), 1);
    emOrdem(impressos[0], {"Período de 01/01/2021 a 31/12/2021"});
}

TEST_F(JanelasAnexos, EducationAnnexesWithThePreviousYear)
{
    // A separate connection fills the 2020 database of the same suite folder. It has to be filled
    // before the window runs its report, which finds that database by itself.
    db::Conexao anterior;
    anterior.abre(suite.caminhoDaBase(2020));
    fx::plano(anterior);
    fx::movimento2020(anterior);

    auto w = janela<TFrmRelEnsino>();
    EXPECT_EQ(w->windowTitle(), "Anexos - Ensino");
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0),
              "ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)");
    EXPECT_EQ(w->ListView1->topLevelItem(1)->text(0), "ANEXO II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB");

    clica(w->ListView1, 0);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(TFrmAnexoSimples::marcado(w->ListView1, 0));
    EXPECT_FALSE(TFrmAnexoSimples::marcado(w->ListView1, 1));
    // 25% of 66.500,00 is 16.625,00. Spending: 29.000,00 - 20.000,00 = 9.000,00, less 350,00 of
    // yields = 8.650,00, which is 13,01% of the 66.500,00.
    emOrdem(impressos[0],
            {"Anexo I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)", "Período de 01/01/2021 a 31/12/2021",
             "BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DA EDUCAÇÃO (MDE+FUNDEB), A PARTIR DAS CONTAS", "SUBTOTAL",
             "66.500,00", "TOTAL I - BASE DA RECEITA EDUCAÇÃO (MDE+FUNDEB) - 25% DA RECEITA AJUSTADA", "16.625,00",
             "BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DA EDUCAÇÃO (MDE+FUNDEB) A PARTIR DOS RECURSOS VINCULADOS",
             "TRANSFERÊNCIAS CORRENTES", "4.000,00", "TOTAL II", "4.000,00",
             "CÁLCULO DA DESPESA CONSTITUCIONAL COM EDUCAÇÃO (MDE+FUNDEB), POR RECURSO VINCULADO", "SUBTOTAL I",
             "29.000,00", "(-) Despesa liquidada com recursos do PLUS do FUNDEB", "-20.000,00", "SUBTOTAL II",
             "9.000,00", "(-) Despesa liquidada com rendimentos de aplicação financeira da MDE e do FUNDEB", "-350,00",
             "SUBTOTAL III", "8.650,00", "TOTAL III - GASTOS CONSTITUCIONAIS COM EDUCAÇÃO (MDE+FUNDEB)",
             "Valor Aplicado", "8.650,00", "% de Aplicação", "13,01"});

    clica(w->ListView1, 1);
    ASSERT_EQ(impressos.size(), 2);
    // 20% of 66.500,00 is 13.300,00; 23.000,00 - 20.000,00 - 100,00 = 2.900,00, or 4,36%. The 60%
    // block has its own base: 60% of 30.100,00 is 18.060,00, and 20.000,00 spent is 66,45% of it.
    // The last block comes from 2020: 2.000,00 + 3.000,00 = 5.000,00, and 5% of that is 250,00.
    emOrdem(impressos[1],
            {"Anexo II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB", "Período de 01/01/2021 a 31/12/2021",
             "BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO FUNDEB, A PARTIR DAS CONTAS", "SUBTOTAL", "66.500,00",
             "TOTAL I - BASE DA RECEITA DO FUNDEB - 20% DA RECEITA AJUSTADA", "13.300,00",
             "BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO FUNDEB A PARTIR DOS RECURSOS VINCULADOS", "TOTAL II", "0,00",
             "CÁLCULO DA DESPESA CONSTITUCIONAL COM FUNDEB, POR RECURSO VINCULADO", "SUBTOTAL I", "23.000,00",
             "(-) Despesa liquidada com recursos do PLUS do FUNDEB", "-20.000,00", "SUBTOTAL II", "3.000,00",
             "(-) Despesa liquidada com rendimentos de aplicação financeira do FUNDEB", "-100,00", "SUBTOTAL III",
             "2.900,00", "TOTAL III - GASTOS CONSTITUCIONAIS COM O FUNDEB", "Valor Aplicado", "2.900,00",
             "% de Aplicação", "4,36", "BASE DE CÁLCULO PARA APLICAÇÃO DOS 60% DOS RECURSOS DO FUNDEB", "TOTAL IV",
             "30.100,00", "BASE DA RECEITA - 60% DO RETORNO DO FUNDEB", "18.060,00",
             "APLICAÇÃO DOS RECURSOS DO FUNDEB DESTINADA AO PAGAMENTO DOS PROFISSIONAIS DO MAGISTÉRIO - EXERCÍCIO ATUAL",
             "TOTAL V", "Valor Aplicado", "20.000,00", "% de Aplicação", "66,45",
             "BASE DE CÁLCULO DO SUPERÁVIT DO FUNDEB - EXERCÍCIO ANTERIOR", "Descrição", "Valor Contábil",
             "Rendimentos do FUNDEB - Exercício de 2020", "2.000,00", "Plus do FUNDEB - Exercício de 2020",
             "3.000,00", "TOTAL VI", "5.000,00", "LIMITE PARA APLICAÇÃO NO 1º TRIMESTRE DO EXERCÍCIO SEGUINTE: 5%",
             "250,00", "DESPESAS LIQUIDADAS COM RECURSOS DO SUPERÁVIT DO FUNDEB - EXERCÍCIO ATUAL", "TOTAL VII",
             "900,00"});
    // The previous year was probed without a word.
    EXPECT_TRUE(sink.entradas.empty());
}

TEST_F(JanelasAnexos, AFundebLossChangesTheLabelAndTheSign)
{
    int c = 100;
    // A further deduction of 25.000,00 outweighs the gain of 20.000,00 that the ordinary fixture
    // shows, leaving a loss of 5.000,00.
    fx::receita(dm->Conexao(), c, fx::DED_FUNDEB, QDate(2021, 6, 1), "-25000.00");
    auto w = janela<TFrmRelEnsino>();
    clica(w->ListView1, 0);
    ASSERT_EQ(impressos.size(), 1);
    // A loss is added where a gain was taken away: 29.000,00 + 5.000,00 = 34.000,00, less 350,00 =
    // 33.650,00. The rate of 50,60% is still over 66.500,00, so this deduction does not change the
    // base.
    emOrdem(impressos[0], {"SUBTOTAL I", "29.000,00", "(+) Perda com o FUNDEB", "5.000,00", "SUBTOTAL II",
                           "34.000,00", "SUBTOTAL III", "33.650,00", "% de Aplicação", "50,60"});
    // The line carries one label or the other, never both.
    EXPECT_FALSE(impressos[0].contains("PLUS do FUNDEB"));
}

TEST_F(SemAnoAnterior, PreviousYearBlockIsZeroWithoutItsDatabase)
{
    auto w = janela<TFrmRelEnsino>();
    // Row 1 is annex II, the one with the previous-year block.
    clica(w->ListView1, 1);
    ASSERT_EQ(impressos.size(), 1);
    // The labels still name 2020 and every amount is 0,00: the block keeps its place in the report
    // when there is no database behind it.
    emOrdem(impressos[0], {"Rendimentos do FUNDEB - Exercício de 2020", "0,00", "Plus do FUNDEB - Exercício de 2020",
                           "0,00", "TOTAL VI", "0,00", "LIMITE PARA APLICAÇÃO NO 1º TRIMESTRE DO EXERCÍCIO SEGUINTE: 5%",
                           "0,00"});
    EXPECT_TRUE(sink.entradas.empty()); // nothing said
}

// A previous year that cannot be read is an error and stops the report, unlike one that is absent,
// which prints zeros.
TEST_F(JanelasAnexos, AFailedPreviousYearReadLeavesTheCurrentYearInPlace)
{
    auto ensino = janela<TFrmRelEnsino>();
    db::Conexao fechada; // every statement on it fails
    // The hook hands out the address of a local connection, so that connection must be alive
    // whenever the report asks for it.
    ensino->conexaoAnterior = [&] { return &fechada; };
    // Selects annex II and calls the handler directly, so that the exception returns to the test
    // and does not pass through Qt's event handling.
    ensino->ListView1->setCurrentItem(ensino->ListView1->topLevelItem(1));
    EXPECT_ANY_THROW(ensino->ListView1Click());
    EXPECT_EQ(aguardes(), 0); // the wait window went with the failure
    EXPECT_TRUE(impressos.isEmpty());
    // Here a failed run leaves the row unmarked, in contrast to the annex list of TFrmAnexosLC101,
    // which marks the row even when its window throws.
    EXPECT_FALSE(TFrmAnexoSimples::marcado(ensino->ListView1, 1));

    // A second window on the same data module prints the usual 2021 figures, so the failure did
    // not leave the shared connection pointing elsewhere.
    auto saude = janela<TFrmRelSaude>();
    clica(saude->ListView1, 0);
    ASSERT_EQ(impressos.size(), 1);
    emOrdem(impressos[0], {"SUBTOTAL", "66.500,00", "SUBTOTAL III", "12.640,00", "19,01"});
}

TEST_F(JanelasAnexos, CouncillorsWindowTabsParametersAndReport)
{
    // The settings file must lie inside the suite folder, so the test neither reads nor changes
    // the settings of a real installation.
    const QString arquivo = relatorios::ArquivoConfiguracaoAnexo5();
    EXPECT_TRUE(arquivo.startsWith(suite.pasta()));
    EXPECT_TRUE(arquivo.endsWith("/QORVAPARAM.ini"));
    {
        // The inner block destroys the window before the settings file is read, so what is checked
        // is what was saved and not what is on the screen.
        auto w = janela<TFrmRelOutros>();
        EXPECT_EQ(w->windowTitle(), "Outros Anexos");
        ASSERT_EQ(w->PageControl1->count(), 2);
        EXPECT_EQ(w->PageControl1->tabText(0), "Anexos");
        EXPECT_EQ(w->PageControl1->tabText(1), "Parâmetros");
        EXPECT_EQ(w->PageControl1->currentWidget(), w->tabAnexos);
        EXPECT_EQ(w->pgcParam->tabText(0), "Anexo V");
        ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0),
                  QStringLiteral("ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES"));
        // No settings yet: the client record's population, amounts 0, written
        // the Brazilian way on any machine.
        EXPECT_EQ(w->edtHabitantes->Value(), 50000);
        EXPECT_EQ(w->edtA[0]->text(), "0,00");
        // The edits can be reached by name and by position: January is index 0 and the thirteenth
        // payment is index 12, which makes 13 entries in each column.
        EXPECT_EQ(w->findChild<TEvNumEdit *>("edtJanA"), w->edtA[0]);
        EXPECT_EQ(w->findChild<TEvNumEdit *>("edt13C"), w->edtC[12]);

        for (auto *e : w->edtA)
            e->setValue(10000);
        for (auto *e : w->edtC)
            e->setValue(2500);
        // Set after the loops, which would otherwise overwrite them. They give one month above the
        // limit and one amount with cents.
        w->edtC[0]->setValue(3500);
        w->edtA[12]->setValue(12345.67);
        clica(w->ListView1, 0);
        ASSERT_EQ(impressos.size(), 1);
        // January: 30% of 10.000,00 is 3.000,00, so 3.500,00 exceeds it by 500,00; February's
        // 2.500,00 does not, and shows 0,00 rather than a negative. The 13th: 30% of 12.345,67 is
        // 3.703,70. Revenue: 99.249,00 - 11.040,00 - 999,00 = 87.210,00, and 5% of it is 4.360,50.
        // Pay: 66.000,00 + 4.000,00 = 70.000,00, or 80,27% of the revenue.
        emOrdem(impressos[0],
                {"ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES", "PREFEITURA MUNICIPAL DE SÃO JOÃO",
                 "Período de 01/01/2021 a 31/12/2021",
                 "VERIFICAÇÃO DO LIMITE LEGAL CONFORME DISPOSTO NO INCISO VI DO ARTIGO 29 DA CF", "Mês", "30% sobre (A)", "subsídio (C)", "[C > B]", "JANEIRO",
                 "10.000,00", "3.000,00", "3.500,00", "500,00", "FEVEREIRO", "10.000,00", "3.000,00", "2.500,00",
                 "0,00", "13º SUBSÍDIO", "12.345,67", "3.703,70", "2.500,00", "0,00",
                 "RECEITA DO MUNICÍPIO - BASE DE CÁLCULO DO INCISO VII DO ARTIGO 29 DA CF", "Código da Receita",
                 "RECEITAS CORRENTES E DE CAPITAL", "RECEITAS CORRENTES", "99.249,00",
                 "(-) DEDUÇÕES DAS RECEITAS CORRENTES E DE CAPITAL", "-11.040,00", "DEDUÇÕES DA RECEITA",
                 "OUTRAS RECEITAS DIVERSAS", "-999,00", "SUBTOTAL", "87.210,00", "(+) Perda com o FUNDEB", "0,00",
                 "TOTAL I - RECEITA TOTAL DO MUNICÍPIO", "87.210,00", "REMUNERAÇÃO DOS VEREADORES",
                 "Natureza da Despesa", "Especificação", "Valor Liquidado", "TOTAL II - CONTAS DE DESPESA",
                 "66.000,00", "RESTOS A PAGAR NÃO PROCESSADOS", "4.000,00",
                 "TOTAL III - RESTOS A PAGAR NÃO PROCESSADOS", "4.000,00",
                 "TOTAL DA REMUNERAÇÃO DOS VEREADORES (II + III)", "70.000,00",
                 "VERIFICAÇÃO DO LIMITE LEGAL CONFORME DISPOSTO NO INCISO VII DO ARTIGO 29 DA CF",
                 "Receita Total do Município", "87.210,00", "Limite Legal - inciso VII do art. 29", "4.360,50",
                 "Total da Remuneração dos Vereadores", "70.000,00",
                 "Percentual Total da Remuneração de Vereadores sobre a Receita Total do Município", "80,27%"});
        {
            // The headings go on over a second line each, side by side: their
            // words, whichever line they fall on, between "Mês" and the band.
            const QString t = impressos[0].simplified();
            // Both marks must be found and in this order; otherwise the cut below would take the
            // wrong stretch of text.
            const qsizetype de = t.indexOf("Mês"), ate = t.indexOf("30% sobre (A)");
            ASSERT_TRUE(de >= 0 && ate > de);
            // Split into single words because the wrapped headings come out of the PDF
            // interleaved, so no heading can be expected as one phrase.
            const QStringList palavras = t.mid(de, ate - de).split(' ');
            for (const char *cabecalho : {"Subsídio Dep. Estadual RS (A)", "Subsídio Máximo Vereador (B)",
                                          "Subsídio Fixado - Vereador / 13º", "Excesso ao Subsídio Máximo (D)"})
                for (const QString &palavra : QString::fromUtf8(cabecalho).split(' '))
                    EXPECT_TRUE(palavras.contains(palavra)) << palavra.toStdString();
        }
        // Changed after the print, so the report above used 50000 and only the saved settings can
        // carry 500001 to the next window.
        w->edtHabitantes->setValue(500001);
        w->close();
    }
    const ArquivoIni ini = ArquivoIni::carrega(arquivo);
    EXPECT_EQ(ini.valor("ANEXO_5", "HABITANTES"), "500001");
    // Thirteen amounts, each followed by a semicolon, the last one included. They use a decimal
    // comma and no thousands separator, so 12.345,67 on screen is 12345,67 here.
    EXPECT_EQ(ini.valor("ANEXO_5", "QUADRO1_A"), "10000,00;10000,00;10000,00;10000,00;10000,00;10000,00;10000,00;"
                                                 "10000,00;10000,00;10000,00;10000,00;10000,00;12345,67;");
    EXPECT_EQ(ini.valor("ANEXO_5", "QUADRO1_C"),
              "3500,00;2500,00;2500,00;2500,00;2500,00;2500,00;2500,00;2500,00;2500,00;2500,00;2500,00;2500,00;"
              "2500,00;");
    {
        // A new window shows them again, and the band follows.
        auto w = janela<TFrmRelOutros>();
        EXPECT_EQ(w->edtHabitantes->Value(), 500001);
        // The cents survive the trip through the file, and the amount lands at the same index it
        // came from.
        EXPECT_EQ(w->edtA[12]->Value(), 12345.67);
        EXPECT_EQ(w->edtC[0]->Value(), 3500);
        clica(w->ListView1, 0);
        ASSERT_EQ(impressos.size(), 2);
        // The share depends on the population: 50000 gave 30% in the first report, and 500001
        // gives 75%. No number was typed into this window, so the saved one was used.
        EXPECT_TRUE(impressos[1].contains("75% sobre (A)"));
        w->close();
    }
}

TEST_F(JanelasAnexos, CouncillorsWindowWithAShortList)
{
    {
        // The file is written before the window opens. It is closed at the end of this block, so
        // its content is on disk when the window reads it.
        QFile f(relatorios::ArquivoConfiguracaoAnexo5());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A has five amounts where thirteen are expected. C has text that is no number, then an
        // amount with a decimal point and no closing semicolon.
        f.write("[ANEXO_5]\r\nHABITANTES=0\r\nQUADRO1_A=1,00;2,00;3,00;4,00;5,00;\r\nQUADRO1_C=x;7.5\r\n");
    }
    auto w = janela<TFrmRelOutros>();
    EXPECT_EQ(w->edtHabitantes->Value(), 50000); // 0 kept: the client record's
    // The five amounts given fill the first positions and the remaining eight fall back to 0.
    const std::vector<double> esperados{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < esperados.size(); ++i)
        EXPECT_EQ(w->edtA[i]->Value(), esperados[i]) << i;
    // An entry that cannot be read becomes 0 but keeps its place, so the next amount is not
    // shifted into January.
    EXPECT_EQ(w->edtC[0]->Value(), 0);
    // A point is accepted as the decimal mark when reading, although the window itself writes a
    // comma.
    EXPECT_EQ(w->edtC[1]->Value(), 7.5);
    // Incomplete settings are taken as far as they go, without a message to the user.
    EXPECT_TRUE(sink.entradas.empty());
    w->close();
}

} // namespace
