#pragma once

// A small municipality for the constitutional annexes, laid out so every
// figure can be worked out by hand: entity 1 (the city hall) and entity 2
// (the chamber); revenue of IPTU and FPM on free, health and education
// sources, the FUNDEB transfer with its FPM deduction, yields on the health
// and education sources; spending of health (with a retirement element and
// a peculiar code 502), education (teachers' pay 501, last year's surplus
// 502, an excluded element) and the councillors' pay in the budget and in
// unprocessed remaining payables.
//
// Revenue of the year (all March): IPTU 10 000,00 (entity 1, source 0001),
// 2 000,00 (entity 2, 0001), 1 500,00 (entity 1, 0040); FPM 50 000,00 (0001)
// and 4 000,00 (0020); FUNDEB 30 000,00 (0031) with an FPM deduction
// -10 000,00 (95, 0031); yields 400,00 (0040) with a deduction -40,00, 250,00
// (0020), 100,00 (0031); other revenue 999,00; an IPTU refund -1 000,00.

#include "Fixture.h"

#include <QDate>

namespace qorva::test::anexos {

enum Ficha {
    IPTU = 1,
    FPM = 2,
    FUNDEB = 3,
    REND_SAUDE = 4,
    REND_EDUCACAO = 5,
    OUTRAS = 6,
    IPTU_CAMARA = 7,
    IPTU_SAUDE = 8,
    FPM_EDUCACAO = 9,
    REND_FUNDEB = 10,
    DED_IPTU = 11,
    DED_FUNDEB = 12,
    DED_REND_SAUDE = 13,
};

// The revenue chart, the revenue records and the budget records.
inline void plano(db::Conexao &db)
{
    auto rectab = [&](const char *codre, const char *nome, const char *origem, const char *numero, const char *n1,
                      const char *n2) {
        insere(db, "RECTAB",
               {{"CODRE", t(codre)}, {"NOMRE", t(nome)}, {"TIPO", t("A")}, {"CODRE_ORIGEM", origem ? t(origem) : nulo},
                {"CODRENUMERO", numero ? t(numero) : nulo}, {"N1", n1 ? t(n1) : nulo}, {"N2", n2 ? t(n2) : nulo}});
    };
    rectab("1000", "RECEITAS CORRENTES", nullptr, "1000000", nullptr, nullptr);
    rectab("1100", "IMPOSTOS", nullptr, "1100000", "1000", nullptr);
    rectab("1300", "RECEITA PATRIMONIAL", nullptr, "1300000", "1000", nullptr);
    rectab("1700", "TRANSFERÊNCIAS CORRENTES", nullptr, "1700000", "1000", nullptr);
    rectab("1900", "OUTRAS RECEITAS CORRENTES", nullptr, "1900000", "1000", nullptr);
    rectab("1112.01.1", "IPTU", nullptr, "1112011", "1000", "1100");
    rectab("1718.01.2", "FPM", nullptr, "1718012", "1000", "1700");
    rectab("1758.01.1", "FUNDEB", nullptr, "1758011", "1000", "1700");
    rectab("1321.00.1", "RENDIMENTOS", nullptr, "1321001", "1000", "1300");
    rectab("1990.99.1", "OUTRAS RECEITAS", nullptr, "1990991001", "1000", "1900");
    rectab("1112.01.1.01", "IPTU PRINCIPAL", "1112.01.1", nullptr, nullptr, nullptr);
    rectab("1718.01.2.01", "COTA-PARTE DO FPM", "1718.01.2", nullptr, nullptr, nullptr);
    rectab("1758.01.1.01", "TRANSFERÊNCIAS DO FUNDEB", "1758.01.1", nullptr, nullptr, nullptr);
    rectab("1321.00.1.01", "RENDIMENTOS DE APLICAÇÃO", "1321.00.1", nullptr, nullptr, nullptr);
    rectab("1990.99.1.01", "OUTRAS RECEITAS DIVERSAS", "1990.99.1", nullptr, nullptr, nullptr);
    rectab("9112.01.1.01", "RESTITUIÇÃO DO IPTU", nullptr, nullptr, nullptr, nullptr);
    rectab("9517.18.01", "DEDUÇÃO DO FPM PARA O FUNDEB", nullptr, nullptr, nullptr, nullptr);
    rectab("9132.1.00", "DEDUÇÃO DE RENDIMENTOS", nullptr, nullptr, nullptr, nullptr);

    auto recdis = [&](int ficha, int empresa, const char *codre, const char *fonte) {
        insere(db, "RECDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"CODRE", t(codre)},
                              {"FONCODIGO", t(fonte)}, {"EXTRA", t("N")}});
    };
    recdis(IPTU, 1, "1112.01.1.01", "0001");
    recdis(FPM, 1, "1718.01.2.01", "0001");
    recdis(FUNDEB, 1, "1758.01.1.01", "0031");
    recdis(REND_SAUDE, 1, "1321.00.1.01", "0040");
    recdis(REND_EDUCACAO, 1, "1321.00.1.01", "0020");
    recdis(OUTRAS, 1, "1990.99.1.01", "0001");
    recdis(IPTU_CAMARA, 2, "1112.01.1.01", "0001");
    recdis(IPTU_SAUDE, 1, "1112.01.1.01", "0040");
    recdis(FPM_EDUCACAO, 1, "1718.01.2.01", "0020");
    recdis(REND_FUNDEB, 1, "1321.00.1.01", "0031");
    recdis(DED_IPTU, 1, "9112.01.1.01", "0001");
    recdis(DED_FUNDEB, 1, "9517.18.01", "0031");
    recdis(DED_REND_SAUDE, 1, "9132.1.00", "0040");
    int codigo = 0;
    for (auto [ficha, ref] : {std::pair{IPTU, "9112.01.1.01"}, std::pair{FPM, "9517.18.01"},
                              std::pair{REND_SAUDE, "9132.1.00"}})
        insere(db, "RECORC_DEDUCOES",
               {{"CODIGO", n(++codigo)}, {"FICHA", n(ficha)}, {"CODRE_REF", t(ref)}, {"EMPRESA", n(1)}});

    for (auto [sub, nome] : {std::pair{"301", "ATENÇÃO BÁSICA"}, std::pair{"302", "ASSISTÊNCIA HOSPITALAR"},
                             std::pair{"361", "ENSINO FUNDAMENTAL"}, std::pair{"365", "EDUCAÇÃO INFANTIL"},
                             std::pair{"031", "AÇÃO LEGISLATIVA"}})
        insere(db, "TABSUBFUNCAO", {{"SUBFUNCAO", t(sub)}, {"NOME", t(nome)}});
    insere(db, "TABCATEC_SUB", {{"CATEC", t("3.1.90.11.74")}, {"SUBDESDOBRO", t("01.00.00")},
                                {"NOME", t("SUBSÍDIO DE VEREADORES")}, {"CATECSUB", t("3.1.90.11.74.01.00.00")}});
    insere(db, "TABCATEC_SUB", {{"CATEC", t("3.1.90.11.75")}, {"SUBDESDOBRO", t("01.00.00")},
                                {"NOME", t("13º SUBSÍDIO DE VEREADORES")}, {"CATECSUB", t("3.1.90.11.75.01.00.00")}});

    auto desdis = [&](int ficha, int empresa, const char *funcao, const char *subfuncao, const char *fonte,
                      const char *extra, const char *balco) {
        insere(db, "DESDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"FUNCAO", t(funcao)},
                              {"SUBFUNCAO", t(subfuncao)}, {"FONCODIGO", t(fonte)}, {"EXTRA", t(extra)},
                              {"BALCO", balco ? t(balco) : nulo}, {"RPROC", t("N")}});
    };
    desdis(21, 1, "10", "301", "0040", "N", nullptr);
    desdis(22, 1, "10", "302", "0040", "N", nullptr);
    desdis(23, 1, "12", "361", "0020", "N", nullptr);
    desdis(24, 1, "12", "365", "0031", "N", nullptr);
    desdis(25, 2, "01", "031", "0001", "N", nullptr);
    desdis(26, 2, "01", "031", "0001", "S", "321110000"); // an unprocessed remaining payable
}

// One revenue entry.
inline void receita(db::Conexao &db, int &codigo, int ficha, const QDate &data, const char *quantia)
{
    insere(db, "RECEIT", {{"CODIGO", n(++codigo)}, {"FICHA", n(ficha)}, {"DTREC", data}, {"DTLAN", data},
                          {"VAREC", v(quantia)}});
}

// A commitment and its liquidation of the same amount.
inline void empenho(db::Conexao &db, int pkemp, int ficha, int empresa, const char *catec, const char *sub,
                    const char *peculiar, const char *quantia, const QDate &liquidacao)
{
    insere(db, "DESPES",
           {{"PKEMP", n(pkemp)}, {"NEMPG", n(pkemp)}, {"EMPRESA", n(empresa)}, {"FICHA", n(ficha)},
            {"DATAE", liquidacao}, {"VADEM", v(quantia)}, {"CATEC", t(catec)}, {"SUBDESDOBRO", sub ? t(sub) : nulo},
            {"CPECULIAR", peculiar ? t(peculiar) : nulo}});
    insere(db, "DESSUB", {{"PKEMP", n(pkemp)}, {"NUMSUB", n(1)}, {"NUMLIQ", n(1)}, {"DATAE", liquidacao},
                          {"VALOR", v(quantia)}});
}

// The movement of the current year (2021).
inline void movimento2021(db::Conexao &db)
{
    int c = 0;
    const QDate marco(2021, 3, 10);
    receita(db, c, IPTU, marco, "10000.00");
    receita(db, c, FPM, marco, "50000.00");
    receita(db, c, FUNDEB, marco, "30000.00");
    receita(db, c, REND_SAUDE, marco, "400.00");
    receita(db, c, REND_EDUCACAO, marco, "250.00");
    receita(db, c, OUTRAS, marco, "999.00");
    receita(db, c, IPTU_CAMARA, marco, "2000.00");
    receita(db, c, IPTU_SAUDE, marco, "1500.00");
    receita(db, c, FPM_EDUCACAO, marco, "4000.00");
    receita(db, c, REND_FUNDEB, marco, "100.00");
    receita(db, c, DED_IPTU, marco, "-1000.00");
    receita(db, c, DED_FUNDEB, marco, "-10000.00");
    receita(db, c, DED_REND_SAUDE, marco, "-40.00");

    const QDate abril(2021, 4, 15);
    // Health: 8 000,00 and the retirement 700,00 on 301, 5 000,00 on 302; a
    // peculiar code 502 left out.
    empenho(db, 1, 21, 1, "3.3.90.39.99", nullptr, nullptr, "8000.00", abril);
    empenho(db, 2, 22, 1, "3.1.90.11.01", nullptr, nullptr, "5000.00", abril);
    empenho(db, 3, 21, 1, "3.1.90.01.01", nullptr, nullptr, "700.00", abril);
    empenho(db, 4, 21, 1, "3.3.90.39.99", nullptr, "502", "300.00", abril);
    // Education: 6 000,00 on 0020; teachers' pay 20 000,00 (501) and 3 000,00
    // on 0031; the surplus 900,00 (502); an excluded element 150,00.
    empenho(db, 5, 23, 1, "3.3.90.39.99", nullptr, nullptr, "6000.00", abril);
    empenho(db, 6, 24, 1, "3.1.90.11.01", nullptr, "501", "20000.00", abril);
    empenho(db, 7, 24, 1, "3.3.90.39.99", nullptr, "502", "900.00", abril);
    empenho(db, 8, 23, 1, "3.3.90.30.23", nullptr, nullptr, "150.00", abril);
    empenho(db, 9, 24, 1, "3.3.90.39.99", nullptr, nullptr, "3000.00", abril);
    // Councillors: 60 000,00 and 6 000,00 in the budget, 4 000,00 payable.
    empenho(db, 10, 25, 2, "3.1.90.11.74", "01.00.00", nullptr, "60000.00", abril);
    empenho(db, 11, 25, 2, "3.1.90.11.75", "01.00.00", nullptr, "6000.00", abril);
    empenho(db, 12, 26, 2, "3.1.90.11.74", "01.00.00", nullptr, "4000.00", abril);
}

// The previous year (2020): FUNDEB 12 000,00 less 9 000,00 deducted, yields
// of 2 000,00 on the FUNDEB's source.
inline void movimento2020(db::Conexao &db, const char *deducaoFundeb = "-9000.00")
{
    int c = 0;
    const QDate maio(2020, 5, 5);
    receita(db, c, FUNDEB, maio, "12000.00");
    receita(db, c, DED_FUNDEB, maio, deducaoFundeb);
    receita(db, c, REND_FUNDEB, maio, "2000.00");
}

} // namespace qorva::test::anexos
