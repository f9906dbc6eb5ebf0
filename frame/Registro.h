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

// One row of a statement's result, its values held (Conexao::consulta,
// paraCada, primeiro).
class Registro {
public:
    int colunas() const { return static_cast<int>(valores_.size()); }
    QString nomeColuna(int i) const { return (*nomes_)[static_cast<std::size_t>(i)]; }
    // Column index by name, ignoring case; -1 when absent.
    int indiceDe(const QString &name) const;

    const Valor &valor(int i) const { return valores_.at(static_cast<std::size_t>(i)); }
    const Valor &valor(const QString &name) const;
    bool nulo(int i) const { return std::holds_alternative<Nulo>(valor(i)); }
    bool nulo(const QString &name) const { return std::holds_alternative<Nulo>(valor(name)); }

    // Conversions follow the column: null gives empty text, zero, an invalid date.
    QString texto(int i) const;
    QString texto(const QString &name) const { return texto(indiceExigido(name)); }
    qint64 inteiro(int i) const;
    qint64 inteiro(const QString &name) const { return inteiro(indiceExigido(name)); }
    Decimal decimal(int i) const;
    Decimal decimal(const QString &name) const { return decimal(indiceExigido(name)); }
    QDate data(int i) const;
    QDate data(const QString &name) const { return data(indiceExigido(name)); }
    QDateTime dataHora(int i) const;
    QDateTime dataHora(const QString &name) const { return dataHora(indiceExigido(name)); }
    // The bytes of a binary blob (empty when null); a text column gives its
    // Windows-1252 bytes.
    QByteArray bytes(int i) const;
    QByteArray bytes(const QString &name) const { return bytes(indiceExigido(name)); }

private:
    friend class Conexao;
    int indiceExigido(const QString &name) const;
    std::shared_ptr<const std::vector<QString>> nomes_;
    std::vector<Valor> valores_;
};

} // namespace qorva::db
