#include "ArquivoLicitaCon.h"

#include "ArquivoSaida.h"
#include "funcoes.h"

namespace qorva::licitacon {

QString LinhaLicitaCon(const QStringList &campos, bool separadorFinal)
{
    QString linha;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0)
            linha += QLatin1Char('|');
        linha += CampoLicitaCon(campos[i]);
    }
    if (separadorFinal)
        linha += QLatin1Char('|');
    return linha;
}

QString TextoLicitaCon(const QString &texto)
{
    return CampoLicitaCon(TrocaQuebraLinha(texto, QStringLiteral(" ")));
}

const QStringList &PrefixosDocumentos()
{
    static const QStringList prefixos{QStringLiteral("Comissao_"), QStringLiteral("Licitacao_"),
                                      QStringLiteral("Contrato_")};
    return prefixos;
}

void GravaDocumento(const ContextoLicitaCon &ctx, const QString &nome, const QByteArray &conteudo)
{
    const QString caminho = ctx.caminho(nome);
    try {
        GravaArquivo(caminho, conteudo);
    } catch (const ErroGravacao &e) {
        throw AppError(QStringLiteral("Não foi possível gravar o documento \"%1\": %2").arg(caminho, e.motivo()));
    }
}

int ContagemLinhas(db::Database &db, const db::Sql &consulta)
{
    const auto r = db.first(db::Sql(QStringLiteral("SELECT COUNT(*) FROM (")) + consulta + QStringLiteral(") AS C"));
    return r ? int(r->integer(0)) : 0;
}

ArquivoLicitaCon::ArquivoLicitaCon(exportacao::Execucao &run, const ContextoLicitaCon &ctx, const ItemLicitaCon &item)
    : ArquivoExportacao(run, ctx.pastaSaida, item.arquivo, item.legenda), ctx_(ctx), item_(item)
{
}

void ArquivoLicitaCon::cabecalho(int registros) { cabecalhoComContagem(registros + 1, registros); }

void ArquivoLicitaCon::cabecalhoComContagem(int contagemLinhas, int registros)
{
    linha(ctx_.Cabecalho + QString::number(contagemLinhas));
    ArquivoExportacao::registros(registros);
}

} // namespace qorva::licitacon
