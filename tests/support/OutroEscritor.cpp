/*
 * Keeps a reserving transaction open on a second connection while the wait limit is zero.
 */
#include "OutroEscritor.h"

namespace qorva::test {

OutroEscritor::OutroEscritor(const QString &local, const QStringList &tabelas)
    : limiteAnterior_(db::limiteEsperaReserva())
{
    db_.abre(local);
    reserva_.emplace(db_, db::ReservaEscrita{tabelas});
    // Lowered only once the reservation is held, so taking it uses the previous limit.
    db::defineLimiteEsperaReserva(0);
}

OutroEscritor::~OutroEscritor()
{
    reserva_.reset();
    db::defineLimiteEsperaReserva(limiteAnterior_);
}

void OutroEscritor::termina()
{
    if (reserva_) {
        reserva_->confirma();
        reserva_.reset();
    }
}

} // namespace qorva::test
