/*
 * Words the refusal of a database held elsewhere: both variants share one sentence with the
 * location in place of %1, and only Partida puts another line before it.
 */
#include "BaseEmUso.h"

namespace qorva::db {

QString mensagemBaseEmUso(const QString &local, AvisoEmUso aviso)
{
    const QString emUso = QStringLiteral("A Base de Dados %1 está em uso por outro programa (outra cópia do sistema ou "
                                         "uma ferramenta que a abriu). Feche esse programa e tente novamente.")
                              .arg(local);
    if (aviso == AvisoEmUso::Partida)
        return QStringLiteral("Base de Dados do sistema em uso !!! O Sistema será finalizado.") + QLatin1Char('\r') +
               emUso;
    return emUso;
}

} // namespace qorva::db
