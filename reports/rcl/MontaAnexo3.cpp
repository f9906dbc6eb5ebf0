/*
 * Picks the pieces of the revenue annex from tables keyed by exercise and by layout or state, and
 * builds the SQL of its computed lines. The catalogue's rows go into ctx.RCL_LINHAS first, a
 * statement is asked for each computed line, and the sums are evaluated last over those same rows.
 * A statement is put together from a join, a revenue condition on alias Y and a deduction
 * condition that usually tests alias X, with bound values travelling beside the text. Where no
 * model exists, no rows or sums are produced and the statement is empty.
 */
#include "MontaAnexo3.h"

#include "funcoes.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace qorva::rcl {

namespace {

// The layouts' pieces by exercise: the national layout "S" whatever the
// state, otherwise the court's layout of the client's state.
struct Pecas {
    // Compared for equality, so an exercise without rows here has no model; there is no fallback
    // to the nearest year.
    int ano;
    // With ano, the key of the row. The search stops at the first match, so a repeated pair would
    // hide the later row.
    const char *layoutOuEstado;
    // In 2021 the court layouts point to the 2020 catalogue and sums, so editing those changes
    // both exercises. SP, RO and RS have a 2021 statement function of their own, while GO and PI
    // share that of 2020 as well.
    ModeloRcl::FnLinhas catalogo;
    ModeloRcl::FnInstrucao instrucao;
    ModeloRcl::FnLinhas somas;
};

// clang-format off
const Pecas kPecas[] = {
    {2019, "S",  &modelo_nacional::SetLinhasSTN2019, &modelo_nacional::GetFiltroSTN2019, &modelo_nacional::SetSomaSTN2019},
    {2019, "SP", &modelo_sp::SetLinhasSP2019,        &modelo_sp::GetFiltroSP2019,        &modelo_sp::SetSomaSP2019},
    {2019, "RO", &modelo_ro::SetLinhasRO2019,        &modelo_ro::GetFiltroRO2019,        &modelo_ro::SetSomaRO2019},
    {2019, "GO", &modelo_go::SetLinhasGO2019,        &modelo_go::GetFiltroGO2019,        &modelo_go::SetSomaGO2019},
    {2019, "PI", &modelo_pi::SetLinhasPI2019,        &modelo_pi::GetFiltroPI2019,        &modelo_pi::SetSomaPI2019},
    {2019, "RS", &modelo_rs::SetLinhasRS2019,        &modelo_rs::GetFiltroRS2019,        &modelo_rs::SetSomaRS2019},
    {2020, "S",  &modelo_nacional::SetLinhasSTN2020, &modelo_nacional::GetFiltroSTN2020, &modelo_nacional::SetSomaSTN2020},
    {2020, "SP", &modelo_sp::SetLinhasSP2020,        &modelo_sp::GetFiltroSP2020,        &modelo_sp::SetSomaSP2020},
    {2020, "RO", &modelo_ro::SetLinhasRO2020,        &modelo_ro::GetFiltroRO2020,        &modelo_ro::SetSomaRO2020},
    {2020, "GO", &modelo_go::SetLinhasGO2020,        &modelo_go::GetFiltroGO2020,        &modelo_go::SetSomaGO2020},
    {2020, "PI", &modelo_pi::SetLinhasPI2020,        &modelo_pi::GetFiltroPI2020,        &modelo_pi::SetSomaPI2020},
    {2020, "RS", &modelo_rs::SetLinhasRS2020,        &modelo_rs::GetFiltroRS2020,        &modelo_rs::SetSomaRS2020},
    {2021, "S",  &modelo_nacional::SetLinhasSTN2021, &modelo_nacional::GetFiltroSTN2021, &modelo_nacional::SetSomaSTN2021},
    {2021, "SP", &modelo_sp::SetLinhasSP2020,        &modelo_sp::GetFiltroSP2021,        &modelo_sp::SetSomaSP2020},
    {2021, "RO", &modelo_ro::SetLinhasRO2020,        &modelo_ro::GetFiltroRO2021,        &modelo_ro::SetSomaRO2020},
    {2021, "GO", &modelo_go::SetLinhasGO2020,        &modelo_go::GetFiltroGO2020,        &modelo_go::SetSomaGO2020},
    {2021, "PI", &modelo_pi::SetLinhasPI2020,        &modelo_pi::GetFiltroPI2020,        &modelo_pi::SetSomaPI2020},
    {2021, "RS", &modelo_rs::SetLinhasRS2020,        &modelo_rs::GetFiltroRS2021,        &modelo_rs::SetSomaRS2020},
};

// What a state adds to the pieces: in its court's layout "N" only, or in
// every layout; in this order.
struct DoEstado {
    const char *uf;
    // When true, the row is skipped in the national layout even if the state matches.
    bool soTribunal;
    void (*completa)(ModeloRcl &modelo, int ano);
};
// The rows are all visited, without stopping at a match. RO in its court's layout therefore runs
// CompletaTribunal and then Completa, which sees what the first one set; in the national layout it
// runs Completa alone.
const DoEstado kEstados[] = {
    {"SP", true,  &modelo_sp::CompletaTribunal},
    {"GO", true,  &modelo_go::CompletaTribunal},
    {"RO", true,  &modelo_ro::CompletaTribunal},
    {"RO", false, &modelo_ro::Completa},
    {"PI", true,  &modelo_pi::CompletaTribunal},
    {"RS", true,  &modelo_rs::CompletaTribunal},
};
// clang-format on

// The model of a context's exercise, layout and state (the builder's
// operations on a context, the tests' way in).
std::optional<ModeloRcl> modeloDe(const MontagemRcl &ctx)
{
    // Chosen anew on each call, so a change of year, layout or state in the context takes effect
    // at the next operation.
    return EscolheModelo(ctx.RCL_ANO, ctx.RCL_LAYOUT_STN, ctx.RCL_UF);
}

// Starts with " AND ", so it has to follow a WHERE that already holds a condition.
db::Sql condicaoMes(const QString &alias, Passada passada, int mes)
{
    return QStringLiteral(" AND ") + ComparaMes(alias + QStringLiteral(".DTLAN"), passada, mes);
}

// Two digits for every month: 3 gives '003' and then '03', 12 gives '0012' and then '12'. The
// statements group by this column by its position, so it must stay first in their SELECT.
const QString kColunaMes = QStringLiteral("right('00'||EXTRACT(MONTH FROM Z.DTLAN),2) AS MES");

// The deduction entry's own ficha, Y, must be a "9%" code. 95 and 97 are left out because they are
// counted apart, as the FUNDEB deduction; what the entry deducts from is tested afterwards on X.
const QString kPrefixoDeducao = QStringLiteral(
    " AND (Y.CODRE LIKE '9%') AND (Y.CODRE NOT LIKE '999%') AND (Y.CODRE NOT LIKE '95%') AND (Y.CODRE NOT LIKE '97%')");

// A plain text replacement on a copy: it changes each "Y." it meets, inside quoted literals too,
// and leaves other aliases such as T alone.
QString yParaX(QString s) { return s.replace(QLatin1String("Y."), QLatin1String("X.")); }

// ---- Item-filter tables ------------------------------------------------------

const std::vector<QString> kDezMascaras = {
    QStringLiteral("1718.01.2%"), QStringLiteral("1718.01.3%"), QStringLiteral("1718.01.4%"), QStringLiteral("1728.01.1%"),
    QStringLiteral("1728.01.2%"), QStringLiteral("1718.01.5%"), QStringLiteral("1718.06.1%"), QStringLiteral("1728.01.3%"),
    QStringLiteral("1758.01.1%"), QStringLiteral("1718.09.1%")};
// The same ten groups one level deeper, for the previous exercise: 1718.01.2.3 fits the list above
// but not this one. Items 12 to 18 use these masks in their previous form and item 19 excludes
// them, so both sides must change together or a code is counted twice or lost.
const std::vector<QString> kDezMascarasPonto1 = {
    QStringLiteral("1718.01.2.1%"), QStringLiteral("1718.01.3.1%"), QStringLiteral("1718.01.4.1%"),
    QStringLiteral("1728.01.1.1%"), QStringLiteral("1728.01.2.1%"), QStringLiteral("1718.01.5.1%"),
    QStringLiteral("1718.06.1.1%"), QStringLiteral("1728.01.3.1%"), QStringLiteral("1758.01.1.1%"),
    QStringLiteral("1718.09.1.1%")};
// In LIKE an underscore stands for exactly one character, so "2___.__._.2%" takes 2110.01.1.2 and
// leaves out 2110.01.1.1.
const std::vector<QString> kOutrasCorrentes = {
    QStringLiteral("19%"),          QStringLiteral("2___.__._.2%"), QStringLiteral("2___.__._.4%"),
    QStringLiteral("2___.__._.5%"), QStringLiteral("2___.__._.6%"), QStringLiteral("2___.__._.7%"),
    QStringLiteral("2___.__._.8%")};

// One component of revenue, found by its item number, with the masks for each exercise's form.
struct ItemTabela {
    int item;
    const char *componente;
    Mascaras atual;
    Mascaras anterior; // empty: the current form
};

// clang-format off
const std::vector<ItemTabela> &itens2020()
{
    // Some items are the remainder of others: 5 is "11%" without the codes of 1 to 4, 8 is "13%"
    // without those of 7, and 19 is "17%" without those of 12 to 18. A mask changed in one of them
    // has to be changed in the matching exceptions, in the form concerned.
    static const std::vector<ItemTabela> v = {
        {1, "IPTU", {{"1118.01.1%"}, {}, {}}, {}},
        {2, "ISS", {{"1118.02.3%", "1118.02.4%"}, {}, {}}, {}},
        {3, "ITBI", {{"1118.01.4%"}, {}, {}}, {}},
        {4, "IRRF", {{"1113.03.1%", "1113.03.4%"}, {}, {}}, {}},
        {5, "other taxes",
         {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03.1%", "1113.03.4%"}, {}},
         {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03%"}, {}}},
        {6, "contributions", {{"12%"}, {"1218.03%", "1218.04%"}, {}}, {{"12%"}, {}, {}}},
        {7, "financial yields",
         {{"1321.00.1%", "1321.00.2%", "1321.00.3%", "1321.00.4%", "1321.00.5%", "1329.00.1%"}, {}, {}},
         {{"1321%", "1329%"}, {"1321.00.6.1%"}, {}}},
        {8, "other patrimonial revenue",
         {{"13%"}, {"1321.00.1%", "1321.00.2%", "1321.00.3%", "1321.00.4%", "1321.00.5%", "1329.00.1%"}, {}},
         {{"13%"}, {"1321.00.1.1%", "1321.00.2.1%", "1321.00.3.1%", "1321.00.4.1%", "1321.00.5.1%", "1329%"}, {}}},
        {9, "agricultural revenue", {{"14%"}, {}, {}}, {}},
        {10, "industrial revenue", {{"15%"}, {}, {}}, {}},
        {11, "service revenue", {{"16%"}, {}, {}}, {}},
        {12, "FPM share", {{"1718.01.2%", "1718.01.3%", "1718.01.4%"}, {}, {}},
         {{"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%"}, {}, {}}},
        {13, "ICMS share", {{"1728.01.1%"}, {}, {}}, {{"1728.01.1.1%"}, {}, {}}},
        {14, "IPVA share", {{"1728.01.2%"}, {}, {}}, {{"1728.01.2.1%"}, {}, {}}},
        {15, "ITR share", {{"1718.01.5%"}, {}, {}}, {{"1718.01.5.1%"}, {}, {}}},
        {16, "LC 87/1996 transfers", {{"1718.06.1%"}, {}, {}}, {{"1718.06.1.1%"}, {}, {}}},
        {17, "LC 61/1989 transfers", {{"1728.01.3%"}, {}, {}}, {{"1728.01.3.1%"}, {}, {}}},
        {18, "FUNDEB transfers", {{"1758.01.1%", "1718.09.1%"}, {}, {}}, {{"1758.01.1.1%", "1718.09.1.1%"}, {}, {}}},
        {19, "other current transfers", {{"17%"}, kDezMascaras, {}}, {{"17%"}, kDezMascarasPonto1, {}}},
        {20, "other current revenue", {kOutrasCorrentes, {}, {}}, {}},
        {21, "servers' contributions to the pension fund", {{"1218.01%", "1218.02%"}, {}, {anexo::Igual(anexo::Papel::TipoEmpresa, {"8"})}}, {}},
        {22, "compensation between pension regimes", {{"1990.03%"}, {}, {}}, {}},
        {23, "deduction for the formation of FUNDEB", {{"95%", "97%"}, {}, {}}, {}},
        {24, "individual parliamentary amendments", {{"171%"}, {}, {anexo::Like(anexo::Papel::ComplementoFonte, {"3110"})}}, {{"1718.08%"}, {}, {}}},
        {25, "bench parliamentary amendments", {{"171%"}, {}, {anexo::Like(anexo::Papel::ComplementoFonte, {"3120"})}}, {}},
    };
    return v;
}
// clang-format on

FiltroItem filtroItem(const MontagemRcl &ctx, int item, bool anoAtual, bool tabela2021)
{
    FiltroItem f;
    const auto &itens = itens2020();
    auto it = std::find_if(itens.begin(), itens.end(), [item](const ItemTabela &t) { return t.item == item; });
    if (it == itens.end())
        return f;
    // 2021: items 5 and 24 take their current form in both passes.
    const bool soAtual = tabela2021 && (item == 5 || item == 24);
    // Item 5 in the previous year shows the difference: the 2020 table takes the previous form,
    // which excludes all of 1113.03%, while the 2021 table keeps the current one, which excludes
    // 1113.03.1% and 1113.03.4%, so 1113.03.2 counts.
    const Mascaras &m = anoAtual || soAtual || it->anterior.vazia() ? it->atual : it->anterior;
    f.RCL_FILTRO_RECEITA = TDmMontaAnexo3::Condicao(m);
    // Added before the deduction is derived, so that the extra condition of the context reaches
    // both halves of the statement.
    if (item == 6 && !anoAtual)
        f.RCL_FILTRO_RECEITA += ctx.RCL_FILTRO_CONTR;
    f.RCL_FILTRO_DEDUCAO = TDmMontaAnexo3::DeducaoPadrao(f.RCL_FILTRO_RECEITA);
    // The cases below adjust the standard filters just built; the other items keep them as they
    // are.
    switch (item) {
    case 1:
        if (tabela2021) {
            f.RCL_FILTRO_RECEITA = TDmMontaAnexo3::Condicao({{QStringLiteral("1118.01.1%"), QStringLiteral("9110%")}, {}, {}});
            f.RCL_FILTRO_DEDUCAO = TDmMontaAnexo3::DeducaoPadrao(TDmMontaAnexo3::Condicao({{QStringLiteral("1118.01.1%")}, {}, {}}));
        }
        break;
    case 2:
        // Naming X.CODRE as the field renders the condition directly on the deducted ficha, so no
        // rewriting of aliases is needed after the prefix.
        f.RCL_FILTRO_DEDUCAO =
            kPrefixoDeducao + TDmMontaAnexo3::Condicao({{QStringLiteral("1118.02.3%")}, {QStringLiteral("1118.02.4%")}, {}},
                                                       QStringLiteral("X.CODRE"));
        break;
    case 21:
        // The item's restriction on the company type needs TABEMPRESA in the statement.
        f.RCL_FILTRO_JOIN = QStringLiteral("INNER JOIN TABEMPRESA T ON T.EMPRESA = Y.EMPRESA ");
        break;
    case 23:
        // The revenue filter of this item already selects the "95%" and "97%" fichas. LIKE without
        // a wildcard is an equality, here used to match no code, so the deduction half does not
        // add the same entries again.
        f.RCL_FILTRO_DEDUCAO = QStringLiteral(" AND (Y.CODRE LIKE '-1')  ");
        // Set for the models that read it; no statement appends it to a WHERE.
        f.RCL_FILTRO_OU = QStringLiteral(" OR ((Y.CODRE LIKE '95%') OR (Y.CODRE LIKE '97%')) ");
        break;
    default:
        break;
    }
    return f;
}

// ---- Month listing -------------------------------------------------------------

// clang-format off
const std::vector<Mascaras> &listaRcl()
{
    // Groups may overlap, as with 1118.01.4%, which fits the first and the second: they become
    // alternatives in one WHERE, and a row that meets two of them is still read once.
    static const std::vector<Mascaras> v = {
        {{"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03.1%", "1113.03.4%", "12%"}, {}, {}},
        {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%"}, {}},
        {{"1321%", "1329%"}, {"1321.00.6.1%"}, {}},
        {{"13%"}, {"1321.00.1.1%", "1321.00.2.1%", "1321.00.3.1%"}, {}},
        {{"14%", "15%", "16%"}, {}, {}},
        {kDezMascarasPonto1, {}, {}},
        {{"17%"}, kDezMascarasPonto1, {}},
        {kOutrasCorrentes, {}, {}},
        {{"1218.01%", "1218.02%"}, {}, {anexo::Igual(anexo::Papel::TipoEmpresa, {"8"})}},
        {{"1990.03%", "95%", "97%"}, {}, {}},
    };
    return v;
}
// clang-format on

QString listaRclEm(const QString &campo)
{
    // Each group is rendered on its own and then joined by OR. No group may be empty, since
    // Condicao would return no text and leave an OR without an operand.
    QStringList grupos;
    for (const Mascaras &m : listaRcl()) {
        QString c = TDmMontaAnexo3::Condicao(m, campo).trimmed();
        // Relies on trimmed() having removed the leading space, so that the four characters are
        // exactly "AND ".
        c.remove(0, 4); // the leading "AND "
        grupos << c;
    }
    // The outer parentheses keep the ORs from escaping the conditions around them, because AND
    // binds tighter than OR.
    return QStringLiteral(" AND (") + grupos.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

} // namespace

// Looks up the pieces first and then lets the state adjust them. The result is a value of its own,
// so a caller may change it without touching the tables.
std::optional<ModeloRcl> EscolheModelo(int ano, Layout layout, const QString &uf)
{
    // The national layout ignores the state for the pieces, though uf still counts for the state's
    // steps below.
    const QString chave = layout == Layout::Stn ? QStringLiteral("S") : uf;
    const auto p = std::find_if(std::begin(kPecas), std::end(kPecas), [&](const Pecas &x) {
        return x.ano == ano && chave == QLatin1String(x.layoutOuEstado);
    });
    // Reached by a year outside the table, or by a court's layout asked for a state that has none.
    if (p == std::end(kPecas))
        return std::nullopt;
    // Starts from the defaults of ModeloRcl, so whatever no step sets, such as linhaNegativa at
    // 28, stays at its default.
    ModeloRcl m;
    m.catalogo = p->catalogo;
    m.instrucao = p->instrucao;
    m.somas = p->somas;
    // Runs after the pieces are in place, so a step can also replace one of them.
    for (const DoEstado &e : kEstados)
        if (uf == QLatin1String(e.uf) && (!e.soTribunal || layout == Layout::Tribunal))
            e.completa(m, ano);
    return m;
}

db::Sql ModeloRcl::Instrucao(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                             int mesReferencia) const
{
    // Checked here so that a bad month throws before any model's function is called.
    ConfereMes(mesReferencia);
    return instrucao(ctx, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

bool TDmMontaAnexo3::TemModelo(const MontagemRcl &ctx) { return modeloDe(ctx).has_value(); }

void TDmMontaAnexo3::SetLinhasRelatorio(const MontagemRcl &ctx)
{
    // Without a model nothing is appended and no error is raised; TemModelo tells the two cases
    // apart beforehand.
    if (const auto m = modeloDe(ctx))
        m->catalogo(ctx);
}

db::Sql TDmMontaAnexo3::GetFiltro(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                                  int mesReferencia)
{
    // Comes before the model is chosen, so a bad month throws even when there is no model and the
    // answer would be an empty statement.
    ConfereMes(mesReferencia);
    const auto m = modeloDe(ctx);
    return m ? m->Instrucao(ctx, codigoLinha, filtroAnoAtual, passada, mesReferencia) : db::Sql();
}

void TDmMontaAnexo3::SetSomaLinhas(const MontagemRcl &ctx)
{
    if (const auto m = modeloDe(ctx))
        m->somas(ctx);
}

std::array<qint64, 12> TDmMontaAnexo3::NumerosMeses(int mesReferencia, int ano)
{
    return anexo::NumerosMeses(mesReferencia, ano);
}

// Appends the parts in the order given and does not clear the list, so calling it twice on the
// same context doubles the rows. RCL_LINHAS must point to a list.
void TDmMontaAnexo3::AdicionaLinhas(const MontagemRcl &ctx, std::initializer_list<const anexo::Catalogo *> partes)
{
    // The reference year wins when it is set: with ANOREFERENCIA at 0 and RCL_ANO at 2020 the rows
    // carry "2020". LinhaDe still receives RCL_ANO.
    const QString ano = QString::number(ctx.ANOREFERENCIA != 0 ? ctx.ANOREFERENCIA : ctx.RCL_ANO);
    for (const anexo::Catalogo *parte : partes)
        for (const anexo::LinhaCatalogo &c : *parte) {
            LinhaRcl l = anexo::LinhaDe<LinhaRcl>(c, ctx.MES, ctx.RCL_ANO);
            l.TIPO_RELATORIO = QStringLiteral("RECEITA");
            l.MES = MesTexto(ctx.MES);
            l.ANO = ano;
            l.LAYOUT_STN = LetraLayout(ctx.RCL_LAYOUT_STN);
            ctx.RCL_LINHAS->push_back(l);
        }
}

namespace {
// Set only while FormulasDe runs the model's sums.
thread_local std::vector<std::pair<QString, QString>> *gFormulas = nullptr;
} // namespace

// Obtains the formulas by running the model's own sums and recording them on the way, so they
// cannot drift from what is evaluated. The pairs are the target code and its formula, in
// evaluation order; without a model the list is empty.
std::vector<std::pair<QString, QString>> TDmMontaAnexo3::FormulasDe(const MontagemRcl &ctx)
{
    std::vector<std::pair<QString, QString>> v;
    LinhasRcl rascunho;
    MontagemRcl c = ctx;
    // The copy points to a scratch list, so the caller's rows are neither added to nor
    // recalculated.
    c.RCL_LINHAS = &rascunho;
    // The sums work over the catalogue's rows, so these have to be in the scratch list first.
    SetLinhasRelatorio(c);
    gFormulas = &v;
    try {
        SetSomaLinhas(c);
    } catch (...) {
        // Cleared before the exception leaves; otherwise later sums on this thread would write to
        // a vector that no longer exists.
        gFormulas = nullptr;
        throw;
    }
    gFormulas = nullptr;
    return v;
}

using ColunasRcl = anexo::ColunasSoma<&LinhaRcl::DOT_ATUAL>;

// Records a single formula given by a model's function, as SomaLinhas does for whole tables, so
// FormulasDe sees both ways of summing.
void TDmMontaAnexo3::SomaLinha(LinhasRcl &linhas, const QString &codigo, const QString &formula)
{
    if (gFormulas)
        gFormulas->emplace_back(codigo, formula);
    anexo::AvaliaFormula(linhas, codigo, formula, ColunasRcl{});
}

// Tables are evaluated one after another, so a later one may use totals from an earlier one.
void TDmMontaAnexo3::SomaLinhas(const MontagemRcl &ctx, std::initializer_list<const anexo::Somas *> partes)
{
    for (const anexo::Somas *somas : partes) {
        if (gFormulas)
            for (const anexo::FormulaSoma &s : *somas)
                gFormulas->emplace_back(QString::number(s.destino), QString::fromUtf8(s.formula));
        // Writes the totals into the context's rows, where the following formulas read them.
        anexo::AvaliaSomas(*ctx.RCL_LINHAS, *somas, ColunasRcl{});
    }
}

QString TDmMontaAnexo3::Condicao(const Mascaras &m, const QString &campo)
{
    // No masks means no condition, so a caller that wants no rows has to say so itself.
    if (m.vazia())
        return {};
    anexo::Aliases a;
    // Only the alias is taken from the field: "X.CODRE" gives "X" and "RR.CODRE" gives "RR". The
    // column comes from the role.
    a.receita = campo.section(QLatin1Char('.'), 0, 0);
    return anexo::RenderizaE(anexo::Condicao{{anexo::Like(anexo::Papel::Receita, m.mascaras, m.exceto)}, m.restricoes}, a);
}

// receita must be written on Y: its tests move to X, the deducted ficha, while the prefix keeps
// testing the deduction entry on Y.
QString TDmMontaAnexo3::DeducaoPadrao(const QString &receita) { return kPrefixoDeducao + yParaX(receita); }

db::Sql TDmMontaAnexo3::DeducaoPadrao(const db::Sql &receita) { return db::Sql(kPrefixoDeducao) + ParaX(receita); }

// Rewriting an alias neither adds nor removes a placeholder, so the values are carried over in the
// same order.
db::Sql TDmMontaAnexo3::ParaX(const db::Sql &parte) { return db::Sql(yParaX(parte.texto()), parte.valores()); }

db::Sql TDmMontaAnexo3::Vinculos(const FiltroVinculo &f)
{
    // An empty filter would otherwise drop the condition and take every fund link; 1 = 0 makes it
    // select no rows.
    return f.vazia() ? db::Sql(QStringLiteral(" AND (1 = 0)")) : f;
}

// Builds one month-by-month statement from two halves. The first sums entries whose ficha Y meets
// receita; the second sums entries that point through FICHADEDUZ to another ficha, X, and meet
// deducao. The outer SELECT adds the halves by month: 500 of revenue and -40 of deductions in
// March give '03' with 460. Values are added as stored, without turning a sign, and a month
// without entries returns no row.
db::Sql TDmMontaAnexo3::InstrucaoSimples(const db::Sql &join, const db::Sql &receita, const db::Sql &deducao,
                                         Passada passada, int mesReferencia)
{
    ConfereMes(mesReferencia);
    const db::Sql mes = condicaoMes(QStringLiteral("Z"), passada, mesReferencia);
    // The pieces are joined in the order of the text because each brings its own bound values, and
    // mes and join appear in both halves.
    return db::Sql(QStringLiteral("WITH RECURSIVE PREVISAO_RECEITA AS ( ") + QStringLiteral("SELECT ") + kColunaMes +
                   QStringLiteral(", SUM(Z.VAREC) AS VALOR, 0 AS VALOR_DESCONTO "
                                  "FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA ")) +
           join + QStringLiteral(" WHERE Y.EXTRA = 'N'") + receita + mes +
           (QStringLiteral(" GROUP BY 1 ") + QStringLiteral("UNION ALL SELECT ") + kColunaMes +
            QStringLiteral(", SUM(Z.VAREC) AS VALOR, 0 AS VALOR_DESCONTO FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = "
                           "Z.FICHA INNER JOIN RECDIS X ON X.FICHA = Z.FICHADEDUZ ")) +
           join + QStringLiteral(" WHERE Y.EXTRA = 'N'") + deducao + mes +
           (QStringLiteral(" GROUP BY 1 ) ") +
            QStringLiteral("SELECT MES, sum(VALOR ) AS VALOR FROM PREVISAO_RECEITA GROUP BY 1"));
}

// Adds a third part to the shape of InstrucaoSimples: the updated forecast, under an empty MES.
// The outer grouping therefore returns the months with VALOR_DOTACAO at 0 and one row with MES ''
// that carries the whole forecast, which the reader has to tell from the months.
db::Sql TDmMontaAnexo3::InstrucaoComDotacao(const db::Sql &join, const db::Sql &receita, const db::Sql &deducao,
                                            Passada passada, int mesReferencia)
{
    ConfereMes(mesReferencia);
    const db::Sql mes = condicaoMes(QStringLiteral("Z"), passada, mesReferencia);
    // The forecast changes are taken up to the reference month whatever the pass.
    const db::Sql alteracoes =
        db::Sql(QStringLiteral("SELECT SUM(Z.VALOR) FROM RECALP Z INNER JOIN RECDIS X ON X.FICHA = Z.FICHA ")) +
        ParaX(join) + QStringLiteral(" WHERE X.EXTRA = 'N'") + ParaX(receita) +
        (condicaoMes(QStringLiteral("Z"), Passada::AnoAtual, mesReferencia) + QStringLiteral(" AND Y.FICHA = Z.FICHA"));
    // In the forecast part a ficha with TOTOR 1000 and changes of 200 gives 1200. Without changes
    // the inner SUM is null and the inner COALESCE makes it 0, leaving 1000. Grouping by Y.FICHA
    // lets the subquery, tied to that ficha, run once for each; inside it X takes the place of Y,
    // so that Y still means the outer row.
    return db::Sql(QStringLiteral("WITH RECURSIVE PREVISAO_RECEITA AS ( ") + QStringLiteral("SELECT ") + kColunaMes +
                   QStringLiteral(", SUM(Z.VAREC) AS VALOR, 0 AS VALOR_DOTACAO "
                                  "FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA ")) +
           join + QStringLiteral(" WHERE Y.EXTRA = 'N'") + receita + mes +
           (QStringLiteral(" GROUP BY 1 ") + QStringLiteral("UNION ALL SELECT ") + kColunaMes +
            QStringLiteral(", SUM(Z.VAREC) AS VALOR, 0 AS VALOR_DOTACAO FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = "
                           "Z.FICHA INNER JOIN RECDIS X ON X.FICHA = Z.FICHADEDUZ ")) +
           join + QStringLiteral(" WHERE Y.EXTRA = 'N'") + deducao + mes +
           (QStringLiteral(" GROUP BY 1 ") +
            QStringLiteral("UNION ALL SELECT '' AS MES, 0 AS VALOR, COALESCE(SUM(Y.TOTOR) + COALESCE((")) +
           alteracoes + QStringLiteral("), 0), 0) AS VALOR_DOTACAO FROM RECDIS Y ") + join +
           QStringLiteral(" WHERE Y.EXTRA = 'N'") + receita +
           QStringLiteral(" GROUP BY Y.FICHA ) "
                          "SELECT MES, SUM(VALOR) AS VALOR , SUM(VALOR_DOTACAO) AS VALOR_DOTACAO FROM PREVISAO_RECEITA "
                          "GROUP BY 1");
}

// The returned braces follow the order join, revenue, deduction. All three can be the same SQL
// type, so a swap would compile.
PartesLinha PartesLinha::Padrao(const db::Sql &receita, const db::Sql &join)
{
    return {join, receita, TDmMontaAnexo3::DeducaoPadrao(receita)};
}

// Takes the item's deduction as filtroItem left it, which for some items is not the one
// DeducaoPadrao would derive.
PartesLinha PartesLinha::DeItem(const FiltroItem &f)
{
    return {f.RCL_FILTRO_JOIN, f.RCL_FILTRO_RECEITA, f.RCL_FILTRO_DEDUCAO};
}

db::Sql PartesLinha::ComDotacao(Passada passada, int mesReferencia) const
{
    return TDmMontaAnexo3::InstrucaoComDotacao(join, receita, deducao, passada, mesReferencia);
}

// The 2020 and 2021 variants share one table and differ in the flag passed to filtroItem.
FiltroItem TDmMontaAnexo3::filtrosComuns2020(const MontagemRcl &ctx, int item, bool anoAtual)
{
    return filtroItem(ctx, item, anoAtual, false);
}

FiltroItem TDmMontaAnexo3::filtrosComuns2021(const MontagemRcl &ctx, int item, bool anoAtual)
{
    return filtroItem(ctx, item, anoAtual, true);
}

// Lists the entries of a single month one by one, with no accumulation. The first half tests the
// entry's own ficha and the second the ficha it deducts from, while both show the code and name of
// the entry's own.
db::Sql TDmMontaAnexo3::retornaRclFiltro(int mes)
{
    ConfereMes(mes);
    // One bound value for each use: the condition goes into both halves, so the month is bound
    // twice.
    const db::Sql condMes(QStringLiteral("AND EXTRACT(MONTH FROM R.DTLAN) = ?"), {qint64(mes)});
    return QStringLiteral("WITH RECURSIVE RECEITA AS ( "
                          "SELECT R.NLANC, RR.CODRE, RR.FICHA, RT.NOMRE, SUM(R.VAREC) AS REALIZADA FROM RECEIT R "
                          "INNER JOIN RECDIS RR ON RR.FICHA = R.FICHA INNER JOIN RECTAB RT ON RR.codre = RT.CODRE "
                          "INNER JOIN TABEMPRESA T ON T.EMPRESA = RR.EMPRESA WHERE RR.EXTRA = 'N'") +
           listaRclEm(QStringLiteral("RR.CODRE")) + condMes +
           QStringLiteral(
               " GROUP BY 1, 2, 3, 4 UNION ALL "
               "SELECT R.NLANC, RR.CODRE, RR.FICHA, RT.NOMRE, SUM(R.VAREC) AS REALIZADA FROM RECEIT R "
               "INNER JOIN RECDIS RR ON RR.FICHA = R.FICHA INNER JOIN RECDIS X ON X.FICHA = R.FICHADEDUZ "
               "INNER JOIN RECTAB RT ON RR.CODRE = RT.CODRE INNER JOIN TABEMPRESA T ON T.EMPRESA = RR.EMPRESA "
               "WHERE RR.EXTRA = 'N'") +
           listaRclEm(QStringLiteral("X.CODRE")) + condMes +
           QStringLiteral(
               " GROUP BY 1, 2, 3, 4 ) "
               "SELECT NLANC, CODRE, FICHA, NOMRE, SUM(REALIZADA) REALIZADA FROM RECEITA GROUP BY 1, 2, 3, 4");
}

// Tied to alias Y. A statement that names the ficha differently has to pass it through ParaX, as
// the forecast changes do, or write its own join, as retornaRclFiltro does.
const char *const kJoinTabEmpresa = "INNER JOIN TABEMPRESA T ON T.EMPRESA = Y.EMPRESA ";

// Has to be paired with a join to TABEMPRESA. Built on the first call, so tables in other sources
// can use it whatever the order in which statics are initialised.
const anexo::Grupo &EmpresaTipo8()
{
    static const anexo::Grupo g = anexo::Igual(anexo::Papel::TipoEmpresa, {QStringLiteral("8")});
    return g;
}

// A catalogue of one row, so that it can be handed to AdicionaLinhas as one more part.
const anexo::Catalogo &LinhaMeses()
{
    static const anexo::Catalogo c = {{0, 0, 0, 0, "MESES", "MES", "1"}};
    return c;
}

// Returns a pointer into v, so it is valid while the vector lives unchanged; nullptr when the code
// has no row.
const LinhaMascaras *Procura(const std::vector<LinhaMascaras> &v, int codigo)
{
    const auto it = std::find_if(v.begin(), v.end(), [codigo](const LinhaMascaras &l) { return l.codigo == codigo; });
    return it == v.end() ? nullptr : &*it;
}

// Takes the list by value, so a shared table of masks can be extended for one line without being
// altered.
std::vector<QString> Com(std::vector<QString> v, const char *mais)
{
    v.push_back(QString::fromLatin1(mais));
    return v;
}

} // namespace qorva::rcl
