#include "Motivos.h"
#include "FixtureLicitaCon.h"
#include "ArquivoSaida.h"
#include "GeradoresSatelites.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// One electronic auction (NUMLIC 1, send row 101) with five events: a
// publication with an attached file (1), an appeal whose document links the
// appeal (2), an appeal whose document links none (3), a closing event with
// an attached file (4) and one without event type (5). Procurement 2 is sent
// already and is left out.
class SatelitesLicitacaoTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        const QStringList sql = {
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (12, 'PAPELARIA LTDA', '01', '99888777000166')",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, EMPRESA) "
            "VALUES (1, '7', 2024, '000007/24', 8, '2024-02-01', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, EMPRESA) "
            "VALUES (2, '8', 2024, '000008/24', 8, '2024-02-01', 1)",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) VALUES (101, 1, NULL)",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) VALUES (102, 2, 'S')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) VALUES (1, 'L', 101, 'EDI', 'INT', 'PUB', '2024-01-10', 1)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) VALUES (2, 'L', 101, 'PRO', 'HAB', 'RPP', '2024-02-10', 2)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) VALUES (3, 'L', 101, 'IMP', 'HAB', 'RCL', '2024-02-11', 3)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) VALUES (4, 'L', 101, 'ATA', 'ADH', 'ENC', '2024-03-01', 4)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) VALUES (5, 'L', 101, 'EDI', 'INT', '___', '2024-01-09', 5)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) VALUES (6, 'L', 102, 'EDI', 'INT', 'PUB', '2024-01-10', 1)",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TPARQDIGITAL) VALUES (1, 1, ' DOE ', 'pdf')",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, NUMLIC, SESSAO, COD_RECURSO, CODIF, VEICPUB) "
            "VALUES (2, 2, 1, 1, 1, 12, 'SIT')",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB) VALUES (3, 3, 'SIT')",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TPARQDIGITAL) VALUES (4, 4, 'SIT', 'pdf')",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, CODIF) VALUES (5, 5, 'DOE', 12)",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TPARQDIGITAL) VALUES (6, 6, 'DOE', 'pdf')",
            // Bidders. Procurement 1 is judged by global price (an item outside any lote); 3 is an
            // invitation judged item by item; 4 (direct contracting) and 5 (opened after the end date)
            // are left out although their bidders are there.
            "UPDATE CADLIC SET DISCR7 = 'MENOR PRECO GLOBAL', DTREAL = '2024-03-31 09:30:00' WHERE NUMLIC = 1",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (14, 'MARIA SEM CPF', '02', NULL)",
            "UPDATE DESFOR SET INSMF = '99.888.777/0001-66' WHERE CODIF = 12",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, DTREAL, EMPRESA) "
            "VALUES (3, '2', 2024, '000002/24', 4, '2024-02-01', '2024-02-05 10:00:00', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, DTREAL, EMPRESA) "
            "VALUES (4, '3', 2024, '000003/24', 10, '2024-02-01', '2024-02-05 10:00:00', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, DTREAL, EMPRESA) "
            "VALUES (5, '4', 2024, '000004/24', 8, '2024-03-01', '2024-04-01 10:00:00', 1)",
            "INSERT INTO CADEST (CADPRO, DISC1) VALUES ('P1', 'PAPEL A4')",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) SELECT 100 + NUMLIC, NUMLIC FROM CADLIC WHERE NUMLIC > 2",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) SELECT 10 + NUMLIC, 'L', 100 + NUMLIC, 'EDI', '___', '___', '2024-01-10', 1 "
            "FROM CADLIC WHERE NUMLIC > 2",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO) SELECT NUMLIC, 1, 'P1' FROM CADLIC WHERE NUMLIC <> 2",
            "INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC) SELECT NUMLIC, 1 FROM CADLIC WHERE NUMLIC <> 2",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) SELECT NUMLIC, 1 FROM CADLIC WHERE NUMLIC <> 2",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) SELECT NUMLIC, 1, 1, 1 FROM CADLIC WHERE NUMLIC <> 2",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, HABILITADO, TIPO_EMPRESA, USA_PREFERENCIA) "
            "VALUES (1, 1, 12, 'A', NULL, 'ME', 'S')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, HABILITADO, INABILITADO, TIPO_EMPRESA, USA_PREFERENCIA) "
            "VALUES (1, 1, 14, 'A', 'S', 'S', 'EPP', 'N')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, IDENTIFIC) "
            "VALUES (3, 1, 12, 'A', 'Convidado e não participante')",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) SELECT NUMLIC, 1, 12, 'A' FROM CADLIC WHERE NUMLIC > 3",
            // Global procurements for the budget lines: 6 judged as a whole, 7 by lote, 8 a works
            // purchase judged as a whole whose only contract expired before the end date.
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, DATAE, DTREAL, COMP, EMPRESA) "
            "VALUES (6, '5', 2024, '000005/24', 8, 'MENOR PRECO GLOBAL', '2024-01-15', '2024-01-20', NULL, 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, DATAE, DTREAL, COMP, EMPRESA) "
            "VALUES (7, '6', 2024, '000006/24', 8, 'MENOR PRECO GLOBAL', '2024-01-15', '2024-01-20', NULL, 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, DATAE, DTREAL, COMP, EMPRESA) "
            "VALUES (8, '9', 2024, '000009/24', 8, 'MENOR PRECO GLOBAL', '2024-01-10', '2024-01-10', '3', 1)",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) SELECT 100 + NUMLIC, NUMLIC FROM CADLIC WHERE NUMLIC > 5",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
            "SQ_EVENTO) SELECT 10 + NUMLIC, 'L', 100 + NUMLIC, 'EDI', '___', '___', '2024-01-10', 1 "
            "FROM CADLIC WHERE NUMLIC > 5",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, FICHA, ELEMENTO, LOTELIC) VALUES (6, 1, 'P1', 1, '39', NULL)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, FICHA, ELEMENTO, LOTELIC) VALUES (7, 1, 'P1', 1, '40', '1')",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, FICHA, ELEMENTO, LOTELIC) VALUES (8, 1, 'P1', 1, '41', NULL)",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) SELECT NUMLIC, 1 FROM CADLIC WHERE NUMLIC > 5",
            "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM, LOTELIC) "
            "SELECT NUMLIC, 1, 1, NULL, CASE WHEN NUMLIC = 7 THEN '1' END FROM CADLIC WHERE NUMLIC > 5",
            "INSERT INTO CONTRATOS (CODIGO, NUMLIC, VIGENF) VALUES ('C8', 108, '2024-02-28')",
            // Budget lines: 3's item is classified; 4's line lacks project and resource.
            "INSERT INTO DESDIS (FICHA, EMPRESA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, FONCODIGO, VINGRUPO, "
            "VINCODIGO) VALUES (1, 1, '2001', '3', '3', '90', '0001', '507', '001')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CATEGORIA, GRUPO, MODALIDADE) VALUES (2, 1, '4', '4', '90')",
            "UPDATE CADPROLIC SET FICHA = 1, ELEMENTO = '30' WHERE NUMLIC IN (3, 5)",
            "UPDATE CADPROLIC SET FICHA = 2, ELEMENTO = '52' WHERE NUMLIC = 4",
            "INSERT INTO RECURSO_INTERPOSICAO_LIC (NUMLIC, SESSAO, COD_RECURSO, CODIF, DT_RECURSO, RESULTADO) "
            "VALUES (1, 1, 1, 12, '2024-02-20', 'Desprovido')",
        };
        executaSql(sql);
        // Every byte value goes into the saved document.
        for (int i = 0; i < 600; ++i)
            documento.append(char(i % 256));
        for (int cod : {1, 4, 6})
            suite.executa(2024, QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE CODDOCUMENTO = %1").arg(cod),
                       {documento});
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraLicitante"), GeraLicitante);
        registro.registra(QStringLiteral("GeraDotacaoLic"), GeraDotacaoLic);
        registro.registra(QStringLiteral("GeraEventoLic"), GeraEventoLic);
        registro.registra(QStringLiteral("GeraDocumentoLic"), GeraDocumentoLic);
        gera();
    }

    void gera() { executa(pedido2024()); }

    // The record lines (header left out) by their field at position campo.
    static QMap<QString, QString> porCampo(const QStringList &linhas, int campo)
    {
        QMap<QString, QString> m;
        for (int i = 1; i < linhas.size(); ++i)
            m.insert(linhas[i].section(QLatin1Char('|'), campo, campo), linhas[i]);
        return m;
    }

    QByteArray documento;
};

TEST_F(SatelitesLicitacaoTest, Licitantes)
{
    const QStringList l = linhas(QStringLiteral("LICITANTE.txt"));
    EXPECT_TRUE(l.value(0).endsWith(QStringLiteral("|4"))) << l.value(0).toStdString();
    // Only a global-price judgment
    // gives the qualification result; the small-company benefit is asked of
    // these modalities.
    QStringList registros = l.mid(1);
    registros.sort();
    EXPECT_EQ(registros, (QStringList{"2|2024|CNV|J|99888777000166|||CNP||N",
                                     "7|2024|PRE|F||||CEP|I|N",
                                     "7|2024|PRE|J|99888777000166|||CEP|H|S"}));
    QStringList achados;
    for (const auto &a : lic->execucao().erros().achados())
        if (a.TIPO == QLatin1String("LICITANTE"))
            achados << a.SEQ.trimmed() + QLatin1Char(' ') + a.ID;
    EXPECT_EQ(achados, QStringList{"LCE05 FORNECEDOR: 14, NOME: MARIA SEM CPF"});
}

TEST_F(SatelitesLicitacaoTest, Dotacoes)
{
    // Procurement 1 is global with its status on an item: none of the three
    // forms takes it; 5 opened after the end date; 8's contract is no longer in force.
    QStringList l = linhas(QStringLiteral("DOTACAO_LIC.txt"));
    EXPECT_TRUE(l.value(0).endsWith(QStringLiteral("|5"))) << l.value(0).toStdString();
    // Ordered by nature of expense.
    EXPECT_EQ(l.mid(1), (QStringList{"2|2024|CNV|2001|7001|339030", "5|2024|PRE|2001|7001|339039",
                                     "6|2024|PRE|2001|7001|339040", "3|2024|PRD|||449052"}));
    QStringList achados;
    for (const auto &a : lic->execucao().erros().achados())
        if (a.TIPO == QLatin1String("DOTACAO_LIC"))
            achados << a.SEQ.trimmed() + QLatin1Char(' ') + a.ID;
    // One finding per identification: the missing resource hides behind the missing project.
    EXPECT_EQ(achados, QStringList{"LDT04 LICITAÇÃO: 000003/24"});

    // With SIAPC "F" the resource code itself.
    suite.executa(2024, QStringLiteral("DELETE FROM QORVA_PARAM"));
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC) VALUES ('F')"));
    gera();
    l = linhas(QStringLiteral("DOTACAO_LIC.txt"));
    EXPECT_EQ(l.value(1), QStringLiteral("2|2024|CNV|2001|0001|339030"));
}

// The run's last sessions: one row per send row not yet sent that has a
// document-bearing event and sessions, with its procurement's highest session
// and highest session of item statuses. Added here: later sessions of 1 (3)
// and of 3 (2), a status of 1 in session 2, a second send row of 4 whose only
// event has no document, a send row of 9, which has a document-bearing event
// but no session, and one of 11, with a session but no status. 102 is sent.
TEST_F(SatelitesLicitacaoTest, UltimasSessoesDaExecucao)
{
    executaSql({"INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (1, 3)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (1, 2)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (3, 2)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (110, 4)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) VALUES (30, 'L', 110, NULL, 'INT', 'PUB', '2024-01-10', 1)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (109, 9)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) VALUES (31, 'L', 109, 'EDI', 'INT', 'PUB', '2024-01-10', 1)",
                "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (1, 2, 1, 1)",
                "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (111, 11)",
                "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (11, 1)",
                "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, "
                "SQ_EVENTO) VALUES (32, 'L', 111, 'EDI', 'INT', 'PUB', '2024-01-10', 1)"});
    gera();
    QStringList sessoes;
    for (const db::Registro &r : lic->db().consulta(
             QStringLiteral("SELECT NLICITACAO, NUMLIC, SESSAO, SESSAO_STATUS FROM QORVA_LC_SESSOES ORDER BY NLICITACAO")))
        sessoes << r.texto(0) + QLatin1Char(':') + r.texto(1) + QLatin1Char('/') + r.texto(2) + QLatin1Char('/') +
                       r.texto(3);
    EXPECT_EQ(sessoes, QStringList({"101:1/3/2", "103:3/2/1", "104:4/1/1", "105:5/1/1", "106:6/1/1", "107:7/1/1",
                                    "108:8/1/1", "111:11/1/"}));
}

TEST_F(SatelitesLicitacaoTest, EventosComRecursos)
{
    const QStringList l = linhas(QStringLiteral("EVENTO_LIC.txt"));
    // Four events of the procurement not sent (the one without event type left out) + 1.
    EXPECT_TRUE(l.value(0).endsWith(QStringLiteral("|5"))) << l.value(0).toStdString();
    const QMap<QString, QString> ev = porCampo(l, 3);
    ASSERT_EQ(ev.keys(), (QStringList{"1", "2", "3", "4"}));
    // Layout 1.4A: 13 fields each with its separator, plus one more.
    EXPECT_EQ(ev["1"], "7|2024|PRE|1|INT|PUB|10/01/2024|DOE|||||||");
    EXPECT_EQ(ev["2"], "7|2024|PRE|2|HAB|RPP|10/02/2024|SIT||J|99888777000166|20/02/2024|I||");
    // An appeal without linked appeal: provisional author, no number, no date, granted.
    EXPECT_EQ(ev["3"], "7|2024|PRE|3|HAB|RCL|11/02/2024|SIT||P|||D||");
    EXPECT_EQ(ev["4"], "7|2024|PRE|4|ADH|ENC|01/03/2024|SIT|||||||");
    // Ordered by publication vehicle: the event with "DOE" comes first.
    EXPECT_EQ(l.value(1), ev["1"]);

    QStringList achados;
    for (const auto &a : lic->execucao().erros().achados()) {
        if (a.TIPO != QLatin1String("EVENTO_LIC"))
            continue;
        achados << a.SEQ.trimmed() + QLatin1Char(' ') + a.ID + QLatin1Char(' ') + a.ERRO;
    }
    const QString id = QStringLiteral("20303 Nº LICITAÇÃO: 7 - Nº Proc. Licitatório : 000007/24");
    EXPECT_EQ(achados,
              (QStringList{id + " Data em que ocorreu o julgamento da Impugnação ou do Recurso não informada",
                           id + " - SQ. Evento: 3 Não cadastrado o Impugnação ou do Recurso no documento do Tribunal "
                                "de Contas desta Licitação.",
                           id + " - Nº Fornecedor:  Número do Documento do autor não Informado."}));
}

TEST_F(SatelitesLicitacaoTest, DocumentosGravadosAoLado)
{
    const QStringList l = linhas(QStringLiteral("DOCUMENTO_LIC.txt"));
    // Documents of events 1, 2, 3 and 5 (the closing event's left out) + 1.
    EXPECT_TRUE(l.value(0).endsWith(QStringLiteral("|5"))) << l.value(0).toStdString();
    const QMap<QString, QString> doc = porCampo(l, 3);
    ASSERT_EQ(doc.keys(), (QStringList{"EDI", "IMP", "PRO"}));
    QStringList edi;
    for (const QString &x : l.mid(1))
        if (x.section(QLatin1Char('|'), 3, 3) == QLatin1String("EDI"))
            edi << x;
    // Event 5 has no event type: no sequence; EDI is not a bidder's document.
    edi.sort();
    EXPECT_EQ(edi, (QStringList{"7|2024|PRE|EDI|Licitacao_101_1.pdf|INT|1||", "7|2024|PRE|EDI||INT|||"}));
    EXPECT_EQ(doc["PRO"], "7|2024|PRE|PRO||HAB|2|J|99888777000166");
    EXPECT_EQ(doc["IMP"], "7|2024|PRE|IMP||HAB|3||");

    // Only the document of the written row is saved, byte for byte.
    QFile f(saida.path() + QStringLiteral("/Licitacao_101_1.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), documento);
    EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/Licitacao_101_4.pdf")));
    EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/Licitacao_102_1.pdf")));
}

// A document is saved under a name of characters a file name can hold,
// inside the output folder, whatever its type holds: a type that had to
// change, or an empty one, is a finding of the file, and the run goes on.
// The output folder is a subfolder here, with a folder named like the
// document's stem, so that a path leaving it would land where it is seen.
TEST_F(SatelitesLicitacaoTest, NomeDoDocumentoSoComCaracteresSegurosDentroDaPasta)
{
    const QString pasta = saida.path() + QStringLiteral("/saida");
    const struct {
        const char *tipo;
        const char *nome; // the document's name in the folder and in its record
        bool achado;
        bool pastaDoNome = true; // the folder named like the document's stem
    } casos[] = {
        {"pdf", "Licitacao_101_1.pdf", false},
        {"/../../x", "Licitacao_101_1._.._.._x", true},
        {"/../../x", "Licitacao_101_1._.._.._x", true, false},
        {"", "Licitacao_101_1_", true},
        // Every character a file name cannot hold, then a blank and a dot at the end.
        {"<>:\"\\|?* .", "Licitacao_101_1.__________", true},
    };
    // The documents' file alone.
    registro = RegistroGeradoresLicitaCon();
    registro.registra(QStringLiteral("GeraDocumentoLic"), GeraDocumentoLic);
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.pastaDoNome ? " with" : " without") + " the stem's folder");
        QDir(saida.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(c.pastaDoNome ? pasta + QStringLiteral("/Licitacao_101_1.") : pasta));
        suite.executa(2024, QStringLiteral("UPDATE QORVA_DOCUMENTO SET TPARQDIGITAL = ? WHERE CODDOCUMENTO = 1"),
                   {QString::fromUtf8(c.tipo)});
        PedidoLicitaCon p = pedido2024();
        p.pasta = pasta;
        executa(p);

        QFile f(pasta + QLatin1Char('/') + QString::fromUtf8(c.nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), documento);
        EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/x")));
        // The folder holds the run's file, the document and the folder made above.
        QStringList nomes = QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        nomes.removeAll(QStringLiteral("Licitacao_101_1."));
        nomes.removeAll(QString::fromUtf8(c.nome));
        EXPECT_EQ(nomes, QStringList{"DOCUMENTO_LIC.txt"});

        QFile doc(pasta + QStringLiteral("/DOCUMENTO_LIC.txt"));
        ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
        const QStringList l = separa(doc.readAll());
        EXPECT_TRUE(l.contains(QStringLiteral("7|2024|PRE|EDI|") + QString::fromUtf8(c.nome) +
                               QStringLiteral("|INT|1||")))
            << l.join('\n').toStdString();
        QStringList achados;
        for (const auto &a : lic->execucao().erros().achados())
            if (a.TIPO == QLatin1String("DOCUMENTO_LIC"))
                achados << a.SEQ.trimmed() + QLatin1Char(' ') + a.ID + QLatin1Char(' ') + a.ERRO;
        if (c.achado)
            EXPECT_EQ(achados, QStringList{QStringLiteral("DOC01 LICITAÇÃO: 7/2024, EVENTO: 1 Nome do arquivo do "
                                                          "documento inválido ou sem tipo: \"Licitacao_101_1.") +
                                           QString::fromUtf8(c.tipo) + QStringLiteral("\". O documento foi gravado "
                                                                                      "como \"") +
                                           QString::fromUtf8(c.nome) + QStringLiteral("\".")});
        else
            EXPECT_TRUE(achados.isEmpty()) << achados.join('\n').toStdString();
        ASSERT_EQ(lic->execucao().status().size(), 1u);
    }
}

// A file of the run that cannot be stored (a document on a disk that fills
// part-way through it, a text file whose close fails as on a full disk) ends
// the run naming the file and the system's reason: that file and the
// documents saved with it are removed, the files written before it stay,
// its status row says it failed and nothing is marked as sent.
TEST_F(SatelitesLicitacaoTest, AFileThatCannotBeStoredIsRemovedAndMarksNothing)
{
    executaSql({QStringLiteral("UPDATE CADLICITACAO SET EMPRESA = 1 WHERE NLICITACAO = 101")});
    const RegistroGeradoresLicitaCon completo = RegistroGeradoresLicitaCon::padrao();
    auto enviado = [&] {
        return dm->Conexao().primeiro(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 101"))->texto(0);
    };
    const QString semEspaco = qorva::test::kSemEspaco;
    const QString documento = saida.path() + QStringLiteral("/Licitacao_101_1.pdf");
    const QString licitante = saida.path() + QStringLiteral("/LICITANTE.txt");
    const QString manter = QStringLiteral("; os arquivos gravados antes dele foram mantidos.\n\n");
    const struct {
        const char *nome;
        QString caminho;
        bool noByte; // the failure at the file's 3rd byte; else at its close
        QString arquivoDoStatus, anteriorMantido, mensagem;
    } casos[] = {
        {"a document", documento, true, QStringLiteral("DOCUMENTO_LIC.txt"), QStringLiteral("EVENTO_LIC.txt"),
         QStringLiteral("Não foi possível gravar o arquivo DOCUMENTO_LIC.txt, que foi apagado com os seus documentos") +
             manter + QStringLiteral("Não foi possível gravar o documento \"") + documento + QStringLiteral("\": ") +
             semEspaco},
        {"a text file", licitante, false, QStringLiteral("LICITANTE.txt"), QStringLiteral("LICITACAO.txt"),
         QStringLiteral("Não foi possível gravar o arquivo LICITANTE.txt, que foi apagado") + manter +
             QStringLiteral("Não foi possível gravar o arquivo: ") + licitante + QLatin1Char('\n') + semEspaco},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = c.caminho;
        if (c.noByte)
            injetaFalhaAoGravar(
                [caminho](const QString &p) { return p == caminho ? FalhaAoGravar{3, ENOSPC} : FalhaAoGravar{}; });
        else
            injetaFalhaAoFechar([caminho](const QString &p) { return p == caminho ? ENOSPC : 0; });
        valida(pedido2024());
        const auto r = lic->GERA_LICITACON(contexto(), completo);
        injetaFalhaAoGravar({});
        injetaFalhaAoFechar({});
        EXPECT_EQ(r.desfecho, exportacao::Desfecho::FalhaGravacao);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.tipo, TipoMensagem::Erro);
        ASSERT_FALSE(lic->execucao().status().empty());
        const auto &linha = lic->execucao().status().back();
        EXPECT_EQ(linha.arquivo, c.arquivoDoStatus);
        EXPECT_EQ(linha.estado, exportacao::EstadoArquivo::FalhaGravacao);
        EXPECT_TRUE(linha.falha.contains(c.caminho)) << linha.falha.toStdString();
        EXPECT_FALSE(QFile::exists(saida.path() + QLatin1Char('/') + c.arquivoDoStatus));
        EXPECT_FALSE(QFile::exists(documento));
        EXPECT_TRUE(QFile::exists(saida.path() + QLatin1Char('/') + c.anteriorMantido));
        EXPECT_EQ(enviado(), QString());
    }
    // The same run with nothing failing writes the document and marks the procurement.
    valida(pedido2024());
    EXPECT_NE(lic->GERA_LICITACON(contexto(), completo).desfecho, exportacao::Desfecho::FalhaGravacao);
    EXPECT_TRUE(QFile::exists(documento));
    EXPECT_EQ(enviado(), QStringLiteral("S"));
}

// The database lost in the middle of the run (the server shut down, the
// connection dropped): the error goes on to its handler, and the file being
// written then is not left behind empty; the files before it stay and
// nothing is marked as sent.
TEST_F(SatelitesLicitacaoTest, AConnectionLostMidFileLeavesNoUnfinishedFile)
{
    executaSql({QStringLiteral("UPDATE CADLICITACAO SET EMPRESA = 1 WHERE NLICITACAO = 101")});
    const qint64 conexao = dm->Conexao().primeiro(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))->inteiro(0);
    const QString banco = suite.caminhoDaBase(2024);
    // Drops the run's connection as the server does once DOCUMENTO_LIC.txt is created.
    struct Derruba : exportacao::ObservadorExportacao {
        QString banco;
        qint64 conexao;
        void legenda(const QString &texto) override
        {
            if (!texto.startsWith(QStringLiteral("2.5. DOCUMENTO_LIC")))
                return;
            db::Conexao outra;
            outra.abre(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            outra.executa({QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {conexao}});
        }
    } derruba;
    derruba.banco = banco;
    derruba.conexao = conexao;
    valida(pedido2024());
    lic->setObservador(&derruba);
    EXPECT_THROW(lic->GERA_LICITACON(contexto(), RegistroGeradoresLicitaCon::padrao()), db::ErroBanco);
    lic->setObservador(nullptr);

    ASSERT_FALSE(lic->execucao().status().empty());
    const auto &linha = lic->execucao().status().back();
    EXPECT_EQ(linha.arquivo, QStringLiteral("DOCUMENTO_LIC.txt"));
    EXPECT_EQ(linha.estado, exportacao::EstadoArquivo::FalhaGravacao);
    EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/DOCUMENTO_LIC.txt")));
    EXPECT_TRUE(QDir(saida.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/EVENTO_LIC.txt")));
    db::Conexao outra;
    outra.abre(banco);
    EXPECT_EQ(outra.primeiro(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 101"))->texto(0), QString());
}

} // namespace

namespace {

// More documents of procurement 101's publication events, by sequence: none
// (no bytes: nothing saved), one byte, a database segment's size less one,
// exactly and plus one, and five megabytes, more than the writer holds
// between the reading and the disk. Each its own bytes, every byte value.
class MuitosDocumentosTest : public SatelitesLicitacaoTest {
protected:
    void SetUp() override
    {
        SatelitesLicitacaoTest::SetUp();
        const std::pair<int, int> tamanhos[] = {{20, 0},     {21, 1},     {22, 65535},
                                                {23, 65536}, {24, 65537}, {25, 5 * 1024 * 1024}};
        for (const auto &[sq, tamanho] : tamanhos) {
            QByteArray bytes(tamanho, Qt::Uninitialized);
            for (int i = 0; i < tamanho; ++i)
                bytes[i] = char((i * 7 + sq) % 256);
            executaSql({QStringLiteral("INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, "
                                       "TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) VALUES (%1, 'L', 101, 'EDI', 'INT', 'PUB', "
                                       "'2024-01-11', %1)")
                            .arg(sq),
                        QStringLiteral("INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TPARQDIGITAL) "
                                       "VALUES (%1, %1, 'DOE', 'pdf')")
                            .arg(sq)});
            suite.executa(2024, QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE CODDOCUMENTO = %1").arg(sq),
                       {bytes});
            esperados.insert(sq, bytes);
        }
    }

    QString caminho(int sq) const { return saida.path() + QStringLiteral("/Licitacao_101_%1.pdf").arg(sq); }
    // The procurement's documents the folder holds.
    QStringList documentosNaPasta() const
    {
        return QDir(saida.path()).entryList({QStringLiteral("Licitacao_*")}, QDir::Files, QDir::Name);
    }

    QMap<int, QByteArray> esperados;
};

TEST_F(MuitosDocumentosTest, CadaDocumentoGravadoByteAByte)
{
    gera();
    ASSERT_EQ(linhas(QStringLiteral("DOCUMENTO_LIC.txt")).value(0).section(QLatin1Char('|'), -1), QStringLiteral("11"));
    EXPECT_EQ(documentosNaPasta(),
              (QStringList{"Licitacao_101_1.pdf", "Licitacao_101_21.pdf", "Licitacao_101_22.pdf",
                           "Licitacao_101_23.pdf", "Licitacao_101_24.pdf", "Licitacao_101_25.pdf"}));
    for (auto it = esperados.cbegin(); it != esperados.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        QFile f(caminho(it.key()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << it.key();
        const QByteArray lido = f.readAll();
        EXPECT_EQ(lido.size(), it.value().size()) << it.key();
        EXPECT_TRUE(lido == it.value()) << it.key();
    }
}

// Several documents of one event share its name: each is stored over the one
// before it, in the order of their keys, so the file holds the last one
// whole, however many documents are being stored at once.
TEST_F(MuitosDocumentosTest, DocumentosDeMesmoNomeFicaOUltimo)
{
    executaSql({QStringLiteral("INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, "
                               "TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) VALUES (30, 'L', 101, 'EDI', 'INT', 'PUB', "
                               "'2024-01-12', 30)")});
    QByteArray ultimo;
    for (int k = 0; k < 8; ++k) {
        // Each larger than a segment, and every one of another size.
        QByteArray bytes(3 * 65536 + 1000 * (8 - k), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 13 + k * 31) % 256);
        const int cod = 40 + k;
        executaSql({QStringLiteral("INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TPARQDIGITAL) "
                                   "VALUES (%1, 30, 'DOE', 'pdf')")
                        .arg(cod)});
        suite.executa(2024, QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE CODDOCUMENTO = %1").arg(cod),
                   {bytes});
        ultimo = bytes;
    }
    gera();
    EXPECT_EQ(linhas(QStringLiteral("DOCUMENTO_LIC.txt")).filter(QStringLiteral("|Licitacao_101_30.pdf|")).size(), 8);
    QFile f(caminho(30));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray lido = f.readAll();
    EXPECT_EQ(lido.size(), ultimo.size());
    EXPECT_TRUE(lido == ultimo);
}

// A document that cannot be stored, among others read before and after it:
// the run ends naming it, and DOCUMENTO_LIC.txt goes with every document of
// its records, those stored before the failure too; nothing is marked.
TEST_F(MuitosDocumentosTest, UmDocumentoQueFalhaLevaOArquivoETodosOsDocumentos)
{
    const RegistroGeradoresLicitaCon completo = RegistroGeradoresLicitaCon::padrao();
    const struct {
        const char *nome;
        int sq;
        qint64 aposBytes; // where its writes fail; -1: at its close
    } casos[] = {
        {"a small early document, at its close", 21, -1},
        {"a document of a segment, at a byte", 22, 3},
        {"the large document, past the bytes the writer holds", 25, 4 * 1024 * 1024 + 5},
        {"the large last document, at its close", 25, -1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString alvo = caminho(c.sq);
        const qint64 apos = c.aposBytes;
        if (apos >= 0)
            injetaFalhaAoGravar(
                [alvo, apos](const QString &p) { return p == alvo ? FalhaAoGravar{apos, ENOSPC} : FalhaAoGravar{}; });
        else
            injetaFalhaAoFechar([alvo](const QString &p) { return p == alvo ? ENOSPC : 0; });
        valida(pedido2024());
        const auto r = lic->GERA_LICITACON(contexto(), completo);
        injetaFalhaAoGravar({});
        injetaFalhaAoFechar({});
        EXPECT_EQ(r.desfecho, exportacao::Desfecho::FalhaGravacao);
        EXPECT_EQ(r.mensagem,
                  QStringLiteral("Não foi possível gravar o arquivo DOCUMENTO_LIC.txt, que foi apagado com os seus "
                                 "documentos; os arquivos gravados antes dele foram mantidos.\n\n"
                                 "Não foi possível gravar o documento \"") +
                      alvo + QStringLiteral("\": ") + qorva::test::kSemEspaco);
        EXPECT_EQ(documentosNaPasta(), QStringList());
        EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/DOCUMENTO_LIC.txt")));
        EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/EVENTO_LIC.txt")));
        EXPECT_EQ(dm->Conexao().primeiro(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 101"))
                      ->texto(0),
                  QString());
    }
}

} // namespace
