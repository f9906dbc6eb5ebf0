// The personnel annex's grouped sums against each line's own statement, on a
// small municipality whose rows sit on the edges of the lines' conditions: an
// element a LIKE prefix takes and an exact pattern does not, the national
// element standing in for the commitment's own, a null element, a reversal,
// the month just outside the window, another entity, an extra-budgetary
// allocation, an accrual date on each side of the window's start, the
// allocation's source against the commitment's, the paying unit's court code,
// and the unprocessed payables of the previous year.

#include "ModelosRgf1.h"
#include "MontaAnexoRgf1.h"
#include "SomasAgrupadas.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "SomasAgrupadasTeste.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using anexo::Condicao;
using anexo::Diferente;
using anexo::Like;
using anexo::Papel;
using test::insere;
using test::n;
using test::nulo;
using test::t;
using test::v;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

const int F_EXTRA = 15; // the city hall's extra-budgetary allocation
const int F_FONTE = 16; // the city hall's allocation of source 1.410

struct Empenho {
    int ficha;
    int empresa;
    const char *catec;    // nullptr: null
    const char *catecStn; // nullptr: null
    const char *fonteStn; // the commitment's source; nullptr: null
    const char *apuracao; // DT_APURACAO, dd.MM.yyyy; nullptr: null
    QDate data;
    const char *valor;
    std::vector<std::pair<QDate, const char *>> liquidacoes;
};

void grava(db::Conexao &db, const Empenho &e)
{
    static int pk = 1000;
    ++pk;
    auto texto = [](const char *s) { return s ? t(s) : nulo; };
    insere(db, "DESPES",
           {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(e.empresa)}, {"FICHA", n(e.ficha)}, {"DATAE", e.data},
            {"VADEM", v(e.valor)}, {"CATEC", texto(e.catec)}, {"CATEC_STN", texto(e.catecStn)},
            {"FONTE_STN", texto(e.fonteStn)}, {"SUBDESDOBRO", t("00.00.00")},
            {"DT_APURACAO", e.apuracao ? db::Valor(QDate::fromString(QString::fromLatin1(e.apuracao), "dd.MM.yyyy")) : nulo},
            {"ANULA", v("0")}, {"SUBEMPENHADO", v("0")}});
    int numsub = 0;
    for (const auto &[dia, valor] : e.liquidacoes)
        insere(db, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(++numsub)}, {"DATAE", dia}, {"VALOR", v(valor)}});
}

// The municipality of 2021 (payables of 2020) the cases read.
void municipio(db::Conexao &db)
{
    cadastro(db, 2021);
    insere(db, "DESDIS", {{"FICHA", n(F_EXTRA)}, {"EMPRESA", n(PREFEITURA)}, {"CODLO", t("01.01.01")}, {"EXTRA", t("S")}});
    insere(db, "DESDIS", {{"FICHA", n(F_FONTE)}, {"EMPRESA", n(PREFEITURA)}, {"CODLO", t("01.01.01")}, {"EXTRA", t("N")},
                          {"FONTE_STN", t("1.410.0000")}});
    const Empenho empenhos[] = {
        // pay, liquidated in March
        {F_PREFEITURA, PREFEITURA, "3.1.90.11.01", nullptr, nullptr, nullptr, QDate(2021, 3, 1), "100.00",
         {{QDate(2021, 3, 10), "100.00"}}},
        // the element without its sub-element: '3.1.90.11%' takes it, '3.1.90.11.01%' does not
        {F_PREFEITURA, PREFEITURA, "3.1.90.11", nullptr, nullptr, nullptr, QDate(2021, 6, 1), "10.00",
         {{QDate(2021, 6, 5), "10.00"}}},
        // the chamber's pay
        {F_CAMARA, CAMARA, "3.1.90.11.01", nullptr, nullptr, nullptr, QDate(2021, 3, 1), "300.00",
         {{QDate(2021, 3, 10), "300.00"}}},
        // a reversal
        {F_PREFEITURA, PREFEITURA, "3.1.90.11.01", nullptr, nullptr, nullptr, QDate(2021, 4, 1), "50.00",
         {{QDate(2021, 4, 10), "-25.00"}}},
        // July: outside a window that ends in June
        {F_PREFEITURA, PREFEITURA, "3.1.90.11.01", nullptr, nullptr, nullptr, QDate(2021, 7, 1), "7.00",
         {{QDate(2021, 7, 5), "7.00"}}},
        // another element of its own, pay by the national one
        {F_PREFEITURA, PREFEITURA, "3.3.90.39.01", "3.1.90.11.02", nullptr, nullptr, QDate(2021, 5, 1), "40.00",
         {{QDate(2021, 5, 2), "40.00"}}},
        // payables of 2020: 500.00 committed, 200.00 liquidated in 2020, 100.00 in February
        {F_PREFEITURA, PREFEITURA, "3.1.90.11.01", nullptr, nullptr, nullptr, QDate(2020, 11, 10), "500.00",
         {{QDate(2020, 12, 15), "200.00"}, {QDate(2021, 2, 10), "100.00"}}},
        // extra-budgetary payables of 2020: 80.00 committed, 30.00 liquidated in 2020, 20.00 in March
        {F_EXTRA, PREFEITURA, "3.1.90.11.01", nullptr, nullptr, nullptr, QDate(2020, 10, 1), "80.00",
         {{QDate(2020, 10, 2), "30.00"}, {QDate(2021, 3, 3), "20.00"}}},
        // previous-period expenditure accrued before July 2020, and after it
        {F_PREFEITURA, PREFEITURA, "3.1.90.92.01", nullptr, nullptr, "01.05.2020", QDate(2021, 2, 1), "60.00",
         {{QDate(2021, 2, 2), "60.00"}}},
        {F_PREFEITURA, PREFEITURA, "3.1.90.92.01", nullptr, nullptr, "01.08.2020", QDate(2021, 2, 1), "9.00",
         {{QDate(2021, 2, 3), "9.00"}}},
        // no element at all
        {F_PREFEITURA, PREFEITURA, nullptr, nullptr, nullptr, nullptr, QDate(2021, 1, 5), "3.00",
         {{QDate(2021, 1, 6), "3.00"}}},
        // retirements on an allocation of source 1.410, the commitment of source 2.500
        {F_FONTE, PREFEITURA, "3.1.90.01.01", nullptr, "2.500.0000", nullptr, QDate(2021, 1, 5), "11.00",
         {{QDate(2021, 1, 7), "11.00"}}},
        // pay through the city hall's pension unit (court code 05)
        {F_PREVIDENCIA, PREFEITURA, "3.1.90.11.01", nullptr, nullptr, nullptr, QDate(2021, 5, 1), "5.00",
         {{QDate(2021, 5, 6), "5.00"}}},
        // the pension fund's pensions
        {F_RPPS, RPPS, "3.1.90.03.01", nullptr, nullptr, nullptr, QDate(2021, 5, 1), "13.00",
         {{QDate(2021, 5, 7), "13.00"}}},
    };
    for (const Empenho &e : empenhos)
        grava(db, e);
}

anexo::Aliases aliases(const char *empenho, const char *fonte)
{
    anexo::Aliases a;
    a.empenho = QString::fromLatin1(empenho);
    a.fonteDotacao = QString::fromLatin1(fonte);
    return a;
}

struct Caso {
    const char *nome;
    ConsultaPadrao consulta;
};

std::vector<Caso> casos()
{
    std::vector<Caso> v;
    auto caso = [&v](const char *nome, Condicao elemento) {
        ConsultaPadrao c;
        c.elemento = std::move(elemento);
        v.push_back({nome, c});
        return &v.back().consulta;
    };
    caso("national prefix", anexo::Ou(Like(Papel::ElementoNacional, {"3.1.90.11%"})));
    caso("own element exact", anexo::Ou(Like(Papel::Elemento, {"3.1.90.11.01%"})));
    caso("prefix less an exception", anexo::Ou(Like(Papel::ElementoNacional, {"3.1%"}, {"3.1.90.11.01%"})));
    caso("any element", Condicao{});
    caso("accrued before the window", anexo::Ou(Like(Papel::ElementoNacional, {"3.1.__.92%"})))->apuracao = QDate(2020, 7, 1);
    {
        ConsultaPadrao *c = caso("union", {});
        c->uniao = {anexo::Ou(Like(Papel::Elemento, {"3.1.90.92%"})), anexo::Ou(Like(Papel::ElementoNacional, {"3.1.90.03%"}))};
    }
    {
        ConsultaPadrao *c = caso("allocation's source", Condicao{{Like(Papel::ElementoNacional, {"3.1.90.01%"})},
                                                                 {Like(Papel::FonteDotacao, {"_.410%"})}});
        c->parteZ = aliases("Z", "Y");
        c->parteA = aliases("A", "C");
    }
    {
        ConsultaPadrao *c = caso("commitment's source in the payables", Condicao{{Like(Papel::ElementoNacional, {"3.1.90.01%"})},
                                                                                 {Like(Papel::FonteDotacao, {"_.500%"})}});
        c->parteZ = aliases("Z", "Z");
        c->parteA = aliases("A", "A");
    }
    {
        ConsultaPadrao *c = caso("paying unit's court code", Condicao{{Like(Papel::ElementoNacional, {"3.1.90.11%"})},
                                                                      {Diferente(Papel::UnidadeTce, {"'05'", "'07'"})}});
        c->unidadePaga = true;
        c->somaEntreParenteses = true;
    }
    caso("extra-budgetary payables", anexo::Ou(Like(Papel::Elemento, {"3.1.90.11.01%"})))->extraRestos = QStringLiteral("S");
    caso("budgetary payables", anexo::Ou(Like(Papel::Elemento, {"3.1.90.11.01%"})))->extraRestos = QStringLiteral("N");
    caso("pension fund", anexo::Ou(Like(Papel::ElementoNacional, {"3.1.90.03%"})))->empresa =
        FiltroEmpresa{FiltroEmpresa::Tipo::Previdencia, {}};
    caso("one unit", anexo::Ou(Like(Papel::ElementoNacional, {"3.1.90.11%"})))->empresa =
        FiltroEmpresa{FiltroEmpresa::Tipo::Unidade, QStringLiteral("2")};
    return v;
}

class SomasAgrupadasRgf1 : public ::testing::Test {
protected:
    SomasAgrupadasRgf1() : base_("KVOL2021.FDB") { municipio(base_.db()); }

    // The context of June 2021 (payables of 2020, extra-budgetary "S") with an entity condition.
    static ContextoMontagem contexto(FiltroEmpresa::Tipo tipo)
    {
        ContextoMontagem ctx = ContextoDoMes(2021, QStringLiteral("RS"), rcl::Layout::Tribunal, 6);
        ctx.FILTRO_EMPRESA = {tipo, {}};
        return ctx;
    }

    test::BaseDeTeste base_;
};

} // namespace

// Every case, under each entity filter and in both passes' windows: the
// grouped figure is the one its own statement answers, month by month and
// in the "RE" row.
TEST_F(SomasAgrupadasRgf1, EveryFigureIsTheStatementsOwn)
{
    using T = FiltroEmpresa::Tipo;
    const std::pair<rcl::Passada, int> janelas[] = {{rcl::Passada::AnoAtual, 6}, {rcl::Passada::AnoAnterior, 7}};
    for (T tipo : {T::Todas, T::NaoLegislativo, T::Legislativo}) {
        const ContextoMontagem ctx = contexto(tipo);
        for (const auto &[passada, mes] : janelas) {
            std::vector<ConsultaAgrupavel> consultas;
            std::vector<db::Sql> instrucoes;
            for (const Caso &c : casos()) {
                const InstrucaoLinha i = TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c.consulta, passada, mes);
                ASSERT_TRUE(i.agrupavel.has_value()) << c.nome;
                instrucoes.push_back(i.sql);
                consultas.push_back(*i.agrupavel);
            }
            for (bool comRestos : {true, false}) {
                const SomasAgrupadas somas(base_.db(), consultas, comRestos);
                for (std::size_t i = 0; i < consultas.size(); ++i) {
                    FiguraAgrupada esperada = pelaInstrucao(base_.db(), instrucoes[i]);
                    if (!comRestos)
                        esperada.restos.reset();
                    const FiguraAgrupada f = somas.figura(consultas[i]);
                    EXPECT_EQ(mostra(f), mostra(esperada))
                        << casos()[i].nome << ", filter " << int(tipo) << ", "
                        << rcl::ComparacaoMes(passada).toStdString() << mes << (comRestos ? "" : ", months only");
                }
            }
        }
    }
}

// A few figures worked out by hand from the rows above (executive filter,
// window up to June, payables of 2020).
TEST_F(SomasAgrupadasRgf1, FiguresWorkedOutByHand)
{
    const ContextoMontagem ctx = contexto(FiltroEmpresa::Tipo::NaoLegislativo);
    struct Esperado {
        const char *nome;
        std::map<int, const char *> meses;
        const char *restos; // nullptr: no "RE" row
    };
    const Esperado esperados[] = {
        // March 100, the reversal, the national element in May with the
        // pension unit's 5, the bare element in June, February's payables;
        // the chamber, July and the extra-budgetary liquidation left out.
        // Payables ("S"): 80 committed less 30 liquidated in 2020.
        {"national prefix", {{2, "100.00"}, {3, "100.00"}, {4, "-25.00"}, {5, "45.00"}, {6, "10.00"}}, "50.00"},
        // The exception and the null element out; the pension fund in.
        {"prefix less an exception", {{1, "11.00"}, {2, "69.00"}, {5, "53.00"}, {6, "10.00"}}, nullptr},
        {"accrued before the window", {{2, "60.00"}}, nullptr},
        {"allocation's source", {{1, "11.00"}}, nullptr},
        {"paying unit's court code", {{2, "100.00"}, {3, "100.00"}, {4, "-25.00"}, {5, "40.00"}, {6, "10.00"}}, "50.00"},
        // Budgetary payables: 500 committed less 200 liquidated in 2020.
        {"budgetary payables", {{2, "100.00"}, {3, "100.00"}, {4, "-25.00"}, {5, "5.00"}}, "300.00"},
    };
    std::vector<ConsultaAgrupavel> consultas;
    for (const Caso &c : casos())
        consultas.push_back(*Agrupavel(ctx, c.consulta, rcl::Passada::AnoAtual, 6));
    const SomasAgrupadas somas(base_.db(), consultas, true);
    const auto todos = casos();
    for (const Esperado &e : esperados) {
        const auto it = std::find_if(todos.begin(), todos.end(), [&](const Caso &c) { return std::string(c.nome) == e.nome; });
        ASSERT_NE(it, todos.end()) << e.nome;
        const FiguraAgrupada f = somas.figura(consultas[std::size_t(it - todos.begin())]);
        FiguraAgrupada esperada;
        for (const auto &[k, v] : e.meses)
            esperada.meses.emplace(k, dec(v));
        if (e.restos)
            esperada.restos = dec(e.restos);
        EXPECT_EQ(mostra(f), mostra(esperada)) << e.nome;
    }
}

// What the grouped pass cannot evaluate keeps the line's own statement: a
// bound prior condition, a deduction, a role on an alias the part does not
// join, a unit code that is not a number; the standard statement of such a
// query carries no query, nor does a statement built otherwise.
TEST_F(SomasAgrupadasRgf1, WhatCannotBeGroupedKeepsItsStatement)
{
    const ContextoMontagem ctx = contexto(FiltroEmpresa::Tipo::Todas);
    const Condicao pessoal = anexo::Ou(Like(Papel::ElementoNacional, {"3.1%"}));
    struct Recusa {
        const char *nome;
        std::function<void(ConsultaPadrao &, ContextoMontagem &)> ajusta;
    };
    const Recusa recusas[] = {
        {"bound prior condition",
         [](ConsultaPadrao &c, ContextoMontagem &) { c.previa = [](ConsultaPadrao::Parte) { return db::Sql("1 = ?", {qint64(1)}); }; }},
        {"deduction", [](ConsultaPadrao &c, ContextoMontagem &) { c.deducao = db::Sql(" - 0 "); }},
        {"allocation's source read in the payables' subquery on the outer alias",
         [](ConsultaPadrao &c, ContextoMontagem &) { c.elemento.restricoes.push_back(Like(Papel::FonteDotacao, {"_.410%"})); }},
        {"court code without the paying unit",
         [](ConsultaPadrao &c, ContextoMontagem &) { c.elemento.restricoes.push_back(Diferente(Papel::UnidadeTce, {"'05'"})); }},
        {"unit code that is not a number",
         [](ConsultaPadrao &, ContextoMontagem &x) { x.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::Unidade, QStringLiteral("A1")}; }},
    };
    for (const Recusa &r : recusas) {
        ConsultaPadrao c;
        c.elemento = pessoal;
        ContextoMontagem x = ctx;
        r.ajusta(c, x);
        EXPECT_FALSE(Agrupavel(x, c, rcl::Passada::AnoAtual, 6).has_value()) << r.nome;
        EXPECT_FALSE(TDmMontaAnexoRgf1::InstrucaoPadrao(x, c, rcl::Passada::AnoAtual, 6).agrupavel.has_value())
            << r.nome;
    }

    ConsultaPadrao c;
    c.elemento = pessoal;
    const InstrucaoLinha padrao = TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, rcl::Passada::AnoAtual, 6);
    EXPECT_TRUE(padrao.agrupavel.has_value());
    EXPECT_FALSE(InstrucaoLinha(db::Sql("SELECT * FROM (") + padrao.sql + db::Sql(")")).agrupavel.has_value());
}

// The statements the models hand the engine, every line of every filled cell
// in both passes, the entity filter turning: where one carries the standard
// query, the grouped figure is the statement's own on the municipality
// above; the lines built otherwise (the income tax from the revenue, the
// payables by month, SP's journal blocks) carry none.
TEST_F(SomasAgrupadasRgf1, TheModelsStandardStatementsAnswerAsTheGroupedPass)
{
    using T = FiltroEmpresa::Tipo;
    const T filtros[] = {T::Todas, T::NaoLegislativo, T::Legislativo};
    int giro = 0, agrupadas = 0, sozinhas = 0;
    for (const CelulaModelo &cel : ModelosRgf1::Celulas()) {
        const QString uf = QLatin1String(cel.uf) == QLatin1String("*") ? QStringLiteral("SC") : QString::fromLatin1(cel.uf);
        const auto modelo = ModeloDe(cel.ano, uf, cel.layout.value_or(rcl::Layout::Tribunal));
        if (!modelo)
            continue;
        ContextoMontagem ctx = ContextoDoMes(cel.ano, uf, modelo->layout, 6);
        ctx.FILTRO_EMPRESA = {filtros[giro++ % 3], {}};
        const std::string nome = std::to_string(cel.ano) + " " + uf.toStdString();
        std::vector<ConsultaAgrupavel> consultas;
        std::vector<db::Sql> instrucoes;
        std::vector<std::string> nomes;
        for (const LinhaRgf1 &l : modelo->linhas(ctx)) {
            if (l.FILTRO != QLatin1String("SQL"))
                continue;
            for (bool atual : {true, false}) {
                const InstrucaoLinha i = modelo->filtro(
                    ctx, l.CODIGO, atual, atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior, atual ? 6 : 7);
                if (!i.agrupavel) {
                    ++sozinhas;
                    continue;
                }
                consultas.push_back(*i.agrupavel);
                instrucoes.push_back(i.sql);
                nomes.push_back(nome + " line " + std::to_string(l.CODIGO) + (atual ? " current" : " previous"));
            }
        }
        if (consultas.empty())
            continue;
        agrupadas += int(consultas.size());
        const SomasAgrupadas somas(base_.db(), consultas, true);
        for (std::size_t i = 0; i < consultas.size(); ++i)
            EXPECT_EQ(mostra(somas.figura(consultas[i])), mostra(pelaInstrucao(base_.db(), instrucoes[i]))) << nomes[i];
    }
    EXPECT_GT(agrupadas, 100);
    EXPECT_GT(sozinhas, 0);

    // Lines each model builds otherwise.
    struct Sozinha {
        int ano;
        rcl::Layout layout;
        const char *uf;
        int codigo;
        bool atual;
    } const sozinhasConhecidas[] = {
        {2021, rcl::Layout::Tribunal, "RS", 41, true}, // the income tax, from the revenue
        {2021, rcl::Layout::Tribunal, "RS", 51, true}, // the payables by month
        {2021, rcl::Layout::Tribunal, "SP", 16, true}, // the journal blocks
    };
    for (const Sozinha &s : sozinhasConhecidas) {
        const auto modelo = ModeloDe(s.ano, QString::fromLatin1(s.uf), s.layout);
        ASSERT_TRUE(modelo.has_value()) << s.uf;
        const ContextoMontagem ctx = ContextoDoMes(s.ano, QString::fromLatin1(s.uf), s.layout, 6);
        const InstrucaoLinha i = modelo->filtro(ctx, s.codigo, s.atual, rcl::Passada::AnoAtual, 6);
        EXPECT_FALSE(i.sql.vazia()) << s.uf << " " << s.codigo;
        EXPECT_FALSE(i.agrupavel.has_value()) << s.uf << " " << s.codigo;
    }
}
