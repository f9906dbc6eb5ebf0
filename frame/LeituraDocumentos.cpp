/*
 * Reads blobs ahead of the caller on background threads, each with its own connection, and hands
 * them back in row order. acrescenta numbers the documents and queues each for a reader or leaves
 * it to the caller's connection; trabalha works through one reader's queue, and leDocumento turns
 * a blob into pieces that le takes through proximaPeca. One mutex guards the queues, the free
 * buffers and the owner list. A document's pieces end with one closing piece (Fim, Recusado or
 * Falha), which descartaAte relies on to skip documents.
 */
#include "LeituraDocumentos.h"

#include "ClienteFirebird.h"
#include "ErroBanco.h"

#include <algorithm>
#include <cstring>

namespace qorva::db {

namespace {

// The reason of a failed call of the client, as the layer words it.
QString motivoDe(EstadoObjetos &estado)
{
    // verifica is called only for the wording of the exception it raises, which stops here; the
    // fixed text covers the case where it raises none.
    try {
        estado.verifica();
    } catch (const ErroBanco &e) {
        return e.mensagem();
    }
    return QStringLiteral("erro desconhecido");
}

} // namespace

// leitores 0 still gives one reader, because acrescenta takes a remainder by maximo_ and would
// otherwise divide by zero.
LeitorDocumentos::LeitorDocumentos(const Acesso &acesso, std::vector<int> colunas, std::size_t leitores)
    : acesso_(acesso), colunas_(std::move(colunas)), maximo_(std::max<std::size_t>(leitores, 1))
{
}

LeitorDocumentos::~LeitorDocumentos()
{
    {
        // Set under the mutex, so a reader that has just tested parar_ and is about to sleep
        // cannot miss the notification below.
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    for (auto &l : leitores_)
        l->mudou.notify_all();
    for (auto &l : leitores_)
        l->thread.join();
}

void LeitorDocumentos::acrescenta(const std::vector<const ISC_QUAD *> &ids)
{
    std::lock_guard<std::mutex> trava(mutex_);
    for (const ISC_QUAD *id : ids) {
        // The first documents stay with the caller's connection: a statement
        // of a few connects no reader, a longer one connects its readers
        // while those are read.
        if (!id || presentes_ < kDoChamador) {
            // A null id still takes a number, with owner -1, so that numbering stays row times
            // columns; only present ids count towards kDoChamador.
            presentes_ += id ? 1 : 0;
            dono_.push_back(-1);
            continue;
        }
        // Readers take turns: with maximo_ 3, presentes_ of 64, 65, 66 and 67 gives readers 0, 1,
        // 2 and 0. As r first rises one by one, it equals leitores_.size() just when that reader
        // does not exist yet.
        const auto r = static_cast<int>((presentes_++ - kDoChamador) % maximo_);
        if (static_cast<std::size_t>(r) == leitores_.size()) {
            // A statement of a few documents connects no more readers than it has documents.
            auto novo = std::make_unique<Leitor>();
            novo->buffers.assign(kBuffersPorLeitor, std::vector<char>(kSegmento));
            for (std::size_t b = 0; b < kBuffersPorLeitor; ++b)
                novo->livres.push_back(b);
            // The thread keeps a plain pointer to its Leitor, which stays valid as leitores_ grows
            // because the vector holds unique_ptrs. It takes mutex_ before touching its queue.
            novo->thread = std::thread([this, leitor = novo.get()] { trabalha(*leitor); });
            leitores_.push_back(std::move(novo));
        }
        dono_.push_back(r);
        Leitor &l = *leitores_[static_cast<std::size_t>(r)];
        ISC_QUAD quad;
        std::memcpy(&quad, id, sizeof quad); // where the row image holds it, not necessarily aligned
        l.pedidos.emplace_back(base_ + dono_.size() - 1, quad);
        l.mudou.notify_one();
    }
}

// A reader's own connection, in a read-only transaction of its own: a
// document's id opens the same bytes in any transaction that may read its
// table. When the connection cannot be made, every document of this reader
// is left to the caller's connection.
void LeitorDocumentos::trabalha(Leitor &leitor)
{
    Objeto<Firebird::IAttachment> conexao;
    Objeto<Firebird::ITransaction> transacao;
    const FlagsLimpos flags;
    {
        EstadoObjetos estado;
        Firebird::IProvider *provedor = Firebird::fb_get_master_interface()->getDispatcher();
        conexao.p = provedor->attachDatabase(estado.ptr(), acesso_.arquivo.c_str(),
                                             static_cast<unsigned>(acesso_.parametros.size()),
                                             reinterpret_cast<const unsigned char *>(acesso_.parametros.data()));
        provedor->release();
        if (!(estado->getState() & Firebird::IStatus::STATE_ERRORS)) {
            static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                                isc_tpb_rec_version, isc_tpb_wait};
            transacao.p = conexao->startTransaction(estado.ptr(), sizeof tpb, tpb);
        }
        // Without a transaction the thread still runs on and answers each document with Recusado;
        // were it to end here, the caller would wait in proximaPeca for a piece that never comes.
        if (estado->getState() & Firebird::IStatus::STATE_ERRORS)
            transacao.p = nullptr;
    }
    for (;;) {
        std::pair<std::size_t, ISC_QUAD> pedido;
        {
            std::unique_lock<std::mutex> trava(mutex_);
            leitor.mudou.wait(trava, [&] { return parar_ || !leitor.pedidos.empty(); });
            if (parar_)
                break;
            pedido = leitor.pedidos.front();
            leitor.pedidos.pop_front();
        }
        bool lido = false;
        try {
            lido = transacao.p && leDocumento(leitor, conexao.p, transacao.p, pedido.first, pedido.second);
        } catch (const std::exception &e) {
            // An exception leaving the thread's function would end the program, so it becomes the
            // document's closing piece and the reader goes on.
            poe(leitor, {Peca::Falha, pedido.first, 0, 0, QString::fromLocal8Bit(e.what())});
            continue;
        }
        if (!lido)
            poe(leitor, {Peca::Recusado, pedido.first});
    }
    // The transaction ends first, since a connection with one still active refuses to detach.
    termina(transacao, [](Firebird::ITransaction *t, Firebird::CheckStatusWrapper *e) { t->commit(e); });
    termina(conexao, [](Firebird::IAttachment *c, Firebird::CheckStatusWrapper *e) { c->detach(e); });
}

bool LeitorDocumentos::leDocumento(Leitor &leitor, Firebird::IAttachment *conexao, Firebird::ITransaction *transacao,
                                   std::size_t documento, ISC_QUAD id)
{
    EstadoObjetos estado;
    Objeto<Firebird::IBlob> blob(conexao->openBlob(estado.ptr(), transacao, &id, 0, nullptr));
    if (estado->getState() & Firebird::IStatus::STATE_ERRORS)
        return false;
    for (;;) {
        std::size_t b = 0;
        {
            std::unique_lock<std::mutex> trava(mutex_);
            // With its buffers all full, the reader waits here until the caller gives one back.
            leitor.mudou.wait(trava, [&] { return parar_ || !leitor.livres.empty(); });
            if (parar_)
                break;
            b = leitor.livres.back();
            leitor.livres.pop_back();
        }
        unsigned lidos = 0;
        const int r = blob->getSegment(estado.ptr(), static_cast<unsigned>(kSegmento), leitor.buffers[b].data(), &lidos);
        if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT) {
            if (lidos > 0) {
                poe(leitor, {Peca::Dados, documento, b, lidos});
                continue;
            }
        }
        devolve(leitor, {Peca::Dados, documento, b, 0});
        if (r == Firebird::IStatus::RESULT_NO_DATA)
            break;
        if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT) {
            // The answer is true although the read failed: Falha closes the document, and false
            // would make trabalha add Recusado after it.
            poe(leitor, {Peca::Falha, documento, 0, 0, motivoDe(estado)});
            return true;
        }
    }
    termina(blob, [](Firebird::IBlob *bl, Firebird::CheckStatusWrapper *e) { bl->close(e); });
    poe(leitor, {Peca::Fim, documento});
    return true;
}

void LeitorDocumentos::poe(Leitor &leitor, Peca peca)
{
    {
        std::lock_guard<std::mutex> trava(mutex_);
        leitor.pecas.push_back(std::move(peca));
    }
    pronto_.notify_all();
}

LeitorDocumentos::Peca LeitorDocumentos::proximaPeca(Leitor &leitor, std::size_t documento)
{
    std::unique_lock<std::mutex> trava(mutex_);
    pronto_.wait(trava, [&] { return !leitor.pecas.empty(); });
    Peca p = std::move(leitor.pecas.front());
    leitor.pecas.pop_front();
    if (p.documento != documento) // the order every reader keeps; never seen
        throw ErroBanco(QStringLiteral("Os documentos chegaram fora de ordem da base de dados."));
    return p;
}

void LeitorDocumentos::devolve(Leitor &leitor, const Peca &peca)
{
    // Other pieces hold no buffer: their field is 0 by default, and returning it would list buffer
    // 0 as free twice.
    if (peca.tipo != Peca::Dados)
        return;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        leitor.livres.push_back(peca.buffer);
    }
    leitor.mudou.notify_one();
}

void LeitorDocumentos::descartaAte(std::size_t ate)
{
    // le sets proximo_ past a document before taking its pieces, so one left half read is at
    // proximo_ - 1 and its remaining pieces must go first.
    for (std::size_t d = pendente_ ? proximo_ - 1 : proximo_; d < ate; ++d) {
        int dono = -1;
        {
            std::lock_guard<std::mutex> trava(mutex_);
            dono = dono_[d - base_];
        }
        if (dono < 0)
            continue;
        Leitor &l = *leitores_[static_cast<std::size_t>(dono)];
        for (;;) {
            // Dropping pieces also frees their buffers, without which a waiting reader could not
            // get to the closing piece.
            const Peca p = proximaPeca(l, d);
            devolve(l, p);
            if (p.tipo != Peca::Dados)
                break;
        }
    }
    pendente_ = false;
    std::lock_guard<std::mutex> trava(mutex_);
    while (base_ < ate && !dono_.empty()) {
        dono_.pop_front();
        ++base_;
    }
}

bool LeitorDocumentos::le(std::size_t linha, int coluna, const std::function<char *()> &espaco,
                          const std::function<void(QByteArrayView)> &parte)
{
    const auto posicao = std::find(colunas_.begin(), colunas_.end(), coluna);
    if (posicao == colunas_.end())
        return false;
    // With columns {4, 7} listed, row 3's column 7 is document 3 * 2 + 1 = 7, so rows count from 0
    // in the order acrescenta got them.
    const std::size_t documento = linha * colunas_.size() + static_cast<std::size_t>(posicao - colunas_.begin());
    if (documento < proximo_)
        return false;
    descartaAte(documento);
    int dono = -1;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        if (documento - base_ >= dono_.size())
            return false;
        dono = dono_[documento - base_];
    }
    proximo_ = documento + 1;
    if (dono < 0)
        return false;
    Leitor &l = *leitores_[static_cast<std::size_t>(dono)];
    pendente_ = true;
    for (;;) {
        const Peca p = proximaPeca(l, documento);
        switch (p.tipo) {
        case Peca::Dados: {
            char *sala = nullptr;
            try {
                sala = espaco();
            } catch (...) {
                // Without this the reader would lose a buffer for good. pendente_ stays true, so
                // the next le drops the rest.
                devolve(l, p);
                throw;
            }
            std::memcpy(sala, l.buffers[p.buffer].data(), p.tamanho);
            // Given back before parte runs, so the reader can refill it while the caller works on
            // its own copy.
            devolve(l, p);
            parte(QByteArrayView(sala, static_cast<qsizetype>(p.tamanho)));
            break;
        }
        case Peca::Fim:
            pendente_ = false;
            return true;
        case Peca::Recusado:
            pendente_ = false;
            return false;
        case Peca::Falha:
            pendente_ = false;
            throw ErroBanco(QStringLiteral("Não foi possível ler um documento da base de dados: %1").arg(p.falha));
        }
    }
}

} // namespace qorva::db
