#pragma once

#include <QString>

namespace qorva::db {

// Who tells the user of a database file held by another process: the
// opening of a connection (or its probe), which the caller may go on from,
// or the program's start, which then ends.
enum class AvisoEmUso { Abertura, Partida };

// The embedded engine holds a database file for its process alone: a second
// process (another copy of the program, a tool) cannot open it while the
// first has it open. The engine says so in English as an I/O error; this is
// what the user reads instead, naming the file. At the start, a first line
// says the program ends.
QString mensagemBaseEmUso(const QString &local, AvisoEmUso aviso = AvisoEmUso::Abertura);

} // namespace qorva::db
