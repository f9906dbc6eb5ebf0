#pragma once

namespace qorva::db {

class Database;
struct ReservaEscrita;

// What a transaction may do and which data it sees.
enum class TransactionKind {
    ReadWrite,
    // Reads only, and every statement sees the database as it was when the
    // transaction began: the files of one export run agree with each other
    // whatever other users commit meanwhile. A write inside it fails.
    ReadOnlySnapshot,
};

// Scoped transaction: rolls back unless commit() was called. Nested scopes
// join the outer one, which alone commits or rolls back (and whose kind and
// reservation hold: a nested reservation must be within the outer one's).
class Transaction {
public:
    explicit Transaction(Database &db, TransactionKind kind = TransactionKind::ReadWrite);
    Transaction(Database &db, const ReservaEscrita &reserva);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    Database &db_;
    bool outer_;
    bool done_ = false;
};

} // namespace qorva::db
