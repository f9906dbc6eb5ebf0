#pragma once

// The court's layout of GO for the personnel-expenditure annex: the national
// annex condensed (active, inactive and outsourced personnel one line each,
// the four national deductions) with the net-revenue group 11 to 15.

#include "MontaAnexoRgf1.h"

namespace qorva::rgf1::modelo_go {

const std::vector<LinhaCatalogo> &SetLinhasGO2019();
const std::vector<LinhaCatalogo> &SetLinhasGO2020(); // 2020 and 2021
const std::vector<FormulaSoma> &SetSomaGO();
InstrucaoLinha GetFiltroGO2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroGO2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia); // 2020 and 2021

// The element condition of a line (2, 3, 4, 6 to 9) as a union of
// conditions, each with its own exclusions; empty for any other line.
// ano2019 picks the 2019 member, else the 2020 one.
std::vector<anexo::Condicao> CondicaoElemento(const ContextoMontagem &ctx, bool ano2019, int codigoLinha,
                                              bool filtroAnoAtual);

} // namespace qorva::rgf1::modelo_go
