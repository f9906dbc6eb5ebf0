#pragma once

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"
#include "Execucao.h"
#include "ItensLicitaCon.h"

namespace qorva::licitacon {

// What a generator uses of the run it belongs to: the database, read in the
// run's snapshot, and the files of the output folder, each opened with its
// status row and caption and carrying the run's findings, progress and stop.
class ServicosLicitaCon {
public:
    ServicosLicitaCon(db::Conexao &db, exportacao::Execucao &execucao, const ContextoLicitaCon &ctx)
        : db_(db), execucao_(execucao), ctx_(ctx)
    {
    }

    db::Conexao &db() const { return db_; }
    // A file of the run's output folder; the header comes when its count is known.
    ArquivoLicitaCon abreArquivo(const ItemLicitaCon &item) const { return ArquivoLicitaCon(execucao_, ctx_, item); }

private:
    db::Conexao &db_;
    exportacao::Execucao &execucao_;
    const ContextoLicitaCon &ctx_;
};

} // namespace qorva::licitacon
