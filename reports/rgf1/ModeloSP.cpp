// The court's layout of SP for the personnel-expenditure annex: catalogues,
// sums, element tables and the statements of their lines.

#include "ModeloSP.h"

#include <QStringList>

namespace qorva::rgf1::modelo_sp {

using anexo::Condicao;
using anexo::Papel;

namespace {

using Lista = std::vector<QString>;

// ---- Catalogues ---------------------------------------------------------------------

// clang-format off
// Codes 1 to 12 and 18, and the month-header row, of every catalogue.
const std::vector<LinhaCatalogo> kBruta = {
//  code levels    caption                                                         kind    print  report
    {1,  1, 1,  0, "Venctos.e Vantagens Fixas - Pessoal ativo",                     "SQL",  "1", "DESPESA"},
    {2,  1, 2,  0, "Contratação Temporária",                                        "SQL",  "1", "DESPESA"},
    {3,  1, 3,  0, "Terceirização de Mão-de-Obra (art.18, pár.1º da L.R.F.)",       "SQL",  "1", "DESPESA"},
    {4,  1, 4,  0, "Remuneração de Agentes Políticos",                              "SQL",  "1", "DESPESA"},
    {5,  1, 5,  0, "Encargos Sociais",                                              "SQL",  "1", "DESPESA"},
    {6,  1, 6,  0, "Inativos, Pensionistas e Outros Benefícios Previdênciários",    "SQL",  "1", "DESPESA"},
    {7,  1, 7,  0, "Outros Benefícios Assistênciais",                               "SQL",  "1", "DESPESA"},
    {8,  1, 8,  0, "Outras Despesas e Obrigações (variáveis)",                      "SQL",  "1", "DESPESA"},
    {9,  1, 9,  0, "Despesas de Exerc.Anteriores",                                  "SQL",  "1", "DESPESA"},
    {10, 1, 10, 0, "Sentenças Judiciais",                                           "SQL",  "1", "DESPESA"},
    {11, 1, 11, 0, "Indenizações e Restituições Trabalhistas",                      "SQL",  "1", "DESPESA"},
    {12, 1, 12, 0, "  SUBTOTAL ( I )",                                              "SOMA", "2", "DESPESA"},
};
// The deductions (II): code 13 and the level of codes 14 to 17 differ.
const std::vector<LinhaCatalogo> kDeducoes2019 = {
    {13, 2, 1, 0, "Indenização por demissões",                                                "SQL",  "1", "DESPESA"},
    {14, 2, 2, 0, "Incentivo à demissão voluntária",                                          "SQL",  "1", "DESPESA"},
    {15, 2, 3, 0, "Decorrentes Decisão Judicial e Exercício Anteriores",                      "SQL",  "1", "DESPESA"},
    {16, 2, 4, 0, "Despesa com Inativos e pensionistas custeadas com recursos vinculados",    "SQL",  "1", "DESPESA"},
    {17, 2, 5, 0, "  SUBTOTAL ( II )",                                                        "SOMA", "3", "DESPESA"},
};
// Codes stay as in 2019, so the formulas and element tables, which go by code, still find their
// lines. Code 14 stands on level 2.1 beside code 13, and codes 15 to 17 move up one level,
// SUBTOTAL ( II ) from 2.5 to 2.4.
const std::vector<LinhaCatalogo> kDeducoes2020 = {
    {13, 2, 1, 0, "Indenização por demissões",                                                "SQL",  "1", "DESPESA"},
    {14, 2, 1, 0, "Incentivo à demissão voluntária",                                          "SQL",  "1", "DESPESA"},
    {15, 2, 2, 0, "Decorrentes Decisão Judicial e Exercício Anteriores",                      "SQL",  "1", "DESPESA"},
    {16, 2, 3, 0, "Despesa com Inativos e pensionistas custeadas com recursos vinculados",    "SQL",  "1", "DESPESA"},
    {17, 2, 4, 0, "  SUBTOTAL ( II )",                                                        "SOMA", "3", "DESPESA"},
};
const std::vector<LinhaCatalogo> kDeducoesSem13 = {
    {14, 2, 1, 0, "Incentivo à demissão voluntária",                                          "SQL",  "1", "DESPESA"},
    {15, 2, 2, 0, "Decorrentes Decisão Judicial e Exercício Anteriores",                      "SQL",  "1", "DESPESA"},
    {16, 2, 3, 0, "Despesa com Inativos e pensionistas custeadas com recursos vinculados",    "SQL",  "1", "DESPESA"},
    {17, 2, 4, 0, "  SUBTOTAL ( II )",                                                        "SOMA", "3", "DESPESA"},
};
// Kept apart from kBruta because the deductions of the exercise are joined between the two. Code
// 18 reads subtotals 12 and 17, and the header row has code 0, which no formula or element table
// names.
const std::vector<LinhaCatalogo> kLiquida = {
    {18, 3, 0, 0, "  TOTAL LÍQUIDO (III) = ( I - II )", "SOMA", "4", "DESPESA"},
    {0,  0, 0, 0, "MESES",                              "MES",  "1", "DESPESA"},
};
// These rows have no formula in kSomas or kSomasX. Their codes hold for this catalogue alone: 20
// is the DTP here but a deduction from the RCL in kRcl2021.
const std::vector<LinhaCatalogo> kRcl = {
    {19, 1, 0, 0, "RECEITA CORRENTE LÍQUIDA - RCL (IV)",                                          "SOMA", "1", "RCL"},
    {20, 2, 0, 0, "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b)",                        "SOMA", "2", "RCL"},
    {21, 3, 0, 0, "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF)",                     "SOMA", "3", "RCL"},
    {22, 4, 0, 0, "LIMITE PRUDENCIAL (VII) =  (0,95 x VI) (parágrafo único do art. 22 da LRF)",   "SOMA", "4", "RCL"},
    {23, 5, 0, 0, "LIMITE DE ALERTA (VIII) =  (0,90 x VI) (inciso II do §1º do art. 59 da LRF)",  "SOMA", "5", "RCL"},
};
// Three rows are inserted after code 19, so the DTP moves from code 20 to 23 and the three limits
// from 21, 22 and 23 to 24, 25 and 26. Code that picks one of these rows by number has to know
// which exercise it is working on.
const std::vector<LinhaCatalogo> kRcl2021 = {
    {19, 1, 0, 0, "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1", "RCL"},
    {20, 2, 0, 0, "(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ", "SOMA", "1", "RCL"},
    {21, 3, 0, 0, "(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)", "SOMA", "1", "RCL"},
    {22, 4, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)", "SOMA", "1", "RCL"},
    {23, 5, 0, 0, "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b)",                        "SOMA", "2", "RCL"},
    {24, 6, 0, 0, "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF)",                     "SOMA", "3", "RCL"},
    {25, 7, 0, 0, "LIMITE PRUDENCIAL (VII) =  (0,95 x VI) (parágrafo único do art. 22 da LRF)",   "SOMA", "4", "RCL"},
    {26, 8, 0, 0, "LIMITE DE ALERTA (VIII) =  (0,90 x VI) (inciso II do §1º do art. 59 da LRF)",  "SOMA", "5", "RCL"},
};

// The sums, in the order evaluated; the "RCL" group is filled by the SP
// limit routine. 2021 names code 13, which its catalogue lacks.
const std::vector<FormulaSoma> kSomas = {
    {12, "1+2+3+4+5+6+7+8+9+10+11+"},
    {17, "13+14+15+16+"},
    {18, "12+17-"},
};
const std::vector<FormulaSoma> kSomasX = {
    {12, "1+2+3+4+5+6+7+8+9+10+11+"},
    {17, "14+15+16+"},
    {18, "12+17-"},
};
// clang-format on

// ---- Element tables -------------------------------------------------------------------

// One condition of the tables on the commitment's element: LIKE patterns
// (with braces, M3 and M7 standing for the modalities), the patterns
// excepted from the whole list and the exact elements.
struct Sp {
    std::vector<const char *> like;
    std::vector<const char *> exceto = {};
    // Compared whole, with no wildcard. Braces are expanded here too: 3.1.{M3}.11.60 becomes three
    // elements.
    std::vector<const char *> exatos = {};
};

// Joins the expansions in the order of the table. An empty list stays empty, which lets condicao
// run the same steps for a line without exceptions or exact elements.
Lista expandeTodos(const std::vector<const char *> &l)
{
    Lista v;
    for (const char *p : l) {
        const Lista e = Expande(QString::fromLatin1(p));
        v.insert(v.end(), e.begin(), e.end());
    }
    return v;
}

// Turns one table cell into a condition with a single group: patterns, exceptions and exact
// elements go in together, so the exceptions and the exact values belong to the same choice of
// elements.
Condicao condicao(const Sp &s)
{
    anexo::Grupo g = anexo::Like(Papel::Elemento, expandeTodos(s.like), expandeTodos(s.exceto));
    // The values are stored with their SQL quotes already on, for instance '3.1.71.11.75', so they
    // must not be quoted again.
    for (const QString &e : expandeTodos(s.exatos))
        g.iguais.push_back(QLatin1Char('\'') + e + QLatin1Char('\''));
    return Condicao{{g}, {}};
}

// A condition that is present but matches no element: without a wildcard, LIKE '-1' accepts just
// that text. It differs from an empty cell, which CondicaoElemento answers with an empty
// condition.
const Sp kNada = {{"-1"}};

struct Linha3 {
    int codigo;
    Sp a, b, c;
};

// clang-format off
// 2019: the same in both passes (line 16 apart).
const std::vector<Linha3> k2019 = {
    {1,  {{"3.1.{M3}.11%"}, {"_._.__.__.60%"}}},
    {2,  {{"3.1.{M3}.04%"}}},
    {3,  {{"3.1.{M3}.34%", "3.3.{M3}.34%"}}},
    {4,  {{}, {}, {"3.1.{M3}.11.60"}}},
    {5,  {{"3.1.{90,91,95,96}.{07,13}%"}}},
    {6,  {{"3.1.{M3}.{01,03,05}%"}}},
    {7,  {{"3.1.{M3}.08%"}}},
    {8,  {{"3.1.{M3}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%"}}},
    {9,  {{"3.1.{M3}.92%"}}},
    {10, {{"3.1.{M3}.91%"}}},
    {11, {{"3.1.{M3}.94%"}}},
    {13, {{"3.1.{M3}.94.15%"}}},
    {14, {{"3.1.{M3}.{94.16,13.11}%"}}},
    {15, {{"3.1.{M3}.{91,92}%"}}},
    // Line 16: current year, previous year.
    {16, {{"3.1.{M3}.{01,03,05}%"}}, {{"3.1.90.{92.02,92.06,92.12,01,03,09,05}%"}}},
};

// 2020 layout "N": previous year; current year up to August (early list);
// current year from September (late list).
const std::vector<Linha3> k2020N = {
    {1,  {{"3.1.{M3}.11%"}, {"_._.__.__.60%"}}, {{"3.1.{M3}.11%"}, {"_._.__.__.75%"}}, {{"3.1.{M7}.11%"}, {"_._.__.__.75%"}}},
    {2,  {{"3.1.{M3}.04%"}}, {{"3.1.{M3}.04%"}}, {{"3.1.{M7}.04%"}}},
    {3,  {{"3.1.{M3}.34%", "3.3.{M3}.34%"}}, {{"3.1.{M3}.34%", "3.3.{M3}.34%"}}, {{"3.1.{M7}.34%", "3.3.{M7}.34%"}}},
    {4,  {{}, {}, {"3.1.{M3}.11.60"}}, {{}, {}, {"3.1.90.11.75"}}, {{"3.1.{72,73,74,90}.11.75%"}, {}, {"3.1.71.11.75"}}},
    {5,  {{"3.1.{90,91,95,96}.{07,13}%"}}, {{"3.1.{90,91,95,96}.{07,13}%"}}, {{"3.1.{71,72,73,74,90,91,95,96}.{07,13}%"}}},
    {6,  {{"3.1.{M3}.{01,03,05}%"}}, {{"3.1.{M3}.{01,03,05}%"}}, {{"3.1.{M7}.{01,03,05}%"}}},
    {7,  {{"3.1.{M3}.08%"}}, {{"3.1.{M3}.08%"}}, {{"3.1.{M7}.08%"}}},
    {8,  {{"3.1.{M3}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%", "3.1.{71,73,74}.70.0%"}},
         {{"3.1.{M3}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%", "3.1.{71,73,74}.70.0%"}},
         {{"3.1.{M7}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%", "3.1.{71,73,74}.70.0%"}}},
    {9,  {{"3.1.{M3}.92%"}}, {{"3.1.{M3}.92%"}}, {{"3.1.{M7}.92%"}}},
    {10, {{"3.1.{M3}.91%"}}, {{"3.1.{M3}.91%"}}, {{"3.1.{M7}.91%"}}},
    {11, {{"3.1.{M3}.94%"}}, {{"3.1.{M3}.94%"}}, {{"3.1.{M7}.94%"}}},
    {13, {{"3.1.{M3}.94.15%"}}, kNada, kNada},
    {14, {{"3.1.{M3}.{94.16,13.11}%"}}, {{"3.1.{M3}.{94.98,13.11}%"}}, {{"3.1.{M7}.{94.98,13.11}%"}}},
    {15, {{"3.1.{M3}.{91,92}%"}}, {{"3.1.{M3}.{91,92}%"}}, {{"3.1.{M7}.{91,92}%"}}},
    {16, {{"3.1.{M3}.{01,03,05}%"}}, {{"3.1.{M3}.{01,03,05}%"}}, {{"3.1.{M3}.{01,03,05}%"}}},
};

// 2020 layout "X": previous year; current year.
const std::vector<Linha3> k2020X = {
    {1,  {{"3.1.{M3}.11%"}, {"_._.__.__.60%"}}, {{"3.1.{M7}.11%"}, {"_._.__.__.75%"}}},
    {2,  {{"3.1.{M7}.04%"}}, {{"3.1.{M7}.04%"}}},
    {3,  {{"3.1.{M7}.34%", "3.3.{M7}.34%"}}, {{"3.1.{M7}.34%", "3.3.{M7}.34%"}}},
    {4,  {{}, {}, {"3.1.{M3}.11.60"}}, {{"3.1.{72,73,74,90}.11.75%"}, {}, {"3.1.71.11.75"}}},
    {5,  {{"3.1.{71,72,73,74,90,91,95,96}.{07,13}%"}}, {{"3.1.{71,72,73,74,90,91,95,96}.{07,13}%"}}},
    {6,  {{"3.1.{M7}.{01,03,05}%"}}, {{"3.1.{M7}.{01,03,05}%"}}},
    {7,  {{"3.1.{M7}.08%"}}, {{"3.1.{M7}.08%"}}},
    {8,  {{"3.1.{M3}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%", "3.1.{71,73,74}.70.0%"}},
         {{"3.1.{M3}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%", "3.1.{71,73,74}.70.0%"}}},
    {9,  {{"3.1.{M7}.92%"}}, {{"3.1.{M7}.92%"}}},
    {10, {{"3.1.{M7}.91%"}}, {{"3.1.{M7}.91%"}}},
    {11, {{"3.1.{M7}.94%"}}, {{"3.1.{M7}.94%"}}},
    {14, {{"3.1.{M3}.{94.16,13.11}%"}}, {{"3.1.{M7}.{94.98,13.11}%"}}},
    {15, {{"3.1.{M7}.{91,92}%"}}, {{"3.1.{M7}.{91,92}%"}}},
    {16, {{"3.1.{M7}.{01,03,05}%"}}, {{"3.1.{M7}.{01,03,05}%"}}},
};

// 2021: previous year (2020's early lists); current year. Lines 6 and 16 of
// the current year are journal statements.
const std::vector<Linha3> k2021 = {
    {1,  {{"3.1.{M3}.11%"}, {"_._.__.__.75%"}}, {{"3.1.{M7}.11%"}, {"_._.__.__.75%"}}},
    {2,  {{"3.1.{M3}.04%"}}, {{"3.1.{M7}.04%"}}},
    {3,  {{"3.1.{M3}.34%", "3.3.{M3}.34%"}}, {{"3.1.{M7}.34%", "3.3.{M7}.34%"}}},
    {4,  {{}, {}, {"3.1.90.11.75"}}, {{"3.1.{72,73,74,90}.11.75%"}, {}, {"3.1.71.11.75"}}},
    {5,  {{"3.1.{90,91,95,96}.{07,13}%"}}, {{"3.1.{71,72,73,74,90,91,95,96}.{07,13}%"}}},
    {6,  {{"3.1.{M3}.{01,03,05}%"}}, {}},
    {7,  {{"3.1.{M3}.08%"}}, {{"3.1.{M7}.08%", "3.3.{M7}.08%"}}},
    {8,  {{"3.1.{M3}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%", "3.1.{71,73,74}.70%"}},
         {{"3.1.{M7}.{16,67,96}%", "3.1.20.01.01%", "3.1.20.03.01%", "3.1.{71,73,74}.70%"}}},
    {9,  {{"3.1.{M3}.92%"}}, {{"3.1.{M7}.92%"}}},
    {10, {{"3.1.{M3}.91%"}}, {{"3.1.{M7}.91%"}}},
    {11, {{"3.1.{M3}.94%"}}, {{"3.1.{M7}.94%"}}},
    {14, {{"3.1.{M3}.{94.98,13.11}%"}}, {{"3.1.{M7}.{94.98,13.11}%"}}},
    {15, {{"3.1.{M3}.{91,92}%"}}, {{"3.1.{M7}.{91,92}%"}}},
    {16, {{"3.1.{M3}.{01,03,05}%"}}, {}},
};
// clang-format on

const std::vector<Linha3> &tabela(Tabela t)
{
    // The result refers to a list that lives as long as the program, so pointers into it stay
    // valid. The return after the switch covers a value outside the four cases.
    switch (t) {
    case Tabela::A2019:
        return k2019;
    case Tabela::A2020N:
        return k2020N;
    case Tabela::A2020X:
        return k2020X;
    case Tabela::A2021:
        return k2021;
    }
    return k2019;
}

// ---- Journal statements --------------------------------------------------------------

// The OR of LIKE patterns on a column, in its own parentheses.
QString likes(const QString &coluna, const Lista &padroes)
{
    // Gives, for two patterns, ((J.BALCO LIKE 'x%') OR (J.BALCO LIKE 'y%')), so an AND can follow
    // without changing the meaning. The two-argument arg fills both places at once, so a % in a
    // pattern is not taken for a place marker. The list must not be empty, or the text would be a
    // bare pair of parentheses, and the patterns go into the SQL as they are, so they must be
    // constants of the program.
    QStringList t;
    for (const QString &p : padroes)
        t << QStringLiteral("(%1 LIKE '%2')").arg(coluna, p);
    return QStringLiteral("(") + t.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

const Lista kContasInativos = {"4513201%", "4511201%", "4511202%", "4511203%", "451320201%", "451320299%"};
const Lista kContasAtivo = {"6221303%", "6221304%"};
const Lista kContasRpps = {"3513201%", "351320201%", "351320202%", "351320203%", "351320299%"};

const FiltroEmpresa kPrevidencia{FiltroEmpresa::Tipo::Previdencia, {}};

bool legislativo(const ContextoMontagem &ctx) { return ctx.TipoEntidade == FiltroEntidade::Legislativo; }

// Line 16 of 2019: the month's balance of the pension accounts, journal rows
// of IE other than 14 and 34, subtracted from the month's liquidations.
db::Sql deducao2019()
{
    // A correlated subquery: A.DATAE belongs to the statement it is inserted in, so the text works
    // only where the liquidations have the alias A. It begins with its own minus sign and must
    // follow a complete sum. With 1000 liquidated, 300 credited and 100 debited in the month, the
    // line is 1000 - (300 - 100) = 800. COALESCE keeps a month without journal rows from turning
    // the whole difference into NULL.
    return QStringLiteral(" - COALESCE((SELECT COALESCE(SUM(P.CREDI) - SUM(P.DEBIT),0) FROM CONDIA_TCE P INNER JOIN "
                          "TABEMPRESA PE ON PE.EMPRESA = P.UG WHERE ") +
           likes(QStringLiteral("P.BALCO"), kContasInativos) +
           QStringLiteral(" AND P.IE NOT IN ('14','34') AND RIGHT('00'||EXTRACT(MONTH FROM A.DATAE),2) = "
                          "RIGHT('00'||EXTRACT(MONTH FROM P.DATAE),2) ") +
           kPrevidencia.em(QStringLiteral("PE")) + QStringLiteral("),0) ");
}

// Line 16 of 2020 and of 2021's previous year: the liquidations of the list,
// less the journal balance of the pension accounts, and the "RE" row; every
// part on the pension-fund entities.
db::Sql uniaoInativos(const ContextoMontagem &ctx, const Condicao &lista, const QString &contas, const QString &extra,
                      rcl::Passada passada, int mesReferencia)
{
    // One ConsultaPadrao feeds both the months and the "RE" row, so the two share the element list
    // and the entity filter. The journal part is written by hand and needs that filter added on
    // its own.
    ConsultaPadrao c;
    c.elemento = lista;
    c.empresa = kPrevidencia;
    c.extraRestos = extra;
    // The balance is negated here because the parts are later added up: liquidations of 1000 and a
    // journal balance of 200 arrive as 1000 and -200 and leave 800. A month found only in the
    // journal therefore comes out negative.
    db::Sql diario = QStringLiteral("SELECT right('00'||EXTRACT(MONTH FROM P.DATAE),2) AS MES, "
                                    "(COALESCE(SUM(P.CREDI) - SUM(P.DEBIT),0)*-1) AS VALORMES FROM CONDIA_TCE P "
                                    "INNER JOIN TABEMPRESA C ON C.EMPRESA = P.UG WHERE ") +
                     contas + QStringLiteral(" AND P.IE NOT IN ('14','34')") +
                     TDmMontaAnexoRgf1::CondicaoMes(QStringLiteral("P.DATAE"), passada, mesReferencia);
    // The entity filter still belongs to the WHERE, so it has to be appended before the GROUP BY.
    diario += kPrevidencia.em(QStringLiteral("C"));
    diario += QStringLiteral(" GROUP BY 1 ");
    // UNION ALL is needed: a plain UNION would merge two parts that have the same month and
    // amount. The outer GROUP BY then makes one row per month. The pieces carry their bound values
    // with them, so their order in the text is also the order of the values.
    return QStringLiteral("WITH RECURSIVE INATIVOS AS ( ") +
           TDmMontaAnexoRgf1::ParteMeses(
               ctx, c, TDmMontaAnexoRgf1::CondicaoMes(QStringLiteral("A.DATAE"), passada, mesReferencia)) +
           QStringLiteral("UNION ALL ") + diario + QStringLiteral("UNION ALL ") +
           TDmMontaAnexoRgf1::ParteRestos(ctx, c) +
           QStringLiteral(") SELECT MES, SUM(VALORMES) AS VALORMES FROM INATIVOS GROUP BY MES ");
}

// The journal profiles of 2021's current year: any entity filter but the
// legislative one, and the legislative one.
struct Perfil {
    Lista elementos;     // on CDCATEC
    QString grupos;      // resource groups, "'603','605'"
    bool soCamara = false; // only the entities of type 2
    QString extra(const QString &empresa) const
    {
        // The alias is a parameter because the same restriction is applied twice in linha6de2021,
        // on D for the outer rows and on ZD for the rows of the resource groups.
        return soCamara ? QStringLiteral(" AND %1.TIPO = 2 ").arg(empresa) : QString();
    }
};
// Elements, resource groups and entity type change together, so they are chosen in one place. The
// legislative profile has three patterns, all of modality 90; the other has 7 x 3 + 1 = 22.
Perfil perfilLinha6(const ContextoMontagem &ctx)
{
    if (legislativo(ctx))
        return {Expande(QStringLiteral("3.1.90.{01,03,05}%")), QStringLiteral("'604','606'"), true};
    Lista e = Expande(QStringLiteral("3.1.{M7}.{01,03,05}%"));
    e.push_back(QStringLiteral("3.3.71.05%"));
    return {e, QStringLiteral("'603','605'"), false};
}

// Line 6 of 2021, current year: the journal's inactive-personnel balances by
// month, account and element; within each, the rows of the profile's
// resource groups stand for the group when they have a balance. The rows
// standing in are read under the group's own conditions, entity included.
db::Sql linha6de2021(const ContextoMontagem &ctx, rcl::Passada passada, int mesReferencia)
{
    // The profile is used in three places: the group subquery, the outer journal rows and the "RE"
    // row. Taking it once keeps the three on the same elements.
    const Perfil p = perfilLinha6(ctx);
    const db::Sql mes = TDmMontaAnexoRgf1::CondicaoMes(QStringLiteral("CONDIA_TCE.DATAE"), passada, mesReferencia);
    // The balance of the resource groups for one outer row. It is tied to that row by month,
    // account and element, the same keys as the outer GROUP BY, so a key added to one must be
    // added to the other. COALESCE makes the absence of such rows count as 0, which sends the CASE
    // to its ELSE.
    db::Sql grupo = QStringLiteral("(SELECT CAST(COALESCE(SUM(J.CREDI) - SUM(J.DEBIT),0) AS NUMERIC(14,2)) FROM CONDIA_TCE J "
                                   "INNER JOIN CONPLA_TCE ZC ON ZC.BALCO = J.BALCO INNER JOIN TABEMPRESA ZD ON ZD.EMPRESA = "
                                   "J.UG WHERE ") +
                    likes(QStringLiteral("J.BALCO"), kContasAtivo) + QStringLiteral(" AND ") +
                    likes(QStringLiteral("J.CDCATEC"), p.elementos) +
                    QStringLiteral(" AND J.VINGRUPO IN (%1)").arg(p.grupos) + p.extra(QStringLiteral("ZD")) +
                    QStringLiteral(" AND EXTRACT(MONTH FROM J.DATAE) = EXTRACT(MONTH FROM CONDIA_TCE.DATAE) AND J.BALCO = "
                                   "CONDIA_TCE.BALCO AND J.CDCATEC = CONDIA_TCE.CDCATEC ");
    // The filter goes in before the closing parenthesis so that it limits the subquery, as the
    // same filter on D limits the outer rows.
    grupo += ctx.FILTRO_EMPRESA.em(QStringLiteral("ZD"));
    grupo += QStringLiteral(")");
    // The subquery is written twice, once to test and once to give the value, and its bound values
    // are repeated with it. If the rows of the groups come to 150 and all rows of the same month,
    // account and element to 500, the result is 150; if the groups come to 0, it is 500. The two
    // are never added together.
    db::Sql s = QStringLiteral("WITH RECURSIVE INATIVOS AS ( SELECT right('00'||EXTRACT(MONTH FROM CONDIA_TCE.DATAE),2) AS "
                               "MES, CASE WHEN ") +
                grupo + QStringLiteral(" <> 0 THEN ") + grupo +
                QStringLiteral(" ELSE CAST(SUM(CONDIA_TCE.CREDI) - SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) END AS VALORMES "
                               "FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO INNER JOIN "
                               "TABEMPRESA D ON D.EMPRESA = CONDIA_TCE.UG WHERE ") +
                likes(QStringLiteral("CONDIA_TCE.BALCO"), kContasAtivo) + QStringLiteral(" AND ") +
                likes(QStringLiteral("CONDIA_TCE.CDCATEC"), p.elementos) + p.extra(QStringLiteral("D")) + mes;
    s += ctx.FILTRO_EMPRESA.em(QStringLiteral("D"));
    s += QStringLiteral(" GROUP BY 1, EXTRACT(MONTH FROM CONDIA_TCE.DATAE), CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC UNION ALL ");
    // Only the element list is set here; the rest keeps the defaults of ConsultaPadrao. The list
    // is that of the journal rows, so the "RE" row covers the same elements as the months.
    ConsultaPadrao c;
    c.elemento = Condicao{{anexo::Like(Papel::Elemento, p.elementos)}, {}};
    s += TDmMontaAnexoRgf1::ParteRestos(ctx, c);
    // The journal part still has one row per account and element, so this sum is what brings the
    // line down to a single row per month.
    s += QStringLiteral(") SELECT MES, SUM(VALORMES) AS VALORMES FROM INATIVOS GROUP BY MES ");
    return s;
}

// Line 16 of 2021, current year: the pension fund's inactive personnel from
// the journal (the resource groups' balance when it is not zero, else every
// row's), plus the pension contributions of the other entities.
db::Sql linha16de2021(const ContextoMontagem &ctx, rcl::Passada passada, int mesReferencia)
{
    // Four named queries are put together: C2A lists the months, C2B is the pension fund's general
    // balance, C2C the contributions and C2D the balance of the resource groups. The conditions of
    // the last three depend on the entity type and are built first.
    rcl::ConfereMes(mesReferencia);
    const bool l = legislativo(ctx);
    const QString contas = likes(QStringLiteral("CONDIA_TCE.BALCO"), kContasAtivo);
    // Used by the legislative variant alone, which is limited to modality 90; the other variant
    // reads elM7 and elD.
    const QString el90 = likes(QStringLiteral("CONDIA_TCE.CDCATEC"), Expande(QStringLiteral("3.1.90.{01,03,05}%")));
    const QString elM7 = likes(QStringLiteral("CONDIA_TCE.CDCATEC"), Expande(QStringLiteral("3.1.{M7}.{01,03,05}%")));
    Lista d = Expande(QStringLiteral("3.1.{M7}.{01,03,05}%"));
    d.push_back(QStringLiteral("3.3.71.05%"));
    const QString elD = likes(QStringLiteral("CONDIA_TCE.CDCATEC"), d);
    // For the legislative power the fallback is itself limited to groups 604 and 606. Otherwise it
    // takes the rows of the type 8 entities whatever their group.
    const QString c2b = l ? contas + QStringLiteral(" AND D.TIPO = 8 AND ") + el90 +
                                QStringLiteral(" AND CONDIA_TCE.VINGRUPO IN ('604','606') ")
                          : contas + QStringLiteral(" AND D.TIPO = 8 AND ") + elM7;
    // For the legislative power no account equals '-1', so C2C has no rows and counts as 0 in the
    // final sum. The query is kept so that the statement has the same four parts in both variants.
    QString c2c = l ? QStringLiteral("(C.BALCO LIKE '-1') AND D.TIPO =2")
                    : likes(QStringLiteral("C.BALCO"), kContasRpps) + QStringLiteral(" AND D.TIPO <> 2");
    // The condition is appended to whichever variant was chosen above, so it has to begin with
    // AND. Without the flag, rows of IE 14 and 34 count as contributions.
    if (ctx.RGF_FORCA_MES_REFERENCIA)
        c2c += QStringLiteral(" AND C.IE NOT IN ('14', '34') ");
    const QString c2d = l ? c2b
                          : contas + QStringLiteral(" AND D.TIPO = 8 AND ") + elD +
                                QStringLiteral(" AND CONDIA_TCE.VINGRUPO IN ('603','605') ");
    // Shared by C2A, C2B and C2D, whose conditions rely on the names CONDIA_TCE and D. The inner
    // joins drop journal rows whose account or entity is not registered.
    const QString diario = QStringLiteral(" FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
                                          "INNER JOIN TABEMPRESA D ON D.EMPRESA = CONDIA_TCE.UG");
    const QString mes = QStringLiteral("SELECT right('00'||EXTRACT(MONTH FROM CONDIA_TCE.DATAE),2) AS MES, ");
    const QString saldo = QStringLiteral("CAST(SUM(CONDIA_TCE.CREDI) - SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14, 2)) AS VALORMES");
    // C2A carries the months and the others join it from the left, so a month of the journal
    // without any of the balances still gives a row with 0. With C2B = 700, C2C = 50 and C2D = 400
    // the month is 450; with C2D at 0 it is 750. The limit on the month is needed on C2A alone,
    // and the leading zero makes text order follow the calendar, '09' before '10'.
    return QStringLiteral(
               "WITH RECURSIVE C2A AS (SELECT DISTINCT right('00'||EXTRACT(MONTH FROM CONDIA_TCE.DATAE),2) AS MES") +
           diario + QStringLiteral("), C2B AS (") + mes + saldo + diario + QStringLiteral(" WHERE ") + c2b +
           QStringLiteral(
               " GROUP BY 1), C2C AS (SELECT right('00'||EXTRACT(MONTH FROM C.DATAE),2) AS MES, CAST(SUM(C.CREDI) "
               "- SUM(C.DEBIT) AS NUMERIC(14, 2)) AS VALORMES FROM CONDIA_TCE C INNER JOIN CONPLA_TCE CC ON "
               "CC.BALCO = C.BALCO INNER JOIN TABEMPRESA D ON D.EMPRESA = C.UG WHERE ") +
           c2c + QStringLiteral(" GROUP BY 1), C2D AS (") + mes + saldo + diario + QStringLiteral(" WHERE ") + c2d +
           QStringLiteral(
               " GROUP BY 1) SELECT C2A.MES, CASE WHEN COALESCE(C2D.VALORMES,0) <> 0 THEN "
               "COALESCE(C2D.VALORMES,0) + COALESCE(C2C.VALORMES,0) ELSE COALESCE(C2B.VALORMES,0) + "
               "COALESCE(C2C.VALORMES,0) END AS VALORMES FROM C2A LEFT JOIN C2B ON C2B.MES = C2A.MES LEFT JOIN "
               "C2C ON C2C.MES = C2A.MES LEFT JOIN C2D ON C2D.MES = C2A.MES ") +
           // C2A.MES is the month's two digits, compared as text.
           db::Sql(QStringLiteral("WHERE C2A.MES %1 ? ").arg(rcl::ComparacaoMes(passada)),
                   {rcl::MesTexto(mesReferencia)});
}

// ---- The statements by exercise ------------------------------------------------------------

const QString kContasP = likes(QStringLiteral("P.BALCO"), kContasInativos);

// The common path for a line whose element list is the same in all the months of the pass. Lines
// that change list during the year or read the journal build their own statement.
InstrucaoLinha listaUnica(const ContextoMontagem &ctx, const Condicao &elemento, const QString &extra, rcl::Passada passada,
                          int mesReferencia, bool parenteses = false)
{
    ConsultaPadrao c;
    c.elemento = elemento;
    c.extraRestos = extra;
    c.somaEntreParenteses = parenteses;
    return TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, passada, mesReferencia);
}

} // namespace

Lista Expande(const QString &padrao)
{
    const int a = padrao.indexOf(QLatin1Char('{'));
    // Ends the recursion: text without braces, even empty, is returned as a list of one, so the
    // loop over the remainder still runs once.
    if (a < 0)
        return {padrao};
    // Each brace must be closed. Without a closing one b would be -1, the remainder would be the
    // whole pattern again and the recursion would not end.
    const int b = padrao.indexOf(QLatin1Char('}'), a);
    QString membros = padrao.mid(a + 1, b - a - 1);
    // The short names are replaced before the split, so their modalities become ordinary members
    // and could stand beside others in the same braces. Members may hold dots, as in
    // {94.16,13.11}, since only the comma separates them.
    membros.replace(QLatin1String("M3"), QLatin1String("90,95,96"));
    membros.replace(QLatin1String("M7"), QLatin1String("71,72,73,74,90,95,96"));
    Lista v;
    for (const QString &m : membros.split(QLatin1Char(','))) {
        const Lista resto = Expande(padrao.mid(b + 1));
        for (const QString &r : resto)
            v.push_back(padrao.left(a) + m + r);
    }
    return v;
}

anexo::Condicao CondicaoElemento(Tabela t, Coluna coluna, int codigoLinha)
{
    for (const Linha3 &l : tabela(t)) {
        if (l.codigo != codigoLinha)
            continue;
        const Sp *s = &l.a;
        switch (t) {
        case Tabela::A2019:
            s = codigoLinha == 16 && coluna == Coluna::Anterior ? &l.b : &l.a;
            break;
        case Tabela::A2020N:
            // The one table with three columns. Tardia has to be asked for explicitly, since Atual
            // means the list up to August.
            s = coluna == Coluna::Anterior ? &l.a : coluna == Coluna::Atual ? &l.b : &l.c;
            break;
        case Tabela::A2020X:
        case Tabela::A2021:
            // These tables have no late list, so Tardia gets the same cell as Atual.
            s = coluna == Coluna::Anterior ? &l.a : &l.b;
            break;
        }
        if (s->like.empty() && s->exatos.empty())
            return {};
        return condicao(*s);
    }
    return {};
}

const std::vector<LinhaCatalogo> &SetLinhasSP2019()
{
    // Joined on the first call and kept, so the returned reference stays valid. That call must
    // come after the lists of this file are initialised, which rules out calling it while another
    // file's static objects are being built. The order of the parts is the order of the rows.
    static const auto v = anexo::Junta({&kBruta, &kDeducoes2019, &kLiquida, &kRcl});
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasSP2020()
{
    static const auto v = anexo::Junta({&kBruta, &kDeducoes2020, &kLiquida, &kRcl});
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasSP2020LayoutX()
{
    static const auto v = anexo::Junta({&kBruta, &kDeducoesSem13, &kLiquida, &kRcl});
    return v;
}
const std::vector<LinhaCatalogo> &SetLinhasSP2021()
{
    static const auto v = anexo::Junta({&kBruta, &kDeducoesSem13, &kLiquida, &kRcl2021});
    return v;
}
const std::vector<FormulaSoma> &SetSomaSP2019() { return kSomas; }
const std::vector<FormulaSoma> &SetSomaSP2020LayoutX() { return kSomasX; }

InstrucaoLinha GetFiltroSP2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    ConsultaPadrao c;
    c.elemento = CondicaoElemento(Tabela::A2019, filtroAnoAtual ? Coluna::Atual : Coluna::Anterior, codigoLinha);
    c.extraRestos = QStringLiteral("S");
    c.somaEntreParenteses = true;
    // The deduction and the entity filter go together: the deducted balance is that of the pension
    // entities, so the liquidations must be theirs too. Both passes get them, although their
    // element lists differ.
    if (codigoLinha == 16) {
        c.deducao = deducao2019();
        c.empresa = kPrevidencia;
    }
    return TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, passada, mesReferencia);
}

InstrucaoLinha GetFiltroSP2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    rcl::ConfereMes(mesReferencia);
    if (codigoLinha == 16)
        return uniaoInativos(ctx, CondicaoElemento(Tabela::A2020N, Coluna::Atual, 16), kContasP, QStringLiteral("S"),
                             passada, mesReferencia);
    if (!filtroAnoAtual)
        return listaUnica(ctx, CondicaoElemento(Tabela::A2020N, Coluna::Anterior, codigoLinha), {}, passada,
                          mesReferencia);
    // August is still covered by the early list alone; a reference month of 9 or later needs the
    // two lists side by side.
    if (mesReferencia < 9)
        return listaUnica(ctx, CondicaoElemento(Tabela::A2020N, Coluna::Atual, codigoLinha), {}, passada,
                          mesReferencia);
    // From September the months up to August keep the early list and the
    // later ones take the late list, as does the "RE" row.
    ConsultaPadrao cedo, tarde;
    cedo.elemento = CondicaoElemento(Tabela::A2020N, Coluna::Atual, codigoLinha);
    tarde.elemento = CondicaoElemento(Tabela::A2020N, Coluna::Tardia, codigoLinha);
    // The early part stops at month 8 whatever the reference, and the late part starts above 8 and
    // ends at the reference month, so no month is counted twice. The final ORDER BY is needed
    // because UNION ALL promises no order of rows.
    return TDmMontaAnexoRgf1::ParteMeses(
               ctx, cedo, TDmMontaAnexoRgf1::CondicaoMes(QStringLiteral("A.DATAE"), rcl::Passada::AnoAtual, 8)) +
           QStringLiteral("UNION ALL ") +
           TDmMontaAnexoRgf1::ParteMeses(
               ctx, tarde,
               db::Sql(QStringLiteral(" AND EXTRACT(MONTH FROM A.DATAE) > ?"), {qint64(8)}) +
                   TDmMontaAnexoRgf1::CondicaoMes(QStringLiteral("A.DATAE"), passada, mesReferencia)) +
           QStringLiteral("UNION ALL ") + TDmMontaAnexoRgf1::ParteRestos(ctx, tarde) + QStringLiteral("ORDER BY 1");
}

InstrucaoLinha GetFiltroSP2020LayoutX(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual,
                                      rcl::Passada passada, int mesReferencia)
{
    // This layout has one list per pass, so the reference month plays no part in choosing it.
    const Coluna coluna = filtroAnoAtual ? Coluna::Atual : Coluna::Anterior;
    if (codigoLinha == 16)
        return uniaoInativos(ctx, CondicaoElemento(Tabela::A2020X, coluna, 16), kContasP, QString(), passada,
                             mesReferencia);
    return listaUnica(ctx, CondicaoElemento(Tabela::A2020X, coluna, codigoLinha), {}, passada, mesReferencia);
}

InstrucaoLinha GetFiltroSP2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    if (filtroAnoAtual && codigoLinha == 6)
        return linha6de2021(ctx, passada, mesReferencia);
    if (filtroAnoAtual && codigoLinha == 16)
        return linha16de2021(ctx, passada, mesReferencia);
    const Coluna coluna = filtroAnoAtual ? Coluna::Atual : Coluna::Anterior;
    // Reached in the previous-year pass alone, as the current year has already returned. The
    // legislative variant keeps the same statement but gives it an element and an account that
    // match nothing, so the result keeps its shape without amounts.
    if (codigoLinha == 16) {
        // The legislative power has no pension fund's inactive staff.
        if (legislativo(ctx))
            return uniaoInativos(ctx, condicao(kNada), QStringLiteral("(P.BALCO LIKE '-1')"), QStringLiteral("S"),
                                 passada, mesReferencia);
        return uniaoInativos(ctx, CondicaoElemento(Tabela::A2021, coluna, 16), kContasP, QStringLiteral("S"), passada,
                             mesReferencia);
    }
    return listaUnica(ctx, CondicaoElemento(Tabela::A2021, coluna, codigoLinha), {}, passada, mesReferencia);
}

} // namespace qorva::rgf1::modelo_sp
