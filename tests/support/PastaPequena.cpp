/*
 * Mounts a size-limited tmpfs over a temporary folder so that a test can meet a disk that is
 * really full or read-only. montada_ records whether the mount worked and decides both the unmount
 * and the remount.
 */
#include "PastaPequena.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qorva::test {

PastaPequena::PastaPequena(int kilobytes)
{
    if (!dir_.isValid())
        return;
    const QByteArray opcoes = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    montada_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, opcoes.constData()) == 0;
}

PastaPequena::~PastaPequena()
{
    // This body runs before dir_ is destroyed, so QTemporaryDir removes the folder only after the
    // detach. MNT_DETACH works even while a file there is open.
    if (montada_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void PastaPequena::enche(const QString &nome) const
{
    const int fd = ::open(QFile::encodeName(caminhoDe(nome)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const QByteArray bloco(4096, 'x');
    // Blocks, then single bytes, until the device takes no more.
    for (qsizetype n = bloco.size(); n > 0; n /= 2)
        while (::write(fd, bloco.constData(), static_cast<size_t>(n)) == n) {
        }
    ::close(fd);
}

bool PastaPequena::somenteLeitura() const
{
    return montada_ &&
           ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace qorva::test
