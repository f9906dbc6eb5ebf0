#include "BaseEmUso.h"

namespace qorva::db {

QString mensagemBaseEmUso(const QString &local)
{
    return QStringLiteral("A Base de Dados %1 está em uso por outro programa (outra cópia do sistema ou uma "
                          "ferramenta que a abriu). Feche esse programa e tente novamente.")
        .arg(local);
}

} // namespace qorva::db
