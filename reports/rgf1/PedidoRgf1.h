#pragma once

// What a caller asks of the personnel-expenditure engine, the request checked
// once into the context a run reads, and what a run uses besides it.

#include "AnexoRcl.h"
#include "LinhaRgf1.h"
#include "ModeloRgf1.h"
#include "Recusavel.h"

#include "Banco.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace qorva::rgf1 {

// The suite's definitions database, opened only when asked for (opening it
// ends the program when the file is missing).
using ConexaoDefinicoes = std::function<db::Conexao &()>;

// What a caller asks of the personnel-expenditure engine.
struct PedidoRgf1 {
    int mes = 0;                                  // reference month, 1 to 12
    rcl::Layout layout = rcl::Layout::Tribunal;
    FiltroEntidade filtro = FiltroEntidade::Consolidado;
    QString unidade;                              // the unit's code, for FiltroEntidade::Unidade
    int tipoUnidade = 0;                          // its TABEMPRESA.TIPO (8: a pension fund)
    int divisor = 1;                              // 1 (reais) or 1000 (thousands): the unit of a run's rows
    bool apaga = false;                           // the month's rows are replaced when stored, whatever this says
    bool notaExp = false;                         // the print carries the explanatory note
    bool errata = false;                          // the print carries the errata
    bool rclDetalhada = false;                    // the print carries the conference tables
    bool filtroMesReferencia = false;             // no effect with the national layout
    std::optional<PeriodoConsorcio> periodoConsorcio; // the consortium period of the RS court's layout, if any
    QString pastaPrograma;                        // where the nested current-net-revenue run looks for stored files
};
// The message that refuses the month, divisor or unit of a request; empty
// when they may run.
QString RecusaDoPedido(const PedidoRgf1 &pedido);

// A request checked against the client it runs for, with the model its
// exercise, state and layout choose. Made only by valida (ValidaRgf1.h);
// never changes.
class ContextoRgf1 {
public:
    // As asked, the unit's code without surrounding blanks.
    const PedidoRgf1 &pedido() const { return pedido_; }
    int mes() const { return pedido_.mes; }
    // The month as the stored rows carry it ("01" to "12").
    QString mesTexto() const { return rcl::MesTexto(pedido_.mes); }
    // The current exercise, the client's state and name (CADCLI).
    int ano() const { return ano_; }
    const QString &uf() const { return uf_; }
    const QString &nomeCliente() const { return nomeCliente_; }
    const ModeloRgf1 &modelo() const { return modelo_; }
    // What the builder starts from: the month's fields, the filter with its
    // unit and the unit's type, the consortium period; what a run reads
    // (limits, the state's files) is added by the run.
    ContextoMontagem montagem() const;

private:
    // Made by valida (ValidaRgf1.h), which chooses the model.
    friend Recusavel<ContextoRgf1> valida(db::Conexao &conexao, const PedidoRgf1 &pedido);
    ContextoRgf1(PedidoRgf1 pedido, int ano, QString uf, QString nomeCliente, ModeloRgf1 modelo);

    PedidoRgf1 pedido_;
    int ano_;
    QString uf_;
    QString nomeCliente_;
    ModeloRgf1 modelo_;
};

// The builder's starting context of a request for exercise ano of state uf
// (what ContextoRgf1::montagem answers, also for a request without a model).
ContextoMontagem MontagemDoPedido(const PedidoRgf1 &pedido, int ano, const QString &uf);

// What a run uses besides its context.
struct ServicosRgf1 {
    db::Conexao &conexao;      // the current exercise's database
    rcl::ConexaoAnterior anterior; // the previous year's, nullptr (silently) when it is not there
    ConexaoDefinicoes definicoes;  // only called by the operations that need it
    // Today's date, for which years the trajectory reads.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
};

} // namespace qorva::rgf1
