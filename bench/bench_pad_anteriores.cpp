// The previous-period data on the large generated municipality: its December
// EMPENHO, LIQUIDAC and PAGAMENT files imported into QORVA_BRUB_ANT against
// reading the three files and inserting the resulting rows through one
// prepared statement (also with ten times as many rows of other scopes in
// the table), and the four previous-period files written from the tables
// against a bare fetch of the same rows, the three small tables first
// enlarged to tens of thousands of rows of the scope.
// The data is generated once into build/bench-data (or QORVA_BENCH_DATA).
//
// Usage: bench_pad_anteriores [repetitions] [--arquivos]
// (--arquivos: the four files only, without timing the import)

#include "BaseDados.h"
#include "BaseGrande.h"
#include "GeraPAD.h"
#include "GeradoresAnteriores.h"
#include "ImportacaoAnterior.h"
#include "DestinoMensagens.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

using namespace qorva;

namespace {

double segundos(const std::function<void()> &fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double melhor(int vezes, const std::function<void()> &fn)
{
    double m = 1e9;
    for (int i = 0; i < vezes; ++i)
        m = std::min(m, segundos(fn));
    return m;
}

// December of the whole municipality (its largest group).
pad::ContextoPAD contexto(pad::ExportacaoPAD &exp, db::Conexao &db, const QString &pasta, const QStringList &itens)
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
    p.mes = 12;
    p.raiz = pasta;
    p.itens = itens;
    const auto v = exp.valida(p);
    if (v.recusado)
        throw std::runtime_error(v.mErro.join(QLatin1Char('\n')).toStdString());
    return v.contexto.value();
}

const char *const kColunasBRUB =
    "EMPENHO, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, RECURSO, COMPLEMENTO_RECURSO_VINCULADO, "
    "EMPANTBIM1, EMPANTBIM2, EMPANTBIM3, EMPANTBIM4, EMPANTBIM5, EMPANTBIM6, LIQANTBIM1, LIQANTBIM2, LIQANTBIM3, "
    "LIQANTBIM4, LIQANTBIM5, LIQANTBIM6, PAGOANTBIM1, PAGOANTBIM2, PAGOANTBIM3, PAGOANTBIM4, PAGOANTBIM5, "
    "PAGOANTBIM6, TIPO, CODENTGRP";

// The prepared insert of one row of all the table's columns.
QString insercaoBRUB()
{
    QString marcas = QStringLiteral("?");
    for (int i = 1; i < 30; ++i)
        marcas += QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO QORVA_BRUB_ANT (") + QLatin1String(kColunasBRUB) + QStringLiteral(") VALUES (") +
           marcas + QStringLiteral(")");
}

// The floor: the three files read and the given rows inserted through one
// prepared statement in one transaction, which is then undone.
void piso(db::Conexao &db, const QString &pasta, const std::vector<db::Valores> &linhas)
{
    for (const char *nome : {"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt"})
        pad::ArquivoAnterior::le(QDir(pasta).filePath(QString::fromLatin1(nome))).percorre([](const QString &, int) {});
    db::Transacao t(db);
    db::Comando insere(db, insercaoBRUB());
    for (const db::Valores &p : linhas)
        insere.executa(p);
    t.desfaz();
}

// The import of the three files for the scope, undone afterwards: the outer
// transaction holds the table's reservation the import takes.
pad::ResultadoAnt importa(db::Conexao &db, const pad::ContextoCarga &ctx, const pad::RegrasBRUB &regras)
{
    db::Transacao t(db, db::ReservaEscrita{{QStringLiteral("QORVA_BRUB_ANT")}});
    const pad::ResultadoAnt r = pad::BRUB_ANT_IMPORTAR(db, ctx, regras);
    t.desfaz();
    if (!r.ok)
        throw std::runtime_error(r.mensagem.toStdString());
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int repeticoes = 3;
    bool soArquivos = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--arquivos") == 0)
            soArquivos = true;
        else
            repeticoes = std::max(1, std::atoi(argv[i]));
    }
    DestinoMensagensGravadas respostas;
    respostas.resposta = BotaoMensagem::Sim;
    DestinoMensagensNoEscopo sink(&respostas);
    try {
        bench::preparaBaseGrande();
        Tdm dm{Tdm::ComPortaoEsquema{}};
        QTemporaryDir saida, anterior, tabela, erros;
        pad::ExportacaoPAD exp(dm, nullptr, erros.path());
        db::Conexao &db = dm.Conexao();

        // This December's files, taken as last year's of the next exercise.
        const QStringList fontes{"EMPENHO", "LIQUIDAC", "PAGAMENT", "BAL_REC", "RECEITA", "BVER_ENC"};
        const pad::ContextoPAD ctx = contexto(exp, db, saida.path() + QLatin1Char('/'), fontes);
        std::printf("Exportando os arquivos de dezembro...\n");
        exp.GERA_PAD(ctx, fontes);
        for (const char *nome : {"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt", "BAL_REC.txt", "RECEITA.txt",
                                 "BVER_ENC.txt"})
            if (!QFile::copy(ctx.caminho(QString::fromLatin1(nome)), QDir(anterior.path()).filePath(nome)))
                throw std::runtime_error(std::string("sem ") + nome);
        const int exercicio = ctx.ano + 1;
        const pad::ContextoCarga carga{anterior.path(), ctx.escopo, ctx.CNPJ, exercicio};
        const pad::RegrasBRUB regras{ctx.parametros.Municipio, exercicio, true};

        if (!soArquivos) {
            // The rows the import leaves, for the floor to insert.
            std::vector<db::Valores> linhas;
            {
                db::Transacao t(db, db::ReservaEscrita{{QStringLiteral("QORVA_BRUB_ANT")}});
                pad::BRUB_ANT_IMPORTAR(db, carga, regras);
                db.paraCada({QStringLiteral("SELECT ") + QLatin1String(kColunasBRUB) +
                                QStringLiteral(" FROM QORVA_BRUB_ANT WHERE TIPO = ? AND CODENTGRP = ?"),
                            {ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())}},
                           [&](const db::Registro &r) {
                               db::Valores p;
                               for (int i = 0; i < r.colunas(); ++i)
                                   p.push_back(r.valor(i));
                               linhas.push_back(std::move(p));
                           });
                t.desfaz();
            }
            qint64 linhasArquivos = 0;
            for (const char *nome : {"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt"})
                linhasArquivos +=
                    pad::ArquivoAnterior::le(QDir(anterior.path()).filePath(QString::fromLatin1(nome))).registros();

            const double tPiso = melhor(repeticoes, [&] { piso(db, anterior.path(), linhas); });
            const double tImporta = melhor(repeticoes, [&] { importa(db, carga, regras); });

            // Ten times as many rows of other scopes in the table.
            {
                db::Transacao t(db);
                db::Comando insere(db, insercaoBRUB());
                for (int k = 1; k <= 10; ++k)
                    for (db::Valores p : linhas) {
                        p[28] = QStringLiteral("G");
                        p[29] = qint64(90000 + k);
                        insere.executa(p);
                    }
                t.confirma();
            }
            const double tImportaCheia = melhor(repeticoes, [&] { importa(db, carga, regras); });
            db.executa(QStringLiteral("DELETE FROM QORVA_BRUB_ANT WHERE TIPO = 'G' AND CODENTGRP > 90000"));

            std::printf("Linhas dos três arquivos: %lld; linhas de QORVA_BRUB_ANT: %zu\n",
                        static_cast<long long>(linhasArquivos), linhas.size());
            std::printf("Leitura e inserção preparada (piso): %.3f s\n", tPiso);
            std::printf("Importação BRUB_ANT:                  %.3f s  razão %.2f (limite 2,00)\n", tImporta,
                        tImporta / tPiso);
            std::printf("Importação com 10x linhas de outros escopos: %.3f s  razão por linha %.2f (limite 1,20)\n",
                        tImportaCheia, tImportaCheia / tImporta);

        }

        // The four tables filled, then each file of the table form against a bare fetch.
        pad::PedidoImportacaoAnt pedido;
        pedido.caminhoAnt = anterior.path();
        pedido.escopo = ctx.escopo;
        pedido.filtro = ctx.FILTRO_EMPRESA;
        pedido.CNPJ = ctx.CNPJ;
        pedido.nome = ctx.NOMEENTIDADE;
        pedido.exercicio = exercicio;
        pedido.itens = {pad::ItemAnterior::BREC_ANT, pad::ItemAnterior::REC_ANT, pad::ItemAnterior::BRUB_ANT,
                        pad::ItemAnterior::BVER_ANT};
        pedido.Municipio = regras.Municipio;
        const pad::ResultadoImportacaoAnt r = pad::CarregaArquivosANT(db, pedido);
        if (!r.ok)
            throw std::runtime_error(r.mensagem.toStdString());

        // A December import holds one row per revenue record or account of the
        // scope (a few hundred), too few for a fixed cost of a millisecond or
        // two not to decide the ratio: the scope's rows of the three small
        // tables are copied under further codes until each holds tens of
        // thousands, as a large previous period would. The revenue rows take
        // budget-unit codes beyond every unit of the municipality (5001
        // onwards); the accounts, whose key is account and unit, take the
        // copy's number in the six leading zeros of their 20-digit code.
        const int copias = 120;
        {
            const struct {
                const char *tabela, *colunas, *original, *copia, *condicao;
            } tabelas[] = {
                {"QORVA_BREC_ANT",
                 "CODRECEITA, CODORGAO, RECORCPERANT, RECREALPERANT, CODRECVINC, ESPECNATREC, TPNIVRECORC, "
                 "NUMNIVRECORC, CARACPEC, TIPO, CODENTGRP, COMPLEMENTO_RECURSO_VINCULADO",
                 "CODORGAO", "CAST(CAST(? AS INTEGER) + 5000 AS VARCHAR(4))", "CODORGAO < '5000'"},
                {"QORVA_REC_ANT",
                 "CODRECEITA, CODORGAO, RECREALJANPERANT, RECREALFEVPERANT, RECREALMARPERANT, RECREALABRPERANT, "
                 "RECREALMAIPERANT, RECREALJUNPERANT, RECREALJULPERANT, RECREALAGOPERANT, RECREALSETPERANT, "
                 "RECREALOUTPERANT, RECREALNOVPERANT, RECREALDEZPERANT, CARACPEC, CODRECVINC, TIPO, CODENTGRP, "
                 "COMPLEMENTO_RECURSO_VINCULADO",
                 "CODORGAO", "CAST(CAST(? AS INTEGER) + 5000 AS VARCHAR(4))", "CODORGAO < '5000'"},
                {"QORVA_BVER_ANT",
                 "CODRECEITA, CODORGAO, SALANTCDEV, SALANTCCRED, MOVCDEB, MOVCCRED, SALATUCDEV, SALATUCCRED, "
                 "ESPECCONTABAL, TPNIVCONTA, NUMNIVCONTA, CODCONTROLE, ESCRITURACAO, NATINFORMACAO, INDSUPFIN, TIPO, "
                 "CODENTGRP",
                 "CODRECEITA", "LPAD(CAST(? AS VARCHAR(6)), 6, '0') || SUBSTRING(CODRECEITA FROM 7)",
                 "CODRECEITA STARTING WITH '000000' AND CHAR_LENGTH(CODRECEITA) = 20"}};
            db::Transacao t(db);
            for (const auto &tb : tabelas) {
                const QString colunas = QString::fromLatin1(tb.colunas);
                QString selecao = colunas;
                selecao.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(tb.original))),
                                QLatin1String(tb.copia));
                long long copiadas = 0;
                for (int k = 1; k <= copias; ++k)
                    copiadas += db.executa({QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE TIPO = ? AND "
                                                           "CODENTGRP = ? AND %4")
                                                .arg(QLatin1String(tb.tabela), colunas, selecao,
                                                     QLatin1String(tb.condicao)),
                                            {tb.original == QLatin1String("CODORGAO") ? db::Valor(qint64(k)) : db::Valor(QString::number(k)),
                                             ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())}});
                std::printf("%s: %lld linhas copiadas\n", tb.tabela, copiadas);
            }
            t.confirma();
        }

        // The same run in the previous year's table form.
        const pad::ContextoPAD nova =
            pad::ExportacaoPAD::valida({.rascunho = {.escopo = ctx.escopo,
                                                     .CNPJ = ctx.CNPJ,
                                                     .NOMEENTIDADE = ctx.NOMEENTIDADE,
                                                     .FILTRO_EMPRESA = ctx.FILTRO_EMPRESA,
                                                     .TIPO_ENTIDADE = ctx.TIPO_ENTIDADE,
                                                     .ano = exercicio,
                                                     .mes = ctx.mes,
                                                     .DtIni = ctx.DtIni,
                                                     .DtFim = ctx.DtFim,
                                                     .pastaSaida = tabela.path(),
                                                     .CaminhoTXTAnt = ctx.CaminhoTXTAnt,
                                                     .ImpArqAntTabela = true,
                                                     .parametros = ctx.parametros}})
                .contexto.value();
        const struct {
            const char *item;
            db::Sql consulta;
        } arquivos[] = {{"BREC_ANT", pad::ConsultaBREC_ANT(ctx.escopo)},
                        {"REC_ANT", pad::ConsultaREC_ANT(ctx.escopo)},
                        {"BRUB_ANT", pad::ConsultaBRUB_ANT(ctx.escopo)},
                        {"BVER_ANT", pad::ConsultaBVER_ANT(ctx.escopo)}};
        for (const auto &a : arquivos) {
            // The floor: the same statement's rows fetched through typed rows
            // and dropped, the cheapest read the database layer has.
            long long n = 0;
            const double tBusca = melhor(repeticoes, [&] {
                n = 0;
                db.percorre(a.consulta, [&](const db::LinhaTipada &) { ++n; });
            });
            // The generator alone: the run's fix-ups and lists are not the file's.
            const pad::GeradorPAD *g = pad::RegistroGeradoresPAD::padrao().gerador(QString::fromLatin1(a.item));
            const double tGera = melhor(repeticoes, [&] { (*g)(nova, exp.servicos()); });
            std::printf("%-8s %8lld registros: busca %.3f s, arquivo %.3f s, razão %.2f (limite 1,50)\n", a.item, n,
                        tBusca, tGera, tGera / tBusca);
        }
        // The scope's previous-period rows are left as the benchmark found them.
        db::Transacao t(db);
        for (const char *tb : {"QORVA_BREC_ANT", "QORVA_REC_ANT", "QORVA_BRUB_ANT", "QORVA_BVER_ANT"})
            db.executa({QStringLiteral("DELETE FROM ") + QLatin1String(tb) +
                            QStringLiteral(" WHERE TIPO = ? AND CODENTGRP = ?"),
                        {ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())}});
        t.confirma();
        return 0;
    } catch (const db::ErroBanco &e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", e.mensagem().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
