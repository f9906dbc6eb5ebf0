#include "Database.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// The suite account may not change metadata, so the owner makes the table.
void makeScratchTable(test::TestDatabase &t)
{
    db::Database owner;
    owner.open(t.path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    owner.execute(QStringLiteral("CREATE TABLE T_TEXTO (ID INTEGER, A VARCHAR(20) CHARACTER SET NONE, "
                                 "B VARCHAR(20), C CHAR(6), V NUMERIC(15,2), Q NUMERIC(18,4), D DATE)"));
    owner.execute(QStringLiteral("GRANT ALL ON T_TEXTO TO USER AYJPKCV5"));
}

} // namespace

TEST(Database, Win1252AndNoneColumnsReadBackTheSameText)
{
    test::TestDatabase t;
    auto &db = t.db();
    makeScratchTable(t);
    const QString text = QStringLiteral("AÇÃO–");
    db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID, A, B, C) VALUES (1, ?, ?, ?)"),
               {text, text, QStringLiteral("É")});
    auto row = db.first(QStringLiteral("SELECT A, B, C, CHAR_LENGTH(A) AS LA, OCTET_LENGTH(B) AS OB FROM T_TEXTO"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("A"), text);
    EXPECT_EQ(row->text("B"), text);
    // One byte per character in both columns: the dash is 0x96, not three UTF-8 bytes.
    EXPECT_EQ(row->integer("LA"), 5);
    EXPECT_EQ(row->integer("OB"), 5);
    // CHAR(n) keeps its n characters.
    EXPECT_EQ(row->text("C"), QStringLiteral("É     "));
}

TEST(Database, AmountsDatesAndNullsAreExact)
{
    test::TestDatabase t;
    auto &db = t.db();
    makeScratchTable(t);
    db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID, V, Q, D) VALUES (?, ?, ?, ?)"),
               {qint64(1), Decimal::parse(std::string_view("-1234567890123.45")),
                Decimal::parse(std::string_view("0.0001")), QDate(2024, 2, 29)});
    db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID, V) VALUES (?, ?)"), {qint64(2), db::Null{}});
    auto rows = db.query(QStringLiteral("SELECT ID, V, Q, D, V + 0.01 AS W FROM T_TEXTO WHERE ID >= ? ORDER BY ID"),
                         {qint64(1)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].decimal("V").toString(), "-1234567890123.45");
    EXPECT_EQ(rows[0].decimal("W").toString(), "-1234567890123.44");
    EXPECT_EQ(rows[0].decimal("Q").toString(), "0.0001");
    EXPECT_EQ(rows[0].date("D"), QDate(2024, 2, 29));
    EXPECT_TRUE(rows[1].isNull("V"));
    EXPECT_TRUE(rows[1].decimal("V").isZero());
    EXPECT_FALSE(rows[1].date("D").isValid());
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    test::TestDatabase t;
    auto &db = t.db();
    makeScratchTable(t);
    try {
        db::Transaction tr(db);
        db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
        db.execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)"));
        tr.commit();
        FAIL() << "the bad statement should raise";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.message().toStdString();
    }
    EXPECT_EQ(db.first(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->integer("N"), 0);
    {
        db::Transaction tr(db);
        db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
        tr.commit();
    }
    // A second connection sees only the committed row.
    db::Database other;
    other.open(t.path());
    EXPECT_EQ(other.first(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->integer("N"), 1);
}

TEST(Database, StatementsOutsideATransactionCommitAtOnce)
{
    test::TestDatabase t;
    auto &db = t.db();
    makeScratchTable(t);
    EXPECT_EQ(db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (7)")), 1);
    db::Database other;
    other.open(t.path());
    EXPECT_EQ(other.first(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->integer("N"), 1);
}

TEST(Database, MissingDatabaseRaisesAClearError)
{
    db::Database db;
    EXPECT_THROW(db.open(QStringLiteral("/nonexistent/KVOL1999.FDB")), db::DbError);
    EXPECT_FALSE(db.isOpen());
}

TEST(Database, CallerFailuresPassThroughUnchanged)
{
    test::TestDatabase t;
    auto &db = t.db();
    makeScratchTable(t);
    db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
    struct Stop {};
    EXPECT_THROW(db.forEach(QStringLiteral("SELECT ID FROM T_TEXTO"), {}, [](const db::Row &) { throw Stop{}; }), Stop);
    EXPECT_THROW(db.forEach(QStringLiteral("SELECT ID FROM T_TEXTO"), {},
                            [](const db::Row &) { throw std::runtime_error("parar"); }),
                 std::runtime_error);
    try {
        db.forEach(QStringLiteral("SELECT ID FROM T_TEXTO"), {}, [](const db::Row &) { throw std::runtime_error("x"); });
    } catch (const db::DbError &) {
        FAIL() << "a caller's failure must not turn into a database error";
    } catch (const std::runtime_error &) {
    }
    // The connection is still usable afterwards.
    EXPECT_EQ(db.first(QStringLiteral("SELECT ID FROM T_TEXTO ORDER BY ID"))->integer(0), 1);
}
