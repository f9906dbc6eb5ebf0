/*
 * Builds the SQL text and bound values behind the reports' figures; nothing here runs a statement.
 * The builders paste shared fragments around fixed aliases. In the revenue statements A is the
 * entry, B its record, C its item and Z the origin that the annex prefixes are tested against; in
 * the spending statements A, B and C are VIEWLIQ, DESDIS and DESPES, so a fragment fits only the
 * joins it was written for. Revenue builders pair a revenue part with a deduction part.
 * Placeholders are positional, so pieces must be appended in the order in which they stand in the
 * statement.
 */
#include "SqlRelatorios.h"

#include "ErroAplicacao.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace qorva::relatorios {

namespace {

// Revenue entries with their record, its item and the item's origin.
const QString kJuncaoReceita = QStringLiteral(
    "FROM RECEIT A INNER JOIN RECDIS B ON b.FICHA = a.ficha INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
    "INNER JOIN RECTAB Z ON Z.CODRE = C.CODRE_ORIGEM ");
// Deduction entries, through the deduction's tie to the revenue it reduces.
const QString kJuncaoDeducao = QStringLiteral("FROM RECEIT A "
                                              "INNER JOIN RECDIS B ON B.FICHA = A.ficha "
                                              "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                                              "INNER JOIN RECORC_DEDUCOES D ON D.CODRE_REF = B.CODRE "
                                              "INNER JOIN RECDIS W ON W.FICHA = D.FICHA "
                                              "INNER JOIN RECTAB Y ON Y.CODRE = W.CODRE "
                                              "INNER JOIN RECTAB Z ON Z.CODRE = Y.CODRE_ORIGEM ");
// Both level joins read Z, so they must come after one of the two joins above. X is then the
// ancestor of the origin at the chosen level and supplies the heading's name.
const QString kNivel2 = QStringLiteral("INNER JOIN RECTAB X ON X.CODRE = Z.N2 ");
const QString kNivel1 = QStringLiteral("INNER JOIN RECTAB X ON X.CODRE = Z.N1 ");
// Codes beginning with 9 belong to the deduction part; leaving them out here keeps a deduction
// from being counted in both parts.
const QString kReceitas = QStringLiteral("  AND (B.CODRE NOT LIKE '9%') ");
const QString kDeducoes = QStringLiteral("  AND ((B.CODRE LIKE '9%') AND (B.CODRE NOT LIKE '999%')) ");
// Also drops the codes beginning with 95, which getSQLRetornoFUNDEB sums on its own. B is the
// deduction's own record, not the revenue it reduces.
const QString kDeducoesSem95 =
    QStringLiteral("  AND ((B.CODRE LIKE '9%') AND (B.CODRE NOT LIKE '999%') AND (B.CODRE NOT LIKE '95%')) ");
// CATEC_ANT wins when it is filled and CATEC serves only when it is null. The expression needs
// DESPES as C.
const QString kElemento = QStringLiteral("COALESCE(C.CATEC_ANT, C.CATEC)");

// Being noreturn lets callers end in this call without a return value. It throws a plain
// invalid_argument, unlike the ErroAplicacao raised for an entity code that was typed wrongly.
[[noreturn]] void naoAceito(const char *builder, const QString &codigo)
{
    throw std::invalid_argument(std::string(builder) + ": code not taken: " + codigo.toStdString());
}

db::Sql periodo(const QString &coluna, const QDate &dtIni, const QDate &dtFim)
{
    // BETWEEN takes in both end dates. The column name goes into the text as it is, so it must
    // come from the code and never from input.
    return db::Sql(coluna + QStringLiteral(" BETWEEN ? AND ?"), {dtIni, dtFim});
}

// The conditions every revenue part shares.
db::Sql condicoesReceita(const QString &entidade, const QDate &dtIni, const QDate &dtFim)
{
    // In a deduction part B and C are the deduction's own record and item, so the entity, EXTRA
    // and TIPO tests apply to the deduction and not to the revenue it reduces. The dates are bound
    // before the entity code, matching the order of the placeholders.
    return db::Sql("(") + periodo(QStringLiteral("A.DTLAN"), dtIni, dtFim) + ") " + getFiltroEntidade("B", entidade) +
           "  AND B.EXTRA = 'N' " + "  AND C.TIPO = 'A' ";
}

// " AND (" + one parenthesised LIKE per prefix joined by OR + ") ".
QString ouPrefixos(const QString &inicio, const QString &coluna, const QStringList &prefixos)
{
    // For "Z.CODRENUMERO" with 132 and 175801 the result after inicio is ((Z.CODRENUMERO LIKE
    // '132%') OR (Z.CODRENUMERO LIKE '175801%')). The outer parentheses keep the OR from
    // swallowing the conditions around it. The list must not be empty, since that would leave an
    // empty pair of parentheses. An underscore inside a prefix is LIKE's wildcard for exactly one
    // character.
    QStringList termos;
    for (const QString &p : prefixos)
        termos << QStringLiteral("(%1 LIKE '%2%')").arg(coluna, p);
    return inicio + QLatin1Char('(') + termos.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

// One accepted spending element. Both texts are prefixes, so a shorter element takes in everything
// below it.
struct Elemento {
    const char *elemento;
    const char *subdesdobro; // nullptr: any
};

QString ouElementos(const std::vector<Elemento> &elementos)
{
    QStringList termos;
    for (const Elemento &e : elementos) {
        // With a subdivision the two tests are joined: {"3.1.90.05.00", "02"} accepts element
        // 3.1.90.05.00 only where SUBDESDOBRO begins with 02. A null SUBDESDOBRO fails that test,
        // while an entry with nullptr does not look at the column.
        const QString el = QStringLiteral("(%1 LIKE '%2%')").arg(kElemento, QString::fromLatin1(e.elemento));
        termos << (e.subdesdobro ? QStringLiteral("(%1 AND (C.SUBDESDOBRO LIKE '%2%'))")
                                       .arg(el, QString::fromLatin1(e.subdesdobro))
                                 : el);
    }
    return QStringLiteral("  AND (") + termos.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

QString porCodigo(const QString &anexo, const char *builder, const std::map<QString, QString> &porAnexo)
{
    // The lookup is exact, so a lower-case or padded code is refused like an unknown one. The
    // builder's name is passed only for the message.
    const auto it = porAnexo.find(anexo);
    if (it == porAnexo.end())
        naoAceito(builder, anexo);
    return it->second;
}

} // namespace

db::Sql getFiltroEntidade(const QString &alias, const QString &entidade)
{
    // A blank code gives an empty piece with no bound value, so the statement then covers every
    // entity. Callers can append the result without testing it, because the text brings its own
    // leading AND.
    const QString codigo = entidade.trimmed();
    if (codigo.isEmpty())
        return {};
    bool ok = false;
    const qint64 numero = codigo.toLongLong(&ok);
    if (!ok)
        throw ErroAplicacao(QStringLiteral("Código de entidade inválido: ") + codigo);
    return db::Sql(QStringLiteral("  AND ") + alias + QStringLiteral(".EMPRESA = ? "), {numero});
}

QStringList prefixosReceita_Anexos(const QString &anexo)
{
    // Shared by three annex codes below: a change here changes "E", "S" and "F60_1" together.
    static const QStringList ensinoESaude{"111",     "1118024", "1718012", "1718013", "1718014", "1718015",
                                          "1718018", "171806",  "1728011", "1728012", "1728013"};
    // Prefixes of different lengths may stand together, and a longer one narrows the match:
    // 1718012 takes that branch alone, while 171806 takes everything beneath it.
    static const std::map<QString, QStringList> listas{
        {QStringLiteral("F"), {"1112011", "1718012", "1718015", "171806", "1728011", "1728012", "1728013"}},
        {QStringLiteral("F60"), {"132", "175801"}},
        {QStringLiteral("OC"), {"21"}},
        {QStringLiteral("D5"), {"1218",       "1219",       "1321001_0103", "1321001_0107", "1321001_0108",
                                "1321001_0109", "1321001_011", "1321004",    "171803",       "171812",
                                "171805",     "1728031",    "1738011",      "17181",        "17281",
                                "17381",      "174801",     "176801",       "1990031",      "1990991_01",
                                "1990991_02", "1990991_03", "2213001_01",   "2220001_01",   "241803",
                                "241804",     "2418051",    "2428031",      "2428051",      "24181",
                                "24281",      "24381",      "2448",         "2990001_01"}},
        // Education, health and the second FUNDEB 60 % list share one.
        {QStringLiteral("E"), ensinoESaude},
        {QStringLiteral("S"), ensinoESaude},
        {QStringLiteral("F60_1"), ensinoESaude},
    };
    if (const auto it = listas.find(anexo); it != listas.end())
        return it->second;
    // The message names getFiltroReceita_Anexos, even when the prefixes are asked for directly.
    naoAceito("getFiltroReceita_Anexos", anexo);
}

QString getFiltroReceita_Anexos(int ano, const QString &anexo)
{
    // Fetched before the year is looked at, so an unknown annex code throws for every year,
    // including those that get no condition.
    const QStringList prefixos = prefixosReceita_Anexos(anexo);
    // Credit operations and the councillors' base are defined by their filter
    // alone: without it every revenue would count, so it applies every year.
    const bool sempre = anexo == QLatin1String("OC") || anexo == QLatin1String("D5");
    // For 2018 "E" gets an empty text and for 2019 its prefix list, whereas "OC" gets its list in
    // both years.
    if (ano <= 2018 && !sempre)
        return {};
    // The two openings differ only in a leading space, which does not change the condition.
    return ouPrefixos(anexo == QLatin1String("D5") ? QStringLiteral("  AND ") : QStringLiteral(" AND "),
                      QStringLiteral("Z.CODRENUMERO"), prefixos);
}

QString getFiltroGastosComAposentadorias()
{
    // The last four entries count only with the subdivision given: 3.1.91.13.03 is taken for 02
    // and 03 but not for 04, which getFiltroRemuneracaoVereadores claims.
    static const std::vector<Elemento> elementos{
        {"3.1.90.01.01", nullptr}, {"3.1.90.01.06", nullptr}, {"3.1.90.01.99", nullptr}, {"3.1.90.03", nullptr},
        {"3.1.90.08.03", nullptr}, {"3.1.90.08.07", nullptr}, {"3.1.90.08.11", nullptr}, {"3.1.90.08.13", nullptr},
        {"3.1.90.08.15", nullptr}, {"3.1.90.08.18", nullptr}, {"3.1.90.91.23", nullptr}, {"3.1.90.91.36", nullptr},
        {"3.1.90.92.02", nullptr}, {"3.1.90.92.06", nullptr}, {"3.1.90.92.12", nullptr}, {"3.1.90.92.24", nullptr},
        {"3.1.90.92.25", nullptr}, {"3.1.90.94.03", nullptr}, {"3.1.90.94.13", nullptr}, {"3.1.91.13.10", nullptr},
        {"3.1.91.13.12", nullptr}, {"3.1.91.92.06", nullptr}, {"3.3.20.01", nullptr},    {"3.3.20.03", nullptr},
        {"3.1.90.05.00", "02"},    {"3.1.90.05.00", "03"},    {"3.1.91.13.03", "02"},    {"3.1.91.13.03", "03"},
    };
    return ouElementos(elementos);
}

QString getFiltroRemuneracaoVereadores()
{
    // The same element may appear once per accepted subdivision: 3.1.90.16.99 counts for 01 and
    // 03, and a row with 02 is left out.
    static const std::vector<Elemento> elementos{
        {"3.1.30.13.40", "01"}, {"3.1.40.13.40", "01"}, {"3.1.90.11.74", nullptr}, {"3.1.90.11.75", nullptr},
        {"3.1.90.13.02", "03"}, {"3.1.90.13.02", "04"}, {"3.1.90.13.02", "05"},    {"3.1.90.16.04", nullptr},
        {"3.1.90.16.99", "01"}, {"3.1.90.16.99", "03"}, {"3.1.91.13.03", "04"},
    };
    return ouElementos(elementos);
}

db::Sql getSQLReceita_Anexos(int ano, const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                             const QString &anexo)
{
    // The share of each base that PERC reports: 1000.00 received gives 250.00 for "E", 150.00 for
    // "S" and 0 for "OC". This table also decides which codes are taken, so "D5" and "F60_1" are
    // refused here although they have a prefix list.
    static const std::map<QString, QString> parcelas{
        {QStringLiteral("E"), QStringLiteral("0.25")},  {QStringLiteral("S"), QStringLiteral("0.15")},
        {QStringLiteral("F"), QStringLiteral("0.20")},  {QStringLiteral("F60"), QStringLiteral("0.60")},
        {QStringLiteral("OC"), QStringLiteral("0")},
    };
    const QString parcela = porCodigo(anexo, "getSQLReceita_Anexos", parcelas);
    // Only "F60" is tied to source 0031; the other annexes take their revenue from whatever source
    // it carries.
    const QString fonte = anexo == QLatin1String("F60") ? QStringLiteral(" AND B.FONCODIGO = '0031' ") : QString();
    const QString filtro = getFiltroReceita_Anexos(ano, anexo);
    // Builds either half of the UNION, so both have the same columns. GROUP BY counts positions:
    // the seven columns before the two sums must all be named there, and a new column placed ahead
    // of the sums shifts the numbers. The level join has to follow juncao, which defines Z.
    auto parte = [&](const QString &tipo, const QString &codre, const QString &juncao, const QString &codigos) {
        return db::Sql(QStringLiteral("SELECT  1 AS GRUPO,  %1 AS TIPO,  %2,  C.NOMRE,  Z.N2,  X.NOMRE AS NOME2,  "
                                      "B.FONCODIGO,  SUM(A.VAREC) AS TOTALREC,  SUM(A.VAREC * %3) AS PERC ")
                           .arg(tipo, codre, parcela) +
                       juncao + kNivel2 + QStringLiteral("WHERE ")) +
               condicoesReceita(entidade, dtIni, dtFim) + fonte + codigos + filtro + "GROUP BY 1,2,3,4,5,6,7 ";
    };
    // TIPO differs between the halves, so UNION cannot merge a revenue row with a deduction row. A
    // deduction is shown under the code of the revenue it reduces with a 9 in front: W.CODRE 1112
    // becomes 91112, which sorts after the revenue codes, none of which begins with 9. Its amount
    // keeps the sign it is stored with.
    return parte(QStringLiteral("1"), QStringLiteral("B.CODRE"), kJuncaoReceita, kReceitas) + "UNION " +
           parte(QStringLiteral("2"), QStringLiteral(" '9' || W.CODRE AS CODRE"), kJuncaoDeducao, kDeducoesSem95) +
           "ORDER BY 3";
}

db::Sql getSQLReceitaFonte_Anexos(int ano, const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                                  const QString &anexo)
{
    // "OC" is missing, so it is refused here although getSQLReceita_Anexos takes it.
    static const std::map<QString, QString> porAnexo{
        {QStringLiteral("E"), QStringLiteral("'0020', '0031'")},
        {QStringLiteral("F"), QStringLiteral("'0031'")},
        {QStringLiteral("F60"), QStringLiteral("'0031'")},
        {QStringLiteral("S"), QStringLiteral("'0040'")},
    };
    // The list is pasted as quoted literals taken from the fixed table above, so it needs no bound
    // values.
    const QString condicaoFontes =
        QStringLiteral("  AND B.FONCODIGO IN (") + porCodigo(anexo, "getSQLReceitaFonte_Anexos", porAnexo) +
        QStringLiteral(") ");
    // Education leaves out the FUNDEB transfer on its source 0031.
    static const std::map<QString, QString> exclusoes{
        {QStringLiteral("E"), QStringLiteral("  AND NOT ((B.FONCODIGO = '0031') AND (Z.CODRENUMERO LIKE '175801%')) ")},
    };
    // Both tests must hold for a row to be dropped: for "E" an origin under 175801 on source 0020
    // stays, and so does any other origin on source 0031 that passes the filter.
    const auto excluida = exclusoes.find(anexo);
    const QString exclusao = excluida == exclusoes.end() ? QString() : excluida->second;
    const QString filtro = getFiltroReceita_Anexos(ano, anexo);
    auto parte = [&](const QString &tipo, const QString &nome, const QString &juncao, const QString &codigos) {
        return db::Sql(QStringLiteral("SELECT  1 AS GRUPO,  %1 AS TIPO,  Z.N2,  %2 AS NOME2,  B.FONCODIGO,  "
                                      "SUM(A.VAREC) AS TOTALREC ")
                           .arg(tipo, nome) +
                       juncao + kNivel2 + QStringLiteral("WHERE ")) +
               condicoesReceita(entidade, dtIni, dtFim) + codigos + condicaoFontes + exclusao + filtro +
               "GROUP BY 1,2,3,4,5 ";
    };
    // Deductions get a heading of their own for the three level codes listed; any other level
    // keeps the name of the revenue heading X.
    const QString nomeDeducao = QStringLiteral(
        "CASE WHEN Z.N2 LIKE '11%' THEN '(R) Deduções da Receita Tributária' "
        "WHEN Z.N2 LIKE '17%' THEN '(R) Deduções das Receitas de Transferências Correntes' "
        "WHEN Z.N2 LIKE '19%' THEN '(R) Deduções das Outras Receitas Correntes' "
        "ELSE X.NOMRE END");
    // Sorted by source and then by TIPO, so within each source the revenue rows come before the
    // deductions.
    return parte(QStringLiteral("1"), QStringLiteral("X.NOMRE"), kJuncaoReceita, kReceitas) + "UNION " +
           parte(QStringLiteral("2"), nomeDeducao, kJuncaoDeducao, kDeducoesSem95) + "ORDER BY 5,2";
}

db::Sql getSQLDespesa_Anexos(const QString &entidade, const QDate &dtIni, const QDate &dtFim, const QString &anexo)
{
    // What sets one annex apart: fontes and funcao are quoted literals ready to paste, peculiar is
    // a whole condition with its AND, and exclusaoExtra switches on the three further element
    // exclusions.
    struct Regra {
        QString fontes, funcao, peculiar;
        bool exclusaoExtra;
    };
    // The COALESCE matters: comparing a null CPECULIAR with '502' would be neither true nor false,
    // and the row would be lost. With '000' in its place the row is kept.
    const QString diferente502 = QStringLiteral("  AND COALESCE(C.CPECULIAR, '000') <> '502' ");
    // "F60" and "F60_1" read the same source and function and are kept apart by CPECULIAR alone,
    // 501 against 502, so no spending falls under both. "F" leaves out 502 but still contains 501.
    const std::map<QString, Regra> regras{
        {QStringLiteral("E"), {QStringLiteral("'0020', '0031'"), QStringLiteral("'12'"), diferente502, true}},
        {QStringLiteral("S"), {QStringLiteral("'0040'"), QStringLiteral("'10'"), diferente502, false}},
        {QStringLiteral("F"), {QStringLiteral("'0031'"), QStringLiteral("'12'"), diferente502, true}},
        {QStringLiteral("F60"),
         {QStringLiteral("'0031'"), QStringLiteral("'12'"),
          QStringLiteral("  AND COALESCE(C.CPECULIAR, '000') = '501' "), false}},
        {QStringLiteral("F60_1"),
         {QStringLiteral("'0031'"), QStringLiteral("'12'"),
          QStringLiteral("  AND COALESCE(C.CPECULIAR, '000') = '502' "), false}},
    };
    const auto it = regras.find(anexo);
    if (it == regras.end())
        naoAceito("getSQLDespesa_Anexos", anexo);
    const Regra &r = it->second;
    // The empty text in place of a null SUBDESDOBRO keeps such rows of element 3.1.91.13.99 in the
    // sum; a bare null would make the NOT unknown and drop them. Only subdivisions beginning with
    // 01 are excluded.
    QString exclusoes =
        QStringLiteral("  AND NOT ((%1 LIKE '3.1.91.13.99%') AND (COALESCE(C.SUBDESDOBRO, '') LIKE '01%')) "
                       "  AND (%1 NOT LIKE '3.3.91.97%') ")
            .arg(kElemento);
    if (r.exclusaoExtra)
        for (const char *e : {"3.3.90.30.23", "3.3.90.36.38", "3.3.90.39.70"})
            exclusoes += QStringLiteral("  AND (%1 NOT LIKE '%2%') ").arg(kElemento, QString::fromLatin1(e));
    // Values on the DESPES row come first and those of its DESDIS record fill the gaps: FRC before
    // FONCODIGO, and CFPRO_ANT before FUNCAO and SUBFUNCAO. CFPRO_ANT is cut by position, so
    // 12.361 gives function 12 and subfunction 361. The OR on EXTRA and BALCO stands in
    // parentheses so that the later conditions bind both sides. The LEFT JOIN keeps spending whose
    // subfunction has no entry in TABSUBFUNCAO, with a null SUBFUNCAO.
    return db::Sql(QStringLiteral(
               "SELECT   1 AS GRUPO,   COALESCE(C.FRC, B.FONCODIGO) AS FONCODIGO,   "
               "D.SUBFUNCAO ||' - '|| D.NOME AS SUBFUNCAO,   SUM(A.VADEM) AS VALORLIQ "
               "FROM VIEWLIQ A INNER JOIN DESPES C ON C.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = C.FICHA "
               "LEFT JOIN TABSUBFUNCAO D ON D.SUBFUNCAO = COALESCE(SUBSTRING(C.CFPRO_ANT FROM 4 FOR 3), B.SUBFUNCAO) "
               "WHERE ((B.EXTRA = 'N') OR (B.BALCO LIKE '3211%')) ") +
                   r.peculiar) +
           getFiltroEntidade("B", entidade) + "  AND " + periodo(QStringLiteral("A.DATAE"), dtIni, dtFim) + " " +
           QStringLiteral("  AND COALESCE(C.FRC, B.FONCODIGO) IN (%1) "
                          "  AND COALESCE(SUBSTRING(C.CFPRO_ANT FROM 1 FOR 2), B.FUNCAO) = %2 "
                          "  AND COALESCE(B.RPROC, 'N') = 'N' ")
               .arg(r.fontes, r.funcao) +
           exclusoes + "GROUP BY 1,2,3 ";
}

namespace {

// A revenue part and a deduction part, each one summed row, added together.
// UNION ALL: two parts with the same amount are both counted.
db::Sql somaDeDuasPartes(const db::Sql &receita, const db::Sql &deducao, const QString &total)
{
    // Both parts must call their sum TOTALREC, the name that total reads. A part with no entries
    // gives a null that the outer SUM skips; when both are empty the single row holds a null,
    // which the reader of VALOR has to expect.
    return db::Sql("WITH RECURSIVE TAB AS (") + receita + "UNION ALL " + deducao + ") " + total;
}

} // namespace

db::Sql getSQLDespesaLiqComRendimentos(const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                                       const QString &anexo)
{
    static const std::map<QString, QString> porAnexo{
        {QStringLiteral("E"), QStringLiteral("'0020', '0031'")},
        {QStringLiteral("S"), QStringLiteral("'0040'")},
        {QStringLiteral("F"), QStringLiteral("'0031'")},
    };
    const QString condicaoFontes = QStringLiteral("  AND B.FONCODIGO IN (") +
                                   porCodigo(anexo, "getSQLDespesaLiqComRendimentos", porAnexo) + QStringLiteral(") ");
    // Applied to the origin Z in both parts, so a deduction counts when the revenue it reduces
    // falls under 13, whatever its own code is.
    const QString rendimentos = QStringLiteral("  AND (Z.CODRENUMERO LIKE '13%') ");
    const db::Sql receita = db::Sql(QStringLiteral("SELECT SUM(A.VAREC) AS TOTALREC ") + kJuncaoReceita + "WHERE ") +
                            condicoesReceita(entidade, dtIni, dtFim) + kReceitas + rendimentos + condicaoFontes;
    // Uses kDeducoes, so deductions beginning with 95 are included here, unlike in the annex
    // bases.
    const db::Sql deducao = db::Sql(QStringLiteral("SELECT SUM(A.VAREC) AS TOTALREC ") + kJuncaoDeducao + "WHERE ") +
                            condicoesReceita(entidade, dtIni, dtFim) + kDeducoes + condicaoFontes + rendimentos;
    // The sign is turned so that the figure lowers the spending it is added to: yields of 1000 and
    // a deduction sum of -50 give a VALOR of -950.
    return somaDeDuasPartes(receita, deducao, QStringLiteral("SELECT SUM(TOTALREC) * -1 AS VALOR FROM TAB"));
}

db::Sql getSQLRetornoFUNDEB(const QString &entidade, const QDate &dtIni, const QDate &dtFim)
{
    const db::Sql receita = db::Sql(QStringLiteral("SELECT SUM(A.VAREC) AS TOTALREC ") + kJuncaoReceita + "WHERE ") +
                            condicoesReceita(entidade, dtIni, dtFim) + kReceitas +
                            "  AND (Z.CODRENUMERO LIKE '175801%') " + "  AND B.FONCODIGO = '0031' ";
    // Takes just the codes beginning with 95 that the annex bases leave out, and of those only the
    // ones on source 0031 whose reduced revenue has one of the four origins.
    const db::Sql deducao =
        db::Sql(QStringLiteral("SELECT SUM(A.VAREC) AS TOTALREC ") + kJuncaoDeducao + "WHERE ") +
        condicoesReceita(entidade, dtIni, dtFim) + "  AND B.CODRE LIKE '95%' " + "  AND B.FONCODIGO = '0031' " +
        ouPrefixos(QStringLiteral("  AND "), QStringLiteral("Z.CODRENUMERO"), {"175801", "1112011", "171", "172"});
    // No change of sign here: 1000 received and a deduction sum of -200 give 800.
    return somaDeDuasPartes(receita, deducao, QStringLiteral("SELECT SUM(TOTALREC) AS VALOR FROM TAB "));
}

db::Sql getSQLReceitaTotalMunicipio(int ano, const QDate &dtIni, const QDate &dtFim, const QString &anexo)
{
    // Tested by hand because the other annex codes also have prefix lists and would otherwise
    // produce a statement without complaint.
    if (anexo != QLatin1String("D5"))
        naoAceito("getSQLReceitaTotalMunicipio", anexo);
    const QString filtro = getFiltroReceita_Anexos(ano, anexo);
    // Every entity of the municipality: no entity condition.
    auto condicoes = [&](const QString &codigos) {
        // Opens the WHERE itself, so each part adds its own conditions after it and must not
        // repeat the keyword. Every part binds its own pair of dates.
        return db::Sql(QStringLiteral("WHERE B.EXTRA = 'N'   AND C.TIPO = 'A' ") + codigos + "  AND (") +
               periodo(QStringLiteral("A.DTLAN"), dtIni, dtFim) + ") ";
    };
    // One summed row per first-level heading; the category is a prefix of the origin, so "1"
    // becomes LIKE '1%'.
    auto nivel1 = [&](const QString &categoria) {
        return db::Sql(QStringLiteral("SELECT 1 AS GRUPO, 1 AS TIPO, 'RECEITAS CORRENTES E DE CAPITAL' AS TIPO_TITULO, "
                                      "X.CODRE, X.NOMRE, SUM(A.VAREC) AS TOTALREC ") +
                       kJuncaoReceita + kNivel1) +
               condicoes(QString()) + QStringLiteral("  AND Z.CODRENUMERO LIKE '%1%' ").arg(categoria) +
               "GROUP BY 1,2,3,4,5 ";
    };
    // Mirrors nivel1 for deductions, grouped under the heading of the revenue they reduce: heading
    // code 1 is shown as 91, and its name gets the deduction wording in front.
    auto deducoesNivel1 = [&](const QString &categoria) {
        return db::Sql(QStringLiteral(
                           "SELECT 1 AS GRUPO, 2 AS TIPO, '(-) DEDUÇÕES DAS RECEITAS CORRENTES E DE CAPITAL' AS "
                           "TIPO_TITULO, '9' || X.CODRE AS CODRE, '(R) DEDUÇÕES DAS ' || X.NOMRE AS NOMRE, "
                           "SUM(A.VAREC) AS TOTALREC ") +
                       kJuncaoDeducao + kNivel1) +
               condicoes(kDeducoes) + QStringLiteral("  AND Z.CODRENUMERO LIKE '%1%' ").arg(categoria) +
               "GROUP BY 1,2,3,4,5 ";
    };
    // The revenue on the annex's list is repeated with its sign turned, so adding up the whole
    // result takes it out of the total: 500 counted among the TIPO 1 rows comes back as -500 under
    // TIPO 3.
    const db::Sql reduzidas =
        db::Sql(QStringLiteral("SELECT 1 AS GRUPO, 3 AS TIPO, 'DEDUÇÕES DA RECEITA' AS TIPO_TITULO, B.CODRE AS CODRE, "
                               "C.NOMRE, SUM(A.VAREC) * -1 AS TOTALREC ") +
                kJuncaoReceita) +
        condicoes(QString()) + filtro + "GROUP BY 1,2,3,4,5 ";
    // The same reversal for deductions on listed revenue: a deduction sum of -50 under TIPO 2
    // returns as 50, so neither the revenue nor its deduction remains in the total.
    const db::Sql reduzidasDeducoes =
        db::Sql(QStringLiteral("SELECT 1 AS GRUPO, 3 AS TIPO, 'DEDUÇÕES DA RECEITA' AS TIPO_TITULO, "
                               "'9' || W.CODRE AS CODRE, C.NOMRE, SUM(A.VAREC) * -1 AS TOTALREC ") +
                kJuncaoDeducao) +
        condicoes(kDeducoes) + filtro + "GROUP BY 1,2,3,4,5 ";
    // The six parts must keep the same six columns in the same order, since UNION and the final
    // ORDER BY go by position. Rows come out by group, then TIPO, then code.
    return db::Sql::junta({nivel1("1"), nivel1("2"), deducoesNivel1("1"), deducoesNivel1("2"), reduzidas,
                          reduzidasDeducoes},
                         QStringLiteral("UNION ")) +
           "ORDER BY 1,2,4";
}

db::Sql getSQLRemuneracaoVereadoes(const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                                   const QString &tipo)
{
    // Each text is the first condition after WHERE, so it carries no AND of its own. For "R" a
    // null RPROC counts as 'N'; "O" does not look at RPROC.
    static const std::map<QString, QString> porTipo{
        {QStringLiteral("R"),
         QStringLiteral(" ((B.EXTRA = 'S') AND (B.BALCO LIKE '3211%') AND (COALESCE(B.RPROC, 'N') = 'N')) ")},
        {QStringLiteral("O"), QStringLiteral(" B.EXTRA = 'N' ")},
    };
    const QString condicao = porCodigo(tipo, "getSQLRemuneracaoVereadoes", porTipo);
    // The name is found by joining element and subdivision with a dot: 3.1.90.16.99 and 01 look up
    // 3.1.90.16.99.01. A null SUBDESDOBRO makes the whole key null, and the LEFT JOIN then keeps
    // the amount without code or name; such rows are summed together. The lookup uses CATEC,
    // whereas the element filter at the end prefers CATEC_ANT, so a row can be chosen by one code
    // and named by the other.
    return db::Sql(QStringLiteral("SELECT   1 AS GRUPO,   D.CATECSUB,   D.NOME,   SUM(A.VADEM) AS TOTALLIQ "
                                  "FROM VIEWLIQ A INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
                                  "INNER JOIN DESDIS B ON B.FICHA = C.FICHA "
                                  "LEFT JOIN TABCATEC_SUB D ON D.CATECSUB = C.CATEC ||'.'|| C.SUBDESDOBRO WHERE ") +
                   condicao) +
           getFiltroEntidade("B", entidade) + "  AND " + periodo(QStringLiteral("A.DATAE"), dtIni, dtFim) + " " +
           getFiltroRemuneracaoVereadores() + "GROUP BY 1,2,3";
}

} // namespace qorva::relatorios
