#include "ArquivoAnterior.h"

#include "Win1252.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace qorva::pad {

ResultadoAnt ValidaArquivoAnt(const QString &Linha, const QString &NomeArquivo, const QString &cnpj,
                              int exercicioAnterior)
{
    const QChar CR(13);
    ResultadoAnt r;
    const QString cnpjEmpresa = ZeroEsquerda(cnpj, 14);
    const QString cnpjArquivo = Linha.mid(0, 14);
    if (cnpjArquivo != cnpjEmpresa) {
        r.mensagem = QStringLiteral("Verifique o arquivo : ") + NomeArquivo + CR + CR +
                     QStringLiteral("pois o mesmo não pertence ao CNPJ selecionado") + CR + CR +
                     QStringLiteral("CNPJ do arquivo : ") + cnpjArquivo + CR +
                     QStringLiteral("CNPJ da empresa selecionada : ") + cnpjEmpresa;
        r.ok = false;
    }
    const QString ano = QString::number(exercicioAnterior);
    const QString anoArquivo = Linha.mid(18, 4);
    if (anoArquivo != ano) {
        if (!r.mensagem.isEmpty())
            r.mensagem += CR;
        r.mensagem += QStringLiteral("Verifique o arquivo : ") + NomeArquivo + CR + CR +
                      QStringLiteral("pois o mesmo não pertence ao ano correspondente") + CR + CR +
                      QStringLiteral("Ano do arquivo : ") + anoArquivo + CR + QStringLiteral("Ano correto : ") + ano;
        r.ok = false;
    }
    return r;
}

QString LocalizaArquivoAnt(const QString &pasta, const QString &nome)
{
    const QDir dir(pasta);
    QStringList achados;
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            achados << f;
    if (achados.isEmpty())
        return {};
    if (achados.size() > 1) {
        achados.sort();
        throw AppError(QStringLiteral("Arquivos ") + dir.filePath(achados[0]) + QStringLiteral(" e ") +
                       dir.filePath(achados[1]) +
                       QStringLiteral(" diferem apenas em maiúsculas e minúsculas; deixe somente um no diretório."));
    }
    return dir.filePath(achados.first());
}

Decimal LeValorPAD(const QString &campo)
{
    auto invalido = [&] {
        return std::invalid_argument("Valor inválido: \"" + campo.toStdString() + "\"");
    };
    if (campo.size() != 13)
        throw invalido();
    const bool negativo = campo.at(0) == QLatin1Char('-');
    std::int64_t centavos = 0;
    for (int i = negativo ? 1 : 0; i < 13; ++i) {
        const QChar c = campo.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw invalido();
        centavos = centavos * 10 + (c.unicode() - '0');
    }
    return Decimal::fromCents(negativo ? -centavos : centavos);
}

ArquivoAnterior ArquivoAnterior::le(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw NaoAbre{};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw NaoAbre{};
    ArquivoAnterior a;
    a.caminho_ = caminho;
    QString texto = fromWin1252(bytes);
    // A line end after the trailer is tolerated.
    if (texto.endsWith(QStringLiteral("\r\n")))
        texto.chop(2);
    if (!texto.isEmpty())
        a.linhas_ = texto.split(QStringLiteral("\r\n"));
    return a;
}

QStringList ArquivoAnterior::registros() const
{
    // Only the last line is the trailer, and its count must agree: a cut
    // file must never be taken for a complete one.
    bool completo = linhas_.size() >= 2;
    if (completo) {
        const QString &fim = linhas_.last();
        completo = fim.size() == 21 && fim.startsWith(QLatin1String("FINALIZADOR"));
        for (int i = 11; completo && i < 21; ++i)
            completo = fim.at(i).isDigit() && fim.at(i).unicode() < 128;
        completo = completo && fim.mid(11).toLongLong() == linhas_.size() - 2;
    }
    if (!completo)
        throw AppError(QStringLiteral("Arquivo : ") + caminho_ +
                       QStringLiteral(", incompleto: o finalizador não confere com a quantidade de registros."));
    return linhas_.mid(1, linhas_.size() - 2);
}

void ArquivoAnterior::confereTamanho(const QString &registro, int i, int minimo) const
{
    if (registro.size() < minimo)
        throw AppError(QStringLiteral("Arquivo : ") + caminho_ + QStringLiteral(", linha ") + QString::number(i + 2) +
                       QStringLiteral(" com ") + QString::number(registro.size()) +
                       QStringLiteral(" caracteres; o layout exige ") + QString::number(minimo) +
                       QStringLiteral("."));
}

} // namespace qorva::pad
