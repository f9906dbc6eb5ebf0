/*
 * Turns decimals, doubles, dates and flags into field text, and rounds numbers. Both number types
 * first become a DigitText, and roundFixed does the rounding on its digit string, so no binary
 * arithmetic disturbs the decimals. Formatting returns the text of the result; rounding a Decimal
 * rebuilds it from the kept digits, while rounding a double parses the text back. No state is kept
 * between calls.
 */
#include "Conversoes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qorva {

namespace {

constexpr QChar kZero = QLatin1Char('0');

// ---- Decimal text -----------------------------------------------------------

// A non-negative magnitude as decimal digits with a scale: value = digits * 10^-scale.
// The scale may be negative (large doubles). No size limit, so rounding never overflows.
struct DigitText {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

DigitText fromDecimal(const Decimal &d)
{
    const std::int64_t u = d.unidades();
    // Negated as unsigned because the lowest 64-bit value has no positive signed counterpart; the
    // wrap-around gives its magnitude exactly.
    const std::uint64_t mag = u < 0 ? 0 - static_cast<std::uint64_t>(u) : static_cast<std::uint64_t>(u);
    return DigitText{u < 0, std::to_string(mag), d.casas()};
}

// The shortest text that reads back as the same double; locale-free.
DigitText fromDouble(double v)
{
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    const std::string text(buf.data(), res.ptr);
    DigitText out;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    int fraction = 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
        } else {
            out.digits.push_back(text[i]);
            if (afterPoint)
                ++fraction;
        }
    }
    int exponent = 0;
    if (i < text.size()) {
        const char *first = text.data() + i + 1;
        // std::from_chars takes a leading '-' but not a '+', so the plus of "1e+20" is skipped
        // first.
        if (*first == '+')
            ++first;
        std::from_chars(first, text.data() + text.size(), exponent);
    }
    // "1.5e-07" has digits "15", fraction 1 and exponent -7, hence scale 8; "1e+20" has digits "1"
    // and scale -20.
    out.scale = fraction - exponent;
    return out;
}

void stripLeadingZeros(std::string &s)
{
    // A string of zeros becomes empty, which roundFixed relies on to recognise zero.
    const auto nz = s.find_first_not_of('0');
    s.erase(0, nz == std::string::npos ? s.size() : nz);
}

// Adds one to a digit string; returns true when it grew by a digit.
bool incrementDigits(std::string &s)
{
    // The carry moves left through the nines: "199" becomes "200". Only a string of nines leaves
    // the loop, as zeros, and gets a leading 1.
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    s.insert(s.begin(), '1');
    return true;
}

// In exponent form only text and the flags are filled in; kept stays empty, so check exponentForm
// before reading it.
struct Rounded {
    QString text;
    bool exponentForm = false;
    bool negative = false;
    std::string kept; // value * 10^decimals, as an integer digit string
    int decimals = 0;
};

// Any 18-digit integer fits in a signed 64-bit one; not every 19-digit integer does.
constexpr int kPrecision = 18;

Rounded roundFixed(DigitText d, int casas, QChar sep)
{
    casas = std::clamp(casas, 0, kPrecision);
    Rounded r;
    stripLeadingZeros(d.digits);
    // Returns before the sign is copied, so a double -0.0 prints without a minus.
    if (d.digits.empty()) {
        r.kept = "0";
        r.decimals = casas;
        r.text = casas > 0 ? QStringLiteral("0") + sep + QString(casas, kZero) : QStringLiteral("0");
        return r;
    }
    // Needs the leading zeros gone. It is zero or negative below 1: 0.05 is "5" with scale 2,
    // giving -1.
    const int intDigits = static_cast<int>(d.digits.size()) - d.scale;
    if (intDigits > kPrecision) {
        // Too large for fixed notation: 18 significant digits in exponent form.
        std::string mant = d.digits;
        int exponent = intDigits - 1;
        if (mant.size() > static_cast<std::size_t>(kPrecision)) {
            const bool up = mant[kPrecision] >= '5';
            mant.resize(kPrecision);
            // Eighteen nines grow to a 1 and eighteen zeros; dropping one zero and raising the
            // exponent keeps the value.
            if (up && incrementDigits(mant)) {
                mant.pop_back();
                ++exponent;
            }
        }
        while (mant.size() > 1 && mant.back() == '0')
            mant.pop_back();
        QString text = d.negative ? QStringLiteral("-") : QString();
        text += QLatin1Char(mant[0]);
        if (mant.size() > 1)
            text += sep + QString::fromLatin1(mant.data() + 1, static_cast<qsizetype>(mant.size() - 1));
        text += QLatin1Char('E') + QString::number(exponent);
        r.text = text;
        r.exponentForm = true;
        r.negative = d.negative;
        return r;
    }
    // At most 18 significant digits: fewer decimals are kept for large values.
    const int keep = std::min(casas, kPrecision - intDigits);
    std::string kept = d.digits;
    // Padding also covers a negative scale: "1" with scale -5 and keep 2 gains seven zeros, which
    // is 100000.00.
    if (keep >= d.scale) {
        kept.append(static_cast<std::size_t>(keep - d.scale), '0');
    } else {
        const std::size_t drop = static_cast<std::size_t>(d.scale - keep);
        // Zeros in front ensure that a digit remains after the cut: 0.0004 to two places becomes
        // "004", loses two digits and leaves "0".
        if (kept.size() <= drop)
            kept.insert(0, drop + 1 - kept.size(), '0');
        // The first dropped digit alone decides. For 1.005 to two places, "1005" drops its 5 and
        // "100" becomes "101". The sign is held apart, so halves move away from zero.
        const bool up = kept[kept.size() - drop] >= '5';
        kept.resize(kept.size() - drop);
        if (up)
            incrementDigits(kept);
    }
    stripLeadingZeros(kept);
    if (kept.empty())
        kept = "0";
    r.negative = d.negative && kept != "0"; // no "-0,00"
    r.kept = kept;
    r.decimals = keep;

    std::string padded = kept;
    // Guarantees a digit before the separator: "5" with two decimals becomes "005", printed as
    // "0,05".
    if (padded.size() <= static_cast<std::size_t>(keep))
        padded.insert(0, static_cast<std::size_t>(keep) + 1 - padded.size(), '0');
    const std::size_t intLen = padded.size() - static_cast<std::size_t>(keep);
    QString text = r.negative ? QStringLiteral("-") : QString();
    text += QString::fromLatin1(padded.data(), static_cast<qsizetype>(intLen));
    // Tests casas, not keep, so the requested width holds for large values: 17 integer digits with
    // casas 4 keep one real decimal and get three filler zeros.
    if (casas > 0) {
        text += sep;
        text += QString::fromLatin1(padded.data() + intLen, static_cast<qsizetype>(keep));
        text += QString(casas - keep, kZero);
    }
    r.text = text;
    return r;
}

} // namespace

// --- Numbers and dates -----------------------------------------------------

QString FormataDecimal(const Decimal &valor, int casas, QChar separador)
{
    return roundFixed(fromDecimal(valor), casas, separador).text;
}

QString FormataDecimal(double valor, int casas, QChar separador)
{
    // NaN and infinities must be caught here, since fromDouble would store their letters as
    // digits.
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return roundFixed(fromDouble(valor), casas, separador).text;
}

Decimal Arredonda(const Decimal &valor, int casas)
{
    const Rounded r = roundFixed(fromDecimal(valor), casas, QLatin1Char('.'));
    // kept is empty in this case and std::stoll would throw on it.
    if (r.exponentForm)
        return valor;
    // At most 18 significant digits, so the kept digits fit in 64 bits.
    const std::int64_t units = std::stoll(r.kept);
    // A carry out of eighteen nines gives 10^18, which is nineteen digits but still within 64
    // bits.
    const Decimal rounded(r.negative ? -units : units, r.decimals);
    try {
        return rounded.comCasas(std::clamp(casas, 0, kPrecision));
    } catch (const std::overflow_error &) {
        return rounded; // same value, fewer trailing zeros
    }
}

double Arredonda(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    // The separator must be a point, the only one std::from_chars reads; it accepts the exponent
    // form too.
    const QString text = roundFixed(fromDouble(valor), casas, QLatin1Char('.')).text;
    double out = valor;
    const QByteArray latin = text.toLatin1();
    std::from_chars(latin.constData(), latin.constData() + latin.size(), out);
    return out;
}

QString DataDDMMAAAA(const QDate &data)
{
    if (!data.isValid())
        return QStringLiteral("30121899");
    return QStringLiteral("%1%2%3")
        .arg(data.day(), 2, 10, kZero)
        .arg(data.month(), 2, 10, kZero)
        .arg(data.year(), 4, 10, kZero);
}

int UltimoDiaMes(int mes, int ano)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which would otherwise be indexed out of bounds.
    if (mes < 1 || mes > 12)
        return 31;
    if (mes == 2) {
        // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900
        // has 28.
        const bool leap = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[mes - 1];
}

// --- Flags -----------------------------------------------------------------

QString BoolToSN(bool valor)
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

bool SNToBool(const QString &texto)
{
    return texto == QLatin1String("S");
}

} // namespace qorva
