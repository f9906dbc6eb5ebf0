#pragma once

// The limit routines of the personnel-expenditure catalogues: the current
// net revenue with its amendment and adjusted lines, the total personnel
// expenditure with its share and the three limits, written into the run's
// rows from what the run hands them.

#include "LinhaRgf1.h"
#include "ModeloRgf1.h"

#include "Decimal.h"

#include <QString>

#include <functional>
#include <optional>

namespace qorva::rgf1 {

// What a limit routine reads of its run.
struct EntradaLimites {
    // Column CAMPO_VALOR of line codigo of the stored current-net-revenue
    // rows of the run's month (in the run's unit); nullopt when there is no
    // such row.
    std::function<std::optional<Decimal>(int codigo, rcl::Layout layout)> valorRcl;
    // The individual and the group amendment transfers of the twelve-month
    // window, in the run's unit; read only when the catalogue has their line.
    std::function<Decimal()> emendasIndividuais;
    std::function<Decimal()> emendasBancada;
    CodigosLimites codigos{};
    BaseLimites base = BaseLimites::Ajustada;
    // The limits' percentages of the run's filter.
    Decimal maximo;
    Decimal prudencial;
    Decimal alerta;
};

// Column campo ("MES1" .. "MES12", "RNPROC", "TOTAL", "VALOR", "PERC1") of
// the row of line codigo; 0 for a code the rows lack or a null. Any other
// column throws std::invalid_argument.
Decimal ValorDaLinha(const LinhasRgf1 &linhas, int codigo, const QString &campo);
// Sets VALOR and PERC1 of line codigo, each brought to 2 decimals (half
// away from zero); a code the rows lack is skipped.
void DefineLinha(LinhasRgf1 &linhas, int codigo, const std::optional<Decimal> &valor,
                 const std::optional<Decimal> &perc);

// RS (the court's RS catalogue), and every other catalogue's by the codes
// and base it is handed.
void CALCULA_LIMITES_RS(const EntradaLimites &e, LinhasRgf1 &linhas, const Decimal &rcl);
void CALCULA_LIMITES(const EntradaLimites &e, LinhasRgf1 &linhas, const Decimal &rcl);

} // namespace qorva::rgf1
