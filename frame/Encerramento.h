#pragma once

#include <functional>

// How the program ends when the system asks it to (SIGTERM, SIGINT, SIGHUP)
// and when a library calls exit() under it (Qt's X plugin does when the
// display goes away).
//
// The embedded database engine does not survive a signal: once any of the
// process's threads was interrupted by one, closing the last connection loops
// for good (at 100 % CPU, the database held). And the database client, at
// its first use, takes SIGTERM and SIGINT over to close every connection under
// the running code. So these signals stay blocked in every thread and are
// taken by one thread of the program's, without any handler: a request
// reaches the program's loop, which ends and closes its connections. Programs
// started later get them unblocked. At exit the connections are closed before
// the client's own exit handler runs, which would shut the client down with
// them still open. Whatever does not end within the time limit ends at once,
// the files still being written removed first (ArquivoSaida).
namespace qorva::encerramento {

// Takes the signals. First thing in main, before any other thread starts:
// a thread made earlier could still be interrupted. prazoMs bounds both a
// request's way to the end and the exit handlers.
void instala(int prazoMs = 3000);

// acao runs on the signal's own thread when a request arrives (at once when
// one arrived already); it should only post the request to the program's
// loop. An empty acao removes the previous one, waiting for it to finish.
void aoPedido(std::function<void()> acao);

// A request has arrived (and the action, if any, has run).
bool pedido();

// Called by the database layer after every attempt to connect. The client
// opens its files to be inherited by any program started later: they are
// made private to this process. And the client installs its exit handler at
// its first use: the program's own (when instala() was called) must come
// after it, and closes the open connections through fechaConexoes.
void aposUsoDoCliente(void (*fechaConexoes)());

} // namespace qorva::encerramento
