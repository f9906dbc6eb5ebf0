#pragma once

// Rows made up at random, from a fixed seed, for tests that compare what the
// program adds up against a statement run on the database: values the
// database compares in its own way (trailing blanks, empty text, null,
// letter case, leading zeros, '%' and '_') and the edges of a period.

#include "Banco.h"
#include "Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <random>
#include <vector>

namespace qorva::test {

class Sorteio {
public:
    explicit Sorteio(unsigned semente) : gerador_(semente) {}

    int entre(int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(gerador_); }
    bool chance(int porCento) { return entre(1, 100) <= porCento; }
    template <typename T> const T &um(const std::vector<T> &v) { return v[std::size_t(entre(0, int(v.size()) - 1))]; }

    // A text of the list, "~" standing for null.
    db::Valor texto(std::initializer_list<const char *> opcoes)
    {
        const char *s = *(opcoes.begin() + entre(0, int(opcoes.size()) - 1));
        return QByteArrayView(s) == "~" ? db::Valor(db::Nulo{}) : db::Valor(QString::fromUtf8(s));
    }
    // An amount in cents within [de, ate], zero now and then.
    Decimal valor(qint64 de, qint64 ate)
    {
        if (chance(5))
            return Decimal::deCentavos(0);
        return Decimal::deCentavos(std::uniform_int_distribution<qint64>(de, ate)(gerador_));
    }
    // A day of the year or just outside it, most often the first or the last
    // of a month.
    QDate dia(int ano)
    {
        const int caso = entre(1, 20);
        if (caso == 1)
            return QDate(ano - 1, 12, 31);
        if (caso == 2)
            return QDate(ano + 1, 1, 1);
        const QDate inicio(ano, entre(1, 12), 1);
        if (caso <= 10)
            return inicio;
        if (caso <= 17)
            return inicio.addMonths(1).addDays(-1);
        return inicio.addDays(entre(1, 27));
    }

private:
    std::mt19937 gerador_;
};

// Inserts the rows of one table in one transaction.
class Carga {
public:
    Carga(db::Conexao &db, const char *tabela, const QStringList &colunas)
        : db_(db), texto_(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(QString::fromLatin1(tabela), colunas.join(QStringLiteral(", ")),
                                   QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
    {
    }
    void linha(const db::Valores &valores) { db_.executa(db::Sql(texto_, valores)); }

private:
    db::Conexao &db_;
    QString texto_;
};

// A text as the database's equality sees it: trailing blanks dropped; null
// apart from any text.
inline QString comoIgualdade(const db::Registro &r, int coluna)
{
    if (r.nulo(coluna))
        return QStringLiteral("<nulo>");
    QString s = r.texto(coluna);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}
inline QString comoIgualdade(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace qorva::test
