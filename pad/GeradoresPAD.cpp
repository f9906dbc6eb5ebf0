#include "GeraPAD.h"
#include "GeradoresBalancete.h"
#include "GeradoresDespesa.h"
#include "GeradoresEmpenho.h"
#include "GeradoresReceita.h"

namespace qorva::pad {

// One line per generator, by item name; items not listed here are skipped by
// the run until their generator is written.
void RegistraGeradoresPAD(RegistroGeradoresPAD &registro)
{
    registro.registra(QStringLiteral("EMPENHO"), EMPENHO);
    registro.registra(QStringLiteral("LIQUIDAC"), LIQUIDAC);
    registro.registra(QStringLiteral("PAGAMENT"), PAGAMENT);
    registro.registra(QStringLiteral("BAL_REC"), BAL_REC);
    registro.registra(QStringLiteral("RECEITA"), RECEITA);
    registro.registra(QStringLiteral("BAL_DESP"), BAL_DESP);
    registro.registra(QStringLiteral("DECRETO"), DECRETO);
    registro.registra(QStringLiteral("BAL_VER"), BAL_VER);
    registro.registra(QStringLiteral("BVER_ENC"), BVER_ENC);
    registro.registra(QStringLiteral("RD_EXTRA"), RD_EXTRA);
}

} // namespace qorva::pad
