#pragma once

// The whole database layer in one include: the connection (Conexao.h), its
// statements' rows (Registro.h, LinhaTipada.h, LeituraTabela.h), transactions
// (Transacao.h) and write reservations (ReservaEscrita.h), the statement run
// per row (Comando.h) and rows inserted a block at a time (InsercaoEmLote.h),
// the probe of a database (SondaConexao.h), its failures
// (ErroBanco.h, BaseEmUso.h) and the statement value (Sql.h).

#include "BaseEmUso.h"
#include "Comando.h"
#include "Conexao.h"
#include "ErroBanco.h"
#include "InsercaoEmLote.h"
#include "LeituraTabela.h"
#include "LinhaTipada.h"
#include "Registro.h"
#include "ReservaEscrita.h"
#include "SondaConexao.h"
#include "Sql.h"
#include "Transacao.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>
