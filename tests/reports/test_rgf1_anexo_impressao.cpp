// The personnel-expenditure engine's own printed annex on a real database:
// a national-layout municipality of 2021 printed for March, its captions,
// month labels, rows and limits read back from the PDF; the unit, the
// entity filters, the signature blocks, the note and the errata; RO's hidden
// lines and the RS court layout's refusal. Figures worked out by hand.

#include "AnexoRgf1.h"
#include "ImpressaoAnexoRgf1.h"
#include "RelatorioTeste.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "BaseDeTeste.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using test::insere;
using test::n;
using test::t;
using test::v;
using qorva::teste::textoCompleto;
using qorva::teste::textoDoPdf;

namespace {

// The amounts printed on the line that starts with the caption.
QStringList valoresDaLinha(const QString &texto, const QString &legenda)
{
    // Brazilian format only: optional minus, digits and thousands dots, then a comma and exactly
    // two decimals. "1.900,00" and "0,00" match; "(I-II)" or "2020" do not, so leftover caption
    // words never count as amounts.
    static const QRegularExpression valor(QStringLiteral("^-?[0-9.]+,[0-9]{2}$"));
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (l.trimmed().startsWith(legenda)) {
            // The caption is tested on the trimmed line but cut from the simplified one. The
            // lengths agree because captions are passed with single spaces; one with a double
            // space would be cut at the wrong place.
            QStringList r;
            // A caption may be only the beginning of the printed one: whatever text follows it is
            // split into words and dropped by the pattern, leaving the amounts in column order.
            for (const QString &p : l.simplified().mid(legenda.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (valor.match(p).hasMatch())
                    r << p;
            return r;
        }
    // A marker instead of an empty list, so that a missing line and a line printed without amounts
    // fail differently. No expected list equals it.
    return {QStringLiteral("(linha ausente)")};
}

// Gives the first line that starts with the text, with every run of blanks reduced to one space,
// so expectations need not know the PDF's column spacing. An absent line gives an empty string,
// which then fails the caller's comparison.
QString linhaDoPdf(const QString &texto, const QString &inicio)
{
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (l.simplified().startsWith(inicio))
            return l.simplified();
    return {};
}

// A national-layout (any state) municipality of 2021 without the previous
// year's database: the city hall's pay of 1,000.00 liquidated in March 2021,
// 100.00 a month typed for 2020 on line 3 (each filter), and the stored
// current net revenue of March, 20,000.00.
class ImpressaoAnexo : public ::testing::Test {
protected:
    // The body runs after every member is built, so the message sink is already in place while the
    // data is inserted. The UPDATE of CADCLI has no WHERE and reaches only rows that exist by
    // then, hence its place after cadastro.
    ImpressaoAnexo() : base_("KVOL2021.FDB")
    {
        auto &c = base_.db();
        cadastro(c, 2021);
        c.executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'SC'")));
        liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "1000.00");
        // Twelve months are typed for 2020, but the window of a March 2021 print starts in April
        // 2020: only nine of them count, 9 x 100.00 = 900.00, and the 1,000.00 of March brings the
        // total to 1,900.00.
        const std::vector<const char *> cem(12, "100.00");
        for (const char *e : {"C", "E", "L"})
            digitada(c, 3, 2020, e, cem, nullptr, "S");
        rclGravada(c, 29, "03", 2021, "20000.00", "S");
    }

    // Computes March (not stored) and prints it through the engine's hook;
    // the printed report is kept in impresso_.
    ResultadoRgf1 imprime(const char *entidade = "C", int divisor = 1, bool nota = false, bool errata = false,
                          const char *layout = "S")
    {
        // Both letter lookups are dereferenced without a test, so callers must pass letters that
        // exist as a layout and as an entity filter.
        PedidoRgf1 p;
        p.layout = *rcl::LayoutDaLetra(QString::fromLatin1(layout));
        p.mes = 3;
        p.filtro = *FiltroDaLetra(QString::fromLatin1(entidade));
        p.divisor = divisor;
        p.notaExp = nota;
        p.errata = errata;
        // The second callback throws, so a run that asks for the definitions connection fails the
        // test instead of quietly reading something else.
        TDM_RGF_ANEXO1 m(base_.db(), [] { return nullptr; },
                         []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
        // The count restarts with each call, but impresso_ does not: if a run printed nothing, the
        // previous report would still be there. Check the result or the count before reading it.
        impressoes_ = 0;
        // The engine is local to this call. Copying the report into the fixture is what lets the
        // tests inspect it after the engine is gone.
        m.imprime = ImpressaoPara([this](const relatorio::Relatorio &r) {
            impresso_ = r;
            ++impressoes_;
        });
        return m.CALCULA_ANEXO_RGF1(true, true).resultado;
    }

    // Lays out the last kept report, writes it and reads its text back. The path is the same on
    // every call and impresso_ is replaced by the next print, so a test comparing two prints must
    // call this between them.
    QString pdf()
    {
        const QString arquivo = pasta_.filePath(QStringLiteral("anexo.pdf"));
        relatorio::GravaPdf(relatorio::Monta(impresso_), arquivo);
        return textoDoPdf(arquivo);
    }

    // Joins the recorded messages as failure text for the assertions, so an unexpected result
    // shows what the engine told the user.
    std::string mensagens() const
    {
        std::string s;
        for (const auto &e : sink_.entradas)
            s += " " + e.texto.toStdString();
        return s;
    }

    test::BaseDeTeste base_;
    DestinoMensagensGravadas sink_;
    // Must stay declared after sink_: it takes the sink's address, and members are destroyed in
    // reverse order, so the redirection ends before the sink does.
    DestinoMensagensNoEscopo scoped_{&sink_};
    relatorio::Relatorio impresso_;
    int impressoes_ = 0;
    // Removed with its contents when the fixture is destroyed. Each test has its own fixture, so
    // no PDF is left for another test to read.
    QTemporaryDir pasta_;
};

} // namespace

// Consolidated March 2021: April 2020 to March 2021. Line 3 (and its sums 2,
// 1 and 16): 100.00 for April to December 2020 (MES1..MES9), nothing in
// January and February, 1,000.00 in March; total 1,900.00. RCL 20,000.00,
// no amendments: adjusted 20,000.00; DTP 1,900.00 = 9.50 %; maximum (60 %)
// 12,000.00; prudential (57 %) 11,400.00; alert (54 %) 10,800.00. A stored
// older row of the month is neither printed nor deleted.
TEST_F(ImpressaoAnexo, NationalMarchPrintsTheRunsRowsUnderItsCaptions)
{
    insere(base_.db(), "ANEXO_RGF_01",
           {{"CODIGO", n(3)}, {"NIVEL_1", n(1)}, {"NIVEL_2", n(1)}, {"NIVEL_3", n(10)}, {"MES", t("03")},
            {"ANO", t("2021")}, {"TIPO_ENTIDADE", t("C")}, {"LAYOUT_STN", t("S")}, {"TIPO_RELATORIO", t("DESPESA")},
            {"FILTRO", t("SQL")}, {"DESCRICAO", t("LINHA GRAVADA ANTIGA")}, {"MES12", v("999.00")}});
    ASSERT_EQ(imprime(), ResultadoRgf1::Calculado) << mensagens();
    ASSERT_EQ(impressoes_, 1);
    EXPECT_TRUE(sink_.entradas.empty()) << mensagens();
    const QString texto = pdf();
    for (const char *s : {"RELATÓRIO DE GESTÃO FISCAL", "ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL",
                          "DEMONSTRATIVO CONSOLIDADO DA DESPESA COM PESSOAL", "ABR/2020 A MAR/2021",
                          "MUNICÍPIO DE TESTE", "RGF – ANEXO 1 (LRF, art. 55, inciso I, alínea \"a\")", "R$ 1",
                          "DESPESA COM PESSOAL", "DESPESAS EXECUTADAS (últimos 12 meses)", "LIQUIDADAS", "TOTAL",
                          "(últimos 12", "INSCRITAS EM", "PROCESSADOS", "APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL",
                          "% SOBRE RCL", "Nota:", "2 - A Câmara Municipal não gastará mais de setenta por cento"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
    // Each text belongs to something this print must not have: the thousands unit with a divisor
    // of 1, the stored row's caption and amount, and the note that was not asked for. The search
    // is case sensitive, so "MESES" does not clash with the heading's "meses".
    for (const char *s : {"R$ Milhares", "LINHA GRAVADA ANTIGA", "999,00", "MESES", "Nota Explicativa"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(s))) << s;
    // The twelve labels in column order, the stacked headings beside them.
    EXPECT_TRUE(linhaDoPdf(texto, QStringLiteral("ABR/2020 MAI"))
                    .startsWith(QStringLiteral("ABR/2020 MAI/2020 JUN/2020 JUL/2020 AGO/2020 SET/2020 OUT/2020 "
                                               "NOV/2020 DEZ/2020 JAN/2021 FEV/2021 MAR/2021 (últimos 12")))
        << linhaDoPdf(texto, QStringLiteral("ABR/2020 MAI")).toStdString();

    // Fourteen amounts: the twelve months, their total, and the separate column of inscribed
    // amounts, which stays at 0,00 because the fixture has none.
    const QStringList linha3 = {"100,00", "100,00", "100,00", "100,00", "100,00", "100,00", "100,00",
                                "100,00", "100,00", "0,00",   "0,00",   "1.000,00", "1.900,00", "0,00"};
    const QStringList zeros(14, QStringLiteral("0,00"));
    struct Caso {
        const char *legenda;
        QStringList valores;
    };
    const Caso casos[] = {
        {"DESPESA BRUTA COM PESSOAL(I)", linha3},
        {"Pessoal Ativo", linha3},
        {"Vencimentos, Vantagens e Outras Despesas", linha3},
        {"Obrigações Patronais", zeros},
        {"DESPESAS NÃO COMPUTADAS (II)", zeros},
        {"DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)", linha3},
        {"RECEITA CORRENTE LÍQUIDA - RCL (IV)", {"20.000,00"}},
        {"(-) Transferências obrigatórias da União relativas às emendas individuais", {"0,00"}},
        {"RECEITA CORRENTE LÍQUIDA AJUSTADA", {"20.000,00"}},
        {"DESPESA TOTAL COM PESSOAL - DTP (VIII)", {"1.900,00", "9,50"}},
        {"LIMITE MÁXIMO (IX)", {"12.000,00", "60,00"}},
        {"LIMITE PRUDENCIAL (X)", {"11.400,00", "57,00"}},
        {"LIMITE DE ALERTA (XI)", {"10.800,00", "54,00"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(valoresDaLinha(texto, QString::fromUtf8(c.legenda)), c.valores) << c.legenda;

    // Levels, then code: line 25 (2, 5, 0) after 15 and before 16; the limits after the expenditure.
    const char *ordem[] = {"DESPESA BRUTA COM PESSOAL(I)", "Pessoal Ativo", "Vencimentos, Vantagens",
                           "Pessoal Inativo e Pensionistas", "Outras despesas de pessoal", "DESPESAS NÃO COMPUTADAS",
                           "Inativos e Pensionistas com Recursos Vinculados",
                           "Despesa com Pessoal não Executada", "DESPESA LÍQUIDA COM PESSOAL",
                           "RECEITA CORRENTE LÍQUIDA - RCL (IV)", "DESPESA TOTAL COM PESSOAL", "LIMITE DE ALERTA",
                           "Nota:"};
    // Starting at -1 makes one comparison check both presence and order: indexOf gives -1 for a
    // missing caption, which is not greater than any earlier position. Only the first occurrence
    // of each text counts.
    qsizetype antes = -1;
    for (const char *s : ordem) {
        const qsizetype aqui = texto.indexOf(QString::fromUtf8(s));
        EXPECT_GT(aqui, antes) << s;
        antes = aqui;
    }
    // Print styles "1" and "2" of the expenditure: two groups, each kept together with a rule.
    ASSERT_FALSE(impresso_.secoes.empty());
    // The exact size is asserted first because the loop below would pass without checking anything
    // if there were no groups.
    ASSERT_EQ(impresso_.secoes.front().grupos.size(), 2u);
    for (const relatorio::Grupo &g : impresso_.secoes.front().grupos)
        EXPECT_TRUE(g.traco && g.manterJunto);

    // Nothing stored, nothing deleted: the older row is still the month's only one.
    const auto r = base_.db().primeiro(db::Sql(QStringLiteral("SELECT COUNT(*) FROM ANEXO_RGF_01 WHERE ANO = '2021'")));
    // The count filters by year alone, so a row stored for 2021 under any month, entity or layout
    // would raise it above 1, and a deletion would bring it to 0.
    EXPECT_EQ(r->inteiro(0), 1);
}

// Only the amounts are divided: 100.00 becomes 0,10, the total 1,900.00 becomes 1,90 and the
// revenue 20,000.00 becomes 20,00. Percentages are ratios of two amounts in the same unit, so 9,50
// and 60,00 stay as in the print in units.
TEST_F(ImpressaoAnexo, ThousandsPrintTheRunsAmountsInThousands)
{
    ASSERT_EQ(imprime("C", 1000), ResultadoRgf1::Calculado) << mensagens();
    const QString texto = pdf();
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ Milhares")));
    EXPECT_EQ(valoresDaLinha(texto, QStringLiteral("Vencimentos, Vantagens e Outras Despesas")),
              QStringList({"0,10", "0,10", "0,10", "0,10", "0,10", "0,10", "0,10", "0,10", "0,10", "0,00", "0,00",
                           "1,00", "1,90", "0,00"}));
    EXPECT_EQ(valoresDaLinha(texto, QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (IV)")), QStringList({"20,00"}));
    EXPECT_EQ(valoresDaLinha(texto, QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP (VIII)")),
              QStringList({"1,90", "9,50"}));
    EXPECT_EQ(valoresDaLinha(texto, QStringLiteral("LIMITE MÁXIMO (IX)")), QStringList({"12,00", "60,00"}));
}

TEST_F(ImpressaoAnexo, TheEntityFilterChoosesTitleAndEntity)
{
    // The order matters: the PDF checks after the loop read the last report kept, so the "L" case
    // must remain the last one.
    struct Caso {
        const char *filtro, *titulo, *entidade;
    } casos[] = {
        {"C", "DEMONSTRATIVO CONSOLIDADO DA DESPESA COM PESSOAL", "MUNICÍPIO DE TESTE"},
        {"E", "DEMONSTRATIVO DA DESPESA COM PESSOAL", "MUNICÍPIO DE TESTE"},
        {"L", "DEMONSTRATIVO DA DESPESA COM PESSOAL", "CÂMARA"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filtro);
        ASSERT_EQ(imprime(c.filtro), ResultadoRgf1::Calculado) << mensagens();
        EXPECT_EQ(impresso_.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(impresso_.entidade.nome, QString::fromUtf8(c.entidade));
        // Checks the rule in both directions: the consolidated title appears with filter "C" and
        // with no other.
        EXPECT_EQ(impresso_.titulo == QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DESPESA COM PESSOAL"),
                  QLatin1String(c.filtro) == QLatin1String("C"));
    }
    const QString texto = pdf(); // the legislative one
    EXPECT_TRUE(texto.contains(QStringLiteral("CÂMARA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("CONSOLIDADO")));
}

TEST_F(ImpressaoAnexo, SignatureBlocksByTheFlags)
{
    struct Caso {
        const char *assina; // ASSINA1 .. ASSINA5; ' ' for a null flag
        std::size_t colunas;
        std::vector<int> nomes;
    };
    // In each case the number of columns is the position of the last flag that is not "N", while
    // names appear only for "S". "SNSSN" gives four columns and three names, with position 2 left
    // unsigned; "SSS N" gives four columns because the null flag keeps its place, though nobody
    // signs there.
    const Caso casos[] = {
        {"SSSSN", 4, {1, 2, 3, 4}}, {"SSSNN", 3, {1, 2, 3}}, {"SSNNN", 2, {1, 2}},
        {"SNSSN", 4, {1, 3, 4}},    {"SNSNS", 5, {1, 3, 5}}, {"SSS N", 4, {1, 2, 3}}, // a null flag 4 is not "N"
        {"NSNSN", 4, {2, 4}},
    };
    test::Colunas linha = {{"ID", n(1)}};
    static const char *const nomes[] = {"NOME1", "NOME2", "NOME3", "NOME4", "NOME5"};
    // Listed by hand because the third column is CPF13, a name that a prefix plus the loop's
    // number would not give.
    static const char *const cpfs[] = {"CPF1", "CPF2", "CPF13", "CPF4", "CPF5"};
    static const char *const cargos[] = {"CARGO1", "CARGO2", "CARGO3", "CARGO4", "CARGO5"};
    for (int k = 0; k < 5; ++k) {
        linha.push_back({nomes[k], t(QStringLiteral("ASSINANTE %1").arg(k + 1))});
        linha.push_back({cpfs[k], t(QStringLiteral("000.000.000-0%1").arg(k + 1))});
        linha.push_back({cargos[k], t(QStringLiteral("CARGO %1").arg(k + 1))});
    }
    // One row with all five signers filled in serves every case. Only the flags change afterwards,
    // so a signer missing from the print is missing because of its flag and not for lack of data.
    insere(base_.db(), "PARAMRELATORIO", linha);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.assina);
        db::Valores flags;
        // A blank in the case becomes a null value, not a text with a space. The values are bound
        // by position, so their order must follow ASSINA1 to ASSINA5 in the UPDATE.
        for (int k = 0; k < 5; ++k)
            flags.push_back(c.assina[k] == ' ' ? db::Valor{} : db::Valor{QString(QChar::fromLatin1(c.assina[k]))});
        base_.db().executa(db::Sql(QStringLiteral("UPDATE PARAMRELATORIO SET ASSINA1 = ?, ASSINA2 = ?, ASSINA3 = ?, "
                                                  "ASSINA4 = ?, ASSINA5 = ?"),
                                   flags));
        ASSERT_EQ(imprime(), ResultadoRgf1::Calculado) << mensagens();
        const QString texto = textoCompleto(relatorio::Monta(impresso_));
        for (int k = 1; k <= 5; ++k) {
            // Every signer is checked, present or absent, so a block printed by mistake fails as
            // surely as a missing one. Name, position and CPF must come and go together.
            const bool assina = std::find(c.nomes.begin(), c.nomes.end(), k) != c.nomes.end();
            EXPECT_EQ(texto.contains(QStringLiteral("ASSINANTE %1").arg(k)), assina) << k;
            EXPECT_EQ(texto.contains(QStringLiteral("CARGO %1").arg(k)), assina) << k;
            EXPECT_EQ(texto.contains(QStringLiteral("CPF: 000.000.000-0%1").arg(k)), assina) << k;
        }
        // Expenditure, limits, the fixed note, then the signatures.
        ASSERT_EQ(impresso_.secoes.size(), 4u);
        // The signatures are the fourth section, and the size asserted just before is what keeps
        // this index within range.
        EXPECT_EQ(impresso_.secoes[3].colunas.size(), c.colunas);
    }
}

TEST_F(ImpressaoAnexo, NoteAndErrataPrintWhenStoredAndAreWarnedWhenMissing)
{
    // Neither stored for the annex and month (another month, another annex, another report type do not count).
    insere(base_.db(), "LC101_NOTA", {{"TIPO", t("RGF")}, {"ANEXO", t("ANEXO I - PESSOAL")}, {"PERIODO", t("4")},
                                      {"NOTAEXPLICATIVA", t("Nota de abril")}});
    // Each of these three rows differs from a valid one in a single field: the period (4 instead
    // of 3), the report type (RRE instead of RGF) or the annex (II instead of I). A lookup that
    // ignored that field would print the wrong text.
    insere(base_.db(), "LC101_NOTA", {{"TIPO", t("RRE")}, {"ANEXO", t("ANEXO I - PESSOAL")}, {"PERIODO", t("3")},
                                      {"NOTAEXPLICATIVA", t("Nota do RREO")}});
    insere(base_.db(), "PPA_LDO_NOTA", {{"TIPO", t("RGF")}, {"ANEXO", t("ANEXO II - OUTRO")},
                                        {"NOTAEXPLICATIVA", t("Errata de outro anexo")}});
    ASSERT_EQ(imprime("C", 1, true, true), ResultadoRgf1::Calculado) << mensagens();
    ASSERT_EQ(impressoes_, 1);
    // A missing text is a warning and not a refusal: the report was printed once all the same. The
    // order is fixed, first the note and then the errata.
    ASSERT_EQ(sink_.entradas.size(), 2u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(sink_.entradas[0].texto, "Nota Explicativa não cadastrada no menu Relatórios -> Nota Explicativa");
    EXPECT_EQ(sink_.entradas[1].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(sink_.entradas[1].texto, "Errata não cadastrada no menu Relatórios -> Cadastro de Errata");
    QString texto = textoCompleto(relatorio::Monta(impresso_));
    for (const char *s : {"Nota Explicativa", "Nota de abril", "Nota do RREO", "Errata de outro anexo"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(s))) << s;

    // Both stored (the note under the month without its leading zero): each prints, nothing told.
    sink_.entradas.clear();
    // The rows that do not match are still in the tables, so the lookup has to pick the right one
    // among them and not simply the only one there.
    insere(base_.db(), "LC101_NOTA", {{"TIPO", t("RGF")}, {"ANEXO", t("ANEXO I - PESSOAL")}, {"PERIODO", t("3")},
                                      {"NOTAEXPLICATIVA", t("Março sem a folha de 2020.")}});
    insere(base_.db(), "PPA_LDO_NOTA", {{"TIPO", t("RGF")}, {"ANEXO", t("ANEXO I - PESSOAL")},
                                        {"NOTAEXPLICATIVA", t("Onde se lê X, leia-se Y.")}});
    ASSERT_EQ(imprime("C", 1, true, true), ResultadoRgf1::Calculado) << mensagens();
    EXPECT_TRUE(sink_.entradas.empty()) << mensagens();
    texto = pdf();
    for (const char *s : {"Nota Explicativa", "Março sem a folha de 2020.", "Onde se lê X, leia-se Y."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;

    // Not asked for: neither, nothing told.
    ASSERT_EQ(imprime(), ResultadoRgf1::Calculado);
    // Both texts are still stored at this point, so their absence below comes from the request's
    // flags alone. The sink needs no clearing because the previous print left it empty.
    EXPECT_TRUE(sink_.entradas.empty()) << mensagens();
    texto = textoCompleto(relatorio::Monta(impresso_));
    EXPECT_FALSE(texto.contains(QStringLiteral("Nota Explicativa")));
    EXPECT_FALSE(texto.contains(QStringLiteral("leia-se")));
}

// Each print of one engine chooses its captions from what is stored when it
// prints: a note stored after the first print is carried by the second.
TEST_F(ImpressaoAnexo, EachPrintOfOneEngineChoosesItsOwnCaptions)
{
    // The engine is built here and not through imprime(), which makes a new one on every call:
    // captions remembered from a first print would never show up that way.
    PedidoRgf1 p;
    p.layout = rcl::Layout::Stn;
    p.mes = 3;
    p.filtro = FiltroEntidade::Consolidado;
    p.notaExp = true;
    TDM_RGF_ANEXO1 m(base_.db(), [] { return nullptr; },
                     []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
    // One hook serves both runs and nothing resets the counter between them, so the 2 expected at
    // the end is the sum of the two prints.
    m.imprime = ImpressaoPara([this](const relatorio::Relatorio &r) {
        impresso_ = r;
        ++impressoes_;
    });
    const QString nota = QStringLiteral("Março sem a folha de 2020.");
    ASSERT_EQ(m.CALCULA_ANEXO_RGF1(true, true).resultado, ResultadoRgf1::Calculado) << mensagens();
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].texto, "Nota Explicativa não cadastrada no menu Relatórios -> Nota Explicativa");
    // Read before the second run, which replaces impresso_.
    EXPECT_FALSE(pdf().contains(nota));

    // The sink accumulates during the whole test. Without this, the first run's warning would
    // still be there and the second run would seem to have given it.
    sink_.entradas.clear();
    insere(base_.db(), "LC101_NOTA", {{"TIPO", t("RGF")}, {"ANEXO", t("ANEXO I - PESSOAL")}, {"PERIODO", t("3")},
                                      {"NOTAEXPLICATIVA", t("Março sem a folha de 2020.")}});
    ASSERT_EQ(m.CALCULA_ANEXO_RGF1(true, true).resultado, ResultadoRgf1::Calculado) << mensagens();
    EXPECT_EQ(impressoes_, 2);
    EXPECT_TRUE(sink_.entradas.empty()) << mensagens();
    EXPECT_TRUE(pdf().contains(nota));
}

// The RS court layout has no month-header row: refused with its warning,
// nothing printed and no trajectory kept.
TEST_F(ImpressaoAnexo, TheRSCourtLayoutIsRefused)
{
    base_.db().executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'RS'")));
    PedidoRgf1 p;
    p.mes = 4;
    p.filtro = FiltroEntidade::Consolidado;
    TDM_RGF_ANEXO1 m(base_.db(), [] { return nullptr; },
                     []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
    // The printer is called directly, with a default-built run and no calculation. A refusal is an
    // empty optional plus one warning, so the caller must test the return before using it.
    ImpressaoAnexoRgf1 impressao(m.contexto(), m.servicos());
    EXPECT_FALSE(impressao.IMPRIMIR(ApuracaoRgf1{}).has_value());
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(sink_.entradas[0].texto, QStringLiteral("Impressão de doze meses não disponível para o modelo do RS."));
}

// RO in the court's layout: the rows of lines 16, 17 and 18 stay in the
// report but are not printed when IRRF, PACS and VERBAS are "N".
TEST_F(ImpressaoAnexo, ROHidesTheLinesOfItsFlags)
{
    // Set before the engines are created, because the state they report through uf() is copied
    // into each hand-made run below.
    base_.db().executa(db::Sql(QStringLiteral("UPDATE CADCLI SET EST = 'RO'")));
    struct Caso {
        const char *irrf, *pacs, *verbas;
        std::vector<int> ocultas;
    } casos[] = {
        {"S", "N", "S", {17}},
        {"N", "S", "N", {16, 18}},
        {"S", "S", "S", {}},
    };
    // The same flags are tried in both layouts: "N" hides the lines, while "S" must print all five
    // whatever the flags say.
    for (const char *layout : {"N", "S"}) {
        PedidoRgf1 p;
        p.mes = 3;
        p.layout = *rcl::LayoutDaLetra(QString::fromLatin1(layout));
        p.filtro = FiltroEntidade::Consolidado;
        TDM_RGF_ANEXO1 m(base_.db(), [] { return nullptr; },
                         []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
        // No run: the rows and flags below are the whole print's input.
        ApuracaoRgf1 apuracao;
        // No calculation fills this context, so the year and the state are taken from the engine
        // to keep the run consistent with the database.
        apuracao.contexto.RGF_ANO = m.ano();
        apuracao.contexto.RGF_UF = m.uf();
        for (int codigo : {15, 16, 17, 18, 19}) {
            LinhaRgf1 l;
            l.NIVEL_1 = codigo;
            l.CODIGO = codigo;
            l.DESCRICAO = QStringLiteral("LINHA %1").arg(codigo);
            l.FILTRO = QStringLiteral("SQL");
            l.TIPO_RELATORIO = QStringLiteral("DESPESA");
            l.TIPO_IMPRESSAO = QStringLiteral("1");
            apuracao.linhas.push_back(l);
        }
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.irrf) + c.pacs + c.verbas + " layout " + layout);
            // The same run is reused by every case, so all three flags must be set each time or a
            // value would carry over from the case before.
            apuracao.contexto.IRRF = rcl::BandeiraSN(QString::fromLatin1(c.irrf));
            apuracao.contexto.PACS = rcl::BandeiraSN(QString::fromLatin1(c.pacs));
            apuracao.contexto.VERBAS = rcl::BandeiraSN(QString::fromLatin1(c.verbas));
            // Two steps with the same name: the printer's Monta turns the run into a report, and
            // relatorio::Monta lays that report out. The text is taken from the second, since the
            // hidden rows are still in the first.
            const relatorio::Relatorio r = ImpressaoAnexoRgf1(m.contexto(), m.servicos()).Monta(apuracao);
            const QString texto = textoCompleto(relatorio::Monta(r));
            for (int codigo : {15, 16, 17, 18, 19}) {
                const bool oculta = QLatin1String(layout) == QLatin1String("N") &&
                                    std::find(c.ocultas.begin(), c.ocultas.end(), codigo) != c.ocultas.end();
                EXPECT_EQ(texto.contains(QStringLiteral("LINHA %1").arg(codigo)), !oculta) << codigo;
            }
        }
    }
}
