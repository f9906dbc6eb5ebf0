#pragma once

#include "Conexao.h"
#include "ErroBanco.h"

#include <QString>

namespace qorva::db {

// How long a connection attempt waits for a server that accepted it but does
// not answer, in seconds (15 unless set).
int limiteEsperaConexao();
void defineLimiteEsperaConexao(int segundos);

// Opens and at once closes location with the given account, waiting at most
// limiteEsperaConexao() for a server. motivo is empty when it opened;
// otherwise the database's own reason, normalised as ErroBanco's text, or
// mensagemBaseEmUso when another process holds the file (emUso).
struct Sonda {
    QString motivo;
    bool emUso = false;
    CodigosMotor codigos; // the engine's codes of the refusal
};
Sonda sondaConexao(const QString &location, const QString &user = kUsuario, const QString &password = kSenha);

} // namespace qorva::db
