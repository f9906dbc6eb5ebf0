#pragma once

// The first four LicitaCon files: the persons that the later files refer to
// (PESSOAS), the councillors' file the court asks for and that goes empty
// (MEMBROCONS), the procurement commissions with their appointment documents
// saved beside the files (COMISSAO) and the commissions' members
// (MEMCOMISSAO).

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"

#include <QString>

namespace qorva::licitacon {

class ServicosLicitaCon;

// Suppliers that are commission members, bidders or quoted suppliers,
// appellants, contract parties or contract responsibles; each person once,
// ordered by name.
db::Sql ConsultaPESSOAS(const ContextoLicitaCon &ctx);
QString LinhaPESSOAS(const db::Registro &r);
void GeraPessoas(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// Header line only, line count 1.
void GeraMembroCons(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// Commissions judging procurements of the scope not yet sent.
db::Sql ConsultaCOMISSAO(const ContextoLicitaCon &ctx);
void GeraComissao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// Members of those commissions: all of a commission attached as a whole,
// only the named ones of a commission attached member by member.
db::Sql ConsultaMEMCOMISSAO(const ContextoLicitaCon &ctx);
QString LinhaMEMCOMISSAO(const db::Registro &r);
void GeraMemComissao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

// The appointment act's number and year: "123/2019" gives "123" and "2019".
QString NumeroAto(const QString &portaria);
QString AnoAto(const QString &portaria);

} // namespace qorva::licitacon
