// Opening the current year's connection and reading the client record, on
// the large generated municipality. The data is generated once into
// build/bench-data (or QORVA_BENCH_DATA) and reused by later runs.

#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Gerador.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace qorva;

namespace {

void BM_AbreConexaoELeCliente(benchmark::State &state)
{
    for (auto _ : state) {
        Tdm dm; // probe, connect, read CADCLI
        benchmark::DoNotOptimize(dm.exercicio());
    }
}
BENCHMARK(BM_AbreConexaoELeCliente)->Unit(benchmark::kMillisecond);

void BM_RecarregaCliente(benchmark::State &state)
{
    Tdm dm;
    for (auto _ : state) {
        dm.recarregaCliente();
        benchmark::DoNotOptimize(dm.exercicio());
    }
}
BENCHMARK(BM_RecarregaCliente)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::preparaBaseGrande();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
