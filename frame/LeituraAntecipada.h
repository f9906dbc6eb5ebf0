#pragma once

// Shared by the database layer's readers of typed rows only.

#include "LinhaTipada.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace soci {
class session;
}

namespace qorva::db {

struct ColunaTipada;
class LeitorDocumentos;

// Typed rows read ahead of the caller on a helper thread, a batch at a time.
class LeituraAntecipada {
public:
    // How busca places rows: each a row image of tamanhoLinha bytes (a
    // multiple of 8, so that every row's values stay aligned), up to porBusca
    // of them one after another a call, fewer meaning the end, and up to folga
    // bytes written beyond the last.
    struct Forma {
        std::size_t tamanhoLinha, porBusca, folga;
    };
    // Hands the rows busca reads (it answers how many it placed) to fn as
    // typed rows of colunas, their blobs read through sessao's connection
    // and transaction; with documentos, the documents of the columns it
    // lists are handed to it a batch of rows ahead of fn, to read them ahead.
    static void entrega(soci::session &sessao, const Forma &forma, const std::function<std::size_t(char *)> &busca,
                        const std::vector<ColunaTipada> &colunas, const std::function<void(const LinhaTipada &)> &fn,
                        LeitorDocumentos *documentos = nullptr, const std::vector<int> &colunasDocumento = {});
};

} // namespace qorva::db
