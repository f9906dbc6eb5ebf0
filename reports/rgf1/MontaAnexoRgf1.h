#pragma once

// The line builder of the personnel-expenditure annex: which variant serves
// an exercise, layout and state, the rows its catalogue becomes, the
// statement of each computed line, the sum lines, the common element
// conditions and the code of typed lines. A context in; lines, statements
// and sums out; nothing kept between calls.

#include "Anexo12Meses.h"
#include "Catalogo.h"
#include "CondicaoSql.h"
#include "ConsultaRgf1.h"
#include "LinhaRgf1.h"
#include "ModeloRgf1.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qorva::rgf1 {

// A catalogue's rows and sums, as both twelve-month annexes lay them out.
using anexo::FormulaSoma;
using anexo::LinhaCatalogo;

// What the common element conditions set for one code.
struct FiltroComum {
    anexo::Condicao RGF_FILTRO_ELEMENTO;
    // Code 10 only: the first day of the twelve-month window; the line counts
    // what was accrued before it.
    std::optional<QDate> RGF_FILTRO_APURACAO;
};

struct TDmMontaAnexoRgf1 {
    // The common element conditions (codes 1 to 11; any other code sets nothing).
    static FiltroComum filtrosComuns2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual);
    static FiltroComum filtrosComuns2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual);
    // The code under which a typed line's values are stored.
    static QString CADDESPESA(const QString &codigo, const QString &Layout, const QString &Exercicio);
    // The listing of one month's personnel commitments with their descriptive
    // columns (supplier, unit, source, action, link, debt, modality), in the
    // form of exercise ano: 2019's, or the later one. mes is bound as given.
    static db::Sql retornaRgfFiltro(int ano, const QString &mes);

    // Appends one catalogue line as a row of the context's run.
    static void AdicionaLinha(const ContextoMontagem &ctx, LinhasRgf1 &linhas, const LinhaCatalogo &l);
    // Sets line codigo to the value of the formula over MES1..MES12, TOTAL, RNPROC.
    static void SomaLinha(LinhasRgf1 &linhas, const QString &codigo, const QString &formula);
    // The standard line query, with its query as the grouped pass reads it.
    static InstrucaoLinha InstrucaoPadrao(const ContextoMontagem &ctx, const ConsultaPadrao &c, rcl::Passada passada,
                                          int mesReferencia);
    // Its two parts, for the variants that join them otherwise: the months'
    // liquidations under condicaoMes (" AND EXTRACT(MONTH FROM A.DATAE) ... "),
    // and the "RE" row of the unprocessed payables of the restos year.
    static db::Sql ParteMeses(const ContextoMontagem &ctx, const ConsultaPadrao &c, const db::Sql &condicaoMes);
    static db::Sql ParteRestos(const ContextoMontagem &ctx, const ConsultaPadrao &c);
    // " AND EXTRACT(MONTH FROM coluna) <= ? " with the month bound, after checking it.
    static db::Sql CondicaoMes(const QString &coluna, rcl::Passada passada, int mesReferencia);
};

// The court's layout for RS (2019, 2020 and 2021).
namespace modelo_rs {
const std::vector<LinhaCatalogo> &SetLinhasRS2019();
const std::vector<LinhaCatalogo> &SetLinhasRS2020();
const std::vector<FormulaSoma> &SetSomaRS();
InstrucaoLinha GetFiltroRS2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroRS2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroRS2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
// The element condition of a code of the RS table; empty for any other code.
anexo::Condicao CondicaoElemento(int codigo);
// The account patterns of a consortium period; empty without one or for a
// number its kind does not list.
std::vector<QString> ContasConsorcio(const std::optional<PeriodoConsorcio> &periodo);
} // namespace modelo_rs

} // namespace qorva::rgf1
