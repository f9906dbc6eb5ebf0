#include "GeradoresDiario.h"

#include "CamposPAD.h"
#include "GeraPAD.h"
#include "SeqSagres.h"

namespace qorva::pad {

namespace {

// The events of the three document kinds; they are the program's own
// constants, written into the query's text.
const char *const kEventosEmpenho = "'2.R.001', '2.R.002', '2.R.005', '2.R.007', '2.R.009', '2.R.055.1', '2.R.055.2'";
const char *const kEventosPagamento = "'3.R.040', '3.R.041', '3.R.044', '3.R.046', '3.R.047', '3.R.048', '3.R.049', "
                                      "'3.R.510', '3.R.0511', '3.R.052', '3.R.055', '4.R.27'";
const char *const kEventosLiquidacao = "'3.R.004', '3.R.009', '3.R.013', '3.R.014', '3.R.016', '3.R.018', "
                                       "'3.R.020', '3.R.020.1', '3.R.021', '3.R.022', '3.R.023', '3.R.025', "
                                       "'3.R.030', '3.R.054'";

enum ColDiario {
    D_UG, D_BALCO, D_DC, D_SEQ_SAGRES, D_DATAE, D_UNIORCAM, D_NDOC, D_TIPO_DOC, D_GRUPO, D_ISF, D_RECURSO,
    D_COMPLEMENTO, D_VALOR,
};

enum ColCadastro {
    C_SEQUENCIA, C_OBS, C_OBS30, C_NOME_RESPENTE, C_CARGO_RESPENTE, C_NOME_RESPENTE_EPOCA, C_CARGO_RESPENTE_EPOCA,
    C_NOME_EMPRESA_PREST, C_TELEF_EMPRESA_PREST, C_NOME_RESPEMP_PREST, C_NOME_RESPGERADADOS, C_CARGO_RESPGERADADOS,
    C_NOME_CONTABILISTA, C_CRCINSC_CONTABILISTA, C_NOME_CONTRINT, C_CARGO_CONTRINT,
};

// One side of the journal: the entries of the year up to the end date,
// summed per account, sequence number and document, kept when the sum is
// above zero.
QString parteDiario(const ContextoPAD &ctx, const char *lado, const char *coluna)
{
    const QString e1 = QString::fromLatin1(kEventosEmpenho);
    return QStringLiteral(
               "select a.UG, a.BALCO, '%1' as D_C, a.SEQ_SAGRES, a.DATAE, "
               "case when c.TIPO = 'A' then b.TIPO_TCE4 else '0000' end as UNIORCAM, "
               "case when a.EVENTO in (%3) then '000' || a.ANO_DOC || lpad(a.NDOC, 6, '0') else a.NDOC end as NDOC, "
               "case when a.EVENTO in (%3) then '1' when a.EVENTO in (%4) then '2' when a.EVENTO in (%5) then '3' "
               "else '0' end as TIPO_DOC, "
               "c.GRUPO, coalesce(a.ISF, c.IDENTIFICADOR_SUP_FINAN) as ISF, "
               "coalesce(a.FONCODIGO, '0000') as RECURSO_VINCULADO, a.FONRO as COMPLEMENTO_RECURSO_VINCULADO, "
               "sum(a.%2) as VALOR "
               "from CONDIA_TCE a "
               "inner join TABEMPRESA b on b.EMPRESA = a.UG "
               "inner join CONPLA_TCE c on c.BALCO = a.BALCO "
               "where a.SEQ_SAGRES is not null and (a.IE >= 2 and a.IE <= 34) and (a.DATAE <= ?)")
               .arg(QString::fromLatin1(lado), QString::fromLatin1(coluna), e1,
                    QString::fromLatin1(kEventosPagamento), QString::fromLatin1(kEventosLiquidacao)) +
           ctx.FILTRO_EMPRESA.sobre(QStringLiteral("b")) +
           QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 having cast(sum(a.%1) as numeric(14, 2)) > 0")
               .arg(QString::fromLatin1(coluna));
}

} // namespace

ConsultaPAD ConsultaTCE_4111(const ContextoPAD &ctx)
{
    // The journal in the order of its sequence numbers, debits before credits.
    ConsultaPAD c;
    c.sql = parteDiario(ctx, "D", "DEBIT") + QStringLiteral(" union ") + parteDiario(ctx, "C", "CREDI") +
            QStringLiteral(" order by 4, 3 desc, 2, 1, 7");
    for (int parte = 0; parte < 2; ++parte) {
        c.params.emplace_back(ctx.DtFim);
        ctx.FILTRO_EMPRESA.acrescentaParametros(c.params);
    }
    return c;
}

ConsultaPAD ConsultaCADASTRO(const ContextoPAD &ctx)
{
    ConsultaPAD c;
    c.sql = QStringLiteral("select a.SEQUENCIA, a.OBS, a.OBS30, "
                           "b.NOME as NOME_RESPENTE, b.CARGO as CARGO_RESPENTE, "
                           "c.NOME as NOME_RESPENTE_EPOCA, c.CARGO as CARGO_RESPENTE_EPOCA, "
                           "d.NOME as NOME_EMPRESA_PREST, d.TELEF as TELEF_EMPRESA_PREST, "
                           "e.NOME as NOME_RESPEMP_PREST, "
                           "f.NOME as NOME_RESPGERADADOS, f.CARGO as CARGO_RESPGERADADOS, "
                           "g.NOME as NOME_CONTABILISTA, g.CRCINSC as CRCINSC_CONTABILISTA, "
                           "h.NOME as NOME_CONTRINT, h.CARGO as CARGO_CONTRINT "
                           "from QORVA_CADASTRO a "
                           "left join DESFOR b on b.CODIF = a.CODIF_RESPENTE "
                           "left join DESFOR c on c.CODIF = a.CODIF_RESPENTE_EPOCA "
                           "left join DESFOR d on d.CODIF = a.CODIF_EMPRESA_PREST "
                           "left join DESFOR e on e.CODIF = a.CODIF_RESPEMP_PREST "
                           "left join DESFOR f on f.CODIF = a.CODIF_RESPGERADADOS "
                           "left join DESFOR g on g.CODIF = a.CODIF_CONTABILISTA "
                           "left join DESFOR h on h.CODIF = a.CODIF_CONTRINT "
                           "where a.SEQUENCIA is not null") +
            ctx.FILTRO_EMPRESA.sobre(QStringLiteral("a")) + QStringLiteral(" order by a.SEQUENCIA");
    c.params = ctx.FILTRO_EMPRESA.parametros();
    return c;
}

QString DocumentoTCE4111(const QString &municipio, const QString &tipoDoc, qint64 ug, const QString &ndoc)
{
    if (NumeraPorEntidade(municipio) && tipoDoc.trimmed() == QLatin1String("1"))
        return Codigo(ndoc.left(7), 7) + Codigo(QString::number(ug) + Codigo(ndoc.mid(8, 5), 5), 6);
    return Codigo(ndoc, 13);
}

QString LinhaTCE4111(const ContextoPAD &ctx, const db::Row &r, HistoricoSeqSagres &historico)
{
    const int seq = static_cast<int>(r.integer(D_SEQ_SAGRES));
    QString l;
    l.reserve(kTamanhoTCE4111);
    l += Codigo(r.text(D_BALCO), 20);
    l += Codigo(r.text(D_UNIORCAM), 4);
    l += Zeros(4);
    l += Codigo(seq, 12);
    l += Zeros(12);
    l += DocumentoTCE4111(ctx.parametros.Municipio, r.text(D_TIPO_DOC), r.integer(D_UG), r.text(D_NDOC));
    l += Data(r.date(D_DATAE));
    l += Valor(r.decimal(D_VALOR), 17);
    l += Texto(r.text(D_DC), 1);
    l += Zeros(12);
    l += Texto(historico.DescricaoSeqSagres(seq), 150);
    l += Texto(r.text(D_TIPO_DOC), 1);
    l += Texto(r.text(D_GRUPO), 1);
    l += Texto(r.text(D_ISF), 1);
    l += Codigo(r.text(D_RECURSO), 4);
    l += Codigo(r.text(D_COMPLEMENTO), 4);
    return l;
}

QString LinhaCADASTRO(const ContextoPAD &ctx, const db::Row &r, const QDate &hoje)
{
    QString l;
    l.reserve(kTamanhoCADASTRO);
    l += Codigo(r.integer(C_SEQUENCIA), 10);
    l += Data(ctx.DtIni);
    l += Data(ctx.DtFim);
    l += Data(hoje);
    l += Texto(ctx.CNPJ, 14);
    l += Texto(ctx.NOMEENTIDADE, 30);
    l += Texto(r.text(C_NOME_RESPENTE), 30);
    l += Texto(r.text(C_CARGO_RESPENTE), 30);
    l += Texto(r.text(C_NOME_RESPENTE_EPOCA), 30);
    l += Texto(r.text(C_CARGO_RESPENTE_EPOCA), 30);
    l += Texto(r.text(C_NOME_EMPRESA_PREST), 30);
    l += Texto(r.text(C_TELEF_EMPRESA_PREST), 15);
    l += Texto(r.text(C_NOME_RESPEMP_PREST), 30);
    l += Texto(r.text(C_NOME_RESPGERADADOS), 30);
    l += Texto(r.text(C_CARGO_RESPGERADADOS), 30);
    l += Texto(r.text(C_NOME_CONTABILISTA), 30);
    l += Texto(r.text(C_CRCINSC_CONTABILISTA), 15);
    l += Texto(r.text(C_NOME_CONTRINT), 30);
    l += Texto(r.text(C_CARGO_CONTRINT), 30);
    l += Texto(r.text(C_OBS30), 30);
    return l;
}

QString LinhaLEIAME(const QString &obs)
{
    if (!obs.trimmed().isEmpty())
        return Texto(obs, 1024);
    return Texto(QStringLiteral("Sem Informações"), 100);
}

void TCE_4111(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("TCE_4111.txt"),
                                   QStringLiteral("3.1. LIVRO DIÁRIO GERAL(ARQUIVOS COMPLEMENTARES) "),
                                   FormatoCabecalho::Remessa);
    HistoricoSeqSagres historico(exp.db(), ctx.FILTRO_EMPRESA);
    historico.carrega();
    const ConsultaPAD consulta = ConsultaTCE_4111(ctx);
    exp.db().forEach(consulta.sql, consulta.params,
                     [&](const db::Row &r) { a.registro(LinhaTCE4111(ctx, r, historico)); });
    a.fecha();
}

QString CADASTRO(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("CADASTRO.txt"),
                                   QStringLiteral("4.1. CADASTRO(ARQUIVOS SUPLEMENTARES) "), FormatoCabecalho::Remessa);
    const QDate hoje = QDate::currentDate();
    QString obs;
    const ConsultaPAD consulta = ConsultaCADASTRO(ctx);
    exp.db().forEach(consulta.sql, consulta.params, [&](const db::Row &r) {
        a.registro(LinhaCADASTRO(ctx, r, hoje));
        obs = r.text(C_OBS);
    });
    a.fecha();
    return obs;
}

void LEIAME(const ContextoPAD &ctx, ExportacaoPAD &exp, const QString &obs)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("LEIAME.txt"),
                                   QStringLiteral("4.2. LEIAME(ARQUIVOS SUPLEMENTARES) "), FormatoCabecalho::Remessa);
    // Always one record, so the file always counts as written.
    a.registros(1);
    a.registro(LinhaLEIAME(obs));
    a.fecha();
}

void DiarioComplementares(const ContextoPAD &ctx, ExportacaoPAD &exp)
{
    TCE_4111(ctx, exp);
    LEIAME(ctx, exp, CADASTRO(ctx, exp));
}

} // namespace qorva::pad
