#pragma once

// The proposal files PROPOSTA.txt, LOTE_PROP.txt and ITEM_PROP.txt: the
// bidders' proposals of every procurement of the scope (direct contracting
// and adhesions have none), once per bidder, per bidder and lote, and per
// bidder and item. These files have no checks.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Database.h"

#include <QString>

namespace qorva::licitacon {

class TdmLicitacon;

// The statements, ordered by modality, year and number.
db::Sql ConsultaPROPOSTA(const ContextoLicitaCon &ctx);
db::Sql ConsultaLOTE_PROP(const ContextoLicitaCon &ctx);
db::Sql ConsultaITEM_PROP(const ContextoLicitaCon &ctx);

// The record line of one statement row for a layout version, from a row
// object or a typed row.
QString LinhaPROPOSTA(const db::Row &r, const QString &layout);
QString LinhaPROPOSTA(const db::LinhaTipada &r, const QString &layout);
QString LinhaLOTE_PROP(const db::Row &r, const QString &layout);
QString LinhaLOTE_PROP(const db::LinhaTipada &r, const QString &layout);
QString LinhaITEM_PROP(const db::Row &r, const QString &layout);
QString LinhaITEM_PROP(const db::LinhaTipada &r, const QString &layout);

void GeraProposta(const ContextoLicitaCon &ctx, TdmLicitacon &dm);
void GeraLoteProp(const ContextoLicitaCon &ctx, TdmLicitacon &dm);
void GeraItemProp(const ContextoLicitaCon &ctx, TdmLicitacon &dm);

} // namespace qorva::licitacon
