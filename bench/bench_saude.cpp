// The health annex (ASPS) of the whole year 2021 for every entity on the
// large generated municipality of 2021, against running its five statements
// bare on the same database. The data is generated once into
// build/bench-data-2021 (or QORVA_BENCH_DATA_RCL), the folder the
// current-net-revenue benchmark uses too.
//
// Usage: bench_saude [repetitions]

#include "AnexosConstitucionais.h"
#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Gerador.h"
#include "SqlRelatorios.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace qorva;
using namespace qorva::relatorios;

namespace {

void preparaBase() { bench::preparaBaseGrande(2021, "QORVA_BENCH_DATA_RCL"); }

using bench::segundos;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        preparaBase();
        Tdm dm{Tdm::ComPortaoEsquema{}};
        db::Conexao &db = dm.Conexao();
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
        std::printf("Aquecendo o cache da base...\n");
        const AnexoSaude a = CalculaAnexoSaude(ctx, servicos);
        const std::size_t linhas = bare();

        double melhorModelo = 1e9, melhorBare = 1e9;
        for (int i = 0; i < repeticoes; ++i) {
            melhorBare = std::min(melhorBare, segundos([&] { bare(); }));
            melhorModelo = std::min(melhorModelo, segundos([&] { CalculaAnexoSaude(ctx, servicos); }));
        }
        std::printf("Linhas das instruções: %zu; base da receita %s, aplicado %s (%s%%)\n", linhas,
                    a.receita.subtotal.emTexto().c_str(), a.valorAplicado.emTexto().c_str(),
                    a.percentual.emTexto().c_str());
        std::printf("Instruções sem o modelo: %.3f s (melhor de %d)\n", melhorBare, repeticoes);
        std::printf("Anexo III (ASPS):        %.3f s (melhor de %d)\n", melhorModelo, repeticoes);
        std::printf("Razão modelo/instruções: %.2f\n", melhorModelo / melhorBare);
        return 0;
    } catch (const db::ErroBanco &e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", e.mensagem().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
