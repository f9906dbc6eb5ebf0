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
//   amount summed by the server, one row back per table.
// Each repetition times all three; the medians are printed, with the peak
// memory of the annex's computation beside the liquidation rows it reads.
// The first run computes and stores the month's current net revenue when it
// is missing; the timed runs read it.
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        bench::preparaBaseGrande(2021, "QORVA_BENCH_DATA_RCL");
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
        std::printf("Aquecendo o cache das bases...\n");
        std::vector<Enviada> instrucoes;
        calcula(nullptr); // stores the month's current net revenue when missing
        const std::size_t linhas = calcula(&instrucoes);
        db::Conexao *ant = anterior();
        if (!ant)
            throw std::runtime_error("a base de 2020 não foi encontrada");
        auto bare = [&] {
            long long n = 0;
            for (const Enviada &e : instrucoes)
                n += static_cast<long long>((e.atual ? dm.Conexao() : *ant).consulta(e.sql).size());
            return n;
        };
        // Each statement once, timed alone: where the annex's time goes.
        for (const Enviada &e : instrucoes) {
            std::size_t linhasLidas = 0;
            const double t = bench::segundos([&] { linhasLidas = (e.atual ? dm.Conexao() : *ant).consulta(e.sql).size(); });
            std::printf("  linha %2d (%s): %.3f s, %zu linhas\n", e.linha, e.atual ? "exercício" : "anterior ", t,
                        linhasLidas);
        }

        // The databases the statements went to, what they read there, and
        // whether they join the paying unit.
        bool leAtual = false, leAnterior = false, unidadePaga = false;
        std::vector<QString> textosAtual, textosAnterior;
        for (const Enviada &e : instrucoes) {
            (e.atual ? leAtual : leAnterior) = true;
            (e.atual ? textosAtual : textosAnterior).push_back(e.sql.texto());
            unidadePaga = unidadePaga || e.sql.texto().contains(QLatin1String("TABUNIDADE TU"));
        }
        long long liquidacoes = 0;
        auto varreduras = [&] {
            liquidacoes = 0;
            if (leAtual) {
                liquidacoes += varreLiquidacoes(dm.Conexao(), unidadePaga);
                varreOutras(dm.Conexao(), textosAtual, unidadePaga);
            }
            if (leAnterior) {
                liquidacoes += varreLiquidacoes(*ant, unidadePaga);
                varreOutras(*ant, textosAnterior, unidadePaga);
            }
        };
        varreduras();

        std::vector<double> motor, semMotor, varredura;
        long picoKb = 0, acimaKb = 0;
        for (int i = 0; i < repeticoes; ++i) {
            semMotor.push_back(bench::segundos([&] { bare(); }));
            varredura.push_back(bench::segundos(varreduras));
            bench::resetaPico();
            const long antes = bench::statusKb("VmRSS");
            motor.push_back(bench::segundos([&] { calcula(nullptr); }));
            const long pico = bench::statusKb("VmHWM");
            picoKb = std::max(picoKb, pico);
            acimaKb = std::max(acimaKb, pico - antes);
        }
        const double m = bench::mediana(motor), b = bench::mediana(semMotor), v = bench::mediana(varredura);
        std::printf("Linhas do anexo: %zu; instruções por cálculo: %zu\n", linhas, instrucoes.size());
        std::printf("Instruções sem o motor: %.3f s (mediana de %d; melhor %.3f s)\n", b, repeticoes,
                    *std::min_element(semMotor.begin(), semMotor.end()));
        std::printf("Varredura no servidor (%s%s%s): %.3f s (mediana de %d)\n", leAtual ? "2021" : "",
                    leAtual && leAnterior ? " e " : "", leAnterior ? "2020" : "", v, repeticoes);
        std::printf("Cálculo do mês 06:      %.3f s (mediana de %d; melhor %.3f s)\n", m, repeticoes,
                    *std::min_element(motor.begin(), motor.end()));
        std::printf("Razão cálculo/instruções: %.2f\n", m / b);
        std::printf("Razão cálculo/varredura: %.2f\n", m / v);
        std::printf("Pico do cálculo: %.1f MB (%.1f MB acima do residente antes dele) para %lld liquidações lidas "
                    "pelas varreduras\n",
                    double(picoKb) / 1024, double(acimaKb) / 1024, liquidacoes);
        return 0;
    } catch (const db::ErroBanco &e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", e.mensagem().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
