/*
 * Binds the item names of a run to the functions that generate them, so the registry can find a
 * generator from its text name. The functions come from the included headers and share the shape
 * of a context plus the services object; nothing is generated here, since each call just hands
 * over a function.
 */
#include "GeraPAD.h"
#include "GeradoresAnteriores.h"
#include "GeradoresBalancete.h"
#include "GeradoresBVMOVANT.h"
#include "GeradoresContas.h"
#include "GeradoresDespesa.h"
#include "GeradoresDiario.h"
#include "GeradoresEmpenho.h"
#include "GeradoresReceita.h"
#include "GeradoresTabelas.h"

namespace qorva::pad {

// One line per generator, by item name; items not listed here are skipped by
// the run until their generator is written.
void RegistraGeradoresPAD(RegistroGeradoresPAD &registro)
{
    registro.registra(QStringLiteral("EMPENHO"), EMPENHO);
    registro.registra(QStringLiteral("LIQUIDAC"), LIQUIDAC);
    registro.registra(QStringLiteral("PAGAMENT"), PAGAMENT);
    // BAL_REC and RECEITA both take their tables from ReceitasDaExecucao, so a change to those
    // queries reaches both files.
    registro.registra(QStringLiteral("BAL_REC"), BAL_REC);
    registro.registra(QStringLiteral("RECEITA"), RECEITA);
    registro.registra(QStringLiteral("BAL_DESP"), BAL_DESP);
    registro.registra(QStringLiteral("DECRETO"), DECRETO);
    registro.registra(QStringLiteral("BAL_VER"), BAL_VER);
    registro.registra(QStringLiteral("BVER_ENC"), BVER_ENC);
    registro.registra(QStringLiteral("RD_EXTRA"), RD_EXTRA);
    registro.registra(QStringLiteral("ORGAO"), ORGAO);
    registro.registra(QStringLiteral("UNIORCAM"), UNIORCAM);
    registro.registra(QStringLiteral("FUNCAO"), FUNCAO);
    registro.registra(QStringLiteral("SUBFUNC"), SUBFUNC);
    registro.registra(QStringLiteral("PROGRAMA"), PROGRAMA);
    registro.registra(QStringLiteral("PROJATIV"), PROJATIV);
    registro.registra(QStringLiteral("RUBRICA"), RUBRICA);
    registro.registra(QStringLiteral("RECURSO"), RECURSO);
    registro.registra(QStringLiteral("CREDOR"), CREDOR);
    registro.registra(QStringLiteral("CTA_DISP"), CTA_DISP);
    registro.registra(QStringLiteral("CTA_OPER"), CTA_OPER);
    registro.registra(QStringLiteral("BREC_ANT"), BREC_ANT);
    registro.registra(QStringLiteral("REC_ANT"), REC_ANT);
    // The one item here with two entries: a preparation step and the generator below, tied by the
    // same name, so renaming one means renaming both.
    registro.registraPreparo(QStringLiteral("BRUB_ANT"), PreparaBRUB_ANT);
    registro.registra(QStringLiteral("BRUB_ANT"), BRUB_ANT);
    registro.registra(QStringLiteral("BVER_ANT"), BVER_ANT);
    // BVMOVANT takes a third argument, so the lambda fixes it at 2 to fit the two-argument shape.
    registro.registra(QStringLiteral("BVMOVANT"),
                      [](const ContextoPAD &ctx, ServicosPAD &exp) { BVMOVANT(ctx, exp, 2); });
    // Here the item name and the function name differ.
    registro.registra(QStringLiteral("TCE_4111"), DiarioComplementares);
}

} // namespace qorva::pad
