/*
 * Lays out a program folder in a temporary directory: databases by year with a few seed rows, and
 * a KVOL.INI that names the folder. The constructor creates the databases chosen in the options,
 * writes the settings and then registers the folder as the program's; the destructor clears that
 * registration.
 */
#include "PastaDaSuite.h"

#include "Configuracao.h"
#include "BaseComEsquema.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>

namespace qorva::test {

namespace {

QString modelo(const QString &nome)
{
    // QTemporaryDir replaces the X's with random characters, so folders of the same name do not
    // collide.
    return nome.isEmpty() ? QString() : QDir::tempPath() + QLatin1Char('/') + nome + QStringLiteral("-XXXXXX");
}

} // namespace

PastaDaSuite::PastaDaSuite(const Opcoes &o) : o_(o), dir_(modelo(o.nome))
{
    if (o.anoAtual)
        criaBase(o.ano, o.nroScript);
    if (o.anoAnterior)
        criaBase(o.ano - 1, o.nroScript);
    gravaIni();
    definePastaDoPrograma(dir_.path());
}

PastaDaSuite::~PastaDaSuite() { definePastaDoPrograma(QString()); }

QString PastaDaSuite::caminhoDaBase(int ano) const
{
    // Year 2024 gives ARQ2024/KVOL2024.FDB; pasta() has to end in a separator.
    return pasta() + QStringLiteral("ARQ%1/KVOL%1.FDB").arg(ano);
}

void PastaDaSuite::criaBase(int ano, int nroScript)
{
    QDir().mkpath(pasta() + QStringLiteral("ARQ%1").arg(ano));
    criaBaseComEsquema(caminhoDaBase(ano));
    executa(ano, QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (?)"), {qint64(nroScript)});
    executa(ano, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA MUNICIPAL', 1)"));
    executa(ano, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CÂMARA MUNICIPAL', 2)"));
    executa(ano, QStringLiteral("INSERT INTO CADCLI (CLNT1, CID, MEXER, EST, EMPRESA) VALUES (?, ?, ?, 'RS', 1)"),
         {QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"), QStringLiteral("São João do Sul"), QString::number(ano)});
}

void PastaDaSuite::gravaIni(const QString &linhasExtras)
{
    QFile f(pasta() + QStringLiteral("KVOL.INI"));
    // Opening truncates the file, so a later call drops the extra lines of an earlier one.
    f.open(QIODevice::WriteOnly);
    QString text = QStringLiteral("[KVOL]\r\nano=%1\r\nServidor=%2\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%3\r\n"
                                  "Diretorio_Servidor=%3\r\n")
                       .arg(o_.ano)
                       .arg(o_.servidor, pasta());
    f.write(paraWin1252(text + linhasExtras));
}

void PastaDaSuite::executa(int ano, const QString &sql, const db::Valores &valores)
{
    // The connection lasts for one statement, so none from here stays open on the file.
    db::Conexao d;
    d.abre(caminhoDaBase(ano));
    d.executa({sql, valores});
}

} // namespace qorva::test
