// The limit lines of the court's RS catalogue: the current net revenue
// adjusted from the stored current-net-revenue rows, the total personnel
// expenditure and its share, and the maximum, prudential and alert limits.

#include "LimitesRgf1.h"

namespace qorva::rgf1 {

void CALCULA_LIMITES_RS(const EntradaLimites &e, LinhasRgf1 &linhas, const Decimal &rclLido)
{
    const Decimal cem = Decimal::deInteiro(100);
    const auto meio = Arredondamento::MetadeLongeDoZero;
    // With a loss to FUNDEB the base is the subtotal before it; individual
    // amendment transfers come off it.
    Decimal rcl = rclLido;
    if (e.valorRcl(51, rcl::Layout::Tribunal).value_or(Decimal()) > Decimal())
        rcl = e.valorRcl(50, rcl::Layout::Tribunal).value_or(Decimal());
    const Decimal emendas = e.valorRcl(53, rcl::Layout::Tribunal).value_or(Decimal());
    if (emendas > Decimal())
        rcl -= emendas;
    DefineLinha(linhas, 60, rcl, std::nullopt);

    // The unprocessed payables of line 35 come off the total.
    const Decimal dtp = (ValorDaLinha(linhas, 35, QStringLiteral("TOTAL")) + ValorDaLinha(linhas, 52, QStringLiteral("TOTAL"))) -
                        (ValorDaLinha(linhas, 41, QStringLiteral("TOTAL")) + ValorDaLinha(linhas, 35, QStringLiteral("RNPROC")));
    DefineLinha(linhas, 61, dtp, rcl.zero() ? std::nullopt : std::optional<Decimal>((dtp * cem).dividido(rcl, 2, meio)));

    DefineLinha(linhas, 64, (rcl * e.maximo).dividido(cem, 2, meio), e.maximo);
    const Decimal maximo = ValorDaLinha(linhas, 64, QStringLiteral("VALOR"));
    DefineLinha(linhas, 63, (maximo * Decimal::deInteiro(95)).dividido(cem, 2, meio), e.prudencial);
    DefineLinha(linhas, 62, (maximo * Decimal::deInteiro(90)).dividido(cem, 2, meio), e.alerta);
}

} // namespace qorva::rgf1
