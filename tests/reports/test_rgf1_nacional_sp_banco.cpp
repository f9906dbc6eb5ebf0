// The personnel statements on real databases: every statement of every
// filled cell of the dispatch prepares and runs on the schema; the national
// lines of 2021 for December and the SP lines of 2020 "N" for September
// across the year boundary, on hand-made commitments.

#include "ModeloNacional.h"
#include "ModeloSP.h"
#include "ModelosRgf1.h"

#include "Fixture.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::rgf1;
using test::insere;
using test::n;
using test::nulo;
using test::t;
using test::v;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

using Meses = std::map<QString, Decimal>;

// The rows of a line statement, month key to value; a null "RE" is left out.
Meses roda(db::Conexao &db, const db::Sql &s)
{
    Meses m;
    for (const db::Registro &r : db.consulta(s)) {
        if (r.nulo("VALORMES"))
            continue;
        m[r.texto("MES").trimmed()] += r.decimal("VALORMES");
    }
    return m;
}

enum Empresa { PREFEITURA = 1, CAMARA = 2, RPPS = 3 };
enum Ficha { F_PREF = 11, F_PREF_RPPS_FONTE = 12, F_CAMARA = 14, F_RPPS = 13 };

// Entities of types 1, 2 and 8, and their budget lines; ficha 12 has the
// pension fund's source of funds.
void estrutura(db::Conexao &db)
{
    insere(db, "TABEMPRESA", {{"EMPRESA", n(PREFEITURA)}, {"NOME", t("PREFEITURA")}, {"TIPO", n(1)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(CAMARA)}, {"NOME", t("CÂMARA")}, {"TIPO", n(2)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(RPPS)}, {"NOME", t("RPPS")}, {"TIPO", n(8)}});
    struct F {
        int ficha, empresa;
        const char *fonte;
    } fichas[] = {{F_PREF, PREFEITURA, "1.500.0000"}, {F_PREF_RPPS_FONTE, PREFEITURA, "1.410.0000"},
                  {F_RPPS, RPPS, "1.800.0000"}, {F_CAMARA, CAMARA, "1.500.0000"}};
    for (const F &f : fichas)
        insere(db, "DESDIS", {{"FICHA", n(f.ficha)}, {"EMPRESA", n(f.empresa)}, {"CODLO", t("01.01.01")},
                              {"EXTRA", t("N")}, {"FONTE_STN", t(f.fonte)}});
}

int g_pkemp = 0;
struct Empenho {
    int ficha = F_PREF;
    const char *catec = "3.1.90.11.01";
    const char *catecStn = nullptr;
    const char *fonte = nullptr; // the commitment's own source
    QDate data;
    const char *valor = "0";
    std::vector<std::pair<QDate, const char *>> liquidacoes = {};
    std::optional<QDate> apuracao = std::nullopt;
};

void empenho(db::Conexao &db, const Empenho &e)
{
    const int pk = ++g_pkemp;
    const int empresa = e.ficha == F_CAMARA ? CAMARA : e.ficha == F_RPPS ? RPPS : PREFEITURA;
    insere(db, "DESPES", {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(empresa)}, {"FICHA", n(e.ficha)},
                          {"DATAE", e.data}, {"VADEM", v(e.valor)}, {"CATEC", t(e.catec)}, {"SUBDESDOBRO", t("00")},
                          {"CATEC_STN", e.catecStn ? t(e.catecStn) : nulo}, {"FONTE_STN", e.fonte ? t(e.fonte) : nulo},
                          {"DT_APURACAO", e.apuracao ? db::Valor(*e.apuracao) : nulo}});
    int numsub = 0;
    for (const auto &[dia, vl] : e.liquidacoes)
        insere(db, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(++numsub)}, {"DATAE", dia}, {"VALOR", v(vl)}});
}

// A liquidated commitment of one month.
void liquidado(db::Conexao &db, int ano, int mes, const char *catec, const char *valor, int ficha = F_PREF,
               const char *catecStn = nullptr)
{
    Empenho e;
    e.ficha = ficha;
    e.catec = catec;
    e.catecStn = catecStn;
    e.data = QDate(ano, mes, 3);
    e.valor = valor;
    e.liquidacoes = {{QDate(ano, mes, 20), valor}};
    empenho(db, e);
}

int g_lanc = 0;
void diario(db::Conexao &db, int ug, const char *balco, const QDate &dia, const char *debito, const char *credito,
            int ie = 10, const char *cdcatec = nullptr, const char *vingrupo = nullptr)
{
    insere(db, "CONDIA_TCE", {{"CODIGO", n(++g_lanc)}, {"UG", n(ug)}, {"BALCO", t(balco)}, {"DATAE", dia},
                              {"DEBIT", v(debito)}, {"CREDI", v(credito)}, {"IE", n(ie)},
                              {"CDCATEC", cdcatec ? t(cdcatec) : nulo}, {"VINGRUPO", vingrupo ? t(vingrupo) : nulo}});
}

struct Escopo {
    FiltroEntidade tipo;
    FiltroEmpresa filtro;
    int tipoUg;
};
const std::vector<Escopo> kEscopos = {
    {FiltroEntidade::Consolidado, {FiltroEmpresa::Tipo::Todas, {}}, 0},
    {FiltroEntidade::Executivo, {FiltroEmpresa::Tipo::NaoLegislativo, {}}, 0},
    {FiltroEntidade::Legislativo, {FiltroEmpresa::Tipo::Legislativo, {}}, 0},
    {FiltroEntidade::Unidade, {FiltroEmpresa::Tipo::Unidade, "3"}, 8},
};

} // namespace

// Every "SQL" line of every filled cell, both passes, reference months 01,
// 06, 08, 09 and 12, the consolidated, executive and legislative scopes and a
// unit of type 8 (each line meets every scope across the months); RO with
// each combination of its flags in turn; RO's and PI's link lists empty or
// filled.
TEST(Rgf1Varredura, EveryStatementOfEveryFilledCellPreparesAndRuns)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &db = base.db();
    estrutura(db);
    liquidado(db, 2021, 3, "3.1.90.01.01", "10.00");
    diario(db, RPPS, "622130301", QDate(2021, 3, 5), "0", "5.00", 10, "3.1.90.01.01", "603");
    const char *flags[] = {"S", "N"};
    const char *pacs[] = {"R", "D"};
    const char *meses[] = {"01", "06", "08", "09", "12"};
    int celulas = 0, instrucoes = 0, giro = 0;
    for (const CelulaModelo &c : ModelosRgf1::Celulas()) {
        if (!c.fnFiltro || !c.fnCatalogo || !c.fnSomas)
            continue;
        ++celulas;
        const QString uf = QLatin1String(c.uf) == QLatin1String("*") ? QStringLiteral("SC") : QString::fromLatin1(c.uf);
        std::vector<rcl::Layout> layouts{c.layout.value_or(rcl::Layout::Tribunal)};
        if (!c.layout && uf == QLatin1String("SP"))
            layouts.push_back(rcl::Layout::TribunalX);
        for (rcl::Layout layout : layouts)
            for (int m = 0; m < 5; ++m) {
                ContextoMontagem ctx = ContextoDoMes(c.ano, uf, layout, QString::fromLatin1(meses[m]).toInt());
                ASSERT_EQ(ModelosRgf1::CelulaDe(ctx), &c);
                ctx.FILTRO_PERIODO_ANEXOII_RS = PeriodoConsorcio{relatorios::Periodicidade::Quadrimestre, 2};
                int i = 0;
                for (const LinhaRgf1 &l : ModelosRgf1::SetLinhasRelatorio(ctx)) {
                    if (l.FILTRO != QLatin1String("SQL"))
                        continue;
                    ++i;
                    for (bool atual : {true, false}) {
                        const Escopo &e = kEscopos[static_cast<std::size_t>(m + i + (atual ? 0 : 1)) % kEscopos.size()];
                        ctx.TipoEntidade = e.tipo;
                        ctx.TIPO_UG = e.tipoUg;
                        ctx.ENTIDADE = e.filtro.unidade;
                        ctx.FILTRO_EMPRESA = e.filtro;
                        // RO's flags: the sixteen combinations in turn.
                        ctx.IRRF = rcl::BandeiraSN(QString::fromLatin1(flags[giro % 2]));
                        ctx.PACS = rcl::BandeiraSN(QString::fromLatin1(flags[(giro / 2) % 2]));
                        ctx.VERBAS = rcl::BandeiraSN(QString::fromLatin1(flags[(giro / 4) % 2]));
                        ctx.PACS_RECEITA = QLatin1String(pacs[(giro / 8) % 2]) == QLatin1String("R");
                        // The stored link lists: none, or two items.
                        const QString vinculos = giro % 3 == 0 ? QString() : QStringLiteral("001002;07");
                        ctx.FILTRO_PACS_2018.contas = vinculos;
                        ctx.FILTRO_PI_NOVO.contas = vinculos;
                        ctx.FILTRO_PI_ANTIGO.contas = vinculos;
                        ++giro;
                        const auto s = ModelosRgf1::GetFiltro(
                            ctx, l.CODIGO, atual, atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior,
                            atual ? ctx.MES : ctx.MESES_ANO_ANTERIOR);
                        ASSERT_TRUE(s.has_value());
                        if (s->vazia())
                            continue;
                        ++instrucoes;
                        EXPECT_NO_THROW(db.consulta(*s)) << c.ano << " " << rcl::LetraLayout(layout).toStdString() << " " << c.uf
                                                      << " " << meses[m] << " " << LetraFiltro(e.tipo).toStdString()
                                                      << " line " << l.CODIGO << " "
                                                      << (atual ? "current" : "previous") << "\n"
                                                      << s->texto().toStdString();
                    }
                }
                // SP 2021 with the reference-month filter forced, each profile.
                if (c.ano == 2021 && uf == QLatin1String("SP"))
                    for (const Escopo &e : kEscopos) {
                        ctx.TipoEntidade = e.tipo;
                        ctx.FILTRO_EMPRESA = e.filtro;
                        ctx.RGF_FORCA_MES_REFERENCIA = true;
                        for (int codigo : {6, 16})
                            EXPECT_NO_THROW(db.consulta(*ModelosRgf1::GetFiltro(
                                ctx, codigo, true, rcl::Passada::AnoAnterior, ctx.MESES_ANO_ANTERIOR)));
                    }
            }
    }
    EXPECT_GE(celulas, 19); // RS, the national layout, SP, RO, MA and PI at least
    EXPECT_GT(instrucoes, 0);
}

// National layout, 2021, December (current year only): the national element
// preferred to the commitment's own, the accrual date of the previous-period
// line, the source restriction of line 15 and the unprocessed payables of
// the year.
TEST(Rgf1NacionalBanco, LinesOf2021ForDecember)
{
    test::BaseDeTeste base("KVOL2021.FDB");
    auto &db = base.db();
    estrutura(db);
    // Pay, classified by its national element: line 3; its own element alone
    // would be a service. 100 of it left unliquidated ("RE").
    Empenho pay;
    pay.catec = "3.3.90.39.01";
    pay.catecStn = "3.1.90.11.01";
    pay.data = QDate(2021, 3, 1);
    pay.valor = "1100.00";
    pay.liquidacoes = {{QDate(2021, 3, 25), "600.00"}, {QDate(2021, 4, 25), "400.00"}};
    empenho(db, pay);
    // Its own element when it has no national one; the council included.
    liquidado(db, 2021, 5, "3.1.90.04.01", "50.00", F_CAMARA);
    // Benefits of active staff: nothing from the current year in 2021.
    liquidado(db, 2021, 5, "3.1.90.05.01", "70.00");
    // Previous-period expenditure: accrued in 2020 (counted on line 14 and,
    // as pay of an earlier period, on line 3 of L1's 3.1.90.92.04), accrued
    // in 2021 (not on line 14).
    Empenho dea;
    dea.catec = "3.1.90.92.04";
    dea.data = QDate(2021, 6, 1);
    dea.valor = "30.00";
    dea.liquidacoes = {{QDate(2021, 6, 10), "30.00"}};
    dea.apuracao = QDate(2020, 12, 31);
    empenho(db, dea);
    dea.valor = "7.00";
    dea.liquidacoes = {{QDate(2021, 6, 10), "7.00"}};
    dea.apuracao = QDate(2021, 1, 1);
    empenho(db, dea);
    // Retirements: on the pension fund's source of the allocation (line 15
    // and line 7) and on another source (line 7 only).
    liquidado(db, 2021, 8, "3.1.90.01.01", "200.00", F_PREF_RPPS_FONTE);
    liquidado(db, 2021, 8, "3.1.90.01.01", "20.00", F_PREF);
    // A pension's own element is 3.1.90.03, mapped to nothing else.
    liquidado(db, 2021, 9, "3.1.90.03.01", "9.00", F_PREF_RPPS_FONTE);
    // Outsourcing and indemnities.
    liquidado(db, 2021, 10, "3.3.90.34.01", "11.00");
    liquidado(db, 2021, 11, "3.1.90.94.05", "12.00");

    ContextoMontagem ctx = ContextoDoMes(2021, "SC", rcl::Layout::Stn, 12);
    auto linha = [&](int codigo) {
        return roda(db, *ModelosRgf1::GetFiltro(ctx, codigo, true, rcl::Passada::AnoAtual, 12));
    };
    // "RE": the year's commitments of the line less their liquidations of the
    // year (the year itself and 'N' in December).
    EXPECT_EQ(linha(3), (Meses{{"03", dec("600.00")}, {"04", dec("400.00")}, {"05", dec("50.00")}, {"06", dec("37.00")},
                               {"RE", dec("100.00")}}));
    EXPECT_EQ(linha(4), Meses{});
    EXPECT_EQ(linha(5), Meses{});
    EXPECT_EQ(linha(7), (Meses{{"08", dec("220.00")}, {"RE", dec("0")}}));
    EXPECT_EQ(linha(8), (Meses{{"09", dec("9.00")}, {"RE", dec("0")}}));
    EXPECT_EQ(linha(10), (Meses{{"10", dec("11.00")}, {"RE", dec("0")}}));
    EXPECT_EQ(linha(12), (Meses{{"11", dec("12.00")}, {"RE", dec("0")}}));
    // The accrual date counts in the months, not in the "RE" row.
    EXPECT_EQ(linha(14), (Meses{{"06", dec("30.00")}, {"RE", dec("0")}}));
    // The allocation's source in the months; the "RE" row of 2021 tests the
    // commitments' own source, which none of them has.
    EXPECT_EQ(linha(15), (Meses{{"08", dec("200.00")}, {"09", dec("9.00")}}));
    // By power: the council's pay alone, and everything else.
    ctx.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::Legislativo, {}};
    EXPECT_EQ(linha(3), (Meses{{"05", dec("50.00")}, {"RE", dec("0")}}));
    ctx.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::NaoLegislativo, {}};
    EXPECT_EQ(linha(3), (Meses{{"03", dec("600.00")}, {"04", dec("400.00")}, {"06", dec("37.00")}, {"RE", dec("100.00")}}));
}

// SP 2020 layout "N", reference month 09: January to August of 2020 read
// with the early lists, September with the late ones, October to December
// 2019 from the previous year's database with 2019's rules.
TEST(Rgf1SPBanco, Layout2020NForSeptemberAcrossTheYearBoundary)
{
    test::BaseDeTeste atual("KVOL2020.FDB");
    test::BaseDeTeste anterior("KVOL2019.FDB");
    auto &c = atual.db();
    auto &p = anterior.db();
    estrutura(c);
    estrutura(p);
    // Modality 71 is on the late lists only; 11.75 leaves line 1 for line 4.
    liquidado(c, 2020, 8, "3.1.71.11.01", "1.00");
    liquidado(c, 2020, 9, "3.1.71.11.01", "2.00");
    liquidado(c, 2020, 8, "3.1.90.11.01", "100.00");
    liquidado(c, 2020, 9, "3.1.90.11.01", "200.00");
    liquidado(c, 2020, 8, "3.1.90.11.75", "40.00");
    liquidado(c, 2020, 9, "3.1.71.11.75", "4.00");
    liquidado(c, 2020, 9, "3.1.90.11.75", "8.00");
    // After the reference month: nothing.
    liquidado(c, 2020, 10, "3.1.90.11.01", "999.00");
    // Line 13 is 0 in the current year; line 14 takes 94.98 from 2020.
    liquidado(c, 2020, 5, "3.1.90.94.15", "15.00");
    liquidado(c, 2020, 5, "3.1.90.94.98", "16.00");
    liquidado(c, 2020, 5, "3.1.90.94.16", "17.00");
    // A 2019 commitment of line 1's late list carried into 2020 as a
    // remainder, partly liquidated in 2020: the "RE" row reads it with the
    // late list.
    insere(c, "DESDIS", {{"FICHA", n(21)}, {"EMPRESA", n(PREFEITURA)}, {"CODLO", t("01.01.01")}, {"EXTRA", t("S")}});
    Empenho resto;
    resto.ficha = 21;
    resto.catec = "3.1.71.11.01";
    resto.data = QDate(2019, 12, 10);
    resto.valor = "50.00";
    resto.liquidacoes = {{QDate(2020, 2, 10), "20.00"}};
    empenho(c, resto);

    // 2019: 11.60 leaves line 1 for line 4; 11.75 stays on line 1; 94.15 on
    // line 13 and 94.16 on line 14.
    liquidado(p, 2019, 10, "3.1.90.11.60", "60.00");
    liquidado(p, 2019, 11, "3.1.90.11.75", "75.00");
    liquidado(p, 2019, 11, "3.1.90.11.01", "300.00");
    liquidado(p, 2019, 12, "3.1.90.94.15", "5.00");
    liquidado(p, 2019, 12, "3.1.90.94.16", "6.00");
    liquidado(p, 2019, 12, "3.1.90.94.98", "7.00");
    // Before the window.
    liquidado(p, 2019, 9, "3.1.90.11.01", "888.00");

    ContextoMontagem ctx = ContextoDoMes(2020, "SP", rcl::Layout::Tribunal, 9);
    auto cur = [&](int codigo) {
        return roda(c, *ModelosRgf1::GetFiltro(ctx, codigo, true, rcl::Passada::AnoAtual, 9));
    };
    auto ant = [&](int codigo) {
        return roda(p, *ModelosRgf1::GetFiltro(ctx, codigo, false, rcl::Passada::AnoAnterior, 10));
    };
    // "RE": the 2019 commitments less their 2019 liquidations.
    EXPECT_EQ(cur(1), (Meses{{"08", dec("100.00")}, {"09", dec("202.00")}, {"RE", dec("50.00")}}));
    EXPECT_EQ(ant(1), (Meses{{"11", dec("375.00")}}));
    EXPECT_EQ(cur(4), (Meses{{"08", dec("40.00")}, {"09", dec("12.00")}}));
    EXPECT_EQ(ant(4), (Meses{{"10", dec("60.00")}}));
    EXPECT_EQ(cur(13), Meses{});
    EXPECT_EQ(ant(13), (Meses{{"12", dec("5.00")}}));
    EXPECT_EQ(cur(14), (Meses{{"05", dec("16.00")}}));
    EXPECT_EQ(ant(14), (Meses{{"12", dec("6.00")}}));
}
