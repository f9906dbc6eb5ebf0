#include "TdmLicitacon.h"

namespace qorva::licitacon {

// One line per generator, by name; files not listed here are skipped by the
// run until their generator is written. The sent-flag update joins here too.
void RegistraGeradoresLicitaCon(RegistroGeradoresLicitaCon & /*registro*/) {}

} // namespace qorva::licitacon
