// The RS personnel statements on real databases: every statement prepares
// and runs on the schema, each element lands on its lines, the unprocessed
// payables across the year boundary and the consortium accounts.

#include "MontaAnexoRgf1.h"
#include "ModelosRgf1.h"

#include "Fixture.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::rgf1;
using test::d;
using test::insere;
using test::n;
using test::nulo;
using test::t;
using test::v;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// The rows of a line statement, month key to value; "RE" null is left out.
std::map<QString, Decimal> roda(db::Conexao &db, const db::Sql &s)
{
    std::map<QString, Decimal> m;
    for (const db::Registro &r : db.consulta(s)) {
        if (r.nulo("VALORMES"))
            continue;
        m[r.texto("MES").trimmed()] += r.decimal("VALORMES");
    }
    return m;
}

Decimal total(const std::map<QString, Decimal> &m, bool comRestos = false)
{
    Decimal s;
    for (const auto &[mes, valor] : m)
        if (comRestos || mes != QLatin1String("RE"))
            s = s + valor;
    return s;
}

enum Empresa { PREFEITURA = 1, CAMARA = 2, RPPS = 3 };

// Entities, units (court codes 01, 05, 07 and the chamber's 02) and one
// budget line per unit.
void estrutura(db::Conexao &db)
{
    insere(db, "TABEMPRESA", {{"EMPRESA", n(PREFEITURA)}, {"NOME", t("PREFEITURA")}, {"TIPO", n(1)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(CAMARA)}, {"NOME", t("CÂMARA")}, {"TIPO", n(2)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(RPPS)}, {"NOME", t("RPPS")}, {"TIPO", n(8)}});
    struct U {
        const char *codlo;
        int poder;
        const char *codtce;
        int empresa;
        int ficha;
    } unidades[] = {{"01.01.01", 1, "01", PREFEITURA, 11}, {"01.02.01", 1, "05", PREFEITURA, 12},
                    {"01.03.01", 1, "07", RPPS, 13},       {"02.01.01", 2, "02", CAMARA, 14}};
    for (const U &u : unidades) {
        insere(db, "TABUNIDADE", {{"CODLO", t(u.codlo)}, {"PODER", n(u.poder)}, {"ORGAO", t("01")}, {"UNIDADE", t("01")},
                                  {"CODTCE", t(u.codtce)}, {"EMPRESA", n(u.empresa)}});
        insere(db, "DESDIS", {{"FICHA", n(u.ficha)}, {"EMPRESA", n(u.empresa)}, {"CODLO", t(u.codlo)}, {"EXTRA", t("N")}});
    }
}

int g_pkemp = 0;
// One commitment with its liquidations (date, amount); its liquidated
// amount is kept in SUBEMPENHADO.
int empenho(db::Conexao &db, int ficha, int empresa, const char *catec, const char *sub, const QDate &data,
            const char *valor, std::vector<std::pair<QDate, const char *>> liquidacoes, const char *codloAnt = nullptr,
            const char *anula = "0")
{
    const int pk = ++g_pkemp;
    Decimal liquidado;
    for (const auto &[dia, vl] : liquidacoes)
        liquidado = liquidado + dec(vl);
    insere(db, "DESPES", {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(empresa)}, {"FICHA", n(ficha)},
                          {"DATAE", data}, {"VADEM", v(valor)}, {"CATEC", t(catec)}, {"SUBDESDOBRO", t(sub)},
                          {"CODLO_ANT", codloAnt ? t(codloAnt) : nulo}, {"ANULA", v(anula)}, {"SUBEMPENHADO", liquidado}});
    int numsub = 0;
    for (const auto &[dia, vl] : liquidacoes)
        insere(db, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(++numsub)}, {"DATAE", dia}, {"VALOR", v(vl)}});
    return pk;
}

void empenhoLiquidado(db::Conexao &db, int ficha, int empresa, const char *catec, const char *sub, int mes,
                      const char *valor, const char *codloAnt = nullptr)
{
    empenho(db, ficha, empresa, catec, sub, QDate(2021, mes, 5), valor, {{QDate(2021, mes, 20), valor}}, codloAnt);
}

int g_conta = 0;
void movimento(db::Conexao &db, const char *balco, const QDate &dia, const char *debito, const char *credito)
{
    insere(db, "CONDIA_TCE", {{"CODIGO", n(++g_conta)}, {"UG", n(PREFEITURA)}, {"BALCO", t(balco)}, {"DATAE", dia},
                              {"DEBIT", v(debito)}, {"CREDI", v(credito)}, {"IE", n(10)}});
}

// Every consortium period the lists hold: three four-month ones, two half-years.
const PeriodoConsorcio kPeriodos[] = {{relatorios::Periodicidade::Quadrimestre, 1},
                                      {relatorios::Periodicidade::Quadrimestre, 2},
                                      {relatorios::Periodicidade::Quadrimestre, 3},
                                      {relatorios::Periodicidade::Semestre, 1},
                                      {relatorios::Periodicidade::Semestre, 2}};

} // namespace

// Every RS statement of the three years, both passes, several reference
// months and entity filters, and the consortium line with each period.
TEST(Rgf1RSBanco, EveryStatementPreparesAndRunsOnTheSchema)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &db = base.db();
    estrutura(db);
    empenhoLiquidado(db, 12, PREFEITURA, "3.1.90.01.00", "00.00.00", 3, "10.00");
    const std::vector<FiltroEmpresa> filtros = {{FiltroEmpresa::Tipo::Todas, {}},
                                                {FiltroEmpresa::Tipo::NaoLegislativo, {}},
                                                {FiltroEmpresa::Tipo::Legislativo, {}},
                                                {FiltroEmpresa::Tipo::Unidade, "1"},
                                                {FiltroEmpresa::Tipo::Previdencia, {}}};
    // The entity filter turns with every statement, so that each line meets
    // every filter across the months without running the whole product.
    int rodadas = 0;
    for (int ano : {2019, 2020, 2021})
        for (const char *mes : {"01", "06", "08", "09", "12"}) {
            ContextoMontagem ctx = ContextoDoMes(ano, "RS", rcl::Layout::Tribunal, QString::fromLatin1(mes).toInt());
            ctx.FILTRO_PERIODO_ANEXOII_RS = kPeriodos[rodadas % 5];
            for (const LinhaRgf1 &l : ModelosRgf1::SetLinhasRelatorio(ctx)) {
                if (l.FILTRO != QLatin1String("SQL"))
                    continue;
                for (bool atual : {true, false}) {
                    ctx.FILTRO_EMPRESA = filtros[static_cast<std::size_t>(rodadas) % filtros.size()];
                    const auto s = ModelosRgf1::GetFiltro(
                        ctx, l.CODIGO, atual, atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior,
                        atual ? ctx.MES : ctx.MESES_ANO_ANTERIOR);
                    ASSERT_TRUE(s.has_value());
                    ASSERT_FALSE(s->vazia()) << l.CODIGO;
                    EXPECT_NO_THROW(db.consulta(*s)) << ano << " " << mes << " line " << l.CODIGO << " "
                                                  << s->texto().toStdString();
                    ++rodadas;
                }
            }
            for (const PeriodoConsorcio &periodo : kPeriodos) {
                ctx.FILTRO_PERIODO_ANEXOII_RS = periodo;
                EXPECT_NO_THROW(db.consulta(*ModelosRgf1::GetFiltro(ctx, 53, true, rcl::Passada::AnoAtual, ctx.MES)))
                    << int(periodo.periodicidade) << ' ' << periodo.numero;
                EXPECT_NO_THROW(db.consulta(
                    *ModelosRgf1::GetFiltro(ctx, 53, false, rcl::Passada::AnoAnterior, ctx.MESES_ANO_ANTERIOR)))
                    << int(periodo.periodicidade) << ' ' << periodo.numero;
            }
        }
    EXPECT_EQ(rodadas, 3 * 5 * 34 * 2); // 34 "SQL" lines
}

// One commitment and its liquidation per row, reference month 12: each
// element lands on the lines the RS table names.
TEST(Rgf1RSBanco, ElementsLandOnTheirLines)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &db = base.db();
    estrutura(db);
    // Pay: line 1 only; 100.00 of it left unliquidated ("RE" of line 1).
    empenho(db, 11, PREFEITURA, "3.1.90.11.01", "01.00.00", QDate(2021, 3, 5), "1100.00", {{QDate(2021, 3, 20), "1000.00"}});
    // Retirements: through unit 05, through unit 01 with CODLO_ANT of unit 07,
    // and through unit 01 (not line 3).
    empenhoLiquidado(db, 12, PREFEITURA, "3.1.90.01.00", "00.00.00", 4, "200.00");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.01.00", "00.00.00", 4, "30.00", "01.03.01");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.01.00", "00.00.00", 4, "4.00");
    // Sub-element 05.00.01: through unit 05 (May), through unit 01 (June,
    // netted out), on the chamber (July, left out of line 5).
    empenhoLiquidado(db, 12, PREFEITURA, "3.1.90.05.00", "01.00.00", 5, "500.00");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.05.00", "01.00.00", 6, "60.00");
    empenhoLiquidado(db, 14, CAMARA, "3.1.90.05.00", "01.00.00", 7, "7.00");
    // Sub-element cases of lines 6, 15, 16, 30 and 31.
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.05.00", "02.00.00", 8, "8.00");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.16.99", "01.00.00", 9, "15.00");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.16.99", "02.00.00", 9, "16.00");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.71.70.00", "00.00.00", 10, "0.30");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.71.70.00", "01.00.00", 10, "0.03");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.91.01", "00.00.00", 11, "0.31");
    empenhoLiquidado(db, 11, PREFEITURA, "3.1.90.03.00", "00.00.00", 11, "40.00");
    // Another group of expenditure: nowhere.
    empenhoLiquidado(db, 11, PREFEITURA, "3.3.90.39.00", "00.00.00", 2, "9999.00");

    ContextoMontagem ctx = ContextoDoMes(2021, "RS", rcl::Layout::Tribunal, 12);
    auto linha = [&](int codigo) {
        return roda(db, *ModelosRgf1::GetFiltro(ctx, codigo, true, rcl::Passada::AnoAtual, 12));
    };

    const auto l1 = linha(1);
    EXPECT_EQ(total(l1), dec("1880.64")); // every 3.1 liquidation
    EXPECT_EQ(l1.at("RE"), dec("100.00"));
    EXPECT_EQ(l1.at("03"), dec("1000.00"));
    EXPECT_EQ(l1.count("02"), 0u);
    const auto l3 = linha(3);
    EXPECT_EQ(total(l3), dec("230.00"));
    EXPECT_EQ(l3.at("04"), dec("230.00"));
    const auto l5 = linha(5);
    EXPECT_EQ(l5.at("05"), dec("500.00"));
    EXPECT_EQ(l5.at("06"), dec("0.00"));
    EXPECT_EQ(l5.count("07"), 0u);
    EXPECT_EQ(l5.count("RE"), 0u);
    EXPECT_EQ(total(linha(4)), dec("40.00"));
    EXPECT_EQ(total(linha(6)), dec("8.00"));
    EXPECT_EQ(total(linha(7)), dec("0"));
    EXPECT_EQ(total(linha(15)), dec("15.00"));
    EXPECT_EQ(total(linha(16)), dec("16.00"));
    EXPECT_EQ(total(linha(30)), dec("0.30"));
    EXPECT_EQ(total(linha(31)), dec("0.31"));

    // Line 5 for the executive alone, and for the chamber: nothing.
    ctx.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::Legislativo, {}};
    EXPECT_EQ(total(linha(5)), dec("0"));
    EXPECT_EQ(total(linha(1)), dec("7.00"));
    ctx.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::Unidade, "1"};
    EXPECT_EQ(total(linha(1)), dec("1873.64"));
}

// Line 51 across the year boundary, reference month 06: the commitment less
// its liquidations up to June in 2021 (six-pattern deductions), and from
// July on in 2020 (22-pattern deductions); line 50 repeats it.
TEST(Rgf1RSBanco, UnprocessedPayablesAcrossTheYearBoundary)
{
    test::BaseDeTeste atual("KVOL2021.FDB");
    test::BaseDeTeste anterior("KVOL2020.FDB");
    estrutura(atual.db());
    estrutura(anterior.db());
    auto &c = atual.db();
    // March: 1000 less June's 300; August's 200 is after the month.
    empenho(c, 11, PREFEITURA, "3.1.90.11.01", "01.00.00", QDate(2021, 3, 10), "1000.00",
            {{QDate(2021, 4, 15), "300.00"}, {QDate(2021, 8, 15), "200.00"}});
    // May: an element of the 22-pattern list only stays counted; one of the
    // six-pattern list is taken out again.
    empenho(c, 11, PREFEITURA, "3.1.90.08.00", "00.00.00", QDate(2021, 5, 5), "400.00", {});
    empenho(c, 11, PREFEITURA, "3.1.90.94.00", "00.00.00", QDate(2021, 5, 20), "50.00", {});
    // Wholly liquidated (net 0) and after the reference month: left out.
    empenho(c, 11, PREFEITURA, "3.1.90.11.01", "01.00.00", QDate(2021, 2, 5), "80.00", {{QDate(2021, 2, 20), "80.00"}});
    empenho(c, 11, PREFEITURA, "3.1.90.11.01", "01.00.00", QDate(2021, 7, 5), "90.00", {});
    // Another group of expenditure.
    empenho(c, 11, PREFEITURA, "3.3.90.39.00", "00.00.00", QDate(2021, 5, 5), "777.00", {});

    auto &p = anterior.db();
    // August 2020: 900 less September's 200.
    empenho(p, 11, PREFEITURA, "3.1.90.11.01", "01.00.00", QDate(2020, 8, 10), "900.00", {{QDate(2020, 9, 1), "200.00"}});
    // October 2020: on the 22-pattern list, taken out again.
    empenho(p, 11, PREFEITURA, "3.1.90.08.00", "00.00.00", QDate(2020, 10, 1), "60.00", {});
    // November 2020: 500 less its 150 liquidated (100 annulled, not subtracted).
    empenho(p, 11, PREFEITURA, "3.1.90.11.01", "01.00.00", QDate(2020, 11, 5), "500.00", {{QDate(2020, 11, 30), "150.00"}},
            nullptr, "100.00");
    // March 2020: before the window.
    empenho(p, 11, PREFEITURA, "3.1.90.11.01", "01.00.00", QDate(2020, 3, 5), "70.00", {});

    ContextoMontagem ctx = ContextoDoMes(2021, "RS", rcl::Layout::Tribunal, 6);
    const auto cur = roda(c, *ModelosRgf1::GetFiltro(ctx, 51, true, rcl::Passada::AnoAtual, ctx.MES));
    const auto ant =
        roda(p, *ModelosRgf1::GetFiltro(ctx, 51, false, rcl::Passada::AnoAnterior, ctx.MESES_ANO_ANTERIOR));
    EXPECT_EQ(cur, (std::map<QString, Decimal>{{"03", dec("700.00")}, {"05", dec("400.00")}}));
    EXPECT_EQ(ant, (std::map<QString, Decimal>{{"08", dec("700.00")}, {"10", dec("0.00")}, {"11", dec("350.00")}}));

    // The months placed from MES12 (June 2021) backwards; line 50 repeats 51.
    LinhasRgf1 linhas = ModelosRgf1::SetLinhasRelatorio(ctx);
    auto de = [&linhas](int codigo) -> LinhaRgf1 & {
        for (LinhaRgf1 &l : linhas)
            if (l.CODIGO == codigo)
                return l;
        throw std::runtime_error("sem linha");
    };
    for (const auto &[mes, valor] : cur)
        de(51).mes(mes.toInt() + 6) = valor;
    for (const auto &[mes, valor] : ant)
        de(51).mes(mes.toInt() - 6) = valor;
    ModelosRgf1::SetSomaLinhas(ctx, linhas);
    EXPECT_EQ(de(50).mes(9), dec("700.00"));  // March 2021
    EXPECT_EQ(de(50).mes(11), dec("400.00")); // May 2021
    EXPECT_EQ(de(50).mes(2), dec("700.00"));  // August 2020
    EXPECT_EQ(de(50).mes(5), dec("350.00"));  // November 2020
    EXPECT_EQ(de(50).MESES, de(51).MESES);

    // 2020 and 2019 forms on the 2020 database: 2019 counts the whole commitment.
    ContextoMontagem c2020 = ContextoDoMes(2020, "RS", rcl::Layout::Tribunal, 12);
    EXPECT_EQ(roda(p, *ModelosRgf1::GetFiltro(c2020, 51, true, rcl::Passada::AnoAtual, 12)),
              (std::map<QString, Decimal>{
                  {"03", dec("70.00")}, {"08", dec("700.00")}, {"10", dec("0.00")}, {"11", dec("350.00")}}));
    ContextoMontagem c2019 = ContextoDoMes(2019, "RS", rcl::Layout::Tribunal, 12);
    EXPECT_EQ(roda(p, *ModelosRgf1::GetFiltro(c2019, 51, true, rcl::Passada::AnoAtual, 12)),
              (std::map<QString, Decimal>{
                  {"03", dec("70.00")}, {"08", dec("900.00")}, {"10", dec("0.00")}, {"11", dec("500.00")}}));
}

// Line 53: credits less debits of the period's control accounts by month.
TEST(Rgf1RSBanco, ConsortiumAccountsOfThePeriod)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &db = base.db();
    for (const char *conta : {"853240101", "853240102", "853240103", "853240201", "853240202"})
        insere(db, "CONPLA_TCE", {{"BALCO", t(conta)}, {"TITCO", t("CONSÓRCIO")}, {"TIPO", t("A")}});
    insere(db, "CONPLA_TCE", {{"BALCO", t("8532401")}, {"TITCO", t("CONSÓRCIO")}, {"TIPO", t("S")}});
    // One of the period's accounts kept as synthetic: its movement stays out.
    insere(db, "CONPLA_TCE", {{"BALCO", t("853240204")}, {"TITCO", t("CONSÓRCIO")}, {"TIPO", t("S")}});
    movimento(db, "853240103", QDate(2021, 5, 10), "0", "100.00");
    movimento(db, "853240102", QDate(2021, 5, 10), "0", "999.00");
    movimento(db, "853240103", QDate(2021, 6, 10), "20.00", "50.00");
    movimento(db, "853240201", QDate(2021, 6, 11), "30.00", "30.00");
    movimento(db, "853240103", QDate(2021, 7, 10), "0", "10.00");
    movimento(db, "853240201", QDate(2021, 8, 11), "40.00", "40.00");
    movimento(db, "853240202", QDate(2021, 9, 11), "0", "1.00");
    movimento(db, "8532401", QDate(2021, 5, 10), "0", "5.00");
    movimento(db, "853240204", QDate(2021, 5, 12), "0", "7.00");

    ContextoMontagem ctx = ContextoDoMes(2021, "RS", rcl::Layout::Tribunal, 8);
    ctx.FILTRO_PERIODO_ANEXOII_RS = PeriodoConsorcio{relatorios::Periodicidade::Quadrimestre, 2};
    std::map<QString, Decimal> m;
    bool temRestos = false;
    for (const db::Registro &r : db.consulta(*ModelosRgf1::GetFiltro(ctx, 53, true, rcl::Passada::AnoAtual, 8))) {
        if (r.texto("MES") == QLatin1String("RE")) {
            temRestos = true;
            EXPECT_TRUE(r.nulo("VALORMES")); // no movement in month 1
            continue;
        }
        m[r.texto("MES")] = r.decimal("VALORMES");
    }
    EXPECT_TRUE(temRestos);
    // May: 853240103 alone (853240102 is not the period's, 853240204 is
    // synthetic); June: 50 - 20, 853240201 netting to zero; August nets to
    // zero and has no row; September is after the reference month.
    EXPECT_EQ(m, (std::map<QString, Decimal>{{"05", dec("100.00")}, {"06", dec("30.00")}, {"07", dec("10.00")}}));

    // January movement gives the "RE" row 0; 853240201's June and August
    // net to zero and 853240202's September is after the reference month.
    movimento(db, "853240101", QDate(2021, 1, 10), "0", "3.00");
    ctx.FILTRO_PERIODO_ANEXOII_RS = PeriodoConsorcio{relatorios::Periodicidade::Quadrimestre, 1};
    const auto jan = roda(db, *ModelosRgf1::GetFiltro(ctx, 53, true, rcl::Passada::AnoAtual, 8));
    EXPECT_EQ(jan, (std::map<QString, Decimal>{{"01", dec("3.00")}, {"RE", dec("0")}}));
}
