#include "GeradoresSatelites.h"

#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"


namespace qorva::licitacon {

namespace {

const QString kRecursos = QStringLiteral("RPP,RCL,IME,RHA,RPR,RHP");
const QString kDocumentosDoLicitante = QStringLiteral("DOH,PPR,PRO,PPR,MAI,MON,PLT,PFP");

// The court's three-letter code kept in the first characters of a code column.
QString codigo3(const QString &coluna)
{
    return QStringLiteral("REPLACE(SUBSTRING(%1 FROM 1 FOR 3), '___', '')").arg(coluna);
}

// Columns by position, in the order each statement below selects them.
namespace licitante {
enum Coluna {
    NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, TP_DOCUMENTO_LICITANTE, INSMF, IDENTIFIC, STATUS, HABILITADO,
    INABILITADO, TIPO_EMPRESA, USA_PREFERENCIA, TP_NIVEL_JUGALMENTO, PROCLIC, CODIF, NOME
};
} // namespace licitante
namespace dotacao {
enum Coluna {
    NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, CD_PROJETO_ATIVIDADE, CD_RECURSO_ORCAMENTARIO,
    CD_RECURSO_ORCAMENTARIO_V, CD_NATUREZA_DESPESA, PROCLIC
};
} // namespace dotacao
namespace evento {
enum Coluna {
    NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, SQ_EVENTO, CD_TIPO_FASE, CD_TIPO_EVENTO, DT_EVENTO,
    TP_VEICULO_PUBLICACAO, TP_DOCUMENTO_AUTOR, NR_DOCUMENTO_AUTOR, DT_JULGAMENTO, TP_RESULTADO, PROCLIC, TITULO,
    CODIF, NOME
};
} // namespace evento

// Procurement "c" (its send row "z") dated up to the end date, of LicAno or
// later, not sent, of the scope; with juncaoLicitacao among the joins, with a
// document-bearing event.
db::Sql condicoesLicitacao(const ContextoLicitaCon &ctx)
{
    return db::Sql(QStringLiteral(" AND c.DATAE <= ? AND EXTRACT(YEAR FROM c.DATAE) >= ? AND "),
                   {ctx.DtFim, qint64(ctx.parametros.anoMinimo())}) +
           CondicaoNaoEnviado(QStringLiteral("z")) + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("c"));
}
QString juncaoLicitacao()
{
    return QStringLiteral("INNER JOIN CADLICITACAO z ON z.NLICITACAO = a.NUMLIC") +
           JuncaoEventoComDocumentoLicitacao(QStringLiteral("z"), QStringLiteral("ev")) +
           QStringLiteral("INNER JOIN CADLIC c ON c.NUMLIC = z.NUMLIC ");
}

// What makes an item of a procurement (alias I) count, its statuses'
// session being `sessao`: its detail, its status in that session, a product.
QString juncoesDoItem(const QString &sessao)
{
    return QStringLiteral("INNER JOIN CADPROLIC_DETALHE IDX ON IDX.NUMLIC = I.NUMLIC AND IDX.ITEM_CADPROLIC = I.ITEM "
                          "INNER JOIN CADPRO_STATUS S ON S.NUMLIC = I.NUMLIC AND S.ITEM = I.ITEM AND S.SESSAO = %1 "
                          "INNER JOIN CADEST P ON P.CADPRO = I.CADPRO")
        .arg(sessao);
}

// LICITANTE's procurements (derived table q), each with the session of its
// statuses and its own columns, those of `condicao` among them. The
// judgement level's subquery keeps the table apart from the statement that
// reads it, so `condicao` is tested once for each procurement, before its
// bidders or items are joined.
db::Sql licitacoesDosLicitantes(const ContextoLicitaCon &ctx, const QString &condicao)
{
    return QStringLiteral("(SELECT b.NUMLIC, SS.SESSAO_STATUS, b.NUMPRO AS NR_LICITACAO, b.ANO AS ANO_LICITACAO, ") +
           ModalidadeSql(QStringLiteral("b.ESPECIETCE")) + QStringLiteral(" AS CD_TIPO_MODALIDADE, ") +
           NivelJulgamentoSql(QStringLiteral("b")) + QStringLiteral(" AS TP_NIVEL_JUGALMENTO, b.PROCLIC "
                          "FROM CADLIC b "
                          "INNER JOIN CADLICITACAO z ON z.NUMLIC = b.NUMLIC "
                          // The run's send rows with a document-bearing event
                          // not yet sent, each with its last statuses' session.
                          "INNER JOIN QORVA_LC_SESSOES SS ON SS.NLICITACAO = z.NLICITACAO AND SS.NUMLIC = b.NUMLIC ") +
           // The opening is a timestamp: an opening on the end day counts.
           db::Sql(QStringLiteral("WHERE CAST(b.DTREAL AS DATE) <= ? AND EXTRACT(YEAR FROM b.DATAE) >= ?"),
                   {ctx.DtFim, qint64(ctx.parametros.anoMinimo())}) +
           QStringLiteral(" AND b.ESPECIETCE NOT IN (10, 11, 13)") + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("b")) +
           QStringLiteral(" AND ") + condicao + QStringLiteral(") q ");
}

} // namespace

db::Sql ConsultaLICITANTE(const ContextoLicitaCon &ctx)
{
    const db::Sql colunas =
        QStringLiteral("SELECT q.NR_LICITACAO, q.ANO_LICITACAO, q.CD_TIPO_MODALIDADE, ") + TipoDocumentoSql(QStringLiteral("c")) +
        QStringLiteral(" AS TP_DOCUMENTO_LICITANTE, c.INSMF, a.IDENTIFIC, a.STATUS, "
                       "COALESCE(a.HABILITADO, 'S') AS HABILITADO, COALESCE(a.INABILITADO, 'N') AS INABILITADO, "
                       "a.TIPO_EMPRESA, a.USA_PREFERENCIA, q.TP_NIVEL_JUGALMENTO, q.PROCLIC, c.CODIF, c.NOME FROM ");
    // A procurement's bidders are the same whichever of its items is read:
    // one with bidders joins them once, when an item counts (a bidder's
    // code is never null, so its supplier is the bidder's); one without
    // has, for each item that counts, the supplier of the item's winning
    // quotation.
    const db::Sql comLicitantes =
        colunas +
        licitacoesDosLicitantes(ctx, QStringLiteral("EXISTS (SELECT I.NUMLIC FROM CADPROLIC I ") +
                                         juncoesDoItem(QStringLiteral("SS.SESSAO_STATUS")) +
                                         QStringLiteral(" WHERE I.NUMLIC = b.NUMLIC)")) +
        QStringLiteral("INNER JOIN PROLICS a ON a.NUMLIC = q.NUMLIC "
                       "LEFT JOIN DESFOR c ON c.CODIF = a.CODIF");
    const db::Sql semLicitantes =
        colunas +
        licitacoesDosLicitantes(ctx, QStringLiteral("NOT EXISTS (SELECT x.NUMLIC FROM PROLICS x WHERE x.NUMLIC = b.NUMLIC)")) +
        QStringLiteral("INNER JOIN CADPROLIC I ON I.NUMLIC = q.NUMLIC ") + juncoesDoItem(QStringLiteral("q.SESSAO_STATUS")) +
        QStringLiteral(" LEFT JOIN VCADORC CF ON CF.ID_CADORC = IDX.ID_CADORC AND CF.ITEM = IDX.ITEMORC AND "
                       "CAST(CF.VLRUNI AS NUMERIC(18,5)) > 0 AND CF.CODIF = CF.GANHOU "
                       "LEFT JOIN PROLICS a ON a.NUMLIC = I.NUMLIC "
                       "LEFT JOIN DESFOR c ON c.CODIF = COALESCE(a.CODIF, CF.CODIF)");
    // Each row once, in the one sort that orders them.
    return db::distintasOrdenadas(comLicitantes + QStringLiteral(" UNION ALL ") + semLicitantes, {3, 2, 1, 13, 14}, 15);
}

namespace {

QString condicao(const QString &identific)
{
    const QString s = identific.trimmed().toUpper();
    if (s == QStringLiteral("CONVIDADO E NÃO PARTICIPANTE"))
        return QStringLiteral("CNP");
    if (s == QStringLiteral("NÃO CONVIDADO E PARTICIPANTE"))
        return QStringLiteral("NCP");
    return QStringLiteral("CEP");
}

} // namespace

QString LinhaLICITANTE(const db::LinhaTipada &r)
{
    auto t = [&](licitante::Coluna coluna) { return r.texto(coluna); };
    const QString mod = t(licitante::CD_TIPO_MODALIDADE).trimmed();
    QString habilitacao;
    if (t(licitante::TP_NIVEL_JUGALMENTO).trimmed() == QLatin1String("G")) {
        const bool ativo = t(licitante::STATUS) == QLatin1String("A");
        if (ativo && t(licitante::HABILITADO) == QLatin1String("S") && t(licitante::INABILITADO) == QLatin1String("N"))
            habilitacao = QStringLiteral("H");
        else if (ativo && (t(licitante::HABILITADO) == QLatin1String("N") || t(licitante::INABILITADO) == QLatin1String("S")))
            habilitacao = QStringLiteral("I");
        else
            habilitacao = t(licitante::STATUS);
    }
    QString beneficio;
    if (QStringList{"RIN", "CNC", "CNV", "PRE", "PRP", "RDC", "CHP", "RDE", "EST", "ESE", "TMP"}.contains(mod)) {
        const QString porte = t(licitante::TIPO_EMPRESA).trimmed();
        beneficio = (porte == QLatin1String("EPP") || porte == QLatin1String("ME") || porte == QLatin1String("MEI")) &&
                            t(licitante::USA_PREFERENCIA) == QLatin1String("S")
                        ? QStringLiteral("S")
                        : QStringLiteral("N");
    }
    return LinhaLicitaCon({t(licitante::NR_LICITACAO), t(licitante::ANO_LICITACAO), t(licitante::CD_TIPO_MODALIDADE),
                           t(licitante::TP_DOCUMENTO_LICITANTE).trimmed(), TIRACARACTER(t(licitante::INSMF)), QString(), QString(),
                           condicao(t(licitante::IDENTIFIC)), habilitacao, beneficio});
}

void GeraLicitante(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraLicitante")));
    const QString solucao = QStringLiteral(
        "INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE FORNECEDORES.");
    // Read once through typed rows; the lines wait aside until the header
    // can carry their count.
    servicos.db().percorre(ConsultaLICITANTE(ctx), [&](const db::LinhaTipada &r) {
        auto t = [&](licitante::Coluna coluna) { return r.texto(coluna); };
        const QString fornecedor = QStringLiteral("FORNECEDOR: ") + t(licitante::CODIF) + QStringLiteral(", NOME: ") + t(licitante::NOME);
        if (t(licitante::TP_DOCUMENTO_LICITANTE).trimmed().isEmpty())
            a.GravaErro(QStringLiteral("LCE04"), fornecedor,
                        QStringLiteral("Tipo de Documento do Licitante não Informado. [Valores Válidos: "
                                       "E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)]."),
                        solucao);
        if (TIRACARACTER(t(licitante::INSMF)).isEmpty())
            a.GravaErro(QStringLiteral("LCE05"), fornecedor,
                        QStringLiteral("Número de Documento do Licitante não Informado."), solucao);
        // The condition always has a value (CEP when unknown), kept for the invitation's rule.
        if (t(licitante::CD_TIPO_MODALIDADE).trimmed() == QLatin1String("CNV") && condicao(t(licitante::IDENTIFIC)).isEmpty())
            a.GravaErro(QStringLiteral("LCE08"),
                        QStringLiteral("LICITAÇÃO: ") + t(licitante::PROCLIC) + QStringLiteral(", PROPONENTE: ") +
                            t(licitante::CODIF) + QStringLiteral(", NOME: ") + t(licitante::NOME),
                        QStringLiteral("Tipo de Condição do licitante não Informado."),
                        QStringLiteral("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.04.FASES DA LICITAÇÃO > "
                                       "04.04.15.PROPONENTE / CREDENCIAMENTO > ABA: 2.DADOS ADICIONAIS, INFORME O "
                                       "CAMPO IDENTIFICAÇÃO PROPONENTE / FORNECEDOR (CONVITE)."));
        a.adia(LinhaLICITANTE(r));
    });
    a.escreveAdiados();
    a.fecha();
}

db::Sql ConsultaDOTACAO_LIC(const ContextoLicitaCon &ctx)
{
    // The union drops repeated rows once for the selects below; each select
    // sorting its own rows first would only repeat that work.
    const QString colunas =
        QStringLiteral("SELECT l.NUMPRO AS NR_LICITACAO, l.ANO AS ANO_LICITACAO, ") +
        ModalidadeSql(QStringLiteral("l.ESPECIETCE")) +
        QStringLiteral(" AS CD_TIPO_MODALIDADE, fi.PROJATIV AS CD_PROJETO_ATIVIDADE, "
                       "fi.FONCODIGO AS CD_RECURSO_ORCAMENTARIO, "
                       "SUBSTRING(fi.VINGRUPO FROM 3 FOR 1) || fi.VINCODIGO AS CD_RECURSO_ORCAMENTARIO_V, "
                       "fi.CATEGORIA || fi.GRUPO || fi.MODALIDADE || i.ELEMENTO AS CD_NATUREZA_DESPESA, l.PROCLIC "
                       "FROM CADPROLIC i INNER JOIN CADLIC l ON l.NUMLIC = i.NUMLIC "
                       "INNER JOIN CADLICITACAO z ON z.NUMLIC = l.NUMLIC "
                       // The run's send rows with a document-bearing event not
                       // yet sent, each with its last session.
                       "INNER JOIN QORVA_LC_SESSOES ss ON ss.NLICITACAO = z.NLICITACAO AND ss.NUMLIC = i.NUMLIC "
                       "INNER JOIN CADPRO_STATUS s ON s.NUMLIC = ss.NUMLIC AND s.SESSAO = ss.SESSAO");
    const db::Sql resto =
        db::Sql(QStringLiteral(" INNER JOIN CADEST p ON p.CADPRO = i.CADPRO "
                               "LEFT JOIN DESDIS fi ON fi.FICHA = i.FICHA "
                               "WHERE fi.CATEGORIA IS NOT NULL AND CAST(l.DTREAL AS DATE) <= ? AND "
                               "EXTRACT(YEAR FROM l.DATAE) >= ?"),
                {ctx.DtFim, qint64(ctx.parametros.anoMinimo())}) +
        ctx.FILTRO_EMPRESA.sobre(QStringLiteral("l"));
    // Global, one select for both of its kinds, so that the procurements
    // are read once for the two (the union drops the rows they share):
    // 1. judged as a whole: dated up to the end date, or in its month, or a
    // works/services purchase whose contract is still in force (the
    // connection's list of those, made for the run's end date);
    // 2. judged by lote: the lote's items.
    db::Sql c = colunas + resto +
                db::Sql(QStringLiteral(
                            " AND l.DISCR7 LIKE '%GLOBAL%' AND COALESCE(s.ITEM, -1) = -1 "
                            "AND ((COALESCE(s.LOTELIC, '') = '' "
                            "AND ((COALESCE(l.COMP, '') <> '3' AND l.DATAE <= ?) "
                            "OR (EXTRACT(MONTH FROM l.DATAE) = ? AND EXTRACT(YEAR FROM l.DATAE) = ?) "
                            "OR (l.COMP = '3' AND EXISTS (SELECT x.NUMLIC FROM QORVA_LC_VIGENTES x "
                            "WHERE x.NUMLIC = z.NLICITACAO)))) "
                            "OR (s.LOTELIC = i.LOTELIC AND COALESCE(s.LOTELIC, '') <> ''))"),
                        {ctx.DtFim, qint64(ctx.DtFim.month()), qint64(ctx.DtFim.year())});
    // 3. judged item by item: apart, each status finding its item by the
    // item's key.
    c += QStringLiteral(" UNION ") + colunas + QStringLiteral(" AND s.ITEM = i.ITEM") + resto +
         QStringLiteral(" AND COALESCE(l.DISCR7, '') NOT LIKE '%GLOBAL%'");
    c += db::ordemPorPosicoes({7, 2, 1}, 8);
    return c;
}

QString LinhaDOTACAO_LIC(const db::LinhaTipada &r, bool recursoPeloCodigo)
{
    auto t = [&](dotacao::Coluna coluna) { return r.texto(coluna); };
    return LinhaLicitaCon({t(dotacao::NR_LICITACAO), t(dotacao::ANO_LICITACAO), t(dotacao::CD_TIPO_MODALIDADE), t(dotacao::CD_PROJETO_ATIVIDADE),
                           recursoPeloCodigo ? t(dotacao::CD_RECURSO_ORCAMENTARIO)
                                             : t(dotacao::CD_RECURSO_ORCAMENTARIO_V),
                           SoNumero(t(dotacao::CD_NATUREZA_DESPESA)).left(6)});
}

void GeraDotacaoLic(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraDotacaoLic")));
    const QString solucao = QStringLiteral(
        "INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.04.FASES DA LICITAÇÃO > 04.04.14.ITENS > BOTÃO: CLASSIF. "
        "FICHAS > BOTÃO: INSERIR > TECLE (F3) PARA CLASSIFICAR.");
    servicos.db().percorre(ConsultaDOTACAO_LIC(ctx), [&](const db::LinhaTipada &r) {
        auto t = [&](dotacao::Coluna coluna) { return r.texto(coluna); };
        const QString id = QStringLiteral("LICITAÇÃO: ") + t(dotacao::PROCLIC);
        if (t(dotacao::CD_PROJETO_ATIVIDADE).trimmed().isEmpty())
            a.GravaErro(QStringLiteral("LDT04"), id, QStringLiteral("Projeto Atividade não informado."), solucao);
        if (t(dotacao::CD_RECURSO_ORCAMENTARIO).trimmed().isEmpty())
            a.GravaErro(QStringLiteral("LDT05"), id, QStringLiteral("Recurso Orçamentário não informado."), solucao);
        if (SoNumero(t(dotacao::CD_NATUREZA_DESPESA)).left(6).trimmed().isEmpty())
            a.GravaErro(QStringLiteral("LDT06"), id, QStringLiteral("Natureza da Despesa não informado."), solucao);
        a.adia(LinhaDOTACAO_LIC(r, ctx.recursoPeloCodigo));
    });
    a.escreveAdiados();
    a.fecha();
}

db::Sql ConsultaEVENTO_LIC(const ContextoLicitaCon &ctx)
{
    // Each row once, in the one sort that orders them.
    const db::Sql selecao =
        QStringLiteral("SELECT c.NUMPRO AS NR_LICITACAO, c.ANO AS ANO_LICITACAO, ") +
        ModalidadeSql(QStringLiteral("c.ESPECIETCE")) + QStringLiteral(" AS CD_TIPO_MODALIDADE, a.SQ_EVENTO, ") +
        codigo3(QStringLiteral("a.TIPO_FASE")) + QStringLiteral(" AS CD_TIPO_FASE, ") +
        codigo3(QStringLiteral("a.TIPO_EVENTO")) +
        QStringLiteral(" AS CD_TIPO_EVENTO, a.DT_EVENTO, TRIM(b.VEICPUB) AS TP_VEICULO_PUBLICACAO, ") +
        TipoDocumentoSql(QStringLiteral("d")) +
        QStringLiteral(" AS TP_DOCUMENTO_AUTOR, d.AUDESP_NUMERO AS NR_DOCUMENTO_AUTOR, "
                       "r.DT_RECURSO AS DT_JULGAMENTO, "
                       "CASE WHEN r.RESULTADO = 'Desprovido' THEN 'I' ELSE 'D' END AS TP_RESULTADO, "
                       "c.PROCLIC, b.TITULO, d.CODIF, d.NOME "
                       "FROM QORVA_EVENTO a ") +
        DocumentosDoEvento(QStringLiteral("a"), QStringLiteral("b")) + juncaoLicitacao() +
        QStringLiteral("LEFT JOIN RECURSO_INTERPOSICAO_LIC r ON r.NUMLIC = b.NUMLIC AND r.SESSAO = b.SESSAO "
                       "AND r.COD_RECURSO = b.COD_RECURSO "
                       "LEFT JOIN DESFOR d ON d.CODIF = r.CODIF "
                       "WHERE a.TIPO = 'L' AND ") +
        codigo3(QStringLiteral("a.TIPO_EVENTO")) + QStringLiteral(" <> ''") + condicoesLicitacao(ctx);
    return db::distintasOrdenadas(selecao, {8, 2, 1}, 16);
}

QString LinhaEVENTO_LIC(const db::LinhaTipada &r, LayoutLicitaCon layout)
{
    auto t = [&](evento::Coluna coluna) { return r.texto(coluna); };
    const bool recurso = Listado(t(evento::CD_TIPO_EVENTO), kRecursos);
    QStringList campos{t(evento::NR_LICITACAO), t(evento::ANO_LICITACAO), t(evento::CD_TIPO_MODALIDADE), t(evento::SQ_EVENTO),
                       t(evento::CD_TIPO_FASE), t(evento::CD_TIPO_EVENTO), t(evento::DT_EVENTO), t(evento::TP_VEICULO_PUBLICACAO),
                       QString()};
    if (recurso)
        campos << t(evento::TP_DOCUMENTO_AUTOR).trimmed() << t(evento::NR_DOCUMENTO_AUTOR) << t(evento::DT_JULGAMENTO)
               << t(evento::TP_RESULTADO);
    else
        campos << QString() << QString() << QString() << QString();
    QString l = LinhaLicitaCon(campos, true);
    if (layout14(layout))
        l += QLatin1Char('|');
    return l;
}

void GeraEventoLic(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraEventoLic")));
    servicos.db().percorre(ConsultaEVENTO_LIC(ctx), [&](const db::LinhaTipada &r) {
        auto t = [&](evento::Coluna coluna) { return r.texto(coluna); };
        if (Listado(t(evento::CD_TIPO_EVENTO), kRecursos)) {
            auto vazio = [&](evento::Coluna coluna) { return t(coluna).remove(QLatin1Char(' ')).isEmpty(); };
            const QString id = QStringLiteral("Nº LICITAÇÃO: ") + t(evento::NR_LICITACAO) +
                               QStringLiteral(" - Nº Proc. Licitatório : ") + t(evento::PROCLIC);
            const QString idFornecedor = id + QStringLiteral(" - Nº Fornecedor: ") + t(evento::CODIF);
            const QString solFornecedor = QStringLiteral(
                "INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE "
                "FORNECEDORES.");
            if (vazio(evento::DT_JULGAMENTO)) {
                a.GravaErro(QStringLiteral("20303"), id,
                            QStringLiteral("Data em que ocorreu o julgamento da Impugnação ou do Recurso não informada"),
                            QStringLiteral("INFORME NO MODULO COMPRAS MENU 04. LICITAÇÕES > 04.05. FASES DA "
                                           "LICITAÇÃO > 04.05.24. RECURSOS"));
                a.GravaErro(QStringLiteral("20303"), id + QStringLiteral(" - SQ. Evento: ") + t(evento::SQ_EVENTO),
                            QStringLiteral("Não cadastrado o Impugnação ou do Recurso no documento do Tribunal de "
                                           "Contas desta Licitação."),
                            QStringLiteral("INFORME NO MODULO COMPRAS MENU 04. LICITAÇÕES > 04.05. FASES DA "
                                           "LICITAÇÃO > 04.05.01. Cadastro de Licitação > 9. Tribunal de Contas > "
                                           "Preencher Campos > Eventos > Documento. OBS. (F2) Seleciona "
                                           "Interposição de Recurso."));
            }
            if (vazio(evento::TP_DOCUMENTO_AUTOR))
                a.GravaErro(QStringLiteral("20303"), idFornecedor,
                            QStringLiteral("Tipo do Documento do autor não Informado."), solFornecedor);
            if (vazio(evento::NR_DOCUMENTO_AUTOR))
                a.GravaErro(QStringLiteral("20303"), idFornecedor,
                            QStringLiteral("Número do Documento do autor não Informado."), solFornecedor);
        }
        a.adia(LinhaEVENTO_LIC(r, ctx.Layout));
    });
    a.escreveAdiados();
    a.fecha();
}

db::Sql ConsultaDOCUMENTO_LIC(const ContextoLicitaCon &ctx)
{
    db::Sql c = QStringLiteral("SELECT c.NUMPRO AS NR_LICITACAO, c.ANO AS ANO_LICITACAO, ") +
                ModalidadeSql(QStringLiteral("c.ESPECIETCE")) + QStringLiteral(" AS CD_TIPO_MODALIDADE, ") +
                codigo3(QStringLiteral("a.TIPO_DOCUMENTO")) +
                QStringLiteral(" AS CD_TIPO_DOCUMENTO, "
                               "CAST('Licitacao_' || REPLACE(REPLACE(REPLACE(a.NUMLIC || '_' || a.SQ_EVENTO, '.', '_'), "
                               "'-', '_'), '/', '_') || '.' || b.TPARQDIGITAL AS VARCHAR(200)) AS NOME_ARQUIVO_DOCUMENTO, ") +
                codigo3(QStringLiteral("a.TIPO_FASE")) + QStringLiteral(" AS CD_TIPO_FASE, ") +
                codigo3(QStringLiteral("a.TIPO_EVENTO")) +
                QStringLiteral(" AS CD_TIPO_EVENTO, a.SQ_EVENTO, ") + TipoDocumentoSql(QStringLiteral("d")) +
                QStringLiteral(" AS TP_DOCUMENTO_LICITANTE, d.AUDESP_NUMERO AS NR_DOCUMENTO_LICITANTE, b.ARQDIGITAL "
                               "FROM QORVA_EVENTO a INNER JOIN QORVA_DOCUMENTO b ON b.CODEVENTO = a.CODEVENTO ") +
                juncaoLicitacao() +
                QStringLiteral("LEFT JOIN DESFOR d ON d.CODIF = b.CODIF "
                               "WHERE a.TIPO = 'L' AND ") +
                codigo3(QStringLiteral("a.TIPO_FASE")) +
                QStringLiteral(" <> '' AND a.TIPO_EVENTO NOT IN ('ENC', 'EFI', 'EFH', 'EFC')");
    // An event's documents by their key.
    c += condicoesLicitacao(ctx) + QStringLiteral(" ORDER BY 3, 2, 1, b.CODDOCUMENTO");
    return c;
}

QString LinhaDOCUMENTO_LIC(const db::LinhaTipada &r, const QString &nomeDocumento)
{
    // Columns by position, in the order ConsultaDOCUMENTO_LIC selects them.
    enum { NR_LICITACAO, ANO_LICITACAO, CD_TIPO_MODALIDADE, CD_TIPO_DOCUMENTO, NOME_ARQUIVO_DOCUMENTO, CD_TIPO_FASE,
           CD_TIPO_EVENTO, SQ_EVENTO, TP_DOCUMENTO_LICITANTE, NR_DOCUMENTO_LICITANTE };
    const QString tipoDocumento = r.texto(CD_TIPO_DOCUMENTO);
    const bool doLicitante = Listado(tipoDocumento, kDocumentosDoLicitante);
    return LinhaLicitaCon({r.texto(NR_LICITACAO), r.texto(ANO_LICITACAO), r.texto(CD_TIPO_MODALIDADE), tipoDocumento,
                           nomeDocumento, r.texto(CD_TIPO_FASE),
                           r.texto(CD_TIPO_EVENTO).isEmpty() ? QString() : r.texto(SQ_EVENTO),
                           doLicitante ? r.texto(TP_DOCUMENTO_LICITANTE).trimmed() : QString(),
                           doLicitante ? r.texto(NR_DOCUMENTO_LICITANTE) : QString()});
}

void GeraDocumentoLic(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraDocumentoLic")));
    // Read once, one row at a time: each document goes from the database
    // straight to its file, a segment at a time; the records wait aside
    // until the header can carry their count.
    constexpr int kNome = 4, kDocumento = 10;
    servicos.db().percorre(ConsultaDOCUMENTO_LIC(ctx), {.colunas = {kDocumento}}, [&](const db::LinhaTipada &r) {
        // A document without an extension has no name to be saved under.
        constexpr int kNumero = 0, kAno = 1, kSequencia = 7;
        QString nome = r.texto(kNome);
        if (!nome.isEmpty()) {
            nome = a.nomeDocumento(nome, QStringLiteral("LICITAÇÃO: %1/%2, EVENTO: %3")
                                             .arg(r.texto(kNumero), r.texto(kAno), r.texto(kSequencia)));
            a.documento(nome, r, kDocumento, DocumentoAusente::SemBytes);
        }
        a.adia(LinhaDOCUMENTO_LIC(r, nome));
    });
    a.escreveAdiados();
    a.fecha();
}

} // namespace qorva::licitacon
