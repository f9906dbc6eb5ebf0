#pragma once

// The engine's own printed annex of personnel expenditure: the twelve months
// of the run with their total and unprocessed payables, the limits, the
// notes, the signatures and the errata. It prints the rows of the run in
// memory, at the run's divisor: nothing is read back or deleted.

#include "AnexoRgf1.h"
#include "ImpressaoRcl.h"
#include "LinhaRgf1.h"
#include "Relatorio.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qorva::rgf1 {

// The court's RS catalogue has no month-header row: it prints through the
// window's own report, never this way.
inline const QString kSemDozeMesesRS = QStringLiteral("Impressão de doze meses não disponível para o modelo do RS.");

// The signers of the annex's block, one entry per column: five when ASSINA5
// is "S"; else four when ASSINA1 to 4 are "S", three when 1 to 3 are "S" and
// 4 is "N", two when 1 and 2 are "S" and 3 and 4 are "N"; any other
// combination four. A signer whose flag is not "S" is an empty column.
std::vector<std::optional<rcl::Assinante>> AssinantesRgf1(const std::optional<db::Registro> &param);

// What is chosen at an engine's first print and kept for its later prints.
struct LegendasRgf1 {
    std::array<QString, 12> meses; // "ABR/2020" .. "MAR/2021"
    QString periodo;                // "ABR/2020 A MAR/2021"
    QString entidade;
    QString titulo;
    QString unidade;
    QByteArray brasao;
    std::optional<QString> nota;   // the month's explanatory note, when asked for and stored
    std::optional<QString> errata; // likewise the errata
    std::vector<std::optional<rcl::Assinante>> assinantes;
    // The trajectory table the first print's rows call for, with its rows.
    std::optional<relatorio::SubRelatorio> trajetoria;
};

// The printed annex of one engine. The first print chooses the captions and
// the optional parts (telling a missing note or errata); later prints
// through the same object keep them.
class ImpressaoAnexoRgf1 {
public:
    // The engine gives the request, the client and its connection; what a
    // run found comes with each call.
    explicit ImpressaoAnexoRgf1(const TDM_RGF_ANEXO1 &motor) : motor_(motor) {}

    // The annex of run apuracao, after keeping its trajectory. Nothing when
    // the catalogue cannot print its twelve months (the RS court's layout:
    // told as a warning).
    std::optional<relatorio::Relatorio> IMPRIMIR(const ApuracaoRgf1 &apuracao);
    // The report of the rows, context and parameters of a run (no trajectory
    // kept).
    relatorio::Relatorio Monta(const ApuracaoRgf1 &apuracao);

    bool passou() const { return legendas_.has_value(); }

private:
    const LegendasRgf1 &legendas(const ApuracaoRgf1 &apuracao);

    const TDM_RGF_ANEXO1 &motor_;
    std::optional<LegendasRgf1> legendas_;
};

// Makes the engine print through saida when its computation is asked to
// print: one ImpressaoAnexoRgf1 kept with the engine's print hook.
void LigaImpressao(TDM_RGF_ANEXO1 &motor, std::function<void(const relatorio::Relatorio &)> saida);

} // namespace qorva::rgf1
