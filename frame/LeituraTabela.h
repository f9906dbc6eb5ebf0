#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::db {

// A table's columns read in the ascending order of one of its columns (its
// index gives the order), the rows where that column is null left out, or,
// when ordem is empty, every row in the table's own order; when filtro names
// a column, only the rows whose value in it is one of valores (none when
// valores is empty). Identifiers are the program's own, never user text.
// Read by Conexao::percorreTabela.
struct LeituraTabela {
    QString tabela;
    QStringList colunas;
    QString ordem;
    QString filtro;
    std::vector<qint64> valores;
};

// Rows one message of a table read brings from the engine at most: the
// client's cost of a message is paid once for them. A long row's message
// holds fewer, so that it stays within 32 KB.
inline constexpr int kLinhasPorMensagem = 32;

} // namespace qorva::db
