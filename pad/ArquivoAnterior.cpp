#include "ArquivoAnterior.h"

#include "Win1252.h"
#include "funcoes.h"

#include <QDir>
#include <QMap>
#include <QFile>

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

// What a path that is not a regular file is, as the user is told.
QString tipoEspecial(mode_t modo)
{
    if (S_ISFIFO(modo))
        return QStringLiteral("um pipe nomeado (FIFO)");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("um dispositivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("um socket");
    if (S_ISDIR(modo))
        return QStringLiteral("um diretório");
    return QStringLiteral("um arquivo especial");
}

[[noreturn]] void naoComum(const QString &caminho, mode_t modo)
{
    throw AppError(QStringLiteral("Arquivo : ") + nativo(caminho) + QStringLiteral(" não é um arquivo comum (é ") +
                   tipoEspecial(modo) + QStringLiteral("); somente arquivos comuns são lidos."));
}

} // namespace

void ArquivoAnterior::abre(QFile &f, const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0)
        throw NaoAbre{};
    // Opening a device may already act on it: it is not opened at all.
    if (!S_ISREG(st.st_mode))
        naoComum(caminho, st.st_mode);
    int fd = -1;
    do {
        fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw NaoAbre{};
    // The name may have been given to something else in between.
    struct stat aberto {};
    if (::fstat(fd, &aberto) != 0) {
        ::close(fd);
        throw NaoAbre{};
    }
    if (!S_ISREG(aberto.st_mode)) {
        ::close(fd);
        naoComum(caminho, aberto.st_mode);
    }
    // A regular file's reads wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw NaoAbre{};
    }
}

qsizetype ArquivoAnterior::byteRecusado(QByteArrayView linha)
{
    for (qsizetype i = 0; i < linha.size(); ++i)
        if (!isPrintableWin1252(static_cast<unsigned char>(linha[i])))
            return i;
    return -1;
}

ArquivoAnterior ArquivoAnterior::le(const QString &caminho)
{
    QFile f;
    abre(f, caminho);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw NaoAbre{};
    ArquivoAnterior a;
    a.caminho_ = caminho;
    // A line end after the trailer is tolerated.
    const qsizetype tamanho = bytes.endsWith("\r\n") ? bytes.size() - 2 : bytes.size();
    if (tamanho == 0)
        throw AppError(QStringLiteral("Arquivo : ") + nativo(caminho) + QStringLiteral(" está vazio."));
    // Line by line: the first byte refused stops the reading, so nothing of
    // the file is ever taken.
    qsizetype inicio = 0;
    for (int numero = 1;; ++numero) {
        qsizetype fim = bytes.indexOf("\r\n", inicio);
        if (fim < 0 || fim > tamanho)
            fim = tamanho;
        const QByteArrayView linha = QByteArrayView(bytes).sliced(inicio, fim - inicio);
        const qsizetype i = byteRecusado(linha);
        if (i >= 0)
            throw AppError(QStringLiteral("Arquivo : %1, linha %2, coluna %3: caractere não permitido (código 0x%4, de "
                                          "controle ou indefinido em Windows-1252); o arquivo foi recusado.")
                               .arg(nativo(caminho))
                               .arg(numero)
                               .arg(i + 1)
                               .arg(QString::number(static_cast<unsigned char>(linha[i]), 16)
                                        .rightJustified(2, QLatin1Char('0'))
                                        .toUpper()));
        a.linhas_ << fromWin1252(QByteArray::fromRawData(linha.data(), linha.size()));
        if (fim == tamanho)
            break;
        inicio = fim + 2;
    }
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

QString AvisoEscopoAnterior(db::Database &db, const QString &pasta, const exportacao::FiltroEmpresa &filtro)
{
    if (pasta.trimmed().isEmpty() || filtro.vazio())
        return {};
    QStringList arquivo;
    try {
        const QString caminho = LocalizaArquivoAnt(pasta, QStringLiteral("BVER_ENC.TXT"));
        if (caminho.isEmpty())
            return {};
        for (const QString &r : ArquivoAnterior::le(caminho).registros()) {
            const QString unidade = r.mid(20, 4).trimmed();
            if (!unidade.isEmpty() && unidade != QLatin1String("0000") && !arquivo.contains(unidade))
                arquivo << unidade;
        }
    } catch (const ArquivoAnterior::NaoAbre &) {
        return {}; // the run itself says what is wrong with the file
    } catch (const AppError &) {
        return {};
    }
    // The units of the run's entities, each with the names of its entities.
    QMap<QString, QStringList> escopo;
    for (const db::Row &r : db.query(QStringLiteral("SELECT TIPO_TCE4, NOME FROM TABEMPRESA WHERE 1 = 1") +
                                     filtro.condicao(QStringLiteral("EMPRESA")) + QStringLiteral(" ORDER BY EMPRESA"))) {
        const QString unidade = r.text(0).trimmed();
        if (!unidade.isEmpty())
            escopo[unidade] << r.text(1).trimmed();
    }
    if (arquivo.isEmpty() || escopo.isEmpty())
        return {};
    QStringList faltam, sobram;
    for (auto i = escopo.cbegin(); i != escopo.cend(); ++i)
        if (!arquivo.contains(i.key()))
            faltam << i.key() + QStringLiteral(" (") + i.value().join(QStringLiteral(", ")) + QLatin1Char(')');
    for (const QString &u : arquivo)
        if (!escopo.contains(u))
            sobram << u;
    sobram.sort();
    if (faltam.isEmpty() && sobram.isEmpty())
        return {};
    QStringList partes;
    if (!faltam.isEmpty())
        partes << QStringLiteral("não traz as unidades orçamentárias ") + faltam.join(QStringLiteral(", ")) +
                      QStringLiteral(", das entidades escolhidas");
    if (!sobram.isEmpty())
        partes << QStringLiteral("traz as unidades orçamentárias ") + sobram.join(QStringLiteral(", ")) +
                      QStringLiteral(", que não são das entidades escolhidas");
    return QStringLiteral("Os arquivos do ano anterior em %1 parecem ter sido gerados para outra entidade ou grupo: "
                          "o BVER_ENC.TXT %2.\r\rCom eles, BREC_ANT, REC_ANT, BRUB_ANT e BVER_ANT sairão "
                          "incompletos ou com dados de outras entidades.\r\rDeseja usá-los mesmo assim?")
        .arg(QDir::toNativeSeparators(pasta), partes.join(QStringLiteral(" e ")));
}

} // namespace qorva::pad
