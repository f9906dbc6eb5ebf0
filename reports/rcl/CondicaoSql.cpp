/*
 * Renders a Condicao as SQL text for a WHERE clause. Renderiza joins the groups, grupo builds the
 * test on one column, and Coluna resolves the column's role to an expression under the aliases
 * given. Values are pasted into the text instead of bound as parameters: patterns receive their
 * quotes here, while the exact-match lists must already be complete SQL literals.
 */
#include "CondicaoSql.h"

#include <QStringList>

namespace qorva::anexo {

// Where an expression repeats %1, the single arg call fills every occurrence with the same alias.
QString Coluna(Papel papel, const Aliases &a)
{
    const QString &e = a.empenho;
    switch (papel) {
    case Papel::Receita:
        return a.receita + QStringLiteral(".CODRE");
    case Papel::ComplementoFonte:
        return a.receita + QStringLiteral(".COMPFR_STN");
    case Papel::GrupoVinculo:
        return a.receita + QStringLiteral(".VINGRUPO");
    case Papel::TipoEmpresa:
        return a.empresa + QStringLiteral(".TIPO");
    case Papel::Elemento:
        return e + QStringLiteral(".CATEC");
    case Papel::ElementoOuAnterior:
        return QStringLiteral("COALESCE(%1.CATEC,%1.CATEC_ANT)").arg(e);
    case Papel::ElementoNacional:
        return QStringLiteral("COALESCE(%1.CATEC_STN, %1.CATEC)").arg(e);
    case Papel::ElementoSub:
        return QStringLiteral("%1.CATEC||'.'||%1.SUBDESDOBRO").arg(e);
    case Papel::ElementoOuAnteriorSub:
        return QStringLiteral("COALESCE(%1.CATEC,%1.CATEC_ANT)||'.'||%1.SUBDESDOBRO").arg(e);
    case Papel::FonteEmpenho:
        return e + QStringLiteral(".FONTE_STN");
    case Papel::FonteDotacao:
        return a.fonteDotacao + QStringLiteral(".FONTE_STN");
    case Papel::UnidadeTce:
        return a.unidade + QStringLiteral(".CODTCE");
    case Papel::Conta:
        return a.conta + QStringLiteral(".BALCO");
    }
    return {};
}

namespace {

QString lista(const std::vector<QString> &literais) { return QStringList(literais.begin(), literais.end()).join(QLatin1Char(',')); }

// With the default aliases, the patterns 11% and 12% on Receita with the exception 113% give
// (((Y.CODRE LIKE '11%') OR (Y.CODRE LIKE '12%')) AND (Y.CODRE NOT LIKE '113%')). At least one of
// the group's lists must be filled, as an empty group renders as "()".
QString grupo(const Grupo &g, const Aliases &a)
{
    const QString col = Coluna(g.coluna, a);
    QStringList termos;
    // The two-argument arg replaces both markers in one pass, so a percent sign followed by a
    // digit inside a pattern is not mistaken for a marker.
    for (const QString &p : g.padroes)
        termos << QStringLiteral("(%1 LIKE '%2')").arg(col, p);
    if (g.iguais.size() == 1)
        termos << QStringLiteral("%1 = %2").arg(col, g.iguais.front());
    else if (!g.iguais.empty())
        termos << QStringLiteral("%1 IN(%2)").arg(col, lista(g.iguais));
    QStringList partes;
    // AND binds tighter than OR in SQL, so without these parentheses the exceptions would apply to
    // the last term alone.
    if (!termos.isEmpty())
        partes << (termos.size() == 1 ? termos.first() : QStringLiteral("(") + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    for (const QString &e : g.exceto)
        partes << QStringLiteral("(%1 NOT LIKE '%2')").arg(col, e);
    if (!g.diferentes.empty())
        partes << QStringLiteral("%1 NOT IN(%2)").arg(col, lista(g.diferentes));
    if (partes.size() == 1)
        return partes.first();
    return QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

} // namespace

// Exceptions and restrictions are not included, and a pattern found in two groups appears twice.
std::vector<QString> Condicao::padroes() const
{
    std::vector<QString> v;
    for (const Grupo &g : ou)
        v.insert(v.end(), g.padroes.begin(), g.padroes.end());
    return v;
}

QString Renderiza(const Condicao &c, const Aliases &a)
{
    if (c.vazia())
        return {};
    QStringList gs;
    for (const Grupo &g : c.ou)
        gs << grupo(g, a);
    QString disj;
    if (gs.size() == 1)
        disj = gs.first();
    else if (gs.size() > 1)
        disj = QStringLiteral("(") + gs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (c.restricoes.empty())
        return disj;
    // A lone restriction is wrapped here because grupo can return a bare comparison, such as
    // Y.VINGRUPO = 1.
    if (disj.isEmpty() && c.restricoes.size() == 1)
        return QStringLiteral("(") + grupo(c.restricoes.front(), a) + QLatin1Char(')');
    QStringList partes;
    if (!disj.isEmpty())
        partes << disj;
    for (const Grupo &r : c.restricoes)
        partes << grupo(r, a);
    return QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

// The result can be appended straight after an existing condition; an empty one adds nothing, so
// no dangling AND is left.
QString RenderizaE(const Condicao &c, const Aliases &a)
{
    const QString r = Renderiza(c, a);
    return r.isEmpty() ? QString() : QStringLiteral(" AND ") + r + QLatin1Char(' ');
}

} // namespace qorva::anexo
