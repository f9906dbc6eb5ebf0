#include "FixtureLicitaCon.h"
#include "GeradoresAlteracao.h"


#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

TEST(Alteracao, CodigoOperacaoEPercentual)
{
    const std::pair<const char *, const char *> codigos[] = {
        {"1", "ACA"}, {"6", "AVI"}, {"11", "PPC"}, {"13", "REN"}, {"14", "RJP"},
        {"17", "SGE"}, {"99", "OUT"}, {"18", "OUT"}, {"", "OUT"}, {"X", "OUT"},
    };
    for (const auto &[tipo, codigo] : codigos)
        EXPECT_EQ(CodigoOperacao(QString::fromLatin1(tipo)), QString::fromLatin1(codigo)) << tipo;
    // part x 100 / base at two places, a half away from zero, from the exact quotient.
    const struct {
        const char *parte, *base, *percentual;
    } percentuais[] = {
        {"0", "100", "0.00"},   {"10", "0", "0.00"},     {"50", "200", "25.00"},     {"-30", "120", "-25.00"},
        {"1", "3", "33.33"},    {"2", "3", "66.67"},     {"-2", "3", "-66.67"},      {"1", "8000", "0.01"},
        {"-1", "8000", "-0.01"}, {"1", "8001", "0.01"}, {"10375.30", "27760.00", "37.38"},
    };
    for (const auto &p : percentuais)
        EXPECT_EQ(Percentual(Decimal::deTexto(std::string_view(p.parte)), Decimal::deTexto(std::string_view(p.base)))
                      .emTexto(),
                  p.percentual)
            << p.parte << " / " << p.base;
}

namespace {

// Contracts of the fixture, all of entity 1 unless said:
// 0012/24 of a registered procurement (PRE 7/2024) with a renewal keeping
// the signed value, a second renewal raising it, an addition, a
// readjustment, a change of another kind dated after the end date, a
// reduction by apostille after the end date, and an amendment event with no
// amendment row; 0020/23 of a procurement without CADLIC (process
// 000009/23), numbered "20" so its key does not match its code, with a
// readjustment reducing it and an apostille; and three contracts the file
// leaves out: signed after the end date (0030/24), sent (0040/24), of
// entity 2 (0050/24).
class AlteracaoTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        const QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, EMPRESA) "
            "VALUES (1, '7', 2024, '000007/24', 8, '2024-01-02', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DATAE, EMPRESA) "
            "VALUES (2, '8', 2024, '000008/24', 8, '2024-01-02', 2)",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC) VALUES (101, 1, 8, 1, '000007/24')",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC) VALUES (102, 2, 8, 2, '000008/24')",
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC) VALUES (200, 50, 10, 1, '000009/23')",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, VALCON, NUMLIC, DTASSI, EMPRESA) "
            "VALUES ('0012/24', '0012', '2024', 'C', 1000, 101, '2024-01-10', 1)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, VALCON, NUMLIC, DTASSI, EMPRESA, PROCLIC) "
            "VALUES ('0020/23', '20', '2023', NULL, 500, 200, '2023-12-01', 1, '000009/23')",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, VALCON, NUMLIC, DTASSI, EMPRESA) "
            "VALUES ('0030/24', '0030', '2024', 100, 101, '2024-04-05', 1)",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, VALCON, NUMLIC, DTASSI, EMPRESA, ENVIOU_TCE) "
            "VALUES ('0040/24', '0040', '2024', 100, 101, '2024-01-05', 1, 'S')",
            "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, VALCON, NUMLIC, DTASSI, EMPRESA) "
            "VALUES ('0050/24', '0050', '2024', 100, 102, '2024-01-05', 2)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, TIPOHIST, VALOR) "
            "VALUES ('0012/24', 'T1', '2024-02-01', '2024-02-01', '2025-01-31', '13', 'Renovação', 1000)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, VALOR) "
            "VALUES ('0012/24', 'T2', '2024-03-01', '2024-03-01', NULL, '13', 1200)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, TIPO_TCE, TIPOHIST, VALOR) "
            "VALUES ('0012/24', 'T3', '2024-03-05', '14', 'Reajuste' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'IPCA', 150)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, TIPO_TCE, TIPOHIST, VALOR) "
            "VALUES ('0012/24', 'T4', '2024-05-10', '99', 'Troca' || ASCII_CHAR(9) || 'de gestor', 0)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, TIPO_TCE, VALOR) "
            "VALUES ('0012/24', 'T5', '2024-03-10', '1', 300)",
            "INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, TIPO_APOSTILA, DESCRICAO, VALOR) "
            "VALUES ('0012/24', 'A1', '2024-04-15', '16', 'Supressão', -50)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, TIPO_TCE, TIPOHIST, VALOR) "
            "VALUES ('0020/23', 'T1', '2024-02-15', '14', 'Reajuste', -25)",
            "INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, TIPO_APOSTILA, VALOR) "
            "VALUES ('0020/23', 'A2', '2024-03-01', '2', 10)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, TIPO_TCE, VALOR) VALUES ('0030/24', 'T1', '2024-03-01', '1', 5)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, TIPO_TCE, VALOR) VALUES ('0040/24', 'T1', '2024-03-01', '1', 5)",
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, TIPO_TCE, VALOR) VALUES ('0050/24', 'T1', '2024-03-01', '1', 5)",
            // Contract events: the signature's document, then one per change (same term and date).
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "SELECT 900 + CAST(SUBSTRING(CODIGO FROM 3 FOR 2) AS INTEGER), 'C', CODIGO, 'CTR', 'CON', DTASSI, 0 FROM CONTRATOS",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (1, 'C', '0012/24', 'ADT', 'TAD', '2024-02-01', 1, 'T1', '2024-02-01')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (2, 'C', '0012/24', 'ADT', 'TAD', '2024-03-01', 2, 'T2', '2024-03-01')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (3, 'C', '0012/24', 'ADT', 'TAD', '2024-03-05', 3, 'T3', '2024-03-05')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (4, 'C', '0012/24', 'ADT', 'TAD', '2024-05-10', 4, 'T4', '2024-05-10')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (5, 'C', '0012/24', 'ADT', 'TAD', '2024-03-10', 5, 'T5', '2024-03-10')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (6, 'C', '0012/24', 'APS', 'APO', '2024-04-15', 6, 'A1', '2024-04-15')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (7, 'C', '0012/24', 'ADT', 'TAD', '2024-03-20', 7, 'T9', '2024-03-20')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (8, 'C', '0020/23', 'ADT', 'TAD', '2024-02-15', 1, 'T1', '2024-02-15')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "VALUES (9, 'C', '0020/23', 'APS', 'APO', '2024-03-01', 2, 'A2', '2024-03-01')",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
            "SELECT 20 + CAST(SUBSTRING(CONTRATO FROM 3 FOR 2) AS INTEGER), 'C', CONTRATO, 'ADT', 'TAD', DTLAN, 1, TERMO, DTLAN "
            "FROM CONTRATOSADITAMENTO WHERE CONTRATO IN ('0030/24', '0040/24', '0050/24')",
        };
        executaSql(sql);
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraAlteracao"), GeraAlteracao);
    }

    // Runs the file for entity 1 up to the end date and returns its lines.
    QStringList gera(const QString &fim = QStringLiteral("31/03/2024"))
    {
        executa(pedido(fim));
        return linhas(QStringLiteral("ALTERACAO.txt"));
    }

    // The line of a contract number and event sequence, split into its
    // fields: c[n] is field n (c[0] unused).
    static QStringList campos(const QStringList &linhas, const QString &contrato, const QString &sq)
    {
        for (const QString &l : linhas) {
            const QStringList c = l.split(QLatin1Char('|'));
            if (c.size() > 7 && c[3] == contrato && c[6] == sq)
                return QStringList{QString()} + c;
        }
        ADD_FAILURE() << "linha não encontrada: " << contrato.toStdString() << " " << sq.toStdString();
        return {};
    }
};

} // namespace

TEST_F(AlteracaoTest, SelecaoOrdemECampos)
{
    const QStringList linhas = gera();
    // Header with 8 changes + 1; contracts signed later, sent or of another
    // entity and the event without a change row are left out.
    ASSERT_EQ(linhas.size(), 9);
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral("|9"))) << linhas[0].toStdString();
    // Procurement year first (the procurement without CADLIC is of 2023),
    // then contract number and event type.
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("9|2023|PRD|20|2023| |"))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("7|2024|PRE|0012|2024|C|6|RVS|"))) << linhas[3].toStdString();
    for (int i = 1; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].count(QLatin1Char('|')), 20) << linhas[i].toStdString();

    const std::pair<const char *, QStringList> casos[] = {
        // Renewal keeping the signed value: term days, the value, 0,00 increase.
        {"1", {"REN", "", "365", "1000,00", "", "0,00", "", "", "", ""}},
        // Renewal over the previous renewal: 20% increase; no closing date, no term.
        {"2", {"REN", "", "", "1200,00", "", "20,00", "", "", "", ""}},
        // Readjustment: 150 over the value at the end date (1200 + 300).
        {"3", {"RJP", "", "", "150,00", "", "10,00", "", "", "", "Reajuste IPCA"}},
        // Another kind, dated after the end date: its description in field 9.
        {"4", {"OUT", "Troca de gestor", "", "", "", "", "", "", "", ""}},
        {"5", {"ACA", "", "", "300,00", "", "", "", "", "", ""}},
        // Reduction by apostille after the end date.
        {"6", {"RVS", "", "", "", "50,00", "", "", "", "", ""}},
    };
    for (const auto &[sq, esperado] : casos) {
        const QStringList c = campos(linhas, QStringLiteral("0012"), QString::fromLatin1(sq));
        ASSERT_EQ(c.size(), 22) << sq;
        EXPECT_EQ(c.mid(8, 10), esperado) << sq;
    }
    // The contract numbered 20 has the key 20/23, not its code 0020/23: its
    // value at the end date is 0, so the readjustment's percentage is 0,00.
    const QStringList r = campos(linhas, QStringLiteral("20"), QStringLiteral("1"));
    ASSERT_EQ(r.size(), 22);
    EXPECT_EQ(r.mid(8, 10), (QStringList{"RJP", "", "", "", "25,00", "", "0,00", "", "", "Reajuste"}));
    // The apostille of a procurement without CADLIC is written as the others.
    const QStringList a = campos(linhas, QStringLiteral("20"), QStringLiteral("2"));
    ASSERT_EQ(a.size(), 22);
    EXPECT_EQ(a[8], "ACC");
    EXPECT_EQ(a[11], "");
}

// A contract of 27,760.00 renewed at 38,135.30 rose by exactly 37.375 per
// cent: the file says 37,38 (binary floating point made it 37,37).
TEST_F(AlteracaoTest, PercentualExato)
{
    executaSql(QStringList{
        "INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, ANO, INSTRUMENTO, VALCON, NUMLIC, DTASSI, EMPRESA) "
        "VALUES ('0060/24', '0060', '2024', 'C', 27760.00, 101, '2024-01-10', 1)",
        "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, VALOR) "
        "VALUES ('0060/24', 'T1', '2024-02-01', '2024-02-01', '2025-01-31', '13', 38135.30)",
        "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO, TERMO, DTLAN) "
        "VALUES (160, 'C', '0060/24', 'ADT', 'TAD', '2024-02-01', 1, 'T1', '2024-02-01')",
    });
    const QStringList c = campos(gera(), QStringLiteral("0060"), QStringLiteral("1"));
    ASSERT_EQ(c.size(), 22);
    EXPECT_EQ(c.mid(8, 7), (QStringList{"REN", "", "365", "38135,30", "", "37,38", ""}));
}

TEST_F(AlteracaoTest, ValorAtualizadoELayout13)
{
    Tdm &d = *dm;
    const QDate fim(2024, 3, 31);
    // Latest new value up to the end date plus the later changes up to it.
    EXPECT_EQ(ValoresContratos(d.Conexao(), fim).valor(QStringLiteral("0012/24")), Decimal::deInteiro(1500));
    // Before any new value: the signed value plus the changes up to the date.
    EXPECT_EQ(ValoresContratos(d.Conexao(), QDate(2024, 1, 31)).valor(QStringLiteral("0012/24")),
              Decimal::deInteiro(1000));
    // The apostille's addition counts; the readjustment (type 14) does not.
    EXPECT_EQ(ValoresContratos(d.Conexao(), fim).valor(QStringLiteral("0020/23")), Decimal::deInteiro(510));
    EXPECT_EQ(ValoresContratos(d.Conexao(), fim).valor(QStringLiteral("9999/99")), Decimal());
    // One read of the registers serves every contract with its own figures,
    // whatever order they are asked in; a code's trailing blanks do not count.
    ValoresContratos valores(d.Conexao(), fim);
    EXPECT_EQ(valores.valor(QStringLiteral("0020/23")), Decimal::deInteiro(510));
    EXPECT_EQ(valores.valor(QStringLiteral("9999/99")), Decimal());
    EXPECT_EQ(valores.valor(QStringLiteral("0012/24 ")), Decimal::deInteiro(1500));
    EXPECT_EQ(valores.valor(QStringLiteral("0020/23")), Decimal::deInteiro(510));

    // Layout 1.3 ends the line at field 17, the readjustment's description.
    gera();
    const db::Sql consulta = ConsultaALTERACAO(contexto());
    const auto linhas = d.Conexao().consulta(consulta);
    ASSERT_EQ(linhas.size(), 8u);
    int reajustes = 0;
    for (const db::Registro &r : linhas) {
        const QString l = LinhaALTERACAO(r, LayoutLicitaCon::V1_3, [](const QString &) { return Decimal::deInteiro(300); });
        EXPECT_EQ(l.count(QLatin1Char('|')), 16) << l.toStdString();
        if (l.startsWith(QStringLiteral("7|2024|PRE|0012|2024|C|3|RJP|"))) {
            ++reajustes;
            EXPECT_TRUE(l.endsWith(QStringLiteral("|150,00||50,00||||Reajuste IPCA"))) << l.toStdString();
        }
    }
    EXPECT_EQ(reajustes, 1);
}

// A database failure while the value is worked out stops the run with its
// message: a partial value must never reach the file.
TEST_F(AlteracaoTest, UmErroDoBancoNoValorAtualizadoChegaAoChamador)
{
    db::Conexao dono;
    dono.abre(suite.caminhoDaBase(2024), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    dono.executa(QStringLiteral("REVOKE ALL ON CONTRATOSAPOSTILAMENTO FROM USER AYJPKCV5"));
    db::Conexao d;
    d.abre(suite.caminhoDaBase(2024));
    try {
        ValoresContratos(d, QDate(2024, 3, 31)).valor(QStringLiteral("0012/24"));
        FAIL() << "the value should not be worked out without the apostilles";
    } catch (const db::ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("CONTRATOSAPOSTILAMENTO"))) << e.mensagem().toStdString();
    }
}
