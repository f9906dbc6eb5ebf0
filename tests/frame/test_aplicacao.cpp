// The application object shows an exception escaping a slot and goes on.
#include "AppError.h"
#include "Aplicacao.h"
#include "MessageSink.h"

#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Presses and releases the left button at the middle of the widget. The events go through
// sendEvent, and so through the application's notify(), which a direct call to b.click() would
// bypass.
void clickThroughEvents(QPushButton &b)
{
    const QPointF p(b.width() / 2.0, b.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, p, b.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons still held are NoButton here, since the left one has just gone up; a release
    // inside the button is what emits clicked.
    QMouseEvent release(QEvent::MouseButtonRelease, p, b.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &press);
    QCoreApplication::sendEvent(&b, &release);
}

} // namespace

TEST(Aplicacao, ExceptionFromASlotIsShownAndTheWindowStaysUsable)
{
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    QPushButton b(QStringLiteral("Gerar"));
    int clicks = 0;
    QObject::connect(&b, &QPushButton::clicked, [&] {
        // Only the first click throws, so the second must raise the count to 2 and add no message.
        if (++clicks == 1)
            throw AppError(QStringLiteral("Nenhum arquivo selecionado."));
    });
    b.resize(100, 30);
    b.show();
    clickThroughEvents(b);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, QStringLiteral("O seguinte erro ocorreu...\rErro:Nenhum arquivo selecionado."));
    // The button still works.
    clickThroughEvents(b);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sink.entries.size(), 1u);
}

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while the application object is built, so this must come
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
