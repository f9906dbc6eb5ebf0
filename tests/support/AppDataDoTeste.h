#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qorva::test {

// The user's own folder (APPDATA: the settings file, the save dialogs'
// folders) for as long as the object lives: a temporary folder of the
// test's, and the variable as it was afterwards. Declared before the windows
// and data modules of a fixture, it outlives them, so that what they save
// on closing lands in the test's folder.
class AppDataDoTeste {
public:
    AppDataDoTeste() : antes_(qgetenv("APPDATA")) { qputenv("APPDATA", dir_.path().toLocal8Bit()); }
    ~AppDataDoTeste() { qputenv("APPDATA", antes_); }
    AppDataDoTeste(const AppDataDoTeste &) = delete;
    AppDataDoTeste &operator=(const AppDataDoTeste &) = delete;

    QString caminho() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray antes_;
};

} // namespace qorva::test
