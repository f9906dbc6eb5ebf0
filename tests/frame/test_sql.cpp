/*
 * Checks that the text of a statement and the values bound to its ? marks stay in step through
 * db::Sql. The first two tests work on the objects alone, comparing text and values after +, +=
 * and junta. The last two run built statements on a test database: criaTabela makes the table over
 * an owner connection, the rows go in through t.db(), and the rows read back show whether each
 * value reached its own mark.
 */
#include "Banco.h"
#include "Sql.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

using namespace qorva;
using db::Valores;
using db::Sql;

namespace {

QString texto(const Sql &s) { return s.texto(); }

// A table of the test database, created by its owner and granted to the test user.
void criaTabela(test::BaseDeTeste &t, const QString &tabela, const QString &colunas)
{
    db::Conexao owner;
    owner.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    // A table or column name cannot be bound to a ? mark, so both are pasted into the text. The
    // two-argument arg() fills %1 and %2 in one pass, so a % sign inside colunas would not be
    // taken for a place to fill.
    owner.executa(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela, colunas));
    owner.executa(QStringLiteral("GRANT ALL ON %1 TO USER AYJPKCV5").arg(tabela));
}

} // namespace

// Joining adds no separator and puts the left operand's values before the right's, so b + a gives
// "dois" first and 1 second.
TEST(Sql, JoiningKeepsTextAndValuesInStep)
{
    const Sql a(QStringLiteral("A = ?"), {qint64(1)});
    const Sql b(QStringLiteral(" AND B = ?"), {QStringLiteral("dois")});
    const Sql c(QStringLiteral(" AND C IN (?, ?)"), {qint64(3), qint64(4)});
    const Sql semValor(QStringLiteral(" AND D IS NULL"));
    struct Caso {
        const char *nome;
        Sql juntado;
        QString texto;
        Valores valores;
    };
    // A piece without values shifts nothing: a + semValor + c has the marks of A and C only, with
    // 1, 3, 4. Values are kept even when their text is empty, so the piece holding 9 leaves two
    // values, 9 and 1, beside a single mark.
    const Caso casos[] = {
        {"two pieces", a + b, "A = ? AND B = ?", {qint64(1), QStringLiteral("dois")}},
        {"the right operand first", b + a, " AND B = ?A = ?", {QStringLiteral("dois"), qint64(1)}},
        {"a piece without values between", a + semValor + c, "A = ? AND D IS NULL AND C IN (?, ?)",
         {qint64(1), qint64(3), qint64(4)}},
        {"two joined pieces joined", (a + b) + (c + semValor), "A = ? AND B = ? AND C IN (?, ?) AND D IS NULL",
         {qint64(1), QStringLiteral("dois"), qint64(3), qint64(4)}},
        {"the same in the other grouping", a + (b + (c + semValor)), "A = ? AND B = ? AND C IN (?, ?) AND D IS NULL",
         {qint64(1), QStringLiteral("dois"), qint64(3), qint64(4)}},
        {"plain text on the left", QStringLiteral("WHERE ") + a, "WHERE A = ?", {qint64(1)}},
        {"a C string on the right", a + " ORDER BY 1", "A = ? ORDER BY 1", {qint64(1)}},
        {"empty on the left", Sql() + a, "A = ?", {qint64(1)}},
        {"empty on the right", a + Sql(), "A = ?", {qint64(1)}},
        {"empty text with a value", Sql(QString(), {qint64(9)}) + a, "A = ?", {qint64(9), qint64(1)}},
        {"nothing at all", Sql() + Sql(), "", {}},
    };
    for (const Caso &k : casos) {
        EXPECT_EQ(texto(k.juntado), k.texto) << k.nome;
        // Equal text is not enough: two swapped values would leave every ? where it was.
        EXPECT_EQ(k.juntado.valores(), k.valores) << k.nome;
    }

    // A copy, so that += leaves a unchanged for the comparison with a + b + c below.
    Sql acumulado = a;
    acumulado += b;
    acumulado += Sql();
    acumulado += c;
    EXPECT_EQ(acumulado, a + b + c);
    EXPECT_TRUE(Sql().vazia());
    // A value alone makes a piece count as not empty, even with no text.
    EXPECT_FALSE(Sql(QString(), {qint64(1)}).vazia());
}

TEST(Sql, JoinPutsTheSeparatorBetweenPiecesOnly)
{
    const Sql a(QStringLiteral("SELECT ?"), {qint64(1)});
    const Sql b(QStringLiteral("SELECT ?"), {qint64(2)});
    // Has no mark, so the three pieces joined below carry two values, not three.
    const Sql c(QStringLiteral("SELECT 3"));
    const QString u = QStringLiteral(" UNION ");
    EXPECT_EQ(Sql::junta({a, b, c}, u), Sql(QStringLiteral("SELECT ? UNION SELECT ? UNION SELECT 3"),
                                            {qint64(1), qint64(2)}));
    // One piece comes back without a separator, and an empty list gives an empty Sql.
    EXPECT_EQ(Sql::junta({b}, u), b);
    EXPECT_TRUE(Sql::junta({}, u).vazia());
}

// Branches of a union built as one expression, each with values of its own,
// come back each with its own rows: the values follow their marks whatever
// order the compiler works the operands out in.
TEST(Sql, UnionBranchesWithTheirOwnValuesReadTheirOwnRows)
{
    test::BaseDeTeste t;
    criaTabela(t, QStringLiteral("T_RAMO"), QStringLiteral("ID INTEGER, GRUPO VARCHAR(10), D DATE"));
    auto &db = t.db();
    // The dates fall on both sides of the limits used below: row 2 is after the limit of group A
    // and row 5 after that of C, while both rows of B are within theirs.
    const struct {
        qint64 id;
        const char *grupo;
        QDate d;
    } linhas[] = {{1, "A", QDate(2024, 1, 10)}, {2, "A", QDate(2024, 3, 5)},  {3, "B", QDate(2024, 2, 1)},
                  {4, "B", QDate(2024, 6, 30)}, {5, "C", QDate(2024, 12, 31)}, {6, "C", QDate(2023, 12, 31)}};
    for (const auto &l : linhas)
        db.executa(Sql(QStringLiteral("INSERT INTO T_RAMO (ID, GRUPO, D) VALUES (?, ?, ?)"),
                       {l.id, QString::fromLatin1(l.grupo), l.d}));

    // Each branch labels its rows with its own bound name and reads its own
    // group up to its own date.
    auto ramo = [](const char *rotulo, const char *grupo, const QDate &ate) {
        // Firebird cannot tell the type of a bare ? in a select list, hence the CAST. The limit
        // comes from a second piece, so each branch is itself a join with three values: label,
        // group, date.
        return Sql(QStringLiteral("SELECT CAST(? AS VARCHAR(10)) AS ROTULO, ID FROM T_RAMO WHERE GRUPO = ?"),
                   {QString::fromLatin1(rotulo), QString::fromLatin1(grupo)}) +
               Sql(QStringLiteral(" AND D <= ?"), {ate});
    };
    // Nine marks need nine values in this order: primeiro, A, its date, segundo, B, its date,
    // terceiro, C, its date. ORDER BY 2 sorts the whole union by ID; without it the order of the
    // rows would not be fixed.
    const Sql consulta = ramo("primeiro", "A", QDate(2024, 2, 1)) + " UNION ALL " +
                         ramo("segundo", "B", QDate(2024, 12, 31)) + " UNION ALL " +
                         ramo("terceiro", "C", QDate(2024, 1, 1)) + " ORDER BY 2";
    // The label is read along with the ID, so a label bound to the wrong branch shows even when
    // the right rows come back.
    std::vector<std::pair<QString, qint64>> lidas;
    for (const db::Registro &r : db.consulta(consulta))
        lidas.emplace_back(r.texto(0), r.inteiro(1));
    const std::vector<std::pair<QString, qint64>> esperadas = {
        {QStringLiteral("primeiro"), 1}, {QStringLiteral("segundo"), 3}, {QStringLiteral("segundo"), 4},
        {QStringLiteral("terceiro"), 6}};
    EXPECT_EQ(lidas, esperadas);
}

TEST(Sql, DistinctOrderedRowsComeOnceEachInTheGivenOrderWithTheirValues)
{
    test::BaseDeTeste t;
    criaTabela(t, QStringLiteral("T_DISTINTA"), QStringLiteral("ID INTEGER, NOME VARCHAR(40), V INTEGER"));
    auto &db = t.db();
    // Rows 1 and 2 give the same shown row (the name's first four letters
    // and the band), as do 4 and 5; row 6 is left out by the bound value.
    const struct {
        qint64 id;
        const char *nome;
        qint64 v;
    } linhas[] = {{1, "ALFA-1", 5}, {2, "ALFA-2", 7}, {3, "ALFA-3", 50}, {4, "BETA", 20},
                  {5, "BETA", 30}, {6, "GAMA", 1}, {7, "BETA", 3}};
    // V above 10 gives ALTO. Row 3 shares its root with 1 and 2 but not their band, and row 7
    // differs from 4 and 5 in the same way, so six rows leave four distinct ones.
    for (const auto &l : linhas)
        db.executa(Sql(QStringLiteral("INSERT INTO T_DISTINTA (ID, NOME, V) VALUES (?, ?, ?)"),
                       {l.id, QString::fromLatin1(l.nome), l.v}));
    // The value 6 must come through together with its mark; if row 6 were let in, GAMA with BAIXO
    // would be a fifth row.
    const Sql consulta = db::distintasOrdenadas(
        Sql(QStringLiteral("SELECT SUBSTRING(NOME FROM 1 FOR 4) AS RAIZ, "
                           "CASE WHEN V > 10 THEN 'ALTO' ELSE 'BAIXO' END AS FAIXA FROM T_DISTINTA WHERE ID <> ?"),
            {qint64(6)}),
        {2}, 2);
    // One sort drops the repeats and orders the rows, though the columns
    // are expressions.
    EXPECT_EQ(db.plano(consulta).count(QStringLiteral("SORT")), 1) << db.plano(consulta).toStdString();
    // String literals are CHAR in Firebird, so the CASE can pad ALTO with a blank to the length of
    // BAIXO; trimmed() removes it.
    std::vector<std::pair<QString, QString>> lidas;
    for (const db::Registro &r : db.consulta(consulta))
        lidas.emplace_back(r.texto(QStringLiteral("RAIZ")), r.texto(QStringLiteral("FAIXA")).trimmed());
    // Ordered by the band first, then by the root.
    const std::vector<std::pair<QString, QString>> esperadas = {
        {QStringLiteral("ALFA"), QStringLiteral("ALTO")}, {QStringLiteral("BETA"), QStringLiteral("ALTO")},
        {QStringLiteral("ALFA"), QStringLiteral("BAIXO")}, {QStringLiteral("BETA"), QStringLiteral("BAIXO")}};
    EXPECT_EQ(lidas, esperadas);
}
