/*
 * Cuts, pads and cleans text into the exact characters of fixed-width fields. The digit routines
 * with a width share keepChars, which filters and then sizes the result from the right; the two
 * cleaners share cleanCharacters and differ only in whether blanks survive. NUMERICOXTCE chains
 * both halves, cleaning first and filtering last. Results are new strings, and no state is kept
 * between calls.
 */
#include "CamposTexto.h"

namespace qorva {

namespace {

constexpr QChar kBlank = QLatin1Char(' ');
constexpr QChar kZero = QLatin1Char('0');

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
    // Plain 0 to 9 only: QChar::isDigit would also accept the digits of other scripts.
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

QString keepChars(const QString &texto, int n, bool keepX)
{
    QString digits;
    digits.reserve(texto.size());
    for (QChar c : texto) {
        if (isDigit(c) || (keepX && (c == QLatin1Char('x') || c == QLatin1Char('X'))))
            digits.append(c);
    }
    // From "12.345-6" the filter leaves 123456: n = 8 gives "00123456" and n = 4 gives "3456". A
    // width of zero or less adds no zeros and comes out empty.
    if (digits.size() < n)
        digits.prepend(QString(n - digits.size(), kZero));
    return lastChars(digits, n);
}

QString cleanCharacters(const QString &texto, bool deleteBlanks)
{
    // One pass over the text (descriptions of every line of the large
    // files): quotes, slashes, backslashes and carriage returns are blanks;
    // dashes, backticks, acute accents, underscores and dots go; then each
    // pair of blanks of a run, left to right, is one blank (three blanks
    // become two), or no blank stays at all.
    QString s;
    s.reserve(texto.size());
    // Blanks counted since the last character written. Dropped signs do not reset the count, so "A
    // - B" has a run of two and comes out as "A B".
    qsizetype brancos = 0;
    auto escreveBrancos = [&] {
        if (!deleteBlanks)
            s.append(QString((brancos + 1) / 2, kBlank));
        brancos = 0;
    };
    for (QChar c : texto) {
        switch (c.unicode()) {
        case u'\'': case u'"': case u'\\': case u'/': case u'\r': case u' ':
            ++brancos;
            continue;
        case u'-': case u'`': case u'\u00B4': case u'\u2013': case u'_': case u'.':
            continue;
        default:
            break;
        }
        if (brancos > 0)
            escreveBrancos();
        s.append(c);
    }
    if (brancos > 0)
        escreveBrancos();
    // Accents go first: upperAscii changes only a-z, so "é" has to be "e" before it can become
    // "E". The trim then takes the blanks that punctuation at either end left.
    return Apara(upperAscii(TiraAcento(s)));
}

} // namespace

QString Apara(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

// --- Cut, pad and repeat ---------------------------------------------------

QString CompletaBranco(int n, const QString &texto)
{
    // A negative width counts as zero, so the result has exactly n characters or none.
    return firstChars(texto, n).leftJustified(std::max(n, 0), kBlank, true);
}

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
    // The sign counts as a character, and what exceeds the width is lost from the left:
    // IntZero(-1234, 4) gives "1234".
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
    return STRZEROX(TiraEspaco(Apara(TIRACARACTERTCE(TiraPonto(campo)))), Zeros);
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
                    // Ends the search of this row only. The remaining rows still run, but against
                    // a plain letter, which none of them lists.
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
        // Each break character acts alone: with "|" as separador, "a \r\nb" becomes "a||b", while
        // a blank separador is trimmed again at the line feed and gives "a b". Text after the last
        // break is not trimmed.
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out = Apara(out) + separador;
        else
            out.append(c);
    }
    return out;
}

} // namespace qorva
