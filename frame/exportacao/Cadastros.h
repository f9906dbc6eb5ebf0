#pragma once

// The registers the windows pick from or show: entities, entity groups,
// suppliers, and the client the program is installed for.

#include "Banco.h"

#include <QString>

#include <optional>
#include <vector>

namespace qorva::exportacao {

// Every entity, by code: EMPRESA, NOME, CODMUNTCE.
std::vector<db::Registro> ListaEntidades(db::Conexao &db);
// Every entity group, by code: GRUPO, DESCRICAO.
std::vector<db::Registro> ListaGrupos(db::Conexao &db);

// The supplier query of the supplier picker, with the user's text bound as
// parameters: CODIF, NOME, INSMF, ENDER, CEPCI. nome: ";"-separated words,
// the first one a prefix of the name and the later ones anywhere in it,
// without regard to letter case. cnpj: the formatted number. tag 99 keeps
// suppliers of type "02". codifLista: an extra SQL condition written by the
// calling code (never user text).
db::Sql MontaConsultaFornecedor(const QString &nome, const QString &cnpj, int tag, const QString &codifLista);
std::vector<db::Registro> ListaFornecedores(db::Conexao &db, const QString &nome, const QString &cnpj, int tag,
                                       const QString &codifLista);

// The client row (CADCLI, with its entity registered): the fiscal year (0
// when the record names none, AnoDoExercicio) and the client's name, as stored.
struct ClienteSistema {
    int exercicio = 0;
    QString CLNT1;
};
std::optional<ClienteSistema> LeCliente(db::Conexao &db);

} // namespace qorva::exportacao
