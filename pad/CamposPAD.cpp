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
