// Opening the current year's connection and reading the client record, on
// the large generated municipality. The data is generated once into
// build/bench-data (or QORVA_BENCH_DATA) and reused by later runs.

#include "BaseDados.h"
#include "Configuracao.h"
#include "DataGen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace qorva;

namespace {

constexpr int kYear = 2024;

QString benchData()
{
    const QString env = qEnvironmentVariable("QORVA_BENCH_DATA");
    return env.isEmpty() ? QStringLiteral(QORVA_BENCH_DATA_DEFAULT) : env;
}

void ensureLargeDatabase()
{
    const QString dir = benchData();
    if (!QFileInfo::exists(dir + QStringLiteral("/KVOL.INI"))) {
        std::fprintf(stderr, "Gerando a base grande em %s...\n", qPrintable(dir));
        datagen::Options o;
        o.size = datagen::Size::Large;
        o.year = kYear;
        o.outDir = dir;
        o.force = true;
        datagen::generate(o);
    }
    setProgramFolder(dir);
}

void BM_AbreConexaoELeCliente(benchmark::State &state)
{
    for (auto _ : state) {
        Tdm dm; // probe, connect, read CADCLI
        benchmark::DoNotOptimize(dm.Mexer);
    }
}
BENCHMARK(BM_AbreConexaoELeCliente)->Unit(benchmark::kMillisecond);

void BM_RecarregaCliente(benchmark::State &state)
{
    Tdm dm;
    for (auto _ : state) {
        dm.recarregaCliente();
        benchmark::DoNotOptimize(dm.Mexer);
    }
}
BENCHMARK(BM_RecarregaCliente)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ensureLargeDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
