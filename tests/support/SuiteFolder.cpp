/*
 * Builds a complete program folder for a test: the year databases first, then KVOL.INI, and last
 * the global program folder setting that points to it. Each database is a copy of the schema
 * template, filled through short-lived connections of its own. The destructor clears the global
 * setting, so two of these objects alive at once would disturb each other.
 */
#include "SuiteFolder.h"

#include "Configuracao.h"
#include "SchemaTemplate.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>

namespace qorva::test {

namespace {

QString modelo(const QString &nome)
{
    // An empty name gives an empty template, while "São" gives <temp>/São-XXXXXX, whose X's
    // QTemporaryDir replaces.
    return nome.isEmpty() ? QString() : QDir::tempPath() + QLatin1Char('/') + nome + QStringLiteral("-XXXXXX");
}

} // namespace

SuiteFolder::SuiteFolder(const Options &o) : o_(o), dir_(modelo(o.nome))
{
    if (o.currentYear)
        createDatabase(o.year, o.nroScript);
    if (o.previousYear)
        createDatabase(o.year - 1, o.nroScript);
    writeIni();
    definePastaDoPrograma(dir_.path());
}

SuiteFolder::~SuiteFolder() { definePastaDoPrograma(QString()); }

QString SuiteFolder::databasePath(int year) const
{
    // One arg() call fills both places: 2024 gives ARQ2024/KVOL2024.FDB.
    return folder() + QStringLiteral("ARQ%1/KVOL%1.FDB").arg(year);
}

void SuiteFolder::createDatabase(int year, int nroScript)
{
    QDir().mkpath(folder() + QStringLiteral("ARQ%1").arg(year));
    createSchemaDatabase(databasePath(year));
    exec(year, QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (?)"), {qint64(nroScript)});
    exec(year, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA MUNICIPAL', 1)"));
    exec(year, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CÂMARA MUNICIPAL', 2)"));
    exec(year, QStringLiteral("INSERT INTO CADCLI (CLNT1, CID, MEXER, EST, EMPRESA) VALUES (?, ?, ?, 'RS', 1)"),
         {QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"), QStringLiteral("São João do Sul"), QString::number(year)});
}

void SuiteFolder::writeIni(const QString &extraLines)
{
    QFile f(folder() + QStringLiteral("KVOL.INI"));
    f.open(QIODevice::WriteOnly);
    // The year fills %1, then the two-argument arg() fills %2 and both %3 in one pass, so a
    // percent sign in the server name is not taken for a placeholder.
    QString text = QStringLiteral("[KVOL]\r\nano=%1\r\nServidor=%2\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%3\r\n"
                                  "Diretorio_Servidor=%3\r\n")
                       .arg(o_.year)
                       .arg(o_.servidor, folder());
    f.write(paraWin1252(text + extraLines));
}

void SuiteFolder::exec(int year, const QString &sql, const db::Valores &params)
{
    db::Conexao d;
    d.abre(databasePath(year));
    d.executa({sql, params});
}

} // namespace qorva::test
