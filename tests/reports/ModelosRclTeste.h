#pragma once

// What the tests of the current-net-revenue line builder share: a context
// for an exercise, layout and state over a list of lines, and a catalogue
// line as the published tables give it.

#include "LinhaRcl.h"

#include <QString>

namespace qorva::test {

inline qorva::rcl::MontagemRcl contexto(int ano, const QString &layout, const QString &uf,
                                        qorva::rcl::LinhasRcl &linhas, const char *mes = "06")
{
    qorva::rcl::MontagemRcl c;
    c.RCL_ANO = ano;
    c.RCL_LAYOUT_STN = *qorva::rcl::LayoutDaLetra(layout);
    c.RCL_UF = uf;
    c.MES = QString::fromLatin1(mes).toInt();
    c.RCL_LINHAS = &linhas;
    return c;
}

struct LinhaEsperada {
    int codigo, n1, n2, n3;
    const char *legenda;
    const char *tipo;
    const char *impressao;
};

} // namespace qorva::test
