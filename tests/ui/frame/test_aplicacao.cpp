// The application object shows an exception escaping a slot and goes on,
// and speaks Brazilian Portuguese whatever the machine's locale (this test
// runs under the C locale).
#include "ErroAplicacao.h"
#include "Aplicacao.h"
#include "DialogosQt.h"
#include "ENumEd.h"
#include "DestinoMensagens.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

void clickThroughEvents(QPushButton &b)
{
    const QPointF p(b.width() / 2.0, b.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, p, b.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, b.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &press);
    QCoreApplication::sendEvent(&b, &release);
}

} // namespace

TEST(Aplicacao, ExceptionFromASlotIsShownAndTheWindowStaysUsable)
{
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    QPushButton b(QStringLiteral("Gerar"));
    int clicks = 0;
    QObject::connect(&b, &QPushButton::clicked, [&] {
        if (++clicks == 1)
            throw ErroAplicacao(QStringLiteral("Nenhum arquivo selecionado."));
    });
    b.resize(100, 30);
    b.show();
    clickThroughEvents(b);
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(sink.entradas[0].texto, QStringLiteral("O seguinte erro ocorreu...\rErro:Nenhum arquivo selecionado."));
    // The button still works.
    clickThroughEvents(b);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sink.entradas.size(), 1u);
}

// Under a C or English locale the numeric edits showed "100.00" and the file
// dialogs "Folder" and English dates.
TEST(Aplicacao, NumbersDatesAndQtsOwnTextsAreBrazilianOnAnyMachine)
{
    ASSERT_EQ(qgetenv("QORVA_TESTE_LOCAL_C"), "1") << "run under the C locale";
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(QLocale().name(), brasil.name());
    EXPECT_EQ(QLocale::system().name(), brasil.name());
    EXPECT_EQ(QLocale().toString(1234567.5, 'f', 2), "1.234.567,50");
    TEvNumEdit numero;
    numero.setValue(100);
    EXPECT_EQ(numero.text(), "100,00");

    // What the file dialogs list: the type of a folder and the dates.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"), "Pasta");
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile f(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFileSystemModel modelo;
    const QModelIndex raiz = modelo.setRootPath(dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return modelo.rowCount(raiz) == 2; }));
    const QModelIndex sub = modelo.index(dir.filePath(QStringLiteral("sub")), 2);
    const QModelIndex arquivo = modelo.index(dir.filePath(QStringLiteral("a.txt")), 3);
    EXPECT_EQ(modelo.data(sub).toString(), "Pasta");
    EXPECT_EQ(modelo.data(arquivo).toString(),
              brasil.toString(modelo.lastModified(arquivo), QLocale::ShortFormat));
    EXPECT_TRUE(modelo.data(arquivo).toString().contains(
        modelo.lastModified(arquivo).date().toString(QStringLiteral("dd/MM/yyyy"))));

    // The C library keeps the user's own settings: what the program reads
    // and writes through it does not change.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    preparaLocalBrasileiro();
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
