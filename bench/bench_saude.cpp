// The health annex (ASPS) of the whole year 2021 for every entity on the
// large generated municipality of 2021, against running its five statements
// bare on the same database, each figure taken both on the embedded engine
// and through a Firebird server. The data is generated once into
// build/bench-data-2021 (or QORVA_BENCH_DATA_RCL), the folder the
// current-net-revenue benchmark uses too, and used in place on both sides.
//
// The two sides (Lados.h): the benchmark starts its own server on 127.0.0.1
// (port QORVA_BENCH_PORTA or --porta, 3099 when neither is given) through
// scripts/firebird-test-server.sh and stops it at the end, on failure and on
// a request to end as well; the server side's program folder holds only a
// KVOL.INI naming the server and the data folder. Each repetition opens one
// side's database, warms its cache with one annex and one bare pass
// (untimed), times one bare pass and one annex, and closes it before the
// other side's opens; the sides alternate embedded, server, embedded...
// Every figure is each side's median of the repetitions (its best beside
// it), printed with the ratio server/embedded; the machine's load average is
// printed at the start and at the end.
//
// Usage: bench_saude [repetitions] [--embutido | --servidor] [--porta N]
// (5 repetitions when not given; --embutido or --servidor measures that side only)

#include "AnexosConstitucionais.h"
#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Lados.h"
#include "SqlRelatorios.h"

#include <cstdio>
#include <optional>

using namespace qorva;
using namespace qorva::relatorios;
using bench::Lado;

namespace {

const char *const kUso = "Uso: bench_saude [repetições] [--embutido | --servidor] [--porta N]";

// What one repetition takes, over all of them.
struct Resultados {
    bench::Medidas modelo, semModelo;
    bench::Picos picos;
    std::size_t linhas = 0;
    std::optional<AnexoSaude> anexo;
};

// One repetition on the side whose program folder is current: its database
// opened, warmed, timed once and closed.
void repeticao(Lado lado, Resultados &r)
{
    Tdm dm{Tdm::ComPortaoEsquema{}};
    db::Conexao &db = dm.Conexao();
    bench::confereLado(db, lado, "de 2021");
    const auto pedido = valida(db, PedidoAnexo{std::nullopt, {}, {}, 2021});
    const ContextoAnexo &ctx = pedido.valor(); // every entity over the whole year: never refused
    const ServicosAnexo servicos{db, {}};
    const ParametrosAnexo &p = ctx.parametros();
    const QString s = QStringLiteral("S");
    const std::vector<db::Sql> instrucoes{
        getSQLReceita_Anexos(p.ano, p.entidade, p.dtIni, p.dtFim, s),
        getSQLReceitaFonte_Anexos(p.ano, p.entidade, p.dtIni, p.dtFim, s),
        getSQLDespesa_Anexos(p.entidade, p.dtIni, p.dtFim, s),
        SqlGastosAposentadorias(p),
        getSQLDespesaLiqComRendimentos(p.entidade, p.dtIni, p.dtFim, s),
    };
    auto bare = [&] {
        std::size_t n = 0;
        for (const db::Sql &i : instrucoes)
            n += db.consulta(i).size();
        return n;
    };
    std::fprintf(stderr, "Aquecendo o cache da base (%s)...\n", bench::nomeLado(lado));
    r.anexo.emplace(CalculaAnexoSaude(ctx, servicos));
    r.linhas = bare();
    r.semModelo.anota(lado, bench::segundos([&] { bare(); }));
    r.modelo.anota(lado, r.picos.mede(lado, [&] { CalculaAnexoSaude(ctx, servicos); }));
}

void executa(const bench::PedidoLados &p)
{
    bench::preparaBaseGrande(2021, "QORVA_BENCH_DATA_RCL");
    Resultados r;
    bench::alternaNaPasta(pastaDoPrograma(), p, "Anexo III (ASPS)", [&](Lado lado, int) { repeticao(lado, r); });
    const int n = p.repeticoes;
    const AnexoSaude &a = *r.anexo;
    std::printf("Linhas das instruções: %zu; base da receita %s, aplicado %s (%s%%)\n", r.linhas,
                a.receita.subtotal.emTexto().c_str(), a.valorAplicado.emTexto().c_str(),
                a.percentual.emTexto().c_str());
    std::printf("Instruções sem o modelo: %s\n", qPrintable(bench::resumo(r.semModelo, n, true)));
    std::printf("Anexo III (ASPS):        %s\n", qPrintable(bench::resumo(r.modelo, n, true)));
    std::printf("Razão modelo/instruções: %s\n",
                qPrintable(bench::razoes(bench::divide(r.modelo.mediana(), r.semModelo.mediana()))));
    std::printf("Pico do anexo: %s\n", qPrintable(r.picos.texto()));
}

} // namespace

int main(int argc, char **argv) { return bench::rodaBenchmark(argc, argv, kUso, 5, {}, executa); }
