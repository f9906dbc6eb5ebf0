#pragma once

#include "Win1252.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace qorva::test {

// The record lines of a PAD file on disk, checked against its frame: the
// 118-character header, every record `tamanho` characters long without a line
// break or tab inside, and the trailer counting the records.
inline QStringList registrosPAD(const QString &caminho, int tamanho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    QStringList linhas = fromWin1252(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas.first().size(), 118);
    const QString fim = linhas.takeLast();
    linhas.removeFirst();
    EXPECT_EQ(fim, QStringLiteral("FINALIZADOR") + QString::number(linhas.size()).rightJustified(10, '0'));
    for (const QString &l : linhas) {
        EXPECT_EQ(l.size(), tamanho) << caminho.toStdString() << ": " << l.toStdString();
        EXPECT_FALSE(l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\t')));
    }
    return linhas;
}

} // namespace qorva::test
