#pragma once

#include "Database.h"
#include "EscopoExportacao.h"

#include <QHash>
#include <QString>

namespace qorva::pad {

// Descriptions of the accounting sequence numbers of the run's entities,
// read once at the first look-up.
class HistoricoSeqSagres {
public:
    HistoricoSeqSagres(db::Database &db, exportacao::FiltroEmpresa filtro)
        : db_(db), filtro_(std::move(filtro))
    {
    }
    // The description of seq with line breaks and tabs replaced and cleaned
    // (TIRACARACTERTCE); empty when the number is unknown.
    QString DescricaoSeqSagres(int seq);
    // Reads the descriptions now: a generator calls it before streaming its
    // own rows, since one connection cannot read two results at once.
    void carrega();

private:
    db::Database &db_;
    exportacao::FiltroEmpresa filtro_;
    bool carregado_ = false;
    QHash<int, QString> descricoes_;
};

} // namespace qorva::pad
