/*
 * Keeps the wait limit and builds the byte string of transaction parameters that reserves tables,
 * reading the limit afresh for each string.
 */
#include "ReservaEscrita.h"

#include <QByteArray>

#include <ibase.h>

#include <atomic>

namespace qorva::db {

namespace {
std::atomic<int> limiteReserva{60};
} // namespace

int limiteEsperaReserva() { return limiteReserva; }
void defineLimiteEsperaReserva(int segundos) { limiteReserva = segundos; }

std::string parametrosReserva(const QStringList &tabelas)
{
    std::string tpb{char(isc_tpb_version3), char(isc_tpb_write), char(isc_tpb_concurrency)};
    const int espera = limiteEsperaReserva();
    if (espera > 0) {
        // The timeout qualifies the wait: its tag, a length of 4, then the seconds, lowest byte
        // first, so 300 goes as 2C 01 00 00.
        tpb += {char(isc_tpb_wait), char(isc_tpb_lock_timeout), char(4)};
        for (int i = 0; i < 4; ++i)
            tpb += char((static_cast<quint32>(espera) >> (8 * i)) & 0xff);
    } else {
        tpb += char(isc_tpb_nowait);
    }
    for (const QString &t : tabelas) {
        const QByteArray nome = t.toLatin1();
        // The length takes one byte, so a name must fit in 255.
        tpb += char(isc_tpb_lock_write);
        tpb += char(nome.size());
        tpb.append(nome.constData(), static_cast<std::size_t>(nome.size()));
        tpb += char(isc_tpb_protected);
    }
    return tpb;
}

} // namespace qorva::db
