// The personnel-expenditure annex of reference month 06, executive filter,
// on the large generated municipality of 2021 (the one the current-net-revenue
// benchmark uses), against running the same statements bare on the same
// databases and fetching their rows. The first run computes and stores the
// month's current net revenue when it is missing; the timed runs read it.
//
// Usage: bench_rgf1 [repetitions]

#include "AnexoRgf1.h"
#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace qorva;

namespace {

struct Enviada {
    bool atual;
    db::Sql sql;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        bench::preparaBaseGrande(2021, "QORVA_BENCH_DATA_RCL");
        Tdm dm;
        const auto anterior = rcl::conexaoAnteriorDe(dm);
        auto calcula = [&](std::vector<Enviada> *enviadas) {
            rgf1::PedidoRgf1 p;
            p.mes = 6;
            p.filtro = rgf1::FiltroEntidade::Executivo;
            p.pastaPrograma = programFolder();
            rgf1::TDM_RGF_ANEXO1 m(dm.Conexao(), anterior, [&dm]() -> db::Database & { return dm.ConexaoPCASP(); }, p);
            if (enviadas)
                m.aoEnviar = [enviadas](int, bool atual, const db::Sql &s) { enviadas->push_back({atual, s}); };
            if (m.CALCULA_ANEXO_RGF1(false, true) != rgf1::ResultadoRgf1::Calculado)
                throw std::runtime_error("o cálculo não foi concluído");
            return m.linhas().size();
        };
        std::printf("Aquecendo o cache das bases...\n");
        std::vector<Enviada> instrucoes;
        calcula(nullptr); // stores the month's current net revenue when missing
        const std::size_t linhas = calcula(&instrucoes);
        db::Database *ant = anterior();
        if (!ant)
            throw std::runtime_error("a base de 2020 não foi encontrada");
        auto bare = [&] {
            long long n = 0;
            for (const Enviada &e : instrucoes)
                n += static_cast<long long>((e.atual ? dm.Conexao() : *ant).query(e.sql).size());
            return n;
        };
        bare();

        double melhorMotor = 1e9, melhorBare = 1e9;
        for (int i = 0; i < repeticoes; ++i) {
            melhorBare = std::min(melhorBare, bench::segundos([&] { bare(); }));
            melhorMotor = std::min(melhorMotor, bench::segundos([&] { calcula(nullptr); }));
        }
        std::printf("Linhas do anexo: %zu; instruções por cálculo: %zu\n", linhas, instrucoes.size());
        std::printf("Instruções sem o motor: %.3f s (melhor de %d)\n", melhorBare, repeticoes);
        std::printf("Cálculo do mês 06:      %.3f s (melhor de %d)\n", melhorMotor, repeticoes);
        std::printf("Razão cálculo/instruções: %.2f\n", melhorMotor / melhorBare);
        return 0;
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", e.message().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
