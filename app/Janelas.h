#pragma once

#include "FrmAnexosLC101.h"
#include "Principal.h"

namespace qorva {

class Tdm;

// The windows the group bar opens, by button.
FabricasJanelas janelasDoPrograma(Tdm &dm);
// The annex windows the "LC 101" list opens, by class name.
JanelasAnexos janelasAnexos(Tdm &dm);

} // namespace qorva
