/*
 * Builds the two tables that turn a string key into a window. Each entry is a lambda that creates
 * its window only when called, so filling a table constructs none. executaPrograma hands the first
 * table to the main window, and that table's btnRelLC101 entry passes the second one on to the
 * annex list it opens. The lambdas hold a reference to the data module, which therefore has to
 * outlive both tables; executaPrograma ensures this by declaring it before the main window.
 */
#include "Janelas.h"

#include "FrmAnexosRGF.h"
#include "FrmCadastro.h"
#include "FrmGeraArquivoTXT.h"
#include "FrmCadastroMaterial.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "FrmNumContabil.h"
#include "FrmParametros.h"
#include "FrmRGF01_ENTE.h"
#include "FrmRREO_RCL_Anexo3.h"
#include "FrmRelacionamentos.h"
#include "FrmRelatoriosAnexos.h"

namespace qorva {

// Capturing dm by reference stays valid after the return, because it refers to the caller's Tdm
// and not to the parameter. The btnRelLC101 entry calls janelasAnexos inside its lambda, so the
// annex table is built afresh at each opening.
FabricasJanelas janelasDoPrograma(Tdm &dm)
{
    // Windows join this table as they are built.
    return {
        {QStringLiteral("ParametrosSpeedButton"), [&dm](QWidget *parent) { return new TFrmParametros(dm, parent); }},
        {QStringLiteral("SpeedButton3"), [&dm](QWidget *parent) { return new TfrmGeraArquivoTXT(dm, parent); }},
        {QStringLiteral("SpeedButton1"), [&dm](QWidget *parent) { return new TFrmCadastro(dm, parent); }},
        {QStringLiteral("SequenciaContabilSpeedButton"),
         [&dm](QWidget *parent) { return new TFrmNumContabil(dm, parent); }},
        {QStringLiteral("btnOrgao"), [&dm](QWidget *parent) { return new TFrmRelacionaUniOrcam(dm, parent); }},
        {QStringLiteral("BtnConfigRec"), [&dm](QWidget *parent) { return new TFrmRelacionaRecUniOrcam(dm, parent); }},
        {QStringLiteral("BtnConfigEnt"), [&dm](QWidget *parent) { return new TFrmRelacionaEntUniOrcam(dm, parent); }},
        {QStringLiteral("btn_unidmed"), [&dm](QWidget *parent) { return new TFrmCadastroMaterial(dm, parent); }},
        {QStringLiteral("SmGeraTXT"),
         [&dm](QWidget *parent) { return new TfrmGeraArquivoTXTLicitaCon(dm, parent); }},
        {QStringLiteral("btnRelLC101"),
         [&dm](QWidget *parent) { return new TFrmAnexosLC101(janelasAnexos(dm), parent); }},
        {QStringLiteral("btnRelSaude"), [&dm](QWidget *parent) { return new TFrmRelSaude(dm, parent); }},
        {QStringLiteral("btnRelEnsino"), [&dm](QWidget *parent) { return new TFrmRelEnsino(dm, parent); }},
        {QStringLiteral("btnRelOutros"), [&dm](QWidget *parent) { return new TFrmRelOutros(dm, parent); }},
    };
}

// Each key repeats the name of the class its lambda creates, but as plain text: renaming a class
// leaves the key unchanged and the compiler does not notice.
JanelasAnexos janelasAnexos(Tdm &dm)
{
    // Annex windows join this table as they are built; until then their rows
    // are shown disabled.
    return {
        {QStringLiteral("TFrmRREO_RCL_Anexo3"),
         [&dm](QWidget *parent) -> QDialog * { return new TFrmRREO_RCL_Anexo3(dm, parent); }},
        {QStringLiteral("TFrmAnexo4"), [&dm](QWidget *parent) { return new TFrmAnexo4(dm, parent); }},
        {QStringLiteral("TFrmRGF01_ENTE"), [&dm](QWidget *parent) { return new TFrmRGF01_ENTE(dm, parent); }},
        {QStringLiteral("TFrmRGFDispCaixa"), [&dm](QWidget *parent) { return new TFrmRGFDispCaixa(dm, parent); }},
        {QStringLiteral("TFrmRGF_DividaConsolidada"),
         [&dm](QWidget *parent) { return new TFrmRGF_DividaConsolidada(dm, parent); }},
        {QStringLiteral("TFrmRGF_Garantia"), [&dm](QWidget *parent) { return new TFrmRGF_Garantia(dm, parent); }},
        {QStringLiteral("TFrmRGF_OperCredito"),
         [&dm](QWidget *parent) { return new TFrmRGF_OperCredito(dm, parent); }},
        {QStringLiteral("TFrmRGF_Restos"), [&dm](QWidget *parent) { return new TFrmRGF_Restos(dm, parent); }},
    };
}

} // namespace qorva
