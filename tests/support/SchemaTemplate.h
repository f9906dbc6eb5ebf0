#pragma once

#include <QString>

namespace qorva::test {

// Writes a new database with the suite schema at `path`. The schema is
// installed once per test process and its file copied after that.
void createSchemaDatabase(const QString &path);

} // namespace qorva::test
