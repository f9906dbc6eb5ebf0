#include "TdmLicitacon.h"

#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "ConfiguracaoLicitaCon.h"
#include "GeradoresLoteItem.h"
#include "GeradoresProposta.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace qorva::licitacon {

using exportacao::Desfecho;
using exportacao::TipoEscopo;

void RegistroGeradoresLicitaCon::registra(const QString &nome, GeradorLicitaCon gerador)
{
    const ItemLicitaCon *item = ItemLicitaConPorNome(nome);
    if (!item)
        throw std::invalid_argument("gerador LicitaCon desconhecido: " + nome.toStdString());
    geradores_.insert(item->gerador, std::move(gerador));
}

const GeradorLicitaCon *RegistroGeradoresLicitaCon::gerador(const QString &nome) const
{
    const ItemLicitaCon *item = ItemLicitaConPorNome(nome);
    if (!item)
        return nullptr;
    const auto it = geradores_.constFind(item->gerador);
    return it == geradores_.constEnd() ? nullptr : &*it;
}

const RegistroGeradoresLicitaCon &RegistroGeradoresLicitaCon::padrao()
{
    static const RegistroGeradoresLicitaCon registro = [] {
        RegistroGeradoresLicitaCon r;
        RegistraGeradoresLicitaCon(r);
        return r;
    }();
    return registro;
}

QStringList MemoErros(const exportacao::ListaErros &erros)
{
    QStringList memo;
    for (const auto &a : erros.achados())
        memo << QString() << QStringLiteral("Erro: ") + a.ERRO << QStringLiteral("Tipo: ") + a.TIPO
             << QStringLiteral("Identificação: ") + a.ID << QStringLiteral("Solução: ") + a.SOLUCAO;
    return memo;
}

TdmLicitacon::TdmLicitacon(Tdm &dm, exportacao::ObservadorExportacao *observador, const QString &pastaErros)
    : arquivoConfiguracao(ConfiguracaoLicitaCon::arquivoPadrao()), dm_(dm),
      run_(
          [&] {
              exportacao::OpcoesExecucao o;
              o.larguras = exportacao::kLargurasLicitaCon;
              o.totalArquivos = kTotalArquivosLicitaCon;
              // The list belongs to the preparation: written there, not by the run.
              o.arquivoErrosInicio.clear();
              o.arquivoErrosFim.clear();
              o.pastaErros = pastaErros;
              return o;
          }(),
          observador)
{
}

db::Conexao &TdmLicitacon::db() { return dm_.Conexao(); }

namespace {

// The end date as the date edit shows it: "00/00/0000" when there is none.
QString textoData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("00/00/0000");
}

// The scope of the request, loaded again at every check so that nothing of
// an earlier scope can reach these files; a refusal adds its finding.
std::optional<exportacao::IdentidadeEscopo> carregaEscopo(db::Conexao &db, const PedidoLicitaCon &pedido,
                                                          QStringList &mErro)
{
    const bool grupo = pedido.gerarPor == TipoEscopo::Grupo;
    if (!pedido.codigo) {
        mErro << (grupo ? QStringLiteral("Grupo de Entidade Contábil não Informado.")
                        : QStringLiteral("Entidade Contábil não Informada."))
              << QString();
        return std::nullopt;
    }
    const int codigo = *pedido.codigo;
    if (codigo < 0) {
        mErro << (grupo ? QStringLiteral("Código do Grupo de Entidade Contábil inválido: ")
                        : QStringLiteral("Código da Entidade Contábil inválido: ")) +
                     QString::number(codigo) + QStringLiteral("!")
              << QString();
        return std::nullopt;
    }
    const auto carga = exportacao::CarregaEscopo(db, {pedido.gerarPor, codigo});
    if (!carga.identidade)
        mErro << carga.recusa << QString();
    return carga.identidade;
}

// The procurements of the scope not sent yet whose commission, formed by the
// end date, has no act: one finding each.
QStringList licitacoesSemPortaria(db::Conexao &db, const QDate &fim, const exportacao::FiltroEmpresa &filtro)
{
    const auto linhas = db.consulta(
        db::Sql(QStringLiteral("SELECT DISTINCT z.PROCLIC FROM MEMBROS a "
                               "INNER JOIN COMISSAO b ON b.CODCOMISS = a.CODCOMISS "
                               "INNER JOIN LICITCOMISS d ON d.CODCOMISS = a.CODCOMISS "
                               "INNER JOIN CADLIC y ON y.NUMLIC = d.NUMLIC "
                               "INNER JOIN CADLICITACAO z ON z.NUMLIC = y.NUMLIC "
                               "WHERE b.DATA <= ? AND "),
                {fim}) +
        CondicaoEventoComDocumentoLicitacao(QStringLiteral("z")) + QStringLiteral(" AND ") +
        CondicaoNaoEnviado(QStringLiteral("z")) + filtro.sobre(QStringLiteral("y")) +
        QStringLiteral(" AND (b.PORTARIA IS NULL OR b.PORTARIA = '') ORDER BY 1"));
    QStringList mErro;
    for (const auto &r : linhas)
        mErro << QStringLiteral("A licitação: ") + r.texto(0) + QStringLiteral(" está sem portária informada.")
              << QString();
    return mErro;
}

void removeArquivosAnteriores(const ContextoLicitaCon &ctx)
{
    // A stopped or failed run must never leave files of an earlier run
    // beside its own, looking like one set: the 22 files and the documents
    // saved with their records.
    QStringList caminhos;
    for (const ItemLicitaCon &item : ItensLicitaCon())
        caminhos << ctx.caminho(item.arquivo);
    const QDir pasta(ctx.pastaSaida);
    for (const QString &prefixo : PrefixosDocumentos())
        for (const QString &nome : pasta.entryList({prefixo + QStringLiteral("*.*")}, QDir::Files | QDir::System))
            if (nome.startsWith(prefixo))
                caminhos << pasta.filePath(nome);
    for (const QString &caminho : caminhos) {
        const QFileInfo info(caminho);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(caminho))
            throw ErroAplicacao(QStringLiteral("Não foi possível apagar o arquivo ") +
                           QDir::toNativeSeparators(caminho) + QStringLiteral("."));
    }
}

} // namespace

ValidacaoLicitaCon TdmLicitacon::valida(const PedidoLicitaCon &pedido)
{
    // The folder is a convenience for the next session: failing to record it stops nothing.
    if (!arquivoConfiguracao.isEmpty()) {
        try {
            GravaChaveQorva(arquivoConfiguracao, QStringLiteral("CAMINHOLC"), pedido.pasta);
        } catch (const ErroAplicacao &) {
        }
    }
    run_.observador().progressoGeral(0, kTotalArquivosLicitaCon);
    run_.reiniciaErros(exportacao::kArquivoErrosInicio);

    QStringList mErro;
    // Fiscal year.
    dm_.recarregaCliente();
    const int exercicio = dm_.exercicio();
    const bool exercicioOk = exercicio != 0;
    if (!exercicioOk)
        mErro << QStringLiteral("O Exercício (") + dm_.cliente().texto(QStringLiteral("MEXER")).trimmed() +
                     QStringLiteral(") não é Válido.")
              << QString();

    // End date: a real date inside the fiscal year, so that the header, the
    // layout version and every statement speak of the same year.
    const QDate fim = pedido.fim;
    if (!fim.isValid())
        mErro << QStringLiteral("A Data Final (") + textoData(fim) + QStringLiteral(") não é Válida.") << QString();
    else if (exercicioOk && fim.year() != exercicio)
        mErro << QStringLiteral("A Data Final (") + textoData(fim) + QStringLiteral(") não pertence ao Exercício (") +
                     QString::number(exercicio) + QStringLiteral(").")
              << QString();

    const auto identidade = carregaEscopo(db(), pedido, mErro);

    // Output folder.
    const QString pasta = SemSeparadorFinal(pedido.pasta.trimmed());
    if (pasta.isEmpty())
        mErro << QStringLiteral("Informe a Pasta para Salvar os Arquivos do LicitaCon.") << QString();
    else if (!VerificaPasta(pasta, true))
        mErro << QStringLiteral("Não é possível criar o diretório: ") + QDir::toNativeSeparators(pasta) << QString();

    if (identidade && fim.isValid()) {
        // The check reads the procurements' events only; the run fills
        // every table again in its own snapshot.
        PreparaEventosLicitacoes(db(), fim);
        mErro << licitacoesSemPortaria(db(), fim, identidade->FILTRO_EMPRESA);
    }
    if (!mErro.isEmpty())
        return {std::nullopt, mErro};

    const QString cnpj = SoNumero(identidade->CNPJ);
    const auto linhaParametros = exportacao::LeParametros(db());
    return {ContextoLicitaCon{.escopo = {pedido.gerarPor, *pedido.codigo},
                              .CNPJ = cnpj,
                              .NOMEENTIDADE = identidade->NOMEENTIDADE,
                              .FILTRO_EMPRESA = identidade->FILTRO_EMPRESA,
                              .exercicio = exercicio,
                              .DtFim = fim,
                              .Layout = VersaoLayout(fim),
                              .Cabecalho = CabecalhoLicitaCon(cnpj, fim, hoje(), identidade->NOMEENTIDADE),
                              .pastaSaida = pasta,
                              .parametros = pedido.parametros,
                              .recursoPeloCodigo = linhaParametros && linhaParametros->SIAPC == QLatin1String("F")},
            {}};
}

ResultadoLicitaCon TdmLicitacon::GERA_LICITACON(const ContextoLicitaCon &ctx, const RegistroGeradoresLicitaCon &registro)
{
    QStringList semGerador;
    Desfecho d = run_.executa([&](exportacao::Execucao &) {
        removeArquivosAnteriores(ctx);
        std::optional<SelecaoEnviados> aMarcar;
        {
            // Every file reads the database as it was when the first began:
            // the set agrees with itself whatever other users commit meanwhile,
            // among them another run marking procurements as sent.
            db::Transacao leitura(db(), db::TipoTransacao::LeituraInstantanea);
            PreparaEventosLicitaCon(db(), ctx.DtFim);
            PreparaItensLicitaCon(db(), ctx);
            PreparaLancesLicitaCon(db(), ctx);
            ServicosLicitaCon servicos(db(), run_, ctx);
            for (const ItemLicitaCon &item : ItensLicitaCon()) {
                const GeradorLicitaCon *g = registro.gerador(item.gerador);
                if (!g) {
                    semGerador << item.gerador;
                    continue;
                }
                (*g)(ctx, servicos);
            }
            // Marking says the court has the items: never while a file of
            // the set has no generator and so carried none of them. What is
            // marked is chosen in the files' snapshot, so an item that closed
            // after it is sent again, closed, by the next run.
            if (registro.marcaEnviados() && semGerador.isEmpty())
                aMarcar = SelecionaEnviados(ctx, db());
            leitura.confirma();
        }
        if (aMarcar)
            (*registro.marcaEnviados())(ctx, db(), *aMarcar);
    });
    // A stop that arrives before the first file is the user's stop all the same.
    if (d == Desfecho::Cancelado)
        d = Desfecho::CanceladoUsuario;
    ResultadoLicitaCon r{d, d == Desfecho::FalhaGravacao ? run_.mensagemDesfecho() : exportacao::MensagemDesfecho(d),
                         exportacao::TipoDesfecho(d), semGerador, {}};
    // A run that failed on a file still shows the findings met before it.
    if (d == Desfecho::ComErro || (d == Desfecho::FalhaGravacao && run_.HouveErro()))
        r.memo = MemoErros(run_.erros());
    return r;
}

QString TdmLicitacon::Retorna_Entidade(const QString &Campo, const QString &Entidade, int TIPO)
{
    QString nome, endereco, cnpj, enti;
    bool ok = false;
    const int codigo = Entidade.trimmed().toInt(&ok);
    if (TIPO == 1) {
        std::optional<db::Registro> e;
        if (ok)
            e = db().primeiro({QStringLiteral("SELECT NOME, ENDERECO, CGC, MNOME FROM TABEMPRESA WHERE EMPRESA = ?"),
                            {qint64(codigo)}});
        dm_.recarregaCliente();
        const QString mnome = e ? e->texto(QStringLiteral("MNOME")).trimmed() : QString();
        if (mnome == QLatin1String("T")) {
            nome = e->texto(QStringLiteral("NOME"));
            endereco = e->texto(QStringLiteral("ENDERECO"));
            cnpj = e->texto(QStringLiteral("CGC"));
        } else {
            const db::Registro &cli = dm_.cliente();
            nome = cli.texto(QStringLiteral("CLNT1"));
            endereco = cli.texto(QStringLiteral("ENDERE"));
            cnpj = cli.texto(QStringLiteral("CGC"));
        }
        if (mnome == QLatin1String("F"))
            enti = QStringLiteral("ENTIDADE: ") + e->texto(QStringLiteral("NOME")).toUpper();
    } else if (TIPO == 2) {
        std::optional<db::Registro> g;
        if (ok)
            g = db().primeiro({QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"), {qint64(codigo)}});
        enti = QStringLiteral("GRUPO: ") + (g ? g->texto(0).toUpper() : QString());
    } else if (TIPO == 0) {
        enti = QStringLiteral("CONSOLIDADO");
    }
    const QString campo = Campo.trimmed().toUpper();
    if (campo == QLatin1String("NOME"))
        return nome;
    if (campo == QLatin1String("ENDERECO"))
        return endereco;
    if (campo == QLatin1String("CNPJ"))
        return cnpj;
    if (campo == QLatin1String("ENTI"))
        return enti;
    return {};
}

CabecalhoRelErros TdmLicitacon::cabecalhoRelErros()
{
    const auto r = db().primeiro(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA "
                                             "WHERE EMPRESA = (SELECT FIRST 1 EMPRESA FROM CADCLI)"));
    const QString entidade = QString::number(r ? r->inteiro(0) : 0);
    CabecalhoRelErros c = exportacao::CabecalhoRelErrosCliente(dm_);
    c.nome = Retorna_Entidade(QStringLiteral("NOME"), entidade, 1);
    c.endereco = Retorna_Entidade(QStringLiteral("ENDERECO"), entidade, 1);
    c.cnpj = Retorna_Entidade(QStringLiteral("CNPJ"), entidade, 1);
    return c;
}

} // namespace qorva::licitacon
