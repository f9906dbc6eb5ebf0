/*
 * Shows a laid-out report in a preview dialog and sends the same pages to a printer, a PDF, a
 * spreadsheet or the mail program. ImprimeRelatorio lays the report out and runs the window; from
 * then on relatorio_ is the one source that pinta, pesquisa, imprime, salva and enviaEmail read.
 * pesquisa records its hit in achadoPagina_ and achadoItem_, and pinta reads them to mark the item
 * on the next repaint. The dialogs and outside programs are reached through function members
 * filled in by the constructor, so they can be replaced before a button is used.
 */
#include "Visualizacao.h"

#include "ErroAplicacao.h"
#include "Configuracao.h"
#include "DialogosQt.h"
#include "DestinoMensagens.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace qorva {

namespace {

// The kind of file a filter of the save dialog writes, as the settings name it.
QString tipoDoFiltro(const QString &filtro)
{
    return filtro == TfrmVisualizacao::kFiltroPlanilha ? QStringLiteral("PLANILHA") : QStringLiteral("PDF");
}

// The holder is created on the first call, so it is usable however early defineExibeVisualizacao
// runs, and it is shared by every preview of the program.
ExibeVisualizacao &exibicao()
{
    static ExibeVisualizacao e;
    return e;
}

} // namespace

ExibeVisualizacao defineExibeVisualizacao(ExibeVisualizacao exibe)
{
    return std::exchange(exibicao(), std::move(exibe));
}

TfrmVisualizacao::TfrmVisualizacao(relatorio::RelatorioMontado relatorio, QWidget *parent)
    : QDialog(parent), relatorio_(std::move(relatorio))
{
    setObjectName(QStringLiteral("frmVisualizacao"));
    setWindowTitle(relatorio_.titulo.isEmpty() ? QStringLiteral("Visualização") : relatorio_.titulo);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto *barra = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnEmail = new QPushButton(QStringLiteral("E-mail"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    // Enter belongs to the search field: no button of the window is a default one.
    for (QPushButton *b : {btnImprimir, btnSalvar, btnEmail, btnFechar})
        b->setAutoDefault(false);
    edPesquisa_ = new QLineEdit(this);
    edPesquisa_->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa_->setPlaceholderText(QStringLiteral("Pesquisar texto"));
    edPesquisa_->setClearButtonEnabled(true);
    barra->addWidget(btnImprimir);
    barra->addWidget(btnSalvar);
    barra->addWidget(btnEmail);
    barra->addSpacing(16);
    barra->addWidget(new QLabel(QStringLiteral("Pesquisar:"), this));
    barra->addWidget(edPesquisa_, 1);
    barra->addStretch();
    barra->addWidget(btnFechar);

    impressoraPrevia_ = new QPrinter(QPrinter::HighResolution);
    // Full page with zero margins puts the origin at the corner of the paper. imprime sets up its
    // printer the same way so that print and preview agree; a change to one belongs in both.
    impressoraPrevia_->setFullPage(true);
    impressoraPrevia_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), relatorio_.orientacao,
                                                 QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    previa_ = new QPrintPreviewWidget(impressoraPrevia_, this);
    // One continuous column of pages at their real size.
    previa_->setViewMode(QPrintPreviewWidget::SinglePageView);
    previa_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    previa_->setZoomFactor(1.0);
    connect(previa_, &QPrintPreviewWidget::paintRequested, this, &TfrmVisualizacao::pinta);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(previa_, 1);
    resize(900, 700);

    connect(btnImprimir, &QPushButton::clicked, this, &TfrmVisualizacao::imprime);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmVisualizacao::salva);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmVisualizacao::enviaEmail);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(edPesquisa_, &QLineEdit::returnPressed, this, [this] { pesquisa(edPesquisa_->text()); });

    escolheImpressora = [this](QPrinter &impressora) {
        QPrintDialog dialogo(&impressora, this);
        return dialogo.exec() == QDialog::Accepted;
    };
    escolheArquivo = [this](QString &filtro) {
        // Each kind of file opens on the folder it was last saved in.
        QFileDialog dialogo(this, QStringLiteral("Salvar"), pastaDoTipo(tipoDoFiltro(kFiltroPdf)),
                            kFiltroPdf + QStringLiteral(";;") + kFiltroPlanilha);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        // The question about replacing a file is asked once the type's
        // extension is on the name (salva), for every kind of file.
        dialogo.setOption(QFileDialog::DontConfirmOverwrite);
        dialogo.selectNameFilter(kFiltroPdf);
        // The name is what the user types first, whatever widget the dialog
        // would pick for its first focus.
        QMetaObject::invokeMethod(
            &dialogo,
            [&dialogo] {
                // Queued, so it runs once the dialog's event loop has started. fileNameEdit is the
                // field's name in Qt's own dialog; when a native dialog is used there is none to
                // find and nothing happens.
                if (auto *nome = dialogo.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                    nome->setFocus(Qt::OtherFocusReason);
                    nome->selectAll();
                }
            },
            Qt::QueuedConnection);
        connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&dialogo](const QString &escolhido) {
            if (const QString pasta = pastaDoTipo(tipoDoFiltro(escolhido)); !pasta.isEmpty())
                dialogo.setDirectory(pasta);
        });
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        filtro = dialogo.selectedNameFilter();
        return dialogo.selectedFiles().constFirst();
    };
    executaPrograma = [](const QString &programa, const QStringList &argumentos) {
        return ExecutaPrograma(programa, argumentos);
    };
    abridor = relatorio::abridorPadrao();
    arquivoEmail = [] {
        // Opening the file reserves a unique name. Auto-remove is off because the file must
        // outlive this object: enviaEmail writes the PDF to that path later.
        QTemporaryFile f(QDir::tempPath() + QStringLiteral("/relatorio_XXXXXX.pdf"));
        f.setAutoRemove(false);
        return f.open() ? f.fileName() : QDir::tempPath() + QStringLiteral("/relatorio.pdf");
    };
    // Makes the widget ask for its pages through paintRequested, so it needs the connection to
    // pinta made above.
    previa_->updatePreview();
}

TfrmVisualizacao::~TfrmVisualizacao()
{
    // The widget draws through impressoraPrevia_ and must go first. Left to Qt's cleanup of
    // children, it would outlive the printer deleted here.
    delete previa_;
    previa_ = nullptr;
    delete impressoraPrevia_;
}

void TfrmVisualizacao::pinta(QPrinter *impressora)
{
    QPainter p(impressora);
    for (std::size_t i = 0; i < relatorio_.paginas.size(); ++i) {
        // The printer starts with its first page open; asking for a new one before page 0 would
        // put out a blank sheet.
        if (i > 0)
            impressora->newPage();
        // Only the page of the hit receives an item index; the others get -1, which no item has.
        relatorio::PintaPagina(p, relatorio_.paginas[i], static_cast<int>(i) == achadoPagina_ ? achadoItem_ : -1);
    }
}

bool TfrmVisualizacao::pesquisa(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    const int paginas = static_cast<int>(relatorio_.paginas.size());
    // Every text item once, starting after the last hit.
    int pagina = std::max(0, achadoPagina_);
    // The item after the last hit, or the first item when nothing was found yet. The position is
    // kept when the text changes, so a new search also goes on from there.
    int item = achadoPagina_ < 0 ? 0 : achadoItem_ + 1;
    // One more turn than there are pages, so the start page comes round again from item 0. With 3
    // pages and the last hit at page 1, item 4, the order is page 1 from item 5, page 2, page 0,
    // then page 1 from its first item, which finds the same hit again if it is the only one.
    for (int visto = 0; visto <= paginas; ++visto, pagina = (pagina + 1) % paginas, item = 0) {
        const auto &itens = relatorio_.paginas[static_cast<std::size_t>(pagina)].itens;
        for (int i = item; i < static_cast<int>(itens.size()); ++i) {
            const auto &it = itens[static_cast<std::size_t>(i)];
            if (it.tipo == relatorio::ItemMontado::Tipo::Texto && it.texto.contains(texto, Qt::CaseInsensitive)) {
                achadoPagina_ = pagina;
                achadoItem_ = i;
                previa_->updatePreview();
                previa_->setCurrentPage(pagina + 1);
                return true;
            }
        }
    }
    // The earlier hit stays recorded, so its mark and the next starting point are unchanged.
    MostraMensagem(QStringLiteral("Texto não encontrado."), TipoMensagem::Informacao);
    return false;
}

void TfrmVisualizacao::imprime()
{
    // A printer of its own, so choices made in the dialog do not disturb the one behind the
    // preview.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    impressora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), relatorio_.orientacao, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Point));
    impressora.setDocName(relatorio_.titulo);
    if (!escolheImpressora || !escolheImpressora(impressora))
        return;
    if (!relatorio::ImprimePaginas(impressora, relatorio_))
        MostraMensagem(QStringLiteral("Não foi possível imprimir o relatório."), TipoMensagem::Erro);
}

void TfrmVisualizacao::salva()
{
    QString filtro = kFiltroPdf;
    QString arquivo = escolheArquivo ? escolheArquivo(filtro) : QString();
    if (arquivo.isEmpty())
        return;
    // Either the filter or a typed .xlsx picks the spreadsheet: relatorio.xlsx under the PDF
    // filter is still a spreadsheet, while relatorio.pdf under the spreadsheet filter becomes
    // relatorio.pdf.xlsx.
    const bool planilha =
        filtro == kFiltroPlanilha || arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    const QString extensao = planilha ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
    if (!arquivo.endsWith(extensao, Qt::CaseInsensitive))
        arquivo += extensao;
    // Tested with the extension already added, so typing relatorio asks about relatorio.pdf. Any
    // answer but Sim gives up the save.
    if (QFileInfo::exists(arquivo) &&
        destinoMensagens()->mostra(TipoMensagem::Confirmacao, QStringLiteral("Confirmação"),
                            QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?")
                                .arg(QDir::toNativeSeparators(arquivo)),
                            BotaoMensagem::Sim | BotaoMensagem::Nao, BotaoMensagem::Nao) != int(BotaoMensagem::Sim))
        return;
    try {
        if (planilha)
            relatorio::GravaPlanilha(relatorio_, arquivo, abridor);
        else
            relatorio::GravaPdf(relatorio_, arquivo);
    } catch (const ErroAplicacao &e) {
        MostraMensagem(e.mensagem(), TipoMensagem::Erro);
        return;
    }
    // Reached only after a write without error, so a folder that failed is not remembered. The
    // type follows what was written, not the chosen filter.
    lembraPastaDoTipo(tipoDoFiltro(planilha ? kFiltroPlanilha : kFiltroPdf), QFileInfo(arquivo).absolutePath());
}

void TfrmVisualizacao::enviaEmail()
{
    const QString arquivo = arquivoEmail();
    try {
        relatorio::GravaPdf(relatorio_, arquivo);
    } catch (const ErroAplicacao &e) {
        MostraMensagem(e.mensagem(), TipoMensagem::Erro);
        return;
    }
    // Whether the attachment is taken depends on the user's mail program.
    if (!executaPrograma || !executaPrograma(QStringLiteral("xdg-email"),
                                             {QStringLiteral("--subject"), relatorio_.titulo,
                                              QStringLiteral("--attach"), arquivo}))
        MostraMensagem(QStringLiteral("Não foi possível abrir o programa de e-mail. O relatório foi salvo em: ") +
                           QDir::toNativeSeparators(arquivo),
                       TipoMensagem::Informacao);
}

void ImprimeRelatorio(const relatorio::Relatorio &r, QWidget *parent)
{
    TfrmVisualizacao janela(relatorio::Monta(r), parent);
    // A function set by defineExibeVisualizacao replaces the modal loop completely; it must finish
    // with janela before returning, since the window is destroyed at the end of this call.
    if (exibicao())
        exibicao()(janela);
    else {
        janela.showMaximized();
        janela.exec();
    }
}

} // namespace qorva
