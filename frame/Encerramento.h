#pragma once

#include <functional>

// How the program ends when the system asks it to (SIGTERM, SIGINT, SIGHUP)
// and when a library calls exit() under it (Qt's X plugin does when the
// display goes away).
//
// The database client takes those signals over at its first use: it closes
// every connection under the running code (a statement's clean-up then
// throws from a destructor) and lets the process run on. And its own exit
// handler shuts the client down with the connections still open, where the
// embedded engine can loop for good. So the program keeps the signals for
// itself: a request reaches the program's loop, which ends and closes its
// connections; and at exit the connections are closed before the client's
// handler runs. Whatever does not end within the time limit ends at once.
namespace qorva::encerramento {

// Takes the signals. First thing in main, before any other thread starts.
// prazoMs bounds both a request's way to the end and the exit handlers.
void instala(int prazoMs = 3000);

// acao runs on the signal's own thread when a request arrives (at once when
// one arrived already); it should only post the request to the program's
// loop. An empty acao removes the previous one, waiting for it to finish.
void aoPedido(std::function<void()> acao);

// A request has arrived.
bool pedido();

// Called after every attempt to connect. The client opens its files to be
// inherited by any program started later: they are made private to this
// process. And the client installs its signal handlers and its exit handler
// at its first use: the program's own (when instala() was called) must come
// after them.
void aposUsoDoCliente();

} // namespace qorva::encerramento
