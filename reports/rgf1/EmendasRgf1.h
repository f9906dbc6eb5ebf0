#pragma once

// The revenue conditions of the amendment transfers the personnel limits
// deduct, by exercise, and the statement of their receipts.

#include "ModeloRgf1.h"

#include "Banco.h"

#include <QString>

namespace qorva::rgf1 {

// The revenue condition of the individual amendments of 2019 (item 1718.08,
// received or deducted).
extern const QString kEmendasIndividuais2019;
// The group amendments' condition, the same every year.
extern const QString kEmendasBancada;
// The individual amendments' conditions of each exercise (2020 reads the
// previous year's as 2019 did) and of SP's court layout "N" of 2021.
extern const EmendasIndividuais kEmendas2019;
extern const EmendasIndividuais kEmendas2020;
extern const EmendasIndividuais kEmendas2021;
extern const EmendasIndividuais kEmendasSP2021;
// The receipts of the revenues of condicao in year ano, the months up to
// (comparacao "<=") or from (">=") mes: one sum (VALOR), or with porMes one
// row per month (MES, VALOR).
db::Sql ReceitasDasEmendas(const QString &condicao, const char *comparacao, int mes, int ano, bool porMes);

} // namespace qorva::rgf1
