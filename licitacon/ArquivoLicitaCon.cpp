#include "ArquivoLicitaCon.h"

#include "AppError.h"
#include "ArquivoSaida.h"
#include "Win1252.h"
#include "funcoes.h"

#include <QDir>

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

void GravaDocumento(const ContextoLicitaCon &ctx, const QString &nome, const QByteArray &conteudo)
{
    const QString caminho = ctx.caminho(nome);
    try {
        GravaArquivo(caminho, conteudo);
    } catch (const ErroGravacao &e) {
        throw AppError(QStringLiteral("Não foi possível gravar o documento \"%1\": %2").arg(caminho, e.motivo()));
    }
}

int ContagemLinhas(db::Database &db, const db::Sql &consulta)
{
    const auto r = db.first(db::Sql(QStringLiteral("SELECT COUNT(*) FROM (")) + consulta + QStringLiteral(") AS C"));
    return r ? int(r->integer(0)) : 0;
}

ArquivoLicitaCon::ArquivoLicitaCon(exportacao::Execucao &run, const ContextoLicitaCon &ctx, const ItemLicitaCon &item)
    : ArquivoExportacao(run, ctx.pastaSaida, item.arquivo, item.legenda), ctx_(ctx), item_(item)
{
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
    throw AppError(QStringLiteral("Não foi possível usar o arquivo temporário dos registros: %1").arg(f.errorString()));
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
