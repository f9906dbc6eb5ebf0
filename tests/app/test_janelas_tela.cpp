// Every window on the smallest screen accountants use, 1024 x 768: each one
// is shown as the program shows it and every button it shows (on every page
// of its tabs, scrolled to when it sits in a scrolling area) lies whole
// inside what the screen shows.
#include "AguardeVista.h"
#include "AppDataDoTeste.h"
#include "BaseDados.h"
#include "EDateEd.h"
#include "EFocusColor.h"
#include "EGauge.h"
#include "ENumEd.h"
#include "EXPStyle.h"
#include "FrmAnexosLC101.h"
#include "FrmBVMOVANT.h"
#include "FrmCadastro.h"
#include "FrmCadastroMaterial.h"
#include "FrmGeraArquivoTXT.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "FrmNumContabil.h"
#include "FrmParametros.h"
#include "FrmRelacionamentos.h"
#include "FrmSelecaoLicit.h"
#include "Janelas.h"
#include "DestinoMensagens.h"
#include "ModalFundo.h"
#include "Montagem.h"
#include "Pesquisas.h"
#include "Principal.h"
#include "PastaDaSuite.h"
#include "Visualizacao.h"
#include "ui_FrmGeraArquivoTXT.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace qorva;

namespace {

QRect global(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// What of w the screen shows: its rectangle cut by every widget it sits in and by the screen.
QRect visivel(const QWidget *w, const QRect &tela)
{
    QRect r = global(w);
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        r &= global(p);
    return r & tela;
}

QString nome(const QWidget *w)
{
    QString n = w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        n += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// The buttons and tab bars of janela that the screen does not show whole, on
// the page now shown.
QStringList foraDaTela(QWidget *janela, const QRect &tela)
{
    QStringList fora;
    QList<QWidget *> alvos;
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
        alvos << b;
    for (QTabBar *t : janela->findChildren<QTabBar *>())
        alvos << t;
    for (QWidget *w : alvos) {
        if (!w->isVisibleTo(janela) || !w->isVisible())
            continue;
        // A tab bar's own scroll arrows and a grid's corner are theirs, not the window's.
        if (qobject_cast<QTabBar *>(w->parentWidget()) || qobject_cast<QAbstractItemView *>(w->parentWidget()))
            continue;
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *rolagem = qobject_cast<QScrollArea *>(p))
                rolagem->ensureWidgetVisible(w, 0, 0);
        QCoreApplication::processEvents();
        if (visivel(w, tela) != global(w))
            fora << nome(w);
    }
    return fora;
}

// The texts of janela shown cut, on the page now shown: labels (wrapped ones
// by their height), buttons, group box titles and the items of combo boxes
// wider than the room they get.
QStringList cortados(QWidget *janela)
{
    QStringList cortado;
    auto nomeTexto = [](const QWidget *w, const QString &texto) {
        return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) +
               QStringLiteral(" \"") + texto + QLatin1Char('"');
    };
    for (QLabel *l : janela->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height())
                cortado << nomeTexto(l, l->text());
            continue;
        }
        const QFontMetrics fm(l->font());
        const int largura = l->contentsRect().width() - 2 * l->margin();
        for (const QString &linha : l->text().split(QLatin1Char('\n')))
            if (fm.horizontalAdvance(linha) > largura)
                cortado << nomeTexto(l, linha);
    }
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty() || qobject_cast<QAbstractItemView *>(b->parentWidget()))
            continue;
        const QString texto = QString(b->text()).remove(QLatin1Char('&'));
        const bool cabe = qobject_cast<QPushButton *>(b)
                              ? QFontMetrics(b->font()).horizontalAdvance(texto) + 6 <= b->width()
                              : b->sizeHint().width() <= b->width();
        if (!cabe)
            cortado << nomeTexto(b, texto);
    }
    for (QGroupBox *g : janela->findChildren<QGroupBox *>())
        if (g->isVisible() && QFontMetrics(g->font()).horizontalAdvance(g->title()) + 12 > g->width())
            cortado << nomeTexto(g, g->title());
    for (QComboBox *c : janela->findChildren<QComboBox *>()) {
        if (!c->isVisible() || c->isEditable())
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const int largura =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i)
            if (QFontMetrics(c->font()).horizontalAdvance(c->itemText(i)) > largura)
                cortado << nomeTexto(c, c->itemText(i));
    }
    return cortado;
}

// The read-only text boxes of janela that scroll sideways, and the grid cells
// (of the first rows) whose text is wider than their column without a tip
// that shows it whole.
QStringList textosCortadosSemDica(QWidget *janela)
{
    QStringList achados;
    for (QPlainTextEdit *t : janela->findChildren<QPlainTextEdit *>())
        if (t->isVisible() && t->isReadOnly() && t->horizontalScrollBar()->maximum() > 0)
            achados << t->objectName() + QStringLiteral(" rola para o lado");
    for (QTableView *g : janela->findChildren<QTableView *>()) {
        QAbstractItemModel *m = g->model();
        if (!g->isVisible() || !m)
            continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
                const QModelIndex i = m->index(r, c);
                const QString texto = i.data().toString();
                const int margem = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
                if (g->fontMetrics().horizontalAdvance(texto) + margem > g->columnWidth(c) &&
                    i.data(Qt::ToolTipRole).toString() != texto)
                    achados << g->objectName() + QStringLiteral(" \"") + texto + QLatin1Char('"');
            }
        }
    }
    return achados;
}

// What a check finds on every page of every tab widget of janela.
QStringList emCadaPagina(QWidget *janela, const std::function<QStringList()> &confere)
{
    QStringList achados = confere();
    for (QTabWidget *abas : janela->findChildren<QTabWidget *>()) {
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (!abas->isTabVisible(i) || !abas->isVisibleTo(janela))
                continue;
            abas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &f : confere())
                if (!achados.contains(f))
                    achados << f + QStringLiteral(" (") + abas->tabText(i) + QLatin1Char(')');
        }
        abas->setCurrentIndex(atual);
    }
    return achados;
}

QStringList foraEmCadaPagina(QWidget *janela, const QRect &tela)
{
    return emCadaPagina(janela, [&] { return foraDaTela(janela, tela); });
}

QStringList cortadosEmCadaPagina(QWidget *janela)
{
    return emCadaPagina(janela, [&] { return cortados(janela); });
}

// Kept when QORVA_CAPTURAS names a folder: what each window looked like.
void captura(QWidget *w, const QString &arquivo)
{
    const QString pasta = qEnvironmentVariable("QORVA_CAPTURAS");
    if (!pasta.isEmpty())
        w->grab().save(QDir(pasta).filePath(arquivo + QStringLiteral(".png")));
}

const QColor kBordaPlana(117, 157, 195);
const QColor kContornoBotao(0, 60, 116);
const QColor kDestaque(192, 220, 192);

QColor pixel(QWidget *w, QPoint p) { return QColor(w->grab().toImage().pixel(p)); }

// The first edit of janela the user can type in, on the page now shown.
QLineEdit *primeiraEdicao(QWidget *janela)
{
    for (QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->hasFrame()
            && e->parentWidget()->inherits("QAbstractSpinBox") == false
            && e->parentWidget()->inherits("QComboBox") == false)
            return e;
    }
    return nullptr;
}

// One edit of the window has the flat border and takes the focus colour; a
// window without edits shows the flat outline on a button.
void confereAparencia(QWidget *janela, const char *nomeJanela)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->style()->inherits("qorva::EstiloPlano")) << nomeJanela;
    if (QLineEdit *e = primeiraEdicao(janela)) {
        EXPECT_EQ(pixel(e, QPoint(0, e->height() / 2)), kBordaPlana) << nomeJanela << " " << e->objectName().toStdString();
        janela->activateWindow();
        QApplication::setActiveWindow(janela->window());
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(e->palette().color(QPalette::Base), kDestaque) << nomeJanela << " " << e->objectName().toStdString();
        return;
    }
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
        auto *t = qobject_cast<QToolButton *>(b);
        // A grid's corner and flat tool buttons at rest show no outline.
        if (!b->isVisible() || qobject_cast<QAbstractItemView *>(b->parentWidget()) || (t && t->autoRaise())
            || (!qobject_cast<QPushButton *>(b) && !t))
            continue;
        const QPoint meio(b->width() / 2, t ? 0 : 1);
        EXPECT_EQ(pixel(b, meio), kContornoBotao) << nomeJanela << " " << b->objectName().toStdString();
        return;
    }
    ADD_FAILURE() << nomeJanela << ": neither an edit nor a button to look at";
}

const QString kNomeLongo =
    QStringLiteral("FUNDO MUNICIPAL DE PREVIDÊNCIA SOCIAL DOS SERVIDORES PÚBLICOS DE SÃO JOÃO DO SUL");

class Tela1024 : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite.executa(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG, FORMA_IMPORTA_ARQAUX) "
                                        "VALUES ('F', ?, 'A')"),
                   {appData.caminho() + QLatin1Char('/')});
        // A client's name longer than the status bar's panel was made for.
        suite.executa(2024, QStringLiteral("UPDATE CADCLI SET CLNT1 = ?"),
                   {QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL DAS MISSÕES")});
        // The longest names the registers hold (80 characters): an entity
        // and a budget unit, which the pickers, grids and lists show.
        suite.executa(2024, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, ?, 8)"), {kNomeLongo});
        suite.executa(2024, QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, EMPRESA) "
                                        "VALUES ('1101', 3, '11', '01', ?, 3)"),
                   {kNomeLongo});
    }

    test::PastaDaSuite suite;
    test::AppDataDoTeste appData;
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope{&sink};
};

using Dialogo = std::pair<const char *, std::function<QWidget *(QWidget *)>>;

// The program's dialogs, each made over its parent as the program opens it.
std::vector<Dialogo> dialogosDoPrograma(Tdm &dm)
{
    std::vector<Dialogo> dialogos{
        {"Parametros", [&](QWidget *p) { return new TFrmParametros(dm, p); }},
        {"Cadastro", [&](QWidget *p) { return new TFrmCadastro(dm, p); }},
        {"NumContabil", [&](QWidget *p) { return new TFrmNumContabil(dm, p); }},
        {"RelacionaUniOrcam", [&](QWidget *p) { return new TFrmRelacionaUniOrcam(dm, p); }},
        {"RelacionaRecUniOrcam", [&](QWidget *p) { return new TFrmRelacionaRecUniOrcam(dm, p); }},
        {"RelacionaEntUniOrcam", [&](QWidget *p) { return new TFrmRelacionaEntUniOrcam(dm, p); }},
        {"CadastroMaterial", [&](QWidget *p) { return new TFrmCadastroMaterial(dm, p); }},
        {"SelecaoLicit", [&](QWidget *p) { return new TFrmSelecaoLicit(dm, p); }},
        {"PesquisaEmpresa", [&](QWidget *p) { return new TFrmPesquisaEmpresa(dm.Conexao(), p); }},
        {"LocalizaEmpGrupo", [&](QWidget *p) { return new TFLocalizaEmpGrupo(dm.Conexao(), p); }},
        {"pesqFor", [&](QWidget *p) { return new TFrmpesqFor(dm.Conexao(), p); }},
    };
    // The annex windows the annex list opens, by their class names.
    const JanelasAnexos anexos = janelasAnexos(dm);
    for (const auto *lista : {&TFrmAnexosLC101::anexosRREO(), &TFrmAnexosLC101::anexosRGF()})
        for (const TFrmAnexosLC101::Anexo &a : *lista)
            if (const auto f = anexos.find(QString::fromLatin1(a.janela)); f != anexos.end())
                dialogos.push_back({a.janela, f->second});
    return dialogos;
}

} // namespace

TEST_F(Tela1024, EveryWindowShowsEveryButtonOnA1024x768Screen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // 1024 x 768, or what of it a window manager's title bar leaves to the program (744).
    ASSERT_TRUE(screen->geometry().size() == QSize(1024, 768) || screen->geometry().size() == QSize(1024, 744))
        << "run with the 1024 x 768 offscreen screen";
    const QRect tela = screen->availableGeometry();

    Tdm dm;
    const FabricasJanelas janelas = janelasDoPrograma(dm);
    TFrmPrincipalRS principal(dm, {"qorva", "bewrqh"}, janelas);
    principal.showMaximized();
    QCoreApplication::processEvents();
    captura(&principal, QStringLiteral("principal"));
    EXPECT_TRUE(tela.contains(principal.frameGeometry())) << "main window";
    EXPECT_EQ(foraEmCadaPagina(&principal, tela), QStringList()) << "main window";

    EXPECT_EQ(cortadosEmCadaPagina(&principal), QStringList()) << "main window";

    // The export windows and the annex list live in the main window's area, maximized.
    for (const char *botao : {"SpeedButton3", "SmGeraTXT", "btnRelLC101"}) {
        principal.botao(QString::fromLatin1(botao))->click();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = principal.areaMdi()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << botao;
        if (auto *pad = qobject_cast<TfrmGeraArquivoTXT *>(sub->widget())) {
            // Its largest state: the previous period's row (F7), the errors'
            // button after a run with findings, counts of seven digits.
            pad->FormKeyDown(Qt::Key_F7);
            pad->ui()->btnVisualizar->setVisible(true);
            for (QLabel *l : {pad->ui()->BREC_ANTLabel, pad->ui()->REC_ANTLabel, pad->ui()->BRUB_ANTLabel,
                              pad->ui()->BVER_ANTLabel, pad->ui()->BVMOVANTLabel})
                l->setText(l->text().replace(QStringLiteral(" 0 "), QStringLiteral(" 9999999 ")));
            QCoreApplication::processEvents();
        }
        // The longest name an entity or a group can have (80 characters)
        // beside its code, in both scopes of the export windows.
        const QString nomeLongo = kNomeLongo;
        ASSERT_EQ(nomeLongo.size(), 80);
        for (const char *rotulo : {"lblNome", "LBLGRUPO"})
            if (auto *l = sub->findChild<QLabel *>(QString::fromLatin1(rotulo)))
                l->setText(nomeLongo);
        QComboBox *escopo = nullptr;
        for (const char *nomeEscopo : {"cbGeraPadPor", "cbGeraLicitaconPor"})
            if (auto *c = sub->findChild<QComboBox *>(QString::fromLatin1(nomeEscopo)))
                escopo = c;
        for (int e = 0; e < (escopo ? escopo->count() : 1); ++e) {
            std::string caso = botao;
            if (escopo) {
                escopo->setCurrentIndex(e);
                caso += " " + escopo->currentText().toStdString();
            }
            QCoreApplication::processEvents();
            captura(&principal, QString::fromStdString(caso));
            EXPECT_TRUE(principal.areaMdi()->viewport()->rect().contains(sub->geometry()))
                << caso << ": " << sub->width() << " x " << sub->height() << " in "
                << principal.areaMdi()->viewport()->width() << " x " << principal.areaMdi()->viewport()->height();
            EXPECT_EQ(foraEmCadaPagina(sub, tela), QStringList()) << caso;
            EXPECT_EQ(cortadosEmCadaPagina(sub), QStringList()) << caso;
            // Nothing squeezed below the room it needs: the window gets at least
            // its layout's minimum.
            QWidget *janela = sub->widget();
            EXPECT_GE(janela->height(), janela->minimumSizeHint().height()) << caso;
            EXPECT_GE(janela->width(), janela->minimumSizeHint().width()) << caso;
        }
        if (auto *pad = qobject_cast<TfrmGeraArquivoTXT *>(sub->widget())) {
            // The 27 items to generate in rows as wide as the page shows, with
            // no scrolling sideways, each name whole beside its box.
            pad->ui()->pgPrincipal->setCurrentWidget(pad->ui()->tsArquivo);
            QCoreApplication::processEvents();
            QListWidget *itens = pad->ui()->ckItens;
            itens->doItemsLayout();
            captura(&principal, QStringLiteral("SpeedButton3 itens"));
            EXPECT_EQ(itens->horizontalScrollBar()->maximum(), 0);
            const int caixa = itens->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                              itens->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            for (int i = 0; i < itens->count(); ++i) {
                const QRect r = itens->visualItemRect(itens->item(i));
                EXPECT_TRUE(r.left() >= 0 && r.right() <= itens->viewport()->rect().right())
                    << itens->item(i)->text().toStdString();
                EXPECT_LE(caixa + itens->fontMetrics().horizontalAdvance(itens->item(i)->text()), r.width())
                    << itens->item(i)->text().toStdString();
            }
        }
    }

    // The dialogs, over the main window as the program opens them.
    std::vector<Dialogo> dialogos = dialogosDoPrograma(dm);
    dialogos.insert(dialogos.end(), {
        // The bimonthly-movement builder with its twelve monthly lists.
        {"BVMOVANT", [&](QWidget *p) { return new TFrmBVMOVANT(dm.Conexao(), 2021, {}, p); }},
        {"Visualizacao",
         [&](QWidget *p) {
             relatorio::Relatorio r;
             r.titulo = QStringLiteral("RELATÓRIO");
             return new TfrmVisualizacao(relatorio::Monta(r), p);
         }},
    });
    for (const auto &[nomeJanela, cria] : dialogos) {
        std::unique_ptr<QWidget> w(cria(&principal));
        w->show();
        QCoreApplication::processEvents();
        captura(w.get(), QString::fromLatin1(nomeJanela));
        EXPECT_TRUE(tela.contains(w->frameGeometry()))
            << nomeJanela << ": " << w->frameGeometry().width() << " x " << w->frameGeometry().height() << " at "
            << w->frameGeometry().x() << ", " << w->frameGeometry().y();
        EXPECT_EQ(foraEmCadaPagina(w.get(), tela), QStringList()) << nomeJanela;
        EXPECT_EQ(cortadosEmCadaPagina(w.get()), QStringList()) << nomeJanela;
        EXPECT_EQ(textosCortadosSemDica(w.get()), QStringList()) << nomeJanela;
        // A title bar to move and close it by.
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::FramelessWindowHint)) << nomeJanela;
        w->hide();
    }
}

TEST_F(Tela1024, EveryWindowHasTheFlatLookAndTheFocusColour)
{
    Tdm dm;
    const FabricasJanelas janelas = janelasDoPrograma(dm);
    TFrmPrincipalRS principal(dm, {"qorva", "bewrqh"}, janelas);
    principal.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_NE(principal.estiloXP(), nullptr);
    EXPECT_EQ(principal.estiloXP()->SkipTag(), 99);
    ASSERT_NE(principal.realceDeFoco(), nullptr);
    EXPECT_EQ(principal.realceDeFoco()->Color(), kDestaque);
    EXPECT_FALSE(principal.realceDeFoco()->ChangeFont());
    EXPECT_EQ(principal.realceDeFoco()->SkipTag(), 99);
    EXPECT_TRUE(principal.style()->inherits("qorva::EstiloPlano"));

    // The export windows, each with its own edits; the PAD one's entity edit by name.
    for (const char *botao : {"SpeedButton3", "SmGeraTXT"}) {
        principal.botao(QString::fromLatin1(botao))->click();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = principal.areaMdi()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << botao;
        confereAparencia(sub->widget(), botao);
        if (QString::fromLatin1(botao) == QLatin1String("SpeedButton3")) {
            auto *empresa = sub->widget()->findChild<QLineEdit *>(QStringLiteral("edEmpresa"));
            ASSERT_NE(empresa, nullptr);
            const QColor proprio = empresa->palette().color(QPalette::Base);
            empresa->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_EQ(empresa->palette().color(QPalette::Base), kDestaque);
            // Every page of the code tables' tabs.
            for (QTabWidget *abas : sub->widget()->findChildren<QTabWidget *>()) {
                for (int i = 0; i < abas->count(); ++i) {
                    abas->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    if (QLineEdit *e = primeiraEdicao(abas->currentWidget())) {
                        EXPECT_EQ(pixel(e, QPoint(0, e->height() / 2)), kBordaPlana) << abas->tabText(i).toStdString();
                    }
                }
            }
            QAbstractButton *outro = nullptr;
            for (QAbstractButton *b : sub->widget()->findChildren<QPushButton *>())
                if (b->isVisible() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus)
                    outro = b;
            ASSERT_NE(outro, nullptr);
            outro->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_EQ(empresa->palette().color(QPalette::Base), proprio);
        }
    }

    std::vector<Dialogo> dialogos = dialogosDoPrograma(dm);
    dialogos.insert(dialogos.end(), {
        {"AguardeVista", [&](QWidget *p) { return new TfrmAguardeVista(p); }},
        {"Mensagem", [&](QWidget *p) {
             return new QMessageBox(QMessageBox::Warning, QStringLiteral("QORVA"), QStringLiteral("Aviso"),
                                    QMessageBox::Ok, p);
         }},
    });
    for (const auto &[nomeJanela, cria] : dialogos) {
        std::unique_ptr<QWidget> w(cria(&principal));
        w->show();
        QCoreApplication::processEvents();
        if (auto *espera = qobject_cast<TfrmAguardeVista *>(w.get())) {
            TEvGauge *g = espera->PROGRESS;
            ASSERT_NE(g, nullptr);
            if (g->isVisible())
                EXPECT_EQ(pixel(g, QPoint(g->width() / 2, 1)), QColor(104, 104, 104)) << nomeJanela;
            else
                EXPECT_TRUE(espera->style()->inherits("qorva::EstiloPlano"));
        } else {
            confereAparencia(w.get(), nomeJanela);
        }
        w->hide();
    }

    // A dialog over the dimmed backdrop.
    {
        QDialog dialogo(&principal);
        auto *l = new QVBoxLayout(&dialogo);
        auto *edit = new QLineEdit(&dialogo);
        l->addWidget(edit);
        l->addWidget(new QPushButton(QStringLiteral("OK"), &dialogo));
        bool viu = false;
        QTimer::singleShot(0, [&] {
            viu = true;
            confereAparencia(&dialogo, "ModalFundo");
            dialogo.accept();
        });
        MostraModalFundo(&dialogo);
        EXPECT_TRUE(viu);
    }

    // The date edit's calendar and the numeric edit's calculator.
    {
        QDialog dono(&principal);
        auto *l = new QVBoxLayout(&dono);
        auto *data = new TEvDateEdit(&dono);
        auto *numero = new TEvNumEdit(&dono);
        l->addWidget(data);
        l->addWidget(numero);
        dono.show();
        QCoreApplication::processEvents();
        confereAparencia(&dono, "date and numeric edits");
        numero->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(numero->palette().color(QPalette::Base), kDestaque);
        bool viuCalendario = false, viuCalculadora = false;
        QTimer::singleShot(0, [&] {
            TFrmDateEdCal *cal = TFrmDateEdCal::aberto();
            ASSERT_NE(cal, nullptr);
            viuCalendario = true;
            EXPECT_TRUE(cal->style()->inherits("qorva::EstiloPlano"));
            EXPECT_FALSE(principal.estiloXP()->estilo()->pula(cal->StrGrid));
            cal->reject();
        });
        data->ShowCalendar();
        QTimer::singleShot(0, [&] {
            TFrmNumEdCalc *calc = TFrmNumEdCalc::aberto();
            ASSERT_NE(calc, nullptr);
            viuCalculadora = true;
            confereAparencia(calc, "Calculadora");
            calc->reject();
        });
        numero->ShowCalculator();
        EXPECT_TRUE(viuCalendario);
        EXPECT_TRUE(viuCalculadora);
    }

    // The header strip, "Sair" and the group bar keep the platform's look.
    QWidget *topo = principal.findChild<QWidget *>(QStringLiteral("pnlTopo"));
    QWidget *sair = principal.findChild<QWidget *>(QStringLiteral("spSair"));
    QWidget *grupo = principal.botao(QStringLiteral("SpeedButton3"));
    ASSERT_TRUE(topo && sair && grupo);
    principal.areaMdi()->closeAllSubWindows();
    QCoreApplication::processEvents();
    const QImage topoPlano = topo->grab().toImage();
    const QImage sairPlano = sair->grab().toImage();
    const QImage grupoPlano = grupo->grab().toImage();
    delete principal.estiloXP();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QApplication::style()->inherits("qorva::EstiloPlano"));
    EXPECT_EQ(topo->grab().toImage(), topoPlano);
    EXPECT_EQ(sair->grab().toImage(), sairPlano);
    EXPECT_EQ(grupo->grab().toImage(), grupoPlano);
}
