#pragma once

// A report model as plain text, for the tools' --texto: every printed cell in
// the order it prints, each as the report formats it, with the header and the
// rows' marks. Unlike a PDF's text it depends on no font, so a test can keep
// it as a golden file.

#include "Relatorio.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace qorva::linha {

inline QString textoDaLinha(const relatorio::Linha &l)
{
    QStringList celulas;
    for (const relatorio::Celula &c : l.celulas)
        celulas << c.formatado();
    QString marcas;
    if (l.negrito)
        marcas += QLatin1Char('N');
    if (l.faixa)
        marcas += QLatin1Char('F');
    if (l.quebraTexto)
        marcas += QLatin1Char('Q');
    return QStringLiteral("[%1] %2").arg(marcas, celulas.join(QStringLiteral(" | ")));
}

inline void acrescentaLinhas(QStringList &texto, const QString &rotulo, const std::vector<relatorio::Linha> &linhas)
{
    for (const relatorio::Linha &l : linhas)
        if (!l.oculta)
            texto << rotulo + textoDaLinha(l);
}

inline QString textoDoRelatorio(const relatorio::Relatorio &r)
{
    QStringList t;
    t << QStringLiteral("título: ") + r.titulo;
    for (const QString &s : r.subtitulos)
        t << QStringLiteral("subtítulo: ") + s;
    t << QStringLiteral("entidade: %1 | %2 | %3").arg(r.entidade.nome, r.entidade.endereco, r.entidade.cnpj);
    t << QStringLiteral("período: ") + r.periodo;
    for (const QString &s : r.complementos)
        t << QStringLiteral("complemento: ") + s;
    t << QStringLiteral("crédito: ") + r.credito;
    t << QStringLiteral("página: %1, fonte %2").arg(r.paisagem ? QStringLiteral("paisagem") : QStringLiteral("retrato"))
             .arg(r.tamanhoFonte);
    for (const relatorio::SubRelatorio &s : r.secoes) {
        t << QString() << QStringLiteral("== seção: ") + s.titulo;
        QStringList colunas;
        for (const relatorio::Coluna &c : s.colunas)
            colunas << QString(c.titulo).replace(QLatin1Char('\n'), QLatin1Char('/'));
        t << QStringLiteral("colunas: ") + colunas.join(QStringLiteral(" | "));
        for (const relatorio::FaixaCabecalho &f : s.faixas)
            t << QStringLiteral("faixa %1-%2: %3").arg(f.primeira).arg(f.ultima).arg(f.titulo);
        for (const relatorio::Grupo &g : s.grupos) {
            t << QStringLiteral("-- grupo");
            if (!g.cabecalho.vazia() && !g.cabecalho.oculta)
                t << QStringLiteral("cabeçalho ") + textoDaLinha(g.cabecalho);
            acrescentaLinhas(t, QString(), g.linhas);
            if (!g.rodape.vazia() && !g.rodape.oculta)
                t << QStringLiteral("rodapé ") + textoDaLinha(g.rodape);
        }
        acrescentaLinhas(t, QStringLiteral("resumo "), s.resumo);
    }
    acrescentaLinhas(t, QStringLiteral("resumo do relatório "), r.resumo);
    return t.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Writes the report's text in UTF-8; false when the file cannot be written.
inline bool gravaTextoDoRelatorio(const relatorio::Relatorio &r, const QString &arquivo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(textoDoRelatorio(r).toUtf8());
    return f.commit();
}

} // namespace qorva::linha
