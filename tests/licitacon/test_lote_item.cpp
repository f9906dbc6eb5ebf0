#include "FixtureLicitaCon.h"
#include "GeradoresLoteItem.h"


#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// Procurements of the fixture (NUMLIC, number, modality):
// 1 "7" PRE judged globally without lotes, three items, the winner's final
// price spread over them; 2 "3" CNC judged globally by lote, two lotes at the
// second session (the first session's status is stale); 3 "5" PRE item by
// item, works, one item without quantity; 4 "8" PRE global with two status
// rows of different results (counted twice, written once); 5 to 8 left out
// (sent, after the end date, another entity, below LicAno).
class LoteItemTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        const QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (10, 'ALFA', '01')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (11, 'BETA', '01', '11222333000181')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (12, 'GAMA', '02', '12345678909')",
            "INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('P1', 'ARROZ TIPO 1', 'KG', 'M')",
            "INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('P2', 'SERVIÇO DE LIMPEZA', 'SV', 'S')",
            "INSERT INTO CADUNIMEDIDA (SIGLA, SIGLA_TCE) VALUES ('KG', 'KG')",
            // 1
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, MICROEMPRESA, DATAE, "
            "EMPRESA) VALUES (1, '7', 2024, '000007/24', 8, 'MENOR PRECO GLOBAL', 'N', '3', '1', '2024-02-01', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (1, 1, 'P1', 10)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (1, 2, 'P1', 20)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (1, 3, 'P2', 30.5)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (1, 1, 1)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF) VALUES (1, 1, 12, 1, 1, 100)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF) VALUES (1, 1, 11, 1, 0, 120)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (1, 1, 11, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (1, 1, 12, 'A')",
            // 2
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, MICROEMPRESA, DATAE, "
            "EMPRESA) VALUES (2, '3', 2024, '000003/24', 2, 'MENOR PRECO GLOBAL', 'N', '3', '2', '2024-01-15', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, VATOMED1) VALUES (2, 1, '1', 'P1', 40)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, VATOMED1) VALUES (2, 2, '1', 'P1', 60)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, VATOMED1) VALUES (2, 3, '2', 'P2', 25)",
            "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (2, '1', 'Carnes' || ASCII_CHAR(13) || "
            "ASCII_CHAR(10) || 'e aves')",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (2, 2)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC, ACEITO) VALUES (2, 1, 1, '1', 'F')",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC) VALUES (2, 2, 1, '1')",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC, ACEITO) VALUES (2, 2, 2, '2', 'D')",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF) VALUES (2, 2, 11, 1, 1, 90)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (2, 2, 10, 'A')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (2, 2, 11, 'A')",
            // 3
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, MICROEMPRESA, DATAE, "
            "EMPRESA) VALUES (3, '5', 2024, '000005/24', 8, 'MENOR PRECO POR ITEM', 'S', '3', '0', '2024-02-10', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1, PERC_BDI, PERC_ENCSOC) "
            "VALUES (3, 1, 'P1', 3, 2.5, 7.5, 20, 10)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1) VALUES (3, 2, 'P2', 0, 4, 0)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (3, 1, 5, 1)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM, ACEITO) VALUES (3, 1, 6, 2, 'F')",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF, PERC_BDI, PERC_ENCSOC) "
            "VALUES (3, 1, 12, 5, 1, 7, 18, 9)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF) VALUES (3, 1, 12, 6, 1, 5)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (3, 1, 12, 'A')",
            // 4
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, COMP, DATAE, EMPRESA) "
            "VALUES (4, '8', 2024, '000008/24', 8, 'MENOR PRECO GLOBAL', '3', '2024-02-20', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (4, 1, 'P1', 5)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (4, 1, 1)",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ACEITO) VALUES (4, 1, 2, 'F')",
            // 5 to 8: left out.
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, COMP, DATAE, EMPRESA) "
            "VALUES (5, '15', 2024, '000015/24', 8, 'MENOR PRECO GLOBAL', '3', '2024-01-02', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, COMP, DATAE, EMPRESA) "
            "VALUES (6, '16', 2024, '000016/24', 8, 'MENOR PRECO GLOBAL', '3', '2024-04-05', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, COMP, DATAE, EMPRESA) "
            "VALUES (7, '17', 2024, '000017/24', 8, 'MENOR PRECO GLOBAL', '3', '2024-01-02', 2)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, COMP, DATAE, EMPRESA) "
            "VALUES (8, '18', 2023, '000018/23', 8, 'MENOR PRECO GLOBAL', '3', '2023-12-20', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) SELECT NUMLIC, 1, 'P1', 1 FROM CADLIC "
            "WHERE NUMLIC > 4",
            // Every procurement: the details of its items, a first session, its send row and an award event.
            "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) SELECT NUMLIC, ITEM FROM CADPROLIC",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) SELECT NUMLIC, 1 FROM CADLIC",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) SELECT 100 + NUMLIC, NUMLIC, "
            "CASE WHEN NUMLIC = 5 THEN 'S' ELSE NULL END FROM CADLIC",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) SELECT NUMLIC, 'L', 100 + NUMLIC, 'HOM', 'ADH', 'HOM', '2024-03-10', 1 FROM CADLIC",
        };
        executaSql(sql);
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraLote"), GeraLote);
        registro.registra(QStringLiteral("GeraItem"), GeraItem);
    }

    // Runs both files for entity 1 up to 31/03/2024 (layout 1.4A).
    void gera() { executa(pedido2024()); }

    static QStringList f(const char *campos) { return QString::fromUtf8(campos).split(QLatin1Char('|')); }

};

TEST_F(LoteItemTest, LotesPorFormaDeJulgamento)
{
    gera();
    const QStringList l = linhas(QStringLiteral("LOTE.txt"));
    ASSERT_EQ(l.size(), 7);
    // Procurement 4 counts twice (two results of its one lote) and is written once.
    EXPECT_EQ(l[0], QStringLiteral("12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA MUNICIPAL|8"));
    // By lote: the last session's status, the winner with a final price, the
    // result and benefit of a lote judgment; the second lote's winner is the
    // first active bidder.
    EXPECT_EQ(l[1].split('|'), f("3|2024|CNC|1|Carnes e aves|100,00|90,00|A|J|11222333000181|||T||"));
    EXPECT_EQ(l[2].split('|'), f("3|2024|CNC|2||25,00|0,00|D|J||||T||"));
    // Item by item: one lote per status row, named by product and unit.
    EXPECT_EQ(l[3].split('|'), f("5|2024|PRE|5|ARROZ TIPO 1 KG|7,50|7,00||F|12345678909|||||"));
    EXPECT_EQ(l[4].split('|'), f("5|2024|PRE|6|SERVIÇO DE LIMPEZA SV|0,00|5,00||F|12345678909|||||"));
    // Global without lotes: the awarded total spread over three items sums back exactly.
    EXPECT_EQ(l[5].split('|'), f("7|2024|PRE|1|Proposta para todos os itens|60,50|100,00||F|12345678909|||||"));
    EXPECT_EQ(l[6].section('|', 0, 3), QStringLiteral("8|2024|PRE|1"));

    const auto &achados = lic->execucao().erros().achados();
    ASSERT_GE(achados.size(), 2u);
    EXPECT_EQ(achados[0].SEQ, "LLO10");
    EXPECT_EQ(achados[0].TIPO, "LOTE");
    EXPECT_EQ(achados[0].ID, QStringLiteral("LICITAÇÃO: 000003/24, LICITANTE: 10, NOME: ALFA"));
    EXPECT_EQ(achados[0].ERRO, QStringLiteral("Número de Documento do Licitante Vencedor não Informado."));
    EXPECT_EQ(achados[1].ID, QStringLiteral("LICITAÇÃO: 000008/24, LICITANTE: , NOME: "));
}

TEST_F(LoteItemTest, ItensPorFormaDeJulgamento)
{
    gera();
    const QStringList l = linhas(QStringLiteral("ITEM.txt"));
    ASSERT_EQ(l.size(), 7);
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("|8")));
    EXPECT_EQ(l[1].split('|'),
              f("3|2024|CNC|1|1|1|LOTE|1,00|UN|100,00|100,00|||||||90,00|90,00|||E|||J|11222333000181|||||"));
    // Works, item by item: estimated date and percentages, "1" and "COTACAO",
    // the awarded unit value 7,00 / 3; a zero quantity leaves it empty.
    EXPECT_EQ(l[3].split('|'), f("5|2024|PRE|5|1|1|ARROZ TIPO 1|3,00|KG|2,50|7,50|10/02/2024|20,00|10,00|1|COTACAO|A|"
                                 "2,33|7,00|18,00|9,00|M|||F|12345678909|||N||"));
    EXPECT_EQ(l[4].split('|'), f("5|2024|PRE|6|2|2|SERVIÇO DE LIMPEZA|0,00||4,00|0,00|10/02/2024|0,00|0,00|1|COTACAO|F|"
                                 "|5,00|0,00|0,00|S|||F|12345678909|||N||"));
    EXPECT_EQ(l[5].split('|'),
              f("7|2024|PRE|1|1|1|LOTE|1,00|UN|60,50|60,50|||||||100,00|100,00|||E|||F|12345678909|||||"));
    const auto &achados = lic->execucao().erros().achados();
    const bool temLit26 = std::any_of(achados.begin(), achados.end(), [](const auto &a) {
        return a.SEQ == QLatin1String("LIT26") && a.TIPO == QLatin1String("ITEM") &&
               a.ID == QStringLiteral("LICITAÇÃO: 000003/24, LICITANTE: 10, NOME: ALFA");
    });
    EXPECT_TRUE(temLit26);
}

TEST_F(LoteItemTest, CamposPorLayout)
{
    gera();
    const ContextoLicitaCon &base = contexto();
    for (const auto &[layout, nLote, nItem] : {std::tuple{LayoutLicitaCon::V1_3, 12, 28},
                                               {LayoutLicitaCon::V1_4, 15, 31},
                                               {LayoutLicitaCon::V1_4A, 15, 31}}) {
        // The run's context under another layout.
        const ContextoLicitaCon ctx{.escopo = base.escopo,
                                    .CNPJ = base.CNPJ,
                                    .NOMEENTIDADE = base.NOMEENTIDADE,
                                    .FILTRO_EMPRESA = base.FILTRO_EMPRESA,
                                    .exercicio = base.exercicio,
                                    .DtFim = base.DtFim,
                                    .Layout = layout,
                                    .Cabecalho = base.Cabecalho,
                                    .pastaSaida = base.pastaSaida,
                                    .parametros = base.parametros,
                                    .recursoPeloCodigo = base.recursoPeloCodigo};
        ServicosLicitaCon servicos(dm->Conexao(), lic->execucao(), ctx);
        GeraLote(ctx, servicos);
        GeraItem(ctx, servicos);
        // The header, then the records.
        const QStringList lotes = linhas(QStringLiteral("LOTE.txt")), itens = linhas(QStringLiteral("ITEM.txt"));
        ASSERT_GE(lotes.size(), 2) << static_cast<int>(layout);
        ASSERT_GE(itens.size(), 2) << static_cast<int>(layout);
        EXPECT_EQ(lotes[1].split('|').size(), nLote) << static_cast<int>(layout);
        EXPECT_EQ(itens[1].split('|').size(), nItem) << static_cast<int>(layout);
    }
}

// The run's winners: the lowest-coded active bidder of each procurement (a
// null status is active), and of each item or lote the lowest-coded active
// bidder with a final price of its own session marked SUBEM 1. Added here: an
// inactive bidder with a lower code and a winning price (procurement 3), a
// winning price of a session the bidder did not bid in (procurement 2) and a
// bidder without a status (procurement 4).
TEST_F(LoteItemTest, VencedoresDaExecucao)
{
    executaSql({"INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (3, 1, 10, 'I')",
                "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF) VALUES (3, 1, 10, 5, 1, 6)",
                "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF) VALUES (2, 1, 10, 1, 1, 80)",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (4, 1, 11)"});
    gera();
    auto pares = [&](const char *sql) {
        QStringList r;
        for (const db::Registro &l : lic->db().consulta(QString::fromLatin1(sql)))
            r << l.texto(0) + QLatin1Char(':') + l.texto(1);
        return r;
    };
    EXPECT_EQ(pares("SELECT NUMLIC, CODIF FROM QORVA_LC_LICITANTES ORDER BY NUMLIC"),
              QStringList({"1:11", "2:10", "3:12", "4:11"}));
    EXPECT_EQ(pares("SELECT NUMLIC || '/' || ITEMP, CODIF FROM QORVA_LC_VENCEDORES ORDER BY NUMLIC, ITEMP"),
              QStringList({"1/1:12", "2/1:11", "3/5:12", "3/6:12"}));
}

// Without an active bidder the winner is the price survey's: of a global
// judgement, the winner of a line of the procurement's released surveys (a
// zero price does not win; survey 42 is not released), taken on the item's
// own line; of a judgement by item, the winner of the item's line. Added
// here: surveys 40 and 42 of procurement 4 (global, no bidder), and
// procurement 13 "13" PRE judged item by item, one item without bidders and
// its survey 41.
TEST_F(LoteItemTest, SemLicitanteAtivoVenceOVencedorDaPesquisa)
{
    executaSql({"INSERT INTO CADORC (ID_CADORC, NUMLIC, LIBERADO_TELA) VALUES (40, 4, 'L')",
                "INSERT INTO CADORC (ID_CADORC, NUMLIC, LIBERADO_TELA) VALUES (42, 4, 'N')",
                "INSERT INTO CADORC_PRECO (ID_CADORC, ITEM, CODIF, VLRUNI) VALUES (40, 1, 10, 0)",
                "INSERT INTO CADORC_PRECO (ID_CADORC, ITEM, CODIF, VLRUNI) VALUES (40, 1, 11, 3)",
                "INSERT INTO CADORC_PRECO (ID_CADORC, ITEM, CODIF, VLRUNI) VALUES (40, 1, 12, 4)",
                "INSERT INTO CADORC_PRECO (ID_CADORC, ITEM, CODIF, VLRUNI) VALUES (42, 1, 10, 1)",
                "UPDATE CADPROLIC_DETALHE SET ID_CADORC = 40, ITEMORC = 1 WHERE NUMLIC = 4",
                "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, EMPRESA) "
                "VALUES (13, '13', 2024, '000013/24', 8, 'MENOR PRECO POR ITEM', 'N', '3', '2024-02-01', 1)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1) VALUES (13, 1, 'P1', 2, 5, 10)",
                "INSERT INTO CADORC (ID_CADORC, NUMLIC, LIBERADO_TELA) VALUES (41, 13, 'L')",
                "INSERT INTO CADORC_PRECO (ID_CADORC, ITEM, CODIF, VLRUNI) VALUES (41, 1, 10, 2)",
                "INSERT INTO CADORC_PRECO (ID_CADORC, ITEM, CODIF, VLRUNI) VALUES (41, 1, 12, 1.5)",
                "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC, ID_CADORC, ITEMORC) VALUES (13, 1, 41, 1)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (13, 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (13, 1, 1, 1)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (113, 13)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) VALUES (13, 'L', 113, 'HOM', 'ADH', 'HOM', '2024-03-10', 1)"});
    gera();
    // The winner's document kind and number of each file's line of a procurement.
    auto vencedor = [&](const char *arquivo, const char *numero, int coluna) {
        const QStringList l = linhas(QLatin1String(arquivo))
                                  .filter(QRegularExpression(QLatin1Char('^') + QLatin1String(numero) +
                                                             QStringLiteral("\\|")));
        EXPECT_EQ(l.size(), 1) << arquivo << " " << numero;
        return l.value(0).split(QLatin1Char('|')).mid(coluna, 2);
    };
    const QStringList beta{"J", "11222333000181"}, gama{"F", "12345678909"};
    EXPECT_EQ(vencedor("LOTE.txt", "8", 8), beta);
    EXPECT_EQ(vencedor("ITEM.txt", "8", 24), beta);
    EXPECT_EQ(vencedor("LOTE.txt", "13", 8), gama);
    EXPECT_EQ(vencedor("ITEM.txt", "13", 24), gama);
}

// The procurements both files start from, found once per run: those with a
// document-bearing event, not sent, dated by the end date and with a bidding
// session, each with its last session, its latest phase, whether it is judged
// globally and its level. Entity and year are left to the statements (7 and
// 8 stay). Added here: 9 has only an event without a document, 10 has no
// session, 11 has no judgement text, two sessions and an event without a
// phase.
TEST_F(LoteItemTest, LicitacoesDaExecucao)
{
    executaSql({"INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, COMP, DATAE, EMPRESA) "
                "SELECT n, n, 2024, 'P' || n, 8, '3', '2024-03-01', 1 FROM (SELECT 9 AS n FROM RDB$DATABASE "
                "UNION ALL SELECT 10 FROM RDB$DATABASE UNION ALL SELECT 11 FROM RDB$DATABASE)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) SELECT 100 + NUMLIC, NUMLIC FROM CADLIC WHERE NUMLIC > 8",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (9, 1)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (11, 3)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (11, 2)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
                "VALUES (9, 'L', 109, 'ADH', 'HOM', '2024-03-10', 1)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
                "SELECT NUMLIC, 'L', 100 + NUMLIC, 'EDT', 'PUB', '2024-03-05', 1 FROM CADLIC WHERE NUMLIC > 9"});
    gera();
    QStringList linhas;
    for (const db::Registro &l : lic->db().consulta(QStringLiteral(
             "SELECT NLICITACAO || ':' || NUMLIC || ':' || SESSAO || ':' || COALESCE(TIPO_FASE, '-') || ':' || "
             "EM_GLOBAL || ':' || NIVEL FROM QORVA_LC_LOTE_ITEM ORDER BY NLICITACAO")))
        linhas << l.texto(0);
    EXPECT_EQ(linhas, QStringList({"101:1:1:ADH:S:G", "102:2:2:ADH:S:L", "103:3:1:ADH:N:I", "104:4:1:ADH:S:G",
                                   "107:7:1:ADH:S:G", "108:8:1:ADH:S:G", "111:11:3:-:N:I"}));
}

} // namespace

namespace {

// Procurement 9 "9" PRE, works, judged globally without lotes: one item
// (estimate 40) and two status rows without an item whose final prices, by
// the same winner, are both 30 with other BDI rates (1 and 2). Each file
// drops the rows repeated on its own columns before it adds up: the lote
// file's rows do not carry the rates, so the two are one row; the item
// file's carry them, so the item counts twice.
TEST_F(LoteItemTest, CadaArquivoDescartaAsLinhasRepetidasNasSuasColunas)
{
    executaSql({"INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, EMPRESA) "
                "VALUES (9, '9', 2024, '000009/24', 8, 'MENOR PRECO GLOBAL', 'S', '3', '2024-02-01', 1)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, VATOMED1) VALUES (9, 1, 'P1', 40)",
                "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) VALUES (9, 1)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (9, 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (9, 1, 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP) VALUES (9, 1, 2)",
                "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF, PERC_BDI) "
                "VALUES (9, 1, 12, 1, 1, 30, 1)",
                "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF, PERC_BDI) "
                "VALUES (9, 1, 12, 2, 1, 30, 2)",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (9, 1, 12, 'A')",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (109, 9)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) VALUES (9, 'L', 109, 'HOM', 'ADH', 'HOM', '2024-03-10', 1)"});
    gera();
    auto linhaDe = [&](const char *arquivo) {
        const QStringList l = linhas(QLatin1String(arquivo)).filter(QRegularExpression(QStringLiteral("^9\\|")));
        EXPECT_EQ(l.size(), 1) << arquivo;
        return l.value(0).split(QLatin1Char('|'));
    };
    // Estimate 40 and awarded 30, once.
    const QStringList lote = linhaDe("LOTE.txt");
    EXPECT_EQ(lote.mid(3, 4), (QStringList{"1", "Proposta para todos os itens", "40,00", "30,00"}));
    // Estimates 80, awarded 60 (60 a unit), BDI 1 + 2.
    const QStringList item = linhaDe("ITEM.txt");
    EXPECT_EQ(item.mid(9, 2), (QStringList{"80,00", "80,00"}));
    EXPECT_EQ(item.mid(17, 4), (QStringList{"60,00", "60,00", "3,00", "0,00"}));
}

// Procurement 12 "12" CNC judged globally by lote, whose lotes are typed "1",
// "01" and "001": one lote number to the order, three lines (their keys
// differ as typed). Lote "1" has no estimate, "01" 50 and "001" 10. Of one
// lote number the lote file comes by the least estimate, no estimate first;
// the item file by the largest estimated total, no estimate last.
TEST_F(LoteItemTest, LotesDeUmMesmoNumeroPelaEstimativa)
{
    executaSql({"INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, DATAE, EMPRESA) "
                "VALUES (12, '12', 2024, '000012/24', 2, 'MENOR PRECO GLOBAL', 'N', '3', '2024-02-01', 1)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, VATOMED1) VALUES (12, 1, '1', 'P1', NULL)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, VATOMED1) VALUES (12, 2, '01', 'P1', 50)",
                "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, VATOMED1) VALUES (12, 3, '001', 'P1', 10)",
                "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (12, '1', 'Lote um')",
                "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (12, '01', 'Lote zero um')",
                "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (12, '001', 'Lote zero zero um')",
                "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) SELECT NUMLIC, ITEM FROM CADPROLIC "
                "WHERE NUMLIC = 12",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (12, 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC) VALUES (12, 1, 1, '1')",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC) VALUES (12, 1, 2, '01')",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC) VALUES (12, 1, 3, '001')",
                "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (12, 1, 11, 'A')",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (112, 12)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) VALUES (12, 'L', 112, 'HOM', 'ADH', 'HOM', '2024-03-10', 1)"});
    gera();
    auto linhasDe = [&](const char *arquivo, int primeiro, int quantos) {
        QStringList r;
        for (const QString &l : linhas(QLatin1String(arquivo)).filter(QRegularExpression(QStringLiteral("^12\\|"))))
            r << l.split(QLatin1Char('|')).mid(primeiro, quantos).join(QLatin1Char('|'));
        return r;
    };
    EXPECT_EQ(linhasDe("LOTE.txt", 0, 6),
              (QStringList{"12|2024|CNC|1|Lote um|0,00", "12|2024|CNC|1|Lote zero zero um|10,00",
                           "12|2024|CNC|1|Lote zero um|50,00"}));
    EXPECT_EQ(linhasDe("ITEM.txt", 0, 11),
              (QStringList{"12|2024|CNC|1|1|1|LOTE|1,00|UN|50,00|50,00", "12|2024|CNC|1|1|1|LOTE|1,00|UN|10,00|10,00",
                           "12|2024|CNC|1|1|1|LOTE|1,00|UN|0,00|0,00"}));
}

} // namespace
