#include "GeradoresAlteracao.h"

#include "TabelasLicitaCon.h"
#include "TdmLicitacon.h"
#include "funcoes.h"

#include <QDate>

#include <map>
#include <stdexcept>

namespace qorva::licitacon {

namespace {

const QString kSep = QStringLiteral("|");
const QString kTipoEvento = QStringLiteral("REPLACE(SUBSTRING(a.TIPO_EVENTO FROM 1 FOR 3), '___', '')");

// One register of changes: the amendments or the apostilles of a contract.
struct Registro {
    QString tabela, alias, tipo, abertura, descricao;
};

const Registro kAditamento{QStringLiteral("CONTRATOSADITAMENTO"), QStringLiteral("cad"), QStringLiteral("TIPO_TCE"),
                           QStringLiteral("DATAABERTURA"), QStringLiteral("TIPOHIST")};
const Registro kApostilamento{QStringLiteral("CONTRATOSAPOSTILAMENTO"), QStringLiteral("cap"),
                              QStringLiteral("TIPO_APOSTILA"), QStringLiteral("DTLAN"), QStringLiteral("DESCRICAO")};

// The previous contract value of a new value (type "13"): the latest earlier
// new value of the same register, else the signed value; 0 for other types.
QString valorAnterior(const Registro &g)
{
    return QStringLiteral("CASE WHEN %2.%3 = '13' THEN COALESCE((SELECT FIRST 1 R.VALOR FROM %1 R "
                          "WHERE R.CONTRATO = %2.CONTRATO AND R.%3 = '13' AND R.DTLAN < %2.DTLAN "
                          "ORDER BY R.DTLAN DESC), e.VALCON) ELSE 0 END")
        .arg(g.tabela, g.alias, g.tipo);
}

// One branch of the statement: a register with the procurement registered
// (CADLIC row) or not.
db::Sql ramo(const ContextoLicitaCon &ctx, const Registro &g, bool comCadlic)
{
    const QString nrContrato = QString(ctx.parametros.CampoContrato).replace(QStringLiteral("a."), QStringLiteral("e."));
    db::Sql s = QStringLiteral("SELECT DISTINCT ");
    if (comCadlic)
        s += QStringLiteral("CAST(z.NUMPRO AS VARCHAR(20)) AS NR_LICITACAO, CAST(z.ANO AS VARCHAR(4)) AS ANO_LICITACAO, ");
    else
        s += QStringLiteral("CAST(SUBSTRING(e.PROCLIC FROM 1 FOR 6) AS VARCHAR(20)) AS NR_LICITACAO, "
                            "CAST('20' || SUBSTRING(e.PROCLIC FROM 8 FOR 2) AS VARCHAR(4)) AS ANO_LICITACAO, ");
    s += QStringLiteral("a.DT_EVENTO AS DT_EVENTO, ") + kTipoEvento + QStringLiteral(" AS CD_TIPO_EVENTO, ") +
         nrContrato +
         QStringLiteral(" AS NR_CONTRATO, e.ANO AS ANO_CONTRATO, a.SQ_EVENTO, '' AS NR_REGISTRO, b.TITULO, "
                        "CAST('Contrato_' || REPLACE(REPLACE(REPLACE(e.CODIGO || '_' || a.SQ_EVENTO, '.', '_'), "
                        "'-', '_'), '/', '_') || '.' || b.TPARQDIGITAL AS VARCHAR(200)) AS NOME_ARQUIVO_DOCUMENTO, "
                        "b.VEICPUB AS TP_VEICULO_PUBLICACAO, ") +
         ModalidadeSql(QStringLiteral("z.ESPECIETCE")) +
         QStringLiteral(" AS CD_TIPO_MODALIDADE, %1.%2 AS DATAABERTURA, %1.DATAENCERRAMENTO AS DATAENCERRAMENTO, "
                        "%1.%3 AS TIPO_ALTERACAO, CAST(SUBSTRING(%1.%4 FROM 1 FOR 60) AS VARCHAR(60)) "
                        "AS DS_OUTRA_OPERACAO, '' AS TP_REGIME_EXECUCAO_NOVO, '' AS TP_FORNECIMENTO_NOVO, "
                        "%1.VALOR AS VALOR, ")
             .arg(g.alias, g.abertura, g.tipo, g.descricao) +
         valorAnterior(g) +
         QStringLiteral(" AS VL_CONTRATO_ATUALIZADO, e.INSTRUMENTO AS TP_INSTRUMENTO "
                        "FROM QORVA_EVENTO a ") +
                        DocumentosDoEvento(QStringLiteral("a"), QStringLiteral("b")) +
                        QStringLiteral("INNER JOIN CONTRATOS e ON e.CODIGO = a.CONTRATO ");
    if (comCadlic)
        s += QStringLiteral("INNER JOIN CADLICITACAO cl ON cl.NLICITACAO = e.NUMLIC "
                            "INNER JOIN CADLIC z ON z.NUMLIC = cl.NUMLIC ");
    else
        s += QStringLiteral("INNER JOIN CADLICITACAO z ON z.NLICITACAO = e.NUMLIC ");
    s += db::Sql(QStringLiteral("LEFT JOIN DESFOR d ON d.CODIF = b.CODIF "
                                "INNER JOIN %1 %2 ON %2.CONTRATO = a.CONTRATO AND %2.TERMO = a.TERMO AND "
                                "%2.DTLAN = a.DTLAN WHERE e.DTASSI <= ? AND ")
                     .arg(g.tabela, g.alias),
                 {ctx.DtFim}) +
         CondicaoEventoComDocumentoContrato(QStringLiteral("a.CONTRATO")) + QStringLiteral(" AND ") +
         CondicaoNaoEnviado(QStringLiteral("e")) + QStringLiteral(" AND a.TIPO = 'C' AND ") + kTipoEvento +
         QStringLiteral(" IN ('APO', 'TAD')") + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("z"));
    if (!comCadlic)
        s += QStringLiteral(" AND NOT EXISTS (SELECT x.NUMLIC FROM CADLIC x WHERE x.NUMLIC = z.NUMLIC)");
    return s;
}

// The sum of the contract's changes other than new values and a rescission
// type ("13", "14") of one register, within the dates (from may be null).
Decimal somaAlteracoes(db::Database &db, const Registro &g, const QString &contrato, const QDate &de,
                       const QDate &fim)
{
    db::Sql sql(QStringLiteral("SELECT SUM(R.VALOR) AS VALOR FROM %1 R WHERE R.CONTRATO = ? "
                               "AND R.%2 NOT IN ('13', '14') AND R.DTLAN <= ?")
                    .arg(g.tabela, g.tipo),
                {contrato, fim});
    if (de.isValid())
        sql += db::Sql(QStringLiteral(" AND R.DTLAN >= ?"), {de});
    const auto linhas = db.query(sql);
    return linhas.empty() ? Decimal() : linhas.front().decimal(0);
}

QString dias(const db::Row &r)
{
    const QDate de = r.date(QStringLiteral("DATAABERTURA"));
    const QDate ate = r.date(QStringLiteral("DATAENCERRAMENTO"));
    // A term without both ends has no length to tell.
    if (!de.isValid() || !ate.isValid())
        return {};
    return QString::number(de.daysTo(ate));
}

QString valor(const Decimal &v) { return FormataDecimal(v, 2); }

} // namespace

QString CodigoOperacao(const QString &tipo)
{
    static const char *const kCodigos[] = {"ACA", "ACC", "ADO", "AGF", "ANR", "AVI", "MFP", "MMF", "MPE",
                                           "MRE", "PPC", "REF", "REN", "RJP", "RVP", "RVS", "SGE"};
    bool ok = false;
    const int n = tipo.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 17 && tipo.trimmed() == QString::number(n))
        return QLatin1String(kCodigos[n - 1]);
    return QStringLiteral("OUT");
}

Decimal Percentual(const Decimal &parte, const Decimal &base)
{
    if (parte.isZero() || base.isZero())
        return Decimal::fromCents(0);
    return (parte * Decimal::fromInt(100)).divided(base, 2, Rounding::HalfAwayFromZero);
}

Decimal ValorContratoAtualizado(db::Database &db, const QString &contrato, const QDate &fim)
{
    Decimal v;
    // The latest new value of each register up to the end date; the larger one counts.
    bool achou = false;
    Decimal novo;
    QDate inicio;
    for (const Registro *g : {&kAditamento, &kApostilamento}) {
        const auto l = db.query({QStringLiteral("SELECT FIRST 1 R.VALOR, R.DTLAN FROM %1 R WHERE R.CONTRATO = ? "
                                                "AND R.%2 = '13' AND R.DTLAN <= ? ORDER BY R.DTLAN DESC")
                                     .arg(g->tabela, g->tipo),
                                 {contrato, fim}});
        if (!l.empty() && (!achou || l.front().decimal(0) > novo)) {
            achou = true;
            novo = l.front().decimal(0);
            inicio = l.front().date(1);
        }
    }
    if (achou) {
        v = novo;
    } else {
        const auto l = db.query({QStringLiteral("SELECT VALCON FROM CONTRATOS WHERE CODIGO = ?"), {contrato}});
        if (!l.empty())
            v = l.front().decimal(0);
    }
    v += somaAlteracoes(db, kAditamento, contrato, inicio, fim);
    v += somaAlteracoes(db, kApostilamento, contrato, inicio, fim);
    return v;
}

db::Sql ConsultaALTERACAO(const ContextoLicitaCon &ctx)
{
    return ramo(ctx, kAditamento, true) + QStringLiteral(" UNION ") + ramo(ctx, kAditamento, false) +
           QStringLiteral(" UNION ") + ramo(ctx, kApostilamento, true) + QStringLiteral(" UNION ") +
           ramo(ctx, kApostilamento, false) + QStringLiteral(" ORDER BY 11, 2, 1, 5, 4");
}

QString LinhaALTERACAO(const db::Row &r, const QString &layout,
                       const std::function<Decimal(const QString &)> &valorAtualizado)
{
    auto t = [&](const char *coluna) { return r.text(QLatin1String(coluna)); };
    const QString op = CodigoOperacao(t("TIPO_ALTERACAO"));
    const Decimal valorAlteracao = r.decimal(QStringLiteral("VALOR"));
    const Decimal acrescimo = valorAlteracao >= Decimal() ? valorAlteracao : Decimal();
    const Decimal reducao = valorAlteracao < Decimal() ? -valorAlteracao : Decimal();
    const Decimal anterior = r.decimal(QStringLiteral("VL_CONTRATO_ATUALIZADO"));
    const Decimal zero;
    const QString nrContrato = t("NR_CONTRATO").trimmed();
    const QString anoContrato = t("ANO_CONTRATO").trimmed();
    const QString chave = nrContrato + QLatin1Char('/') + anoContrato.mid(2, 2);
    const QString descricao = TrocaQuebraLinha(t("DS_OUTRA_OPERACAO"), QStringLiteral(" "));

    bool ok = false;
    const qint64 nr = t("NR_LICITACAO").trimmed().toLongLong(&ok);

    QString l;
    auto campo = [&](const QString &v) { l += CampoLicitaCon(v) + kSep; };
    campo(ok ? QString::number(nr) : t("NR_LICITACAO").trimmed()); // 1
    campo(t("ANO_LICITACAO"));                                      // 2
    campo(t("CD_TIPO_MODALIDADE"));                                 // 3
    campo(nrContrato);                                              // 4
    campo(anoContrato);                                             // 5
    campo(CompletaBranco(1, t("TP_INSTRUMENTO")));                  // 6
    campo(t("SQ_EVENTO"));                                          // 7
    campo(op);                                                      // 8
    campo(op == QLatin1String("OUT") ? descricao : QString());      // 9
    campo(Listado(op, QStringLiteral("PPC,REN")) ? dias(r) : QString()); // 10
    const bool reajuste = Listado(op, QStringLiteral("REF,RJP"));
    if (Listado(op, QStringLiteral("ACA,AVI,REN")) || (reajuste && acrescimo > zero)) // 11
        campo(valor(acrescimo));
    else
        campo({});
    if (Listado(op, QStringLiteral("RVP,RVS")) || (reajuste && reducao > zero)) // 12
        campo(valor(reducao));
    else
        campo({});
    const bool renovacao = Listado(op, QStringLiteral("REN"));
    const bool rjp = Listado(op, QStringLiteral("RJP"));
    if (renovacao && !(anterior > acrescimo))                       // 13
        campo(valor(Percentual(acrescimo - anterior, anterior)));
    else if (rjp && acrescimo > zero)
        campo(valor(Percentual(acrescimo, valorAtualizado(chave))));
    else
        campo({});
    if (renovacao && anterior > acrescimo)                          // 14
        campo(valor(Percentual(anterior - acrescimo, anterior)));
    else if (rjp && reducao > zero)
        campo(valor(Percentual(reducao, valorAtualizado(chave))));
    else
        campo({});
    campo({});                                                      // 15
    campo({});                                                      // 16
    l += CampoLicitaCon(reajuste ? descricao : QString());          // 17
    if (layout != QLatin1String("1.3"))
        l += QStringLiteral("||||");                                // 18-21
    return l;
}

void GeraAlteracao(const ContextoLicitaCon &ctx, TdmLicitacon &dm)
{
    ArquivoLicitaCon a = dm.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraAlteracao")));
    const db::Sql consulta = ConsultaALTERACAO(ctx);
    // The contracts' values are read while the statement is open: one
    // transaction keeps its cursor (a run's own snapshot when there is one).
    db::Transaction leitura(dm.db(), db::TransactionKind::ReadOnlySnapshot);
    // A contract's value at the end date is the same for all its changes:
    // worked out once per contract, not once per line.
    std::map<QString, Decimal> valores;
    auto valorAtualizado = [&](const QString &contrato) {
        auto it = valores.find(contrato);
        if (it == valores.end())
            it = valores.emplace(contrato, ValorContratoAtualizado(dm.db(), contrato, ctx.DtFim)).first;
        return it->second;
    };
    // Read once, row by row; the records wait in the file's temporary store
    // until the header can carry their count.
    dm.db().forEach(consulta, [&](const db::Row &r) { a.adia(LinhaALTERACAO(r, ctx.Layout, valorAtualizado)); });
    leitura.commit();
    a.escreveAdiados();
    a.fecha();
}

} // namespace qorva::licitacon
