#pragma once

// Runs a step whose failure the user is told of through the database-error
// translator; only the end of the program goes on up.

#include "ErroAplicacao.h"
#include "ErroBanco.h"
#include "TrataErro.h"

#include <exception>

namespace qorva {

// False when f failed (the failure already shown).
template <class F>
bool semFalha(F &&f)
{
    try {
        f();
        return true;
    } catch (const ErroFatal &) {
        throw;
    } catch (const db::ErroBanco &e) {
        TrataErroBanco(e.mensagem());
    } catch (const ErroAplicacao &e) {
        TrataErroBanco(e.mensagem());
    } catch (const std::exception &e) {
        TrataErroBanco(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace qorva
