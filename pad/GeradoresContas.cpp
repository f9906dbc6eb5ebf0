#include "GeradoresContas.h"

#include "CamposPAD.h"
#include "ServicosPAD.h"
#include "GeradoresBalancete.h"
#include "GeradoresTabelas.h"
#include "LayoutsPAD.h"
#include "TextoOrdenado.h"
#include "funcoes.h"

namespace qorva::pad {

namespace {

// The account column chosen in the parameters; only the two known
// expressions ever reach the SQL text.
QString campoConta(const ParametrosPAD &p)
{
    return p.CampoConta == ColunaConta::ContaContabil ? QStringLiteral("a.CONTAC AS CONTA")
                                                       : QStringLiteral("a.CONTA");
}

} // namespace

QString ContaCTA_DISP(const QString &banco, const QString &conta)
{
    if (banco.trimmed() == QLatin1String("104"))
        return QStringLiteral("00000000006") + NUMERICOXTCE(conta, 9);
    return NUMERICOXTCE(conta, 20);
}

namespace {

// The bank accounts' columns the record shows (13), and after them, when the
// program tests the movement, the account's entity.
db::Sql consultaContas(const ContextoPAD &ctx, const ContasMovidas *movidas)
{
    db::Sql sql = QStringLiteral("SELECT DISTINCT c.BALCO_TCE, a.BANCO, a.AGENCIA, ") + campoConta(ctx.parametros) +
                  QStringLiteral(", a.ORGAO_TCE, a.UNIDADE_TCE, c.VINGRUPO, c.VINCODIGO, c.FONCODIGO AS FONTE, "
                                 "COALESCE(c.FONRO, '0000') AS COMPLEMENTO_RECURSO_VINCULADO, b.TIPO_TCE4 AS UNIORCAM, "
                                 "CASE SUBSTRING(a.BALCO FROM 1 FOR 4) WHEN '3111' THEN 1 WHEN '3112' THEN 2 "
                                 "WHEN '3114' THEN 3 ELSE 4 END AS TIPO, "
                                 "CASE b.TIPO WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 8 THEN 3 ELSE 1 END AS CLASSIF") +
                  (movidas ? QStringLiteral(", a.EMPRESA") : QString()) +
                  QStringLiteral(" FROM DESCON a INNER JOIN DESCON_DETALHE c ON c.CONTA = a.CONTA "
                                 "INNER JOIN TABEMPRESA b ON b.EMPRESA = a.EMPRESA ");
    if (movidas) {
        // The movement comes from the journal's pass the trial balances made:
        // only the court account's presence in the chart is left to test.
        sql += QStringLiteral("WHERE EXISTS (SELECT 1 FROM CONPLA_TCE x WHERE x.BALCO = c.BALCO_TCE)");
    } else {
        // The bank accounts' chart accounts that moved by the period's month
        // (entries after the opening), per entity: the journal is read once
        // for all of them, only on those accounts, instead of the monthly
        // movement view being grouped again for each bank account.
        sql += QStringLiteral("INNER JOIN (SELECT DISTINCT j.BALCO, j.UG FROM CONDIA_TCE j "
                              "INNER JOIN (SELECT DISTINCT k.BALCO_TCE FROM DESCON_DETALHE k) kk "
                              "ON kk.BALCO_TCE = j.BALCO "
                              "INNER JOIN CONPLA_TCE x ON x.BALCO = j.BALCO "
                              "WHERE (j.IE > 1 OR j.IE IS NULL)") +
               db::Sql(QStringLiteral(" AND EXTRACT(MONTH FROM j.DATAE) <= ?"), {qint64(ctx.mesFim())}) +
               ctx.FILTRO_EMPRESA.condicao(QStringLiteral("j.UG")) +
               QStringLiteral(") m ON m.BALCO = c.BALCO_TCE AND m.UG = a.EMPRESA WHERE 1 = 1");
    }
    return sql + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("b")) +
           QStringLiteral(" AND c.BALCO_TCE NOT LIKE '11351%'") +
           // An account's bank accounts by every column shown, so that none tie.
           db::ordemPorPosicoes({1}, movidas ? 14 : 13);
}

// Two rows the DISTINCT of the record's columns takes as one.
bool mesmasColunas(const db::Registro &a, const db::Registro &b, int colunas)
{
    for (int i = 0; i < colunas; ++i) {
        if (a.nulo(i) != b.nulo(i))
            return false;
        if (!a.nulo(i) && TextoOrdenado::compara(a.texto(i), b.texto(i)) != 0)
            return false;
    }
    return true;
}

} // namespace

QString LinhaCTA_DISP(const ContextoPAD &ctx, const db::Registro &r)
{
    const QString recurso = ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo
                                ? RecursoVinculo(r.texto("VINGRUPO"), r.texto("VINCODIGO"))
                                : Codigo(r.texto("FONTE"), 4);
    return LinhaTextoPAD(LayoutCTA_DISP())
        .codigo(r.texto("BALCO_TCE"))
        .codigo(r.texto("UNIORCAM"))
        .pronto(recurso)
        .codigo(r.texto("BANCO"))
        .codigo(r.texto("AGENCIA"))
        .pronto(ContaCTA_DISP(r.texto("BANCO"), r.texto("CONTA")))
        .codigo(r.inteiro("TIPO"))
        .codigo(r.inteiro("CLASSIF"))
        .codigo(r.texto("COMPLEMENTO_RECURSO_VINCULADO"))
        .linha();
}

void CTA_DISP(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("CTA_DISP.txt"), QStringLiteral("3.1. ELENCO DE DISPONIBILIDADES "));
    const ContasMovidas *movidas = ContasMovidasDoDiario(ctx, exp);
    std::vector<db::Registro> linhas = exp.db().consulta(consultaContas(ctx, movidas));
    if (movidas) {
        // The accounts that moved for their entity, each set of the record's
        // columns once (several entities may hold one bank account's row).
        constexpr int kColunas = 13;
        std::vector<db::Registro> movimentadas;
        for (db::Registro &r : linhas) {
            if (!movidas->count({r.inteiro(kColunas), TextoOrdenado::semBrancosFinais(r.texto(0))}))
                continue;
            if (!movimentadas.empty() && mesmasColunas(movimentadas.back(), r, kColunas))
                continue;
            movimentadas.push_back(std::move(r));
        }
        linhas = std::move(movimentadas);
    }
    a.registros(static_cast<int>(linhas.size()));
    for (const db::Registro &r : linhas)
        a.registro(LinhaCTA_DISP(ctx, r));
    a.fecha();
}

void CTA_OPER(const ContextoPAD &ctx, ServicosPAD &exp)
{
    // The module keeps no operations: the file is the header and the trailer.
    // As the court's system has always received it, it counts as written when
    // the file written just before it in the run had records.
    const auto &status = exp.status();
    const bool anteriorComDados = !status.empty() && (status.back().estado == exportacao::EstadoArquivo::Gerado ||
                                                      status.back().estado == exportacao::EstadoArquivo::ComErro);
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("CTA_OPER.txt"), QStringLiteral("3.2. OPERAÇÕES "));
    if (anteriorComDados)
        a.marcaGerado();
    a.fecha();
}

} // namespace qorva::pad
