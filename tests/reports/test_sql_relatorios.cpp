// The statements of the fiscal-responsibility reports: their conditions, and
// their rows on small hand fixtures in a real Firebird database.
#include "ErroAplicacao.h"
#include "Fixture.h"
#include "SqlRelatorios.h"
#include "BaseDeTeste.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qorva;
using namespace qorva::relatorios;
using namespace qorva::test;

namespace {

// The reporting window. Its dates lie in 2024 although the tests pass 2018, 2019 or 2021 as the
// year: in the expected rows the year argument only switches the annex filter, and the receipt and
// liquidation dates decide what is counted. The fixture's entries of 1 and 2 July fall just past
// the end.
const QDate kInicio(2024, 1, 1);
const QDate kFim(2024, 6, 30);

// Each row as "col1|col2|...": text as it is, amounts with two places.
QStringList linhas(db::Conexao &db, const db::Sql &sql, const std::vector<const char *> &colunas)
{
    // Rows keep the order in which the statement returns them, so comparing the list also checks
    // the order. Where a statement leaves ties open, the caller has to sort first.
    QStringList r;
    for (const db::Registro &row : db.consulta(sql)) {
        QStringList c;
        for (const char *nome : colunas) {
            const db::Valor &v = row.valor(QString::fromLatin1(nome));
            const QString texto = row.texto(QString::fromLatin1(nome)).trimmed();
            // Amounts that do not arrive as Decimal are recognised by their text: digits, one
            // point, digits. A code such as 1112.01.1.01 has several points and 1100 has none, so
            // both stay as they are, but a code of the shape 9991.0 would be rewritten as 9991.00.
            static const QRegularExpression numero(QStringLiteral("^-?\\d+\\.\\d+$"));
            if (std::holds_alternative<Decimal>(v))
                c << QString::fromStdString(std::get<Decimal>(v).comCasas(2).emTexto());
            else if (numero.match(texto).hasMatch())
                c << QString::fromStdString(Decimal::deTexto(texto).comCasas(2).emTexto());
            else
                c << texto;
        }
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

// First column of the first row with two places. No row and a null column both give "null", which
// keeps an empty sum apart from a true 0.00.
QString valor(db::Conexao &db, const db::Sql &sql)
{
    const auto r = db.primeiro(sql);
    return r && !r->nulo(0) ? QString::fromStdString(r->decimal(0).comCasas(2).emTexto()) : QStringLiteral("null");
}

TEST(FiltrosRelatorios, EntityConditionBindsTheCode)
{
    // A missing or blank code gives an empty fragment with no binding, so a statement that appends
    // it runs over all entities.
    EXPECT_TRUE(getFiltroEntidade("B", QString()).vazia());
    EXPECT_TRUE(getFiltroEntidade("B", QStringLiteral("   ")).vazia());
    // The first argument becomes the table alias, and the code is trimmed and bound as an integer,
    // so " 12 " leaves only a placeholder in the text and the value 12 beside it.
    const db::Sql f = getFiltroEntidade("W", QStringLiteral(" 12 "));
    EXPECT_EQ(f.texto(), QStringLiteral("  AND W.EMPRESA = ? "));
    ASSERT_EQ(f.valores().size(), 1u);
    EXPECT_EQ(std::get<qint64>(f.valores()[0]), 12);
    // An entity code that is not a number raises ErroAplicacao, unlike an unknown annex code,
    // which raises std::invalid_argument.
    EXPECT_THROW(getFiltroEntidade("B", QStringLiteral("1 OR 1=1")), ErroAplicacao);
}

// The filter is built from a prefix list, one LIKE for each prefix, joined by OR inside double
// parentheses so that the whole list hangs on a single AND. 2019 is the first year in which the
// annex lists apply; up to 2018 the filter is empty, except for the codes marked ate2018.
TEST(FiltrosRelatorios, RevenueFilterByAnnexAndYear)
{
    struct Caso {
        const char *anexo;
        // Expected length of the prefix list, compared both with the list itself and with the
        // number of LIKE conditions in the text, so a prefix lost while the text is built is
        // noticed.
        int prefixos;
        bool ate2018; // also in 2018 and before
    };
    const Caso casos[] = {{"E", 11, false}, {"S", 11, false},  {"F60_1", 11, false}, {"F", 7, false},
                          {"F60", 2, false}, {"OC", 1, true}, {"D5", 34, true}};
    for (const Caso &c : casos) {
        const QString anexo = QString::fromLatin1(c.anexo);
        EXPECT_EQ(prefixosReceita_Anexos(anexo).size(), c.prefixos) << c.anexo;
        const QString f2019 = getFiltroReceita_Anexos(2019, anexo);
        EXPECT_EQ(f2019.count(QStringLiteral("Z.CODRENUMERO LIKE '")), c.prefixos) << c.anexo;
        // The text for D5 opens with two spaces and the others with one; the comparison is exact,
        // so a change in spacing fails here.
        EXPECT_TRUE(f2019.startsWith(anexo == "D5" ? QStringLiteral("  AND ((") : QStringLiteral(" AND ((")))
            << f2019.toStdString();
        EXPECT_TRUE(f2019.endsWith(QStringLiteral(")) ")));
        EXPECT_EQ(getFiltroReceita_Anexos(2018, anexo).isEmpty(), !c.ate2018) << c.anexo;
        EXPECT_EQ(getFiltroReceita_Anexos(2010, anexo).isEmpty(), !c.ate2018) << c.anexo;
    }
    // The two prefixes match the fixture below: 1321001 (yields) falls under 132% and 1758011
    // (FUNDEB) under 175801%.
    EXPECT_EQ(getFiltroReceita_Anexos(2021, "F60"),
              QStringLiteral(" AND ((Z.CODRENUMERO LIKE '132%') OR (Z.CODRENUMERO LIKE '175801%')) "));
    EXPECT_EQ(getFiltroReceita_Anexos(2018, "OC"), QStringLiteral(" AND ((Z.CODRENUMERO LIKE '21%')) "));
    // In LIKE the underscore stands for any one character, so this prefix leaves the eighth digit
    // open and fixes the four after it.
    EXPECT_TRUE(getFiltroReceita_Anexos(2019, "D5").contains(QStringLiteral("(Z.CODRENUMERO LIKE '1321001_0103%')")));
    EXPECT_TRUE(getFiltroReceita_Anexos(2019, "E").contains(QStringLiteral("(Z.CODRENUMERO LIKE '1118024%')")));
    // An unknown code has to throw: an empty filter already means "no restriction", so returning
    // one would count every revenue.
    EXPECT_THROW(getFiltroReceita_Anexos(2021, "X"), std::invalid_argument);
}

TEST(FiltrosRelatorios, ElementListsOfCouncillorsAndRetirement)
{
    // COALESCE puts the former element before the current one, so a commitment that carries
    // CATEC_ANT is judged by that alone. Of the 11 element conditions, 8 sub-item conditions
    // narrow the choice further.
    const QString vereadores = getFiltroRemuneracaoVereadores();
    EXPECT_TRUE(vereadores.startsWith(QStringLiteral("  AND (")));
    EXPECT_EQ(vereadores.count(QStringLiteral("COALESCE(C.CATEC_ANT, C.CATEC) LIKE")), 11);
    EXPECT_EQ(vereadores.count(QStringLiteral("C.SUBDESDOBRO LIKE")), 8);
    // Element and sub-item share one pair of parentheses. Without it, the sub-item condition could
    // apply to the neighbouring alternatives of the OR list.
    EXPECT_TRUE(vereadores.contains(
        QStringLiteral("((COALESCE(C.CATEC_ANT, C.CATEC) LIKE '3.1.91.13.03%') AND (C.SUBDESDOBRO LIKE '04%'))")));
    const QString aposentadorias = getFiltroGastosComAposentadorias();
    EXPECT_TRUE(aposentadorias.startsWith(QStringLiteral("  AND (")));
    EXPECT_EQ(aposentadorias.count(QStringLiteral("COALESCE(C.CATEC_ANT, C.CATEC) LIKE")), 28);
    EXPECT_EQ(aposentadorias.count(QStringLiteral("C.SUBDESDOBRO LIKE")), 4);
    EXPECT_TRUE(aposentadorias.contains(QStringLiteral("(COALESCE(C.CATEC_ANT, C.CATEC) LIKE '3.3.20.03%')")));
}

// Each builder accepts its own subset of the codes. F60_1 and D5 have prefix lists, yet the
// revenue base refuses both; the spending builder takes F60_1 but refuses OC. A new code therefore
// has to be added builder by builder.
TEST(FiltrosRelatorios, CodesABuilderDoesNotTakeAreProgrammingErrors)
{
    EXPECT_THROW(getSQLReceita_Anexos(2021, {}, kInicio, kFim, "F60_1"), std::invalid_argument);
    EXPECT_THROW(getSQLReceita_Anexos(2021, {}, kInicio, kFim, "D5"), std::invalid_argument);
    EXPECT_THROW(getSQLReceitaFonte_Anexos(2021, {}, kInicio, kFim, "OC"), std::invalid_argument);
    EXPECT_THROW(getSQLDespesa_Anexos({}, kInicio, kFim, "OC"), std::invalid_argument);
    EXPECT_THROW(getSQLDespesaLiqComRendimentos({}, kInicio, kFim, "F60"), std::invalid_argument);
    EXPECT_THROW(getSQLReceitaTotalMunicipio(2021, kInicio, kFim, "E"), std::invalid_argument);
    EXPECT_THROW(getSQLRemuneracaoVereadoes({}, kInicio, kFim, "X"), std::invalid_argument);
    EXPECT_THROW(getSQLReceita_Anexos(2021, {}, kInicio, kFim, ""), std::invalid_argument);
}

// Every builder, every code it takes, with and without an entity, before and
// after the year the annex filters begin: the statement prepares and runs.
TEST(SqlRelatorios, EveryStatementRunsOnTheSchema)
{
    // No rows are inserted here: the test shows that the statements fit the schema and their
    // parameters, while the amounts are checked by the Municipio tests.
    BaseDeTeste base;
    auto &db = base.db();
    int executadas = 0;
    // One year on each side of the start of the annex filters, so both the text without a filter
    // and the text with one are prepared.
    for (int ano : {2018, 2021})
        for (const QString &entidade : {QString(), QStringLiteral("1")}) {
            std::vector<db::Sql> sqls;
            for (const char *a : {"E", "S", "F", "F60", "OC"})
                sqls.push_back(getSQLReceita_Anexos(ano, entidade, kInicio, kFim, a));
            for (const char *a : {"E", "S", "F", "F60"})
                sqls.push_back(getSQLReceitaFonte_Anexos(ano, entidade, kInicio, kFim, a));
            for (const char *a : {"E", "S", "F", "F60", "F60_1"})
                sqls.push_back(getSQLDespesa_Anexos(entidade, kInicio, kFim, a));
            for (const char *a : {"E", "S", "F"})
                sqls.push_back(getSQLDespesaLiqComRendimentos(entidade, kInicio, kFim, a));
            sqls.push_back(getSQLRetornoFUNDEB(entidade, kInicio, kFim));
            sqls.push_back(getSQLReceitaTotalMunicipio(ano, kInicio, kFim, "D5"));
            for (const char *t : {"O", "R"})
                sqls.push_back(getSQLRemuneracaoVereadoes(entidade, kInicio, kFim, t));
            // The same statements with the retirement filter where the
            // commitment table is C.
            sqls.push_back(db::Sql("SELECT COUNT(*) FROM DESPES C WHERE 1 = 1 ") + getFiltroGastosComAposentadorias());
            for (const db::Sql &s : sqls) {
                // The statements are put together from fragments that bring their own values.
                // Comparing placeholders with values catches a fragment whose text was added
                // without its binding, or the reverse.
                EXPECT_EQ(s.texto().count(QLatin1Char('?')), static_cast<qsizetype>(s.valores().size()))
                    << s.texto().toStdString();
                EXPECT_NO_THROW(db.consulta(s)) << s.texto().toStdString();
                ++executadas;
            }
        }
    // Each turn builds 5 + 4 + 5 + 3 + 1 + 1 + 2 + 1 = 22 statements, and there are 2 years x 2
    // entity choices = 4 turns, 88 in all. Adding a code or builder to the loops changes the 22.
    EXPECT_EQ(executadas, 4 * 22);
}

// A small municipality: two entities, revenue of taxes, FUNDEB, yields,
// credit operations and other revenue, with their deductions; spending of
// education, health and the chamber.
class Municipio : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object. The expected totals of all the tests below
    // come from these rows, so an amount added here can change several of them at once.
    void SetUp() override
    {
        auto &db = base.db();
        // Optional columns become null when the argument is null, and that is what separates the
        // kinds of row: levels and origins carry CODRENUMERO, origins also N1 and N2, items only
        // CODRE_ORIGEM, and deductions none of these.
        auto rectab = [&](const char *codre, const char *nome, const char *origem, const char *numero,
                          const char *n1, const char *n2) {
            insere(db, "RECTAB",
                   {{"CODRE", t(codre)}, {"NOMRE", t(nome)}, {"TIPO", t("A")},
                    {"CODRE_ORIGEM", origem ? t(origem) : nulo}, {"CODRENUMERO", numero ? t(numero) : nulo},
                    {"N1", n1 ? t(n1) : nulo}, {"N2", n2 ? t(n2) : nulo}});
        };
        // Levels 1 and 2.
        rectab("1000", "RECEITAS CORRENTES", nullptr, "1000000", nullptr, nullptr);
        rectab("2000", "RECEITAS DE CAPITAL", nullptr, "2000000", nullptr, nullptr);
        rectab("1100", "IMPOSTOS", nullptr, "1100000", "1000", nullptr);
        rectab("1300", "RECEITA PATRIMONIAL", nullptr, "1300000", "1000", nullptr);
        rectab("1700", "TRANSFERÊNCIAS CORRENTES", nullptr, "1700000", "1000", nullptr);
        rectab("1900", "OUTRAS RECEITAS CORRENTES", nullptr, "1900000", "1000", nullptr);
        rectab("2100", "OPERAÇÕES DE CRÉDITO", nullptr, "2100000", "2000", nullptr);
        // Origins.
        rectab("1112.01.1", "IPTU", nullptr, "1112011", "1000", "1100");
        rectab("1758.01.1", "FUNDEB", nullptr, "1758011", "1000", "1700");
        rectab("1321.00.1", "RENDIMENTOS", nullptr, "1321001", "1000", "1300");
        rectab("2110.00.0", "OPERAÇÕES DE CRÉDITO INTERNAS", nullptr, "2110000", "2000", "2100");
        rectab("1990.99.1", "OUTRAS RECEITAS", nullptr, "1990991001", "1000", "1900");
        // Items.
        rectab("1112.01.1.01", "IPTU PRINCIPAL", "1112.01.1", nullptr, nullptr, nullptr);
        // An item has no number or level of its own. The statements report 1112.01.1.01 under N2
        // 1100, which is found only on its origin 1112.01.1, so an item without a matching origin
        // would have no group to appear in.
        rectab("1758.01.1.01", "FUNDEB RECEBIDO", "1758.01.1", nullptr, nullptr, nullptr);
        rectab("1321.00.1.01", "RENDIMENTOS DE APLICAÇÃO", "1321.00.1", nullptr, nullptr, nullptr);
        rectab("2110.00.0.01", "OPERAÇÃO DE CRÉDITO", "2110.00.0", nullptr, nullptr, nullptr);
        rectab("1990.99.1.01", "OUTRAS RECEITAS DIVERSAS", "1990.99.1", nullptr, nullptr, nullptr);
        rectab("9112.01.1.01", "DEDUÇÃO DO IPTU", nullptr, nullptr, nullptr, nullptr);
        rectab("9517.58.01", "DEDUÇÃO PARA O FUNDEB", nullptr, nullptr, nullptr, nullptr);
        rectab("9132.1.00", "DEDUÇÃO DE RENDIMENTOS", nullptr, nullptr, nullptr, nullptr);
        // The 999 code is in no expected total: the municipality's deductions are -100.00 - 200.00
        // - 5.00 = -305.00, without this one's -9.00.
        rectab("9991.0", "OUTRA DEDUÇÃO", nullptr, nullptr, nullptr, nullptr);

        auto recdis = [&](int ficha, int empresa, const char *codre, const char *fonte, const char *extra = "N") {
            insere(db, "RECDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"CODRE", t(codre)},
                                  {"FONCODIGO", t(fonte)}, {"EXTRA", t(extra)}});
        };
        recdis(1, 1, "1112.01.1.01", "0020");
        recdis(2, 1, "1758.01.1.01", "0031");
        recdis(3, 1, "1321.00.1.01", "0020");
        recdis(4, 1, "2110.00.0.01", "0001");
        recdis(5, 2, "1990.99.1.01", "0001");
        // The same item as ficha 1 in the second entity: over every entity the two add up to
        // 1000.00 + 300.00 = 1300.00 in one row.
        recdis(6, 2, "1112.01.1.01", "0020");
        // An extra-budgetary ficha on the IPTU item. Its 5000.00 must stay out, or the education
        // base of 1000.00 would read 6000.00.
        recdis(7, 1, "1112.01.1.01", "0020", "S");
        recdis(11, 1, "9112.01.1.01", "0020");
        recdis(12, 1, "9517.58.01", "0031");
        recdis(13, 1, "9132.1.00", "0020");
        recdis(14, 1, "9991.0", "0020");
        int codigo = 0;
        // Links a deduction code to the ficha it reduces, from which the displayed code is taken:
        // 9132.1.00 points to ficha 3, item 1321.00.1.01, and is printed as 91321.00.1.01.
        for (auto [ficha, ref] : std::vector<std::pair<int, const char *>>{
                 {1, "9112.01.1.01"}, {1, "9517.58.01"}, {3, "9132.1.00"}, {1, "9991.0"}})
            insere(db, "RECORC_DEDUCOES",
                   {{"CODIGO", n(++codigo)}, {"FICHA", n(ficha)}, {"CODRE_REF", t(ref)}, {"EMPRESA", n(1)}});

        codigo = 0;
        // Deductions are receipts with a negative amount, so the statements add them and never
        // subtract. The 200.00 of 1 July is the one receipt outside the window.
        for (auto [ficha, data, quantia] : std::vector<std::tuple<int, QDate, const char *>>{
                 {1, QDate(2024, 3, 10), "1000.00"}, {1, QDate(2024, 7, 1), "200.00"},
                 {2, QDate(2024, 3, 10), "500.00"},  {3, QDate(2024, 3, 10), "30.00"},
                 {4, QDate(2024, 3, 10), "10000.00"}, {5, QDate(2024, 3, 10), "70.00"},
                 {6, QDate(2024, 3, 10), "300.00"},  {7, QDate(2024, 3, 10), "5000.00"},
                 {11, QDate(2024, 3, 10), "-100.00"}, {12, QDate(2024, 3, 10), "-200.00"},
                 {13, QDate(2024, 3, 10), "-5.00"},  {14, QDate(2024, 3, 10), "-9.00"}})
            receita(ficha, data, quantia);
        (void)codigo;

        // Spending.
        insere(db, "TABSUBFUNCAO", {{"SUBFUNCAO", t("361")}, {"NOME", t("ENSINO FUNDAMENTAL")}});
        insere(db, "TABSUBFUNCAO", {{"SUBFUNCAO", t("365")}, {"NOME", t("EDUCAÇÃO INFANTIL")}});
        insere(db, "TABSUBFUNCAO", {{"SUBFUNCAO", t("301")}, {"NOME", t("ATENÇÃO BÁSICA")}});
        // Names are looked up by element and sub-item together. Only two pairs exist, so a
        // commitment with another pair is still counted but shows an empty code and name.
        insere(db, "TABCATEC_SUB", {{"CATEC", t("3.1.90.11.74")}, {"SUBDESDOBRO", t("01.00.00")},
                                    {"NOME", t("SUBSÍDIO DE VEREADORES")}, {"CATECSUB", t("3.1.90.11.74.01.00.00")}});
        insere(db, "TABCATEC_SUB", {{"CATEC", t("3.1.90.13.02")}, {"SUBDESDOBRO", t("03.00.00")},
                                    {"NOME", t("OBRIGAÇÕES PATRONAIS")}, {"CATECSUB", t("3.1.90.13.02.03.00.00")}});
        auto desdis = [&](int ficha, int empresa, const char *funcao, const char *subfuncao, const char *fonte,
                          const char *extra, const char *balco) {
            insere(db, "DESDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"FUNCAO", t(funcao)},
                                  {"SUBFUNCAO", t(subfuncao)}, {"FONCODIGO", t(fonte)}, {"EXTRA", t(extra)},
                                  {"BALCO", balco ? t(balco) : nulo}});
        };
        desdis(1, 1, "12", "361", "0020", "N", nullptr);
        desdis(2, 1, "12", "365", "0031", "N", nullptr);
        desdis(3, 1, "10", "301", "0040", "N", nullptr);
        // An extra-budgetary ficha whose BALCO starts with 3211 is a payable and counts as
        // spending. Ficha 8 differs from it only in BALCO, and its 11.00 appears in no total.
        desdis(4, 1, "12", "361", "0020", "S", "321110000");
        desdis(5, 1, "01", "031", "0001", "N", nullptr);
        desdis(6, 1, "01", "031", "0001", "S", "321110000");
        desdis(7, 2, "12", "361", "0020", "N", nullptr);
        desdis(8, 1, "12", "361", "0020", "S", "111110000"); // an extra-budgetary account, not a payable

        empenho(1, 1, "3.3.90.39.99", nullptr, {}, "1000.00");
        empenho(2, 1, "3.3.90.30.23", nullptr, {}, "50.00");
        empenho(3, 1, "3.1.91.13.99", "01.00.00", {}, "40.00");
        empenho(4, 1, "3.3.91.97.01", nullptr, {}, "30.00");
        // The peculiar code splits the spending on source 0031: 501 gives the 2000.00 of F60 and
        // 502 the 700.00 of F60_1. Education and F leave out 502 and add the payable of 90.00,
        // hence 2090.00.
        empenho(5, 2, "3.1.90.11.01", nullptr, {{"CPECULIAR", t("501")}}, "2000.00");
        empenho(6, 2, "3.1.90.11.01", nullptr, {{"CPECULIAR", t("502")}}, "700.00");
        empenho(7, 3, "3.3.90.30.23", nullptr, {}, "400.00");
        // Ficha 4 itself says subfunction 361 and source 0020, but the commitment's FRC and the
        // former classification in CFPRO_ANT win, so the 90.00 is reported under 0031 and 365.
        empenho(8, 4, "3.3.90.39.99", nullptr, {{"FRC", t("0031")}, {"CFPRO_ANT", t("12.365.0001.2001")}}, "90.00");
        // Committed on 1 March like the others but liquidated on 2 July: its absence from the
        // totals shows that the liquidation date is what counts.
        empenho(9, 1, "3.3.90.39.99", nullptr, {}, "77.00", QDate(2024, 7, 2));
        empenho(10, 7, "3.3.90.39.99", nullptr, {}, "300.00");
        empenho(11, 5, "3.1.90.11.74", "01.00.00", {}, "5000.00");
        empenho(12, 5, "3.1.90.13.02", "03.00.00", {}, "1000.00");
        empenho(13, 5, "3.1.90.13.02", "01.00.00", {}, "800.00");
        empenho(14, 6, "3.1.90.11.74", "01.00.00", {}, "250.00");
        // The current element 3.1.90.11.01 is not what selects this commitment; the former one,
        // 3.1.90.11.75, is.
        empenho(15, 5, "3.1.90.11.01", "01.00.00", {{"CATEC_ANT", t("3.1.90.11.75")}}, "60.00");
        empenho(16, 8, "3.3.90.39.99", nullptr, {}, "11.00");
    }

    void receita(int ficha, const QDate &data, const char *quantia)
    {
        // Both dates receive the same day, so these tests cannot tell which of the two a statement
        // filters on. The counter goes on after SetUp, which keeps the keys unique when a test
        // adds receipts.
        insere(base.db(), "RECEIT", {{"CODIGO", n(++codigoReceita)}, {"FICHA", n(ficha)}, {"DTREC", data},
                                     {"DTLAN", data}, {"VAREC", v(quantia)}});
    }

    // A commitment and its liquidation of the same amount.
    void empenho(int pkemp, int ficha, const char *catec, const char *sub, const Colunas &extra, const char *quantia,
                 const QDate &liquidacao = QDate(2024, 3, 15))
    {
        // The entity is copied from the ficha so that the two cannot disagree; the ficha must
        // therefore be in DESDIS before the commitment is created.
        const auto desdis = base.db().primeiro(db::Sql("SELECT EMPRESA FROM DESDIS WHERE FICHA = ?", {qint64(ficha)}));
        Colunas c{{"PKEMP", n(pkemp)},    {"NEMPG", n(pkemp)},     {"EMPRESA", n(desdis->inteiro(0))},
                  {"FICHA", n(ficha)},    {"DATAE", d(2024, 3, 1)}, {"VADEM", v(quantia)},
                  {"CATEC", t(catec)},    {"SUBDESDOBRO", sub ? t(sub) : nulo}};
        // The extra columns are appended, not merged, so they must not repeat a column already
        // listed above.
        c.insert(c.end(), extra.begin(), extra.end());
        insere(base.db(), "DESPES", c);
        // One liquidation for the full amount. DATAE here is the liquidation date, whereas DATAE
        // of DESPES is fixed at 1 March.
        insere(base.db(), "DESSUB", {{"PKEMP", n(pkemp)}, {"NUMSUB", n(1)}, {"NUMLIQ", n(1)},
                                     {"DATAE", liquidacao}, {"VALOR", v(quantia)}});
    }

    BaseDeTeste base;
    int codigoReceita = 0;
};

// PERC is the annex's share of the signed total: 25 % for education (1000.00 gives 250.00), 15 %
// for health (150.00), 60 % for F60 (500.00 gives 300.00) and zero for credit operations. The 95
// and 999 deductions are missing in 2018 as well, so their exclusion does not depend on the annex
// filter.
TEST_F(Municipio, RevenueBaseWithItsDeductionsByAnnexEntityAndYear)
{
    auto &db = base.db();
    const std::vector<const char *> c{"TIPO", "CODRE", "NOMRE", "N2", "NOME2", "FONCODIGO", "TOTALREC", "PERC"};
    // Education, one entity, 2021: the annex's revenue (IPTU) and its
    // deduction, shown as "9" + the reduced revenue's code; the FUNDEB
    // deduction (95) and the 999 codes are left out; July is outside.
    EXPECT_EQ(linhas(db, getSQLReceita_Anexos(2021, "1", kInicio, kFim, "E"), c),
              (QStringList{"1|1112.01.1.01|IPTU PRINCIPAL|1100|IMPOSTOS|0020|1000.00|250.00",
                           "2|91112.01.1.01|DEDUÇÃO DO IPTU|1100|IMPOSTOS|0020|-100.00|-25.00"}));
    // Every entity: the second entity's IPTU joins the same row.
    EXPECT_EQ(linhas(db, getSQLReceita_Anexos(2021, "", kInicio, kFim, "E"), {"CODRE", "TOTALREC", "PERC"}),
              (QStringList{"1112.01.1.01|1300.00|325.00", "91112.01.1.01|-100.00|-25.00"}));
    // 2018: no annex filter, so every revenue of the entity counts, health's share.
    EXPECT_EQ(linhas(db, getSQLReceita_Anexos(2018, "1", kInicio, kFim, "S"), {"TIPO", "CODRE", "TOTALREC", "PERC"}),
              (QStringList{"1|1112.01.1.01|1000.00|150.00", "1|1321.00.1.01|30.00|4.50",
                           "1|1758.01.1.01|500.00|75.00", "1|2110.00.0.01|10000.00|1500.00",
                           "2|91112.01.1.01|-100.00|-15.00", "2|91321.00.1.01|-5.00|-0.75"}));
    // FUNDEB 60 %: source 0031 only, in both parts.
    EXPECT_EQ(linhas(db, getSQLReceita_Anexos(2021, "1", kInicio, kFim, "F60"), {"CODRE", "TOTALREC", "PERC"}),
              (QStringList{"1758.01.1.01|500.00|300.00"}));
    // Credit operations: their filter holds in 2018 as well.
    EXPECT_EQ(linhas(db, getSQLReceita_Anexos(2018, "1", kInicio, kFim, "OC"), {"CODRE", "TOTALREC", "PERC"}),
              (QStringList{"2110.00.0.01|10000.00|0.00"}));
}

TEST_F(Municipio, RevenueBySourceNamesTheDeductionsByTheirSecondLevel)
{
    auto &db = base.db();
    const std::vector<const char *> c{"TIPO", "N2", "NOME2", "FONCODIGO", "TOTALREC"};
    // Education leaves out the FUNDEB transfer on source 0031.
    EXPECT_EQ(linhas(db, getSQLReceitaFonte_Anexos(2021, "1", kInicio, kFim, "E"), c),
              (QStringList{"1|1100|IMPOSTOS|0020|1000.00", "2|1100|(R) Deduções da Receita Tributária|0020|-100.00"}));
    // Ordered by source and kind only: the two revenue rows in either order.
    QStringList e2018 = linhas(db, getSQLReceitaFonte_Anexos(2018, "1", kInicio, kFim, "E"), c);
    e2018.sort();
    // Even without a revenue filter the source still restricts: the credit operation's 10000.00 on
    // source 0001 and the 500.00 of FUNDEB on 0031 are absent. Only the tax deductions get a title
    // of their own; those of group 1300 keep the group's name.
    EXPECT_EQ(e2018, (QStringList{"1|1100|IMPOSTOS|0020|1000.00", "1|1300|RECEITA PATRIMONIAL|0020|30.00",
                                  "2|1100|(R) Deduções da Receita Tributária|0020|-100.00",
                                  "2|1300|RECEITA PATRIMONIAL|0020|-5.00"}));
    // FUNDEB's list has no FUNDEB transfer (175801); the 60 % list has it.
    EXPECT_TRUE(linhas(db, getSQLReceitaFonte_Anexos(2021, "1", kInicio, kFim, "F"), c).isEmpty());
    EXPECT_EQ(linhas(db, getSQLReceitaFonte_Anexos(2021, "1", kInicio, kFim, "F60"), c),
              (QStringList{"1|1700|TRANSFERÊNCIAS CORRENTES|0031|500.00"}));
    EXPECT_TRUE(linhas(db, getSQLReceitaFonte_Anexos(2021, "1", kInicio, kFim, "S"), c).isEmpty());
}

// Each statement adds a partial sum of receipts and one of deductions. The second half makes the
// two parts equal on purpose of the check: if equal rows were merged, as a plain UNION does, one
// part would vanish and -100.00 would become -50.00.
TEST_F(Municipio, YieldsAndTheFundebReturnAddBothTheirParts)
{
    auto &db = base.db();
    // Yields of education's sources, 30,00 net of a 5,00 deduction, sign inverted.
    EXPECT_EQ(valor(db, getSQLDespesaLiqComRendimentos("1", kInicio, kFim, "E")), "-25.00");
    EXPECT_EQ(valor(db, getSQLDespesaLiqComRendimentos("1", kInicio, kFim, "S")), "null");
    // FUNDEB received 500,00 plus its deduction -200,00.
    EXPECT_EQ(valor(db, getSQLRetornoFUNDEB("1", kInicio, kFim)), "300.00");
    // The second entity has no FUNDEB ficha, so the result is null and not zero; code that reads
    // this value must expect that.
    EXPECT_EQ(valor(db, getSQLRetornoFUNDEB("2", kInicio, kFim)), "null");

    // Receipts net of an annulment, -50,00, and deductions of -50,00: both count.
    receita(2, QDate(2024, 4, 1), "-550.00");
    receita(12, QDate(2024, 4, 1), "150.00");
    EXPECT_EQ(valor(db, getSQLRetornoFUNDEB("1", kInicio, kFim)), "-100.00");
    // The same for the yields: 30,00 - 35,00 and a deduction of -5,00.
    receita(3, QDate(2024, 4, 1), "-35.00");
    // 30.00 - 35.00 = -5.00, plus the deduction of -5.00, is -10.00, and the inverted sign makes
    // it 10.00. Merged parts would give 5.00.
    EXPECT_EQ(valor(db, getSQLDespesaLiqComRendimentos("1", kInicio, kFim, "E")), "10.00");
}

TEST_F(Municipio, SpendingBySourceAndSubfunctionWithTheExclusions)
{
    auto &db = base.db();
    const std::vector<const char *> c{"FONCODIGO", "SUBFUNCAO", "VALORLIQ"};
    // Sorted here so that the comparison does not depend on the order of the groups.
    auto ordenadas = [&](const db::Sql &s) {
        QStringList l = linhas(db, s, c);
        l.sort();
        return l;
    };
    // Education: 3.3.90.30.23, 3.1.91.13.99 sub-item 01 and 3.3.91.97 left
    // out, peculiar code 502 left out; the payable of account 3211 counts
    // with its former subfunction and its own source; July is outside.
    EXPECT_EQ(ordenadas(getSQLDespesa_Anexos("1", kInicio, kFim, "E")),
              (QStringList{"0020|361 - ENSINO FUNDAMENTAL|1000.00", "0031|365 - EDUCAÇÃO INFANTIL|2090.00"}));
    EXPECT_EQ(ordenadas(getSQLDespesa_Anexos("", kInicio, kFim, "E")),
              (QStringList{"0020|361 - ENSINO FUNDAMENTAL|1300.00", "0031|365 - EDUCAÇÃO INFANTIL|2090.00"}));
    EXPECT_EQ(ordenadas(getSQLDespesa_Anexos("1", kInicio, kFim, "F")),
              (QStringList{"0031|365 - EDUCAÇÃO INFANTIL|2090.00"}));
    EXPECT_EQ(ordenadas(getSQLDespesa_Anexos("1", kInicio, kFim, "F60")),
              (QStringList{"0031|365 - EDUCAÇÃO INFANTIL|2000.00"}));
    EXPECT_EQ(ordenadas(getSQLDespesa_Anexos("1", kInicio, kFim, "F60_1")),
              (QStringList{"0031|365 - EDUCAÇÃO INFANTIL|700.00"}));
    // Health keeps 3.3.90.30.23.
    EXPECT_EQ(ordenadas(getSQLDespesa_Anexos("1", kInicio, kFim, "S")),
              (QStringList{"0040|301 - ATENÇÃO BÁSICA|400.00"}));
}

TEST_F(Municipio, MunicipalityRevenueHasItsThreeKindsOfRowsOverEveryEntity)
{
    auto &db = base.db();
    // The 1900.00 is 1000.00 + 500.00 + 30.00 from the first entity and 70.00 + 300.00 from the
    // second. The 70.00 is counted there with its sign and comes back negated as the row of kind
    // 3. This builder takes no entity, so both always enter.
    const QStringList esperadas{
        "1|RECEITAS CORRENTES E DE CAPITAL|1000|RECEITAS CORRENTES|1900.00",
        "1|RECEITAS CORRENTES E DE CAPITAL|2000|RECEITAS DE CAPITAL|10000.00",
        "2|(-) DEDUÇÕES DAS RECEITAS CORRENTES E DE CAPITAL|91000|(R) DEDUÇÕES DAS RECEITAS CORRENTES|-305.00",
        // Only the revenue of the councillors' list is deducted, in 2018 too.
        "3|DEDUÇÕES DA RECEITA|1990.99.1.01|OUTRAS RECEITAS DIVERSAS|-70.00",
    };
    for (int ano : {2018, 2021})
        EXPECT_EQ(linhas(db, getSQLReceitaTotalMunicipio(ano, kInicio, kFim, "D5"),
                         {"TIPO", "TIPO_TITULO", "CODRE", "NOMRE", "TOTALREC"}),
                  esperadas)
            << ano;
}

TEST_F(Municipio, CouncillorsPayInTheBudgetAndInUnprocessedPayables)
{
    auto &db = base.db();
    const std::vector<const char *> c{"CATECSUB", "NOME", "TOTALLIQ"};
    QStringList orcamento = linhas(db, getSQLRemuneracaoVereadoes("1", kInicio, kFim, "O"), c);
    // Plain text order: the bar sorts after the digits, which puts the row without code and name
    // last.
    orcamento.sort();
    // 3.1.90.13.02 with sub-item 01 is not councillors' pay; the former
    // element 3.1.90.11.75 counts, with no sub-item name of its own.
    EXPECT_EQ(orcamento, (QStringList{"3.1.90.11.74.01.00.00|SUBSÍDIO DE VEREADORES|5000.00",
                                      "3.1.90.13.02.03.00.00|OBRIGAÇÕES PATRONAIS|1000.00", "||60.00"}));
    // Only the commitment on ficha 6, the chamber's payable, is read for R, and O leaves it out:
    // the same element shows 5000.00 there and 250.00 here.
    EXPECT_EQ(linhas(db, getSQLRemuneracaoVereadoes("1", kInicio, kFim, "R"), c),
              (QStringList{"3.1.90.11.74.01.00.00|SUBSÍDIO DE VEREADORES|250.00"}));
    EXPECT_TRUE(linhas(db, getSQLRemuneracaoVereadoes("2", kInicio, kFim, "O"), c).isEmpty());
}

} // namespace
