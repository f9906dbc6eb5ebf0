// The limit routines of the personnel-expenditure catalogues other than RS,
// the amendment transfers they deduct, and the dispatch tables of the limit
// routines and of the engine's state steps.

#include "AnexoRgf1.h"
#include "funcoes.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace qorva::rgf1 {

namespace {

// clang-format off
const CodigosLimites kSTN2019  = {17, 18, 0,  19, 16, 20, 21, 22, 23};
const CodigosLimites kSTN2020  = {17, 18, 19, 20, 16, 21, 22, 23, 24};
const CodigosLimites kRO2019   = {20, 21, 0,  22, 19, 23, 24, 25, 26};
const CodigosLimites kRO2020   = {20, 21, 22, 23, 19, 24, 25, 26, 27};
const CodigosLimites kMAPI2019 = {18, 19, 0,  20, 17, 21, 22, 23, 24};
const CodigosLimites kMAPI2020 = {18, 19, 20, 21, 17, 22, 23, 24, 25};
const CodigosLimites kSP2021   = {19, 20, 21, 22, 18, 23, 24, 25, 26};
const CodigosLimites kSP       = {19, 0,  0,  0,  18, 20, 21, 22, 23};
const CodigosLimites kGO       = {11, 0,  0,  0,  10, 12, 13, 14, 15};
// clang-format on

// Where the DTP percentage and the maximum take their base from.
enum class Base {
    Ajustada, // the adjusted RCL where the catalogue has one, else the RCL as stored
    Entregue, // the RCL handed in, unrounded
    Lida,     // the RCL line read back (0 when the catalogue lacks it)
};

const CodigosLimites *porAno(int ano, const CodigosLimites &de2019, const CodigosLimites &de2020)
{
    if (ano == 2019)
        return &de2019;
    if (ano == 2020 || ano == 2021)
        return &de2020;
    return nullptr;
}

void limites(TDM_RGF_ANEXO1 &e, const Decimal &rcl, const CodigosLimites &c, Base modo)
{
    const Decimal cem = Decimal::fromInt(100);
    const auto meio = Rounding::HalfAwayFromZero;
    const QString valor = QStringLiteral("VALOR");
    e.DefineLinha(c.rcl, rcl, std::nullopt);
    Decimal base = modo == Base::Entregue ? rcl : e.RETORNA_VALOR_LINHA(c.rcl, valor);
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
        if (modo == Base::Ajustada)
            base = Arredonda(ajustada, 2);
    }
    const Decimal dtp = e.RETORNA_VALOR_LINHA(c.despesa, QStringLiteral("TOTAL")) +
                        e.RETORNA_VALOR_LINHA(c.despesa, QStringLiteral("RNPROC"));
    // Without a base the DTP line keeps what it had; the limits come out 0.
    if (!base.isZero())
        e.DefineLinha(c.dtp, dtp, (dtp * cem).divided(base, 2, meio));
    e.DefineLinha(c.maximo, (base * e.LMT_MAX).divided(cem, 2, meio), e.LMT_MAX);
    const Decimal maximo = e.RETORNA_VALOR_LINHA(c.maximo, valor);
    e.DefineLinha(c.prudencial, (maximo * Decimal::fromInt(95)).divided(cem, 2, meio), e.LMT_PRU);
    e.DefineLinha(c.alerta, (maximo * Decimal::fromInt(90)).divided(cem, 2, meio), e.LMT_ALERT);
}

// ---- Amendment transfers -------------------------------------------------------------

const QString &kIndividual2019 = kEmendasIndividuais2019;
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
    Emendas m{kIndividual2020, kIndividual2020, QStringLiteral("TRANSF"), e.FILTRO_TRANSFERENCIA};
    if (e.ano() == 2019) {
        m.condicaoAtual = m.condicaoAnterior = kIndividual2019;
    } else if (e.ano() == 2020) {
        m.condicaoAnterior = kIndividual2019;
    } else if (e.ano() == 2021 && e.uf() == QLatin1String("SP") && e.letraLayout() == QLatin1String("N")) {
        m.condicaoAtual = m.condicaoAnterior = kIndividualSP2021;
    }
    return m;
}

Emendas bancada(const TDM_RGF_ANEXO1 &e)
{
    return Emendas{kBancada, kBancada, QStringLiteral("TRANSF_BANCADA"), e.FILTRO_TRANSFERENCIA_BANCADA};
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
    const QString layout = e.letraLayoutDigitado();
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
    const bool legislativa = e._tipo_Entidade == 2;
    const int mes = e.pedido().mes;
    const Decimal atual = legislativa ? valor(e.conexao(), gravadas(e, m, e.ano(), e.CAMPOS_TRANSF_CA))
                                      : valor(e.conexao(), recebidas(m.condicaoAtual, "<=", mes, e.ano()));
    // December's window holds only months of the current year.
    if (mes == 12)
        return rcl::DivideRcl(atual, e.pedido().divisor);
    Decimal anterior;
    if (!e._temAnoAnterior || !e.conexaoAnterior()) {
        const QString layout = e.letraLayoutDigitado();
        anterior = valor(e.conexao(), db::Sql(QStringLiteral("SELECT SUM(") + somaMeses(e.CAMPOS_TRANSF) +
                                                  QStringLiteral(") AS VALOR FROM ANEXO_RGF_01 WHERE CODIGO = ? AND ANO "
                                                                 "= ? AND LAYOUT_STN = ?"),
                                              {qint64(m.linhaDigitada.trimmed().toInt()), QString::number(e.ano() - 1), layout}) +
                                          e.FILTRO_TIPO_ENTIDADE);
    } else if (legislativa) {
        anterior = valor(e.conexao(), gravadas(e, m, e.ano() - 1, e.CAMPOS_TRANSF));
    } else {
        anterior = valor(*e.conexaoAnterior(),
                         recebidas(m.condicaoAnterior, ">=", e.MESES_ANO_ANTERIOR.toInt(), e.ano() - 1));
    }
    return rcl::DivideRcl(atual, e.pedido().divisor) + rcl::DivideRcl(anterior, e.pedido().divisor);
}

} // namespace

const QString kEmendasIndividuais2019 = QStringLiteral(" ((R.CODRE LIKE '1718.08%') OR (T.CODRE LIKE '1718.08%')) ");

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

const CodigosLimites *CodigosDosLimites(const QString &layout, const QString &uf, int ano)
{
    static const CodigosLimites kRS = {60, 0, 0, 0, 35, 61, 64, 63, 62};
    if (layout == QLatin1String("S"))
        return porAno(ano, kSTN2019, kSTN2020);
    if (uf == QLatin1String("SP"))
        return ano == 2021 ? &kSP2021 : &kSP;
    if (uf == QLatin1String("RO"))
        return porAno(ano, kRO2019, kRO2020);
    if (uf == QLatin1String("MA") || uf == QLatin1String("PI"))
        return porAno(ano, kMAPI2019, kMAPI2020);
    if (uf == QLatin1String("GO"))
        return ano >= 2019 && ano <= 2021 ? &kGO : nullptr;
    if (uf == QLatin1String("RS"))
        return &kRS;
    return nullptr;
}

QString LinhaDoPercentualDtp(const QString &layout, const QString &uf, int ano)
{
    if (ano < 2019 || ano > 2021)
        return {};
    const CodigosLimites *c = CodigosDosLimites(layout, uf, ano);
    return c ? QString::number(c->dtp) : QString();
}

LinhasLimites LinhasDosLimites(const QString &layout, const QString &uf, int ano)
{
    LinhasLimites l;
    const CodigosLimites *c = CodigosDosLimites(layout, uf, ano);
    if (!c)
        return l;
    for (int codigo : {c->rcl, c->emendasIndividuais, c->emendasBancada, c->rclAjustada})
        if (codigo)
            l.rcl.push_back(codigo);
    l.limites = {c->dtp, c->maximo, c->prudencial, c->alerta};
    return l;
}

Decimal SOMA_EMENDAS_INDIVIDUAIS(TDM_RGF_ANEXO1 &e) { return soma(e, individuais(e)); }

Decimal SOMA_EMENDAS_BANCADA(TDM_RGF_ANEXO1 &e) { return soma(e, bancada(e)); }

void CALCULA_LIMITES_STN(TDM_RGF_ANEXO1 &e, const Decimal &rcl)
{
    if (const CodigosLimites *c = porAno(e.ano(), kSTN2019, kSTN2020))
        limites(e, rcl, *c, Base::Ajustada);
}

void CALCULA_LIMITES_RO(TDM_RGF_ANEXO1 &e, const Decimal &rcl)
{
    if (const CodigosLimites *c = porAno(e.ano(), kRO2019, kRO2020))
        limites(e, rcl, *c, Base::Ajustada);
}

void CALCULA_LIMITES_MA(TDM_RGF_ANEXO1 &e, const Decimal &rcl)
{
    if (const CodigosLimites *c = porAno(e.ano(), kMAPI2019, kMAPI2020))
        limites(e, rcl, *c, Base::Ajustada);
}

void CALCULA_LIMITES_PI(TDM_RGF_ANEXO1 &e, const Decimal &rcl) { CALCULA_LIMITES_MA(e, rcl); }

void CALCULA_LIMITES_SP(TDM_RGF_ANEXO1 &e, const Decimal &rcl)
{
    // Only 2021 deducts the amendments; every other year bases the limits on the RCL handed in.
    if (e.ano() == 2021)
        limites(e, rcl, kSP2021, Base::Ajustada);
    else
        limites(e, rcl, kSP, Base::Entregue);
}

void CALCULA_LIMITES_GO(TDM_RGF_ANEXO1 &e, const Decimal &rcl)
{
    if (e.ano() >= 2019 && e.ano() <= 2021)
        limites(e, rcl, kGO, Base::Lida);
}

const std::vector<CelulaLimites> &TabelaLimites()
{
    // clang-format off
    static const std::vector<CelulaLimites> v = {
        {"S", "*",  "CALCULA_LIMITES_STN", &CALCULA_LIMITES_STN},
        {"*", "SP", "CALCULA_LIMITES_SP",  &CALCULA_LIMITES_SP},
        {"*", "RO", "CALCULA_LIMITES_RO",  &CALCULA_LIMITES_RO},
        {"*", "GO", "CALCULA_LIMITES_GO",  &CALCULA_LIMITES_GO},
        {"*", "PI", "CALCULA_LIMITES_PI",  &CALCULA_LIMITES_PI},
        {"*", "MA", "CALCULA_LIMITES_MA",  &CALCULA_LIMITES_MA},
        {"*", "RS", "CALCULA_LIMITES_RS",  &CALCULA_LIMITES_RS},
    };
    // clang-format on
    return v;
}

// Step 12 (RO's flags and links) and step 15 (PI's links), layout "N" only.
const std::vector<CelulaPasso> &PassosEstaduais()
{
    static const std::vector<CelulaPasso> v = {
        {12, "N", "RO", &PARAMETROS_RO},
        {15, "N", "PI", &PARAMETROS_PI},
    };
    return v;
}

} // namespace qorva::rgf1
