#include "ArquivoAnterior.h"

#include "LayoutsPAD.h"
#include "Win1252.h"
#include "funcoes.h"

#include <QDir>
#include <QMap>
#include <QFile>

#include <algorithm>
#include <array>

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
        throw ErroAplicacao(QStringLiteral("Arquivos ") + dir.filePath(achados[0]) + QStringLiteral(" e ") +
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
    return Decimal::deCentavos(negativo ? -centavos : centavos);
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
    throw ErroAplicacao(QStringLiteral("Arquivo : ") + nativo(caminho) + QStringLiteral(" não é um arquivo comum (é ") +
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

namespace {

constexpr std::array<bool, 256> tabelaImprimiveis()
{
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = imprimivelWin1252(static_cast<unsigned char>(b));
    return t;
}
constexpr std::array<bool, 256> kImprimivel = tabelaImprimiveis();

// The lines of a file, split at each CR LF as they are read through one
// block of ArquivoAnterior::kBloco bytes; a CR LF that ends the file ends its
// last line and starts no other. Every byte is checked as it passes: the first
// one refused ends the reading with its line and column. A line is handed as a
// view into the block, or, when it crosses the block's edge, gathered apart
// (its first kLarguraMaxima bytes).
class Linhas {
public:
    Linhas(QFile &f, const QString &caminho) : f_(f), caminho_(caminho) { bloco_.resize(ArquivoAnterior::kBloco); }

    // The next line; false after the last. NaoAbre when the file cannot be read.
    bool proxima()
    {
        if (acabou_)
            return false;
        ++numero_;
        largura_ = 0;
        juntada_.resize(0);
        bool cortada = false; // gathered from more than one block
        bool cr = false;      // the block ended on a CR
        qsizetype inicio = pos_;
        for (;;) {
            if (pos_ == fim_) {
                guarda(inicio, pos_);
                cortada = true;
                if (!enche()) {
                    acabou_ = true;
                    if (cr)
                        recusa('\r', 0);
                    if (largura_ == 0 && fimDeLinha_) {
                        --numero_;
                        return false;
                    }
                    fimDeLinha_ = false;
                    linha_ = juntada_;
                    return true;
                }
                inicio = 0;
            }
            const char *d = bloco_.constData();
            if (cr) {
                if (d[pos_] != '\n')
                    recusa('\r', 0);
                ++pos_;
                return termina(juntada_);
            }
            qsizetype j = pos_;
            while (j < fim_ && kImprimivel[static_cast<unsigned char>(d[j])])
                ++j;
            pos_ = j;
            if (j == fim_)
                continue;
            if (d[j] != '\r' || (j + 1 < fim_ && d[j + 1] != '\n'))
                recusa(static_cast<unsigned char>(d[j]), j - inicio);
            if (j + 1 == fim_) {
                // Whether the CR ends the line, the next block's first byte tells.
                guarda(inicio, j);
                pos_ = inicio = j + 1;
                cr = true;
                continue;
            }
            pos_ = j + 2;
            if (!cortada) {
                largura_ = j - inicio;
                return termina(QByteArrayView(d + inicio, std::min<qint64>(largura_, ArquivoAnterior::kLarguraMaxima)));
            }
            guarda(inicio, j);
            return termina(juntada_);
        }
    }

    // The line's bytes (at most kLarguraMaxima), valid until the next line.
    QByteArrayView linha() const { return linha_; }
    // Its number, from 1.
    qint64 numero() const { return numero_; }
    // Its full width.
    qint64 largura() const { return largura_; }

private:
    bool termina(QByteArrayView linha)
    {
        fimDeLinha_ = true;
        linha_ = linha;
        return true;
    }

    // Bytes [de, ate) of the block into the line gathered apart.
    void guarda(qsizetype de, qsizetype ate)
    {
        const qsizetype n = ate - de;
        const qsizetype cabe = std::min(n, ArquivoAnterior::kLarguraMaxima - juntada_.size());
        if (cabe > 0)
            juntada_.append(bloco_.constData() + de, cabe);
        largura_ += n;
    }

    bool enche()
    {
        pos_ = fim_ = 0;
        const qint64 n = f_.read(bloco_.data(), bloco_.size());
        if (n < 0 || (n == 0 && f_.error() != QFileDevice::NoError))
            throw ArquivoAnterior::NaoAbre{};
        fim_ = static_cast<qsizetype>(n);
        return n > 0;
    }

    // The refused byte at `adiante` bytes past what the line already counts.
    [[noreturn]] void recusa(unsigned char byte, qint64 adiante) const
    {
        throw ErroAplicacao(QStringLiteral("Arquivo : %1, linha %2, coluna %3: caractere não permitido (código 0x%4, de "
                                      "controle ou indefinido em Windows-1252); o arquivo foi recusado.")
                           .arg(nativo(caminho_))
                           .arg(numero_)
                           .arg(largura_ + adiante + 1)
                           .arg(QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper()));
    }

    QFile &f_;
    const QString &caminho_;
    QByteArray bloco_;
    qsizetype pos_ = 0, fim_ = 0;
    QByteArray juntada_;
    QByteArrayView linha_;
    qint64 numero_ = 0, largura_ = 0;
    bool fimDeLinha_ = true; // nothing read, or the last line ended with CR LF
    bool acabou_ = false;
};

QString decodifica(QByteArrayView linha)
{
    return deWin1252(QByteArray::fromRawData(linha.data(), linha.size()));
}

} // namespace

ArquivoAnterior ArquivoAnterior::le(const QString &caminho)
{
    ArquivoAnterior a;
    a.caminho_ = caminho;
    a.arquivo_ = std::make_shared<QFile>();
    abre(*a.arquivo_, caminho);
    // Line by line: the first byte refused stops the reading, so nothing of
    // the file is ever taken.
    Linhas l(*a.arquivo_, caminho);
    while (l.proxima()) {
        if (l.numero() == 1)
            a.cabecalho_ = decodifica(l.linha());
        a.larguraUltima_ = l.largura();
        const qsizetype n = std::min<qsizetype>(l.linha().size(), 22);
        a.ultima_.resize(n);
        std::copy_n(l.linha().data(), n, a.ultima_.data());
    }
    a.linhas_ = l.numero();
    // A line end after the trailer is tolerated: "\r\n" alone is empty too.
    if (a.linhas_ == 0 || (a.linhas_ == 1 && a.larguraUltima_ == 0))
        throw ErroAplicacao(QStringLiteral("Arquivo : ") + nativo(caminho) + QStringLiteral(" está vazio."));
    return a;
}

int ArquivoAnterior::registros() const
{
    // Only the last line is the trailer, and its count must agree: a cut
    // file must never be taken for a complete one.
    bool completo = linhas_ >= 2 && larguraUltima_ == 21 && ultima_.startsWith("FINALIZADOR");
    for (int i = 11; completo && i < 21; ++i)
        completo = ultima_.at(i) >= '0' && ultima_.at(i) <= '9';
    completo = completo && ultima_.mid(11).toLongLong() == linhas_ - 2;
    if (!completo)
        throw ErroAplicacao(QStringLiteral("Arquivo : ") + caminho_ +
                       QStringLiteral(", incompleto: o finalizador não confere com a quantidade de registros."));
    return static_cast<int>(linhas_ - 2);
}

void ArquivoAnterior::percorre(const std::function<void(const QString &, int)> &fn) const
{
    const int n = registros();
    const auto alterado = [&] {
        return ErroAplicacao(QStringLiteral("Arquivo : ") + nativo(caminho_) +
                        QStringLiteral(" foi alterado durante a leitura; o arquivo foi recusado."));
    };
    try {
        if (!arquivo_->seek(0))
            throw NaoAbre{};
        Linhas l(*arquivo_, caminho_);
        if (!l.proxima())
            throw alterado();
        for (int i = 0; i < n; ++i) {
            if (!l.proxima())
                throw alterado();
            fn(decodifica(l.linha()), i);
        }
        // The trailer where it was, and nothing after it.
        if (!l.proxima() || l.largura() != larguraUltima_ || l.linha() != QByteArrayView(ultima_) || l.proxima())
            throw alterado();
    } catch (const NaoAbre &) {
        throw ErroAplicacao(QStringLiteral("Arquivo : ") + nativo(caminho_) +
                       QStringLiteral(" não pôde ser lido até o fim; o arquivo foi recusado."));
    }
}

void ArquivoAnterior::confereTamanho(const QString &registro, int i, int minimo) const
{
    if (registro.size() < minimo)
        throw ErroAplicacao(QStringLiteral("Arquivo : ") + caminho_ + QStringLiteral(", linha ") + QString::number(i + 2) +
                       QStringLiteral(" com ") + QString::number(registro.size()) +
                       QStringLiteral(" caracteres; o layout exige ") + QString::number(minimo) +
                       QStringLiteral("."));
}

QString AvisoEscopoAnterior(db::Conexao &db, const QString &pasta, const exportacao::FiltroEmpresa &filtro)
{
    if (pasta.trimmed().isEmpty() || filtro.vazio())
        return {};
    QStringList arquivo;
    try {
        const QString caminho = LocalizaArquivoAnt(pasta, QStringLiteral("BVER_ENC.TXT"));
        if (caminho.isEmpty())
            return {};
        ArquivoAnterior::le(caminho).percorre([&](const QString &r, int) {
            const QString unidade = LayoutBAL_VER().corta(r, u"UNIORCAM").trimmed();
            if (!unidade.isEmpty() && unidade != QLatin1String("0000") && !arquivo.contains(unidade))
                arquivo << unidade;
        });
    } catch (const ArquivoAnterior::NaoAbre &) {
        return {}; // the run itself says what is wrong with the file
    } catch (const ErroAplicacao &) {
        return {};
    }
    // The units of the run's entities, each with the names of its entities.
    QMap<QString, QStringList> escopo;
    for (const db::Registro &r : db.consulta(QStringLiteral("SELECT TIPO_TCE4, NOME FROM TABEMPRESA WHERE 1 = 1") +
                                     filtro.condicao(QStringLiteral("EMPRESA")) + QStringLiteral(" ORDER BY EMPRESA"))) {
        const QString unidade = r.texto(0).trimmed();
        if (!unidade.isEmpty())
            escopo[unidade] << r.texto(1).trimmed();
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
