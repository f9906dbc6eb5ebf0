/*
 * Does fixed-point decimal arithmetic on a 64-bit mantissa plus a count of places. Rescaling,
 * products and quotients pass through 128-bit intermediates: divide applies the rounding rule,
 * then narrow checks that the mantissa fits 64 bits again. Addition and comparison first bring
 * both operands to the larger count of places.
 */
#include "Decimal.h"

#include <limits>
#include <stdexcept>

namespace qorva {

namespace {

using Wide = __int128;

[[noreturn]] void overflow() { throw std::overflow_error("Decimal: valor fora do intervalo"); }

std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

Wide wideMul(Wide a, Wide b)
{
    Wide r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

// 10^n in 128 bits, n from 0 to 38.
Wide widePow10(int n)
{
    // 10^38 is the largest power of ten a signed 128-bit integer holds.
    if (n < 0 || n > 38)
        overflow();
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// n / d (d > 0), the remainder dropped by `how`.
Wide divide(Wide n, Wide d, Arredondamento how)
{
    Wide q = n / d; // toward zero
    const Wide r = n % d;
    // C++ division already truncates, so only the half-away rule has to correct the quotient.
    if (how == Arredondamento::MetadeLongeDoZero && r != 0) {
        // Half away from zero: twice the remainder's magnitude against the divisor.
        const Wide ar = r < 0 ? -r : r;
        // Comparing with d - ar avoids doubling ar, which could overflow. The sign comes from n
        // because q may be 0: -1 / 2 gives q = 0, ar = 1, d - ar = 1, so the result is -1.
        if (ar >= d - ar)
            q += n < 0 ? -1 : 1;
    }
    return q;
}

std::int64_t narrow(Wide v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        overflow();
    return static_cast<std::int64_t>(v);
}

void checkPlaces(int places)
{
    if (places < 0 || places > 18)
        throw std::overflow_error("Decimal: escala fora do intervalo");
}

// units × 10^-scale brought to `places` places.
Decimal fromWide(Wide units, int scale, int places, Arredondamento how)
{
    checkPlaces(places);
    // Scaling up only appends zeros, so the rounding rule matters only in the division below.
    if (places >= scale)
        return Decimal(narrow(wideMul(units, widePow10(places - scale))), places);
    return Decimal(narrow(divide(units, widePow10(scale - places), how)), places);
}

} // namespace

Decimal Decimal::deTexto(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t end = text.size();
    while (end > i && text[end - 1] == ' ')
        --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t units = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < end; ++i) {
        const char c = text[i];
        // A second point fails this test and ends in the invalid_argument branch.
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            units = checkedMul(units, 10);
            if (__builtin_add_overflow(units, c - '0', &units))
                throw std::overflow_error("Decimal: valor fora do intervalo");
            // Trailing zeros count as places: "7.00" becomes 700 with scale 2.
            if (seenPoint)
                ++scale;
        } else {
            throw std::invalid_argument("Decimal: texto inválido: " + std::string(text));
        }
    }
    // Rejects empty text, a lone sign and a lone point.
    if (!seenDigit)
        throw std::invalid_argument("Decimal: texto inválido: " + std::string(text));
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::arredondado(int places, Arredondamento how) const
{
    if (places == casas_)
        return *this;
    return fromWide(unidades_, casas_, places, how);
}

Decimal Decimal::operator*(const Decimal &o) const
{
    // Source and target scale are equal, so the factor is 1 and Trunca never drops a digit. A sum
    // of places above 18 throws; multiplicado takes a smaller target instead.
    const int s = casas_ + o.casas_;
    return fromWide(Wide(unidades_) * Wide(o.unidades_), s, s, Arredondamento::Trunca);
}

Decimal Decimal::multiplicado(const Decimal &o, int places, Arredondamento how) const
{
    // Two 64-bit mantissas always fit 128 bits.
    return fromWide(Wide(unidades_) * Wide(o.unidades_), casas_ + o.casas_, places, how);
}

Decimal Decimal::dividido(const Decimal &divisor, int places, Arredondamento how) const
{
    if (divisor.unidades_ == 0)
        throw std::domain_error("Decimal: divisão por zero");
    checkPlaces(places);
    // (u / 10^s) / (v / 10^t) × 10^places = u × 10^(t + places - s) / v.
    Wide n = unidades_;
    Wide d = divisor.unidades_;
    // A negative exponent moves the power to the divisor, keeping the quotient exact until the
    // single rounding. For 12.345 / 2 at 1 place, e = -2: 12345 / 200 is 61 remainder 145, which
    // rounds to 62, or 6.2.
    const int e = divisor.casas_ + places - casas_;
    if (e >= 0)
        n = wideMul(n, widePow10(e));
    else
        d = wideMul(d, widePow10(-e));
    // divide needs a positive divisor; flipping both signs keeps the quotient.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Decimal(narrow(divide(n, d, how)), places);
}

Decimal Decimal::operator+(const Decimal &o) const
{
    // The larger scale loses no digits: 1.5 + 0.25 becomes 150 + 25 = 175 with scale 2.
    const int s = std::max(casas_, o.casas_);
    std::int64_t r;
    if (__builtin_add_overflow(comCasas(s).unidades_, o.comCasas(s).unidades_, &r))
        throw std::overflow_error("Decimal: valor fora do intervalo");
    return Decimal(r, s);
}

int Decimal::compara(const Decimal &o) const
{
    // Values are compared, not representations, so 1.5 equals 1.50. Alignment can throw
    // overflow_error when the scaled mantissa exceeds 64 bits.
    const int s = std::max(casas_, o.casas_);
    const std::int64_t a = comCasas(s).unidades_;
    const std::int64_t b = o.comCasas(s).unidades_;
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string Decimal::emTexto() const
{
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64.
    const std::uint64_t mag = unidades_ < 0 ? 0 - static_cast<std::uint64_t>(unidades_)
                                         : static_cast<std::uint64_t>(unidades_);
    std::string digits = std::to_string(mag);
    if (casas_ > 0) {
        // Pads so that a digit stands before the point: -5 with 2 places goes "5", "005", "0.05",
        // then "-0.05".
        if (static_cast<int>(digits.size()) <= casas_)
            digits.insert(0, std::string(casas_ - digits.size() + 1, '0'));
        digits.insert(digits.size() - casas_, ".");
    }
    return (unidades_ < 0 ? "-" : "") + digits;
}

QString Decimal::formata(int places, QChar separator) const
{
    QString s = QString::fromStdString(comCasas(places).emTexto());
    if (separator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), separator);
    return s;
}

} // namespace qorva
