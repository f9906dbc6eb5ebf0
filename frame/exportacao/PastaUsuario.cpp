/*
 * Resolves the per-user folder and the settings path inside it. The environment is read again at
 * each call, and the closing slash lets a file name be appended directly.
 */
#include "PastaUsuario.h"

#include <QDir>
#include <QStandardPaths>

namespace qorva::exportacao {

QString pastaUsuario()
{
    QString pasta = qEnvironmentVariable("APPDATA").trimmed();
    if (pasta.isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QORVA");
    pasta = QDir::fromNativeSeparators(pasta);
    QDir().mkpath(pasta);
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

QString arquivoQorvaParam() { return pastaUsuario() + QStringLiteral("QORVAPARAM.ini"); }

} // namespace qorva::exportacao
