// The current-net-revenue model of the court's layout for GO: the national
// annex with patrimonial revenue on one line and no amendment lines.

#include "MontaAnexo3.h"

#include <algorithm>

namespace qorva::rcl::modelo_go {

namespace {

using anexo::Igual;
using anexo::Papel;

// Lines 1 to 26, then line 27 (printed as a total from 2020) and the month
// header.
// clang-format off
const anexo::Catalogo kLinhas1a26 = {
    {1,  1, 0, 0,  "RECEITAS CORRENTES (I) ",                                 "SOMA", "1"},
    {2,  1, 1, 0,  "  Impostos, Taxas e Contribuições de Melhoria",           "SOMA", "1"},
    {3,  1, 1, 10, "    IPTU ",                                               "SQL",  "1"},
    {4,  1, 1, 20, "    ISS ",                                                "SQL",  "1"},
    {5,  1, 1, 30, "    ITBI ",                                               "SQL",  "1"},
    {6,  1, 1, 30, "    IRRF ",                                               "SQL",  "1"},
    {7,  1, 1, 40, "    Outros Impostos, Taxas e Contribuições de Melhoria ", "SQL",  "1"},
    {8,  1, 2, 0,  "  Contribuições ",                                        "SQL",  "1"},
    {9,  1, 3, 0,  "  Receita Patrimonial",                                   "SQL",  "1"},
    {10, 1, 4, 0,  "  Receita Agropecuária ",                                 "SQL",  "1"},
    {11, 1, 5, 0,  "  Receita Industrial ",                                   "SQL",  "1"},
    {12, 1, 6, 0,  "  Receita de Serviços ",                                  "SQL",  "1"},
    {13, 1, 7, 0,  "  Transferências Correntes ",                             "SOMA", "1"},
    {14, 1, 7, 10, "    Cota Parte do FPM ",                                  "SQL",  "1"},
    {15, 1, 7, 20, "    Cota Parte do ICMS ",                                 "SQL",  "1"},
    {16, 1, 7, 30, "    Cota Parte do IPVA ",                                 "SQL",  "1"},
    {17, 1, 7, 40, "    Cota Parte do ITR ",                                  "SQL",  "1"},
    {18, 1, 7, 50, "    Transferências da LC 87/1996 ",                       "SQL",  "1"},
    {19, 1, 7, 60, "    Transferências da LC 61/1989 ",                       "SQL",  "1"},
    {20, 1, 7, 70, "    Transferencias do FUNDEB ",                           "SQL",  "1"},
    {21, 1, 7, 80, "    Outras Transferências Correntes ",                    "SQL",  "1"},
    {22, 1, 8, 0,  "  Outras Receitas Correntes ",                            "SQL",  "1"},
    {23, 2, 0, 0,  "DEDUÇÕES (II) ",                                          "SOMA", "1"},
    {24, 2, 1, 0,  "  Contribuição do Servidor para o Plano de Previdência ", "SQL",  "1"},
    {25, 2, 2, 0,  "  Compensação Financeira entre Regimes de Previdência ",  "SQL",  "1"},
    {26, 2, 3, 0,  "  Dedução de Receita para Formação do Fundeb ",           "SQL",  "1"},
};
const anexo::Catalogo kLinhas2019 = {
    {27, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "1"},
    {0,  0, 0, 0, "MESES",                              "MES",  "1"},
};
const anexo::Catalogo kLinhas2020 = {
    {27, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "2"},
    {0,  0, 0, 0, "MESES",                              "MES",  "1"},
};

// The same in the three years, in the order they are evaluated.
const anexo::Somas kSomas = {
    {2,  "3+4+5+6+7+"},
    {13, "14+15+16+17+18+19+20+21+"},
    {1,  "2+8+9+10+11+12+13+22+"},
    {23, "24+25+26+"},
    {27, "1+23-"},
};

const std::vector<QString> kOutrasCorrentes = {"19%", "2___.__._.2%", "2___.__._.4%", "2___.__._.5%",
                                               "2___.__._.6%", "2___.__._.7%", "2___.__._.8%"};

const Mascaras &servidores()
{
    static const Mascaras m = {{"1218.01.1%", "1218.01.2%", "1218.01.3%", "1218.01.4%", "1218.01.5%", "1218.01.6%", "1218.02%"},
                               {}, {EmpresaTipo8()}};
    return m;
}

const std::vector<LinhaMascaras> &mascaras2019()
{
    static const std::vector<LinhaMascaras> v = {
        {3,  {{"1118.01.1%"}, {}, {}}, {}},
        {4, {{"1118.02.3%"}, {"1118.02.4%"}, {}}, {}},
        {5,  {{"1118.01.4%"}, {}, {}}, {}},
        {6,  {{"1113.03%"}, {}, {}}, {}},
        {7, {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03.1%", "1113.03.4%"}, {}},
             {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03%"}, {}}},
        {8, {{"12%"}, {"1218.03%", "1218.04%"}, {}},
             {{"12%"}, {"1218.03.1%", "1218.03.2%", "1218.03.3%", "1218.03.4%", "1218.03.5%", "1218.03.6%"}, {}}},
        {9,  {{"13%"}, {}, {}}, {}},
        {10, {{"14%"}, {}, {}}, {}},
        {11, {{"15%"}, {}, {}}, {}},
        {12, {{"16%"}, {}, {}}, {}},
        {14, {{"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%"}, {}, {}}, {}},
        {15, {{"1728.01.1.1%"}, {}, {}}, {}},
        {16, {{"1728.01.2.1%"}, {}, {}}, {}},
        {17, {{"1718.01.5.1%"}, {}, {}}, {}},
        {18, {{"1718.06.1.1%"}, {}, {}}, {}},
        {19, {{"1728.01.3.1%"}, {}, {}}, {}},
        {21, {{"17%"}, {"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%", "1728.01.1.1%", "1728.01.2.1%", "1718.01.5.1%",
                        "1718.06.1.1%", "1728.01.3.1%", "1758.01.1.1%", "1718.09.1.1%"}, {}}, {}},
        {22, {kOutrasCorrentes, {}, {}}, {}},
        {24, servidores(),
             {{"1210.04.2%", "1210.04.3%", "1210.04.4%", "1210.04.6%", "1210.04.7%", "1210.04.8%"}, {}, {EmpresaTipo8()}}},
        {25, {{"1990.03%"}, {}, {}}, {}},
    };
    return v;
}

// 2020 and 2021: the lines with their own masks (both forms).
const std::vector<LinhaMascaras> &mascaras2020()
{
    static const std::vector<LinhaMascaras> v = {
        {6,  {{"1113.03%"}, {}, {}}, {}},
        {7, {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03%"}, {}}, {}},
        {8, {{"12%"}, {"1218.03%",   "1218.04%"},  {}},          {}},
        {9,  {{"13%"}, {}, {}}, {}},
        {24, servidores(), {}},
    };
    return v;
}

// Line to item of the 2020 item-filter table.
const std::pair<int, int> kItens[] = {
    {3, 1},   {4, 2},   {5, 3},   {10, 9},  {11, 10}, {12, 11}, {14, 12}, {15, 13}, {16, 14},
    {17, 15}, {18, 16}, {19, 17}, {20, 18}, {21, 19}, {22, 20}, {25, 22}, {26, 23},
};
// clang-format on

// A line told by its masks, with the standard deduction.
PartesLinha porMascaras(const std::vector<LinhaMascaras> &v, int codigoLinha, bool atual)
{
    const LinhaMascaras *l = Procura(v, codigoLinha);
    if (!l)
        return {};
    const Mascaras &m = l->doPasso(atual);
    return PartesLinha::Padrao(TDmMontaAnexo3::Condicao(m), codigoLinha == 24 ? QString::fromLatin1(kJoinTabEmpresa) : QString());
}

PartesLinha partes2019(int codigoLinha, bool atual)
{
    switch (codigoLinha) {
    case 20:
        // The revenue and deduction masks are not the same text here, so the parts are given one
        // by one instead of through Padrao, which takes a single condition.
        return {{}, TDmMontaAnexo3::Condicao({{QStringLiteral("1758.01.1.1%"), QStringLiteral("1718.09.1.1%")}, {}, {}}),
                TDmMontaAnexo3::DeducaoPadrao(
                    TDmMontaAnexo3::Condicao({{QStringLiteral("1758.01.1.1%"), QStringLiteral("1718.09.1%")}, {}, {}}))};
    case 26:
        return {{}, TDmMontaAnexo3::Condicao({{QStringLiteral("95%"), QStringLiteral("97%")}, {}, {}}),
                QStringLiteral(" AND (Y.CODRE LIKE '-1')  ")};
    default:
        return porMascaras(mascaras2019(), codigoLinha, atual);
    }
}

PartesLinha partes2020(const MontagemRcl &ctx, int codigoLinha, bool atual)
{
    for (const auto &[linha, item] : kItens)
        if (linha == codigoLinha)
            return PartesLinha::DeItem(TDmMontaAnexo3::filtrosComuns2020(ctx, item, atual));
    return porMascaras(mascaras2020(), codigoLinha, atual);
}

} // namespace

// The order of the catalogues is the order in which the rows are handed over: 1 to 26, then 27 and
// the month header.
void SetLinhasGO2019(const MontagemRcl &ctx) { TDmMontaAnexo3::AdicionaLinhas(ctx, {&kLinhas1a26, &kLinhas2019}); }
void SetLinhasGO2020(const MontagemRcl &ctx) { TDmMontaAnexo3::AdicionaLinhas(ctx, {&kLinhas1a26, &kLinhas2020}); }

void SetSomaGO2019(const MontagemRcl &ctx) { TDmMontaAnexo3::SomaLinhas(ctx, {&kSomas}); }
void SetSomaGO2020(const MontagemRcl &ctx) { TDmMontaAnexo3::SomaLinhas(ctx, {&kSomas}); }

// The context is unnamed because the 2019 masks depend on neither state nor flags. filtroAnoAtual
// picks the masks and passada the months; neither is derived from the other here.
db::Sql GetFiltroGO2019(const MontagemRcl &, int codigoLinha, bool filtroAnoAtual, Passada passada, int mesReferencia)
{
    return partes2019(codigoLinha, filtroAnoAtual).ComDotacao(passada, mesReferencia);
}

db::Sql GetFiltroGO2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia)
{
    // The context goes along because the item table takes it.
    return partes2020(ctx, codigoLinha, filtroAnoAtual).ComDotacao(passada, mesReferencia);
}

void CompletaTribunal(ModeloRcl &m, int) { m.linhaNegativa = 26; }

} // namespace qorva::rcl::modelo_go
