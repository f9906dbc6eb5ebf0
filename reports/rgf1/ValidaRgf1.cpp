/*
 * Turns a request into the context a run works from, or into a refusal text, checking the request
 * itself before reading the client from the database.
 */
#include "ValidaRgf1.h"

#include "ModelosRgf1.h"

namespace qorva::rgf1 {

Recusavel<ContextoRgf1> valida(db::Conexao &conexao, const PedidoRgf1 &pedido)
{
    using R = Recusavel<ContextoRgf1>;
    if (const QString recusa = RecusaDoPedido(pedido); !recusa.isEmpty())
        return R::recusa(recusa);
    int ano = 0;
    QString uf, nome;
    if (const auto c = conexao.primeiro(QStringLiteral("select mexer, est, CLNT1 from cadcli"))) {
        // A blank or non-numeric mexer gives 0, the same year as when cadcli has no row.
        ano = c->texto(0).trimmed().toInt();
        uf = c->texto(1).trimmed();
        nome = c->texto(2);
    }
    // A year, layout or state without a catalogue or without its limit routine.
    auto modelo = ModeloDe(ano, uf, pedido.layout);
    if (!modelo)
        return R::recusa(ModelosRgf1::MensagemSemModelo(MontagemDoPedido(pedido, ano, uf)));
    // RecusaDoPedido saw the unit untrimmed; only the copy kept in the context is trimmed.
    PedidoRgf1 aparado = pedido;
    aparado.unidade = aparado.unidade.trimmed();
    return ContextoRgf1(std::move(aparado), ano, std::move(uf), std::move(nome), std::move(*modelo));
}

} // namespace qorva::rgf1
