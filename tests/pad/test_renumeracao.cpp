// Renumbering of the accounting sequence over a small fixture.

#include "BaseDados.h"
#include "Renumeracao.h"
#include "PastaDaSuite.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using exportacao::Escopo;
using exportacao::FiltroEmpresa;
using exportacao::TipoEscopo;

namespace {

// Entities 1 and 2 are not inserted here, so they have to come with the database that Tdm opens;
// the fixture only adds what the tests need on top. The suite member is declared before dm, so it
// is destroyed after it and outlives the open connection.
class RenumeracaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        // Without a WHERE this releases the entities already in the table, and only those: it runs
        // before the two inserts below, which therefore bring their own TRAVA.
        sql("UPDATE TABEMPRESA SET TRAVA = '2024-12-31'");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, TRAVA) VALUES (3, 'FUNDO FUNDEB', 1, '2024-12-31')");
        sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, TRAVA) VALUES (4, 'SEM TIPO DE UNIDADE', 3, '2024-12-31')");
        sql("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (1, 'CONSOLIDADO')");
        // Group 2 gets no row in TABEMPREL. It exists but has no members, which is the case the
        // scope test needs refused.
        sql("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (2, 'VAZIO')");
        for (int e : {1, 2, 3, 4})
            sql("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, ?)", {qint64(e)});
    }
    void sql(const char *s, const db::Valores &p = {}) { dm->Conexao().executa({QString::fromUtf8(s), p}); }
    // An entry; seq is its number before the renumbering.
    void lanc(int codigo, int ug, const char *data, std::optional<int> ie, const char *evento, const char *chave,
              std::optional<int> seq = std::nullopt)
    {
        // A null pointer or an empty optional becomes SQL NULL, not an empty text or a zero, so a
        // test can set a missing event apart from the text "NC".
        auto t = [](const char *s) { return s ? db::Valor(QString::fromLatin1(s)) : db::Valor(db::Nulo{}); };
        auto n = [](std::optional<int> v) { return v ? db::Valor(qint64(*v)) : db::Valor(db::Nulo{}); };
        sql("INSERT INTO CONDIA_TCE (CODIGO, UG, BALCO, DATAE, IE, EVENTO, CHAVE, SEQ_SAGRES) "
            "VALUES (?, ?, '1111102000000', ?, ?, ?, ?, ?)",
            {qint64(codigo), qint64(ug), QDate::fromString(QString::fromLatin1(data), Qt::ISODate), n(ie), t(evento),
             t(chave), n(seq)});
    }
    // The result is dereferenced unchecked, so the entry must have been inserted with this code
    // before.
    qint64 seq(int codigo)
    {
        return dm->Conexao().primeiro({QStringLiteral("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE CODIGO = ?"),
                                    {qint64(codigo)}})->inteiro(0);
    }

    test::PastaDaSuite suite;
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST_F(RenumeracaoTest, GroupsShareANumberThatRunsOnFromThePreviousMonth)
{
    // February holds 120 and 7 for entity 1. March must continue from the larger number, not from
    // the one dated or inserted last.
    lanc(1, 1, "2024-02-28", 2, "E1", "K1", 120);
    lanc(2, 1, "2024-02-10", 2, "E1", "K1", 7);
    lanc(3, 2, "2024-02-10", 2, "E1", "K1", 200); // another entity, outside the scope
    lanc(10, 1, "2024-03-02", 2, "E9", "K1", 1);
    lanc(11, 1, "2024-03-01", 1, "E1", "K1", 1);
    lanc(12, 1, "2024-03-01", 0, "E1", "K1", 1); // IE 0 goes with IE 1
    lanc(13, 1, "2024-03-01", 2, nullptr, nullptr, 1);
    lanc(14, 1, "2024-03-01", 2, "NC", "NC", 1); // the same as no event and key
    lanc(15, 1, "2024-03-01", 2, "E1", "K2", 1);
    lanc(16, 2, "2024-03-01", 2, "E1", "K2", 55);
    lanc(17, 1, "2024-04-01", 2, "E1", "K2", 66);

    RenumeracaoContabil r(dm->Conexao());
    const FiltroEmpresa um({1});
    // Entity 2's 200 would win if the filter were ignored. March's own old numbers are not counted
    // either, and January has no earlier month, hence 0.
    EXPECT_EQ(r.inicio(um, 3), 120);
    EXPECT_EQ(r.inicio(um, 1), 0);
    std::vector<std::pair<int, int>> progresso;
    // Seven March entries were inserted, six of them for entity 1, and they form four groups: 11
    // with 12, 15 alone, 13 with 14, and 10 alone. The result counts groups, not entries.
    EXPECT_EQ(r.renumera(um, 3, [&](int p, int m) { progresso.emplace_back(p, m); }), 4);
    // Ordered by unit type, kind, date, event, key.
    EXPECT_EQ(seq(11), 121);
    EXPECT_EQ(seq(12), 121);
    EXPECT_EQ(seq(15), 122);
    EXPECT_EQ(seq(13), 123);
    EXPECT_EQ(seq(14), 123);
    // Entry 10 comes last because its date is a day later; date weighs more than event and key.
    EXPECT_EQ(seq(10), 124);
    EXPECT_EQ(seq(16), 55);
    EXPECT_EQ(seq(17), 66);
    // Progress is told from zero up to the number of groups, with the total known at the first
    // call.
    EXPECT_EQ(progresso.front(), std::make_pair(0, 4));
    EXPECT_EQ(progresso.back(), std::make_pair(4, 4));
}

TEST_F(RenumeracaoTest, AMonthAfterAnEmptyMonthRunsOnFromTheYearsHighestNumber)
{
    lanc(1, 1, "2024-01-31", 2, "E1", "K1", 40);
    lanc(2, 1, "2024-02-15", 2, "E1", "K1", 25); // lower than January's: the year's highest counts
    lanc(3, 2, "2024-02-15", 2, "E1", "K1", 900); // another entity
    lanc(4, 1, "2024-05-02", 2, "E1", "K1", 700); // a later month
    // March has no entries.
    lanc(10, 1, "2024-04-03", 2, "E1", "K1", 1);
    lanc(11, 1, "2024-04-04", 2, "E1", "K1", 1);

    RenumeracaoContabil r(dm->Conexao());
    const FiltroEmpresa um({1});
    // Each start is the highest number of the earlier months: for March that is the larger of 40
    // and 25, and for June May's 700 takes over.
    const struct {
        int mes;
        qint64 inicio;
    } casos[] = {{1, 0}, {2, 40}, {3, 40}, {4, 40}, {6, 700}};
    for (const auto &c : casos)
        EXPECT_EQ(r.inicio(um, c.mes), c.inicio) << c.mes;

    EXPECT_EQ(r.renumera(um, 4), 2);
    // The two April entries differ in date, so they are two groups and get 40 + 1 and 40 + 2.
    EXPECT_EQ(seq(10), 41);
    EXPECT_EQ(seq(11), 42);
    EXPECT_EQ(seq(1), 40);
    EXPECT_EQ(seq(2), 25);
}

TEST_F(RenumeracaoTest, JanuaryStartsAtOneAndUnitTypesComeFromTheEntity)
{
    lanc(1, 1, "2023-12-31", 2, "E1", "K1", 900); // December of the table, whatever year
    lanc(2, 1, "2024-01-05", 2, "E1", "K1", 5);
    lanc(3, 3, "2024-01-05", 2, "E1", "K1", 5); // FUNDEB: unit type 03 whatever its type
    lanc(4, 4, "2024-01-05", 2, "E1", "K1", 77); // type 3: no unit type, keeps its number
    lanc(5, 2, "2024-01-05", 2, "E1", "K1", 5);
    lanc(6, 2, "2024-01-06", std::nullopt, "E1", "K1");

    RenumeracaoContabil r(dm->Conexao());
    QString recusa;
    const auto grupo = r.escopo({TipoEscopo::Grupo, 1}, &recusa);
    ASSERT_TRUE(grupo);
    // Five January entries are in the group's scope, but entity 4's has no unit type, so four are
    // numbered. Unit type orders before everything else: entity 1 gets 1, entity 2 gets 2 and 3,
    // and entity 3 gets 4.
    EXPECT_EQ(r.renumera(*grupo, 1), 4);
    EXPECT_EQ(seq(2), 1);
    EXPECT_EQ(seq(6), 2); // without a kind: numbered apart (first), not left without a number
    EXPECT_EQ(seq(5), 3);
    EXPECT_EQ(seq(3), 4);
    EXPECT_EQ(seq(4), 77);
    EXPECT_EQ(seq(1), 900);
}

TEST_F(RenumeracaoTest, ScopeAndLocksRefuseWithTheirMessages)
{
    RenumeracaoContabil r(dm->Conexao());
    QString recusa;
    EXPECT_FALSE(r.escopo({TipoEscopo::Grupo, 2}, &recusa));
    EXPECT_EQ(recusa, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"));

    const FiltroEmpresa um({1});
    // An empty text means that nothing stands in the way. Each check below builds on the TRAVA
    // left by the update just before it.
    EXPECT_EQ(r.verificaTravas(um, 3), QString());
    sql("UPDATE TABEMPRESA SET TRAVA = NULL WHERE EMPRESA = 1");
    EXPECT_EQ(r.verificaTravas(um, 3), QStringLiteral("Diário Razão não lançado para a Entidade"));
    // Released up to 29 February: March is refused, while February, whose last day is that date,
    // passes.
    sql("UPDATE TABEMPRESA SET TRAVA = '2024-02-29' WHERE EMPRESA = 1");
    EXPECT_EQ(r.verificaTravas(um, 3), QStringLiteral("Diário Razão não Lançado para o Mês"));
    EXPECT_EQ(r.verificaTravas(um, 2), QString());
    sql("UPDATE TABEMPRESA SET TRAVA = '2024-05-31', TRAVADIARIO = '2024-04-30' WHERE EMPRESA = 1");
    EXPECT_EQ(r.verificaTravas(um, 3),
              QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o mesmo esta travado "
                             "até 30/04/2024"));
    // TRAVADIARIO on 30 April stops March but not April. In the group check that follows, the
    // locked entity is listed second, so looking at the first entity alone would miss it.
    EXPECT_EQ(r.verificaTravas(um, 4), QString());
    // Through a group, a locked member refuses the whole renumbering.
    EXPECT_FALSE(r.verificaTravas(FiltroEmpresa({2, 1}), 3).isEmpty());
}
