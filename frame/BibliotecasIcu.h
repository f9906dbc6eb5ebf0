#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The ICU libraries the system has, and the embedded engine's search for them.
//
// The engine and its character sets' module each look for ICU once per
// process by asking the loader for a fixed list of some 230 library names
// (versions 4.0 to 7.19, each in three spellings, until one loads: the
// system's ICU 72 answers to "7.2"). Each name the system lacks is a whole
// search of the loader's cache and folders, and the cache is mapped and
// unmapped again every time, which costs the whole process on a busy
// machine. Nothing in the engine's configuration names the version: its
// character sets' list is read from the system's own folder, and the
// versions it lists do not steer this search. So the program answers the
// names itself: it lists once the ICU libraries the loader's folders hold,
// and a request for one that is not there fails at once, without a search.
// Every other request goes to the loader as it came.
namespace qorva::motor {

// Whether `nome`, a library as the loader is asked for it, is an ICU library
// by name alone ("libicuuc.so.52", not a path) that is not among `presentes`,
// the ICU files the loader's folders hold. With none known, none is absent:
// the loader searches as it would.
bool icuAusente(const char *nome, const QSet<QString> &presentes);

// The ICU libraries' file names ("libicuuc.so.72") in those folders.
QSet<QString> bibliotecasIcu(const QStringList &pastas);

// The folders the loader looks in for a library asked by name: those of
// caminhoBibliotecas (LD_LIBRARY_PATH's form), those listed in
// configuracaoCarregador and the files it includes, then the system's own.
QStringList pastasDoCarregador(const QString &configuracaoCarregador, const QByteArray &caminhoBibliotecas);

// Once per process, before the engine's first use: lists the system's ICU
// libraries and from then on answers the engine's requests for the others.
// Returns the ICU files found (none: nothing is answered).
QSet<QString> preparaIcu();

// How many requests for an ICU library were answered without a search.
int pedidosIcuRecusados();

} // namespace qorva::motor
