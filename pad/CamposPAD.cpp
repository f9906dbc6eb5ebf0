/*
 * Turns amounts, codes, texts and dates into the fixed-width fields of a record line. The QString
 * functions return one field; those in campos write bytes at a pointer and answer the position
 * after the field, or grow a QByteArray by the width and hand its new end to the pointer form.
 * Both amount paths put amounts with too many digits in one list per thread, so ValoresExcedentes
 * has to be called on the thread that encoded them. The level functions read a code's depth from
 * the zeros that end it.
 */
#include "CamposPAD.h"

#include "ArquivoTexto.h"
#include "funcoes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace qorva::pad {

QString Codigo(const QString &valor, int n) { return STRZERO(valor, n); }

QString Codigo(qint64 valor, int n) { return STRZERO(QString::number(valor), n); }

namespace {

thread_local std::vector<ValorExcedente> excedentes;

} // namespace

std::vector<ValorExcedente> ValoresExcedentes()
{
    std::vector<ValorExcedente> v;
    v.swap(excedentes);
    return v;
}

QString Valor(const Decimal &valor, int n)
{
    const std::int64_t cents = valor.arredondado(2, Arredondamento::MetadeLongeDoZero).unidades();
    // The subtraction is unsigned because the lowest int64 has no positive counterpart; negating
    // it as a signed number would overflow.
    const std::uint64_t absoluto = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const QString digitos = QString::number(absoluto);
    // Tested before the cut: 12345.67 with n = 5 has the digits 1234567, so the amount is kept
    // aside and the field reads 34567.
    if (digitos.size() > n)
        excedentes.push_back({valor, n});
    return STRZERO(digitos, n);
}

QString ValorComSinal(const Decimal &valor, int n)
{
    // The sign takes one position, so n - 1 is also the width recorded for an amount that does not
    // fit: -1234.56 with n = 6 gives "-23456" and an entry with width 5.
    if (valor.centavos() < 0)
        return QStringLiteral("-") + Valor(valor, n - 1);
    return Valor(valor, n);
}

namespace campos {

char *codigo(char *campo, std::string_view valor, int n)
{
    if (n <= 0)
        return campo;
    // The rightmost n digits, found from the end and put in place from the
    // field's right edge; zeros in front.
    char *c = campo + n;
    // Bytes that are not digits are passed over without using up a position: "1.2-34" gives 001234
    // for n = 6 and 234 for n = 3.
    for (auto v = valor.rbegin(); v != valor.rend() && c != campo; ++v)
        if (*v >= '0' && *v <= '9')
            *--c = *v;
    std::memset(campo, '0', static_cast<std::size_t>(c - campo));
    return campo + n;
}

char *valor(char *campo, std::int64_t centavos, int n)
{
    const std::uint64_t absoluto =
        centavos < 0 ? 0 - static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
    // A 64-bit number takes at most 20 characters, so to_chars has room and its error code needs
    // no test.
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, absoluto);
    const std::string_view s(digitos, static_cast<std::size_t>(r.ptr - digitos));
    // With n of zero or less even "0" is too long: the amount is reported although codigo then
    // writes nothing.
    if (static_cast<int>(s.size()) > n)
        excedentes.push_back({Decimal::deCentavos(centavos), n});
    return codigo(campo, s, n);
}

char *valorComSinal(char *campo, std::int64_t centavos, int n)
{
    if (centavos < 0 && n > 0) {
        *campo = '-';
        return valor(campo + 1, centavos, n - 1);
    }
    return valor(campo, centavos, n);
}

char *zeroEsquerda(char *campo, std::string_view valor, int n)
{
    if (n <= 0)
        return campo;
    // Unlike codigo, this keeps the start of a long value: "12345" with n = 3 gives 123, and "12"
    // gives 012.
    const auto usados = std::min<std::size_t>(valor.size(), static_cast<std::size_t>(n));
    const std::size_t zeros = static_cast<std::size_t>(n) - usados;
    std::memset(campo, '0', zeros);
    std::memcpy(campo + zeros, valor.data(), usados);
    return campo + n;
}

char *texto(char *campo, std::string_view valor, int n)
{
    if (n <= 0)
        return campo;
    const auto usados = std::min<std::size_t>(valor.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < usados; ++i) {
        const char c = valor[i];
        campo[i] = c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    std::memset(campo + usados, ' ', static_cast<std::size_t>(n) - usados);
    return campo + n;
}

char *repete(char *campo, char c, int n)
{
    if (n <= 0)
        return campo;
    std::memset(campo, c, static_cast<std::size_t>(n));
    return campo + n;
}

namespace {

// Room for a field of n bytes at the line's end.
char *acrescenta(QByteArray &linha, int n)
{
    // resize leaves the new bytes unset, so the caller must fill all n of them, and the pointer
    // holds only until the line changes size again. A negative n would shorten the line, which is
    // why the callers test or clamp it first.
    const qsizetype inicio = linha.size();
    linha.resize(inicio + n);
    return linha.data() + inicio;
}

} // namespace

void codigo(QByteArray &linha, std::string_view valor, int n)
{
    if (n > 0)
        codigo(acrescenta(linha, n), valor, n);
}

void codigo(QByteArray &linha, qint64 valor, int n)
{
    // A minus sign written here is dropped by codigo as a non-digit: -42 with n = 5 gives 00042.
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, valor);
    codigo(linha, std::string_view(digitos, static_cast<std::size_t>(r.ptr - digitos)), n);
}

void valor(QByteArray &linha, std::int64_t centavos, int n)
{
    // Only the growth is clamped to zero; n itself is passed on, so that valor still reports an
    // amount that has no field to go into.
    valor(acrescenta(linha, std::max(n, 0)), centavos, n);
}

void valorComSinal(QByteArray &linha, std::int64_t centavos, int n)
{
    if (n > 0)
        valorComSinal(acrescenta(linha, n), centavos, n);
}

void zeroEsquerda(QByteArray &linha, std::string_view valor, int n)
{
    if (n > 0)
        zeroEsquerda(acrescenta(linha, n), valor, n);
}

void texto(QByteArray &linha, std::string_view valor, int n)
{
    if (n > 0)
        texto(acrescenta(linha, n), valor, n);
}

namespace {

// Strips every byte up to the blank from both ends (trimControl: bytes of
// 0x80 and above are characters above the blank).
void semControlesNasPontas(std::string &s)
{
    // The casts matter where char is signed: accented bytes would be negative and be trimmed as
    // controls. The end is found first, so a text of blanks alone stops the second loop at once
    // and becomes empty.
    std::size_t fim = s.size();
    while (fim > 0 && static_cast<unsigned char>(s[fim - 1]) <= 0x20)
        --fim;
    std::size_t inicio = 0;
    while (inicio < fim && static_cast<unsigned char>(s[inicio]) <= 0x20)
        ++inicio;
    s.erase(fim);
    s.erase(0, inicio);
}

// What TiraAcento and then upperAscii make of each byte.
constexpr std::array<unsigned char, 256> kSemAcentoMaiuscula = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[std::size_t(b)] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
    const std::pair<const char *, char> grupos[] = {
        {"\xE1\xE2\xE3\xE0\xE4\xE5\xC1\xC2\xC3\xC0\xC4\xC5", 'A'},
        {"\xE9\xEA\xE8\xEB\xC9\xCA\xC8\xCB", 'E'},
        {"\xED\xEE\xEC\xEF\xCD\xCE\xCC\xCF", 'I'},
        {"\xF3\xF4\xF5\xF2\xF6\xD3\xD4\xD5\xD2\xD6", 'O'},
        {"\xFA\xFB\xF9\xFC\xDA\xDB\xD9\xDC", 'U'},
        {"\xE7\xC7", 'C'},
        {"\xF1\xD1", 'N'},
        {"\xFD\xFF\xDD", 'Y'},
    };
    for (const auto &[bytes, letra] : grupos)
        for (const char *b = bytes; *b; ++b)
            t[static_cast<unsigned char>(*b)] = static_cast<unsigned char>(letra);
    return t;
}();

} // namespace

void textoLimpo(QByteArray &linha, std::string_view valor, int n)
{
    // TrocaQuebraLinha: at each tab or line break what came before is
    // trimmed and a blank follows. Most texts have none.
    std::string quebras;
    std::string_view a = valor;
    if (std::any_of(valor.begin(), valor.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; })) {
        quebras.reserve(valor.size());
        for (const char c : valor) {
            if (c == '\t' || c == '\n' || c == '\r') {
                // The trim covers all that was gathered so far, including the blank of the
                // previous break, so a run of breaks leaves a single blank: "AB \r\nCD" becomes
                // "AB CD". Blanks after the break stay for the later pass.
                semControlesNasPontas(quebras);
                quebras.push_back(' ');
            } else {
                quebras.push_back(c);
            }
        }
        a = quebras;
    }
    // TIRACARACTERTCE: quotes, slashes and backslashes become blanks; dashes,
    // the grave and acute accents, the en dash, underscores and dots go; two
    // blanks become one in one pass from the left; accents go and letters
    // are upper-cased; then the ends are trimmed. The buffers are the
    // thread's own, so that a description per journal number allocates nothing.
    thread_local std::string b, c;
    b.resize(a.size());
    std::size_t nb = 0;
    for (const char ch : a) {
        switch (static_cast<unsigned char>(ch)) {
        case '\'':
        case '"':
        case '\\':
        case '/':
        case '\r':
            b[nb++] = ' ';
            break;
        case '-':
        case '`':
        case 0xB4:
        case 0x96:
        case '_':
        case '.':
            break;
        default:
            b[nb++] = ch;
        }
    }
    c.resize(nb);
    std::size_t nc = 0;
    for (std::size_t i = 0; i < nb; ++i) {
        // Skips the first blank of a pair and writes the second, without looking back: three
        // blanks become two, and four also become two. It runs after the removals because these
        // can bring blanks together, as in "A - B".
        if (b[i] == ' ' && i + 1 < nb && b[i + 1] == ' ')
            ++i;
        c[nc++] = static_cast<char>(kSemAcentoMaiuscula[static_cast<unsigned char>(b[i])]);
    }
    std::size_t inicio = 0;
    while (nc > 0 && static_cast<unsigned char>(c[nc - 1]) <= 0x20)
        --nc;
    while (inicio < nc && static_cast<unsigned char>(c[inicio]) <= 0x20)
        ++inicio;
    texto(linha, std::string_view(c.data() + inicio, nc - inicio), n);
}

char *data(char *campo, const QDate &d)
{
    if (!d.isValid()) {
        std::memcpy(campo, "30121899", 8);
        return campo + 8;
    }
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    for (int p : {dia, mes}) {
        *campo++ = char('0' + p / 10);
        *campo++ = char('0' + p % 10);
    }
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, ano);
    // Going through codigo keeps the year at four digits: 5 March 987 gives 05030987.
    return codigo(campo, std::string_view(digitos, static_cast<std::size_t>(r.ptr - digitos)), 4);
}

void data(QByteArray &linha, const QDate &d) { data(acrescenta(linha, 8), d); }

void repete(QByteArray &linha, char c, int n)
{
    if (n > 0)
        repete(acrescenta(linha, n), c, n);
}

} // namespace campos

QString Sinal(const Decimal &valor) { return valor.centavos() < 0 ? QStringLiteral("-") : QStringLiteral("+"); }

QString Texto(const QString &valor, int n) { return CompletaBranco(n, exportacao::SemQuebras(valor)); }

QString Data(const QDate &data) { return DataDDMMAAAA(data); }

QString Zeros(int n) { return Replica(n, QLatin1Char('0')); }

namespace {

// The first level whose tail (from position inicio, 1-based, to the end of a
// code of `tamanho` characters) is all zeros; `profundo` when none is.
QString nivel(const QString &codigo, int tamanho, std::initializer_list<int> inicios, const QString &profundo)
{
    // The starts must ascend, since the first match wins. For 14 characters, "33900000000000"
    // fails at 2 and 3 and matches at 4 with eleven zeros, giving "3". A code shorter than tamanho
    // has too short a tail to match at any start and answers profundo.
    int n = 1;
    for (int inicio : inicios) {
        const int largura = tamanho - inicio + 1;
        if (codigo.mid(inicio - 1, largura) == QString(largura, QLatin1Char('0')))
            return QString::number(n);
        ++n;
    }
    return profundo;
}

} // namespace

QString NivelRubrica(const QString &codigo)
{
    // Each start is the first position after a level's group: "33903001000000" has only zeros from
    // position 9, the sixth start, so its level is "6".
    return nivel(codigo, 14, {2, 3, 4, 5, 7, 9, 11, 13}, QStringLiteral("0"));
}

QString NivelConta(const QString &codigo)
{
    // The fifth group has one digit here, not two, so the later starts are one lower than for the
    // expense items.
    return nivel(codigo, 13, {2, 3, 4, 5, 6, 8, 10, 12}, QStringLiteral("9"));
}

} // namespace qorva::pad
