#include "Janelas.h"

namespace qorva {

WindowFactories janelasDoPrograma(Tdm &)
{
    // Windows join this table as they are built.
    return {};
}

} // namespace qorva
