// The personnel-expenditure annex of reference month 06, executive filter,
// on the large generated municipality of 2021 (the one the current-net-revenue
// benchmark uses), against two floors measured in the same run:
// - the same statements run bare on the same databases, their rows fetched;
// - one server-side scan, in each database the annex reads (this year's and
//   last year's), of the tables its statements read there: the liquidations
//   (VIEWLIQ) joined with the commitments, the budget lines and the
//   entities, and with the paying unit when the statements join it; the
//   commitments joined the same way when a statement reads them outside the
//   liquidations (the unprocessed payables); the receipts with their budget
//   lines when a statement reads them; every joined row counted and its
//   amount summed by the engine, one row back per table.
// Each figure is taken both on the embedded engine and through a Firebird
// server; the data (build/bench-data-2021 or QORVA_BENCH_DATA_RCL) is used
// in place on both sides.
//
// The two sides (Lados.h): the benchmark starts its own server on 127.0.0.1
// (port QORVA_BENCH_PORTA or --porta, 3099 when neither is given) through
// scripts/firebird-test-server.sh and stops it at the end, on failure and on
// a request to end as well; the server side's program folder holds only a
// KVOL.INI naming the server and the data folder. Each repetition opens one
// side's databases, warms them as the single run did (two computations, the
// first storing the month's current net revenue when it is missing, and one
// pass of the scans; untimed), times each statement alone (where the annex's
// time goes), then the bare statements, the scans and one computation, with
// the peak memory of the computation, and closes them before the other
// side's open; the sides alternate embedded, server, embedded... Every
// figure is each side's median of the repetitions (the best beside the bare
// statements and the computation; the peak the largest), printed with the
// ratio server/embedded; the machine's load average is printed at the start
// and at the end.
//
// Usage: bench_rgf1 [repetitions] [--embutido | --servidor] [--porta N]
// (5 repetitions when not given; --embutido or --servidor measures that side only)

#include "AnexoRgf1.h"
#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Lados.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

using namespace qorva;
using bench::Lado;

namespace {

struct Enviada {
    int linha; // 0: a grouped pass
    bool atual;
    db::Sql sql;
};

// The scan of the liquidations joined as the annex's statements join them;
// answers the joined rows.
long long varreLiquidacoes(db::Conexao &db, bool unidadePaga)
{
    QString consulta = QStringLiteral(
        "SELECT COUNT(*), SUM(A.VADEM) FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA");
    if (unidadePaga)
        consulta += QStringLiteral(" LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(B.CODLO_ANT, C.CODLO)");
    const auto r = db.primeiro(consulta);
    return r ? r->inteiro(0) : 0;
}

// The other tables a database's statements read, each scanned once as they
// join it.
void varreOutras(db::Conexao &db, const std::vector<QString> &textos, bool unidadePaga)
{
    auto le = [&textos](const char *tabela) {
        return std::any_of(textos.begin(), textos.end(),
                           [tabela](const QString &t) { return t.contains(QLatin1String(tabela)); });
    };
    if (le("FROM DESPES ")) {
        QString consulta = QStringLiteral("SELECT COUNT(*), SUM(A.VADEM) FROM DESPES A INNER JOIN DESDIS C ON C.FICHA = "
                                          "A.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA");
        if (unidadePaga)
            consulta += QStringLiteral(" LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(A.CODLO_ANT, C.CODLO)");
        db.primeiro(consulta);
    }
    if (le("FROM RECEIT "))
        db.primeiro(QStringLiteral("SELECT COUNT(*), SUM(Z.VAREC) FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA"));
    if (le("CONPLA_TCE_MES"))
        db.primeiro(QStringLiteral("SELECT COUNT(*), SUM(BAL.CREDI - BAL.DEBIT) FROM CONPLA_TCE_MES BAL INNER JOIN "
                                "CONPLA_TCE CNT ON BAL.BALCO = CNT.BALCO"));
}

// Each statement of the computation timed alone, in its order.
struct Instrucao {
    int linha = 0;
    bool atual = false;
    std::size_t linhas = 0;
    bench::Medidas tempo;
};

// What one repetition takes, over all of them.
struct Resultados {
    bench::Medidas motor, semMotor, varredura;
    std::vector<Instrucao> instrucoes;
    std::size_t linhas = 0;
    long long liquidacoes = 0;
    bool leAtual = false, leAnterior = false;
    bench::Picos picos;
};

// The databases the statements went to, what they read there, and whether
// they join the paying unit; the scans of them all.
struct Varreduras {
    bool leAtual = false, leAnterior = false, unidadePaga = false;
    std::vector<QString> textosAtual, textosAnterior;

    explicit Varreduras(const std::vector<Enviada> &instrucoes)
    {
        for (const Enviada &e : instrucoes) {
            (e.atual ? leAtual : leAnterior) = true;
            (e.atual ? textosAtual : textosAnterior).push_back(e.sql.texto());
            unidadePaga = unidadePaga || e.sql.texto().contains(QLatin1String("TABUNIDADE TU"));
        }
    }
    // Answers the liquidations the scans read.
    long long varre(db::Conexao &atual, db::Conexao &anterior) const
    {
        long long liquidacoes = 0;
        if (leAtual) {
            liquidacoes += varreLiquidacoes(atual, unidadePaga);
            varreOutras(atual, textosAtual, unidadePaga);
        }
        if (leAnterior) {
            liquidacoes += varreLiquidacoes(anterior, unidadePaga);
            varreOutras(anterior, textosAnterior, unidadePaga);
        }
        return liquidacoes;
    }
};

// One repetition on the side whose program folder is current: its
// databases opened, warmed, timed once and closed.
void repeticao(Lado lado, Resultados &r)
{
    Tdm dm{Tdm::ComPortaoEsquema{}};
    const auto anterior = rcl::conexaoAnteriorDe(dm);
    auto calcula = [&](std::vector<Enviada> *enviadas) {
        rgf1::PedidoRgf1 p;
        p.mes = 6;
        p.filtro = rgf1::FiltroEntidade::Executivo;
        p.pastaPrograma = pastaDoPrograma();
        rgf1::TDM_RGF_ANEXO1 m(dm.Conexao(), anterior, [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); }, p);
        if (enviadas)
            m.aoEnviar = [enviadas](int linha, bool atual, const db::Sql &s) { enviadas->push_back({linha, atual, s}); };
        const rgf1::ApuracaoRgf1 a = m.CALCULA_ANEXO_RGF1(false, true);
        if (!a.calculado())
            throw std::runtime_error("o cálculo não foi concluído");
        return a.linhas.size();
    };
    std::fprintf(stderr, "Aquecendo o cache das bases (%s)...\n", bench::nomeLado(lado));
    std::vector<Enviada> instrucoes;
    calcula(nullptr); // stores the month's current net revenue when missing
    r.linhas = calcula(&instrucoes);
    db::Conexao *ant = anterior();
    if (!ant)
        throw std::runtime_error("a base de 2020 não foi encontrada");
    bench::confereLado(dm.Conexao(), lado, "de 2021");
    bench::confereLado(*ant, lado, "de 2020");
    bench::confereLado(dm.ConexaoPCASP(), lado, "TABDEF");
    auto bare = [&] {
        long long n = 0;
        for (const Enviada &e : instrucoes)
            n += static_cast<long long>((e.atual ? dm.Conexao() : *ant).consulta(e.sql).size());
        return n;
    };
    // Each statement once, timed alone: where the annex's time goes.
    if (r.instrucoes.empty())
        r.instrucoes.resize(instrucoes.size());
    if (r.instrucoes.size() != instrucoes.size())
        throw std::runtime_error("os cálculos enviaram um número diferente de instruções");
    for (std::size_t i = 0; i < instrucoes.size(); ++i) {
        const Enviada &e = instrucoes[i];
        Instrucao &d = r.instrucoes[i];
        d.linha = e.linha;
        d.atual = e.atual;
        d.tempo.anota(lado, bench::segundos([&] { d.linhas = (e.atual ? dm.Conexao() : *ant).consulta(e.sql).size(); }));
    }
    const Varreduras varreduras(instrucoes);
    r.leAtual = varreduras.leAtual;
    r.leAnterior = varreduras.leAnterior;
    varreduras.varre(dm.Conexao(), *ant);

    r.semMotor.anota(lado, bench::segundos([&] { bare(); }));
    r.varredura.anota(lado, bench::segundos([&] { r.liquidacoes = varreduras.varre(dm.Conexao(), *ant); }));
    r.motor.anota(lado, r.picos.mede(lado, [&] { calcula(nullptr); }));
}

void executa(const bench::PedidoLados &p)
{
    bench::preparaBaseGrande(2021, "QORVA_BENCH_DATA_RCL");
    Resultados r;
    bench::alternaNaPasta(pastaDoPrograma(), p, "Anexo 1 do RGF", [&](Lado lado, int) { repeticao(lado, r); });
    const int n = p.repeticoes;
    std::printf("Cada instrução sozinha (mediana de %d):\n", n);
    for (const Instrucao &i : r.instrucoes)
        std::printf("  linha %2d (%s): %s; %zu linhas\n", i.linha, i.atual ? "exercício" : "anterior ",
                    qPrintable(bench::tempos(i.tempo.mediana(), 1)), i.linhas);
    std::printf("Linhas do anexo: %zu; instruções por cálculo: %zu\n", r.linhas, r.instrucoes.size());
    std::printf("Instruções sem o motor: %s\n", qPrintable(bench::resumo(r.semMotor, n, true)));
    std::printf("Varredura no servidor (%s%s%s): %s\n", r.leAtual ? "2021" : "", r.leAtual && r.leAnterior ? " e " : "",
                r.leAnterior ? "2020" : "", qPrintable(bench::resumo(r.varredura, n, false)));
    std::printf("Cálculo do mês 06:      %s\n", qPrintable(bench::resumo(r.motor, n, true)));
    std::printf("Razão cálculo/instruções: %s\n",
                qPrintable(bench::razoes(bench::divide(r.motor.mediana(), r.semMotor.mediana()))));
    std::printf("Razão cálculo/varredura: %s\n",
                qPrintable(bench::razoes(bench::divide(r.motor.mediana(), r.varredura.mediana()))));
    std::printf("Pico do cálculo: %s, para %lld liquidações lidas pelas varreduras\n", qPrintable(r.picos.texto()),
                r.liquidacoes);
}

const char *const kUso = "Uso: bench_rgf1 [repetições] [--embutido | --servidor] [--porta N]";

} // namespace

int main(int argc, char **argv) { return bench::rodaBenchmark(argc, argv, kUso, 5, {}, executa); }
