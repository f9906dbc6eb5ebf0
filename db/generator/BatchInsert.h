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
//
// While it lives the database is written without waiting for the disk
// (forced writes off) through a page cache sized for the load: each commit
// otherwise waited for every page it touched, and once the indexes outgrew
// the default cache each row's index pages went to the disk and back, so
// that the time per row grew with the scale factor. The database gets its
// forced writes back when the insert ends; its rows are the same either way.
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
    // Commits, closes the connection and gives the database its forced
    // writes back; nothing more can be added.
    void close();

    long long rows() const { return rows_; }

private:
    struct Prepared;
    Prepared &prepared(const QString &table, const QString &columns, std::size_t count);

    // The attachment that sets the cache and the write mode; first of the
    // database's, it holds the cache for the connections opened after it.
    class AjusteCarga;
    std::unique_ptr<AjusteCarga> ajuste_;
    std::unique_ptr<soci::session> sql_;
    std::map<QString, std::unique_ptr<Prepared>> statements_;
    long long rowsSinceCommit_ = 0;
    long long rows_ = 0;
};

} // namespace qorva::datagen
