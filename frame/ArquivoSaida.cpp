#include "ArquivoSaida.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <locale.h>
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
std::function<FalhaAoGravar(const QString &)> &falhaGravacaoInjetada()
{
    static std::function<FalhaAoGravar(const QString &)> f;
    return f;
}

int falhaAoFechar(const QString &caminho)
{
    std::lock_guard<std::mutex> trava(falhaMutex);
    return falhaInjetada() ? falhaInjetada()(caminho) : 0;
}

// Bytes left before the injected failure of a file's writes (-1: none) and its error.
struct Injecao {
    qint64 restam = -1;
    int erro = 0;
};

Injecao falhaAoGravar(const QString &caminho)
{
    std::lock_guard<std::mutex> trava(falhaMutex);
    if (!falhaGravacaoInjetada())
        return {};
    const FalhaAoGravar f = falhaGravacaoInjetada()(caminho);
    if (f.erro == 0)
        return {};
    return {std::max<qint64>(0, f.aposBytes), f.erro};
}

QString motivo(int erro) { return MotivoSistema(erro); }

// The unfinished files, as the system names them: the writers open now, and
// the files marked apart from them (a new file beside the one it is to
// replace, a document of a file still being written), which a writer of
// their own may open and close meanwhile. The mutex is never released once
// they were removed for the forced end: a thread that would create another
// waits there until the process is gone.
std::mutex inacabadosMutex;
struct Inacabados {
    std::set<QByteArray> abertos, marcados;
    std::set<const AnexosInacabados *> grupos;
};
Inacabados &inacabados()
{
    static auto *s = new Inacabados;
    return *s;
}

void abre(const QByteArray &nome)
{
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    inacabados().abertos.insert(nome);
}

void fechado(const QByteArray &nome)
{
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    inacabados().abertos.erase(nome);
}

void marca(const QByteArray &nome)
{
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    inacabados().marcados.insert(nome);
}

// Complete, or removed.
void desmarca(const QByteArray &nome)
{
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    inacabados().abertos.erase(nome);
    inacabados().marcados.erase(nome);
}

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

// The same with an injected failure: what fits before it is written.
int escreveTudo(int fd, QByteArrayView bytes, Injecao &injecao)
{
    if (injecao.restam < 0)
        return escreveTudo(fd, bytes);
    if (bytes.size() <= injecao.restam) {
        injecao.restam -= bytes.size();
        return escreveTudo(fd, bytes);
    }
    if (const int erro = escreveTudo(fd, bytes.first(injecao.restam)))
        return erro;
    injecao.restam = 0;
    return injecao.erro;
}

// Closes the descriptor; answers 0 or the error number (also an injected one).
int fechaDescritor(int fd, const QString &caminho)
{
    const int r = ::close(fd);
    if (r != 0 && errno != EINTR)
        return errno;
    return falhaAoFechar(caminho);
}

// Removes a file left cut short: only a plain file, never a device such as
// /dev/full or whatever else a name might stand for.
void apagaIncompleto(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat info {};
    if (::lstat(nome.constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(nome.constData());
    desmarca(nome);
}

// A new file of its own name beside destino (so that the rename stays on one
// file system), with the permissions of an existing destino. Answers its
// descriptor and name; throws with caminho's name when it cannot be created.
int criaAoLado(const QString &caminho, QByteArray &temporario)
{
    const QByteArray destino = QFile::encodeName(caminho);
    int fd = -1;
    for (int tentativa = 0; fd < 0; ++tentativa) {
        temporario = destino + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        marca(temporario);
        fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int erro = errno;
            desmarca(temporario);
            if (erro != EEXIST || tentativa > 20)
                erroCriacao(caminho, erro);
        }
    }
    struct stat atual {};
    if (::stat(destino.constData(), &atual) == 0)
        ::fchmod(fd, atual.st_mode & 07777);
    return fd;
}

// Puts the complete file temporario, whose descriptor is fd, on disk and in
// place of caminho. Answers 0 or the error number; temporario is gone either way.
int substitui(int fd, const QByteArray &temporario, const QString &caminho)
{
    int erro = ::fsync(fd) != 0 ? errno : 0;
    if (erro)
        ::close(fd);
    else
        erro = fechaDescritor(fd, caminho);
    if (!erro && ::rename(temporario.constData(), QFile::encodeName(caminho).constData()) != 0)
        erro = errno;
    if (erro)
        ::unlink(temporario.constData());
    desmarca(temporario);
    return erro;
}

} // namespace

void injetaFalhaAoFechar(std::function<int(const QString &)> falha)
{
    std::lock_guard<std::mutex> trava(falhaMutex);
    falhaInjetada() = std::move(falha);
}

void injetaFalhaAoGravar(std::function<FalhaAoGravar(const QString &)> falha)
{
    std::lock_guard<std::mutex> trava(falhaMutex);
    falhaGravacaoInjetada() = std::move(falha);
}

ArquivoSaida::ArquivoSaida(const QString &caminho) : caminho_(caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    abre(nome);
    do {
        fd_ = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        const int erro = errno;
        fechado(nome);
        erroCriacao(caminho_, erro);
    }
    const Injecao injecao = falhaAoGravar(caminho_);
    restam_ = injecao.restam;
    erroInjetado_ = injecao.erro;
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
        throw ErroAplicacao(QStringLiteral("O arquivo já foi fechado: %1").arg(caminho_));
    Injecao injecao{restam_, erroInjetado_};
    const int erro = escreveTudo(fd_, bytes, injecao);
    restam_ = injecao.restam;
    if (erro)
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
    fechado(QFile::encodeName(caminho_));
}

void ArquivoSaida::abandona()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void MarcaInacabado(const QString &caminho) { marca(QFile::encodeName(caminho)); }

void DesmarcaInacabado(const QString &caminho) { desmarca(QFile::encodeName(caminho)); }

namespace {

void apagaSeArquivo(const char *nome)
{
    struct stat info {};
    if (::lstat(nome, &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(nome);
}

} // namespace

AnexosInacabados::AnexosInacabados()
{
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    inacabados().grupos.insert(this);
}

AnexosInacabados::~AnexosInacabados()
{
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    inacabados().grupos.erase(this);
}

template <class Fn> void AnexosInacabados::percorre(Fn &&fn) const
{
    std::string caminho;
    for (std::size_t i = 0; i < nomes_.size();) {
        const std::size_t fim = nomes_.find('\0', i);
        caminho.assign(nomes_[i] == 'p' ? pasta_ : std::string());
        caminho.append(nomes_, i + 1, fim - i - 1);
        fn(caminho);
        i = fim + 1;
    }
}

void AnexosInacabados::marca(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    if (nomes_.empty()) {
        const qsizetype barra = nome.lastIndexOf('/');
        pasta_.assign(nome.constData(), static_cast<std::size_t>(barra + 1));
    }
    const bool naPasta = !pasta_.empty() && nome.startsWith(QByteArrayView(pasta_.data(), qsizetype(pasta_.size())));
    nomes_.push_back(naPasta ? 'p' : 'c');
    nomes_.append(nome.constData() + (naPasta ? pasta_.size() : 0));
    nomes_.push_back('\0');
}

void AnexosInacabados::paraCada(const std::function<void(const QString &caminho)> &fn) const
{
    percorre([&](const std::string &caminho) { fn(QFile::decodeName(QByteArray::fromStdString(caminho))); });
}

void AnexosInacabados::limpa()
{
    std::lock_guard<std::mutex> trava(inacabadosMutex);
    nomes_.clear();
    nomes_.shrink_to_fit();
    pasta_.clear();
}

void ApagaInacabados()
{
    inacabadosMutex.lock();
    for (const auto *conjunto : {&inacabados().abertos, &inacabados().marcados})
        for (const QByteArray &nome : *conjunto)
            apagaSeArquivo(nome.constData());
    for (const AnexosInacabados *grupo : inacabados().grupos)
        grupo->percorre([](const std::string &nome) { apagaSeArquivo(nome.c_str()); });
    inacabados().abertos.clear();
    inacabados().marcados.clear();
    inacabados().grupos.clear();
}

QString MotivoSistema(int erro)
{
    // The user reads this beside the program's Portuguese message; the C
    // library's catalogue gives it in Portuguese under any locale.
    static const locale_t portugues = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "pt_BR.UTF-8", locale_t(0));
    if (portugues != locale_t(0))
        return QString::fromUtf8(strerror_l(erro, portugues));
    return QString::fromLocal8Bit(std::strerror(erro));
}

void GravaArquivo(const QString &caminho, QByteArrayView conteudo)
{
    ArquivoSaida f(caminho);
    try {
        f.escreve(conteudo);
        f.fecha();
    } catch (const ErroGravacao &) {
        apagaIncompleto(caminho);
        throw;
    }
}

void SubstituiArquivo(const QString &caminho, QByteArrayView conteudo)
{
    QByteArray temporario;
    const int fd = criaAoLado(caminho, temporario);
    Injecao injecao = falhaAoGravar(caminho);
    int erro = escreveTudo(fd, conteudo, injecao);
    if (erro) {
        ::close(fd);
        ::unlink(temporario.constData());
        desmarca(temporario);
    } else {
        erro = substitui(fd, temporario, caminho);
    }
    if (erro)
        erroGravacao(caminho, erro);
}

void SubstituiArquivoPor(const QString &caminho, const std::function<void(const QString &temporario)> &grava)
{
    QByteArray temporario;
    ::close(criaAoLado(caminho, temporario));
    int fd = -1;
    try {
        grava(QFile::decodeName(temporario));
        // The library closed its own file: opened again to put it on disk.
        do {
            fd = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            erroGravacao(caminho, errno);
    } catch (...) {
        ::unlink(temporario.constData());
        desmarca(temporario);
        throw;
    }
    if (const int erro = substitui(fd, temporario, caminho))
        erroGravacao(caminho, erro);
}

void FalhaArquivoTemporario(const QString &caminho, const QString &motivo)
{
    throw ErroGravacao(QStringLiteral("Não foi possível usar o arquivo temporário: %1\n%2").arg(caminho, motivo),
                       caminho, motivo);
}

} // namespace qorva
