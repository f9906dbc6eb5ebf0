// The amendment transfers' revenue conditions and the statement of their
// receipts.

#include "EmendasRgf1.h"

namespace qorva::rgf1 {

namespace {

// R is the revenue of the receipt's own FICHA and T that of its FICHADEDUZ, as joined in
// ReceitasDasEmendas. The outer brackets keep the OR together when the query adds its month and
// year tests with AND.
const QString kIndividual2020 = QStringLiteral("(((R.CODRE LIKE '171%') AND (R.COMPFR_STN LIKE '3110%')) OR "
                                               "((T.CODRE LIKE '171%') AND (T.COMPFR_STN LIKE '3110%'))) ");
const QString kIndividualSP2021 = QStringLiteral(" R.EXTRA = 'N' AND (R.CODRE LIKE '1%') AND (R.VINGRUPO LIKE '800%') ");

} // namespace

const QString kEmendasBancada = QStringLiteral("(((R.CODRE LIKE '171%') AND (R.COMPFR_STN LIKE '3120%')) OR "
                                        "((T.CODRE LIKE '171%') AND (T.COMPFR_STN LIKE '3120%')))");
const QString kEmendasIndividuais2019 = QStringLiteral(" ((R.CODRE LIKE '1718.08%') OR (T.CODRE LIKE '1718.08%')) ");
const EmendasIndividuais kEmendas2019 = {&kEmendasIndividuais2019, &kEmendasIndividuais2019};
// The first pointer serves the exercise itself and the second its previous year, so 2020 pairs its
// own condition with that of 2019.
const EmendasIndividuais kEmendas2020 = {&kIndividual2020, &kEmendasIndividuais2019};
const EmendasIndividuais kEmendas2021 = {&kIndividual2020, &kIndividual2020};
const EmendasIndividuais kEmendasSP2021 = {&kIndividualSP2021, &kIndividualSP2021};

// With "<=", 3 and 2021 it sums January to March 2021. Without porMes, no receipts still give one
// row of 0; with it, a month without receipts has no row.
db::Sql ReceitasDasEmendas(const QString &condicao, const char *comparacao, int mes, int ano, bool porMes)
{
    const QString colunas = porMes ? QStringLiteral("SELECT EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, COALESCE(SUM(RECEIT.VAREC),0) AS VALOR")
                                   : QStringLiteral("SELECT COALESCE(SUM(RECEIT.VAREC),0) AS VALOR");
    // T is joined with LEFT JOIN, so a receipt without a deduction still counts through R. arg
    // works on the last literal alone and leaves the wildcards of condicao untouched.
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

} // namespace qorva::rgf1
