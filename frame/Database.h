#pragma once

#include "Sql.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <variant>
#include <vector>

namespace soci {
class session;
}

namespace qorva::db {

// The fixed database account of the suite.
inline const QString kUser = QStringLiteral("AYJPKCV5");
inline const QString kPassword = QStringLiteral("wodn");

// The engine's codes of a failure as its status vector gives them: every
// error code in order (the first is the main one) and the operating system's
// error number behind an input/output failure. The codes, not the English
// text, tell what happened.
struct CodigosMotor {
    std::vector<int> gds;
    int erroSistema = 0; // 0 when the engine gave none
    QStringList textos;  // the vector's text arguments, in order
    bool tem(int codigo) const { return std::find(gds.begin(), gds.end(), codigo) != gds.end(); }
};

// Database failure carrying the server's text in one normalised form: lines
// separated by "\n", no trailing blanks. Error translation reads this text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, int sqlCode = 0, int gdsCode = 0, bool emUso = false);
    DbError(const QString &message, int sqlCode, CodigosMotor codigos, bool emUso = false);
    QString message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    int gdsCode() const { return codigos_.gds.empty() ? 0 : codigos_.gds.front(); }
    const CodigosMotor &codigos() const { return codigos_; }
    // The database file is held by another process (see mensagemBaseEmUso).
    bool emUso() const { return emUso_; }

private:
    QString message_;
    int sqlCode_;
    CodigosMotor codigos_;
    bool emUso_;
};

// The embedded engine holds a database file for its process alone: a second
// process (another copy of the program, a tool) cannot open it while the
// first has it open. The engine says so in English as an I/O error; this is
// what the user reads instead, naming the file.
QString mensagemBaseEmUso(const QString &local);

// A value as text, as a row's column gives it: null empty, numbers and
// amounts in digits, dates as dd/MM/yyyy (moments with the time), bytes read
// as Windows-1252.
QString textoDe(const Value &v);

class Row {
public:
    int columnCount() const { return static_cast<int>(values_.size()); }
    QString columnName(int i) const { return (*names_)[static_cast<std::size_t>(i)]; }
    // Column index by name, ignoring case; -1 when absent.
    int indexOf(const QString &name) const;

    const Value &value(int i) const { return values_.at(static_cast<std::size_t>(i)); }
    const Value &value(const QString &name) const;
    bool isNull(int i) const { return std::holds_alternative<Null>(value(i)); }
    bool isNull(const QString &name) const { return std::holds_alternative<Null>(value(name)); }

    // Conversions follow the column: null gives empty text, zero, an invalid date.
    QString text(int i) const;
    QString text(const QString &name) const { return text(indexFor(name)); }
    qint64 integer(int i) const;
    qint64 integer(const QString &name) const { return integer(indexFor(name)); }
    Decimal decimal(int i) const;
    Decimal decimal(const QString &name) const { return decimal(indexFor(name)); }
    QDate date(int i) const;
    QDate date(const QString &name) const { return date(indexFor(name)); }
    QDateTime dateTime(int i) const;
    QDateTime dateTime(const QString &name) const { return dateTime(indexFor(name)); }
    // The bytes of a binary blob (empty when null); a text column gives its
    // Windows-1252 bytes.
    QByteArray bytes(int i) const;
    QByteArray bytes(const QString &name) const { return bytes(indexFor(name)); }

private:
    friend class Database;
    int indexFor(const QString &name) const;
    std::shared_ptr<const std::vector<QString>> names_;
    std::vector<Value> values_;
};

// One row of a statement read by Database::percorre: the values stay as the
// database client wrote them, typed as the statement describes its columns,
// and nothing is converted until a column is asked for. Valid only during
// the call that receives it. Made for statements that
// read hundreds of thousands of rows, or many attached documents: a blob
// column is read only when asked for, straight from the database into the
// bytes handed back.
class LinhaTipada {
public:
    int columnCount() const;
    bool isNull(int i) const;
    // Text columns as their Windows-1252 bytes, CHAR columns with their
    // padding, as Row::text would give them; empty when null.
    std::string_view bytes(int i) const;
    QString text(int i) const;
    // Integers; a NUMERIC column gives its value without the decimals.
    qint64 integer(int i) const;
    // Exact amounts of NUMERIC and integer columns.
    Decimal decimal(int i) const;
    QDate date(int i) const;
    // The bytes of a blob column (a text blob's as stored, Windows-1252);
    // empty when null.
    QByteArray blob(int i) const;
    // The same bytes handed to parte one segment at a time, in order, each
    // piece valid only during its call: a document of any size passes
    // through one segment's buffer. Nothing is handed when null or empty.
    void blob(int i, const std::function<void(QByteArrayView)> &parte) const;
    // The same, each segment read straight into the room espaco gives just
    // before (kSegmentoBlob bytes at least): a caller that keeps the bytes
    // in rooms of its own takes them without another copy.
    static constexpr unsigned short kSegmentoBlob = 65535;
    void blob(int i, const std::function<char *()> &espaco, const std::function<void(QByteArrayView)> &parte) const;

private:
    friend class Database;
    struct Coluna;
    const std::vector<Coluna> *colunas_ = nullptr;
    const char *imagem_ = nullptr; // the row as the client wrote it
    void *conexao_ = nullptr;  // the client's database handle
    void *transacao_ = nullptr; // and the statement's transaction handle
};

// A table's columns read in the ascending order of one of its columns (its
// index gives the order), the rows where that column is null left out, or,
// when ordem is empty, every row in the table's own order; when filtro names
// a column, only the rows whose value in it is one of valores (none when
// valores is empty). Identifiers are the program's own, never user text.
struct LeituraTabela {
    QString tabela;
    QStringList colunas;
    QString ordem;
    QString filtro;
    std::vector<qint64> valores;
};

// Rows one message of a table read brings from the engine at most: the
// client's cost of a message is paid once for them. A long row's message
// holds fewer, so that it stays within 32 KB.
inline constexpr int kLinhasPorMensagem = 32;

// One connection. A location that is a file path opens the database embedded
// (no server); "host:path" or "host/port:path" goes through a Firebird server.
// Statements come as Sql values, "?" marking each bound value. Outside a
// Transaction every statement commits on its own.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void open(const QString &location, const QString &user = kUser,
              const QString &password = kPassword);
    void close();
    bool isOpen() const;
    QString location() const { return location_; }

    std::vector<Row> query(const Sql &sql);
    // Streams rows without holding the whole result.
    void forEach(const Sql &sql, const std::function<void(const Row &)> &fn);
    std::optional<Row> first(const Sql &sql);
    // Streams rows through typed buffers bound once (LinhaTipada): no row
    // object per row. Parameters of any kind but bytes. A statement of more
    // rows than one batch is fetched ahead by a helper thread while fn works
    // on the rows already read (fn itself always runs on the caller's thread).
    // Meanwhile fn must not end or change the connection's transaction.
    void percorre(const Sql &sql, const std::function<void(const LinhaTipada &)> &fn);
    // The same typed rows of a table read straight by the engine, without
    // the statement layer between the rows and the caller: the layer moves
    // each value once more and costs as much again as a scan of the table
    // when a read takes every row of a large one. The columns come as
    // percorre gives them (integers as 64 bits, reals as double), in the
    // order listed.
    void percorreTabela(const LeituraTabela &leitura, const std::function<void(const LinhaTipada &)> &fn);
    // Runs a statement that returns no rows; answers the affected row count.
    long long execute(const Sql &sql);
    // The engine's access plan for a statement, prepared but not run
    // ("PLAN JOIN (A NATURAL, B INDEX (PK_B))", one line per plan).
    QString plano(const Sql &sql);

    bool inTransaction() const { return transactionDepth_ > 0; }

private:
    friend class Transaction;
    friend class Comando;
    void begin(bool readOnlySnapshot, const QStringList &reservadas = {});
    void commit();
    void rollback();
    friend void fechaConexoesAbertas();
    void encerraSessao(bool desfazendo);
    void finishStatement();
    void abandonStatement();
    // The connection and the transactions this layer starts go through the
    // client's object interface, whose row reads cost less than the driver's;
    // the driver works on the same connection and transaction by their handles.
    struct Objetos;
    void abreObjetos(const std::string &arquivo, const QString &user, const QString &password);
    // Starts a transaction of this layer's when none is running, so that the
    // driver never starts one of its own.
    void garanteTransacao();
    // Starts one through the connection's object and hands it to the driver.
    void iniciaTransacao(bool leituraInstantanea, const QStringList &reservadas = {});
    // Forgets the object of a transaction the driver has ended.
    void esqueceTransacao();
    soci::session &sessaoEmTransacao();
    // A typed read in the connection's transaction (the run's snapshot, a
    // Transaction's, or one this layer starts for it and commits after it):
    // le reads with the client's transaction object; encerra ends what le
    // made, before the transaction may end, whether le ended or failed.
    void leituraTipada(const std::function<void(void *transacao)> &le, const std::function<void()> &encerra);
    // How busca places rows: each a row image of tamanhoLinha bytes (a
    // multiple of 8, so that every row's values stay aligned), up to porBusca
    // of them one after another a call, fewer meaning the end, and up to folga
    // bytes written beyond the last.
    struct FormaBusca {
        std::size_t tamanhoLinha, porBusca, folga;
    };
    // Hands the rows busca reads (it answers how many it placed) to fn as
    // typed rows of colunas, read ahead on a helper thread.
    void entregaLinhas(const FormaBusca &forma, const std::function<std::size_t(char *)> &busca,
                       const std::vector<LinhaTipada::Coluna> &colunas,
                       const std::function<void(const LinhaTipada &)> &fn);
    // Rows one by one until fn answers false.
    void scan(const Sql &sql, const std::function<bool(const Row &)> &fn);
    soci::session &session();

    std::unique_ptr<soci::session> session_;
    std::unique_ptr<Objetos> objetos_;
    QString location_;
    int transactionDepth_ = 0;
    bool doomed_ = false;
    QStringList reservadas_; // by the running transaction, in upper case
};

// One statement prepared once and run many times with other values (rows of
// a file inserted one after another). Every run must bind values of the same
// kinds as the first, position by position (a null fits any kind); text,
// amounts, integers and reals only. Must not outlive its database.
class Comando {
public:
    Comando(Database &db, const QString &texto);
    ~Comando();
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;
    // Runs with these values; answers the affected row count.
    long long executa(const Params &valores);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// What a transaction may do and which data it sees.
enum class TransactionKind {
    ReadWrite,
    // Reads only, and every statement sees the database as it was when the
    // transaction began: the files of one export run agree with each other
    // whatever other users commit meanwhile. A write inside it fails.
    ReadOnlySnapshot,
};

// The tables a write transaction reserves for protected write from its start
// to its end. Every writer that replaces a scope's rows (deletes them and
// inserts the new set, or inserts only what it does not find) reserves the
// tables it writes: two such writers of one table never overlap. The second
// waits at its start until the first ends, and then sees the first one's
// rows, so a scope never ends with two sets. Readers are not held up. A wait
// longer than limiteEsperaReserva() fails (DbError with kReservaOcupada) and
// nothing is written.
struct ReservaEscrita {
    QStringList tabelas;
};

// Why a writer gave up waiting for another user's reservation.
inline const QString kReservaOcupada =
    QStringLiteral("Outro usuário está gravando estes mesmos dados neste momento. Nada foi gravado: aguarde o término "
                   "e tente novamente.");

// How long a reserving transaction waits for another's to end, in seconds
// (60 unless set; 0 gives up at once).
int limiteEsperaReserva();
void setLimiteEsperaReserva(int segundos);

// Scoped transaction: rolls back unless commit() was called. Nested scopes
// join the outer one, which alone commits or rolls back (and whose kind and
// reservation hold: a nested reservation must be within the outer one's).
class Transaction {
public:
    explicit Transaction(Database &db, TransactionKind kind = TransactionKind::ReadWrite);
    Transaction(Database &db, const ReservaEscrita &reserva);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    Database &db_;
    bool outer_;
    bool done_ = false;
};

// Firebird's error text in the normalised form DbError carries.
QString normaliseServerMessage(const std::string &raw);

// How long a connection attempt waits for a server that accepted it but does
// not answer, in seconds (15 unless set).
int limiteEsperaConexao();
void setLimiteEsperaConexao(int segundos);

// Opens and at once closes location with the given account, waiting at most
// limiteEsperaConexao() for a server. motivo is empty when it opened;
// otherwise the database's own reason, normalised as DbError's text, or
// mensagemBaseEmUso when another process holds the file (emUso).
struct Sonda {
    QString motivo;
    bool emUso = false;
    CodigosMotor codigos; // the engine's codes of the refusal
};
Sonda sondaConexao(const QString &location, const QString &user = kUser, const QString &password = kPassword);

// Ends every open connection, undoing what is pending: the process is ending
// (from the exit handler, on the thread that runs the program).
void fechaConexoesAbertas();

} // namespace qorva::db
