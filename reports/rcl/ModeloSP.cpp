// The current-net-revenue model of the court's layout for SP.

#include "MontaAnexo3.h"

#include <algorithm>

namespace qorva::rcl::modelo_sp {

namespace {

using anexo::Igual;
using anexo::Like;
using anexo::Papel;

// Every line prints with kind "1".
// clang-format off
const anexo::Catalogo kCatalogo2019 = {
    {1,  1,  0, 0, "RECEITA TRIBUTÁRIA",                          "SQL",  "1"},
    {2,  2,  0, 0, "RECEITA DE CONTRIBUIÇÕES",                    "SQL",  "1"},
    {3,  3,  0, 0, "RECEITA PATRIMONIAL",                         "SQL",  "1"},
    {4,  4,  0, 0, "RECEITA AGROPECUÁRIA",                        "SQL",  "1"},
    {5,  5,  0, 0, "RECEITA INDUSTRIAL",                          "SQL",  "1"},
    {6,  6,  0, 0, "RECEITA DE SERVIÇOS",                         "SQL",  "1"},
    {7,  7,  0, 0, "TRANSFERÊNCIAS CORRENTES",                    "SQL",  "1"},
    {8,  8,  0, 0, "OUTRAS RECEITAS CORRENTES",                   "SQL",  "1"},
    {9,  9,  0, 0, "TOTAL RECEITAS CORRENTES",                    "SOMA", "1"},
    {10, 10, 0, 0, " Contribuição do Servidor a R.P.P.S",         "SQL",  "1"},
    {11, 11, 0, 0, " Receitas de Compensação Previdenciária  ",   "SQL",  "1"},
    {12, 12, 0, 0, " Ganhos com Aplicação Financeira do RPPS",    "SQL",  "1"},
    {13, 13, 0, 0, " Dedução da Receita para Formação do FUNDEB", "SQL",  "1"},
    {14, 14, 0, 0, "TOTAL DEDUÇÕES",                              "SOMA", "1"},
    {15, 15, 0, 0, "RECEITA CORRENTE LÍQUIDA",                    "SOMA", "1"},
    {0,  0,  0, 0, "MESES",                                       "MES",  "1"},
};

// The total now stands above its parts, so the revenue and deduction codes move up by one against
// 2019: tax revenue goes from 1 to 2 and the FUNDEB deduction from 13 to 14. The codes tie this
// table to kSomas2020, to instrucoes2020 and to linhaNegativa, so renumbering a row here means
// renumbering it there too. Rows marked "SQL" have a statement in instrucoes2020; those marked
// "SOMA" have a formula in kSomas2020.
const anexo::Catalogo kCatalogo2020 = {
    {1,  1,  0, 0, "RECEITAS CORRENTES (I)",                                                                                     "SOMA", "1"},
    {2,  2,  0, 0, " Receita Tributária ",                                                                                       "SQL",  "1"},
    {3,  3,  0, 0, " Receita de Contribuições",                                                                                  "SQL",  "1"},
    {4,  4,  0, 0, " Receita Patrimonial",                                                                                       "SQL",  "1"},
    {5,  5,  0, 0, " Receita Agropecuária",                                                                                      "SQL",  "1"},
    {6,  6,  0, 0, " Receita Industrial",                                                                                        "SQL",  "1"},
    {7,  7,  0, 0, " Receita de Serviços",                                                                                       "SQL",  "1"},
    {8,  8,  0, 0, " Transferências Correntes",                                                                                  "SQL",  "1"},
    {9,  9,  0, 0, " Outras Transferências Correntes",                                                                           "SQL",  "1"},
    {10, 10, 0, 0, "DEDUÇÕES (II)",                                                                                              "SOMA", "1"},
    {11, 11, 0, 0, " Contribuição do Servidor a R.P.P.S",                                                                        "SQL",  "1"},
    {12, 12, 0, 0, " Receitas de Compensação Previdenciária  ",                                                                  "SQL",  "1"},
    {13, 13, 0, 0, " Ganhos com Aplicação Financeira do RPPS",                                                                   "SQL",  "1"},
    {14, 14, 0, 0, " Dedução da Receita para Formação do FUNDEB",                                                                "SQL",  "1"},
    {15, 15, 0, 0, "RECEITA CORRENTE LÍQUIDA (III) = (I - II)",                                                                  "SOMA", "1"},
    {16, 16, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (IV)", "SQL",  "1"},
    {17, 17, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (V) = (III - IV)",          "SOMA", "1"},
    {18, 18, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) (VI)",    "SQL",  "1"},
    {19, 19, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (V - VI)",         "SOMA", "1"},
    {0,  0,  0, 0, "MESES",                                                                                                      "MES",  "1"},
};
// clang-format on

// In the order they are evaluated.
const anexo::Somas kSomas2019 = {{9, "1+2+3+4+5+6+7+8+"}, {14, "10+11+12+13+"}, {15, "9+14-"}};
const anexo::Somas kSomas2020 = {{1, "2+3+4+5+6+7+8+9+"}, {10, "11+12+13+14+"}, {15, "1+10-"},
                                 {17, "15+16-"},          {19, "17+18-"}};

// The FUNDEB line takes the deduction entries on "95%"/"97%" fichas only.
const char *const kSemReceita = " AND (Y.CODRE LIKE '-1') ";
// Tested on Y, the ficha of the entry itself, and not on X, the ficha it deduces from.
const char *const kDeducaoFundeb = " AND ((Y.CODRE LIKE '95%') OR (Y.CODRE LIKE '97%')) ";

// How the second half of InstrucaoSimples, the one that reads deduction entries, picks them for a
// line.
enum class Deducao {
    Padrao,     // standard over the revenue part
    // The restrictions still apply; the exceptions alone are dropped.
    SoMascaras, // standard over the masks without their exceptions
    Fundeb,     // the FUNDEB deduction entries
};

// One computed line of the catalogue, found by its code.
struct LinhaInstrucao {
    int codigo;
    Mascaras receita;
    // Read when the statement is asked for with the current-year flag off.
    Mascaras anterior; // previous exercise's form (2019 line 10); empty: as current
    // Must be true on a row restricted by EmpresaTipo8(), because the company type lives in
    // TABEMPRESA and this flag is what joins that table.
    bool joinEmpresa;
    Deducao deducao;
    // Needed because empty masks render as no condition, which would let every entry with EXTRA =
    // 'N' into the revenue half.
    bool semReceita; // no revenue entry: the line is its deductions
};


anexo::Grupo vinculo(const char *grupo) { return Like(Papel::GrupoVinculo, {QString::fromLatin1(grupo)}); }

// clang-format off
const std::vector<LinhaInstrucao> &instrucoes2019()
{
    static const std::vector<LinhaInstrucao> v = {
        {1,  {{"11%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {2, {{"12%"}, {"1218.03%", "1218.04%"}, {}}, {}, false, Deducao::Padrao, false},
        {3,  {{"13%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {4,  {{"14%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {5, {{"15%"}, {"1118.01.4%", "1113.03%"}, {}}, {}, false, Deducao::SoMascaras, false},
        {6,  {{"16%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {7,  {{"17%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {8,  {{"19%"},     {"1321.00.4.1%", "1321.00.5.1%", "1329%"}, {}}, {}, false, Deducao::SoMascaras, false},
        {10, {{"1218.01%", "1218.02%"},     {},             {EmpresaTipo8()}},
             {{"1210.04.2%", "1210.04.3%", "1210.04.4%", "1210.04.6%", "1210.04.7%", "1210.04.8%"}, {}, {EmpresaTipo8()}},
             true, Deducao::Padrao, false},
        {11, {{"1990.03.1%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {12, {{"1321%"}, {}, {EmpresaTipo8()}}, {}, true, Deducao::Padrao, false},
        {13, {}, {}, false, Deducao::Fundeb, true},
    };
    return v;
}

// The same statements serve 2020 and 2021, in both passes.
const std::vector<LinhaInstrucao> &instrucoes2020()
{
    // The previous form stays empty in these rows, which is why both callers can pass the
    // current-year flag as true.
    static const std::vector<LinhaInstrucao> v = {
        {2,  {{"11%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {3, {{"12%"}, {"1218.03%", "1218.04%"}, {}}, {}, false, Deducao::Padrao, false},
        {4,  {{"13%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {5,  {{"14%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {6, {{"15%"}, {"1118.01.4%", "1113.03%"}, {}}, {}, false, Deducao::SoMascaras, false},
        {7,  {{"16%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {8,  {{"17%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {9,  {{"19%"},     {"1321.00.4.1%", "1321.00.5.1%", "1329%"},          {}}, {},   false,           Deducao::SoMascaras, false},
        {11, {{"1218.01%", "1218.02%"},     {},             {EmpresaTipo8()}}, {},  true, Deducao::Padrao, false},
        {12, {{"1990.03.1%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {13, {{"1321%"}, {}, {EmpresaTipo8()}}, {}, true, Deducao::Padrao, false},
        {14, {}, {}, false, Deducao::Fundeb, true},
        // Parliamentary amendments by the fichas' fund-link group.
        {16, {{"1%"}, {}, {vinculo("800%")}}, {}, false, Deducao::Padrao, false},
        {18, {{"1%"}, {}, {vinculo("900%")}}, {}, false, Deducao::Padrao, false},
    };
    return v;
}
// clang-format on

db::Sql instrucao(const std::vector<LinhaInstrucao> &tabela, int codigoLinha, bool atual, Passada passada,
                  int mesReferencia)
{
    // A piece left empty adds nothing to the statement, as the join does for rows without
    // joinEmpresa.
    QString join, receita, deducao;
    const auto it =
        std::find_if(tabela.begin(), tabela.end(), [&](const LinhaInstrucao &l) { return l.codigo == codigoLinha; });
    if (it != tabela.end()) {
        const Mascaras &m = atual || it->anterior.vazia() ? it->receita : it->anterior;
        receita = it->semReceita ? QString::fromLatin1(kSemReceita) : TDmMontaAnexo3::Condicao(m);
        if (it->joinEmpresa)
            join = QString::fromLatin1(kJoinTabEmpresa);
        switch (it->deducao) {
        case Deducao::Padrao:
            deducao = TDmMontaAnexo3::DeducaoPadrao(receita);
            break;
        case Deducao::SoMascaras:
            // Rendered again from the masks because the text in receita already carries the
            // exceptions.
            deducao = TDmMontaAnexo3::DeducaoPadrao(TDmMontaAnexo3::Condicao({m.mascaras, {}, m.restricoes}));
            break;
        case Deducao::Fundeb:
            // Replaces the standard condition instead of extending it: DeducaoPadrao shuts out
            // "95%" and "97%", so those entries stay out of the other lines' deductions and are
            // counted in this line.
            deducao = QString::fromLatin1(kDeducaoFundeb);
            break;
        }
    }
    // The pass and the month decide the dates alone; the masks were settled above by atual. A
    // month out of range throws in the call.
    return TDmMontaAnexo3::InstrucaoSimples(join, receita, deducao, passada, mesReferencia);
}

} // namespace

// The catalogue already ends with its "MESES" row, so LinhaMeses is not added as a further part.
void SetLinhasSP2019(const MontagemRcl &ctx) { TDmMontaAnexo3::AdicionaLinhas(ctx, {&kCatalogo2019}); }
void SetLinhasSP2020(const MontagemRcl &ctx) { TDmMontaAnexo3::AdicionaLinhas(ctx, {&kCatalogo2020}); }
void SetSomaSP2019(const MontagemRcl &ctx) { TDmMontaAnexo3::SomaLinhas(ctx, {&kSomas2019}); }
void SetSomaSP2020(const MontagemRcl &ctx) { TDmMontaAnexo3::SomaLinhas(ctx, {&kSomas2020}); }

// filtroAnoAtual picks the form of the masks and passada the months summed. The two are
// independent arguments, so the caller has to keep them in step.
db::Sql GetFiltroSP2019(const MontagemRcl &, int codigoLinha, bool filtroAnoAtual, Passada passada, int mesReferencia)
{
    return instrucao(instrucoes2019(), codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

// Ignores the current-year flag, since the 2020 table holds a single form for each line.
db::Sql GetFiltroSP2020(const MontagemRcl &, int codigoLinha, bool, Passada passada, int mesReferencia)
{
    return instrucao(instrucoes2020(), codigoLinha, true, passada, mesReferencia);
}

// A separate entry point for the 2021 row of kPecas, reading the 2020 table, so a change to that
// table reaches both exercises.
db::Sql GetFiltroSP2021(const MontagemRcl &, int codigoLinha, bool, Passada passada, int mesReferencia)
{
    return instrucao(instrucoes2020(), codigoLinha, true, passada, mesReferencia);
}

// Runs over a model that already has its pieces and the defaults of ModeloRcl. EscolheModelo calls
// it for the court's layout alone, so SP in the national layout keeps those defaults.
void CompletaTribunal(ModeloRcl &m, int ano)
{
    // The code of the FUNDEB deduction in each catalogue; 2021 shares the 2020 one. The sums add
    // this line to the other deductions with a plus sign ("10+11+12+13+" in 2019), so its sign
    // must already be turned when they run.
    m.linhaNegativa = ano == 2019 ? 13 : 14;
    m.impressao.tituloTotal = "TOTAL (ULTIMOS 12 MESES)";
    m.impressao.larguraTotal = 2.9;
    // The SP statements come from InstrucaoSimples, which returns a month and a value and no
    // forecast to print.
    m.impressao.previsao = false;
    m.impressao.somasEmFaixa = true;
}

} // namespace qorva::rcl::modelo_sp
