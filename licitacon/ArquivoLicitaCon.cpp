#include "ArquivoLicitaCon.h"

#include "ErroAplicacao.h"
#include "ArquivoSaida.h"
#include "Win1252.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <cstring>

namespace qorva::licitacon {

QString LinhaLicitaCon(const QStringList &campos, bool separadorFinal)
{
    CamposLicitaCon linha;
    for (const QString &campo : campos)
        linha << campo;
    return linha.linha(separadorFinal);
}

CamposLicitaCon &CamposLicitaCon::operator<<(const QString &campo)
{
    if (vazia_)
        linha_.reserve(256); // room for most lines, grown at most once or twice
    else
        linha_ += QLatin1Char('|');
    vazia_ = false;
    linha_ += CampoLicitaCon(campo);
    return *this;
}

QString CamposLicitaCon::linha(bool separadorFinal) const
{
    return separadorFinal ? linha_ + QLatin1Char('|') : linha_;
}

QString TextoLicitaCon(const QString &texto)
{
    return CampoLicitaCon(TrocaQuebraLinha(texto, QStringLiteral(" ")));
}

const QStringList &PrefixosDocumentos()
{
    static const QStringList prefixos{QStringLiteral("Comissao_"), QStringLiteral("Licitacao_"),
                                      QStringLiteral("Contrato_")};
    return prefixos;
}

QString NomeDocumentoSeguro(const QString &nome)
{
    static const QString invalidos = QStringLiteral("<>:\"/\\|?*");
    QString seguro = nome;
    for (QChar &c : seguro)
        if (c.unicode() < 32 || c.unicode() == 127 || invalidos.contains(c))
            c = QLatin1Char('_');
    for (qsizetype i = seguro.size() - 1; i >= 0 && (seguro[i] == QLatin1Char('.') || seguro[i] == QLatin1Char(' '));
         --i)
        seguro[i] = QLatin1Char('_');
    return seguro;
}

ArquivoLicitaCon::ArquivoLicitaCon(exportacao::Execucao &run, const ContextoLicitaCon &ctx, const ItemLicitaCon &item)
    : ArquivoExportacao(run, ctx.pastaSaida, item.arquivo, item.legenda), ctx_(ctx), item_(item)
{
}

namespace {

bool branco(char c, DocumentoAusente ausente)
{
    const auto b = static_cast<unsigned char>(c);
    return b == ' ' || (b >= '\t' && b <= '\r') || (ausente == DocumentoAusente::EmBrancoTexto && b == 0xA0);
}

// Never a document cut short under its name: the one this run began is
// removed (not what a link there points at).
void apagaDocumento(std::optional<ArquivoSaida> &arquivo, const QString &caminho)
{
    if (!arquivo)
        return;
    arquivo.reset();
    if (!QFileInfo(caminho).isSymLink())
        QFile::remove(caminho);
}

} // namespace

// The documents of one file, stored by a few threads of their own while the
// next ones are read from the database: reading a document and storing one
// cost about as much each, and the system stores several files at once
// faster than one after another. A document goes whole to one thread, chosen
// by its name, so that two documents of one name are stored in the order
// they are handed over (the last one stays). The bytes pass through a fixed
// set of buffers that go round between the reading and the threads, so
// memory does not grow with the documents. After a failure nothing more is
// stored; the failure (the first one) is raised on the reading side by its
// next call.
class GravadorDocumentos {
public:
    GravadorDocumentos()
    {
        for (std::size_t i = 0; i < kLinhas; ++i)
            linhas_[i].thread = std::thread([this, i] { trabalha(linhas_[i]); });
    }

    // Everything handed over is stored (or dropped after a failure) first.
    ~GravadorDocumentos()
    {
        for (Linha &l : linhas_)
            poe(l, {Tarefa::Fim, {}, 0, 0});
        for (Linha &l : linhas_)
            l.thread.join();
    }

    void abre(const QString &caminho)
    {
        atual_ = &linhas_[qHash(caminho) % kLinhas];
        poe(*atual_, {Tarefa::Abre, caminho, 0, 0});
    }
    // Room for the next segment read from the database: a buffer of its
    // own, kept until a piece read into it is handed over by escreve, which
    // then passes the buffer on instead of copying it.
    char *espaco()
    {
        if (!reservado_)
            reservado_ = tomaLivre();
        return buffers_[*reservado_].data();
    }
    void escreve(QByteArrayView parte)
    {
        if (reservado_ && parte.data() == buffers_[*reservado_].data() && parte.size() <= kTamanho) {
            {
                std::lock_guard<std::mutex> trava(mutex_);
                lancaFalha();
            }
            const std::size_t b = *reservado_;
            reservado_.reset();
            poe(*atual_, {Tarefa::Escreve, {}, b, parte.size()});
            return;
        }
        while (!parte.isEmpty()) {
            const qsizetype n = std::min<qsizetype>(parte.size(), kTamanho);
            const std::size_t b = tomaLivre();
            std::memcpy(buffers_[b].data(), parte.data(), std::size_t(n));
            poe(*atual_, {Tarefa::Escreve, {}, b, n});
            parte = parte.sliced(n);
        }
    }
    void fecha() { poe(*atual_, {Tarefa::Fecha, {}, 0, 0}); }
    // The document being handed over stops short (a failure reading it): it is removed.
    void descarta() { poe(*atual_, {Tarefa::Descarta, {}, 0, 0}); }

    // Waits until everything handed over is stored.
    void conclui()
    {
        std::unique_lock<std::mutex> trava(mutex_);
        mudou_.wait(trava, [&] {
            return std::all_of(linhas_.begin(), linhas_.end(),
                               [](const Linha &l) { return l.fila.empty() && !l.ocupada; });
        });
        lancaFalha();
    }

private:
    struct Tarefa {
        enum Tipo { Abre, Escreve, Fecha, Descarta, Fim } tipo;
        QString caminho;
        std::size_t buffer;
        qsizetype tamanho;
    };
    // One thread storing documents, with the tasks handed to it in order.
    struct Linha {
        std::deque<Tarefa> fila;
        bool ocupada = false;
        std::condition_variable temTarefa;
        std::thread thread;
    };
    // A database segment's size each, a few megabytes in all.
    static constexpr qsizetype kTamanho = 65536;
    static_assert(kTamanho >= db::LinhaTipada::kSegmentoBlob);
    static constexpr std::size_t kBuffers = 64;
    static constexpr std::size_t kLinhas = 3;

    void lancaFalha()
    {
        if (falha_)
            throw *falha_;
    }

    // A free buffer, once the threads have stored one; a failure of theirs
    // is raised instead.
    std::size_t tomaLivre()
    {
        std::unique_lock<std::mutex> trava(mutex_);
        lancaFalha();
        mudou_.wait(trava, [&] { return falha_ || !livres_.empty(); });
        lancaFalha();
        const std::size_t b = livres_.back();
        livres_.pop_back();
        return b;
    }

    void poe(Linha &linha, Tarefa tarefa)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        // No new document after a failure; the rest is dropped by the threads.
        if (tarefa.tipo == Tarefa::Abre)
            lancaFalha();
        linha.fila.push_back(std::move(tarefa));
        linha.temTarefa.notify_one();
    }

    void trabalha(Linha &linha)
    {
        std::optional<ArquivoSaida> arquivo;
        QString caminho;
        for (;;) {
            Tarefa tarefa;
            bool falhou = false;
            {
                std::unique_lock<std::mutex> trava(mutex_);
                linha.temTarefa.wait(trava, [&] { return !linha.fila.empty(); });
                tarefa = std::move(linha.fila.front());
                linha.fila.pop_front();
                linha.ocupada = true;
                falhou = bool(falha_);
            }
            if (tarefa.tipo == Tarefa::Fim)
                break;
            if (!falhou) {
                try {
                    executa(tarefa, arquivo, caminho);
                } catch (const ErroGravacao &e) {
                    apagaDocumento(arquivo, caminho);
                    std::lock_guard<std::mutex> trava(mutex_);
                    if (!falha_)
                        falha_.emplace(
                            QStringLiteral("Não foi possível gravar o documento \"%1\": %2").arg(caminho, e.motivo()),
                            caminho, e.motivo());
                }
            }
            std::lock_guard<std::mutex> trava(mutex_);
            if (tarefa.tipo == Tarefa::Escreve)
                livres_.push_back(tarefa.buffer);
            linha.ocupada = false;
            mudou_.notify_all();
        }
        // A document left open by a reading that stopped short, or by the
        // failure of another, is not complete.
        apagaDocumento(arquivo, caminho);
    }

    void executa(const Tarefa &tarefa, std::optional<ArquivoSaida> &arquivo, QString &caminho)
    {
        switch (tarefa.tipo) {
        case Tarefa::Abre:
            caminho = tarefa.caminho;
            arquivo.emplace(caminho);
            break;
        case Tarefa::Escreve:
            arquivo->escreve(QByteArrayView(buffers_[tarefa.buffer].data(), tarefa.tamanho));
            break;
        case Tarefa::Fecha:
            arquivo->fecha();
            arquivo.reset();
            break;
        case Tarefa::Descarta:
            apagaDocumento(arquivo, caminho);
            break;
        case Tarefa::Fim:
            break;
        }
    }

    std::array<std::array<char, kTamanho>, kBuffers> buffers_;
    std::mutex mutex_;
    std::condition_variable mudou_; // a buffer freed or a task done, for the reading side
    std::vector<std::size_t> livres_ = [] {
        std::vector<std::size_t> v(kBuffers);
        for (std::size_t i = 0; i < kBuffers; ++i)
            v[i] = i;
        return v;
    }();
    std::optional<ErroGravacao> falha_;
    std::array<Linha, kLinhas> linhas_;
    Linha *atual_ = nullptr; // the thread of the document being handed over
    std::optional<std::size_t> reservado_; // the buffer espaco gave, not yet handed over
};

ArquivoLicitaCon::~ArquivoLicitaCon() = default;

bool ArquivoLicitaCon::documento(const QString &nome, const db::LinhaTipada &linha, int coluna,
                                 DocumentoAusente ausente)
{
    const QString caminho = ctx_.caminho(nome);
    // Whatever built the name, a document is never written outside the output folder.
    const QString pasta = QDir::cleanPath(QDir(ctx_.pastaSaida).absolutePath());
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
        nome == QLatin1String(".") || nome == QLatin1String("..") ||
        QFileInfo(QDir::cleanPath(QDir(ctx_.pastaSaida).absoluteFilePath(nome))).absolutePath() != pasta)
        throw ErroAplicacao(QStringLiteral("O documento \"%1\" seria gravado fora da pasta de saída \"%2\".")
                           .arg(nome, ctx_.pastaSaida));
    const bool soBrancos = ausente == DocumentoAusente::EmBranco || ausente == DocumentoAusente::EmBrancoTexto;
    if (!documentos_)
        documentos_ = std::make_unique<GravadorDocumentos>();
    bool aberto = false;
    // The blanks a document starts with wait until a byte shows that it is
    // not blank; only a document of blanks keeps them all.
    QByteArray brancos;
    auto abre = [&] {
        anexa(caminho);
        documentos_->abre(caminho);
        aberto = true;
    };
    try {
        if (ausente == DocumentoAusente::Nunca)
            abre();
        linha.blob(coluna, [&] { return documentos_->espaco(); }, [&](QByteArrayView parte) {
            if (!aberto && soBrancos) {
                if (std::all_of(parte.begin(), parte.end(), [&](char c) { return branco(c, ausente); })) {
                    brancos.append(parte);
                    return;
                }
            }
            if (!aberto) {
                abre();
                documentos_->escreve(brancos);
                brancos = QByteArray();
            }
            documentos_->escreve(parte);
        });
        if (!aberto)
            return false;
        documentos_->fecha();
        return true;
    } catch (const ErroGravacao &) {
        throw;
    } catch (...) {
        if (aberto)
            documentos_->descarta();
        throw;
    }
}

QString ArquivoLicitaCon::nomeDocumento(const QString &nome, const QString &id)
{
    const QString seguro = NomeDocumentoSeguro(nome);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const bool semTipo = ponto < 0 || nome.mid(ponto + 1).trimmed().isEmpty();
    if (seguro != nome || semTipo)
        GravaErro(QStringLiteral("DOC01"), id,
                  QStringLiteral("Nome do arquivo do documento inválido ou sem tipo: \"%1\". O documento foi gravado "
                                 "como \"%2\".")
                      .arg(nome, seguro),
                  QStringLiteral("INFORME NO DOCUMENTO O TIPO DO ARQUIVO (EXTENSÃO, COMO PDF) SEM OS CARACTERES "
                                 "< > : \" / \\ | ? * E SEM PONTO OU ESPAÇO NO FINAL."));
    return seguro;
}

void ArquivoLicitaCon::concluiDocumentos()
{
    if (documentos_)
        documentos_->conclui();
}

void ArquivoLicitaCon::fecha()
{
    concluiDocumentos();
    conclui();
}

void ArquivoLicitaCon::cabecalho(int registros) { cabecalhoComContagem(registros + 1, registros); }

void ArquivoLicitaCon::cabecalhoComContagem(int contagemLinhas, int registros)
{
    linha(ctx_.Cabecalho + QString::number(contagemLinhas));
    ArquivoExportacao::registros(registros);
}

namespace {

[[noreturn]] void falhaAdiados(const QTemporaryFile &f)
{
    // Without the records kept aside the file cannot be completed: it fails
    // as its own write would.
    FalhaArquivoTemporario(f.fileName().isEmpty() ? f.fileTemplate() : f.fileName(), f.errorString());
}

} // namespace

void ArquivoLicitaCon::adia(const QString &linha)
{
    if (!adiados_) {
        adiados_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/licitacon-XXXXXX"));
        if (!adiados_->open())
            falhaAdiados(*adiados_);
    }
    // Each record as its length and its bytes: a record may hold any byte.
    bytes_.resize(sizeof(qint32));
    acrescentaWin1252(bytes_, linha);
    const qint32 n = qint32(bytes_.size() - qsizetype(sizeof(qint32)));
    std::memcpy(bytes_.data(), &n, sizeof n);
    if (adiados_->write(bytes_) != bytes_.size())
        falhaAdiados(*adiados_);
    ++totalAdiados_;
}

void ArquivoLicitaCon::escreveAdiados()
{
    // A document that could not be stored fails the file before its records are written.
    concluiDocumentos();
    cabecalho(totalAdiados_);
    if (!adiados_)
        return;
    if (!adiados_->seek(0))
        falhaAdiados(*adiados_);
    for (int i = 0; i < totalAdiados_; ++i) {
        qint32 n = 0;
        if (adiados_->read(reinterpret_cast<char *>(&n), sizeof n) != qint64(sizeof n) || n < 0)
            falhaAdiados(*adiados_);
        bytes_.resize(n);
        if (adiados_->read(bytes_.data(), n) != n)
            falhaAdiados(*adiados_);
        registro(QByteArrayView(bytes_));
    }
    adiados_.reset();
    totalAdiados_ = 0;
}

} // namespace qorva::licitacon
