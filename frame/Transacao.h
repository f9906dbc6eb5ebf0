#pragma once

namespace qorva::db {

class Conexao;
struct ReservaEscrita;

// What a transaction may do and which data it sees.
enum class TipoTransacao {
    LeituraEscrita,
    // Reads only, and every statement sees the database as it was when the
    // transaction began: the files of one export run agree with each other
    // whatever other users commit meanwhile. A write inside it fails.
    LeituraInstantanea,
};

// Scoped transaction: rolls back unless confirma() was called. Nested scopes
// join the outer one, which alone commits or rolls back (and whose kind and
// reservation hold: a nested reservation must be within the outer one's).
class Transacao {
public:
    explicit Transacao(Conexao &db, TipoTransacao kind = TipoTransacao::LeituraEscrita);
    Transacao(Conexao &db, const ReservaEscrita &reserva);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;
    void confirma();
    void desfaz();

private:
    Conexao &db_;
    bool externa_;
    bool concluida_ = false;
};

} // namespace qorva::db
