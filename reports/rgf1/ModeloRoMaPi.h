#pragma once

// The court's layouts of RO, MA and PI for the personnel-expenditure annex:
// the national structure with each state's own deductions (RO: income tax
// withheld, community-health programmes and indemnities, each switched by a
// report flag; MA: income tax withheld; PI: health-programme personnel),
// catalogues of 2019 and of 2020/2021, their sums, the element tables and the
// statements of their lines, the revenue query of the tax lines included.

#include "MontaAnexoRgf1.h"

namespace qorva::rgf1::modelo_ro_ma_pi {

const std::vector<LinhaCatalogo> &SetLinhasRO2019();
const std::vector<LinhaCatalogo> &SetLinhasRO2020(); // 2020 and 2021
const std::vector<LinhaCatalogo> &SetLinhasMA2019();
const std::vector<LinhaCatalogo> &SetLinhasMA2020(); // 2020 and 2021
const std::vector<LinhaCatalogo> &SetLinhasPI2019();
const std::vector<LinhaCatalogo> &SetLinhasPI2020(); // 2020 and 2021
const std::vector<FormulaSoma> &SetSomaRO2019();     // RO 2019 and 2020
const std::vector<FormulaSoma> &SetSomaRO2021();
const std::vector<FormulaSoma> &SetSomaMA();
const std::vector<FormulaSoma> &SetSomaPI();

InstrucaoLinha GetFiltroRO2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroRO2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroRO2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroMA2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroMA2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia); // 2020 and 2021
InstrucaoLinha GetFiltroPI2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroPI2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia); // 2020 and 2021

// RO's optional lines are still counted (as 0) when their report flag is
// "N", but not printed: 16 (IRRF), 17 (PACS) and 18 (VERBAS).
bool LinhaOcultaRO(const ContextoMontagem &ctx, int codigo);

// The element condition of a common line (3 to 15 but 6 and 11) of a state
// ("RO", "MA" or "PI") and exercise in one pass; empty for any other line.
anexo::Condicao CondicaoElemento(const ContextoMontagem &ctx, const QString &uf, int ano, int codigoLinha,
                                 bool filtroAnoAtual);

} // namespace qorva::rgf1::modelo_ro_ma_pi
