// Development tool: one LicitaCon run from the command line, over a suite
// folder (KVOL.INI and the databases), printing the status list and the outcome.

#include "AppError.h"
#include "BaseDados.h"
#include "ConfiguracaoLicitaCon.h"
#include "Configuracao.h"
#include "TdmLicitacon.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <exception>

using namespace qorva;

namespace {

void out(const QString &s) { std::fprintf(stdout, "%s\n", s.toUtf8().constData()); }
void err(const QString &s) { std::fprintf(stderr, "%s\n", s.toUtf8().constData()); }

int usage(const QString &problem)
{
    if (!problem.isEmpty())
        err(problem);
    err(QStringLiteral("Uso: licitacon_run --home PASTA (--entity N | --group N) --end DD/MM/AAAA "
                       "[--root PASTA] [--stop-after K]"));
    return 64;
}

// Asks for a stop once K files are complete.
class ParaDepois : public exportacao::ObservadorExportacao {
public:
    ParaDepois(licitacon::TdmLicitacon &dm, int k) : dm_(dm), k_(k) {}
    void linhaStatus(int, const exportacao::LinhaStatus &l) override
    {
        if (l.estado != exportacao::EstadoArquivo::Preenchendo && ++concluidos_ == k_)
            dm_.Parar();
    }

private:
    licitacon::TdmLicitacon &dm_;
    int k_;
    int concluidos_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString home, root, entity, group, end;
    int stopAfter = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--home"))
            home = value();
        else if (a == QLatin1String("--entity"))
            entity = value();
        else if (a == QLatin1String("--group"))
            group = value();
        else if (a == QLatin1String("--end"))
            end = value();
        else if (a == QLatin1String("--root"))
            root = value();
        else if (a == QLatin1String("--stop-after"))
            stopAfter = value().toInt();
        else
            return usage(QStringLiteral("Opção desconhecida: %1").arg(a));
    }
    if (home.isEmpty() || entity.isEmpty() == group.isEmpty() || end.isEmpty())
        return usage(QStringLiteral("Informe --home, --end e uma de --entity ou --group."));

    try {
        setProgramFolder(QDir(home).absolutePath());
        Tdm dm;
        licitacon::TdmLicitacon lic(dm);
        ParaDepois parada(lic, stopAfter);
        if (stopAfter > 0)
            lic.setObservador(&parada);

        licitacon::PedidoLicitaCon pedido;
        pedido.gerarPor = group.isEmpty() ? exportacao::TipoEscopo::Entidade : exportacao::TipoEscopo::Grupo;
        pedido.empresa = entity;
        pedido.grupo = group;
        pedido.dataFim = end;
        pedido.pasta = root.isEmpty() ? licitacon::ConfiguracaoLicitaCon::le().CAMINHOLC : root;
        pedido.parametros = licitacon::ParametrosLicitaCon::carrega(dm.Conexao());

        if (lic.TEM_ERRO(pedido)) {
            for (const QString &l : lic.mErro())
                if (!l.isEmpty())
                    out(l);
            return 2;
        }
        const auto r = lic.GERA_LICITACON();
        for (const QString &s : r.semGerador)
            err(QStringLiteral("sem gerador: ") + s);
        for (const auto &l : lic.execucao().status())
            out(QStringList{exportacao::codigoEstado(l.estado), l.arquivo,
                            l.detalhada ? QString::number(l.linhas) : QString(), l.tamanho}
                    .join(QLatin1Char('\t')));
        out(r.mensagem);
        return 0;
    } catch (const db::DbError &e) {
        err(QStringLiteral("Erro na base de dados: ") + e.message());
    } catch (const AppError &e) {
        err(e.message());
    } catch (const std::exception &e) {
        err(QString::fromUtf8(e.what()));
    }
    return 1;
}
