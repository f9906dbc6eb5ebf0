/*
 * Exercises the main window: what it shows at start, its group bar of buttons, and how it opens
 * and closes other windows. Each case makes a PastaDaSuite, then the Tdm that connects to its
 * database, then the window; this order matters because each relies on the one before. The window
 * receives the program arguments and a map from button name to a function that creates that
 * button's window, and buttons without an entry stay disabled. recordingFactories fills the map
 * with dialogs that log how they were shown and close themselves, so a click on a modal button
 * returns without a user. No case creates a QApplication, so one must exist before they run.
 */
#include "BaseDados.h"
#include "DestinoMensagens.h"
#include "Principal.h"
#include "PastaDaSuite.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qorva;
using test::PastaDaSuite;

namespace {

// Records which windows the group bar created and how they were shown.
struct Opened {
    QString button;
    // QPointer becomes null when the dialog is destroyed, which is how the cases see that a window
    // was freed.
    QPointer<QWidget> window;
    // This flag and the next are written by the dialog's timer callback, so they stay false until
    // an event loop has run.
    bool wasModal = false;
    bool overBackdrop = false;
};

// The factories keep a reference to log and not a copy, so log must outlive the window that calls
// them; the cases declare it first.
FabricasJanelas recordingFactories(std::vector<Opened> &log, const QStringList &names)
{
    FabricasJanelas f;
    for (const QString &name : names) {
        // The name is captured by value because the loop's reference is gone by the time a button
        // is clicked.
        f[name] = [&log, name](QWidget *parent) -> QWidget * {
            auto *dlg = new QDialog(parent);
            dlg->setObjectName(name + "_janela");
            log.push_back({name, dlg});
            // A modal window reports its state once it runs, then closes itself.
            QTimer::singleShot(0, dlg, [&log, dlg] {
                // Goes through log.back() because a stored pointer to the entry could dangle when
                // push_back moves the vector. For the entry to be this dialog's, no other window
                // may be opened before the callback runs; the mode test processes events after
                // each click for that.
                log.back().wasModal = dlg->isModal() && dlg->isVisible();
                log.back().overBackdrop = FundosEmUso() > 0;
                // Ends the dialog's modal loop, so the click() that opened it can return. State is
                // read before this, while the dialog is still on screen.
                dlg->accept();
            });
            return dlg;
        };
    }
    return f;
}

// Serves two cases: without factories all of these must be disabled, and with factories each must
// open its window. To be covered, a new button needs an entry here, in the caption table and in
// the map of modes.
const QStringList kAllButtons = {"SpeedButton3",  "SmGeraTXT",     "btnOrgao",     "BtnConfigRec",
                                 "BtnConfigEnt",  "btn_unidmed",   "SequenciaContabilSpeedButton",
                                 "ParametrosSpeedButton", "SpeedButton1", "btnRelSaude",
                                 "btnRelEnsino",  "btnRelLC101",   "btnRelOutros"};

} // namespace

TEST(MainWindow, StatusBarAndGroupBar)
{
    PastaDaSuite suite;
    Tdm dm;
    // The argument list starts with the program name, as on a command line. The factory map is
    // empty here, which is why the buttons are expected to be disabled further down.
    TFrmPrincipalRS w(dm, {"qorva"}, {});
    w.show();
    EXPECT_EQ(w.windowTitle(), "QORVA");
    EXPECT_EQ(w.painelStatus(0)->text(), "2024");
    EXPECT_EQ(w.painelStatus(1)->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(w.painelStatus(2)->text(), "");
    EXPECT_EQ(w.painelStatus(3)->text(), "Versão : " + TFrmPrincipalRS::VersaoExe());
    // Checks the shape, four parts separated by dots, and not the value, so raising the version
    // does not break the test.
    EXPECT_EQ(TFrmPrincipalRS::VersaoExe().split('.').size(), 4);

    const int widths[] = {70, 300, 130, 130, 200};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.painelStatus(i)->width(), widths[i]) << "panel " << i;

    const QStringList groups = {"S I A P C ", "L I C I T A C O N", "R E L A C I O N A M E N T O",
                                QStringLiteral("C O N F I G U R A Ç Ã O"), "C A D A S T R O",
                                QStringLiteral("R E L A T Ó R I O S")};
    // Stops the test on a wrong count, since a missing page would make widget(b.group) null in the
    // button loop.
    ASSERT_EQ(w.barraDeGrupos()->count(), groups.size());
    for (int i = 0; i < groups.size(); ++i)
        EXPECT_EQ(w.barraDeGrupos()->itemText(i), groups[i]);
    EXPECT_EQ(w.barraDeGrupos()->currentIndex(), 0);

    // Every button: its group, caption and hint, top to bottom.
    struct Button {
        const char *name;
        int group;
        QString caption;
        QString hint;
    } buttons[] = {
        {"SpeedButton3", 0, "Gerar Arquivos", "Gerar Arquivos para o SIAPC"},
        {"SmGeraTXT", 1, "Gerar Arquivos", "Gerar Arquivos  \rpara o LICITACON"},
        {"btnOrgao", 2, QStringLiteral("Orgãos"), ""},
        {"BtnConfigRec", 2, QStringLiteral("Unid. Orçam. p/ Receitas"), ""},
        {"BtnConfigEnt", 2, QStringLiteral("Unid. Orçam. p/ Entidades"), ""},
        {"btn_unidmed", 2, " Unid. Medida", ""},
        {"SequenciaContabilSpeedButton", 3, QStringLiteral("Sequência Contábil"), ""},
        {"ParametrosSpeedButton", 3, QStringLiteral("Parâmetros"), ""},
        {"SpeedButton1", 4, "Arq. Suplementares", ""},
        {"btnRelSaude", 5, QStringLiteral("Saúde"), ""},
        {"btnRelEnsino", 5, "Ensino", ""},
        {"btnRelLC101", 5, "LC 101", ""},
        {"btnRelOutros", 5, "Outros", ""},
    };
    // Position and group of the row before, so that order is compared within one group. Rows must
    // therefore be listed group by group and from top to bottom.
    int previousIndex = -1;
    int previousGroup = -1;
    for (const Button &b : buttons) {
        QToolButton *btn = w.botao(b.name);
        ASSERT_NE(btn, nullptr) << b.name;
        EXPECT_EQ(btn->text(), b.caption) << b.name;
        EXPECT_EQ(btn->toolTip(), b.hint) << b.name;
        QWidget *page = w.barraDeGrupos()->widget(b.group);
        ASSERT_TRUE(page->isAncestorOf(btn)) << b.name;
        // indexOf gives -1 for a button that is not directly in the page's layout, and the
        // comparison below then fails for any but the first button of a group.
        const int index = page->layout()->indexOf(btn);
        if (b.group == previousGroup) {
            EXPECT_GT(index, previousIndex) << b.name << " comes after the button above it";
        }
        previousGroup = b.group;
        previousIndex = index;
    }
    // Windows not yet part of the program keep their buttons disabled.
    for (const QString &b : kAllButtons)
        EXPECT_FALSE(w.botao(b)->isEnabled()) << b.toStdString();
    // The parameter row was seeded when the window was created.
    EXPECT_EQ(dm.Conexao().primeiro("SELECT COUNT(*) FROM QORVA_PARAM")->inteiro(0), 1);
    // No privileged user: the parameters button is hidden.
    EXPECT_TRUE(w.botao("ParametrosSpeedButton")->isHidden());
}

TEST(MainWindow, StartsFromAProgramFolderWithAccents)
{
    // KVOL.INI names the folder in Windows-1252, as the suite writes it; the
    // database client gets the file names in the system's encoding.
    PastaDaSuite suite(PastaDaSuite::Opcoes{.anoAnterior = true, .nome = QStringLiteral("Gestão São João")});
    // Confirms the premise: if the folder had lost its accents, the rest would pass without
    // testing anything.
    ASSERT_TRUE(suite.pasta().contains(QStringLiteral("Gestão São João")));
    QFile ini(suite.pasta() + QStringLiteral("KVOL.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The file is searched as raw bytes. 0xE3 is "ã" in Windows-1252, one byte where UTF-8 takes
    // two, so a file written in UTF-8 would not match.
    EXPECT_TRUE(ini.readAll().contains("Caminho_Base_Dados=" + QFile::encodeName(QDir::tempPath()) +
                                       "/Gest\xe3o S\xe3o Jo\xe3o-"));
    Tdm dm;
    EXPECT_EQ(Tdm::dadosConexao().base, suite.caminhoDaBase(2024));
    TFrmPrincipalRS w(dm, {"qorva"}, {});
    w.show();
    EXPECT_EQ(w.painelStatus(0)->text(), "2024");
    EXPECT_EQ(w.painelStatus(1)->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    // The suite was created with anoAnterior, so a second connection to the previous year's
    // database is open, and its year must read 2023.
    EXPECT_EQ(dm.ConexaoAnt().primeiro(QStringLiteral("SELECT MEXER FROM CADCLI"))->texto(0), "2023");
}

TEST(MainWindow, ParametersButtonShownForTheFixedArgument)
{
    PastaDaSuite suite;
    Tdm dm;
    // The second argument makes the difference: with the program name alone, as in
    // StatusBarAndGroupBar, the same button is hidden.
    TFrmPrincipalRS w(dm, {"qorva", "bewrqh"}, {});
    w.show();
    EXPECT_FALSE(w.botao("ParametrosSpeedButton")->isHidden());
}

TEST(MainWindow, EachButtonOpensItsWindowInItsMode)
{
    PastaDaSuite suite;
    Tdm dm;
    std::vector<Opened> log;
    TFrmPrincipalRS w(dm, {"qorva", "bewrqh"}, recordingFactories(log, kAllButtons));
    w.show();
    // A map iterates in name order, not screen order, so MDI children and modal windows come
    // mixed, and opening a child is also tried with an earlier one still in place.
    const std::map<QString, ModoAbertura> expected = {
        {"SpeedButton3", ModoAbertura::FilhaMdi},       {"SmGeraTXT", ModoAbertura::FilhaMdi},
        {"btnOrgao", ModoAbertura::ModalSobreFundo},      {"BtnConfigRec", ModoAbertura::ModalSobreFundo},
        {"BtnConfigEnt", ModoAbertura::ModalSobreFundo},  {"btn_unidmed", ModoAbertura::ModalSobreFundo},
        {"SequenciaContabilSpeedButton", ModoAbertura::Modal}, {"ParametrosSpeedButton", ModoAbertura::Modal},
        {"SpeedButton1", ModoAbertura::Modal},          {"btnRelSaude", ModoAbertura::FilhaMdi},
        {"btnRelEnsino", ModoAbertura::FilhaMdi},       {"btnRelLC101", ModoAbertura::FilhaMdi},
        {"btnRelOutros", ModoAbertura::FilhaMdi}};
    for (const auto &[name, mode] : expected) {
        ASSERT_NE(w.botao(name), nullptr) << name.toStdString();
        ASSERT_TRUE(w.botao(name)->isEnabled());
        EXPECT_EQ(w.modoDe(name), mode) << name.toStdString();
        // For a modal window this returns after the dialog has closed itself; for an MDI child it
        // returns at once, with the callback still queued.
        w.botao(name)->click();
        // Runs a child's queued callback now, before the next click adds another entry to the log.
        QApplication::processEvents();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().button, name);
        if (mode == ModoAbertura::FilhaMdi) {
            QMdiSubWindow *sub = w.areaMdi()->activeSubWindow();
            ASSERT_NE(sub, nullptr) << name.toStdString();
            EXPECT_EQ(sub->widget(), log.back().window.data());
            EXPECT_TRUE(sub->isMaximized());
            // Only one child at a time.
            EXPECT_EQ(w.areaMdi()->subWindowList().size(), 1);
        } else {
            EXPECT_TRUE(log.back().wasModal) << name.toStdString();
            // Checked both ways: ModalSobreFundo must have a backdrop and plain Modal must have
            // none.
            EXPECT_EQ(log.back().overBackdrop, mode == ModoAbertura::ModalSobreFundo) << name.toStdString();
            // Freed when it returns.
            EXPECT_TRUE(log.back().window.isNull()) << name.toStdString();
        }
    }
}

TEST(MainWindow, ModalWindowLeavesTheOpenChildAndSairClosesIt)
{
    PastaDaSuite suite;
    Tdm dm;
    std::vector<Opened> log;
    TFrmPrincipalRS w(dm, {"qorva"}, recordingFactories(log, {"SpeedButton3", "btnRelLC101", "SpeedButton1"}));
    w.show();
    w.botao("SpeedButton3")->click();
    // Taken before the next click, while the log's last entry is still this child.
    QPointer<QWidget> first = log.back().window;
    w.botao("btnRelLC101")->click();
    QApplication::processEvents();
    // processEvents() does not deliver deferred deletes, so they are sent explicitly; without this
    // the closed child could still exist and first would not be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()); // the previous child was closed and destroyed
    QPointer<QWidget> report = log.back().window;

    w.botao("SpeedButton1")->click();
    QApplication::processEvents();
    EXPECT_FALSE(report.isNull()); // a modal window leaves the child in place
    EXPECT_EQ(w.areaMdi()->subWindowList().size(), 1);

    // What sair() does depends on what is open. Here it has a report to close, so the main window
    // must still be visible afterwards.
    w.sair();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull());
    EXPECT_TRUE(w.isVisible());
    w.sair(); // nothing open: the program ends
    EXPECT_FALSE(w.isVisible());
}

TEST(MainWindow, EscapeEndsTheProgram)
{
    PastaDaSuite suite;
    Tdm dm;
    TFrmPrincipalRS w(dm, {"qorva"}, {});
    w.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered straight to the window, so the test does not depend on keyboard focus. sendEvent
    // does not take ownership, which is why the event may live on the stack; postEvent would need
    // one made with new.
    QApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.isVisible());
}
