#pragma once

// A report as data: what it prints, not how it is painted. A model fills
// it with its figures (sums included); the layout pass places it on pages
// and every output draws those pages.

#include "Decimal.h"

#include <QByteArray>
#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::relatorio {

enum class TipoCelula { Texto, Valor, Percentual };
enum class Alinhamento { Esquerda, Centro, Direita };

struct Celula {
    TipoCelula tipo = TipoCelula::Texto;
    QString texto;
    Decimal valor;

    static Celula deTexto(const QString &texto) { return {TipoCelula::Texto, texto, {}}; }
    static Celula deValor(const Decimal &valor) { return {TipoCelula::Valor, {}, valor}; }
    static Celula dePercentual(const Decimal &valor) { return {TipoCelula::Percentual, {}, valor}; }
    // The text as printed: amounts "1.234.567,89", percentages with two places.
    QString formatado() const;
};

struct Coluna {
    QString titulo; // "\n" stacks the heading over several lines
    // Share of the body's width, relative to the other columns of its section.
    double largura = 1;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    // Text cells of this column wrap over as many lines as they need, the
    // row growing with them.
    bool quebra = false;
};

struct Linha {
    std::vector<Celula> celulas;
    bool negrito = false;
    bool faixa = false;  // a grey bar behind the row
    bool oculta = false; // kept in the model, not printed
    // The first cell's text takes the whole width and wraps over as many
    // printed lines as it needs (memo text).
    bool quebraTexto = false;

    bool vazia() const { return celulas.empty(); }
};

// Detail rows with an optional header and footer; the footer's sums are the
// model's, the layout never adds anything up.
struct Grupo {
    Linha cabecalho;
    std::vector<Linha> linhas;
    Linha rodape;
    // Starts on a new page rather than being split, when it fits on one.
    bool manterJunto = true;
    // A rule under the group's last row.
    bool traco = false;
};

// A heading over a run of columns (first to last, from 0), printed above
// their own headings with a rule under it.
struct FaixaCabecalho {
    int primeira = 0;
    int ultima = 0;
    QString titulo;
};

// A block with its own columns; a report's blocks print one below the other.
struct SubRelatorio {
    QString titulo; // a caption above its column headings; may be empty
    std::vector<Coluna> colunas;
    std::vector<FaixaCabecalho> faixas;
    std::vector<Grupo> grupos;
    std::vector<Linha> resumo; // after its groups, below a rule
};

struct Entidade {
    QString nome, endereco, cnpj;
};

struct Relatorio {
    QString titulo;         // also the PDF's title and the e-mail's subject
    QStringList subtitulos; // further title lines
    Entidade entidade;
    QString periodo;        // the period line; may be empty
    QStringList complementos; // further lines of the header block, after the period
    QByteArray logo;        // picture bytes; empty or unreadable: no picture
    QString credito;        // the footer's credit label
    bool paisagem = false;
    QMarginsF margens{10, 10, 10, 10}; // millimetres
    double tamanhoFonte = 8;           // points, for the body
    std::vector<SubRelatorio> secoes;
    // The report's summary, after every block, laid out with the last block's columns.
    std::vector<Linha> resumo;
};

// Amount in the form "#,0.00;-#,0.00" with Brazilian separators: "1.234.567,89",
// "-1.234,50"; a value that rounds to zero is "0,00". Never the machine locale.
QString FormataValor(const Decimal &valor);
// Percentage with two places, in the same form.
QString FormataPercentual(const Decimal &valor);

} // namespace qorva::relatorio
