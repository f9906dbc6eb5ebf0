#pragma once

#include <QString>

namespace qorva::db {

// The embedded engine holds a database file for its process alone: a second
// process (another copy of the program, a tool) cannot open it while the
// first has it open. The engine says so in English as an I/O error; this is
// what the user reads instead, naming the file.
QString mensagemBaseEmUso(const QString &local);

} // namespace qorva::db
