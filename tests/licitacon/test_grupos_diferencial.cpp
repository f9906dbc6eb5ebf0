/*
 * Compares four text files written by the program with the lines obtained by running SQL over the
 * same generated database, field by field. SetUp fills the base through gera, runs the program
 * once on it and then opens a second connection for the reference statements. ramo builds one
 * branch of the selection, uniao joins the three, and consulta and contagem wrap them into the row
 * query and the header count. The linha functions turn each record into a line by column position,
 * so they depend on the select order in consulta. compara then sets both lists side by side and
 * reports the first difference of each file.
 */
#include "FixtureLicitaCon.h"
#include "CamposTexto.h"
#include "Conversoes.h"
#include "GeradoresLoteItem.h"
#include "GeradoresProposta.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using namespace qorva;
using namespace qorva::licitacon;

// The lote, item and bid files drop repeated rows, group them and count the
// groups in the program. Here the same files come from the lote and item
// selection as one statement run on the database (three DISTINCT branches,
// the outer GROUP BY and its sums, the header's count query), rendered as
// the files' lines, over generated rows whose values are the ones the two
// could tell apart: trailing blanks, empty texts, nulls, letter case,
// leading zeros, keys that find no row or two, the first and last day of
// the window. Each seed gives a few thousand rows.
namespace {

using db::Nulo;
using db::Valor;

// Where the database leaves the order of one line's rows open (the rows of
// one lote, of one item of equal estimate, the bids of a procurement), the
// files take the least estimate of a lote, then every other column in the
// file's order; the statements below order the same way, so that the lines
// compare one by one.
const QString kFim = QStringLiteral("'2024-03-31'");

// The code's place in the list is the number it stands for, counted from 1: 8 gives PRE, 10 gives
// PRD, 22 gives DPV. Inserting a code in the middle would shift each one after it. A null or a
// number outside 1 to 22, such as the generated 30, falls to the empty text.
QString modalidade(const QString &c)
{
    static const char *const codigos[] = {"CHP", "CNC", "CNS", "CNV", "CPC", "LEI", "MAI", "PRE", "PRP", "PRD", "PRI",
                                          "RDC", "RPO", "RIN", "TMP", "CPP", "LEE", "RDE", "EST", "ESE", "PDE", "DPV"};
    // A CASE of CHAR literals pads its empty text with blanks: the code is
    // empty there.
    QString s = QStringLiteral("TRIM(CASE");
    for (int i = 0; i < 22; ++i)
        s += QStringLiteral(" WHEN %1 = %2 THEN '%3'").arg(c).arg(i + 1).arg(QLatin1String(codigos[i]));
    return s + QStringLiteral(" ELSE '' END)");
}

// The foreign flag is tested before the kind of document, so a supplier with ESTRANGEIRO 'S' is
// 'E' even when CODTIP is '01'. A null flag counts as 'N'. 'P' takes the rest: a null CODTIP, the
// generated '1' without its zero, and a line whose LEFT JOIN found no supplier at all.
QString tipoDocumento(const QString &f)
{
    return QStringLiteral("CASE WHEN COALESCE(%1.ESTRANGEIRO, 'N') <> 'S' AND %1.CODTIP = '01' THEN 'J' "
                          "WHEN COALESCE(%1.ESTRANGEIRO, 'N') <> 'S' AND %1.CODTIP = '02' THEN 'F' "
                          "WHEN %1.ESTRANGEIRO = 'S' THEN 'E' ELSE 'P' END")
        .arg(f);
}

// This judges the procurement as a whole, unlike the fixed letter per branch that the other files
// use. One item with a null LOTELIC is enough to turn every item of a GLOBAL procurement from 'L'
// to 'G'.
const QString kNivelItem = QStringLiteral(
    "CASE WHEN L.DISCR7 LIKE '%GLOBAL%' AND NOT EXISTS (SELECT 1 FROM CADPROLIC c WHERE c.NUMLIC = L.NUMLIC AND "
    "c.LOTELIC IS NULL) THEN 'L' WHEN L.DISCR7 LIKE '%GLOBAL%' THEN 'G' ELSE 'I' END");

enum class Arquivo { Lote, Item, LoteProp, ItemProp };
bool ehItem(Arquivo a) { return a == Arquivo::Item || a == Arquivo::ItemProp; }
bool ehProposta(Arquivo a) { return a == Arquivo::LoteProp || a == Arquivo::ItemProp; }

// One branch of the item selection: 'A' global without lotes, 'B' global by
// lote, 'C' item by item; dados: the data query (else the count query).
QString ramo(Arquivo arq, char ramo, bool dados)
{
    const bool item = ehItem(arq), prop = ehProposta(arq);
    // Anything but 'A' or 'B' is treated as 'C'. porRamo picks among three texts by these two
    // flags, so the branches keep the same columns in the same places, which UNION needs because
    // it matches them by position.
    const bool a = ramo == 'A', b = ramo == 'B';
    auto porRamo = [&](const QString &va, const QString &vb, const QString &vc) { return a ? va : b ? vb : vc; };
    // The order in which columns are appended matters for the bids: the GROUP BY of branch C names
    // them by position. A column that is not an aggregate has to come before the sums, and the
    // limits 15 and 20 further down have to follow it.
    QStringList col;
    col << QStringLiteral("L.NUMPRO AS NR_LICITACAO") << QStringLiteral("L.ANO AS ANO_LICITACAO")
        << QStringLiteral("L.PROCLIC")
        << modalidade(QStringLiteral("L.ESPECIETCE")) + QStringLiteral(" AS CD_TIPO_MODALIDADE");
    // Branch A is chosen by the status row having no lote, so the item's own LOTELIC may still be
    // filled and then wins over '1'. In branch C the lote is the status row's ITEMP, and the item
    // number only when there is no status row. An item with two status rows thus appears under two
    // lotes.
    QString lote = porRamo(QStringLiteral("COALESCE(I.LOTELIC, '1')"), QStringLiteral("I.LOTELIC"),
                           QStringLiteral("CAST(COALESCE(S.ITEMP, I.ITEM) AS VARCHAR(10))"));
    // The columns of the item file's branches.
    const QString nrItem = porRamo(QStringLiteral("COALESCE(I.LOTELIC, '1')"), QStringLiteral("I.LOTELIC"),
                                   QStringLiteral("CAST(I.ITEM AS VARCHAR(10))"));
    // A lote judged as a whole is written as one item named 'LOTE', so these texts must be equal
    // for all its rows or the outer GROUP BY would split it. The CASTs give the literals the same
    // type as the product columns of branch C.
    const QString dsItem = a || b ? QStringLiteral("CAST('LOTE' AS VARCHAR(500))")
                                  : QStringLiteral("CAST(SUBSTRING(P.DISC1 FROM 1 FOR 500) AS VARCHAR(500))");
    const QString unidade = a || b ? QStringLiteral("CAST('UN' AS VARCHAR(2))") : QStringLiteral("U.SIGLA_TCE");
    // Only TIPOPRO 'S' gives 'S'; a null type, as product P3 has, becomes 'M'.
    const QString orcamento = a || b ? QStringLiteral("CAST('E' AS VARCHAR(1))")
                                     : QStringLiteral("CASE WHEN P.TIPOPRO = 'S' THEN 'S' ELSE 'M' END");
    // ACEITO decides before COMP: 'F' with COMP '5' gives 'F', while a null ACEITO with COMP '5'
    // gives 'D'. FASE looks only at the latest event up to kFim, with SQ_EVENTO breaking ties, so
    // a null phase there gives 'INT' instead of an older phase. I.ITEM is not read by the outer
    // query, but it keeps two items of one lote with the same estimate of 10 apart under DISTINCT,
    // so that they sum to 20.
    if (!prop) {
        col << QStringLiteral("CASE WHEN COALESCE(S.ACEITO, 'S') = 'D' THEN 'D' WHEN COALESCE(S.ACEITO, 'S') = 'F' "
                              "THEN 'F' WHEN L.COMP = '7' THEN 'R' WHEN L.COMP = '6' THEN 'F' WHEN L.COMP = '5' THEN "
                              "'D' ELSE 'A' END AS TP_RESULTADO_LOTE")
            << QStringLiteral("COALESCE((SELECT FIRST 1 x.TIPO_FASE FROM QORVA_EVENTO x WHERE x.NUMLIC = Z.NLICITACAO "
                              "AND x.TIPO = 'L' AND x.DT_EVENTO <= %1 ORDER BY x.DT_EVENTO DESC, x.SQ_EVENTO DESC), "
                              "'INT') AS FASE")
                   .arg(kFim)
            << QStringLiteral("I.ITEM");
        // The count query leaves the supplier out, so that a lote whose rows differ just by
        // supplier is counted once.
        if (dados)
            col << QStringLiteral("F.CODIF") << QStringLiteral("F.NOME")
                << tipoDocumento(QStringLiteral("F")) + QStringLiteral(" AS TP_DOCUMENTO")
                << QStringLiteral("F.AUDESP_NUMERO AS NR_DOCUMENTO")
                << QStringLiteral("TRIM(CASE WHEN L.MICROEMPRESA = '0' THEN 'N' WHEN L.MICROEMPRESA = '1' THEN 'L' "
                                  "WHEN L.MICROEMPRESA = '2' THEN 'T' ELSE '' END) AS TP_BENEFICIO_MICRO_EPP");
        // The number is placed after the optional columns, which is harmless because the outer
        // queries read this selection by name.
        col << lote + QStringLiteral(" AS NR_LOTE");
        // The awarded total of a procurement or lote is spread over its items
        // with the places that give it back whole once summed.
        const QString rateio = porRamo(
            QStringLiteral("CAST(CFIM.VATOF AS NUMERIC(18,6)) / (SELECT COUNT(*) FROM CADPROLIC c WHERE c.NUMLIC = "
                           "L.NUMLIC)"),
            QStringLiteral("CAST(CFIM.VATOF AS NUMERIC(18,6)) / (SELECT COUNT(*) FROM CADPROLIC c WHERE c.NUMLIC = "
                           "L.NUMLIC AND c.LOTELIC = I.LOTELIC)"),
            QStringLiteral("CAST(CFIM.VATOF AS NUMERIC(18,6))"));
        // In branch C the COALESCE around each part matters, since a null in a concatenation makes
        // the whole text null. 'ARROZ' with 'KG' gives 'ARROZ KG', and an empty description with a
        // null unit leaves a lone blank that TRIM removes.
        if (!item) {
            col << porRamo(QStringLiteral("COALESCE(LO.DESCR, 'Proposta para todos os itens')"),
                           QStringLiteral("LO.DESCR"),
                           QStringLiteral("TRIM(COALESCE(P.DISC1, '') || ' ' || COALESCE(P.UNID1, ''))")) +
                       QStringLiteral(" AS DS_LOTE")
                << QStringLiteral("I.VATOMED1 AS VL_ESTIMADO");
            // The share reads CFIM, which is joined only for the data query, so it cannot move out
            // of this condition. For a total of 100 over three items, each row carries 33.333333
            // and the three sum to 99.999999, which is 100.00 at two places.
            if (dados)
                col << rateio + QStringLiteral(" AS VL_HOMOLOGADO")
                    << porRamo(QStringLiteral("'G'"), QStringLiteral("'L'"), QStringLiteral("'I'")) +
                           QStringLiteral(" AS TP_NIVEL_JULGAMENTO");
        } else {
            // For a lote taken as one unit the quantity is 1 and the unit value is the total
            // itself. Two items of 10 and 20.5 in a lote therefore group into quantity 1, unit
            // value 30.5 and total 30.5. Branch C keeps the item's own quantity and unit value.
            col << nrItem + QStringLiteral(" AS NR_ITEM") << dsItem + QStringLiteral(" AS DS_ITEM")
                << unidade + QStringLiteral(" AS SG_UNIDADE_MEDIDA") << orcamento + QStringLiteral(" AS TP_ORCAMENTO")
                << (a || b ? QStringLiteral("CAST(1 AS DOUBLE PRECISION)") : QStringLiteral("I.QUAN1")) +
                       QStringLiteral(" AS QT_ITENS")
                << (a || b ? QStringLiteral("I.VATOMED1") : QStringLiteral("I.VAMED1")) +
                       QStringLiteral(" AS VL_UNITARIO_ESTIMADO")
                << QStringLiteral("I.VATOMED1 AS VL_TOTAL_ESTIMADO") << QStringLiteral("L.OBRA")
                << QStringLiteral("L.DATAE AS DT_REF_VALOR_ESTIMADO")
                << kNivelItem + QStringLiteral(" AS TP_NIVEL_JULGAMENTO");
            // The same condition as in the lote file: the awarded values and percentages come from
            // CFIM, which the count query does not join.
            if (dados)
                col << rateio + QStringLiteral(" AS VL_TOTAL_HOMOLOGADO")
                    << QStringLiteral("I.PERC_BDI AS PC_BDI_ESTIMADO")
                    << QStringLiteral("CFIM.PERC_BDI AS PC_BDI_HOMOLOGADO")
                    << QStringLiteral("I.PERC_ENCSOC AS PC_ENCARGOS_SOCIAIS_ESTIMADO")
                    << QStringLiteral("CFIM.PERC_ENCSOC AS PC_ENCARGOS_SOCIAIS_HOMOLOGADO");
        }
    } else {
        // In branches A and B the same bid is met once per item of the lote. I.ITEM is left out of
        // the bid columns, so DISTINCT folds these rows and a bid of 100 over three items stays
        // 100.
        const QString nivel = porRamo(QStringLiteral("'G'"), QStringLiteral("'L'"), QStringLiteral("'I'"));
        // Branch C is grouped, so its values must be aggregates. Its sums are taken before
        // DISTINCT applies, which means that a row the joins bring in twice is also added twice.
        const QString soma = a || b ? QStringLiteral("%1") : QStringLiteral("SUM(%1)");
        // The final price goes before the bid. In branch C the choice is made on whole sums:
        // finals of 50 and null give 50, and the bids are used only when no final of the group has
        // a value.
        const QString total = a || b ? QStringLiteral("COALESCE(CPROF.VATOF, CPRO.VATO1)")
                                     : QStringLiteral("COALESCE(SUM(CPROF.VATOF), SUM(CPRO.VATO1))");
        // A final row with a null SUBEM falls back to the bid's own. In the qualification column
        // only 'A' is renamed to 'H'; another status passes as it is and a null stays null.
        col << QStringLiteral("F.CODIF") << QStringLiteral("F.NOME")
            << tipoDocumento(QStringLiteral("F")) + QStringLiteral(" AS TP_DOCUMENTO_LICITANTE")
            << QStringLiteral("F.AUDESP_NUMERO AS NR_DOCUMENTO_LICITANTE")
            << QStringLiteral("CASE WHEN COALESCE(CPROF.SUBEM, CPRO.SUBEM) = '1' THEN 'C' ELSE 'D' END AS "
                              "TP_RESULTADO_PROPOSTA")
            << lote + QStringLiteral(" AS NR_LOTE") << QStringLiteral("L.OBRA")
            << nivel + QStringLiteral(" AS TP_NIVEL_JULGAMENTO")
            << QStringLiteral("CASE WHEN A.STATUS = 'A' THEN 'H' ELSE A.STATUS END AS TP_RESULTADO_HABILITACAO")
            << QStringLiteral("L.DTENV AS DT_HOMOLOGACAO");
        // Branch C prefers the registered lote description here, whereas the lote file builds it
        // from the product. For items, TP_RESULTADO_LOTE is not printed by linhaItemProp, yet it
        // takes part in the grouping, so two rows that differ only in it remain two lines.
        if (!item)
            col << porRamo(QStringLiteral("COALESCE(LO.DESCR, 'Proposta para todos os itens')"),
                           QStringLiteral("LO.DESCR"),
                           QStringLiteral("COALESCE(LO.DESCR, TRIM(COALESCE(P.DISC1, '') || ' ' || "
                                          "COALESCE(P.UNID1, '')))")) +
                       QStringLiteral(" AS DS_LOTE")
                << total + QStringLiteral(" AS VL_TOTAL_LOTE");
        else
            col << QStringLiteral("TRIM(CASE WHEN COALESCE(S.ADJUDICADO, 'N') = 'S' THEN 'A' WHEN "
                                  "COALESCE(S.ACEITO, 'D') = 'N' THEN 'N' ELSE '' END) AS TP_RESULTADO_LOTE")
                << nrItem + QStringLiteral(" AS NR_ITEM") << dsItem + QStringLiteral(" AS DS_ITEM")
                << unidade + QStringLiteral(" AS SG_UNIDADE_MEDIDA") << orcamento + QStringLiteral(" AS TP_ORCAMENTO")
                << QStringLiteral("L.DATAE AS DT_REF_VALOR_ESTIMADO")
                << (a || b ? QStringLiteral("COALESCE(CPROF.VATOF, CPRO.VATO1)")
                           : QStringLiteral("COALESCE(SUM(CPROF.VAUNF), SUM(CPRO.VAUN1))")) +
                       QStringLiteral(" AS VL_UNITARIO")
                << total + QStringLiteral(" AS VL_TOTAL_ITEM")
                << soma.arg(QStringLiteral("CPRO.PERC_BDI")) + QStringLiteral(" AS PC_BDI")
                << soma.arg(QStringLiteral("CPRO.PERC_ENCSOC")) + QStringLiteral(" AS PC_ENCARGOS_SOCIAIS");
    }

    // The inner joins decide what can appear at all: an item without a detail row, or a
    // procurement without a session, is in none of the files. Only the highest session counts. A
    // procurement with two send rows is met twice, and outside the grouped bids DISTINCT folds
    // them again unless their FASE differs.
    QString s = QStringLiteral("SELECT DISTINCT ") + col.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM CADPROLIC I "
                               "INNER JOIN CADPROLIC_DETALHE IDX ON IDX.NUMLIC = I.NUMLIC AND IDX.ITEM_CADPROLIC = I.ITEM "
                               "INNER JOIN CADLIC L ON L.NUMLIC = I.NUMLIC "
                               "INNER JOIN CADLICITACAO Z ON Z.NUMLIC = L.NUMLIC "
                               "INNER JOIN CADLIC_SESSAO SS ON SS.NUMLIC = I.NUMLIC AND SS.SESSAO = (SELECT "
                               "MAX(x.SESSAO) FROM CADLIC_SESSAO x WHERE x.NUMLIC = I.NUMLIC) ");
    // Bids need a status row, while the lote and item files keep an item without one, with nulls
    // for S. Branch A ties S to the session alone, so each item meets each status row of it.
    // Branch B ties by lote; an unmatched item has a null S.LOTELIC there and is then dropped by
    // the WHERE clause.
    s += (prop ? QStringLiteral("INNER") : QStringLiteral("LEFT")) +
         QStringLiteral(" JOIN CADPRO_STATUS S ON S.NUMLIC = SS.NUMLIC AND S.SESSAO = SS.SESSAO") +
         porRamo(QString(), QStringLiteral(" AND S.LOTELIC = I.LOTELIC"), QStringLiteral(" AND S.ITEM = I.ITEM"));
    // A bid is the starting point and its final price is optional, so a final without a bid never
    // reaches the bid files. The count query joins the bids but selects none of their columns, so
    // the extra rows vanish under DISTINCT. In the data query COMP '3' accepts just the final with
    // SUBEM 1, other values accept each final, and a null COMP matches none because both tests are
    // unknown.
    if (prop)
        s += QStringLiteral(" INNER JOIN CADPRO_PROPOSTA CPRO ON CPRO.NUMLIC = S.NUMLIC AND CPRO.SESSAO = S.SESSAO AND "
                            "CPRO.ITEMP = S.ITEMP LEFT JOIN CADPRO_FINAL CPROF ON CPROF.NUMLIC = CPRO.NUMLIC AND "
                            "CPROF.ULT_SESSAO = CPRO.SESSAO AND CPROF.CODIF = CPRO.CODIF AND CPROF.ITEMP = CPRO.ITEMP");
    else if (!dados)
        s += QStringLiteral(" LEFT JOIN CADPRO_PROPOSTA CPRO ON CPRO.NUMLIC = S.NUMLIC AND CPRO.SESSAO = S.SESSAO AND "
                            "CPRO.ITEMP = S.ITEMP");
    else
        s += QStringLiteral(" LEFT JOIN CADPRO_FINAL CFIM ON CFIM.NUMLIC = S.NUMLIC AND CFIM.ULT_SESSAO = S.SESSAO AND "
                            "CFIM.ITEMP = S.ITEMP AND ((L.COMP = '3' AND CFIM.SUBEM = 1) OR (L.COMP <> '3'))");
    // From here on the unit matters only to the item files. A product with unit XX, or with none,
    // stays in the item file with a null unit through the LEFT JOIN, but the INNER JOIN of the
    // bids removes it. 'KG ' still finds 'KG', since trailing blanks do not count.
    s += QStringLiteral(" INNER JOIN CADEST P ON P.CADPRO = I.CADPRO");
    if (arq == Arquivo::Item)
        s += QStringLiteral(" LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = P.UNID1");
    else if (arq == Arquivo::ItemProp)
        s += QStringLiteral(" INNER JOIN CADUNIMEDIDA U ON U.SIGLA = P.UNID1");
    // The text ends in an open AND that one of the two conditions below must complete.
    s += QStringLiteral(" LEFT JOIN CADLOTELIC LO ON LO.NUMLIC = I.NUMLIC AND LO.LOTELIC = I.LOTELIC"
                        " LEFT JOIN CADPROLIC_DETALHE LID ON LID.NUMLIC = I.NUMLIC AND LID.ITEM_CADPROLIC = I.ITEM"
                        " LEFT JOIN VCADORC CF ON CF.ID_CADORC = LID.ID_CADORC AND CF.ITEM = LID.ITEMORC AND ");
    // Global procurements take one survey winner for all their lines, and only from a released
    // survey; otherwise each line has its own winner. FIRST 1 has no order, so the rows must not
    // let the pick matter: gera offers the same supplier at 5 on every line of a survey.
    if (!prop && dados && (a || b))
        s += QStringLiteral("CF.CODIF = (SELECT FIRST 1 CFAUX.GANHOU FROM VCADORC CFAUX INNER JOIN CADORC COAUX ON "
                            "COAUX.ID_CADORC = CFAUX.ID_CADORC WHERE COAUX.NUMLIC = L.NUMLIC AND "
                            "(COAUX.LIBERADO_TELA = 'L') AND CFAUX.CODIF = CFAUX.GANHOU AND "
                            "(CAST(CFAUX.VLRUNI AS NUMERIC(18,5)) > 0))");
    else
        s += QStringLiteral("(CAST(CF.VLRUNI AS NUMERIC(18,5)) > 0) AND CF.CODIF = CF.GANHOU");
    // The supplier is sought in three steps: the lowest active CODIF holding a final with SUBEM 1
    // for this ITEMP, then the lowest active CODIF, then the survey's winner. With active bidders
    // 2 and 5 the result is 5 if only 5 has such a final, and 2 if neither has. A null STATUS
    // counts as active.
    if (!prop)
        s += QStringLiteral(
            " LEFT JOIN PROLICS PS ON PS.NUMLIC = I.NUMLIC AND PS.CODIF = (SELECT MIN(x.CODIF) FROM PROLICS x "
            "WHERE x.NUMLIC = I.NUMLIC AND COALESCE(x.STATUS, 'A') = 'A')"
            " LEFT JOIN PROLICS PS1 ON PS1.NUMLIC = I.NUMLIC AND PS1.CODIF = (SELECT MIN(x.CODIF) FROM PROLICS x "
            "WHERE x.NUMLIC = I.NUMLIC AND COALESCE(x.STATUS, 'A') = 'A' AND EXISTS (SELECT 1 FROM CADPRO_FINAL cpf "
            "WHERE cpf.NUMLIC = x.NUMLIC AND cpf.ULT_SESSAO = x.SESSAO AND cpf.CODIF = x.CODIF AND "
            "cpf.ITEMP = S.ITEMP AND cpf.SUBEM = 1))"
            " LEFT JOIN DESFOR F ON F.CODIF = COALESCE(PS1.CODIF, COALESCE(PS.CODIF, CF.CODIF))");
    else
        s += QStringLiteral(" LEFT JOIN DESFOR F ON F.CODIF = COALESCE(CPROF.CODIF, CPRO.CODIF)");
    s += QStringLiteral(" LEFT JOIN CADORC SOL ON SOL.ID_CADORC = LID.ID_CADORC"
                        " LEFT JOIN DESDIS FI ON FI.FICHA = I.FICHA");
    // This row gives the bidder's status, qualification and identification in the last session. It
    // depends on F, so it must be joined after it, and being optional it may leave all of them
    // null.
    if (prop)
        s += QStringLiteral(" LEFT JOIN PROLICS A ON A.NUMLIC = SS.NUMLIC AND A.SESSAO = SS.SESSAO AND "
                            "A.CODIF = F.CODIF");

    // Bids are limited by DTREAL, so a null there drops them, but the year test reads DATAE in
    // every file. A procurement with DATAE on 1 April 2024 can thus have bids and no lote line.
    // The event must carry a document type and has no date limit here, unlike the one that gives
    // FASE.
    s += QStringLiteral(" WHERE (L.%1 <= %2)").arg(prop ? QStringLiteral("DTREAL") : QStringLiteral("DATAE"), kFim) +
         QStringLiteral(" AND EXISTS (SELECT x.NUMLIC FROM QORVA_EVENTO x WHERE x.TIPO = 'L' AND x.NUMLIC = "
                        "Z.NLICITACAO AND (x.TIPO_DOCUMENTO IS NOT NULL AND x.TIPO_DOCUMENTO <> ''))"
                        " AND (Z.ENVIOU_TCE IS NULL OR Z.ENVIOU_TCE <> 'S')"
                        " AND EXTRACT(YEAR FROM L.DATAE) >= '2024' AND ");
    // A and B both need a status row that names no item, then part on its lote being empty or
    // filled. In A the COALESCE also lets through an item without a status row. A null DISCR7
    // belongs to branch C, as does a text without GLOBAL.
    s += a || b ? QStringLiteral("(COALESCE(L.DISCR7, '') LIKE '%GLOBAL%') AND (COALESCE(S.ITEM, -1) = -1) AND ") +
                      (a ? QStringLiteral("(COALESCE(S.LOTELIC, '') = '')")
                         : QStringLiteral("(COALESCE(S.LOTELIC, '') <> '')"))
                : QStringLiteral("(COALESCE(L.DISCR7, '') NOT LIKE '%GLOBAL%')");
    // Inactive bidders ('I') pass as well, and a null STATUS counts as 'A'. The row may be from
    // another session than the last, since SESSAO is not compared.
    if (prop)
        s += QStringLiteral(" AND EXISTS (SELECT x.CODIF FROM PROLICS x WHERE x.NUMLIC = L.NUMLIC AND x.CODIF = F.CODIF "
                            "AND COALESCE(x.STATUS, 'A') IN ('A', 'I'))");
    s += QStringLiteral(" AND (L.EMPRESA = 1)");
    if (prop) {
        // The numbers 10, 11 and 13 are PRD, PRI and RPO in modalidade, and a null ESPECIETCE is
        // dropped too, because NOT IN is then unknown. A bidder with an IDENTIFIC is accepted only
        // in number 4, CNV: 'Outro' passes there and is refused under 8. A null IDENTIFIC passes
        // in both.
        s += QStringLiteral(" AND L.ESPECIETCE NOT IN (10, 11, 13) AND ((L.ESPECIETCE IN (04) AND UPPER(A.IDENTIFIC) "
                            "<> 'CONVIDADO E NÃO PARTICIPANTE') OR (A.IDENTIFIC IS NULL))");
        // Only branch A drops inactive or unqualified bidders; in B and C they keep their lines.
        if (a)
            s += QStringLiteral(" AND COALESCE(A.STATUS, 'A') <> 'I' AND COALESCE(A.HABILITADO, 'S') <> 'N'");
        if (!a && !b) {
            // The positions cover each column that is not an aggregate. The lote bids have 15,
            // ending with DS_LOTE, and the item bids 20, ending with DT_REF_VALOR_ESTIMADO; the
            // sums follow them.
            QStringList g;
            for (int i = 1; i <= (item ? 20 : 15); ++i)
                g << QString::number(i);
            s += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
        }
    }
    return s;
}

QString uniao(Arquivo arq, bool dados)
{
    // Plain UNION, not UNION ALL, so a row that two branches produce alike is kept once, as
    // DISTINCT does inside a branch.
    return ramo(arq, 'A', dados) + QStringLiteral(" UNION ") + ramo(arq, 'B', dados) + QStringLiteral(" UNION ") +
           ramo(arq, 'C', dados);
}

// The file's statements: its lines' rows and (lote and item files) the
// count that heads it.
QString consulta(Arquivo arq)
{
    // The select order below is a contract with the linha functions. SQL positions count from 1
    // and the record's from 0, so the fifteenth column of the lote file, the estimate, is read as
    // field 14.
    switch (arq) {
    // The lote is ordered as a number, so 10 comes after 2, and '1' and '01' tie. The estimate,
    // position 15, comes next and ascending: esperadas keeps the first row of a key, so this order
    // chooses the written line.
    case Arquivo::Lote:
        return QStringLiteral(
                   "SELECT NR_LICITACAO, ANO_LICITACAO, PROCLIC, CODIF, NOME, CD_TIPO_MODALIDADE, TP_DOCUMENTO, "
                   "NR_DOCUMENTO, TP_RESULTADO_LOTE, NR_LOTE, FASE, DS_LOTE, TP_NIVEL_JULGAMENTO, "
                   "TP_BENEFICIO_MICRO_EPP, SUM(VL_ESTIMADO), SUM(VL_HOMOLOGADO) FROM (") +
               uniao(arq, true) +
               QStringLiteral(") AS TB GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 "
                              "ORDER BY CD_TIPO_MODALIDADE, ANO_LICITACAO, NR_LICITACAO, CAST(NR_LOTE AS INTEGER), "
                              "15, 10, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 16");
    // The item file sorts the total estimate downwards, so the line kept for a key is the one with
    // the largest estimate, the reverse of the lote file. Positions 19, 20 and 23 to 27 are sums,
    // which is why GROUP BY skips them.
    case Arquivo::Item:
        return QStringLiteral(
                   "SELECT NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_DOCUMENTO, NR_DOCUMENTO, "
                   "TP_RESULTADO_LOTE, NR_LOTE, NR_ITEM, DS_ITEM, OBRA, DT_REF_VALOR_ESTIMADO, SG_UNIDADE_MEDIDA, "
                   "PROCLIC, CODIF, NOME, TP_ORCAMENTO, CAST(QT_ITENS AS NUMERIC(18,4)), TP_BENEFICIO_MICRO_EPP, "
                   "SUM(VL_UNITARIO_ESTIMADO), SUM(VL_TOTAL_ESTIMADO), FASE, TP_NIVEL_JULGAMENTO, "
                   "SUM(VL_TOTAL_HOMOLOGADO), SUM(PC_BDI_ESTIMADO), SUM(PC_BDI_HOMOLOGADO), "
                   "SUM(PC_ENCARGOS_SOCIAIS_ESTIMADO), SUM(PC_ENCARGOS_SOCIAIS_HOMOLOGADO) FROM (") +
               uniao(arq, true) +
               QStringLiteral(") AS TB GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22 "
                              "ORDER BY CD_TIPO_MODALIDADE, ANO_LICITACAO, NR_LICITACAO, CAST(NR_LOTE AS INTEGER), "
                              "CAST(NR_ITEM AS INTEGER), SUM(TB.VL_TOTAL_ESTIMADO) DESC, 7, 8, 13, 14, 4, 5, 6, 9, "
                              "10, 11, 12, 15, 16, 17, 18, 21, 22, 19, 23, 24, 25, 26, 27");
    // Bids are not grouped again, and each row is a line. The ORDER BY of both bid files names all
    // their columns, so no tie between different rows is left open. The lote is sorted as text
    // here, with '10' before '2'.
    case Arquivo::LoteProp:
        return QStringLiteral("SELECT NR_LICITACAO, ANO_LICITACAO, PROCLIC, CODIF, NOME, CD_TIPO_MODALIDADE, "
                              "TP_DOCUMENTO_LICITANTE, NR_DOCUMENTO_LICITANTE, TP_RESULTADO_PROPOSTA, NR_LOTE, OBRA, "
                              "DS_LOTE, TP_NIVEL_JULGAMENTO, TP_RESULTADO_HABILITACAO, DT_HOMOLOGACAO, VL_TOTAL_LOTE "
                              "FROM (") +
               uniao(arq, true) +
               QStringLiteral(") ORDER BY 6, 2, 1, 3, 10, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16");
    case Arquivo::ItemProp:
        return QStringLiteral("SELECT NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_DOCUMENTO_LICITANTE, "
                              "NR_DOCUMENTO_LICITANTE, TP_RESULTADO_LOTE, NR_LOTE, NR_ITEM, DS_ITEM, "
                              "TP_RESULTADO_PROPOSTA, OBRA, DT_REF_VALOR_ESTIMADO, SG_UNIDADE_MEDIDA, PROCLIC, CODIF, "
                              "NOME, TP_ORCAMENTO, TP_NIVEL_JULGAMENTO, TP_RESULTADO_HABILITACAO, DT_HOMOLOGACAO, "
                              "VL_UNITARIO, VL_TOTAL_ITEM, PC_BDI, PC_ENCARGOS_SOCIAIS FROM (") +
               uniao(arq, true) +
               QStringLiteral(") ORDER BY 3, 2, 1, 14, 7, 8, 15, 4, 5, 6, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, "
                              "22, 23, 24");
    }
    return {};
}

QString contagem(Arquivo arq)
{
    // The count has wider groups than the key by which esperadas drops lines. Two groups of one
    // lote with different descriptions count as two and still give one line, so the header need
    // not equal the number of lines. The bid files have no count query and must not be passed
    // here.
    if (arq == Arquivo::Lote)
        return QStringLiteral("SELECT COUNT(*) FROM (SELECT NR_LICITACAO, ANO_LICITACAO, PROCLIC, CD_TIPO_MODALIDADE, "
                              "TP_RESULTADO_LOTE, NR_LOTE, DS_LOTE, SUM(VL_ESTIMADO) AS VL, FASE FROM (") +
               uniao(arq, false) + QStringLiteral(") AS TB GROUP BY 1, 2, 3, 4, 5, 6, 7, 9)");
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, "
                          "TP_RESULTADO_LOTE, NR_LOTE, NR_ITEM, DS_ITEM, OBRA, DT_REF_VALOR_ESTIMADO, "
                          "SG_UNIDADE_MEDIDA, PROCLIC, TP_ORCAMENTO, QT_ITENS, SUM(VL_UNITARIO_ESTIMADO) AS VU, "
                          "SUM(VL_TOTAL_ESTIMADO) AS VT, FASE, TP_NIVEL_JULGAMENTO FROM (") +
           uniao(arq, false) + QStringLiteral(") AS TB GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17)");
}

// --- The lines, as the files' record tables give them (layout 1.4A). ---

// Listed: the value without any blank is part of the list; never when empty.
bool listado(const QString &v, const char *lista)
{
    // The test looks for a piece of text, not for a whole entry, and heeds case: 'ADH ' is found
    // in "ADH" and 'adh' is not. The empty check is needed because an empty text is contained in
    // any list.
    QString s = v;
    s.remove(QLatin1Char(' '));
    return !s.isEmpty() && QString::fromLatin1(lista).contains(s);
}
// Only outer blanks are ignored, whereas listado also removes those inside: 'A DH' passes there
// and fails here.
bool igual(const QString &v, const char *x) { return v.trimmed() == QLatin1String(x); }
bool beneficio(const QString &mod)
{
    for (const char *m : {"RIN", "CNC", "CNV", "PRE", "PRP", "RDC", "CHP", "RDE", "EST", "ESE", "TMP"})
        if (igual(mod, m))
            return true;
    return false;
}
QString valor(const db::Registro &r, int i) { return FormataDecimal(r.decimal(i), 2); }
// Turns ' 2' into 2 and '01' into 1. A text that is empty or not a number gives 0.
QString inteiro(const db::Registro &r, int i) { return QString::number(r.texto(i).trimmed().toLongLong()); }
QString data(const db::Registro &r, int i)
{
    return r.nulo(i) ? QString() : r.data(i).toString(QStringLiteral("dd/MM/yyyy"));
}
QString texto500(const QString &s)
{
    // A bar would add a field and a line break would end the line early. Each is replaced by one
    // blank, so the length stays the same and the cut at 500 falls in the same place.
    QString t = s;
    for (QChar &c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('|'))
            c = QLatin1Char(' ');
    return t.left(500);
}
QString se(bool c, const QString &v) { return c ? v : QString(); }

QString semBrancosFinais(QString s)
{
    // Only trailing blanks go, since the database ignores just those in comparisons. ' 2' and '2'
    // remain different.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Which of the spellings of a group's value (equal but for trailing blanks)
// the database hands back is its own choice: fields compare without them.
QStringList semBrancosNosCampos(const QStringList &linhas)
{
    QStringList r;
    for (const QString &l : linhas) {
        // Splitting at the bar is sound for descriptions because texto500 has already taken bars
        // out of them. Both sides pass through here, so a difference in trailing blanks alone is
        // never reported.
        QStringList campos = l.split(QLatin1Char('|'));
        for (QString &c : campos)
            c = semBrancosFinais(c);
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

QString linhaLote(const db::Registro &r)
{
    // The supplier's document has two places. For PRD, PRI and RPO it goes to fields 11 and 12 in
    // any phase; for other modes it goes to fields 9 and 10, and only once the phase is ADH.
    // Unused fields stay empty instead of being left out, so the positions hold.
    const QString mod = r.texto(5), fase = r.texto(10), nivel = r.texto(12);
    const bool direta = listado(mod, "PRD,PRI,RPO");
    const bool vencedor = listado(fase, "ADH") && !direta;
    QStringList c{r.texto(0), r.texto(1), mod, inteiro(r, 9), texto500(r.texto(11)), valor(r, 14),
                  se(igual(fase, "ADH") && !listado(mod, "CPC,RPO,PRD,PRI,MAI"), valor(r, 15)),
                  se(igual(nivel, "L") && listado(fase, "ADH") && !listado(mod, "CPC,MAI,RPO,PRD,PRI,CPP"), r.texto(8)),
                  se(vencedor, r.texto(6)), se(vencedor, r.texto(7)), se(direta, r.texto(6)), se(direta, r.texto(7)),
                  se(igual(nivel, "L") && beneficio(mod), r.texto(13)), QString(), QString()};
    return c.join(QLatin1Char('|'));
}

QString linhaItem(const db::Registro &r)
{
    // The field numbers follow the item select of consulta, where the phase is field 20 and the
    // mode field 2, not the places they have in the lote file.
    const QString mod = r.texto(2), fase = r.texto(20), nivel = r.texto(21);
    // Reference date, percentages and price source are written only for works. The comparison does
    // not trim, so it is stricter than igual.
    const bool obra = r.texto(9) == QLatin1String("S");
    const bool homologado = igual(fase, "ADH") && !listado(mod, "CPC,RPO,PRD,PRI,MAI");
    const bool direta = listado(mod, "PRD,PRI,RPO");
    const bool vencedor = listado(fase, "ADH") && !direta;
    // A quantity of zero has no awarded unit value.
    const Decimal qt = r.decimal(16);
    // The awarded unit value is the summed total over the quantity, rounded at two places with
    // halves away from zero: 33.33 over 2.5 is 13.332 and gives 13,33. It is worked out for each
    // row, but se prints it only when the item counts as awarded.
    const QString unitario =
        qt.zero() ? QString()
                    : FormataDecimal(r.decimal(22).dividido(qt, 2, Arredondamento::MetadeLongeDoZero), 2);
    QStringList c{r.texto(0), r.texto(1), mod, inteiro(r, 6), inteiro(r, 7), inteiro(r, 7), texto500(r.texto(8)),
                  valor(r, 16), r.texto(11), valor(r, 18), valor(r, 19), se(obra, data(r, 10)),
                  se(obra, valor(r, 23)), se(obra, valor(r, 25)), se(obra, QStringLiteral("1")),
                  se(obra, QStringLiteral("COTACAO")), se(igual(nivel, "I") && homologado, r.texto(5)),
                  se(homologado, unitario), se(homologado, valor(r, 22)), se(obra, valor(r, 24)),
                  se(obra, valor(r, 26)), r.texto(15), QString(), QString(), se(vencedor, r.texto(3)),
                  se(vencedor, r.texto(4)), se(direta, r.texto(3)), se(direta, r.texto(4)),
                  se(igual(nivel, "I") && beneficio(mod), r.texto(17)), QString(), QString()};
    return c.join(QLatin1Char('|'));
}

QString linhaLoteProp(const db::Registro &r)
{
    // Date, result and qualification are given only for rows judged by lote. CPC gets the date and
    // no result; modes outside the list get the result and no date; MAI gets neither. The document
    // number goes through TIRACARACTERTCE here, while linhaLote prints it as stored.
    const QString mod = r.texto(5), nivel = r.texto(12);
    const bool porLote = igual(nivel, "L");
    QStringList c{r.texto(0), r.texto(1), mod, r.texto(6), TIRACARACTERTCE(r.texto(7)), inteiro(r, 9),
                  se(r.texto(10) == QLatin1String("S"), QStringLiteral("0,00")), valor(r, 15), QString(),
                  se(porLote && igual(mod, "CPC"), data(r, 14)),
                  se(porLote && !listado(mod, "CPC,MAI,RPO,PRD,PRI"), r.texto(8)), QString(), se(porLote, r.texto(13))};
    return c.join(QLatin1Char('|'));
}

QString linhaItemProp(const db::Registro &r)
{
    // The same rules as for the lote bids, with level 'I' as the condition, so the rows of
    // branches A and B leave these fields empty. The two percentages depend on the work flag
    // alone.
    const QString mod = r.texto(2), nivel = r.texto(17);
    const bool porItem = igual(nivel, "I");
    const bool obra = r.texto(10) == QLatin1String("S");
    QStringList c{r.texto(0), r.texto(1), mod, r.texto(3), TIRACARACTERTCE(r.texto(4)), inteiro(r, 6), inteiro(r, 7),
                  se(obra, valor(r, 22)), se(obra, QStringLiteral("0,00")), se(obra, valor(r, 23)), valor(r, 20),
                  valor(r, 21), QString(), se(porItem && igual(mod, "CPC"), data(r, 19)),
                  se(porItem && !listado(mod, "CPC,MAI,RPO,PRD,PRI"), r.texto(9)), QString(), se(porItem, r.texto(18))};
    return c.join(QLatin1Char('|'));
}

// --- The generated rows. ---

class Gerador {
public:
    // All draws come from this one engine, so adding, removing or moving a draw changes each row
    // generated after it. A seed gives the same rows again only with the same standard library,
    // since the distributions are not fixed by the standard.
    explicit Gerador(unsigned semente) : rng_(semente) {}

    template <typename T>
    const T &um(const std::vector<T> &v)
    {
        // The list must not be empty, or size() - 1 would wrap round to a huge index. A value
        // written twice in a list is drawn twice as often.
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng_)];
    }
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

private:
    std::mt19937 rng_;
};

// UTF-8 matters for the accented identification text below.
Valor t(const char *s) { return QString::fromUtf8(s); }
// Going through text keeps 33.33 exact, where a double would not.
Valor d(const char *s) { return Valor(Decimal::deTexto(QString::fromLatin1(s))); }
Valor dia(int a, int m, int dd) { return QDate(a, m, dd); }

// Inserts the rows of one seed in one transaction.
void gera(db::Conexao &db, unsigned semente, int licitacoes)
{
    Gerador g(semente);
    db::Transacao tr(db);
    // Each row's statement with its values (kinds differ from row to row: a
    // null, a text, a date).
    struct Insercao {
        // A reference, so a prepared insertion must not outlive the connection given to gera.
        db::Conexao &db;
        QString sql;
        void executa(const db::Valores &valores) { db.executa(db::Sql(sql, valores)); }
    };
    auto comando = [&](const char *sql) { return std::make_unique<Insercao>(Insercao{db, QString::fromUtf8(sql)}); };
    auto desfor =
        comando("INSERT INTO DESFOR (CODIF, NOME, CODTIP, ESTRANGEIRO, AUDESP_NUMERO) VALUES (?, ?, ?, ?, ?)");
    const std::vector<Valor> nomes{t("ALFA"), t("ALFA "), t("alfa"), t(""), Nulo{}};
    const std::vector<Valor> codtip{t("01"), t("02"), t("01"), Nulo{}, t("1")};
    const std::vector<Valor> estrangeiro{t("N"), Nulo{}, t("S"), t("N")};
    const std::vector<Valor> audesp{t("11222333000181"), t("11.222.333/0001-81 "), t(""), Nulo{}, t("123 "),
                                    t("0123")};
    // Suppliers are numbered 1 to 8, and the bidder loop and the survey winner further down use
    // the same range.
    for (int f = 1; f <= 8; ++f)
        desfor->executa({qint64(f), g.um(nomes), g.um(codtip), g.um(estrangeiro), g.um(audesp)});

    // Products whose description and unit differ only by blanks and case,
    // a unit with no register row (XX) and one registered with blanks.
    db.executa(QStringLiteral(
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) SELECT 'P1', 'ARROZ', 'KG', 'M' FROM RDB$DATABASE UNION ALL "
        "SELECT 'P2', 'ARROZ ', 'KG ', 'S' FROM RDB$DATABASE UNION ALL SELECT 'P3', 'arroz', 'UN', NULL FROM "
        "RDB$DATABASE UNION ALL SELECT 'P4', '', NULL, 'S' FROM RDB$DATABASE UNION ALL SELECT 'P5', NULL, 'CX', 'M' "
        "FROM RDB$DATABASE UNION ALL SELECT 'P6', 'FEIJAO', 'XX', 'M' FROM RDB$DATABASE"));
    db.executa(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, SIGLA_TCE) SELECT 'KG', 'KG' FROM RDB$DATABASE "
                              "UNION ALL SELECT 'UN', 'UN ' FROM RDB$DATABASE UNION ALL SELECT 'CX', NULL FROM "
                              "RDB$DATABASE"));

    auto cadlic = comando("INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR7, OBRA, COMP, "
                          "MICROEMPRESA, DATAE, DTREAL, DTENV, EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto cadlicitacao = comando("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) VALUES (?, ?, ?)");
    auto evento = comando("INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, "
                          "DT_EVENTO, SQ_EVENTO) VALUES (?, ?, ?, ?, ?, 'PUB', ?, ?)");
    auto sessao = comando("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (?, ?)");
    auto item = comando("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, VATOMED1, PERC_BDI, "
                        "PERC_ENCSOC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto detalhe = comando("INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC, ID_CADORC, ITEMORC) "
                           "VALUES (?, ?, ?, ?)");
    auto lote = comando("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (?, ?, ?)");
    auto status = comando("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM, LOTELIC, ACEITO, ADJUDICADO) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
    auto prolics = comando("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, HABILITADO, IDENTIFIC) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
    auto final = comando("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF, VAUNF, PERC_BDI, "
                         "PERC_ENCSOC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto proposta = comando("INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM, "
                            "PERC_BDI, PERC_ENCSOC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto cadorc = comando("INSERT INTO CADORC (ID_CADORC, NUMLIC, LIBERADO_TELA) VALUES (?, ?, ?)");
    auto preco = comando("INSERT INTO CADORC_PRECO (ID_CADORC, ITEM, CODIF, VLRUNI) VALUES (?, ?, ?, ?)");

    // The choices are few on purpose of collision: hundreds of procurements share six numbers and
    // four years, so rows of different procurements meet in one group. The selection shows no
    // NUMLIC, and '7' and '7 ' fall together while '07' stays apart.
    const std::vector<Valor> numpro{t("7"), t("7 "), t("07"), t("8"), t(""), Nulo{}};
    const std::vector<Valor> ano{qint64(2024), qint64(2024), qint64(2023), Nulo{}};
    const std::vector<Valor> proclic{t("P1"), t("P1 "), t("p1"), t("P2"), Nulo{}};
    // These reach the special cases of the statements: 4 is CNV, 5 is CPC, 7 is MAI, 10 is PRD and
    // 16 is CPP. 30 and null have no code.
    const std::vector<Valor> especie{qint64(8), qint64(8), qint64(2), qint64(4), qint64(5), qint64(1),
                                     qint64(7), qint64(10), qint64(16), qint64(30), Nulo{}};
    const std::vector<Valor> discr7{t("MENOR PRECO GLOBAL"), t("MENOR PRECO GLOBAL"), t("MENOR PRECO POR ITEM"),
                                    t("menor preco global"), Nulo{}, t("")};
    const std::vector<Valor> obra{t("S"), t("N"), Nulo{}};
    const std::vector<Valor> comp{t("3"), t("3"), t("5"), t("6"), t("7"), Nulo{}};
    const std::vector<Valor> micro{t("0"), t("1"), t("2"), Nulo{}};
    // The first and last day of the window, the days just outside it.
    const std::vector<Valor> datae{dia(2024, 1, 1), dia(2024, 3, 31), dia(2024, 2, 15), dia(2024, 2, 15),
                                   dia(2024, 4, 1), dia(2023, 12, 31)};
    const std::vector<Valor> dtreal{QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                                    QDateTime(QDate(2024, 3, 31), QTime(0, 0)),
                                    QDateTime(QDate(2024, 3, 31), QTime(10, 0)),
                                    QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QDateTime(QDate(2024, 2, 1), QTime(9, 0)),
                                    Nulo{}};
    const std::vector<Valor> enviou{Nulo{}, Nulo{}, Nulo{}, t("N"), t("S"), t("s")};
    const std::vector<Valor> tipoDoc{t("EDI"), t("EDI"), t("EDI"), t(""), Nulo{}};
    const std::vector<Valor> fase{t("ADH"), t("ADH "), t("ADH"), t("INT"), t("HAB"), Nulo{}, t("adh")};
    const std::vector<Valor> dataEvento{dia(2024, 1, 1), dia(2024, 3, 31), dia(2024, 4, 1), dia(2024, 2, 10)};
    const std::vector<Valor> lotelic{Nulo{}, t("1"), t("1 "), t("01"), t("2"), t(" 2")};
    // Position i holds item number i, and position 0 holds null. The status rows use the item
    // number as an index here, so the list must reach the largest number of items drawn, which is
    // 6.
    const std::vector<Valor> numeros{Nulo{}, qint64(1), qint64(2), qint64(3), qint64(4), qint64(5), qint64(6)};
    // Position 0 must stay null, because the status rows of procurements judged by item point at
    // it.
    const std::vector<Valor> loteStatus{Nulo{}, t(""), t("1"), t("1 "), t("2"), t("01")};
    const std::vector<Valor> produto{t("P1"), t("P2"), t("P3"), t("P4"), t("P5"), t("P6")};
    const std::vector<Valor> quant{d("1"), d("2.5"), d("0"), Nulo{}, d("3")};
    const std::vector<Valor> unit{d("1.2345"), d("10"), Nulo{}};
    const std::vector<Valor> total{d("10"), d("20.5"), d("0.01"), Nulo{}, d("33.33")};
    const std::vector<Valor> perc{Nulo{}, d("20"), d("10.5")};
    const std::vector<Valor> descr{t("Carnes"), t("Carnes "), t("carnes"), t(""), Nulo{}};
    const std::vector<Valor> aceito{Nulo{}, t("D"), t("F"), t("S"), t("N")};
    const std::vector<Valor> adjudicado{t("S"), t("N"), Nulo{}};
    const std::vector<Valor> statusLic{t("A"), t("A"), t("I"), Nulo{}};
    const std::vector<Valor> habilitado{t("S"), t("N"), Nulo{}, Nulo{}};
    const std::vector<Valor> identific{Nulo{}, Nulo{}, t("Convidado e não participante"), t("Outro")};
    const std::vector<Valor> subem{qint64(1), qint64(0), Nulo{}};
    const std::vector<Valor> vatof{d("100"), d("50"), d("33.33"), Nulo{}, d("50")};
    const std::vector<Valor> vaunf{d("1.5"), Nulo{}, d("2.3333")};

    int codEvento = 0;
    for (int n = 1; n <= licitacoes; ++n) {
        const qint64 numlic = n;
        const Valor disc = g.um(discr7);
        // This has to agree with the LIKE '%GLOBAL%' of ramo, upper case included, or the status
        // rows would have the wrong shape for the branch that reads them. A null is not global.
        const bool global = std::holds_alternative<QString>(disc) &&
                            std::get<QString>(disc).contains(QLatin1String("GLOBAL"));
        cadlic->executa({numlic, g.um(numpro), g.um(ano), g.um(proclic), g.um(especie), disc, g.um(obra), g.um(comp),
                         g.um(micro), g.um(datae), g.um(dtreal), g.chance(0.7) ? dia(2024, 3, 10) : Valor(Nulo{}),
                         g.chance(0.85) ? qint64(1) : qint64(2)});
        // A procurement may have two send rows, each with its events.
        const int envios = g.chance(0.1) ? 2 : 1;
        for (int e = 0; e < envios; ++e) {
            // Send numbers start at 1001 and 2001, apart from NUMLIC, and stay unique up to 1000
            // procurements. Events are tied to this number, as the statements join them through
            // NLICITACAO.
            const qint64 nlic = 1000 * (e + 1) + n;
            // The second send row always has a null ENVIOU_TCE, so a procurement whose first one
            // is 'S' can still be selected through it.
            cadlicitacao->executa({nlic, numlic, e == 0 ? g.um(enviou) : Valor(Nulo{})});
            const int eventos = g.entre(0, 4);
            for (int k = 0; k < eventos; ++k)
                evento->executa({qint64(++codEvento), g.chance(0.9) ? t("L") : t("C"), nlic, g.um(tipoDoc),
                                 g.um(fase), g.um(dataEvento), qint64(k + 1)});
        }
        // One procurement in six has no session, one in six has one and the other two thirds have
        // two. Without a session nothing is written, and with two only the rows of the second
        // should show.
        const int sessoes = g.entre(0, 2) == 0 ? g.entre(0, 1) : 2;
        for (int s = 1; s <= sessoes; ++s)
            sessao->executa({numlic, qint64(s)});
        // A released survey whose winner is one supplier for every line.
        const bool comPesquisa = g.chance(0.3);
        const qint64 ganhador = g.entre(1, 8);
        if (comPesquisa)
            cadorc->executa({numlic, numlic, g.chance(0.8) ? t("L") : t("N")});
        const int itens = g.entre(1, 6);
        for (int i = 1; i <= itens; ++i) {
            item->executa({numlic, qint64(i), g.um(lotelic), g.um(produto), g.um(quant), g.um(unit), g.um(total),
                           g.um(perc), g.um(perc)});
            // About one item in twelve has no detail row and so must be missing from every file.
            if (g.chance(0.92))
                detalhe->executa({numlic, qint64(i), comPesquisa ? Valor(numlic) : Valor(Nulo{}), qint64(i)});
            if (comPesquisa) {
                preco->executa({numlic, qint64(i), ganhador, d("5")});
                // The rival is always another supplier: 3 gives 4, and 8 wraps to 1. Its price of
                // 0 tests the condition that a price must be above zero.
                if (g.chance(0.5))
                    preco->executa({numlic, qint64(i), ganhador % 8 + 1, g.chance(0.5) ? d("7") : d("0")});
            }
        }
        for (const char *l : {"1", "2", "01"})
            if (g.chance(0.5))
                lote->executa({numlic, t(l), g.um(descr)});
        // Bidders of each session, and the award rows of each session with
        // the bids and final prices of its bidders.
        for (int s = 1; s <= sessoes; ++s) {
            // Collected per session, so that bids and finals come only from suppliers registered
            // as bidders in that same session.
            std::vector<qint64> licitantes;
            for (qint64 f = 1; f <= 8; ++f)
                if (g.chance(0.35)) {
                    licitantes.push_back(f);
                    prolics->executa({numlic, qint64(s), f, g.um(statusLic), g.um(habilitado), g.um(identific)});
                }
            // Each status row's ITEM and LOTELIC, as positions in numeros and loteStatus.
            std::vector<std::pair<std::size_t, std::size_t>> linhas;
            if (global) {
                // One to three status rows, which may repeat a lote. One in ten names item 1, and
                // the global branches must then refuse it.
                const int m = g.entre(1, 3);
                for (int k = 0; k < m; ++k)
                    linhas.emplace_back(g.chance(0.1) ? 1 : 0, std::size_t(g.entre(0, int(loteStatus.size()) - 1)));
            } else {
                for (int i = 1; i <= itens; ++i) {
                    // About 10% of the items get no status row, 9% get two and the rest one.
                    // Without a row the item stays in the lote and item files but has no bids;
                    // with two it appears under two lotes.
                    const int vezes = g.chance(0.1) ? 0 : g.chance(0.1) ? 2 : 1;
                    for (int k = 0; k < vezes; ++k)
                        linhas.emplace_back(std::size_t(i), 0);
                }
            }
            // The numbering starts again in each session, so ITEMP identifies a status row only
            // together with SESSAO.
            qint64 itemp = 0;
            for (const auto &[itemDaLinha, loteDaLinha] : linhas) {
                ++itemp;
                status->executa({numlic, qint64(s), itemp, numeros[itemDaLinha], loteStatus[loteDaLinha], g.um(aceito),
                                 g.um(adjudicado)});
                // Bids and finals are drawn independently, which gives bids without a final, for
                // the fallback to the bid's value, and finals without a bid, which only the lote
                // and item files can show.
                for (qint64 f : licitantes) {
                    if (g.chance(0.7))
                        proposta->executa({numlic, qint64(s), f, itemp, g.um(vaunf), g.um(vatof), g.um(subem),
                                           g.um(perc), g.um(perc)});
                    if (g.chance(0.5))
                        final->executa({numlic, qint64(s), f, itemp, g.um(subem), g.um(vatof), g.um(vaunf), g.um(perc),
                                        g.um(perc)});
                }
            }
        }
    }
    // The commit has to come before the program and the reference connection read the base, since
    // other connections do not see rows of an open transaction.
    tr.confirma();
}

class GruposDiferencialTest : public test::FixtureLicitaCon, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        db::Conexao db;
        db.abre(suite.caminhoDaBase(2024));
        // The rows must be in place before the request is executed below, as the files are
        // produced from them. Each seed goes through SetUp on its own, with 200 procurements.
        gera(db, GetParam(), 200);
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraLote"), GeraLote);
        registro.registra(QStringLiteral("GeraItem"), GeraItem);
        registro.registra(QStringLiteral("GeraLoteProp"), GeraLoteProp);
        registro.registra(QStringLiteral("GeraItemProp"), GeraItemProp);
        executa(pedido2024());
        referencia_.abre(suite.caminhoDaBase(2024));
    }

    // The statement's lines, headed by the file's header with its count.
    QStringList esperadas(Arquivo arq, const QString &cabecalho, QString (*linha)(const db::Registro &))
    {
        const std::vector<db::Registro> rows = referencia_.consulta(consulta(arq));
        QStringList l;
        // The lote and item files write one line per key, the first row of it.
        QStringList anterior;
        // A key is compared only with the row just before it, so the ORDER BY of consulta decides
        // which rows fold into one line. The first row always passes, because the previous key
        // starts empty.
        for (const db::Registro &r : rows) {
            if (arq == Arquivo::Lote || arq == Arquivo::Item) {
                QStringList chave =
                    arq == Arquivo::Lote ? QStringList{r.texto(0), r.texto(1), r.texto(5), r.texto(9)}
                                         : QStringList{r.texto(0), r.texto(1), r.texto(2), r.texto(6), r.texto(7)};
                // Equal as the database compares them: trailing blanks do not count.
                for (QString &c : chave)
                    c = semBrancosFinais(c);
                if (chave == anterior)
                    continue;
                anterior = chave;
            }
            l << linha(r);
        }
        // The added 1 is the header line itself. The result of the count can be read without a
        // check, since COUNT(*) over a subquery always returns one row.
        const qint64 n = ehProposta(arq) ? qint64(rows.size()) + 1
                                         : referencia_.primeiro(contagem(arq))->inteiro(0) + 1;
        l.prepend(cabecalho + QString::number(n));
        return l;
    }

    void compara(const char *arquivo, Arquivo arq, QString (*linha)(const db::Registro &))
    {
        const QStringList obtidas = semBrancosNosCampos(linhas(QString::fromLatin1(arquivo)));
        // Stops this comparison before the first line is read from an empty list; the test goes on
        // with the next file.
        ASSERT_FALSE(obtidas.isEmpty());
        // The header's text up to its last bar is taken from the program's own file, so only the
        // count after it is really compared there.
        const QString cabecalho = obtidas[0].left(obtidas[0].lastIndexOf(QLatin1Char('|')) + 1);
        const QStringList esperado = semBrancosNosCampos(esperadas(arq, cabecalho, linha));
        EXPECT_GT(esperado.size(), 20) << "the seed gives too few lines to tell anything";
        // The first line that differs, with its neighbours, says more than the whole file.
        for (qsizetype i = 0; i < std::max(obtidas.size(), esperado.size()); ++i)
            if (obtidas.value(i) != esperado.value(i)) {
                std::string vizinhas;
                // Starts at 1 to leave the header out and shows up to three lines before the
                // difference and two after it.
                for (qsizetype k = std::max<qsizetype>(1, i - 3); k < i + 3; ++k)
                    vizinhas += "\n  " + obtidas.value(k).toStdString() + "\n  " +
                                esperado.value(k).toStdString() + "\n";
                ADD_FAILURE() << arquivo << " line " << i << "\n  program:   " << obtidas.value(i).toStdString()
                              << "\n  statement: " << esperado.value(i).toStdString() << "\n  lines "
                              << obtidas.size() << " and " << esperado.size()
                              << "\n  around it, the program's line above the statement's:" << vizinhas;
                return;
            }
    }

    db::Conexao referencia_;
};

// All four comparisons read the files of one program run. A failure inside compara ends only that
// call, so a single run can report one difference for each file.
TEST_P(GruposDiferencialTest, LinhasIguaisAsDaInstrucao)
{
    compara("LOTE.txt", Arquivo::Lote, linhaLote);
    compara("ITEM.txt", Arquivo::Item, linhaItem);
    compara("LOTE_PROP.txt", Arquivo::LoteProp, linhaLoteProp);
    compara("ITEM_PROP.txt", Arquivo::ItemProp, linhaItemProp);
}

INSTANTIATE_TEST_SUITE_P(Sementes, GruposDiferencialTest, ::testing::Values(11u, 2024u, 90210u));

} // namespace
