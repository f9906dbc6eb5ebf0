#include "Programa.h"

#include "AguardeVista.h"
#include "ErroAplicacao.h"
#include "Aplicacao.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "DestinoMensagensEmDialogo.h"
#include "DialogosQt.h"
#include "Encerramento.h"
#include "Inicio.h"
#include "Janelas.h"
#include "MotorEmbutido.h"
#include "DestinoMensagens.h"
#include "Principal.h"
#include "TrataErro.h"

#include <QApplication>

namespace qorva {

namespace {

// While it lives, a request to end (Ctrl+C in a terminal, a system shutdown)
// reaches the program's loop; a modal box open then closes. The request must
// not outlive the application object it posts to.
class PedidoAoLaco {
public:
    PedidoAoLaco()
    {
        encerramento::aoPedido([] {
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        });
    }
    ~PedidoAoLaco() { encerramento::aoPedido({}); }
    PedidoAoLaco(const PedidoAoLaco &) = delete;
    PedidoAoLaco &operator=(const PedidoAoLaco &) = delete;
};

} // namespace

int executaPrograma(int argc, char *argv[], const std::function<void(Tdm &, TFrmPrincipalRS &)> &aposAbrir)
{
    // It changes the environment, so before any thread starts (it starts
    // none itself).
    motor::prepara();
    preparaLocalBrasileiro();
    // Before any thread starts: every thread made later leaves the signals
    // to the program.
    encerramento::instala();

    // Brazilian numbers, dates and Qt texts whatever the machine's locale.
    Aplicacao app(argc, argv);
    instalaEsperaConexao();
    instalaDestinoMensagensEmDialogo();
    pastaDoPrograma();
    PedidoAoLaco pedido;

    // Declared after the application object: the connections close first,
    // when the program ends by any return below. Nothing is saved at exit.
    std::unique_ptr<Tdm> dm;
    try {
        dm = std::make_unique<Tdm>();
        dm->defineUsuario(IdentidadeUsuario::doAmbiente());
        if (!VerificaVersaoBanco(dm->Conexao(), true))
            return 1;
    } catch (...) {
        // Already told when the database is missing; anything else is shown
        // here, unless the program was asked to end meanwhile.
        if (!encerramento::pedido())
            AppException(std::current_exception());
        return 1;
    }

    // A request during start-up may have reached a message box's loop
    // first: the program does not go on into its main loop then.
    if (encerramento::pedido())
        return 1;
    defineAcaoReconexao([&dm] { dm->reconecta(); });
    TFrmPrincipalRS principal(*dm, QApplication::arguments(), janelasDoPrograma(*dm));
    principal.showMaximized();
    if (aposAbrir)
        aposAbrir(*dm, principal);
    if (encerramento::pedido())
        return 1;
    const int codigo = app.exec();
    return encerramento::pedido() ? 1 : codigo;
}

} // namespace qorva
