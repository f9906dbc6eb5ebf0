#include "ErroAplicacao.h"
#include "FixtureLicitaCon.h"
#include "GeradoresContrato.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// Contracts of the fixture: 0012/21 of a registered electronic auction
// (NUMLIC 1, several entities, a consortium, two budget lines, an
// amendment before and one after the end date, an apostille, four events);
// 0020/24 of a procurement with no CADLIC row, numbered from its process
// code 000123/21, without budget lines or validity start; and four left out:
// signed after the end date (C3), sent (C4), of another entity (C5), no
// document-bearing event (C6, the consortium's own contract).
class ContratoTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        const QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO, INSMF) VALUES (10, 'LIMPA LTDA', '01', "
            "'11222333000181', '11.222.333/0001-81')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (11, 'JOÃO DA SILVA', '02', '123.456.789-09')",
            "INSERT INTO DESFOR (CODIF, NOME) VALUES (12, 'SEM DOCUMENTO')",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, MULT_ENTIDADE, EMPRESA) "
            "VALUES (1, '7', 2024, '000007/24', 8, '2024-01-01', 'S', 1)",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC, ENVIOU_TCE) "
            "VALUES (101, 1, 8, 1, '000007/24', 'S')",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC) VALUES (102, 50, 10, 1, "
            "'000123/21')",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, CODIF, NUMLIC, PROCLIC, VALCON, VIGENI, "
            "VIGENF, DTASSI, OBJETO_COMPLETO, GARANT, TIPO_CONTRATO, CONSORCIO, EMPRESA) VALUES ('0012/21', '12', "
            "'2024', 'C', 10, 101, '000007/24', 1500.5, '2024-01-01', '2024-12-31', '2024-01-01', "
            "'Limpeza' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'urbana | vias ', 'caução', 'P', 1, 1)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, CODIF, NUMLIC, PROCLIC, VALCON, VIGENF, DTASSI, "
            "TIPO_CONTRATO, EMPRESA) VALUES ('0020/24', '20', '2024', 11, 102, '000123/21', 10, '2024-12-31', "
            "'2024-02-01', 'P', 1)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, CODIF, NUMLIC, DTASSI, TIPO_CONTRATO, ENVIOU_TCE, EMPRESA) "
            "VALUES ('C3', '3', '2024', 10, 101, '2024-04-10', 'P', NULL, 1)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, CODIF, NUMLIC, DTASSI, TIPO_CONTRATO, ENVIOU_TCE, EMPRESA) "
            "VALUES ('C4', '4', '2024', 10, 101, '2024-01-10', 'P', 'S', 1)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, CODIF, NUMLIC, DTASSI, TIPO_CONTRATO, ENVIOU_TCE, EMPRESA) "
            "VALUES ('C5', '5', '2024', 10, 101, '2024-01-10', 'P', NULL, 2)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, CODIF, NUMLIC, DTASSI, TIPO_CONTRATO, ENVIOU_TCE, EMPRESA) "
            "VALUES ('C6', '6', '2024', 10, 101, '2024-01-10', 'P', NULL, 1)",
            "INSERT INTO CONSORCIO (CODIGO, CONTRATO) VALUES (1, 'C6')",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO) VALUES ('0012/21', 'T1/24', "
            "'2024-02-01', '2025-06-30')",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO) VALUES ('0012/21', 'T2/24', "
            "'2024-05-01', '2026-01-01')",
            "INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN) VALUES ('0012/21', 'A1/24', '2024-03-01')",
            // Budget lines: the first lacks its expense nature, the second its project.
            "INSERT INTO DESDIS (FICHA, EMPRESA, PROJATIV, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE) "
            "VALUES (1, 1, '2001', '001', '040', '3', '3', '90')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO) "
            "VALUES (2, 1, '001', '040', '3', '3', '90', '39')",
            "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA) VALUES ('0012/21', 1)",
            "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA) VALUES ('0012/21', 2)",
            "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) VALUES ('0012/21', 11, 'G')",
            "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) VALUES ('0012/21', 12, 'F')",
            "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) VALUES ('0020/24', 11, 'G')",
            // Events of 0012/21: signature, amendment (no content), apostille, an order without a document
            // row, one after the end date.
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO, "
            "TERMO, DTLAN) VALUES (1, 'C', '0012/21', 'ASS', 'CTA', '2024-01-01', 1, NULL, NULL)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO, "
            "TERMO, DTLAN) VALUES (2, 'C', '0012/21', 'TAD', 'TAD', '2024-02-01', 2, 'T1/24', '2024-02-01')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO, "
            "TERMO, DTLAN) VALUES (3, 'C', '0012/21', 'APO', 'APO', '2024-03-01', 3, 'A1/24', '2024-03-01')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (4, 'C', '0012/21', 'ORD', 'ORD', '2024-03-05', 4)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (5, 'C', '0012/21', 'PUB', 'PUB', '2024-04-05', 5)",
            // Events of 0020/24: a publication with an empty document, an extract without sequence.
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (6, 'C', '0020/24', 'PUB', 'PUB', '2024-02-02', 1)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (7, 'C', '0020/24', 'EXT', 'EXT', '2024-02-03', NULL)",
            // The contracts left out, each with a document-bearing event but C6.
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO) "
            "SELECT 10 + CAST(SUBSTRING(CODIGO FROM 2 FOR 1) AS INTEGER), 'C', CODIGO, 'ASS', "
            "CASE WHEN CODIGO = 'C6' THEN '' ELSE 'CTA' END, '2024-01-10', 1 FROM CONTRATOS WHERE CODIGO LIKE 'C%'",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, TPARQDIGITAL, ARQDIGITAL) "
            "VALUES (1, 1, 'Contrato', 'DOE', 'pdf', X'25504446FF000A')",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, TPARQDIGITAL, ARQDIGITAL) "
            "VALUES (2, 2, 'Termo aditivo', 'DOE', 'pdf', NULL)",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, TPARQDIGITAL, ARQDIGITAL) "
            "VALUES (3, 3, 'Apostila', 'DOE', 'pdf', 'apostila')",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, TPARQDIGITAL, ARQDIGITAL) "
            "VALUES (6, 6, 'Publicação', 'SIT', 'txt', '')",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, TPARQDIGITAL, ARQDIGITAL) "
            "VALUES (7, 7, 'Extrato', 'SIT', 'pdf', 'extrato')",
        };
        executaSql(sql);
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraContrato"), GeraContrato);
        registro.registra(QStringLiteral("GeraDotacaoCon"), GeraDotacaoCon);
        registro.registra(QStringLiteral("GeraEventoCon"), GeraEventoCon);
        registro.registra(QStringLiteral("GeraDocumentoCon"), GeraDocumentoCon);
        registro.registra(QStringLiteral("GeraResponsavelCon"), GeraResponsavelCon);
    }

    void gera(const QString &campoContrato = QStringLiteral("a.CONTRATONUM"))
    {
        PedidoLicitaCon p = pedido();
        p.parametros.CampoContrato = campoContrato;
        executa(p);
    }

    // The lines of a file; the header's count is checked against them.
    QStringList linhas(const QString &arquivo)
    {
        QStringList l = FixtureLicitaCon::linhas(arquivo);
        EXPECT_TRUE(l.value(0).endsWith(QLatin1Char('|') + QString::number(l.size())))
            << arquivo.toStdString() << ": " << l.value(0).toStdString();
        l.removeFirst();
        return l;
    }

    std::vector<exportacao::Achado> achados(const QString &tipo)
    {
        std::vector<exportacao::Achado> v;
        for (const auto &a : lic->execucao().erros().achados())
            if (a.TIPO == tipo)
                v.push_back(a);
        return v;
    }
};

TEST_F(ContratoTest, Contrato)
{
    gera();
    const QStringList l = linhas(QStringLiteral("CONTRATO.txt"));
    // Modality order: PRD before PRE. The procurement without CADLIC row is
    // numbered from its process code; no validity start leaves the day
    // count empty; a blank instrument stays one character.
    EXPECT_EQ(l, (QStringList{
                     "123|2021|PRD|20|2024| |000123|2021|F|123.456.789-09||31/12/2024|10,00|01/02/2024|N||||N||||S|",
                     // The end extended by the amendment up to the end date; 365 days as signed;
                     // the object on one line; the consortium's CNPJ (1.4A, several entities).
                     "7|2024|PRE|12|2024|C|000007|2024|J|11222333000181|01/01/2024|30/06/2025|1500,50|01/01/2024|S|"
                     "365|Limpeza urbana   vias||N||11222333000181||S|",
                 }));

    const db::Sql c = ConsultaCONTRATO(contexto());
    const auto rows = lic->db().consulta(c);
    ASSERT_EQ(rows.size(), 2u);
    for (const QString &linha : l)
        EXPECT_EQ(linha.count(QLatin1Char('|')), 23) << "24 fields";
    EXPECT_EQ(LinhaCONTRATO(rows[1], LayoutLicitaCon::V1_4).split('|').value(20), QString());
}

TEST_F(ContratoTest, DotacaoComAchadoUnicoPorContrato)
{
    gera();
    QStringList l = linhas(QStringLiteral("DOTACAO_CON.txt"));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], QStringLiteral("123|2021|PRD|20|2024| |||"));
    l.removeFirst();
    l.sort();
    EXPECT_EQ(l, (QStringList{"7|2024|PRE|12|2024|C|2001|1040|", "7|2024|PRE|12|2024|C||1040|339039"}));

    const auto a = achados(QStringLiteral("DOTACAO_CON"));
    ASSERT_EQ(a.size(), 2u) << "one finding per contract";
    EXPECT_EQ(a[0].SEQ, "DTC07");
    EXPECT_EQ(a[0].ID, QStringLiteral("CONTRATO: 20/2024"));
    EXPECT_EQ(a[0].ERRO, QStringLiteral("Código do Projeto/Atividade não informado ou Contrato não possui ficha "
                                        "relacionada."));
    EXPECT_EQ(a[1].ID, QStringLiteral("CONTRATO: 12/2024"));
    EXPECT_TRUE(a[1].SEQ == QLatin1String("DTC07") || a[1].SEQ == QLatin1String("DTC09")) << a[1].SEQ.toStdString();
}

TEST_F(ContratoTest, EventosComNumeroPeloCodigo)
{
    gera(QStringLiteral("SUBSTRING(a.CODIGO FROM 1 FOR 4)"));
    // Vehicle first (none before DOE before SIT); the amendment and the
    // apostille carry their term without "/"; the event after the end date is out.
    EXPECT_EQ(linhas(QStringLiteral("EVENTO_CON.txt")), (QStringList{
                                                            "7|2024|PRE|0012|2024|C|4|ORD|05/03/2024|||||",
                                                            "7|2024|PRE|0012|2024|C|3|APO|01/03/2024|DOE||A124||",
                                                            "7|2024|PRE|0012|2024|C|1|ASS|01/01/2024|DOE||||",
                                                            "7|2024|PRE|0012|2024|C|2|TAD|01/02/2024|DOE||T124||",
                                                            "123|2021|PRD|0020|2024| ||EXT|03/02/2024|SIT||||",
                                                            "123|2021|PRD|0020|2024| |1|PUB|02/02/2024|SIT||||",
                                                        }));
    const auto a = achados(QStringLiteral("EVENTO_CON"));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].SEQ, "ECO07");
    EXPECT_EQ(a[0].ID, QStringLiteral("CONTRATO: 0020/2024, TIPO DE DOCUMENTO: Extrato"));
}

// An event of another type whose term and date are those of an amendment
// (T2/24) is written once, as any event of its type: without the term.
TEST_F(ContratoTest, EventoDeOutroTipoNoDiaDeUmAditivoSaiUmaVez)
{
    executaSql({"INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, "
                "SQ_EVENTO, TERMO, DTLAN) VALUES (8, 'C', '0012/21', 'ORD', 'ORD', '2024-03-10', 8, 'T2/24', "
                "'2024-05-01')",
                "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, TPARQDIGITAL) "
                "VALUES (8, 8, 'Ordem', 'DOE', 'pdf')"});
    gera(QStringLiteral("SUBSTRING(a.CODIGO FROM 1 FOR 4)"));
    // The six lines of the other events, and this one once.
    const QStringList l = linhas(QStringLiteral("EVENTO_CON.txt"));
    EXPECT_EQ(l.size(), 7);
    EXPECT_EQ(l.filter(QStringLiteral("|8|ORD|")), QStringList{"7|2024|PRE|0012|2024|C|8|ORD|10/03/2024|DOE||||"});
}

TEST_F(ContratoTest, DocumentosGravadosAoLado)
{
    gera(QStringLiteral("SUBSTRING(a.CODIGO FROM 1 FOR 4)"));
    QStringList l = linhas(QStringLiteral("DOCUMENTO_CON.txt"));
    l.sort();
    EXPECT_EQ(l, (QStringList{
                     "123|2021|PRD|0020|2024| |1|PUB|Contrato_0020_24_1.txt",
                     "123|2021|PRD|0020|2024| ||EXT|",
                     "7|2024|PRE|0012|2024|C|1|CTA|Contrato_0012_21_1.pdf",
                     "7|2024|PRE|0012|2024|C|2|TAD|Contrato_0012_21_2.pdf",
                     "7|2024|PRE|0012|2024|C|3|APO|Contrato_0012_21_3.pdf",
                     "7|2024|PRE|0012|2024|C|4|ORD|",
                 }));
    // The blob goes unchanged; an empty amendment document is listed but not
    // saved; an empty document of another event gives an empty file.
    EXPECT_EQ(conteudo(QStringLiteral("Contrato_0012_21_1.pdf")), QByteArray("%PDF\xff\x00\n", 7));
    EXPECT_EQ(conteudo(QStringLiteral("Contrato_0012_21_3.pdf")), QByteArray("apostila"));
    EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/Contrato_0012_21_2.pdf")));
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/Contrato_0020_24_1.txt")));
    EXPECT_EQ(conteudo(QStringLiteral("Contrato_0020_24_1.txt")), QByteArray());
}

// Documents reach their files a segment of the database at a time: one of
// several segments arrives whole and in order, and the blanks an optional
// document starts with, over more than a segment, are kept once a byte shows
// that it is not blank.
TEST_F(ContratoTest, DocumentosDeVariosSegmentos)
{
    QByteArray grande;
    for (int i = 0; i < 200000; ++i)
        grande.append(char((i * 7) % 256));
    const QByteArray ordem = QByteArray(70000, ' ') + QByteArray("\r\nordem");
    suite.executa(2024, QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE CODDOCUMENTO = 1"), {grande});
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, "
                                    "TPARQDIGITAL, ARQDIGITAL) VALUES (4, 4, 'Ordem', 'DOE', 'pdf', ?)"),
               {ordem});
    gera(QStringLiteral("SUBSTRING(a.CODIGO FROM 1 FOR 4)"));
    EXPECT_EQ(conteudo(QStringLiteral("Contrato_0012_21_1.pdf")), grande);
    EXPECT_EQ(conteudo(QStringLiteral("Contrato_0012_21_4.pdf")), ordem);
}

TEST_F(ContratoTest, ResponsaveisPorLayout)
{
    gera();
    QStringList l = linhas(QStringLiteral("RESPONSAVEL_CON.txt"));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], QStringLiteral("123|2021|PRD|20|2024| |F|12345678909|G||31/12/2024|||"));
    l.removeFirst();
    l.sort();
    // Branch P: the latest closing of all amendments, even after the end date.
    EXPECT_EQ(l, (QStringList{"7|2024|PRE|12|2024|C|F|12345678909|G|01/01/2024|01/01/2026|||",
                              "7|2024|PRE|12|2024|C|P||F|01/01/2024|01/01/2026|||"}));
    const auto a = achados(QStringLiteral("RESPONSAVEL_CON"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].SEQ, "RCO10");
    EXPECT_EQ(a[0].ID, QStringLiteral("CONTRATO: 20/2024"));
    EXPECT_EQ(a[1].SEQ, "RCO08");
    EXPECT_EQ(a[1].ID, QStringLiteral("FORNECEDOR: 12, NOME: SEM DOCUMENTO"));

    const db::Sql c = ConsultaRESPONSAVEL_CON(contexto());
    const auto rows = lic->db().consulta(c);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(LinhaRESPONSAVEL_CON(rows[0], LayoutLicitaCon::V1_3).split('|').size(), 11);
    EXPECT_EQ(LinhaRESPONSAVEL_CON(rows[0], LayoutLicitaCon::V1_4).split('|').size(), 14);
}

// Rows that show the same columns come once in every contract file: an
// apostille event whose term and date are in both registers, two budget
// lines of equal classification, two events of one contract without a
// document and with the same sequence and types; an amendment event whose
// term no register holds is left out of the events.
TEST_F(ContratoTest, LinhasIguaisSaemUmaVez)
{
    executaSql({
        "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN) VALUES ('0012/21', 'A1/24', '2024-03-01')",
        "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO, "
        "TERMO, DTLAN) VALUES (8, 'C', '0012/21', 'TAD', 'TAD', '2024-03-20', 9, 'T9/24', '2024-03-20')",
        "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, TITULO, VEICPUB, TPARQDIGITAL) "
        "VALUES (8, 8, 'Termo', 'DOE', 'pdf')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PROJATIV, VINGRUPO, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE) "
        "VALUES (3, 1, '2001', '001', '040', '3', '3', '90')",
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA) VALUES ('0012/21', 3)",
        "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, TIPO_DOCUMENTO, DT_EVENTO, SQ_EVENTO) "
        "VALUES (9, 'C', '0012/21', 'ORD', 'ORD', '2024-03-06', 4)",
    });
    gera(QStringLiteral("SUBSTRING(a.CODIGO FROM 1 FOR 4)"));
    const QStringList eventos = linhas(QStringLiteral("EVENTO_CON.txt"));
    EXPECT_EQ(eventos.filter(QStringLiteral("|APO|")),
              QStringList{"7|2024|PRE|0012|2024|C|3|APO|01/03/2024|DOE||A124||"});
    EXPECT_EQ(eventos.filter(QStringLiteral("|9|TAD|")), QStringList());
    // The order event of the same sequence on another day is a line of its own.
    EXPECT_EQ(eventos.filter(QStringLiteral("|ORD|")),
              (QStringList{"7|2024|PRE|0012|2024|C|4|ORD|05/03/2024|||||",
                           "7|2024|PRE|0012|2024|C|4|ORD|06/03/2024|||||"}));
    QStringList dotacoes = linhas(QStringLiteral("DOTACAO_CON.txt"));
    dotacoes.sort();
    EXPECT_EQ(dotacoes, (QStringList{"123|2021|PRD|0020|2024| |||", "7|2024|PRE|0012|2024|C|2001|1040|",
                                     "7|2024|PRE|0012|2024|C||1040|339039"}));
    EXPECT_EQ(linhas(QStringLiteral("DOCUMENTO_CON.txt")).filter(QStringLiteral("|ORD|")),
              QStringList{"7|2024|PRE|0012|2024|C|4|ORD|"});
}

// The people responsible for a contract follow the scope of its procurement:
// the registered procurement's entity, else that of its send row.
TEST_F(ContratoTest, ResponsaveisPelaEntidadeDaLicitacao)
{
    const struct {
        const char *nome;
        const char *sql;
        QStringList contratos;
    } casos[] = {
        {"the registered procurement of another entity", "UPDATE CADLIC SET EMPRESA = 2 WHERE NUMLIC = 1",
         {"123|2021|PRD|20|2024| "}},
        {"its send row of another entity, registered", "UPDATE CADLICITACAO SET EMPRESA = 2 WHERE NLICITACAO = 101",
         {"123|2021|PRD|20|2024| ", "7|2024|PRE|12|2024|C", "7|2024|PRE|12|2024|C"}},
        {"the send row of an unregistered procurement of another entity",
         "UPDATE CADLICITACAO SET EMPRESA = 2 WHERE NLICITACAO = 102",
         {"7|2024|PRE|12|2024|C", "7|2024|PRE|12|2024|C"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        executaSql({"UPDATE CADLIC SET EMPRESA = 1", "UPDATE CADLICITACAO SET EMPRESA = 1", c.sql});
        gera();
        QStringList inicios;
        for (const QString &l : linhas(QStringLiteral("RESPONSAVEL_CON.txt")))
            inicios << l.section(QLatin1Char('|'), 0, 5);
        EXPECT_EQ(inicios, c.contratos);
    }
}

TEST(NumeroLicitacaoContrato, InteiroOuErro)
{
    EXPECT_EQ(NumeroLicitacaoContrato(QStringLiteral("000123"), {}), QStringLiteral("123"));
    EXPECT_EQ(NumeroLicitacaoContrato(QString(), {}), QStringLiteral("0"));
    EXPECT_THROW(NumeroLicitacaoContrato(QStringLiteral("12A/24"), QStringLiteral("0012/21")), ErroAplicacao);
    EXPECT_EQ(DiasVigencia(QDate(2024, 1, 1), QDate(2024, 12, 31)), QStringLiteral("365"));
    EXPECT_EQ(DiasVigencia(QDate(), QDate(2024, 12, 31)), QString());
}

} // namespace
