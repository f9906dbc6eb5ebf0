/*
 * Checks the rules that switch a window's controls between browsing and editing, the message sink
 * that shows dialogs, and two grid helpers, one for amounts and one for column captions. The field
 * cases build real widgets without showing them, call DesabilitaCampos or HabilitaCampos on their
 * window, then read back enabled state, palette, text and the read-only property. Outcomes depend
 * on widget class, object name, tag and button kind, so the builders near the top set these before
 * any call. Dialog cases queue a timer callback first, because the message call blocks until a
 * button is pressed.
 */
#include "DestinoMensagensEmDialogo.h"
#include "EstadoCampos.h"
#include "Grades.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace qorva;

namespace {

// Gives the widget cases their application object. The case that formats amounts uses plain TEST,
// as it handles text alone.
class FrameUi : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first case of the suite, not once per case.
    static void SetUpTestSuite()
    {
        // qApp is null until an application object exists. Testing it lets an application made
        // earlier in the process be reused, since Qt allows just one at a time.
        if (!qApp) {
            // QApplication keeps a reference to argc and goes on using argv, so these are static;
            // plain locals would be gone once this function returned.
            static int argc = 1;
            static char name[] = "test_frame_ui";
            static char *argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

// Builds a W as a child of parent and returns it with its name and tag set. The parent owns the
// result and deletes it, so callers must not. W needs a constructor that accepts just a parent
// widget.
template <class W>
W *add(QWidget *parent, const char *name, int tag = 0)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    defineTag(w, tag);
    return w;
}

// Adds the kind to what add sets, because the rules combine kind, name and tag: "btnOK" stays
// enabled while browsing as Emoldurado but not as Simples.
QPushButton *button(QWidget *parent, const char *name, TipoBotao kind, int tag = 0)
{
    auto *b = add<QPushButton>(parent, name, tag);
    defineTipoDeBotao(b, kind);
    return b;
}

// Reads the palette's Base role, the background of text fields, which is where the cases look for
// kCorCampoInativo.
QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

// A register window with one control of each kind the rules know.
struct Janela {
    // Must stay the first member: the initialisers below pass its address as parent, and members
    // are built in declaration order. It also deletes the controls when the struct goes.
    QWidget window;
    QLineEdit *edNome = add<QLineEdit>(&window, "edNome");
    QLineEdit *dbNome = add<QLineEdit>(&window, "dbNome");
    QPlainTextEdit *mmObs = add<QPlainTextEdit>(&window, "mmObs");
    QPlainTextEdit *dbObs = add<QPlainTextEdit>(&window, "dbObs");
    QComboBox *cbTipo = add<QComboBox>(&window, "cbTipo");
    // On this combo tag 66 turns the rule round: enabled while browsing, disabled while editing.
    // The data-bound dbBusca carries the same tag but is expected to be enabled in both states.
    QComboBox *cbFiltro = add<QComboBox>(&window, "cbFiltro", 66);
    // Tag 99 keeps a combo out of both calls. It does not do so for a tool button: spFixo has the
    // same tag and is expected to come out of DesabilitaCampos enabled.
    QComboBox *cbFixo = add<QComboBox>(&window, "cbFixo", 99);
    QComboBox *dbTipo = add<QComboBox>(&window, "dbTipo");
    QComboBox *dbBusca = add<QComboBox>(&window, "dbBusca", 66);
    QCheckBox *ckAtivo = add<QCheckBox>(&window, "ckAtivo");
    QToolButton *spComum = add<QToolButton>(&window, "spComum");
    QToolButton *spFixo = add<QToolButton>(&window, "spFixo", 99);

    Janela()
    {
        // Each text field starts with content, so a case can tell one that was emptied from one
        // that was left as it was.
        edNome->setText(QStringLiteral("texto"));
        dbNome->setText(QStringLiteral("do registro"));
        mmObs->setPlainText(QStringLiteral("memo"));
        dbObs->setPlainText(QStringLiteral("memo do registro"));
        // Marks the four controls that stand for record fields. After DesabilitaCampos, dbNome and
        // dbObs must keep their text while edNome and mmObs lose theirs. The casts give the braced
        // list a single element type, which the loop needs.
        for (QWidget *w : {static_cast<QWidget *>(dbNome), static_cast<QWidget *>(dbObs),
                           static_cast<QWidget *>(dbTipo), static_cast<QWidget *>(dbBusca)})
            defineLigadoADados(w);
        cbTipo->setEditable(true);
        cbTipo->setEditText(QStringLiteral("digitado"));
        // A combo has a line edit only when editable; otherwise lineEdit() is null and the
        // isReadOnly checks on dbTipo would dereference it.
        dbTipo->setEditable(true);
    }
};

} // namespace

// Each row holds a button and the enabled state expected in the two modes. Several rows are near
// neighbours that must differ: among Emoldurado buttons, "btnAux" with tag 66 is on while editing,
// "btAux" with tag 2 is on while browsing, and "btnOutro" with tag 55 is off in both, although
// "SpGrupo" with tag 55 is on while editing.
TEST_F(FrameUi, ButtonsFollowKindNameAndTag)
{
    QWidget window;
    struct Case {
        QPushButton *b;
        bool browse;
        bool edit;
    } cases[] = {
        {button(&window, "btnOk", TipoBotao::ComImagem), false, true},
        {button(&window, "BtnPasta2", TipoBotao::ComImagem), false, true},
        {button(&window, "btnCancel", TipoBotao::ComImagem), true, true},
        {button(&window, "btnIncluir", TipoBotao::ComImagem), true, false},
        {button(&window, "btnOK", TipoBotao::Emoldurado), true, true},
        {button(&window, "btnPesq3", TipoBotao::Emoldurado, 2), true, false},
        {button(&window, "btnEntidade", TipoBotao::Emoldurado, 66), false, true},
        {button(&window, "SpGrupo", TipoBotao::Emoldurado, 55), false, true},
        {button(&window, "btnGravar", TipoBotao::Emoldurado), true, false},
        {button(&window, "btnNovo", TipoBotao::Emoldurado, 2), true, true},
        {button(&window, "btnSair", TipoBotao::Emoldurado, 3), true, true},
        {button(&window, "btnAux", TipoBotao::Emoldurado, 66), false, true},
        {button(&window, "btAux", TipoBotao::Emoldurado, 2), true, false},
        {button(&window, "btnOutro", TipoBotao::Emoldurado, 55), false, false},
        {button(&window, "btnOK", TipoBotao::Simples), false, true},
        {button(&window, "btncancelar", TipoBotao::Simples), false, true},
        {button(&window, "btnCancelar", TipoBotao::Simples), true, false}, // exact spelling only
        {button(&window, "btnFechar", TipoBotao::Simples), true, false},
    };
    // Runs once with all buttons off and once with all on, so a rule that merely leaves a button
    // alone fails in one of the runs. "btnOutro", expected off, would pass from false but not from
    // true.
    for (bool start : {false, true}) {
        for (const auto &c : cases)
            c.b->setEnabled(start);
        DesabilitaCampos(&window);
        for (const auto &c : cases)
            EXPECT_EQ(c.b->isEnabled(), c.browse) << "browse " << c.b->objectName().toStdString();
        // Follows the browse call on the same buttons, so the change from one mode to the other is
        // covered too: "btnIncluir" must go from enabled to disabled.
        HabilitaCampos(&window);
        for (const auto &c : cases)
            EXPECT_EQ(c.b->isEnabled(), c.edit) << "edit " << c.b->objectName().toStdString();
    }
}

TEST_F(FrameUi, BrowseStateGreysEditsAndEmptiesOnlyPlainOnes)
{
    Janela j;
    // These three start disabled to separate "left alone" from "set": spComum and cbFixo must
    // still be off afterwards, while spFixo must have been switched on.
    j.spComum->setEnabled(false);
    j.spFixo->setEnabled(false);
    j.cbFixo->setEnabled(false);
    DesabilitaCampos(&j.window);

    // dbBusca and cbFiltro are missing from this list because their tag 66 keeps them enabled
    // while browsing.
    for (QWidget *w : {static_cast<QWidget *>(j.edNome), static_cast<QWidget *>(j.dbNome),
                       static_cast<QWidget *>(j.mmObs), static_cast<QWidget *>(j.dbObs),
                       static_cast<QWidget *>(j.cbTipo), static_cast<QWidget *>(j.dbTipo)}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(base(w), kCorCampoInativo) << w->objectName().toStdString();
    }
    EXPECT_TRUE(j.edNome->text().isEmpty());
    EXPECT_TRUE(j.mmObs->toPlainText().isEmpty());
    EXPECT_EQ(j.dbNome->text(), QStringLiteral("do registro"));
    EXPECT_EQ(j.dbObs->toPlainText(), QStringLiteral("memo do registro"));
    // The line edit inside a combo box is part of the combo, not a field to empty.
    EXPECT_EQ(j.cbTipo->currentText(), QStringLiteral("digitado"));

    // QComboBox has no read-only mode of its own, so the state lives in a property on the combo
    // and in the read-only flag of its inner line edit. Both have to agree.
    EXPECT_TRUE(j.dbTipo->property(kPropriedadeSomenteLeitura).toBool());
    EXPECT_TRUE(j.dbTipo->lineEdit()->isReadOnly());
    EXPECT_TRUE(j.dbBusca->isEnabled()); // tag 66: usable while browsing, still read-only
    EXPECT_TRUE(j.dbBusca->property(kPropriedadeSomenteLeitura).toBool());
    EXPECT_TRUE(j.cbFiltro->isEnabled());
    EXPECT_NE(base(j.cbFiltro), kCorCampoInativo);
    EXPECT_FALSE(j.cbFixo->isEnabled()); // tag 99: left alone
    EXPECT_FALSE(j.ckAtivo->isEnabled());
    EXPECT_FALSE(j.spComum->isEnabled()); // unchanged
    EXPECT_TRUE(j.spFixo->isEnabled());
}

// Neither edit is a direct child of the window: one sits under a tab page, the other under a
// scroll area's content. A search limited to direct children would miss both.
TEST_F(FrameUi, ControlsOnTabPagesAndInScrollAreasAreTheWindowsOwn)
{
    QWidget window;
    auto *abas = new QTabWidget(&window);
    // Created without a parent; addTab places it inside the tab widget, which then owns it. The
    // scroll area takes over conteudo in the same way.
    auto *pagina = new QWidget;
    abas->addTab(pagina, QStringLiteral("Cadastro"));
    auto *edPagina = new QLineEdit(pagina);
    edPagina->setObjectName(QStringLiteral("edPagina"));
    auto *rolagem = new QScrollArea(&window);
    auto *conteudo = new QWidget;
    auto *edRolagem = new QLineEdit(conteudo);
    edRolagem->setObjectName(QStringLiteral("edRolagem"));
    rolagem->setWidget(conteudo);

    DesabilitaCampos(&window);
    EXPECT_FALSE(edPagina->isEnabled());
    EXPECT_FALSE(edRolagem->isEnabled());
    HabilitaCampos(&window);
    EXPECT_TRUE(edPagina->isEnabled());
    EXPECT_TRUE(edRolagem->isEnabled());
}

TEST_F(FrameUi, EditStateEnablesAndStillEmptiesPlainEdits)
{
    Janela j;
    DesabilitaCampos(&j.window);
    // DesabilitaCampos has already emptied this field, so it is filled again; otherwise the
    // isEmpty check below would pass even if HabilitaCampos cleared nothing.
    j.edNome->setText(QStringLiteral("sobra da consulta"));
    j.cbFixo->setEnabled(false);
    HabilitaCampos(&j.window);

    for (QWidget *w : {static_cast<QWidget *>(j.edNome), static_cast<QWidget *>(j.dbNome),
                       static_cast<QWidget *>(j.mmObs), static_cast<QWidget *>(j.cbTipo),
                       static_cast<QWidget *>(j.dbTipo), static_cast<QWidget *>(j.dbBusca)}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // Compares with the application's palette for the widget's class instead of a fixed
        // colour, so the check holds under any style and fails if the grey is still there.
        EXPECT_EQ(base(w), QApplication::palette(w).color(QPalette::Base)) << w->objectName().toStdString();
    }
    EXPECT_TRUE(j.edNome->text().isEmpty());
    EXPECT_EQ(j.dbNome->text(), QStringLiteral("do registro"));
    EXPECT_FALSE(j.dbTipo->property(kPropriedadeSomenteLeitura).toBool());
    EXPECT_FALSE(j.dbTipo->lineEdit()->isReadOnly());
    EXPECT_FALSE(j.cbFiltro->isEnabled()); // tag 66 is the other way round
    EXPECT_EQ(base(j.cbFiltro), kCorCampoInativo);
    EXPECT_FALSE(j.cbFixo->isEnabled());
    EXPECT_TRUE(j.ckAtivo->isEnabled());
    EXPECT_TRUE(j.spComum->isEnabled());
}

// Editing in an MDI child must switch off the main window's menus and tool bar, and going back to
// browsing must restore them.
TEST_F(FrameUi, MdiChildLocksTheMainWindowWhileEditing)
{
    QMainWindow main;
    QMenu *arquivo = main.menuBar()->addMenu(QStringLiteral("Arquivo"));
    QAction *abrir = arquivo->addAction(QStringLiteral("Abrir"));
    QToolBar *barra = main.addToolBar(QStringLiteral("barra"));
    auto *grupo = new QToolButton(barra);
    barra->addWidget(grupo);
    auto *futura = new QToolButton(barra); // a window not built yet
    // Off before the lock begins. Unlocking has to bring back the state remembered for each
    // control, so grupo comes on again and this one does not.
    futura->setEnabled(false);
    barra->addWidget(futura);
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);

    auto *child = new QWidget;
    auto *spFilho = add<QToolButton>(child, "spFilho");
    // Wraps the child in a QMdiSubWindow inside the area. This has to come before the calls below,
    // as it is what makes the widget an MDI child.
    area->addSubWindow(child);

    HabilitaCampos(child);
    // The menu title and its entry are separate actions with their own enabled flags, so both are
    // checked.
    EXPECT_FALSE(arquivo->menuAction()->isEnabled());
    EXPECT_FALSE(abrir->isEnabled());
    EXPECT_FALSE(grupo->isEnabled());
    EXPECT_TRUE(spFilho->isEnabled()); // the child's own buttons follow the child's rules

    DesabilitaCampos(child);
    EXPECT_TRUE(arquivo->menuAction()->isEnabled());
    EXPECT_TRUE(abrir->isEnabled());
    EXPECT_TRUE(grupo->isEnabled());
    EXPECT_FALSE(futura->isEnabled()); // given back as it was, not switched on

    // A window that is not an MDI child leaves the main window alone.
    abrir->setEnabled(false);
    // Has no parent and so no main window above it. With abrir switched off by hand just before,
    // an unlock that reached the main window and enabled everything would show up.
    QWidget modal;
    HabilitaCampos(&modal);
    DesabilitaCampos(&modal);
    EXPECT_FALSE(abrir->isEnabled());
    EXPECT_TRUE(grupo->isEnabled());
}

TEST_F(FrameUi, DialogSinkShowsTheMessageAndReturnsThePressedButton)
{
    QString shownText;
    QString shownCaption;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    // A zero timer fires in the event loop that mostra runs while its box is open, so it must be
    // queued before that call. The captured locals are still alive then, because mostra returns
    // after the click.
    QTimer::singleShot(0, [&] {
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        }
        // An ASSERT inside a lambda leaves the lambda and not the test body; the failure is still
        // recorded.
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownCaption = box->windowTitle();
        shownIcon = box->icon();
        // Ends the box's event loop. The sink must then translate Qt's No into BotaoMensagem::Nao.
        box->button(QMessageBox::No)->click();
    });
    DestinoMensagensEmDialogo sink;
    const int pressed = sink.mostra(TipoMensagem::Confirmacao, QStringLiteral("Atenção"), QStringLiteral("linha 1\rlinha 2"),
                                  BotaoMensagem::Sim | BotaoMensagem::Nao);
    EXPECT_EQ(pressed, static_cast<int>(BotaoMensagem::Nao));
    // The message text breaks its lines with "\r"; the sink has to hand "\n" to the box.
    EXPECT_EQ(shownText, QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(shownCaption, QStringLiteral("Atenção"));
    EXPECT_EQ(shownIcon, QMessageBox::Question);
}

// A short question under a long title: the box is as wide as a title bar
// needs to show the title whole (its icon and buttons beside it), and a long
// title on a box that was wide enough already changes nothing.
TEST_F(FrameUi, DialogSinkBoxShowsItsWholeTitle)
{
    // The rows cover a title and a text that are both short, a title longer than its text, and a
    // text longer than its title.
    const struct {
        const char *titulo, *texto;
    } casos[] = {
        {"Confirmação", "Sim?"},
        {"Confirma a importação dos arquivos do ano anterior da entidade", "Confirma?"},
        {"Atenção", "Uma mensagem de várias palavras, bem mais longa do que o título da caixa."},
    };
    for (const auto &c : casos) {
        const QString titulo = QString::fromUtf8(c.titulo);
        // Both start at zero, so if the callback finds no box, largura stays 0 and the comparison
        // with the title's width fails.
        int largura = 0, larguraTexto = 0;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible()) {
                    largura = b->width();
                    // "qt_msgbox_label" is the object name Qt gives the label with the message
                    // text. Its size hint is the width the text asks for, and it is read before
                    // the click closes the box.
                    larguraTexto = b->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->sizeHint().width();
                    b->button(QMessageBox::No)->click();
                }
        });
        DestinoMensagensEmDialogo sink;
        sink.mostra(TipoMensagem::Confirmacao, titulo, QString::fromUtf8(c.texto), BotaoMensagem::Sim | BotaoMensagem::Nao);
        EXPECT_GE(largura, LarguraTitulo(titulo, QApplication::font())) << c.titulo;
        EXPECT_GE(largura, larguraTexto) << c.titulo;
    }
    // The width a title bar needs grows with the title and leaves room for
    // more than the text alone.
    const QFont f = QApplication::font();
    EXPECT_GT(LarguraTitulo(QStringLiteral("Atenção"), f), QFontMetrics(f).horizontalAdvance(QStringLiteral("Atenção")) + 60);
    EXPECT_GT(LarguraTitulo(QStringLiteral("Escolha a Opção : Arquivo BVMOVANT.TXT"), f),
              LarguraTitulo(QStringLiteral("Escolha a Opção"), f));
}

TEST_F(FrameUi, InstalledDialogSinkBecomesCurrent)
{
    // The current sink is state shared by the whole process. Setting nullptr at the end must bring
    // back the one found here, which also leaves later cases unaffected.
    DestinoMensagens *before = destinoMensagens();
    instalaDestinoMensagensEmDialogo();
    EXPECT_NE(dynamic_cast<DestinoMensagensEmDialogo *>(destinoMensagens()), nullptr);
    defineDestinoMensagens(nullptr);
    EXPECT_EQ(destinoMensagens(), before);
}

// Dots group thousands and a comma precedes exactly two decimals, so "-1234.5" becomes
// "-1.234,50". "999.99" and "1000" lie on either side of the first separator, and "-999" catches a
// grouping that counts the sign as a digit and writes "-.999,00".
TEST(Grades, AmountsReadAsAnAccountantWritesThem)
{
    const struct {
        const char *valor, *texto;
    } casos[] = {
        {"1815803.22", "1.815.803,22"}, {"0", "0,00"},       {"999.99", "999,99"},
        {"1000", "1.000,00"},           {"-1234.5", "-1.234,50"}, {"-999", "-999,00"},
        {"123456789012.34", "123.456.789.012,34"}, {"100000", "100.000,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorContabil(Decimal::deTexto(std::string(c.valor))).toStdString(), c.texto) << c.valor;
}

TEST_F(FrameUi, CaptionsAreWidenedToShowWholeAndWiderColumnsKept)
{
    QStandardItemModel modelo(1, 3);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Empenhado (Exercicio Ant)"), QStringLiteral("Nº"),
                                      QStringLiteral("Saldo a Liquidar")});
    QTableView grade;
    grade.setModel(&modelo);
    // Columns start at 20 pixels, too narrow for their captions, except the middle one, set to 300
    // afterwards. AjustaCabecalhos may widen a column but must not shrink that one.
    for (int c = 0; c < 3; ++c)
        grade.setColumnWidth(c, 20);
    grade.setColumnWidth(1, 300);
    AjustaCabecalhos(&grade);
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(grade.columnWidth(c), grade.horizontalHeader()->sectionSizeHint(c)) << c;
    // A floor that does not depend on the size hint, so a hint that came out far too small for
    // this long caption would be noticed.
    EXPECT_GT(grade.columnWidth(0), 100);
    EXPECT_EQ(grade.columnWidth(1), 300);
}
