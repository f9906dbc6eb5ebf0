#include "CamposPAD.h"

#include "ArquivoTexto.h"
#include "funcoes.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace qorva::pad {

QString Codigo(const QString &valor, int n) { return NUMERICOTCE(valor, n); }

QString Codigo(qint64 valor, int n) { return NUMERICOTCE(QString::number(valor), n); }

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
    const std::int64_t cents = valor.rounded(2, Rounding::HalfAwayFromZero).units();
    const std::uint64_t absoluto = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const QString digitos = QString::number(absoluto);
    if (digitos.size() > n)
        excedentes.push_back({valor, n});
    return STRZERO(digitos, n);
}

QString ValorComSinal(const Decimal &valor, int n)
{
    if (valor.cents() < 0)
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
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, absoluto);
    const std::string_view s(digitos, static_cast<std::size_t>(r.ptr - digitos));
    if (static_cast<int>(s.size()) > n)
        excedentes.push_back({Decimal::fromCents(centavos), n});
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
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, valor);
    codigo(linha, std::string_view(digitos, static_cast<std::size_t>(r.ptr - digitos)), n);
}

void valor(QByteArray &linha, std::int64_t centavos, int n)
{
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

void data(QByteArray &linha, const QDate &d)
{
    if (!d.isValid()) {
        linha.append("30121899", 8);
        return;
    }
    const int partes[] = {d.day(), d.month()};
    for (int p : partes) {
        linha.append(char('0' + p / 10));
        linha.append(char('0' + p % 10));
    }
    codigo(linha, qint64(d.year()), 4);
}

void repete(QByteArray &linha, char c, int n)
{
    if (n > 0)
        repete(acrescenta(linha, n), c, n);
}

} // namespace campos

QString Sinal(const Decimal &valor) { return valor.cents() < 0 ? QStringLiteral("-") : QStringLiteral("+"); }

QString Texto(const QString &valor, int n) { return CompletaBranco(n, exportacao::SemQuebras(valor)); }

QString TextoLimpo(const QString &valor, int n)
{
    return Texto(TIRACARACTERTCE(TrocaQuebraLinha(valor, QStringLiteral(" "))), n);
}

QString Data(const QDate &data) { return DataDDMMAAAA(data); }

QString Brancos(int n) { return Replica(n, QLatin1Char(' ')); }

QString Zeros(int n) { return Replica(n, QLatin1Char('0')); }

namespace {

// The first level whose tail (from position inicio, 1-based, to the end of a
// code of `tamanho` characters) is all zeros; `profundo` when none is.
QString nivel(const QString &codigo, int tamanho, std::initializer_list<int> inicios, const QString &profundo)
{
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
    return nivel(codigo, 14, {2, 3, 4, 5, 7, 9, 11, 13}, QStringLiteral("0"));
}

QString NivelConta(const QString &codigo)
{
    return nivel(codigo, 13, {2, 3, 4, 5, 6, 8, 10, 12}, QStringLiteral("9"));
}

} // namespace qorva::pad
