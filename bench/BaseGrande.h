#pragma once

// The large generated municipality the benchmarks time: generated once into
// build/bench-data (or QORVA_BENCH_DATA) and reused by later runs.

#include "Configuracao.h"
#include "Gerador.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace qorva::bench {

constexpr int kAnoBase = 2024;

inline QString pastaBase()
{
    const QString env = qEnvironmentVariable("QORVA_BENCH_DATA");
    return env.isEmpty() ? QStringLiteral(QORVA_BENCH_DATA_DEFAULT) : env;
}

// Generates the large municipality of the year when it is missing, in the
// folder the environment variable names or the target's default, and makes
// that folder the program folder.
inline void preparaBaseGrande(int ano, const char *variavel)
{
    const QString env = qEnvironmentVariable(variavel);
    const QString dir = env.isEmpty() ? QStringLiteral(QORVA_BENCH_DATA_DEFAULT) : env;
    if (!QFileInfo::exists(dir + QStringLiteral("/KVOL.INI"))) {
        std::fprintf(stderr, "Gerando a base grande de %d em %s...\n", ano, qPrintable(dir));
        datagen::Opcoes o;
        o.tamanho = datagen::Tamanho::Grande;
        o.ano = ano;
        o.pastaSaida = dir;
        o.substitui = true;
        datagen::gera(o);
    }
    definePastaDoPrograma(dir);
}

inline void preparaBaseGrande() { preparaBaseGrande(kAnoBase, "QORVA_BENCH_DATA"); }

inline double segundos(const std::function<void()> &fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The middle one of the times (the upper middle of an even count).
inline double mediana(std::vector<double> tempos)
{
    if (tempos.empty())
        return 0;
    const auto meio = tempos.begin() + std::ptrdiff_t(tempos.size() / 2);
    std::nth_element(tempos.begin(), meio, tempos.end());
    return *meio;
}

// A field of /proc/self/status in kB (VmRSS, VmHWM).
inline long statusKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Lets VmHWM, the process's peak, start again from the current resident size.
inline void resetaPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Puts the machine's dirty pages on disk and drops its file cache, so that
// the next run reads its databases from the disk: the figures of a run on
// data larger than the memory then do not depend on what an earlier run
// happened to leave cached. Only root may drop the cache.
inline void esvaziaCacheDoSistema()
{
    ::sync();
    QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (!f.open(QIODevice::WriteOnly) || f.write("3\n") != 2 || !f.flush())
        throw std::runtime_error("Não foi possível esvaziar o cache de arquivos do sistema "
                                 "(/proc/sys/vm/drop_caches): só o root pode fazê-lo.");
}

} // namespace qorva::bench
