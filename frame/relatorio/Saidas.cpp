#include "Saidas.h"

#include "ArquivoSaida.h"
#include "ErrosPlanilha.h"
#include "ValoresPlanilha.h"

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <clocale>
#include <map>
#include <string>

namespace qorva::relatorio {

namespace {

QString xml(const QString &t) { return t.toHtmlEscaped(); }

// Qt's writer names no author; the author goes into the XMP packet, which
// must then carry the PDF/A identification and the rest of the metadata too.
QByteArray metadadosXmp(const QString &titulo)
{
    const QString agora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    return QStringLiteral(
               "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
               "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
               "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">\n"
               "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
               "      <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
               "    </rdf:Description>\n"
               "    <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" "
               "xmp:CreatorTool=\"%2\" xmp:CreateDate=\"%3\" xmp:ModifyDate=\"%3\"/>\n"
               "    <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" pdf:Producer=\"Qt %4\"/>\n"
               "    <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
               "pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>\n"
               "  </rdf:RDF>\n"
               "</x:xmpmeta>\n"
               "<?xpacket end='w'?>")
        .arg(xml(titulo), xml(kFabricante), agora, QString::fromLatin1(qVersion()))
        .toUtf8();
}

QPageLayout layoutDe(const RelatorioMontado &r)
{
    return QPageLayout(QPageSize(QPageSize::A4), r.orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void pintaTodas(QPainter &p, QPagedPaintDevice &dispositivo, const RelatorioMontado &r)
{
    for (std::size_t i = 0; i < r.paginas.size(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        PintaPagina(p, r.paginas[i]);
    }
}

[[noreturn]] void falhaGravacao(const QString &arquivo, const QString &motivo)
{
    throw ErroGravacao(QStringLiteral("Não foi possível gravar o arquivo: %1\n%2").arg(arquivo, motivo), arquivo,
                       motivo);
}

// libxlsxwriter writes numbers with the C library's printf, which follows
// the process's numeric locale: under a Brazilian locale 1234.5 would be
// written "1234,5", a broken cell. Numbers are written in the C locale.
class LocaleNumericoC {
public:
    LocaleNumericoC()
    {
        if (const char *atual = std::setlocale(LC_NUMERIC, nullptr))
            anterior_ = atual;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~LocaleNumericoC() { std::setlocale(LC_NUMERIC, anterior_.c_str()); }
    LocaleNumericoC(const LocaleNumericoC &) = delete;
    LocaleNumericoC &operator=(const LocaleNumericoC &) = delete;

private:
    std::string anterior_ = "C";
};

} // namespace

void PintaPagina(QPainter &p, const PaginaMontada &pagina, int destaque)
{
    // Items are in points; fonts in points already scale with the device.
    const double k = p.device()->logicalDpiX() / 72.0;
    const double ky = p.device()->logicalDpiY() / 72.0;
    auto escala = [&](const QRectF &r) { return QRectF(r.x() * k, r.y() * ky, r.width() * k, r.height() * ky); };
    p.save();
    for (std::size_t n = 0; n < pagina.itens.size(); ++n) {
        const ItemMontado &i = pagina.itens[n];
        switch (i.tipo) {
        case ItemMontado::Tipo::Texto:
            p.setPen(Qt::black);
            p.setFont(i.fonte);
            p.drawText(escala(i.retangulo), static_cast<int>(i.alinhamento) | Qt::TextDontClip | Qt::TextSingleLine,
                       i.texto);
            break;
        case ItemMontado::Tipo::Linha:
            p.setPen(QPen(Qt::black, 0.5 * k));
            p.drawLine(QLineF(i.linha.x1() * k, i.linha.y1() * ky, i.linha.x2() * k, i.linha.y2() * ky));
            break;
        case ItemMontado::Tipo::Retangulo:
            p.fillRect(escala(i.retangulo), i.cor);
            break;
        case ItemMontado::Tipo::Figura:
            p.drawImage(escala(i.retangulo), i.figura);
            break;
        }
    }
    if (destaque >= 0 && destaque < static_cast<int>(pagina.itens.size())) {
        p.setPen(QPen(Qt::red, 1.5 * k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(escala(pagina.itens[destaque].retangulo.adjusted(-1, -1, 1, 1)));
    }
    p.restore();
}

bool ImprimePaginas(QPrinter &impressora, const RelatorioMontado &r)
{
    impressora.setFullPage(true);
    impressora.setPageLayout(layoutDe(r));
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    pintaTodas(p, impressora, r);
    return p.end();
}

void GravaPdf(const RelatorioMontado &r, const QString &arquivo)
{
    QByteArray conteudo;
    {
        QBuffer buffer(&conteudo);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pdf.setResolution(1200);
        pdf.setTitle(r.titulo);
        pdf.setCreator(kFabricante);
        pdf.setDocumentXmpMetadata(metadadosXmp(r.titulo));
        pdf.setPageLayout(layoutDe(r));
        QPainter p;
        if (!p.begin(&pdf))
            falhaGravacao(arquivo, QStringLiteral("O PDF não pôde ser iniciado."));
        pintaTodas(p, pdf, r);
        p.end();
    }
    // A PDF already at that path stays until the new one is whole.
    SubstituiArquivo(arquivo, conteudo);
}

AbridorArquivo abridorPadrao()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

namespace {

// The workbook of a report, written by libxlsxwriter at caminho; a failure
// is reported under arquivo, the name the user chose.
void escrevePlanilha(const RelatorioMontado &r, const QString &caminho, const QString &arquivo)
{
    const LocaleNumericoC localeC;
    const QByteArray nome = QFile::encodeName(caminho);
    lxw_workbook *livro = workbook_new(nome.constData());
    if (!livro)
        falhaGravacao(arquivo, QStringLiteral("A planilha não pôde ser criada."));
    QByteArray autor = kFabricante.toUtf8();
    QByteArray titulo = r.titulo.toUtf8();
    lxw_doc_properties propriedades{};
    propriedades.title = titulo.data();
    propriedades.author = autor.data();
    workbook_set_properties(livro, &propriedades);
    // libxlsxwriter signs the package with its own application name and
    // offers no way to change it; the suite's name goes into its own property.
    workbook_set_custom_property_string(livro, "Aplicativo", kAplicativo.toUtf8().constData());
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    lxw_format *formatoValor = workbook_add_format(livro);
    format_set_num_format(formatoValor, "#,##0.00;-#,##0.00");
    lxw_format *formatoNegrito = workbook_add_format(livro);
    format_set_bold(formatoNegrito);
    lxw_format *formatoValorNegrito = workbook_add_format(livro);
    format_set_num_format(formatoValorNegrito, "#,##0.00;-#,##0.00");
    format_set_bold(formatoValorNegrito);

    // Printed lines in the order they were printed; in each, cells by position.
    std::map<int, lxw_row_t> linhas;
    // Each amount's exact text by its cell, put in place of the library's
    // rendering of the double once the workbook is closed.
    std::map<QByteArray, QByteArray> exatos;
    bool logoPosto = false;
    QByteArray png; // kept alive until the workbook is closed
    for (const PaginaMontada &pagina : r.paginas) {
        std::map<int, std::vector<const ItemMontado *>> porLinha;
        for (const ItemMontado &i : pagina.itens) {
            if (i.tipo == ItemMontado::Tipo::Texto && i.linhaImpressa >= 0)
                porLinha[i.linhaImpressa].push_back(&i);
            else if (i.tipo == ItemMontado::Tipo::Figura && !logoPosto) {
                logoPosto = true;
                QBuffer b(&png);
                b.open(QIODevice::WriteOnly);
                i.figura.save(&b, "PNG");
                lxw_image_options opcoes{};
                // Points to the sheet's 96 dpi pixels.
                opcoes.x_scale = i.retangulo.width() * 96 / 72 / std::max(1, i.figura.width());
                opcoes.y_scale = i.retangulo.height() * 96 / 72 / std::max(1, i.figura.height());
                worksheet_insert_image_buffer_opt(folha, 0, 0, reinterpret_cast<const unsigned char *>(png.constData()),
                                                  static_cast<size_t>(png.size()), &opcoes);
            }
        }
        for (auto &[numero, itens] : porLinha) {
            std::stable_sort(itens.begin(), itens.end(), [](const ItemMontado *a, const ItemMontado *b) {
                return a->retangulo.x() < b->retangulo.x();
            });
            const lxw_row_t linha = static_cast<lxw_row_t>(linhas.size());
            linhas.emplace(numero, linha);
            lxw_col_t coluna = 0;
            for (std::size_t k = 0; k < itens.size(); ++k) {
                const ItemMontado *i = itens[k];
                const bool negrito = i->fonte.bold();
                // A wrapped caption: its lines, one under the other, are one cell.
                QString texto = i->texto;
                while (!i->valor && k + 1 < itens.size() && !itens[k + 1]->valor &&
                       qFuzzyCompare(itens[k + 1]->retangulo.x() + 1, i->retangulo.x() + 1))
                    texto += QLatin1Char(' ') + itens[++k]->texto;
                if (i->valor) {
                    // Cents at least: an amount reads as the print shows it.
                    const Decimal v = i->valor->casas() < 2 ? i->valor->comCasas(2) : *i->valor;
                    const QByteArray texto = QByteArray::fromStdString(v.emTexto());
                    worksheet_write_number(folha, linha, coluna, texto.toDouble(),
                                           negrito ? formatoValorNegrito : formatoValor);
                    exatos.emplace(ReferenciaCelula(linha, coluna), texto);
                } else
                    worksheet_write_string(folha, linha, coluna, texto.toUtf8().constData(),
                                           negrito ? formatoNegrito : nullptr);
                ++coluna;
            }
        }
    }
    // The library gives its own code only, worded in English; the system's
    // reason, when there is one, says more (a full disk, a folder without
    // permission).
    errno = 0;
    if (const lxw_error erro = workbook_close(livro); erro != LXW_NO_ERROR) {
        const int sistema = errno;
        falhaGravacao(arquivo, sistema ? MotivoSistema(sistema) : motivoPlanilha(erro));
    }
    if (const auto motivo = TrocaValoresDaFolha(caminho, "xl/worksheets/sheet1.xml", exatos))
        falhaGravacao(arquivo, *motivo);
}

} // namespace

void GravaPlanilha(const RelatorioMontado &r, const QString &arquivo, const AbridorArquivo &abridor)
{
    // libxlsxwriter writes in place: it writes a new file beside the chosen
    // one, which replaces it only once complete.
    SubstituiArquivoPor(arquivo, [&](const QString &temporario) { escrevePlanilha(r, temporario, arquivo); });
    if (abridor)
        abridor(QUrl::fromLocalFile(arquivo));
}

} // namespace qorva::relatorio
