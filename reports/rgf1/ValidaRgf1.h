#pragma once

// The personnel engine's check of a request: what the request says, then the
// model of the client's exercise, state and layout. Apart from the request's
// types because choosing the model knows the state steps, which read the
// checked context.

#include "PedidoRgf1.h"

#include "Banco.h"
#include "Recusavel.h"

namespace qorva::rgf1 {

// The request checked once: its month, divisor and unit (RecusaDoPedido),
// then a model for the client's exercise, state and layout (refused with
// ModelosRgf1::MensagemSemModelo where there is none). Reads the client
// (CADCLI) of conexao.
Recusavel<ContextoRgf1> valida(db::Conexao &conexao, const PedidoRgf1 &pedido);

} // namespace qorva::rgf1
