#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace qorva::db {

// The tables a write transaction reserves for protected write from its start
// to its end. Every writer that replaces a scope's rows (deletes them and
// inserts the new set, or inserts only what it does not find) reserves the
// tables it writes: two such writers of one table never overlap. The second
// waits at its start until the first ends, and then sees the first one's
// rows, so a scope never ends with two sets. Readers are not held up. A wait
// longer than limiteEsperaReserva() fails (ErroBanco with kReservaOcupada) and
// nothing is written.
struct ReservaEscrita {
    QStringList tabelas;
};

// Why a writer gave up waiting for another user's reservation.
inline const QString kReservaOcupada =
    QStringLiteral("Outro usuário está gravando estes mesmos dados neste momento. Nada foi gravado: aguarde o término "
                   "e tente novamente.");

// How long a reserving transaction waits for another's to end, in seconds
// (60 unless set; 0 gives up at once).
int limiteEsperaReserva();
void defineLimiteEsperaReserva(int segundos);

// A write transaction of the server's default kind that also reserves the
// tables (in upper case) for protected write, waiting at most
// limiteEsperaReserva() for them: its parameters as the client takes them.
std::string parametrosReserva(const QStringList &tabelas);

} // namespace qorva::db
