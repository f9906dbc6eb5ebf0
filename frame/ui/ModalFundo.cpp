/*
 * Runs a dialog modally; a null pointer gives 0.
 */
#include "Principal.h"

#include <QDialog>

namespace qorva {

int MostraModalFundo(QDialog *dialog)
{
    return dialog ? dialog->exec() : 0;
}

} // namespace qorva
