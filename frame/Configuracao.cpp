/*
 * Turns short folder codes such as "B" or "DA3" into the paths of the databases and working
 * folders, using the [KVOL] section of an INI file. RetornaCaminho is the whole path: PastaIni
 * picks the folder of the INI, ConfiguracaoKvol::le reads it with its fallbacks, and
 * resolveCaminho builds the answer from those values. With a server configured, a path is written
 * either as the database server sees it or as this machine sees it; without one, everything hangs
 * from the database path. Some codes also create their folder, so asking for a path can touch the
 * disk or throw ErroAplicacao.
 */
#include "Configuracao.h"

#include "ErroAplicacao.h"
#include "ArquivoIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace qorva {

namespace {

// This machine's folder separator.
const QString kL = QStringLiteral("/");

// The maker's own Windows domain, where per-user folders carry one more level.
const QString kMakerDomain = QStringLiteral("QUOMBERY");

// One string shared by the getter and the setter below. It is built on first use, so it is ready
// whichever of them is called first.
QString &programFolderStore()
{
    static QString folder;
    return folder;
}

// Text up to and including the first "KVOL_8", ignoring case; whole text otherwise.
QString rootOf(const QString &value)
{
    const qsizetype i = value.indexOf(QLatin1String("KVOL_8"), 0, Qt::CaseInsensitive);
    // 6 is the length of the marker. "C:\KVOL_8\DADOS\" gives "C:\KVOL_8", without the separator
    // that followed, while a value lacking the marker keeps its own ending; callers go through
    // ensureEndsWith to cover both.
    return i < 0 ? value : value.left(i + 6);
}

QString ensureEndsWith(const QString &text, const QString &sep)
{
    return text.endsWith(sep) ? text : text + sep;
}

// Without withParents only the last level is made, so a missing parent folder ends in the
// exception. A plain file that already has the name also fails, as QDir::exists answers false for
// it.
void createFolder(const QString &folder, bool withParents)
{
    QDir dir;
    if (dir.exists(folder))
        return;
    const bool ok = withParents ? dir.mkpath(folder) : dir.mkdir(folder);
    if (!ok || !QFileInfo(folder).isDir())
        throw ErroAplicacao(QStringLiteral("Não é possível criar o diretório: ") + folder);
}

// Offset of a year code: "DA" -1, "DA3" -3, "DS" +1; nullopt when `code` is not `prefix`[n].
std::optional<int> yearOffset(const QString &code, const QString &prefix, int sign)
{
    if (!code.startsWith(prefix))
        return std::nullopt;
    const QString rest = code.mid(prefix.size());
    if (rest.isEmpty())
        return sign;
    bool ok = false;
    const int n = rest.toInt(&ok);
    // "DA0" is accepted and means the current year; "DAX" and "DA-2" are not year codes.
    if (!ok || n < 0)
        return std::nullopt;
    return sign * n;
}

} // namespace

// Never fails: " 2024 " gives 2024, while blank or non-numeric text leaves valor empty. The text
// is kept as read, for the message of exige.
AnoKvol AnoKvol::de(const QString &texto)
{
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    return {ok ? std::optional<int>(ano) : std::nullopt, texto};
}

// The year is checked here rather than on reading, so a configuration with a bad year still serves
// the codes that need none, such as "AP" or "TB".
int AnoKvol::exige() const
{
    if (!valor)
        throw ErroAplicacao(QStringLiteral("'%1' não é um ano válido na configuração (chave ano).").arg(lido));
    return *valor;
}

QString pastaDoPrograma()
{
    QString &f = programFolderStore();
    // Worked out once: a folder given to definePastaDoPrograma beforehand wins, and a later change
    // of QORVA_HOME goes unnoticed. The fallback, applicationDirPath, needs the QCoreApplication
    // to exist.
    if (f.isEmpty()) {
        const QString home = qEnvironmentVariable("QORVA_HOME");
        f = ComBarraFinal(home.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(home).absolutePath());
    }
    return f;
}

void definePastaDoPrograma(const QString &folder) { programFolderStore() = ComBarraFinal(folder); }

// Answers the per-user folder only when terminal services are on and the file is there or could be
// copied there; any failure on the way falls back to the program folder without an error. The
// first call for a user may therefore create the folder and its copy of the file.
QString PastaIni(const QString &nomeArquivo)
{
    const QString program = pastaDoPrograma();
    QString perUser;
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.trimmed().isEmpty()) {
        const QString sep = appData.contains(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral("\\");
        perUser = appData + sep + QStringLiteral("Quombery") + sep;
        if (qEnvironmentVariable("USERDOMAIN").trimmed().toUpper() == kMakerDomain) {
            QString p = program;
            p.replace(QLatin1Char(' '), QLatin1Char('_'));
            const QStringList items = p.trimmed().split(kL);
            // The extra level is the folder above the program's. "C:/My Apps/Prog/" splits into
            // "C:", "My_Apps", "Prog" and an empty last item, so the third from the end is
            // "My_Apps".
            if (items.size() > 2 && !items.at(items.size() - 3).trimmed().isEmpty())
                perUser += items.at(items.size() - 3) + sep;
        }
        perUser += QStringLiteral("KVOL_8") + sep;
    }
    // The switch is read from KVOL.INI in the program folder, whatever nomeArquivo is, because it
    // decides whether a per-user copy is used at all. Only an upper-case "S" turns it on.
    const ArquivoIni local = ArquivoIni::carrega(achaArquivoSemCaixa(program, QStringLiteral("KVOL.INI")));
    const bool terminalServices = local.valor(QStringLiteral("KVOL"), QStringLiteral("TERMINAL_SERVICES")).trimmed() == QLatin1String("S");
    if (!terminalServices || perUser.isEmpty())
        return program;
    if (!QFileInfo::exists(achaArquivoSemCaixa(perUser, nomeArquivo))) {
        if (!QDir().mkpath(perUser))
            return program;
        // Reached only when the user has no such file, so settings already changed in the per-user
        // copy are not overwritten.
        if (!QFile::copy(achaArquivoSemCaixa(program, nomeArquivo), perUser + nomeArquivo))
            return program;
    }
    return QFileInfo::exists(achaArquivoSemCaixa(perUser, nomeArquivo)) ? perUser : program;
}

// The order of the reads matters: servidor, caminhoBaseDados and diretorioServidor serve as
// fallbacks for later keys and must be filled before them.
ConfiguracaoKvol ConfiguracaoKvol::le(const QString &iniPath)
{
    const ArquivoIni ini = ArquivoIni::carrega(iniPath);
    const QString s = QStringLiteral("KVOL");
    auto v = [&](const char *key, const QString &def = {}) { return ini.valor(s, QLatin1String(key), def); };
    ConfiguracaoKvol c;
    c.ano = AnoKvol::de(v("ano"));
    c.dll = v("DLL");
    c.servidor = v("Servidor");
    c.servidorFotos = v("ServidorFOTOS");
    c.servidorTabdef = v("ServidorTABDEF", c.servidor);
    c.soServidor = v("SO_Servidor", QStringLiteral("WINDOWS"));
    c.caminhoBaseDados = v("Caminho_Base_Dados");
    c.caminhoBaseFotos = v("Caminho_Base_Fotos");
    c.diretorioServidor = v("Diretorio_Servidor");
    c.caminhoBaseDadosTabdef = v("Caminho_Base_Dados_TABDEF", rootOf(c.caminhoBaseDados));
    c.diretorioServidorTabdef = v("Diretorio_Servidor_TABDEF");
    // Tested here rather than passed as a default, so that a key present but blank falls back too.
    if (c.diretorioServidorTabdef.trimmed().isEmpty())
        c.diretorioServidorTabdef = c.diretorioServidor;
    c.diretorioServidorFotos = v("Diretorio_Servidor_FOTOS");
    if (c.diretorioServidorFotos.trimmed().isEmpty())
        c.diretorioServidorFotos = c.diretorioServidor;
    c.terminalServices = v("TERMINAL_SERVICES", QStringLiteral("N"));
    return c;
}

QString resolveCaminho(const ConfiguracaoKvol &cfg, const QString &codigoIn)
{
    const QString code = codigoIn.trimmed().toUpper();
    // S separates folders in paths the database server opens, L in paths this machine opens; they
    // differ when a Windows client uses a Linux server or the reverse. Any system but LINUX counts
    // as Windows.
    const QString S = cfg.soServidor.trimmed().toUpper() == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    const QString &L = kL;
    const QString dbRoot = rootOf(cfg.caminhoBaseDados);
    const QString dirRoot = rootOf(cfg.diretorioServidor);
    const QString defRoot = rootOf(cfg.diretorioServidorTabdef);
    // base and dir are joined to folder names as they stand, so the configured values must end in
    // a separator: "C:\KVOL_8\" with year 2024 gives "C:\KVOL_8\ARQ2024\".
    const QString &base = cfg.caminhoBaseDados;
    const QString &dir = cfg.diretorioServidor;
    auto year = [&](int offset) { return QString::number(cfg.ano.exige() + offset); };
    // The photo setting may name the database file itself or its parent folder: "D:\F.FDB" is used
    // as it is, "D:\KVOL_8\" becomes "D:\KVOL_8\FOTOS\KVOLFOTOS.FDB" for a Windows server.
    auto fotoFile = [&]() {
        const QString ext = QFileInfo(cfg.caminhoBaseFotos.trimmed()).suffix().toUpper();
        return ext == QLatin1String("FDB") ? cfg.caminhoBaseFotos
                                           : cfg.caminhoBaseFotos + QStringLiteral("FOTOS") + S + QStringLiteral("KVOLFOTOS.FDB");
    };
    auto created = [](const QString &folder, bool parents) {
        createFolder(folder, parents);
        return folder;
    };

    if (!cfg.servidor.isEmpty()) {
        const QString srv = cfg.servidor + QLatin1Char(':');
        if (code == QLatin1String("D"))
            return dir + "ARQ" + year(0) + L;
        if (code == QLatin1String("DF"))
            return cfg.diretorioServidorFotos + "FOTOS" + L;
        if (code == QLatin1String("B"))
            return srv + base + "ARQ" + year(0) + S;
        if (code == QLatin1String("BF"))
            return cfg.servidorFotos + QLatin1Char(':') + fotoFile();
        if (code == QLatin1String("DS"))
            return dir + "ARQ" + year(1) + L;
        if (code == QLatin1String("BS"))
            return srv + base + "ARQ" + year(1) + S;
        // The digit counts years back: "B3A" in 2024 gives ARQ2021, the same folder as "BA3".
        if (code == QLatin1String("B2A") || code == QLatin1String("B3A") || code == QLatin1String("B4A"))
            return srv + base + "ARQ" + year(-(code.at(1).digitValue())) + S;
        if (code == QLatin1String("TD"))
            return created(ensureEndsWith(defRoot, L) + "TABDEF" + L, true);
        if (code == QLatin1String("TB"))
            return cfg.servidorTabdef + QLatin1Char(':') + ensureEndsWith(cfg.caminhoBaseDadosTabdef, S) + "TABDEF" + S;
        if (code == QLatin1String("BK"))
            return base + "ARQ" + year(0) + S;
        if (code == QLatin1String("BKF"))
            return fotoFile();
        if (code == QLatin1String("BKA"))
            return base + "ARQ" + year(-1) + S;
        if (code == QLatin1String("BKT"))
            return base + "ARQ" + year(0) + S + "TEMP" + S;
        if (code == QLatin1String("BKAD"))
            return created(dir + "ARQ" + year(0) + L + "BCK" + L, true);
        // The folder is created through this machine's path and answered by the database path,
        // which suits a server-side use only while both settings lead to the same place. "TPB"
        // works the same way.
        if (code == QLatin1String("BKAB")) {
            created(dir + "ARQ" + year(0) + L + "BCK" + L, true);
            return base + "ARQ" + year(0) + L + "BCK" + L;
        }
        if (code == QLatin1String("AP"))
            return dir;
        // No parents are made: the year's folder must already exist, or createFolder throws, so a
        // wrong year does not leave a new ARQ folder behind.
        if (code == QLatin1String("TPD"))
            return created(dir + "ARQ" + year(0) + L + "TEMP" + L, false);
        if (code == QLatin1String("TPB")) {
            created(dir + "ARQ" + year(0) + L + "TEMP" + L, false);
            return base + "ARQ" + year(0) + L + "TEMP" + L;
        }
        if (code == QLatin1String("DE"))
            return created(dir + "ARQ" + year(0) + L + "EXPORTA" + L, true);
        if (code == QLatin1String("DI"))
            return created(dir + "ARQ" + year(0) + L + "IMPORTA" + L, true);
        if (code == QLatin1String("RTM"))
            return created(dir + "RTM" + L, false);
        if (code == QLatin1String("EXE"))
            return ensureEndsWith(dirRoot, L);
        if (auto off = yearOffset(code, QStringLiteral("DA"), -1))
            return dir + "ARQ" + year(*off) + L;
        if (auto off = yearOffset(code, QStringLiteral("BA"), -1))
            return srv + base + "ARQ" + year(*off) + S;
        if (auto off = yearOffset(code, QStringLiteral("DS"), 1))
            return dir + "ARQ" + year(*off) + L;
        if (auto off = yearOffset(code, QStringLiteral("BS"), 1))
            return srv + base + "ARQ" + year(*off) + S;
        // With a server, an unknown code gives an empty path, which the caller has to check for.
        return {};
    }

    // Local databases: the server's separator throughout.
    if (code == QLatin1String("B") || code == QLatin1String("D") || code == QLatin1String("BK"))
        return base + "ARQ" + year(0) + S;
    if (code == QLatin1String("B2A") || code == QLatin1String("B3A") || code == QLatin1String("B4A"))
        return base + "ARQ" + year(-(code.at(1).digitValue())) + S;
    if (code == QLatin1String("AP"))
        return base;
    if (code == QLatin1String("BKAD") || code == QLatin1String("BKAB"))
        return created(base + "ARQ" + year(0) + S + "BCK" + S, true);
    if (code == QLatin1String("TPB") || code == QLatin1String("TPD"))
        return created(base + "ARQ" + year(0) + S + "TEMP" + S, false);
    if (code == QLatin1String("DE"))
        return created(base + "ARQ" + year(0) + S + "EXPORTA" + S, true);
    if (code == QLatin1String("DI"))
        return created(base + "ARQ" + year(0) + S + "IMPORTA" + S, true);
    if (code == QLatin1String("RTM"))
        return created(base + "RTM" + S, false);
    if (code == QLatin1String("EXE"))
        return ensureEndsWith(dbRoot, S);
    for (const QString &prefix : {QStringLiteral("BA"), QStringLiteral("DA")})
        if (auto off = yearOffset(code, prefix, -1))
            return base + "ARQ" + year(*off) + S;
    // "TD" and "TB" have no test of their own in the local case: they end here, as does every code
    // not matched above, so no empty path comes back. The folder is not created.
    return ensureEndsWith(dbRoot, S) + "TABDEF" + S;
}

// The INI is read again on every call, so an edited setting counts from the next call on.
QString RetornaCaminho(const QString &codigo)
{
    const QString ini = achaArquivoSemCaixa(PastaIni(QStringLiteral("KVOL.INI")), QStringLiteral("KVOL.INI"));
    return resolveCaminho(ConfiguracaoKvol::le(ini), codigo);
}

bool ExecutaPrograma(const QString &programa, const QStringList &argumentos)
{
    if (programa.trimmed().isEmpty())
        return false;
    // True only says that the program was started; it runs on independently and its exit code is
    // not seen.
    return QProcess::startDetached(programa, argumentos);
}

} // namespace qorva
