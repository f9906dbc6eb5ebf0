// Development tool: one PAD run from the command line, over a suite folder
// (KVOL.INI and the databases), printing the status list and the outcome.

#include "BaseDados.h"
#include "DadosAnteriores.h"
#include "Encerramento.h"
#include "GeraPAD.h"
#include "LinhaDeComando.h"

#include <QCoreApplication>
#include <QStringList>

using namespace qorva;
using linha::err;
using linha::out;

namespace {

int usage(const QString &problem)
{
    return linha::uso(problem, QStringLiteral("Uso: pad_run --home PASTA (--entity N | --group N) --month M "
                                              "--items NOME,NOME... [--root PASTA] [--prev PASTA] [--forma A|N] [--stop-after K] [--await-signal-in ARQUIVO]"));
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts. SIGTERM, SIGINT and SIGHUP then end the tool
    // within seconds even while it waits in a read or an open of one of last
    // year's files; left to the database client, which takes them over at
    // its first use, they would leave it running.
    encerramento::instala();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString home, root, prev, entity, group, forma;
    bool formaDada = false;
    int month = 0, stopAfter = 0;
    QString esperaSinal;
    QStringList items;
    QString itens;
    const QString problema = linha::Opcoes()
                                 .texto(QStringLiteral("--home"), &home)
                                 .texto(QStringLiteral("--entity"), &entity)
                                 .texto(QStringLiteral("--group"), &group)
                                 .numero(QStringLiteral("--month"), &month)
                                 .texto(QStringLiteral("--items"), &itens)
                                 .texto(QStringLiteral("--root"), &root)
                                 .texto(QStringLiteral("--prev"), &prev)
                                 .texto(QStringLiteral("--forma"), &forma)
                                 .numero(QStringLiteral("--stop-after"), &stopAfter)
                                 .texto(QStringLiteral("--await-signal-in"), &esperaSinal)
                                 .le(args);
    if (!problema.isEmpty())
        return usage(problema);
    items = itens.split(QLatin1Char(','), Qt::SkipEmptyParts);
    formaDada = args.contains(QStringLiteral("--forma"));
    if (home.isEmpty() || entity.isEmpty() == group.isEmpty())
        return usage(QStringLiteral("Informe --home e uma de --entity ou --group."));
    if (formaDada && forma != QLatin1String("A") && forma != QLatin1String("N"))
        return usage(QStringLiteral("--forma aceita A ou N."));

    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        pad::ExportacaoPAD exp(dm);
        const linha::InterrompeAoPedido interrompe(exp.execucao());
        linha::ParaDepois parada([&] { exp.Parar(); }, stopAfter, esperaSinal);
        if (stopAfter > 0 || !esperaSinal.isEmpty())
            exp.setObservador(&parada);

        pad::PedidoPAD pedido;
        pedido.gerarPor = group.isEmpty() ? exportacao::TipoEscopo::Entidade : exportacao::TipoEscopo::Grupo;
        pedido.empresa = entity;
        pedido.grupo = group;
        pedido.mes = month;
        pedido.itens = items;
        pedido.caminhoAnt = prev;
        const pad::ParametrosPAD parametros = pad::ParametrosPAD::carrega(dm.Conexao());
        pedido.raiz = root.isEmpty() ? parametros.PATH_ARQUIVO_EXEC_UG : root;
        // As the window after the scope field is left: the tables when the
        // form is "N" and the scope has previous-period rows.
        if (formaDada ? forma == QLatin1String("N") : parametros.importaDasTabelas) {
            bool ok = false;
            const int codigo = (group.isEmpty() ? entity : group).toInt(&ok);
            if (ok)
                pad::HabilitaArqAuxMovAnt(dm.Conexao(), {pedido.gerarPor, codigo}, pedido.ImpArqAntTabela);
        }

        const auto v = exp.valida(pedido);
        if (v.recusado) {
            for (const QString &l : v.mErro)
                if (!l.isEmpty())
                    out(l);
            return 2;
        }
        const auto r = exp.GERA_PAD(*v.contexto, items);
        for (const QString &s : r.semGerador)
            err(QStringLiteral("sem gerador: ") + s);
        linha::imprimeStatus(exp.execucao().status(), r.mensagem);
        return r.desfecho == exportacao::Desfecho::FalhaGravacao ? 1 : 0;
    });
}
