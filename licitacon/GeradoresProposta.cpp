#include "GeradoresProposta.h"

#include "GruposLicitaCon.h"
#include "ItensLicitaCon.h"
#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"

namespace qorva::licitacon {

namespace {

// Invited bidders that did not take part have no proposal.
const QString kNaoParticipante = QStringLiteral("CONVIDADO E NÃO PARTICIPANTE");

// The bidder conditions every proposal statement ends with: the bidder
// registered as active or inactive in some session (found by key among the
// run's participants), the scope, no direct contracting nor adhesion where
// the statement has not left them out already, and no invited bidder that
// stayed out. When the bidder's session row is joined by the supplier's
// own key (f), an active or inactive one already makes the bidder one of
// the participants, and the run's table is looked up only for the others.
db::Sql condicoesLicitante(const ContextoLicitaCon &ctx, const QString &lic, const QString &licitante,
                           bool modalidade, bool sessaoDoFornecedor = false)
{
    const QString participante = QStringLiteral("EXISTS (SELECT x.CODIF FROM QORVA_LC_PARTICIPANTES x WHERE "
                                                "x.NUMLIC = %1.NUMLIC AND x.CODIF = f.CODIF)")
                                     .arg(lic);
    db::Sql s = (sessaoDoFornecedor ? QStringLiteral(" AND ((%1.CODIF IS NOT NULL AND COALESCE(%1.STATUS, 'A') IN "
                                                     "('A', 'I')) OR %2)")
                                          .arg(licitante, participante)
                                    : QStringLiteral(" AND ") + participante) +
                ctx.FILTRO_EMPRESA.sobre(lic);
    if (modalidade)
        s += QStringLiteral(" AND %1.ESPECIETCE NOT IN (10, 11, 13)").arg(lic);
    return s + db::Sql(QStringLiteral(" AND ((%1.ESPECIETCE IN (4) AND UPPER(%2.IDENTIFIC) <> ?) OR "
                                      "(%2.IDENTIFIC IS NULL))")
                           .arg(lic, licitante),
                       {kNaoParticipante});
}

// The procurement's year: the date, the document-bearing event, the send
// state and the modality were settled when the run filled QORVA_LC_PROPOSTAS.
db::Sql anoLicitacao(const ContextoLicitaCon &ctx, const QString &lic)
{
    return db::Sql(QStringLiteral(" AND EXTRACT(YEAR FROM %1.DATAE) >= ?").arg(lic),
                   {qint64(ctx.parametros.anoMinimo())});
}

// The procurements of the run's proposals (alias SS, with their last
// session), each bid of any session and its bidder. The joins are outer so
// that the engine reads the bids once by the procurement's key and the rest
// by their own keys; the WHERE keeps only the rows an inner join would. The
// groups are already one row each, and the union drops repeated rows.
db::Sql ramoProposta(const ContextoLicitaCon &ctx, bool global)
{
    db::Sql s =
        QStringLiteral("SELECT b.NUMPRO AS NR_LICITACAO, b.ANO AS ANO_LICITACAO, b.PROCLIC, ") +
        ModalidadeSql(QStringLiteral("b.ESPECIETCE")) + QStringLiteral(" AS CD_TIPO_MODALIDADE, ") +
        TipoDocumentoSql(QStringLiteral("f")) +
        QStringLiteral(
            " AS TP_DOCUMENTO_LICITANTE, f.INSMF AS NR_DOCUMENTO_LICITANTE, b.DTENV AS DT_PROPOSTA, f.CODIF, f.NOME, "
            "b.DTHOM, COALESCE(SUM(CPROF.VATOF), SUM(E.VATO1)) AS VL_TOTAL_PROPOSTA "
            "FROM QORVA_LC_PROPOSTAS SS "
            "INNER JOIN CADLIC b ON b.NUMLIC = SS.NUMLIC "
            "LEFT JOIN CADPRO_PROPOSTA E ON E.NUMLIC = SS.NUMLIC "
            "LEFT JOIN PROLIC A ON A.NUMLIC = E.NUMLIC AND A.CODIF = E.CODIF "
            "LEFT JOIN CADPRO_FINAL CPROF ON CPROF.NUMLIC = E.NUMLIC AND CPROF.ULT_SESSAO = E.SESSAO AND "
            "CPROF.CODIF = E.CODIF AND CPROF.ITEMP = E.ITEMP "
            "LEFT JOIN DESFOR f ON f.CODIF = E.CODIF "
            "LEFT JOIN PROLICS g ON g.NUMLIC = SS.NUMLIC AND g.SESSAO = SS.SESSAO AND g.CODIF = E.CODIF "
            "WHERE A.CODIF IS NOT NULL");
    s += anoLicitacao(ctx, QStringLiteral("b")) + condicoesLicitante(ctx, QStringLiteral("b"), QStringLiteral("g"), false);
    // In a global judgement only qualified bidders that are not inactive count.
    if (global)
        s += QStringLiteral(" AND COALESCE(g.STATUS, 'A') <> 'I' AND COALESCE(g.HABILITADO, 'S') <> 'N' AND "
                            "SS.NIVEL = 'G'");
    else
        s += QStringLiteral(" AND SS.NIVEL <> 'G'");
    return s + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
}

// The columns of QORVA_LC_LANCES, in its order.
const QString kColunasLances = QStringLiteral(
    "NIVEL, ESPECIETCE, COM_UNIDADE, NR_LICITACAO, ANO_LICITACAO, PROCLIC, CODIF, NOME, CD_TIPO_MODALIDADE, "
    "TP_DOCUMENTO_LICITANTE, NR_DOCUMENTO_LICITANTE, TP_RESULTADO_PROPOSTA, NR_LOTE, OBRA, DS_LOTE, "
    "TP_RESULTADO_HABILITACAO, DT_HOMOLOGACAO, TP_RESULTADO_LOTE, NR_ITEM, DS_ITEM, DT_REF_VALOR_ESTIMADO, "
    "SG_UNIDADE_MEDIDA, TP_ORCAMENTO, VATOF, VATO1, VAUNF, VAUN1, PERC_BDI, PERC_ENCSOC");

// One branch of the run's bids (the columns of QORVA_LC_LANCES, in its
// order): one row per bid of the award status rows of the last session,
// with the columns of both proposal files and the raw values they add up.
// There are two: the procurements judged globally, whose status rows have
// no item (one without a lote stands for the whole procurement, 'G', and
// takes all its items; one with a lote for that lote, 'L', and takes the
// lote's items), read once for both forms; and those judged item by item
// ('I'), each status row with its own item.
db::Sql ramoLances(const ContextoLicitaCon &ctx, bool global)
{
    // The global branch's form of each row, by its status row's lote.
    const QString semLote = QStringLiteral("(COALESCE(S.LOTELIC, '') = '')");
    auto porRamo = [&](const QString &g, const QString &l, const QString &i) {
        return global ? QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(semLote, g, l) : i;
    };

    db::Sql s = QStringLiteral("SELECT ") +
                porRamo(QStringLiteral("'G'"), QStringLiteral("'L'"), QStringLiteral("'I'")) +
                QStringLiteral(", L.ESPECIETCE, CASE WHEN U.SIGLA IS NULL THEN 0 ELSE 1 END, "
                               "L.NUMPRO, L.ANO, L.PROCLIC, F.CODIF, F.NOME, ") +
                ModalidadeSql(QStringLiteral("L.ESPECIETCE")) + QStringLiteral(", ") +
                TipoDocumentoSql(QStringLiteral("F")) +
                QStringLiteral(", F.AUDESP_NUMERO, "
                               "CASE WHEN COALESCE(CPROF.SUBEM, cpro.SUBEM) = '1' THEN 'C' ELSE 'D' END, ") +
                porRamo(QStringLiteral("COALESCE(I.LOTELIC, '1')"), QStringLiteral("I.LOTELIC"),
                        QStringLiteral("CAST(COALESCE(S.ITEMP, I.ITEM) AS VARCHAR(10))")) +
                QStringLiteral(", L.OBRA, ") +
                porRamo(QStringLiteral("COALESCE(LO.DESCR, 'Proposta para todos os itens')"), QStringLiteral("LO.DESCR"),
                        QStringLiteral("COALESCE(LO.DESCR, TRIM(COALESCE(P.DISC1, '') || ' ' || COALESCE(P.UNID1, '')))")) +
                QStringLiteral(", CASE WHEN a.STATUS = 'A' THEN 'H' ELSE a.STATUS END, L.DTENV, "
                               "TRIM(CASE WHEN COALESCE(S.ADJUDICADO, 'N') = 'S' THEN 'A' "
                               "WHEN COALESCE(S.ACEITO, 'D') = 'N' THEN 'N' ELSE '' END), ") +
                porRamo(QStringLiteral("COALESCE(I.LOTELIC, '1')"), QStringLiteral("I.LOTELIC"),
                        QStringLiteral("CAST(I.ITEM AS VARCHAR(10))")) +
                (global ? QStringLiteral(", 'LOTE', L.DATAE, 'UN', 'E', ")
                        : QStringLiteral(", SUBSTRING(P.DISC1 FROM 1 FOR 500), L.DATAE, U.SIGLA_TCE, "
                                         "CASE WHEN P.TIPOPRO = 'S' THEN 'S' ELSE 'M' END, ")) +
                QStringLiteral("CPROF.VATOF, cpro.VATO1, CPROF.VAUNF, cpro.VAUN1, cpro.PERC_BDI, cpro.PERC_ENCSOC");

    // From each procurement of the run's proposals (SS, with its last
    // session and judgement level) to its bids in that session, each bid's
    // status row, final price, bidder and the bidder's session row by the
    // bid's own key, then the branch's items, their detail and product: the
    // bid's conditions drop its rows before the items are read, and a global
    // judgement's bid is joined once, not once per item. The "+ 0" keep the
    // engine from reaching the status rows and the items by the procurement
    // alone, which would read a session's bids again for every status row.
    // The item's price survey, budget line and request, joined by key to at
    // most one row each and not shown, are left out; the unit and the lote
    // are joined by their keys, at most one row each.
    s += QStringLiteral(" FROM QORVA_LC_PROPOSTAS SS"
                        " INNER JOIN CADLIC L ON L.NUMLIC = SS.NUMLIC"
                        " INNER JOIN CADPRO_PROPOSTA cpro ON cpro.NUMLIC = SS.NUMLIC AND cpro.SESSAO = SS.SESSAO"
                        " INNER JOIN CADPRO_STATUS S ON S.NUMLIC = cpro.NUMLIC + 0 AND S.SESSAO = cpro.SESSAO + 0 AND "
                        "S.ITEMP = cpro.ITEMP"
                        " LEFT JOIN CADPRO_FINAL CPROF ON CPROF.NUMLIC = cpro.NUMLIC AND "
                        "CPROF.ULT_SESSAO = cpro.SESSAO AND CPROF.CODIF = cpro.CODIF AND CPROF.ITEMP = cpro.ITEMP"
                        " LEFT JOIN DESFOR F ON F.CODIF = COALESCE(CPROF.CODIF, cpro.CODIF)"
                        " LEFT JOIN PROLICS a ON a.NUMLIC = SS.NUMLIC AND a.SESSAO = SS.SESSAO AND a.CODIF = F.CODIF"
                        " INNER JOIN CADPROLIC I ON I.NUMLIC = S.NUMLIC + 0") +
         (global ? QStringLiteral(" AND (") + semLote + QStringLiteral(" OR I.LOTELIC = S.LOTELIC)")
                 : QStringLiteral(" AND I.ITEM = S.ITEM")) +
         QStringLiteral(" INNER JOIN CADPROLIC_DETALHE IDX ON IDX.NUMLIC = I.NUMLIC AND IDX.ITEM_CADPROLIC = I.ITEM"
                        " INNER JOIN CADEST P ON P.CADPRO = I.CADPRO"
                        " LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = P.UNID1"
                        " LEFT JOIN CADLOTELIC LO ON LO.NUMLIC = I.NUMLIC AND LO.LOTELIC = I.LOTELIC"
                        " WHERE ") +
         // The run's judgement level says whether the procurement is judged
         // globally, without looking the procurement up for the other branch.
         (global ? QStringLiteral("SS.NIVEL <> 'I' AND (COALESCE(S.ITEM, -1) = -1)")
                 : QStringLiteral("SS.NIVEL = 'I'"));
    s += anoLicitacao(ctx, QStringLiteral("L"));
    s += condicoesLicitante(ctx, QStringLiteral("L"), QStringLiteral("a"), false, true);
    // The whole procurement's bids count only from qualified bidders that
    // are not inactive.
    if (global)
        s += QStringLiteral(" AND (NOT ") + semLote +
             QStringLiteral(" OR (COALESCE(a.STATUS, 'A') <> 'I' AND COALESCE(a.HABILITADO, 'S') <> 'N'))");
    return s;
}

// A proposal file's rows from QORVA_LC_LANCES in one sort: the file's
// columns (the amounts those of a global judgement's bid, null for the
// by-item judgement's), then the raw values the by-item judgement's rows add
// up, ordered on every column. The generator takes the global judgements'
// bids each once and adds up the by-item judgement's by the file's columns
// (agrupa), as a union of both forms grouped apart would. The lote file
// leaves out direct contracting and adhesions; the item file takes only
// products whose unit is registered.
db::Sql selecao(bool item)
{
    const QString global = QStringLiteral("CASE WHEN NIVEL <> 'I' THEN %1 END");
    const QString total = global.arg(QStringLiteral("COALESCE(VATOF, VATO1)"));
    if (!item)
        return QStringLiteral(
                   "SELECT NR_LICITACAO, ANO_LICITACAO, PROCLIC, CODIF, NOME, CD_TIPO_MODALIDADE, "
                   "TP_DOCUMENTO_LICITANTE, NR_DOCUMENTO_LICITANTE, TP_RESULTADO_PROPOSTA, NR_LOTE, OBRA, DS_LOTE, "
                   "NIVEL AS TP_NIVEL_JULGAMENTO, TP_RESULTADO_HABILITACAO, DT_HOMOLOGACAO, %1 AS VL_TOTAL_LOTE, VATOF, "
                   "VATO1 FROM QORVA_LC_LANCES WHERE ESPECIETCE NOT IN (10, 11, 13) AND NIVEL IS NOT NULL")
                   .arg(total) +
               db::ordemPorPosicoes({6, 2, 1, 3, 10, 4}, 18);
    return QStringLiteral(
               "SELECT NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_DOCUMENTO_LICITANTE, NR_DOCUMENTO_LICITANTE, "
               "TP_RESULTADO_LOTE, NR_LOTE, NR_ITEM, DS_ITEM, TP_RESULTADO_PROPOSTA, OBRA, DT_REF_VALOR_ESTIMADO, "
               "SG_UNIDADE_MEDIDA, PROCLIC, CODIF, NOME, TP_ORCAMENTO, NIVEL AS TP_NIVEL_JULGAMENTO, "
               "TP_RESULTADO_HABILITACAO, DT_HOMOLOGACAO, %1 AS VL_UNITARIO, %1 AS VL_TOTAL_ITEM, %2 AS PC_BDI, "
               "%3 AS PC_ENCARGOS_SOCIAIS, VAUNF, VAUN1, VATOF, VATO1, PERC_BDI, PERC_ENCSOC FROM QORVA_LC_LANCES "
               "WHERE COM_UNIDADE = 1 AND NIVEL IS NOT NULL")
               .arg(total, global.arg(QStringLiteral("PERC_BDI")), global.arg(QStringLiteral("PERC_ENCSOC"))) +
           db::ordemPorPosicoes({3, 2, 1, 14, 7, 8, 15}, 30);
}

// Both statements' columns past the file's: the raw values added up.
namespace lances {
enum { LOTE_NIVEL = 12, LOTE_TOTAL = 15, LOTE_VATOF = 16, LOTE_VATO1 = 17 };
enum { ITEM_NIVEL = 17, ITEM_UNITARIO = 20, ITEM_TOTAL, ITEM_BDI, ITEM_ENCARGOS, ITEM_VAUNF, ITEM_VAUN1, ITEM_VATOF,
       ITEM_VATO1, ITEM_PERC_BDI, ITEM_PERC_ENCSOC };
}

const FormaGrupos kGruposLoteProp{16, 18, {lances::LOTE_VATOF, lances::LOTE_VATO1}, {lances::LOTE_TOTAL},
                                  {9}, false, {}};
const FormaGrupos kGruposItemProp{24,
                                  30,
                                  {lances::ITEM_VAUNF, lances::ITEM_VAUN1, lances::ITEM_VATOF, lances::ITEM_VATO1,
                                   lances::ITEM_PERC_BDI, lances::ITEM_PERC_ENCSOC},
                                  {lances::ITEM_UNITARIO, lances::ITEM_TOTAL, lances::ITEM_BDI, lances::ITEM_ENCARGOS},
                                  {6, 7},
                                  false,
                                  {}};

// A by-item judgement's group takes its amounts from its sums: the final
// prices' when any bid has one, else the proposals'.
bool porItem(const Grupo &g, int nivel) { return g.texto(nivel).trimmed() == QLatin1String("I"); }

void somaLoteProp(Grupo &g)
{
    using namespace lances;
    if (porItem(g, LOTE_NIVEL))
        g.definir(LOTE_TOTAL, {LOTE_VATOF, LOTE_VATO1});
}

void somaItemProp(Grupo &g)
{
    using namespace lances;
    if (!porItem(g, ITEM_NIVEL))
        return;
    g.definir(ITEM_UNITARIO, {ITEM_VAUNF, ITEM_VAUN1});
    g.definir(ITEM_TOTAL, {ITEM_VATOF, ITEM_VATO1});
    g.definir(ITEM_BDI, {ITEM_PERC_BDI});
    g.definir(ITEM_ENCARGOS, {ITEM_PERC_ENCSOC});
}

// Proposal totals are currency values (four places) before they are written.
template <typename Linha>
QString valor(const Linha &r, int coluna)
{
    return FormataDecimal(r.decimal(coluna).arredondado(4, Arredondamento::MetadeLongeDoZero), 2);
}

// The literal of the court's layout, whatever the decimal separator.
const QString kZero = QStringLiteral("0,00");

// The records by the statements' column positions, over a row object or a
// typed row alike.
template <typename Linha>
QString linhaProposta(const Linha &r, LayoutLicitaCon layout)
{
    enum { NR_LICITACAO, ANO_LICITACAO, PROCLIC, CD_TIPO_MODALIDADE, TP_DOCUMENTO_LICITANTE, NR_DOCUMENTO_LICITANTE,
           DT_PROPOSTA, CODIF, NOME, DTHOM, VL_TOTAL_PROPOSTA };
    const QString mod = r.texto(CD_TIPO_MODALIDADE);
    CamposLicitaCon c;
    c << r.texto(NR_LICITACAO) << r.texto(ANO_LICITACAO) << mod << r.texto(TP_DOCUMENTO_LICITANTE)
      << TIRACARACTER(r.texto(NR_DOCUMENTO_LICITANTE)) << r.texto(DT_PROPOSTA) << QStringLiteral("C")
      << valor(r, VL_TOTAL_PROPOSTA) << QString() << QString()
      << se(mod.trimmed() == QLatin1String("CPC"), r.texto(DTHOM));
    if (layout14(layout))
        c << QString();
    return c.linha();
}

template <typename Linha>
QString linhaLoteProp(const Linha &r, LayoutLicitaCon layout)
{
    enum { NR_LICITACAO, ANO_LICITACAO, PROCLIC, CODIF, NOME, CD_TIPO_MODALIDADE, TP_DOCUMENTO_LICITANTE,
           NR_DOCUMENTO_LICITANTE, TP_RESULTADO_PROPOSTA, NR_LOTE, OBRA, DS_LOTE, TP_NIVEL_JULGAMENTO,
           TP_RESULTADO_HABILITACAO, DT_HOMOLOGACAO, VL_TOTAL_LOTE };
    const QString mod = r.texto(CD_TIPO_MODALIDADE);
    const bool porLote = r.texto(TP_NIVEL_JULGAMENTO).trimmed() == QLatin1String("L");
    CamposLicitaCon c;
    c << r.texto(NR_LICITACAO) << r.texto(ANO_LICITACAO) << mod << r.texto(TP_DOCUMENTO_LICITANTE)
      << TIRACARACTERTCE(r.texto(NR_DOCUMENTO_LICITANTE)) << QString::number(r.inteiro(NR_LOTE))
      << se(r.texto(OBRA) == QLatin1String("S"), kZero) << valor(r, VL_TOTAL_LOTE) << QString()
      << se(porLote && mod.trimmed() == QLatin1String("CPC"), r.texto(DT_HOMOLOGACAO))
      << se(porLote && !Listado(mod, QStringLiteral("CPC,MAI,RPO,PRD,PRI")), r.texto(TP_RESULTADO_PROPOSTA));
    if (layout14(layout))
        c << QString() << se(porLote, r.texto(TP_RESULTADO_HABILITACAO));
    return c.linha();
}

template <typename Linha>
QString linhaItemProp(const Linha &r, LayoutLicitaCon layout)
{
    enum { NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_DOCUMENTO_LICITANTE, NR_DOCUMENTO_LICITANTE,
           TP_RESULTADO_LOTE, NR_LOTE, NR_ITEM, DS_ITEM, TP_RESULTADO_PROPOSTA, OBRA, DT_REF_VALOR_ESTIMADO,
           SG_UNIDADE_MEDIDA, PROCLIC, CODIF, NOME, TP_ORCAMENTO, TP_NIVEL_JULGAMENTO, TP_RESULTADO_HABILITACAO,
           DT_HOMOLOGACAO, VL_UNITARIO, VL_TOTAL_ITEM, PC_BDI, PC_ENCARGOS_SOCIAIS };
    const QString mod = r.texto(CD_TIPO_MODALIDADE);
    const bool porItem = r.texto(TP_NIVEL_JULGAMENTO).trimmed() == QLatin1String("I");
    const bool obra = r.texto(OBRA) == QLatin1String("S");
    CamposLicitaCon c;
    c << r.texto(NR_LICITACAO) << r.texto(ANO_LICITACAO) << mod << r.texto(TP_DOCUMENTO_LICITANTE)
      << TIRACARACTERTCE(r.texto(NR_DOCUMENTO_LICITANTE)) << QString::number(r.inteiro(NR_LOTE))
      << QString::number(r.inteiro(NR_ITEM)) << (obra ? valor(r, PC_BDI) : QString()) << se(obra, kZero)
      << (obra ? valor(r, PC_ENCARGOS_SOCIAIS) : QString()) << valor(r, VL_UNITARIO) << valor(r, VL_TOTAL_ITEM)
      << QString()
      << se(porItem && mod.trimmed() == QLatin1String("CPC"), r.texto(DT_HOMOLOGACAO))
      << se(porItem && !Listado(mod, QStringLiteral("CPC,MAI,RPO,PRD,PRI")), r.texto(TP_RESULTADO_PROPOSTA));
    if (layout14(layout))
        c << QString() << se(porItem, r.texto(TP_RESULTADO_HABILITACAO));
    return c.linha();
}

// The statement is read once through typed rows; its lines wait in a
// temporary file until their count can head the file, so memory does not
// grow with the rows.
void gera(ServicosLicitaCon &servicos, const char *gerador, const db::Sql &consulta, LayoutLicitaCon layout,
          QString (*linha)(const db::LinhaTipada &, LayoutLicitaCon))
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QLatin1String(gerador)));
    servicos.db().percorre(consulta, [&](const db::LinhaTipada &r) { a.adia(linha(r, layout)); });
    a.escreveAdiados();
    a.fecha();
}

// As gera, the statement's rows grouped first.
void geraAgrupado(ServicosLicitaCon &servicos, const char *gerador, const db::Sql &consulta, const FormaGrupos &forma,
                  void (*soma)(Grupo &), LayoutLicitaCon layout, QString (*linha)(const Grupo &, LayoutLicitaCon))
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QLatin1String(gerador)));
    Agrupamento grupos(forma, [&](Grupo &g) {
        soma(g);
        a.adia(linha(g, layout));
    });
    servicos.db().percorre(consulta, [&](const db::LinhaTipada &r) { grupos.le(r); });
    grupos.fim();
    a.escreveAdiados();
    a.fecha();
}

} // namespace

db::Sql ConsultaPROPOSTA(const ContextoLicitaCon &ctx)
{
    return ramoProposta(ctx, false) + QStringLiteral(" UNION ") + ramoProposta(ctx, true) +
           db::ordemPorPosicoes({4, 2, 1, 3, 8}, 11);
}

db::Sql SelecaoLances(const ContextoLicitaCon &ctx)
{
    return ramoLances(ctx, true) + QStringLiteral(" UNION ALL ") + ramoLances(ctx, false);
}

void PreparaLancesLicitaCon(db::Conexao &db, const ContextoLicitaCon &ctx)
{
    EncheTabelaDaExecucao(db, QStringLiteral("QORVA_LC_LANCES"), kColunasLances, SelecaoLances(ctx));
}

db::Sql ConsultaLOTE_PROP() { return selecao(false); }
db::Sql ConsultaITEM_PROP() { return selecao(true); }

QString LinhaPROPOSTA(const db::Registro &r, LayoutLicitaCon layout) { return linhaProposta(r, layout); }
QString LinhaPROPOSTA(const db::LinhaTipada &r, LayoutLicitaCon layout) { return linhaProposta(r, layout); }
QString LinhaLOTE_PROP(const db::Registro &r, LayoutLicitaCon layout) { return linhaLoteProp(r, layout); }
QString LinhaLOTE_PROP(const db::LinhaTipada &r, LayoutLicitaCon layout) { return linhaLoteProp(r, layout); }
QString LinhaITEM_PROP(const db::Registro &r, LayoutLicitaCon layout) { return linhaItemProp(r, layout); }
QString LinhaITEM_PROP(const db::LinhaTipada &r, LayoutLicitaCon layout) { return linhaItemProp(r, layout); }

void GeraProposta(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    gera(servicos, "GeraProposta", ConsultaPROPOSTA(ctx), ctx.Layout, LinhaPROPOSTA);
}

void GeraLoteProp(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    geraAgrupado(servicos, "GeraLoteProp", ConsultaLOTE_PROP(), kGruposLoteProp, somaLoteProp, ctx.Layout,
                 linhaLoteProp<Grupo>);
}

void GeraItemProp(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    geraAgrupado(servicos, "GeraItemProp", ConsultaITEM_PROP(), kGruposItemProp, somaItemProp, ctx.Layout,
                 linhaItemProp<Grupo>);
}

} // namespace qorva::licitacon
