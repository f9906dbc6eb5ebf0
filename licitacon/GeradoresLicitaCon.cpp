#include "Enviados.h"
#include "GeradoresLicitacao.h"
#include "TdmLicitacon.h"

namespace qorva::licitacon {

// One line per generator, by name; files not listed here are skipped by the
// run until their generator is written. The sent-flag update joins here too.
void RegistraGeradoresLicitaCon(RegistroGeradoresLicitaCon &registro)
{
    registro.registra(QStringLiteral("GeraLicitacao"), GeraLicitacao);
    registro.registraMarcaEnviados(MarcaEnviados);
}

} // namespace qorva::licitacon
