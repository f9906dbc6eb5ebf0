#include "BibliotecasIcu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <glob.h>

namespace qorva::motor {

namespace {

// Set once by preparaIcu and never freed: the loader may be asked from any
// thread until the process ends.
std::atomic<const QSet<QString> *> icuDoSistema{nullptr};
std::atomic<int> recusados{0};

// The folders of one configuration file of the loader, its includes in place.
void lePastas(const QString &arquivo, QStringList &pastas, int profundidade)
{
    QFile f(arquivo);
    if (profundidade > 8 || !f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> linhas = f.readAll().split('\n');
    for (QByteArray linha : linhas) {
        if (const qsizetype comentario = linha.indexOf('#'); comentario >= 0)
            linha.truncate(comentario);
        linha = linha.trimmed();
        if (linha.isEmpty())
            continue;
        if (!linha.startsWith("include ") && !linha.startsWith("include\t")) {
            pastas << QString::fromLocal8Bit(linha);
            continue;
        }
        QByteArray padrao = linha.mid(8).trimmed();
        if (!padrao.startsWith('/'))
            padrao = QFile::encodeName(QFileInfo(arquivo).absolutePath()) + '/' + padrao;
        glob_t achados{};
        if (glob(padrao.constData(), 0, nullptr, &achados) == 0)
            for (std::size_t i = 0; i < achados.gl_pathc; ++i)
                lePastas(QFile::decodeName(achados.gl_pathv[i]), pastas, profundidade + 1);
        globfree(&achados);
    }
}

} // namespace

bool icuAusente(const char *nome, const QSet<QString> &presentes)
{
    if (!nome || presentes.isEmpty() || std::strncmp(nome, "libicu", 6) != 0 || std::strchr(nome, '/') ||
        !std::strstr(nome, ".so."))
        return false;
    return !presentes.contains(QString::fromLocal8Bit(nome));
}

QSet<QString> bibliotecasIcu(const QStringList &pastas)
{
    QSet<QString> nomes;
    for (const QString &pasta : pastas)
        for (const QString &nome :
             QDir(pasta).entryList({QStringLiteral("libicu*.so.*")}, QDir::Files | QDir::System | QDir::Hidden))
            nomes.insert(nome);
    return nomes;
}

QStringList pastasDoCarregador(const QString &configuracaoCarregador, const QByteArray &caminhoBibliotecas)
{
    QStringList pastas;
    for (const QByteArray &p : caminhoBibliotecas.split(':'))
        if (!p.isEmpty())
            pastas << QFile::decodeName(p);
    lePastas(configuracaoCarregador, pastas, 0);
    pastas << QStringLiteral("/lib/x86_64-linux-gnu") << QStringLiteral("/usr/lib/x86_64-linux-gnu")
           << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64") << QStringLiteral("/lib")
           << QStringLiteral("/usr/lib");
    pastas.removeDuplicates();
    return pastas;
}

QSet<QString> preparaIcu()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        const QStringList pastas =
            pastasDoCarregador(QStringLiteral("/etc/ld.so.conf"), qgetenv("LD_LIBRARY_PATH"));
        icuDoSistema.store(new QSet<QString>(bibliotecasIcu(pastas)), std::memory_order_release);
    });
    return *icuDoSistema.load(std::memory_order_acquire);
}

int pedidosIcuRecusados() { return recusados; }

} // namespace qorva::motor

// Every library the process asks the loader for passes here (the program's
// executables export it, so that the engine's requests reach it); all but
// the ICU names the system lacks go on to the loader unchanged. Asked from
// here, a bare name is looked for by the program's search paths instead of
// the asking library's: neither the program nor the libraries that ask for
// one by name (the engine and its modules, Qt, the driver) has any.
extern "C" void *dlopen(const char *arquivo, int modo) __THROWNL
{
    using Abre = void *(*)(const char *, int);
    static const Abre carregador = reinterpret_cast<Abre>(dlsym(RTLD_NEXT, "dlopen"));
    const QSet<QString> *presentes = qorva::motor::icuDoSistema.load(std::memory_order_acquire);
    if (presentes && qorva::motor::icuAusente(arquivo, *presentes)) {
        ++qorva::motor::recusados;
        // Under a file, where nothing can be: the loader fails at once, with
        // its own message, and searches nothing.
        return carregador((std::string("/dev/null/") + arquivo).c_str(), modo);
    }
    return carregador(arquivo, modo);
}
