// The limit lines of the catalogues other than RS on real databases: GO 2019
// with the pension-fund rule in the previous year and its limits on the
// stored line 11; the national layout of 2021 for December with the typed
// line 25 and the amendments of the current year only; SP 2021 deducting
// the amendments received (from the previous year's database or the typed
// row). Every expected figure is worked out by hand in the comments. And
// the limit row whose share the trajectory follows, in every catalogue.

#include "AnexoRgf1.h"
#include "MontaAnexoRgf1.h"
#include "ModelosRgf1.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using test::insere;
using test::n;
using test::t;
using test::v;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// An expected line: month columns (column, value), TOTAL and RNPROC.
struct Meses {
    int codigo;
    std::vector<std::pair<int, const char *>> meses;
    const char *total;
    const char *rnproc = "0";
};

void confereMeses(const LinhasRgf1 &l, const std::vector<Meses> &esperado)
{
    for (const Meses &e : esperado) {
        const LinhaRgf1 *x = linha(l, e.codigo);
        ASSERT_NE(x, nullptr) << e.codigo;
        std::array<Decimal, 12> m{};
        for (const auto &[k, valor] : e.meses)
            m[static_cast<std::size_t>(k - 1)] = dec(valor);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(x->mes(k), m[static_cast<std::size_t>(k - 1)]) << "line " << e.codigo << " MES" << k;
        EXPECT_EQ(x->TOTAL, dec(e.total)) << "line " << e.codigo;
        EXPECT_EQ(x->RNPROC, dec(e.rnproc)) << "line " << e.codigo;
    }
}

// Amount and percentage of RCL and limit lines; "" is a null percentage.
struct Limite {
    int codigo;
    const char *valor;
    const char *perc;
};

void confereLimites(const LinhasRgf1 &l, const std::vector<Limite> &esperado, const std::string &nome)
{
    for (const Limite &e : esperado) {
        const LinhaRgf1 *x = linha(l, e.codigo);
        ASSERT_NE(x, nullptr) << nome << " line " << e.codigo;
        ASSERT_TRUE(x->VALOR.has_value()) << nome << " line " << e.codigo;
        EXPECT_EQ(*x->VALOR, dec(e.valor)) << nome << " line " << e.codigo;
        if (*e.perc) {
            ASSERT_TRUE(x->PERC1.has_value()) << nome << " line " << e.codigo;
            EXPECT_EQ(*x->PERC1, dec(e.perc)) << nome << " line " << e.codigo;
        } else {
            EXPECT_FALSE(x->PERC1.has_value()) << nome << " line " << e.codigo;
        }
    }
}

void estado(db::Conexao &db, const char *uf)
{
    db.executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = ?"), {QString::fromLatin1(uf)}));
    // The city hall's pension unit pays from the pension fund's source.
    db.executa(db::Sql(QStringLiteral("UPDATE DESDIS SET FONTE_STN = '1.410.0000' WHERE FICHA = ?"), {qint64(F_PREVIDENCIA)}));
}

// The accrual date of the last commitment.
void apuracao(db::Conexao &db, const QDate &dia)
{
    db.executa(db::Sql(QStringLiteral("UPDATE DESPES SET DT_APURACAO = ? WHERE PKEMP = ?"), {dia, qint64(g_pkemp)}));
}

// An amendment revenue (or a deduction of one) and its entries.
void receita(db::Conexao &db, int ficha, const char *codre, const char *complemento, const char *vingrupo)
{
    test::Colunas c = {{"FICHA", n(ficha)}, {"EMPRESA", n(PREFEITURA)}, {"CODRE", t(codre)}, {"FONCODIGO", t("0001")},
                       {"FONRO", t("0000")}, {"EXTRA", t("N")}, {"TOTOR", v("0")}, {"VINGRUPO", t(vingrupo)}};
    if (complemento)
        c.push_back({"COMPFR_STN", t(complemento)});
    insere(db, "RECDIS", c);
}
void recebido(db::Conexao &db, int ficha, const QDate &dia, const char *valor, int deduz = 0)
{
    ++g_receita;
    test::Colunas c = {{"CODIGO", n(g_receita)}, {"FICHA", n(ficha)}, {"DTREC", dia},
                       {"DTLAN", dia},          {"VAREC", v(valor)}, {"NLANC", n(g_receita)}};
    if (deduz)
        c.push_back({"FICHADEDUZ", n(deduz)});
    insere(db, "RECEIT", c);
}

class LimitesRgf1 : public ::testing::Test {
protected:
    std::unique_ptr<TDM_RGF_ANEXO1> motor(db::Conexao &atual, const char *layout, const char *mes, const char *entidade,
                                          db::Conexao *anterior)
    {
        PedidoRgf1 p;
        p.layout = *rcl::LayoutDaLetra(QString::fromLatin1(layout));
        p.mes = QString::fromLatin1(mes).toInt();
        p.filtro = *FiltroDaLetra(QString::fromLatin1(entidade));
        rcl::ConexaoAnterior ant = [anterior]() { return anterior; };
        return std::make_unique<TDM_RGF_ANEXO1>(
            atual, ant, []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
    }

    std::string mensagens() const
    {
        std::string s;
        for (const auto &e : sink_.entradas)
            s += " " + e.texto.toStdString();
        return s;
    }

    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

} // namespace

// GO 2019, June, executive filter, both databases. Lines by hand:
//   2: March 1,000.00 (MES9), June DEA pay 30.00 + 7.00 (MES12); previous
//      year August 400.00 (MES2) and the previous-period item 92.05 of
//      15.00 in September (MES3, through A5 although A3 leaves 92.05 out);
//      92.01 (9.00) is not active pay; the chamber is out; RE 50.00 (a 2018
//      commitment of 50.00 with nothing liquidated in 2018) -> 1,452.00.
//   3: May retirement 200.00 (MES11); previous 92.01 9.00 (MES3), the pension
//      fund's 120.00 (MES4), the city hall's 80.00 (MES5) -> 409.00.
//   8: the DEA accrued before July 2018: 30.00 (MES12), 15.00 (MES3) -> 45.00;
//      the one accrued in October 2018 and the one without a date are out.
//   9: current, the pension source: 200.00 (MES11); previous, the pension
//      fund's entities only: 120.00 (MES4) -> 320.00.
//   1 = 1,861.00 (RE 50.00); 5 = 365.00; 10 = 1,496.00 (RE 50.00).
// Limits on line 11 = 10,000.00: DTP 1,546.00 = 15.46 %; maximum 54 % =
// 5,400.00; prudential 5,130.00 (51.30); alert 4,860.00 (48.60).
TEST_F(LimitesRgf1, GO2019PensionFundRuleAndLimitsOnTheStoredRevenue)
{
    test::BaseDeTeste atualBase("KVOL2019.FDB");
    test::BaseDeTeste anteriorBase("KVOL2018.FDB");
    auto &c = atualBase.db();
    auto &p = anteriorBase.db();
    cadastro(c, 2019);
    cadastro(p, 2018);
    estado(c, "GO");
    estado(p, "GO");
    empenho(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2019, 3, 5), "1000.00", {{QDate(2019, 3, 20), "1000.00"}});
    liquidado(c, F_CAMARA, CAMARA, "3.1.90.11.01", QDate(2019, 4, 10), "300.00");
    liquidado(c, F_PREVIDENCIA, PREFEITURA, "3.1.90.01.01", QDate(2019, 5, 10), "200.00");
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.92.04", QDate(2019, 6, 10), "30.00");
    apuracao(c, QDate(2018, 3, 1));
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.92.04", QDate(2019, 6, 11), "7.00");
    apuracao(c, QDate(2018, 10, 1));
    insere(c, "DESDIS", {{"FICHA", n(15)}, {"EMPRESA", n(PREFEITURA)}, {"CODLO", t("01.01.01")}, {"EXTRA", t("S")}});
    empenho(c, 15, PREFEITURA, "3.1.90.11.01", QDate(2018, 12, 10), "50.00", {{QDate(2019, 2, 10), "20.00"}});
    rclGravada(c, 27, "06", 2019, "10000.00");

    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2018, 6, 10), "888.00"); // before the window
    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2018, 8, 10), "400.00");
    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.92.05", QDate(2018, 9, 10), "15.00");
    apuracao(p, QDate(2018, 1, 15));
    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.92.01", QDate(2018, 9, 12), "9.00");
    liquidado(p, F_RPPS, RPPS, "3.1.90.01.01", QDate(2018, 10, 10), "120.00");
    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.01.01", QDate(2018, 11, 10), "80.00");
    liquidado(p, F_CAMARA, CAMARA, "3.1.90.11.01", QDate(2018, 12, 10), "500.00");

    auto m = motor(c, "N", "06", "E", &p);
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
    const LinhasRgf1 &l = apurada.linhas;
    confereMeses(l, {
                        {2, {{2, "400.00"}, {3, "15.00"}, {9, "1000.00"}, {12, "37.00"}}, "1452.00", "50.00"},
                        {3, {{3, "9.00"}, {4, "120.00"}, {5, "80.00"}, {11, "200.00"}}, "409.00"},
                        {4, {}, "0"},
                        {6, {}, "0"},
                        {7, {}, "0"},
                        {8, {{3, "15.00"}, {12, "30.00"}}, "45.00"},
                        {9, {{4, "120.00"}, {11, "200.00"}}, "320.00"},
                        {1, {{2, "400.00"}, {3, "24.00"}, {4, "120.00"}, {5, "80.00"}, {9, "1000.00"}, {11, "200.00"}, {12, "37.00"}},
                         "1861.00", "50.00"},
                        {5, {{3, "15.00"}, {4, "120.00"}, {11, "200.00"}, {12, "30.00"}}, "365.00"},
                        {10, {{2, "400.00"}, {3, "9.00"}, {5, "80.00"}, {9, "1000.00"}, {12, "7.00"}}, "1496.00", "50.00"},
                    });
    confereLimites(l,
                   {{11, "10000.00", ""}, {12, "1546.00", "15.46"}, {13, "5400.00", "54.00"}, {14, "5130.00", "51.30"},
                    {15, "4860.00", "48.60"}},
                   "GO 2019");
}

// National layout, 2021, December, consolidated: pay 1,000.00 (line 3), a
// retirement of 200.00 on the pension source (lines 7 and 15), 40.00 typed
// in March for line 25. Lines: 1 = 1,200.00; 11 = 200.00 + 40.00 = 240.00;
// 16 = 960.00. Amendments of 2021: individual 500.00, group 250.00 (less a
// deduction of 30.00 = 220.00); the typed 2020 rows (100.00 a month) are not
// added in December. RCL 20,000.00; adjusted 20,000.00 - 500.00 - 220.00 =
// 19,280.00; DTP 960.00 = 4.98 % (4.979...); maximum 60 % = 11,568.00;
// prudential 10,989.60 (57); alert 10,411.20 (54).
TEST_F(LimitesRgf1, National2021DecemberTakesTheAmendmentsOfTheYearOnly)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &c = base.db();
    cadastro(c, 2021);
    estado(c, "SC");
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "1000.00");
    liquidado(c, F_PREVIDENCIA, PREFEITURA, "3.1.90.01.01", QDate(2021, 8, 10), "200.00");
    insere(c, "ANEXO_RGF_01_EXECUTADA",
           {{"CODIGO", n(25)}, {"TIPO_ENTIDADE", t("C")}, {"LAYOUT_STN", t("S")}, {"MES3", v("40.00")}});
    receita(c, 31, "1718.08.1.1.00.00.00.00", "3110", "500");
    receita(c, 32, "1718.10.1.1.00.00.00.00", "3120", "500");
    receita(c, 33, "9.1.7.1.8.10.1.1", nullptr, "500");
    receita(c, 34, "1718.01.1.1.00.00.00.00", nullptr, "500"); // not an amendment
    recebido(c, 31, QDate(2021, 5, 10), "500.00");
    recebido(c, 32, QDate(2021, 7, 10), "250.00");
    recebido(c, 33, QDate(2021, 7, 11), "-30.00", 32);
    recebido(c, 34, QDate(2021, 7, 10), "700.00");
    std::vector<const char *> cem(12, "100.00");
    digitada(c, 18, 2020, "C", cem, nullptr, "S");
    digitada(c, 19, 2020, "C", cem, nullptr, "S");
    rclGravada(c, 29, "12", 2021, "20000.00", "S");

    auto m = motor(c, "S", "12", "C", nullptr);
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
    const LinhasRgf1 &l = apurada.linhas;
    confereMeses(l, {
                        {3, {{3, "1000.00"}}, "1000.00"},
                        {7, {{8, "200.00"}}, "200.00"},
                        {15, {{8, "200.00"}}, "200.00"},
                        {25, {{3, "40.00"}}, "40.00"},
                        {11, {{3, "40.00"}, {8, "200.00"}}, "240.00"},
                        {16, {{3, "960.00"}}, "960.00"},
                    });
    confereLimites(l,
                   {{17, "20000.00", ""},
                    {18, "500.00", ""},
                    {19, "220.00", ""},
                    {20, "19280.00", ""},
                    {21, "960.00", "4.98"},
                    {22, "11568.00", "60.00"},
                    {23, "10989.60", "57.00"},
                    {24, "10411.20", "54.00"}},
                   "STN 2021");
}

// SP 2021, June, consolidated, pay of 2,000.00 in February (line 18). The
// individual amendments are the receipts of fund-link group 800; the group
// ones those of complement 3120 and their deductions. Current year:
// individual 300.00 (the 999.00 of July is after June), group 120.00 - 20.00
// = 100.00. The previous year's part:
//  - from its database, July on: individual 200.00 (the 77.00 of June is
//    before the window), group 80.00 -> 500.00 and 180.00; adjusted 50,000.00
//    - 680.00 = 49,320.00; DTP 4.06 % (4.0551...); maximum 29,592.00;
//    prudential 28,112.40; alert 26,632.80;
//  - from the typed rows (codes 12 and 13) over July to December: 6 x 10.00
//    and 6 x 5.00 -> 360.00 and 130.00; adjusted 49,510.00; DTP 4.04 %
//    (4.0395...); maximum 29,706.00; prudential 28,220.70; alert 26,735.40.
TEST_F(LimitesRgf1, SP2021DeductsTheAmendmentsOfTheTwelveMonths)
{
    struct Caso {
        const char *nome;
        bool comBaseAnterior;
        std::vector<Limite> limites;
    } casos[] = {
        {"previous database", true,
         {{19, "50000.00", ""}, {20, "500.00", ""}, {21, "180.00", ""}, {22, "49320.00", ""}, {23, "2000.00", "4.06"},
          {24, "29592.00", "60.00"}, {25, "28112.40", "57.00"}, {26, "26632.80", "54.00"}}},
        {"typed rows", false,
         {{19, "50000.00", ""}, {20, "360.00", ""}, {21, "130.00", ""}, {22, "49510.00", ""}, {23, "2000.00", "4.04"},
          {24, "29706.00", "60.00"}, {25, "28220.70", "57.00"}, {26, "26735.40", "54.00"}}},
    };
    for (const Caso &caso : casos) {
        test::BaseDeTeste atualBase("KVOL2021.FDB");
        test::BaseDeTeste anteriorBase("KVOL2020.FDB");
        auto &c = atualBase.db();
        auto &p = anteriorBase.db();
        for (auto *db : {&c, &p}) {
            cadastro(*db, db == &c ? 2021 : 2020);
            estado(*db, "SP");
            receita(*db, 31, "1718.08.1.1.00.00.00.00", "3110", "800");
            receita(*db, 32, "1718.10.1.1.00.00.00.00", "3120", "900");
            receita(*db, 33, "9.1.7.1.8.10.1.1", nullptr, "900");
        }
        liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 2, 10), "2000.00");
        recebido(c, 31, QDate(2021, 3, 10), "300.00");
        recebido(c, 31, QDate(2021, 7, 10), "999.00");
        recebido(c, 32, QDate(2021, 5, 10), "120.00");
        recebido(c, 33, QDate(2021, 5, 11), "-20.00", 32);
        recebido(p, 31, QDate(2020, 6, 10), "77.00");
        recebido(p, 31, QDate(2020, 9, 10), "200.00");
        recebido(p, 32, QDate(2020, 12, 10), "80.00");
        digitada(c, 12, 2020, "C", std::vector<const char *>(12, "10.00"));
        digitada(c, 13, 2020, "C", std::vector<const char *>(12, "5.00"));
        rclGravada(c, 15, "06", 2021, "50000.00");

        auto m = motor(c, "N", "06", "C", caso.comBaseAnterior ? &p : nullptr);
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << caso.nome << mensagens();
        const LinhaRgf1 *liquida = linha(apurada.linhas, 18);
        ASSERT_NE(liquida, nullptr);
        EXPECT_EQ(liquida->TOTAL, dec("2000.00")) << caso.nome;
        confereLimites(apurada.linhas, caso.limites, caso.nome);
    }
}

// National layout, 2020, June, consolidated, nothing spent (DTP 0.00 = 0 %).
// The amendments of the twelve months by where they come from:
//  - both years' databases: 2020 counts complement 3110 (100.00 in April;
//    the 40.00 of 1718.08 without a complement is not an individual
//    amendment in 2020) and 3120 (60.00); 2019, from July on, reads every
//    1718.08 receipt (70.00 in August, not the 999.00 of May) and 3120
//    (25.00) -> 170.00 and 85.00; RCL 10,000.00, adjusted 9,745.00; maximum
//    60 % = 5,847.00, prudential 5,554.65, alert 5,262.30;
//  - a legislative database: the stored transfers, January to June of 2020
//    (6 x 10.00 and 6 x 5.00) and July to December of 2019 (6 x 20.00 and
//    6 x 1.00) -> 180.00 and 36.00; its typed RCL of June 3,000.00, adjusted
//    2,784.00; the legislative limits: maximum 6 % = 167.04, prudential
//    158.69 (158.688), alert 150.34 (150.336).
TEST_F(LimitesRgf1, AmendmentsOfBothYearsFromTheDatabasesOrTheStoredTransfers)
{
    struct Caso {
        const char *nome;
        bool legislativa;
        std::vector<Limite> limites;
    } casos[] = {
        {"databases", false,
         {{17, "10000.00", ""}, {18, "170.00", ""}, {19, "85.00", ""}, {20, "9745.00", ""}, {21, "0.00", "0.00"},
          {22, "5847.00", "60.00"}, {23, "5554.65", "57.00"}, {24, "5262.30", "54.00"}}},
        {"legislative", true,
         {{17, "3000.00", ""}, {18, "180.00", ""}, {19, "36.00", ""}, {20, "2784.00", ""}, {21, "0.00", "0.00"},
          {22, "167.04", "6.00"}, {23, "158.69", "5.70"}, {24, "150.34", "5.40"}}},
    };
    auto transferencias = [](db::Conexao &db, int ano, const char *tipo, const char *mes) {
        test::Colunas c = {{"CODIGO", n(1)}, {"MES", t("12")}, {"ANO", t(QString::number(ano))},
                           {"LAYOUT_STN", t("S")}, {"TIPO_RELATORIO", t(tipo)}};
        static const char *const nomes[] = {"MES1", "MES2", "MES3", "MES4",  "MES5",  "MES6",
                                            "MES7", "MES8", "MES9", "MES10", "MES11", "MES12"};
        for (const char *coluna : nomes)
            c.emplace_back(coluna, v(mes));
        insere(db, "ANEXO_RREO_03", c);
    };
    for (const Caso &caso : casos) {
        test::BaseDeTeste atualBase("KVOL2020.FDB");
        test::BaseDeTeste anteriorBase("KVOL2019.FDB");
        auto &c = atualBase.db();
        auto &p = anteriorBase.db();
        cadastro(c, 2020, caso.legislativa ? CAMARA : PREFEITURA);
        cadastro(p, 2019, caso.legislativa ? CAMARA : PREFEITURA);
        for (auto *db : {&c, &p}) {
            estado(*db, "SC");
            receita(*db, 31, "1718.08.1.1.00.00.00.00", "3110", "500");
            receita(*db, 32, "1718.10.1.1.00.00.00.00", "3120", "500");
            receita(*db, 35, "1718.08.9.1.00.00.00.00", nullptr, "500");
        }
        recebido(c, 31, QDate(2020, 4, 10), "100.00");
        recebido(c, 35, QDate(2020, 4, 10), "40.00");
        recebido(c, 32, QDate(2020, 2, 10), "60.00");
        recebido(p, 31, QDate(2019, 5, 10), "999.00");
        recebido(p, 35, QDate(2019, 8, 10), "70.00");
        recebido(p, 32, QDate(2019, 11, 10), "25.00");
        if (caso.legislativa) {
            rclGravada(c, 1, "12", 2020, "3000.00", "S", "RECEITA", "MES6");
            transferencias(c, 2020, "TRANSF", "10.00");
            transferencias(c, 2020, "TRANSF_BANCADA", "5.00");
            transferencias(c, 2019, "TRANSF", "20.00");
            transferencias(c, 2019, "TRANSF_BANCADA", "1.00");
        } else {
            rclGravada(c, 29, "06", 2020, "10000.00", "S");
        }
        auto m = motor(c, "S", "06", "C", &p);
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << caso.nome << mensagens();
        confereLimites(apurada.linhas, caso.limites, caso.nome);
    }
}

// RO, MA and PI in the court's layout, June, consolidated, both databases: pay
// of 1,000.00 in March (line 3, the net expenditure and the DTP; RO's own
// lines are off without PARAMSTN and MA has no income-tax receipts). The
// amendments: 2020 counts complement 3110 (300.00) and 3120 (100.00), and
// 2019 from July on every 1718.08 receipt (60.00) and 3120 (30.00) -> 360.00
// and 130.00; 2019 counts 1718.08 in both years (300.00 + 60.00) and has no
// group amendments. RO reads its RCL from line 31 of its own rows, MA from
// line 29 of the national layout's, PI from line 30 of its own (with its
// health-programme links stored, which no commitment carries), 20,000.00.
//   2020: adjusted 19,510.00; DTP 1,000.00 = 5.13 % (5.1255...); maximum
//         60 % = 11,706.00; prudential 11,120.70; alert 10,535.40.
//   PI 2021 counts complement 3110 in both years (300.00; 2020's 1718.08
//         without a complement is out) and 3120 (130.00): adjusted 19,570.00;
//         DTP 5.11 % (5.1098...); maximum 11,742.00; prudential 11,154.90;
//         alert 10,567.80.
//   2019: adjusted 19,640.00; DTP 5.09 % (5.0916...); maximum 11,784.00;
//         prudential 11,194.80; alert 10,605.60.
TEST_F(LimitesRgf1, RoMaAndPiDeductTheAmendmentsFromTheirOwnRevenueLines)
{
    struct Caso {
        const char *uf;
        int ano;
        int linhaRcl;
        const char *layoutRcl;
        int liquida; // the net expenditure line
        std::vector<Limite> limites;
    } casos[] = {
        {"RO", 2020, 31, "N", 19,
         {{20, "20000.00", ""}, {21, "360.00", ""}, {22, "130.00", ""}, {23, "19510.00", ""}, {24, "1000.00", "5.13"},
          {25, "11706.00", "60.00"}, {26, "11120.70", "57.00"}, {27, "10535.40", "54.00"}}},
        {"MA", 2020, 29, "S", 17,
         {{18, "20000.00", ""}, {19, "360.00", ""}, {20, "130.00", ""}, {21, "19510.00", ""}, {22, "1000.00", "5.13"},
          {23, "11706.00", "60.00"}, {24, "11120.70", "57.00"}, {25, "10535.40", "54.00"}}},
        {"PI", 2021, 30, "N", 17,
         {{18, "20000.00", ""}, {19, "300.00", ""}, {20, "130.00", ""}, {21, "19570.00", ""}, {22, "1000.00", "5.11"},
          {23, "11742.00", "60.00"}, {24, "11154.90", "57.00"}, {25, "10567.80", "54.00"}}},
        {"RO", 2019, 31, "N", 19,
         {{20, "20000.00", ""}, {21, "360.00", ""}, {22, "19640.00", ""}, {23, "1000.00", "5.09"},
          {24, "11784.00", "60.00"}, {25, "11194.80", "57.00"}, {26, "10605.60", "54.00"}}},
    };
    for (const Caso &caso : casos) {
        const int ano = caso.ano;
        test::BaseDeTeste atualBase(QStringLiteral("KVOL%1.FDB").arg(ano));
        test::BaseDeTeste anteriorBase(QStringLiteral("KVOL%1.FDB").arg(ano - 1));
        auto &c = atualBase.db();
        auto &p = anteriorBase.db();
        cadastro(c, ano);
        cadastro(p, ano - 1);
        for (auto *db : {&c, &p}) {
            estado(*db, caso.uf);
            receita(*db, 31, "1718.08.1.1.00.00.00.00", "3110", "500");
            receita(*db, 32, "1718.10.1.1.00.00.00.00", "3120", "500");
            receita(*db, 35, "1718.08.9.1.00.00.00.00", nullptr, "500");
            rcl::ArquivosXml(*db, QString()).GRAVA_XML({{{"DESCRICAO", "Programas de Saúde"}, {"CONTAS", "001002"}}},
                                                       QStringLiteral("DESPSA_PESSOAL_PI.XML"));
        }
        liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(ano, 3, 10), "1000.00");
        recebido(c, ano == 2019 ? 35 : 31, QDate(ano, 4, 10), "300.00");
        recebido(c, 32, QDate(ano, 5, 10), "100.00");
        recebido(p, 35, QDate(ano - 1, 9, 10), "60.00");
        recebido(p, 32, QDate(ano - 1, 10, 10), "30.00");
        rclGravada(c, caso.linhaRcl, "06", ano, "20000.00", caso.layoutRcl);

        const std::string nome = std::string(caso.uf) + " " + std::to_string(ano);
        auto m = motor(c, "N", "06", "C", &p);
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << nome << mensagens();
        const LinhaRgf1 *liquida = linha(apurada.linhas, caso.liquida);
        ASSERT_NE(liquida, nullptr) << nome;
        EXPECT_EQ(liquida->TOTAL, dec("1000.00")) << nome;
        confereLimites(apurada.linhas, caso.limites, nome);
    }
}

// The share of personnel expenditure in the net revenue that the trajectory
// follows is the catalogue's DTP row: over every exercise, layout and state
// the dispatch reaches, exactly one net-revenue row is named as the total
// personnel expenditure, and it is the row the engine takes. The print
// path's published table of codes gives the same row except where its code
// is another line of the catalogue.
TEST(PercentualDtp, TheShareIsTheDtpRowOfEveryCatalogue)
{
    // The published table: SP ("N" or "X"), RO, MA, GO and PI ("N"), and
    // the codes of the national layout for any other case.
    struct Publicado {
        const char *uf;
        const char *layouts;
        const char *de2019;
        const char *de2020; // 2020 and 2021
    } publicados[] = {
        {"SP", "NX", "20", "20"}, {"RO", "N", "23", "24"}, {"MA", "N", "21", "22"},
        {"GO", "N", "12", "14"},  {"PI", "N", "21", "22"},
    };
    auto publicado = [&](int ano, const QString &layout, const QString &uf) {
        for (const Publicado &p : publicados)
            if (uf == QLatin1String(p.uf) && QString::fromLatin1(p.layouts).contains(layout))
                return QString::fromLatin1(ano == 2019 ? p.de2019 : p.de2020);
        return ano == 2019 ? QStringLiteral("20") : QStringLiteral("21");
    };
    QStringList diferentes;
    int celulas = 0;
    for (int ano : {2019, 2020, 2021})
        for (rcl::Layout layout : {rcl::Layout::Stn, rcl::Layout::Tribunal, rcl::Layout::TribunalX})
            for (const char *uf : {"RS", "SP", "RO", "MA", "PI", "GO", "SC"}) {
                const QString l = rcl::LetraLayout(layout), u = QString::fromLatin1(uf);
                const std::string nome = std::to_string(ano) + " " + l.toStdString() + " " + uf;
                const ContextoMontagem ctx = ContextoDoMes(ano, u, layout, 4);
                const auto modelo = ModeloDe(ano, u, layout);
                const QString achada = modelo ? modelo->linhaPercentualDtp() : QString();
                if (!ModelosRgf1::TemModelo(ctx)) {
                    // A state without a court's catalogue of its own is refused before any line.
                    EXPECT_EQ(u, QStringLiteral("SC")) << nome;
                    EXPECT_TRUE(achada.isEmpty()) << nome;
                    continue;
                }
                ++celulas;
                const LinhasRgf1 linhas = ModelosRgf1::SetLinhasRelatorio(ctx);
                std::vector<int> nomeadas;
                int comOCodigo = 0;
                for (const LinhaRgf1 &x : linhas) {
                    if (x.TIPO_RELATORIO == QLatin1String("RCL") &&
                        (x.DESCRICAO.startsWith(QLatin1String("DESPESA TOTAL COM PESSOAL")) ||
                         x.DESCRICAO == QLatin1String("TOTAL DA DESPESA COM PESSOAL")))
                        nomeadas.push_back(x.CODIGO);
                    if (x.FILTRO != QLatin1String("MES") && QString::number(x.CODIGO) == achada)
                        ++comOCodigo;
                }
                ASSERT_EQ(nomeadas.size(), 1u) << nome;
                EXPECT_EQ(achada, QString::number(nomeadas.front())) << nome;
                EXPECT_EQ(comOCodigo, 1) << nome;
                if (achada != publicado(ano, l, u))
                    diferentes << QStringLiteral("%1 %2 %3: %4 -> %5").arg(ano).arg(l, u, publicado(ano, l, u), achada);
            }
    // Every state in the national layout and the six court's catalogues in "N" and "X".
    EXPECT_EQ(celulas, 3 * (7 + 6 + 6));
    // Where the published code is another line: SP 2021's line 20 is the
    // individual amendments and GO's 14 the prudential limit; the national
    // codes of "any other case" fall on expenditure lines of the court's RS
    // layout and on other lines of the "X" layout of the states whose row
    // names "N" only.
    const QStringList esperadas = {
        "2019 N RS: 20 -> 61", "2019 X RS: 20 -> 61", "2019 X RO: 20 -> 23", "2019 X MA: 20 -> 21",
        "2019 X PI: 20 -> 21", "2019 X GO: 20 -> 12",
        "2020 N RS: 21 -> 61", "2020 N GO: 14 -> 12", "2020 X RS: 21 -> 61", "2020 X RO: 21 -> 24",
        "2020 X MA: 21 -> 22", "2020 X PI: 21 -> 22", "2020 X GO: 21 -> 12",
        "2021 N RS: 21 -> 61", "2021 N SP: 20 -> 23", "2021 N GO: 14 -> 12", "2021 X RS: 21 -> 61",
        "2021 X SP: 20 -> 23", "2021 X RO: 21 -> 24", "2021 X MA: 21 -> 22", "2021 X PI: 21 -> 22",
        "2021 X GO: 21 -> 12",
    };
    EXPECT_EQ(diferentes, esperadas);
    // Outside 2019 to 2021 no share is followed.
    for (int ano : {2018, 2022}) {
        EXPECT_FALSE(ModeloDe(ano, QStringLiteral("SP"), rcl::Layout::Tribunal).has_value()) << ano;
        EXPECT_FALSE(ModeloDe(ano, QStringLiteral("RS"), rcl::Layout::Stn).has_value()) << ano;
    }
}

// One model per exercise, state and layout, chosen once: where its current
// net revenue and typed transfers are read, its limit routine and lines, its
// own parameter steps, and what its print leaves out or refuses.
TEST(ModeloRgf1, TheDispatchChoosesWhatEachStateAndLayoutReads)
{
    struct Caso {
        int ano;
        rcl::Layout layout;
        const char *uf;
        int linhaRcl;
        rcl::Layout layoutRcl, layoutDigitado;
        const char *transferencia, *bancada, *limites;
        int dtp, linhaDtp;
        bool flags, vinculos, oculta, dozeMeses, mesReferencia;
    };
    using L = rcl::Layout;
    // clang-format off
    const Caso casos[] = {
        {2019, L::Stn, "RS", 29, L::Stn, L::Stn, "18", "19",  "CALCULA_LIMITES_STN", 20, 16, false, false, false, true,  false},
        {2021, L::Stn, "MA", 29, L::Stn, L::Stn, "18", "19",  "CALCULA_LIMITES_STN", 21, 16, false, false, false, true,  false},
        {2020, L::Tribunal, "RS", 52, L::Tribunal, L::Tribunal, "12", "13",  "CALCULA_LIMITES_RS",  61, 35, false, false, false, false, true},
        {2019, L::Tribunal, "SP", 15, L::Tribunal, L::Tribunal, "12", "13",  "CALCULA_LIMITES_SP",  20, 18, false, false, false, true,  true},
        {2020, L::TribunalX, "SP", 19, L::Tribunal, L::Tribunal, "12", "13",  "CALCULA_LIMITES_SP",  20, 18, false, false, false, true,  true},
        {2021, L::Tribunal, "SP", 15, L::Tribunal, L::Tribunal, "12", "13",  "CALCULA_LIMITES_SP",  23, 18, false, false, false, true,  true},
        {2020, L::Tribunal, "RO", 31, L::Tribunal, L::Tribunal, "12", "13",  "CALCULA_LIMITES_RO",  24, 19, true,  false, true,  true,  true},
        {2020, L::TribunalX, "RO", 31, L::Tribunal, L::Tribunal, "12", "13",  "CALCULA_LIMITES_RO",  24, 19, false, false, false, true,  true},
        {2021, L::Tribunal, "MA", 29, L::Stn, L::Tribunal, "19", "20",  "CALCULA_LIMITES_MA",  22, 17, false, false, false, true,  true},
        {2019, L::Tribunal, "PI", 30, L::Tribunal, L::Tribunal, "19", "20",  "CALCULA_LIMITES_PI",  21, 17, false, true,  false, true,  true},
        {2021, L::Tribunal, "GO", 27, L::Tribunal, L::Tribunal, "21", " 22", "CALCULA_LIMITES_GO",  12, 10, false, false, false, true,  true},
    };
    // clang-format on
    for (const Caso &c : casos) {
        const std::string nome = std::to_string(c.ano) + " " + rcl::LetraLayout(c.layout).toStdString() + " " + c.uf;
        const auto m = ModeloDe(c.ano, QString::fromLatin1(c.uf), c.layout);
        ASSERT_TRUE(m.has_value()) << nome;
        EXPECT_EQ(m->linhaRcl, c.linhaRcl) << nome;
        EXPECT_EQ(m->layoutRcl, c.layoutRcl) << nome;
        EXPECT_EQ(m->layoutDigitado, c.layoutDigitado) << nome;
        EXPECT_EQ(m->linhaTransferencia, QLatin1String(c.transferencia)) << nome;
        EXPECT_EQ(m->linhaTransferenciaBancada, QLatin1String(c.bancada)) << nome;
        EXPECT_STREQ(m->nomeLimites, c.limites) << nome;
        EXPECT_EQ(m->linhaPercentualDtp(), QString::number(c.dtp)) << nome;
        EXPECT_EQ(m->linhaDtp, c.linhaDtp) << nome;
        // The share's line is the catalogue's net personnel expenditure (level
        // III, a sum), not one of its detail lines.
        const LinhasRgf1 catalogo = m->linhas(ContextoDoMes(c.ano, QString::fromLatin1(c.uf), c.layout, 4));
        const auto total = std::find_if(catalogo.begin(), catalogo.end(), [&](const LinhaRgf1 &l) {
            return l.CODIGO == c.linhaDtp && l.TIPO_RELATORIO == QLatin1String("DESPESA");
        });
        ASSERT_NE(total, catalogo.end()) << nome;
        EXPECT_EQ(total->NIVEL_1, 3) << nome << " " << total->DESCRICAO.toStdString();
        EXPECT_EQ(total->FILTRO, QLatin1String("SOMA")) << nome;
        EXPECT_EQ(m->passoFlags != nullptr, c.flags) << nome;
        EXPECT_EQ(m->passoVinculos != nullptr, c.vinculos) << nome;
        EXPECT_EQ(m->oculta != nullptr, c.oculta) << nome;
        EXPECT_EQ(m->dozeMeses, c.dozeMeses) << nome;
        EXPECT_EQ(m->mesReferencia, c.mesReferencia) << nome;
    }
    // No model outside the three exercises or for a state without a court's catalogue.
    for (const auto &[ano, layout, uf] : std::vector<std::tuple<int, rcl::Layout, const char *>>{
             {2018, rcl::Layout::Stn, "RS"}, {2022, rcl::Layout::Tribunal, "SP"}, {2021, rcl::Layout::Tribunal, "SC"}})
        EXPECT_FALSE(ModeloDe(ano, QString::fromLatin1(uf), layout).has_value()) << ano << uf;
}
