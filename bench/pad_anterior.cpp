// Development tool: the previous-period tables of one entity or group from
// the command line, over a suite folder: their counts, one previous-year
// file loaded into its table, last December's code-table files loaded
// into the code tables, or last year's files imported into the five
// previous-period tables (the questions answered Yes); this year's
// bimonthly movement file written into the run's output folder, or the
// previous-period bimonthly movement built from last year's trial balances.

#include "ArquivosAuxiliares.h"
#include "ConstrucaoBVMOVANT.h"
#include "BaseDados.h"
#include "CargaArquivo.h"
#include "DadosAnteriores.h"
#include "Encerramento.h"
#include "GeraPAD.h"
#include "GeradoresBVMOVANT.h"
#include "ImportacaoAnterior.h"
#include "LinhaDeComando.h"
#include "DestinoMensagens.h"

#include <QCoreApplication>
#include <QStringList>

using namespace qorva;
using linha::err;
using linha::out;

namespace {

// Hands back the exit code that linha::uso gives, so a caller ends the tool with "return
// usage(...)", both in main and inside the function given to linha::executa, where a check had to
// wait for the suite to be open.
int usage(const QString &problem)
{
    return linha::uso(problem, QStringLiteral("Uso: pad_anterior --home PASTA (--entity N | --group N) "
                                              "(--counts | --load TIPO --prev PASTA | "
                                              "--code-tables ITENS --prev PASTA | --import ITENS --prev PASTA | "
                                              "--bvmovant-export --month M | --bvmovant-build ARQ1 ... ARQ6|ARQ12)\n"
                                              "TIPO: ORGAO.TXT, UNIORCAM.TXT, FUNCAO.TXT, SUBFUNC.TXT, "
                                              "PROGRAMA.TXT, PROJATIV.TXT, RUBRICA.TXT, BREC_ANT.TXT, REC_ANT.TXT, "
                                              "BVMOVANT_<ano anterior>.TXT\n"
                                              "ITENS: separados por vírgula, entre ORGAO, UNIORCAM, FUNCAO, SUBFUNC, "
                                              "PROGRAMA, PROJATIV, RUBRICA (--code-tables); BREC_ANT, REC_ANT, "
                                              "BRUB_ANT, BVER_ANT, BVMOVANT (--import)"));
}

// The loader's label on the error stream, so that a long load shows its file.
class Legenda : public pad::ObservadorCarga {
public:
    // Called by the loaders during a load. Empty captions are dropped, so clearing the label
    // prints no blank line, and the error stream keeps the captions apart from the results on the
    // output stream.
    void legenda(const QString &t) override
    {
        if (!t.isEmpty())
            err(t);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts. SIGTERM, SIGINT and SIGHUP then end the tool
    // within seconds even while it waits in a read or an open of one of last
    // year's files; left to the database client, which takes them over at
    // its first use, they would leave it running.
    encerramento::instala();
    QCoreApplication app(argc, argv);
    // The trial-balance files of --bvmovant-build run up to the next option.
    QStringList args, balancetes;
    // Kept apart from the file list so that --bvmovant-build with no files after it still counts
    // as a chosen mode and is refused for its number of files, not for a missing mode.
    bool build = false;
    {
        // Splits the command line before linha::Opcoes reads it. For "--home P --bvmovant-build a
        // b --entity 3", balancetes becomes a, b and args keeps --home P --entity 3. The order
        // typed is kept, since it is the order of the periods. A second --bvmovant-build adds to
        // the same list, and a file name that starts with "--" ends it.
        const QStringList todos = app.arguments().mid(1);
        for (int i = 0; i < todos.size(); ++i) {
            if (todos[i] != QLatin1String("--bvmovant-build")) {
                args << todos[i];
                continue;
            }
            build = true;
            while (i + 1 < todos.size() && !todos[i + 1].startsWith(QLatin1String("--")))
                balancetes << todos[++i];
        }
    }
    QString home, entity, group, kind, prev, codeTables, import;
    bool counts = false, exporta = false;
    int month = 0;
    const QString problema = linha::Opcoes()
                                 .texto(QStringLiteral("--home"), &home)
                                 .texto(QStringLiteral("--entity"), &entity)
                                 .texto(QStringLiteral("--group"), &group)
                                 .chave(QStringLiteral("--counts"), &counts)
                                 .texto(QStringLiteral("--load"), &kind)
                                 .texto(QStringLiteral("--prev"), &prev)
                                 .texto(QStringLiteral("--code-tables"), &codeTables)
                                 .texto(QStringLiteral("--import"), &import)
                                 .chave(QStringLiteral("--bvmovant-export"), &exporta)
                                 .numero(QStringLiteral("--month"), &month)
                                 .le(args);
    if (!problema.isEmpty())
        return usage(problema);
    // The two isEmpty() results are equal when both options are given and when neither is, so this
    // one comparison refuses both cases and leaves exactly one of them filled from here on.
    if (home.isEmpty() || entity.isEmpty() == group.isEmpty())
        return usage(QStringLiteral("Informe --home e uma de --entity ou --group."));
    // Each mode counts as 1 and the sum must be exactly 1: --counts with --load gives 2 and is
    // refused, and no mode gives 0. The branches below rely on this, as they test one mode at a
    // time and take --load as the one left.
    if (int(counts) + int(!kind.isEmpty()) + int(!codeTables.isEmpty()) + int(!import.isEmpty()) + int(exporta) +
            int(build) !=
        1)
        return usage(QStringLiteral("Informe --counts, --load, --code-tables, --import, --bvmovant-export ou "
                                    "--bvmovant-build."));
    // A month that was not given is still 0, so this range check also catches its absence.
    if (exporta && (month < 1 || month > 12))
        return usage(QStringLiteral("Informe --month de 1 a 12 com --bvmovant-export."));
    // Both sizes pass here because the number the year asks for is known only once the suite is
    // open; the build branch checks it again.
    if (build && balancetes.size() != 6 && balancetes.size() != 12)
        return usage(QStringLiteral("Informe 6 ou 12 arquivos com --bvmovant-build, na ordem dos períodos."));
    // Only the three modes that read last year's folder need --prev; the build has its files named
    // one by one.
    if (!counts && !exporta && !build && prev.isEmpty())
        return usage(QStringLiteral("Informe --prev com --load, --code-tables ou --import."));
    // Empty parts are skipped, so "BREC_ANT,,REC_ANT" is two items. Both item lists are checked
    // here, before the suite is opened, so a mistyped name ends the tool with no table touched.
    const QStringList importados = import.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &item : importados)
        if (!pad::kItensImportacaoAnt.contains(item.trimmed(), Qt::CaseInsensitive))
            return usage(QStringLiteral("Item desconhecido: %1").arg(item));
    const QStringList itens = codeTables.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &item : itens) {
        bool conhecido = false;
        // The accepted names are the first members of the loader's own pairs, so an item added
        // there is accepted here with no change, though the usage text lists the names by hand.
        for (const auto &par : pad::ItensAuxiliares())
            conhecido = conhecido || par.first.compare(item.trimmed(), Qt::CaseInsensitive) == 0;
        if (!conhecido)
            return usage(QStringLiteral("Item desconhecido: %1").arg(item));
    }
    bool ok = false;
    // Exactly one of the two texts is filled, so the choice is settled by the group alone. A text
    // such as "12a" leaves ok false and is refused.
    const int codigo = (group.isEmpty() ? entity : group).toInt(&ok);
    if (!ok)
        return usage(QStringLiteral("O código da entidade ou do grupo deve ser um número."));
    const exportacao::Escopo escopo{group.isEmpty() ? exportacao::TipoEscopo::Entidade
                                                    : exportacao::TipoEscopo::Grupo,
                                    codigo};

    // Each branch returns its own exit code: 0 when the work was done, 1 when it failed, 2 when
    // the scope or the request was refused. What follows the last branch is --load.
    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        if (counts) {
            const pad::ContagemAnt c = pad::GetQtdeRegistrosAnt(dm.Conexao(), escopo);
            // The counts and the table list run in parallel: c[i] is the count of tabelas[i]. The
            // other branches rely on that order too: 0 to 4 are the previous-period tables, with
            // the BVMOVANT one at 4, and the code tables start at 5.
            const auto &tabelas = pad::TabelasContadas();
            for (std::size_t i = 0; i < c.size(); ++i)
                out(tabelas[i].tabela + QLatin1Char('\t') + QString::number(c[i]));
            return 0;
        }
        if (exporta) {
            // As the button's export: the request validated as the generate
            // button validates it, this year's file in the run's folder.
            pad::ExportacaoPAD exp(dm);
            // A named object, so that it lasts until the branch returns; a temporary would be gone
            // before the export began.
            const linha::InterrompeAoPedido interrompe(exp.execucao());
            pad::PedidoPAD p;
            p.gerarPor = escopo.tipo;
            p.empresa = entity;
            p.grupo = group;
            p.mes = month;
            p.itens = QStringList{QStringLiteral("BVMOVANT")};
            p.raiz = pad::ParametrosPAD::carrega(dm.Conexao()).PATH_ARQUIVO_EXEC_UG;
            // The context is read only after the refusal test, as it is dereferenced below with no
            // check of its own.
            const pad::ValidacaoPAD v = exp.valida(p);
            if (v.recusado) {
                for (const QString &l : v.mErro)
                    if (!l.isEmpty())
                        err(l);
                return 2;
            }
            // The sink keeps a pointer to this object, so it is declared first and is destroyed
            // last.
            DestinoMensagensGravadas mensagens;
            DestinoMensagensNoEscopo sink(&mensagens);
            // This ok is a new variable that hides the one from the parsing of the code. The
            // messages are gathered during the call and printed after it, whether it succeeded or
            // not.
            const bool ok = pad::BVMOVANT(*v.contexto, exp.servicos(), 1);
            // Information goes to the output stream and the other message types to the error
            // stream. The texts break their lines with carriage returns, which a terminal would
            // print over one another, so each becomes a line feed.
            for (const auto &m : mensagens.entradas)
                (m.tipo == TipoMensagem::Informacao ? out : err)(QString(m.texto).replace(QChar(13), QLatin1Char('\n')));
            linha::imprimeStatus(exp.execucao().status(), QString());
            return ok ? 0 : 1;
        }
        if (build) {
            // As the builder window: the scope checked, the files named and
            // found, none for two periods, then the build.
            pad::PedidoPAD p;
            p.gerarPor = escopo.tipo;
            p.empresa = entity;
            p.grupo = group;
            pad::ValidacaoPAD v;
            // The order matters: the scope is validated first, and the CNPJ is loaded into the
            // same v only if that passed. The context below takes both from v.rascunho.
            if (!pad::ValidaGerarPADPor(p, v) || !pad::CarregarCNPJ(dm.Conexao(), v)) {
                for (const auto &a : v.avisos)
                    err(a.texto);
                return 2;
            }
            const int exercicio = dm.exercicio();
            const pad::ContextoBVMOVANT ctx{v.rascunho.escopo, v.rascunho.CNPJ, exercicio,
                                            pad::PerIncorpBalVer(exercicio)};
            // The year sets the mode and the mode sets the number of files, so 12 files in a year
            // whose mode has 6 periods pass the first check and are refused here.
            if (balancetes.size() != pad::PeriodosBalVer(ctx.modo))
                return usage(QStringLiteral("O exercício %1 pede %2 arquivos (%3).")
                                 .arg(exercicio)
                                 .arg(pad::PeriodosBalVer(ctx.modo))
                                 .arg(ctx.modo));
            // The two checks get a list of twelve places: with six files, places 7 to 12 are empty
            // texts. The build itself gets balancetes, without the padding.
            QStringList listas = balancetes;
            while (listas.size() < 12)
                listas << QString();
            // The trial balances belong to the year before the suite's: for 2025, the files are
            // checked against 2024. Each later step runs only if the one before it passed, so r
            // ends up holding the first failure and its message.
            pad::ResultadoAnt r = pad::ValidaArquivosBAL_VER(listas, ctx.modo, exercicio - 1);
            if (r.ok)
                r = pad::ValidaDuplicidadesBAL_VER(listas, ctx.modo);
            if (r.ok) {
                Legenda legenda;
                r = pad::CriaArquivoBVMOVANT(dm.Conexao(), ctx, balancetes, &legenda);
            }
            if (!r.ok) {
                err(QString(r.mensagem).replace(QChar(13), QLatin1Char('\n')));
                return 1;
            }
            out(QStringLiteral("Arquivos BVMOVANT.txt criado com sucesso!"));
            const pad::ContagemAnt c = pad::GetQtdeRegistrosAnt(dm.Conexao(), escopo);
            // Index 4 is the table the build fills, so only its count is printed.
            out(pad::TabelasContadas()[4].tabela + QLatin1Char('\t') + QString::number(c[4]));
            return 0;
        }
        if (!import.isEmpty()) {
            // As the export window's button: the scope validated and its CNPJ
            // loaded, the question answered Yes.
            pad::PedidoPAD p;
            p.gerarPor = escopo.tipo;
            p.empresa = entity;
            p.grupo = group;
            pad::ValidacaoPAD v;
            if (!pad::ValidaGerarPADPor(p, v) || !pad::CarregarCNPJ(dm.Conexao(), v)) {
                for (const auto &a : v.avisos)
                    err(a.texto);
                return 2;
            }
            const pad::ParametrosPAD parametros = pad::ParametrosPAD::carrega(dm.Conexao());
            pad::PedidoImportacaoAnt pedido;
            pedido.caminhoAnt = prev;
            pedido.escopo = v.rascunho.escopo;
            pedido.filtro = v.rascunho.FILTRO_EMPRESA;
            pedido.CNPJ = v.rascunho.CNPJ;
            pedido.nome = v.rascunho.NOMEENTIDADE;
            pedido.exercicio = dm.exercicio();
            // Takes the names already checked against kItensImportacaoAnt and turns them into the
            // form the request needs.
            pedido.itens = pad::ItensAnterioresDe(importados);
            pedido.Municipio = parametros.Municipio;
            DestinoMensagensGravadas respostas;
            respostas.resposta = BotaoMensagem::Sim;
            DestinoMensagensNoEscopo sink(&respostas);
            // The import takes a different observer interface from the one Legenda implements,
            // hence a local class with the same behaviour.
            class Importacao : public pad::ObservadorImportacaoAnt {
            public:
                void legenda(const QString &t) override
                {
                    if (!t.isEmpty())
                        err(t);
                }
            } legenda;
            const pad::ResultadoImportacaoAnt r = pad::CarregaArquivosANT(dm.Conexao(), pedido, &legenda);
            if (r.ok)
                out(QStringLiteral("Arquivos do ano anterior importados com sucesso!"));
            else
                err(QString(r.mensagem).replace(QChar(13), QLatin1Char('\n')));
            // The counts are printed after a failure as well, so the output shows what the five
            // tables hold whatever the outcome.
            const pad::ContagemAnt c = pad::GetQtdeRegistrosAnt(dm.Conexao(), escopo);
            const auto &tabelas = pad::TabelasContadas();
            for (std::size_t i = 0; i < 5; ++i)
                out(tabelas[i].tabela + QLatin1Char('\t') + QString::number(c[i]));
            return r.ok ? 0 : 1;
        }
        if (!codeTables.isEmpty()) {
            const exportacao::CargaEscopo carga = exportacao::CarregaEscopo(dm.Conexao(), escopo);
            // Without an identity there is no name or CNPJ to load with; recusa then holds the
            // reason. The later uses of carga.identidade depend on this return.
            if (!carga.identidade) {
                err(carga.recusa);
                return 2;
            }
            pad::PedidoAuxiliares pedido;
            pedido.edCaminhoAnt = prev;
            pedido.itens = itens;
            pedido.escopo = escopo;
            pedido.nome = carga.identidade->NOMEENTIDADE;
            // A group goes by its own description instead of the name in the loaded identity. If
            // the group has no row, that name stays; the CNPJ comes from the identity in both
            // cases.
            if (escopo.tipo == exportacao::TipoEscopo::Grupo) {
                const auto r = dm.Conexao().primeiro(
                    {QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"), {qint64(escopo.codigo)}});
                if (r)
                    pedido.nome = r->texto(0).trimmed();
            }
            pedido.CNPJ = carga.identidade->CNPJ;
            pedido.exercicio = dm.exercicio();
            // The question is answered Yes; each failure is printed below.
            DestinoMensagensGravadas respostas;
            respostas.resposta = BotaoMensagem::Sim;
            DestinoMensagensNoEscopo sink(&respostas);
            Legenda legenda;
            const pad::ResultadoAuxiliares r = pad::CarregaArquivosAuxiliares(dm.Conexao(), pedido, &legenda);
            // The general message is printed only when the load failed before it reached a file.
            // Otherwise the loop below prints the reason beside each file that failed.
            if (r.arquivos.empty() && !r.ok)
                err(QString(r.mensagem).replace(QChar(13), QLatin1Char('\n')));
            // The output stream gets one OK or ERRO line per file and the error stream gets the
            // reasons, so the output alone can be compared between runs.
            for (const auto &[arquivo, resultado] : r.arquivos) {
                out((resultado.ok ? QStringLiteral("OK\t") : QStringLiteral("ERRO\t")) + arquivo);
                if (!resultado.ok)
                    err(QString(resultado.mensagem).replace(QChar(13), QLatin1Char('\n')));
            }
            const pad::ContagemAnt c = pad::GetQtdeRegistrosAnt(dm.Conexao(), escopo);
            const auto &tabelas = pad::TabelasContadas();
            // Starts at 5 to pass over the previous-period tables, which this mode does not
            // report.
            for (std::size_t i = 5; i < c.size(); ++i)
                out(tabelas[i].tabela + QLatin1Char('\t') + QString::number(c[i]));
            return r.ok ? 0 : 1;
        }
        // An empty table name means an unknown type. Unlike the item lists, this is found only
        // after the suite is open, but still before the load starts.
        const QString tabela = pad::TabelaCarga(kind);
        if (tabela.isEmpty())
            return usage(QStringLiteral("Tipo de arquivo desconhecido: %1").arg(kind));
        const exportacao::CargaEscopo carga = exportacao::CarregaEscopo(dm.Conexao(), escopo);
        if (!carga.identidade) {
            err(carga.recusa);
            return 2;
        }
        pad::ContextoCarga ctx;
        ctx.CaminhoTXTAnt = prev;
        ctx.escopo = escopo;
        ctx.CNPJ = carga.identidade->CNPJ;
        ctx.exercicio = dm.exercicio();
        Legenda legenda;
        const pad::ResultadoAnt r = pad::CARGA_ARQUIVO(dm.Conexao(), ctx, kind, &legenda);
        if (!r.ok) {
            err(QString(r.mensagem).replace(QChar(13), QLatin1Char('\n')));
            return 1;
        }
        const pad::ContagemAnt c = pad::GetQtdeRegistrosAnt(dm.Conexao(), escopo);
        const auto &tabelas = pad::TabelasContadas();
        // The table is found by name, so only the count of the one just loaded is printed, for the
        // scope asked and not for the whole table.
        for (std::size_t i = 0; i < c.size(); ++i)
            if (tabelas[i].tabela == tabela)
                out(QStringLiteral("OK\t") + tabela + QLatin1Char('\t') + QString::number(c[i]));
        return 0;
    });
}
