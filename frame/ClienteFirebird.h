#pragma once

// What the database layer's own sources share of the Firebird client: the
// connection's objects, the client's shutdown, the status of a call of its
// object interface, the driver's transaction handle, errors raised as the
// driver's, and the Portuguese refusal of a text a mark cannot take. Only the
// database layer (Database.cpp, Comandos.cpp, LinhaTipada.cpp) includes it.

#include "Database.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <firebird/Interface.h>
#include <ibase.h>

#include <atomic>
#include <cfenv>
#include <exception>
#include <optional>
#include <string>

namespace qorva::db {

// The connection and this layer's current transaction as objects of the
// client, each with a reference of ours beyond the one the driver's detach,
// commit or rollback gives back, so that an object the driver has ended is
// never used once freed.
struct Database::Objetos {
    Firebird::IAttachment *conexao = nullptr;
    Firebird::ITransaction *transacao = nullptr;
    isc_tr_handle handle = 0; // the driver's handle of transacao
};

// The client's entry points compare the thread's floating-point environment,
// its sticky exception flags included, with the one they keep for the engine,
// and when the two differ they set it and put the thread's back around every
// call: after any inexact operation of the thread (a date, a real) each row
// fetched paid for both, a fifth of the fetch of one column, a twelfth of the
// journal's fourteen. Rows are fetched with the flags clear, and the thread
// gets its own flags back. Both ways of reading rows (typed rows and Row)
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

// A failure of the driver, of the client or of the library, as a DbError with
// the server's text; where words one that has no text of its own.
[[noreturn]] void rethrow(const std::exception &e, const QString &where = {});

// A status vector of the client, as a DbError with its text and codes.
[[noreturn]] void throwStatus(const ISC_STATUS *status);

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
            throwStatus(w_.getErrors());
    }

private:
    Firebird::IStatus *status_;
    Firebird::CheckStatusWrapper w_;
};

// The driver's session behind a connection; refused when it is not Firebird's.
soci::firebird_session_backend &backendDe(soci::session &s);

// The driver's handle of its current transaction, which a transaction of
// another kind may take the place of.
isc_tr_handle &handleDoDriver(soci::firebird_session_backend &backend);

// Who reads a text bound to a mark of another type: the driver (the
// statements run through it) or the server (those run through the object
// interface). They take numbers a little differently.
enum class Leitor { Driver, Servidor };

// A text bound to a mark that the driver or the server would refuse with a
// message of its own in English: the refusal in Portuguese (Comandos.cpp).
std::optional<QString> textoRecusado(unsigned tipo, std::size_t caracteres, const std::string &texto, Leitor leitor);

} // namespace qorva::db
