// The current-net-revenue model of the court's layout for RS.

#include "MontaAnexo3.h"

namespace qorva::rcl::modelo_rs {

namespace {

// Captions exactly as printed, trailing blank included. Lines 52 and 54
// change from 2020 on (line 52's caption, line 54 computed); the month header
// closes every year.
// clang-format off
const anexo::Catalogo kLinhas1a51 = {
    {1,  1, 0, 0, "RECEITAS CORRENTES (I) ",                                                                               "SQL",  "1"},
    {2,  2, 0, 0, "(R) Deduções das Receitas Correntes ",                                                                  "SQL",  "1"},
    {3,  2, 0, 0, "DEDUÇÕES (II) ",                                                                                        "SOMA", "1"},
    {5,  2, 1, 0, "Ativos/Inativos Poder Executivo/Indiretas ",                                                            "SQL",  "1"},
    {6,  2, 1, 0, "Ativos/Inativos Poder Legislativo ",                                                                    "SQL",  "1"},
    {10, 2, 1, 0, "Contribuições Sociais Específicas de Estados, DF e Municípios ",                                        "SQL",  "1"},
    {15, 2, 1, 0, "Compensações Financeiras entre o Regime Geral e os Regimes Próprios de Previdência dos Servidores ",    "SQL",  "1"},
    {20, 2, 1, 0, "Remuneração dos Recursos do Regime Próprio de Previdência Social - RPPS ",                              "SQL",  "1"},
    {21, 2, 1, 0, "Outras Receitas Diretamente Arrecadadas pelo RPPS ",                                                    "SQL",  "1"},
    {25, 2, 1, 0, "Remuneração de Depósitos Bancários de Recursos Vinculados - Fundo de Assistência Social do Servidor ",  "SQL",  "1"},
    {26, 2, 1, 0, "Receitas Diretamente Arrecadadas pelo Fundo de Assistência Social dos Servidores ",                     "SQL",  "1"},
    {30, 2, 1, 0, "Remuneração de Depósitos Bancários de Recursos Vinculados - Fundo de Assistência à Saúde do Servidor ", "SQL",  "1"},
    {31, 2, 1, 0, "Receitas Diretamente Arrecadadas pelo Fundo de Assistência à Saúde dos Servidores ",                    "SQL",  "1"},
    {35, 2, 1, 0, "Outras Contribuições Sociais",                                                                          "SQL",  "1"},
    {36, 2, 1, 0, "(-) Compensação Previdenciária à Prefeitura Municipal",                                                 "SQL",  "1"},
    {37, 2, 1, 0, "(-) Contribuição de Inativos e Pensionistas à Prefeitura Municipal ",                                   "SQL",  "1"},
    {50, 3, 0, 0, "III - SUBTOTAL (III = I - II) ",                                                                        "SOMA", "2"},
    {51, 3, 0, 0, "IV - ( + ) PERDA PARA O FUNDEB ",                                                                       "SQL",  "2"},
};
const anexo::Catalogo kLinhas2019 = {
    {52, 3, 0, 0, "V - RECEITA CORRENTE LÍQUIDA (V = III + IV) ",                                                  "SQL",  "2"},
    {53, 3, 0, 0, "VI - Transferências Advindas de Emendas Parlamentares Individuais (§ 13 do Artigo 166 da CF) ", "SQL",  "1"},
    {54, 3, 0, 0, "VII - RECEITA CORRENTE LÍQUIDA AJUSTADA - EC 86/2015 (VII = V - VI) ",                          "SOMA", "2"},
    {0,  0, 0, 0, "MESES",                                                                                         "MES",  "1"},
};
const anexo::Catalogo kLinhas2020 = {
    {52, 3, 0, 0, "RECEITA CORRENTE LÍQUIDA (V = III + IV) ",                                                      "SQL", "2"},
    {53, 3, 0, 0, "VI - Transferências Advindas de Emendas Parlamentares Individuais (§ 13 do Artigo 166 da CF) ", "SQL", "1"},
    {54, 3, 0, 0, "VII - RECEITA CORRENTE LÍQUIDA AJUSTADA - EC 86/2015 (VII = V - VI) ",                          "SQL", "2"},
    {0,  0, 0, 0, "MESES",                                                                                         "MES", "1"},
};

// Revenue part of each line by year and pass; nullptr takes the column to
// its left (2020 current from 2019, previous from current, 2021 from 2020).
struct LinhaInstrucao {
    int codigo;
    // Must be filled in each row: it ends every fallback chain and has no column to its left.
    const char *r2019;
    const char *r2020atual;
    const char *r2020anterior;
    const char *r2021atual;
    const char *r2021anterior;
    // Written against alias X, while the revenue parts use alias Y.
    const char *deducao; // nullptr: the part no entry matches
};

// An exact comparison with a code no entry carries, so the statement stays valid and the part adds
// nothing.
const char *const kNenhuma = " AND (Y.CODRE = '-1') ";
const char *const kEmendas2020 = " AND (Y.CODRE LIKE '171%') AND (Y.FONRO IN (3110, 3120, 3140, 3150)) ";

// In these LIKE masks "_" stands for exactly one character and "%" for any tail, so
// '1113.03.1._.01%' takes 1113.03.1.1.01 and 1113.03.1.4.01 but not 1113.03.1.1.02. The dots are
// literal: '1.9.9.0.03%' and '1990.03%' never match the same code, hence the separate 2019 and
// 2020 columns on several lines.
const LinhaInstrucao kInstrucoes[] = {
    {1,  " AND (Y.CODRE LIKE '1%') ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, " AND (Y.CODRE = '-1') ",                 nullptr, nullptr, nullptr,                     nullptr, " AND (X.CODRE LIKE '1%') "},
    {5, " AND (Y.CODRE LIKE '1113.03.1._.01%') ", nullptr, nullptr, " AND (Y.CODRE LIKE '-1') ", nullptr, nullptr},
    {6, " AND (Y.CODRE LIKE '1113.03.1._.02%') ", nullptr, nullptr, " AND (Y.CODRE LIKE '-1') ", nullptr, nullptr},
    {10, " AND (Y.CODRE LIKE '1218%') ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {15, " AND (Y.CODRE LIKE '1.9.9.0.03.0.0.00%') ", " AND (Y.CODRE LIKE '1990.03.0.0.00%') ", nullptr, nullptr, nullptr, nullptr},
    {20, " AND (Y.CODRE LIKE '1321.00.4%') ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {21, " AND (Y.CODRE LIKE '1.9.9.0.99.1._.01%') ",       " AND (Y.CODRE LIKE '1990.99.1._.01%') ",       nullptr,                             nullptr, nullptr,      nullptr},
    {25, " AND (Y.CODRE LIKE '1.3.2.1.00.1._.01.09%') ",    " AND (Y.CODRE LIKE '1321.00.1._.01.09%') ",    nullptr,                             nullptr, nullptr,      nullptr},
    {26, " AND (Y.CODRE LIKE '1.9.9.0.99.1._.02%') ",       " AND (Y.CODRE LIKE '1990.99.1._.02%') ",       nullptr,                             nullptr, nullptr,      nullptr},
    {30, " AND (Y.CODRE LIKE '1.3.2.1.00.1._.01.10%') ",    " AND (Y.CODRE LIKE '1321.00.1._.01.10%') ",    nullptr,                             nullptr, nullptr,      nullptr},
    {31, " AND (Y.CODRE LIKE '1.9.9.0.99.1._.03%') ",       " AND (Y.CODRE LIKE '1990.99.1._.03%') ",       nullptr,                             nullptr, nullptr,      nullptr},
    {35, " AND (Y.CODRE LIKE '1.2.1.9.00.0.0.00%') ",       " AND (Y.CODRE LIKE '1219.00.0.0.00%') ",       nullptr,                             nullptr, nullptr,      nullptr},
    {36, " AND (Y.CODRE LIKE '1.2.1.9.99.1._.01.00.00%') ", " AND (Y.CODRE LIKE '1219.99.1._.01.00.00%') ", nullptr,                             nullptr, nullptr,      nullptr},
    {37, " AND (Y.CODRE LIKE '1.2.1.9.99.1._.02.00.00%') ", " AND (Y.CODRE LIKE '1219.99.1._.02.00.00%') ", nullptr,                             nullptr, nullptr,      nullptr},
    {53, " AND (Y.CODRE LIKE '1718.08.1%') ",               kEmendas2020,                                   " AND (Y.CODRE LIKE '1718.08.1%') ", nullptr, kEmendas2020, nullptr},
};

// The sums, in the order they are evaluated (the same in all three years):
// the subtotal, then, after the FUNDEB loss is brought to what counts, the
// net revenue and the adjusted one.
const anexo::Somas kSubtotal = {
    {3,  "5+6+10+15+20+21+25+26+30+31+35+36+37+"},
    {50, "01+02+03-"},
};
const anexo::Somas kLiquida = {
    {52, "50+51-"},
    {54, "52+53-"},
};
// clang-format on

QString txt(const char *s) { return QString::fromUtf8(s); }

void somas(const MontagemRcl &ctx)
{
    TDmMontaAnexo3::SomaLinhas(ctx, {&kSubtotal});
    // The FUNDEB loss counts only when the municipality loses: a positive
    // line 51 becomes 0 before line 52 subtracts it.
    for (LinhaRcl &l : *ctx.RCL_LINHAS) {
        // The year's total decides, not the single months: a positive month inside a negative
        // total is kept as it is.
        if (l.CODIGO != 51 || !(l.TOTAL > Decimal()))
            continue;
        // The months are cleared together with the total; otherwise the line would keep monthly
        // gains beside a total of 0.
        for (int k = 1; k <= 12; ++k)
            l.mes(k) = Decimal();
        l.TOTAL = Decimal();
    }
    TDmMontaAnexo3::SomaLinhas(ctx, {&kLiquida});
}

enum class Ano { A2019, A2020, A2021 };

// Builds the statement of one line. The year and the pass only choose the revenue mask; the
// deduction part is the same in all years.
db::Sql instrucao(int codigoLinha, Ano ano, bool atual, Passada passada, int mesReferencia)
{
    // The loss needs joins that the mask table cannot express, so it has its own statement, the
    // same for every year and pass.
    if (codigoLinha == 51)
        return InstrucaoPerdaFundeb(passada, mesReferencia);
    QString receita;
    QString deducao = txt(kNenhuma);
    for (const LinhaInstrucao &l : kInstrucoes) {
        if (l.codigo != codigoLinha)
            continue;
        const char *r2019 = l.r2019;
        const char *r2020a = l.r2020atual ? l.r2020atual : r2019;
        const char *r2020p = l.r2020anterior ? l.r2020anterior : r2020a;
        const char *r2021a = l.r2021atual ? l.r2021atual : r2020a;
        const char *r2021p = l.r2021anterior ? l.r2021anterior : r2020p;
        switch (ano) {
        case Ano::A2019:
            receita = txt(r2019);
            break;
        case Ano::A2020:
            receita = txt(atual ? r2020a : r2020p);
            break;
        case Ano::A2021:
            receita = txt(atual ? r2021a : r2021p);
            break;
        }
        if (l.deducao)
            deducao = txt(l.deducao);
    }
    return TDmMontaAnexo3::InstrucaoSimples(QString(), receita, deducao, passada, mesReferencia);
}

} // namespace

void SetLinhasRS2019(const MontagemRcl &ctx) { TDmMontaAnexo3::AdicionaLinhas(ctx, {&kLinhas1a51, &kLinhas2019}); }
void SetLinhasRS2020(const MontagemRcl &ctx) { TDmMontaAnexo3::AdicionaLinhas(ctx, {&kLinhas1a51, &kLinhas2020}); }

void SetSomaRS2019(const MontagemRcl &ctx) { somas(ctx); }
void SetSomaRS2020(const MontagemRcl &ctx) { somas(ctx); }

// The true passed on has no effect, since the 2019 case does not look at it.
db::Sql GetFiltroRS2019(const MontagemRcl &, int codigoLinha, bool, Passada passada, int mesReferencia)
{
    // The 2019 statements take no pass flag: the same masks in both passes.
    return instrucao(codigoLinha, Ano::A2019, true, passada, mesReferencia);
}

db::Sql GetFiltroRS2020(const MontagemRcl &, int codigoLinha, bool filtroAnoAtual, Passada passada, int mesReferencia)
{
    return instrucao(codigoLinha, Ano::A2020, filtroAnoAtual, passada, mesReferencia);
}

db::Sql GetFiltroRS2021(const MontagemRcl &, int codigoLinha, bool filtroAnoAtual, Passada passada, int mesReferencia)
{
    return instrucao(codigoLinha, Ano::A2021, filtroAnoAtual, passada, mesReferencia);
}

void CompletaTribunal(ModeloRcl &m, int)
{
    // Line 51 holds the loss as the revenue computes it (negative when the
    // municipality loses) and line 52 subtracts it; printed negated, V is
    // III plus the printed IV, and the loss reads positive as in the
    // education and councillors' annexes.
    m.impressao.linhaPerdaSomada = 51;
}

// Returns one row per month that has entries. The first half takes receipts outside the 9 codes
// whose origin starts with 175801; the second takes the 95 codes, reaching the origin of the
// revenue they reduce through RECORC_DEDUCOES. The halves are added, so a loss comes out negative
// only where deductions are stored as negative amounts: 100 and -140 give -40. The month is padded
// to two digits: 3 becomes '003' and then '03', 10 becomes '0010' and then '10'.
db::Sql InstrucaoPerdaFundeb(Passada passada, int mesReferencia)
{
    // Carries the WHERE itself, so the text after it must start with AND. Both halves call RECEIT
    // A, which lets them share this one condition.
    const db::Sql mes = QStringLiteral("WHERE ") + ComparaMes(QStringLiteral("A.DTLAN"), passada, mesReferencia);
    // Receipts and deductions both count, also when a month's two amounts are equal.
    return QStringLiteral("WITH RECURSIVE TAB AS ( "
                          "SELECT right('00'||EXTRACT(MONTH FROM A.DTLAN),2) AS MES, SUM(A.VAREC) AS VALOR "
                          "FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                          "INNER JOIN RECTAB Z ON Z.CODRE = C.CODRE_ORIGEM ") +
           mes +
           QStringLiteral(" AND B.EXTRA = 'N' AND C.TIPO = 'A' AND (B.CODRE NOT LIKE '9%') AND (Z.CODRENUMERO LIKE "
                          "'175801%') AND B.FONCODIGO = '0031' GROUP BY 1 "
                          "UNION ALL "
                          "SELECT right('00'||EXTRACT(MONTH FROM A.DTLAN),2) AS MES, SUM(A.VAREC) AS VALOR "
                          "FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                          "INNER JOIN RECORC_DEDUCOES D ON D.CODRE_REF = B.CODRE INNER JOIN RECDIS W ON W.FICHA = D.FICHA "
                          "INNER JOIN RECTAB Y ON Y.CODRE = W.CODRE INNER JOIN RECTAB Z ON Z.CODRE = Y.CODRE_ORIGEM ") +
           mes +
           QStringLiteral(" AND B.EXTRA = 'N' AND C.TIPO = 'A' AND B.CODRE LIKE '95%' AND B.FONCODIGO = '0031' AND "
                          "((Z.CODRENUMERO LIKE '175801%') OR (Z.CODRENUMERO LIKE '1112011%') OR (Z.CODRENUMERO LIKE "
                          "'171%') OR (Z.CODRENUMERO LIKE '172%')) GROUP BY 1 ) "
                          "SELECT MES, SUM(VALOR) AS VALOR FROM TAB GROUP BY 1");
}

} // namespace qorva::rcl::modelo_rs
