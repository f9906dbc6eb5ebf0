#include "ValidacaoPAD.h"

#include "GeradoresEmpenho.h"
#include "ItensPAD.h"
#include "funcoes.h"

#include <QDir>
#include <QFileInfo>

namespace qorva::pad {

namespace {

void falha(ValidacaoPAD &v, const QString &dialogo, const QString &linha, const QString &titulo = {})
{
    v.recusado = true;
    if (!dialogo.isEmpty())
        v.avisos.push_back({TipoMensagem::Informacao, titulo, dialogo});
    v.mErro << linha;
}

void falha(ValidacaoPAD &v, const QString &texto) { falha(v, texto, texto); }

QString semSeparadorFinal(const QString &pasta) { return SemSeparadorFinal(pasta.trimmed()); }

QString nativo(const QString &pasta) { return QDir::toNativeSeparators(pasta); }

bool marcado(const PedidoPAD &p, const QString &nome)
{
    for (const QString &i : p.itens)
        if (i.trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether two notes are given for one liquidation, whatever its scope and date.
bool notasRepetidas(db::Conexao &db)
{
    return db.primeiro(QStringLiteral("SELECT FIRST 1 1 FROM NOTA N GROUP BY N.PKEMP, N.NUMSUB HAVING COUNT(*) > 1"))
        .has_value();
}

} // namespace

QString ExercicioGravadoPAD(db::Conexao &db)
{
    const auto cliente = db.primeiro(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"));
    return cliente ? cliente->texto(0).trimmed() : QString();
}

std::optional<std::pair<QDate, QDate>> PeriodoDoMes(int ano, int mes)
{
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9999)
        return std::nullopt;
    return std::pair{QDate(ano, mes, 1), QDate(ano, mes, UltimoDiaMes(mes, ano))};
}

bool ValidaGerarPADPor(const PedidoPAD &pedido, ValidacaoPAD &v)
{
    const bool grupo = pedido.gerarPor == exportacao::TipoEscopo::Grupo;
    const QString texto = (grupo ? pedido.grupo : pedido.empresa).trimmed();
    if (texto.isEmpty()) {
        falha(v, grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!")
                       : QStringLiteral("Informe a Entidade Contábil!"));
        return false;
    }
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (!ok || codigo < 0) {
        falha(v, (grupo ? QStringLiteral("Código do Grupo de Entidade Contábil inválido: ")
                        : QStringLiteral("Código da Entidade Contábil inválido: ")) +
                     texto + QStringLiteral("!"));
        return false;
    }
    v.rascunho.escopo = {grupo ? exportacao::TipoEscopo::Grupo : exportacao::TipoEscopo::Entidade, codigo};
    return true;
}

bool CarregarCNPJ(db::Conexao &db, ValidacaoPAD &v)
{
    const auto carga = exportacao::CarregaEscopo(db, v.rascunho.escopo);
    if (!carga.identidade) {
        // A scope that cannot be loaded refuses the run: the header and the
        // filter of an earlier scope must never reach these files.
        falha(v, carga.recusa);
        v.escopoCarregado = false;
        return false;
    }
    v.rascunho.CNPJ = carga.identidade->CNPJ;
    v.rascunho.NOMEENTIDADE = carga.identidade->NOMEENTIDADE;
    v.rascunho.FILTRO_EMPRESA = carga.identidade->FILTRO_EMPRESA;
    v.rascunho.TIPO_ENTIDADE = carga.identidade->TIPO_ENTIDADE;
    v.escopoCarregado = true;
    return true;
}

bool CHECA_SEQ_SAGRES(db::Conexao &db, const exportacao::FiltroEmpresa &filtro, const QDate &fim)
{
    const auto r = db.primeiro(db::Sql(QStringLiteral("SELECT COALESCE(COUNT(1), 0) AS QTDE_REGISTROS FROM CONDIA_TCE a "
                                                   "INNER JOIN TABEMPRESA b ON b.EMPRESA = a.UG "
                                                   "INNER JOIN CONPLA_TCE c ON c.BALCO = a.BALCO "
                                                   "WHERE a.SEQ_SAGRES IS NULL AND (a.IE >= 2 AND a.IE <= 34) "
                                                   "AND (a.DATAE <= ?)"),
                                    {fim}) +
                            filtro.sobre(QStringLiteral("b")));
    return r && r->inteiro(0) > 0;
}

namespace {

// Every ticked item must be known, and one at least ticked.
void confereItens(const PedidoPAD &pedido, ValidacaoPAD &v)
{
    int marcados = 0;
    for (const QString &nome : pedido.itens) {
        if (ItemPorNome(nome))
            ++marcados;
        else
            falha(v, QStringLiteral("Arquivo desconhecido: ") + nome.trimmed());
    }
    if (marcados == 0)
        falha(v, QStringLiteral("Marque pelo menos um Arquivo para Gerar!"),
              QStringLiteral("Marque pelo menos um Arquivo para Gerar"), QStringLiteral("Atenção"));
}

// The month, the fiscal year and the period the files cover. The period is
// the month's unless typed over it; typed, it must still be ordered and
// inside the fiscal year, since the folder, the queries and the header lines
// take it. True when the period may be used.
bool definePeriodo(db::Conexao &db, int ano, const PedidoPAD &pedido, ValidacaoPAD &v, QDate &inicio)
{
    RascunhoContextoPAD &ctx = v.rascunho;
    const bool temMes = pedido.mes >= 1 && pedido.mes <= 12;
    ctx.mes = temMes ? pedido.mes : 0;
    if (!temMes)
        falha(v, QStringLiteral("Informe o Mês de Referência !"), QStringLiteral("Informe o Mês de Referência"));
    const bool anoOk = ano != 0;
    if (!anoOk)
        falha(v, QStringLiteral("O Exercício (") + ExercicioGravadoPAD(db) + QStringLiteral(") não é Válido!"));
    ctx.ano = ano;

    inicio = pedido.dtIni;
    QDate fim = pedido.dtFim;
    if (temMes && anoOk) {
        if (!inicio.isValid())
            inicio = QDate(ano, pedido.mes, 1);
        if (!fim.isValid())
            fim = QDate(ano, pedido.mes, UltimoDiaMes(pedido.mes, ano));
    }
    bool periodoOk = temMes;
    if (temMes && anoOk && inicio.isValid() && fim.isValid()) {
        const QString de = inicio.toString(QStringLiteral("dd/MM/yyyy"));
        const QString ate = fim.toString(QStringLiteral("dd/MM/yyyy"));
        if (inicio > fim) {
            periodoOk = false;
            falha(v, QStringLiteral("Período inválido: a data inicial (") + de +
                         QStringLiteral(") é posterior à data final (") + ate + QStringLiteral(")!"));
        } else if (inicio.year() != ano || fim.year() != ano) {
            periodoOk = false;
            falha(v, QStringLiteral("O Período (") + de + QStringLiteral(" a ") + ate +
                         QStringLiteral(") está fora do Exercício de ") + QString::number(ano) + QStringLiteral("!"));
        }
    }
    if (!periodoOk)
        inicio = QDate();
    const bool periodo = periodoOk && inicio.isValid() && fim.isValid();
    ctx.DtIni = periodo ? inicio : QDate();
    ctx.DtFim = periodo ? fim : QDate();
    return periodo;
}

// The output folder, below the root: always derived from it, so that a
// second attempt after a refusal gives the same folder. The month's folder
// only with a period that may be used.
void definePastaSaida(const PedidoPAD &pedido, const QDate &inicio, ValidacaoPAD &v)
{
    RascunhoContextoPAD &ctx = v.rascunho;
    const QString raiz = semSeparadorFinal(pedido.raiz.trimmed());
    ctx.pastaSaida.clear();
    if (raiz.isEmpty()) {
        falha(v, QStringLiteral("Caminho padrão para geração dos arquivos, não foi definido. Acesse Menu "
                                "Principal\\Configuração\\Parâmetros"));
        return;
    }
    QString pasta = raiz;
    if (inicio.isValid()) {
        const QString unidade = ctx.escopo.tipo == exportacao::TipoEscopo::Grupo
                                    ? QStringLiteral("GRUPO_%1").arg(ctx.escopo.codigo)
                                    : QStringLiteral("UG_%1").arg(ctx.escopo.codigo);
        pasta += QStringLiteral("/%1_MES_%2/%3")
                     .arg(inicio.year(), 4, 10, QLatin1Char('0'))
                     .arg(inicio.month(), 2, 10, QLatin1Char('0'))
                     .arg(unidade);
    }
    if (VerificaPasta(pasta, true))
        ctx.pastaSaida = pasta;
    else
        falha(v, QStringLiteral("Não é possível criar o diretório: ") + nativo(pasta));
}

// Last year's folder, when a ticked item reads last year's files.
void conferePastaAnterior(const PedidoPAD &pedido, ValidacaoPAD &v)
{
    RascunhoContextoPAD &ctx = v.rascunho;
    ctx.CaminhoTXTAnt = semSeparadorFinal(pedido.caminhoAnt);
    bool precisaAnt = false;
    for (const QString &nome : pedido.itens)
        precisaAnt = precisaAnt || usaArquivosAnoAnterior(nome);
    if (precisaAnt && (ctx.CaminhoTXTAnt.isEmpty() || !QFileInfo(ctx.CaminhoTXTAnt).isDir()))
        falha(v, QStringLiteral("Diretório ") + nativo(ctx.CaminhoTXTAnt) +
                     QStringLiteral("não encontrado ou inacessível!"));
}

// What the period's data must hold before any file is written.
void confereLancamentos(db::Conexao &db, const PedidoPAD &pedido, ValidacaoPAD &v)
{
    // Liquidations with more than one note: only the first is listed.
    // Only a liquidation with two notes can be one: unless the notes
    // hold such a pair, the liquidations need not be read at all.
    std::optional<db::Registro> r;
    if (notasRepetidas(db))
        r = db.primeiro(ConsultaLiquidacoesComVariasNotas(v.rascunho.FILTRO_EMPRESA, v.rascunho.DtFim));
    if (r) {
        v.recusado = true;
        v.mErro << QStringLiteral("ERRO: Empenho/Liquidação: ") + r->texto(0) + QStringLiteral("/") + r->texto(2) +
                       QStringLiteral(" com mais de uma nota informada.")
                << QString();
    }
    if (marcado(pedido, kItemJournal) && CHECA_SEQ_SAGRES(db, v.rascunho.FILTRO_EMPRESA, v.rascunho.DtFim))
        falha(v, QStringLiteral("O registro TCE_4111, esta marcado para geração, porém existem lançamentos sem "
                                "Sequêncial Contábil gerado, acesse Menu Principal -> Configuração -> Sequência "
                                "Contábil!"));
}

} // namespace

bool TEM_ERRO(db::Conexao &db, int exercicio, const PedidoPAD &pedido, ValidacaoPAD &v)
{
    RascunhoContextoPAD &ctx = v.rascunho;
    v.mErro.clear();
    v.recusado = false;
    ctx.parametros = ParametrosPAD::carrega(db);
    ctx.ImpArqAntTabela = pedido.ImpArqAntTabela;
    confereItens(pedido, v);
    QDate inicio;
    const bool periodo = definePeriodo(db, exercicio, pedido, v, inicio);
    definePastaSaida(pedido, inicio, v);
    conferePastaAnterior(pedido, v);
    CarregarCNPJ(db, v);
    if (periodo && v.escopoCarregado)
        confereLancamentos(db, pedido, v);
    return v.recusado;
}

ValidacaoPAD ValidaPedidoPAD(db::Conexao &db, int exercicio, const PedidoPAD &pedido)
{
    ValidacaoPAD v;
    if (!ValidaGerarPADPor(pedido, v))
        return v;
    TEM_ERRO(db, exercicio, pedido, v);
    return v;
}

} // namespace qorva::pad
