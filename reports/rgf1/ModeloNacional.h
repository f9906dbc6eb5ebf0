#pragma once

// The national treasury's layout of the personnel-expenditure annex (layout
// "S", every state): catalogues of 2019, 2020 and 2021, their sums and the
// statements of their lines.

#include "MontaAnexoRgf1.h"

namespace qorva::rgf1::modelo_nacional {

const std::vector<LinhaCatalogo> &SetLinhasSTN2019();
const std::vector<LinhaCatalogo> &SetLinhasSTN2020();
const std::vector<LinhaCatalogo> &SetLinhasSTN2021();
const std::vector<FormulaSoma> &SetSomaSTN2019(); // 2019 and 2020
const std::vector<FormulaSoma> &SetSomaSTN2021();
InstrucaoLinha GetFiltroSTN2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                                int mesReferencia);
InstrucaoLinha GetFiltroSTN2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                                int mesReferencia);
InstrucaoLinha GetFiltroSTN2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                                int mesReferencia);

// The common code of an annex line (3 -> 1 ... 15 -> 11); 0 for any other line.
int CodigoComum(int codigoLinha);
// The previous year's pension-fund rule reaches the pension fund's entities
// for the consolidated and executive scopes and a unit of type 8; any other
// scope gets nothing.
bool PrevidenciaNoEscopo(const ContextoMontagem &ctx);
// The element condition of a line of 2019 in one pass; empty for any other line.
anexo::Condicao Condicao2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual);

} // namespace qorva::rgf1::modelo_nacional
