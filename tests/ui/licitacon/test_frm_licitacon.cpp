/*
 * Exercises the window that generates the LicitaCon text files, from its stored settings and code
 * lookups to a run, its cancellation, its list of problems and its opening inside the main window.
 * The fixture replaces what would block or leave the process (pickers, editor, desktop handler,
 * report preview) with functions that record the call, and fixes the current date. Runs use small
 * generators registered by the test, so the files, findings and line counts are known beforehand.
 * Handlers are mostly called directly, and the results are then read from the widgets, the
 * recorded messages, the settings file and the written PDF.
 */
#include "AppDataDoTeste.h"
#include "ArquivoSaida.h"
#include "BaseDados.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "ArquivoIni.h"
#include "DestinoMensagens.h"
#include "Montagem.h"
#include "Principal.h"
#include "RelErros.h"
#include "Saidas.h"
#include "PastaDaSuite.h"
#include "ui_FrmGeraArquivoTXTLicitaCon.h"
#include "Visualizacao.h"

#include <QDir>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using licitacon::ArquivoLicitaCon;
using licitacon::ContextoLicitaCon;
using licitacon::ItensLicitaCon;
using licitacon::ServicosLicitaCon;
using licitacon::TdmLicitacon;

namespace {

// The printed problem list saved as a PDF, as the preview saves it; answers
// its number of pages.
int gravaRelErrosPdf(const QString &arquivo, const licitacon::CabecalhoRelErros &cab, const QString &erros)
{
    // The report is laid out in memory first and then saved; the page count comes from that layout
    // and not from reading the file back.
    const relatorio::RelatorioMontado m = relatorio::Monta(exportacao::RelatorioErros(cab, erros));
    // A path that cannot be written ends in ErroGravacao, so a page count is returned only after a
    // successful save.
    relatorio::GravaPdf(m, arquivo);
    return static_cast<int>(m.paginas.size());
}

// A suite folder, the user's own folder (APPDATA) and a data module.
class JanelaLicitaCon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Group 3 exists but has no entities: the lookup test finds its name, while a run for it
        // is refused.
        suite.executa(2024, QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (3, 'SEM ENTIDADES')"));
        dm = std::make_unique<Tdm>();
    }

    // The settings file inside the test's own user folder; tests seed it before opening the window
    // and read it again after closing.
    QString ini() const { return appData.caminho() + QStringLiteral("/QORVAPARAM.ini"); }
    // Builds the window with its outside calls replaced. The replacements capture the fixture, so
    // the window must not outlive the test body; the tests keep it in a local pointer.
    std::unique_ptr<TfrmGeraArquivoTXTLicitaCon> janela()
    {
        auto w = std::make_unique<TfrmGeraArquivoTXTLicitaCon>(*dm);
        // Set before show(), because the end date field is expected to read 17/05/2024 as soon as
        // the window is open.
        w->dmLicitacon().hoje = [] { return QDate(2024, 5, 17); };
        // The entity picker answers with entity 1 and the group picker with no choice, as if it
        // had been dismissed. That covers both outcomes, and the counters tell whether a picker
        // was opened at all.
        w->escolheEntidade = [this](QWidget *) {
            ++pickerEntidade;
            return std::optional<TfrmGeraArquivoTXTLicitaCon::Escolha>({"1", "PREFEITURA MUNICIPAL"});
        };
        w->escolheGrupo = [this](QWidget *) {
            ++pickerGrupo;
            return std::optional<TfrmGeraArquivoTXTLicitaCon::Escolha>();
        };
        w->abreComSistema = [this](const QString &arquivo) {
            abertosNoSistema << arquivo;
            return true;
        };
        w->show();
        return w;
    }

    // A run of the entity 1 into the output folder with the given generators;
    // what the window would start as the editor lands in `executado`.
    void geraComRegistro(TfrmGeraArquivoTXTLicitaCon &w, licitacon::RegistroGeradoresLicitaCon &registro)
    {
        // Only the address is handed over, so the registry has to live at least until the run has
        // ended.
        w.registroGeradores = &registro;
        w.executaPrograma = [this](const QString &programa, const QStringList &args) {
            // Program and arguments go into one list, program first, and nothing is started. An
            // empty list therefore means that no launch was asked for.
            executado = QStringList{programa} + args;
            return true;
        };
        w.ui()->edCaminho->setText(saida.path() + QDir::separator());
        w.ui()->edEmpresa->setText("1");
        // Tests look at the results straight after this call, so it has to return only when the
        // run is over.
        w.btnGeraArqClick();
    }

    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    QTemporaryDir saida;
    QStringList executado;
    // Declared after the folders, so the data module is destroyed while they still exist.
    std::unique_ptr<Tdm> dm;
    DestinoMensagensGravadas mensagens;
    // Takes the address of mensagens, so it must stay declared after it.
    DestinoMensagensNoEscopo sink{&mensagens};
    int pickerEntidade = 0, pickerGrupo = 0;
    QStringList abertosNoSistema;
    // The preview of the printed list, in place of its modal loop: its text.
    QStringList previas;
    // The initialiser installs the recording preview and keeps the one it replaced. Each preview
    // adds one string to previas, with the texts of its pages joined by line breaks.
    ExibeVisualizacao antigaExibicao = defineExibeVisualizacao([this](TfrmVisualizacao &v) {
        QStringList textos;
        for (const auto &p : v.relatorio().paginas)
            for (const auto &i : p.itens)
                textos << i.texto;
        previas << textos.join('\n');
    });
    // The installed function captures this fixture. Putting the former one back here, before the
    // members are destroyed, keeps later tests from calling into a dead object.
    ~JanelaLicitaCon() override { defineExibeVisualizacao(antigaExibicao); }
};

} // namespace

TEST_F(JanelaLicitaCon, SettingsRoundTripThroughTheUsersFolder)
{
    ArquivoIni antes;
    antes.defineValor("QORVA", "CAMINHOLC", "/saida/lc/");
    antes.defineValor("QORVA", "GERALICITACONPOR", "GRUPO DE ENTIDADE");
    // A key this window does not show. It must still be there after the save, which proves that
    // the rest of the file is kept.
    antes.defineValor("ANEXO_5", "HABITANTES", "12000");
    antes.grava(ini());

    auto w = janela();
    auto *ui = w->ui();
    EXPECT_EQ(w->arquivoConfiguracao(), ini());
    EXPECT_EQ(ui->pTitulo->text(), "L I C I T A C O N .::: 2024 :::. ");
    EXPECT_EQ(ui->edCaminho->text(), "/saida/lc/");
    // The stored text GRUPO DE ENTIDADE selects item 1, and the visible panel follows the choice.
    // Changing the item below swaps the panels at once.
    EXPECT_EQ(ui->cbGeraLicitaconPor->currentIndex(), 1);
    EXPECT_TRUE(ui->PAINELGRUPO->isVisible());
    EXPECT_FALSE(ui->PAINELEMPRESA->isVisible());
    EXPECT_EQ(ui->editfim->DateText(), "17/05/2024");
    // No PNLERRO was stored, so the divider starts at 100; after the change and the close the file
    // holds 55.
    EXPECT_EQ(w->percentualDivisor(), 100);
    EXPECT_FALSE(ui->RzPageControl1->isTabVisible(1));
    EXPECT_TRUE(ui->btnLiberar->isEnabled());

    ui->cbGeraLicitaconPor->setCurrentIndex(0);
    EXPECT_TRUE(ui->PAINELEMPRESA->isVisible());
    EXPECT_FALSE(ui->PAINELGRUPO->isVisible());
    ui->edCaminho->setText(QStringLiteral("/saída/nova/"));
    w->definePercentualDivisor(55);
    // Closing is what writes the settings, so the file is read again only after this.
    w->close();

    const ArquivoIni depois = ArquivoIni::carrega(ini());
    EXPECT_EQ(depois.valor("QORVA", "PNLERRO"), "55");
    EXPECT_EQ(depois.valor("QORVA", "GERALICITACONPOR"), "ENTIDADE");
    EXPECT_EQ(depois.valor("QORVA", "CAMINHOLC"), QStringLiteral("/saída/nova/"));
    EXPECT_EQ(depois.valor("ANEXO_5", "HABITANTES"), "12000");

    // Without the choice stored, the entity panel shows.
    ArquivoIni semEscolha;
    semEscolha.defineValor("QORVA", "CAMINHOLC", "/x/");
    semEscolha.grava(ini());
    auto w2 = janela();
    EXPECT_EQ(w2->ui()->cbGeraLicitaconPor->currentIndex(), 0);
    EXPECT_TRUE(w2->ui()->PAINELEMPRESA->isVisible());
    EXPECT_FALSE(w2->ui()->PAINELGRUPO->isVisible());
}

TEST_F(JanelaLicitaCon, EntityAndGroupCodesAreLookedUpWhenLeft)
{
    // An entity whose type is null, for the warning case below.
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (7, 'CONSÓRCIO', NULL)"));
    auto w = janela();
    auto *ui = w->ui();

    ui->edEmpresa->setText("2");
    w->edEmpresaExit();
    EXPECT_EQ(ui->lblNome->text(), QStringLiteral("CÂMARA MUNICIPAL"));
    EXPECT_TRUE(mensagens.entradas.empty());

    // An unknown code (or one that is not a number) is cleared and the picker opens.
    for (const char *codigo : {"99", "2 OR 1=1"}) {
        ui->edEmpresa->setText(QString::fromLatin1(codigo));
        // A leftover name, so the check below fails if the label is not rewritten.
        ui->lblNome->setText("velho");
        pickerEntidade = 0;
        w->edEmpresaExit();
        EXPECT_EQ(pickerEntidade, 1) << codigo;
        EXPECT_EQ(ui->edEmpresa->text(), "1");
        EXPECT_EQ(ui->lblNome->text(), "PREFEITURA MUNICIPAL");
    }

    // An entity without type is kept, with a warning.
    ui->edEmpresa->setText("7");
    w->edEmpresaExit();
    EXPECT_EQ(ui->edEmpresa->text(), "7");
    EXPECT_EQ(ui->lblNome->text(), QStringLiteral("CONSÓRCIO"));
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[0].titulo, "Geração de Arquivos Texto Interrompido!!!");
    EXPECT_TRUE(mensagens.entradas[0].texto.startsWith(QStringLiteral("Tipo da Entidade Não Definido!\r")));

    // A blank code is no error: the name is emptied and the test expects no type warning.
    ui->edEmpresa->setText(" ");
    w->edEmpresaExit();
    EXPECT_TRUE(ui->lblNome->text().isEmpty());

    ui->edgrupo->setText("3");
    w->edgrupoExit();
    EXPECT_EQ(ui->LBLGRUPO->text(), "SEM ENTIDADES");
    // Group 4 does not exist and the picker returns no choice, so both the code and the name end
    // up empty.
    ui->edgrupo->setText("4");
    w->edgrupoExit();
    EXPECT_EQ(pickerGrupo, 1);
    EXPECT_TRUE(ui->edgrupo->text().isEmpty());
    EXPECT_TRUE(ui->LBLGRUPO->text().isEmpty());
}

TEST_F(JanelaLicitaCon, FirstProcurementYearComesFromTheParameterRow)
{
    // Each case has the parameter row, the first year expected and the SQL expression for the
    // contract number. No row, a null year and a year of four blanks all give 1899. CONTRATO_PAD
    // 'C' takes the first four characters of CODIGO; 'N' or no value uses CONTRATONUM.
    const struct {
        const char *insert;
        const char *ano;
        const char *campoContrato;
    } casos[] = {
        {nullptr, "1899", "a.CONTRATONUM"},
        {"INSERT INTO QORVA_PARAM (LICANO, CONTRATO_PAD) VALUES (NULL, 'C')", "1899",
         "SUBSTRING(a.CODIGO FROM 1 FOR 4)"},
        {"INSERT INTO QORVA_PARAM (LICANO, CONTRATO_PAD) VALUES ('    ', 'N')", "1899", "a.CONTRATONUM"},
        {"INSERT INTO QORVA_PARAM (LICANO) VALUES ('2019')", "2019", "a.CONTRATONUM"},
    };
    for (const auto &c : casos) {
        // Empties the table, so each case sees its own row and not that of the case before.
        suite.executa(2024, QStringLiteral("DELETE FROM QORVA_PARAM"));
        if (c.insert)
            suite.executa(2024, QString::fromLatin1(c.insert));
        auto w = janela();
        EXPECT_EQ(w->parametros().LicAno, QString::fromLatin1(c.ano)) << (c.insert ? c.insert : "no row");
        EXPECT_EQ(w->parametros().CampoContrato, QString::fromLatin1(c.campoContrato));
    }
}

TEST_F(JanelaLicitaCon, ARefusedPreparationShowsItsFindingsOnTheErrorsTab)
{
    auto w = janela();
    auto *ui = w->ui();
    ui->edCaminho->setText(saida.path() + QDir::separator());

    // A code that does not exist stops before any check.
    ui->edEmpresa->setText("99");
    w->btnGeraArqClick();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Entidade não encontrada."));
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_FALSE(ui->RzPageControl1->isTabVisible(1));

    ui->cbGeraLicitaconPor->setCurrentIndex(1);
    // The group without entities from SetUp, which makes the preparation fail with a known
    // finding.
    ui->edgrupo->setText("3");
    for (int vez = 0; vez < 2; ++vez) {
        w->btnGeraArqClick();
        EXPECT_TRUE(ui->RzPageControl1->isTabVisible(1));
        EXPECT_EQ(ui->RzPageControl1->currentIndex(), 1);
        // Only the latest findings, however many times the button is pressed.
        EXPECT_EQ(ui->mErro->toPlainText(), exportacao::kGrupoSemEmpresas + QStringLiteral("\n"));
    }
    // No file was begun, and the finding went to the memo only: the message count is still the one
    // from the unknown entity.
    EXPECT_TRUE(w->dmLicitacon().execucao().status().empty());
    EXPECT_EQ(mensagens.entradas.size(), 1u);
}

TEST_F(JanelaLicitaCon, ARunWithFindingsOpensTheErrorPaneAndItsFilesOpenInTheEditor)
{
    const QString editor = suite.pasta() + QStringLiteral("editor");
    // An empty file is enough: the path has to exist, but the launch is recorded and never carried
    // out. The temporary object closes the file at the end of the statement.
    QFile(editor).open(QIODevice::WriteOnly);
    suite.gravaIni(QStringLiteral("[QORVA]\r\nBLOCO_NOTAS=") + editor + QStringLiteral("\r\n"));
    licitacon::RegistroGeradoresLicitaCon registro;
    // Stands in for the generator of the first item, PESSOAS.txt. It announces two records,
    // reports two findings and writes the two records, so the file ends with three lines including
    // its header.
    registro.registra("GeraPessoas", [](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        ArquivoLicitaCon a = d.abreArquivo(ItensLicitaCon()[0]);
        a.cabecalho(2);
        a.GravaErro("PES01", "FORNECEDOR: 1", "sem CPF", "Cadastre o CPF");
        a.GravaErro("PES02", "FORNECEDOR: 2", "sem CEP", "Cadastre o CEP");
        a.registro(QStringList{"1"});
        a.registro(QStringList{"2"});
        a.fecha();
    });
    auto w = janela();
    auto *ui = w->ui();
    geraComRegistro(*w, registro);

    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[0].texto, "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
    EXPECT_TRUE(ui->btnGeraArq->isEnabled());
    EXPECT_FALSE(ui->btnVisualizar->isHidden());
    EXPECT_EQ(ui->lblStatus->text(), QString());
    // No stored size: the first finding opens the pane at 70 %.
    EXPECT_EQ(w->percentualDivisor(), 70);
    const QString primeiro = QStringLiteral("\nErro: sem CPF\nTipo: PESSOAS\n"
                                            "Identificação: FORNECEDOR: 1\nSolução: Cadastre o CPF\n");
    // Only the beginning is compared, because the second finding follows in the same memo.
    EXPECT_EQ(ui->mErro->toPlainText().left(primeiro.size()), primeiro);

    auto *grade = qobject_cast<QStandardItemModel *>(ui->DBGridLog->model());
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(0, 6)->text(), "Cadastre o CPF");
    // Rows 0 and 1 have different backgrounds; checking column 0 in one and column 3 in the other
    // shows that the colour is not limited to the first cell.
    EXPECT_EQ(grade->item(0, 0)->background().color(), QColor(0xE2, 0xF1, 0xF1));
    EXPECT_EQ(grade->item(1, 3)->background().color(), QColor(0xB8, 0xDC, 0xDC));

    ASSERT_EQ(ui->lstStatus->topLevelItemCount(), 1);
    QTreeWidgetItem *linha = ui->lstStatus->topLevelItem(0);
    EXPECT_EQ(linha->text(0), "PESSOAS.txt");
    // One header line plus two records.
    EXPECT_EQ(linha->text(1), "3");
    const QString caminho = QDir::toNativeSeparators(saida.path() + QStringLiteral("/PESSOAS.txt"));
    EXPECT_EQ(linha->text(4), caminho);

    // With no line selected a double click must start nothing, which the empty list confirms
    // before the real launch.
    ui->lstStatus->setCurrentItem(nullptr);
    w->lstStatusDblClick();
    EXPECT_TRUE(executado.isEmpty());
    ui->lstStatus->setCurrentItem(linha);
    w->lstStatusDblClick();
    EXPECT_EQ(executado, (QStringList{editor, caminho}));

    // The printed list: the memo in the report preview, under its heading.
    w->btnVisualizarClick();
    ASSERT_EQ(previas.size(), 1);
    for (const QString &t : {QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS"), QStringLiteral("Página 1 de 1"),
                             QStringLiteral("Exercício: "), QStringLiteral("Erro:"), QStringLiteral("Erro: sem CPF"),
                             QStringLiteral("Solução: Cadastre o CPF")})
        EXPECT_TRUE(previas[0].contains(t)) << t.toStdString();
}

// The stop button, or closing the window, while the first of two files is
// written: the caption says the stop was heard, the file being written is
// finished and the second is not begun. Only a close takes the window away,
// once the run has ended; while it runs the window stays.
TEST_F(JanelaLicitaCon, AStopOrACloseDuringARunEndsItAfterTheCurrentFile)
{
    const QString parando = QStringLiteral("Cancelando: a geração para ao terminar o arquivo em andamento...");
    enum Como { Botao, Fecha };
    for (const Como como : {Botao, Fecha}) {
        SCOPED_TRACE(como == Botao ? "stop button" : "close");
        // Both passes share one fixture, so the messages of the first would spoil the count in the
        // second.
        mensagens.entradas.clear();
        auto w = janela();
        // Starts as true, so the check fails unless close() was called and refused.
        bool fechou = true, visivelDurante = false;
        QString legendaDurante;
        licitacon::RegistroGeradoresLicitaCon registro;
        for (int i = 0; i < 2; ++i)
            registro.registra(ItensLicitaCon()[i].gerador, [&, i](const ContextoLicitaCon &, ServicosLicitaCon &d) {
                ArquivoLicitaCon a = d.abreArquivo(ItensLicitaCon()[i]);
                a.cabecalho(1);
                a.registro(QStringList{"1"});
                // The request comes from inside the first generator while its file is open, which
                // is the moment a user would press the button. Visibility and caption are noted
                // here because they change again once the run ends.
                if (i == 0) {
                    if (como == Botao)
                        w->BitPararClick();
                    else
                        fechou = w->close();
                    visivelDurante = w->isVisible();
                    legendaDurante = w->ui()->lblStatus->text();
                }
                a.fecha();
            });
        geraComRegistro(*w, registro);

        EXPECT_TRUE(visivelDurante);
        // The caption is checked for the button only; for the close, what counts is that close()
        // returned false.
        if (como == Botao)
            EXPECT_EQ(legendaDurante, parando);
        else
            EXPECT_FALSE(fechou);
        // One line in the list, for the first file: it was finished and the second never began.
        ASSERT_EQ(w->ui()->lstStatus->topLevelItemCount(), 1);
        EXPECT_EQ(w->ui()->lstStatus->topLevelItem(0)->text(0), ItensLicitaCon()[0].arquivo);
        ASSERT_EQ(mensagens.entradas.size(), 1u);
        EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Operação Cancelada pelo Usuário!"));
        EXPECT_FALSE(w->executando());
        // After the button the window stays open; after the refused close it goes away by itself
        // when the run ends.
        EXPECT_EQ(w->isVisible(), como == Botao);
    }
}

TEST_F(JanelaLicitaCon, PrintingNeedsFindingsAndALongListRunsOverPages)
{
    auto w = janela();
    // No run has taken place, so there is nothing to print: the user gets a message and no preview
    // opens.
    w->btnVisualizarClick();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, "Nenhuma Erro foi Encontrada.");
    EXPECT_TRUE(previas.isEmpty());

    const licitacon::CabecalhoRelErros cab{"PREFEITURA", "RUA A, 1", "12.345.678/0001-90", 2024};
    const QString arquivo = saida.path() + QStringLiteral("/rel.pdf");
    // Overwritten by the long list further down; this short one must fit on one page.
    EXPECT_EQ(gravaRelErrosPdf(arquivo, cab, QStringLiteral("\nErro: um")), 1);
    QProcess texto;
    // Needs the pdftotext program on the machine. The final "-" sends the text to standard output,
    // and -layout keeps the arrangement of the page. If the program cannot be started,
    // waitForFinished() returns false and the test stops.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished());
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    for (const QString &t : {QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS"), QStringLiteral("Página 1 de 1"),
                             QStringLiteral("PREFEITURA"), QStringLiteral("RUA A, 1"),
                             QStringLiteral("12.345.678/0001-90"), QStringLiteral("Exercício: 2024"),
                             QStringLiteral("Erro:"), QStringLiteral("Erro: um")})
        EXPECT_TRUE(lido.contains(t)) << t.toStdString() << "\n" << lido.toStdString();
    QStringList muitos;
    // Gives 400 findings, each after an empty line, 800 lines in all, which must take more than
    // three pages.
    for (int i = 0; i < 400; ++i)
        muitos << QString() << QStringLiteral("Erro: %1").arg(i);
    EXPECT_GT(gravaRelErrosPdf(arquivo, cab, muitos.join('\n')), 3);
    // The folder does not exist, so saving has to fail with an exception and not pass unnoticed.
    EXPECT_THROW(gravaRelErrosPdf(saida.path() + QStringLiteral("/nao/existe/rel.pdf"), cab, "x"), ErroGravacao);
}

TEST_F(JanelaLicitaCon, TheClientsLogoHeadsThePrintedList)
{
    // A small picture encoded as PNG in memory, so the test needs no image file.
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    dm->Conexao().executa({QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, 'S')"), {png}});

    auto w = janela();
    licitacon::CabecalhoRelErros cab = w->dmLicitacon().cabecalhoRelErros();
    // The header must carry the stored bytes unchanged.
    EXPECT_EQ(cab.logo, png);
    // Saves a one-page list with the given header and counts the image objects in the raw bytes of
    // the PDF. The search text must match the writer's spacing exactly, so another way of writing
    // the dictionary would give 0.
    auto imagensNoPdf = [&](const licitacon::CabecalhoRelErros &c) {
        const QString arquivo = saida.path() + QStringLiteral("/logo.pdf");
        EXPECT_EQ(gravaRelErrosPdf(arquivo, c, QStringLiteral("Erro: um")), 1);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().count("/Subtype /Image");
    };
    EXPECT_GE(imagensNoPdf(cab), 1);
    // A picture that cannot be read is left out; the list still prints.
    cab.logo = QByteArray("não é uma imagem");
    // The helper also checks the page count, so this line proves both that the picture is missing
    // and that the page was still produced.
    EXPECT_EQ(imagensNoPdf(cab), 0);
}

TEST_F(JanelaLicitaCon, MainWindowOpensItMaximizedWithoutBorderIconsAndSairSavesItsSettings)
{
    // Becomes null when the window is deleted, which is how the test sees later that leaving
    // destroyed it.
    QPointer<TfrmGeraArquivoTXTLicitaCon> janela;
    // The factory is registered under the same name as the button, which links the click below to
    // this window.
    FabricasJanelas fabricas{{QStringLiteral("SmGeraTXT"), [&](QWidget *pai) {
                                  janela = new TfrmGeraArquivoTXTLicitaCon(*dm, pai);
                                  return janela.data();
                              }}};
    TFrmPrincipalRS principal(*dm, {"qorva"}, fabricas);
    principal.show();
    principal.botao(QStringLiteral("SmGeraTXT"))->click();
    // Lets the events queued by the click run before the active subwindow is read.
    QApplication::processEvents();
    QMdiSubWindow *sub = principal.areaMdi()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_FALSE(janela.isNull());
    EXPECT_EQ(sub->widget(), janela.data());
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Everything fits beside the group bar on a 1024-pixel-wide screen.
    EXPECT_LE(janela->minimumSizeHint().width(), 780);

    janela->ui()->edCaminho->setText(QStringLiteral("/lc/"));
    principal.sair();
    // No event loop is running, so deletions queued while leaving are carried out here; without
    // this the pointer could still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    // Leaving through the main window must save the settings just as closing the window itself
    // does.
    EXPECT_EQ(ArquivoIni::carrega(ini()).valor("QORVA", "CAMINHOLC"), "/lc/");
}

TEST_F(JanelaLicitaCon, WithoutAnEditorOfTheSuiteAWrittenFileOpensWithTheDesktopsHandler)
{
    licitacon::RegistroGeradoresLicitaCon registro;
    registro.registra("GeraPessoas", [](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        ArquivoLicitaCon a = d.abreArquivo(ItensLicitaCon()[0]);
        a.cabecalho(1);
        a.registro(QStringList{"1"});
        a.fecha();
    });
    auto w = janela();
    auto *ui = w->ui();
    // No BLOCO_NOTAS entry was written in this test, so there is no editor to start. The path is
    // expected with a plain slash, while the editor test compares it with native separators.
    geraComRegistro(*w, registro);
    ASSERT_EQ(ui->lstStatus->topLevelItemCount(), 1);
    ui->lstStatus->setCurrentItem(ui->lstStatus->topLevelItem(0));
    w->lstStatusDblClick();
    EXPECT_EQ(abertosNoSistema, QStringList{saida.path() + QStringLiteral("/PESSOAS.txt")});
    EXPECT_TRUE(executado.isEmpty());
}
