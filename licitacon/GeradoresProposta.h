#pragma once

// The proposal files PROPOSTA.txt, LOTE_PROP.txt and ITEM_PROP.txt: the
// bidders' proposals of every procurement of the scope (direct contracting
// and adhesions have none), once per bidder, per bidder and lote, and per
// bidder and item. These files have no checks.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"

#include <QString>

namespace qorva::licitacon {

class ServicosLicitaCon;

// The bids of both the lote and the item proposal files, every bid of the
// last session's award status rows with the columns of both
// (QORVA_LC_LANCES's, in its order). The run fills QORVA_LC_LANCES with them
// once (PreparaLancesLicitaCon), in its snapshot after
// PreparaEventosLicitaCon; both files read that table.
db::Sql SelecaoLances(const ContextoLicitaCon &ctx);
void PreparaLancesLicitaCon(db::Conexao &db, const ContextoLicitaCon &ctx);

// The statements, ordered by modality, year and number; the lote and item
// ones over QORVA_LC_LANCES.
db::Sql ConsultaPROPOSTA(const ContextoLicitaCon &ctx);
db::Sql ConsultaLOTE_PROP();
db::Sql ConsultaITEM_PROP();

// The record line of one statement row for a layout version, from a row
// object or a typed row.
QString LinhaPROPOSTA(const db::Registro &r, LayoutLicitaCon layout);
QString LinhaPROPOSTA(const db::LinhaTipada &r, LayoutLicitaCon layout);
QString LinhaLOTE_PROP(const db::Registro &r, LayoutLicitaCon layout);
QString LinhaLOTE_PROP(const db::LinhaTipada &r, LayoutLicitaCon layout);
QString LinhaITEM_PROP(const db::Registro &r, LayoutLicitaCon layout);
QString LinhaITEM_PROP(const db::LinhaTipada &r, LayoutLicitaCon layout);

void GeraProposta(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);
void GeraLoteProp(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);
void GeraItemProp(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

} // namespace qorva::licitacon
