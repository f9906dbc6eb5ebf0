#include "OutroEscritor.h"

namespace qorva::test {

OutroEscritor::OutroEscritor(const QString &local, const QStringList &tabelas)
    : limiteAnterior_(db::limiteEsperaReserva())
{
    db_.open(local);
    reserva_.emplace(db_, db::ReservaEscrita{tabelas});
    db::setLimiteEsperaReserva(0);
}

OutroEscritor::~OutroEscritor()
{
    reserva_.reset();
    db::setLimiteEsperaReserva(limiteAnterior_);
}

void OutroEscritor::termina()
{
    if (reserva_) {
        reserva_->commit();
        reserva_.reset();
    }
}

} // namespace qorva::test
