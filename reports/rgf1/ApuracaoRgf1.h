#pragma once

// What one run of the personnel engine found: its outcome and message, the
// parameters it read, the builder's context and the rows. Each run returns
// its own value; the prints, the conference tables and the trajectory read
// it, so nothing of a run stays in the engine.

#include "LinhaRgf1.h"

#include "Banco.h"
#include "Decimal.h"

#include <QString>

namespace qorva::rgf1 {

enum class ResultadoRgf1 {
    Calculado, // the rows are computed (and stored, unless the caller keeps them)
    Recusado,  // refused with a message shown as a warning; nothing changed
    Falhou,    // an error was shown through the database-error translator; nothing stored
};

// What a run reads before it builds its rows (CARREGA_PARAMETROS).
struct ParametrosRgf1 {
    int tipoEntidade = 0; // TABEMPRESA.TIPO of the database's own entity; 2 = legislative
    // The previous year's database when it answered for the window's months
    // after the reference month (never for December); nullptr otherwise.
    db::Conexao *anterior = nullptr;
    // The model's lines of the individual and of the group amendment
    // transfers among the current-net-revenue rows.
    QString linhaTransferencia;
    QString linhaTransferenciaBancada;
    // The entity condition of the run's rows: " AND ENTIDADE = ?" or
    // " AND TIPO_ENTIDADE = ?".
    db::Sql filtroTipoEntidade;
    // The limits' percentages of the filter.
    Decimal limiteMaximo;
    Decimal limitePrudencial;
    Decimal limiteAlerta;
    // The current net revenue's line in ANEXO_RREO_03 (empty when none) and
    // the column read: "TOTAL", or "MES1" .. "MES12" on a legislative database.
    QString linhaRcl;
    QString campoValor;
    // The sums of the transfer columns of the previous year's months in the
    // window (all twelve for December) and of the current year's up to the
    // reference month, read from the stored rows when the previous year's
    // database does not answer or the database is the legislative one; empty
    // otherwise.
    QString colunasTransferenciaAnterior;
    QString colunasTransferenciaAtual;
    // The expenditure total the conference tables' share divides, and the
    // limit row of the share the trajectory follows.
    int linhaDtp = 0;
    QString linhaPercentualDtp;
    QString pibTrajetoria = QStringLiteral("N"); // PARAMSTN.PIB, which the deadlines follow
    bool importado = false; // the legislative power's typed values are added to the previous year's
    bool semestral = false; // the periods are half-years (PARAMSTN.SEMESTRAL)
    // The last month of the trajectory's first period (4, or 6 when the
    // periods are half-years) and the period's caption.
    int mesTrajetoria = 4;
    QString nomeDoPeriodo = QStringLiteral("º Quadrimestre");

    // The database's own entity is the legislative one.
    bool baseLegislativa() const { return tipoEntidade == 2; }
    bool temAnoAnterior() const { return anterior != nullptr; }
};

struct ApuracaoRgf1 {
    ResultadoRgf1 resultado = ResultadoRgf1::Falhou;
    // The message of a refusal (empty when the refusal was shown by the
    // nested current-net-revenue run, or when the rows are computed).
    QString mensagem;
    // The rows, in the divisor's unit (empty after a refusal or a failure).
    LinhasRgf1 linhas;
    // The context the builder was handed, with the state's findings.
    ContextoMontagem contexto;
    ParametrosRgf1 parametros;
    // The current net revenue handed to the limit routine (run's unit).
    Decimal rcl;

    bool calculado() const { return resultado == ResultadoRgf1::Calculado; }
    // The first month of the previous year inside the twelve-month window
    // (the reference month's next; 13 for December, when there is none).
    int primeiroMesAnterior() const { return contexto.MESES_ANO_ANTERIOR; }
};

} // namespace qorva::rgf1
