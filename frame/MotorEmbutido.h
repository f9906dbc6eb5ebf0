#pragma once

#include <QString>

// The embedded database engine's own configuration.
//
// The engine runs inside this program when a database is opened by its file
// path, and it reads its configuration once, from the folder named by the
// FIREBIRD variable (the system's installation when unset). The system's
// settings are the server's: among them the memory every sort may keep before
// it spills to temporary files, 64 MB for the whole process by default. A run
// sorts wide rows, so the program's memory would follow its data up to that
// bound. The program therefore points the client, before its first use, at a
// folder of its own: the system's configuration with that one limit lowered,
// each database's page cache smaller where the system sets none (16 MB by
// default, filled by a large municipality and not by a small one), and the
// system's engine, plug-ins and messages. Rows that tie on a sort
// key come out in an order that follows this limit; the exports' statements
// leave no two rows tied, so their files do not depend on it. The same folder
// configures the client when a database is reached through a server: its
// network buffer is raised there to the largest the client takes (the
// server's is the server's own).
namespace qorva::motor {

// The in-memory sort space the program gives its embedded engine.
inline constexpr const char *kLimiteOrdenacao = "8M";
// The page cache of each database the embedded engine opens, in pages, unless
// the system's configuration sets its own: 8 MB at the suite's 8 KB pages,
// against the engine's 2048 by default.
inline constexpr int kPaginasCache = 1024;
// The client's network buffer (bytes), the largest it accepts; 8192 by default.
inline constexpr int kBufferRede = 32767;

// Builds, when absent, the program's folder for the engine from the system's
// installation `raizSistema`, under `pastaCache`, and returns it. A folder
// already there with the same contents is used as it is, so that processes
// starting together share one. Empty when it could not be built: the
// system's own configuration is then used as before.
QString montaRaiz(const QString &raizSistema, const QString &pastaCache);

// Once per process, before the database client's first use: lists the
// system's ICU libraries for the engine's search (BibliotecasIcu.h) and
// points the client at the folder montaRaiz builds in the user's cache. A FIREBIRD variable already
// set (an installation of the user's choice) is left as it is. The program
// calls it before its threads start, as it changes the environment; the
// database layer calls it before every connection, for the tools and tests.
// Returns the folder the client reads.
QString prepara();

} // namespace qorva::motor
