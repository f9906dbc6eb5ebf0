// The health, education and councillors' models on the hand fixture of
// FixtureAnexos.h: every total and percentage worked out by hand.
#include "AnexoVereadores.h"
#include "AnexosConstitucionais.h"
#include "ContextosAnexos.h"
#include "FixtureAnexos.h"
#include "ArquivoIni.h"
#include "BaseDeTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::relatorios;
namespace fx = qorva::test::anexos;

namespace {

// Fixes the scale before comparing, so a zero has to read "0.00" and a mismatch prints as readable
// text. A difference past the second place goes unnoticed here, which is why limits, ceilings and
// the councillors' percentage are compared through s4.
QString s2(const Decimal &d) { return QString::fromStdString(d.comCasas(2).emTexto()); }
QString s4(const Decimal &d) { return QString::fromStdString(d.comCasas(4).emTexto()); }
Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// Built once, before any test runs, and shared as a constant. PadraoAnexos checks its dates, so if
// the filling of blank dates breaks, that test is the one to read first.
const ParametrosAnexo kAno2021 = PeriodoDoAnexo({}, {}, {}, 2021);
const PedidoAnexo kPedido2021 = fx::pedidoAnexo(2021);

class Anexos : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx::plano(base.db());
        fx::movimento2021(base.db());
    }
    // A blank code asks for every entity.
    PedidoAnexo entidade(const char *codigo) const
    {
        return fx::pedidoAnexo(2021, fx::codigoEntidade(codigo));
    }
    ContextoAnexo ctx(const PedidoAnexo &p) { return fx::contextoAnexo(base.db(), p); }
    // A null pointer means that no previous-year database is at hand. Only the FUNDEB annex tests
    // pass one, and it points into their own fixture, which outlives the call.
    ServicosAnexo servicos(db::Conexao *anterior = nullptr) { return fx::servicos(base.db(), anterior); }
    ContextoVereadores vereadores(const PedidoAnexo &p, const ParametrosVereadores &v)
    {
        return fx::contextoVereadores(base.db(), p, v);
    }
    test::BaseDeTeste base{QStringLiteral("KVOL2021.FDB")};
};

TEST(PadraoAnexos, BlankDatesAreTheFiscalYearAndTheCodeMustBeAWholeNumber)
{
    EXPECT_EQ(kAno2021.dtIni, QDate(2021, 1, 1));
    EXPECT_EQ(kAno2021.dtFim, QDate(2021, 12, 31));
    // The two ends are filled independently: the typed 1 March stays while the blank end becomes
    // 31 December. The spaces around the code are dropped, so " 2 " is kept as "2".
    const ParametrosAnexo p = PeriodoDoAnexo(" 2 ", QDate(2021, 3, 1), {}, 2021);
    EXPECT_EQ(p.entidade, "2");
    EXPECT_EQ(p.dtIni, QDate(2021, 3, 1));
    EXPECT_EQ(p.dtFim, QDate(2021, 12, 31));
    EXPECT_EQ(TextoPeriodo(kAno2021.dtIni, kAno2021.dtFim), "Período de 01/01/2021 a 31/12/2021");
    // A blank code is valid because it stands for every entity. Outer spaces and leading zeros are
    // accepted too.
    for (const char *bom : {"", "   ", "1", " 12 ", "007"})
        EXPECT_TRUE(CodigoEntidadeValido(QString::fromLatin1(bom))) << bom;
    // Digits alone are not enough: the last value has 23 of them, more than a 64-bit integer can
    // hold. A space between digits is refused, although spaces around the code are accepted. A
    // sign, a decimal point or trailing text is refused as well.
    for (const char *ruim : {"1 OR 1=1", "1;", "-1", "1.5", "x", "1 2", "99999999999999999999999"})
        EXPECT_FALSE(CodigoEntidadeValido(QString::fromLatin1(ruim))) << ruim;
}

// A typed period runs only inside the fiscal year and in order; the message
// names the field to correct. Blank fields are the whole year.
TEST(PadraoAnexos, APeriodOutsideTheYearOrReversedIsRefusedNamingTheField)
{
    // A default QDate is null, which is how a blank field reaches the check.
    const QDate vazia;
    // The accepted rows pin the edges: 1 January and 31 December belong to the year, and a period
    // of a single day is in order. The refused rows miss by one day, such as 1 January 2022, or
    // carry a year typed as 101, which the message shows as 0101.
    const struct {
        QDate ini, fim;
        bool recusa, noFim;
        const char *trecho;
    } casos[] = {
        {vazia, vazia, false, false, ""},
        {QDate(2021, 1, 1), QDate(2021, 12, 31), false, false, ""},
        {QDate(2021, 6, 1), vazia, false, false, ""},
        {vazia, QDate(2021, 1, 1), false, false, ""},
        {QDate(2021, 5, 5), QDate(2021, 5, 5), false, false, ""},
        {QDate(101, 12, 13), QDate(2021, 12, 31), true, false,
         "A data \"De:\" (13/12/0101) está fora do exercício de 2021.\rInforme uma data de 01/01/2021 a 31/12/2021."},
        {QDate(2021, 1, 1), QDate(2022, 1, 1), true, true, "A data \"Até:\" (01/01/2022) está fora do exercício de 2021."},
        {vazia, QDate(2020, 12, 31), true, true, "\"Até:\" (31/12/2020)"},
        {QDate(2021, 6, 1), QDate(2021, 5, 31), true, false,
         "A data \"De:\" (01/06/2021) é posterior à data \"Até:\" (31/05/2021)."},
    };
    for (const auto &c : casos) {
        const auto erro = ConferePeriodo(c.ini, c.fim, 2021);
        // Stops the test on a mismatch, because the lines below dereference the error whenever the
        // row expects one.
        ASSERT_EQ(erro.has_value(), c.recusa) << c.ini.toString().toStdString() << " " << c.fim.toString().toStdString();
        if (!erro)
            continue;
        // For a reversed period the start is the field blamed: 01/06 to 31/05 expects noFim false,
        // though either date could be the wrong one.
        EXPECT_EQ(erro->noFim, c.noFim) << c.trecho;
        // Looks for a fragment, so a row may give just the part that matters, such as the field's
        // name and its date.
        EXPECT_TRUE(erro->mensagem.contains(QString::fromUtf8(c.trecho))) << erro->mensagem.toStdString();
    }
}

// What the simple annex windows refused before any statement, with the
// field they put the focus on, and what an accepted request carries: the
// blank dates filled, the code as the statements bind it, the entity read.
TEST_F(Anexos, ThePeriodRequestIsCheckedOnceWithTheFieldToCorrect)
{
    // Entity 2 gets a full record so that its name, tax number and address can be read back.
    // Entity 99 gets none here, and its row below expects acceptance with an empty name: an
    // unknown code is not a reason for refusal.
    test::insere(base.db(), "TABEMPRESA",
                 {{"EMPRESA", test::n(2)}, {"NOME", test::t("CÂMARA DE VEREADORES")}, {"TIPO", test::n(2)},
                  {"CGC", test::t("11222333000181")}, {"ENDERECO", test::t("RUA DA CÂMARA, 10")}});
    const QDate vazia;
    // Code 0 and no code are different requests: 0 is bound as "0", while an empty optional is
    // bound as blank text. A negative code is refused with the focus on the entity field, and the
    // date refusals point to the start or end field.
    const struct {
        std::optional<qint64> entidade;
        QDate ini, fim;
        const char *recusa; // empty: accepted
        int campo;
        QDate dtIni, dtFim;   // accepted: the period the statements read
        const char *codigo;   // and the code they bind
        const char *nome;     // and the entity's name
    } casos[] = {
        {std::nullopt, vazia, vazia, "", -1, QDate(2021, 1, 1), QDate(2021, 12, 31), "", ""},
        {2, QDate(2021, 3, 1), vazia, "", -1, QDate(2021, 3, 1), QDate(2021, 12, 31), "2", "CÂMARA DE VEREADORES"},
        {99, vazia, QDate(2021, 6, 30), "", -1, QDate(2021, 1, 1), QDate(2021, 6, 30), "99", ""},
        {0, QDate(2021, 5, 5), QDate(2021, 5, 5), "", -1, QDate(2021, 5, 5), QDate(2021, 5, 5), "0", ""},
        {-1, vazia, vazia, "Código de entidade inválido!", kCampoEntidade, {}, {}, "", ""},
        {std::nullopt, QDate(101, 12, 13), vazia,
         "A data \"De:\" (13/12/0101) está fora do exercício de 2021.\r"
         "Informe uma data de 01/01/2021 a 31/12/2021.",
         kCampoInicio, {}, {}, "", ""},
        {2, vazia, QDate(2022, 1, 1),
         "A data \"Até:\" (01/01/2022) está fora do exercício de 2021.\r"
         "Informe uma data de 01/01/2021 a 31/12/2021.",
         kCampoFim, {}, {}, "", ""},
        {std::nullopt, QDate(2021, 6, 1), QDate(2021, 5, 31),
         "A data \"De:\" (01/06/2021) é posterior à data \"Até:\" (31/05/2021).", kCampoInicio, {}, {}, "", ""},
    };
    for (const auto &c : casos) {
        const auto r = valida(base.db(), PedidoAnexo{c.entidade, c.ini, c.fim, 2021});
        const std::string caso = QString::fromUtf8(c.recusa).toStdString() + " " + c.codigo;
        // The expected refusal doubles as the flag: an empty string starts with the terminator, so
        // !*c.recusa is true exactly for the accepted rows.
        ASSERT_EQ(r.aceito(), !*c.recusa) << caso;
        if (!r.aceito()) {
            // Compared whole, unlike the fragments of the period test, so the second line with the
            // allowed dates, after the carriage return, is checked too.
            EXPECT_EQ(r.mensagem(), QString::fromUtf8(c.recusa));
            EXPECT_EQ(r.campo(), c.campo) << caso;
            continue;
        }
        const ContextoAnexo &ctx = r.valor();
        EXPECT_EQ(ctx.ano(), 2021);
        EXPECT_EQ(ctx.pedido().entidade, c.entidade) << caso;
        EXPECT_EQ(ctx.parametros().dtIni, c.dtIni) << caso;
        EXPECT_EQ(ctx.parametros().dtFim, c.dtFim) << caso;
        EXPECT_EQ(ctx.parametros().ano, 2021);
        EXPECT_EQ(ctx.parametros().entidade, QString::fromLatin1(c.codigo));
        EXPECT_EQ(ctx.entidade().nome, QString::fromUtf8(c.nome)) << caso;
    }
    const ContextoAnexo camara = fx::contextoAnexo(base.db(), fx::pedidoAnexo(2021, 2));
    EXPECT_EQ(camara.entidade().cgc, "11222333000181");
    EXPECT_EQ(camara.entidade().endereco, "RUA DA CÂMARA, 10");
}

// The councillors' request: its period is refused as every annex's, the
// typed values pass as they are and the population picks the band, whose
// upper bound belongs to it.
TEST_F(Anexos, TheCouncillorsRequestTakesItsBandFromThePopulation)
{
    // The populations sit on both sides of the first bound: 10000 still takes 20% and 10001 takes
    // 30%. The last row has a valid population but an end date in 2020, so only the period can
    // cause its refusal.
    const struct {
        qint64 habitantes;
        QDate fim;
        const char *recusa;
        const char *legenda;
        const char *percentual;
    } casos[] = {
        {0, {}, "", "20% sobre (A)", "0.20"},
        {10000, {}, "", "20% sobre (A)", "0.20"},
        {10001, {}, "", "30% sobre (A)", "0.30"},
        {300000, {}, "", "50% sobre (A)", "0.50"},
        {500001, {}, "", "75% sobre (A)", "0.75"},
        {50000, QDate(2020, 12, 31),
         "A data \"Até:\" (31/12/2020) está fora do exercício de 2021.\rInforme uma data de 01/01/2021 a "
         "31/12/2021.",
         "", ""},
    };
    for (const auto &c : casos) {
        ParametrosVereadores v;
        v.habitantes = c.habitantes;
        v.a.fill(dec("10000.00"));
        // Index 12 is the thirteenth salary, the last of the thirteen slots. Its four decimals
        // must come back unrounded, which s4 confirms below.
        v.c[12] = dec("1234.5678");
        const auto r = valida(base.db(), PedidoVereadores{fx::pedidoAnexo(2021, std::nullopt, {}, c.fim), v});
        ASSERT_EQ(r.aceito(), !*c.recusa) << c.habitantes;
        if (!r.aceito()) {
            EXPECT_EQ(r.mensagem(), QString::fromUtf8(c.recusa));
            EXPECT_EQ(r.campo(), kCampoFim);
            continue;
        }
        EXPECT_EQ(r.valor().faixa().legenda, QString::fromLatin1(c.legenda)) << c.habitantes;
        EXPECT_EQ(s2(r.valor().faixa().percentual), c.percentual) << c.habitantes;
        EXPECT_EQ(r.valor().valores().habitantes, c.habitantes);
        EXPECT_EQ(s2(r.valor().valores().a[0]), "10000.00");
        EXPECT_EQ(s4(r.valor().valores().c[12]), "1234.5678");
        EXPECT_EQ(r.valor().anexo().parametros().dtFim, QDate(2021, 12, 31));
    }
}

TEST_F(Anexos, HealthAnnexOverEveryEntity)
{
    // The expected chain runs from the base, 12000 + 1500 + 50000 + 4000 - 1000 = 66500, to the
    // spending, 13700 - 700 - 360 = 12640, and then to their ratio. The deductions are stored
    // negative, so each subtotal is a plain sum.
    const AnexoSaude a = CalculaAnexoSaude(ctx(kPedido2021), servicos());
    QStringList receita;
    // Each row becomes one line of text, so a single comparison covers its code, name, source,
    // total and 15% share.
    for (const auto &l : a.receita.linhas)
        receita << QStringLiteral("%1|%2|%3|%4|%5").arg(l.codre, l.nomre, l.foncodigo, s2(l.totalrec), s2(l.perc));
    // Sorted as text, so the test does not depend on the order of the rows. That puts the
    // deduction last, its code starting with 9.
    receita.sort();
    // IPTU of both entities on the free source joins one row; the refund is
    // the deduction row, "9" + the revenue's code; FUNDEB's 95 is left out.
    EXPECT_EQ(receita, (QStringList{"1112.01.1.01|IPTU PRINCIPAL|0001|12000.00|1800.00",
                                    "1112.01.1.01|IPTU PRINCIPAL|0040|1500.00|225.00",
                                    "1718.01.2.01|COTA-PARTE DO FPM|0001|50000.00|7500.00",
                                    "1718.01.2.01|COTA-PARTE DO FPM|0020|4000.00|600.00",
                                    "91112.01.1.01|RESTITUIÇÃO DO IPTU|0001|-1000.00|-150.00"}));
    EXPECT_EQ(s2(a.receita.subtotal), "66500.00");
    EXPECT_EQ(s2(a.receita.parcela), "9975.00"); // TOTAL I, 15 %
    // Guards the index just below: with an empty list, reading element 0 would be undefined
    // behaviour.
    ASSERT_EQ(a.receitaFonte.linhas.size(), 1u);
    EXPECT_EQ(a.receitaFonte.linhas[0].foncodigo, "0040");
    EXPECT_EQ(a.receitaFonte.linhas[0].nome2, "IMPOSTOS");
    EXPECT_EQ(s2(a.receitaFonte.total), "1500.00"); // TOTAL II
    QStringList despesa;
    for (const auto &l : a.despesa.linhas)
        despesa << QStringLiteral("%1|%2|%3").arg(l.foncodigo, l.subfuncao, s2(l.valorliq));
    despesa.sort();
    EXPECT_EQ(despesa, (QStringList{"0040|301 - ATENÇÃO BÁSICA|8700.00", "0040|302 - ASSISTÊNCIA HOSPITALAR|5000.00"}));
    EXPECT_EQ(s2(a.despesa.total), "13700.00");      // SUBTOTAL I
    EXPECT_EQ(s2(a.gastosAposen), "-700.00");        // the retirement element, not the 502
    EXPECT_EQ(s2(a.subtotalII), "13000.00");
    EXPECT_EQ(s2(a.despLiqRendiASPS), "-360.00");    // 400,00 less the 40,00 deduction
    EXPECT_EQ(s2(a.subtotalIII), "12640.00");
    EXPECT_EQ(s2(a.valorAplicado), "12640.00");
    // 12640 / 66500 is 19.0075%, shown as 19.01. Dividing by TOTAL I, 9975, would give 126.72
    // instead.
    EXPECT_EQ(s2(a.percentual), "19.01"); // 12 640 / 66 500: over the base, not TOTAL I
}

TEST_F(Anexos, HealthAnnexOfOneEntityAndOfOneWithoutSpending)
{
    // The two entities split the base, 64500 + 2000 = 66500, while the applied amount stays at
    // 12640 as in the run over every entity. The same spending over a smaller base raises the
    // percentage from 19.01 to 19.60.
    const AnexoSaude um = CalculaAnexoSaude(ctx(entidade("1")), servicos());
    EXPECT_EQ(s2(um.receita.subtotal), "64500.00");
    EXPECT_EQ(s2(um.receita.parcela), "9675.00");
    EXPECT_EQ(s2(um.subtotalIII), "12640.00");
    EXPECT_EQ(s2(um.percentual), "19.60"); // 12 640 / 64 500 = 19,5969
    const AnexoSaude camara = CalculaAnexoSaude(ctx(entidade("2")), servicos());
    EXPECT_EQ(s2(camara.receita.subtotal), "2000.00");
    EXPECT_TRUE(camara.despesa.linhas.empty());
    EXPECT_EQ(s2(camara.gastosAposen), "0.00");
    EXPECT_EQ(s2(camara.despLiqRendiASPS), "0.00");
    EXPECT_EQ(s2(camara.percentual), "0.00");
    // A period with nothing: zero base, zero percentage.
    const AnexoSaude vazio = CalculaAnexoSaude(ctx(fx::pedidoAnexo(2021, {}, {2021, 1, 1}, {2021, 1, 31})), servicos());
    EXPECT_EQ(s2(vazio.receita.subtotal), "0.00");
    // With no revenue the percentage has no divisor, and the annex must answer zero instead of
    // failing on the division.
    EXPECT_EQ(s2(vazio.percentual), "0.00");
}

TEST_F(Anexos, EducationAnnexIWithAFundebGainAndThenALoss)
{
    // A FUNDEB gain is taken out of the spending: 29000 - 20000 = 9000, less 350 of yields leaves
    // 8650.
    const AnexoEnsino1 a = CalculaAnexoEnsino1(ctx(kPedido2021), servicos());
    EXPECT_EQ(s2(a.receita.subtotal), "66500.00");
    EXPECT_EQ(s2(a.receita.parcela), "16625.00"); // 25 %
    ASSERT_EQ(a.receitaFonte.linhas.size(), 1u);  // FPM on 0020; the FUNDEB transfer on 0031 is left out
    EXPECT_EQ(a.receitaFonte.linhas[0].nome2, "TRANSFERÊNCIAS CORRENTES");
    EXPECT_EQ(s2(a.receitaFonte.total), "4000.00");
    EXPECT_EQ(s2(a.despesa.total), "29000.00"); // 6 000 + 20 000 + 3 000; 502 and 3.3.90.30.23 out
    EXPECT_EQ(s2(a.deducoes.retornoFundeb), "20000.00");
    EXPECT_EQ(a.deducoes.rotuloFundeb, "(-) Despesa liquidada com recursos do PLUS do FUNDEB");
    // The printed line has the opposite sign of retornoFundeb: a return of 20000 prints as -20000,
    // and the loss of -5000 further down prints as 5000. The label changes along with it.
    EXPECT_EQ(s2(a.deducoes.linhaFundeb), "-20000.00");
    EXPECT_EQ(s2(a.deducoes.subtotalII), "9000.00");
    EXPECT_EQ(s2(a.deducoes.despLiqRendim), "-350.00"); // yields on 0020 and 0031
    EXPECT_EQ(s2(a.deducoes.subtotalIII), "8650.00");
    EXPECT_EQ(s2(a.deducoes.valorAplicado), "8650.00");
    EXPECT_EQ(s2(a.deducoes.percentual), "13.01"); // 8 650 / 66 500

    // A further 25 000,00 to the FUNDEB: a loss of 5 000,00 raises what was spent.
    int c = 100;
    // The new deduction takes the return from 20000 to 20000 - 25000 = -5000. From there the chain
    // is 29000 + 5000 = 34000, less 350 gives 33650, and 33650 / 66500 is 50.60%.
    fx::receita(base.db(), c, fx::DED_FUNDEB, QDate(2021, 6, 1), "-25000.00");
    const AnexoEnsino1 b = CalculaAnexoEnsino1(ctx(kPedido2021), servicos());
    EXPECT_EQ(s2(b.deducoes.retornoFundeb), "-5000.00");
    EXPECT_EQ(b.deducoes.rotuloFundeb, "(+) Perda com o FUNDEB");
    EXPECT_EQ(s2(b.deducoes.linhaFundeb), "5000.00");
    EXPECT_EQ(s2(b.deducoes.subtotalII), "34000.00");
    EXPECT_EQ(s2(b.deducoes.subtotalIII), "33650.00");
    EXPECT_EQ(s2(b.deducoes.percentual), "50.60");
    EXPECT_EQ(s2(b.receita.subtotal), "66500.00"); // the FUNDEB deduction is not in the base
}

// Adds a 2020 database beside the 2021 one. It starts with the plan alone, and each test loads the
// movements it needs, so the deduction can vary from one to the other.
class AnexoII : public Anexos {
protected:
    test::BaseDeTeste anterior{QStringLiteral("KVOL2020.FDB")};
    void SetUp() override
    {
        // Must be called explicitly: GoogleTest runs just the overriding SetUp, and without this
        // line the 2021 database would have neither plan nor movements.
        Anexos::SetUp();
        fx::plano(anterior.db());
    }
};

TEST_F(AnexoII, FundebAnnexWithThePreviousYearPresent)
{
    fx::movimento2020(anterior.db());
    // The 2021 part follows the same chain as annex I: 23000 - 20000 - 100 = 2900, and 2900 /
    // 66500 is 4.36%. The 2020 part is read through the second connection.
    const AnexoEnsino2 a = CalculaAnexoEnsino2(ctx(kPedido2021), servicos(&anterior.db()));
    EXPECT_EQ(s2(a.receita.subtotal), "66500.00");
    EXPECT_EQ(s2(a.receita.parcela), "13300.00"); // 20 %
    EXPECT_TRUE(a.receitaFonte.linhas.empty());
    EXPECT_EQ(s2(a.receitaFonte.total), "0.00");
    EXPECT_EQ(s2(a.despesa.total), "23000.00");
    EXPECT_EQ(s2(a.deducoes.linhaFundeb), "-20000.00");
    EXPECT_EQ(s2(a.deducoes.subtotalII), "3000.00");
    EXPECT_EQ(s2(a.deducoes.despLiqRendim), "-100.00");
    EXPECT_EQ(s2(a.deducoes.subtotalIII), "2900.00");
    EXPECT_EQ(s2(a.deducoes.percentual), "4.36"); // 2 900 / 66 500
    // The 60 % base: the FUNDEB transfer and the yields on its source.
    EXPECT_EQ(a.receita60.linhas.size(), 2u);
    EXPECT_EQ(s2(a.receita60.subtotal), "30100.00"); // TOTAL IV
    // 60% of 30100. The percentage two lines below divides 20000 by the 30100 itself, giving
    // 66.45; over this share it would be 110.74.
    EXPECT_EQ(s2(a.receita60.parcela), "18060.00");
    EXPECT_EQ(s2(a.despesa60.total), "20000.00");    // TOTAL V, teachers' pay (501)
    EXPECT_EQ(s2(a.percentual60), "66.45");          // over TOTAL IV
    EXPECT_EQ(a.anoAnterior, 2020);
    EXPECT_EQ(s2(a.retornoFundebAnt), "3000.00");
    EXPECT_EQ(s2(a.despLiqRendimAnt), "-2000.00");
    EXPECT_EQ(s2(a.rendimentosAnt), "2000.00");
    EXPECT_EQ(s2(a.plusAnt), "3000.00");
    // The 2020 gain plus the 2020 yields, 3000 + 2000. The limit is 5% of it, 250.
    EXPECT_EQ(s2(a.totalVI), "5000.00");
    EXPECT_EQ(s2(a.limite), "250.00");
    // Reported in full although it exceeds the limit of 250: the limit does not cap the spending.
    EXPECT_EQ(s2(a.despesaSuperavit.total), "900.00"); // TOTAL VII (502)
}

TEST_F(AnexoII, PreviousYearWithoutAGainOrWithoutItsDatabase)
{
    // 12 000,00 received, 13 000,00 deducted: no plus.
    fx::movimento2020(anterior.db(), "-13000.00");
    // The 2020 return is 12000 - 13000 = -1000, and a loss counts as zero in the plus. TOTAL VI is
    // therefore the yields alone, 2000, and its 5% is 100.
    const AnexoEnsino2 a = CalculaAnexoEnsino2(ctx(kPedido2021), servicos(&anterior.db()));
    EXPECT_EQ(s2(a.plusAnt), "0.00");
    EXPECT_EQ(s2(a.totalVI), "2000.00");
    EXPECT_EQ(s2(a.limite), "100.00");
    // Without the 2020 connection the previous-year figures are zero and the annex still
    // completes: the teachers' pay of 2021 is unchanged.
    const AnexoEnsino2 b = CalculaAnexoEnsino2(ctx(kPedido2021), servicos());
    EXPECT_EQ(s2(b.rendimentosAnt), "0.00");
    EXPECT_EQ(s2(b.plusAnt), "0.00");
    EXPECT_EQ(s2(b.totalVI), "0.00");
    EXPECT_EQ(s2(b.limite), "0.00");
    EXPECT_EQ(s2(b.despesa60.total), "20000.00");
}

TEST(Vereadores, PopulationBands)
{
    // Both sides of every bound are listed, so a comparison that moves by one inhabitant fails
    // here. Zero and negative populations fall into the lowest band.
    struct Caso {
        qint64 habitantes;
        const char *percentual;
        const char *legenda;
    };
    const Caso casos[] = {{10000, "0.20", "20% sobre (A)"},  {10001, "0.30", "30% sobre (A)"},
                          {50000, "0.30", "30% sobre (A)"},  {50001, "0.40", "40% sobre (A)"},
                          {100000, "0.40", "40% sobre (A)"}, {100001, "0.50", "50% sobre (A)"},
                          {300000, "0.50", "50% sobre (A)"}, {300001, "0.60", "60% sobre (A)"},
                          {500000, "0.60", "60% sobre (A)"}, {500001, "0.75", "75% sobre (A)"},
                          {0, "0.20", "20% sobre (A)"},      {-5, "0.20", "20% sobre (A)"}};
    for (const Caso &c : casos) {
        const FaixaVereadores f = FaixaPorHabitantes(c.habitantes);
        EXPECT_EQ(s2(f.percentual), c.percentual) << c.habitantes;
        EXPECT_EQ(f.legenda, QString::fromLatin1(c.legenda)) << c.habitantes;
    }
}

TEST(Vereadores, MonthRowsCeilingAndExcess)
{
    const Decimal trinta = FaixaPorHabitantes(50000).percentual;
    // The ceiling is 30% of 10000, that is 3000, and the 3500 paid exceeds it by 500. In the next
    // case 2500 is below the ceiling, and the excess stops at zero instead of going to -500.
    const MesAnexo5 acima = CalculaMes("JANEIRO", dec("10000.00"), dec("3500.00"), trinta);
    EXPECT_EQ(s4(acima.b), "3000.0000");
    EXPECT_EQ(s2(acima.d), "500.00");
    const MesAnexo5 abaixo = CalculaMes("FEVEREIRO", dec("10000.00"), dec("2500.00"), trinta);
    EXPECT_EQ(s2(abaixo.d), "0.00");
    // Products to four places: 1 234,57 x 75 % = 925,9275.
    EXPECT_EQ(s4(CalculaMes("MARÇO", dec("1234.57"), dec("0"), dec("0.75")).b), "925.9275");
    const MesAnexo5 zero = CalculaMes("ABRIL", dec("0"), dec("0"), trinta);
    EXPECT_EQ(s2(zero.b), "0.00");
    EXPECT_EQ(s2(zero.d), "0.00");
    // The thirteenth salary closes the list after December, so month indexes stay zero-based, with
    // March at 2.
    EXPECT_EQ(NomesMesesAnexo5().back(), "13º SUBSÍDIO");
    EXPECT_EQ(NomesMesesAnexo5()[2], "MARÇO");
}

TEST_F(Anexos, CouncillorsAnnexOverTheWholeMunicipality)
{
    // At 30% each ceiling is 3000, so only the first slot, with 3500 paid, shows an excess; the
    // other twelve pay 2500.
    ParametrosVereadores v;
    v.habitantes = 50000;
    v.a.fill(dec("10000.00"));
    v.c.fill(dec("2500.00"));
    v.c[0] = dec("3500.00");
    // Every entity and the chamber alone must give the same annex: the revenue is the whole
    // municipality's in both runs, and the councillors' pay belongs to the chamber.
    for (const char *codigo : {"", "2"}) {
        const AnexoVereadores a = CalculaAnexoVereadores(vereadores(entidade(codigo), v), servicos());
        ASSERT_EQ(a.meses.size(), 13u);
        EXPECT_EQ(a.faixa.legenda, "30% sobre (A)");
        EXPECT_EQ(s2(a.meses[0].d), "500.00");
        EXPECT_EQ(s2(a.meses[12].d), "0.00");
        EXPECT_EQ(a.meses[12].mes, "13º SUBSÍDIO");
        // Not sorted before the comparison, unlike the payments below, so the order of the three
        // kinds is part of what is checked.
        QStringList receita;
        for (const auto &l : a.receita)
            receita << QStringLiteral("%1|%2|%3|%4").arg(l.tipo).arg(l.codre, l.nomre, s2(l.totalrec));
        // Every revenue; every deduction, the FUNDEB's included; the
        // revenue kinds outside the base negated.
        EXPECT_EQ(receita, (QStringList{"1|1000|RECEITAS CORRENTES|99249.00",
                                        "2|91000|(R) DEDUÇÕES DAS RECEITAS CORRENTES|-11040.00",
                                        "3|1990.99.1.01|OUTRAS RECEITAS DIVERSAS|-999.00"}))
            << codigo;
        // 99249 - 11040 - 999 = 87210. The last two rows arrive already negative, so the total is
        // a plain sum.
        EXPECT_EQ(s2(a.totalRec), "87210.00");
        EXPECT_EQ(s2(a.perdaFundeb), "0.00"); // a gain is no loss
        EXPECT_EQ(s2(a.totalI), "87210.00");
        QStringList pagamento;
        for (const auto &l : a.despesa)
            pagamento << QStringLiteral("%1|%2|%3").arg(l.catecsub, l.nome, s2(l.totalliq));
        pagamento.sort();
        EXPECT_EQ(pagamento, (QStringList{"3.1.90.11.74.01.00.00|SUBSÍDIO DE VEREADORES|60000.00",
                                          "3.1.90.11.75.01.00.00|13º SUBSÍDIO DE VEREADORES|6000.00"}));
        EXPECT_EQ(s2(a.totalDespesa), "66000.00");
        ASSERT_EQ(a.restos.size(), 1u);
        EXPECT_EQ(s2(a.totalRestos), "4000.00");
        // Pay plus the carried-over payments: 66000 + 4000.
        EXPECT_EQ(s2(a.totalRemuneracao), "70000.00");
        EXPECT_EQ(s2(a.receitaTotal), "87210.00");
        // 5% of the 87210 of total revenue.
        EXPECT_EQ(s4(a.limite), "4360.5000");
        EXPECT_EQ(s4(a.percentual), "80.2660"); // 70 000 / 87 210, four places
    }
    // The city hall pays no councillor; the revenue stays the municipality's.
    const AnexoVereadores prefeitura = CalculaAnexoVereadores(vereadores(entidade("1"), v), servicos());
    EXPECT_EQ(s2(prefeitura.totalRec), "87210.00");
    EXPECT_TRUE(prefeitura.despesa.empty());
    EXPECT_TRUE(prefeitura.restos.empty());
    EXPECT_EQ(s2(prefeitura.totalRemuneracao), "0.00");
    EXPECT_EQ(s2(prefeitura.percentual), "0.00");
}

TEST_F(Anexos, CouncillorsAnnexWithAFundebLossAndWithoutRevenue)
{
    int c = 100;
    // The revenue falls by the whole deduction, 87210 - 25000 = 62210, and the 5000 loss is added
    // back to give 67210. Limit and percentage use that last figure: 5% is 3360.50, and 70000 /
    // 67210 is 104.1512%.
    fx::receita(base.db(), c, fx::DED_FUNDEB, QDate(2021, 6, 1), "-25000.00");
    const AnexoVereadores a = CalculaAnexoVereadores(vereadores(kPedido2021, {}), servicos());
    EXPECT_EQ(s2(a.totalRec), "62210.00");
    EXPECT_EQ(s2(a.perdaFundeb), "5000.00");
    EXPECT_EQ(s2(a.totalI), "67210.00");
    EXPECT_EQ(s4(a.limite), "3360.5000");
    EXPECT_EQ(s4(a.percentual), "104.1512");
    EXPECT_EQ(a.faixa.legenda, "20% sobre (A)");
    const AnexoVereadores vazio =
        CalculaAnexoVereadores(vereadores(fx::pedidoAnexo(2021, {}, {2021, 1, 1}, {2021, 1, 31}), {}), servicos());
    EXPECT_EQ(s2(vazio.totalI), "0.00");
    EXPECT_EQ(s2(vazio.limite), "0.00");
    EXPECT_EQ(s2(vazio.percentual), "0.00");
    EXPECT_EQ(vazio.meses.size(), 13u); // the months always print
}

TEST(ConfiguracaoAnexo5, WrittenWithCommasAndReadBack)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/QORVAPARAM.ini");
    {
        // Another section of the same file is kept.
        QFile f(arquivo);
        // The block closes the file when f goes out of scope, so its content is on disk before the
        // configuration is written over it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[QORVA]\r\nCAMINHO=C:\\X\r\n");
    }
    ConfiguracaoAnexo5 c;
    c.habitantes = "50001";
    for (int i = 0; i < 13; ++i) {
        // The first argument is the number without its decimal point and the second the count of
        // decimals: i = 5 gives 10000.05 here and 250, that is 2.50, in the other list. Distinct
        // values expose any shifted position.
        c.a[static_cast<std::size_t>(i)] = Decimal(1000000 + i, 2);
        c.c[static_cast<std::size_t>(i)] = Decimal(i * 50, 2);
    }
    GravaConfiguracaoAnexo5(arquivo, c);
    const ArquivoIni ini = ArquivoIni::carrega(arquivo);
    EXPECT_EQ(ini.valor("QORVA", "CAMINHO"), "C:\\X");
    EXPECT_EQ(ini.valor("ANEXO_5", "HABITANTES"), "50001");
    // Every value is followed by a semicolon, the last included, and uses a comma for the
    // decimals.
    EXPECT_EQ(ini.valor("ANEXO_5", "QUADRO1_A"),
              "10000,00;10000,01;10000,02;10000,03;10000,04;10000,05;10000,06;10000,07;10000,08;10000,09;10000,10;"
              "10000,11;10000,12;");
    EXPECT_EQ(ini.valor("ANEXO_5", "QUADRO1_C"),
              "0,00;0,50;1,00;1,50;2,00;2,50;3,00;3,50;4,00;4,50;5,00;5,50;6,00;");
    const ConfiguracaoAnexo5 lida = LeConfiguracaoAnexo5(arquivo);
    EXPECT_EQ(lida.habitantes, "50001");
    EXPECT_EQ(s2(lida.a[11]), "10000.11");
    EXPECT_EQ(s2(lida.c[12]), "6.00");
}

TEST(ConfiguracaoAnexo5, MissingShortAndUnreadableValues)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/QORVAPARAM.ini");
    // The file does not exist yet. Reading it gives a blank population and zeros, not an error.
    const ConfiguracaoAnexo5 nada = LeConfiguracaoAnexo5(arquivo);
    EXPECT_TRUE(nada.habitantes.isEmpty());
    EXPECT_EQ(s2(nada.a[0]), "0.00");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A dot is the decimal mark when it stands alone, 2.25, and a thousands mark when a comma
        // follows, 1.234,56. The unreadable abc becomes zero but keeps its place, so 7 still lands
        // in the fifth slot.
        f.write("[ANEXO_5]\r\nHABITANTES=\r\nQUADRO1_A=1,50;2.25;1.234,56;abc;7;\r\nQUADRO1_C=;;3,00\r\n");
    }
    const ConfiguracaoAnexo5 c = LeConfiguracaoAnexo5(arquivo);
    const QStringList a{s2(c.a[0]), s2(c.a[1]), s2(c.a[2]), s2(c.a[3]), s2(c.a[4]), s2(c.a[5]), s2(c.a[12])};
    EXPECT_EQ(a, (QStringList{"1.50", "2.25", "1234.56", "0.00", "7.00", "0.00", "0.00"}));
    EXPECT_EQ(s2(c.c[0]), "0.00");
    // The two empty fields before it count as positions, so 3,00 belongs to the third month. Slots
    // past the end of a short list stay at zero.
    EXPECT_EQ(s2(c.c[2]), "3.00");
    EXPECT_EQ(s2(c.c[3]), "0.00");
}

} // namespace
