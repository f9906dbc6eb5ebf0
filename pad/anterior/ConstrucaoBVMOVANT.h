#pragma once

// The bimonthly movement of the previous exercise built from that year's
// trial-balance files (BAL_VER, and BVER_ENC for the year's end): the checks
// of the paths chosen for each period and the build of QORVA_BVMOVANT.

#include "ArquivoAnterior.h"
#include "CargaArquivo.h"
#include "Banco.h"
#include "EscopoExportacao.h"

#include <QString>
#include <QStringList>

namespace qorva::pad {

// "Bimestral" up to 2019 (six bimonthly files), "Mensal" from 2020 (twelve
// monthly files), by the current exercise.
QString PerIncorpBalVer(int exercicio);
inline bool Mensal(const QString &PerIncorpBalVer) { return PerIncorpBalVer == QLatin1String("Mensal"); }
// Files the mode asks for: 6 or 12.
inline int PeriodosBalVer(const QString &modo) { return Mensal(modo) ? 12 : 6; }

// Every period of the mode named and found; one line per missing or not
// found file, in period order. caminhos holds the twelve lists' texts
// (January first); only the mode's periods are read.
ResultadoAnt ValidaArquivosBAL_VER(const QStringList &caminhos, const QString &modo, int exercicioAnterior);

// A path chosen in one list against the paths the other lists hold now
// (letter case ignored): "Arquivo : " + path + ", já informado para períodos
// diferentes.". An empty path passes.
ResultadoAnt ValidaArquivosBAL_VER_II(const QString &Arquivo, const QStringList &outros);
// Whether a list takes part in the duplicate check (June and December do not).
inline bool ConfereDuplicidade(int mes) { return mes != 6 && mes != 12; }
// The duplicate check over all the lists' current choices, in period order.
ResultadoAnt ValidaDuplicidadesBAL_VER(const QStringList &caminhos, const QString &modo);

struct ContextoBVMOVANT {
    exportacao::Escopo escopo;
    QString CNPJ;      // the entity's, digits only
    int exercicio = 0; // the current exercise; the files are of the year before
    QString modo;      // PerIncorpBalVer
};

// Builds the scope's rows of QORVA_BVMOVANT from the files, in period order
// (6 or 12 paths by the mode). Each file's lines are summed per account and
// unit (movements accumulated from 1 January); the movement of a bimester is
// the accumulated movement at its end less that at the end of the bimester
// before. The scope's rows are replaced in one transaction: on any failure
// the table stays as it was. [ok, message].
ResultadoAnt CriaArquivoBVMOVANT(db::Conexao &db, const ContextoBVMOVANT &ctx, const QStringList &caminhos,
                                 ObservadorCarga *observador = nullptr);

} // namespace qorva::pad
