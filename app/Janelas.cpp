#include "Janelas.h"

#include "FrmParametros.h"

namespace qorva {

WindowFactories janelasDoPrograma(Tdm &dm)
{
    // Windows join this table as they are built.
    return {
        {QStringLiteral("ParametrosSpeedButton"), [&dm](QWidget *parent) { return new TFrmParametros(dm, parent); }},
    };
}

} // namespace qorva
