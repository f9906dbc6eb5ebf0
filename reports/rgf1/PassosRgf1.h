#pragma once

// The state steps of the personnel engine's parameters: what RO's report
// flags and PI's link files tell the builder, read from the run's databases.
// A step keeps nothing and writes nothing: it returns what it found, or the
// message that refuses the run.

#include "LinhaRgf1.h"

#include "Database.h"

#include <QString>

#include <optional>

namespace qorva::rgf1 {

// What a state step reads.
struct FontesPasso {
    db::Database &conexao;
    db::Database *anterior; // the previous year's database when it answers for the window; nullptr otherwise
    int ano;                // the exercise
    QString pastaPrograma;  // where stored files are looked for on disk first
};

// What a state step found for the builder's context.
struct AchadosEstaduais {
    QString recusa; // the message that refuses the run; empty when it may go on
    // RO's report flags (see rcl::BandeiraSN) and the PACS/PSF measured as
    // revenue; unset when PARAMSTN has no row.
    std::optional<bool> IRRF;
    std::optional<bool> PACS;
    std::optional<bool> VERBAS;
    bool PACS_RECEITA = false;
    std::optional<ListaVinculos> pacs2018; // RO 2019: the previous year's links of the PACS
    std::optional<ListaVinculos> piNovo;   // PI: the current year's links
    std::optional<ListaVinculos> piAntigo; // PI: the previous year's links

    // The context with what was found.
    ContextoRgf1 aplicadoA(ContextoRgf1 ctx) const;
};

// RO: IRRF, PACS, VERBAS and PACS_RE_DESP from PARAMSTN; for 2019 with PACS
// "S" and the previous year's database, its stored link file (refused when
// missing).
AchadosEstaduais PARAMETROS_RO(const FontesPasso &f);
// PI: the stored link files of both years; refused (kMensagemVinculosPI)
// when the current year's, or the answering previous year's, is missing or
// lists no item.
AchadosEstaduais PARAMETROS_PI(const FontesPasso &f);
extern const QString kMensagemVinculosPI;

} // namespace qorva::rgf1
