/*
 * Screens a request's plain values and turns them into the line builder's starting context,
 * through one routine that also serves requests without a checked context.
 */
#include "PedidoRgf1.h"

namespace qorva::rgf1 {

QString RecusaDoPedido(const PedidoRgf1 &pedido)
{
    // The first failing test answers, so month 13 with divisor 0 reports only the month.
    if (pedido.mes < 1 || pedido.mes > 12)
        return QStringLiteral("Mês de referência inválido: \"%1\". Informe um mês de 01 a 12.").arg(rcl::MesTexto(pedido.mes));
    if (pedido.divisor <= 0)
        return QStringLiteral("Divisor inválido: %1. Use 1 (reais) ou 1000 (milhares).").arg(pedido.divisor);
    // A code made only of blanks counts as missing.
    if (pedido.filtro == FiltroEntidade::Unidade && pedido.unidade.trimmed().isEmpty())
        return QStringLiteral("Especifique uma Unidade Gestora!");
    return {};
}

ContextoRgf1::ContextoRgf1(PedidoRgf1 pedido, int ano, QString uf, QString nomeCliente, ModeloRgf1 modelo)
    : pedido_(std::move(pedido)), ano_(ano), uf_(std::move(uf)), nomeCliente_(std::move(nomeCliente)),
      modelo_(std::move(modelo))
{
}

ContextoMontagem MontagemDoPedido(const PedidoRgf1 &pedido, int ano, const QString &uf)
{
    // Unit code and type pass only under the unit filter: a consolidated request still carrying
    // type 8 gets an empty ENTIDADE and TIPO_UG 0.
    const bool unidade = pedido.filtro == FiltroEntidade::Unidade;
    ContextoMontagem c = ContextoDoMes(ano, uf, pedido.layout, pedido.mes);
    c.TipoEntidade = pedido.filtro;
    c.ENTIDADE = unidade ? pedido.unidade.trimmed() : QString();
    c.TIPO_UG = unidade ? pedido.tipoUnidade : 0;
    c.FILTRO_PERIODO_ANEXOII_RS = pedido.periodoConsorcio;
    c.PARAMETRO_AUDESP_GAMBI = false;
    return c;
}

ContextoMontagem ContextoRgf1::montagem() const { return MontagemDoPedido(pedido_, ano_, uf_); }

} // namespace qorva::rgf1
