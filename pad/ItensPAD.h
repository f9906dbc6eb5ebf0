#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::pad {

// When an item is written besides being ticked.
enum class CondicaoItem {
    Sempre,
    NaoTipo2,   // not for a single entity of type 2
    SoDezembro, // only when the period ends in December
};

// One item of the check list: its caption (the item's name), the files it
// writes, in order, and its condition.
struct ItemPAD {
    int indice;
    QString nome;
    QStringList arquivos;
    CondicaoItem condicao;
};

// The 27 items in the order the run writes them.
const std::vector<ItemPAD> &ItensPAD();
// The item of that name (letter case ignored), or nullptr.
const ItemPAD *ItemPorNome(const QString &nome);
// At most this many files per run (TCE_4111 writes three).
inline constexpr int kMaxArquivosPAD = 29;

// Previous-period items that read the previous year's files.
bool usaArquivosAnoAnterior(const QString &nome);
inline const QString kItemJournal = QStringLiteral("TCE_4111");

} // namespace qorva::pad
