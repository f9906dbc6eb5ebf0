#pragma once

// The bimonthly movement file of the trial balance: for every account and
// budget unit the debit and credit movement of each bimester. "BVMOVANT_" +
// year + ".TXT" is this year's, written on demand for next year's import;
// "BVMOVANT.TXT" is last year's, an item of the run, from last year's
// database or from the table loaded from last year's file.

#include "ContextoPAD.h"
#include "Banco.h"
#include "Decimal.h"

#include <QDate>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoBVMOVANT = 180;

// The bounds of bimester b (1 to 6) of a year, both days included; February
// ends on its last day.
std::pair<QDate, QDate> LimitesBimestre(int ano, int b);

// The fourteen sums of one line: the opening entries' debit and credit, then
// the debit and credit of each bimester.
struct MovimentoBimestral {
    Decimal debitoSaldo, creditoSaldo;
    std::array<Decimal, 6> debito{}, credito{};
    MovimentoBimestral &operator+=(const MovimentoBimestral &o);
    bool zerado() const;
};

struct ContaBVMOVANT {
    QString conta, unidade;
    MovimentoBimestral mov;
    int nivel = 0; // 1 to 10 for a synthetic account, 11 for an analytic one
};

// The lines of the movement of exercise `ano` in a database, in file order:
// the synthetic accounts level by level (unit "0000"), then the analytic
// accounts by the budget unit of the entity that made the entry. Lines whose
// fourteen sums are all zero are left out. The entity filter is the run's;
// for the three municipalities whose group also takes entity 4's entries,
// in group mode, code 4 is added to it.
std::vector<ContaBVMOVANT> MovimentoBimestralBase(db::Conexao &db, const ContextoPAD &ctx, int ano);
// The statements those lines come from: the journal summed per entity and
// account (the opening entries and each bimester, on both sides), the chart
// with its level codes, and the entities' budget units.
db::Sql ConsultaDiarioBimestral(const exportacao::FiltroEmpresa &filtro, int ano);
inline const QString kConsultaPlanoBVMOVANT =
    QStringLiteral("SELECT BALCO, TIPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10 FROM CONPLA_TCE ORDER BY BALCO");
inline const QString kConsultaUnidadesBVMOVANT = QStringLiteral("SELECT EMPRESA, TIPO_TCE4 FROM TABEMPRESA");
// The filter those lines use.
exportacao::FiltroEmpresa FiltroBVMOVANT(const ContextoPAD &ctx);

// A record line: account, unit and the twelve bimester amounts, signed.
QString LinhaBVMOVANT(const QString &conta, const QString &unidade, const std::array<Decimal, 12> &valores);

// Writes the file. Opcao 1: "BVMOVANT_" + year + ".TXT" from the current
// database, then the success message. Opcao 2: "BVMOVANT.TXT", from the
// previous year's database in the file form, from QORVA_BVMOVANT in the table
// form. A route that fails shows its message, leaves a finding and a file
// without trailer. True when the route did not fail.
bool BVMOVANT(const ContextoPAD &ctx, ServicosPAD &exp, int Opcao);

} // namespace qorva::pad
