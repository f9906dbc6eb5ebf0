#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace qorva::db {

// The engine's codes of a failure as its status vector gives them: every
// error code in order (the first is the main one) and the operating system's
// error number behind an input/output failure. The codes, not the English
// text, tell what happened.
struct CodigosMotor {
    std::vector<int> gds;
    int erroSistema = 0; // 0 when the engine gave none
    QStringList textos;  // the vector's text arguments, in order
    bool tem(int codigo) const { return std::find(gds.begin(), gds.end(), codigo) != gds.end(); }
};

// Database failure carrying the server's text in one normalised form: lines
// separated by "\n", no trailing blanks. Error translation reads this text.
class ErroBanco : public std::runtime_error {
public:
    explicit ErroBanco(const QString &message, int sqlCode = 0, int gdsCode = 0, bool emUso = false);
    ErroBanco(const QString &message, int sqlCode, CodigosMotor codigos, bool emUso = false);
    QString mensagem() const { return mensagem_; }
    int codigoSql() const { return codigoSql_; }
    int codigoGds() const { return codigos_.gds.empty() ? 0 : codigos_.gds.front(); }
    const CodigosMotor &codigos() const { return codigos_; }
    // The database file is held by another process (see mensagemBaseEmUso).
    bool emUso() const { return emUso_; }

private:
    QString mensagem_;
    int codigoSql_;
    CodigosMotor codigos_;
    bool emUso_;
};

// Firebird's error text in the normalised form ErroBanco carries.
QString normalizaMensagemServidor(const std::string &raw);

} // namespace qorva::db
