#pragma once

#include "Relatorio.h"
#include "ListaErros.h"

#include <QString>

namespace qorva::exportacao {

inline const QString kTituloRelErros = QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS");

// The printed problem list of both export windows as a report: A4 portrait, 6.35 mm margins; on
// every page the title, "Página n de m", the client's logo, the entity's
// name, address and CNPJ, "Exercício:" and the caption "Erro:", then the
// error memo's text flowing over as many pages as it needs, and a rule at
// the foot.
relatorio::Relatorio RelatorioErros(const CabecalhoRelErros &cabecalho, const QString &erros);

} // namespace qorva::exportacao
