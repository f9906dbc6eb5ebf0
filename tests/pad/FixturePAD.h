#pragma once

#include "ContextoPAD.h"
#include "GeraPAD.h"
#include "Win1252.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace qorva::test {

// The immutable context of the facts a test arranged, made the one way a
// run's context is made: the validation's outcome, nothing refused.
inline pad::ContextoPAD contextoDe(const pad::RascunhoContextoPAD &fatos)
{
    return pad::ExportacaoPAD::valida({.rascunho = fatos}).contexto.value();
}
// The context the checks' outcome makes; none (an exception) when they refused.
inline pad::ContextoPAD contextoDe(const pad::ValidacaoPAD &verificacao)
{
    return pad::ExportacaoPAD::valida(verificacao).contexto.value();
}

// A run's context as a test assembles it, field by field; it becomes the
// immutable context wherever one is handed over.
struct ContextoDeTeste : pad::RascunhoContextoPAD {
    ContextoDeTeste() = default;
    // A validated context, to be changed in one field or two.
    explicit ContextoDeTeste(const pad::ContextoPAD &c)
        : pad::RascunhoContextoPAD{c.escopo,        c.CNPJ,       c.NOMEENTIDADE, c.FILTRO_EMPRESA,
                                   c.TIPO_ENTIDADE, c.ano,        c.mes,          c.DtIni,
                                   c.DtFim,         c.pastaSaida, c.CaminhoTXTAnt, c.ImpArqAntTabela,
                                   c.parametros}
    {
    }
    operator pad::ContextoPAD() const { return contextoDe(*this); }
    QString caminho(const QString &arquivo) const { return contextoDe(*this).caminho(arquivo); }
    QString caminhoAnt(const QString &arquivo) const { return contextoDe(*this).caminhoAnt(arquivo); }
};

// The record lines of a PAD file on disk, checked against its frame: the
// 118-character header, every record `tamanho` characters long without a line
// break or tab inside, and the trailer counting the records.
inline QStringList registrosPAD(const QString &caminho, int tamanho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    QStringList linhas = deWin1252(f.readAll()).split(QStringLiteral("\r\n"));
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
