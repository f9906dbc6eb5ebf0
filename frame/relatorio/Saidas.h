#pragma once

// The outputs of a laid-out report. Each one draws the same page lists, so
// what the preview shows is what the PDF, the printer and the spreadsheet get.

#include "Montagem.h"

#include <QString>
#include <QUrl>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace qorva::relatorio {

// The software maker's name: the author of every PDF and spreadsheet.
inline const QString kFabricante = QStringLiteral("Quombery Sistemas");
// The suite's name, written into the spreadsheets as their application.
inline const QString kAplicativo = QStringLiteral("KVOL 8.0");

// Paints one page on a painter whose origin is the paper's corner; the
// device's resolution gives the scale. destaque: the index of a text item to
// outline (a search hit), -1 for none.
void PintaPagina(QPainter &painter, const PaginaMontada &pagina, int destaque = -1);

// Every page on a printer (or any paged device already set up for A4):
// paper, orientation and full-page mode are set here. False when the
// painter could not start on it.
bool ImprimePaginas(QPrinter &impressora, const RelatorioMontado &relatorio);

// PDF/A-1b, A4; title = the report's title, creator and author = the maker.
// Throws ErroGravacao when the file cannot be written; a file already at
// that path is then left as it was.
void GravaPdf(const RelatorioMontado &relatorio, const QString &arquivo);

// Opens a written file with the desktop's handler; tests put their own.
using AbridorArquivo = std::function<bool(const QUrl &)>;
AbridorArquivo abridorPadrao();

// One worksheet, one row per printed line, cells in column order; amounts
// as numbers formatted "#,##0.00;-#,##0.00"; the logo as a picture; rules and
// bars left out. Author = the maker, custom property "Aplicativo" = "KVOL 8.0".
// Then the file is opened with abridor (when given). Throws ErroGravacao
// when the file cannot be written; a file already at that path is then left
// as it was.
void GravaPlanilha(const RelatorioMontado &relatorio, const QString &arquivo, const AbridorArquivo &abridor);

} // namespace qorva::relatorio
