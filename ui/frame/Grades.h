#pragma once

// How the grids show what an accountant reads in them.

#include "Decimal.h"

#include <QString>

class QTableView;

namespace qorva {

// An amount as an accountant writes it: two decimals after a comma and the
// thousands apart by dots, "1.815.803,22", "-1.234,50".
QString ValorContabil(const Decimal &valor);

// Widens every column whose caption would be clipped so that the caption
// shows whole; wider columns stay as they are.
void AjustaCabecalhos(QTableView *grade);

} // namespace qorva
