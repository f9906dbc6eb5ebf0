#include "DialogosQt.h"

#include "ErroAplicacao.h"
#include "Configuracao.h"
#include "ArquivoIni.h"
#include "PastaUsuario.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace qorva {

namespace {

// The C library's categories the user's environment chose, taken before the
// environment is made Brazilian for Qt.
std::vector<std::pair<int, std::string>> &locaisDoUsuario()
{
    static std::vector<std::pair<int, std::string>> l;
    return l;
}

// Texts of the file dialogs that Qt's pt_BR translation does not carry.
class TraducaoComplementar : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char *, const char *> textos[] = {
            {"Folder", "Pasta"},   {"File", "Arquivo"},       {"Drive", "Unidade"},
            {"Shortcut", "Atalho"}, {"Unknown", "Desconhecido"},
        };
        for (const auto &[ingles, portugues] : textos)
            if (qstrcmp(texto, ingles) == 0)
                return QString::fromUtf8(portugues);
        return {};
    }
};

const QString kSecao = QStringLiteral("QORVA");

QString chavePasta(const QString &tipo) { return QStringLiteral("PASTA_") + tipo; }

} // namespace

void preparaLocalBrasileiro()
{
    auto &usuario = locaisDoUsuario();
    usuario.clear();
    for (const int categoria : {LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY, LC_MESSAGES}) {
        const char *local = std::setlocale(categoria, "");
        usuario.emplace_back(categoria, local ? local : "C");
        std::setlocale(categoria, "C");
    }
    // LC_ALL wins over every other variable, LANGUAGE over it for Qt's languages.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    qputenv("LANGUAGE", "pt_BR");
}

void adotaPortugues()
{
    // The application object gave the C library the Brazilian settings too;
    // what the program writes and reads through it stays as it always was.
    for (const auto &[categoria, local] : locaisDoUsuario())
        std::setlocale(categoria, local.c_str());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    carregaTraducaoQt();
}

bool carregaTraducaoQt()
{
    static QTranslator *traducao = nullptr;
    if (traducao)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Installed last, asked first.
    QCoreApplication::installTranslator(new TraducaoComplementar(QCoreApplication::instance()));
    traducao = t;
    return true;
}

QString pastaDoTipo(const QString &tipo)
{
    const QString pasta = QDir::fromNativeSeparators(
        ArquivoIni::carrega(exportacao::arquivoQorvaParam()).valor(kSecao, chavePasta(tipo)).trimmed());
    return !pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : QString();
}

void lembraPastaDoTipo(const QString &tipo, const QString &pasta)
{
    const QString arquivo = exportacao::arquivoQorvaParam();
    try {
        ArquivoIni ini = ArquivoIni::carrega(arquivo);
        ini.defineValor(kSecao, chavePasta(tipo), QDir::toNativeSeparators(pasta));
        ini.grava(arquivo);
    } catch (const ErroAplicacao &) {
        // Only the next dialog's starting folder is lost.
    }
}

QString pastaInicial(const QString &campo)
{
    const QString texto = QDir::fromNativeSeparators(campo.trimmed());
    if (texto.isEmpty())
        return {};
    // The suite writes folders as Windows would: their case may differ here.
    QString pasta = QDir::cleanPath(achaCaminhoSemCaixa(QDir(texto).absolutePath()));
    while (!pasta.isEmpty()) {
        if (QFileInfo(pasta).isDir())
            return pasta;
        const QString pai = QFileInfo(pasta).path();
        if (pai == pasta)
            break;
        pasta = pai;
    }
    return {};
}

QString EscolhePasta(QWidget *pai, const QString &atual)
{
    return QFileDialog::getExistingDirectory(pai, QStringLiteral("Selecione a pasta"), pastaInicial(atual));
}

} // namespace qorva
