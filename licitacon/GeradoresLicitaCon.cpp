/*
 * Fills the registry it is handed, tying each generator's name to the function that writes that
 * file, and gives it the sent-flag update by a separate call. Nothing is generated here and no
 * state is kept: the run calls the functions later with its context and services. GeraLicitacao,
 * GeraLote and GeraItem look up their own item by the same name when they open their file, so a
 * renamed entry has to change in both places.
 */
#include "Enviados.h"
#include "GeradoresAlteracao.h"
#include "GeradoresContrato.h"
#include "GeradoresLicitacao.h"
#include "GeradoresLoteItem.h"
#include "GeradoresLoteItemContrato.h"
#include "GeradoresProposta.h"
#include "GeradoresPessoas.h"
#include "GeradoresSatelites.h"
#include "TdmLicitacon.h"

namespace qorva::licitacon {

// One line per generator, by name; files not listed here are skipped by the
// run until their generator is written. The sent-flag update joins here too.
void RegistraGeradoresLicitaCon(RegistroGeradoresLicitaCon &registro)
{
    // The name is plain text that the compiler does not compare with the function beside it: a
    // misspelt or swapped pair still builds.
    registro.registra(QStringLiteral("GeraPessoas"), GeraPessoas);
    registro.registra(QStringLiteral("GeraMembroCons"), GeraMembroCons);
    registro.registra(QStringLiteral("GeraComissao"), GeraComissao);
    registro.registra(QStringLiteral("GeraMemComissao"), GeraMemComissao);
    registro.registra(QStringLiteral("GeraLicitacao"), GeraLicitacao);
    registro.registra(QStringLiteral("GeraLicitante"), GeraLicitante);
    registro.registra(QStringLiteral("GeraDotacaoLic"), GeraDotacaoLic);
    registro.registra(QStringLiteral("GeraEventoLic"), GeraEventoLic);
    registro.registra(QStringLiteral("GeraDocumentoLic"), GeraDocumentoLic);
    registro.registra(QStringLiteral("GeraLote"), GeraLote);
    registro.registra(QStringLiteral("GeraItem"), GeraItem);
    registro.registra(QStringLiteral("GeraProposta"), GeraProposta);
    registro.registra(QStringLiteral("GeraLoteProp"), GeraLoteProp);
    registro.registra(QStringLiteral("GeraItemProp"), GeraItemProp);
    registro.registra(QStringLiteral("GeraContrato"), GeraContrato);
    registro.registra(QStringLiteral("GeraDotacaoCon"), GeraDotacaoCon);
    registro.registra(QStringLiteral("GeraEventoCon"), GeraEventoCon);
    registro.registra(QStringLiteral("GeraDocumentoCon"), GeraDocumentoCon);
    registro.registra(QStringLiteral("GeraResponsavelCon"), GeraResponsavelCon);
    registro.registra(QStringLiteral("GeraLoteCon"), GeraLoteCon);
    registro.registra(QStringLiteral("GeraItemCon"), GeraItemCon);
    registro.registra(QStringLiteral("GeraAlteracao"), GeraAlteracao);
    // The lambda captures nothing, so it may outlive this call, and it drops whatever
    // MarcaEnviados may return.
    registro.registraMarcaEnviados(
        [](const ContextoLicitaCon &ctx, db::Conexao &db, const SelecaoEnviados &s) { MarcaEnviados(ctx, db, s); });
}

} // namespace qorva::licitacon
