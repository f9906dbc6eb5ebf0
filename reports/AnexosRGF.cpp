/*
 * Builds the statements and totals of the annexes on cash, payables, guarantees, credit
 * operations, debt and capital spending. Each annex pairs one or more builders, which return the
 * SQL, with a Calcula function that walks the rows once and adds to its totals on the way. Where
 * rows fall into groups, a new group opens when the key differs from the last group's, so the
 * builders' ORDER BY is part of the result. For the annexes split by Poder, CondicaoPoder chooses
 * the entities that count.
 */
#include "AnexosRGF.h"

#include "Banco.h"
#include "SqlRelatorios.h"

namespace qorva::relatorios {

namespace {

Decimal zero() { return Decimal::deInteiro(0); }

// Trimmed so that padding in a text column does not reach the lists.
QString tx(const db::Registro &r, const char *coluna) { return r.texto(QString::fromLatin1(coluna)).trimmed(); }

// "(<col> LIKE 'p1%') OR (<col> LIKE 'p2%') ...", the whole in parentheses.
QString ouPrefixos(const QString &coluna, const QStringList &prefixos)
{
    // For CTA.BALCO with 2181 and 8537 the result is ((CTA.BALCO LIKE '2181%') OR (CTA.BALCO LIKE
    // '8537%')). The outer parentheses keep the ORs together when a caller puts AND before them.
    // Prefixes are written into the text, not bound, so they must be constants of the code, and an
    // empty list would give invalid SQL.
    QStringList termos;
    for (const QString &p : prefixos)
        termos << QStringLiteral("(%1 LIKE '%2%')").arg(coluna, p);
    return QLatin1Char('(') + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

// The fragment goes straight after an entity column and brings its own blank at each end.
// Executivo is what is left over: every registered entity that is not of type 2 or 8, even one
// whose TIPO is null, as such a row never enters the subselect.
QString CondicaoPoder(Poder p)
{
    switch (p) {
    case Poder::Executivo:
        return QStringLiteral(" not in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO IN (2,8)) ");
    case Poder::Legislativo:
        return QStringLiteral(" in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 2) ");
    case Poder::Rpps:
        // Rpps leaves the switch for the return below it, so every path returns a text.
        break;
    }
    return QStringLiteral(" in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 8) ");
}

QString RotuloPoder(db::Conexao &db, Poder p)
{
    // The executive's name comes from CADCLI, the others' from the lowest-numbered entity of their
    // type. No row gives an empty label, not a failure.
    std::optional<db::Registro> r;
    if (p == Poder::Executivo)
        r = db.primeiro(QStringLiteral("SELECT FIRST 1 CLNT1 FROM CADCLI"));
    else
        r = db.primeiro(db::Sql(QStringLiteral("SELECT FIRST 1 NOME FROM TABEMPRESA WHERE TIPO = ? ORDER BY EMPRESA"),
                             {p == Poder::Legislativo ? 2 : 8}));
    return r ? r->texto(0).trimmed() : QString();
}

// Needs the aliases Z and P as kFromOrdcai sets them. Accounts under 1111106 are left out for
// Executivo and are the only 111 accounts for Rpps, while Legislativo takes the whole of 111.
// Accounts under 114 count only when marked 'F'. The outer parentheses let the text follow or
// precede an AND.
QString ContasCaixaPoder(Poder p)
{
    switch (p) {
    case Poder::Executivo:
        return QStringLiteral("((Z.BALCO_TCE LIKE '111%' and Z.BALCO_TCE NOT LIKE '1111106%') or "
                              "(Z.BALCO_TCE LIKE '114%' and P.IDENTIFICADOR_SUP_FINAN = 'F'))");
    case Poder::Legislativo:
        return QStringLiteral("((Z.BALCO_TCE LIKE '111%') or (Z.BALCO_TCE LIKE '114%' and "
                              "P.IDENTIFICADOR_SUP_FINAN = 'F'))");
    case Poder::Rpps:
        break;
    }
    return QStringLiteral("((Z.BALCO_TCE LIKE '1111106%') or (Z.BALCO_TCE LIKE '114%' and "
                          "P.IDENTIFICADOR_SUP_FINAN = 'F'))");
}

Recusavel<ContextoPoder> valida(db::Conexao &conexao, const PedidoPoder &pedido)
{
    // No request is refused here. The label is read once and kept in the context, so the
    // calculations need not look it up.
    return ContextoPoder(pedido, RotuloPoder(conexao, pedido.poder));
}

// ---------------------------------------------------------------- annex III

namespace {

// A movement finds its detail by CONTA and CONTAD together, while DESCON, by CONTA alone, brings
// the entity. The joins are all inner, so a movement whose detail has no BALCO_TCE in the plan is
// not counted.
const QString kFromOrdcai = QStringLiteral(
    "FROM ORDCAI OD INNER JOIN DESCON_DETALHE Z ON Z.CONTA = OD.CONTA AND Z.CONTAD = OD.CONTAD "
    "INNER JOIN DESCON Y ON Y.CONTA = Z.CONTA INNER JOIN CONPLA_TCE P ON P.BALCO = Z.BALCO_TCE ");
// Balances that are zero to three places are left out.
const QString kHavingCaixa = QStringLiteral("HAVING CAST(COALESCE(SUM(OD.CREDI - OD.DEBIT),0) AS NUMERIC(18,3)) <> 0 ");

} // namespace

db::Sql SqlDispCaixa(Poder p)
{
    // CondicaoPoder ends in a blank, which keeps GROUP BY apart from it. An account used with two
    // sources gives two rows, and HAVING tests each of them by itself.
    return db::Sql(QStringLiteral("SELECT Z.FONCODIGO, Z.BALCO_TCE, P.TITCO, COALESCE(SUM(OD.CREDI - OD.DEBIT),0) AS "
                                  "TOTAL ") +
                   kFromOrdcai + QStringLiteral(" WHERE ") + ContasCaixaPoder(p) + QStringLiteral(" AND Y.EMPRESA") +
                   CondicaoPoder(p) + QStringLiteral("GROUP BY 1, 2, 3 ") + kHavingCaixa +
                   QStringLiteral("ORDER BY Z.FONCODIGO, Z.BALCO_TCE "));
}

AnexoDispCaixa CalculaDispCaixa(const ContextoPoder &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const Poder p = ctx.poder();
    AnexoDispCaixa a;
    a.entidade = ctx.entidade();
    for (const db::Registro &r : db.consulta(SqlDispCaixa(p))) {
        LinhaDispCaixa l{tx(r, "FONCODIGO"), tx(r, "BALCO_TCE"), tx(r, "TITCO"), r.decimal("TOTAL")};
        // Negative balances are listed and lower the total, as HAVING drops only those at zero.
        a.total += l.total;
        a.linhas.push_back(std::move(l));
    }
    return a;
}

// ---------------------------------------------------------------- annex VII

db::Sql SqlRepasse(Poder p)
{
    // The subselect is tied to the outer account, so an account without movement still gives a row
    // with 0, which an inner join would lose.
    auto parte = [&](int grupo, const char *prefixo) {
        return QStringLiteral("SELECT %1 AS GRUPO, A.BALCO, A.TITCO, COALESCE((SELECT SUM(Z.CREDI - Z.DEBIT) FROM "
                              "CONDIA_TCE Z WHERE Z.BALCO = A.BALCO AND Z.UG")
                   .arg(grupo) +
               CondicaoPoder(p) + QStringLiteral("), 0) AS VALOR FROM CONPLA_TCE A WHERE A.BALCO LIKE '") +
               QLatin1String(prefixo) + QStringLiteral("%' ");
    };
    // Sorted by group number first: 21142990102 is group 1 and comes before 21142990101, which the
    // account order alone would reverse.
    return db::Sql(parte(1, "21142990102") + QStringLiteral(" UNION ALL ") + parte(2, "21142990101") +
                   QStringLiteral(" ORDER BY 1, 2"));
}

db::Sql SqlRestos(Poder p, const QDate &data)
{
    // The column name is written into the text because a bound value cannot stand for a column;
    // the date is bound once in each part. If a source has 300 under RPROC 'S' and 200 under 'N',
    // the part gives the rows (300, 0) and (0, 200), and the outer SUM folds them into 300, 200
    // and a total of 500. HAVING works before that folding, so a negative sum is dropped and not
    // set against the other row.
    auto parte = [&](int grupo, const char *coluna) {
        const QString c = QLatin1String(coluna);
        return QStringLiteral("SELECT %1 AS GRUPO, COALESCE(B.FRC, C.FONCODIGO) AS FONCODIGO, "
                              "CASE WHEN C.RPROC = 'S' THEN SUM(A.%2) ELSE 0 END AS EXERCICIO_ANT, "
                              "CASE WHEN COALESCE(C.RPROC, 'N') = 'N' THEN SUM(A.%2) ELSE 0 END AS EXERCICIO_ATU "
                              "FROM CALCULA_APAGAR(CAST(? AS DATE)) A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                              "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                              "WHERE (C.EXTRA = 'N' OR C.BALCO LIKE '3211%') AND C.EMPRESA")
                   .arg(grupo)
                   .arg(c) +
               CondicaoPoder(p) +
               QStringLiteral("GROUP BY 1, COALESCE(B.FRC, C.FONCODIGO), C.RPROC HAVING SUM(A.%1) > 0 ").arg(c);
    };
    // Both sets kept whole: two sources may carry equal figures.
    return db::Sql(QStringLiteral("WITH TAB AS (") + parte(1, "PROCESSADO") + QStringLiteral(" UNION ALL ") +
                       parte(2, "NPROCESSADO") +
                       QStringLiteral(") SELECT GRUPO, FONCODIGO, SUM(EXERCICIO_ANT) AS EXERCICIO_ANT, "
                                      "SUM(EXERCICIO_ATU) AS EXERCICIO_ATU, SUM(EXERCICIO_ANT) + SUM(EXERCICIO_ATU) "
                                      "AS TOTAL FROM TAB GROUP BY 1, 2 ORDER BY 1, 2"),
                   {data, data});
}

db::Sql SqlDisponibilidadeFonte(Poder p)
{
    // Same joins and accounts as SqlDispCaixa, but one row per source. HAVING now tests the source
    // as a whole: accounts of 100 and -100 cancel and the source disappears here, though
    // SqlDispCaixa lists both.
    return db::Sql(QStringLiteral("SELECT Z.FONCODIGO, COALESCE(SUM(OD.CREDI - OD.DEBIT),0) AS TOTAL ") + kFromOrdcai +
                   QStringLiteral("WHERE Y.EMPRESA") + CondicaoPoder(p) + QStringLiteral(" AND ") +
                   ContasCaixaPoder(p) + QStringLiteral(" GROUP BY 1 ") + kHavingCaixa +
                   QStringLiteral("ORDER BY Z.FONCODIGO "));
}

AnexoRestos CalculaRestos(const ContextoPoder &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const Poder p = ctx.poder();
    AnexoRestos a;
    a.entidade = ctx.entidade();
    // The payables at the end of the report's own year.
    a.data = QDate(ctx.ano(), 12, 31);
    for (const db::Registro &r : db.consulta(SqlRepasse(p))) {
        const int grupo = static_cast<int>(r.inteiro("GRUPO"));
        // empty must be tested first, as back on an empty vector is undefined. Looking at the last
        // group only is enough because SqlRepasse sorts by GRUPO.
        if (a.repasse.empty() || a.repasse.back().grupo != grupo)
            a.repasse.push_back({grupo, grupo == 1 ? kRepasseAnterior : kRepasseAtual, {}, zero()});
        LinhaConta l{tx(r, "BALCO"), tx(r, "TITCO"), r.decimal("VALOR")};
        a.repasse.back().total += l.valor;
        a.repasse.back().linhas.push_back(std::move(l));
    }
    for (const db::Registro &r : db.consulta(SqlRestos(p, a.data))) {
        const int grupo = static_cast<int>(r.inteiro("GRUPO"));
        if (a.restos.empty() || a.restos.back().grupo != grupo)
            a.restos.push_back({grupo, grupo == 1 ? kRestosProcessados : kRestosNaoProcessados, {}, zero(), zero(),
                                zero()});
        // Taken after the push_back, which may move the groups in memory; the reference serves
        // this row only.
        GrupoRestos &g = a.restos.back();
        LinhaRestos l{tx(r, "FONCODIGO"), r.decimal("EXERCICIO_ANT"), r.decimal("EXERCICIO_ATU"), r.decimal("TOTAL")};
        g.anterior += l.anterior;
        g.atual += l.atual;
        g.total += l.total;
        g.linhas.push_back(std::move(l));
    }
    for (const db::Registro &r : db.consulta(SqlDisponibilidadeFonte(p))) {
        LinhaFonteCaixa l{tx(r, "FONCODIGO"), r.decimal("TOTAL")};
        // Cash is only listed and summed here: it is not set against the payables of the same
        // source.
        a.totalDisponibilidade += l.total;
        a.disponibilidade.push_back(std::move(l));
    }
    return a;
}

// ---------------------------------------------------------------- annex V

db::Sql SqlGarantia(Poder p, bool contra)
{
    // PARTE 1 internal, 2 external.
    auto parte = [&](int numero, const char *prefixo) {
        return QStringLiteral("SELECT %1 AS PARTE, A.BALCO, B.TITCO, SUM(A.CREDI - A.DEBIT) AS VALOR FROM "
                              "CONDIA_TCE A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO WHERE B.TIPO = 'A' AND "
                              "A.UG")
                   .arg(numero) +
               CondicaoPoder(p) + QStringLiteral(" AND A.BALCO LIKE '") + QLatin1String(prefixo) +
               QStringLiteral("%' GROUP BY 1, 2, 3 ");
    };
    // The parts are written external first, but the rows come out by account: 8121101 before
    // 8121102, and 8121103 before 8121104. Internal therefore precedes external and the rows of
    // each part stay together, which CalculaGarantia relies on. A new prefix has to keep that
    // order.
    return db::Sql(parte(2, contra ? "8121104" : "8121102") + QStringLiteral(" UNION ALL ") +
                   parte(1, contra ? "8121103" : "8121101") + QStringLiteral(" ORDER BY 2"));
}

AnexoGarantia CalculaGarantia(const ContextoPoder &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const Poder p = ctx.poder();
    AnexoGarantia a;
    a.entidade = ctx.entidade();
    // The same body runs twice, for the guarantees and then for the counter-guarantees, each time
    // with its own statement. b refers to the block inside a, so what is added lands in the result
    // itself.
    for (const bool contra : {false, true}) {
        BlocoGarantia &b = contra ? a.contragarantias : a.garantias;
        const QString objeto = contra ? QStringLiteral("Contragarantias") : QStringLiteral("Garantias");
        for (const db::Registro &r : db.consulta(SqlGarantia(p, contra))) {
            const bool interna = r.inteiro("PARTE") == 1;
            const QString nome = interna ? QStringLiteral("INTERNAS") : QStringLiteral("EXTERNAS");
            if (b.partes.empty() || b.partes.back().nomeGrupo != nome)
                b.partes.push_back({nome,
                                    QStringLiteral("Execução de ") + objeto +
                                        (interna ? QStringLiteral(" Concedidas no País")
                                                 : QStringLiteral(" Concedidas no Exterior")),
                                    {}});
            LinhaConta l{tx(r, "BALCO"), tx(r, "TITCO"), r.decimal("VALOR")};
            // One total for the block, internal and external lines together.
            b.total += l.valor;
            b.partes.back().linhas.push_back(std::move(l));
        }
    }
    return a;
}

// ---------------------------------------------------------------- annex VI

namespace {

// C is the row's own code, Z the code given as its origin and X the N3 code of Z, whose name
// becomes the group's title.
const QString kFromReceitaPlana = QStringLiteral(
    "FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
    "INNER JOIN RECTAB Z ON Z.CODRE = C.CODRE_ORIGEM INNER JOIN RECTAB X ON X.CODRE = Z.N3 ");
// Reaches Z and X by a longer way: RECORC_DEDUCOES leads from the code of B to the budget entry W
// it is tied to, and Z is the origin of W's code, not of B's. Conditions on Z can therefore be
// used unchanged with either FROM.
const QString kFromReceitaDeducao = QStringLiteral(
    "FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
    "INNER JOIN RECORC_DEDUCOES D ON D.CODRE_REF = B.CODRE INNER JOIN RECDIS W ON W.FICHA = D.FICHA "
    "INNER JOIN RECTAB Y ON Y.CODRE = W.CODRE INNER JOIN RECTAB Z ON Z.CODRE = Y.CODRE_ORIGEM "
    "INNER JOIN RECTAB X ON X.CODRE = Z.N3 ");

db::Sql condicoesReceita(Poder p, int ano)
{
    // Must come straight after the FROM, as it opens the WHERE; callers go on with AND. Each use
    // brings two marks together with their two dates, the first and last day of the year.
    return db::Sql(QStringLiteral("WHERE (A.DTLAN BETWEEN ? AND ?)  AND B.EMPRESA"),
                   {QDate(ano, 1, 1), QDate(ano, 12, 31)}) +
           db::Sql(CondicaoPoder(p) + QStringLiteral(" AND B.EXTRA = 'N' AND C.TIPO = 'A' "));
}

// Leaves out 2118015 and 2118016, which SqlOperCredito takes up as type 2, so they do not count as
// type 1 as well.
QString origemInterna()
{
    return QStringLiteral("(Z.CODRENUMERO LIKE '211%' AND Z.CODRENUMERO NOT LIKE '2118015%' AND Z.CODRENUMERO "
                          "NOT LIKE '2118016%')");
}
// The same split for 212: 2128015 and 2128016 are left to type 2.
QString origemExterna()
{
    return QStringLiteral("(Z.CODRENUMERO LIKE '212%' AND Z.CODRENUMERO NOT LIKE '2128015%' AND Z.CODRENUMERO "
                          "NOT LIKE '2128016%')");
}

} // namespace

db::Sql SqlOperCredito(Poder p, int ano)
{
    // One Parte is one SELECT of the union. deducao chooses the FROM, and a null codigos means
    // that the general exclusion of 999 and 95 is the only condition on the code.
    struct Parte {
        int grupo, tipo;
        bool deducao;
        const char *codigos; // condition on B.CODRE
        QString origem;      // condition on Z.CODRENUMERO
    };
    // Used by types 2 and 3. Type 1 does without it, since NOT LIKE '9%' already shuts out both
    // prefixes.
    const QString naoDeducao = QStringLiteral("B.CODRE NOT LIKE '999%' AND B.CODRE NOT LIKE '95%'");
    const std::vector<Parte> partes{
        {1, 1, false, "B.CODRE NOT LIKE '9%'", origemInterna()},
        {1, 2, false, nullptr,
         QStringLiteral("(Z.CODRENUMERO LIKE '2118015%' OR Z.CODRENUMERO LIKE '2118016%')")},
        {1, 3, true, "B.CODRE LIKE '9%'", origemInterna()},
        {2, 1, false, "B.CODRE NOT LIKE '9%'", origemExterna()},
        {2, 2, false, nullptr,
         QStringLiteral("(Z.CODRENUMERO LIKE '2128015%' OR Z.CODRENUMERO LIKE '2128016%')")},
        {2, 3, true, "B.CODRE LIKE '9%'", origemExterna()},
    };
    std::vector<db::Sql> selecoes;
    for (const Parte &x : partes) {
        // A deduction is shown under '9' and the code of the entry it is tied to, not under its
        // own B.CODRE. W exists only in kFromReceitaDeducao, so this choice and the choice of the
        // FROM must go together.
        const QString codre = x.deducao ? QStringLiteral("'9' || W.CODRE") : QStringLiteral("B.CODRE");
        const QString nomre = x.tipo == 2 ? QStringLiteral("'(-) ' || C.NOMRE") : QStringLiteral("C.NOMRE");
        // Only type 2 has its sign turned: 50 received shows as -50 under a name that starts with
        // "(-) ". Type 3 is summed as stored.
        const QString valor = x.tipo == 2 ? QStringLiteral("SUM(A.VAREC) * -1") : QStringLiteral("SUM(A.VAREC)");
        QString codigos = x.codigos ? QString::fromLatin1(x.codigos) : naoDeducao;
        if (x.deducao)
            codigos += QStringLiteral(" AND ") + naoDeducao;
        // Text and values are joined part by part, so the twelve dates of the six parts stay in
        // step with their marks. GROUP BY 1 to 5 names every column but the sum.
        selecoes.push_back(
            db::Sql(QStringLiteral("SELECT %1 AS GRUPO, %2 AS TIPO, %3 AS CODRE, %4 AS NOMRE, X.NOMRE AS "
                                   "NOMEGRUPO1, %5 AS TOTALREC ")
                        .arg(x.grupo)
                        .arg(x.tipo)
                        .arg(codre, nomre, valor) +
                    (x.deducao ? kFromReceitaDeducao : kFromReceitaPlana)) +
            condicoesReceita(p, ano) +
            db::Sql(QStringLiteral(" AND ") + codigos + QStringLiteral(" AND ") + x.origem +
                    QStringLiteral(" GROUP BY 1, 2, 3, 4, 5")));
    }
    // UNION drops no row here: the parts differ in GRUPO or TIPO, and within a part the grouping
    // makes each row unique. The order keeps each group's rows together for CalculaOperCredito.
    return db::Sql::junta(selecoes, QStringLiteral(" UNION ")) + " ORDER BY 1, 2, 3 ";
}

db::Sql SqlOperCreditoPatrimoniais(Poder p, int ano, bool outras)
{
    // The two lists do not overlap: the longer one has prefixes under 8931 and 8932 and then 8934,
    // but none under 8933, so no account enters both total II and total V.
    const QStringList contas = outras ? QStringList{QStringLiteral("8933101"), QStringLiteral("8933102"),
                                                    QStringLiteral("8933103")}
                                      : QStringList{QStringLiteral("212110205"), QStringLiteral("8536"),
                                                    QStringLiteral("89311"), QStringLiteral("89312"),
                                                    QStringLiteral("89313"), QStringLiteral("89321"),
                                                    QStringLiteral("89322"), QStringLiteral("89323"),
                                                    QStringLiteral("8934")};
    // Starts from the movements, so an account without any in the year gives no row, while one
    // whose credits and debits cancel is listed with 0.
    return db::Sql(QStringLiteral("SELECT A.BALCO, B.TITCO, SUM(A.CREDI - A.DEBIT) AS VALOR FROM CONDIA_TCE A "
                                  "INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO WHERE A.DATAE BETWEEN ? AND ? "
                                  "AND A.UG"),
                   {QDate(ano, 1, 1), QDate(ano, 12, 31)}) +
           db::Sql(CondicaoPoder(p) + QStringLiteral(" AND ") + ouPrefixos(QStringLiteral("A.BALCO"), contas) +
                   QStringLiteral(" GROUP BY 1, 2 ORDER BY 1"));
}

db::Sql SqlOperCreditoOutros(Poder p, int ano)
{
    // SqlOperCredito has these same origins in its type 2, where they lower total I. Here they are
    // listed without the change of sign.
    const QString origem = QStringLiteral("(Z.CODRENUMERO LIKE '2118016%' OR Z.CODRENUMERO LIKE '2128016%')");
    // TIPO 1 is revenue outside code 9, TIPO 2 the deductions tied to these origins. Each SELECT
    // calls condicoesReceita for its own pair of dates, and the final ORDER BY sorts the whole
    // union.
    return db::Sql(QStringLiteral("SELECT 1 AS GRUPO, 1 AS TIPO, B.CODRE AS CODRE, C.NOMRE AS NOMRE, SUM(A.VAREC) "
                                  "AS TOTALREC ") +
                   kFromReceitaPlana) +
           condicoesReceita(p, ano) +
           db::Sql(QStringLiteral(" AND B.CODRE NOT LIKE '9%' AND ") + origem +
                   QStringLiteral(" GROUP BY 1, 2, 3, 4 UNION SELECT 1 AS GRUPO, 2 AS TIPO, '9' || W.CODRE AS "
                                  "CODRE, C.NOMRE AS NOMRE, SUM(A.VAREC) AS TOTALREC ") +
                   kFromReceitaDeducao) +
           condicoesReceita(p, ano) +
           db::Sql(QStringLiteral(" AND B.CODRE LIKE '9%' AND B.CODRE NOT LIKE '999%' AND B.CODRE NOT LIKE '95%' "
                                  "AND ") +
                   origem + QStringLiteral(" GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3"));
}

AnexoOperCredito CalculaOperCredito(const ContextoPoder &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const Poder p = ctx.poder();
    const int ano = ctx.ano();
    AnexoOperCredito a;
    a.entidade = ctx.entidade();
    for (const db::Registro &r : db.consulta(SqlOperCredito(p, ano))) {
        const int grupo = static_cast<int>(r.inteiro("GRUPO"));
        // NOMEGRUPO1 is read from the group's first row only; a later row with another name stays
        // in the same group.
        if (a.receita.empty() || a.receita.back().grupo != grupo)
            a.receita.push_back({grupo, grupo == 1 ? QStringLiteral("INTERNAS") : QStringLiteral("EXTERNAS"),
                                 tx(r, "NOMEGRUPO1"), {}, zero()});
        LinhaReceitaOC l{static_cast<int>(r.inteiro("TIPO")), tx(r, "CODRE"), tx(r, "NOMRE"), r.decimal("TOTALREC")};
        a.receita.back().totalI += l.totalrec;
        a.receita.back().linhas.push_back(std::move(l));
    }
    for (const db::Registro &r : db.consulta(SqlOperCreditoPatrimoniais(p, ano, false))) {
        LinhaConta l{tx(r, "BALCO"), tx(r, "TITCO"), r.decimal("VALOR")};
        // IV is a part of II, not an addition to it: an amount under 212110205 enters both, so III
        // already holds it through II.
        a.totalII += l.valor;
        // The revenue-anticipation operations, whatever the points of the code.
        if (QString(l.balco).remove(QLatin1Char('.')).startsWith(QLatin1String("212110205")))
            a.totalIV += l.valor;
        a.patrimoniais.push_back(std::move(l));
    }
    // I of both groups, as the caption "(I + II)" says.
    a.totalI = zero();
    for (const GrupoOperCredito &g : a.receita)
        a.totalI += g.totalI;
    a.totalIII = a.totalI + a.totalII;
    for (const db::Registro &r : db.consulta(SqlOperCreditoPatrimoniais(p, ano, true))) {
        LinhaConta l{tx(r, "BALCO"), tx(r, "TITCO"), r.decimal("VALOR")};
        a.totalV += l.valor;
        a.patrimoniaisOutros.push_back(std::move(l));
    }
    for (const db::Registro &r : db.consulta(SqlOperCreditoOutros(p, ano))) {
        LinhaReceitaOC l{static_cast<int>(r.inteiro("TIPO")), tx(r, "CODRE"), tx(r, "NOMRE"), r.decimal("TOTALREC")};
        a.totalVI += l.totalrec;
        a.receitaOutros.push_back(std::move(l));
    }
    // V and VI meet only here; neither enters III.
    a.totalVII = a.totalV + a.totalVI;
    return a;
}

// ---------------------------------------------------------------- annex IV (debt)

int MesFinalDivida(bool semestre, int periodo)
{
    // Gives the last month the period covers: 6 or 12 for half-years, 4, 8 or 12 for four-month
    // periods. Any number not named also ends at 12, so the range has to be checked beforehand, as
    // valida does.
    if (semestre)
        return periodo == 1 ? 6 : 12;
    return periodo == 1 ? 4 : periodo == 2 ? 8 : 12;
}

Recusavel<ContextoDivida> valida(db::Conexao &conexao, const PedidoDivida &pedido)
{
    const bool semestre = pedido.periodicidade == Periodicidade::Semestre;
    // The upper bound depends on the periodicity: 3 is accepted for four-month periods and refused
    // for half-years. The check comes before the label is read, so a refusal costs no query.
    if (pedido.periodo < 1 || pedido.periodo > (semestre ? 2 : 3))
        return Recusavel<ContextoDivida>::recusa(semestre ? QStringLiteral("Especifique o Semestre!")
                                                          : QStringLiteral("Especifique o Quadrimestre!"));
    // The debt request is not split by Poder and always carries the executive's label.
    return ContextoDivida(pedido, MesFinalDivida(semestre, pedido.periodo), RotuloPoder(conexao, Poder::Executivo));
}

// The accounts of table 1. The literal is one string split at single blanks, so the blank that
// ends each piece is needed: without it two prefixes run together and match neither account. A
// doubled blank would yield an empty prefix, whose LIKE '%' matches every account. Lengths differ
// on purpose of reach: 2181 takes in everything below it, 211110402 only its own branch.
const QStringList &PrefixosDividaConsolidada()
{
    static const QStringList l = QStringLiteral(
        "211110402 211110502 211210402 211210502 211310302 211310402 211410102 2114106 2114107 211430102 2114306 "
        "2114307 2114406 2114506 2121101 212110201 212110298 2121103 2121201 2121202 2121301 212130201 212130298 "
        "2121305 2121399 2121401 212140201 212140298 2121403 2121501 212150201 212150298 2121503 21221 21231 21233 "
        "21234 21235 21241 21251 21253 21254 21255 21261 21281 21283 21284 21291 213110102 213110103 213110302 "
        "213110303 213110502 213110602 213110702 213110802 213210102 213210103 213210202 213210203 2141112 2141212 "
        "2141312 2142103 2142203 2142403 2143103 2143203 2143503 2181 21841 221110302 221110402 221210202 221210302 "
        "221310202 221310302 2214101 2214102 2214103 221430101 2214302 22211 2221202 22213 22214 22215 22221 22231 "
        "22233 22234 22235 22241 22251 22253 22254 22255 22261 2228 2229 223110102 223110103 223110402 223110502 "
        "223110602 223110702 223111002 223111003 223210102 223210103 223210202 223210203 2241102 2241202 2241302 "
        "2242101 2242201 2242401 2243101 2243201 2243501 2281 2283 8537")
                                   .split(QLatin1Char(' '));
    return l;
}

// Built on the first call and then shared by reference. With PrefixosAtivoFinanceiro it makes up
// table 2, read as debit minus credit.
const QStringList &PrefixosCaixa()
{
    static const QStringList l =
        QStringLiteral("1111101 1111102 1111119 111113 111115 11121 6313 6321 6327").split(QLatin1Char(' '));
    return l;
}

// Stands in the same WHERE as PrefixosCaixa, joined by OR, so an account that matched two prefixes
// would still be summed once.
const QStringList &PrefixosAtivoFinanceiro()
{
    static const QStringList l = QStringLiteral(
        "1124101 1124301 1124401 1124501 1124102 1124302 1124402 1124502 1124103 1124303 1124403 1124503 1129103 "
        "1129203 1129303 1129403 1129503 1141101 1141102 1141103 1141115 1141199 1142 1143 11491 121110301 "
        "121110302 121119903 1211303 1211399 1211499 1211599 121140301 121150301 121140302 121150302 121140303 "
        "121150303 121140304 121150304 12131")
                                     .split(QLatin1Char(' '));
    return l;
}

// Sibling accounts are divided between this list and PrefixosDividaConsolidada: 211110402 is
// there, 211110401 and 211110403 are here. The tables are separate SELECTs, so a prefix put in
// both lists would count its accounts twice.
const QStringList &PrefixosOutrasObrigacoes()
{
    static const QStringList l = QStringLiteral(
        "211110401 211110403 211110501 211110503 211210401 211210403 211210501 211210503 211310301 211310303 "
        "211310401 211310403 2114201 2114202 212110205 212130205 212140205 212150205 213110501 213110503 213110601 "
        "213110603 213110701 213110703 213110801 213110803 2186101 2188101 218810401 218810402 221110301 221110303 "
        "221110401 221110403 221210201 221210203 221210301 221210303 221310201 221310203 221310301 221310303 "
        "2214201 2214202 223110401 223110403 223110501 223110503 223110601 223110603 223110701 223110703 2272 "
        "2286101 228810401 228810402 6311 6312 6313 6315 6317")
                                     .split(QLatin1Char(' '));
    return l;
}

QString TituloQuadroDivida(int quadro)
{
    // The number is the statement's, not the printed numeral: table 3 is headed IV. Any other
    // number falls to that heading as well.
    switch (quadro) {
    case 1:
        return QStringLiteral("I - Dívida Consolidada ou Fundada");
    case 2:
        return QStringLiteral("II - Disponibilidade de Caixa");
    default:
        return QStringLiteral("IV - Outras Obrigações Não Integrantes da Dívida Consolidada");
    }
}

db::Sql SqlDivida(int mes)
{
    // Debt is read as credit minus debit and cash as debit minus credit, so what is owed and what
    // is held both come out positive. CalculaTotaisDivida depends on these signs: a negative cash
    // total means a shortfall.
    const QString credor = QStringLiteral("CAST(COALESCE(SUM(CTA.CREDI) - SUM(CTA.DEBIT), 0) AS NUMERIC(14,2))");
    const QString devedor = QStringLiteral("CAST(COALESCE(SUM(CTA.DEBIT) - SUM(CTA.CREDI), 0) AS NUMERIC(14,2))");
    const QString c = QStringLiteral("CTA.BALCO");
    // Leaves out entities of TIPO 2 only, so those of TIPO 8 count here, unlike under
    // CondicaoPoder for Executivo. The balance builds up to the month given: mes 8 takes months 1
    // to 8. HAVING repeats the cast expression, so a balance of 0.004 becomes 0.00 and gives no
    // row. Each part binds the month once.
    auto parte = [&](int quadro, const QString &saldo, const QString &contas) {
        return db::Sql(QStringLiteral("SELECT %1 AS QUADRO, CTA.BALCO, C.TITCO, %2 AS SALDO FROM CONDIA_TCE CTA "
                                      "INNER JOIN CONPLA_TCE C ON C.BALCO = CTA.BALCO  WHERE CTA.UG not in (select "
                                      "Z.EMPRESA from TABEMPRESA Z where Z.EMPRESA = CTA.UG AND Z.TIPO IN (2))  AND "
                                      "(EXTRACT(MONTH FROM CTA.DATAE) <= ?) AND ")
                           .arg(quadro)
                           .arg(saldo),
                       {mes}) +
               db::Sql(contas + QStringLiteral(" GROUP BY 1, 2, 3 HAVING ") + saldo + QStringLiteral(" <> 0 "));
    };
    // Positions 1 and 2 sort the whole union by table and account, so CalculaDivida can fill one
    // group after another.
    return parte(1, credor, ouPrefixos(c, PrefixosDividaConsolidada())) + " UNION ALL " +
           parte(2, devedor,
                 QLatin1Char('(') + ouPrefixos(c, PrefixosCaixa()) + QStringLiteral(" OR ") +
                     ouPrefixos(c, PrefixosAtivoFinanceiro()) + QLatin1Char(')')) +
           " UNION ALL " + parte(3, credor, ouPrefixos(c, PrefixosOutrasObrigacoes())) + " ORDER BY 1, 2";
}

void CalculaTotaisDivida(AnexoDivida &a)
{
    // Sets cash against the debt. With a totalGrupo1 of 1000, cash of 300 gives 700, cash of 1200
    // gives 0, and cash of -50 gives 1000 with a totalInsuf of -50. totalGrupo3 takes no part. The
    // group totals must be set before the call.
    a.totalGeral = zero();
    a.totalInsuf = zero();
    if (a.totalGrupo2.negativo()) {
        // No cash to set against the debt: the whole debt, and the shortfall.
        a.totalGeral = a.totalGrupo1;
        // Kept with its negative sign, as the balance stands.
        a.totalInsuf = a.totalGrupo2;
    } else if (a.totalGrupo2 > a.totalGrupo1) {
        a.totalGeral = zero();
    } else {
        // Equal amounts also come here and give 0.
        a.totalGeral = a.totalGrupo1 - a.totalGrupo2;
    }
}

AnexoDivida CalculaDivida(const ContextoDivida &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const int mes = ctx.mes();
    AnexoDivida a;
    a.entidade = ctx.entidade();
    a.mes = mes;
    for (const db::Registro &r : db.consulta(SqlDivida(mes))) {
        const int quadro = static_cast<int>(r.inteiro("QUADRO"));
        if (a.grupos.empty() || a.grupos.back().quadro != quadro)
            a.grupos.push_back({quadro, TituloQuadroDivida(quadro), {}, zero()});
        LinhaDivida l{tx(r, "BALCO"), tx(r, "TITCO"), r.decimal("SALDO")};
        a.grupos.back().total += l.saldo;
        a.grupos.back().linhas.push_back(std::move(l));
    }
    // The conditional yields the field itself, so the assignment writes to the total of the
    // group's own table. A table without rows has no group, and its field keeps its initial value.
    for (const GrupoDivida &g : a.grupos)
        (g.quadro == 1 ? a.totalGrupo1 : g.quadro == 2 ? a.totalGrupo2 : a.totalGrupo3) = g.total;
    CalculaTotaisDivida(a);
    return a;
}

// ---------------------------------------------------------------- RREO annex IV

db::Sql SqlDespesaCapital(const ParametrosAnexo &p)
{
    // The subitem is matched on all five parts of the category; with fewer, a row would pick up
    // the subitems of its neighbours.
    const QString juncao = QStringLiteral(
        "FROM TABCATEC D INNER JOIN TABCATEC_SUB E ON E.CATEGORIA = D.CATEGORIA AND E.GRUPO = D.GRUPO AND "
        "E.MODALIDADE = D.MODALIDADE AND E.ELEMENTO = D.ELEMENTO AND E.DESDOBRO = D.DESDOBRO ");
    // Ends inside an open parenthesis: what follows must add its conditions and close it, as both
    // SELECTs do before the 0 of COALESCE.
    const QString liquidado = QStringLiteral(
        "(SELECT SUM(A.VADEM) FROM VIEWLIQ A INNER JOIN DESPES C ON C.PKEMP = A.PKEMP INNER JOIN DESDIS B ON "
        "B.FICHA = C.FICHA WHERE B.EXTRA = 'N' ");
    // This filter and the period are used in both SELECTs, in the same order, so text and values
    // stay in step.
    const db::Sql entidade = getFiltroEntidade(QStringLiteral("B"), p.entidade);
    const db::Sql periodo(QStringLiteral(" AND A.DATAE BETWEEN ? AND ? "), {p.dtIni, p.dtFim});
    // The first subselect is not tied to the outer tables, so its row carries the whole of
    // category 4 for the entity and period. The second is tied by category and SUBDESDOBRO, so
    // each subitem gets its own amount, negated. CATEC_ANT wins over the commitment's category
    // when it is not null, and COALESCE keeps lines without spending at 0.
    return db::Sql(QStringLiteral("SELECT 1 AS GRUPO, 1 AS TIPO, E.CATECSUB AS CATEC, E.NOME, COALESCE(") +
                   liquidado) +
           entidade + periodo +
           db::Sql(QStringLiteral(" AND COALESCE(SUBSTRING(C.CATEC_ANT FROM 1 FOR 1), C.CATEGORIA) = '4'), 0) AS "
                                  "VALORLIQ ") +
                   juncao + QStringLiteral("WHERE D.CATEGORIA = '4' AND D.GRUPO = '0' UNION ALL ") +
                   QStringLiteral("SELECT 1 AS GRUPO, 2 AS TIPO, E.CATECSUB AS CATEC, E.NOME, COALESCE(") + liquidado) +
           entidade + periodo +
           db::Sql(QStringLiteral(" AND COALESCE(C.CATEC_ANT, C.CATEC) = D.CATEC AND C.SUBDESDOBRO = "
                                  "E.SUBDESDOBRO), 0) * -1 AS VALORLIQ ") +
                   juncao +
                   QStringLiteral("WHERE D.CATEC IN ('4.5.90.66.01', '4.5.90.66.02') AND E.SUBDESDOBRO LIKE '01%' "
                                  "ORDER BY 3"));
}

AnexoRREO4 CalculaRREO4(const ContextoAnexo &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const ParametrosAnexo &p = ctx.parametros();
    AnexoRREO4 a;
    a.parametros = p;
    for (const db::Registro &r : db.consulta(SqlDespesaCapital(p))) {
        const QString tipo =
            r.inteiro("TIPO") == 1 ? QStringLiteral("Despesas de Capital") : QStringLiteral("Deduções");
        // The rows are sorted by CATEC alone, so a block opens at each change of type along that
        // order.
        if (a.despesa.empty() || a.despesa.back().tipo != tipo)
            a.despesa.push_back({tipo, {}, zero()});
        LinhaDespCapital l{tx(r, "CATEC"), tx(r, "NOME"), r.decimal("VALORLIQ")};
        a.despesa.back().subtotal += l.valorliq;
        a.totalI += l.valorliq;
        a.despesa.back().linhas.push_back(std::move(l));
    }
    // The credit operations of every entity, whatever entity was typed.
    ParametrosAnexo todas = p;
    // Cleared on a copy, so a.parametros keeps the entity typed; period and year stay the same for
    // both readings.
    todas.entidade.clear();
    a.receita = LeBaseReceita(db, todas, QStringLiteral("OC"));
    a.totalII = a.receita.subtotal;
    const Decimal excesso = a.totalII - a.totalI;
    a.excesso = excesso.negativo() ? zero() : excesso;
    return a;
}

} // namespace qorva::relatorios
