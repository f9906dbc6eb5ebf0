// The personnel-expenditure engine on real databases: the RS annex of every
// entity filter with its limits, the current net revenue adjusted from the
// stored rows, the consortium line, the months across the year boundary, the
// typed previous-year values, the nested current-net-revenue run, the
// legislative database, the divisor, refusals, failures and storing.

#include "AnexoRgf1.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "OutroEscritor.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using test::insere;
using test::n;
using test::t;
using test::v;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

Decimal total(const LinhasRgf1 &l, int codigo)
{
    const LinhaRgf1 *x = linha(l, codigo);
    return x ? x->TOTAL : dec("-999999");
}

// Amount and percentage of an RCL or limit line; "" is null.
void confereLimite(const LinhasRgf1 &l, int codigo, const char *valor, const char *perc, const std::string &nome)
{
    const LinhaRgf1 *x = linha(l, codigo);
    ASSERT_NE(x, nullptr) << nome << " line " << codigo;
    ASSERT_TRUE(x->VALOR.has_value()) << nome << " line " << codigo;
    EXPECT_EQ(*x->VALOR, dec(valor)) << nome << " line " << codigo;
    if (*perc) {
        ASSERT_TRUE(x->PERC1.has_value()) << nome << " line " << codigo;
        EXPECT_EQ(*x->PERC1, dec(perc)) << nome << " line " << codigo;
    } else {
        EXPECT_FALSE(x->PERC1.has_value()) << nome << " line " << codigo;
    }
}

qint64 conta(db::Conexao &db, const char *sql) { return db.primeiro(db::Sql(sql))->inteiro(0); }

class MotorRgf1 : public ::testing::Test {
protected:
    MotorRgf1() : atual_("KVOL2021.FDB") {}

    std::unique_ptr<TDM_RGF_ANEXO1> motor(const char *mes, const char *entidade, const char *unidade = "",
                                          int divisor = 1, db::Conexao *anterior = nullptr,
                                          std::optional<PeriodoConsorcio> consorcio = std::nullopt)
    {
        PedidoRgf1 p;
        p.mes = QString::fromLatin1(mes).toInt();
        p.filtro = *FiltroDaLetra(QString::fromLatin1(entidade));
        p.unidade = QString::fromLatin1(unidade);
        p.divisor = divisor;
        p.periodoConsorcio = consorcio;
        rcl::ConexaoAnterior ant = [anterior]() { return anterior; };
        auto m = std::make_unique<TDM_RGF_ANEXO1>(
            atual_.db(), ant, []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
        return m;
    }

    test::BaseDeTeste atual_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

} // namespace

// December, current year only: each entity filter with its lines and limits
// worked out by hand from the fixture (RCL 9,999.90, stored line 52).
TEST_F(MotorRgf1, DecemberOfEveryEntityFilter)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    rclGravada(db, 52, "12", 2021, "9999.90");
    rclGravada(db, 50, "12", 2021, "10400.00");
    rclGravada(db, 51, "12", 2021, "0");
    rclGravada(db, 53, "12", 2021, "0");
    // Another writer's row of the month is never the RCL.
    rclGravada(db, 52, "12", 2021, "1.00", "N", "TRANSF");

    struct Caso {
        const char *entidade;
        const char *unidade;
        const char *l1, *rnproc1, *l2, *l35, *l41, *l50;
        const char *dtp, *dtpPerc, *max, *maxPerc, *pru, *pruPerc, *alerta, *alertaPerc;
    };
    // DTP = (35 + 52) - (41 + unprocessed payables of 35); maximum = RCL x
    // limit; prudential and alert = 95 % and 90 % of the maximum.
    const Caso casos[] = {
        {"C", "", "1620.00", "100.00", "250.00", "1370.00", "40.00", "100.00",
         "1230.00", "12.30", "5999.94", "60.00", "5699.94", "57.00", "5399.95", "54.00"},
        {"E", "", "1320.00", "100.00", "250.00", "1070.00", "40.00", "100.00",
         "930.00", "9.30", "5399.95", "54.00", "5129.95", "51.30", "4859.96", "48.60"},
        {"L", "", "300.00", "0", "0", "300.00", "0", "0",
         "300.00", "3.00", "599.99", "6.00", "569.99", "5.70", "539.99", "5.40"},
        {"UG", "1", "1200.00", "100.00", "200.00", "1000.00", "40.00", "100.00",
         "860.00", "8.60", "5399.95", "54.00", "5129.95", "51.30", "4859.96", "48.60"},
        {"UG", "2", "300.00", "0", "0", "300.00", "0", "0",
         "300.00", "3.00", "599.99", "6.00", "569.99", "5.70", "539.99", "5.40"},
    };
    for (const Caso &c : casos) {
        const std::string nome = std::string(c.entidade) + c.unidade;
        auto m = motor("12", c.entidade, c.unidade);
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << nome;
        EXPECT_TRUE(sink_.entradas.empty()) << nome;
        const LinhasRgf1 &l = apurada.linhas;
        EXPECT_EQ(total(l, 1), dec(c.l1)) << nome;
        EXPECT_EQ(linha(l, 1)->RNPROC, dec(c.rnproc1)) << nome;
        EXPECT_EQ(total(l, 2), dec(c.l2)) << nome;
        EXPECT_EQ(total(l, 35), dec(c.l35)) << nome;
        EXPECT_EQ(linha(l, 35)->RNPROC, dec(c.rnproc1)) << nome;
        EXPECT_EQ(total(l, 41), dec(c.l41)) << nome;
        EXPECT_EQ(total(l, 40), dec(c.l41)) << nome;
        EXPECT_EQ(total(l, 51), dec(c.l50)) << nome;
        EXPECT_EQ(total(l, 50), dec(c.l50)) << nome;
        EXPECT_EQ(total(l, 53), dec("0")) << nome;
        EXPECT_EQ(total(l, 52), dec("0")) << nome;
        confereLimite(l, 60, "9999.90", "", nome);
        confereLimite(l, 61, c.dtp, c.dtpPerc, nome);
        confereLimite(l, 64, c.max, c.maxPerc, nome);
        confereLimite(l, 63, c.pru, c.pruPerc, nome);
        confereLimite(l, 62, c.alerta, c.alertaPerc, nome);
        // Expenditure lines carry no amount or percentage of their own.
        EXPECT_FALSE(linha(l, 1)->VALOR.has_value()) << nome;
        EXPECT_FALSE(linha(l, 1)->PERC1.has_value()) << nome;
    }
    // December: the months are the calendar's, January in MES1.
    auto m = motor("12", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
    const LinhaRgf1 *l1 = linha(apurada.linhas, 1);
    EXPECT_EQ(l1->mes(3), dec("1000.00"));
    EXPECT_EQ(l1->mes(4), dec("200.00"));
    EXPECT_EQ(l1->mes(6), dec("300.00"));
    EXPECT_EQ(l1->mes(7), dec("70.00"));
    EXPECT_EQ(l1->mes(12), dec("0"));
    // Nothing is stored without asking.
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01"), 0);
}

// Two liquidations whose elements differ only by a trailing blank: the
// server's equality takes them for one code, but the line of removals reads
// element||'.'||sub-element with LIKE, which keeps the blank, so only the
// first is a removal (line 16) and the second stays in the total (line 35).
TEST_F(MotorRgf1, ElementsThatDifferOnlyByATrailingBlankAreToldApart)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    rclGravada(db, 52, "12", 2021, "9999.90");
    const std::pair<const char *, const char *> empenhos[] = {{"3.1.90.16.99", "15.00"}, {"3.1.90.16.99 ", "100.00"}};
    int pk = 500;
    for (const auto &[catec, valor] : empenhos) {
        ++pk;
        insere(db, "DESPES", {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(PREFEITURA)}, {"FICHA", n(F_PREFEITURA)},
                              {"DATAE", QDate(2021, 12, 1)}, {"VADEM", v(valor)}, {"CATEC", t(catec)},
                              {"SUBDESDOBRO", t("02.00.00")}, {"ANULA", v("0")}, {"SUBEMPENHADO", v(valor)}});
        insere(db, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(1)}, {"DATAE", QDate(2021, 12, 10)}, {"VALOR", v(valor)}});
    }
    auto m = motor("12", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
    const LinhasRgf1 &l = apurada.linhas;
    EXPECT_EQ(total(l, 1), dec("115.00"));
    EXPECT_EQ(total(l, 16), dec("15.00"));
    EXPECT_EQ(linha(l, 16)->mes(12), dec("15.00"));
    EXPECT_EQ(total(l, 2), dec("15.00"));
    EXPECT_EQ(total(l, 35), dec("100.00"));
    EXPECT_EQ(linha(l, 35)->RNPROC, dec("0"));
}

// The RCL of RS: line 50 when line 51 (loss to FUNDEB) is above 0, less line
// 53 (individual amendments) when above 0.
TEST_F(MotorRgf1, TheCurrentNetRevenueIsAdjustedFromTheStoredLines)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    struct Caso {
        const char *l51, *l53, *rcl, *maximo;
    };
    const Caso casos[] = {
        {"0", "0", "9999.90", "5399.95"},
        {"100.00", "0", "10400.00", "5616.00"},
        {"100.00", "400.00", "10000.00", "5400.00"},
        {"0", "-5.00", "9999.90", "5399.95"},
        {"-1.00", "250.00", "9749.90", "5264.95"},
    };
    for (const Caso &c : casos) {
        db.executa(db::Sql("delete from ANEXO_RREO_03"));
        rclGravada(db, 52, "12", 2021, "9999.90");
        rclGravada(db, 50, "12", 2021, "10400.00");
        rclGravada(db, 51, "12", 2021, c.l51);
        rclGravada(db, 53, "12", 2021, c.l53);
        auto m = motor("12", "E");
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << c.l51 << " " << c.l53;
        confereLimite(apurada.linhas, 60, c.rcl, "", c.l51);
        confereLimite(apurada.linhas, 64, c.maximo, "54.00", c.l51);
    }
}

// The request is checked once against the client: its month, divisor and
// unit first, then a model for the exercise, state and layout. What is
// accepted carries the request (the unit's code trimmed), the client and the
// builder's starting context.
TEST_F(MotorRgf1, TheRequestIsCheckedAgainstTheClient)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    using F = FiltroEntidade;
    const PeriodoConsorcio segundo{relatorios::Periodicidade::Quadrimestre, 2};
    const struct {
        int mes, divisor;
        F filtro;
        const char *unidade;
        const char *recusa; // empty: accepted
        const char *entidade; // accepted: the builder's unit code
        int tipoUg;
    } casos[] = {
        {0, 1, F::Consolidado, "", "Mês de referência inválido: \"00\". Informe um mês de 01 a 12.", "", 0},
        {13, 1, F::Consolidado, "", "Mês de referência inválido: \"13\". Informe um mês de 01 a 12.", "", 0},
        {8, 0, F::Executivo, "", "Divisor inválido: 0. Use 1 (reais) ou 1000 (milhares).", "", 0},
        {8, -1000, F::Executivo, "", "Divisor inválido: -1000. Use 1 (reais) ou 1000 (milhares).", "", 0},
        {8, 1, F::Unidade, "   ", "Especifique uma Unidade Gestora!", "", 0},
        {8, 1000, F::Unidade, " 2 ", "", "2", 2},
        {12, 1, F::Consolidado, "2", "", "", 0},
        {1, 1, F::Legislativo, "", "", "", 0},
    };
    for (const auto &c : casos) {
        PedidoRgf1 p;
        p.mes = c.mes;
        p.divisor = c.divisor;
        p.filtro = c.filtro;
        p.unidade = QString::fromLatin1(c.unidade);
        p.tipoUnidade = 2;
        p.periodoConsorcio = segundo;
        const auto r = valida(db, p);
        ASSERT_EQ(r.aceito(), !*c.recusa) << c.mes << ' ' << c.divisor << ' ' << c.unidade;
        if (!r.aceito()) {
            EXPECT_EQ(r.mensagem(), QString::fromUtf8(c.recusa));
            continue;
        }
        const ContextoRgf1 &ctx = r.valor();
        EXPECT_EQ(ctx.ano(), 2021);
        EXPECT_EQ(ctx.uf(), "RS");
        EXPECT_EQ(ctx.nomeCliente(), "MUNICÍPIO DE TESTE");
        EXPECT_EQ(ctx.mes(), c.mes);
        EXPECT_EQ(ctx.mesTexto(), rcl::MesTexto(c.mes));
        EXPECT_EQ(ctx.pedido().divisor, c.divisor);
        EXPECT_EQ(ctx.pedido().unidade, QString::fromLatin1(c.unidade).trimmed());
        const ContextoMontagem m = ctx.montagem();
        EXPECT_EQ(m.RGF_ANO, 2021);
        EXPECT_EQ(m.RGF_UF, "RS");
        EXPECT_EQ(m.MES, c.mes);
        EXPECT_EQ(m.MESES_ANO_ANTERIOR, c.mes + 1);
        EXPECT_EQ(m.TipoEntidade, c.filtro);
        EXPECT_EQ(m.ENTIDADE, QString::fromLatin1(c.entidade)) << c.mes;
        EXPECT_EQ(m.TIPO_UG, c.tipoUg) << c.mes;
        EXPECT_TRUE(m.FILTRO_PERIODO_ANEXOII_RS == std::optional<PeriodoConsorcio>(segundo)) << c.mes;
    }
    // A state without a model for the exercise and layout.
    db.executa(db::Sql("UPDATE CADCLI SET EST = 'SC'"));
    PedidoRgf1 p;
    p.mes = 4;
    const auto semModelo = valida(db, p);
    ASSERT_FALSE(semModelo.aceito());
    EXPECT_EQ(semModelo.mensagem(),
              QString::fromUtf8("Não há modelo do Demonstrativo da Despesa com Pessoal para o exercício 2021, estado SC "
                                "e layout N."));
}

// The engine of a checked context and its services runs as the one given
// the request itself.
TEST_F(MotorRgf1, TheEngineOfACheckedContextRunsAsTheRequests)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    rclGravada(db, 52, "12", 2021, "10000.00");
    auto pedido = motor("12", "C");
    const ApuracaoRgf1 pedidoApurada = pedido->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(pedidoApurada.resultado, ResultadoRgf1::Calculado);
    const auto ctx = valida(db, pedido->pedido());
    ASSERT_TRUE(ctx.aceito());
    TDM_RGF_ANEXO1 doContexto(ctx.valor(), ServicosRgf1{db, [] { return static_cast<db::Conexao *>(nullptr); },
                                                        []() -> db::Conexao & {
                                                            throw std::logic_error("definições não esperadas");
                                                        }});
    const ApuracaoRgf1 doContextoApurada = doContexto.CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(doContextoApurada.resultado, ResultadoRgf1::Calculado);
    ASSERT_EQ(doContextoApurada.linhas.size(), pedidoApurada.linhas.size());
    for (std::size_t i = 0; i < pedidoApurada.linhas.size(); ++i) {
        EXPECT_EQ(doContextoApurada.linhas[i].CODIGO, pedidoApurada.linhas[i].CODIGO);
        EXPECT_EQ(doContextoApurada.linhas[i].TOTAL, pedidoApurada.linhas[i].TOTAL) << pedidoApurada.linhas[i].CODIGO;
        EXPECT_EQ(doContextoApurada.linhas[i].VALOR, pedidoApurada.linhas[i].VALOR) << pedidoApurada.linhas[i].CODIGO;
    }
    // The personnel total and its share as worked out for this fixture.
    confereLimite(doContextoApurada.linhas, 61, "1230.00", "12.30", "contexto");
}

// A control-account movement of the consortium reaches line 53 only with a
// consortium period, and then counts in the total personnel expenditure.
TEST_F(MotorRgf1, TheConsortiumLineNeedsItsPeriod)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    rclGravada(db, 52, "12", 2021, "10000.00");
    insere(db, "CONPLA_TCE", {{"BALCO", t("853240201")}, {"TITCO", t("CONSÓRCIO")}, {"TIPO", t("A")}});
    // Credit only: a movement that does not balance.
    insere(db, "CONDIA_TCE", {{"CODIGO", n(1)}, {"UG", n(PREFEITURA)}, {"BALCO", t("853240201")},
                              {"DATAE", QDate(2021, 10, 5)}, {"DEBIT", v("0")}, {"CREDI", v("500.00")}, {"IE", n(10)}});
    const std::optional<PeriodoConsorcio> terceiro = PeriodoConsorcio{relatorios::Periodicidade::Quadrimestre, 3};
    for (const auto &periodo : {std::optional<PeriodoConsorcio>(), terceiro}) {
        auto m = motor("12", "C", "", 1, nullptr, periodo);
        const bool comPeriodo = periodo.has_value();
        const char *nome = comPeriodo ? "3 - Setembro a Dezembro" : "";
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << nome;
        EXPECT_EQ(total(apurada.linhas, 53), dec(comPeriodo ? "500.00" : "0")) << nome;
        EXPECT_EQ(total(apurada.linhas, 52), dec(comPeriodo ? "500.00" : "0")) << nome;
        confereLimite(apurada.linhas, 61, comPeriodo ? "1730.00" : "1230.00", comPeriodo ? "17.30" : "12.30", nome);
    }
}

// Storing replaces the month's rows of the filter, year and layout in one
// go; other filters' rows, typed rows and a refused run leave them alone.
TEST_F(MotorRgf1, StoringReplacesTheRunsRowsOnly)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    rclGravada(db, 52, "12", 2021, "10000.00");
    digitada(db, 1, 2020, "C", {"1.00"});
    for (int vez = 0; vez < 2; ++vez) {
        auto m = motor("12", "C");
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, false);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
        auto e = motor("12", "E");
        const ApuracaoRgf1 eApurada = e->CALCULA_ANEXO_RGF1(false, false);
        ASSERT_EQ(eApurada.resultado, ResultadoRgf1::Calculado);
    }
    auto m = motor("12", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
    const auto n = static_cast<qint64>(apurada.linhas.size());
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01 where ANO = '2021' and MES = '12' and TIPO_ENTIDADE = 'C' "
                        "and LAYOUT_STN = 'N'"),
              n);
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01 where ANO = '2021' and TIPO_ENTIDADE = 'E'"), n);
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01 where ANO = '2020'"), 1);
    const auto r = db.primeiro(db::Sql("select VALOR, PERC1, TOTAL from ANEXO_RGF_01 where ANO = '2021' and "
                                    "TIPO_ENTIDADE = 'C' and CODIGO = 61"));
    EXPECT_EQ(r->decimal(0), dec("1230.00"));
    EXPECT_EQ(r->decimal(1), dec("12.30"));
    const auto d = db.primeiro(db::Sql("select VALOR, PERC1, TOTAL, RNPROC from ANEXO_RGF_01 where ANO = '2021' and "
                                    "TIPO_ENTIDADE = 'C' and CODIGO = 1"));
    EXPECT_TRUE(d->nulo(0));
    EXPECT_TRUE(d->nulo(1));
    EXPECT_EQ(d->decimal(2), dec("1620.00"));
    EXPECT_EQ(d->decimal(3), dec("100.00"));

    // A refused run (a month without its RCL) changes nothing.
    db.executa(db::Sql("delete from ANEXO_RREO_03"));
    db.executa(db::Sql("update CADCLI set EMPRESA = 2")); // legislative: no typed RCL, refused
    auto recusado = motor("12", "C");
    const ApuracaoRgf1 recusadoApurada = recusado->CALCULA_ANEXO_RGF1(false, false);
    EXPECT_EQ(recusadoApurada.resultado, ResultadoRgf1::Recusado);
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01 where ANO = '2021' and TIPO_ENTIDADE = 'C'"), n);
}

// Another user storing the personnel annex holds its table: a run meanwhile
// fails with the message and stores nothing; afterwards it stores one set.
TEST_F(MotorRgf1, AStoreWhileAnotherUserStoresTheAnnexFailsAndAddsNothing)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    rclGravada(db, 52, "12", 2021, "10000.00");
    {
        test::OutroEscritor outro(atual_.caminho(), {QStringLiteral("ANEXO_RGF_01")});
        auto m = motor("12", "C");
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, false);
        EXPECT_EQ(apurada.resultado, ResultadoRgf1::Falhou);
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_TRUE(sink_.entradas[0].texto.contains(db::kReservaOcupada)) << sink_.entradas[0].texto.toStdString();
        EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01"), 0);
    }
    auto m = motor("12", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, false);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01"), static_cast<qint64>(apurada.linhas.size()));
}

// A statement error midway (a line's own statement, after the grouped
// passes): the translated error is shown, the run answers "failed", keeps no
// rows and stores nothing.
TEST_F(MotorRgf1, AStatementErrorMidwayFails)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    rclGravada(db, 52, "12", 2021, "10000.00");
    auto m = motor("12", "C");
    int enviadas = 0;
    m->aoEnviar = [&](int, bool, const db::Sql &) {
        if (++enviadas == 3)
            db.consulta(db::Sql("select COLUNA_QUE_NAO_EXISTE from CADCLI"));
    };
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, false);
    EXPECT_EQ(apurada.resultado, ResultadoRgf1::Falhou);
    EXPECT_EQ(enviadas, 3);
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_TRUE(sink_.entradas[0].texto.contains("COLUNA_QUE_NAO_EXISTE")) << sink_.entradas[0].texto.toStdString();
    EXPECT_TRUE(apurada.linhas.empty());
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01"), 0);
}

// Months across the year boundary with both databases: month k of the
// current year in MES(12 - m + k), month k of the previous year in MES(k - m).
TEST_F(MotorRgf1, MonthsAcrossTheYearBoundary)
{
    test::BaseDeTeste anterior("KVOL2020.FDB");
    auto &db = atual_.db();
    cadastro(anterior.db(), 2020);
    cadastro(db, 2021);
    for (const auto &[mes, valor] : {std::pair{2, "10.00"}, {4, "20.00"}, {12, "30.00"}})
        liquidado(anterior.db(), F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2020, mes, 10), valor);
    for (const auto &[mes, valor] : {std::pair{1, "1.00"}, {3, "3.00"}, {4, "4.00"}})
        liquidado(db, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, mes, 10), valor);
    struct Caso {
        const char *mes;
        std::array<const char *, 12> colunas;
        const char *total;
    };
    const Caso casos[] = {
        {"01", {"10.00", "0", "20.00", "0", "0", "0", "0", "0", "0", "0", "30.00", "1.00"}, "61.00"},
        {"03", {"20.00", "0", "0", "0", "0", "0", "0", "0", "30.00", "1.00", "0", "3.00"}, "54.00"},
        {"12", {"1.00", "0", "3.00", "4.00", "0", "0", "0", "0", "0", "0", "0", "0"}, "8.00"},
    };
    for (const Caso &c : casos) {
        rclGravada(db, 52, c.mes, 2021, "1000.00");
        auto m = motor(c.mes, "C", "", 1, &anterior.db());
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << c.mes;
        const LinhaRgf1 *l1 = linha(apurada.linhas, 1);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(l1->mes(k), dec(c.colunas[static_cast<std::size_t>(k - 1)])) << c.mes << " MES" << k;
        EXPECT_EQ(l1->TOTAL, dec(c.total)) << c.mes;
        EXPECT_EQ(apurada.parametros.temAnoAnterior(), QLatin1String(c.mes) != QLatin1String("12")) << c.mes;
    }
}

// The standard lines are answered by one grouped pass per database (the
// liquidations and, in the current year, the commitments of the payables):
// only the lines whose statements are built otherwise (the pension unit's
// deduction, the income tax, the payables by month) are sent on their own;
// the months of both years are those above.
TEST_F(MotorRgf1, StandardLinesComeFromOneGroupedPassPerDatabase)
{
    test::BaseDeTeste anterior("KVOL2020.FDB");
    auto &db = atual_.db();
    cadastro(anterior.db(), 2020);
    cadastro(db, 2021);
    liquidado(anterior.db(), F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2020, 8, 10), "30.00");
    liquidado(db, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "3.00");
    rclGravada(db, 52, "06", 2021, "1000.00");
    auto m = motor("06", "C", "", 1, &anterior.db());
    std::map<bool, std::vector<int>> enviadas;
    m->aoEnviar = [&](int codigo, bool atual, const db::Sql &) { enviadas[atual].push_back(codigo); };
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
    EXPECT_EQ(enviadas[true], (std::vector<int>{0, 0, 5, 41, 51}));
    EXPECT_EQ(enviadas[false], (std::vector<int>{0, 5, 41, 51}));
    const LinhaRgf1 *l1 = linha(apurada.linhas, 1);
    EXPECT_EQ(l1->mes(2), dec("30.00"));  // August 2020
    EXPECT_EQ(l1->mes(9), dec("3.00"));   // March 2021
    EXPECT_EQ(l1->TOTAL, dec("33.00"));
}

// Without the previous year's database the typed rows of the filter fill the
// earlier months; without any typed row the run is refused before anything
// is computed.
TEST_F(MotorRgf1, TypedPreviousYearValuesStandInForTheMissingDatabase)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    for (const auto &[mes, valor] : {std::pair{1, "1.00"}, {3, "3.00"}, {4, "4.00"}})
        liquidado(db, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, mes, 10), valor);

    // Another filter's typed row does not count.
    digitada(db, 1, 2020, "E", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
    auto recusado = motor("03", "C");
    const ApuracaoRgf1 recusadoApurada = recusado->CALCULA_ANEXO_RGF1(false, false);
    EXPECT_EQ(recusadoApurada.resultado, ResultadoRgf1::Recusado);
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(sink_.entradas[0].texto,
              QString::fromUtf8("A base de 2020, bem como os valores digitados não foram encontrados. Por favor, digite "
                                "os valores do ano anterior na aba Digitação -> Digitação para Preenchimento de Dados do "
                                "Exercício Anterior."));
    EXPECT_TRUE(recusadoApurada.linhas.empty());
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RREO_03"), 0);
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01 where ANO = '2021'"), 0);

    sink_.entradas.clear();
    digitada(db, 1, 2020, "C", {"101.00", "102.00", "103.00", "104.00", "105.00", "106.00", "107.00", "108.00",
                                "109.00", "110.00", "111.00", "112.00"});
    rclGravada(db, 52, "03", 2021, "1000.00");
    auto m = motor("03", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    const LinhaRgf1 *l1 = linha(apurada.linhas, 1);
    // April to December typed, then January to March of the year.
    const char *esperado[] = {"104.00", "105.00", "106.00", "107.00", "108.00", "109.00",
                              "110.00", "111.00", "112.00", "1.00",   "0",      "3.00"};
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(l1->mes(k), dec(esperado[k - 1])) << "MES" << k;
    EXPECT_EQ(l1->TOTAL, dec("976.00"));
    // A line without a typed row has nothing in the previous year's months.
    EXPECT_EQ(total(apurada.linhas, 3), dec("0"));
}

// One engine, three runs over changing data: each returns what it found. A
// refusal after a computed run carries none of its rows, the computed run
// after the refusal none of its message, and a value already returned is
// not touched by the later runs.
TEST_F(MotorRgf1, EachRunReturnsOnlyWhatItFound)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    liquidado(db, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "3.00");
    rclGravada(db, 52, "03", 2021, "1000.00");
    const auto digita = [&db] {
        digitada(db, 1, 2020, "C", {"101.00", "102.00", "103.00", "104.00", "105.00", "106.00", "107.00", "108.00",
                                    "109.00", "110.00", "111.00", "112.00"});
    };
    const QString semAnterior =
        QString::fromUtf8("A base de 2020, bem como os valores digitados não foram encontrados. Por favor, digite os "
                          "valores do ano anterior na aba Digitação -> Digitação para Preenchimento de Dados do "
                          "Exercício Anterior.");
    // Line 1: April to December of 2020 typed (104.00 to 112.00: 972.00) and
    // March of 2021 (3.00).
    const Decimal total1 = dec("975.00");
    digita();
    auto m = motor("03", "C");

    const ApuracaoRgf1 primeira = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(primeira.resultado, ResultadoRgf1::Calculado);
    EXPECT_TRUE(primeira.mensagem.isEmpty());
    EXPECT_EQ(total(primeira.linhas, 1), total1);
    EXPECT_EQ(primeira.rcl, dec("1000.00"));

    db.executa(db::Sql("delete from ANEXO_RGF_01"));
    const ApuracaoRgf1 segunda = m->CALCULA_ANEXO_RGF1(false, true);
    EXPECT_EQ(segunda.resultado, ResultadoRgf1::Recusado);
    EXPECT_EQ(segunda.mensagem, semAnterior);
    EXPECT_TRUE(segunda.linhas.empty());
    EXPECT_EQ(total(primeira.linhas, 1), total1);

    digita();
    const ApuracaoRgf1 terceira = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(terceira.resultado, ResultadoRgf1::Calculado);
    EXPECT_TRUE(terceira.mensagem.isEmpty());
    EXPECT_EQ(total(terceira.linhas, 1), total1);
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].texto, semAnterior);
}

// ANEXO_RREO_03 without the month: the first run computes and stores it in
// reais (whatever the divisor), the second reads the stored rows.
TEST_F(MotorRgf1, TheMissingMonthOfTheCurrentNetRevenueIsComputedAndStoredOnce)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    receitaTributaria(db);
    // Current net revenue of the year: 9,960.00 of IPTU and the 40.00 of
    // withheld income tax, which 2021 no longer deducts.
    entrada(db, F_IPTU, QDate(2021, 1, 10), "9960.00");

    auto m = motor("12", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    confereLimite(apurada.linhas, 60, "10000.00", "", "first run");
    confereLimite(apurada.linhas, 61, "1230.00", "12.30", "first run");
    confereLimite(apurada.linhas, 64, "6000.00", "60.00", "first run");
    const qint64 guardadas = conta(db, "select count(*) from ANEXO_RREO_03 where MES = '12' and ANO = '2021'");
    EXPECT_GT(guardadas, 10);

    // The stored row is what the second run reads.
    db.executa(db::Sql("update ANEXO_RREO_03 set TOTAL = 20000 where CODIGO = 52 and MES = '12'"));
    auto segunda = motor("12", "C");
    const ApuracaoRgf1 segundaApurada = segunda->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(segundaApurada.resultado, ResultadoRgf1::Calculado);
    confereLimite(segundaApurada.linhas, 60, "20000.00", "", "second run");
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RREO_03"), guardadas);

    // In thousands: every line, the RCL, the DTP and the limits; the same
    // percentages; the stored revenue rows in reais.
    db.executa(db::Sql("delete from ANEXO_RREO_03"));
    auto milhares = motor("12", "C", "", 1000);
    const ApuracaoRgf1 milharesApurada = milhares->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(milharesApurada.resultado, ResultadoRgf1::Calculado);
    const LinhasRgf1 &l = milharesApurada.linhas;
    EXPECT_EQ(total(l, 1), dec("1.62"));
    EXPECT_EQ(linha(l, 1)->RNPROC, dec("0.10"));
    EXPECT_EQ(linha(l, 1)->mes(3), dec("1.00"));
    EXPECT_EQ(total(l, 35), dec("1.37"));
    EXPECT_EQ(total(l, 41), dec("0.04"));
    confereLimite(l, 60, "10.00", "", "thousands");
    confereLimite(l, 61, "1.23", "12.30", "thousands");
    confereLimite(l, 64, "6.00", "60.00", "thousands");
    confereLimite(l, 63, "5.70", "57.00", "thousands");
    confereLimite(l, 62, "5.40", "54.00", "thousands");
    EXPECT_EQ(db.primeiro(db::Sql("select TOTAL from ANEXO_RREO_03 where CODIGO = 52 and MES = '12'"))->decimal(0),
              dec("10000.00"));
}

// A refusal of the nested current-net-revenue run stops this run with that
// run's own message.
TEST_F(MotorRgf1, ANestedRefusalStopsTheRun)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    digitada(db, 1, 2020, "C", {"1.00"});
    auto m = motor("06", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, false);
    EXPECT_EQ(apurada.resultado, ResultadoRgf1::Recusado);
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_TRUE(sink_.entradas[0].texto.contains(QString::fromUtf8("DO ANEXO III"))) << sink_.entradas[0].texto.toStdString();
    EXPECT_TRUE(apurada.linhas.empty());
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RREO_03"), 0);
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01 where ANO = '2021'"), 0);
}

// A request refused when the engine is created refuses every run of it with
// the same warning, before anything is read or stored.
TEST_F(MotorRgf1, ARefusedRequestRefusesEveryRun)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    rclGravada(db, 52, "12", 2021, "10000.00");
    for (const auto &[pedido, texto] : std::vector<std::pair<PedidoRgf1, QString>>{
             {{.mes = 13}, QStringLiteral("Mês de referência inválido: \"13\". Informe um mês de 01 a 12.")},
             {{.mes = 0}, QStringLiteral("Mês de referência inválido: \"00\". Informe um mês de 01 a 12.")},
             {{.mes = 12, .divisor = 0}, QStringLiteral("Divisor inválido: 0. Use 1 (reais) ou 1000 (milhares).")},
             {{.mes = 12, .filtro = FiltroEntidade::Unidade, .unidade = QStringLiteral("  ")},
              QStringLiteral("Especifique uma Unidade Gestora!")}}) {
        TDM_RGF_ANEXO1 m(db, [] { return nullptr; },
                         []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, pedido);
        for (int vez = 0; vez < 2; ++vez) {
            const ApuracaoRgf1 apurada = m.CALCULA_ANEXO_RGF1(false, false);
            EXPECT_EQ(apurada.resultado, ResultadoRgf1::Recusado);
            EXPECT_TRUE(apurada.linhas.empty());
        }
        ASSERT_EQ(sink_.entradas.size(), 2u);
        EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
        EXPECT_EQ(sink_.entradas[0].texto, texto);
        EXPECT_EQ(sink_.entradas[1].texto, texto);
        sink_.entradas.clear();
    }
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01"), 0);
}

TEST(PedidoRgf1, FiltersAreTheLettersTheStoredRowsCarry)
{
    for (const auto &[letra, filtro] : std::vector<std::pair<QString, FiltroEntidade>>{
             {"C", FiltroEntidade::Consolidado},
             {"E", FiltroEntidade::Executivo},
             {"L", FiltroEntidade::Legislativo},
             {"UG", FiltroEntidade::Unidade}}) {
        EXPECT_EQ(FiltroDaLetra(letra), filtro) << letra.toStdString();
        EXPECT_EQ(LetraFiltro(filtro), letra);
    }
    // As the window and the tools hand it: blanks and case do not matter.
    EXPECT_EQ(FiltroDaLetra(QStringLiteral(" ug ")), FiltroEntidade::Unidade);
    for (const QString letra : {"", "U", "CE", "X"})
        EXPECT_FALSE(FiltroDaLetra(letra).has_value()) << letra.toStdString();
    EXPECT_TRUE(RecusaDoPedido({.mes = 6, .filtro = FiltroEntidade::Unidade, .unidade = QStringLiteral("3")}).isEmpty());
    EXPECT_TRUE(RecusaDoPedido({.mes = 1, .divisor = 1000}).isEmpty());
}

// A legislative database: its RCL is its typed line 1 of month "12", column
// of the reference month; any filter gets the legislative limits.
TEST_F(MotorRgf1, ALegislativeDatabaseReadsItsTypedRevenue)
{
    auto &db = atual_.db();
    cadastro(db, 2021, CAMARA);
    gastos2021(db);
    rclGravada(db, 5, "12", 2021, "5000.00", "N", "RECEITA", "MES12");
    rclGravada(db, 1, "12", 2021, "5000.00", "N", "TRANSF", "MES12");
    auto recusado = motor("12", "C");
    const ApuracaoRgf1 recusadoApurada = recusado->CALCULA_ANEXO_RGF1(false, true);
    EXPECT_EQ(recusadoApurada.resultado, ResultadoRgf1::Recusado);
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].texto,
              QString::fromUtf8("Não Foram encontrados os valores digitados da RCL para a Camara.\r Por favor, digite os "
                                "valores na aba Digitação -> Digitação para Preenchimento de Dados do Exercício "
                                "Anterior."));
    sink_.entradas.clear();

    insere(db, "ANEXO_RREO_03", {{"CODIGO", n(1)}, {"MES", t("12")}, {"ANO", t("2021")}, {"LAYOUT_STN", t("N")},
                                 {"TIPO_RELATORIO", t("RECEITA")}, {"MES6", v("4000.00")}, {"MES12", v("5000.00")}});
    digitada(db, 99, 2020, "C", {"0"}); // the previous year typed, for June
    struct Caso {
        const char *mes, *rcl, *dtpPerc, *maximo, *prudencial, *alerta;
    };
    const Caso casos[] = {{"12", "5000.00", "6.00", "300.00", "285.00", "270.00"},
                          {"06", "4000.00", "7.50", "240.00", "228.00", "216.00"}};
    for (const Caso &c : casos) {
        auto m = motor(c.mes, "C");
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << c.mes;
        EXPECT_TRUE(sink_.entradas.empty());
        // The chamber's spending only.
        EXPECT_EQ(total(apurada.linhas, 1), dec("300.00")) << c.mes;
        confereLimite(apurada.linhas, 60, c.rcl, "", c.mes);
        confereLimite(apurada.linhas, 61, "300.00", c.dtpPerc, c.mes);
        confereLimite(apurada.linhas, 64, c.maximo, "6.00", c.mes);
        confereLimite(apurada.linhas, 63, c.prudencial, "5.70", c.mes);
        confereLimite(apurada.linhas, 62, c.alerta, "5.40", c.mes);
    }
    // Nothing was computed into ANEXO_RREO_03.
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RREO_03"), 3);
}

// The month's stored rows without the revenue line itself send the run to the
// nested computation; when that still leaves the line missing (here a trigger
// files it under another code), the run is refused with its own message and
// nothing of this run is kept or stored.
TEST_F(MotorRgf1, ARevenueLineStillMissingAfterTheNestedRunIsRefused)
{
    auto &db = atual_.db();
    cadastro(db, 2021);
    gastos2021(db);
    receitaTributaria(db);
    entrada(db, F_IPTU, QDate(2021, 1, 10), "9960.00");
    rclGravada(db, 50, "12", 2021, "10400.00"); // another line of the month
    {
        db::Conexao dono;
        dono.abre(atual_.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa("CREATE TRIGGER T_TESTE_RCL52 FOR ANEXO_RREO_03 BEFORE INSERT AS BEGIN "
                     "IF (NEW.CODIGO = 52) THEN NEW.CODIGO = 152; END");
    }
    auto m = motor("12", "C");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, false);
    EXPECT_EQ(apurada.resultado, ResultadoRgf1::Recusado);
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(sink_.entradas[0].texto,
              QString::fromUtf8("Não foi encontrada a Receita Corrente Líquida de 12/2021 para o cálculo dos limites."));
    // The nested run did compute and store the month.
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RREO_03 where CODIGO = 152 and MES = '12'"), 1);
    EXPECT_TRUE(apurada.linhas.empty());
    EXPECT_EQ(conta(db, "select count(*) from ANEXO_RGF_01"), 0);
}
