// The limit routine of the personnel-expenditure catalogues other than RS,
// by the codes and base of the run's model, and the reading and writing of
// the rows' columns every limit routine uses.

#include "LimitesRgf1.h"

#include "funcoes.h"

#include <algorithm>
#include <stdexcept>

namespace qorva::rgf1 {

namespace {

// Works through the rows themselves: an amount is written with DefineLinha and, where a later step
// needs it, read back with ValorDaLinha, so that step uses the two-decimal figure the row holds.
// The order of the writes therefore matters, and a code the rows lack reads back as 0.
void limites(const EntradaLimites &e, LinhasRgf1 &linhas, const Decimal &rcl)
{
    const CodigosLimites &c = e.codigos;
    const BaseLimites modo = e.base;
    const Decimal cem = Decimal::deInteiro(100);
    const auto meio = Arredondamento::MetadeLongeDoZero;
    const QString valor = QStringLiteral("VALOR");
    DefineLinha(linhas, c.rcl, rcl, std::nullopt);
    // Entregue takes rcl as handed over, neither rounded nor dependent on the RCL line being among
    // the rows.
    Decimal base = modo == BaseLimites::Entregue ? rcl : ValorDaLinha(linhas, c.rcl, valor);
    // A code of 0 means the catalogue has no such line; the amendment functions are called only
    // when their own code is set.
    if (c.rclAjustada) {
        if (c.emendasIndividuais)
            DefineLinha(linhas, c.emendasIndividuais, e.emendasIndividuais(), std::nullopt);
        if (c.emendasBancada)
            DefineLinha(linhas, c.emendasBancada, e.emendasBancada(), std::nullopt);
        // From the amounts as stored: a catalogue without the RCL line gives 0 less the amendments.
        Decimal ajustada = ValorDaLinha(linhas, c.rcl, valor);
        if (c.emendasIndividuais)
            ajustada -= ValorDaLinha(linhas, c.emendasIndividuais, valor);
        if (c.emendasBancada)
            ajustada -= ValorDaLinha(linhas, c.emendasBancada, valor);
        DefineLinha(linhas, c.rclAjustada, ajustada, std::nullopt);
        // Only this base moves to the adjusted amount; under the others the adjusted line is
        // written but the share and the limits ignore it.
        if (modo == BaseLimites::Ajustada)
            base = Arredonda(ajustada, 2);
    }
    const Decimal dtp = ValorDaLinha(linhas, c.despesa, QStringLiteral("TOTAL")) +
                        ValorDaLinha(linhas, c.despesa, QStringLiteral("RNPROC"));
    // Without a base the DTP line keeps what it had; the limits come out 0.
    if (!base.zero())
        DefineLinha(linhas, c.dtp, dtp, (dtp * cem).dividido(base, 2, meio));
    DefineLinha(linhas, c.maximo, (base * e.maximo).dividido(cem, 2, meio), e.maximo);
    // With a base of 1000.00 and a maximum of 60%, the three lines get 600.00, 570.00 and 540.00.
    // The last two are taken from the rounded maximum; e.prudencial and e.alerta fill only their
    // PERC1.
    const Decimal maximo = ValorDaLinha(linhas, c.maximo, valor);
    DefineLinha(linhas, c.prudencial, (maximo * Decimal::deInteiro(95)).dividido(cem, 2, meio), e.prudencial);
    DefineLinha(linhas, c.alerta, (maximo * Decimal::deInteiro(90)).dividido(cem, 2, meio), e.alerta);
}

} // namespace

Decimal ValorDaLinha(const LinhasRgf1 &linhas, int codigo, const QString &campo)
{
    const auto it = std::find_if(linhas.begin(), linhas.end(), [codigo](const LinhaRgf1 &l) { return l.CODIGO == codigo; });
    const QString c = campo.trimmed().toUpper();
    auto confere = [&c] {
        if (c == QLatin1String("TOTAL") || c == QLatin1String("RNPROC") || c == QLatin1String("VALOR") ||
            c == QLatin1String("PERC1"))
            return;
        bool ok = false;
        // "MES12" gives 12; "MES0", "MES13" and a bare "MES" throw. This bound keeps mes() inside
        // its array of 12.
        const int k = c.startsWith(QLatin1String("MES")) ? c.mid(3).toInt(&ok) : 0;
        if (!ok || k < 1 || k > 12)
            throw std::invalid_argument("coluna inexistente: " + c.toStdString());
    };
    // Checked before the row is looked at, so a misspelt column throws even when the code is
    // absent.
    confere();
    if (it == linhas.end())
        return {};
    if (c == QLatin1String("TOTAL"))
        return it->TOTAL;
    if (c == QLatin1String("RNPROC"))
        return it->RNPROC;
    if (c == QLatin1String("VALOR"))
        return it->VALOR.value_or(Decimal());
    if (c == QLatin1String("PERC1"))
        return it->PERC1.value_or(Decimal());
    return it->mes(c.mid(3).toInt());
}

void DefineLinha(LinhasRgf1 &linhas, int codigo, const std::optional<Decimal> &valor, const std::optional<Decimal> &perc)
{
    const auto it = std::find_if(linhas.begin(), linhas.end(), [codigo](const LinhaRgf1 &l) { return l.CODIGO == codigo; });
    if (it == linhas.end())
        return;
    // A nullopt clears the column instead of leaving the old figure.
    it->VALOR = valor ? std::optional<Decimal>(Arredonda(*valor, 2)) : std::nullopt;
    it->PERC1 = perc ? std::optional<Decimal>(Arredonda(*perc, 2)) : std::nullopt;
}

void CALCULA_LIMITES(const EntradaLimites &e, LinhasRgf1 &linhas, const Decimal &rcl)
{
    limites(e, linhas, rcl);
}

} // namespace qorva::rgf1
