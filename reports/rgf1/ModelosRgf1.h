#pragma once

// The one dispatch of the personnel-expenditure annex: which model serves an
// exercise, layout and state, with its builder's catalogue, sums and line
// statements, its limit routine and its state steps.

#include "LinhaRgf1.h"
#include "ModeloRgf1.h"

#include "Banco.h"

#include <QString>

#include <optional>
#include <vector>

namespace qorva::rgf1 {

// One cell of the dispatch: exercise, layout (the national one; "N" or "X"
// for SP 2020; unset: any court layout) and state ("*" any). A cell without
// operations is a variant this version does not have: it is refused as
// having no model.
struct CelulaModelo {
    int ano;
    std::optional<rcl::Layout> layout;
    const char *uf;
    const char *filtro;
    const char *catalogo;
    const char *somas;
    FnFiltro fnFiltro;
    FnCatalogo fnCatalogo;
    FnSomas fnSomas;
};

struct ModelosRgf1 {
    // The dispatch table, in the order it is searched.
    static const std::vector<CelulaModelo> &Celulas();
    // The cell the context selects (filled or not); nullptr when none does.
    static const CelulaModelo *CelulaDe(const ContextoMontagem &ctx);
    // True when a variant serves the context's exercise, layout and state.
    static bool TemModelo(const ContextoMontagem &ctx);
    // The warning with which an engine refuses a context without a variant.
    static QString MensagemSemModelo(const ContextoMontagem &ctx);

    // The variant's catalogue as rows; empty without a model.
    static LinhasRgf1 SetLinhasRelatorio(const ContextoMontagem &ctx);
    // The statement of a computed line: nullopt without a model; an empty
    // statement when the line has nothing to run (it stays 0). passada and
    // mesReferencia: the months it sums; a month outside 1 to 13 throws
    // std::invalid_argument.
    static std::optional<db::Sql> GetFiltro(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual,
                                            rcl::Passada passada, int mesReferencia);
    // Evaluates the variant's sum formulas over linhas.
    static void SetSomaLinhas(const ContextoMontagem &ctx, LinhasRgf1 &linhas);
};

// The model of an exercise, state and layout; nullopt where this version
// has none (the run is refused as having no model).
std::optional<ModeloRgf1> ModeloDe(int ano, const QString &uf, rcl::Layout layout);

} // namespace qorva::rgf1
