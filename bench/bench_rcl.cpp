// The current-net-revenue annex of reference month 06 on a large generated
// municipality of 2021 (the reports' models end with that exercise), against
// running the same statements bare on the same databases. The data is
// generated once into build/bench-data-2021 (or QORVA_BENCH_DATA_RCL).
//
// Usage: bench_rcl [repetitions]

#include "AnexoRcl.h"
#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Gerador.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

using namespace qorva;

namespace {

void preparaBase() { bench::preparaBaseGrande(2021, "QORVA_BENCH_DATA_RCL"); }

using bench::segundos;

struct Enviada {
    bool atual;
    db::Sql texto;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        preparaBase();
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
        std::printf("Aquecendo o cache das bases...\n");
        const std::size_t linhas = calcula(&instrucoes);
        db::Conexao *ant = anterior();
        if (!ant)
            throw std::runtime_error("a base de 2020 não foi encontrada");
        auto bare = [&] {
            long long n = 0;
            for (const Enviada &e : instrucoes)
                n += static_cast<long long>((e.atual ? dm.Conexao() : *ant).consulta(e.texto).size());
            return n;
        };
        bare();

        double melhorMotor = 1e9, melhorBare = 1e9;
        for (int i = 0; i < repeticoes; ++i) {
            melhorBare = std::min(melhorBare, segundos([&] { bare(); }));
            melhorMotor = std::min(melhorMotor, segundos([&] { calcula(nullptr); }));
        }
        std::printf("Linhas do anexo: %zu; instruções por cálculo: %zu\n", linhas, instrucoes.size());
        std::printf("Instruções sem o motor: %.3f s (melhor de %d)\n", melhorBare, repeticoes);
        std::printf("Cálculo do mês 06:      %.3f s (melhor de %d)\n", melhorMotor, repeticoes);
        std::printf("Razão cálculo/instruções: %.2f\n", melhorMotor / melhorBare);
        return 0;
    } catch (const db::ErroBanco &e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", e.mensagem().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
