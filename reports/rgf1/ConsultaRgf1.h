#pragma once

// The standard line query of the personnel-expenditure annex as data: what
// a model sets around a line's element condition, the same query as the
// grouped pass reads it, and a line's statement with that query when it has
// one. Shared by the builder, which renders it, and the grouped pass, which
// evaluates it.

#include "Anexo12Meses.h"
#include "CondicaoSql.h"
#include "LinhaRgf1.h"

#include "Banco.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qorva::rgf1 {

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

// The EXTRA the "RE" part of a standard statement tests, as the column holds
// it: the query's own, else 'S' ('N' with FILTRO_EXTRA off, for reference
// month 12); any other letter throws std::invalid_argument.
QString ExtraRestos(const ContextoMontagem &ctx, const ConsultaPadrao &c);

// " AND <coluna> < ? " with the day bound: what was accrued before it; nothing
// when there is no day.
db::Sql CondicaoApuracao(const std::optional<QDate> &antesDe, const QString &coluna = QStringLiteral("B.DT_APURACAO"));

} // namespace qorva::rgf1
