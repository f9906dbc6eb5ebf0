// The court's layouts of RO, MA and PI: catalogues, sums and line statements
// of 2019, 2020 and 2021.

#include "ModeloRoMaPi.h"
#include "ModeloNacional.h"
#include "ModeloSP.h"

#include <algorithm>

namespace qorva::rgf1::modelo_ro_ma_pi {

using anexo::Condicao;
using anexo::Like;
using anexo::Papel;
using Parte = ConsultaPadrao::Parte;

namespace {

using Lista = std::vector<QString>;

// Selects the catalogue and the special lines. MA and PI number their lines alike up to 17, while
// RO has two more before its net total.
enum class Estado { RO, MA, PI };

// ---- Catalogues ------------------------------------------------------------------

// Captions exactly as printed, leading blanks included.
// clang-format off
const std::vector<LinhaCatalogo> kComunsAte10 = {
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
};
// RO from 2020: typed line 28 after line 10.
const std::vector<LinhaCatalogo> kManual28 = {
    {28, 1, 4, 0,  "    Despesa com Pessoal não Executada Orçamentariamente",                                          "MANUAL", "1", "DESPESA"},
};
const std::vector<LinhaCatalogo> kComuns11a14 = {
    {11, 2, 0, 0,  "DESPESAS NÃO COMPUTADAS (II) (§1º do art. 19 da LRF)",                                             "SOMA", "1", "DESPESA"},
    {12, 2, 1, 0,  "    Indenizações por Demissão e Incentivos à Demissão Voluntária",                                 "SQL",  "1", "DESPESA"},
    {13, 2, 2, 0,  "    Decorrentes de Decisão Judicial de período anterior ao da apuração",                           "SQL",  "1", "DESPESA"},
    {14, 2, 3, 0,  "    Despesas de Exercícios Anteriores de período anterior ao da apuração",                         "SQL",  "1", "DESPESA"},
};
const char *const kVinculados = "    Inativos e Pensionistas com Recursos Vinculados";
const char *const kLiquida = "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)";

const std::vector<LinhaCatalogo> kEstadoRO = {
    {15, 2, 5, 0,  kVinculados,                                                                                        "SQL",  "1", "DESPESA"},
    {16, 2, 6, 0,  "    IRRF Pessoal ativo(Parecer Prévio nº056/2002/TCE-RO)",                                         "SQL",  "1", "DESPESA"},
    {17, 2, 7, 0,  "    PACS/PSF (Parecer Prévio nº177/2003/TCE-RO)",                                                  "SQL",  "1", "DESPESA"},
    {18, 2, 8, 0,  "    Verbas Indenizadoras (Subs, abono, férias, licençam 1/3 de férias)",                           "SQL",  "1", "DESPESA"},
    {19, 3, 0, 0,  kLiquida,                                                                                           "SOMA", "2", "DESPESA"},
};
const std::vector<LinhaCatalogo> kEstadoMA = {
    {15, 2, 4, 0,  kVinculados,                                                                                        "SQL",  "1", "DESPESA"},
    {16, 2, 5, 0,  "    Decisão PL –TCE nº 15/2004",                                                                   "SQL",  "1", "DESPESA"},
    {17, 3, 0, 0,  kLiquida,                                                                                           "SOMA", "2", "DESPESA"},
};
const std::vector<LinhaCatalogo> kEstadoPI = {
    {15, 2, 4, 0,  kVinculados,                                                                                        "SQL",  "1", "DESPESA"},
    {16, 2, 5, 0,  "    Programas com Saúde(Acordão 1.153/2014 TCE-PI)",                                               "SQL",  "1", "DESPESA"},
    {17, 3, 0, 0,  kLiquida,                                                                                           "SOMA", "2", "DESPESA"},
};
// Row with code 0 placed between the expenditure lines and the revenue group; no sum refers to it.
const std::vector<LinhaCatalogo> kMeses = {{0, 0, 0, 0, "MESES", "MES", "1", "DESPESA"}};

// The net-revenue group by offset from its first code: caption and print style.
struct LinhaRcl {
    // Holds no code: catalogo derives it from the position in the list, so inserting or moving an
    // entry renumbers the ones after it.
    const char *descricao;
    const char *impressao;
};
// Seven entries. In RO they take codes 20 to 26, with the maximum limit at 24; in MA and PI they
// take 18 to 24, with the maximum at 22.
const std::vector<LinhaRcl> kRcl2019 = {
    {"RECEITA CORRENTE LÍQUIDA - RCL (IV)", "1"},
    {"(-) Transferências obrigatórias da União relativas às emendas individuais(V) (§13, art. 166 da CF)", "1"},
    {"=RECEITA CORRENTE LÍQUIDA AJUSTADA (VI)", "1"},
    {"DESPESA TOTAL COM PESSOAL - DTP (VII) = (III a + III b)", "2"},
    {"LIMITE MÁXIMO (VIII) (incisos I, II e III, art. 20 da LRF)", "3"},
    {"LIMITE PRUDENCIAL (IX) =  (0,95 x VIII) (parágrafo único do art. 22 da LRF)", "4"},
    {"LIMITE DE ALERTA (X) =  (0,90 x VIII) (inciso II do §1º do art. 59 da LRF)", "5"},
};
const std::vector<LinhaRcl> kRcl2020 = {
    {"RECEITA CORRENTE LÍQUIDA - RCL (IV)", "1"},
    {"(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ", "1"},
    {"(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)", "1"},
    {"RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)", "1"},
    {"DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)", "2"},
    {"LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "3"},
    {"LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "4"},
    {"LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "5"},
};

// Sums in the order evaluated; the net-revenue group is filled by the limit routine.
const std::vector<FormulaSoma> kSomasRO2019 = {
    {2,  "3+4+5+"},
    {6,  "7+8+9+"},
    {1,  "2+6+10+"},
    {11, "12+13+14+15+16+17+18+"},
    {19, "1+11-"},
};
const std::vector<FormulaSoma> kSomasRO2021 = {
    {2,  "3+4+5+"},
    {6,  "7+8+9+"},
    {1,  "2+6+10+"},
    {11, "12+13+14+15+16+17+18+28+"},
    {19, "1+11-"},
};
const std::vector<FormulaSoma> kSomasMAPI = {
    {2,  "3+4+5+"},
    {6,  "7+8+9+"},
    {1,  "2+6+10+"},
    {11, "12+13+14+15+16+"},
    {17, "1+11-"},
};
// clang-format on

std::vector<LinhaCatalogo> catalogo(Estado uf, bool de2019)
{
    // An empty list for the cases without the typed line. As a named variable it lets the choice
    // below bind a reference without copying, and it lives until Junta has read it.
    const std::vector<LinhaCatalogo> semLinha;
    const auto &estado = uf == Estado::RO ? kEstadoRO : uf == Estado::MA ? kEstadoMA : kEstadoPI;
    const auto &manual = uf == Estado::RO && !de2019 ? kManual28 : semLinha;
    std::vector<LinhaCatalogo> v = anexo::Junta({&kComunsAte10, &manual, &kComuns11a14, &estado, &kMeses});
    // First code after the state's net total, which is 19 in RO and 17 in MA and PI. It must
    // follow any change to the length of the state lists.
    const int primeiro = uf == Estado::RO ? 20 : 18;
    const auto &rcl = de2019 ? kRcl2019 : kRcl2020;
    for (std::size_t k = 0; k < rcl.size(); ++k) {
        const int offset = static_cast<int>(k);
        // The first level counts from 1 inside the group. For RO in 2019 the fifth entry has
        // offset 4 and becomes code 24 with level 5.
        v.push_back({primeiro + offset, offset + 1, 0, 0, rcl[k].descricao, "SOMA", rcl[k].impressao, "RCL"});
    }
    return v;
}

// ---- Element conditions ------------------------------------------------------------

// E: the national element, or the commitment's own; B: the commitment's own alone.
anexo::Grupo E(Lista l, Lista exceto = {}) { return Like(Papel::ElementoNacional, std::move(l), std::move(exceto)); }
anexo::Grupo B(Lista l) { return Like(Papel::Elemento, std::move(l)); }
// The groups in g are alternatives, of which one is enough; those in r are restrictions that apply
// on top of them.
Condicao ou(std::vector<anexo::Grupo> g, std::vector<anexo::Grupo> r = {}) { return Condicao{std::move(g), std::move(r)}; }

// "3.1.__.{04,07}%" written out, in order.
Lista x(const char *padrao) { return modelo_sp::Expande(QString::fromUtf8(padrao)); }
// Appends b to a copy of a and keeps the order. Repeated patterns are not removed.
Lista operator+(Lista a, const Lista &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The previous year's lists of 2019.
// clang-format off
const Condicao &listaA(int codigo)
{
    static const Condicao a3 = ou({B(x("3.1.__.{04,07,08,11}%") + Lista{"3.1.90.12%", "3.1.__.16%", "3.1.90.17%"} +
                                     x("3.1.__.{67,96,99}%")),
                                   E(x("3.1.__.91.{01,02,08,11,14,17,20,25,26,27,97,99}%") +
                                     x("3.1.__.94.{01,02,14,15,99}%") + Lista{"3.1.71.70%", "3.1.__.92%"})},
                                  {E({}, x("3.1.__.92.{01,03,05,13,59}%"))});
    static const Condicao a4 = ou({B({"3.1.__.13%"}), E({"3.1.__.91.5%", "3.1.__.92.13%", "3.1.__.94.51%"})});
    static const Condicao a5 = ou({E(x("3.1.__.05.{01,03,04,09,99}%")), B({"3.1.__.09%"}), E({"3.1.__.92.05%"})});
    static const Condicao a7 = ou({B({"3.1.__.01%"}),
                                   E(x("3.1.__.91.{09,12,15,18,23,24,28,29}%") + x("3.1.__.92.{01,03}%") +
                                     x("3.1.__.94.{03,04}%"))});
    static const Condicao a8 = ou({B({"3.1.__.03%"}),
                                   E(x("3.1.__.91.{10,13,16,19}%") + Lista{"3.1.__.91.3%", "3.1.__.92.59%"} +
                                     x("3.1.__.94.{06,13}%"))});
    static const Condicao a9 = ou({E(x("3.1.__.05.{05,06,07,08}%"))});
    // Static because the function returns a reference; a local or temporary condition would be
    // gone by the time the caller reads it.
    static const Condicao nada;
    switch (codigo) {
    case 3: return a3;
    case 4: return a4;
    case 5: return a5;
    case 7: return a7;
    case 8: return a8;
    case 9: return a9;
    default: return nada;
    }
}
// clang-format on

const Lista kSemRO3 = {"3.1.90.92.98%", "3.1.90.94.98%", "3.1.91.92.04%", "3.1.91.92.98%", "3.1.91.94.98%"};
// Nine patterns, written out by Expande. They have to be spelled as in the common condition,
// because sem compares whole strings and does not test whether one pattern covers another.
const Lista kSemRO4 = x("3.1.91.92.{05,06,07,08,09,10,11,12,51}%");

// A common condition with some of its patterns left out.
Condicao sem(Condicao c, const Lista &fora)
{
    // Goes through the alternatives and leaves the restrictions alone. A pattern in fora that no
    // group holds is ignored without notice, and a group that loses all its patterns stays in the
    // condition with an empty list.
    for (anexo::Grupo &g : c.ou)
        g.padroes.erase(std::remove_if(g.padroes.begin(), g.padroes.end(),
                                       [&fora](const QString &p) { return std::find(fora.begin(), fora.end(), p) != fora.end(); }),
                        g.padroes.end());
    return c;
}

Condicao c20(const ContextoMontagem &ctx, int comum, bool atual)
{
    return TDmMontaAnexoRgf1::filtrosComuns2020(ctx, comum, atual).RGF_FILTRO_ELEMENTO;
}

Condicao condicao2019(const ContextoMontagem &ctx, Estado uf, int codigo, bool atual)
{
    const bool ro = uf == Estado::RO;
    switch (codigo) {
    case 10:
        return ro ? ou({E({"3.3.__.34%", "3.1.__.34%"})}) : ou({E({"3.3.__.34%", "3.1.__.34%", "3.3.90.92.34%"})});
    case 12:
        return ou({E({"3.1.__.94%"})});
    case 13:
        return ou({E({"3.1.__.91%"})});
    case 14:
        return ou({E({"3.1.__.92%"})});
    case 15:
        return atual ? c20(ctx, 11, false) : modelo_nacional::Condicao2019(ctx, 15, false);
    default:
        break;
    }
    if (!atual)
        return listaA(codigo);
    switch (codigo) {
    case 3:
        // RO counts the same elements as the other two states, less the patterns it leaves out.
        return ro ? sem(c20(ctx, 1, true), kSemRO3) : c20(ctx, 1, true);
    case 4:
        return ro ? sem(c20(ctx, 2, true), kSemRO4) : c20(ctx, 2, true);
    case 5:
        return c20(ctx, 3, false);
    case 7:
        return c20(ctx, 4, true);
    case 8:
        return c20(ctx, 5, true);
    case 9:
        return c20(ctx, 6, false);
    default:
        return {};
    }
}

Condicao condicao2020(const ContextoMontagem &ctx, Estado uf, int ano, int codigo, bool atual)
{
    const bool ro = uf == Estado::RO;
    // RO's exceptions are tested first and each returns at once; whatever gets past them is
    // treated as in MA and PI.
    if (ro && codigo == 10)
        return ou({E({"3.3.__.34%", "3.1.__.34%"})});
    if (ro && codigo == 4 && !atual)
        return sem(c20(ctx, 2, atual), kSemRO4);
    if (ro && codigo == 15 && ano == 2021)
        return TDmMontaAnexoRgf1::filtrosComuns2021(ctx, 11, atual).RGF_FILTRO_ELEMENTO;
    // A result of 0 means that the line has no common filter, and the condition is then empty.
    const int comum = modelo_nacional::CodigoComum(codigo);
    return comum ? c20(ctx, comum, atual) : Condicao{};
}

// ---- Statements ----------------------------------------------------------------------

anexo::Aliases aliases(const QString &empenho, const QString &fonte)
{
    // Sets just these two aliases; the others keep their default names.
    anexo::Aliases a;
    a.empenho = empenho;
    a.fonteDotacao = fonte;
    return a;
}

// The alias of the commitment and of the allocation in each part of the
// standard query (RO reads the allocation's columns through Y in the "RE"
// subquery).
QString empenhoEm(Parte p)
{
    // Must agree with the aliases the standard query uses in each part, because the text is put
    // into that part as it stands. The same condition is thus rendered with B, Z or A.
    return p == Parte::Meses ? QStringLiteral("B") : p == Parte::Subconsulta ? QStringLiteral("Z") : QStringLiteral("A");
}
QString dotacaoEm(Parte p) { return p == Parte::Subconsulta ? QStringLiteral("Y") : QStringLiteral("C"); }

// Deduction items: codes 9 but not 999, 95 or 97.
const QString kDeducao = QStringLiteral(" AND (Y.CODRE LIKE '9%') AND (Y.CODRE NOT LIKE '999%') AND (Y.CODRE NOT LIKE "
                                        "'95%') AND (Y.CODRE NOT LIKE '97%') ");
// Relies on no revenue code starting with a minus sign. The receipts then give no rows, but the
// statement stays valid and still returns its RE row.
const QString kReceitaNada = QStringLiteral(" AND (Y.CODRE LIKE '-1%') ");
// Takes the table alias at both markers, which a single call to arg fills in together. The two
// tests must both hold.
const QString kFontesPacs = QStringLiteral("(%1.FONCODIGO IN ('07','27','28')) AND (%1.FONRO IN (9, 10, 11))");

// The receipts of the revenue items of r1 plus those of the deduction items
// of r2 (each reducing an item through FICHADEDUZ), by month; "RE" is 0.
db::Sql consultaReceita(const ContextoMontagem &ctx, const db::Sql &r1, const db::Sql &r2, rcl::Passada passada,
                        int mesReferencia)
{
    // The month and entity conditions are made once and used in both halves, so receipts and
    // deductions cover the same months and entities.
    const db::Sql mes = TDmMontaAnexoRgf1::CondicaoMes(QStringLiteral("Z.DTLAN"), passada, mesReferencia);
    const db::Sql empresa = ctx.FILTRO_EMPRESA.em(QStringLiteral("Y"));
    db::Sql s = QStringLiteral("WITH RECURSIVE PREVISAO_RECEITA AS (SELECT right('00'||EXTRACT(MONTH FROM Z.DTLAN),2) AS "
                               "MES, SUM(Z.VAREC) AS VALOR FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA ");
    // Placed before WHERE, so the entity filter continues the ON clause of the join. With inner
    // joins this selects the same rows as it would in WHERE.
    s += empresa;
    s += QStringLiteral("WHERE Y.EXTRA = 'N' ") + r1 + mes + QStringLiteral("GROUP BY 1 ");
    // Y is the item of the deduction receipt itself and X the item it reduces, reached through
    // FICHADEDUZ; r2 therefore has to test Y for the deduction and X for the revenue. The amounts
    // are added as stored, without turning the sign.
    s += QStringLiteral("UNION ALL SELECT right('00'||EXTRACT(MONTH FROM Z.DTLAN),2) AS MES, SUM(Z.VAREC) as VALOR FROM "
                        "RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA INNER JOIN RECDIS X ON X.FICHA = Z.FICHADEDUZ ");
    s += empresa;
    s += QStringLiteral("WHERE Y.EXTRA = 'N' ") + r2 + mes + QStringLiteral(" GROUP BY 1 ");
    // This SELECT gives one zero row for each row of CADCLI, and the outer grouping folds them
    // into a single RE line.
    s += QStringLiteral("UNION ALL SELECT 'RE' AS MES, 0 as VALOR FROM CADCLI Y ) SELECT MES, SUM(VALOR) AS VALORMES FROM "
                        "PREVISAO_RECEITA GROUP BY 1 ");
    return s;
}

// An unset flag counts as off, just like false. LinhaOcultaRO does tell them apart: with the flag
// unset, the line is still printed.
bool ligado(const std::optional<bool> &flag) { return flag == true; }

InstrucaoLinha filtro(const ContextoMontagem &ctx, Estado uf, int ano, int codigo, bool atual, rcl::Passada passada,
                      int mesReferencia)
{
    rcl::ConfereMes(mesReferencia);
    const bool ro = uf == Estado::RO;
    // RO's own lines keep to 2020's months in 2021.
    const bool desligado2021 = ro && ano == 2021 && atual;

    // The revenue lines.
    if (ro && codigo == 16) {
        // The first text selects the receipts of the item itself, the second the deductions whose
        // reduced item has the same code.
        if (ligado(ctx.IRRF) && !desligado2021)
            return consultaReceita(ctx, QStringLiteral(" AND (Y.CODRE LIKE '1113.03.1%') "),
                                   kDeducao + QStringLiteral(" AND (X.CODRE LIKE '1113.03.1%') "), passada,
                                   mesReferencia);
        // Returns a statement that finds nothing instead of an empty one, so the RE row is still
        // there for the line.
        return consultaReceita(ctx, kReceitaNada, kReceitaNada, passada, mesReferencia);
    }
    const bool pacs = ligado(ctx.PACS) && !desligado2021;
    // True for the previous-year pass of the 2019 layout, where the list FILTRO_PACS_2018 replaces
    // the fixed sources of kFontesPacs.
    const bool pacs2018 = pacs && ano == 2019 && !atual;
    if (ro && codigo == 17 && ctx.PACS_RECEITA) {
        if (!pacs)
            return consultaReceita(ctx, kReceitaNada, kReceitaNada, passada, mesReferencia);
        // The list's text comes without a leading AND, unlike the entity filter, so it is added
        // here. It is rendered for Y in the receipts and for X, the reduced item, in the
        // deductions.
        if (pacs2018)
            return consultaReceita(
                ctx, QStringLiteral(" AND ") + ctx.FILTRO_PACS_2018.em(QStringLiteral("Y")) + QStringLiteral(" "),
                kDeducao + QStringLiteral(" AND ") + ctx.FILTRO_PACS_2018.em(QStringLiteral("X")) + QStringLiteral(" "),
                passada, mesReferencia);
        return consultaReceita(
            ctx, QStringLiteral(" AND ") + kFontesPacs.arg(QStringLiteral("Y")) + QStringLiteral(" "),
            kDeducao + QStringLiteral(" AND ") + kFontesPacs.arg(QStringLiteral("X")) + QStringLiteral(" "), passada,
            mesReferencia);
    }
    if (uf == Estado::MA && codigo == 16)
        return consultaReceita(ctx, QStringLiteral(" AND (Y.CODRE LIKE '1113.03%') "),
                               kDeducao + QStringLiteral(" AND (X.CODRE LIKE '1113.03%%') "), passada, mesReferencia);

    // The expenditure lines.
    ConsultaPadrao c;
    // RO uses S in each year, MA and PI just in 2019.
    c.extraRestos = ano == 2019 || ro ? QStringLiteral("S") : QString();
    c.parteZ = aliases(QStringLiteral("Z"), QStringLiteral("Z"));
    c.parteA = aliases(QStringLiteral("A"), QStringLiteral("A"));
    if (ro && codigo == 17) {
        // As with the revenue lines, a pattern that no element matches yields nothing while the
        // line keeps a standard statement.
        if (!pacs) {
            c.elemento = ou({B({"-1%"})});
        } else {
            c.elemento = ou({B({"3.1%"})});
            if (pacs2018) {
                // The function put in previa runs later, when the standard query is assembled. It
                // captures this local list by value and so does not depend on a reference to the
                // context.
                const ListaVinculos lista = ctx.FILTRO_PACS_2018;
                c.previa = [lista](Parte p) { return lista.em(dotacaoEm(p)); };
            } else {
                c.previa = [](Parte p) { return db::Sql(kFontesPacs.arg(dotacaoEm(p))); };
            }
        }
    } else if (ro && codigo == 18) {
        c.elemento = ligado(ctx.VERBAS) && !desligado2021 ? ou({B(x("3.1.90.11.{42,44,45,47}%"))}) : ou({B({"-1%"})});
    } else if (uf == Estado::PI && codigo == 16) {
        const ListaVinculos lista = atual ? ctx.FILTRO_PI_NOVO : ctx.FILTRO_PI_ANTIGO;
        c.previa = [lista](Parte p) { return lista.em(empenhoEm(p)); };
        c.elemento = ou({E({"3.1%"})});
    } else {
        // All the remaining lines get their element from the year's rules; 2020 and 2021 share one
        // function.
        c.elemento = ano == 2019 ? condicao2019(ctx, uf, codigo, atual) : condicao2020(ctx, uf, ano, codigo, atual);
        // Previous-period expenditure counts only what was accrued before the window.
        if (codigo == 14)
            c.apuracao = TDmMontaAnexoRgf1::filtrosComuns2020(ctx, 10, atual).RGF_FILTRO_APURACAO;
        // 2019's previous year: the pension fund's entities, for line 15 alone.
        if (ano == 2019 && codigo == 15 && !atual && modelo_nacional::PrevidenciaNoEscopo(ctx))
            c.empresa = FiltroEmpresa{FiltroEmpresa::Tipo::Previdencia, {}};
    }
    return TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, passada, mesReferencia);
}

Estado estado(const QString &uf)
{
    // Just RO and MA are compared, so any other text gives PI. The caller must pass one of the
    // three.
    if (uf == QLatin1String("RO"))
        return Estado::RO;
    return uf == QLatin1String("MA") ? Estado::MA : Estado::PI;
}

} // namespace

anexo::Condicao CondicaoElemento(const ContextoMontagem &ctx, const QString &uf, int ano, int codigoLinha, bool filtroAnoAtual)
{
    if (codigoLinha < 3 || codigoLinha > 15 || codigoLinha == 6 || codigoLinha == 11)
        return {};
    return ano == 2019 ? condicao2019(ctx, estado(uf), codigoLinha, filtroAnoAtual)
                       : condicao2020(ctx, estado(uf), ano, codigoLinha, filtroAnoAtual);
}

// Built at the first call and kept for the life of the program, so the reference stays valid and
// later calls cost nothing. The other five catalogues work the same way.
const std::vector<LinhaCatalogo> &SetLinhasRO2019()
{
    static const auto v = catalogo(Estado::RO, true);
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasRO2020()
{
    static const auto v = catalogo(Estado::RO, false);
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasMA2019()
{
    static const auto v = catalogo(Estado::MA, true);
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasMA2020()
{
    static const auto v = catalogo(Estado::MA, false);
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasPI2019()
{
    static const auto v = catalogo(Estado::PI, true);
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasPI2020()
{
    static const auto v = catalogo(Estado::PI, false);
    return v;
}

const std::vector<FormulaSoma> &SetSomaRO2019() { return kSomasRO2019; }
const std::vector<FormulaSoma> &SetSomaRO2021() { return kSomasRO2021; }
const std::vector<FormulaSoma> &SetSomaMA() { return kSomasMAPI; }
// The same list as MA: both catalogues use codes 1 to 17 for the same sums, so a change to
// kSomasMAPI affects both states.
const std::vector<FormulaSoma> &SetSomaPI() { return kSomasMAPI; }

InstrucaoLinha GetFiltroRO2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Estado::RO, 2019, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}
InstrucaoLinha GetFiltroRO2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Estado::RO, 2020, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}
InstrucaoLinha GetFiltroRO2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Estado::RO, 2021, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}
InstrucaoLinha GetFiltroMA2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Estado::MA, 2019, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}
InstrucaoLinha GetFiltroMA2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    // Serves 2020 and 2021; any other RGF_ANO is treated as 2020. Both years give MA the same
    // statements here, since the tests for 2021 apply to RO alone.
    return filtro(ctx, Estado::MA, ctx.RGF_ANO == 2021 ? 2021 : 2020, codigoLinha, filtroAnoAtual, passada,
                  mesReferencia);
}
InstrucaoLinha GetFiltroPI2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Estado::PI, 2019, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}
InstrucaoLinha GetFiltroPI2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Estado::PI, ctx.RGF_ANO == 2021 ? 2021 : 2020, codigoLinha, filtroAnoAtual, passada,
                  mesReferencia);
}

bool LinhaOcultaRO(const ContextoMontagem &ctx, int codigo)
{
    return (codigo == 16 && ctx.IRRF == false) || (codigo == 17 && ctx.PACS == false) ||
           (codigo == 18 && ctx.VERBAS == false);
}

} // namespace qorva::rgf1::modelo_ro_ma_pi
