#include "GeradoresContrato.h"

#include "ErroAplicacao.h"
#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"


namespace qorva::licitacon {

namespace {

// NR_LICITACAO, ANO_LICITACAO and the modality code of a contract reaching
// its procurement either way (PorRamoLicitacao), as texts; proclic: the process
// code a procurement without its CADLIC row is numbered from.
QString numeroLicitacaoUmaPassada(const QString &proclic)
{
    return PorRamoLicitacao(QStringLiteral("CAST(z.NUMPRO AS VARCHAR(20))"),
                            QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR 6) AS VARCHAR(20))").arg(proclic));
}
QString anoLicitacaoUmaPassada(const QString &proclic)
{
    return PorRamoLicitacao(QStringLiteral("CAST(z.ANO AS VARCHAR(4))"),
                            QStringLiteral("CAST('20' || SUBSTRING(%1 FROM 8 FOR 2) AS VARCHAR(4))").arg(proclic));
}
QString modalidadeUmaPassada()
{
    return QStringLiteral("CAST(") +
           ModalidadeSql(PorRamoLicitacao(QStringLiteral("z.ESPECIETCE"), QStringLiteral("x.ESPECIETCE"))) +
           QStringLiteral(" AS VARCHAR(3))");
}

// The contract number over the contract alias (the parameter is written
// over "a.").
QString numeroContrato(const ContextoLicitaCon &ctx, const QString &c)
{
    QString campo = ctx.parametros.CampoContrato;
    if (c != QLatin1String("a"))
        campo.replace(QStringLiteral("a."), c + QLatin1Char('.'));
    return QStringLiteral("CAST(") + campo + QStringLiteral(" AS VARCHAR(20))");
}

// The contract selection shared by every statement: signed up to the end
// date, not sent, of the scope (aliasEscopo's EMPRESA, or the expression
// escopo); with juncaoSelecao among the joins, with a document-bearing event.
db::Sql selecao(const ContextoLicitaCon &ctx, const QString &c, const QString &aliasEscopo,
                const QString &escopo = {})
{
    return db::Sql(QStringLiteral(" AND (%1.DTASSI <= ?) AND ").arg(c), {ctx.DtFim}) + CondicaoNaoEnviado(c) +
           (escopo.isEmpty() ? ctx.FILTRO_EMPRESA.sobre(aliasEscopo) : ctx.FILTRO_EMPRESA.condicao(escopo));
}
// The contract whose code is colunaContrato has a document-bearing event.
QString juncaoSelecao(const QString &colunaContrato)
{
    return JuncaoEventoComDocumentoContrato(colunaContrato, QStringLiteral("ev"));
}

// The one-character instrument field: its first character, a blank when empty.
QString instrumento(const db::Registro &r) { return CompletaBranco(1, r.texto(QStringLiteral("TP_INSTRUMENTO"))); }

QString t(const db::Registro &r, const char *coluna) { return r.texto(QLatin1String(coluna)); }
QString tt(const db::Registro &r, const char *coluna) { return r.texto(QLatin1String(coluna)).trimmed(); }

// The fields 1 to 6 every contract record starts with.
QStringList inicio(const db::Registro &r)
{
    return {NumeroLicitacaoContrato(t(r, "NR_LICITACAO"), t(r, "NR_CONTRATO")), t(r, "ANO_LICITACAO"),
            t(r, "CD_TIPO_MODALIDADE"), tt(r, "NR_CONTRATO"), tt(r, "ANO_CONTRATO"), instrumento(r)};
}

QString tipoEvento(const QString &coluna)
{
    return QStringLiteral("REPLACE(SUBSTRING(%1 FROM 1 FOR 3), '___', '')").arg(coluna);
}

const QString kNomeDocumento = QStringLiteral(
    "CAST('Contrato_' || REPLACE(REPLACE(REPLACE(e.CODIGO || '_' || a.SQ_EVENTO, '.', '_'), '-', '_'), '/', '_') "
    "|| '.' || b.TPARQDIGITAL AS VARCHAR(200))");

// The contracts of the selection with a document-bearing event, each once
// with the columns the documents file takes from it and its procurement, as
// the derived table e. The DISTINCT drops nothing (a contract is one row) but
// keeps the engine from merging them into the events' joins: each contract
// is read once and matched to its events by a hash join, instead of the
// contract, its procurement and its event mark looked up again for every
// event.
db::Sql contratosDosEventos(const ContextoLicitaCon &ctx)
{
    return QStringLiteral("(SELECT DISTINCT e.CODIGO, e.ANO, e.INSTRUMENTO, ") +
           numeroLicitacaoUmaPassada(QStringLiteral("e.PROCLIC")) + QStringLiteral(" AS NR_LICITACAO, ") +
           anoLicitacaoUmaPassada(QStringLiteral("e.PROCLIC")) + QStringLiteral(" AS ANO_LICITACAO, ") +
           numeroContrato(ctx, QStringLiteral("e")) + QStringLiteral(" AS NR_CONTRATO, ") + modalidadeUmaPassada() +
           QStringLiteral(" AS CD_TIPO_MODALIDADE FROM CONTRATOS e") + juncaoSelecao(QStringLiteral("e.CODIGO")) +
           JuncaoLicitacaoContrato(QStringLiteral("e")) + QStringLiteral("WHERE 1 = 1") +
           selecao(ctx, QStringLiteral("e"), QStringLiteral("e")) + QStringLiteral(") e ");
}

// Writes the rows of a statement with the file's checks. The statement is
// read once, row by row; the records wait in the file's temporary store
// until the header can carry their count.
template <typename Verifica, typename Linha>
void geraArquivo(const char *gerador, const db::Sql &consulta, ServicosLicitaCon &servicos, Verifica verifica,
                 Linha linha)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QLatin1String(gerador)));
    servicos.db().paraCada(consulta, [&](const db::Registro &r) {
        verifica(a, r);
        a.adia(linha(r));
    });
    a.escreveAdiados();
    a.fecha();
}

} // namespace

QString NumeroLicitacaoContrato(const QString &numero, const QString &contrato)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const qint64 v = n.toLongLong(&ok);
    if (!ok)
        throw ErroAplicacao(QStringLiteral("O número da licitação \"%1\" do contrato %2 não é um número inteiro. "
                                      "Corrija o processo da licitação no cadastro de contratos.")
                           .arg(n, contrato.trimmed()));
    return QString::number(v);
}

QString JuncaoLicitacaoContrato(const QString &c)
{
    return QStringLiteral(" INNER JOIN CADLICITACAO x ON x.NLICITACAO = %1.NUMLIC "
                          "LEFT JOIN CADLIC z ON z.NUMLIC = x.NUMLIC ")
        .arg(c);
}

QString PorRamoLicitacao(const QString &registrado, const QString &semCadlic)
{
    // CADLIC's key is never null: a null z.NUMLIC is a missing row.
    return QStringLiteral("CASE WHEN z.NUMLIC IS NULL THEN %1 ELSE %2 END").arg(semCadlic, registrado);
}

QString DiasVigencia(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return {};
    return QString::number(inicio.daysTo(fim));
}

// --- CONTRATO ---------------------------------------------------------------

db::Sql ConsultaCONTRATO(const ContextoLicitaCon &ctx)
{
    // One row per contract (every join is by a key), led by its code: no
    // duplicates to drop, and an order without ties.
    db::Sql m = QStringLiteral("SELECT a.CODIGO, ") + numeroLicitacaoUmaPassada(QStringLiteral("x.PROCLIC")) +
                QStringLiteral(" AS NR_LICITACAO, ") + anoLicitacaoUmaPassada(QStringLiteral("x.PROCLIC")) +
                db::Sql(QStringLiteral(
                            " AS ANO_LICITACAO, a.CODIF, "
                            "CASE WHEN COALESCE(b.ESTRANGEIRO, 'N') <> 'S' THEN b.AUDESP_NUMERO ELSE b.ESTRANGEIRO_DOC "
                            "END AS NR_DOCUMENTO_CONTRATADO, a.VALCON AS VL_CONTRATO, a.VIGENI AS DT_INICIO_VIGENCIA, "
                            "a.VIGENF AS DT_FINAL_VIGENCIA, "
                            "COALESCE((SELECT MIN(ad.DTLAN) FROM CONTRATOSADITAMENTO ad WHERE ad.CONTRATO = a.CODIGO "
                            "AND ad.DTLAN <= ?), a.VIGENI) AS DT_INICIO_VIGENCIA_PRAZO, "
                            "COALESCE((SELECT MAX(ad.DATAENCERRAMENTO) FROM CONTRATOSADITAMENTO ad WHERE ad.CONTRATO = "
                            "a.CODIGO AND ad.DTLAN <= ?), a.VIGENF) AS DT_FINAL_VIGENCIA_PRAZO, "),
                        {ctx.DtFim, ctx.DtFim});
    const QString proclic = PorRamoLicitacao(QStringLiteral("z.PROCLIC"), QStringLiteral("x.PROCLIC"));
    m += numeroContrato(ctx, QStringLiteral("a")) +
         QStringLiteral(" AS NR_CONTRATO, a.ANO AS ANO_CONTRATO, "
                        "CAST(SUBSTRING(a.OBJETO_COMPLETO FROM 1 FOR 500) AS VARCHAR(500)) AS DS_OBJETO, "
                        "a.DTASSI AS DT_ASSINATURA, SUBSTRING(%1 FROM 1 FOR 6) AS NR_PROCESSO, "
                        "SUBSTRING(%1 FROM 8 FOR 2) AS ANO_PROCESSO, "
                        "CASE WHEN a.GARANT IS NOT NULL THEN 'S' ELSE 'N' END AS BL_GARANTIA, ")
             .arg(proclic) +
         TipoDocumentoSql(QStringLiteral("b")) +
         QStringLiteral(" AS TP_DOCUMENTO_CONTRATADO, "
                        "CASE WHEN a.TIPO_CONTRATO = 'R' THEN 'N' ELSE 'S' END AS BL_GERA_DESPESA, ") +
         modalidadeUmaPassada() +
         // Without a CADLIC row there is no flag to read: "N", as the missing row gives.
         QStringLiteral(" AS CD_TIPO_MODALIDADE, a.INSTRUMENTO AS TP_INSTRUMENTO, "
                        "CAST(COALESCE(z.MULT_ENTIDADE, 'N') AS CHAR(1)) AS MULT_ENTIDADE, "
                        "(SELECT FIRST 1 REPLACE(REPLACE(REPLACE(DF.INSMF, '/', ''), '.', ''), '-', '') "
                        "FROM CONSORCIO INNER JOIN CONTRATOS CC ON CC.CODIGO = CONSORCIO.CONTRATO "
                        "INNER JOIN DESFOR DF ON DF.CODIF = CC.CODIF WHERE CONSORCIO.CODIGO = a.CONSORCIO) "
                        "AS CNPJ_CONSORCIO, '' AS CNPJ_ORGAO_GERENCIADOR "
                        "FROM CONTRATOS a") + juncaoSelecao(QStringLiteral("a.CODIGO")) +
         QStringLiteral("INNER JOIN DESFOR b ON b.CODIF = a.CODIF") +
         JuncaoLicitacaoContrato(QStringLiteral("a")) + QStringLiteral("WHERE 1 = 1") +
         selecao(ctx, QStringLiteral("a"), QStringLiteral("a"));
    m += QStringLiteral(" ORDER BY 20, 3, 2, 1");
    return m;
}

QString LinhaCONTRATO(const db::Registro &r, LayoutLicitaCon layout)
{
    QStringList c = inicio(r);
    const bool multi = layout == LayoutLicitaCon::V1_4A && t(r, "MULT_ENTIDADE") == QLatin1String("S");
    c << tt(r, "NR_PROCESSO") << QStringLiteral("20") + tt(r, "ANO_PROCESSO") << tt(r, "TP_DOCUMENTO_CONTRATADO")
      << tt(r, "NR_DOCUMENTO_CONTRATADO") << tt(r, "DT_INICIO_VIGENCIA") << tt(r, "DT_FINAL_VIGENCIA_PRAZO")
      << FormataDecimal(r.decimal(QStringLiteral("VL_CONTRATO")), 2) << tt(r, "DT_ASSINATURA")
      << tt(r, "BL_GARANTIA")
      << DiasVigencia(r.data(QStringLiteral("DT_INICIO_VIGENCIA")), r.data(QStringLiteral("DT_FINAL_VIGENCIA")))
      // A "|" inside the object would split the record, so it goes as a blank.
      << TextoLicitaCon(t(r, "DS_OBJETO")).trimmed() << QString() << QStringLiteral("N") << QString()
      << (multi ? t(r, "CNPJ_CONSORCIO") : QString()) << (multi ? t(r, "CNPJ_ORGAO_GERENCIADOR") : QString())
      << tt(r, "BL_GERA_DESPESA") << QString();
    return LinhaLicitaCon(c);
}

void GeraContrato(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    geraArquivo("GeraContrato", ConsultaCONTRATO(ctx), servicos, [](ArquivoLicitaCon &, const db::Registro &) {},
                [&](const db::Registro &r) { return LinhaCONTRATO(r, ctx.Layout); });
}

// --- DOTACAO_CON ------------------------------------------------------------

db::Sql ConsultaDOTACAO_CON(const ContextoLicitaCon &ctx)
{
    // One pass over the contracts reaching their procurement either way; a
    // contract's budget lines that show the same columns come once.
    const db::Sql m =
        QStringLiteral("SELECT ") + numeroContrato(ctx, QStringLiteral("a")) +
        QStringLiteral(" AS NR_CONTRATO, a.ANO AS ANO_CONTRATO, ") +
        numeroLicitacaoUmaPassada(QStringLiteral("a.PROCLIC")) + QStringLiteral(" AS NR_LICITACAO, ") +
        anoLicitacaoUmaPassada(QStringLiteral("a.PROCLIC")) +
        QStringLiteral(" AS ANO_LICITACAO, c.PROJATIV AS CD_PROJETO_ATIVIDADE, "
                       "SUBSTRING(c.VINGRUPO FROM 3 FOR 1) || c.VINCODIGO AS CD_RECURSO_ORCAMENTARIO, "
                       "c.CATEGORIA || c.GRUPO || c.MODALIDADE || c.ELEMENTO AS CD_NATUREZA_DESPESA, ") +
        modalidadeUmaPassada() +
        QStringLiteral(" AS CD_TIPO_MODALIDADE, a.INSTRUMENTO AS TP_INSTRUMENTO FROM CONTRATOS a") +
        juncaoSelecao(QStringLiteral("a.CODIGO")) +
        QStringLiteral("LEFT JOIN CONTRATOS_DOTACAO b ON b.CONTRATO = a.CODIGO "
                       "LEFT JOIN DESDIS c ON c.FICHA = b.FICHA") +
        JuncaoLicitacaoContrato(QStringLiteral("a")) + QStringLiteral("WHERE a.TIPO_CONTRATO = 'P'") +
        selecao(ctx, QStringLiteral("a"), QStringLiteral("a"));
    return db::distintasOrdenadas(m, {8, 4, 3, 2, 1}, 9);
}

QString LinhaDOTACAO_CON(const db::Registro &r)
{
    QStringList c = inicio(r);
    c << tt(r, "CD_PROJETO_ATIVIDADE") << tt(r, "CD_RECURSO_ORCAMENTARIO") << tt(r, "CD_NATUREZA_DESPESA").left(6);
    return LinhaLicitaCon(c);
}

void GeraDotacaoCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    const QString solucao = QStringLiteral(
        "INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.11.CADASTRO DE CONTRATOS > ABA: DOTAÇÕES.");
    geraArquivo(
        "GeraDotacaoCon", ConsultaDOTACAO_CON(ctx), servicos,
        [&](ArquivoLicitaCon &a, const db::Registro &r) {
            const QString id = QStringLiteral("CONTRATO: ") + t(r, "NR_CONTRATO") + QLatin1Char('/') +
                               t(r, "ANO_CONTRATO");
            if (ehVazio(t(r, "CD_PROJETO_ATIVIDADE")))
                a.GravaErro(QStringLiteral("DTC07"), id,
                            QStringLiteral("Código do Projeto/Atividade não informado ou Contrato não possui ficha "
                                           "relacionada."),
                            solucao);
            if (ehVazio(t(r, "CD_RECURSO_ORCAMENTARIO")))
                a.GravaErro(QStringLiteral("DTC08"), id,
                            QStringLiteral("Código do Recurso Orçamentário não informado ou Contrato não possui "
                                           "ficha relacionada."),
                            solucao);
            if (ehVazio(t(r, "CD_NATUREZA_DESPESA")))
                a.GravaErro(QStringLiteral("DTC09"), id,
                            QStringLiteral("Código da natureza da despesa não informado ou Contrato não possui "
                                           "ficha relacionada."),
                            solucao);
        },
        LinhaDOTACAO_CON);
}

// --- EVENTO_CON -------------------------------------------------------------

db::Sql ConsultaEVENTO_CON(const ContextoLicitaCon &ctx)
{
    const QString tipo = tipoEvento(QStringLiteral("a.TIPO_EVENTO"));
    const QString registro = QStringLiteral("%1 IN ('APO', 'TAD')").arg(tipo);
    // One pass over the events: those of an amendment or an annotation with
    // the term of their register (the event's own term, which the register
    // matches by key), taken when either register holds it; those of any
    // other type with none, whatever the registers hold. Every event reaches
    // the procurement both ways in the same pass; the events that show the
    // same columns come once.
    const db::Sql m =
        QStringLiteral("SELECT ") + numeroLicitacaoUmaPassada(QStringLiteral("e.PROCLIC")) +
        QStringLiteral(" AS NR_LICITACAO, ") + anoLicitacaoUmaPassada(QStringLiteral("e.PROCLIC")) +
        QStringLiteral(" AS ANO_LICITACAO, a.DT_EVENTO, ") + tipo + QStringLiteral(" AS CD_TIPO_EVENTO, ") +
        numeroContrato(ctx, QStringLiteral("e")) +
        QStringLiteral(" AS NR_CONTRATO, e.ANO AS ANO_CONTRATO, a.SQ_EVENTO, CASE WHEN %1 THEN "
                       "CAST(REPLACE(COALESCE(cad.TERMO, cap.TERMO), '/', '') AS VARCHAR(20)) "
                       "ELSE CAST('' AS VARCHAR(20)) END AS NR_REGISTRO, b.TITULO, ")
            .arg(registro) +
        kNomeDocumento + QStringLiteral(" AS NOME_ARQUIVO_DOCUMENTO, b.VEICPUB AS TP_VEICULO_PUBLICACAO, ") +
        modalidadeUmaPassada() +
        QStringLiteral(" AS CD_TIPO_MODALIDADE, e.INSTRUMENTO AS TP_INSTRUMENTO FROM QORVA_EVENTO a ") +
        DocumentosDoEvento(QStringLiteral("a"), QStringLiteral("b")) +
        QStringLiteral("INNER JOIN CONTRATOS e ON e.CODIGO = a.CONTRATO") + juncaoSelecao(QStringLiteral("a.CONTRATO")) +
        JuncaoLicitacaoContrato(QStringLiteral("e")) +
        QStringLiteral("LEFT JOIN CONTRATOSADITAMENTO cad ON cad.CONTRATO = a.CONTRATO AND cad.TERMO = a.TERMO AND "
                       "cad.DTLAN = a.DTLAN "
                       "LEFT JOIN CONTRATOSAPOSTILAMENTO cap ON cap.CONTRATO = a.CONTRATO AND cap.TERMO = a.TERMO AND "
                       "cap.DTLAN = a.DTLAN ") +
        db::Sql(QStringLiteral("WHERE a.TIPO = 'C' AND a.DT_EVENTO <= ? AND "), {ctx.DtFim}) +
        tipoEvento(QStringLiteral("a.TIPO_DOCUMENTO")) +
        QStringLiteral(" NOT IN ('CTR', 'ODC', 'ECP') AND (%1 NOT IN ('APO', 'TAD') OR (%2 AND "
                       "(cad.CONTRATO IS NOT NULL OR cap.CONTRATO IS NOT NULL)))")
            .arg(tipo, registro) +
        selecao(ctx, QStringLiteral("e"), QStringLiteral("e"));
    return db::distintasOrdenadas(m, {11, 2, 1, 5, 4}, 13);
}

QString LinhaEVENTO_CON(const db::Registro &r)
{
    QStringList c = inicio(r);
    c[3] = t(r, "NR_CONTRATO");
    c[4] = t(r, "ANO_CONTRATO");
    c << t(r, "SQ_EVENTO") << t(r, "CD_TIPO_EVENTO") << t(r, "DT_EVENTO") << t(r, "TP_VEICULO_PUBLICACAO")
      << QString() << t(r, "NR_REGISTRO") << QString() << QString();
    return LinhaLicitaCon(c);
}

void GeraEventoCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    geraArquivo(
        "GeraEventoCon", ConsultaEVENTO_CON(ctx), servicos,
        [](ArquivoLicitaCon &a, const db::Registro &r) {
            const QString id = QStringLiteral("CONTRATO: ") + t(r, "NR_CONTRATO") + QLatin1Char('/') +
                               t(r, "ANO_CONTRATO") + QStringLiteral(", TIPO DE DOCUMENTO: ") + t(r, "TITULO");
            if (ehVazio(t(r, "SQ_EVENTO")))
                a.GravaErro(QStringLiteral("ECO07"), id, QStringLiteral("Sequência do Evento não informado."),
                            QStringLiteral("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS A SEQUÊNCIA DO EVENTO "
                                           "NÃO PODE ESTAR VAZIO."));
            if (ehVazio(t(r, "DT_EVENTO")))
                a.GravaErro(QStringLiteral("ECO09"), id, QStringLiteral("Data do Evento não informada."),
                            QStringLiteral("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS A DATA DO EVENTO NÃO "
                                           "PODE ESTAR VAZIA."));
        },
        LinhaEVENTO_CON);
}

// --- DOCUMENTO_CON ----------------------------------------------------------

db::Sql ConsultaDOCUMENTO_CON(const ContextoLicitaCon &ctx)
{
    const QString tipo = tipoEvento(QStringLiteral("a.TIPO_EVENTO"));
    // One pass over the events of the selected contracts; the events without
    // a document that show the same columns come once.
    db::Sql m = QStringLiteral("SELECT DISTINCT e.NR_LICITACAO, e.ANO_LICITACAO, b.ARQDIGITAL, b.TPARQDIGITAL, "
                               "e.NR_CONTRATO, e.ANO AS ANO_CONTRATO, CASE WHEN ") +
                tipo + QStringLiteral(" <> '' THEN a.SQ_EVENTO END AS SQ_EVENTO, ") + tipo +
                QStringLiteral(" AS CD_TIPO_EVENTO, ") + tipoEvento(QStringLiteral("a.TIPO_DOCUMENTO")) +
                QStringLiteral(" AS CD_TIPO_DOCUMENTO, ") + kNomeDocumento +
                // The document's key, not written, tells apart two documents
                // of one event that show the same columns.
                QStringLiteral(" AS NOME_ARQUIVO_DOCUMENTO, e.CD_TIPO_MODALIDADE, e.INSTRUMENTO AS TP_INSTRUMENTO, "
                               "b.CODDOCUMENTO FROM QORVA_EVENTO a INNER JOIN ") +
                contratosDosEventos(ctx) + QStringLiteral("ON e.CODIGO = a.CONTRATO ") +
                DocumentosDoEvento(QStringLiteral("a"), QStringLiteral("b")) +
                db::Sql(QStringLiteral("WHERE a.TIPO_EVENTO NOT IN ('CON') AND a.DT_EVENTO <= ? AND a.TIPO = 'C'"),
                        {ctx.DtFim});
    // The document itself (column 3) does not sort.
    m += db::ordemPorPosicoes({11, 2, 1, 5, 4, 13}, 13, {3});
    return m;
}

namespace {

// The columns of ConsultaDOCUMENTO_CON by position (the document's key last,
// for the order only).
enum ColunaDOCUMENTO_CON {
    kNrLicitacao, kAnoLicitacao, kArqDigital, kTpArqDigital, kNrContrato, kAnoContrato, kSqEvento, kCdTipoEvento,
    kCdTipoDocumento, kNomeArquivoDocumento, kCdTipoModalidade, kTpInstrumento
};

} // namespace

QString LinhaDOCUMENTO_CON(const db::LinhaTipada &r, const QString &nomeDocumento)
{
    return LinhaLicitaCon({NumeroLicitacaoContrato(r.texto(kNrLicitacao), r.texto(kNrContrato)), r.texto(kAnoLicitacao),
                           r.texto(kCdTipoModalidade), r.texto(kNrContrato), r.texto(kAnoContrato),
                           CompletaBranco(1, r.texto(kTpInstrumento)), r.texto(kSqEvento), r.texto(kCdTipoDocumento),
                           nomeDocumento});
}

void GeraDocumentoCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraDocumentoCon")));
    // Read once through typed rows: each document goes from the database
    // straight to its file, a segment at a time; the records wait aside
    // until the header can carry their count.
    servicos.db().percorre(ConsultaDOCUMENTO_CON(ctx), {.colunas = {kArqDigital}}, [&](const db::LinhaTipada &r) {
        const QString evento = TiraEspaco(r.texto(kCdTipoEvento));
        const QString tipoDoc = r.texto(kCdTipoDocumento).trimmed();
        // Events whose document is optional: nothing is saved when they have
        // none; any other event's document is saved, empty or not.
        DocumentoAusente ausente = DocumentoAusente::Nunca;
        if (Listado(evento, QStringLiteral("ORD,SCD,SCC,SCO,REC,AOC,ADC,RES,TRD,TRP,PUC,")))
            ausente = DocumentoAusente::EmBranco;
        else if ((Listado(evento, QStringLiteral("TAD")) && tipoDoc == QLatin1String("TAD")) ||
                 (Listado(evento, QStringLiteral("APO")) && tipoDoc == QLatin1String("APO")))
            ausente = DocumentoAusente::SemBytes;
        QString nome = r.texto(kNomeArquivoDocumento).trimmed();
        if (!nome.isEmpty()) {
            nome = a.nomeDocumento(nome, QStringLiteral("CONTRATO: %1/%2, EVENTO: %3")
                                             .arg(r.texto(kNrContrato), r.texto(kAnoContrato), r.texto(kSqEvento)));
            a.documento(nome, r, kArqDigital, ausente);
        }
        a.adia(LinhaDOCUMENTO_CON(r, nome));
    });
    a.escreveAdiados();
    a.fecha();
}

// --- RESPONSAVEL_CON --------------------------------------------------------

db::Sql ConsultaRESPONSAVEL_CON(const ContextoLicitaCon &ctx)
{
    // One pass over the contracts reaching their procurement either way: a
    // registered procurement's contract ends with its last amendment, and
    // the scope is the registered procurement's entity, else its send row's.
    const db::Sql m =
        QStringLiteral("SELECT ") + numeroLicitacaoUmaPassada(QStringLiteral("a.PROCLIC")) +
        QStringLiteral(" AS NR_LICITACAO, ") + anoLicitacaoUmaPassada(QStringLiteral("a.PROCLIC")) +
        QStringLiteral(" AS ANO_LICITACAO, a.VIGENI AS DT_INICIO_RESP, ") +
        PorRamoLicitacao(QStringLiteral("COALESCE((SELECT MAX(ad.DATAENCERRAMENTO) FROM CONTRATOSADITAMENTO ad "
                                        "WHERE ad.CONTRATO = a.CODIGO), a.VIGENF)"),
                         QStringLiteral("a.VIGENF")) +
        QStringLiteral(" AS DT_FINAL_RESP, ") + numeroContrato(ctx, QStringLiteral("a")) +
        QStringLiteral(" AS NR_CONTRATO, a.ANO AS ANO_CONTRATO, c.TIPO AS TP_RESPONSAVEL, "
                       "CASE WHEN b.CODTIP = '01' THEN 'J' WHEN b.CODTIP = '02' THEN 'F' ELSE 'P' END "
                       "AS TP_DOCUMENTO_RESPONSAVEL, b.AUDESP_NUMERO AS NR_DOCUMENTO_RESPONSAVEL, ") +
        modalidadeUmaPassada() +
        QStringLiteral(" AS CD_TIPO_MODALIDADE, a.INSTRUMENTO AS TP_INSTRUMENTO, c.CODIF, b.NOME "
                       "FROM CONTRATOS_RESPONSAVEL c INNER JOIN CONTRATOS a ON a.CODIGO = c.NUMERO") +
        juncaoSelecao(QStringLiteral("a.CODIGO")) + QStringLiteral("INNER JOIN DESFOR b ON b.CODIF = c.CODIF") +
        JuncaoLicitacaoContrato(QStringLiteral("a")) + QStringLiteral("WHERE 1 = 1") +
        selecao(ctx, QStringLiteral("a"), QString(),
                PorRamoLicitacao(QStringLiteral("z.EMPRESA"), QStringLiteral("x.EMPRESA")));
    return db::distintasOrdenadas(m, {10, 2, 1, 6, 5}, 13);
}

QString LinhaRESPONSAVEL_CON(const db::Registro &r, LayoutLicitaCon layout)
{
    QStringList c = inicio(r);
    c << t(r, "TP_DOCUMENTO_RESPONSAVEL") << SoNumero(tt(r, "NR_DOCUMENTO_RESPONSAVEL")) << tt(r, "TP_RESPONSAVEL")
      << tt(r, "DT_INICIO_RESP") << tt(r, "DT_FINAL_RESP");
    if (layout != LayoutLicitaCon::V1_3)
        c << QString() << QString() << QString();
    return LinhaLicitaCon(c);
}

void GeraResponsavelCon(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    geraArquivo(
        "GeraResponsavelCon", ConsultaRESPONSAVEL_CON(ctx), servicos,
        [](ArquivoLicitaCon &a, const db::Registro &r) {
            const QString pessoa = QStringLiteral("FORNECEDOR: ") + t(r, "CODIF") + QStringLiteral(", NOME: ") +
                                   t(r, "NOME");
            const QString fornecedores = QStringLiteral(
                "INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE "
                "FORNECEDORES.");
            if (ehVazio(t(r, "TP_DOCUMENTO_RESPONSAVEL")))
                a.GravaErro(QStringLiteral("RCO07"), pessoa,
                            QStringLiteral("Tipo de Documento do Responsável do Contrato não Informado. [Valores "
                                           "Válidos: F(CPF)."),
                            fornecedores);
            if (ehVazio(t(r, "NR_DOCUMENTO_RESPONSAVEL")))
                a.GravaErro(QStringLiteral("RCO08"), pessoa,
                            QStringLiteral("Número de Documento do Responsável do Contrato não Informado."),
                            fornecedores);
            if (ehVazio(t(r, "DT_INICIO_RESP")))
                a.GravaErro(QStringLiteral("RCO10"),
                            QStringLiteral("CONTRATO: ") + t(r, "NR_CONTRATO") + QLatin1Char('/') +
                                t(r, "ANO_CONTRATO"),
                            QStringLiteral("Data de Inicio da Responsabilidade não Informada."),
                            QStringLiteral("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.11.CADASTRO DE "
                                           "CONTRATOS, INFORME O CAMPO: VIGÊNCIA DE"));
        },
        [&](const db::Registro &r) { return LinhaRESPONSAVEL_CON(r, ctx.Layout); });
}

} // namespace qorva::licitacon
