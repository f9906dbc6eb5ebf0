#pragma once

#include "Banco.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace soci {
class session;
class statement;
} // namespace soci

namespace qorva::datagen {

// Inserts many rows quickly: one prepared INSERT per table and column list,
// executed again for every row (a statement compiled per row costs the
// engine far more than the insert itself), committed in slices so the undo
// log stays small. Opens its own connection with the suite account.
class BatchInsert {
public:
    explicit BatchInsert(const QString &databasePath);
    ~BatchInsert();
    BatchInsert(const BatchInsert &) = delete;
    BatchInsert &operator=(const BatchInsert &) = delete;

    // `columns` is the comma-separated column list; one value per column.
    void add(const QString &table, const QString &columns, const db::Valores &values);
    // Commits what is pending.
    void finish();

    long long rows() const { return rows_; }

private:
    struct Prepared;
    Prepared &prepared(const QString &table, const QString &columns, std::size_t count);

    std::unique_ptr<soci::session> sql_;
    std::map<QString, std::unique_ptr<Prepared>> statements_;
    long long rowsSinceCommit_ = 0;
    long long rows_ = 0;
};

} // namespace qorva::datagen
