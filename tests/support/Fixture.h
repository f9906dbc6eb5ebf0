#pragma once

#include "Banco.h"
#include "Decimal.h"

#include <QDate>
#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Short forms for the rows of small fixtures and for reading fixed-width lines.
namespace qorva::test {

// The values of one row, by column name.
using Colunas = std::vector<std::pair<const char *, db::Valor>>;

inline db::Valor d(int y, int m, int dd) { return QDate(y, m, dd); }
inline db::Valor v(const char *decimal) { return Decimal::deTexto(std::string_view(decimal)); }
inline db::Valor t(const char *s) { return QString::fromUtf8(s); }
inline db::Valor t(const QString &s) { return s; }
inline db::Valor n(qint64 i) { return i; }
inline const db::Valor nulo = db::Nulo{};

// Columns as the layouts count them, from 1.
inline QString col(const QString &linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

// Inserts one row into tabela, its values bound as parameters.
void insere(db::Conexao &db, const char *tabela, const Colunas &colunas);
// The same with a row of defaults and the columns of extra over them.
void insere(db::Conexao &db, const char *tabela, std::map<std::string, db::Valor> padrao, const Colunas &extra);

} // namespace qorva::test
