#include "DialogMessageSink.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

namespace qorva {

namespace {

constexpr std::pair<MessageButton, QMessageBox::StandardButton> kButtons[] = {
    {MessageButton::Ok, QMessageBox::Ok},         {MessageButton::Cancel, QMessageBox::Cancel},
    {MessageButton::Yes, QMessageBox::Yes},       {MessageButton::No, QMessageBox::No},
    {MessageButton::Abort, QMessageBox::Abort},   {MessageButton::Retry, QMessageBox::Retry},
    {MessageButton::Ignore, QMessageBox::Ignore}, {MessageButton::Close, QMessageBox::Close},
};

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int LarguraTitulo(const QString &titulo, const QFont &fonte)
{
    QFont negrito(fonte);
    negrito.setBold(true);
    // The icon, minimize, maximize and close take about a text line's
    // height each, with the frame's borders on both sides.
    const QFontMetrics fm(negrito);
    // The window system shows the program's name after the title.
    QString mostrado = titulo;
    const QString programa = QGuiApplication::applicationDisplayName();
    if (!programa.isEmpty() && !titulo.endsWith(programa))
        mostrado += QStringLiteral(" \u2014 ") + programa;
    return fm.horizontalAdvance(mostrado) + 6 * fm.height() + 24;
}

void TituloInteiro(QMessageBox &box)
{
    auto *grade = qobject_cast<QGridLayout *>(box.layout());
    if (!grade)
        return;
    const QMargins m = grade->contentsMargins();
    const int largura = LarguraTitulo(box.windowTitle(), box.font()) - m.left() - m.right();
    // A row of its own under the others: the box's own size computation
    // takes the layout's minimum width as its least width.
    grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grade->rowCount(), 0, 1,
                   grade->columnCount());
}

int DialogMessageSink::show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons)
{
    return show(kind, caption, text, buttons, MessageButton::None);
}

int DialogMessageSink::show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons,
                            MessageButton padrao)
{
    QMessageBox::StandardButtons standard;
    for (const auto &[ours, theirs] : kButtons) {
        if (buttons.testFlag(ours))
            standard |= theirs;
    }
    if (!standard)
        standard = QMessageBox::Ok;
    // Messages break lines with a lone carriage return, which the box would not show.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconFor(kind), caption, shown, standard, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    TituloInteiro(box);
    for (const auto &[ours, theirs] : kButtons) {
        if (ours == padrao && standard.testFlag(theirs))
            box.setDefaultButton(theirs);
    }
    const int pressed = box.exec();
    for (const auto &[ours, theirs] : kButtons) {
        if (pressed == theirs)
            return static_cast<int>(ours);
    }
    return static_cast<int>(cautiousButton(buttons));
}

void installDialogMessageSink()
{
    static DialogMessageSink sink;
    setMessageSink(&sink);
}

} // namespace qorva
