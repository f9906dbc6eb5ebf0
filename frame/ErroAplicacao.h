#pragma once

#include <QString>
#include <stdexcept>

namespace qorva {

// A failure with a message meant for the user, in Portuguese.
class ErroAplicacao : public std::runtime_error {
public:
    explicit ErroAplicacao(const QString &message) : std::runtime_error(message.toStdString()), mensagem_(message) {}
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The program must end: the user has already been told why.
class ErroFatal : public ErroAplicacao {
public:
    using ErroAplicacao::ErroAplicacao;
};

// The user cancelled: the run stops and nothing is shown for it.
class AbortoSilencioso : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// An error of a data set (a missing field, a closed data set...), as the
// platform's data-access layer words it.
class ErroConjuntoDados : public ErroAplicacao {
public:
    using ErroAplicacao::ErroAplicacao;
};

} // namespace qorva
