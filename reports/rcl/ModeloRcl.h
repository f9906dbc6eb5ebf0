#pragma once

// The model of the current-net-revenue annex for one exercise, layout and
// state: everything that differs between them, chosen once (EscolheModelo)
// so that the engine, the builder and the print ask it and never test a
// state or a layout themselves.

#include "LinhaRcl.h"

#include <QString>

#include <optional>
#include <vector>

namespace qorva::rcl {

// What a state's parameter step reads.
struct ParametrosEstado {
    db::Conexao &conexao;
    db::Conexao *anterior; // the previous year's database; nullptr when it is not there or not read (December)
    int ano;
    int mes;
    QString pastaPrograma; // where stored files to import are looked for
};
// A state's own step of the parameters: reads what its model needs into
// ctx; answers the message that refuses the run, empty to go on.
using PassoParametros = QString (*)(const ParametrosEstado &p, MontagemRcl &ctx);

// How the twelve-month annex prints a model's rows.
struct ImpressaoModelo {
    const char *tituloTotal = "TOTAL\n(ÚLTIMOS\n12 MESES)"; // UTF-8
    double larguraTotal = 1.5;
    bool previsao = true;      // the updated-forecast column after the total
    bool somasEmFaixa = false; // the sum rows printed as bands
    // Lines left out when the report flag of the income tax withheld (IRRF)
    // or of the PACS/PSF programmes is "N"; 0 for none.
    int linhaIrrf = 0;
    int linhaPacs = 0;
    // A loss that its sum line subtracts while both captions read it as
    // added ("( + )", "V = III + IV"): printed with the opposite sign so that
    // the printed lines add up as captioned; 0 for none.
    int linhaPerdaSomada = 0;
};

struct ModeloRcl {
    using FnLinhas = void (*)(const MontagemRcl &);
    using FnInstrucao = db::Sql (*)(const MontagemRcl &, int, bool, Passada, int);

    FnLinhas catalogo = nullptr;       // appends the catalogue's rows to ctx.RCL_LINHAS
    FnInstrucao instrucao = nullptr;   // the statement of a computed line
    FnLinhas somas = nullptr;          // evaluates the sum lines over ctx.RCL_LINHAS
    int linhaNegativa = 28;            // the line whose computed values are negated
    std::vector<PassoParametros> passos; // the state's own parameter steps, in order
    ImpressaoModelo impressao;

    // The statement of a computed line; passada and mesReferencia: the
    // months it sums; a month outside 1 to 13 throws std::invalid_argument.
    db::Sql Instrucao(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                      int mesReferencia) const;
};

// The model of an exercise, layout and state: the national layout "S" the
// same for every state but for the state's own steps, the court's layouts of
// the states that have one; nullopt when there is none.
std::optional<ModeloRcl> EscolheModelo(int ano, Layout layout, const QString &uf);

} // namespace qorva::rcl
