/*
 * Creates a test's database file in its temporary folder, then connects to it.
 */
#include "BaseDeTeste.h"

#include "BaseComEsquema.h"

namespace qorva::test {

BaseDeTeste::BaseDeTeste(const QString &nomeArquivo)
{
    caminho_ = dir_.filePath(nomeArquivo);
    criaBaseComEsquema(caminho_);
    db_.abre(caminho_);
}

} // namespace qorva::test
