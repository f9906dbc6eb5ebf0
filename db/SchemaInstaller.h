#pragma once

#include <QString>
#include <QStringList>

namespace qorva::db {
class Conexao;
}

namespace qorva::schema {

// Splits a Firebird script into statements, honouring SET TERM, comments and
// quoted text. SET TERM lines and COMMIT/SET statements of isql are dropped.
QStringList splitScript(const QString &script);

// Creates an empty dialect-3 database, default character set WIN1252.
void createDatabase(const QString &path);

// Runs each statement in its own transaction on a raw attachment.
void runScript(const QString &path, const QString &user, const QString &password, const QString &script);

// The suite schema shipped with the program.
QString suiteSchema();

// Creates the database at `path` and installs the suite schema in it.
void installSuiteSchema(const QString &path);

// Brings a database made from an earlier suite schema up to this one where
// that leaves its data alone: the indexes and the per-connection temporary
// tables it lacks are created, the tables with the suite account's rights.
// Answers the names of what it created, in the schema's order.
QStringList completeSuiteSchema(const QString &path);

// The schema of the suite's definitions database (TCE_PCASP.FDB).
QString definitionsSchema();

// Creates the definitions database at `path` with its schema.
void installDefinitionsSchema(const QString &path);

} // namespace qorva::schema
