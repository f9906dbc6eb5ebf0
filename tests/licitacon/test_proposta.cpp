#include "FixtureLicitaCon.h"
#include "GeradoresProposta.h"


#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// Procurements (NUMLIC, number, modality): 1 "7" PRE judged globally without
// lotes, three bidders, one of them inactive in the last session; 2 "3" CNV
// (invitation) of works judged item by item, one invited bidder that stayed
// out; 3 "9" PRD (direct contracting, no proposals).
class PropostaTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        const QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES "
            "(10, 'ALFA', '01', '11.222.333/0001-81', '11.222.333/0001-81')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES "
            "(11, 'BETA', '02', '123.456.789-09', '123 456')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES (12, 'GAMA', '01', '1', '1')",
            "INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('P1', 'ARROZ', 'KG', 'M')",
            "INSERT INTO CADUNIMEDIDA (SIGLA, SIGLA_TCE) VALUES ('KG', 'KG')",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, DTREAL, DTENV, "
            "EMPRESA) VALUES (1, '7', 2024, '000007/24', 8, 'MENOR PRECO GLOBAL', 'N', '3', '2024-02-01', "
            "'2024-02-15 00:00:00', '2024-02-10', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, DTREAL, DTENV, "
            "EMPRESA) VALUES (2, '3', 2024, '000003/24', 4, 'MENOR PRECO POR ITEM', 'S', '3', '2024-01-15', "
            "'2024-01-30 00:00:00', '2024-02-20', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, COMP, DATAE, DTREAL, EMPRESA) "
            "VALUES (3, '9', 2024, '000009/24', 10, 'MENOR PRECO POR ITEM', '3', '2024-01-15', '2024-01-30 00:00:00', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) SELECT NUMLIC, 1, 'P1', 10 FROM CADLIC",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (1, 2, 'P1', 10)",
            "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) SELECT NUMLIC, ITEM FROM CADPROLIC",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) SELECT NUMLIC, 1 FROM CADLIC",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) SELECT 100 + NUMLIC, NUMLIC FROM CADLIC",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) SELECT NUMLIC, 'L', 100 + NUMLIC, 'HOM', 'ADH', 'HOM', '2024-03-10', 1 FROM CADLIC",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (1, 1, 1)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM, ADJUDICADO) VALUES (2, 1, 1, 1, 'S')",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (3, 1, 1, 1)",
            // Bids.
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (1, 1, 10, 1, 100, 1)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (1, 1, 11, 1, 120, 0)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (1, 1, 12, 1, 90, 0)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF) VALUES (1, 1, 10, 1, 1, 95)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM, PERC_BDI, PERC_ENCSOC) "
            "VALUES (2, 1, 10, 1, 5, 50, 1, 20, 10)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) VALUES (2, 1, 11, 1, 6, 60, 0)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) VALUES (3, 1, 10, 1, 6, 60, 1)",
            // Bidders.
            "INSERT INTO PROLIC (NUMLIC, CODIF) SELECT DISTINCT NUMLIC, CODIF FROM CADPRO_PROPOSTA",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (1, 1, 10, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (1, 1, 11, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (1, 1, 12, 'I')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, IDENTIFIC) VALUES (2, 1, 10, 'A', "
            "'CONVIDADO E PARTICIPANTE')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, IDENTIFIC) VALUES (2, 1, 11, 'A', "
            "'Convidado e NÃO participante')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (3, 1, 10, 'A')",
        };
        executaSql(sql);
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraProposta"), GeraProposta);
        registro.registra(QStringLiteral("GeraLoteProp"), GeraLoteProp);
        registro.registra(QStringLiteral("GeraItemProp"), GeraItemProp);
    }

    void gera() { executa(pedido2024()); }

    // The file's lines, header first, then the records sorted (rows of one
    // procurement come in no fixed order).
    QStringList linhas(const QString &arquivo)
    {
        QStringList l = FixtureLicitaCon::linhas(arquivo);
        if (l.size() > 1)
            std::sort(l.begin() + 1, l.end());
        return l;
    }
};

TEST_F(PropostaTest, Arquivos)
{
    gera();
    // No PRD, no inactive bidder in a global judgement, no invited bidder that
    // stayed out; final prices win over the proposed totals.
    EXPECT_EQ(linhas(QStringLiteral("PROPOSTA.txt")),
              (QStringList{"12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA MUNICIPAL|4",
                           "3|2024|CNV|J|11222333000181|20/02/2024|C|50,00||||",
                           "7|2024|PRE|F|12345678909|10/02/2024|C|120,00||||",
                           "7|2024|PRE|J|11222333000181|10/02/2024|C|95,00||||"}));
    // Works put "0,00" in field 7; the results belong to lote judgements only.
    EXPECT_EQ(linhas(QStringLiteral("LOTE_PROP.txt")),
              (QStringList{"12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA MUNICIPAL|4",
                           "3|2024|CNV|J|11222333 000181|1|0,00|50,00|||||",
                           "7|2024|PRE|F|123 456|1||120,00|||||",
                           "7|2024|PRE|J|11222333 000181|1||95,00|||||"}));
    // Item by item: percentages of works, the proposal and qualification results.
    EXPECT_EQ(linhas(QStringLiteral("ITEM_PROP.txt")),
              (QStringList{"12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA MUNICIPAL|4",
                           "3|2024|CNV|J|11222333 000181|1|1|20,00|0,00|10,00|5,00|50,00|||C||H",
                           "7|2024|PRE|F|123 456|1|1||||120,00|120,00|||||",
                           "7|2024|PRE|J|11222333 000181|1|1||||95,00|95,00|||||"}));
    EXPECT_TRUE(lic->execucao().erros().vazia());
}

// The bidders the proposal files accept, kept once per run: registered as
// active or inactive (a null status is active) in some session, once each.
// Added here: bidder 12 of procurement 1 active in a second session after
// being inactive in the first, and in procurement 2 a bidder without a status
// (14) and one whose only status is neither (13), both with a bid.
TEST_F(PropostaTest, ParticipantesDaExecucao)
{
    executaSql({"INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (1, 2, 12, 'A')",
                "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES "
                "(13, 'DELTA', '02', '111.222.333-96', '13')",
                "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES "
                "(14, 'EPSILON', '02', '987.654.321-00', '987')",
                "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (2, 13)",
                "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (2, 14)",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (2, 1, 13, 'D')",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (2, 1, 14)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM, PERC_BDI, PERC_ENCSOC) "
                "VALUES (2, 1, 13, 1, 4, 40, 0, 0, 0)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM, PERC_BDI, PERC_ENCSOC) "
                "VALUES (2, 1, 14, 1, 7, 70, 0, 0, 0)"});
    gera();
    QStringList participantes;
    for (const db::Registro &l : lic->db().consulta(
             QStringLiteral("SELECT NUMLIC, CODIF FROM QORVA_LC_PARTICIPANTES ORDER BY NUMLIC, CODIF")))
        participantes << l.texto(0) + QLatin1Char(':') + l.texto(1);
    EXPECT_EQ(participantes, QStringList({"1:10", "1:11", "1:12", "2:10", "2:11", "2:14", "3:10"}));
    // Bidder 14 writes its proposal in each file, bidder 13 in none.
    const QStringList p = linhas(QStringLiteral("PROPOSTA.txt"));
    EXPECT_TRUE(p.contains(QStringLiteral("3|2024|CNV|F|98765432100|20/02/2024|C|70,00||||")));
    const QStringList l = linhas(QStringLiteral("LOTE_PROP.txt"));
    EXPECT_TRUE(l.contains(QStringLiteral("3|2024|CNV|F|987|1|0,00|70,00|||||")));
    const QStringList i = linhas(QStringLiteral("ITEM_PROP.txt"));
    EXPECT_TRUE(i.contains(QStringLiteral("3|2024|CNV|F|987|1|1|0,00|0,00|0,00|7,00|70,00|||D||")));
    for (const QStringList &arquivo : {p, l, i}) {
        EXPECT_EQ(arquivo.size(), 5);
        for (const QString &linha : arquivo)
            EXPECT_FALSE(linha.contains(QStringLiteral("|13|")) || linha.contains(QStringLiteral("11122233396")))
                << linha.toStdString();
    }
}

TEST_F(PropostaTest, CamposPorLayout)
{
    gera();
    const ContextoLicitaCon &ctx = contexto();
    const db::Sql p = ConsultaPROPOSTA(ctx), l = ConsultaLOTE_PROP(), i = ConsultaITEM_PROP();
    const auto rp = lic->db().consulta(p);
    const auto rl = lic->db().consulta(l);
    const auto ri = lic->db().consulta(i);
    ASSERT_FALSE(rp.empty());
    ASSERT_FALSE(rl.empty());
    ASSERT_FALSE(ri.empty());
    for (const auto &[layout, np, nl, ni] : {std::tuple{LayoutLicitaCon::V1_3, 11, 11, 15},
                                             {LayoutLicitaCon::V1_4, 12, 13, 17},
                                             {LayoutLicitaCon::V1_4A, 12, 13, 17}}) {
        const int versao = static_cast<int>(layout);
        EXPECT_EQ(LinhaPROPOSTA(rp.front(), layout).split('|').size(), np) << versao;
        EXPECT_EQ(LinhaLOTE_PROP(rl.front(), layout).split('|').size(), nl) << versao;
        EXPECT_EQ(LinhaITEM_PROP(ri.front(), layout).split('|').size(), ni) << versao;
    }
}

// Both proposal files read one set of bids, and each must keep only its own
// rows, each once on its own columns. Procurement 9 "19" PRE of works judged
// globally without lotes: two items and two status rows without an item;
// bidder 10 bids 100 on each status row with BDI rates 1 and 2. The lote
// file's columns do not carry the rates, so its bidder has one line; the
// item file's carry them, so it has two. Procurement 10 "20" PRE judged item
// by item: one item whose product's unit ("CX") the register lacks, bid 70
// by bidder 10; the lote file has it, the item file has not.
TEST_F(PropostaTest, CadaArquivoDeLancesFicaComAsSuasLinhas)
{
    executaSql({"INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('P3', 'FEIJAO', 'CX', 'M')",
                "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, DTREAL, "
                "DTENV, EMPRESA) VALUES (9, '19', 2024, '000019/24', 8, 'MENOR PRECO GLOBAL', 'S', '3', '2024-02-01', "
                "'2024-02-15 00:00:00', '2024-02-10', 1)",
                "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, DTREAL, "
                "DTENV, EMPRESA) VALUES (10, '20', 2024, '000020/24', 8, 'MENOR PRECO POR ITEM', 'N', '3', "
                "'2024-02-01', '2024-02-15 00:00:00', '2024-02-10', 1)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (9, 1, 'P1', 10)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (9, 2, 'P1', 10)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (10, 1, 'P3', 10)",
                "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) SELECT NUMLIC, ITEM FROM CADPROLIC "
                "WHERE NUMLIC IN (9, 10)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (9, 1)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (10, 1)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (109, 9)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (110, 10)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) SELECT NUMLIC, 'L', 100 + NUMLIC, 'HOM', 'ADH', 'HOM', '2024-03-10', 1 FROM CADLIC "
                "WHERE NUMLIC IN (9, 10)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (9, 1, 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (9, 1, 2)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (10, 1, 1, 1)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM, PERC_BDI, PERC_ENCSOC) "
                "VALUES (9, 1, 10, 1, 100, 1, 1, 0)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM, PERC_BDI, PERC_ENCSOC) "
                "VALUES (9, 1, 10, 2, 100, 1, 2, 0)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) "
                "VALUES (10, 1, 10, 1, 7, 70, 1)",
                "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (9, 10)",
                "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (10, 10)",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (9, 1, 10, 'A')",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (10, 1, 10, 'A')"});
    gera();
    auto dessas = [&](const char *arquivo) {
        QStringList l = linhas(QLatin1String(arquivo)).filter(QRegularExpression(QStringLiteral("^(19|20)\\|")));
        l.sort();
        return l;
    };
    EXPECT_EQ(dessas("LOTE_PROP.txt"), (QStringList{"19|2024|PRE|J|11222333 000181|1|0,00|100,00|||||",
                                                    "20|2024|PRE|J|11222333 000181|1||70,00|||||"}));
    EXPECT_EQ(dessas("ITEM_PROP.txt"), (QStringList{"19|2024|PRE|J|11222333 000181|1|1|1,00|0,00|0,00|100,00|100,00|||||",
                                                    "19|2024|PRE|J|11222333 000181|1|1|2,00|0,00|0,00|100,00|100,00|||||"}));
    EXPECT_TRUE(lic->execucao().erros().vazia());
}

// The run's bids of one global procurement whose last session has both
// forms: 11 "21" PRE with item 1 in lote "3" and item 2 without a lote, a
// status row for the whole procurement (ITEMP 1) and one for lote "3"
// (ITEMP 2), each bid by bidder 10 (active) and 12 (inactive). The whole
// procurement's status row takes every item and only the active bidder's
// bid; the lote's takes that lote's item and both bids.
TEST_F(PropostaTest, LancesGlobaisDasDuasFormasNaMesmaSessao)
{
    executaSql({"INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, DTREAL, "
                "DTENV, EMPRESA) VALUES (11, '21', 2024, '000021/24', 8, 'MENOR PRECO GLOBAL', 'N', '3', '2024-02-01', "
                "'2024-02-15 00:00:00', '2024-02-10', 1)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1, LOTELIC) VALUES (11, 1, 'P1', 10, '3')",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (11, 2, 'P1', 10)",
                "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) SELECT NUMLIC, ITEM FROM CADPROLIC "
                "WHERE NUMLIC = 11",
                "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (11, '3', 'LOTE TRES')",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (11, 1)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (111, 11)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) VALUES (11, 'L', 111, 'HOM', 'ADH', 'HOM', '2024-03-10', 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (11, 1, 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC) VALUES (11, 1, 2, '3')",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (11, 1, 10, 1, 100, 1)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (11, 1, 12, 1, 90, 0)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (11, 1, 10, 2, 50, 1)",
                "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (11, 1, 12, 2, 40, 0)",
                "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (11, 10)",
                "INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (11, 12)",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (11, 1, 10, 'A')",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (11, 1, 12, 'I')"});
    gera();
    QStringList lances;
    for (const db::Registro &l : lic->db().consulta(QStringLiteral(
             "SELECT NIVEL, CODIF, NR_LOTE, NR_ITEM, DS_LOTE, COALESCE(VATOF, VATO1) FROM QORVA_LC_LANCES "
             "WHERE NR_LICITACAO = '21' ORDER BY 1, 2, 3")))
        lances << QStringList{l.texto(0), l.texto(1), l.texto(2), l.texto(3), l.texto(4), l.texto(5)}.join(QLatin1Char(':'));
    EXPECT_EQ(lances, QStringList({"G:10:1:1:Proposta para todos os itens:100.00",
                                   "G:10:3:3:LOTE TRES:100.00", "L:10:3:3:LOTE TRES:50.00",
                                   "L:12:3:3:LOTE TRES:40.00"}));
}

// Procurements (NUMLIC, number): 4 "11" PRE judged item by item over two
// sessions, its second item in a unit the register lacks; 5 "12" PRE global
// with every item in lote "2", one bidder inactive in its session; 6 "13",
// 7 "14" and 8 "15" copies of 4 that are already sent, realized after the
// end date and without a document-bearing event.
class PropostaSessoesTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES "
            "(10, 'ALFA', '01', '11.222.333/0001-81', '11.222.333/0001-81')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES "
            "(11, 'BETA', '02', '123.456.789-09', '123 456')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, AUDESP_NUMERO) VALUES (12, 'GAMA', '01', '1', '1')",
            "INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('P1', 'ARROZ', 'KG', 'M')",
            "INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('P2', 'FEIJAO', 'CX', 'M')",
            "INSERT INTO CADUNIMEDIDA (SIGLA, SIGLA_TCE) VALUES ('KG', 'KG')",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, DTREAL, DTENV, "
            "EMPRESA) VALUES (4, '11', 2024, '000011/24', 8, 'MENOR PRECO POR ITEM', 'N', '3', '2024-02-01', "
            "'2024-02-15 00:00:00', '2024-02-10', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, DTREAL, DTENV, "
            "EMPRESA) VALUES (5, '12', 2024, '000012/24', 8, 'MENOR PRECO GLOBAL', 'N', '3', '2024-02-01', "
            "'2024-02-15 00:00:00', '2024-02-10', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO) VALUES (4, 1, 'P1')",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO) VALUES (4, 2, 'P2')",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC) VALUES (5, 1, 'P1', '2')",
            "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (5, '2', 'LOTE DOIS')",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (4, 1)",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (4, 2)",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (5, 1)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (4, 1, 1, 1)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (4, 2, 1, 1)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (4, 2, 2, 2)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC) VALUES (5, 1, 1, '2')",
            // Bids: the first session's stays out of the lote and item files.
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) VALUES (4, 1, 10, 1, 20, 200, 0)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) VALUES (4, 2, 10, 1, 10, 100, 1)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) VALUES (4, 2, 10, 2, 5, 50, 1)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) VALUES (4, 2, 11, 1, 11, 110, 0)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (5, 1, 10, 1, 300, 1)",
            "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VATO1, SUBEM) VALUES (5, 1, 12, 1, 280, 0)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (4, 1, 10, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (4, 2, 10, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (4, 2, 11, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (5, 1, 10, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (5, 1, 12, 'I')",
        };
        // The copies of 4, each out of the files for one reason.
        const struct {
            const char *numlic, *numpro, *dtreal;
        } copias[] = {{"6", "13", "2024-02-15 00:00:00"}, {"7", "14", "2024-04-10 00:00:00"},
                      {"8", "15", "2024-02-15 00:00:00"}};
        for (const auto &c : copias) {
            const QString n = QLatin1String(c.numlic);
            sql << QStringLiteral("INSERT INTO CADLIC (NUMLIC, NUMPRO, DTREAL, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, "
                                  "COMP, DATAE, DTENV, EMPRESA) SELECT %1, '%2', '%3', ANO, PROCLIC, ESPECIETCE, DISCR7, "
                                  "OBRA, COMP, DATAE, DTENV, EMPRESA FROM CADLIC WHERE NUMLIC = 4")
                       .arg(n, QLatin1String(c.numpro), QLatin1String(c.dtreal));
            for (const char *tabela : {"CADPROLIC (NUMLIC, ITEM, CADPRO) SELECT %1, ITEM, CADPRO",
                                       "CADLIC_SESSAO (NUMLIC, SESSAO) SELECT %1, SESSAO",
                                       "CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) SELECT %1, SESSAO, ITEMP, ITEM",
                                       "CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM) "
                                       "SELECT %1, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM",
                                       "PROLICS (NUMLIC, SESSAO, CODIF, STATUS) SELECT %1, SESSAO, CODIF, STATUS"}) {
                const QString t = QString::fromLatin1(tabela).arg(n);
                sql << QStringLiteral("INSERT INTO ") + t + QStringLiteral(" FROM ") +
                           t.left(t.indexOf(QLatin1Char(' '))) + QStringLiteral(" WHERE NUMLIC = 4");
            }
        }
        sql << QStringLiteral("INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) SELECT NUMLIC, ITEM FROM CADPROLIC")
            << QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) SELECT DISTINCT NUMLIC, CODIF FROM CADPRO_PROPOSTA")
            << QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) SELECT 100 + NUMLIC, NUMLIC, "
                              "CASE WHEN NUMLIC = 6 THEN 'S' END FROM CADLIC")
            << QStringLiteral("INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, "
                              "DT_EVENTO, SQ_EVENTO) SELECT NUMLIC, 'L', 100 + NUMLIC, CASE WHEN NUMLIC <> 8 THEN 'HOM' "
                              "END, 'ADH', 'HOM', '2024-03-10', 1 FROM CADLIC");
        executaSql(sql);
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraProposta"), GeraProposta);
        registro.registra(QStringLiteral("GeraLoteProp"), GeraLoteProp);
        registro.registra(QStringLiteral("GeraItemProp"), GeraItemProp);
    }

    // The header, then the records in any order.
    void confere(const QString &arquivo, QStringList registros)
    {
        QStringList l = linhas(arquivo);
        ASSERT_FALSE(l.isEmpty()) << arquivo.toStdString();
        std::sort(l.begin() + 1, l.end());
        std::sort(registros.begin(), registros.end());
        EXPECT_EQ(l, QStringList{QStringLiteral("12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA "
                                                "MUNICIPAL|%1")
                                     .arg(registros.size() + 1)} +
                         registros)
            << arquivo.toStdString();
    }
};

TEST_F(PropostaSessoesTest, UltimaSessaoNivelDeJulgamentoEEscopo)
{
    executa(pedido2024());
    // A proposal sums the bidder's bids of every session; the judgement by
    // lote keeps the bidder inactive in the session; nothing of 13 (sent),
    // 14 (realized after the end date) nor 15 (no document-bearing event).
    confere(QStringLiteral("PROPOSTA.txt"), {"11|2024|PRE|J|11222333000181|10/02/2024|C|350,00||||",
                                             "11|2024|PRE|F|12345678909|10/02/2024|C|110,00||||",
                                             "12|2024|PRE|J|11222333000181|10/02/2024|C|300,00||||",
                                             "12|2024|PRE|J|1|10/02/2024|C|280,00||||"});
    // The last session's bids, one per item; the lote judgement carries its
    // results, the item judgement leaves them empty.
    confere(QStringLiteral("LOTE_PROP.txt"), {"11|2024|PRE|J|11222333 000181|1||100,00|||||",
                                              "11|2024|PRE|J|11222333 000181|2||50,00|||||",
                                              "11|2024|PRE|F|123 456|1||110,00|||||",
                                              "12|2024|PRE|J|11222333 000181|2||300,00|||C||H",
                                              "12|2024|PRE|J|1|2||280,00|||D||I"});
    // No item in a unit the register lacks; the item judgement carries its
    // results, the lote judgement the lote as its item.
    confere(QStringLiteral("ITEM_PROP.txt"), {"11|2024|PRE|J|11222333 000181|1|1||||10,00|100,00|||C||H",
                                              "11|2024|PRE|F|123 456|1|1||||11,00|110,00|||D||H",
                                              "12|2024|PRE|J|11222333 000181|2|2||||300,00|300,00|||||",
                                              "12|2024|PRE|J|1|2|2||||280,00|280,00|||||"});
}

} // namespace
