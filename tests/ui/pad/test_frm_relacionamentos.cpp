// The three relationship windows: what they show, the typed column with its
// colours, the revenue window's refusal and replication, and the saves.
#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "FrmRelacionamentos.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Supplies the windows with rows of which some are filled and some empty, so narrowing and
// colouring have both cases to show. SetUp writes the rows first and then creates dm, whose
// connection the windows and valor() use.
class JanelasRelacionamento : public ::testing::Test {
protected:
    void SetUp() override
    {
        exec("UPDATE TABEMPRESA SET TIPO_TCE4 = '0101' WHERE EMPRESA = 1");
        exec("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('10101', 1, '01', '01', 'CÂMARA', '02')");
        exec("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('10201', 1, '02', '01', 'GABINETE', NULL)");
        exec("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.50.0.1', 'IPTU', 'S')");
        // Records 11 and 12 belong to entity 1 and 20 to entity 2, all with the same revenue code,
        // so replication within entity 1 has a record to fill and one it must leave alone.
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (11, 1, '1112.50.0.1', '0201')");
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (12, 1, '1112.50.0.1', NULL)");
        exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (20, 2, '1112.50.0.1', NULL)");
        dm = std::make_unique<Tdm>();
    }
    void exec(const char *sql) { suite.executa(2024, QString::fromUtf8(sql)); }
    // Reads the first column of the first row. The result is dereferenced unchecked, so the query
    // has to find a row.
    QString valor(const char *sql) { return dm->Conexao().primeiro(QString::fromUtf8(sql))->texto(0); }
    // Types into the grid's cell through its editor, as the user does.
    static void digita(QTableView *grade, int linha, int coluna, const QString &texto)
    {
        const QModelIndex celula = grade->model()->index(linha, coluna);
        grade->setCurrentIndex(celula); // the current cell opens its editor
        // Null when the cell opens no editor or opens a list instead of a line edit. The assertion
        // then leaves only this helper, and the calling test carries on.
        auto *e = qobject_cast<QLineEdit *>(grade->indexWidget(celula));
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, texto);
        grade->setCurrentIndex(grade->model()->index(linha, 0)); // leaving the cell hands the text over
        // Lets any work queued by leaving the cell run before the caller looks at messages or
        // data.
        QCoreApplication::processEvents();
    }
    static QColor cor(QTableView *grade, int linha, int coluna)
    {
        // Samples what was really painted. visualRect is in viewport coordinates, which match the
        // image's pixels at a device pixel ratio of 1. The point lies 2 pixels inside the right
        // edge, at half height: for a cell spanning x 100 to 199 it is x 197. It gives the
        // background as long as the text ends before it.
        const QImage img = grade->viewport()->grab().toImage();
        const QRect r = grade->visualRect(grade->model()->index(linha, coluna));
        return img.pixelColor(r.right() - 2, r.center().y());
    }

    // The order matters: members are destroyed from the bottom up, so scope goes before the sink
    // it points to, and dm goes before the suite that holds its database.
    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    std::unique_ptr<Tdm> dm;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope{&sink};
};

} // namespace

TEST(CoresRelacionamento, TypedColumnShowsWhetherFilledWhateverTheSelection)
{
    struct Caso {
        int linha;
        bool selecionada, editavel;
        const char *valor;
        QColor esperada;
    };
    // Where the cell is not editable, the row and the selection decide the colour. In the typed
    // column only the content counts: two blanks pass for empty and give 255,128,128, while 01
    // gives 192,220,192 even when selected.
    const Caso casos[] = {
        {0, false, false, "X", QColor(218, 218, 197)}, {1, false, false, "X", QColor(249, 249, 247)},
        {1, true, false, "X", QColor(247, 222, 156)},  {0, false, true, "0101", QColor(192, 220, 192)},
        {0, true, true, "  ", QColor(255, 128, 128)},  {1, true, true, "01", QColor(192, 220, 192)},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CorCelulaRelacao(c.linha, c.selecionada, c.editavel, QString::fromLatin1(c.valor)), c.esperada)
            << c.linha << c.selecionada << c.editavel << c.valor;
}

TEST_F(JanelasRelacionamento, EntityWindowListsNarrowsAndSaves)
{
    TFrmRelacionaEntUniOrcam w(*dm);
    w.show();
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("  Relacionamento das Entidades com suas Respectivas Unidades Orçamentárias"));
    EXPECT_EQ(w.PnTitulo->text(), QStringLiteral("   Relacionamento de Unidade Orçamentária da Entidade"));
    EXPECT_EQ(w.CheckVazios->text(), QStringLiteral("Mostrar Somente os NÃO preenchidos"));
    // Each line joins ORGAO and UNIDADE, so 02 and 01 make 0201, the form of code typed into the
    // grid.
    EXPECT_EQ(w.memoRelaciona->toPlainText(), QStringLiteral("0101 - CÂMARA\n0201 - GABINETE"));
    QAbstractItemModel *m = w.DBGrid1->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Un. Orçam."));
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);

    w.CheckVazios->click();
    ASSERT_EQ(m->rowCount(), 1);
    // Six digits are typed and four are kept: 020199 is stored as 0201.
    digita(w.DBGrid1, 0, 2, QStringLiteral("020199")); // no longer than the column
    w.BtnOK->click();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, "Salvo com sucesso!");
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(valor("SELECT TIPO_TCE4 FROM TABEMPRESA WHERE EMPRESA = 2"), "0201");

    // Saved and filled: gone from the narrowed list at the next reading; unticked, all again.
    w.CheckVaziosClick();
    EXPECT_EQ(m->rowCount(), 0);
    w.CheckVazios->click();
    EXPECT_EQ(m->rowCount(), 2);
    w.BtnVoltar->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(JanelasRelacionamento, BudgetUnitWindowOffersTheIdentifiersAndPaintsTheTypedColumn)
{
    TFrmRelacionaUniOrcam w(*dm);
    // The colour checks read pixels from the visible viewport, so the window must be shown and
    // wide enough for columns 3 and 4.
    w.resize(1000, 500);
    w.show();
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("  Relacionamento dos Códigos da Unidade Orçamentária com os Códigos do SIAPC"));
    EXPECT_TRUE(w.Memo1->toPlainText().startsWith(QStringLiteral("01 - Prefeitura Municipal\n02 - Câmara Municipal\n")));
    EXPECT_TRUE(w.Memo1->toPlainText().endsWith(QStringLiteral("12 - Outras")));
    QAbstractItemModel *m = w.DBGrid1->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Identificador");
    EXPECT_EQ(cor(w.DBGrid1, 0, 3), QColor(192, 220, 192));
    // Unit 10201 has a null CODTCE, which counts as unfilled; the cell beside it is not the typed
    // column and keeps the plain colour of its row.
    EXPECT_EQ(cor(w.DBGrid1, 1, 3), QColor(255, 128, 128));
    EXPECT_EQ(cor(w.DBGrid1, 1, 4), QColor(249, 249, 247));

    w.DBGrid1->setCurrentIndex(m->index(1, 3));
    // This column opens a list, so digita(), which needs a QLineEdit, cannot be used.
    auto *lista = qobject_cast<QComboBox *>(w.DBGrid1->indexWidget(m->index(1, 3)));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 12);
    EXPECT_EQ(lista->itemText(0), "01");
    EXPECT_EQ(lista->itemText(11), "12");
    // The index counts from 0, so 4 picks 05.
    lista->setCurrentIndex(4);
    w.BtnOKClick(); // the open cell's choice is saved too
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, "Salvo com sucesso!");
    EXPECT_EQ(valor("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '10201'"), "05");
    EXPECT_EQ(cor(w.DBGrid1, 1, 3), QColor(192, 220, 192));
}

TEST_F(JanelasRelacionamento, RevenueWindowRefusesAnOrganAndReplicatesOnRequest)
{
    TFrmRelacionaRecUniOrcam w(*dm);
    w.show();
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("  Relacionamento dos Códigos da Receita com suas Respectivas Unidades Orçamentárias"));
    EXPECT_EQ(w.PnTitulo->text(), QStringLiteral("   Relacionamento de Unidade Orçamentária da Receita"));
    EXPECT_EQ(w.memoRelaciona->toPlainText(), QStringLiteral("0101 - CÂMARA\n0201 - GABINETE"));
    QAbstractItemModel *m = w.DBGrid1->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "IPTU");

    // An organ's code is refused and the previous value comes back.
    digita(w.DBGrid1, 0, 4, QStringLiteral("0100"));
    // 0100 is organ 01 with unit 00, the organ itself and not a unit below it.
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("A Unidade Orçamentária deve ser analítica!"));
    EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), "0201");

    // A unit is taken; "No" leaves it pending in the grid only.
    sink.resposta = BotaoMensagem::Nao;
    // The sink's answer is set before typing because leaving the cell raises the question. 0102 is
    // taken although TABUNIDADE has no such unit, so being listed is not a condition.
    digita(w.DBGrid1, 1, 4, QStringLiteral("0102"));
    ASSERT_EQ(sink.entradas.size(), 2u);
    EXPECT_EQ(sink.entradas[1].texto,
              QStringLiteral("Deseja replicar a Unidade Orçamentária para outras Receitas da mesma entidade?"));
    EXPECT_EQ(sink.entradas[1].tipo, TipoMensagem::Confirmacao);
    EXPECT_EQ(sink.entradas[1].botoes, BotaoMensagem::Sim | BotaoMensagem::Nao);
    EXPECT_EQ(sink.entradas[1].padrao, BotaoMensagem::Nao); // Enter must not replicate
    EXPECT_EQ(m->data(m->index(1, 4)).toString(), "0102");
    EXPECT_TRUE(dm->Conexao().primeiro(QStringLiteral("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 12"))->nulo(0));

    // "Yes": every record of the entity gets it at once, before OK.
    sink.resposta = BotaoMensagem::Sim;
    // Row 1 still holds the pending 0102; replication overwrites it too, hence the count of 2 and
    // the 0202 in the grid.
    digita(w.DBGrid1, 0, 4, QStringLiteral("0202"));
    ASSERT_EQ(sink.entradas.size(), 3u);
    EXPECT_EQ(dm->Conexao()
                  .primeiro(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE EMPRESA = 1 AND TIPO_TCE = '0202'"))
                  ->inteiro(0),
              2);
    EXPECT_TRUE(dm->Conexao().primeiro(QStringLiteral("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 20"))->nulo(0));
    EXPECT_EQ(m->data(m->index(1, 4)).toString(), "0202");

    // Narrowed to the unfilled, then saved with OK.
    w.CheckVazios->click();
    ASSERT_EQ(m->rowCount(), 1);
    sink.resposta = BotaoMensagem::Nao;
    // With "No" the typed code waits for OK: record 20 is still null right after typing and gets
    // 0101 from BtnOKClick.
    digita(w.DBGrid1, 0, 4, QStringLiteral("0101"));
    ASSERT_EQ(sink.entradas.size(), 4u);
    EXPECT_TRUE(dm->Conexao().primeiro(QStringLiteral("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 20"))->nulo(0));
    w.BtnOKClick();
    ASSERT_EQ(sink.entradas.size(), 5u);
    EXPECT_EQ(sink.entradas[4].texto, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(sink.entradas[4].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(valor("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 20"), "0101");
}

TEST_F(JanelasRelacionamento, LettersInACodeAreRefusedWhereTypedAndNeverSavedNorReplicated)
{
    const QString unidade = QStringLiteral("Informe somente números no código da unidade orçamentária!");
    const struct {
        // A factory and not a window, so each one is built on its turn and reads the table then,
        // with the previous one already destroyed.
        std::function<std::unique_ptr<TFrmRelaciona>()> cria;
        int coluna;
        // lido is the seeded value, which must survive in the editor, the model and the table.
        QString mensagem, lido;
        const char *consulta;
    } casos[] = {
        {[this] { return std::make_unique<TFrmRelacionaEntUniOrcam>(*dm); }, 2, unidade, "0101",
         "SELECT TIPO_TCE4 FROM TABEMPRESA WHERE EMPRESA = 1"},
        {[this] { return std::make_unique<TFrmRelacionaRecUniOrcam>(*dm); }, 4, unidade, "0201",
         "SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 11"},
        {[this] { return std::make_unique<TFrmRelacionaUniOrcam>(*dm); }, 3,
         QStringLiteral("Informe somente números no código do SIAPC!"), "02",
         "SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '10101'"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.consulta);
        sink.entradas.clear();
        // With "Yes" as the answer, a refused code that was still offered for replication would be
        // written, and the last query would show it.
        sink.resposta = BotaoMensagem::Sim;
        auto w = c.cria();
        w->show();
        QAbstractItemModel *m = w->DBGrid1->model();
        const QModelIndex celula = m->index(0, c.coluna);
        ASSERT_EQ(m->data(celula).toString(), c.lido);

        // Typed: every letter is refused at its key, with the message.
        w->DBGrid1->setCurrentIndex(celula);
        QWidget *editor = w->DBGrid1->indexWidget(celula);
        auto *e = qobject_cast<QLineEdit *>(editor);
        // An editable list has a line edit inside it, and the keys must go there.
        if (auto *lista = qobject_cast<QComboBox *>(editor))
            e = lista->lineEdit();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        // The old text is selected, so a letter that got through would wipe it; the unchanged text
        // shows that nothing was replaced.
        QTest::keyClicks(e, QStringLiteral("xyz"));
        ASSERT_EQ(sink.entradas.size(), 3u);
        for (const auto &dito : sink.entradas)
            EXPECT_EQ(dito.texto, c.mensagem);
        EXPECT_EQ(e->text(), c.lido);
        // Leaves the cell and drains anything queued before the messages are cleared, so the count
        // of 1 below belongs to setData alone.
        w->DBGrid1->setCurrentIndex(m->index(0, 0));
        QCoreApplication::processEvents();

        // Handed to the grid another way: refused, told, not offered for replication.
        sink.entradas.clear();
        EXPECT_FALSE(m->setData(celula, QStringLiteral("x1"), Qt::EditRole));
        // A replication question put off to the event loop would turn up here as a second message.
        QCoreApplication::processEvents();
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_EQ(sink.entradas[0].texto, c.mensagem);
        EXPECT_EQ(m->data(celula).toString(), c.lido);
        w->BtnOKClick();
        EXPECT_EQ(valor(c.consulta), c.lido);
    }
}
