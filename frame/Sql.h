#pragma once

#include "Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <variant>
#include <vector>

namespace qorva::db {

struct Nulo {
    bool operator==(const Nulo &) const = default;
};
// A bound parameter or a column value. Text is held decoded; it travels to and
// from the server as Windows-1252 bytes. Binary blobs (attached documents)
// are held as their bytes, unchanged.
using Valor = std::variant<Nulo, qint64, double, QString, Decimal, QDate, QDateTime, QByteArray>;

using Valores = std::vector<Valor>;

// A statement, or a piece of one: its text with "?" marks and the values of
// those marks, in the order they appear. Pieces are values, so joining them
// keeps text and values in step whatever order the operands of an expression
// are worked out in: a + b is a's text then b's, a's values then b's.
class Sql {
public:
    Sql() = default;
    // Text alone (no marks), so that literal pieces join without ceremony.
    Sql(QString text) : texto_(std::move(text)) {}
    Sql(const char *text) : texto_(QString::fromUtf8(text)) {}
    Sql(QString text, Valores values) : texto_(std::move(text)), valores_(std::move(values)) {}

    const QString &texto() const { return texto_; }
    const Valores &valores() const { return valores_; }
    bool vazia() const { return texto_.isEmpty() && valores_.empty(); }

    Sql &operator+=(const Sql &other)
    {
        texto_ += other.texto_;
        valores_.insert(valores_.end(), other.valores_.begin(), other.valores_.end());
        return *this;
    }
    friend Sql operator+(Sql a, const Sql &b)
    {
        a += b;
        return a;
    }

    // The pieces with the separator between them (", " for a column list,
    // " UNION " for branches).
    static Sql junta(const std::vector<Sql> &pieces, const QString &separator)
    {
        Sql s;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                s.texto_ += separator;
            s += pieces[i];
        }
        return s;
    }

    bool operator==(const Sql &) const = default;

private:
    QString texto_;
    Valores valores_;
};

// The ORDER BY of a selection whose rows differ in some column it shows
// (DISTINCT, UNION, or grouped by every column but its sums): the given
// column positions first, then every other of its first `colunas` columns in
// their order, but those of `exceto` (blobs, which do not sort). No two rows
// tie, so they come in one order whatever the engine's sort memory.
inline QString ordemPorPosicoes(std::initializer_list<int> primeiras, int colunas,
                                std::initializer_list<int> exceto = {})
{
    QStringList p;
    for (int c : primeiras)
        p << QString::number(c);
    for (int c = 1; c <= colunas; ++c)
        if (std::find(primeiras.begin(), primeiras.end(), c) == primeiras.end() &&
            std::find(exceto.begin(), exceto.end(), c) == exceto.end())
            p << QString::number(c);
    return QStringLiteral(" ORDER BY ") + p.join(QStringLiteral(", "));
}

// A selection's rows each once, ordered on every column it shows (as
// ordemPorPosicoes, the given positions first), in one sort: the engine
// drops the repeats in the sort that orders the rows only when it reads the
// columns of a derived table as that table's own fields, and it does so only
// for a table that also shows a subquery; of the selection's expressions it
// would sort twice, each time as wide as they are (check the plan: one
// SORT). The rows carry one more column after the selection's, UMA_VEZ, the
// subquery's constant, worked out once.
// `selecao`: a SELECT without DISTINCT whose columns all have names.
inline Sql distintasOrdenadas(const Sql &selecao, std::initializer_list<int> primeiras, int colunas)
{
    return Sql(QStringLiteral("SELECT DISTINCT t.* FROM (SELECT s.*, (SELECT 1 FROM RDB$DATABASE UM) AS UMA_VEZ "
                              "FROM (")) +
           selecao + Sql(QStringLiteral(") s) t")) + Sql(ordemPorPosicoes(primeiras, colunas));
}

} // namespace qorva::db
