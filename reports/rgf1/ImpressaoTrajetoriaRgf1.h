#pragma once

// The trajectory of return to the limit as the engine's printed annex shows
// it: which of its three tables the stored rows call for, the tables'
// captions and the block itself.

#include "ApuracaoRgf1.h"
#include "PedidoRgf1.h"

#include "Banco.h"
#include "Decimal.h"
#include "Relatorio.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace qorva::rgf1 {

enum class TabelaTrajetoria {
    Nenhuma,      // no trajectory printed
    UmPeriodo,    // the excess: limit, share, excess
    DoisPeriodos, // and the first deadline: minimum reducer, its limit, its share
    TresPeriodos, // and the second deadline: residual reducer, the limit, its share
};

// What the choice reads of the first stored row.
struct PrimeiraTrajetoria {
    int QUAD = 0;  // the period the excess was found in
    int ANO = 0;   // its year
    QString PRAZO; // the deadlines by position: "22021/32021"
};

// The table for reference month mes (1 to 12) of fiscal year ano, with
// mesTrajetoria 4 (four-month reporting) or 6 (half-year, semestral). With
// p = mes / mesTrajetoria and the deadlines P1/Y1 and P2/Y2 of PRAZO, the
// first of these decides:
//   1. ANO is the fiscal year, and QUAD = p (four-month) or QUAD = p + 1
//      and QUAD is not 2 (half-year): one period;
//   2. QUAD <= p and Y1 after the fiscal year: one period;
//   3. QUAD <= p < P1, ANO the fiscal year, unless p to two decimals is
//      1.33 under half-year reporting: one period;
//   4. P1 × 4 = mes and Y1 the fiscal year: two periods;
//   5. P1 × 4 <= mes < P2 × 4, Y1 and Y2 the fiscal year: two periods;
//   6. P2 × 4 = mes and Y2 the fiscal year: three periods;
// none of them: no table. A deadline part that is not a number holds no rule.
TabelaTrajetoria EscolheTabelaTrajetoria(const PrimeiraTrajetoria &primeira, int mes, int ano, int mesTrajetoria,
                                         bool semestral);

// The captions of a table: the maximum limit ("60%") and, per period the
// table shows, its year and its period ("1º Quadrimestre"): the excess's
// period from ANO and QUAD + nomeQuad (QUAD 3 under half-year reporting is
// the second half), the deadlines' from PRAZO, always four-month periods.
struct RotulosTrajetoria {
    QString limite;
    std::vector<std::pair<QString, QString>> periodos; // (year, period)
};
RotulosTrajetoria RotulosDaTrajetoria(TabelaTrajetoria tabela, const PrimeiraTrajetoria &primeira,
                                      const Decimal &lmtMax, const QString &nomeQuad, bool semestral);

// The block of a table: its heading, the period captions over their
// columns, and one row per stored row read (the stored percent texts).
// Nothing for TabelaTrajetoria::Nenhuma.
std::optional<relatorio::SubRelatorio> BlocoTrajetoria(TabelaTrajetoria tabela, const RotulosTrajetoria &rotulos,
                                                       const std::vector<db::Registro> &linhas);

// The block the print of request ctx shows for its month: the rows the
// trajectory keeps for the filter and layout (LinhasTrajetoria), the table
// their first row calls for under the rhythm and maximum limit a run read (p).
std::optional<relatorio::SubRelatorio> TrajetoriaImpressa(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos,
                                                         const ParametrosRgf1 &p);

} // namespace qorva::rgf1
