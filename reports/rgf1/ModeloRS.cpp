// The personnel-expenditure variants of the court's layout for RS: the
// catalogue, its sums, the element table and the statements of its lines.

#include "MontaAnexoRgf1.h"

namespace qorva::rgf1::modelo_rs {

using anexo::Condicao;
using anexo::Like;
using anexo::Ou;
using anexo::Papel;

namespace {

// The catalogue of 2019, 2020 and 2021, in append order. Captions exactly
// as printed.
// clang-format off
const std::vector<LinhaCatalogo> kCatalogo = {
//  code  levels    caption                                                       kind    print  report
    {1, 1, 0, 0, "DESPESAS - PESSOAL E ENCARGOS SOCIAIS", "SQL", "1", "DESPESA"},
    {2, 2, 0, 0, "DEDUÇÕES", "SOMA", "1", "DESPESA"},
    {3, 2, 1, 0, "Aposentadorias do RPPS, Reserva Remunerada e Reformas dos Militares (com recursos do RPPS)", "SQL", "1", "DESPESA"},
    {4, 2, 1, 0, "Pensões do RPPS e do Militar", "SQL", "1", "DESPESA"},
    {5, 2, 1, 0, "Outros Benefícios Previdenciários - Pessoal Ativo (com recursos do RPPS)", "SQL", "1", "DESPESA"},
    {6, 2, 1, 0, "Outros Benefícios Previdenciários - Pessoal Inativo (com recursos do RPPS)", "SQL", "1", "DESPESA"},
    {7, 2, 1, 0, "Outros Benefícios Previdenciários - Pensionistas", "SQL", "1", "DESPESA"},
    {8, 2, 1, 0, "Outros Benefícios Assistenciais do Servidor e do Militar", "SQL", "1", "DESPESA"},
    {9, 2, 1, 0, "Abono de Permanência", "SQL", "1", "DESPESA"},
    {10, 2, 1, 0, "Licença-Prêmio Indenizada", "SQL", "1", "DESPESA"},
    {11, 2, 1, 0, "Representação Mensal", "SQL", "1", "DESPESA"},
    {12, 2, 1, 0, "INSS Sobre Sessão Extraordinária - Agentes Políticos", "SQL", "1", "DESPESA"},
    {13, 2, 1, 0, "INSS Sobre Convocação Extraordinária - Agentes Políticos", "SQL", "1", "DESPESA"},
    {14, 2, 1, 0, "Convocação Extraordinária", "SQL", "1", "DESPESA"},
    {15, 2, 1, 0, "Ajuda de Custo", "SQL", "1", "DESPESA"},
    {16, 2, 1, 0, "Remoções", "SQL", "1", "DESPESA"},
    {17, 2, 1, 0, "Sessões Extraordinárias", "SQL", "1", "DESPESA"},
    {18, 2, 1, 0, "Obrigações Tributárias e Contributivas", "SQL", "1", "DESPESA"},
    {19, 2, 1, 0, "Precatórios - Pensionista Civil", "SQL", "1", "DESPESA"},
    {20, 2, 1, 0, "Pensionista Civil", "SQL", "1", "DESPESA"},
    {21, 2, 1, 0, "Gratificação por Tempo de Serviço - Anuênio - Pensionista Civil", "SQL", "1", "DESPESA"},
    {22, 2, 1, 0, "Indenizações e Restituições Trabalhistas", "SQL", "1", "DESPESA"},
    {23, 2, 1, 0, "Contribuições Patronais para o RPPS - Pensionista", "SQL", "1", "DESPESA"},
    {24, 2, 1, 0, "Plano de Seguridade Social do Servidor - Pessoal Ativo", "SQL", "1", "DESPESA"},
    {25, 2, 1, 0, "Plano de Seguridade Social do Servidor - Pessoal Inativo", "SQL", "1", "DESPESA"},
    {26, 2, 1, 0, "Plano de Seguridade Social do Pensionista", "SQL", "1", "DESPESA"},
    {27, 2, 1, 0, "Multas sobre a Contribuição Patronal para o Plano de Seguridade Social do Servidor", "SQL", "1", "DESPESA"},
    {28, 2, 1, 0, "Juros sobre a Contribuição Patronal para o Plano de Seguridade Social do Servidor", "SQL", "1", "DESPESA"},
    {29, 2, 1, 0, "Amortização do Passivo Atuarial com RPPS - Alíquota Suplementar", "SQL", "1", "DESPESA"},
    {30, 2, 1, 0, "Rateio pela participação em consórcio público", "SQL", "1", "DESPESA"},
    {31, 2, 1, 0, "Precatórios - Ativo Civil", "SQL", "1", "DESPESA"},
    {32, 2, 1, 0, "Sentenças judiciais de pequeno valor", "SQL", "1", "DESPESA"},
    {35, 3, 1, 0, "III - TOTAL DAS NATUREZAS DE DESPESA (I - II)", "SOMA", "1", "DESPESA"},
    {40, 5, 1, 0, "TOTAL DE RECEITA", "SOMA", "1", "DESPESA"},
    {41, 4, 1, 0, "(-) IRRF sobre Rendimentos do Trabalho - Ativos/Inativos do Poder Executivo/Indiretas", "SQL", "1", "DESPESA"},
    {50, 6, 0, 0, "RESTOS A PAGAR NÃO PROCESSADOS", "SOMA", "1", "DESPESA"},
    {51, 6, 0, 0, "PESSOAL E ENCARGOS SOCIAIS", "SQL", "1", "DESPESA"},
    {52, 6, 0, 0, "CONTAS CONTÁBEIS DE CONTROLE", "SOMA", "1", "DESPESA"},
    {53, 6, 0, 0, "INFORMAÇÃO DA EXECUÇÃO DO CONSÓRCIO PARA CONSOLIDAÇÃO", "SQL", "1", "DESPESA"},
    {60, 1, 0, 0, "RECEITA CORRENTE LÍQUIDA - RCL", "SOMA", "1", "RCL"},
    {61, 2, 0, 0, "TOTAL DA DESPESA COM PESSOAL", "SOMA", "3", "RCL"},
    {62, 5, 0, 0, "LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)", "SOMA", "4", "RCL"},
    {63, 4, 0, 0, "LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)", "SOMA", "5", "RCL"},
    {64, 3, 0, 0, "LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)", "SOMA", "6", "RCL"},
};

// The sums, in the order they are evaluated (all three years). Lines 60 to
// 64 are filled by the engine's RS limit routine.
const std::vector<FormulaSoma> kSomas = {
    {2,  "3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+25+26+27+28+29+30+31+32+"},
    {35, "1+2-"},
    {40, "41+"},
    {50, "51+"},
    {52, "53+"},
};

// Element conditions of the RS line query (all three years): E is the
// commitment's element, ES the element with its sub-element.
struct CondicaoCodigo {
    // Catalogue code of the line this condition belongs to. CondicaoElemento returns the first
    // entry that matches, so a second entry with the same code would never be reached.
    int codigo;
    Condicao condicao;
};
const std::vector<CondicaoCodigo> &tabelaElementos()
{
    static const std::vector<CondicaoCodigo> v = {
        {1, Ou(Like(Papel::ElementoOuAnterior, {"3.1%"}))},
        // Retirements paid through the units whose court code is 05 or 07.
        {3, Ou(Like(Papel::Elemento, {"3.1.90.01%"}), {anexo::Igual(Papel::UnidadeTce, {"'05'", "'07'"})})},
        {4, Ou(Like(Papel::Elemento, {"3.1.90.03%"}))},
        {6, Ou(Like(Papel::ElementoSub, {"3.1.90.05.00.02%"}))},
        {7, Ou(Like(Papel::ElementoSub, {"3.1.90.05.00.03%"}))},
        {8, Ou(Like(Papel::Elemento, {"3.1.90.08%"}))},
        {9, Ou(Like(Papel::Elemento, {"3.1.90.11.07%"}))},
        {10, Ou(Like(Papel::Elemento, {"3.1.90.11.48%"}))},
        {11, Ou(Like(Papel::Elemento, {"3.1.90.11.75%"}))},
        {12, Ou(Like(Papel::ElementoSub, {"3.1.90.13.02.04%"}))},
        {13, Ou(Like(Papel::ElementoSub, {"3.1.90.13.02.05%"}))},
        {14, Ou(Like(Papel::Elemento, {"3.1.90.16.04%"}))},
        {15, Ou(Like(Papel::ElementoSub, {"3.1.90.16.99.01%"}))},
        {16, Ou(Like(Papel::ElementoSub, {"3.1.90.16.99.02%"}))},
        {17, Ou(Like(Papel::ElementoSub, {"3.1.90.16.99.03%"}))},
        {18, Ou(Like(Papel::Elemento, {"3.1.90.47%"}))},
        {19, Ou(Like(Papel::Elemento, {"3.1.90.91.36%"}))},
        {20, Ou(Like(Papel::Elemento, {"3.1.90.92.12%"}))},
        {21, Ou(Like(Papel::Elemento, {"3.1.90.92.25%"}))},
        {22, Ou(Like(Papel::Elemento, {"3.1.90.94%"}))},
        {23, Ou(Like(Papel::ElementoSub, {"3.1.91.13.03.03%"}))},
        {24, Ou(Like(Papel::Elemento, {"3.1.91.13.08%"}))},
        {25, Ou(Like(Papel::Elemento, {"3.1.91.13.10%"}))},
        {26, Ou(Like(Papel::Elemento, {"3.1.91.13.12%"}))},
        {27, Ou(Like(Papel::ElementoSub, {"3.1.91.13.15.02%"}))},
        {28, Ou(Like(Papel::ElementoSub, {"3.1.91.13.17.02%"}))},
        {29, Ou(Like(Papel::ElementoSub, {"3.1.91.13.99.01%"}))},
        {30, Ou(Like(Papel::ElementoSub, {"3.1.71.70.00.00%"}))},
        {31, Ou(Like(Papel::ElementoSub, {"3.1.90.91.01.00%"}))},
        {32, Ou(Like(Papel::ElementoSub, {"3.1.90.91.06.00%"}))},
    };
    return v;
}

// Deduction elements of line 51.
const std::vector<QString> kDeducoes22 = {
    "3.1.90.03.00.00.00.00%", "3.1.90.05.00.03.00.00%", "3.1.90.08.00.00.00.00%", "3.1.90.11.07.00.00.00%",
    "3.1.90.11.48.00.00.00%", "3.1.90.11.75.00.00.00%", "3.1.90.13.02.05.00.00%", "3.1.90.16.04.00.00.00%",
    "3.1.90.16.99.01.00.00%", "3.1.90.16.99.02.00.00%", "3.1.90.47.00.00.00.00%", "3.1.90.91.36.00.00.00%",
    "3.1.90.92.12.00.00.00%", "3.1.90.92.25.00.00.00%", "3.1.90.94.00.00.00.00%", "3.1.91.13.03.03.00.00%",
    "3.1.91.13.08.00.00.00%", "3.1.91.13.10.00.00.00%", "3.1.91.13.12.00.00.00%", "3.1.91.13.15.02.00.00%",
    "3.1.91.13.17.02.00.00%", "3.1.91.13.99.01.00.00%"};
const std::vector<QString> kDeducoes6 = {
    "3.1.90.01.00.00.00.00%", "3.1.90.03.00.00.00.00%", "3.1.90.16.99.01.00.00%", "3.1.90.16.99.02.00.00%",
    "3.1.90.92.00.00.00.00%", "3.1.90.94.00.00.00.00%"};

// Consortium control accounts of each period.
struct ContasDoPeriodo {
    // Search key of ContasConsorcio, compared as a whole: the second Quadrimestre and the second
    // Semestre are different entries with different accounts.
    PeriodoConsorcio periodo;
    std::vector<QString> contas;
};
constexpr auto kQuadrimestre = relatorios::Periodicidade::Quadrimestre;
constexpr auto kSemestre = relatorios::Periodicidade::Semestre;
const std::vector<ContasDoPeriodo> kPeriodos = {
    {{kQuadrimestre, 1}, {"853240101%", "853240201%", "853240202%"}},                             // January to April
    {{kQuadrimestre, 2}, {"853240103%", "853240201%", "853240202%", "853240203%", "853240204%"}}, // May to August
    {{kQuadrimestre, 3}, {"853240201%", "853240202%", "853240203%", "853240204%", "853240205%", "853240206%"}},
    {{kSemestre, 1},     {"853240102%", "853240201%", "853240202%", "853240203%"}},               // January to June
    {{kSemestre, 2},     {"853240201%", "853240202%", "853240203%", "853240204%", "853240205%", "853240206%"}},
};
// clang-format on

enum class Forma { Ano2019, Ano2020, Ano2021 };

// Carries its own leading AND and trailing blank, so it can be appended straight after any
// condition of a WHERE clause that already has one.
db::Sql mesCondicao(const QString &coluna, rcl::Passada passada, int mes)
{
    return QStringLiteral(" AND ") + rcl::ComparaMes(coluna, passada, mes) + QStringLiteral(" ");
}

// Line 5: sub-element 3.1.90.05.00.01 outside the legislative entities, less
// a positive month paid through units whose court code is not 05 or 07. The
// expression's name fits Firebird 3's 31 characters.
db::Sql linha5(const ContextoMontagem &ctx, rcl::Passada passada, int mes)
{
    // Rendered once and used by both branches of the union, so the amount added and the amount
    // taken off always come from the same sub-element.
    const QString elemento = anexo::RenderizaE(Ou(Like(Papel::ElementoSub, {"3.1.90.05.00.01%"})));
    const FiltroEmpresa naoLegislativo{FiltroEmpresa::Tipo::NaoLegislativo, {}};
    const QString outrasUnidades =
        anexo::RenderizaE(Condicao{{}, {anexo::Diferente(Papel::UnidadeTce, {"'05'", "'07'"})}}, [] {
            // The alias T must be the one under which the second branch joins TABUNIDADE. The
            // first branch has no such join and therefore gets an empty restriction.
            anexo::Aliases a;
            a.unidade = QStringLiteral("T");
            return a;
        }());
    // Writes one branch of the union. The branches differ just in the value, an extra join and an
    // extra restriction; the tables, element, month and entity filters are common to both. The
    // month becomes two digits by padding and cutting: 3 gives 003 and then 03, while 12 gives
    // 0012 and then 12.
    auto ramo = [&](const QString &valor, const QString &juncao, const QString &restricao) {
        db::Sql s = QStringLiteral("SELECT right('00'||EXTRACT(MONTH FROM A.DATAE),2) AS MES, ") + valor +
                    QStringLiteral(" AS VALORMES FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN "
                                   "DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
                    juncao + QStringLiteral(" WHERE C.EXTRA = 'N'") + elemento +
                    mesCondicao(QStringLiteral("A.DATAE"), passada, mes);
        // Both entity filters apply together: the run's own choice of entities, and then the
        // exclusion of the legislative ones.
        s += ctx.FILTRO_EMPRESA.em(QStringLiteral("C"));
        s += naoLegislativo.em(QStringLiteral("C"));
        s += restricao + QStringLiteral(" GROUP BY 1 ");
        return s;
    };
    const QString soma = QStringLiteral("CAST(SUM(A.VADEM) AS NUMERIC(14, 2))");
    // The first branch gives the month's whole sum and the second takes off what other units paid.
    // With 1000 in all and 400 through other units, the rows 1000 and -400 add up to 600. When the
    // second sum is zero or negative, its branch gives 0, so nothing is added back. The outer
    // SELECT joins both rows of a month into one.
    return QStringLiteral("WITH RECURSIVE OUTROS_BENEF_PREV_PESSOAL_ATIVO AS (") +
           ramo(QStringLiteral("(") + soma + QLatin1Char(')'), QString(), QString()) + QStringLiteral("UNION ALL ") +
           ramo(QStringLiteral("CASE WHEN (%1) > 0 THEN (%1 * (-1)) ELSE 0 END").arg(soma),
                QStringLiteral(" LEFT JOIN TABUNIDADE T ON T.CODLO = coalesce(B.CODLO_ANT, C.CODLO)"), outrasUnidades) +
           QStringLiteral(") SELECT MES, SUM(VALORMES) AS VALORMES FROM OUTROS_BENEF_PREV_PESSOAL_ATIVO GROUP BY 1");
}

// Line 41: the receipts of the income-tax withholding on pay, per month of entry.
db::Sql linha41(const ContextoMontagem &ctx, rcl::Passada passada, int mes)
{
    // Receipts are dated by DTLAN, and just the items whose EXTRA is N count. The CTE already
    // gives one row per month, so the outer sum leaves the amounts as they are and only yields the
    // MES and VALORMES columns.
    db::Sql s = QStringLiteral("WITH RECURSIVE PREVISAO_RECEITA AS (SELECT right('00'||EXTRACT(MONTH FROM Z.DTLAN),2) AS "
                               "MES, SUM(Z.VAREC) AS VALORMES FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA "
                               "WHERE Y.EXTRA = 'N' ");
    s += ctx.FILTRO_EMPRESA.em(QStringLiteral("Y"));
    s += anexo::RenderizaE(Ou(Like(Papel::Receita, {"1113.03.1.1.01%"}))) + QStringLiteral("AND ") +
         rcl::ComparaMes(QStringLiteral("Z.DTLAN"), passada, mes) + QStringLiteral(" ") +
         QStringLiteral("GROUP BY 1) SELECT MES, sum(VALORMES) AS VALORMES FROM PREVISAO_RECEITA GROUP BY 1 ");
    return s;
}

// Line 51: unprocessed payables of personnel, by month of commitment.
db::Sql linha51(const ContextoMontagem &ctx, Forma forma, bool filtroAnoAtual, rcl::Passada passada, int mes)
{
    // Shared by both parts, so a commitment enters the additions and the deductions under the same
    // test. It needs an open balance: 1000 committed, 200 annulled and 800 subcommitted leave 0
    // and drop it. The balance is just a test; the amounts summed are taken from VADEM.
    const QString base =
        QStringLiteral(" FROM DESPES B INNER JOIN DESDIS C ON C.FICHA = B.FICHA WHERE C.EXTRA = 'N' AND "
                       "CAST(B.VADEM AS NUMERIC(14, 2))-CAST(B.ANULA AS NUMERIC(14, 2))-CAST(B.SUBEMPENHADO AS "
                       "NUMERIC(14, 2)) > 0.00");
    const db::Sql mesEmpenho = mesCondicao(QStringLiteral("B.DATAE"), passada, mes);
    const QString coluna = QStringLiteral("SELECT right('00'||EXTRACT(MONTH FROM B.DATAE),2) AS MES, ");
    const QString soma = QStringLiteral("CAST(SUM(B.VADEM) AS NUMERIC(14, 2))");

    // Part 1: the personnel commitments; from 2020 on less their liquidations
    // in the months the pass covers, commitment by commitment.
    const bool liquidadas = forma != Forma::Ano2019;
    // In 2019 the value is the plain sum. From 2020 on, a commitment of 1000 with 300 liquidated
    // in the covered months gives 700. COALESCE is needed because the inner sum is null for a
    // commitment without liquidations, and a null would wipe out the whole value.
    const db::Sql valor1 =
        liquidadas
            ? QStringLiteral("(") + soma +
                  QStringLiteral(" - COALESCE((SELECT SUM(Z.VADEM) FROM VIEWLIQ Z WHERE Z.PKEMP = B.PKEMP AND ") +
                  rcl::ComparaMes(QStringLiteral("Z.DATAE"), passada, mes) + QStringLiteral("), 0))")
            : db::Sql(QStringLiteral("(") + soma + QLatin1Char(')'));
    // The parts are joined by UNION ALL and not by UNION: from 2020 on, two commitments of 500 in
    // the same month give identical rows, and UNION would keep just one of them.
    db::Sql s = QStringLiteral("WITH RECURSIVE RESTOS_PAGAR_NAO_PROCESSADOS AS (") + coluna + valor1 +
                QStringLiteral(" AS VALORMES") + base +
                anexo::RenderizaE(Ou(Like(Papel::ElementoOuAnteriorSub, {"3.1%"}))) + mesEmpenho;
    s += ctx.FILTRO_EMPRESA.em(QStringLiteral("C"));
    // The subquery on the liquidations refers to B.PKEMP, so that column has to be in the grouping
    // as well. The rows then come out one per commitment and the outer SELECT adds them up by
    // month.
    s += liquidadas ? QStringLiteral(" GROUP BY 1, B.PKEMP ") : QStringLiteral(" GROUP BY 1 ");

    // Part 2: the deduction elements, whole committed amount subtracted.
    const auto &deducoes = forma == Forma::Ano2021 && filtroAnoAtual ? kDeducoes6 : kDeducoes22;
    // Just the current-year pass of 2021 takes the short list; its previous-year pass and the
    // other forms take the long one. The sign is turned on the month's total and not on each
    // commitment: deductions of 400 give -400, and a total that is not positive gives 0.
    s += QStringLiteral("UNION ALL ") + coluna +
         QStringLiteral("CASE WHEN %1 > 0 THEN (%1 * (-1)) ELSE 0 END AS VALORMES").arg(soma) + base +
         anexo::RenderizaE(Ou(Like(Papel::ElementoOuAnteriorSub, deducoes))) + mesEmpenho;
    s += ctx.FILTRO_EMPRESA.em(QStringLiteral("C"));
    s += QStringLiteral(" GROUP BY 1) SELECT MES, SUM(VALORMES) AS VALORMES FROM RESTOS_PAGAR_NAO_PROCESSADOS GROUP BY 1");
    return s;
}

// Line 53: credits less debits of the consortium control accounts of the
// period, per month of movement; nothing to run without a known period.
db::Sql linha53(const ContextoMontagem &ctx, rcl::Passada passada, int mes)
{
    // An absent period and one without an entry in kPeriodos both come back as an empty list.
    // Stopping here keeps the statement from being built without accounts to filter by.
    const std::vector<QString> contas = ContasConsorcio(ctx.FILTRO_PERIODO_ANEXOII_RS);
    if (contas.empty())
        return {};
    // Written out twice, as the selected column and again in HAVING. A month whose credits and
    // debits are both 500 gives 0 and returns no row.
    const QString valor = QStringLiteral("COALESCE(CAST(SUM(BAL.CREDI-BAL.DEBIT) AS NUMERIC(14,2)),0)");
    // The month is bound to the question mark, while the comparison operator, which depends on the
    // pass, is put into the text. The account patterns hold percent signs and are joined by
    // concatenation, outside the strings that go through arg, which looks for markers such as %1.
    // The last SELECT adds a row RE worth zero beside the months.
    return QStringLiteral("SELECT right('00' || BAL.MES, 2) AS MES, ") + valor +
           QStringLiteral(" AS VALORMES FROM CONPLA_TCE_MES BAL INNER JOIN CONPLA_TCE CNT ON BAL.BALCO=CNT.BALCO WHERE "
                          "CNT.TIPO = 'A'") +
           anexo::RenderizaE(Ou(Like(Papel::Conta, contas))) +
           db::Sql(QStringLiteral("AND BAL.MES %1 ? ").arg(rcl::ComparacaoMes(passada)), {qint64(mes)}) +
           QStringLiteral("GROUP BY BAL.MES HAVING %1 <> 0 UNION ALL SELECT 'RE' AS MES, SUM(0) "
                          "FROM CONPLA_TCE_MES WHERE MES = 1 ")
               .arg(valor);
}

InstrucaoLinha filtro(const ContextoMontagem &ctx, Forma forma, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                      int mesReferencia)
{
    // Comes before the switch so that a month out of range is refused for each line alike,
    // whichever statement it would have led to.
    rcl::ConfereMes(mesReferencia);
    switch (codigoLinha) {
    case 5:
        return linha5(ctx, passada, mesReferencia);
    case 41:
        return linha41(ctx, passada, mesReferencia);
    case 51:
        return linha51(ctx, forma, filtroAnoAtual, passada, mesReferencia);
    case 53:
        return linha53(ctx, passada, mesReferencia);
    default:
        break;
    }
    ConsultaPadrao c;
    c.elemento = CondicaoElemento(codigoLinha);
    c.somaEntreParenteses = true;
    c.unidadePaga = true;
    // The one setting of the standard query that depends on the form; 2020 and 2021 keep the
    // default value.
    if (forma == Forma::Ano2019)
        c.extraRestos = QStringLiteral("S");
    return TDmMontaAnexoRgf1::InstrucaoPadrao(ctx, c, passada, mesReferencia);
}

} // namespace

// Returns the same list as SetLinhasRS2020. It is a reference to a constant that lives as long as
// the program, so an edit to kCatalogo reaches both.
const std::vector<LinhaCatalogo> &SetLinhasRS2019() { return kCatalogo; }
const std::vector<LinhaCatalogo> &SetLinhasRS2020() { return kCatalogo; }
const std::vector<FormulaSoma> &SetSomaRS() { return kSomas; }

anexo::Condicao CondicaoElemento(int codigo)
{
    for (const CondicaoCodigo &c : tabelaElementos())
        if (c.codigo == codigo)
            return c.condicao;
    return {};
}

// The list comes back by value and is empty when the period is absent or unknown; linha53 takes
// that as nothing to run. The second Quadrimestre, for example, gives five accounts.
std::vector<QString> ContasConsorcio(const std::optional<PeriodoConsorcio> &periodo)
{
    if (!periodo)
        return {};
    for (const ContasDoPeriodo &p : kPeriodos)
        if (p.periodo == *periodo)
            return p.contas;
    return {};
}

InstrucaoLinha GetFiltroRS2019(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Forma::Ano2019, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

InstrucaoLinha GetFiltroRS2020(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Forma::Ano2020, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

InstrucaoLinha GetFiltroRS2021(const ContextoMontagem &ctx, int codigoLinha, bool filtroAnoAtual, rcl::Passada passada,
                               int mesReferencia)
{
    return filtro(ctx, Forma::Ano2021, codigoLinha, filtroAnoAtual, passada, mesReferencia);
}

} // namespace qorva::rgf1::modelo_rs
