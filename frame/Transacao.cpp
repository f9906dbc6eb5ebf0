#include "Transacao.h"

#include "Conexao.h"
#include "ErroBanco.h"
#include "ReservaEscrita.h"

#include <stdexcept>

namespace qorva::db {

Transacao::Transacao(Conexao &db, TipoTransacao kind) : db_(db), outer_(db.transactionDepth_ == 0)
{
    if (outer_)
        db_.begin(kind == TipoTransacao::LeituraInstantanea);
    ++db_.transactionDepth_;
}

Transacao::Transacao(Conexao &db, const ReservaEscrita &reserva) : db_(db), outer_(db.transactionDepth_ == 0)
{
    QStringList tabelas;
    for (const QString &t : reserva.tabelas)
        tabelas << t.trimmed().toUpper();
    if (outer_) {
        db_.begin(false, tabelas);
    } else {
        // The reservation is taken when a transaction starts: an inner scope
        // can only work within the outer one's.
        for (const QString &t : tabelas)
            if (!db_.reservadas_.contains(t))
                throw std::logic_error("Transação aninhada sem a reserva da tabela " + t.toStdString());
    }
    ++db_.transactionDepth_;
}

Transacao::~Transacao()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transacao::commit()
{
    if (done_)
        return;
    done_ = true;
    --db_.transactionDepth_;
    if (!outer_)
        return;
    if (db_.doomed_) {
        db_.doomed_ = false;
        db_.rollback();
        throw ErroBanco(QStringLiteral("Transação desfeita: uma etapa interna falhou."));
    }
    db_.commit();
}

void Transacao::rollback()
{
    if (done_)
        return;
    done_ = true;
    --db_.transactionDepth_;
    if (outer_) {
        db_.doomed_ = false;
        db_.rollback();
    } else {
        // An inner scope that gives up dooms the whole unit of work.
        db_.doomed_ = true;
    }
}

} // namespace qorva::db
