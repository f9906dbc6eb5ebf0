#pragma once

#include "Banco.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qorva::test {

// Another user storing the same data: a connection of its own to the
// database at `local` holds a write reservation of `tabelas` while this
// object lives. Meanwhile this process's reserving transactions give up at
// once instead of waiting, so a test sees at once that a writer asks for the
// same reservation.
class OutroEscritor {
public:
    OutroEscritor(const QString &local, const QStringList &tabelas);
    ~OutroEscritor();
    OutroEscritor(const OutroEscritor &) = delete;
    OutroEscritor &operator=(const OutroEscritor &) = delete;
    // The other user's connection, inside its reservation.
    db::Conexao &db() { return db_; }
    // Commits what the other user wrote and ends its reservation.
    void termina();

private:
    db::Conexao db_;
    std::optional<db::Transacao> reserva_;
    int limiteAnterior_;
};

} // namespace qorva::test
