/*
 * Lays out calculated annex figures as printable reports. Each public function starts a report
 * with its title and period, then appends sections in printing order; small helpers build the
 * revenue, source and expenditure sections that several annexes share. A section holds its
 * columns, one or more groups of lines with an optional heading and footer, and closing summary
 * lines. Totals, limits and percentages come ready from the calculation and are not added up again
 * here, so a wrong sum has to be traced there.
 */
#include "RelatoriosAnexos.h"

namespace qorva::relatorios {

using namespace relatorio;

namespace {

// Short names for the three kinds of cell: text, amount and percentage. They keep the line tables
// below readable.
Celula tx(const QString &t) { return Celula::deTexto(t); }
Celula vl(const Decimal &v) { return Celula::deValor(v); }
Celula pc(const Decimal &v) { return Celula::dePercentual(v); }

// A label in the description column with its amount.
Linha rotulo(const QString &texto, std::optional<Celula> valor = std::nullopt, bool negrito = false,
             bool faixa = false)
{
    // The empty first cell moves the text to the second column, so this suits sections whose
    // second column is a description. Without an amount the line has two cells only. Two-column
    // sections must build their lines directly, or the text would land under the amounts.
    Linha l{{tx({}), tx(texto)}, negrito, faixa};
    if (valor)
        l.celulas.push_back(*valor);
    return l;
}

// Sets only what depends on the annex and its dates; the rest of the header is left to the caller.
Relatorio base(const QString &titulo, const ParametrosAnexo &p)
{
    Relatorio r;
    r.titulo = titulo;
    r.periodo = TextoPeriodo(p.dtIni, p.dtFim);
    return r;
}

SubRelatorio secaoReceita(const QString &titulo, const BaseReceitaAnexo &b, const QString &rotuloSubtotal,
                          const QString &rotuloParcela)
{
    SubRelatorio s;
    s.titulo = titulo;
    s.colunas = {Coluna{QStringLiteral("Código da Receita"), 1.7}, Coluna{QStringLiteral("Nome da Receita"), 5},
                 Coluna{QStringLiteral("Valor Arrecadado"), 1.6, Alinhamento::Direita}};
    Grupo g;
    for (const LinhaReceitaAnexo &l : b.linhas)
        g.linhas.push_back(Linha{{tx(l.codre), tx(l.nomre), vl(l.totalrec)}});
    g.rodape = rotulo(rotuloSubtotal, vl(b.subtotal), true);
    g.manterJunto = false;
    s.grupos = {g};
    s.resumo = {rotulo(rotuloParcela, vl(b.parcela), true, true)};
    return s;
}

// The footer label is fixed, as this is the second section of each annex that uses it. A second
// call within one report would print another TOTAL II.
SubRelatorio secaoFonte(const QString &titulo, const ReceitaFonteAnexo &f)
{
    SubRelatorio s;
    s.titulo = titulo;
    s.colunas = {Coluna{QStringLiteral("Código F.R."), 1.7}, Coluna{QStringLiteral("Nome da Receita (2º Nível)"), 5},
                 Coluna{QStringLiteral("Valor Arrecadado"), 1.6, Alinhamento::Direita}};
    Grupo g;
    for (const LinhaFonteAnexo &l : f.linhas)
        g.linhas.push_back(Linha{{tx(l.foncodigo), tx(l.nome2), vl(l.totalrec)}});
    g.rodape = rotulo(QStringLiteral("TOTAL II"), vl(f.total), true);
    g.manterJunto = false;
    s.grupos = {g};
    return s;
}

// The summary is left empty for the caller to extend. With comValor false the footer carries its
// label without an amount, which suits a section that prints the same total in its summary.
SubRelatorio secaoDespesa(const QString &titulo, const DespesaAnexo &d, const QString &rotuloTotal,
                          bool comValor = true)
{
    SubRelatorio s;
    s.titulo = titulo;
    s.colunas = {Coluna{QStringLiteral("Código F.R."), 1.7}, Coluna{QStringLiteral("Subfunção"), 5},
                 Coluna{QStringLiteral("Valor Liquidado"), 1.6, Alinhamento::Direita}};
    Grupo g;
    for (const LinhaDespesaAnexo &l : d.linhas)
        g.linhas.push_back(Linha{{tx(l.foncodigo), tx(l.subfuncao), vl(l.valorliq)}});
    g.rodape = comValor ? rotulo(rotuloTotal, vl(d.total), true) : rotulo(rotuloTotal, std::nullopt, true);
    g.manterJunto = false;
    s.grupos = {g};
    return s;
}

// The applied value and its share under the TOTAL III line.
void aplicacao(std::vector<Linha> &resumo, const QString &total, const Decimal &valor, const Decimal &percentual)
{
    // The heading line has no amount; the two lines below it carry the figures. Lines are appended
    // in printing order, so this has to come after the deductions.
    resumo.push_back(rotulo(total, std::nullopt, true, true));
    resumo.push_back(rotulo(QStringLiteral("Valor Aplicado"), vl(valor), true));
    resumo.push_back(rotulo(QStringLiteral("% de Aplicação"), pc(percentual), true));
}

void deducoesEnsino(std::vector<Linha> &resumo, const DeducoesEnsino &d, const QString &rotuloRendimentos,
                    const QString &total)
{
    resumo.push_back(rotulo(d.rotuloFundeb, vl(d.linhaFundeb)));
    resumo.push_back(rotulo(QStringLiteral("SUBTOTAL II"), vl(d.subtotalII), true));
    resumo.push_back(rotulo(rotuloRendimentos, vl(d.despLiqRendim)));
    resumo.push_back(rotulo(QStringLiteral("SUBTOTAL III"), vl(d.subtotalIII), true));
    aplicacao(resumo, total, d.valorAplicado, d.percentual);
}

} // namespace

Relatorio RelatorioAnexo3(const AnexoSaude &a, const ParametrosAnexo &p)
{
    Relatorio r = base(kTituloAnexo3, p);
    r.secoes.push_back(
        secaoReceita(QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO ASPS, A PARTIR DAS CONTAS"), a.receita,
                     QStringLiteral("SUBTOTAL"),
                     QStringLiteral("TOTAL I - BASE DA RECEITA DA SAÚDE (ASPS) - 15% DA RECEITA")));
    r.secoes.push_back(secaoFonte(
        QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DA SAÚDE (ASPS) A PARTIR DOS RECURSOS VINCULADOS"),
        a.receitaFonte));
    SubRelatorio d = secaoDespesa(
        QStringLiteral("CÁLCULO DA DESPESA CONSTITUCIONAL COM SAÚDE (ASPS), POR RECURSO VINCULADO"), a.despesa,
        QStringLiteral("SUBTOTAL I"));
    d.resumo.push_back(rotulo(QStringLiteral("DEDUÇÕES"), std::nullopt, true));
    d.resumo.push_back(rotulo(QStringLiteral("(-) Gastos com Aposentadorias e Pensões"), vl(a.gastosAposen)));
    d.resumo.push_back(rotulo(QStringLiteral("SUBTOTAL II"), vl(a.subtotalII), true));
    d.resumo.push_back(rotulo(QStringLiteral("(-) Despesa Liquidada com Rendimentos das ASPS"), vl(a.despLiqRendiASPS)));
    d.resumo.push_back(rotulo(QStringLiteral("SUBTOTAL III"), vl(a.subtotalIII), true));
    aplicacao(d.resumo, QStringLiteral("TOTAL III - GASTOS CONSTITUCIONAIS COM SAÚDE (ASPS)"), a.valorAplicado,
              a.percentual);
    // push_back stores a copy, so the summary must be complete by now: lines added to d afterwards
    // would not be printed.
    r.secoes.push_back(d);
    return r;
}

// Has the same three sections as annex III, with the deductions taken from the helper shared with
// annex II.
Relatorio RelatorioAnexo1(const AnexoEnsino1 &a, const ParametrosAnexo &p)
{
    Relatorio r = base(kTituloAnexo1, p);
    r.secoes.push_back(secaoReceita(
        QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DA EDUCAÇÃO (MDE+FUNDEB), A PARTIR DAS CONTAS"),
        a.receita, QStringLiteral("SUBTOTAL"),
        QStringLiteral("TOTAL I - BASE DA RECEITA EDUCAÇÃO (MDE+FUNDEB) - 25% DA RECEITA AJUSTADA")));
    r.secoes.push_back(secaoFonte(QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DA EDUCAÇÃO (MDE+FUNDEB) "
                                                 "A PARTIR DOS RECURSOS VINCULADOS"),
                                  a.receitaFonte));
    SubRelatorio d = secaoDespesa(
        QStringLiteral("CÁLCULO DA DESPESA CONSTITUCIONAL COM EDUCAÇÃO (MDE+FUNDEB), POR RECURSO VINCULADO"), a.despesa,
        QStringLiteral("SUBTOTAL I"));
    deducoesEnsino(d.resumo, a.deducoes,
                   QStringLiteral("(-) Despesa liquidada com rendimentos de aplicação financeira da MDE e do FUNDEB"),
                   QStringLiteral("TOTAL III - GASTOS CONSTITUCIONAIS COM EDUCAÇÃO (MDE+FUNDEB)"));
    r.secoes.push_back(d);
    return r;
}

Relatorio RelatorioAnexo2(const AnexoEnsino2 &a, const ParametrosAnexo &p)
{
    Relatorio r = base(kTituloAnexo2, p);
    r.secoes.push_back(
        secaoReceita(QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO FUNDEB, A PARTIR DAS CONTAS"),
                     a.receita, QStringLiteral("SUBTOTAL"),
                     QStringLiteral("TOTAL I - BASE DA RECEITA DO FUNDEB - 20% DA RECEITA AJUSTADA")));
    r.secoes.push_back(secaoFonte(
        QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO FUNDEB A PARTIR DOS RECURSOS VINCULADOS"),
        a.receitaFonte));
    SubRelatorio d =
        secaoDespesa(QStringLiteral("CÁLCULO DA DESPESA CONSTITUCIONAL COM FUNDEB, POR RECURSO VINCULADO"), a.despesa,
                     QStringLiteral("SUBTOTAL I"));
    deducoesEnsino(d.resumo, a.deducoes,
                   QStringLiteral("(-) Despesa liquidada com rendimentos de aplicação financeira do FUNDEB"),
                   QStringLiteral("TOTAL III - GASTOS CONSTITUCIONAIS COM O FUNDEB"));
    r.secoes.push_back(d);

    r.secoes.push_back(secaoReceita(QStringLiteral("BASE DE CÁLCULO PARA APLICAÇÃO DOS 60% DOS RECURSOS DO FUNDEB"),
                                    a.receita60, QStringLiteral("TOTAL IV"),
                                    QStringLiteral("BASE DA RECEITA - 60% DO RETORNO DO FUNDEB")));
    // The last argument keeps the amount out of the TOTAL V footer, because the summary prints
    // that same total as the applied value.
    SubRelatorio magisterio = secaoDespesa(QStringLiteral("APLICAÇÃO DOS RECURSOS DO FUNDEB DESTINADA AO PAGAMENTO DOS "
                                                          "PROFISSIONAIS DO MAGISTÉRIO - EXERCÍCIO ATUAL"),
                                           a.despesa60, QStringLiteral("TOTAL V"), false);
    magisterio.resumo.push_back(rotulo(QStringLiteral("Valor Aplicado"), vl(a.despesa60.total), true));
    magisterio.resumo.push_back(rotulo(QStringLiteral("% de Aplicação"), pc(a.percentual60), true));
    r.secoes.push_back(magisterio);

    SubRelatorio anterior;
    anterior.titulo = QStringLiteral("BASE DE CÁLCULO DO SUPERÁVIT DO FUNDEB - EXERCÍCIO ANTERIOR");
    // Two columns instead of three. The description is as wide as the first two columns of the
    // other sections together, 1.7 + 5 = 6.7, so the amounts keep the same position down the page.
    anterior.colunas = {Coluna{QStringLiteral("Descrição"), 6.7},
                        Coluna{QStringLiteral("Valor Contábil"), 1.6, Alinhamento::Direita}};
    Grupo g;
    const QString ano = QString::number(a.anoAnterior);
    // Built without rotulo, whose empty first cell would push the text into the amount column. The
    // year is the one the calculation reports, so 2023 gives "Exercício de 2023".
    g.linhas.push_back(Linha{{tx(QStringLiteral("Rendimentos do FUNDEB - Exercício de ") + ano), vl(a.rendimentosAnt)}});
    g.linhas.push_back(Linha{{tx(QStringLiteral("Plus do FUNDEB - Exercício de ") + ano), vl(a.plusAnt)}});
    g.rodape = Linha{{tx(QStringLiteral("TOTAL VI")), vl(a.totalVI)}, true};
    anterior.grupos = {g};
    anterior.resumo = {
        Linha{{tx(QStringLiteral("LIMITE PARA APLICAÇÃO NO 1º TRIMESTRE DO EXERCÍCIO SEGUINTE: 5%")), vl(a.limite)},
              true,
              true}};
    r.secoes.push_back(anterior);

    r.secoes.push_back(secaoDespesa(
        QStringLiteral("DESPESAS LIQUIDADAS COM RECURSOS DO SUPERÁVIT DO FUNDEB - EXERCÍCIO ATUAL"), a.despesaSuperavit,
        QStringLiteral("TOTAL VII")));
    return r;
}

// Prints two checks: first the monthly pay against the maximum for one councillor, then the total
// remuneration against a share of the municipality's revenue. The sections in between show the
// revenue and expenditure behind the second check.
Relatorio RelatorioAnexo5(const AnexoVereadores &a, const ParametrosAnexo &p)
{
    Relatorio r = base(kTituloAnexo5, p);

    SubRelatorio meses;
    meses.titulo = QStringLiteral("VERIFICAÇÃO DO LIMITE LEGAL CONFORME DISPOSTO NO INCISO VI DO ARTIGO 29 DA CF");
    meses.colunas = {Coluna{QStringLiteral("Mês"), 1.4},
                     Coluna{QStringLiteral("Subsídio Dep. Estadual RS (A)"), 1.7, Alinhamento::Direita},
                     Coluna{QStringLiteral("Subsídio Máximo Vereador (B)"), 1.7, Alinhamento::Direita},
                     Coluna{QStringLiteral("Subsídio Fixado - Vereador / 13º"), 1.8, Alinhamento::Direita},
                     Coluna{QStringLiteral("Excesso ao Subsídio Máximo (D)"), 1.8, Alinhamento::Direita}};
    Grupo g;
    // Works as a second row of column titles. It completes the fixed pay column with its letter C,
    // gives the condition for column D, and shows the legend of the band found by the calculation
    // under the maximum.
    g.cabecalho = Linha{{tx({}), tx({}), tx(a.faixa.legenda), tx(QStringLiteral("subsídio (C)")),
                         tx(QStringLiteral("[C > B]"))},
                        true};
    for (const MesAnexo5 &m : a.meses)
        g.linhas.push_back(Linha{{tx(m.mes), vl(m.a), vl(m.b), vl(m.c), vl(m.d)}});
    meses.grupos = {g};
    r.secoes.push_back(meses);

    SubRelatorio receita;
    receita.titulo = QStringLiteral("RECEITA DO MUNICÍPIO - BASE DE CÁLCULO DO INCISO VII DO ARTIGO 29 DA CF");
    receita.colunas = {Coluna{QStringLiteral("Código da Receita"), 1.7}, Coluna{QStringLiteral("Nome da Receita"), 5},
                       Coluna{QStringLiteral("Valor Arrecadado"), 1.6, Alinhamento::Direita}};
    for (const LinhaReceitaMunicipio &l : a.receita) {
        // A new group starts when the title differs from that of the last group, so the lines must
        // arrive sorted by type: titles X, X, Y, X would print three groups, X twice. The test for
        // an empty list comes first because back() needs an element. Index 1 is where rotulo puts
        // the text, so a change to that helper affects this comparison.
        if (receita.grupos.empty() || receita.grupos.back().cabecalho.celulas[1].texto != l.tipoTitulo) {
            Grupo t;
            t.cabecalho = rotulo(l.tipoTitulo, std::nullopt, true);
            t.manterJunto = false;
            receita.grupos.push_back(t);
        }
        receita.grupos.back().linhas.push_back(Linha{{tx(l.codre), tx(l.nomre), vl(l.totalrec)}});
    }
    // The FUNDEB loss stands between subtotal and total, so a reader can follow the step from one
    // to the other.
    receita.resumo = {rotulo(QStringLiteral("SUBTOTAL"), vl(a.totalRec), true),
                      rotulo(QStringLiteral("(+) Perda com o FUNDEB"), vl(a.perdaFundeb)),
                      rotulo(QStringLiteral("TOTAL I - RECEITA TOTAL DO MUNICÍPIO"), vl(a.totalI), true, true)};
    r.secoes.push_back(receita);

    // Builds the two remuneration lists, current expenditure and unprocessed commitments, which
    // differ only in texts and figures. Their first two columns again add up to 6.7 (1.9 + 4.8).
    auto remuneracao = [&](const QString &titulo, const std::vector<LinhaRemuneracao> &linhas, const QString &total,
                           const Decimal &soma) {
        SubRelatorio s;
        s.titulo = titulo;
        s.colunas = {Coluna{QStringLiteral("Natureza da Despesa"), 1.9}, Coluna{QStringLiteral("Especificação"), 4.8},
                     Coluna{QStringLiteral("Valor Liquidado"), 1.6, Alinhamento::Direita}};
        Grupo gr;
        for (const LinhaRemuneracao &l : linhas)
            gr.linhas.push_back(Linha{{tx(l.catecsub), tx(l.nome), vl(l.totalliq)}});
        gr.rodape = rotulo(total, vl(soma), true);
        s.grupos = {gr};
        return s;
    };
    r.secoes.push_back(remuneracao(QStringLiteral("REMUNERAÇÃO DOS VEREADORES"), a.despesa,
                                   QStringLiteral("TOTAL II - CONTAS DE DESPESA"), a.totalDespesa));
    SubRelatorio restos = remuneracao(QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS"), a.restos,
                                      QStringLiteral("TOTAL III - RESTOS A PAGAR NÃO PROCESSADOS"), a.totalRestos);
    // The sum of both lists closes the second one. The same field is printed again in the limit
    // section, so the two places agree.
    restos.resumo = {rotulo(QStringLiteral("TOTAL DA REMUNERAÇÃO DOS VEREADORES (II + III)"), vl(a.totalRemuneracao),
                            true, true)};
    r.secoes.push_back(restos);

    SubRelatorio limite;
    limite.titulo = QStringLiteral("VERIFICAÇÃO DO LIMITE LEGAL CONFORME DISPOSTO NO INCISO VII DO ARTIGO 29 DA CF");
    // The columns have no titles because each line explains itself; the widths still line up with
    // the sections above.
    limite.colunas = {Coluna{{}, 6.7}, Coluna{{}, 1.6, Alinhamento::Direita}};
    Grupo v;
    // Revenue comes from receitaTotal, a field separate from the totalI printed above. The
    // percentage is entered as finished text with its sign added here, unlike the "% de Aplicação"
    // lines, which use a percentage cell.
    v.linhas = {
        Linha{{tx(QStringLiteral("Receita Total do Município")), vl(a.receitaTotal)}},
        Linha{{tx(QStringLiteral("Limite Legal - inciso VII do art. 29 da Constituição Federal (5% s/ Receita Total "
                                 "do Município) ")),
               vl(a.limite)}},
        Linha{{tx(QStringLiteral("Total da Remuneração dos Vereadores")), vl(a.totalRemuneracao)}},
        Linha{{tx(QStringLiteral(
                   "Percentual Total da Remuneração de Vereadores sobre a Receita Total do Município")),
               tx(FormataPercentual(a.percentual) + QLatin1Char('%'))},
              true}};
    limite.grupos = {v};
    r.secoes.push_back(limite);
    return r;
}

} // namespace qorva::relatorios
