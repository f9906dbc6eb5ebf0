#pragma once

#include "Principal.h"

namespace qorva {

class Tdm;

// The windows the group bar opens, by button.
WindowFactories janelasDoPrograma(Tdm &dm);

} // namespace qorva
