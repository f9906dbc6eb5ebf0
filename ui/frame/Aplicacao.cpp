/*
 * Names the program, puts it in Portuguese and wraps event delivery so that exceptions go to
 * AppException.
 */
#include "Aplicacao.h"

#include "DialogosQt.h"
#include "TrataErro.h"

namespace qorva {

Aplicacao::Aplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("QORVA"));
    setApplicationDisplayName(QStringLiteral("QORVA"));
    adotaPortugues();
}

bool Aplicacao::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        AppException(std::current_exception());
        // The event counts as not handled, and the event loop carries on.
        return false;
    }
}

} // namespace qorva
