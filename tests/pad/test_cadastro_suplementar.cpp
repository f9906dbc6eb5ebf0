// The supplementary register's reads and writes over a small register.

#include "CadastroSuplementar.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;

namespace {

// Runs the register's insert, alter, delete and lookup functions against a test database that
// holds two entities and one person before each test body starts. Records built in memory go in
// through the write functions and come back as rows, which are turned into records again and
// compared field by field. Ordering, nulls and refused duplicates are checked on what the table
// then holds, so a write that merely returns without error does not pass.
class CadastroSuplementarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entity 1 gets an accountant padded with blanks, so the lookup has something to trim.
        auto &db = t.db();
        db.executa({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, NOME_CONT, CRC_CONT) "
                                   "VALUES (1, ?, 1, ?, ?)"),
                    {QStringLiteral("PREFEITURA MUNICIPAL"), QStringLiteral("  MÁRCIA DALL'AGNOL "),
                     QStringLiteral(" RS-078451/O ")}});
        // TIPO is left out of this insert, so entity 5 has no type and the lookup must cope with
        // the null.
        db.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (5, 'CONSÓRCIO SEM TIPO')"));
        db.executa({QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CARGO, TELEF) VALUES (101, ?, ?, ?)"),
                    {QStringLiteral("JOÃO DA SILVA"), QStringLiteral("PREFEITO"), QStringLiteral("(54) 3000-0001")}});
    }

    RegistroSuplementar registro(qint64 sequencia, qint64 empresa)
    {
        // CRC_CONTABILISTA and OBS stay unset, which lets a row built here also serve as the case
        // of empty texts. Each person slot gets a different code, 101, 102 and so on, so two
        // swapped columns cannot go unnoticed.
        RegistroSuplementar r;
        r.SEQUENCIA = sequencia;
        r.EMPRESA = empresa;
        for (std::size_t i = 0; i < r.pessoa.size(); ++i)
            r.pessoa[i] = 101 + qint64(i);
        r.OBS30 = QStringLiteral("OBSERVAÇÃO CURTA");
        return r;
    }

    std::vector<qint64> sequencias()
    {
        // The rows are taken in the order they are returned, without sorting, so a comparison with
        // this list checks the order as well as the content.
        std::vector<qint64> v;
        for (const db::Registro &l : LinhasCadastro(t.db()))
            v.push_back(l.inteiro(QStringLiteral("SEQUENCIA")));
        return v;
    }

    test::BaseDeTeste t;
};

} // namespace

TEST_F(CadastroSuplementarTest, InsertAlterAndDeleteKeepEveryColumn)
{
    // Sequence 7 goes in before sequence 3, so finding it at index 1 shows that the order comes
    // from the sequence and not from the insertion.
    RegistroSuplementar r = registro(7, 1);
    r.CRC_CONTABILISTA = QStringLiteral("RS-078451/O");
    r.OBS = QStringLiteral("OBSERVAÇÃO LONGA\nEM DUAS LINHAS");
    InsereCadastro(t.db(), r);
    InsereCadastro(t.db(), registro(3, 5));

    // By sequence, with the entity's name beside each row.
    const auto linhas = LinhasCadastro(t.db());
    ASSERT_EQ(linhas.size(), 2u);
    const RegistroSuplementar lido = RegistroDaLinha(linhas[1]);
    EXPECT_EQ(lido.SEQUENCIA, 7);
    EXPECT_EQ(lido.EMPRESA, 1);
    EXPECT_EQ(lido.NOME_EMPRESA, QStringLiteral("PREFEITURA MUNICIPAL"));
    for (std::size_t i = 0; i < lido.pessoa.size(); ++i)
        EXPECT_EQ(lido.pessoa[i], 101 + qint64(i)) << kColunasPessoaCadastro[i];
    EXPECT_EQ(lido.CRC_CONTABILISTA, QStringLiteral("RS-078451/O"));
    EXPECT_EQ(lido.OBS, QStringLiteral("OBSERVAÇÃO LONGA\nEM DUAS LINHAS"));
    EXPECT_EQ(lido.OBS30, QStringLiteral("OBSERVAÇÃO CURTA"));

    // Empty texts and absent persons are stored as nulls.
    const db::Registro nulos = *t.db().primeiro(
        QStringLiteral("SELECT CRC_CONTABILISTA, OBS, CODIF_CONTRINT FROM QORVA_CADASTRO WHERE SEQUENCIA = 3"));
    EXPECT_TRUE(nulos.nulo(0));
    EXPECT_TRUE(nulos.nulo(1));
    // The helper fills every person, so this column holds a code while the two texts beside it are
    // null.
    EXPECT_FALSE(nulos.nulo(2));

    // Altering moves the row to its new sequence; the other row is untouched.
    RegistroSuplementar alterado = lido;
    alterado.SEQUENCIA = 9;
    // Clearing one person must reach the table as an absent value, while person 0 keeps its 101.
    alterado.pessoa[6].reset();
    alterado.OBS30 = QStringLiteral("ALTERADA");
    // The row is found by its old sequence, 7, passed apart from the record, which already carries
    // the new one, 9.
    AlteraCadastro(t.db(), 7, alterado);
    EXPECT_EQ(sequencias(), (std::vector<qint64>{3, 9}));
    const RegistroSuplementar relido = RegistroDaLinha(LinhasCadastro(t.db())[1]);
    EXPECT_EQ(relido.OBS30, QStringLiteral("ALTERADA"));
    EXPECT_FALSE(relido.pessoa[6]);
    EXPECT_EQ(relido.pessoa[0], 101);

    ExcluiCadastro(t.db(), 3);
    EXPECT_EQ(sequencias(), (std::vector<qint64>{9}));
}

TEST_F(CadastroSuplementarTest, ASequenceAlreadyTakenIsRefusedAndTheTableStaysAsItWas)
{
    InsereCadastro(t.db(), registro(1, 1));
    InsereCadastro(t.db(), registro(2, 5));
    // Both ways to a duplicate are tried: a new row numbered 1, and row 2 renumbered to 1.
    EXPECT_THROW(InsereCadastro(t.db(), registro(1, 5)), db::ErroBanco);
    EXPECT_THROW(AlteraCadastro(t.db(), 2, registro(1, 5)), db::ErroBanco);
    // A refused write must not leave its transaction open on the shared connection, or the reads
    // below would run inside it.
    EXPECT_FALSE(t.db().emTransacao());
    const auto linhas = LinhasCadastro(t.db());
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(RegistroDaLinha(linhas[0]).EMPRESA, 1);
    EXPECT_EQ(RegistroDaLinha(linhas[1]).EMPRESA, 5);
}

TEST_F(CadastroSuplementarTest, PersonsAndEntitiesAsTheirFieldsShowThem)
{
    const auto pessoa = BuscaPessoaCadastro(t.db(), 101);
    ASSERT_TRUE(pessoa);
    EXPECT_EQ(pessoa->nome, QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(pessoa->cargo, QStringLiteral("PREFEITO"));
    EXPECT_EQ(pessoa->telefone, QStringLiteral("(54) 3000-0001"));
    // An unknown code gives an empty result, not an error.
    EXPECT_FALSE(BuscaPessoaCadastro(t.db(), 999));

    const auto entidade = BuscaEntidadeCadastro(t.db(), 1);
    ASSERT_TRUE(entidade);
    EXPECT_EQ(entidade->codigo, 1);
    EXPECT_EQ(entidade->nome, QStringLiteral("PREFEITURA MUNICIPAL"));
    EXPECT_EQ(entidade->tipo, 1);
    // The accountant's name and registration come without their blanks.
    EXPECT_EQ(entidade->contabilista, QStringLiteral("MÁRCIA DALL'AGNOL"));
    EXPECT_EQ(entidade->crc, QStringLiteral("RS-078451/O"));
    const auto semTipo = BuscaEntidadeCadastro(t.db(), 5);
    ASSERT_TRUE(semTipo);
    // The entity is found although its type is null: the missing type is an empty optional inside
    // a filled result.
    EXPECT_FALSE(semTipo->tipo);
    EXPECT_FALSE(BuscaEntidadeCadastro(t.db(), 77));
}
