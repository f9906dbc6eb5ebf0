/*
 * Turns amounts, dates and free text into the fixed-width fields of the exports, and checks
 * document numbers, folders and files. Numbers take one path: a Decimal or double becomes a
 * DigitText, roundFixed rounds its digits, and the result is used as text or read back as a
 * number. Text cleaning runs through cleanCharacters, which joins the blank, accent and upper-case
 * steps in a fixed order. The functions keep no state between calls.
 */
#include "funcoes.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qorva {

namespace {

constexpr QChar kBlank = QLatin1Char(' ');
constexpr QChar kZero = QLatin1Char('0');

// Trim as the original platform does it: every character up to code 32 goes,
// and nothing else (a no-break space stays).
QString trimControl(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

// Only a-z change; accented letters are left to TiraAcento.
QString upperAscii(QString s)
{
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(static_cast<char16_t>(u - (u'a' - u'A')));
    }
    return s;
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Bounds-safe first n characters (negative n gives nothing, unlike QString::left).
QString firstChars(const QString &s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString lastChars(const QString &s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

// Filters first, then pads on the left with zeros and keeps the last n characters. "12.345-6"
// gives "00123456" for n = 8 and "3456" for n = 4.
QString keepChars(const QString &texto, int n, bool keepX)
{
    QString digits;
    digits.reserve(texto.size());
    for (QChar c : texto) {
        if (isDigit(c) || (keepX && (c == QLatin1Char('x') || c == QLatin1Char('X'))))
            digits.append(c);
    }
    if (digits.size() < n)
        digits.prepend(QString(n - digits.size(), kZero));
    return lastChars(digits, n);
}

QString cleanCharacters(const QString &texto, bool deleteBlanks)
{
    QString s = texto;
    // Both character passes come before the double blanks are reduced, because they create such
    // blanks: "A - B" loses its hyphen, is left with two blanks and ends as "A B".
    for (QChar c : {QChar(u'\''), QChar(u'"'), QChar(u'\\'), QChar(u'/'), QChar(u'\r')})
        s.replace(c, kBlank);
    for (QChar c : {QChar(u'-'), QChar(u'`'), QChar(u'\u00B4'), QChar(u'\u2013'), QChar(u'_'), QChar(u'.')})
        s.remove(c);
    // One left-to-right pass: three blanks become two.
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (deleteBlanks)
        s.remove(kBlank);
    // Accents go first because upperAscii changes only a-z: "ç" becomes "c" and then "C". In the
    // other order a lower-case letter would be left.
    return trimControl(upperAscii(TiraAcento(s)));
}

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
    const std::int64_t u = d.units();
    // The sign is removed in unsigned arithmetic because the lowest 64-bit value has no positive
    // counterpart and negating it as signed would overflow.
    const std::uint64_t mag = u < 0 ? 0 - static_cast<std::uint64_t>(u) : static_cast<std::uint64_t>(u);
    return DigitText{u < 0, std::to_string(mag), d.scale()};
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
    // The digits are collected without the point and the scale makes up for it. "1.5e+20" gives
    // digits "15", fraction 1 and exponent 20, so the scale is 1 - 20 = -19.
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
        // std::from_chars accepts a minus sign but not a plus, so the plus of "e+20" has to be
        // stepped over.
        if (*first == '+')
            ++first;
        std::from_chars(first, text.data() + text.size(), exponent);
    }
    out.scale = fraction - exponent;
    return out;
}

// A string of zeros becomes empty, and that is how roundFixed recognises the value zero.
void stripLeadingZeros(std::string &s)
{
    const auto nz = s.find_first_not_of('0');
    s.erase(0, nz == std::string::npos ? s.size() : nz);
}

// Adds one to a digit string; returns true when it grew by a digit.
bool incrementDigits(std::string &s)
{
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

// In exponent form only the text and the flags are filled; kept and decimals hold a usable value
// only when exponentForm is false, so callers that want the number test that first.
struct Rounded {
    QString text;
    bool exponentForm = false;
    bool negative = false;
    std::string kept; // value * 10^decimals, as an integer digit string
    int decimals = 0;
};

// Significant digits kept by the rounding. A carry out of eighteen nines gives 10 to the power 18,
// which still fits std::int64_t.
constexpr int kPrecision = 18;

Rounded roundFixed(DigitText d, int casas, QChar sep)
{
    casas = std::clamp(casas, 0, kPrecision);
    Rounded r;
    stripLeadingZeros(d.digits);
    if (d.digits.empty()) {
        r.kept = "0";
        r.decimals = casas;
        r.text = casas > 0 ? QStringLiteral("0") + sep + QString(casas, kZero) : QStringLiteral("0");
        return r;
    }
    // Digits before the decimal point. It is zero or negative for small fractions: 0.05 has digits
    // "5" and scale 2, which gives -1.
    const int intDigits = static_cast<int>(d.digits.size()) - d.scale;
    if (intDigits > kPrecision) {
        // Too large for fixed notation: 18 significant digits in exponent form.
        std::string mant = d.digits;
        int exponent = intDigits - 1;
        if (mant.size() > static_cast<std::size_t>(kPrecision)) {
            // Index 18 is the first digit that is cut, and it alone decides the rounding.
            const bool up = mant[kPrecision] >= '5';
            mant.resize(kPrecision);
            // A carry through all nines leaves nineteen digits, "1" followed by zeros; dropping
            // the last zero and raising the exponent keeps the value.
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
    if (keep >= d.scale) {
        kept.append(static_cast<std::size_t>(keep - d.scale), '0');
    } else {
        const std::size_t drop = static_cast<std::size_t>(d.scale - keep);
        // Zeros in front make sure that one digit remains after the cut and that a rounding digit
        // exists. 0.0004 to two places drops two digits, so "4" becomes "004" and the result is
        // "0".
        if (kept.size() <= drop)
            kept.insert(0, drop + 1 - kept.size(), '0');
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

    // The integer part needs at least one digit: 0.05 with two places is kept as "5", padded to
    // "005" and split into "0" and "05".
    std::string padded = kept;
    if (padded.size() <= static_cast<std::size_t>(keep))
        padded.insert(0, static_cast<std::size_t>(keep) + 1 - padded.size(), '0');
    const std::size_t intLen = padded.size() - static_cast<std::size_t>(keep);
    QString text = r.negative ? QStringLiteral("-") : QString();
    text += QString::fromLatin1(padded.data(), static_cast<qsizetype>(intLen));
    if (casas > 0) {
        text += sep;
        text += QString::fromLatin1(padded.data() + intLen, static_cast<qsizetype>(keep));
        text += QString(casas - keep, kZero);
    }
    r.text = text;
    return r;
}

// Modulus-11 check digit over the digits read so far.
int checkDigit(const QString &digits, int count, const int *weights)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += (digits.at(i).unicode() - u'0') * weights[i];
    const int r = 11 - sum % 11;
    return r >= 10 ? 0 : r;
}

bool allDigits(const QString &s, qsizetype size)
{
    if (s.size() != size)
        return false;
    for (QChar c : s) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

} // namespace

// --- Cut, pad and repeat ---------------------------------------------------

QString CompletaBranco(int n, const QString &texto)
{
    return firstChars(texto, n).leftJustified(std::max(n, 0), kBlank, true);
}

// An overlong text keeps its first n characters: "12345" with n = 3 gives "123". IntZero and
// STRZERO keep the last ones, "345", so they are not interchangeable.
QString ZeroEsquerda(const QString &texto, int n)
{
    return firstChars(texto, n).rightJustified(std::max(n, 0), kZero, true);
}

QString Replica(int n, QChar caractere)
{
    return n <= 0 ? QString() : QString(n, caractere);
}

QString Direita(const QString &texto, int n)
{
    return lastChars(texto, n);
}

QString IntZero(qint64 valor, int n)
{
    QString s = QString::number(valor);
    if (s.size() < n)
        s.prepend(QString(n - s.size(), kZero));
    return lastChars(s, n);
}

// --- Digit fields ----------------------------------------------------------

QString STRZERO(const QString &texto, int n)
{
    return keepChars(texto, n, false);
}

QString STRZEROX(const QString &texto, int n)
{
    return keepChars(texto, n, true);
}

QString NUMERICOXTCE(const QString &campo, int Zeros)
{
    // The cleaner upper-cases, so a check letter "x" comes out as "X".
    return STRZEROX(TiraEspaco(trimControl(TIRACARACTERTCE(TiraPonto(campo)))), Zeros);
}

QString SoNumero(const QString &texto)
{
    QString out;
    for (QChar c : texto) {
        if (isDigit(c))
            out.append(c);
    }
    return out;
}

QString TiraPonto(const QString &texto)
{
    return QString(texto).remove(QLatin1Char('.'));
}

QString TiraEspaco(const QString &texto)
{
    return QString(texto).remove(kBlank);
}

// --- Numbers and dates -----------------------------------------------------

QString FormataDecimal(const Decimal &valor, int casas, QChar separador)
{
    return roundFixed(fromDecimal(valor), casas, separador).text;
}

QString FormataDecimal(double valor, int casas, QChar separador)
{
    // NaN and infinity are handled first because std::to_chars writes them as words, and
    // fromDouble would take the letters for digits.
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return roundFixed(fromDouble(valor), casas, separador).text;
}

Decimal Arredonda(const Decimal &valor, int casas)
{
    const Rounded r = roundFixed(fromDecimal(valor), casas, QLatin1Char('.'));
    // The exponent form carries no kept digits to convert, so a value this large is returned
    // unrounded.
    if (r.exponentForm)
        return valor;
    // At most 18 significant digits, so the kept digits fit in 64 bits.
    const std::int64_t units = std::stoll(r.kept);
    const Decimal rounded(r.negative ? -units : units, r.decimals);
    try {
        // Puts back the scale that was asked for when roundFixed kept fewer decimals than that.
        return rounded.rescaled(std::clamp(casas, 0, kPrecision));
    } catch (const std::overflow_error &) {
        return rounded; // same value, fewer trailing zeros
    }
}

// Rounds through the same text as FormataDecimal, so the number and its printed form agree. The
// separator must be a point here because std::from_chars reads nothing else as a decimal mark; it
// also reads the exponent form.
double Arredonda(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    const QString text = roundFixed(fromDouble(valor), casas, QLatin1Char('.')).text;
    double out = valor;
    const QByteArray latin = text.toLatin1();
    std::from_chars(latin.constData(), latin.constData() + latin.size(), out);
    return out;
}

QString DataDDMMAAAA(const QDate &data)
{
    // An invalid date becomes a text that DataVazia recognises as blank.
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
    // A month outside 1 to 12 gives 31 and never reaches the table.
    if (mes < 1 || mes > 12)
        return 31;
    if (mes == 2) {
        // Century years are leap years only when divisible by 400: 2000 has 29 days in February,
        // 1900 has 28.
        const bool leap = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[mes - 1];
}

bool DataVazia(const QString &texto)
{
    // The comparison is made on the trimmed text, so a date mask with nothing typed in it is left
    // as "/  /" and matches.
    static const QStringList blanks = {
        QStringLiteral("30.12.1899"), QStringLiteral("12.30.1899"), QStringLiteral("30/12/1899"),
        QStringLiteral("12/30/1899"), QStringLiteral("30121899"),   QStringLiteral("12301899"),
        QStringLiteral("/  /"),       QStringLiteral("00/00/0000"), QStringLiteral("00.00.0000"),
        QStringLiteral("00000000")};
    const QString t = trimControl(texto);
    return t.isEmpty() || blanks.contains(t);
}

// Only the blank character counts as empty: a tab makes the text filled, and a text of no
// characters is empty.
bool TextoVazio(const QString &texto)
{
    for (QChar c : texto) {
        if (c != kBlank)
            return false;
    }
    return true;
}

// --- Cleaners --------------------------------------------------------------

QString TiraAcento(const QString &texto)
{
    struct Map {
        const char16_t *from;
        char16_t to;
    };
    static constexpr Map table[] = {
        {u"áâãàäå", u'a'}, {u"ÁÂÃÀÄÅ", u'A'}, {u"éêèë", u'e'}, {u"ÉÊÈË", u'E'},
        {u"íîìï", u'i'},   {u"ÍÎÌÏ", u'I'},   {u"óôõòö", u'o'}, {u"ÓÔÕÒÖ", u'O'},
        {u"úûùü", u'u'},   {u"ÚÛÙÜ", u'U'},   {u"ç", u'c'},     {u"Ç", u'C'},
        {u"ñ", u'n'},      {u"Ñ", u'N'},      {u"ýÿ", u'y'},    {u"Ý", u'Y'},
    };
    QString out = texto;
    for (QChar &c : out) {
        if (c.unicode() < 0x80)
            continue;
        for (const Map &m : table) {
            for (const char16_t *p = m.from; *p; ++p) {
                if (c.unicode() == *p) {
                    c = QChar(m.to);
                    // This leaves only the inner loop. The remaining rows are still tried, but the
                    // letter is now plain ASCII and matches none of them.
                    break;
                }
            }
        }
    }
    return out;
}

QString TIRACARACTER(const QString &texto)
{
    return cleanCharacters(texto, true);
}

QString TIRACARACTERTCE(const QString &valor)
{
    return cleanCharacters(valor, false);
}

QString TrocaQuebraLinha(const QString &texto, const QString &separador)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        // The text gathered so far is trimmed at each break. With a blank as separator, "A", CR,
        // LF, "B" gives "A B", since the LF trims off the blank that the CR added.
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out = trimControl(out) + separador;
        else
            out.append(c);
    }
    return out;
}

// --- Filters and checks ----------------------------------------------------

bool ValidaCPF(const QString &cpf)
{
    if (!allDigits(cpf, 11))
        return false;
    static constexpr int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    // The second check digit also covers the first one, so it needs one more weight. The same
    // holds for the CNPJ.
    static constexpr int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(cpf, 9, w1) == cpf.at(9).unicode() - u'0'
           && checkDigit(cpf, 10, w2) == cpf.at(10).unicode() - u'0';
}

bool ValidaCNPJ(const QString &cnpj)
{
    if (!allDigits(cnpj, 14))
        return false;
    static constexpr int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(cnpj, 12, w1) == cnpj.at(12).unicode() - u'0'
           && checkDigit(cnpj, 13, w2) == cnpj.at(13).unicode() - u'0';
}

// --- Small conversions and files -------------------------------------------

QString BoolToSN(bool valor)
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

bool SNToBool(const QString &texto)
{
    // Only a capital "S" alone is true; "s", an empty text or "S" with a blank is false.
    return texto == QLatin1String("S");
}

bool VerificaPasta(const QString &pasta, bool cria)
{
    if (pasta.isEmpty())
        return false;
    if (QFileInfo(pasta).isDir())
        return true;
    if (!cria)
        return false;
    QDir().mkpath(pasta);
    // The disk is asked again after the creation, so the answer tells whether the folder is there
    // now.
    return QFileInfo(pasta).isDir();
}

bool TerminaComSeparador(const QString &pasta)
{
    return pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'));
}

QString SemSeparadorFinal(const QString &pasta)
{
    QString p = pasta;
    // The last character is never removed, so the root "/" stays itself.
    while (p.size() > 1 && TerminaComSeparador(p))
        p.chop(1);
    return p;
}

// Counts CR, LF and CR LF each as one line end, and a last line without an end as a line too. "a",
// CR, LF, "b" gives 2: one at the CR, none at the LF, one for the pending "b". An empty file gives
// 0.
int ContaLinhas(const QString &arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Erro de leitura do arquivo: %1\n%2").arg(arquivo, file.errorString()));
    int lines = 0;
    bool pendingLine = false; // characters since the last line end
    // Kept outside the read loop, so a CR LF pair split between two buffers is still counted once.
    bool afterCr = false;
    char buf[65536];
    for (;;) {
        const qint64 n = file.read(buf, sizeof buf);
        if (n < 0)
            throw AppError(QStringLiteral("Erro de leitura do arquivo: %1\n%2").arg(arquivo, file.errorString()));
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == '\n') {
                if (!afterCr)
                    ++lines; // a CR LF pair was already counted at its CR
                pendingLine = false;
                afterCr = false;
            } else if (c == '\r') {
                ++lines;
                pendingLine = false;
                afterCr = true;
            } else {
                pendingLine = true;
                afterCr = false;
            }
        }
    }
    return pendingLine ? lines + 1 : lines;
}

} // namespace qorva
