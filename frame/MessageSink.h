#pragma once

// Every message the program shows to the user goes through one replaceable
// sink: the application installs the dialog sink at start-up, tests and
// headless runs install a recorder instead.

#include <QFlags>
#include <QString>

#include <vector>

namespace qorva {

// Values follow the platform's dialog types: 0 warning, 1 error, 2 information, 3 confirmation.
enum class MessageKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

enum class MessageButton {
    None = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    Close = 0x80,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

struct MessageSink {
    virtual ~MessageSink() = default;
    // Shows the message and returns the pressed button as an int MessageButton value.
    virtual int show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons) = 0;
    // The same, with the button that Enter presses (a cautious default for a
    // question whose Yes changes many rows). A sink without such a notion
    // shows the message as usual.
    virtual int show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons,
                     MessageButton padrao)
    {
        (void)padrao;
        return show(kind, caption, text, buttons);
    }
};

// The sink is not owned; nullptr restores the fallback, which writes to the
// error stream and answers with the most cautious button offered.
void setMessageSink(MessageSink *sink);
MessageSink *messageSink();

// The most cautious of the offered buttons (Cancel, No, Close, Abort, Ok, ...).
MessageButton cautiousButton(MessageButtons buttons);

// Standard message dialog: the caption follows the kind. Returns the pressed button.
MessageButton MostraMensagem(const QString &texto, MessageKind tipo,
                             MessageButtons botoes = MessageButton::Ok);

// Records every message and answers with a chosen button (the cautious one when
// the answer is None or not offered).
class RecordingMessageSink : public MessageSink {
public:
    struct Entry {
        MessageKind kind;
        QString caption;
        QString text;
        MessageButtons buttons;
        MessageButton padrao = MessageButton::None; // the default button, when one was asked for
    };

    int show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons) override;
    int show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons,
             MessageButton padrao) override;

    std::vector<Entry> entries;
    MessageButton answer = MessageButton::None;
};

// Installs a sink for the lifetime of the object and restores the previous one.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink *sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink &) = delete;
    ScopedMessageSink &operator=(const ScopedMessageSink &) = delete;

private:
    MessageSink *previous_;
};

} // namespace qorva
