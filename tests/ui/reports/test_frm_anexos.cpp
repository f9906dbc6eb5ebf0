// The annex list of the fiscal-responsibility law: its rows, the windows
// they open and the visited marks.
#include "ErroAplicacao.h"
#include "FrmAnexosLC101.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Joins columns 0 and 1 of a row into one list, so a single comparison checks both cells. The
// index must name an existing row, since topLevelItem gives null past the end and the result is
// used unchecked.
QStringList linha(const QTreeWidget *lista, int i)
{
    return {lista->topLevelItem(i)->text(0), lista->topLevelItem(i)->text(1)};
}

void clica(QTreeWidget *lista, int i)
{
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the tree itself. The row must be laid out on the current tab, or there is no usable
    // rectangle to aim at.
    const QRect r = lista->visualItemRect(lista->topLevelItem(i));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
}

// Opens the annex list with stub dialogs in place of real annex windows. The three records answer
// different questions: criadas how often a dialog was built, janelas whether it still exists,
// mostradas whether it reached the modal call.
class AnexosLC101 : public ::testing::Test {
protected:
    // Windows for the RREO's first row and the RGF's last row only.
    std::map<QString, int> criadas;
    // A QPointer turns null when its dialog is destroyed, which lets a test check the release
    // without touching freed memory.
    std::vector<QPointer<QDialog>> janelas;
    // The factories and the modal hook capture the fixture, so the returned window must not
    // outlive it. The only two names registered here decide which rows the tests expect to be
    // enabled.
    std::unique_ptr<TFrmAnexosLC101> janela()
    {
        JanelasAnexos fabricas;
        for (const char *nome : {"TFrmRREO_RCL_Anexo3", "TFrmRGF_Restos"})
            fabricas[QString::fromLatin1(nome)] = [this, nome](QWidget *pai) {
                ++criadas[QString::fromLatin1(nome)];
                auto *d = new QDialog(pai);
                d->setObjectName(QString::fromLatin1(nome));
                janelas.push_back(d);
                return d;
            };
        auto w = std::make_unique<TFrmAnexosLC101>(fabricas);
        // Records the name instead of running the dialog, as a real modal loop would wait for a
        // user and hang the test.
        w->executaModal = [this](QDialog &d) { mostradas << d.objectName(); };
        w->resize(800, 600);
        w->show();
        // Lets the show and layout events run, so that row rectangles are valid before the first
        // click.
        QCoreApplication::processEvents();
        return w;
    }
    QStringList mostradas;
};

TEST_F(AnexosLC101, TwoListsWithTheirRowsAndTheRgfTabFirst)
{
    auto w = janela();
    EXPECT_EQ(w->pnlTitulo->text(), QStringLiteral("Anexos LC101"));
    ASSERT_EQ(w->PageControl1->count(), 2);
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("RREO"));
    EXPECT_EQ(w->PageControl1->tabText(1), QStringLiteral("RGF"));
    // RGF is the second tab, index 1, yet it is the one in front when the window opens.
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TsRGF);
    QStringList cabecalhos;
    for (QLabel *l : w->findChildren<QLabel *>())
        cabecalhos << l->text();
    EXPECT_TRUE(cabecalhos.contains(QStringLiteral("   ANEXOS RREO")));
    EXPECT_TRUE(cabecalhos.contains(QStringLiteral("   ANEXOS RGF")));

    for (QTreeWidget *lista : {w->LstRREO, w->LstRGF}) {
        EXPECT_EQ(lista->headerItem()->text(0), QStringLiteral("ANEXO"));
        EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("DESCRIÇÃO"));
        EXPECT_FALSE(lista->isSortingEnabled());
        EXPECT_EQ(lista->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(lista->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(lista->cursor().shape(), Qt::PointingHandCursor);
    }
    const std::vector<QStringList> rreo{
        {"ANEXO I", "DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"},
        {"ANEXO IV", "RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"},
    };
    const std::vector<QStringList> rgf{
        {"ANEXO II", "DEMONSTRATIVO DA DESPESA COM PESSOAL"},
        {"ANEXO III", "DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA"},
        {"ANEXO IV", "DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA"},
        {"ANEXO V", "DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"},
        {"ANEXO VI", "DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"},
        {"ANEXO VII", "DEMONSTRATIVO DOS RESTOS A PAGAR"},
    };
    ASSERT_EQ(w->LstRREO->topLevelItemCount(), 2);
    ASSERT_EQ(w->LstRGF->topLevelItemCount(), 6);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(linha(w->LstRREO, i), rreo[i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(linha(w->LstRGF, i), rgf[i]) << i;
    // Rows whose window exists are enabled; none is marked yet.
    for (int i = 0; i < 2; ++i) {
        // Only row 0 has a factory here, TFrmRREO_RCL_Anexo3, so row 1 must be disabled.
        EXPECT_EQ(bool(w->LstRREO->topLevelItem(i)->flags() & Qt::ItemIsEnabled), i == 0) << i;
        EXPECT_FALSE(TFrmAnexosLC101::marcado(w->LstRREO, i));
    }
    for (int i = 0; i < 6; ++i) {
        // TFrmRGF_Restos belongs to the last of the six rows, index 5; the other five have no
        // factory.
        EXPECT_EQ(bool(w->LstRGF->topLevelItem(i)->flags() & Qt::ItemIsEnabled), i == 5) << i;
        EXPECT_FALSE(TFrmAnexosLC101::marcado(w->LstRGF, i));
    }
}

TEST_F(AnexosLC101, AClickOpensTheAnnexModallyFreesItAndMarksOnlyThatRow)
{
    auto w = janela();
    // The window opens on RGF, so the RREO page has to be brought forward and laid out before one
    // of its rows can be clicked.
    w->PageControl1->setCurrentWidget(w->TsRREO);
    QCoreApplication::processEvents();
    clica(w->LstRREO, 0);
    EXPECT_EQ(mostradas, QStringList{"TFrmRREO_RCL_Anexo3"});
    ASSERT_EQ(janelas.size(), 1u);
    EXPECT_TRUE(janelas[0].isNull()); // freed once closed
    EXPECT_TRUE(TFrmAnexosLC101::marcado(w->LstRREO, 0));
    EXPECT_FALSE(TFrmAnexosLC101::marcado(w->LstRREO, 1));
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(TFrmAnexosLC101::marcado(w->LstRGF, i));

    // The same row again: opened again, still the one mark.
    clica(w->LstRREO, 0);
    // The count goes from 1 to 2 because each click builds a new dialog; the earlier one is
    // already gone.
    EXPECT_EQ(criadas["TFrmRREO_RCL_Anexo3"], 2);
    EXPECT_TRUE(TFrmAnexosLC101::marcado(w->LstRREO, 0));
    // The mark is also visible as an icon in column 0, which an unvisited row lacks.
    EXPECT_FALSE(w->LstRREO->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(w->LstRREO->topLevelItem(1)->icon(0).isNull());

    // A row whose window is not built: nothing opens, no mark.
    clica(w->LstRREO, 1);
    // Still the two openings of row 0: the click on the disabled row added nothing.
    EXPECT_EQ(mostradas.size(), 2);
    EXPECT_FALSE(TFrmAnexosLC101::marcado(w->LstRREO, 1));
}

TEST_F(AnexosLC101, AClickOnTheEmptyPartOpensNothingAndMarksNothing)
{
    auto w = janela();
    const QRect ultima = w->LstRGF->visualItemRect(w->LstRGF->topLevelItem(5));
    // Keeps the column position of the last row but lands 60 pixels below its bottom edge, where
    // no item lies.
    QTest::mouseClick(w->LstRGF->viewport(), Qt::LeftButton, {}, QPoint(ultima.center().x(), ultima.bottom() + 60));
    EXPECT_TRUE(mostradas.isEmpty());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(TFrmAnexosLC101::marcado(w->LstRGF, i));
    // Nor does the handler with no row selected.
    w->LstRGF->clearSelection();
    // Calling the handler directly covers the path where it runs without any row to work on.
    w->LstRGFClick();
    EXPECT_TRUE(mostradas.isEmpty());
}

TEST_F(AnexosLC101, TheMarkIsSetWhateverTheAnnexWindowDid)
{
    auto w = janela();
    // Replaces the recorder with a modal call that fails, standing for an annex window that ends
    // in an error.
    w->executaModal = [](QDialog &) { throw ErroAplicacao(QStringLiteral("falhou")); };
    // The row is chosen and the handler called by hand, so the exception comes straight back to
    // EXPECT_THROW instead of crossing Qt's event dispatch, which does not support exceptions.
    w->LstRGF->setCurrentItem(w->LstRGF->topLevelItem(5));
    EXPECT_THROW(w->LstRGFClick(), ErroAplicacao);
    EXPECT_TRUE(TFrmAnexosLC101::marcado(w->LstRGF, 5));
    ASSERT_EQ(janelas.size(), 1u);
    // The dialog is released while the exception unwinds too, so a failing annex leaves no window
    // behind.
    EXPECT_TRUE(janelas[0].isNull());
}

} // namespace
