// The GO layout of the personnel-expenditure annex without a database: the
// catalogues and sums as the court's tables give them, the unions of
// element conditions by exercise and pass, and what the statements carry
// (the remainders' flag, the allocation's source on the remainders' aliases,
// the accrual date of line 8 and the pension-fund entities of line 9).

#include "CatalogoRgf1Teste.h"
#include "ModeloGO.h"
#include "ModelosRgf1.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rgf1;
using test::LinhaEsperada;
using test::confere;
using test::confereSomas;

namespace {

// The month arrives as two-digit text and is converted here: "06" becomes 6, while a text that is
// no number would become 0. State and layout are fixed, so a test that needs another entity scope
// changes the returned context itself.
ContextoMontagem contexto(int ano, const char *mes = "06")
{
    return ContextoDoMes(ano, QStringLiteral("GO"), rcl::Layout::Tribunal, QString::fromLatin1(mes).toInt());
}

// The order of the rows is part of the expectation. The three "SOMA" codes, 1, 5 and 10, are the
// ones whose formulas the first test checks. The "MES" row has code 0 and comes last, which brings
// the expenditure part to 11 rows.
const std::vector<LinhaEsperada> kDespesa = {
    {1, "1.0.0", "DESPESA BRUTA COM PESSOAL(I)", "SOMA", "1"},
    {2, "1.1.0", "    Pessoal Ativo", "SQL", "1"},
    {3, "1.2.0", "    Pessoal Inativo e Pensionistas", "SQL", "1"},
    {4, "1.3.0", "    Outras despesas de pessoal decorrentes de contratos de terceirização (§1º do art. 18 da LRF)", "SQL", "1"},
    {5, "2.0.0", "DESPESAS NÃO COMPUTADAS (II) (§1º do art. 19 da LRF)", "SOMA", "1"},
    {6, "2.1.0", "    Indenizações por Demissão e Incentivos à Demissão Voluntária", "SQL", "1"},
    {7, "2.2.0", "    Decorrentes de Decisão Judicial", "SQL", "1"},
    {8, "2.3.0", "    Despesas de Exercícios Anteriores", "SQL", "1"},
    {9, "2.4.0", "    Inativos e Pensionistas com Recursos Vinculados", "SQL", "1"},
    {10, "3.0.0", "DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)", "SOMA", "2"},
    {0, "0.0.0", "MESES", "MES", "1"},
};

// The flag picks two things that must agree: the pass and the list of months, MES for the current
// year or MESES_ANO_ANTERIOR for the previous one. The result of GetFiltro is dereferenced at
// once, so the code must be a line that has a statement; the tests pass 2, 7, 8 and 9, which are
// "SQL" lines.
db::Sql instrucao(const ContextoMontagem &ctx, int codigo, bool atual)
{
    return *ModelosRgf1::GetFiltro(ctx, codigo, atual, atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior,
                                         atual ? ctx.MES : ctx.MESES_ANO_ANTERIOR);
}

// Gives the text alone, where bound values appear as "?". A test that needs the value itself, such
// as the remainders' flag, has to work on what instrucao returns.
QString statement(const ContextoMontagem &ctx, int codigo, bool atual)
{
    return instrucao(ctx, codigo, atual).texto();
}

// The element condition of a line as one " AND (...) " text.
QString condicao(int ano, int codigo, bool atual, FiltroEntidade tipo = FiltroEntidade::Consolidado,
                 const char *mes = "06")
{
    // Changing TipoEntidade leaves TIPO_UG and FILTRO_EMPRESA as contexto set them, so the tests
    // that depend on those fields build their context by hand.
    ContextoMontagem ctx = contexto(ano, mes);
    ctx.TipoEntidade = tipo;
    QStringList partes;
    for (const anexo::Condicao &c : modelo_go::CondicaoElemento(ctx, ano == 2019, codigo, atual))
        partes << anexo::Renderiza(c);
    return partes.join(QStringLiteral(" OR "));
}

// The STN classification wins, and the entry's own CATEC is used when it is null. The function b
// tests CATEC alone. The two can give different answers for the same entry, so swapping them in an
// expected text changes its meaning as well as its spelling.
QString cb(const QString &p) { return QStringLiteral("(COALESCE(B.CATEC_STN, B.CATEC) LIKE '%1')").arg(p); }
QString b(const QString &p) { return QStringLiteral("(B.CATEC LIKE '%1')").arg(p); }

} // namespace

TEST(Rgf1GO, CataloguesAndFormulasOfTheThreeYears)
{
    // The two lists differ in the Roman numerals of the descriptions: the total is V and the
    // limits VI to VIII in 2019, against VIII and IX to XI from 2020. Codes, item numbers and
    // types are the same. Item "1.0.0" also occurs in the expenditure part, so the code is what
    // tells the rows apart.
    const std::vector<LinhaEsperada> rcl2019 = {
        {11, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
        {12, "4.0.0", "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b)", "SOMA", "2"},
        {13, "5.0.0", "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
        {14, "6.0.0", "LIMITE PRUDENCIAL (VII) =  (0,95 x VI) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
        {15, "7.0.0", "LIMITE DE ALERTA (VIII) =  (0,90 x VI) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
    };
    const std::vector<LinhaEsperada> rcl2020 = {
        {11, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "SOMA", "1"},
        {12, "4.0.0", "DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)", "SOMA", "2"},
        {13, "5.0.0", "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "SOMA", "3"},
        {14, "6.0.0", "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "SOMA", "4"},
        {15, "7.0.0", "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "SOMA", "5"},
    };
    for (int ano : {2019, 2020, 2021}) {
        std::vector<LinhaEsperada> esperado = kDespesa;
        const auto &rcl = ano == 2019 ? rcl2019 : rcl2020;
        esperado.insert(esperado.end(), rcl.begin(), rcl.end());
        const ContextoMontagem ctx = contexto(ano);
        ASSERT_TRUE(ModelosRgf1::TemModelo(ctx)) << ano;
        // The full list has 16 rows, 11 of expenditure and 5 of revenue and limits. The size
        // passed here is the 11, the point where the first group ends.
        confere(ctx, esperado, kDespesa.size());
        const CelulaModelo *c = ModelosRgf1::CelulaDe(ctx);
        // The pointer must be checked with an ASSERT because the next line reads through it.
        ASSERT_NE(c, nullptr);
        // EXPECT_STREQ compares the characters and not the pointers. The exercise 2021 has no name
        // of its own and resolves to the one of 2020.
        EXPECT_STREQ(c->filtro, ano == 2019 ? "GetFiltroGO2019" : "GetFiltroGO2020");
        confereSomas(ctx, {{1, "2+3+4+"}, {5, "6+7+8+9+"}, {10, "1+5-"}});
    }
}

// A3's exclusions stay inside A3: the previous-period items 92.05 and 92.13
// reach line 2 of 2019's previous pass through A5 and A4.
TEST(Rgf1GO, PreviousYearListsOf2019)
{
    // Whole elements are tested on CATEC and the sub-items on the STN classification. The texts
    // are compared character by character, so the order of the patterns and the nesting of the
    // parentheses count too.
    const QString a3 =
        QStringLiteral("((") + QStringList{b("3.1.__.04%"), b("3.1.__.07%"), b("3.1.__.08%"), b("3.1.__.11%"), b("3.1.90.12%"),
                                           b("3.1.__.16%"), b("3.1.90.17%"), b("3.1.__.67%"), b("3.1.__.96%"), b("3.1.__.99%")}
                                   .join(" OR ") +
        QStringLiteral(") OR (") +
        QStringList{cb("3.1.__.91.01%"), cb("3.1.__.91.02%"), cb("3.1.__.91.08%"), cb("3.1.__.91.11%"), cb("3.1.__.91.14%"),
                    cb("3.1.__.91.17%"), cb("3.1.__.91.20%"), cb("3.1.__.91.25%"), cb("3.1.__.91.26%"), cb("3.1.__.91.27%"),
                    cb("3.1.__.91.97%"), cb("3.1.__.91.99%"), cb("3.1.__.94.01%"), cb("3.1.__.94.02%"), cb("3.1.__.94.14%"),
                    cb("3.1.__.94.15%"), cb("3.1.__.94.99%"), cb("3.1.71.70%"), cb("3.1.__.92%")}
            .join(" OR ") +
        QStringLiteral("))");
    const QString exclusoes = QStringLiteral("((COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.01%') AND "
                                             "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.03%') AND "
                                             "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.05%') AND "
                                             "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.13%') AND "
                                             "(COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.__.92.59%'))");
    const QString a4 = QStringLiteral("(") + b("3.1.__.13%") + " OR (" +
                       QStringList{cb("3.1.__.91.5%"), cb("3.1.__.92.13%"), cb("3.1.__.94.51%")}.join(" OR ") + "))";
    const QString a5 = QStringLiteral("((") +
                       QStringList{cb("3.1.__.05.01%"), cb("3.1.__.05.03%"), cb("3.1.__.05.04%"), cb("3.1.__.05.09%"),
                                   cb("3.1.__.05.99%")}
                           .join(" OR ") +
                       ") OR " + b("3.1.__.09%") + " OR " + cb("3.1.__.92.05%") + ")";
    EXPECT_EQ(condicao(2019, 2, false), "(" + a3 + " AND " + exclusoes + ") OR " + a4 + " OR " + a5);

    const QString a7 = b("3.1.__.01%") + " OR (" +
                       QStringList{cb("3.1.__.91.09%"), cb("3.1.__.91.12%"), cb("3.1.__.91.15%"), cb("3.1.__.91.18%"),
                                   cb("3.1.__.91.23%"), cb("3.1.__.91.24%"), cb("3.1.__.91.28%"), cb("3.1.__.91.29%"),
                                   cb("3.1.__.92.01%"), cb("3.1.__.92.03%"), cb("3.1.__.94.03%"), cb("3.1.__.94.04%")}
                           .join(" OR ") +
                       ")";
    const QString a8 = b("3.1.__.03%") + " OR (" +
                       QStringList{cb("3.1.__.91.10%"), cb("3.1.__.91.13%"), cb("3.1.__.91.16%"), cb("3.1.__.91.19%"),
                                   cb("3.1.__.91.3%"), cb("3.1.__.92.59%"), cb("3.1.__.94.06%"), cb("3.1.__.94.13%")}
                           .join(" OR ") +
                       ")";
    const QString a9 = QStringLiteral("(") +
                       QStringList{cb("3.1.__.05.05%"), cb("3.1.__.05.06%"), cb("3.1.__.05.07%"), cb("3.1.__.05.08%")}.join(" OR ") +
                       ")";
    EXPECT_EQ(condicao(2019, 3, false), "(" + a7 + " OR " + a8 + " OR " + a9 + ")");
}

// The unions of the common conditions and the lines of their own, by
// exercise and pass: the pattern lists each union starts and ends with.
TEST(Rgf1GO, UnionsAndOwnConditionsByExerciseAndPass)
{
    const QString l1Primeiro = cb("3.1.20%"), l2Ultimo = cb("3.1.91.92.51%");
    // The underscore stands for exactly one character, so "1.410.0000" matches and "410" does not.
    // The condition is written on alias C; the statement test further down looks for it on Z and A
    // as well.
    const QString fonteF = QStringLiteral("((C.FONTE_STN LIKE '_.410%') OR (C.FONTE_STN LIKE '_.420%'))");
    struct Caso {
        int ano;
        int codigo;
        bool atual;
        QString esperado;
    } casos[] = {
        {2020, 4, true,
         "((" + cb("3.3.__.34%") + " OR " + cb("3.3.90.92.34%") +
             ") AND ((B.CATEC NOT LIKE '3.1.__.34.03%') AND (B.CATEC NOT LIKE '3.3.__.34.03%')))"},
        {2020, 4, false, "((" + cb("3.3.__.34%") + " OR " + cb("3.3.90.92.34%") + ") AND (B.CATEC NOT LIKE '3.1.__.34.03%'))"},
        {2019, 4, true, "((" + cb("3.3.__.34%") + " OR " + cb("3.3.90.92.34%") + ") AND (B.CATEC NOT LIKE '3.1.__.34.03%'))"},
        {2021, 4, true,
         "((" + cb("3.3.__.34%") + " OR " + cb("3.3.90.92.34%") +
             ") AND ((B.CATEC NOT LIKE '3.1.__.34.03%') AND (B.CATEC NOT LIKE '3.3.__.34.03%')))"},
        {2019, 6, false, cb("3.1.__.94%")},
        {2021, 7, true, cb("3.1.__.91%")},
        {2019, 8, true, cb("3.1.__.92%")},
        {2020, 8, true, "(" + cb("3.1.__.92%") + " OR " + cb("3.3.90.92.34%") + ")"},
        {2021, 8, false, cb("3.1.__.92%")},
        {2019, 9, true, "((" + cb("3.1.90.01%") + " OR " + cb("3.1.90.03%") + " OR " + cb("3.1.90.05%") + ") AND " + fonteF + ")"},
        {2020, 9, false, "((" + cb("3.1.90.01%") + " OR " + cb("3.1.90.03%") + " OR " + cb("3.1.90.05%") + ") AND " + fonteF + ")"},
        {2021, 9, true,
         "((" + QStringList{cb("3.1.90.01%"), cb("3.1.90.03%"), cb("3.1.90.05%"), cb("3.1.90.92.01%"), cb("3.1.90.92.03%"),
                            cb("3.1.90.92.05%")}
                    .join(" OR ") +
             ") AND " + fonteF + ")"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(condicao(c.ano, c.codigo, c.atual), c.esperado)
            << c.ano << " line " << c.codigo << (c.atual ? " current" : " previous");
    }
    // Line 2 joins C20-1, C20-2 and C20-3: the previous pass's benefits
    // (05.98, 05.99) except in the current pass of 2020 and 2021.
    for (int ano : {2019, 2020, 2021})
        for (bool atual : {true, false}) {
            if (ano == 2019 && !atual)
                continue; // the A-lists
            const QString r = condicao(ano, 2, atual);
            EXPECT_TRUE(r.contains(l1Primeiro) && r.contains(l2Ultimo) && r.contains(cb("3.1.90.92.05%"))) << ano;
            // False just for the current pass of 2020 and 2021. Of the five combinations left
            // after the skip, 2019's current pass and the two previous passes must contain 05.98.
            const bool comAnteriores = !(ano != 2019 && atual);
            EXPECT_EQ(r.contains(cb("3.1.90.05.98%")), comAnteriores) << ano << atual;
        }
    // Line 9 of 2020's current pass ignores the December rule of C20-11.
    EXPECT_EQ(condicao(2020, 9, true, FiltroEntidade::Consolidado, "12"), condicao(2020, 9, true, FiltroEntidade::Consolidado, "06"));
    // The equality above would also hold if both months carried the rule, so the absence of a
    // source test on alias B is checked on its own.
    EXPECT_FALSE(condicao(2020, 9, true, FiltroEntidade::Consolidado, "06").contains(QLatin1String("B.FONTE_STN")));
}

TEST(Rgf1GO, StatementsCarryTheirFlagSourcesAccrualAndPensionFund)
{
    // The remainders' flag: 'S' in 2019; FILTRO_EXTRA from 2020 ('N' in December).
    const std::pair<ContextoMontagem, const char *> flags[] = {
        {contexto(2019, "12"), "S"}, {contexto(2021, "12"), "N"}, {contexto(2020, "06"), "S"}};
    // The first two contexts share December and differ in the exercise, which is enough to turn
    // 'S' into 'N'. The third is a June under the newer rule and gives 'S' again, so neither the
    // month nor the exercise decides alone.
    for (const auto &[ctx, extra] : flags) {
        const db::Sql s = instrucao(ctx, 2, true);
        EXPECT_TRUE(s.texto().contains(QLatin1String("WHERE Y.EXTRA = ?"))) << ctx.RGF_ANO;
        // The text shows just a "?" for the flag, so its value is counted on the instruction. Two
        // occurrences are required.
        EXPECT_EQ(test::Vezes(s, QString(extra)), 2) << ctx.RGF_ANO;
    }
    // The allocation's source on the commitments' aliases of the "RE" part.
    const QString s9 = statement(contexto(2020), 9, true);
    EXPECT_TRUE(s9.contains(QLatin1String("(C.FONTE_STN LIKE '_.410%')")));
    EXPECT_TRUE(s9.contains(QLatin1String("(Z.FONTE_STN LIKE '_.410%')")));
    EXPECT_TRUE(s9.contains(QLatin1String("(A.FONTE_STN LIKE '_.410%')")));
    EXPECT_FALSE(s9.contains(QLatin1String("Y.FONTE_STN")));
    // Line 8 alone carries the accrual date, in both passes.
    for (int ano : {2019, 2020, 2021}) {
        // The date is the first day of the twelve months that end in the chosen month. For April
        // 2021 they begin on 1 May 2020, which falls in the previous pass; for December 2021 they
        // begin on 1 January 2021, in the current one.
        EXPECT_TRUE(test::ApuradoAntesDe(instrucao(contexto(ano, "04"), 8, false), QDate(ano - 1, 5, 1))) << ano;
        EXPECT_TRUE(test::ApuradoAntesDe(instrucao(contexto(ano, "12"), 8, true), QDate(ano, 1, 1))) << ano;
        EXPECT_FALSE(statement(contexto(ano, "04"), 7, true).contains(QLatin1String("DT_APURACAO")));
    }
    // 2019's previous pass of line 9: the pension fund's entities for the
    // consolidated and executive scopes and a unit of type 8; nothing for the
    // chamber; the run's own condition on every other line.
    using F = FiltroEntidade;
    struct Escopo {
        F tipo;
        FiltroEmpresa filtro;
        int tipoUg;
        bool previdencia;
    } escopos[] = {
        {F::Consolidado, {FiltroEmpresa::Tipo::Todas, {}}, 0, true},
        {F::Executivo, {FiltroEmpresa::Tipo::NaoLegislativo, {}}, 0, true},
        {F::Unidade, {FiltroEmpresa::Tipo::Unidade, "3"}, 8, true},
        {F::Unidade, {FiltroEmpresa::Tipo::Unidade, "1"}, 1, false},
        {F::Legislativo, {FiltroEmpresa::Tipo::Legislativo, {}}, 0, false},
    };
    // The clause selects by entity type and not by code. It is expected unchanged even when the
    // run is for unit "3" alone.
    const QString fundo = QStringLiteral("C.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8)");
    for (const Escopo &e : escopos) {
        // Two of the cases are single units and share the same letter, so the type is added to
        // tell them apart in a failure.
        SCOPED_TRACE(LetraFiltro(e.tipo).toStdString() + " " + std::to_string(e.tipoUg));
        ContextoMontagem ctx = contexto(2019);
        ctx.TipoEntidade = e.tipo;
        ctx.TIPO_UG = e.tipoUg;
        ctx.FILTRO_EMPRESA = e.filtro;
        const QString s = statement(ctx, 9, false);
        EXPECT_EQ(s.contains(fundo), e.previdencia);
        EXPECT_EQ(s.contains(b("3.1.__.01%")) && s.contains(b("3.1.__.09%")), e.previdencia);
        // The pattern '-1' has no wildcard and matches none of the 3.x classifications. The line
        // keeps a valid statement, but one that sums nothing.
        EXPECT_EQ(s.contains(QLatin1String("LIKE '-1')")), !e.previdencia);
        EXPECT_FALSE(statement(ctx, 8, false).contains(fundo));
        EXPECT_FALSE(statement(ctx, 9, true).contains(fundo));
        // From 2020 on the previous pass reads C20-11/F whatever the scope.
        ctx.RGF_ANO = 2020;
        // Entity scope, unit type and filter are still those of the case, so a difference from the
        // check on 2019 comes from the exercise.
        EXPECT_FALSE(statement(ctx, 9, false).contains(fundo));
    }
}
