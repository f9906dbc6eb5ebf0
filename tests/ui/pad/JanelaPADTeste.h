#pragma once

// The PAD window as its tests open it: the program's exit and the entity and
// group pickers do nothing, and the window is shown.

#include "FrmGeraArquivoTXT.h"

#include <memory>
#include <optional>

namespace qorva::test {

inline std::unique_ptr<TfrmGeraArquivoTXT> janelaPAD(Tdm &dm)
{
    auto w = std::make_unique<TfrmGeraArquivoTXT>(dm);
    w->encerraPrograma = [] {};
    w->escolheEntidade = [](QWidget *) { return std::optional<TfrmGeraArquivoTXT::Escolha>(); };
    w->escolheGrupo = [](QWidget *) { return std::optional<TfrmGeraArquivoTXT::Escolha>(); };
    w->show();
    return w;
}

} // namespace qorva::test
