#pragma once

// The fiscal-management annexes that read balances by power (cash, remaining
// payables, guarantees, credit operations), the consolidated debt at the end
// of a period, and the RREO annex of credit operations against capital
// expenditure. Each model runs its statements and works out every total;
// the printed report only places them.

#include "AnexosConstitucionais.h"
#include "Periodicidade.h"
#include "Recusavel.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::db {
class Conexao;
}

namespace qorva::relatorios {

// The power a report covers: the radio item "Filtro Entidade".
enum class Poder { Executivo = 0, Legislativo = 1, Rpps = 2 };

// What follows an entity column: the executive is every entity of a type
// other than 2 (legislative) and 8 (pension fund).
QString CondicaoPoder(Poder p);
// The header's entity label: the client's name for the executive, the first
// legislative or pension-fund entity's name for the others (empty without one).
QString RotuloPoder(db::Conexao &db, Poder p);
// The cash and financial-investment accounts of a power, over DESCON_DETALHE Z
// and CONPLA_TCE P.
QString ContasCaixaPoder(Poder p);

// What a window of the annexes by power asks: the power and the fiscal year.
struct PedidoPoder {
    Poder poder = Poder::Executivo;
    int ano = 0;
};

// A power request with the header's label read. Made only by valida; never changes.
class ContextoPoder {
public:
    Poder poder() const { return pedido_.poder; }
    int ano() const { return pedido_.ano; }
    // RotuloPoder of the power.
    const QString &entidade() const { return entidade_; }

private:
    friend Recusavel<ContextoPoder> valida(db::Conexao &conexao, const PedidoPoder &pedido);
    ContextoPoder(PedidoPoder pedido, QString entidade) : pedido_(pedido), entidade_(std::move(entidade)) {}
    PedidoPoder pedido_;
    QString entidade_;
};

// Every power may run: the request is never refused. Reads the power's
// label of conexao.
Recusavel<ContextoPoder> valida(db::Conexao &conexao, const PedidoPoder &pedido);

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
AnexoDispCaixa CalculaDispCaixa(const ContextoPoder &ctx, const ServicosAnexo &servicos);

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
AnexoRestos CalculaRestos(const ContextoPoder &ctx, const ServicosAnexo &servicos);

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
AnexoGarantia CalculaGarantia(const ContextoPoder &ctx, const ServicosAnexo &servicos);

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
AnexoOperCredito CalculaOperCredito(const ContextoPoder &ctx, const ServicosAnexo &servicos);

// RGF annex IV, consolidated net debt at the end of a period (MesFinalDivida).
// What the consolidated-debt window asks: the kind of period and its number
// as listed (1 to 3, or 1 to 2 for a half-year; 0 when none is chosen).
struct PedidoDivida {
    Periodicidade periodicidade = Periodicidade::Quadrimestre;
    int periodo = 0;
};
// A debt request with the month it is read at and the header's label. Made
// only by valida; never changes.
class ContextoDivida {
public:
    const PedidoDivida &pedido() const { return pedido_; }
    int mes() const { return mes_; }
    // The executive's label (RotuloPoder).
    const QString &entidade() const { return entidade_; }

private:
    friend Recusavel<ContextoDivida> valida(db::Conexao &conexao, const PedidoDivida &pedido);
    ContextoDivida(PedidoDivida pedido, int mes, QString entidade)
        : pedido_(pedido), mes_(mes), entidade_(std::move(entidade))
    {
    }
    PedidoDivida pedido_;
    int mes_;
    QString entidade_;
};
// The request checked: a period outside the kind's list is refused with the
// message that asks for it. Reads the executive's label of conexao.
Recusavel<ContextoDivida> valida(db::Conexao &conexao, const PedidoDivida &pedido);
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
    bool insuficiencia() const { return totalInsuf.negativo(); }
    Decimal insuficienciaFinanceira() const { return -totalInsuf; }
    Decimal totalInsuficiencia() const { return -totalInsuf + totalGrupo3; }
};
QString TituloQuadroDivida(int quadro);
db::Sql SqlDivida(int mes);
// The net debt from the group totals.
void CalculaTotaisDivida(AnexoDivida &a);
AnexoDivida CalculaDivida(const ContextoDivida &ctx, const ServicosAnexo &servicos);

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
AnexoRREO4 CalculaRREO4(const ContextoAnexo &ctx, const ServicosAnexo &servicos);

} // namespace qorva::relatorios
