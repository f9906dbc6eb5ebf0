#include "AppDataDoTeste.h"
#include "Motivos.h"
#include "ArquivoSaida.h"
#include "BaseDados.h"
#include "FrmGeraArquivoTXT.h"
#include "ArquivoIni.h"
#include "ItensPAD.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"
#include "Visualizacao.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace qorva;
using exportacao::EstadoArquivo;
using pad::ArquivoPAD;
using pad::ContextoPAD;
using pad::ExportacaoPAD;
using pad::ServicosPAD;

namespace {

// A suite folder with the parameter row, the user's own folder (APPDATA), an
// output root, and stand-in generators that write their files with as many
// records as the test asks (one by default).
class JanelaPAD : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QTemporaryDir::path() has no slash at its end. The slash is added here because the same
        // string goes into the parameter row and is later compared with the text of edCaminho.
        raiz = saida.path() + QLatin1Char('/');
        // The 'A' makes the file form of the previous period the default; tests of the table form
        // update the row to 'N' before they open a window.
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG, FORMA_IMPORTA_ARQAUX) "
                                        "VALUES ('F', ?, 'A')"),
                   {raiz});
        suite.executa(2024, QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (3, 'CONSOLIDADO')"));
        // Group 3 starts with entity 1 alone. The test of the consolidated run adds entity 2
        // itself.
        suite.executa(2024, QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (3, 1)"));
        dm = std::make_unique<Tdm>();
        // The item is captured by copy because the loop variable is gone when a run calls the
        // generator. The fixture is captured through this, so registros, comAchado and durante are
        // read at run time and a test may still set them after SetUp.
        for (const auto &item : pad::ItensPAD())
            registro.registra(item.nome, [this, item](const ContextoPAD &ctx, ServicosPAD &e) {
                // The hook comes before the file is opened, so a test that counts status rows in
                // it does not yet see a row for this item.
                if (durante)
                    durante(item.nome);
                for (const QString &arquivo : item.arquivos) {
                    ArquivoPAD a = e.abreArquivo(ctx, arquivo, item.nome + QLatin1Char(' '));
                    // An item missing from registros writes one record; an explicit 0 writes none,
                    // which the window reports as SemDados.
                    const int n = registros.value(item.nome, 1);
                    a.registros(n);
                    for (int i = 0; i < n; ++i)
                        a.registro(QStringLiteral("REGISTRO %1").arg(i));
                    // The finding has to be recorded while the file is still open, before fecha().
                    // It turns the file's state into ComErro.
                    if (comAchado.contains(item.nome))
                        a.GravaErro(QStringLiteral("DEC_04"), item.nome, QStringLiteral("7"),
                                    QStringLiteral("Decreto sem lei"), QStringLiteral("Informe a lei do decreto"));
                    a.fecha();
                }
            });
    }

    // The user's settings file lies under the temporary APPDATA folder, so tests can write it
    // before opening a window and read it back after a run or a close.
    QString ini() const { return appData.caminho() + QStringLiteral("/QORVAPARAM.ini"); }
    // Opens a window whose outward calls are replaced: nothing here waits for a person, starts a
    // process or ends the test program. The window keeps a pointer to the fixture's registry, so
    // it must not outlive the fixture.
    std::unique_ptr<TfrmGeraArquivoTXT> janela()
    {
        auto w = std::make_unique<TfrmGeraArquivoTXT>(*dm);
        w->registroGeradores = &registro;
        w->encerraPrograma = [this] { ++encerramentos; };
        // The entity picker answers with entity 1 at once. Its counter is what tells a test that
        // the picker was opened at all.
        w->escolheEntidade = [this](QWidget *) {
            ++pickerEntidade;
            return std::optional<TfrmGeraArquivoTXT::Escolha>({"1", "PREFEITURA MUNICIPAL"});
        };
        // An empty optional stands for a group picker closed without a choice.
        w->escolheGrupo = [this](QWidget *) {
            ++pickerGrupo;
            return std::optional<TfrmGeraArquivoTXT::Escolha>();
        };
        // The program goes first and its arguments after it, so one list comparison checks the
        // whole command line.
        w->executaPrograma = [this](const QString &programa, const QStringList &argumentos) {
            executados << (QStringList{programa} + argumentos);
            return true;
        };
        w->abreComSistema = [this](const QString &arquivo) {
            abertosNoSistema << arquivo;
            return true;
        };
        // Shown last, so that whatever showing sets off finds the hooks in place. Showing is also
        // needed because isVisible() is false for any child of a window that is not shown.
        w->show();
        return w;
    }
    // Entity 1, the month, and only these items ticked.
    static void escolhe(TfrmGeraArquivoTXT &w, int mes, const QStringList &itens)
    {
        auto *ui = w.ui();
        // Index 0 is the run by entity and index 1 the run by group. A test that wants a group
        // must switch after calling escolhe, which sets 0 again.
        ui->cbGeraPadPor->setCurrentIndex(0);
        ui->edEmpresa->setText(QStringLiteral("1"));
        // Through "no month" so that the dates are set again even for the same month.
        ui->CboMesSIAPC->setCurrentIndex(-1);
        // Months are passed as 1 to 12 and the combo counts from 0, so month 3 selects index 2.
        // The change of index also fills the two period dates.
        ui->CboMesSIAPC->setCurrentIndex(mes - 1);
        // Items that are not named are unticked on purpose, because a window opened with an output
        // root starts with all of them ticked.
        for (int i = 0; i < ui->ckItens->count(); ++i)
            ui->ckItens->item(i)->setCheckState(itens.contains(ui->ckItens->item(i)->text()) ? Qt::Checked
                                                                                             : Qt::Unchecked);
    }
    // Compares whole texts, so the expected string must carry the same accents and \r breaks. Each
    // match adds 1, which lets a test tell a message shown once from one shown twice.
    int mensagensCom(const QString &texto) const
    {
        int n = 0;
        for (const auto &m : mensagens.entradas)
            n += m.texto == texto;
        return n;
    }
    // An empty errors box gives a list with one empty string, not an empty list, since split keeps
    // empty parts.
    static QStringList linhas(const TfrmGeraArquivoTXT &w) { return w.ui()->mErro->toPlainText().split('\n'); }
    // A copy of one status row. It stays valid after the tree changes, unlike a pointer to the
    // tree's item.
    struct Linha {
        QString arquivo;
        EstadoArquivo estado;
        QString linhas;
        QString caminho;
    };
    // Takes the state from the user data of column 0, the line count from column 1 and the path
    // from column 4. On a failed write, column 4 also holds the reason after the path.
    static std::vector<Linha> status(const TfrmGeraArquivoTXT &w)
    {
        std::vector<Linha> l;
        for (int i = 0; i < w.ui()->lstStatus->topLevelItemCount(); ++i) {
            const auto *it = w.ui()->lstStatus->topLevelItem(i);
            l.push_back({it->text(0), static_cast<EstadoArquivo>(it->data(0, Qt::UserRole).toInt()), it->text(1),
                         it->text(4)});
        }
        return l;
    }

    // Members are destroyed from the last to the first, so the data module goes before the
    // temporary folders declared above it.
    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    QTemporaryDir saida;
    QString raiz;
    std::unique_ptr<Tdm> dm;
    // Tests that look at more than one action clear entradas in between, because the list grows
    // for the whole test.
    DestinoMensagensGravadas mensagens;
    // Declared after mensagens, whose address it takes, so it is destroyed while its target still
    // exists.
    DestinoMensagensNoEscopo sink{&mensagens};
    // Filled once in SetUp and shared by all windows of a test. A test may register a generator
    // again under the same name to put its own in place.
    pad::RegistroGeradoresPAD registro;
    QHash<QString, int> registros;
    QSet<QString> comAchado;
    // Called with the item's name as its generator starts, inside the run. Tests use it to look at
    // the window, or act on it, at a moment they could not reach from outside.
    std::function<void(const QString &)> durante;
    int encerramentos = 0, pickerEntidade = 0, pickerGrupo = 0;
    QList<QStringList> executados;
    QStringList abertosNoSistema;
};

// Counts fully ticked items only; the comparison with Qt::Checked leaves out the partial state
// too.
int marcados(const TfrmGeraArquivoTXT &w)
{
    int n = 0;
    for (int i = 0; i < w.ui()->ckItens->count(); ++i)
        n += w.ui()->ckItens->item(i)->checkState() == Qt::Checked;
    return n;
}

} // namespace

// Checks the opening state twice, with and without an output root. The second window is opened on
// a changed parameter row rather than refreshing the first.
TEST_F(JanelaPAD, ShowingTicksEveryItemOnlyWhenTheRootIsSet)
{
    // The settings are written before the window exists, since the expected folder and scope below
    // are those it opens with.
    ArquivoIni antes;
    antes.defineValor("QORVA", "CAMINHO_ANT", "/pad/2023/");
    antes.defineValor("QORVA", "GERAPADPOR", "GRUPO DE ENTIDADE");
    antes.grava(ini());

    auto w = janela();
    auto *ui = w->ui();
    EXPECT_EQ(ui->pTitulo->text(), "          S I A P C .::: 2024 :::. ");
    // An ASSERT because item(0) and item(26) are dereferenced next; with fewer items they would be
    // null.
    ASSERT_EQ(ui->ckItens->count(), 27);
    EXPECT_EQ(ui->ckItens->item(0)->text(), "EMPENHO");
    EXPECT_EQ(ui->ckItens->item(26)->text(), "TCE_4111");
    EXPECT_EQ(marcados(*w), 27);
    EXPECT_TRUE(ui->ckTodos->isChecked());
    EXPECT_TRUE(mensagens.entradas.empty());
    EXPECT_EQ(ui->edCaminho->text(), raiz);
    EXPECT_FALSE(ui->edCaminho->isEnabled());
    EXPECT_EQ(ui->edCaminhoAnt->text(), "/pad/2023/");
    // "GRUPO DE ENTIDADE" in the settings selects index 1, which shows the group panel and hides
    // the entity panel.
    EXPECT_EQ(ui->cbGeraPadPor->currentIndex(), 1);
    EXPECT_TRUE(ui->PAINELGRUPO->isVisible());
    EXPECT_FALSE(ui->PAINELEMPRESA->isVisible());
    // No month is preselected, so the placeholder shows and a run must wait for the user's choice.
    EXPECT_EQ(ui->CboMesSIAPC->currentIndex(), -1);
    EXPECT_EQ(ui->CboMesSIAPC->placeholderText(), QStringLiteral(" <Escolha o Mês>"));
    EXPECT_FALSE(ui->pgPrincipal->isTabVisible(ui->pgPrincipal->indexOf(ui->tsErro)));
    EXPECT_EQ(ui->pgPrincipal->currentWidget(), ui->tsGerador);

    // The box is ticked at this point, so the first click clears all items and the second ticks
    // the 27 again.
    ui->ckTodos->click();
    EXPECT_EQ(marcados(*w), 0);
    ui->ckTodos->click();
    EXPECT_EQ(marcados(*w), 27);

    // Without a root nothing is ticked and the user is told where to set it.
    suite.executa(2024, QStringLiteral("UPDATE QORVA_PARAM SET PATH_ARQUIVO_EXEC_UG = NULL"));
    auto semRaiz = janela();
    EXPECT_EQ(marcados(*semRaiz), 0);
    // The first window opened without a message, so the single entry comes from the window without
    // a root.
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Atenção.! Caminho padrão para geração dos arquivos, não "
                                                        "foi definido \rAcesse Menu Principal\\Configuração\\Parâmetros"));
}

// Only 'N' chooses the table form; 'A' and an empty parameter both choose the files. The folder
// box is hidden just when the window opens in the table form.
TEST_F(JanelaPAD, PreviousPeriodFormFollowsTheParameterAndF7F8)
{
    const struct {
        const char *forma;
        bool tabela, pastaAnt;
    } casos[] = {{"N", true, false}, {"A", false, true}, {"", false, true}};
    for (const auto &c : casos) {
        // The parameter is changed before a new window is opened, so each case starts from its own
        // opening state and not from the keys pressed in the case before.
        suite.executa(2024, QStringLiteral("UPDATE QORVA_PARAM SET FORMA_IMPORTA_ARQAUX = ?"),
                   {QString::fromLatin1(c.forma)});
        auto w = janela();
        EXPECT_EQ(w->ImpArqAntTabela(), c.tabela) << c.forma;
        EXPECT_EQ(w->ui()->gbArqAnt->isVisible(), c.pastaAnt) << c.forma;

        // Keys pressed by the user: F7 the tables (the folder shows), F8 the files.
        w->FormKeyDown(Qt::Key_F7);
        EXPECT_TRUE(w->ImpArqAntTabela());
        EXPECT_TRUE(w->ui()->gbArqAnt->isVisible());
        w->FormKeyDown(Qt::Key_F8);
        EXPECT_FALSE(w->ImpArqAntTabela());
        EXPECT_TRUE(w->ui()->gbArqAnt->isVisible());
        // Activation chooses again from the parameter.
        w->FormActivate();
        // F8 has just chosen the files, so for "N" this goes from false back to true: activation
        // drops the form chosen by key.
        EXPECT_EQ(w->ImpArqAntTabela(), c.tabela);
    }
}

// With the parameter at 'N' the outcome depends on the entity: entity 1 has previous-period rows
// and keeps the tables, entity 2 has none and falls back to the files. The counts and buttons
// appear on F7 and go away on F8.
TEST_F(JanelaPAD, TableFormFollowsThePreviousPeriodTablesOfTheScopeLeft)
{
    suite.executa(2024, QStringLiteral("UPDATE QORVA_PARAM SET FORMA_IMPORTA_ARQAUX = 'N'"));
    // Entity 1: one revenue row, four movement rows, two projects.
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_REC_ANT (CODRECEITA, CODORGAO, CARACPEC, CODRECVINC, TIPO, "
                                    "CODENTGRP) VALUES ('1', '0101', '000', '0001', 'E', 1)"));
    // The codes '1' to '4' give the count of 4 expected later in the BVMOVANT label.
    for (int i = 1; i <= 4; ++i)
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_BVMOVANT (CODRECEITA, CODORGAO, TIPO, CODENTGRP) "
                                        "VALUES (?, '0000', 'E', 1)"),
                   {QString::number(i)});
    for (const char *p : {"10001", "20001"})
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PROJATIV (PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, "
                                        "PROJCODENTGRP) VALUES (2023, ?, 'P', '02', 'E', 1)"),
                   {QString::fromLatin1(p)});
    // Kept as one constant because the test counts its occurrences: none for entity 1, one for
    // entity 2, and still one after the file-form window.
    const QString novaSemDados = QStringLiteral("A configuração no parâmetro, para geração dos arquivos auxiliares "
                                                "esta como (N)ova \rporém não há dados importados nas tabelas de "
                                                "movimentos anteriores");
    auto rotulos = [](const TfrmGeraArquivoTXT &w) {
        auto *ui = w.ui();
        return QStringList{ui->BREC_ANTLabel->text(), ui->REC_ANTLabel->text(), ui->BRUB_ANTLabel->text(),
                           ui->BVER_ANTLabel->text(), ui->BVMOVANTLabel->text()};
    };
    // isVisible() also depends on the parents, so the button counts as hidden when only its group
    // box is.
    auto botoesOcultos = [](const TfrmGeraArquivoTXT &w) {
        return !w.ui()->btnCarregarArquivoAnoAnt->isVisible();
    };

    auto w = janela();
    auto *ui = w->ui();
    // Opening in the table form hides the folder and the counts.
    EXPECT_TRUE(w->ImpArqAntTabela());
    EXPECT_FALSE(ui->gbArqAnt->isVisible());
    EXPECT_FALSE(ui->GroupBoxArquivosAnt->isVisible());

    ui->cbGeraPadPor->setCurrentIndex(0);
    ui->edEmpresa->setText(QStringLiteral("1"));
    // Calls the exit handler directly, so the lookup does not depend on the test window having the
    // keyboard focus.
    w->edEmpresaExit();
    EXPECT_TRUE(w->ImpArqAntTabela());
    EXPECT_FALSE(ui->gbArqAnt->isVisible());
    // The auxiliary files of the previous year are not enabled while the tables have data; for
    // entity 2 below the same call returns true.
    EXPECT_FALSE(w->arqAuxAntHabilitado());
    EXPECT_EQ(mensagensCom(novaSemDados), 0);

    // F7 pressed by the user: the folder and the counts of the entity.
    w->FormKeyDown(Qt::Key_F7);
    EXPECT_TRUE(ui->gbArqAnt->isVisible());
    EXPECT_TRUE(ui->GroupBoxArquivosAnt->isVisible());
    EXPECT_EQ(ui->GroupBoxArquivosAnt->title(), QStringLiteral("Arquivos principais do exercício anterior : 2023"));
    // The numbers are those of the rows inserted above: one in QORVA_REC_ANT and four in
    // QORVA_BVMOVANT. The three tables left alone show 0.
    EXPECT_EQ(rotulos(*w), (QStringList{"BREC_ANT - 0 Registro(s)", "REC_ANT - 1 Registro(s)",
                                        "BRUB_ANT - 0 Registro(s)", "BVER_ANT - 0 Registro(s)",
                                        "BVMOVANT - 4 Registro(s)"}));
    EXPECT_TRUE(ui->btnCarregarArquivoAnoAnt->isVisible());
    EXPECT_TRUE(ui->btnArqAuxAnt->isVisible());
    EXPECT_TRUE(ui->btnCarregarArquivoBMOVANT->isVisible());
    // F8 hides the counts and keeps the folder box.
    w->FormKeyDown(Qt::Key_F8);
    EXPECT_FALSE(ui->btnCarregarArquivoBMOVANT->isVisible());
    EXPECT_FALSE(w->ImpArqAntTabela());
    EXPECT_FALSE(ui->GroupBoxArquivosAnt->isVisible());
    EXPECT_TRUE(ui->gbArqAnt->isVisible());
    EXPECT_TRUE(botoesOcultos(*w));
    EXPECT_FALSE(ui->btnArqAuxAnt->isVisible());

    // Entity 2 has nothing loaded: the folder shows, the user is told, and
    // the run takes the files.
    auto w2 = janela();
    w2->ui()->cbGeraPadPor->setCurrentIndex(0);
    w2->ui()->edEmpresa->setText(QStringLiteral("2"));
    w2->edEmpresaExit();
    EXPECT_TRUE(w2->ui()->gbArqAnt->isVisible());
    // The parameter still says 'N' here. The form changes for this window because no rows were
    // found for entity 2, not because the setting was altered.
    EXPECT_FALSE(w2->ImpArqAntTabela());
    EXPECT_TRUE(w2->arqAuxAntHabilitado());
    EXPECT_TRUE(w2->ui()->btnArqAuxAnt->isVisible());
    EXPECT_EQ(mensagensCom(novaSemDados), 1);
    EXPECT_TRUE(botoesOcultos(*w2));
    EXPECT_FALSE(w2->ui()->btnCarregarArquivoBMOVANT->isVisible());

    // The file form never looks at the tables when the field is left.
    suite.executa(2024, QStringLiteral("UPDATE QORVA_PARAM SET FORMA_IMPORTA_ARQAUX = 'A'"));
    auto w3 = janela();
    w3->ui()->cbGeraPadPor->setCurrentIndex(0);
    w3->ui()->edEmpresa->setText(QStringLiteral("2"));
    w3->edEmpresaExit();
    // The total stays at the one message of entity 2's window, so leaving the field here added
    // none although the same entity has no rows.
    EXPECT_EQ(mensagensCom(novaSemDados), 1);
    EXPECT_TRUE(w3->ui()->gbArqAnt->isVisible());
}

// February in a leap year and in a common year, and December, cover the ends of month that a fixed
// day count would get wrong.
TEST_F(JanelaPAD, MonthGivesTheWholeMonthOfTheFiscalYear)
{
    const struct {
        const char *ano;
        int mes;
        const char *de, *ate;
    } casos[] = {
        {"2024", 2, "01/02/2024", "29/02/2024"},
        {"2023", 2, "01/02/2023", "28/02/2023"},
        {"2024", 12, "01/12/2024", "31/12/2024"},
    };
    for (const auto &c : casos) {
        // The fiscal year comes from CADCLI.MEXER and not from the year of the suite folder, which
        // is 2024 in all cases: with "2023" February ends on day 28.
        suite.executa(2024, QStringLiteral("UPDATE CADCLI SET MEXER = ?"), {QString::fromLatin1(c.ano)});
        auto w = janela();
        w->ui()->CboMesSIAPC->setCurrentIndex(c.mes - 1);
        EXPECT_EQ(w->ui()->edIni->DateText(), QString::fromLatin1(c.de));
        EXPECT_EQ(w->ui()->edFim->DateText(), QString::fromLatin1(c.ate));
    }
}

// Runs the exit handlers over known, unknown, malformed and incomplete codes. Known codes fill the
// name beside the field without opening a picker.
TEST_F(JanelaPAD, EntityAndGroupCodesAreLookedUpWhenLeft)
{
    // An entity that exists but has no type: it passes the lookup and must still raise a warning.
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (7, 'CONSÓRCIO', NULL)"));
    auto w = janela();
    auto *ui = w->ui();
    ui->cbGeraPadPor->setCurrentIndex(0);

    ui->edEmpresa->setText("2");
    w->edEmpresaExit();
    EXPECT_EQ(ui->lblNome->text(), QStringLiteral("CÂMARA MUNICIPAL"));
    EXPECT_EQ(pickerEntidade, 0);

    // An unknown code, or one that is not a number, is cleared and the picker opens.
    for (const char *codigo : {"99", "1' OR '1'='1"}) {
        // The second code begins with a 1 but is not a number, so it must not pass for entity 1.
        ui->edEmpresa->setText(QString::fromLatin1(codigo));
        // Set back for each code. The picker's answer is itself entity 1, so the field alone could
        // not show whether the picker opened; the count does.
        pickerEntidade = 0;
        w->edEmpresaExit();
        EXPECT_EQ(pickerEntidade, 1) << codigo;
        EXPECT_EQ(ui->edEmpresa->text(), "1");
        EXPECT_EQ(ui->lblNome->text(), "PREFEITURA MUNICIPAL");
    }

    ui->edEmpresa->setText("7");
    w->edEmpresaExit();
    // Exactly one entry also proves that the unknown codes above opened the picker without a
    // message.
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[0].titulo, "Geração de Arquivos Texto Interrompido!!!");
    EXPECT_EQ(mensagens.entradas[0].texto,
              QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro "
                             "Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));

    ui->edgrupo->setText("3");
    w->edgrupoExit();
    EXPECT_EQ(ui->LBLGRUPO->text(), "CONSOLIDADO");
    ui->edgrupo->setText("4");
    w->edgrupoExit();
    // The picker was cancelled, so the refused 4 is not left in the field and the name of group 3
    // is not left beside it.
    EXPECT_EQ(pickerGrupo, 1);
    EXPECT_TRUE(ui->edgrupo->text().isEmpty());
    EXPECT_TRUE(ui->LBLGRUPO->text().isEmpty());
}

// Sends one window through several refused runs. A missing scope gives only a dialog, while the
// other findings are also listed on the errors tab, which becomes visible and current.
TEST_F(JanelaPAD, ARefusedValidationShowsItsLinesOnTheErrorsTab)
{
    auto w = janela();
    auto *ui = w->ui();
    // The tab is addressed by index because isTabVisible takes one; the index stays the same while
    // the tab is hidden.
    const int abaErro = ui->pgPrincipal->indexOf(ui->tsErro);

    // Without a scope only the user is told; the errors tab stays hidden.
    ui->cbGeraPadPor->setCurrentIndex(0);
    w->btnGeraArqClick();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Informe a Entidade Contábil!"));
    EXPECT_FALSE(ui->pgPrincipal->isTabVisible(abaErro));

    // Each prepara begins with escolhe, which chooses the month afresh and so replaces the dates
    // spoiled by the case before.
    const struct {
        std::function<void(TfrmGeraArquivoTXT &)> prepara;
        QStringList linhas;
    } casos[] = {
        {[](TfrmGeraArquivoTXT &j) {
             // Nothing ticked and, on the next line, no month: two findings at once, which must
             // come in the order listed.
             escolhe(j, 3, {});
             j.ui()->CboMesSIAPC->setCurrentIndex(-1);
         },
         {QStringLiteral("Marque pelo menos um Arquivo para Gerar"), QStringLiteral("Informe o Mês de Referência")}},
        {[](TfrmGeraArquivoTXT &j) {
             escolhe(j, 3, {"EMPENHO"});
             // Both days lie in March 2024, so only their order is wrong and the year check has
             // nothing to report.
             j.ui()->edIni->setDateText("31/03/2024");
             j.ui()->edFim->setDateText("01/03/2024");
         },
         {QStringLiteral("Período inválido: a data inicial (31/03/2024) é posterior à data final (01/03/2024)!")}},
        {[](TfrmGeraArquivoTXT &j) {
             escolhe(j, 3, {"EMPENHO"});
             // The start stays at 01/03/2024 from the chosen month. The order is right, but the
             // end falls in 2025, outside the fiscal year.
             j.ui()->edFim->setDateText("31/01/2025");
         },
         {QStringLiteral("O Período (01/03/2024 a 31/01/2025) está fora do Exercício de 2024!")}},
        {[](TfrmGeraArquivoTXT &j) {
             escolhe(j, 3, {"EMPENHO"});
             // Only the start is emptied; one missing date is enough for the finding that names
             // both.
             j.ui()->edIni->setDateValue(dateed::kDataVazia);
         },
         {QStringLiteral("Informe o Período (De: e Até:)!")}},
    };
    for (const auto &c : casos) {
        mensagens.entradas.clear();
        // Goes back to the first tab, so that finding tsErro current below proves the switch was
        // made by this run.
        ui->pgPrincipal->setCurrentWidget(ui->tsGerador);
        c.prepara(*w);
        w->btnGeraArqClick();
        EXPECT_EQ(linhas(*w), c.linhas);
        EXPECT_TRUE(ui->pgPrincipal->isTabVisible(abaErro));
        EXPECT_EQ(ui->pgPrincipal->currentWidget(), ui->tsErro);
        EXPECT_EQ(mensagens.entradas.size(), static_cast<size_t>(c.linhas.size())); // one dialog per finding
        // Nothing ran, the window stays, the root is still the one shown.
        EXPECT_EQ(ui->lstStatus->topLevelItemCount(), 0);
        EXPECT_EQ(encerramentos, 0);
        EXPECT_EQ(ui->edCaminho->text(), raiz);
    }
}

// Typed as the user types: a day the month does not have is refused in the
// field, and a period outside the chosen month is never taken without a word.
TEST_F(JanelaPAD, APeriodEditRefusesADayItsMonthDoesNotHave)
{
    auto w = janela();
    auto *ui = w->ui();
    // Focus moves only within an active window, and the checks below read which widget has the
    // focus after Tab.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    escolhe(*w, 12, {"EMPENHO"});
    // Fixes today at 10/02/2024. A typed "31" alone takes month and year from it and becomes
    // 29/02/2024, the last day of that month, whereas a full 31/02/2024 is refused.
    ui->edFim->setHoje([] { return QDate(2024, 2, 10); });
    // The chosen month is December, so an accepted date of another month brings a message but
    // keeps its value. A refused date stays in the field as typed and holds the focus there.
    const struct {
        const char *teclas, *mostrado, *mensagem;
        bool recusada;
    } casos[] = {
        {"31022024", "31/02/2024", "Data inválida: o mês 02/2024 não tem o dia 31.", true},
        {"31122024", "31/12/2024", nullptr, false},
        // The completion of what is not typed stays, and is told when it leaves the month.
        {"31", "29/02/2024", "A data 29/02/2024 está fora do Mês de Referência (Dezembro de 2024).", false},
        {"30112024", "30/11/2024", "A data 30/11/2024 está fora do Mês de Referência (Dezembro de 2024).", false},
        {"31112024", "31/11/2024", "Data inválida: o mês 11/2024 não tem o dia 31.", true},
    };
    // The order of the cases matters at the end: the last one is refused, and the run after the
    // loop relies on its text still being in the field.
    for (const auto &c : casos) {
        mensagens.entradas.clear();
        // An accepted date lets Tab move on, so the focus is put back for each case, and selecting
        // all makes the keys replace the old text.
        ui->edFim->setFocus(Qt::TabFocusReason);
        ui->edFim->selectAll();
        QTest::keyClicks(ui->edFim, QString::fromLatin1(c.teclas));
        QTest::keyClick(ui->edFim, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui->edFim->text(), QString::fromLatin1(c.mostrado)) << c.teclas;
        // Compares both ways: a refused date must keep the focus, and an accepted one must let it
        // go.
        EXPECT_EQ(QApplication::focusWidget() == ui->edFim, c.recusada) << c.teclas;
        if (c.mensagem) {
            ASSERT_EQ(mensagens.entradas.size(), 1u) << c.teclas;
            EXPECT_EQ(mensagens.entradas[0].texto, QString::fromUtf8(c.mensagem)) << c.teclas;
        } else {
            EXPECT_TRUE(mensagens.entradas.empty()) << c.teclas;
        }
        // DateText is compared only for accepted dates; a refused one is shown in the field but
        // does not count as a date.
        if (!c.recusada) {
            EXPECT_EQ(ui->edFim->DateText(), QString::fromLatin1(c.mostrado)) << c.teclas;
        }
    }
    // The refused day is still in the field: the run does not start and writes nothing.
    mensagens.entradas.clear();
    w->btnGeraArqClick();
    EXPECT_EQ(mensagensCom(QStringLiteral("Informe o Período (De: e Até:)!")), 1);
    EXPECT_EQ(ui->lstStatus->topLevelItemCount(), 0);
    // Searches the whole output root, so a file in any month or entity folder would be noticed.
    QDirIterator arquivos(saida.path(), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(arquivos.hasNext());
}

// Follows a run without findings from start to end: rows added one at a time, one closing message,
// the program ended once, and the window's controls back at rest.
TEST_F(JanelaPAD, ARunFillsTheStatusListAndEndsTheProgramAfterItsOutcome)
{
    // No records for this item: its row appears as SemDados with an empty line count.
    registros["LIQUIDAC"] = 0;
    auto w = janela();
    auto *ui = w->ui();
    escolhe(*w, 2, {"EMPENHO", "LIQUIDAC", "TCE_4111"});
    QStringList vistoDurante;
    // Notes how many rows exist as each generator starts. The counts 0, 1 and 2 show that a row is
    // added when its file's turn comes, not for the whole selection in advance.
    durante = [&](const QString &item) {
        vistoDurante << item + QLatin1Char(':') + QString::number(ui->lstStatus->topLevelItemCount());
    };
    w->btnGeraArqClick();

    // The folder is built from year, month and scope: month 2 of 2024 for entity 1 gives
    // 2024_MES_02/UG_1.
    const QString pasta = QDir::toNativeSeparators(saida.path() + QStringLiteral("/2024_MES_02/UG_1/"));
    const auto l = status(*w);
    // Three rows are for ticked items; CADASTRO.txt and LEIAME.txt come after them without having
    // been ticked. ASSERT, because the loop indexes esperado by the same count.
    ASSERT_EQ(l.size(), 5u);
    // A finished row counts the lines of the file, not its records: EMPENHO has one record and
    // shows 3.
    const struct {
        const char *arquivo;
        EstadoArquivo estado;
        const char *linhas;
    } esperado[] = {
        {"EMPENHO.txt", EstadoArquivo::Gerado, "3"},     {"LIQUIDAC.txt", EstadoArquivo::SemDados, ""},
        {"TCE_4111.txt", EstadoArquivo::Gerado, "3"},    {"CADASTRO.txt", EstadoArquivo::Gerado, "3"},
        {"LEIAME.txt", EstadoArquivo::Gerado, "3"},
    };
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].arquivo, QString::fromLatin1(esperado[i].arquivo));
        EXPECT_EQ(l[i].estado, esperado[i].estado) << esperado[i].arquivo;
        EXPECT_EQ(l[i].linhas, QString::fromLatin1(esperado[i].linhas)) << esperado[i].arquivo;
        if (esperado[i].estado == EstadoArquivo::Gerado) {
            EXPECT_EQ(l[i].caminho, pasta + QString::fromLatin1(esperado[i].arquivo));
        }
    }
    EXPECT_EQ(vistoDurante, (QStringList{"EMPENHO:0", "LIQUIDAC:1", "TCE_4111:2"}));
    EXPECT_EQ(mensagensCom(QStringLiteral("Arquivos Gerados Com Sucesso!")), 1);
    EXPECT_EQ(mensagens.entradas.size(), 1u);
    // The success message and the ending are each counted once; the real program would stop here,
    // the hook only adds 1.
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(ui->edCaminho->text(), raiz);
    EXPECT_FALSE(w->executando());
    EXPECT_TRUE(ui->btnGeraArq->isEnabled());
    EXPECT_EQ(ui->GTodos->Progress(), 0);
    EXPECT_TRUE(ui->lblStatus->text().isEmpty());

    // The settings were written when the run started.
    const ArquivoIni cfg = ArquivoIni::carrega(ini());
    // The scope is written as the word the window reads back at its next opening, and the
    // previous-year folder is empty because the test never filled it.
    EXPECT_EQ(cfg.valor("QORVA", "GERAPADPOR"), "ENTIDADE");
    EXPECT_TRUE(cfg.valor("QORVA", "CAMINHO_ANT").isEmpty());
}

// With a finding the run does not end the program, since the user still has to read the errors.
// The ending is put off until the window is closed.
TEST_F(JanelaPAD, FindingsStayOnScreenAndTheProgramEndsWhenTheWindowCloses)
{
    comAchado << "DECRETO";
    registros["BAL_VER"] = 0;
    auto w = janela();
    auto *ui = w->ui();
    escolhe(*w, 5, {"BAL_VER", "DECRETO"});
    w->btnGeraArqClick();

    const auto l = status(*w);
    // The two extra files of the previous test are not part of this run: only the ticked items
    // have rows.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].estado, EstadoArquivo::SemDados);
    EXPECT_EQ(l[1].estado, EstadoArquivo::ComErro);
    EXPECT_EQ(mensagensCom(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")), 1);
    EXPECT_EQ(encerramentos, 0);
    EXPECT_TRUE(ui->btnVisualizar->isVisible());
    EXPECT_EQ(ui->pgPrincipal->currentWidget(), ui->tsErro);
    // Item, the code "7" and the description form the first line, and the correction follows
    // indented. The identifier DEC_04 passed to GravaErro does not appear.
    EXPECT_EQ(linhas(*w), (QStringList{QStringLiteral("DECRETO - 7: Decreto sem lei"),
                                       QStringLiteral("    Correção: Informe a lei do decreto")}));

    // "Imprimir Erros" prints the findings through the report preview, under
    // the heading the LicitaCon window's list has (it used to show the tab only).
    QStringList previa;
    // The replaced handler is kept and put back right after the click, because this one refers to
    // the local list previa and would otherwise remain set after the test.
    const ExibeVisualizacao antes = defineExibeVisualizacao([&](TfrmVisualizacao &v) {
        for (const auto &p : v.relatorio().paginas)
            for (const auto &i : p.itens)
                previa << i.texto;
    });
    // Leaves the errors tab first, so that its return below is the work of the button.
    ui->pgPrincipal->setCurrentWidget(ui->tsGerador);
    ui->btnVisualizar->click();
    defineExibeVisualizacao(antes);
    EXPECT_EQ(ui->pgPrincipal->currentWidget(), ui->tsErro);
    for (const QString &t : {QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS"), QStringLiteral("Exercício: 2024"),
                             QStringLiteral("Erro:"), QStringLiteral("DECRETO - 7: Decreto sem lei"),
                             QStringLiteral("    Correção: Informe a lei do decreto")})
        EXPECT_TRUE(previa.contains(t)) << t.toStdString() << "\n" << previa.join('\n').toStdString();

    ui->edCaminhoAnt->setText("/pad/anterior/");
    // Closing does two things checked here: it ends the program, which the run had not done, and
    // it saves the folder typed after the run.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(ArquivoIni::carrega(ini()).valor("QORVA", "CAMINHO_ANT"), "/pad/anterior/");
}

// Without findings "Imprimir Erros" prints nothing and says so in this
// window's own words (the LicitaCon window words it otherwise); the error
// tab is shown all the same.
TEST_F(JanelaPAD, PrintingWithoutFindingsSaysSoInThisWindowsWords)
{
    auto w = janela();
    auto *ui = w->ui();
    int previas = 0;
    // The handler only counts, so the expected 0 means that no preview was asked for.
    const ExibeVisualizacao antes = defineExibeVisualizacao([&](TfrmVisualizacao &) { ++previas; });
    mensagens.entradas.clear();
    // Calls the handler itself; no run has taken place, so there are no findings to print.
    w->btnVisualizarClick();
    defineExibeVisualizacao(antes);
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Nenhum erro foi encontrado."));
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(previas, 0);
    EXPECT_EQ(ui->pgPrincipal->currentWidget(), ui->tsErro);
}

// A file that cannot be written (its close fails as on a full disk): the
// user is told which file and why, its row shows the failure, the file
// written before it stays, and the window stays open for another try
// instead of ending the program.
TEST_F(JanelaPAD, AFileThatCannotBeWrittenIsToldAndTheWindowStaysOpen)
{
    auto w = janela();
    auto *ui = w->ui();
    escolhe(*w, 2, {"EMPENHO", "LIQUIDAC", "TCE_4111"});
    const QString liquidac = saida.path() + QStringLiteral("/2024_MES_02/UG_1/LIQUIDAC.txt");
    // The path is cleaned before the comparison, so doubled slashes cannot make it miss. Returning
    // 0 lets the other files close normally.
    injetaFalhaAoFechar([liquidac](const QString &c) { return QDir::cleanPath(c) == liquidac ? ENOSPC : 0; });
    w->btnGeraArqClick();
    // Removed before any expectation, because the injected function is not part of the fixture and
    // would otherwise also apply to files closed later.
    injetaFalhaAoFechar({});

    const QString motivo = qorva::test::kSemEspaco;
    const auto l = status(*w);
    // Three items were ticked, but TCE_4111 has no row: the run stops at the first file that
    // cannot be written.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].estado, EstadoArquivo::Gerado);
    EXPECT_EQ(l[1].arquivo, QStringLiteral("LIQUIDAC.txt"));
    EXPECT_EQ(l[1].estado, EstadoArquivo::FalhaGravacao);
    EXPECT_TRUE(l[1].caminho.endsWith(QStringLiteral("LIQUIDAC.txt - ") + motivo)) << l[1].caminho.toStdString();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_TRUE(mensagens.entradas[0].texto.startsWith(
        QStringLiteral("Não foi possível gravar o arquivo LIQUIDAC.txt, que foi apagado; os arquivos gravados antes "
                       "dele foram mantidos.")))
        << mensagens.entradas[0].texto.toStdString();
    EXPECT_TRUE(mensagens.entradas[0].texto.endsWith(motivo));
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/2024_MES_02/UG_1/EMPENHO.txt")));
    EXPECT_FALSE(QFile::exists(liquidac));
    EXPECT_FALSE(w->executando());
    EXPECT_TRUE(ui->btnGeraArq->isEnabled());
    EXPECT_EQ(ui->edCaminho->text(), raiz);
    EXPECT_TRUE(w->close());
    // Still 0 after the close, unlike a run with findings, where closing the window ends the
    // program.
    EXPECT_EQ(encerramentos, 0);
}

// A consolidated run given the prefeitura's own last-year folder: both sets'
// headers carry the same CNPJ and name, so only the budget units of the
// closing trial balance tell. The user is asked before those files are used.
TEST_F(JanelaPAD, AGroupRunAsksBeforeUsingLastYearsFilesOfOneOfItsEntities)
{
    // Gives the two entities different budget units, 0101 and 0201, which is what the window
    // compares with the file.
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = '0101' WHERE EMPRESA = 1"));
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = '0201' WHERE EMPRESA = 2"));
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (3, 2)"));
    QTemporaryDir anterior;
    {
        // The inner block closes the file, and so flushes it, before the window reads it. Its only
        // record carries unit 0101 from column 21 on; unit 0201 is absent.
        QFile f(anterior.filePath(QStringLiteral("BVER_ENC.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("00000000000000010120231231202312312023PREFEITURA\r\n"
                "11111010000000000000" "0101" "000000000000000000000000000000000000000000000000\r\n"
                "FINALIZADOR0000000001\r\n");
    }
    auto w = janela();
    auto *ui = w->ui();
    escolhe(*w, 5, {"BVER_ANT"});
    // Has to follow escolhe, which selects the run by entity.
    ui->cbGeraPadPor->setCurrentIndex(1);
    ui->edgrupo->setText(QStringLiteral("3"));
    w->edgrupoExit();
    ui->edCaminhoAnt->setText(anterior.path() + QLatin1Char('/'));
    mensagens.entradas.clear();

    // The recorded messages answer with this value. With No the question is asked, naming the
    // group's unit that the file lacks, and the run does not begin.
    mensagens.resposta = BotaoMensagem::Nao;
    w->btnGeraArqClick();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Confirmacao);
    EXPECT_TRUE(mensagens.entradas[0].texto.contains(QStringLiteral("0201 (CÂMARA MUNICIPAL)")))
        << mensagens.entradas[0].texto.toStdString();
    EXPECT_TRUE(status(*w).empty()); // nothing ran
    EXPECT_EQ(encerramentos, 0);

    // Same window and same fields, only the answer differs, so the row and the ending that follow
    // are due to the Yes.
    mensagens.resposta = BotaoMensagem::Sim;
    w->btnGeraArqClick();
    ASSERT_EQ(status(*w).size(), 1u);
    EXPECT_EQ(status(*w)[0].arquivo, "BVER_ANT.txt");
    EXPECT_EQ(encerramentos, 1);
}

// Tries closing, a key, a tab, the start button and the tick box while a file is being generated,
// and expects them to be ignored until the run has ended.
TEST_F(JanelaPAD, DuringARunOnlyTheStopButtonActs)
{
    auto w = janela();
    auto *ui = w->ui();
    QApplication::setActiveWindow(w.get());
    escolhe(*w, 3, {"EMPENHO", "LIQUIDAC", "PAGAMENT"});
    QTabBar *abas = ui->pgPrincipal->tabBar();
    // The centre of the files tab in the tab bar's own coordinates, as mouseClick expects them.
    const QPoint abaArquivos = abas->tabRect(ui->pgPrincipal->indexOf(ui->tsArquivo)).center();
    // Outside a run the same input acts: F7 switches the form, a click changes the tab.
    QTest::keyClick(ui->lstStatus, Qt::Key_F7);
    ASSERT_TRUE(w->ImpArqAntTabela());
    QTest::keyClick(ui->lstStatus, Qt::Key_F8);
    ASSERT_FALSE(w->ImpArqAntTabela());

    // Starts as true, so the test fails if the attempt to close is never made.
    bool fechou = true;
    QWidget *abaDurante = nullptr;
    // Acts only in the second of three items: one file is already written, one is in progress, and
    // one is left for the stop to prevent.
    durante = [&](const QString &item) {
        if (item != QLatin1String("LIQUIDAC"))
            return;
        fechou = w->close();
        QTest::keyClick(ui->lstStatus, Qt::Key_F7);
        QTest::mouseClick(abas, Qt::LeftButton, {}, abaArquivos);
        abaDurante = ui->pgPrincipal->currentWidget();
        ui->btnGeraArq->click();
        ui->ckTodos->click();
        // The stop comes last, so the other inputs are tried while the run is in full progress and
        // not already being cancelled.
        QTest::mouseClick(ui->btnParar, Qt::LeftButton);
    };
    w->btnGeraArqClick();

    EXPECT_FALSE(fechou);
    EXPECT_FALSE(w->ImpArqAntTabela());
    EXPECT_EQ(abaDurante, ui->tsGerador);
    EXPECT_TRUE(w->isVisible());
    // The file being written when the stop came is finished; nothing after it.
    const auto l = status(*w);
    // The stop was pressed before LIQUIDAC was even opened, yet the file is written in full, and
    // PAGAMENT never starts.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].arquivo, "LIQUIDAC.txt");
    EXPECT_EQ(l[1].estado, EstadoArquivo::Gerado);
    // The three ticks are unchanged, so the click on ckTodos during the run had no effect.
    EXPECT_EQ(marcados(*w), 3);
    EXPECT_EQ(mensagensCom(QStringLiteral("Operação Cancelada pelo Usuário!")), 1);
    EXPECT_EQ(mensagens.entradas.size(), 1u);
    // A cancelled run ends the program too. The count is still 1 after the window is closed, so
    // closing does not end it again.
    EXPECT_EQ(encerramentos, 1);
    // Once the run is over the tabs answer again and the window closes.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abaArquivos);
    EXPECT_EQ(ui->pgPrincipal->currentWidget(), ui->tsArquivo);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(encerramentos, 1);
}

// Counts the paints a widget receives.
class ContaPinturas : public QObject {
public:
    // Qt drops the filter by itself when this object is destroyed, so it may go before the watched
    // widget.
    explicit ContaPinturas(QWidget *w) { w->installEventFilter(this); }
    int pinturas = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Adds 1 for a paint event and 0 for anything else.
        pinturas += e->type() == QEvent::Paint;
        // False passes the event on; true would swallow it and the widget would never be drawn.
        return false;
    }
};

// One slow file, written with and without knowing its total: while it is
// written the window paints its status list, the file's gauge shows that
// file's progress, and a click on "Cancelar" that arrives through the event
// queue is acknowledged at once; the stop itself waits for the file's end.
TEST_F(JanelaPAD, ALongFileKeepsTheWindowPaintingAndHearsTheStopAtOnce)
{
    const QString parando = QStringLiteral("Cancelando: a geração para ao terminar o arquivo em andamento...");
    constexpr int n = 10;
    constexpr int cliqueEm = 4;
    for (const bool conheceTotal : {true, false}) {
        SCOPED_TRACE(conheceTotal ? "total known" : "rows as they come");
        mensagens.entradas.clear();
        auto w = janela();
        auto *ui = w->ui();
        escolhe(*w, 3, {"EMPENHO", "LIQUIDAC", "PAGAMENT"});
        // An item view draws its rows on its viewport, so paint events have to be counted there
        // and not on the list itself.
        ContaPinturas lista(ui->lstStatus->viewport());
        struct Visto {
            int progresso, maximo, pinturas;
            QString linhas, legenda;
        };
        std::vector<Visto> vistos;
        // Takes the place of the generator SetUp registered under this name. It is registered
        // again on each pass because it refers to that pass's window and locals, which are gone
        // when the pass ends.
        registro.registra(QStringLiteral("LIQUIDAC"), [&](const ContextoPAD &ctx, ServicosPAD &e) {
            ArquivoPAD a = e.abreArquivo(ctx, QStringLiteral("LIQUIDAC.txt"), QStringLiteral("LIQUIDAC "));
            if (conheceTotal)
                a.registros(n);
            for (int i = 0; i < n; ++i) {
                if (i == cliqueEm) {
                    // A real click: queued, as the window system delivers it.
                    const QPoint c = ui->btnParar->rect().center();
                    const QPoint g = ui->btnParar->mapToGlobal(c);
                    // postEvent only queues the press and release, and the queue owns and deletes
                    // them. They take effect only if the window handles events while the file is
                    // being written, which is what the test is after.
                    QCoreApplication::postEvent(ui->btnParar,
                                                new QMouseEvent(QEvent::MouseButtonPress, c, g, Qt::LeftButton,
                                                                Qt::LeftButton, Qt::NoModifier));
                    QCoreApplication::postEvent(ui->btnParar,
                                                new QMouseEvent(QEvent::MouseButtonRelease, c, g, Qt::LeftButton,
                                                                Qt::NoButton, Qt::NoModifier));
                }
                // Slower than the window's repaint interval, so that every record is shown.
                QThread::msleep(60);
                a.registro(QStringLiteral("REGISTRO %1").arg(i));
                // The file in progress has the last row, since rows are added as files are opened.
                const QTreeWidgetItem *linha = ui->lstStatus->topLevelItem(ui->lstStatus->topLevelItemCount() - 1);
                vistos.push_back({ui->gParte->Progress(), ui->gParte->MaxValue(), lista.pinturas, linha->text(1),
                                  ui->lblStatus->text()});
            }
            a.fecha();
        });
        w->btnGeraArqClick();

        // All ten records were written although the click came at the fifth, so the stop did not
        // cut the file short.
        ASSERT_EQ(vistos.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            const Visto &v = vistos[size_t(i)];
            // The row of the file counts its records as they are written.
            EXPECT_EQ(v.linhas, QString::number(i + 1)) << i;
            if (conheceTotal) {
                EXPECT_EQ(v.maximo, n) << i;
                EXPECT_EQ(v.progresso, i + 1) << i;
            } else {
                EXPECT_EQ(v.progresso, 0) << i; // not "done" before the file is
            }
            // The click is queued before record 4 is written. Records 0 to 3 still show the item's
            // caption, and the notice is already there once record 4 returns.
            EXPECT_EQ(v.legenda, i < cliqueEm ? QStringLiteral("LIQUIDAC ") : parando) << i;
        }
        // The list was painted between the first and the last record, not only after the run.
        EXPECT_GT(vistos.back().pinturas, vistos.front().pinturas);
        // The stop took effect once the file was closed: nothing after it.
        const auto l = status(*w);
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[1].arquivo, "LIQUIDAC.txt");
        EXPECT_EQ(l[1].estado, EstadoArquivo::Gerado);
        EXPECT_EQ(mensagensCom(QStringLiteral("Operação Cancelada pelo Usuário!")), 1);
    }
}

TEST_F(JanelaPAD, DoubleClickOpensAWrittenFileInTheConfiguredEditor)
{
    QTemporaryDir programas;
    const QString editor = programas.filePath(QStringLiteral("editor"));
    // An empty file is enough to stand for the editor: it has to exist, but the replaced
    // executaPrograma never starts it.
    QFile(editor).open(QIODevice::WriteOnly);
    // Written before the window is opened, with the path of the editor just created.
    suite.gravaIni(QStringLiteral("[QORVA]\r\nBLOCO_NOTAS=%1\r\n").arg(editor));
    auto w = janela();
    auto *ui = w->ui();
    escolhe(*w, 1, {"EMPENHO"});
    w->btnGeraArqClick();
    ASSERT_EQ(ui->lstStatus->topLevelItemCount(), 1);

    ui->lstStatus->setCurrentItem(ui->lstStatus->topLevelItem(0));
    w->lstStatusDblClick();
    const QString arquivo = QDir::toNativeSeparators(saida.path() + QStringLiteral("/2024_MES_01/UG_1/EMPENHO.txt"));
    ASSERT_EQ(executados.size(), 1);
    // The editor's path comes first and the written file is its only argument.
    EXPECT_EQ(executados[0], (QStringList{editor, arquivo}));

    // A row still being written, or a file gone, opens nothing.
    auto *sendo = new QTreeWidgetItem(ui->lstStatus, QStringList{"LIQUIDAC.txt"});
    // This row was made by hand with a name alone; it has no state and no path to open.
    ui->lstStatus->setCurrentItem(sendo);
    w->lstStatusDblClick();
    QFile::remove(arquivo);
    ui->lstStatus->setCurrentItem(ui->lstStatus->topLevelItem(0));
    w->lstStatusDblClick();
    // Still the one call from the first double click, so neither of the two later ones started
    // anything.
    EXPECT_EQ(executados.size(), 1);
}

TEST_F(JanelaPAD, WithoutAnEditorOfTheSuiteAWrittenFileOpensWithTheDesktopsHandler)
{
    const QString arquivo = saida.path() + QStringLiteral("/2024_MES_02/UG_1/EMPENHO.txt");
    // No key, and a key naming an editor that is not there.
    for (const QString &kvol : {QString(), QStringLiteral("[QORVA]\r\nBLOCO_NOTAS=/nao/existe/editor\r\n")}) {
        SCOPED_TRACE(kvol.toStdString());
        // The list belongs to the fixture and would carry the first pass's entry into the second.
        abertosNoSistema.clear();
        suite.gravaIni(kvol);
        auto w = janela();
        auto *ui = w->ui();
        escolhe(*w, 2, {"EMPENHO"});
        w->btnGeraArqClick();
        ASSERT_EQ(ui->lstStatus->topLevelItemCount(), 1);
        ui->lstStatus->setCurrentItem(ui->lstStatus->topLevelItem(0));
        w->lstStatusDblClick();
        EXPECT_EQ(abertosNoSistema, QStringList{arquivo});
        EXPECT_TRUE(executados.isEmpty());
        // A file gone opens nothing.
        QFile::remove(arquivo);
        w->lstStatusDblClick();
        // The count stays at 1 after the second double click, which found the file removed.
        EXPECT_EQ(abertosNoSistema.size(), 1);
    }
}

TEST_F(JanelaPAD, ThePreviousYearFolderChooserOpensOnTheFieldsFolder)
{
    auto w = janela();
    QString aberta;
    // Stands in for the folder dialog: it keeps the folder it was asked to open on and answers
    // without a slash at the end.
    w->escolhePasta = [&](QWidget *, const QString &atual) {
        aberta = atual;
        return QStringLiteral("/pad/2023");
    };
    w->ui()->edCaminhoAnt->setText(QStringLiteral("/pad/2022/"));
    w->btnAbrirAntClick();
    EXPECT_EQ(aberta, QStringLiteral("/pad/2022/"));
    // The window adds the closing slash itself: "/pad/2023" was chosen and "/pad/2023/" is in the
    // field.
    EXPECT_EQ(w->ui()->edCaminhoAnt->text(), QStringLiteral("/pad/2023/"));
}

// A value with a line break cannot be kept in a file of one key per line. The save is refused as a
// whole with a warning, and the window still closes.
TEST_F(JanelaPAD, AFolderTheSettingsCannotKeepIsToldAndTheFileKept)
{
    ArquivoIni antes;
    antes.defineValor("QORVA", "CAMINHO_ANT", "/pad/2023/");
    antes.defineValor("QORVA", "GERAPADPOR", "ENTIDADE");
    antes.grava(ini());
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are taken before the window opens, so the last comparison also notices a
    // change in order, line ends or encoding.
    const QByteArray bytes = f.readAll();
    f.close();

    auto w = janela();
    // Written as it stands, the text after the break would read as a second GERAPADPOR line and
    // change the scope.
    w->ui()->edCaminhoAnt->setText(QStringLiteral("/pad/2023/\nGERAPADPOR=GRUPO DE ENTIDADE"));
    EXPECT_TRUE(w->close());
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_TRUE(mensagens.entradas[0].texto.contains(QStringLiteral("quebra de linha"))) << mensagens.entradas[0].texto.toStdString();
    // The same QFile is opened again after its close(), so reading starts at the beginning of what
    // is on disk now.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}
