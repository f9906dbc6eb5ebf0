#include "Decimal.h"

#include <stdexcept>

namespace qorva {

namespace {

std::int64_t pow10(int n)
{
    if (n < 0 || n > 18)
        throw std::overflow_error("Decimal: escala fora do intervalo");
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("Decimal: valor fora do intervalo");
    return r;
}

} // namespace

Decimal Decimal::parse(std::string_view text)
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
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            units = checkedMul(units, 10);
            if (__builtin_add_overflow(units, c - '0', &units))
                throw std::overflow_error("Decimal: valor fora do intervalo");
            if (seenPoint)
                ++scale;
        } else {
            throw std::invalid_argument("Decimal: texto inválido: " + std::string(text));
        }
    }
    if (!seenDigit)
        throw std::invalid_argument("Decimal: texto inválido: " + std::string(text));
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == scale_)
        return *this;
    if (scale > scale_)
        return Decimal(checkedMul(units_, pow10(scale - scale_)), scale);
    const std::int64_t div = pow10(scale_ - scale);
    std::int64_t q = units_ / div;
    const std::int64_t r = units_ % div;
    // Half away from zero: compare twice the remainder's magnitude with the divisor.
    const std::int64_t ar = r < 0 ? -r : r;
    if (ar >= div - ar)
        q += units_ < 0 ? -1 : 1;
    return Decimal(q, scale);
}

Decimal Decimal::operator+(const Decimal &o) const
{
    const int s = std::max(scale_, o.scale_);
    std::int64_t r;
    if (__builtin_add_overflow(rescaled(s).units_, o.rescaled(s).units_, &r))
        throw std::overflow_error("Decimal: valor fora do intervalo");
    return Decimal(r, s);
}

int Decimal::compare(const Decimal &o) const
{
    const int s = std::max(scale_, o.scale_);
    const std::int64_t a = rescaled(s).units_;
    const std::int64_t b = o.rescaled(s).units_;
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string Decimal::toString() const
{
    const std::uint64_t mag = units_ < 0 ? 0 - static_cast<std::uint64_t>(units_)
                                         : static_cast<std::uint64_t>(units_);
    std::string digits = std::to_string(mag);
    if (scale_ > 0) {
        if (static_cast<int>(digits.size()) <= scale_)
            digits.insert(0, std::string(scale_ - digits.size() + 1, '0'));
        digits.insert(digits.size() - scale_, ".");
    }
    return (units_ < 0 ? "-" : "") + digits;
}

QString Decimal::format(int places, QChar separator) const
{
    QString s = QString::fromStdString(rescaled(places).toString());
    if (separator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), separator);
    return s;
}

double Decimal::toDouble() const
{
    return static_cast<double>(units_) / static_cast<double>(pow10(scale_));
}

} // namespace qorva
