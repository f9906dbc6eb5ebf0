#pragma once

// The statements the fiscal-responsibility reports compute their figures
// from: revenue bases by annex, revenue by resource source, liquidated
// spending by subfunction, yields, the FUNDEB return, the municipality's
// total revenue and the councillors' pay. Each builder answers the statement
// with its bound values (entity code and dates are never pasted into the
// text); the fiscal year is an argument. Annex codes: "E" education, "S"
// health, "F" FUNDEB, "F60" FUNDEB 60 %, "F60_1" the second FUNDEB 60 % list,
// "OC" credit operations, "D5" the municipality's total revenue. A code a
// builder does not take is a programming error: std::invalid_argument.

#include "Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace qorva::relatorios {

// "  AND <alias>.EMPRESA = ? " with the code bound; empty for an empty code.
// Throws ErroAplicacao for a code that is not a number.
db::Sql getFiltroEntidade(const QString &alias, const QString &entidade);

// The annex's condition on the revenue's origin code Z.CODRENUMERO. For
// "E", "S", "F", "F60" and "F60_1" only from the fiscal year 2019 on; for
// "OC" and "D5" in every year.
QString getFiltroReceita_Anexos(int ano, const QString &anexo);
// The prefixes of that condition, one list per annex code.
QStringList prefixosReceita_Anexos(const QString &anexo);

// Retirement and pension elements; the statement must name DESPES as C.
QString getFiltroGastosComAposentadorias();
// Councillors' pay elements; the statement must name DESPES as C.
QString getFiltroRemuneracaoVereadores();

// Revenue base of an annex ("E", "S", "F", "F60", "OC"): GRUPO, TIPO (1
// revenue, 2 deduction), CODRE, NOMRE, N2, NOME2, FONCODIGO, TOTALREC, PERC.
db::Sql getSQLReceita_Anexos(int ano, const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                             const QString &anexo);
// The same base by resource source ("E", "S", "F", "F60"): GRUPO, TIPO, N2,
// NOME2, FONCODIGO, TOTALREC.
db::Sql getSQLReceitaFonte_Anexos(int ano, const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                                  const QString &anexo);
// Liquidated spending by source and subfunction ("E", "S", "F", "F60",
// "F60_1"): GRUPO, FONCODIGO, SUBFUNCAO, VALORLIQ.
db::Sql getSQLDespesa_Anexos(const QString &entidade, const QDate &dtIni, const QDate &dtFim, const QString &anexo);
// Minus the investment yields of the annex's sources net of their
// deductions ("E", "S", "F"): one row, VALOR.
db::Sql getSQLDespesaLiqComRendimentos(const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                                       const QString &anexo);
// The FUNDEB transfer received plus the FUNDEB deductions: one row, VALOR.
db::Sql getSQLRetornoFUNDEB(const QString &entidade, const QDate &dtIni, const QDate &dtFim);
// The whole municipality's revenue of the period, every entity ("D5"):
// GRUPO, TIPO, TIPO_TITULO, CODRE, NOMRE, TOTALREC.
db::Sql getSQLReceitaTotalMunicipio(int ano, const QDate &dtIni, const QDate &dtFim, const QString &anexo);
// Councillors' pay in the budget ("O") or in unprocessed remaining payables
// ("R"): GRUPO, CATECSUB, NOME, TOTALLIQ.
db::Sql getSQLRemuneracaoVereadoes(const QString &entidade, const QDate &dtIni, const QDate &dtFim,
                                   const QString &tipo);

} // namespace qorva::relatorios
