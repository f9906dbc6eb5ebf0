#pragma once

#include "LeituraTabela.h"
#include "LinhaTipada.h"
#include "Registro.h"
#include "Sql.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace soci {
class session;
}
namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace qorva::db {

// The fixed database account of the suite.
inline const QString kUsuario = QStringLiteral("AYJPKCV5");
inline const QString kSenha = QStringLiteral("wodn");

// One connection. A location that is a file path opens the database embedded
// (no server); "host:path" or "host/port:path" goes through a Firebird server.
// Statements come as Sql values, "?" marking each bound value. Outside a
// Transacao every statement commits on its own.
class Conexao {
public:
    Conexao();
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // With limiteEspera above 0, a server that accepted the connection but
    // does not answer is given up after that many seconds (the client's own
    // wait is minutes), and the refusal says so first.
    void abre(const QString &location, const QString &user = kUsuario, const QString &password = kSenha,
              int limiteEspera = 0);
    void fecha();
    bool aberta() const;
    QString local() const { return local_; }

    std::vector<Registro> consulta(const Sql &sql);
    // Streams rows without holding the whole result.
    void paraCada(const Sql &sql, const std::function<void(const Registro &)> &fn);
    std::optional<Registro> primeiro(const Sql &sql);
    // Streams rows through typed buffers bound once (LinhaTipada): no row
    // object per row. Parameters of any kind but bytes. A statement of more
    // rows than one batch is fetched ahead by a helper thread while fn works
    // on the rows already read (fn itself always runs on the caller's thread).
    // Meanwhile fn must not end or change the connection's transaction.
    void percorre(const Sql &sql, const std::function<void(const LinhaTipada &)> &fn);
    // The same, the documents of the blob columns listed read ahead of fn
    // on a few connections of their own while fn writes the ones before:
    // through a server a connection waits for the answer to each segment
    // before it asks for the next. Each document comes to fn's
    // LinhaTipada::blob as it would from the statement, in the statement's
    // snapshot; memory stays at a few megabytes whatever the documents.
    struct DocumentosAdiante {
        std::vector<int> colunas;
        // Connections reading them; when not given, kConexoesDocumentos
        // through a server and none for a database opened here, whose
        // documents come as fast as they are copied.
        std::optional<std::size_t> conexoes;
    };
    static constexpr std::size_t kConexoesDocumentos = 4;
    void percorre(const Sql &sql, const DocumentosAdiante &documentos,
                  const std::function<void(const LinhaTipada &)> &fn);
    // The same typed rows of a table read straight by the engine, without
    // the statement layer between the rows and the caller: the layer moves
    // each value once more and costs as much again as a scan of the table
    // when a read takes every row of a large one. The columns come as
    // percorre gives them (integers as 64 bits, reals as double), in the
    // order listed.
    void percorreTabela(const LeituraTabela &leitura, const std::function<void(const LinhaTipada &)> &fn);
    // Runs a statement that returns no rows; answers the affected row count.
    long long executa(const Sql &sql);
    // The engine's access plan for a statement, prepared but not run
    // ("PLAN JOIN (A NATURAL, B INDEX (PK_B))", one line per plan).
    QString plano(const Sql &sql);

    bool emTransacao() const { return nivelTransacao_ > 0; }

private:
    friend class Transacao;
    friend class Comando;
    friend class InsercaoEmLote;
    void comeca(bool readOnlySnapshot, const QStringList &reservadas = {});
    void confirma();
    void desfaz();
    friend void fechaConexoesAbertas();
    void encerraSessao(bool desfazendo);
    void concluiComando();
    void abandonaComando();
    // The connection and the transactions this layer starts go through the
    // client's object interface, whose row reads cost less than the driver's;
    // the driver works on the same connection and transaction by their handles.
    struct Objetos;
    // Hands this layer's connection to the driver in place of the driver's own.
    // The file and connection parameters are kept for the document readers'
    // connections of their own.
    void entregaAoDriver(Firebird::IAttachment *conexao, const std::string &arquivo, const std::string &dpb);
    // Starts a transaction of this layer's when none is running, so that the
    // driver never starts one of its own.
    void garanteTransacao();
    // Starts one through the connection's object and hands it to the driver.
    void iniciaTransacao(bool leituraInstantanea, const QStringList &reservadas = {});
    // Forgets the object of a transaction the driver has ended.
    void esqueceTransacao();
    soci::session &sessaoEmTransacao();
    // A typed read in the connection's transaction (the run's snapshot, a
    // Transacao's, or one this layer starts for it and commits after it):
    // le reads with the client's connection and transaction objects; encerra
    // ends what le made, before the transaction may end, whether le ended or
    // failed.
    using LeituraObjetos = std::function<void(Firebird::IAttachment *conexao, Firebird::ITransaction *transacao)>;
    void leituraTipada(const LeituraObjetos &le, const std::function<void()> &encerra);
    // The database file as the client opened it and the connection's
    // parameters, for the connections that read documents ahead.
    std::pair<std::string, std::string> acessoLeitores() const;
    // Rows one by one until fn answers false.
    void varre(const Sql &sql, const std::function<bool(const Registro &)> &fn);
    soci::session &sessao();

    std::unique_ptr<soci::session> sessao_;
    std::unique_ptr<Objetos> objetos_;
    QString local_;
    int nivelTransacao_ = 0;
    bool condenada_ = false;
    QStringList reservadas_; // by the running transaction, in upper case
};

// Ends every open connection, undoing what is pending: the process is ending
// (from the exit handler, on the thread that runs the program).
void fechaConexoesAbertas();

// Told of every connection this layer asks a database for (a connection's
// opening or a probe), with the location asked, on the asking thread; none
// when empty. For the tests that count them.
using ObservadorConexao = std::function<void(const QString &location)>;
void defineObservadorConexao(ObservadorConexao observador);
// Tells the observer, if any (the layer's own sources call it).
void avisaConexao(const QString &location);

} // namespace qorva::db
