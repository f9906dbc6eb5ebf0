#pragma once

// The kind of period a fiscal-management report covers, and the last month
// of each period of a kind.

namespace qorva::relatorios {

enum class Periodicidade { Quadrimestre = 0, Semestre = 1 };

// The last month of a four-month (1, 2, 3) or half-year (1, 2) period.
int MesFinalDivida(bool semestre, int periodo);

} // namespace qorva::relatorios
