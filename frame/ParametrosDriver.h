#pragma once

// Shared by the database layer's sources that run statements through the
// driver only.

#include "Sql.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <ibase.h>

#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace qorva::db {

// The statement's description of its parameters (input) or columns
// (output), filled when it was prepared. The driver's classes carry no
// exported type information: the session's backend name stands for the check.
const XSQLDA *descricao(soci::session &s, soci::statement &st, bool input);

// A statement whose connection was dropped (a server shut down, a network
// gone) cannot be freed: the driver's clean-up throws, and from a destructor
// that ends the process. Freed here, where that failure can be let go; a
// dead handle is only forgotten.
void liberaComando(soci::session &s, soci::statement &st) noexcept;

// When a failure leaves a statement's scope, frees the statement (and
// forgets the blobs' handles when the connection is gone) before the
// destructors that would throw. Declared after the blobs it watches.
class LiberaNaFalha {
public:
    LiberaNaFalha(soci::session &s, soci::statement &st, std::vector<std::unique_ptr<soci::blob>> &blobs)
        : s_(s), st_(st), blobs_(blobs), excecoes_(std::uncaught_exceptions())
    {
    }
    ~LiberaNaFalha();
    LiberaNaFalha(const LiberaNaFalha &) = delete;
    LiberaNaFalha &operator=(const LiberaNaFalha &) = delete;

private:
    soci::session &s_;
    soci::statement &st_;
    std::vector<std::unique_ptr<soci::blob>> &blobs_;
    int excecoes_;
};

// The values bound to a statement's marks, one slot a mark in the storage
// SOCI reads from while executing. Bound once; a statement run again takes
// its new values into the same slots.
struct Parametros {
    enum Tipo { Texto, Inteiro, Real, Momento, Blob };
    std::vector<Tipo> tipos;
    std::vector<std::string> textos;
    std::vector<long long> inteiros;
    std::vector<double> reais;
    std::vector<std::tm> momentos;
    std::vector<std::unique_ptr<soci::blob>> blobs; // only a blob mark's slot holds one
    std::vector<soci::indicator> inds;
    const XSQLDA *marcas = nullptr; // the statement's description of its marks

    // The driver takes blob parameters only as blobs: the bytes of an array,
    // or the text of a string given for a text blob. A null is bound as text.
    Tipo tipoDe(std::size_t i, const Valor &v) const;

    // Reads the statement's marks and gives each value a slot of its kind.
    void prepara(soci::session &s, soci::statement &st, const Valores &valores);

    // Stores the values and binds each slot to its mark.
    void liga(soci::statement &st, const Valores &valores);

    // A value into slot i: a null, or a value of the slot's kind.
    void guarda(std::size_t i, const Valor &v);

    // Prepared and bound in one go, for a statement run once.
    void liga(soci::session &s, soci::statement &st, const Valores &valores);
};

} // namespace qorva::db
