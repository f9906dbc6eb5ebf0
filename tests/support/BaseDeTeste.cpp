#include "BaseDeTeste.h"

#include "BaseComEsquema.h"

namespace qorva::test {

BaseDeTeste::BaseDeTeste(const QString &nomeArquivo)
{
    path_ = dir_.filePath(nomeArquivo);
    criaBaseComEsquema(path_);
    db_.abre(path_);
}

} // namespace qorva::test
