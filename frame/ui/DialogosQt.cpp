/*
 * Gives Qt's dialogs their Portuguese texts and the folder chooser a starting folder that exists.
 * EscolhePasta passes the field's text through pastaInicial; carregaTraducaoQt stands apart and
 * expects the application object to exist.
 */
#include "DialogosQt.h"

#include "Configuracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace qorva {

bool carregaTraducaoQt()
{
    // Set only after a successful load, so a failed call can be repeated and a successful one
    // installs a single translator.
    static QTranslator *traducao = nullptr;
    if (traducao)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

QString pastaInicial(const QString &campo)
{
    const QString texto = QDir::fromNativeSeparators(campo.trimmed());
    if (texto.isEmpty())
        return {};
    // The suite writes folders as Windows would: their case may differ here.
    QString pasta = QDir::cleanPath(findPathNoCase(QDir(texto).absolutePath()));
    while (!pasta.isEmpty()) {
        if (QFileInfo(pasta).isDir())
            return pasta;
        const QString pai = QFileInfo(pasta).path();
        // A root is its own parent, which ends the climb.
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
