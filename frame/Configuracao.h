#pragma once

// The configuration's paths are found without regard to case
// (achaArquivoSemCaixa, achaCaminhoSemCaixa).
#include "Pastas.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qorva {

// The folder of the program: the executable's folder, or the folder named by
// the environment variable QORVA_HOME. Always ends with a separator.
QString pastaDoPrograma();
// Fixes the program folder (tests, and start-up after reading QORVA_HOME).
void definePastaDoPrograma(const QString &folder);

// The folder (ending with a separator) that holds the configuration file to
// read: the per-user copy on terminal-services installations, else the
// program folder.
QString PastaIni(const QString &nomeArquivo);

// Key `ano` of section KVOL: the year whose database and folders the suite
// opens (KVOL<ano>.FDB, ARQ<ano>), a number read once. A key that holds no
// number keeps what it holds, for the message that refuses it when a year is
// needed; paths that need none are still found.
struct AnoKvol {
    std::optional<int> valor;
    QString lido; // the key as read, for that message only

    static AnoKvol de(const QString &texto);
    // The year; ErroAplicacao "'<lido>' não é um ano válido na configuração (chave ano)." when there is none.
    int exige() const;
};

// Keys of section KVOL of the suite configuration file.
struct ConfiguracaoKvol {
    AnoKvol ano;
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

    static ConfiguracaoKvol le(const QString &iniPath);
};

// Folder or database location of a path code (see the table of codes in the
// configuration documentation); creates the folders the code promises.
// Throws ErroAplicacao "Não é possível criar o diretório: ..." when it cannot.
QString resolveCaminho(const ConfiguracaoKvol &cfg, const QString &codigo);
// resolveCaminho over the configuration file found through PastaIni.
QString RetornaCaminho(const QString &codigo);

// Starts a program detached; true when it started.
bool ExecutaPrograma(const QString &programa, const QStringList &argumentos = {});

} // namespace qorva
