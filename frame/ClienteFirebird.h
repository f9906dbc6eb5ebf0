#pragma once

// What the database layer's own sources share of the Firebird client: the
// client's shutdown, the status of a call of its object interface, its
// objects released in scope, the driver's transaction handle, the
// connection's parameters and errors raised as the driver's. Only the
// database layer's sources include it.

#include <QString>
#include <QStringList>

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <firebird/Interface.h>
#include <ibase.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstddef>
#include <exception>
#include <string>

namespace qorva::db {

struct CodigosMotor;
class ErroBanco;

// The client's entry points compare the thread's floating-point environment,
// its sticky exception flags included, with the one they keep for the engine,
// and when the two differ they set it and put the thread's back around every
// call: after any inexact operation of the thread (a date, a real) each row
// fetched paid for both, a fifth of the fetch of one column, a twelfth of the
// journal's fourteen. Rows are fetched with the flags clear, and the thread
// gets its own flags back. Both ways of reading rows (LinhaTipada and Registro)
// use it.
class FlagsLimpos {
public:
    FlagsLimpos()
    {
        std::fegetexceptflag(&antes_, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    ~FlagsLimpos() { std::fesetexceptflag(&antes_, FE_ALL_EXCEPT); }
    FlagsLimpos(const FlagsLimpos &) = delete;
    FlagsLimpos &operator=(const FlagsLimpos &) = delete;

private:
    std::fexcept_t antes_;
};

// Set once the database client has begun its own shutdown: nothing may call
// into it after that (a detach then loops in the engine).
extern std::atomic<bool> clienteEncerrado;

// A failure of the driver, of the client or of the library, as a ErroBanco with
// the server's text; onde words one that has no text of its own.
[[noreturn]] void relanca(const std::exception &e, const QString &onde = {});

// A status vector of the client, as a ErroBanco with its text and codes:
// erroDoStatus makes it, lancaStatus throws it.
ErroBanco erroDoStatus(const ISC_STATUS *status);
[[noreturn]] void lancaStatus(const ISC_STATUS *status);

// The error codes of a status vector of n places and the system's error number.
CodigosMotor codigosDoStatus(const ISC_STATUS *s, std::size_t n);

// A vector of the object interface may be longer than the classic array; every
// vector ends with isc_arg_end, where the reading stops.
inline constexpr std::size_t kFimDoVetor = 4096;

// A status vector that tells of a database file held by another process:
// the engine's lock of the file refused ("I/O error during "lock" operation")
// or the file open in another engine instance.
bool emUsoNoStatus(const ISC_STATUS *s, std::size_t n);

// The parameters of a connection as the client takes them: the account and
// the Windows-1252 character set; a limit in seconds when given (above 0).
std::string parametrosConexao(const QString &user, const QString &password, int limite);

// The line that goes before the refusal of a connection attempt that took
// decorrido and waited at most limite seconds (none when 0) for a server:
// the client words a server that never answered as a refusal. Empty when
// the attempt ended before the limit.
QString linhaSemResposta(int limite, std::chrono::steady_clock::duration decorrido);

// The status of a call of the client's object interface, its errors thrown
// as the driver's are.
class EstadoObjetos {
public:
    EstadoObjetos() : status_(Firebird::fb_get_master_interface()->getStatus()), w_(status_) {}
    ~EstadoObjetos() { status_->dispose(); }
    EstadoObjetos(const EstadoObjetos &) = delete;
    EstadoObjetos &operator=(const EstadoObjetos &) = delete;
    Firebird::CheckStatusWrapper *operator->() { return &w_; }
    Firebird::CheckStatusWrapper *ptr() { return &w_; }
    void verifica()
    {
        if (w_.getState() & Firebird::IStatus::STATE_ERRORS)
            lancaStatus(w_.getErrors());
    }

private:
    Firebird::IStatus *status_;
    Firebird::CheckStatusWrapper w_;
};

// An object of the client's interface, released when its scope ends (and
// only forgotten once the client has begun its own shutdown).
template <typename T>
class Objeto {
public:
    T *p = nullptr;
    Objeto() = default;
    explicit Objeto(T *o) : p(o) {}
    Objeto(const Objeto &) = delete;
    Objeto &operator=(const Objeto &) = delete;
    ~Objeto() { solta(); }
    void solta() noexcept
    {
        if (p && !clienteEncerrado)
            p->release();
        p = nullptr;
    }
    T *operator->() const { return p; }
};

// Ends an object by its own call (a cursor's close, a statement's free),
// which also releases it; failing that, it is only released.
template <typename T, typename Fim>
void termina(Objeto<T> &o, Fim fim)
{
    if (o.p && !clienteEncerrado) {
        EstadoObjetos estado;
        fim(o.p, estado.ptr());
        if (!(estado->getState() & Firebird::IStatus::STATE_ERRORS))
            o.p = nullptr;
    }
    o.solta();
}

// The driver's session behind a connection; refused when it is not Firebird's.
soci::firebird_session_backend &backendDe(soci::session &s);

// The driver's handle of its current transaction, which a transaction of
// another kind may take the place of.
isc_tr_handle &handleDoDriver(soci::firebird_session_backend &backend);

} // namespace qorva::db
