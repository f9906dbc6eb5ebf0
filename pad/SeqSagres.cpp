/*
 * Looks up the description of a sequence number in a table that carrega fills with one query;
 * DescricaoSeqSagres calls carrega itself, so an earlier call only decides when the query runs.
 */
#include "SeqSagres.h"

#include "funcoes.h"

namespace qorva::pad {

void HistoricoSeqSagres::carrega()
{
    if (!carregado_) {
        db_.forEach(QStringLiteral("SELECT DISCRI, SEQ_SAGRES FROM CONDIA_TCE WHERE SEQ_SAGRES IS NOT NULL") +
                        filtro_.condicao(QStringLiteral("UG")) +
                        QStringLiteral(" GROUP BY DISCRI, SEQ_SAGRES ORDER BY SEQ_SAGRES, DISCRI"),
                    [this](const db::Row &r) {
                        const int s = static_cast<int>(r.integer(1));
                        // Rows come sorted by DISCRI within a number, so the first description in
                        // that order is kept.
                        if (!descricoes_.contains(s))
                            descricoes_.insert(s, r.text(0));
                    });
        carregado_ = true;
    }
}

QString HistoricoSeqSagres::DescricaoSeqSagres(int seq)
{
    carrega();
    const auto it = descricoes_.constFind(seq);
    if (it == descricoes_.constEnd())
        return {};
    return TIRACARACTERTCE(TrocaQuebraLinha(*it, QStringLiteral(" ")));
}

} // namespace qorva::pad
