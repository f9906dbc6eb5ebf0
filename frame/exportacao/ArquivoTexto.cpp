#include "ArquivoTexto.h"

#include "ErroAplicacao.h"
#include "Win1252.h"

#include <cstdint>
#include <cstring>


namespace qorva::exportacao {

QString SemQuebras(const QString &texto)
{
    QString s = texto;
    for (QChar &c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return s;
}

namespace {

// A blank in place of every unprintable byte. A line is nearly always
// printable ASCII: eight bytes at a time are tested at once for a byte below
// the blank or above the tilde, and only such a word is looked at byte by byte.
void semImprimiveis(char *c, char *fim)
{
    constexpr std::uint64_t kUns = 0x0101010101010101ULL, kAltos = 0x8080808080808080ULL;
    const auto porByte = [](char *de, char *ate) {
        for (; de != ate; ++de)
            if (!imprimivelWin1252(static_cast<unsigned char>(*de)))
                *de = ' ';
    };
    for (; fim - c >= 8; c += 8) {
        std::uint64_t w;
        std::memcpy(&w, c, sizeof w);
        const std::uint64_t abaixoDoBranco = (w - kUns * 0x20) & ~w & kAltos;
        const std::uint64_t acimaDoTil = ((w + kUns) | w) & kAltos;
        if ((abaixoDoBranco | acimaDoTil) != 0)
            porByte(c, c + 8);
    }
    porByte(c, fim);
}

} // namespace

ArquivoTexto::ArquivoTexto(const QString &caminho) : caminho_(caminho), file_(caminho) { buffer_.reserve(kBuffer + 4096); }

ArquivoTexto::~ArquivoTexto()
{
    if (!file_.aberto())
        return;
    // Best effort: the caller is already leaving with an error of its own,
    // and the file is not complete.
    try {
        if (!buffer_.isEmpty())
            file_.escreve(buffer_);
    } catch (const ErroAplicacao &) {
    }
    file_.abandona();
}

void ArquivoTexto::acrescenta(const QString &texto)
{
    if (!file_.aberto())
        throw ErroAplicacao(QStringLiteral("O arquivo já foi fechado: %1").arg(caminho_));
    // Printable ASCII, nearly every character of a line, is its own byte;
    // from the first other character on, each is encoded and blanked when
    // not printable.
    const qsizetype inicio = buffer_.size();
    const qsizetype n = texto.size();
    buffer_.resize(inicio + n);
    char *destino = buffer_.data() + inicio;
    const QChar *origem = texto.constData();
    qsizetype i = 0;
    for (; i < n && origem[i].unicode() >= 0x20 && origem[i].unicode() < 0x7F; ++i)
        destino[i] = static_cast<char>(origem[i].unicode());
    if (i == n)
        return;
    buffer_.resize(inicio + i);
    acrescentaWin1252(buffer_, QStringView(texto).sliced(i));
    for (char *c = buffer_.data() + inicio + i, *fim = buffer_.data() + buffer_.size(); c != fim; ++c)
        if (!imprimivelWin1252(static_cast<unsigned char>(*c)))
            *c = ' ';
}

void ArquivoTexto::descarrega()
{
    if (buffer_.isEmpty())
        return;
    // The buffer keeps its room for the next lines.
    file_.escreve(buffer_);
    buffer_.resize(0);
}

void ArquivoTexto::escreveLinha(const QString &linha)
{
    acrescenta(linha);
    buffer_.append("\r\n", 2);
    ++linhas_;
    pendente_ = false;
    if (buffer_.size() >= kBuffer)
        descarrega();
}

void ArquivoTexto::escreveLinha(QByteArrayView linha)
{
    if (!file_.aberto())
        throw ErroAplicacao(QStringLiteral("O arquivo já foi fechado: %1").arg(caminho_));
    const qsizetype inicio = buffer_.size();
    buffer_.append(linha);
    semImprimiveis(buffer_.data() + inicio, buffer_.data() + buffer_.size());
    buffer_.append("\r\n", 2);
    ++linhas_;
    pendente_ = false;
    if (buffer_.size() >= kBuffer)
        descarrega();
}

void ArquivoTexto::escreve(const QString &texto)
{
    acrescenta(texto);
    pendente_ = pendente_ || !texto.isEmpty();
    if (buffer_.size() >= kBuffer)
        descarrega();
}

void ArquivoTexto::abandona()
{
    buffer_.clear();
    file_.abandona();
}

void ArquivoTexto::fecha()
{
    if (!file_.aberto())
        return;
    descarrega();
    file_.fecha();
}

} // namespace qorva::exportacao
