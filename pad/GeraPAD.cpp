/*
 * Runs a PAD export: it validates a request into a context, then deletes the marked items' old
 * files, fills in missing codes, calls the preparation steps and finally the generators. The
 * registry ties each item to its generator and optional preparation, and an item is produced only
 * if it is marked, its condition holds and a generator exists. Order matters in GERA_PAD, because
 * the generators read from a snapshot that must already contain what the earlier steps wrote.
 */
#include "GeraPAD.h"

#include "ErroAplicacao.h"
#include "BaseDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace qorva::pad {

void RegistroGeradoresPAD::registra(const QString &nome, GeradorPAD gerador)
{
    const ItemPAD *item = ItemPorNome(nome);
    if (!item)
        throw std::invalid_argument("item PAD desconhecido: " + nome.toStdString());
    // The key is the item's own nome and not the caller's text, so that registration and lookup
    // meet whenever ItemPorNome finds the same item for both.
    geradores_.insert(item->nome, std::move(gerador));
}

const GeradorPAD *RegistroGeradoresPAD::gerador(const QString &nome) const
{
    const ItemPAD *item = ItemPorNome(nome);
    if (!item)
        return nullptr;
    const auto it = geradores_.constFind(item->nome);
    return it == geradores_.constEnd() ? nullptr : &*it;
}

void RegistroGeradoresPAD::registraPreparo(const QString &nome, GeradorPAD preparo)
{
    const ItemPAD *item = ItemPorNome(nome);
    if (!item)
        throw std::invalid_argument("item PAD desconhecido: " + nome.toStdString());
    preparos_.insert(item->nome, std::move(preparo));
}

const GeradorPAD *RegistroGeradoresPAD::preparo(const QString &nome) const
{
    const ItemPAD *item = ItemPorNome(nome);
    if (!item)
        return nullptr;
    const auto it = preparos_.constFind(item->nome);
    return it == preparos_.constEnd() ? nullptr : &*it;
}

const RegistroGeradoresPAD &RegistroGeradoresPAD::padrao()
{
    static const RegistroGeradoresPAD registro = [] {
        RegistroGeradoresPAD r;
        RegistraGeradoresPAD(r);
        return r;
    }();
    return registro;
}

bool itemDevido(const ItemPAD &item, const ContextoPAD &ctx)
{
    switch (item.condicao) {
    case CondicaoItem::Sempre:
        return true;
    case CondicaoItem::NaoTipo2:
        return ctx.TIPO_ENTIDADE != 2;
    case CondicaoItem::SoDezembro:
        return ctx.dezembro();
    }
    // Reached only by a condition without a case above: an item with a new CondicaoItem value is
    // not produced until its case is added.
    return false;
}

long long PreencheCodigosDeducao(db::Conexao &db)
{
    // Only empty codes are filled, so running it again changes nothing already set: CODRE 17210000
    // gives 917210000.
    return db.executa(QStringLiteral("UPDATE RECORC_DEDUCOES SET COD_TCE = '9' || CODRE WHERE COD_TCE IS NULL"));
}

bool PreencheCodigosAuditoria(Tdm &dm, QString *erro)
{
    db::Conexao &db = dm.Conexao();
    // With no code missing, the run neither opens a transaction nor touches the lock dates.
    if (!db.primeiro(QStringLiteral("SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE CODAUDESP IS NULL")))
        return true;
    try {
        db::Transacao t(db);
        struct Trava {
            int empresa;
            QDate trava, travaDiario;
        };
        // The dates must be read before the locks are cleared, as this list is the only copy from
        // which they are put back. TDO takes TRAVADIARIO and TRA takes TRAVA. Clearing, update and
        // restoring share one transaction, so a failure between them cannot leave an entity
        // unlocked.
        std::vector<Trava> travas;
        for (const auto &r : db.consulta(QStringLiteral("SELECT EMPRESA, TRAVA, TRAVADIARIO FROM TABEMPRESA "
                                                     "WHERE COALESCE(INCORPORADO, 'N') <> 'S' ORDER BY EMPRESA")))
            travas.push_back({static_cast<int>(r.inteiro(0)), r.data(1), r.data(2)});
        for (const auto &tr : travas) {
            dm.LimpaTravaEntidade(QStringLiteral("TDO"), tr.empresa);
            dm.LimpaTravaEntidade(QStringLiteral("TRA"), tr.empresa);
        }
        db.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = EMPRESA WHERE CODAUDESP IS NULL"));
        for (const auto &tr : travas) {
            dm.AtualizaTravaEntidade(QStringLiteral("TDO"), tr.empresa, tr.travaDiario);
            dm.AtualizaTravaEntidade(QStringLiteral("TRA"), tr.empresa, tr.trava);
        }
        t.confirma();
        return true;
    } catch (const db::ErroBanco &e) {
        // The transaction was rolled back: codes and lock dates are as they were.
        if (erro)
            *erro = e.mensagem();
        return false;
    }
}

void RemoveArquivosMarcados(const ContextoPAD &ctx, const QStringList &itens)
{
    for (const QString &nome : itens) {
        const ItemPAD *item = ItemPorNome(nome.trimmed());
        if (!item)
            continue;
        for (const QString &arquivo : item->arquivos) {
            const QString caminho = ctx.caminho(arquivo);
            const QFileInfo info(caminho);
            // exists() follows a link and is false when its target is gone, so isSymLink() is
            // needed to remove a broken link too.
            if ((info.exists() || info.isSymLink()) && !QFile::remove(caminho))
                throw ErroAplicacao(QStringLiteral("Não foi possível apagar o arquivo ") +
                               QDir::toNativeSeparators(caminho) + QStringLiteral("."));
        }
    }
}

ExportacaoPAD::ExportacaoPAD(Tdm &dm, exportacao::ObservadorExportacao *observador, const QString &pastaErros)
    : dm_(dm), run_(
                   [&] {
                       exportacao::OpcoesExecucao o;
                       o.larguras = exportacao::kLargurasPAD;
                       o.totalArquivos = kMaxArquivosPAD;
                       o.arquivoErrosInicio = exportacao::kArquivoErrosInicio;
                       o.arquivoErrosFim = exportacao::kArquivoErrosPAD;
                       o.pastaErros = pastaErros;
                       return o;
                   }(),
                   observador),
      avulsos_(dm_, run_, false)
{
}

db::Conexao &ExportacaoPAD::db() { return dm_.Conexao(); }

ValidacaoPAD ExportacaoPAD::valida(const PedidoPAD &pedido)
{
    // The client record as it is now: another user may have changed the year.
    dm_.recarregaCliente();
    return valida(ValidaPedidoPAD(db(), dm_.exercicio(), pedido));
}

ValidacaoPAD ExportacaoPAD::valida(ValidacaoPAD verificacao)
{
    // A refused request leaves contexto unset, so GERA_PAD has nothing to be called with. emplace
    // builds the context in place, since its const members rule out assignment.
    if (!verificacao.recusado)
        verificacao.contexto.emplace(ContextoPAD::de(verificacao.rascunho));
    return verificacao;
}

int ExportacaoPAD::exercicio() const { return dm_.exercicio(); }

std::optional<std::pair<QDate, QDate>> ExportacaoPAD::periodoDoMes(int mes) const
{
    return PeriodoDoMes(dm_.exercicio(), mes);
}

ResultadoPAD ExportacaoPAD::GERA_PAD(const ContextoPAD &ctx, const QStringList &itens,
                                     const RegistroGeradoresPAD &registro)
{
    QStringList semGerador;
    // What the files of this run share lives as long as the run.
    ServicosPAD servicos(dm_, run_, true);
    const auto desfecho = run_.executa([&](exportacao::Execucao &run) {
        // Deletion goes by the marks alone, without itemDevido: a marked item that is not due,
        // such as a December one in May, ends the run with no file instead of an old one.
        RemoveArquivosMarcados(ctx, itens);
        PreencheCodigosDeducao(db());
        QString erro;
        // A failure here is recorded and the run goes on with the codes as they were.
        if (!PreencheCodigosAuditoria(dm_, &erro))
            run.GravaErro(QString(), QStringLiteral("TABEMPRESA"), QStringLiteral("CODAUDESP"),
                          QStringLiteral("Não foi possível preencher o código de auditoria (CODAUDESP) das "
                                         "entidades: ") +
                              erro,
                          QStringLiteral("Entre no módulo contas, no menu \"Cadastro Auxiliares\" - \"14-Entidades "
                                         "Contábeis\" e informe o código de auditoria de cada entidade."));

        auto marcado = [&](const ItemPAD &item) {
            for (const QString &nome : itens)
                if (nome.trimmed().compare(item.nome, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // The entity type is read again after the fix-ups for the preparations, and once more
        // inside the snapshot for the files. itemDevido depends on it, so each phase decides by
        // the type its own reads would see.
        const ContextoPAD antes =
            ctx.comTipoEntidade(exportacao::TipoDoEscopo(db(), ctx.escopo, ctx.FILTRO_EMPRESA));
        // Preparations run before the snapshot is opened, so that the generators see whatever
        // these have written.
        for (const ItemPAD &item : ItensPAD())
            if (const GeradorPAD *p = registro.preparo(item.nome); p && marcado(item) && itemDevido(item, antes))
                (*p)(antes, servicos);

        // Every file reads the database as it was after the fix-ups: the set
        // agrees with itself whatever other users commit meanwhile.
        db::Transacao leitura(db(), db::TipoTransacao::LeituraInstantanea);
        const ContextoPAD c = ctx.comTipoEntidade(exportacao::TipoDoEscopo(db(), ctx.escopo, ctx.FILTRO_EMPRESA));

        // The order is that of ItensPAD, not of the request, and a name given twice still produces
        // its files once.
        for (const ItemPAD &item : ItensPAD()) {
            if (!marcado(item) || !itemDevido(item, c))
                continue;
            const GeradorPAD *g = registro.gerador(item.nome);
            // The item is reported in the result and the others continue; its earlier files are
            // already gone by now.
            if (!g) {
                semGerador << item.nome;
                continue;
            }
            (*g)(c, servicos);
        }
        leitura.confirma();
    });
    return {desfecho, run_.mensagemDesfecho(), exportacao::TipoDesfecho(desfecho), semGerador};
}

} // namespace qorva::pad
