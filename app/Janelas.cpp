#include "Janelas.h"

#include "FrmGeraArquivoTXT.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "FrmParametros.h"

namespace qorva {

WindowFactories janelasDoPrograma(Tdm &dm)
{
    // Windows join this table as they are built.
    return {
        {QStringLiteral("ParametrosSpeedButton"), [&dm](QWidget *parent) { return new TFrmParametros(dm, parent); }},
        {QStringLiteral("SpeedButton3"), [&dm](QWidget *parent) { return new TfrmGeraArquivoTXT(dm, parent); }},
        {QStringLiteral("SmGeraTXT"),
         [&dm](QWidget *parent) { return new TfrmGeraArquivoTXTLicitaCon(dm, parent); }},
    };
}

} // namespace qorva
