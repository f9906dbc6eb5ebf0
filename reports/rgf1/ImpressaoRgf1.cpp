/*
 * Checks the choices of the personnel expenditure window, turns them into an engine request and
 * lays out the computed rows as a one-column report. The window is expected to call ConfereEscolha
 * first and then ExecutaRgf1, which finds the month, validates the request, runs the engine and
 * passes its rows to RelatorioRgf1. The period and unit helpers convert between list texts and the
 * numbers or codes a request carries. Nothing is shared between runs except the fixed period
 * lists, which are built once.
 */
#include "ImpressaoRgf1.h"

#include "AnexoRgf1.h"
#include "LimitesRgf1.h"
#include "ModelosRgf1.h"

#include "AnexosRGF.h"
#include "CabecalhoRelatorio.h"
#include "Banco.h"
#include "ImpressaoRcl.h"
#include "DestinoMensagens.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace qorva::rgf1 {

using relatorio::Alinhamento;
using relatorio::Celula;
using relatorio::Coluna;
using relatorio::Grupo;
using relatorio::Linha;
using relatorio::Relatorio;
using relatorio::SubRelatorio;

// The position in the list is the period number less one, and PeriodoDoItem finds a period by its
// exact text, so order and wording both matter.
const QStringList &ItensQuadrimestre()
{
    static const QStringList itens = {QStringLiteral("1 - Janeiro a Abril"), QStringLiteral("2 - Maio a Agosto"),
                                      QStringLiteral("3 - Setembro a Dezembro")};
    return itens;
}

const QStringList &ItensSemestre()
{
    static const QStringList itens = {QStringLiteral("1 - Janeiro a Junho"), QStringLiteral("2 - Julho a Dezembro")};
    return itens;
}

namespace {

bool semestral(const EscolhaRgf1 &e) { return e.periodicidade == relatorios::Periodicidade::Semestre; }

} // namespace

// Tells one missing choice per call, the period before the unit. It looks only for an unset period
// or month: a month of 13 passes here, and MesDaEscolha later turns it into 0.
FaltaRgf1 ConfereEscolha(const EscolhaRgf1 &e)
{
    if (e.consorcio ? e.periodo == 0 : e.mes == 0) {
        MostraMensagem(!e.consorcio  ? QStringLiteral("Especifique o Mês!")
                       : semestral(e) ? QStringLiteral("Especifique o Semestre!")
                                    : QStringLiteral("Especifique o Quadrimestre!"),
                       TipoMensagem::Aviso, BotaoMensagem::Ok);
        return FaltaRgf1::Periodo;
    }
    if (e.filtro == FiltroEntidade::Unidade && e.unidade.isEmpty()) {
        MostraMensagem(QStringLiteral("Especifique uma Unidade Gestora!"), TipoMensagem::Informacao,
                       BotaoMensagem::Ok);
        return FaltaRgf1::Unidade;
    }
    return FaltaRgf1::Nada;
}

// The range depends on the kind of period: 3 gives "3 - Setembro a Dezembro" for four-month
// periods but an empty text for semesters. MesDaEscolha relies on that empty text as its range
// check.
QString ItemPeriodo(bool semestre, int periodo)
{
    const QStringList &itens = semestre ? ItensSemestre() : ItensQuadrimestre();
    return periodo >= 1 && periodo <= itens.size() ? itens[periodo - 1] : QString();
}

// No text occurs in both lists, so a match settles the kind as well as the number: "2 - Julho a
// Dezembro" gives Semestre and 2.
std::optional<PeriodoConsorcio> PeriodoDoItem(const QString &item)
{
    using relatorios::Periodicidade;
    for (const Periodicidade p : {Periodicidade::Quadrimestre, Periodicidade::Semestre}) {
        const qsizetype i = (p == Periodicidade::Semestre ? ItensSemestre() : ItensQuadrimestre()).indexOf(item);
        if (i >= 0)
            return PeriodoConsorcio{p, static_cast<int>(i) + 1};
    }
    return std::nullopt;
}

int MesDaEscolha(const EscolhaRgf1 &e)
{
    // The period is checked against its list before its final month is asked for. For example,
    // four-month period 2, Maio a Agosto, stands for month 8, whatever e.mes holds.
    if (e.consorcio)
        return ItemPeriodo(semestral(e), e.periodo).isEmpty() ? 0 : relatorios::MesFinalDivida(semestral(e), e.periodo);
    return e.mes >= 1 && e.mes <= 12 ? e.mes : 0;
}

QString RotuloPeriodo(int mes)
{
    // A month outside 1 to 12 leaves the label without a month instead of reading past the list.
    const QString item = mes >= 1 && mes <= 12 ? rcl::ItensMesReferencia()[mes - 1] : QString();
    return QStringLiteral("Mês de Referência ") + item;
}

// Reverses the text built by UnidadesGestoras: "2 - Nome - Filial" gives "2", as only the first
// separator counts. A text without one is returned whole, trimmed.
QString CodigoUnidade(const QString &itemUnidade)
{
    const qsizetype i = itemUnidade.indexOf(QStringLiteral(" - "));
    return (i < 0 ? itemUnidade : itemUnidade.left(i)).trimmed();
}

std::vector<UnidadeGestora> UnidadesGestoras(db::Conexao &db)
{
    std::vector<UnidadeGestora> u;
    // The columns are read by position, so the order in the SELECT must stay EMPRESA, NOME, TIPO.
    // A null type becomes an empty text.
    for (const db::Registro &r :
         db.consulta(QStringLiteral("SELECT EMPRESA, NOME, TIPO FROM TABEMPRESA ORDER BY EMPRESA")))
        u.push_back({r.texto(0).trimmed() + QStringLiteral(" - ") + r.texto(1).trimmed(),
                     r.nulo(2) ? QString() : r.texto(2).trimmed(), r.texto(0).trimmed()});
    return u;
}

QString RotuloEntidade(db::Conexao &db, FiltroEntidade filtro, const QString &codigoUnidade)
{
    std::optional<db::Registro> r;
    if (filtro == FiltroEntidade::Unidade) {
        bool ok = false;
        // The code is bound as a number. A text that is not one skips the query, and the label
        // comes back empty.
        const qint64 codigo = codigoUnidade.toLongLong(&ok);
        if (ok)
            r = db.primeiro(db::Sql(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo}));
    } else if (filtro == FiltroEntidade::Legislativo) {
        r = db.primeiro(QStringLiteral("SELECT FIRST 1 NOME FROM TABEMPRESA WHERE TIPO = 2 ORDER BY EMPRESA"));
    } else {
        r = db.primeiro(QStringLiteral("SELECT FIRST 1 CLNT1 FROM CADCLI"));
    }
    return r && !r->nulo(0) ? r->texto(0).trimmed() : QString();
}

namespace {

// The court's RS catalogue: the total of the expense natures (III), whose
// unprocessed payables its limit routine subtracts, and the income tax line
// they are printed after.
constexpr int kLinhaTotalRS = 35;
constexpr int kLinhaIrrfRS = 41;
const QString kRestosNaoProcessadosRS =
    QStringLiteral("(-) Restos a Pagar Não Processados das Naturezas de Despesa (III)");

// The rows of one kind whose codes pass, in code order.
std::vector<const LinhaRgf1 *> escolhe(const LinhasRgf1 &linhas, const char *tipo,
                                       const std::function<bool(int)> &codigo)
{
    // The pointers lead into the caller's rows, so those must outlive the result and not be
    // changed meanwhile. Rows with code 0 or below are dropped, and the stable sort keeps rows of
    // equal code in the order they came.
    std::vector<const LinhaRgf1 *> v;
    for (const LinhaRgf1 &l : linhas)
        if (l.TIPO_RELATORIO == QLatin1String(tipo) && l.CODIGO > 0 && codigo(l.CODIGO))
            v.push_back(&l);
    std::stable_sort(v.begin(), v.end(), [](const LinhaRgf1 *a, const LinhaRgf1 *b) { return a->CODIGO < b->CODIGO; });
    return v;
}

Coluna descricao()
{
    Coluna c{QStringLiteral("Descrição"), 4};
    c.quebra = true;
    return c;
}

} // namespace

// The report always has three sections: expenditure, net revenue and limits. Without rows, or when
// no model is found for them, codigos stays empty, and the last two sections are printed without
// lines.
Relatorio RelatorioRgf1(db::Conexao &db, const LinhasRgf1 &linhas, const QString &rotuloPeriodo,
                        const QString &rotuloEntidade)
{
    Relatorio r;
    relatorios::PreencheCabecalhoRotulo(r, db, rotuloEntidade);
    r.titulo = kTituloRgf1;
    r.periodo = rotuloPeriodo;
    r.margens = QMarginsF(6.35, 6.35, 6.35, 6.35);

    // The catalogue's revenue and limit lines: those its limit routine fills
    // (RS: 60, and 61 to 64).
    LinhasLimites codigos;
    bool limitesRS = false;
    if (!linhas.empty()) {
        const auto cli = db.primeiro(QStringLiteral("SELECT FIRST 1 EST FROM CADCLI"));
        const QString uf = cli && !cli->nulo(0) ? cli->texto(0).trimmed() : QString();
        // The first row speaks for the whole run, so its layout letter and exercise must hold for
        // all the rows. A letter that names no layout gives no model.
        const auto layout = rcl::LayoutDaLetra(linhas.front().LAYOUT_STN);
        if (const auto modelo = layout ? ModeloDe(linhas.front().ANO.toInt(), uf, *layout) : std::nullopt) {
            codigos = modelo->linhasLimites();
            // The RS catalogue is recognised by its limit routine rather than by the state, so the
            // extra line below appears just where that routine is in use.
            limitesRS = modelo->rotinaLimites == &CALCULA_LIMITES_RS;
        }
    }

    // 1. The expenditure lines and their twelve-month total; the court's RS
    // catalogue's main lines in bold, whatever the catalogue.
    SubRelatorio despesa;
    despesa.colunas = {descricao(), Coluna{QStringLiteral("Valor Contábil"), 1.2, Alinhamento::Direita}};
    Grupo g;
    g.manterJunto = false;
    // The filter accepts every code because escolhe itself already requires one above 0.
    for (const LinhaRgf1 *l : escolhe(linhas, "DESPESA", [](int) { return true; })) {
        Linha linha{{Celula::deTexto(l->DESCRICAO), Celula::deValor(l->TOTAL)}};
        linha.negrito = l->CODIGO == 1 || l->CODIGO == 2 || l->CODIGO == 35 || l->CODIGO == 40 || l->CODIGO == 50;
        g.linhas.push_back(linha);
        // The RS total takes III's commitments not yet liquidated off, a
        // figure no printed line shows: printed after the income tax, the
        // total is III - IRRF - this + the control accounts.
        if (limitesRS && l->CODIGO == kLinhaIrrfRS)
            for (const LinhaRgf1 *iii : escolhe(linhas, "DESPESA", [](int c) { return c == kLinhaTotalRS; }))
                g.linhas.push_back(Linha{{Celula::deTexto(kRestosNaoProcessadosRS), Celula::deValor(iii->RNPROC)}});
    }
    despesa.grupos.push_back(g);
    r.secoes.push_back(despesa);

    // A null amount or percentage (the RCL line's, or the DTP's share of an
    // RCL of 0) prints blank.
    auto valor = [](const std::optional<Decimal> &v) { return v ? Celula::deValor(*v) : Celula::deTexto(QString()); };
    auto percentual = [](const std::optional<Decimal> &v) {
        return v ? Celula::dePercentual(*v) : Celula::deTexto(QString());
    };
    // The predicate keeps a reference to the list, not a copy. It works here because codigos lives
    // until the report is finished; a temporary list would leave it dangling.
    auto em = [](const std::vector<int> &v) {
        return [&v](int c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    };

    // 2. The current net revenue, without headings.
    SubRelatorio rcl;
    // Starts from the usual caption column to keep its width and wrapping, and clears only the
    // heading.
    Coluna semTitulo = descricao();
    semTitulo.titulo.clear();
    rcl.colunas = {semTitulo, Coluna{QString(), 1.2, Alinhamento::Direita}};
    Grupo gr;
    gr.manterJunto = false;
    for (const LinhaRgf1 *l : escolhe(linhas, "RCL", em(codigos.rcl)))
        gr.linhas.push_back(Linha{{Celula::deTexto(l->DESCRICAO), valor(l->VALOR)}});
    rcl.grupos.push_back(gr);
    r.secoes.push_back(rcl);

    // 3. The total personnel expenditure and the limits with their percentages.
    SubRelatorio limites;
    limites.colunas = {descricao(), Coluna{QStringLiteral("Valor Contábil"), 1.2, Alinhamento::Direita},
                       Coluna{QStringLiteral("%"), 0.6, Alinhamento::Direita}};
    Grupo gl;
    gl.manterJunto = false;
    // The limits are stored as rows of kind "RCL" too, so only the code lists separate this block
    // from the revenue block above.
    for (const LinhaRgf1 *l : escolhe(linhas, "RCL", em(codigos.limites)))
        gl.linhas.push_back(
            Linha{{Celula::deTexto(l->DESCRICAO), valor(l->VALOR), percentual(l->PERC1)}});
    limites.grupos.push_back(gl);
    r.secoes.push_back(limites);
    return r;
}

// Every early return gives an empty result. A choice without a valid month ends silently, since
// ConfereEscolha is where the user is told; a refused request shows its message here.
std::optional<Relatorio> ExecutaRgf1(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt,
                                     ConexaoDefinicoes conexaoPcasp, const EscolhaRgf1 &e,
                                     const QString &pastaPrograma)
{
    const int mes = MesDaEscolha(e);
    if (mes == 0)
        return std::nullopt;
    const bool unidade = e.filtro == FiltroEntidade::Unidade;
    PedidoRgf1 p;
    p.layout = rcl::Layout::Tribunal;
    p.mes = mes;
    p.divisor = e.divisor;
    p.filtro = e.filtro;
    // The unit's type and code go along only with the unit filter, so a unit left over from an
    // earlier choice in the window cannot reach the engine.
    p.tipoUnidade = unidade ? e.tipoUnidade : 0;
    p.unidade = unidade ? e.unidade.trimmed() : QString();
    // The period is sent in addition to p.mes, which already holds its final month.
    if (e.consorcio)
        p.periodoConsorcio = PeriodoConsorcio{e.periodicidade, e.periodo};
    p.pastaPrograma = pastaPrograma;
    const auto ctx = valida(conexao, p);
    // The context may be taken only from an accepted result; a refusal carries a message in its
    // place.
    if (!ctx.aceito()) {
        MostraMensagem(ctx.mensagem(), TipoMensagem::Aviso, BotaoMensagem::Ok);
        return std::nullopt;
    }
    TDM_RGF_ANEXO1 motor(ctx.valor(), ServicosRgf1{conexao, std::move(conexaoAnt), std::move(conexaoPcasp)});
    // The result is held in a local because RelatorioRgf1 works on pointers into its rows while it
    // builds the report.
    const ApuracaoRgf1 a = motor.CALCULA_ANEXO_RGF1(false, true);
    if (!a.calculado())
        return std::nullopt;
    // The label names the month computed, also for a consortium period.
    return RelatorioRgf1(conexao, a.linhas, RotuloPeriodo(mes), RotuloEntidade(conexao, e.filtro, p.unidade));
}

} // namespace qorva::rgf1
