#include "GeraPAD.h"

namespace qorva::pad {

// One line per generator, by item name; items not listed here are skipped by
// the run until their generator is written.
void RegistraGeradoresPAD(RegistroGeradoresPAD & /*registro*/) {}

} // namespace qorva::pad
