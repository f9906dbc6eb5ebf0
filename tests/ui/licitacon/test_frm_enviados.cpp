/*
 * Exercises the list of sent tenders and contracts, the export window that opens that list, and
 * the unit of measure register. Each test inserts its rows by SQL, opens the window on a shared
 * data module, then acts through widgets or by calling the handlers directly. Results are read
 * back from the grid models, from the database and from a recording message sink, so a change that
 * looks right on screen but was not stored still fails. The row helper and the filter by company
 * go together: rows of another company are there to prove that they stay out of the list.
 */
#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "EDateEd.h"
#include "FrmCadastroMaterial.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "FrmSelecaoLicit.h"
#include "DestinoMensagens.h"
#include "ModalFundo.h"
#include "PastaDaSuite.h"
#include "ui_FrmGeraArquivoTXTLicitaCon.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

class JanelasEnviados : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created here and not in the member list, so the suite folder and the user's folder are
        // both set up before the data module exists.
        dm = std::make_unique<Tdm>();
    }
    void exec(const QString &sql, const db::Valores &p = {}) { suite.executa(2024, sql, p); }
    // Writes the two rows a listed tender needs, joined by number, company and PROCLIC. NLICITACAO
    // is 100 + n, so tender 2 is later read as flag(102).
    void licitacao(int n, int empresa, const QString &proclic, const QString &comp, const QString &enviou)
    {
        exec(QStringLiteral("INSERT INTO CADLIC (NUMLIC, NUMPRO, EMPRESA, PROCLIC, COMP, DISCR) "
                            "VALUES (?, ?, ?, ?, ?, 'MATERIAL DE LIMPEZA')"),
             {qint64(n), QString::number(n), qint64(empresa), proclic, comp});
        exec(QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA, PROCLIC, ENVIOU_TCE, DTENVIO_TCE) "
                            "VALUES (?, ?, ?, ?, ?, '2024-03-31')"),
             {qint64(100 + n), qint64(n), qint64(empresa), proclic, enviou});
    }
    // Reads the stored flag past the window's model, so it shows what was really written. The row
    // is dereferenced without a check: ask only for an NLICITACAO that licitacao() inserted.
    QString flag(int nlicitacao)
    {
        return dm->Conexao()
            .primeiro({QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = ?"), {qint64(nlicitacao)}})
            ->texto(0);
    }

    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    // Declared after the two folders, so it is destroyed before them.
    std::unique_ptr<Tdm> dm;
    DestinoMensagensGravadas sink;
    // Holds the address of sink, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    DestinoMensagensNoEscopo scope{&sink};
};

} // namespace

TEST_F(JanelasEnviados, SentItemsWindowListsSearchesMarksAndUnlocks)
{
    // Three tenders belong to company 1 and one to company 2, which the filter must leave out. The
    // COMP values 3, 1 and 5 differ so that each listed row gets its own text colour.
    licitacao(1, 1, QStringLiteral("000001/24"), QStringLiteral("3"), QStringLiteral("S"));
    licitacao(2, 1, QStringLiteral("000002/24"), QStringLiteral("1"), QStringLiteral("S"));
    licitacao(3, 1, QStringLiteral("000003/24"), QStringLiteral("5"), QStringLiteral("S"));
    licitacao(4, 2, QStringLiteral("000004/24"), QStringLiteral("3"), QStringLiteral("S"));
    exec(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, EMPRESA, ENVIOU_TCE, DTENVIO_TCE, VALCON) "
                        "VALUES ('0001/24', 1, 'S', '2024-03-31', 1234.5)"));

    TFrmSelecaoLicit w(*dm);
    // The scope is set before the window is shown; the list is then expected to be filled without
    // pressing the search button.
    w._empresa = exportacao::FiltroEmpresa({1});
    w.show();
    EXPECT_EQ(w.pTitulo->text(), QStringLiteral("Lista de Licitações/Contratos Encerrados e já Enviados ao TCE"));
    EXPECT_EQ(w.RzPageControl1->tabText(0), QStringLiteral("Licitação"));
    EXPECT_EQ(w.RzPageControl1->tabText(1), "Contrato");
    const QAbstractItemModel *m = w.DBGrid3->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 9)).toString(), "000003/24"); // PROCLIC, newest number first
    // The flag shows as a picture; rows alternate; text colour by COMP.
    EXPECT_FALSE(m->data(m->index(0, 1)).toString().size());
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::DecorationRole).isNull());
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xF7, 0xF7, 0xEF));
    // Newest first, row 0 is tender 3 with COMP 5 (red), row 1 is tender 2 with COMP 1 (black) and
    // row 2 is tender 1 with COMP 3 (dark blue).
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x00, 0x80));
    const QAbstractItemModel *mc = w.DBGrid1->model();
    EXPECT_EQ(mc->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    // Captions, not column names; amounts as an accountant writes them, to the right; no caption cut.
    EXPECT_EQ(mc->data(mc->index(0, 4)).toString(), "1.234,50");
    EXPECT_EQ(mc->data(mc->index(0, 4), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(mc->data(mc->index(0, 2), Qt::TextAlignmentRole).isValid()); // a code stays to the left
    // Samples of exact captions by column position; a reordered query shows up here as a caption
    // under the wrong number.
    const struct {
        int coluna;
        const char *titulo;
    } titulos[] = {{0, "Nº Licitação"}, {1, "Status"}, {2, "Dt.Envio"}, {7, "Ano A."}, {9, "Proc. Licitatório"},
                   {33, "Valor Cotado"}, {34, "Valor Licitado"}};
    ASSERT_EQ(m->columnCount(), 39);
    for (const auto &t : titulos)
        EXPECT_EQ(m->headerData(t.coluna, Qt::Horizontal).toString(), QString::fromUtf8(t.titulo)) << t.coluna;
    // Covers the columns not sampled above: an underscore or an all-capitals caption means that a
    // raw column name reached the header.
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        EXPECT_FALSE(titulo.contains(QLatin1Char('_')) || titulo == titulo.toUpper()) << titulo.toStdString();
    }
    EXPECT_EQ(m->data(m->index(0, 33), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // sectionSizeHint is the width the header needs for its caption, so a narrower column would
    // cut it.
    for (QTableView *grade : {w.DBGrid3, w.DBGrid1})
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            EXPECT_GE(grade->columnWidth(c), grade->horizontalHeader()->sectionSizeHint(c)) << c;

    // The empty items impose nothing; a situation does.
    EXPECT_EQ(w.cboSituacao->currentText(), "");
    EXPECT_EQ(w.cboModalidade->currentText(), "");
    w.btnPesquisaClick();
    EXPECT_EQ(m->rowCount(), 3);
    w.cboSituacao->setCurrentText(QStringLiteral("ENCERRADA"));
    w.btnPesquisaClick();
    EXPECT_EQ(m->rowCount(), 1);
    // The last item sets no situation. Left on ENCERRADA, the filter would also narrow the
    // searches further down.
    w.cboSituacao->setCurrentIndex(w.cboSituacao->count() - 1);

    // Enter and the down arrow go to the next field, the up arrow back; in a
    // combo box only Enter moves.
    QApplication::setActiveWindow(&w);
    w.edCodTCE->setFocus();
    QTest::keyClick(w.edCodTCE, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.edtlicitacao);
    QTest::keyClick(w.edtlicitacao, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.edAno);
    QTest::keyClick(w.edAno, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.edtlicitacao);
    w.cboModalidade->setFocus();
    QTest::keyClick(w.cboModalidade, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.edModalidade);

    // A typed number is completed with the fiscal year.
    w.edtlicitacao->setText(QStringLiteral("2"));
    // The exit handler is called directly, without moving the focus. "2" is padded to six digits
    // and gets the year of the 2024 base: 000002/24. Contract numbers have four digits, so "1"
    // becomes 0001/24.
    w.edtlicitacaoExit(w.edtlicitacao);
    EXPECT_EQ(w.edtlicitacao->text(), "000002/24");
    w.btnPesquisaClick();
    ASSERT_EQ(m->rowCount(), 1);
    w.edContrato->setText(QStringLiteral("1"));
    w.edContratoExit();
    EXPECT_EQ(w.edContrato->text(), "0001/24");

    // A click on the flag marks it; unlocking the marked row is refused.
    w.DBGrid3CellClick(m->index(0, 2));
    EXPECT_EQ(flag(102), "S");
    w.DBGrid3CellClick(m->index(0, 1));
    EXPECT_EQ(flag(102), "X");
    w.DBGrid3->setCurrentIndex(m->index(0, 0));
    w.MenuItem3Click();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("Licitação não Enviada ao TCE!!!"));
    EXPECT_EQ(m->rowCount(), 0); // read again: the marked row left the list

    w.edtlicitacao->clear();
    w.btnPesquisaClick();
    ASSERT_EQ(m->rowCount(), 2);
    // With the number cleared, tenders 3 and 1 remain and row 0 is the newer one, hence flag(103).
    // Unlocking empties its flag, takes it off the list and adds no message.
    w.DBGrid3->setCurrentIndex(m->index(0, 0));
    w.MenuItem3Click();
    EXPECT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(flag(103), "");

    w.DBGrid1->setCurrentIndex(mc->index(0, 0));
    // The contract list has its own menu handler; its single row must leave the list, again
    // without a message.
    w.MenuItem1Click();
    EXPECT_EQ(mc->rowCount(), 0);
    EXPECT_EQ(sink.entradas.size(), 1u);
}

// Typed as a user types: the keys go into the masked field and Tab leaves it.
TEST_F(JanelasEnviados, ProcessNumberTypedInPartIsCompletedOnLeavingAndFound)
{
    licitacao(12, 1, QStringLiteral("000012/24"), QStringLiteral("3"), QStringLiteral("S"));
    licitacao(13, 1, QStringLiteral("000013/23"), QStringLiteral("3"), QStringLiteral("S"));
    licitacao(14, 1, QStringLiteral("123456/24"), QStringLiteral("3"), QStringLiteral("S"));

    TFrmSelecaoLicit w(*dm);
    w._empresa = exportacao::FiltroEmpresa({1});
    w.show();
    QApplication::setActiveWindow(&w);
    // Key and mouse events move the focus only in an active window, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // One typed entry: the field, the search button and list of its tab, the keys, the text
    // expected after leaving the field, and the rows found.
    struct Caso {
        QLineEdit *campo;
        QPushButton *pesquisa;
        const QAbstractItemModel *lista;
        QString teclas, esperado;
        int achados;
    };
    // A short entry is a number without a year: "1323" becomes 001323/24 and is not split into 13
    // and 23. Eight digits fill the mask, so "00001323" is 000013/23, without typing the slash.
    // The last case uses the contract tab, where no contract exists, so it checks the completed
    // text and an empty result.
    const QList<Caso> casos = {
        {w.edtlicitacao, w.btnPesquisa, w.DBGrid3->model(), "12", "000012/24", 1},
        {w.edtlicitacao, w.btnPesquisa, w.DBGrid3->model(), "1323", "001323/24", 0},
        {w.edtlicitacao, w.btnPesquisa, w.DBGrid3->model(), "00001323", "000013/23", 1},
        {w.edtlicitacao, w.btnPesquisa, w.DBGrid3->model(), "12345624", "123456/24", 1},
        {w.MaskEdit4, w.btnPesquisaC, w.DBGrid1->model(), "7", "000007/24", 0},
    };
    for (const Caso &c : casos) {
        // A field on a hidden tab cannot take the focus, so its tab is brought forward first.
        w.RzPageControl1->setCurrentIndex(c.campo == w.MaskEdit4 ? 1 : 0);
        c.campo->clear();
        c.campo->setFocus(Qt::TabFocusReason);
        // Home drops any selection and puts the cursor at the start of the mask, so the keys fill
        // it from the left.
        QTest::keyClick(c.campo, Qt::Key_Home);
        QTest::keyClicks(c.campo, c.teclas);
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), c.campo) << c.teclas.toStdString();
        EXPECT_EQ(c.campo->text(), c.esperado) << c.teclas.toStdString();
        QTest::mouseClick(c.pesquisa, Qt::LeftButton);
        EXPECT_EQ(c.lista->rowCount(), c.achados) << c.teclas.toStdString();
    }
    EXPECT_TRUE(sink.entradas.empty());
}

TEST_F(JanelasEnviados, ExportWindowOpensTheSentItemsOfItsScopeOverTheBackdrop)
{
    licitacao(1, 1, QStringLiteral("000001/24"), QStringLiteral("3"), QStringLiteral("S"));
    licitacao(2, 2, QStringLiteral("000002/24"), QStringLiteral("3"), QStringLiteral("S"));
    TfrmGeraArquivoTXTLicitaCon w(*dm);
    w.show();
    ASSERT_TRUE(w.ui()->btnLiberar->isEnabled());
    w.ui()->cbGeraLicitaconPor->setCurrentIndex(0);
    w.ui()->edEmpresa->setText(QStringLiteral("2"));
    bool aberta = false, fundo = false;
    // Starts at -1, so a list that was never read differs from an empty one.
    int linhas = -1;
    // The click below blocks in the modal window's own event loop. The timer is queued beforehand,
    // fires inside that loop, notes what it sees and presses BitBtn2 so that the click can return.
    // The checks follow once the loop has ended.
    QTimer::singleShot(0, [&] {
        auto *s = qobject_cast<TFrmSelecaoLicit *>(QApplication::activeModalWidget());
        aberta = s != nullptr;
        fundo = FundosEmUso() > 0;
        if (s) {
            linhas = s->DBGrid3->model()->rowCount();
            s->BitBtn2->click();
        }
    });
    w.ui()->btnLiberar->click();
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(fundo);
    // Only the tender of company 2, the one typed in the export window, may be listed.
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(FundosEmUso(), 0);
}

TEST_F(JanelasEnviados, UnitRegisterFiltersTypesCapitalsAndSaves)
{
    exec(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('UND', 'UNIDADE')"));
    exec(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('KGS', 'QUILOGRAMA')"));
    TFrmCadastroMaterial w(*dm);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Cadastro de Unidade de Medida");
    EXPECT_EQ(w.CbFiltro->itemText(0), QStringLiteral("Descrição"));
    EXPECT_EQ(w.CbFiltro->itemText(1), "UN");
    EXPECT_TRUE(w.Memo1->isReadOnly());
    EXPECT_TRUE(w.Memo1->toPlainText().startsWith(QStringLiteral("Informar a sigla da Unidade de Medida \n")));
    QAbstractItemModel *m = w.Dbxml->model();
    ASSERT_EQ(m->rowCount(), 2);
    // KGS was inserted last but comes first, so the list does not follow insertion order.
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "KGS");
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);

    // Item 1 filters by the unit code: "UN" finds UND and leaves KGS out. An empty filter brings
    // both rows back.
    w.CbFiltro->setCurrentIndex(1);
    w.EdFiltro->setText(QStringLiteral("UN"));
    w.BtFiltrarClick();
    ASSERT_EQ(m->rowCount(), 1);
    w.EdFiltro->clear();
    w.BtFiltrarClick();
    ASSERT_EQ(m->rowCount(), 2);

    // Typed in the grid, lower-case letters enter as capitals; "Gravar" saves
    // the pending edit.
    const QModelIndex kg = m->index(0, 2);
    w.Dbxml->setCurrentIndex(kg); // the current cell opens its editor
    auto *editor = w.Dbxml->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("kg"));
    EXPECT_EQ(editor->text(), "KG");
    w.BtnConfirmaClick();
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, "Salvo com sucesso!");
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_TRUE(w.BtnFechar->isEnabled());
    EXPECT_EQ(w.BtnFechar->text(), "Fechar");
    // The database is read first and the grid after it, so a value kept only in the model would
    // not pass.
    EXPECT_EQ(dm->Conexao().primeiro(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'KGS'"))->texto(0),
              "KG");
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "KG");

    // Nothing to save is a success too.
    w.BtnConfirmaClick();
    ASSERT_EQ(sink.entradas.size(), 2u);
    EXPECT_EQ(sink.entradas[1].texto, "Salvo com sucesso!");

    // A code not in the court's list beside the grid: refused with a warning,
    // nothing saved, the typed code kept and its cell current.
    const QModelIndex un = m->index(1, 2);
    // The view discards a closed editor with deleteLater, and no event loop runs here to carry it
    // out. Without this call findChild could return the editor of the KGS row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the earlier editor
    w.Dbxml->setCurrentIndex(un);
    editor = w.Dbxml->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("xyzq"));
    w.BtnConfirmaClick();
    ASSERT_EQ(sink.entradas.size(), 3u);
    EXPECT_EQ(sink.entradas[2].tipo, TipoMensagem::Aviso);
    EXPECT_TRUE(sink.entradas[2].texto.contains(QStringLiteral("\"XYZQ\"")) && sink.entradas[2].texto.contains("UND"))
        << sink.entradas[2].texto.toStdString();
    // The insert gave no SIGLA_TCE, so a column that is still null proves that the refused code
    // was not written.
    EXPECT_TRUE(dm->Conexao().primeiro(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'UND'"))->nulo(0));
    EXPECT_EQ(m->data(un).toString(), "XYZQ");
    EXPECT_EQ(w.Dbxml->currentIndex(), un);
    // Only some characters are raised: k, g and m become capitals, while ² and ç stay as typed.
    EXPECT_EQ(MaiusculasDigitadas(QStringLiteral("kg m² ç")), QStringLiteral("KG M² ç"));
}
