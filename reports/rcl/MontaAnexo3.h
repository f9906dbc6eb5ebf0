#pragma once

// The line builder of the current-net-revenue annex: which model applies
// (exercise, layout, state), the rows its catalogue becomes, the statement of
// each computed line and the sum lines. It keeps nothing: every operation
// reads the context the engine hands it.

#include "Anexo12Meses.h"
#include "Catalogo.h"
#include "CondicaoSql.h"
#include "LinhaRcl.h"
#include "ModeloRcl.h"

#include <QString>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace qorva::rcl {

// A list of revenue-code masks (an OR), the masks excepted from it (each an
// AND NOT) and the groups on other columns that restrict it (each an AND).
struct Mascaras {
    std::vector<QString> mascaras;
    std::vector<QString> exceto;
    std::vector<anexo::Grupo> restricoes;
    bool vazia() const { return mascaras.empty() && exceto.empty() && restricoes.empty(); }
};

// A line told by its masks: the current exercise's and the previous one's
// (empty: the current form serves both passes).
struct LinhaMascaras {
    int codigo;
    Mascaras atual;
    Mascaras anterior;
    // The masks of the current pass (passoAtual) or of the previous one.
    const Mascaras &doPasso(bool passoAtual) const { return passoAtual || anterior.vazia() ? atual : anterior; }
};
// Line codigo of v; nullptr when v does not tell it.
const LinhaMascaras *Procura(const std::vector<LinhaMascaras> &v, int codigo);
// The mask list v with one more.
std::vector<QString> Com(std::vector<QString> v, const char *mais);

// The join, revenue and deduction parts of a line's statement.
struct PartesLinha {
    db::Sql join;
    db::Sql receita;
    db::Sql deducao;
    // The revenue part with the standard deduction over it.
    static PartesLinha Padrao(const db::Sql &receita, const db::Sql &join = {});
    // What an item of the item-filter tables sets.
    static PartesLinha DeItem(const FiltroItem &f);
    // The statement with allocation of these parts.
    db::Sql ComDotacao(Passada passada, int mesReferencia) const;
};

struct TDmMontaAnexo3 {
    // True when a model exists for the context's exercise, layout and state.
    static bool TemModelo(const MontagemRcl &ctx);

    // Appends the model's catalogue to ctx.RCL_LINHAS (nothing without a model).
    static void SetLinhasRelatorio(const MontagemRcl &ctx);
    // The statement of a computed line; empty without a model. passada and
    // mesReferencia: the months it sums; a month outside 1 to 13 throws
    // std::invalid_argument.
    // Link lists come as bound values, so a statement is an Sql value.
    static db::Sql GetFiltro(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                             int mesReferencia);
    // Evaluates the model's sum lines in ctx.RCL_LINHAS.
    static void SetSomaLinhas(const MontagemRcl &ctx);
    // The revenue entries of month mes that count in the current net revenue.
    static db::Sql retornaRclFiltro(int mes);

    // Appends the rows of a model's catalogue, piece after piece, to ctx.RCL_LINHAS.
    static void AdicionaLinhas(const MontagemRcl &ctx, std::initializer_list<const anexo::Catalogo *> partes);
    // Sets line codigo to the value of the formula ("50+51-").
    static void SomaLinha(LinhasRcl &linhas, const QString &codigo, const QString &formula);
    // Evaluates a model's sums over ctx.RCL_LINHAS, piece after piece, each in its order.
    static void SomaLinhas(const MontagemRcl &ctx, std::initializer_list<const anexo::Somas *> partes);
    // The (line, formula) pairs the model's sums evaluate, in their order;
    // the sums run on a scratch copy of the catalogue.
    static std::vector<std::pair<QString, QString>> FormulasDe(const MontagemRcl &ctx);
    // Month and four-digit year of each column, MES1 .. MES12, run together
    // (62021 for June 2021); MES12 is the reference month of year ano.
    static std::array<qint64, 12> NumerosMeses(int mesReferencia, int ano);

    // The two standard statements, from their join, revenue and deduction parts.
    static db::Sql InstrucaoSimples(const db::Sql &join, const db::Sql &receita, const db::Sql &deducao,
                                    Passada passada, int mesReferencia);
    static db::Sql InstrucaoComDotacao(const db::Sql &join, const db::Sql &receita, const db::Sql &deducao,
                                       Passada passada, int mesReferencia);
    // The standard deduction part of a revenue part.
    static QString DeducaoPadrao(const QString &receita);
    static db::Sql DeducaoPadrao(const db::Sql &receita);
    // A part written on alias Y rewritten on alias X (the deducted ficha,
    // the allocation-change subquery); its bound values stay as they are.
    static db::Sql ParaX(const db::Sql &parte);
    // A fund-link condition; one never set by the engine matches nothing.
    static db::Sql Vinculos(const FiltroVinculo &f);
    // " AND (...) " of a mask list on campo; empty for an empty list.
    static QString Condicao(const Mascaras &m, const QString &campo = QStringLiteral("Y.CODRE"));

    // The item-filter tables (items 1 to 25; any other item sets nothing).
    static FiltroItem filtrosComuns2020(const MontagemRcl &ctx, int item, bool anoAtual);
    static FiltroItem filtrosComuns2021(const MontagemRcl &ctx, int item, bool anoAtual);
};

// The court's layout for RS (2019, 2020 and 2021).
// Lines read only for the pension fund's units: the join to the unit table
// and the condition on the unit's type.
extern const char *const kJoinTabEmpresa;
const anexo::Grupo &EmpresaTipo8();
// The month header row that closes the national layout's catalogue and the
// court's layouts of RO and PI.
const anexo::Catalogo &LinhaMeses();

namespace modelo_rs {
void SetLinhasRS2019(const MontagemRcl &ctx);
void SetLinhasRS2020(const MontagemRcl &ctx);
void SetSomaRS2019(const MontagemRcl &ctx);
void SetSomaRS2020(const MontagemRcl &ctx);
db::Sql GetFiltroRS2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
db::Sql GetFiltroRS2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
db::Sql GetFiltroRS2021(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
// The FUNDEB-loss statement of line 51.
db::Sql InstrucaoPerdaFundeb(Passada passada, int mesReferencia);
// The court's RS print: the FUNDEB loss shown as the amount V adds.
void CompletaTribunal(ModeloRcl &m, int ano);
} // namespace modelo_rs

// The national treasury's layout, any state (2019, 2020 and 2021).
namespace modelo_nacional {
void SetLinhasSTN2019(const MontagemRcl &ctx);
void SetLinhasSTN2020(const MontagemRcl &ctx);
void SetLinhasSTN2021(const MontagemRcl &ctx);
void SetSomaSTN2019(const MontagemRcl &ctx);
void SetSomaSTN2020(const MontagemRcl &ctx);
void SetSomaSTN2021(const MontagemRcl &ctx);
db::Sql GetFiltroSTN2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                         int mesReferencia);
db::Sql GetFiltroSTN2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                         int mesReferencia);
// Lines 1 to 28 of the catalogue, which the court's layouts of RO and PI
// begin with, and the sums over them up to line 1 (revenue), theirs too.
const anexo::Catalogo &Linhas1a28();
const anexo::Somas &SomasReceitas();
// The lines of 2020 and 2021 that adjust the net revenue of line rcl for the
// amendment transfers, with their sums: rcl + 1 the individual amendments
// (their caption as the state's court spells it), rcl + 2 the revenue for
// the debt limits, rcl + 3 the group amendments, rcl + 4 the revenue for the
// personnel limits. The national layout, RO's and PI's share them.
class LinhasAjustadas {
public:
    LinhasAjustadas(int rcl, const char *individuais);
    LinhasAjustadas(const LinhasAjustadas &) = delete;
    LinhasAjustadas &operator=(const LinhasAjustadas &) = delete;
    const anexo::Catalogo &linhas() const { return linhas_; }
    const anexo::Somas &somas() const { return somas_; }

private:
    std::array<std::string, 2> formulas_; // what somas_ points to
    anexo::Catalogo linhas_;
    anexo::Somas somas_;
};
db::Sql GetFiltroSTN2021(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                         int mesReferencia);
} // namespace modelo_nacional

// The court's layout for SP (2019; 2020 and 2021 share catalogue, sums and statements).
namespace modelo_sp {
void SetLinhasSP2019(const MontagemRcl &ctx);
void SetLinhasSP2020(const MontagemRcl &ctx);
void SetSomaSP2019(const MontagemRcl &ctx);
void SetSomaSP2020(const MontagemRcl &ctx);
db::Sql GetFiltroSP2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
// The pass flag is not read: one statement for both passes.
db::Sql GetFiltroSP2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
db::Sql GetFiltroSP2021(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
// The court's layout: line 13 (2019) or 14 negated, the total printed alone
// and wider, the sums as bands.
void CompletaTribunal(ModeloRcl &m, int ano);
} // namespace modelo_sp

// The court's layout for RO (2019; 2020 and 2021 share catalogue and sums).
namespace modelo_ro {
void SetLinhasRO2019(const MontagemRcl &ctx);
void SetLinhasRO2020(const MontagemRcl &ctx);
void SetSomaRO2019(const MontagemRcl &ctx);
void SetSomaRO2020(const MontagemRcl &ctx);
db::Sql GetFiltroRO2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
db::Sql GetFiltroRO2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
db::Sql GetFiltroRO2021(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
// The PACS/PSF personnel expenditure (category 3.1) of the months, fund
// condition f on the expenditure ficha Y; an allocation row with MES empty.
db::Sql InstrucaoPacs(const db::Sql &f, Passada passada, int mesReferencia);
// The court's layout: the report flags (and, in 2019, the PACS/PSF links of
// the stored list of the previous year) read, lines 29 and 30 left out of the
// print by their flags.
void CompletaTribunal(ModeloRcl &m, int ano);
// Any layout: the servers' contributions kept when the state's flag says so.
void Completa(ModeloRcl &m, int ano);
} // namespace modelo_ro

// The court's layout for GO (2019; 2020 and 2021 share catalogue, sums and statements).
namespace modelo_go {
void SetLinhasGO2019(const MontagemRcl &ctx);
void SetLinhasGO2020(const MontagemRcl &ctx);
void SetSomaGO2019(const MontagemRcl &ctx);
void SetSomaGO2020(const MontagemRcl &ctx);
db::Sql GetFiltroGO2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
db::Sql GetFiltroGO2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
// The court's layout: line 26 negated.
void CompletaTribunal(ModeloRcl &m, int ano);
} // namespace modelo_go

// The court's layout for PI (2019; 2020 and 2021 share catalogue, sums and statements).
namespace modelo_pi {
void SetLinhasPI2019(const MontagemRcl &ctx);
void SetLinhasPI2020(const MontagemRcl &ctx);
void SetSomaPI2019(const MontagemRcl &ctx);
void SetSomaPI2020(const MontagemRcl &ctx);
db::Sql GetFiltroPI2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
db::Sql GetFiltroPI2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia);
// The court's layout: the health programmes' links of both years read from
// the stored link file, the run refused without them.
void CompletaTribunal(ModeloRcl &m, int ano);
} // namespace modelo_pi

} // namespace qorva::rcl
