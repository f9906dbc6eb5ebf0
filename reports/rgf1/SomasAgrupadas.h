#pragma once

// The figures of the standard line statements taken from one grouped pass
// per database: the liquidations summed by year, month, entity and the
// columns the lines' conditions read (and the commitments of the unprocessed
// payables' year, for the "RE" row), each line's figure then summed from the
// groups its condition, held as data, accepts. The lines' conditions are the
// same LIKE tests the statements would send, evaluated here with the
// server's rules (a null column tests unknown, so the row is left out), so
// every figure is the one the line's own statement answers.
//
// A line is served by the pass only when its statement is exactly the
// standard one built from its query (RegistroConsultas tells), and the query
// holds nothing the pass cannot evaluate; any other line keeps its statement.

#include "LinhaRgf1.h"
#include "MontaAnexoRgf1.h"

#include "Database.h"
#include "Decimal.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qorva::rgf1 {

// A standard line statement as data: what ParteMeses and ParteRestos select.
struct ConsultaAgrupavel {
    // The element condition: the OR of these (an empty list selects every row).
    std::vector<anexo::Condicao> condicoes;
    anexo::Aliases parteZ; // the "RE" part's liquidations
    anexo::Aliases parteA; // the "RE" part's commitments
    bool unidadePaga = false;
    QString apuracao; // the accrual-date condition of the months, as its text
    FiltroEmpresa empresa;
    QString extra;  // EXTRA of the "RE" part
    int restos = 0; // the year of the unprocessed payables
    bool ate = true; // months "<=" mes, else ">=" mes
    int mes = 0;
};

// The standard query of a statement as ConsultaAgrupavel; nullopt when it
// holds a part the grouped pass does not evaluate (a bound prior condition,
// a deduction, a column role or alias outside the liquidation's joins, an
// entity code that is not a number, a group without a test).
std::optional<ConsultaAgrupavel> Agrupavel(const ContextoRgf1 &ctx, const ConsultaPadrao &c, const QString &filtroAno,
                                           const QString &mesReferencia);

// Notes the standard statements built while it lives (on this thread), so
// that the engine can tell whether a line's statement is one of them.
class RegistroConsultas {
public:
    RegistroConsultas();
    ~RegistroConsultas();
    RegistroConsultas(const RegistroConsultas &) = delete;
    RegistroConsultas &operator=(const RegistroConsultas &) = delete;

    // Called by the standard statement's builder.
    static void anota(const ContextoRgf1 &ctx, const ConsultaPadrao &c, const QString &filtroAno,
                      const QString &mesReferencia, const db::Sql &instrucao);
    // The query of instrucao when it is the last standard statement built
    // and can be grouped; nullopt otherwise.
    std::optional<ConsultaAgrupavel> agrupavel(const db::Sql &instrucao) const;

private:
    RegistroConsultas *anterior_;
    std::optional<db::Sql> ultima_;
    std::optional<ConsultaAgrupavel> consulta_;
};

// A line's figure: month (1 to 12) to amount, and the "RE" row; as the
// server sums them, before any division.
struct FiguraAgrupada {
    std::map<int, Decimal> meses;
    std::optional<Decimal> restos;
};

class SomasAgrupadas {
public:
    // Reads the groups the queries need from db: the liquidations and, with
    // comRestos, the commitments of the payables' years. aoEnviar is told
    // each statement before it is sent.
    SomasAgrupadas(db::Database &db, const std::vector<ConsultaAgrupavel> &consultas, bool comRestos,
                   const std::function<void(const db::Sql &)> &aoEnviar = {});
    ~SomasAgrupadas();
    SomasAgrupadas(SomasAgrupadas &&) noexcept;

    // The figure of one of the queries read (the "RE" row only with comRestos).
    FiguraAgrupada figura(const ConsultaAgrupavel &c) const;

    // The statements the pass sends, for the queries given.
    static db::Sql InstrucaoLiquidacoes(const std::vector<ConsultaAgrupavel> &consultas, bool comRestos);
    static db::Sql InstrucaoEmpenhos(const std::vector<ConsultaAgrupavel> &consultas);

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

} // namespace qorva::rgf1
