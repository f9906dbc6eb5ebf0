#pragma once

// The two sides a benchmark figure is taken on: the embedded engine, and a
// Firebird server of the benchmark's own on 127.0.0.1. What the benchmarks
// that measure both share: the side options of the command line, the server
// (started and stopped through the test suite's script), the program folder
// of each side for data used in place, the figures of each side and their
// printing, and the machine's load average.

#include "Banco.h"
#include "BaseGrande.h"
#include "Configuracao.h"
#include "Encerramento.h"
#include "Gerador.h"
#include "ArquivoSaida.h"
#include "LinhaDeComando.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include <csignal>
#include <pthread.h>

namespace qorva::bench {

// The side a figure was taken on.
enum class Lado { Embutido, Servidor };

inline const char *nomeLado(Lado lado) { return lado == Lado::Embutido ? "embutido" : "servidor"; }

// A figure on each side that ran.
struct Par {
    std::optional<double> embutido, servidor;
};

// "servidor 1234 ms, embutido 1000 ms, servidor/embutido 1.23", each side
// that ran (the milliseconds with that many decimals); the ratio when both did.
inline QString tempos(const Par &p, int casas = 0)
{
    QStringList partes;
    if (p.servidor)
        partes << QStringLiteral("servidor %1 ms").arg(*p.servidor * 1000, 0, 'f', casas);
    if (p.embutido)
        partes << QStringLiteral("embutido %1 ms").arg(*p.embutido * 1000, 0, 'f', casas);
    if (p.servidor && p.embutido && *p.embutido > 0)
        partes << QStringLiteral("servidor/embutido %1").arg(*p.servidor / *p.embutido, 0, 'f', 2);
    return partes.join(QStringLiteral(", "));
}

// A ratio on each side that ran: "servidor 1.50, embutido 1.20".
inline QString razoes(const Par &p)
{
    QStringList partes;
    if (p.servidor)
        partes << QStringLiteral("servidor %1").arg(*p.servidor, 0, 'f', 2);
    if (p.embutido)
        partes << QStringLiteral("embutido %1").arg(*p.embutido, 0, 'f', 2);
    return partes.join(QStringLiteral(", "));
}

// Each side's a / b, where both have the side and b is not zero.
inline Par divide(const Par &a, const Par &b)
{
    Par r;
    if (a.embutido && b.embutido && *b.embutido > 0)
        r.embutido = *a.embutido / *b.embutido;
    if (a.servidor && b.servidor && *b.servidor > 0)
        r.servidor = *a.servidor / *b.servidor;
    return r;
}

// One figure's times on each side, one a repetition.
struct Medidas {
    std::map<Lado, std::vector<double>> porLado;

    void anota(Lado lado, double t) { porLado[lado].push_back(t); }
    // Each side's median.
    Par mediana() const { return cada([](const std::vector<double> &v) { return bench::mediana(v); }); }
    // Each side's best.
    Par melhor() const
    {
        return cada([](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
    }

private:
    template <typename F>
    Par cada(F f) const
    {
        Par p;
        for (const auto &[lado, v] : porLado)
            if (!v.empty())
                (lado == Lado::Embutido ? p.embutido : p.servidor) = f(v);
        return p;
    }
};

// A figure of the repetitions, as tempos() prints it, from each side's
// median: "servidor 12.3 ms, embutido 10.0 ms, servidor/embutido 1.23
// (mediana de 5)", each side's best added when asked for.
inline QString resumo(const Medidas &m, int vezes, bool comMelhor)
{
    QString texto = tempos(m.mediana(), 1) + QStringLiteral(" (mediana de %1").arg(vezes);
    if (comMelhor) {
        const Par melhor = m.melhor();
        QStringList partes;
        if (melhor.servidor)
            partes << QStringLiteral("servidor %1 ms").arg(*melhor.servidor * 1000, 0, 'f', 1);
        if (melhor.embutido)
            partes << QStringLiteral("embutido %1 ms").arg(*melhor.embutido * 1000, 0, 'f', 1);
        texto += QStringLiteral("; melhor: ") + partes.join(QStringLiteral(", "));
    }
    return texto + QLatin1Char(')');
}

// Each side's peak memory over the runs it timed, and how far above the
// resident size before the run it went: what a run takes beside what the
// process held already.
struct Picos {
    std::map<Lado, long> picoKb, acimaKb;

    // Times fn on the side, taking its peak.
    double mede(Lado lado, const std::function<void()> &fn)
    {
        resetaPico();
        const long antes = statusKb("VmRSS");
        const double t = segundos(fn);
        const long pico = statusKb("VmHWM");
        picoKb[lado] = std::max(picoKb[lado], pico);
        acimaKb[lado] = std::max(acimaKb[lado], pico - antes);
        return t;
    }

    // "servidor 30.1 MB (2.0 MB acima do residente antes dele), embutido ..."
    QString texto() const
    {
        QStringList partes;
        for (Lado lado : {Lado::Servidor, Lado::Embutido})
            if (const auto p = picoKb.find(lado); p != picoKb.end())
                partes << QStringLiteral("%1 %2 MB (%3 MB acima do residente antes dele)")
                              .arg(QLatin1String(nomeLado(lado)))
                              .arg(double(p->second) / 1024, 0, 'f', 1)
                              .arg(double(acimaKb.at(lado)) / 1024, 0, 'f', 1);
        return partes.join(QStringLiteral(", "));
    }
};

// The machine's load average over 1, 5 and 15 minutes.
inline QString cargaDaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("desconhecida");
    const QList<QByteArray> campos = f.readAll().simplified().split(' ');
    return campos.size() < 3 ? QStringLiteral("desconhecida")
                             : QString::fromLatin1(campos[0] + ' ' + campos[1] + ' ' + campos[2]);
}

// "carga da máquina (...) no início: 1.00 0.80 0.50": the figures are only
// as quiet as the machine was.
inline void imprimeCarga(const char *quando)
{
    std::printf("carga da máquina (médias de 1, 5 e 15 minutos) %s: %s\n", quando, qPrintable(cargaDaMaquina()));
    std::fflush(stdout);
}

// The side options of the command line, spelt alike by every benchmark that
// measures both sides: --embutido or --servidor (one side only; both when
// neither is given) and --porta N (the server's port; QORVA_BENCH_PORTA or
// 3099 when not given).
class OpcoesLados {
public:
    OpcoesLados()
    {
        if (const QString porta = qEnvironmentVariable("QORVA_BENCH_PORTA"); !porta.isEmpty())
            porta_ = porta.toInt();
    }

    // Takes args[i] (and the port's value after it) when it is a side
    // option; false otherwise, also for --porta without its value.
    bool le(const QStringList &args, int &i)
    {
        const QString &a = args[i];
        if (a == QLatin1String("--embutido"))
            embutido_ = true;
        else if (a == QLatin1String("--servidor"))
            servidor_ = true;
        else if (a == QLatin1String("--porta") && i + 1 < args.size())
            porta_ = args[++i].toInt();
        else
            return false;
        return true;
    }

    // What is wrong with the options read, if anything.
    std::optional<QString> problema() const
    {
        if (embutido_ && servidor_)
            return QStringLiteral("Use --embutido ou --servidor, não os dois (sem nenhum, os dois lados são medidos).");
        if (porta_ < 1 || porta_ > 65535)
            return QStringLiteral("A porta deve ser um número de 1 a 65535 (--porta ou QORVA_BENCH_PORTA).");
        return std::nullopt;
    }

    std::vector<Lado> lados() const
    {
        if (embutido_)
            return {Lado::Embutido};
        if (servidor_)
            return {Lado::Servidor};
        return {Lado::Embutido, Lado::Servidor};
    }
    bool mede(Lado lado) const
    {
        const std::vector<Lado> l = lados();
        return std::find(l.begin(), l.end(), lado) != l.end();
    }
    int porta() const { return porta_; }

private:
    bool embutido_ = false, servidor_ = false;
    int porta_ = 3099;
};

// A repetition count of the command line: a whole number from 1 on.
inline std::optional<int> leRepeticoes(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok && n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// The command line of a benchmark of both sides: [repeticoes], the side
// options and the benchmark's own flags.
struct PedidoLados {
    int repeticoes = 0;
    OpcoesLados opcoes;
    QStringList bandeiras; // those of its own given
};

// The command line read, or what is wrong with it: an unknown option or a
// count that is no whole number from 1 on is refused, not taken for a count.
inline std::variant<PedidoLados, QString> lePedidoLados(const QStringList &args, int repeticoes,
                                                        const QStringList &bandeiras = {})
{
    PedidoLados p;
    p.repeticoes = repeticoes;
    bool contagem = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (p.opcoes.le(args, i))
            continue;
        if (bandeiras.contains(a)) {
            p.bandeiras << a;
        } else if (!a.startsWith(QLatin1Char('-')) && !contagem) {
            const std::optional<int> n = leRepeticoes(a);
            if (!n)
                return QStringLiteral("O número de repetições deve ser um número inteiro a partir de 1: %1").arg(a);
            p.repeticoes = *n;
            contagem = true;
        } else {
            return QStringLiteral("Opção desconhecida ou sem valor: %1").arg(a);
        }
    }
    if (const std::optional<QString> problema = p.opcoes.problema())
        return *problema;
    return p;
}

// Runs corpo between the machine's load averages, as the command-line tools
// run their body: an error goes to the error stream and gives exit code 1.
inline int entreCargas(const std::function<void()> &corpo)
{
    imprimeCarga("no início");
    const int codigo = linha::executa([&] {
        corpo();
        return 0;
    });
    std::printf("\n");
    imprimeCarga("no fim");
    return codigo;
}

// A benchmark of both sides from its command line to its exit code: the
// request read (a wrong one told with the usage, exit 64, nothing run), then
// the run between the machine's load averages; 1 on a failure.
template <typename Executa>
int rodaBenchmark(int argc, char **argv, const char *uso, int repeticoes, const QStringList &bandeiras,
                  Executa executa)
{
    // The server is stopped on a request to end as well.
    encerramento::instala();
    QCoreApplication app(argc, argv);
    const auto pedido = lePedidoLados(app.arguments().mid(1), repeticoes, bandeiras);
    if (const QString *problema = std::get_if<QString>(&pedido)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(*problema), uso);
        return 64;
    }
    // Each line as it is printed: the progress on stderr goes between them.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return entreCargas([&] { executa(std::get<PedidoLados>(pedido)); });
}

// The benchmark's own Firebird server: started by the test suite's script on
// the loopback address, on its port and with its root under the build
// folder; stopped when this goes out of scope, and on a request to end
// (SIGINT, SIGTERM) before the process is ended, so that no server is left
// behind.
class ServidorFirebird {
public:
    ServidorFirebird(int porta, const QString &pasta) : porta_(porta), pasta_(pasta)
    {
        encerramento::aoPedido([this] { para(); });
        if (script(QStringLiteral("start")) != 0) {
            para();
            encerramento::aoPedido({});
            throw std::runtime_error(
                QStringLiteral("Não foi possível iniciar o servidor Firebird na porta %1.").arg(porta).toStdString());
        }
        std::printf("servidor Firebird em 127.0.0.1, porta %d, raiz %s\n", porta, qPrintable(pasta));
    }
    ~ServidorFirebird()
    {
        encerramento::aoPedido({});
        para();
    }
    ServidorFirebird(const ServidorFirebird &) = delete;
    ServidorFirebird &operator=(const ServidorFirebird &) = delete;

    // As KVOL.INI names it.
    QString endereco() const { return QStringLiteral("127.0.0.1/%1").arg(porta_); }

private:
    int script(const QString &acao) const
    {
        QProcess p;
        p.setProgram(QStringLiteral("bash"));
        p.setArguments({QStringLiteral(QORVA_SCRIPTS_DIR "/firebird-test-server.sh"), acao, QString::number(porta_),
                        pasta_});
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        // This process keeps the signals to end blocked for its own thread to
        // take; the server it starts must get them, or no stop would end it.
        p.setChildProcessModifier([] {
            sigset_t s;
            sigemptyset(&s);
            for (int sinal : {SIGTERM, SIGINT, SIGHUP})
                sigaddset(&s, sinal);
            pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
        });
        p.start();
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }
    void para()
    {
        if (!parado_.exchange(true))
            script(QStringLiteral("stop"));
    }

    int porta_;
    QString pasta_;
    std::atomic<bool> parado_{false};
};

// The benchmark's server on the port asked for, with its root under the
// build folder; none when only the embedded side is measured.
inline std::unique_ptr<ServidorFirebird> servidorPara(const OpcoesLados &o)
{
    if (!o.mede(Lado::Servidor))
        return nullptr;
    return std::make_unique<ServidorFirebird>(o.porta(),
                                              QStringLiteral(QORVA_BENCH_SERVIDOR_DEFAULT "-%1").arg(o.porta()));
}

// Writes, into folder `destino`, the KVOL.INI of the data folder `pasta` of
// that year, reaching its databases through the server at `servidor` (empty:
// the embedded engine); an earlier one is replaced only once the new one is whole.
inline void gravaKvolDoLado(const QString &destino, const QString &pasta, int ano, const QString &servidor)
{
    QByteArray texto = datagen::kvolIni(pasta, ano);
    const QByteArray semServidor = "\r\nServidor=\r\n";
    if (!servidor.isEmpty()) {
        if (!texto.contains(semServidor))
            throw std::runtime_error("KVOL.INI sem a linha do servidor.");
        texto.replace(semServidor, "\r\nServidor=" + servidor.toLatin1() + "\r\n");
    }
    SubstituiArquivo(QDir(destino).filePath(QStringLiteral("KVOL.INI")), texto);
}

// The program folder of each side for a data folder used in place (the
// large databases are not copied): the embedded side's is the data folder
// itself; the server side's a small folder of its own holding only a
// KVOL.INI that names the server and the data folder, where the program
// finds every database (this year's, the previous year's, TABDEF) through
// the server.
class PastasDosLados {
public:
    PastasDosLados(const QString &dados, const ServidorFirebird *servidor) : dados_(dados)
    {
        if (!servidor)
            return;
        const ConfiguracaoKvol cfg =
            ConfiguracaoKvol::le(achaArquivoSemCaixa(dados, QStringLiteral("KVOL.INI")));
        lado_ = std::make_unique<QTemporaryDir>();
        if (!lado_->isValid())
            throw std::runtime_error("Não foi possível criar a pasta do lado do servidor.");
        gravaKvolDoLado(lado_->path(), dados, cfg.ano.exige(), servidor->endereco());
    }

    // Makes the side's folder the program folder: the next Tdm opens that
    // side's databases.
    void ativa(Lado lado) const
    {
        if (lado == Lado::Servidor && !lado_)
            throw std::runtime_error("O lado do servidor não foi preparado.");
        definePastaDoPrograma(lado == Lado::Servidor ? lado_->path() : dados_);
    }

private:
    QString dados_;
    std::unique_ptr<QTemporaryDir> lado_;
};

// A connection must have reached its database as its side does: through
// the network for the server, in the process for the embedded engine; a
// configuration that fell back to the other side would time the wrong one.
inline void confereLado(db::Conexao &conexao, Lado lado, const char *base)
{
    const auto r = conexao.primeiro(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') "
                                                   "FROM RDB$DATABASE"));
    const bool rede = r && !r->texto(0).trimmed().isEmpty();
    if (rede != (lado == Lado::Servidor))
        throw std::runtime_error(QStringLiteral("A base %1 foi aberta %2, não pelo lado %3.")
                                     .arg(QLatin1String(base),
                                          rede ? QStringLiteral("por um servidor") : QStringLiteral("embutida"),
                                          QLatin1String(nomeLado(lado)))
                                     .toStdString());
}

// fn(lado, vez) for every repetition, the sides alternated (embedded,
// server, embedded...), each with its program folder made current. fn opens
// and closes its side's databases itself: the embedded engine holds a
// database file alone, so one side's must be closed before the other's open.
template <typename F>
void alternaLados(const char *titulo, int vezes, const std::vector<Lado> &lados, const PastasDosLados &pastas, F fn)
{
    for (int vez = 1; vez <= vezes; ++vez)
        for (Lado lado : lados) {
            std::fprintf(stderr, "%s: repetição %d de %d, %s\n", titulo, vez, vezes, nomeLado(lado));
            pastas.ativa(lado);
            fn(lado, vez);
        }
}

// The repetitions of a benchmark whose data is used in place, in the folder
// `dados`: the folder printed, the server started when a side asks for it,
// each side's program folder made, then the sides alternated.
template <typename F>
void alternaNaPasta(const QString &dados, const PedidoLados &p, const char *titulo, F fn)
{
    std::printf("dados: %s\n", qPrintable(dados));
    const auto servidor = servidorPara(p.opcoes);
    const PastasDosLados pastas(dados, servidor.get());
    alternaLados(titulo, p.repeticoes, p.opcoes.lados(), pastas, fn);
}

} // namespace qorva::bench
