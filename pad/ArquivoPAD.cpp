#include "ArquivoPAD.h"

#include "CamposPAD.h"
#include "funcoes.h"

namespace qorva::pad {

QString CabecalhoPAD(const ContextoPAD &ctx, FormatoCabecalho formato)
{
    QString fim = ctx.sDtFim;
    fim.remove(QLatin1Char('.'));
    // Widths are forced so that the header keeps its columns whatever the context holds.
    QString linha = ZeroEsquerda(ctx.CNPJ, 14) + QStringLiteral("0101") + Codigo(ctx.ANO, 4) + Codigo(fim, 8) +
                    Codigo(fim, 8) + Texto(ctx.NOMEENTIDADE, 80);
    if (formato == FormatoCabecalho::Remessa)
        linha += ZeroEsquerda(ctx.CODIGO_REMESSA, 12);
    return linha;
}

QString FinalizadorPAD(int registros) { return QStringLiteral("FINALIZADOR") + IntZero(registros, 10); }

ArquivoPAD::ArquivoPAD(exportacao::Execucao &run, const ContextoPAD &ctx, const QString &nome, const QString &legenda,
                       FormatoCabecalho formato)
    : ArquivoExportacao(run, ctx.pastaSaida, nome, legenda)
{
    linha(CabecalhoPAD(ctx, formato));
}

} // namespace qorva::pad
