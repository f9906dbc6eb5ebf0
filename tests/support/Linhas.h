#pragma once

#include "Banco.h"

#include <QString>
#include <QStringList>

namespace qorva::test {

// Every row of a statement, its values joined by "|": amounts with a point
// and two places, integers in decimal, null as "<null>", any other value as
// its text.
QStringList dump(db::Conexao &db, const QString &sql);

// Every column of a table, every row, in a fixed order (its first five columns).
QStringList tabelaInteira(db::Conexao &db, const QString &tabela);

} // namespace qorva::test
