/*
 * Builds INSERT statements from column names and values; the overload with defaults merges its
 * columns, then calls the plain one.
 */
#include "Fixture.h"

#include <QStringList>

namespace qorva::test {

void insere(db::Conexao &db, const char *tabela, const Colunas &colunas)
{
    QStringList nomes;
    std::vector<db::Sql> valores;
    for (const auto &[nome, valor] : colunas) {
        nomes << QString::fromLatin1(nome);
        // Two columns give "VALUES (?, ?)", each value travelling with its own placeholder.
        valores.emplace_back(QStringLiteral("?"), db::Valores{valor});
    }
    db.executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(QString::fromLatin1(tabela), nomes.join(QStringLiteral(", "))) +
               db::Sql::junta(valores, QStringLiteral(", ")) + QStringLiteral(")"));
}

void insere(db::Conexao &db, const char *tabela, std::map<std::string, db::Valor> padrao, const Colunas &extra)
{
    for (const auto &[k, val] : extra)
        padrao[k] = val;
    Colunas colunas;
    // These pointers stay valid because padrao lives until the call below returns.
    for (const auto &[k, val] : padrao)
        colunas.emplace_back(k.c_str(), val);
    insere(db, tabela, colunas);
}

} // namespace qorva::test
