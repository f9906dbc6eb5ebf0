#pragma once

// The fiscal-management annexes that read balances by power (cash, remaining
// payables, guarantees, credit operations), the consolidated debt at the end
// of a period, and the RREO annex of credit operations against capital
// expenditure. Each model runs its statements and works out every total;
// the printed report only places them.

#include "AnexosConstitucionais.h"
#include "Recusavel.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::db {
class Database;
}

namespace qorva::relatorios {

// The power a report covers: the radio item "Filtro Entidade".
enum class Poder { Executivo = 0, Legislativo = 1, Rpps = 2 };

// What follows an entity column: the executive is every entity of a type
// other than 2 (legislative) and 8 (pension fund).
QString CondicaoPoder(Poder p);
// The header's entity label: the client's name for the executive, the first
// legislative or pension-fund entity's name for the others (empty without one).
QString RotuloPoder(db::Database &db, Poder p);
// The cash and financial-investment accounts of a power, over DESCON_DETALHE Z
// and CONPLA_TCE P.
QString ContasCaixaPoder(Poder p);

// A chart account with its balance.
struct LinhaConta {
    QString balco, titco;
    Decimal valor;
};

// RGF annex III, cash availability.
struct LinhaDispCaixa {
    QString foncodigo, balco, titco;
    Decimal total;
};
struct AnexoDispCaixa {
    QString entidade;
    std::vector<LinhaDispCaixa> linhas;
    Decimal total;
};
db::Sql SqlDispCaixa(Poder p);
AnexoDispCaixa CalculaDispCaixa(db::Database &db, Poder p);

// RGF annex VII, remaining payables, as they stand on 31 December of the year.
struct GrupoRepasse {
    int grupo = 0;
    QString nome;
    std::vector<LinhaConta> linhas;
    Decimal total;
};
struct LinhaRestos {
    QString foncodigo;
    Decimal anterior, atual, total;
};
struct GrupoRestos {
    int grupo = 0;
    QString nome;
    std::vector<LinhaRestos> linhas;
    Decimal anterior, atual, total;
};
struct LinhaFonteCaixa {
    QString foncodigo;
    Decimal total;
};
struct AnexoRestos {
    QString entidade;
    QDate data; // the date the payables are computed at
    std::vector<GrupoRepasse> repasse;
    std::vector<GrupoRestos> restos;
    std::vector<LinhaFonteCaixa> disponibilidade;
    Decimal totalDisponibilidade;
};
inline const QString kRepasseAnterior = QStringLiteral("OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ANTERIOR");
inline const QString kRepasseAtual = QStringLiteral("OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ATUAL");
inline const QString kRestosProcessados = QStringLiteral("RESTOS A PAGAR PROCESSADOS");
inline const QString kRestosNaoProcessados = QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS");
db::Sql SqlRepasse(Poder p);
db::Sql SqlRestos(Poder p, const QDate &data);
db::Sql SqlDisponibilidadeFonte(Poder p);
AnexoRestos CalculaRestos(db::Database &db, Poder p, int ano);

// RGF annex V, guarantees and counter-guarantees.
struct ParteGarantia {
    QString nomeGrupo, nomeGrupo1; // "INTERNAS" / "EXTERNAS" and the part's name
    std::vector<LinhaConta> linhas;
};
struct BlocoGarantia {
    std::vector<ParteGarantia> partes; // in account order
    Decimal total;                     // over every part
};
struct AnexoGarantia {
    QString entidade;
    BlocoGarantia garantias, contragarantias;
};
// contra: the counter-guarantees.
db::Sql SqlGarantia(Poder p, bool contra);
AnexoGarantia CalculaGarantia(db::Database &db, Poder p);

// RGF annex VI, credit operations of the whole year.
struct LinhaReceitaOC {
    int tipo = 1; // 1 revenue, 2 "(-) " rows, 3 deductions
    QString codre, nomre;
    Decimal totalrec;
};
struct GrupoOperCredito {
    int grupo = 0;                 // 1 internal, 2 external
    QString nomeGrupo, nomeGrupo1; // of the group's first row
    std::vector<LinhaReceitaOC> linhas;
    Decimal totalI;
};
struct AnexoOperCredito {
    QString entidade;
    std::vector<GrupoOperCredito> receita;
    Decimal totalI; // of both groups
    std::vector<LinhaConta> patrimoniais;
    Decimal totalII, totalIII, totalIV;
    std::vector<LinhaConta> patrimoniaisOutros;
    Decimal totalV;
    std::vector<LinhaReceitaOC> receitaOutros;
    Decimal totalVI, totalVII;
};
db::Sql SqlOperCredito(Poder p, int ano);
db::Sql SqlOperCreditoPatrimoniais(Poder p, int ano, bool outras);
db::Sql SqlOperCreditoOutros(Poder p, int ano);
AnexoOperCredito CalculaOperCredito(db::Database &db, Poder p, int ano);

// RGF annex IV, consolidated net debt at the end of a period.
// The last month of a four-month (1, 2, 3) or half-year (1, 2) period.
int MesFinalDivida(bool semestre, int periodo);
// What the consolidated-debt window asks: the kind of period and its number
// as listed (1 to 3, or 1 to 2 for a half-year; 0 when none is chosen).
struct PedidoDivida {
    bool semestre = false;
    int periodo = 0;
};
// The month the debt is read at, or the message that asks for the period.
Recusavel<int> ValidaDivida(const PedidoDivida &pedido);
// The account lists of the groups, as their prefixes.
const QStringList &PrefixosDividaConsolidada();
const QStringList &PrefixosCaixa();
const QStringList &PrefixosAtivoFinanceiro();
const QStringList &PrefixosOutrasObrigacoes();
struct LinhaDivida {
    QString balco, titco;
    Decimal saldo;
};
struct GrupoDivida {
    int quadro = 0; // 1 debt, 2 cash, 3 other obligations
    QString titulo;
    std::vector<LinhaDivida> linhas;
    Decimal total;
};
struct AnexoDivida {
    QString entidade;
    int mes = 12;
    std::vector<GrupoDivida> grupos; // only the groups with rows
    Decimal totalGrupo1, totalGrupo2, totalGrupo3;
    Decimal totalGeral; // III = I - II
    Decimal totalInsuf; // the negative cash total, else 0
    bool insuficiencia() const { return totalInsuf.isNegative(); }
    Decimal insuficienciaFinanceira() const { return -totalInsuf; }
    Decimal totalInsuficiencia() const { return -totalInsuf + totalGrupo3; }
};
QString TituloQuadroDivida(int quadro);
db::Sql SqlDivida(int mes);
// The net debt from the group totals.
void CalculaTotaisDivida(AnexoDivida &a);
AnexoDivida CalculaDivida(db::Database &db, int mes);

// RREO annex IV, credit operations against capital expenditure.
struct LinhaDespCapital {
    QString catec, nome;
    Decimal valorliq;
};
struct TipoDespCapital {
    QString tipo; // "Despesas de Capital" or "Deduções"
    std::vector<LinhaDespCapital> linhas;
    Decimal subtotal;
};
struct AnexoRREO4 {
    ParametrosAnexo parametros;
    std::vector<TipoDespCapital> despesa;
    Decimal totalI;
    BaseReceitaAnexo receita; // of every entity; TOTAL II is its subtotal
    Decimal totalII;
    Decimal excesso; // TOTAL II - TOTAL I, 0 when negative
};
db::Sql SqlDespesaCapital(const ParametrosAnexo &p);
AnexoRREO4 CalculaRREO4(db::Database &db, const ParametrosAnexo &p);

} // namespace qorva::relatorios
