#pragma once

#include <QString>
#include <QStringList>

namespace qorva {

// The folder of the program: the executable's folder, or the folder named by
// the environment variable QORVA_HOME. Always ends with a separator.
QString programFolder();
// Fixes the program folder (tests, and start-up after reading QORVA_HOME).
void setProgramFolder(const QString &folder);

// The path of `name` inside `folder`, matching the file name without regard
// to case as Windows does; when no entry matches, folder + name.
QString findFileNoCase(const QString &folder, const QString &name);
// An absolute path with every folder and file name matched without regard to
// case; the part from the first name that matches nothing stays as given.
QString findPathNoCase(const QString &path);

// The folder (ending with a separator) that holds the configuration file to
// read: the per-user copy on terminal-services installations, else the
// program folder.
QString PastaIni(const QString &nomeArquivo);

// Keys of section KVOL of the suite configuration file.
struct KvolSettings {
    QString ano;
    QString dll;
    QString servidor;
    QString servidorFotos;
    QString servidorTabdef;
    QString soServidor;
    QString caminhoBaseDados;
    QString caminhoBaseFotos;
    QString diretorioServidor;
    QString caminhoBaseDadosTabdef;
    QString diretorioServidorTabdef;
    QString diretorioServidorFotos;
    QString terminalServices;

    static KvolSettings read(const QString &iniPath);
};

// Folder or database location of a path code (see the table of codes in the
// configuration documentation); creates the folders the code promises.
// Throws AppError "Não é possível criar o diretório: ..." when it cannot.
QString resolvePath(const KvolSettings &cfg, const QString &codigo);
// resolvePath over the configuration file found through PastaIni.
QString RetornaCaminho(const QString &codigo);

// Whether the database file opens with the suite account: where it looked
// and why the file did not open.
struct SondaBanco {
    QString local;  // the location tried (server:path or the file's path)
    QString motivo; // the database's own reason; empty when it opened
    bool emUso = false; // the file is there, held by another process
    bool abriu() const { return motivo.isEmpty(); }
};
SondaBanco SondaConexaoBanco(const QString &arquivo, const QString &codigoPasta);

// Starts a program detached; true when it started.
bool ExecutaPrograma(const QString &programa, const QStringList &argumentos = {});

QString LeVariavelAmbiente(const QString &nome);

} // namespace qorva
