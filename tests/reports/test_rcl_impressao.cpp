// The printed twelve-month annex of the current-net-revenue engine: what it
// prints of a run (order, labels, unit, variants of the states), its
// signature block, note, errata and coat of arms, and the PDF read back.

#include "AnexoRcl.h"
#include "ImpressaoRcl.h"
#include "RelatorioTeste.h"

#include "FixtureRcl.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "BaseDeTeste.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rcl;
using namespace qorva::test;
using qorva::teste::dec;
using qorva::teste::textoCompleto;
using qorva::teste::textoDoPdf;

namespace {

// The amounts of a printed row, its caption first, blanks squeezed.
QString linhaDoPdf(const QString &texto, const QString &legenda)
{
    // The first line that begins with the caption wins, so the caption must be long enough to be
    // unique at the start of a line. Nothing found gives an empty string, and the comparison in
    // the test then fails.
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (l.trimmed().startsWith(legenda))
            return l.simplified();
    return {};
}

// Goes the whole way from layout to file and back, so a text counts as printed if it can be read
// from the PDF. The file name is fixed: a second call in the same folder writes over the first.
QString pdfDe(const relatorio::Relatorio &r, const QTemporaryDir &pasta)
{
    const QString arquivo = pasta.filePath(QStringLiteral("anexo.pdf"));
    relatorio::GravaPdf(relatorio::Monta(r), arquivo);
    return textoDoPdf(arquivo);
}

class ImpressaoRS : public ::testing::Test {
protected:
    ImpressaoRS() : atual_("KVOL2021.FDB"), anterior_("KVOL2020.FDB") { municipioRS(anterior_.db(), atual_.db()); }

    // Computes, stores and prints month 02; the printed report is kept.
    ResultadoRcl imprime(int divisor = 1, bool nota = false, bool errata = false)
    {
        // A new engine for each print, so that no state of an earlier run or of other options
        // carries over.
        TDM_RREO_ANEXO3 m(atual_.db(), [this] { return &anterior_.db(); },
                          {.mes = 2, .layout = Layout::Tribunal, .divisor = divisor, .notaExp = nota, .errata = errata});
        // The hook takes the place of the printer. It copies the report because the engine is
        // local and is gone when this function returns.
        m.imprime = [this](const relatorio::Relatorio &r) {
            impresso_ = r;
            ++impressoes_;
        };
        // Prints because the first argument is true, and stores because the last is false. If a
        // run is refused, impresso_ still holds the report of the run before, so callers check the
        // result first.
        return m.CALCULA_ANEXO3(true, "", false);
    }

    test::BaseDeTeste atual_;
    test::BaseDeTeste anterior_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
    relatorio::Relatorio impresso_;
    int impressoes_ = 0;
    QTemporaryDir pasta_;
};

} // namespace

TEST(RotuloMes, SixDigitsMonthThenYear)
{
    struct Caso {
        qint64 valor;
        const char *rotulo;
    };
    // The last four digits are the year and what stands before them is the month: 32021 is 3 and
    // 2021. A month outside 1 to 12, such as the 13 of 132021 or a plain 0, gives an empty label.
    for (const Caso &c : {Caso{32021, "MAR/2021"}, Caso{122020, "DEZ/2020"}, Caso{12021, "JAN/2021"},
                          Caso{22021, "FEV/2021"}, Caso{0, ""}, Caso{132021, ""}})
        EXPECT_EQ(RotuloMes(c.valor), QString::fromLatin1(c.rotulo)) << c.valor;
}

TEST_F(ImpressaoRS, ThePdfShowsTheHeadsThePeriodTheMonthsAndTheRowsInLevelAndCodeOrder)
{
    ASSERT_EQ(imprime(), ResultadoRcl::Calculado);
    ASSERT_EQ(impressoes_, 1);
    EXPECT_TRUE(sink_.entradas.empty());
    const QString texto = pdfDe(impresso_, pasta_);
    for (const char *t : {"DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA", "RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA",
                          "ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL", "MUNICÍPIO DE TESTE",
                          "PERIODO: MAR/2020 A FEV/2021", "RREO – ANEXO 3 (LRF, Art. 53, inciso I)", "R$ 1",
                          "ESPECIFICAÇÃO", "EVOLUÇÃO DA RECEITA REALIZADA NOS ÚLTIMOS 12 MESES", "(ÚLTIMOS",
                          "12 MESES)", "PREVISÃO", "ATUALIZADA", "Quombery Sistemas"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // This one-line heading belongs to the variant without the forecast column; here the heading
    // is stacked over two lines.
    EXPECT_FALSE(texto.contains("TOTAL (ULTIMOS 12 MESES)"));
    EXPECT_FALSE(texto.contains("Nota Explicativa"));
    // The twelve month labels in column order.
    // The heads, the month labels under their spanning head and the stacked heads beside them.
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("ESPECIFICAÇÃO")),
              QStringLiteral("ESPECIFICAÇÃO EVOLUÇÃO DA RECEITA REALIZADA NOS ÚLTIMOS 12 MESES TOTAL PREVISÃO"));
    // The stacked heads beside the months share this text line, which is why parts of two headings
    // follow FEV/2021.
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("MAR/2020")),
              QStringLiteral("MAR/2020 ABR/2020 MAI/2020 JUN/2020 JUL/2020 AGO/2020 SET/2020 OUT/2020 NOV/2020 "
                             "DEZ/2020 JAN/2021 FEV/2021 (ÚLTIMOS ATUALIZADA"));
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("12 MESES)")), QStringLiteral("12 MESES)"));
    // No month-header row among the rows.
    for (const QString &l : texto.split('\n'))
        EXPECT_FALSE(l.trimmed().startsWith(QStringLiteral("MESES"))) << l.toStdString();
    // Twelve amounts, total and forecast, worked out from the entries.
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("RECEITAS CORRENTES (I)")),
              "RECEITAS CORRENTES (I) 800,00 0,00 0,00 60,00 0,00 0,00 0,00 0,00 70,00 1.000,00 1.450,00 855,00 "
              "4.235,00 0,00");
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("RECEITA CORRENTE LÍQUIDA (V")),
              "RECEITA CORRENTE LÍQUIDA (V = III + IV) 800,00 0,00 0,00 60,00 0,00 0,00 0,00 0,00 0,00 900,00 "
              "1.100,00 995,00 3.855,00 0,00");
    // The loss is stored as computed (-80, 100, -300) and line V subtracts it;
    // printed as "( + )" reads it, V is III plus IV in every column.
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("IV - ( + ) PERDA")),
              "IV - ( + ) PERDA PARA O FUNDEB 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 80,00 -100,00 300,00 "
              "280,00 0,00");
    // Read together with the two rows above, the columns add up as printed: 820,00 + 80,00 =
    // 900,00 in December, 1.200,00 - 100,00 = 1.100,00 in January and 695,00 + 300,00 = 995,00 in
    // February.
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("III - SUBTOTAL")),
              "III - SUBTOTAL (III = I - II) 800,00 0,00 0,00 60,00 0,00 0,00 0,00 0,00 0,00 820,00 1.200,00 "
              "695,00 3.575,00 0,00");
    // Levels first, then code: 2 and 3 (both 2,0,0) before 5 .. 37 (2,1,0), 50 .. 54 (3,0,0) last.
    const std::vector<const char *> ordem = {
        "RECEITAS CORRENTES (I)", "(R) Deduções das Receitas Correntes", "DEDUÇÕES (II)",
        "Ativos/Inativos Poder Executivo", "Ativos/Inativos Poder Legislativo", "Contribuições Sociais Espec",
        "(-) Contribuição de Inativos", "III - SUBTOTAL", "IV - ( + ) PERDA", "RECEITA CORRENTE LÍQUIDA (V",
        "VI - Transferências Advindas", "VII - RECEITA CORRENTE LÍQUIDA AJUSTADA"};
    // Starts at -1, the value indexOf gives for a text that is not found, so a missing caption
    // fails the check in the same way as one out of order.
    qsizetype antes = -1;
    for (const char *t : ordem) {
        const qsizetype aqui = texto.indexOf(QString::fromUtf8(t));
        EXPECT_GT(aqui, antes) << t;
        antes = aqui;
    }
    std::vector<int> codigos;
    for (const relatorio::Grupo &g : impresso_.secoes.front().grupos)
        for (const relatorio::Linha &l : g.linhas)
            EXPECT_FALSE(l.oculta || l.faixa);
    // The codes are taken from a second run, neither printed nor stored, put through the same
    // selection of lines. Its list must lack code 0, the line that holds the months and serves the
    // heads.
    TDM_RREO_ANEXO3 m(atual_.db(), [this] { return &anterior_.db(); }, {.mes = 2, .layout = Layout::Tribunal});
    ASSERT_EQ(m.CALCULA_ANEXO3(false, "", true), ResultadoRcl::Calculado);
    for (const LinhaRcl &l : LinhasAnexo3(m.linhas()))
        codigos.push_back(l.CODIGO);
    EXPECT_EQ(codigos, (std::vector<int>{1, 2, 3, 5, 6, 10, 15, 20, 21, 25, 26, 30, 31, 35, 36, 37, 50, 51, 52, 53, 54}));
    // Print styles "1" and "2" make runs kept together, each with a rule under it.
    for (const relatorio::Grupo &g : impresso_.secoes.front().grupos)
        EXPECT_TRUE(g.traco && g.manterJunto);
}

TEST_F(ImpressaoRS, ThousandsPrintTheDividedAmountsWhileTheStoredRowsStayInReais)
{
    ASSERT_EQ(imprime(1000), ResultadoRcl::Calculado);
    const QString texto = pdfDe(impresso_, pasta_);
    EXPECT_TRUE(texto.contains("R$ Milhares"));
    // The line end is part of the text sought, so that an amount or unit merely beginning with "R$
    // 1" would not count as the unit for reais.
    EXPECT_FALSE(texto.contains("R$ 1\n"));
    // 855,00 / 1000 is 0,855, brought to 0,86; the total is the sum of the brought months.
    EXPECT_EQ(linhaDoPdf(texto, QStringLiteral("RECEITAS CORRENTES (I)")),
              "RECEITAS CORRENTES (I) 0,80 0,00 0,00 0,06 0,00 0,00 0,00 0,00 0,07 1,00 1,45 0,86 4,24 0,00");
    // The division is applied to what is printed; the table must go on holding 855.00 and not
    // 0.86, since rounded thousands could not be turned back into reais.
    const auto r = atual_.db().primeiro(
        "SELECT TOTAL, MES12 FROM ANEXO_RREO_03 WHERE CODIGO = 1 AND MES = '02' AND ANO = '2021' AND LAYOUT_STN = 'N'");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->decimal(0), dec("4235.00"));
    EXPECT_EQ(r->decimal(1), dec("855.00"));
}

TEST_F(ImpressaoRS, TheNoteAndTheErrataPrintWhenStoredAndAreToldWhenMissing)
{
    // Neither stored (a note of another month and one of another annex do not count).
    insere(atual_.db(), "LC101_NOTA", {{"TIPO", t("RRE")}, {"ANEXO", t("ANEXO III - RCL")}, {"PERIODO", t("3")},
                                       {"NOTAEXPLICATIVA", t("Nota de março")}});
    // Right period and report, wrong annex: together with the March note it shows that the period
    // and the annex both take part in the search.
    insere(atual_.db(), "LC101_NOTA", {{"TIPO", t("RRE")}, {"ANEXO", t("ANEXO II - PESSOAL")}, {"PERIODO", t("2")},
                                       {"NOTAEXPLICATIVA", t("Nota de outro anexo")}});
    // Right annex, wrong report type, which does the same for the errata.
    insere(atual_.db(), "PPA_LDO_NOTA", {{"TIPO", t("RGF")}, {"ANEXO", t("ANEXO III - RCL")},
                                         {"NOTAEXPLICATIVA", t("Errata de outro relatório")}});
    // A missing note or errata is told to the user but does not stop the run: it is still
    // computed, stored and printed.
    ASSERT_EQ(imprime(1, true, true), ResultadoRcl::Calculado);
    ASSERT_EQ(sink_.entradas.size(), 2u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(sink_.entradas[0].texto, "Errata não cadastrada no menu Relatórios -> Cadastro de Errata");
    EXPECT_EQ(sink_.entradas[1].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(sink_.entradas[1].texto, "Nota Explicativa não cadastrada no menu Relatórios -> Nota Explicativa");
    // The text of the laid-out report is enough for checks of absence; no file has to be written
    // for them.
    QString texto = textoCompleto(relatorio::Monta(impresso_));
    for (const char *t : {"Nota Explicativa", "Nota de março", "Nota de outro anexo", "Errata de outro relatório"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << t;

    // Both stored: each prints once, in its region, and nothing is told.
    sink_.entradas.clear();
    // The period of a note is the bare month number, "2", whereas the stored rows of the annex
    // carry "02". A note saved with the leading zero would be a different key.
    insere(atual_.db(), "LC101_NOTA", {{"TIPO", t("RRE")}, {"ANEXO", t("ANEXO III - RCL")}, {"PERIODO", t("2")},
                                       {"NOTAEXPLICATIVA", t("Valores de 2020 da base do exercício anterior.")}});
    insere(atual_.db(), "PPA_LDO_NOTA", {{"TIPO", t("RRE")}, {"ANEXO", t("ANEXO III - RCL")},
                                         {"NOTAEXPLICATIVA", t("Onde se lê X, leia-se Y.")}});
    ASSERT_EQ(imprime(1, true, true), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    texto = pdfDe(impresso_, pasta_);
    EXPECT_TRUE(texto.contains("Nota Explicativa"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valores de 2020 da base do exercício anterior.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Onde se lê X, leia-se Y.")));

    // Not asked for: neither region, nothing told.
    ASSERT_EQ(imprime(), ResultadoRcl::Calculado);
    // The note and the errata are still in the tables at this point, so their absence from the
    // print comes from the options alone.
    EXPECT_TRUE(sink_.entradas.empty());
    texto = textoCompleto(relatorio::Monta(impresso_));
    EXPECT_FALSE(texto.contains("Nota Explicativa"));
    EXPECT_FALSE(texto.contains(QStringLiteral("leia-se")));
}

TEST_F(ImpressaoRS, SignatureBlocksShowTheChosenBlockAndOnlyItsSigningNames)
{
    struct Caso {
        const char *assina; // ASSINA1 .. ASSINA5
        std::size_t colunas;
        std::vector<int> nomes;
    };
    // The block is chosen by the highest flags: ASSINA5 gives five columns, otherwise ASSINA4
    // gives four, otherwise there are three. A signer within the block whose flag is N leaves an
    // empty column, so "NSNNN" has three columns and a single name.
    const Caso casos[] = {
        {"SNSSS", 5, {1, 3, 4, 5}}, // ASSINA5: the five-signer block
        {"SSNSN", 4, {1, 2, 4}},    // ASSINA4 alone: four
        {"SSSNN", 3, {1, 2, 3}},    // neither: three
        {"NSNNN", 3, {2}},
    };
    test::Colunas linha = {{"ID", n(1)}};
    static const char *const nomes[] = {"NOME1", "NOME2", "NOME3", "NOME4", "NOME5"};
    // The third column is CPF13, out of step with its neighbours, so these names cannot be built
    // from the counter.
    static const char *const cpfs[] = {"CPF1", "CPF2", "CPF13", "CPF4", "CPF5"};
    static const char *const cargos[] = {"CARGO1", "CARGO2", "CARGO3", "CARGO4", "CARGO5"};
    // Name, CPF and post all carry the signer's number, which lets the checks below tell whose
    // data was printed.
    for (int k = 0; k < 5; ++k) {
        linha.push_back({nomes[k], t(QStringLiteral("ASSINANTE %1").arg(k + 1))});
        linha.push_back({cpfs[k], t(QStringLiteral("000.000.000-0%1").arg(k + 1))});
        linha.push_back({cargos[k], t(QStringLiteral("CARGO %1").arg(k + 1))});
    }
    insere(atual_.db(), "PARAMRELATORIO", linha);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.assina);
        // The row with the five signers stays the same and just the flags change, so a name
        // missing from the print is missing because of its flag.
        atual_.db().executa(db::Sql("UPDATE PARAMRELATORIO SET ASSINA1 = ?, ASSINA2 = ?, ASSINA3 = ?, ASSINA4 = ?, "
                                    "ASSINA5 = ?",
                                    {QString(c.assina[0]), QString(c.assina[1]), QString(c.assina[2]),
                                     QString(c.assina[3]), QString(c.assina[4])}));
        const auto assinantes = Assinantes(TdmSTN(atual_.db()).cdsPARAM());
        EXPECT_EQ(assinantes.size(), c.colunas);
        ASSERT_EQ(imprime(), ResultadoRcl::Calculado);
        const QString texto = textoCompleto(relatorio::Monta(impresso_));
        // The three texts of a signer must come and go together: a CPF or a post left under an
        // empty signature would fail here.
        for (int k = 1; k <= 5; ++k) {
            const bool assina = std::find(c.nomes.begin(), c.nomes.end(), k) != c.nomes.end();
            EXPECT_EQ(texto.contains(QStringLiteral("ASSINANTE %1").arg(k)), assina) << k;
            EXPECT_EQ(texto.contains(QStringLiteral("CARGO %1").arg(k)), assina) << k;
            EXPECT_EQ(texto.contains(QStringLiteral("CPF: 000.000.000-0%1").arg(k)), assina) << k;
        }
        // The first section is the table of the annex and the second the signature block, whose
        // column count must agree with what Assinantes returned.
        ASSERT_EQ(impresso_.secoes.size(), 2u);
        EXPECT_EQ(impresso_.secoes[1].colunas.size(), c.colunas);
    }
}

TEST_F(ImpressaoRS, TheCoatOfArmsIsTheClientsPictureWhenTheFlagSaysSo)
{
    // MOSTRA stays at N in the three cases, including the one that prints the picture, so the
    // decision rests with BRASAO_STN and not with this flag.
    insere(atual_.db(), "LOGO", {{"LOGO", teste::logoPng()}, {"MOSTRA", t("N")}});
    struct Caso {
        const char *brasao; // nullptr: no PARAMSTN row
        bool figura;
    };
    for (const Caso &c : {Caso{nullptr, false}, Caso{"N", false}, Caso{"S", true}}) {
        // Clears the row of the case before, so that there is at most one and the case without a
        // row is really without it. A missing row counts as N.
        atual_.db().executa("DELETE FROM PARAMSTN");
        if (c.brasao)
            insere(atual_.db(), "PARAMSTN", {{"BRASAO_STN", t(c.brasao)}});
        ASSERT_EQ(imprime(), ResultadoRcl::Calculado);
        EXPECT_EQ(!impresso_.logo.isEmpty(), c.figura) << (c.brasao ? c.brasao : "-");
        bool figura = false;
        const relatorio::RelatorioMontado m = relatorio::Monta(impresso_);
        // Having the picture in the report is not enough: it must also appear among the items laid
        // out on the first page.
        for (const auto &i : m.paginas.front().itens)
            figura = figura || i.tipo == relatorio::ItemMontado::Tipo::Figura;
        EXPECT_EQ(figura, c.figura);
    }
}

// The variants of the states, on rows of a run laid out as the court's
// layouts of SP and RO number them.
TEST_F(ImpressaoRS, SpHidesTheForecastAndBarsItsSumsRoHidesTheRowsItsFlagsTurnOff)
{
    // Builds a row with one level for all, so the code alone decides the order. The 777.00 appears
    // in no other column, which makes its text in the print a reliable sign that the forecast
    // column is there.
    auto linha = [](int codigo, const char *descricao, const char *filtro, const char *valor) {
        LinhaRcl l;
        l.NIVEL_1 = 1;
        l.CODIGO = codigo;
        l.DESCRICAO = QString::fromUtf8(descricao);
        l.FILTRO = QString::fromLatin1(filtro);
        l.TIPO_IMPRESSAO = QStringLiteral("1");
        l.mes(12) = dec(valor);
        l.TOTAL = dec(valor);
        l.DOT_ATUAL = dec("777.00");
        return l;
    };
    // Filled by hand and passed straight to the report, without a run: the rows need not agree
    // with the entries in the database, and the sum is not recomputed.
    EntradaAnexo3 e;
    e.linhas = {linha(1, "RECEITAS CORRENTES", "SQL", "100.00"), linha(29, "IRRF DOS ATIVOS", "SQL", "10.00"),
                linha(30, "PACS E PSF", "SQL", "20.00"), linha(31, "RECEITA CORRENTE LÍQUIDA", "SOMA", "70.00")};
    e.MES = 2;
    e.Ano = 2021;
    e.NomeCliente = QStringLiteral("MUNICÍPIO DE TESTE");
    // The IRRF flag is off in the four cases, yet just RO drops the row; in SP and RS the same
    // flag must have no effect.
    e.RCL_IRRF = false;
    e.RCL_PACS = true;
    struct Caso {
        const char *uf;
        const char *layout;
        bool previsao;
        std::vector<QString> ausentes;
        bool faixaNaSoma;
    };
    const Caso casos[] = {
        {"SP", "N", false, {}, true},
        {"SP", "S", true, {}, false},
        {"RO", "N", true, {QStringLiteral("IRRF DOS ATIVOS")}, false},
        {"RS", "N", true, {}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.uf) + c.layout);
        // The print as the model of the state and layout has it.
        const auto modelo = EscolheModelo(2021, *LayoutDaLetra(QString::fromLatin1(c.layout)), QString::fromLatin1(c.uf));
        ASSERT_TRUE(modelo);
        // The variant comes from the model chosen by year, layout and state, so this also checks
        // that EscolheModelo picks the right one. SP under the letter S prints like the standard,
        // with forecast and without a bar.
        e.impressao = modelo->impressao;
        const relatorio::Relatorio r = RelatorioAnexo3(atual_.db(), e);
        const QString texto = textoCompleto(relatorio::Monta(r));
        EXPECT_EQ(texto.contains(QStringLiteral("PREVISÃO")), c.previsao);
        EXPECT_EQ(texto.contains(QStringLiteral("ATUALIZADA")), c.previsao);
        EXPECT_EQ(texto.contains(QStringLiteral("777,00")), c.previsao);
        EXPECT_EQ(texto.contains(QStringLiteral("(ÚLTIMOS")), c.previsao);
        EXPECT_EQ(texto.contains(QStringLiteral("TOTAL (ULTIMOS 12 MESES)")), !c.previsao);
        // The caption, twelve months and the total make 14 columns; the forecast is the fifteenth.
        EXPECT_EQ(r.secoes.front().colunas.size(), c.previsao ? 15u : 14u);
        for (const char *d : {"RECEITAS CORRENTES", "IRRF DOS ATIVOS", "PACS E PSF", "RECEITA CORRENTE LÍQUIDA"}) {
            const QString legenda = QString::fromUtf8(d);
            const bool ausente = std::find(c.ausentes.begin(), c.ausentes.end(), legenda) != c.ausentes.end();
            EXPECT_EQ(texto.contains(legenda), !ausente) << d;
        }
        const auto &linhas = r.secoes.front().grupos.front().linhas;
        // Also holds for RO, whose IRRF row does not print: a hidden row stays in the group, so
        // the positions used below are the same in each case.
        ASSERT_EQ(linhas.size(), 4u);
        EXPECT_EQ(linhas[3].faixa, c.faixaNaSoma);
        EXPECT_FALSE(linhas[0].faixa);
    }
    // RO with PACS off hides row 30 too.
    e.impressao = EscolheModelo(2021, Layout::Tribunal, QStringLiteral("RO"))->impressao;
    // The flags are swapped against the loop above, which shows that each one governs its own row
    // and that a row hidden before comes back.
    e.RCL_IRRF = true;
    e.RCL_PACS = false;
    const QString texto = textoCompleto(relatorio::Monta(RelatorioAnexo3(atual_.db(), e)));
    EXPECT_TRUE(texto.contains(QStringLiteral("IRRF DOS ATIVOS")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PACS E PSF")));
}

TEST(CriaXmlPi, StoresTheLinkFileOnceWithItsEmptyLinks)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    municipio(base.db(), 2021);
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo s(&sink);
    // The second call finds the file already stored and must leave it as it is; another insert
    // would show as a second row below.
    for (int vez = 0; vez < 2; ++vez) {
        TDM_RREO_ANEXO3 m(base.db(), [] { return nullptr; }, {.mes = 12, .layout = Layout::Tribunal, .apaga = false});
        m.CRIA_XML_PI();
    }
    const auto rows = base.db().consulta("SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].texto(0), "DESPSA_PESSOAL_PI.XML");
    const QByteArray xml = rows[0].bytes(1);
    // Read with the parser used for imported files, so the packet written here is one that the
    // program can load again.
    const auto lido = LeDataPacket(xml);
    ASSERT_TRUE(lido);
    ASSERT_EQ(lido->size(), 1u);
    EXPECT_EQ(lido->front().at("SEQ"), "1");
    EXPECT_EQ(lido->front().at("DESCRICAO"), "Receitas PSF e PACS");
    EXPECT_EQ(lido->front().at("CONTAS"), "");
    // The columns as declared: the links hold what a user will type there.
    EXPECT_TRUE(xml.contains("attrname=\"SEQ\" fieldtype=\"i4\""));
    EXPECT_TRUE(xml.contains("attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"80\""));
    EXPECT_TRUE(xml.contains("attrname=\"CONTAS\" fieldtype=\"string\" WIDTH=\"255\""));
    EXPECT_TRUE(sink.entradas.empty());
}
