#pragma once

// What the twelve-month annexes share: the month numbers of the header row
// and the sum formulas ("3+4+5+", "1+2-") over the value columns of a row.

#include "Decimal.h"
#include "funcoes.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace qorva::anexo {

// Month and four-digit year of each column, MES1 .. MES12, run together
// (62021 for June 2021, 32021 for March); MES12 is the reference month of
// year ano, and the columns before it go back over the year boundary.
inline std::array<qint64, 12> NumerosMeses(int mesReferencia, int ano)
{
    int m = mesReferencia;
    int a = ano;
    if (m <= 0) {
        m = 12;
        --a;
    }
    std::array<qint64, 12> n{};
    for (int k = 12; k >= 1; --k) {
        n[static_cast<std::size_t>(k - 1)] = static_cast<qint64>(m) * 10000 + a;
        if (--m == 0) {
            m = 12;
            --a;
        }
    }
    return n;
}

// The value of one calendar month (1 to 12) for a line, already in the
// run's unit; nullopt leaves its column as it is.
using ValorDoMes = std::function<std::optional<Decimal>(int mes)>;

// Places a line's months in the twelve columns of reference month m: month k
// of the current year in MES(12 - m + k), month k of the previous year in
// MES(k - m) (the previous year only while columns are left, and only when
// anterior is given). Answers the sum of the values placed.
template <class Linha>
Decimal ColocaMeses(Linha &l, int mesReferencia, const ValorDoMes &atual, const ValorDoMes &anterior)
{
    Decimal total;
    int coluna = 12;
    for (int k = mesReferencia; k >= 1 && coluna > 0; --k, --coluna)
        if (const auto v = atual(k)) {
            l.mes(coluna) = *v;
            total += *v;
        }
    if (anterior)
        for (int k = 12; coluna > 0; --k, --coluna)
            if (const auto v = anterior(k)) {
                l.mes(coluna) = *v;
                total += *v;
            }
    return total;
}

// One operand of a formula: the code and its sign (+1 or -1).
struct TermoFormula {
    int codigo = 0;
    int sinal = 1;
    bool operator==(const TermoFormula &) const = default;
};

// The operands of a formula in order. The sign after a code belongs to it;
// characters after the last sign are left out, and so is a code that is not
// a number.
inline std::vector<TermoFormula> TermosFormula(const QString &formula)
{
    std::vector<TermoFormula> termos;
    QString atual;
    for (QChar ch : formula) {
        if (ch != QLatin1Char('+') && ch != QLatin1Char('-')) {
            atual += ch;
            continue;
        }
        bool ok = false;
        const int c = atual.toInt(&ok);
        atual.clear();
        if (ok)
            termos.push_back({c, ch == QLatin1Char('+') ? 1 : -1});
    }
    return termos;
}

// Sets the first row whose code is destino to the formula's value in each of
// the N value columns that campos(row) points to. A code matching several
// rows adds them all, one matching none adds nothing; each column is brought
// to 2 decimals once, after the whole formula. A destination that is not
// there changes nothing.
template <class Linha, class Campos>
void AvaliaFormula(std::vector<Linha> &linhas, const QString &destino, const QString &formula, Campos campos)
{
    using Ponteiros = decltype(campos(linhas.front()));
    constexpr std::size_t N = std::tuple_size_v<Ponteiros>;
    std::array<Decimal, N> acc{};
    for (const TermoFormula &t : TermosFormula(formula))
        for (Linha &l : linhas) {
            if (l.CODIGO != t.codigo)
                continue;
            const auto v = campos(l);
            for (std::size_t i = 0; i < N; ++i)
                acc[i] = t.sinal > 0 ? acc[i] + *v[i] : acc[i] - *v[i];
        }
    bool ok = false;
    const int alvo = destino.toInt(&ok);
    if (!ok)
        return;
    for (Linha &l : linhas) {
        if (l.CODIGO != alvo)
            continue;
        const auto v = campos(l);
        for (std::size_t i = 0; i < N; ++i)
            *v[i] = Arredonda(acc[i], 2);
        return;
    }
}

} // namespace qorva::anexo
