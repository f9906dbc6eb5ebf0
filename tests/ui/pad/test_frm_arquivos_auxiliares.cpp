// The export window's "Arquivos Auxiliares": when it is offered, what it
// refuses, and the code-table tabs shown by the rows of the scope.

#include "AbaTabelaCodigo.h"
#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "FrmGeraArquivoTXT.h"
#include "JanelaPADTeste.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"
#include "Win1252.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qorva;
using pad::TabelaCodigo;

namespace {

// Ties the files to entity 2: it opens each file's header line and SetUp stores it as entity 2's
// CGC. Entity 1 keeps another one, which the last refusal relies on.
const QString kCnpj = QStringLiteral("87612826000190");
const QChar CR(13);

// Pads on the right without cutting: "CAMARA" at 80 gets 74 blanks, but a text longer than n stays
// whole and would shift the columns after it.
QString txt(const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }

// Last December's seven files of an entity of that CNPJ, as the module wrote them.
void gravaArquivos(const QString &pasta)
{
    // The header is 14 digits of CNPJ, the dates 01012023, 31122023 and 31122023, and the name in
    // 80 columns, 118 characters in all.
    const QString cab = kCnpj + QStringLiteral("010120233112202331122023") + txt(QStringLiteral("CAMARA"), 80);
    // UNIORCAM alone has two records; the row counts expected after the load depend on that.
    const std::pair<const char *, QStringList> arquivos[] = {
        {"ORGAO.TXT", {"202301" + txt("CAMARA MUNICIPAL", 80)}},
        {"UNIORCAM.TXT", {"20230101" + txt("CAMARA", 80) + "02" + kCnpj, "20230102" + txt("FUNDO", 80) + "12" + kCnpj}},
        {"FUNCAO.TXT", {"202301" + txt("LEGISLATIVA", 80)}},
        {"SUBFUNC.TXT", {"2023031" + txt("ACAO LEGISLATIVA", 80)}},
        {"PROGRAMA.TXT", {"20230001" + txt("LEGISLATIVO", 80)}},
        {"PROJATIV.TXT", {"202320001" + txt("MANUTENCAO DA CAMARA", 80) + "02"}},
        {"RUBRICA.txt", {"2023319011000000000" + txt("VENCIMENTOS", 110) + "A06"}},
    };
    for (const auto &[nome, registros] : arquivos) {
        QFile f(pasta + QLatin1Char('/') + QString::fromLatin1(nome));
        // ASSERT_TRUE needs a function returning void, and a failure leaves this helper only, not
        // the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QStringList l{cab};
        l += registros;
        // The closing line counts the records without the header or itself, in ten digits:
        // UNIORCAM.TXT ends in FINALIZADOR0000000002.
        l << QStringLiteral("FINALIZADOR") + QString::number(registros.size()).rightJustified(10, QLatin1Char('0'));
        // The line ends stand between lines only, so nothing follows the closing line.
        f.write(paraWin1252(l.join(QStringLiteral("\r\n"))));
    }
}

// The export window over a suite folder in the table form: entity 1 with one
// programme, entity 2 (of the files' CNPJ) with no code table.
class ArquivosAuxiliares : public ::testing::Test {
protected:
    // The rows and files are written before Tdm and the window exist, so the window opens over
    // finished data. Messages shown while opening are dropped at the end, which lets each test
    // count from zero.
    void SetUp() override
    {
        suite.executa(2024,
                   QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG, FORMA_IMPORTA_ARQAUX) "
                                  "VALUES ('F', ?, 'N')"),
                   {appData.caminho() + QLatin1Char('/')});
        suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = ? WHERE EMPRESA = 2"), {kCnpj});
        // This is the one code-table row present at the start, so todas() is 1 until a load
        // succeeds.
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PROGRAMA VALUES (2023, '0010', 'GESTAO', 'E', 1)"));
        gravaArquivos(anterior.path());
        dm = std::make_unique<Tdm>();
        w = test::janelaPAD(*dm);
        mensagens.entradas.clear();
    }
    // The window goes while the Tdm it was built on and the message sink still exist.
    void TearDown() override
    {
        w.reset();
    }

    void entidade(const QString &codigo)
    {
        w->ui()->cbGeraPadPor->setCurrentIndex(0);
        w->ui()->edEmpresa->setText(codigo);
        // Setting the text from code does not move the focus, so the exit handler is called by
        // hand. Whatever it shows is dropped, and the tests count only what follows.
        w->edEmpresaExit();
        mensagens.entradas.clear();
    }
    // The code-table tabs shown, in the window's order.
    QStringList abasVisiveis() const
    {
        QStringList l;
        auto *pg = w->ui()->pgPrincipal;
        for (const auto &def : pad::TabelasCodigos()) {
            // The page in the tab control is the parent of the code-table widget, not the widget
            // itself. For a widget that is not a page, indexOf gives -1 and isTabVisible(-1) is
            // false.
            const int i = pg->indexOf(w->abaCodigo(def.id)->parentWidget());
            if (pg->isTabVisible(i))
                l << pg->tabText(i);
        }
        return l;
    }
    qint64 conta(const QString &tabela)
    {
        // A table name cannot be a bound parameter, so it is joined to the text. COUNT(*) gives
        // one row even for an empty table, so the result can be dereferenced.
        return dm->Conexao().primeiro(QStringLiteral("SELECT COUNT(*) FROM ") + tabela)->inteiro(0);
    }
    // Adds up the rows of all entities, not just the one in scope. A refused load must leave the
    // sum at its starting 1.
    qint64 todas()
    {
        qint64 n = 0;
        for (const auto &def : pad::TabelasCodigos())
            n += conta(def.tabela);
        return n;
    }

    // The order of these members matters: the folders come before the Tdm, the messages before the
    // sink that points to them, and the Tdm before the window. Destruction runs the other way.
    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    QTemporaryDir anterior;
    DestinoMensagensGravadas mensagens;
    DestinoMensagensNoEscopo sink{&mensagens};
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmGeraArquivoTXT> w;
};

// Moves the scope from entity 1 to 2 and back. One row in one table is enough to withhold the
// button; it takes seven empty tables to offer it.
TEST_F(ArquivosAuxiliares, LeavingTheScopeShowsOnlyTheTabsWithRowsAndOffersTheLoadWhenAllAreEmpty)
{
    auto *ui = w->ui();
    entidade("1");
    EXPECT_EQ(abasVisiveis(), QStringList{QStringLiteral("Programa")});
    EXPECT_FALSE(ui->btnArqAuxAnt->isVisible());
    EXPECT_EQ(w->abaCodigo(TabelaCodigo::Programa)->grade()->rowCount(), 1);

    entidade("2");
    EXPECT_TRUE(abasVisiveis().isEmpty());
    EXPECT_TRUE(ui->btnArqAuxAnt->isVisible());
    EXPECT_TRUE(w->arqAuxAntHabilitado());

    // The keys: F8 hides the button, F7 pressed by the user shows it, and the
    // F7 of the window's activation hides it again.
    w->FormKeyDown(Qt::Key_F8);
    EXPECT_FALSE(ui->btnArqAuxAnt->isVisible());
    w->FormKeyDown(Qt::Key_F7);
    EXPECT_TRUE(ui->btnArqAuxAnt->isVisible());
    // Called directly, so the result does not wait for the window system to deliver an activation.
    w->FormActivate();
    EXPECT_FALSE(ui->btnArqAuxAnt->isVisible());

    // The button is already hidden here; entering a scope that has a row must not bring it back.
    entidade("1");
    EXPECT_FALSE(ui->btnArqAuxAnt->isVisible());
}

// Loads the seven files into entity 2. The programme count ends at 2, one row for each entity,
// which shows the load adding to the table without replacing entity 1's row.
TEST_F(ArquivosAuxiliares, TheButtonLoadsTheFilesAndShowsEveryLoadedTabWithItsRows)
{
    auto *ui = w->ui();
    entidade("2");
    ui->edCaminhoAnt->setText(anterior.path() + QLatin1Char('/'));
    mensagens.resposta = BotaoMensagem::Sim;
    // The recording sink answers Sim at once, so the question and the result are both recorded
    // when click() returns.
    ui->btnArqAuxAnt->click();

    ASSERT_EQ(mensagens.entradas.size(), 2u);
    EXPECT_EQ(mensagens.entradas[0].titulo, QStringLiteral("Atenção"));
    // The folder was typed with a final slash, but the question shows it without one. Only the end
    // of the text is compared.
    EXPECT_TRUE(mensagens.entradas[0].texto.endsWith(QStringLiteral("do diretório : ") +
                                                   QDir::toNativeSeparators(anterior.path()) + CR + CR +
                                                   "para a entidade = 2 - CÂMARA MUNICIPAL ? "));
    EXPECT_EQ(mensagens.entradas[1].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(mensagens.entradas[1].texto, QStringLiteral("Arquivos auxiliares carregados com sucesso!"));

    EXPECT_EQ(abasVisiveis().size(), 7);
    for (const auto &def : pad::TabelasCodigos())
        EXPECT_EQ(w->abaCodigo(def.id)->grade()->rowCount(), def.id == TabelaCodigo::UnidOrcam ? 2 : 1)
            << def.tabela.toStdString();
    EXPECT_TRUE(ui->lblStatus->text().isEmpty());
    // Entity 1's programme is its own.
    EXPECT_EQ(conta("QORVA_PROGRAMA"), 2);
}

// The refusals run in one window, each starting from the state the one before left. The case
// without an entity has to come first, while the scope is still empty.
TEST_F(ArquivosAuxiliares, RefusalsAndFailuresAreShownAsWarningsAndLoadNothing)
{
    auto *ui = w->ui();
    ui->edCaminhoAnt->setText(anterior.path());
    mensagens.resposta = BotaoMensagem::Sim;
    // No entity: the user is asked for one and nothing else happens.
    ui->btnArqAuxAnt->click();
    // Sim is already set as the answer, so a load that went ahead would show up here as further
    // entries.
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Informe a Entidade Contábil!"));

    entidade("2");

    // An edit panel open on a tab: refused before anything is asked.
    w->abaCodigo(TabelaCodigo::Funcao)->Incluir();
    ASSERT_TRUE(w->VerificaPanelEdicao());
    mensagens.entradas.clear();
    ui->btnArqAuxAnt->click();
    // A single entry proves the confirmation question was never reached.
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Existe(m) cadastro(s) auxiliar(es) em edição, verifique"));
    EXPECT_EQ(todas(), 1);
    // Closes the edit panel; left open, it would refuse the clicks below with the same warning.
    w->abaCodigo(TabelaCodigo::Funcao)->Cancelar();

    // Answered No: the answer is the warning.
    mensagens.resposta = BotaoMensagem::Nao;
    mensagens.entradas.clear();
    ui->btnArqAuxAnt->click();
    // Entry 0 is the question and entry 1 the warning that follows the No.
    ASSERT_EQ(mensagens.entradas.size(), 2u);
    EXPECT_EQ(mensagens.entradas[1].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[1].texto, QStringLiteral("Operação cancelada pelo usuário"));
    EXPECT_EQ(todas(), 1);

    // No folder: the field is pointed at.
    ui->edCaminhoAnt->clear();
    // Qt reports a focus widget only while the application has an active window, so the test waits
    // for the activation. The focus is then put on the button, so that finding it on the folder
    // field is the click's doing.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ui->btnArqAuxAnt->setFocus();
    mensagens.entradas.clear();
    ui->btnArqAuxAnt->click();
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Diretório dos arquivos auxiliares não informado ") + CR +
                                             "** Informe o diretório dos arquivos auxiliares para prosseguir **");
    EXPECT_EQ(QApplication::focusWidget(), ui->edCaminhoAnt);

    // Files of another entity: each is told, then the last one again.
    entidade("1");
    ui->edCaminhoAnt->setText(anterior.path());
    // Ticks two files only, which fixes the number of warnings expected below.
    for (int i = 0; i < ui->ckItens->count(); ++i)
        ui->ckItens->item(i)->setCheckState(ui->ckItens->item(i)->text() == QLatin1String("ORGAO") ||
                                                    ui->ckItens->item(i)->text() == QLatin1String("FUNCAO")
                                                ? Qt::Checked
                                                : Qt::Unchecked);
    mensagens.resposta = BotaoMensagem::Sim;
    ui->btnArqAuxAnt->click();
    // The four entries are the question, the warning for ORGAO.TXT, the one for FUNCAO.TXT, and
    // the latter's text once more as the result of the whole load.
    ASSERT_EQ(mensagens.entradas.size(), 4u);
    EXPECT_TRUE(mensagens.entradas[1].texto.contains(QStringLiteral("ORGAO.TXT")));
    EXPECT_TRUE(mensagens.entradas[2].texto.contains(QStringLiteral("FUNCAO.TXT")));
    EXPECT_TRUE(mensagens.entradas[2].texto.contains(QStringLiteral("pois o mesmo não pertence ao CNPJ selecionado")));
    EXPECT_EQ(mensagens.entradas[3].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.entradas[3].texto, mensagens.entradas[2].texto);
    EXPECT_EQ(todas(), 1);
    EXPECT_EQ(abasVisiveis(), QStringList{QStringLiteral("Programa")});
}

} // namespace
