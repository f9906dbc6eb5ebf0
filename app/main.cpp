// Entry of the program: data modules first, then the schema gate, then the
// main window. Nothing is saved at exit.

#include "AppError.h"
#include "AguardeVista.h"
#include "Aplicacao.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "DialogMessageSink.h"
#include "DialogosQt.h"
#include "Inicio.h"
#include "Janelas.h"
#include "MessageSink.h"
#include "Principal.h"
#include "TrataErro.h"

#include <QApplication>
#include <QLocale>

#include <atomic>

using namespace qorva;

int main(int argc, char *argv[])
{
    Aplicacao app(argc, argv);
    // Month and day names, date separators of the windows: the users' own.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    carregaTraducaoQt();
    instalaEsperaConexao();
    installDialogMessageSink();
    programFolder();

    // Ctrl+C in a terminal or a system shutdown: the database client has
    // closed the connections already, the program ends without saving.
    // A signal during start-up may reach a message box's loop first: the flag
    // keeps the program from going on into the main loop afterwards.
    static std::atomic<bool> sinalRecebido{false};
    db::aoSinalDeTermino([] {
        sinalRecebido = true;
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });

    std::unique_ptr<Tdm> dm;
    try {
        dm = std::make_unique<Tdm>();
        dm->setUsuario(UserIdentity::fromEnvironment());
        if (!VerificaVersaoBanco(dm->Conexao(), true)) {
            dm->Conexao().close();
            return 1;
        }
    } catch (...) {
        // Already told when the database is missing; anything else is shown here.
        AppException(std::current_exception());
        return 1;
    }

    if (sinalRecebido)
        return 1;
    setReconnectAction([&dm] { dm->reconecta(); });
    TFrmPrincipalRS principal(*dm, QApplication::arguments(), janelasDoPrograma(*dm));
    principal.showMaximized();
    if (sinalRecebido)
        return 1;
    return app.exec();
}
