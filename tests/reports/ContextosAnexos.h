#pragma once

// Checked requests of the simple annexes for the tests that run them: a
// request the engine refuses fails the test that asked for it.

#include "AnexoVereadores.h"
#include "AnexosConstitucionais.h"
#include "AnexosRGF.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace qorva::test::anexos {

template <class T>
T aceito(Recusavel<T> r)
{
    if (!r.aceito())
        throw std::runtime_error("pedido recusado: " + r.mensagem().toStdString());
    return std::move(r).valor();
}

// The code of an entity as a test writes it: blank for every entity.
inline std::optional<qint64> codigoEntidade(const char *codigo)
{
    return *codigo ? std::optional<qint64>(QByteArray(codigo).trimmed().toLongLong()) : std::nullopt;
}

inline relatorios::PedidoAnexo pedidoAnexo(int ano, std::optional<qint64> entidade = std::nullopt,
                                           const QDate &ini = {}, const QDate &fim = {})
{
    return {entidade, ini, fim, ano};
}

inline relatorios::ContextoAnexo contextoAnexo(db::Conexao &db, const relatorios::PedidoAnexo &p)
{
    return aceito(relatorios::valida(db, p));
}

inline relatorios::ContextoVereadores contextoVereadores(db::Conexao &db, const relatorios::PedidoAnexo &p,
                                                         const relatorios::ParametrosVereadores &v)
{
    return aceito(relatorios::valida(db, relatorios::PedidoVereadores{p, v}));
}

inline relatorios::ContextoPoder contextoPoder(db::Conexao &db, relatorios::Poder poder, int ano)
{
    return aceito(relatorios::valida(db, relatorios::PedidoPoder{poder, ano}));
}

// The debt read at the end of month mes: 4, 8 and 12 close a four-month
// period, 6 the first half-year.
inline relatorios::ContextoDivida contextoDivida(db::Conexao &db, int mes)
{
    using relatorios::Periodicidade;
    const relatorios::PedidoDivida p = mes == 6 ? relatorios::PedidoDivida{Periodicidade::Semestre, 1}
                                                : relatorios::PedidoDivida{Periodicidade::Quadrimestre, mes / 4};
    return aceito(relatorios::valida(db, p));
}

inline relatorios::ServicosAnexo servicos(db::Conexao &db, db::Conexao *anterior = nullptr)
{
    relatorios::ServicosAnexo s{db, {}};
    if (anterior)
        s.anterior = [anterior] { return anterior; };
    return s;
}

} // namespace qorva::test::anexos
