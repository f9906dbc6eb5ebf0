/*
 * Gives the accounting entries of one month new sequence numbers, for one entity or for all
 * members of a group. escopo turns the request into an entity filter, which the other methods
 * take. verificaTravas tells whether the locks allow the work, and renumera does it. renumera does
 * not look at the locks itself, so verificaTravas has to be asked first. Grouping and updating use
 * the same expressions for unit type and entry kind, so that an update finds the entries its group
 * was formed from.
 */
#include "Renumeracao.h"

namespace qorva::pad {

// The name is tested before TIPO, so an entity with FUNDEB in its name gets '03' even when its
// TIPO is 1. The codes are not simply TIPO with a zero in front: 9 gives '08', 8 gives '09' and 12
// gives '10'. The inner CASE has no ELSE, so a TIPO such as 3 gives null, which grupos skips.
QString TipoUnidadeSql(const QString &b)
{
    // arg replaces every %1 with the alias; the other percent signs stay, as no digit follows
    // them.
    return QStringLiteral("CASE WHEN %1.NOME LIKE '%FUNDEB%' OR %1.NOME LIKE '%FUNDEF%' THEN '03' "
                          "ELSE CASE %1.TIPO WHEN 1 THEN '01' WHEN 2 THEN '02' WHEN 4 THEN '04' WHEN 5 THEN '05' "
                          "WHEN 6 THEN '06' WHEN 7 THEN '07' WHEN 9 THEN '08' WHEN 8 THEN '09' WHEN 12 THEN '10' "
                          "WHEN 13 THEN '11' WHEN 14 THEN '12' WHEN 15 THEN '13' WHEN 16 THEN '14' END END")
        .arg(b);
}

namespace {

// Expects CONDIA_TCE under the alias A. Kinds 0 and 1 end up in one group; a null kind stays null.
const QString kIe = QStringLiteral("CASE WHEN A.IE = 0 THEN 1 ELSE A.IE END");

} // namespace

std::optional<exportacao::FiltroEmpresa> RenumeracaoContabil::escopo(const exportacao::Escopo &e,
                                                                     QString *recusa) const
{
    if (e.tipo == exportacao::TipoEscopo::Entidade)
        return exportacao::FiltroEmpresa({e.codigo});
    std::vector<int> membros = exportacao::MembrosGrupo(db_, e.codigo);
    if (membros.empty()) {
        if (recusa)
            *recusa = exportacao::kGrupoSemEmpresas;
        return std::nullopt;
    }
    return exportacao::FiltroEmpresa(std::move(membros));
}

QString RenumeracaoContabil::verificaTravas(const exportacao::FiltroEmpresa &filtro, int mes) const
{
    // Every entity of the scope is checked: one whose journal is locked must
    // not have its entries renumbered through a group.
    const std::vector<db::Registro> linhas = db_.consulta(QStringLiteral("SELECT TRAVA, TRAVADIARIO FROM TABEMPRESA WHERE 1 = 1") +
                                                  filtro.condicao(QStringLiteral("EMPRESA")) +
                                                  QStringLiteral(" ORDER BY EMPRESA"));
    if (linhas.empty())
        return QStringLiteral("Diário Razão não lançado para a Entidade");
    for (const db::Registro &r : linhas) {
        const QDate trava = r.data(0);
        const QDate travaDiario = r.data(1);
        // QDate gives month 0 for an invalid date, so a missing TRAVA has to be caught before the
        // months are compared, or it would get the message about the month.
        if (!trava.isValid())
            return QStringLiteral("Diário Razão não lançado para a Entidade");
        if (trava.month() < mes)
            return QStringLiteral("Diário Razão não Lançado para o Mês");
        if (travaDiario.isValid() && travaDiario.month() > mes)
            return QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o mesmo esta "
                                  "travado até ") +
                   travaDiario.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return {};
}

qint64 RenumeracaoContabil::inicio(const exportacao::FiltroEmpresa &filtro, int mes) const
{
    if (mes <= 1)
        return 0;
    // Every earlier month, not only the one before: after a month without
    // entries the numbers would start again at 1 and repeat the year's.
    const auto r = db_.primeiro(db::Sql(QStringLiteral("SELECT MAX(COALESCE(SEQ_SAGRES, 0)) FROM CONDIA_TCE "
                                                    "WHERE EXTRACT(MONTH FROM DATAE) < ?"),
                                     {qint64(mes)}) +
                             filtro.condicao(QStringLiteral("UG")));
    return r ? r->inteiro(0) : 0;
}

std::vector<GrupoLancamento> RenumeracaoContabil::grupos(const exportacao::FiltroEmpresa &filtro, int mes) const
{
    const QString tipo = TipoUnidadeSql(QStringLiteral("B"));
    // The numbers in GROUP BY and ORDER BY are positions in the select list, so the five columns
    // must keep their places. The sorting fixes the order in which renumera hands out numbers. The
    // entity is not among the columns: entries of two entities that agree in all five values share
    // one number.
    const db::Sql sql = QStringLiteral("SELECT ") + tipo + QStringLiteral(" AS TipoUnidade, ") + kIe +
                        db::Sql(QStringLiteral(" AS IE, A.DATAE, COALESCE(A.EVENTO, 'NC') AS EVENTO, "
                                               "COALESCE(A.CHAVE, 'NC') AS CHAVE FROM CONDIA_TCE A "
                                               "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.UG "
                                               "WHERE EXTRACT(MONTH FROM A.DATAE) = ?"),
                                {qint64(mes)}) +
                        filtro.condicao(QStringLiteral("A.UG")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5");
    std::vector<GrupoLancamento> v;
    db_.paraCada(sql, [&v](const db::Registro &r) {
        // An entity type without a unit type is left with its old numbers.
        if (r.nulo(0))
            return;
        GrupoLancamento g;
        g.TipoUnidade = r.texto(0);
        if (!r.nulo(1))
            g.ie = r.inteiro(1);
        g.datae = r.data(2);
        g.evento = r.texto(3);
        g.chave = r.texto(4);
        v.push_back(std::move(g));
    });
    return v;
}

int RenumeracaoContabil::renumera(const exportacao::FiltroEmpresa &filtro, int mes,
                                  const std::function<void(int, int)> &progresso)
{
    // Half a renumbered month would leave numbers shared by unrelated
    // entries: the month is renumbered whole or not at all. The start and the
    // groups are read in the same transaction as the numbers are written.
    db::Transacao t(db_);
    qint64 numero = inicio(filtro, mes);
    const std::vector<GrupoLancamento> gs = grupos(filtro, mes);
    const int total = static_cast<int>(gs.size());
    if (progresso)
        progresso(0, total);
    // The entries of one group get one number.
    auto atualizacao = [&](qint64 numero, const GrupoLancamento &g) {
        // A group without an entry kind binds null here, and IS NOT DISTINCT FROM matches null
        // with null where a plain = would match no row.
        db::Valor ie = db::Nulo{};
        if (g.ie)
            ie = *g.ie;
        return db::Sql(QStringLiteral("UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = ? WHERE (SELECT "), {numero}) +
               TipoUnidadeSql(QStringLiteral("B")) +
               db::Sql(QStringLiteral(" FROM TABEMPRESA B WHERE B.EMPRESA = A.UG) = ? AND "), {g.TipoUnidade}) + kIe +
               db::Sql(QStringLiteral(" IS NOT DISTINCT FROM ? AND A.DATAE = ? AND COALESCE(A.EVENTO, 'NC') = ? "
                                      "AND COALESCE(A.CHAVE, 'NC') = ?"),
                       {ie, g.datae, g.evento, g.chave}) +
               filtro.condicao(QStringLiteral("A.UG")) +
               db::Sql(QStringLiteral(" AND EXTRACT(MONTH FROM A.DATAE) = ?"), {qint64(mes)});
    };
    int feitos = 0;
    for (const GrupoLancamento &g : gs) {
        // Counted up before use: with 120 as the highest earlier number, the first group gets 121
        // and the second 122.
        ++numero;
        db_.executa(atualizacao(numero, g));
        ++feitos;
        if (progresso)
            progresso(feitos, total);
    }
    t.confirma();
    return feitos;
}

} // namespace qorva::pad
