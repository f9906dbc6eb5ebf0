#pragma once

// The constitutional indices of health (annex III) and education (annexes I
// and II): each model runs its statements and works out every total and
// percentage; the printed report only places them.

#include "CabecalhoRelatorio.h"
#include "Decimal.h"
#include "Recusavel.h"
#include "Sql.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qorva::db {
class Conexao;
}

namespace qorva::relatorios {

// What a simple annex window hands its model.
struct ParametrosAnexo {
    QString entidade; // code as typed; blank: every entity
    QDate dtIni, dtFim;
    int ano = 0; // the fiscal year
};

// A blank date becomes the first (start) or the last (end) day of the fiscal year.
ParametrosAnexo PeriodoDoAnexo(const QString &entidade, const QDate &dtIni, const QDate &dtFim, int ano);
// Why a period typed in an annex window cannot run, naming its field ("De:"
// or "Até:"): a date outside the fiscal year, a start after the end. Blank
// dates (invalid QDate) are the year's first and last day and always fit.
struct ErroPeriodo {
    bool noFim = false; // the field to correct: "Até:" rather than "De:"
    QString mensagem;
};
std::optional<ErroPeriodo> ConferePeriodo(const QDate &dtIni, const QDate &dtFim, int ano);
// "Período de dd/mm/yyyy a dd/mm/yyyy".
QString TextoPeriodo(const QDate &dtIni, const QDate &dtFim);
// Blank (every entity) or a whole number: what may reach a statement.
bool CodigoEntidadeValido(const QString &entidade);
inline const QString kCodigoEntidadeInvalido = QStringLiteral("Código de entidade inválido!");

// What a simple annex window asks: the entity, the period and the fiscal year.
struct PedidoAnexo {
    std::optional<qint64> entidade; // its code; none: every entity
    QDate dtIni, dtFim;             // a null date: the fiscal year's first (start) or last (end) day
    int ano = 0;                    // the fiscal year
};
// The request's fields a refusal names (Recusavel::campo).
enum CampoPedidoAnexo { kCampoEntidade = 0, kCampoInicio = 1, kCampoFim = 2 };

// A period request checked, with its blank dates filled and its entity
// looked up. Made only by valida; never changes.
class ContextoAnexo {
public:
    const PedidoAnexo &pedido() const { return pedido_; }
    int ano() const { return pedido_.ano; }
    // What the statements read: the code as text, the dates filled.
    const ParametrosAnexo &parametros() const { return parametros_; }
    // The entity's name, CNPJ and address; empty with none asked or one not registered.
    const EntidadeAnexo &entidade() const { return entidade_; }

private:
    friend Recusavel<ContextoAnexo> valida(db::Conexao &conexao, const PedidoAnexo &pedido);
    ContextoAnexo(PedidoAnexo pedido, ParametrosAnexo parametros, EntidadeAnexo entidade)
        : pedido_(std::move(pedido)), parametros_(std::move(parametros)), entidade_(std::move(entidade))
    {
    }
    PedidoAnexo pedido_;
    ParametrosAnexo parametros_;
    EntidadeAnexo entidade_;
};

// The request checked once: a negative code is refused as one that is not
// a number (kCodigoEntidadeInvalido), a period as ConferePeriodo refuses it;
// the refusal names its field. Looks the entity up in TABEMPRESA of conexao.
Recusavel<ContextoAnexo> valida(db::Conexao &conexao, const PedidoAnexo &pedido);

// What an annex's run uses besides its context.
struct ServicosAnexo {
    db::Conexao &conexao; // the current exercise's database
    // The previous year's database, or nullptr when it does not open; asked
    // only by the FUNDEB annex. Unset: there is none.
    std::function<db::Conexao *()> anterior;
};

// "Valor / base x 100" to two places; 0 when the base is 0.
Decimal PercentualSobre(const Decimal &valor, const Decimal &base);

struct LinhaReceitaAnexo {
    int tipo = 1; // 1 revenue, 2 deduction
    QString codre, nomre, n2, nome2, foncodigo;
    Decimal totalrec, perc;
};
// The revenue base from the accounts: SUBTOTAL (the 100 % figure) and the
// annex's share of it (TOTAL I, or the 60 % base of the FUNDEB).
struct BaseReceitaAnexo {
    std::vector<LinhaReceitaAnexo> linhas;
    Decimal subtotal, parcela;
};

struct LinhaFonteAnexo {
    int tipo = 1;
    QString n2, nome2, foncodigo;
    Decimal totalrec;
};
struct ReceitaFonteAnexo {
    std::vector<LinhaFonteAnexo> linhas;
    Decimal total;
};

struct LinhaDespesaAnexo {
    QString foncodigo, subfuncao;
    Decimal valorliq;
};
struct DespesaAnexo {
    std::vector<LinhaDespesaAnexo> linhas;
    Decimal total;
};

BaseReceitaAnexo LeBaseReceita(db::Conexao &db, const ParametrosAnexo &p, const QString &anexo);
ReceitaFonteAnexo LeReceitaFonte(db::Conexao &db, const ParametrosAnexo &p, const QString &anexo);
DespesaAnexo LeDespesa(db::Conexao &db, const ParametrosAnexo &p, const QString &anexo);

// Retirement and pension spending of the health function on the health
// source, negated: one row, VALORLIQ. No remaining-payables condition.
db::Sql SqlGastosAposentadorias(const ParametrosAnexo &p);

// Annex III, ASPS.
struct AnexoSaude {
    BaseReceitaAnexo receita;    // SUBTOTAL; TOTAL I (15 %)
    ReceitaFonteAnexo receitaFonte; // TOTAL II
    DespesaAnexo despesa;        // SUBTOTAL I
    Decimal gastosAposen;        // retirement and pension spending, negative
    Decimal despLiqRendiASPS;    // spending paid with the yields, negative
    Decimal subtotalII, subtotalIII, valorAplicado, percentual;
};
AnexoSaude CalculaAnexoSaude(const ContextoAnexo &ctx, const ServicosAnexo &servicos);

// What follows SUBTOTAL I in both education annexes.
struct DeducoesEnsino {
    Decimal retornoFundeb; // received minus contributed
    QString rotuloFundeb;  // by the sign of the return
    Decimal linhaFundeb;   // minus the return
    Decimal despLiqRendim; // spending paid with the yields, negative
    Decimal subtotalII, subtotalIII, valorAplicado, percentual;
};
inline const QString kRotuloPlusFundeb = QStringLiteral("(-) Despesa liquidada com recursos do PLUS do FUNDEB");
inline const QString kRotuloPerdaFundeb = QStringLiteral("(+) Perda com o FUNDEB");

// Annex I, MDE+FUNDEB.
struct AnexoEnsino1 {
    BaseReceitaAnexo receita; // SUBTOTAL; TOTAL I (25 %)
    ReceitaFonteAnexo receitaFonte;
    DespesaAnexo despesa;
    DeducoesEnsino deducoes;
};
AnexoEnsino1 CalculaAnexoEnsino1(const ContextoAnexo &ctx, const ServicosAnexo &servicos);

// Annex II, FUNDEB.
struct AnexoEnsino2 {
    BaseReceitaAnexo receita; // SUBTOTAL; TOTAL I (20 %)
    ReceitaFonteAnexo receitaFonte;
    DespesaAnexo despesa;
    DeducoesEnsino deducoes;
    BaseReceitaAnexo receita60; // TOTAL IV; the 60 % base
    DespesaAnexo despesa60;     // TOTAL V (teachers' pay)
    Decimal percentual60;       // TOTAL V over TOTAL IV
    // The whole previous year, read on its own database.
    int anoAnterior = 0;
    Decimal retornoFundebAnt; // kept only above 0
    Decimal despLiqRendimAnt;
    Decimal rendimentosAnt; // minus the yields spending
    Decimal plusAnt;
    Decimal totalVI, limite; // limite: 5 % of TOTAL VI
    DespesaAnexo despesaSuperavit; // TOTAL VII
};
// Without the previous year's database (servicos.anterior) that block shows zeros.
AnexoEnsino2 CalculaAnexoEnsino2(const ContextoAnexo &ctx, const ServicosAnexo &servicos);

} // namespace qorva::relatorios
