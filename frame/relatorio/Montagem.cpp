/*
 * Lays a report out on A4 pages as lists of positioned texts, rules, rectangles and pictures, in
 * points. Monta runs one Montador, which opens a page, places the sections and then the closing
 * summary, and fills in the page numbers at the end. Heights are measured with the same wrapping
 * that placing uses, so a row, a heading or a group that is kept together can move to the next
 * page before any of it is placed. The vertical position, the current section and the running line
 * number are shared by all these steps.
 */
#include "Montagem.h"

#include <QFontMetricsF>
#include <QPageSize>

#include <algorithm>

namespace qorva::relatorio {

namespace {

// Margins come in millimetres and the layout is in points: 10 mm become about 28.35.
constexpr double kPontosPorMm = 72.0 / 25.4;
constexpr double kFolga = 2;     // points around a cell's text
constexpr double kEspaco = 6;    // between blocks
const QColor kCinza(0xE6, 0xE6, 0xE6);

// Fonts are measured on a 72 dpi device, so one unit is one point whatever
// screen or printer draws the pages later.
QFontMetricsF metricas(const QFont &fonte)
{
    static const QImage dispositivo = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 72 dots per inch divided by 0.0254 metres per inch is about 2835 dots per metre.
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return QFontMetricsF(fonte, &dispositivo);
}

QFont fonte(double pontos, bool negrito = false)
{
    // The size 1 given here is replaced at once by setPointSizeF, which also takes fractions of a
    // point.
    QFont f(QStringLiteral("Arial"), 1);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    // Hinting would fit glyph widths to the pixels of one device, and the widths measured here
    // would no longer hold on another.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Words that fit the width, line by line; a word wider than the line is cut.
QStringList quebra(const QString &texto, const QFont &f, double largura)
{
    const QFontMetricsF m = metricas(f);
    QStringList linhas;
    for (const QString &paragrafo : texto.split(QLatin1Char('\n'))) {
        QString atual;
        const QStringList palavras = paragrafo.split(QLatin1Char(' '));
        for (int i = 0; i < palavras.size(); ++i) {
            QString palavra = palavras[i];
            const QString tentativa = i == 0 ? palavra : atual + QLatin1Char(' ') + palavra;
            // The second condition accepts a blank at the start of a line even where it is wider
            // than the line, so that it does not produce empty lines of its own.
            if (m.horizontalAdvance(tentativa) <= largura || (i > 0 && atual.isEmpty() && palavra.isEmpty())) {
                atual = tentativa;
                continue;
            }
            if (i > 0)
                linhas << atual;
            // Takes the longest beginning that fits, and at least one character, so the loop ends
            // even when the width is zero or negative. The rest of the word stays open and the
            // next words may join it.
            while (m.horizontalAdvance(palavra) > largura && palavra.size() > 1) {
                int n = palavra.size() - 1;
                while (n > 1 && m.horizontalAdvance(palavra.left(n)) > largura)
                    --n;
                linhas << palavra.left(n);
                palavra = palavra.mid(n);
            }
            atual = palavra;
        }
        linhas << atual;
    }
    return linhas;
}

// Builds one report and is then spent, since monta() moves the pages out. It holds the report by
// reference, so the report must outlive it. The body lies between y_, the place of the next item,
// and base_, the lower limit; code that places a row asks cabe() for room first and then advances
// y_ by the height used.
class Montador {
public:
    explicit Montador(const Relatorio &r) : r_(r)
    {
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
        // The A4 size is given upright, and landscape swaps its width and height.
        tamanho_ = r.paisagem ? a4.transposed() : a4;
        esquerda_ = r.margens.left() * kPontosPorMm;
        direita_ = tamanho_.width() - r.margens.right() * kPontosPorMm;
        topo_ = r.margens.top() * kPontosPorMm;
        corpo_ = fonte(r.tamanhoFonte);
        negrito_ = fonte(r.tamanhoFonte, true);
        alturaLinha_ = metricas(corpo_).height() + kFolga;
        rodape_ = fonte(std::max(6.0, r.tamanhoFonte - 1));
        const double alturaRodape = metricas(rodape_).height() + kFolga * 2;
        // The body ends above the footer's strip, which itself lies above the bottom margin.
        base_ = tamanho_.height() - r.margens.bottom() * kPontosPorMm - alturaRodape;
        if (!r.logo.isEmpty())
            logo_.loadFromData(r.logo);
    }

    RelatorioMontado monta()
    {
        novaPagina();
        for (const SubRelatorio &s : r_.secoes)
            secao(s);
        if (!r_.resumo.empty()) {
            // The closing summary has no columns of its own and is set in those of the last
            // section, or in a single default column when the report has no section.
            static const SubRelatorio semColunas{{}, {Coluna{}}, {}, {}};
            const SubRelatorio &ultima = r_.secoes.empty() ? semColunas : r_.secoes.back();
            regua(ultima, r_.resumo);
            for (const Linha &l : r_.resumo)
                linha(l, ultima);
        }
        // The total is known only now, so the labels that novaPagina left empty are filled here.
        // This must come before the pages are moved out.
        const int total = static_cast<int>(paginas_.size());
        for (int i = 0; i < total; ++i)
            paginas_[i].itens[numeroPagina_[i]].texto = QStringLiteral("Página %1 de %2").arg(i + 1).arg(total);
        RelatorioMontado m;
        m.titulo = r_.titulo;
        m.orientacao = r_.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
        m.tamanho = tamanho_;
        m.paginas = std::move(paginas_);
        return m;
    }

private:
    double largura() const { return direita_ - esquerda_; }

    // The reference returned points into the page's item list and is valid only until the next
    // item is added to that page.
    ItemMontado &texto(const QRectF &ret, const QString &t, const QFont &f, Qt::Alignment a, int linha)
    {
        ItemMontado i;
        i.tipo = ItemMontado::Tipo::Texto;
        i.retangulo = ret;
        i.texto = t;
        i.fonte = f;
        i.alinhamento = a | Qt::AlignVCenter;
        // Items on the same printed row share this number; the footer's credit has -1 because it
        // belongs to no row.
        i.linhaImpressa = linha;
        paginas_.back().itens.push_back(std::move(i));
        return paginas_.back().itens.back();
    }

    void traco(double y)
    {
        ItemMontado i;
        i.tipo = ItemMontado::Tipo::Linha;
        i.linha = QLineF(esquerda_, y, direita_, y);
        i.retangulo = QRectF(esquerda_, y, largura(), 0);
        paginas_.back().itens.push_back(std::move(i));
    }

    // The page's header band and footer; inside a block, its column headings.
    void novaPagina()
    {
        paginas_.emplace_back();
        double y = topo_;
        const QFont titulo = fonte(13, true);
        const QFont subtitulo = fonte(10, true);
        const QFont normal = fonte(9);
        const double hTitulo = metricas(titulo).height() + kFolga;
        const double hSub = metricas(subtitulo).height() + kFolga;
        const double hNormal = metricas(normal).height() + kFolga;

        // The title is centred on the page while it clears the page label;
        // a longer one is centred left of that label, and wraps there when it
        // still does not fit, instead of running into it.
        const double reserva = metricas(normal).horizontalAdvance(QStringLiteral("Página 999 de 999")) + kEspaco;
        const double larguraTitulo = metricas(titulo).horizontalAdvance(r_.titulo);
        const QRectF faixaTitulo = larguraTitulo <= largura() - 2 * reserva
                                       ? QRectF(esquerda_, y, largura(), hTitulo)
                                       : QRectF(esquerda_, y, std::max(largura() - reserva, largura() / 2), hTitulo);
        const QStringList partesTitulo = quebra(r_.titulo, titulo, faixaTitulo.width());
        int linhaTitulo = linhas_++;
        texto(faixaTitulo, partesTitulo.value(0), titulo, Qt::AlignHCenter, linhaTitulo);
        // The index of the label that is added next, so nothing may be added between these two
        // statements. An index stays good when the item list grows, which a pointer would not.
        numeroPagina_.push_back(paginas_.back().itens.size());
        texto(QRectF(esquerda_, y, largura(), hTitulo), QString(), normal, Qt::AlignRight, linhaTitulo);
        y += hTitulo;
        for (qsizetype k = 1; k < partesTitulo.size(); ++k) {
            texto(faixaTitulo.translated(0, y - faixaTitulo.top()), partesTitulo[k], titulo, Qt::AlignHCenter,
                  linhas_++);
            y += hTitulo;
        }
        for (const QString &s : r_.subtitulos) {
            texto(QRectF(esquerda_, y, largura(), hSub), s, subtitulo, Qt::AlignHCenter, linhas_++);
            y += hSub;
        }
        QStringList bloco;
        // Empty entries are left out, so they make no blank lines in the block.
        for (const QString &t : {r_.entidade.nome, r_.entidade.endereco, r_.entidade.cnpj, r_.periodo})
            if (!t.isEmpty())
                bloco << t;
        for (const QString &t : r_.complementos)
            if (!t.isEmpty())
                bloco << t;
        double x = esquerda_;
        if (!logo_.isNull()) {
            // The picture may be as tall as the titles plus the text block, counted as at least
            // two lines, and as wide as a fifth of the body. It is scaled until it meets one of
            // the two limits.
            const double alturaFaixa = y - topo_ + hNormal * std::max<qsizetype>(bloco.size(), 2);
            const QSizeF t = QSizeF(logo_.size()).scaled(QSizeF(largura() / 5, alturaFaixa), Qt::KeepAspectRatio);
            ItemMontado i;
            i.tipo = ItemMontado::Tipo::Figura;
            i.retangulo = QRectF(QPointF(esquerda_, topo_), t);
            i.figura = logo_;
            paginas_.back().itens.push_back(std::move(i));
            x += t.width() + kEspaco;
        }
        for (const QString &t : bloco) {
            texto(QRectF(x, y, direita_ - x, hNormal), t, normal, Qt::AlignLeft, linhas_++);
            y += hNormal;
        }
        // With fewer than two text lines the picture can reach below them, so the body starts
        // under whichever ends lower.
        for (const ItemMontado &i : paginas_.back().itens)
            if (i.tipo == ItemMontado::Tipo::Figura)
                y = std::max(y, i.retangulo.bottom());
        y += kEspaco / 2;

        // Footer: a rule and the credit label.
        traco(base_ + kFolga);
        if (!r_.credito.isEmpty())
            texto(QRectF(esquerda_, base_ + kFolga * 2, largura(), metricas(rodape_).height()), r_.credito, rodape_,
                  Qt::AlignLeft, -1);

        y_ = y;
        // Set while a section's rows are being placed, so a page that starts in the middle of them
        // repeats the headings.
        if (secao_)
            cabecalhos(*secao_);
    }

    // Gives the column edges, one more than there are columns. Widths are shares of the body: 30,
    // 50 and 20 over 500 points put the edges 0, 150, 400 and 500 points from the left margin. A
    // negative width counts as zero, and if all are zero every edge is at the left margin.
    std::vector<double> posicoes(const SubRelatorio &s) const
    {
        double soma = 0;
        for (const Coluna &c : s.colunas)
            soma += std::max(0.0, c.largura);
        std::vector<double> x{esquerda_};
        for (const Coluna &c : s.colunas)
            x.push_back(x.back() + (soma > 0 ? std::max(0.0, c.largura) / soma * largura() : 0));
        return x;
    }

    // The headings band: the spanning headings on its first line, each
    // column's (stacked) heading centred in the lines left to it.
    void cabecalhos(const SubRelatorio &s)
    {
        bool algum = !s.faixas.empty();
        for (const Coluna &c : s.colunas)
            algum = algum || !c.titulo.isEmpty();
        if (!algum)
            return;
        const auto x = posicoes(s);
        const int colunas = static_cast<int>(s.colunas.size());
        std::vector<bool> sobFaixa(s.colunas.size(), false);
        for (const FaixaCabecalho &f : s.faixas)
            for (int i = std::max(0, f.primeira); i <= f.ultima && i < colunas; ++i)
                sobFaixa[static_cast<std::size_t>(i)] = true;
        // A heading wider than its column, or with "\n" in it, goes on over further lines.
        const auto titulos = partesCabecalhos(s, x);
        const int altura = linhasCabecalhos(s, titulos);
        // One number for each line of the band, taken beforehand because the columns are placed
        // one after the other yet share their lines.
        std::vector<int> numeros;
        for (int k = 0; k < altura; ++k)
            numeros.push_back(linhas_++);
        for (const FaixaCabecalho &f : s.faixas) {
            // Limits the spanning heading to the columns that exist, so that both edges can be
            // looked up.
            const int a = std::clamp(f.primeira, 0, colunas - 1), b = std::clamp(f.ultima, a, colunas - 1);
            const double x0 = x[static_cast<std::size_t>(a)], x1 = x[static_cast<std::size_t>(b) + 1];
            texto(QRectF(x0 + kFolga, y_, x1 - x0 - 2 * kFolga, alturaLinha_), f.titulo, negrito_, Qt::AlignHCenter,
                  numeros[0]);
            ItemMontado regra;
            regra.tipo = ItemMontado::Tipo::Linha;
            regra.linha = QLineF(x0 + kFolga, y_ + alturaLinha_, x1 - kFolga, y_ + alturaLinha_);
            regra.retangulo = QRectF(x0 + kFolga, y_ + alturaLinha_, x1 - x0 - 2 * kFolga, 0);
            paginas_.back().itens.push_back(std::move(regra));
        }
        // Each column's heading from the top of the lines its spanning heading leaves it.
        for (std::size_t i = 0; i < s.colunas.size(); ++i) {
            const int primeira = sobFaixa[i] ? 1 : 0;
            // An empty part takes up its line but gets no item.
            for (int k = 0; k < titulos[i].size(); ++k)
                if (!titulos[i][k].isEmpty())
                    texto(QRectF(x[i] + kFolga, y_ + (primeira + k) * alturaLinha_, x[i + 1] - x[i] - 2 * kFolga,
                                 alturaLinha_),
                          titulos[i][k], negrito_, alinhamento(s.colunas[i].alinhamento),
                          numeros[static_cast<std::size_t>(primeira + k)]);
        }
        y_ += altura * alturaLinha_;
        traco(y_);
        y_ += kFolga;
    }

    // Wraps to the inner width that cabecalhos later gives each text, so the measured and the
    // placed lines are the same.
    std::vector<QStringList> partesCabecalhos(const SubRelatorio &s, const std::vector<double> &x) const
    {
        std::vector<QStringList> partes;
        for (std::size_t i = 0; i < s.colunas.size(); ++i)
            partes.push_back(s.colunas[i].titulo.isEmpty()
                                 ? QStringList()
                                 : quebra(s.colunas[i].titulo, negrito_, x[i + 1] - x[i] - 2 * kFolga));
        return partes;
    }

    // Lines of the headings band: a spanning heading takes the first line of its columns.
    static int linhasCabecalhos(const SubRelatorio &s, const std::vector<QStringList> &titulos)
    {
        const int colunas = static_cast<int>(s.colunas.size());
        int linhas = s.faixas.empty() ? 0 : 1;
        for (int i = 0; i < colunas; ++i) {
            bool sob = false;
            for (const FaixaCabecalho &f : s.faixas)
                sob = sob || (i >= f.primeira && i <= f.ultima);
            linhas = std::max(linhas, static_cast<int>(titulos[static_cast<std::size_t>(i)].size()) + (sob ? 1 : 0));
        }
        return linhas;
    }

    // The headings' height with their rule; 0 for a block without headings.
    double alturaCabecalhos(const SubRelatorio &s) const
    {
        // Uses the line count that cabecalhos uses; if the two differed, the room reserved for a
        // section would not match what is placed.
        const int linhas = linhasCabecalhos(s, partesCabecalhos(s, posicoes(s)));
        return linhas == 0 ? 0 : alturaLinha_ * static_cast<double>(linhas) + kFolga;
    }

    static Qt::Alignment alinhamento(Alinhamento a)
    {
        switch (a) {
        case Alinhamento::Centro: return Qt::AlignHCenter;
        case Alinhamento::Direita: return Qt::AlignRight;
        case Alinhamento::Esquerda: break;
        }
        return Qt::AlignLeft;
    }

    void cabe(double altura)
    {
        // The small tolerance absorbs rounding in the summed heights, which could otherwise send a
        // row that fits exactly to the next page. One new page at most is started: a row taller
        // than a whole page is still placed there.
        if (y_ + altura > base_ + 0.01)
            novaPagina();
    }

    // Must follow the same rules as linha(): hidden and empty rows take no room, a row with
    // wrapped text is measured over the full width, and others by their tallest cell.
    double alturaDe(const Linha &l, const SubRelatorio &s) const
    {
        if (l.oculta || l.vazia())
            return 0;
        if (!l.quebraTexto)
            return alturaLinha_ * linhasDe(l, s);
        return alturaLinha_ * quebra(l.celulas.front().texto, l.negrito ? negrito_ : corpo_, largura() - 2 * kFolga)
                                  .size();
    }

    // The parts of a cell's text: several when its column wraps.
    QStringList partes(const Linha &l, const SubRelatorio &s, std::size_t i) const
    {
        const QString t = l.celulas[i].formatado();
        // Only text in a wrapping column is divided; amounts, empty cells and cells beyond the
        // last column stay in one part.
        if (i >= s.colunas.size() || !s.colunas[i].quebra || l.celulas[i].tipo != TipoCelula::Texto || t.isEmpty())
            return {t};
        const auto x = posicoes(s);
        return quebra(t.trimmed(), l.negrito ? negrito_ : corpo_, x[i + 1] - x[i] - 2 * kFolga);
    }

    // The number of lines of the tallest wrapping cell, and at least one.
    int linhasDe(const Linha &l, const SubRelatorio &s) const
    {
        qsizetype n = 1;
        for (std::size_t i = 0; i < l.celulas.size() && i < s.colunas.size(); ++i)
            if (s.colunas[i].quebra)
                n = std::max(n, partes(l, s, i).size());
        return static_cast<int>(n);
    }

    // Places a row in one of two ways. A row with wrapped text uses only its first cell, over the
    // full width, and may break between pages at any line. Another row is laid out by columns and
    // moves to the next page whole.
    void linha(const Linha &l, const SubRelatorio &s)
    {
        if (l.oculta || l.vazia())
            return;
        const QFont &f = l.negrito ? negrito_ : corpo_;
        if (l.quebraTexto) {
            for (const QString &parte : quebra(l.celulas.front().texto, f, largura() - 2 * kFolga)) {
                cabe(alturaLinha_);
                faixa(l);
                if (!parte.isEmpty())
                    texto(QRectF(esquerda_ + kFolga, y_, largura() - 2 * kFolga, alturaLinha_), parte, f,
                          Qt::AlignLeft, linhas_);
                // Counted for an empty part too, so that a blank line keeps its own number.
                ++linhas_;
                y_ += alturaLinha_;
            }
            return;
        }
        const double altura = alturaLinha_ * linhasDe(l, s);
        cabe(altura);
        // The shading goes into the item list ahead of the texts, so drawing in list order leaves
        // them on top of it.
        faixa(l, altura);
        const auto x = posicoes(s);
        const int n = linhas_++;
        for (std::size_t i = 0; i < l.celulas.size() && i < s.colunas.size(); ++i) {
            const Celula &c = l.celulas[i];
            const QStringList t = partes(l, s, i);
            // Cells other than text are set to the right whatever the column says, so that their
            // digits line up.
            const Qt::Alignment a =
                c.tipo == TipoCelula::Texto ? alinhamento(s.colunas[i].alinhamento) : Qt::Alignment(Qt::AlignRight);
            for (int k = 0; k < t.size(); ++k) {
                if (t[k].isEmpty())
                    continue;
                // Amounts stand on the row's first line, beside the start of a wrapped caption.
                ItemMontado &item = texto(
                    QRectF(x[i] + kFolga, y_ + k * alturaLinha_, x[i + 1] - x[i] - 2 * kFolga, alturaLinha_), t[k], f, a, n);
                // The number itself travels with its text, so a reader of the items need not parse
                // the formatted form.
                if (c.tipo != TipoCelula::Texto) {
                    item.valor = c.valor;
                    item.percentual = c.tipo == TipoCelula::Percentual;
                }
            }
        }
        y_ += altura;
    }

    void faixa(const Linha &l) { faixa(l, alturaLinha_); }
    void faixa(const Linha &l, double altura)
    {
        if (!l.faixa)
            return;
        ItemMontado i;
        i.tipo = ItemMontado::Tipo::Retangulo;
        i.retangulo = QRectF(esquerda_, y_, largura(), altura);
        i.cor = kCinza;
        paginas_.back().itens.push_back(std::move(i));
    }

    // Sets the rule above a summary, but only when at least one of its rows is visible.
    void regua(const SubRelatorio &s, const std::vector<Linha> &linhas)
    {
        double altura = 0;
        for (const Linha &l : linhas)
            altura += alturaDe(l, s);
        if (altura <= 0)
            return;
        // The rule and the first row stay together.
        cabe(kFolga + alturaLinha_);
        traco(y_);
        y_ += kFolga;
    }

    double alturaDe(const Grupo &g, const SubRelatorio &s) const
    {
        // Adds the space after the closing rule, so that a group kept together counts it as well.
        double altura = alturaDe(g.cabecalho, s) + alturaDe(g.rodape, s) + (g.traco ? kFolga : 0);
        for (const Linha &l : g.linhas)
            altura += alturaDe(l, s);
        return altura;
    }

    // What must stand under a section's headings on the same page.
    double alturaInicial(const SubRelatorio &s, double alturaPagina) const
    {
        for (const Grupo &g : s.grupos) {
            const double altura = alturaDe(g, s);
            if (altura <= 0)
                continue;
            if (g.manterJunto && altura <= alturaPagina)
                return altura;
            if (const double h = alturaDe(g.cabecalho, s); h > 0)
                return h;
            for (const Linha &l : g.linhas)
                if (const double h = alturaDe(l, s); h > 0)
                    return h;
            break;
        }
        return alturaLinha_;
    }

    void secao(const SubRelatorio &s)
    {
        // Cleared so that a page started before the new caption does not repeat the headings of
        // the section before.
        secao_ = nullptr;
        const QFont tituloSecao = fonte(r_.tamanhoFonte + 2, true);
        // A caption wider than the page goes on over further lines.
        const QStringList titulo = s.titulo.isEmpty() ? QStringList() : quebra(s.titulo, tituloSecao, largura());
        const double hLinhaTitulo = metricas(tituloSecao).height() + kFolga;
        const double hTitulo = hLinhaTitulo * titulo.size();
        // Compares addresses, which works because the sections are visited by reference in the
        // report's own list; the first one gets no gap above it.
        if (&s != &r_.secoes.front())
            y_ += kEspaco;
        // The caption and the headings stay with what follows them: the first
        // group whole when it is kept together and fits under them on a fresh
        // page, else one row.
        const double topo = hTitulo + alturaCabecalhos(s);
        inicio_.reset(); // measured without any section's headings
        // The room under the caption and the headings is passed as the page height, so a first
        // group too tall for it does not force a useless page break.
        cabe(topo + alturaInicial(s, base_ - inicioCorpo() - topo));
        for (const QString &parte : titulo) {
            texto(QRectF(esquerda_, y_, largura(), hLinhaTitulo), parte, tituloSecao, Qt::AlignLeft, linhas_++);
            y_ += hLinhaTitulo;
        }
        // From here on a new page repeats the headings. The cached start of the body is dropped
        // again because those headings now move it down.
        secao_ = &s;
        inicio_.reset();
        cabecalhos(s);
        const double alturaPagina = base_ - inicioCorpo();
        for (const Grupo &g : s.grupos) {
            const double altura = alturaDe(g, s);
            // A group taller than a whole page is not moved, since it would have to break there as
            // well; it runs on from the current position.
            if (g.manterJunto && altura <= alturaPagina && y_ + altura > base_ + 0.01)
                novaPagina();
            linha(g.cabecalho, s);
            for (const Linha &l : g.linhas)
                linha(l, s);
            linha(g.rodape, s);
            if (g.traco) {
                traco(y_);
                y_ += kFolga;
            }
        }
        regua(s, s.resumo);
        for (const Linha &l : s.resumo)
            linha(l, s);
    }

    // Where the body starts on a fresh page of the current block.
    double inicioCorpo()
    {
        if (!inicio_) {
            // Measured once, on a scratch page that is thrown away.
            const int linhas = linhas_;
            const double y = y_;
            auto numeros = numeroPagina_;
            novaPagina();
            inicio_ = y_;
            paginas_.pop_back();
            numeroPagina_ = std::move(numeros);
            linhas_ = linhas;
            y_ = y;
        }
        return *inicio_;
    }

    const Relatorio &r_;
    QSizeF tamanho_;
    double esquerda_ = 0, direita_ = 0, topo_ = 0, base_ = 0, y_ = 0;
    double alturaLinha_ = 0;
    QFont corpo_, negrito_, rodape_;
    QImage logo_;
    const SubRelatorio *secao_ = nullptr;
    std::optional<double> inicio_;
    // Runs on through the whole report and does not start again on a new page.
    int linhas_ = 0;
    std::vector<PaginaMontada> paginas_;
    // For each page, the position of its number label among its items.
    std::vector<std::size_t> numeroPagina_;
};

} // namespace

// The Montador lives only for this call, and the result keeps the finished pages without referring
// to it.
RelatorioMontado Monta(const Relatorio &relatorio) { return Montador(relatorio).monta(); }

} // namespace qorva::relatorio
