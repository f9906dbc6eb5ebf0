#pragma once

// A twelve-month annex's catalogue as data, the same for every model of both
// engines: its rows laid out like the printed tables (code, levels, caption,
// kind, print kind) and its sums in the order they are evaluated; the rows an
// engine stores are made from it and the sums evaluated over them here.

#include "Anexo12Meses.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace qorva::anexo {

// One row of a catalogue.
struct LinhaCatalogo {
    int codigo;
    int nivel1, nivel2, nivel3;
    const char *descricao; // exactly as printed, leading and trailing blanks included
    const char *filtro;    // "SQL", "SOMA", "MANUAL" or "MES"
    const char *impressao; // print kind
    // The personnel annex's part, "DESPESA" or "RCL"; the current-net-revenue
    // catalogues leave it out: all their rows are revenue.
    const char *tipoRelatorio = nullptr;
};
using Catalogo = std::vector<LinhaCatalogo>;

// One sum line: its destination and formula ("3+4+5+", "1+2-").
struct FormulaSoma {
    int destino;
    const char *formula;
};
using Somas = std::vector<FormulaSoma>;

// Pieces of a catalogue or of a sum list, one after another.
template <class T>
std::vector<T> Junta(std::initializer_list<const std::vector<T> *> partes)
{
    std::vector<T> v;
    for (const std::vector<T> *p : partes)
        v.insert(v.end(), p->begin(), p->end());
    return v;
}

// The row of catalogue line c with what both engines store alike (levels,
// code, caption, kind, print kind; the month-header row's month numbers for
// reference month mes of year ano); the engine adds its own columns.
template <class Linha>
Linha LinhaDe(const LinhaCatalogo &c, int mes, int ano)
{
    Linha l;
    l.NIVEL_1 = c.nivel1;
    l.NIVEL_2 = c.nivel2;
    l.NIVEL_3 = c.nivel3;
    l.CODIGO = c.codigo;
    l.DESCRICAO = QString::fromUtf8(c.descricao);
    l.FILTRO = QString::fromUtf8(c.filtro);
    if (l.FILTRO == QLatin1String("MES")) {
        const auto n = NumerosMeses(mes, ano);
        for (int k = 1; k <= 12; ++k)
            l.mes(k) = Decimal::deInteiro(n[static_cast<std::size_t>(k - 1)]);
    }
    l.TIPO_IMPRESSAO = QString::fromUtf8(c.impressao);
    return l;
}

// The value columns the sums run over: the twelve months, the total and the
// engine's own column Extra (the allocation, the unprocessed payables).
template <auto Extra>
struct ColunasSoma {
    template <class Linha>
    std::array<Decimal *, 14> operator()(Linha &l) const
    {
        std::array<Decimal *, 14> c{};
        for (int k = 1; k <= 12; ++k)
            c[static_cast<std::size_t>(k - 1)] = &l.mes(k);
        c[12] = &l.TOTAL;
        c[13] = &(l.*Extra);
        return c;
    }
};

// Evaluates the sums in their order over the value columns campos(row)
// points to (see AvaliaFormula).
template <class Linha, class Campos>
void AvaliaSomas(std::vector<Linha> &linhas, const Somas &somas, Campos campos)
{
    for (const FormulaSoma &s : somas)
        AvaliaFormula(linhas, QString::number(s.destino), QString::fromUtf8(s.formula), campos);
}

} // namespace qorva::anexo
