#pragma once

#include "Relatorio.h"

#include <QString>

#include <optional>

namespace qorva::db {
class Conexao;
}

namespace qorva::relatorios {

// The header and footer every fiscal-responsibility report shares: the
// entity typed in the window (TABEMPRESA: name, address, CNPJ) or, with
// none typed, the client record (CADCLI); the client's logo only when its
// record says "S" in MOSTRA; the maker's name in the footer. Throws ErroAplicacao
// for an entity code that is not a number or not registered.
void PreencheCabecalho(relatorio::Relatorio &relatorio, db::Conexao &db, const QString &entidade);

// The entity a simple annex window looked up when its code was left.
struct EntidadeAnexo {
    QString nome, cgc, endereco;
};
// TABEMPRESA's NOME, CGC and ENDERECO of a code; nothing when not registered.
std::optional<EntidadeAnexo> BuscaEntidade(db::Conexao &db, qint64 codigo);
// The header from the looked-up entity when it has a name, else from the
// client record; the logo and the footer as above.
void PreencheCabecalhoAnexo(relatorio::Relatorio &relatorio, db::Conexao &db, const EntidadeAnexo &entidade);
// The header of the reports by power: the power's label in place of the
// entity block; the logo and the footer as above.
void PreencheCabecalhoRotulo(relatorio::Relatorio &relatorio, db::Conexao &db, const QString &rotulo);

} // namespace qorva::relatorios
