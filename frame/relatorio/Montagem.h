#pragma once

// The layout pass: a report placed on pages as a list of items per page, in
// points (1/72 inch) from the paper's top-left corner. The preview, the PDF,
// the printer and the spreadsheet all draw from these lists.

#include "Relatorio.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>

#include <optional>
#include <vector>

namespace qorva::relatorio {

struct ItemMontado {
    enum class Tipo { Texto, Linha, Retangulo, Figura };
    Tipo tipo = Tipo::Texto;
    QRectF retangulo; // text box, rectangle or picture; a line's bounding box
    QLineF linha;     // a rule
    QString texto;
    QFont fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QColor cor = Qt::black; // a rectangle's fill
    QImage figura;
    // Text items: the printed line they belong to, counted over the whole
    // report (the spreadsheet writes one row per printed line), and the
    // number behind an amount or a percentage.
    int linhaImpressa = -1;
    std::optional<Decimal> valor;
    bool percentual = false;
};

struct PaginaMontada {
    std::vector<ItemMontado> itens;
};

struct RelatorioMontado {
    QString titulo;
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QSizeF tamanho; // the paper in points
    std::vector<PaginaMontada> paginas;
};

// Places the report on A4 pages; a report without rows gives one page with its
// header, footer and whatever rows the model gave (its zero totals).
// Needs a GUI application object (fonts are measured).
RelatorioMontado Monta(const Relatorio &relatorio);

} // namespace qorva::relatorio
