#pragma once

// The procurement file LICITACAO.txt: one line per procurement of the scope
// not yet sent (and per commission attached to it), with its modality,
// commission, process, object type, phase, criterion, legal basis, amounts,
// dates, and the tail that the layout version asks for.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"

#include <QString>

namespace qorva::licitacon {

class ServicosLicitaCon;

// The statement: procurements dated up to the end date, of LicAno or later,
// with a document-bearing event, not sent, of the scope; ordered by
// modality, year and number.
db::Sql ConsultaLICITACAO(const ContextoLicitaCon &ctx);

// The record line of one statement row for a layout version.
QString LinhaLICITACAO(const db::Registro &r, LayoutLicitaCon layout);
QString LinhaLICITACAO(const db::LinhaTipada &r, LayoutLicitaCon layout);

// Writes LICITACAO.txt with its checks (LIC01, LIC02).
void GeraLicitacao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

} // namespace qorva::licitacon
