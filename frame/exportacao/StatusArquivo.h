#pragma once

#include <QDate>
#include <QString>

namespace qorva::exportacao {

// The state of an output file in the status list; the numbers are the ones
// the list's state images are indexed by.
enum class EstadoArquivo {
    ComErro = 0,     // written, with findings in the error list
    Gerado = 1,      // written with records
    Preenchendo = 2, // being written
    SemDados = 3,    // written without records
    FalhaGravacao = 4, // could not be written: removed, the reason in the row
};

// "0" to "4".
QString codigoEstado(EstadoArquivo estado);
// The legend under the list ("Gerado com Sucesso", ...).
QString legendaEstado(EstadoArquivo estado);

// One row of the status list: caption and, once the file is complete, the
// columns "Linhas", "Data", "Tamanho" and "Arquivo Gerado em...".
struct LinhaStatus {
    QString arquivo; // file name, the row's caption
    EstadoArquivo estado = EstadoArquivo::Preenchendo;
    bool detalhada = false; // the four columns below are filled
    int linhas = 0;
    QDate data;
    QString tamanho;
    QString caminho; // full path of the file
    QString falha;   // FalhaGravacao: what could not be written and the system's reason

    // The day as the list shows it, "dd/mm/yyyy"; empty when not detailed.
    QString dataTexto() const;
};

// A file size as the list shows it: kilobytes rounded to two places (half
// away from zero) and written in the shortest form, no thousands separator:
// 1536 -> "1,5 Kb", 1023 -> "1 Kb", 1048576 -> "1024 Kb".
QString TamanhoKb(qint64 bytes, QChar separador = QLatin1Char(','));

// Completes the row of a closed file with the state its writer gives (Gerado
// or ComErro): the lines on disk are counted and, when there are none, the
// row is only marked SemDados. SemDados marks the row without columns.
// Throws ErroAplicacao when the file cannot be read.
void ConcluiLinhaStatus(LinhaStatus &linha, EstadoArquivo estado, const QDate &hoje = QDate::currentDate());
// The same with the file's line count known by its writer, so that a file of
// hundreds of megabytes is not read back to count them.
void ConcluiLinhaStatus(LinhaStatus &linha, EstadoArquivo estado, const QDate &hoje, int linhasDoArquivo);

} // namespace qorva::exportacao
