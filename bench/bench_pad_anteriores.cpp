// The previous-period data on the large generated municipality: its December
// EMPENHO, LIQUIDAC and PAGAMENT files imported into QORVA_BRUB_ANT against
// reading the three files and inserting the resulting rows through one
// prepared statement (also with ten times as many rows of other scopes in
// the table), and the four previous-period files written from the tables
// against a bare fetch of the same rows, the three small tables first
// enlarged to tens of thousands of rows of the scope. Each figure is taken
// both on the embedded engine and through a Firebird server. The data is
// generated once into build/bench-data (or QORVA_BENCH_DATA) and used in
// place on both sides.
//
// The two sides (Lados.h): the benchmark starts its own server on 127.0.0.1
// (port QORVA_BENCH_PORTA or --porta, 3099 when neither is given) through
// scripts/firebird-test-server.sh and stops it at the end, on failure and on
// a request to end as well; the server side's program folder holds only a
// KVOL.INI naming the server and the data folder. What the figures need is
// made once, through the first side (the December files exported, the rows
// of other scopes added, the four tables filled and enlarged, each removed
// again after its figures). Then each figure's repetitions open one side's
// database, warm it with one untimed pass of what is timed, time one pass
// and close it before the other side's opens; the sides alternate embedded,
// server, embedded... Every figure is each side's median of the repetitions
// (its best beside it), printed with the ratio server/embedded; the ratios
// to the floors are each side's own. The machine's load average is printed
// at the start and at the end.
//
// Usage: bench_pad_anteriores [repetitions] [--arquivos] [--embutido | --servidor] [--porta N]
// (3 repetitions when not given; --arquivos: the four files only, without
// timing the import; --embutido or --servidor measures that side only)

#include "BaseDados.h"
#include "BaseGrande.h"
#include "GeraPAD.h"
#include "GeradoresAnteriores.h"
#include "ImportacaoAnterior.h"
#include "DestinoMensagens.h"
#include "Lados.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <stdexcept>

using namespace qorva;
using bench::Lado;

namespace {

const char *const kUso =
    "Uso: bench_pad_anteriores [repetições] [--arquivos] [--embutido | --servidor] [--porta N]";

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

// One side's database opened for a step: the data module, the PAD run on
// it, and the side checked.
struct Aberta {
    Tdm dm{Tdm::ComPortaoEsquema{}};
    pad::ExportacaoPAD exp;
    db::Conexao &db;

    Aberta(Lado lado, const QString &erros) : exp(dm, nullptr, erros), db(dm.Conexao())
    {
        bench::confereLado(db, lado, "do exercício");
    }
};

// What the figures need, made once: the December files as last year's, the
// import's scope and rules, the rows the import leaves.
struct Preparo {
    QTemporaryDir saida, anterior, tabela, erros;
    std::optional<pad::ContextoPAD> ctx;
    std::optional<pad::ContextoCarga> carga;
    std::optional<pad::RegrasBRUB> regras;
    std::vector<db::Valores> linhas;
    qint64 linhasArquivos = 0;
};

// This December's files, taken as last year's of the next exercise; the
// rows the import leaves, for the floor to insert.
void prepara(Aberta &a, Preparo &p, bool comLinhas)
{
    const QStringList fontes{"EMPENHO", "LIQUIDAC", "PAGAMENT", "BAL_REC", "RECEITA", "BVER_ENC"};
    p.ctx.emplace(contexto(a.exp, a.db, p.saida.path() + QLatin1Char('/'), fontes));
    const pad::ContextoPAD &ctx = *p.ctx;
    std::printf("Exportando os arquivos de dezembro...\n");
    a.exp.GERA_PAD(ctx, fontes);
    for (const char *nome : {"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt", "BAL_REC.txt", "RECEITA.txt",
                             "BVER_ENC.txt"})
        if (!QFile::copy(ctx.caminho(QString::fromLatin1(nome)), QDir(p.anterior.path()).filePath(nome)))
            throw std::runtime_error(std::string("sem ") + nome);
    const int exercicio = ctx.ano + 1;
    p.carga.emplace(pad::ContextoCarga{p.anterior.path(), ctx.escopo, ctx.CNPJ, exercicio});
    p.regras.emplace(pad::RegrasBRUB{ctx.parametros.Municipio, exercicio, true});
    if (!comLinhas)
        return;
    {
        db::Transacao t(a.db, db::ReservaEscrita{{QStringLiteral("QORVA_BRUB_ANT")}});
        pad::BRUB_ANT_IMPORTAR(a.db, *p.carga, *p.regras);
        a.db.paraCada({QStringLiteral("SELECT ") + QLatin1String(kColunasBRUB) +
                           QStringLiteral(" FROM QORVA_BRUB_ANT WHERE TIPO = ? AND CODENTGRP = ?"),
                       {ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())}},
                      [&](const db::Registro &r) {
                          db::Valores v;
                          for (int i = 0; i < r.colunas(); ++i)
                              v.push_back(r.valor(i));
                          p.linhas.push_back(std::move(v));
                      });
        t.desfaz();
    }
    for (const char *nome : {"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt"})
        p.linhasArquivos +=
            pad::ArquivoAnterior::le(QDir(p.anterior.path()).filePath(QString::fromLatin1(nome))).registros();
}

// Ten times as many rows of other scopes in the table (remove: those rows deleted).
void outrosEscopos(db::Conexao &db, const std::vector<db::Valores> &linhas, bool remove)
{
    if (remove) {
        db.executa(QStringLiteral("DELETE FROM QORVA_BRUB_ANT WHERE TIPO = 'G' AND CODENTGRP > 90000"));
        return;
    }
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

// The import against its floor, then with the rows of other scopes; each
// repetition warmed by one untimed import.
void medeImportacao(const bench::PedidoLados &pedido, const bench::PastasDosLados &pastas, Preparo &p)
{
    const std::vector<Lado> lados = pedido.opcoes.lados();
    const int n = pedido.repeticoes;
    bench::Medidas medidasPiso, importacao, cheia;
    bench::Picos picos;
    bench::alternaLados("Importação", n, lados, pastas, [&](Lado lado, int) {
        Aberta a(lado, p.erros.path());
        importa(a.db, *p.carga, *p.regras);
        medidasPiso.anota(lado, bench::segundos([&] { piso(a.db, p.anterior.path(), p.linhas); }));
        importacao.anota(lado, picos.mede(lado, [&] { importa(a.db, *p.carga, *p.regras); }));
    });
    pastas.ativa(lados.front());
    {
        Aberta a(lados.front(), p.erros.path());
        outrosEscopos(a.db, p.linhas, false);
    }
    try {
        bench::alternaLados("Importação com 10x linhas", n, lados, pastas, [&](Lado lado, int) {
            Aberta a(lado, p.erros.path());
            importa(a.db, *p.carga, *p.regras);
            cheia.anota(lado, bench::segundos([&] { importa(a.db, *p.carga, *p.regras); }));
        });
    } catch (...) {
        pastas.ativa(lados.front());
        Aberta a(lados.front(), p.erros.path());
        outrosEscopos(a.db, p.linhas, true);
        throw;
    }
    pastas.ativa(lados.front());
    {
        Aberta a(lados.front(), p.erros.path());
        outrosEscopos(a.db, p.linhas, true);
    }
    std::printf("Linhas dos três arquivos: %lld; linhas de QORVA_BRUB_ANT: %zu\n",
                static_cast<long long>(p.linhasArquivos), p.linhas.size());
    std::printf("Leitura e inserção preparada (piso): %s\n", qPrintable(bench::resumo(medidasPiso, n, true)));
    std::printf("Importação BRUB_ANT: %s\n  razão (limite 2,00): %s\n  pico: %s\n",
                qPrintable(bench::resumo(importacao, n, true)),
                qPrintable(bench::razoes(bench::divide(importacao.mediana(), medidasPiso.mediana()))),
                qPrintable(picos.texto()));
    std::printf("Importação com 10x linhas de outros escopos: %s\n  razão por linha (limite 1,20): %s\n",
                qPrintable(bench::resumo(cheia, n, true)),
                qPrintable(bench::razoes(bench::divide(cheia.mediana(), importacao.mediana()))));
}

// The four tables filled, then the three small ones enlarged.
void preencheTabelas(db::Conexao &db, const Preparo &p)
{
    const pad::ContextoPAD &ctx = *p.ctx;
    pad::PedidoImportacaoAnt pedido;
    pedido.caminhoAnt = p.anterior.path();
    pedido.escopo = ctx.escopo;
    pedido.filtro = ctx.FILTRO_EMPRESA;
    pedido.CNPJ = ctx.CNPJ;
    pedido.nome = ctx.NOMEENTIDADE;
    pedido.exercicio = p.carga->exercicio;
    pedido.itens = {pad::ItemAnterior::BREC_ANT, pad::ItemAnterior::REC_ANT, pad::ItemAnterior::BRUB_ANT,
                    pad::ItemAnterior::BVER_ANT};
    pedido.Municipio = p.regras->Municipio;
    const pad::ResultadoImportacaoAnt r = pad::CarregaArquivosANT(db, pedido);
    if (!r.ok)
        throw std::runtime_error(r.mensagem.toStdString());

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
}

// The scope's previous-period rows are left as the benchmark found them.
void esvaziaTabelas(db::Conexao &db, const pad::ContextoPAD &ctx)
{
    db::Transacao t(db);
    for (const char *tb : {"QORVA_BREC_ANT", "QORVA_REC_ANT", "QORVA_BRUB_ANT", "QORVA_BVER_ANT"})
        db.executa({QStringLiteral("DELETE FROM ") + QLatin1String(tb) +
                        QStringLiteral(" WHERE TIPO = ? AND CODENTGRP = ?"),
                    {ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())}});
    t.confirma();
}

// The four files of one repetition on one side: each file of the table form
// against a bare fetch of its statement, warmed by one untimed pass.
struct ArquivoAnt {
    const char *item;
    db::Sql (*consulta)(const exportacao::Escopo &);
    long long registros = 0;
    bench::Medidas busca, gera;
};

void repeticaoArquivos(Aberta &a, Lado lado, const Preparo &p, std::vector<ArquivoAnt> &arquivos)
{
    const pad::ContextoPAD &ctx = *p.ctx;
    // The same run in the previous year's table form.
    const pad::ContextoPAD nova =
        pad::ExportacaoPAD::valida({.rascunho = {.escopo = ctx.escopo,
                                                 .CNPJ = ctx.CNPJ,
                                                 .NOMEENTIDADE = ctx.NOMEENTIDADE,
                                                 .FILTRO_EMPRESA = ctx.FILTRO_EMPRESA,
                                                 .TIPO_ENTIDADE = ctx.TIPO_ENTIDADE,
                                                 .ano = p.carga->exercicio,
                                                 .mes = ctx.mes,
                                                 .DtIni = ctx.DtIni,
                                                 .DtFim = ctx.DtFim,
                                                 .pastaSaida = p.tabela.path(),
                                                 .CaminhoTXTAnt = ctx.CaminhoTXTAnt,
                                                 .ImpArqAntTabela = true,
                                                 .parametros = ctx.parametros}})
            .contexto.value();
    for (ArquivoAnt &arq : arquivos) {
        const db::Sql consulta = arq.consulta(ctx.escopo);
        // The floor: the same statement's rows fetched through typed rows
        // and dropped, the cheapest read the database layer has.
        const auto busca = [&] {
            arq.registros = 0;
            a.db.percorre(consulta, [&](const db::LinhaTipada &) { ++arq.registros; });
        };
        // The generator alone: the run's fix-ups and lists are not the file's.
        const pad::GeradorPAD *g = pad::RegistroGeradoresPAD::padrao().gerador(QString::fromLatin1(arq.item));
        const auto gera = [&] { (*g)(nova, a.exp.servicos()); };
        busca();
        gera();
        arq.busca.anota(lado, bench::segundos(busca));
        arq.gera.anota(lado, bench::segundos(gera));
    }
}

void medeArquivos(const bench::PedidoLados &pedido, const bench::PastasDosLados &pastas, const Preparo &p)
{
    const std::vector<Lado> lados = pedido.opcoes.lados();
    pastas.ativa(lados.front());
    {
        Aberta a(lados.front(), p.erros.path());
        preencheTabelas(a.db, p);
    }
    std::vector<ArquivoAnt> arquivos{{"BREC_ANT", pad::ConsultaBREC_ANT},
                                    {"REC_ANT", pad::ConsultaREC_ANT},
                                    {"BRUB_ANT", pad::ConsultaBRUB_ANT},
                                    {"BVER_ANT", pad::ConsultaBVER_ANT}};
    const auto esvazia = [&] {
        pastas.ativa(lados.front());
        Aberta a(lados.front(), p.erros.path());
        esvaziaTabelas(a.db, *p.ctx);
    };
    try {
        bench::alternaLados("Arquivos anteriores", pedido.repeticoes, lados, pastas, [&](Lado lado, int) {
            Aberta a(lado, p.erros.path());
            repeticaoArquivos(a, lado, p, arquivos);
        });
    } catch (...) {
        esvazia();
        throw;
    }
    esvazia();
    for (const ArquivoAnt &arq : arquivos)
        std::printf("%-8s %8lld registros (limite 1,50):\n  busca %s\n  arquivo %s\n  razão arquivo/busca: %s\n",
                    arq.item, arq.registros, qPrintable(bench::resumo(arq.busca, pedido.repeticoes, true)),
                    qPrintable(bench::resumo(arq.gera, pedido.repeticoes, true)),
                    qPrintable(bench::razoes(bench::divide(arq.gera.mediana(), arq.busca.mediana()))));
}

void executa(const bench::PedidoLados &pedido)
{
    const bool soArquivos = pedido.bandeiras.contains(QStringLiteral("--arquivos"));
    DestinoMensagensGravadas respostas;
    respostas.resposta = BotaoMensagem::Sim;
    DestinoMensagensNoEscopo sink(&respostas);
    bench::preparaBaseGrande();
    const QString dados = pastaDoPrograma();
    std::printf("dados: %s\n", qPrintable(dados));
    const auto servidor = bench::servidorPara(pedido.opcoes);
    const bench::PastasDosLados pastas(dados, servidor.get());
    const Lado primeiro = pedido.opcoes.lados().front();
    Preparo p;
    pastas.ativa(primeiro);
    {
        Aberta a(primeiro, p.erros.path());
        prepara(a, p, !soArquivos);
    }
    if (!soArquivos)
        medeImportacao(pedido, pastas, p);
    medeArquivos(pedido, pastas, p);
}

} // namespace

int main(int argc, char **argv)
{
    return bench::rodaBenchmark(argc, argv, kUso, 3, {QStringLiteral("--arquivos")}, executa);
}
