// The current-net-revenue model of the court's layout for RO: the national
// lines 1 to 28 and two more deductions the state's court admits, the income
// tax withheld from active staff and the PACS/PSF programmes.

#include "AnexoRcl.h"
#include "MontaAnexo3.h"

#include <algorithm>

namespace qorva::rcl::modelo_ro {

namespace {

using anexo::Igual;
using anexo::Papel;

// After lines 1 to 28 of the national catalogue: the two deductions of the
// state's court and line 31, then in 2020 and 2021 lines 32 to 35; the month
// header closes every year.
// clang-format off
const anexo::Catalogo kDeducoes = {
    {29, 2, 4, 0, "  Rec. do IRRF Pessoal ativo (Parecer Prévio nº056/2002/TCE-RO) ", "SQL",  "1"},
    {30, 2, 5, 0, "  Rec. do PACS/PSF (Parecer Prévio nº177/2003/TCE-RO) ",           "SQL",  "1"},
    {31, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ",                               "SOMA", "1"},
};

// In the order they are evaluated, after the national sums up to line 1.
const anexo::Somas kSomas = {
    {25, "26+27+28+29+30+"},
    {31, "1+25-"},
};
// 2020 and 2021 only.
const modelo_nacional::LinhasAjustadas kAjustadas(
    31, "( - ) Transferências obrigatórias da União relativas às emendasindividuais (art. 166-A, § 1º, da CF) (IV) ");

const char *const kNenhuma = " AND (Y.CODRE LIKE '-1%') ";
const char *const kFontesPacs = " AND (Y.FONCODIGO IN ('07','27','28')) AND (Y.FONRO IN (9, 10, 11)) ";
const char *const kCompensacao = " AND ((Y.CODRE LIKE '1990.03.1.1%') OR ((Y.CODRE LIKE '12%') AND (Y.TIPO = 'CF'))) ";


// The lines of 2019 that are masks with the standard deduction.
const std::vector<LinhaMascaras> &mascaras2019()
{
    static const std::vector<LinhaMascaras> v = {
        {3,  {{"1118.01.1%"}, {}, {}}, {}},
        {4, {{"1118.02.3%"}, {"1118.02.4%"}, {}}, {}},
        {5,  {{"1118.01.4%"}, {}, {}}, {}},
        {6,  {{"1113.03%"}, {}, {}}, {}},
        {7, {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03%"}, {}}, {}},
        {10, {{"132%"}, {}, {}}, {}},
        {11, {{"13%"}, {"132%"}, {}}, {}},
        {12, {{"14%"}, {}, {}}, {}},
        {13, {{"15%"}, {}, {}}, {}},
        {14, {{"16%"}, {}, {}}, {}},
        {16, {{"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%"}, {}, {}}, {}},
        {17, {{"1728.01.1.1%"}, {}, {}}, {}},
        {18, {{"1728.01.2.1%"}, {}, {}}, {}},
        {19, {{"1718.01.5.1%"}, {}, {}}, {}},
        {20, {{"1718.06.1.1%"}, {}, {}}, {}},
        {21, {{"1728.01.3.1%"}, {}, {}}, {}},
        {23, {{"17%"}, {"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%", "1728.01.1.1%", "1728.01.2.1%", "1718.01.5.1%",
                        "1718.06.1.1%", "1728.01.3.1%", "1758.01.1.1%", "1718.09.1%"}, {}}, {}},
        {24, {{"19%"}, {}, {}}, {}},
        {26, {{"1218.01%", "1218.02%"}, {}, {EmpresaTipo8()}},
             {{"1210.04.2%", "1210.04.3%", "1210.04.4%", "1210.04.6%", "1210.04.7%", "1210.04.8%"}, {}, {EmpresaTipo8()}}},
    };
    return v;
}

// The lines of 2020 and 2021 with their own masks (the others read items).
const std::vector<LinhaMascaras> &mascaras2020()
{
    static const std::vector<LinhaMascaras> v = {
        {6,  {{"1113.03%"}, {}, {}}, {}},
        {7, {{"11%"}, {"1118.01.1%", "1118.02.3%", "1118.02.4%", "1118.01.4%", "1113.03%"}, {}}, {}},
        {10, {{"132%"}, {}, {}}, {}},
        {11, {{"13%"},         {"132%"},       {}},             {}},
        {16, {{"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%"}, {},  {}}, {}},
        {22, {{"1758.01.1%",   "1718.09.1%"},  {},              {}}, {}},
        {23, {{"17%"}, {"1718.01.2%", "1718.01.3%", "1718.01.4%", "1728.01.1%", "1728.01.2%", "1718.01.5%",
                        "1718.06.1%", "1728.01.3%", "1758.01.1%", "1718.09.1%"}, {}},
             {{"17%"}, {"1718.01.2.1%", "1718.01.3.1%", "1718.01.4.1%", "1728.01.1.1%", "1728.01.2.1%", "1718.01.5.1%",
                        "1718.06.1.1%", "1728.01.3.1%", "1758.01.1%", "1718.09.1%"}, {}}},
        {24, {{"19%"}, {}, {}}, {}},
    };
    return v;
}

// Line to item of the item-filter tables, 2020 and 2021.
const std::pair<int, int> kItens[] = {
    {3, 1},   {4, 2},   {5, 3},   {8, 6},   {12, 9},  {13, 10}, {14, 11}, {17, 13}, {18, 14},
    {19, 15}, {20, 16}, {21, 17}, {26, 21}, {28, 23}, {32, 24}, {34, 25},
};
// clang-format on

PartesLinha nenhuma() { return {{}, QString::fromLatin1(kNenhuma), QString::fromLatin1(kNenhuma)}; }

enum class Ano { A2019, A2020, A2021 };

// Line 30 counts only with the PACS deduction on; in 2021 only for the
// previous exercise's months. Its fund condition: the stored link list for
// the previous months of 2019, the fund sources otherwise.
bool contaPacs(const MontagemRcl &ctx, Ano ano, bool atual)
{
    return ctx.RCL_PACS == true && (ano != Ano::A2021 || !atual);
}

db::Sql condicaoPacs(const MontagemRcl &ctx, Ano ano, bool atual)
{
    if (ano == Ano::A2019 && !atual)
        return TDmMontaAnexo3::Vinculos(ctx.RCL_FILTRO_LINHA_RO);
    return QString::fromLatin1(kFontesPacs);
}

PartesLinha partes(const MontagemRcl &ctx, Ano ano, int codigoLinha, bool atual)
{
    // Lines 29 and 30 are the same in the three years but for 2021's pass.
    if (codigoLinha == 29) {
        const bool conta = ctx.RCL_IRRF == true && (ano != Ano::A2021 || !atual);
        return conta ? PartesLinha::Padrao(TDmMontaAnexo3::Condicao({{QStringLiteral("1113.03.1%")}, {}, {}})) : nenhuma();
    }
    if (codigoLinha == 30)
        return contaPacs(ctx, ano, atual) ? PartesLinha::Padrao(condicaoPacs(ctx, ano, atual)) : nenhuma();
    if (codigoLinha == 27)
        return PartesLinha::Padrao(QString::fromLatin1(kCompensacao));

    if (ano == Ano::A2019) {
        switch (codigoLinha) {
        case 8: {
            // The servers' contributions are left out of the current exercise only.
            QString r = TDmMontaAnexo3::Condicao({{QStringLiteral("12%")}, {}, {}});
            if (atual)
                r += ctx.RCL_FILTRO_CONTR;
            return PartesLinha::Padrao(r);
        }
        case 22:
            return {{},
                    TDmMontaAnexo3::Condicao({{QStringLiteral("1758.01%"), QStringLiteral("1718.09.1%")}, {}, {}}),
                    TDmMontaAnexo3::DeducaoPadrao(
                        TDmMontaAnexo3::Condicao({{QStringLiteral("1758.01.1.1%"), QStringLiteral("1718.09.1%")}, {}, {}}))};
        case 28:
            return {{}, TDmMontaAnexo3::Condicao({{QStringLiteral("95%"), QStringLiteral("97%")}, {}, {}}),
                    QStringLiteral(" AND ((Y.CODRE LIKE '-1%')) ")};
        default:
            break;
        }
        if (const LinhaMascaras *l = Procura(mascaras2019(), codigoLinha)) {
            return PartesLinha::Padrao(TDmMontaAnexo3::Condicao(l->doPasso(atual)),
                                       codigoLinha == 26 ? QString::fromLatin1(kJoinTabEmpresa) : QString());
        }
        return {};
    }

    for (const auto &[linha, item] : kItens) {
        if (linha != codigoLinha)
            continue;
        // 2021 reads items 1 and 24 from its own table, the others from 2020's.
        const bool de2021 = ano == Ano::A2021 && (item == 1 || item == 24);
        return PartesLinha::DeItem(de2021 ? TDmMontaAnexo3::filtrosComuns2021(ctx, item, atual)
                                          : TDmMontaAnexo3::filtrosComuns2020(ctx, item, atual));
    }
    if (const LinhaMascaras *l = Procura(mascaras2020(), codigoLinha)) {
        return PartesLinha::Padrao(TDmMontaAnexo3::Condicao(l->doPasso(atual)));
    }
    return {};
}

db::Sql instrucao(const MontagemRcl &ctx, Ano ano, int codigoLinha, bool atual, Passada passada, int mesReferencia)
{
    // Measured as expenditure: the PACS/PSF payroll of the months, only
    // while the PACS deduction is on (off, the line stays 0).
    if (codigoLinha == 30 && ctx.RCL_PACS_DESPESA && contaPacs(ctx, ano, atual))
        return InstrucaoPacs(condicaoPacs(ctx, ano, atual), passada, mesReferencia);
    return partes(ctx, ano, codigoLinha, atual).ComDotacao(passada, mesReferencia);
}

} // namespace

void SetLinhasRO2019(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::AdicionaLinhas(ctx, {&modelo_nacional::Linhas1a28(), &kDeducoes, &LinhaMeses()});
}
void SetLinhasRO2020(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::AdicionaLinhas(ctx, {&modelo_nacional::Linhas1a28(), &kDeducoes, &kAjustadas.linhas(), &LinhaMeses()});
}

void SetSomaRO2019(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::SomaLinhas(ctx, {&modelo_nacional::SomasReceitas(), &kSomas});
}
void SetSomaRO2020(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::SomaLinhas(ctx, {&modelo_nacional::SomasReceitas(), &kSomas, &kAjustadas.somas()});
}

db::Sql GetFiltroRO2019(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia)
{
    return instrucao(ctx, Ano::A2019, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

db::Sql GetFiltroRO2020(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia)
{
    return instrucao(ctx, Ano::A2020, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

db::Sql GetFiltroRO2021(const MontagemRcl &ctx, int codigoLinha, bool filtroAnoAtual, Passada passada,
                        int mesReferencia)
{
    return instrucao(ctx, Ano::A2021, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

db::Sql InstrucaoPacs(const db::Sql &f, Passada passada, int mesReferencia)
{
    ConfereMes(mesReferencia);
    const db::Sql mesLiq =
        QStringLiteral(" AND (") + ComparaMes(QStringLiteral("A.DATAE"), passada, mesReferencia) + QStringLiteral(")");
    // Unlike the revenue statements, the allocation changes follow the pass's comparison.
    const db::Sql mesAlt =
        QStringLiteral(" AND (") + ComparaMes(QStringLiteral("Z.DTLAN"), passada, mesReferencia) + QStringLiteral(")");
    return db::Sql(QStringLiteral(
               "WITH RECURSIVE PACS AS ( "
               "SELECT right('00'||EXTRACT(MONTH FROM A.DATAE),2) AS MES, COALESCE(SUM(A.VADEM),0) AS VALOR, "
               "0 AS VALOR_DOTACAO FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS Y ON Y.FICHA = B.FICHA WHERE (Y.EXTRA = 'N') AND (B.TPEM <> 'RD') "
               "AND (NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE Z.VADEM < 0 AND EXISTS (SELECT Y.PKEMP FROM "
               "DESPES Y WHERE Y.TPEM = 'RD' AND Y.PKEMP = Z.PKEMPA) AND Z.PKEMP = A.PKEMP))") +
               mesLiq + QStringLiteral(" AND (B.CATEC LIKE '3.1%')")) +
           f +
           QStringLiteral(" GROUP BY 1 UNION ALL SELECT '' AS MES, 0 AS VALOR, COALESCE(SUM(Y.DOTAC) + COALESCE(("
                          "SELECT SUM(Z.VALOR) FROM DESALD Z INNER JOIN DESDIS X ON X.FICHA = Z.FICHA "
                          "WHERE X.EXTRA = 'N'") +
           mesAlt + TDmMontaAnexo3::ParaX(f) +
           QStringLiteral(" AND Y.FICHA = Z.FICHA), 0), 0) as VALOR_DOTACAO FROM DESDIS Y WHERE Y.EXTRA = 'N'") + f +
           QStringLiteral(" GROUP BY Y.FICHA ) "
                          "SELECT MES, SUM(VALOR) AS VALOR , SUM(VALOR_DOTACAO) AS VALOR_DOTACAO FROM PACS group by 1");
}

namespace {

const QString kArquivoRO = QStringLiteral("DESPSA_PESSOAL_RO.XML");

// PACS_RE_DESP: "D" measures the programmes as expenditure, anything else as revenue.
bool medidoComoDespesa(const QString &texto) { return texto.size() == 1 && texto.front() == QLatin1Char('D'); }

// The report flags: the income tax withheld, the PACS/PSF programmes and
// whether those are measured as revenue or as expenditure.
QString bandeiras(const ParametrosEstado &p, MontagemRcl &ctx)
{
    if (const auto r = p.conexao.primeiro(QStringLiteral("select IRRF, PACS, PACS_RE_DESP from PARAMSTN"))) {
        ctx.RCL_IRRF = BandeiraSN(r->texto(0).trimmed());
        ctx.RCL_PACS = BandeiraSN(r->texto(1).trimmed());
        ctx.RCL_PACS_DESPESA = medidoComoDespesa(r->texto(2).trimmed());
    }
    return {};
}

// 2019's previous months take the PACS/PSF links of the previous year's
// stored list; without the list the run is refused rather than count none.
QString vinculosPacs(const ParametrosEstado &p, MontagemRcl &ctx)
{
    if (ctx.RCL_PACS == true && p.anterior) {
        const auto contas = ContasArquivo(*p.anterior, kArquivoRO, true, p.pastaPrograma);
        if (!contas)
            return MensagemVinculosPacsRO(p.ano - 1);
        ctx.RCL_FILTRO_LINHA_RO = FiltroVinculos(*contas);
    }
    return {};
}

// The servers' contributions are kept when CONTR says so; from 2020 on the
// flag is the previous year's, which only matters when that database is there.
QString contribuicoes(const ParametrosEstado &p, MontagemRcl &ctx)
{
    if (p.mes == 12)
        return {};
    db::Conexao *origem = p.ano >= 2020 ? p.anterior : &p.conexao;
    if (origem) {
        const auto r = origem->primeiro(QStringLiteral("select CONTR from PARAMSTN"));
        if (r && relatorios::Marcada(r->texto(0).trimmed()))
            ctx.RCL_FILTRO_CONTR.clear();
    }
    return {};
}

} // namespace

void CompletaTribunal(ModeloRcl &m, int ano)
{
    m.passos.push_back(&bandeiras);
    if (ano == 2019)
        m.passos.push_back(&vinculosPacs);
    m.impressao.linhaIrrf = 29;
    m.impressao.linhaPacs = 30;
}

void Completa(ModeloRcl &m, int) { m.passos.push_back(&contribuicoes); }

} // namespace qorva::rcl::modelo_ro
