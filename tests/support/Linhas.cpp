/*
 * Turns query results into text lines, one per row, that a test can compare as a list.
 */
#include "Linhas.h"

#include "Decimal.h"

#include <variant>

namespace qorva::test {

QStringList dump(db::Conexao &db, const QString &sql)
{
    QStringList out;
    db.paraCada(sql, [&](const db::Registro &r) {
        QStringList v;
        for (int i = 0; i < r.colunas(); ++i) {
            const db::Valor &x = r.valor(i);
            // Decimals and doubles are cut to two places: doubles of 0.001 and 0.002 both print as
            // 0.00, so such a difference does not show.
            if (std::holds_alternative<db::Nulo>(x))
                v << QStringLiteral("<null>");
            else if (const auto *d = std::get_if<Decimal>(&x))
                v << QString::fromStdString(d->comCasas(2).emTexto());
            else if (const auto *f = std::get_if<double>(&x))
                v << QString::number(*f, 'f', 2);
            else if (const auto *n = std::get_if<qint64>(&x))
                v << QString::number(*n);
            else
                v << r.texto(i);
        }
        out << v.join(QLatin1Char('|'));
    });
    return out;
}

QStringList tabelaInteira(db::Conexao &db, const QString &tabela)
{
    // The numbers are column positions, so the table needs at least five columns.
    return dump(db, QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5"));
}

} // namespace qorva::test
