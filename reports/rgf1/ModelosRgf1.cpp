/*
 * Chooses the model that serves an exercise, state and layout of the personnel-expenditure annex.
 * The table kCelulas gives a context its catalogue, sums and line statements; the Familia tables
 * give a state its RCL lines, limit codes and extra steps. ModelosRgf1 searches kCelulas anew on
 * each call that needs a model, while ModeloDe searches once and joins both tables into a
 * ModeloRgf1 value. Both go through preenchida, so a cell lacking an operation counts as no model.
 * The tables are constants, so no call here depends on an earlier one.
 */
#include "ModelosRgf1.h"

#include "EmendasRgf1.h"
#include "LimitesRgf1.h"
#include "ModeloGO.h"
#include "ModeloNacional.h"
#include "ModeloRoMaPi.h"
#include "ModeloSP.h"
#include "PassosRgf1.h"

namespace qorva::rgf1 {

using rcl::Layout;

// ---- Dispatch ----------------------------------------------------------------

namespace {

// clang-format off
// Any court layout: "N", or SP's "X".
const std::optional<Layout> kTribunal;

// An exercise, layout and state match one row at most, so the search order does not change the
// answer; keep it so when adding a row. The strings name the operations, but the pointers are what
// gets called, and the two can differ: SP in 2020 under "N" is labelled SetSomaSP2020 and calls
// SetSomaSP2019. Rows may share functions across years: GO in 2021 runs the catalogue and filter
// of 2020.
const std::vector<CelulaModelo> kCelulas = {
    {2019, Layout::Stn,         "*",  "GetFiltroSTN2019",       "SetLinhasSTN2019",       "SetSomaSTN2019",
     &modelo_nacional::GetFiltroSTN2019, &modelo_nacional::SetLinhasSTN2019, &modelo_nacional::SetSomaSTN2019},
    {2019, kTribunal,           "SP", "GetFiltroSP2019",        "SetLinhasSP2019",        "SetSomaSP2019",
     &modelo_sp::GetFiltroSP2019, &modelo_sp::SetLinhasSP2019, &modelo_sp::SetSomaSP2019},
    {2019, kTribunal,           "RO", "GetFiltroRO2019",        "SetLinhasRO2019",        "SetSomaRO2019",
     &modelo_ro_ma_pi::GetFiltroRO2019, &modelo_ro_ma_pi::SetLinhasRO2019, &modelo_ro_ma_pi::SetSomaRO2019},
    {2019, kTribunal,           "GO", "GetFiltroGO2019",        "SetLinhasGO2019",        "SetSomaGO",
     &modelo_go::GetFiltroGO2019, &modelo_go::SetLinhasGO2019, &modelo_go::SetSomaGO},
    {2019, kTribunal,           "PI", "GetFiltroPI2019",        "SetLinhasPI2019",        "SetSomaPI",
     &modelo_ro_ma_pi::GetFiltroPI2019, &modelo_ro_ma_pi::SetLinhasPI2019, &modelo_ro_ma_pi::SetSomaPI},
    {2019, kTribunal,           "MA", "GetFiltroMA2019",        "SetLinhasMA2019",        "SetSomaMA",
     &modelo_ro_ma_pi::GetFiltroMA2019, &modelo_ro_ma_pi::SetLinhasMA2019, &modelo_ro_ma_pi::SetSomaMA},
    {2019, kTribunal,           "RS", "GetFiltroRS2019",        "SetLinhasRS2019",        "SetSomaRS",
     &modelo_rs::GetFiltroRS2019, &modelo_rs::SetLinhasRS2019, &modelo_rs::SetSomaRS},
    {2020, Layout::Stn,         "*",  "GetFiltroSTN2020",       "SetLinhasSTN2020",       "SetSomaSTN2019",
     &modelo_nacional::GetFiltroSTN2020, &modelo_nacional::SetLinhasSTN2020, &modelo_nacional::SetSomaSTN2019},
    {2020, Layout::Tribunal,    "SP", "GetFiltroSP2020",        "SetLinhasSP2020",        "SetSomaSP2020",
     &modelo_sp::GetFiltroSP2020, &modelo_sp::SetLinhasSP2020, &modelo_sp::SetSomaSP2019},
    {2020, Layout::TribunalX,   "SP", "GetFiltroSP2020LayoutX", "SetLinhasSP2020LayoutX", "SetSomaSP2020LayoutX",
     &modelo_sp::GetFiltroSP2020LayoutX, &modelo_sp::SetLinhasSP2020LayoutX, &modelo_sp::SetSomaSP2020LayoutX},
    {2020, kTribunal,           "RO", "GetFiltroRO2020",        "SetLinhasRO2020",        "SetSomaRO2019",
     &modelo_ro_ma_pi::GetFiltroRO2020, &modelo_ro_ma_pi::SetLinhasRO2020, &modelo_ro_ma_pi::SetSomaRO2019},
    {2020, kTribunal,           "GO", "GetFiltroGO2020",        "SetLinhasGO2020",        "SetSomaGO",
     &modelo_go::GetFiltroGO2020, &modelo_go::SetLinhasGO2020, &modelo_go::SetSomaGO},
    {2020, kTribunal,           "PI", "GetFiltroPI2020",        "SetLinhasPI2020",        "SetSomaPI",
     &modelo_ro_ma_pi::GetFiltroPI2020, &modelo_ro_ma_pi::SetLinhasPI2020, &modelo_ro_ma_pi::SetSomaPI},
    {2020, kTribunal,           "MA", "GetFiltroMA2020",        "SetLinhasMA2020",        "SetSomaMA",
     &modelo_ro_ma_pi::GetFiltroMA2020, &modelo_ro_ma_pi::SetLinhasMA2020, &modelo_ro_ma_pi::SetSomaMA},
    {2020, kTribunal,           "RS", "GetFiltroRS2020",        "SetLinhasRS2020",        "SetSomaRS",
     &modelo_rs::GetFiltroRS2020, &modelo_rs::SetLinhasRS2020, &modelo_rs::SetSomaRS},
    {2021, Layout::Stn,         "*",  "GetFiltroSTN2021",       "SetLinhasSTN2021",       "SetSomaSTN2021",
     &modelo_nacional::GetFiltroSTN2021, &modelo_nacional::SetLinhasSTN2021, &modelo_nacional::SetSomaSTN2021},
    {2021, kTribunal,           "SP", "GetFiltroSP2021",        "SetLinhasSP2021",        "SetSomaSP2021",
     &modelo_sp::GetFiltroSP2021, &modelo_sp::SetLinhasSP2021, &modelo_sp::SetSomaSP2019},
    {2021, kTribunal,           "RO", "GetFiltroRO2021",        "SetLinhasRO2020",        "SetSomaRO2021",
     &modelo_ro_ma_pi::GetFiltroRO2021, &modelo_ro_ma_pi::SetLinhasRO2020, &modelo_ro_ma_pi::SetSomaRO2021},
    {2021, kTribunal,           "GO", "GetFiltroGO2020",        "SetLinhasGO2020",        "SetSomaGO",
     &modelo_go::GetFiltroGO2020, &modelo_go::SetLinhasGO2020, &modelo_go::SetSomaGO},
    {2021, kTribunal,           "PI", "GetFiltroPI2020",        "SetLinhasPI2020",        "SetSomaPI",
     &modelo_ro_ma_pi::GetFiltroPI2020, &modelo_ro_ma_pi::SetLinhasPI2020, &modelo_ro_ma_pi::SetSomaPI},
    {2021, kTribunal,           "MA", "GetFiltroMA2020",        "SetLinhasMA2020",        "SetSomaMA",
     &modelo_ro_ma_pi::GetFiltroMA2020, &modelo_ro_ma_pi::SetLinhasMA2020, &modelo_ro_ma_pi::SetSomaMA},
    {2021, kTribunal,           "RS", "GetFiltroRS2021",        "SetLinhasRS2020",        "SetSomaRS",
     &modelo_rs::GetFiltroRS2021, &modelo_rs::SetLinhasRS2020, &modelo_rs::SetSomaRS},
};
// clang-format on

bool serve(const CelulaModelo &c, const ContextoMontagem &ctx)
{
    if (c.ano != ctx.RGF_ANO)
        return false;
    // The national layout is the same for every state.
    const bool nacional = ctx.RGF_LAYOUT_STN == Layout::Stn;
    // Settles the cases where either side is national: both must be. An unset cell layout compares
    // unequal to Stn, so kTribunal rows count as court rows and a national context skips them
    // whatever its state.
    if (nacional || c.layout == Layout::Stn)
        return nacional && c.layout == Layout::Stn;
    // Both sides are court layouts here. An unset cell layout takes "N" and "X" alike, so RO in
    // 2020 gets the same cell under either; SP in 2020 has a row for each and must match exactly.
    return ctx.RGF_UF == QLatin1String(c.uf) && (!c.layout || *c.layout == ctx.RGF_LAYOUT_STN);
}

// A cell missing one of its three operations gives nullptr, just as no cell does, so callers may
// use all three pointers after a single null check.
const CelulaModelo *preenchida(const ContextoMontagem &ctx)
{
    const CelulaModelo *c = ModelosRgf1::CelulaDe(ctx);
    return c && c->fnFiltro && c->fnCatalogo && c->fnSomas ? c : nullptr;
}

} // namespace

namespace {

// What a state's court layout, or the national layout, holds beside its
// builder: by exercise where the catalogues of 2019 and of 2020 on differ.
struct Familia {
    const char *uf; // "*": the national layout of any state
    // The RCL line can move between exercises: SP's is 15 in 2019, 19 in 2020 and 15 again in
    // 2021.
    int linhaRcl2019, linhaRcl2020, linhaRcl2021;
    rcl::Layout layoutRcl;
    const char *linhaTransferencia;
    const char *linhaTransferenciaBancada;
    const char *nomeLimites;
    RotinaLimites rotinaLimites;
    BaseLimites base; // without an adjusted line in the catalogue
    // None may be null, since ModeloDe dereferences the one for its exercise. Where the codes did
    // not change, the pointer is repeated, as &kSTN2020 is for 2021.
    const CodigosLimites *codigos2019, *codigos2020, *codigos2021;
    // Layout "N" only.
    PassoEstadual passoFlags;
    // Has the same type as passoFlags, so swapping the two in the tables below would still
    // compile: RO fills the other one and PI fills this one.
    PassoEstadual passoVinculos;
    bool (*oculta)(const ContextoMontagem &, int);
    // The court's own amendments from 2021 on, in layout "N" (null: the national ones).
    const EmendasIndividuais *emendas2021 = nullptr;
    // The court's catalogue has no month-header row.
    bool semCabecalhoMeses = false;
};

// clang-format off
const CodigosLimites kSTN2019  = {17, 18, 0,  19, 16, 20, 21, 22, 23};
const CodigosLimites kSTN2020  = {17, 18, 19, 20, 16, 21, 22, 23, 24};
const CodigosLimites kRO2019   = {20, 21, 0,  22, 19, 23, 24, 25, 26};
const CodigosLimites kRO2020   = {20, 21, 22, 23, 19, 24, 25, 26, 27};
const CodigosLimites kMAPI2019 = {18, 19, 0,  20, 17, 21, 22, 23, 24};
const CodigosLimites kMAPI2020 = {18, 19, 20, 21, 17, 22, 23, 24, 25};
const CodigosLimites kSP2021   = {19, 20, 21, 22, 18, 23, 24, 25, 26};
const CodigosLimites kSP       = {19, 0,  0,  0,  18, 20, 21, 22, 23};
const CodigosLimites kGO       = {11, 0,  0,  0,  10, 12, 13, 14, 15};
// Codes are matched to fields by position, not by size: the last three run down, 64, 63, 62, where
// the other tables climb. Do not sort them.
const CodigosLimites kRS       = {60, 0,  0,  0,  35, 61, 64, 63, 62};

// Kept apart from kTribunais because the layout alone selects it; its "*" is not compared with the
// state.
const Familia kNacional =
    {"*",  29, 29, 29, Layout::Stn,      "18", "19",  "CALCULA_LIMITES_STN", &CALCULA_LIMITES, BaseLimites::Ajustada,
     &kSTN2019,  &kSTN2020,  &kSTN2020,  nullptr, nullptr, nullptr};
// One row per state, shared by its court layouts. MA takes its RCL under Layout::Stn although its
// annex is a court one. RS writes out a null emendas2021 just to reach the last field,
// semCabecalhoMeses.
const Familia kTribunais[] = {
    {"SP", 15, 19, 15, Layout::Tribunal, "12", "13",  "CALCULA_LIMITES_SP",  &CALCULA_LIMITES, BaseLimites::Entregue,
     &kSP,       &kSP,       &kSP2021,   nullptr, nullptr, nullptr, &kEmendasSP2021},
    {"RO", 31, 31, 31, Layout::Tribunal, "12", "13",  "CALCULA_LIMITES_RO",  &CALCULA_LIMITES, BaseLimites::Ajustada,
     &kRO2019,   &kRO2020,   &kRO2020,   &PARAMETROS_RO, nullptr, &modelo_ro_ma_pi::LinhaOcultaRO},
    {"GO", 27, 27, 27, Layout::Tribunal, "21", " 22", "CALCULA_LIMITES_GO",  &CALCULA_LIMITES, BaseLimites::Lida,
     &kGO,       &kGO,       &kGO,       nullptr, nullptr, nullptr},
    {"PI", 30, 30, 30, Layout::Tribunal, "19", "20",  "CALCULA_LIMITES_PI",  &CALCULA_LIMITES, BaseLimites::Ajustada,
     &kMAPI2019, &kMAPI2020, &kMAPI2020, nullptr, &PARAMETROS_PI, nullptr},
    {"MA", 29, 29, 29, Layout::Stn,      "19", "20",  "CALCULA_LIMITES_MA",  &CALCULA_LIMITES, BaseLimites::Ajustada,
     &kMAPI2019, &kMAPI2020, &kMAPI2020, nullptr, nullptr, nullptr},
    {"RS", 52, 52, 52, Layout::Tribunal, "12", "13",  "CALCULA_LIMITES_RS",  &CALCULA_LIMITES_RS, BaseLimites::Ajustada,
     &kRS,       &kRS,       &kRS,       nullptr, nullptr, nullptr, nullptr, true},
};
// clang-format on

} // namespace

// Needs a row in both tables: a state added to kCelulas alone would still give nullopt here for
// its court layout, while TemModelo answered true.
std::optional<ModeloRgf1> ModeloDe(int ano, const QString &uf, Layout layout)
{
    // Sets just the three fields that serve reads; the rest of the context plays no part in the
    // choice.
    ContextoMontagem ctx;
    ctx.RGF_ANO = ano;
    ctx.RGF_UF = uf;
    ctx.RGF_LAYOUT_STN = layout;
    const CelulaModelo *c = preenchida(ctx);
    if (!c)
        return std::nullopt;
    const bool nacional = layout == Layout::Stn;
    const Familia *f = nacional ? &kNacional : nullptr;
    for (const Familia &t : kTribunais)
        if (!nacional && uf == QLatin1String(t.uf))
            f = &t;
    if (!f)
        return std::nullopt;
    const bool n = layout == Layout::Tribunal;
    ModeloRgf1 m;
    m.ano = ano;
    m.uf = uf;
    m.layout = layout;
    m.fnCatalogo = c->fnCatalogo;
    m.fnSomas = c->fnSomas;
    m.fnFiltro = c->fnFiltro;
    // The last branch stands for 2021, because preenchida has already refused an exercise that
    // kCelulas lacks. A new exercise needs its own branch here and in the codes and amendments
    // below, or it silently takes the values of 2021.
    m.linhaRcl = ano == 2019 ? f->linhaRcl2019 : ano == 2020 ? f->linhaRcl2020 : f->linhaRcl2021;
    m.layoutRcl = f->layoutRcl;
    // SP's layout "X" keeps its typed rows under "N".
    m.layoutDigitado = nacional ? Layout::Stn : Layout::Tribunal;
    m.linhaTransferencia = QString::fromLatin1(f->linhaTransferencia);
    m.linhaTransferenciaBancada = QString::fromLatin1(f->linhaTransferenciaBancada);
    m.nomeLimites = f->nomeLimites;
    m.rotinaLimites = f->rotinaLimites;
    m.codigos = *(ano == 2019 ? f->codigos2019 : ano == 2020 ? f->codigos2020 : f->codigos2021);
    // An adjusted line in the catalogue overrides the family's base. SP's family says Entregue,
    // but kSP2021 has no 0 among its codes, so SP in 2021 gets Ajustada.
    m.base = m.codigos.rclAjustada ? BaseLimites::Ajustada : f->base;
    m.emendas = ano == 2019 ? kEmendas2019 : ano == 2020 ? kEmendas2020 : kEmendas2021;
    // Replaces the national amendments set just above. Under "X" n is false, so they stay, and the
    // state steps and hidden lines below are left null as well.
    if (n && ano == 2021 && f->emendas2021)
        m.emendas = *f->emendas2021;
    m.passoFlags = n ? f->passoFlags : nullptr;
    m.passoVinculos = n ? f->passoVinculos : nullptr;
    // True for both court layouts, unlike the steps above, which need "N".
    m.mesReferencia = !nacional;
    // The conference tables' share divides the expenditure total the limits
    // take the DTP from: a fixed 16 named a detail line (RS's removals) in the
    // court layouts whose total sits elsewhere.
    m.linhaDtp = m.codigos.despesa;
    m.oculta = n ? f->oculta : nullptr;
    m.dozeMeses = !f->semCabecalhoMeses;
    return m;
}

const std::vector<CelulaModelo> &ModelosRgf1::Celulas() { return kCelulas; }

// The pointer leads into the static table, so it stays valid and must not be freed. The cell may
// still lack operations; preenchida is what checks them.
const CelulaModelo *ModelosRgf1::CelulaDe(const ContextoMontagem &ctx)
{
    for (const CelulaModelo &c : kCelulas)
        if (serve(c, ctx))
            return &c;
    return nullptr;
}

bool ModelosRgf1::TemModelo(const ContextoMontagem &ctx) { return preenchida(ctx) != nullptr; }

QString ModelosRgf1::MensagemSemModelo(const ContextoMontagem &ctx)
{
    return QStringLiteral("Não há modelo do Demonstrativo da Despesa com Pessoal para o exercício ") +
           QString::number(ctx.RGF_ANO) + QStringLiteral(", estado ") + ctx.RGF_UF + QStringLiteral(" e layout ") +
           rcl::LetraLayout(ctx.RGF_LAYOUT_STN) + QLatin1Char('.');
}

// The rows keep the catalogue's order and carry the month, year and entity of ctx, so the context
// must be complete here, not just the fields that select the cell.
LinhasRgf1 ModelosRgf1::SetLinhasRelatorio(const ContextoMontagem &ctx)
{
    LinhasRgf1 linhas;
    if (const CelulaModelo *c = preenchida(ctx))
        for (const LinhaCatalogo &l : c->fnCatalogo())
            TDmMontaAnexoRgf1::AdicionaLinha(ctx, linhas, l);
    return linhas;
}

std::optional<db::Sql> ModelosRgf1::GetFiltro(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual,
                                                    rcl::Passada passada, int mesReferencia)
{
    // Checked before the search, so a bad month throws even where the answer would have been
    // nullopt.
    rcl::ConfereMes(mesReferencia);
    const CelulaModelo *c = preenchida(ctx);
    if (!c)
        return std::nullopt;
    // Hands on the statement alone and drops the grouping data of the InstrucaoLinha;
    // ModeloRgf1::filtro returns it whole.
    return c->fnFiltro(ctx, codigoLinha, filtroAnoAtual, passada, mesReferencia).sql;
}

namespace {

using ColunasRgf1 = anexo::ColunasSoma<&LinhaRgf1::RNPROC>;

} // namespace

void ModelosRgf1::SetSomaLinhas(const ContextoMontagem &ctx, LinhasRgf1 &linhas)
{
    // Without a model the rows stay as they were. The formulas work on the rows given, so the
    // detail lines must have their figures before this call.
    if (const CelulaModelo *c = preenchida(ctx))
        anexo::AvaliaSomas(linhas, c->fnSomas(), ColunasRgf1{});
}

} // namespace qorva::rgf1
