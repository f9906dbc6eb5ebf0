#pragma once

#include <QString>

#include <vector>

namespace qorva::licitacon {

// One output file of the LicitaCon set, in the fixed order of the run.
struct ItemLicitaCon {
    QString arquivo;  // "PESSOAS.txt"
    QString legenda;  // the status caption, "1.1. PESSOAS "
    QString gerador;  // the generator's name, "GeraPessoas"

    // The file's name without extension: the TIPO of its findings.
    QString tipo() const;
};

inline constexpr int kTotalArquivosLicitaCon = 22;

// The 22 files in the order the run writes them.
const std::vector<ItemLicitaCon> &ItensLicitaCon();
// By generator name or by file name, ignoring case; null when unknown.
const ItemLicitaCon *ItemLicitaConPorNome(const QString &nome);

} // namespace qorva::licitacon
