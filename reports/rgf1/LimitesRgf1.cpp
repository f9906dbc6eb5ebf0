// The limit routine of the personnel-expenditure catalogues other than RS,
// by the codes and base of the run's model, and the amendment transfers it
// deducts.

#include "AnexoRgf1.h"
#include "funcoes.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace qorva::rgf1 {

namespace {

void limites(TDM_RGF_ANEXO1 &e, const Decimal &rcl, const CodigosLimites &c, BaseLimites modo)
{
    const Decimal cem = Decimal::fromInt(100);
    const auto meio = Rounding::HalfAwayFromZero;
    const QString valor = QStringLiteral("VALOR");
    e.DefineLinha(c.rcl, rcl, std::nullopt);
    Decimal base = modo == BaseLimites::Entregue ? rcl : e.RETORNA_VALOR_LINHA(c.rcl, valor);
    if (c.rclAjustada) {
        if (c.emendasIndividuais)
            e.DefineLinha(c.emendasIndividuais, SOMA_EMENDAS_INDIVIDUAIS(e), std::nullopt);
        if (c.emendasBancada)
            e.DefineLinha(c.emendasBancada, SOMA_EMENDAS_BANCADA(e), std::nullopt);
        // From the amounts as stored: a catalogue without the RCL line gives 0 less the amendments.
        Decimal ajustada = e.RETORNA_VALOR_LINHA(c.rcl, valor);
        if (c.emendasIndividuais)
            ajustada -= e.RETORNA_VALOR_LINHA(c.emendasIndividuais, valor);
        if (c.emendasBancada)
            ajustada -= e.RETORNA_VALOR_LINHA(c.emendasBancada, valor);
        e.DefineLinha(c.rclAjustada, ajustada, std::nullopt);
        if (modo == BaseLimites::Ajustada)
            base = Arredonda(ajustada, 2);
    }
    const Decimal dtp = e.RETORNA_VALOR_LINHA(c.despesa, QStringLiteral("TOTAL")) +
                        e.RETORNA_VALOR_LINHA(c.despesa, QStringLiteral("RNPROC"));
    // Without a base the DTP line keeps what it had; the limits come out 0.
    if (!base.isZero())
        e.DefineLinha(c.dtp, dtp, (dtp * cem).divided(base, 2, meio));
    e.DefineLinha(c.maximo, (base * e.limiteMaximo()).divided(cem, 2, meio), e.limiteMaximo());
    const Decimal maximo = e.RETORNA_VALOR_LINHA(c.maximo, valor);
    e.DefineLinha(c.prudencial, (maximo * Decimal::fromInt(95)).divided(cem, 2, meio), e.limitePrudencial());
    e.DefineLinha(c.alerta, (maximo * Decimal::fromInt(90)).divided(cem, 2, meio), e.limiteAlerta());
}

// ---- Amendment transfers -------------------------------------------------------------

const QString kIndividual2020 = QStringLiteral("(((R.CODRE LIKE '171%') AND (R.COMPFR_STN LIKE '3110%')) OR "
                                               "((T.CODRE LIKE '171%') AND (T.COMPFR_STN LIKE '3110%'))) ");
const QString kIndividualSP2021 = QStringLiteral(" R.EXTRA = 'N' AND (R.CODRE LIKE '1%') AND (R.VINGRUPO LIKE '800%') ");
const QString kBancada = QStringLiteral("(((R.CODRE LIKE '171%') AND (R.COMPFR_STN LIKE '3120%')) OR "
                                        "((T.CODRE LIKE '171%') AND (T.COMPFR_STN LIKE '3120%')))");

struct Emendas {
    QString condicaoAtual;
    QString condicaoAnterior;
    QString tipoRelatorio;  // the legislative database's stored rows
    QString linhaDigitada;  // the typed previous-year line
};

Emendas individuais(const TDM_RGF_ANEXO1 &e)
{
    const EmendasIndividuais &c = e.modelo()->emendas;
    return Emendas{*c.atual, *c.anterior, QStringLiteral("TRANSF"), e.linhaTransferencia()};
}

Emendas bancada(const TDM_RGF_ANEXO1 &e)
{
    return Emendas{kBancada, kBancada, QStringLiteral("TRANSF_BANCADA"), e.linhaTransferenciaBancada()};
}

// "COALESCE(MES5,0)+COALESCE(MES6,0)..." of a list of month columns ("MES5+MES6...").
QString somaMeses(const QString &campos)
{
    static const QRegularExpression coluna(QStringLiteral("^MES([1-9]|1[0-2])$"));
    QStringList termos;
    for (const QString &c : campos.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (!coluna.match(c.trimmed()).hasMatch())
            throw std::invalid_argument("coluna de mês inválida: " + c.toStdString());
        termos << QStringLiteral("COALESCE(%1,0)").arg(c.trimmed());
    }
    return termos.isEmpty() ? QStringLiteral("0") : termos.join(QLatin1Char('+'));
}

Decimal valor(db::Database &db, const db::Sql &s)
{
    const auto r = db.first(s);
    return !r || r->isNull(0) ? Decimal() : r->decimal(0);
}

// The legislative database's stored transfers of one year over the month columns.
db::Sql gravadas(const TDM_RGF_ANEXO1 &e, const Emendas &m, int ano, const QString &campos)
{
    const QString layout = rcl::LetraLayout(e.modelo()->layoutDigitado);
    return db::Sql(QStringLiteral("SELECT COALESCE(SUM(") + somaMeses(campos) +
                       QStringLiteral("),0) AS VALOR FROM ANEXO_RREO_03 WHERE ANO = ? AND LAYOUT_STN = ? AND "
                                      "TIPO_RELATORIO = ?"),
                   {QString::number(ano), layout, m.tipoRelatorio});
}

db::Sql recebidas(const QString &condicao, const char *comparacao, int mes, int ano)
{
    return ReceitasDasEmendas(condicao, comparacao, mes, ano, false);
}

Decimal soma(TDM_RGF_ANEXO1 &e, const Emendas &m)
{
    const bool legislativa = e.baseLegislativa();
    const int mes = e.pedido().mes;
    const Decimal atual = legislativa ? valor(e.conexao(), gravadas(e, m, e.ano(), e.colunasTransferenciaAtual()))
                                      : valor(e.conexao(), recebidas(m.condicaoAtual, "<=", mes, e.ano()));
    // December's window holds only months of the current year.
    if (mes == 12)
        return rcl::DivideRcl(atual, e.pedido().divisor);
    Decimal anterior;
    if (!e.temAnoAnterior() || !e.conexaoAnterior()) {
        const QString layout = rcl::LetraLayout(e.modelo()->layoutDigitado);
        anterior = valor(e.conexao(), db::Sql(QStringLiteral("SELECT SUM(") + somaMeses(e.colunasTransferenciaAnterior()) +
                                                  QStringLiteral(") AS VALOR FROM ANEXO_RGF_01 WHERE CODIGO = ? AND ANO "
                                                                 "= ? AND LAYOUT_STN = ?"),
                                              {qint64(m.linhaDigitada.trimmed().toInt()), QString::number(e.ano() - 1), layout}) +
                                          e.filtroTipoEntidade());
    } else if (legislativa) {
        anterior = valor(e.conexao(), gravadas(e, m, e.ano() - 1, e.colunasTransferenciaAnterior()));
    } else {
        anterior = valor(*e.conexaoAnterior(),
                         recebidas(m.condicaoAnterior, ">=", e.primeiroMesAnterior(), e.ano() - 1));
    }
    return rcl::DivideRcl(atual, e.pedido().divisor) + rcl::DivideRcl(anterior, e.pedido().divisor);
}

} // namespace

const QString kEmendasIndividuais2019 = QStringLiteral(" ((R.CODRE LIKE '1718.08%') OR (T.CODRE LIKE '1718.08%')) ");
const EmendasIndividuais kEmendas2019 = {&kEmendasIndividuais2019, &kEmendasIndividuais2019};
const EmendasIndividuais kEmendas2020 = {&kIndividual2020, &kEmendasIndividuais2019};
const EmendasIndividuais kEmendas2021 = {&kIndividual2020, &kIndividual2020};
const EmendasIndividuais kEmendasSP2021 = {&kIndividualSP2021, &kIndividualSP2021};

db::Sql ReceitasDasEmendas(const QString &condicao, const char *comparacao, int mes, int ano, bool porMes)
{
    const QString colunas = porMes ? QStringLiteral("SELECT EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, COALESCE(SUM(RECEIT.VAREC),0) AS VALOR")
                                   : QStringLiteral("SELECT COALESCE(SUM(RECEIT.VAREC),0) AS VALOR");
    return db::Sql(colunas +
                       QStringLiteral(" FROM RECEIT INNER JOIN RECDIS R ON R.FICHA = RECEIT.FICHA LEFT JOIN TABEMPRESA E "
                                      "ON E.EMPRESA = R.EMPRESA LEFT JOIN RECDIS T ON T.FICHA = RECEIT.FICHADEDUZ WHERE ") +
                       condicao +
                       QStringLiteral(" AND (EXTRACT(MONTH FROM RECEIT.DTLAN) %1 ?) AND (EXTRACT(YEAR FROM "
                                      "RECEIT.DTLAN) = ?)")
                           .arg(QLatin1String(comparacao)) +
                       (porMes ? QStringLiteral(" GROUP BY 1") : QString()),
                   {qint64(mes), qint64(ano)});
}

Decimal SOMA_EMENDAS_INDIVIDUAIS(TDM_RGF_ANEXO1 &e) { return soma(e, individuais(e)); }

Decimal SOMA_EMENDAS_BANCADA(TDM_RGF_ANEXO1 &e) { return soma(e, bancada(e)); }

void CALCULA_LIMITES(TDM_RGF_ANEXO1 &e, const Decimal &rcl)
{
    const ModeloRgf1 &m = *e.modelo();
    limites(e, rcl, m.codigos, m.base);
}

} // namespace qorva::rgf1
