// The commitment, liquidation and payment files of the large generated
// municipality: the export of the three files against a bare fetch of the
// same rows with the same queries, and the export's peak memory for a short
// and for a whole period (it must not grow with the number of rows).
// The data is generated once into build/bench-data (or QORVA_BENCH_DATA).
//
// Usage: bench_pad_empenho [repetitions]

#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Gerador.h"
#include "GeraPAD.h"
#include "GeradoresEmpenho.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

using namespace qorva;

namespace {

const QStringList kItens{QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("PAGAMENT")};

using bench::resetaPico;
using bench::statusKb;
using bench::segundos;

// The run context of the whole municipality (its largest group) up to the
// end of a month.
pad::ContextoPAD contexto(pad::ExportacaoPAD &exp, db::Conexao &db, const QString &pasta, int mes)
{
    pad::PedidoPAD p;
    const auto grupo = db.primeiro(QStringLiteral("SELECT FIRST 1 GRUPO, COUNT(*) FROM TABEMPREL GROUP BY GRUPO "
                                               "ORDER BY 2 DESC, 1"));
    if (grupo) {
        p.gerarPor = exportacao::TipoEscopo::Grupo;
        p.grupo = grupo->texto(0);
    } else {
        p.empresa = QStringLiteral("1");
    }
    p.mes = mes;
    p.raiz = pasta;
    p.caminhoAnt = pasta;
    p.itens = kItens;
    const auto v = exp.valida(p);
    if (v.recusado)
        throw std::runtime_error(v.mErro.join(QLatin1Char('\n')).toStdString());
    const pad::ContextoPAD &ctx = *v.contexto;
    return ctx.comTipoEntidade(exportacao::TipoDoEscopo(db, ctx.escopo, ctx.FILTRO_EMPRESA));
}

// The same queries, every row fetched and nothing written.
long long buscaSemGravar(db::Conexao &db, const pad::ContextoPAD &ctx)
{
    long long linhas = 0;
    for (const auto &c : {pad::ConsultaEMPENHO(ctx), pad::ConsultaLIQUIDAC(ctx), pad::ConsultaPAGAMENT(ctx)})
        db.paraCada(c, [&](const db::Registro &) { ++linhas; });
    return linhas;
}

struct Exportacao {
    double tempo = 0;
    long registros = 0;
    long picoKb = 0; // peak resident size above the size before the export
};

// Peak resident size, above the size before it, of fetching the rows alone:
// the engine's own sort and page buffers, which the export pays as well.
long picoBusca(db::Conexao &db, const pad::ContextoPAD &ctx)
{
    resetaPico();
    const long antes = statusKb("VmRSS");
    buscaSemGravar(db, ctx);
    return statusKb("VmHWM") - antes;
}

Exportacao exporta(pad::ExportacaoPAD &exp, const pad::ContextoPAD &ctx)
{
    Exportacao e;
    resetaPico();
    const long antes = statusKb("VmRSS");
    e.tempo = segundos([&] { exp.GERA_PAD(ctx, kItens); });
    e.picoKb = statusKb("VmHWM") - antes;
    for (const auto &s : exp.execucao().status())
        e.registros += s.linhas > 2 ? s.linhas - 2 : 0;
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    try {
        bench::preparaBaseGrande();
        Tdm dm{Tdm::ComPortaoEsquema{}};
        QTemporaryDir saida, erros;
        pad::ExportacaoPAD exp(dm, nullptr, erros.path());
        db::Conexao &db = dm.Conexao();

        const pad::ContextoPAD ano = contexto(exp, db, saida.path(), 12);
        std::printf("Aquecendo o cache da base...\n");
        const long long linhas = buscaSemGravar(db, ano);

        double melhorBusca = 1e9, melhorExporta = 1e9;
        Exportacao ultima;
        for (int i = 0; i < repeticoes; ++i) {
            melhorBusca = std::min(melhorBusca, segundos([&] { buscaSemGravar(db, ano); }));
            ultima = exporta(exp, ano);
            melhorExporta = std::min(melhorExporta, ultima.tempo);
        }
        const pad::ContextoPAD janeiro = contexto(exp, db, saida.path(), 1);
        const long buscaJaneiro = picoBusca(db, janeiro);
        const Exportacao curta = exporta(exp, janeiro);
        const long buscaAno = picoBusca(db, ano);

        std::printf("Linhas das três consultas (ano inteiro): %lld\n", linhas);
        std::printf("Registros gravados: %ld (janeiro: %ld)\n", ultima.registros, curta.registros);
        std::printf("Busca sem gravar:   %.3f s (melhor de %d)\n", melhorBusca, repeticoes);
        std::printf("Exportação:         %.3f s (melhor de %d)\n", melhorExporta, repeticoes);
        std::printf("Razão exportação/busca: %.2f\n", melhorExporta / melhorBusca);
        std::printf("Pico de memória da exportação (acima do residente antes dela): janeiro %ld kB, ano %ld kB\n",
                    curta.picoKb, ultima.picoKb);
        std::printf("Pico de memória da busca sem gravar:                         janeiro %ld kB, ano %ld kB\n",
                    buscaJaneiro, buscaAno);
        std::printf("Pico próprio da exportação (exportação - busca):             janeiro %ld kB, ano %ld kB\n",
                    curta.picoKb - buscaJaneiro, ultima.picoKb - buscaAno);
        std::printf("Residente ao fim: %ld kB\n", statusKb("VmRSS"));
        return 0;
    } catch (const db::ErroBanco &e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", e.mensagem().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
