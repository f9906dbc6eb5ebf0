#pragma once

// Files that hang on the procurement record: LICITANTE.txt (its bidders),
// DOTACAO_LIC.txt (the budget lines that fund it), EVENTO_LIC.txt (the events
// it registered for the court, with the appeal data of appeal events) and
// DOCUMENTO_LIC.txt (the documents of those events, each also saved beside
// the output files).

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"

#include <QString>

namespace qorva::licitacon {

class ServicosLicitaCon;

// The bidders of the procurements opened up to the end date (DTREAL), of
// LicAno or later, with a document-bearing event, not sent, of the scope,
// PRD, PRI and RPO left out; ordered by modality, year and number.
db::Sql ConsultaLICITANTE(const ContextoLicitaCon &ctx);
QString LinhaLICITANTE(const db::LinhaTipada &r);
// Writes LICITANTE.txt with its checks (LCE04, LCE05, LCE08).
void GeraLicitante(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// The budget lines funding the procurements opened up to the end date, over
// the three ways a procurement is judged; ordered by nature of expense, year
// and number.
db::Sql ConsultaDOTACAO_LIC(const ContextoLicitaCon &ctx);
// recursoPeloCodigo (the context's): the resource code, else the resource
// group's third character and the resource code.
QString LinhaDOTACAO_LIC(const db::LinhaTipada &r, bool recursoPeloCodigo);
// Writes DOTACAO_LIC.txt with its checks (LDT04 to LDT06).
void GeraDotacaoLic(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// Every event of type "L" with an event type, of the procurements dated up to
// the end date, of LicAno or later, with a document-bearing event, not sent,
// of the scope; ordered by publication vehicle, year and number.
db::Sql ConsultaEVENTO_LIC(const ContextoLicitaCon &ctx);
// The record line of one row for a layout version.
QString LinhaEVENTO_LIC(const db::LinhaTipada &r, LayoutLicitaCon layout);
// Writes EVENTO_LIC.txt with the appeal checks (20303).
void GeraEventoLic(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// The documents of the events with a phase, closing events left out; ordered
// by modality, year and number. Carries the attached file (ARQDIGITAL).
db::Sql ConsultaDOCUMENTO_LIC(const ContextoLicitaCon &ctx);
// The record carries nomeDocumento, the name the document was saved under.
QString LinhaDOCUMENTO_LIC(const db::LinhaTipada &r, const QString &nomeDocumento);
// Writes DOCUMENTO_LIC.txt and saves each non-empty document under its name.
void GeraDocumentoLic(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

} // namespace qorva::licitacon
