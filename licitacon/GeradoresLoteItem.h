#pragma once

// The lote and item files LOTE.txt and ITEM.txt: every procurement of the
// scope reduced to lotes and items by the way it is judged (globally without
// lotes, globally by lote, item by item), with estimated and awarded values
// and the winner's document.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"

#include <QString>

namespace qorva::licitacon {

class ServicosLicitaCon;

// The rows of both files, as the union of the award forms over CADPROLIC
// for the procurements the run found (QORVA_LC_LOTE_ITEM), every item row
// with the columns of both (QORVA_LC_ITENS's, in its order). The run fills
// QORVA_LC_ITENS with them once (PreparaItensLicitaCon), in its snapshot
// after PreparaEventosLicitaCon; both files read that table.
db::Sql SelecaoItens(const ContextoLicitaCon &ctx);
void PreparaItensLicitaCon(db::Conexao &db, const ContextoLicitaCon &ctx);

// The data query over QORVA_LC_ITENS: its rows on the file's columns, in
// one sort by modality, year, number, lote and, for items, item (numeric),
// then the file's other columns. The generator drops the repeated rows, adds
// up each group and orders the groups of one lote (item) by their estimated
// total, least first (largest first for items). The header count is the
// number of groups of the lines' count columns, plus one. largura bounds the
// descriptions for the sort (the generators measure it); 0 takes the
// column's full width.
db::Sql ConsultaLOTE(int largura = 0);
db::Sql ConsultaITEM(int largura = 0);

// Writes LOTE.txt / ITEM.txt: one line per lote or item (the first row of a
// repeated key), with the checks of the lote number and the winner's document.
void GeraLote(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);
void GeraItem(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

} // namespace qorva::licitacon
