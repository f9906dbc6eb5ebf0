#pragma once

// The figures of the standard line statements taken from one grouped pass
// per database: the liquidations summed by year, month, entity and the
// columns the lines' conditions read, each spelling of a code in a group of
// its own (and the commitments of the unprocessed payables' year, for the
// "RE" row), each line's figure then summed from the groups its condition,
// held as data, accepts. The lines' conditions are the same LIKE tests the
// statements would send, evaluated here with the server's rules (LIKE
// case-sensitive and blind to nothing, '=' blind to trailing blanks, a null
// column tests unknown, so the row is left out), so every figure is the one
// the line's own statement answers.
//
// A line is served by the pass only when its model hands the standard query
// with its statement (InstrucaoLinha), and the query holds nothing the pass
// cannot evaluate; any other line keeps its statement.

#include "ConsultaRgf1.h"
#include "LinhaRgf1.h"

#include "Banco.h"
#include "Decimal.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qorva::rgf1 {

// The standard query of a statement as ConsultaAgrupavel; nullopt when it
// holds a part the grouped pass does not evaluate (a bound prior condition,
// a deduction, a column role or alias outside the liquidation's joins, an
// entity code that is not a number, a group without a test).
std::optional<ConsultaAgrupavel> Agrupavel(const ContextoMontagem &ctx, const ConsultaPadrao &c, rcl::Passada passada,
                                           int mesReferencia);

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
    SomasAgrupadas(db::Conexao &db, const std::vector<ConsultaAgrupavel> &consultas, bool comRestos,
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
