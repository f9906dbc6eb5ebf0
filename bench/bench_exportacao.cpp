// The whole December PAD run (every item this version writes, group 1) and
// the LicitaCon run to 31/12 of the large generated municipality, each file
// against a floor measured in the same run, each figure taken both on the
// embedded engine and through a Firebird server. LicitaCon is also run on
// three times the procurement volume, with and without the indexes the
// suite's schema adds for its joins. Every run shows its peak memory beside
// its lines, bytes and documents, so that a run on a smaller municipality
// (QORVA_BENCH_DATA naming its folder) shows whether the peak follows them.
//
// The two sides: the benchmark starts its own server on 127.0.0.1 (port
// QORVA_BENCH_PORTA or --porta, 3099 when neither is given; its root under
// the build folder, bench-servidor-<port>) through
// scripts/firebird-test-server.sh, and stops it at the end, on failure and
// on a request to end as well. Each run works on a fresh copy of the data of
// its own side (the LicitaCon run marks what it sent; the server's copy has
// a KVOL.INI naming the server), the runs alternated embedded, server,
// embedded... Every run figure is the median of the runs (three unless
// --vezes asks for more), a file's peak the largest; every line shows the
// server's figure, the embedded one and the ratio server/embedded. The
// machine's load average is printed at the start and at the end: the
// figures are only as quiet as the machine was.
//
// The floors, each taken on each side on the last run's database, each
// printed as its two halves, the scan and the writing:
// - a table's scan: the server-side execution of a plain scan of the table
//   a file mainly reads, one row back (the journal's with both its amounts
//   summed; a table with attached documents with every blob read to its
//   last byte), the median of three; LicitaCon's scans are those of every
//   table its files read;
// - the writing: the run's bytes written again through the program's own
//   file writer (ArquivoSaida), a text file in pieces of the export text
//   file's buffer, a document whole as the run saves it, into new files,
//   each writing after sync() has put every dirty page of the machine on
//   disk (the run itself starts so); the best of three writings, as the
//   machine's other writers make the syncs swing (the writing is the
//   client's on both sides, so it is taken once);
// - a file's floor: its table's scan plus the writing of its bytes;
// - the journal fetch: the read TCE_4111 makes of the journal, every row
//   fetched through the same typed-row path (Conexao::percorreTabela, read
//   ahead by its helper thread), nothing built or written; the median of
//   three. The whole December run is weighed against a floor that reads the
//   journal once, by this fetch: the other files' table scans, the writing
//   of every file and the fetch (BAL_VER, BVER_ENC and TCE_4111 show their
//   journal scan on their lines, left out of the sum). (A fetch through the
//   generic rows of Conexao::paraCada, a QString, Decimal or QDate made of
//   every column of every row on the caller's thread, costs more than
//   TCE_4111 does whole.)
//   Where that fetch goes is shown beside it: the same rows selected on the
//   server alone (every value read into a block's variables, none sent), in
//   its order and in the table's, and the client's fetch of the first column
//   only, which give the client's cost of a row and of each further column,
//   and the same rows fetched through a statement.
// - the documents' fetch: every document of LicitaCon's tables read to its
//   last byte by the client, through the program's own reading (ahead, by
//   its connections, through a server), nothing written, the median of
//   three; the document files (DOCUMENTO_LIC and DOCUMENTO_CON, which save
//   those documents) are shown against it. The LicitaCon run is weighed
//   against a floor that moves every document's bytes to the client once,
//   as the run must to save them: the plain counts of its tables' rows, the
//   documents' fetch and the writing (the scans that read each document on
//   the server, sending nothing, are printed beside it);
// - the checks before the first file (exp.valida: among them the
//   liquidations with more than one note) are timed in every run, for the
//   December request and for one small item.
// The data is generated once into build/bench-data and build/bench-data-x3
// (or QORVA_BENCH_DATA and QORVA_BENCH_DATA + "-x3").
//
// Usage: bench_exportacao [pad] [licitacon | licitacon-com | licitacon-sem]
//                         [--embutido | --servidor] [--porta N] [--vezes N]
//                         [--sem-copia] [--so-volume] [--cache-frio]
// (pad and licitacon when none is named; licitacon-com runs LicitaCon with
// the indexes only, licitacon-sem without them only; --embutido or
// --servidor runs that side only; --sem-copia, for a municipality too large
// to copy for each side, has the PAD runs read the data where it is and the
// LicitaCon runs copy the year's database only; --so-volume leaves out
// LicitaCon on three times the procurements; --cache-frio, for data larger
// than the machine's file cache, drops that cache (as root) before each run,
// so that every run reads its databases from the disk and the runs of one
// size compare with those of another; the floors are taken as before, on a
// warm cache, so a run's ratio to its floor is then not the figure to read)

#include "ArquivoSaida.h"
#include "ArquivoTexto.h"
#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "ConfiguracaoLicitaCon.h"
#include "Gerador.h"
#include "Encerramento.h"
#include "GeraPAD.h"
#include "GeradoresDiario.h"
#include "GeradoresEmpenho.h"
#include "InstaladorEsquema.h"
#include "Lados.h"
#include "TdmLicitacon.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <unistd.h>

using namespace qorva;

namespace {

using bench::Lado;
using bench::mediana;
using bench::nomeLado;
using bench::Par;
using bench::razoes;
using bench::resetaPico;
using bench::ServidorFirebird;
using bench::statusKb;
using bench::tempos;

double agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using bench::segundos;

// The median of three runs of fn.
double medianaDeTres(const std::function<void()> &fn)
{
    return mediana({segundos(fn), segundos(fn), segundos(fn)});
}

// The median of three figures fn takes itself.
double medianaDeTresMedidas(const std::function<double()> &fn)
{
    return mediana({fn(), fn(), fn()});
}

// A column of a table: the figure, or "-" for a side that did not run.
QByteArray coluna(const std::optional<double> &v, int largura, int casas, double escala = 1)
{
    const QString texto = v ? QString::number(*v * escala, 'f', casas) : QStringLiteral("-");
    return texto.rightJustified(largura).toUtf8();
}

// One file of a run: its time, lines, bytes and the process's peak while it
// was written.
struct Arquivo {
    QString nome, caminho;
    double inicio = 0, tempo = 0;
    int linhas = 0;
    qint64 bytes = 0;
    long picoKb = 0;
};

// Times each file from its status row's appearance to its completion.
class Cronometro : public exportacao::ObservadorExportacao {
public:
    std::vector<Arquivo> arquivos;
    long picoRunKb = 0;

    void linhaStatus(int indice, const exportacao::LinhaStatus &l) override
    {
        if (indice == int(arquivos.size())) {
            arquivos.push_back({l.arquivo, l.caminho, agora()});
            resetaPico();
        }
        Arquivo &a = arquivos[std::size_t(indice)];
        if (l.estado != exportacao::EstadoArquivo::Preenchendo && a.tempo == 0) {
            a.tempo = agora() - a.inicio;
            a.linhas = l.linhas;
            a.caminho = l.caminho;
            a.bytes = QFileInfo(l.caminho).size();
            a.picoKb = statusKb("VmHWM");
            picoRunKb = std::max(picoRunKb, a.picoKb);
        }
    }
};

// The files of several runs of one side as one: each file's median time, its
// largest peak. Every run must have written the same files with the same
// lines.
std::vector<Arquivo> medianaDosArquivos(const std::vector<std::vector<Arquivo>> &rodadas)
{
    std::vector<Arquivo> resultado = rodadas.front();
    for (std::size_t i = 0; i < resultado.size(); ++i) {
        std::vector<double> tempos;
        for (const std::vector<Arquivo> &r : rodadas) {
            if (r.size() != resultado.size() || r[i].nome != resultado[i].nome || r[i].linhas != resultado[i].linhas)
                throw std::runtime_error("Execuções do mesmo pedido gravaram arquivos diferentes.");
            tempos.push_back(r[i].tempo);
            resultado[i].picoKb = std::max(resultado[i].picoKb, r[i].picoKb);
        }
        resultado[i].tempo = mediana(tempos);
    }
    return resultado;
}

// The median of one figure of the runs.
template <typename Rodada>
double medianaDe(const std::vector<Rodada> &rodadas, double Rodada::*campo)
{
    std::vector<double> v;
    for (const Rodada &r : rodadas)
        v.push_back(r.*campo);
    return mediana(v);
}

// Data generated by an earlier build lacks the indexes and the per-connection
// temporary tables the schema added since; the copy gets them, as the suite
// database it stands for carries them.
void completaEsquema(const QString &banco)
{
    for (const QString &nome : schema::completaEsquemaSuite(banco))
        std::fprintf(stderr, "%s: criando %s\n", qPrintable(QFileInfo(banco).fileName()), qPrintable(nome));
}

// What a run's folder takes of the data: a copy of every database, or (for
// data too large to copy for each side, --sem-copia) a copy of the year's
// database only, where LicitaCon marks what it sent, or none (the PAD run
// writes only fix-ups that give the same rows again); a database not copied
// is reached through a link to its folder.
enum class Copia { Tudo, SoDoAno, Nada };

// The year's folder of the data, the one Copia::SoDoAno copies.
bool pastaDoAno(const QString &pasta) { return pasta == QStringLiteral("ARQ%1").arg(bench::kAnoBase); }

// Links dest's top folders that the copy leaves out to the data's own.
void ligaPastas(const QString &origem, const QString &dest, Copia copia)
{
    for (const QFileInfo &d : QDir(origem).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (copia == Copia::SoDoAno && pastaDoAno(d.fileName()))
            continue;
        QDir().mkpath(dest);
        if (!QFile::link(d.absoluteFilePath(), dest + QLatin1Char('/') + d.fileName()))
            throw std::runtime_error(("Não foi possível ligar " + d.absoluteFilePath()).toStdString());
    }
}

// Copies a data folder (KVOL.INI and the databases) to dest, the INI pointing
// at the copy, through the server it names (empty: the embedded engine).
QString copiaDados(const QString &origem, const QString &dest, const QString &servidor, Copia copia)
{
    QDir(dest).removeRecursively();
    if (copia != Copia::Tudo)
        ligaPastas(origem, dest, copia);
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString alvo = dest + f.mid(origem.size());
        const QString topo = f.mid(origem.size() + 1).section(QLatin1Char('/'), 0, 0);
        if (copia == Copia::Nada || (copia == Copia::SoDoAno && !pastaDoAno(topo)))
            continue;
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (!QFile::copy(f, alvo))
            throw std::runtime_error(("Não foi possível copiar " + f).toStdString());
        if (QFileInfo(alvo).fileName().startsWith(QLatin1String("KVOL")) && alvo.endsWith(QLatin1String(".FDB")))
            completaEsquema(alvo);
    }
    bench::gravaKvolDoLado(dest, dest, bench::kAnoBase, servidor);
    return dest;
}

QString preparaDados(const QString &dir, int fator)
{
    if (!QFileInfo::exists(dir + QStringLiteral("/KVOL.INI"))) {
        std::fprintf(stderr, "Gerando a base grande (x%d) em %s...\n", fator, qPrintable(dir));
        datagen::Opcoes o;
        o.tamanho = datagen::Tamanho::Grande;
        o.ano = bench::kAnoBase;
        o.pastaSaida = dir;
        o.substitui = true;
        o.escalaLicitacoes = fator;
        datagen::gera(o);
    }
    return dir;
}

// How each run finds its data: on a copy or in place (--sem-copia), with
// the system's file cache warm or emptied first (--cache-frio).
struct Leitura {
    bool semCopia = false;
    bool cacheFrio = false;
};

// Writes the dirty pages of earlier copies and files out first, so that a
// run and its floor do not pay for each other's writing.
void esvaziaEscritas()
{
    ::sync();
}

// Before a run: the writing of the earlier ones out, and on a cold cache
// the file cache dropped as well.
void preparaRodada(const Leitura &leitura)
{
    if (leitura.cacheFrio)
        bench::esvaziaCacheDoSistema();
    else
        esvaziaEscritas();
}

// The table's blob columns: a count reads none of their pages.
QStringList colunasBlob(db::Conexao &db, const QString &tabela)
{
    QStringList colunas;
    db.paraCada({QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS rf "
                               "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                               "WHERE rf.RDB$RELATION_NAME = ? AND f.RDB$FIELD_TYPE = 261 "
                               "ORDER BY rf.RDB$FIELD_POSITION"),
                {tabela}},
               [&](const db::Registro &r) { colunas << r.texto(0); });
    return colunas;
}

// The server-side execution of a plain scan of a table: every row is read by
// the engine, one row comes back. The journal's full scan also reads both
// amounts, as the figure its files are weighed against was taken; likewise a
// table with blob columns (the attached documents) has every blob read to
// its last byte, which the engine does by walking all of the blob's pages,
// without handing any of it to the client.
double varredura(db::Conexao &db, const QString &tabela)
{
    QString consulta;
    if (tabela == QLatin1String("CONDIA_TCE")) {
        consulta = QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE");
    } else {
        consulta = QStringLiteral("SELECT COUNT(*)");
        for (const QString &c : colunasBlob(db, tabela))
            consulta += QStringLiteral(", SUM(OCTET_LENGTH(SUBSTRING(%1 FROM MAXVALUE(OCTET_LENGTH(%1), 1) FOR 1)))")
                            .arg(c);
        consulta += QStringLiteral(" FROM ") + tabela;
    }
    return segundos([&] { db.primeiro(consulta); });
}

// The client's fetch of every document of the tables, each read to its last
// byte through the program's own path (Conexao::percorre, documents read
// ahead by its connections through a server), nothing written: what the
// document files cannot go below on the side.
double buscaDocumentos(db::Conexao &db, const QStringList &tabelas)
{
    // The tables' blob columns found before the clock starts: only the fetch is timed.
    std::vector<std::pair<QString, db::Conexao::DocumentosAdiante>> leituras;
    for (const QString &t : tabelas) {
        const QStringList blobs = colunasBlob(db, t);
        if (blobs.isEmpty())
            continue;
        db::Conexao::DocumentosAdiante adiante;
        for (int c = 0; c < blobs.size(); ++c)
            adiante.colunas.push_back(c);
        leituras.emplace_back(QStringLiteral("SELECT ") + blobs.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t,
                              std::move(adiante));
    }
    std::array<char, db::LinhaTipada::kSegmentoBlob> sala;
    return segundos([&] {
        for (const auto &[consulta, adiante] : leituras)
            db.percorre(consulta, adiante, [&](const db::LinhaTipada &r) {
                for (int c : adiante.colunas)
                    r.blob(c, [&] { return sala.data(); }, [](QByteArrayView) {});
            });
    });
}

// The plain count alone, for the journal's files printed beside it.
double contagem(db::Conexao &db, const QString &tabela)
{
    return segundos([&] { db.primeiro(QStringLiteral("SELECT COUNT(*) FROM ") + tabela); });
}

// A file a run wrote: its size, and whether the run saved it whole at once
// (a document) or as a text file, in pieces of its writer's buffer.
struct Gravado {
    qint64 bytes = 0;
    bool inteiro = false;
};

// The best of three writings of the files, each into a new file through the
// program's writer, each writing after the dirty pages of the machine went
// to disk (and nothing of its own left for the next). The best, not the
// median: the syncs of hundreds of MB swing with the machine's other writers.
double escrita(const QString &pasta, const std::vector<Gravado> &arquivos)
{
    qint64 maior = 0;
    for (const Gravado &g : arquivos)
        maior = std::max(maior, g.inteiro ? g.bytes : qint64(exportacao::ArquivoTexto::kBuffer));
    const QByteArray bytes(maior, 'x');
    const QString dir = pasta + QStringLiteral("/piso-escrita");
    std::vector<double> tempos;
    for (int vez = 0; vez < 3; ++vez) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        esvaziaEscritas();
        tempos.push_back(segundos([&] {
            int n = 0;
            for (const Gravado &g : arquivos) {
                const QString caminho = dir + QLatin1Char('/') + QString::number(n++);
                if (g.inteiro) {
                    GravaArquivo(caminho, QByteArrayView(bytes.constData(), g.bytes));
                    continue;
                }
                ArquivoSaida f(caminho);
                for (qint64 feito = 0; feito < g.bytes; feito += exportacao::ArquivoTexto::kBuffer)
                    f.escreve(QByteArrayView(bytes.constData(),
                                             std::min<qint64>(g.bytes - feito, exportacao::ArquivoTexto::kBuffer)));
                f.fecha();
            }
        }));
        QDir(dir).removeRecursively();
    }
    return *std::min_element(tempos.begin(), tempos.end());
}

double escrita(const QString &pasta, qint64 bytes) { return escrita(pasta, {Gravado{bytes, false}}); }

// The table each PAD file mainly reads.
const std::map<QString, QString> kTabelaPAD = {
    {QStringLiteral("EMPENHO.txt"), QStringLiteral("DESPES")},
    {QStringLiteral("LIQUIDAC.txt"), QStringLiteral("DESSUB")},
    {QStringLiteral("PAGAMENT.txt"), QStringLiteral("RATEIO_PAGAMENTO")},
    {QStringLiteral("BAL_REC.txt"), QStringLiteral("RECEIT")},
    {QStringLiteral("RECEITA.txt"), QStringLiteral("RECEIT")},
    {QStringLiteral("BAL_DESP.txt"), QStringLiteral("DESPES")},
    {QStringLiteral("BAL_VER.txt"), QStringLiteral("CONDIA_TCE")},
    {QStringLiteral("BVER_ENC.txt"), QStringLiteral("CONDIA_TCE")},
    {QStringLiteral("RD_EXTRA.txt"), QStringLiteral("EXTMOV")},
    {QStringLiteral("DECRETO.txt"), QStringLiteral("DESALD")},
    {QStringLiteral("ORGAO.TXT"), QStringLiteral("TABUNIDADE")},
    {QStringLiteral("UNIORCAM.TXT"), QStringLiteral("TABUNIDADE")},
    {QStringLiteral("FUNCAO.TXT"), QStringLiteral("DESDIS")},
    {QStringLiteral("SUBFUNC.TXT"), QStringLiteral("DESDIS")},
    {QStringLiteral("PROGRAMA.TXT"), QStringLiteral("DESDIS")},
    {QStringLiteral("PROJATIV.TXT"), QStringLiteral("DESDIS")},
    {QStringLiteral("RUBRICA.txt"), QStringLiteral("DESPES")},
    {QStringLiteral("RECURSO.txt"), QStringLiteral("DESDIS")},
    {QStringLiteral("CREDOR.TXT"), QStringLiteral("DESFOR")},
    {QStringLiteral("CTA_DISP.txt"), QStringLiteral("DESCON_DETALHE")},
    {QStringLiteral("CTA_OPER.txt"), QStringLiteral("DESCON")},
    {QStringLiteral("TCE_4111.txt"), QStringLiteral("CONDIA_TCE")},
    {QStringLiteral("CADASTRO.txt"), QStringLiteral("QORVA_CADASTRO")},
    {QStringLiteral("LEIAME.txt"), QStringLiteral("QORVA_CADASTRO")},
};

const QStringList kItensPAD = QStringLiteral(
    "EMPENHO,LIQUIDAC,PAGAMENT,BAL_REC,RECEITA,BAL_DESP,BAL_VER,BVER_ENC,RD_EXTRA,DECRETO,ORGAO,UNIORCAM,FUNCAO,"
    "SUBFUNC,PROGRAMA,PROJATIV,RUBRICA,RECURSO,CREDOR,CTA_DISP,CTA_OPER,TCE_4111")
                                  .split(QLatin1Char(','));

// A run that did not write all its files (a full disk, a stop) gives no figures.
void exigeConcluida(exportacao::Desfecho desfecho, const QString &mensagem)
{
    if (desfecho == exportacao::Desfecho::FalhaGravacao || desfecho == exportacao::Desfecho::Cancelado ||
        desfecho == exportacao::Desfecho::CanceladoUsuario)
        throw std::runtime_error(("A execução não terminou: " + mensagem).toStdString());
}

// The journal fetched as TCE_4111 fetches it: its read, with the scope
// tested by the engine unless the scope holds every entity (as the generator
// decides), every row through the typed-row path, nothing built or written.
// Answers the time, the rows and whether the read took every entity's
// entries (the scope holding them all).
std::tuple<double, long long, bool> buscaDiario(db::Conexao &db, const pad::ContextoPAD &ctx)
{
    const std::vector<int> &escopo = ctx.FILTRO_EMPRESA.codigos();
    bool todas = !escopo.empty();
    db.percorre(QStringLiteral("select EMPRESA from TABEMPRESA"), [&](const db::LinhaTipada &r) {
        todas = todas && std::find(escopo.begin(), escopo.end(), r.inteiro(0)) != escopo.end();
    });
    const db::LeituraTabela leitura = pad::LeituraTCE_4111(ctx, !todas);
    long long linhas = 0;
    const double t = medianaDeTres([&] {
        linhas = 0;
        db.percorreTabela(leitura, [&](const db::LinhaTipada &) { ++linhas; });
    });
    return {t, linhas, todas};
}

// Where the journal fetch spends its time, on the read TCE_4111 makes when
// the scope holds every entity: the same rows selected on the server alone,
// every column of every row read into the variables of a block and none
// sent, in the read's order and in the table's own, and with its first
// column only; the client's fetch of the first column only through the same
// read; and the same rows fetched through a statement (the statement layer
// TCE_4111 no longer goes through). With the journal fetch (every column)
// they give the client's cost of a row and of each further column. The
// median of three each.
struct DecomposicaoDiario {
    long long colunas = 0;
    double servidor = 0, servidorNatural = 0, servidorUma = 0, buscaUma = 0, buscaConsulta = 0;
};

DecomposicaoDiario decomposicaoDiario(db::Conexao &db, const pad::ContextoPAD &ctx, long long linhas)
{
    const db::LeituraTabela leitura = pad::LeituraTCE_4111(ctx, false);
    QStringList colunas;
    for (const QString &c : leitura.colunas)
        colunas << QStringLiteral("a.") + c;
    const QString natural =
        QStringLiteral(" from %1 a where a.%2 is not null").arg(leitura.tabela, leitura.ordem);
    const QString resto = natural + QStringLiteral(" order by a.") + leitura.ordem;
    // The statement as a block on the server: every value into a variable of its column's type.
    auto noServidor = [&](const QStringList &cols, const QString &deOnde) {
        QString declara, para;
        for (int i = 0; i < cols.size(); ++i) {
            declara += QStringLiteral("DECLARE V%1 TYPE OF COLUMN %2.%3; ")
                           .arg(i)
                           .arg(leitura.tabela, cols[i].section(QLatin1Char('.'), 1));
            para += (i ? QStringLiteral(", :V") : QStringLiteral(":V")) + QString::number(i);
        }
        const QString bloco = QStringLiteral("EXECUTE BLOCK RETURNS (N BIGINT) AS ") + declara +
                              QStringLiteral("BEGIN N = 0; FOR SELECT ") + cols.join(QStringLiteral(", ")) + deOnde +
                              QStringLiteral(" INTO ") + para + QStringLiteral(" DO N = N + 1; SUSPEND; END");
        long long n = 0;
        const double t = medianaDeTres([&] { db.percorre(bloco, [&](const db::LinhaTipada &r) { n = r.inteiro(0); }); });
        if (n != linhas)
            throw std::runtime_error("A decomposição da busca do diário contou outras linhas.");
        return t;
    };
    DecomposicaoDiario d;
    d.colunas = colunas.size();
    d.servidor = noServidor(colunas, resto);
    d.servidorNatural = noServidor(colunas, natural);
    d.servidorUma = noServidor({colunas.front()}, resto);
    db::LeituraTabela uma = leitura;
    uma.colunas = QStringList{leitura.colunas.front()};
    d.buscaUma = medianaDeTres([&] { db.percorreTabela(uma, [](const db::LinhaTipada &) {}); });
    const QString consulta = QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + resto;
    d.buscaConsulta = medianaDeTres([&] { db.percorre(consulta, [](const db::LinhaTipada &) {}); });
    return d;
}

// The tables the LicitaCon files read.
const QStringList kTabelasLicitaCon = QStringLiteral(
    "CADLIC,CADLICITACAO,CADPROLIC,CADLOTELIC,CADPRO_STATUS,CADPRO_FINAL,CADPRO_PROPOSTA,PROLIC,PROLICS,"
    "LICITCOMISS,COMISSAO,MEMBROS,QORVA_EVENTO,QORVA_DOCUMENTO,CONTRATOS,CONTRATOSITEMLICIT,CONTRATOSADITAMENTO,"
    "CONTRATOSAPOSTILAMENTO,CONTRATOS_DOTACAO,CONTRATOS_RESPONSAVEL,DESFOR,DESDIS")
                                          .split(QLatin1Char(','));

// The indexes the suite's schema adds for the LicitaCon joins.
const QStringList kIndicesLicitaCon = QStringLiteral(
    "IX_QORVA_EVENTO_NUMLIC,IX_QORVA_EVENTO_CONTRATO,IX_QORVA_DOCUMENTO_EVENTO,IX_CONTRATOS_NUMLIC,"
    "IX_CONTRATOSITEMLICIT_CONTRATO,IX_DESFOR_INSMF")
                                          .split(QLatin1Char(','));

// The three movement files, with the statement each reads.
const std::pair<const char *, db::Sql (*)(const pad::ContextoPAD &, bool)> kMovimentos[] = {
    {"EMPENHO.txt", pad::ConsultaEMPENHO}, {"LIQUIDAC.txt", pad::ConsultaLIQUIDAC},
    {"PAGAMENT.txt", pad::ConsultaPAGAMENT}};

const QString kDiario = QStringLiteral("CONDIA_TCE");

QString tabelaPAD(const Arquivo &a)
{
    const auto t = kTabelaPAD.find(QFileInfo(a.caminho).fileName());
    return t == kTabelaPAD.end() ? QString() : t->second;
}

// One PAD run of one side.
struct RodadaPAD {
    std::vector<Arquivo> arquivos;
    double total = 0, validacao = 0, validacaoPequena = 0;
    long picoKb = 0;
};

// One side's floors, taken on its last run's database.
struct PisosPAD {
    std::map<QString, double> varreduras; // by table
    double contagemDiario = 0;
    // Rows and time of the statement of each movement file (kMovimentos).
    std::vector<std::pair<long long, double>> movimentos;
    double busca = 0, agrupada = 0;
    long long linhasDiario = 0;
    std::optional<DecomposicaoDiario> decomposicao;
};

// One side's figures: the median of its runs and its floors.
struct MedidasPAD {
    std::vector<Arquivo> arquivos;
    double total = 0, validacao = 0, validacaoPequena = 0;
    long picoKb = 0;
    PisosPAD pisos;
};

// The scans of the files' tables, each table once; the movement files'
// statements and the journal fetched bare; one grouped pass over the journal
// on the trial balances' keys. The median of three each.
PisosPAD medePisosPAD(db::Conexao &db, const pad::ContextoPAD &ctx, const std::vector<Arquivo> &arquivos)
{
    PisosPAD p;
    for (const Arquivo &a : arquivos) {
        const QString tabela = tabelaPAD(a);
        if (!tabela.isEmpty() && !p.varreduras.count(tabela))
            p.varreduras[tabela] = medianaDeTresMedidas([&] { return varredura(db, tabela); });
    }
    p.contagemDiario = medianaDeTresMedidas([&] { return contagem(db, kDiario); });
    for (const auto &[nome, consulta] : kMovimentos) {
        const db::Sql c = consulta(ctx, true);
        long long n = 0;
        const double t = medianaDeTres([&] {
            n = 0;
            db.percorre(c, [&](const db::LinhaTipada &) { ++n; });
        });
        p.movimentos.emplace_back(n, t);
    }
    bool todas = false;
    std::tie(p.busca, p.linhasDiario, todas) = buscaDiario(db, ctx);
    const QDate fim(bench::kAnoBase, 12, 31);
    p.agrupada = medianaDeTres([&] {
        db.paraCada({QStringLiteral("SELECT a.UG, a.BALCO, SUM(a.DEBIT), SUM(a.CREDI) FROM CONDIA_TCE a "
                                   "WHERE a.DATAE <= ? GROUP BY a.UG, a.BALCO"),
                    {fim}},
                   [&](const db::Registro &) {});
    });
    if (todas)
        p.decomposicao = decomposicaoDiario(db, ctx, p.linhasDiario);
    return p;
}

// One December run of one side on a fresh copy of the data, the checks
// before it timed; its floors taken after it when asked for.
RodadaPAD rodaPAD(const QString &dados, const QString &trabalho, Lado lado, const QString &servidor,
                  const Leitura &leitura, PisosPAD *pisos)
{
    const QString home = copiaDados(dados, trabalho + QStringLiteral("/pad-") + QLatin1String(nomeLado(lado)),
                                    servidor, leitura.semCopia ? Copia::Nada : Copia::Tudo);
    definePastaDoPrograma(home);
    Tdm dm{Tdm::ComPortaoEsquema{}};
    pad::ExportacaoPAD exp(dm);
    Cronometro cron;
    exp.setObservador(&cron);
    pad::PedidoPAD pedido;
    pedido.gerarPor = exportacao::TipoEscopo::Grupo;
    pedido.grupo = QStringLiteral("1");
    pedido.mes = 12;
    pedido.itens = kItensPAD;
    pedido.raiz = trabalho + QStringLiteral("/pad-saida");
    QDir(pedido.raiz).removeRecursively();
    // The checks the window makes before the first file, for this request
    // and for one small item.
    RodadaPAD r;
    std::optional<pad::ValidacaoPAD> v;
    r.validacao = segundos([&] { v.emplace(exp.valida(pedido)); });
    if (v->recusado)
        throw std::runtime_error(("Pedido recusado: " + v->mErro.join(QLatin1Char(' '))).toStdString());
    pad::PedidoPAD pequeno = pedido;
    pequeno.itens = {QStringLiteral("ORGAO")};
    r.validacaoPequena = segundos([&] { exp.valida(pequeno); });
    preparaRodada(leitura);
    resetaPico();
    pad::ResultadoPAD resultado;
    r.total = segundos([&] { resultado = exp.GERA_PAD(*v->contexto, kItensPAD); });
    exigeConcluida(resultado.desfecho, resultado.mensagem);
    // The files have given their sizes; the floors' writing does not need
    // their room as well.
    QDir(pedido.raiz).removeRecursively();
    r.arquivos = cron.arquivos;
    r.picoKb = cron.picoRunKb;
    if (pisos)
        *pisos = medePisosPAD(exp.db(), *v->contexto, r.arquivos);
    return r;
}

// The runs alternated between the sides, each side's floors after its last.
std::map<Lado, MedidasPAD> medePAD(const QString &dados, const QString &trabalho, const std::vector<Lado> &lados,
                                   int vezes, const QString &servidor, const Leitura &leitura)
{
    std::map<Lado, std::vector<RodadaPAD>> rodadas;
    std::map<Lado, MedidasPAD> medidas;
    for (int vez = 1; vez <= vezes; ++vez)
        for (Lado lado : lados) {
            std::fprintf(stderr, "PAD: execução %d de %d, %s\n", vez, vezes, nomeLado(lado));
            rodadas[lado].push_back(rodaPAD(dados, trabalho, lado, lado == Lado::Servidor ? servidor : QString(),
                                            leitura, vez == vezes ? &medidas[lado].pisos : nullptr));
            // One copy of the data at a time: a run's copy goes once its figures are taken.
            QDir(trabalho + QStringLiteral("/pad-") + QLatin1String(nomeLado(lado))).removeRecursively();
        }
    for (auto &[lado, m] : medidas) {
        const std::vector<RodadaPAD> &rs = rodadas[lado];
        std::vector<std::vector<Arquivo>> arquivos;
        for (const RodadaPAD &r : rs) {
            arquivos.push_back(r.arquivos);
            m.picoKb = std::max(m.picoKb, r.picoKb);
        }
        m.arquivos = medianaDosArquivos(arquivos);
        m.total = medianaDe(rs, &RodadaPAD::total);
        m.validacao = medianaDe(rs, &RodadaPAD::validacao);
        m.validacaoPequena = medianaDe(rs, &RodadaPAD::validacaoPequena);
    }
    return medidas;
}

// A figure of each side that ran.
template <typename M, typename F>
Par par(const std::map<Lado, M> &m, F f)
{
    Par p;
    if (const auto it = m.find(Lado::Embutido); it != m.end())
        p.embutido = f(it->second);
    if (const auto it = m.find(Lado::Servidor); it != m.end())
        p.servidor = f(it->second);
    return p;
}

// Both sides' files must be the same bytes: the same run on the same data.
void confereTamanhos(const std::map<Lado, std::vector<Arquivo>> &porLado)
{
    if (porLado.size() < 2)
        return;
    const std::vector<Arquivo> &a = porLado.begin()->second, &b = porLado.rbegin()->second;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i].nome != b[i].nome || a[i].bytes != b[i].bytes)
            std::printf("aviso: %s tem %lld bytes no embutido e %lld pelo servidor\n", qPrintable(a[i].nome),
                        static_cast<long long>(a[i].bytes), static_cast<long long>(b[i].bytes));
    if (a.size() != b.size())
        std::printf("aviso: %zu arquivos no embutido e %zu pelo servidor\n", a.size(), b.size());
}

// The table of the files: each side's time, each floor's two halves, each
// side's ratio to its floor. Answers the writing of each file, in order.
std::vector<double> imprimeTabelaPAD(const std::map<Lado, MedidasPAD> &m, const QString &pasta)
{
    const std::vector<Arquivo> &referencia = m.begin()->second.arquivos;
    std::printf("%-22s %9s %12s %8s %9s %9s %7s %-17s %9s %9s %9s %7s %7s\n", "arquivo", "linhas", "bytes", "pico MB",
                "srv ms", "emb ms", "srv/emb", "piso:tabela", "varr srv", "varr emb", "escrita", "x piso", "x piso");
    std::printf("%-22s %9s %12s %8s %9s %9s %7s %-17s %9s %9s %9s %7s %7s\n", "", "", "", "", "", "", "", "", "ms",
                "ms", "ms", "srv", "emb");
    std::vector<double> escritas;
    for (std::size_t i = 0; i < referencia.size(); ++i) {
        const Arquivo &a = referencia[i];
        const QString tabela = tabelaPAD(a);
        const double w = escrita(pasta, a.bytes);
        escritas.push_back(w);
        const Par tempo = par(m, [&](const MedidasPAD &s) { return s.arquivos.at(i).tempo; });
        const Par varr = par(m, [&](const MedidasPAD &s) {
            return tabela.isEmpty() ? 0.0 : s.pisos.varreduras.at(tabela);
        });
        const Par pico = par(m, [&](const MedidasPAD &s) { return double(s.arquivos.at(i).picoKb); });
        const double picoKb = std::max(pico.embutido.value_or(0), pico.servidor.value_or(0));
        auto razao = [&](const std::optional<double> &t, const std::optional<double> &v) -> std::optional<double> {
            if (!t || !v || *v + w <= 0)
                return std::nullopt;
            return *t / (*v + w);
        };
        std::optional<double> srvEmb;
        if (tempo.servidor && tempo.embutido && *tempo.embutido > 0)
            srvEmb = *tempo.servidor / *tempo.embutido;
        std::printf("%-22s %9d %12lld %8.1f %s %s %s %-17s %s %s %9.1f %s %s\n", qPrintable(a.nome), a.linhas,
                    static_cast<long long>(a.bytes), picoKb / 1024, coluna(tempo.servidor, 9, 0, 1000).constData(),
                    coluna(tempo.embutido, 9, 0, 1000).constData(), coluna(srvEmb, 7, 2).constData(),
                    qPrintable(tabela == kDiario ? tabela + QLatin1Char('*') : tabela),
                    coluna(varr.servidor, 9, 1, 1000).constData(), coluna(varr.embutido, 9, 1, 1000).constData(),
                    w * 1000, coluna(razao(tempo.servidor, varr.servidor), 7, 2).constData(),
                    coluna(razao(tempo.embutido, varr.embutido), 7, 2).constData());
    }
    std::printf("(varredura: mediana de 3; escrita: a melhor de 3, a mesma nos dois lados. *: o diário entra no piso "
                "da execução uma só vez, pela sua busca)\n");
    return escritas;
}

// The time of one side's files named by one of the prefixes.
double tempoArquivos(const MedidasPAD &s, const QStringList &prefixos)
{
    double t = 0;
    for (const Arquivo &a : s.arquivos)
        for (const QString &p : prefixos)
            if (a.nome.startsWith(p) || QFileInfo(a.caminho).fileName() == p) {
                t += a.tempo;
                break;
            }
    return t;
}

// Where the movement files and the journal's files spend their time.
void detalhesPAD(const std::map<Lado, MedidasPAD> &m, double escritaTce)
{
    std::printf("\n");
    for (std::size_t i = 0; i < std::size(kMovimentos); ++i) {
        const QString nome = QLatin1String(kMovimentos[i].first);
        std::printf("busca da consulta de %s (%lld linhas, linhas tipadas): %s; o arquivo: %s\n", qPrintable(nome),
                    m.begin()->second.pisos.movimentos.at(i).first,
                    qPrintable(tempos(par(m, [&](const MedidasPAD &s) { return s.pisos.movimentos.at(i).second; }))),
                    qPrintable(tempos(par(m, [&](const MedidasPAD &s) { return tempoArquivos(s, {nome}); }))));
    }
    const QStringList tce = {QStringLiteral("TCE_4111")};
    const Par tempoTce = par(m, [&](const MedidasPAD &s) { return tempoArquivos(s, tce); });
    if (tempoTce.embutido.value_or(0) > 0 || tempoTce.servidor.value_or(0) > 0) {
        const auto vezes = [&](const std::function<double(const PisosPAD &)> &piso) {
            return par(m, [&](const MedidasPAD &s) { return tempoArquivos(s, tce) / (piso(s.pisos) + escritaTce); });
        };
        std::printf("\nTCE_4111: %s (escrita %.0f ms)\n  x o piso (varredura com os dois valores + escrita): %s\n"
                    "  x a contagem simples + escrita: %s\n  x a busca do diário + escrita: %s\n",
                    qPrintable(tempos(tempoTce)), escritaTce * 1000,
                    qPrintable(razoes(vezes([&](const PisosPAD &p) { return p.varreduras.at(kDiario); }))),
                    qPrintable(razoes(vezes([](const PisosPAD &p) { return p.contagemDiario; }))),
                    qPrintable(razoes(vezes([](const PisosPAD &p) { return p.busca; }))));
    }
    std::printf("\nbusca do diário como TCE_4111 a faz (%lld linhas, linhas tipadas): %s\n"
                "passada agrupada do diário: %s\n",
                m.begin()->second.pisos.linhasDiario,
                qPrintable(tempos(par(m, [](const MedidasPAD &s) { return s.pisos.busca; }))),
                qPrintable(tempos(par(m, [](const MedidasPAD &s) { return s.pisos.agrupada; }))));
    const QStringList balancetes = {QStringLiteral("BAL_VER"), QStringLiteral("BVER_ENC")};
    std::printf("BAL_VER + BVER_ENC: %s; x a passada agrupada: %s\n",
                qPrintable(tempos(par(m, [&](const MedidasPAD &s) { return tempoArquivos(s, balancetes); }))),
                qPrintable(razoes(par(m, [&](const MedidasPAD &s) {
                    return s.pisos.agrupada > 0 ? tempoArquivos(s, balancetes) / s.pisos.agrupada : 0.0;
                }))));
}

// The journal fetch taken apart, when the scope holds every entity.
void decomposicaoPAD(const std::map<Lado, MedidasPAD> &m)
{
    const MedidasPAD &primeiro = m.begin()->second;
    if (!primeiro.pisos.decomposicao) {
        std::printf("decomposição da busca do diário: o escopo não tem todas as entidades, não medida\n");
        return;
    }
    const long long linhas = primeiro.pisos.linhasDiario, colunas = primeiro.pisos.decomposicao->colunas;
    const auto figura = [&](double DecomposicaoDiario::*campo) {
        return tempos(par(m, [&](const MedidasPAD &s) { return (*s.pisos.decomposicao).*campo; }));
    };
    // The client's cost of a row, and of each further column of a row.
    const Par porLinha = par(m, [&](const MedidasPAD &s) {
        const DecomposicaoDiario &d = *s.pisos.decomposicao;
        return linhas > 0 ? (d.buscaUma - d.servidorUma) / double(linhas) : 0.0;
    });
    const Par porColuna = par(m, [&](const MedidasPAD &s) {
        const DecomposicaoDiario &d = *s.pisos.decomposicao;
        return linhas > 0 && colunas > 1 ? ((s.pisos.busca - d.servidor) - (d.buscaUma - d.servidorUma)) /
                                               double(linhas) / double(colunas - 1)
                                         : 0.0;
    });
    const auto micro = [](const std::optional<double> &v, double escala) {
        return v ? QString::number(*v * escala, 'f', 2) : QStringLiteral("-");
    };
    std::printf("decomposição da busca do diário (%lld linhas, %lld colunas; mediana de 3):\n"
                "  no servidor, cada valor lido e nada enviado, na ordem da leitura: %s\n"
                "  o mesmo na ordem da tabela: %s\n  o mesmo, só a primeira coluna: %s\n"
                "  busca pelo cliente só da primeira coluna: %s\n  as mesmas linhas por uma consulta: %s\n"
                "  o cliente custa por linha: servidor %s us, embutido %s us; por coluna a mais e linha: "
                "servidor %s ns, embutido %s ns\n",
                linhas, colunas, qPrintable(figura(&DecomposicaoDiario::servidor)),
                qPrintable(figura(&DecomposicaoDiario::servidorNatural)),
                qPrintable(figura(&DecomposicaoDiario::servidorUma)), qPrintable(figura(&DecomposicaoDiario::buscaUma)),
                qPrintable(figura(&DecomposicaoDiario::buscaConsulta)), qPrintable(micro(porLinha.servidor, 1e6)),
                qPrintable(micro(porLinha.embutido, 1e6)), qPrintable(micro(porColuna.servidor, 1e9)),
                qPrintable(micro(porColuna.embutido, 1e9)));
}

// The December run on each side, against a floor that reads the journal
// once: the scans of the other files' tables, the journal fetch and the
// writing of every file.
void relataPAD(const std::map<Lado, MedidasPAD> &m, const QString &pasta, int vezes)
{
    std::map<Lado, std::vector<Arquivo>> porLado;
    for (const auto &[lado, s] : m)
        porLado[lado] = s.arquivos;
    std::printf("\nPAD, grupo 1, dezembro (mediana de %d execuções de cada lado, alternadas)\n", vezes);
    confereTamanhos(porLado);
    std::printf("validação antes do primeiro arquivo: %s\n  só ORGAO: %s\n",
                qPrintable(tempos(par(m, [](const MedidasPAD &s) { return s.validacao; }))),
                qPrintable(tempos(par(m, [](const MedidasPAD &s) { return s.validacaoPequena; }))));
    const std::vector<double> escritas = imprimeTabelaPAD(m, pasta);
    const std::vector<Arquivo> &referencia = m.begin()->second.arquivos;
    double escritaTotal = 0, escritaTce = 0;
    long long linhas = 0;
    qint64 bytes = 0;
    for (std::size_t i = 0; i < referencia.size(); ++i) {
        escritaTotal += escritas[i];
        linhas += referencia[i].linhas;
        bytes += referencia[i].bytes;
        if (referencia[i].nome.startsWith(QLatin1String("TCE_4111")))
            escritaTce = escritas[i];
    }
    detalhesPAD(m, escritaTce);
    decomposicaoPAD(m);
    // Each table a file reads is counted with its file, the journal's files
    // left to the one fetch.
    const auto varredurasDe = [](const MedidasPAD &s) {
        double v = 0;
        for (const Arquivo &a : s.arquivos) {
            const QString tabela = tabelaPAD(a);
            if (!tabela.isEmpty() && tabela != kDiario)
                v += s.pisos.varreduras.at(tabela);
        }
        return v;
    };
    const auto pisoDe = [&](const MedidasPAD &s) { return varredurasDe(s) + s.pisos.busca + escritaTotal; };
    std::printf("\nexecução inteira: %s; %lld linhas, %lld bytes, pico %s MB\n",
                qPrintable(tempos(par(m, [](const MedidasPAD &s) { return s.total; }))), linhas,
                static_cast<long long>(bytes),
                qPrintable(razoes(par(m, [](const MedidasPAD &s) { return double(s.picoKb) / 1024; }))));
    std::printf("piso da execução, o diário lido uma vez:\n  varredura das tabelas dos outros arquivos: %s\n"
                "  + busca do diário: %s\n  + escrita de todos os arquivos (a melhor de 3): %.0f ms\n  = %s\n"
                "execução inteira / piso: %s\n",
                qPrintable(tempos(par(m, varredurasDe))),
                qPrintable(tempos(par(m, [](const MedidasPAD &s) { return s.pisos.busca; }))), escritaTotal * 1000,
                qPrintable(tempos(par(m, pisoDe))),
                qPrintable(razoes(par(m, [&](const MedidasPAD &s) { return s.total / pisoDe(s); }))));
}

// One LicitaCon run of one side.
struct RodadaLicitaCon {
    std::vector<Arquivo> arquivos;
    std::vector<Gravado> gravados;
    double tempo = 0, antes = 0, depois = 0, marcacao = 0;
    long picoKb = 0;
    long long linhas = 0, documentos = 0;
    qint64 bytes = 0, arquivosGravados = 0, maiorDocumento = 0;
};

// One side's scans of the tables the files read, taken on its last run's
// database: with the documents read to their last byte on the server, and
// the counts alone; the client's fetch of the documents.
struct PisoLicitaCon {
    double varreduras = 0, contagens = 0;
    double buscaDocumentos = 0;

    // The floor's scans: the counts and that fetch.
    double contagensEBusca() const { return contagens + buscaDocumentos; }
};

// One side's figures: the median of its runs and its floor.
struct MedidasLicitaCon {
    RodadaLicitaCon rodada;
    PisoLicitaCon piso;
};

// The run's files: the text files are those of the status rows, the rest
// the documents saved with them.
void contaGravados(const QString &pasta, RodadaLicitaCon &r)
{
    std::set<QString> textos;
    for (const Arquivo &a : r.arquivos) {
        textos.insert(QFileInfo(a.caminho).absoluteFilePath());
        r.linhas += a.linhas;
    }
    QDirIterator it(pasta, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const bool documento = !textos.contains(f.absoluteFilePath());
        r.gravados.push_back({f.size(), documento});
        r.bytes += f.size();
        ++r.arquivosGravados;
        if (documento) {
            ++r.documentos;
            r.maiorDocumento = std::max(r.maiorDocumento, f.size());
        }
    }
}

// One run to 31/12 of one side on a fresh copy of the data (without the
// join indexes when asked), the marking timed on its own; its floor's scans
// taken after it when asked for.
RodadaLicitaCon rodaLicitaCon(const QString &dados, const QString &trabalho, Lado lado, const QString &servidor,
                              bool indices, const Leitura &leitura, PisoLicitaCon *piso)
{
    const QString home = copiaDados(dados, trabalho + QStringLiteral("/licitacon-") + QLatin1String(nomeLado(lado)),
                                    servidor, leitura.semCopia ? Copia::SoDoAno : Copia::Tudo);
    if (!indices) {
        // Only the database's owner may drop an index; on the copy, before a
        // server opens it.
        db::Conexao d;
        d.abre(home + QStringLiteral("/ARQ%1/KVOL%1.FDB").arg(bench::kAnoBase), QStringLiteral("SYSDBA"),
               QStringLiteral("masterkey"));
        for (const QString &i : kIndicesLicitaCon)
            d.executa(QStringLiteral("DROP INDEX ") + i);
    }
    definePastaDoPrograma(home);
    Tdm dm{Tdm::ComPortaoEsquema{}};
    licitacon::TdmLicitacon lic(dm);
    // A benchmark: the user's window settings are not its to change.
    lic.arquivoConfiguracao.clear();
    Cronometro cron;
    lic.setObservador(&cron);
    licitacon::PedidoLicitaCon pedido;
    pedido.gerarPor = exportacao::TipoEscopo::Grupo;
    pedido.codigo = 1;
    pedido.fim = QDate(bench::kAnoBase, 12, 31);
    pedido.pasta = trabalho + QStringLiteral("/licitacon-saida");
    QDir(pedido.pasta).removeRecursively();
    pedido.parametros = licitacon::ParametrosLicitaCon::carrega(dm.Conexao());
    const auto validacao = lic.valida(pedido);
    if (!validacao.contexto)
        throw std::runtime_error(("Pedido recusado: " + validacao.mErro.join(QLatin1Char(' '))).toStdString());
    // The program's generators, the marking timed on its own.
    RodadaLicitaCon r;
    licitacon::RegistroGeradoresLicitaCon registro = licitacon::RegistroGeradoresLicitaCon::padrao();
    registro.registraMarcaEnviados(
        [&](const licitacon::ContextoLicitaCon &ctx, db::Conexao &d, const licitacon::SelecaoEnviados &s) {
            r.marcacao = segundos([&] { licitacon::MarcaEnviados(ctx, d, s); });
        });
    preparaRodada(leitura);
    resetaPico();
    std::optional<licitacon::ResultadoLicitaCon> fim;
    const double inicio = agora();
    r.tempo = segundos([&] { fim = lic.GERA_LICITACON(*validacao.contexto, registro); });
    exigeConcluida(fim->desfecho, fim->mensagem);
    r.picoKb = cron.picoRunKb;
    r.arquivos = cron.arquivos;
    // Where the run spends its time outside the files: before the first (the
    // run's own tables filled in its snapshot), and after the last (what is
    // marked chosen, then the marking under the database's forced writes).
    double somaArquivos = 0;
    for (const Arquivo &a : r.arquivos)
        somaArquivos += a.tempo;
    r.antes = r.arquivos.empty() ? 0 : r.arquivos.front().inicio - inicio;
    r.depois = r.tempo - r.antes - somaArquivos;
    contaGravados(pedido.pasta, r);
    QDir(pedido.pasta).removeRecursively();
    if (piso) {
        db::Conexao &db = lic.db();
        for (const QString &t : kTabelasLicitaCon) {
            piso->varreduras += medianaDeTresMedidas([&] { return varredura(db, t); });
            piso->contagens += medianaDeTresMedidas([&] { return contagem(db, t); });
        }
        piso->buscaDocumentos = medianaDeTresMedidas([&] { return buscaDocumentos(db, kTabelasLicitaCon); });
    }
    return r;
}

// The runs alternated between the sides, each side's floor after its last;
// each figure the median of the runs, the peak the largest.
std::map<Lado, MedidasLicitaCon> medeLicitaCon(const QString &dados, const QString &trabalho,
                                               const std::vector<Lado> &lados, int vezes, const QString &servidor,
                                               bool indices, const Leitura &leitura)
{
    std::map<Lado, std::vector<RodadaLicitaCon>> rodadas;
    std::map<Lado, MedidasLicitaCon> medidas;
    for (int vez = 1; vez <= vezes; ++vez)
        for (Lado lado : lados) {
            std::fprintf(stderr, "LicitaCon (%s os índices): execução %d de %d, %s\n", indices ? "com" : "sem", vez,
                         vezes, nomeLado(lado));
            rodadas[lado].push_back(rodaLicitaCon(dados, trabalho, lado,
                                                  lado == Lado::Servidor ? servidor : QString(), indices, leitura,
                                                  vez == vezes ? &medidas[lado].piso : nullptr));
            QDir(trabalho + QStringLiteral("/licitacon-") + QLatin1String(nomeLado(lado))).removeRecursively();
        }
    for (auto &[lado, m] : medidas) {
        const std::vector<RodadaLicitaCon> &rs = rodadas[lado];
        m.rodada = rs.back();
        std::vector<std::vector<Arquivo>> arquivos;
        for (const RodadaLicitaCon &r : rs) {
            arquivos.push_back(r.arquivos);
            m.rodada.picoKb = std::max(m.rodada.picoKb, r.picoKb);
        }
        m.rodada.arquivos = medianaDosArquivos(arquivos);
        m.rodada.tempo = medianaDe(rs, &RodadaLicitaCon::tempo);
        m.rodada.antes = medianaDe(rs, &RodadaLicitaCon::antes);
        m.rodada.depois = medianaDe(rs, &RodadaLicitaCon::depois);
        m.rodada.marcacao = medianaDe(rs, &RodadaLicitaCon::marcacao);
    }
    return medidas;
}

// The files of each side, the time outside them, and each side against its
// floor, the scans and the writing apart.
void relataLicitaCon(const std::map<Lado, MedidasLicitaCon> &m, const QString &pasta, const QString &titulo,
                     bool indices, int vezes)
{
    const RodadaLicitaCon &referencia = m.begin()->second.rodada;
    std::map<Lado, std::vector<Arquivo>> porLado;
    for (const auto &[lado, s] : m)
        porLado[lado] = s.rodada.arquivos;
    std::printf("\nLicitaCon, grupo 1, até 31/12 (%s, %s os índices; mediana de %d execuções de cada lado, "
                "alternadas)\n",
                qPrintable(titulo), indices ? "com" : "sem", vezes);
    confereTamanhos(porLado);
    std::printf("%-22s %9s %12s %8s %9s %9s %7s\n", "arquivo", "linhas", "bytes", "pico MB", "srv ms", "emb ms",
                "srv/emb");
    for (std::size_t i = 0; i < referencia.arquivos.size(); ++i) {
        const Arquivo &a = referencia.arquivos[i];
        const Par tempo = par(m, [&](const MedidasLicitaCon &s) { return s.rodada.arquivos.at(i).tempo; });
        const Par pico = par(m, [&](const MedidasLicitaCon &s) { return double(s.rodada.arquivos.at(i).picoKb); });
        std::optional<double> srvEmb;
        if (tempo.servidor && tempo.embutido && *tempo.embutido > 0)
            srvEmb = *tempo.servidor / *tempo.embutido;
        std::printf("%-22s %9d %12lld %8.1f %s %s %s\n", qPrintable(a.nome), a.linhas, static_cast<long long>(a.bytes),
                    std::max(pico.embutido.value_or(0), pico.servidor.value_or(0)) / 1024,
                    coluna(tempo.servidor, 9, 0, 1000).constData(), coluna(tempo.embutido, 9, 0, 1000).constData(),
                    coluna(srvEmb, 7, 2).constData());
    }
    const auto figura = [&](const std::function<double(const RodadaLicitaCon &)> &f) {
        return tempos(par(m, [&](const MedidasLicitaCon &s) { return f(s.rodada); }));
    };
    std::printf("execução: %s\n  %lld arquivos (com os documentos), %lld bytes, pico %s MB\n",
                qPrintable(figura([](const RodadaLicitaCon &r) { return r.tempo; })),
                static_cast<long long>(referencia.arquivosGravados), static_cast<long long>(referencia.bytes),
                qPrintable(razoes(par(m, [](const MedidasLicitaCon &s) { return double(s.rodada.picoKb) / 1024; }))));
    std::printf("antes do primeiro arquivo: %s\ndepois do último: %s\n  dos quais a marcação como enviados: %s\n",
                qPrintable(figura([](const RodadaLicitaCon &r) { return r.antes; })),
                qPrintable(figura([](const RodadaLicitaCon &r) { return r.depois; })),
                qPrintable(figura([](const RodadaLicitaCon &r) { return r.marcacao; })));
    std::printf("pico para %lld linhas e %lld documentos (o maior com %lld bytes)\n", referencia.linhas,
                referencia.documentos, static_cast<long long>(referencia.maiorDocumento));
    const double gravacao = escrita(pasta, referencia.gravados);
    // A floor: its scans as a side measured them (v), the writing added here.
    const auto contagensEBusca = [](const PisoLicitaCon &p) { return p.contagensEBusca(); };
    const auto varreduras = [](const PisoLicitaCon &p) { return p.varreduras; };
    const auto piso = [&](const auto &v) {
        return par(m, [&](const MedidasLicitaCon &s) { return v(s.piso) + gravacao; });
    };
    const auto razao = [&](const auto &v) {
        return razoes(par(m, [&](const MedidasLicitaCon &s) { return s.rodada.tempo / (v(s.piso) + gravacao); }));
    };
    std::printf("piso, os documentos levados ao cliente uma vez:\n  contagem das linhas das %lld tabelas "
                "(mediana de 3): %s\n  + busca dos documentos pelo cliente (mediana de 3): %s\n"
                "  + escrita (a melhor de 3): %.0f ms\n  = %s\n  execução / piso: %s\n",
                static_cast<long long>(kTabelasLicitaCon.size()),
                qPrintable(tempos(par(m, [](const MedidasLicitaCon &s) { return s.piso.contagens; }))),
                qPrintable(tempos(par(m, [](const MedidasLicitaCon &s) { return s.piso.buscaDocumentos; }))),
                gravacao * 1000, qPrintable(tempos(piso(contagensEBusca))), qPrintable(razao(contagensEBusca)));
    std::printf("(varredura das tabelas no servidor, cada documento lido até o último byte e nada enviado: %s; "
                "+ escrita = %s; execução / esse piso: %s)\n",
                qPrintable(tempos(par(m, [](const MedidasLicitaCon &s) { return s.piso.varreduras; }))),
                qPrintable(tempos(piso(varreduras))), qPrintable(razao(varreduras)));
    const auto arquivosDocumentos = [](const RodadaLicitaCon &r) {
        double t = 0;
        for (const Arquivo &a : r.arquivos)
            if (a.nome.startsWith(QLatin1String("DOCUMENTO_")))
                t += a.tempo;
        return t;
    };
    std::printf("DOCUMENTO_LIC + DOCUMENTO_CON / a busca dos documentos: %s\n",
                qPrintable(razoes(par(m, [&](const MedidasLicitaCon &s) {
                    return arquivosDocumentos(s.rodada) / s.piso.buscaDocumentos;
                }))));
}

// What the command line asks for.
struct Pedido {
    bool pad = false, licitaconCom = false, licitaconSem = false, soVolume = false;
    Leitura leitura;
    std::vector<Lado> lados = {Lado::Embutido, Lado::Servidor};
    int porta = 3099, vezes = 3;
};

const char *const kUso = "Uso: bench_exportacao [pad] [licitacon | licitacon-com | licitacon-sem] "
                         "[--embutido | --servidor] [--porta N] [--vezes N] [--sem-copia] [--so-volume] "
                         "[--cache-frio]";

// The command line read into a request, or the problem with it.
std::variant<Pedido, QString> lePedido(const QStringList &args)
{
    Pedido p;
    bench::OpcoesLados lados;
    bool algum = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("pad")) {
            p.pad = algum = true;
        } else if (a == QLatin1String("licitacon")) {
            p.licitaconCom = p.licitaconSem = algum = true;
        } else if (a == QLatin1String("licitacon-com")) {
            p.licitaconCom = algum = true;
        } else if (a == QLatin1String("licitacon-sem")) {
            p.licitaconSem = algum = true;
        } else if (a == QLatin1String("--sem-copia")) {
            p.leitura.semCopia = true;
        } else if (a == QLatin1String("--so-volume")) {
            p.soVolume = true;
        } else if (a == QLatin1String("--cache-frio")) {
            p.leitura.cacheFrio = true;
        } else if (lados.le(args, i)) {
        } else if (a == QLatin1String("--vezes") && i + 1 < args.size()) {
            p.vezes = args[++i].toInt();
        } else {
            return QStringLiteral("Opção desconhecida ou sem valor: %1").arg(a);
        }
    }
    if (!algum)
        p.pad = p.licitaconCom = p.licitaconSem = true;
    if (const std::optional<QString> problema = lados.problema())
        return *problema;
    p.lados = lados.lados();
    p.porta = lados.porta();
    if (p.vezes < 3)
        return QStringLiteral("--vezes pede ao menos 3 execuções de cada lado.");
    return p;
}

void executa(const Pedido &p)
{
    if (p.leitura.cacheFrio)
        bench::esvaziaCacheDoSistema(); // refused before any run when not permitted
    const QString base = preparaDados(bench::pastaBase(), 1);
    const QString trabalho = bench::pastaBase() + QStringLiteral("-trabalho");
    QDir().mkpath(trabalho);
    std::printf("dados: %s%s\n", qPrintable(base),
                p.leitura.cacheFrio ? " (cada execução com o cache de arquivos vazio)" : "");
    std::optional<ServidorFirebird> servidor;
    if (std::find(p.lados.begin(), p.lados.end(), Lado::Servidor) != p.lados.end())
        servidor.emplace(p.porta, QStringLiteral(QORVA_BENCH_SERVIDOR_DEFAULT "-%1").arg(p.porta));
    const QString endereco = servidor ? servidor->endereco() : QString();
    if (p.pad)
        relataPAD(medePAD(base, trabalho, p.lados, p.vezes, endereco, p.leitura), trabalho, p.vezes);
    if (p.licitaconCom || p.licitaconSem) {
        const QString triplo =
            p.soVolume ? QString() : preparaDados(bench::pastaBase() + QStringLiteral("-x3"), 3);
        std::vector<bool> variantes;
        if (p.licitaconCom)
            variantes.push_back(true);
        if (p.licitaconSem)
            variantes.push_back(false);
        for (bool indices : variantes) {
            const auto um = medeLicitaCon(base, trabalho, p.lados, p.vezes, endereco, indices, p.leitura);
            relataLicitaCon(um, trabalho, QStringLiteral("volume dos dados"), indices, p.vezes);
            if (p.soVolume)
                continue;
            const auto tres = medeLicitaCon(triplo, trabalho, p.lados, p.vezes, endereco, indices, p.leitura);
            relataLicitaCon(tres, trabalho, QStringLiteral("três vezes o volume"), indices, p.vezes);
            const auto pico = [](const std::map<Lado, MedidasLicitaCon> &m) {
                long kb = 0;
                for (const auto &[lado, s] : m)
                    kb = std::max(kb, s.rodada.picoKb);
                return double(kb) / 1024;
            };
            const RodadaLicitaCon &a = um.begin()->second.rodada, &b = tres.begin()->second.rodada;
            Par custo;
            for (const auto &[lado, s] : tres)
                (lado == Lado::Embutido ? custo.embutido : custo.servidor) =
                    s.rodada.tempo / um.at(lado).rodada.tempo;
            std::printf("\nLicitaCon %s os índices: três vezes o volume custa %s x; pico %.1f MB -> %.1f MB "
                        "(linhas %lld -> %lld, documentos %lld -> %lld)\n",
                        indices ? "com" : "sem", qPrintable(razoes(custo)),
                        pico(um), pico(tres), a.linhas, b.linhas, a.documentos, b.documentos);
        }
    }
    QDir(trabalho).removeRecursively();
}

} // namespace

int main(int argc, char **argv)
{
    // The server is stopped on a request to end as well.
    encerramento::instala();
    QCoreApplication app(argc, argv);
    const auto pedido = lePedido(app.arguments().mid(1));
    if (const QString *problema = std::get_if<QString>(&pedido)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(*problema), kUso);
        return 64;
    }
    return bench::entreCargas([&] { executa(std::get<Pedido>(pedido)); });
}
