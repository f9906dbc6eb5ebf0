#pragma once

// The contract files: CONTRATO (the contract), DOTACAO_CON (its budget
// lines), EVENTO_CON (its events), DOCUMENTO_CON (the documents of those
// events, saved as files beside the text files) and RESPONSAVEL_CON (the
// people responsible for it). A contract is taken when signed up to the end
// date, with an event carrying a document type, not yet sent and of the
// scope; it reaches its procurement through CADLICITACAO, with or without a
// CADLIC row.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"

#include <QString>

namespace qorva::licitacon {

class ServicosLicitaCon;

db::Sql ConsultaCONTRATO(const ContextoLicitaCon &ctx);
QString LinhaCONTRATO(const db::Registro &r, LayoutLicitaCon layout);
void GeraContrato(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

db::Sql ConsultaDOTACAO_CON(const ContextoLicitaCon &ctx);
QString LinhaDOTACAO_CON(const db::Registro &r);
void GeraDotacaoCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

db::Sql ConsultaEVENTO_CON(const ContextoLicitaCon &ctx);
QString LinhaEVENTO_CON(const db::Registro &r);
void GeraEventoCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

db::Sql ConsultaDOCUMENTO_CON(const ContextoLicitaCon &ctx);
QString LinhaDOCUMENTO_CON(const db::LinhaTipada &r, const QString &nomeDocumento);
void GeraDocumentoCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

db::Sql ConsultaRESPONSAVEL_CON(const ContextoLicitaCon &ctx);
QString LinhaRESPONSAVEL_CON(const db::Registro &r, LayoutLicitaCon layout);
void GeraResponsavelCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// Pieces shared by the contract statements (also the amendment file's).
// A contract reaches its procurement through CADLICITACAO x, and the CADLIC
// row z is there when the procurement is registered and missing when it is
// not: one pass serves both ways instead of a union of two, each column that
// differs taking its value by z's presence (PorRamoLicitacao). c: the
// contract alias.
QString JuncaoLicitacaoContrato(const QString &c);
// The expression registrado when the procurement has its CADLIC row z, else semCadlic.
QString PorRamoLicitacao(const QString &registrado, const QString &semCadlic);
// The procurement number as the files write it: the integer of the text
// ("000123" gives "123", empty gives "0"); a text that is not a whole
// number raises an ErroAplicacao naming the contract.
QString NumeroLicitacaoContrato(const QString &numero, const QString &contrato);

// Whole days of the validity as signed; empty when either date is missing.
QString DiasVigencia(const QDate &inicio, const QDate &fim);

} // namespace qorva::licitacon
