#pragma once

// A small RS municipality for the personnel-expenditure engine: the city
// hall, the chamber and the pension fund, one unit each (and the city hall's
// pension unit of court code 05), personnel commitments with their
// liquidations, the income-tax withholding on pay, and the stored
// current-net-revenue rows the limits are read from.

#include "Fixture.h"

#include <QDate>

#include <vector>

namespace qorva::test::rgf1 {

enum Empresa { PREFEITURA = 1, CAMARA = 2, RPPS = 3 };
enum FichaDespesa { F_PREFEITURA = 11, F_PREVIDENCIA = 12, F_RPPS = 13, F_CAMARA = 14 };
inline const int F_IRRF = 21;

// The client record, entities and units; own: the database's own entity
// (CAMARA for a legislative database); uf: the client's state.
inline void cadastro(db::Conexao &db, int ano, int own = PREFEITURA, const char *uf = "RS")
{
    insere(db, "CADCLI", {{"MEXER", t(QString::number(ano))}, {"EST", t(uf)}, {"CLNT1", t("MUNICÍPIO DE TESTE")},
                          {"EMPRESA", n(own)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(PREFEITURA)}, {"NOME", t("PREFEITURA")}, {"TIPO", n(1)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(CAMARA)}, {"NOME", t("CÂMARA")}, {"TIPO", n(2)}});
    insere(db, "TABEMPRESA", {{"EMPRESA", n(RPPS)}, {"NOME", t("RPPS")}, {"TIPO", n(8)}});
    struct U {
        const char *codlo;
        int poder;
        const char *codtce;
        int empresa;
        int ficha;
    } unidades[] = {{"01.01.01", 1, "01", PREFEITURA, F_PREFEITURA},
                    {"01.02.01", 1, "05", PREFEITURA, F_PREVIDENCIA},
                    {"01.03.01", 1, "07", RPPS, F_RPPS},
                    {"02.01.01", 2, "02", CAMARA, F_CAMARA}};
    for (const U &u : unidades) {
        insere(db, "TABUNIDADE", {{"CODLO", t(u.codlo)}, {"PODER", n(u.poder)}, {"ORGAO", t("01")}, {"UNIDADE", t("01")},
                                  {"CODTCE", t(u.codtce)}, {"EMPRESA", n(u.empresa)}});
        insere(db, "DESDIS", {{"FICHA", n(u.ficha)}, {"EMPRESA", n(u.empresa)}, {"CODLO", t(u.codlo)}, {"EXTRA", t("N")}});
    }
    const char *irrf = "1113.03.1.1.01.00.00.00";
    insere(db, "RECTAB", {{"CODRE", t(irrf)}, {"NOMRE", t("IRRF")}, {"TIPO", t("A")}, {"CODRE_ORIGEM", t(irrf)},
                          {"CODRENUMERO", t(QString::fromLatin1(irrf).remove('.'))}});
    insere(db, "RECDIS", {{"FICHA", n(F_IRRF)}, {"EMPRESA", n(PREFEITURA)}, {"CODRE", t(irrf)}, {"FONCODIGO", t("0001")},
                          {"FONRO", t("0000")}, {"EXTRA", t("N")}, {"TOTOR", v("0")}});
}

// The row of a run's lines with that code; nullptr when there is none.
template <typename Linhas>
auto linha(const Linhas &linhas, int codigo) -> decltype(&*linhas.begin())
{
    for (const auto &l : linhas)
        if (l.CODIGO == codigo)
            return &l;
    return nullptr;
}

inline int g_pkemp = 0;
// One commitment of a personnel element and its liquidations.
inline void empenho(db::Conexao &db, int ficha, int empresa, const char *catec, const QDate &data, const char *valor,
                    std::vector<std::pair<QDate, const char *>> liquidacoes)
{
    const int pk = ++g_pkemp;
    Decimal liquidado;
    for (const auto &[dia, vl] : liquidacoes)
        liquidado += Decimal::deTexto(std::string_view(vl));
    insere(db, "DESPES", {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(empresa)}, {"FICHA", n(ficha)},
                          {"DATAE", data}, {"VADEM", v(valor)}, {"CATEC", t(catec)}, {"SUBDESDOBRO", t("00.00.00")},
                          {"ANULA", v("0")}, {"SUBEMPENHADO", liquidado}});
    int numsub = 0;
    for (const auto &[dia, vl] : liquidacoes)
        insere(db, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(++numsub)}, {"DATAE", dia}, {"VALOR", v(vl)}});
}

// A commitment liquidated whole in the same month.
inline void liquidado(db::Conexao &db, int ficha, int empresa, const char *catec, const QDate &dia, const char *valor)
{
    empenho(db, ficha, empresa, catec, dia, valor, {{dia, valor}});
}

// A tax revenue (IPTU) of the city hall, which the current net revenue counts whole.
inline const int F_IPTU = 22;
inline void receitaTributaria(db::Conexao &db)
{
    const char *iptu = "1118.01.1.1.00.00.00.00";
    insere(db, "RECTAB", {{"CODRE", t(iptu)}, {"NOMRE", t("IPTU")}, {"TIPO", t("A")}, {"CODRE_ORIGEM", t(iptu)},
                          {"CODRENUMERO", t(QString::fromLatin1(iptu).remove('.'))}});
    insere(db, "RECDIS", {{"FICHA", n(F_IPTU)}, {"EMPRESA", n(PREFEITURA)}, {"CODRE", t(iptu)}, {"FONCODIGO", t("0001")},
                          {"FONRO", t("0000")}, {"EXTRA", t("N")}, {"TOTOR", v("0")}});
}

inline int g_receita = 0;
inline void entrada(db::Conexao &db, int ficha, const QDate &dia, const char *valor)
{
    ++g_receita;
    insere(db, "RECEIT", {{"CODIGO", n(g_receita)}, {"FICHA", n(ficha)}, {"DTREC", dia}, {"DTLAN", dia},
                          {"VAREC", v(valor)}, {"NLANC", n(g_receita)}});
}
inline void irrf(db::Conexao &db, const QDate &dia, const char *valor) { entrada(db, F_IRRF, dia, valor); }

// One stored current-net-revenue row of a run (TOTAL only, or a month column).
inline void rclGravada(db::Conexao &db, int codigo, const char *mes, int ano, const char *total, const char *layout = "N",
                const char *tipo = "RECEITA", const char *coluna = "TOTAL")
{
    insere(db, "ANEXO_RREO_03", {{"CODIGO", n(codigo)}, {"MES", t(mes)}, {"ANO", t(QString::number(ano))},
                                 {"LAYOUT_STN", t(layout)}, {"TIPO_RELATORIO", t(tipo)}, {"FILTRO", t("SQL")},
                                 {coluna, v(total)}});
}

// A typed previous-year row of the personnel annex: January to December.
inline void digitada(db::Conexao &db, int codigo, int ano, const char *tipoEntidade, std::vector<const char *> meses,
                     const char *entidade = nullptr, const char *layout = "N")
{
    static const char *const nomes[] = {"MES1", "MES2", "MES3", "MES4",  "MES5",  "MES6",
                                        "MES7", "MES8", "MES9", "MES10", "MES11", "MES12"};
    Colunas c = {{"CODIGO", n(codigo)}, {"ANO", t(QString::number(ano))}, {"TIPO_ENTIDADE", t(tipoEntidade)},
                 {"LAYOUT_STN", t(layout)}, {"MES", t("12")}, {"ENTIDADE", entidade ? t(entidade) : nulo}};
    for (std::size_t k = 0; k < meses.size() && k < 12; ++k)
        c.emplace_back(nomes[k], v(meses[k]));
    insere(db, "ANEXO_RGF_01", c);
}

// The RS municipality of 2021 with the year's personnel spending:
//   city hall, unit 01: pay committed 1,100.00 in March, 1,000.00 liquidated;
//   city hall, unit 05: retirements 200.00 in April (a deduction, line 3);
//   pension fund, unit 07: pensions 50.00 in May (line 4), pay 70.00 in July;
//   chamber: pay 300.00 in June;
//   income tax withheld on the city hall's pay: 40.00 in February.
inline void gastos2021(db::Conexao &db)
{
    empenho(db, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2021, 3, 5), "1100.00", {{QDate(2021, 3, 20), "1000.00"}});
    liquidado(db, F_PREVIDENCIA, PREFEITURA, "3.1.90.01.00", QDate(2021, 4, 10), "200.00");
    liquidado(db, F_RPPS, RPPS, "3.1.90.03.00", QDate(2021, 5, 10), "50.00");
    liquidado(db, F_RPPS, RPPS, "3.1.90.11.01", QDate(2021, 7, 10), "70.00");
    liquidado(db, F_CAMARA, CAMARA, "3.1.90.11.01", QDate(2021, 6, 10), "300.00");
    irrf(db, QDate(2021, 2, 15), "40.00");
}

} // namespace qorva::test::rgf1
