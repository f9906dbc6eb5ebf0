/*
 * Fills the rows of the export status list: state code, legend, size text and the columns of a
 * finished file. A writer closes its file and then calls ConcluiLinhaStatus, which takes the line
 * count as given or gets it from ContaLinhas. A row gains its columns only when at least one line
 * was written.
 */
#include "StatusArquivo.h"

#include "funcoes.h"

#include <QFileInfo>

namespace qorva::exportacao {

QString codigoEstado(EstadoArquivo estado) { return QString::number(static_cast<int>(estado)); }

QString legendaEstado(EstadoArquivo estado)
{
    switch (estado) {
    case EstadoArquivo::ComErro:
        return QStringLiteral("Dados incorretos no arquivo");
    case EstadoArquivo::Gerado:
        return QStringLiteral("Gerado com Sucesso");
    case EstadoArquivo::Preenchendo:
        return QStringLiteral("Sendo Preenchido");
    case EstadoArquivo::SemDados:
        return QStringLiteral("Nenhuma Informação Encontrada");
    case EstadoArquivo::FalhaGravacao:
        return QStringLiteral("Falha na Gravação");
    }
    return {};
}

QString LinhaStatus::dataTexto() const
{
    return detalhada && data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TamanhoKb(qint64 bytes, QChar separador)
{
    // Hundredths of a kilobyte in integers: no binary fraction, no parsing back.
    const bool negativo = bytes < 0;
    const qint64 b = negativo ? -bytes : bytes;
    // Adding half the divisor rounds to the nearest hundredth: 1100 bytes give (110000 + 512) /
    // 1024 = 107, shown as "1,07 Kb".
    const qint64 centesimos = (b * 100 + 512) / 1024;
    QString texto = QString::number(centesimos / 100);
    const qint64 resto = centesimos % 100;
    if (resto != 0) {
        QString casas = QStringLiteral("%1").arg(resto, 2, 10, QLatin1Char('0'));
        if (casas.endsWith(QLatin1Char('0')))
            casas.chop(1);
        texto += separador + casas;
    }
    return (negativo ? QStringLiteral("-") : QString()) + texto + QStringLiteral(" Kb");
}

void ConcluiLinhaStatus(LinhaStatus &linha, EstadoArquivo estado, const QDate &hoje)
{
    // States that end as SemDados skip the read, so a missing file cannot raise an error for them.
    const bool conta = estado != EstadoArquivo::SemDados && estado != EstadoArquivo::Preenchendo;
    ConcluiLinhaStatus(linha, estado, hoje, conta ? ContaLinhas(linha.caminho) : 0);
}

void ConcluiLinhaStatus(LinhaStatus &linha, EstadoArquivo estado, const QDate &hoje, int linhas)
{
    if (estado == EstadoArquivo::SemDados || estado == EstadoArquivo::Preenchendo) {
        linha.estado = EstadoArquivo::SemDados;
        return;
    }
    // An empty file loses even ComErro, and the columns stay unfilled.
    if (linhas < 1) {
        linha.estado = EstadoArquivo::SemDados;
        return;
    }
    const QFileInfo info(linha.caminho);
    linha.linhas = linhas;
    linha.data = hoje;
    // The size is read from disk, so the writer must have flushed and closed the file.
    linha.tamanho = info.exists() ? TamanhoKb(info.size()) : QStringLiteral("1 Kb");
    linha.detalhada = true;
    linha.estado = estado;
}

} // namespace qorva::exportacao
