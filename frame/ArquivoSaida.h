#pragma once

#include "ErroAplicacao.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <string>

namespace qorva {

// A file that could not be written. The message names the file and gives the
// system's own reason; caminho and motivo let a caller word it its own way.
class ErroGravacao : public ErroAplicacao {
public:
    ErroGravacao(const QString &mensagem, const QString &caminho, const QString &motivo)
        : ErroAplicacao(mensagem), caminho_(caminho), motivo_(motivo)
    {
    }
    QString caminho() const { return caminho_; }
    QString motivo() const { return motivo_; }

private:
    QString caminho_;
    QString motivo_;
};

// The one way the program writes a file. Every write is checked to its last
// byte and so is the close, where some file systems report what they could
// not store; a failure raises ErroGravacao with the system's reason
// (strerror), never a generic text. Nothing is buffered here: callers that
// gather lines pass them in large pieces.
class ArquivoSaida {
public:
    // Creates the file, replacing any file of that name.
    explicit ArquivoSaida(const QString &caminho);
    // Closes a file left open by an error of the caller, without reporting.
    ~ArquivoSaida();
    ArquivoSaida(const ArquivoSaida &) = delete;
    ArquivoSaida &operator=(const ArquivoSaida &) = delete;

    void escreve(QByteArrayView bytes);
    void fecha();
    // Closes the file without reporting, as one left unfinished: it stays
    // among the files a forced end removes until its caller removes it.
    void abandona();

    bool aberto() const { return fd_ >= 0; }
    QString caminho() const { return caminho_; }

private:
    [[noreturn]] void falha(int erro);
    QString caminho_;
    int fd_ = -1;
    qint64 restam_ = -1; // bytes before an injected failure; -1: none
    int erroInjetado_ = 0;
};

// The system's reason for an error number, in Portuguese whatever the
// machine's locale (the system's own text where Portuguese is not installed).
QString MotivoSistema(int erro);

// The whole content of a file in one go (an attached document), checked as
// above. A file that could not be written whole is removed: never a
// truncated file under the name.
void GravaArquivo(const QString &caminho, QByteArrayView conteudo);

// A file that must never be left half written (settings, the error list, a
// report saved by the user): the content goes to a new file beside it, which
// replaces the old one only once complete and on disk. On failure the older
// file is as it was and nothing is left beside it.
void SubstituiArquivo(const QString &caminho, QByteArrayView conteudo);
// The same for a file that a library writes itself from a path (a
// spreadsheet): grava writes the whole new file at the path it is handed,
// beside caminho, and throws when it cannot.
void SubstituiArquivoPor(const QString &caminho, const std::function<void(const QString &temporario)> &grava);

// A scratch file of the program's own (records kept aside while a file is
// written) that could not be created or written: the output file that needed
// it fails as if its own write had. reason: the file's error text.
[[noreturn]] void FalhaArquivoTemporario(const QString &caminho, const QString &motivo);

// Files that must not outlive a forced end of the process unfinished. Every
// ArquivoSaida counts from its creation until it is closed whole, and so does
// the new file beside a replaced one until it takes its place; a caller marks
// what goes with a file still being written (its documents) and unmarks it
// once that file is complete, or once it removed them.
void MarcaInacabado(const QString &caminho);
void DesmarcaInacabado(const QString &caminho);

// The files written along one file still being written (its documents, tens
// of thousands at a large municipality), unfinished as MarcaInacabado marks a
// file until the group is concluded or cleared. Held as their names after one
// shared folder, in one buffer: a path object and a set node each would make
// the process grow with the documents.
class AnexosInacabados {
public:
    AnexosInacabados();
    // What it still holds stays on disk.
    ~AnexosInacabados();
    AnexosInacabados(const AnexosInacabados &) = delete;
    AnexosInacabados &operator=(const AnexosInacabados &) = delete;

    void marca(const QString &caminho);
    bool vazio() const { return nomes_.empty(); }
    // Every path marked, in the order marked.
    void paraCada(const std::function<void(const QString &caminho)> &fn) const;
    // Complete, or removed: a forced end leaves them.
    void limpa();

private:
    friend void ApagaInacabados();
    template <class Fn> void percorre(Fn &&fn) const;

    std::string pasta_; // the first path's folder, ending in '/'
    // Each path: 'p' and its rest after pasta_, or 'c' and the whole path; then '\0'.
    std::string nomes_;
};
// Removes every file still unfinished (plain files only) and lets no other
// be created or removed afterwards: for the last moment before the process
// ends at once (_exit), when no code of the program will clean up any more.
void ApagaInacabados();

// For tests: a function that, given a file's path, answers the error number
// its close should fail with (0: none), standing in for a file system that
// reports at close what it could not store. Empty: no failure injected.
void injetaFalhaAoFechar(std::function<int(const QString &caminho)> falha);

// For tests: a device that fills part-way through a file. Given a file's
// path, the function answers after how many bytes its writes fail and with
// which error number (erro 0: none); the bytes before that point are
// written, as a full disk takes what fits. A file replaced whole is known by
// its target's path. Empty: no failure injected.
struct FalhaAoGravar {
    qint64 aposBytes = 0;
    int erro = 0;
};
void injetaFalhaAoGravar(std::function<FalhaAoGravar(const QString &caminho)> falha);

} // namespace qorva
