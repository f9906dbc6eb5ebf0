#pragma once

// The state steps of the personnel engine's parameters: what RO's report
// flags and PI's link files tell the builder, read from the run's databases.
// A step keeps nothing and writes nothing: it reads the run's context and
// services and returns what it found, or the message that refuses the run.

#include "LinhaRgf1.h"
#include "PedidoRgf1.h"

#include "Banco.h"

#include <QString>

#include <optional>

namespace qorva::rgf1 {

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
    ContextoMontagem aplicadoA(ContextoMontagem ctx) const;
};

// Each step reads the exercise (ctx.ano()) and looks for stored files on disk
// first in the request's program folder; servicos.anterior answers the
// previous year's database only when the run found it answering for the
// twelve-month window (nullptr otherwise).
//
// RO: IRRF, PACS, VERBAS and PACS_RE_DESP from PARAMSTN; for 2019 with PACS
// "S" and the previous year's database, its stored link file (refused when
// missing).
AchadosEstaduais PARAMETROS_RO(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos);
// PI: the stored link files of both years; refused (kMensagemVinculosPI)
// when the current year's, or the answering previous year's, is missing or
// lists no item.
AchadosEstaduais PARAMETROS_PI(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos);
extern const QString kMensagemVinculosPI;

} // namespace qorva::rgf1
