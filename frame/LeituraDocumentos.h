#pragma once

// Shared by the database layer's readers of typed rows only.

#include "SegmentoBlob.h"

#include <QByteArrayView>
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <ibase.h>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace qorva::db {

// The documents (blob columns) of a statement's rows read ahead of the
// caller, each by one of a few connections of their own to the same
// database, while the caller writes the ones before. Through a server every
// segment of a document is a request answered before the next one goes out,
// and a connection delivers its bytes no faster than the server answers one
// request at a time: several connections keep several requests under way.
// A document's bytes never change under its id, and the statement's
// transaction, open until the rows are read, keeps every id it gave alive:
// the bytes read elsewhere are those of its snapshot.
//
// Documents are numbered in the order of the rows, one number per row and
// column listed; each goes to one reader, in turn, and a reader reads its
// documents in order into a few buffers of its own, so memory stays at
// those buffers whatever the statement's size. A document the reader cannot
// open (one that lives only in the statement's transaction) is left to the
// caller's connection, as are the first few and any document asked out of
// order.
class LeitorDocumentos {
public:
    struct Acesso {
        std::string arquivo; // the database as the client opens it
        std::string parametros; // the connection's parameters
    };
    // colunas: positions of the blob columns read ahead, as the caller asks
    // for them; up to `leitores` readers, each started (and connected) when
    // a document first comes to it.
    LeitorDocumentos(const Acesso &acesso, std::vector<int> colunas, std::size_t leitores);
    // Stops the readers (a segment under way ends first) and closes their connections.
    ~LeitorDocumentos();
    LeitorDocumentos(const LeitorDocumentos &) = delete;
    LeitorDocumentos &operator=(const LeitorDocumentos &) = delete;

    // The next row's ids, in the order of colunas; null ids are absent.
    void acrescenta(const std::vector<const ISC_QUAD *> &ids);
    // Hands row `linha`'s document of column `coluna` to parte, one segment
    // at a time, each read into the room espaco gives; false when it is not
    // read here (a column not listed, a document skipped or left to the
    // caller's connection), and nothing was handed. A failure to read it is
    // raised as a ErroBanco in Portuguese; the rest of the document is dropped.
    bool le(std::size_t linha, int coluna, const std::function<char *()> &espaco,
            const std::function<void(QByteArrayView)> &parte);

    // Documents read on the caller's connection before any reader starts.
    static constexpr std::size_t kDoChamador = 64;
    // Buffers of one segment each, per reader.
    static constexpr std::size_t kBuffersPorLeitor = 8;
    static constexpr std::size_t kSegmento = kSegmentoBlob;

private:
    struct Peca {
        enum Tipo { Dados, Fim, Recusado, Falha } tipo;
        std::size_t documento;
        std::size_t buffer = 0;
        std::size_t tamanho = 0;
        QString falha;
    };
    struct Leitor {
        std::deque<std::pair<std::size_t, ISC_QUAD>> pedidos; // documents still to read, in order
        std::deque<Peca> pecas;                               // read, for the caller, in order
        std::vector<std::vector<char>> buffers;
        std::vector<std::size_t> livres;
        std::condition_variable mudou; // for this reader's thread
        std::thread thread;
    };

    void trabalha(Leitor &leitor);
    // Reads one document into pieces; false when it could not be opened.
    bool leDocumento(Leitor &leitor, Firebird::IAttachment *conexao, Firebird::ITransaction *transacao,
                     std::size_t documento, ISC_QUAD id);
    // The next piece of documento from its reader, waiting for it.
    Peca proximaPeca(Leitor &leitor, std::size_t documento);
    void devolve(Leitor &leitor, const Peca &peca);
    // Drops what is left of the documents before `ate` that the caller did not take.
    void descartaAte(std::size_t ate);
    void poe(Leitor &leitor, Peca peca);

    const Acesso acesso_;
    const std::vector<int> colunas_;
    const std::size_t maximo_;
    std::mutex mutex_;
    std::condition_variable pronto_; // a piece for the caller
    bool parar_ = false;
    std::vector<std::unique_ptr<Leitor>> leitores_;
    // Per document number from base_ on: its reader, or -1 when absent.
    std::deque<int> dono_;
    std::size_t base_ = 0;
    std::size_t presentes_ = 0;
    std::size_t proximo_ = 0; // the first document the caller has not begun
    bool pendente_ = false;  // the document before proximo_ was left half read
};

} // namespace qorva::db
