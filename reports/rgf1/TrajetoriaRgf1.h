#pragma once

// The texts of the trajectory of return to the personnel-expenditure limit:
// its percentages and its deadline periods.

#include "Decimal.h"

#include <QString>

namespace qorva::rgf1 {

// A percentage as the trajectory stores it: the number in its shortest form,
// a comma before the decimals, then "%" ("54%", "3,75%", "-0,5%"). A text
// longer than the six characters of its column is written with one decimal,
// then with none (half away from zero).
QString TextoPercentual(const Decimal &valor);

// The two deadline periods of an excess found in period b (1, 2 or 3) of
// year ano: each a period number and its year, "/" between them. pib "S"
// moves both one period later; "N" or empty keeps them; any other value, or
// another period, gives an empty text.
QString PrazoTrajetoria(int b, int ano, const QString &pib);

} // namespace qorva::rgf1
