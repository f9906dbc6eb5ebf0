/*
 * Turns already computed fiscal annex models into report trees: a report holds sections, a section
 * holds columns, groups of rows and closing summary lines. Each public function takes one model,
 * copies its rows into groups in the order the model gives them, and takes the totals from the
 * model instead of adding the rows up. The helpers in the unnamed namespace build cells, bold
 * total lines and the account layout shared by several annexes. Cells are matched to columns by
 * position, so a change to a column list must be carried into its rows, group headers and total
 * lines.
 */
#include "RelatoriosRGF.h"

namespace qorva::relatorios {

using namespace relatorio;

namespace {

// The two cell shorthands keep text and amounts apart: codes go through the text form even when
// they look numeric, and only Decimal amounts go through the value form.
Celula tx(const QString &t) { return Celula::deTexto(t); }
Celula vl(const Decimal &v) { return Celula::deValor(v); }

// A bold line: the label in the given column, the amount in the last.
Linha total(int colunas, int posicao, const QString &texto, const std::optional<Decimal> &valor,
            bool faixa = false)
{
    // With colunas 3, posicao 1, the text TOTAL and an amount of 250, the cells come out as empty,
    // TOTAL, 250. colunas must be at least 1 and match the section's column count, and posicao
    // counts from zero.
    Linha l;
    l.negrito = true;
    l.faixa = faixa;
    for (int i = 0; i < colunas; ++i)
        l.celulas.push_back(tx(i == posicao ? texto : QString()));
    // The amount replaces whatever the last cell holds, so a label placed in the last column would
    // be lost. An empty optional leaves that cell as it is, while a zero amount is still written
    // as a value.
    if (valor)
        l.celulas.back() = vl(*valor);
    return l;
}

// A caption too long for the description column: on its own lines across
// the width, its amount on the line below.
std::vector<Linha> totalLongo(int colunas, const QString &texto, const Decimal &valor)
{
    // This line has a single cell instead of one per column, which lets the caption stand apart
    // from the column grid. The amount line that follows keeps the full cell count with an empty
    // label, so its value stays in the last column.
    Linha rotulo{{tx(texto)}, true};
    rotulo.quebraTexto = true;
    return {rotulo, total(colunas, 1, {}, valor)};
}

// The label goes into the entity's name field; the other header fields keep their defaults for the
// caller to fill.
Relatorio base(const QString &titulo, const QString &rotulo)
{
    Relatorio r;
    r.titulo = titulo;
    r.entidade.nome = rotulo;
    return r;
}

// Three columns in the order code, description, amount. Sections using this layout must supply
// rows of three cells, and their totals use total(3, 1, ...) to put the label under the
// description.
std::vector<Coluna> colunasConta()
{
    return {Coluna{QStringLiteral("CÓD. CONTA"), 1.8}, Coluna{QStringLiteral("DESCRIÇÃO"), 5},
            Coluna{QStringLiteral("VALOR CONTÁBIL"), 1.6, Alinhamento::Direita}};
}

// Appends to the group's rows and leaves its header and footer alone, so those may be set before
// or after this call.
void linhasConta(Grupo &g, const std::vector<LinhaConta> &linhas)
{
    for (const LinhaConta &l : linhas)
        g.linhas.push_back(Linha{{tx(l.balco), tx(l.titco), vl(l.valor)}});
}

} // namespace

Relatorio RelatorioDispCaixa(const AnexoDispCaixa &a)
{
    Relatorio r = base(kTituloRGF3, a.entidade);
    SubRelatorio s;
    s.colunas = {Coluna{QStringLiteral("FONTE"), 0.8}, Coluna{QStringLiteral("CONTA CONTÁBIL"), 1.8},
                 Coluna{QStringLiteral("DESCRIÇÃO"), 4.4},
                 Coluna{QStringLiteral("VALOR CONTÁBIL"), 1.6, Alinhamento::Direita}};
    Grupo g;
    // The flag is cleared on the groups whose rows come from a model list, which can be of any
    // length.
    g.manterJunto = false;
    for (const LinhaDispCaixa &l : a.linhas)
        g.linhas.push_back(Linha{{tx(l.foncodigo), tx(l.balco), tx(l.titco), vl(l.total)}});
    // The group is copied into the section here, so its rows must be complete by this point; later
    // changes to g would not reach the report.
    s.grupos = {g};
    // Four columns here, so the label sits at position 2, under the description, and the amount at
    // position 3.
    s.resumo = {total(4, 2, QStringLiteral("TOTAL"), a.total)};
    r.secoes.push_back(s);
    return r;
}

// Sections follow a fixed order: one per transfer group, one per group of outstanding payables,
// then cash availability. An empty group list adds no sections, but the availability section is
// added regardless.
Relatorio RelatorioRestos(const AnexoRestos &a)
{
    Relatorio r = base(kTituloRGF7, a.entidade);
    for (const GrupoRepasse &g : a.repasse) {
        SubRelatorio s;
        s.titulo = g.nome;
        s.colunas = colunasConta();
        Grupo grupo;
        grupo.manterJunto = false;
        linhasConta(grupo, g.linhas);
        grupo.rodape = total(3, 1, QStringLiteral("TOTAL"), g.total);
        s.grupos = {grupo};
        r.secoes.push_back(s);
    }
    for (const GrupoRestos &g : a.restos) {
        SubRelatorio s;
        s.titulo = g.nome;
        s.colunas = {Coluna{QStringLiteral("CÓD. FONTE"), 1.2},
                     Coluna{QStringLiteral("EXERCÍCIO ANTERIOR"), 1.6, Alinhamento::Direita},
                     Coluna{QStringLiteral("EXERCÍCIO ATUAL"), 1.6, Alinhamento::Direita},
                     Coluna{QStringLiteral("TOTAL"), 1.6, Alinhamento::Direita}};
        Grupo grupo;
        grupo.manterJunto = false;
        for (const LinhaRestos &l : g.linhas)
            grupo.linhas.push_back(Linha{{tx(l.foncodigo), vl(l.anterior), vl(l.atual), vl(l.total)}});
        // Built by hand because total() fills only one amount, and this line carries three beside
        // its label.
        grupo.rodape = Linha{{tx(QStringLiteral("TOTAL")), vl(g.anterior), vl(g.atual), vl(g.total)}, true};
        s.grupos = {grupo};
        r.secoes.push_back(s);
    }
    SubRelatorio d;
    d.titulo = QStringLiteral("DISPONIBILIDADE");
    d.colunas = {Coluna{QStringLiteral("CÓD. FONTE"), 1.2},
                 Coluna{QStringLiteral("VALOR CONTÁBIL"), 1.6, Alinhamento::Direita}};
    Grupo g;
    g.manterJunto = false;
    for (const LinhaFonteCaixa &l : a.disponibilidade)
        g.linhas.push_back(Linha{{tx(l.foncodigo), vl(l.total)}});
    d.grupos = {g};
    // The availability total prints without a label: the first cell is left empty to keep the
    // amount under the second column.
    d.resumo = {Linha{{tx({}), vl(a.totalDisponibilidade)}, true}};
    r.secoes.push_back(d);
    return r;
}

Relatorio RelatorioGarantia(const AnexoGarantia &a)
{
    Relatorio r = base(kTituloRGF5, a.entidade);
    // Both halves of the annex share this layout. The lambda appends to r through its reference
    // capture, so the order of the two calls below is the order of the printed sections. A block
    // with no parts still prints its total.
    auto bloco = [&](const QString &titulo, const BlocoGarantia &b, const QString &rotuloTotal) {
        SubRelatorio s;
        s.titulo = titulo;
        s.colunas = colunasConta();
        for (const ParteGarantia &p : b.partes) {
            Grupo g;
            g.manterJunto = false;
            g.cabecalho = Linha{{tx(p.nomeGrupo), tx(p.nomeGrupo1), tx({})}, true};
            linhasConta(g, p.linhas);
            s.grupos.push_back(g);
        }
        s.resumo = {total(3, 1, rotuloTotal, b.total)};
        r.secoes.push_back(s);
    };
    bloco(QStringLiteral("GARANTIAS"), a.garantias, QStringLiteral("TOTAL DAS GARANTIAS DE VALORES"));
    bloco(QStringLiteral("CONTRAGARANTIAS"), a.contragarantias, QStringLiteral("TOTAL DAS CONTRAGARANTIAS DE VALORES"));
    return r;
}

Relatorio RelatorioOperCredito(const AnexoOperCredito &a)
{
    Relatorio r = base(kTituloRGF6, a.entidade);

    SubRelatorio receita;
    receita.colunas = colunasConta();
    const QString rotuloI = QStringLiteral("I - TOTAL DAS CONTAS DE RECEITA");
    // With internal and external operations each group shows its own
    // subtotal and I, once, adds both, as III = I + II reads it.
    const bool doisGrupos = a.receita.size() > 1;
    for (const GrupoOperCredito &g : a.receita) {
        Grupo grupo;
        grupo.manterJunto = false;
        grupo.cabecalho = Linha{{tx(g.nomeGrupo), tx(g.nomeGrupo1), tx({})}, true};
        // A "(-) " line is kept negative so that I adds up, but it prints what
        // was received, as its label already says it is taken away.
        for (const LinhaReceitaOC &l : g.linhas)
            grupo.linhas.push_back(Linha{{tx(l.codre), tx(l.nomre), vl(l.tipo == 2 ? -l.totalrec : l.totalrec)}});
        grupo.rodape =
            total(3, 1, doisGrupos ? QStringLiteral("TOTAL DAS CONTAS DE RECEITA ") + g.nomeGrupo : rotuloI, g.totalI);
        receita.grupos.push_back(grupo);
    }
    if (a.receita.empty()) {
        // A year without credit operations still shows its zero total.
        Grupo vazio;
        vazio.rodape = total(3, 1, rotuloI, Decimal::deInteiro(0));
        receita.grupos.push_back(vazio);
    }
    if (doisGrupos)
        receita.resumo = {total(3, 1, rotuloI, a.totalI)};
    r.secoes.push_back(receita);

    SubRelatorio patri;
    patri.titulo = QStringLiteral("CONTAS PATRIMONIAIS");
    patri.colunas = colunasConta();
    Grupo gp;
    gp.manterJunto = false;
    linhasConta(gp, a.patrimoniais);
    patri.grupos = {gp};
    // This assignment replaces the summary's contents, so it has to come before the loops that
    // append III and IV below it.
    patri.resumo = {total(3, 1, QStringLiteral("II - TOTAL DAS CONTAS PATRIMONIAIS"), a.totalII)};
    for (const Linha &l : totalLongo(
             3,
             QStringLiteral("III - TOTAL DAS OPERAÇÕES DE CRÉDITO, PARA FINS DA APURAÇÃO DO CUMPRIMENTO DO LIMITE "
                            "(I + II)"),
             a.totalIII))
        patri.resumo.push_back(l);
    for (const Linha &l : totalLongo(3,
                                     QStringLiteral("IV - TOTAL DAS OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA "
                                                    "ORÇAMENTÁRIA - ARO, PARA FINS DA APURAÇÃO DO CUMPRIMENTO DO "
                                                    "LIMITE"),
                                     a.totalIV))
        patri.resumo.push_back(l);
    r.secoes.push_back(patri);

    SubRelatorio outros;
    outros.titulo = QStringLiteral("OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA");
    outros.colunas = colunasConta();
    Grupo go;
    go.manterJunto = false;
    go.cabecalho = Linha{{tx(QStringLiteral("CONTAS PATRIMONIAIS")), tx({}), tx({})}, true};
    linhasConta(go, a.patrimoniaisOutros);
    outros.grupos = {go};
    outros.resumo = {total(3, 1, QStringLiteral("V - TOTAL DAS CONTAS PATRIMONIAIS"), a.totalV)};
    r.secoes.push_back(outros);

    SubRelatorio contas;
    contas.titulo = QStringLiteral("CONTAS DE RECEITA");
    contas.colunas = colunasConta();
    Grupo gr;
    gr.manterJunto = false;
    // Amounts are printed as stored here, without the sign change applied to type 2 rows in the
    // first section.
    for (const LinhaReceitaOC &l : a.receitaOutros)
        gr.linhas.push_back(Linha{{tx(l.codre), tx(l.nomre), vl(l.totalrec)}});
    contas.grupos = {gr};
    // VI closes this section's own rows, while VII also takes in V from the previous section; both
    // values come ready from the model.
    contas.resumo = {total(3, 1, QStringLiteral("VI - TOTAL DAS CONTAS DE RECEITA"), a.totalVI),
                     total(3, 1, QStringLiteral("VII - OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA (V + VI)"),
                           a.totalVII, true)};
    r.secoes.push_back(contas);
    return r;
}

Relatorio RelatorioDivida(const AnexoDivida &a)
{
    Relatorio r = base(kTituloRGF4, a.entidade);
    SubRelatorio s;
    s.colunas = {Coluna{QStringLiteral("CONTA CONTÁBIL"), 1.8}, Coluna{QStringLiteral("DESCRIÇÃO"), 5},
                 Coluna{QStringLiteral("VALOR CONTÁBIL"), 1.6, Alinhamento::Direita}};
    for (const GrupoDivida &g : a.grupos) {
        Grupo grupo;
        grupo.manterJunto = false;
        // The group total appears twice, here in the header and again in the footer, both read
        // from g.total.
        grupo.cabecalho = Linha{{tx(QStringLiteral("GRUPO: ")), tx(g.titulo), vl(g.total)}, true, true};
        for (const LinhaDivida &l : g.linhas)
            grupo.linhas.push_back(Linha{{tx(l.balco), tx(l.titco), vl(l.saldo)}});
        grupo.rodape = Linha{{tx(QStringLiteral("TOTAL GRUPO: ")), tx(g.titulo), vl(g.total)}, true};
        s.grupos.push_back(grupo);
    }
    // The net debt prints whatever groups have rows.
    s.resumo.push_back(total(3, 1, QStringLiteral("TOTAL III = I - II"), a.totalGeral, true));
    // These two lines are added only when the model reports an insufficiency; otherwise the net
    // debt is the last line of the annex.
    if (a.insuficiencia()) {
        s.resumo.push_back(total(3, 1, QStringLiteral("Insuficiência Financeira:"), a.insuficienciaFinanceira()));
        s.resumo.push_back(total(3, 1, QStringLiteral("TOTAL:"), a.totalInsuficiencia()));
    }
    r.secoes.push_back(s);
    return r;
}

Relatorio RelatorioRREO4(const AnexoRREO4 &a)
{
    // Built without base(): this annex sets a period from the model's date range and leaves the
    // entity name to the caller.
    Relatorio r;
    r.titulo = kTituloRREO4;
    r.periodo = TextoPeriodo(a.parametros.dtIni, a.parametros.dtFim);

    SubRelatorio d;
    d.titulo = QStringLiteral("TOTAL DAS DESPESAS DE CAPITAL");
    d.colunas = {Coluna{QStringLiteral("Natureza"), 1.9}, Coluna{QStringLiteral("Descrição"), 4.8},
                 Coluna{QStringLiteral("Valor Liquidado"), 1.6, Alinhamento::Direita}};
    // One group per expense type, with the type name as header and its subtotal as footer. With no
    // types, the section still prints TOTAL I.
    for (const TipoDespCapital &t : a.despesa) {
        Grupo g;
        g.manterJunto = false;
        g.cabecalho = Linha{{tx(t.tipo), tx({}), tx({})}, true};
        for (const LinhaDespCapital &l : t.linhas)
            g.linhas.push_back(Linha{{tx(l.catec), tx(l.nome), vl(l.valorliq)}});
        g.rodape = total(3, 1, QStringLiteral("SUBTOTAL"), t.subtotal);
        d.grupos.push_back(g);
    }
    d.resumo = {total(3, 1, QStringLiteral("TOTAL I"), a.totalI, true)};
    r.secoes.push_back(d);

    SubRelatorio rec;
    rec.titulo = QStringLiteral("RECEITA DE OPERAÇÕES DE CRÉDITO");
    rec.colunas = {Coluna{QStringLiteral("Código da Receita"), 1.9}, Coluna{QStringLiteral("Nome da Receita"), 4.8},
                   Coluna{QStringLiteral("Valor Arrecadado"), 1.6, Alinhamento::Direita}};
    Grupo g;
    g.manterJunto = false;
    for (const LinhaReceitaAnexo &l : a.receita.linhas)
        g.linhas.push_back(Linha{{tx(l.codre), tx(l.nomre), vl(l.totalrec)}});
    rec.grupos = {g};
    // The excess line is printed unconditionally, with whatever value the model holds, including
    // zero.
    rec.resumo = {total(3, 1, QStringLiteral("TOTAL II"), a.totalII),
                  total(3, 1, QStringLiteral("Operações de Crédito que excederam as despesas de capital"), a.excesso,
                        true)};
    r.secoes.push_back(rec);
    return r;
}

} // namespace qorva::relatorios
