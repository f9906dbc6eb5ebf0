// The program's own table of windows: each built window opens from its
// group-bar button in the mode the main window gives that button.
#include "BaseDados.h"
#include "FrmCadastro.h"
#include "FrmCadastroMaterial.h"
#include "FrmGeraArquivoTXT.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "FrmNumContabil.h"
#include "FrmParametros.h"
#include "FrmRelacionamentos.h"
#include "Janelas.h"
#include "MessageSink.h"
#include "ModalFundo.h"
#include "Principal.h"
#include "SuiteFolder.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace qorva;

namespace {

enum class Modo { Filha, Modal, SobreFundo };

template <class T> bool eh(QWidget *w) { return qobject_cast<T *>(w) != nullptr; }

// The group bar's buttons whose windows are part of the program, top to
// bottom, with the window each opens, how it is shown and the window's own
// way out (for the modal ones).
struct Janela {
    const char *botao;
    Modo modo;
    std::function<bool(QWidget *)> tipo;
    std::function<void(QWidget *)> fecha;
};

const Janela kJanelas[] = {
    {"SpeedButton3", Modo::Filha, eh<TfrmGeraArquivoTXT>, {}},
    {"SmGeraTXT", Modo::Filha, eh<TfrmGeraArquivoTXTLicitaCon>, {}},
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

// The reports are not part of the program yet: their buttons stay disabled.
const char *const kSemJanela[] = {"btnRelSaude", "btnRelEnsino", "btnRelLC101", "btnRelOutros"};

} // namespace

TEST(Janelas, EachBuiltWindowOpensFromItsButton)
{
    test::SuiteFolder suite;
    QTemporaryDir appData;
    const QByteArray oldAppData = qgetenv("APPDATA");
    qputenv("APPDATA", appData.path().toLocal8Bit());
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    {
        Tdm dm;
        TFrmPrincipalRS w(dm, {"qorva", "bewrqh"}, janelasDoPrograma(dm));
        w.show();
        for (const Janela &j : kJanelas) {
            ASSERT_NE(w.button(j.botao), nullptr) << j.botao;
            EXPECT_TRUE(w.button(j.botao)->isEnabled()) << j.botao;
        }
        for (const char *botao : kSemJanela) {
            ASSERT_NE(w.button(botao), nullptr) << botao;
            EXPECT_FALSE(w.button(botao)->isEnabled()) << botao;
        }

        QPointer<QWidget> filha;
        for (const Janela &j : kJanelas) {
            SCOPED_TRACE(j.botao);
            if (j.modo == Modo::Filha) {
                const QPointer<QWidget> anterior = filha;
                w.button(j.botao)->click();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(anterior.isNull()); // the open child was closed first
                QMdiSubWindow *sub = w.mdiArea()->activeSubWindow();
                ASSERT_NE(sub, nullptr);
                EXPECT_TRUE(j.tipo(sub->widget()));
                EXPECT_TRUE(sub->isMaximized());
                EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
                filha = sub->widget();
                continue;
            }
            bool aberta = false;
            bool fundo = false;
            QTimer::singleShot(0, [&] {
                QWidget *dlg = QApplication::activeModalWidget();
                aberta = dlg && j.tipo(dlg);
                fundo = FundosEmUso() > 0;
                if (aberta)
                    j.fecha(dlg);
                else if (auto *outra = qobject_cast<QDialog *>(dlg))
                    outra->reject();
            });
            w.button(j.botao)->click();
            // A button that opened nothing leaves the check above pending.
            QApplication::processEvents();
            EXPECT_TRUE(aberta);
            EXPECT_EQ(fundo, j.modo == Modo::SobreFundo);
            // A modal window leaves the open child in place.
            EXPECT_FALSE(filha.isNull());
            EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
        }
        w.sair();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    }
    qputenv("APPDATA", oldAppData);
}
