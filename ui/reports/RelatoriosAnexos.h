#pragma once

// The printed annexes: each places its model's rows and totals in the bands
// and captions of its report; nothing is computed here. The header (entity,
// logo, credit) is filled by the caller.

#include "AnexoVereadores.h"
#include "AnexosConstitucionais.h"
#include "Relatorio.h"

namespace qorva::relatorios {

inline const QString kTituloAnexo3 = QStringLiteral("Anexo III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)");
inline const QString kTituloAnexo1 =
    QStringLiteral("Anexo I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)");
inline const QString kTituloAnexo2 = QStringLiteral("Anexo II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB");
inline const QString kTituloAnexo5 = QStringLiteral("ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES");

// relAnexo3.
relatorio::Relatorio RelatorioAnexo3(const AnexoSaude &a, const ParametrosAnexo &p);
// relAnexo1.
relatorio::Relatorio RelatorioAnexo1(const AnexoEnsino1 &a, const ParametrosAnexo &p);
// relAnexo2.
relatorio::Relatorio RelatorioAnexo2(const AnexoEnsino2 &a, const ParametrosAnexo &p);
// relAnexo5.
relatorio::Relatorio RelatorioAnexo5(const AnexoVereadores &a, const ParametrosAnexo &p);

} // namespace qorva::relatorios
