#pragma once

#include <QString>
#include <QTemporaryDir>

namespace qorva::test {

// A folder on a file system of its own of a few kilobytes (a tmpfs mounted
// for the test and unmounted after it): a disk that really fills. Mounting
// needs root and a system that allows it; a test without it is skipped
// (montada() false).
class PastaPequena {
public:
    explicit PastaPequena(int kilobytes);
    ~PastaPequena();
    PastaPequena(const PastaPequena &) = delete;
    PastaPequena &operator=(const PastaPequena &) = delete;

    bool montada() const { return montada_; }
    QString caminho() const { return dir_.path(); }
    QString caminhoDe(const QString &nome) const { return dir_.filePath(nome); }
    // Fills what is left of the file system with a file of that name.
    void enche(const QString &nome) const;
    // Mounts it again read-only: its files can be read, never written. True
    // when it worked.
    bool somenteLeitura() const;

private:
    QTemporaryDir dir_;
    bool montada_ = false;
};

} // namespace qorva::test
