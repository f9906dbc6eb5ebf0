// The trajectory of return to the limit in the engine's printed annex: the
// choice of its table and its captions worked out by hand from the stored
// row, the month and the reporting rhythm; then on a real database, the
// table each month of a national-layout municipality of 2021 prints after
// the month's trajectory is kept, read back from the PDF; and generated
// municipalities of the states' own catalogues whose executive is over its
// limit.

#include "AnexoRgf1.h"
#include "Gerador.h"
#include "ImpressaoAnexoRgf1.h"
#include "ImpressaoTrajetoriaRgf1.h"
#include "RelatorioTeste.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "BaseDeTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using qorva::teste::textoDoPdf;
using test::insere;
using test::n;
using test::t;

namespace {

const char *nome(TabelaTrajetoria t)
{
    switch (t) {
    case TabelaTrajetoria::Nenhuma: return "nenhuma";
    case TabelaTrajetoria::UmPeriodo: return "um";
    case TabelaTrajetoria::DoisPeriodos: return "dois";
    case TabelaTrajetoria::TresPeriodos: return "tres";
    }
    return "?";
}

TEST(EscolhaTrajetoria, TheFirstRuleThatHoldsChoosesTheTable)
{
    using enum TabelaTrajetoria;
    struct Caso {
        const char *porque;
        int quad, anoLinha;
        const char *prazo;
        int mes, ano;
        bool semestral;
        TabelaTrajetoria tabela;
    } casos[] = {
        // An excess of 2021's first period, deadlines 2 and 3 of 2021; four-month reporting, p = mes / 4.
        {"rule 1: p = 1 is the row's period", 1, 2021, "22021/32021", 4, 2021, false, UmPeriodo},
        {"rule 3: 1 <= p = 1.25 < P1 = 2", 1, 2021, "22021/32021", 5, 2021, false, UmPeriodo},
        {"rule 4: P1 x 4 = 8", 1, 2021, "22021/32021", 8, 2021, false, DoisPeriodos},
        {"rule 5: 8 <= 10 < 12", 1, 2021, "22021/32021", 10, 2021, false, DoisPeriodos},
        {"rule 6: P2 = 12 / 4", 1, 2021, "22021/32021", 12, 2021, false, TresPeriodos},
        {"p = 0.75 before the row's period", 1, 2021, "22021/32021", 3, 2021, false, Nenhuma},
        {"another fiscal year's deadlines", 1, 2021, "22021/32021", 4, 2022, false, Nenhuma},
        // 2020's third period followed in 2021.
        {"rule 4 on last year's excess: P1 x 4 = 4 in 2021", 3, 2020, "12021/22021", 4, 2021, false, DoisPeriodos},
        {"rule 6 on last year's excess: P2 x 4 = 8", 3, 2020, "12021/22021", 8, 2021, false, TresPeriodos},
        {"past both deadlines", 3, 2020, "12021/22021", 12, 2021, false, Nenhuma},
        {"rule 1 in its own year", 3, 2020, "12021/22021", 12, 2020, false, UmPeriodo},
        // Deadlines one period later (PIB "S").
        {"rule 2: QUAD 2 <= 3 and Y1 = 2022 after 2021", 2, 2021, "12022/22022", 12, 2021, false, UmPeriodo},
        {"rule 3 with PIB: 1 <= 2 < P1 = 3", 1, 2021, "32021/12022", 8, 2021, false, UmPeriodo},
        // Half-year reporting, p = mes / 6.
        {"half-year rule 3: p = 1, 1.00 is not 1.33", 1, 2021, "22021/32021", 6, 2021, true, UmPeriodo},
        {"half-year rule 3: p = 7 / 6 = 1.17", 1, 2021, "32021/12022", 7, 2021, true, UmPeriodo},
        {"half-year: p = 8 / 6 = 1.33 is not rule 3, and rules 4 to 6 fail", 1, 2021, "32021/12022", 8, 2021, true,
         Nenhuma},
        {"half-year: p = 1.33, rule 4 then holds (P1 x 4 = 8)", 1, 2021, "22021/32021", 8, 2021, true, DoisPeriodos},
        {"half-year rule 1: QUAD 3 = p + 1 = 3", 3, 2021, "12022/22022", 12, 2021, true, UmPeriodo},
        {"half-year rule 1 leaves QUAD 2 out (p + 1 = 2)", 2, 2021, "32021/12022", 6, 2021, true, Nenhuma},
        // A deadline text that is not numbers holds no rule of its own.
        {"empty deadlines, rule 1", 1, 2021, "", 4, 2021, false, UmPeriodo},
        {"empty deadlines, no other rule", 1, 2021, "", 8, 2021, false, Nenhuma},
    };
    for (const Caso &c : casos) {
        const PrimeiraTrajetoria p{c.quad, c.anoLinha, QString::fromLatin1(c.prazo)};
        EXPECT_STREQ(nome(EscolheTabelaTrajetoria(p, c.mes, c.ano, c.semestral ? 6 : 4, c.semestral)), nome(c.tabela))
            << c.porque;
    }
}

TEST(EscolhaTrajetoria, CaptionsOfEachTable)
{
    using enum TabelaTrajetoria;
    const QString quad = QStringLiteral("º Quadrimestre"), sem = QStringLiteral("º Semestre");
    struct Caso {
        const char *porque;
        TabelaTrajetoria tabela;
        int quad, ano;
        const char *prazo;
        const char *limite;
        bool semestral;
        const char *esperado; // "limit | year period | ..."
    } casos[] = {
        {"one period, consolidated", UmPeriodo, 1, 2021, "22021/32021", "60", false, "60% | 2021 1º Quadrimestre"},
        {"two periods, executive", DoisPeriodos, 1, 2021, "22021/32021", "54.00", false,
         "54% | 2021 1º Quadrimestre | 2021 2º Quadrimestre"},
        {"three periods, legislative, deadlines in the next year", TresPeriodos, 3, 2020, "12021/22021", "6", false,
         "6% | 2020 3º Quadrimestre | 2021 1º Quadrimestre | 2021 2º Quadrimestre"},
        {"half-year: QUAD 3 is the second half", UmPeriodo, 3, 2021, "12022/22022", "60", true, "60% | 2021 2º Semestre"},
        {"half-year: QUAD 1 is the first half, the deadlines stay four-month periods", DoisPeriodos, 1, 2021,
         "22021/32021", "60", true, "60% | 2021 1º Semestre | 2021 2º Quadrimestre"},
        {"no table, no captions", Nenhuma, 1, 2021, "22021/32021", "60", false, ""},
    };
    for (const Caso &c : casos) {
        const PrimeiraTrajetoria p{c.quad, c.ano, QString::fromLatin1(c.prazo)};
        const RotulosTrajetoria r = RotulosDaTrajetoria(c.tabela, p, Decimal::deTexto(std::string_view(c.limite)),
                                                        c.semestral ? sem : quad, c.semestral);
        QStringList partes;
        if (!r.limite.isEmpty())
            partes << r.limite;
        for (const auto &[ano, periodo] : r.periodos)
            partes << ano + QLatin1Char(' ') + periodo;
        EXPECT_EQ(partes.join(QStringLiteral(" | ")), QString::fromUtf8(c.esperado)) << c.porque;
    }
}

// A national-layout municipality of 2021 without the previous year's
// database: the city hall's pay of 1,000.00 liquidated in March 2021 and
// 100.00 a month typed for 2020 (each filter). The stored current net
// revenue of each month makes the consolidated share (maximum 60 %):
//   April:    May to December 2020 800.00 + 1,000.00 = 1,800.00 / 2,500.00 = 72 %
//   May:      June to December 2020 700.00 + 1,000.00 = 1,700.00 / 20,000.00 = 8.5 %
//   August:   September to December 2020 400.00 + 1,000.00 = 1,400.00 / 2,000.00 = 70 %
//   December: 1,000.00 / 1,600.00 = 62.5 %
class TrajetoriaImpressaoRgf1 : public ::testing::Test {
protected:
    TrajetoriaImpressaoRgf1() : base_("KVOL2021.FDB")
    {
        auto &c = base_.db();
        cadastro(c, 2021);
        c.executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'SC'")));
        insere(c, "PARAMSTN", {{"PIB", t("N")}, {"SEMESTRAL", t("N")}});
        liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "1000.00");
        const std::vector<const char *> cem(12, "100.00");
        for (const char *e : {"C", "E", "L"})
            digitada(c, 3, 2020, e, cem, nullptr, "S");
        rclGravada(c, 29, "04", 2021, "2500.00", "S");
        rclGravada(c, 29, "05", 2021, "20000.00", "S");
        rclGravada(c, 29, "08", 2021, "2000.00", "S");
        rclGravada(c, 29, "12", 2021, "1600.00", "S");
    }

    // A trajectory row of layout "S", as an earlier print stored it.
    void linha(int quad, int ano, const char *entidade, const char *prazo, const char *dtpE, const char *exed,
               const char *rm, const char *dtpL, const char *layout = "S")
    {
        insere(base_.db(), "ANEXO_RGF_01_TRAJETORIA",
               {{"QUAD", n(quad)}, {"ANO", n(ano)}, {"ENTIDADE", t(entidade)}, {"LAYOUT_STN", t(layout)},
                {"PRAZO", t(prazo)}, {"DTP_E", t(dtpE)}, {"DTP_M", t(std::string_view(entidade) == "C" ? "60%" : "54%")},
                {"EXED", t(exed)}, {"RM", t(rm)}, {"DTP_L", t(dtpL)}, {"PIB", t("N")}, {"SEMESTRAL", t("N")}});
    }

    // Computes the month (not stored) and prints it through the engine's hook; the PDF's text.
    QString imprime(const char *mes, const char *entidade = "C", QDate hoje = QDate(2026, 1, 10))
    {
        PedidoRgf1 p;
        p.layout = rcl::Layout::Stn;
        p.mes = QString::fromLatin1(mes).toInt();
        p.filtro = *FiltroDaLetra(QString::fromLatin1(entidade));
        TDM_RGF_ANEXO1 m(ServicosRgf1{base_.db(), [] { return nullptr; },
                                      []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); },
                                      [hoje] { return hoje; }},
                         p);
        relatorio::Relatorio impresso;
        int impressoes = 0;
        m.imprime = ImpressaoPara([&](const relatorio::Relatorio &r) {
            impresso = r;
            ++impressoes;
        });
        const ApuracaoRgf1 apurada = m.CALCULA_ANEXO_RGF1(true, true);
        EXPECT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << mes << entidade;
        EXPECT_EQ(impressoes, 1);
        EXPECT_TRUE(sink_.entradas.empty());
        sink_.entradas.clear();
        const QString arquivo = pasta_.filePath(QStringLiteral("anexo.pdf"));
        relatorio::GravaPdf(relatorio::Monta(impresso), arquivo);
        return textoDoPdf(arquivo);
    }

    test::BaseDeTeste base_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
    QTemporaryDir pasta_;
};

QString semBrancos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// What a printed trajectory shows: its period captions and its row's texts
// in column order, or "(nenhuma)"; and whether the fixed note follows it.
struct Impressa {
    QStringList periodos;
    QString valores;
};

Impressa trajetoria(const QString &texto)
{
    Impressa r;
    const QString titulo = QStringLiteral("TRAJETÓRIA DE RETORNO AO LIMITE DA DESPESA TOTAL COM PESSOAL");
    const qsizetype inicio = texto.indexOf(titulo);
    if (inicio < 0) {
        r.valores = QStringLiteral("(nenhuma)");
        return r;
    }
    const qsizetype fim = texto.indexOf(QStringLiteral("Nota:"), inicio);
    EXPECT_GT(fim, inicio) << "the fixed note follows the trajectory";
    static const QRegularExpression periodo(QStringLiteral("\\d{4} - \\dº (Quadrimestre|Semestre)"));
    static const QRegularExpression valores(QStringLiteral("^\\s*(-?[0-9,]+%\\s*)+$"));
    for (const QString &l : texto.mid(inicio, fim - inicio).split(QLatin1Char('\n'))) {
        for (auto it = periodo.globalMatch(l); it.hasNext();)
            r.periodos << it.next().captured(0);
        if (valores.match(l).hasMatch())
            r.valores = l.simplified();
    }
    return r;
}

// The stored row of 2021's first period (consolidated, deadlines 2 and 3 of
// 2021, found at 65 %: excess 5 %, reducer 1.67 %, limit 63.33 %) through
// the year: August writes the first deadline's share (70 %, residual
// 70 - 60 = 10 %), December the second's (62.5 %), and a new April print
// writes the excess again from its share (72 %: 12 %, 4 %, 68 %).
TEST_F(TrajetoriaImpressaoRgf1, EachClosingMonthPrintsItsTable)
{
    linha(1, 2021, "C", "22021/32021", "65%", "5%", "1,67%", "63,33%");
    struct Caso {
        const char *mes;
        QStringList periodos;
        const char *valores;
        bool comDeducoes; // the two-period columns' captions
        bool comResidual; // the three-period columns' captions
    } casos[] = {
        {"08", {"2021 - 1º Quadrimestre", "2021 - 2º Quadrimestre"}, "60% 65% 5% 1,67% 63,33% 70%", true, false},
        {"12",
         {"2021 - 1º Quadrimestre", "2021 - 2º Quadrimestre", "2021 - 3º Quadrimestre"},
         "60% 65% 5% 1,67% 63,33% 70% 10% 60% 62,5%",
         true,
         true},
        {"04", {"2021 - 1º Quadrimestre"}, "60% 72% 12%", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mes);
        const QString texto = imprime(c.mes);
        const Impressa i = trajetoria(texto);
        EXPECT_EQ(i.periodos, c.periodos);
        EXPECT_EQ(i.valores, QString::fromLatin1(c.valores));
        // The captions, compared without blanks (the PDF's text keeps only some).
        const QString junto = semBrancos(texto);
        auto tem = [&](const char *s) { return junto.contains(semBrancos(QString::fromUtf8(s))); };
        for (const char *s : {"Limite Máximo", "( a )", "%  TPD", "( b )", "% Excedente", "( c ) = (b - a)"})
            EXPECT_TRUE(tem(s)) << s;
        for (const char *s : {"Redutor Mínimo de", "1/3 do Excedente", "( d )  = (1/3*c)", "(c) = (b - d)", "( f )"})
            EXPECT_EQ(tem(s), c.comDeducoes) << s;
        for (const char *s : {"Redutor Residual", "( g ) = ( f - a )", "( h ) = ( a )", "( i )"})
            EXPECT_EQ(tem(s), c.comResidual) << s;
        // Under the limits.
        EXPECT_LT(texto.indexOf(QStringLiteral("LIMITE DE ALERTA")),
                  texto.indexOf(QStringLiteral("TRAJETÓRIA DE RETORNO AO LIMITE")));
    }
}

// The rows read are the filter's and the layout's; the executive's limit is 54 %.
TEST_F(TrajetoriaImpressaoRgf1, TheFilterAndLayoutChooseTheRowsAndTheLimitLabel)
{
    // May keeps no trajectory: only stored rows print. Another filter's or layout's row is not read.
    linha(1, 2021, "E", "22021/32021", "56%", "2%", "0,67%", "55,33%");
    linha(1, 2021, "C", "22021/32021", "65%", "5%", "1,67%", "63,33%", "N");
    EXPECT_EQ(trajetoria(imprime("05", "C")).valores, QStringLiteral("(nenhuma)"));
    // May is past the excess's period, before its first deadline (rule 3).
    Impressa e = trajetoria(imprime("05", "E"));
    EXPECT_EQ(e.periodos, QStringList{QStringLiteral("2021 - 1º Quadrimestre")});
    EXPECT_EQ(e.valores, QStringLiteral("54% 56% 2%"));

    // April with no consolidated row of layout "S": the run's excess (72 %) is
    // kept and printed with the consolidated limit.
    const Impressa c = trajetoria(imprime("04", "C"));
    EXPECT_EQ(c.periodos, QStringList{QStringLiteral("2021 - 1º Quadrimestre")});
    EXPECT_EQ(c.valores, QStringLiteral("60% 72% 12%"));
    // The executive's April (share 72 % of 54 %) writes its row again.
    e = trajetoria(imprime("04", "E"));
    EXPECT_EQ(e.valores, QStringLiteral("54% 72% 18%"));
}

// While the fiscal year is not over the year before's rows are read too,
// oldest first: 2020's third-period excess reaches its first deadline in
// April 2021 (its share 72 %, residual 12 %). Once 2021 is over, only 2021's
// rows are read: April finds none, keeps its own excess and prints it.
TEST_F(TrajetoriaImpressaoRgf1, TheClockChoosesTheYearsRead)
{
    linha(3, 2020, "C", "12021/22021", "61,2%", "1,2%", "0,4%", "60,8%");
    Impressa i = trajetoria(imprime("04", "C", QDate(2021, 5, 10)));
    EXPECT_EQ(i.periodos, (QStringList{QStringLiteral("2020 - 3º Quadrimestre"), QStringLiteral("2021 - 1º Quadrimestre")}));
    EXPECT_EQ(i.valores, QStringLiteral("60% 61,2% 1,2% 0,4% 60,8% 72%"));

    i = trajetoria(imprime("04", "C", QDate(2022, 2, 1)));
    EXPECT_EQ(i.periodos, QStringList{QStringLiteral("2021 - 1º Quadrimestre")});
    EXPECT_EQ(i.valores, QStringLiteral("60% 72% 12%"));
}

// Half-year reporting: December closes the second half, QUAD 3, which the
// table calls the second half (rule 1: 3 = 12 / 6 + 1); its excess is
// written again from December's share, 62.5 %.
TEST_F(TrajetoriaImpressaoRgf1, HalfYearReportingLabelsTheSecondHalf)
{
    base_.db().executa(db::Sql("UPDATE PARAMSTN SET SEMESTRAL = 'S'"));
    linha(3, 2021, "C", "12022/22022", "61%", "1%", "0,33%", "60,67%");
    base_.db().executa(db::Sql("UPDATE ANEXO_RGF_01_TRAJETORIA SET SEMESTRAL = 'S'"));
    const Impressa i = trajetoria(imprime("12", "C"));
    EXPECT_EQ(i.periodos, QStringList{QStringLiteral("2021 - 2º Semestre")});
    EXPECT_EQ(i.valores, QStringLiteral("60% 62,5% 2,5%"));
}

// No row for the filter: no trajectory section, the fixed note right under the limits.
TEST_F(TrajetoriaImpressaoRgf1, WithoutARowNoTrajectoryPrints)
{
    const QString texto = imprime("05", "C");
    EXPECT_FALSE(texto.contains(QStringLiteral("TRAJETÓRIA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Limite Máximo")));
    const qsizetype alerta = texto.indexOf(QStringLiteral("LIMITE DE ALERTA"));
    ASSERT_GE(alerta, 0);
    EXPECT_GT(texto.indexOf(QStringLiteral("Nota:")), alerta);
    EXPECT_EQ(base_.db().primeiro(db::Sql("SELECT COUNT(*) FROM ANEXO_RGF_01_TRAJETORIA"))->inteiro(0), 0);
}

// ---- Generated municipalities ----------------------------------------------------

const LinhaRgf1 *linhaDe(const LinhasRgf1 &linhas, int codigo)
{
    for (const LinhaRgf1 &l : linhas)
        if (l.CODIGO == codigo && l.FILTRO != QLatin1String("MES"))
            return &l;
    return nullptr;
}

// A generated municipality whose executive spends 60 % of its net revenue
// on personnel in April (limit 54 %): the print keeps the excess and shows
// it, whichever line of the state's catalogue holds the share. A first run
// of April stores the month's net revenue and gives the expenditure total
// (III, whose TOTAL + RNPROC is the DTP) and the amendments; the stored net
// revenue is then set so that the base of the limits is DTP / 0.6 (to the
// cent, which leaves the share at 60.00). Row and table from the trajectory's
// rules: period 1, deadlines 2 and 3 of the year, excess 6, reducer 2, limit
// of the first deadline 58.
TEST(TrajetoriaGerada, TheExecutivesExcessIsKeptAndPrintedInEachStatesCatalogue)
{
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scoped{&sink};
    struct Caso {
        datagen::Uf uf;
        int ano;
        int linhaRcl;             // the net revenue's line among the stored rows
        int despesa;              // the expenditure total III
        std::vector<int> emendas; // the amendment lines deducted from the base
        int dtp;                  // the DTP line, whose percentage is the share
    } casos[] = {
        {datagen::Uf::SP, 2021, 15, 18, {20, 21}, 23},
        {datagen::Uf::GO, 2020, 27, 10, {}, 12},
        {datagen::Uf::GO, 2021, 27, 10, {}, 12},
        {datagen::Uf::RO, 2021, 31, 19, {21, 22}, 24},
    };
    // Each case in its own call, so that a failed one leaves the others to run.
    auto confere = [&](const Caso &c) {
        SCOPED_TRACE(datagen::ufSigla(c.uf).toStdString() + " " + std::to_string(c.ano));
        sink.entradas.clear();
        QTemporaryDir pasta;
        datagen::Opcoes o;
        o.tamanho = datagen::Tamanho::Pequeno;
        o.ano = c.ano;
        o.pastaSaida = pasta.path();
        o.uf = c.uf;
        const datagen::Resultado gerado = datagen::gera(o);
        db::Conexao atual, anterior;
        atual.abre(gerado.baseAtual);
        anterior.abre(gerado.baseAnterior);
        atual.executa(db::Sql(QStringLiteral("UPDATE PARAMSTN SET PIB = 'N', SEMESTRAL = 'N'")));
        auto motor = [&] {
            PedidoRgf1 p;
            p.mes = 4;
            p.filtro = FiltroEntidade::Executivo;
            return std::make_unique<TDM_RGF_ANEXO1>(
                ServicosRgf1{atual, [&anterior] { return &anterior; },
                             []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); },
                             [&c] { return QDate(c.ano + 1, 2, 1); }},
                p);
        };

        auto primeiro = motor();
        const ApuracaoRgf1 primeiroApurada = primeiro->CALCULA_ANEXO_RGF1(false, true);
        ASSERT_EQ(primeiroApurada.resultado, ResultadoRgf1::Calculado);
        const LinhaRgf1 *despesa = linhaDe(primeiroApurada.linhas, c.despesa);
        ASSERT_NE(despesa, nullptr);
        const Decimal dtp = despesa->TOTAL + despesa->RNPROC;
        ASSERT_GT(dtp, Decimal::deInteiro(1000)) << "the generated executive has personnel expenditure";
        Decimal rcl = (dtp * Decimal::deInteiro(100)).dividido(Decimal::deInteiro(60), 2, Arredondamento::MetadeLongeDoZero);
        for (int e : c.emendas) {
            const LinhaRgf1 *l = linhaDe(primeiroApurada.linhas, e);
            ASSERT_NE(l, nullptr) << e;
            rcl = rcl + l->VALOR.value_or(Decimal());
        }
        EXPECT_EQ(atual.executa(db::Sql(QStringLiteral("UPDATE ANEXO_RREO_03 SET TOTAL = ? WHERE CODIGO = ? AND MES = "
                                                       "'04' AND ANO = ? AND LAYOUT_STN = 'N' AND TIPO_RELATORIO <> "
                                                       "'TRANSF' AND TIPO_RELATORIO <> 'TRANSF_BANCADA'"),
                                        {rcl, qint64(c.linhaRcl), QString::number(c.ano)})),
                  1);

        auto m = motor();
        relatorio::Relatorio impresso;
        int impressoes = 0;
        m->imprime = ImpressaoPara([&](const relatorio::Relatorio &r) {
            impresso = r;
            ++impressoes;
        });
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(true, true);
        ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado);
        EXPECT_EQ(impressoes, 1);
        const LinhaRgf1 *participacao = linhaDe(apurada.linhas, c.dtp);
        ASSERT_NE(participacao, nullptr);
        EXPECT_EQ(participacao->PERC1, std::optional<Decimal>(Decimal::deInteiro(60)));

        const QString y = QString::number(c.ano);
        const auto r = atual.consulta(db::Sql(QStringLiteral("SELECT QUAD, ENTIDADE, LAYOUT_STN, PRAZO, DTP_E, DTP_M, EXED, "
                                                          "RM, DTP_L, DTP_2, RR, DTP_3, PIB, SEMESTRAL FROM "
                                                          "ANEXO_RGF_01_TRAJETORIA WHERE ANO = ?"),
                                           {qint64(c.ano)}));
        ASSERT_EQ(r.size(), 1u);
        QStringList campos;
        for (int i = 0; i < 14; ++i)
            campos << r[0].texto(i).trimmed();
        EXPECT_EQ(campos.join(QLatin1Char('|')),
                  QStringLiteral("1|E|N|2%1/3%1|60%|54%|6%|2%|58%||||N|N").arg(y));

        const QString arquivo = pasta.filePath(QStringLiteral("anexo.pdf"));
        relatorio::GravaPdf(relatorio::Monta(impresso), arquivo);
        const Impressa i = trajetoria(textoDoPdf(arquivo));
        EXPECT_EQ(i.periodos, QStringList{y + QStringLiteral(" - 1º Quadrimestre")});
        EXPECT_EQ(i.valores, QStringLiteral("54% 60% 6%"));
        EXPECT_TRUE(sink.entradas.empty()) << sink.entradas.front().texto.toStdString();
    };
    for (const Caso &c : casos)
        confere(c);
}

} // namespace
