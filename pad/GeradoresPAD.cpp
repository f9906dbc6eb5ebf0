#include "GeraPAD.h"
#include "GeradoresEmpenho.h"

namespace qorva::pad {

// One line per generator, by item name; items not listed here are skipped by
// the run until their generator is written.
void RegistraGeradoresPAD(RegistroGeradoresPAD &registro)
{
    registro.registra(QStringLiteral("EMPENHO"), EMPENHO);
    registro.registra(QStringLiteral("LIQUIDAC"), LIQUIDAC);
    registro.registra(QStringLiteral("PAGAMENT"), PAGAMENT);
}

} // namespace qorva::pad
