// The amendment transfers of the personnel engine's twelve-month window,
// which the limit routines deduct from the current net revenue.

#include "AnexoRgf1.h"
#include "EmendasRgf1.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace qorva::rgf1 {

namespace {

// What tells one kind of amendment from the other, so that soma can work on either: the receipt
// conditions of both years, the row type a legislative database stores them under, and the typed
// line.
struct Emendas {
    QString condicaoAtual;
    QString condicaoAnterior;
    QString tipoRelatorio;  // the legislative database's stored rows
    QString linhaDigitada;  // the typed previous-year line
};

Emendas individuais(const ContextoRgf1 &ctx, const ParametrosRgf1 &p)
{
    // The model must carry both conditions here, as they are dereferenced without a test.
    const EmendasIndividuais &c = ctx.modelo().emendas;
    return Emendas{*c.atual, *c.anterior, QStringLiteral("TRANSF"), p.linhaTransferencia};
}

Emendas bancada(const ParametrosRgf1 &p)
{
    return Emendas{kEmendasBancada, kEmendasBancada, QStringLiteral("TRANSF_BANCADA"), p.linhaTransferenciaBancada};
}

// "COALESCE(MES5,0)+COALESCE(MES6,0)..." of a list of month columns ("MES5+MES6...").
QString somaMeses(const QString &campos)
{
    // The column names go into the SQL text itself and cannot be bound as parameters, so only a
    // whole MES1 to MES12 passes; MES0, MES13 or an expression throws.
    static const QRegularExpression coluna(QStringLiteral("^MES([1-9]|1[0-2])$"));
    QStringList termos;
    for (const QString &c : campos.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (!coluna.match(c.trimmed()).hasMatch())
            throw std::invalid_argument("coluna de mês inválida: " + c.toStdString());
        termos << QStringLiteral("COALESCE(%1,0)").arg(c.trimmed());
    }
    // An empty list gives "0", so that the SUM built around it stays valid SQL and yields 0.
    return termos.isEmpty() ? QStringLiteral("0") : termos.join(QLatin1Char('+'));
}

Decimal valor(db::Conexao &db, const db::Sql &s)
{
    // SUM over no rows returns one row holding null, so a missing row and a null both count as 0.
    const auto r = db.primeiro(s);
    return !r || r->nulo(0) ? Decimal() : r->decimal(0);
}

// The legislative database's stored transfers of one year over the month columns.
db::Sql gravadas(const ContextoRgf1 &ctx, const Emendas &m, int ano, const QString &campos)
{
    const QString layout = rcl::LetraLayout(ctx.modelo().layoutDigitado);
    return db::Sql(QStringLiteral("SELECT COALESCE(SUM(") + somaMeses(campos) +
                       QStringLiteral("),0) AS VALOR FROM ANEXO_RREO_03 WHERE ANO = ? AND LAYOUT_STN = ? AND "
                                      "TIPO_RELATORIO = ?"),
                   {QString::number(ano), layout, m.tipoRelatorio});
}

db::Sql recebidas(const QString &condicao, const char *comparacao, int mes, int ano)
{
    // The false flag asks for one total, which valor reads from the first column; deducao2019
    // passes true and reads pairs of month and amount.
    return ReceitasDasEmendas(condicao, comparacao, mes, ano, false);
}

// Adds the current year's part of the window to the previous year's. The latter has three sources:
// the typed line when there is no previous-year database, the stored transfers on a legislative
// database, and otherwise the receipts in the previous year's own database.
Decimal soma(const ContextoRgf1 &ctx, db::Conexao &conexao, const ApuracaoRgf1 &a, const Emendas &m)
{
    const ParametrosRgf1 &p = a.parametros;
    const bool legislativa = p.baseLegislativa();
    const int mes = ctx.mes();
    const int divisor = ctx.pedido().divisor;
    const Decimal atual = legislativa ? valor(conexao, gravadas(ctx, m, ctx.ano(), p.colunasTransferenciaAtual))
                                      : valor(conexao, recebidas(m.condicaoAtual, "<=", mes, ctx.ano()));
    // December's window holds only months of the current year.
    if (mes == 12)
        return rcl::DivideRcl(atual, divisor);
    Decimal anterior;
    if (!p.temAnoAnterior()) {
        const QString layout = rcl::LetraLayout(ctx.modelo().layoutDigitado);
        anterior = valor(conexao, db::Sql(QStringLiteral("SELECT SUM(") + somaMeses(p.colunasTransferenciaAnterior) +
                                                  QStringLiteral(") AS VALOR FROM ANEXO_RGF_01 WHERE CODIGO = ? AND ANO "
                                                                 "= ? AND LAYOUT_STN = ?"),
                                              {qint64(m.linhaDigitada.trimmed().toInt()), QString::number(ctx.ano() - 1), layout}) +
                                          p.filtroTipoEntidade);
    } else if (legislativa) {
        // A legislative database keeps both years' transfers in the same table, so this reads
        // conexao and not p.anterior.
        anterior = valor(conexao, gravadas(ctx, m, ctx.ano() - 1, p.colunasTransferenciaAnterior));
    } else {
        anterior = valor(*p.anterior,
                         recebidas(m.condicaoAnterior, ">=", a.primeiroMesAnterior(), ctx.ano() - 1));
    }
    // Each year is brought to the run's unit before the addition, so any rounding falls on the two
    // parts and not on their total.
    return rcl::DivideRcl(atual, divisor) + rcl::DivideRcl(anterior, divisor);
}

} // namespace

Decimal SOMA_EMENDAS_INDIVIDUAIS(const ContextoRgf1 &ctx, db::Conexao &conexao, const ApuracaoRgf1 &a)
{
    return soma(ctx, conexao, a, individuais(ctx, a.parametros));
}

Decimal SOMA_EMENDAS_BANCADA(const ContextoRgf1 &ctx, db::Conexao &conexao, const ApuracaoRgf1 &a)
{
    return soma(ctx, conexao, a, bancada(a.parametros));
}

} // namespace qorva::rgf1
