#pragma once

#include <QString>
#include <QStringList>

namespace qorva::db {
class Conexao;
}

namespace qorva::schema {

// Splits a Firebird script into statements, honouring SET TERM, comments and
// quoted text. SET TERM lines and COMMIT/SET statements of isql are dropped.
QStringList divideScript(const QString &textoScript);

// Creates an empty dialect-3 database, default character set WIN1252.
void criaBase(const QString &caminho);

// Runs each statement in its own transaction on a raw attachment.
void executaScript(const QString &caminho, const QString &usuario, const QString &senha, const QString &textoScript);

// The suite schema shipped with the program.
QString esquemaSuite();

// Creates the database at `caminho` and installs the suite schema in it.
void instalaEsquemaSuite(const QString &caminho);

// Brings a database made from an earlier suite schema up to this one where
// that leaves its data alone: the indexes and the per-connection temporary
// tables it lacks are created, the tables with the suite account's rights.
// Answers the names of what it created, in the schema's order.
QStringList completaEsquemaSuite(const QString &caminho);

// The schema of the suite's definitions database (TCE_PCASP.FDB).
QString esquemaDefinicoes();

// Creates the definitions database at `caminho` with its schema.
void instalaEsquemaDefinicoes(const QString &caminho);

} // namespace qorva::schema
