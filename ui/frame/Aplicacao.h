#pragma once

#include <QApplication>

namespace qorva {

// The application object: an exception that escapes an event handler or a
// slot is shown by the application-wide handler and the program goes on.
// It speaks Brazilian Portuguese on any machine (adotaPortugues; main calls
// preparaLocalBrasileiro before making it).
class Aplicacao : public QApplication {
public:
    Aplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace qorva
