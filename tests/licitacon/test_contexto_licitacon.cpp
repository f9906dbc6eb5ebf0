/*
 * Checks the plain functions and tables the LicitaCon export is built on, with no database
 * involved. The end date of the period drives two of them: it selects the layout version and sets
 * the dates in the header line. The other tests fix the order of the list of files and the way one
 * is looked up, and the defaults taken when the parameter row is missing or blank.
 */
#include "ContextoLicitaCon.h"
#include "ItensLicitaCon.h"

#include <gtest/gtest.h>

using namespace qorva::licitacon;

TEST(LayoutVersion, FollowsTheEndDate)
{
    // The cases bracket each change of layout by month ends: 30/11/2017 is still V1_3 and
    // 31/12/2017 is V1_4; 31/01/2019 is still V1_4 and 28/02/2019 is V1_4A.
    const struct {
        QDate fim;
        LayoutLicitaCon versao;
    } casos[] = {
        {QDate(2016, 12, 31), LayoutLicitaCon::V1_3},  {QDate(2017, 11, 30), LayoutLicitaCon::V1_3},
        {QDate(2017, 1, 31), LayoutLicitaCon::V1_3},   {QDate(2017, 12, 31), LayoutLicitaCon::V1_4},
        {QDate(2018, 1, 1), LayoutLicitaCon::V1_4},    {QDate(2018, 6, 15), LayoutLicitaCon::V1_4},
        {QDate(2019, 1, 31), LayoutLicitaCon::V1_4},   {QDate(2019, 2, 28), LayoutLicitaCon::V1_4A},
        {QDate(2019, 12, 31), LayoutLicitaCon::V1_4A}, {QDate(2020, 1, 31), LayoutLicitaCon::V1_4A},
        {QDate(2024, 10, 10), LayoutLicitaCon::V1_4A},
    };
    for (const auto &c : casos)
        EXPECT_EQ(VersaoLayout(c.fim), c.versao) << c.fim.toString().toStdString();
}

TEST(HeaderLine, CnpjDigitsDatesAndNameEachFollowedByASeparator)
{
    // Today is passed in, so the fourth field does not depend on the clock. Its year differs from
    // the 2024 case, which shows that the period's dates come from fim alone.
    const QDate hoje(2019, 3, 20);
    const struct {
        const char *cnpj;
        QDate fim;
        const char *esperado;
    } casos[] = {
        {"12.345.678/0001-90", QDate(2019, 3, 31), "12345678000190|01/01/2019|31/03/2019|20/03/2019|X|"},
        // Short numbers are zero-filled on the left, long ones keep their first 14 digits.
        {"1.234/5", QDate(2019, 3, 31), "00000000012345|01/01/2019|31/03/2019|20/03/2019|X|"},
        {"123456789012345678", QDate(2019, 3, 31), "12345678901234|01/01/2019|31/03/2019|20/03/2019|X|"},
        {"", QDate(2019, 3, 31), "00000000000000|01/01/2019|31/03/2019|20/03/2019|X|"},
        // The month's last day belongs to the end date's own year: never 29/02/2019.
        {"1", QDate(2019, 2, 10), "00000000000001|01/01/2019|28/02/2019|20/03/2019|X|"},
        {"1", QDate(2024, 2, 10), "00000000000001|01/01/2024|29/02/2024|20/03/2019|X|"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CabecalhoLicitaCon(QString::fromLatin1(c.cnpj), c.fim, hoje, QStringLiteral("X")),
                  QString::fromLatin1(c.esperado))
            << c.cnpj;
}

TEST(LicitaConItems, TwentyTwoFilesInTheirFixedOrderWithTheirCaptions)
{
    const auto &itens = ItensLicitaCon();
    // Must stop the test on a mismatch, since the fixed indexes below would run past a shorter
    // list.
    ASSERT_EQ(static_cast<int>(itens.size()), kTotalArquivosLicitaCon);
    EXPECT_EQ(itens.front().arquivo, "PESSOAS.txt");
    EXPECT_EQ(itens.front().legenda, "1.1. PESSOAS ");
    EXPECT_EQ(itens[8].arquivo, "DOCUMENTO_LIC.txt");
    EXPECT_EQ(itens[8].legenda, "2.5. DOCUMENTO_LIC ");
    EXPECT_EQ(itens[18].gerador, "GeraResponsavelCon");
    EXPECT_EQ(itens.back().arquivo, "ALTERACAO.txt");
    EXPECT_EQ(itens.back().legenda, "7.1. ALTERACAO ");
    EXPECT_EQ(itens.back().tipo(), "ALTERACAO");
    // Lookup ignores case and accepts the generator or the full file name, but not the name
    // without its extension. Comparing addresses requires the result to point into this same list.
    EXPECT_EQ(ItemLicitaConPorNome("geraitemcon"), &itens[20]);
    EXPECT_EQ(ItemLicitaConPorNome("LOTE_CON.TXT"), &itens[19]);
    EXPECT_EQ(ItemLicitaConPorNome("LOTE_CON"), nullptr);
}

TEST(LicitaConParameters, BlankOrMissingYearGives1899AndContractNumberFollowsTheSetting)
{
    EXPECT_EQ(ParametrosLicitaCon::de(std::nullopt).LicAno, "1899");
    EXPECT_EQ(ParametrosLicitaCon::de(std::nullopt).CampoContrato, "a.CONTRATONUM");
    qorva::exportacao::LinhaParametros l;
    l.LICANO = QStringLiteral("   ");
    l.CONTRATO_PAD = QStringLiteral("C ");
    EXPECT_EQ(ParametrosLicitaCon::de(l).LicAno, "1899");
    // The trailing blank in "C " does not matter. With this setting a CODIGO of 0012/21 gives
    // 0012.
    EXPECT_EQ(ParametrosLicitaCon::de(l).CampoContrato, "SUBSTRING(a.CODIGO FROM 1 FOR 4)");
    l.LICANO = QStringLiteral(" 2019");
    l.CONTRATO_PAD = QStringLiteral("N");
    EXPECT_EQ(ParametrosLicitaCon::de(l).LicAno, "2019");
    EXPECT_EQ(ParametrosLicitaCon::de(l).anoMinimo(), 2019);
    EXPECT_EQ(ParametrosLicitaCon::de(l).CampoContrato, "a.CONTRATONUM");
}
