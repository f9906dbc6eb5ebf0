#pragma once

#include "AguardeVista.h"

#include <QApplication>
#include <QWidget>

namespace qorva::test {

// How many "please wait" windows are open.
inline int aguardes()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<TfrmAguardeVista *>(w) != nullptr;
    return n;
}

} // namespace qorva::test
