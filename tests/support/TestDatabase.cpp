/*
 * Creates a schema database in the test's folder and opens it there.
 */
#include "TestDatabase.h"

#include "SchemaTemplate.h"

namespace qorva::test {

TestDatabase::TestDatabase(const QString &fileName)
{
    path_ = dir_.filePath(fileName);
    createSchemaDatabase(path_);
    db_.abre(path_);
}

} // namespace qorva::test
