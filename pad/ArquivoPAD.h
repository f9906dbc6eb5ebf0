#pragma once

#include "ContextoPAD.h"
#include "Execucao.h"

#include <QString>

namespace qorva::pad {

enum class FormatoCabecalho {
    Padrao,  // 118 characters
    Remessa, // 130: followed by the remittance code (journal and supplementary files)
};

// Header line: CNPJ (14, zero-filled), "0101" + year, the end date twice
// (ddmmyyyy), the entity's name (80, blank-padded); with Remessa the
// remittance code, 12 zeros (no remittance is numbered).
QString CabecalhoPAD(const ContextoPAD &ctx, FormatoCabecalho formato = FormatoCabecalho::Padrao);
// "FINALIZADOR" and the record count in ten digits.
QString FinalizadorPAD(int registros);

// One PAD file in the output folder: opened with its status row, caption and
// header line; one fixed-width line per record; fecha() writes the trailer
// (no line end), completes the status row and lets a stop request end the run.
class ArquivoPAD : public exportacao::ArquivoExportacao {
public:
    ArquivoPAD(exportacao::Execucao &run, const ContextoPAD &ctx, const QString &nome, const QString &legenda,
               FormatoCabecalho formato = FormatoCabecalho::Padrao);
    // The number of record lines written so far (vCount).
    int vCount() const { return contagem(); }
    // One record line. An amount of it that was longer than its field
    // (ValoresExcedentes) is a finding naming the record: the line keeps its
    // width, and the file ends written with findings.
    void registro(const QString &linha);
    // The same for a line already in Windows-1252 bytes.
    void registro(QByteArrayView linha);
    void fecha() { conclui(FinalizadorPAD(contagem())); }

private:
    void confereExcedentes();
};

} // namespace qorva::pad
