/*
 * Drives the modal dialogs, the wait window, the search pickers and the folder chooser as a user
 * would. Since exec() blocks, a test queues a zero-delay timer first; its callback runs inside the
 * dialog's own event loop, checks the window and closes it, and the value exec() returns is
 * checked afterwards. The pickers read a small set of entities, groups and suppliers that
 * BaseComCadastros inserts anew for each test. The supplier window is the exception: it is shown
 * without exec() and driven directly.
 */
#include "AguardeVista.h"
#include "DestinoMensagensEmDialogo.h"
#include "DialogosQt.h"
#include "EGauge.h"
#include "EstadoCampos.h"
#include "DestinoMensagens.h"
#include "ModalFundo.h"
#include "Pesquisas.h"
#include "BaseDeTeste.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace qorva;
using exportacao::MontaConsultaFornecedor;
using test::BaseDeTeste;

namespace {

// Throws before any window appears, so the backdrop code must clean up without a dialog ever
// having run.
class DialogoQueLanca : public QDialog {
public:
    int exec() override { throw std::runtime_error("falhou ao abrir"); }
};

// Remembers whether it was ever shown, which a check of isVisible() after the call could no longer
// tell.
class DialogoVigiado : public QDialog {
public:
    bool mostrado = false;

protected:
    void showEvent(QShowEvent *e) override
    {
        mostrado = true;
        QDialog::showEvent(e);
    }
};

} // namespace

TEST(ModalFundo, FiveBackdropsNestAndTheSixthShowsNothing)
{
    std::vector<int> emUso;
    std::vector<QRect> areas;
    int sexto = -1;
    DialogoVigiado extra;
    QTimer::singleShot(0, &extra, [&extra] { extra.done(9); }); // would close it, were it shown

    // Opens one dialog per level, each from inside the event loop of the one before. The count is
    // noted before the next level opens, hence 1 to 5, and the dialogs close from the innermost
    // outwards, level 5 returning 105 and level 1 returning 101.
    std::function<int(int)> abre = [&](int nivel) {
        QDialog d;
        QTimer::singleShot(0, &d, [&, nivel] {
            emUso.push_back(FundosEmUso());
            // Levels count from 1 and backdrops from 0, so level 3 looks at backdrop 2.
            areas.push_back(FrmFundo(nivel - 1)->geometry());
            EXPECT_TRUE(FrmFundo(nivel - 1)->isVisible());
            EXPECT_TRUE(d.isVisible());
            if (nivel < kFundosMaximos)
                EXPECT_EQ(abre(nivel + 1), 100 + nivel + 1);
            else
                sexto = MostraModalFundo(&extra);
            // Reached only after the nested call has returned, so an outer dialog never closes
            // before an inner one.
            d.done(100 + nivel);
        });
        return MostraModalFundo(&d);
    };
    EXPECT_EQ(abre(1), 101);
    EXPECT_EQ(emUso, (std::vector<int>{1, 2, 3, 4, 5}));
    // With all five backdrops taken the call returns 0 at once, which differs from the 100 + level
    // results of the dialogs that did open.
    EXPECT_EQ(sexto, 0);
    EXPECT_FALSE(extra.mostrado);
    EXPECT_EQ(FundosEmUso(), 0);
    for (const QRect &a : areas)
        EXPECT_EQ(a, TFrmFundo::areaCoberta());
    const QRect trabalho = QApplication::primaryScreen()->availableGeometry();
    // The covered area starts at the screen origin, not at the corner of the work area.
    // QRect::right() is left + width - 1, so a work area from x = 50 with width 1870 has right()
    // 1919 and gives a width of 1920.
    EXPECT_EQ(TFrmFundo::areaCoberta(), QRect(0, 0, trabalho.right() + 1, trabalho.bottom() + 1));
}

TEST(ModalFundo, ThrowingDialogFreesItsSlot)
{
    DialogoQueLanca ruim;
    EXPECT_THROW(MostraModalFundo(&ruim), std::runtime_error);
    EXPECT_EQ(FundosEmUso(), 0);

    // Thrown from the second level: both backdrops are gone afterwards.
    QDialog d;
    bool lancou = false;
    // The exception is caught inside the callback, because it must not travel through Qt's event
    // loop.
    QTimer::singleShot(0, &d, [&] {
        try {
            MostraModalFundo(&ruim);
        } catch (const std::runtime_error &) {
            // One backdrop must be left here: the failed inner dialog has given its own back,
            // while the outer dialog d is still open.
            lancou = FundosEmUso() == 1;
        }
        d.done(3);
    });
    EXPECT_EQ(MostraModalFundo(&d), 3);
    EXPECT_TRUE(lancou);
    EXPECT_EQ(FundosEmUso(), 0);
    // A null dialog is answered with 0, the same value as when no backdrop is free.
    EXPECT_EQ(MostraModalFundo(nullptr), 0);
}

// Showing the window puts the standard caption back over a text set earlier. The gauge appears
// only in the window that was given a maximum before show().
TEST(AguardeVista, CaptionAndGauge)
{
    {
        TfrmAguardeVista w;
        w.lblCaption->setText("Calculando");
        w.show();
        EXPECT_EQ(w.lblCaption->text(), "Aguarde...");
        EXPECT_FALSE(w.PROGRESS->isVisible());
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    }
    {
        TfrmAguardeVista w;
        w.PROGRESS->setMaxValue(12);
        w.show();
        EXPECT_TRUE(w.PROGRESS->isVisible());
        EXPECT_EQ(w.PROGRESS->GaugeStyle(), TEvGaugeStyle::gsBar);
        EXPECT_EQ(w.PROGRESS->size(), QSize(183, 2));
    }
}

namespace {

// Entities, groups and suppliers of a small municipality.
struct BaseComCadastros {
    BaseDeTeste base;
    BaseComCadastros()
    {
        db::Conexao &db = base.db();
        // Inserted as 3, 1, 2 so that a picker listing 1, 2, 3 proves its own sorting; the two
        // groups are reversed for the same reason.
        for (const auto &[codigo, nome] : std::vector<std::pair<int, QString>>{
                 {3, "FUNDO DE PREVIDENCIA"}, {1, "PREFEITURA MUNICIPAL"}, {2, QStringLiteral("CÂMARA MUNICIPAL")}})
            db.executa({"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (?, ?, 1)", {qint64(codigo), nome}});
        db.executa("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (2, 'PODER EXECUTIVO')");
        db.executa("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (1, 'CONSOLIDADO')");
        // The rows differ where the searches must tell them apart: O'BRIEN begins one name and
        // ends another, Silva is in mixed case beside SILVEIRA, and the two have different CODTIP
        // values.
        const std::vector<std::tuple<int, QString, QString, QString>> fornecedores = {
            {10, "O'BRIEN COMERCIO LTDA", "11.222.333/0001-81", "01"},
            {11, "Silva & Filhos Ltda", "529.982.247-25", "02"},
            {12, "PAPELARIA O'BRIEN", "", "02"},
            {13, "SILVEIRA MATERIAIS", "", "01"},
        };
        for (const auto &[codif, nome, doc, tipo] : fornecedores)
            db.executa({"INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP) VALUES (?, ?, ?, ?)",
                        {qint64(codif), nome, doc, tipo}});
    }
};

// Keeps the row order of the model, so comparing with a list checks the sorting as well as the
// content.
std::vector<qint64> codigos(const TabelaPesquisa &t, const QString &campo)
{
    std::vector<qint64> r;
    for (const db::Registro &l : t.linhas())
        r.push_back(l.inteiro(campo));
    return r;
}

} // namespace

TEST(Pesquisas, EntityPickerListsByCodeAndAnswersTheChosenRow)
{
    BaseComCadastros b;
    TFrmPesquisaEmpresa w(b.base.db());
    EXPECT_EQ(w.windowTitle(), "Pesquisa de Empresas");
    EXPECT_EQ(tagDe(w.gridpesquisa), 99);
    // Queued before exec(), so it runs once the dialog's loop has started.
    QTimer::singleShot(0, &w, [&w] {
        EXPECT_EQ(codigos(w.cdsLocEmpresa(), "EMPRESA"), (std::vector<qint64>{1, 2, 3}));
        // Only asks that the column is there; a missing one would give a negative index.
        EXPECT_GE(w.cdsLocEmpresa().linhas().front().indiceDe("CODMUNTCE"), 0);
        EXPECT_EQ(w.cdsLocEmpresa().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "ENTIDADE");
        w.gridpesquisa->selectRow(1);
        // The signal is emitted directly, so the test does not depend on where the row is drawn.
        emit w.gridpesquisa->doubleClicked(w.cdsLocEmpresa().index(1, 1));
        // If the double click did not close the window, this does, with a result that fails the
        // check below instead of leaving the test hanging.
        if (w.isVisible())
            w.done(-1);
    });
    EXPECT_EQ(w.exec(), 1);
    // Row 1 counts from zero and the list is sorted by code, so the second entity, code 2, is the
    // answer.
    EXPECT_EQ(w.cdsLocEmpresa().inteiro("EMPRESA"), 2);
    EXPECT_EQ(w.cdsLocEmpresa().texto("NOME"), QStringLiteral("CÂMARA MUNICIPAL"));

    QTimer::singleShot(0, &w, [&w] {
        QTest::keyClick(&w, Qt::Key_Escape);
        if (w.isVisible())
            w.done(-1);
    });
    // Escape gives 2, the same result as the cancel button of the group picker, while a confirmed
    // choice gives 1.
    EXPECT_EQ(w.exec(), 2);
}

// The same window object is run twice with an insert between. Row index 2 exists the second time
// only if showing the window reads the groups again.
TEST(Pesquisas, GroupPickerReopensOnShow)
{
    BaseComCadastros b;
    TFLocalizaEmpGrupo w(b.base.db());
    QTimer::singleShot(0, &w, [&w] {
        EXPECT_EQ(codigos(w.cdsLocGrupo(), "GRUPO"), (std::vector<qint64>{1, 2}));
        w.btnCancelar->click();
    });
    EXPECT_EQ(w.exec(), 2);
    b.base.db().executa("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (3, 'NOVO')");
    QTimer::singleShot(0, &w, [&w] {
        w.gridpesquisa->selectRow(2);
        w.btnConfirmar->click();
    });
    EXPECT_EQ(w.exec(), 1);
    EXPECT_EQ(w.cdsLocGrupo().inteiro("GRUPO"), 3);
    EXPECT_EQ(w.cdsLocGrupo().texto("DESCRICAO"), "NOVO");
}

// Enter in the grid confirms the row under the cursor, as the confirm button
// does; it used to do nothing in these two pickers.
TEST(Pesquisas, EnterConfirmsTheEntityAndGroupPickers)
{
    BaseComCadastros b;
    TFrmPesquisaEmpresa entidades(b.base.db());
    TFLocalizaEmpGrupo grupos(b.base.db());
    // Both lists are sorted by code from 1, so row 1 holds code 2 in either window.
    const struct {
        QDialog *janela;
        QTableView *grade;
        std::function<qint64()> escolhido;
        qint64 esperado;
    } casos[] = {
        {&entidades, entidades.gridpesquisa, [&] { return entidades.cdsLocEmpresa().inteiro("EMPRESA"); }, 2},
        {&grupos, grupos.gridpesquisa, [&] { return grupos.cdsLocGrupo().inteiro("GRUPO"); }, 2},
    };
    for (const auto &c : casos) {
        // Key_Return is the main key and Key_Enter the one on the numeric keypad; Qt reports them
        // separately, so both need handling.
        for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            QTimer::singleShot(0, c.janela, [&c, tecla] {
                c.grade->setFocus();
                c.grade->selectRow(1);
                QTest::keyClick(c.grade, Qt::Key(tecla));
                if (c.janela->isVisible())
                    c.janela->done(-1);
            });
            EXPECT_EQ(c.janela->exec(), 1) << c.janela->windowTitle().toStdString() << " " << tecla;
            EXPECT_EQ(c.escolhido(), c.esperado);
        }
    }
}

TEST(Pesquisas, SupplierSearchesBindTheUsersText)
{
    BaseComCadastros b;
    // One search: the name and number as typed, the tag passed on to the query builder, and the
    // codes expected in ascending order.
    struct Caso {
        QString nome;
        QString cnpj;
        int tag;
        std::vector<qint64> esperado;
    };
    // A plain text must begin the name, so O'BRIEN finds only 10. A leading semicolon lets it
    // stand anywhere, adding 12, and further parts must all be present, so adding PAPEL leaves 12
    // alone. With SIL, tag 99 drops supplier 13, whose CODTIP is 01, and keeps 11, whose is 02.
    // Quotes and overlong text simply find nothing.
    const std::vector<Caso> casos = {
        {"O'BRIEN", "", 0, {10}},
        {";O'BRIEN", "", 0, {10, 12}},
        {";O'BRIEN;PAPEL", "", 0, {12}},
        {"SIL", "", 0, {11, 13}}, // the name's letter case does not matter
        {"SIL", "", 99, {11}},
        {"", "11.222.333/0001-81", 0, {10}},
        {"' OR 1=1 --", "", 0, {}},
        {QString(120, QLatin1Char('X')), "", 0, {}},
        {"", "", 0, {10, 11, 12, 13}},
    };
    for (const Caso &c : casos) {
        const db::Sql q = MontaConsultaFornecedor(c.nome, c.cnpj, c.tag, {});
        // A string always contains the empty string, so the check that the name stays out of the
        // SQL text makes sense only for a name that was given.
        if (!c.nome.isEmpty()) {
            EXPECT_FALSE(q.texto().contains(c.nome)) << c.nome.toStdString();
        }
        std::vector<qint64> achados;
        for (const db::Registro &r : b.base.db().consulta(q + " ORDER BY CODIF"))
            achados.push_back(r.inteiro("CODIF"));
        EXPECT_EQ(achados, c.esperado) << c.nome.toStdString() << " / " << c.cnpj.toStdString();
    }
    // The calling code's own condition joins the others.
    const db::Sql q = MontaConsultaFornecedor("SIL", "", 0, "CODIF > 11");
    // SIL alone finds 11 and 13; the extra condition removes 11.
    EXPECT_EQ(b.base.db().consulta(q).size(), 1u);
}

// The steps build on each other: focus, field contents, the last result and the number of messages
// carry over from one block to the next, so moving a block changes what the later ones see.
TEST(Pesquisas, SupplierWindowTypingSearchingAndChecks)
{
    BaseComCadastros b;
    DestinoMensagensGravadas mensagens;
    DestinoMensagensNoEscopo escopo(&mensagens);
    TFrmpesqFor w(b.base.db());
    w.show();
    // Keyboard focus counts only in the active window, so without this the hasFocus() checks would
    // fail.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    EXPECT_TRUE(w.btnIncluir->isHidden());
    EXPECT_EQ(tagDe(w.gridpesquisa), 66);

    // Typed in lower case, shown and searched in upper case.
    w.ednome->setFocus();
    QTest::keyClicks(w.ednome, ";o'brien");
    EXPECT_EQ(w.ednome->text(), ";O'BRIEN");
    QTest::keyClick(w.ednome, Qt::Key_Return);
    EXPECT_EQ(codigos(w.QueryFor(), "CODIF"), (std::vector<qint64>{10, 12}));
    EXPECT_TRUE(w.gridpesquisa->hasFocus());
    // Sorting by name keeps the order 10, 12, since O'BRIEN comes before PAPELARIA.
    w.QueryFor().ordenaPor("NOME");
    EXPECT_EQ(codigos(w.QueryFor(), "CODIF"), (std::vector<qint64>{10, 12}));
    // Five pixels inside the first section hits the header itself, clear of the edge where a
    // column is resized.
    QTest::mouseClick(w.gridpesquisa->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w.gridpesquisa->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(w.QueryFor().linhaAtual(), 0);

    // Only digits are typed; a valid CNPJ is formatted and searched.
    w.ednome->clear();
    w.EDTCNPJ->setFocus();
    // The punctuation and the final x are dropped while typing, leaving the 14 digits of a CNPJ.
    QTest::keyClicks(w.EDTCNPJ, "11.222.333/0001-81x");
    EXPECT_EQ(w.EDTCNPJ->text(), "11222333000181");
    QTest::keyClick(w.EDTCNPJ, Qt::Key_Return);
    EXPECT_EQ(w.EDTCNPJ->text(), "11.222.333/0001-81");
    EXPECT_EQ(codigos(w.QueryFor(), "CODIF"), (std::vector<qint64>{10}));
    EXPECT_TRUE(mensagens.entradas.empty());

    // Entering again shows the digits; an invalid CPF is refused and searches nothing.
    w.EDTCNPJ->setFocus();
    EXPECT_EQ(w.EDTCNPJ->text(), "11222333000181");
    w.EDTCNPJ->clear();
    // Eleven digits are checked as a CPF. The check digits for 123456789 are 09, so the ending 00
    // is refused.
    QTest::keyClicks(w.EDTCNPJ, "12345678900");
    QTest::keyClick(w.EDTCNPJ, Qt::Key_Return);
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("CPF Inválido !!!"));
    EXPECT_EQ(mensagens.entradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_TRUE(w.EDTCNPJ->hasFocus());
    // The refused number ran no search, so the result of the CNPJ search before it is still
    // listed.
    EXPECT_EQ(codigos(w.QueryFor(), "CODIF"), (std::vector<qint64>{10}));

    // Leaving with a short number refuses it too (a CPF check, not a crash).
    w.EDTCNPJ->setText("123");
    w.ednome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(mensagens.entradas.size(), 2u);
    EXPECT_EQ(mensagens.entradas[1].texto, QStringLiteral("CPF Inválido !!!"));
    EXPECT_TRUE(w.EDTCNPJ->hasFocus());

    // An empty field is not checked; a wrong CNPJ is.
    w.EDTCNPJ->setText("11222333000180");
    w.ednome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(mensagens.entradas.size(), 3u);
    EXPECT_EQ(mensagens.entradas[2].texto, QStringLiteral("CNPJ Inválido !!!"));
    w.EDTCNPJ->clear();
    w.ednome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(mensagens.entradas.size(), 3u);
    EXPECT_TRUE(w.ednome->hasFocus());

    // Enter in the grid confirms the current row.
    w.Procurar();
    w.gridpesquisa->selectRow(1);
    QTest::keyClick(w.gridpesquisa, Qt::Key_Return);
    // The window was opened with show(), so the outcome is read from result() and not from a
    // return value of exec().
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(w.QueryFor().inteiro("CODIF"), 11);
}

TEST(DialogosQt, FolderChooserOpensOnTheFieldsFolderOrItsNearestParent)
{
    QTemporaryDir dir;
    // The canonical path has its symbolic links resolved, so it can be compared as text with the
    // folder the function returns.
    const QString raiz = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(raiz).mkpath(QStringLiteral("Saída/2023")));
    const QString pasta = raiz + QStringLiteral("/Saída/2023");
    // Blanks around the path and the final slash are dropped, and letter case may differ from the
    // disk. DEZEMBRO/UG_1 does not exist, so the search climbs two levels to the existing folder.
    // An empty or blank field gives an empty result and no parent folder.
    const struct {
        QString campo;
        QString esperada;
    } casos[] = {
        {pasta + QLatin1Char('/'), pasta},
        {pasta, pasta},
        {QStringLiteral("  ") + pasta + QStringLiteral("/  "), pasta},
        {raiz + QStringLiteral("/SAÍDA/2023/"), pasta}, // written as Windows would
        {pasta + QStringLiteral("/DEZEMBRO/UG_1/"), pasta},
        {raiz + QStringLiteral("/outra/"), raiz},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(pastaInicial(c.campo), c.esperada) << c.campo.toStdString();
}

// Runs last: the translation stays installed for the rest of the process.
TEST(DialogosQt, QuestionsAndTheFolderChooserSpeakPortuguese)
{
    ASSERT_TRUE(carregaTraducaoQt());

    // A question of the program's own message dialogs.
    DestinoMensagensEmDialogo dialogos;
    QStringList botoes;
    QTimer::singleShot(0, [&] {
        // The box is created inside mostra(), so the test reaches it as the active modal widget.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The ampersand marks the shortcut letter and is removed to compare only the visible
        // words.
        for (QAbstractButton *b : box->buttons())
            botoes << b->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogos.mostra(TipoMensagem::Confirmacao, QStringLiteral("QORVA"), QStringLiteral("Deseja continuar?"),
                            BotaoMensagem::Sim | BotaoMensagem::Nao),
              static_cast<int>(BotaoMensagem::Nao));
    // Button order follows the platform's style, so the texts are sorted before comparing.
    botoes.sort();
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));

    // The folder chooser, opened on the field's folder.
    QTemporaryDir dir;
    const QString pasta = QDir(dir.path()).canonicalPath();
    QString aberta, procurarEm;
    QStringList textos;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        aberta = dlg->directory().absolutePath();
        if (auto *caixa = dlg->findChild<QDialogButtonBox *>())
            for (QAbstractButton *b : caixa->buttons())
                textos << b->text().remove(QLatin1Char('&'));
        // lookInLabel is the object name inside Qt's own file dialog; a native system dialog would
        // have no such child, and the text would stay empty.
        if (auto *rotulo = dlg->findChild<QLabel *>(QStringLiteral("lookInLabel")))
            procurarEm = rotulo->text();
        dlg->reject();
    });
    // The callback rejects the dialog, and a cancelled choice returns an empty string, not the
    // folder it was opened on.
    EXPECT_EQ(EscolhePasta(nullptr, pasta + QLatin1Char('/')), QString());
    EXPECT_EQ(aberta, pasta);
    textos.sort();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("Escolher")}));
    EXPECT_EQ(procurarEm, QStringLiteral("Procurar em:"));
}
