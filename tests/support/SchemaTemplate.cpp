/*
 * Installs the suite schema into a temporary template on the first call, then serves each request
 * with a copy of that file.
 */
#include "SchemaTemplate.h"

#include "Banco.h"
#include "InstaladorEsquema.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qorva::test {

void createSchemaDatabase(const QString &path)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString templatePath;
    if (templatePath.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        templatePath = dir->filePath(QStringLiteral("SCHEMA.FDB"));
        schema::instalaEsquemaSuite(templatePath);
    }
    // QFile::copy does not overwrite, so a file already at path ends in ErroBanco.
    if (!QFile::copy(templatePath, path))
        throw db::ErroBanco(QStringLiteral("Não foi possível copiar a base modelo para %1").arg(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

} // namespace qorva::test
