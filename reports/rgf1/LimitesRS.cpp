// The limit lines of the court's RS catalogue: the current net revenue
// adjusted from the stored current-net-revenue rows, the total personnel
// expenditure and its share, and the maximum, prudential and alert limits.

#include "AnexoRgf1.h"

namespace qorva::rgf1 {

void CALCULA_LIMITES_RS(TDM_RGF_ANEXO1 &e, const Decimal &rclLido)
{
    const Decimal cem = Decimal::fromInt(100);
    const auto meio = Rounding::HalfAwayFromZero;
    // With a loss to FUNDEB the base is the subtotal before it; individual
    // amendment transfers come off it.
    Decimal rcl = rclLido;
    if (e.ValorRcl(51, rcl::Layout::Tribunal).value_or(Decimal()) > Decimal())
        rcl = e.ValorRcl(50, rcl::Layout::Tribunal).value_or(Decimal());
    const Decimal emendas = e.ValorRcl(53, rcl::Layout::Tribunal).value_or(Decimal());
    if (emendas > Decimal())
        rcl -= emendas;
    e.DefineLinha(60, rcl, std::nullopt);

    // The unprocessed payables of line 35 come off the total.
    const Decimal dtp = (e.RETORNA_VALOR_LINHA(35, QStringLiteral("TOTAL")) + e.RETORNA_VALOR_LINHA(52, QStringLiteral("TOTAL"))) -
                        (e.RETORNA_VALOR_LINHA(41, QStringLiteral("TOTAL")) + e.RETORNA_VALOR_LINHA(35, QStringLiteral("RNPROC")));
    e.DefineLinha(61, dtp, rcl.isZero() ? std::nullopt : std::optional<Decimal>((dtp * cem).divided(rcl, 2, meio)));

    e.DefineLinha(64, (rcl * e.limiteMaximo()).divided(cem, 2, meio), e.limiteMaximo());
    const Decimal maximo = e.RETORNA_VALOR_LINHA(64, QStringLiteral("VALOR"));
    e.DefineLinha(63, (maximo * Decimal::fromInt(95)).divided(cem, 2, meio), e.limitePrudencial());
    e.DefineLinha(62, (maximo * Decimal::fromInt(90)).divided(cem, 2, meio), e.limiteAlerta());
}

} // namespace qorva::rgf1
