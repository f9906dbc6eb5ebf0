#pragma once

// Folders and files: a folder's final separator, whether it exists, a text
// file's lines, and names found without regard to case as the suite's
// Windows machines find them.

#include <QString>

namespace qorva {

// Whether the folder exists; with cria, missing folders (and parents) are
// created first and the answer says whether the folder exists afterwards.
bool VerificaPasta(const QString &pasta, bool cria = false);
// Whether a folder's text ends with a separator ('/' or '\\', as typed).
bool TerminaComSeparador(const QString &pasta);
// The folder without its final separators, so that a folder typed with or
// without them is the same folder; the root keeps its separator. Blanks are
// the caller's: nothing is trimmed here.
QString SemSeparadorFinal(const QString &pasta);
// The folder with a '/' at its end when it has none.
QString ComBarraFinal(const QString &pasta);
// Number of lines of a text file (CR LF, LF or CR end a line; a last line
// without an end counts; an empty file has 0). Throws ErroAplicacao when the file
// cannot be read.
int ContaLinhas(const QString &arquivo);

// The path of `name` inside `folder`, matching the file name without regard
// to case as Windows does; when no entry matches, folder + name.
QString achaArquivoSemCaixa(const QString &folder, const QString &name);
// An absolute path with every folder and file name matched without regard to
// case; the part from the first name that matches nothing stays as given.
QString achaCaminhoSemCaixa(const QString &path);

} // namespace qorva
