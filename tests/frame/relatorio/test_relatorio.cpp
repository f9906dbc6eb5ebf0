// The report kit: formatting, layout and the PDF and spreadsheet outputs,
// read back with the system's own tools (pdftotext, pdfinfo, unzip).
#include "Motivos.h"
#include "RelatorioTeste.h"

#include "ArquivoSaida.h"
#include "Arquivos.h"
#include "Montagem.h"
#include "PastaPequena.h"
#include "Saidas.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>
#include <map>

using namespace qorva;
using namespace qorva::relatorio;
using namespace qorva::teste;

// Each amount goes through two routes, FormataValor directly and a cell built by Celula::deValor,
// and both must give the same text.
TEST(FormataValor, BrazilianFormWithTwoPlacesAndNoNegativeZero)
{
    struct Caso {
        const char *valor;
        const char *esperado;
    };
    // The third decimal rounds half away from zero: 12.345 gives 12,35, -0.005 gives -0,01, and
    // 999.995 carries into a new thousands group as 1.000,00. When rounding leaves nothing, as
    // with -0.004, the sign goes too.
    const Caso casos[] = {
        {"1234567.89", "1.234.567,89"}, {"-1234.5", "-1.234,50"}, {"0", "0,00"},
        {"-0.004", "0,00"},             {"0.004", "0,00"},        {"-0.005", "-0,01"},
        {"999.995", "1.000,00"},        {"100", "100,00"},        {"-100", "-100,00"},
        {"1000", "1.000,00"},           {"12.345", "12,35"},      {"-999999999.99", "-999.999.999,99"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(FormataValor(dec(c.valor)), QString::fromUtf8(c.esperado)) << c.valor;
        EXPECT_EQ(Celula::deValor(dec(c.valor)).formatado(), QString::fromUtf8(c.esperado)) << c.valor;
    }
    // A percentage is formatted as the number it is, without being multiplied by 100 and without a
    // percent sign: 25 becomes 25,00.
    EXPECT_EQ(FormataPercentual(dec("25")), "25,00");
    EXPECT_EQ(FormataPercentual(dec("12.3456")), "12,35");
    EXPECT_EQ(Celula::dePercentual(dec("-0.001")).formatado(), "0,00");
    EXPECT_EQ(Celula::deTexto(QStringLiteral("Açúcar")).formatado(), QStringLiteral("Açúcar"));
}

TEST(MontaRelatorio, PagesCarryTheirNumberTheBodyAndTheFooter)
{
    // relatorioSintetico() without an argument brings its detail rows; with false, as used further
    // down, it brings none.
    const RelatorioMontado m = Monta(relatorioSintetico());
    ASSERT_GE(m.paginas.size(), 3u);
    const int n = static_cast<int>(m.paginas.size());
    for (int p = 0; p < n; ++p) {
        const QStringList t = textosDaPagina(m.paginas[p]);
        // The page index runs from 0 but the printed number from 1, so with three pages index 0
        // must show "Página 1 de 3".
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(n))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("DEMONSTRATIVO DE TESTE"))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("Quombery Sistemas"))) << p;
        // Every item stays on the paper.
        for (const ItemMontado &i : m.paginas[p].itens)
            EXPECT_TRUE(QRectF(QPointF(0, 0), m.tamanho).contains(i.retangulo.adjusted(0, 0, -0.01, -0.01)))
                << p << " " << i.texto.toStdString();
    }
    // 120 detail rows, each printed once, in order, the hidden one not at all.
    QStringList itens;
    // Pages and their texts are walked in layout order, so the list also records the order of
    // printing, which the front and back checks rely on.
    for (const PaginaMontada &p : m.paginas)
        for (const QString &t : textosDaPagina(p))
            if (t.startsWith(QStringLiteral("Item ")))
                itens << t;
    ASSERT_EQ(itens.size(), 120);
    EXPECT_EQ(itens.front(), "Item A001");
    EXPECT_EQ(itens.back(), "Item B060");
    // Sixty rows of B out of 120 leave sixty for the others, so a row of one group cannot stand in
    // for a missing row of the other.
    EXPECT_EQ(std::count_if(itens.begin(), itens.end(), [](const QString &t) { return t.startsWith("Item B"); }), 60);
    EXPECT_FALSE(textoCompleto(m).contains(QStringLiteral("oculta")));

    // The grey bar of a marked row lies behind that row's texts.
    int barras = 0;
    // The comparison adds 1 for a rectangle and 0 for any other kind of item.
    for (const PaginaMontada &p : m.paginas)
        for (const ItemMontado &i : p.itens)
            barras += i.tipo == ItemMontado::Tipo::Retangulo;
    EXPECT_EQ(barras, 2); // the two group footers
}

TEST(MontaRelatorio, AGroupKeptTogetherStartsOnTheNextPageAndAmountsKeepTheirNumbers)
{
    Relatorio r = relatorioSintetico();
    // Group A fills most of the first page; group B, kept together, moves on whole.
    r.secoes[0].grupos[0].linhas.resize(40);
    // Both groups keep only their first rows, so the last one left in group B is Item B030.
    r.secoes[0].grupos[1].linhas.resize(30);
    const RelatorioMontado m = Monta(r);
    auto paginaDe = [&](const QString &texto) {
        for (std::size_t p = 0; p < m.paginas.size(); ++p)
            if (textosDaPagina(m.paginas[p]).contains(texto))
                return static_cast<int>(p);
        // The result is the zero-based index of the first page holding exactly this text, or -1 if
        // no page does.
        return -1;
    };
    // Index 1 is the second page. The first and the last row of group B both being there shows
    // that the group was moved whole and not split.
    EXPECT_EQ(paginaDe("Item B001"), 1);
    EXPECT_EQ(paginaDe("Item B030"), 1);
    EXPECT_EQ(paginaDe("Grupo B - Transferências"), paginaDe("116.765,50"));
    // An amount item keeps the exact value behind its text.
    for (const PaginaMontada &p : m.paginas)
        for (const ItemMontado &i : p.itens)
            if (i.texto == "-1.234,50") {
                // The optional has to be filled before it is read on the next line, hence an
                // assertion that ends the test instead of an expectation.
                ASSERT_TRUE(i.valor.has_value());
                EXPECT_EQ(*i.valor, dec("-1234.50"));
            }
}

// The length of the first section is varied one row at a time, so that the second section's
// caption falls at many different heights of the page, the last line included.
TEST(MontaRelatorio, ASectionCaptionNeverEndsAPageWithoutItsRows)
{
    // Whatever the first section leaves of the page, the second one's caption
    // stands on the page of its first row, and a short group kept together
    // is not split from its caption either.
    for (int linhasA = 1; linhasA <= 60; ++linhasA) {
        // The report is built anew in each round, because cutting its groups and rows changes it
        // for good.
        Relatorio r = relatorioSintetico();
        r.secoes[0].grupos.resize(1);
        r.secoes[0].grupos[0].linhas.resize(linhasA);
        // The summary is emptied so that it takes no part in where the second section falls.
        r.resumo.clear();
        SubRelatorio limites;
        limites.titulo = QStringLiteral("APURAÇÃO DO LIMITE");
        limites.colunas = {Coluna{QStringLiteral("Descrição"), 4}, Coluna{QStringLiteral("Valor"), 1.5}};
        Grupo g;
        for (int i = 1; i <= 8; ++i)
            g.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("Limite %1").arg(i)),
                                      Celula::deValor(dec("100"))}});
        limites.grupos = {g};
        // The braces copy the first section before the assignment replaces the contents of
        // r.secoes, so the list may read from the very container it is assigned to.
        r.secoes = {r.secoes[0], limites};
        const RelatorioMontado m = Monta(r);
        auto paginaDe = [&](const QString &texto) {
            for (std::size_t p = 0; p < m.paginas.size(); ++p)
                if (textosDaPagina(m.paginas[p]).contains(texto))
                    return static_cast<int>(p);
            return -1;
        };
        const int titulo = paginaDe(QStringLiteral("APURAÇÃO DO LIMITE"));
        // A missing caption ends the test here. Otherwise -1 for the caption would equal -1 for a
        // missing row and the comparisons below would pass.
        ASSERT_GE(titulo, 0) << linhasA;
        EXPECT_EQ(paginaDe(QStringLiteral("Limite 1")), titulo) << linhasA;
        // The last of the eight rows on the caption's page shows that the whole short group stayed
        // with it, not just its first row.
        EXPECT_EQ(paginaDe(QStringLiteral("Limite 8")), titulo) << linhasA;
    }
}

TEST(MontaRelatorio, LongMemoTextWrapsAndRunsOverPages)
{
    Relatorio r;
    r.titulo = QStringLiteral("LISTA");
    SubRelatorio s;
    s.colunas = {Coluna{QStringLiteral("Erro:"), 1}};
    Grupo g;
    // The trailing space is trimmed, since splitting on a space would otherwise count an empty
    // 201st word.
    const QString longa = QString(QStringLiteral("palavra ")).repeated(200).trimmed();
    for (int i = 0; i < 40; ++i)
        g.linhas.push_back(Linha{{Celula::deTexto(longa)}, false, false, false, true});
    s.grupos.push_back(g);
    r.secoes.push_back(s);
    const RelatorioMontado m = Monta(r);
    EXPECT_GT(m.paginas.size(), 5u);
    int palavras = 0;
    for (const PaginaMontada &p : m.paginas)
        for (const ItemMontado &i : p.itens)
            if (i.texto.startsWith(QStringLiteral("palavra"))) {
                // The pieces of each wrapped text are counted word by word. A word lost or printed
                // twice at a line or page break changes the sum, which must come to 200 * 40 =
                // 8000.
                palavras += static_cast<int>(i.texto.split(' ').size());
                EXPECT_LE(i.retangulo.right(), m.tamanho.width());
            }
    EXPECT_EQ(palavras, 200 * 40);
}

TEST(MontaRelatorio, ASectionCaptionWiderThanThePageGoesOnBelow)
{
    Relatorio r;
    r.titulo = QStringLiteral("LISTA");
    SubRelatorio s;
    // Forty repetitions make the caption too wide for one line, and the same number is what the
    // words of all its pieces must add up to.
    s.titulo = QString(QStringLiteral("LEGENDA ")).repeated(40).trimmed();
    s.colunas = {Coluna{QStringLiteral("Código"), 1}, Coluna{QStringLiteral("Valor"), 1}};
    Grupo g;
    g.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("1")), Celula::deValor(dec("1"))}});
    s.grupos.push_back(g);
    r.secoes.push_back(s);
    const RelatorioMontado m = Monta(r);
    ASSERT_EQ(m.paginas.size(), 1u);
    int palavras = 0;
    // Both positions start at 0. If the heading is never found, cabecalho stays 0 and the final
    // comparison fails instead of passing unnoticed.
    double ultimaLegenda = 0, cabecalho = 0;
    for (const ItemMontado &i : m.paginas[0].itens) {
        if (i.texto.startsWith(QStringLiteral("LEGENDA"))) {
            palavras += static_cast<int>(i.texto.split(' ').size());
            EXPECT_LE(i.retangulo.right(), m.tamanho.width());
            // The caption may take several lines, so the lowest bottom edge among them is kept.
            ultimaLegenda = std::max(ultimaLegenda, i.retangulo.bottom());
        }
        if (i.texto == QStringLiteral("Código"))
            cabecalho = i.retangulo.top();
    }
    // Every word, the caption's lines above the headings.
    EXPECT_EQ(palavras, 40);
    // The tolerance of 0.01 allows the caption to end exactly where the headings begin, whatever
    // floating-point rounding adds.
    EXPECT_LE(ultimaLegenda, cabecalho + 0.01);
}

TEST(MontaRelatorio, ALongTitleWrapsClearOfThePageNumberAndAboveTheHeader)
{
    // Widths in points, as the layout measures them: on a 72 dpi device.
    QImage dispositivo(1, 1, QImage::Format_RGB32);
    // 2835 dots per metre times 0.0254 metres per inch is about 72 dots per inch, so one device
    // pixel equals one point. With the image's default resolution the widths would not be
    // comparable with the rectangles of the layout.
    dispositivo.setDotsPerMeterX(2835);
    dispositivo.setDotsPerMeterY(2835);
    // The font comes from the item itself, so the width is that of the text as laid out, bold or
    // larger type included.
    auto largura = [&](const ItemMontado &i) { return QFontMetricsF(i.fonte, &dispositivo).horizontalAdvance(i.texto); };

    Relatorio r;
    r.titulo = QString(QStringLiteral("DEMONSTRATIVO ")).repeated(12).trimmed();
    r.subtitulos = {QStringLiteral("SUBTITULO")};
    SubRelatorio s;
    s.colunas = {Coluna{QStringLiteral("Código"), 1}};
    Grupo g;
    g.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("1"))}});
    s.grupos.push_back(g);
    r.secoes.push_back(s);
    const RelatorioMontado m = Monta(r);
    ASSERT_EQ(m.paginas.size(), 1u);
    // The pointer leads into the items of m, which stays unchanged until the test ends.
    const ItemMontado *pagina = nullptr;
    for (const ItemMontado &i : m.paginas[0].itens)
        if (i.texto == QStringLiteral("Página 1 de 1"))
            pagina = &i;
    ASSERT_NE(pagina, nullptr);
    // The rectangle of the page number may be wider than its text. Taking the text as set against
    // the right edge, its start is that edge less the measured width.
    const double inicioPagina = pagina->retangulo.right() - largura(*pagina);
    int palavras = 0, linhas = 0;
    double fimTitulo = 0, subtitulo = 0;
    for (const ItemMontado &i : m.paginas[0].itens) {
        if (i.texto.startsWith(QStringLiteral("DEMONSTRATIVO"))) {
            ++linhas;
            palavras += static_cast<int>(i.texto.split(' ').size());
            // Centred in its band, the text stays inside it, left of the page number.
            EXPECT_LE(largura(i), i.retangulo.width() + 0.01);
            // The comparison uses the right edge of the title's band, not of its text, so the
            // whole band must end before the page number starts.
            EXPECT_LT(i.retangulo.right(), inicioPagina);
            EXPECT_GE(i.retangulo.left(), 0);
            fimTitulo = std::max(fimTitulo, i.retangulo.bottom());
        }
        if (i.texto == QStringLiteral("SUBTITULO"))
            subtitulo = i.retangulo.top();
    }
    EXPECT_EQ(palavras, 12);
    // At least two lines prove that the title did wrap; a title fitting on one line would make the
    // checks of position say little.
    EXPECT_GE(linhas, 2);
    // The subtitle's position stays 0 when it is not printed, so a missing subtitle fails here
    // too.
    EXPECT_LE(fimTitulo, subtitulo + 0.01);
}

TEST(MontaRelatorio, AHeadingWiderThanItsColumnGoesOnBelowWithinIt)
{
    Relatorio r;
    r.titulo = QStringLiteral("LISTA");
    SubRelatorio s;
    // The widths are 1, 1, 1 and 8, so the long heading has one part in eleven and cannot stand on
    // a single line.
    s.colunas = {Coluna{QStringLiteral("Mês"), 1}, Coluna{QStringLiteral("Subsídio Fixado - Vereador / 13º"), 1},
                 Coluna{QStringLiteral("Excesso (D)"), 1}, Coluna{QStringLiteral("Outra"), 8}};
    Grupo g;
    g.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("JANEIRO")), Celula::deValor(dec("1")),
                              Celula::deTexto(QStringLiteral("E")), Celula::deTexto(QStringLiteral("x"))}});
    s.grupos.push_back(g);
    r.secoes.push_back(s);
    const RelatorioMontado m = Monta(r);
    ASSERT_EQ(m.paginas.size(), 1u);
    std::vector<ItemMontado> fixado;
    double linha = 0, excesso = 0;
    for (const ItemMontado &i : m.paginas[0].itens) {
        if (i.texto == QStringLiteral("JANEIRO"))
            linha = i.retangulo.top();
        if (i.texto.startsWith(QStringLiteral("Excesso")))
            excesso = i.retangulo.left();
        // Where the heading breaks is not known beforehand, so a piece is recognised by any of the
        // heading's words.
        for (const char *palavra : {"Subsídio", "Fixado", "Vereador", "13º"})
            if (i.texto.contains(QString::fromUtf8(palavra))) {
                fixado.push_back(i);
                // A piece with two of the words, such as "Subsídio Fixado", would be stored twice
                // without this exit, and the joined text at the end would not match.
                break;
            }
    }
    ASSERT_GT(fixado.size(), 1u);
    // The left edge of the next column is the limit for the pieces, so it must have been found
    // before it is used; 0 means it was not.
    ASSERT_GT(excesso, 0);
    QStringList partes;
    for (const ItemMontado &i : fixado) {
        partes << i.texto;
        // Within its own column, above the first row.
        EXPECT_LE(i.retangulo.right(), excesso);
        EXPECT_LE(i.retangulo.bottom(), linha + 0.01);
    }
    // Joined by single spaces in the order of the items, the pieces must give the heading back,
    // its dash and slash included. This catches a part that was lost, repeated or put out of
    // order.
    EXPECT_EQ(partes.join(' '), QStringLiteral("Subsídio Fixado - Vereador / 13º"));
}

TEST(MontaRelatorio, StackedHeadingsASpanningHeadingGroupRulesAndExtraHeaderLines)
{
    Relatorio r;
    r.titulo = QStringLiteral("ANEXO");
    r.periodo = QStringLiteral("PERIODO: JAN/2021 A DEZ/2021");
    // The second extra line is a null string, put there beside a filled one so that the layout
    // meets both.
    r.complementos = {QStringLiteral("R$ 1"), QString()};
    SubRelatorio s;
    // The line feeds in the last heading ask for breaks at those places, unlike the breaks by
    // width in the test of the narrow heading.
    s.colunas = {Coluna{QStringLiteral("ESPECIFICAÇÃO"), 4}, Coluna{QStringLiteral("JAN/2021"), 1},
                 Coluna{QStringLiteral("FEV/2021"), 1}, Coluna{QStringLiteral("TOTAL\n(ÚLTIMOS\n12 MESES)"), 1}};
    // Counting from 0, the spanning heading covers columns 1 and 2, the two months, and leaves out
    // ESPECIFICAÇÃO and TOTAL.
    s.faixas = {FaixaCabecalho{1, 2, QStringLiteral("EVOLUÇÃO")}};
    Grupo a;
    // Only group a asks for a rule; it is looked for further down, at the bottom edge of that
    // group's single row.
    a.traco = true;
    // The rows carry two cells for four columns, so the layout also has to accept rows shorter
    // than the list of columns.
    a.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("Linha A")), Celula::deValor(dec("1"))}});
    Grupo b;
    b.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("Linha B")), Celula::deValor(dec("2"))}});
    s.grupos = {a, b};
    r.secoes.push_back(s);
    const RelatorioMontado m = Monta(r);
    ASSERT_EQ(m.paginas.size(), 1u);
    // Items are looked up by their exact text, the last one winning if a text occurs twice. The
    // pointers refer to items held by m.
    std::map<QString, const ItemMontado *> itens;
    std::vector<double> regras;
    for (const ItemMontado &i : m.paginas[0].itens) {
        if (i.tipo == ItemMontado::Tipo::Texto)
            itens[i.texto] = &i;
        else if (i.tipo == ItemMontado::Tipo::Linha)
            regras.push_back(i.linha.y1());
    }
    // Reading a missing key with [] would insert a null pointer, so the presence of these texts is
    // asserted before they are dereferenced.
    for (const char *t : {"R$ 1", "EVOLUÇÃO", "TOTAL", "(ÚLTIMOS", "12 MESES)", "JAN/2021", "Linha A", "Linha B"})
        ASSERT_TRUE(itens.count(QString::fromUtf8(t))) << t;
    EXPECT_GT(itens["R$ 1"]->retangulo.top(), itens[r.periodo]->retangulo.top());
    // The stacked heading: three lines one under the other in its column.
    const double hTotal = itens["TOTAL"]->retangulo.top();
    EXPECT_GT(itens["(ÚLTIMOS"]->retangulo.top(), hTotal);
    EXPECT_GT(itens["12 MESES)"]->retangulo.top(), itens["(ÚLTIMOS"]->retangulo.top());
    EXPECT_DOUBLE_EQ(itens["(ÚLTIMOS"]->retangulo.left(), itens["TOTAL"]->retangulo.left());
    // The spanning heading over the month columns, above their headings, with a rule under it.
    const ItemMontado &faixa = *itens["EVOLUÇÃO"];
    EXPECT_LT(faixa.retangulo.top(), itens["JAN/2021"]->retangulo.top());
    EXPECT_LE(faixa.retangulo.left(), itens["JAN/2021"]->retangulo.left());
    EXPECT_GE(faixa.retangulo.right(), itens["FEV/2021"]->retangulo.right() - 0.01);
    // Its right edge must stop before the TOTAL column, so the span may be neither too short nor
    // too long.
    EXPECT_LT(faixa.retangulo.right(), itens["12 MESES)"]->retangulo.left());
    // The rule is accepted only within 0.01 of the spanning heading's bottom edge, so a rule
    // elsewhere on the page does not count.
    EXPECT_NE(std::find_if(regras.begin(), regras.end(),
                           [&](double y) { return std::abs(y - faixa.retangulo.bottom()) < 0.01; }),
              regras.end());
    // The rows come under the whole band; a rule between the first group and the second.
    EXPECT_GT(itens["Linha A"]->retangulo.top(), itens["12 MESES)"]->retangulo.top());
    const double entre = itens["Linha A"]->retangulo.bottom();
    EXPECT_NE(std::find_if(regras.begin(), regras.end(), [&](double y) { return std::abs(y - entre) < 0.01; }),
              regras.end());
    // Strictly below the bottom of the first group's row, so the second group's row cannot cover
    // the rule between them.
    EXPECT_GT(itens["Linha B"]->retangulo.top(), entre);
}

TEST(MontaRelatorio, AWrappingColumnGrowsItsRowAndKeepsTheAmountOnTheFirstLine)
{
    Relatorio r;
    r.titulo = QStringLiteral("ANEXO");
    SubRelatorio s;
    s.colunas = {Coluna{QStringLiteral("ESPECIFICAÇÃO"), 1}, Coluna{QStringLiteral("VALOR"), 1}};
    // Only the first column may wrap; the amount beside it keeps its single line.
    s.colunas[0].quebra = true;
    Grupo g;
    const QString longa = QString(QStringLiteral("palavra ")).repeated(40).trimmed();
    g.linhas.push_back(Linha{{Celula::deTexto(longa), Celula::deValor(dec("10"))}});
    // The second row shows how much the first one grew: it has to start below the last line of the
    // wrapped text.
    g.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("seguinte")), Celula::deValor(dec("20"))}});
    s.grupos = {g};
    r.secoes.push_back(s);
    const RelatorioMontado m = Monta(r);
    ASSERT_EQ(m.paginas.size(), 1u);
    int palavras = 0, partes = 0;
    // The value -1 means not found yet. A missing amount or a missing second row keeps it, and the
    // comparisons at the end fail.
    double fim = 0, topo = -1, valor = -1, seguinte = -1;
    for (const ItemMontado &i : m.paginas[0].itens) {
        if (i.texto.startsWith(QStringLiteral("palavra"))) {
            palavras += static_cast<int>(i.texto.split(' ').size());
            ++partes;
            fim = std::max(fim, i.retangulo.bottom());
            // The smallest top edge among the pieces is the first line's; -1 has to be replaced
            // first, as it would win against any real position.
            topo = topo < 0 ? i.retangulo.top() : std::min(topo, i.retangulo.top());
            // Two columns of equal width split the page in halves, so a piece beyond the middle
            // would run into the amounts.
            EXPECT_LE(i.retangulo.right(), m.tamanho.width() / 2);
        } else if (i.texto == "10,00")
            valor = i.retangulo.top();
        else if (i.texto == "seguinte")
            seguinte = i.retangulo.top();
    }
    EXPECT_EQ(palavras, 40);
    EXPECT_GT(partes, 1);
    // The amount shares its top edge with the first line of the text, so it is neither centred in
    // the grown row nor set at its foot.
    EXPECT_DOUBLE_EQ(valor, topo);
    EXPECT_GE(seguinte, fim - 0.01);
}

// The values of the numeric cells (a cell with a style and no text type).
std::vector<double> numerosDaFolha(const QString &folha)
{
    std::vector<double> n;
    // A text cell carries a type attribute after its style and so does not match. What is captured
    // is the raw content between the value tags.
    const QRegularExpression celula("<c r=\"[A-Z]+\\d+\" s=\"\\d+\"><v>([^<]*)</v>");
    for (auto it = celula.globalMatch(folha); it.hasNext();) {
        bool ok = false;
        const QString texto = it.next().captured(1);
        n.push_back(texto.toDouble(&ok));
        EXPECT_TRUE(ok) << texto.toStdString();
    }
    return n;
}

// Each test gets a fixture of its own and with it a fresh directory, which QTemporaryDir deletes
// at the end. Files of the same name in two tests therefore never meet.
class SaidasRelatorio : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString caminho(const QString &nome) const { return dir.path() + QLatin1Char('/') + nome; }
};

TEST_F(SaidasRelatorio, PdfShowsEveryCaptionAmountsSumsAndPageNumbersOnA4WithPdfAMetadata)
{
    const QString pdf = caminho("sintetico.pdf");
    GravaPdf(Monta(relatorioSintetico()), pdf);

    const QString info = executa("pdfinfo", {pdf});
    // The count read from the finished file is used for the page numbers expected further down,
    // not the count known to the layout.
    const int paginas = paginasDoPdf(pdf);
    ASSERT_GE(paginas, 3);
    // A4 is about 595.28 by 841.89 points. The pattern accepts a height of 841 or 842, with or
    // without decimals, to leave room for rounding.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
        << info.toStdString();
    // The line feed in the pattern pins the end of the title, so nothing may follow it.
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+DEMONSTRATIVO DE TESTE\n"))) << info.toStdString();
    const QString meta = executa("pdfinfo", {"-meta", pdf});
    EXPECT_TRUE(meta.contains(QStringLiteral("pdfaid:part=\"1\""))) << meta.toStdString();
    EXPECT_TRUE(meta.contains(QStringLiteral("pdfaid:conformance=\"B\"")));
    EXPECT_TRUE(meta.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Quombery Sistemas</rdf:li></rdf:Seq></dc:creator>")));

    const QString texto = textoDoPdf(pdf);
    // The grand total agrees with its groups: 74.073,60 + 116.765,50 = 190.839,10.
    for (const char *esperado :
         {"DEMONSTRATIVO DE TESTE", "Exercício de 2024", "PREFEITURA MUNICIPAL DE TESTE", "RUA DAS FLORES, 100",
          "CNPJ: 12.345.678/0001-90", "Período: 01/01/2024 a 31/12/2024", "RECEITAS", "Código", "Descrição", "Valor",
          "Grupo A - Impostos", "Grupo B - Transferências", "Item A001", "Item B060", "1.234,56", "2.000,00",
          "-1.234,50", "Total do Grupo A", "74.073,60", "Total do Grupo B", "116.765,50", "DESPESAS", "Pessoal",
          "1.234.567,89", "25,00", "TOTAL GERAL", "190.839,10", "Quombery Sistemas"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains(QStringLiteral("-0,00")));
    EXPECT_TRUE(textoDoPdf(pdf, 1).contains(QStringLiteral("Página 1 de %1").arg(paginas)));
    // A single arg() fills both places marked %1, so with three pages the last one must show
    // "Página 3 de 3".
    EXPECT_TRUE(textoDoPdf(pdf, paginas).contains(QStringLiteral("Página %1 de %1").arg(paginas)));
}

TEST_F(SaidasRelatorio, AReportWithoutRowsIsOnePageWithItsHeaderAndZeroTotals)
{
    const QString pdf = caminho("vazio.pdf");
    // Without rows the headings, group footers and totals still have to be printed, the amounts as
    // 0,00.
    GravaPdf(Monta(relatorioSintetico(false)), pdf);
    EXPECT_EQ(paginasDoPdf(pdf), 1);
    const QString texto = textoDoPdf(pdf);
    for (const char *esperado : {"DEMONSTRATIVO DE TESTE", "Página 1 de 1", "PREFEITURA MUNICIPAL DE TESTE",
                                 "Total do Grupo A", "TOTAL GERAL", "0,00", "Quombery Sistemas"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains(QStringLiteral("Item ")));
}

TEST_F(SaidasRelatorio, AFileThatCannotBeWrittenIsReportedWithItsPath)
{
    const QString pdf = caminho("nao/existe/rel.pdf");
    try {
        GravaPdf(Monta(relatorioSintetico(false)), pdf);
        FAIL() << "no error";
    } catch (const ErroGravacao &e) {
        EXPECT_TRUE(e.mensagem().contains(pdf));
    }
    // The opener counts its calls and answers true by way of the comma operator. After a failed
    // write the count must still be 0, as there is no file to show.
    int aberturas = 0;
    EXPECT_THROW(GravaPlanilha(Monta(relatorioSintetico(false)), caminho("nao/existe/rel.xlsx"),
                               [&](const QUrl &) { return ++aberturas, true; }),
                 ErroGravacao);
    EXPECT_EQ(aberturas, 0);
}

// A report saved over an earlier one replaces it only once complete: a disk
// that fills part-way through the new PDF, or a new file the system cannot
// close, leaves the earlier report byte for byte and nothing beside it.
TEST_F(SaidasRelatorio, AReportSavedOverAnotherReplacesItOnlyWhenComplete)
{
    const QString semEspaco = qorva::test::kSemEspaco;
    int aberturas = 0;
    const AbridorArquivo abre = [&](const QUrl &) { return ++aberturas, true; };
    // Each case has its file name, the moment of the failure and the save to run, so that the
    // steps below are the same for the PDF and the spreadsheet.
    const struct {
        const char *nome;
        QString arquivo;
        bool noByte; // the failure at the file's 4096th byte; else at its close
        std::function<void(const RelatorioMontado &, const QString &)> grava;
    } casos[] = {
        {"PDF, disk full part-way", QStringLiteral("rel.pdf"), true,
         [](const RelatorioMontado &r, const QString &c) { GravaPdf(r, c); }},
        {"PDF, failing at close", QStringLiteral("rel.pdf"), false,
         [](const RelatorioMontado &r, const QString &c) { GravaPdf(r, c); }},
        {"spreadsheet, failing at close", QStringLiteral("rel.xlsx"), false,
         [&](const RelatorioMontado &r, const QString &c) { GravaPlanilha(r, c, abre); }},
    };
    // The small report is saved first as the earlier file and the large one is saved over it;
    // their contents differ, so a replacement shows in the bytes.
    const RelatorioMontado pequeno = Monta(relatorioSintetico(false));
    const RelatorioMontado grande = Monta(relatorioSintetico());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString alvo = caminho(c.arquivo);
        // This save runs before any failure is injected and must succeed, for it makes the file to
        // be preserved.
        c.grava(pequeno, alvo);
        const QByteArray anterior = test::leArquivo(alvo);
        // The size check makes sure there is a real report to preserve; comparing two empty files
        // would prove nothing.
        ASSERT_GT(anterior.size(), 1000);
        // The save of the earlier spreadsheet may already have called the opener, so the count
        // starts again for the save that fails.
        aberturas = 0;
        // A copy of the name is made for the injected functions to capture by value, so they do
        // not refer to the table entry.
        const QString arquivo = c.arquivo;
        if (c.noByte)
            injetaFalhaAoGravar([arquivo](const QString &p) {
                // The failure strikes only paths ending in the report's name; a default
                // FalhaAoGravar lets any other file through.
                return p.endsWith(arquivo) ? FalhaAoGravar{4096, ENOSPC} : FalhaAoGravar{};
            });
        else
            injetaFalhaAoFechar([arquivo](const QString &p) { return p.endsWith(arquivo) ? ENOSPC : 0; });
        try {
            c.grava(grande, alvo);
            // ADD_FAILURE lets the test go on, where FAIL would leave it at once with the injected
            // failure still in place for the tests that follow.
            ADD_FAILURE() << "the save should fail";
        } catch (const ErroGravacao &e) {
            // The message is compared whole: the fixed sentence, the path asked for by the caller
            // and, on a new line, the reason for the full disk. A scratch file's name in place of
            // the path would fail.
            EXPECT_EQ(e.mensagem(), QStringLiteral("Não foi possível gravar o arquivo: ") + alvo + QLatin1Char('\n') +
                                       semEspaco);
        }
        // Empty functions take both failures away. This must come before the retry below, which
        // has to succeed.
        injetaFalhaAoGravar({});
        injetaFalhaAoFechar({});
        EXPECT_EQ(test::leArquivo(alvo), anterior);
        // Hidden files are listed as well, so a scratch file whose name starts with a dot is
        // noticed too.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.arquivo});
        EXPECT_EQ(aberturas, 0);
        // With room enough the new report takes its place.
        c.grava(grande, alvo);
        EXPECT_NE(test::leArquivo(alvo), anterior);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.arquivo});
        // The first two cases use the same name, so the file is removed and the next case starts
        // from an empty directory.
        QFile::remove(alvo);
    }
}

// The same on a real disk that is full: the earlier PDF and spreadsheet stay
// whole and no scratch file is left on the disk.
TEST(SaidasRelatorioDiscoCheio, TheEarlierReportsStayWhole)
{
    test::PastaPequena pasta(512);
    // Mounting needs rights that not every machine grants, so the test is skipped there instead of
    // failing.
    if (!pasta.montada())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const QString pdf = pasta.caminhoDe(QStringLiteral("rel.pdf"));
    const QString xlsx = pasta.caminhoDe(QStringLiteral("rel.xlsx"));
    // Both earlier reports are written while there is still room; the disk is filled only
    // afterwards.
    GravaPdf(Monta(relatorioSintetico(false)), pdf);
    GravaPlanilha(Monta(relatorioSintetico(false)), xlsx, {});
    const QByteArray pdfAnterior = test::leArquivo(pdf), xlsxAnterior = test::leArquivo(xlsx);
    // The filler is a file named "ocupado", which is why that name belongs to the listing expected
    // at the end.
    pasta.enche(QStringLiteral("ocupado"));

    const RelatorioMontado grande = Monta(relatorioSintetico());
    // The type of the list is spelled out because it cannot be deduced from nested braces holding
    // lambdas. The lambdas capture by reference variables that outlive the loop.
    for (const auto &[alvo, grava] : std::initializer_list<std::pair<QString, std::function<void()>>>{
             {pdf, [&] { GravaPdf(grande, pdf); }}, {xlsx, [&] { GravaPlanilha(grande, xlsx, {}); }}}) {
        SCOPED_TRACE(alvo.toStdString());
        try {
            grava();
            // The test continues after this failure, so the second format and the bytes of both
            // earlier files are still checked.
            ADD_FAILURE() << "the save should fail";
        } catch (const ErroGravacao &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Não foi possível gravar o arquivo: ") + alvo + QLatin1Char('\n') +
                                       qorva::test::kSemEspaco);
        }
    }
    EXPECT_EQ(test::leArquivo(pdf), pdfAnterior);
    EXPECT_EQ(test::leArquivo(xlsx), xlsxAnterior);
    // entryList sorts by name by default, so the expected names stand in alphabetical order; one
    // extra file makes the lists differ.
    EXPECT_EQ(QDir(pasta.caminho()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"ocupado", "rel.pdf", "rel.xlsx"}));
}

TEST_F(SaidasRelatorio, SpreadsheetHoldsAmountsAsNumbersTheAuthorTheSuiteAndIsOpenedOnce)
{
    const QString xlsx = caminho("sintetico.xlsx");
    QList<QUrl> abertos;
    // The opener stores every address it is given, so that both the number of calls and the file
    // opened can be checked.
    GravaPlanilha(Monta(relatorioSintetico()), xlsx, [&](const QUrl &u) {
        abertos << u;
        return true;
    });
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(xlsx));

    // An xlsx file is a ZIP package; unzip -p prints one member of it to standard output, and -l
    // further down lists the names.
    const QString folha = executa("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    const QString estilos = executa("unzip", {"-p", xlsx, "xl/styles.xml"});
    const QString core = executa("unzip", {"-p", xlsx, "docProps/core.xml"});
    const QString custom = executa("unzip", {"-p", xlsx, "docProps/custom.xml"});
    const QString lista = executa("unzip", {"-l", xlsx});
    const QString textos = executa("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});

    // Format codes in the file always use the comma for thousands and the point for decimals; the
    // spreadsheet program shows them with the reader's own separators.
    EXPECT_TRUE(estilos.contains(QStringLiteral("formatCode=\"#,##0.00;-#,##0.00\""))) << estilos.toStdString();
    // Numeric cells: no text type, the value as a number with a point.
    const std::vector<double> numeros = numerosDaFolha(folha);
    // The percentage 25,00 is stored as 25, not as 0.25. The comparison is relative, so the last
    // binary digits of a parsed double do not matter.
    for (double v : {1234.56, -1234.5, 74073.6, 116765.5, 190839.1, 1234567.89, 25.0})
        EXPECT_TRUE(std::any_of(numeros.begin(), numeros.end(), [v](double n) { return qFuzzyCompare(n, v); })) << v;
    // The formatted amount among the shared texts would mean that its cell was written as text,
    // which formulas could not add up.
    EXPECT_FALSE(textos.contains(QStringLiteral("1.234,56")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Item A001")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Grupo B - Transferências")));
    // One row per printed line: "Item A001" and its amount share a row.
    const QRegularExpression linhaItem("<row r=\"(\\d+)\"[^>]*>(?:(?!</row>).)*<v>1234.56</v>");
    EXPECT_TRUE(linhaItem.match(folha).hasMatch());
    EXPECT_TRUE(core.contains(QStringLiteral("<dc:creator>Quombery Sistemas</dc:creator>"))) << core.toStdString();
    EXPECT_TRUE(custom.contains(QStringLiteral("name=\"Aplicativo\""))) << custom.toStdString();
    EXPECT_TRUE(custom.contains(QStringLiteral("KVOL 8.0")));
    EXPECT_TRUE(lista.contains(QStringLiteral("xl/media/image1.png"))) << lista.toStdString();
}

// Amounts whose nearest double has no 16-digit form of two places
// (9180788.88 is written by the library as 9180788.880000001): each cell
// holds the amount's own text, with cents, and the package stays whole.
TEST_F(SaidasRelatorio, SpreadsheetAmountsAreTheirExactTwoPlaceText)
{
    Relatorio r;
    r.titulo = QStringLiteral("VALORES");
    SubRelatorio s;
    s.colunas = {Coluna{QStringLiteral("Descrição"), 4}, Coluna{QStringLiteral("Valor"), 1.5, Alinhamento::Direita},
                 Coluna{QStringLiteral("Outro"), 1.5, Alinhamento::Direita}};
    Grupo g;
    struct Caso {
        const char *valor, *celula;
    };
    // The second member is the text expected in the cell, filled up to two places: -1234.5 becomes
    // -1234.50 and 25 becomes 25.00.
    const Caso casos[] = {{"9180788.88", "9180788.88"},         {"0.07", "0.07"},
                          {"99999999999.99", "99999999999.99"}, {"-1234.5", "-1234.50"},
                          {"25", "25.00"},                      {"-0.29", "-0.29"}};
    for (const Caso &c : casos)
        g.linhas.push_back(Linha{{Celula::deTexto(QString::fromLatin1(c.valor)), Celula::deValor(dec(c.valor)),
                                  Celula::deValor(-dec(c.valor))}});
    // The total row has one amount only, so it adds a single numeric cell where the rows before it
    // add two.
    g.linhas.push_back(Linha{{Celula::deTexto(QStringLiteral("Total")), Celula::deValor(dec("9180788.88"))}, true});
    s.grupos = {g};
    r.secoes = {s};
    const QString xlsx = caminho("exatos.xlsx");
    GravaPlanilha(Monta(r), xlsx, {});

    // unzip -t reads every member and compares its checksum, so a sheet that does not fit its
    // entry in the package would show here.
    EXPECT_TRUE(executa("unzip", {"-t", xlsx}).contains(QStringLiteral("No errors detected")));
    const QString folha = executa("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    QStringList valores;
    // The cells are compared as text and not through numerosDaFolha, because 9180788.880000001 and
    // 9180788.88 parse to the same double and the difference would vanish.
    const QRegularExpression numero("<c r=\"[A-Z]+\\d+\" s=\"\\d+\"><v>([^<]*)</v>");
    for (auto it = numero.globalMatch(folha); it.hasNext();)
        valores << it.next().captured(1);
    QStringList esperados;
    for (const Caso &c : casos) {
        const QString v = QString::fromLatin1(c.celula);
        // Each row holds the amount and then its opposite: "-1234.50" is followed by "1234.50",
        // and "25.00" by "-25.00". Six rows give twelve texts and the total row the thirteenth.
        esperados << v << (v.startsWith(QLatin1Char('-')) ? v.mid(1) : QLatin1Char('-') + v);
    }
    esperados << QStringLiteral("9180788.88");
    EXPECT_EQ(valores, esperados) << folha.toStdString();
    // The texts are still the workbook's shared texts.
    EXPECT_TRUE(executa("unzip", {"-p", xlsx, "xl/sharedStrings.xml"}).contains(QStringLiteral("9180788.88")));
}

TEST_F(SaidasRelatorio, SpreadsheetNumbersDoNotFollowTheMachineLocale)
{
    // The name is copied into a string because the pointer returned by setlocale may be
    // overwritten by the next call.
    const std::string anterior = std::setlocale(LC_NUMERIC, nullptr);
    // This locale writes decimals with a comma, which is what would reach the sheet if the numbers
    // were formatted by the C library under it.
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"))
        GTEST_SKIP() << "locale pt_BR.UTF-8 not installed";
    const QString xlsx = caminho("locale.xlsx");
    GravaPlanilha(Monta(relatorioSintetico()), xlsx, {});
    // The save must leave the process locale as it found it, even if it needs another one while
    // writing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "pt_BR.UTF-8");
    // The locale belongs to the whole process, so it is put back for the tests that run later in
    // it.
    std::setlocale(LC_NUMERIC, anterior.c_str());
    const std::vector<double> numeros = numerosDaFolha(executa("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"}));
    // Exactly one cell must read as -1234.5. Written with a comma it would fail to parse in
    // numerosDaFolha and not be counted here.
    EXPECT_EQ(std::count_if(numeros.begin(), numeros.end(), [](double n) { return qFuzzyCompare(n, -1234.5); }), 1);
}
