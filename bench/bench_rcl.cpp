// The current-net-revenue annex of reference month 06 on a large generated
// municipality of 2021 (the reports' models end with that exercise), against
// running the same statements bare on the same databases, each figure taken
// both on the embedded engine and through a Firebird server. The data is
// generated once into build/bench-data-2021 (or QORVA_BENCH_DATA_RCL) and
// used in place on both sides.
//
// The two sides (Lados.h): the benchmark starts its own server on 127.0.0.1
// (port QORVA_BENCH_PORTA or --porta, 3099 when neither is given) through
// scripts/firebird-test-server.sh and stops it at the end, on failure and on
// a request to end as well; the server side's program folder holds only a
// KVOL.INI naming the server and the data folder. Each repetition opens one
// side's databases, warms their cache with one computation and one bare
// pass (untimed), times one bare pass and one computation, and closes them
// before the other side's open; the sides alternate embedded, server,
// embedded... Every figure is each side's median of the repetitions (its
// best beside it), printed with the ratio server/embedded; the machine's
// load average is printed at the start and at the end.
//
// Usage: bench_rcl [repetitions] [--embutido | --servidor] [--porta N]
// (5 repetitions when not given; --embutido or --servidor measures that side only)

#include "AnexoRcl.h"
#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Lados.h"

#include <cstdio>
#include <stdexcept>

using namespace qorva;
using bench::Lado;

namespace {

const char *const kUso = "Uso: bench_rcl [repetições] [--embutido | --servidor] [--porta N]";

struct Enviada {
    bool atual;
    db::Sql texto;
};

// What one repetition takes, over all of them.
struct Resultados {
    bench::Medidas motor, semMotor;
    bench::Picos picos;
    std::size_t linhas = 0, instrucoes = 0;
};

// One repetition on the side whose program folder is current: its
// databases opened, warmed, timed once and closed.
void repeticao(Lado lado, Resultados &r)
{
    Tdm dm{Tdm::ComPortaoEsquema{}};
    const auto anterior = rcl::conexaoAnteriorDe(dm);
    auto calcula = [&](std::vector<Enviada> *enviadas) {
        rcl::PedidoRcl pedido;
        pedido.mes = 6;
        pedido.layout = rcl::Layout::Tribunal;
        pedido.pastaPrograma = pastaDoPrograma();
        rcl::TDM_RREO_ANEXO3 m(dm.Conexao(), anterior, pedido);
        if (enviadas)
            m.aoEnviar = [enviadas](int, bool atual, const db::Sql &t) { enviadas->push_back({atual, t}); };
        if (m.CALCULA_ANEXO3(false, QString(), true) != rcl::ResultadoRcl::Calculado)
            throw std::runtime_error("o cálculo não foi concluído");
        return m.linhas().size();
    };
    std::vector<Enviada> instrucoes;
    std::fprintf(stderr, "Aquecendo o cache das bases (%s)...\n", bench::nomeLado(lado));
    r.linhas = calcula(&instrucoes);
    r.instrucoes = instrucoes.size();
    db::Conexao *ant = anterior();
    if (!ant)
        throw std::runtime_error("a base de 2020 não foi encontrada");
    bench::confereLado(dm.Conexao(), lado, "de 2021");
    bench::confereLado(*ant, lado, "de 2020");
    auto bare = [&] {
        long long n = 0;
        for (const Enviada &e : instrucoes)
            n += static_cast<long long>((e.atual ? dm.Conexao() : *ant).consulta(e.texto).size());
        return n;
    };
    bare();
    r.semMotor.anota(lado, bench::segundos([&] { bare(); }));
    r.motor.anota(lado, r.picos.mede(lado, [&] { calcula(nullptr); }));
}

void executa(const bench::PedidoLados &p)
{
    bench::preparaBaseGrande(2021, "QORVA_BENCH_DATA_RCL");
    Resultados r;
    bench::alternaNaPasta(pastaDoPrograma(), p, "RCL", [&](Lado lado, int) { repeticao(lado, r); });
    const int n = p.repeticoes;
    std::printf("Linhas do anexo: %zu; instruções por cálculo: %zu\n", r.linhas, r.instrucoes);
    std::printf("Instruções sem o motor: %s\n", qPrintable(bench::resumo(r.semMotor, n, true)));
    std::printf("Cálculo do mês 06:      %s\n", qPrintable(bench::resumo(r.motor, n, true)));
    std::printf("Razão cálculo/instruções: %s\n",
                qPrintable(bench::razoes(bench::divide(r.motor.mediana(), r.semMotor.mediana()))));
    std::printf("Pico do cálculo: %s\n", qPrintable(r.picos.texto()));
}

} // namespace

int main(int argc, char **argv) { return bench::rodaBenchmark(argc, argv, kUso, 5, {}, executa); }
