#pragma once

#include "Conexao.h"

#include <QStringList>

#include <mutex>

namespace qorva::test {

// The connections the database layer asks for while it lives, in order, by
// location (a connection may be asked for from the wait window's thread).
class ConexoesPedidas {
public:
    ConexoesPedidas()
    {
        db::defineObservadorConexao([this](const QString &local) {
            std::lock_guard<std::mutex> trava(m_);
            locais_ << local;
        });
    }
    ~ConexoesPedidas() { db::defineObservadorConexao({}); }
    ConexoesPedidas(const ConexoesPedidas &) = delete;
    ConexoesPedidas &operator=(const ConexoesPedidas &) = delete;

    QStringList locais() const
    {
        std::lock_guard<std::mutex> trava(m_);
        return locais_;
    }

private:
    mutable std::mutex m_;
    QStringList locais_;
};

} // namespace qorva::test
