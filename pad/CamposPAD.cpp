#include "CamposPAD.h"

#include "ArquivoTexto.h"
#include "funcoes.h"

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

void codigo(QByteArray &linha, std::string_view valor, int n)
{
    if (n <= 0)
        return;
    // The rightmost n digits, found from the end.
    char digitos[64];
    int k = 0;
    for (auto c = valor.rbegin(); c != valor.rend() && k < n && k < int(sizeof digitos); ++c)
        if (*c >= '0' && *c <= '9')
            digitos[k++] = *c;
    repete(linha, '0', n - k);
    while (k > 0)
        linha.append(digitos[--k]);
}

void codigo(QByteArray &linha, qint64 valor, int n)
{
    const std::string s = std::to_string(valor);
    codigo(linha, s, n);
}

void valor(QByteArray &linha, std::int64_t centavos, int n)
{
    const std::uint64_t absoluto =
        centavos < 0 ? 0 - static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
    const std::string digitos = std::to_string(absoluto);
    if (static_cast<int>(digitos.size()) > n)
        excedentes.push_back({Decimal::fromCents(centavos), n});
    codigo(linha, digitos, n);
}

void texto(QByteArray &linha, std::string_view valor, int n)
{
    if (n <= 0)
        return;
    const auto usados = static_cast<qsizetype>(std::min<std::size_t>(valor.size(), static_cast<std::size_t>(n)));
    const qsizetype inicio = linha.size();
    linha.append(valor.data(), usados);
    for (char *c = linha.data() + inicio, *fim = linha.data() + linha.size(); c != fim; ++c)
        if (*c == '\r' || *c == '\n' || *c == '\t')
            *c = ' ';
    repete(linha, ' ', n - static_cast<int>(usados));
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
        linha.append(qsizetype(n), c);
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
