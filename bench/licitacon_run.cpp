// Development tool: one LicitaCon run from the command line, over a suite
// folder (KVOL.INI and the databases), printing the status list and the outcome.

#include "BaseDados.h"
#include "ConfiguracaoLicitaCon.h"
#include "Encerramento.h"
#include "TdmLicitacon.h"
#include "LinhaDeComando.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

using namespace qorva;
using linha::err;
using linha::out;

namespace {

int usage(const QString &problem)
{
    return linha::uso(problem, QStringLiteral("Uso: licitacon_run --home PASTA (--entity N | --group N) "
                                              "--end DD/MM/AAAA [--root PASTA] [--stop-after K] [--await-signal-in ARQUIVO] "
                                              "[--tempos]"));
}

// With --tempos, the seconds each file took, from its start to its final
// state, on the error stream; the other observer (a stop) still hears every row.
class TemposArquivos : public exportacao::ObservadorExportacao {
public:
    explicit TemposArquivos(exportacao::ObservadorExportacao *outro) : outro_(outro) {}
    void linhaStatus(int indice, const exportacao::LinhaStatus &l) override
    {
        if (l.estado == exportacao::EstadoArquivo::Preenchendo)
            relogio_.start();
        else if (relogio_.isValid())
            err(QStringLiteral("%1\t%2 s").arg(l.arquivo).arg(double(relogio_.nsecsElapsed()) / 1e9, 0, 'f', 3));
        if (outro_)
            outro_->linhaStatus(indice, l);
    }
    void legenda(const QString &texto) override
    {
        if (outro_)
            outro_->legenda(texto);
    }

private:
    exportacao::ObservadorExportacao *outro_;
    QElapsedTimer relogio_;
};

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: a request to end then removes the file being
    // written and its documents (the database client, left alone, would take
    // SIGTERM and SIGINT over and end the tool under them).
    encerramento::instala();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString home, root, entity, group, end;
    int stopAfter = 0;
    QString esperaSinal;
    bool tempos = false;
    const QString problema = linha::Opcoes()
                                 .texto(QStringLiteral("--home"), &home)
                                 .texto(QStringLiteral("--entity"), &entity)
                                 .texto(QStringLiteral("--group"), &group)
                                 .texto(QStringLiteral("--end"), &end)
                                 .texto(QStringLiteral("--root"), &root)
                                 .numero(QStringLiteral("--stop-after"), &stopAfter)
                                 .texto(QStringLiteral("--await-signal-in"), &esperaSinal)
                                 .chave(QStringLiteral("--tempos"), &tempos)
                                 .le(args);
    if (!problema.isEmpty())
        return usage(problema);
    if (home.isEmpty() || entity.isEmpty() == group.isEmpty() || end.isEmpty())
        return usage(QStringLiteral("Informe --home, --end e uma de --entity ou --group."));

    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        licitacon::TdmLicitacon lic(dm);
        // A development tool: the user's window settings are not its to change.
        lic.arquivoConfiguracao.clear();
        const linha::InterrompeAoPedido interrompe(lic.execucao());
        linha::ParaDepois parada([&] { lic.Parar(); }, stopAfter, esperaSinal);
        const bool para = stopAfter > 0 || !esperaSinal.isEmpty();
        TemposArquivos cronometro(para ? &parada : nullptr);
        if (tempos)
            lic.setObservador(&cronometro);
        else if (para)
            lic.setObservador(&parada);

        licitacon::PedidoLicitaCon pedido;
        pedido.gerarPor = group.isEmpty() ? exportacao::TipoEscopo::Entidade : exportacao::TipoEscopo::Grupo;
        bool ok = false;
        const int codigo = (group.isEmpty() ? entity : group).trimmed().toInt(&ok);
        if (ok)
            pedido.codigo = codigo;
        pedido.fim = QDate::fromString(end.trimmed(), QStringLiteral("dd/MM/yyyy"));
        pedido.pasta = root.isEmpty() ? licitacon::ConfiguracaoLicitaCon::le().CAMINHOLC : root;
        pedido.parametros = licitacon::ParametrosLicitaCon::carrega(dm.Conexao());

        const auto validacao = lic.valida(pedido);
        if (!validacao.contexto) {
            for (const QString &l : validacao.mErro)
                if (!l.isEmpty())
                    out(l);
            return 2;
        }
        const auto r = lic.GERA_LICITACON(*validacao.contexto);
        for (const QString &s : r.semGerador)
            err(QStringLiteral("sem gerador: ") + s);
        linha::imprimeStatus(lic.execucao().status(), r.mensagem);
        return r.desfecho == exportacao::Desfecho::FalhaGravacao ? 1 : 0;
    });
}
