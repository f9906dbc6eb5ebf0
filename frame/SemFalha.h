#pragma once

// Runs a step whose failure the user is told of through the database-error
// translator; only the end of the program goes on up.

#include "AppError.h"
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
    } catch (const FatalError &) {
        throw;
    } catch (const db::ErroBanco &e) {
        TrataErroBanco(e.mensagem());
    } catch (const AppError &e) {
        TrataErroBanco(e.message());
    } catch (const std::exception &e) {
        TrataErroBanco(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace qorva
