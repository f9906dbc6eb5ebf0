// The one-column personnel-expenditure report and what the window's choices
// become: the missing-choice messages, the month of a consortium period, the
// unit's code, the unit list, the entity label, and the report laid out from
// a run's rows and read back from its PDF.

#include "ImpressaoRgf1.h"
#include "RelatorioTeste.h"

#include "Fixture.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "BaseDeTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test;
using qorva::teste::dec;
using qorva::teste::textoDoPdf;

namespace {

// Google Test builds a new fixture for each TEST_F, so a state or logo that one test writes to the
// database is not seen by the next. Within a test the changes remain, which the loops over several
// cases rely on.
class ImpressaoRgf1 : public ::testing::Test {
protected:
    ImpressaoRgf1() : base_("KVOL2021.FDB")
    {
        // EST decides which lines the report takes as revenue and limits. With "RS" they are codes
        // 60 to 64; tests of other states update this column before they build the report.
        insere(base_.db(), "CADCLI", {{"MEXER", t("2021")}, {"EST", t("RS")}, {"CLNT1", t("MUNICÍPIO DE TESTE")}});
        // Out of code order, a legislative entity after another one, a name with the separator in it.
        insere(base_.db(), "TABEMPRESA", {{"EMPRESA", n(12)}, {"NOME", t("CÂMARA - SEDE")}, {"TIPO", n(2)}});
        insere(base_.db(), "TABEMPRESA", {{"EMPRESA", n(1)}, {"NOME", t("PREFEITURA")}, {"TIPO", n(1)}});
        insere(base_.db(), "TABEMPRESA", {{"EMPRESA", n(20)}, {"NOME", t("CÂMARA ANEXA")}, {"TIPO", n(2)}});
        // Type 8 is neither the executive's 1 nor the legislature's 2, so this entity can be
        // reached by its code but not through the legislative label.
        insere(base_.db(), "TABEMPRESA", {{"EMPRESA", n(3)}, {"NOME", t("RPPS")}, {"TIPO", n(8)}});
    }

    // The order of the members matters. Members are destroyed in reverse, so scoped_, which holds
    // a pointer to sink_, goes before the object it points to.
    test::BaseDeTeste base_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

// The amounts are passed as text and turned into decimals by dec, so cents such as 21234.50 stay
// exact. The total and the VALOR are separate arguments because expenditure lines print the first
// and revenue and limit lines the second.
LinhaRgf1 linha(int codigo, const char *tipo, const char *descricao, const char *total, const char *valor = "0",
                const char *perc = "0")
{
    LinhaRgf1 l;
    l.CODIGO = codigo;
    l.TIPO_RELATORIO = QString::fromLatin1(tipo);
    // The descriptions carry accents and are UTF-8 in the source. The type is plain ASCII, for
    // which Latin-1 gives the same result.
    l.DESCRICAO = QString::fromUtf8(descricao);
    l.TOTAL = dec(total);
    l.VALOR = dec(valor);
    l.PERC1 = dec(perc);
    l.FILTRO = QStringLiteral("SQL");
    // As the engine's run of the fixture's client leaves them.
    l.ANO = QStringLiteral("2021");
    // The report picks its lines by exercise and layout as well as by state, and it reads these
    // two from the rows. Tests of other catalogues overwrite both fields after calling linha.
    l.LAYOUT_STN = QStringLiteral("N");
    return l;
}

// A run's rows as the engine leaves them: the month-header row, the
// expenditure lines out of code order (one with a VALOR that is not its
// total), a line of code -1, the RCL group shuffled; the limits those of an
// RCL of 1,000,000.00 and a DTP of 500,000.00, which the RS routine makes of
// III 520,000.00 less the income tax line (-1,234.50) and III's unprocessed
// payables (21,234.50).
LinhasRgf1 linhasDoRun()
{
    // Code 0 is what keeps this row off the paper, since the report takes codes above 0. The value
    // in the twelfth month is no amount and must not reach a total.
    LinhaRgf1 mes = linha(0, "DESPESA", "MESES", "0");
    mes.FILTRO = QStringLiteral("MES");
    mes.mes(12) = dec("82021");
    LinhaRgf1 iii = linha(35, "DESPESA", "III - TOTAL DAS NATUREZAS DE DESPESA (I - II)", "520000.00");
    // No row of the run describes these payables. The report makes a printed line of its own from
    // this field and places it after the income tax line.
    iii.RNPROC = dec("21234.50");
    // Two rows carry a figure in the field that must not be printed: code 1 has 7.77 in VALOR, and
    // code 60 has 999.00 in TOTAL. If the report read the wrong field, either would show up in the
    // expected texts. The limits agree with one another: 54% of 1,000,000.00 is 540,000.00, 95% of
    // that is 513,000.00 and 90% is 486,000.00.
    return {
        mes,
        iii,
        linha(1, "DESPESA", "DESPESAS - PESSOAL E ENCARGOS SOCIAIS", "600000.00", "7.77"),
        linha(3, "DESPESA", "Aposentadorias do RPPS, Reserva Remunerada e Reformas dos Militares (com recursos do RPPS)",
              "80000.00"),
        linha(2, "DESPESA", "DEDUÇÕES", "80000.00"),
        linha(41, "DESPESA", "(-) IRRF sobre Rendimentos do Trabalho", "-1234.50"),
        linha(-1, "DESPESA", "LINHA SEM CÓDIGO", "5.00"),
        linha(64, "RCL", "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "0", "540000.00", "54.00"),
        linha(60, "RCL", "RECEITA CORRENTE LÍQUIDA - RCL", "999.00", "1000000.00"),
        linha(62, "RCL", "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "0", "486000.00",
              "48.60"),
        linha(61, "RCL", "TOTAL DA DESPESA COM PESSOAL", "0", "500000.00", "50.00"),
        linha(63, "RCL", "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "0",
              "513000.00", "51.30"),
    };
}

// A printed row: its texts as the layout shows them.
QStringList textos(const relatorio::Linha &l)
{
    // Comparing the formatted text covers the number format along with the amount: 600000.00 has
    // to come out as "600.000,00".
    QStringList t;
    for (const relatorio::Celula &c : l.celulas)
        t << c.formatado();
    return t;
}

} // namespace

TEST_F(ImpressaoRgf1, EachMissingChoiceGetsItsOwnMessageInTheWindowsOrder)
{
    // The type in the rows without a message is a filler. The loop goes on to the next case before
    // comparing it.
    struct Caso {
        const char *nome;
        EscolhaRgf1 e;
        FaltaRgf1 falta;
        const char *mensagem; // nullptr: nothing shown
        TipoMensagem tipo;
    };
    // The lists' positions as the window hands them: 0 when nothing is chosen.
    auto escolha = [](int mes, bool consorcio, bool semestre, int periodo, const char *filtro, const char *unidade) {
        // The mode takes its period from one of two fields: a consortium from periodo, the others
        // from mes. The case of a consortium with month 0 and period 2 is complete for that
        // reason, while month 3 does not make up for a missing period.
        EscolhaRgf1 e;
        e.mes = mes;
        e.consorcio = consorcio;
        e.periodicidade = semestre ? relatorios::Periodicidade::Semestre : relatorios::Periodicidade::Quadrimestre;
        e.periodo = periodo;
        // The result is dereferenced directly, so the letters in the table must be ones
        // FiltroDaLetra knows.
        e.filtro = *FiltroDaLetra(QString::fromLatin1(filtro));
        e.unidade = QString::fromUtf8(unidade);
        return e;
    };
    const Caso casos[] = {
        {"no month", escolha(0, false, false, 0, "C", ""), FaltaRgf1::Periodo, "Especifique o Mês!",
         TipoMensagem::Aviso},
        // The month is asked before the unit.
        {"no month nor unit", escolha(0, false, false, 0, "UG", ""), FaltaRgf1::Periodo, "Especifique o Mês!",
         TipoMensagem::Aviso},
        {"no four-month period", escolha(3, true, false, 0, "E", ""), FaltaRgf1::Periodo,
         "Especifique o Quadrimestre!", TipoMensagem::Aviso},
        {"no half-year", escolha(3, true, true, 0, "E", ""), FaltaRgf1::Periodo,
         "Especifique o Semestre!", TipoMensagem::Aviso},
        {"no unit", escolha(3, false, false, 0, "UG", ""), FaltaRgf1::Unidade,
         "Especifique uma Unidade Gestora!", TipoMensagem::Informacao},
        {"consortium without a month", escolha(0, true, true, 2, "L", ""), FaltaRgf1::Nada,
         nullptr, TipoMensagem::Aviso},
        {"unit chosen", escolha(12, false, false, 0, "UG", "12"), FaltaRgf1::Nada,
         nullptr, TipoMensagem::Aviso},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The sink lives as long as the test, so what the previous case recorded has to go before
        // the count below means anything.
        sink_.entradas.clear();
        // One call both returns what is missing and shows the message. Where two choices are
        // missing, a single message is expected, the one for the period.
        EXPECT_EQ(ConfereEscolha(c.e), c.falta);
        if (!c.mensagem) {
            EXPECT_TRUE(sink_.entradas.empty());
            continue;
        }
        // An ASSERT, because the lines below index the first entry. It also fails when a second
        // message follows the first.
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_EQ(sink_.entradas[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(sink_.entradas[0].tipo, c.tipo);
        // The message offers Ok alone, so there is no answer for the caller to handle.
        EXPECT_EQ(sink_.entradas[0].botoes, BotoesMensagem(BotaoMensagem::Ok));
    }
}

TEST_F(ImpressaoRgf1, AConsortiumPeriodComputesItsLastMonthAndTheLabelShowsIt)
{
    struct Caso {
        bool consorcio, semestre;
        int mes, periodo; // the lists' positions + 1: "1 - Janeiro a Abril" is 1
        int esperado;
    };
    // A consortium's month is the period times the length of its kind: 2 x 4 gives August and 2 x
    // 6 gives December, whatever the month field holds. Period 3 of the half-years gives 0 and not
    // 18. Outside a consortium the period is ignored, and a month beyond 12 also gives 0.
    const Caso casos[] = {
        {true, false, 0, 1, 4},
        {true, false, 1, 2, 8},
        {true, false, 0, 3, 12},
        {true, true, 0, 1, 6},
        {true, true, 3, 2, 12},
        // A period the half-year list lacks is no period.
        {true, true, 0, 3, 0},
        {false, false, 3, 2, 3},
        {false, false, 11, 0, 11},
        {false, false, 13, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.periodo);
        EscolhaRgf1 e;
        e.consorcio = c.consorcio;
        e.periodicidade = c.semestre ? relatorios::Periodicidade::Semestre : relatorios::Periodicidade::Quadrimestre;
        e.mes = c.mes;
        e.periodo = c.periodo;
        EXPECT_EQ(MesDaEscolha(e), c.esperado);
    }
    // The position in the list plus one is the period, and each text starts with that same number.
    // A reordered list would compute another month than the one shown.
    EXPECT_EQ(ItensQuadrimestre(), QStringList({"1 - Janeiro a Abril", "2 - Maio a Agosto", "3 - Setembro a Dezembro"}));
    EXPECT_EQ(ItensSemestre(), QStringList({"1 - Janeiro a Junho", "2 - Julho a Dezembro"}));
    // The month is padded to two digits, so 3 reads "03".
    EXPECT_EQ(RotuloPeriodo(8), QStringLiteral("Mês de Referência 08 - Agosto"));
    EXPECT_EQ(RotuloPeriodo(3), QStringLiteral("Mês de Referência 03 - Março"));
    EXPECT_EQ(RotuloPeriodo(12), QStringLiteral("Mês de Referência 12 - Dezembro"));
}

// The lists' items are the consortium periods, in their kind and order;
// any other text, a case apart included, is none.
TEST(ImpressaoRgf1Itens, EachConsortiumItemIsItsTypedPeriod)
{
    using relatorios::Periodicidade;
    // The leading number does not identify the period: "1 - Janeiro a Abril" and "1 - Janeiro a
    // Junho" both start with 1 but differ in kind. The whole text has to match. The suite has its
    // own name because Google Test does not accept TEST and TEST_F in the same suite, and no
    // database is needed here.
    const struct {
        const char *item;
        std::optional<PeriodoConsorcio> periodo;
    } casos[] = {
        {"1 - Janeiro a Abril", PeriodoConsorcio{Periodicidade::Quadrimestre, 1}},
        {"2 - Maio a Agosto", PeriodoConsorcio{Periodicidade::Quadrimestre, 2}},
        {"3 - Setembro a Dezembro", PeriodoConsorcio{Periodicidade::Quadrimestre, 3}},
        {"1 - Janeiro a Junho", PeriodoConsorcio{Periodicidade::Semestre, 1}},
        {"2 - Julho a Dezembro", PeriodoConsorcio{Periodicidade::Semestre, 2}},
        {"", std::nullopt},
        {"2 - maio a agosto", std::nullopt},
        {"4 - Outro período", std::nullopt},
    };
    // The optionals are compared whole, so a text that is no item passes when both sides are
    // empty.
    for (const auto &c : casos)
        EXPECT_TRUE(PeriodoDoItem(QString::fromUtf8(c.item)) == c.periodo) << c.item;
}

TEST_F(ImpressaoRgf1, TheUnitsAreListedInCodeOrderWithTheirTypesAndTheCodeIsTheTextBeforeTheSeparator)
{
    const auto u = UnidadesGestoras(base_.db());
    // The loop below indexes two arrays of four by the size of this result, so a different size
    // must end the test here.
    ASSERT_EQ(u.size(), 4u);
    // The order is numeric. Sorted as text, the codes would read 1, 12, 20, 3, and the entities
    // were inserted as 12, 1, 20, 3, so neither of those orders passes.
    const std::pair<const char *, const char *> esperadas[] = {
        {"1 - PREFEITURA", "1"}, {"3 - RPPS", "8"}, {"12 - CÂMARA - SEDE", "2"}, {"20 - CÂMARA ANEXA", "2"}};
    const char *const codigos[] = {"1", "3", "12", "20"};
    for (std::size_t i = 0; i < u.size(); ++i) {
        EXPECT_EQ(u[i].texto, QString::fromUtf8(esperadas[i].first));
        EXPECT_EQ(u[i].tipo, QString::fromLatin1(esperadas[i].second));
        EXPECT_EQ(u[i].codigo, QString::fromLatin1(codigos[i]));
    }
    EXPECT_EQ(CodigoUnidade(QStringLiteral("1 - PREFEITURA")), "1");
    // The cut is at the first separator. At the last one the result would be "12 - CÂMARA",
    // because the name contains " - " too.
    EXPECT_EQ(CodigoUnidade(QStringLiteral("12 - CÂMARA - SEDE")), "12");
    // Three digits show that the code is found by the separator and not by a fixed width.
    EXPECT_EQ(CodigoUnidade(QStringLiteral("123 - X")), "123");
}

TEST_F(ImpressaoRgf1, TheEntityLabelFollowsTheFilter)
{
    EXPECT_EQ(RotuloEntidade(base_.db(), FiltroEntidade::Unidade, "12"), QStringLiteral("CÂMARA - SEDE"));
    EXPECT_EQ(RotuloEntidade(base_.db(), FiltroEntidade::Unidade, "3"), QStringLiteral("RPPS"));
    // The first entity of type 2.
    EXPECT_EQ(RotuloEntidade(base_.db(), FiltroEntidade::Legislativo, ""), QStringLiteral("CÂMARA - SEDE"));
    // Neither scope is a single entity, so the name comes from the client's record, and the unit
    // argument stays empty.
    EXPECT_EQ(RotuloEntidade(base_.db(), FiltroEntidade::Consolidado, ""), QStringLiteral("MUNICÍPIO DE TESTE"));
    EXPECT_EQ(RotuloEntidade(base_.db(), FiltroEntidade::Executivo, ""), QStringLiteral("MUNICÍPIO DE TESTE"));
    // A code that is not registered, or carries a quote, names nobody and breaks nothing.
    EXPECT_EQ(RotuloEntidade(base_.db(), FiltroEntidade::Unidade, "99"), QString());
    EXPECT_EQ(RotuloEntidade(base_.db(), FiltroEntidade::Unidade, "1' OR '1'='1"), QString());
}

TEST_F(ImpressaoRgf1, TheReportPlacesTheThreeBlocksInCodeOrder)
{
    // The report uses the database for the client's state and the logo, and the rows for the
    // figures. The period and entity labels are handed over ready-made and must appear unchanged
    // in the header.
    const relatorio::Relatorio r =
        RelatorioRgf1(base_.db(), linhasDoRun(), RotuloPeriodo(8), QStringLiteral("CÂMARA - SEDE"));
    EXPECT_EQ(r.titulo, QStringLiteral("ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL"));
    EXPECT_EQ(r.periodo, QStringLiteral("Mês de Referência 08 - Agosto"));
    EXPECT_EQ(r.entidade.nome, QStringLiteral("CÂMARA - SEDE"));
    EXPECT_FALSE(r.paisagem);
    EXPECT_EQ(r.margens, QMarginsF(6.35, 6.35, 6.35, 6.35));
    EXPECT_FALSE(r.credito.isEmpty());
    EXPECT_TRUE(r.logo.isEmpty()); // no logo record
    // The three blocks are read by index from here on, so their number is asserted first.
    ASSERT_EQ(r.secoes.size(), 3u);

    // 1. Expenditure: codes above 0 in code order, the total of the twelve months; 1, 2 and 35 bold.
    const auto &despesa = r.secoes[0];
    ASSERT_EQ(despesa.colunas.size(), 2u);
    EXPECT_EQ(despesa.colunas[0].titulo, QStringLiteral("Descrição"));
    EXPECT_EQ(despesa.colunas[1].titulo, QStringLiteral("Valor Contábil"));
    // Lines may be spread over groups, so they are gathered into one list. Each keeps its bold
    // flag, which lets a single comparison check order, texts and weight.
    std::vector<std::pair<QStringList, bool>> d;
    for (const auto &g : despesa.grupos)
        for (const auto &l : g.linhas)
            d.push_back({textos(l), l.negrito});
    const std::vector<std::pair<QStringList, bool>> esperadas = {
        {{"DESPESAS - PESSOAL E ENCARGOS SOCIAIS", "600.000,00"}, true},
        {{"DEDUÇÕES", "80.000,00"}, true},
        {{"Aposentadorias do RPPS, Reserva Remunerada e Reformas dos Militares (com recursos do RPPS)", "80.000,00"},
         false},
        {{"III - TOTAL DAS NATUREZAS DE DESPESA (I - II)", "520.000,00"}, true},
        {{"(-) IRRF sobre Rendimentos do Trabalho", "-1.234,50"}, false},
        // What the RS total takes off III besides the income tax, so that
        // 520.000,00 - (-1.234,50) - 21.234,50 reads as the 500.000,00 below.
        {{"(-) Restos a Pagar Não Processados das Naturezas de Despesa (III)", "21.234,50"}, false},
    };
    // Equality of the whole lists also proves what is absent: the rows of codes 0 and -1 would
    // appear here as extra lines.
    EXPECT_EQ(d, esperadas);

    // 2. The current net revenue: its amount, no headings.
    const auto &rcl = r.secoes[1];
    for (const auto &c : rcl.colunas)
        EXPECT_TRUE(c.titulo.isEmpty());
    ASSERT_EQ(rcl.grupos.size(), 1u);
    ASSERT_EQ(rcl.grupos[0].linhas.size(), 1u);
    // The amount is the row's VALOR. The 999.00 in its TOTAL must not be printed.
    EXPECT_EQ(textos(rcl.grupos[0].linhas[0]), QStringList({"RECEITA CORRENTE LÍQUIDA - RCL", "1.000.000,00"}));

    // 3. DTP, alert, prudential, maximum: amount and percentage.
    const auto &limites = r.secoes[2];
    ASSERT_EQ(limites.colunas.size(), 3u);
    EXPECT_EQ(limites.colunas[2].titulo, QStringLiteral("%"));
    std::vector<QStringList> lim;
    for (const auto &g : limites.grupos)
        for (const auto &l : g.linhas)
            lim.push_back(textos(l));
    // The rows come in as 64, 62, 61, 63 and go out as 61 to 64. Code order is what puts the alert
    // limit ahead of the maximum here, so the texts do not have to be known to sort them.
    const std::vector<QStringList> esperadosLimites = {
        {"TOTAL DA DESPESA COM PESSOAL", "500.000,00", "50,00"},
        {"LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "486.000,00", "48,60"},
        {"LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "513.000,00", "51,30"},
        {"LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "540.000,00", "54,00"},
    };
    EXPECT_EQ(lim, esperadosLimites);
}

TEST_F(ImpressaoRgf1, TheLogoPrintsOnlyWhenItsRecordSaysSo)
{
    const QByteArray png = teste::logoPng();
    insere(base_.db(), "LOGO", {{"LOGO", png}, {"MOSTRA", t("N")}});
    // The record exists and has an image, but MOSTRA 'N' leaves the logo empty. The empty list of
    // rows also shows that the header can be built without a run.
    EXPECT_TRUE(RelatorioRgf1(base_.db(), {}, RotuloPeriodo(1), "X").logo.isEmpty());
    base_.db().executa("UPDATE LOGO SET MOSTRA = 'S'");
    // With nothing but the flag changed, the stored bytes come back as they were written.
    EXPECT_EQ(RelatorioRgf1(base_.db(), {}, RotuloPeriodo(1), "X").logo, png);
}

TEST_F(ImpressaoRgf1, ThePdfReadsAsTheAnnex)
{
    // The directory is removed with its contents when the object goes out of scope, so the PDF has
    // to be read before the test ends.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("rgf1.pdf"));
    relatorio::GravaPdf(relatorio::Monta(RelatorioRgf1(base_.db(), linhasDoRun(), RotuloPeriodo(8),
                                                       QStringLiteral("CÂMARA - SEDE"))),
                        arquivo);
    QStringList l;
    // Fonts may draw "fi" as the single character U+FB01, which would not equal the two letters in
    // a comparison. Empty lines are dropped, and simplified turns the gap between columns into one
    // space, so description and amount can be matched as one text.
    for (const QString &s : textoDoPdf(arquivo).replace(QChar(0xFB01), QStringLiteral("fi")).split('\n'))
        if (!s.trimmed().isEmpty())
            l << s.simplified();
    // In this order down the page.
    const char *const ordem[] = {
        "ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL",
        "CÂMARA - SEDE",
        "Mês de Referência 08 - Agosto",
        "Descrição Valor Contábil",
        "DESPESAS - PESSOAL E ENCARGOS SOCIAIS 600.000,00",
        "DEDUÇÕES 80.000,00",
        "III - TOTAL DAS NATUREZAS DE DESPESA (I - II) 520.000,00",
        "(-) IRRF sobre Rendimentos do Trabalho -1.234,50",
        "(-) Restos a Pagar Não Processados das Naturezas de Despesa (III) 21.234,50",
        "RECEITA CORRENTE LÍQUIDA - RCL 1.000.000,00",
        "Descrição Valor Contábil %",
        "TOTAL DA DESPESA COM PESSOAL 500.000,00 50,00",
        "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF) 540.000,00 54,00",
    };
    // The search for each text starts on the line after the previous match. A text that occurs
    // earlier on the page, or on the same line as the previous one, does not count.
    qsizetype antes = -1;
    for (const char *e : ordem) {
        const QString s = QString::fromUtf8(e);
        qsizetype i = -1;
        for (qsizetype k = antes + 1; k < l.size() && i < 0; ++k)
            if (l[k].contains(s))
                i = k;
        // A text that is not found leaves i at -1, which is never greater than antes, not even for
        // the first text.
        EXPECT_GT(i, antes) << e;
        // After a miss the old position stays, so the remaining texts are still looked for and
        // each reports its own result.
        if (i > antes)
            antes = i;
    }
    // Headings over the expenditure and the limits only.
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const QString &s) { return s.startsWith(QStringLiteral("Descrição")); }),
              2);
    const QString tudo = l.join('\n');
    EXPECT_FALSE(tudo.contains(QStringLiteral("LINHA SEM CÓDIGO")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("MESES")));
    // The page count is part of the expectation, so a layout that pushes these few lines onto a
    // second page fails.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Página 1 de 1")));
}

// Every other catalogue prints the lines its limit routine fills: the
// current net revenue with its amendment and adjusted lines in the second
// block, the DTP and the limits with percentages in the third, in code order,
// by the client's state, the rows' layout and exercise.
TEST_F(ImpressaoRgf1, OtherCataloguesPrintTheirOwnRevenueAndLimitLines)
{
    // A code has no fixed role. In SP, 20 is a revenue line in 2021 but belongs to the limits in
    // 2020, and RO gains a fourth revenue line between 2019 and 2021. The empty lists are
    // combinations without a limit routine: their two blocks stay in the report but hold no lines.
    struct Caso {
        const char *uf;
        const char *layout;
        const char *ano;
        std::vector<int> rcl;
        std::vector<int> limites;
    } casos[] = {
        {"SP", "N", "2021", {19, 20, 21, 22}, {23, 24, 25, 26}},
        {"SP", "N", "2020", {19}, {20, 21, 22, 23}},
        {"SP", "X", "2020", {19}, {20, 21, 22, 23}},
        {"GO", "N", "2019", {11}, {12, 13, 14, 15}},
        {"RO", "N", "2019", {20, 21, 22}, {23, 24, 25, 26}},
        {"RO", "N", "2021", {20, 21, 22, 23}, {24, 25, 26, 27}},
        {"MA", "N", "2020", {18, 19, 20, 21}, {22, 23, 24, 25}},
        {"PI", "N", "2019", {18, 19, 20}, {21, 22, 23, 24}},
        {"SC", "S", "2019", {17, 18, 19}, {20, 21, 22, 23}},
        {"RS", "S", "2021", {17, 18, 19, 20}, {21, 22, 23, 24}},
        {"SC", "S", "2022", {}, {}},
        {"SC", "N", "2021", {}, {}},
    };
    for (const Caso &c : casos) {
        // The state is read from the database and the exercise and layout from the rows, so a case
        // has to set both places before the report is built.
        base_.db().executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = ?"), {QString::fromLatin1(c.uf)}));
        // Every code from 10 to 28 as an "RCL" row, backwards, and one
        // expenditure line: only the routine's lines are printed.
        LinhasRgf1 linhas;
        // The range reaches past the codes expected in the table on both sides, so a block that
        // took in a neighbouring line would show it. Going backwards makes the report do the
        // sorting.
        for (int codigo = 28; codigo >= 10; --codigo) {
            const QByteArray nome = "LINHA " + QByteArray::number(codigo);
            linhas.push_back(linha(codigo, "RCL", nome.constData(), "0", "100.00", "10.00"));
        }
        linhas.push_back(linha(5, "DESPESA", "DESPESA", "1.00"));
        for (LinhaRgf1 &l : linhas) {
            l.ANO = QString::fromLatin1(c.ano);
            l.LAYOUT_STN = QString::fromLatin1(c.layout);
        }
        const relatorio::Relatorio r = RelatorioRgf1(base_.db(), linhas, RotuloPeriodo(6), QStringLiteral("X"));
        ASSERT_EQ(r.secoes.size(), 3u);
        // The code is recovered from the printed description: "LINHA 19" without its first six
        // characters is 19. The number of cells is checked on the way, two for revenue and three
        // for limits. EXPECT is used because ASSERT cannot be placed in a lambda that returns a
        // value.
        auto codigos = [](const relatorio::SubRelatorio &s, int colunas) {
            std::vector<int> v;
            for (const auto &g : s.grupos)
                for (const auto &l : g.linhas) {
                    const QStringList t = textos(l);
                    EXPECT_EQ(t.size(), colunas);
                    v.push_back(t.value(0).mid(6).toInt());
                }
            return v;
        };
        const std::string nome = std::string(c.uf) + " " + c.layout + " " + c.ano;
        EXPECT_EQ(codigos(r.secoes[1], 2), c.rcl) << nome;
        EXPECT_EQ(codigos(r.secoes[2], 3), c.limites) << nome;
    }
}

// The PDF of an SP 2021 run reads its revenue, amendment, adjusted-revenue,
// DTP and limit lines with their amounts and percentages.
TEST_F(ImpressaoRgf1, ThePdfOfAnSpRunReadsItsRevenueAndLimits)
{
    base_.db().executa("UPDATE CADCLI SET EST = 'SP'");
    // The figures depend on one another. The adjusted revenue is 50,000.00 - 500.00 - 180.00 =
    // 49,320.00, and the percentages refer to it: 60% gives 29,592.00, of which 95% is 28,112.40
    // and 90% is 26,632.80. The DTP of 2,000.00 is 4.06% of the adjusted amount, where the
    // unadjusted one would give 4.00%.
    LinhasRgf1 linhas = {
        linha(18, "DESPESA", "TOTAL LÍQUIDO (III) = ( I - II )", "2000.00"),
        linha(26, "RCL", "LIMITE DE ALERTA (VIII) =  (0,90 x VI) (inciso II do §1º do art. 59 da LRF)", "0", "26632.80", "54.00"),
        linha(19, "RCL", "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "0", "50000.00"),
        linha(22, "RCL", "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)",
              "0", "49320.00"),
        linha(20, "RCL", "(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ",
              "0", "500.00"),
        linha(21, "RCL", "(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)",
              "0", "180.00"),
        linha(23, "RCL", "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b)", "0", "2000.00", "4.06"),
        linha(24, "RCL", "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF)", "0", "29592.00", "60.00"),
        linha(25, "RCL", "LIMITE PRUDENCIAL (VII) =  (0,95 x VI) (parágrafo único do art. 22 da LRF)", "0", "28112.40", "57.00"),
    };
    for (LinhaRgf1 &l : linhas) {
        l.ANO = QStringLiteral("2021");
        l.LAYOUT_STN = QStringLiteral("N");
        // The four revenue rows have no percentage at all, which is not the same as the zero that
        // linha fills in. The report must accept the empty value in these rows.
        if (l.CODIGO >= 19 && l.CODIGO <= 22)
            l.PERC1.reset();
    }
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("rgf1sp.pdf"));
    relatorio::GravaPdf(relatorio::Monta(RelatorioRgf1(base_.db(), linhas, RotuloPeriodo(6), QStringLiteral("X"))), arquivo);
    // The whole text becomes one line, so a long description that wraps in the PDF can still be
    // found. Double spaces in the descriptions shrink to one as well, which is why the expected
    // texts below have a single space after "=".
    const QString texto = textoDoPdf(arquivo).simplified();
    // For the amendment lines a fragment of the description and the amount are looked for
    // separately, in sequence. In this catalogue the maximum limit comes before the prudential and
    // the alert, the reverse of the RS order, because its codes run 24, 25, 26.
    const char *const ordem[] = {
        "TOTAL LÍQUIDO (III) = ( I - II ) 2.000,00",
        "RECEITA CORRENTE LÍQUIDA - RCL (IV) 50.000,00",
        "emendas individuais",
        "500,00",
        "emendas de bancada",
        "180,00",
        "RECEITA CORRENTE LÍQUIDA AJUSTADA",
        "49.320,00",
        "DESPESA TOTAL COM PESSOAL - DTP (V) = (III a + III b) 2.000,00 4,06",
        "LIMITE MÁXIMO (VI) (incisos I, II e III, art. 20 da LRF) 29.592,00 60,00",
        "LIMITE PRUDENCIAL (VII) = (0,95 x VI) (parágrafo único do art. 22 da LRF) 28.112,40 57,00",
        "LIMITE DE ALERTA (VIII) = (0,90 x VI) (inciso II do §1º do art. 59 da LRF) 26.632,80 54,00",
    };
    qsizetype de = 0;
    for (const char *e : ordem) {
        // A missing text gives -1, which is below any value de can hold. The message adds the full
        // text of the PDF, so the failure shows what was really printed.
        const qsizetype i = texto.indexOf(QString::fromUtf8(e), de);
        EXPECT_GE(i, de) << e << "\n" << texto.toStdString();
        // Moves forward just on a match, so one missing text does not disturb the search for those
        // after it.
        if (i >= 0)
            de = i;
    }
}
