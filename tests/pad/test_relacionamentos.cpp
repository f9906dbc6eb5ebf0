// The relationship grids: what each lists (with and without the "only
// unfilled" narrowing), the save by key in one transaction, and the revenue
// records' replication of a budget unit over their entity.
#include "Relacionamentos.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;

namespace {

// Each test gets its own instance, and so its own tdb filled by SetUp. The tests address rows by
// position, so a new seed row, or a changed sort key, shifts the indexes and lists they expect.
class Relacionamentos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three entities cover the three states of TIPO_TCE4: filled, null and empty string.
        // The last two must both count as unfilled.
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO_TCE4) VALUES (1, 'PREFEITURA MUNICIPAL', '0101')");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO_TCE4) VALUES (2, 'CÂMARA DE VEREADORES', NULL)");
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO_TCE4) VALUES (3, 'FUNDO DE PREVIDÊNCIA', '')");
        // Units: PODER 90 and above are out of use and never listed.
        exec("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('10201', 1, '02', '01', 'GABINETE', '01')");
        // Inserted after 10201 although its CODLO sorts first, so a grid left in insertion order
        // would fail the name lists.
        exec("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('10101', 1, '01', '01', 'CÂMARA', NULL)");
        exec("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('10202', 1, '02', '02', 'FAZENDA', '')");
        exec("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('90101', 90, '01', '01', 'EXTINTA', NULL)");
        exec("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.50.0.1', 'IPTU', 'S')");
        exec("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1121.01.0.1', 'TAXA ANTIGA', 'N')");
        // The lowest FICHA carries the highest CODRE, which tells sorting by code apart from
        // sorting by record number. Its code is the one with VALIDO 'N'.
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (10, 1, '1121.01.0.1', '0201')");
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (11, 1, '1112.50.0.1', NULL)");
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (12, 1, '1112.50.0.1', '')");
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (20, 3, '1112.50.0.1', NULL)");
    }
    void exec(const char *sql) { db().executa(QString::fromUtf8(sql)); }
    db::Conexao &db() { return tdb.db(); }
    // The result is dereferenced at once, so the query must find a row. Where a null has to be
    // proved, the tests call nulo(0) instead.
    QString valor(const char *sql) { return db().primeiro(QString::fromUtf8(sql))->texto(0); }
    // Walks the rows in grid order, so one comparison checks both which rows are listed and how
    // they are sorted.
    static QStringList coluna(const Relacionamento &r, int c)
    {
        QStringList l;
        for (int i = 0; i < static_cast<int>(r.linhas().size()); ++i)
            l << r.texto(i, c);
        return l;
    }

    test::BaseDeTeste tdb;
};

} // namespace

TEST_F(Relacionamentos, EachGridListsItsRowsAndNarrowsToTheUnfilledOnes)
{
    // The kind given here is only the starting one: the same object goes on to open the other two
    // grids, and titles and rows follow each call.
    Relacionamento r(db(), Relacionamento::Entidades);
    r.AbreTabela_RelacionaEntUniOrcam(false);
    EXPECT_EQ(r.titulos(), QStringList({"Empresa", "Nome", QStringLiteral("Un. Orçam.")}));
    EXPECT_EQ(coluna(r, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(r.texto(1, 1), QStringLiteral("CÂMARA DE VEREADORES"));
    r.AbreTabela_RelacionaEntUniOrcam(true);
    EXPECT_EQ(coluna(r, 0), QStringList({"2", "3"}));

    r.AbreTabela_RelacionaRecUniOrcam(false);
    EXPECT_EQ(r.titulos(), QStringList({"Empresa", "Ficha", QStringLiteral("Código Receita"), "Nome",
                                        QStringLiteral("Un. Orçam.")}));
    EXPECT_EQ(coluna(r, 1), QStringList({"11", "12", "20", "10"})); // by revenue code
    EXPECT_EQ(r.texto(0, 3), "IPTU");
    EXPECT_EQ(r.texto(3, 3), ""); // a code no longer valid shows no name
    r.AbreTabela_RelacionaRecUniOrcam(true);
    // Ficha 10 already holds '0201', so it drops out, while 11 and 20 (null) and 12 (empty) stay.
    EXPECT_EQ(coluna(r, 1), QStringList({"11", "12", "20"}));

    r.AbreTabela_RelacionaUniOrcam(false);
    EXPECT_EQ(r.titulos(), QStringList({"Poder", QStringLiteral("Orgão"), "Unidade", "Identificador", "Nome"}));
    EXPECT_EQ(coluna(r, 4), QStringList({QStringLiteral("CÂMARA"), "GABINETE", "FAZENDA"})); // by CODLO, no PODER 90
    r.AbreTabela_RelacionaUniOrcam(true);
    EXPECT_EQ(coluna(r, 4), QStringList({QStringLiteral("CÂMARA"), "FAZENDA"}));

    // Each entry joins ORGAO and UNIDADE, so '02' and '01' give 0201, in CODLO order. EXTINTA
    // would also yield 0101, but its PODER of 90 keeps it out.
    EXPECT_EQ(Relacionamento::CarregaMemo_RelacionaEntUniOrcam(db()),
              QStringList({QStringLiteral("0101 - CÂMARA"), "0201 - GABINETE", "0202 - FAZENDA"}));
    const QStringList ids = Relacionamento::identificadoresTce();
    ASSERT_EQ(ids.size(), 12);
    EXPECT_EQ(ids[1], QStringLiteral("02 - Câmara Municipal"));
    // The trailing space is part of the expected text; trimming the list would break this
    // comparison.
    EXPECT_EQ(ids[4], QStringLiteral("05 - RPPS (exceto Autarquia) "));
}

TEST_F(Relacionamentos, SavesTheChangedRowsByKeyAndAFilledRowLeavesTheUnfilledList)
{
    Relacionamento r(db(), Relacionamento::Unidades);
    r.AbreTabela_RelacionaUniOrcam(true);
    ASSERT_EQ(r.linhas().size(), 2u);
    EXPECT_TRUE(r.Grava()); // nothing to save is a success
    // Row 0 is CÂMARA, CODLO 10101. The cut from three characters to two happens on setting the
    // value, before any save.
    r.setValor(0, QStringLiteral("025")); // cut to the column's width
    EXPECT_EQ(r.texto(0, 3), "02");
    ASSERT_TRUE(r.Grava());
    EXPECT_FALSE(r.temAlteracoes());
    EXPECT_EQ(valor("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '10101'"), "02");
    EXPECT_EQ(valor("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '10201'"), "01"); // untouched
    // The narrowing is applied again on this reading: 10101 now holds '02', which leaves only
    // 10202.
    r.AbreTabela_RelacionaUniOrcam(true);
    EXPECT_EQ(coluna(r, 4), QStringList({"FAZENDA"}));

    // An emptied cell is stored as null; the reading drops unsaved changes.
    r.AbreTabela_RelacionaEntUniOrcam(false);
    r.setValor(0, QString());
    r.setValor(1, QStringLiteral("0101"));
    ASSERT_TRUE(r.Grava());
    // Only entity 1 is null now: entity 2 received '0101' in the same save, and entity 3 still
    // holds an empty string, which IS NULL does not match.
    EXPECT_EQ(db().primeiro(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE TIPO_TCE4 IS NULL"))->inteiro(0), 1);
    EXPECT_EQ(valor("SELECT TIPO_TCE4 FROM TABEMPRESA WHERE EMPRESA = 2"), "0101");
    r.setValor(2, QStringLiteral("0202"));
    r.abre(false);
    EXPECT_EQ(r.texto(2, 2), "");
    EXPECT_FALSE(r.temAlteracoes());
}

TEST_F(Relacionamentos, ARefusedSaveRollsBackAndKeepsWhatWasTyped)
{
    {
        // The suite account may not change metadata: the owner adds the check.
        db::Conexao dono;
        dono.abre(tdb.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        // For a null CODTCE the check is neither true nor false, which SQL accepts, so the
        // unfilled units do not violate it and only '99' is refused.
        dono.executa(QStringLiteral("ALTER TABLE TABUNIDADE ADD CONSTRAINT CK_TESTE_CODTCE CHECK (CODTCE <> '99')"));
    }
    Relacionamento r(db(), Relacionamento::Unidades);
    r.AbreTabela_RelacionaUniOrcam(false);
    r.setValor(0, QStringLiteral("02")); // saved first, then undone
    r.setValor(2, QStringLiteral("99"));
    QString erro;
    EXPECT_FALSE(r.Grava(&erro));
    // The database's own message must reach the caller, since it names the constraint.
    EXPECT_TRUE(erro.contains("CK_TESTE_CODTCE")) << erro.toStdString();
    EXPECT_TRUE(db().primeiro(QStringLiteral("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '10101'"))->nulo(0));
    EXPECT_EQ(r.texto(0, 3), "02");
    EXPECT_EQ(r.texto(2, 3), "99");
    // Only the refused cell is corrected. Row 0 must still be pending from the failed save, or its
    // '02' would not reach the table below.
    r.setValor(2, QStringLiteral("12"));
    ASSERT_TRUE(r.Grava());
    EXPECT_EQ(valor("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '10101'"), "02");
    EXPECT_EQ(valor("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '10202'"), "12");
}

TEST_F(Relacionamentos, ReplicationGivesTheUnitToEveryRecordOfTheEntityAtOnce)
{
    EXPECT_TRUE(Relacionamento::unidadeSintetica("0100"));
    EXPECT_FALSE(Relacionamento::unidadeSintetica("0102"));
    EXPECT_FALSE(Relacionamento::unidadeSintetica(""));

    Relacionamento r(db(), Relacionamento::Receitas);
    r.AbreTabela_RelacionaRecUniOrcam(false);
    // Rows: 11 and 12 (entity 1), 20 (entity 3), 10 (entity 1).
    r.setValor(2, QStringLiteral("0303")); // another entity's pending change
    r.setValor(0, QStringLiteral("0102"));
    // Takes the unit and the entity from row 0 and writes to the table without waiting for Grava.
    // Ficha 10 is overwritten too, although it already held '0201'.
    r.replicaUnidade(0);
    EXPECT_EQ(db().primeiro(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE EMPRESA = 1 AND TIPO_TCE = '0102'"))->inteiro(0),
              3);
    // The '0303' typed for entity 3 is still only in the grid; replication must not save it along
    // the way.
    EXPECT_TRUE(db().primeiro(QStringLiteral("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 20"))->nulo(0));
    EXPECT_EQ(coluna(r, 4), QStringList({"0102", "0102", "0303", "0102"}));
    EXPECT_TRUE(r.linhas()[2].alterada());
    // Row 0 was edited by hand, but its value is already stored, so it no longer counts as
    // changed. Row 2 does, and the Grava below writes it.
    EXPECT_FALSE(r.linhas()[0].alterada());
    ASSERT_TRUE(r.Grava());
    EXPECT_EQ(valor("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 20"), "0303");
}
