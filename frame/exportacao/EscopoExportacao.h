#pragma once

#include "Banco.h"

#include <QString>

#include <optional>
#include <vector>

namespace qorva::exportacao {

// One entity (TABEMPRESA.EMPRESA) or an entity group (TABEMPGRUPO, members
// in TABEMPREL).
enum class TipoEscopo { Entidade, Grupo };

struct Escopo {
    TipoEscopo tipo = TipoEscopo::Entidade;
    int codigo = 0; // the entity code or the group code

    // "E" one entity, "G" a group.
    QString TipoEntidade() const { return tipo == TipoEscopo::Grupo ? QStringLiteral("G") : QStringLiteral("E"); }
    int CodGrpEnt() const { return codigo; }
    bool operator==(const Escopo &) const = default;
};

// The condition that keeps a query to the entities of the scope: a statement
// piece whose marks carry the entity codes, joined where the condition goes.
class FiltroEmpresa {
public:
    FiltroEmpresa() = default;
    explicit FiltroEmpresa(std::vector<int> codigos) : codigos_(std::move(codigos)) {}

    bool vazio() const { return codigos_.empty(); }
    const std::vector<int> &codigos() const { return codigos_; }

    // " AND (coluna = ?)" for one entity, " AND (coluna IN (?, ?))" for more.
    // An empty filter matches nothing, so a scope that was never loaded can
    // never widen a query to every entity.
    db::Sql condicao(const QString &coluna) const;
    // The condition on the EMPRESA column of a table alias ("b" -> b.EMPRESA).
    db::Sql sobre(const QString &alias) const { return condicao(alias + QStringLiteral(".EMPRESA")); }

    bool operator==(const FiltroEmpresa &) const = default;

private:
    std::vector<int> codigos_;
};

// What the header lines and the queries of a run know of the scope.
struct IdentidadeEscopo {
    QString CNPJ;         // digits of the entity's (or the representative's) CGC
    QString NOMEENTIDADE; // its name
    FiltroEmpresa FILTRO_EMPRESA;
    int TIPO_ENTIDADE = 0; // TIPO of the entity; for a group 1 when a member is of type 1, else 0
};

// Either the identity or the reason the scope cannot be used.
struct CargaEscopo {
    std::optional<IdentidadeEscopo> identidade;
    QString recusa;
};

inline const QString kGrupoSemEmpresas = QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!");
QString mensagemEntidadeNaoEncontrada(int codigo);

// The members of a group, in code order (ACHA_GRUPO).
std::vector<int> MembrosGrupo(db::Conexao &db, int grupo);

// Loads the identity of a scope. A group is represented by its member of
// type 1, else by its first other member; an entity that does not exist or a
// group without members is refused.
CargaEscopo CarregaEscopo(db::Conexao &db, const Escopo &escopo);

// TIPO_ENTIDADE of a scope whose filter is known.
int TipoDoEscopo(db::Conexao &db, const Escopo &escopo, const FiltroEmpresa &filtro);

// What the entity and group fields show of a code typed or picked.
struct EscopoRegistrado {
    QString nome;            // the entity's NOME or the group's DESCRICAO, trimmed
    std::optional<int> tipo; // the entity's TIPO; nothing when not set, and for a group
};

// The registered entity or group of a code; nothing when there is none.
std::optional<EscopoRegistrado> BuscaEscopo(db::Conexao &db, const Escopo &escopo);

} // namespace qorva::exportacao
