#pragma once

// The supplementary register (QORVA_CADASTRO) read and written for its
// window: per entity, the seven persons chosen from the supplier register and
// the two observations that CADASTRO.txt and LEIAME.txt carry.

#include "Banco.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qorva::pad {

// The persons of a row, in the order of their columns.
inline constexpr int kPessoasCadastro = 7;
inline constexpr std::array<const char *, kPessoasCadastro> kColunasPessoaCadastro = {
    "CODIF_RESPENTE",      "CODIF_RESPENTE_EPOCA", "CODIF_EMPRESA_PREST", "CODIF_RESPEMP_PREST",
    "CODIF_RESPGERADADOS", "CODIF_CONTABILISTA",   "CODIF_CONTRINT",
};

// One row of the register as stored; an absent value is a null column.
struct RegistroSuplementar {
    std::optional<qint64> SEQUENCIA, EMPRESA;
    std::array<std::optional<qint64>, kPessoasCadastro> pessoa{};
    QString CRC_CONTABILISTA, OBS, OBS30; // empty is stored as null
    QString NOME_EMPRESA;                 // the entity's name, read only
};

// Every row with its entity's name (NOME_EMPRESA), by SEQUENCIA: the rows
// the register's grid shows.
std::vector<db::Registro> LinhasCadastro(db::Conexao &db);
// The record of one of those rows.
RegistroSuplementar RegistroDaLinha(const db::Registro &linha);

// Each write is one transaction of its own; a database error (a sequence
// already taken) leaves the table as it was and is thrown.
void InsereCadastro(db::Conexao &db, const RegistroSuplementar &r);
// The row stored under SEQUENCIA chave becomes r, its sequence included.
void AlteraCadastro(db::Conexao &db, std::optional<qint64> chave, const RegistroSuplementar &r);
void ExcluiCadastro(db::Conexao &db, qint64 sequencia);

// A person of the supplier register (DESFOR) as the register shows it.
struct PessoaCadastro {
    QString nome, cargo, telefone;
};
std::optional<PessoaCadastro> BuscaPessoaCadastro(db::Conexao &db, qint64 codif);

// The entity of a row as its field shows it, with the accountant the entity
// register names.
struct EntidadeCadastro {
    qint64 codigo = 0;
    QString nome;
    std::optional<int> tipo;          // nothing when not set
    QString contabilista, crc;        // NOME_CONT and CRC_CONT, trimmed
};
std::optional<EntidadeCadastro> BuscaEntidadeCadastro(db::Conexao &db, qint64 codigo);

} // namespace qorva::pad
