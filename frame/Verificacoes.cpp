/*
 * Tests field text without parsing it into a date or number: emptiness is matched against fixed
 * blank forms, and the CPF and CNPJ checks recompute both check digits from the digits before
 * them.
 */
#include "Verificacoes.h"

#include "CamposTexto.h"

#include <QStringList>

namespace qorva {

namespace {

// Modulus-11 check digit over the digits read so far.
int checkDigit(const QString &digits, int count, const int *weights)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += (digits.at(i).unicode() - u'0') * weights[i];
    // Remainders 0 and 1 give 11 and 10, which do not fit in one digit and become 0; remainder 2
    // gives 9.
    const int r = 11 - sum % 11;
    return r >= 10 ? 0 : r;
}

bool allDigits(const QString &s, qsizetype size)
{
    if (s.size() != size)
        return false;
    for (QChar c : s) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return true;
}

} // namespace

bool DataVazia(const QString &texto)
{
    static const QStringList blanks = {
        QStringLiteral("30.12.1899"), QStringLiteral("12.30.1899"), QStringLiteral("30/12/1899"),
        QStringLiteral("12/30/1899"), QStringLiteral("30121899"),   QStringLiteral("12301899"),
        QStringLiteral("/  /"),       QStringLiteral("00/00/0000"), QStringLiteral("00.00.0000"),
        QStringLiteral("00000000")};
    const QString t = Apara(texto);
    return t.isEmpty() || blanks.contains(t);
}

bool TextoVazio(const QString &texto)
{
    for (QChar c : texto) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool ValidaCPF(const QString &cpf)
{
    // The length test must come first, because the fixed positions read below exist only in an
    // 11-digit text.
    if (!allDigits(cpf, 11))
        return false;
    static constexpr int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    // The second digit also covers the first. For 12345678909 the sums are 210 (remainder 1, digit
    // 0) and 255 (remainder 2, digit 9).
    return checkDigit(cpf, 9, w1) == cpf.at(9).unicode() - u'0'
           && checkDigit(cpf, 10, w2) == cpf.at(10).unicode() - u'0';
}

bool ValidaCNPJ(const QString &cnpj)
{
    if (!allDigits(cnpj, 14))
        return false;
    // Weights run from 2 to 9 starting at the right, then restart at 2.
    static constexpr int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(cnpj, 12, w1) == cnpj.at(12).unicode() - u'0'
           && checkDigit(cnpj, 13, w2) == cnpj.at(13).unicode() - u'0';
}

} // namespace qorva
