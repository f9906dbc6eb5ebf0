// The limit routines of the personnel-expenditure catalogues and the state
// steps of the engine's parameters, as rows of their dispatch tables.

#include "AnexoRgf1.h"

namespace qorva::rgf1 {

// The national routine (layout "S") and the other states' rows are added
// with their catalogues; until then the engine refuses those runs as having
// no model.
const std::vector<CelulaLimites> &TabelaLimites()
{
    // clang-format off
    static const std::vector<CelulaLimites> v = {
        {"*", "RS", "CALCULA_LIMITES_RS", &CALCULA_LIMITES_RS},
    };
    // clang-format on
    return v;
}

// Step 12 (RO's flags and links) and step 15 (PI's links) come with those
// states' catalogues.
const std::vector<CelulaPasso> &PassosEstaduais()
{
    static const std::vector<CelulaPasso> v = {};
    return v;
}

} // namespace qorva::rgf1
