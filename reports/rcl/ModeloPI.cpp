// The current-net-revenue model of the court's layout for PI: the national
// lines 1 to 28 and the health programmes' revenue, told by the fund links
// of a stored list, as one more deduction.

#include "AnexoRcl.h"
#include "MontaAnexo3.h"

#include <algorithm>

namespace qorva::rcl::modelo_pi {

namespace {

using anexo::Igual;
using anexo::Papel;

// After lines 1 to 28 of the national catalogue: the health programmes'
// deduction, line 30 (printed as a total from 2020) and, in 2020 and 2021,
// lines 31 to 34; the month header closes every year.
// clang-format off
const anexo::Catalogo kSaude = {
    {29, 2, 4, 0, "  Programas com Saúde(Acordão 1.153/2014 TCE-PI) ", "SQL", "1"},
};
const anexo::Catalogo kLinhas2019 = {
    {30, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "1"},
};
// Same row as in 2019 with print style "2".
const anexo::Catalogo kLinhas2020 = {
    {30, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "2"},
};

// In the order they are evaluated.
// After the national sums up to line 1.
const anexo::Somas kSomas = {
    {25, "26+27+28+29+"},
    {30, "1+25-"},
};
// 2020 and 2021 only.
const modelo_nacional::LinhasAjustadas kAjustadas(
    30, "( - ) Transferências obrigatórias da União relativas às emendasindividuais (art. 166-A, § 1º, da CF) (IV) ");

// The outer parentheses keep the OR together when this text is joined to other AND conditions;
// without them the second alternative would escape those conditions.
const char *const kCompensacao = " AND ((Y.CODRE LIKE '1990.03.1.1%') OR ((Y.CODRE LIKE '12%') AND (Y.TIPO = 'CF'))) ";


const std::vector<QString> kTransferencias = {"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%", "1728.01.1.1%",
                                              "1728.01.2.1%", "1718.01.5.1%", "1718.06.1.1%", "1728.01.3.1%",
                                              "1758.01.1.1%"};

const std::vector<LinhaMascaras> &mascaras2019()
{
    static const std::vector<LinhaMascaras> v = {
        {3,  {{"1118.01.1%"}, {}, {}}, {}},
        {4, {{"1118.02.3%"}, {"1118.02.4%"}, {}}, {}},
        {5,  {{"1118.01.4%"}, {}, {}}, {}},
        {6,  {{"1113.03%"}, {}, {}}, {}},
        {7,  {{"11%"},  {"1118.01.1%",   "1118.02.3%",     "1118.02.4%",   "1118.01.4%",   "1113.03%"},    {}},      {}},
        {8,  {{"12%"},  {"1218.03%",     "1218.04%"},      {}},            {{"12%"},       {},             {}}},
        {10, {{"1321%", "1329%"},        {"1321.00.6.1%"}, {}},            {}},
        {11, {{"13%"},  {"1321.00.1.1%", "1321.00.2.1%",   "1321.00.3.1%", "1321.00.4.1%", "1321.00.5.1%", "1329%"}, {}}, {}},
        {12, {{"14%"}, {}, {}}, {}},
        {13, {{"15%"}, {}, {}}, {}},
        {14, {{"16%"}, {}, {}}, {}},
        {16, {{"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%"}, {}, {}}, {}},
        {17, {{"1728.01.1.1%"}, {}, {}}, {}},
        {18, {{"1728.01.2.1%"}, {}, {}}, {}},
        {19, {{"1718.01.5.1%"}, {}, {}}, {}},
        {20, {{"1718.06.1.1%"}, {}, {}}, {}},
        {21, {{"1728.01.3.1%"}, {}, {}}, {}},
        {22, {{"1758.01.1.1%", "1718.09.1.1%"},     {},              {}},            {{"1758.01.1.1%", "1758.01.2%"},       {},              {}}},
        {23, {{"17%"},         Com(kTransferencias, "1718.09.1.1%"), {}},            {{"17%"},         Com(kTransferencias, "1758.01.2%"),   {}}},
        {24, {{"19%",          "2___.__._.2%",      "2___.__._.4%",  "2___.__._.5%", "2___.__._.6%",   "2___.__._.7%",      "2___.__._.8%"}, {}, {}}, {}},
        {26, {{"1218.01%",     "1218.02%"},         {},              {EmpresaTipo8()}},
             {{"1210.04.2.1%", "1210.04.3.1%", "1210.04.4.1%", "1210.04.6.1%", "1210.04.7.1%", "1210.04.8.1%"}, {}, {EmpresaTipo8()}}},
        {27, {{"1990.03%"}, {}, {}}, {}},
    };
    return v;
}

// Line to item of the 2020 item-filter table, 2020 and 2021.
const std::pair<int, int> kItens[] = {
    {3, 1},   {4, 2},   {5, 3},   {6, 4},   {7, 5},   {8, 6},   {10, 7},  {11, 8},  {12, 9},
    {13, 10}, {14, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}, {20, 16}, {21, 17}, {22, 18},
    {23, 19}, {24, 20}, {26, 21}, {27, 22}, {28, 23}, {31, 24}, {33, 25},
};
// clang-format on

PartesLinha partes2019(const MontagemRcl &ctx, int codigoLinha, bool atual)
{
    switch (codigoLinha) {
    case 22:
        // Only the current exercise has separate revenue and deduction masks; the previous one
        // uses the table's second form.
        if (atual)
            return {{}, TDmMontaAnexo3::Condicao({{QStringLiteral("1758.01.1.1%"), QStringLiteral("1718.09.1.1%")}, {}, {}}),
                    TDmMontaAnexo3::DeducaoPadrao(
                        TDmMontaAnexo3::Condicao({{QStringLiteral("1758.01.1.1%"), QStringLiteral("1718.09.1%")}, {}, {}}))};
        break;
    case 27:
        // The previous exercise also counts "12%" codes of type 'CF', which masks alone cannot
        // say; the current one reads "1990.03%".
        if (!atual)
            return PartesLinha::Padrao(QString::fromLatin1(kCompensacao));
        break;
    case 28:
        return {{}, TDmMontaAnexo3::Condicao({{QStringLiteral("95%"), QStringLiteral("97%")}, {}, {}}),
                QStringLiteral(" AND (Y.CODRE LIKE '-1')  ")};
    case 29:
        return PartesLinha::Padrao(TDmMontaAnexo3::Vinculos(atual ? ctx.RCL_FILTRO_PI_NOVO : ctx.RCL_FILTRO_PI_ANTIGO));
    default:
        break;
    }
    // The 2019 lines told by their masks, with the standard deduction.
    const LinhaMascaras *l = Procura(mascaras2019(), codigoLinha);
    // Sum lines such as 25 and 30 end here with empty parts.
    if (!l)
        return {};
    return PartesLinha::Padrao(TDmMontaAnexo3::Condicao(l->doPasso(atual)), codigoLinha == 26 ? QString::fromLatin1(kJoinTabEmpresa) : QString());
}

PartesLinha partes2020(const MontagemRcl &ctx, int codigoLinha, bool atual)
{
    // The current exercise's links serve the previous exercise's months too.
    if (codigoLinha == 29)
        return PartesLinha::Padrao(TDmMontaAnexo3::Vinculos(ctx.RCL_FILTRO_PI_NOVO));
    // The amendment lines are 31 and 33 here, against 30 and 32 in the national model, but read
    // the same items 24 and 25.
    for (const auto &[linha, item] : kItens)
        if (linha == codigoLinha)
            return PartesLinha::DeItem(TDmMontaAnexo3::filtrosComuns2020(ctx, item, atual));
    return {};
}

} // namespace

void SetLinhasPI2019(const MontagemRcl &ctx)
{
    // The national rows come first and unchanged, so a change to Linhas1a28() also changes this
    // model.
    TDmMontaAnexo3::AdicionaLinhas(ctx, {&modelo_nacional::Linhas1a28(), &kSaude, &kLinhas2019, &LinhaMeses()});
}
void SetLinhasPI2020(const MontagemRcl &ctx)
{
    // The adjusted lines are numbered from 30, hence 31 to 34.
    TDmMontaAnexo3::AdicionaLinhas(ctx, {&modelo_nacional::Linhas1a28(), &kSaude, &kLinhas2020, &kAjustadas.linhas(), &LinhaMeses()});
}

void SetSomaPI2019(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::SomaLinhas(ctx, {&modelo_nacional::SomasReceitas(), &kSomas});
}
void SetSomaPI2020(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::SomaLinhas(ctx, {&modelo_nacional::SomasReceitas(), &kSomas, &kAjustadas.somas()});
}

db::Sql GetFiltroPI2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia)
{
    // filtroAnoAtual selects the codes or links, while passada and mesReferencia limit the months.
    return partes2019(ctx, codigoLinha, filtroAnoAtual).ComDotacao(passada, mesReferencia);
}

db::Sql GetFiltroPI2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia)
{
    return partes2020(ctx, codigoLinha, filtroAnoAtual).ComDotacao(passada, mesReferencia);
}

namespace {

// Returned by vinculosSaude as its failure result; an empty text means success.
const QString kMensagemVinculos = QStringLiteral("Por favor, informar os vinculos (Grupo e Código) do PAC/PSF para a "
                                                 "geração do layout do Piauí no ANEXO III - RREO e ANEXO I - RGF.");

// The health programmes' links of the stored file, from both years.
QString vinculosSaude(const ParametrosEstado &p, MontagemRcl &ctx)
{
    // A list that cannot be had is treated as an empty text, so that it ends in the same message
    // as a list without links.
    const FiltroVinculo novo =
        FiltroVinculos(ContasArquivo(p.conexao, kArquivoPI, false, p.pastaPrograma).value_or(QString()));
    if (novo.valores().empty())
        return kMensagemVinculos;
    // Stored before the previous year is examined, so a failure there leaves this filter already
    // set in ctx.
    ctx.RCL_FILTRO_PI_NOVO = novo;
    // Without a previous connection the old filter is left as it was and no message is given.
    if (p.anterior) {
        const FiltroVinculo antigo =
            FiltroVinculos(ContasArquivo(*p.anterior, kArquivoPI, false, p.pastaPrograma).value_or(QString()));
        if (antigo.valores().empty())
            return kMensagemVinculos;
        ctx.RCL_FILTRO_PI_ANTIGO = antigo;
    }
    return {};
}

} // namespace

void CompletaTribunal(ModeloRcl &m, int) { m.passos.push_back(&vinculosSaude); }

} // namespace qorva::rcl::modelo_pi
