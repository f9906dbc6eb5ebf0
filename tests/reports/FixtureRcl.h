#pragma once

// A municipality of RS with a small revenue chart, shared by the tests of the
// current-net-revenue engine and of its printed forms.

#include "Fixture.h"

#include <QDate>

namespace qorva::test {

inline const char *const kFPM = "1718.01.2.1.00.00.00.00";
inline const char *const kFUNDEB = "1758.01.1.1.00.00.00.00";
inline const char *const kDedFPM = "9518.01.2.1.00.00.00.00";
inline const char *const kContrib = "1218.01.1.1.00.00.00.00";
inline const char *const kEmenda = "1718.08.1.1.00.00.00.00";
inline const char *const kIPTU = "1118.01.1.1.00.00.00.00";
inline const char *const kDedIPTU = "9118.01.1.1.00.00.00.00";

enum Ficha { FPM = 1, FUNDEB = 2, DED_FPM = 3, CONTRIB = 4, EMENDA = 5, DED_IPTU = 6, IPTU = 7 };

// A municipality of RS with a small revenue chart: FPM with its FUNDEB
// deduction, the FUNDEB transfer, IPTU with a refund, the servers'
// contribution on the pension fund and an individual amendment.
// cadastro: also the client record and the entities (a suite folder's
// database has its own client record and city hall).
inline void municipio(db::Conexao &db, int ano, bool cadastro = true)
{
    if (cadastro) {
        insere(db, "CADCLI", {{"MEXER", t(QString::number(ano))}, {"EST", t("RS")}, {"CLNT1", t("MUNICÍPIO DE TESTE")}});
        insere(db, "TABEMPRESA", {{"EMPRESA", n(1)}, {"NOME", t("PREFEITURA")}, {"TIPO", n(1)}});
    }
    insere(db, "TABEMPRESA", {{"EMPRESA", n(3)}, {"NOME", t("RPPS")}, {"TIPO", n(8)}});
    struct F {
        int ficha;
        const char *codre;
        int empresa;
        const char *fon;
        const char *fonro;
    } fichas[] = {{FPM, kFPM, 1, "0001", "0000"},         {FUNDEB, kFUNDEB, 1, "0031", "0000"},
                  {DED_FPM, kDedFPM, 1, "0031", "0000"},  {CONTRIB, kContrib, 3, "0050", "0000"},
                  {EMENDA, kEmenda, 1, "0001", "3110"},   {DED_IPTU, kDedIPTU, 1, "0001", "0000"},
                  {IPTU, kIPTU, 1, "0001", "0000"}};
    for (const F &f : fichas) {
        const QString codre = QString::fromLatin1(f.codre);
        insere(db, "RECTAB", {{"CODRE", t(codre)}, {"NOMRE", t(QStringLiteral("RECEITA ") + codre)}, {"TIPO", t("A")},
                              {"CODRE_ORIGEM", t(codre)}, {"CODRENUMERO", t(QString(codre).remove('.'))}});
        insere(db, "RECDIS", {{"FICHA", n(f.ficha)}, {"EMPRESA", n(f.empresa)}, {"CODRE", t(codre)},
                              {"FONCODIGO", t(f.fon)}, {"FONRO", t(f.fonro)}, {"EXTRA", t("N")}, {"TOTOR", v("0")}});
    }
    insere(db, "RECORC_DEDUCOES", {{"CODIGO", n(1)}, {"FICHA", n(FPM)}, {"CODRE", t(kFPM)}, {"CODRE_REF", t(kDedFPM)}});
    insere(db, "RECORC_DEDUCOES", {{"CODIGO", n(2)}, {"FICHA", n(IPTU)}, {"CODRE", t(kIPTU)}, {"CODRE_REF", t(kDedIPTU)}});
}

inline int g_entrada = 0;
inline void entrada(db::Conexao &db, int ficha, const QDate &dia, const char *valor, int deduz = 0)
{
    ++g_entrada;
    insere(db, "RECEIT", {{"CODIGO", n(g_entrada)}, {"FICHA", n(ficha)}, {"DTREC", dia}, {"DTLAN", dia},
                          {"VAREC", v(valor)}, {"FICHADEDUZ", deduz ? n(deduz) : test::nulo}, {"NLANC", n(g_entrada)}});
}

// The two databases of RS, 2020 and 2021, with their entries: reference
// month 02 takes January and February of 2021 and March to December of 2020.
// cadastro: as for municipio.
inline void municipioRS(db::Conexao &anterior, db::Conexao &atual, bool cadastro = true)
{
    municipio(anterior, 2020, cadastro);
    auto &p = anterior;
    entrada(p, FPM, QDate(2020, 2, 10), "5000.00"); // before the window
    entrada(p, FPM, QDate(2020, 3, 10), "800.00");
    entrada(p, FPM, QDate(2020, 12, 10), "900.00");
    entrada(p, FUNDEB, QDate(2020, 12, 11), "100.00");
    entrada(p, DED_FPM, QDate(2020, 12, 10), "-180.00", FPM);
    entrada(p, CONTRIB, QDate(2020, 11, 5), "70.00");
    entrada(p, EMENDA, QDate(2020, 6, 20), "60.00");

    municipio(atual, 2021, cadastro);
    auto &c = atual;
    entrada(c, FPM, QDate(2021, 1, 10), "1000.00");
    entrada(c, FPM, QDate(2021, 2, 10), "1005.00");
    entrada(c, FPM, QDate(2021, 3, 10), "99999.00"); // after the reference month
    entrada(c, FUNDEB, QDate(2021, 1, 11), "300.00");
    entrada(c, FUNDEB, QDate(2021, 2, 11), "-150.00"); // a cancellation
    entrada(c, DED_FPM, QDate(2021, 1, 10), "-200.00", FPM);
    entrada(c, DED_FPM, QDate(2021, 2, 10), "-150.00", FPM); // the same amount as the receipts
    entrada(c, IPTU, QDate(2021, 1, 15), "100.00");
    entrada(c, DED_IPTU, QDate(2021, 2, 15), "-10.00", IPTU);
    entrada(c, CONTRIB, QDate(2021, 1, 5), "50.00");
}

} // namespace qorva::test
