#pragma once

// Reading a personnel line's own statement as the engine reads its rows, and
// showing a figure, for the tests that hold the grouped pass against it.

#include "SomasAgrupadas.h"

#include <string>

namespace qorva::test::rgf1 {

// The figure of a statement as the engine reads its rows: month to amount,
// and the first "RE" row; null amounts left out.
inline qorva::rgf1::FiguraAgrupada pelaInstrucao(db::Conexao &db, const db::Sql &s)
{
    qorva::rgf1::FiguraAgrupada f;
    for (const db::Registro &r : db.consulta(s)) {
        if (r.nulo(1))
            continue;
        const QString mes = r.texto(0).trimmed();
        if (mes == QLatin1String("RE")) {
            if (!f.restos)
                f.restos = r.decimal(1);
        } else {
            f.meses.emplace(mes.toInt(), r.decimal(1));
        }
    }
    return f;
}

inline std::string mostra(const qorva::rgf1::FiguraAgrupada &f)
{
    std::string s;
    for (const auto &[k, v] : f.meses)
        s += std::to_string(k) + "=" + v.emTexto() + " ";
    s += "RE=" + (f.restos ? f.restos->emTexto() : std::string("null"));
    return s;
}

} // namespace qorva::test::rgf1
