#include "Encerramento.h"

#include "ArquivoSaida.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace qorva::encerramento {

namespace {

std::atomic<bool> instalado{false};
std::atomic<bool> pedidoRecebido{false};
std::atomic<bool> vigiando{false};
int prazo = 3000;
int descritorSinais = -1;
int tubo[2] = {-1, -1};
std::thread::id threadPrograma;
std::atomic<void (*)()> fechaConexoesAbertas{nullptr};

std::mutex acaoMutex;
std::function<void()> &acaoPedido()
{
    static auto *a = new std::function<void()>;
    return *a;
}

sigset_t sinaisDoPedido()
{
    sigset_t s;
    sigemptyset(&s);
    for (const int n : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&s, n);
    return s;
}

// A program started later gets the signals as every program does.
void liberaSinaisNoFilho()
{
    const sigset_t s = sinaisDoPedido();
    pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
}

// The end at once: no file is left half written under its name.
[[noreturn]] void terminaJa()
{
    ApagaInacabados();
    _exit(1);
}

void encerraNoPrazo()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(prazo));
        terminaJa();
    }).detach();
}

// A thread that does not block the signals (one a library made before
// instala()) gets them here: only what is safe in a handler.
extern "C" void aoSinal(int)
{
    const int erro = errno;
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(tubo[1], &c, 1);
    errno = erro;
}

void tomaSinais()
{
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &sa, nullptr);
}

// Waits for a request: a blocked signal (read from the signal descriptor,
// never through a handler) or the handler's byte. False when the time ran
// out. A thread that does not block the signals may take the one the
// descriptor announced before it is read: both descriptors never block, and
// the handler's byte then carries the request.
bool esperaPedido(int limiteMs)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
    for (;;) {
        int espera = -1;
        if (limiteMs >= 0) {
            const auto resta =
                std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now()).count();
            espera = static_cast<int>(std::max<long long>(resta, 0));
        }
        pollfd fds[2] = {{descritorSinais, POLLIN, 0}, {tubo[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, espera);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info;
            if (::read(descritorSinais, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
                return true;
        }
        if (fds[1].revents & POLLIN) {
            char c = 0;
            if (::read(tubo[0], &c, 1) == 1)
                return true;
        }
    }
}

// The signals stay blocked in every thread of the program and are taken
// here: no code runs in a signal's context, and no call of the program or of
// the database client is interrupted by one (the embedded engine, interrupted
// once, loops for good when the last connection closes later).
void vigia()
{
    if (!esperaPedido(-1))
        return;
    {
        // Once pedido() answers true the action has run.
        std::lock_guard<std::mutex> trava(acaoMutex);
        if (acaoPedido())
            acaoPedido()();
        pedidoRecebido = true;
    }
    // A second request ends at once; otherwise the time limit does.
    esperaPedido(prazo);
    terminaJa();
}

void aoSair()
{
    encerraNoPrazo();
    // Only the program's own thread may close its connections: another one
    // calling exit() could find a statement of it running.
    const auto fecha = fechaConexoesAbertas.load();
    if (fecha && std::this_thread::get_id() == threadPrograma)
        fecha();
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
    // A write to a connection the other side closed (the display's server
    // gone) fails with an error the library handles, instead of ending the
    // process with the database open.
    ::signal(SIGPIPE, SIG_IGN);
    // Every thread made from here on inherits the blocked signals.
    const sigset_t s = sinaisDoPedido();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
    pthread_atfork(nullptr, nullptr, liberaSinaisNoFilho);
    descritorSinais = ::signalfd(-1, &s, SFD_CLOEXEC | SFD_NONBLOCK);
    if (descritorSinais < 0 || ::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Nobody would take them: the system's own action holds.
        pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
        return;
    }
    std::thread(vigia).detach();
    vigiando = true;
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

void aposUsoDoCliente(void (*fechaConexoes)())
{
    fechaConexoesAbertas = fechaConexoes;
    naoHerdaveis();
    if (!instalado)
        return;
    // The client takes SIGTERM and SIGINT over at its first use: a thread
    // that does not block them would run its handler.
    if (vigiando)
        tomaSinais();
    // Exit handlers run in the reverse order of their registration: this
    // one, registered after the client's, runs before it.
    static std::once_flag registrado;
    std::call_once(registrado, [] { std::atexit(aoSair); });
}

} // namespace qorva::encerramento
