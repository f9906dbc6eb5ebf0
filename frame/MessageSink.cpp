/*
 * Routes user messages to one replaceable sink. MostraMensagem picks a caption from the kind, asks
 * messageSink for the current sink and casts its int answer back to a button. The shared state is
 * one atomic, non-owning pointer; null stands for the fallback, so messageSink never returns null.
 */
#include "MessageSink.h"

#include <QDebug>
#include <QtGlobal>

#include <atomic>

namespace qorva {

namespace {

struct StderrSink : MessageSink {
    int show(MessageKind, const QString &caption, const QString &text, MessageButtons buttons) override
    {
        qWarning().noquote() << caption << ":" << text;
        return static_cast<int>(cautiousButton(buttons));
    }
};

StderrSink fallbackSink;
std::atomic<MessageSink *> currentSink{nullptr};

QString captionFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmação");
    case MessageKind::Custom:
        break;
    }
    return QStringLiteral("QORVA");
}

} // namespace

void setMessageSink(MessageSink *sink)
{
    currentSink.store(sink);
}

MessageSink *messageSink()
{
    MessageSink *sink = currentSink.load();
    return sink ? sink : &fallbackSink;
}

// Walks a fixed order and returns the first button offered: Yes with No gives No, Ok with Cancel
// gives Cancel. An empty set gives None.
MessageButton cautiousButton(MessageButtons buttons)
{
    static constexpr MessageButton order[] = {MessageButton::Cancel, MessageButton::No,    MessageButton::Close,
                                              MessageButton::Abort,  MessageButton::Ok,    MessageButton::Ignore,
                                              MessageButton::Retry,  MessageButton::Yes};
    for (MessageButton b : order) {
        if (buttons.testFlag(b))
            return b;
    }
    return MessageButton::None;
}

MessageButton MostraMensagem(const QString &texto, MessageKind tipo, MessageButtons botoes)
{
    return static_cast<MessageButton>(messageSink()->show(tipo, captionFor(tipo), texto, botoes));
}

int RecordingMessageSink::show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons)
{
    entries.push_back(Entry{kind, caption, text, buttons});
    if (answer != MessageButton::None && buttons.testFlag(answer))
        return static_cast<int>(answer);
    return static_cast<int>(cautiousButton(buttons));
}

// The four-argument show appends the entry and picks the answer; the default button is then
// written into that newest entry, so the append must come first.
int RecordingMessageSink::show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons,
                               MessageButton padrao)
{
    const int r = show(kind, caption, text, buttons);
    entries.back().padrao = padrao;
    return r;
}

// The exchange installs the new sink and fetches the old one in a single atomic step. Nested
// scopes must end in reverse order, or an older pointer is put back too early.
ScopedMessageSink::ScopedMessageSink(MessageSink *sink) : previous_(currentSink.exchange(sink)) {}

ScopedMessageSink::~ScopedMessageSink()
{
    currentSink.store(previous_);
}

} // namespace qorva
