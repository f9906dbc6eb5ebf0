// The export window's "Arquivos do ano anterior": when it is offered, what it
// shows after an import that succeeds and after one that fails.

#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "FrmGeraArquivoTXT.h"
#include "JanelaPADTeste.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"
#include "Win1252.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

const QString kCnpj = QStringLiteral("87612826000190");

QString txt(const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }
QString esq(const QString &s, int n) { return s.rightJustified(n, QLatin1Char('0')); }

// Last December's closing trial balance of the entity: two lines of one account.
void gravaBVER_ENC(const QString &pasta, const QString &cnpj)
{
    const QString cab = cnpj + QStringLiteral("010120233112202331122023") + txt(QStringLiteral("PREFEITURA"), 80);
    QStringList l{cab};
    for (const char *debito : {"0000000001000", "0000000000550"})
        l << esq("1111101", 20) + "0101" + QString(26, '0') + debito + QString(39, '0') + txt("CAIXA", 148) +
                 "A07 SPF" + "00400000";
    l << QStringLiteral("FINALIZADOR0000000002");
    QFile f(pasta + QStringLiteral("/BVER_ENC.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(paraWin1252(l.join(QStringLiteral("\r\n"))));
}

// Records the messages, and gives the window under each box the activation
// the box's closing gives it.
class MensagensQueReativam : public DestinoMensagensGravadas {
public:
    using DestinoMensagensGravadas::mostra;
    int mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons) override
    {
        const int r = DestinoMensagensGravadas::mostra(kind, caption, text, buttons);
        if (janela) {
            QEvent ativa(QEvent::WindowActivate);
            QApplication::sendEvent(janela, &ativa);
        }
        return r;
    }
    QWidget *janela = nullptr;
};

class AnoAnterior : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG) VALUES ('F', ?)"),
                   {appData.caminho() + QLatin1Char('/')});
        suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = ? WHERE EMPRESA = 1"), {kCnpj});
        dm = std::make_unique<Tdm>();
        w = test::janelaPAD(*dm);
        auto *ui = w->ui();
        ui->cbGeraPadPor->setCurrentIndex(0);
        ui->edEmpresa->setText(QStringLiteral("1"));
        w->edEmpresaExit();
        // Only the closing trial balance is ticked.
        for (int i = 0; i < ui->ckItens->count(); ++i)
            ui->ckItens->item(i)->setCheckState(ui->ckItens->item(i)->text() == QLatin1String("BVER_ANT")
                                                    ? Qt::Checked
                                                    : Qt::Unchecked);
        ui->edCaminhoAnt->setText(anterior.path() + QLatin1Char('/'));
        mensagens.entradas.clear();
        mensagens.resposta = BotaoMensagem::Sim;
    }
    void TearDown() override
    {
        w.reset();
    }

    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    QTemporaryDir anterior;
    DestinoMensagensGravadas mensagens;
    DestinoMensagensNoEscopo sink{&mensagens};
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmGeraArquivoTXT> w;
};

} // namespace

TEST_F(AnoAnterior, TheButtonFollowsTheKeysAndImportsWithTheCountsRefreshed)
{
    auto *ui = w->ui();
    // The file form: the button appears only when the user presses F7.
    EXPECT_FALSE(ui->btnCarregarArquivoAnoAnt->isVisible());
    w->FormKeyDown(Qt::Key_F7);
    EXPECT_TRUE(ui->btnCarregarArquivoAnoAnt->isVisible());
    EXPECT_EQ(ui->btnCarregarArquivoAnoAnt->text(), QStringLiteral("Arquivos do ano anterior"));
    EXPECT_EQ(ui->BVER_ANTLabel->text(), QStringLiteral("BVER_ANT - 0 Registro(s)"));

    gravaBVER_ENC(anterior.path(), kCnpj);
    ui->btnCarregarArquivoAnoAnt->click();
    ASSERT_EQ(mensagens.entradas.size(), 2u);
    EXPECT_EQ(mensagens.entradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.entradas[0].padrao, BotaoMensagem::Nao);
    EXPECT_TRUE(mensagens.entradas[0].texto.endsWith("para a entidade = 1 - PREFEITURA MUNICIPAL ? "));
    EXPECT_EQ(mensagens.entradas[1].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(mensagens.entradas[1].texto, QStringLiteral("Arquivos do ano anterior importados com sucesso!"));
    EXPECT_EQ(ui->BVER_ANTLabel->text(), QStringLiteral("BVER_ANT - 1 Registro(s)"));
    EXPECT_TRUE(ui->lblStatus->text().isEmpty());
    EXPECT_FALSE(w->executando());

    w->FormKeyDown(Qt::Key_F8);
    EXPECT_FALSE(ui->btnCarregarArquivoAnoAnt->isVisible());
}

TEST_F(AnoAnterior, AFailureIsAWarningWithTheReturnedMessageAndChangesNothing)
{
    auto *ui = w->ui();
    dm->Conexao().executa(QStringLiteral("INSERT INTO QORVA_BVER_ANT VALUES ('1', '0101', 1, 0, 0, 0, 1, 0, 'X', 'A', "
                                         "'7', '', 'S', 'P', 'F', 'E', 1)"));
    w->FormKeyDown(Qt::Key_F7);
    gravaBVER_ENC(anterior.path(), QStringLiteral("01623874000150"));
    ui->btnCarregarArquivoAnoAnt->click();
    ASSERT_EQ(mensagens.entradas.size(), 3u);
    // The header check's warning, then the returned message.
    EXPECT_EQ(mensagens.entradas[2].tipo, TipoMensagem::Aviso);
    EXPECT_TRUE(mensagens.entradas[2].texto.startsWith(QStringLiteral("Verifique o arquivo : ")));
    EXPECT_EQ(ui->BVER_ANTLabel->text(), QStringLiteral("BVER_ANT - 1 Registro(s)"));
    EXPECT_EQ(dm->Conexao().primeiro(QStringLiteral("SELECT CODRECEITA FROM QORVA_BVER_ANT"))->texto(0), "1");

    // An empty folder: the message and the focus on the folder.
    ui->edCaminhoAnt->clear();
    mensagens.entradas.clear();
    ui->btnCarregarArquivoAnoAnt->click();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_TRUE(mensagens.entradas[0].texto.startsWith(QStringLiteral("Diretório dos arquivos auxiliares não informado")));
    EXPECT_TRUE(ui->edCaminhoAnt->hasFocus() || QApplication::focusWidget() == ui->edCaminhoAnt ||
                !w->isActiveWindow());
}

// The panel F7 showed stays while message boxes come and go: the import's
// question and its "importados com sucesso!" leave the buttons, the tables'
// form and the new counts on the window.
TEST_F(AnoAnterior, MessageBoxesClosingLeaveThePanelWithTheNewCounts)
{
    auto *ui = w->ui();
    MensagensQueReativam reativam;
    reativam.janela = w.get();
    reativam.resposta = BotaoMensagem::Sim;
    DestinoMensagensNoEscopo escopo(&reativam);

    w->FormKeyDown(Qt::Key_F7);
    gravaBVER_ENC(anterior.path(), kCnpj);
    ui->btnCarregarArquivoAnoAnt->click();
    ASSERT_EQ(reativam.entradas.size(), 2u);
    EXPECT_EQ(reativam.entradas[1].texto, QStringLiteral("Arquivos do ano anterior importados com sucesso!"));
    EXPECT_TRUE(w->ImpArqAntTabela());
    for (QWidget *v : std::initializer_list<QWidget *>{ui->GroupBoxArquivosAnt, ui->btnCarregarArquivoAnoAnt,
                                                        ui->btnArqAuxAnt, ui->btnCarregarArquivoBMOVANT})
        EXPECT_TRUE(v->isVisible()) << v->objectName().toStdString();
    EXPECT_EQ(ui->BVER_ANTLabel->text(), QStringLiteral("BVER_ANT - 1 Registro(s)"));

    // Only F8 hides it.
    w->FormKeyDown(Qt::Key_F8);
    EXPECT_FALSE(ui->GroupBoxArquivosAnt->isVisible());
    EXPECT_FALSE(w->ImpArqAntTabela());
}

// In the main window: the program losing the focus and coming back keeps
// the panel; leaving for another window and coming back chooses the
// parameter's form again (here the files' form, without the panel).
TEST_F(AnoAnterior, LeavingForAnotherWindowChoosesTheFormAgain)
{
    w.reset();
    QMdiArea area;
    area.resize(1024, 740);
    auto *pad = new TfrmGeraArquivoTXT(*dm);
    pad->encerraPrograma = [] {};
    QMdiSubWindow *sub = area.addSubWindow(pad);
    QMdiSubWindow *outra = area.addSubWindow(new QWidget);
    area.show();
    outra->show();
    sub->show();
    QApplication::setActiveWindow(&area);
    area.setActiveSubWindow(sub);
    QApplication::processEvents();
    ASSERT_FALSE(pad->ui()->GroupBoxArquivosAnt->isVisible());

    pad->FormKeyDown(Qt::Key_F7);
    ASSERT_TRUE(pad->ui()->GroupBoxArquivosAnt->isVisible());
    area.setActiveSubWindow(nullptr);
    area.setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_TRUE(pad->ui()->GroupBoxArquivosAnt->isVisible());
    EXPECT_TRUE(pad->ImpArqAntTabela());

    area.setActiveSubWindow(outra);
    ASSERT_EQ(area.activeSubWindow(), outra);
    area.setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_FALSE(pad->ui()->GroupBoxArquivosAnt->isVisible());
    EXPECT_FALSE(pad->ImpArqAntTabela());
}
