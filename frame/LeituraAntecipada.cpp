#include "LeituraAntecipada.h"

#include "ClienteFirebird.h"
#include "ColunaTipada.h"
#include "LeituraDocumentos.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace qorva::db {

namespace {

// Row images read ahead of the caller, a batch at a time, in a few batches
// that go round: the rows already read wait in full batches, and a helper
// thread fetches into the free ones. The client serialises calls on one
// connection, and the caller makes none to this statement meanwhile. Memory
// stays at the few batches whatever the statement's size.
class Lotes {
public:
    static constexpr std::size_t kLotes = 4;

    // Each fetch places up to porBusca rows, one after another, and may
    // write folga bytes beyond the last of them; fewer than porBusca means
    // the end. linhasPorLote is a multiple of porBusca.
    Lotes(std::size_t tamanhoLinha, std::size_t linhasPorLote, std::size_t porBusca, std::size_t folga)
        : tamanhoLinha_(tamanhoLinha), linhasPorLote_(linhasPorLote), porBusca_(porBusca)
    {
        lotes_[0].dados.assign(tamanhoLinha * linhasPorLote + folga, 0);
    }
    Lotes(const Lotes &) = delete;
    Lotes &operator=(const Lotes &) = delete;
    // Stops the helper and waits for it: after this no fetch is under way.
    ~Lotes()
    {
        {
            std::lock_guard<std::mutex> g(m_);
            parar_ = true;
        }
        cv_.notify_all();
        if (auxiliar_.joinable())
            auxiliar_.join();
    }

    // Fills the first batch with busca(destino) on this thread, the rows read
    // straight into their places in the batch (busca answers how many it
    // placed); a longer statement goes on in the helper thread.
    template <typename Busca>
    void comeca(Busca busca)
    {
        const bool fim = enche(lotes_[0], busca, erro_);
        cheios_.push_back(0);
        fim_ = fim;
        if (fim)
            return;
        for (std::size_t i = 1; i < kLotes; ++i) {
            lotes_[i].dados.assign(lotes_[0].dados.size(), 0);
            livres_.push_back(i);
        }
        auxiliar_ = std::thread([this, busca] {
            for (;;) {
                std::size_t i;
                {
                    std::unique_lock<std::mutex> g(m_);
                    cv_.wait(g, [&] { return parar_ || !livres_.empty(); });
                    if (parar_)
                        return;
                    i = livres_.back();
                    livres_.pop_back();
                }
                std::exception_ptr erro;
                const bool fim = enche(lotes_[i], busca, erro);
                {
                    std::lock_guard<std::mutex> g(m_);
                    cheios_.push_back(i);
                    erro_ = erro;
                    fim_ = fim;
                }
                cv_.notify_all();
                if (fim)
                    return;
            }
        });
    }

    // Hands each row read, in order, to fn, each batch first to antes (its
    // rows one after another, and how many); a fetch failure is thrown after
    // the rows read before it.
    template <typename Antes, typename Fn>
    void entrega(Antes antes, Fn fn)
    {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock<std::mutex> g(m_);
                cv_.wait(g, [&] { return !cheios_.empty() || fim_; });
                // A failure is thrown once the rows read before it are handed on.
                if (cheios_.empty()) {
                    if (erro_)
                        std::rethrow_exception(erro_);
                    return;
                }
                i = cheios_.front();
                cheios_.pop_front();
            }
            const Lote &l = lotes_[i];
            antes(l.dados.data(), l.linhas);
            for (std::size_t k = 0; k < l.linhas; ++k)
                fn(l.dados.data() + k * tamanhoLinha_);
            {
                std::lock_guard<std::mutex> g(m_);
                livres_.push_back(i);
            }
            cv_.notify_all();
        }
    }

private:
    struct Lote {
        std::vector<char> dados;
        std::size_t linhas = 0;
    };

    // Fills l; true when the statement ended, failed (erro) or was stopped.
    template <typename Busca>
    bool enche(Lote &l, const Busca &busca, std::exception_ptr &erro)
    {
        const FlagsLimpos flags;
        l.linhas = 0;
        try {
            while (l.linhas < linhasPorLote_) {
                if (parar_.load(std::memory_order_relaxed))
                    return true;
                const std::size_t lidas = busca(l.dados.data() + l.linhas * tamanhoLinha_);
                l.linhas += lidas;
                if (lidas < porBusca_)
                    return true;
            }
        } catch (...) {
            erro = std::current_exception();
            return true;
        }
        return false;
    }

    const std::size_t tamanhoLinha_, linhasPorLote_, porBusca_;
    std::array<Lote, kLotes> lotes_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::size_t> cheios_;
    std::vector<std::size_t> livres_;
    bool fim_ = false;
    std::atomic<bool> parar_{false};
    std::exception_ptr erro_;
    std::thread auxiliar_;
};

} // namespace

void LeituraAntecipada::entrega(soci::session &sessao, const Forma &forma,
                                const std::function<std::size_t(char *)> &busca,
                                const std::vector<ColunaTipada> &colunas,
                                const std::function<void(const LinhaTipada &)> &fn, LeitorDocumentos *documentos,
                                const std::vector<int> &colunasDocumento)
{
    soci::firebird_session_backend &backend = backendDe(sessao);
    // Read on this thread first and then on the helper, never on both at once.
    // About 256 KB a batch: a short statement never starts the helper.
    const std::size_t linhas = std::clamp<std::size_t>((256 * 1024) / forma.tamanhoLinha, 64, 4096);
    Lotes leitura(forma.tamanhoLinha, (linhas + forma.porBusca - 1) / forma.porBusca * forma.porBusca,
                              forma.porBusca, forma.folga);
    leitura.comeca(busca);
    LinhaTipada linha;
    linha.colunas_ = &colunas;
    linha.conexao_ = &backend.dbhp_;
    linha.transacao_ = &handleDoDriver(backend);
    linha.documentos_ = documentos;
    std::vector<const ISC_QUAD *> ids(colunasDocumento.size());
    const auto antes = [&](const char *dados, std::size_t linhas) {
        if (!documentos)
            return;
        for (std::size_t k = 0; k < linhas; ++k) {
            const char *imagem = dados + k * forma.tamanhoLinha;
            for (std::size_t c = 0; c < colunasDocumento.size(); ++c) {
                const ColunaTipada &coluna = colunas[static_cast<std::size_t>(colunasDocumento[c])];
                const bool nulo = lido<short>(imagem + coluna.indicador) < 0;
                ids[c] = nulo ? nullptr : reinterpret_cast<const ISC_QUAD *>(imagem + coluna.dados);
            }
            documentos->acrescenta(ids);
        }
    };
    std::size_t ordem = 0;
    leitura.entrega(antes, [&](const char *l) {
        linha.imagem_ = l;
        linha.ordem_ = ordem++;
        fn(linha);
    });
}

} // namespace qorva::db
