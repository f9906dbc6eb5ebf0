/*
 * Turns the rows of a computed run into the printed twelve-month annex. IMPRIMIR first turns away
 * a catalogue without twelve months, then has the trajectory kept, and only then calls Monta.
 * Monta asks legendas for the captions and optional parts, which come from the request, the run
 * and the database, and lays out the sections in their printed order. An optional part without a
 * value leaves its section out. ImpressaoPara wraps the whole path as a callback that hands each
 * finished report to the caller's output.
 */
#include "ImpressaoAnexoRgf1.h"

#include "ImpressaoTrajetoriaRgf1.h"
#include "TrajetoriaRgf1.h"

#include "DestinoMensagens.h"
#include "RclDetalhada.h"
#include "Saidas.h"

#include <algorithm>
#include <tuple>

namespace qorva::rgf1 {

using relatorio::Alinhamento;
using relatorio::Celula;
using relatorio::Coluna;
using relatorio::FaixaCabecalho;
using relatorio::Grupo;
using relatorio::Linha;
using relatorio::Relatorio;
using relatorio::SubRelatorio;

namespace {

// A missing column and a null both give an empty text, which AssinantesRgf1 matches with neither
// "S" nor "N".
QString flag(const db::Registro &r, int n)
{
    const QString coluna = QStringLiteral("ASSINA%1").arg(n);
    const int i = r.indiceDe(coluna);
    return i < 0 || r.nulo(i) ? QString() : r.texto(i).trimmed();
}

// A null amount prints blank, which keeps it apart from a computed 0.
Celula valorOuBranco(const std::optional<Decimal> &v)
{
    return v ? Celula::deValor(*v) : Celula::deTexto(QString());
}
Celula percentualOuBranco(const std::optional<Decimal> &v)
{
    return v ? Celula::dePercentual(*v) : Celula::deTexto(QString());
}

// The fixed note under the limits, one item per line.
SubRelatorio notaFixa()
{
    static const char *const kTextos[] = {
        "Nota: ",
        "1 - Durante o exercício, somente as despesas liquidadas são consideradas executadas. No encerramento do "
        "exercício, as despesas não liquidadas inscritas em restos a pagar não-processados são também consideradas "
        "executadas. ",
        "Dessa forma, para maior transparência, as despesas executadas estão segregadas em:",
        "\ta) Despesas liquidadas, consideradas aquelas em que houve a entrega do material ou serviço, nos termos do "
        "art. 63 da Lei 4.320/64;",
        "\tb) Despesas empenhadas mas não liquidadas, inscritas em Restos a Pagar não-processados, consideradas "
        "liquidadas no encerramento do exercício, por força inciso II do art.35 da Lei 4.320/64",
        "2 - A Câmara Municipal não gastará mais de setenta por cento de sua receita com folha de pagamento, "
        "incluído o gasto com o subsídio de seus Vereadores, nos termos do Art. 29-A da Constituição Federal",
    };
    // A single column without a heading, so that each text takes the full width as a row of its
    // own.
    SubRelatorio s;
    s.colunas = {Coluna{}};
    Grupo g;
    for (const char *t : kTextos) {
        Linha l{{Celula::deTexto(QString::fromUtf8(t))}};
        l.quebraTexto = true;
        g.linhas.push_back(l);
    }
    s.grupos.push_back(g);
    return s;
}

// The plain limits: caption, amount and share of each limit row.
SubRelatorio limitesSimples(const LinhasRgf1 &linhas)
{
    SubRelatorio limites;
    Coluna apuracao{QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL"), 8};
    apuracao.quebra = true;
    limites.colunas = {apuracao, Coluna{QStringLiteral("VALOR"), 1.5, Alinhamento::Direita},
                       Coluna{QStringLiteral("% SOBRE RCL"), 1.5, Alinhamento::Direita}};
    Grupo g;
    for (const LinhaRgf1 &x : LinhasImpressas(linhas, QStringLiteral("RCL")))
        g.linhas.push_back(Linha{{Celula::deTexto(x.DESCRICAO), valorOuBranco(x.VALOR), percentualOuBranco(x.PERC1)}});
    limites.grupos.push_back(g);
    return limites;
}

} // namespace

// Without a parameter row it returns four empty entries, and Monta then prints no signature block.
// Otherwise the flags only settle how many columns there are; rcl::AssinanteDe fills each one.
std::vector<std::optional<rcl::Assinante>> AssinantesRgf1(const std::optional<db::Registro> &param)
{
    if (!param)
        return std::vector<std::optional<rcl::Assinante>>(4);
    const db::Registro &p = *param;
    auto e = [&](int n, const char *valor) { return flag(p, n) == QLatin1String(valor); };
    // Four is also the fallback. With "S", "S", "S" and a null ASSINA4, the fourth flag reads as
    // empty instead of "N", so no branch below matches and the block keeps four columns.
    int quantos = 4;
    if (e(5, "S"))
        quantos = 5;
    else if (e(1, "S") && e(2, "S") && e(3, "S") && e(4, "S"))
        quantos = 4;
    else if (e(1, "S") && e(2, "S") && e(3, "S") && e(4, "N"))
        quantos = 3;
    else if (e(1, "S") && e(2, "S") && e(3, "N") && e(4, "N"))
        quantos = 2;
    std::vector<std::optional<rcl::Assinante>> a;
    for (int n = 1; n <= quantos; ++n)
        a.push_back(rcl::AssinanteDe(p, n));
    return a;
}

// A missing note does not stop the print: the user gets a warning, and the empty result makes
// Monta leave the section out. The month is bound as text, and the " -" in the pattern keeps ANEXO
// II and later annexes from matching.
std::optional<QString> ImpressaoAnexoRgf1::notaExplicativa(db::Conexao &db) const
{
    const QString nota = rcl::PrimeiraNota(
        db, db::Sql(QStringLiteral("SELECT NOTAEXPLICATIVA FROM LC101_NOTA WHERE TIPO = 'RGF' AND "
                                   "ANEXO LIKE 'ANEXO I -%' AND PERIODO = ?"),
                    {QString::number(ctx_.mes())}));
    if (!nota.isEmpty())
        return nota;
    MostraMensagem(QStringLiteral("Nota Explicativa não cadastrada no menu Relatórios -> Nota Explicativa"),
                   TipoMensagem::Aviso, BotaoMensagem::Ok);
    return std::nullopt;
}

// Unlike the explanatory note, the query has no period, so the same errata serves the prints of
// every month.
std::optional<QString> ImpressaoAnexoRgf1::errata(db::Conexao &db) const
{
    const QString errata = rcl::PrimeiraNota(
        db, db::Sql(QStringLiteral("SELECT NOTAEXPLICATIVA FROM PPA_LDO_NOTA WHERE TIPO = 'RGF' AND "
                                   "ANEXO LIKE 'ANEXO I -%'")));
    if (!errata.isEmpty())
        return errata;
    MostraMensagem(QStringLiteral("Errata não cadastrada no menu Relatórios -> Cadastro de Errata"),
                   TipoMensagem::Aviso, BotaoMensagem::Ok);
    return std::nullopt;
}

// Besides reading the database, this can show the warnings of a missing note or errata, so one
// call belongs to one print.
LegendasRgf1 ImpressaoAnexoRgf1::legendas(const ApuracaoRgf1 &apuracao) const
{
    const PedidoRgf1 &pedido = ctx_.pedido();
    db::Conexao &db = servicos_.conexao;
    LegendasRgf1 l;
    // The run's month-header row: month × 10000 + year per column.
    for (const LinhaRgf1 &x : apuracao.linhas)
        if (x.FILTRO == QLatin1String("MES"))
            for (int k = 1; k <= 12; ++k)
                l.meses[static_cast<std::size_t>(k - 1)] = rcl::RotuloMes(x.mes(k).comCasas(0).unidades());
    // The labels come from the MES row read above: a first column of 42020 and a last of 32021
    // give "ABR/2020 A MAR/2021".
    l.periodo = l.meses[0] + QStringLiteral(" A ") + l.meses[11];
    // Only the legislative filter changes the name, taking the type 2 entity with the lowest code;
    // every other filter, a single unit included, prints the client's name.
    if (pedido.filtro == FiltroEntidade::Legislativo) {
        const auto r = db.primeiro(QStringLiteral("SELECT FIRST 1 NOME FROM TABEMPRESA WHERE TIPO = 2 ORDER BY EMPRESA"));
        l.entidade = r && !r->nulo(0) ? r->texto(0).trimmed() : QString();
    } else {
        l.entidade = ctx_.nomeCliente().trimmed();
    }
    l.titulo = pedido.filtro == FiltroEntidade::Consolidado ? QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DESPESA COM PESSOAL")
                                                    : QStringLiteral("DEMONSTRATIVO DA DESPESA COM PESSOAL");
    l.unidade = pedido.divisor == 1 ? QStringLiteral("R$ 1") : QStringLiteral("R$ Milhares");
    l.brasao = rcl::BrasaoStn(db);
    // The note and the errata are looked up only when asked for, so a print without them shows no
    // warning about them.
    if (pedido.notaExp)
        l.nota = notaExplicativa(db);
    if (pedido.errata)
        l.errata = errata(db);
    // IMPRIMIR runs MontaTrajetoria before it gets here, so the table read is the one just kept
    // for this run. A direct call of Monta skips that step and shows what was there already.
    l.trajetoria = TrajetoriaImpressa(ctx_, servicos_, apuracao.parametros);
    l.assinantes = AssinantesRgf1(rcl::TdmSTN(db).cdsPARAM());
    return l;
}

Relatorio ImpressaoAnexoRgf1::Monta(const ApuracaoRgf1 &apuracao) const
{
    const LegendasRgf1 l = legendas(apuracao);
    Relatorio r;
    r.titulo = l.titulo;
    r.subtitulos = {QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"),
                    QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL")};
    r.entidade.nome = l.entidade;
    r.periodo = l.periodo;
    r.complementos = {QStringLiteral("RGF – ANEXO 1 (LRF, art. 55, inciso I, alínea \"a\")"), l.unidade};
    r.logo = l.brasao;
    r.credito = relatorio::kFabricante;
    r.paisagem = true;
    r.margens = QMarginsF(8, 8, 8, 8);
    r.tamanhoFonte = 6;

    // The expenditure: twelve months, total and unprocessed payables, one
    // group per run of a print style, each kept together with a rule under it.
    SubRelatorio despesa;
    // There are fifteen columns: the caption, twelve months, the total and the unprocessed
    // payables. Every row must supply its cells in this same order.
    despesa.titulo = QStringLiteral("DESPESAS EXECUTADAS (últimos 12 meses)");
    Coluna titulo{QStringLiteral("DESPESA COM PESSOAL"), 5};
    titulo.quebra = true;
    despesa.colunas.push_back(titulo);
    for (const QString &mes : l.meses)
        despesa.colunas.push_back(Coluna{mes, 1.3, Alinhamento::Direita});
    despesa.colunas.push_back(Coluna{QStringLiteral("TOTAL\n(últimos 12\nmeses)\n(a)"), 1.6, Alinhamento::Direita});
    despesa.colunas.push_back(
        Coluna{QStringLiteral("INSCRITAS EM\nRESTOS A \nPAGAR NÃO\nPROCESSADOS\n(b)"), 2, Alinhamento::Direita});
    // The band lies over columns 1 to 12, the months; column 0 is the caption and the total stays
    // outside.
    despesa.faixas = {FaixaCabecalho{1, 12, QStringLiteral("LIQUIDADAS")}};
    const ContextoMontagem &ctx = apuracao.contexto;
    const auto &oculta = ctx_.modelo().oculta;
    // LinhaDozeMeses has to fill the first fourteen columns, because RNPROC is appended as the
    // last cell. The group is looked up again for each row, so a change of TIPO_IMPRESSAO takes
    // effect at that row.
    for (const LinhaRgf1 &x : LinhasImpressas(apuracao.linhas, QStringLiteral("DESPESA"))) {
        Grupo &grupo = rcl::GrupoDoEstilo(despesa, x.TIPO_IMPRESSAO);
        Linha linha = rcl::LinhaDozeMeses(x);
        linha.celulas.push_back(Celula::deValor(x.RNPROC));
        // A line the model counts but does not print (RO's switched lines).
        linha.oculta = oculta && oculta(ctx, x.CODIGO);
        grupo.linhas.push_back(linha);
    }
    r.secoes.push_back(despesa);

    // The detailed request replaces the plain limits with the checking tables; the two never
    // appear together. The month labels are handed on so that those tables carry the same headings
    // as the expenditure.
    if (ctx_.pedido().rclDetalhada)
        AcrescentaTabelasConferencia(r, ctx_, servicos_, apuracao, l.meses);
    else
        r.secoes.push_back(limitesSimples(apuracao.linhas));

    // The trajectory, then the fixed note under it (under the limits without one).
    if (l.trajetoria)
        r.secoes.push_back(*l.trajetoria);
    r.secoes.push_back(notaFixa());
    // One signer is enough for the block, and the empty entries then keep their columns. With none
    // at all the block is left out.
    if (std::any_of(l.assinantes.begin(), l.assinantes.end(), [](const auto &a) { return a.has_value(); }))
        r.secoes.push_back(rcl::BlocoAssinaturas(l.assinantes));
    if (l.nota)
        r.secoes.push_back(rcl::BlocoTexto(QStringLiteral("Nota Explicativa"), *l.nota));
    // The errata closes the report, where the page footer would carry it.
    if (l.errata)
        r.secoes.push_back(rcl::BlocoTexto(QString(), *l.errata));
    return r;
}

std::optional<Relatorio> ImpressaoAnexoRgf1::IMPRIMIR(const ApuracaoRgf1 &apuracao) const
{
    // This test comes before MontaTrajetoria, so a refused print leaves the kept trajectory as it
    // was.
    if (!ctx_.modelo().dozeMeses) {
        MostraMensagem(kSemDozeMesesRS, TipoMensagem::Aviso, BotaoMensagem::Ok);
        return std::nullopt;
    }
    MontaTrajetoria(ctx_, servicos_, apuracao);
    return Monta(apuracao);
}

// The output is moved into the callback and lives as long as it does. Each call builds a new
// printer from the context and services it receives. A refused print never reaches saida, and the
// report passed to it ends with the call, so saida must copy whatever it wants to keep.
ImpressaoDaApuracao ImpressaoPara(std::function<void(const Relatorio &)> saida)
{
    return [saida = std::move(saida)](const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ApuracaoRgf1 &a) {
        if (const auto r = ImpressaoAnexoRgf1(ctx, servicos).IMPRIMIR(a))
            saida(*r);
    };
}

} // namespace qorva::rgf1
