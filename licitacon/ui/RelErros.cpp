/*
 * Prints the problem list as an A4 PDF. The error text is laid out once as a document split into
 * pages the size of the body area, and each PDF page then gets its own header, one slice of that
 * document and a footer rule.
 */
#include "RelErros.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>

namespace qorva::licitacon {

// Returns the number of pages written, or 0 when painting cannot start on the file.
int GravaRelErrosPdf(const QString &arquivo, const CabecalhoRelErros &cab, const QString &erros)
{
    QPdfWriter pdf(arquivo);
    pdf.setResolution(300);
    pdf.setTitle(kTituloRelErros);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&pdf))
        return 0;

    const QRectF area(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    QFont titulo(QStringLiteral("Arial"), 13, QFont::Bold);
    QFont normal(QStringLiteral("Arial"), 9);
    QFont negrito(QStringLiteral("Arial"), 9, QFont::Bold);
    // Measured against the PDF device, because screen metrics would give heights for another
    // resolution.
    const qreal linha = QFontMetricsF(normal, &pdf).height();
    const qreal alturaTitulo = QFontMetricsF(titulo, &pdf).height();
    // Title, three entity lines, the fiscal year and "Erro:", with some air.
    const qreal alturaCabecalho = alturaTitulo + linha * 6.5;
    const qreal alturaRodape = linha * 1.5;

    QTextDocument doc;
    // Set before the text goes in, so lines break by the printer's metrics.
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setDefaultFont(normal);
    doc.setPlainText(erros);
    // A little margin on every page keeps the accents of a page's first line
    // from being cut by the page above it.
    QTextFrameFormat margens = doc.rootFrame()->frameFormat();
    margens.setMargin(0);
    margens.setTopMargin(linha * 0.3);
    margens.setBottomMargin(linha * 0.3);
    doc.rootFrame()->setFrameFormat(margens);
    const QSizeF corpo(area.width(), area.height() - alturaCabecalho - alturaRodape);
    doc.setTextWidth(corpo.width());
    doc.setPageSize(corpo);
    // An empty text still prints one page with its header.
    const int paginas = std::max(1, doc.pageCount());
    // The client's logo at the left of the title band, kept in proportion; a
    // picture that cannot be read is left out.
    QImage logo;
    if (!cab.logo.isEmpty())
        logo.loadFromData(cab.logo);
    // The box ends four lines below the title band, above "Erro:", which starts 4.8 lines below
    // it.
    const QSizeF tamanhoLogo = logo.isNull() ? QSizeF()
                                             : QSizeF(logo.size()).scaled(QSizeF(area.width() / 5, alturaTitulo + linha * 4),
                                                                          Qt::KeepAspectRatio);

    for (int i = 0; i < paginas; ++i) {
        // The writer opens with its first page already begun.
        if (i > 0)
            pdf.newPage();
        if (!logo.isNull())
            p.drawImage(QRectF(QPointF(0, 0), tamanhoLogo), logo);
        p.setPen(Qt::black);
        p.setFont(titulo);
        p.drawText(QRectF(0, 0, area.width(), alturaTitulo), Qt::AlignHCenter | Qt::AlignVCenter, kTituloRelErros);
        p.setFont(normal);
        p.drawText(QRectF(0, 0, area.width(), alturaTitulo), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas));
        qreal y = alturaTitulo + linha * 0.3;
        const qreal esquerda = logo.isNull() ? 0 : tamanhoLogo.width() + linha;
        for (const QString &t : {cab.nome, cab.endereco, cab.cnpj, QStringLiteral("Exercício: ") + cab.exercicio}) {
            p.drawText(QRectF(esquerda, y, area.width() - esquerda, linha), Qt::AlignLeft | Qt::AlignVCenter, t);
            y += linha;
        }
        p.setFont(negrito);
        // The header uses 0.3 + 4 + 0.5 + 1 = 5.8 of its 6.5 lines, leaving 0.7 free above the
        // body.
        p.drawText(QRectF(0, y + linha * 0.5, area.width(), linha), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Erro:"));

        p.save();
        // Moves slice i under the header. With a body of 3000 and a header of 400, page index 2
        // shifts by -5600, so document height 6000 lands at 400. The rectangle below clips the
        // neighbouring slices, and restore() undoes both shift and clip.
        p.translate(0, alturaCabecalho - i * corpo.height());
        doc.drawContents(&p, QRectF(0, i * corpo.height(), corpo.width(), corpo.height()));
        p.restore();

        const qreal rodape = area.height() - alturaRodape / 2;
        p.drawLine(QPointF(0, rodape), QPointF(area.width(), rodape));
    }
    p.end();
    return paginas;
}

} // namespace qorva::licitacon
