#include "GeradoresBalancete.h"

#include "CamposPAD.h"
#include "GeraPAD.h"

#include <array>
#include <map>
#include <stdexcept>

namespace qorva::pad {

namespace {

// Columns of the analytic query, in the order it selects them.
enum ColAnalitica {
    B_BALCO, B_TITCO, B_TIPO, B_GRUPO, B_ISF, B_UNIORCAM, B_RECURSO_VINCULADO, B_COMPLEMENTO_RECURSO_VINCULADO,
    B_D0, B_C0, B_DM, B_CM, B_D1, B_C1,
};

enum ColRdExtra { R_BALCO, R_UNIORCAM, R_IDENT, R_TIPO, R_RECURSO_VINCULADO, R_SALDO_FINAL };

// The last entry kind each trial balance takes: the closing entries are 31 to 34.
int ultimoIE(Balancete tipo) { return tipo == Balancete::ComEncerramento ? 34 : 30; }

// The six sums of the journal rows of alias z: opening (kinds up to 1, any
// date), movement of the year up to the period's end and everything up to
// that end. Binds the dates they need, in the order they appear. The closing
// trial balance is bounded by the period's end too, in both its parts, so
// that its synthetic accounts always add up its analytic ones.
QString somas(const QString &z, Balancete tipo, const ContextoPAD &ctx, db::Params &params)
{
    const QDate inicio(ctx.ANO.toInt(), 1, 1);
    const QString lim = QString::number(ultimoIE(tipo));
    const QString ano =
        QStringLiteral("%1.IE > 1 AND %1.IE <= %2 AND %1.DATAE >= ? AND %1.DATAE <= ?").arg(z, lim);
    const QString ate = QStringLiteral("%1.IE <= %2 AND %1.DATAE <= ?").arg(z, lim);
    auto soma = [&](const QString &cond, const char *coluna, const char *nome) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN %2.%3 END), 0) AS %4")
            .arg(cond, z, QLatin1String(coluna), QLatin1String(nome));
    };
    const QString abertura = z + QStringLiteral(".IE <= 1");
    params.insert(params.end(), {inicio, ctx.DtFim, inicio, ctx.DtFim, ctx.DtFim, ctx.DtFim});
    return soma(abertura, "DEBIT", "D0") + QStringLiteral(", ") + soma(abertura, "CREDI", "C0") +
           QStringLiteral(", ") + soma(ano, "DEBIT", "DM") + QStringLiteral(", ") + soma(ano, "CREDI", "CM") +
           QStringLiteral(", ") + soma(ate, "DEBIT", "D1") + QStringLiteral(", ") + soma(ate, "CREDI", "C1");
}

// Only the journal rows some sum takes.
QString linhasDasSomas(const QString &z, Balancete tipo, const ContextoPAD &ctx, db::Params &params)
{
    params.emplace_back(ctx.DtFim);
    return QStringLiteral("(%1.IE <= 1 OR (%1.IE <= %2 AND %1.DATAE <= ?))").arg(z, QString::number(ultimoIE(tipo)));
}

SomasBalancete somasDe(const db::Row &r, int primeira)
{
    SomasBalancete s;
    s.D0 = r.decimal(primeira);
    s.C0 = r.decimal(primeira + 1);
    s.DM = r.decimal(primeira + 2);
    s.CM = r.decimal(primeira + 3);
    s.D1 = r.decimal(primeira + 4);
    s.C1 = r.decimal(primeira + 5);
    return s;
}

// The greater side keeps the difference; equal sides give zero on both.
Decimal devedor(const Decimal &d, const Decimal &c) { return d > c ? d - c : Decimal::fromCents(0); }
Decimal credor(const Decimal &d, const Decimal &c) { return d <= c ? c - d : Decimal::fromCents(0); }

// The journal's sums for every synthetic account, by level: each account's
// sums go to its code at each level. The journal is read once for the ten
// levels; entries of accounts missing from the chart have no level codes and
// count nowhere.
using SomasPorNivel = std::array<std::map<QString, SomasBalancete>, 10>;

SomasPorNivel somasPorNivel(const ContextoPAD &ctx, ExportacaoPAD &exp, Balancete tipo)
{
    std::map<QString, SomasBalancete> porConta;
    const ConsultaPAD m = ConsultaBalVerMovimento(ctx, tipo);
    exp.db().forEach(m.sql, m.params, [&](const db::Row &r) { porConta[r.text(0)] = somasDe(r, 1); });
    SomasPorNivel niveis;
    if (porConta.empty())
        return niveis;
    exp.db().forEach(QStringLiteral("SELECT BALCO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10 FROM CONPLA_TCE"), {},
                     [&](const db::Row &r) {
                         const auto s = porConta.find(r.text(0));
                         if (s == porConta.end())
                             return;
                         for (int k = 0; k < 10; ++k)
                             if (!r.isNull(k + 1))
                                 niveis[static_cast<std::size_t>(k)][r.text(k + 1)] += s->second;
                     });
    return niveis;
}

void balancete(const ContextoPAD &ctx, ExportacaoPAD &exp, Balancete tipo, const QString &nome,
               const QString &legendaSinteticas, const QString &legendaAnaliticas)
{
    ArquivoPAD a = exp.abreArquivo(ctx, nome, legendaSinteticas);
    // The file always counts as written: the chart's synthetic accounts are
    // listed whether or not they moved.
    a.marcaGerado();
    const SomasPorNivel somas = somasPorNivel(ctx, exp, tipo);
    for (int nivel = 1; nivel <= 10; ++nivel) {
        const auto &doNivel = somas[static_cast<std::size_t>(nivel - 1)];
        exp.db().forEach(ConsultaBalVerSintetica(nivel), {}, [&](const db::Row &r) {
            ContaBalancete c;
            c.BALCO = r.text(0);
            c.TITCO = r.text(1);
            c.TIPO = r.text(2);
            c.GRUPO = r.text(3);
            c.UNIORCAM = c.RECURSO_VINCULADO = c.COMPLEMENTO_RECURSO_VINCULADO = QStringLiteral("0000");
            const auto s = doNivel.find(c.BALCO);
            if (s != doNivel.end())
                c.somas = s->second;
            a.registro(LinhaBALVER(c));
        });
    }
    exp.execucao().legenda(legendaAnaliticas);
    const ConsultaPAD analiticas = ConsultaBalVerAnalitica(ctx, tipo);
    exp.db().forEach(analiticas.sql, analiticas.params, [&](const db::Row &r) {
        ContaBalancete c;
        c.BALCO = r.text(B_BALCO);
        c.TITCO = r.text(B_TITCO);
        c.TIPO = r.text(B_TIPO);
        c.GRUPO = r.text(B_GRUPO);
        c.ISF = r.text(B_ISF);
        c.UNIORCAM = r.text(B_UNIORCAM);
        c.RECURSO_VINCULADO = r.text(B_RECURSO_VINCULADO);
        c.COMPLEMENTO_RECURSO_VINCULADO = r.text(B_COMPLEMENTO_RECURSO_VINCULADO);
        c.somas = somasDe(r, B_D0);
        a.registro(LinhaBALVER(c));
    });
    a.fecha();
}

} // namespace

SomasBalancete &SomasBalancete::operator+=(const SomasBalancete &o)
{
    D0 += o.D0;
    C0 += o.C0;
    DM += o.DM;
    CM += o.CM;
    D1 += o.D1;
    C1 += o.C1;
    return *this;
}

ConsultaPAD ConsultaBalVerMovimento(const ContextoPAD &ctx, Balancete tipo)
{
    ConsultaPAD c;
    const QString s = somas(QStringLiteral("Z"), tipo, ctx, c.params);
    c.sql = QStringLiteral("SELECT Z.BALCO, ") + s + QStringLiteral(" FROM CONDIA_TCE Z WHERE ") +
            linhasDasSomas(QStringLiteral("Z"), tipo, ctx, c.params) +
            ctx.FILTRO_EMPRESA.condicao(QStringLiteral("Z.UG")) + QStringLiteral(" GROUP BY Z.BALCO");
    ctx.FILTRO_EMPRESA.acrescentaParametros(c.params);
    return c;
}

QString ConsultaBalVerSintetica(int nivel)
{
    if (nivel < 1 || nivel > 10)
        throw std::invalid_argument("nível de conta fora de 1 a 10");
    // The account is its own code at this level and not at the one above.
    const QString nk = QStringLiteral("N") + QString::number(nivel);
    QString proprio = QStringLiteral("A.BALCO = A.") + nk;
    if (nivel > 1)
        proprio += QStringLiteral(" AND A.%1 <> A.N%2").arg(nk, QString::number(nivel - 1));
    return QStringLiteral("SELECT A.BALCO, A.TITCO, A.TIPO, A.GRUPO FROM CONPLA_TCE A WHERE ") + proprio +
           QStringLiteral(" AND A.TIPO = 'S' ORDER BY A.BALCO");
}

ConsultaPAD ConsultaBalVerAnalitica(const ContextoPAD &ctx, Balancete tipo)
{
    // Cash, financial investments and the resource controls carry the
    // entries' resource; every other account none.
    const QString comRecurso =
        QStringLiteral("(SUBSTRING(A.BALCO FROM 1 FOR 5) = '82111' OR SUBSTRING(A.BALCO FROM 1 FOR 3) = '111' "
                       "OR SUBSTRING(A.BALCO FROM 1 FOR 3) = '114')");
    const QString recurso = ctx.parametros.FormaRecurso == QLatin1String("V")
                                ? QStringLiteral("SUBSTRING(A.VINGRUPO FROM 3 FOR 1) || A.VINCODIGO")
                                : QStringLiteral("A.FONCODIGO");
    ConsultaPAD c;
    const QString s = somas(QStringLiteral("A"), tipo, ctx, c.params);
    const QString onde = linhasDasSomas(QStringLiteral("A"), tipo, ctx, c.params);
    c.sql = QStringLiteral("SELECT T.BALCO, T.TITCO, T.TIPO, T.GRUPO, T.ISF, T.UNIORCAM, T.RECURSO_VINCULADO, "
                           "T.COMPLEMENTO_RECURSO_VINCULADO, T.D0, T.C0, T.DM, T.CM, T.D1, T.C1"
                           " FROM (SELECT B.TIPO_TCE4 AS UNIORCAM, A.BALCO, C.TITCO, C.TIPO, C.GRUPO, C.D_C, "
                           "COALESCE(A.ISF, C.IDENTIFICADOR_SUP_FINAN) AS ISF, CASE WHEN ") +
            comRecurso + QStringLiteral(" THEN ") + recurso +
            QStringLiteral(" ELSE '0000' END AS RECURSO_VINCULADO, CASE WHEN ") + comRecurso +
            QStringLiteral(" THEN COALESCE(A.FONRO, '0') ELSE '0' END AS COMPLEMENTO_RECURSO_VINCULADO, ") + s +
            QStringLiteral(" FROM CONDIA_TCE A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.UG "
                           "INNER JOIN CONPLA_TCE C ON C.BALCO = A.BALCO WHERE C.TIPO = 'A' AND ") +
            onde + ctx.FILTRO_EMPRESA.condicao(QStringLiteral("A.UG")) +
            QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9) T "
                           "ORDER BY T.UNIORCAM, T.BALCO, T.TITCO, T.TIPO, T.GRUPO, T.D_C, T.ISF, "
                           "T.RECURSO_VINCULADO, T.COMPLEMENTO_RECURSO_VINCULADO");
    ctx.FILTRO_EMPRESA.acrescentaParametros(c.params);
    return c;
}

QString LinhaBALVER(const ContaBalancete &c)
{
    const SomasBalancete &s = c.somas;
    const QString isf = c.ISF.trimmed();
    QString l;
    l.reserve(kTamanhoBALVER);
    l += Codigo(c.BALCO, 20);
    l += Codigo(c.UNIORCAM, 4);
    for (const Decimal &v :
         {devedor(s.D0, s.C0), credor(s.D0, s.C0), s.DM, s.CM, devedor(s.D1, s.C1), credor(s.D1, s.C1)})
        l += Valor(v, 13);
    l += Texto(c.TITCO, 148);
    l += Texto(c.TIPO, 1);
    l += Codigo(NivelConta(c.BALCO), 2);
    l += QLatin1Char(' ');
    l += c.TIPO.trimmed() == QLatin1String("A") ? QLatin1Char('S') : QLatin1Char('N');
    l += Texto(c.GRUPO, 1);
    l += isf == QLatin1String("F") || isf == QLatin1String("P") ? isf : QStringLiteral(" ");
    l += Codigo(c.RECURSO_VINCULADO, 4);
    l += Codigo(c.COMPLEMENTO_RECURSO_VINCULADO, 4);
    return l;
}

ConsultaPAD ConsultaRDEXTRA(const ContextoPAD &ctx)
{
    const QDate inicio(ctx.ANO.toInt(), 1, 1);
    auto selecao = [&](const char *ident, const char *coluna, db::Params &params) {
        const QString saldo =
            QStringLiteral("CAST(COALESCE(SUM(A.%1), 0.00) AS NUMERIC(14,2))").arg(QLatin1String(coluna));
        params.emplace_back(inicio);
        params.emplace_back(ctx.DtFim);
        ctx.FILTRO_EMPRESA.acrescentaParametros(params);
        // The account pattern is kept in parentheses so that the entity
        // filter applies to both kinds of account.
        return QStringLiteral("SELECT B.BALCO_TCE AS BALCO, D.TIPO_TCE4 AS UNIORCAM, '%1' AS IDENT, "
                              "CASE WHEN B.BALCO_TCE LIKE '2188103%' OR B.BALCO_TCE LIKE '2188104%' THEN '03' "
                              "WHEN B.BALCO_TCE LIKE '2188_01%' THEN '04' "
                              "WHEN B.BALCO_TCE LIKE '2188108%' THEN '06' ELSE '07' END AS TIPO, "
                              "COALESCE(C.FONCODIGO, '0000') AS RECURSO_VINCULADO, %2 AS SALDO_FINAL "
                              "FROM SALDO_EXTRA_DATA(?, ?) A "
                              "INNER JOIN EXTRA B ON B.EXTRA = A.EXTRA "
                              "INNER JOIN DESDIS C ON C.FICHA_EXTRA = A.EXTRA "
                              "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                              "WHERE (B.BALCO_TCE LIKE '1138%' OR B.BALCO_TCE LIKE '2188%')")
                   .arg(QLatin1String(ident), saldo) +
               ctx.FILTRO_EMPRESA.sobre(QStringLiteral("B")) +
               QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 HAVING %1 > 0").arg(saldo);
    };
    ConsultaPAD c;
    c.sql = selecao("D", "DEBIT", c.params) + QStringLiteral(" UNION ") + selecao("R", "CREDI", c.params) +
            QStringLiteral(" ORDER BY 1, 2, 5, 3");
    return c;
}

QString LinhaRDEXTRA(const db::Row &r)
{
    return Codigo(r.text(R_BALCO), 20) + Codigo(r.text(R_UNIORCAM), 4) + Valor(r.decimal(R_SALDO_FINAL), 13) +
           Texto(r.text(R_IDENT), 1) + Codigo(r.text(R_TIPO), 2) + Codigo(r.text(R_RECURSO_VINCULADO), 4);
}

void BAL_VER(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    balancete(ctx, exp, Balancete::SemEncerramento, QStringLiteral("BAL_VER.txt"),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO SEM ENCERRAMENTO(CONTAS SINTÉTICAS) "),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO SEM ENCERRAMENTO(CONTAS ANALÍTICAS) "));
}

void BVER_ENC(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    balancete(ctx, exp, Balancete::ComEncerramento, QStringLiteral("BVER_ENC.txt"),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO COM ENCERRAMENTO - APLICÁVEL SOMENTE NO 6º "
                             "BIMESTRE(CONTAS SINTÉTICAS) "),
              QStringLiteral("1.8. BALANCETE DE VERIFICAÇÃO COM ENCERRAMENTO - APLICÁVEL SOMENTE NO 6º "
                             "BIMESTRE(CONTAS ANALÍTICAS) "));
}

void RD_EXTRA(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("RD_EXTRA.txt"),
                                   QStringLiteral("1.9. INGRESSOS E DISPÊNDIOS EXTRA-ORÇAMENTÁRIOS"));
    const ConsultaPAD c = ConsultaRDEXTRA(ctx);
    exp.db().forEach(c.sql, c.params, [&](const db::Row &r) { a.registro(LinhaRDEXTRA(r)); });
    a.fecha();
}

} // namespace qorva::pad
