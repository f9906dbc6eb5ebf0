/*
 * Serves many monthly sums from one or two grouped reads instead of a statement for each.
 * Agrupavel accepts a standard query only if its conditions can be tested in memory; the
 * constructor gathers the columns, dates, years and months of the accepted queries, reads
 * liquidations and, for the payables, commitments grouped by them, and keeps the groups. figura
 * then applies one query's tests to the groups, following SQL's rules for nulls and blanks, and
 * adds those selected. It must be given a query the constructor also received, since the groups
 * hold only the columns and rows those queries need.
 */
#include "SomasAgrupadas.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace qorva::rgf1 {

using anexo::Aliases;
using anexo::Condicao;
using anexo::Grupo;
using anexo::Papel;

namespace {

// ---- Columns and parts -------------------------------------------------------

// The columns the conditions read, as the groups carry them.
enum Coluna { CATEC, CATEC_ANT, CATEC_STN, SUBDESDOBRO, FONTE_EMPENHO, FONTE_DOTACAO, CODTCE, N_COLUNAS };
using Chave = std::array<std::optional<QString>, N_COLUNAS>;

// A role read on a part's joins.
enum class Expressao { Elemento, ElementoOuAnterior, ElementoNacional, ElementoSub, ElementoOuAnteriorSub, FonteEmpenho, FonteDotacao, CodTce };

// The aliases of the commitment and of its allocation in one part of the
// standard statement; the paying unit is TU in every part.
struct Parte {
    const char *despes;
    const char *desdis;
};
// These are the aliases of the standard statement, against which a query's Aliases are checked,
// not those of the grouped statements: the test compiled for Z and Y runs on liquidation groups
// read as B and C.
constexpr Parte kMeses{"B", "C"};
constexpr Parte kSubconsulta{"Z", "Y"};
constexpr Parte kExterna{"A", "C"};

// Finds what a role reads in one part of the statement. The answer is nullopt when the role is
// bound to an alias that is not the part's own, and the whole query is then refused, because the
// group's key would hold another table's value.
std::optional<Expressao> expressao(Papel papel, const Aliases &a, const Parte &p, bool unidadePaga)
{
    // The roles read on the commitment.
    static const std::pair<Papel, Expressao> kDoEmpenho[] = {
        {Papel::Elemento, Expressao::Elemento},
        {Papel::ElementoOuAnterior, Expressao::ElementoOuAnterior},
        {Papel::ElementoNacional, Expressao::ElementoNacional},
        {Papel::ElementoSub, Expressao::ElementoSub},
        {Papel::ElementoOuAnteriorSub, Expressao::ElementoOuAnteriorSub},
        {Papel::FonteEmpenho, Expressao::FonteEmpenho},
    };
    for (const auto &[papelEmpenho, e] : kDoEmpenho)
        if (papel == papelEmpenho)
            return a.empenho == QLatin1String(p.despes) ? std::optional(e) : std::nullopt;
    // The allocation's source may be read from either table, and the alias decides. In the months'
    // part, "B" gives the commitment's source and "C" the allocation's.
    if (papel == Papel::FonteDotacao) {
        if (a.fonteDotacao == QLatin1String(p.despes))
            return Expressao::FonteEmpenho;
        if (a.fonteDotacao == QLatin1String(p.desdis))
            return Expressao::FonteDotacao;
    }
    // CODTCE exists only through the TU join, so a query that does not join the paying unit cannot
    // test it.
    if (papel == Papel::UnidadeTce && unidadePaga && a.unidade == QLatin1String("TU"))
        return Expressao::CodTce;
    return std::nullopt;
}

// Must name every column that valor reads for the same expression. One left out would not be
// selected, would stay null in the key and would turn its tests into unknown.
std::vector<Coluna> colunasDe(Expressao e)
{
    switch (e) {
    case Expressao::Elemento:
        return {CATEC};
    case Expressao::ElementoOuAnterior:
        return {CATEC, CATEC_ANT};
    case Expressao::ElementoNacional:
        return {CATEC_STN, CATEC};
    case Expressao::ElementoSub:
        return {CATEC, SUBDESDOBRO};
    case Expressao::ElementoOuAnteriorSub:
        return {CATEC, CATEC_ANT, SUBDESDOBRO};
    case Expressao::FonteEmpenho:
        return {FONTE_EMPENHO};
    case Expressao::FonteDotacao:
        return {FONTE_DOTACAO};
    case Expressao::CodTce:
        return {CODTCE};
    }
    return {};
}

// The value the server computes for the expression (COALESCE, ||), null as nullopt.
std::optional<QString> valor(Expressao e, const Chave &k)
{
    auto coalesce = [](const std::optional<QString> &a, const std::optional<QString> &b) { return a ? a : b; };
    // As with SQL's ||, a null on either side makes the whole text null; 'X' and '01' give 'X.01'.
    auto junta = [](const std::optional<QString> &a, const std::optional<QString> &b) -> std::optional<QString> {
        if (!a || !b)
            return std::nullopt;
        return *a + QLatin1Char('.') + *b;
    };
    switch (e) {
    case Expressao::Elemento:
        return k[CATEC];
    case Expressao::ElementoOuAnterior:
        return coalesce(k[CATEC], k[CATEC_ANT]);
    case Expressao::ElementoNacional:
        return coalesce(k[CATEC_STN], k[CATEC]);
    case Expressao::ElementoSub:
        return junta(k[CATEC], k[SUBDESDOBRO]);
    case Expressao::ElementoOuAnteriorSub:
        return junta(coalesce(k[CATEC], k[CATEC_ANT]), k[SUBDESDOBRO]);
    case Expressao::FonteEmpenho:
        return k[FONTE_EMPENHO];
    case Expressao::FonteDotacao:
        return k[FONTE_DOTACAO];
    case Expressao::CodTce:
        return k[CODTCE];
    }
    return std::nullopt;
}

// ---- Three-valued tests ------------------------------------------------------

// SQL's truth values: a row is selected only when its condition is true.
enum Verdade : char { Falso = 0, Desconhecido = 1, Verdadeiro = 2 };
// The order of the enum's values does the work: AND is the lesser and OR the greater. Falso AND
// Desconhecido is Falso, while Verdadeiro OR Desconhecido is Verdadeiro.
Verdade e(Verdade a, Verdade b) { return a < b ? a : b; }
Verdade ou(Verdade a, Verdade b) { return a > b ? a : b; }
Verdade de(bool b) { return b ? Verdadeiro : Falso; }

// LIKE without an escape character: '%' any run, '_' any one character.
bool like(const QString &texto, const QString &padrao)
{
    // Only the last '%' is ever retried: estrela is its place in the pattern and marca the text
    // position up to which it has taken characters. For "ABBC" against "%BC", the match begun at
    // the first B fails on the second, so marca moves one on and the match from the second B
    // succeeds.
    qsizetype t = 0, p = 0, estrela = -1, marca = 0;
    while (t < texto.size()) {
        if (p < padrao.size() && (padrao[p] == QLatin1Char('_') || (padrao[p] != QLatin1Char('%') && padrao[p] == texto[t]))) {
            ++t;
            ++p;
        } else if (p < padrao.size() && padrao[p] == QLatin1Char('%')) {
            estrela = p++;
            marca = t;
        } else if (estrela >= 0) {
            p = estrela + 1;
            t = ++marca;
        } else {
            return false;
        }
    }
    // With the text used up, only '%' may be left in the pattern, as it also matches nothing.
    while (p < padrao.size() && padrao[p] == QLatin1Char('%'))
        ++p;
    return p == padrao.size();
}

// Text equality as the server compares text: trailing blanks do not count.
bool igual(const QString &a, const QString &b)
{
    // Only blanks at the end are dropped: 'N ' equals 'N', but ' N' does not. like does no such
    // trimming, so the two tests can differ on the same value.
    auto semBrancos = [](const QString &s) {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == QLatin1Char(' '))
            --n;
        return QStringView(s).left(n);
    };
    return semBrancos(a) == semBrancos(b);
}

// A quoted text literal of a catalogue ('05'); nullopt for anything else.
std::optional<QString> literal(const QString &l)
{
    const QString s = l.trimmed();
    if (s.size() < 2 || !s.startsWith(QLatin1Char('\'')) || !s.endsWith(QLatin1Char('\'')))
        return std::nullopt;
    const QString dentro = s.mid(1, s.size() - 2);
    // A quote inside, even a doubled one, is not unescaped here; the literal is refused and the
    // query with it.
    if (dentro.contains(QLatin1Char('\'')))
        return std::nullopt;
    return dentro;
}

struct GrupoCompilado {
    Expressao expressao;
    // A value must meet at least one of padroes and iguais together, when either has entries, and
    // none of exceto or diferentes.
    std::vector<QString> padroes, exceto, iguais, diferentes;
};
// One group of ou is enough, while every group of restricoes must hold.
struct CondicaoCompilada {
    std::vector<GrupoCompilado> ou, restricoes;
};
// The OR of the conditions; none: every row.
using Teste = std::vector<CondicaoCompilada>;

std::optional<GrupoCompilado> compila(const Grupo &g, const Aliases &a, const Parte &p, bool unidadePaga)
{
    const auto e = expressao(g.coluna, a, p, unidadePaga);
    // A group without any test is refused rather than taken as true for every value.
    if (!e || (g.padroes.empty() && g.iguais.empty() && g.exceto.empty() && g.diferentes.empty()))
        return std::nullopt;
    GrupoCompilado c{*e, g.padroes, g.exceto, {}, {}};
    for (const QString &l : g.iguais) {
        const auto v = literal(l);
        if (!v)
            return std::nullopt;
        c.iguais.push_back(*v);
    }
    for (const QString &l : g.diferentes) {
        const auto v = literal(l);
        if (!v)
            return std::nullopt;
        c.diferentes.push_back(*v);
    }
    return c;
}

// One group that cannot be compiled refuses the whole list, since leaving it out would change
// which rows are selected. An empty list compiles to an empty Teste, which selects every row.
std::optional<Teste> compila(const std::vector<Condicao> &condicoes, const Aliases &a, const Parte &p, bool unidadePaga)
{
    Teste t;
    for (const Condicao &c : condicoes) {
        CondicaoCompilada cc;
        for (const Grupo &g : c.ou) {
            auto gc = compila(g, a, p, unidadePaga);
            if (!gc)
                return std::nullopt;
            cc.ou.push_back(std::move(*gc));
        }
        for (const Grupo &g : c.restricoes) {
            auto gc = compila(g, a, p, unidadePaga);
            if (!gc)
                return std::nullopt;
            cc.restricoes.push_back(std::move(*gc));
        }
        t.push_back(std::move(cc));
    }
    return t;
}

Verdade avalia(const GrupoCompilado &g, const Chave &k)
{
    const std::optional<QString> v = valor(g.expressao, k);
    if (!v)
        return Desconhecido; // every test of the group reads the null column
    // From here the value is not null, so each test is plainly true or false and all must hold.
    // With padroes "31%" and exceto "3190%", "3191" gives true and true and is selected, while
    // "319011" gives true and false.
    std::vector<bool> partes;
    if (!g.padroes.empty() || !g.iguais.empty()) {
        bool algum = false;
        for (const QString &p : g.padroes)
            algum = algum || like(*v, p);
        for (const QString &l : g.iguais)
            algum = algum || igual(*v, l);
        partes.push_back(algum);
    }
    for (const QString &p : g.exceto)
        partes.push_back(!like(*v, p));
    if (!g.diferentes.empty()) {
        bool nenhum = true;
        for (const QString &l : g.diferentes)
            nenhum = nenhum && !igual(*v, l);
        partes.push_back(nenhum);
    }
    bool todas = true;
    for (bool b : partes)
        todas = todas && b;
    return de(todas);
}

Verdade avalia(const CondicaoCompilada &c, const Chave &k)
{
    // Starting from true lets a condition without ou groups rest on its restrictions alone.
    Verdade r = Verdadeiro;
    if (!c.ou.empty()) {
        Verdade d = Falso;
        for (const GrupoCompilado &g : c.ou)
            d = ou(d, avalia(g, k));
        r = d;
    }
    for (const GrupoCompilado &g : c.restricoes)
        r = e(r, avalia(g, k));
    return r;
}

bool seleciona(const Teste &t, const Chave &k)
{
    if (t.empty())
        return true;
    Verdade r = Falso;
    for (const CondicaoCompilada &c : t)
        r = ou(r, avalia(c, k));
    // Unknown is not enough, just as a WHERE clause drops a row whose condition is null.
    return r == Verdadeiro;
}

// ---- Entities ----------------------------------------------------------------

std::optional<qint64> codigoUnidade(const FiltroEmpresa &f)
{
    bool ok = false;
    const qint64 n = f.unidade.trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// The entity condition on an entity and its TABEMPRESA.TIPO (the condition's
// subqueries read the same row: EMPRESA is the table's key).
bool empresaAceita(const FiltroEmpresa &f, qint64 empresa, const std::optional<qint64> &tipo)
{
    using T = FiltroEmpresa::Tipo;
    switch (f.tipo) {
    case T::Todas:
        return true;
    case T::NaoLegislativo:
        // An entity without a TIPO counts as not legislative here, while the Legislativo and
        // Previdencia filters both reject it.
        return !(tipo && *tipo == 2);
    case T::Legislativo:
        return tipo && *tipo == 2;
    case T::Previdencia:
        return tipo && *tipo == 8;
    case T::Unidade:
        // A unit text that is no number gives nullopt, which equals no entity; Agrupavel refuses
        // such a filter beforehand.
        return codigoUnidade(f) == empresa;
    }
    return false;
}

// ---- The query's tests, compiled once -----------------------------------------

struct Compilada {
    Teste meses, subconsulta, externa;
};

std::optional<Compilada> compila(const ConsultaAgrupavel &c)
{
    // The same conditions are compiled once per part because the aliases, and so the columns read,
    // may differ: the months use the default aliases, the payables' subquery parteZ and its outer
    // select parteA. All three must compile, even when the payables are not wanted.
    const auto meses = compila(c.condicoes, Aliases{}, kMeses, c.unidadePaga);
    const auto sub = compila(c.condicoes, c.parteZ, kSubconsulta, c.unidadePaga);
    const auto ext = compila(c.condicoes, c.parteA, kExterna, c.unidadePaga);
    if (!meses || !sub || !ext)
        return std::nullopt;
    return Compilada{*meses, *sub, *ext};
}

void colunasDe(const Teste &t, std::set<Coluna> &colunas)
{
    for (const CondicaoCompilada &c : t)
        for (const auto *lista : {&c.ou, &c.restricoes})
            for (const GrupoCompilado &g : *lista)
                for (Coluna col : colunasDe(g.expressao))
                    colunas.insert(col);
}

// ---- What the passes read -------------------------------------------------------

struct Leitura {
    std::vector<Coluna> colunas; // in the order selected
    std::vector<QDate> apuracoes;
    std::vector<QString> extras;
    std::vector<int> anosRestos;
    bool unidade = false;
    std::vector<std::pair<rcl::Passada, int>> meses;
};

// Merges the needs of all the queries into one reading. The sets drop duplicates and fix the
// order, so the statement's columns and the positions at which the constructor reads them come
// from the same lists.
Leitura leituraDe(const std::vector<ConsultaAgrupavel> &consultas, bool comRestos)
{
    Leitura l;
    std::set<Coluna> colunas;
    std::set<QDate> apuracoes;
    // 'N' is always read because the months' sums accept no other EXTRA; the payables add the one
    // of each query.
    std::set<QString> extras{QStringLiteral("N")};
    std::set<int> anos;
    std::set<std::pair<rcl::Passada, int>> meses;
    for (const ConsultaAgrupavel &c : consultas) {
        if (const auto k = compila(c)) {
            colunasDe(k->meses, colunas);
            if (comRestos) {
                colunasDe(k->subconsulta, colunas);
                colunasDe(k->externa, colunas);
            }
        }
        l.unidade = l.unidade || c.unidadePaga;
        if (c.apuracao)
            apuracoes.insert(*c.apuracao);
        if (comRestos) {
            extras.insert(c.extra);
            anos.insert(c.restos);
        }
        meses.insert({c.passada, c.mes});
    }
    l.colunas.assign(colunas.begin(), colunas.end());
    // The unit is joined only if some test reads CODTCE. It is a left join, which drops no row, so
    // the queries that do not test it lose nothing.
    l.unidade = l.unidade && colunas.count(CODTCE);
    l.apuracoes.assign(apuracoes.begin(), apuracoes.end());
    l.extras.assign(extras.begin(), extras.end());
    l.anosRestos.assign(anos.begin(), anos.end());
    l.meses.assign(meses.begin(), meses.end());
    return l;
}

QString expressaoColuna(Coluna c, const QString &despes, const QString &desdis)
{
    // Indexed by Coluna and so kept in its order. Both sources have the same column name and
    // differ only in the table they are taken from.
    static const char *const kNomes[N_COLUNAS] = {"CATEC",     "CATEC_ANT", "CATEC_STN", "SUBDESDOBRO",
                                                  "FONTE_STN", "FONTE_STN", "CODTCE"};
    const QString tabela = c == FONTE_DOTACAO ? desdis : c == CODTCE ? QStringLiteral("TU") : despes;
    return tabela + QLatin1Char('.') + QLatin1String(kNomes[c]);
}

// ", B.CATEC, CHAR_LENGTH(B.CATEC), ...": each column with its length. The
// server's equality, and so its GROUP BY, ignores trailing blanks, while LIKE
// and the concatenations the conditions read keep them; grouping by the
// length too keeps every spelling in a group of its own, so the value handed
// back is the very text each of the group's rows holds.
QString colunasSelecionadas(const Leitura &l, const QString &despes, const QString &desdis)
{
    QString s;
    for (Coluna c : l.colunas) {
        const QString e = expressaoColuna(c, despes, desdis);
        s += QStringLiteral(", ") + e + QStringLiteral(", CHAR_LENGTH(") + e + QLatin1Char(')');
    }
    return s;
}

// The number of values colunasSelecionadas selects.
int nColunas(const Leitura &l) { return 2 * int(l.colunas.size()); }

// Groups by position, so the n plain columns must come first in the select and the SUM after them.
QString grupos(int n)
{
    QStringList p;
    for (int k = 1; k <= n; ++k)
        p << QString::number(k);
    return QStringLiteral(" GROUP BY ") + p.join(QStringLiteral(", "));
}

// Needs at least one value, as IN () is not valid SQL. The extras always hold 'N', and the years
// are checked for being empty before the constructor or the liquidations' statement uses them.
db::Sql lista(const QString &coluna, const std::vector<db::Valor> &valores)
{
    QStringList marcas;
    for (std::size_t i = 0; i < valores.size(); ++i)
        marcas << QStringLiteral("?");
    return db::Sql(QStringLiteral("%1 IN (%2)").arg(coluna, marcas.join(QStringLiteral(", "))),
                   db::Valores(valores.begin(), valores.end()));
}

std::vector<db::Valor> valores(const std::vector<QString> &v) { return {v.begin(), v.end()}; }
std::vector<db::Valor> valores(const std::vector<int> &v)
{
    std::vector<db::Valor> r;
    for (int n : v)
        r.emplace_back(qint64(n));
    return r;
}

db::Sql instrucaoLiquidacoes(const Leitura &l, bool comRestos)
{
    db::Sql s = QStringLiteral("SELECT EXTRACT(YEAR FROM A.DATAE), EXTRACT(MONTH FROM A.DATAE), C.EXTRA, C.EMPRESA, D.TIPO") +
                colunasSelecionadas(l, QStringLiteral("B"), QStringLiteral("C"));
    // Each accrual date becomes a 0 or 1 column instead of a filter, so queries with different
    // dates share one reading. As the flags are grouped too, a group lies wholly inside or outside
    // each date.
    for (const QDate &a : l.apuracoes)
        s += QStringLiteral(", CASE WHEN (1 = 1") + CondicaoApuracao(a) + QStringLiteral(") THEN 1 ELSE 0 END");
    // Five fixed columns, two for each condition column and one for each date. With two condition
    // columns and one date n is 10, and the SUM stands at index 10 counting from 0.
    const int n = 5 + nColunas(l) + int(l.apuracoes.size());
    s += QStringLiteral(", SUM(A.VADEM) FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON "
                        "C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA");
    if (l.unidade)
        s += QStringLiteral(" LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(B.CODLO_ANT, C.CODLO)");
    db::Sql sql = s + QStringLiteral(" WHERE ") + lista(QStringLiteral("C.EXTRA"), valores(l.extras));
    // Only the rows some part reads: the months of the window, and the
    // payables' year for the "RE" row.
    std::vector<db::Sql> quando;
    // The tests are joined by OR and so let through more than any one query wants; figura applies
    // each query's own month and year afterwards.
    for (const auto &[passada, mes] : l.meses)
        quando.push_back(db::Sql(QStringLiteral("EXTRACT(MONTH FROM A.DATAE) %1 ?").arg(rcl::ComparacaoMes(passada)),
                                 {qint64(mes)}));
    if (comRestos && !l.anosRestos.empty())
        quando.push_back(lista(QStringLiteral("EXTRACT(YEAR FROM A.DATAE)"), valores(l.anosRestos)));
    if (!quando.empty())
        sql += QStringLiteral(" AND (") + db::Sql::junta(quando, QStringLiteral(" OR ")) + QStringLiteral(")");
    return sql + grupos(n);
}

db::Sql instrucaoEmpenhos(const Leitura &l)
{
    QString s = QStringLiteral("SELECT EXTRACT(YEAR FROM A.DATAE), C.EXTRA, C.EMPRESA, D.TIPO") +
                colunasSelecionadas(l, QStringLiteral("A"), QStringLiteral("C"));
    // One fixed column fewer than for the liquidations: the payables take whole years, so no month
    // is selected, and neither are the accrual flags.
    const int n = 4 + nColunas(l);
    s += QStringLiteral(", SUM(A.VADEM) FROM DESPES A INNER JOIN DESDIS C ON C.FICHA = A.FICHA INNER JOIN TABEMPRESA D "
                        "ON D.EMPRESA = C.EMPRESA");
    if (l.unidade)
        s += QStringLiteral(" LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(A.CODLO_ANT, C.CODLO)");
    return s + QStringLiteral(" WHERE ") + lista(QStringLiteral("C.EXTRA"), valores(l.extras)) + QStringLiteral(" AND ") +
           lista(QStringLiteral("EXTRACT(YEAR FROM A.DATAE)"), valores(l.anosRestos)) + grupos(n);
}

std::optional<QString> texto(const db::Registro &r, int i)
{
    return r.nulo(i) ? std::nullopt : std::optional(r.texto(i));
}

std::optional<qint64> inteiro(const db::Registro &r, int i)
{
    return r.nulo(i) ? std::nullopt : std::optional(r.inteiro(i));
}

// A null sum stays apart from 0, so that figura can skip the group as SQL's SUM skips nulls.
std::optional<Decimal> decimal(const db::Registro &r, int i)
{
    return r.nulo(i) ? std::nullopt : std::optional(r.decimal(i));
}

} // namespace

// ---- Which queries the pass serves ---------------------------------------------

std::optional<ConsultaAgrupavel> Agrupavel(const ContextoMontagem &ctx, const ConsultaPadrao &c, rcl::Passada passada,
                                           int mesReferencia)
{
    // Queries with previa or a deduction have terms that the grouped reading does not carry, so
    // they are refused.
    if (c.previa || !c.deducao.vazia())
        return std::nullopt;
    ConsultaAgrupavel a;
    // When uniao has entries they take the place of elemento, which is then not looked at.
    if (c.uniao.empty()) {
        if (!c.elemento.vazia())
            a.condicoes.push_back(c.elemento);
    } else {
        for (const Condicao &u : c.uniao)
            if (!u.vazia())
                a.condicoes.push_back(u);
    }
    a.parteZ = c.parteZ;
    a.parteA = c.parteA;
    a.unidadePaga = c.unidadePaga;
    a.apuracao = c.apuracao;
    // The query's own entity filter goes before the one of the context.
    a.empresa = c.empresa ? *c.empresa : ctx.FILTRO_EMPRESA;
    if (a.empresa.tipo == FiltroEmpresa::Tipo::Unidade && !codigoUnidade(a.empresa))
        return std::nullopt;
    a.extra = ExtraRestos(ctx, c);
    a.restos = ctx.FILTRO_RESTOS;
    a.passada = passada;
    a.mes = mesReferencia;
    // Compiled only to learn whether it can be; figura compiles the query again when it needs the
    // tests.
    if (!compila(a))
        return std::nullopt;
    return a;
}

// ---- The grouped passes ----------------------------------------------------------

struct SomasAgrupadas::Dados {
    // One row of the liquidations' reading. chave is an index into chaves, and apuracoes runs
    // parallel to leitura.apuracoes.
    struct Liquidacao {
        int ano, mes;
        QString extra;
        qint64 empresa;
        std::optional<qint64> tipo;
        int chave;
        std::vector<bool> apuracoes;
        std::optional<Decimal> soma;
    };
    struct Empenho {
        int ano;
        QString extra;
        qint64 empresa;
        std::optional<qint64> tipo;
        int chave;
        std::optional<Decimal> soma;
    };
    Leitura leitura;
    bool comRestos = false;
    // The distinct column values of both readings, each held once; indices maps a value set back
    // to its place. Sharing one list lets a vector from selecionadas be indexed by the chave of
    // either kind of group.
    std::vector<Chave> chaves;
    std::map<Chave, int> indices;
    std::vector<Liquidacao> liquidacoes;
    std::vector<Empenho> empenhos;

    int chave(const db::Registro &r, int primeira)
    {
        Chave k;
        // Steps by two to pass over the length beside each column. Columns that were not selected
        // stay null in the key.
        for (std::size_t i = 0; i < leitura.colunas.size(); ++i)
            k[leitura.colunas[i]] = texto(r, primeira + 2 * int(i));
        // The next free index is taken before the key is appended, so indices and chaves stay in
        // step only if new keys are added nowhere else.
        const auto [it, nova] = indices.emplace(k, int(chaves.size()));
        if (nova)
            chaves.push_back(k);
        return it->second;
    }
    // The test on every key: true where the row is selected.
    std::vector<bool> selecionadas(const Teste &t) const
    {
        // The text tests run once per distinct key and not once per group, as many groups can
        // share a key.
        std::vector<bool> v(chaves.size());
        for (std::size_t i = 0; i < chaves.size(); ++i)
            v[i] = seleciona(t, chaves[i]);
        return v;
    }
};

db::Sql SomasAgrupadas::InstrucaoLiquidacoes(const std::vector<ConsultaAgrupavel> &consultas, bool comRestos)
{
    return instrucaoLiquidacoes(leituraDe(consultas, comRestos), comRestos);
}

db::Sql SomasAgrupadas::InstrucaoEmpenhos(const std::vector<ConsultaAgrupavel> &consultas)
{
    // Always asks for the payables' needs, without which the reading would hold no years to filter
    // by.
    return instrucaoEmpenhos(leituraDe(consultas, true));
}

SomasAgrupadas::SomasAgrupadas(db::Conexao &db, const std::vector<ConsultaAgrupavel> &consultas, bool comRestos,
                               const std::function<void(const db::Sql &)> &aoEnviar)
    : d_(std::make_unique<Dados>())
{
    d_->leitura = leituraDe(consultas, comRestos);
    d_->comRestos = comRestos;
    const Leitura &l = d_->leitura;
    const int nLidas = nColunas(l);
    {
        const db::Sql s = instrucaoLiquidacoes(l, comRestos);
        // The callback, when given, sees each statement just before it is sent.
        if (aoEnviar)
            aoEnviar(s);
        for (const db::Registro &r : db.consulta(s)) {
            Dados::Liquidacao g;
            g.ano = int(r.inteiro(0));
            g.mes = int(r.inteiro(1));
            g.extra = r.texto(2);
            g.empresa = r.inteiro(3);
            g.tipo = inteiro(r, 4);
            g.chave = d_->chave(r, 5);
            for (std::size_t i = 0; i < l.apuracoes.size(); ++i)
                g.apuracoes.push_back(r.inteiro(5 + nLidas + int(i)) == 1);
            g.soma = decimal(r, 5 + nLidas + int(l.apuracoes.size()));
            d_->liquidacoes.push_back(std::move(g));
        }
    }
    // With no queries there are no years, and the commitments are not read at all.
    if (comRestos && !l.anosRestos.empty()) {
        const db::Sql s = instrucaoEmpenhos(l);
        if (aoEnviar)
            aoEnviar(s);
        for (const db::Registro &r : db.consulta(s)) {
            Dados::Empenho g;
            g.ano = int(r.inteiro(0));
            g.extra = r.texto(1);
            g.empresa = r.inteiro(2);
            g.tipo = inteiro(r, 3);
            g.chave = d_->chave(r, 4);
            g.soma = decimal(r, 4 + nLidas);
            d_->empenhos.push_back(std::move(g));
        }
    }
}

// Defined here, where Dados is complete, because destroying the pointer to it needs the full type.
SomasAgrupadas::~SomasAgrupadas() = default;
SomasAgrupadas::SomasAgrupadas(SomasAgrupadas &&) noexcept = default;

FiguraAgrupada SomasAgrupadas::figura(const ConsultaAgrupavel &c) const
{
    FiguraAgrupada f;
    const auto k = compila(c);
    if (!k)
        return f;
    const Leitura &l = d_->leitura;
    // Turns the date into the position of its flag. The date must be one the constructor was
    // given, as the position indexes each group's flags directly.
    const auto apuracao =
        c.apuracao ? std::find(l.apuracoes.begin(), l.apuracoes.end(), *c.apuracao) - l.apuracoes.begin() : 0;

    // The months: EXTRA 'N', the month in the window, the entity, the accrual
    // date and the element condition on the months' aliases.
    const std::vector<bool> meses = d_->selecionadas(k->meses);
    for (const Dados::Liquidacao &g : d_->liquidacoes) {
        // The month test follows the pass: the current year's takes months up to c.mes, the other
        // those from c.mes on. With c.mes 5, months 1 to 5 or 5 to 12.
        if (!g.soma || !igual(g.extra, QStringLiteral("N")) ||
            !(c.passada == rcl::Passada::AnoAtual ? g.mes <= c.mes : g.mes >= c.mes) ||
            !empresaAceita(c.empresa, g.empresa, g.tipo) || !meses[std::size_t(g.chave)])
            continue;
        if (c.apuracao && !g.apuracoes[std::size_t(apuracao)])
            continue;
        // Groups of the same month that differ in entity, key or flags add up. A month with no
        // selected group gets no entry instead of a 0.
        const auto [it, novo] = f.meses.emplace(g.mes, *g.soma);
        if (!novo)
            it->second += *g.soma;
    }
    if (!d_->comRestos)
        return f;

    // The "RE" row: the year's commitments less their year's liquidations
    // (null when no commitment is selected).
    const std::vector<bool> externa = d_->selecionadas(k->externa);
    // The liquidations are tested with the subquery's aliases and the commitments with the outer
    // select's, so the two sides may read different columns for one condition.
    const std::vector<bool> sub = d_->selecionadas(k->subconsulta);
    std::optional<Decimal> empenhado;
    for (const Dados::Empenho &g : d_->empenhos) {
        // The payables compare the year itself and the query's own EXTRA; neither the month window
        // nor the accrual date applies to them.
        if (!g.soma || g.ano != c.restos || !igual(g.extra, c.extra) || !empresaAceita(c.empresa, g.empresa, g.tipo) ||
            !externa[std::size_t(g.chave)])
            continue;
        empenhado = empenhado ? *empenhado + *g.soma : *g.soma;
    }
    // restos stays empty here, which is not the same as a 0 from commitments fully liquidated.
    if (!empenhado)
        return f;
    // Starts at 0, so a year without liquidations leaves the full commitment: 100 and 50 committed
    // with 30 liquidated give 120, and with none 150.
    Decimal liquidado;
    for (const Dados::Liquidacao &g : d_->liquidacoes) {
        if (!g.soma || g.ano != c.restos || !igual(g.extra, c.extra) || !empresaAceita(c.empresa, g.empresa, g.tipo) ||
            !sub[std::size_t(g.chave)])
            continue;
        liquidado += *g.soma;
    }
    f.restos = *empenhado - liquidado;
    return f;
}

} // namespace qorva::rgf1
