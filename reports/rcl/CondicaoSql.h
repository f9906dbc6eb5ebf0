#pragma once

// Conditions of the annex statements as data: LIKE patterns on a column (an
// OR group), the patterns excepted from it (AND NOT LIKE), exact matches and
// exact exclusions, and restrictions (further groups joined by AND). Columns
// are named by their role; each part of a statement binds the roles to its
// own aliases, so a condition is written once and rendered on any part
// without replacing text in rendered SQL. Patterns and literals are the
// catalogues' constants: nothing typed by a user reaches them.

#include <QString>

#include <vector>

namespace qorva::anexo {

enum class Papel {
    // Revenue records (current-net-revenue annex).
    Receita,          // r.CODRE
    ComplementoFonte, // r.COMPFR_STN
    GrupoVinculo,     // r.VINGRUPO
    TipoEmpresa,      // t.TIPO
    // Commitments and their allocation (personnel annex).
    Elemento,              // e.CATEC, the commitment's own element
    ElementoOuAnterior,    // COALESCE(e.CATEC,e.CATEC_ANT)
    ElementoNacional,      // COALESCE(e.CATEC_STN, e.CATEC), the national element when mapped
    ElementoSub,           // e.CATEC||'.'||e.SUBDESDOBRO
    ElementoOuAnteriorSub, // COALESCE(e.CATEC,e.CATEC_ANT)||'.'||e.SUBDESDOBRO
    FonteEmpenho,          // e.FONTE_STN, the commitment's source
    FonteDotacao,          // f.FONTE_STN, the allocation's source
    UnidadeTce,            // u.CODTCE, the court's code of the paying unit
    // Ledger.
    Conta, // c.BALCO
};

// The alias each role is read through in one part of a statement.
struct Aliases {
    QString empenho = QStringLiteral("B");
    QString fonteDotacao = QStringLiteral("C");
    QString unidade = QStringLiteral("TU");
    QString receita = QStringLiteral("Y");
    QString empresa = QStringLiteral("T");
    QString conta = QStringLiteral("BAL");
};

QString Coluna(Papel papel, const Aliases &a);

// One group on one column: the OR of its LIKE patterns and exact matches,
// less its exceptions and exact exclusions.
struct Grupo {
    Papel coluna = Papel::Receita;
    std::vector<QString> padroes;    // LIKE, OR-joined
    std::vector<QString> exceto;     // NOT LIKE, AND-joined
    std::vector<QString> iguais;     // SQL literals: "= x" or "IN(x,y)"
    std::vector<QString> diferentes; // SQL literals: "NOT IN(x,y)"
    bool operator==(const Grupo &) const = default;
};

// The OR of its groups, AND each restriction. Every OR group is rendered in
// its own parentheses, so conditions after it apply to the whole list.
struct Condicao {
    std::vector<Grupo> ou;
    std::vector<Grupo> restricoes;
    bool vazia() const { return ou.empty() && restricoes.empty(); }
    // Every LIKE pattern of the OR groups, in order.
    std::vector<QString> padroes() const;
    bool operator==(const Condicao &) const = default;
};

// Short forms for the catalogues' tables.
inline Grupo Like(Papel coluna, std::vector<QString> padroes, std::vector<QString> exceto = {})
{
    return Grupo{coluna, std::move(padroes), std::move(exceto), {}, {}};
}
inline Grupo Igual(Papel coluna, std::vector<QString> literais) { return Grupo{coluna, {}, {}, std::move(literais), {}}; }
inline Grupo Diferente(Papel coluna, std::vector<QString> literais)
{
    return Grupo{coluna, {}, {}, {}, std::move(literais)};
}
inline Condicao Ou(Grupo g, std::vector<Grupo> restricoes = {}) { return Condicao{{std::move(g)}, std::move(restricoes)}; }

// "(...)"; empty for an empty condition.
QString Renderiza(const Condicao &c, const Aliases &a = {});
// " AND (...) "; empty for an empty condition.
QString RenderizaE(const Condicao &c, const Aliases &a = {});

} // namespace qorva::anexo
