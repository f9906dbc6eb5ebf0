#pragma once

// Grouping a file's rows as they come from one sort: the LicitaCon files
// whose statement would drop repeated rows, group and order the groups in
// sorts of their own read their rows ordered on every column once and do
// the rest here, as the rows pass.

#include "Banco.h"
#include "Decimal.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace qorva::licitacon {

// One line's row of a file: each column as the group's first row gives it,
// the summed columns added up over the group (null when every value is), as
// the database's GROUP BY would give them; the generator may set a column
// from the sums (definir). A summed column is read as an amount only: it
// has no text.
class Grupo {
public:
    const QString &texto(int i) const { return textos_[std::size_t(i)]; }
    bool nulo(int i) const { return nulos_[std::size_t(i)]; }
    Decimal decimal(int i) const { return decimais_[std::size_t(i)]; }
    qint64 inteiro(int i) const { return inteiros_[std::size_t(i)]; }
    // The amount of column i: the first of the given columns that is not null, else null.
    void definir(int i, std::initializer_list<int> colunas);

private:
    friend class Agrupamento;
    std::vector<QString> textos_;
    std::vector<bool> nulos_;
    std::vector<Decimal> decimais_;
    std::vector<qint64> inteiros_;
};

// How a file's statement rows become its lines.
struct FormaGrupos {
    int colunas;                     // the file's columns, first in the statement, grouped but the sums
    int colunasConsulta;             // every column of the statement
    std::vector<int> somas;          // the summed columns
    std::vector<int> decimais;       // grouped columns read as amounts
    std::vector<int> inteiros;       // grouped columns read as whole numbers
    bool descartaRepetidas;          // a row equal to the one before on every column is dropped
    std::vector<int> trecho;         // the ordered keys before the sum's place in the file's order
    int ordemSoma = -1;              // the sum that orders a stretch's groups (-1: none, no stretch)
    bool decrescente = false;        // largest first (nulls last), else nulls first
};

// Reads the statement's rows in their order and hands on the file's rows:
// (when asked) a row equal to the one before on every column is dropped (the
// selection's DISTINCT), the rest of a group (equal on every grouped column)
// is added to its first row, and the groups of one stretch (equal on the keys
// that come before the sum in the file's order) are handed on ordered by the
// sum; of equal sums, in the statement's order, which is then the file's
// order on its other grouped columns. Values compare as the database
// compares them: null apart from any value, trailing blanks ignored. Only
// one stretch is held at a time.
class Agrupamento {
public:
    Agrupamento(const FormaGrupos &forma, std::function<void(Grupo &)> entrega);

    void le(const db::LinhaTipada &r);
    // Hands on the last stretch.
    void fim() { fechaTrecho(); }

private:
    enum class Tipo { Desconhecido, Texto, Numero, Data };
    static Tipo tipo(const db::LinhaTipada &r, int c);
    void valor(const db::LinhaTipada &r, int c, std::string &v);
    bool iguais(const std::vector<int> &colunas) const;
    void soma(Grupo &g, const db::LinhaTipada &r) const;
    void fechaTrecho();

    const FormaGrupos &forma_;
    std::function<void(Grupo &)> entrega_;
    std::vector<int> agrupadas_;
    std::vector<Tipo> tipos_;
    std::vector<std::string> valores_, anterior_;
    std::vector<Grupo> trecho_;
};

} // namespace qorva::licitacon
