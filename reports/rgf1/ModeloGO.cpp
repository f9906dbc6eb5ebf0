// The court's layout of GO for the personnel-expenditure annex: catalogues,
// sums and the statements of their lines.

#include "ModeloGO.h"
#include "ModeloNacional.h"
#include "ModeloSP.h"

namespace qorva::rgf1::modelo_go {

using anexo::Condicao;
using anexo::Grupo;
using anexo::Like;
using anexo::Papel;

namespace {

using Lista = std::vector<QString>;

// clang-format off
const std::vector<LinhaCatalogo> kDespesa = {
//  code levels    caption                                                                                              kind    print  report
    {1,  1, 0, 0, "DESPESA BRUTA COM PESSOAL(I)",                                                                     "SOMA", "1", "DESPESA"},
    {2,  1, 1, 0, "    Pessoal Ativo",                                                                                "SQL",  "1", "DESPESA"},
    {3,  1, 2, 0, "    Pessoal Inativo e Pensionistas",                                                               "SQL",  "1", "DESPESA"},
    {4,  1, 3, 0, "    Outras despesas de pessoal decorrentes de contratos de terceirização (§1º do art. 18 da LRF)", "SQL",  "1", "DESPESA"},
    {5,  2, 0, 0, "DESPESAS NÃO COMPUTADAS (II) (§1º do art. 19 da LRF)",                                             "SOMA", "1", "DESPESA"},
    {6,  2, 1, 0, "    Indenizações por Demissão e Incentivos à Demissão Voluntária",                                 "SQL",  "1", "DESPESA"},
    {7,  2, 2, 0, "    Decorrentes de Decisão Judicial",                                                              "SQL",  "1", "DESPESA"},
    {8,  2, 3, 0, "    Despesas de Exercícios Anteriores",                                                            "SQL",  "1", "DESPESA"},
    {9,  2, 4, 0, "    Inativos e Pensionistas com Recursos Vinculados",                                              "SQL",  "1", "DESPESA"},
    {10, 3, 0, 0, "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)",                                                       "SOMA", "2", "DESPESA"},
    {0,  0, 0, 0, "MESES",                                                                                            "MES",  "1", "DESPESA"},
};
// The first level jumps from 1 to 4 because this layout lists neither the transfer deduction nor
// the adjusted net revenue, which the national catalogue of 2019 keeps at levels 2 and 3.
const std::vector<LinhaCatalogo> kRcl2019 = {
    {11, 1, 0, 0, "RECEITA CORRENTE LÍQUIDA - RCL (IV)",                                          "SOMA", "1", "RCL"},
    {12, 4, 0, 0, "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b)",                        "SOMA", "2", "RCL"},
    {13, 5, 0, 0, "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF)",                     "SOMA", "3", "RCL"},
    {14, 6, 0, 0, "LIMITE PRUDENCIAL (VII) =  (0,95 x VI) (parágrafo único do art. 22 da LRF)",   "SOMA", "4", "RCL"},
    {15, 7, 0, 0, "LIMITE DE ALERTA (VIII) =  (0,90 x VI) (inciso II do §1º do art. 59 da LRF)",  "SOMA", "5", "RCL"},
};
// Codes and levels equal those of 2019, so a code means the same figure in both years and the
// captions alone differ. The numerals jump from (IV) to (VIII) because (V) to (VII) number lines
// of the national 2020 catalogue that are not listed here.
const std::vector<LinhaCatalogo> kRcl2020 = {
    {11, 1, 0, 0, "RECEITA CORRENTE LÍQUIDA - RCL (IV)",                                          "SOMA", "1", "RCL"},
    {12, 4, 0, 0, "DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)",                     "SOMA", "2", "RCL"},
    {13, 5, 0, 0, "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)",                     "SOMA", "3", "RCL"},
    {14, 6, 0, 0, "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)",     "SOMA", "4", "RCL"},
    {15, 7, 0, 0, "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)",    "SOMA", "5", "RCL"},
};

// The sums, in the order evaluated; lines 11 to 15 are filled by the GO
// limit routine.
const std::vector<FormulaSoma> kSomas = {
    {1,  "2+3+4+"},
    {5,  "6+7+8+9+"},
    {10, "1+5-"},
};
// clang-format on

// ---- Conditions ----------------------------------------------------------------------

Lista expande(std::initializer_list<const char *> l)
{
    // The expansions are joined flat, in the order written: "3.1.__.{67,96,99}%" becomes the three
    // patterns 3.1.__.67%, 3.1.__.96% and 3.1.__.99%.
    Lista v;
    for (const char *p : l) {
        const Lista e = modelo_sp::Expande(QString::fromLatin1(p));
        v.insert(v.end(), e.begin(), e.end());
    }
    return v;
}
// B: the commitment's own element; CB: the national element when mapped.
Grupo B(std::initializer_list<const char *> l) { return Like(Papel::Elemento, expande(l)); }
// In the 2019 lists below, sub-elements of 05, 91, 92 and 94 go through here because the
// sub-element decides the line; whole elements such as 3.1.__.13% are tested on the commitment's
// own element through B.
Grupo CB(std::initializer_list<const char *> l) { return Like(Papel::ElementoNacional, expande(l)); }

// The previous year's lists of 2019, in the order the court lists them.
Condicao A3()
{
    return Condicao{{B({"3.1.__.{04,07,08,11}%", "3.1.90.12%", "3.1.__.16%", "3.1.90.17%", "3.1.__.{67,96,99}%"}),
                     CB({"3.1.__.91.{01,02,08,11,14,17,20,25,26,27,97,99}%", "3.1.__.94.{01,02,14,15,99}%", "3.1.71.70%",
                         "3.1.__.92%"})},
                    {Like(Papel::ElementoNacional, {}, expande({"3.1.__.92.{01,03,05,13,59}%"}))}};
}
Condicao A4()
{
    // 3.1.__.91.5% is a prefix and takes sub-elements 50 to 59, whereas 92.13 and 94.51 name one
    // sub-element each.
    return Condicao{{B({"3.1.__.13%"}), CB({"3.1.__.91.5%", "3.1.__.92.13%", "3.1.__.94.51%"})}, {}};
}
Condicao A5()
{
    return Condicao{{CB({"3.1.__.05.{01,03,04,09,99}%"}), B({"3.1.__.09%"}), CB({"3.1.__.92.05%"})}, {}};
}
Condicao A7()
{
    return Condicao{{B({"3.1.__.01%"}), CB({"3.1.__.91.{09,12,15,18,23,24,28,29}%", "3.1.__.92.{01,03}%",
                                            "3.1.__.94.{03,04}%"})},
                    {}};
}
Condicao A8()
{
    return Condicao{{B({"3.1.__.03%"}), CB({"3.1.__.91.{10,13,16,19}%", "3.1.__.91.3%", "3.1.__.92.59%",
                                            "3.1.__.94.{06,13}%"})},
                    {}};
}
Condicao A9() { return Condicao{{CB({"3.1.__.05.{05,06,07,08}%"})}, {}}; }

// The union of lists without exclusions of their own: one OR list.
Condicao junta(std::initializer_list<Condicao> partes)
{
    // Restrictions are pooled too and then bind the whole result, not just the part they came
    // from. Joining A3 with A4 would therefore lose 3.1.90.92.13: A4 admits it, but A3's exclusion
    // would reject it.
    Condicao c;
    for (const Condicao &p : partes) {
        c.ou.insert(c.ou.end(), p.ou.begin(), p.ou.end());
        c.restricoes.insert(c.restricoes.end(), p.restricoes.begin(), p.restricoes.end());
    }
    return c;
}

Condicao C20(const ContextoMontagem &ctx, int k, bool atual)
{
    return TDmMontaAnexoRgf1::filtrosComuns2020(ctx, k, atual).RGF_FILTRO_ELEMENTO;
}

const Grupo kFonteF = Like(Papel::FonteDotacao, {"_.410%", "_.420%"});

} // namespace

std::vector<Condicao> CondicaoElemento(const ContextoMontagem &ctx, bool ano2019, int codigoLinha, bool filtroAnoAtual)
{
    const bool atual = filtroAnoAtual;
    switch (codigoLinha) {
    case 2:
        if (ano2019 && !atual)
            return {A3(), A4(), A5()}; // A3's exclusions leave A4's and A5's previous-period items alone
        // The third flag matters for the current months of 2019: codes 1 and 2 are read with true
        // but code 3 with false. From 2020 on it simply equals atual.
        return {junta({C20(ctx, 1, atual), C20(ctx, 2, atual), C20(ctx, 3, !ano2019 && atual)})};
    case 3:
        if (ano2019 && !atual)
            return {junta({A7(), A8(), A9()})};
        return {junta({C20(ctx, 4, atual), C20(ctx, 5, atual), C20(ctx, 6, !ano2019 && atual)})};
    case 4: {
        // Sub-element 34.03 of group 3.3 is left out in the current months of 2020 and 2021 only.
        Lista exceto = {"3.1.__.34.03%"};
        if (!ano2019 && atual)
            exceto.push_back(QStringLiteral("3.3.__.34.03%"));
        // The list is tested on the national element but the exclusions on the commitment's own,
        // so one with own element 3.1.90.34.03 stays out even when it is mapped to 3.3.90.34.
        return {Condicao{{CB({"3.3.__.34%", "3.3.90.92.34%"})}, {Like(Papel::Elemento, {}, exceto)}}};
    }
    case 6:
        return {Condicao{{CB({"3.1.__.94%"})}, {}}};
    case 7:
        return {Condicao{{CB({"3.1.__.91%"})}, {}}};
    case 8:
        if (!ano2019 && atual)
            return {Condicao{{CB({"3.1.__.92%", "3.3.90.92.34%"})}, {}}};
        return {Condicao{{CB({"3.1.__.92%"})}, {}}};
    case 9:
        if (ano2019 && !atual)
            return {modelo_nacional::Condicao2019(ctx, 15, false)}; // the pension-fund rule
        if (!ano2019 && atual) // whatever MESES_ANO_ANTERIOR
            return {Condicao{{CB({"3.1.90.{01,03,05,92.01,92.03,92.05}%"})}, {kFonteF}}};
        // Two cases arrive here, the current months of 2019 and the previous-year months of 2020
        // and 2021; both read code 11 with false, whatever the caller's flag.
        return {C20(ctx, 11, false)};
    default:
        return {};
    }
}

namespace {

anexo::Aliases aliases(const QString &alias)
{
    anexo::Aliases a;
    a.empenho = alias;
    a.fonteDotacao = alias;
    return a;
}

InstrucaoLinha instrucao(const ContextoMontagem &ctx, bool ano2019, int codigoLinha, bool filtroAnoAtual,
                         rcl::Passada passada, int mesReferencia)
{
    rcl::ConfereMes(mesReferencia);
    ConsultaPadrao c;
    c.uniao = CondicaoElemento(ctx, ano2019, codigoLinha, filtroAnoAtual);
    // Previous-period expenditure counts only when accrued before the window.
    if (codigoLinha == 8)
        c.apuracao = TDmMontaAnexoRgf1::filtrosComuns2020(ctx, 10, filtroAnoAtual).RGF_FILTRO_APURACAO;
    if (ano2019)
        c.extraRestos = QStringLiteral("S");
    // The "RE" part reads the allocation's source on the commitments' aliases.
    c.parteZ = aliases(QStringLiteral("Z"));
    c.parteA = aliases(QStringLiteral("A"));
    // The pension fund's entities, for this line alone.
    if (ano2019 && codigoLinha == 9 && !filtroAnoAtual && modelo_nacional::PrevidenciaNoEscopo(ctx))
        c.empresa = FiltroEmpresa{FiltroEmpresa::Tipo::Previdencia, {}};
    return TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, passada, mesReferencia);
}

} // namespace

const std::vector<LinhaCatalogo> &SetLinhasGO2019()
{
    static const auto v = anexo::Junta({&kDespesa, &kRcl2019});
    return v;
}

const std::vector<LinhaCatalogo> &SetLinhasGO2020()
{
    static const auto v = anexo::Junta({&kDespesa, &kRcl2020});
    return v;
}

const std::vector<FormulaSoma> &SetSomaGO() { return kSomas; }

InstrucaoLinha GetFiltroGO2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return instrucao(ctx, true, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

InstrucaoLinha GetFiltroGO2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return instrucao(ctx, false, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

} // namespace qorva::rgf1::modelo_go
