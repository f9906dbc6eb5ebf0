// The current-net-revenue models of the national layout and of the court's
// layouts of SP, RO, GO and PI: the states' own lines and the sums against
// the published tables (whole catalogues are in the golden text), a lint
// over every model the dispatch reaches, every statement on the schema, and
// annexes computed by hand.

#include "AnexoRcl.h"
#include "Gerador.h"
#include "ModelosRclTeste.h"
#include "MontaAnexo3.h"

#include "Fixture.h"
#include "FixtureRcl.h"
#include "DestinoMensagens.h"
#include "BaseDeTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace qorva;
using namespace qorva::rcl;
using namespace qorva::test;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// The national, SP and GO catalogues are left to the golden text of the stored
// rows (tests/golden/relatorios); the states that build on the national lines
// are checked here by their own lines.
// clang-format off
// RO: the national lines 1 to 28, then its own; 32 to 35 from 2020.
const std::vector<LinhaEsperada> kRO = {
    {29, 2, 4, 0, "  Rec. do IRRF Pessoal ativo (Parecer Prévio nº056/2002/TCE-RO) ", "SQL", "1"},
    {30, 2, 5, 0, "  Rec. do PACS/PSF (Parecer Prévio nº177/2003/TCE-RO) ", "SQL", "1"},
    {31, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "1"},
    {32, 4, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendasindividuais (art. 166-A, § 1º, da CF) (IV) ", "SQL", "3"},
    {33, 5, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (V) = (III - IV) ", "SOMA", "4"},
    {34, 6, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) (VI) ", "SQL", "5"},
    {35, 7, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (V - VI) ", "SOMA", "6"},
};

// PI: the national lines 1 to 28, then its own; 31 to 34 from 2020, line 30 printed as "2" from 2020.
const std::vector<LinhaEsperada> kPI = {
    {29, 2, 4, 0, "  Programas com Saúde(Acordão 1.153/2014 TCE-PI) ", "SQL", "1"},
    {30, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (I)-(II) ", "SOMA", "2"},
    {31, 4, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendasindividuais (art. 166-A, § 1º, da CF) (IV) ", "SQL", "3"},
    {32, 5, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (V) = (III - IV) ", "SOMA", "4"},
    {33, 6, 0, 0, "( - ) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) (VI) ", "SQL", "5"},
    {34, 7, 0, 0, "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (V - VI) ", "SOMA", "6"},
};

// A state's own lines up to `ate`, with the kinds of print 2019 gives them.
std::vector<LinhaEsperada> proprias(const std::vector<LinhaEsperada> &linhas, int ate, bool de2019)
{
    std::vector<LinhaEsperada> v;
    for (LinhaEsperada l : linhas) {
        if (l.codigo > ate)
            continue;
        if (de2019 && QLatin1String(l.impressao) == QLatin1String("2"))
            l.impressao = "1";
        v.push_back(l);
    }
    return v;
}
// clang-format on

using Formulas = std::vector<std::pair<QString, QString>>;

const Formulas kSomasNacional2019 = {{"2", "3+4+5+6+7+"},   {"9", "10+11+"},
                                     {"15", "16+17+18+19+20+21+22+23+"}, {"1", "2+8+9+12+13+14+15+24+"},
                                     {"25", "26+27+28+"},   {"29", "1+25-"}};
Formulas somasNacional2020()
{
    Formulas f = kSomasNacional2019;
    f.emplace_back("31", "29+30-");
    f.emplace_back("33", "31+32-");
    return f;
}
const Formulas kSomasSP2019 = {{"9", "1+2+3+4+5+6+7+8+"}, {"14", "10+11+12+13+"}, {"15", "9+14-"}};
const Formulas kSomasSP2020 = {{"1", "2+3+4+5+6+7+8+9+"}, {"10", "11+12+13+14+"}, {"15", "1+10-"},
                               {"17", "15+16-"},          {"19", "17+18-"}};
const Formulas kSomasRO2019 = {{"2", "3+4+5+6+7+"},   {"9", "10+11+"},
                               {"15", "16+17+18+19+20+21+22+23+"}, {"1", "2+8+9+12+13+14+15+24+"},
                               {"25", "26+27+28+29+30+"}, {"31", "1+25-"}};
const Formulas kSomasRO2020 = {{"2", "3+4+5+6+7+"},   {"9", "10+11+"},
                               {"15", "16+17+18+19+20+21+22+23+"}, {"1", "2+8+9+12+13+14+15+24+"},
                               {"25", "26+27+28+29+30+"}, {"31", "1+25-"}, {"33", "31+32-"}, {"35", "33+34-"}};
const Formulas kSomasGO = {{"2", "3+4+5+6+7+"}, {"13", "14+15+16+17+18+19+20+21+"}, {"1", "2+8+9+10+11+12+13+22+"},
                           {"23", "24+25+26+"}, {"27", "1+23-"}};
const Formulas kSomasPI2019 = {{"2", "3+4+5+6+7+"},   {"9", "10+11+"},
                               {"15", "16+17+18+19+20+21+22+23+"}, {"1", "2+8+9+12+13+14+15+24+"},
                               {"25", "26+27+28+29+"}, {"30", "1+25-"}};
const Formulas kSomasPI2020 = {{"2", "3+4+5+6+7+"},   {"9", "10+11+"},
                               {"15", "16+17+18+19+20+21+22+23+"}, {"1", "2+8+9+12+13+14+15+24+"},
                               {"25", "26+27+28+29+"}, {"30", "1+25-"}, {"32", "30+31-"}, {"34", "32+33-"}};

struct CasoModelo {
    int ano;
    const char *layout;
    const char *uf;
    std::vector<LinhaEsperada> proprias; // the state's own lines, after the national ones
    Formulas somas;
};

std::vector<CasoModelo> casos()
{
    return {
        {2019, "S", "RS", {}, kSomasNacional2019},
        {2020, "S", "SP", {}, somasNacional2020()},
        {2021, "S", "PI", {}, somasNacional2020()},
        {2019, "N", "SP", {}, kSomasSP2019},
        {2020, "N", "SP", {}, kSomasSP2020},
        {2021, "X", "SP", {}, kSomasSP2020}, // any layout but "S" is the court's
        {2019, "N", "RO", proprias(kRO, 31, true), kSomasRO2019},
        {2020, "N", "RO", proprias(kRO, 35, false), kSomasRO2020},
        {2021, "N", "RO", proprias(kRO, 35, false), kSomasRO2020},
        {2019, "N", "GO", {}, kSomasGO},
        {2020, "N", "GO", {}, kSomasGO},
        {2021, "N", "GO", {}, kSomasGO},
        {2019, "N", "PI", proprias(kPI, 30, true), kSomasPI2019},
        {2020, "N", "PI", proprias(kPI, 34, false), kSomasPI2020},
        {2021, "N", "PI", proprias(kPI, 34, false), kSomasPI2020},
    };
}

// A statement's text, without its bound values.
QString texto(const db::Sql &s) { return s.texto(); }

// A statement and its bound values as one text.
QString chaveDe(const db::Sql &s)
{
    QString k = s.texto();
    for (const db::Valor &v : s.valores())
        if (const auto *t = std::get_if<QString>(&v))
            k += QLatin1Char('\x1f') + *t;
    return k;
}

const LinhaRcl *linha(const LinhasRcl &linhas, int codigo)
{
    for (const LinhaRcl &l : linhas)
        if (l.CODIGO == codigo)
            return &l;
    return nullptr;
}

// Each formula operand as a number, with its sign.
std::vector<std::pair<int, bool>> operandos(const QString &formula)
{
    std::vector<std::pair<int, bool>> v;
    QString codigo;
    for (QChar c : formula) {
        if (c == '+' || c == '-') {
            v.emplace_back(codigo.toInt(), c == '+');
            codigo.clear();
        } else {
            codigo += c;
        }
    }
    return v;
}

} // namespace

TEST(RclModelos, OwnLinesAndSumsEqualThePublishedTables)
{
    for (const CasoModelo &c : casos()) {
        SCOPED_TRACE(std::to_string(c.ano) + c.layout + c.uf);
        LinhasRcl linhas;
        const MontagemRcl ctx = contexto(c.ano, c.layout, c.uf, linhas);
        ASSERT_TRUE(TDmMontaAnexo3::TemModelo(ctx));
        TDmMontaAnexo3::SetLinhasRelatorio(ctx);
        ASSERT_FALSE(linhas.empty());
        for (const LinhaRcl &l : linhas) {
            SCOPED_TRACE(l.CODIGO);
            EXPECT_EQ(l.TIPO_RELATORIO, "RECEITA");
            EXPECT_EQ(l.LAYOUT_STN, QString::fromLatin1(c.layout));
            EXPECT_EQ(l.ANO, QString::number(c.ano));
            EXPECT_EQ(l.MES, "06");
        }
        // The state's own lines follow the national lines 1 to 28, before the month header.
        const std::size_t primeira = linhas.size() - 1 - c.proprias.size();
        if (!c.proprias.empty()) {
            EXPECT_EQ(linhas[primeira - 1].CODIGO, 28);
        }
        for (std::size_t i = 0; i < c.proprias.size(); ++i) {
            const LinhaEsperada &e = c.proprias[i];
            const LinhaRcl &l = linhas[primeira + i];
            SCOPED_TRACE(e.codigo);
            EXPECT_EQ(l.CODIGO, e.codigo);
            EXPECT_EQ(std::make_tuple(l.NIVEL_1, l.NIVEL_2, l.NIVEL_3), std::make_tuple(e.n1, e.n2, e.n3));
            EXPECT_EQ(l.DESCRICAO, QString::fromUtf8(e.legenda));
            EXPECT_EQ(l.FILTRO, QString::fromLatin1(e.tipo));
            EXPECT_EQ(l.TIPO_IMPRESSAO, QString::fromLatin1(e.impressao));
        }
        EXPECT_EQ(linhas.back().FILTRO, "MES");
        EXPECT_EQ(TDmMontaAnexo3::FormulasDe(ctx), c.somas);
    }
}

// Every model the dispatch reaches, whoever wrote it: codes unique, the month
// header once, every sum's target and operands in the catalogue, every
// operand final before a sum reads it, every sum line with its formula and
// every computed line with a statement in both passes.
TEST(RclModelosLint, EveryModelTheDispatchReachesIsConsistent)
{
    std::set<std::string> preenchidas;
    for (int ano : {2019, 2020, 2021}) {
        for (const char *chave : {"S", "SP", "RO", "GO", "PI", "RS"}) {
            const bool nacional = QLatin1String(chave) == QLatin1String("S");
            const QString uf = nacional ? QStringLiteral("RO") : QString::fromLatin1(chave);
            LinhasRcl linhas;
            const MontagemRcl ctx = contexto(ano, nacional ? "S" : "N", uf, linhas);
            if (!TDmMontaAnexo3::TemModelo(ctx))
                continue;
            const std::string celula = std::to_string(ano) + " " + chave;
            SCOPED_TRACE(celula);
            preenchidas.insert(celula);
            TDmMontaAnexo3::SetLinhasRelatorio(ctx);
            ASSERT_FALSE(linhas.empty());
            std::map<int, QString> tipo;
            for (const LinhaRcl &l : linhas)
                EXPECT_TRUE(tipo.emplace(l.CODIGO, l.FILTRO).second) << "code " << l.CODIGO << " twice";
            EXPECT_EQ(linhas.back().CODIGO, 0);
            EXPECT_EQ(linhas.back().FILTRO, "MES");

            std::set<int> alvos, finais;
            for (const auto &[linha, formula] : TDmMontaAnexo3::FormulasDe(ctx))
                alvos.insert(linha.toInt());
            for (const auto &[linha, formula] : TDmMontaAnexo3::FormulasDe(ctx)) {
                const int alvo = linha.toInt();
                EXPECT_TRUE(tipo.count(alvo)) << "target " << alvo << " not in the catalogue";
                EXPECT_TRUE(formula.endsWith('+') || formula.endsWith('-')) << formula.toStdString();
                for (const auto &[op, soma] : operandos(formula)) {
                    EXPECT_TRUE(tipo.count(op)) << "operand " << op << " of " << alvo << " not in the catalogue";
                    EXPECT_NE(op, alvo);
                    if (alvos.count(op)) {
                        EXPECT_TRUE(finais.count(op)) << "operand " << op << " of " << alvo << " summed later";
                    }
                }
                EXPECT_TRUE(finais.insert(alvo).second) << "line " << alvo << " summed twice";
            }
            for (const auto &[codigo, filtro] : tipo) {
                if (filtro == "SOMA") {
                    EXPECT_TRUE(alvos.count(codigo)) << "sum line " << codigo << " without a formula";
                }
                if (filtro != "SQL")
                    continue;
                for (bool atual : {true, false})
                    EXPECT_FALSE(texto(TDmMontaAnexo3::GetFiltro(
                                           ctx, codigo, atual,
                                           atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, atual ? 6 : 7))
                                     .trimmed()
                                     .isEmpty())
                        << "line " << codigo << (atual ? " current" : " previous");
            }
        }
    }
    // All eighteen cells of the dispatch: the national layout and the five states in the three exercises.
    EXPECT_EQ(preenchidas.size(), 18u);
    for (int ano : {2019, 2020, 2021})
        for (const char *chave : {"S", "SP", "RO", "GO", "PI", "RS"})
            EXPECT_TRUE(preenchidas.count(std::to_string(ano) + " " + chave)) << ano << " " << chave;
}

// The previous exercise's forms the national model of 2019 takes by state,
// the contributions it leaves out, and SP's one statement for both passes.
TEST(RclModelosNacionalSP, StatementsFollowTheStateAndThePassWhereTheModelSaysSo)
{
    struct Caso {
        int ano;
        const char *layout;
        const char *uf;
        int linha;
        bool atual;
        const char *tem;
        const char *naoTem;
    } casos[] = {
        {2019, "S", "SP", 26, false, "(Y.CODRE LIKE '1210.04.2.1%')", "(Y.CODRE LIKE '1218.01%')"},
        {2019, "S", "RS", 26, false, "(Y.CODRE LIKE '1210.04.2%')", "1210.04.2.1%"},
        {2019, "S", "PI", 26, true, "(Y.CODRE LIKE '1218.01%')", "1210.04"},
        {2019, "S", "PI", 27, false, "Y.TIPO = 'CF'", "(Y.CODRE LIKE '1990.03%')"},
        {2019, "S", "SP", 27, false, "(Y.CODRE LIKE '1990.03%')", "CF"},
        {2019, "S", "RS", 8, true, "1218.03%", nullptr},
        {2019, "S", "RS", 8, false, "(Y.CODRE LIKE '12%')", "1218.03%"},
        {2019, "S", "RS", 22, false, "1758.01.2%", "1718.09.1.1%"},
        {2019, "N", "SP", 10, true, "(Y.CODRE LIKE '1218.01%')", "1210.04"},
        {2019, "N", "SP", 10, false, "(Y.CODRE LIKE '1210.04.8%')", "1218.01%"},
        {2021, "N", "SP", 16, false, "(Y.VINGRUPO LIKE '800%')", "900%"},
        {2021, "N", "SP", 18, true, "(X.VINGRUPO LIKE '900%')", "800%"},
    };
    for (const Caso &c : casos) {
        LinhasRcl linhas;
        MontagemRcl ctx = contexto(c.ano, c.layout, c.uf, linhas);
        ctx.RCL_FILTRO_CONTR = " AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') ";
        const QString sql = texto(TDmMontaAnexo3::GetFiltro(
            ctx, c.linha, c.atual, c.atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, c.atual ? 6 : 7));
        SCOPED_TRACE(std::to_string(c.ano) + c.layout + c.uf + " line " + std::to_string(c.linha) + " " +
                     sql.toStdString());
        EXPECT_TRUE(sql.contains(QString::fromLatin1(c.tem)));
        if (c.naoTem) {
            EXPECT_FALSE(sql.contains(QString::fromLatin1(c.naoTem)));
        }
    }
    // SP from 2020: the pass flag changes nothing.
    for (int ano : {2020, 2021}) {
        LinhasRcl linhas;
        const MontagemRcl ctx = contexto(ano, "N", "SP", linhas);
        for (int codigo = 1; codigo <= 19; ++codigo)
            EXPECT_EQ(TDmMontaAnexo3::GetFiltro(ctx, codigo, true, rcl::Passada::AnoAnterior, 7),
                      TDmMontaAnexo3::GetFiltro(ctx, codigo, false, rcl::Passada::AnoAnterior, 7))
                << ano << " line " << codigo;
    }
}

// Every computed line of every model the dispatch reaches, both passes,
// reference months 01, 06 and 12, with and without the contributions filter,
// and RO's lines with each combination of its report flags.
TEST(RclModelosBanco, EveryComputedLineOfEveryModelRunsOnTheSchema)
{
    BaseDeTeste base("KVOL2021.FDB");
    auto &db = base.db();
    int enviadas = 0;
    std::set<QString> vistas;
    for (int ano : {2019, 2020, 2021}) {
        for (const char *chave : {"S", "SP", "RO", "GO", "PI", "RS"}) {
            const bool nacional = QLatin1String(chave) == QLatin1String("S");
            for (const char *ufNacional : {"RS", "SP", "PI"}) {
                if (!nacional && QLatin1String(ufNacional) != QLatin1String("RS"))
                    continue; // the state matters to the national layout only
                const QString uf = nacional ? QString::fromLatin1(ufNacional) : QString::fromLatin1(chave);
                std::vector<std::array<const char *, 3>> bandeiras = {{"N", "N", "N"}};
                if (uf == "RO" && !nacional)
                    bandeiras = {{"N", "N", "N"}, {"S", "N", "N"}, {"N", "S", "N"}, {"S", "S", "N"},
                                 {"N", "S", "D"}, {"S", "S", "D"}, {"N", "N", "D"}, {"S", "N", "D"}};
                // RO's and PI's link lists: as a run leaves them unset, and filled.
                std::vector<FiltroVinculo> vinculos = {FiltroVinculo()};
                if (uf == "RO" || uf == "PI")
                    vinculos.push_back(FiltroVinculos(QStringLiteral("001002;07")));
                for (const FiltroVinculo &vinculo : vinculos)
                for (const auto &[irrf, pacs, reDesp] : bandeiras) {
                    for (const char *contr : {"", " AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') "}) {
                        for (const char *mes : {"01", "06", "12"}) {
                            LinhasRcl linhas;
                            MontagemRcl ctx = contexto(ano, nacional ? "S" : "N", uf, linhas, mes);
                            if (!TDmMontaAnexo3::TemModelo(ctx))
                                continue;
                            ctx.RCL_FILTRO_CONTR = QString::fromLatin1(contr);
                            ctx.RCL_IRRF = BandeiraSN(QString::fromLatin1(irrf));
                            ctx.RCL_PACS = BandeiraSN(QString::fromLatin1(pacs));
                            ctx.RCL_PACS_DESPESA = QLatin1String(reDesp) == QLatin1String("D");
                            ctx.RCL_FILTRO_LINHA_RO = vinculo;
                            ctx.RCL_FILTRO_PI_NOVO = vinculo;
                            ctx.RCL_FILTRO_PI_ANTIGO = vinculo;
                            TDmMontaAnexo3::SetLinhasRelatorio(ctx);
                            for (const LinhaRcl &l : linhas) {
                                if (l.FILTRO != "SQL")
                                    continue;
                                for (bool atual : {true, false}) {
                                    const auto sql = TDmMontaAnexo3::GetFiltro(ctx, l.CODIGO, atual,
                                                                               atual ? rcl::Passada::AnoAtual
                                                                                     : rcl::Passada::AnoAnterior,
                                                                               atual ? ctx.MES : ctx.MES + 1);
                                    // Most combinations give the same statement: each runs once.
                                    if (!vistas.insert(chaveDe(sql)).second)
                                        continue;
                                    ++enviadas;
                                    EXPECT_NO_THROW(db.consulta(sql))
                                        << ano << " " << chave << " " << uf.toStdString() << " line " << l.CODIGO
                                        << (atual ? " current " : " previous ") << texto(sql).toStdString();
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(enviadas, 0);
}

namespace {

// Two databases with the small revenue chart of the engine's tests, 2020 and
// 2021, under another state. Reference month 02 takes January and February of
// 2021 and March to December of 2020.
class AnexoDoisAnos : public ::testing::Test {
protected:
    AnexoDoisAnos() : atual_("KVOL2021.FDB"), anterior_("KVOL2020.FDB") {}

    void estado(const char *uf)
    {
        for (db::Conexao *b : {&atual_.db(), &anterior_.db()})
            b->executa(db::Sql("UPDATE CADCLI SET EST = ?", {t(uf)}));
    }

    std::unique_ptr<TDM_RREO_ANEXO3> motor(const char *mes, const char *layout)
    {
        ConexaoAnterior ant = [this] { return &anterior_.db(); };
        return std::make_unique<TDM_RREO_ANEXO3>(
            atual_.db(), ant,
            PedidoRcl{.mes = QString::fromLatin1(mes).toInt(), .layout = *LayoutDaLetra(QString::fromLatin1(layout))});
    }

    BaseDeTeste atual_;
    BaseDeTeste anterior_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

// Twelve month columns written as text, MES1 first; "" is 0.
using Meses = std::array<const char *, 12>;

void confere(const LinhaRcl *l, const Meses &m, const char *total, const std::string &nome)
{
    ASSERT_NE(l, nullptr) << nome;
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(l->mes(k), dec(*m[static_cast<std::size_t>(k - 1)] ? m[static_cast<std::size_t>(k - 1)] : "0"))
            << nome << " MES" << k;
    EXPECT_EQ(l->TOTAL, dec(total)) << nome << " TOTAL";
}

} // namespace

// The national layout of 2021 for a client of GO (the state does not matter
// from 2020): the FUNDEB formation deductions as a negated line among the
// deductions, and the forecast of a line with its changes up to the
// reference month only.
TEST_F(AnexoDoisAnos, NationalLayoutNegatesTheFundebDeductionAndTakesTheForecastUpToTheMonth)
{
    municipioRS(anterior_.db(), atual_.db());
    estado("GO");
    auto &c = atual_.db();
    c.executa(db::Sql("UPDATE RECDIS SET TOTOR = ? WHERE FICHA = ?", {v("12000.00"), n(FPM)}));
    int alteracao = 0;
    for (const auto &[dia, valor] : std::vector<std::pair<QDate, const char *>>{
             {QDate(2021, 1, 15), "500.00"}, {QDate(2021, 2, 28), "-200.00"}, {QDate(2021, 3, 1), "9999.00"}})
        insere(c, "RECALP", {{"CODIGO", n(++alteracao)}, {"FICHA", n(FPM)}, {"DTLAN", dia}, {"VALOR", v(valor)}});
    // The individual amendment told by its national complement, in both years.
    for (db::Conexao *b : {&atual_.db(), &anterior_.db()})
        b->executa(db::Sql("UPDATE RECDIS SET COMPFR_STN = ? WHERE FICHA = ?", {t("3110"), n(EMENDA)}));

    auto m = motor("02", "S");
    ASSERT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    EXPECT_EQ(m->indiceRestos(), 28);
    const LinhasRcl &l = m->linhas();
    //                       MAR20     APR MAY JUN20    JUL AUG SEP OCT NOV20    DEC20      JAN21      FEB21
    confere(linha(l, 16), {"800.00", "", "", "", "", "", "", "", "", "900.00", "1000.00", "1005.00"}, "3705.00", "FPM");
    EXPECT_EQ(linha(l, 16)->DOT_ATUAL, dec("12300.00")); // 12000 + 500 - 200; March's change comes later
    confere(linha(l, 3), {"", "", "", "", "", "", "", "", "", "", "100.00", "-10.00"}, "90.00", "IPTU net of its refund");
    confere(linha(l, 22), {"", "", "", "", "", "", "", "", "", "100.00", "300.00", "-150.00"}, "250.00", "FUNDEB");
    confere(linha(l, 23), {"", "", "", "60.00", "", "", "", "", "", "", "", ""}, "60.00", "other transfers");
    confere(linha(l, 8), {"", "", "", "", "", "", "", "", "70.00", "", "50.00", ""}, "120.00", "contributions");
    confere(linha(l, 26), {"", "", "", "", "", "", "", "", "70.00", "", "50.00", ""}, "120.00", "servers' contribution");
    // The deductions of -180.00, -200.00 and -150.00, negated.
    confere(linha(l, 28), {"", "", "", "", "", "", "", "", "", "180.00", "200.00", "150.00"}, "530.00", "FUNDEB deduction");
    confere(linha(l, 25), {"", "", "", "", "", "", "", "", "70.00", "180.00", "250.00", "150.00"}, "650.00", "II");
    confere(linha(l, 1), {"800.00", "", "", "60.00", "", "", "", "", "70.00", "1000.00", "1450.00", "845.00"}, "4225.00",
            "I");
    confere(linha(l, 29), {"800.00", "", "", "60.00", "", "", "", "", "", "820.00", "1200.00", "695.00"}, "3575.00",
            "current net revenue");
    confere(linha(l, 30), {"", "", "", "60.00", "", "", "", "", "", "", "", ""}, "60.00", "individual amendments");
    confere(linha(l, 31), {"800.00", "", "", "", "", "", "", "", "", "820.00", "1200.00", "695.00"}, "3515.00", "V");
    confere(linha(l, 32), {"", "", "", "", "", "", "", "", "", "", "", ""}, "0", "bench amendments");
    confere(linha(l, 33), {"800.00", "", "", "", "", "", "", "", "", "820.00", "1200.00", "695.00"}, "3515.00", "VII");
    // The forecasts add up like the months: FPM's is the only one.
    EXPECT_EQ(linha(l, 15)->DOT_ATUAL, dec("12300.00"));
    EXPECT_EQ(linha(l, 29)->DOT_ATUAL, dec("12300.00"));
    EXPECT_EQ(linha(l, 0)->mes(12), dec("22021"));
}

// SP in 2021: the FUNDEB deductions on their own line, negated, and the
// amendments told by the fichas' fund-link group.
TEST_F(AnexoDoisAnos, SpIn2021NegatesLine14AndTellsTheAmendmentsByFundLinkGroup)
{
    municipioRS(anterior_.db(), atual_.db());
    estado("SP");
    for (db::Conexao *b : {&atual_.db(), &anterior_.db()}) {
        b->executa(db::Sql("UPDATE RECDIS SET VINGRUPO = ? WHERE FICHA = ?", {t("800"), n(EMENDA)}));
        b->executa(db::Sql("UPDATE RECDIS SET VINGRUPO = ? WHERE FICHA = ?", {t("900"), n(FUNDEB)}));
    }
    auto m = motor("02", "N");
    ASSERT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    EXPECT_EQ(m->indiceRestos(), 14);
    const LinhasRcl &l = m->linhas();
    //                       MAR20     APR MAY JUN20    JUL AUG SEP OCT NOV20    DEC20      JAN21      FEB21
    confere(linha(l, 2), {"", "", "", "", "", "", "", "", "", "", "100.00", "-10.00"}, "90.00", "taxes");
    confere(linha(l, 3), {"", "", "", "", "", "", "", "", "70.00", "", "50.00", ""}, "120.00", "contributions");
    confere(linha(l, 8), {"800.00", "", "", "60.00", "", "", "", "", "", "1000.00", "1300.00", "855.00"}, "4015.00",
            "transfers");
    confere(linha(l, 11), {"", "", "", "", "", "", "", "", "70.00", "", "50.00", ""}, "120.00", "servers' contribution");
    confere(linha(l, 14), {"", "", "", "", "", "", "", "", "", "180.00", "200.00", "150.00"}, "530.00", "FUNDEB deduction");
    confere(linha(l, 10), {"", "", "", "", "", "", "", "", "70.00", "180.00", "250.00", "150.00"}, "650.00", "II");
    confere(linha(l, 15), {"800.00", "", "", "60.00", "", "", "", "", "", "820.00", "1200.00", "695.00"}, "3575.00",
            "current net revenue");
    confere(linha(l, 16), {"", "", "", "60.00", "", "", "", "", "", "", "", ""}, "60.00", "individual amendments");
    confere(linha(l, 18), {"", "", "", "", "", "", "", "", "", "100.00", "300.00", "-150.00"}, "250.00",
            "bench amendments");
    confere(linha(l, 19), {"800.00", "", "", "", "", "", "", "", "", "720.00", "900.00", "845.00"}, "3265.00", "VII");
    for (const LinhaRcl &x : l)
        EXPECT_TRUE(x.DOT_ATUAL.zero()) << x.CODIGO; // the plain statement has no forecast
}

// SP in 2019: line 13 negated, and line 10 with the codes of 2018 for the
// previous exercise's months. Reference month 06 takes January to June of
// 2019 and July to December of 2018.
TEST(RclModeloSP2019, NegatesLine13AndReadsThePensionCodesOf2018)
{
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped{&sink_};
    BaseDeTeste a2019("KVOL2019.FDB"), a2018("KVOL2018.FDB");
    auto &p = a2018.db();
    auto &c = a2019.db();
    municipio(p, 2018);
    municipio(c, 2019);
    for (db::Conexao *b : {&p, &c})
        b->executa(db::Sql("UPDATE CADCLI SET EST = ?", {t("SP")}));
    const char *kAntiga = "1210.04.2.1.00.00.00.00";
    insere(p, "RECTAB", {{"CODRE", t(kAntiga)}, {"NOMRE", t("CONTRIBUIÇÃO DO SERVIDOR")}, {"TIPO", t("A")}});
    insere(p, "RECDIS", {{"FICHA", n(8)}, {"EMPRESA", n(3)}, {"CODRE", t(kAntiga)}, {"EXTRA", t("N")}, {"TOTOR", v("0")}});
    entrada(p, 8, QDate(2018, 8, 10), "40.00");
    entrada(p, CONTRIB, QDate(2018, 9, 1), "999.00"); // today's code: not in 2018's form of line 10
    entrada(p, FPM, QDate(2018, 12, 10), "300.00");
    entrada(p, DED_FPM, QDate(2018, 12, 10), "-30.00", FPM);
    entrada(p, FPM, QDate(2018, 6, 10), "5555.00"); // before the window
    entrada(c, FPM, QDate(2019, 3, 10), "500.00");
    entrada(c, DED_FPM, QDate(2019, 3, 10), "-100.00", FPM);
    entrada(c, CONTRIB, QDate(2019, 2, 5), "20.00");
    entrada(c, FPM, QDate(2019, 7, 1), "7777.00"); // after the reference month

    ConexaoAnterior ant = [&p] { return &p; };
    TDM_RREO_ANEXO3 m(c, ant, {.mes = 6, .layout = Layout::Tribunal});
    ASSERT_EQ(m.CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    EXPECT_EQ(m.indiceRestos(), 13);
    const LinhasRcl &l = m.linhas();
    //                      JUL18 AUG18    SEP18     OCT NOV DEC18     JAN19 FEB19   MAR19     APR MAY JUN19
    confere(linha(l, 7), {"", "", "", "", "", "300.00", "", "", "500.00", "", "", ""}, "800.00", "transfers");
    confere(linha(l, 2), {"", "40.00", "999.00", "", "", "", "", "20.00", "", "", "", ""}, "1059.00", "contributions");
    confere(linha(l, 9), {"", "40.00", "999.00", "", "", "300.00", "", "20.00", "500.00", "", "", ""}, "1859.00",
            "current revenue");
    confere(linha(l, 10), {"", "40.00", "", "", "", "", "", "20.00", "", "", "", ""}, "60.00", "servers' contribution");
    confere(linha(l, 13), {"", "", "", "", "", "30.00", "", "", "100.00", "", "", ""}, "130.00", "FUNDEB deduction");
    confere(linha(l, 14), {"", "40.00", "", "", "", "30.00", "", "20.00", "100.00", "", "", ""}, "190.00", "deductions");
    confere(linha(l, 15), {"", "", "999.00", "", "", "270.00", "", "", "400.00", "", "", ""}, "1669.00",
            "current net revenue");
}

// A generated municipality of SP: both layouts give a non-empty annex whose
// last line is the published formula over the printed computed lines, with
// the amendments of both kinds found.
TEST(RclModelosGerado, AGeneratedSpMunicipalityGivesBothLayoutsWithTheirFinalLine)
{
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2021;
    o.pastaSaida = pasta.path();
    o.uf = datagen::Uf::SP;
    const datagen::Resultado r = datagen::gera(o);
    db::Conexao atual, anterior;
    atual.abre(r.baseAtual);
    anterior.abre(r.baseAnterior);
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scoped{&sink};

    struct Caso {
        const char *layout;
        int ultima;
        std::vector<int> somam;     // the computed lines the final line adds
        std::vector<int> subtraem;  // and those it takes away
        std::vector<int> naoNulas;  // lines the generated data must reach
    } casos[] = {
        {"N", 19, {2, 3, 4, 5, 6, 7, 8, 9}, {11, 12, 13, 14, 16, 18}, {2, 8, 11, 14, 16, 18}},
        {"S", 33, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24}, {26, 27, 28, 30, 32},
         {3, 16, 26, 28, 30, 32}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.layout);
        TDM_RREO_ANEXO3 m(atual, [&anterior] { return &anterior; },
                          {.mes = 6, .layout = *LayoutDaLetra(QString::fromLatin1(c.layout))});
        ASSERT_EQ(m.CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
        EXPECT_TRUE(sink.entradas.empty());
        const LinhasRcl &l = m.linhas();
        ASSERT_NE(linha(l, c.ultima), nullptr);
        Decimal esperado;
        for (int k : c.somam)
            esperado = esperado + linha(l, k)->TOTAL;
        for (int k : c.subtraem)
            esperado = esperado - linha(l, k)->TOTAL;
        EXPECT_EQ(linha(l, c.ultima)->TOTAL, esperado);
        EXPECT_FALSE(linha(l, c.ultima)->TOTAL.zero());
        for (int k : c.naoNulas)
            EXPECT_GT(linha(l, k)->TOTAL, Decimal()) << "line " << k;
    }
}

// The national layout of 2019 reads the previous exercise's pension lines by
// the client's state: SP's six codes end in ".1", PI's compensation line
// keeps only "1990.03.1.1%". Reference month 06: July to December of 2018.
TEST(RclModeloNacional2019, PreviousPensionLinesGoByTheClientsState)
{
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scoped{&sink};
    struct Caso {
        const char *uf;
        const char *linha26;
        const char *linha27;
    } casos[] = {
        {"RS", "85.00", "15.00"},
        {"SP", "60.00", "15.00"}, // "1210.04.3.2" is not among SP's codes
        {"PI", "85.00", "0"},     // "1990.03.2.1" is not PI's compensation
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.uf);
        BaseDeTeste a2019("KVOL2019.FDB"), a2018("KVOL2018.FDB");
        auto &p = a2018.db();
        auto &a = a2019.db();
        municipio(p, 2018);
        municipio(a, 2019);
        for (db::Conexao *b : {&p, &a})
            b->executa(db::Sql("UPDATE CADCLI SET EST = ?", {t(c.uf)}));
        struct F {
            int ficha;
            const char *codre;
            int empresa;
            QDate dia;
            const char *valor;
        } fichas[] = {
            {8, "1210.04.2.1.00.00.00.00", 3, QDate(2018, 8, 10), "40.00"},
            {9, "1210.04.3.2.00.00.00.00", 3, QDate(2018, 9, 10), "25.00"},
            {10, "1210.04.2.1.01.00.00.00", 1, QDate(2018, 10, 10), "1000.00"}, // not the pension fund
            {11, "1990.03.2.1.00.00.00.00", 3, QDate(2018, 11, 10), "15.00"},
        };
        for (const F &f : fichas) {
            insere(p, "RECTAB", {{"CODRE", t(f.codre)}, {"NOMRE", t("RECEITA")}, {"TIPO", t("A")}});
            insere(p, "RECDIS", {{"FICHA", n(f.ficha)}, {"EMPRESA", n(f.empresa)}, {"CODRE", t(f.codre)},
                                 {"EXTRA", t("N")}, {"TOTOR", v("0")}});
            entrada(p, f.ficha, f.dia, f.valor);
        }
        entrada(a, CONTRIB, QDate(2019, 2, 5), "20.00");

        TDM_RREO_ANEXO3 m(a, [&p] { return &p; }, {.mes = 6, .layout = Layout::Stn});
        ASSERT_EQ(m.CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
        EXPECT_TRUE(sink.entradas.empty());
        EXPECT_EQ(linha(m.linhas(), 26)->TOTAL, dec(c.linha26));
        EXPECT_EQ(linha(m.linhas(), 27)->TOTAL, dec(c.linha27));
        EXPECT_EQ(linha(m.linhas(), 25)->TOTAL, dec(c.linha26) + dec(c.linha27));
    }
}

namespace {

const char *const kIRRF = "1113.03.1.1.01.00.00.00";
const char *const kSUS = "1718.03.1.1.00.00.00.00";

// A revenue code and ficha in a database of the small chart.
void fichaReceita(db::Conexao &b, int ficha, const char *codre, const char *fon, const char *fonro,
                  const char *vingrupo, const char *vincodigo)
{
    if (b.consulta(db::Sql("SELECT 1 FROM RECTAB WHERE CODRE = ?", {t(codre)})).empty())
        insere(b, "RECTAB", {{"CODRE", t(codre)}, {"NOMRE", t("RECEITA")}, {"TIPO", t("A")}});
    insere(b, "RECDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(1)}, {"CODRE", t(codre)}, {"FONCODIGO", t(fon)},
                         {"FONRO", t(fonro)}, {"VINGRUPO", t(vingrupo)}, {"VINCODIGO", t(vincodigo)}, {"EXTRA", t("N")},
                         {"TOTOR", v("0")}});
}

// An expenditure ficha of the personnel group on a fund source.
void fichaDespesa(db::Conexao &b, int ficha, const char *fon, const char *fonro, const char *dotacao)
{
    insere(b, "DESDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(1)}, {"FONCODIGO", t(fon)}, {"FONRO", t(fonro)},
                         {"VINGRUPO", t("007")}, {"VINCODIGO", t("001")}, {"EXTRA", t("N")}, {"DOTAC", v(dotacao)}});
}

// A commitment liquidated once, on the liquidation's day.
void liquidado(db::Conexao &b, int pk, int ficha, const char *tpem, const char *catec, const QDate &dia,
               const char *valor, int anulado = 0)
{
    insere(b, "DESPES", {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(1)}, {"FICHA", n(ficha)}, {"DATAE", dia},
                         {"VADEM", v(valor)}, {"CATEC", t(catec)}, {"TPEM", t(tpem)},
                         {"PKEMPA", anulado ? n(anulado) : test::nulo}});
    insere(b, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(1)}, {"NUMLIQ", n(pk)}, {"DATAE", dia}, {"VALOR", v(valor)}});
}

void guardaVinculos(db::Conexao &b, const char *arquivo, const char *contas)
{
    ArquivosXml(b, QString())
        .GRAVA_XML({{{"SEQ", "1"}, {"DESCRICAO", "Receitas PSF e PACS"}, {"CONTAS", QString::fromLatin1(contas)}}},
                   QString::fromLatin1(arquivo));
}

const Meses kZeros = {"", "", "", "", "", "", "", "", "", "", "", ""};

} // namespace

// RO in 2021, reference month 02: the withheld income tax of active staff
// (line 29) and the PACS/PSF programmes (line 30) count only for the months
// of 2020; the programmes as revenue on their fund sources or, with "D", as
// their payroll: category 3.1 liquidated on those sources, without the
// commitments of type "RD" nor the liquidations of their annulments. With the
// PACS deduction off the payroll is not deducted, "D" or not.
TEST_F(AnexoDoisAnos, RoDeductsTheIncomeTaxAndThePacsProgrammesByItsFlags)
{
    municipioRS(anterior_.db(), atual_.db());
    estado("RO");
    auto &p = anterior_.db();
    auto &c = atual_.db();
    for (db::Conexao *b : {&p, &c}) {
        fichaReceita(*b, 20, kIRRF, "0001", "0000", "001", "001");
        fichaReceita(*b, 21, kSUS, "07", "0009", "007", "001");
        fichaDespesa(*b, 30, "27", "0010", "1000.00");
        fichaDespesa(*b, 31, "0001", "0000", "0");
    }
    entrada(p, 20, QDate(2020, 5, 10), "40.00");
    entrada(p, 21, QDate(2020, 7, 1), "300.00");
    entrada(c, 20, QDate(2021, 1, 10), "25.00");
    entrada(c, 21, QDate(2021, 2, 1), "333.00");
    liquidado(p, 1, 30, "OR", "3.1.90.11.01", QDate(2020, 8, 15), "500.00");
    liquidado(p, 2, 30, "RD", "3.1.90.11.01", QDate(2020, 9, 10), "111.00");                // the excluded type
    liquidado(p, 3, 30, "OR", "3.1.90.11.01", QDate(2020, 9, 11), "-22.00", 2);             // annuls the "RD" one
    liquidado(p, 4, 31, "OR", "3.1.90.11.01", QDate(2020, 10, 10), "900.00");               // not a PACS source
    liquidado(p, 5, 30, "OR", "3.3.90.39.00", QDate(2020, 9, 1), "77.00");                  // not personnel
    liquidado(p, 6, 30, "OR", "3.1.90.11.01", QDate(2020, 2, 20), "60.00");                 // before the window
    liquidado(c, 1, 30, "OR", "3.1.90.11.01", QDate(2021, 1, 20), "700.00");                // 2021: not counted
    insere(p, "DESALD", {{"CODIGO", n(1)}, {"FICHA", n(30)}, {"DTLAN", QDate(2020, 11, 1)}, {"VALOR", v("100.00")}});

    struct Caso {
        const char *irrf, *pacs, *reDesp;
        Meses l29;
        const char *t29;
        Meses l30;
        const char *t30;
    } casos[] = {
        //                  MAR20 APR MAY20                                          JUL20     AUG20
        {"S", "N", "D", {"", "", "40.00", "", "", "", "", "", "", "", "", ""}, "40.00", kZeros, "0"},
        {"N", "S", "D", kZeros, "0", {"", "", "", "", "", "500.00", "", "", "", "", "", ""}, "500.00"},
        {"S", "S", "R", {"", "", "40.00", "", "", "", "", "", "", "", "", ""}, "40.00",
         {"", "", "", "", "300.00", "", "", "", "", "", "", ""}, "300.00"},
        {"N", "N", "N", kZeros, "0", kZeros, "0"},
    };
    for (const Caso &k : casos) {
        const std::string nome = std::string(k.irrf) + k.pacs + k.reDesp;
        SCOPED_TRACE(nome);
        c.executa("DELETE FROM PARAMSTN");
        insere(c, "PARAMSTN", {{"IRRF", t(k.irrf)}, {"PACS", t(k.pacs)}, {"PACS_RE_DESP", t(k.reDesp)}});
        auto m = motor("02", "N");
        ASSERT_EQ(m->CALCULA_ANEXO3(false, "", true), ResultadoRcl::Calculado);
        EXPECT_TRUE(sink_.entradas.empty());
        EXPECT_EQ(m->indiceRestos(), 28);
        const LinhasRcl &l = m->linhas();
        confere(linha(l, 29), k.l29, k.t29, nome + " IRRF");
        confere(linha(l, 30), k.l30, k.t30, nome + " PACS");
        EXPECT_TRUE(linha(l, 30)->DOT_ATUAL.zero()); // 2021's current pass has no PACS statement
        // The income tax stays among the taxes as well.
        confere(linha(l, 6), {"", "", "40.00", "", "", "", "", "", "", "", "25.00", ""}, "65.00", nome + " taxes");
        // Deductions: servers' contribution 120.00, the negated FUNDEB deduction 530.00, then 29 and 30.
        EXPECT_EQ(linha(l, 25)->TOTAL, dec("650.00") + dec(k.t29) + dec(k.t30));
        EXPECT_EQ(linha(l, 31)->TOTAL, linha(l, 1)->TOTAL - linha(l, 25)->TOTAL);
    }
}

// RO in 2021 without the previous year's database: the rows typed for 2020
// fill the previous months (not negated), and the contributions flag of the
// missing database is not read.
TEST(RclModeloRO, WithoutThePreviousDatabaseTheTypedRowsServeAndNothingIsShown)
{
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scoped{&sink};
    BaseDeTeste a2021("KVOL2021.FDB");
    auto &c = a2021.db();
    municipio(c, 2021);
    c.executa(db::Sql("UPDATE CADCLI SET EST = ?", {t("RO")}));
    insere(c, "PARAMSTN", {{"IRRF", t("S")}, {"PACS", t("S")}, {"PACS_RE_DESP", t("D")}, {"CONTR", t("S")}});
    entrada(c, FPM, QDate(2021, 1, 10), "1000.00");
    insere(c, "ANEXO_RREO_03", {{"CODIGO", n(29)}, {"MES", t("12")}, {"ANO", t("2020")}, {"LAYOUT_STN", t("N")},
                                {"TIPO_RELATORIO", t("RECEITA")}, {"FILTRO", t("SQL")}, {"MES12", v("12.34")}});
    insere(c, "ANEXO_RREO_03", {{"CODIGO", n(28)}, {"MES", t("12")}, {"ANO", t("2020")}, {"LAYOUT_STN", t("N")},
                                {"TIPO_RELATORIO", t("RECEITA")}, {"FILTRO", t("SQL")}, {"MES11", v("5.00")}});
    TDM_RREO_ANEXO3 m(c, [] { return static_cast<db::Conexao *>(nullptr); }, {.mes = 2, .layout = Layout::Tribunal});
    ASSERT_EQ(m.CALCULA_ANEXO3(false, "", true), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink.entradas.empty());
    // December 2020 lands in MES10, November in MES9.
    confere(linha(m.linhas(), 29), {"", "", "", "", "", "", "", "", "", "12.34", "", ""}, "12.34", "IRRF typed");
    confere(linha(m.linhas(), 28), {"", "", "", "", "", "", "", "", "5.00", "", "", ""}, "5.00", "FUNDEB typed");
    confere(linha(m.linhas(), 16), {"", "", "", "", "", "", "", "", "", "", "1000.00", ""}, "1000.00", "FPM");
    EXPECT_EQ(linha(m.linhas(), 25)->TOTAL, dec("17.34"));
}

// RO in 2019 with the PACS/PSF flag on, reference month 02: the months of
// 2018 take the programmes' receipts by the links of 2018's stored list.
// Without that list the run is refused, naming the list and its year, and
// stores nothing, rather than count no programme in 2018.
TEST(RclModeloRO, The2019PacsMonthsNeedThePreviousYearsLinkList)
{
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scoped{&sink};
    BaseDeTeste a2019("KVOL2019.FDB");
    BaseDeTeste a2018("KVOL2018.FDB");
    auto &c = a2019.db();
    auto &p = a2018.db();
    municipio(p, 2018);
    municipio(c, 2019);
    for (db::Conexao *b : {&p, &c}) {
        b->executa(db::Sql("UPDATE CADCLI SET EST = ?", {t("RO")}));
        fichaReceita(*b, 21, kSUS, "07", "0009", "007", "001");
        fichaReceita(*b, 22, kSUS, "07", "0009", "007", "002");
    }
    insere(c, "PARAMSTN", {{"IRRF", t("N")}, {"PACS", t("S")}, {"PACS_RE_DESP", t("R")}});
    entrada(p, 21, QDate(2018, 7, 1), "300.00");
    entrada(p, 22, QDate(2018, 8, 1), "44.00"); // a link the list leaves out
    const ConexaoAnterior anterior = [&p] { return &p; };
    {
        TDM_RREO_ANEXO3 m(c, anterior, {.mes = 2, .layout = Layout::Tribunal});
        EXPECT_EQ(m.CALCULA_ANEXO3(false, "", false), ResultadoRcl::Recusado);
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_TRUE(sink.entradas[0].texto.contains(QStringLiteral("DESPSA_PESSOAL_RO.XML"))) << sink.entradas[0].texto.toStdString();
        EXPECT_TRUE(sink.entradas[0].texto.contains(QStringLiteral("2018"))) << sink.entradas[0].texto.toStdString();
        EXPECT_TRUE(m.linhas().empty());
        EXPECT_TRUE(c.consulta("SELECT 1 FROM ANEXO_RREO_03").empty());
    }
    sink.entradas.clear();
    guardaVinculos(p, "DESPSA_PESSOAL_RO.XML", "007001");
    TDM_RREO_ANEXO3 m(c, anterior, {.mes = 2, .layout = Layout::Tribunal});
    ASSERT_EQ(m.CALCULA_ANEXO3(false, "", true), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink.entradas.empty());
    // March 2018 in MES1: July in MES5.
    confere(linha(m.linhas(), 30), {"", "", "", "", "300.00", "", "", "", "", "", "", ""}, "300.00", "PACS");
}

// PI in 2021, reference month 02: the health programmes of the stored link
// list "001002" count in line 29 and through it among the deductions; 2021
// reads the current exercise's list for the months of 2020 too.
TEST_F(AnexoDoisAnos, PiCountsTheHealthProgrammesOfItsLinkList)
{
    municipioRS(anterior_.db(), atual_.db());
    estado("PI");
    auto &p = anterior_.db();
    auto &c = atual_.db();
    for (db::Conexao *b : {&p, &c}) {
        fichaReceita(*b, 22, kSUS, "4500", "0000", "001", "002");
        fichaReceita(*b, 23, kSUS, "4500", "0000", "001", "003");
    }
    entrada(p, 22, QDate(2020, 4, 4), "70.00");
    entrada(c, 22, QDate(2021, 1, 5), "80.00");
    entrada(c, 23, QDate(2021, 1, 6), "1000.00"); // another link
    guardaVinculos(c, "DESPSA_PESSOAL_PI.XML", "001002");
    guardaVinculos(p, "DESPSA_PESSOAL_PI.XML", "999");

    auto m = motor("02", "N");
    ASSERT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    const LinhasRcl &l = m->linhas();
    //                       MAR20  APR20                                                 JAN21
    confere(linha(l, 29), {"", "70.00", "", "", "", "", "", "", "", "", "80.00", ""}, "150.00", "health programmes");
    // Servers' contribution 120.00, FUNDEB deduction 530.00 negated, the programmes 150.00.
    confere(linha(l, 25), {"", "70.00", "", "", "", "", "", "", "70.00", "180.00", "330.00", "150.00"}, "800.00", "II");
    // Current revenue: the national fixture's 4225.00 with the three SUS receipts.
    confere(linha(l, 1), {"800.00", "70.00", "", "60.00", "", "", "", "", "70.00", "1000.00", "2530.00", "845.00"},
            "5375.00", "I");
    confere(linha(l, 30), {"800.00", "", "", "60.00", "", "", "", "", "", "820.00", "2200.00", "695.00"}, "4575.00",
            "current net revenue");
    EXPECT_EQ(c.consulta("SELECT 1 FROM ANEXO_RREO_03 WHERE CODIGO = 29 AND ANO = '2021'").size(), 1u);
}

// PI without a usable link list is refused with the state's message and
// stores nothing: no stored file, a file whose CONTAS is empty, or one of
// empty items only.
TEST_F(AnexoDoisAnos, PiWithoutLinksIsRefusedAndStoresNothing)
{
    municipioRS(anterior_.db(), atual_.db());
    estado("PI");
    auto &c = atual_.db();
    guardaVinculos(anterior_.db(), "DESPSA_PESSOAL_PI.XML", "001002");
    for (const char *contas : {static_cast<const char *>(nullptr), "", " ; ;"}) {
        SCOPED_TRACE(contas ? contas : "no file");
        c.executa("DELETE FROM XMLFORFILES");
        if (contas)
            guardaVinculos(c, "DESPSA_PESSOAL_PI.XML", contas);
        sink_.entradas.clear();
        auto m = motor("02", "N");
        EXPECT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Recusado);
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_EQ(sink_.entradas[0].texto,
                  QStringLiteral("Por favor, informar os vinculos (Grupo e Código) do PAC/PSF para a geração do layout "
                                 "do Piauí no ANEXO III - RREO e ANEXO I - RGF."));
        EXPECT_TRUE(m->linhas().empty());
        EXPECT_TRUE(c.consulta("SELECT 1 FROM ANEXO_RREO_03").empty());
    }
}

// Generated municipalities of RO, GO and PI in 2021: both layouts give a
// non-empty annex whose last line is its formula over the printed computed
// lines, with the states' own deductions found in the generated data.
TEST(RclModelosGerado, GeneratedRoGoPiMunicipalitiesGiveBothLayoutsWithTheirFinalLine)
{
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scoped{&sink};
    struct Caso {
        datagen::Uf uf;
        const char *layout;
        int ultima;
        std::vector<int> somam;    // the computed lines the final line adds
        std::vector<int> subtraem; // and those it takes away
        std::vector<int> naoNulas; // lines the generated data must reach
    };
    const std::vector<int> nacionais = {3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    const Caso casos[] = {
        {datagen::Uf::RO, "N", 35, nacionais, {26, 27, 28, 29, 30, 32, 34}, {3, 16, 26, 28, 29, 30, 32}},
        {datagen::Uf::RO, "S", 33, nacionais, {26, 27, 28, 30, 32}, {3, 16, 26, 28, 30}},
        {datagen::Uf::GO, "N", 27, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22}, {24, 25, 26},
         {3, 9, 14, 24, 26}},
        {datagen::Uf::GO, "S", 33, nacionais, {26, 27, 28, 30, 32}, {3, 16, 26, 28, 30}},
        {datagen::Uf::PI, "N", 34, nacionais, {26, 27, 28, 29, 31, 33}, {3, 16, 26, 28, 29, 31}},
        {datagen::Uf::PI, "S", 33, nacionais, {26, 27, 28, 30, 32}, {3, 16, 26, 28, 30}},
    };
    std::map<datagen::Uf, std::pair<std::unique_ptr<QTemporaryDir>, datagen::Resultado>> bases;
    for (const Caso &c : casos) {
        SCOPED_TRACE(datagen::ufSigla(c.uf).toStdString() + " " + c.layout);
        auto &base = bases[c.uf];
        if (!base.first) {
            base.first = std::make_unique<QTemporaryDir>();
            datagen::Opcoes o;
            o.tamanho = datagen::Tamanho::Pequeno;
            o.ano = 2021;
            o.pastaSaida = base.first->path();
            o.uf = c.uf;
            base.second = datagen::gera(o);
        }
        db::Conexao atual, anterior;
        atual.abre(base.second.baseAtual);
        anterior.abre(base.second.baseAnterior);
        TDM_RREO_ANEXO3 m(atual, [&anterior] { return &anterior; },
                          {.mes = 6, .layout = *LayoutDaLetra(QString::fromLatin1(c.layout))});
        ASSERT_EQ(m.CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
        EXPECT_TRUE(sink.entradas.empty());
        const LinhasRcl &l = m.linhas();
        ASSERT_NE(linha(l, c.ultima), nullptr);
        EXPECT_EQ(linha(l, c.ultima + 1), nullptr); // the final line is the last one
        Decimal esperado;
        for (int k : c.somam)
            esperado = esperado + linha(l, k)->TOTAL;
        for (int k : c.subtraem)
            esperado = esperado - linha(l, k)->TOTAL;
        EXPECT_EQ(linha(l, c.ultima)->TOTAL, esperado);
        EXPECT_GT(linha(l, c.ultima)->TOTAL, Decimal());
        for (int k : c.naoNulas)
            EXPECT_GT(linha(l, k)->TOTAL, Decimal()) << "line " << k;
    }
}

// What the Parts keep for RO, GO and PI, statement by statement: RO's flags
// and passes, the PACS payroll statement only with the deduction on, the
// link lists by exercise and pass, and the masks kept as written.
TEST(RclModelosEstados, StatementsFollowTheFlagsTheLinksAndThePass)
{
    struct Caso {
        int ano;
        const char *uf;
        const char *irrf, *pacs, *reDesp;
        int linha;
        bool atual;
        const char *tem;
        const char *naoTem;
    } casos[] = {
        // RO: income tax and PACS/PSF by the flags; with the deduction off, nothing whatever "D" says.
        {2019, "RO", "S", "N", "D", 29, true, "(Y.CODRE LIKE '1113.03.1%')", nullptr},
        {2019, "RO", "N", "N", "N", 29, true, "(Y.CODRE LIKE '-1%')", "1113.03.1%"},
        {2019, "RO", "N", "N", "D", 30, true, "(Y.CODRE LIKE '-1%')", "VIEWLIQ"},
        {2020, "RO", "N", "N", "D", 30, false, "(Y.CODRE LIKE '-1%')", "VIEWLIQ"},
        {2019, "RO", "N", "S", "N", 30, true, "(Y.FONCODIGO IN ('07','27','28')) AND (Y.FONRO IN (9, 10, 11))",
         "VIEWLIQ"},
        {2019, "RO", "N", "S", "N", 30, false, "(Y.VINGRUPO||Y.VINCODIGO) LIKE", "FONCODIGO"},
        {2019, "RO", "N", "S", "D", 30, false, "FROM VIEWLIQ A", "RECEIT"},
        {2020, "RO", "N", "S", "N", 30, false, "(X.FONCODIGO IN ('07','27','28')) AND (X.FONRO IN (9, 10, 11))",
         "VINGRUPO"},
        {2020, "RO", "N", "S", "D", 30, true, "(B.TPEM <> 'RD')", "RECEIT"},
        // 2021: lines 29 and 30 only for the previous exercise's months.
        {2021, "RO", "S", "S", "D", 29, true, "(Y.CODRE LIKE '-1%')", "1113.03.1%"},
        {2021, "RO", "S", "S", "D", 29, false, "(Y.CODRE LIKE '1113.03.1%')", nullptr},
        {2021, "RO", "S", "S", "D", 30, true, "(Y.CODRE LIKE '-1%')", "VIEWLIQ"},
        {2021, "RO", "S", "S", "D", 30, false, "(Y.FONCODIGO IN ('07','27','28'))", "RECEIT"},
        // The payroll's allocation changes follow the pass's comparison.
        {2021, "RO", "S", "S", "D", 30, false, "(EXTRACT(MONTH FROM Z.DTLAN) >= ?)", "Z.DTLAN) <="},
        // 2021: items 1 and 24 from 2021's table, the others from 2020's.
        {2021, "RO", "N", "N", "N", 3, false, "(Y.CODRE LIKE '9110%')", nullptr},
        {2020, "RO", "N", "N", "N", 3, false, "(Y.CODRE LIKE '1118.01.1%')", "9110%"},
        {2021, "RO", "N", "N", "N", 32, false, "(Y.COMPFR_STN LIKE '3110')", "1718.08%"},
        // RO 2019's masks as written.
        {2019, "RO", "N", "N", "N", 4, true, "(Y.CODRE NOT LIKE '1118.02.4%')", nullptr},
        {2019, "RO", "N", "N", "N", 22, true, "(Y.CODRE LIKE '1758.01%')", nullptr},
        {2019, "RO", "N", "N", "N", 22, true, "(X.CODRE LIKE '1758.01.1.1%') OR (X.CODRE LIKE '1718.09.1%')", nullptr},
        {2019, "RO", "N", "N", "N", 23, true, "(Y.CODRE NOT LIKE '1718.09.1%')", "1718.09.1.1%"},
        {2019, "RO", "N", "N", "N", 28, true, " AND ((Y.CODRE LIKE '-1%')) ", nullptr},
        {2019, "RO", "N", "N", "N", 19, true, "(X.CODRE LIKE '1718.01.5.1%')", nullptr}, // ITR net of its own masks
        // GO.
        {2019, "GO", "N", "N", "N", 8, false, "(Y.CODRE NOT LIKE '1218.03.6%')", "1218.04%"},
        {2019, "GO", "N", "N", "N", 8, true, "(Y.CODRE NOT LIKE '1218.04%')", nullptr},
        {2019, "GO", "N", "N", "N", 24, false, "(Y.CODRE LIKE '1210.04.8%')", "1218.01"},
        {2020, "GO", "N", "N", "N", 24, false, "(Y.CODRE LIKE '1218.01.6%')", "1210.04"},
        {2020, "GO", "N", "N", "N", 26, true, "(Y.CODRE LIKE '95%')", nullptr},
        // PI: the link lists by exercise and pass.
        {2019, "PI", "N", "N", "N", 29, true, "'NOVO'", "'ANTIGO'"},
        {2019, "PI", "N", "N", "N", 29, false, "'ANTIGO'", "'NOVO'"},
        {2020, "PI", "N", "N", "N", 29, false, "'NOVO'", "'ANTIGO'"},
        {2021, "PI", "N", "N", "N", 29, false, "'NOVO'", "'ANTIGO'"},
        {2019, "PI", "N", "N", "N", 27, false, "Y.TIPO = 'CF'", nullptr},
        {2019, "PI", "N", "N", "N", 26, false, "(Y.CODRE LIKE '1210.04.2.1%')", nullptr},
    };
    for (const Caso &c : casos) {
        LinhasRcl linhas;
        MontagemRcl ctx = contexto(c.ano, "N", c.uf, linhas);
        ctx.RCL_FILTRO_CONTR = " AND (Y.CODRE NOT LIKE '1218.03%') AND (Y.CODRE NOT LIKE '1218.04%') ";
        ctx.RCL_IRRF = BandeiraSN(QString::fromLatin1(c.irrf));
        ctx.RCL_PACS = BandeiraSN(QString::fromLatin1(c.pacs));
        ctx.RCL_PACS_DESPESA = QLatin1String(c.reDesp) == QLatin1String("D");
        ctx.RCL_FILTRO_LINHA_RO = FiltroVinculos("007001");
        // The link lists told apart by a marker the statement shows as text.
        ctx.RCL_FILTRO_PI_NOVO = db::Sql(" AND (Y.VINGRUPO = 'NOVO')");
        ctx.RCL_FILTRO_PI_ANTIGO = db::Sql(" AND (Y.VINGRUPO = 'ANTIGO')");
        const db::Sql sql = TDmMontaAnexo3::GetFiltro(
            ctx, c.linha, c.atual, c.atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, c.atual ? 6 : 7);
        SCOPED_TRACE(std::to_string(c.ano) + c.uf + c.irrf + c.pacs + c.reDesp + " line " + std::to_string(c.linha) +
                     (c.atual ? " current " : " previous ") + sql.texto().toStdString());
        EXPECT_TRUE(sql.texto().contains(QString::fromLatin1(c.tem)));
        if (c.naoTem) {
            EXPECT_FALSE(sql.texto().contains(QString::fromLatin1(c.naoTem)));
        }
    }
    // A link list the engine never set matches nothing.
    LinhasRcl linhas;
    MontagemRcl ctx = contexto(2020, "N", "PI", linhas);
    EXPECT_TRUE(TDmMontaAnexo3::GetFiltro(ctx, 29, true, rcl::Passada::AnoAtual, 6).texto().contains(" AND (1 = 0)"));
}

// GO in 2021: the FUNDEB formation deductions negated on line 26 among the
// deductions, the servers' contributions by sub-code, and patrimonial
// revenue on one line.
TEST_F(AnexoDoisAnos, GoNegatesLine26AndGivesItsCurrentNetRevenue)
{
    municipioRS(anterior_.db(), atual_.db());
    estado("GO");
    auto m = motor("02", "N");
    ASSERT_EQ(m->CALCULA_ANEXO3(false, "", false), ResultadoRcl::Calculado);
    EXPECT_TRUE(sink_.entradas.empty());
    EXPECT_EQ(m->indiceRestos(), 26);
    const LinhasRcl &l = m->linhas();
    //                       MAR20 APR MAY JUN20 JUL AUG SEP OCT NOV20    DEC20     JAN21     FEB21
    confere(linha(l, 26), {"", "", "", "", "", "", "", "", "", "180.00", "200.00", "150.00"}, "530.00", "FUNDEB deduction");
    confere(linha(l, 24), {"", "", "", "", "", "", "", "", "70.00", "", "50.00", ""}, "120.00", "servers' contribution");
    confere(linha(l, 23), {"", "", "", "", "", "", "", "", "70.00", "180.00", "250.00", "150.00"}, "650.00", "II");
    confere(linha(l, 14), {"800.00", "", "", "", "", "", "", "", "", "900.00", "1000.00", "1005.00"}, "3705.00", "FPM");
    confere(linha(l, 1), {"800.00", "", "", "60.00", "", "", "", "", "70.00", "1000.00", "1450.00", "845.00"}, "4225.00",
            "I");
    confere(linha(l, 27), {"800.00", "", "", "60.00", "", "", "", "", "", "820.00", "1200.00", "695.00"}, "3575.00",
            "current net revenue");
}
