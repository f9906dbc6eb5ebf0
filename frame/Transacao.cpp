#include "Transacao.h"

#include "Conexao.h"
#include "ErroBanco.h"
#include "ReservaEscrita.h"

#include <stdexcept>

namespace qorva::db {

Transacao::Transacao(Conexao &db, TipoTransacao kind) : db_(db), externa_(db.nivelTransacao_ == 0)
{
    if (externa_)
        db_.comeca(kind == TipoTransacao::LeituraInstantanea);
    ++db_.nivelTransacao_;
}

Transacao::Transacao(Conexao &db, const ReservaEscrita &reserva) : db_(db), externa_(db.nivelTransacao_ == 0)
{
    QStringList tabelas;
    for (const QString &t : reserva.tabelas)
        tabelas << t.trimmed().toUpper();
    if (externa_) {
        db_.comeca(false, tabelas);
    } else {
        // The reservation is taken when a transaction starts: an inner scope
        // can only work within the outer one's.
        for (const QString &t : tabelas)
            if (!db_.reservadas_.contains(t))
                throw std::logic_error("Transação aninhada sem a reserva da tabela " + t.toStdString());
    }
    ++db_.nivelTransacao_;
}

Transacao::~Transacao()
{
    if (!concluida_) {
        try {
            desfaz();
        } catch (...) {
        }
    }
}

void Transacao::confirma()
{
    if (concluida_)
        return;
    concluida_ = true;
    --db_.nivelTransacao_;
    if (!externa_)
        return;
    if (db_.condenada_) {
        db_.condenada_ = false;
        db_.desfaz();
        throw ErroBanco(QStringLiteral("Transação desfeita: uma etapa interna falhou."));
    }
    db_.confirma();
}

void Transacao::desfaz()
{
    if (concluida_)
        return;
    concluida_ = true;
    --db_.nivelTransacao_;
    if (externa_) {
        db_.condenada_ = false;
        db_.desfaz();
    } else {
        // An inner scope that gives up dooms the whole unit of work.
        db_.condenada_ = true;
    }
}

} // namespace qorva::db
