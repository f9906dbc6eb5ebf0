#include "TestDatabase.h"

#include "SchemaInstaller.h"

namespace qorva::test {

TestDatabase::TestDatabase(const QString &fileName)
{
    path_ = dir_.filePath(fileName);
    schema::installSuiteSchema(path_);
    db_.open(path_);
}

} // namespace qorva::test
