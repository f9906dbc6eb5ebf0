#include "ArquivoTexto.h"

#include "AppError.h"
#include "Win1252.h"

namespace qorva::exportacao {

QString SemQuebras(const QString &texto)
{
    QString s = texto;
    for (QChar &c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return s;
}

ArquivoTexto::ArquivoTexto(const QString &caminho) : caminho_(caminho), file_(caminho)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("Não foi possível criar o arquivo: %1\n%2").arg(caminho, file_.errorString()));
}

ArquivoTexto::~ArquivoTexto()
{
    if (!file_.isOpen())
        return;
    // Best effort: the caller is already leaving with an error of its own.
    if (!buffer_.isEmpty())
        file_.write(buffer_);
    file_.close();
}

void ArquivoTexto::acrescenta(const QString &texto)
{
    if (!file_.isOpen())
        throw AppError(QStringLiteral("O arquivo já foi fechado: %1").arg(caminho_));
    const qsizetype inicio = buffer_.size();
    appendWin1252(buffer_, texto);
    for (char *c = buffer_.data() + inicio, *fim = buffer_.data() + buffer_.size(); c != fim; ++c)
        if (*c == '\r' || *c == '\n' || *c == '\t')
            *c = ' ';
}

void ArquivoTexto::descarrega()
{
    if (buffer_.isEmpty())
        return;
    const qint64 escritos = file_.write(buffer_);
    const qsizetype tamanho = buffer_.size();
    buffer_.clear();
    if (escritos != tamanho)
        throw AppError(QStringLiteral("Não foi possível gravar o arquivo: %1\n%2").arg(caminho_, file_.errorString()));
}

void ArquivoTexto::escreveLinha(const QString &linha)
{
    acrescenta(linha);
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= kBuffer)
        descarrega();
}

void ArquivoTexto::escreve(const QString &texto)
{
    acrescenta(texto);
    if (buffer_.size() >= kBuffer)
        descarrega();
}

void ArquivoTexto::fecha()
{
    if (!file_.isOpen())
        return;
    descarrega();
    const bool ok = file_.flush();
    file_.close();
    if (!ok || file_.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Não foi possível gravar o arquivo: %1\n%2").arg(caminho_, file_.errorString()));
}

} // namespace qorva::exportacao
