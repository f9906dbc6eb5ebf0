#pragma once

// The amendment file ALTERACAO.txt: one line per amendment or apostille of a
// contract in scope, with the kind of change, its term, the value added or
// removed and the change as a percentage of the contract's value.

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Banco.h"
#include "Decimal.h"

#include <QString>

#include <map>
#include <vector>

#include <functional>

namespace qorva::licitacon {

class ServicosLicitaCon;

// The statement: amendments and apostilles (events "APO" and "TAD") of the
// contracts signed by the end date, with a document-bearing event, not sent,
// of the scope; ordered by publication vehicle, procurement year and number,
// contract number and event type.
db::Sql ConsultaALTERACAO(const ContextoLicitaCon &ctx);

// The court's kind of change of a TIPO_TCE / TIPO_APOSTILA code ("13" "REN");
// "OUT" for "99" and any code it does not know.
QString CodigoOperacao(const QString &tipo);

// part × 100 / base as the file writes it: two places, a half rounded away
// from zero from the exact quotient; 0.00 when the part or the base is 0.
Decimal Percentual(const Decimal &parte, const Decimal &base);

// The value of a contract (its CODIGO) at the end date: the latest new value
// (type "13") up to the end date, else its signed value, plus the other
// changes from then up to the end date. The changes of both registers up to
// the end date and the signed values are read once, in one pass over each
// table, the first time a value is asked for, so that a file with many
// readjustments runs no statement per contract. A database error goes to
// the caller: a partial value must never reach the file.
class ValoresContratos {
public:
    ValoresContratos(db::Conexao &db, const QDate &fim) : db_(db), fim_(fim) {}
    Decimal valor(const QString &contrato);

private:
    struct NovoValor {
        bool achou = false;
        Decimal valor;
        QDate data;
    };
    struct Alteracao {
        QDate data;
        Decimal valor;
    };
    struct Contrato {
        NovoValor novo[2];                // the latest new value of each register
        std::vector<Alteracao> somadas;   // the other changes, both registers
    };
    void carrega();

    db::Conexao &db_;
    QDate fim_;
    bool carregado_ = false;
    std::map<QString, Contrato> contratos_;
    std::map<QString, Decimal> assinados_;
};

// The record line of one statement row for a layout version; valorAtualizado
// gives a contract's value at the end date from its key ("0012/21").
QString LinhaALTERACAO(const db::Registro &r, LayoutLicitaCon layout,
                       const std::function<Decimal(const QString &)> &valorAtualizado);

// Writes ALTERACAO.txt (no checks).
void GeraAlteracao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos);

} // namespace qorva::licitacon
