#include "GeradoresReceita.h"

#include "CamposPAD.h"
#include "GeraPAD.h"
#include "LayoutsPAD.h"
#include "funcoes.h"

#include <QHash>

namespace qorva::pad {

namespace {

const char *const kMeses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

// Characters a level keeps of a 23-character revenue code, and the zeros
// that restore the rest.
struct NivelCodigo {
    int mantidos;
    const char *cauda;
};
const NivelCodigo kNiveis[11] = {
    {1, "000.00.0.0.00.00.00.00"}, {2, "00.00.0.0.00.00.00.00"}, {3, "0.00.0.0.00.00.00.00"},
    {4, ".00.0.0.00.00.00.00"},    {7, ".0.0.00.00.00.00"},      {9, ".0.00.00.00.00"},
    {11, ".00.00.00.00"},          {14, ".00.00.00"},            {17, ".00.00"},
    {20, ".00"},                   {23, ""},
};

// The level-k ancestor of the code expression `codigo`, in SQL.
QString ancestral(const QString &codigo, int k)
{
    const NivelCodigo &n = kNiveis[k - 1];
    if (k == 11)
        return codigo;
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) || '%3'")
        .arg(codigo, QString::number(n.mantidos), QString::fromLatin1(n.cauda));
}

// A.CODRE is the ancestor of `codigo` at A's own level. One equality per
// level, so that the chart is reached through its key.
QString juncaoAncestral(const QString &codigo)
{
    QStringList ramos;
    for (int k = 1; k <= 11; ++k)
        ramos << QStringLiteral("(A.NIVEL = %1 AND A.CODRE = %2)").arg(k).arg(ancestral(codigo, k));
    return QLatin1Char('(') + ramos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Unit, resource and complement of the record for an analytic entry; "0000"
// for a synthetic one.
const QString kChavesFicha = QStringLiteral(
    "CASE WHEN A.TIPO = 'A' THEN COALESCE(B.TIPO_TCE, '0000') ELSE '0000' END, "
    "CASE WHEN A.TIPO = 'A' THEN COALESCE(B.FONCODIGO, '0000') ELSE '0000' END, "
    "CASE WHEN A.TIPO = 'A' THEN COALESCE(B.FONRO, '0000') ELSE '0000' END");

// The court's reference of a deduction, from the beginning of its own code
// (`ref`); only an analytic entry (`tipo`) carries one.
QString referenciaDeducao(const QString &tipo, const QString &ref)
{
    return QStringLiteral("CASE WHEN %1 = 'A' THEN CASE "
                          "WHEN %2 STARTING WITH '91' THEN '101' WHEN %2 STARTING WITH '92' THEN '102' "
                          "WHEN %2 STARTING WITH '93' THEN '103' WHEN %2 STARTING WITH '95' THEN '105' "
                          "WHEN %2 STARTING WITH '96' THEN '106' WHEN %2 STARTING WITH '98' THEN '108' "
                          "WHEN %2 STARTING WITH '991' THEN '109' ELSE '000' END ELSE '000' END")
        .arg(tipo, ref);
}

// The four figures of month m: existence, budget flag, realised, forecast.
QString valoresMes(int m, bool existe)
{
    const QString x = QString::fromLatin1(kMeses[m - 1]);
    return QStringLiteral("%1 AS MES_REF, %2 AS EXISTE, "
                          "CAST(CASE WHEN SUM(R.ORCADA_INICIAL) <> 0 THEN 1 ELSE 0 END AS NUMERIC(18,2)) AS ORCADA, "
                          "CAST(SUM(R.MES) AS NUMERIC(18,2)) AS REALIZADA, "
                          "CAST(SUM(R.PREV_INICIAL_%3) + SUM(R.PREV_ALT_%3) AS NUMERIC(18,2)) AS PREV")
        .arg(QString::number(m),
             existe ? QStringLiteral("CAST(SUM(R.MES_SEM_ANU) AS NUMERIC(18,2))") : QStringLiteral("CAST(0 AS NUMERIC(18,2))"),
             x);
}

enum ColReceita {
    R_CODRE, R_NOMRE, R_TIPO, R_NIVEL, R_CODRE_REF, R_UNIORCAM, R_RECURSO, R_COMPLEMENTO, R_VALORES,
};

} // namespace

db::Sql ConsultaRECEITA(const ContextoPAD &ctx, int semestre)
{
    const int ano = ctx.ANO.trimmed().toInt();
    const int primeiro = semestre == 1 ? 1 : 7;
    const db::Sql filtro = ctx.FILTRO_EMPRESA.sobre(QStringLiteral("B"));
    const QString chaves = QStringLiteral("CODRE, NOMRE, TIPO, NIVEL, CODRE_REF, UNIORCAM, RECURSO_VINCULADO, "
                                          "COMPLEMENTO_RECURSO_VINCULADO");
    std::vector<db::Sql> selects;
    for (int m = primeiro; m < primeiro + 6; ++m) {
        const QDate inicio(ano, m, 1);
        // The month's bounds, bound to the "(?, ?)" of the procedure each select reads.
        const db::Params mes{inicio, inicio.addMonths(1).addDays(-1)};
        // Revenue: every record feeds each chart entry that is one of its ancestors.
        selects.push_back(QStringLiteral("SELECT A.CODRE, A.NOMRE, A.TIPO, A.NIVEL, '000', ") + kChavesFicha +
                          QStringLiteral(", ") + valoresMes(m, true) +
                          db::Sql(QStringLiteral(" FROM RECEITA_NIVEL(?, ?) R INNER JOIN RECTAB A ON "), mes) +
                          juncaoAncestral(QStringLiteral("R.N11")) +
                          QStringLiteral(" INNER JOIN RECDIS B ON B.FICHA = R.FICHA WHERE NOT (A.CODRE LIKE '9%')") +
                          filtro + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"));
        // The deductions' total: one row a month, null sums without deductions.
        selects.push_back(QStringLiteral("SELECT '") + kCodigoTotalDeducoes +
                          QStringLiteral("', '(R) DEDUCOES DA RECEITA', 'S', 1, '000', '0000', '0000', '0000', ") +
                          valoresMes(m, false) +
                          db::Sql(QStringLiteral(" FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) R INNER JOIN RECDIS B ON "
                                                 "B.FICHA = R.FICHA WHERE R.N1 IS NOT NULL"),
                                  mes) +
                          filtro);
        // Deductions under "9" and each chart entry of the reduced revenue.
        selects.push_back(QStringLiteral("SELECT '9' || A.CODRE, A.NOMRE, A.TIPO, COALESCE(A.NIVEL, 0) + 1, ") +
                          referenciaDeducao(QStringLiteral("A.TIPO"), QStringLiteral("R.CODRE_REF")) +
                          QStringLiteral(", ") + kChavesFicha + QStringLiteral(", ") + valoresMes(m, false) +
                          db::Sql(QStringLiteral(" FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) R INNER JOIN RECTAB A ON "),
                                  mes) +
                          juncaoAncestral(QStringLiteral("SUBSTRING(R.N11 FROM 2)")) +
                          QStringLiteral(" INNER JOIN RECDIS B ON B.FICHA = R.FICHA WHERE R.N1 IS NOT NULL") + filtro +
                          QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"));
    }

    QStringList valores;
    for (int m = primeiro; m < primeiro + 6; ++m)
        valores << QStringLiteral("SUM(CASE WHEN MES_REF = %1 THEN EXISTE END)").arg(m);
    for (int b = (primeiro + 1) / 2; b < (primeiro + 1) / 2 + 3; ++b)
        valores << QStringLiteral("SUM(CASE WHEN MES_REF IN (%1, %2) THEN ORCADA END)").arg(2 * b - 1).arg(2 * b);
    for (int m = primeiro; m < primeiro + 6; ++m)
        valores << QStringLiteral("SUM(CASE WHEN MES_REF = %1 THEN REALIZADA END)").arg(m);
    for (int b = (primeiro + 1) / 2; b < (primeiro + 1) / 2 + 3; ++b)
        valores << QStringLiteral("SUM(CASE WHEN MES_REF IN (%1, %2) THEN PREV END)").arg(2 * b - 1).arg(2 * b);

    return QStringLiteral("WITH TABELA (") + chaves +
           QStringLiteral(", MES_REF, EXISTE, ORCADA, REALIZADA, PREV) AS (") +
           db::Sql::join(selects, QStringLiteral(" UNION ALL ")) + QStringLiteral(") SELECT ") + chaves +
           QStringLiteral(", ") + valores.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM TABELA GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 5, 6, 7, 8, 2, 3, 4");
}

std::vector<LinhaReceita> CarregaReceita(db::Database &db, const ContextoPAD &ctx)
{
    std::vector<LinhaReceita> linhas;
    // The row of each key, which the second half completes. The key is the
    // whole grouping key: a code and reference that come with two units or
    // resources (two entities of a group) keep two rows, each with its own
    // second half.
    QHash<QString, std::size_t> indice;
    for (int semestre = 1; semestre <= 2; ++semestre) {
        const int desloc = semestre == 1 ? 0 : 6;
        const int deslocBim = semestre == 1 ? 0 : 3;
        const db::Sql c = ConsultaRECEITA(ctx, semestre);
        db.percorre(c, [&](const db::LinhaTipada &r) {
            QStringList partes;
            for (int col : {R_CODRE, R_CODRE_REF, R_UNIORCAM, R_RECURSO, R_COMPLEMENTO})
                partes << r.text(col).trimmed();
            const QString chave = partes.join(QLatin1Char('|'));
            LinhaReceita *l = nullptr;
            if (semestre == 2) {
                const auto it = indice.constFind(chave);
                if (it != indice.constEnd())
                    l = &linhas[*it];
            }
            if (!l) {
                LinhaReceita nova;
                nova.CODRE = r.text(R_CODRE);
                nova.NOMRE = r.text(R_NOMRE);
                nova.TIPO = r.text(R_TIPO);
                nova.NIVEL = static_cast<int>(r.integer(R_NIVEL));
                nova.CODRE_REF = r.text(R_CODRE_REF);
                nova.UNIORCAM = r.text(R_UNIORCAM);
                nova.RECURSO_VINCULADO = r.text(R_RECURSO);
                nova.COMPLEMENTO_RECURSO_VINCULADO = r.text(R_COMPLEMENTO);
                if (!indice.contains(chave))
                    indice.insert(chave, linhas.size());
                linhas.push_back(std::move(nova));
                l = &linhas.back();
            }
            int col = R_VALORES;
            for (int i = 0; i < 6; ++i)
                l->EXISTE[static_cast<std::size_t>(desloc + i)] = r.decimal(col++);
            for (int i = 0; i < 3; ++i)
                l->ORCADA_BIM[static_cast<std::size_t>(deslocBim + i)] = r.decimal(col++);
            for (int i = 0; i < 6; ++i)
                l->REALIZADA[static_cast<std::size_t>(desloc + i)] = r.decimal(col++);
            for (int i = 0; i < 3; ++i)
                l->PREV_BIM[static_cast<std::size_t>(deslocBim + i)] = r.decimal(col++);
        });
    }
    return linhas;
}

bool PassaTipoReceita(const LinhaReceita &l)
{
    const QString tipo = l.TIPO.trimmed();
    if (tipo == QLatin1String("S"))
        return true;
    return tipo == QLatin1String("A") && l.RECURSO_VINCULADO != QLatin1String("0000");
}

bool TemMovimentoReceita(const LinhaReceita &l, int mesFim)
{
    const int m = std::clamp(mesFim, 1, 12);
    const int b = (m + 1) / 2;
    for (int i = 0; i < m; ++i)
        if (!l.REALIZADA[static_cast<std::size_t>(i)].isZero() || !l.EXISTE[static_cast<std::size_t>(i)].isZero())
            return true;
    for (int i = 0; i < b; ++i)
        if (!l.PREV_BIM[static_cast<std::size_t>(i)].isZero())
            return true;
    return !l.ORCADA_BIM[static_cast<std::size_t>(b - 1)].isZero();
}

QString LinhaRECEITA(const LinhaReceita &l, int mesFim)
{
    std::vector<ValorCampo> v{l.CODRE.trimmed(), l.UNIORCAM.trimmed()};
    // Months after the end of the period are zeros.
    for (int m = 1; m <= 12; ++m)
        v.emplace_back(m <= mesFim ? l.REALIZADA[static_cast<std::size_t>(m - 1)] : Decimal());
    // Deduction forecasts always carry the minus sign, whatever the value's sign.
    const bool deducao = l.CODRE.trimmed().startsWith(QLatin1Char('9'));
    for (const Decimal &prev : l.PREV_BIM)
        v.emplace_back(deducao ? QStringLiteral("-") + Valor(prev, 11) : Valor(prev, 12));
    v.emplace_back(l.CODRE_REF);
    v.emplace_back(l.RECURSO_VINCULADO.trimmed());
    v.emplace_back(l.COMPLEMENTO_RECURSO_VINCULADO);
    return LayoutRECEITA().linha(v);
}

void RECEITA(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("RECEITA.txt"), QStringLiteral("1.5. RECEITA "));
    const std::vector<LinhaReceita> linhas = CarregaReceita(exp.db(), ctx);
    // The deductions' total row is always there: the file counts as written
    // even when no row passes.
    a.marcaGerado();
    std::vector<const LinhaReceita *> escritas;
    for (const LinhaReceita &l : linhas)
        if (PassaTipoReceita(l) && TemMovimentoReceita(l, ctx.Mes_Fim))
            escritas.push_back(&l);
    a.registros(static_cast<int>(escritas.size()));
    for (const LinhaReceita *l : escritas)
        a.registro(LinhaRECEITA(*l, ctx.Mes_Fim));
    a.fecha();
}

// --- BAL_REC -----------------------------------------------------------------

namespace {

// Characters of the code a level compares: the amounts and the budget unit
// by the chart's groups, the resource by a table of its own. Level 11 is the
// whole code (25 covers the column).
const int kPrefixoValores[11] = {1, 2, 3, 4, 7, 9, 11, 14, 17, 20, 25};
const int kPrefixoRecurso[11] = {1, 2, 3, 4, 7, 10, 13, 16, 19, 22, 25};

QString tamanhoPorNivel(const int (&tabela)[11])
{
    QString s = QStringLiteral("CASE A.NIVEL");
    for (int k = 1; k <= 11; ++k)
        s += QStringLiteral(" WHEN %1 THEN %2").arg(k).arg(tabela[k - 1]);
    return s + QStringLiteral(" END");
}

// `coluna` matches the entry T under the prefix length `tamanho` (a column
// of T): the first characters of both are equal. STARTING WITH lets the
// server reach the codes through their index.
QString casa(const QString &coluna, const QString &tamanho)
{
    return QStringLiteral("%1 STARTING WITH SUBSTRING(T.CODRE FROM 1 FOR T.%2) AND "
                          "SUBSTRING(%1 FROM 1 FOR T.%2) = SUBSTRING(T.CODRE FROM 1 FOR T.%2)")
        .arg(coluna, tamanho);
}

QString recursoReceita(const ContextoPAD &ctx, const QString &alias)
{
    if (ctx.parametros.FormaRecurso == QLatin1String("V"))
        return QStringLiteral("SUBSTRING(%1.VINGRUPO FROM 3 FOR 1) || %1.VINCODIGO").arg(alias);
    return alias + QStringLiteral(".FONCODIGO");
}

enum ColBalRec {
    B_CODRE, B_NOMRE, B_TIPO, B_NIVEL, B_CODRE_REF, B_UNIORCAM, B_RECURSO, B_COMPLEMENTO, B_ORCADA, B_REALIZADA,
    B_ATUALIZADA, B_EXISTE, B_EXISTE_REALIZADA,
};

} // namespace

db::Sql ConsultaBAL_RECReceita(const ContextoPAD &ctx)
{
    auto filtro = [&](const QString &alias) { return ctx.FILTRO_EMPRESA.sobre(alias); };
    const db::Sql data(QStringLiteral("?"), {ctx.DtFim});
    // Unit and resource of an analytic entry come from the first of the
    // scope's records under its code: a code that several records share
    // (one per entity of a group) must not stop the file.
    auto daFicha = [&](const QString &expressao, const QString &tamanho) {
        return QStringLiteral("CASE WHEN T.TIPO = 'A' THEN COALESCE((SELECT FIRST 1 ") + expressao +
               QStringLiteral(" FROM RECDIS X WHERE ") + casa(QStringLiteral("X.CODRE"), tamanho) +
               filtro(QStringLiteral("X")) + QStringLiteral(" ORDER BY X.FICHA), '0000') ELSE '0000' END");
    };
    auto orcada = [&] {
        return QStringLiteral("COALESCE((SELECT SUM(X.TOTOR) FROM RECORC X WHERE ") +
               casa(QStringLiteral("X.CODRE"), QStringLiteral("NL")) + filtro(QStringLiteral("X")) +
               QStringLiteral("), 0.00)");
    };

    db::Sql sql = QStringLiteral("SELECT T.CODRE, T.NOMRE, T.TIPO, T.NIVEL, '000' AS CODRE_REF, ");
    sql += daFicha(QStringLiteral("X.TIPO_TCE"), QStringLiteral("NL")) + QStringLiteral(" AS UNIORCAM, ");
    sql += daFicha(recursoReceita(ctx, QStringLiteral("X")), QStringLiteral("NR")) +
           QStringLiteral(" AS RECURSO_VINCULADO, ");
    sql += daFicha(QStringLiteral("X.FONRO"), QStringLiteral("NR")) + QStringLiteral(" AS COMPLEMENTO_RECURSO_VINCULADO, ");
    sql += orcada() + QStringLiteral(" AS ORCADA, ");
    sql += QStringLiteral("COALESCE((SELECT SUM(X.VAREC) FROM RECEIT X INNER JOIN RECDIS Y ON Y.FICHA = X.FICHA "
                          "WHERE X.DTREC <= ") +
           data + QStringLiteral(" AND ") + casa(QStringLiteral("Y.CODRE"), QStringLiteral("NL")) +
           filtro(QStringLiteral("Y")) + QStringLiteral("), 0.00) AS REALIZADA, ");
    sql += orcada();
    sql += QStringLiteral(" + COALESCE((SELECT SUM(Y.VALOR) FROM RECALP Y INNER JOIN RECDIS Z ON Z.FICHA = Y.FICHA "
                          "WHERE Y.DTLAN <= ") +
           data + QStringLiteral(" AND ") + casa(QStringLiteral("Z.CODRE"), QStringLiteral("NL")) +
           filtro(QStringLiteral("Z")) + QStringLiteral("), 0.00) AS ATUALIZADA, ");
    // Receipts of the period, the forecast and every change of the year.
    sql += QStringLiteral("CAST(COALESCE((SELECT COUNT(*) FROM RECEIT X INNER JOIN RECDIS Y ON Y.FICHA = X.FICHA "
                          "WHERE X.VAREC <> 0.00 AND X.DTREC <= ") +
           data + QStringLiteral(" AND ") + casa(QStringLiteral("Y.CODRE"), QStringLiteral("NL")) +
           filtro(QStringLiteral("Y")) + QStringLiteral(")");
    sql += QStringLiteral(" + COALESCE((SELECT SUM(X.TOTAL) FROM PREREC X INNER JOIN RECORC Y ON X.FICHARECORC = Y.FICHA "
                          "WHERE ") +
           casa(QStringLiteral("X.CODRE"), QStringLiteral("NL")) + filtro(QStringLiteral("Y")) + QStringLiteral("), 0)");
    sql += QStringLiteral(" + COALESCE((SELECT SUM(X.VALOR) FROM RECALP X INNER JOIN RECDIS Y ON Y.FICHA = X.FICHA "
                          "WHERE ") +
           casa(QStringLiteral("Y.CODRE"), QStringLiteral("NL")) + filtro(QStringLiteral("Y")) +
           QStringLiteral("), 0), 0.00) AS NUMERIC(18,2)) AS EXISTE, ");
    sql += QStringLiteral("CAST(0 AS NUMERIC(18,2)) AS EXISTE_REALIZADA "
                          "FROM (SELECT A.CODRE, A.NOMRE, A.TIPO, A.NIVEL, ") +
           tamanhoPorNivel(kPrefixoValores) + QStringLiteral(" AS NL, ") + tamanhoPorNivel(kPrefixoRecurso) +
           QStringLiteral(" AS NR FROM RECTAB A WHERE NOT (A.CODRE LIKE '9%')) T ORDER BY 1, 2");
    return sql;
}

db::Sql ConsultaBAL_RECDeducoes(const ContextoPAD &ctx)
{
    const int mesFinal = std::clamp(ctx.mes > 0 ? ctx.mes : ctx.Mes_Fim, 1, 12);
    const QDate inicioAno(ctx.ANO.trimmed().toInt(), 1, 1);

    // Absolute forecasts and changes of January to the final month.
    QStringList previsoes;
    for (int m = 0; m < mesFinal; ++m)
        for (const char *tipo : {"INICIAL", "ALT"})
            previsoes << QStringLiteral("ABS(COALESCE(A.PREV_%1_%2, 0.00))")
                             .arg(QLatin1String(tipo), QLatin1String(kMeses[m]));
    const QString existe =
        QStringLiteral("CAST(SUM(") + previsoes.join(QStringLiteral(" + ")) + QStringLiteral(") AS NUMERIC(18,2))");

    QStringList valores = {QStringLiteral("A.ORCADA_INICIAL"), QStringLiteral("A.ORCADA_ATUAL"),
                           QStringLiteral("A.ANTERIOR"), QStringLiteral("A.MES"), QStringLiteral("A.ATUAL")};
    for (const char *tipo : {"INICIAL", "ALT"})
        for (const char *mes : kMeses)
            valores << QStringLiteral("A.PREV_%1_%2").arg(QLatin1String(tipo), QLatin1String(mes));
    for (QString &v : valores)
        v = QStringLiteral("COALESCE(%1, 0.00) <> 0.00").arg(v);
    const QString algumValor = QLatin1Char('(') + valores.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    const QString recurso = ctx.parametros.FormaRecurso == QLatin1String("V")
                                ? QStringLiteral("COALESCE(SUBSTRING(RECDIS.VINGRUPO FROM 3 FOR 1) || RECDIS.VINCODIGO, '0000')")
                                : QStringLiteral("COALESCE(RECDIS.FONCODIGO, '0000')");
    const QString somas = QStringLiteral("COALESCE(SUM(A.ORCADA_INICIAL), 0.00), COALESCE(SUM(A.MES), 0.00), "
                                         "COALESCE(SUM(A.ORCADA_ATUAL), 0.00), ") +
                          existe + QStringLiteral(", RECDIS.FICHA");

    std::vector<db::Sql> membros;
    auto membro = [&](const QString &colunas, const QString &juncao, const QString &condicao) {
        membros.push_back(QStringLiteral("SELECT ") + colunas + QStringLiteral(", ") + somas +
                          db::Sql(QStringLiteral(" FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) A "
                                                 "INNER JOIN RECDIS ON RECDIS.FICHA = A.FICHA"),
                                  {inicioAno, ctx.DtFim}) +
                          juncao + QStringLiteral(" WHERE ") + condicao + QStringLiteral(" AND ") + algumValor +
                          ctx.FILTRO_EMPRESA.sobre(QStringLiteral("RECDIS")) +
                          QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 13"));
    };
    membro(QStringLiteral("CAST('") + kCodigoTotalDeducoes +
               QStringLiteral("' AS VARCHAR(26)), CAST('(R) DEDUCOES DA RECEITA' AS VARCHAR(150)), 'S', 1, '000', "
                              "CAST('0000' AS VARCHAR(10)), CAST('0000' AS VARCHAR(10)), CAST('0000' AS VARCHAR(10))"),
           QString(), QStringLiteral("A.N1 IS NOT NULL"));
    for (int k = 1; k <= 11; ++k) {
        const QString nk = QStringLiteral("A.N%1").arg(k);
        membro(nk + QStringLiteral(", A.NOME%1, RECTAB.TIPO, CAST(COALESCE(RECTAB.NIVEL, 0) + 1 AS INTEGER), ").arg(k) +
                   referenciaDeducao(QStringLiteral("RECTAB.TIPO"), QStringLiteral("A.CODRE_REF")) +
                   QStringLiteral(", CASE WHEN RECTAB.TIPO = 'A' THEN COALESCE(RECDIS.TIPO_TCE, '0000') ELSE '0000' END"
                                  ", CASE WHEN RECTAB.TIPO = 'A' THEN ") +
                   recurso +
                   QStringLiteral(" ELSE '0000' END, CASE WHEN RECTAB.TIPO = 'A' THEN COALESCE(RECDIS.FONRO, '0000') "
                                  "ELSE '0000' END"),
               QStringLiteral(" INNER JOIN RECTAB ON RECTAB.CODRE = SUBSTRING(%1 FROM 2)").arg(nk),
               nk + QStringLiteral(" STARTING WITH '9'"));
    }
    // UNION, not UNION ALL: the reduced code's own level and level 11 give
    // the same row, which counts once.
    return QStringLiteral("WITH TABELA (CODRE, NOMRE, TIPO, NIVEL, CODRE_REF, UNIORCAM, RECURSO_VINCULADO, "
                          "COMPLEMENTO_RECURSO_VINCULADO, ORCADA, REALIZADA, ATUALIZADA, EXISTE, FICHA) AS (") +
           db::Sql::join(membros, QStringLiteral(" UNION ")) +
           db::Sql(QStringLiteral(") SELECT CODRE, NOMRE, TIPO, NIVEL, CODRE_REF, UNIORCAM, RECURSO_VINCULADO, "
                                  "COMPLEMENTO_RECURSO_VINCULADO, SUM(ORCADA), SUM(REALIZADA), SUM(ATUALIZADA), "
                                  "SUM(EXISTE), SUM((SELECT COUNT(*) FROM RECEIT R WHERE R.FICHADEDUZ = TABELA.FICHA "
                                  "AND R.DTREC <= ?)) FROM TABELA GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
                                  "ORDER BY 1, 5, 6, 7, 8, 2, 3, 4"),
                   {ctx.DtFim});
}

LinhaBalRec LeLinhaBalRec(const db::LinhaTipada &r)
{
    LinhaBalRec l;
    l.CODRE = r.text(B_CODRE);
    l.NOMRE = r.text(B_NOMRE);
    l.TIPO = r.text(B_TIPO);
    l.NIVEL = static_cast<int>(r.integer(B_NIVEL));
    l.CODRE_REF = r.text(B_CODRE_REF);
    l.UNIORCAM = r.text(B_UNIORCAM);
    l.RECURSO_VINCULADO = r.text(B_RECURSO);
    l.COMPLEMENTO_RECURSO_VINCULADO = r.text(B_COMPLEMENTO);
    l.ORCADA = r.decimal(B_ORCADA);
    l.REALIZADA = r.decimal(B_REALIZADA);
    l.ATUALIZADA = r.decimal(B_ATUALIZADA);
    l.EXISTE = r.decimal(B_EXISTE);
    l.EXISTE_REALIZADA = r.decimal(B_EXISTE_REALIZADA);
    return l;
}

bool PassaBalRec(const LinhaBalRec &l, bool deducao)
{
    const QString tipo = l.TIPO.trimmed();
    if (tipo != QLatin1String("S") && !(tipo == QLatin1String("A") && l.RECURSO_VINCULADO != QLatin1String("0000")))
        return false;
    return !l.ORCADA.isZero() || !l.REALIZADA.isZero() || !l.ATUALIZADA.isZero() || !l.EXISTE.isZero() ||
           (deducao && !l.EXISTE_REALIZADA.isZero());
}

QString LinhaBAL_REC(const LinhaBalRec &l)
{
    return LayoutBAL_REC().linha({l.CODRE.trimmed(), l.UNIORCAM.trimmed(), l.ORCADA, l.REALIZADA,
                                  l.RECURSO_VINCULADO.trimmed(), l.NOMRE, l.TIPO, QString::number(l.NIVEL),
                                  l.CODRE_REF, l.ATUALIZADA, l.COMPLEMENTO_RECURSO_VINCULADO});
}

void BAL_REC(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("BAL_REC.txt"), QStringLiteral("1.4. BALANCETE DA RECEITA "));
    // Without a valid chart entry the file holds header and trailer only,
    // and shows no data.
    if (exp.db().first(QStringLiteral("SELECT FIRST 1 CODRE FROM RECTAB WHERE VALIDO = 'S'"))) {
        a.marcaGerado();
        for (const bool deducao : {false, true}) {
            const db::Sql c = deducao ? ConsultaBAL_RECDeducoes(ctx) : ConsultaBAL_RECReceita(ctx);
            exp.db().percorre(c, [&](const db::LinhaTipada &r) {
                const LinhaBalRec l = LeLinhaBalRec(r);
                if (PassaBalRec(l, deducao))
                    a.registro(LinhaBAL_REC(l));
            });
        }
    }
    a.fecha();
}

} // namespace qorva::pad
