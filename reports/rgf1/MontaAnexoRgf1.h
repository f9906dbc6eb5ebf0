#pragma once

// The line builder of the personnel-expenditure annex: which variant serves
// an exercise, layout and state, the rows its catalogue becomes, the
// statement of each computed line, the sum lines, the common element
// conditions and the code of typed lines. A context in; lines, statements
// and sums out; nothing kept between calls.

#include "Anexo12Meses.h"
#include "Catalogo.h"
#include "CondicaoSql.h"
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

// The standard line query around a line's element condition: the month's
// liquidations, and the "RE" row of the unprocessed payables of the restos
// year. The variants set what differs.
struct ConsultaPadrao {
    // The parts of the query, for conditions that name their own aliases.
    enum class Parte {
        Meses,       // the months' liquidations: B (commitment), C (allocation)
        Subconsulta, // the "RE" part's subquery: Z, Y
        Externa,     // the "RE" part's outer query: A, C
    };
    anexo::Condicao elemento;
    // When set, the element condition is the OR of these, each with its own
    // exclusions and restrictions (in place of elemento).
    std::vector<anexo::Condicao> uniao;
    // A condition with bound values (resource links, sources) joined by AND
    // ahead of the element condition, inside its parentheses; none when unset.
    std::function<db::Sql(Parte)> previa;
    std::optional<QDate> apuracao;        // the first part counts what was accrued before this day
    std::optional<FiltroEmpresa> empresa; // the line's own entity condition
    bool somaEntreParenteses = false;     // the first part's sum in one more pair
    db::Sql deducao;                      // subtracted inside that pair (" - COALESCE((...),0) ")
    bool unidadePaga = false;             // TABUNIDADE TU on the paying unit in every part
    QString extraRestos;                  // EXTRA tested by the "RE" part; empty: FILTRO_EXTRA
    anexo::Aliases parteZ = aliasesEmpenho(QStringLiteral("Z")); // the "RE" part's subquery
    anexo::Aliases parteA = aliasesEmpenho(QStringLiteral("A")); // the "RE" part's outer query

    static anexo::Aliases aliasesEmpenho(const QString &alias)
    {
        anexo::Aliases a;
        a.empenho = alias;
        return a;
    }
};

// A standard line statement as data: what ParteMeses and ParteRestos select.
struct ConsultaAgrupavel {
    // The element condition: the OR of these (an empty list selects every row).
    std::vector<anexo::Condicao> condicoes;
    anexo::Aliases parteZ; // the "RE" part's liquidations
    anexo::Aliases parteA; // the "RE" part's commitments
    bool unidadePaga = false;
    std::optional<QDate> apuracao; // the months count what was accrued before this day
    FiltroEmpresa empresa;
    QString extra;  // EXTRA of the "RE" part
    int restos = 0; // the year of the unprocessed payables
    rcl::Passada passada = rcl::Passada::AnoAtual; // the months up to mes, or from it
    int mes = 0;
};

// A line's statement as its model builds it: the SQL and, when it is the
// standard statement of a query the grouped pass evaluates, that query, so
// that the engine can take the line's figure from the pass. A statement
// built otherwise carries none.
struct InstrucaoLinha {
    InstrucaoLinha() = default;
    InstrucaoLinha(db::Sql s) : sql(std::move(s)) {} // implicit: any statement built otherwise
    db::Sql sql;
    std::optional<ConsultaAgrupavel> agrupavel;
};

// One cell of the dispatch: exercise, layout (the national one; "N" or "X"
// for SP 2020; unset: any court layout) and state ("*" any). A cell without
// operations is a variant this version does not have: it is refused as
// having no model.
struct Celula {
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

struct TDmMontaAnexoRgf1 {
    // The dispatch table, in the order it is searched.
    static const std::vector<Celula> &Celulas();
    // The cell the context selects (filled or not); nullptr when none does.
    static const Celula *CelulaDe(const ContextoRgf1 &ctx);
    // True when a variant serves the context's exercise, layout and state.
    static bool TemModelo(const ContextoRgf1 &ctx);
    // The warning with which an engine refuses a context without a variant.
    static QString MensagemSemModelo(const ContextoRgf1 &ctx);

    // The variant's catalogue as rows; empty without a model.
    static LinhasRgf1 SetLinhasRelatorio(const ContextoRgf1 &ctx);
    // The statement of a computed line: nullopt without a model; an empty
    // statement when the line has nothing to run (it stays 0). passada and
    // mesReferencia: the months it sums; a month outside 1 to 13 throws
    // std::invalid_argument.
    static std::optional<db::Sql> GetFiltro(const ContextoRgf1 &ctx, int codigoLinha, bool filtroAnoAtual,
                                            rcl::Passada passada, int mesReferencia);
    // Evaluates the variant's sum formulas over linhas.
    static void SetSomaLinhas(const ContextoRgf1 &ctx, LinhasRgf1 &linhas);

    // The common element conditions (codes 1 to 11; any other code sets nothing).
    static FiltroComum filtrosComuns2020(const ContextoRgf1 &ctx, int codigoLinha, bool filtroAnoAtual);
    static FiltroComum filtrosComuns2021(const ContextoRgf1 &ctx, int codigoLinha, bool filtroAnoAtual);
    // The code under which a typed line's values are stored.
    static QString CADDESPESA(const QString &codigo, const QString &Layout, const QString &Exercicio);
    // The listing of one month's personnel commitments with their descriptive
    // columns (supplier, unit, source, action, link, debt, modality), in the
    // form of exercise ano: 2019's, or the later one. mes is bound as given.
    static db::Sql retornaRgfFiltro(int ano, const QString &mes);

    // Appends one catalogue line as a row of the context's run.
    static void AdicionaLinha(const ContextoRgf1 &ctx, LinhasRgf1 &linhas, const LinhaCatalogo &l);
    // Sets line codigo to the value of the formula over MES1..MES12, TOTAL, RNPROC.
    static void SomaLinha(LinhasRgf1 &linhas, const QString &codigo, const QString &formula);
    // The standard line query, with its query as the grouped pass reads it.
    static InstrucaoLinha InstrucaoPadrao(const ContextoRgf1 &ctx, const ConsultaPadrao &c, rcl::Passada passada,
                                          int mesReferencia);
    // Its two parts, for the variants that join them otherwise: the months'
    // liquidations under condicaoMes (" AND EXTRACT(MONTH FROM A.DATAE) ... "),
    // and the "RE" row of the unprocessed payables of the restos year.
    static db::Sql ParteMeses(const ContextoRgf1 &ctx, const ConsultaPadrao &c, const db::Sql &condicaoMes);
    static db::Sql ParteRestos(const ContextoRgf1 &ctx, const ConsultaPadrao &c);
    // " AND EXTRACT(MONTH FROM coluna) <= ? " with the month bound, after checking it.
    static db::Sql CondicaoMes(const QString &coluna, rcl::Passada passada, int mesReferencia);
};

// The EXTRA the "RE" part of a standard statement tests, as the column holds
// it: the query's own, else 'S' ('N' with FILTRO_EXTRA off, for reference
// month 12); any other letter throws std::invalid_argument.
QString ExtraRestos(const ContextoRgf1 &ctx, const ConsultaPadrao &c);

// " AND <coluna> < ? " with the day bound: what was accrued before it; nothing
// when there is no day.
db::Sql CondicaoApuracao(const std::optional<QDate> &antesDe, const QString &coluna = QStringLiteral("B.DT_APURACAO"));

// The court's layout for RS (2019, 2020 and 2021).
namespace modelo_rs {
const std::vector<LinhaCatalogo> &SetLinhasRS2019();
const std::vector<LinhaCatalogo> &SetLinhasRS2020();
const std::vector<FormulaSoma> &SetSomaRS();
InstrucaoLinha GetFiltroRS2019(const ContextoRgf1 &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroRS2020(const ContextoRgf1 &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
InstrucaoLinha GetFiltroRS2021(const ContextoRgf1 &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia);
// The element condition of a code of the RS table; empty for any other code.
anexo::Condicao CondicaoElemento(int codigo);
// The account patterns of a consortium period; empty for any other text.
std::vector<QString> ContasConsorcio(const QString &periodo);
} // namespace modelo_rs

} // namespace qorva::rgf1
