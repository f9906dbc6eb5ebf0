#include "Relatorio.h"

#include "funcoes.h"

namespace qorva::relatorio {

namespace {

// Two places, a comma before them and a point every three integer digits.
QString comMilhares(const Decimal &valor)
{
    QString t = FormataDecimal(valor, 2, QLatin1Char(','));
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    if (virgula < 0)
        return (negativo ? QStringLiteral("-") : QString()) + t; // exponent form: left as it is
    QString inteira = t.left(virgula);
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, QLatin1Char('.'));
    const QString resultado = inteira + t.mid(virgula);
    // "-0,00" is not a figure anyone should read.
    bool zero = true;
    for (QChar c : resultado)
        zero = zero && (!c.isDigit() || c == QLatin1Char('0'));
    return (negativo && !zero ? QStringLiteral("-") : QString()) + resultado;
}

} // namespace

QString FormataValor(const Decimal &valor) { return comMilhares(valor); }

QString FormataPercentual(const Decimal &valor) { return comMilhares(valor); }

QString Celula::formatado() const
{
    switch (tipo) {
    case TipoCelula::Valor: return FormataValor(valor);
    case TipoCelula::Percentual: return FormataPercentual(valor);
    case TipoCelula::Texto: break;
    }
    return texto;
}

} // namespace qorva::relatorio
