/*
 * Imports the auxiliary text files ticked by the user and, separately, reads the code tables of
 * one scope for display. The import settles the folder and the user's consent first, then passes
 * the ticked files one by one to CARGA_ARQUIVO and gathers the outcomes in a single result.
 * Opening the tables asks nothing: it takes the scope from the typed request and hands the rows
 * over table by table. The two paths share no state.
 */
#include "ArquivosAuxiliares.h"

#include "DestinoMensagens.h"
#include "funcoes.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace qorva::pad {

namespace {

const QChar CR(13);

// The folder as the question shows it: blanks removed at both ends and its
// final separator dropped, so that a folder typed with or without it is the
// same folder. The root keeps its separator.
QString semSeparadorFinal(const QString &texto) { return SemSeparadorFinal(texto.trimmed()); }

// The loader's form of the folder, with exactly one separator added when none is there: "/dados"
// and "/dados/" both give "/dados/" where the separator is a slash. A blank text must be refused
// before this call.
QString comSeparadorFinal(const QString &texto)
{
    const QString p = texto.trimmed();
    return TerminaComSeparador(p) ? p : p + QDir::separator();
}

// Case and outer blanks of the ticked name don't count, so " orgao " ticks "ORGAO".
bool marcado(const QStringList &itens, const QString &nome)
{
    for (const QString &i : itens)
        if (i.trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString pergunta(const QString &pasta, const exportacao::Escopo &escopo, const QString &nome)
{
    // Every file is listed, whatever is ticked.
    QString t = QStringLiteral("Confirma importar os arquivos auxiliares ") + CR + CR +
                QStringLiteral("FUNCAO.TXT   ") + CR + QStringLiteral("ORGAO.TXT    ") + CR +
                QStringLiteral("PROGRAMA.TXT ") + CR + QStringLiteral("PROJATIV.TXT ") + CR +
                QStringLiteral("RUBRICA.TXT  ") + CR + QStringLiteral("SUBFUNC.TXT  ") + CR +
                QStringLiteral("UNIORCAM.TXT ") + CR + CR + QStringLiteral("do diretório : ") + pasta + CR + CR +
                QStringLiteral("para ");
    t += escopo.tipo == exportacao::TipoEscopo::Grupo ? QStringLiteral("o grupo de entidade = ")
                                                      : QStringLiteral("a entidade = ");
    return t + QString::number(escopo.CodGrpEnt()) + QStringLiteral(" - ") + nome + QStringLiteral(" ? ");
}

} // namespace

// Pairs the name an item is ticked by with the file it loads. The order here is the order of
// loading, whatever order the ticks come in.
const std::vector<std::pair<QString, QString>> &ItensAuxiliares()
{
    static const std::vector<std::pair<QString, QString>> itens{
        {QStringLiteral("ORGAO"), QStringLiteral("ORGAO.TXT")},
        {QStringLiteral("UNIORCAM"), QStringLiteral("UNIORCAM.TXT")},
        {QStringLiteral("FUNCAO"), QStringLiteral("FUNCAO.TXT")},
        {QStringLiteral("SUBFUNC"), QStringLiteral("SUBFUNC.TXT")},
        {QStringLiteral("PROGRAMA"), QStringLiteral("PROGRAMA.TXT")},
        {QStringLiteral("PROJATIV"), QStringLiteral("PROJATIV.TXT")},
        {QStringLiteral("RUBRICA"), QStringLiteral("RUBRICA.TXT")},
    };
    return itens;
}

// Returns early, with nothing loaded, when the folder is refused or the question is not answered
// with yes. After that, ok tells whether every attempted file loaded, and arquivos holds the
// result of each one.
ResultadoAuxiliares CarregaArquivosAuxiliares(db::Conexao &db, const PedidoAuxiliares &pedido,
                                              ObservadorCarga *observador)
{
    ResultadoAuxiliares r;
    if (pedido.edCaminhoAnt.trimmed().isEmpty()) {
        r.ok = false;
        r.mensagem = QStringLiteral("Diretório dos arquivos auxiliares não informado ") + CR +
                     QStringLiteral("** Informe o diretório dos arquivos auxiliares para prosseguir **");
        r.focoCaminhoAnt = true;
        return r;
    }
    const QString pasta = semSeparadorFinal(pedido.edCaminhoAnt);
    const QFileInfo info(pasta);
    // A directory needs the execute permission as well on Unix systems: without it the files
    // inside can't be opened.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        r.ok = false;
        r.mensagem = QStringLiteral("Diretório ") + pasta + QStringLiteral("não encontrado ou inacessível! ") + CR +
                     QStringLiteral("** Verifique o diretório dos arquivos auxiliares para prosseguir **");
        r.focoCaminhoAnt = true;
        return r;
    }

    const int resposta = destinoMensagens()->mostra(TipoMensagem::Confirmacao, QStringLiteral("Atenção"),
                                             pergunta(pasta, pedido.escopo, pedido.nome),
                                             BotaoMensagem::Sim | BotaoMensagem::Nao, BotaoMensagem::Nao);
    // Any answer but yes cancels. The focus flag is left alone, since the path is not at fault.
    if (resposta != int(BotaoMensagem::Sim)) {
        r.ok = false;
        r.mensagem = QStringLiteral("Operação cancelada pelo usuário");
        return r;
    }
    r.CaminhoTXTAnt = comSeparadorFinal(pedido.edCaminhoAnt);

    ContextoCarga ctx;
    ctx.CaminhoTXTAnt = r.CaminhoTXTAnt;
    ctx.escopo = pedido.escopo;
    ctx.CNPJ = pedido.CNPJ;
    ctx.exercicio = pedido.exercicio;
    for (const auto &[item, arquivo] : ItensAuxiliares()) {
        if (!marcado(pedido.itens, item))
            continue;
        // Each file stands alone: loaded whole in its own transaction or not at all.
        const ResultadoAnt vRetorno = CARGA_ARQUIVO(db, ctx, arquivo, observador);
        // Recorded before the outcome is tested, so failed files are listed too.
        r.arquivos.emplace_back(arquivo, vRetorno);
        if (!vRetorno.ok) {
            // A failure doesn't end the loop. If ORGAO and RUBRICA both fail, each is shown in its
            // own dialog, ok stays false and mensagem keeps only RUBRICA's text.
            r.ok = false;
            r.mensagem = vRetorno.mensagem;
            MostraMensagem(vRetorno.mensagem, TipoMensagem::Aviso);
        }
    }
    return r;
}

// False when the scope is missing or not a valid number, or when a table can't be read; the
// findings in v are dropped, so the caller gets no reason.
bool AbreArquivosAuxiliares(db::Conexao &db, const PedidoPAD &pedido, DestinoAuxiliares &destino)
{
    ValidacaoPAD v;
    if (!ValidaGerarPADPor(pedido, v))
        return false;
    const exportacao::Escopo escopo = v.rascunho.escopo;
    // TabelaCodigo runs FUNCAO, ORGAO, PROGRAMA, PROJATIV, RUBRICA, SUBFUNCAO, UNIORCAM.
    for (const DefinicaoTabela &d : TabelasCodigos()) {
        std::vector<LinhaCodigo> linhas;
        try {
            linhas = CarregaTabela(db, d.id, escopo);
        } catch (const std::exception &) {
            // Tables already handed over are not taken back: a failure on the third leaves the
            // destination with two.
            return false;
        }
        // Outside the try, so an exception thrown by the destination reaches the caller instead of
        // passing for a failed read.
        destino.tabelaAberta(d.id, escopo, std::move(linhas));
    }
    return true;
}

} // namespace qorva::pad
