// The current-net-revenue model of the court's layout for SP.

#include "MontaAnexo3.h"

#include <algorithm>

namespace qorva::rcl::modelo_sp {

namespace {

using anexo::Igual;
using anexo::Like;
using anexo::Papel;

struct LinhaCatalogo {
    int codigo;
    int nivel1, nivel2, nivel3;
    const char *legenda; // exactly as printed, leading and trailing blanks included
    const char *tipo;
};

// Every line prints with kind "1".
// clang-format off
const LinhaCatalogo kCatalogo2019[] = {
    {1, 1, 0, 0, "RECEITA TRIBUTÁRIA", "SQL"},
    {2, 2, 0, 0, "RECEITA DE CONTRIBUIÇÕES", "SQL"},
    {3, 3, 0, 0, "RECEITA PATRIMONIAL", "SQL"},
    {4, 4, 0, 0, "RECEITA AGROPECUÁRIA", "SQL"},
    {5, 5, 0, 0, "RECEITA INDUSTRIAL", "SQL"},
    {6, 6, 0, 0, "RECEITA DE SERVIÇOS", "SQL"},
    {7, 7, 0, 0, "TRANSFERÊNCIAS CORRENTES", "SQL"},
    {8, 8, 0, 0, "OUTRAS RECEITAS CORRENTES", "SQL"},
    {9, 9, 0, 0, "TOTAL RECEITAS CORRENTES", "SOMA"},
    {10, 10, 0, 0, " Contribuição do Servidor a R.P.P.S", "SQL"},
    {11, 11, 0, 0, " Receitas de Compensação Previdenciária  ", "SQL"},
    {12, 12, 0, 0, " Ganhos com Aplicação Financeira do RPPS", "SQL"},
    {13, 13, 0, 0, " Dedução da Receita para Formação do FUNDEB", "SQL"},
    {14, 14, 0, 0, "TOTAL DEDUÇÕES", "SOMA"},
    {15, 15, 0, 0, "RECEITA CORRENTE LÍQUIDA", "SOMA"},
    {0, 0, 0, 0, "MESES", "MES"},
};

const LinhaCatalogo kCatalogo2020[] = {
    {1, 1, 0, 0, "RECEITAS CORRENTES (I)", "SOMA"},
    {2, 2, 0, 0, " Receita Tributária ", "SQL"},
    {3, 3, 0, 0, " Receita de Contribuições", "SQL"},
    {4, 4, 0, 0, " Receita Patrimonial", "SQL"},
    {5, 5, 0, 0, " Receita Agropecuária", "SQL"},
    {6, 6, 0, 0, " Receita Industrial", "SQL"},
    {7, 7, 0, 0, " Receita de Serviços", "SQL"},
    {8, 8, 0, 0, " Transferências Correntes", "SQL"},
    {9, 9, 0, 0, " Outras Transferências Correntes", "SQL"},
    {10, 10, 0, 0, "DEDUÇÕES (II)", "SOMA"},
    {11, 11, 0, 0, " Contribuição do Servidor a R.P.P.S", "SQL"},
    {12, 12, 0, 0, " Receitas de Compensação Previdenciária  ", "SQL"},
    {13, 13, 0, 0, " Ganhos com Aplicação Financeira do RPPS", "SQL"},
    {14, 14, 0, 0, " Dedução da Receita para Formação do FUNDEB", "SQL"},
    {15, 15, 0, 0, "RECEITA CORRENTE LÍQUIDA (III) = (I - II)", "SOMA"},
    {16, 16, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (IV)", "SQL"},
    {17, 17, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (V) = (III - IV)", "SOMA"},
    {18, 18, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) (VI)", "SQL"},
    {19, 19, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (V - VI)", "SOMA"},
    {0, 0, 0, 0, "MESES", "MES"},
};
// clang-format on

struct Soma {
    const char *linha;
    const char *formula;
};
// In the order they are evaluated.
const Soma kSomas2019[] = {{"9", "1+2+3+4+5+6+7+8+"}, {"14", "10+11+12+13+"}, {"15", "9+14-"}};
const Soma kSomas2020[] = {{"1", "2+3+4+5+6+7+8+9+"}, {"10", "11+12+13+14+"}, {"15", "1+10-"},
                           {"17", "15+16-"},          {"19", "17+18-"}};

// The FUNDEB line takes the deduction entries on "95%"/"97%" fichas only.
const char *const kSemReceita = " AND (Y.CODRE LIKE '-1') ";
const char *const kDeducaoFundeb = " AND ((Y.CODRE LIKE '95%') OR (Y.CODRE LIKE '97%')) ";

enum class Deducao {
    Padrao,     // standard over the revenue part
    SoMascaras, // standard over the masks without their exceptions
    Fundeb,     // the FUNDEB deduction entries
};

struct LinhaInstrucao {
    int codigo;
    Mascaras receita;
    Mascaras anterior; // previous exercise's form (2019 line 10); empty: as current
    bool joinEmpresa;
    Deducao deducao;
    bool semReceita; // no revenue entry: the line is its deductions
};


anexo::Grupo vinculo(const char *grupo) { return Like(Papel::GrupoVinculo, {QString::fromLatin1(grupo)}); }

// clang-format off
const std::vector<LinhaInstrucao> &instrucoes2019()
{
    static const std::vector<LinhaInstrucao> v = {
        {1,  {{"11%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {2,  {{"12%"}, {"1218.03%", "1218.04%"}, {}}, {}, false, Deducao::Padrao, false},
        {3,  {{"13%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {4,  {{"14%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {5,  {{"15%"}, {"1118.01.4%", "1113.03%"}, {}}, {}, false, Deducao::SoMascaras, false},
        {6,  {{"16%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {7,  {{"17%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {8,  {{"19%"}, {"1321.00.4.1%", "1321.00.5.1%", "1329%"}, {}}, {}, false, Deducao::SoMascaras, false},
        {10, {{"1218.01%", "1218.02%"}, {}, {EmpresaTipo8()}},
             {{"1210.04.2%", "1210.04.3%", "1210.04.4%", "1210.04.6%", "1210.04.7%", "1210.04.8%"}, {}, {EmpresaTipo8()}},
             true, Deducao::Padrao, false},
        {11, {{"1990.03.1%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {12, {{"1321%"}, {}, {EmpresaTipo8()}}, {}, true, Deducao::Padrao, false},
        {13, {}, {}, false, Deducao::Fundeb, true},
    };
    return v;
}

// The same statements serve 2020 and 2021, in both passes.
const std::vector<LinhaInstrucao> &instrucoes2020()
{
    static const std::vector<LinhaInstrucao> v = {
        {2,  {{"11%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {3,  {{"12%"}, {"1218.03%", "1218.04%"}, {}}, {}, false, Deducao::Padrao, false},
        {4,  {{"13%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {5,  {{"14%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {6,  {{"15%"}, {"1118.01.4%", "1113.03%"}, {}}, {}, false, Deducao::SoMascaras, false},
        {7,  {{"16%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {8,  {{"17%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {9,  {{"19%"}, {"1321.00.4.1%", "1321.00.5.1%", "1329%"}, {}}, {}, false, Deducao::SoMascaras, false},
        {11, {{"1218.01%", "1218.02%"}, {}, {EmpresaTipo8()}}, {}, true, Deducao::Padrao, false},
        {12, {{"1990.03.1%"}, {}, {}}, {}, false, Deducao::Padrao, false},
        {13, {{"1321%"}, {}, {EmpresaTipo8()}}, {}, true, Deducao::Padrao, false},
        {14, {}, {}, false, Deducao::Fundeb, true},
        // Parliamentary amendments by the fichas' fund-link group.
        {16, {{"1%"}, {}, {vinculo("800%")}}, {}, false, Deducao::Padrao, false},
        {18, {{"1%"}, {}, {vinculo("900%")}}, {}, false, Deducao::Padrao, false},
    };
    return v;
}
// clang-format on

bool vazia(const Mascaras &m) { return m.mascaras.empty() && m.exceto.empty() && m.restricoes.empty(); }

db::Sql instrucao(const std::vector<LinhaInstrucao> &tabela, int codigoLinha, bool atual, const QString &filtroAno,
                  const QString &mesReferencia)
{
    QString join, receita, deducao;
    const auto it =
        std::find_if(tabela.begin(), tabela.end(), [&](const LinhaInstrucao &l) { return l.codigo == codigoLinha; });
    if (it != tabela.end()) {
        const Mascaras &m = atual || vazia(it->anterior) ? it->receita : it->anterior;
        receita = it->semReceita ? QString::fromLatin1(kSemReceita) : TDmMontaAnexo3::Condicao(m);
        if (it->joinEmpresa)
            join = QString::fromLatin1(kJoinTabEmpresa);
        switch (it->deducao) {
        case Deducao::Padrao:
            deducao = TDmMontaAnexo3::DeducaoPadrao(receita);
            break;
        case Deducao::SoMascaras:
            deducao = TDmMontaAnexo3::DeducaoPadrao(TDmMontaAnexo3::Condicao({m.mascaras, {}, m.restricoes}));
            break;
        case Deducao::Fundeb:
            deducao = QString::fromLatin1(kDeducaoFundeb);
            break;
        }
    }
    return TDmMontaAnexo3::InstrucaoSimples(join, receita, deducao, filtroAno, mesReferencia);
}

template <std::size_t N>
void catalogo(const ContextoRcl &ctx, const LinhaCatalogo (&linhas)[N])
{
    for (const LinhaCatalogo &l : linhas)
        TDmMontaAnexo3::AdicionaLinha(ctx, l.nivel1, l.nivel2, l.nivel3, l.codigo, QString::fromUtf8(l.legenda),
                                      QString::fromLatin1(l.tipo), QStringLiteral("1"));
}

template <std::size_t N>
void somas(const ContextoRcl &ctx, const Soma (&lista)[N])
{
    for (const Soma &s : lista)
        TDmMontaAnexo3::SomaLinha(*ctx.RCL_LINHAS, QString::fromLatin1(s.linha), QString::fromLatin1(s.formula));
}

} // namespace

void SetLinhasSP2019(const ContextoRcl &ctx) { catalogo(ctx, kCatalogo2019); }
void SetLinhasSP2020(const ContextoRcl &ctx) { catalogo(ctx, kCatalogo2020); }
void SetSomaSP2019(const ContextoRcl &ctx) { somas(ctx, kSomas2019); }
void SetSomaSP2020(const ContextoRcl &ctx) { somas(ctx, kSomas2020); }

db::Sql GetFiltroSP2019(const ContextoRcl &, int codigoLinha, bool filtroAnoAtual, const QString &filtroAno,
                        const QString &mesReferencia)
{
    return instrucao(instrucoes2019(), codigoLinha, filtroAnoAtual, filtroAno, mesReferencia);
}

db::Sql GetFiltroSP2020(const ContextoRcl &, int codigoLinha, bool, const QString &filtroAno, const QString &mesReferencia)
{
    return instrucao(instrucoes2020(), codigoLinha, true, filtroAno, mesReferencia);
}

db::Sql GetFiltroSP2021(const ContextoRcl &, int codigoLinha, bool, const QString &filtroAno, const QString &mesReferencia)
{
    return instrucao(instrucoes2020(), codigoLinha, true, filtroAno, mesReferencia);
}

} // namespace qorva::rcl::modelo_sp
