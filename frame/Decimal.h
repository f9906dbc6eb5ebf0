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
    Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
    static Decimal fromInt(std::int64_t v) { return Decimal(v, 0); }
    static Decimal fromCents(std::int64_t cents) { return Decimal(cents, 2); }

    // Parses "123", "-1.5", "0.125", "+7.00", ".5"; throws std::invalid_argument.
    static Decimal parse(std::string_view text);
    static Decimal parse(const QString &text) { return parse(text.toStdString()); }

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }

    // Same value with exactly `scale` places; extra places are rounded half
    // away from zero.
    Decimal rescaled(int scale) const { return rounded(scale, Arredondamento::MetadeLongeDoZero); }
    // Same value with exactly `places` places, extra places dropped by `how`.
    Decimal rounded(int places, Arredondamento how) const;
    // Integer cents (two places), rounded half away from zero.
    std::int64_t cents() const { return rescaled(2).units_; }

    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    Decimal abs() const { return Decimal(units_ < 0 ? -units_ : units_, scale_); }
    Decimal operator-() const { return Decimal(-units_, scale_); }
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const { return *this + (-o); }
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    // The exact product: its places are the sum of both operands' places.
    Decimal operator*(const Decimal &o) const;
    // The product with `places` places, rounded by `how` from the exact
    // 128-bit product (so a product too long for 64 bits before rounding
    // still comes out right).
    Decimal multiplied(const Decimal &o, int places, Arredondamento how) const;
    // This value over the divisor with `places` places, rounded by `how` from
    // the exact quotient. A zero divisor throws std::domain_error.
    Decimal divided(const Decimal &divisor, int places, Arredondamento how) const;
    int compare(const Decimal &o) const;
    bool operator==(const Decimal &o) const { return compare(o) == 0; }
    bool operator<(const Decimal &o) const { return compare(o) < 0; }
    bool operator>(const Decimal &o) const { return compare(o) > 0; }
    bool operator<=(const Decimal &o) const { return compare(o) <= 0; }
    bool operator>=(const Decimal &o) const { return compare(o) >= 0; }

    // Plain text with a point, exactly `scale()` places: "-12.50".
    std::string toString() const;
    // Text with the given separator and exactly `places` places (rounded).
    QString format(int places, QChar separator) const;

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

} // namespace qorva
