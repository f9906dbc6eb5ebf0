#pragma once

// Conversions: amounts and dates as the text of a field, rounding, and the
// "S"/"N" flags. None of them looks at the machine locale: a decimal
// separator is always passed in (default ',').

#include "Decimal.h"

#include <QDate>
#include <QString>

namespace qorva {

// --- Numbers and dates -----------------------------------------------------

// Fixed-point text with exactly casas decimals (0 to 18), at most 18
// significant digits, a half in the last place rounded away from zero, no
// thousands separator. More than 18 integer digits give exponent form ("1E20").
QString FormataDecimal(const Decimal &valor, int casas, QChar separador = QLatin1Char(','));
// For display only (an amount or percentage that is computed or written is a
// Decimal): a double is taken by its shortest round-trip text, so 1.005 is
// 1.005 and rounds to "1,01" rather than to the binary value just below it.
QString FormataDecimal(double valor, int casas, QChar separador = QLatin1Char(','));
// FormataDecimal read back as a number.
Decimal Arredonda(const Decimal &valor, int casas);
// For display only, as above.
double Arredonda(double valor, int casas);

// "ddmmyyyy". A null date stands for the platform's zero date and gives "30121899".
QString DataDDMMAAAA(const QDate &data);
// Number of days of the month; a month above 12 (or below 1) gives 31, as the
// day before the first of January does.
int UltimoDiaMes(int mes, int ano);

// --- Flags -----------------------------------------------------------------

QString BoolToSN(bool valor);
// True exactly for "S" (case-sensitive, no trimming).
bool SNToBool(const QString &texto);

} // namespace qorva
