// The line builder and the RS model without a database: dispatch, the
// catalogues, the sums, the month-header numbers and the statement parts.

#include "ModelosRclTeste.h"
#include "MontaAnexo3.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rcl;
using namespace qorva::test;

namespace {

// A string_view must not be built from a null pointer, so a caller with an optional literal, such
// as FormulaCases, tests it for null before calling.
Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

} // namespace

// Three entry points must agree on whether a model exists: TemModelo answers it,
// SetLinhasRelatorio leaves the row list empty without one, and GetFiltro returns an empty filter.
// A dispatch change that reaches just one of them shows here as a mismatch within the same case.
TEST(RclDespacho, ModelsGoByExerciseLayoutAndState)
{
    struct Caso {
        int ano;
        const char *layout;
        const char *uf;
        bool modelo;
    } casos[] = {
        {2019, "N", "RS", true},  {2020, "N", "RS", true},  {2021, "N", "RS", true},
        {2021, "X", "RS", true},  // any layout but "S" is the court's
        {2021, "S", "RS", true},  // the national model, whatever the state
        {2021, "S", "SC", true},
        {2021, "N", "SC", false}, {2021, "N", "SP", true}, {2020, "N", "PI", true},
        {2020, "N", "MA", false},
        {2018, "N", "RS", false}, {2022, "N", "RS", false},
    };
    for (const Caso &c : casos) {
        // SetLinhasRelatorio fills this list through ctx, so the list is declared before it and is
        // new in each pass; rows left over from one case would hide a missing model in the next.
        LinhasRcl linhas;
        const MontagemRcl ctx = contexto(c.ano, c.layout, c.uf, linhas);
        EXPECT_EQ(TDmMontaAnexo3::TemModelo(ctx), c.modelo) << c.ano << c.layout << c.uf;
        TDmMontaAnexo3::SetLinhasRelatorio(ctx);
        EXPECT_EQ(linhas.empty(), !c.modelo) << c.ano << c.layout << c.uf;
        // Item 1 and month 6 are valid arguments, so the result turns on the model alone: empty
        // for 2021 "N" "SC", not empty for 2021 "N" "SP".
        EXPECT_EQ(TDmMontaAnexo3::GetFiltro(ctx, 1, true, rcl::Passada::AnoAtual, 6).vazia(), !c.modelo);
    }
}

// What a state's court adds to its layout's pieces is its own: the negated
// line, the parameter steps and the print; the national layout and the
// alternative letter keep the plain ones but for RO's contributions flag,
// read in every layout.
TEST(RclDespacho, TheStateCourtsAddTheirOwnLineStepsAndPrint)
{
    struct Caso {
        int ano;
        Layout layout;
        const char *uf;
        int negativa;
        std::size_t passos;
        bool previsao;
        int linhaIrrf, linhaPacs;
    } casos[] = {
        {2019, Layout::Tribunal, "SP", 13, 0, false, 0, 0},
        {2020, Layout::Tribunal, "SP", 14, 0, false, 0, 0},
        {2021, Layout::Tribunal, "SP", 14, 0, false, 0, 0},
        {2021, Layout::Stn, "SP", 28, 0, true, 0, 0},
        {2021, Layout::TribunalX, "SP", 28, 0, true, 0, 0},
        {2020, Layout::Tribunal, "GO", 26, 0, true, 0, 0},
        {2021, Layout::Stn, "GO", 28, 0, true, 0, 0},
        {2019, Layout::Tribunal, "RO", 28, 3, true, 29, 30}, // flags, 2019's links, contributions
        {2020, Layout::Tribunal, "RO", 28, 2, true, 29, 30},
        {2020, Layout::Stn, "RO", 28, 1, true, 0, 0},
        {2021, Layout::Tribunal, "PI", 28, 1, true, 0, 0},
        {2021, Layout::Stn, "PI", 28, 0, true, 0, 0},
        {2021, Layout::Tribunal, "RS", 28, 0, true, 0, 0},
        {2021, Layout::Stn, "MA", 28, 0, true, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.ano) + LetraLayout(c.layout).toStdString() + c.uf);
        const auto m = EscolheModelo(c.ano, c.layout, QString::fromLatin1(c.uf));
        // The model is dereferenced from here on, so its absence has to end the test instead of
        // being merely recorded.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->linhaNegativa, c.negativa);
        EXPECT_EQ(m->passos.size(), c.passos);
        EXPECT_EQ(m->impressao.previsao, c.previsao);
        // In every case of the table the two print flags are opposites, and the total's title
        // follows previsao too: SP under Tribunal has the one-line title without accent, the
        // others the three-line one.
        EXPECT_EQ(m->impressao.somasEmFaixa, !c.previsao);
        EXPECT_EQ(QString::fromUtf8(m->impressao.tituloTotal),
                  c.previsao ? QStringLiteral("TOTAL\n(ÚLTIMOS\n12 MESES)") : QStringLiteral("TOTAL (ULTIMOS 12 MESES)"));
        // Both numbers are 0 except for RO under Tribunal; the same state and year under Stn
        // already give 0.
        EXPECT_EQ(m->impressao.linhaIrrf, c.linhaIrrf);
        EXPECT_EQ(m->impressao.linhaPacs, c.linhaPacs);
    }
    // The same state and year have a model under Stn, in the table's last row, so the refusal
    // belongs to the pair of state and layout.
    EXPECT_FALSE(EscolheModelo(2021, Layout::Tribunal, QStringLiteral("MA")));
}

TEST(RclCatalogoRS, RowsOfEachExerciseAreEmptyAndTheirYearsDiffer)
{
    // The catalogue itself is in the golden text of the stored rows
    // (tests/golden/relatorios); here, what the rows carry before any sum and
    // the two lines by which 2019 differs from 2020 and 2021.
    struct Caso {
        // tipo54 is compared with the row's FILTRO, which marks a line as read by a statement
        // ("SQL") or summed ("SOMA"); the next test loads its values by that marker.
        int ano;
        const char *legenda52;
        const char *tipo54;
    } casos[] = {{2019, "V - RECEITA CORRENTE LÍQUIDA (V = III + IV) ", "SOMA"},
                 {2020, "RECEITA CORRENTE LÍQUIDA (V = III + IV) ", "SQL"},
                 {2021, "RECEITA CORRENTE LÍQUIDA (V = III + IV) ", "SQL"}};
    for (const Caso &c : casos) {
        LinhasRcl linhas;
        MontagemRcl ctx = contexto(c.ano, "N", "RS", linhas, "03");
        TDmMontaAnexo3::SetLinhasRelatorio(ctx);
        ASSERT_FALSE(linhas.empty()) << c.ano;
        int vistas = 0;
        for (const LinhaRcl &l : linhas) {
            SCOPED_TRACE(std::to_string(c.ano) + " line " + std::to_string(l.CODIGO));
            EXPECT_EQ(l.TIPO_RELATORIO, "RECEITA");
            EXPECT_EQ(l.MES, "03");
            EXPECT_EQ(l.ANO, QString::number(c.ano));
            EXPECT_EQ(l.LAYOUT_STN, "N");
            EXPECT_TRUE(l.TOTAL.zero() && l.DOT_ATUAL.zero());
            // The month-header row has code 0 and keeps month numbers in its month fields, so it
            // is exempt from this check, though not from the one on TOTAL and DOT_ATUAL above.
            if (l.CODIGO != 0) {
                for (int k = 1; k <= 12; ++k)
                    EXPECT_TRUE(l.mes(k).zero());
            }
            if (l.CODIGO == 52) {
                EXPECT_EQ(l.DESCRICAO, QString::fromUtf8(c.legenda52));
                ++vistas;
            }
            if (l.CODIGO == 54) {
                EXPECT_EQ(l.FILTRO, QString::fromLatin1(c.tipo54));
                ++vistas;
            }
        }
        EXPECT_EQ(vistas, 2) << c.ano;
        // The month-header row: March of the exercise back to April of the year before.
        const LinhaRcl &meses = linhas.back();
        // A header number is the month times 10000 plus the year. For 2021, field 12 is 3 x 10000
        // + 2021 = 32021, field 10 is 12021 (January), field 9 is 122020 (December before) and
        // field 1 is 42020; the year turns between fields 10 and 9.
        EXPECT_EQ(meses.mes(12), Decimal::deInteiro(30000 + c.ano));
        EXPECT_EQ(meses.mes(10), Decimal::deInteiro(10000 + c.ano));
        EXPECT_EQ(meses.mes(9), Decimal::deInteiro(120000 + c.ano - 1));
        EXPECT_EQ(meses.mes(1), Decimal::deInteiro(40000 + c.ano - 1));
    }
    // The reference year, when given, is the rows' year.
    LinhasRcl linhas;
    MontagemRcl ctx = contexto(2021, "N", "RS", linhas);
    // This has to be set before SetLinhasRelatorio, which reads it while writing ANO into the
    // rows.
    ctx.ANOREFERENCIA = 2020;
    TDmMontaAnexo3::SetLinhasRelatorio(ctx);
    EXPECT_EQ(linhas.front().ANO, "2020");
}

TEST(RclCatalogoRS, SumsFollowTheFourFormulasInOrder)
{
    for (int ano : {2019, 2020, 2021}) {
        LinhasRcl linhas;
        MontagemRcl ctx = contexto(ano, "N", "RS", linhas);
        TDmMontaAnexo3::SetLinhasRelatorio(ctx);
        // Each computed line carries its own code in MES1; line 51 is a loss.
        for (LinhaRcl &l : linhas)
            if (l.FILTRO == "SQL") {
                l.mes(1) = Decimal::deInteiro(l.CODIGO);
                l.TOTAL = l.CODIGO == 51 ? Decimal::deInteiro(-51) : Decimal::deInteiro(l.CODIGO);
            }
        TDmMontaAnexo3::SetSomaLinhas(ctx);
        auto mes1 = [&](int codigo) {
            for (const LinhaRcl &l : linhas)
                if (l.CODIGO == codigo)
                    return l.mes(1);
            // A missing row returns a number that none of the expected sums equals, so it fails
            // the comparison instead of passing as zero.
            return Decimal::deInteiro(-999999);
        };
        const int l3 = 5 + 6 + 10 + 15 + 20 + 21 + 25 + 26 + 30 + 31 + 35 + 36 + 37;
        EXPECT_EQ(mes1(3), Decimal::deInteiro(l3)) << ano;
        EXPECT_EQ(mes1(50), Decimal::deInteiro(1 + 2 - l3)) << ano;
        EXPECT_EQ(mes1(52), Decimal::deInteiro(1 + 2 - l3 - 51)) << ano;
        EXPECT_EQ(mes1(54), Decimal::deInteiro(1 + 2 - l3 - 51 - 53)) << ano;
    }
}

TEST(RclCatalogoRS, APositiveFundebLineBecomesZeroBeforeLine52)
{
    LinhasRcl linhas;
    MontagemRcl ctx = contexto(2021, "N", "RS", linhas);
    TDmMontaAnexo3::SetLinhasRelatorio(ctx);
    for (LinhaRcl &l : linhas) {
        if (l.CODIGO == 1) {
            l.mes(1) = dec("100.00");
            l.TOTAL = dec("100.00");
        }
        if (l.CODIGO == 51) { // a gain in one month, a smaller loss in another
            l.mes(1) = dec("30.00");
            l.mes(2) = dec("-10.00");
            l.TOTAL = dec("20.00");
        }
    }
    TDmMontaAnexo3::SetSomaLinhas(ctx);
    for (const LinhaRcl &l : linhas) {
        if (l.CODIGO == 51) {
            for (int k = 1; k <= 12; ++k)
                EXPECT_TRUE(l.mes(k).zero()) << k;
            EXPECT_TRUE(l.TOTAL.zero());
        }
        if (l.CODIGO == 52) {
            EXPECT_EQ(l.mes(1), dec("100.00"));
            EXPECT_TRUE(l.mes(2).zero());
            EXPECT_EQ(l.TOTAL, dec("100.00"));
        }
    }
}

// SomaLinha reads a formula as codes each followed by its sign, computes every amount field of the
// target separately and overwrites what the target held.
TEST(RclSomaLinha, FormulaCases)
{
    auto linha = [](int codigo, const char *filtro, const char *valor) {
        LinhaRcl l;
        l.CODIGO = codigo;
        l.FILTRO = QString::fromLatin1(filtro);
        for (int k = 1; k <= 12; ++k)
            l.mes(k) = dec(valor);
        l.TOTAL = dec(valor);
        l.DOT_ATUAL = dec(valor);
        return l;
    };
    // Amounts in thousandths show where the rounding falls: 0.004 rounded alone is 0.00, so
    // rounding each operand would lose the sum, while "1+2+" gives 0.008 and then 0.01.
    // "03-01-02-" gives -0.009 and then -0.01.
    struct Caso {
        const char *nome;
        const char *alvo;
        const char *formula;
        const char *esperado; // in every field of line 50; nullptr: line 50 untouched
    } casos[] = {
        // 0.004 + 0.004 - 0.001 = 0.007, rounded once after the formula.
        {"one plus two minus three", "50", "01+02+03-", "0.01"},
        {"a trailing code without sign is left out", "50", "01+02", "0.00"},
        {"an operand without a row adds nothing", "50", "01+77+", "0.00"},
        {"codes compare as numbers", "050", "1+2+", "0.01"},
        {"the sign follows its code", "50", "03-01-02-", "-0.01"},
        {"a missing target changes nothing", "99", "01+02+", nullptr},
        {"a computed line that is a target takes the sum", "60", "01+02+01+", nullptr},
    };
    for (const Caso &c : casos) {
        LinhasRcl linhas = {linha(1, "SQL", "0.004"), linha(2, "SQL", "0.004"), linha(3, "SQL", "0.001"),
                            linha(50, "SOMA", "7.77"), linha(60, "SQL", "5.00")};
        TDmMontaAnexo3::SomaLinha(linhas, c.alvo, c.formula);
        const LinhaRcl &l50 = linhas[3];
        const Decimal esperado = c.esperado ? dec(c.esperado) : dec("7.77");
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(l50.mes(k), esperado) << c.nome << " MES" << k;
        EXPECT_EQ(l50.TOTAL, esperado) << c.nome;
        EXPECT_EQ(l50.DOT_ATUAL, esperado) << c.nome;
        // The operand 01 counts twice, 0.004 + 0.004 + 0.004 = 0.012, and the result takes the
        // place of the 5.00 the row held.
        if (QLatin1String(c.alvo) == QLatin1String("60")) {
            EXPECT_EQ(linhas[4].mes(7), dec("0.01")) << c.nome; // 0.012 rounded
            EXPECT_EQ(linhas[4].TOTAL, dec("0.01")) << c.nome;
        }
    }
}

// Index 0 is the oldest of the twelve months and index 11 the reference month. For January 2021
// they run from 22020 (February 2020) to 122020 and 12021. A month of -2 is not counted further
// back than 0: both end at December 2020.
TEST(RclCabecalho, MonthNumbersRunBackFromTheReferenceMonth)
{
    struct Caso {
        int mes, ano;
        qint64 mes1, mes11, mes12;
    } casos[] = {
        {12, 2021, 12021, 112021, 122021},
        {1, 2021, 22020, 122020, 12021},
        {3, 2021, 42020, 22021, 32021},
        {0, 2021, 12020, 112020, 122020},  // 0 counts as December of the year before
        {-2, 2021, 12020, 112020, 122020},
    };
    for (const Caso &c : casos) {
        const auto n = TDmMontaAnexo3::NumerosMeses(c.mes, c.ano);
        EXPECT_EQ(n[0], c.mes1) << c.mes;
        EXPECT_EQ(n[10], c.mes11) << c.mes;
        EXPECT_EQ(n[11], c.mes12) << c.mes;
    }
}

TEST(RclInstrucoes, ConditionNotationAndItemFilters)
{
    // The three lists are patterns joined by OR, exclusions added with AND NOT LIKE, and further
    // conditions added with AND. Parentheses close each OR group, since AND binds tighter and
    // would otherwise split it. The outer spaces and the leading AND are part of the expected
    // text.
    EXPECT_EQ(TDmMontaAnexo3::Condicao({{"1218%"}, {}, {}}), " AND (Y.CODRE LIKE '1218%') ");
    EXPECT_EQ(TDmMontaAnexo3::Condicao({{"14%", "15%"}, {}, {}}), " AND ((Y.CODRE LIKE '14%') OR (Y.CODRE LIKE '15%')) ");
    EXPECT_EQ(TDmMontaAnexo3::Condicao({{"1321%", "1329%"}, {"1321.00.6.1%"}, {}}),
              " AND (((Y.CODRE LIKE '1321%') OR (Y.CODRE LIKE '1329%')) AND (Y.CODRE NOT LIKE '1321.00.6.1%')) ");
    EXPECT_EQ(TDmMontaAnexo3::Condicao({{"1218.01%", "1218.02%"}, {}, {anexo::Igual(anexo::Papel::TipoEmpresa, {"8"})}}),
              " AND (((Y.CODRE LIKE '1218.01%') OR (Y.CODRE LIKE '1218.02%')) AND T.TIPO = 8) ");
    // No lists give no text at all; an empty pair of parentheses after AND would not be valid SQL.
    EXPECT_EQ(TDmMontaAnexo3::Condicao({}), "");

    // The deduction filters compared below, except item 23's, open with this text on alias Y, then
    // repeat the item's own condition on alias X.
    const QString prefixo = " AND (Y.CODRE LIKE '9%') AND (Y.CODRE NOT LIKE '999%') AND (Y.CODRE NOT LIKE '95%') "
                            "AND (Y.CODRE NOT LIKE '97%')";
    LinhasRcl linhas;
    MontagemRcl ctx = contexto(2020, "S", "RS", linhas);
    // Item 6 appends this text to its revenue filter and, with Y turned into X, to its deduction
    // filter; the double space in its expected text comes from this joining.
    ctx.RCL_FILTRO_CONTR = " AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') ";
    struct Caso {
        int tabela, item;
        bool atual;
        QString receita, deducao, ou, join;
    } casos[] = {
        {2020, 1, true, " AND (Y.CODRE LIKE '1118.01.1%') ", prefixo + " AND (X.CODRE LIKE '1118.01.1%') ", "", ""},
        {2021, 1, false, " AND ((Y.CODRE LIKE '1118.01.1%') OR (Y.CODRE LIKE '9110%')) ",
         prefixo + " AND (X.CODRE LIKE '1118.01.1%') ", "", ""},
        {2020, 2, true, " AND ((Y.CODRE LIKE '1118.02.3%') OR (Y.CODRE LIKE '1118.02.4%')) ",
         prefixo + " AND ((X.CODRE LIKE '1118.02.3%') AND (X.CODRE NOT LIKE '1118.02.4%')) ", "", ""},
        {2020, 5, false,
         " AND ((Y.CODRE LIKE '11%') AND (Y.CODRE NOT LIKE '1118.01.1%') AND (Y.CODRE NOT LIKE '1118.02.3%') AND "
         "(Y.CODRE NOT LIKE '1118.02.4%') AND (Y.CODRE NOT LIKE '1118.01.4%') AND (Y.CODRE NOT LIKE '1113.03%')) ",
         "", "", ""},
        {2021, 5, false,
         " AND ((Y.CODRE LIKE '11%') AND (Y.CODRE NOT LIKE '1118.01.1%') AND (Y.CODRE NOT LIKE '1118.02.3%') AND "
         "(Y.CODRE NOT LIKE '1118.02.4%') AND (Y.CODRE NOT LIKE '1118.01.4%') AND (Y.CODRE NOT LIKE '1113.03.1%') AND "
         "(Y.CODRE NOT LIKE '1113.03.4%')) ",
         "", "", ""},
        {2020, 6, false, " AND (Y.CODRE LIKE '12%')  AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') ",
         prefixo + " AND (X.CODRE LIKE '12%')  AND (X.CODRE NOT LIKE '1218.03%') AND (X.CODRE NOT LIKE '1218.04%') ", "",
         ""},
        {2020, 21, true, " AND (((Y.CODRE LIKE '1218.01%') OR (Y.CODRE LIKE '1218.02%')) AND T.TIPO = 8) ", "", "",
         "INNER JOIN TABEMPRESA T ON T.EMPRESA = Y.EMPRESA "},
        {2020, 23, true, " AND ((Y.CODRE LIKE '95%') OR (Y.CODRE LIKE '97%')) ", " AND (Y.CODRE LIKE '-1')  ",
         " OR ((Y.CODRE LIKE '95%') OR (Y.CODRE LIKE '97%')) ", ""},
        {2020, 24, true, " AND ((Y.CODRE LIKE '171%') AND (Y.COMPFR_STN LIKE '3110')) ", "", "", ""},
        {2020, 24, false, " AND (Y.CODRE LIKE '1718.08%') ", "", "", ""},
        {2021, 24, false, " AND ((Y.CODRE LIKE '171%') AND (Y.COMPFR_STN LIKE '3110')) ",
         prefixo + " AND ((X.CODRE LIKE '171%') AND (X.COMPFR_STN LIKE '3110')) ", "", ""},
        {2020, 0, true, "", "", "", ""},
        {2021, 26, true, "", "", "", ""},
    };
    for (const Caso &c : casos) {
        // The case picks the table by direct call, while ctx stays at exercise 2020. The flag
        // matters too: item 24 of the 2020 table goes by COMPFR_STN when it is true and by code
        // 1718.08 when it is false.
        const FiltroItem f = c.tabela == 2020 ? TDmMontaAnexo3::filtrosComuns2020(ctx, c.item, c.atual)
                                              : TDmMontaAnexo3::filtrosComuns2021(ctx, c.item, c.atual);
        SCOPED_TRACE(std::to_string(c.tabela) + " item " + std::to_string(c.item));
        EXPECT_EQ(f.RCL_FILTRO_RECEITA, c.receita);
        // An empty expected deduction in items 5, 21 and 24 means it is not compared; in items 0
        // and 26, which have no filter, empty is the result required.
        if (!c.deducao.isEmpty() || c.item == 0 || c.item == 26) {
            EXPECT_EQ(f.RCL_FILTRO_DEDUCAO, c.deducao);
        }
        EXPECT_EQ(f.RCL_FILTRO_OU, c.ou);
        // Item 21 tests T.TIPO, so its join has to come with it, or alias T would be unknown to
        // the statement.
        EXPECT_EQ(f.RCL_FILTRO_JOIN, c.join);
    }
}

TEST(RclInstrucoes, OnlyMonthNumbersReachAStatement)
{
    LinhasRcl linhas;
    const MontagemRcl ctx = contexto(2021, "N", "RS", linhas);
    // A month outside January to the month after December is refused.
    for (int mes : {0, -1, 14})
        for (rcl::Passada p : {rcl::Passada::AnoAtual, rcl::Passada::AnoAnterior})
            EXPECT_THROW(TDmMontaAnexo3::GetFiltro(ctx, 1, true, p, mes), std::invalid_argument) << mes;
    // 13 is the upper limit and still accepted; 14 is the first month refused.
    EXPECT_NO_THROW(TDmMontaAnexo3::GetFiltro(ctx, 1, false, rcl::Passada::AnoAnterior, 13));
    for (int mes : {0, 14})
        EXPECT_THROW(TDmMontaAnexo3::retornaRclFiltro(mes), std::invalid_argument) << mes;
    // The month listing binds its month in both branches.
    const db::Sql listagem = TDmMontaAnexo3::retornaRclFiltro(3);
    EXPECT_EQ(listagem.texto().count("AND EXTRACT(MONTH FROM R.DTLAN) = ?"), 2);
    // One value for each question mark, in their order, held as integers and not as text.
    EXPECT_EQ(listagem.valores(), (db::Valores{qint64(3), qint64(3)}));
    // The allocation branch compares months with "<=" in both passes.
    const db::Sql sql = TDmMontaAnexo3::InstrucaoComDotacao({}, QStringLiteral(" AND (Y.CODRE LIKE '1%') "), {},
                                                            rcl::Passada::AnoAnterior, 7);
    const QString s = sql.texto();
    EXPECT_TRUE(
        s.contains("X.EXTRA = 'N' AND (X.CODRE LIKE '1%')  AND EXTRACT(MONTH FROM Z.DTLAN) <= ? AND Y.FICHA = Z.FICHA"))
        << s.toStdString();
    // The two comparisons run in opposite directions under the previous year's pass: allocation
    // changes up to the month, receipts from it on. EXTRACT gives at most 12, so a bound 13 would
    // select no receipt here.
    EXPECT_TRUE(s.contains("EXTRACT(MONTH FROM Z.DTLAN) >= ? GROUP BY 1")) << s.toStdString();
    // The month is bound, as a number, wherever it is compared: the receipts,
    // the deductions and the allocation changes.
    EXPECT_EQ(sql.valores(), (db::Valores{qint64(7), qint64(7), qint64(7)}));
}
