#pragma once

#include <functional>

namespace qorva {

class Tdm;
class TFrmPrincipalRS;

// The life of the program: data modules, the schema gate, the main window and
// its loop, and the way out. aposAbrir runs once the main window is shown,
// before the loop (scripted runs of the program).
int executaPrograma(int argc, char *argv[],
                    const std::function<void(Tdm &, TFrmPrincipalRS &)> &aposAbrir = {});

} // namespace qorva
