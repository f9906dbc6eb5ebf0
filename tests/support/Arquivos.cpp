/*
 * Reads and writes whole files as raw bytes, with no line-ending translation.
 */
#include "Arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qorva::test {

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void escreveArquivo(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    // ASSERT leaves only this function: the calling test goes on, already marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << caminho.toStdString();
    ASSERT_TRUE(f.flush()) << caminho.toStdString();
}

} // namespace qorva::test
