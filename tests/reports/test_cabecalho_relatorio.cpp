// The shared header of the fiscal-responsibility reports, on a real database.
#include "ErroAplicacao.h"
#include "CabecalhoRelatorio.h"
#include "Fixture.h"
#include "Montagem.h"
#include "BaseDeTeste.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::test;

namespace {

// Encodes a small red image in memory, so the logo tests have bytes that really decode as a PNG
// without needing a file on disk. The QBuffer writes straight into b and must be open before save
// is called.
QByteArray png()
{
    QImage imagem(30, 10, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return b;
}

// Lays the report out and counts the pictures placed on its pages. That tells whether a logo is
// really printed, which the bytes held in the report would not; each comparison adds 0 or 1.
int figuras(const relatorio::Relatorio &r)
{
    int n = 0;
    for (const auto &p : relatorio::Monta(r).paginas)
        for (const auto &i : p.itens)
            n += i.tipo == relatorio::ItemMontado::Tipo::Figura;
    return n;
}

class Cabecalho : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &db = base.db();
        // Clears the table first, so the client inserted next is the only one the header can find.
        // Entity 2 is registered beside it, and 9 is left unused for the tests of a missing code.
        db.executa(QStringLiteral("DELETE FROM CADCLI"));
        insere(db, "CADCLI", {{"CLNT1", t("MUNICÍPIO DE EXEMPLO")}, {"ENDERE", t("PRAÇA CENTRAL, 1")},
                              {"CGC", t("98.765.432/0001-10")}, {"MEXER", t("2024")}});
        insere(db, "TABEMPRESA", {{"EMPRESA", n(2)}, {"NOME", t("CÂMARA MUNICIPAL")}, {"ENDERECO", t("RUA B, 20")},
                                  {"CGC", t("11.222.333/0001-44")}});
    }
    BaseDeTeste base;
};

TEST_F(Cabecalho, TheTypedEntityOrElseTheClientAndTheMakerInTheFooter)
{
    struct Caso {
        const char *entidade;
        relatorio::Entidade esperada;
    };
    // Blanks around the code do not count: " 2 " finds the same entity as "2", and a code of
    // blanks alone falls back to the client. The stored number gains its "CNPJ: " prefix on the
    // way to the header.
    const Caso casos[] = {
        {"2", {"CÂMARA MUNICIPAL", "RUA B, 20", "CNPJ: 11.222.333/0001-44"}},
        {" 2 ", {"CÂMARA MUNICIPAL", "RUA B, 20", "CNPJ: 11.222.333/0001-44"}},
        {"", {"MUNICÍPIO DE EXEMPLO", "PRAÇA CENTRAL, 1", "CNPJ: 98.765.432/0001-10"}},
        {"  ", {"MUNICÍPIO DE EXEMPLO", "PRAÇA CENTRAL, 1", "CNPJ: 98.765.432/0001-10"}},
    };
    for (const Caso &c : casos) {
        relatorio::Relatorio r;
        relatorios::PreencheCabecalho(r, base.db(), QString::fromUtf8(c.entidade));
        EXPECT_EQ(r.entidade.nome, c.esperada.nome) << c.entidade;
        EXPECT_EQ(r.entidade.endereco, c.esperada.endereco) << c.entidade;
        EXPECT_EQ(r.entidade.cnpj, c.esperada.cnpj) << c.entidade;
        EXPECT_EQ(r.credito, QStringLiteral("Quombery Sistemas"));
        EXPECT_TRUE(r.logo.isEmpty()); // no logo record
    }
}

TEST_F(Cabecalho, AnEntityThatIsNotANumberOrNotRegisteredIsRefusedWithItsCode)
{
    relatorio::Relatorio r;
    // The first code begins with a registered number but is refused as a whole, not cut down to 2.
    // The second is a number that no entity has.
    for (const char *codigo : {"2 OR 1=1", "9"}) {
        try {
            relatorios::PreencheCabecalho(r, base.db(), QString::fromLatin1(codigo));
            // Reached only when the call returns without throwing, which is the failure this test
            // looks for.
            ADD_FAILURE() << codigo;
        } catch (const ErroAplicacao &e) {
            EXPECT_TRUE(e.mensagem().endsWith(QString::fromLatin1(codigo))) << e.mensagem().toStdString();
        }
    }
}

// The simple annex windows look the entity up when its code is left and
// print what they found, or the client with nothing found.
TEST_F(Cabecalho, AnnexWindowsLookTheEntityUpAndPrintItOrTheClient)
{
    // Here a code that is not registered gives an empty result, where PreencheCabecalho throws;
    // the window can go on and print the client.
    const auto camara = relatorios::BuscaEntidade(base.db(), 2);
    ASSERT_TRUE(camara.has_value());
    EXPECT_EQ(camara->nome, "CÂMARA MUNICIPAL");
    EXPECT_EQ(camara->cgc, "11.222.333/0001-44");
    EXPECT_EQ(camara->endereco, "RUA B, 20");
    EXPECT_FALSE(relatorios::BuscaEntidade(base.db(), 9).has_value());

    // Inserted only now, to show that the annex header prints the logo as well.
    insere(base.db(), "LOGO", {{"LOGO", png()}, {"MOSTRA", t("S")}});
    relatorio::Relatorio r;
    r.titulo = QStringLiteral("T");
    relatorios::PreencheCabecalhoAnexo(r, base.db(), *camara);
    EXPECT_EQ(r.entidade.nome, "CÂMARA MUNICIPAL");
    EXPECT_EQ(r.entidade.endereco, "RUA B, 20");
    EXPECT_EQ(r.entidade.cnpj, "CNPJ: 11.222.333/0001-44");
    EXPECT_EQ(r.credito, QStringLiteral("Quombery Sistemas"));
    EXPECT_EQ(figuras(r), 1);
    // The same report is filled again without an entity, so the client's data has to replace the
    // chamber's left by the first call.
    relatorios::PreencheCabecalhoAnexo(r, base.db(), {});
    EXPECT_EQ(r.entidade.nome, "MUNICÍPIO DE EXEMPLO");
    EXPECT_EQ(r.entidade.cnpj, "CNPJ: 98.765.432/0001-10");
}

TEST_F(Cabecalho, TheLogoPrintsOnlyWhenItsRecordSaysSAndCanBeRead)
{
    struct Caso {
        QByteArray logo;
        const char *mostra;
        bool impresso;
    };
    // Only "S" prints the logo; "N" and a null do not. Bytes that are no image are left out
    // quietly even with "S", and the rest of the header is still filled in.
    const Caso casos[] = {
        {png(), "S", true},
        {png(), "N", false},
        {png(), nullptr, false},
        {QByteArray("não é uma imagem"), "S", false},
    };
    for (const Caso &c : casos) {
        // Removes the record of the previous case, so that each one is judged by its own logo
        // alone.
        base.db().executa(QStringLiteral("DELETE FROM LOGO"));
        insere(base.db(), "LOGO", {{"LOGO", c.logo}, {"MOSTRA", c.mostra ? t(c.mostra) : nulo}});
        relatorio::Relatorio r;
        r.titulo = QStringLiteral("T");
        relatorios::PreencheCabecalho(r, base.db(), QString());
        EXPECT_EQ(figuras(r), c.impresso ? 1 : 0) << (c.mostra ? c.mostra : "null");
    }
}

} // namespace
