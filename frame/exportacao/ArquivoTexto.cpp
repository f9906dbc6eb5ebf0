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
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("Não foi possível criar o arquivo: %1\n%2").arg(caminho, file_.errorString()));
}

ArquivoTexto::~ArquivoTexto() { file_.close(); }

void ArquivoTexto::grava(const QByteArray &bytes)
{
    if (!file_.isOpen())
        throw AppError(QStringLiteral("O arquivo já foi fechado: %1").arg(caminho_));
    if (file_.write(bytes) != bytes.size() || !file_.flush())
        throw AppError(QStringLiteral("Não foi possível gravar o arquivo: %1\n%2").arg(caminho_, file_.errorString()));
}

void ArquivoTexto::escreveLinha(const QString &linha) { grava(toWin1252(SemQuebras(linha)) + QByteArrayLiteral("\r\n")); }

void ArquivoTexto::escreve(const QString &texto) { grava(toWin1252(SemQuebras(texto))); }

void ArquivoTexto::fecha()
{
    if (!file_.isOpen())
        return;
    const bool ok = file_.flush();
    file_.close();
    if (!ok || file_.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Não foi possível gravar o arquivo: %1\n%2").arg(caminho_, file_.errorString()));
}

} // namespace qorva::exportacao
