#pragma once

// The conference tables of the engine's printed annex: the limit rows month
// by month and the share of personnel expenditure in each month's current
// net revenue. Built from the run's rows and the stored current-net-revenue
// rows of the month; the values live in memory and are never stored.

#include "AnexoRgf1.h"
#include "LinhaRgf1.h"
#include "Relatorio.h"

#include "Decimal.h"

#include <QString>

#include <array>
#include <optional>

namespace qorva::rgf1 {

inline const QString kDescricaoDtpDetalhe = QStringLiteral("% DA DESPESA SOBRE A RCL");

// The detail table's single row: one share per month column, empty where the
// month's base (its net revenue less its deduction) is 0.
struct LinhaDtpDetalhe {
    QString DESCRICAO;
    std::array<std::optional<Decimal>, 12> MESES;

    const std::optional<Decimal> &mes(int k) const { return MESES[static_cast<std::size_t>(k - 1)]; }
};

struct RclDetalhada {
    // The run's limit rows in print order; the month columns of the rows the
    // catalogue gives a role are filled, the others keep the run's.
    LinhasRgf1 limites;
    // None without the run's total-expenditure line (the model's linhaDtp).
    std::optional<LinhaDtpDetalhe> detalhe;
};

// The conference tables of run apuracao of request ctx, read on the
// services' databases. The stored current-net-
// revenue rows of the month are computed and stored first (in reais) when
// missing. 2019 deducts the amendment receipts (item 1718.08) month by month;
// later years take the amendment and adjusted rows of the stored net revenue.
// The rows are found by their role in the catalogue of the layout, state and
// year, never by position.
RclDetalhada MONTA_RCL_DETALHADA(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ApuracaoRgf1 &apuracao);
// The same, the share row following expenditure line linhaDtp of the run's
// rows instead of the model's (0: no such line).
RclDetalhada MONTA_RCL_DETALHADA(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ApuracaoRgf1 &apuracao,
                                 int linhaDtp);

// The printed detail table: the caption and the twelve shares, without
// headings, its months under those of the month-by-month limits.
relatorio::SubRelatorio SecaoDtpDetalhe(const LinhaDtpDetalhe &detalhe);
// The month-by-month limits: caption, amount, share, "-" and the twelve
// months of each limit row, under the month labels.
relatorio::SubRelatorio SecaoLimitesMensais(const LinhasRgf1 &limites, const std::array<QString, 12> &meses);

// Both tables of a run, in place of the plain limits: the
// detail table (when it has its row), then the month-by-month limits.
void AcrescentaTabelasConferencia(relatorio::Relatorio &r, const ContextoRgf1 &ctx, const ServicosRgf1 &servicos,
                                  const ApuracaoRgf1 &apuracao, const std::array<QString, 12> &meses);

} // namespace qorva::rgf1
