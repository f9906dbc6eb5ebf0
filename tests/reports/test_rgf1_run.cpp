// rgf1_run over a suite folder of an RS municipality of 2021 in whole
// thousands: the annex in thousands against the same run in reais (the
// nested current-net-revenue run stores reais either way), and storing
// twice, then a refused run, leaving one set of rows.

#include "Ferramenta.h"
#include "FixtureRgf1.h"
#include "PastaDaSuite.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
namespace f = qorva::test::rgf1;

namespace {

using test::Saida;

Saida roda(const QStringList &args) { return test::rodaFerramenta(QStringLiteral(RGF1_RUN), args); }

// The printed rows by code: the columns after the caption (MES1 .. MES12,
// RNPROC, TOTAL, VALOR, PERC1).
std::map<int, QStringList> porCodigo(const QString &saida)
{
    std::map<int, QStringList> m;
    const QStringList l = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < l.size(); ++i) {
        const QStringList c = l[i].split(QLatin1Char('\t'));
        if (c.size() == 18)
            m[c[0].toInt()] = c.mid(2);
    }
    return m;
}

enum Coluna { RNPROC = 12, TOTAL = 13, VALOR = 14, PERC1 = 15 };

// City-hall pay of 100,000.00 in March, retirements of 20,000.00 through
// unit 05 in April, the chamber's pay of 30,000.00 in June, income tax of
// 4,000.00 withheld in February, and IPTU of 996,000.00: a current net
// revenue of 1,000,000.00 that the run computes and stores itself.
class Rgf1Run : public ::testing::Test {
protected:
    Rgf1Run() : suite_(test::PastaDaSuite::Opcoes{2021, true, false})
    {
        db::Conexao db;
        db.abre(suite_.caminhoDaBase(2021));
        db.executa(db::Sql("DELETE FROM CADCLI"));
        db.executa(db::Sql("DELETE FROM TABEMPRESA"));
        f::cadastro(db, 2021);
        f::liquidado(db, f::F_PREFEITURA, f::PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 10), "100000.00");
        f::liquidado(db, f::F_PREVIDENCIA, f::PREFEITURA, "3.1.90.01.00", QDate(2021, 4, 10), "20000.00");
        f::liquidado(db, f::F_CAMARA, f::CAMARA, "3.1.90.11.01", QDate(2021, 6, 10), "30000.00");
        f::irrf(db, QDate(2021, 2, 15), "4000.00");
        f::receitaTributaria(db);
        f::entrada(db, f::F_IPTU, QDate(2021, 1, 10), "996000.00");
    }

    // An amount or a count of the database, closed again before the tool runs.
    QString consulta(const char *sql)
    {
        db::Conexao db;
        db.abre(suite_.caminhoDaBase(2021));
        const auto r = db.primeiro(db::Sql(sql));
        return r && !r->nulo(0) ? QString::fromStdString(r->decimal(0).comCasas(2).emTexto()) : QString();
    }
    qint64 conta(const char *sql)
    {
        db::Conexao db;
        db.abre(suite_.caminhoDaBase(2021));
        return db.primeiro(db::Sql(sql))->inteiro(0);
    }

    QStringList comando(QStringList extra) const
    {
        return QStringList{"--home", suite_.pasta(), "--mes", "12", "--entidade", "C"} + extra;
    }

    test::PastaDaSuite suite_;
};

} // namespace

// By hand, consolidated December: line 1 150,000.00; deductions (line 3)
// 20,000.00; line 35 130,000.00; line 41 4,000.00; DTP 126,000.00 = 12.60 %
// of 1,000,000.00; maximum 600,000.00 (60 %), prudential 570,000.00, alert
// 540,000.00. In thousands every amount is a thousandth, the percentages the same.
TEST_F(Rgf1Run, InThousandsEveryAmountIsAThousandthAndThePercentagesStay)
{
    const Saida mil = roda(comando({"--divisor", "1000"}));
    ASSERT_EQ(mil.codigo, 0) << mil.err.toStdString();
    // The nested run stored the revenue in reais.
    EXPECT_EQ(consulta("select TOTAL from ANEXO_RREO_03 where CODIGO = 52 and MES = '12' and ANO = '2021' and "
                       "LAYOUT_STN = 'N' and TIPO_RELATORIO = 'RECEITA'"),
              "1000000.00");
    const Saida real = roda(comando({}));
    ASSERT_EQ(real.codigo, 0) << real.err.toStdString();

    const auto m = porCodigo(mil.out), r = porCodigo(real.out);
    struct Caso {
        int codigo;
        Coluna coluna;
        const char *reais, *milhares;
    };
    const Caso casos[] = {
        {1, TOTAL, "150000,00", "150,00"},   {3, TOTAL, "20000,00", "20,00"},      {2, TOTAL, "20000,00", "20,00"},
        {35, TOTAL, "130000,00", "130,00"},  {41, TOTAL, "4000,00", "4,00"},       {40, TOTAL, "4000,00", "4,00"},
        {35, RNPROC, "0,00", "0,00"},        {60, VALOR, "1000000,00", "1000,00"}, {61, VALOR, "126000,00", "126,00"},
        {62, VALOR, "540000,00", "540,00"},  {63, VALOR, "570000,00", "570,00"},   {64, VALOR, "600000,00", "600,00"},
        {61, PERC1, "12,60", "12,60"},       {62, PERC1, "54,00", "54,00"},        {63, PERC1, "57,00", "57,00"},
        {64, PERC1, "60,00", "60,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "line " << c.codigo << " column " << int(c.coluna));
        ASSERT_TRUE(r.count(c.codigo) && m.count(c.codigo));
        EXPECT_EQ(r.at(c.codigo)[c.coluna], c.reais);
        EXPECT_EQ(m.at(c.codigo)[c.coluna], c.milhares);
    }
    // The months too: March, April and June of line 1.
    EXPECT_EQ(m.at(1).mid(2, 4), QStringList({"100,00", "20,00", "0,00", "30,00"}));
    // Nothing stored without --salvar; the revenue rows were not stored twice.
    EXPECT_EQ(conta("select count(*) from ANEXO_RGF_01"), 0);
    EXPECT_EQ(conta("select count(*) from ANEXO_RREO_03 where CODIGO = 52"), 1);
}

TEST_F(Rgf1Run, StoringTwiceLeavesOneSetAndARefusedRunLeavesIt)
{
    Saida s;
    for (int vez = 0; vez < 2; ++vez) {
        s = roda(comando({"--salvar"}));
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    }
    const qint64 linhas = s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 1;
    ASSERT_GT(linhas, 40);
    const char *const doMes = "select count(*) from ANEXO_RGF_01 where MES = '12' and TIPO_ENTIDADE = 'C' and "
                              "ANO = '2021' and LAYOUT_STN = 'N'";
    // Every printed row, the month-header row included, once.
    EXPECT_EQ(conta(doMes), linhas);
    EXPECT_EQ(conta("select count(*) from ANEXO_RGF_01"), linhas);
    EXPECT_EQ(consulta("select VALOR from ANEXO_RGF_01 where CODIGO = 61 and MES = '12'"), "126000.00");

    // March without the 2020 database nor typed values: refused, exit 2,
    // the stored December as it was.
    const Saida recusa =
        roda(QStringList{"--home", suite_.pasta(), "--mes", "03", "--entidade", "C", "--salvar"});
    EXPECT_EQ(recusa.codigo, 2);
    EXPECT_TRUE(recusa.err.contains(QStringLiteral("A base de 2020, bem como os valores digitados não foram encontrados.")))
        << recusa.err.toStdString();
    EXPECT_EQ(conta("select count(*) from ANEXO_RGF_01"), linhas);
}

// --cria-xml-pi stores the PI link file when it is missing and leaves a
// stored one as it is.
TEST_F(Rgf1Run, CriaXmlPiStoresThePiLinkFileOnlyWhenMissing)
{
    const Saida primeira = roda({"--home", suite_.pasta(), "--cria-xml-pi"});
    ASSERT_EQ(primeira.codigo, 0) << primeira.err.toStdString();
    const char *pi = "select count(*) from XMLFORFILES where NOMEARQUIVO = 'DESPSA_PESSOAL_PI.XML'";
    EXPECT_EQ(conta(pi), 1);
    {
        db::Conexao db;
        db.abre(suite_.caminhoDaBase(2021));
        db.executa(db::Sql(QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = ? WHERE NOMEARQUIVO = 'DESPSA_PESSOAL_PI.XML'"),
                           {QByteArray("<DATAPACKET/>")}));
    }
    const Saida segunda = roda({"--home", suite_.pasta(), "--cria-xml-pi"});
    ASSERT_EQ(segunda.codigo, 0) << segunda.err.toStdString();
    EXPECT_EQ(conta(pi), 1);
    db::Conexao db;
    db.abre(suite_.caminhoDaBase(2021));
    EXPECT_EQ(db.primeiro(db::Sql("select ARQUIVO from XMLFORFILES"))->bytes(0), QByteArray("<DATAPACKET/>"));
}

// --imprime writes the engine's annex to a PDF: the national layout (with
// the month's revenue stored for it) prints December's run, not stored,
// with the same limit amounts and percentages the run gives; the RS court
// layout is refused with its warning and writes nothing.
TEST_F(Rgf1Run, ImprimeWritesTheRunsAnnexAndRefusesTheRSCourtLayout)
{
    {
        db::Conexao db;
        db.abre(suite_.caminhoDaBase(2021));
        f::rclGravada(db, 29, "12", 2021, "1000000.00", "S");
    }
    const QString pdf = suite_.pasta() + QStringLiteral("/anexo1.pdf");
    const Saida s = roda(comando({"--layout", "S", "--imprime", "--pdf", pdf}));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *t : {"RELATÓRIO DE GESTÃO FISCAL", "DEMONSTRATIVO CONSOLIDADO DA DESPESA COM PESSOAL",
                          "JAN/2021 A DEZ/2021", "R$ 1", "RGF – ANEXO 1 (LRF, art. 55, inciso I, alínea \"a\")"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(conta("select count(*) from ANEXO_RGF_01"), 0);

    // The limit rows of the same run, as the tool lists them (no dots, a comma).
    const Saida run = roda(comando({"--layout", "S"}));
    ASSERT_EQ(run.codigo, 0) << run.err.toStdString();
    const auto linhas = porCodigo(run.out);
    struct Caso {
        int codigo;
        const char *legenda;
    } casos[] = {{17, "RECEITA CORRENTE LÍQUIDA - RCL (IV)"}, {21, "DESPESA TOTAL COM PESSOAL - DTP (VIII)"},
                 {22, "LIMITE MÁXIMO (IX)"},                 {24, "LIMITE DE ALERTA (XI)"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        ASSERT_TRUE(linhas.count(c.codigo));
        QString impresso;
        for (const QString &l : texto.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(QString::fromUtf8(c.legenda)))
                impresso = l.simplified().remove(QLatin1Char('.'));
        const QStringList &r = linhas.at(c.codigo);
        EXPECT_TRUE(impresso.endsWith((QStringList{r[VALOR], r[PERC1]}.join(QLatin1Char(' '))).trimmed()))
            << impresso.toStdString();
    }
    // By hand: the stored revenue, 1,000,000.00, and its 60 % maximum, 600,000.00.
    EXPECT_EQ(linhas.at(17)[VALOR], "1000000,00");
    EXPECT_EQ(linhas.at(22)[VALOR], "600000,00");

    // --detalhada: the month-by-month limits in place of the plain ones: in
    // the twelfth month the stored revenue's December (1,000,000.00) and 60 %
    // of its adjusted line 33 (900,000.00), 540,000.00.
    {
        db::Conexao db;
        db.abre(suite_.caminhoDaBase(2021));
        for (int codigo : {30, 31, 32})
            f::rclGravada(db, codigo, "12", 2021, "0", "S");
        f::rclGravada(db, 33, "12", 2021, "900000.00", "S");
        db.executa(db::Sql(QStringLiteral("UPDATE ANEXO_RREO_03 SET MES12 = TOTAL WHERE MES = '12' AND LAYOUT_STN = 'S'")));
    }
    const QString detalhada = suite_.pasta() + QStringLiteral("/detalhada.pdf");
    const Saida d = roda(comando({"--layout", "S", "--imprime", "--pdf", detalhada, "--detalhada"}));
    ASSERT_EQ(d.codigo, 0) << d.err.toStdString();
    QProcess pd;
    pd.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), detalhada, QStringLiteral("-")});
    ASSERT_TRUE(pd.waitForFinished(60000));
    const QString textoDetalhado = QString::fromUtf8(pd.readAllStandardOutput());
    EXPECT_TRUE(textoDetalhado.contains(QStringLiteral("% DA DESPESA SOBRE A RCL")));
    for (const auto &[legenda, dezembro] : {std::pair{"RECEITA CORRENTE LÍQUIDA - RCL (IV)", "- 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 1.000.000,00"},
                                            std::pair{"LIMITE MÁXIMO (IX)", "- 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 540.000,00"}}) {
        QString impresso;
        for (const QString &l : textoDetalhado.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(QString::fromUtf8(legenda)))
                impresso = l.simplified();
        EXPECT_TRUE(impresso.endsWith(QString::fromUtf8(dezembro))) << impresso.toStdString();
    }
    EXPECT_NE(roda(comando({"--layout", "S", "--detalhada"})).codigo, 0);

    const QString rs = suite_.pasta() + QStringLiteral("/rs.pdf");
    const Saida recusa = roda(comando({"--imprime", "--pdf", rs}));
    EXPECT_NE(recusa.codigo, 0);
    EXPECT_TRUE(recusa.err.contains(QStringLiteral("Impressão de doze meses não disponível para o modelo do RS.")))
        << recusa.err.toStdString();
    EXPECT_FALSE(QFile::exists(rs));
}
