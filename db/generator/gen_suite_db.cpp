// Writes a suite data folder with the current and the previous fiscal
// year's databases and the configuration file that points at them; or, with
// --complete, brings the databases of such a folder made by an earlier build
// up to the current schema.

#include "Gerador.h"
#include "Banco.h"
#include "InstaladorEsquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <exception>

namespace {

void escreveErro(const QString &s) { std::fprintf(stderr, "%s\n", s.toLocal8Bit().constData()); }

// An empty problem prints the usage text alone, which is how --help gets here. The result, 2, is
// the exit code for the command line; 1 is kept for a run that failed.
int uso(const QString &problema)
{
    if (!problema.isEmpty())
        escreveErro(problema);
    escreveErro(QStringLiteral("Uso: gen_suite_db --size tiny|demo|large --year AAAA --out PASTA [--force] "
                                     "[--scale K] [--procurement-scale K] [--uf SP|RO|GO|PI|MA|RS] [--tempos]\n"
                            "     gen_suite_db --complete PASTA"));
    return 2;
}

// The exercises' databases of a data folder (ARQ<ano>/KVOL<ano>.FDB), each
// given what the current schema has and it lacks.
int completa(const QString &pasta)
{
    QStringList bancos;
    QDirIterator it(pasta, {QStringLiteral("KVOL*.FDB")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bancos << it.next();
    // The iterator promises no order, so sorting makes the databases be handled and listed in the
    // same sequence on each run.
    bancos.sort();
    if (bancos.isEmpty()) {
        escreveErro(QStringLiteral("Nenhuma base (KVOL*.FDB) em %1.").arg(QDir::toNativeSeparators(pasta)));
        return 1;
    }
    for (const QString &banco : bancos) {
        // An exception here leaves the loop and is reported by main: the databases earlier in the
        // sorted list have already been through this call, the later ones have not been touched.
        const QStringList criados = qorva::schema::completaEsquemaSuite(banco);
        std::printf("%s: %s\n", QDir::toNativeSeparators(banco).toLocal8Bit().constData(),
                    (criados.isEmpty() ? QStringLiteral("em dia")
                                       : QStringLiteral("criados ") + criados.join(QStringLiteral(", ")))
                        .toLocal8Bit()
                        .constData());
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before arguments() is called; mid(1) then drops the program's own name.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    qorva::datagen::Opcoes opt;
    bool temTamanho = false, temAno = false, tempos = false;
    // Recognised only as the first argument; in a later position it falls through to the unknown
    // option message. value(0) gives an empty string when there are no arguments, where an index
    // would be out of range.
    const bool completar = args.value(0) == QLatin1String("--complete");
    if (completar && (args.size() != 2 || args[1].isEmpty()))
        return uso(QStringLiteral("Informe a pasta: --complete PASTA."));
    // With --complete there are exactly two arguments, so starting at 2 skips the loop altogether.
    for (int i = completar ? 2 : 0; i < args.size(); ++i) {
        const QString a = args[i];
        // Takes the argument after the option and advances i, so the loop does not read the value
        // as an option. At the end of the list it returns an empty string, which the conversions
        // of the numeric options refuse and, for --out, the check after the loop catches.
        auto valor = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--size")) {
            const auto s = qorva::datagen::tamanhoDeTexto(valor());
            if (!s)
                return uso(QStringLiteral("Tamanho inválido: use tiny, demo ou large."));
            opt.tamanho = *s;
            temTamanho = true;
        } else if (a == QLatin1String("--year")) {
            bool ok = false;
            const QString v = valor();
            opt.ano = v.toInt(&ok);
            // Needs both tests: "20x4" fails the conversion, while "202" converts but has only
            // three characters.
            if (!ok || v.size() != 4)
                return uso(QStringLiteral("Ano inválido: %1").arg(v));
            temAno = true;
        } else if (a == QLatin1String("--out")) {
            opt.pastaSaida = valor();
        } else if (a == QLatin1String("--procurement-scale")) {
            bool ok = false;
            const QString v = valor();
            opt.escalaLicitacoes = v.toInt(&ok);
            if (!ok || opt.escalaLicitacoes < 1)
                return uso(QStringLiteral("Fator de licitações inválido: %1").arg(v));
        } else if (a == QLatin1String("--scale")) {
            bool ok = false;
            const QString v = valor();
            opt.escala = v.toInt(&ok);
            // YearBuilder would silently raise a factor below 1 to 1; here it is refused, so that
            // the user learns of the mistake. The upper limit is checked in the same place.
            if (!ok || opt.escala < 1 || opt.escala > qorva::datagen::kEscalaMaxima)
                return uso(QStringLiteral("Fator de escala inválido: %1 (use de 1 a %2).")
                                 .arg(v)
                                 .arg(qorva::datagen::kEscalaMaxima));
        } else if (a == QLatin1String("--uf")) {
            const QString v = valor();
            const auto uf = qorva::datagen::ufDeTexto(v);
            if (!uf)
                return uso(QStringLiteral("Estado inválido: %1 (use SP, RO, GO, PI, MA ou RS).").arg(v));
            opt.uf = *uf;
        } else if (a == QLatin1String("--force")) {
            opt.substitui = true;
        } else if (a == QLatin1String("--tempos")) {
            tempos = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return uso(QString());
        } else {
            return uso(QStringLiteral("Opção desconhecida: %1").arg(a));
        }
    }
    if (!completar && (!temTamanho || !temAno || opt.pastaSaida.isEmpty()))
        return uso(QStringLiteral("Informe --size, --year e --out."));
    try {
        if (completar)
            return completa(args[1]);
        QElapsedTimer t;
        t.start();
        // A line per step as it ends, with the time since the start: the
        // demo takes minutes and must not look hung. With --tempos the
        // step's own time, in milliseconds, goes to stderr: what the factor's
        // cost is measured by; the processor's time beside it, which a busy
        // machine does not stretch (the embedded engine runs in this process).
        qint64 fimAnterior = 0;
        std::clock_t cpuAnterior = std::clock();
        // The clocks and marks are captured by reference and live only inside this try block,
        // while opt outlives it; the callback must not be called once the block has ended.
        opt.progresso = [&t, &fimAnterior, &cpuAnterior, tempos](const QString &linha) {
            const qint64 agora = t.elapsed();
            const std::clock_t cpu = std::clock();
            std::printf("[%4lld s] %s\n", static_cast<long long>(agora / 1000), linha.toLocal8Bit().constData());
            // Output sent to a pipe or a file is buffered, so without the flush the steps would
            // show up late instead of as they end.
            std::fflush(stdout);
            if (tempos)
                std::fprintf(stderr, "[etapa %8lld ms, cpu %8lld ms] %s\n", static_cast<long long>(agora - fimAnterior),
                             static_cast<long long>((cpu - cpuAnterior) * 1000 / CLOCKS_PER_SEC),
                             linha.toLocal8Bit().constData());
            // The marks move only after the line is printed, so the next step is measured from
            // this one's end. A step ending at 4200 ms after one that ended at 3000 ms shows 4 s
            // on stdout and 1200 ms on stderr.
            fimAnterior = agora;
            cpuAnterior = cpu;
        };
        const auto r = qorva::datagen::gera(opt);
        std::printf("%s\n%s\n%s\n", QDir::toNativeSeparators(r.baseAtual).toLocal8Bit().constData(),
                    QDir::toNativeSeparators(r.baseAnterior).toLocal8Bit().constData(),
                    QDir::toNativeSeparators(r.arquivoIni).toLocal8Bit().constData());
        std::printf("Concluído em %.1f s.\n", static_cast<double>(t.elapsed()) / 1000.0);
        return 0;
    } catch (const qorva::db::ErroBanco &e) {
        escreveErro(QStringLiteral("Erro na base de dados: ") + e.mensagem());
    } catch (const std::exception &e) {
        // what() is decoded as UTF-8 because the generator builds its exception texts with
        // toStdString(), which encodes them that way.
        escreveErro(QString::fromUtf8(e.what()));
    }
    return 1;
}
