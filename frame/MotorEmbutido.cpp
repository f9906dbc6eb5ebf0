#include "MotorEmbutido.h"

#include "ArquivoSaida.h"
#include "BibliotecasIcu.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <mutex>

namespace qorva::motor {

namespace {

const QString kConfiguracao = QStringLiteral("firebird.conf");
// The character sets' module finds itself by its real path and refuses to
// serve a folder it was not loaded from: it and its list are copied, not
// linked.
const QString kConjuntosCaracteres = QStringLiteral("intl");

// The system's configuration without its own sort limit and network
// buffer, then the program's, and the program's page cache where the system
// sets none.
QByteArray configuracao(const QString &raizSistema)
{
    QByteArray texto;
    bool cacheDoSistema = false;
    QFile f(QDir(raizSistema).filePath(kConfiguracao));
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> linhas = f.readAll().split('\n');
        for (const QByteArray &linha : linhas) {
            const QByteArray chave = linha.trimmed().split('=').value(0).trimmed().toLower();
            if (chave == "tempcachelimit" || chave == "tcpremotebuffersize")
                continue;
            cacheDoSistema = cacheDoSistema || chave == "defaultdbcachepages";
            texto += linha + '\n';
        }
    }
    if (!cacheDoSistema) {
        texto += "\n# The program's embedded engine: each database's page cache in pages. A page left\n"
                 "# out is read again from the system's file cache; a larger cache only made the\n"
                 "# program's memory follow the size of the municipality.\n"
                 "DefaultDbCachePages = ";
        texto += QByteArray::number(kPaginasCache);
        texto += '\n';
    }
    texto += "\n# The client through a server: each receive takes up to this much of an answer, so a\n"
             "# document comes in fewer calls than with the default 8 KB.\n"
             "TcpRemoteBufferSize = ";
    texto += QByteArray::number(kBufferRede);
    texto += '\n';
    texto += "\n# The program's embedded engine: sorts keep at most this much in memory, the rest in\n"
             "# temporary files, so that the program's memory does not follow the size of a run.\n"
             "TempCacheLimit = ";
    texto += kLimiteOrdenacao;
    texto += '\n';
    return texto;
}

QStringList entradas(const QDir &d)
{
    return d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Names the folder by what it holds, so that a changed system installation
// gets a folder of its own instead of stale copies.
QString impressao(const QString &raizSistema, const QByteArray &conf)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QFileInfo(raizSistema).canonicalFilePath().toUtf8());
    h.addData(conf);
    const QDir intl(QDir(raizSistema).filePath(kConjuntosCaracteres));
    for (const QString &nome : entradas(intl)) {
        const QFileInfo fi(intl.filePath(nome));
        h.addData(nome.toUtf8());
        h.addData(QByteArray::number(fi.size()));
        h.addData(QByteArray::number(fi.lastModified().toMSecsSinceEpoch()));
    }
    return QString::fromLatin1(h.result().toHex().left(16));
}

// Through the program's one checked writer; a failure only means the
// folder cannot be built.
bool grava(const QString &caminho, const QByteArray &conteudo)
{
    try {
        GravaArquivo(caminho, conteudo);
        return true;
    } catch (const ErroGravacao &) {
        return false;
    }
}

bool copiaConjuntos(const QDir &origem, const QDir &destino)
{
    if (!QDir().mkpath(destino.path()))
        return false;
    for (const QString &nome : entradas(origem)) {
        const QFileInfo fi(origem.filePath(nome));
        if (!fi.isFile())
            continue;
        QFile origemArquivo(fi.canonicalFilePath());
        if (!origemArquivo.open(QIODevice::ReadOnly) || !grava(destino.filePath(nome), origemArquivo.readAll()))
            return false;
    }
    return true;
}

// Everything but the configuration and the character sets is the system's,
// linked.
bool preenche(const QString &raizSistema, const QByteArray &conf, const QDir &pasta)
{
    const QDir sistema(raizSistema);
    if (!grava(pasta.filePath(kConfiguracao), conf))
        return false;
    for (const QString &nome : entradas(sistema)) {
        if (nome == kConfiguracao)
            continue;
        const bool feito = nome == kConjuntosCaracteres
                               ? copiaConjuntos(QDir(sistema.filePath(nome)), QDir(pasta.filePath(nome)))
                               : QFile::link(sistema.absoluteFilePath(nome), pasta.filePath(nome));
        if (!feito)
            return false;
    }
    return true;
}

} // namespace

QString montaRaiz(const QString &raizSistema, const QString &pastaCache)
{
    const QDir sistema(raizSistema);
    if (raizSistema.isEmpty() || !sistema.exists(QStringLiteral("plugins")))
        return {};
    const QByteArray conf = configuracao(raizSistema);
    const QString destino = QDir(pastaCache).absoluteFilePath(QStringLiteral("firebird-") + impressao(raizSistema, conf));
    if (QFileInfo::exists(QDir(destino).filePath(kConfiguracao)))
        return destino;
    if (!QDir().mkpath(pastaCache))
        return {};
    // Built aside and renamed into place whole: a process starting at the
    // same time sees either no folder or a complete one.
    QTemporaryDir obra(QDir(pastaCache).filePath(QStringLiteral("firebird-obra-XXXXXX")));
    if (!obra.isValid() || !preenche(raizSistema, conf, QDir(obra.path())))
        return {};
    if (QDir().rename(obra.path(), destino)) {
        obra.setAutoRemove(false);
        return destino;
    }
    // Another process got there first.
    return QFileInfo::exists(QDir(destino).filePath(kConfiguracao)) ? destino : QString();
}

QString prepara()
{
    static std::once_flag feito;
    static QString pasta;
    std::call_once(feito, [] {
        preparaIcu();
        if (qEnvironmentVariableIsSet("FIREBIRD")) {
            pasta = qEnvironmentVariable("FIREBIRD");
            return;
        }
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            return;
        pasta = montaRaiz(QStringLiteral(QORVA_FIREBIRD_ROOT), cache + QStringLiteral("/qorva"));
        if (!pasta.isEmpty())
            qputenv("FIREBIRD", QFile::encodeName(pasta));
    });
    return pasta;
}

} // namespace qorva::motor
