#include "Banco.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace qorva;

namespace {

const QString kColunas = QStringLiteral(
    "ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30), NOME_NONE VARCHAR(30) CHARACTER SET NONE, SIGLA CHAR(4), "
    "VALOR NUMERIC(18,2), TAXA NUMERIC(18,6), PEQUENO NUMERIC(4,1), GRANDE BIGINT, PESO DOUBLE PRECISION, "
    "DIA DATE, LONGO VARCHAR(1000) NOT NULL");
const QStringList kNomes{"ID",     "NOME", "NOME_NONE", "SIGLA", "VALOR", "TAXA",
                         "PEQUENO", "GRANDE", "PESO",    "DIA",   "LONGO"};

// Two tables of the same columns: one written in blocks, the other a row at
// a time, as the program wrote every table before. The suite account may
// not change metadata, so the owner makes them (embedded, before any
// server opens the file).
void criaTabelas(const QString &caminho)
{
    db::Conexao dono;
    dono.abre(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    for (const char *t : {"EM_BLOCOS", "POR_LINHA"}) {
        dono.executa(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t), kColunas));
        dono.executa(QStringLiteral("GRANT ALL ON %1 TO USER AYJPKCV5").arg(QLatin1String(t)));
    }
}

Decimal valor(const char *texto) { return Decimal::deTexto(std::string_view(texto)); }

template <typename T>
const T &ciclo(const std::vector<T> &valores, int i)
{
    return valores[static_cast<std::size_t>(i) % valores.size()];
}

// Row i of values chosen to hurt: nulls, empty and blank text, text of the
// columns' full length with trailing blanks, accents, the largest and
// smallest amounts of each scale, amounts of more or fewer places than their
// column, dates at the ends of the range. The lists have lengths prime to
// one another, so the rows mix them. Amounts change kind (integer or
// Decimal) from row to row, so blocks of other kinds follow one another.
db::Valores linha(int i)
{
    const db::Valor nulo = db::Nulo{};
    const std::vector<db::Valor> nomes{nulo,
                                       QString(),
                                       QStringLiteral(" "),
                                       QStringLiteral("a  "),
                                       QStringLiteral("AÇÃO–ü ’"),
                                       QString(30, QChar(0xC7)),
                                       QString(29, QLatin1Char('x')) + QLatin1Char(' ')};
    const std::vector<db::Valor> siglas{nulo, QString(), QStringLiteral("AB"), QStringLiteral("ÁÉÍÓ"),
                                        QStringLiteral("Z  ")};
    const std::vector<db::Valor> valores{nulo,
                                         Decimal(0, 2),
                                         Decimal(999999999999999999, 2),
                                         Decimal(-999999999999999999, 2),
                                         Decimal(1, 2),
                                         qint64(-5),
                                         Decimal(7, 0),
                                         qint64(123456789012)};
    const std::vector<db::Valor> taxas{nulo, Decimal(999999999999999999, 6), Decimal(-1, 6),
                                       Decimal(125, 3), Decimal(0, 0)};
    const std::vector<db::Valor> pequenos{nulo, Decimal(9999, 1), Decimal(-9999, 1), Decimal(5, 1),
                                          Decimal(12, 0), Decimal(3, 1)};
    const std::vector<db::Valor> grandes{nulo, std::numeric_limits<qint64>::max(),
                                         std::numeric_limits<qint64>::min(), qint64(0), qint64(-1)};
    const std::vector<db::Valor> pesos{nulo, 0.1, -1e300, 5e-324, 2.0 / 3.0, 0.0, 1e15 + 0.5};
    const std::vector<db::Valor> dias{nulo,
                                      QDate(1900, 1, 1),
                                      QDate(2024, 2, 29),
                                      QDate(9999, 12, 31),
                                      QDate(1899, 12, 30),
                                      QDate(1, 1, 1),
                                      QDate(2023, 12, 31)};
    const std::vector<db::Valor> longos{QString(), QString(1000, QLatin1Char('L')),
                                        QString(999, QChar(0xE9)) + QLatin1Char(' '), QStringLiteral("   ")};
    return {qint64(i),         ciclo(nomes, i),   ciclo(nomes, i + 3), ciclo(siglas, i),
            ciclo(valores, i), ciclo(taxas, i),   ciclo(pequenos, i),  ciclo(grandes, i),
            ciclo(pesos, i),   ciclo(dias, i),    ciclo(longos, i)};
}

// The table's rows in the order of their key, every value as it was read.
std::vector<std::vector<db::Valor>> linhasDe(db::Conexao &db, const QString &tabela)
{
    std::vector<std::vector<db::Valor>> linhas;
    db.paraCada(QStringLiteral("SELECT ") + kNomes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela +
                   QStringLiteral(" ORDER BY ID"),
               [&](const db::Registro &r) {
                   std::vector<db::Valor> v;
                   for (int c = 0; c < r.colunas(); ++c)
                       v.push_back(r.valor(c));
                   linhas.push_back(std::move(v));
               });
    return linhas;
}

// Embedded, and through the server the environment names.
std::vector<QString> locais(const QString &caminho)
{
    std::vector<QString> l{caminho};
    const QString servidor = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (!servidor.isEmpty())
        l.push_back(servidor + QLatin1Char(':') + caminho);
    return l;
}

class InsercaoEmLote : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.db().fecha();
        criaTabelas(t.caminho());
    }
    test::BaseDeTeste t;
};

} // namespace

// The same rows written in blocks and a row at a time read back identical,
// whatever the number of rows against the block's size.
TEST_F(InsercaoEmLote, BlocksWriteWhatOneInsertPerRowWrites)
{
    for (const QString &local : locais(t.caminho())) {
        SCOPED_TRACE(local.toStdString());
        db::Conexao db;
        db.abre(local);
        int porBloco = 0;
        {
            db::Transacao tx(db);
            porBloco = db::InsercaoEmLote(db, QStringLiteral("EM_BLOCOS"), kNomes).linhasPorBloco();
        }
        // A row takes about 1.1 KB of message (the 1000-character column):
        // far fewer rows than the cap of rows, more than a few.
        ASSERT_GT(porBloco, 4);
        ASSERT_LT(porBloco, db::InsercaoEmLote::kLinhasMaximas);
        const struct {
            const char *nome;
            int linhas;
            int maximo; // the cap asked for
        } casos[] = {
            {"one row", 1, db::InsercaoEmLote::kLinhasMaximas},
            {"exactly one block", porBloco, db::InsercaoEmLote::kLinhasMaximas},
            {"one block and one row", porBloco + 1, db::InsercaoEmLote::kLinhasMaximas},
            {"many blocks and a rest", 3 * porBloco + 5, db::InsercaoEmLote::kLinhasMaximas},
            {"blocks of one row", 9, 1},
            {"many small blocks", 100, 7},
            {"none", 0, db::InsercaoEmLote::kLinhasMaximas},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.nome);
            db.executa(QStringLiteral("DELETE FROM EM_BLOCOS"));
            db.executa(QStringLiteral("DELETE FROM POR_LINHA"));
            {
                db::Transacao tx(db);
                db::InsercaoEmLote lote(db, QStringLiteral("EM_BLOCOS"), kNomes, c.maximo);
                for (int i = 0; i < c.linhas; ++i) {
                    lote.adiciona(linha(i));
                    db.executa({QStringLiteral("INSERT INTO POR_LINHA (") + kNomes.join(QStringLiteral(", ")) +
                                    QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                linha(i)});
                }
                lote.conclui();
                EXPECT_EQ(lote.linhasAdicionadas(), c.linhas);
                tx.confirma();
            }
            const auto emBlocos = linhasDe(db, QStringLiteral("EM_BLOCOS"));
            const auto porLinha = linhasDe(db, QStringLiteral("POR_LINHA"));
            ASSERT_EQ(emBlocos.size(), static_cast<std::size_t>(c.linhas));
            ASSERT_EQ(porLinha.size(), emBlocos.size());
            for (std::size_t r = 0; r < emBlocos.size(); ++r)
                for (std::size_t col = 0; col < emBlocos[r].size(); ++col)
                    EXPECT_TRUE(emBlocos[r][col] == porLinha[r][col])
                        << "row " << r << " " << kNomes[static_cast<qsizetype>(col)].toStdString() << ": "
                        << db::textoDe(emBlocos[r][col]).toStdString() << " / "
                        << db::textoDe(porLinha[r][col]).toStdString();
        }
    }
}

// What the rows of the generator must read back as, written out by hand: the
// values that a block could bend (blanks, nulls, the extremes) come back as
// they were sent.
TEST_F(InsercaoEmLote, ValuesComeBackExactly)
{
    db::Conexao db;
    db.abre(t.caminho());
    {
        db::Transacao tx(db);
        db::InsercaoEmLote lote(db, QStringLiteral("EM_BLOCOS"), kNomes, 3);
        for (int i = 0; i < 8; ++i)
            lote.adiciona(linha(i));
        lote.conclui();
        tx.confirma();
    }
    const auto r = db.consulta(QStringLiteral("SELECT ID, NOME, NOME_NONE, SIGLA, VALOR, TAXA, PEQUENO, GRANDE, DIA, "
                                           "CHAR_LENGTH(LONGO) AS TAMANHO, OCTET_LENGTH(NOME) AS BYTES "
                                           "FROM EM_BLOCOS ORDER BY ID"));
    ASSERT_EQ(r.size(), 8u);
    // Row 0: nulls where the lists begin with one; LONGO empty, not null.
    EXPECT_TRUE(r[0].nulo("NOME"));
    EXPECT_EQ(r[0].texto("NOME_NONE"), QStringLiteral("a  "));
    EXPECT_TRUE(r[0].nulo("SIGLA") && r[0].nulo("VALOR") && r[0].nulo("DIA"));
    EXPECT_EQ(r[0].inteiro("TAMANHO"), 0);
    // Row 1: an empty text is no null; CHAR(4) is filled with blanks.
    EXPECT_FALSE(r[1].nulo("NOME"));
    EXPECT_EQ(r[1].texto("NOME"), QString());
    EXPECT_EQ(r[1].texto("SIGLA"), QStringLiteral("    "));
    EXPECT_EQ(r[1].decimal("TAXA"), valor("999999999999.999999"));
    EXPECT_EQ(r[1].decimal("PEQUENO"), valor("999.9"));
    EXPECT_EQ(r[1].inteiro("GRANDE"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(r[1].data("DIA"), QDate(1900, 1, 1));
    EXPECT_EQ(r[1].inteiro("TAMANHO"), 1000);
    // Row 2: a single blank kept; the largest amount of two places.
    EXPECT_EQ(r[2].texto("NOME"), QStringLiteral(" "));
    EXPECT_EQ(r[2].decimal("VALOR").unidades(), 999999999999999999);
    EXPECT_EQ(r[2].decimal("VALOR").casas(), 2);
    EXPECT_EQ(r[2].data("DIA"), QDate(2024, 2, 29));
    EXPECT_EQ(r[2].decimal("PEQUENO"), valor("-999.9"));
    // Row 3: trailing blanks kept; the most negative amount.
    EXPECT_EQ(r[3].texto("NOME"), QStringLiteral("a  "));
    EXPECT_EQ(r[3].decimal("VALOR"), valor("-9999999999999999.99"));
    EXPECT_EQ(r[3].decimal("TAXA"), valor("0.125"));
    EXPECT_EQ(r[3].texto("SIGLA"), QStringLiteral("ÁÉÍÓ"));
    EXPECT_EQ(r[3].inteiro("GRANDE"), 0);
    EXPECT_FALSE(r[3].nulo("GRANDE"));
    EXPECT_EQ(r[3].data("DIA"), QDate(9999, 12, 31));
    // Row 4: one byte a character in Windows-1252.
    EXPECT_EQ(r[4].texto("NOME"), QStringLiteral("AÇÃO–ü ’"));
    EXPECT_EQ(r[4].inteiro("BYTES"), 8);
    EXPECT_EQ(r[4].decimal("VALOR"), valor("0.01"));
    EXPECT_EQ(r[4].texto("SIGLA"), QStringLiteral("Z   "));
    EXPECT_EQ(r[4].inteiro("GRANDE"), -1);
    // Row 5: an integer into an amount column; the full length of a text.
    EXPECT_EQ(r[5].decimal("VALOR"), valor("-5.00"));
    EXPECT_EQ(r[5].texto("NOME"), QString(30, QChar(0xC7)));
    EXPECT_EQ(r[5].data("DIA"), QDate(1, 1, 1));
    // Row 7: an integer wider than 32 bits into an amount.
    EXPECT_EQ(r[7].decimal("VALOR"), valor("123456789012.00"));
    EXPECT_EQ(r[7].decimal("PEQUENO"), valor("999.9"));
}

// A block the database refuses (the third of five rows each) leaves nothing
// once the caller's transaction rolls back, and the user reads which rows
// of which table and why, in Portuguese.
TEST_F(InsercaoEmLote, ARefusedBlockLeavesNothingAndSaysWhy)
{
    const struct {
        const char *nome;
        db::Valores estraga; // row 12 (in the third block) becomes this
        QString primeiraLinha;
    } casos[] = {
        {"a key repeated", {qint64(3), QStringLiteral("x"), db::Nulo{}, db::Nulo{}, db::Nulo{}, db::Nulo{}, db::Nulo{},
                            db::Nulo{}, db::Nulo{}, db::Nulo{}, QStringLiteral("y")},
         QStringLiteral("Não foi possível gravar na tabela EM_BLOCOS as linhas 11 a 15 (uma linha repete a chave de "
                        "outra já gravada).")},
        {"a required column empty", {qint64(12), QStringLiteral("x"), db::Nulo{}, db::Nulo{}, db::Nulo{}, db::Nulo{},
                                     db::Nulo{}, db::Nulo{}, db::Nulo{}, db::Nulo{}, db::Nulo{}},
         QStringLiteral("Não foi possível gravar na tabela EM_BLOCOS as linhas 11 a 15 (uma linha deixa sem valor uma "
                        "coluna obrigatória ou tem um valor que a coluna não admite).")},
        {"a text too long", {qint64(12), QString(31, QLatin1Char('x')), db::Nulo{}, db::Nulo{}, db::Nulo{}, db::Nulo{},
                             db::Nulo{}, db::Nulo{}, db::Nulo{}, db::Nulo{}, QStringLiteral("y")},
         QStringLiteral("Não foi possível gravar na tabela EM_BLOCOS as linhas 11 a 15 (a gravação foi recusada).")},
    };
    for (const QString &local : locais(t.caminho())) {
        db::Conexao db;
        db.abre(local);
        for (const auto &c : casos) {
            SCOPED_TRACE(local.toStdString() + " " + c.nome);
            QString mensagem;
            try {
                db::Transacao tx(db);
                db::InsercaoEmLote lote(db, QStringLiteral("EM_BLOCOS"), kNomes, 5);
                for (int i = 1; i <= 20; ++i)
                    lote.adiciona(i == 12 ? c.estraga : linha(i));
                lote.conclui();
                tx.confirma();
            } catch (const db::ErroBanco &e) {
                mensagem = e.mensagem();
            }
            EXPECT_EQ(mensagem.section(QLatin1Char('\n'), 0, 0), c.primeiraLinha);
            // The engine's or the check's own text follows, for the support.
            EXPECT_FALSE(mensagem.section(QLatin1Char('\n'), 1).isEmpty());
            EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM EM_BLOCOS"))->inteiro(0), 0);
        }
    }
}

// A block stays within what the engine takes in one statement (its text,
// its input message, its tables' contexts) whichever of the three a table's
// rows fill first, and a table of rows larger than a block's share still
// gets rows one at a time.
TEST_F(InsercaoEmLote, BlocksFitTheEngineWhicheverLimitComesFirst)
{
    QStringList longas;
    QStringList nomesLongos;
    for (int c = 0; c < 40; ++c) {
        nomesLongos << QStringLiteral("COLUNA_DE_NOME_BEM_COMPRIDO_%1").arg(c, 2, 10, QLatin1Char('0'));
        longas << nomesLongos.back() + QStringLiteral(" INTEGER");
    }
    const struct {
        const char *nome;
        QString colunas;     // the table's
        QStringList nomes;   // those written
        int texto;           // the length of each text value (T, U)
        int minimo, maximo;  // the rows a block may carry
    } casos[] = {
        // 8 KB of text a row: a few rows fill half the 64 KB message.
        {"wide rows", QStringLiteral("ID INTEGER, T VARCHAR(8000)"), {"ID", "T"}, 8000, 2, 7},
        // Two wide columns: one row is more than half the message.
        {"rows wider than a block", QStringLiteral("ID INTEGER, T VARCHAR(16000), U VARCHAR(16000)"),
         {"ID", "T", "U"}, 16000, 1, 1},
        // 40 columns of long names: about 4 KB of statement a row.
        {"long statements", QStringLiteral("ID INTEGER, ") + longas.join(QStringLiteral(", ")),
         QStringList{"ID"} + nomesLongos, 0, 5, 15},
        // Narrow rows: the cap of rows, far below the 256 contexts.
        {"narrow rows", QStringLiteral("ID INTEGER, X SMALLINT"), {"ID", "X"}, 0,
         db::InsercaoEmLote::kLinhasMaximas, db::InsercaoEmLote::kLinhasMaximas},
    };
    {
        db::Conexao dono;
        dono.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        int i = 0;
        for (const auto &c : casos) {
            dono.executa(QStringLiteral("CREATE TABLE LIMITE_%1 (%2)").arg(i).arg(c.colunas));
            dono.executa(QStringLiteral("GRANT ALL ON LIMITE_%1 TO USER AYJPKCV5").arg(i++));
        }
    }
    for (const QString &local : locais(t.caminho())) {
        db::Conexao db;
        db.abre(local);
        int i = 0;
        for (const auto &c : casos) {
            SCOPED_TRACE(local.toStdString() + " " + c.nome);
            const QString tabela = QStringLiteral("LIMITE_%1").arg(i++);
            db.executa(QStringLiteral("DELETE FROM ") + tabela);
            db::Transacao tx(db);
            db::InsercaoEmLote lote(db, tabela, c.nomes);
            EXPECT_GE(lote.linhasPorBloco(), c.minimo);
            EXPECT_LE(lote.linhasPorBloco(), c.maximo);
            const int linhas = 2 * lote.linhasPorBloco() + 1;
            for (int r = 1; r <= linhas; ++r) {
                db::Valores v{qint64(r)};
                for (qsizetype k = 1; k < c.nomes.size(); ++k)
                    v.push_back(c.nomes[k].size() == 1 && c.nomes[k] != QLatin1String("X")
                                    ? db::Valor(QString(c.texto, QLatin1Char('z')))
                                    : db::Valor(qint64(r * k)));
                lote.adiciona(v);
            }
            lote.conclui();
            tx.confirma();
            // Every row there (IDs 1 to n), the widest values whole.
            const auto n = db.primeiro(QStringLiteral("SELECT COUNT(*), SUM(ID), MIN(ID), MAX(ID) FROM ") + tabela);
            EXPECT_EQ(n->inteiro(0), linhas);
            EXPECT_EQ(n->inteiro(1), qint64(linhas) * (linhas + 1) / 2);
            if (c.texto > 0) {
                const auto t = db.primeiro(QStringLiteral("SELECT MIN(CHAR_LENGTH(T)), MAX(CHAR_LENGTH(T)) FROM ") + tabela);
                EXPECT_EQ(t->inteiro(0), c.texto);
                EXPECT_EQ(t->inteiro(1), c.texto);
            }
        }
    }
}

TEST_F(InsercaoEmLote, RefusedOutsideATransactionAndForRowsOfAnotherWidth)
{
    db::Conexao db;
    db.abre(t.caminho());
    EXPECT_THROW(db::InsercaoEmLote(db, QStringLiteral("EM_BLOCOS"), kNomes), std::logic_error);
    db::Transacao tx(db);
    db::InsercaoEmLote lote(db, QStringLiteral("EM_BLOCOS"), kNomes);
    EXPECT_THROW(lote.adiciona({qint64(1)}), std::logic_error);
}

// Rows still waiting when the writer ends without conclui() are not sent:
// an error that leaves the writer's scope stops the rows behind it.
TEST_F(InsercaoEmLote, RowsNotConcludedAreNotWritten)
{
    db::Conexao db;
    db.abre(t.caminho());
    {
        db::Transacao tx(db);
        {
            db::InsercaoEmLote lote(db, QStringLiteral("EM_BLOCOS"), kNomes, 4);
            for (int i = 0; i < 6; ++i)
                lote.adiciona(linha(i));
        }
        tx.confirma();
    }
    // The first block of four went; the two behind it did not.
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM EM_BLOCOS"))->inteiro(0), 4);
}
