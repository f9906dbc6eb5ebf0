#include "ArquivoLicitaCon.h"

#include "AppError.h"
#include "ArquivoSaida.h"
#include "Win1252.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include <cstring>

namespace qorva::licitacon {

QString LinhaLicitaCon(const QStringList &campos, bool separadorFinal)
{
    QString linha;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0)
            linha += QLatin1Char('|');
        linha += CampoLicitaCon(campos[i]);
    }
    if (separadorFinal)
        linha += QLatin1Char('|');
    return linha;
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

bool ArquivoLicitaCon::documento(const QString &nome, const db::LinhaTipada &linha, int coluna,
                                 DocumentoAusente ausente)
{
    const QString caminho = ctx_.caminho(nome);
    const bool soBrancos = ausente == DocumentoAusente::EmBranco || ausente == DocumentoAusente::EmBrancoTexto;
    std::optional<ArquivoSaida> arquivo;
    // The blanks a document starts with wait until a byte shows that it is
    // not blank; only a document of blanks keeps them all.
    QByteArray brancos;
    auto abre = [&] {
        anexa(caminho);
        arquivo.emplace(caminho);
    };
    try {
        if (ausente == DocumentoAusente::Nunca)
            abre();
        linha.blob(coluna, [&](QByteArrayView parte) {
            if (!arquivo && soBrancos) {
                if (std::all_of(parte.begin(), parte.end(), [&](char c) { return branco(c, ausente); })) {
                    brancos.append(parte);
                    return;
                }
            }
            if (!arquivo) {
                abre();
                arquivo->escreve(brancos);
                brancos = QByteArray();
            }
            arquivo->escreve(parte);
        });
        if (!arquivo)
            return false;
        arquivo->fecha();
        return true;
    } catch (const ErroGravacao &e) {
        apagaDocumento(arquivo, caminho);
        throw ErroGravacao(QStringLiteral("Não foi possível gravar o documento \"%1\": %2").arg(caminho, e.motivo()),
                           caminho, e.motivo());
    } catch (...) {
        apagaDocumento(arquivo, caminho);
        throw;
    }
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
    appendWin1252(bytes_, linha);
    const qint32 n = qint32(bytes_.size() - qsizetype(sizeof(qint32)));
    std::memcpy(bytes_.data(), &n, sizeof n);
    if (adiados_->write(bytes_) != bytes_.size())
        falhaAdiados(*adiados_);
    ++totalAdiados_;
}

void ArquivoLicitaCon::escreveAdiados()
{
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
