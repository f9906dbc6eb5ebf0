#pragma once

#include "Sql.h"

#include <QString>

#include <memory>

namespace qorva::db {

class Conexao;

// One statement prepared once and run many times with other values (rows of
// a file inserted one after another). Every run must bind values of the same
// kinds as the first, position by position (a null fits any kind); text,
// amounts, integers and reals only. Must not outlive its database.
class Comando {
public:
    Comando(Conexao &db, const QString &texto);
    ~Comando();
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;
    // Runs with these values; answers the affected row count.
    long long executa(const Valores &valores);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

} // namespace qorva::db
