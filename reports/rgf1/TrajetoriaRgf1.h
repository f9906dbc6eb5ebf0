#pragma once

// The texts of the trajectory of return to the personnel-expenditure limit:
// its percentages and its deadline periods.

#include "ApuracaoRgf1.h"
#include "PedidoRgf1.h"

#include "Banco.h"
#include "Decimal.h"

#include <QString>

#include <vector>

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

// Brings every row of the previous year's database (when it answers) into
// the current one, each matched on its key, in one transaction that reserves
// the table (a wait past its limit is told); a failed save is undone without
// a word.
void CopiaTrajetoria(const ServicosRgf1 &servicos);
// The rows the trajectory keeps for the filter and layout of request ctx:
// the fiscal year's and, while that year (by servicos.hoje) is not over, the
// year before's; oldest first. None for a managing unit's filter, which
// keeps no trajectory.
std::vector<db::Registro> LinhasTrajetoria(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos);
// After run a of request ctx: the previous year's rows copied in, then, for
// the months that close a period, the excess of the share the run's rows
// hold over the maximum limit and its follow-up at the two deadlines. Reads
// and saves in one transaction that reserves the table (a wait past its
// limit is told); a failed save is undone silently.
void MontaTrajetoria(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ApuracaoRgf1 &a);

} // namespace qorva::rgf1
