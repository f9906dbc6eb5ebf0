// The conference tables of the personnel-expenditure engine's printed annex
// on real databases: the limit rows month by month and the share of the
// expenditure in each month's net revenue, for the national layout of 2021
// (stored revenue rows in either order, with other writers' rows among
// them), the SP and GO catalogues (each row found by its role), the 2019
// deduction of the amendment receipts with and without the previous year's
// database, and the printed tables. Figures worked out by hand.

#include "AnexoRgf1.h"
#include "ImpressaoAnexoRgf1.h"
#include "RclDetalhada.h"
#include "RelatorioTeste.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "BaseDeTeste.h"
#include "funcoes.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using test::insere;
using test::n;
using test::t;
using test::v;

namespace {

using Doze = std::vector<const char *>; // MES1 .. MES12

Doze iguais(const char *valor) { return Doze(12, valor); }

// One stored current-net-revenue row of March with its twelve months.
void fonte(db::Conexao &db, int codigo, const char *mes, int ano, const char *layout, const Doze &meses,
           const char *tipo = "RECEITA", const char *total = nullptr)
{
    static const char *const nomes[] = {"MES1", "MES2", "MES3", "MES4",  "MES5",  "MES6",
                                        "MES7", "MES8", "MES9", "MES10", "MES11", "MES12"};
    test::Colunas c = {{"CODIGO", n(codigo)}, {"MES", t(mes)}, {"ANO", t(QString::number(ano))},
                       {"LAYOUT_STN", t(layout)}, {"TIPO_RELATORIO", t(tipo)}, {"FILTRO", t("SQL")}};
    if (total)
        c.push_back({"TOTAL", v(total)});
    for (std::size_t k = 0; k < 12; ++k)
        c.emplace_back(nomes[k], v(meses[k]));
    insere(db, "ANEXO_RREO_03", c);
}

std::vector<QString> textos(const std::array<Decimal, 12> &meses)
{
    std::vector<QString> r;
    for (const Decimal &d : meses)
        r.push_back(FormataDecimal(d, 2, QLatin1Char('.')));
    return r;
}
std::vector<QString> textos(const Doze &meses)
{
    std::vector<QString> r;
    for (const char *s : meses)
        r.push_back(QString::fromLatin1(s));
    return r;
}
// The share row as text: "" for an empty month.
std::vector<QString> textos(const LinhaDtpDetalhe &d)
{
    std::vector<QString> r;
    for (const auto &m : d.MESES)
        r.push_back(m ? FormataDecimal(*m, 2, QLatin1Char('.')) : QString());
    return r;
}

struct Esperada {
    int codigo;
    Doze meses;
};

void confere(const RclDetalhada &d, const std::vector<Esperada> &esperadas)
{
    for (const Esperada &e : esperadas) {
        const LinhaRgf1 *l = linha(d.limites, e.codigo);
        ASSERT_NE(l, nullptr) << e.codigo;
        EXPECT_EQ(textos(l->MESES), textos(e.meses)) << "linha " << e.codigo;
    }
}

// The run's rows with the total-expenditure line's months set by the test,
// as the conference tables' input.
ApuracaoRgf1 despesaTotal(ApuracaoRgf1 a, const char *valor)
{
    for (LinhaRgf1 &l : a.linhas)
        if (l.TIPO_RELATORIO == QLatin1String("DESPESA") && l.CODIGO == a.parametros.linhaDtp)
            l.MESES.fill(Decimal::deTexto(std::string_view(valor)));
    return a;
}

class RclDetalhadaTeste : public ::testing::Test {
protected:
    std::unique_ptr<TDM_RGF_ANEXO1> motor(db::Conexao &atual, const char *layout, const char *mes,
                                          db::Conexao *anterior = nullptr, bool detalhada = true)
    {
        PedidoRgf1 p;
        p.layout = *rcl::LayoutDaLetra(QString::fromLatin1(layout));
        p.mes = QString::fromLatin1(mes).toInt();
        p.filtro = FiltroEntidade::Consolidado;
        p.rclDetalhada = detalhada;
        return std::make_unique<TDM_RGF_ANEXO1>(
            atual, [anterior] { return anterior; },
            []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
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

// National layout, 2021, March, consolidated, without the previous year's
// database: the city hall's pay of 1,000.00 liquidated in March 2021 and
// 100.00 a month typed for 2020 on line 3, so the total expenditure (line 16)
// is 100.00 from April to December 2020 (MES1..MES9), 0 in January and
// February, 1,000.00 in March. The stored net revenue of March from line 29:
//   29 RCL          1,200.75 | 3,200.00 (MES2..MES10) | 200.00 | 20,200.00
//   30 individual     150.00 each month
//   31 for debt     1,050.75 | 3,050.00 | 50.00 | 20,050.00   (printed nowhere)
//   32 group           50.00 each month
//   33 adjusted     1,000.75 | 3,000.00 | 0.00 | 20,000.00
// and the legislative database's typed transfers under codes 30 and 32.
class Nacional2021 : public RclDetalhadaTeste {
protected:
    Nacional2021() : base_("KVOL2021.FDB")
    {
        auto &c = base_.db();
        cadastro(c, 2021);
        c.executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'SC'")));
        liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "1000.00");
        digitada(c, 3, 2020, "C", iguais("100.00"), nullptr, "S");
    }

    void fontes(bool inversa)
    {
        auto &c = base_.db();
        auto meses = [](const char *primeiro, const char *meio, const char *onze, const char *doze) {
            Doze d(12, meio);
            d[0] = primeiro;
            d[10] = onze;
            d[11] = doze;
            return d;
        };
        struct F {
            int codigo;
            Doze meses;
            const char *tipo;
            const char *total;
        };
        std::vector<F> f = {
            {30, iguais("777.00"), "TRANSF", nullptr},
            {32, iguais("888.00"), "TRANSF_BANCADA", nullptr},
            {29, meses("1200.75", "3200.00", "200.00", "20200.00"), "RECEITA", "20000.00"},
            {30, iguais("150.00"), "RECEITA", nullptr},
            {31, meses("1050.75", "3050.00", "50.00", "20050.00"), "RECEITA", nullptr},
            {32, iguais("50.00"), "RECEITA", nullptr},
            {33, meses("1000.75", "3000.00", "0.00", "20000.00"), "RECEITA", nullptr},
        };
        if (inversa)
            std::reverse(f.begin(), f.end());
        for (const F &x : f)
            fonte(c, x.codigo, "03", 2021, "S", x.meses, x.tipo, x.total);
    }

    test::BaseDeTeste base_;
};

// Rows by role (17 RCL, 18 and 19 amendments, 20 adjusted, 21 DTP, 22 to 24
// the limits of 60, 57 and 54 % of the adjusted revenue, 2 decimals, half
// away from zero: 1,000.75 × 57 % = 570.4275 -> 570.43, × 54 % = 540.405 ->
// 540.41). Share of line 16 over the adjusted revenue: 100.00 / 1,000.75 =
// 9.99 %; 100.00 / 3,000.00 = 3.33 %; 0.00 in January; none in February
// (base 0); 1,000.00 / 20,000.00 = 5.00 %.
TEST_F(Nacional2021, MonthColumnsByRoleInEitherStoredOrder)
{
    const std::vector<Esperada> esperadas = {
        {17, {"1200.75", "3200.00", "3200.00", "3200.00", "3200.00", "3200.00", "3200.00", "3200.00", "3200.00", "3200.00", "200.00", "20200.00"}},
        {18, iguais("150.00")},
        {19, iguais("50.00")},
        {20, {"1000.75", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "0.00", "20000.00"}},
        {21, iguais("0.00")},
        {22, {"600.45", "1800.00", "1800.00", "1800.00", "1800.00", "1800.00", "1800.00", "1800.00", "1800.00", "1800.00", "0.00", "12000.00"}},
        {23, {"570.43", "1710.00", "1710.00", "1710.00", "1710.00", "1710.00", "1710.00", "1710.00", "1710.00", "1710.00", "0.00", "11400.00"}},
        {24, {"540.41", "1620.00", "1620.00", "1620.00", "1620.00", "1620.00", "1620.00", "1620.00", "1620.00", "1620.00", "0.00", "10800.00"}},
    };
    const std::vector<QString> participacao = {"9.99", "3.33", "3.33", "3.33", "3.33", "3.33",
                                                "3.33", "3.33", "3.33", "0.00", "",     "5.00"};
    for (bool inversa : {false, true}) {
        SCOPED_TRACE(inversa ? "ordem inversa" : "ordem direta");
        base_.db().executa(db::Sql(QStringLiteral("DELETE FROM ANEXO_RREO_03")));
        fontes(inversa);
        auto m = motor(base_.db(), "S", "03");
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
        const RclDetalhada d = MONTA_RCL_DETALHADA(m->contexto(), m->servicos(), apurada);
        confere(d, esperadas);
        ASSERT_TRUE(d.detalhe.has_value());
        EXPECT_EQ(d.detalhe->DESCRICAO, QStringLiteral("% DA DESPESA SOBRE A RCL"));
        EXPECT_EQ(textos(*d.detalhe), participacao);
        // The limit rows in print order, their amounts those of the run.
        ASSERT_EQ(d.limites.size(), 8u);
        EXPECT_EQ(d.limites.front().CODIGO, 17);
        EXPECT_EQ(d.limites.back().CODIGO, 24);
        ASSERT_TRUE(linha(d.limites, 22)->VALOR.has_value());
        EXPECT_EQ(*linha(d.limites, 22)->VALOR, Decimal::deTexto(std::string_view("12000.00")));
        // Nothing of it is kept with the run's rows.
        EXPECT_TRUE(linha(apurada.linhas, 22)->mes(12).zero());
    }
    // Nothing stored by the tables: the revenue rows are the seven written here.
    EXPECT_EQ(base_.db().primeiro(db::Sql(QStringLiteral("SELECT COUNT(*) FROM ANEXO_RREO_03")))->inteiro(0), 7);
    EXPECT_EQ(base_.db().primeiro(db::Sql(QStringLiteral("SELECT COUNT(*) FROM ANEXO_RGF_01 WHERE ANO = '2021'")))->inteiro(0), 0);
}

// In thousands the revenue is divided like the expenditure: March's RCL
// 20.20, its adjusted 20.00, the maximum 12.00; share 1.00 / 20.00 = 5.00 %.
TEST_F(Nacional2021, ThousandsDivideTheRevenueLikeTheExpenditure)
{
    fontes(false);
    PedidoRgf1 p;
    p.layout = rcl::Layout::Stn;
    p.mes = 3;
    p.filtro = FiltroEntidade::Consolidado;
    p.divisor = 1000;
    TDM_RGF_ANEXO1 m(base_.db(), [] { return nullptr; },
                     []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
    const ApuracaoRgf1 apurada = m.CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
    const RclDetalhada d = MONTA_RCL_DETALHADA(m.contexto(), m.servicos(), apurada);
    EXPECT_EQ(linha(d.limites, 17)->mes(12), Decimal::deTexto(std::string_view("20.20")));
    EXPECT_EQ(linha(d.limites, 17)->mes(1), Decimal::deTexto(std::string_view("1.20"))); // 1.20075
    EXPECT_EQ(linha(d.limites, 20)->mes(12), Decimal::deTexto(std::string_view("20.00")));
    EXPECT_EQ(linha(d.limites, 22)->mes(12), Decimal::deTexto(std::string_view("12.00")));
    ASSERT_TRUE(d.detalhe.has_value());
    EXPECT_EQ(d.detalhe->mes(12), Decimal::deTexto(std::string_view("5.00")));
}

// A month whose revenue is not stored is computed and stored first by the
// current-net-revenue engine (in reais) and then read: December 2021, an IPTU
// receipt of 20,000.00 in March and the pay of 1,000.00 liquidated then
// (MES3 of the window); every other month has no revenue, so no share.
TEST_F(RclDetalhadaTeste, MissingRevenueIsComputedAndStoredFirst)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &c = base.db();
    cadastro(c, 2021);
    c.executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'SC'")));
    receitaTributaria(c);
    entrada(c, F_IPTU, QDate(2021, 3, 10), "20000.00");
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "1000.00");
    auto m = motor(c, "S", "12");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
    c.executa(db::Sql(QStringLiteral("DELETE FROM ANEXO_RREO_03")));
    const RclDetalhada d = MONTA_RCL_DETALHADA(m->contexto(), m->servicos(), apurada);
    const auto r = c.primeiro(db::Sql(QStringLiteral("SELECT MES3 FROM ANEXO_RREO_03 WHERE MES = '12' AND ANO = '2021' AND "
                                                  "LAYOUT_STN = 'S' AND CODIGO = 29")));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->decimal(0), Decimal::deTexto(std::string_view("20000.00")));
    EXPECT_EQ(linha(d.limites, 17)->mes(3), Decimal::deTexto(std::string_view("20000.00")));
    ASSERT_TRUE(d.detalhe.has_value());
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(d.detalhe->mes(k), k == 3 ? std::optional<Decimal>(Decimal::deTexto(std::string_view("5.00")))
                                            : std::nullopt)
            << k;
}

// The printed annex: the detail row and the month-by-month limits under the
// month labels take the place of the plain limits.
TEST_F(Nacional2021, PrintedConferenceTables)
{
    fontes(true);
    auto m = motor(base_.db(), "S", "03");
    relatorio::Relatorio impresso;
    m->imprime = ImpressaoPara([&](const relatorio::Relatorio &r) { impresso = r; });
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(true, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("anexo.pdf"));
    relatorio::GravaPdf(relatorio::Monta(impresso), arquivo);
    const QString texto = teste::textoDoPdf(arquivo);

    auto valores = [&texto](const QString &legenda) {
        static const QRegularExpression valor(QStringLiteral("^-?[0-9.]+,[0-9]{2}$"));
        for (const QString &l : texto.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(legenda)) {
                QStringList r;
                for (const QString &p : l.simplified().mid(legenda.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (valor.match(p).hasMatch() || p == QLatin1String("-"))
                        r << p;
                return r;
            }
        return QStringList{QStringLiteral("(linha ausente)")};
    };
    EXPECT_EQ(valores(QStringLiteral("% DA DESPESA SOBRE A RCL")),
              QStringList({"9,99", "3,33", "3,33", "3,33", "3,33", "3,33", "3,33", "3,33", "3,33", "0,00", "5,00"}));
    EXPECT_EQ(valores(QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (IV)")),
              QStringList({"20.000,00", "-", "1.200,75", "3.200,00", "3.200,00", "3.200,00", "3.200,00", "3.200,00",
                           "3.200,00", "3.200,00", "3.200,00", "3.200,00", "200,00", "20.200,00"}));
    EXPECT_EQ(valores(QStringLiteral("LIMITE MÁXIMO (IX)")),
              QStringList({"12.000,00", "60,00", "-", "600,45", "1.800,00", "1.800,00", "1.800,00", "1.800,00",
                           "1.800,00", "1.800,00", "1.800,00", "1.800,00", "1.800,00", "0,00", "12.000,00"}));
    EXPECT_EQ(valores(QStringLiteral("LIMITE DE ALERTA (XI)")),
              QStringList({"10.800,00", "54,00", "-", "540,41", "1.620,00", "1.620,00", "1.620,00", "1.620,00",
                           "1.620,00", "1.620,00", "1.620,00", "1.620,00", "1.620,00", "0,00", "10.800,00"}));
    // The detail row after the expenditure, the limits after it with the
    // month labels over them once more; then the fixed note.
    const qsizetype despesa = texto.indexOf(QStringLiteral("DESPESA LÍQUIDA COM PESSOAL"));
    const qsizetype detalhe = texto.indexOf(QStringLiteral("% DA DESPESA SOBRE A RCL"));
    const qsizetype apuracao = texto.indexOf(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL"));
    const qsizetype nota = texto.indexOf(QStringLiteral("Nota:"));
    EXPECT_LT(despesa, detalhe);
    EXPECT_LT(detalhe, apuracao);
    EXPECT_LT(apuracao, nota);
    // The month labels over the limits' months.
    const relatorio::SubRelatorio *mensal = nullptr;
    for (const relatorio::SubRelatorio &sec : impresso.secoes)
        if (!sec.colunas.empty() && sec.colunas.front().titulo == QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL"))
            mensal = &sec;
    ASSERT_NE(mensal, nullptr);
    QStringList titulos;
    for (const relatorio::Coluna &col : mensal->colunas)
        titulos << col.titulo;
    EXPECT_EQ(titulos, QStringList({"APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL", "VALOR", "% SOBRE RCL", "", "ABR/2020",
                                    "MAI/2020", "JUN/2020", "JUL/2020", "AGO/2020", "SET/2020", "OUT/2020", "NOV/2020",
                                    "DEZ/2020", "JAN/2021", "FEV/2021", "MAR/2021"}));

    // Not asked for: the plain limits, no detail row, the month columns not printed.
    auto simples = motor(base_.db(), "S", "03", nullptr, false);
    simples->imprime = ImpressaoPara([&](const relatorio::Relatorio &r) { impresso = r; });
    const ApuracaoRgf1 simplesApurada = simples->CALCULA_ANEXO_RGF1(true, true);
    ASSERT_EQ(simplesApurada.resultado, ResultadoRgf1::Calculado) << mensagens();
    const QString plano = teste::textoCompleto(relatorio::Monta(impresso));
    EXPECT_FALSE(plano.contains(QStringLiteral("% DA DESPESA SOBRE A RCL")));
    EXPECT_FALSE(plano.contains(QStringLiteral("600,45")));
    EXPECT_TRUE(plano.contains(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL")));
}

// The court's catalogues of SP (2021 with its amendments, 2020 without, its
// layout "X" read as "N") and GO: each role takes its own row, none past the
// catalogue's last. The stored net revenue from the RCL line on (written in
// reverse code order), every month alike: 10,000.00 RCL, 100.00 individual
// amendments, 9,900.00 for debt, 50.00 group amendments, 9,850.00 adjusted.
// The total expenditure line's months are set to 985.00 as the run's input.
// Consolidated limits 60, 57 and 54 %: of 9,850.00 5,910.00, 5,614.50 and
// 5,319.00 with 10.00 % share; of 10,000.00 6,000.00, 5,700.00 and 5,400.00
// with 9.85 %.
TEST_F(RclDetalhadaTeste, StateCatalogueRowsByRole)
{
    struct Caso {
        const char *uf;
        int ano;
        const char *layout; // "X" reads the stored net revenue of "N"
        int linhaRcl;       // of the stored net revenue
        std::vector<std::pair<int, const char *>> linhas;
        const char *participacao;
    };
    const Caso casos[] = {
        {"SP", 2021, "N", 15,
         {{19, "10000.00"}, {20, "100.00"}, {21, "50.00"}, {22, "9850.00"}, {23, "0.00"}, {24, "5910.00"},
          {25, "5614.50"}, {26, "5319.00"}},
         "10.00"},
        {"SP", 2020, "N", 19, {{19, "10000.00"}, {20, "0.00"}, {21, "6000.00"}, {22, "5700.00"}, {23, "5400.00"}}, "9.85"},
        {"SP", 2020, "X", 19, {{19, "10000.00"}, {20, "0.00"}, {21, "6000.00"}, {22, "5700.00"}, {23, "5400.00"}}, "9.85"},
        {"GO", 2021, "N", 27, {{11, "10000.00"}, {12, "0.00"}, {13, "6000.00"}, {14, "5700.00"}, {15, "5400.00"}}, "9.85"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(c.ano) + " " + c.layout);
        test::BaseDeTeste base(QStringLiteral("KVOL%1.FDB").arg(c.ano));
        auto &db = base.db();
        cadastro(db, c.ano, PREFEITURA, c.uf);
        digitada(db, 3, c.ano - 1, "C", iguais("0.00"));
        const char *valores[] = {"10000.00", "100.00", "9900.00", "50.00", "9850.00"};
        for (int i = 4; i >= 0; --i)
            fonte(db, c.linhaRcl + i, "03", c.ano, "N", iguais(valores[i]), "RECEITA", i == 0 ? "10000.00" : nullptr);
        auto m = motor(db, c.layout, "03");
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
        const RclDetalhada d = MONTA_RCL_DETALHADA(m->contexto(), m->servicos(), despesaTotal(apurada, "985.00"));
        ASSERT_EQ(d.limites.size(), c.linhas.size());
        for (const auto &[codigo, valor] : c.linhas) {
            const LinhaRgf1 *l = linha(d.limites, codigo);
            ASSERT_NE(l, nullptr) << codigo;
            EXPECT_EQ(textos(l->MESES), textos(iguais(valor))) << "linha " << codigo;
        }
        ASSERT_TRUE(d.detalhe.has_value());
        EXPECT_EQ(textos(*d.detalhe), textos(iguais(c.participacao)));
    }
}

// 2019, national layout, March, consolidated. The window runs from April
// 2018 (MES1) to March 2019 (MES12). Receipts of item 1718.08: in 2018 888.00
// in March (before the window), 70.00 in August (MES5), 30.00 in December
// (MES9); in 2019 200.00 in February (MES11), 50.00 in March (MES12) and
// 999.00 in April (after it). Without the previous year's database, 2018's
// come from the typed line 18 (MES3 888.00, MES8 70.00, MES12 30.00), each
// in the column of its calendar month. The stored RCL of line 29: 5,000.00 a
// month, 10,000.00 in March; the total expenditure 493.00 a month.
//   17 RCL, 18 deduction, 19 = 17 - 18, 20 DTP untouched; 21 to 23 the
//   limits on the RCL before the deduction (3,000.00 / 6,000.00; 2,850.00 /
//   5,700.00; 2,700.00 / 5,400.00).
//   Share over RCL less deduction: 493 / 5,000 = 9.86; / 4,930 = 10.00;
//   / 4,970 = 9.92 (9.9195); / 4,800 = 10.27 (10.2708); / 9,950 = 4.95 (4.9548).
TEST_F(RclDetalhadaTeste, Deduction2019FromEitherYearsSource)
{
    const std::vector<Esperada> esperadas = {
        {17, {"5000.00", "5000.00", "5000.00", "5000.00", "5000.00", "5000.00", "5000.00", "5000.00", "5000.00", "5000.00", "5000.00", "10000.00"}},
        {18, {"0.00", "0.00", "0.00", "0.00", "70.00", "0.00", "0.00", "0.00", "30.00", "0.00", "200.00", "50.00"}},
        {19, {"5000.00", "5000.00", "5000.00", "5000.00", "4930.00", "5000.00", "5000.00", "5000.00", "4970.00", "5000.00", "4800.00", "9950.00"}},
        {20, iguais("0.00")},
        {21, {"3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "3000.00", "6000.00"}},
        {22, {"2850.00", "2850.00", "2850.00", "2850.00", "2850.00", "2850.00", "2850.00", "2850.00", "2850.00", "2850.00", "2850.00", "5700.00"}},
        {23, {"2700.00", "2700.00", "2700.00", "2700.00", "2700.00", "2700.00", "2700.00", "2700.00", "2700.00", "2700.00", "2700.00", "5400.00"}},
    };
    const std::vector<QString> participacao = {"9.86", "9.86", "9.86", "9.86", "10.00", "9.86",
                                                "9.86", "9.86", "9.92", "9.86", "10.27", "4.95"};
    const int fichaEmenda = 31;
    auto emendas = [&](db::Conexao &db) {
        insere(db, "RECDIS", {{"FICHA", n(fichaEmenda)}, {"EMPRESA", n(PREFEITURA)}, {"CODRE", t("1718.08.1.1.00.00.00.00")},
                              {"FONCODIGO", t("0001")}, {"FONRO", t("0000")}, {"EXTRA", t("N")}, {"TOTOR", v("0")}});
    };
    for (bool comAnterior : {true, false}) {
        SCOPED_TRACE(comAnterior ? "com a base de 2018" : "com a linha 18 digitada");
        test::BaseDeTeste atualBase("KVOL2019.FDB");
        test::BaseDeTeste anteriorBase("KVOL2018.FDB");
        auto &c = atualBase.db();
        cadastro(c, 2019);
        c.executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'SC'")));
        emendas(c);
        entrada(c, fichaEmenda, QDate(2019, 2, 10), "200.00");
        entrada(c, fichaEmenda, QDate(2019, 3, 10), "50.00");
        entrada(c, fichaEmenda, QDate(2019, 4, 10), "999.00");
        Doze meses = iguais("5000.00");
        meses[11] = "10000.00";
        fonte(c, 29, "03", 2019, "S", meses, "RECEITA", "65000.00");
        fonte(c, 30, "03", 2019, "S", iguais("123.00"));
        db::Conexao *anterior = nullptr;
        if (comAnterior) {
            auto &p = anteriorBase.db();
            cadastro(p, 2018);
            emendas(p);
            entrada(p, fichaEmenda, QDate(2018, 3, 10), "888.00");
            entrada(p, fichaEmenda, QDate(2018, 8, 10), "70.00");
            entrada(p, fichaEmenda, QDate(2018, 12, 10), "30.00");
            anterior = &p;
        } else {
            Doze linha18 = iguais("0.00");
            linha18[2] = "888.00";
            linha18[7] = "70.00";
            linha18[11] = "30.00";
            digitada(c, 18, 2018, "C", linha18, nullptr, "S");
        }
        auto m = motor(c, "S", "03", anterior);
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
        EXPECT_EQ(apurada.parametros.temAnoAnterior(), comAnterior);
        const RclDetalhada d = MONTA_RCL_DETALHADA(m->contexto(), m->servicos(), despesaTotal(apurada, "493.00"));
        ASSERT_EQ(d.limites.size(), 7u);
        confere(d, esperadas);
        ASSERT_TRUE(d.detalhe.has_value());
        EXPECT_EQ(textos(*d.detalhe), participacao);
    }
}

// Without the total-expenditure line of the print path (a year outside 2019
// to 2021 has none) there is no detail row.
TEST_F(RclDetalhadaTeste, NoShareWithoutTheTotalExpenditureLine)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &c = base.db();
    cadastro(c, 2021);
    c.executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'SC'")));
    digitada(c, 3, 2020, "C", iguais("100.00"), nullptr, "S");
    fonte(c, 29, "03", 2021, "S", iguais("1000.00"), "RECEITA", "12000.00");
    auto m = motor(c, "S", "03");
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mensagens();
    EXPECT_FALSE(MONTA_RCL_DETALHADA(m->contexto(), m->servicos(), apurada, 0).detalhe.has_value());
    // A line the catalogue lacks.
    EXPECT_FALSE(MONTA_RCL_DETALHADA(m->contexto(), m->servicos(), apurada, 999).detalhe.has_value());
}

} // namespace
