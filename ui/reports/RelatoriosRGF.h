#pragma once

// The printed fiscal-management annexes and RREO annex IV: each places its
// model's rows and totals in its report; nothing is computed here. The
// header (label or entity, logo, credit) is filled by the caller.

#include "AnexosRGF.h"
#include "Relatorio.h"

namespace qorva::relatorios {

inline const QString kTituloRGF3 = QStringLiteral("ANEXO III - DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA");
inline const QString kTituloRGF7 = QStringLiteral("ANEXO VII - DEMONSTRATIVO DOS RESTOS A PAGAR");
inline const QString kTituloRGF5 =
    QStringLiteral("ANEXO V - DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES");
inline const QString kTituloRGF6 = QStringLiteral("ANEXO VI - DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO");
inline const QString kTituloRGF4 = QStringLiteral("ANEXO IV - DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA");
inline const QString kTituloRREO4 =
    QStringLiteral("ANEXO IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL");

relatorio::Relatorio RelatorioDispCaixa(const AnexoDispCaixa &a);
relatorio::Relatorio RelatorioRestos(const AnexoRestos &a);
relatorio::Relatorio RelatorioGarantia(const AnexoGarantia &a);
relatorio::Relatorio RelatorioOperCredito(const AnexoOperCredito &a);
relatorio::Relatorio RelatorioDivida(const AnexoDivida &a);
relatorio::Relatorio RelatorioRREO4(const AnexoRREO4 &a);

} // namespace qorva::relatorios
