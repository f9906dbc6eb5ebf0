#include "ArquivoPAD.h"

#include "CamposPAD.h"
#include "funcoes.h"

#include <QStringList>

namespace qorva::pad {

QString CabecalhoPAD(const ContextoPAD &ctx, FormatoCabecalho formato)
{
    const QString fim = ctx.DtFim.toString(QStringLiteral("ddMMyyyy"));
    // Widths are forced so that the header keeps its columns whatever the context holds.
    QString linha = ZeroEsquerda(ctx.CNPJ, 14) + QStringLiteral("0101") + Codigo(QString::number(ctx.ano), 4) + Codigo(fim, 8) +
                    Codigo(fim, 8) + Texto(ctx.NOMEENTIDADE, 80);
    // The remittance code of the 130-character header: the system numbers no
    // remittance, so the court gets its 12 zeros.
    if (formato == FormatoCabecalho::Remessa)
        linha += QString(12, QLatin1Char('0'));
    return linha;
}

QString FinalizadorPAD(int registros) { return QStringLiteral("FINALIZADOR") + IntZero(registros, 10); }

ArquivoPAD::ArquivoPAD(exportacao::Execucao &run, const ContextoPAD &ctx, const QString &nome, const QString &legenda,
                       FormatoCabecalho formato)
    : ArquivoExportacao(run, ctx.pastaSaida, nome, legenda)
{
    // Amounts encoded for a line that was never written belong to no record of this file.
    ValoresExcedentes();
    linha(CabecalhoPAD(ctx, formato));
}

void ArquivoPAD::registro(const QString &linha)
{
    confereExcedentes();
    ArquivoExportacao::registro(linha);
}

void ArquivoPAD::registro(QByteArrayView linha)
{
    confereExcedentes();
    ArquivoExportacao::registro(linha);
}

void ArquivoPAD::confereExcedentes()
{
    const std::vector<ValorExcedente> excedentes = ValoresExcedentes();
    if (!excedentes.empty()) {
        const int numero = contagem() + 1;
        QStringList valores;
        for (const ValorExcedente &e : excedentes)
            valores << QStringLiteral("%1 (campo de %2 dígitos)").arg(FormataDecimal(e.valor, 2)).arg(e.digitos);
        GravaErro(QString::number(numero), nome().section(QLatin1Char('.'), 0, 0).toUpper() + QStringLiteral("_VALOR"),
                  QStringLiteral("Registro %1").arg(numero),
                  QStringLiteral("Valor maior do que o campo: %1, no registro %2 do arquivo %3 (linha %4). O arquivo "
                                 "traz só os dígitos da direita, que o Tribunal leria como outro valor.")
                      .arg(valores.join(QStringLiteral(", ")))
                      .arg(numero)
                      .arg(nome())
                      .arg(numero + 1),
                  QStringLiteral("Confira o valor lançado no sistema: o leiaute do Tribunal não comporta valores "
                                 "desse tamanho neste campo."));
    }
}

} // namespace qorva::pad
