#pragma once

// The large generated municipality the benchmarks time: generated once into
// build/bench-data (or QORVA_BENCH_DATA) and reused by later runs.

#include "Configuracao.h"
#include "DataGen.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace qorva::bench {

constexpr int kAnoBase = 2024;

inline QString pastaBase()
{
    const QString env = qEnvironmentVariable("QORVA_BENCH_DATA");
    return env.isEmpty() ? QStringLiteral(QORVA_BENCH_DATA_DEFAULT) : env;
}

// Generates the database when it is missing and makes its folder the program folder.
inline void preparaBaseGrande()
{
    const QString dir = pastaBase();
    if (!QFileInfo::exists(dir + QStringLiteral("/KVOL.INI"))) {
        std::fprintf(stderr, "Gerando a base grande em %s...\n", qPrintable(dir));
        datagen::Options o;
        o.size = datagen::Size::Large;
        o.year = kAnoBase;
        o.outDir = dir;
        o.force = true;
        datagen::generate(o);
    }
    setProgramFolder(dir);
}

} // namespace qorva::bench
