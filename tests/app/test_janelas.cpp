// The program's own table of windows: each built window opens from its
// group-bar button in the mode the main window gives that button.
#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "Gerador.h"
#include "FrmAnexosLC101.h"
#include "FrmCadastro.h"
#include "FrmCadastroMaterial.h"
#include "FrmGeraArquivoTXT.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "FrmNumContabil.h"
#include "FrmParametros.h"
#include "FrmRelacionamentos.h"
#include "FrmRelatoriosAnexos.h"
#include "ItensPAD.h"
#include "Janelas.h"
#include "DestinoMensagens.h"
#include "ModalFundo.h"
#include "Principal.h"
#include "PastaDaSuite.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace qorva;

namespace {

// The mode decides what the test looks for: Filha must become the active sub-window of the main
// window's MDI area, while Modal and SobreFundo must be the application's active modal widget,
// told apart by whether a backdrop is in use.
enum class Modo { Filha, Modal, SobreFundo };

// Each instantiation goes into Janela::tipo as a plain function. A null widget gives false,
// because qobject_cast passes null through.
template <class T> bool eh(QWidget *w) { return qobject_cast<T *>(w) != nullptr; }

// The group bar's buttons whose windows are part of the program, top to
// bottom, with the window each opens, how it is shown and the window's own
// way out (for the modal ones).
struct Janela {
    const char *botao;
    Modo modo;
    std::function<bool(QWidget *)> tipo;
    // Left empty for the Filha rows. Calling an empty std::function throws, so the loop has to
    // leave a Filha row before it reaches the modal part.
    std::function<void(QWidget *)> fecha;
};

// The order of the rows matters: the modal rows check that a child is still open, so the Filha
// rows come first, and btnRelLC101 must be the last of these because the end of the test casts the
// remaining child to TFrmAnexosLC101.
const Janela kJanelas[] = {
    {"SpeedButton3", Modo::Filha, eh<TfrmGeraArquivoTXT>, {}},
    {"SmGeraTXT", Modo::Filha, eh<TfrmGeraArquivoTXTLicitaCon>, {}},
    {"btnRelSaude", Modo::Filha, eh<TFrmRelSaude>, {}},
    {"btnRelEnsino", Modo::Filha, eh<TFrmRelEnsino>, {}},
    {"btnRelOutros", Modo::Filha, eh<TFrmRelOutros>, {}},
    {"btnRelLC101", Modo::Filha, eh<TFrmAnexosLC101>, {}},
    {"btnOrgao", Modo::SobreFundo, eh<TFrmRelacionaUniOrcam>,
     [](QWidget *w) { qobject_cast<TFrmRelaciona *>(w)->BtnVoltarClick(); }},
    {"BtnConfigRec", Modo::SobreFundo, eh<TFrmRelacionaRecUniOrcam>,
     [](QWidget *w) { qobject_cast<TFrmRelaciona *>(w)->BtnVoltarClick(); }},
    {"BtnConfigEnt", Modo::SobreFundo, eh<TFrmRelacionaEntUniOrcam>,
     [](QWidget *w) { qobject_cast<TFrmRelaciona *>(w)->BtnVoltarClick(); }},
    {"btn_unidmed", Modo::SobreFundo, eh<TFrmCadastroMaterial>,
     [](QWidget *w) { qobject_cast<TFrmCadastroMaterial *>(w)->BtnFecharClick(); }},
    {"SequenciaContabilSpeedButton", Modo::Modal, eh<TFrmNumContabil>,
     [](QWidget *w) { qobject_cast<TFrmNumContabil *>(w)->BtnCancelClick(); }},
    {"ParametrosSpeedButton", Modo::Modal, eh<TFrmParametros>, [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }},
    {"SpeedButton1", Modo::Modal, eh<TFrmCadastro>, [](QWidget *w) { qobject_cast<TFrmCadastro *>(w)->BtnSairClick(); }},
};

} // namespace

TEST(Janelas, EachBuiltWindowOpensFromItsButton)
{
    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    DestinoMensagensGravadas sink;
    // Holds the address of sink, so it is declared after it and is destroyed first. The inner
    // block then destroys the main window and dm while both still exist.
    DestinoMensagensNoEscopo scope(&sink);
    {
        Tdm dm;
        TFrmPrincipalRS w(dm, {"qorva", "bewrqh"}, janelasDoPrograma(dm));
        w.show();
        // Every button is checked before any is clicked, so a missing one stops the test by name
        // instead of being dereferenced in the loop below.
        for (const Janela &j : kJanelas) {
            ASSERT_NE(w.botao(j.botao), nullptr) << j.botao;
            EXPECT_TRUE(w.botao(j.botao)->isEnabled()) << j.botao;
        }

        // A QPointer turns null when its widget is destroyed, which is how the test learns that a
        // child has really gone and not merely been hidden.
        QPointer<QWidget> filha;
        for (const Janela &j : kJanelas) {
            SCOPED_TRACE(j.botao);
            if (j.modo == Modo::Filha) {
                // On the first row nothing has been opened yet, so this is null from the start;
                // from the second row on it is the child of the row before.
                const QPointer<QWidget> anterior = filha;
                w.botao(j.botao)->click();
                // A widget released with deleteLater() survives until its DeferredDelete event is
                // delivered. No event loop runs here, so the event is sent by hand before the
                // pointer is checked.
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(anterior.isNull()); // the open child was closed first
                QMdiSubWindow *sub = w.areaMdi()->activeSubWindow();
                ASSERT_NE(sub, nullptr);
                EXPECT_TRUE(j.tipo(sub->widget()));
                EXPECT_TRUE(sub->isMaximized());
                EXPECT_EQ(w.areaMdi()->subWindowList().size(), 1);
                filha = sub->widget();
                continue;
            }
            bool aberta = false;
            bool fundo = false;
            // Queued before the click because a modal window keeps click() from returning: the
            // timer fires inside the dialog's own event loop, records what is open and closes it.
            QTimer::singleShot(0, [&] {
                QWidget *dlg = QApplication::activeModalWidget();
                aberta = dlg && j.tipo(dlg);
                fundo = FundosEmUso() > 0;
                // The expected window leaves by its own way out. Any other dialog is rejected, so
                // that a wrong window fails the test instead of blocking it.
                if (aberta)
                    j.fecha(dlg);
                else if (auto *outra = qobject_cast<QDialog *>(dlg))
                    outra->reject();
            });
            w.botao(j.botao)->click();
            // A button that opened nothing leaves the check above pending.
            QApplication::processEvents();
            EXPECT_TRUE(aberta);
            // Works both ways: a SobreFundo window must have a backdrop, and a plain Modal one
            // must have none.
            EXPECT_EQ(fundo, j.modo == Modo::SobreFundo);
            // A modal window leaves the open child in place.
            EXPECT_FALSE(filha.isNull());
            EXPECT_EQ(w.areaMdi()->subWindowList().size(), 1);
        }
        // The annex list (the last child opened) shows the RGF tab; a row is
        // enabled when its window is in the program's table.
        auto *anexos = qobject_cast<TFrmAnexosLC101 *>(filha.data());
        ASSERT_NE(anexos, nullptr);
        EXPECT_EQ(anexos->PageControl1->currentWidget(), anexos->TsRGF);
        const JanelasAnexos construidas = janelasAnexos(dm);
        for (const char *classe : {"TFrmRREO_RCL_Anexo3", "TFrmAnexo4", "TFrmRGF01_ENTE", "TFrmRGFDispCaixa",
                                   "TFrmRGF_DividaConsolidada", "TFrmRGF_Garantia", "TFrmRGF_OperCredito",
                                   "TFrmRGF_Restos"})
            EXPECT_TRUE(construidas.count(QString::fromLatin1(classe))) << classe;
        // Pairs each tree with the static list behind it: top-level row i stands for entry i,
        // whose janela is the class name looked up in the table.
        for (auto [lista, linhas] : {std::pair{anexos->LstRREO, &TFrmAnexosLC101::anexosRREO()},
                                     std::pair{anexos->LstRGF, &TFrmAnexosLC101::anexosRGF()}})
            for (int i = 0; i < lista->topLevelItemCount(); ++i)
                EXPECT_EQ(bool(lista->topLevelItem(i)->flags() & Qt::ItemIsEnabled),
                          construidas.count(QString::fromLatin1((*linhas)[std::size_t(i)].janela)) == 1)
                    << (*linhas)[std::size_t(i)].janela;
        {
            // The current net revenue's row opens its window modally.
            QString aberta;
            // Replaces the step that runs the dialog, so the click below returns at once with only
            // the object name recorded and no timer is needed to close a window.
            anexos->executaModal = [&aberta](QDialog &d) { aberta = d.objectName(); };
            // LstRREOClick takes no argument, so the row is chosen by making it the current item
            // first.
            anexos->LstRREO->setCurrentItem(anexos->LstRREO->topLevelItem(0));
            anexos->LstRREOClick();
            EXPECT_EQ(aberta, QStringLiteral("FrmRREO_RCL_Anexo3"));
        }
        w.sair();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.areaMdi()->subWindowList().isEmpty());
    }
}

TEST(Janelas, EscInAnExportWindowFieldLeavesTheProgramRunning)
{
    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    {
        Tdm dm;
        TFrmPrincipalRS w(dm, {"qorva"}, janelasDoPrograma(dm));
        w.show();
        // Keyboard focus goes only to widgets of the active window, so the setFocus calls below
        // depend on the main window being active.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

        // Both names are object names: botao finds the button that opens the window, campo the
        // child widget that gets the focus.
        struct Caso {
            const char *botao;
            const char *campo;
        };
        // Text fields and the date edits of both export windows.
        const Caso casos[] = {{"SpeedButton3", "edEmpresa"}, {"SpeedButton3", "edIni"},
                              {"SpeedButton3", "edCaminhoAnt"}, {"SmGeraTXT", "edEmpresa"},
                              {"SmGeraTXT", "editfim"},        {"SmGeraTXT", "edCaminho"}};
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.botao) + " " + c.campo);
            w.botao(c.botao)->click();
            QApplication::processEvents();
            QMdiSubWindow *sub = w.areaMdi()->activeSubWindow();
            ASSERT_NE(sub, nullptr);
            // Still points to the window after Esc only if the key did not get it destroyed.
            QPointer<QWidget> janela = sub->widget();
            auto *campo = janela->findChild<QWidget *>(QLatin1String(c.campo));
            ASSERT_NE(campo, nullptr);
            campo->setFocus();
            // A composite field such as a date edit may hand the focus to an inner editor, so a
            // focused descendant counts as well as the field itself.
            ASSERT_TRUE(QTest::qWaitFor([&] { return campo->isAncestorOf(QApplication::focusWidget()) ||
                                                     QApplication::focusWidget() == campo; }));
            // Sent to the widget that really has the focus, so an Esc it does not accept travels
            // up through its parents as a typed one would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QApplication::processEvents();
            // Carries out any pending deletion first; otherwise a window closed by Esc could still
            // look alive in the checks below.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(janela.isNull());
            EXPECT_EQ(w.areaMdi()->subWindowList().size(), 1);
        }

        // On the main window itself Esc still ends the program.
        QToolButton *botao = w.botao("SpeedButton3");
        botao->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == botao; }));
        QTest::keyClick(botao, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
}

// What ./run gives a new user: a generated municipality, started as the
// suite's administrator. A PAD export of the prefeitura for December with
// every item runs through from the window.
TEST(Janelas, OnAGeneratedMunicipalityAPADExportOfDecemberWithEveryItemCompletes)
{
    // Declared first so that it is destroyed last: its destructor removes the folder that
    // everything below reads from and writes to.
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2024;
    o.pastaSaida = pasta.path();
    const datagen::Resultado gerado = datagen::gera(o);
    // Set before Tdm is built, so that the program starts on the generated data.
    definePastaDoPrograma(pasta.path());
    test::AppDataDoTeste appData;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    {
        Tdm dm;
        dm.defineUsuario({QStringLiteral("1"), QStringLiteral("VEDARU"), QStringLiteral("VEDARU"), QStringLiteral("1")});
        TFrmPrincipalRS w(dm, {"qorva"}, janelasDoPrograma(dm));
        w.show();
        EXPECT_FALSE(w.botao("ParametrosSpeedButton")->isHidden());

        w.botao("SpeedButton3")->click();
        auto *pad = qobject_cast<TfrmGeraArquivoTXT *>(w.areaMdi()->activeSubWindow()->widget());
        ASSERT_NE(pad, nullptr);
        int encerramentos = 0;
        // Counts the requests to end the program in place of carrying them out, so the test can go
        // on to inspect the window.
        pad->encerraPrograma = [&] { ++encerramentos; };
        auto *ui = pad->ui();
        EXPECT_EQ(ui->edCaminho->text(), gerado.pastaPAD);
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(sink.entradas.empty()) << sink.entradas.front().texto.toStdString();
        EXPECT_EQ(pad->itensMarcados().size(), 27);
        ui->cbGeraPadPor->setCurrentIndex(0);
        ui->edEmpresa->setText(QStringLiteral("1"));
        // The index counts from zero, so 11 is December. With the year 2024 and entity 1 this
        // gives the folder 2024_MES_12/UG_1 expected below.
        ui->CboMesSIAPC->setCurrentIndex(11);
        // The previous year's files: any folder the user picks. A new user
        // has no previous year's files: the items that copy them are left out.
        ui->edCaminhoAnt->setText(gerado.pastaPAD);
        const QStringList semAnoAnterior = {"BREC_ANT", "REC_ANT", "BRUB_ANT", "BVER_ANT"};
        for (int i = 0; i < ui->ckItens->count(); ++i)
            if (semAnoAnterior.contains(ui->ckItens->item(i)->text()))
                ui->ckItens->item(i)->setCheckState(Qt::Unchecked);
        // The checks follow without processing events, so the export has to finish inside this
        // click.
        ui->btnGeraArq->click();

        // Only messages of type Erro fail the test; other types may appear during a good run.
        for (const auto &m : sink.entradas)
            EXPECT_NE(m.tipo, TipoMensagem::Erro) << m.texto.toStdString();
        // The error tab alone means the export was refused. The tab together with btnVisualizar
        // means it ran and left findings, which is accepted.
        EXPECT_FALSE(ui->pgPrincipal->isTabVisible(ui->pgPrincipal->indexOf(ui->tsErro)) &&
                     !ui->btnVisualizar->isVisible())
            << "refused: " << ui->mErro->toPlainText().toStdString();
        // Keys are upper-cased here and again at the lookup, so a difference in case between the
        // item table and the status list does not matter.
        QHash<QString, QTreeWidgetItem *> linhas;
        for (int i = 0; i < ui->lstStatus->topLevelItemCount(); ++i)
            linhas.insert(ui->lstStatus->topLevelItem(i)->text(0).toUpper(), ui->lstStatus->topLevelItem(i));
        // Adds BVMOVANT to the four items unchecked above: its box is left as it was, but its
        // files are not checked.
        const QStringList naoEscritos = {"BREC_ANT", "REC_ANT", "BRUB_ANT", "BVER_ANT", "BVMOVANT"};
        for (const auto &item : pad::ItensPAD()) {
            if (naoEscritos.contains(item.nome))
                continue;
            for (const QString &arquivo : item.arquivos) {
                QTreeWidgetItem *linha = linhas.value(arquivo.toUpper());
                ASSERT_NE(linha, nullptr) << arquivo.toStdString();
                // The row keeps its state as an integer under Qt::UserRole in column 0, apart from
                // the text it shows.
                const auto estado = static_cast<exportacao::EstadoArquivo>(linha->data(0, Qt::UserRole).toInt());
                EXPECT_NE(estado, exportacao::EstadoArquivo::Preenchendo) << arquivo.toStdString();
                // A file without records shows no path to open.
                if (estado == exportacao::EstadoArquivo::SemDados)
                    continue;
                EXPECT_TRUE(QFileInfo::exists(linha->text(4))) << arquivo.toStdString();
                // Column 4 is compared in the platform's separators, so the expected prefix is
                // converted too. The year folder is appended directly, which relies on pastaPAD
                // ending in a separator.
                EXPECT_TRUE(linha->text(4).startsWith(QDir::toNativeSeparators(gerado.pastaPAD + "2024_MES_12/UG_1/")))
                    << linha->text(4).toStdString();
            }
        }
        // The run reached its outcome: the program ends, or keeps the findings on screen.
        EXPECT_TRUE(encerramentos == 1 || ui->btnVisualizar->isVisible());
    }
    // Stops the program folder from naming the temporary directory, which is deleted when the test
    // ends.
    definePastaDoPrograma(QString());
}
