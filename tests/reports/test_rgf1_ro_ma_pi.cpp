// The RO, MA and PI layouts of the personnel-expenditure annex without a
// database: catalogues and formulas as the court's tables give them, the
// element tables of 2019 and of 2020/2021, the state lines switched by RO's
// flags, the revenue query, the link lists and the remainders' flag.

#include "CatalogoRgf1Teste.h"
#include "ModeloRoMaPi.h"
#include "ModelosRgf1.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rgf1;
using test::LinhaEsperada;
using test::confere;
using test::confereSomas;

namespace {

using L = std::vector<QString>;

// Builds the context the tests start from, in the court layout. June is the default month because
// it splits the twelve-month window between two years: January to June of the report's year, July
// to December of the one before. Both passes then have months to read. Tests that need a window
// inside a single year pass "12".
ContextoMontagem contexto(int ano, const char *uf, const char *mes = "06")
{
    // toInt reads base 10, so the leading zero of "06" is harmless and gives 6. Text that is not a
    // number would give month 0.
    return ContextoDoMes(ano, QString::fromLatin1(uf), rcl::Layout::Tribunal, QString::fromLatin1(mes).toInt());
}

// The lines the three states share, 1 to 15 (28 of RO 2020/2021 after 10).
std::vector<LinhaEsperada> comuns(const char *niveis15, bool com28)
{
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
    };
    // It has to be added here, before the deductions are appended, because its level 1.4.0 belongs
    // to the gross group although its code is 28.
    if (com28)
        v.push_back({28, "1.4.0", "    Despesa com Pessoal não Executada Orçamentariamente", "MANUAL", "1"});
    const std::vector<LinhaEsperada> resto = {
        {11, "2.0.0", "DESPESAS NÃO COMPUTADAS (II) (§1º do art. 19 da LRF)", "SOMA", "1"},
        {12, "2.1.0", "    Indenizações por Demissão e Incentivos à Demissão Voluntária", "SQL", "1"},
        {13, "2.2.0", "    Decorrentes de Decisão Judicial de período anterior ao da apuração", "SQL", "1"},
        {14, "2.3.0", "    Despesas de Exercícios Anteriores de período anterior ao da apuração", "SQL", "1"},
        {15, niveis15, "    Inativos e Pensionistas com Recursos Vinculados", "SQL", "1"},
    };
    v.insert(v.end(), resto.begin(), resto.end());
    return v;
}

// The net-revenue group from its first code.
std::vector<LinhaEsperada> grupoRcl(int c, bool de2019)
{
    // The 2019 group has seven rows, the later one eight. The extra row, the bench amendments at c
    // + 2, pushes every row after it one code up and renumbers the roman numerals in the titles.
    // With c = 20 the alert limit is code 26 in 2019 and 27 afterwards; with c = 18 it is 24 and
    // then 25.
    if (de2019)
        return {
            {c, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
            {c + 1, "2.0.0", "(-) Transferências obrigatórias da União relativas às emendas individuais(V) (§13, art. 166 da CF)", "SOMA", "1"},
            {c + 2, "3.0.0", "=RECEITA CORRENTE LÍQUIDA AJUSTADA (VI)", "SOMA", "1"},
            {c + 3, "4.0.0", "DESPESA TOTAL COM PESSOAL - DTP (VII) = (III a + III b)", "SOMA", "2"},
            {c + 4, "5.0.0", "LIMITE MÁXIMO (VIII) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
            {c + 5, "6.0.0", "LIMITE PRUDENCIAL (IX) =  (0,95 x VIII) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
            {c + 6, "7.0.0", "LIMITE DE ALERTA (X) =  (0,90 x VIII) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
        };
    return {
        {c, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
        {c + 1, "2.0.0", "(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ", "SOMA", "1"},
        {c + 2, "3.0.0", "(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)", "SOMA", "1"},
        {c + 3, "4.0.0", "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)", "SOMA", "1"},
        {c + 4, "5.0.0", "DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)", "SOMA", "2"},
        {c + 5, "6.0.0", "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
        {c + 6, "7.0.0", "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
        {c + 7, "8.0.0", "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
    };
}

// Lets a catalogue be written as shared rows + state rows + revenue group. The order of the
// operands is the order of the rows. The left side is taken by value, so the temporaries of a
// chain are extended and the named state lists, always on the right, stay unchanged for the next
// year.
std::vector<LinhaEsperada> operator+(std::vector<LinhaEsperada> a, const std::vector<LinhaEsperada> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The row of months has code 0 and closes each state's list, so it stands between the net
// expenditure and the revenue group: codes 19, 0, 20 for RO and 17, 0, 18 for MA and PI.
const LinhaEsperada kMeses = {0, "0.0.0", "MESES", "MES", "1"};

// Gives the SQL text of a line for one of the two passes. The bound values are dropped, so a test
// that checks them calls GetFiltro itself.
QString texto(const ContextoMontagem &ctx, int linha, bool atual)
{
    // The flag, the pass and the month have to change together: the current year goes with
    // ctx.MES, the previous year with ctx.MESES_ANO_ANTERIOR.
    return ModelosRgf1::GetFiltro(ctx, linha, atual, atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior,
                                        atual ? ctx.MES : ctx.MESES_ANO_ANTERIOR)
        ->texto();
}

} // namespace

TEST(Rgf1RoMaPi, CataloguesAndFormulasOfEachCell)
{
    // RO has three state lines, so its net expenditure is code 19 and the revenue group starts at
    // 20.
    const std::vector<LinhaEsperada> ro = {
        {16, "2.6.0", "    IRRF Pessoal ativo(Parecer Prévio nº056/2002/TCE-RO)", "SQL", "1"},
        {17, "2.7.0", "    PACS/PSF (Parecer Prévio nº177/2003/TCE-RO)", "SQL", "1"},
        {18, "2.8.0", "    Verbas Indenizadoras (Subs, abono, férias, licençam 1/3 de férias)", "SQL", "1"},
        {19, "3.0.0", "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)", "SOMA", "2"},
        kMeses,
    };
    // With one state line, the net expenditure is code 17 and the revenue group starts at 18; the
    // same holds for PI below.
    const std::vector<LinhaEsperada> ma = {
        {16, "2.5.0", "    Decisão PL –TCE nº 15/2004", "SQL", "1"},
        {17, "3.0.0", "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)", "SOMA", "2"},
        kMeses,
    };
    const std::vector<LinhaEsperada> pi = {
        {16, "2.5.0", "    Programas com Saúde(Acordão 1.153/2014 TCE-PI)", "SQL", "1"},
        {17, "3.0.0", "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)", "SOMA", "2"},
        kMeses,
    };
    // RO: 20 lines of expenditure (21 with line 28), the months row, then
    // codes 20 to 26 (2019) or 27; MA and PI: 18 rows, codes 18 to 24 or 25.
    confere(contexto(2019, "RO"), comuns("2.5.0", false) + ro + grupoRcl(20, true), 20);
    confere(contexto(2020, "RO"), comuns("2.5.0", true) + ro + grupoRcl(20, false), 21);
    confere(contexto(2021, "RO"), comuns("2.5.0", true) + ro + grupoRcl(20, false), 21);
    confere(contexto(2019, "MA"), comuns("2.4.0", false) + ma + grupoRcl(18, true), 18);
    confere(contexto(2020, "MA"), comuns("2.4.0", false) + ma + grupoRcl(18, false), 18);
    confere(contexto(2021, "MA"), comuns("2.4.0", false) + ma + grupoRcl(18, false), 18);
    confere(contexto(2019, "PI"), comuns("2.4.0", false) + pi + grupoRcl(18, true), 18);
    confere(contexto(2020, "PI"), comuns("2.4.0", false) + pi + grupoRcl(18, false), 18);
    confere(contexto(2021, "PI"), comuns("2.4.0", false) + pi + grupoRcl(18, false), 18);

    const std::vector<std::pair<int, const char *>> ro2019 = {
        {2, "3+4+5+"}, {6, "7+8+9+"}, {1, "2+6+10+"}, {11, "12+13+14+15+16+17+18+"}, {19, "1+11-"}};
    const std::vector<std::pair<int, const char *>> ro2021 = {
        {2, "3+4+5+"}, {6, "7+8+9+"}, {1, "2+6+10+"}, {11, "12+13+14+15+16+17+18+28+"}, {19, "1+11-"}};
    const std::vector<std::pair<int, const char *>> mapi = {
        {2, "3+4+5+"}, {6, "7+8+9+"}, {1, "2+6+10+"}, {11, "12+13+14+15+16+"}, {17, "1+11-"}};
    confereSomas(contexto(2019, "RO"), ro2019);
    confereSomas(contexto(2020, "RO"), ro2019);
    confereSomas(contexto(2021, "RO"), ro2021);
    for (int ano : {2019, 2020, 2021}) {
        confereSomas(contexto(ano, "MA"), mapi);
        confereSomas(contexto(ano, "PI"), mapi);
    }
}

// Line 28 of RO: shown in 2020 but in no sum; added to line 11 in 2021.
TEST(Rgf1RoMaPi, TypedLineEntersTheSumsOf2021Only)
{
    for (int ano : {2020, 2021}) {
        const ContextoMontagem ctx = contexto(ano, "RO");
        LinhasRgf1 linhas = ModelosRgf1::SetLinhasRelatorio(ctx);
        // Only the lines that take their value from a query or from typing are filled. The SOMA
        // lines are left for SetSomaLinhas, so what is read from them later was computed by the
        // formulas.
        for (LinhaRgf1 &l : linhas) {
            if (l.FILTRO == QLatin1String("SQL") || l.FILTRO == QLatin1String("MANUAL")) {
                l.mes(12) = Decimal::deInteiro(l.CODIGO); // line k holds k
                l.TOTAL = Decimal::deInteiro(l.CODIGO);
            }
        }
        ModelosRgf1::SetSomaLinhas(ctx, linhas);
        auto valor = [&](int codigo) {
            for (const LinhaRgf1 &l : linhas)
                if (l.CODIGO == codigo)
                    return l.TOTAL;
            return Decimal::deInteiro(-1);
        };
        // I = 3+4+5 + 7+8+9 + 10 = 46; II = 12+..+18 = 105, plus 28 in 2021.
        EXPECT_EQ(valor(1), Decimal::deInteiro(46)) << ano;
        EXPECT_EQ(valor(11), Decimal::deInteiro(ano == 2021 ? 133 : 105)) << ano;
        EXPECT_EQ(valor(19), Decimal::deInteiro(ano == 2021 ? -87 : -59)) << ano;
        // The typed value itself has to survive the summing, whether or not a formula reads it.
        EXPECT_EQ(valor(28), Decimal::deInteiro(28)) << ano;
    }
}

TEST(Rgf1RoMaPi, ElementTablesOf2019And2020)
{
    // Lists the tables name, as patterns in order (B: the commitment's own
    // element; CB: the national one when there is one).
    const L a3 = {"3.1.__.04%", "3.1.__.07%", "3.1.__.08%", "3.1.__.11%", "3.1.90.12%", "3.1.__.16%", "3.1.90.17%",
                  "3.1.__.67%", "3.1.__.96%", "3.1.__.99%", "3.1.__.91.01%", "3.1.__.91.02%", "3.1.__.91.08%",
                  "3.1.__.91.11%", "3.1.__.91.14%", "3.1.__.91.17%", "3.1.__.91.20%", "3.1.__.91.25%", "3.1.__.91.26%",
                  "3.1.__.91.27%", "3.1.__.91.97%", "3.1.__.91.99%", "3.1.__.94.01%", "3.1.__.94.02%", "3.1.__.94.14%",
                  "3.1.__.94.15%", "3.1.__.94.99%", "3.1.71.70%", "3.1.__.92%"};
    const L a4 = {"3.1.__.13%", "3.1.__.91.5%", "3.1.__.92.13%", "3.1.__.94.51%"};
    const L a5 = {"3.1.__.05.01%", "3.1.__.05.03%", "3.1.__.05.04%", "3.1.__.05.09%", "3.1.__.05.99%", "3.1.__.09%",
                  "3.1.__.92.05%"};
    const L a7 = {"3.1.__.01%", "3.1.__.91.09%", "3.1.__.91.12%", "3.1.__.91.15%", "3.1.__.91.18%", "3.1.__.91.23%",
                  "3.1.__.91.24%", "3.1.__.91.28%", "3.1.__.91.29%", "3.1.__.92.01%", "3.1.__.92.03%", "3.1.__.94.03%",
                  "3.1.__.94.04%"};
    const L a8 = {"3.1.__.03%", "3.1.__.91.10%", "3.1.__.91.13%", "3.1.__.91.16%", "3.1.__.91.19%", "3.1.__.91.3%",
                  "3.1.__.92.59%", "3.1.__.94.06%", "3.1.__.94.13%"};
    const L a9 = {"3.1.__.05.05%", "3.1.__.05.06%", "3.1.__.05.07%", "3.1.__.05.08%"};
    const L c20_3f = {"3.1.90.05.01%", "3.1.90.05.03%", "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%",
                      "3.1.90.05.98%", "3.1.90.05.99%", "3.1.90.92.05%"};
    const L c20_6 = {"3.1.90.05.05%", "3.1.90.05.06%", "3.1.90.05.07%", "3.1.90.05.08%", "3.1.90.05.98%", "3.1.90.05.99%"};
    const L c20_6f = {"3.1.90.05.05%", "3.1.90.05.06%", "3.1.90.05.07%", "3.1.90.05.08%"};
    const L c20_11f = {"3.1.90.01%", "3.1.90.03%", "3.1.90.05%"};
    // This is c20_11f with the three 92 patterns added. c21_11 below is this list without its two
    // 05 patterns, and the table expects it for RO in the current year of 2021 only; RO's previous
    // year of 2021 still has the full list.
    const L c20_11 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.05%", "3.1.90.92.01%", "3.1.90.92.03%", "3.1.90.92.05%"};
    const L c21_11 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.92.01%", "3.1.90.92.03%"};
    const L ro10 = {"3.3.__.34%", "3.1.__.34%"};
    const L mapi10 = {"3.3.__.34%", "3.1.__.34%", "3.3.90.92.34%"};
    const L c20_7 = {"3.3.__.34%", "3.3.90.92.34%"};
    struct Caso {
        const char *uf;
        int ano, linha;
        bool atual;
        L padroes;
    } casos[] = {
        // 2019, previous year: the A-lists, the same for the three states.
        {"RO", 2019, 3, false, a3}, {"MA", 2019, 3, false, a3}, {"PI", 2019, 4, false, a4}, {"RO", 2019, 5, false, a5},
        {"MA", 2019, 7, false, a7}, {"PI", 2019, 8, false, a8}, {"RO", 2019, 9, false, a9},
        // 2019, current year: the common conditions, lines 5, 9 and 15 as of the previous year.
        {"RO", 2019, 5, true, c20_3f}, {"PI", 2019, 9, true, c20_6f}, {"MA", 2019, 15, true, c20_11f},
        {"RO", 2019, 15, true, c20_11f},
        {"RO", 2019, 10, true, ro10}, {"RO", 2019, 10, false, ro10}, {"MA", 2019, 10, false, mapi10},
        {"PI", 2019, 10, true, mapi10},
        {"MA", 2019, 12, false, {"3.1.__.94%"}}, {"PI", 2019, 13, true, {"3.1.__.91%"}}, {"RO", 2019, 14, false, {"3.1.__.92%"}},
        // 2020 and 2021.
        {"RO", 2020, 9, true, c20_6}, {"RO", 2021, 9, true, c20_6}, {"RO", 2021, 9, false, c20_6f},
        {"RO", 2020, 10, true, ro10}, {"RO", 2021, 10, false, ro10}, {"MA", 2020, 10, true, c20_7}, {"PI", 2021, 10, false, c20_7},
        {"RO", 2020, 15, true, c20_11}, {"RO", 2021, 15, true, c21_11}, {"RO", 2021, 15, false, c20_11},
        {"MA", 2021, 15, true, c20_11}, {"PI", 2021, 15, false, c20_11f}, {"PI", 2020, 5, true, {"3.1.90.05.01%", "3.1.90.05.03%",
        "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%", "3.1.90.92.05%"}},
    };
    // The state and the year go in twice, through the context and as arguments of their own, and
    // both come from the same case so that they agree.
    for (const Caso &c : casos) {
        const ContextoMontagem ctx = contexto(c.ano, c.uf);
        EXPECT_EQ(modelo_ro_ma_pi::CondicaoElemento(ctx, c.uf, c.ano, c.linha, c.atual).padroes(), c.padroes)
            << c.uf << c.ano << " line " << c.linha << (c.atual ? " current" : " previous");
    }

    // RO drops patterns of the common lists: line 3 of 2019's current year,
    // line 4 of 2019's current year and of 2020/2021's previous year.
    const ContextoMontagem ro = contexto(2019, "RO");
    const L l1 = TDmMontaAnexoRgf1::filtrosComuns2020(ro, 1, true).RGF_FILTRO_ELEMENTO.padroes();
    const L l2 = TDmMontaAnexoRgf1::filtrosComuns2020(ro, 2, true).RGF_FILTRO_ELEMENTO.padroes();
    L l1ro = l1, l2ro = l2;
    // find's result goes straight into erase, so each pattern named here and in the next loop must
    // be present in the common list. Whoever takes a pattern out of the common list has to take it
    // out here too.
    for (const char *p : {"3.1.90.92.98%", "3.1.90.94.98%", "3.1.91.92.04%", "3.1.91.92.98%", "3.1.91.94.98%"})
        l1ro.erase(std::find(l1ro.begin(), l1ro.end(), QString::fromLatin1(p)));
    for (const char *p : {"3.1.91.92.05%", "3.1.91.92.06%", "3.1.91.92.07%", "3.1.91.92.08%", "3.1.91.92.09%",
                          "3.1.91.92.10%", "3.1.91.92.11%", "3.1.91.92.12%", "3.1.91.92.51%"})
        l2ro.erase(std::find(l2ro.begin(), l2ro.end(), QString::fromLatin1(p)));
    // The sizes pin the common lists as well: 69 + 5 removed means list 1 has 74 patterns, and 10
    // + 9 means list 2 has 19. A pattern added to a common list fails here first, before the table
    // runs.
    ASSERT_EQ(l1ro.size(), 69u);
    ASSERT_EQ(l2ro.size(), 10u);
    // The cases refer to the four lists above and do not copy them, so those lists must stay alive
    // and unchanged while the table is in use.
    struct Retirada {
        const char *uf;
        int ano, linha;
        bool atual;
        const L &padroes;
    } retiradas[] = {
        {"RO", 2019, 3, true, l1ro}, {"MA", 2019, 3, true, l1}, {"RO", 2020, 3, true, l1},
        {"RO", 2019, 4, true, l2ro}, {"PI", 2019, 4, true, l2}, {"RO", 2020, 4, true, l2}, {"RO", 2020, 4, false, l2ro},
        {"RO", 2021, 4, false, l2ro}, {"RO", 2021, 4, true, l2}, {"MA", 2020, 4, false, l2},
    };
    for (const Retirada &r : retiradas)
        EXPECT_EQ(modelo_ro_ma_pi::CondicaoElemento(contexto(r.ano, r.uf), r.uf, r.ano, r.linha, r.atual).padroes(), r.padroes)
            << r.uf << r.ano << " line " << r.linha << (r.atual ? " current" : " previous");

    // The A-lists read the commitment's own element where the table says B,
    // and A3's exclusions bind to the whole list.
    const ContextoMontagem ma = contexto(2019, "MA");
    // Rendered to text because padroes() shows neither which column a pattern reads nor the
    // exclusions.
    const QString r3 = anexo::Renderiza(modelo_ro_ma_pi::CondicaoElemento(ma, "MA", 2019, 3, false));
    EXPECT_TRUE(r3.contains("(B.CATEC LIKE '3.1.__.07%')"));
    EXPECT_TRUE(r3.contains("(COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.1.__.91.01%')"));
    EXPECT_TRUE(r3.endsWith(" AND ((COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.01%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.03%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.05%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.13%') AND "
                            "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.59%')))"))
        << r3.toStdString();
    // One list can mix both columns: 09 reads the commitment's own element, while 92.05 reads the
    // national one and falls back to the own element when that is null.
    const QString r5 = anexo::Renderiza(modelo_ro_ma_pi::CondicaoElemento(ma, "MA", 2019, 5, false));
    EXPECT_TRUE(r5.contains("(B.CATEC LIKE '3.1.__.09%')"));
    EXPECT_TRUE(r5.contains("(COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.1.__.92.05%')"));
    EXPECT_TRUE(anexo::Renderiza(modelo_ro_ma_pi::CondicaoElemento(ma, "MA", 2019, 8, false)).contains("(B.CATEC LIKE '3.1.__.03%')"));
}

// RO's lines 16 to 18: the revenue query for the withheld income tax and,
// with "R", for the community-health programmes; each line off without its
// flag and in 2021's current year.
TEST(Rgf1RoMaPi, RoStateLinesFollowTheirFlags)
{
    // The form says which kind of query is expected and does not depend on whether the line is on.
    // A line that is off still has its full query, with a condition that matches nothing.
    enum Forma { Nada, Receita, Despesa };
    struct Caso {
        int ano, linha;
        bool atual;
        const char *irrf, *pacs, *verbas, *reDesp;
        Forma forma;
        bool ligado;
    } casos[] = {
        {2020, 16, true, "S", "N", "N", "", Receita, true},
        {2020, 16, false, "N", "S", "S", "R", Receita, false},
        {2021, 16, true, "S", "S", "S", "R", Receita, false},
        {2021, 16, false, "S", "S", "S", "R", Receita, true},
        {2019, 16, false, "S", "", "", "", Receita, true},
        {2020, 17, true, "N", "S", "N", "R", Receita, true},
        {2020, 17, true, "N", "S", "N", "D", Despesa, true},
        {2020, 17, false, "N", "S", "N", "", Despesa, true},
        {2020, 17, true, "S", "N", "S", "R", Receita, false},
        {2020, 17, true, "S", "N", "S", "D", Despesa, false},
        {2019, 17, true, "N", "S", "N", "D", Despesa, true},
        {2021, 17, true, "N", "S", "N", "R", Receita, false},
        {2021, 17, true, "N", "S", "N", "D", Despesa, false},
        {2021, 17, false, "N", "S", "N", "D", Despesa, true},
        {2020, 18, true, "N", "N", "S", "", Despesa, true},
        {2020, 18, false, "S", "S", "N", "", Despesa, false},
        {2021, 18, true, "N", "N", "S", "", Despesa, false},
        {2021, 18, false, "N", "N", "S", "", Despesa, true},
        {2019, 18, false, "N", "N", "S", "", Despesa, true},
    };
    for (const Caso &c : casos) {
        // A new context for each case, so no flag carries over from the one before.
        ContextoMontagem ctx = contexto(c.ano, "RO");
        ctx.IRRF = rcl::BandeiraSN(QString::fromLatin1(c.irrf));
        ctx.PACS = rcl::BandeiraSN(QString::fromLatin1(c.pacs));
        ctx.VERBAS = rcl::BandeiraSN(QString::fromLatin1(c.verbas));
        ctx.PACS_RECEITA = QLatin1String(c.reDesp) == QLatin1String("R");
        const QString s = texto(ctx, c.linha, c.atual);
        const std::string nome = std::to_string(c.ano) + " line " + std::to_string(c.linha) + (c.atual ? " current" : " previous");
        // An equality and not a plain check, so an expenditure case also fails if it gets the
        // revenue query.
        EXPECT_EQ(s.startsWith("WITH RECURSIVE PREVISAO_RECEITA AS ("), c.forma == Receita) << nome;
        // The revenue query has no remainders of its own; it supplies the 'RE' month as a constant
        // 0.
        EXPECT_EQ(s.contains("UNION ALL SELECT 'RE' AS MES, 0 as VALOR FROM CADCLI Y )"), c.forma == Receita) << nome;
        const char *marca = c.linha == 16   ? "(Y.CODRE LIKE '1113.03.1%')"
                            : c.linha == 18 ? "(B.CATEC LIKE '3.1.90.11.47%')"
                            : c.forma == Receita ? "(Y.FONCODIGO IN ('07','27','28')) AND (Y.FONRO IN (9, 10, 11))"
                                                 : "(C.FONCODIGO IN ('07','27','28')) AND (C.FONRO IN (9, 10, 11))";
        EXPECT_EQ(s.contains(marca), c.ligado) << nome << "\n" << s.toStdString();
        // The condition of a line that is off. Together with the check above, a query has to hold
        // exactly one of the two: the real condition or the one that matches nothing.
        const char *nada = c.forma == Receita ? "(Y.CODRE LIKE '-1%')" : "(B.CATEC LIKE '-1%')";
        EXPECT_EQ(s.contains(nada), !c.ligado) << nome;
    }

    // Line 17 as expenditure: the allocation's sources in every part, the
    // "RE" subquery reading them through its allocation Y.
    ContextoMontagem ctx = contexto(2020, "RO");
    ctx.PACS = true;
    const QString d = texto(ctx, 17, true);
    // The three strings differ in their aliases, so a count of 1 for each means that every part is
    // filtered and none is filtered twice.
    EXPECT_EQ(d.count("(C.FONCODIGO IN ('07','27','28')) AND (C.FONRO IN (9, 10, 11)) AND (B.CATEC LIKE '3.1%')"), 1);
    EXPECT_EQ(d.count("(Y.FONCODIGO IN ('07','27','28')) AND (Y.FONRO IN (9, 10, 11)) AND (Z.CATEC LIKE '3.1%')"), 1);
    EXPECT_EQ(d.count("(C.FONCODIGO IN ('07','27','28')) AND (C.FONRO IN (9, 10, 11)) AND (A.CATEC LIKE '3.1%')"), 1);
    // As revenue: the receipts and the deductions of those resources.
    ctx.PACS_RECEITA = true;
    const QString r = texto(ctx, 17, true);
    EXPECT_TRUE(r.contains("(X.FONCODIGO IN ('07','27','28')) AND (X.FONRO IN (9, 10, 11))"));
    EXPECT_TRUE(r.contains("INNER JOIN RECDIS X ON X.FICHA = Z.FICHADEDUZ"));
    // A deduction is chosen by its own code in Y: it starts with 9 but not with 999, 95 or 97, so
    // 91 passes and 95 does not. Its resource is tested on X, the record that FICHADEDUZ points
    // to.
    EXPECT_TRUE(r.contains("AND (Y.CODRE LIKE '9%') AND (Y.CODRE NOT LIKE '999%') AND (Y.CODRE NOT LIKE '95%') AND "
                           "(Y.CODRE NOT LIKE '97%')"));
    // The run's entity condition extends the revenue joins.
    ctx.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::Unidade, "7"};
    const db::Sql u = *ModelosRgf1::GetFiltro(ctx, 16, true, rcl::Passada::AnoAtual, 6);
    EXPECT_TRUE(u.texto().contains("ON Y.FICHA = Z.FICHA AND Y.EMPRESA = ? WHERE Y.EXTRA = 'N'"));
    // The unit in both revenue joins, the month (June) in both branches.
    EXPECT_EQ(u.valores().size(), 4u);
    // The unit was given as the text "7" and is expected as a number among the bound values.
    EXPECT_EQ(test::Vezes(u, qint64(7)), 2);
    EXPECT_EQ(test::Vezes(u, qint64(6)), 2);
}

// 2019's previous year of line 17 and PI's line 16 read the stored link
// lists, their items bound; an empty list matches nothing.
TEST(Rgf1RoMaPi, LinkListsAreBoundAndAnEmptyListMatchesNothing)
{
    ContextoMontagem ro = contexto(2019, "RO");
    ro.PACS = true;
    // Semicolons separate the items and the blank after one is trimmed: the second item is bound
    // as "07%", without a leading space.
    ro.FILTRO_PACS_2018.contas = "001002; 07";
    for (const char *reDesp : {"D", "R"}) {
        ro.PACS_RECEITA = QLatin1String(reDesp) == QLatin1String("R");
        const db::Sql s = *ModelosRgf1::GetFiltro(ro, 17, false, rcl::Passada::AnoAnterior, 7);
        // Two items, in each of the three parts (expenditure) or of the two
        // revenue members; besides them the month (July) of each months'
        // part, and the "RE" part's flag and year in both its queries.
        const bool despesa = QLatin1String(reDesp) == QLatin1String("D");
        EXPECT_EQ(test::Vezes(s, QString("001002%")), despesa ? 3 : 2) << reDesp;
        EXPECT_EQ(test::Vezes(s, QString("07%")), despesa ? 3 : 2) << reDesp;
        EXPECT_EQ(test::Vezes(s, qint64(7)), despesa ? 1 : 2) << reDesp;
        // As expenditure: 2 items in 3 parts make 6, plus 1 month, plus the flag and the year in
        // two queries, 4, in all 11. As revenue: 2 items in 2 members make 4, plus 2 months, in
        // all 6. The assertion stops the test here, so the indexing below stays in range.
        ASSERT_EQ(s.valores().size(), despesa ? 6u + 1u + 4u : 4u + 2u) << reDesp;
        // Placeholders are filled by position, so the values must be in the order in which the
        // question marks appear in the text. The link patterns come first, in the order of the
        // stored list.
        EXPECT_EQ(std::get<QString>(s.valores()[0]), "001002%");
        EXPECT_EQ(std::get<QString>(s.valores()[1]), "07%");
        if (QLatin1String(reDesp) == QLatin1String("D")) {
            // The link's group and code are joined and compared as one prefix. The items are
            // alternatives and so are bracketed together before the AND; otherwise the element
            // condition would apply to the last item only.
            EXPECT_TRUE(s.texto().contains("(((C.VINGRUPO||C.VINCODIGO) LIKE CAST(? AS VARCHAR(260))) OR "
                                          "((C.VINGRUPO||C.VINCODIGO) LIKE CAST(? AS VARCHAR(260)))) AND "
                                          "(B.CATEC LIKE '3.1%')"));
            EXPECT_TRUE(s.texto().contains("(((Y.VINGRUPO||Y.VINCODIGO) LIKE CAST(? AS VARCHAR(260))) OR "
                                          "((Y.VINGRUPO||Y.VINCODIGO) LIKE CAST(? AS VARCHAR(260)))) AND "
                                          "(Z.CATEC LIKE '3.1%')"));
        } else {
            EXPECT_TRUE(s.texto().contains("(((X.VINGRUPO||X.VINCODIGO) LIKE CAST(? AS VARCHAR(260))) OR "
                                          "((X.VINGRUPO||X.VINCODIGO) LIKE CAST(? AS VARCHAR(260))))"));
        }
        // Its current year reads the sources instead.
        EXPECT_EQ(test::Padroes(*ModelosRgf1::GetFiltro(ro, 17, true, rcl::Passada::AnoAtual, 6)), 0);
    }
    // Blanks and a separator only: text is there, but no item comes out of it.
    ro.FILTRO_PACS_2018.contas = " ; ";
    ro.PACS_RECEITA = false;
    const db::Sql vazio = *ModelosRgf1::GetFiltro(ro, 17, false, rcl::Passada::AnoAnterior, 7);
    EXPECT_EQ(test::Padroes(vazio), 0);
    EXPECT_EQ(vazio.texto().count("(1 = 0)"), 3);

    // PI keeps two lists, the new one for the current year and the old one for the previous year.
    // They hold different items, and different numbers of them, so that a swap shows.
    for (int ano : {2019, 2020, 2021}) {
        ContextoMontagem pi = contexto(ano, "PI");
        pi.FILTRO_PI_NOVO.contas = "001002";
        pi.FILTRO_PI_ANTIGO.contas = "003004;005006";
        const db::Sql novo = *ModelosRgf1::GetFiltro(pi, 16, true, rcl::Passada::AnoAtual, 6);
        // One item in three parts gives 3 patterns; the two items of the old list give 6 below.
        ASSERT_EQ(test::Padroes(novo), 3) << ano;
        EXPECT_EQ(std::get<QString>(novo.valores()[0]), "001002%");
        EXPECT_TRUE(novo.texto().contains(" AND ((((B.VINGRUPO||B.VINCODIGO) LIKE CAST(? AS VARCHAR(260)))) AND "
                                         "(COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.1%')) "));
        EXPECT_TRUE(novo.texto().contains(" AND ((((Z.VINGRUPO||Z.VINCODIGO) LIKE CAST(? AS VARCHAR(260)))) AND "
                                         "(COALESCE(Z.CATEC_STN, Z.CATEC) LIKE '3.1%')) "));
        EXPECT_TRUE(novo.texto().contains(" AND ((((A.VINGRUPO||A.VINCODIGO) LIKE CAST(? AS VARCHAR(260)))) AND "
                                         "(COALESCE(A.CATEC_STN, A.CATEC) LIKE '3.1%')) "));
        const db::Sql antigo = *ModelosRgf1::GetFiltro(pi, 16, false, rcl::Passada::AnoAnterior, 7);
        ASSERT_EQ(test::Padroes(antigo), 6) << ano;
        EXPECT_EQ(test::Vezes(antigo, QString("003004%")), 3) << ano;
        EXPECT_EQ(test::Vezes(antigo, QString("005006%")), 3) << ano;
        EXPECT_EQ(std::get<QString>(antigo.valores()[1]), "005006%");
        // Only the new list is emptied. The old one still has its items, so the check also shows
        // that the current year does not fall back on it.
        pi.FILTRO_PI_NOVO.contas.clear();
        const db::Sql nada = *ModelosRgf1::GetFiltro(pi, 16, true, rcl::Passada::AnoAtual, 6);
        EXPECT_EQ(test::Padroes(nada), 0);
        // Only the link condition turns false; the element condition keeps its place beside it.
        EXPECT_TRUE(nada.texto().contains(" AND ((1 = 0) AND (COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.1%')) "));
    }
}

// The "RE" part's flag: 'S' in 2019 and for RO; the engine's FILTRO_EXTRA for
// MA and PI from 2020 on. MA's line 16 is the revenue query in every year.
TEST(Rgf1RoMaPi, RemaindersFlagAndMaRevenueLine)
{
    struct Caso {
        int ano;
        const char *uf;
        const char *extra; // in December
    } casos[] = {{2019, "RO", "S"}, {2019, "MA", "S"}, {2019, "PI", "S"}, {2020, "RO", "S"}, {2021, "RO", "S"},
                 {2020, "MA", "N"}, {2021, "MA", "N"}, {2020, "PI", "N"}, {2021, "PI", "N"}};
    for (const Caso &c : casos) {
        const ContextoMontagem ctx = contexto(c.ano, c.uf, "12");
        const db::Sql sql = *ModelosRgf1::GetFiltro(ctx, 3, true, rcl::Passada::AnoAtual, ctx.MES);
        const QString s = sql.texto();
        // The months part always reads 'N'; the "RE" part's flag is bound in both its queries.
        EXPECT_EQ(s.count(QStringLiteral("C.EXTRA = 'N'")), 1) << c.ano << c.uf;
        EXPECT_EQ(s.count(QStringLiteral("Y.EXTRA = ?")), 1) << c.ano << c.uf;
        EXPECT_EQ(s.count(QStringLiteral("C.EXTRA = ?")), 1) << c.ano << c.uf;
        // One value for Y.EXTRA and one for C.EXTRA, so both queries of the "RE" part get the same
        // flag.
        EXPECT_EQ(test::Vezes(sql, QString(c.extra)), 2) << c.ano << c.uf;
    }
    for (int ano : {2019, 2020, 2021}) {
        const ContextoMontagem ma = contexto(ano, "MA");
        const QString s = texto(ma, 16, false);
        EXPECT_TRUE(
            s.contains("WHERE Y.EXTRA = 'N'  AND (Y.CODRE LIKE '1113.03%')  AND EXTRACT(MONTH FROM Z.DTLAN) >= ? "))
            << s.toStdString();
        // The doubled percent sign is part of the expected text. Two wildcards in a row match the
        // same codes as one.
        EXPECT_TRUE(s.contains(" AND (X.CODRE LIKE '1113.03%%') ")) << ano;
    }
    // Line 14's accrual date, in both passes, on the months only, bound:
    // the first day of the twelve-month window.
    const struct {
        // The day follows from the reference month and not from the pass. June 2020 closes a
        // window that opens on 1 July 2019, June 2019 one that opens on 1 July 2018, and December
        // 2021 one that opens on 1 January of the same year.
        ContextoMontagem ctx;
        bool atual;
        QDate dia;
    } apuracoes[] = {{contexto(2020, "PI"), true, QDate(2019, 7, 1)},
                     {contexto(2019, "RO"), false, QDate(2018, 7, 1)},
                     {contexto(2021, "MA", "12"), true, QDate(2021, 1, 1)}};
    for (const auto &a : apuracoes) {
        const db::Sql sql = *ModelosRgf1::GetFiltro(
            a.ctx, 14, a.atual, a.atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior,
            a.atual ? a.ctx.MES : a.ctx.MESES_ANO_ANTERIOR);
        EXPECT_TRUE(test::ApuradoAntesDe(sql, a.dia)) << a.ctx.RGF_ANO;
    }
    EXPECT_FALSE(texto(contexto(2020, "PI"), 13, true).contains("DT_APURACAO"));
}

// 2019's previous year of line 15: the pension fund's entities for the
// consolidated and executive scopes and a unit of type 8, nothing otherwise;
// the other lines keep the run's entity condition.
TEST(Rgf1RoMaPi, PensionFundRuleOf2019)
{
    using F = FiltroEntidade;
    // tipoUg decides only for a single unit: type 8 turns the rule on and type 1 does not. The
    // other scopes are decided by tipo alone, and their 0 plays no part.
    struct Caso {
        F tipo;
        int tipoUg;
        bool previdencia;
    } casos[] = {{F::Consolidado, 0, true}, {F::Executivo, 0, true}, {F::Unidade, 8, true}, {F::Unidade, 1, false},
                 {F::Legislativo, 0, false}};
    // Selects by the type of the entity and not by the run's own entity condition, so the funds
    // are found whichever entities the run is for.
    const QString fundo = "C.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8)";
    for (const char *uf : {"RO", "MA", "PI"})
        for (const Caso &c : casos) {
            // The checks below run for fifteen combinations of state and case; the trace tells
            // which one failed.
            SCOPED_TRACE(std::string(uf) + " " + LetraFiltro(c.tipo).toStdString() + " " + std::to_string(c.tipoUg));
            ContextoMontagem ctx = contexto(2019, uf);
            ctx.TipoEntidade = c.tipo;
            ctx.TIPO_UG = c.tipoUg;
            // The scope and the entity condition are separate fields and are set to match here.
            // The consolidated and the executive scope both run with the condition for all
            // entities.
            ctx.FILTRO_EMPRESA = {c.tipo == F::Unidade       ? FiltroEmpresa::Tipo::Unidade
                                  : c.tipo == F::Legislativo ? FiltroEmpresa::Tipo::Legislativo
                                                             : FiltroEmpresa::Tipo::Todas,
                                  "4"};
            const QString t = texto(ctx, 15, false);
            EXPECT_EQ(t.contains(fundo), c.previdencia);
            // With the rule on, the line reads element 09 of group 3.1. With it off, the query
            // stays but asks for the element '-1', so the line comes out empty.
            EXPECT_EQ(t.contains("(B.CATEC LIKE '3.1.__.09%')"), c.previdencia);
            EXPECT_EQ(t.contains("(B.CATEC LIKE '-1')"), !c.previdencia);
            EXPECT_FALSE(texto(ctx, 16, false).contains(fundo));
            EXPECT_FALSE(texto(ctx, 15, true).contains(fundo));
        }
}
