// The builder window of the bimonthly movement offscreen, with the message
// recorder: its mode and captions, the lists' changes and duplicate check,
// validation and build; and the export window's "Arquivo BVMOVANT.TXT".

#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "DestinoMensagensEmDialogo.h"
#include "FrmBVMOVANT.h"
#include "FrmGeraArquivoTXT.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"
#include "Win1252.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Used in the file headers and in the scope handed to the window, so the two agree.
const QString kCnpj = QStringLiteral("87612826000190");

// Builds the header line: the CNPJ, then three dates as day, month and year, then the name padded
// to 80 characters. For 2019 the dates are 01012019, 31122019 and 31122019; repeated(2) acts on
// the text after the year has been put in.
QString cabecalho(int ano)
{
    return kCnpj + QStringLiteral("0101") + QString::number(ano) + QStringLiteral("3112%1").arg(ano).repeated(2) +
           QStringLiteral("PREFEITURA").leftJustified(80);
}

// One detail line with fixed widths. The debit is in cents, padded with zeros to 13 digits (100
// becomes 0000000000100), and the 13 zeros after it leave the next amount at nothing.
QString balVer(qint64 debito)
{
    return QStringLiteral("00000000000001111102") + QStringLiteral("0201") + QString(26, QLatin1Char('0')) +
           QString::number(debito).rightJustified(13, QLatin1Char('0')) + QString(13, QLatin1Char('0')) +
           QString(189, QLatin1Char(' '));
}

// Opens the builder on a suite folder of the given year, with the scope request and the file
// dialog replaced by values the test sets. The year decides the mode: 2020 gives monthly lists,
// and the derived fixture's 2019 gives bimonthly ones.
class JanelaBVMOVANT : public ::testing::Test {
protected:
    // The suite must exist before its base can be opened, so opening is left to the body. opcoes()
    // is static because it runs before the members are built.
    explicit JanelaBVMOVANT(int ano = 2020) : suite(opcoes(ano)), ano_(ano) { db.abre(suite.caminhoDaBase(ano)); }
    static test::PastaDaSuite::Opcoes opcoes(int ano)
    {
        test::PastaDaSuite::Opcoes o;
        o.ano = ano;
        return o;
    }
    // The functions given to the window hold this fixture's pointer, so the window must not
    // outlive it; each test keeps it in a local variable.
    std::unique_ptr<TFrmBVMOVANT> janela()
    {
        auto w = std::make_unique<TFrmBVMOVANT>(db, ano_, [this]() -> std::optional<pad::ContextoBVMOVANT> {
            ++escoposPedidos;
            // No value means the scope was refused, which makes validation stop without enabling
            // the build.
            if (!escopoValido)
                return std::nullopt;
            return pad::ContextoBVMOVANT{{exportacao::TipoEscopo::Entidade, 1}, kCnpj, 0, QString()};
        });
        // Stands in for the file dialog, which would otherwise wait for a user. It notes the
        // folder it was asked to start in, and an empty answer means the user cancelled.
        w->escolheArquivo = [this](QWidget *, const QString &pasta) {
            pastasDialogo << pasta;
            return proximoArquivo;
        };
        w->show();
        return w;
    }
    // A complete trial-balance file of the previous year.
    QString arquivo(const QString &nome, qint64 debito = 100)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function has to return a path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The header carries the year before the window's, the one whose movement is being built.
        // The closing line gives the number of detail lines, here 1.
        f.write(paraWin1252(cabecalho(ano_ - 1) + QStringLiteral("\r\n") + balVer(debito) +
                          QStringLiteral("\r\nFINALIZADOR0000000001")));
        return caminho;
    }
    // The user picks "Outro Diretório..." in list `mes` and the dialog answers `caminho`.
    void escolhe(TFrmBVMOVANT &w, int mes, const QString &caminho)
    {
        // The answer must be in place before the change is announced, since the dialog is
        // consulted during that call. Months count from 1 here, while the window's arrays count
        // from 0, so month 1 is ComboCaminho[0].
        proximoArquivo = caminho;
        w.ComboCaminhoChange(mes, 0);
    }
    // Gives an empty text when nothing was recorded, so a failed expectation reports a mismatch
    // instead of reading past an empty list.
    QString ultima() const { return mensagens.entradas.empty() ? QString() : mensagens.entradas.back().texto; }

    test::PastaDaSuite suite;
    int ano_;
    db::Conexao db;
    QTemporaryDir pasta;
    DestinoMensagensGravadas mensagens;
    DestinoMensagensNoEscopo escopoMensagens{&mensagens};
    QString proximoArquivo;
    QStringList pastasDialogo;
    int escoposPedidos = 0;
    bool escopoValido = true;
};

// TEST_F needs a fixture that can be built without arguments, so the other year gets a class of
// its own.
class JanelaBVMOVANT2019 : public JanelaBVMOVANT {
protected:
    JanelaBVMOVANT2019() : JanelaBVMOVANT(2019) {}
};

} // namespace

TEST_F(JanelaBVMOVANT2019, BimonthlyModeShowsSixListsNamingThePreviousYear)
{
    auto w = janela();
    EXPECT_EQ(w->PerIncorpBalVer(), QStringLiteral("Bimestral"));
    // As wide as it always was, as high as its wrapped captions need, with a
    // title bar to move and close it by (it had none).
    EXPECT_EQ(w->width(), 978);
    EXPECT_GE(w->height(), 494);
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Arquivo BVMOVANT.TXT"));
    EXPECT_EQ(w->PnTitulo->text(), QStringLiteral("4.4.5. Arquivo BVMOVANT.TXT "));
    EXPECT_TRUE(w->MemoInformacao->isReadOnly());
    EXPECT_TRUE(w->MemoInformacao->toPlainText().startsWith(
        QStringLiteral("4.4.5 Arquivo BVMOVANT.TXT, este arquivo deverá conter informações referentes aos "
                       "movimentos bimestrais do período anterior.\n\nUtilize esta opção")));
    EXPECT_EQ(w->grupoCaminhos->title(), QStringLiteral("Informe o caminho (4.3.8. Arquivo BAL_VER.TXT )"));
    // isVisible() is true only once the window itself is shown, which janela() has already done.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(w->pnlCam[static_cast<std::size_t>(i)]->isVisible(), i < 6) << i;
    EXPECT_EQ(w->RzPanel[0]->text(), QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - 1º Bimestre de 2018"));
    EXPECT_EQ(w->RzPanel[4]->text(), QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - 5º Bimestre de 2018"));
    // The last period reads a different file, BVER_ENC.TXT instead of BAL_VER.TXT; the monthly
    // mode does the same for December.
    EXPECT_EQ(w->RzPanel[5]->text(), QStringLiteral("  Caminho do Arquivo 4.3.9. Arquivo BVER_ENC.TXT - 6º Bimestre de 2018"));
    // The loop takes in the hidden lists too. Index -1, with nothing selected, is the state that
    // validation reports as not informed.
    for (QComboBox *c : w->ComboCaminho) {
        EXPECT_FALSE(c->isEditable());
        EXPECT_EQ(c->count(), 1);
        EXPECT_EQ(c->itemText(0), QStringLiteral("Outro Diretório..."));
        EXPECT_EQ(c->currentIndex(), -1);
    }
    EXPECT_FALSE(w->BtnCriar->isEnabled());
    EXPECT_EQ(w->GTodos->Progress(), 0);
    EXPECT_EQ(w->gParte->Progress(), 0);
    EXPECT_EQ(w->BtnValidar->text(), QStringLiteral("&Validar"));
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("&Fechar"));

    // Untouched lists are "não foi informado", in period order.
    w->BtnValidarClick();
    // The missing periods share one message, separated by carriage returns, instead of one message
    // each.
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_TRUE(ultima().startsWith(QStringLiteral("Arquivo referente ao 1º bimestre de 2018, não foi informado\r"
                                                   "Arquivo referente ao 2º bimestre de 2018,não foi informado\r")));
    EXPECT_FALSE(w->BtnCriar->isEnabled());
}

TEST_F(JanelaBVMOVANT, MonthlyModeShowsTwelveLists)
{
    auto w = janela();
    EXPECT_EQ(w->PerIncorpBalVer(), QStringLiteral("Mensal"));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(w->pnlCam[static_cast<std::size_t>(i)]->isVisible()) << i;
    // The captions say "Mês" for January and February but "Mês de" from March on, so both forms
    // are checked.
    const QString b = QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - ");
    EXPECT_EQ(w->RzPanel[0]->text(), b + QStringLiteral("Mês Janeiro de 2019"));
    EXPECT_EQ(w->RzPanel[1]->text(), b + QStringLiteral("Mês Fevereiro de 2019"));
    EXPECT_EQ(w->RzPanel[2]->text(), b + QStringLiteral("Mês de Março de 2019"));
    EXPECT_EQ(w->RzPanel[5]->text(), b + QStringLiteral("Mês de Junho de 2019"));
    EXPECT_EQ(w->RzPanel[10]->text(), b + QStringLiteral("Mês de Novembro de 2019"));
    EXPECT_EQ(w->RzPanel[11]->text(),
              QStringLiteral("  Caminho do Arquivo 4.3.9. Arquivo BVER_ENC.TXT - Mês de Dezembro de 2019"));
    // Every caption whole ("... Mês de Dezembro de 201" was cut): the long
    // ones go on over a second line.
    QCoreApplication::processEvents();
    // Compares the height the wrapped text needs at the label's present width with the height it
    // has. Pending layout events are handled first, so that the sizes are final.
    for (QLabel *l : w->RzPanel)
        EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->objectName().toStdString();
}

TEST_F(JanelaBVMOVANT, CancelledDialogAndWhatValidarMakesOfIt)
{
    auto w = janela();
    // An empty path is what a cancelled dialog returns.
    escolhe(*w, 1, QString());
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[0].titulo, QStringLiteral("OPERAÇÃO CANCELADA!"));
    EXPECT_EQ(ultima(), QStringLiteral("Arquivo do mês de Janeiro não foi selecionado"));
    EXPECT_EQ(pastasDialogo, QStringList{RetornaCaminho(QStringLiteral("D"))});
    // escolhe() calls the handler without moving the list, so the selection a real click would
    // leave is set by hand. Validation then takes the entry's text for a path: January is reported
    // as not found, while February, with nothing selected, is not informed.
    w->ComboCaminho[0]->setCurrentIndex(0); // the entry the user picked stays shown
    w->BtnValidarClick();
    EXPECT_TRUE(ultima().startsWith(
        QStringLiteral("Arquivo Outro Diretório..., referente ao mês de Janeiro de 2019,não foi encontrado\r"
                       "Arquivo referente ao mês de Fevereiro de 2019,não foi informado\r")));
}

TEST_F(JanelaBVMOVANT, DuplicatesAreRefusedAndNeverUsed)
{
    auto w = janela();
    const QString a = arquivo(QStringLiteral("Bal_Ver_Jan.txt"));
    const QString b = arquivo(QStringLiteral("BAL_VER_FEV.TXT"));
    escolhe(*w, 1, a);
    EXPECT_TRUE(mensagens.entradas.empty());
    // The path keeps its letter case.
    EXPECT_EQ(w->ComboCaminho[0]->currentText(), a);
    // The window's own record of the paths must agree with what the list shows.
    EXPECT_EQ(w->CamArqMes()[0], a);

    // The same file for February, in other letters: refused; February goes
    // back to what it held and January stays the only one using it.
    escolhe(*w, 2, a.toUpper());
    EXPECT_EQ(ultima(), QStringLiteral("Arquivo : ") + a.toUpper() +
                            QStringLiteral(", já informado para períodos diferentes."));
    // February held nothing before, so going back means no selection, not the first entry.
    EXPECT_EQ(w->ComboCaminho[1]->currentIndex(), -1);
    EXPECT_TRUE(w->CamArqMes()[1].isEmpty());

    // June takes no part in the check.
    mensagens.entradas.clear();
    escolhe(*w, 6, a);
    EXPECT_TRUE(mensagens.entradas.empty());
    EXPECT_EQ(w->ComboCaminho[5]->currentText(), a);

    // A path freed by changing its list can be chosen again.
    escolhe(*w, 1, b);
    // January now holds b, which frees a. June still has a, but that does not count against
    // February.
    escolhe(*w, 2, a);
    EXPECT_TRUE(mensagens.entradas.empty());
    EXPECT_EQ(w->ComboCaminho[1]->currentText(), a);
    // Back to the earlier entry of January's list: now a duplicate of February.
    w->ComboCaminho[0]->setCurrentIndex(1);
    // Entry 0 is the one that opens the dialog, so entry 1 is a, the first path January was given.
    // Choosing an existing entry goes through the same duplicate check as the dialog.
    w->ComboCaminhoChange(1, 1);
    EXPECT_EQ(ultima(), QStringLiteral("Arquivo : ") + a + QStringLiteral(", já informado para períodos diferentes."));
    // After the refusal the list returns to b, the path it held just before.
    EXPECT_EQ(w->ComboCaminho[0]->currentText(), b);
}

TEST_F(JanelaBVMOVANT, ValidarThenCriarBuildsTheTable)
{
    auto w = janela();
    // Each month gets a file of its own, so no duplicate is met, and a debit that grows by 100
    // cents a month, from 100 in January to 1200 in December.
    for (int m = 1; m <= 12; ++m)
        escolhe(*w, m, arquivo(QStringLiteral("M%1.TXT").arg(m), 100 * m));
    ASSERT_TRUE(mensagens.entradas.empty()) << ultima().toStdString();

    // The handler is called directly, so it has to observe the disabled state itself.
    w->BtnCriarClick(); // disabled until validated: nothing
    EXPECT_TRUE(mensagens.entradas.empty());

    // Complete lists are not enough: without a valid scope the build stays disabled.
    escopoValido = false;
    w->BtnValidarClick();
    EXPECT_FALSE(w->BtnCriar->isEnabled());
    escopoValido = true;
    w->BtnValidarClick();
    EXPECT_EQ(ultima(), QStringLiteral("Arquivos BAL_VER.txt do ano anterior carregados com sucesso!"));
    EXPECT_EQ(mensagens.entradas.back().tipo, TipoMensagem::Informacao);
    EXPECT_TRUE(w->BtnCriar->isEnabled());
    EXPECT_TRUE(w->validado());

    w->BtnCriarClick();
    EXPECT_EQ(ultima(), QStringLiteral("Arquivos BVMOVANT.txt criado com sucesso!"));
    EXPECT_TRUE(w->BtnCriar->isEnabled());
    // One step of progress for each of the twelve monthly files.
    EXPECT_EQ(w->GTodos->Progress(), 12);
    const auto r = db.primeiro(QStringLiteral("SELECT MOVDEBPRIBIM, MOVDEBSEGBIM, MOVDEBSEXBIM FROM QORVA_BVMOVANT "
                                           "WHERE TIPO = 'E' AND CODENTGRP = 1"));
    ASSERT_TRUE(r);
    // The files hold running totals, so a bimester is the difference between two of them: February
    // gives 200 - 0, April 400 - 200 and December 1200 - 1000, which is 200 cents each time.
    EXPECT_EQ(r->decimal(0), Decimal::deCentavos(200));
    EXPECT_EQ(r->decimal(1), Decimal::deCentavos(200));
    EXPECT_EQ(r->decimal(2), Decimal::deCentavos(200));

    // Any change asks for a new validation.
    escolhe(*w, 3, arquivo(QStringLiteral("M3b.TXT")));
    EXPECT_FALSE(w->BtnCriar->isEnabled());
    EXPECT_FALSE(w->validado());

    // A failing build shows its message and keeps the table.
    QFile::remove(pasta.filePath(QStringLiteral("M3b.TXT")));
    QFile f(pasta.filePath(QStringLiteral("M3b.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The same path now holds a header for 2010 where 2019 is expected, and no detail lines, so
    // the closing count is 0.
    f.write(paraWin1252(cabecalho(2010) + QStringLiteral("\r\nFINALIZADOR0000000000")));
    // Closed before the window reads the path, so that the buffered text is on disk.
    f.close();
    w->BtnValidarClick();
    w->BtnCriarClick();
    EXPECT_TRUE(ultima().contains(QStringLiteral("pois o mesmo não pertence ao ano correspondente")));
    EXPECT_EQ(mensagens.entradas.back().tipo, TipoMensagem::Aviso);
    // The row from the successful build is still there, so the failure did not leave the table
    // emptied.
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM QORVA_BVMOVANT"))->inteiro(0), 1);
}

// The export window's button.
class JanelaExportacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Exported files go to the temporary folder, bound here with a closing slash. The row is
        // written before the data module is created.
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG, FORMA_IMPORTA_ARQAUX) "
                                        "VALUES ('F', ?, 'A')"),
                   {saida.path() + QLatin1Char('/')});
        dm = std::make_unique<Tdm>();
    }
    // Replaces the three steps that would end the program or wait for a user, and records each
    // call instead. The functions refer to this fixture, so the window must be gone before it is.
    std::unique_ptr<TfrmGeraArquivoTXT> janela()
    {
        auto w = std::make_unique<TfrmGeraArquivoTXT>(*dm);
        w->encerraPrograma = [this] { ++encerramentos; };
        // Keeps title and export caption in one string, separated by a bar, so a single comparison
        // checks both.
        w->escolheOpcaoBVMOVANT = [this](QWidget *, const QString &titulo, const QString &exportar) {
            perguntas << titulo + QLatin1Char('|') + exportar;
            return opcao;
        };
        // Runs in place of showing the builder: it notes the mode and presses Validar, so the
        // messages reveal which scope and lists the builder received.
        w->mostraBVMOVANT = [this](TFrmBVMOVANT &j) {
            modos << j.PerIncorpBalVer();
            j.BtnValidarClick();
        };
        w->show();
        return w;
    }
    static void escolhe(TfrmGeraArquivoTXT &w, bool comItem = true)
    {
        auto *ui = w.ui();
        ui->cbGeraPadPor->setCurrentIndex(0);
        ui->edEmpresa->setText(QStringLiteral("1"));
        // Clearing the selection first makes the next line a real change, so the combo announces
        // it even if entry 2 was already selected.
        ui->CboMesSIAPC->setCurrentIndex(-1);
        ui->CboMesSIAPC->setCurrentIndex(2);
        // Leaves BVMOVANT as the only ticked item, or none when comItem is false, whatever was
        // ticked before.
        for (int i = 0; i < ui->ckItens->count(); ++i)
            ui->ckItens->item(i)->setCheckState(comItem && ui->ckItens->item(i)->text() == QLatin1String("BVMOVANT")
                                                    ? Qt::Checked
                                                    : Qt::Unchecked);
    }

    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    QTemporaryDir saida;
    std::unique_ptr<Tdm> dm;
    DestinoMensagensGravadas mensagens;
    DestinoMensagensNoEscopo escopoMensagens{&mensagens};
    // The answer to the button's question: 0 exports, 1 opens the builder and 2 cancels, which is
    // the default.
    int opcao = 2, encerramentos = 0;
    QStringList perguntas, modos;
};

// The window's own question of the button: a box as wide as its title's bar
// needs, whose "Cancelar" answers 2.
TEST_F(JanelaExportacao, ChoiceBoxShowsItsWholeTitle)
{
    // Built directly and not through janela(), which would replace the very question being tested.
    TfrmGeraArquivoTXT w(*dm);
    w.show();
    const QString titulo = QStringLiteral("Escolha a Opção : Arquivo BVMOVANT.TXT");
    int largura = 0;
    QString visto;
    // Queued before the question is asked, because that call does not return until the box closes;
    // the timer fires inside the box's own event loop. The & is removed before measuring, as it
    // marks the shortcut and is not drawn as a letter.
    QTimer::singleShot(0, [&] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(t); b && b->isVisible()) {
                largura = b->width();
                visto = b->windowTitle();
                // Every answer's text whole on its button.
                for (QAbstractButton *botao : b->buttons())
                    EXPECT_LE(botao->fontMetrics().horizontalAdvance(botao->text().remove(QLatin1Char('&'))) + 6,
                              botao->width())
                        << botao->text().toStdString();
                // Ends the box, without which the test would wait forever, and takes the same way
                // out as the Escape key.
                b->escapeButton()->click();
            }
    });
    EXPECT_EQ(w.escolheOpcaoBVMOVANT(&w, titulo, QStringLiteral("&Exportar Arquivo : 2024")), 2);
    // Still 0 if the timer found no visible box, so this shows that the checks inside it had
    // something to look at.
    EXPECT_GT(largura, 0);
    EXPECT_EQ(visto, titulo);
    EXPECT_GE(largura, LarguraTitulo(titulo, QApplication::font()));
}

TEST_F(JanelaExportacao, ButtonFollowsF7AndF8)
{
    auto w = janela();
    EXPECT_FALSE(w->ui()->btnCarregarArquivoBMOVANT->isVisible());
    // The key handler is called directly, so the test does not depend on which widget has the
    // focus.
    w->FormKeyDown(Qt::Key_F7);
    EXPECT_TRUE(w->ui()->btnCarregarArquivoBMOVANT->isVisible());
    w->FormKeyDown(Qt::Key_F8);
    EXPECT_FALSE(w->ui()->btnCarregarArquivoBMOVANT->isVisible());
}

TEST_F(JanelaExportacao, ExportWritesThisYearsFileAndTheProgramGoesOn)
{
    auto w = janela();
    escolhe(*w);
    opcao = 0;
    w->btnCarregarArquivoBMOVANTClick();
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Escolha a Opção : Arquivo BVMOVANT.TXT|&Exportar Arquivo : 2024")});
    QString arquivo;
    for (const auto &m : mensagens.entradas)
        if (m.texto.endsWith(QStringLiteral(", gerado com sucesso!")))
            arquivo = m.texto.mid(10).chopped(21);
    // The path is what is left of the success message after cutting its first 10 characters and
    // the 21 of ", gerado com sucesso!". It stays empty if no such message came.
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("BVMOVANT_2024.TXT")));
    EXPECT_TRUE(QFile::exists(arquivo));
    // The replaced closing function counts its calls, so zero means the export left the program
    // running.
    EXPECT_EQ(encerramentos, 0);

    // Cancel does nothing.
    mensagens.entradas.clear();
    opcao = 2;
    w->btnCarregarArquivoBMOVANTClick();
    EXPECT_TRUE(mensagens.entradas.empty());
}

TEST_F(JanelaExportacao, RefusalShowsTheErrorTabAndCreateOpensTheBuilder)
{
    auto w = janela();
    escolhe(*w, false); // no item ticked: refused as the generate button refuses
    // Exporting is the answer on offer, so it is the missing item that prevents the export.
    opcao = 0;
    w->btnCarregarArquivoBMOVANTClick();
    EXPECT_TRUE(w->ui()->pgPrincipal->isTabVisible(w->ui()->pgPrincipal->indexOf(w->ui()->tsErro)));
    // A refused export must not open the builder either.
    EXPECT_TRUE(modos.isEmpty());

    escolhe(*w);
    opcao = 1;
    // Clears what the refused attempt recorded, so the messages below belong to the builder.
    mensagens.entradas.clear();
    w->btnCarregarArquivoBMOVANTClick();
    EXPECT_EQ(modos, QStringList{QStringLiteral("Mensal")});
    // The builder's own validation checked the scope and then the lists.
    ASSERT_FALSE(mensagens.entradas.empty());
    // The export year is 2024, so the builder asks for the files of 2023. Getting as far as the
    // empty lists shows that the scope was accepted.
    EXPECT_TRUE(mensagens.entradas.back().texto.startsWith(
        QStringLiteral("Arquivo referente ao mês de Janeiro de 2023,não foi informado\r")));
}
