/*
 * Checks the contract lote and item files, LOTE_CON.txt and ITEM_CON.txt, that two generators
 * write from one small database. Each test starts from the rows loaded by SetUp, runs both
 * generators through the fixture and compares the written lines as text; the item test also reads
 * the findings collected by the run. A test that needs other data or parameters has to change them
 * before the run, because the files show the state the generators met.
 */
#include "FixtureLicitaCon.h"
#include "GeradoresLoteItemContrato.h"


#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// Contracts of the fixture (code, procurement):
// 0001/24 of PRE 7/2024 (works): lote 1 with two items, an empty lote code,
// lote 2 with an item without number, and an item without lote;
// 0002/24 of CNC 3/2024 (not works), no instrument;
// 0003/24 to 0009/24 left out: only items without lote, validity from 2015,
// procurement without CADLIC row, sent, signed after the end date, another
// entity, no event with a document.
class LoteItemContratoTest : public test::FixtureLicitaCon {
protected:
    // The order of the statements matters. The INSERT ... SELECT ones derive send rows, items and
    // events from rows already loaded, so a procurement or contract inserted after them would lack
    // those rows and drop out for a reason the test did not intend.
    void SetUp() override
    {
        // A contract's NUMLIC holds the NLICITACAO of CADLICITACAO, not the NUMLIC of CADLIC: 101
        // leads to procurement 1, 102 to 2, and 199 to 99, which has no CADLIC row. Contracts
        // 0004/24 to 0009/24 each get an ordinary item in lote 1 and differ from a written
        // contract in one condition, so each exclusion is tested by itself. A new left-out case
        // should keep to that.
        const QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, OBRA, DATAE, EMPRESA) "
            "VALUES (1, '7', 2024, '000007/24', 8, 'S', '2024-01-10', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, OBRA, DATAE, EMPRESA) "
            "VALUES (2, '3', 2024, '000003/24', 2, 'N', '2024-01-05', 1)",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA) SELECT 100 + NUMLIC, NUMLIC, "
            "ESPECIETCE, 1 FROM CADLIC",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC) "
            "VALUES (199, 99, 8, 1, '000099/24')",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0001/24', '1', '2024', 'C', 101, '2024-02-01', '2024-02-01', 1, NULL)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0002/24', '2 ', '2024', NULL, 102, '2024-02-03', '2024-02-02', 1, 'N')",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0003/24', '3', '2024', 'C', 101, '2024-02-01', '2024-02-01', 1, NULL)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0004/24', '4', '2024', 'C', 101, '2015-12-31', '2024-02-01', 1, NULL)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0005/24', '5', '2024', 'C', 199, '2024-02-01', '2024-02-01', 1, NULL)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0006/24', '6', '2024', 'C', 101, '2024-02-01', '2024-02-01', 1, 'S')",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0007/24', '7', '2024', 'C', 101, '2024-02-01', '2024-04-01', 1, NULL)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0008/24', '8', '2024', 'C', 101, '2024-02-01', '2024-02-01', 2, NULL)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, NUMLIC, VIGENI, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0009/24', '9', '2024', 'C', 101, '2024-02-01', '2024-02-01', 1, NULL)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL, PERC_BDI, PERC_ENCSOC) "
            "VALUES ('0001/24', 1, '1', 2, 10.5, 21, 20, 10)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL) "
            "VALUES ('0001/24', 2, '1', 1.5, 3.3333, 5)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL) "
            "VALUES ('0001/24', 3, '', 1, 3, 3)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL) "
            "VALUES ('0001/24', NULL, '2', 1, 4, 4)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL) "
            "VALUES ('0001/24', 5, NULL, 1, 8, 8)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL, PERC_BDI, PERC_ENCSOC) "
            "VALUES ('0002/24', 1, '1', 10, 1, 10, 20, 10)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL) "
            "VALUES ('0003/24', 1, NULL, 1, 1, 1)",
            "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL) SELECT CODIGO, 1, '1', 1, "
            "1, 1 FROM CONTRATOS WHERE CODIGO > '0003/24'",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "SELECT CAST(SUBSTRING(CODIGO FROM 1 FOR 4) AS INTEGER), 'C', CODIGO, 'CTR', 'CON', '2024-02-01', 1 "
            "FROM CONTRATOS WHERE CODIGO <> '0009/24'",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (9, 'C', '0009/24', '', 'CON', '2024-02-01', 1)",
        };
        executaSql(sql);
        criaModuloHoje();
        // Both generators are registered because every test here shares the one run, whichever of
        // the two files it reads.
        registro.registra(QStringLiteral("GeraLoteCon"), GeraLoteCon);
        registro.registra(QStringLiteral("GeraItemCon"), GeraItemCon);
    }

    // Runs both files for entity 1 up to 31/03/2024.
    void gera() { executa(pedido()); }

};

TEST_F(LoteItemContratoTest, LotesDosContratos)
{
    gera();
    QStringList l = linhas(QStringLiteral("LOTE_CON.txt"));
    // The header, one lote of 0002/24 and three of 0001/24. The check is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(l.size(), 5);
    // The CNPJ set in SetUp loses its punctuation, and the last field counts the header too: four
    // records give 5.
    EXPECT_EQ(l[0], QStringLiteral("12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA MUNICIPAL|5"));
    // Modality first: CNC before PRE; no instrument is one blank.
    EXPECT_EQ(l[1], QStringLiteral("3|2024|CNC|2|2024| |1|10,00"));
    // The lotes of one contract, in any order: the empty code is lote 0.
    QStringList contrato1 = l.mid(2);
    // Sorting as text makes the comparison independent of the order in which the database returns
    // the lotes.
    contrato1.sort();
    // Lote 1 adds its two items, 21 + 5 = 26,00. An empty lote code and a null one are different
    // cases: the empty one is written as lote 0 with its 3,00, while the item of 8 without lote is
    // in no line.
    EXPECT_EQ(contrato1, (QStringList{QStringLiteral("7|2024|PRE|1|2024|C|0|3,00"),
                                      QStringLiteral("7|2024|PRE|1|2024|C|1|26,00"),
                                      QStringLiteral("7|2024|PRE|1|2024|C|2|4,00")}));
}

// Contract 0002/24 stores the percentages 20 and 10 although its procurement is not works, so
// their empty fields show that they are suppressed, not merely absent.
TEST_F(LoteItemContratoTest, ItensDosContratosComAchado)
{
    gera();
    QStringList l = linhas(QStringLiteral("ITEM_CON.txt"));
    ASSERT_EQ(l.size(), 6);
    // Five items and the header; the item with a null lote is left out here as well.
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("|6")));
    // Not works: the percentages stay empty.
    EXPECT_EQ(l[1], QStringLiteral("3|2024|CNC|2|2024| |1|1|10,00|1,00|10,00||"));
    QStringList contrato1 = l.mid(2);
    contrato1.sort();
    // Works: the percentages are written (zero when absent); the item without
    // number is item 0.
    EXPECT_EQ(contrato1, (QStringList{QStringLiteral("7|2024|PRE|1|2024|C|0|3|1,00|3,00|3,00|0,00|0,00"),
                                      QStringLiteral("7|2024|PRE|1|2024|C|1|1|2,00|10,50|21,00|20,00|10,00"),
                                      QStringLiteral("7|2024|PRE|1|2024|C|1|2|1,50|3,33|5,00|0,00|0,00"),
                                      QStringLiteral("7|2024|PRE|1|2024|C|2|0|1,00|4,00|4,00|0,00|0,00")}));

    const auto &achados = lic->execucao().erros().achados();
    // One finding in all: the item without number is reported and still written, as item 0. The
    // size is asserted before the first finding is read.
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].SEQ, "ICON08");
    EXPECT_EQ(achados[0].TIPO, "ITEM_CON");
    EXPECT_EQ(achados[0].ID, QStringLiteral("CONTRATO: 1/2024"));
    EXPECT_EQ(achados[0].ERRO, QStringLiteral("Número do Item não Informado."));
}

TEST_F(LoteItemContratoTest, NumeroDoContratoPeloCodigo)
{
    // Leaves 0002/24 as the one contract with items, so the first record after the header can be
    // no other.
    suite.executa(2024, QStringLiteral("DELETE FROM CONTRATOSITEMLICIT WHERE CONTRATO <> '0002/24'"));
    PedidoLicitaCon p = pedido();
    // The parameter is an SQL expression that replaces the source of the contract number:
    // '0002/24' yields 0002, where the default run writes 2 from CONTRATONUM. The other columns
    // stay as they were.
    p.parametros.CampoContrato = QStringLiteral("SUBSTRING(a.CODIGO FROM 1 FOR 4)");
    executa(p);
    // value(1) gives an empty string when the record is missing, so the test then fails on the
    // comparison instead of indexing out of range.
    EXPECT_EQ(linhas(QStringLiteral("LOTE_CON.txt")).value(1), QStringLiteral("3|2024|CNC|0002|2024| |1|10,00"));
}

} // namespace
