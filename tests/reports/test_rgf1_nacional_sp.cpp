// The national layout and the SP layouts of the personnel-expenditure annex
// without a database: catalogues and formulas as the court's and the
// treasury's tables give them, the element tables, and what the statements
// carry (aliases of the sources, the remainders' flag, the pension-fund
// scope of one line, the split query of 2020 and the journal lines).

#include "CatalogoRgf1Teste.h"
#include "ModeloNacional.h"
#include "ModeloSP.h"
#include "ModelosRgf1.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rgf1;
using rcl::Layout;
using rcl::LetraLayout;
using test::LinhaEsperada;
using test::confere;
using test::confereSomas;

namespace {

// Builds the context most checks start from, June by default. Tests then overwrite single fields
// (scope, unit, flags) on their own copy, so what is set here is the neutral starting point.
ContextoMontagem contexto(int ano, Layout layout, const char *uf, const char *mes = "06")
{
    // The month travels as two-digit text and is read in base ten, so "06" gives 6. Text that is
    // not a number would give month 0 instead of an error.
    return ContextoDoMes(ano, QString::fromLatin1(uf), layout, QString::fromLatin1(mes).toInt());
}

// The national expenditure lines (line 25 of 2021 inserted after line 15).
std::vector<LinhaEsperada> despesaNacional(bool com25)
{
    // The fourth column says where a row's figure comes from: SQL from a statement, SOMA from a
    // formula checked further down, MANUAL typed in, MES the row of months. The leading spaces
    // belong to the expected title and show the nesting, four per level.
    std::vector<LinhaEsperada> v = {
        {1, "1.0.0", "DESPESA BRUTA COM PESSOAL(I)", "SOMA", "1"},
        {2, "1.1.0", "    Pessoal Ativo", "SOMA", "1"},
        {3, "1.1.10", "        Vencimentos, Vantagens e Outras Despesas Variáveis", "SQL", "1"},
        {4, "1.1.20", "        Obrigações Patronais", "SQL", "1"},
        {5, "1.1.30", "        Benefícios Previdênciários", "SQL", "1"},
        {6, "1.2.0", "    Pessoal Inativo e Pensionistas", "SOMA", "1"},
        {7, "1.2.10", "        Aposentadorias, Reserva e Reformas", "SQL", "1"},
        {8, "1.2.20", "        Pensões", "SQL", "1"},
        {9, "1.2.30", "        Outros Benefícios Previdenciários", "SQL", "1"},
        {10, "1.3.0", "    Outras despesas de pessoal decorrentes de contratos de terceirização (§1º do art. 18 da LRF)", "SQL", "1"},
        {11, "2.0.0", "DESPESAS NÃO COMPUTADAS (II) (§1º do art. 19 da LRF)", "SOMA", "1"},
        {12, "2.1.0", "    Indenizações por Demissão e Incentivos à Demissão Voluntária", "SQL", "1"},
        {13, "2.2.0", "    Decorrentes de Decisão Judicial de período anterior ao da apuração", "SQL", "1"},
        {14, "2.3.0", "    Despesas de Exercícios Anteriores de período anterior ao da apuração", "SQL", "1"},
        {15, "2.4.0", "    Inativos e Pensionistas com Recursos Vinculados", "SQL", "1"},
    };
    if (com25)
        v.push_back({25, "2.5.0", "    Despesa com Pessoal não Executada Orçamentariamente", "MANUAL", "1"});
    v.push_back({16, "3.0.0", "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)", "SOMA", "2"});
    v.push_back({0, "0.0.0", "MESES", "MES", "1"});
    return v;
}

} // namespace

// Each year's catalogue is put together from an expenditure block and a revenue block, then
// compared for several states; the formulas are compared separately, for one state.
TEST(Rgf1Nacional, CataloguesAndFormulasOfTheThreeYears)
{
    std::vector<LinhaEsperada> a2019 = despesaNacional(false);
    // In 2019 a single line of transfers is deducted, which leaves seven lines with codes 17 to
    // 23. The last column climbs from 1 to 5 because each limit follows from the one before it.
    const std::vector<LinhaEsperada> rcl2019 = {
        {17, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
        {18, "2.0.0", "(-) Transferências obrigatórias da União relativas às emendas individuais(V) (§13, art. 166 da CF)", "SOMA", "1"},
        {19, "3.0.0", "=RECEITA CORRENTE LÍQUIDA AJUSTADA (VI)", "SOMA", "1"},
        {20, "4.0.0", "DESPESA TOTAL COM PESSOAL - DTP (VII) = (III a + III b)", "SOMA", "2"},
        {21, "5.0.0", "LIMITE MÁXIMO (VIII) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
        {22, "6.0.0", "LIMITE PRUDENCIAL (IX) =  (0,95 x VIII) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
        {23, "7.0.0", "LIMITE DE ALERTA (X) =  (0,90 x VIII) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
    };
    const std::vector<LinhaEsperada> rcl2020 = {
        {17, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
        {18, "2.0.0", "(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ", "SOMA", "1"},
        {19, "3.0.0", "(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)", "SOMA", "1"},
        {20, "4.0.0", "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)", "SOMA", "1"},
        {21, "5.0.0", "DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)", "SOMA", "2"},
        {22, "6.0.0", "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
        {23, "7.0.0", "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
        {24, "8.0.0", "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
    };
    // The revenue lines go behind the months row, giving 17 + 7 = 24 rows for 2019.
    a2019.insert(a2019.end(), rcl2019.begin(), rcl2019.end());
    std::vector<LinhaEsperada> a2020 = despesaNacional(false);
    a2020.insert(a2020.end(), rcl2020.begin(), rcl2020.end());
    std::vector<LinhaEsperada> a2021 = despesaNacional(true);
    a2021.insert(a2021.end(), rcl2020.begin(), rcl2020.end());
    // Every state, the national layout.
    for (const char *uf : {"RS", "SP", "SC"}) {
        confere(contexto(2019, Layout::Stn, uf), a2019, 17);
        confere(contexto(2020, Layout::Stn, uf), a2020, 17);
        confere(contexto(2021, Layout::Stn, uf), a2021, 18);
    }
    const std::vector<std::pair<int, const char *>> f2019 = {
        {2, "3+4+5+"}, {6, "7+8+9+"}, {1, "2+6+10+"}, {11, "12+13+14+15+"}, {16, "1+11-"}};
    const std::vector<std::pair<int, const char *>> f2021 = {
        {2, "3+4+5+"}, {6, "7+8+9+"}, {1, "2+6+10+"}, {11, "12+13+14+15+25+"}, {16, "1+11-"}};
    confereSomas(contexto(2019, Layout::Stn, "SC"), f2019);
    // 2020 is held against the 2019 list: its new revenue lines do not touch the expenditure
    // formulas.
    confereSomas(contexto(2020, Layout::Stn, "SC"), f2019);
    confereSomas(contexto(2021, Layout::Stn, "SC"), f2021);

    // Line to common code; the sum lines map to nothing.
    const std::pair<int, int> mapa[] = {{3, 1}, {4, 2}, {5, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}, {12, 8},
                                        {13, 9}, {14, 10}, {15, 11}, {6, 0}, {11, 0}, {1, 0}, {16, 0}, {25, 0}};
    for (const auto &[linha, comum] : mapa)
        EXPECT_EQ(modelo_nacional::CodigoComum(linha), comum) << linha;
}

// 2021 line 25 typed into line 11; lines 5 and 9 of 2021 take nothing from
// the current year.
TEST(Rgf1Nacional, FormulasOf2021SubtractTheTypedLine)
{
    // December is chosen so that the month filled in below, 12, is the context's own month.
    const ContextoMontagem ctx = contexto(2021, Layout::Stn, "SC", "12");
    LinhasRgf1 linhas = ModelosRgf1::SetLinhasRelatorio(ctx);
    // Returns a reference into the vector, so assigning through it changes the rows that
    // SetSomaLinhas later reads. The search is by code because the rows are not in code order.
    auto de = [&linhas](int codigo) -> LinhaRgf1 & {
        for (LinhaRgf1 &l : linhas)
            if (l.CODIGO == codigo)
                return l;
        // A missing code ends the test as a failure; there is no row a reference could be returned
        // to.
        throw std::runtime_error("sem linha");
    };
    const std::pair<int, const char *> valores[] = {{3, "100.00"}, {4, "20.00"}, {5, "3.00"}, {7, "40.00"}, {8, "5.00"},
                                                    {9, "0.60"}, {10, "7.00"}, {12, "1.00"}, {13, "2.00"}, {14, "4.00"},
                                                    {15, "8.00"}, {25, "16.00"}};
    // Only lines with a source of their own are filled. The sums stay untouched, so whatever they
    // hold afterwards was put there by SetSomaLinhas.
    for (const auto &[c, v] : valores) {
        de(c).mes(12) = Decimal::deTexto(std::string_view(v));
        // With a single month filled, the row's total is that month's amount.
        de(c).TOTAL = de(c).mes(12);
    }
    // The remainder is set on one line only, so its path can be followed alone through the sums.
    de(3).RNPROC = Decimal::deTexto(std::string_view("9.00"));
    ModelosRgf1::SetSomaLinhas(ctx, linhas);
    auto dec = [](const char *s) { return Decimal::deTexto(std::string_view(s)); };
    EXPECT_EQ(de(2).TOTAL, dec("123.00"));
    EXPECT_EQ(de(6).TOTAL, dec("45.60"));
    EXPECT_EQ(de(1).TOTAL, dec("175.60"));
    EXPECT_EQ(de(11).TOTAL, dec("31.00"));
    EXPECT_EQ(de(16).TOTAL, dec("144.60"));
    EXPECT_EQ(de(16).RNPROC, dec("9.00"));

    for (int linha : {5, 9}) {
        // The pattern '-1%' stands in for the element list, so the statement keeps its shape but
        // is meant to select no rows.
        const QString t = ModelosRgf1::GetFiltro(ctx, linha, true, rcl::Passada::AnoAtual, 12)->texto();
        EXPECT_TRUE(t.contains("AND (COALESCE(B.CATEC_STN, B.CATEC) LIKE '-1%') ")) << t.toStdString();
        // The previous-year pass must not carry that pattern: the two lines are switched off for
        // the current year only. The month passed, 13, is one past the context's December.
        const QString p = ModelosRgf1::GetFiltro(ctx, linha, false, rcl::Passada::AnoAnterior, 13)->texto();
        EXPECT_FALSE(p.contains("'-1%'")) << linha;
    }
}

// The allocation's source in the "RE" part: 2020 the subquery's allocation
// (Y) and the outer one (C); 2021 and 2019 the commitment's own (Z, A).
TEST(Rgf1Nacional, SourceAliasesAndRemaindersFlagByYear)
{
    // One expected source condition for each part of the statement: before the 'RE' row, in its
    // subquery, and in its outer query. The parts use different table aliases, so the alias shows
    // which table the source was read from. The last field is the flag bound for the remainders.
    struct Caso {
        int ano;
        const char *mes;
        const char *primeira, *sub, *fora, *extra;
    } casos[] = {
        // 2020 December: the allocation's source in the first part.
        {2020, "12", "C.FONTE_STN LIKE '_.410%'", "Y.FONTE_STN LIKE '_.410%'", "C.FONTE_STN LIKE '_.410%'", "N"},
        // 2020 June: the commitment's source.
        {2020, "06", "B.FONTE_STN LIKE '_.410%'", "Z.FONTE_STN LIKE '_.410%'", "A.FONTE_STN LIKE '_.410%'", "S"},
        {2021, "12", "C.FONTE_STN LIKE '_.410%'", "Z.FONTE_STN LIKE '_.410%'", "A.FONTE_STN LIKE '_.410%'", "N"},
        {2021, "06", "C.FONTE_STN LIKE '_.410%'", "Z.FONTE_STN LIKE '_.410%'", "A.FONTE_STN LIKE '_.410%'", "S"},
        // 2019: the literal 'S' even in December.
        {2019, "12", "C.FONTE_STN LIKE '_.410%'", "Z.FONTE_STN LIKE '_.410%'", "A.FONTE_STN LIKE '_.410%'", "S"},
    };
    // The year and the month both matter. For 2020 June differs from December in every alias, for
    // 2021 only the flag differs, and for 2019 the flag stays 'S' in December.
    for (const Caso &c : casos) {
        const ContextoMontagem ctx = contexto(c.ano, Layout::Stn, "PR", c.mes);
        const db::Sql st = *ModelosRgf1::GetFiltro(ctx, 15, true, rcl::Passada::AnoAtual, ctx.MES);
        const QString t = st.texto();
        // Two fixed pieces of text cut the statement into its three parts. If the wording of the
        // statement changes, these markers have to change with it.
        const int re = t.indexOf("SELECT 'RE'");
        const int fora = t.indexOf(") AS VALORMES FROM DESPES A");
        // indexOf gives -1 when the marker is missing, and left(-1) returns the whole string, so
        // without this stop the checks below could pass on the wrong part.
        ASSERT_GT(re, 0);
        ASSERT_GT(fora, re);
        EXPECT_TRUE(t.left(re).contains(c.primeira)) << c.ano << c.mes << t.toStdString();
        EXPECT_TRUE(t.mid(re, fora - re).contains(c.sub)) << c.ano << c.mes << t.toStdString();
        EXPECT_TRUE(t.mid(fora).contains(c.fora)) << c.ano << c.mes << t.toStdString();
        EXPECT_TRUE(t.contains("WHERE Y.EXTRA = ?"));
        EXPECT_TRUE(t.contains("WHERE C.EXTRA = ?"));
        // The flag is a bound value and not part of the text, so it is counted among the values:
        // once for each of the two EXTRA placeholders checked just above.
        EXPECT_EQ(test::Vezes(st, QString(c.extra)), 2) << c.ano << c.mes;
    }
}

TEST(Rgf1Nacional, ConditionsOf2019)
{
    // Not const, because the loop over scopes at the end rewrites its entity fields.
    ContextoMontagem ctx = contexto(2019, Layout::Stn, "SC", "06");
    // Gives the bare patterns in table order. Comparing whole vectors pins the order as well as
    // the content, so moving an entry in a table fails the test.
    auto padroes = [&](int linha, bool atual) { return modelo_nacional::Condicao2019(ctx, linha, atual).padroes(); };
    using L = std::vector<QString>;
    // The previous-year lists mark which patterns read the commitment's own element.
    EXPECT_EQ(padroes(4, false), (L{"3.1.__.13%", "3.1.__.91.5%", "3.1.__.92.13%", "3.1.__.94.51%"}));
    // The current year fixes the second group at 90, while the previous year leaves it open with
    // two single-character wildcards. Both lists otherwise name the same four entries.
    EXPECT_EQ(padroes(9, true), (L{"3.1.90.05.05%", "3.1.90.05.06%", "3.1.90.05.07%", "3.1.90.05.08%"}));
    EXPECT_EQ(padroes(9, false), (L{"3.1.__.05.05%", "3.1.__.05.06%", "3.1.__.05.07%", "3.1.__.05.08%"}));
    EXPECT_EQ(padroes(5, true), (L{"3.1.90.05.01%", "3.1.90.05.03%", "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%",
                                   "3.1.90.05.98%", "3.1.90.05.99%", "3.1.90.92.05%"}));
    EXPECT_EQ(padroes(3, true).size(), 74u);
    EXPECT_EQ(padroes(3, false).size(), 29u);
    // Rendering shows what the bare patterns cannot: which column each one reads. Marked patterns
    // read B.CATEC itself, the others read CATEC_STN and fall back to CATEC where that is null.
    const QString l3 = anexo::Renderiza(modelo_nacional::Condicao2019(ctx, 3, false));
    EXPECT_TRUE(l3.contains("(B.CATEC LIKE '3.1.__.08%')"));
    EXPECT_TRUE(l3.contains("(COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.1.71.70%')"));
    // The exclusions bind to the whole list.
    EXPECT_TRUE(l3.endsWith(" AND ((COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.01%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.03%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.05%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.13%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.59%')))"))
        << l3.toStdString();
    EXPECT_TRUE(anexo::Renderiza(modelo_nacional::Condicao2019(ctx, 5, false)).contains("(B.CATEC LIKE '3.1.__.09%')"));
    EXPECT_TRUE(anexo::Renderiza(modelo_nacional::Condicao2019(ctx, 7, false)).contains("(B.CATEC LIKE '3.1.__.01%')"));
    EXPECT_TRUE(anexo::Renderiza(modelo_nacional::Condicao2019(ctx, 8, false)).contains("(B.CATEC LIKE '3.1.__.03%')"));

    // Line 14: the accrual date in both passes; no other line has one.
    EXPECT_TRUE(test::ApuradoAntesDe(*ModelosRgf1::GetFiltro(ctx, 14, true, rcl::Passada::AnoAtual, 6),
                                     QDate(2018, 7, 1)));
    // For June 2019 the twelve months run from July 2018 to June 2019, so the cut-off is 1 July
    // 2018. It follows the context's month and not the month passed in, which is why both passes
    // expect the same date.
    EXPECT_TRUE(test::ApuradoAntesDe(*ModelosRgf1::GetFiltro(ctx, 14, false, rcl::Passada::AnoAnterior, 7),
                                     QDate(2018, 7, 1)));
    EXPECT_FALSE(
        ModelosRgf1::GetFiltro(ctx, 13, true, rcl::Passada::AnoAtual, 6)->texto().contains("DT_APURACAO"));

    // Line 15 of the previous year by scope: the pension fund's entities,
    // on this line alone, or nothing.
    using F = FiltroEntidade;
    // The expected outcome per scope. A single unit counts only when its own type is 8, the same
    // type the subquery below asks for; type 1 and the legislative scope get nothing.
    struct Caso {
        F tipo;
        int tipoUg;
        bool previdencia;
    } casos[] = {{F::Consolidado, 0, true}, {F::Executivo, 0, true}, {F::Unidade, 8, true}, {F::Unidade, 1, false},
                 {F::Legislativo, 0, false}};
    const QString fundo = "C.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8)";
    for (const Caso &c : casos) {
        SCOPED_TRACE(LetraFiltro(c.tipo).toStdString() + " " + std::to_string(c.tipoUg));
        // All three entity fields are set on every turn, so no case inherits anything from the one
        // before.
        ctx.TipoEntidade = c.tipo;
        ctx.TIPO_UG = c.tipoUg;
        // The unit code "4" goes with the single-unit scope only; the other scopes ask for all
        // entities.
        ctx.FILTRO_EMPRESA = {c.tipo == F::Unidade ? FiltroEmpresa::Tipo::Unidade : FiltroEmpresa::Tipo::Todas, "4"};
        const QString t = ModelosRgf1::GetFiltro(ctx, 15, false, rcl::Passada::AnoAnterior, 7)->texto();
        EXPECT_EQ(t.contains(fundo), c.previdencia);
        // The same restriction is needed under alias Y, in the subquery of the 'RE' row. With it
        // in one place only, the two parts would cover different entities.
        EXPECT_EQ(t.contains("Y.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8)"), c.previdencia);
        EXPECT_EQ(t.contains("(B.CATEC LIKE '3.1.__.09%')"), c.previdencia);
        // Outside the fund's scope the element list gives way to '-1'. Without a wildcard this is
        // a plain equality, so exactly one of the two element conditions is present in each case.
        EXPECT_EQ(t.contains("(B.CATEC LIKE '-1')"), !c.previdencia);
        // The unit's own condition stays for the other scopes only.
        EXPECT_EQ(t.contains("C.EMPRESA = ?"), c.tipo == F::Unidade && !c.previdencia);
        // Line 14 keeps the run's own entity condition.
        EXPECT_FALSE(
            ModelosRgf1::GetFiltro(ctx, 14, false, rcl::Passada::AnoAnterior, 7)->texto().contains(fundo));
        // The current-year pass of the same line must not have the restriction either, which ties
        // it to the previous year.
        EXPECT_FALSE(ModelosRgf1::GetFiltro(ctx, 15, true, rcl::Passada::AnoAtual, 6)->texto().contains(fundo));
    }
}

// ---- SP -------------------------------------------------------------------------------

namespace {

std::vector<LinhaEsperada> despesaSP(int variante) // 0: 2019, 1: 2020 "N", 2: "X" and 2021
{
    std::vector<LinhaEsperada> v = {
        {1, "1.1.0", "Venctos.e Vantagens Fixas - Pessoal ativo", "SQL", "1"},
        {2, "1.2.0", "Contratação Temporária", "SQL", "1"},
        {3, "1.3.0", "Terceirização de Mão-de-Obra (art.18, pár.1º da L.R.F.)", "SQL", "1"},
        {4, "1.4.0", "Remuneração de Agentes Políticos", "SQL", "1"},
        {5, "1.5.0", "Encargos Sociais", "SQL", "1"},
        {6, "1.6.0", "Inativos, Pensionistas e Outros Benefícios Previdênciários", "SQL", "1"},
        {7, "1.7.0", "Outros Benefícios Assistênciais", "SQL", "1"},
        {8, "1.8.0", "Outras Despesas e Obrigações (variáveis)", "SQL", "1"},
        {9, "1.9.0", "Despesas de Exerc.Anteriores", "SQL", "1"},
        {10, "1.10.0", "Sentenças Judiciais", "SQL", "1"},
        {11, "1.11.0", "Indenizações e Restituições Trabalhistas", "SQL", "1"},
        {12, "1.12.0", "  SUBTOTAL ( I )", "SOMA", "2"},
    };
    const char *n[3][4] = {{"2.2.0", "2.3.0", "2.4.0", "2.5.0"}, {"2.1.0", "2.2.0", "2.3.0", "2.4.0"},
                           {"2.1.0", "2.2.0", "2.3.0", "2.4.0"}};
    if (variante < 2)
        v.push_back({13, "2.1.0", "Indenização por demissões", "SQL", "1"});
    v.push_back({14, n[variante][0], "Incentivo à demissão voluntária", "SQL", "1"});
    v.push_back({15, n[variante][1], "Decorrentes Decisão Judicial e Exercício Anteriores", "SQL", "1"});
    v.push_back({16, n[variante][2], "Despesa com Inativos e pensionistas custeadas com recursos vinculados", "SQL", "1"});
    v.push_back({17, n[variante][3], "  SUBTOTAL ( II )", "SOMA", "3"});
    v.push_back({18, "3.0.0", "  TOTAL LÍQUIDO (III) = ( I - II )", "SOMA", "4"});
    v.push_back({0, "0.0.0", "MESES", "MES", "1"});
    return v;
}

} // namespace

TEST(Rgf1SP, CataloguesAndFormulasOfEachCell)
{
    // The court's 2019 and 2020 layouts have no lines for transfers, so the total expenditure
    // follows the revenue directly, as code 20.
    const std::vector<LinhaEsperada> rcl = {
        {19, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
        {20, "2.0.0", "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b)", "SOMA", "2"},
        {21, "3.0.0", "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
        {22, "4.0.0", "LIMITE PRUDENCIAL (VII) =  (0,95 x VI) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
        {23, "5.0.0", "LIMITE DE ALERTA (VIII) =  (0,90 x VI) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
    };
    // 2021 puts three lines, 20 to 22, between the revenue and the total expenditure, which moves
    // from code 20 to 23 and the limits to 24 to 26.
    const std::vector<LinhaEsperada> rcl2021 = {
        {19, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
        {20, "2.0.0", "(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ", "SOMA", "1"},
        {21, "3.0.0", "(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)", "SOMA", "1"},
        {22, "4.0.0", "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)", "SOMA", "1"},
        {23, "5.0.0", "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b)", "SOMA", "2"},
        {24, "6.0.0", "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
        {25, "7.0.0", "LIMITE PRUDENCIAL (VII) =  (0,95 x VI) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
        {26, "8.0.0", "LIMITE DE ALERTA (VIII) =  (0,90 x VI) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
    };
    // The first list is taken by value, so the copy is extended and returned while the revenue
    // list can be used again for the next layout.
    auto com = [](std::vector<LinhaEsperada> a, const std::vector<LinhaEsperada> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    confere(contexto(2019, Layout::Tribunal, "SP"), com(despesaSP(0), rcl), 19);
    confere(contexto(2019, Layout::TribunalX, "SP"), com(despesaSP(0), rcl), 19);
    confere(contexto(2020, Layout::Tribunal, "SP"), com(despesaSP(1), rcl), 19);
    confere(contexto(2020, Layout::TribunalX, "SP"), com(despesaSP(2), rcl), 18);
    // 2021 takes the expenditure block of the 2020 "X" layout but a revenue block of its own.
    confere(contexto(2021, Layout::Tribunal, "SP"), com(despesaSP(2), rcl2021), 18);

    const std::vector<std::pair<int, const char *>> f = {{12, "1+2+3+4+5+6+7+8+9+10+11+"}, {17, "13+14+15+16+"}, {18, "12+17-"}};
    confereSomas(contexto(2019, Layout::Tribunal, "SP"), f);
    confereSomas(contexto(2020, Layout::Tribunal, "SP"), f);
    confereSomas(contexto(2021, Layout::Tribunal, "SP"), f);
    confereSomas(contexto(2020, Layout::TribunalX, "SP"), {{12, "1+2+3+4+5+6+7+8+9+10+11+"}, {17, "14+15+16+"}, {18, "12+17-"}});
    // The layout "S" goes to the national variant whatever the state.
    EXPECT_STREQ(ModelosRgf1::CelulaDe(contexto(2020, Layout::Stn, "SP"))->filtro, "GetFiltroSTN2020");
}

TEST(Rgf1SP, BracesAreWrittenOutInOrder)
{
    using L = std::vector<QString>;
    // Groups multiply out with the leftmost one changing slowest: 90 is paired with 07 and 13
    // before 91 is. The rendered conditions further down depend on this order.
    EXPECT_EQ(modelo_sp::Expande("3.1.{90,91}.{07,13}%"), (L{"3.1.90.07%", "3.1.90.13%", "3.1.91.07%", "3.1.91.13%"}));
    // M3 stands for 90, 95 and 96. The pattern has no closing '%', and none is added.
    EXPECT_EQ(modelo_sp::Expande("3.1.{M3}.04%"), (L{"3.1.90.04%", "3.1.95.04%", "3.1.96.04%"}));
    // M7 adds 71 to 74 before the three of M3, so two endings give 7 x 2 = 14 patterns. The
    // endings may themselves contain dots.
    EXPECT_EQ(modelo_sp::Expande("3.1.{M7}.{94.98,13.11}%"),
              (L{"3.1.71.94.98%", "3.1.71.13.11%", "3.1.72.94.98%", "3.1.72.13.11%", "3.1.73.94.98%", "3.1.73.13.11%",
                 "3.1.74.94.98%", "3.1.74.13.11%", "3.1.90.94.98%", "3.1.90.13.11%", "3.1.95.94.98%", "3.1.95.13.11%",
                 "3.1.96.94.98%", "3.1.96.13.11%"}));
    // Text without braces comes back unchanged as a list of one.
    EXPECT_EQ(modelo_sp::Expande("3.1.20.01.01%"), (L{"3.1.20.01.01%"}));
}

// A few lines of each table rendered whole, written from the court's tables.
TEST(Rgf1SP, ElementTablesByExerciseAndColumn)
{
    using modelo_sp::Coluna;
    using modelo_sp::Tabela;
    // Takes the condition straight from the table, without a context or a statement around it, so
    // a failure here points at the table itself.
    auto r = [](Tabela t, Coluna c, int linha) { return anexo::Renderiza(modelo_sp::CondicaoElemento(t, c, linha)); };
    struct Caso {
        Tabela t;
        Coluna c;
        int linha;
        const char *esperado;
    } casos[] = {
        {Tabela::A2019, Coluna::Atual, 1,
         "(((B.CATEC LIKE '3.1.90.11%') OR (B.CATEC LIKE '3.1.95.11%') OR (B.CATEC LIKE '3.1.96.11%')) AND "
         "(B.CATEC NOT LIKE '_._.__.__.60%'))"},
        {Tabela::A2019, Coluna::Anterior, 4, "B.CATEC IN('3.1.90.11.60','3.1.95.11.60','3.1.96.11.60')"},
        {Tabela::A2019, Coluna::Atual, 16,
         "((B.CATEC LIKE '3.1.90.01%') OR (B.CATEC LIKE '3.1.90.03%') OR (B.CATEC LIKE '3.1.90.05%') OR "
         "(B.CATEC LIKE '3.1.95.01%') OR (B.CATEC LIKE '3.1.95.03%') OR (B.CATEC LIKE '3.1.95.05%') OR "
         "(B.CATEC LIKE '3.1.96.01%') OR (B.CATEC LIKE '3.1.96.03%') OR (B.CATEC LIKE '3.1.96.05%'))"},
        {Tabela::A2019, Coluna::Anterior, 16,
         "((B.CATEC LIKE '3.1.90.92.02%') OR (B.CATEC LIKE '3.1.90.92.06%') OR (B.CATEC LIKE '3.1.90.92.12%') OR "
         "(B.CATEC LIKE '3.1.90.01%') OR (B.CATEC LIKE '3.1.90.03%') OR (B.CATEC LIKE '3.1.90.09%') OR "
         "(B.CATEC LIKE '3.1.90.05%'))"},
        {Tabela::A2020N, Coluna::Anterior, 13,
         "((B.CATEC LIKE '3.1.90.94.15%') OR (B.CATEC LIKE '3.1.95.94.15%') OR (B.CATEC LIKE '3.1.96.94.15%'))"},
        {Tabela::A2020N, Coluna::Atual, 13, "(B.CATEC LIKE '-1')"},
        {Tabela::A2020N, Coluna::Tardia, 13, "(B.CATEC LIKE '-1')"},
        {Tabela::A2020N, Coluna::Atual, 4, "B.CATEC = '3.1.90.11.75'"},
        {Tabela::A2020N, Coluna::Tardia, 4,
         "((B.CATEC LIKE '3.1.72.11.75%') OR (B.CATEC LIKE '3.1.73.11.75%') OR (B.CATEC LIKE '3.1.74.11.75%') OR "
         "(B.CATEC LIKE '3.1.90.11.75%') OR B.CATEC = '3.1.71.11.75')"},
        {Tabela::A2020N, Coluna::Atual, 1,
         "(((B.CATEC LIKE '3.1.90.11%') OR (B.CATEC LIKE '3.1.95.11%') OR (B.CATEC LIKE '3.1.96.11%')) AND "
         "(B.CATEC NOT LIKE '_._.__.__.75%'))"},
        {Tabela::A2020N, Coluna::Anterior, 1,
         "(((B.CATEC LIKE '3.1.90.11%') OR (B.CATEC LIKE '3.1.95.11%') OR (B.CATEC LIKE '3.1.96.11%')) AND "
         "(B.CATEC NOT LIKE '_._.__.__.60%'))"},
        {Tabela::A2020N, Coluna::Tardia, 8,
         "((B.CATEC LIKE '3.1.71.16%') OR (B.CATEC LIKE '3.1.71.67%') OR (B.CATEC LIKE '3.1.71.96%') OR "
         "(B.CATEC LIKE '3.1.72.16%') OR (B.CATEC LIKE '3.1.72.67%') OR (B.CATEC LIKE '3.1.72.96%') OR "
         "(B.CATEC LIKE '3.1.73.16%') OR (B.CATEC LIKE '3.1.73.67%') OR (B.CATEC LIKE '3.1.73.96%') OR "
         "(B.CATEC LIKE '3.1.74.16%') OR (B.CATEC LIKE '3.1.74.67%') OR (B.CATEC LIKE '3.1.74.96%') OR "
         "(B.CATEC LIKE '3.1.90.16%') OR (B.CATEC LIKE '3.1.90.67%') OR (B.CATEC LIKE '3.1.90.96%') OR "
         "(B.CATEC LIKE '3.1.95.16%') OR (B.CATEC LIKE '3.1.95.67%') OR (B.CATEC LIKE '3.1.95.96%') OR "
         "(B.CATEC LIKE '3.1.96.16%') OR (B.CATEC LIKE '3.1.96.67%') OR (B.CATEC LIKE '3.1.96.96%') OR "
         "(B.CATEC LIKE '3.1.20.01.01%') OR (B.CATEC LIKE '3.1.20.03.01%') OR (B.CATEC LIKE '3.1.71.70.0%') OR "
         "(B.CATEC LIKE '3.1.73.70.0%') OR (B.CATEC LIKE '3.1.74.70.0%'))"},
        {Tabela::A2020X, Coluna::Anterior, 2,
         "((B.CATEC LIKE '3.1.71.04%') OR (B.CATEC LIKE '3.1.72.04%') OR (B.CATEC LIKE '3.1.73.04%') OR "
         "(B.CATEC LIKE '3.1.74.04%') OR (B.CATEC LIKE '3.1.90.04%') OR (B.CATEC LIKE '3.1.95.04%') OR "
         "(B.CATEC LIKE '3.1.96.04%'))"},
        {Tabela::A2020X, Coluna::Atual, 14,
         "((B.CATEC LIKE '3.1.71.94.98%') OR (B.CATEC LIKE '3.1.71.13.11%') OR (B.CATEC LIKE '3.1.72.94.98%') OR "
         "(B.CATEC LIKE '3.1.72.13.11%') OR (B.CATEC LIKE '3.1.73.94.98%') OR (B.CATEC LIKE '3.1.73.13.11%') OR "
         "(B.CATEC LIKE '3.1.74.94.98%') OR (B.CATEC LIKE '3.1.74.13.11%') OR (B.CATEC LIKE '3.1.90.94.98%') OR "
         "(B.CATEC LIKE '3.1.90.13.11%') OR (B.CATEC LIKE '3.1.95.94.98%') OR (B.CATEC LIKE '3.1.95.13.11%') OR "
         "(B.CATEC LIKE '3.1.96.94.98%') OR (B.CATEC LIKE '3.1.96.13.11%'))"},
        {Tabela::A2020X, Coluna::Anterior, 14,
         "((B.CATEC LIKE '3.1.90.94.16%') OR (B.CATEC LIKE '3.1.90.13.11%') OR (B.CATEC LIKE '3.1.95.94.16%') OR "
         "(B.CATEC LIKE '3.1.95.13.11%') OR (B.CATEC LIKE '3.1.96.94.16%') OR (B.CATEC LIKE '3.1.96.13.11%'))"},
        {Tabela::A2021, Coluna::Atual, 7,
         "((B.CATEC LIKE '3.1.71.08%') OR (B.CATEC LIKE '3.1.72.08%') OR (B.CATEC LIKE '3.1.73.08%') OR "
         "(B.CATEC LIKE '3.1.74.08%') OR (B.CATEC LIKE '3.1.90.08%') OR (B.CATEC LIKE '3.1.95.08%') OR "
         "(B.CATEC LIKE '3.1.96.08%') OR (B.CATEC LIKE '3.3.71.08%') OR (B.CATEC LIKE '3.3.72.08%') OR "
         "(B.CATEC LIKE '3.3.73.08%') OR (B.CATEC LIKE '3.3.74.08%') OR (B.CATEC LIKE '3.3.90.08%') OR "
         "(B.CATEC LIKE '3.3.95.08%') OR (B.CATEC LIKE '3.3.96.08%'))"},
        {Tabela::A2021, Coluna::Anterior, 4, "B.CATEC = '3.1.90.11.75'"},
        {Tabela::A2021, Coluna::Anterior, 5,
         "((B.CATEC LIKE '3.1.90.07%') OR (B.CATEC LIKE '3.1.90.13%') OR (B.CATEC LIKE '3.1.91.07%') OR "
         "(B.CATEC LIKE '3.1.91.13%') OR (B.CATEC LIKE '3.1.95.07%') OR (B.CATEC LIKE '3.1.95.13%') OR "
         "(B.CATEC LIKE '3.1.96.07%') OR (B.CATEC LIKE '3.1.96.13%'))"},
    };
    // The whole text is compared, brackets and order included. On failure the table is shown by
    // its number, since the enumeration has no printed form here.
    for (const Caso &c : casos)
        EXPECT_EQ(r(c.t, c.c, c.linha), QLatin1String(c.esperado)) << static_cast<int>(c.t) << " " << c.linha;
    // Lines a catalogue lacks are absent from its table.
    EXPECT_TRUE(modelo_sp::CondicaoElemento(Tabela::A2020X, Coluna::Atual, 13).vazia());
    EXPECT_TRUE(modelo_sp::CondicaoElemento(Tabela::A2021, Coluna::Anterior, 13).vazia());
    EXPECT_TRUE(modelo_sp::CondicaoElemento(Tabela::A2019, Coluna::Atual, 12).vazia());
}

TEST(Rgf1SP, StatementsBySplitJournalAndPensionFund)
{
    // 2020 "N", September on: the early list up to August, the late list
    // after it and in the "RE" row.
    ContextoMontagem ctx = contexto(2020, Layout::Tribunal, "SP", "09");
    const db::Sql ss = *ModelosRgf1::GetFiltro(ctx, 13, true, rcl::Passada::AnoAtual, 9);
    const QString s = ss.texto();
    // One monthly SELECT for each half.
    EXPECT_EQ(s.count("SELECT right('00'||EXTRACT(MONTH FROM A.DATAE),2) MES"), 2);
    EXPECT_TRUE(s.contains("AND EXTRACT(MONTH FROM A.DATAE) <= ? ")) << s.toStdString();
    EXPECT_TRUE(s.contains("AND EXTRACT(MONTH FROM A.DATAE) > ? AND EXTRACT(MONTH FROM A.DATAE) <= ? "));
    // August (up to, then after it) and September, in the order they are compared.
    ASSERT_GE(ss.valores().size(), 3u);
    // The limits are bound as 64-bit integers: the first half runs up to 8, the second is above 8
    // and up to 9. August therefore falls in the first half only and no month is counted twice.
    EXPECT_EQ((db::Valores{ss.valores()[0], ss.valores()[1], ss.valores()[2]}),
              (db::Valores{qint64(8), qint64(8), qint64(9)}));
    const QString s2 = ModelosRgf1::GetFiltro(ctx, 2, true, rcl::Passada::AnoAtual, 9)->texto();
    const int re = s2.indexOf("SELECT 'RE'");
    // Inside the 'RE' row the element is read under alias Z, so the late list has to be rendered
    // for that alias too.
    EXPECT_TRUE(s2.mid(re).contains("Z.CATEC LIKE '3.1.71.04%'")) << s2.toStdString();
    // Everything before the first UNION ALL is the early half, which must not have the late
    // pattern.
    EXPECT_FALSE(s2.left(s2.indexOf("UNION ALL")).contains("3.1.71.04%"));
    // August, and the previous year: one list.
    for (const auto &[atual, mes] : {std::pair{true, 8}, std::pair{false, 10}}) {
        // With August as the month there is nothing after it to split off. The previous-year pass
        // gets one list even for month 10, so the split belongs to the current year alone.
        const QString u = ModelosRgf1::GetFiltro(contexto(2020, Layout::Tribunal, "SP", "08"), 2, atual,
                                                       atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, mes)
                              ->texto();
        EXPECT_EQ(u.count("SELECT right('00'||EXTRACT(MONTH FROM A.DATAE),2) MES"), 1) << mes;
        EXPECT_FALSE(u.contains("3.1.71.04%")) << mes;
    }
    // Layout "X" has one list for every month.
    EXPECT_EQ(
        ModelosRgf1::GetFiltro(contexto(2020, Layout::TribunalX, "SP", "09"), 2, true, rcl::Passada::AnoAtual, 9)
            ->texto()
            .count("SELECT right('00'||EXTRACT(MONTH FROM A.DATAE),2) MES"),
        1);

    // Line 16: the pension fund's entities whatever the scope; the
    // remainders' flag 'S' in 2019, 2020 "N" and 2021, FILTRO_EXTRA in "X".
    struct Caso {
        // The cases cover each court layout with its own way of choosing the flag; 2021 is taken
        // from the previous year because its current year uses the journal instead.
        int ano;
        Layout layout;
        bool atual;
        const char *extra;
    } casos[] = {{2019, Layout::Tribunal, true, "S"},
                 {2020, Layout::Tribunal, true, "S"},
                 {2021, Layout::Tribunal, false, "S"},
                 {2020, Layout::TribunalX, true, "N"}};
    for (const Caso &c : casos) {
        // December is the month that tells the two sources of the flag apart: the "X" layout binds
        // 'N' there, while the fixed flag stays 'S'.
        ContextoMontagem x = contexto(c.ano, c.layout, "SP", "12");
        x.TipoEntidade = FiltroEntidade::Unidade;
        // A single unit is set so that its code "5" would turn up among the values if the run's
        // own condition were still applied.
        x.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::Unidade, "5"};
        const db::Sql q = *ModelosRgf1::GetFiltro(
            x, 16, c.atual, c.atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, 12);
        // The unit is not among its values.
        EXPECT_EQ(test::Vezes(q, QString("5")), 0) << c.ano << LetraLayout(c.layout).toStdString();
        // Looked for as a number as well as text, since the count goes by typed values and would
        // miss the other form.
        EXPECT_EQ(test::Vezes(q, qint64(5)), 0) << c.ano << LetraLayout(c.layout).toStdString();
        EXPECT_TRUE(q.texto().contains("C.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8)"));
        EXPECT_TRUE(q.texto().contains("WHERE Y.EXTRA = ?")) << c.ano << LetraLayout(c.layout).toStdString();
        // Two, one for each EXTRA placeholder of the 'RE' row.
        EXPECT_EQ(test::Vezes(q, QString(c.extra)), 2) << c.ano << LetraLayout(c.layout).toStdString();
        EXPECT_TRUE(q.texto().contains("P.IE NOT IN ('14','34')"));
        EXPECT_TRUE(q.texto().contains("(P.BALCO LIKE '451320299%')"));
        // The other lines keep the unit.
        EXPECT_FALSE(ModelosRgf1::GetFiltro(x, 15, c.atual,
                                                  c.atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, 12)
                         ->valores()
                         .empty());
    }

    // 2021, current year: line 16 from the journal blocks, with the IE
    // exclusion only when the reference-month filter is forced; the
    // legislative profile reads the council's resource groups.
    ContextoMontagem c21 = contexto(2021, Layout::Tribunal, "SP", "06");
    const QString b = ModelosRgf1::GetFiltro(c21, 16, true, rcl::Passada::AnoAtual, 6)->texto();
    EXPECT_TRUE(b.contains("C2D") && b.contains("VINGRUPO IN ('603','605')")) << b.toStdString();
    EXPECT_FALSE(b.contains("C.IE NOT IN"));
    // The journal form has no row for remainders.
    EXPECT_FALSE(b.contains("'RE'"));
    c21.RGF_FORCA_MES_REFERENCIA = true;
    // The journal form is kept in the previous-year pass as long as the third argument is true.
    // The exclusion is spelled here with alias C and a blank after the comma, unlike the P.IE text
    // above, so the two literals are not interchangeable.
    EXPECT_TRUE(ModelosRgf1::GetFiltro(c21, 16, true, rcl::Passada::AnoAnterior, 7)
                    ->texto()
                    .contains(" AND C.IE NOT IN ('14', '34') "));
    // Put back so that the legislative checks below see the change of scope alone.
    c21.RGF_FORCA_MES_REFERENCIA = false;
    c21.TipoEntidade = FiltroEntidade::Legislativo;
    const QString bl = ModelosRgf1::GetFiltro(c21, 16, true, rcl::Passada::AnoAtual, 6)->texto();
    EXPECT_TRUE(bl.contains("VINGRUPO IN ('604','606')"));
    // The council's groups 604 and 606 replace 603 and 605 and are not added to them.
    EXPECT_FALSE(bl.contains("'603'"));
    // The account condition stays in the statement but holds '-1' without a wildcard, so that part
    // finds nothing for this scope.
    EXPECT_TRUE(bl.contains("(C.BALCO LIKE '-1')"));
    // Previous year, legislative: nothing.
    const QString pl = ModelosRgf1::GetFiltro(c21, 16, false, rcl::Passada::AnoAnterior, 7)->texto();
    // Both the account and the element are blocked, so neither part of the previous-year statement
    // can bring in an amount.
    EXPECT_TRUE(pl.contains("(P.BALCO LIKE '-1')") && pl.contains("(B.CATEC LIKE '-1')")) << pl.toStdString();
    const QString l6 = ModelosRgf1::GetFiltro(c21, 6, true, rcl::Passada::AnoAtual, 6)->texto();
    EXPECT_TRUE(l6.contains("VINGRUPO IN ('604','606')") && l6.contains(" AND D.TIPO = 2 ")) << l6.toStdString();
}
