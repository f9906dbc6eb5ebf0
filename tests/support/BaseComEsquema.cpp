/*
 * Installs the schema into one template file per process and serves each request with a copy of
 * it.
 */
#include "BaseComEsquema.h"

#include "Banco.h"
#include "InstaladorEsquema.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qorva::test {

void criaBaseComEsquema(const QString &caminho)
{
    // Static, so the template's folder lasts until the process ends.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString caminhoModelo;
    if (caminhoModelo.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        caminhoModelo = dir->filePath(QStringLiteral("SCHEMA.FDB"));
        schema::instalaEsquemaSuite(caminhoModelo);
    }
    // QFile::copy does not overwrite, so an existing file at caminho also ends here.
    if (!QFile::copy(caminhoModelo, caminho))
        throw db::ErroBanco(QStringLiteral("Não foi possível copiar a base modelo para %1").arg(caminho));
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

} // namespace qorva::test
