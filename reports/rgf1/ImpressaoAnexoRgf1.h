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
#include <utility>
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

// The captions and optional parts of one print, chosen from the request and
// the run it prints.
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
    // The trajectory table the stored rows call for, with its rows.
    std::optional<relatorio::SubRelatorio> trajetoria;
};

// The printed annex of a checked request. Each print chooses its captions
// and optional parts from the request and the run it prints (telling a
// missing note or errata each time): nothing is kept between prints.
class ImpressaoAnexoRgf1 {
public:
    // The request and the services the prints read (the client's entity,
    // notes, signers and trajectory); what a run found comes with each call.
    ImpressaoAnexoRgf1(ContextoRgf1 ctx, ServicosRgf1 servicos)
        : ctx_(std::move(ctx)), servicos_(std::move(servicos))
    {
    }

    // The annex of run apuracao, after keeping its trajectory. Nothing when
    // the catalogue cannot print its twelve months (the RS court's layout:
    // told as a warning).
    std::optional<relatorio::Relatorio> IMPRIMIR(const ApuracaoRgf1 &apuracao) const;
    // The report of the rows, context and parameters of a run (no trajectory
    // kept).
    relatorio::Relatorio Monta(const ApuracaoRgf1 &apuracao) const;

private:
    LegendasRgf1 legendas(const ApuracaoRgf1 &apuracao) const;
    std::optional<QString> notaExplicativa(db::Conexao &db) const;
    std::optional<QString> errata(db::Conexao &db) const;

    const ContextoRgf1 ctx_;
    const ServicosRgf1 servicos_;
};

// The print hook of an engine (TDM_RGF_ANEXO1::imprime) that prints each
// computed run asked to print through saida.
ImpressaoDaApuracao ImpressaoPara(std::function<void(const relatorio::Relatorio &)> saida);

} // namespace qorva::rgf1
