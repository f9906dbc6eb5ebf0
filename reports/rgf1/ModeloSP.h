#pragma once

// The court's layout of SP for the personnel-expenditure annex: catalogues
// of 2019, 2020 (layouts "N" and "X") and 2021, their sums, the element
// tables and the statements of their lines.

#include "MontaAnexoRgf1.h"

namespace qorva::rgf1::modelo_sp {

const std::vector<LinhaCatalogo> &SetLinhasSP2019();
const std::vector<LinhaCatalogo> &SetLinhasSP2020();
const std::vector<LinhaCatalogo> &SetLinhasSP2020LayoutX();
const std::vector<LinhaCatalogo> &SetLinhasSP2021();
const std::vector<FormulaSoma> &SetSomaSP2019(); // also SetSomaSP2020 and SetSomaSP2021
const std::vector<FormulaSoma> &SetSomaSP2020LayoutX();
InstrucaoLinha GetFiltroSP2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroSP2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroSP2020LayoutX(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual,
                                      rcl::Passada passada, int mesReferencia);
InstrucaoLinha GetFiltroSP2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);

// The tables of element conditions, by exercise and column.
enum class Coluna {
    Anterior, // filtroAnoAtual false
    Atual,    // filtroAnoAtual true (2020 "N": the early list, months 1 to 8)
    Tardia,   // 2020 "N", filtroAnoAtual true: the late list, months 9 to 12
};
enum class Tabela { A2019, A2020N, A2020X, A2021 };
// The element condition of a line; empty for a line the table lacks.
anexo::Condicao CondicaoElemento(Tabela tabela, Coluna coluna, int codigoLinha);
// One pattern with its braces written out, in order: "3.1.{90,91}.{07,13}%"
// gives 3.1.90.07%, 3.1.90.13%, 3.1.91.07%, 3.1.91.13%.
std::vector<QString> Expande(const QString &padrao);

} // namespace qorva::rgf1::modelo_sp
