#pragma once

#include "Sql.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace qorva::db {

class Conexao;

// A value as text, as a row's column gives it: null empty, numbers and
// amounts in digits, dates as dd/MM/yyyy (moments with the time), bytes read
// as Windows-1252.
QString textoDe(const Valor &v);

// One row of a statement's result, its values held (Conexao::query,
// forEach, first).
class Registro {
public:
    int columnCount() const { return static_cast<int>(values_.size()); }
    QString columnName(int i) const { return (*names_)[static_cast<std::size_t>(i)]; }
    // Column index by name, ignoring case; -1 when absent.
    int indexOf(const QString &name) const;

    const Valor &value(int i) const { return values_.at(static_cast<std::size_t>(i)); }
    const Valor &value(const QString &name) const;
    bool isNull(int i) const { return std::holds_alternative<Nulo>(value(i)); }
    bool isNull(const QString &name) const { return std::holds_alternative<Nulo>(value(name)); }

    // Conversions follow the column: null gives empty text, zero, an invalid date.
    QString text(int i) const;
    QString text(const QString &name) const { return text(indexFor(name)); }
    qint64 integer(int i) const;
    qint64 integer(const QString &name) const { return integer(indexFor(name)); }
    Decimal decimal(int i) const;
    Decimal decimal(const QString &name) const { return decimal(indexFor(name)); }
    QDate date(int i) const;
    QDate date(const QString &name) const { return date(indexFor(name)); }
    QDateTime dateTime(int i) const;
    QDateTime dateTime(const QString &name) const { return dateTime(indexFor(name)); }
    // The bytes of a binary blob (empty when null); a text column gives its
    // Windows-1252 bytes.
    QByteArray bytes(int i) const;
    QByteArray bytes(const QString &name) const { return bytes(indexFor(name)); }

private:
    friend class Conexao;
    int indexFor(const QString &name) const;
    std::shared_ptr<const std::vector<QString>> names_;
    std::vector<Valor> values_;
};

} // namespace qorva::db
