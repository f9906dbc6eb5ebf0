/*
 * Builds the procurement file from one statement and a formatter that turns each row into a line
 * of fields closed by bars. GeraLicitacao runs the statement, checks each row, formats it and sets
 * the line aside, then writes the lines once the rows have ended. The statement, the column enum
 * and the formatter are bound by position alone, so a change to one has to be carried to the
 * others. Small helpers decide the fields that depend on modality, phase, event or legal basis,
 * and give empty text where nothing applies.
 */
#include "GeradoresLicitacao.h"

#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"

namespace qorva::licitacon {

namespace {

// A bar closes a field rather than opening the next, so a literal run of bars in linhaLicitacao
// stands for that many empty fields.
const QString kSep = QStringLiteral("|");

// Columns by position, in the order ConsultaLICITACAO selects them.
enum Coluna {
    // The values count from zero while the sort positions in the statement count from one:
    // CD_TIPO_MODALIDADE is 6 here and 7 there. A column added in the middle of the SELECT shifts
    // all that follow, here and in the sort list.
    NR_LICITACAO, ANO_LICITACAO, PROCLIC, NR_PROCESSO, ANO_PROCESSO, DESCRICAO, CD_TIPO_MODALIDADE, OBRA, LICTIPO,
    FASE, EVENTO, VALOR, DTADJ, DTHOM, DT_ABERTURA, CODCOMISS, ANO_COMISSAO, TIPO, TP_DOCUMENTO_FORNECEDOR,
    NR_DOCUMENTO_FORNECEDOR, TP_NIVEL_JULGAMENTO, TP_CARACTERISTICA_OBJETO, VL_HOMOLOGADO, DT_INICIO_INSCR_CRED,
    TP_BENEFICIO_MICRO_EPP, DT_ATA_REGISTRO_PRECO, ANO_LICITACAO_ORIGINAL, NR_LICITACAO_ORIGINAL,
    NR_ATA_REGISTRO_PRECO, DT_AUTORIZACAO_ADESAO, CNPJ_ORGAO_GERENCIADOR, NM_ORGAO_GERENCIADOR, ORCAMENTO_SIGILOSO,
    MULT_ENTIDADE, TIPOOBJETO, ARTIGO_INCISO, EXECUCAO_OBRA, GARANTIA_PERC_VALOR_TCE
};

} // namespace

// The closing arguments are the sort positions (modality, year, number) and the number of selected
// columns, 38, which matches the members of Coluna. The process number and year are cut from
// PROCLIC by position: "000123/24" gives "000123" and "24", the seventh character being skipped.
// The two bound values follow the order of the question marks, end date first and lowest year
// second.
db::Sql ConsultaLICITACAO(const ContextoLicitaCon &ctx)
{
    // Built once and used twice, for the level column and for the LU or LT code worked out from
    // it, so the two cannot disagree.
    const db::Sql nivel = NivelJulgamentoSql(QStringLiteral("a"));
    // Each row once, in one sort: the 500-character description is sorted
    // once, not once to drop the repeats and again to order the rows.
    return db::distintasOrdenadas(QStringLiteral(
            "SELECT a.NUMPRO AS NR_LICITACAO, a.ANO AS ANO_LICITACAO, a.PROCLIC, "
            "SUBSTRING(a.PROCLIC FROM 1 FOR 6) AS NR_PROCESSO, SUBSTRING(a.PROCLIC FROM 8 FOR 2) AS ANO_PROCESSO, "
            "SUBSTRING(a.DISCR FROM 1 FOR 500) AS DESCRICAO, ") +
        ModalidadeSql(QStringLiteral("a.ESPECIETCE")) +
        QStringLiteral(" AS CD_TIPO_MODALIDADE, "
                       "CASE WHEN a.OBRA = 'S' THEN 'S' ELSE 'N' END AS OBRA, "
                       "TRIM(LOWER(COALESCE(a.DISCR7, 'menor preco unitario'))) AS LICTIPO, ") +
        // The latest event's phase and event, as the run's preparation
        // found them for every procurement in one pass.
        QStringLiteral("COALESCE(ev.TIPO_FASE, 'INT') AS FASE, COALESCE(ev.TIPO_EVENTO, 'XXX') AS EVENTO, "
                       "a.VALOR, a.DTADJ, a.DTHOM, CAST(a.DTREAL AS DATE) AS DT_ABERTURA, "
                       "c.CODCOMISS, EXTRACT(YEAR FROM c.DATA) AS ANO_COMISSAO, c.TIPO, "
                       // The first winning supplier (the least of the winners'
                       // codes that have a supplier row), found likewise.
                       "w.TP_DOCUMENTO AS TP_DOCUMENTO_FORNECEDOR, w.NR_DOCUMENTO AS NR_DOCUMENTO_FORNECEDOR, ") +
        nivel + QStringLiteral(" AS TP_NIVEL_JULGAMENTO, ") +
        // A procurement judged globally is one unit; by lote or by item, several.
        QStringLiteral("CASE ") + nivel + QStringLiteral(" WHEN 'G' THEN 'LU' ELSE 'LT' END AS TP_CARACTERISTICA_OBJETO, ") +
        QStringLiteral(
            "a.VALOR1 AS VL_HOMOLOGADO, a.DTENV AS DT_INICIO_INSCR_CRED, "
            "TRIM(CASE a.MICROEMPRESA WHEN '0' THEN 'N' WHEN '1' THEN 'L' WHEN '2' THEN 'T' ELSE '' END) "
            "AS TP_BENEFICIO_MICRO_EPP, "
            "a.DT_ATA_ORGAO_CARONA AS DT_ATA_REGISTRO_PRECO, a.ANO_ORGAO_CARONA AS ANO_LICITACAO_ORIGINAL, "
            "a.PROCLIC_ORGAO_CARONA AS NR_LICITACAO_ORIGINAL, a.CONTROLE_ATA_ORGAO_CARONA AS NR_ATA_REGISTRO_PRECO, "
            "CAST(a.DTAUTORIZA_CARONA_RP AS DATE) AS DT_AUTORIZACAO_ADESAO, "
            "og.AUDESP_NUMERO AS CNPJ_ORGAO_GERENCIADOR, og.NOME AS NM_ORGAO_GERENCIADOR, "
            "a.ORCAMENTO_SIGILOSO, COALESCE(a.MULT_ENTIDADE, 'N') AS MULT_ENTIDADE, "
            "a.ESPECIETCE_NRO AS TIPOOBJETO, a.ARTIGO_INCISO, a.EXECUCAO_OBRA, a.GARANTIA_PERC_VALOR_TCE "
            // The inner joins first, so that the engine may reach the
            // procurements from the run's summary of events instead of
            // reading them all; their conditions name none of the outer
            // joins' tables, so the rows are the same.
            "FROM CADLIC a "
            "INNER JOIN CADLICITACAO z ON z.NUMLIC = a.NUMLIC") +
        // The summary's row, at most one by its key, both requires a
        // document-bearing event and gives the latest one.
        JuncaoEventoComDocumentoLicitacao(QStringLiteral("z"), QStringLiteral("ev")) +
        QStringLiteral(
            "LEFT JOIN LICITCOMISS b ON b.NUMLIC = a.NUMLIC "
            "LEFT JOIN COMISSAO c ON c.CODCOMISS = b.CODCOMISS "
            "LEFT JOIN DESFOR og ON og.CODIF = a.CODIF_ORGAO_CARONA "
            // By its key: at most one row.
            "LEFT JOIN QORVA_LC_PRIMEIRO_VENCEDOR w ON w.NUMLIC = a.NUMLIC ") +
        db::Sql(QStringLiteral("WHERE a.DATAE <= ? AND EXTRACT(YEAR FROM a.DATAE) >= ? AND "),
                {ctx.DtFim, qint64(ctx.parametros.anoMinimo())}) +
        CondicaoNaoEnviado(QStringLiteral("z")) + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("a")),
        {7, 2, 1}, 38);
}

namespace {

// Field 15: how the procurement takes part, by its modality.
QString formaParticipacao(const QString &mod, bool rpo)
{
    // RPO stands in neither list, so the order of the tests does not affect the result; a modality
    // found in none of them leaves the field empty.
    if (Listado(mod, QStringLiteral("CNC,PRE,PRP,RDC,CNV,TMP,LEI,CON,PRD,PRI,PDE,LEE")))
        return QStringLiteral("N");
    if (rpo)
        return QStringLiteral("R");
    if (Listado(mod, QStringLiteral("CHP,CHC,RIN,MAI,CPP,CPC")))
        return QStringLiteral("O");
    return {};
}

// Field 30: the situation of a procurement judged globally, by its latest event.
QString situacaoGlobal(const QString &evento)
{
    // These are exact comparisons, so the caller trims the event first. XXX, which the statement
    // gives for a null event, matches nothing and yields an empty field.
    if (evento == QLatin1String("REO"))
        return QStringLiteral("R");
    if (umDe(evento, {"EFC", "EFH"}))
        return QStringLiteral("F");
    if (evento == QLatin1String("EFI"))
        return QStringLiteral("D");
    if (umDe(evento, {"AND", "ANO", "ENC"}))
        return QStringLiteral("A");
    return {};
}

// Fields 35 to 37: article, item and law of the legal basis a direct
// contracting names; blank for any other.
QStringList baseLegal(const QString &fundamentacao, const QString &artigo)
{
    if (Listado(fundamentacao, QStringLiteral("OUTC")))
        return {QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("11947/09")};
    if (Listado(fundamentacao, QStringLiteral("OUTD"))) {
        // Only the first five characters are compared, so the text may go on after A17II and still
        // take this branch; any other article under OUTD falls to the line below.
        if (Listado(artigo.left(5), QStringLiteral("A17II")))
            return {QStringLiteral("17"), QStringLiteral("2"), QStringLiteral("Lei8.666")};
        return {QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("Lei13.979")};
    }
    // Three empty texts and not an empty list: the caller writes one field per element, and a
    // shorter list would move every field from 38 on.
    return {QString(), QString(), QString()};
}

// Field 43: whether the budget is kept secret.
QString orcamentoSigiloso(const QString &sigiloso, const QString &mod, const QString &julgamento)
{
    // A declared S comes first, so it wins even for the modality and criterion pairs that would
    // otherwise give N.
    if (sigiloso == QLatin1String("S"))
        return QStringLiteral("S");
    // Without a declared flag the answer comes from the pair: PRE with MPR gives N, while PRE with
    // TPR gives an empty field. RDC accepts three criteria, the others only MPR.
    if ((Listado(mod, QStringLiteral("RDC")) && Listado(julgamento, QStringLiteral("MPR,TPR,MOP"))) ||
        sigiloso == QLatin1String("N") ||
        (Listado(mod, QStringLiteral("PRP,PRE,PDE")) && julgamento == QLatin1String("MPR")))
        return QStringLiteral("N");
    return {};
}

// The fields after the 55th that the later layouts add.
QString camposDoLayout(LayoutLicitaCon layout, bool rpo, const QString &multEntidade)
{
    // The line already ends with the bar of field 55, so these two bars add two empty fields, 56
    // and 57.
    if (layout == LayoutLicitaCon::V1_4)
        return QStringLiteral("||");
    // Three bars leave 56 to 58 empty and the flag is the 59th field, which ends the line with no
    // bar after it. S needs both an RPO modality and the multi-entity mark; a null mark arrives as
    // N from the statement.
    if (layout == LayoutLicitaCon::V1_4A)
        return QStringLiteral("|||") +
               (rpo && multEntidade == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
    return {};
}

// One body serves both row types, so the two public overloads cannot drift apart. A row type needs
// only texto and decimal by column position.
template <typename Linha>
QString linhaLicitacao(const Linha &r, LayoutLicitaCon layout)
{
    auto t = [&](Coluna coluna) { return r.texto(coluna); };
    const QString mod = t(CD_TIPO_MODALIDADE);
    const QString modT = mod.trimmed();
    const QString nivel = t(TP_NIVEL_JULGAMENTO);
    const QString fase = t(FASE);
    const QString tipoObjeto = t(TIPOOBJETO);
    // Two codes come back in one text: characters 0 to 2 are the criterion and 4 to 6 the object
    // type of field 9, with the character at 3 skipped. Trimming has to come before the cuts,
    // since a leading blank would shift both.
    const QString par =
        RetornaJulgamentoObjeto(mod, t(OBRA), tipoObjeto, t(LICTIPO)).trimmed();
    const QString julgamento = par.left(3);
    // Not the object type that field 9 writes: this one serves only the execution regime and the
    // guarantee percentage.
    const QString objeto = RetornaTipoObjeto(tipoObjeto);
    const QString execucao = t(EXECUCAO_OBRA);
    const QString artigo = t(ARTIGO_INCISO);
    const QString fundamentacao = CodigoFundamentacao(artigo);
    const bool rpo = Listado(mod, QStringLiteral("RPO"));
    const bool global = nivel.trimmed() == QLatin1String("G");
    const QString tpDoc = t(TP_DOCUMENTO_FORNECEDOR);
    const QString nrDoc = t(NR_DOCUMENTO_FORNECEDOR);

    QString l;
    // The order of the calls is the record layout. A field that does not apply is still written,
    // empty, because leaving out a call would renumber all the later ones.
    auto campo = [&](const QString &v) { l += CampoLicitaCon(v) + kSep; };

    campo(t(NR_LICITACAO));                                   // 1
    campo(t(ANO_LICITACAO));                                  // 2
    campo(mod);                                               // 3
    campo(t(CODCOMISS));                                      // 4
    campo(t(ANO_COMISSAO));                                   // 5
    campo(t(TIPO));                                           // 6
    campo(t(NR_PROCESSO));                                    // 7
    campo(t(ANO_PROCESSO));                                   // 8
    campo(par.mid(4, 3));                                     // 9 object type
    campo(fase);                                              // 10
    campo(julgamento);                                        // 11
    campo(nivel);                                             // 12
    campo(se(rpo, t(DT_AUTORIZACAO_ADESAO)));                 // 13
    campo(t(TP_CARACTERISTICA_OBJETO));                       // 14
    campo(formaParticipacao(mod, rpo));                       // 15
    // Appended without campo, so the closing bar has to come inside the returned text for the
    // later fields to keep their numbers. Field 25 works the same way.
    l += RetornaRegimeExecucao(objeto, mod, execucao);        // 16
    campo(se(umDe(modT, {"CHP", "CNC", "CNV", "CPC", "CPP", "PRE", "PRP", "RDC", "RIN", "TMP", "PDE"}),
             QStringLiteral("N")));                           // 17
    // The benefit is stated here only when the whole procurement is judged as one. The lote and
    // item files state it at their own level for the same eleven modalities, listed in kBeneficio,
    // so the two lists should change together.
    campo(se(global && umDe(modT, {"RIN", "CNC", "CNV", "PRE", "PRP", "RDC", "CHP", "RDE", "EST", "ESE", "TMP"}),
             t(TP_BENEFICIO_MICRO_EPP)));                   // 18
    campo({});                                                // 19
    if (rpo) {                                                // 20-24
        campo(QStringLiteral("A"));
        campo(t(NR_LICITACAO_ORIGINAL));
        campo(t(ANO_LICITACAO_ORIGINAL));
        campo(t(NR_ATA_REGISTRO_PRECO));
        campo(t(DT_ATA_REGISTRO_PRECO));
    } else {
        // Five bars for the five fields of the other branch; both must add the same number.
        l += QStringLiteral("|||||");
    }
    l += RetornaPercGarantia(objeto, mod, execucao, t(GARANTIA_PERC_VALOR_TCE)); // 25
    l += QStringLiteral("|||");                               // 26-28
    campo(QStringLiteral("N"));                               // 29
    campo(se(global, situacaoGlobal(t(EVENTO).trimmed()))); // 30
    campo(se(rpo, t(CNPJ_ORGAO_GERENCIADOR)));                // 31
    campo(se(rpo, TextoLicitaCon(t(NM_ORGAO_GERENCIADOR)))); // 32
    campo(TextoLicitaCon(t(DESCRICAO)));                      // 33
    campo(se(Listado(mod, QStringLiteral("PRD,PRI,CHP,PDE")), fundamentacao.trimmed())); // 34
    for (const QString &v : baseLegal(fundamentacao, artigo)) // 35-37
        campo(v);
    // The same date fills four fields. The loop runs four times whatever the modality, so a
    // procurement other than CPC, or one without the date, still gets its four empty fields and
    // the amount stays at 42.
    const QString inscricao = t(DT_INICIO_INSCR_CRED);        // 38-41
    const bool cpc = Listado(mod, QStringLiteral("CPC"));
    for (int i = 0; i < 4; ++i)
        campo(se(cpc && !inscricao.trimmed().isEmpty(), inscricao));
    campo(FormataDecimal(r.decimal(VALOR), 2)); // 42
    campo(orcamentoSigiloso(t(ORCAMENTO_SIGILOSO), mod, julgamento)); // 43
    campo(se(cpc, QStringLiteral("N")));                      // 44
    campo(QStringLiteral("N"));                               // 45
    campo(t(DT_ABERTURA));                                    // 46
    campo(t(DTHOM));                                          // 47
    campo(t(DTADJ));                                          // 48
    campo(QStringLiteral("S"));                               // 49
    // This test and the phase test below are independent: a PRD at phase ADH carries the
    // supplier's document in 50 and 51 and again in 52 and 53, while a PRE at that phase carries
    // it only in the second pair.
    const bool direta = Listado(mod, QStringLiteral("PRD,PRI,RPO"));
    campo(se(direta, tpDoc));                                 // 50
    campo(se(direta, nrDoc));                                 // 51
    const bool adjudicada = fase.trimmed() == QLatin1String("ADH");
    campo(se(adjudicada, tpDoc));                             // 52
    campo(se(adjudicada, nrDoc));                             // 53
    // The awarded amount needs all three conditions: judged globally, phase ADH and a modality
    // outside the list. A PRE judged by lote leaves it empty here, and the lote and item files
    // carry the awarded amounts of their own rows.
    campo(se(nivel == QLatin1String("G") && fase == QLatin1String("ADH") &&
                 !Listado(mod, QStringLiteral("PRD,PRI,RPO,CPC,MAI")),
             FormataDecimal(r.decimal(VL_HOMOLOGADO), 2))); // 54
    campo(QStringLiteral("N"));                               // 55
    return l + camposDoLayout(layout, rpo, t(MULT_ENTIDADE));
}

} // namespace

QString LinhaLICITACAO(const db::Registro &r, LayoutLicitaCon layout) { return linhaLicitacao(r, layout); }
QString LinhaLICITACAO(const db::LinhaTipada &r, LayoutLicitaCon layout) { return linhaLicitacao(r, layout); }

// Findings do not hold a row back: a procurement without number or year is reported and its line
// is still written.
void GeraLicitacao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    // The result is dereferenced at once, so the name has to be one that ItemLicitaConPorNome
    // knows.
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraLicitacao")));
    // Read once through typed rows; the lines wait aside until the header
    // can carry their count, so memory does not grow with the rows.
    servicos.db().percorre(ConsultaLICITACAO(ctx), [&](const db::LinhaTipada &r) {
        // With the number blank the finding has nothing to name the row by and says [vazio]; the
        // two checks below name it by PROCLIC.
        if (r.texto(NR_LICITACAO).trimmed().isEmpty())
            a.GravaErro(QStringLiteral("LIC01"), QStringLiteral("LICITAÇÃO: [vazio]"),
                        QStringLiteral("Número da Licitação não informado."),
                        QStringLiteral("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS O NÚMERO DA LICITAÇÃO NÃO "
                                       "PODE ESTAR VAZIO."));
        if (r.texto(ANO_LICITACAO).trimmed().isEmpty())
            a.GravaErro(QStringLiteral("LIC02"), QStringLiteral("LICITAÇÃO: ") + r.texto(PROCLIC),
                        QStringLiteral("Ano da Licitação não informado."),
                        QStringLiteral("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS O ANO DA LICITAÇÃO NÃO "
                                       "PODE ESTAR VAZIO."));
        // Takes the same four inputs that field 25 gives RetornaPercGarantia, so a change to what
        // that field reads has to be made here too, or the finding and the written value would
        // part.
        if (PercGarantiaIlegivel(RetornaTipoObjeto(r.texto(TIPOOBJETO)), r.texto(CD_TIPO_MODALIDADE),
                                 r.texto(EXECUCAO_OBRA), r.texto(GARANTIA_PERC_VALOR_TCE)))
            a.GravaErro(QStringLiteral("LIC03"), QStringLiteral("LICITAÇÃO: ") + r.texto(PROCLIC),
                        QStringLiteral("Percentual de garantia não informado ou inválido."),
                        QStringLiteral("INFORME O PERCENTUAL DE GARANTIA (EM RELAÇÃO AO VALOR) DA LICITAÇÃO QUE ESTÁ "
                                       "SENDO GERADA."));
        a.adia(LinhaLICITACAO(r, ctx.Layout));
    });
    // Has to follow the whole reading, when the number of lines is known, and come before the file
    // is closed.
    a.escreveAdiados();
    a.fecha();
}

} // namespace qorva::licitacon
