#pragma once

// The loader of previous-year files: one PAD file of the previous exercise
// into the module's table of that kind, for the chosen entity or group.

#include "ArquivoAnterior.h"
#include "Banco.h"
#include "EscopoExportacao.h"
#include "TabelasCodigos.h"

#include <QString>

#include <optional>

namespace qorva::pad {

// What the caller establishes before loading.
struct ContextoCarga {
    QString CaminhoTXTAnt;         // the previous year's folder (a final separator or not)
    exportacao::Escopo escopo;     // TipoEntidade and CodGrpEnt of the rows
    QString CNPJ;                  // the entity's, digits only: headers are checked against it
    int exercicio = 0;             // the fiscal year; the files are of the year before
};

// What the window (or a test, or the command line) follows of a load.
class ObservadorCarga {
public:
    virtual ~ObservadorCarga() = default;
    // "Aguarde..importando arquivo " + kind while a file loads; empty at the end.
    virtual void legenda(const QString &) {}
    virtual void progressoArquivo(int /*posicao*/, int /*maximo*/) {}
    // A previous-period kind loaded: the files gauge advances once.
    virtual void arquivoConcluido() {}
    // A code-table kind loaded: its rows are read again and its tab shown.
    virtual void tabelaCarregada(TabelaCodigo) {}
};

// The table a kind fills; empty for an unknown kind. The kinds a caller may
// name: the seven code-table files, "BREC_ANT.TXT" (which reads BAL_REC.TXT),
// "REC_ANT.TXT" (which reads RECEITA.TXT) and "BVMOVANT_" + previous
// exercise + ".TXT".
QString TabelaCarga(const QString &Arquivo);

// Loads one file. All its new rows are inserted in one transaction that
// reserves the kind's table: on any failure nothing of the file stays. Rows whose key is already there for the
// scope are left as they are. [ok, message].
ResultadoAnt CARGA_ARQUIVO(db::Conexao &db, const ContextoCarga &ctx, const QString &Arquivo,
                           ObservadorCarga *observador = nullptr);

} // namespace qorva::pad
