#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace qorva {

// How a result with more places than asked for loses the rest. Every place
// that drops places names its rule, so a reader sees which one the court's
// file expects.
enum class Arredondamento {
    MetadeLongeDoZero, // 2.5 -> 3, -2.5 -> -3, 2.49 -> 2
    Trunca,         // the extra places dropped: 2.99 -> 2, -2.99 -> -2
};

// Exact decimal amount: an integer mantissa and a count of decimal places
// (0 to 18). Amounts from the database (NUMERIC columns) are carried in this
// form so that no binary floating point ever touches a figure sent to the
// court. Products and quotients are worked out in 128 bits; a result whose
// mantissa does not fit 64 bits throws std::overflow_error, never wraps.
class Decimal {
public:
    Decimal() = default;
    Decimal(std::int64_t units, int scale) : unidades_(units), casas_(scale) {}
    static Decimal deInteiro(std::int64_t v) { return Decimal(v, 0); }
    static Decimal deCentavos(std::int64_t cents) { return Decimal(cents, 2); }

    // Parses "123", "-1.5", "0.125", "+7.00", ".5"; throws std::invalid_argument.
    static Decimal deTexto(std::string_view text);
    static Decimal deTexto(const QString &text) { return deTexto(text.toStdString()); }

    std::int64_t unidades() const { return unidades_; }
    int casas() const { return casas_; }

    // Same value with exactly `scale` places; extra places are rounded half
    // away from zero.
    Decimal comCasas(int scale) const { return arredondado(scale, Arredondamento::MetadeLongeDoZero); }
    // Same value with exactly `places` places, extra places dropped by `how`.
    Decimal arredondado(int places, Arredondamento how) const;
    // Integer cents (two places), rounded half away from zero.
    std::int64_t centavos() const { return comCasas(2).unidades_; }

    bool zero() const { return unidades_ == 0; }
    bool negativo() const { return unidades_ < 0; }
    Decimal absoluto() const { return Decimal(unidades_ < 0 ? -unidades_ : unidades_, casas_); }
    Decimal operator-() const { return Decimal(-unidades_, casas_); }
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const { return *this + (-o); }
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    // The exact product: its places are the sum of both operands' places.
    Decimal operator*(const Decimal &o) const;
    // The product with `places` places, rounded by `how` from the exact
    // 128-bit product (so a product too long for 64 bits before rounding
    // still comes out right).
    Decimal multiplicado(const Decimal &o, int places, Arredondamento how) const;
    // This value over the divisor with `places` places, rounded by `how` from
    // the exact quotient. A zero divisor throws std::domain_error.
    Decimal dividido(const Decimal &divisor, int places, Arredondamento how) const;
    int compara(const Decimal &o) const;
    bool operator==(const Decimal &o) const { return compara(o) == 0; }
    bool operator<(const Decimal &o) const { return compara(o) < 0; }
    bool operator>(const Decimal &o) const { return compara(o) > 0; }
    bool operator<=(const Decimal &o) const { return compara(o) <= 0; }
    bool operator>=(const Decimal &o) const { return compara(o) >= 0; }

    // Plain text with a point, exactly `casas()` places: "-12.50".
    std::string emTexto() const;
    // Text with the given separator and exactly `places` places (rounded).
    QString formata(int places, QChar separator) const;

private:
    std::int64_t unidades_ = 0;
    int casas_ = 0;
};

} // namespace qorva
