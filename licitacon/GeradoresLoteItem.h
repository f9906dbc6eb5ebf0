#pragma once

// The lote and item files LOTE.txt and ITEM.txt: every procurement of the
// scope reduced to lotes and items by the way it is judged (globally without
// lotes, globally by lote, item by item), with estimated and awarded values
// and the winner's document.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Database.h"

#include <QString>

namespace qorva::licitacon {

class TdmLicitacon;

// The union of the three award forms over CADPROLIC, as the derived table
// of the lote and item queries, for the procurements the run found
// (QORVA_LC_LOTE_ITEM). The description comes as DS_ESTREITO, a text of
// largura characters (no description may be longer).
enum class FormaSelecao { DadosLote, DadosItem };
db::Sql SelecaoItens(const ContextoLicitaCon &ctx, FormaSelecao forma, int largura);

// The data query (ordered by modality, year, number, lote and, for items,
// item number and estimated total, largest first). The header count is the
// number of groups of the data rows' count columns, plus one. largura bounds
// the descriptions for the union's sort (the generators measure it); 0 takes
// the column's full width.
db::Sql ConsultaLOTE(const ContextoLicitaCon &ctx, int largura = 0);
db::Sql ConsultaITEM(const ContextoLicitaCon &ctx, int largura = 0);

// Writes LOTE.txt / ITEM.txt: one line per lote or item (the first row of a
// repeated key), with the checks of the lote number and the winner's document.
void GeraLote(const ContextoLicitaCon &ctx, TdmLicitacon &dm);
void GeraItem(const ContextoLicitaCon &ctx, TdmLicitacon &dm);

} // namespace qorva::licitacon
