#pragma once

// A synthetic report and the readers of its outputs, shared by the report
// kit's tests.

#include "Montagem.h"
#include "Relatorio.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qorva::teste {

inline Decimal dec(const char *v) { return Decimal::deTexto(std::string_view(v)); }

inline QByteArray logoPng()
{
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return png;
}

// Title, entity block, two groups with footer sums (the model's), a second
// block, a summary; with rows, 120 detail rows and one negative amount.
inline relatorio::Relatorio relatorioSintetico(bool comLinhas = true)
{
    using namespace relatorio;
    auto valor = [](const char *v) { return Celula::deValor(dec(v)); };
    auto texto = [](const QString &t) { return Celula::deTexto(t); };
    Relatorio r;
    r.titulo = QStringLiteral("DEMONSTRATIVO DE TESTE");
    r.subtitulos = {QStringLiteral("Exercício de 2024")};
    r.entidade = {QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), QStringLiteral("RUA DAS FLORES, 100"),
                  QStringLiteral("CNPJ: 12.345.678/0001-90")};
    r.periodo = QStringLiteral("Período: 01/01/2024 a 31/12/2024");
    r.logo = logoPng();
    r.credito = QStringLiteral("Quombery Sistemas");

    SubRelatorio receitas;
    receitas.titulo = QStringLiteral("RECEITAS");
    receitas.colunas = {Coluna{QStringLiteral("Código"), 1}, Coluna{QStringLiteral("Descrição"), 4},
                        Coluna{QStringLiteral("Valor"), 1.5, Alinhamento::Direita}};
    Grupo a;
    a.cabecalho = Linha{{texto({}), texto(QStringLiteral("Grupo A - Impostos"))}, true};
    Grupo b;
    b.cabecalho = Linha{{texto({}), texto(QStringLiteral("Grupo B - Transferências"))}, true};
    if (comLinhas) {
        for (int i = 1; i <= 60; ++i) {
            a.linhas.push_back(Linha{{texto(QStringLiteral("1.1.%1").arg(i, 3, 10, QLatin1Char('0'))),
                                      texto(QStringLiteral("Item A%1").arg(i, 3, 10, QLatin1Char('0'))),
                                      valor("1234.56")}});
            b.linhas.push_back(Linha{{texto(QStringLiteral("1.7.%1").arg(i, 3, 10, QLatin1Char('0'))),
                                      texto(QStringLiteral("Item B%1").arg(i, 3, 10, QLatin1Char('0'))),
                                      valor(i == 10 ? "-1234.50" : "2000.00")}});
        }
        Linha oculta{{texto({}), texto(QStringLiteral("Linha oculta")), valor("99")}};
        oculta.oculta = true;
        a.linhas.push_back(oculta);
    }
    // 60 x 1.234,56 and 59 x 2.000,00 - 1.234,50
    a.rodape = Linha{{texto({}), texto(QStringLiteral("Total do Grupo A")), valor(comLinhas ? "74073.60" : "0")},
                     true, true};
    b.rodape = Linha{{texto({}), texto(QStringLiteral("Total do Grupo B")), valor(comLinhas ? "116765.50" : "0")},
                     true, true};
    receitas.grupos = {a, b};

    SubRelatorio despesas;
    despesas.titulo = QStringLiteral("DESPESAS");
    despesas.colunas = {Coluna{QStringLiteral("Descrição"), 4}, Coluna{QStringLiteral("Valor"), 1.5},
                        Coluna{QStringLiteral("%"), 1}};
    Grupo d;
    if (comLinhas) {
        d.linhas.push_back(Linha{{texto(QStringLiteral("Pessoal")), valor("1234567.89"),
                                  Celula::dePercentual(dec("25"))}});
        d.linhas.push_back(Linha{{texto(QStringLiteral("Custeio")), valor("-0.004"),
                                  Celula::dePercentual(dec("0"))}});
    }
    despesas.grupos = {d};
    r.secoes = {receitas, despesas};
    r.resumo = {Linha{{texto(QStringLiteral("TOTAL GERAL")), valor(comLinhas ? "190839.10" : "0")}, true}};
    return r;
}

inline QStringList textosDaPagina(const relatorio::PaginaMontada &p)
{
    QStringList t;
    for (const relatorio::ItemMontado &i : p.itens)
        if (i.tipo == relatorio::ItemMontado::Tipo::Texto)
            t << i.texto;
    return t;
}

inline QString textoCompleto(const relatorio::RelatorioMontado &m)
{
    QStringList t;
    for (const auto &p : m.paginas)
        t << textosDaPagina(p);
    return t.join(QLatin1Char('\n'));
}

// Standard output of a command; the test fails when it does not end well.
inline QString executa(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " " << argumentos.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int paginasDoPdf(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(executa("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// pdftotext -layout of the whole file, or of one page (from 1).
inline QString textoDoPdf(const QString &pdf, int pagina = 0)
{
    QStringList a{QStringLiteral("-layout")};
    if (pagina > 0)
        a << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
    return executa("pdftotext", a << pdf << QStringLiteral("-"));
}

// A text without its page labels: a long title wraps beside the label, so
// pdftotext reads the label between the title's lines.
inline QString semNumeroDePagina(const QString &texto)
{
    return QString(texto).remove(QRegularExpression(QStringLiteral("Página \\d+ de \\d+\\s*")));
}

// The parts of a printed text in order, each found after the one before,
// without the page labels. Blanks and line breaks count as one blank: a
// caption wider than the page goes on over the next line.
inline void emOrdem(const QString &original, const QStringList &partes)
{
    // pdftotext gives "fi" as its ligature.
    const QString texto = semNumeroDePagina(QString(original).replace(QChar(0xFB01), QStringLiteral("fi"))).simplified();
    qsizetype de = 0;
    for (const QString &p : partes) {
        const qsizetype i = texto.indexOf(p, de);
        EXPECT_GE(i, 0) << "not found after position " << de << ": " << p.toStdString() << "\n"
                        << texto.toStdString();
        if (i >= 0)
            de = i + p.size();
    }
}

} // namespace qorva::teste
