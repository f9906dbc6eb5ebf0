#pragma once

#include <QString>

namespace qorva::test {

// Writes a new database with the suite schema at `caminho`. The schema is
// installed once per test process and its file copied after that.
void criaBaseComEsquema(const QString &caminho);

} // namespace qorva::test
