// The fiscal-management annexes (cash, remaining payables, guarantees,
// credit operations, consolidated debt) and RREO annex IV on the hand
// fixture of FixtureRGF.h: every row and total worked out by hand.
#include "AnexosRGF.h"
#include "ContextosAnexos.h"
#include "Gerador.h"
#include "FixtureRGF.h"
#include "BaseDeTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::relatorios;
namespace fx = qorva::test::rgf;
namespace ax = qorva::test::anexos;
using test::insere;
using test::n;
using test::t;
using test::v;

namespace {

// Amounts are compared as text with two decimals, so a zero total has to read "0.00" and a failure
// prints the figure as a report would.
QString s2(const Decimal &d) { return QString::fromStdString(d.comCasas(2).emTexto()); }
// The text becomes a string_view, which needs a real pointer: a caller whose amount may be null
// tests it first, as EdgeCasesOfTheNetDebt does.
Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// GoogleTest builds a new fixture object for each test, so each one gets its own database with the
// whole hand fixture loaded, and nothing a test does to it reaches the next.
class AnexosRGF : public ::testing::Test {
protected:
    void SetUp() override { fx::tudo(base.db()); }
    test::BaseDeTeste base{QStringLiteral("KVOL2021.FDB")};
};

// Flattens the rows into "account|title|amount" strings. Comparing the whole list checks the
// number of rows, their order and their contents in one expectation.
QStringList contas(const std::vector<LinhaConta> &linhas)
{
    QStringList l;
    for (const LinhaConta &c : linhas)
        l << QStringLiteral("%1|%2|%3").arg(c.balco, c.titco, s2(c.valor));
    return l;
}

TEST_F(AnexosRGF, PowersAndTheirLabels)
{
    EXPECT_EQ(RotuloPoder(base.db(), Poder::Executivo), "PREFEITURA MUNICIPAL DE SÃO JOÃO");
    EXPECT_EQ(RotuloPoder(base.db(), Poder::Legislativo), "CÂMARA MUNICIPAL");
    EXPECT_EQ(RotuloPoder(base.db(), Poder::Rpps), "FUNDO DE PREVIDÊNCIA");
}

TEST_F(AnexosRGF, CashAvailabilityByPower)
{
    // The rows are expected as "source|account|title|total", in the order in which the annex must
    // return them: by source, then by account within the source.
    struct Caso {
        Poder poder;
        QStringList linhas;
        const char *total;
    };
    // The executive: entities 1 and 4 (type 3), without the pension fund's
    // cash 1111106, the "P" investment and the zero balance of source 0030.
    const std::vector<Caso> casos{
        {Poder::Executivo,
         {"0001|111110100|BANCOS CONTA MOVIMENTO|3800.00", "0020|111110100|BANCOS CONTA MOVIMENTO|250.00",
          "0040|114110100|APLICAÇÕES FINANCEIRAS|2000.00"},
         "6050.00"},
        {Poder::Legislativo, {"0001|111110100|BANCOS CONTA MOVIMENTO|1200.00"}, "1200.00"},
        {Poder::Rpps,
         {"0050|111110600|BANCOS CONTA MOVIMENTO - RPPS|8000.00", "0050|114110100|APLICAÇÕES FINANCEIRAS|3000.00"},
         "11000.00"},
    };
    // The total has to agree with the rows: 3800 + 250 + 2000 = 6050 for the executive and 8000 +
    // 3000 = 11000 for the pension fund. The number of the power is printed on failure, since the
    // three cases share these lines.
    for (const Caso &c : casos) {
        const AnexoDispCaixa a = CalculaDispCaixa(ax::contextoPoder(base.db(), c.poder, 2021), ax::servicos(base.db()));
        QStringList linhas;
        for (const auto &l : a.linhas)
            linhas << QStringLiteral("%1|%2|%3|%4").arg(l.foncodigo, l.balco, l.titco, s2(l.total));
        EXPECT_EQ(linhas, c.linhas) << int(c.poder);
        EXPECT_EQ(s2(a.total), c.total) << int(c.poder);
    }
}

TEST(AnexosRGFVazio, NoMovementGivesNoRowsAndZeroTotals)
{
    // Builds its own database instead of using the fixture class, because SetUp there loads the
    // movement. Only the entities are inserted here, which leaves the calculations with nothing to
    // sum.
    test::BaseDeTeste base{QStringLiteral("KVOL2021.FDB")};
    fx::entidades(base.db());
    for (const Poder p : {Poder::Executivo, Poder::Legislativo, Poder::Rpps}) {
        const AnexoDispCaixa caixa = CalculaDispCaixa(ax::contextoPoder(base.db(), p, 2021), ax::servicos(base.db()));
        EXPECT_TRUE(caixa.linhas.empty());
        EXPECT_EQ(s2(caixa.total), "0.00");
        const AnexoOperCredito oc = CalculaOperCredito(ax::contextoPoder(base.db(), p, 2021), ax::servicos(base.db()));
        EXPECT_TRUE(oc.receita.empty());
        for (const Decimal &d : {oc.totalII, oc.totalIII, oc.totalIV, oc.totalV, oc.totalVI, oc.totalVII})
            EXPECT_EQ(s2(d), "0.00");
        const AnexoGarantia g = CalculaGarantia(ax::contextoPoder(base.db(), p, 2021), ax::servicos(base.db()));
        EXPECT_TRUE(g.garantias.partes.empty());
        EXPECT_EQ(s2(g.garantias.total), "0.00");
    }
}

TEST_F(AnexosRGF, RemainingPayablesOfTheExecutiveAtTheEndOfTheYear)
{
    const AnexoRestos a = CalculaRestos(ax::contextoPoder(base.db(), Poder::Executivo, 2021), ax::servicos(base.db()));
    EXPECT_EQ(a.data, QDate(2021, 12, 31));
    // Asserted rather than expected: the lines below index both groups, and a shorter vector would
    // be read past its end.
    ASSERT_EQ(a.repasse.size(), 2u);
    EXPECT_EQ(a.repasse[0].nome, "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ANTERIOR");
    EXPECT_EQ(contas(a.repasse[0].linhas),
              QStringList{"211429901020000|OBRIGAÇÕES COM O RPPS - EXERCÍCIOS ANTERIORES|2500.00"});
    EXPECT_EQ(a.repasse[1].nome, "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ATUAL");
    EXPECT_EQ(s2(a.repasse[1].total), "1000.00"); // not the chamber's 400,00

    // The amounts agree with the balances CommitmentBalancesOnADate expects on 31/12/2021:
    // commitment 101 has 2800 processed and 2700 unprocessed, 201 has 2000 processed and 301 has
    // 800 unprocessed. The -100 of 401 is the balance below 0, and the 700 of 501 appears in no
    // group of any power.
    ASSERT_EQ(a.restos.size(), 2u);
    // Each row reads "source|earlier years|this year|total". The total is the sum of the two
    // middle columns, and the group adds up its rows in the same way: 2000 + 2800 = 4800.
    auto linhas = [](const GrupoRestos &g) {
        QStringList l;
        for (const auto &r : g.linhas)
            l << QStringLiteral("%1|%2|%3|%4").arg(r.foncodigo, s2(r.anterior), s2(r.atual), s2(r.total));
        return l;
    };
    // Source 0030 (paid beyond what was liquidated) sums below 0 and is left out.
    EXPECT_EQ(a.restos[0].nome, "RESTOS A PAGAR PROCESSADOS");
    EXPECT_EQ(linhas(a.restos[0]), (QStringList{"0001|0.00|2800.00|2800.00", "0040|2000.00|0.00|2000.00"}));
    EXPECT_EQ(s2(a.restos[0].anterior), "2000.00");
    EXPECT_EQ(s2(a.restos[0].atual), "2800.00");
    EXPECT_EQ(s2(a.restos[0].total), "4800.00");
    EXPECT_EQ(a.restos[1].nome, "RESTOS A PAGAR NÃO PROCESSADOS");
    EXPECT_EQ(linhas(a.restos[1]), (QStringList{"0001|0.00|2700.00|2700.00", "0020|0.00|800.00|800.00"}));
    EXPECT_EQ(s2(a.restos[1].total), "3500.00");

    // The cash shown beside the payables must be the same, source by source, as the executive's
    // rows in CashAvailabilityByPower. A change to one calculation that misses the other breaks
    // this check.
    QStringList disp;
    for (const auto &l : a.disponibilidade)
        disp << QStringLiteral("%1|%2").arg(l.foncodigo, s2(l.total));
    EXPECT_EQ(disp, (QStringList{"0001|3800.00", "0020|250.00", "0040|2000.00"}));
    EXPECT_EQ(s2(a.totalDisponibilidade), "6050.00");
}

TEST_F(AnexosRGF, RemainingPayablesOfTheOtherPowers)
{
    const AnexoRestos l = CalculaRestos(ax::contextoPoder(base.db(), Poder::Legislativo, 2021), ax::servicos(base.db()));
    EXPECT_EQ(l.entidade, "CÂMARA MUNICIPAL");
    ASSERT_EQ(l.restos.size(), 1u); // nothing unprocessed
    // A kind of payable without rows is left out of the vector, so the position alone does not
    // tell which kind this is; the group number does.
    EXPECT_EQ(l.restos[0].grupo, 1);
    ASSERT_EQ(l.restos[0].linhas.size(), 1u);
    EXPECT_EQ(s2(l.restos[0].linhas[0].atual), "1200.00");
    // The chamber's own transfer for the current year, the same 400 that the executive's 1000 must
    // not include.
    EXPECT_EQ(s2(l.repasse[1].total), "400.00");
    // The sections do not depend on each other: the pension fund has no payables at all, yet its
    // cash is still listed and totalled.
    const AnexoRestos r = CalculaRestos(ax::contextoPoder(base.db(), Poder::Rpps, 2021), ax::servicos(base.db()));
    EXPECT_TRUE(r.restos.empty());
    EXPECT_EQ(s2(r.totalDisponibilidade), "11000.00");
    // A year whose end the movement does not reach yet: nothing was committed then.
    EXPECT_TRUE(CalculaRestos(ax::contextoPoder(base.db(), Poder::Executivo, 2020), ax::servicos(base.db())).restos.empty());
}

TEST_F(AnexosRGF, CommitmentBalancesOnADate)
{
    // Calls the stored procedure directly, without going through an annex. The order by PKEMP is
    // what makes the list comparable, and each row reads "commitment|processed|unprocessed".
    auto saldos = [&](const QDate &d) {
        QStringList l;
        for (const db::Registro &r : base.db().consulta(db::Sql(
                 QStringLiteral("SELECT PKEMP, PROCESSADO, NPROCESSADO FROM CALCULA_APAGAR(?) ORDER BY PKEMP"), {d})))
            l << QStringLiteral("%1|%2|%3").arg(r.inteiro(0)).arg(s2(r.decimal(1)), s2(r.decimal(2)));
        return l;
    };
    // Commitment 101 shows what the date changes. On 5 May it has 7000 processed and 2500
    // unprocessed, at the year's end 2800 and 2700. The 200 gained by the unprocessed column came
    // back from the processed one, and the two together fall by 4000, from 9500 to 5500.
    EXPECT_EQ(saldos(QDate(2021, 12, 31)), (QStringList{"101|2800.00|2700.00", "201|2000.00|0.00", "301|0.00|800.00",
                                                        "401|-100.00|0.00", "501|0.00|700.00", "601|1200.00|0.00"}));
    // Before the annulment of the liquidation and the payment of May.
    EXPECT_EQ(saldos(QDate(2021, 5, 5)).mid(0, 1), QStringList{"101|7000.00|2500.00"});
    // A date after the year's end takes in the later movement too: the processed balance drops by
    // 300, from 2800 to 2500, and the unprocessed one stays. The annex for 2021 therefore has to
    // ask for 31 December and not for a later day.
    EXPECT_EQ(saldos(QDate(2022, 1, 31)).first(), "101|2500.00|2700.00");
}

TEST_F(AnexosRGF, GuaranteesEachPartUnderItsOwnHeader)
{
    // The executive has guarantees of both kinds, so both headers appear, and the total runs over
    // the two parts: 6000 + 3000 = 9000.
    const AnexoGarantia e = CalculaGarantia(ax::contextoPoder(base.db(), Poder::Executivo, 2021), ax::servicos(base.db()));
    ASSERT_EQ(e.garantias.partes.size(), 2u);
    EXPECT_EQ(e.garantias.partes[0].nomeGrupo, "INTERNAS");
    EXPECT_EQ(e.garantias.partes[0].nomeGrupo1, "Execução de Garantias Concedidas no País");
    EXPECT_EQ(contas(e.garantias.partes[0].linhas), QStringList{"812110100|GARANTIAS CONCEDIDAS NO PAÍS|6000.00"});
    EXPECT_EQ(e.garantias.partes[1].nomeGrupo, "EXTERNAS");
    EXPECT_EQ(e.garantias.partes[1].nomeGrupo1, "Execução de Garantias Concedidas no Exterior");
    EXPECT_EQ(contas(e.garantias.partes[1].linhas), QStringList{"812110200|GARANTIAS CONCEDIDAS NO EXTERIOR|3000.00"});
    EXPECT_EQ(s2(e.garantias.total), "9000.00"); // the synthetic account's 999,00 left out
    ASSERT_EQ(e.contragarantias.partes.size(), 1u);
    EXPECT_EQ(e.contragarantias.partes[0].nomeGrupo1, "Execução de Contragarantias Concedidas no País");
    EXPECT_EQ(s2(e.contragarantias.total), "2000.00");

    // The pension fund has external guarantees only. Its single part sits at index 0 and must
    // still carry the external header, which proves that the header follows the accounts and not
    // the position in the vector.
    const AnexoGarantia r = CalculaGarantia(ax::contextoPoder(base.db(), Poder::Rpps, 2021), ax::servicos(base.db()));
    ASSERT_EQ(r.garantias.partes.size(), 1u);
    EXPECT_EQ(r.garantias.partes[0].nomeGrupo, "EXTERNAS");
    EXPECT_EQ(r.garantias.partes[0].nomeGrupo1, "Execução de Garantias Concedidas no Exterior");
    EXPECT_EQ(s2(r.garantias.total), "700.00");
    EXPECT_TRUE(r.contragarantias.partes.empty());
    EXPECT_EQ(s2(r.contragarantias.total), "0.00");
}

TEST_F(AnexosRGF, CreditOperationsOfTheExecutive)
{
    const AnexoOperCredito a = CalculaOperCredito(ax::contextoPoder(base.db(), Poder::Executivo, 2021), ax::servicos(base.db()));
    ASSERT_EQ(a.receita.size(), 2u);
    // Each row reads "type|code|name|amount". Type 1 is the revenue itself, type 2 the "(-) " rows
    // taken off it and type 3 the deductions, whose codes begin with 9; the last two carry
    // negative amounts.
    auto linhas = [](const GrupoOperCredito &g) {
        QStringList l;
        for (const auto &r : g.linhas)
            l << QStringLiteral("%1|%2|%3|%4").arg(r.tipo).arg(r.codre, r.nomre, s2(r.totalrec));
        return l;
    };
    EXPECT_EQ(a.receita[0].nomeGrupo, "INTERNAS");
    EXPECT_EQ(a.receita[0].nomeGrupo1, "OPERAÇÕES DE CRÉDITO - MERCADO INTERNO");
    // 2018015 and 2118016 only as "(-) " rows; 2020's receipt outside the year.
    EXPECT_EQ(linhas(a.receita[0]),
              (QStringList{"1|2111.00.0.01|EMPRÉSTIMO BANCO A|100000.00", "2|2118.01.5.01|(-) ARO BANCO B|-20000.00",
                           "2|2118.01.6.01|(-) PARCELAMENTO INTERNO|-30000.00",
                           "3|92111.00.0.01|DEDUÇÃO DO EMPRÉSTIMO|-500.00"}));
    EXPECT_EQ(s2(a.receita[0].totalI), "49500.00");
    EXPECT_EQ(a.receita[1].nomeGrupo, "EXTERNAS");
    EXPECT_EQ(a.receita[1].nomeGrupo1, "OPERAÇÕES DE CRÉDITO - MERCADO EXTERNO");
    EXPECT_EQ(linhas(a.receita[1]), (QStringList{"1|2121.00.0.01|EMPRÉSTIMO BANCO MUNDIAL|50000.00",
                                                 "2|2128.01.6.01|(-) PARCELAMENTO EXTERNO|-7000.00"}));
    // The external group adds up in the same way, 50000 - 7000 = 43000.
    EXPECT_EQ(s2(a.receita[1].totalI), "43000.00");

    // Total II is the sum of these two balance accounts, 15000 + 4000 = 19000. The first of them
    // alone is total IV, so it counts in both.
    EXPECT_EQ(contas(a.patrimoniais),
              (QStringList{"212110205010000|ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA|15000.00",
                           "853600000|CONTROLE DE OPERAÇÕES DE CRÉDITO|4000.00"}));
    EXPECT_EQ(s2(a.totalII), "19000.00");
    EXPECT_EQ(s2(a.totalIII), "111500.00"); // 49 500 + 43 000 + 19 000
    EXPECT_EQ(s2(a.totalIV), "15000.00");   // the ARO row only
    EXPECT_EQ(contas(a.patrimoniaisOutros), QStringList{"893310100|OUTRAS OPERAÇÕES DA DÍVIDA|2500.00"});
    EXPECT_EQ(s2(a.totalV), "2500.00");
    // The instalment rows subtracted from the two groups above return here with a positive sign,
    // 30000 internal and 7000 external, giving 37000. The "(-) ARO" row of 20000 is not among
    // them.
    QStringList outros;
    for (const auto &r : a.receitaOutros)
        outros << QStringLiteral("%1|%2").arg(r.codre, s2(r.totalrec));
    EXPECT_EQ(outros, (QStringList{"2118.01.6.01|30000.00", "2128.01.6.01|7000.00"}));
    EXPECT_EQ(s2(a.totalVI), "37000.00");
    // Total VII joins the two lists of other operations, V + VI: 2500 + 37000 = 39500.
    EXPECT_EQ(s2(a.totalVII), "39500.00");
}

TEST_F(AnexosRGF, CreditOperationsOfTheLegislative)
{
    // The same calculation for a power with a single revenue group: 4000 + 77 = 4077 for total
    // III, while totals IV and VII have no rows to draw on and stay at 0.
    const AnexoOperCredito a = CalculaOperCredito(ax::contextoPoder(base.db(), Poder::Legislativo, 2021), ax::servicos(base.db()));
    ASSERT_EQ(a.receita.size(), 1u);
    EXPECT_EQ(s2(a.receita[0].totalI), "4000.00");
    EXPECT_EQ(s2(a.totalII), "77.00");
    EXPECT_EQ(s2(a.totalIII), "4077.00");
    EXPECT_EQ(s2(a.totalIV), "0.00");
    EXPECT_EQ(s2(a.totalVII), "0.00");
}

TEST(DividaConsolidada, LastMonthOfEachPeriod)
{
    // The flag chooses the length of the period, true for six months and false for four, and the
    // last month is the length times the number of the period: 3 x 4 = 12, 1 x 6 = 6.
    EXPECT_EQ(MesFinalDivida(false, 1), 4);
    EXPECT_EQ(MesFinalDivida(false, 2), 8);
    EXPECT_EQ(MesFinalDivida(false, 3), 12);
    EXPECT_EQ(MesFinalDivida(true, 1), 6);
    EXPECT_EQ(MesFinalDivida(true, 2), 12);
}

// The debt window's refusals when no period of the kind is chosen (or one
// past its list), and the month an accepted period is read at, under the
// executive's label.
TEST_F(AnexosRGF, TheDebtRequestAsksForItsPeriod)
{
    using T = Periodicidade;
    // Period 0 means that none was chosen, and 4 and 3 are one past the last four-month and
    // six-month period. The message names the kind asked for, so both kinds need refused rows. The
    // month counts only in the accepted ones.
    const struct {
        T periodicidade;
        int periodo;
        const char *recusa; // empty: accepted
        int mes;
    } casos[] = {
        {T::Quadrimestre, 0, "Especifique o Quadrimestre!", 0}, {T::Quadrimestre, 4, "Especifique o Quadrimestre!", 0},
        {T::Quadrimestre, -1, "Especifique o Quadrimestre!", 0}, {T::Semestre, 0, "Especifique o Semestre!", 0},
        {T::Semestre, 3, "Especifique o Semestre!", 0},         {T::Quadrimestre, 1, "", 4},
        {T::Quadrimestre, 2, "", 8},                            {T::Quadrimestre, 3, "", 12},
        {T::Semestre, 1, "", 6},                                {T::Semestre, 2, "", 12},
    };
    for (const auto &c : casos) {
        const auto r = valida(base.db(), PedidoDivida{c.periodicidade, c.periodo});
        // Asserted first because the outcome decides what may be read next: the message of a
        // refusal or the value of an accepted request.
        ASSERT_EQ(r.aceito(), !*c.recusa) << int(c.periodicidade) << ' ' << c.periodo;
        if (!r.aceito()) {
            EXPECT_EQ(r.mensagem(), QString::fromLatin1(c.recusa));
            continue;
        }
        // The accepted value already carries the closing month, so the calculation does not work
        // it out again from the period, which stays available through pedido.
        EXPECT_EQ(r.valor().mes(), c.mes) << int(c.periodicidade) << ' ' << c.periodo;
        EXPECT_EQ(r.valor().entidade(), "PREFEITURA MUNICIPAL DE SÃO JOÃO");
        EXPECT_EQ(r.valor().pedido().periodo, c.periodo);
    }
}

// Every power is accepted with the label its report prints; the year is the
// one asked, which the remaining payables are dated by.
TEST_F(AnexosRGF, ThePowerRequestCarriesItsLabel)
{
    // One row asks for 2020 although the database is the one for 2021, so a year taken from the
    // database instead of the request would fail here.
    const struct {
        Poder poder;
        int ano;
        const char *rotulo;
    } casos[] = {
        {Poder::Executivo, 2021, "PREFEITURA MUNICIPAL DE SÃO JOÃO"},
        {Poder::Legislativo, 2021, "CÂMARA MUNICIPAL"},
        {Poder::Rpps, 2020, "FUNDO DE PREVIDÊNCIA"},
    };
    for (const auto &c : casos) {
        const auto r = valida(base.db(), PedidoPoder{c.poder, c.ano});
        ASSERT_TRUE(r.aceito()) << int(c.poder);
        EXPECT_EQ(r.valor().poder(), c.poder);
        EXPECT_EQ(r.valor().ano(), c.ano);
        EXPECT_EQ(r.valor().entidade(), QString::fromUtf8(c.rotulo));
        // The accepted value is itself the context the calculation takes. Its year alone fixes the
        // date, so 2020 gives 31/12/2020.
        EXPECT_EQ(CalculaRestos(r.valor(), ax::servicos(base.db())).data, QDate(c.ano, 12, 31));
    }
}

TEST(DividaConsolidada, AccountListsAsQuoted)
{
    // The sizes catch a prefix lost or added while editing the lists, and the first and last
    // entries catch a shifted end.
    EXPECT_EQ(PrefixosDividaConsolidada().size(), 124);
    EXPECT_EQ(PrefixosCaixa().size(), 9);
    EXPECT_EQ(PrefixosAtivoFinanceiro().size(), 41);
    EXPECT_EQ(PrefixosOutrasObrigacoes().size(), 61);
    EXPECT_EQ(PrefixosDividaConsolidada().first(), "211110402");
    EXPECT_EQ(PrefixosDividaConsolidada().last(), "8537");
    // 6313 is in the cash list and in the one of other obligations on purpose as far as this test
    // goes: the lists may overlap, so removing "duplicates" between them breaks it.
    EXPECT_TRUE(PrefixosCaixa().contains("6313"));
    EXPECT_TRUE(PrefixosOutrasObrigacoes().contains("6313"));
}

// The net debt from the balances: debt, cash, other obligations.
class Divida : public ::testing::Test {
protected:
    // Loads the entities and one or two accounts for each group, but no movement. The balances
    // come only from what each test posts through lanca.
    void SetUp() override
    {
        fx::entidades(base.db());
        fx::conta(base.db(), "212110100", "EMPRÉSTIMOS INTERNOS");
        fx::conta(base.db(), "111110100", "BANCOS CONTA MOVIMENTO");
        fx::conta(base.db(), "114110100", "APLICAÇÕES FINANCEIRAS");
        fx::conta(base.db(), "218810401", "OUTRAS OBRIGAÇÕES");
    }
    // Posts one journal entry on the 10th of the given month of 2021, well inside the month, so
    // whether it counts depends only on the closing month of the period.
    void lanca(int ug, const char *balco, int mes, const char *debito, const char *credito)
    {
        fx::diario(base.db(), codigo, ug, balco, QDate(2021, mes, 10), debito, credito);
    }
    test::BaseDeTeste base{QStringLiteral("KVOL2021.FDB")};
    int codigo = 0;
};

TEST_F(Divida, EdgeCasesOfTheNetDebt)
{
    // A null amount among the inputs leaves that group at zero. A null insuficiencia means that no
    // shortfall is expected, and then the total beside it is not checked.
    struct Caso {
        const char *caixa, *divida, *outras;
        const char *iii, *insuficiencia, *total;
    };
    // Cash of 100 cuts the debt of 1000 to 900, and cash of 1500 cuts it to 0, not to -500. Cash
    // of -200 does not raise the debt, which stays at 1000; it becomes a shortfall of 200, and
    // with the 300 of other obligations the total is 500.
    const std::vector<Caso> casos{
        {"100.00", "1000.00", nullptr, "900.00", nullptr, nullptr},
        {"1500.00", "1000.00", nullptr, "0.00", nullptr, nullptr},
        {"-200.00", "1000.00", "300.00", "1000.00", "200.00", "500.00"},
        {nullptr, "1000.00", nullptr, "1000.00", nullptr, nullptr},
    };
    for (const Caso &c : casos) {
        // The group totals are set by hand and no journal is read, so the cases exercise only the
        // arithmetic of CalculaTotaisDivida.
        AnexoDivida a;
        a.totalGrupo1 = dec(c.divida);
        a.totalGrupo2 = c.caixa ? dec(c.caixa) : Decimal();
        a.totalGrupo3 = c.outras ? dec(c.outras) : Decimal();
        CalculaTotaisDivida(a);
        EXPECT_EQ(s2(a.totalGeral), c.iii) << c.caixa;
        EXPECT_EQ(a.insuficiencia(), c.insuficiencia != nullptr) << c.caixa;
        if (c.insuficiencia) {
            EXPECT_EQ(s2(a.insuficienciaFinanceira()), c.insuficiencia);
            EXPECT_EQ(s2(a.totalInsuficiencia()), c.total);
        }
    }
}

TEST_F(Divida, GroupsOverTheJournalUpToTheEndOfThePeriod)
{
    // Debt and other obligations grow with credits and cash grows with debits, so each group comes
    // out positive in its normal state.
    lanca(1, "212110100", 3, "0", "1000.00");  // debt
    lanca(4, "212110100", 5, "0", "500.00");   // debt of another type-3 entity, May
    lanca(2, "212110100", 3, "0", "7777.00");  // the chamber's: never
    lanca(1, "111110100", 2, "300.00", "0");   // cash
    lanca(1, "111110100", 9, "0", "500.00");   // cash falls below 0 in September
    lanca(1, "114110100", 1, "100.00", "100.00"); // a zero balance: not listed
    lanca(1, "218810401", 12, "0", "300.00");  // other obligations, December

    // Up to April only the March debt and the February cash count: 1000 - 300 = 700. The third
    // group has no movement yet and is left out, hence two groups.
    const AnexoDivida abril = CalculaDivida(ax::contextoDivida(base.db(), 4), ax::servicos(base.db()));
    ASSERT_EQ(abril.grupos.size(), 2u);
    EXPECT_EQ(abril.grupos[0].titulo, "I - Dívida Consolidada ou Fundada");
    ASSERT_EQ(abril.grupos[0].linhas.size(), 1u);
    EXPECT_EQ(abril.grupos[0].linhas[0].titco, "EMPRÉSTIMOS INTERNOS");
    EXPECT_EQ(s2(abril.totalGrupo1), "1000.00");
    EXPECT_EQ(abril.grupos[1].titulo, "II - Disponibilidade de Caixa");
    EXPECT_EQ(abril.grupos[1].linhas.size(), 1u);
    EXPECT_EQ(s2(abril.totalGrupo2), "300.00");
    EXPECT_EQ(s2(abril.totalGeral), "700.00");

    // The balances accumulate from the start of the year: August adds the 500 of May to the debt,
    // 1500, and the cash is still 300, so the net is 1200.
    const AnexoDivida agosto = CalculaDivida(ax::contextoDivida(base.db(), 8), ax::servicos(base.db()));
    EXPECT_EQ(s2(agosto.totalGrupo1), "1500.00");
    EXPECT_EQ(s2(agosto.totalGeral), "1200.00");

    // By December the cash is 300 - 500 = -200. It no longer reduces the debt, so the net stays at
    // the full 1500, and the shortfall of 200 plus the obligations of 300 gives 500.
    const AnexoDivida dezembro = CalculaDivida(ax::contextoDivida(base.db(), 12), ax::servicos(base.db()));
    ASSERT_EQ(dezembro.grupos.size(), 3u);
    EXPECT_EQ(dezembro.grupos[2].titulo, "IV - Outras Obrigações Não Integrantes da Dívida Consolidada");
    EXPECT_EQ(s2(dezembro.totalGrupo2), "-200.00");
    EXPECT_EQ(s2(dezembro.totalGrupo3), "300.00");
    EXPECT_EQ(s2(dezembro.totalGeral), "1500.00");
    EXPECT_EQ(s2(dezembro.insuficienciaFinanceira()), "200.00");
    EXPECT_EQ(s2(dezembro.totalInsuficiencia()), "500.00");
}

TEST(RREO4, CapitalExpenditureAgainstCreditOperations)
{
    struct Caso {
        const char *receita, *entidade;
        const char *capital, *deducao, *totalI, *totalII, *excesso;
    };
    const std::vector<Caso> casos{
        {"900000.00", "", "850000.00", "-50000.00", "800000.00", "900000.00", "100000.00"},
        {"500000.00", "", "850000.00", "-50000.00", "800000.00", "500000.00", "0.00"},
        // The entity limits the expenditure only; the revenue is entity 2's.
        {"900000.00", "1", "750000.00", "-50000.00", "700000.00", "900000.00", "200000.00"},
        {"900000.00", "2", "100000.00", "0.00", "100000.00", "900000.00", "800000.00"},
    };
    for (const Caso &c : casos) {
        // Each case starts from a new database, because the same expenditure is inserted every
        // time and the revenue of one case must not add to that of the next.
        test::BaseDeTeste base{QStringLiteral("KVOL2021.FDB")};
        fx::entidades(base.db());
        fx::despesaCapital(base.db());
        fx::receitaOperacoesCredito(base.db(), c.receita);
        const AnexoRREO4 a = CalculaRREO4(ax::contextoAnexo(base.db(), ax::pedidoAnexo(2021, ax::codigoEntidade(c.entidade))), ax::servicos(base.db()));
        ASSERT_EQ(a.despesa.size(), 2u) << c.entidade;
        EXPECT_EQ(a.despesa[0].tipo, "Despesas de Capital");
        ASSERT_EQ(a.despesa[0].linhas.size(), 1u);
        EXPECT_EQ(a.despesa[0].linhas[0].catec, "4.0.00.00.00.00.00.00");
        EXPECT_EQ(s2(a.despesa[0].subtotal), c.capital) << c.entidade;
        EXPECT_EQ(a.despesa[1].tipo, "Deduções");
        // The group of deductions is listed even for entity 2, where its subtotal is 0.00, and so
        // is its row.
        ASSERT_EQ(a.despesa[1].linhas.size(), 1u); // sub-item 01 only
        EXPECT_EQ(a.despesa[1].linhas[0].nome, "EMPRÉSTIMOS A SERVIDORES");
        EXPECT_EQ(s2(a.despesa[1].subtotal), c.deducao) << c.entidade;
        EXPECT_EQ(s2(a.totalI), c.totalI) << c.entidade;
        EXPECT_EQ(s2(a.totalII), c.totalII) << c.entidade;
        EXPECT_EQ(s2(a.excesso), c.excesso) << c.entidade;
    }
}

// Text never reaches the request: the only code that is not an entity's
// number it can carry, a negative one, is refused before any statement.
TEST(RREO4, ACodeThatIsNotANumberIsRefused)
{
    test::BaseDeTeste base{QStringLiteral("KVOL2021.FDB")};
    // Building the request with -1 succeeds; it is valida that turns it down, with a message
    // instead of an exception.
    const auto r = valida(base.db(), ax::pedidoAnexo(2021, qint64(-1)));
    ASSERT_FALSE(r.aceito());
    EXPECT_EQ(r.mensagem(), "Código de entidade inválido!");
}

} // namespace

// The demo municipality (2021) gives every annex something to show.
namespace {

TEST(AnexosRGFDemo, EveryAnnexHasRowsForEachPower)
{
    // The folder is declared before the connection so that it is deleted only after the connection
    // is gone.
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Demonstracao;
    o.ano = 2021;
    o.pastaSaida = pasta.path();
    const auto g = datagen::gera(o);
    db::Conexao db;
    db.abre(g.baseAtual);
    const Decimal zero = Decimal::deInteiro(0);
    for (const Poder p : {Poder::Executivo, Poder::Legislativo, Poder::Rpps}) {
        EXPECT_FALSE(RotuloPoder(db, p).isEmpty()) << int(p);
        EXPECT_FALSE(CalculaDispCaixa(ax::contextoPoder(db, p, 2021), ax::servicos(db)).linhas.empty()) << int(p);
        const AnexoRestos r = CalculaRestos(ax::contextoPoder(db, p, 2021), ax::servicos(db));
        EXPECT_FALSE(r.repasse.empty()) << int(p);
        EXPECT_FALSE(r.disponibilidade.empty()) << int(p);
        // Processed and unprocessed payables, of earlier years and of the year.
        ASSERT_EQ(r.restos.size(), 2u) << int(p);
        // Inside this loop g is a group of payables and hides the generator's result of the same
        // name, whose path was already used to open the connection.
        for (const GrupoRestos &g : r.restos) {
            EXPECT_GT(g.anterior, zero) << int(p) << ' ' << g.grupo;
            EXPECT_GT(g.atual, zero) << int(p) << ' ' << g.grupo;
        }
        const AnexoGarantia ga = CalculaGarantia(ax::contextoPoder(db, p, 2021), ax::servicos(db));
        EXPECT_FALSE(ga.garantias.partes.empty()) << int(p);
        EXPECT_FALSE(ga.contragarantias.partes.empty()) << int(p);
        // Only the executive borrows; the chamber and the pension fund show
        // the annex's sections without rows.
        const AnexoOperCredito oc = CalculaOperCredito(ax::contextoPoder(db, p, 2021), ax::servicos(db));
        // Compares two truth values, so it fails both ways: when the executive has no rows and
        // when another power has some.
        EXPECT_EQ(oc.patrimoniais.empty(), p != Poder::Executivo) << int(p);
        EXPECT_EQ(oc.patrimoniaisOutros.empty(), p != Poder::Executivo) << int(p);
    }
    // The loop above asks only for what holds for every power. The executive must also show both
    // parts of the guarantees, internal and external, and credit operations with totals above
    // zero.
    const AnexoRestos e = CalculaRestos(ax::contextoPoder(db, Poder::Executivo, 2021), ax::servicos(db));
    EXPECT_EQ(e.restos.size(), 2u);
    const AnexoGarantia ge = CalculaGarantia(ax::contextoPoder(db, Poder::Executivo, 2021), ax::servicos(db));
    EXPECT_EQ(ge.garantias.partes.size(), 2u);
    const AnexoOperCredito oce = CalculaOperCredito(ax::contextoPoder(db, Poder::Executivo, 2021), ax::servicos(db));
    EXPECT_FALSE(oce.receita.empty());
    EXPECT_GT(oce.totalIII, zero);
    EXPECT_GT(oce.totalIV, zero);
    EXPECT_GT(oce.totalVI, zero);
    // The months that close the three four-month periods, and 6 for the first half-year; the
    // second half-year closes at 12 as well. All three groups are wanted each time, so the demo
    // needs other obligations with a balance as early as April.
    for (const int mes : {4, 8, 12, 6}) {
        const AnexoDivida d = CalculaDivida(ax::contextoDivida(db, mes), ax::servicos(db));
        EXPECT_EQ(d.grupos.size(), 3u) << mes;
        EXPECT_GT(d.totalGrupo1, zero) << mes;
    }
    const AnexoRREO4 a4 = CalculaRREO4(ax::contextoAnexo(db, ax::pedidoAnexo(2021)), ax::servicos(db));
    ASSERT_EQ(a4.despesa.size(), 2u);
    EXPECT_GT(a4.despesa[0].subtotal, zero);
    // The deductions carry a minus sign here as in the hand cases, so a demo without any would
    // fail on a zero subtotal.
    EXPECT_TRUE(a4.despesa[1].subtotal.negativo());
    EXPECT_FALSE(a4.receita.linhas.empty());
    EXPECT_GT(a4.totalII, zero);
}

} // namespace
