// The national treasury's layout of the personnel-expenditure annex: the
// catalogues, sums and line statements of 2019, 2020 and 2021.

#include "ModeloNacional.h"

namespace qorva::rgf1::modelo_nacional {

using anexo::Condicao;
using anexo::Like;
using anexo::Papel;

namespace {

using Lista = std::vector<QString>;

// The expenditure lines, the same in the three years but line 25 (2021).
// Captions exactly as printed, leading blanks included.
// clang-format off
const std::vector<LinhaCatalogo> kDespesa = {
//  code levels       caption                                                                                              kind    print  report
    {1,  1, 0, 0,  "DESPESA BRUTA COM PESSOAL(I)",                                                                     "SOMA", "1", "DESPESA"},
    {2,  1, 1, 0,  "    Pessoal Ativo",                                                                                "SOMA", "1", "DESPESA"},
    {3,  1, 1, 10, "        Vencimentos, Vantagens e Outras Despesas Variáveis",                                       "SQL",  "1", "DESPESA"},
    {4,  1, 1, 20, "        Obrigações Patronais",                                                                     "SQL",  "1", "DESPESA"},
    {5,  1, 1, 30, "        Benefícios Previdênciários",                                                               "SQL",  "1", "DESPESA"},
    {6,  1, 2, 0,  "    Pessoal Inativo e Pensionistas",                                                               "SOMA", "1", "DESPESA"},
    {7,  1, 2, 10, "        Aposentadorias, Reserva e Reformas",                                                       "SQL",  "1", "DESPESA"},
    {8,  1, 2, 20, "        Pensões",                                                                                  "SQL",  "1", "DESPESA"},
    {9,  1, 2, 30, "        Outros Benefícios Previdenciários",                                                        "SQL",  "1", "DESPESA"},
    {10, 1, 3, 0,  "    Outras despesas de pessoal decorrentes de contratos de terceirização (§1º do art. 18 da LRF)", "SQL",  "1", "DESPESA"},
    {11, 2, 0, 0,  "DESPESAS NÃO COMPUTADAS (II) (§1º do art. 19 da LRF)",                                             "SOMA", "1", "DESPESA"},
    {12, 2, 1, 0,  "    Indenizações por Demissão e Incentivos à Demissão Voluntária",                                 "SQL",  "1", "DESPESA"},
    {13, 2, 2, 0,  "    Decorrentes de Decisão Judicial de período anterior ao da apuração",                           "SQL",  "1", "DESPESA"},
    {14, 2, 3, 0,  "    Despesas de Exercícios Anteriores de período anterior ao da apuração",                         "SQL",  "1", "DESPESA"},
    {15, 2, 4, 0,  "    Inativos e Pensionistas com Recursos Vinculados",                                              "SQL",  "1", "DESPESA"},
};
// 2021: line 25 closes the expenditure not computed (II).
const std::vector<LinhaCatalogo> kManual25 = {
    {25, 2, 5, 0,  "    Despesa com Pessoal não Executada Orçamentariamente",                                          "MANUAL", "1", "DESPESA"},
};
const std::vector<LinhaCatalogo> kLiquida = {
    {16, 3, 0, 0,  "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)",                                                       "SOMA", "2", "DESPESA"},
    {0,  0, 0, 0,  "MESES",                                                                                            "MES",  "1", "DESPESA"},
};
// These codes hold for 2019 alone. Here 19 is the adjusted revenue, 20 the total expenditure and
// 21 to 23 the limits; the 2020 catalogue gives most of them another meaning.
const std::vector<LinhaCatalogo> kRcl2019 = {
    {17, 1, 0, 0, "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1", "RCL"},
    {18, 2, 0, 0, "(-) Transferências obrigatórias da União relativas às emendas individuais(V) (§13, art. 166 da CF)", "SOMA", "1", "RCL"},
    {19, 3, 0, 0, "=RECEITA CORRENTE LÍQUIDA AJUSTADA (VI)", "SOMA", "1", "RCL"},
    {20, 4, 0, 0, "DESPESA TOTAL COM PESSOAL - DTP (VII) = (III a + III b)", "SOMA", "2", "RCL"},
    {21, 5, 0, 0, "LIMITE MÁXIMO (VIII) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3", "RCL"},
    {22, 6, 0, 0, "LIMITE PRUDENCIAL (IX) =  (0,95 x VIII) (parágrafo único do art. 22 da LRF)", "SOMA", "4", "RCL"},
    {23, 7, 0, 0, "LIMITE DE ALERTA (X) =  (0,90 x VIII) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5", "RCL"},
};
// The extra deduction at code 19 pushes the following lines down by one: the adjusted revenue
// moves from 19 to 20, the total expenditure from 20 to 21 and the limits from 21-23 to 22-24.
// Code that addresses these lines by number must know the year.
const std::vector<LinhaCatalogo> kRcl2020 = {
    {17, 1, 0, 0, "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1", "RCL"},
    {18, 2, 0, 0, "(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ", "SOMA", "1", "RCL"},
    {19, 3, 0, 0, "(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)", "SOMA", "1", "RCL"},
    {20, 4, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)", "SOMA", "1", "RCL"},
    {21, 5, 0, 0, "DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)", "SOMA", "2", "RCL"},
    {22, 6, 0, 0, "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3", "RCL"},
    {23, 7, 0, 0, "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "SOMA", "4", "RCL"},
    {24, 8, 0, 0, "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5", "RCL"},
};

// The sums, in the order evaluated. Lines 17 on are filled by the national
// limit routine.
const std::vector<FormulaSoma> kSomas2019 = {
    {2,  "3+4+5+"},
    {6,  "7+8+9+"},
    {1,  "2+6+10+"},
    {11, "12+13+14+15+"},
    {16, "1+11-"},
};
const std::vector<FormulaSoma> kSomas2021 = {
    {2,  "3+4+5+"},
    {6,  "7+8+9+"},
    {1,  "2+6+10+"},
    {11, "12+13+14+15+25+"},
    {16, "1+11-"},
};

// Annex line to the common code of the shared element tables.
const std::pair<int, int> kComuns[] = {
    {3, 1}, {4, 2}, {5, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}, {12, 8}, {13, 9}, {14, 10}, {15, 11},
};
// clang-format on

// ---- 2019: its own conditions ------------------------------------------------------

// E: the national element, or the commitment's own; C: the commitment's own
// element alone (the patterns the table marks (c)).
anexo::Grupo E(Lista l, Lista exceto = {}) { return Like(Papel::ElementoNacional, std::move(l), std::move(exceto)); }
// Takes no exclusions, and a mapping to a national element does not change its outcome, since the
// commitment's own element is what is compared.
anexo::Grupo C(Lista l) { return Like(Papel::Elemento, std::move(l)); }
// The groups in g are alternatives, while those in r must hold as well. A source filter therefore
// belongs in r: placed in g it would admit the expenditure of that source whatever its element.
Condicao ou(std::vector<anexo::Grupo> g, std::vector<anexo::Grupo> r = {}) { return Condicao{std::move(g), std::move(r)}; }

const anexo::Grupo kFonteF = Like(Papel::FonteDotacao, {"_.410%", "_.420%"});

// One line of the 2019 table with a condition for each pass, since the two passes use different
// element lists for most lines.
struct Linha2019 {
    int codigo;
    Condicao atual;
    Condicao anterior; // line 15: by scope, below
};

// clang-format off
const std::vector<Linha2019> &tabela2019()
{
    static const Lista L1 = TDmMontaAnexoRgf1::filtrosComuns2020(ContextoMontagem{}, 1, true).RGF_FILTRO_ELEMENTO.padroes();
    static const Lista L2 = TDmMontaAnexoRgf1::filtrosComuns2020(ContextoMontagem{}, 2, true).RGF_FILTRO_ELEMENTO.padroes();
    static const Lista L4 = TDmMontaAnexoRgf1::filtrosComuns2020(ContextoMontagem{}, 4, true).RGF_FILTRO_ELEMENTO.padroes();
    static const Lista L5 = TDmMontaAnexoRgf1::filtrosComuns2020(ContextoMontagem{}, 5, true).RGF_FILTRO_ELEMENTO.padroes();
    static const std::vector<Linha2019> v = {
        {3, ou({E(L1)}),
            ou({C({"3.1.__.04%", "3.1.__.07%", "3.1.__.08%", "3.1.__.11%", "3.1.90.12%", "3.1.__.16%", "3.1.90.17%",
                   "3.1.__.67%", "3.1.__.96%", "3.1.__.99%"}),
                E({"3.1.__.91.01%", "3.1.__.91.02%", "3.1.__.91.08%", "3.1.__.91.11%", "3.1.__.91.14%", "3.1.__.91.17%",
                   "3.1.__.91.20%", "3.1.__.91.25%", "3.1.__.91.26%", "3.1.__.91.27%", "3.1.__.91.97%", "3.1.__.91.99%",
                   "3.1.__.94.01%", "3.1.__.94.02%", "3.1.__.94.14%", "3.1.__.94.15%", "3.1.__.94.99%", "3.1.71.70%",
                   "3.1.__.92%"})},
               {E({}, {"3.1.__.92.01%", "3.1.__.92.03%", "3.1.__.92.05%", "3.1.__.92.13%", "3.1.__.92.59%"})})},
        {4, ou({E(L2)}),
            ou({C({"3.1.__.13%"}), E({"3.1.__.91.5%", "3.1.__.92.13%", "3.1.__.94.51%"})})},
        {5, ou({E({"3.1.90.05.01%", "3.1.90.05.03%", "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%", "3.1.90.05.98%",
                   "3.1.90.05.99%", "3.1.90.92.05%"})}),
            ou({E({"3.1.__.05.01%", "3.1.__.05.03%", "3.1.__.05.04%", "3.1.__.05.09%", "3.1.__.05.99%", "3.1.__.92.05%"}),
                C({"3.1.__.09%"})})},
        {7, ou({E(L4)}),
            ou({C({"3.1.__.01%"}),
                E({"3.1.__.91.09%", "3.1.__.91.12%", "3.1.__.91.15%", "3.1.__.91.18%", "3.1.__.91.23%", "3.1.__.91.24%",
                   "3.1.__.91.28%", "3.1.__.91.29%", "3.1.__.92.01%", "3.1.__.92.03%", "3.1.__.94.03%", "3.1.__.94.04%"})})},
        {8, ou({E(L5)}),
            ou({C({"3.1.__.03%"}),
                E({"3.1.__.91.10%", "3.1.__.91.13%", "3.1.__.91.16%", "3.1.__.91.19%", "3.1.__.91.3%", "3.1.__.92.59%",
                   "3.1.__.94.06%", "3.1.__.94.13%"})})},
        {9, ou({E({"3.1.90.05.05%", "3.1.90.05.06%", "3.1.90.05.07%", "3.1.90.05.08%"})}),
            ou({E({"3.1.__.05.05%", "3.1.__.05.06%", "3.1.__.05.07%", "3.1.__.05.08%"})})},
        {10, ou({E({"3.3.__.34%", "3.3.90.92.34%"})}), ou({E({"3.3.__.34%", "3.3.90.92.34%"})})},
        {12, ou({E({"3.1.__.94%"})}), ou({E({"3.1.__.94%"})})},
        {13, ou({E({"3.1.__.91%"})}), ou({E({"3.1.__.91%"})})},
        {14, ou({E({"3.1.__.92%"})}), ou({E({"3.1.__.92%"})})},
        {15, ou({E({"3.1.90.01%", "3.1.90.03%", "3.1.90.05%"})}, {kFonteF}), {}},
    };
    // The table is static, so the reference stays valid after the call.
    return v;
}
// clang-format on

anexo::Aliases aliases(const QString &empenho, const QString &fonte)
{
    // The commitment and the source of its allocation are named separately because the 2020
    // statement reads them from different tables, while 2019 and 2021 pass the same alias for
    // both.
    anexo::Aliases a;
    a.empenho = empenho;
    a.fonteDotacao = fonte;
    return a;
}

// 2019 has no value here because it takes its conditions from its own table, in GetFiltroSTN2019.
enum class Ano { A2020, A2021 };

InstrucaoLinha filtroComum(const ContextoMontagem &ctx, Ano ano, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                           int mesReferencia)
{
    const int comum = CodigoComum(codigoLinha);
    // The year chooses the table and the pass flag goes along unchanged, so each table decides for
    // itself what differs between the current and the previous year.
    const FiltroComum f = ano == Ano::A2020 ? TDmMontaAnexoRgf1::filtrosComuns2020(ctx, comum, filtroAnoAtual)
                                            : TDmMontaAnexoRgf1::filtrosComuns2021(ctx, comum, filtroAnoAtual);
    ConsultaPadrao c;
    c.elemento = f.RGF_FILTRO_ELEMENTO;
    c.apuracao = f.RGF_FILTRO_APURACAO;
    // The allocation's source in the "RE" part: 2020 reads the subquery's
    // allocation and the outer one; 2021 the commitments' own source.
    if (ano == Ano::A2020) {
        c.parteZ = aliases(QStringLiteral("Z"), QStringLiteral("Y"));
        c.parteA = aliases(QStringLiteral("A"), QStringLiteral("C"));
    } else {
        c.parteZ = aliases(QStringLiteral("Z"), QStringLiteral("Z"));
        c.parteA = aliases(QStringLiteral("A"), QStringLiteral("A"));
    }
    return TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, passada, mesReferencia);
}

} // namespace

bool PrevidenciaNoEscopo(const ContextoMontagem &ctx)
{
    // There is no default branch, which lets the compiler warn when a new scope is added to the
    // enumeration and not handled here.
    switch (ctx.TipoEntidade) {
    case FiltroEntidade::Consolidado:
    case FiltroEntidade::Executivo:
        return true;
    case FiltroEntidade::Unidade:
        return ctx.TIPO_UG == 8; // a pension fund
    case FiltroEntidade::Legislativo:
        return false;
    }
    // Reached only by a value outside the listed scopes, which is treated as not reaching the
    // pension fund.
    return false;
}

int CodigoComum(int codigoLinha)
{
    for (const auto &[linha, comum] : kComuns)
        if (linha == codigoLinha)
            return comum;
    // Zero is free to mean "no common code" because the codes in the table run from 1 to 11.
    return 0;
}

anexo::Condicao Condicao2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual)
{
    // The table is searched by annex line code, so the order of its rows does not affect the
    // result.
    for (const Linha2019 &l : tabela2019()) {
        if (l.codigo != codigoLinha)
            continue;
        if (filtroAnoAtual)
            return l.atual;
        if (codigoLinha == 15)
            return PrevidenciaNoEscopo(ctx) ? ou({C({"3.1.__.01%", "3.1.__.03%", "3.1.__.09%", "3.1.__.05%"})})
                                            : ou({C({"-1"})});
        return l.anterior;
    }
    // Sum lines such as 1, 2, 6, 11 and 16, and codes unknown to the table, end here with a
    // condition that has no groups.
    return {};
}

const std::vector<LinhaCatalogo> &SetLinhasSTN2019()
{
    // Joined once, on the first call. The printed order is the order of the lists given here.
    static const auto v = anexo::Junta({&kDespesa, &kLiquida, &kRcl2019});
    return v;
}

const std::vector<LinhaCatalogo> &SetLinhasSTN2020()
{
    static const auto v = anexo::Junta({&kDespesa, &kLiquida, &kRcl2020});
    return v;
}

const std::vector<LinhaCatalogo> &SetLinhasSTN2021()
{
    static const auto v = anexo::Junta({&kDespesa, &kManual25, &kLiquida, &kRcl2020});
    return v;
}

const std::vector<FormulaSoma> &SetSomaSTN2019() { return kSomas2019; }
const std::vector<FormulaSoma> &SetSomaSTN2021() { return kSomas2021; }

InstrucaoLinha GetFiltroSTN2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                                int mesReferencia)
{
    // The month is checked before the statement is assembled, so a bad one is caught ahead of the
    // table lookups.
    rcl::ConfereMes(mesReferencia);
    ConsultaPadrao c;
    // A single condition is enough for a national line, so elemento is filled rather than the
    // union that the GO layout needs.
    c.elemento = Condicao2019(ctx, codigoLinha, filtroAnoAtual);
    // The previous-period line counts only what was accrued before the window.
    if (codigoLinha == 14)
        c.apuracao = TDmMontaAnexoRgf1::filtrosComuns2020(ctx, 10, filtroAnoAtual).RGF_FILTRO_APURACAO;
    // Set for every line of 2019 in both passes; the 2020 and 2021 statements leave it alone.
    c.extraRestos = QStringLiteral("S");
    c.parteZ = aliases(QStringLiteral("Z"), QStringLiteral("Z"));
    c.parteA = aliases(QStringLiteral("A"), QStringLiteral("A"));
    // The pension fund's entities, for this line alone.
    if (codigoLinha == 15 && !filtroAnoAtual && PrevidenciaNoEscopo(ctx))
        c.empresa = FiltroEmpresa{FiltroEmpresa::Tipo::Previdencia, {}};
    return TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, passada, mesReferencia);
}

InstrucaoLinha GetFiltroSTN2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                                int mesReferencia)
{
    return filtroComum(ctx, Ano::A2020, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

InstrucaoLinha GetFiltroSTN2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                                int mesReferencia)
{
    return filtroComum(ctx, Ano::A2021, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

} // namespace qorva::rgf1::modelo_nacional
