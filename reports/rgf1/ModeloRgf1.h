#pragma once

// The model of a personnel-expenditure run: everything that varies with its
// exercise, layout and state, chosen once by ModeloDe (the one dispatch, in
// MontaAnexoRgf1.cpp) and held by the engine.

#include "Catalogo.h"
#include "Banco.h"
#include "Decimal.h"
#include "LinhaRgf1.h"

#include <QString>

#include <optional>
#include <vector>

namespace qorva::rgf1 {

struct InstrucaoLinha;   // ConsultaRgf1.h
struct EntradaLimites;   // LimitesRgf1.h
class ContextoRgf1;      // PedidoRgf1.h
struct ServicosRgf1;     // PedidoRgf1.h
struct AchadosEstaduais; // PassosRgf1.h

using FnCatalogo = const std::vector<anexo::LinhaCatalogo> &(*)();
using FnFiltro = InstrucaoLinha (*)(const ContextoMontagem &, int, bool, rcl::Passada, int);
using FnSomas = const std::vector<anexo::FormulaSoma> &(*)();

// A limit routine: fills the RCL, DTP and limit lines of its catalogue in
// the run's rows from the current net revenue read (in the run's unit) and
// what else it reads of the run.
using RotinaLimites = void (*)(const EntradaLimites &, LinhasRgf1 &linhas, const Decimal &rcl);
// A state step of the parameters that reads stored files and flags: what it
// found for the builder's context, or its refusal.
using PassoEstadual = AchadosEstaduais (*)(const ContextoRgf1 &, const ServicosRgf1 &);

// The RCL and limit lines of a catalogue by their role; 0 where it has no
// such line.
struct CodigosLimites {
    int rcl;
    int emendasIndividuais;
    int emendasBancada;
    int rclAjustada;
    int despesa; // the expenditure total whose TOTAL + RNPROC is the DTP
    int dtp;
    int maximo;
    int prudencial;
    int alerta;
};
// The lines a limit routine fills: the current net revenue with its
// amendment and adjusted lines, and the DTP with the three limits.
struct LinhasLimites {
    std::vector<int> rcl;
    std::vector<int> limites;
};
// Where the DTP percentage and the maximum take their base from.
enum class BaseLimites {
    Ajustada, // the adjusted RCL where the catalogue has one, else the RCL as stored
    Entregue, // the RCL handed in, unrounded
    Lida,     // the RCL line read back (0 when the catalogue lacks it)
};
// The revenue conditions of the individual amendment transfers: the current
// year's receipts and the previous year's.
struct EmendasIndividuais {
    const QString *atual;
    const QString *anterior;
};

// Everything that varies with the exercise, layout and state of a run,
// chosen once by ModeloDe: the builder's catalogue, sums and line
// statements, where the current net revenue and the typed rows are read,
// the limit routine with its lines, the state's own parameter steps and what
// the print path needs.
struct ModeloRgf1 {
    int ano = 0;
    QString uf;
    rcl::Layout layout = rcl::Layout::Tribunal;
    // The builder: the catalogue, its sums and each line's statement.
    FnCatalogo fnCatalogo = nullptr;
    FnSomas fnSomas = nullptr;
    FnFiltro fnFiltro = nullptr;

    int linhaRcl = 0;          // the RCL's line in ANEXO_RREO_03 (not on a legislative database)
    rcl::Layout layoutRcl = rcl::Layout::Tribunal;      // of the stored current-net-revenue rows
    rcl::Layout layoutDigitado = rcl::Layout::Tribunal; // of the previous year's typed rows
    QString linhaTransferencia;        // the typed line of the individual amendment transfers
    QString linhaTransferenciaBancada; // and of the group ones

    const char *nomeLimites = ""; // "CALCULA_LIMITES_RS" ...
    RotinaLimites rotinaLimites = nullptr;
    CodigosLimites codigos{};
    BaseLimites base = BaseLimites::Ajustada;
    EmendasIndividuais emendas{};

    PassoEstadual passoFlags = nullptr;    // after the month columns of the transfers (RO)
    PassoEstadual passoVinculos = nullptr; // after the trajectory's flag (PI); a refusal ends the parameters
    bool mesReferencia = true;             // the previous pass may compare with the reference month

    int linhaDtp = 0;                      // the expenditure total the conference tables' share divides
    bool (*oculta)(const ContextoMontagem &, int codigo) = nullptr; // a counted line the print leaves out
    bool dozeMeses = true;                 // false: no month-header row, no twelve-month print

    // The catalogue as rows of the context's run.
    LinhasRgf1 linhas(const ContextoMontagem &ctx) const;
    // The statement of a computed line for the months of passada and
    // mesReferencia (a month outside 1 to 13 throws std::invalid_argument); an empty statement when
    // the line has nothing to run. A standard statement carries its query.
    InstrucaoLinha filtro(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                          int mesReferencia) const;
    void somas(LinhasRgf1 &linhas) const;
    // The lines the limit routine fills.
    LinhasLimites linhasLimites() const;
    // The limit row whose percentage is the share the trajectory follows.
    QString linhaPercentualDtp() const { return QString::number(codigos.dtp); }
};
} // namespace qorva::rgf1
