// The current-net-revenue model of the national treasury's layout (layout
// "S"), the same for every state.

#include "MontaAnexo3.h"

#include <algorithm>

namespace qorva::rcl::modelo_nacional {

namespace {

using anexo::Igual;
using anexo::Papel;

// Lines 1 to 28; 2019 adds line 29 and 2020 and 2021 line 29 printed as a
// total and lines 30 to 33; the month header closes every year.
// clang-format off
const anexo::Catalogo kLinhas1a28 = {
    {1,  1, 0, 0,  "RECEITAS CORRENTES (I) ",                                 "SOMA", "1"},
    {2,  1, 1, 0,  "  Impostos, Taxas e Contribuições de Melhoria",           "SOMA", "1"},
    {3,  1, 1, 10, "    IPTU ",                                               "SQL",  "1"},
    {4,  1, 1, 20, "    ISS ",                                                "SQL",  "1"},
    {5,  1, 1, 30, "    ITBI ",                                               "SQL",  "1"},
    {6,  1, 1, 30, "    IRRF ",                                               "SQL",  "1"},
    {7,  1, 1, 40, "    Outros Impostos, Taxas e Contribuições de Melhoria ", "SQL",  "1"},
    {8,  1, 2, 0,  "  Contribuições ",                                        "SQL",  "1"},
    {9,  1, 3, 0,  "  Receita Patrimonial",                                   "SOMA", "1"},
    {10, 1, 3, 10, "    Rendimentos de Aplicação Financeira ",                "SQL",  "1"},
    {11, 1, 3, 20, "    Outras Receitas Patrimoniais  ",                      "SQL",  "1"},
    {12, 1, 4, 0,  "  Receita Agropecuária ",                                 "SQL",  "1"},
    {13, 1, 5, 0,  "  Receita Industrial ",                                   "SQL",  "1"},
    {14, 1, 6, 0,  "  Receita de Serviços ",                                  "SQL",  "1"},
    {15, 1, 7, 0,  "  Transferências Correntes ",                             "SOMA", "1"},
    {16, 1, 7, 10, "    Cota Parte do FPM ",                                  "SQL",  "1"},
    {17, 1, 7, 20, "    Cota Parte do ICMS ",                                 "SQL",  "1"},
    {18, 1, 7, 30, "    Cota Parte do IPVA ",                                 "SQL",  "1"},
    {19, 1, 7, 40, "    Cota Parte do ITR ",                                  "SQL",  "1"},
    {20, 1, 7, 50, "    Transferências da LC 87/1996 ",                       "SQL",  "1"},
    {21, 1, 7, 60, "    Transferências da LC 61/1989 ",                       "SQL",  "1"},
    {22, 1, 7, 70, "    Transferencias do FUNDEB ",                           "SQL",  "1"},
    {23, 1, 7, 80, "    Outras Transferências Correntes ",                    "SQL",  "1"},
    {24, 1, 8, 0,  "  Outras Receitas Correntes ",                            "SQL",  "1"},
    {25, 2, 0, 0,  "DEDUÇÕES (II) ",                                          "SOMA", "1"},
    {26, 2, 1, 0,  "  Contribuição do Servidor para o Plano de Previdência ", "SQL",  "1"},
    {27, 2, 2, 0,  "  Compensação Financeira entre Regimes de Previdência ",  "SQL",  "1"},
    {28, 2, 3, 0,  "  Dedução de Receita para Formação do Fundeb ",           "SQL",  "1"},
};
// The month header is not in this list, unlike in the GO model: the SetLinhas functions append
// LinhaMeses() last, which leaves room for the adjusted lines in between.
const anexo::Catalogo kLinhas2019 = {
    {29, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "1"},
};
const anexo::Catalogo kLinhas2020 = {
    {29, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "2"},
};

// In the order they are evaluated: every operand is final before it is used.
const anexo::Somas kSomasReceitas = {
    {2,  "3+4+5+6+7+"},
    {9,  "10+11+"},
    {15, "16+17+18+19+20+21+22+23+"},
    {1,  "2+8+9+12+13+14+15+24+"},
};
const anexo::Somas kSomas = {
    {25, "26+27+28+"},
    {29, "1+25-"},
};
// clang-format on
// 2020 and 2021 only.
const LinhasAjustadas kAjustadas(
    29, "( - ) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (IV) ");

// The item of the item-filter tables each computed line of 2020 and 2021 reads.
const std::pair<int, int> kItens[] = {
    {3, 1},   {4, 2},   {5, 3},   {6, 4},   {7, 5},   {8, 6},   {10, 7},  {11, 8},  {12, 9},
    {13, 10}, {14, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}, {20, 16}, {21, 17}, {22, 18},
    {23, 19}, {24, 20}, {26, 21}, {27, 22}, {28, 23}, {30, 24}, {32, 25},
};

// ---- 2019 --------------------------------------------------------------------

const char *const kSemDeducao = " AND (Y.CODRE LIKE '-1')  ";


const std::vector<QString> kExcecoes23 = {"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%", "1728.01.1.1%", "1728.01.2.1%",
                                          "1718.01.5.1%", "1718.06.1.1%", "1728.01.3.1%", "1758.01.1.1%"};

// clang-format off
// Revenue masks of the 2019 lines.
const std::vector<LinhaMascaras> &linhas2019()
{
    static const std::vector<LinhaMascaras> v = {
        {3,  {{"1118.01.1%"}, {}, {}}, {}},
        {4, {{"1118.02.3%", "1118.02.4%"}, {}, {}}, {}},
        {5,  {{"1118.01.4%"}, {}, {}}, {}},
        {6, {{"1113.03.1%", "1113.03.4%"}, {},           {}},          {}},
        {7, {{"11%"},       {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03%"}, {}}, {}},
        {8,  {{"12%"}, {}, {}}, {}},
        {10, {{"1321%", "1329%"},        {"1321.00.6.1%"}, {}},            {}},
        {11, {{"13%"},  {"1321.00.1.1%", "1321.00.2.1%",   "1321.00.3.1%", "1321.00.4.1%", "1321.00.5.1%", "1329%"}, {}}, {}},
        {12, {{"14%"}, {}, {}}, {}},
        {13, {{"15%"}, {}, {}}, {}},
        {14, {{"16%"}, {}, {}}, {}},
        {16, {{"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%"}, {}, {}}, {}},
        {17, {{"1728.01.1.1%"}, {}, {}}, {}},
        {18, {{"1728.01.2.1%"}, {}, {}}, {}},
        {19, {{"1718.01.5.1%"}, {}, {}}, {}},
        {20, {{"1718.06.1.1%"}, {}, {}}, {}},
        {21, {{"1728.01.3.1%"}, {}, {}}, {}},
        {22, {{"1758.01.1.1%", "1718.09.1.1%"}, {},              {}},               {{"1758.01.1.1%", "1758.01.2%"},   {},              {}}},
        {23, {{"17%"},         Com(kExcecoes23, "1718.09.1.1%"), {}},               {{"17%"},         Com(kExcecoes23, "1758.01.2%"),   {}}},
        {24, {{"19%",          "2___.__._.2%",  "2___.__._.4%",  "2___.__._.5%",    "2___.__._.6%",   "2___.__._.7%",  "2___.__._.8%"}, {}, {}}, {}},
        {26, {{"1218.01%",     "1218.02%"},     {},              {EmpresaTipo8()}}, {}},
        {27, {{"1990.03%"}, {}, {}}, {}},
        {28, {{"95%", "97%"}, {}, {}}, {}},
    };
    return v;
}

// The previous exercise's forms of lines 26 and 27 go by the client's state
// even in this layout; "" is every other state.
struct AnteriorPorEstado {
    // The line the row applies to; only 26 and 27 occur.
    int codigo;
    // Compared with RCL_UF; the empty text matches whatever state is left, so it belongs after the
    // named states.
    const char *uf;
    // Read only when literal is null; the PI row leaves it empty.
    Mascaras mascaras;
    const char *literal; // a condition the mask notation cannot say; nullptr: the masks
};

const std::vector<AnteriorPorEstado> &anterioresPorEstado()
{
    // The first row that fits wins, so within a line the state's row must stand before the "" row.
    // With the two swapped, SP would get "1210.04.2%" instead of its narrower "1210.04.2.1%".
    static const std::vector<AnteriorPorEstado> v = {
        {26, "SP", {{"1210.04.2.1%", "1210.04.3.1%", "1210.04.4.1%", "1210.04.6.1%", "1210.04.7.1%", "1210.04.8.1%"}, {}, {EmpresaTipo8()}}, nullptr},
        {26, "",   {{"1210.04.2%",   "1210.04.3%",   "1210.04.4%",   "1210.04.6%",   "1210.04.7%",   "1210.04.8%"},   {}, {EmpresaTipo8()}}, nullptr},
        {27, "PI", {},               " AND ((Y.CODRE LIKE '1990.03.1.1%') OR ((Y.CODRE LIKE '12%') AND (Y.TIPO = 'CF'))) "},
        {27, "",   {{"1990.03%"},    {},             {}},            nullptr},
    };
    return v;
}
// clang-format on

db::Sql instrucao2019(const MontagemRcl &ctx, int codigoLinha, bool atual, Passada passada, int mesReferencia)
{
    // A line missing from linhas2019, such as a sum line, keeps all three parts empty and still
    // reaches the final call.
    QString join, receita, deducao;
    if (const LinhaMascaras *l = Procura(linhas2019(), codigoLinha)) {
        receita = TDmMontaAnexo3::Condicao(l->doPasso(atual));
        // Lines without a row in anterioresPorEstado keep the condition just built from their own
        // masks.
        if (!atual) {
            for (const AnteriorPorEstado &a : anterioresPorEstado()) {
                if (a.codigo != codigoLinha || (*a.uf && ctx.RCL_UF != QLatin1String(a.uf)))
                    continue;
                receita = a.literal ? QString::fromLatin1(a.literal) : TDmMontaAnexo3::Condicao(a.mascaras);
                break;
            }
        }
        // The servers' contributions are left out of the current exercise only.
        if (codigoLinha == 8 && atual)
            receita += ctx.RCL_FILTRO_CONTR;
        // Comes after the state's form and the contributions filter have been applied, so that the
        // deduction is built on the same condition as the revenue. Moving it up would deduct by a
        // different set of codes.
        deducao = TDmMontaAnexo3::DeducaoPadrao(receita);
        // The remaining cases replace or complete what was built above for single lines.
        switch (codigoLinha) {
        case 4:
            deducao = TDmMontaAnexo3::DeducaoPadrao(QString()) +
                      TDmMontaAnexo3::Condicao({{QStringLiteral("1118.02.3%")}, {QStringLiteral("1118.02.4%")}, {}},
                                               QStringLiteral("X.CODRE"));
            break;
        case 26:
            join = QString::fromLatin1(kJoinTabEmpresa);
            break;
        case 28:
            deducao = QString::fromLatin1(kSemDeducao);
            break;
        default:
            break;
        }
    }
    return TDmMontaAnexo3::InstrucaoComDotacao(join, receita, deducao, passada, mesReferencia);
}

// ---- 2020 and 2021 -----------------------------------------------------------

db::Sql instrucaoItens(const MontagemRcl &ctx, int codigoLinha, bool atual, Passada passada, int mesReferencia,
                       bool tabela2021)
{
    // Stays empty for a line that kItens does not list, such as the sums 1, 2 and 9.
    FiltroItem f;
    for (const auto &[linha, item] : kItens)
        if (linha == codigoLinha)
            f = tabela2021 ? TDmMontaAnexo3::filtrosComuns2021(ctx, item, atual)
                           : TDmMontaAnexo3::filtrosComuns2020(ctx, item, atual);
    // The join comes first in this call but last in FiltroItem; all are plain strings, so a
    // swapped argument would still compile.
    return TDmMontaAnexo3::InstrucaoComDotacao(f.RCL_FILTRO_JOIN, f.RCL_FILTRO_RECEITA, f.RCL_FILTRO_DEDUCAO, passada,
                                               mesReferencia);
}

} // namespace

LinhasAjustadas::LinhasAjustadas(int rcl, const char *individuais)
    : formulas_{std::to_string(rcl) + '+' + std::to_string(rcl + 1) + '-',
                std::to_string(rcl + 2) + '+' + std::to_string(rcl + 3) + '-'}
{
    // clang-format off
    linhas_ = {
        {rcl + 1, 4, 0, 0, individuais,                                                                                           "SQL",  "3"},
        {rcl + 2, 5, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (V) = (III - IV) ",  "SOMA", "4"},
        {rcl + 3, 6, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) (VI) ", "SQL",  "5"},
        {rcl + 4, 7, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (V - VI) ",  "SOMA", "6"},
    };
    // clang-format on
    somas_ = {{rcl + 2, formulas_[0].c_str()}, {rcl + 4, formulas_[1].c_str()}};
}

// Lends the catalogue to the PI model. It is a namespace-scope object, so call this from functions
// at run time and not while another file's globals are being initialised, when it may not exist
// yet.
const anexo::Catalogo &Linhas1a28() { return kLinhas1a28; }
const anexo::Somas &SomasReceitas() { return kSomasReceitas; }

void SetLinhasSTN2019(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::AdicionaLinhas(ctx, {&kLinhas1a28, &kLinhas2019, &LinhaMeses()});
}
void SetLinhasSTN2020(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::AdicionaLinhas(ctx, {&kLinhas1a28, &kLinhas2020, &kAjustadas.linhas(), &LinhaMeses()});
}

// 2021 has the same rows and sums as 2020; the years part only in the item table that
// GetFiltroSTN2021 chooses.
void SetLinhasSTN2021(const MontagemRcl &ctx) { SetLinhasSTN2020(ctx); }
void SetSomaSTN2019(const MontagemRcl &ctx) { TDmMontaAnexo3::SomaLinhas(ctx, {&kSomasReceitas, &kSomas}); }

void SetSomaSTN2020(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::SomaLinhas(ctx, {&kSomasReceitas, &kSomas, &kAjustadas.somas()});
}
void SetSomaSTN2021(const MontagemRcl &ctx) { SetSomaSTN2020(ctx); }

db::Sql GetFiltroSTN2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                         int mesReferencia)
{
    // mesReferencia is the bound of the given pass, so the caller chooses it together with
    // passada.
    return instrucao2019(ctx, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

db::Sql GetFiltroSTN2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                         int mesReferencia)
{
    // The final false selects the 2020 item table.
    return instrucaoItens(ctx, codigoLinha, filtroAnoAtual, passada, mesReferencia, false);
}

db::Sql GetFiltroSTN2021(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                         int mesReferencia)
{
    // The final true selects the 2021 item table, with the same line-to-item pairs.
    return instrucaoItens(ctx, codigoLinha, filtroAnoAtual, passada, mesReferencia, true);
}

} // namespace qorva::rcl::modelo_nacional
