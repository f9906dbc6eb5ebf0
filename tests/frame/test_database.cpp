#include "Banco.h"
#include "OutroEscritor.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <algorithm>
#include <functional>
#include <optional>

using namespace qorva;

namespace {

// The suite account may not change metadata, so the owner makes the table.
void makeScratchTable(test::BaseDeTeste &t)
{
    db::Conexao owner;
    owner.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    owner.executa(QStringLiteral("CREATE TABLE T_TEXTO (ID INTEGER, A VARCHAR(20) CHARACTER SET NONE, "
                                 "B VARCHAR(20), C CHAR(6), V NUMERIC(15,2), Q NUMERIC(18,4), D DATE)"));
    owner.executa(QStringLiteral("GRANT ALL ON T_TEXTO TO USER AYJPKCV5"));
}

// The numbers 1 to 20000 as J * 200 + I (I 1 to 200, J 0 to 99), for an
// INSERT that selects from R CROSS JOIN S.
const QString kVinteMil = QStringLiteral("WITH RECURSIVE R (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
                                         "SELECT I + 1 FROM R WHERE I < 200), "
                                         "S (J) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT J + 1 FROM S "
                                         "WHERE J < 99) ");

} // namespace

TEST(Database, Win1252AndNoneColumnsReadBackTheSameText)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    const QString text = QStringLiteral("AÇÃO–");
    db.executa({QStringLiteral("INSERT INTO T_TEXTO (ID, A, B, C) VALUES (1, ?, ?, ?)"),
                {text, text, QStringLiteral("É")}});
    auto row = db.primeiro(QStringLiteral("SELECT A, B, C, CHAR_LENGTH(A) AS LA, OCTET_LENGTH(B) AS OB FROM T_TEXTO"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->texto("A"), text);
    EXPECT_EQ(row->texto("B"), text);
    // One byte per character in both columns: the dash is 0x96, not three UTF-8 bytes.
    EXPECT_EQ(row->inteiro("LA"), 5);
    EXPECT_EQ(row->inteiro("OB"), 5);
    // CHAR(n) keeps its n characters.
    EXPECT_EQ(row->texto("C"), QStringLiteral("É     "));
}

TEST(Database, AmountsDatesAndNullsAreExact)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    db.executa({QStringLiteral("INSERT INTO T_TEXTO (ID, V, Q, D) VALUES (?, ?, ?, ?)"),
                {qint64(1), Decimal::deTexto(std::string_view("-1234567890123.45")),
                 Decimal::deTexto(std::string_view("0.0001")), QDate(2024, 2, 29)}});
    db.executa({QStringLiteral("INSERT INTO T_TEXTO (ID, V) VALUES (?, ?)"), {qint64(2), db::Nulo{}}});
    auto rows = db.consulta({QStringLiteral("SELECT ID, V, Q, D, V + 0.01 AS W FROM T_TEXTO WHERE ID >= ? ORDER BY ID"),
                          {qint64(1)}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].decimal("V").emTexto(), "-1234567890123.45");
    EXPECT_EQ(rows[0].decimal("W").emTexto(), "-1234567890123.44");
    EXPECT_EQ(rows[0].decimal("Q").emTexto(), "0.0001");
    EXPECT_EQ(rows[0].data("D"), QDate(2024, 2, 29));
    EXPECT_TRUE(rows[1].nulo("V"));
    EXPECT_TRUE(rows[1].decimal("V").zero());
    EXPECT_FALSE(rows[1].data("D").isValid());
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    try {
        db::Transacao tr(db);
        db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
        db.executa(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)"));
        tr.confirma();
        FAIL() << "the bad statement should raise";
    } catch (const db::ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.mensagem().toStdString();
    }
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->inteiro("N"), 0);
    {
        db::Transacao tr(db);
        db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
        tr.confirma();
    }
    // A second connection sees only the committed row.
    db::Conexao other;
    other.abre(t.caminho());
    EXPECT_EQ(other.primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->inteiro("N"), 1);
}

// Two writers replacing the same rows: the second one's reservation waits
// for the first one's to end, gives up with the message after the limit
// having written nothing, and once the first has ended sees its rows.
// Readers and other tables are not held up.
TEST(Database, AReservedTableHasOneWriterAtATime)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    const QString conta = QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO");
    {
        // The table's name as written in a statement, any letter case.
        test::OutroEscritor outro(t.caminho(), {QStringLiteral("t_texto")});
        outro.db().executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
        // At once, and after waiting for the limit.
        for (int limite : {0, 1}) {
            db::defineLimiteEsperaReserva(limite);
            try {
                db::Transacao tr(db, db::ReservaEscrita{{QStringLiteral("T_TEXTO")}});
                db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
                tr.confirma();
                ADD_FAILURE() << "the second reservation should give up, limit " << limite;
            } catch (const db::ErroBanco &e) {
                EXPECT_EQ(e.mensagem(), db::kReservaOcupada) << "limit " << limite;
            }
            EXPECT_FALSE(db.emTransacao());
        }
        // A reader goes on, seeing what was committed (nothing yet).
        EXPECT_EQ(db.primeiro(conta)->inteiro("N"), 0);
        // A reservation of other tables is not held up.
        {
            db::Transacao outra(db, db::ReservaEscrita{{QStringLiteral("QORVA_PARAM")}});
            outra.confirma();
        }
        outro.termina();
        // Now the reservation is granted and sees the other user's row.
        db::Transacao tr(db, db::ReservaEscrita{{QStringLiteral("T_TEXTO")}});
        EXPECT_EQ(db.primeiro(conta)->inteiro("N"), 1);
        db.executa(QStringLiteral("DELETE FROM T_TEXTO"));
        db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
        tr.confirma();
    }
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT LIST(ID) AS L FROM T_TEXTO"))->texto("L"), "2");
}

// An inner scope works within the outer one's reservation: asking for a
// table the outer one did not reserve is a fault of the program.
TEST(Database, AnInnerReservationMustBeWithinTheOuterOne)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    db::Transacao externa(db, db::ReservaEscrita{{QStringLiteral("T_TEXTO"), QStringLiteral("QORVA_PARAM")}});
    {
        db::Transacao interna(db, db::ReservaEscrita{{QStringLiteral("T_TEXTO")}});
        db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
        interna.confirma();
    }
    EXPECT_THROW(db::Transacao(db, db::ReservaEscrita{{QStringLiteral("QORVA_CADASTRO")}}), std::logic_error);
    externa.confirma();
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->inteiro("N"), 1);
    {
        db::Transacao comum(db);
        EXPECT_THROW(db::Transacao(db, db::ReservaEscrita{{QStringLiteral("T_TEXTO")}}), std::logic_error);
    }
}

TEST(Database, StatementsOutsideATransactionCommitAtOnce)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    EXPECT_EQ(db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (7)")), 1);
    db::Conexao other;
    other.abre(t.caminho());
    EXPECT_EQ(other.primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->inteiro("N"), 1);
}

TEST(Database, ReadOnlySnapshotSeesTheDatabaseAsItBeganAndRefusesWrites)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
    db::Conexao other;
    other.abre(t.caminho());
    const QString conta = QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO");
    {
        db::Transacao leitura(db, db::TipoTransacao::LeituraInstantanea);
        const auto modo = db.primeiro(QStringLiteral("SELECT MON$ISOLATION_MODE AS I, MON$READ_ONLY AS R "
                                                  "FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
        EXPECT_EQ(modo->inteiro("I"), 1); // concurrency: one snapshot
        EXPECT_EQ(modo->inteiro("R"), 1);
        EXPECT_EQ(db.primeiro(conta)->inteiro("N"), 1);
        // Another user commits two rows: this transaction goes on seeing one.
        other.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
        other.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (3)"));
        EXPECT_EQ(db.primeiro(conta)->inteiro("N"), 1);
        // Typed rows read the same snapshot, in the same transaction.
        qint64 tipadas = 0, transacaoTipada = 0;
        db.percorre(QStringLiteral("SELECT COUNT(*), CURRENT_TRANSACTION FROM T_TEXTO"),
                    [&](const db::LinhaTipada &r) {
                        tipadas = r.inteiro(0);
                        transacaoTipada = r.inteiro(1);
                    });
        EXPECT_EQ(tipadas, 1);
        EXPECT_EQ(transacaoTipada, db.primeiro(QStringLiteral("SELECT CURRENT_TRANSACTION AS T FROM RDB$DATABASE"))
                                       ->inteiro("T"));
        // Statements of an inner scope read the same snapshot.
        {
            db::Transacao interna(db);
            EXPECT_EQ(db.primeiro(conta)->inteiro("N"), 1);
            interna.confirma();
        }
        EXPECT_THROW(db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (4)")), db::ErroBanco);
        leitura.confirma();
    }
    // After it, the connection writes and reads as before.
    EXPECT_EQ(db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (5)")), 1);
    EXPECT_EQ(db.primeiro(conta)->inteiro("N"), 4);
    EXPECT_EQ(other.primeiro(conta)->inteiro("N"), 4);
}

// The driver's statements and the typed rows work on one connection and on
// the transactions this layer starts, through many transactions ended every
// way: each sees what the other wrote, nothing stays open, and a connection
// leaves no other behind when it closes.
TEST(Database, DriverAndTypedRowsShareOneConnectionAndItsTransactions)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    db::Conexao observador;
    observador.abre(t.caminho());
    const auto conexoes = [&] {
        return observador.primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS "
                                               "WHERE MON$SYSTEM_FLAG = 0"))
            ->inteiro("N");
    };
    EXPECT_EQ(conexoes(), 2);
    const auto tipado = [&](const db::Sql &sql) {
        qint64 v = -1;
        db.percorre(sql, [&](const db::LinhaTipada &r) { v = r.inteiro(0); });
        return v;
    };
    qint64 gravados = 0;
    for (int i = 0; i < 40; ++i) {
        switch (i % 4) {
        case 0: { // committed: the driver writes, the typed read sees it inside and after
            db::Transacao tr(db);
            db.executa({QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (?)"), {qint64(i)}});
            EXPECT_EQ(tipado({QStringLiteral("SELECT COUNT(*) FROM T_TEXTO WHERE ID = ?"), {qint64(i)}}), 1);
            tr.confirma();
            ++gravados;
            break;
        }
        case 1: { // rolled back after a prepared statement wrote
            db::Transacao tr(db);
            db::Comando insere(db, QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (?)"));
            insere.executa({qint64(i)});
            EXPECT_EQ(tipado(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO")), gravados + 1);
            tr.desfaz();
            break;
        }
        case 2: { // a snapshot that ends by its scope
            db::Transacao leitura(db, db::TipoTransacao::LeituraInstantanea);
            EXPECT_EQ(tipado(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO")), gravados);
            break;
        }
        default: // no transaction: each statement commits at once
            db.executa({QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (?)"), {qint64(i)}});
            ++gravados;
            EXPECT_EQ(tipado(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO")), gravados);
        }
        EXPECT_EQ(observador.primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM T_TEXTO"))->inteiro("N"), gravados);
    }
    // Moments and reals as bound values of a typed read.
    EXPECT_EQ(tipado({QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE CAST(? AS TIMESTAMP) > "
                                     "TIMESTAMP '2024-03-01 10:00:00' AND ? > 2.25"),
                      {QDateTime(QDate(2024, 3, 1), QTime(10, 0, 1)), 2.5}}),
              1);
    EXPECT_EQ(observador.primeiro(QStringLiteral("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS t "
                                              "JOIN MON$ATTACHMENTS a ON a.MON$ATTACHMENT_ID = t.MON$ATTACHMENT_ID "
                                              "WHERE a.MON$SYSTEM_FLAG = 0 AND a.MON$ATTACHMENT_ID <> "
                                              "CURRENT_CONNECTION"))
                  ->inteiro("N"),
              0);
    for (int i = 0; i < 5; ++i) {
        db::Conexao outra;
        outra.abre(t.caminho());
        EXPECT_EQ(conexoes(), 3);
    }
    EXPECT_EQ(conexoes(), 2);
}

TEST(Database, MissingDatabaseRaisesAClearError)
{
    db::Conexao db;
    EXPECT_THROW(db.abre(QStringLiteral("/nonexistent/KVOL1999.FDB")), db::ErroBanco);
    EXPECT_FALSE(db.aberta());
}

TEST(Database, CallerFailuresPassThroughUnchanged)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
    db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
    struct Stop {};
    EXPECT_THROW(db.paraCada(QStringLiteral("SELECT ID FROM T_TEXTO"), [](const db::Registro &) { throw Stop{}; }), Stop);
    EXPECT_THROW(db.paraCada(QStringLiteral("SELECT ID FROM T_TEXTO"),
                            [](const db::Registro &) { throw std::runtime_error("parar"); }),
                 std::runtime_error);
    try {
        db.paraCada(QStringLiteral("SELECT ID FROM T_TEXTO"), [](const db::Registro &) { throw std::runtime_error("x"); });
    } catch (const db::ErroBanco &) {
        FAIL() << "a caller's failure must not turn into a database error";
    } catch (const std::runtime_error &) {
    }
    // The connection is still usable afterwards.
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT ID FROM T_TEXTO ORDER BY ID"))->inteiro(0), 1);
}

TEST(Database, BinaryBlobsKeepEveryByteAndTextBlobsStayText)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    {
        db::Conexao owner;
        owner.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        owner.executa(QStringLiteral("CREATE TABLE T_DOC (ID INTEGER, B BLOB SUB_TYPE 0 SEGMENT SIZE 80, "
                                     "X BLOB SUB_TYPE TEXT)"));
        owner.executa(QStringLiteral("GRANT ALL ON T_DOC TO USER AYJPKCV5"));
    }
    // Every byte value, NULs and the bytes Windows-1252 leaves undefined
    // included, over many segments.
    QByteArray doc;
    for (int i = 0; i < 70000; ++i)
        doc.append(char(i % 256));
    const QString texto = QStringLiteral("Portaria nº 12 – AÇÃO");
    db.executa({QStringLiteral("INSERT INTO T_DOC (ID, B, X) VALUES (?, ?, ?)"), {qint64(1), doc, texto}});
    db.executa({QStringLiteral("INSERT INTO T_DOC (ID, B, X) VALUES (?, ?, ?)"),
                {qint64(2), QByteArray(""), db::Nulo{}}});
    db.executa(QStringLiteral("INSERT INTO T_DOC (ID) VALUES (3)"));

    // The other columns of a statement with blobs read as they always do.
    auto rows = db.consulta(QStringLiteral("SELECT ID, B, X, OCTET_LENGTH(B) AS NB, CAST(-1.5 AS NUMERIC(9,2)) AS V, "
                                        "CAST('2024-02-29' AS DATE) AS D, 'É' AS T FROM T_DOC ORDER BY ID"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].inteiro("NB"), doc.size());
    EXPECT_EQ(rows[0].decimal("V").emTexto(), "-1.50");
    EXPECT_EQ(rows[0].data("D"), QDate(2024, 2, 29));
    EXPECT_EQ(rows[0].texto("T"), QStringLiteral("É"));
    EXPECT_TRUE(std::holds_alternative<QByteArray>(rows[0].valor("B")));
    EXPECT_EQ(rows[0].bytes("B"), doc);
    EXPECT_EQ(rows[0].texto("X"), texto);
    // An empty document is not a missing one.
    EXPECT_FALSE(rows[1].nulo("B"));
    EXPECT_TRUE(rows[1].bytes("B").isEmpty());
    EXPECT_TRUE(rows[1].nulo("X"));
    EXPECT_TRUE(rows[2].nulo("B"));
    EXPECT_TRUE(rows[2].bytes("B").isEmpty());

    // Typed rows read the same bytes only when asked: the document over many
    // segments, the empty one, the missing one, a text blob as its
    // Windows-1252 bytes; a column that is no blob is refused.
    std::vector<QByteArray> docs, textos;
    std::vector<bool> nulos;
    db.percorre(QStringLiteral("SELECT ID, B, X FROM T_DOC ORDER BY ID"), [&](const db::LinhaTipada &r) {
        docs.push_back(r.blob(1));
        textos.push_back(r.blob(2));
        nulos.push_back(r.nulo(1));
        EXPECT_THROW(r.blob(0), db::ErroBanco);
    });
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0], doc);
    EXPECT_EQ(textos[0], QByteArray("Portaria n\xba 12 \x96 A\xc7\xc3O"));
    EXPECT_TRUE(docs[1].isEmpty());
    EXPECT_FALSE(nulos[1]);
    EXPECT_TRUE(textos[1].isEmpty());
    EXPECT_TRUE(docs[2].isEmpty());
    EXPECT_TRUE(nulos[2]);

    // Read into rooms of the caller's, one given before each segment: every
    // piece lies at the start of the room given last, and the pieces make
    // up the document; nothing is handed for the empty and the missing one.
    std::vector<std::vector<char>> salas(2, std::vector<char>(db::LinhaTipada::kSegmentoBlob));
    std::size_t dadas = 0;
    std::vector<QByteArray> pecas(3);
    bool naSalaDada = true;
    db.percorre(QStringLiteral("SELECT ID, B FROM T_DOC ORDER BY ID"), [&](const db::LinhaTipada &r) {
        const std::size_t i = std::size_t(r.inteiro(0) - 1);
        r.blob(
            1, [&] { return salas[dadas++ % 2].data(); },
            [&](QByteArrayView parte) {
                naSalaDada = naSalaDada && parte.data() == salas[(dadas - 1) % 2].data();
                pecas[i].append(parte);
            });
    });
    EXPECT_TRUE(naSalaDada);
    EXPECT_GT(dadas, 2u);
    EXPECT_EQ(pecas[0], doc);
    EXPECT_TRUE(pecas[1].isEmpty());
    EXPECT_TRUE(pecas[2].isEmpty());

    // A document that is text inside reads as that text.
    db.executa({QStringLiteral("UPDATE T_DOC SET B = ? WHERE ID = 2"), {QByteArray("  \xc9 ok\r\n")}});
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT B FROM T_DOC WHERE ID = 2"))->texto("B").trimmed(),
              QStringLiteral("É ok"));
}

TEST(Database, APreparedStatementRunsAgainWithEachRowsValues)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    {
        db::Transacao tr(db);
        db::Comando insere(db, QStringLiteral("INSERT INTO T_TEXTO (ID, B, V) VALUES (?, ?, ?)"));
        // Text, amount and integer each time; a null fits any position.
        EXPECT_EQ(insere.executa({qint64(1), QStringLiteral("AÇÃO"), Decimal::deTexto(std::string_view("-0.05"))}), 1);
        EXPECT_EQ(insere.executa({qint64(2), db::Nulo{}, Decimal::deTexto(std::string_view("12345678.90"))}), 1);
        EXPECT_EQ(insere.executa({qint64(3), QStringLiteral("fim"), db::Nulo{}}), 1);
        // Another kind at a position, or another number of values, is a program error.
        EXPECT_THROW(insere.executa({QStringLiteral("4"), QStringLiteral("x"), db::Nulo{}}), std::logic_error);
        EXPECT_THROW(insere.executa({qint64(5), QStringLiteral("x")}), std::logic_error);
        tr.confirma();
    }
    const auto rows = db.consulta(QStringLiteral("SELECT ID, B, V FROM T_TEXTO ORDER BY ID"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texto("B"), QStringLiteral("AÇÃO"));
    EXPECT_EQ(rows[0].decimal("V").emTexto(), "-0.05");
    EXPECT_TRUE(rows[1].nulo("B"));
    EXPECT_EQ(rows[1].decimal("V").emTexto(), "12345678.90");
    EXPECT_EQ(rows[2].texto("B"), QStringLiteral("fim"));
    EXPECT_TRUE(rows[2].nulo("V"));

    // A refused run raises the server's error; the transaction around it undoes the rest.
    try {
        db::Transacao tr(db);
        db::Comando insere(db, QStringLiteral("INSERT INTO T_TEXTO (ID, C) VALUES (?, ?)"));
        insere.executa({qint64(10), QStringLiteral("curto")});
        insere.executa({qint64(11), QStringLiteral("longo demais")});
        tr.confirma();
        FAIL() << "a value too long for its column should raise";
    } catch (const db::ErroBanco &) {
    }
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO WHERE ID >= 10"))->inteiro(0), 0);
}

// Typed rows read the values straight from the client's buffers: the same
// values a row object gives, without one per row.
TEST(Database, TypedRowsGiveTheValuesOfEachColumnKind)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    db.executa({QStringLiteral("INSERT INTO T_TEXTO (ID, A, B, C, V, Q, D) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {qint64(7), QStringLiteral("AÇÃO–"), QStringLiteral("ÉÉ "), QStringLiteral("É"),
                 Decimal::deTexto(std::string_view("-1234567890123.45")), Decimal::deTexto(std::string_view("2.5001")),
                 QDate(2024, 2, 29)}});
    db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (8)"));
    struct Lido {
        qint64 id;
        std::string a, b, c;
        QString textoA;
        QString v, q, dobro;
        qint64 qInteiro;
        QDate d;
        bool nulos;
    };
    std::vector<Lido> lidos;
    // Bound values of every kind the reading takes: integer, text, amount, date and null.
    db.percorre({QStringLiteral("SELECT ID, A, B, C, V, Q, D, CAST(Q AS DOUBLE PRECISION), "
                                "CAST(ID AS SMALLINT) FROM T_TEXTO WHERE ID >= ? AND (A = ? OR A IS NULL) "
                                "AND COALESCE(V, ?) < 0 AND COALESCE(D, ?) <= ? AND ? IS NULL ORDER BY ID"),
                 {qint64(7), QStringLiteral("AÇÃO–"), Decimal::deCentavos(-1), QDate(2024, 1, 1), QDate(2024, 3, 1),
                  db::Nulo{}}},
                [&](const db::LinhaTipada &r) {
                    ASSERT_EQ(r.colunas(), 9);
                    lidos.push_back({r.inteiro(0), std::string(r.bytes(1)), std::string(r.bytes(2)),
                                     std::string(r.bytes(3)), r.texto(1), QString::fromStdString(r.decimal(4).emTexto()),
                                     QString::fromStdString(r.decimal(5).emTexto()),
                                     QString::fromStdString(r.decimal(7).emTexto()), r.inteiro(5), r.data(6),
                                     r.nulo(1) && r.nulo(4) && r.nulo(6) && !r.nulo(8)});
                    EXPECT_EQ(r.inteiro(8), r.inteiro(0));
                });
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_EQ(lidos[0].id, 7);
    // Windows-1252 bytes: Ç C7, Ã C3, the dash 96; CHAR(6) with its padding.
    EXPECT_EQ(lidos[0].a, std::string("A\xC7\xC3O\x96"));
    EXPECT_EQ(lidos[0].b, std::string("\xC9\xC9 "));
    EXPECT_EQ(lidos[0].c, std::string("\xC9     "));
    EXPECT_EQ(lidos[0].textoA, QStringLiteral("AÇÃO–"));
    EXPECT_EQ(lidos[0].v, QStringLiteral("-1234567890123.45"));
    EXPECT_EQ(lidos[0].q, QStringLiteral("2.5001"));
    EXPECT_EQ(lidos[0].dobro, QStringLiteral("2.500100"));
    EXPECT_EQ(lidos[0].qInteiro, 3); // half away from zero, as a row object gives it
    EXPECT_EQ(lidos[0].d, QDate(2024, 2, 29));
    EXPECT_FALSE(lidos[0].nulos);
    EXPECT_EQ(lidos[1].id, 8);
    EXPECT_EQ(lidos[1].a, std::string());
    EXPECT_FALSE(lidos[1].d.isValid());
    EXPECT_TRUE(lidos[1].nulos);
}

// A date column's text is dd/MM/yyyy, the year zero-filled to four digits,
// as a row object gives it; a timestamp's is its day's.
TEST(Database, TypedRowsGiveADatesTextAsDayMonthAndFourDigitYear)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    const struct {
        const char *valor, *texto;
    } casos[] = {{"DATE '0001-01-01'", "01/01/0001"},     {"DATE '0999-12-31'", "31/12/0999"},
                 {"DATE '2024-02-29'", "29/02/2024"},     {"DATE '9999-12-31'", "31/12/9999"},
                 {"TIMESTAMP '2024-07-05 23:59:59'", "05/07/2024"}};
    for (const auto &c : casos) {
        const QString sql = QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(QLatin1String(c.valor));
        QString texto;
        db.percorre(sql, [&](const db::LinhaTipada &r) { texto = r.texto(0); });
        EXPECT_EQ(texto, QLatin1String(c.texto)) << c.valor;
        if (QLatin1String(c.valor).startsWith(QLatin1String("DATE"))) {
            EXPECT_EQ(db.primeiro(sql)->texto(0), QLatin1String(c.texto)) << c.valor;
        }
    }
}

TEST(Database, TypedRowsFailAsDatabaseErrorsAndLetCallerFailuresThrough)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (1)"));
    db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (2)"));
    const auto nada = [](const db::LinhaTipada &) {};
    EXPECT_THROW(db.percorre(QStringLiteral("SELECT NAO_HA FROM T_TEXTO"), nada), db::ErroBanco);
    EXPECT_THROW(db.percorre({QStringLiteral("SELECT ID FROM T_TEXTO WHERE ID = ?"), {}}, nada), db::ErroBanco);
    EXPECT_THROW(db.percorre({QStringLiteral("SELECT ID FROM T_TEXTO"), {qint64(1)}}, nada), db::ErroBanco);
    struct Stop {};
    EXPECT_THROW(db.percorre(QStringLiteral("SELECT ID FROM T_TEXTO"), [](const db::LinhaTipada &) { throw Stop{}; }),
                 Stop);
    // The connection goes on, inside and outside a transaction, and sees what the transaction wrote.
    {
        db::Transacao tr(db);
        db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (3)"));
        qint64 soma = 0;
        db.percorre(QStringLiteral("SELECT ID FROM T_TEXTO"), [&](const db::LinhaTipada &r) { soma += r.inteiro(0); });
        EXPECT_EQ(soma, 6);
        tr.desfaz();
    }
    qint64 n = 0;
    db.percorre(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO"), [&](const db::LinhaTipada &r) { n = r.inteiro(0); });
    EXPECT_EQ(n, 2);
}

// A statement of many batches is read ahead while the rows already read are
// handed on: every row comes once, in order, with its values; a failure in
// the middle of the statement comes after the rows before it; a caller that
// stops while rows are being read ahead leaves the connection usable.
TEST(Database, TypedRowsReadAheadKeepOrderFailuresAndStops)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    const qint64 total = 20000;
    // Rows 1 to 20000: 200 by 100.
    db.executa(QStringLiteral("INSERT INTO T_TEXTO (ID, A, V) ") + kVinteMil +
               QStringLiteral("SELECT J * 200 + I, 'L' || (J * 200 + I), CAST(J * 200 + I AS NUMERIC(15,2)) / 100 "
                              "FROM R CROSS JOIN S"));
    const QString todas = QStringLiteral("SELECT ID, A, V FROM T_TEXTO ORDER BY ID");
    qint64 esperado = 1;
    // A blob read while the next rows are being fetched.
    db.percorre(QStringLiteral("SELECT ID, A, V, CAST(A AS BLOB SUB_TYPE TEXT) FROM T_TEXTO ORDER BY ID"),
                [&](const db::LinhaTipada &r) {
                    ASSERT_EQ(r.inteiro(0), esperado);
                    ASSERT_EQ(r.bytes(1), "L" + std::to_string(esperado));
                    ASSERT_EQ(r.decimal(2).centavos(), esperado);
                    ASSERT_EQ(r.blob(3).toStdString(), "L" + std::to_string(esperado));
                    ++esperado;
                });
    EXPECT_EQ(esperado, total + 1);

    // Division by zero on the row of ID 15000, well past the first batch.
    qint64 antes = 0;
    EXPECT_THROW(db.percorre(QStringLiteral("SELECT ID, 1 / (ID - 15000) FROM T_TEXTO ORDER BY ID"),
                             [&](const db::LinhaTipada &r) {
                                 ++antes;
                                 EXPECT_EQ(r.inteiro(0), antes);
                             }),
                 db::ErroBanco);
    EXPECT_EQ(antes, 14999);

    struct Stop {};
    for (const qint64 parada : {qint64(1), qint64(5000), qint64(19999)}) {
        qint64 vistos = 0;
        EXPECT_THROW(db.percorre(todas,
                                 [&](const db::LinhaTipada &) {
                                     if (++vistos == parada)
                                         throw Stop{};
                                 }),
                     Stop);
        EXPECT_EQ(vistos, parada);
    }
    qint64 soma = 0;
    db.percorre(QStringLiteral("SELECT SUM(ID) FROM T_TEXTO"), [&](const db::LinhaTipada &r) { soma = r.inteiro(0); });
    EXPECT_EQ(soma, total * (total + 1) / 2);
}

// Rows (typed or not) are fetched with the thread's floating-point exception flags
// clear (the client's entry points cost more when they are set); the caller
// sees its own flags in every row handed on and after the statement, raised
// or clear, whether the statement fits one batch or is read ahead, and
// whatever the engine computes in between.
TEST(Database, RowReadsLeaveTheCallersFloatingPointFlagsAsTheyWere)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    // 20000 rows, well past one batch, each with an inexact quotient.
    const QString muitas = QStringLiteral(
        "WITH RECURSIVE R (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < 200), "
        "S (J) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT J + 1 FROM S WHERE J < 99) "
        "SELECT J * 200 + I, CAST(J * 200 + I AS DOUBLE PRECISION) / 3 FROM R CROSS JOIN S");
    const QString uma = QStringLiteral("SELECT 1, CAST(1 AS DOUBLE PRECISION) / 3 FROM RDB$DATABASE");
    // Both ways of reading rows: typed rows and the generic Registro.
    using Leitura = std::function<void(const QString &, const std::function<void()> &)>;
    const std::pair<const char *, Leitura> leituras[] = {
        {"typed rows", [&](const QString &sql, const std::function<void()> &linha) {
             db.percorre(sql, [&](const db::LinhaTipada &) { linha(); });
         }},
        {"Registro", [&](const QString &sql, const std::function<void()> &linha) {
             db.paraCada(sql, [&](const db::Registro &) { linha(); });
         }},
    };
    for (const auto &[nome, le] : leituras)
        for (const bool levantados : {true, false})
            for (const QString &sql : {uma, muitas}) {
                std::feclearexcept(FE_ALL_EXCEPT);
                if (levantados)
                    std::feraiseexcept(FE_INEXACT);
                qint64 linhas = 0, comOsDoChamador = 0;
                le(sql, [&] {
                    ++linhas;
                    comOsDoChamador += (std::fetestexcept(FE_INEXACT) != 0) == levantados;
                });
                const std::string caso =
                    std::string(nome) + (levantados ? ", raised, " : ", clear, ") + sql.left(30).toStdString();
                EXPECT_GT(linhas, 0) << caso;
                EXPECT_EQ(comOsDoChamador, linhas) << caso;
                EXPECT_EQ(std::fetestexcept(FE_INEXACT) != 0, levantados) << caso;
            }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// A text that does not fit its mark (longer than a text mark, or not a number
// for a numeric one) is refused in Portuguese, naming the value, whichever
// way the statement runs: the driver's and the engine's English texts
// ("Value ... is too long", "Could not parse decimal value.", "conversion
// error from string", "string right truncation") never reach the user.
// Nothing is written and the connection goes on.
TEST(Database, ATextThatDoesNotFitItsMarkIsRefusedInPortuguese)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeScratchTable(t);
    enum Via { Executa, Le, Percorre, Prepara };
    const QString longo = QStringLiteral("longo demais");
    struct Caso {
        const char *nome;
        Via via;
        QString sql;
        db::Valores valores;
        QString esperado; // the refusal after the quoted value
    } casos[] = {
        {"insert, text longer than its column", Executa, QStringLiteral("INSERT INTO T_TEXTO (ID, C) VALUES (1, ?)"),
         {longo}, QStringLiteral("tem 12 caracteres e não cabe no campo")},
        {"insert, not a number", Executa, QStringLiteral("INSERT INTO T_TEXTO (ID) VALUES (?)"),
         {QStringLiteral("12A")}, QStringLiteral("não é um número, e o campo")},
        {"read, amount", Le, QStringLiteral("SELECT ID FROM T_TEXTO WHERE V = ?"), {QStringLiteral("1,50")},
         QStringLiteral("não é um número, e o campo")},
        {"read, date", Le, QStringLiteral("SELECT ID FROM T_TEXTO WHERE D = ?"), {QStringLiteral("31/12/2024")},
         QStringLiteral("não é uma data, e o campo")},
        {"read, prefix longer than its cast", Le,
         QStringLiteral("SELECT ID FROM T_TEXTO WHERE B LIKE CAST(? AS VARCHAR(5))"), {QStringLiteral("ABCDEFG%")},
         QStringLiteral("tem 8 caracteres e não cabe no campo, que aceita no máximo 5.")},
        {"typed rows, integer", Percorre, QStringLiteral("SELECT ID FROM T_TEXTO WHERE ID = ?"),
         {QStringLiteral("12A")}, QStringLiteral("não é um número, e o campo")},
        {"typed rows, empty for an integer", Percorre, QStringLiteral("SELECT ID FROM T_TEXTO WHERE ID = ?"),
         {QString()}, QStringLiteral("não é um número, e o campo")},
        {"typed rows, text longer than its column", Percorre, QStringLiteral("SELECT ID FROM T_TEXTO WHERE C = ?"),
         {longo}, QStringLiteral("tem 12 caracteres e não cabe no campo")},
        {"prepared, text longer than its column", Prepara, QStringLiteral("INSERT INTO T_TEXTO (ID, C) VALUES (?, ?)"),
         {qint64(1), longo}, QStringLiteral("tem 12 caracteres e não cabe no campo")},
        {"prepared, not a number", Prepara, QStringLiteral("INSERT INTO T_TEXTO (ID, V) VALUES (?, ?)"),
         {qint64(1), QStringLiteral("R$ 5")}, QStringLiteral("não é um número, e o campo")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            switch (c.via) {
            case Executa:
                db.executa({c.sql, c.valores});
                break;
            case Le:
                db.primeiro({c.sql, c.valores});
                break;
            case Percorre:
                db.percorre({c.sql, c.valores}, [](const db::LinhaTipada &) {});
                break;
            case Prepara: {
                db::Transacao tr(db);
                db::Comando(db, c.sql).executa(c.valores);
                tr.confirma();
                break;
            }
            }
            ADD_FAILURE() << "should be refused";
        } catch (const db::ErroBanco &e) {
            const QString valor = std::get<QString>(c.valores.back());
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O valor \"") + valor + QStringLiteral("\" ") + c.esperado))
                << e.mensagem().toStdString();
            for (const char *ingles : {"too long", "Could not parse", "conversion error", "truncation"})
                EXPECT_FALSE(e.mensagem().contains(QLatin1String(ingles))) << e.mensagem().toStdString();
        }
    }
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO"))->inteiro(0), 0);
    // What fits goes through as before: blanks the server drops, a number in text.
    db.executa({QStringLiteral("INSERT INTO T_TEXTO (ID, C, V) VALUES (?, ?, ?)"),
                {QStringLiteral("7"), QStringLiteral("curto"), QStringLiteral("-1.5")}});
    int lidas = 0;
    db.percorre({QStringLiteral("SELECT ID FROM T_TEXTO WHERE C = ? AND ID = ?"),
                 {QStringLiteral("curto    "), QStringLiteral(" 7 ")}},
                [&](const db::LinhaTipada &) { ++lidas; });
    EXPECT_EQ(lidas, 1);
}

namespace {

// A table of every column kind a table read takes, its key indexed.
void makeReadTable(test::BaseDeTeste &t)
{
    db::Conexao owner;
    owner.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    owner.executa(QStringLiteral("CREATE TABLE T_LEITURA (K INTEGER, G INTEGER, S SMALLINT, X BIGINT, "
                                 "V NUMERIC(15,2), W NUMERIC(9,2), P NUMERIC(4,1), Q NUMERIC(18,4), "
                                 "A VARCHAR(20) CHARACTER SET NONE, B VARCHAR(20), C CHAR(6), D DATE, "
                                 "R DOUBLE PRECISION, T TIMESTAMP, M BLOB SUB_TYPE TEXT)"));
    owner.executa(QStringLiteral("CREATE INDEX IX_T_LEITURA_K ON T_LEITURA (K)"));
    owner.executa(QStringLiteral("GRANT ALL ON T_LEITURA TO USER AYJPKCV5"));
}

db::LeituraTabela leituraDe(const QString &colunas, const QString &filtro = {}, std::vector<qint64> valores = {})
{
    return {QStringLiteral("T_LEITURA"), colunas.split(QLatin1Char(',')), QStringLiteral("K"), filtro,
            std::move(valores)};
}

} // namespace

// A table read gives its rows in the ascending order of its key (or, without
// an order, every row in the table's own order), leaves out
// the rows without a key and gives each column as a statement's typed row
// would: every width of integer and amount, negative and null, texts as their
// Windows-1252 bytes (CHAR with its padding), dates, moments and reals.
TEST(Database, ATableReadGivesItsRowsInTheKeysOrderWithEveryKindOfColumn)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeReadTable(t);
    const QString insere = QStringLiteral("INSERT INTO T_LEITURA (K, G, S, X, V, W, P, Q, A, B, C, D, R, T) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto dec = [](const char *s) { return Decimal::deTexto(std::string_view(s)); };
    // Inserted out of the key's order; one row without a key.
    db.executa({insere,
                {qint64(30), qint64(-2147483647), qint64(-32768), qint64(-9223372036854775807LL),
                 dec("-1234567890123.45"), dec("-21474836.47"), dec("-999.9"), dec("-0.0001"),
                 QStringLiteral("AÇÃO–"), QStringLiteral("ÉÉ "), QStringLiteral("É"), QDate(2024, 2, 29), -2.5,
                 QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58))}});
    db.executa({insere,
                {qint64(10), qint64(2147483647), qint64(32767), qint64(9223372036854775807LL),
                 dec("1234567890123.45"), dec("21474836.47"), dec("999.9"), dec("99999999999999.9999"),
                 QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QDate(1900, 1, 1), 0.125,
                 QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0))}});
    db.executa(QStringLiteral("INSERT INTO T_LEITURA (K) VALUES (20)"));
    db.executa(QStringLiteral("INSERT INTO T_LEITURA (G, S) VALUES (1, 1)"));

    struct Lido {
        qint64 k, g, s, x;
        QString v, w, p, q;
        std::string a, b, c;
        QString textoA;
        QDate d;
        QString r;
        QDateTime ts;
        int nulos;
    };
    std::vector<Lido> lidos;
    db.percorreTabela(leituraDe(QStringLiteral("K,G,S,X,V,W,P,Q,A,B,C,D,R,T")), [&](const db::LinhaTipada &r) {
        ASSERT_EQ(r.colunas(), 14);
        int nulos = 0;
        for (int i = 0; i < 14; ++i)
            nulos += r.nulo(i) ? 1 : 0;
        const auto d = [&](int i) { return QString::fromStdString(r.decimal(i).emTexto()); };
        lidos.push_back({r.inteiro(0), r.inteiro(1), r.inteiro(2), r.inteiro(3), d(4), d(5), d(6), d(7),
                         std::string(r.bytes(8)), std::string(r.bytes(9)), std::string(r.bytes(10)), r.texto(8),
                         r.data(11), r.texto(12), QDateTime(r.data(13), QTime()), nulos});
    });
    ASSERT_EQ(lidos.size(), 3u);
    EXPECT_EQ(lidos[0].k, 10);
    EXPECT_EQ(lidos[0].g, 2147483647);
    EXPECT_EQ(lidos[0].s, 32767);
    EXPECT_EQ(lidos[0].x, 9223372036854775807LL);
    EXPECT_EQ(lidos[0].v, QStringLiteral("1234567890123.45"));
    EXPECT_EQ(lidos[0].w, QStringLiteral("21474836.47"));
    EXPECT_EQ(lidos[0].p, QStringLiteral("999.9"));
    EXPECT_EQ(lidos[0].q, QStringLiteral("99999999999999.9999"));
    EXPECT_EQ(lidos[0].a, "a");
    EXPECT_EQ(lidos[0].c, "c     ");
    EXPECT_EQ(lidos[0].d, QDate(1900, 1, 1));
    EXPECT_EQ(lidos[0].r, QStringLiteral("0.125"));
    EXPECT_EQ(lidos[0].ts.date(), QDate(2024, 1, 1));
    EXPECT_EQ(lidos[0].nulos, 0);

    EXPECT_EQ(lidos[1].k, 20);
    EXPECT_EQ(lidos[1].nulos, 13);
    EXPECT_EQ(lidos[1].a, "");
    EXPECT_FALSE(lidos[1].d.isValid());

    EXPECT_EQ(lidos[2].k, 30);
    EXPECT_EQ(lidos[2].g, -2147483647);
    EXPECT_EQ(lidos[2].s, -32768);
    EXPECT_EQ(lidos[2].x, -9223372036854775807LL);
    EXPECT_EQ(lidos[2].v, QStringLiteral("-1234567890123.45"));
    EXPECT_EQ(lidos[2].w, QStringLiteral("-21474836.47"));
    EXPECT_EQ(lidos[2].p, QStringLiteral("-999.9"));
    EXPECT_EQ(lidos[2].q, QStringLiteral("-0.0001"));
    // Windows-1252 bytes: Ç C7, Ã C3, the dash 96, É C9.
    EXPECT_EQ(lidos[2].a, std::string("A\xC7\xC3O\x96"));
    EXPECT_EQ(lidos[2].b, std::string("\xC9\xC9 "));
    EXPECT_EQ(lidos[2].c, std::string("\xC9     "));
    EXPECT_EQ(lidos[2].textoA, QStringLiteral("AÇÃO–"));
    EXPECT_EQ(lidos[2].d, QDate(2024, 2, 29));
    EXPECT_EQ(lidos[2].r, QStringLiteral("-2.5"));
    EXPECT_EQ(lidos[2].ts.date(), QDate(2023, 12, 31));
    EXPECT_EQ(lidos[2].nulos, 0);

    // The columns in the order listed, the key need not be among them.
    std::vector<std::pair<std::string, qint64>> outra;
    db.percorreTabela(leituraDe(QStringLiteral("A,S")), [&](const db::LinhaTipada &r) {
        outra.emplace_back(std::string(r.bytes(0)), r.inteiro(1));
    });
    const std::vector<std::pair<std::string, qint64>> esperada = {
        {"a", 32767}, {"", 0}, {std::string("A\xC7\xC3O\x96"), -32768}};
    EXPECT_EQ(outra, esperada);

    // Without an order, every row in the table's own order, the one without a key too.
    db::LeituraTabela semOrdem = leituraDe(QStringLiteral("K,S"));
    semOrdem.ordem.clear();
    std::vector<std::pair<std::optional<qint64>, qint64>> todas;
    db.percorreTabela(semOrdem, [&](const db::LinhaTipada &r) {
        todas.emplace_back(r.nulo(0) ? std::nullopt : std::optional<qint64>(r.inteiro(0)), r.inteiro(1));
    });
    const std::vector<std::pair<std::optional<qint64>, qint64>> naOrdemDaTabela = {
        {30, -32768}, {10, 32767}, {20, 0}, {std::nullopt, 1}};
    EXPECT_EQ(todas, naOrdemDaTabela);
}

// The filter keeps the rows whose column is one of the values (none when
// there are none); a read of many batches keeps its order, sees what the
// caller's transaction wrote, and lets a caller's stop through with the
// connection left usable; names that are not plain identifiers, unknown
// columns and blob columns are refused as database errors.
TEST(Database, ATableReadFiltersStopsAndRefusesWhatItCannotRead)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    makeReadTable(t);
    const qint64 total = 20000;
    // Keys 20000 down to 1 (inserted in the reverse of the key's order), G the key modulo 7.
    db.executa(QStringLiteral("INSERT INTO T_LEITURA (K, G, B) ") + kVinteMil +
               QStringLiteral("SELECT 20001 - (J * 200 + I), MOD(20001 - (J * 200 + I), 7), "
                              "'L' || (20001 - (J * 200 + I)) FROM R CROSS JOIN S"));
    const auto chaves = [&](const db::LeituraTabela &l) {
        std::vector<qint64> k;
        db.percorreTabela(l, [&](const db::LinhaTipada &r) {
            ASSERT_EQ(r.bytes(2), "L" + std::to_string(r.inteiro(0)));
            k.push_back(r.inteiro(0));
        });
        return k;
    };
    const std::vector<qint64> todas = chaves(leituraDe(QStringLiteral("K,G,B")));
    ASSERT_EQ(todas.size(), std::size_t(total));
    for (std::size_t i = 0; i < todas.size(); ++i)
        ASSERT_EQ(todas[i], qint64(i + 1));

    struct Caso {
        std::vector<qint64> valores;
        std::size_t linhas;
        qint64 primeira;
    };
    // Keys 1 to 20000: 2857 of each remainder, and 20000 one more of remainder 1.
    const std::vector<Caso> casos = {{{3}, 2857, 3}, {{6, 0}, 2857 * 2, 6}, {{5, 1, 4}, 2857 * 3 + 1, 1}, {{}, 0, 0},
                                     {{99}, 0, 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(::testing::PrintToString(c.valores));
        const std::vector<qint64> k = chaves(leituraDe(QStringLiteral("K,G,B"), QStringLiteral("G"), c.valores));
        EXPECT_EQ(k.size(), c.linhas);
        EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
        for (qint64 x : k) {
            EXPECT_NE(std::find(c.valores.begin(), c.valores.end(), x % 7), c.valores.end());
        }
        if (!k.empty()) {
            EXPECT_EQ(k.front(), c.primeira);
        }
        // The same rows without an order.
        db::LeituraTabela semOrdem = leituraDe(QStringLiteral("K,G,B"), QStringLiteral("G"), c.valores);
        semOrdem.ordem.clear();
        std::vector<qint64> s = chaves(semOrdem);
        std::sort(s.begin(), s.end());
        EXPECT_EQ(s, k);
    }

    struct Stop {};
    for (const qint64 parada : {qint64(1), qint64(5000), qint64(19999)}) {
        qint64 vistos = 0;
        EXPECT_THROW(db.percorreTabela(leituraDe(QStringLiteral("K")),
                                 [&](const db::LinhaTipada &) {
                                     if (++vistos == parada)
                                         throw Stop{};
                                 }),
                     Stop);
        EXPECT_EQ(vistos, parada);
    }
    {
        db::Transacao tr(db);
        db.executa(QStringLiteral("INSERT INTO T_LEITURA (K, G, B) VALUES (0, 0, 'L0')"));
        EXPECT_EQ(chaves(leituraDe(QStringLiteral("K,G,B"))).front(), 0);
        tr.desfaz();
    }
    EXPECT_EQ(chaves(leituraDe(QStringLiteral("K,G,B"))).size(), std::size_t(total));

    const auto nada = [](const db::LinhaTipada &) {};
    for (const db::LeituraTabela &l :
         {leituraDe(QStringLiteral("K,NAO_HA")), leituraDe(QStringLiteral("K,M")), leituraDe(QStringLiteral("K;G")),
          leituraDe(QStringLiteral("k")), leituraDe(QStringLiteral("K"), QStringLiteral("G OR 1=1"), {1}),
          db::LeituraTabela{QStringLiteral("NAO_HA"), {QStringLiteral("K")}, QStringLiteral("K"), {}, {}},
          db::LeituraTabela{QStringLiteral("T_LEITURA"), {}, QStringLiteral("K"), {}, {}}}) {
        SCOPED_TRACE(qPrintable(l.tabela + QLatin1Char(' ') + l.colunas.join(QLatin1Char(',')) + QLatin1Char(' ') +
                                l.filtro));
        EXPECT_THROW(db.percorreTabela(l, nada), db::ErroBanco);
    }
    qint64 n = 0;
    db.percorre(QStringLiteral("SELECT COUNT(*) FROM T_LEITURA"), [&](const db::LinhaTipada &r) { n = r.inteiro(0); });
    EXPECT_EQ(n, total);
}

namespace {

// One row of a batch table as read: each column's bytes or value as text,
// nullopt when null.
using LinhaLote = std::vector<std::optional<std::string>>;

// Row i (1 to n) of a table of n rows: its key falls as i grows (the key's
// order is the reverse of the table's own), a text whose length changes from
// row to row (empty too), and column j (1 to 5) null when i + j is a multiple
// of 5, every one of them when i is 3 more than a multiple of 7: no slot of
// a message holds the same values or nulls as in the message before it.
LinhaLote linhaDoLote(int i, int n)
{
    const auto nulo = [&](int j) { return (i + j) % 5 == 0 || i % 7 == 3; };
    const auto valor = [&](int j, std::string v) { return nulo(j) ? std::nullopt : std::optional<std::string>(v); };
    const int centavos = 10 * (1 + i % 9) + 1 + (i / 9) % 9;
    std::string c = std::to_string(i);
    c.resize(6, ' ');
    return {std::to_string(10 * (n + 1 - i)),
            valor(1, std::to_string((i % 2 ? -1 : 1) * qint64(i) * 1000000007LL)),
            valor(2, (i % 2 ? "-" : "") + std::to_string(i) + "." + std::to_string(centavos)),
            valor(3, std::string(std::size_t((i * 7) % 13), char('a' + i % 26))),
            valor(4, c),
            valor(5, QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate).toStdString())};
}

// A table of n rows, inserted in the order of i.
db::LeituraTabela tabelaDeLote(test::BaseDeTeste &t, int n)
{
    const QString nome = QStringLiteral("T_LOTE_%1").arg(n);
    {
        db::Conexao owner;
        owner.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        owner.executa(QStringLiteral("CREATE TABLE %1 (K INTEGER, X BIGINT, V NUMERIC(15,2), "
                                     "A VARCHAR(20) CHARACTER SET NONE, C CHAR(6), D DATE)")
                          .arg(nome));
        owner.executa(QStringLiteral("GRANT ALL ON %1 TO USER AYJPKCV5").arg(nome));
    }
    for (int i = 1; i <= n; ++i) {
        const LinhaLote l = linhaDoLote(i, n);
        const auto valor = [&](int j, const std::function<db::Valor(const std::string &)> &de) {
            return l[j] ? de(*l[j]) : db::Valor(db::Nulo{});
        };
        const auto inteiro = [](const std::string &v) { return db::Valor(qint64(std::stoll(v))); };
        const auto texto = [](const std::string &v) { return db::Valor(QString::fromStdString(v)); };
        t.db().executa(
            {QStringLiteral("INSERT INTO %1 (K, X, V, A, C, D) VALUES (?, ?, ?, ?, ?, ?)").arg(nome),
             {valor(0, inteiro), valor(1, inteiro),
              valor(2, [](const std::string &v) { return db::Valor(Decimal::deTexto(std::string_view(v))); }),
              valor(3, texto), valor(4, texto), valor(5, [](const std::string &v) {
                  return db::Valor(QDate::fromString(QString::fromStdString(v), Qt::ISODate));
              })}});
    }
    return {nome, QStringLiteral("K,X,V,A,C,D").split(QLatin1Char(',')), QStringLiteral("K"), {}, {}};
}

LinhaLote lidaDoLote(const db::LinhaTipada &r)
{
    const auto valor = [&](int j, std::string v) {
        return r.nulo(j) ? std::nullopt : std::optional<std::string>(std::move(v));
    };
    return {valor(0, std::to_string(r.inteiro(0))), valor(1, std::to_string(r.inteiro(1))),
            valor(2, r.decimal(2).emTexto()), valor(3, std::string(r.bytes(3))),
            valor(4, std::string(r.bytes(4))), valor(5, r.data(5).toString(Qt::ISODate).toStdString())};
}

} // namespace

// The engine sends a table read's rows several to a message: a read of any
// number of rows around a message's size hands every row, in order (the
// key's, or the table's own without an order), with the values and nulls of
// its own row whatever the row before it in the same slot held. A message of
// long rows holds fewer of them.
TEST(Database, ATableReadHandsEveryRowWhateverTheMessagesItFills)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    const int k = db::kLinhasPorMensagem;
    for (const int n : {0, 1, k - 1, k, k + 1, 2 * k + 1}) {
        SCOPED_TRACE(n);
        db::LeituraTabela leitura = tabelaDeLote(t, n);
        std::vector<LinhaLote> naOrdem, semOrdem;
        for (int i = n; i >= 1; --i)
            naOrdem.push_back(linhaDoLote(i, n));
        for (int i = 1; i <= n; ++i)
            semOrdem.push_back(linhaDoLote(i, n));
        std::vector<LinhaLote> lidas;
        db.percorreTabela(leitura, [&](const db::LinhaTipada &r) { lidas.push_back(lidaDoLote(r)); });
        ASSERT_EQ(lidas.size(), naOrdem.size());
        for (std::size_t i = 0; i < lidas.size(); ++i)
            EXPECT_EQ(lidas[i], naOrdem[i]) << "linha " << i;
        leitura.ordem.clear();
        lidas.clear();
        db.percorreTabela(leitura, [&](const db::LinhaTipada &r) { lidas.push_back(lidaDoLote(r)); });
        ASSERT_EQ(lidas.size(), semOrdem.size());
        for (std::size_t i = 0; i < lidas.size(); ++i)
            EXPECT_EQ(lidas[i], semOrdem[i]) << "linha " << i;
    }

    // Rows of about 12 KB: two to a message.
    {
        db::Conexao owner;
        owner.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        owner.executa(QStringLiteral("CREATE TABLE T_LARGA (K INTEGER, A VARCHAR(12000) CHARACTER SET NONE, "
                                     "B INTEGER)"));
        owner.executa(QStringLiteral("GRANT ALL ON T_LARGA TO USER AYJPKCV5"));
    }
    const std::vector<std::pair<std::optional<std::string>, qint64>> largas = {
        {std::string(12000, 'a'), 1}, {std::string(1, 'b'), -2}, {std::string(), 3}, {std::nullopt, 4},
        {std::string(7000, 'e'), 5},  {std::string(11999, 'f'), 6}, {std::string(2, 'g'), 7}};
    for (std::size_t i = 0; i < largas.size(); ++i)
        db.executa({QStringLiteral("INSERT INTO T_LARGA (K, A, B) VALUES (?, ?, ?)"),
                    {qint64(i),
                     largas[i].first ? db::Valor(QString::fromStdString(*largas[i].first)) : db::Valor(db::Nulo{}),
                     largas[i].second}});
    std::vector<std::pair<std::optional<std::string>, qint64>> lidasLargas;
    const db::LeituraTabela larga{
        QStringLiteral("T_LARGA"), {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("K"), {}, {}};
    db.percorreTabela(larga, [&](const db::LinhaTipada &r) {
        lidasLargas.emplace_back(r.nulo(0) ? std::nullopt : std::optional<std::string>(std::string(r.bytes(0))),
                                 r.inteiro(1));
    });
    EXPECT_TRUE(lidasLargas == largas);
}

// A caller's stop in the middle of a message's rows, at its last row or at
// the read's last row ends the read there; the connection reads the table
// whole again and its transaction still writes.
TEST(Database, ATableReadStoppedWithinAMessageLeavesTheConnectionUsable)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    const int k = db::kLinhasPorMensagem;
    const int n = 2 * k + 1;
    const db::LeituraTabela leitura = tabelaDeLote(t, n);
    std::vector<LinhaLote> todas;
    for (int i = n; i >= 1; --i)
        todas.push_back(linhaDoLote(i, n));
    const auto leTudo = [&] {
        std::vector<LinhaLote> lidas;
        db.percorreTabela(leitura, [&](const db::LinhaTipada &r) { lidas.push_back(lidaDoLote(r)); });
        return lidas;
    };
    struct Stop {};
    for (const int parada : {1, k / 2, k, k + 1, 2 * k, n}) {
        SCOPED_TRACE(parada);
        for (const bool emTransacao : {false, true}) {
            SCOPED_TRACE(emTransacao);
            std::optional<db::Transacao> tr;
            if (emTransacao)
                tr.emplace(db);
            std::vector<LinhaLote> vistas;
            EXPECT_THROW(db.percorreTabela(leitura,
                                           [&](const db::LinhaTipada &r) {
                                               vistas.push_back(lidaDoLote(r));
                                               if (int(vistas.size()) == parada)
                                                   throw Stop{};
                                           }),
                         Stop);
            EXPECT_TRUE(std::equal(vistas.begin(), vistas.end(), todas.begin(), todas.begin() + parada));
            EXPECT_EQ(vistas.size(), std::size_t(parada));
            EXPECT_EQ(leTudo(), todas);
            db.executa({QStringLiteral("INSERT INTO %1 (K) VALUES (?)").arg(leitura.tabela), {qint64(0)}});
            EXPECT_EQ(leTudo().size(), todas.size() + 1);
            db.executa({QStringLiteral("DELETE FROM %1 WHERE K = 0").arg(leitura.tabela), {}});
            if (tr)
                tr->confirma();
        }
    }
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM T_LOTE_%1").arg(n))->inteiro(0), n);
}
