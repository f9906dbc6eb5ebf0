#include "DestinoMensagensEmDialogo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

namespace qorva {

namespace {

constexpr std::pair<BotaoMensagem, QMessageBox::StandardButton> kButtons[] = {
    {BotaoMensagem::Ok, QMessageBox::Ok},         {BotaoMensagem::Cancela, QMessageBox::Cancel},
    {BotaoMensagem::Sim, QMessageBox::Yes},       {BotaoMensagem::Nao, QMessageBox::No},
    {BotaoMensagem::Aborta, QMessageBox::Abort},   {BotaoMensagem::Repete, QMessageBox::Retry},
    {BotaoMensagem::Ignora, QMessageBox::Ignore}, {BotaoMensagem::Fecha, QMessageBox::Close},
};

QMessageBox::Icon iconFor(TipoMensagem kind)
{
    switch (kind) {
    case TipoMensagem::Aviso:
        return QMessageBox::Warning;
    case TipoMensagem::Erro:
        return QMessageBox::Critical;
    case TipoMensagem::Informacao:
        return QMessageBox::Information;
    case TipoMensagem::Confirmacao:
        return QMessageBox::Question;
    case TipoMensagem::Personalizada:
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

int DestinoMensagensEmDialogo::mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons)
{
    return mostra(kind, caption, text, buttons, BotaoMensagem::Nenhum);
}

int DestinoMensagensEmDialogo::mostra(TipoMensagem kind, const QString &caption, const QString &text, BotoesMensagem buttons,
                            BotaoMensagem padrao)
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
    return static_cast<int>(botaoCauteloso(buttons));
}

void instalaDestinoMensagensEmDialogo()
{
    static DestinoMensagensEmDialogo sink;
    defineDestinoMensagens(&sink);
}

} // namespace qorva
