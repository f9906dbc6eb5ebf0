#pragma once

#include "MessageSink.h"

namespace qorva {

// Shows messages in the standard message box of the toolkit, over the active window.
class DialogMessageSink : public MessageSink {
public:
    int show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons) override;
    int show(MessageKind kind, const QString &caption, const QString &text, MessageButtons buttons,
             MessageButton padrao) override;
};

// Makes a process-wide dialog sink the current one; called once at start-up.
void installDialogMessageSink();

} // namespace qorva
