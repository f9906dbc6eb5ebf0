// The whole December PAD run (every item this version writes, group 1) and
// the LicitaCon run to 31/12 of the large generated municipality, each file
// against a floor measured in the same run: the server-side execution of a
// plain scan of the table the file mainly reads plus the writing of its
// bytes. LicitaCon is also run on three times the procurement volume, with
// and without the indexes the suite's schema adds for its joins.
// Each run works on a fresh copy of the data (the LicitaCon run marks what it
// sent). The data is generated once into build/bench-data and
// build/bench-data-x3 (or QORVA_BENCH_DATA and QORVA_BENCH_DATA + "-x3").
//
// Usage: bench_exportacao [pad] [licitacon | licitacon-com | licitacon-sem]
// (pad and licitacon when none is named; licitacon-com runs LicitaCon with
// the indexes only, licitacon-sem without them only)

#include "BaseDados.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "ConfiguracaoLicitaCon.h"
#include "DataGen.h"
#include "GeraPAD.h"
#include "TdmLicitacon.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

using namespace qorva;

namespace {

long statusKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Lets VmHWM start again from the current resident size.
void resetaPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double segundos(const std::function<void()> &fn)
{
    const double t0 = agora();
    fn();
    return agora() - t0;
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

// Copies a data folder (KVOL.INI and the databases) to dest, the INI pointing at the copy.
QString copiaDados(const QString &origem, const QString &dest)
{
    QDir(dest).removeRecursively();
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString alvo = dest + f.mid(origem.size());
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (!QFile::copy(f, alvo))
            throw std::runtime_error(("Não foi possível copiar " + f).toStdString());
    }
    QFile ini(dest + QStringLiteral("/KVOL.INI"));
    ini.remove();
    if (!ini.open(QIODevice::WriteOnly) || ini.write(datagen::kvolIni(dest, bench::kAnoBase)) < 0)
        throw std::runtime_error("Não foi possível gravar KVOL.INI");
    return dest;
}

QString preparaDados(const QString &dir, int fator)
{
    if (!QFileInfo::exists(dir + QStringLiteral("/KVOL.INI"))) {
        std::fprintf(stderr, "Gerando a base grande (x%d) em %s...\n", fator, qPrintable(dir));
        datagen::Options o;
        o.size = datagen::Size::Large;
        o.year = bench::kAnoBase;
        o.outDir = dir;
        o.force = true;
        o.procurementScale = fator;
        datagen::generate(o);
    }
    return dir;
}

// The server-side execution of a plain scan of a table: every row is read by
// the engine, one row comes back.
double varredura(db::Database &db, const QString &tabela)
{
    return segundos([&] { db.first(QStringLiteral("SELECT COUNT(*) FROM ") + tabela); });
}

// Writing n bytes to a new file, as the exports write theirs.
double escrita(const QString &pasta, qint64 n)
{
    const QByteArray bloco(64 * 1024, 'x');
    const QString caminho = pasta + QStringLiteral("/piso.bin");
    const double t = segundos([&] {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("Não foi possível gravar o arquivo do piso");
        for (qint64 resta = n; resta > 0; resta -= bloco.size())
            f.write(bloco.constData(), std::min<qint64>(resta, bloco.size()));
    });
    QFile::remove(caminho);
    return t;
}

void cabecalhoTabela()
{
    std::printf("%-22s %9s %9s %12s %9s %-22s %9s %7s\n", "arquivo", "tempo ms", "linhas", "bytes", "pico MB",
                "piso (tabela)", "piso ms", "razão");
}

void linhaTabela(const Arquivo &a, const QString &tabela, double piso)
{
    std::printf("%-22s %9.0f %9d %12lld %9.1f %-22s %9.1f %7.2f\n", qPrintable(a.nome), a.tempo * 1000, a.linhas,
                static_cast<long long>(a.bytes), double(a.picoKb) / 1024, qPrintable(tabela), piso * 1000,
                piso > 0 ? a.tempo / piso : 0.0);
}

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

void benchPAD(const QString &dados, const QString &trabalho)
{
    const QString home = copiaDados(dados, trabalho + QStringLiteral("/pad"));
    setProgramFolder(home);
    Tdm dm;
    pad::ExportacaoPAD exp(dm);
    Cronometro cron;
    exp.setObservador(&cron);
    pad::PedidoPAD pedido;
    pedido.gerarPor = exportacao::TipoEscopo::Grupo;
    pedido.grupo = QStringLiteral("1");
    pedido.mes = 12;
    pedido.itens = kItensPAD;
    pedido.raiz = trabalho + QStringLiteral("/pad-saida");
    const auto v = exp.valida(pedido);
    if (v.recusado)
        throw std::runtime_error(("Pedido recusado: " + v.mErro.join(QLatin1Char(' '))).toStdString());
    resetaPico();
    const double total = segundos([&] { exp.GERA_PAD(v.contexto, kItensPAD); });

    db::Database &db = exp.db();
    const QString pasta = trabalho;
    std::printf("\nPAD, grupo 1, dezembro (base grande)\n");
    cabecalhoTabela();
    double somaPisos = 0, balVer = 0;
    for (const Arquivo &a : cron.arquivos) {
        const auto t = kTabelaPAD.find(QFileInfo(a.caminho).fileName());
        const QString tabela = t == kTabelaPAD.end() ? QString() : t->second;
        const double piso = (tabela.isEmpty() ? 0.0 : varredura(db, tabela)) + escrita(pasta, a.bytes);
        somaPisos += piso;
        if (a.nome.startsWith(QLatin1String("BAL_VER")) || a.nome.startsWith(QLatin1String("BVER_ENC")))
            balVer += a.tempo;
        linhaTabela(a, tabela, piso);
    }
    // One fetch of the journal's rows as TCE_4111 reads them, and one grouped
    // pass over the journal on the trial balances' keys.
    const QDate fim(bench::kAnoBase, 12, 31);
    long long n = 0;
    const double busca = segundos([&] {
        db.forEach({QStringLiteral("SELECT a.UG, a.BALCO, a.SEQ_SAGRES, a.DATAE, a.EVENTO, a.NDOC, a.ANO_DOC, "
                                   "a.ISF, a.FONCODIGO, a.FONRO, a.DEBIT, a.CREDI FROM CONDIA_TCE a "
                                   "WHERE a.DATAE <= ?"),
                    {fim}},
                   [&](const db::Row &) { ++n; });
    });
    const double agrupada = segundos([&] {
        db.forEach({QStringLiteral("SELECT a.UG, a.BALCO, SUM(a.DEBIT), SUM(a.CREDI) FROM CONDIA_TCE a "
                                   "WHERE a.DATAE <= ? GROUP BY a.UG, a.BALCO"),
                    {fim}},
                   [&](const db::Row &) {});
    });
    std::printf("\nbusca do diário (%lld linhas): %.0f ms; passada agrupada do diário: %.0f ms\n", n, busca * 1000,
                agrupada * 1000);
    std::printf("BAL_VER + BVER_ENC: %.0f ms = %.2f x a passada agrupada\n", balVer * 1000,
                agrupada > 0 ? balVer / agrupada : 0.0);
    std::printf("execução inteira: %.0f ms, pico %.1f MB; pisos %.0f ms + busca do diário %.0f ms: razão %.2f\n",
                total * 1000, double(cron.picoRunKb) / 1024, somaPisos * 1000, busca * 1000,
                total / (somaPisos + busca));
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

struct ResultadoLicitaCon {
    double tempo = 0, piso = 0;
    long picoKb = 0;
};

ResultadoLicitaCon benchLicitaCon(const QString &dados, const QString &trabalho, const QString &titulo, bool indices)
{
    const QString home = copiaDados(dados, trabalho + QStringLiteral("/licitacon"));
    if (!indices) {
        // Only the database's owner may drop an index.
        db::Database d;
        d.open(home + QStringLiteral("/ARQ%1/KVOL%1.FDB").arg(bench::kAnoBase), QStringLiteral("SYSDBA"),
               QStringLiteral("masterkey"));
        for (const QString &i : kIndicesLicitaCon)
            d.execute(QStringLiteral("DROP INDEX ") + i);
    }
    setProgramFolder(home);
    Tdm dm;
    licitacon::TdmLicitacon lic(dm);
    Cronometro cron;
    lic.setObservador(&cron);
    licitacon::PedidoLicitaCon pedido;
    pedido.gerarPor = exportacao::TipoEscopo::Grupo;
    pedido.grupo = QStringLiteral("1");
    pedido.dataFim = QStringLiteral("31/12/%1").arg(bench::kAnoBase);
    pedido.pasta = trabalho + QStringLiteral("/licitacon-saida");
    QDir(pedido.pasta).removeRecursively();
    pedido.parametros = licitacon::ParametrosLicitaCon::carrega(dm.Conexao());
    if (lic.TEM_ERRO(pedido))
        throw std::runtime_error(("Pedido recusado: " + lic.mErro().join(QLatin1Char(' '))).toStdString());
    resetaPico();
    ResultadoLicitaCon r;
    r.tempo = segundos([&] { lic.GERA_LICITACON(); });
    r.picoKb = cron.picoRunKb;

    db::Database &db = lic.db();
    double varreduras = 0;
    for (const QString &t : kTabelasLicitaCon)
        varreduras += varredura(db, t);
    qint64 bytes = 0, documentos = 0;
    QDirIterator it(pedido.pasta, QDir::Files);
    while (it.hasNext()) {
        bytes += QFileInfo(it.next()).size();
        ++documentos;
    }
    r.piso = varreduras + escrita(trabalho, bytes);
    std::printf("\nLicitaCon, grupo 1, até 31/12 (%s, %s os índices)\n", qPrintable(titulo),
                indices ? "com" : "sem");
    std::printf("%-22s %9s %9s %12s %9s\n", "arquivo", "tempo ms", "linhas", "bytes", "pico MB");
    for (const Arquivo &a : cron.arquivos)
        std::printf("%-22s %9.0f %9d %12lld %9.1f\n", qPrintable(a.nome), a.tempo * 1000, a.linhas,
                    static_cast<long long>(a.bytes), double(a.picoKb) / 1024);
    std::printf("execução: %.0f ms, %lld arquivos (com os documentos), %lld bytes, pico %.1f MB\n", r.tempo * 1000,
                documentos, static_cast<long long>(bytes), double(r.picoKb) / 1024);
    std::printf("piso: varredura das %lld tabelas %.0f ms + escrita %.0f ms = %.0f ms; razão %.2f\n",
                static_cast<long long>(kTabelasLicitaCon.size()), varreduras * 1000, (r.piso - varreduras) * 1000,
                r.piso * 1000, r.tempo / r.piso);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList partes = app.arguments().mid(1);
    if (partes.isEmpty())
        partes = {QStringLiteral("pad"), QStringLiteral("licitacon")};
    try {
        const QString base = preparaDados(bench::pastaBase(), 1);
        const QString trabalho = bench::pastaBase() + QStringLiteral("-trabalho");
        QDir().mkpath(trabalho);
        if (partes.contains(QStringLiteral("pad")))
            benchPAD(base, trabalho);
        if (partes.contains(QStringLiteral("licitacon")) || partes.contains(QStringLiteral("licitacon-com")) ||
            partes.contains(QStringLiteral("licitacon-sem"))) {
            const QString triplo = preparaDados(bench::pastaBase() + QStringLiteral("-x3"), 3);
            // "licitacon-com" leaves out the runs without the join indexes,
            // "licitacon-sem" those with them.
            std::vector<bool> variantes;
            if (!partes.contains(QStringLiteral("licitacon-sem")))
                variantes.push_back(true);
            if (!partes.contains(QStringLiteral("licitacon-com")))
                variantes.push_back(false);
            for (bool indices : variantes) {
                const auto um = benchLicitaCon(base, trabalho, QStringLiteral("volume da base grande"), indices);
                const auto tres = benchLicitaCon(triplo, trabalho, QStringLiteral("três vezes o volume"), indices);
                std::printf("\nLicitaCon %s os índices: três vezes o volume custa %.2f x; pico %.1f MB -> %.1f MB\n",
                            indices ? "com" : "sem", tres.tempo / um.tempo, double(um.picoKb) / 1024,
                            double(tres.picoKb) / 1024);
            }
        }
        QDir(trabalho).removeRecursively();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
