/*
 * Answers questions about folders, counts a text file's lines and finds paths without regard to
 * case. The case-blind search works one folder at a time: achaCaminhoSemCaixa walks an absolute
 * path and resolves each name with achaArquivoSemCaixa inside the folder resolved so far.
 */
#include "Pastas.h"

#include "ErroAplicacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace qorva {

bool VerificaPasta(const QString &pasta, bool cria)
{
    if (pasta.isEmpty())
        return false;
    if (QFileInfo(pasta).isDir())
        return true;
    if (!cria)
        return false;
    // The result of mkpath is not used; asking the disk again gives the answer, also when another
    // process created the folder meanwhile.
    QDir().mkpath(pasta);
    return QFileInfo(pasta).isDir();
}

bool TerminaComSeparador(const QString &pasta)
{
    return pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'));
}

QString SemSeparadorFinal(const QString &pasta)
{
    QString p = pasta;
    // Stopping at one character keeps the root: "/a//" gives "/a", and "//" gives "/".
    while (p.size() > 1 && TerminaComSeparador(p))
        p.chop(1);
    return p;
}

QString ComBarraFinal(const QString &pasta)
{
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

int ContaLinhas(const QString &arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw ErroAplicacao(QStringLiteral("Erro de leitura do arquivo: %1\n%2").arg(arquivo, file.errorString()));
    int lines = 0;
    bool pendingLine = false; // characters since the last line end
    // Both flags live outside the read loop, so a CR ending one buffer and its LF opening the next
    // still count once. For "a", CR, LF, "b" the CR counts 1, the LF nothing, and the pending "b"
    // makes 2.
    bool afterCr = false;
    char buf[65536];
    for (;;) {
        const qint64 n = file.read(buf, sizeof buf);
        if (n < 0)
            throw ErroAplicacao(QStringLiteral("Erro de leitura do arquivo: %1\n%2").arg(arquivo, file.errorString()));
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == '\n') {
                if (!afterCr)
                    ++lines; // a CR LF pair was already counted at its CR
                pendingLine = false;
                afterCr = false;
            } else if (c == '\r') {
                ++lines;
                pendingLine = false;
                afterCr = true;
            } else {
                pendingLine = true;
                afterCr = false;
            }
        }
    }
    return pendingLine ? lines + 1 : lines;
}

// An exact match wins before the folder is listed. The fallback path may not exist, so callers
// must test it themselves.
QString achaArquivoSemCaixa(const QString &folder, const QString &name)
{
    const QString base = ComBarraFinal(folder);
    if (QFileInfo::exists(base + name))
        return base + name;
    const QStringList entries = QDir(base).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return base + e;
    return base + name;
}

QString achaCaminhoSemCaixa(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) || QFileInfo::exists(path))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString resolved;
    // Starts at 1 because the leading slash makes the first part empty. Later empty parts come
    // from doubled or final slashes, and the slash is kept.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty()) {
            resolved += QLatin1Char('/');
            continue;
        }
        const QString next = achaArquivoSemCaixa(resolved.isEmpty() ? QStringLiteral("/") : resolved, parts.at(i));
        // If only "dados" exists, "/DADOS/x/y.txt" stops at "x" and gives "/dados/x/y.txt".
        if (!QFileInfo::exists(next))
            return next + (i + 1 < parts.size() ? QLatin1Char('/') + parts.mid(i + 1).join(QLatin1Char('/')) : QString());
        resolved = next;
    }
    return resolved;
}

} // namespace qorva
