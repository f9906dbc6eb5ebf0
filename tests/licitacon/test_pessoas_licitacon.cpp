#include "FixtureLicitaCon.h"
#include "GeradoresPessoas.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// Entity 1, end date 31/03/2024. Procurement 1 (send row 101) is in scope:
// bidders 10 and 11 in its last session (17 only in an earlier one), quoted
// supplier 13, appellant 15, judged by commission 1 as a whole (members
// 11, a member without function and one without document) and by member 21
// of commission 2. Procurement 2 is sent (bidder 16, commission 3),
// procurement 3 belongs to entity 2 (bidder 19). Contract C1 of entity 2
// (party 12, foreign; responsible 14) has a document-bearing event; C2
// (party 18) is sent. Commission 4 was appointed after the end date.
class PessoasTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        const QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO TABMUNICIPIO (CODIGO, NOMECIDADE, UF, COCEP) VALUES ('4314902', 'PORTO ALEGRE', 'RS', '90000-000')",
            "INSERT INTO TABMUNICIPIO (CODIGO, NOMECIDADE, UF, COCEP) VALUES ('4304606', 'CANOAS', 'RS', NULL)",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, AUDESP_NUMERO, INEST, INSCIM, EMAIL, SITE, UF, CEPCI, ENDER, "
            "BAIRRO, CEP, TELEF) VALUES (10, 'ALFA LTDA', '11.222.333/0001-81', '01', '11222333000181', '123.456', "
            "'IM-9', 'contato@alfa.com', 'www.alfa.com', 'RS', 'Porto Alegre', 'Rua 7 de Setembro, 1234 sala 5', "
            "'Centro', '90.010-000', '(51) 3333-4444')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, AUDESP_NUMERO, UF, CEPCI, ENDER, COMPL) VALUES "
            "(11, 'JOÃO DA SILVA', '123.456.789-09', '02', '12345678909', 'RS', 'Canoas', 'Av. Brasil', 'casa')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO, ESTRANGEIRO, ESTRANGEIRO_DOC, ENDER) VALUES "
            "(12, 'FOREIGN CO', '01', '00000000000000', 'S', 'US-778', '5th Avenue 100')",
            "INSERT INTO DESFOR (CODIF) VALUES (13)",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO, UF, CEPCI, ENDER) VALUES "
            "(14, 'MARIA RESPONSÁVEL', '02', '98765432100', 'RS', 'PORTO ALEGRE', 'Rua A, 10')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO, UF, CEPCI, ENDER) VALUES "
            "(15, 'RECORRENTE LTDA', '01', '55666777000199', 'RS', 'Porto Alegre', 'Rua B, 20')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP) SELECT 16, 'ENVIADO', '01' FROM RDB$DATABASE UNION ALL "
            "SELECT 17, 'SESSAO ANTERIOR', '01' FROM RDB$DATABASE UNION ALL SELECT 18, 'CONTRATO ENVIADO', '01' "
            "FROM RDB$DATABASE UNION ALL SELECT 19, 'OUTRA ENTIDADE', '01' FROM RDB$DATABASE",
            // Procurements, their send rows and a document-bearing event each.
            "INSERT INTO CADLIC (NUMLIC, ANO, PROCLIC, DATAE, EMPRESA) VALUES (1, 2024, '000001/24', '2024-02-01', 1)",
            "INSERT INTO CADLIC (NUMLIC, ANO, PROCLIC, DATAE, EMPRESA) VALUES (2, 2024, '000002/24', '2024-02-01', 1)",
            "INSERT INTO CADLIC (NUMLIC, ANO, PROCLIC, DATAE, EMPRESA) VALUES (3, 2024, '000003/24', '2024-02-01', 2)",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) SELECT 100 + NUMLIC, NUMLIC, "
            "CASE WHEN NUMLIC = 2 THEN 'S' END FROM CADLIC",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "SELECT NUMLIC, 'L', 100 + NUMLIC, 'RPP', 'RPP', '2024-02-10', 1 FROM CADLIC",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (1, 1)",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (1, 2)",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (2, 1)",
            "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (3, 1)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (1, 2, 10)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (1, 2, 11)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (1, 1, 17)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (2, 1, 16)",
            "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (3, 1, 19)",
            "INSERT INTO CADORC (ID_CADORC, NUMLIC) VALUES (1, 1)",
            "INSERT INTO FCADORC (ID_CADORC, CODIF) VALUES (1, 13)",
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, NUMLIC, SESSAO, COD_RECURSO) VALUES (1, 1, 1, 1, 1)",
            "INSERT INTO RECURSO_INTERPOSICAO_LIC (NUMLIC, SESSAO, COD_RECURSO, CODIF) VALUES (1, 1, 1, 15)",
            // Contracts of entity 2: C1 open, C2 sent.
            "INSERT INTO CONTRATOS (CODIGO, CODIF, EMPRESA) VALUES ('C1', 12, 2)",
            "INSERT INTO CONTRATOS (CODIGO, CODIF, EMPRESA, ENVIOU_TCE) VALUES ('C2', 18, 2, 'S')",
            "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF) VALUES ('C1', 14)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO) VALUES (10, 'C', 'C1', 'CON')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO) VALUES (11, 'C', 'C2', 'CON')",
            // Commissions.
            "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, DT_INI_PI, DT_FIM_PI, TPARQDIGITAL) VALUES "
            "(1, '2024-01-10', '123/2024', 'P', '2024-01-10', '2024-12-31', 'pdf')",
            "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, TPARQDIGITAL) VALUES "
            "(2, '2024-01-15', '7.1/2024', 'G', 'doc')",
            "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO) VALUES (3, '2024-01-15', '8/2024', 'P')",
            "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO) VALUES (4, '2024-04-15', '9/2024', 'P')",
            "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 1)",
            "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, CODIGO) VALUES (1, 2, 21)",
            "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (2, 3)",
            "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 4)",
            "INSERT INTO MEMBROS (CODCOMISS, CPF, CODIGO, NOME, CARGO, CARGOTP, CARGO_ENTIDADE) VALUES "
            "(1, '123.456.789-09', 11, 'JOÃO', 'Presidente', 'Servidor Efetivo', 'Contador')",
            "INSERT INTO MEMBROS (CODCOMISS, CPF, CODIGO) VALUES (1, '987.654.321-00', 12)",
            "INSERT INTO MEMBROS (CODCOMISS, CPF, CODIGO, CARGO_ENTIDADE) VALUES (1, 'n/c', 13, 'Motorista')",
            "INSERT INTO MEMBROS (CODCOMISS, CPF, CODIGO, CARGO, CARGOTP) VALUES "
            "(2, '111.222.333-44', 21, 'Pregoeiro', 'Cargo Comissão')",
            "INSERT INTO MEMBROS (CODCOMISS, CPF, CODIGO, CARGO, CARGOTP) VALUES "
            "(2, '555.666.777-88', 22, 'Membro', 'Outra')",
            "INSERT INTO MEMBROS (CODCOMISS, CPF, CODIGO, CARGO, CARGOTP) VALUES (3, '999', 31, 'Membro', 'Outra')",
        };
        executaSql(sql);
        // Every byte value goes into the saved document; commission 2's holds blanks only.
        for (int i = 0; i < 600; ++i)
            documento.append(char(i % 256));
        suite.executa(2024, QStringLiteral("UPDATE COMISSAO SET ARQDIGITAL = ? WHERE CODCOMISS = 1"), {documento});
        suite.executa(2024, QStringLiteral("UPDATE COMISSAO SET ARQDIGITAL = ? WHERE CODCOMISS = 2"),
                   {QByteArray(" \r\n ")});
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraPessoas"), GeraPessoas);
        registro.registra(QStringLiteral("GeraMembroCons"), GeraMembroCons);
        registro.registra(QStringLiteral("GeraComissao"), GeraComissao);
        registro.registra(QStringLiteral("GeraMemComissao"), GeraMemComissao);
        executa(pedido2024());
    }

    QStringList achados(const QString &tipo)
    {
        QStringList out;
        for (const auto &a : lic->execucao().erros().achados())
            if (a.TIPO == tipo)
                out << a.SEQ.trimmed() + QLatin1Char(' ') + a.ID;
        return out;
    }

    exportacao::EstadoArquivo estado(const QString &arquivo)
    {
        for (const auto &s : lic->execucao().status())
            if (s.arquivo.startsWith(arquivo))
                return s.estado;
        ADD_FAILURE() << arquivo.toStdString();
        return {};
    }

    QByteArray documento;
};

const QString kCab = QStringLiteral("12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA MUNICIPAL|");

TEST_F(PessoasTest, PessoasUmaVezPorNomeComCamposEAchados)
{
    const QStringList l = linhas(QStringLiteral("PESSOAS.txt"));
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0], kCab + QStringLiteral("7"));
    // Every source once (11 is bidder and member), ordered by name; the
    // nameless supplier first; sent, earlier-session and other-entity
    // persons left out, contract persons of another entity kept.
    QStringList nomes;
    for (int i = 1; i < l.size(); ++i) {
        EXPECT_EQ(l[i].count(QLatin1Char('|')), 19) << l[i].toStdString();
        nomes << l[i].section(QLatin1Char('|'), 3, 3);
    }
    EXPECT_EQ(nomes, (QStringList{"", "ALFA LTDA", "FOREIGN CO", "JOÃO DA SILVA", "MARIA RESPONSÁVEL",
                                  "RECORRENTE LTDA"}));
    EXPECT_EQ(l[2], QStringLiteral("J|11222333000181|J|ALFA LTDA||") + QString(24, '0') +
                        QStringLiteral("123456|IM-9||||contato@alfa.com|www.alfa.com|RS|4314902|"
                                       "Rua 7 de Setembro, 1234 sala 5|12345||Centro|90010000|(51) 3333-4444"));
    EXPECT_EQ(l[3], QStringLiteral("E|US-778|F|FOREIGN CO||") + QString(30, '0') +
                        QStringLiteral("|||||||||5th Avenue 100|05100|||00000000|"));
    // No digits in the address: five zeros; a city without a postal code is not found.
    EXPECT_EQ(l[4].section(QLatin1Char('|'), 12, 15), QStringLiteral("RS||Av. Brasil|00000"));
    EXPECT_EQ(l[1].section(QLatin1Char('|'), 0, 3), QStringLiteral("P|||"));

    // One row per file and identification: the provisional identifier gets
    // PES02 (its PES03 shares the identification) and PES04, no address check.
    EXPECT_EQ(achados(QStringLiteral("PESSOAS")),
              (QStringList{"PES02 FORNECEDOR: 13, NOME: ", "PES04 FORNECEDOR: 13", "PES13 FORNECEDOR: 12, NOME: FOREIGN CO",
                           "PES14 FORNECEDOR: 11, NOME: JOÃO DA SILVA"}));
    EXPECT_EQ(estado(QStringLiteral("PESSOAS")), exportacao::EstadoArquivo::ComErro);
}

TEST_F(PessoasTest, MembroConsSoCabecalho)
{
    EXPECT_EQ(linhas(QStringLiteral("MEMBROCONS.txt")), QStringList{kCab + QStringLiteral("1")});
    EXPECT_EQ(estado(QStringLiteral("MEMBROCONS")), exportacao::EstadoArquivo::SemDados);
}

TEST_F(PessoasTest, ComissaoComDocumentoSalvo)
{
    EXPECT_EQ(linhas(QStringLiteral("COMISSAO.txt")),
              (QStringList{kCab + QStringLiteral("3"),
                           QStringLiteral("1|2024|P|10/01/2024|10/01/2024|31/12/2024|Comissao_1_123-2024.pdf"),
                           QStringLiteral("2|2024|G|15/01/2024|||Comissao_2_71-2024.doc")}));
    QFile f(saida.path() + QStringLiteral("/Comissao_1_123-2024.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), documento);
    // A document of blanks counts as none: not saved, and a finding.
    EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/Comissao_2_71-2024.doc")));
    ASSERT_EQ(achados(QStringLiteral("COMISSAO")), QStringList{"COM00 COMISSÃO: 2"});
    EXPECT_EQ(lic->execucao().erros().achados().back().TIPO, QStringLiteral("MEMCOMISSAO"));
}

TEST_F(PessoasTest, MembrosDaComissaoInteiraEDosNomeados)
{
    const QStringList l = linhas(QStringLiteral("MEMCOMISSAO.txt"));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], kCab + QStringLiteral("5"));
    // Ordered by the member's document type first.
    EXPECT_EQ(l[1], QStringLiteral("1|2024|P|F|12345678909|Presidente|E|P|10/01/2024|123|2024||||"));
    QStringList resto = l.mid(2);
    resto.sort();
    EXPECT_EQ(resto, (QStringList{"1|2024|P|P|98765432100||||10/01/2024|123|2024||||",
                                  "1|2024|P|P|||||10/01/2024|123|2024||||",
                                  "2|2024|G|P|11122233344|Pregoeiro|C|G|15/01/2024|7.1|2024||||"}));
    // A member without function gets MCS06 alone; one without document also MCS05.
    QStringList a = achados(QStringLiteral("MEMCOMISSAO"));
    a.sort();
    EXPECT_EQ(a, (QStringList{"MCS05 FORNECEDOR: , NOME: ",
                              "MCS06 COMISSÃO: 1, FUNÇÃO: , CARGO:, NOME:",
                              "MCS06 COMISSÃO: 1, FUNÇÃO: , CARGO:Motorista, NOME:"}));
}

namespace {

// The same run with the entity and one more bidder named with "|", NUL, 0x81
// and a tab, as the suite's CHARACTER SET NONE columns can hold them.
class PessoasTextoTest : public PessoasTest {
protected:
    void SetUp() override
    {
        const QString estranho =
            QStringLiteral("'A|B' || ASCII_CHAR(0) || 'C' || ASCII_CHAR(129) || 'D' || ASCII_CHAR(9) || 'E'");
        executaSql({QStringLiteral("UPDATE TABEMPRESA SET NOME = %1 WHERE EMPRESA = 1").arg(estranho),
                    QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO, UF, CEPCI, ENDER) VALUES "
                                   "(20, %1, '01', '33444555000166', 'RS', 'Porto Alegre', %1)")
                        .arg(estranho),
                    QStringLiteral("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (1, 2, 20)")});
        PessoasTest::SetUp();
    }
};

} // namespace

TEST_F(PessoasTextoTest, NomeComSeparadorEBytesDeControleNaoQuebraOArquivo)
{
    const QString cabecalho = QStringLiteral("12345678000190|01/01/2024|31/03/2024|02/04/2024|A B C D E|");
    const QStringList l = linhas(QStringLiteral("PESSOAS.txt"));
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], cabecalho + QStringLiteral("8"));
    for (int i = 1; i < l.size(); ++i)
        EXPECT_EQ(l[i].count(QLatin1Char('|')), 19) << l[i].toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("J|33444555000166|J|A B C D E||") + QString(30, '0') +
                           QStringLiteral("|||||||RS|4314902|A B C D E|00000|||00000000|")))
        << l.join('\n').toStdString();

    // Every file of the run: the header keeps its six fields and no byte
    // outside printable Windows-1252 is written.
    for (const char *arquivo : {"PESSOAS.txt", "MEMBROCONS.txt", "COMISSAO.txt", "MEMCOMISSAO.txt"}) {
        QByteArray bytes = conteudo(QString::fromLatin1(arquivo));
        EXPECT_TRUE(bytes.startsWith(cabecalho.toLatin1())) << arquivo;
        bytes.replace("\r\n", "");
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            EXPECT_TRUE(b >= 0x20 && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
                << arquivo << ": byte " << int(b);
        }
    }
}

namespace {

// The same run with two more procurements of entity 1 in scope, each with a
// document-bearing event: 4 has a bidder (23) but no session at all, so no
// last session to take bidders from; 5 has a second send row (115) already
// sent beside its open one, bidder 24 in its only session, and commission 2
// linked to it as a whole, while procurement 1 names member 21 of it.
class PessoasLigacoesTest : public PessoasTest {
protected:
    void SetUp() override
    {
        executaSql({"INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (23, 'SEM SESSAO', '01')",
                    "INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (24, 'LICITANTE DE DUAS LINHAS', '01')",
                    "INSERT INTO CADLIC (NUMLIC, ANO, PROCLIC, DATAE, EMPRESA) VALUES (4, 2024, '000004/24', "
                    "'2024-02-01', 1)",
                    "INSERT INTO CADLIC (NUMLIC, ANO, PROCLIC, DATAE, EMPRESA) VALUES (5, 2024, '000005/24', "
                    "'2024-02-01', 1)",
                    "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (4, 1, 23)",
                    "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (5, 1)",
                    "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF) VALUES (5, 1, 24)",
                    "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) VALUES (115, 5, 'S')",
                    "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, "
                    "SQ_EVENTO) VALUES (15, 'L', 115, 'RPP', 'RPP', '2024-02-10', 1)",
                    "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (5, 2)"});
        PessoasTest::SetUp();
    }
};

} // namespace

TEST_F(PessoasLigacoesTest, LicitantesDaUltimaSessaoEMembrosPorQualquerLigacaoUmaVez)
{
    const QStringList l = linhas(QStringLiteral("PESSOAS.txt"));
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], kCab + QStringLiteral("8"));
    QStringList nomes;
    for (int i = 1; i < l.size(); ++i)
        nomes << l[i].section(QLatin1Char('|'), 3, 3);
    // 24 once however many send rows its procurement has; 23 not at all.
    EXPECT_EQ(nomes, (QStringList{"", "ALFA LTDA", "FOREIGN CO", "JOÃO DA SILVA", "LICITANTE DE DUAS LINHAS",
                                  "MARIA RESPONSÁVEL", "RECORRENTE LTDA"}));

    // Commission 2 now gives both its members; 21, linked both ways, once.
    const QStringList m = linhas(QStringLiteral("MEMCOMISSAO.txt"));
    ASSERT_EQ(m.size(), 6);
    EXPECT_EQ(m[0], kCab + QStringLiteral("6"));
    // Ordered by document type, commission and the member's document as stored.
    EXPECT_EQ(m.mid(1), (QStringList{"1|2024|P|F|12345678909|Presidente|E|P|10/01/2024|123|2024||||",
                                     "1|2024|P|P|98765432100||||10/01/2024|123|2024||||",
                                     "1|2024|P|P|||||10/01/2024|123|2024||||",
                                     "2|2024|G|P|11122233344|Pregoeiro|C|G|15/01/2024|7.1|2024||||",
                                     "2|2024|G|P|55566677788|Membro|O|M|15/01/2024|7.1|2024||||"}));
    EXPECT_EQ(linhas(QStringLiteral("COMISSAO.txt")).size(), 3);
}

TEST(AtoDeDesignacao, NumeroEAno)
{
    EXPECT_EQ(NumeroAto(QStringLiteral("123/2019")), QStringLiteral("123"));
    EXPECT_EQ(AnoAto(QStringLiteral("123/2019")), QStringLiteral("2019"));
    // Too short an act gives what there is, without failing the run.
    EXPECT_EQ(NumeroAto(QStringLiteral("2019")), QString());
    EXPECT_EQ(AnoAto(QStringLiteral("19")), QStringLiteral("19"));
}

} // namespace
