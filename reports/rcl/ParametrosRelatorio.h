#pragma once

// The suite's report parameters, read only: the signature block (row ID 1 of
// PARAMRELATORIO).
// Each annex engine creates one on its current-year connection.

#include "Banco.h"

#include <optional>

namespace qorva::rcl {

class TdmSTN {
public:
    explicit TdmSTN(db::Conexao &conexao) : db_(conexao) {}

    // The signers: ID, ASSINAR577, CARGO1..5, NOME1..5, ASSINA1..5, CPF1, CPF2, CPF13, CPF4, CPF5.
    std::optional<db::Registro> cdsPARAM() const;

private:
    db::Conexao &db_;
};

} // namespace qorva::rcl
