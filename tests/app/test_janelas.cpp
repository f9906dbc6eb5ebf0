// The program's own table of windows: each built window opens from its
// group-bar button in the mode the main window gives that button.
#include "BaseDados.h"
#include "FrmCadastro.h"
#include "FrmCadastroMaterial.h"
#include "FrmGeraArquivoTXT.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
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

using namespace qorva;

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
        const WindowFactories janelas = janelasDoPrograma(dm);
        TFrmPrincipalRS w(dm, {"qorva", "bewrqh"}, janelas);
        w.show();
        for (const QString &name : {"SpeedButton3", "SmGeraTXT", "btnOrgao", "BtnConfigRec", "BtnConfigEnt",
                                    "btn_unidmed", "SequenciaContabilSpeedButton", "ParametrosSpeedButton",
                                    "SpeedButton1", "btnRelSaude", "btnRelEnsino", "btnRelLC101", "btnRelOutros"})
            EXPECT_EQ(w.button(name)->isEnabled(), janelas.count(name) == 1) << name.toStdString();

        w.button("SpeedButton3")->click();
        QMdiSubWindow *sub = w.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        QPointer<QWidget> pad = sub->widget();
        EXPECT_NE(qobject_cast<TfrmGeraArquivoTXT *>(pad), nullptr);
        EXPECT_TRUE(sub->isMaximized());

        w.button("SmGeraTXT")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pad.isNull()); // the open child was closed first
        sub = w.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_NE(qobject_cast<TfrmGeraArquivoTXTLicitaCon *>(sub->widget()), nullptr);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);

        // The parameter window is modal, not over the backdrop, and leaves the child open.
        bool parametros = false;
        bool fundo = true;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<TFrmParametros *>(QApplication::activeModalWidget());
            parametros = dlg != nullptr;
            fundo = FundosEmUso() > 0;
            if (dlg)
                dlg->reject();
        });
        w.button("ParametrosSpeedButton")->click();
        EXPECT_TRUE(parametros);
        EXPECT_FALSE(fundo);
        EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);

        // So is the supplementary register.
        bool cadastro = false;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<TFrmCadastro *>(QApplication::activeModalWidget());
            cadastro = dlg != nullptr;
            if (dlg)
                dlg->BtnSairClick();
        });
        w.button("SpeedButton1")->click();
        EXPECT_TRUE(cadastro);
        EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
        // The unit-of-measure register opens over the dimmed backdrop.
        bool unidades = false;
        bool fundoUnidades = false;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<TFrmCadastroMaterial *>(QApplication::activeModalWidget());
            unidades = dlg != nullptr;
            fundoUnidades = FundosEmUso() > 0;
            if (dlg)
                dlg->BtnFecharClick();
        });
        w.button("btn_unidmed")->click();
        EXPECT_TRUE(unidades);
        EXPECT_TRUE(fundoUnidades);
        // So do the three relationship windows.
        for (const char *botao : {"btnOrgao", "BtnConfigRec", "BtnConfigEnt"}) {
            bool relacao = false;
            bool fundoRelacao = false;
            QTimer::singleShot(0, [&] {
                auto *dlg = qobject_cast<TFrmRelaciona *>(QApplication::activeModalWidget());
                relacao = dlg != nullptr;
                fundoRelacao = FundosEmUso() > 0;
                if (dlg)
                    dlg->BtnVoltarClick();
            });
            w.button(botao)->click();
            EXPECT_TRUE(relacao) << botao;
            EXPECT_TRUE(fundoRelacao) << botao;
        }
        w.sair();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    }
    qputenv("APPDATA", oldAppData);
}
