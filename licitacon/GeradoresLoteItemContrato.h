#pragma once

// The contract lote and item files LOTE_CON.txt and ITEM_CON.txt: the
// procurement lotes and items each contract of the scope covers, with the
// contracted quantities and values.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"

#include <QString>

namespace qorva::licitacon {

class ServicosLicitaCon;

// The statements: contracts with a registered procurement (CADLIC), valid
// from 2016 on, signed by the end date, with an event document, not sent,
// of the scope; only their items that belong to a lote. Lotes are summed per
// contract; both are ordered by modality, procurement year and number,
// contract year and number.
db::Sql ConsultaLOTE_CON(const ContextoLicitaCon &ctx);
db::Sql ConsultaITEM_CON(const ContextoLicitaCon &ctx);

// The record line of one row of each statement.
QString LinhaLOTE_CON(const db::Registro &r);
QString LinhaITEM_CON(const db::Registro &r);

// Write LOTE_CON.txt / ITEM_CON.txt, one line per row; an item without its
// number is written as item 0 with a finding for its contract.
void GeraLoteCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);
void GeraItemCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

} // namespace qorva::licitacon
