#include "ArquivoSaida.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

namespace {

std::mutex falhaMutex;
std::function<int(const QString &)> &falhaInjetada()
{
    static std::function<int(const QString &)> f;
    return f;
}

int falhaAoFechar(const QString &caminho)
{
    std::lock_guard<std::mutex> trava(falhaMutex);
    return falhaInjetada() ? falhaInjetada()(caminho) : 0;
}

QString motivo(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

[[noreturn]] void erroCriacao(const QString &caminho, int erro)
{
    throw ErroGravacao(QStringLiteral("Não foi possível criar o arquivo: %1\n%2").arg(caminho, motivo(erro)), caminho,
                       motivo(erro));
}

[[noreturn]] void erroGravacao(const QString &caminho, int erro)
{
    throw ErroGravacao(QStringLiteral("Não foi possível gravar o arquivo: %1\n%2").arg(caminho, motivo(erro)), caminho,
                       motivo(erro));
}

// Writes every byte, going on after a partial write; answers 0 or the error number.
int escreveTudo(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype falta = bytes.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(falta));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC; // nothing taken and no reason given: the device is full
        p += n;
        falta -= n;
    }
    return 0;
}

// Closes the descriptor; answers 0 or the error number (also an injected one).
int fechaDescritor(int fd, const QString &caminho)
{
    const int r = ::close(fd);
    if (r != 0 && errno != EINTR)
        return errno;
    return falhaAoFechar(caminho);
}

} // namespace

void injetaFalhaAoFechar(std::function<int(const QString &)> falha)
{
    std::lock_guard<std::mutex> trava(falhaMutex);
    falhaInjetada() = std::move(falha);
}

ArquivoSaida::ArquivoSaida(const QString &caminho) : caminho_(caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    do {
        fd_ = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        erroCriacao(caminho_, errno);
}

ArquivoSaida::~ArquivoSaida()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void ArquivoSaida::falha(int erro)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    erroGravacao(caminho_, erro);
}

void ArquivoSaida::escreve(QByteArrayView bytes)
{
    if (fd_ < 0)
        throw AppError(QStringLiteral("O arquivo já foi fechado: %1").arg(caminho_));
    if (const int erro = escreveTudo(fd_, bytes))
        falha(erro);
}

void ArquivoSaida::fecha()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    if (const int erro = fechaDescritor(fd, caminho_))
        erroGravacao(caminho_, erro);
}

void GravaArquivo(const QString &caminho, QByteArrayView conteudo)
{
    ArquivoSaida f(caminho);
    f.escreve(conteudo);
    f.fecha();
}

void SubstituiArquivo(const QString &caminho, QByteArrayView conteudo)
{
    const QByteArray destino = QFile::encodeName(caminho);
    // A name of its own beside the file, so that the rename stays on one file system.
    QByteArray temporario;
    int fd = -1;
    for (int tentativa = 0; fd < 0; ++tentativa) {
        temporario = destino + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || tentativa > 20))
            erroCriacao(caminho, errno);
    }
    // An existing file keeps its permissions.
    struct stat atual {};
    if (::stat(destino.constData(), &atual) == 0)
        ::fchmod(fd, atual.st_mode & 07777);
    int erro = escreveTudo(fd, conteudo);
    if (!erro && ::fsync(fd) != 0)
        erro = errno;
    if (erro) {
        ::close(fd);
        ::unlink(temporario.constData());
        erroGravacao(caminho, erro);
    }
    erro = fechaDescritor(fd, caminho);
    if (!erro && ::rename(temporario.constData(), destino.constData()) != 0)
        erro = errno;
    if (erro) {
        ::unlink(temporario.constData());
        erroGravacao(caminho, erro);
    }
}

} // namespace qorva
