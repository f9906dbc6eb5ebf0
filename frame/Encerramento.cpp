#include "Encerramento.h"

#include "Database.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace qorva::encerramento {

namespace {

std::atomic<bool> instalado{false};
std::atomic<bool> pedidoRecebido{false};
std::atomic<int> sinais{0};
int tubo[2] = {-1, -1};
int prazo = 3000;
std::thread::id threadPrograma;

std::mutex acaoMutex;
std::function<void()> &acaoPedido()
{
    static auto *a = new std::function<void()>;
    return *a;
}

extern "C" void aoSinal(int)
{
    // Only what is safe in a signal handler: a second request ends at once.
    const int erro = errno;
    if (sinais.fetch_add(1) > 0)
        _exit(1);
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(tubo[1], &c, 1);
    errno = erro;
}

void tomaSinais()
{
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &sa, nullptr);
}

// Ends the process when it has not ended by itself within the time limit:
// no exit handler runs then, the system releases the database files.
void encerraNoPrazo()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(prazo));
        _exit(1);
    }).detach();
}

void vigia()
{
    char c = 0;
    while (::read(tubo[0], &c, 1) < 0 && errno == EINTR) {
    }
    pedidoRecebido = true;
    {
        std::lock_guard<std::mutex> trava(acaoMutex);
        if (acaoPedido())
            acaoPedido()();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(prazo));
    _exit(1);
}

void aoSair()
{
    encerraNoPrazo();
    // Only the program's own thread may close its connections: another one
    // calling exit() could find a statement of it running.
    if (std::this_thread::get_id() == threadPrograma)
        db::fechaConexoesAbertas();
}

// The database client opens its files (the database with its lock, the lock
// tables) to be inherited by every program this one starts: an editor or a
// viewer left open would hold the database after the program ended.
void naoHerdaveis()
{
    DIR *d = ::opendir("/proc/self/fd");
    if (!d)
        return;
    const int proprio = ::dirfd(d);
    while (const dirent *e = ::readdir(d)) {
        char *fim = nullptr;
        const long fd = std::strtol(e->d_name, &fim, 10);
        if (fim == e->d_name || *fim != '\0' || fd <= 2 || fd == proprio)
            continue;
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(d);
}

} // namespace

void instala(int prazoMs)
{
    if (instalado.exchange(true))
        return;
    prazo = prazoMs;
    threadPrograma = std::this_thread::get_id();
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return;
    std::thread(vigia).detach();
    tomaSinais();
}

void aoPedido(std::function<void()> acao)
{
    std::lock_guard<std::mutex> trava(acaoMutex);
    acaoPedido() = std::move(acao);
    if (pedidoRecebido && acaoPedido())
        acaoPedido()();
}

bool pedido() { return pedidoRecebido; }

void aposUsoDoCliente()
{
    naoHerdaveis();
    if (!instalado)
        return;
    tomaSinais();
    // Exit handlers run in the reverse order of their registration: this
    // one, registered after the client's, runs before it.
    static std::once_flag registrado;
    std::call_once(registrado, [] { std::atexit(aoSair); });
}

} // namespace qorva::encerramento
