// Every window on the smallest screen accountants use, 1024 x 768: each one
// is shown as the program shows it and every button it shows (on every page
// of its tabs, scrolled to when it sits in a scrolling area) lies whole
// inside what the screen shows.
#include "BaseDados.h"
#include "FrmCadastro.h"
#include "FrmCadastroMaterial.h"
#include "FrmGeraArquivoTXT.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "FrmNumContabil.h"
#include "FrmParametros.h"
#include "FrmRelacionamentos.h"
#include "FrmSelecaoLicit.h"
#include "Janelas.h"
#include "MessageSink.h"
#include "Montagem.h"
#include "Pesquisas.h"
#include "Principal.h"
#include "SuiteFolder.h"
#include "Visualizacao.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace qorva;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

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

// The same on every page of every tab widget of janela.
QStringList foraEmCadaPagina(QWidget *janela, const QRect &tela)
{
    QStringList fora = foraDaTela(janela, tela);
    for (QTabWidget *abas : janela->findChildren<QTabWidget *>()) {
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (!abas->isTabVisible(i) || !abas->isVisibleTo(janela))
                continue;
            abas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &f : foraDaTela(janela, tela))
                if (!fora.contains(f))
                    fora << f + QStringLiteral(" (") + abas->tabText(i) + QLatin1Char(')');
        }
        abas->setCurrentIndex(atual);
    }
    return fora;
}

// Kept when QORVA_CAPTURAS names a folder: what each window looked like.
void captura(QWidget *w, const QString &arquivo)
{
    const QString pasta = qEnvironmentVariable("QORVA_CAPTURAS");
    if (!pasta.isEmpty())
        w->grab().save(QDir(pasta).filePath(arquivo + QStringLiteral(".png")));
}

class Tela1024 : public ::testing::Test {
protected:
    void SetUp() override
    {
        antigoAppData = qgetenv("APPDATA");
        qputenv("APPDATA", appData.path().toLocal8Bit());
        suite.exec(2024, QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, PATH_ARQUIVO_EXEC_UG, FORMA_IMPORTA_ARQAUX) "
                                        "VALUES ('F', ?, 'A')"),
                   {appData.path() + QLatin1Char('/')});
    }
    void TearDown() override { qputenv("APPDATA", antigoAppData); }

    test::SuiteFolder suite;
    QTemporaryDir appData;
    QByteArray antigoAppData;
    RecordingMessageSink sink;
    ScopedMessageSink scope{&sink};
};

} // namespace

TEST_F(Tela1024, EveryWindowShowsEveryButtonOnA1024x768Screen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry().size(), QSize(1024, 768)) << "run with the 1024 x 768 offscreen screen";
    const QRect tela = screen->availableGeometry();

    Tdm dm;
    const WindowFactories janelas = janelasDoPrograma(dm);
    TFrmPrincipalRS principal(dm, {"qorva", "bewrqh"}, janelas);
    principal.showMaximized();
    QCoreApplication::processEvents();
    captura(&principal, QStringLiteral("principal"));
    EXPECT_TRUE(tela.contains(principal.frameGeometry())) << "main window";
    EXPECT_EQ(foraEmCadaPagina(&principal, tela), QStringList()) << "main window";

    // The export windows and the annex list live in the main window's area, maximized.
    for (const char *botao : {"SpeedButton3", "SmGeraTXT", "btnRelLC101"}) {
        principal.button(QString::fromLatin1(botao))->click();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = principal.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << botao;
        captura(&principal, QString::fromLatin1(botao));
        EXPECT_TRUE(principal.mdiArea()->viewport()->rect().contains(sub->geometry()))
            << botao << ": " << sub->width() << " x " << sub->height() << " in "
            << principal.mdiArea()->viewport()->width() << " x " << principal.mdiArea()->viewport()->height();
        EXPECT_EQ(foraEmCadaPagina(sub, tela), QStringList()) << botao;
    }

    // The dialogs, over the main window as the program opens them.
    const std::vector<std::pair<const char *, std::function<QWidget *(QWidget *)>>> dialogos = {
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
        {"Visualizacao",
         [&](QWidget *p) {
             relatorio::Relatorio r;
             r.titulo = QStringLiteral("RELATÓRIO");
             return new TfrmVisualizacao(relatorio::Monta(r), p);
         }},
    };
    for (const auto &[nomeJanela, cria] : dialogos) {
        std::unique_ptr<QWidget> w(cria(&principal));
        w->show();
        QCoreApplication::processEvents();
        captura(w.get(), QString::fromLatin1(nomeJanela));
        EXPECT_TRUE(tela.contains(w->frameGeometry()))
            << nomeJanela << ": " << w->frameGeometry().width() << " x " << w->frameGeometry().height() << " at "
            << w->frameGeometry().x() << ", " << w->frameGeometry().y();
        EXPECT_EQ(foraEmCadaPagina(w.get(), tela), QStringList()) << nomeJanela;
        w->hide();
    }
}
