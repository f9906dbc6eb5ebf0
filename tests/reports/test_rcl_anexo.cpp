// The current-net-revenue engine on real databases: every statement runs on
// the schema, an RS annex across the year boundary, typed previous-year rows,
// the divisor, refusals and failures, and the stored files.

#include "AnexoRcl.h"
#include "ErroAplicacao.h"
#include "ArquivosXml.h"
#include "MontaAnexo3.h"

#include "Fixture.h"
#include "FixtureRcl.h"
#include "DestinoMensagens.h"
#include "OutroEscritor.h"
#include "BaseDeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

using namespace qorva;
using namespace qorva::rcl;
using test::d;
using test::insere;
using test::n;
using test::t;
using test::v;
using namespace qorva::test;

namespace {

// Expected amounts are written as text and parsed, so the comparisons are between exact decimals
// and no binary floating-point value comes in between.
Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// Rows of one run as stored, by line code.
std::map<int, db::Registro> gravadas(db::Conexao &db, const char *mes, const char *ano, const char *layout = "N")
{
    // Keyed by CODIGO, and emplace keeps the first row of a code, so a second row with the same
    // code would be dropped silently. The size of the map therefore counts distinct codes; a test
    // that must rule out duplicate rows has to count them in the table itself.
    std::map<int, db::Registro> m;
    for (const db::Registro &r : db.consulta(db::Sql("SELECT * FROM ANEXO_RREO_03 WHERE MES = ? AND ANO = ? AND LAYOUT_STN = ?",
                                             {t(mes), t(ano), t(layout)})))
        m.emplace(static_cast<int>(r.inteiro("CODIGO")), r);
    return m;
}

// The result points into the list that was passed in, so it must not be used after that list is
// gone or has been refilled. A code that is not there gives nullptr, which confere turns into a
// named failure.
const LinhaRcl *linha(const LinhasRcl &linhas, int codigo)
{
    for (const LinhaRcl &l : linhas)
        if (l.CODIGO == codigo)
            return &l;
    return nullptr;
}

// Twelve month columns written as text, MES1 first; "" is 0.
using Meses = std::array<const char *, 12>;

// The ASSERT here leaves just this helper: a missing line is reported under its name and the
// calling test goes on to its next check.
void confere(const LinhaRcl *l, const Meses &m, const char *total, const std::string &nome)
{
    ASSERT_NE(l, nullptr) << nome;
    // mes() counts from 1 and the array from 0, hence k - 1. An entry whose first character is the
    // terminator is read as "0", which lets the tables below leave the months without movement
    // blank.
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(l->mes(k), dec(*m[static_cast<std::size_t>(k - 1)] ? m[static_cast<std::size_t>(k - 1)] : "0"))
            << nome << " MES" << k;
    EXPECT_EQ(l->TOTAL, dec(total)) << nome << " TOTAL";
}

// Two databases of RS: 2021 and 2020. Reference month 02 takes January and
// February of 2021 and March to December of 2020.
class AnexoRS : public ::testing::Test {
protected:
    AnexoRS() : atual_("KVOL2021.FDB"), anterior_("KVOL2020.FDB")
    {
        // The previous year's database goes first here, the reverse of the order in which the two
        // members are declared. Swapping them would put the entries of one year into the database
        // of the other.
        municipioRS(anterior_.db(), atual_.db());
    }

    // Builds an engine for the court's layout, the one stored under the letter N. With comAnterior
    // false the callback still exists but returns nullptr, which is how the engine learns that
    // last year's database is not available. The other callback captures the fixture, so an engine
    // must not outlive the test that made it.
    std::unique_ptr<TDM_RREO_ANEXO3> motor(const char *mes, bool comAnterior = true, int divisor = 1)
    {
        ConexaoAnterior ant;
        if (comAnterior)
            ant = [this] { return &anterior_.db(); };
        else
            ant = [] { return nullptr; };
        return std::make_unique<TDM_RREO_ANEXO3>(
            atual_.db(), ant, PedidoRcl{.mes = QString::fromLatin1(mes).toInt(), .layout = Layout::Tribunal, .divisor = divisor});
    }

    test::BaseDeTeste atual_;
    test::BaseDeTeste anterior_;
    // Declared before scoped_, which takes its address: members are destroyed in reverse order, so
    // the scope ends while the sink still exists.
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

} // namespace

// Checks that the database accepts the statements, not what they return: a misspelt column or a
// badly joined condition throws and is reported with its text. The combinations cover three years,
// three months, both passes and both sets of common filters.
TEST_F(AnexoRS, EveryStatementOfTheModelAndTheFrameworkRunsOnTheSchema)
{
    auto &db = atual_.db();
    for (int ano : {2019, 2020, 2021}) {
        for (const char *mes : {"01", "06", "12"}) {
            // A fresh list for each year and month. The context holds a pointer to it, and
            // SetLinhasRelatorio fills it through that pointer, so it has to be declared before
            // the context and live as long.
            LinhasRcl linhas;
            MontagemRcl ctx;
            ctx.RCL_ANO = ano;
            ctx.RCL_LAYOUT_STN = Layout::Tribunal;
            ctx.RCL_UF = "RS";
            ctx.MES = QString::fromLatin1(mes).toInt();
            ctx.RCL_LINHAS = &linhas;
            // The fragment begins with AND, so it can be used just where a condition already
            // stands before it.
            ctx.RCL_FILTRO_CONTR = " AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') ";
            TDmMontaAnexo3::SetLinhasRelatorio(ctx);
            for (const LinhaRcl &l : linhas) {
                // Lines with another FILTRO, such as the sums, are worked out from other lines and
                // have no statement of their own to run.
                if (l.FILTRO != "SQL")
                    continue;
                for (bool atual : {true, false}) {
                    // The previous-year pass starts at the month after the reference month: for 01
                    // it begins at 2, for 06 at 7. For 12 it is given 13, past the end of the
                    // year, and the statement must still be valid.
                    const db::Sql sql = TDmMontaAnexo3::GetFiltro(
                        ctx, l.CODIGO, atual, atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior,
                        atual ? ctx.MES : ctx.MES + 1);
                    EXPECT_NO_THROW(db.consulta(sql)) << ano << " line " << l.CODIGO << " " << sql.texto().toStdString();
                }
            }
            // Both filter sets are tried for every item in each of the three years, whichever set
            // a real run of that year would use, and with both forms of the statement: the one
            // with the budgeted amounts and the simple one.
            for (int item = 1; item <= 25; ++item)
                for (bool atual : {true, false})
                    for (const FiltroItem &f : {TDmMontaAnexo3::filtrosComuns2020(ctx, item, atual),
                                                TDmMontaAnexo3::filtrosComuns2021(ctx, item, atual)}) {
                        const db::Sql sql = TDmMontaAnexo3::InstrucaoComDotacao(
                            f.RCL_FILTRO_JOIN, f.RCL_FILTRO_RECEITA, f.RCL_FILTRO_DEDUCAO,
                            atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, ctx.MES);
                        EXPECT_NO_THROW(db.consulta(sql)) << "item " << item << " " << sql.texto().toStdString();
                        EXPECT_NO_THROW(db.consulta(TDmMontaAnexo3::InstrucaoSimples(
                            f.RCL_FILTRO_JOIN, f.RCL_FILTRO_RECEITA, f.RCL_FILTRO_DEDUCAO,
                            atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, ctx.MES)))
                            << "item " << item;
                    }
            EXPECT_NO_THROW(db.consulta(TDmMontaAnexo3::retornaRclFiltro(ctx.MES))) << mes;
        }
    }
}

TEST_F(AnexoRS, AnAnnexAcrossTheYearBoundaryHasTheHandComputedColumns)
{
    // Month 02 is the interesting case because it needs both databases: ten columns come from 2020
    // and two from 2021.
    auto m = motor("02");
    // The first argument false means no printing. The last one false makes the run store its own
    // rows, which the reading back at the end relies on.
    ASSERT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    const LinhasRcl &l = m->linhas();
    //                      MAR20     APR MAY JUN20   JUL AUG SEP OCT NOV20    DEC20      JAN21      FEB21
    confere(linha(l, 1), {"800.00", "", "", "60.00", "", "", "", "", "70.00", "1000.00", "1450.00", "855.00"},
            "4235.00", "line 1");
    confere(linha(l, 2), {"", "", "", "", "", "", "", "", "", "-180.00", "-200.00", "-160.00"}, "-540.00", "line 2");
    confere(linha(l, 10), {"", "", "", "", "", "", "", "", "70.00", "", "50.00", ""}, "120.00", "line 10");
    confere(linha(l, 3), {"", "", "", "", "", "", "", "", "70.00", "", "50.00", ""}, "120.00", "line 3");
    confere(linha(l, 50), {"800.00", "", "", "60.00", "", "", "", "", "", "820.00", "1200.00", "695.00"}, "3575.00",
            "line 50");
    // February: the receipts' -150.00 and the deductions' -150.00 both count.
    confere(linha(l, 51), {"", "", "", "", "", "", "", "", "", "-80.00", "100.00", "-300.00"}, "-280.00", "line 51");
    confere(linha(l, 52), {"800.00", "", "", "60.00", "", "", "", "", "", "900.00", "1100.00", "995.00"}, "3855.00",
            "line 52");
    confere(linha(l, 53), {"", "", "", "60.00", "", "", "", "", "", "", "", ""}, "60.00", "line 53");
    confere(linha(l, 54), {"800.00", "", "", "", "", "", "", "", "", "900.00", "1100.00", "995.00"}, "3795.00", "line 54");
    const LinhaRcl *meses = linha(l, 0);
    ASSERT_NE(meses, nullptr);
    EXPECT_EQ(meses->mes(12), dec("22021"));
    EXPECT_EQ(meses->mes(10), dec("122020"));
    EXPECT_EQ(meses->mes(1), dec("32020"));

    // Stored as computed, one set of rows for the run.
    auto g = gravadas(atual_.db(), "02", "2021");
    EXPECT_EQ(g.size(), l.size());
    EXPECT_EQ(g.at(52).decimal("TOTAL"), dec("3855.00"));
    EXPECT_EQ(g.at(52).decimal("MES12"), dec("995.00"));
    // The stored caption ends in a blank, which the comparison keeps; trimming it on either side
    // would make this check fail.
    EXPECT_EQ(g.at(52).texto("DESCRICAO"), "RECEITA CORRENTE LÍQUIDA (V = III + IV) ");
    EXPECT_EQ(g.at(0).decimal("MES10"), dec("122020"));
    EXPECT_EQ(g.at(1).texto("TIPO_RELATORIO"), "RECEITA");
}

// The request checked once, then run as often as wanted over the same
// context: each run computes afresh and stores nothing; the store is its own step.
TEST_F(AnexoRS, AValidatedContextRunsAlikeEachTimeAndOnlyTheStoreWrites)
{
    // The request names neither year nor state, yet the accepted context carries both. The year
    // follows CADCLI.MEXER, as the update at the end of this test shows.
    const auto v = valida(atual_.db(), PedidoRcl{.mes = 2, .layout = Layout::Tribunal});
    ASSERT_TRUE(v.aceito());
    const ContextoRcl &ctx = v.valor();
    EXPECT_EQ(ctx.ano(), 2021);
    EXPECT_EQ(ctx.uf(), "RS");
    const ServicosRcl servicos{atual_.db(), [this] { return &anterior_.db(); }, {}};
    for (int vez = 0; vez < 2; ++vez) {
        const auto c = CalculaRcl(ctx, servicos);
        ASSERT_TRUE(c.aceito()) << c.mensagem().toStdString();
        confere(linha(c.valor().reais, 52),
                {"800.00", "", "", "60.00", "", "", "", "", "", "900.00", "1100.00", "995.00"}, "3855.00", "line 52");
        // Checked in both rounds before the store of the second one, so it proves that two
        // computations in a row have written nothing.
        EXPECT_TRUE(gravadas(atual_.db(), "02", "2021").empty());
        if (vez == 1) {
            GravaRcl(atual_.db(), ctx, c.valor());
            EXPECT_EQ(gravadas(atual_.db(), "02", "2021").at(52).decimal("TOTAL"), dec("3855.00"));
        }
    }
    EXPECT_TRUE(sink_.entradas.empty());
    for (const auto &[pedido, texto] : std::vector<std::pair<PedidoRcl, QString>>{
             {{.mes = 0, .layout = Layout::Tribunal},
              QStringLiteral("Mês de referência inválido: \"00\". Informe um mês de 01 a 12.")},
             {{.mes = 2, .layout = Layout::Tribunal, .anoReferencia = 123},
              QStringLiteral("Ano de referência inválido: \"123\".")}}) {
        const auto recusa = valida(atual_.db(), pedido);
        ASSERT_FALSE(recusa.aceito());
        EXPECT_EQ(recusa.mensagem(), texto);
    }
    // Comes last because it changes the exercise of the database for whatever follows. The same
    // request that was accepted above is now refused, since 2022 has no model.
    atual_.db().executa("UPDATE CADCLI SET MEXER = '2022'");
    const auto semModelo = valida(atual_.db(), PedidoRcl{.mes = 2, .layout = Layout::Tribunal});
    ASSERT_FALSE(semModelo.aceito());
    EXPECT_EQ(semModelo.mensagem(), QStringLiteral("Não há modelo do Demonstrativo da Receita Corrente Líquida para o "
                                                   "exercício 2022, estado RS e layout N."));
}

TEST_F(AnexoRS, APositiveFundebLossIsStoredAsZerosByBothPaths)
{
    entrada(atual_.db(), FUNDEB, QDate(2021, 1, 20), "1000.00"); // line 51 total 720.00
    // The window path has to go first: it expects the month to be empty until GRAVA_LINHAS is
    // called, and the nested run leaves its rows in the table.
    for (bool janela : {true, false}) {
        SCOPED_TRACE(janela ? "window path" : "nested run");
        auto m = motor("02");
        ASSERT_EQ(m->CALCULA_ANEXO3(false, "", janela), ResultadoRcl::Calculado);
        if (janela) {
            EXPECT_TRUE(gravadas(atual_.db(), "02", "2021").empty());
            m->GRAVA_LINHAS();
        }
        auto g = gravadas(atual_.db(), "02", "2021");
        ASSERT_EQ(g.size(), 22u);
        for (int k = 1; k <= 12; ++k) {
            const QString c = QStringLiteral("MES%1").arg(k);
            EXPECT_TRUE(g.at(51).decimal(c).zero()) << k;
            EXPECT_EQ(g.at(52).decimal(c), g.at(50).decimal(c)) << k;
        }
        EXPECT_TRUE(g.at(51).decimal("TOTAL").zero());
        EXPECT_EQ(g.at(52).decimal("TOTAL"), dec("4575.00")); // line 50 with the extra 1000.00 of January
        EXPECT_EQ(g.at(50).decimal("TOTAL"), dec("4575.00"));
    }
}

TEST_F(AnexoRS, WithoutThePreviousDatabaseTheTypedRowsFillThePreviousMonths)
{
    auto &c = atual_.db();
    // Month k of a typed row gets base * k, so an amount tells both the row and the month it came
    // from. Had the row for 06 or the TRANSF row been taken, March would be 21 or 27 and not 300.
    auto tipada = [&](const char *mes, const char *tipo, int base) {
        test::Colunas cols = {{"CODIGO", n(1)}, {"MES", t(mes)}, {"ANO", t("2020")}, {"LAYOUT_STN", t("N")},
                              {"TIPO_RELATORIO", t(tipo)}, {"FILTRO", t("SQL")}};
        static const char *nomes[] = {"MES1", "MES2", "MES3", "MES4", "MES5", "MES6",
                                      "MES7", "MES8", "MES9", "MES10", "MES11", "MES12"};
        for (int k = 1; k <= 12; ++k)
            cols.emplace_back(nomes[k - 1], Decimal::deInteiro(base * k));
        insere(c, "ANEXO_RREO_03", cols);
    };
    tipada("12", "RECEITA", 100);       // January 100 .. December 1200
    tipada("06", "RECEITA", 7);         // another month: not the typed year
    tipada("12", "TRANSF", 9);          // another writer's row
    // No previous database here: the months of 2020 can come from nowhere but the typed rows, and
    // the months of 2021 still come from the entries.
    auto m = motor("02", false);
    ASSERT_EQ(m->CALCULA_ANEXO3(false, "", true), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    // MES10 .. MES1 take December back to March of the typed row.
    confere(linha(m->linhas(), 1),
            {"300", "400", "500", "600", "700", "800", "900", "1000", "1100", "1200", "1450.00", "855.00"}, "9805.00",
            "line 1");
    // A line without a typed row keeps its previous months at 0.
    confere(linha(m->linhas(), 2), {"", "", "", "", "", "", "", "", "", "", "-200.00", "-160.00"}, "-360.00", "line 2");
}

// Three kinds of refusal against one stored row: no source for last year, no model for the
// exercise, and an invalid request. In each case the result is Recusado with a warning, not Falhou
// with an error.
TEST_F(AnexoRS, RefusalsShowTheirMessageAndChangeNothing)
{
    // A stored run of the month that must survive.
    insere(atual_.db(), "ANEXO_RREO_03", {{"CODIGO", n(52)}, {"MES", t("02")}, {"ANO", t("2021")}, {"LAYOUT_STN", t("N")},
                                          {"TIPO_RELATORIO", t("RECEITA")}, {"TOTAL", v("123.45")}});
    {
        auto m = motor("02", false);
        EXPECT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Recusado);
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
        EXPECT_EQ(sink_.entradas[0].botoes, BotoesMensagem(BotaoMensagem::Ok));
        EXPECT_EQ(sink_.entradas[0].texto,
                  QStringLiteral("A base de 2020, bem como os valores digitados não foram encontrados.\rPor favor, "
                                 "digite os valores do ano anterior DO ANEXO III na aba Digitação -> Digitação para "
                                 "Preenchimento de Dados do Exercício Anterior."));
    }
    sink_.entradas.clear();
    // Done before the engine is created, because the request is checked at that moment and the
    // outcome is kept for its later runs.
    atual_.db().executa("UPDATE CADCLI SET MEXER = '2022'");
    {
        auto m = motor("02");
        EXPECT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Recusado);
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
        EXPECT_EQ(sink_.entradas[0].texto, QStringLiteral("Não há modelo do Demonstrativo da Receita Corrente Líquida para "
                                                        "o exercício 2022, estado RS e layout N."));
    }
    sink_.entradas.clear();
    // The exercise goes back to one that has a model, so the refusals below can come from the
    // request alone.
    atual_.db().executa("UPDATE CADCLI SET MEXER = '2021'");
    // A request refused when the engine was created refuses every run of it.
    for (const auto &[pedido, texto] : std::vector<std::pair<PedidoRcl, QString>>{
             {{.mes = 13, .layout = Layout::Tribunal},
              QStringLiteral("Mês de referência inválido: \"13\". Informe um mês de 01 a 12.")},
             {{.mes = 2, .layout = Layout::Tribunal, .divisor = 0},
              QStringLiteral("Divisor inválido: 0. Use 1 (reais) ou 1000 (milhares).")}}) {
        TDM_RREO_ANEXO3 m(atual_.db(), [this] { return &anterior_.db(); }, pedido);
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_EQ(m.CALCULA_ANEXO3(false, "", false), ResultadoRcl::Recusado);
        // Two runs, two messages: the kept refusal is shown again on each run and not just on the
        // first.
        ASSERT_EQ(sink_.entradas.size(), 2u);
        EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
        EXPECT_EQ(sink_.entradas[0].texto, texto);
        EXPECT_TRUE(m.linhas().empty());
        sink_.entradas.clear();
    }
    // Read without a filter, so that a row stored under another month, year or layout would be
    // noticed too.
    const auto r = atual_.db().consulta("SELECT CODIGO, MES, ANO, TOTAL FROM ANEXO_RREO_03");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].decimal("TOTAL"), dec("123.45"));
}

TEST(PedidoRcl, MonthsAndLayoutsAreTheLettersAndTextsTheStoredRowsCarry)
{
    // The text is two digits with a leading zero even for months out of range, which lets the
    // refusal quote the value it was given. An empty refusal means that the request is accepted.
    for (const auto &[mes, texto, recusa] : std::vector<std::tuple<int, QString, bool>>{
             {0, "00", true}, {1, "01", false}, {9, "09", false}, {12, "12", false}, {13, "13", true}}) {
        EXPECT_EQ(MesTexto(mes), texto);
        EXPECT_EQ(!RecusaDoPedido({.mes = mes}).isEmpty(), recusa) << mes;
    }
    EXPECT_TRUE(RecusaDoPedido({.mes = 6, .divisor = 1000}).isEmpty());
    EXPECT_FALSE(RecusaDoPedido({.mes = 6, .divisor = -1}).isEmpty());
    for (const auto &[letra, layout] : std::vector<std::pair<QString, Layout>>{
             {"N", Layout::Tribunal}, {"S", Layout::Stn}, {"X", Layout::TribunalX}}) {
        EXPECT_EQ(LayoutDaLetra(letra), layout) << letra.toStdString();
        EXPECT_EQ(LetraLayout(layout), letra);
    }
    // The match is exact: a lower-case letter, a second letter or a leading blank gives no layout
    // rather than the nearest one.
    for (const QString letra : {"", "n", "NS", " N"})
        EXPECT_FALSE(LayoutDaLetra(letra).has_value()) << letra.toStdString();
}

TEST_F(AnexoRS, AStatementErrorMidwayFailsShowsTheTranslationAndKeepsTheStoredMonth)
{
    insere(atual_.db(), "ANEXO_RREO_03", {{"CODIGO", n(52)}, {"MES", t("02")}, {"ANO", t("2021")}, {"LAYOUT_STN", t("N")},
                                          {"TIPO_RELATORIO", t("RECEITA")}, {"TOTAL", v("123.45")}});
    // Last year's database lacks a column that only line 51 reads.
    {
        // A connection of its own, closed at the end of this block, makes the change to the schema
        // before the engine starts its run.
        db::Conexao dono;
        dono.abre(anterior_.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa("ALTER TABLE RECTAB DROP CODRENUMERO");
    }
    std::vector<int> enviadas;
    auto m = motor("02");
    // The hook receives the line code of each statement sent. The list it fills is declared before
    // the engine, so the reference stays valid as long as the engine does.
    m->aoEnviar = [&](int codigo, bool, const db::Sql &) { enviadas.push_back(codigo); };
    EXPECT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Falhou);
    EXPECT_NE(std::find(enviadas.begin(), enviadas.end(), 37), enviadas.end()); // the earlier lines ran
    ASSERT_FALSE(sink_.entradas.empty());
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_TRUE(sink_.entradas[0].texto.contains("Campo não encontrado na Tabela do Banco de Dados"))
        << sink_.entradas[0].texto.toStdString();
    EXPECT_TRUE(m->linhas().empty());
    const auto r = atual_.db().consulta("SELECT TOTAL FROM ANEXO_RREO_03");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].decimal(0), dec("123.45"));
}

// Another user storing the current net revenue holds the table: a store
// meanwhile gives up with the message and the month keeps the rows it had;
// once the other has ended, the store replaces them.
TEST_F(AnexoRS, AStoreWhileAnotherUserStoresGivesUpAndKeepsTheStoredMonth)
{
    insere(atual_.db(), "ANEXO_RREO_03", {{"CODIGO", n(52)}, {"MES", t("02")}, {"ANO", t("2021")}, {"LAYOUT_STN", t("N")},
                                          {"TIPO_RELATORIO", t("RECEITA")}, {"TOTAL", v("123.45")}});
    {
        // The other writer holds the table until the end of this block; the second store below
        // depends on it being gone.
        test::OutroEscritor outro(atual_.caminho(), {QStringLiteral("ANEXO_RREO_03")});
        auto m = motor("02");
        EXPECT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Falhou);
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_TRUE(sink_.entradas[0].texto.contains(db::kReservaOcupada)) << sink_.entradas[0].texto.toStdString();
        const auto r = atual_.db().consulta("SELECT TOTAL FROM ANEXO_RREO_03");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].decimal(0), dec("123.45"));
    }
    auto m = motor("02");
    ASSERT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    const auto g = gravadas(atual_.db(), "02", "2021");
    EXPECT_EQ(g.size(), m->linhas().size());
    // Counted in the table and without a filter: the map would hide a second row 52, whereas this
    // count would be one too high if the old 123.45 row had stayed.
    EXPECT_EQ(atual_.db().primeiro("SELECT COUNT(*) FROM ANEXO_RREO_03")->inteiro(0), static_cast<qint64>(g.size()));
}

TEST(AnexoRSDivisor, ThousandsAreAnInMemoryCopyOfRowsStoredInReais)
{
    test::BaseDeTeste atual("KVOL2021.FDB");
    municipio(atual.db(), 2021);
    entrada(atual.db(), FPM, QDate(2021, 1, 5), "1005.00");
    entrada(atual.db(), FPM, QDate(2021, 2, 5), "1005.00");
    entrada(atual.db(), DED_IPTU, QDate(2021, 1, 6), "-1005.00", IPTU);
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo s(&sink);
    // Last year's database may be missing without a refusal here, because with month 12 the twelve
    // columns all lie in 2021.
    TDM_RREO_ANEXO3 m(atual.db(), [] { return nullptr; }, {.mes = 12, .layout = Layout::Tribunal, .divisor = 1000});
    ASSERT_EQ(m.CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    // December is MES12: January is MES1.
    confere(linha(m.linhas(), 1), {"1.01", "1.01", "", "", "", "", "", "", "", "", "", ""}, "2.02", "line 1");
    confere(linha(m.linhas(), 2), {"-1.01", "", "", "", "", "", "", "", "", "", "", ""}, "-1.01", "line 2");
    confere(linha(m.linhas(), 50), {"0.00", "1.01", "", "", "", "", "", "", "", "", "", ""}, "1.01", "line 50");
    EXPECT_EQ(linha(m.linhas(), 0)->mes(12), dec("122021"));
    auto g = gravadas(atual.db(), "12", "2021");
    EXPECT_EQ(g.at(1).decimal("MES1"), dec("1005.00"));
    EXPECT_EQ(g.at(1).decimal("TOTAL"), dec("2010.00"));
    EXPECT_EQ(g.at(2).decimal("MES1"), dec("-1005.00"));
    EXPECT_EQ(g.at(50).decimal("TOTAL"), dec("1005.00"));
}

TEST(ArquivosXmlRcl, ADiskFileIsImportedRenamedAndReadBack)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    QTemporaryDir pasta;
    // The file is closed when f goes out of scope, so its content is complete on disk before the
    // import looks for it.
    auto grava = [&](const QString &nome, const QByteArray &conteudo) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    const QByteArray pacote = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                              "<FIELD attrname=\"CONTAS\" fieldtype=\"string\" WIDTH=\"500\"/></FIELDS><PARAMS/>"
                              "</METADATA><ROWDATA><ROW CONTAS=\"001002;003004\"/><ROW CONTAS=\"999\"/></ROWDATA>"
                              "</DATAPACKET>";
    grava("despsa_pessoal_pi.xml", pacote);
    // A file left by an earlier import already has the name that the new one will be renamed to.
    // It must be replaced, which the reading of importado below confirms.
    grava("_IMPORTADO_DESPSA_PESSOAL_PI.XML", "an older import");
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo s(&sink);

    ArquivosXml arquivos(base.db(), pasta.path());
    ArquivoXml destino;
    // The name is asked for in upper case while the file on disk is in lower case, so the search
    // has to disregard case on every platform.
    arquivos.CARREGA_XML(destino, "DESPSA_PESSOAL_PI.XML");
    ASSERT_EQ(destino.size(), 2u);
    EXPECT_EQ(destino[0].at("CONTAS"), "001002;003004");
    const auto row = base.db().primeiro("SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->texto(0), "DESPSA_PESSOAL_PI.XML");
    EXPECT_EQ(row->bytes(1), pacote);
    EXPECT_FALSE(QFile::exists(pasta.filePath("despsa_pessoal_pi.xml")));
    QFile importado(pasta.filePath("_IMPORTADO_DESPSA_PESSOAL_PI.XML"));
    ASSERT_TRUE(importado.open(QIODevice::ReadOnly));
    EXPECT_EQ(importado.readAll(), pacote);
    // The PI file is no longer on disk under this name but is stored, and that is enough for true.
    // The RO file is in neither place.
    EXPECT_TRUE(arquivos.GRAVA_ARQUIVO_XML("DESPSA_PESSOAL_PI.XML"));
    EXPECT_FALSE(arquivos.GRAVA_ARQUIVO_XML("DESPSA_PESSOAL_RO.XML"));

    // Written as a data packet and read back the same.
    arquivos.GRAVA_XML({{{"CONTAS", "005006"}}}, "despsa_pessoal_ro.xml");
    ArquivoXml ro;
    arquivos.CARREGA_XML(ro, "DESPSA_PESSOAL_RO.XML");
    ASSERT_EQ(ro.size(), 1u);
    EXPECT_EQ(ro[0].at("CONTAS"), "005006");

    // A blob that is not a data packet leaves the destination as it was.
    base.db().executa(db::Sql("UPDATE XMLFORFILES SET ARQUIVO = ? WHERE NOMEARQUIVO = 'DESPSA_PESSOAL_RO.XML'",
                              {QByteArray("<html>not a data set</html>")}));
    arquivos.CARREGA_XML(ro, "DESPSA_PESSOAL_RO.XML");
    ASSERT_EQ(ro.size(), 1u);
    EXPECT_EQ(ro[0].at("CONTAS"), "005006");
    EXPECT_TRUE(sink.entradas.empty());
    // One row per file name: the repeated loads and the overwritten blob have added none.
    EXPECT_EQ(base.db().consulta("SELECT * FROM XMLFORFILES").size(), 2u);
}

TEST(ArquivosXmlRcl, LinkListsKeepOnlyTheirItemsAsBoundValues)
{
    // The list is split at the semicolons, blanks around an item are trimmed and empty items
    // dropped, so three values remain. The quote in 003' stays in the value: it is bound and never
    // becomes part of the statement. The added % makes each item match by prefix.
    const FiltroVinculo f = FiltroVinculos(" 001002 ; 003';;004 ");
    EXPECT_EQ(f.texto(), " AND (((Y.VINGRUPO||Y.VINCODIGO) LIKE CAST(? AS VARCHAR(260))) OR ((Y.VINGRUPO||Y.VINCODIGO) "
                       "LIKE CAST(? AS VARCHAR(260))) OR ((Y.VINGRUPO||Y.VINCODIGO) LIKE CAST(? AS VARCHAR(260))))");
    ASSERT_EQ(f.valores().size(), 3u);
    EXPECT_EQ(std::get<QString>(f.valores()[0]), "001002%");
    EXPECT_EQ(std::get<QString>(f.valores()[1]), "003'%");
    EXPECT_EQ(std::get<QString>(f.valores()[2]), "004%");
    for (const char *vazia : {"", ";", " ; ;"}) {
        const FiltroVinculo nada = FiltroVinculos(vazia);
        // A list without items must match nothing. Leaving the condition out would instead select
        // every link.
        EXPECT_EQ(nada.texto(), " AND (1 = 0)") << vazia;
        EXPECT_TRUE(nada.valores().empty());
    }
}

// The link lists are read in one place for both engines: an item longer than
// the CONTAS column (255) is refused naming the file; one that fits is bound
// and looked for.
TEST(ArquivosXmlRcl, ALinkItemLongerThanItsColumnIsRefusedNamingTheFile)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    ArquivosXml arquivos(base.db(), QString());
    const QString cabe = QString(255, QLatin1Char('1'));
    // The list as a whole is 7 + 255 = 262 characters long and is still accepted: the limit of 255
    // applies to each item and not to the whole text.
    arquivos.GRAVA_XML({{{"CONTAS", "001002;" + cabe}}}, kArquivoPI);
    const auto lida = ContasArquivo(base.db(), kArquivoPI, false, QString());
    ASSERT_TRUE(lida);
    EXPECT_EQ(*lida, "001002;" + cabe);
    EXPECT_EQ(base.db().primeiro(QStringLiteral("SELECT COUNT(*) FROM VINCODIGO Y WHERE 1 = 1") + FiltroVinculos(*lida))
                  ->inteiro(0),
              0);

    // The middle item has 255 + 1 characters once the blanks around it are trimmed, which is why
    // the message speaks of 256.
    arquivos.GRAVA_XML({{{"CONTAS", "001002; " + cabe + "1 ;003"}}}, kArquivoPI);
    try {
        ContasArquivo(base.db(), kArquivoPI, false, QString());
        FAIL() << "should be refused";
    } catch (const ErroAplicacao &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O arquivo DESPSA_PESSOAL_PI.XML tem na lista de vínculos "
                                                          "(campo CONTAS) um item de 256 caracteres, mais que os 255 "
                                                          "do campo")))
            << e.mensagem().toStdString();
    }
}
