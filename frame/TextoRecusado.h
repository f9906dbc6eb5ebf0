#pragma once

// Shared by the database layer's sources that bind values only.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace qorva::db {

// Who reads a text bound to a mark of another type: the driver (the
// statements run through it) or the server (those run through the object
// interface). They take numbers a little differently.
enum class Leitor { Driver, Servidor };

// A text bound to a mark that the driver or the server would refuse with a
// message of its own in English ("Could not parse decimal value.", "Value ...
// is too long", "conversion error from string", "string right truncation"):
// the refusal in Portuguese, naming the value (the engine describes no
// column for a mark). tipo: the mark's SQL type; caracteres: a text mark's
// length in characters.
std::optional<QString> textoRecusado(unsigned tipo, std::size_t caracteres, const std::string &texto, Leitor leitor);

} // namespace qorva::db
