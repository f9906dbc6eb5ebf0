// The preview window every report prints through: layout of the pages,
// search, printer, file outputs and e-mail, with the system's dialogs and
// programs replaced.
#include "AppDataDoTeste.h"
#include "DialogosQt.h"
#include "RelatorioTeste.h"

#include "ArquivoIni.h"
#include "DestinoMensagens.h"
#include "Saidas.h"
#include "Visualizacao.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::relatorio;
using namespace qorva::teste;

namespace {

// Gives each case its own settings folder, temporary directory and message recorder, so nothing
// that one case saves or answers reaches the next.
class Visualizacao : public ::testing::Test {
protected:
    // The save dialog's memory goes to the user's settings file: a test's own.
    test::AppDataDoTeste appData;
    QTemporaryDir dir;
    // Stands in for message dialogs: entradas collects what was said, and resposta is the button
    // it answers with.
    DestinoMensagensGravadas mensagens;
    // Takes the address of mensagens, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    DestinoMensagensNoEscopo escopo{&mensagens};
    QString caminho(const QString &nome) const { return dir.path() + QLatin1Char('/') + nome; }

    // Builds the synthetic report, lays it out with Monta and returns the preview already shown.
    // With comLinhas false the report has no detail rows.
    std::unique_ptr<TfrmVisualizacao> janela(bool comLinhas = true)
    {
        auto j = std::make_unique<TfrmVisualizacao>(Monta(relatorioSintetico(comLinhas)));
        j->resize(900, 700);
        j->show();
        // Lets the show and resize events through, so that the preview has its pages before a case
        // reads them.
        QCoreApplication::processEvents();
        return j;
    }
};

TEST_F(Visualizacao, PagesInOneColumnAtActualSize)
{
    auto j = janela();
    const int paginas = static_cast<int>(j->relatorio().paginas.size());
    // The search case needs hits on pages 2 and 3, so the synthetic report must not shrink below
    // three pages.
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(j->previa()->viewMode(), QPrintPreviewWidget::SinglePageView);
    // With CustomZoom the factor stays as set; the fitting modes would recalculate it from the
    // window's size, and 1.0 would not hold.
    EXPECT_EQ(j->previa()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(j->previa()->zoomFactor(), 1.0);
    // Each laid-out page must give exactly one preview page, since the search uses the same page
    // number for both.
    EXPECT_EQ(j->previa()->pageCount(), paginas);
    EXPECT_TRUE(j->edPesquisa()->isVisible());
    for (QPushButton *b : {j->btnImprimir, j->btnSalvar, j->btnEmail, j->btnFechar})
        EXPECT_TRUE(b->isVisible() && b->isEnabled());
}

TEST_F(Visualizacao, SearchMakesTheHitsPageCurrentAndGoesOnToTheNextHit)
{
    auto j = janela();
    // Only the second page says "Página 2 de".
    j->edPesquisa()->setText(QStringLiteral("página 2 DE"));
    // Goes through the Return key to cover the field's own connection; the later searches call
    // pesquisa directly. The typed "DE" against the page's "de" shows that case is ignored.
    QTest::keyClick(j->edPesquisa(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(j->paginaAchada(), 2);
    EXPECT_EQ(j->previa()->currentPage(), 2);
    // paginaAchada counts from 1 and the vector from 0, so page 2 is paginas[1]. itemAchado is an
    // index into that page's items.
    const auto &item = j->relatorio().paginas[1].itens[static_cast<std::size_t>(j->itemAchado())];
    EXPECT_TRUE(item.texto.startsWith(QStringLiteral("Página 2 de")));
    EXPECT_TRUE(mensagens.entradas.empty());

    // The entity's name follows the page number on every page: the next
    // occurrence is page 2's own, the one after it page 3's.
    ASSERT_TRUE(j->pesquisa(QStringLiteral("prefeitura municipal")));
    EXPECT_EQ(j->paginaAchada(), 2);
    // Repeating the same text continues after the last hit instead of starting over, which moves
    // it from page 2 to page 3.
    ASSERT_TRUE(j->pesquisa(QStringLiteral("prefeitura municipal")));
    EXPECT_EQ(j->paginaAchada(), 3);
    EXPECT_EQ(j->previa()->currentPage(), 3);
    // Accents are kept: "Periodo" is not "Período".
    EXPECT_FALSE(j->pesquisa(QStringLiteral("Periodo")));
    // One entry in all: the hits above added no message, so this one belongs to the failed search.
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Texto não encontrado."));
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Informacao);
    // Shows that the accent alone caused the miss, and not a word absent from the report.
    EXPECT_TRUE(j->pesquisa(QStringLiteral("Período")));
}

TEST_F(Visualizacao, PrintingToAPdfPrinterGivesTheSameTextAsTheDirectPdf)
{
    auto j = janela();
    const QString impresso = caminho("impresso.pdf");
    int dialogos = 0;
    // Takes the place of the printer dialog. It configures the printer it is given, here to write
    // a PDF file, and returns true as if the user had accepted.
    j->escolheImpressora = [&](QPrinter &p) {
        ++dialogos;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(impresso);
        return true;
    };
    j->btnImprimir->click();
    EXPECT_EQ(dialogos, 1);
    const QString direto = caminho("direto.pdf");
    GravaPdf(j->relatorio(), direto);
    // Compares page count and extracted text, not bytes, because PDF files hold data such as the
    // creation time that differs between two runs.
    EXPECT_EQ(paginasDoPdf(impresso), paginasDoPdf(direto));
    EXPECT_EQ(textoDoPdf(impresso), textoDoPdf(direto));

    // A cancelled printer dialog prints nothing.
    QFile::remove(impresso);
    // Sets the output file as before but returns false. Since the file was just removed, finding
    // it again would mean that printing ignored the refusal.
    j->escolheImpressora = [&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(impresso);
        return false;
    };
    j->imprime();
    EXPECT_FALSE(QFile::exists(impresso));
}

TEST_F(Visualizacao, SavingOffersPdfFirstAndWritesTheSpreadsheetAndOpensIt)
{
    auto j = janela();
    QString filtroOferecido;
    QList<QUrl> abertos;
    // The comma operator appends the address to the list and then yields true, which reports the
    // file as opened.
    j->abridor = [&](const QUrl &u) { return abertos << u, true; };
    // filtro works both ways: on entry it holds the type offered first, and on return the type the
    // user chose.
    j->escolheArquivo = [&](QString &filtro) {
        filtroOferecido = filtro;
        return caminho("saida"); // no extension typed: the chosen type's
    };
    j->btnSalvar->click();
    EXPECT_EQ(filtroOferecido, QStringLiteral("PDF (*.pdf)"));
    EXPECT_TRUE(textoDoPdf(caminho("saida.pdf")).contains(QStringLiteral("190.839,10")));
    // A saved PDF is not opened; the spreadsheet below is.
    EXPECT_TRUE(abertos.isEmpty());

    j->escolheArquivo = [&](QString &filtro) {
        // Plays the user switching the type. The bare name "saida" must then become "saida.xlsx".
        filtro = QStringLiteral("Planilha (*.xlsx)");
        return caminho("saida");
    };
    j->salva();
    EXPECT_TRUE(QFile::exists(caminho("saida.xlsx")));
    EXPECT_EQ(abertos, QList<QUrl>{QUrl::fromLocalFile(caminho("saida.xlsx"))});

    // Cancelled: nothing written, nothing said.
    j->escolheArquivo = [&](QString &) { return QString(); };
    j->salva();
    // A folder that does not exist: the reason, with the path.
    j->escolheArquivo = [&](QString &) { return caminho("nao/existe/rel.pdf"); };
    j->salva();
    // A single entry after all the saves above: the successful and cancelled ones said nothing, so
    // this one comes from the missing folder.
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_TRUE(mensagens.entradas[0].texto.contains(caminho("nao/existe/rel.pdf")));
}

// The save dialog opens on the folder the chosen kind of file was last saved
// in, remembered in the user's settings file (it used to open on whatever
// folder the program was started from).
TEST_F(Visualizacao, TheSaveDialogOpensOnTheFolderLastUsedForThatKindOfFile)
{
    const QString pdfs = caminho("pdfs"), planilhas = caminho("planilhas");
    ASSERT_TRUE(QDir().mkpath(pdfs) && QDir().mkpath(planilhas));
    auto j = janela();
    j->abridor = [](const QUrl &) { return true; };
    // What the dialog opened on, and on after choosing the spreadsheet type.
    QString aberta, aposPlanilha;
    // Runs one save through the real file dialog and records the folders it showed. planilha
    // switches the type first; an empty arquivo cancels.
    auto dialogo = [&](bool planilha, const QString &arquivo) {
        aberta.clear();
        aposPlanilha.clear();
        // Queued before salva(), because the dialog's own event loop is what lets it fire.
        QTimer::singleShot(0, [&, planilha, arquivo] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            aberta = dlg->directory().absolutePath();
            if (planilha) {
                // "fileTypeCombo" is the object name used in Qt's own file dialog. A key press is
                // sent, not setCurrentIndex, so the dialog reacts as it does to a user.
                auto *tipo = dlg->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                if (tipo)
                    QTest::keyClick(tipo, Qt::Key_Down);
                // Read after the type change, which should move the dialog to the folder
                // remembered for spreadsheets, if there is one.
                aposPlanilha = dlg->directory().absolutePath();
            }
            if (arquivo.isEmpty()) {
                dlg->reject();
                return;
            }
            dlg->selectFile(arquivo);
            // accept is protected in QFileDialog, so it is called by name through the meta-object
            // system.
            QMetaObject::invokeMethod(dlg, "accept");
        });
        j->salva();
    };
    // The order of the three runs matters: the first teaches the PDF folder, and the second starts
    // with no spreadsheet folder known and then teaches it.
    dialogo(false, pdfs + QStringLiteral("/a.pdf"));
    ASSERT_TRUE(QFile::exists(pdfs + QStringLiteral("/a.pdf")));
    dialogo(true, planilhas + QStringLiteral("/b.xlsx"));
    ASSERT_TRUE(QFile::exists(planilhas + QStringLiteral("/b.xlsx")));
    EXPECT_EQ(aposPlanilha, aberta); // no spreadsheet folder known yet: it stays

    // With both folders known, the dialog opens on pdfs and jumps to planilhas when the type
    // changes. It is cancelled, so this run writes no file.
    dialogo(true, QString());
    EXPECT_EQ(aberta, pdfs);
    EXPECT_EQ(aposPlanilha, planilhas);
    EXPECT_TRUE(mensagens.entradas.empty());
    const ArquivoIni ini = ArquivoIni::carrega(appData.caminho() + QStringLiteral("/QORVAPARAM.ini"));
    // fromNativeSeparators makes the comparison hold whether the stored path uses backslashes or
    // slashes.
    EXPECT_EQ(QDir::fromNativeSeparators(ini.valor(QStringLiteral("QORVA"), QStringLiteral("PASTA_PDF"))), pdfs);
    EXPECT_EQ(QDir::fromNativeSeparators(ini.valor(QStringLiteral("QORVA"), QStringLiteral("PASTA_PLANILHA"))),
              planilhas);
}

// A file of the chosen name and type is never replaced without a question,
// also when the name was typed without its extension (the dialog saw no file
// of that name) and for the spreadsheet too.
TEST_F(Visualizacao, ReplacingAFileAsksFirstWhateverTheNameTyped)
{
    auto j = janela();
    j->abridor = [](const QUrl &) { return true; };
    const struct {
        const char *filtro, *digitado, *arquivo;
    } casos[] = {
        {"PDF (*.pdf)", "rel", "rel.pdf"},
        {"PDF (*.pdf)", "rel.pdf", "rel.pdf"},
        {"Planilha (*.xlsx)", "rel", "rel.xlsx"},
        {"Planilha (*.xlsx)", "rel.xlsx", "rel.xlsx"},
    };
    for (const auto &c : casos) {
        const QString arquivo = caminho(QString::fromLatin1(c.arquivo));
        // Every row needs the old content afresh: the first two share "rel.pdf", and the end of
        // the first has replaced it with a report.
        QFile::remove(arquivo);
        {
            // The inner block destroys the QFile, which flushes and closes it before salva()
            // touches the same path.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        j->escolheArquivo = [&](QString &filtro) {
            filtro = QString::fromLatin1(c.filtro);
            return caminho(QString::fromLatin1(c.digitado));
        };
        // "Não": the file stays as it was.
        mensagens.entradas.clear();
        mensagens.resposta = BotaoMensagem::Nao;
        j->salva();
        ASSERT_EQ(mensagens.entradas.size(), 1u) << c.digitado << " " << c.filtro;
        EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Confirmacao);
        // The default answer is the one that keeps the file, so pressing Enter on the question
        // does not replace it.
        EXPECT_EQ(mensagens.entradas[0].padrao, BotaoMensagem::Nao);
        EXPECT_EQ(mensagens.entradas[0].texto,
                  QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?").arg(QDir::toNativeSeparators(arquivo)));
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior")) << c.arquivo;
        }
        // "Sim": replaced by the report.
        mensagens.entradas.clear();
        mensagens.resposta = BotaoMensagem::Sim;
        j->salva();
        EXPECT_EQ(mensagens.entradas.size(), 1u);
        // The old content was 8 bytes, so a size above 100 shows that a report was written over
        // it.
        EXPECT_GT(QFileInfo(arquivo).size(), 100) << c.arquivo;
    }
}

// The save dialog opens with the focus on the file name, so a typed name
// goes there; a name typed without ".pdf" over an existing PDF asks first.
TEST_F(Visualizacao, TheSaveDialogTakesTheTypedNameAndAsksBeforeReplacing)
{
    auto j = janela();
    const QString existente = caminho("rel.pdf");
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // Makes the dialog open on this folder, so that the bare name "rel" refers to the existing
    // file.
    lembraPastaDoTipo(QStringLiteral("PDF"), dir.path());
    // Both pointers are set inside the callback and compared afterwards as addresses. The dialog
    // may be gone by then, so they must not be dereferenced after salva().
    QWidget *focado = nullptr;
    QLineEdit *nome = nullptr;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Lets the dialog finish opening and settle its initial focus before that is read.
        QCoreApplication::processEvents();
        focado = dlg->focusWidget();
        nome = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Types only if the focus is where it should be. Otherwise the dialog is rejected so that
        // salva() returns and the checks below report the failure.
        if (nome && focado == nome) {
            QTest::keyClicks(nome, QStringLiteral("rel"));
            QMetaObject::invokeMethod(dlg, "accept");
        } else {
            dlg->reject();
        }
    });
    mensagens.resposta = BotaoMensagem::Nao;
    j->salva();
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(focado, nome);
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Confirmacao);
    // The question must name the file with ".pdf" added, although just "rel" was typed.
    EXPECT_TRUE(mensagens.entradas[0].texto.contains(QDir::toNativeSeparators(existente)));
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior"));
}

TEST_F(Visualizacao, EmailStartsTheMailProgramWithTheReportAttachedOrSaysWhereItIs)
{
    auto j = janela();
    const QString anexo = caminho("anexo.pdf");
    j->arquivoEmail = [&] { return anexo; };
    QString programa;
    QStringList argumentos;
    // Replaces the start of the external program: it keeps the call for checking and returns true,
    // meaning that the program started.
    j->executaPrograma = [&](const QString &p, const QStringList &a) {
        programa = p;
        argumentos = a;
        return true;
    };
    j->btnEmail->click();
    EXPECT_EQ(programa, QStringLiteral("xdg-email"));
    // The parentheses are needed: the preprocessor would take the commas within the braces as
    // separators between macro arguments.
    EXPECT_EQ(argumentos, (QStringList{"--subject", "DEMONSTRATIVO DE TESTE", "--attach", anexo}));
    EXPECT_TRUE(textoDoPdf(anexo).contains(QStringLiteral("DEMONSTRATIVO DE TESTE")));
    EXPECT_TRUE(mensagens.entradas.empty());

    // Removed so that finding it at the end proves the second send wrote it anew.
    QFile::remove(anexo);
    // False means that the mail program could not be started. The PDF must then be kept, since the
    // message tells the user where to find it.
    j->executaPrograma = [](const QString &, const QStringList &) { return false; };
    j->enviaEmail();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(mensagens.entradas[0].texto,
              QStringLiteral("Não foi possível abrir o programa de e-mail. O relatório foi salvo em: ") + anexo);
    EXPECT_TRUE(QFile::exists(anexo));
}

TEST_F(Visualizacao, ImprimeRelatorioOpensThePreviewEvenWithoutRowsAndSaysNothing)
{
    int aberturas = 0;
    int paginas = 0;
    // Replaces the step that shows the preview, so no window waits for a user. The earlier handler
    // is returned and must be put back below, because this one refers to locals of this test.
    const auto anterior = defineExibeVisualizacao([&](TfrmVisualizacao &j) {
        ++aberturas;
        paginas = j.previa()->pageCount();
        EXPECT_TRUE(textosDaPagina(j.relatorio().paginas[0]).contains(QStringLiteral("TOTAL GERAL")));
    });
    ImprimeRelatorio(relatorioSintetico(false));
    defineExibeVisualizacao(anterior);
    EXPECT_EQ(aberturas, 1);
    // Without rows the report still has one page, with its total line, against three or more when
    // there are rows.
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(mensagens.entradas.empty());
}

} // namespace
