// The personnel-expenditure line builder without a database: dispatch and
// refusals, the RS catalogue and formulas, the checks over the catalogues,
// the month-header row, the sums, the common element conditions, the code of
// typed lines and the RS statements' text.

#include "CatalogoRgf1Teste.h"
#include "MontaAnexoRgf1.h"
#include "ModelosRgf1.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace qorva;
using namespace qorva::rgf1;
using rcl::Layout;
using rcl::LetraLayout;
using test::LinhaEsperada;

namespace {

// Amounts are built from text, so a literal such as "0.004" is read as the decimal number written
// and not through a binary floating-point value. The rounding cases further down depend on this.
Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// The month is given as text, as in "06", and turned into the number 6. Text that is not a number
// would become month 0 through toInt. Note that layout and state swap places in the call to
// ContextoDoMes.
ContextoMontagem contexto(int ano, Layout layout, const char *uf, const char *mes = "06")
{
    return ContextoDoMes(ano, QString::fromLatin1(uf), layout, QString::fromLatin1(mes).toInt());
}

// A dispatch cell's layout as the checks name it: "*" for any court layout.
QString nomeLayout(const std::optional<Layout> &layout) { return layout ? LetraLayout(*layout) : QStringLiteral("*"); }

// Operands the published table names although the catalogue lacks them.
struct Excecao {
    // An exception is tied to year and state but not to a layout, so it holds for every dispatch
    // cell of that year and state.
    int ano;
    const char *uf;
    // The line that receives the sum.
    int destino;
    // The code that this line's formula names; only this pair of destination and operand is let
    // through.
    int operando;
};
const Excecao kExcecoes[] = {
    {2021, "SP", 17, 13},
};

// Tells whether a formula term is one of the listed exceptions. The state texts are compared
// through QLatin1String because == on two const char pointers would compare addresses, not
// characters.
bool excecao(const CelulaModelo &c, int destino, int operando)
{
    for (const Excecao &e : kExcecoes)
        if (e.ano == c.ano && QLatin1String(e.uf) == QLatin1String(c.uf) && e.destino == destino && e.operando == operando)
            return true;
    return false;
}

// The checks over every catalogue the dispatch reaches: codes unique but the
// month-header row, every formula operand and destination in the catalogue,
// every operand final before it is used, every "SQL" line with a statement
// for both passes. Cells without a variant are listed as refused.
struct ResultadoConferencia {
    // One message for each broken rule; an empty list means that all the checks passed.
    QStringList erros;
    QStringList recusadas; // "2019 S *: GetFiltroSTN2019" ...
};

// Collects messages instead of asserting, so that one run shows all the broken rules of all the
// cells together. It works cell by cell in three steps: the catalogue's codes, then the formulas
// in their order of calculation, then the statements of the "SQL" lines. The later steps need the
// map of codes that the first one builds.
ResultadoConferencia ConfereCatalogos()
{
    ResultadoConferencia r;
    for (const CelulaModelo &c : ModelosRgf1::Celulas()) {
        const QString nome = QStringLiteral("%1 %2 %3").arg(c.ano).arg(nomeLayout(c.layout), QLatin1String(c.uf));
        // One absent function is enough to refuse the cell. It must be left here, since the checks
        // below call all three pointers. The filter's name goes into the message, so a refused
        // cell still needs that text.
        if (!c.fnCatalogo || !c.fnFiltro || !c.fnSomas) {
            r.recusadas << nome + QStringLiteral(": ") + QLatin1String(c.filtro);
            continue;
        }
        // Line code to filter type, for this cell only. Being ordered, it also makes the statement
        // checks below run in ascending order of code.
        std::map<int, QString> tipos;
        for (const LinhaCatalogo &l : c.fnCatalogo()) {
            const QString filtro = QString::fromUtf8(l.filtro);
            // Both conditions are needed: only the month-header row is left out, while a line with
            // code 0 and another type is checked like the rest. As the header row never enters the
            // map, a formula that named code 0 through it would be reported as outside the
            // catalogue.
            if (l.codigo == 0 && filtro == QLatin1String("MES"))
                continue;
            // emplace keeps the first row of a code and returns false for a repeated one, so the
            // later checks go by the type of the first row.
            if (!tipos.emplace(l.codigo, filtro).second)
                r.erros << nome + QStringLiteral(": código %1 repetido").arg(l.codigo);
        }
        // Destinations whose formula has already been passed, in the order of the sums list. This
        // order is the order of calculation, so the set stands for what is final at each point.
        QSet<int> calculados;
        for (const FormulaSoma &f : c.fnSomas()) {
            if (!tipos.count(f.destino))
                r.erros << nome + QStringLiteral(": destino %1 fora do catálogo").arg(f.destino);
            // Each term carries the code of one operand: "1+2-" gives 1 and 2. The sign plays no
            // part in these checks.
            for (const anexo::TermoFormula &t : anexo::TermosFormula(QString::fromUtf8(f.formula))) {
                if (excecao(c, f.destino, t.codigo))
                    continue;
                const auto it = tipos.find(t.codigo);
                if (it == tipos.end()) {
                    r.erros << nome + QStringLiteral(": operando %1 de %2 fora do catálogo").arg(t.codigo).arg(f.destino);
                    continue;
                }
                const bool final = it->second == QLatin1String("SQL") || it->second == QLatin1String("MANUAL") ||
                                   calculados.contains(t.codigo);
                if (!final)
                    r.erros << nome + QStringLiteral(": operando %1 de %2 usado antes de calculado").arg(t.codigo).arg(f.destino);
            }
            // Added only after its operands were looked at, so a "SOMA" line that names itself in
            // its formula is reported as used before it was calculated.
            calculados.insert(f.destino);
        }
        // Every "SQL" line has a statement in both passes (with a consortium
        // period, so that the consortium line builds its own).
        const QString uf = QLatin1String(c.uf) == QLatin1String("*") ? QStringLiteral("SC") : QString::fromLatin1(c.uf);
        // A cell without a layout serves any court layout, so the plain court layout is used for
        // it. June is the month of all the statements checked here.
        ContextoMontagem ctx = ContextoDoMes(c.ano, uf, c.layout.value_or(Layout::Tribunal), 6);
        ctx.FILTRO_PERIODO_ANEXOII_RS = PeriodoConsorcio{relatorios::Periodicidade::Quadrimestre, 1};
        for (const auto &[codigo, filtro] : tipos) {
            if (filtro != QLatin1String("SQL"))
                continue;
            // The pass decides three arguments together: the flag, the Passada value and the month
            // limit, which is MES for the current year and MESES_ANO_ANTERIOR for the year before.
            // They must be changed as a group.
            for (bool atual : {true, false}) {
                // The cell's own function is called, not ModelosRgf1::GetFiltro, so the statement
                // belongs to the cell under check whatever the dispatch would choose for this
                // context.
                const db::Sql s =
                    c.fnFiltro(ctx, codigo, atual, atual ? rcl::Passada::AnoAtual : rcl::Passada::AnoAnterior,
                               atual ? ctx.MES : ctx.MESES_ANO_ANTERIOR)
                        .sql;
                // Text made only of spaces counts as no statement.
                if (s.texto().trimmed().isEmpty())
                    r.erros << nome + QStringLiteral(": linha %1 sem instrução (%2)")
                                          .arg(codigo)
                                          .arg(atual ? QStringLiteral("exercício atual") : QStringLiteral("anterior"));
            }
        }
    }
    return r;
}

// The RS catalogue, copied from the court's layout (2019 to 2021).
const std::vector<LinhaEsperada> kRS = {
    {1, "1.0.0", "DESPESAS - PESSOAL E ENCARGOS SOCIAIS", "SQL", "1"},
    {2, "2.0.0", "DEDUÇÕES", "SOMA", "1"},
    {3, "2.1.0", "Aposentadorias do RPPS, Reserva Remunerada e Reformas dos Militares (com recursos do RPPS)", "SQL", "1"},
    {4, "2.1.0", "Pensões do RPPS e do Militar", "SQL", "1"},
    {5, "2.1.0", "Outros Benefícios Previdenciários - Pessoal Ativo (com recursos do RPPS)", "SQL", "1"},
    {6, "2.1.0", "Outros Benefícios Previdenciários - Pessoal Inativo (com recursos do RPPS)", "SQL", "1"},
    {7, "2.1.0", "Outros Benefícios Previdenciários - Pensionistas", "SQL", "1"},
    {8, "2.1.0", "Outros Benefícios Assistenciais do Servidor e do Militar", "SQL", "1"},
    {9, "2.1.0", "Abono de Permanência", "SQL", "1"},
    {10, "2.1.0", "Licença-Prêmio Indenizada", "SQL", "1"},
    {11, "2.1.0", "Representação Mensal", "SQL", "1"},
    {12, "2.1.0", "INSS Sobre Sessão Extraordinária - Agentes Políticos", "SQL", "1"},
    {13, "2.1.0", "INSS Sobre Convocação Extraordinária - Agentes Políticos", "SQL", "1"},
    {14, "2.1.0", "Convocação Extraordinária", "SQL", "1"},
    {15, "2.1.0", "Ajuda de Custo", "SQL", "1"},
    {16, "2.1.0", "Remoções", "SQL", "1"},
    {17, "2.1.0", "Sessões Extraordinárias", "SQL", "1"},
    {18, "2.1.0", "Obrigações Tributárias e Contributivas", "SQL", "1"},
    {19, "2.1.0", "Precatórios - Pensionista Civil", "SQL", "1"},
    {20, "2.1.0", "Pensionista Civil", "SQL", "1"},
    {21, "2.1.0", "Gratificação por Tempo de Serviço - Anuênio - Pensionista Civil", "SQL", "1"},
    {22, "2.1.0", "Indenizações e Restituições Trabalhistas", "SQL", "1"},
    {23, "2.1.0", "Contribuições Patronais para o RPPS - Pensionista", "SQL", "1"},
    {24, "2.1.0", "Plano de Seguridade Social do Servidor - Pessoal Ativo", "SQL", "1"},
    {25, "2.1.0", "Plano de Seguridade Social do Servidor - Pessoal Inativo", "SQL", "1"},
    {26, "2.1.0", "Plano de Seguridade Social do Pensionista", "SQL", "1"},
    {27, "2.1.0", "Multas sobre a Contribuição Patronal para o Plano de Seguridade Social do Servidor", "SQL", "1"},
    {28, "2.1.0", "Juros sobre a Contribuição Patronal para o Plano de Seguridade Social do Servidor", "SQL", "1"},
    {29, "2.1.0", "Amortização do Passivo Atuarial com RPPS - Alíquota Suplementar", "SQL", "1"},
    {30, "2.1.0", "Rateio pela participação em consórcio público", "SQL", "1"},
    {31, "2.1.0", "Precatórios - Ativo Civil", "SQL", "1"},
    {32, "2.1.0", "Sentenças judiciais de pequeno valor", "SQL", "1"},
    {35, "3.1.0", "III - TOTAL DAS NATUREZAS DE DESPESA (I - II)", "SOMA", "1"},
    {40, "5.1.0", "TOTAL DE RECEITA", "SOMA", "1"},
    {41, "4.1.0", "(-) IRRF sobre Rendimentos do Trabalho - Ativos/Inativos do Poder Executivo/Indiretas", "SQL", "1"},
    {50, "6.0.0", "RESTOS A PAGAR NÃO PROCESSADOS", "SOMA", "1"},
    {51, "6.0.0", "PESSOAL E ENCARGOS SOCIAIS", "SQL", "1"},
    {52, "6.0.0", "CONTAS CONTÁBEIS DE CONTROLE", "SOMA", "1"},
    {53, "6.0.0", "INFORMAÇÃO DA EXECUÇÃO DO CONSÓRCIO PARA CONSOLIDAÇÃO", "SQL", "1"},
    {60, "1.0.0", "RECEITA CORRENTE LÍQUIDA - RCL", "SOMA", "1"},
    {61, "2.0.0", "TOTAL DA DESPESA COM PESSOAL", "SOMA", "3"},
    {62, "5.0.0", "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "SOMA", "4"},
    {63, "4.0.0", "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "SOMA", "5"},
    {64, "3.0.0", "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "SOMA", "6"},
};

} // namespace

// Builds the RS lines for the three years and compares them row by row with kRS, then compares the
// formulas. One expected table serves all the years, so a change meant for a single year needs a
// table of its own here.
TEST(Rgf1Catalogo, RsCatalogueAndFormulasAreTheCourtsLayout)
{
    for (int ano : {2019, 2020, 2021}) {
        ContextoMontagem ctx = contexto(ano, Layout::Tribunal, "RS");
        // Entity and entity type are set before the lines are built because every row carries a
        // copy of them, checked below as "7" and "UG".
        ctx.ENTIDADE = "7";
        ctx.TipoEntidade = FiltroEntidade::Unidade;
        const LinhasRgf1 linhas = ModelosRgf1::SetLinhasRelatorio(ctx);
        // The sizes must stop the test when they differ, since the loop below indexes the built
        // lines by the positions of kRS.
        ASSERT_EQ(linhas.size(), kRS.size()) << ano;
        ASSERT_EQ(linhas.size(), 44u);
        for (std::size_t i = 0; i < kRS.size(); ++i) {
            const LinhaEsperada &e = kRS[i];
            const LinhaRgf1 &l = linhas[i];
            EXPECT_EQ(l.CODIGO, e.codigo) << ano << " row " << i;
            // The three levels are joined with dots, so that one comparison covers them: 2, 1 and
            // 0 must give "2.1.0".
            EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(l.NIVEL_1).arg(l.NIVEL_2).arg(l.NIVEL_3), QLatin1String(e.niveis))
                << e.codigo;
            EXPECT_EQ(l.DESCRICAO, QString::fromUtf8(e.legenda)) << e.codigo;
            EXPECT_EQ(l.FILTRO, QLatin1String(e.tipo)) << e.codigo;
            EXPECT_EQ(l.TIPO_IMPRESSAO, QLatin1String(e.impressao)) << e.codigo;
            // "DESPESA" for the first 39 lines, "RCL" for 60 to 64.
            EXPECT_EQ(l.TIPO_RELATORIO, i < 39 ? QStringLiteral("DESPESA") : QStringLiteral("RCL")) << e.codigo;
            EXPECT_EQ(l.MES, "06");
            EXPECT_EQ(l.ENTIDADE, "7");
            EXPECT_EQ(l.TIPO_ENTIDADE, "UG");
            EXPECT_EQ(l.ANO, QString::number(ano));
            // The court layout is written as the letter N in each row.
            EXPECT_EQ(l.LAYOUT_STN, "N");
            // Month columns count from 1 to 12. A new row starts with zero in all of them and in
            // both totals; the amounts come later, from the statements and the sums.
            for (int k = 1; k <= 12; ++k)
                EXPECT_TRUE(l.mes(k).zero());
            EXPECT_TRUE(l.TOTAL.zero());
            EXPECT_TRUE(l.RNPROC.zero());
            EXPECT_NE(l.FILTRO, "MES") << "the RS catalogue has no month-header row";
        }
    }
    const std::vector<std::pair<int, const char *>> formulas = {
        {2, "3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+25+26+27+28+29+30+31+32+"},
        {35, "1+2-"},
        {40, "41+"},
        {50, "51+"},
        {52, "53+"},
    };
    const auto &somas = modelo_rs::SetSomaRS();
    // Stops on a size difference, because the loop reads the sums by the indexes of the expected
    // list.
    ASSERT_EQ(somas.size(), formulas.size());
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        EXPECT_EQ(somas[i].destino, formulas[i].first);
        // Compares the characters; a plain EXPECT_EQ on two const char pointers would compare the
        // addresses.
        EXPECT_STREQ(somas[i].formula, formulas[i].second);
    }
}

TEST(Rgf1Catalogo, ChecksPassOverTheFilledCellsAndListTheOthersAsRefused)
{
    const ResultadoConferencia r = ConfereCatalogos();
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(QLatin1Char('\n')).toStdString();
    // Every cell of the dispatch is either filled or refused; the RS, SP and
    // national cells are filled.
    int preenchidas = 0;
    // The exact opposite of the refusal condition in ConfereCatalogos. The two must stay so, or
    // the sum of filled and refused cells below would no longer match the size of the dispatch.
    for (const CelulaModelo &c : ModelosRgf1::Celulas())
        preenchidas += c.fnFiltro && c.fnCatalogo && c.fnSomas ? 1 : 0;
    // Without a lower bound, an empty dispatch would pass: no errors, no refusals, and 0 + 0 equal
    // to its size.
    EXPECT_GE(preenchidas, 10);
    EXPECT_EQ(r.recusadas.size() + preenchidas, static_cast<int>(ModelosRgf1::Celulas().size()));
    // The messages have the form "year layout state: filter name". The spaces around S make it
    // match the layout letter alone, whereas RS and SP are looked for anywhere in the message, the
    // filter's name included.
    for (const QString &c : r.recusadas)
        EXPECT_FALSE(c.contains(QLatin1String("RS")) || c.contains(QLatin1String("SP")) || c.contains(QLatin1String(" S ")))
            << c.toStdString();
}

// Looks up cells by year, layout and state, and compares the names of the three functions each
// cell joins. It reads names only, so a row here does not say whether the cell is filled. The
// layout goes before the state: RS with the national layout gets the STN cell of 2019, not the RS
// one.
TEST(Rgf1Catalogo, DispatchByYearThenLayoutThenState)
{
    // The three names are listed apart because a cell can mix years: RO in 2021 has its own filter
    // and sums but the catalogue of 2020, and the national cell of 2020 uses the sums of 2019.
    struct Caso {
        int ano;
        Layout layout;
        const char *uf;
        const char *filtro; // nullptr: no cell
        const char *catalogo;
        const char *somas;
        bool temModelo;
    } casos[] = {
        {2019, Layout::Stn, "RS", "GetFiltroSTN2019", "SetLinhasSTN2019", "SetSomaSTN2019", true},
        {2019, Layout::Stn, "SC", "GetFiltroSTN2019", "SetLinhasSTN2019", "SetSomaSTN2019", true},
        {2019, Layout::Tribunal, "RS", "GetFiltroRS2019", "SetLinhasRS2019", "SetSomaRS", true},
        {2019, Layout::TribunalX, "RS", "GetFiltroRS2019", "SetLinhasRS2019", "SetSomaRS", true},
        {2019, Layout::Tribunal, "GO", "GetFiltroGO2019", "SetLinhasGO2019", "SetSomaGO", true},
        {2019, Layout::Tribunal, "MA", "GetFiltroMA2019", "SetLinhasMA2019", "SetSomaMA", true},
        {2020, Layout::Stn, "SP", "GetFiltroSTN2020", "SetLinhasSTN2020", "SetSomaSTN2019", true},
        {2020, Layout::Tribunal, "SP", "GetFiltroSP2020", "SetLinhasSP2020", "SetSomaSP2020", true},
        {2020, Layout::TribunalX, "SP", "GetFiltroSP2020LayoutX", "SetLinhasSP2020LayoutX", "SetSomaSP2020LayoutX", true},
        {2020, Layout::Tribunal, "RO", "GetFiltroRO2020", "SetLinhasRO2020", "SetSomaRO2019", true},
        {2020, Layout::Tribunal, "RS", "GetFiltroRS2020", "SetLinhasRS2020", "SetSomaRS", true},
        {2021, Layout::TribunalX, "SP", "GetFiltroSP2021", "SetLinhasSP2021", "SetSomaSP2021", true},
        {2021, Layout::Tribunal, "RO", "GetFiltroRO2021", "SetLinhasRO2020", "SetSomaRO2021", true},
        {2021, Layout::Tribunal, "GO", "GetFiltroGO2020", "SetLinhasGO2020", "SetSomaGO", true},
        {2021, Layout::Tribunal, "PI", "GetFiltroPI2020", "SetLinhasPI2020", "SetSomaPI", true},
        {2021, Layout::Tribunal, "MA", "GetFiltroMA2020", "SetLinhasMA2020", "SetSomaMA", true},
        {2021, Layout::Tribunal, "RS", "GetFiltroRS2021", "SetLinhasRS2020", "SetSomaRS", true},
        {2021, Layout::Stn, "RS", "GetFiltroSTN2021", "SetLinhasSTN2021", "SetSomaSTN2021", true},
        {2021, Layout::Tribunal, "SC", nullptr, nullptr, nullptr, false},
        {2022, Layout::Tribunal, "RS", nullptr, nullptr, nullptr, false},
        {2018, Layout::Stn, "RS", nullptr, nullptr, nullptr, false},
    };
    for (const Caso &c : casos) {
        const ContextoMontagem ctx = contexto(c.ano, c.layout, c.uf);
        const CelulaModelo *cel = ModelosRgf1::CelulaDe(ctx);
        const std::string nome = std::to_string(c.ano) + " " + LetraLayout(c.layout).toStdString() + " " + c.uf;
        if (!c.filtro) {
            EXPECT_EQ(cel, nullptr) << nome;
        } else {
            // Must stop the test on null, since the next three lines read through the pointer.
            ASSERT_NE(cel, nullptr) << nome;
            EXPECT_STREQ(cel->filtro, c.filtro) << nome;
            EXPECT_STREQ(cel->catalogo, c.catalogo) << nome;
            EXPECT_STREQ(cel->somas, c.somas) << nome;
        }
        // In this table a model exists exactly where there is a cell: the rows with a null filter
        // name are the ones that expect false.
        EXPECT_EQ(ModelosRgf1::TemModelo(ctx), c.temModelo) << nome;
        if (!c.temModelo) {
            // No model: no lines, no statement, no sums.
            EXPECT_TRUE(ModelosRgf1::SetLinhasRelatorio(ctx).empty()) << nome;
            EXPECT_FALSE(ModelosRgf1::GetFiltro(ctx, 1, true, rcl::Passada::AnoAtual, 6).has_value()) << nome;
            // Code 2 is the destination of an RS formula. If the sums ran for RS in 2022 in spite
            // of the missing model, this row would be overwritten with the total of operands that
            // have no row, which is 0, and the 5 would be lost.
            LinhasRgf1 linhas(1);
            linhas[0].CODIGO = 2;
            linhas[0].mes(1) = dec("5");
            ModelosRgf1::SetSomaLinhas(ctx, linhas);
            EXPECT_EQ(linhas[0].mes(1), dec("5")) << nome;
        }
    }
    // A letter that names no layout never reaches the dispatch: it is refused
    // where it is read.
    EXPECT_FALSE(rcl::LayoutDaLetra(QString()).has_value());
    // The text carries the year, the state and the layout letter of the context, with
    // Layout::Tribunal shown as N.
    EXPECT_EQ(ModelosRgf1::MensagemSemModelo(contexto(2022, Layout::Tribunal, "RS")),
              QString::fromUtf8("Não há modelo do Demonstrativo da Despesa com Pessoal para o exercício 2022, estado RS "
                                "e layout N."));
    EXPECT_EQ(ModelosRgf1::MensagemSemModelo(contexto(2021, Layout::Tribunal, "SC")),
              QString::fromUtf8("Não há modelo do Demonstrativo da Despesa com Pessoal para o exercício 2021, estado SC "
                                "e layout N."));
}

// The header row holds the month and year of each column as a number, month × 10000 + year. MES12
// is the report's month and the others count back from it: for March 2021, MES12 is 32021, MES3 is
// 62020 and MES1 is 42020, April of the year before.
TEST(Rgf1Linhas, MonthHeaderRowGoesBackOverTheYearBoundary)
{
    struct Caso {
        const char *mes;
        int ano;
        // Counts from 0 while the columns count from 1, hence the k - 1 in the comparison.
        // December is the one month whose window stays inside a single year; January leaves just
        // MES12 in the report's year.
        qint64 esperado[12]; // MES1 .. MES12
    } casos[] = {
        {"03", 2021, {42020, 52020, 62020, 72020, 82020, 92020, 102020, 112020, 122020, 12021, 22021, 32021}},
        {"12", 2021, {12021, 22021, 32021, 42021, 52021, 62021, 72021, 82021, 92021, 102021, 112021, 122021}},
        {"01", 2021, {22020, 32020, 42020, 52020, 62020, 72020, 82020, 92020, 102020, 112020, 122020, 12021}},
    };
    for (const Caso &c : casos) {
        ContextoMontagem ctx = contexto(c.ano, Layout::Tribunal, "SP", c.mes);
        ctx.TipoEntidade = FiltroEntidade::Executivo;
        LinhasRgf1 linhas;
        // The fields are the code, the three levels, the legend, the filter type, the print type
        // and the report. The type "MES" is what makes the columns hold months; the other types
        // start with zeros.
        TDmMontaAnexoRgf1::AdicionaLinha(ctx, linhas, {0, 0, 0, 0, "MESES", "MES", "1", "DESPESA"});
        ASSERT_EQ(linhas.size(), 1u);
        const LinhaRgf1 &l = linhas[0];
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(l.mes(k), Decimal::deInteiro(c.esperado[k - 1])) << c.mes << " MES" << k;
        EXPECT_EQ(l.CODIGO, 0);
        EXPECT_EQ(l.DESCRICAO, "MESES");
        EXPECT_EQ(l.FILTRO, "MES");
        EXPECT_EQ(l.TIPO_ENTIDADE, "E");
        // The header's month numbers are not amounts, so they must not reach the two totals.
        EXPECT_TRUE(l.TOTAL.zero());
        EXPECT_TRUE(l.RNPROC.zero());
    }
}

TEST(Rgf1Linhas, SumFormulaCases)
{
    // Puts one value in all twelve months and in both totals, so that a single expected value per
    // case covers the fourteen columns.
    auto linha = [](int codigo, const char *valor) {
        LinhaRgf1 l;
        l.CODIGO = codigo;
        for (int k = 1; k <= 12; ++k)
            l.mes(k) = dec(valor);
        l.TOTAL = dec(valor);
        l.RNPROC = dec(valor);
        return l;
    };
    struct Caso {
        const char *nome;
        // The destination is passed as text, like the formula, not as a number.
        const char *destino;
        const char *formula;
        const char *esperado; // in every column of line 35; nullptr: untouched
    } casos[] = {
        {"line 2 larger than line 1 gives a negative result", "35", "1+2-", "-2.00"},
        {"characters after the last sign are left out", "35", "1+2", "1.00"},
        {"a code matching several rows adds them all", "35", "3+", "0.01"},
        {"a code without a row adds nothing", "35", "41+", "0.00"},
        {"a destination that is not in the catalogue changes nothing", "99", "1+", nullptr},
    };
    for (const Caso &c : casos) {
        // Two rows of code 3 of 0.004 each: 0.008, brought to 2 decimals once.
        LinhasRgf1 linhas = {linha(1, "1.00"), linha(2, "3.00"), linha(3, "0.004"), linha(3, "0.004"),
                             linha(35, "9.99")};
        // For "3+", the two rows add up to 0.008, which becomes 0.01. Rounding each 0.004 first
        // would give 0.00, so the rounding has to come after the whole sum.
        TDmMontaAnexoRgf1::SomaLinha(linhas, c.destino, c.formula);
        const LinhaRgf1 &l = linhas[4];
        // A null expected value means that the starting 9.99 must still be there.
        const Decimal e = dec(c.esperado ? c.esperado : "9.99");
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(l.mes(k), e) << c.nome << " MES" << k;
        EXPECT_EQ(l.TOTAL, e) << c.nome;
        EXPECT_EQ(l.RNPROC, e) << c.nome;
    }

    // The RS formulas in their order: line 2 first, then 35 = 1 - 2 with it.
    const ContextoMontagem ctx = contexto(2021, Layout::Tribunal, "RS");
    LinhasRgf1 linhas = ModelosRgf1::SetLinhasRelatorio(ctx);
    // Returns a reference into the list, so the assignments below change the rows themselves. It
    // takes the first row with the code and throws if there is none, which fails the test instead
    // of leaving an invalid reference.
    auto de = [&linhas](int codigo) -> LinhaRgf1 & {
        for (LinhaRgf1 &l : linhas)
            if (l.CODIGO == codigo)
                return l;
        throw std::runtime_error("sem linha");
    };
    de(1).mes(12) = dec("1000.00");
    de(1).RNPROC = dec("50.00");
    de(3).mes(12) = dec("100.00");
    de(32).mes(12) = dec("0.50");
    de(5).RNPROC = dec("10.00");
    de(41).mes(1) = dec("7.00");
    de(51).mes(6) = dec("3.00");
    de(53).mes(2) = dec("-4.00");
    ModelosRgf1::SetSomaLinhas(ctx, linhas);
    EXPECT_EQ(de(2).mes(12), dec("100.50"));
    EXPECT_EQ(de(35).mes(12), dec("899.50"));
    EXPECT_EQ(de(35).RNPROC, dec("40.00"));
    EXPECT_EQ(de(40).mes(1), dec("7.00"));
    EXPECT_EQ(de(50).mes(6), dec("3.00"));
    // A negative operand passes through with its sign.
    EXPECT_EQ(de(52).mes(2), dec("-4.00"));
    EXPECT_TRUE(de(60).mes(12).zero());
}

// In 2021, code 28 becomes 25; in 2020 it stays. Other codes come back as they were given, as do
// text that is no number, an empty code and a code whose year cannot be read. The layout makes no
// difference, which is why each case runs with all three letters.
TEST(Rgf1Linhas, CodeOfTypedLines)
{
    struct Caso {
        const char *codigo, *exercicio, *esperado;
    } casos[] = {
        {"28", "2021", "25"}, {"28", "2020", "28"}, {"25", "2021", "25"},
        {"abc", "2021", "abc"}, {"28", "20x1", "28"}, {"", "2021", ""},
    };
    for (const Caso &c : casos)
        for (const char *layout : {"N", "S", "X"})
            EXPECT_EQ(TDmMontaAnexoRgf1::CADDESPESA(c.codigo, layout, c.exercicio), QLatin1String(c.esperado))
                << c.codigo << " " << c.exercicio;
}

namespace {

using Lista = std::vector<QString>;

const Lista L1 = {
    "3.1.20%", "3.1.22%", "3.1.31%", "3.1.32%", "3.1.35%", "3.1.36%", "3.1.40%", "3.1.41%", "3.1.42%", "3.1.45%",
    "3.1.46%", "3.1.50%", "3.1.60%", "3.1.67%", "3.1.71%", "3.1.72%", "3.1.73%", "3.1.74%", "3.1.75%", "3.1.76%",
    "3.1.93%", "3.1.94%", "3.1.99%", "3.1.__.04%", "3.1.__.11%", "3.1.90.12%", "3.1.__.16%", "3.1.90.17%", "3.1.__.41%",
    "3.1.__.67%", "3.1.90.91.01%", "3.1.90.91.02%", "3.1.90.91.08%", "3.1.90.91.11%", "3.1.90.91.14%", "3.1.90.91.17%",
    "3.1.90.91.20%", "3.1.90.91.25%", "3.1.90.91.26%", "3.1.90.91.27%", "3.1.90.91.97%", "3.1.90.91.99%",
    "3.1.90.92.04%", "3.1.90.92.11%", "3.1.90.92.12%", "3.1.90.92.16%", "3.1.90.92.17%", "3.1.90.92.91%",
    "3.1.90.92.94%", "3.1.90.92.96%", "3.1.90.92.98%", "3.1.90.92.99%", "3.1.90.94.01%", "3.1.90.94.02%",
    "3.1.90.94.14%", "3.1.90.94.15%", "3.1.90.94.98%", "3.1.90.94.99%", "3.1.__.96%", "3.1.__.99%", "3.1.91.91.99%",
    "3.1.91.92.04%", "3.1.91.92.91%", "3.1.91.92.96%", "3.1.91.92.98%", "3.1.91.92.99%", "3.1.91.94.98%",
    "3.1.91.94.99%", "3.1.95.91%", "3.1.95.92%", "3.1.95.94%", "3.1.96.91%", "3.1.96.92%", "3.1.96.94%"};
// Not in numeric order: "3.1.91.94.51%" comes before "3.1.91.92.05%". Sorting the list would break
// the comparison.
const Lista L2 = {"3.1.__.07%", "3.1.__.13%", "3.1.90.92.07%", "3.1.90.92.13%", "3.1.91.91.51%", "3.1.91.91.52%",
                  "3.1.91.91.53%", "3.1.91.91.54%", "3.1.91.92.13%", "3.1.91.94.51%", "3.1.91.92.05%",
                  "3.1.91.92.06%", "3.1.91.92.07%", "3.1.91.92.08%", "3.1.91.92.09%", "3.1.91.92.10%",
                  "3.1.91.92.11%", "3.1.91.92.12%", "3.1.91.92.51%"};
const Lista L4 = {"3.1.90.01%", "3.1.90.91.09%", "3.1.90.91.12%", "3.1.90.91.15%", "3.1.90.91.18%", "3.1.90.91.23%",
                  "3.1.90.91.24%", "3.1.90.91.28%", "3.1.90.91.29%", "3.1.90.92.01%", "3.1.90.94.03%", "3.1.90.94.04%"};
const Lista L5 = {"3.1.90.03%", "3.1.90.91.10%", "3.1.90.91.13%", "3.1.90.91.16%", "3.1.90.91.19%", "3.1.90.91.30%",
                  "3.1.90.91.31%", "3.1.90.91.36%", "3.1.90.91.37%", "3.1.90.92.59%", "3.1.90.94.06%",
                  "3.1.90.94.13%", "3.1.90.92.03%"};

// The first list is taken by value, so the shared constants such as L1 stay unchanged when
// patterns are added to the copy.
Lista mais(Lista a, const Lista &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Compares the element patterns of codes 1 to 11 in the tables of 2020 and 2021, for the current
// and the previous pass. Codes 3, 6, 10 and 11 are the ones where both the table and the pass
// matter; code 1 gains a pattern only in the current pass of 2021.
TEST(Rgf1Comuns, EachCodeYearAndPassRendersThePartsLists)
{
    // Guards the expected lists themselves: a pattern lost or repeated while editing them shows up
    // here as a wrong count, before any comparison.
    ASSERT_EQ(L1.size(), 74u);
    ASSERT_EQ(L2.size(), 19u);
    ASSERT_EQ(L4.size(), 12u);
    ASSERT_EQ(L5.size(), 13u);
    const Lista a3 = {"3.1.90.05.01%", "3.1.90.05.03%", "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%", "3.1.90.92.05%"};
    // The patterns 05.98 and 05.99 move between codes 3 and 6. Where code 3 uses this longer list,
    // code 6 uses o4 without them; where code 3 uses a3, code 6 uses o6 with them. So the two
    // codes never both take these elements in the same pass.
    const Lista a3p = {"3.1.90.05.01%", "3.1.90.05.03%", "3.1.90.04.04%", "3.1.90.05.09%", "3.1.90.05.10%",
                       "3.1.90.05.98%", "3.1.90.05.99%", "3.1.90.92.05%"};
    const Lista o4 = {"3.1.90.05.05%", "3.1.90.05.06%", "3.1.90.05.07%", "3.1.90.05.08%"};
    const Lista o6 = mais(o4, {"3.1.90.05.98%", "3.1.90.05.99%"});
    const Lista terc = {"3.3.__.34%", "3.3.90.92.34%"};
    const Lista v6 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.05%", "3.1.90.92.01%", "3.1.90.92.03%", "3.1.90.92.05%"};
    const Lista v3 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.05%"};
    const Lista v4 = {"3.1.90.01%", "3.1.90.03%", "3.1.90.92.01%", "3.1.90.92.03%"};
    struct Caso {
        int codigo;
        // The letter is the pass, a for the current year and p for the previous one; the number is
        // the table, not the year of the context. In 2021 the current pass of codes 3 and 6 holds
        // the single pattern "-1%", so their list is not empty, unlike that of an unknown code.
        Lista a2020, p2020, a2021, p2021;
    } casos[] = {
        {1, L1, L1, mais(L1, {"3.3.90.04%"}), L1},
        {2, L2, L2, L2, L2},
        {3, a3, a3p, {"-1%"}, a3},
        {4, L4, L4, L4, L4},
        {5, L5, L5, L5, L5},
        {6, o6, o4, {"-1%"}, o6},
        {7, terc, terc, terc, terc},
        {8, {"3.1.__.94%"}, {"3.1.__.94%"}, {"3.1.__.94%"}, {"3.1.__.94%"}},
        {9, {"3.1.__.91%"}, {"3.1.__.91%"}, {"3.1.__.91%"}, {"3.1.__.91%"}},
        {10, {"3.1.__.92%", "3.3.90.92.34%"}, {"3.1.__.92%"}, {"3.1.__.92%", "3.3.90.92.34%"},
         {"3.1.__.92%", "3.3.90.92.34%"}},
        {11, v6, v3, v4, v6},
    };
    // June and December must give the same patterns. December does change the source restriction
    // of code 11, but that is not among the patterns.
    for (const char *mes : {"06", "12"}) {
        // The same 2021 context goes to both functions, so the table is chosen by the function
        // called and not by the context's year.
        const ContextoMontagem ctx = contexto(2021, Layout::Tribunal, "SP", mes);
        for (const Caso &c : casos) {
            EXPECT_EQ(TDmMontaAnexoRgf1::filtrosComuns2020(ctx, c.codigo, true).RGF_FILTRO_ELEMENTO.padroes(), c.a2020) << c.codigo;
            EXPECT_EQ(TDmMontaAnexoRgf1::filtrosComuns2020(ctx, c.codigo, false).RGF_FILTRO_ELEMENTO.padroes(), c.p2020) << c.codigo;
            EXPECT_EQ(TDmMontaAnexoRgf1::filtrosComuns2021(ctx, c.codigo, true).RGF_FILTRO_ELEMENTO.padroes(), c.a2021) << c.codigo;
            EXPECT_EQ(TDmMontaAnexoRgf1::filtrosComuns2021(ctx, c.codigo, false).RGF_FILTRO_ELEMENTO.padroes(), c.p2021) << c.codigo;
            for (bool atual : {true, false})
                for (const FiltroComum &f : {TDmMontaAnexoRgf1::filtrosComuns2020(ctx, c.codigo, atual),
                                             TDmMontaAnexoRgf1::filtrosComuns2021(ctx, c.codigo, atual)}) {
                    // Code 10 is the only one with an accrual condition; for the others the
                    // optional must be empty, not hold some default date.
                    EXPECT_EQ(f.RGF_FILTRO_APURACAO.has_value(), c.codigo == 10) << c.codigo;
                    const QString r = anexo::Renderiza(f.RGF_FILTRO_ELEMENTO);
                    // Every term on the national element with its fallback; parentheses balance.
                    EXPECT_TRUE(r.contains(QLatin1String("COALESCE(B.CATEC_STN, B.CATEC) LIKE '")) &&
                                r.count('(') == r.count(')'))
                        << c.codigo << " " << r.toStdString();
                }
        }
    }
    EXPECT_EQ(TDmMontaAnexoRgf1::filtrosComuns2021(contexto(2021, Layout::Tribunal, "SP"), 1, true).RGF_FILTRO_ELEMENTO.padroes().size(), 75u);
    // The first codes outside 1 to 11 on both sides, and a negative one. They are not refused:
    // they give an empty element condition and no accrual date.
    for (int codigo : {0, 12, -1})
        for (bool atual : {true, false}) {
            EXPECT_TRUE(TDmMontaAnexoRgf1::filtrosComuns2020(contexto(2020, Layout::Tribunal, "SP"), codigo, atual).RGF_FILTRO_ELEMENTO.vazia());
            EXPECT_FALSE(TDmMontaAnexoRgf1::filtrosComuns2021(contexto(2021, Layout::Tribunal, "SP"), codigo, atual).RGF_FILTRO_APURACAO.has_value());
        }
}

TEST(Rgf1Comuns, SourceRestrictionsExclusionsAndAccrualCondition)
{
    // The same restriction on two tables: F tests the source in C and FB in B. The "_" lets the
    // first character of the source be anything, so 1.410 and 2.410 both match.
    const QString F = "((C.FONTE_STN LIKE '_.410%') OR (C.FONTE_STN LIKE '_.420%'))";
    const QString FB = "((B.FONTE_STN LIKE '_.410%') OR (B.FONTE_STN LIKE '_.420%'))";
    auto render = [](const FiltroComum &f) { return anexo::Renderiza(f.RGF_FILTRO_ELEMENTO); };
    // Code 11 of 2020, current year: the allocation's source for December,
    // the commitment's otherwise; the AND applies to the whole list.
    const QString dez = render(TDmMontaAnexoRgf1::filtrosComuns2020(contexto(2020, Layout::Tribunal, "SP", "12"), 11, true));
    const QString jun = render(TDmMontaAnexoRgf1::filtrosComuns2020(contexto(2020, Layout::Tribunal, "SP", "06"), 11, true));
    // The restriction must stand just before the bracket that closes the whole condition. AND
    // binds tighter than OR in SQL, so without a bracket around the list it would apply to the
    // last pattern alone.
    EXPECT_TRUE(dez.endsWith(QStringLiteral(" AND ") + F + QLatin1Char(')'))) << dez.toStdString();
    EXPECT_TRUE(jun.endsWith(QStringLiteral(" AND ") + FB + QLatin1Char(')'))) << jun.toStdString();
    EXPECT_TRUE(jun.startsWith(QLatin1String("(((COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.1.90.01%') OR ")));
    // The three other combinations of table and pass test the source in C in June too. Only the
    // current pass of 2020 changes table with the month.
    for (const FiltroComum &f : {TDmMontaAnexoRgf1::filtrosComuns2020(contexto(2020, Layout::Tribunal, "SP", "06"), 11, false),
                                 TDmMontaAnexoRgf1::filtrosComuns2021(contexto(2021, Layout::Tribunal, "SP", "06"), 11, true),
                                 TDmMontaAnexoRgf1::filtrosComuns2021(contexto(2021, Layout::Tribunal, "SP", "06"), 11, false)})
        EXPECT_TRUE(render(f).endsWith(QStringLiteral(" AND ") + F + QLatin1Char(')'))) << render(f).toStdString();

    // Code 10 of 2021, current year: its exclusions bind to 3.1.__.92% only.
    EXPECT_EQ(render(TDmMontaAnexoRgf1::filtrosComuns2021(contexto(2021, Layout::Tribunal, "SP"), 10, true)),
              "(((COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.1.__.92%') AND (COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE "
              "'3.1.90.92.01%') AND (COALESCE(B.CATEC_STN, B.CATEC) NOT LIKE '3.1.90.92.03%')) OR "
              "(COALESCE(B.CATEC_STN, B.CATEC) LIKE '3.3.90.92.34%'))");

    // The accrual condition of code 10, in both tables and both passes: the
    // first day of the twelve-month window.
    struct Caso {
        const char *mes;
        // The twelve months that end in March 2021 begin on 1 April 2020, the same month as MES1
        // in the header row; those that end in December begin on 1 January of the same year.
        QDate esperado;
    } casos[] = {
        {"01", QDate(2020, 2, 1)},
        {"03", QDate(2020, 4, 1)},
        {"12", QDate(2021, 1, 1)},
    };
    for (const Caso &c : casos)
        for (bool atual : {true, false}) {
            // The date follows the month and year of the context alone, so both passes and both
            // tables must give the same day.
            EXPECT_EQ(TDmMontaAnexoRgf1::filtrosComuns2021(contexto(2021, Layout::Tribunal, "SP", c.mes), 10, atual).RGF_FILTRO_APURACAO,
                      c.esperado);
            EXPECT_EQ(TDmMontaAnexoRgf1::filtrosComuns2020(contexto(2021, Layout::Tribunal, "SP", c.mes), 10, atual).RGF_FILTRO_APURACAO,
                      c.esperado);
        }
}

// Checks the text of the RS statements and the values bound to them. The same element and unit
// conditions are written once per part with that part's table letter, so a change to one part has
// to be made in the others too.
TEST(Rgf1RS, StatementsBindTheirRolesPerPartAndTheUnitCode)
{
    ContextoMontagem ctx = contexto(2020, Layout::Tribunal, "RS", "06");
    // The unit is given as text but bound as the number 7, as the list of values below shows.
    ctx.FILTRO_EMPRESA = {FiltroEmpresa::Tipo::Unidade, "7"};
    // The optional is read without a check; that holds because 2020 and RS have a cell in the
    // dispatch.
    const db::Sql s = *ModelosRgf1::GetFiltro(ctx, 3, true, rcl::Passada::AnoAtual, 6);
    const QString t = s.texto();
    // The element on B in the first part, Z in the subquery, A outside it;
    // the paying unit on TU in every part.
    EXPECT_TRUE(t.contains("WHERE C.EXTRA = 'N' AND ((B.CATEC LIKE '3.1.90.01%') AND TU.CODTCE IN('05','07')) "));
    EXPECT_TRUE(t.contains("WHERE Y.EXTRA = ? AND ((Z.CATEC LIKE '3.1.90.01%') AND TU.CODTCE IN('05','07')) "));
    EXPECT_TRUE(t.contains("WHERE C.EXTRA = ? AND ((A.CATEC LIKE '3.1.90.01%') AND TU.CODTCE IN('05','07')) "));
    EXPECT_TRUE(t.contains("LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(B.CODLO_ANT, C.CODLO)"));
    EXPECT_TRUE(t.contains("LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(Z.CODLO_ANT, Y.CODLO)"));
    EXPECT_TRUE(t.contains("LEFT JOIN TABUNIDADE TU ON TU.CODLO = coalesce(A.CODLO_ANT, C.CODLO)"));
    EXPECT_TRUE(t.contains("(CAST(SUM(A.VADEM) AS NUMERIC(14,2))) VALORMES"));
    EXPECT_TRUE(t.contains("EXTRACT(YEAR FROM V.DATAE) = ? AND Y.EMPRESA = ? "));
    EXPECT_FALSE(t.contains("DT_APURACAO"));
    // Every value is bound: the month (June) and the unit in the months'
    // part; the flag 'S', the payables' year 2019 and the unit in each query
    // of the "RE" part.
    EXPECT_EQ(t.count('?'), 8);
    // Values go by position, so their order must follow the question marks in the text: 6 and 7,
    // then twice the group "S", 2019, 7, which makes 2 + 3 + 3 = 8. A condition moved in the text
    // needs its value moved with it.
    EXPECT_EQ(s.valores(), (db::Valores{qint64(6), qint64(7), QString("S"), qint64(2019), qint64(7), QString("S"),
                                      qint64(2019), qint64(7)}));

    // A code outside the table runs without an element condition.
    const QString sem = ModelosRgf1::GetFiltro(ctx, 99, true, rcl::Passada::AnoAtual, 6)->texto();
    // The month limit follows the first test directly, with no element condition between them. A
    // code missing from the table therefore does not stop the statement; it leaves the elements
    // unrestricted.
    EXPECT_TRUE(sem.contains("WHERE C.EXTRA = 'N' AND EXTRACT(MONTH FROM A.DATAE) <= ?")) << sem.toStdString();

    // The "RE" part tests 'S' in 2019 even for December; 2020 and 2021 follow
    // FILTRO_EXTRA.
    struct Caso {
        int ano;
        const char *mes;
        // The flag expected for the year and month: in December it is "N" in 2020 and 2021 but "S"
        // in 2019, while June has "S" in both years tried.
        const char *extra;
    } casos[] = {{2019, "12", "S"}, {2019, "06", "S"}, {2020, "12", "N"}, {2020, "06", "S"}, {2021, "12", "N"}};
    for (const Caso &c : casos) {
        const ContextoMontagem cx = contexto(c.ano, Layout::Tribunal, "RS", c.mes);
        const db::Sql sx = *ModelosRgf1::GetFiltro(cx, 4, true, rcl::Passada::AnoAtual, cx.MES);
        const QString x = sx.texto();
        EXPECT_TRUE(x.contains("WHERE Y.EXTRA = ?")) << c.ano << c.mes;
        EXPECT_TRUE(x.contains("WHERE C.EXTRA = ?")) << c.ano << c.mes;
        // The flag must be bound twice, once for Y.EXTRA in the subquery and once for C.EXTRA
        // outside it. Checking the text alone would not show a wrong letter, since there it is
        // only a question mark.
        EXPECT_EQ(test::Vezes(sx, QString(c.extra)), 2) << c.ano << c.mes;
        EXPECT_TRUE(x.contains("(B.CATEC LIKE '3.1.90.03%')"));
    }
    // Code 6 needs a finer level than CATEC holds, so the pattern is tested on CATEC and
    // SUBDESDOBRO joined with a dot, in each part with its own table letter.
    const QString es = ModelosRgf1::GetFiltro(ctx, 6, true, rcl::Passada::AnoAtual, 6)->texto();
    EXPECT_TRUE(es.contains("(B.CATEC||'.'||B.SUBDESDOBRO LIKE '3.1.90.05.00.02%')"));
    EXPECT_TRUE(es.contains("(Z.CATEC||'.'||Z.SUBDESDOBRO LIKE '3.1.90.05.00.02%')"));
    // Code 1 tests CATEC and falls back to CATEC_ANT when CATEC is null, so rows that have only
    // the second one are still found.
    EXPECT_TRUE(ModelosRgf1::GetFiltro(ctx, 1, true, rcl::Passada::AnoAtual, 6)
                    ->texto()
                    .contains("(COALESCE(B.CATEC,B.CATEC_ANT) LIKE '3.1%')"));

    // A month outside January to the month after December is refused.
    for (int mes : {0, -1, 14})
        for (rcl::Passada p : {rcl::Passada::AnoAtual, rcl::Passada::AnoAnterior})
            EXPECT_THROW(ModelosRgf1::GetFiltro(ctx, 1, true, p, mes), std::invalid_argument) << mes;
    // 13, the month after December, is the highest value accepted, and 14 above is the first one
    // refused.
    EXPECT_NO_THROW(ModelosRgf1::GetFiltro(ctx, 1, false, rcl::Passada::AnoAnterior, 13));
}

TEST(Rgf1RS, ConsortiumLineRunsNothingWithoutAKnownPeriod)
{
    ContextoMontagem ctx = contexto(2021, Layout::Tribunal, "RS", "08");
    using relatorios::Periodicidade;
    // None, and numbers past each kind's list.
    const std::optional<PeriodoConsorcio> desconhecidos[] = {std::nullopt,
                                                            PeriodoConsorcio{Periodicidade::Quadrimestre, 4},
                                                            PeriodoConsorcio{Periodicidade::Quadrimestre, 0},
                                                            PeriodoConsorcio{Periodicidade::Semestre, 3}};
    // The context is reused, so the period is set again in each round; the month stays at August
    // and has no part in choosing the accounts.
    for (const auto &p : desconhecidos) {
        ctx.FILTRO_PERIODO_ANEXOII_RS = p;
        const auto s = ModelosRgf1::GetFiltro(ctx, 53, true, rcl::Passada::AnoAtual, 8);
        // Present but empty differs from no value at all: no value means that there is no model
        // for the context, whereas here the model exists and this line just has nothing to run.
        ASSERT_TRUE(s.has_value());
        EXPECT_TRUE(s->vazia()) << (p ? p->numero : -1);
    }
    struct Caso {
        PeriodoConsorcio periodo;
        // Account numbers separated by one space, in the order in which the statement must list
        // them. The third four-month period and the second half-year share one list.
        const char *contas;
    } casos[] = {
        {{Periodicidade::Quadrimestre, 1}, "853240101 853240201 853240202"},
        {{Periodicidade::Quadrimestre, 2}, "853240103 853240201 853240202 853240203 853240204"},
        {{Periodicidade::Quadrimestre, 3}, "853240201 853240202 853240203 853240204 853240205 853240206"},
        {{Periodicidade::Semestre, 1}, "853240102 853240201 853240202 853240203"},
        {{Periodicidade::Semestre, 2}, "853240201 853240202 853240203 853240204 853240205 853240206"},
    };
    for (const Caso &c : casos) {
        ctx.FILTRO_PERIODO_ANEXOII_RS = c.periodo;
        QStringList termos;
        // arg replaces the %1 and leaves the % after it, so 853240101 becomes (BAL.BALCO LIKE
        // '853240101%'), which also takes the accounts below it.
        for (const QString &conta : QString::fromLatin1(c.contas).split(' '))
            termos << QStringLiteral("(BAL.BALCO LIKE '%1%')").arg(conta);
        const QString t = ModelosRgf1::GetFiltro(ctx, 53, true, rcl::Passada::AnoAtual, 8)->texto();
        // The brackets keep the OR list together under the AND before it. As the search text
        // includes both brackets, an extra account at either end of the list would fail the test
        // just like a missing one.
        EXPECT_TRUE(t.contains(QStringLiteral(" AND (") + termos.join(" OR ") + QStringLiteral(") "))) << t.toStdString();
        EXPECT_FALSE(t.contains("STRLEN"));
    }
}
