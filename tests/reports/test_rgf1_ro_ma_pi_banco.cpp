// The RO, MA and PI annexes on real databases through the engine: RO 2020
// with its income-tax and indemnity flags across the year boundary (the
// receipts plus their deductions, the typed line outside the non-computed
// total), RO 2019 reading 2018's community-health links, MA 2020 with its
// income-tax line and the national layout's stored revenue, and PI's link
// files (refused without them, the liquidations of the listed links).

#include "AnexoRgf1.h"
#include "MontaAnexoRgf1.h"
#include "ModelosRgf1.h"
#include "ArquivosXml.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using test::insere;
using test::n;
using test::t;
using test::v;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

// A line's twelve columns ("" for 0) and total.
struct Esperada {
    int codigo;
    std::map<int, const char *> meses;
    const char *total;
};

void confere(const LinhasRgf1 &linhas, const std::vector<Esperada> &esperadas, const char *nome)
{
    for (const Esperada &e : esperadas) {
        const LinhaRgf1 *l = linha(linhas, e.codigo);
        ASSERT_NE(l, nullptr) << nome << " line " << e.codigo;
        for (int k = 1; k <= 12; ++k) {
            const auto it = e.meses.find(k);
            EXPECT_EQ(l->mes(k), it == e.meses.end() ? Decimal() : dec(it->second)) << nome << " line " << e.codigo << " MES" << k;
        }
        EXPECT_EQ(l->TOTAL, dec(e.total)) << nome << " line " << e.codigo;
    }
}

// Amount and percentage of an RCL or limit line; "" is null.
void confereLimite(const LinhasRgf1 &l, int codigo, const char *valor, const char *perc, const char *nome)
{
    const LinhaRgf1 *x = linha(l, codigo);
    ASSERT_NE(x, nullptr) << nome << " line " << codigo;
    ASSERT_TRUE(x->VALOR.has_value()) << nome << " line " << codigo;
    EXPECT_EQ(*x->VALOR, dec(valor)) << nome << " line " << codigo;
    if (*perc) {
        ASSERT_TRUE(x->PERC1.has_value()) << nome << " line " << codigo;
        EXPECT_EQ(*x->PERC1, dec(perc)) << nome << " line " << codigo;
    } else {
        EXPECT_FALSE(x->PERC1.has_value()) << nome << " line " << codigo;
    }
}

enum { F_PACS = 15, F_DEDUZ = 23, F_IRRF_OUTRO = 24 };

// Budget lines the states' own lines read: an allocation paid from resource
// 07 with FONRO 9 (community health), a deduction item of the withheld
// income tax and another 1113.03 item.
void fichasEstaduais(db::Conexao &db)
{
    insere(db, "DESDIS", {{"FICHA", n(F_PACS)}, {"EMPRESA", n(PREFEITURA)}, {"CODLO", t("01.01.01")}, {"EXTRA", t("N")},
                          {"FONCODIGO", t("07")}, {"FONRO", t("9")}, {"VINGRUPO", t("001")}, {"VINCODIGO", t("002")}});
    struct R {
        int ficha;
        const char *codre;
    } itens[] = {{F_DEDUZ, "9111.03.1.1.01.00.00.00"}, {F_IRRF_OUTRO, "1113.03.4.1.00.00.00.00"}};
    for (const R &r : itens) {
        insere(db, "RECTAB", {{"CODRE", t(r.codre)}, {"NOMRE", t("ITEM")}, {"TIPO", t("A")}, {"CODRE_ORIGEM", t(r.codre)},
                              {"CODRENUMERO", t(QString::fromLatin1(r.codre).remove('.'))}});
        insere(db, "RECDIS", {{"FICHA", n(r.ficha)}, {"EMPRESA", n(PREFEITURA)}, {"CODRE", t(r.codre)},
                              {"FONCODIGO", t("0001")}, {"FONRO", t("0000")}, {"EXTRA", t("N")}, {"TOTOR", v("0")}});
    }
}

// A deduction entry of the withheld income tax (it reduces the item of F_IRRF).
void deducao(db::Conexao &db, const QDate &dia, const char *valor)
{
    ++g_receita;
    insere(db, "RECEIT", {{"CODIGO", n(g_receita)}, {"FICHA", n(F_DEDUZ)}, {"DTREC", dia}, {"DTLAN", dia},
                          {"VAREC", v(valor)}, {"NLANC", n(g_receita)}, {"FICHADEDUZ", n(F_IRRF)}});
}

// A liquidated personnel commitment with its resource link.
void comVinculo(db::Conexao &db, int ficha, const char *catec, const QDate &dia, const char *valor, const char *grupo,
                const char *codigo)
{
    const int pk = ++g_pkemp;
    insere(db, "DESPES", {{"PKEMP", n(pk)}, {"NEMPG", n(pk)}, {"EMPRESA", n(PREFEITURA)}, {"FICHA", n(ficha)},
                          {"DATAE", dia}, {"VADEM", v(valor)}, {"CATEC", t(catec)}, {"SUBDESDOBRO", t("00.00.00")},
                          {"VINGRUPO", t(grupo)}, {"VINCODIGO", t(codigo)}, {"ANULA", v("0")}, {"SUBEMPENHADO", v(valor)}});
    insere(db, "DESSUB", {{"PKEMP", n(pk)}, {"NUMSUB", n(1)}, {"DATAE", dia}, {"VALOR", v(valor)}});
}

void parametros(db::Conexao &db, const char *irrf, const char *pacs, const char *verbas, const char *reDesp)
{
    insere(db, "PARAMSTN", {{"IRRF", t(irrf)}, {"PACS", t(pacs)}, {"VERBAS", t(verbas)}, {"PACS_RE_DESP", t(reDesp)}});
}

void arquivoVinculos(db::Conexao &db, const char *nome, const char *contas)
{
    rcl::ArquivosXml(db, QString()).GRAVA_XML({{{"DESCRICAO", "Receitas PSF e PACS"}, {"CONTAS", contas}}}, nome);
}

class EstadosRgf1 : public ::testing::Test {
protected:
    EstadosRgf1() : atual_("KVOL2020.FDB"), anterior_("KVOL2019.FDB") {}

    std::unique_ptr<TDM_RGF_ANEXO1> motor(const char *mes, bool comAnterior)
    {
        PedidoRgf1 p;
        p.mes = QString::fromLatin1(mes).toInt();
        p.filtro = FiltroEntidade::Consolidado;
        db::Conexao *ant = comAnterior ? &anterior_.db() : nullptr;
        rcl::ConexaoAnterior conexaoAnt = [ant]() { return ant; };
        return std::make_unique<TDM_RGF_ANEXO1>(
            atual_.db(), conexaoAnt, []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
    }

    // Both years of a PI municipality, the net revenue of June 2020 stored.
    void municipioPi()
    {
        for (auto [db, ano] : {std::pair{&atual_.db(), 2020}, std::pair{&anterior_.db(), 2019}}) {
            cadastro(*db, ano, PREFEITURA, "PI");
            fichasEstaduais(*db);
        }
        rclGravada(atual_.db(), 30, "06", 2020, "10000.00");
    }

    test::BaseDeTeste atual_;
    test::BaseDeTeste anterior_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

} // namespace

// RO 2020, reference month 06, with IRRF and VERBAS on and PACS off: the
// window holds July to December 2019 (MES1..MES6) and January to June 2020
// (MES7..MES12).
TEST_F(EstadosRgf1, Ro2020WithIncomeTaxAndIndemnities)
{
    auto &c = atual_.db();
    auto &p = anterior_.db();
    for (auto [db, ano] : {std::pair{&c, 2020}, std::pair{&p, 2019}}) {
        cadastro(*db, ano, PREFEITURA, "RO");
        fichasEstaduais(*db);
        parametros(*db, "S", "N", "S", "D");
    }
    // 2020: pay in March, an indemnity element in May (line 18, and pay of
    // line 3), pay from the community-health resources in June (line 3 only:
    // PACS is off), pay after the reference month.
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2020, 3, 10), "1000.00");
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.42", QDate(2020, 5, 10), "100.00");
    liquidado(c, F_PACS, PREFEITURA, "3.1.90.11.01", QDate(2020, 6, 10), "200.00");
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2020, 7, 10), "888.00");
    // Income tax withheld in February, less a deduction entry of it; another
    // 1113.03 item RO does not read.
    irrf(c, QDate(2020, 2, 15), "40.00");
    deducao(c, QDate(2020, 2, 20), "-5.00");
    entrada(c, F_IRRF_OUTRO, QDate(2020, 2, 15), "9.00");
    // The typed expenditure not executed through the budget: April.
    insere(c, "ANEXO_RGF_01_EXECUTADA", {{"CODIGO", n(28)}, {"TIPO_ENTIDADE", t("C")}, {"LAYOUT_STN", t("S")},
                                         {"MES4", v("77.00")}});
    rclGravada(c, 31, "06", 2020, "10000.00");

    // 2019: pay in August, an indemnity element in December, income tax in
    // November; May is before the window.
    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2019, 8, 10), "500.00");
    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.11.45", QDate(2019, 12, 10), "20.00");
    liquidado(p, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2019, 5, 10), "999.00");
    irrf(p, QDate(2019, 11, 5), "30.00");

    auto m = motor("06", true);
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << apurada.mensagem.toStdString();
    EXPECT_TRUE(sink_.entradas.empty());
    const LinhasRgf1 &l = apurada.linhas;
    confere(l,
            {
                {3, {{2, "500.00"}, {6, "20.00"}, {9, "1000.00"}, {11, "100.00"}, {12, "200.00"}}, "1820.00"},
                {16, {{5, "30.00"}, {8, "35.00"}}, "65.00"},
                {17, {}, "0"},
                {18, {{6, "20.00"}, {11, "100.00"}}, "120.00"},
                {28, {{10, "77.00"}}, "77.00"},
                {2, {{2, "500.00"}, {6, "20.00"}, {9, "1000.00"}, {11, "100.00"}, {12, "200.00"}}, "1820.00"},
                {1, {{2, "500.00"}, {6, "20.00"}, {9, "1000.00"}, {11, "100.00"}, {12, "200.00"}}, "1820.00"},
                // Line 28 enters no sum in 2020.
                {11, {{5, "30.00"}, {6, "20.00"}, {8, "35.00"}, {11, "100.00"}}, "185.00"},
                {19, {{2, "500.00"}, {5, "-30.00"}, {8, "-35.00"}, {9, "1000.00"}, {12, "200.00"}}, "1635.00"},
            },
            "RO 2020");
    EXPECT_EQ(apurada.rcl, dec("10000.00"));
    EXPECT_EQ(apurada.parametros.linhaRcl, "31");
    EXPECT_EQ(apurada.parametros.linhaDtp, 19);
    EXPECT_EQ(apurada.parametros.linhaPercentualDtp, "24");
    EXPECT_EQ(apurada.parametros.linhaTransferencia, "12");
    EXPECT_EQ(apurada.contexto.VERBAS, true);
    EXPECT_FALSE(apurada.contexto.PACS_RECEITA); // stored "D": measured as expenditure
    // The net-revenue group follows the months row, codes 20 to 27: no
    // amendment transfers; DTP = line 19 (1,635.00, no unprocessed payables)
    // over the adjusted RCL; the consolidated limits 60, 57 and 54 %.
    confereLimite(l, 20, "10000.00", "", "RO 2020");
    confereLimite(l, 21, "0", "", "RO 2020");
    confereLimite(l, 22, "0", "", "RO 2020");
    confereLimite(l, 23, "10000.00", "", "RO 2020");
    confereLimite(l, 24, "1635.00", "16.35", "RO 2020");
    confereLimite(l, 25, "6000.00", "60", "RO 2020");
    confereLimite(l, 26, "5700.00", "57", "RO 2020");
    confereLimite(l, 27, "5400.00", "54", "RO 2020");
    EXPECT_EQ(linha(l, 27)->TIPO_RELATORIO, "RCL");
}

// RO 2019 with PACS on: the previous year's liquidations of the links that
// 2018's stored file lists; the current year's from the programme's sources.
// Without 2018's list the run is refused, naming the list and its year,
// rather than count no programme in 2018.
TEST_F(EstadosRgf1, Ro2019ReadsTheLinksOf2018)
{
    test::BaseDeTeste atual("KVOL2019.FDB");
    test::BaseDeTeste anterior("KVOL2018.FDB");
    auto &c = atual.db();
    auto &p = anterior.db();
    for (auto [db, ano] : {std::pair{&c, 2019}, std::pair{&p, 2018}}) {
        cadastro(*db, ano, PREFEITURA, "RO");
        fichasEstaduais(*db);
        parametros(*db, "N", "S", "N", "D");
    }
    // 2019: the programme's sources (ficha 15) and another allocation.
    liquidado(c, F_PACS, PREFEITURA, "3.1.90.11.01", QDate(2019, 2, 10), "60.00");
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2019, 2, 10), "1.00");
    // 2018: the listed link (ficha 15's) and another link.
    liquidado(p, F_PACS, PREFEITURA, "3.1.90.11.01", QDate(2018, 10, 10), "80.00");
    insere(p, "DESDIS", {{"FICHA", n(16)}, {"EMPRESA", n(PREFEITURA)}, {"CODLO", t("01.01.01")}, {"EXTRA", t("N")},
                         {"FONCODIGO", t("07")}, {"FONRO", t("9")}, {"VINGRUPO", t("001")}, {"VINCODIGO", t("009")}});
    liquidado(p, 16, PREFEITURA, "3.1.90.11.01", QDate(2018, 10, 10), "8.00");
    rclGravada(c, 31, "06", 2019, "10000.00");

    PedidoRgf1 prm;
    prm.mes = 6;
    prm.filtro = FiltroEntidade::Consolidado;
    db::Conexao *ant = &p;
    {
        TDM_RGF_ANEXO1 sem(c, [ant]() { return ant; }, []() -> db::Conexao & { throw std::logic_error("x"); }, prm);
        const ApuracaoRgf1 semApurada = sem.CALCULA_ANEXO_RGF1(false, true);
        EXPECT_EQ(semApurada.resultado, ResultadoRgf1::Recusado);
        ASSERT_EQ(sink_.entradas.size(), 1u);
        EXPECT_TRUE(sink_.entradas[0].texto.contains(QStringLiteral("DESPSA_PESSOAL_RO.XML"))) << sink_.entradas[0].texto.toStdString();
        EXPECT_TRUE(sink_.entradas[0].texto.contains(QStringLiteral("2018"))) << sink_.entradas[0].texto.toStdString();
        EXPECT_TRUE(semApurada.linhas.empty());
        sink_.entradas.clear();
    }
    arquivoVinculos(p, "DESPSA_PESSOAL_RO.XML", "001002");
    TDM_RGF_ANEXO1 m(c, [ant]() { return ant; }, []() -> db::Conexao & { throw std::logic_error("x"); }, prm);
    const ApuracaoRgf1 apurada = m.CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << apurada.mensagem.toStdString();
    EXPECT_TRUE(sink_.entradas.empty());
    EXPECT_EQ(apurada.contexto.FILTRO_PACS_2018.contas, "001002");
    confere(apurada.linhas, {{17, {{4, "80.00"}, {8, "60.00"}}, "140.00"}}, "RO 2019");
}

// MA 2020, December: line 16 is every 1113.03 receipt plus the deductions of
// them; the current net revenue is read from the national layout's rows.
TEST_F(EstadosRgf1, Ma2020IncomeTaxLineAndNationalRevenueRows)
{
    auto &c = atual_.db();
    cadastro(c, 2020, PREFEITURA, "MA");
    fichasEstaduais(c);
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.1.90.11.01", QDate(2020, 3, 10), "1000.00");
    liquidado(c, F_PREFEITURA, PREFEITURA, "3.3.90.34.01", QDate(2020, 6, 10), "50.00");
    irrf(c, QDate(2020, 3, 15), "40.00");
    deducao(c, QDate(2020, 3, 20), "-4.00");
    entrada(c, F_IRRF_OUTRO, QDate(2020, 4, 15), "10.00");
    rclGravada(c, 29, "12", 2020, "5000.00", "S");
    rclGravada(c, 29, "12", 2020, "7777.00", "N");

    auto m = motor("12", false);
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << apurada.mensagem.toStdString();
    confere(apurada.linhas,
            {
                {3, {{3, "1000.00"}}, "1000.00"},
                {10, {{6, "50.00"}}, "50.00"},
                {16, {{3, "36.00"}, {4, "10.00"}}, "46.00"},
                {1, {{3, "1000.00"}, {6, "50.00"}}, "1050.00"},
                {11, {{3, "36.00"}, {4, "10.00"}}, "46.00"},
                {17, {{3, "964.00"}, {4, "-10.00"}, {6, "50.00"}}, "1004.00"},
            },
            "MA 2020");
    EXPECT_EQ(apurada.rcl, dec("5000.00"));
    EXPECT_EQ(apurada.parametros.linhaDtp, 17);
    EXPECT_EQ(apurada.parametros.linhaPercentualDtp, "22");
    EXPECT_EQ(apurada.parametros.linhaTransferencia, "19");
    EXPECT_EQ(linha(apurada.linhas, 18)->DESCRICAO, QString::fromUtf8("RECEITA CORRENTE LÍQUIDA - RCL (IV)"));
    // Codes 18 to 25: DTP = line 17 (1,004.00) over the adjusted RCL.
    const LinhasRgf1 &l = apurada.linhas;
    confereLimite(l, 18, "5000.00", "", "MA 2020");
    confereLimite(l, 19, "0", "", "MA 2020");
    confereLimite(l, 20, "0", "", "MA 2020");
    confereLimite(l, 21, "5000.00", "", "MA 2020");
    confereLimite(l, 22, "1004.00", "20.08", "MA 2020");
    confereLimite(l, 23, "3000.00", "60", "MA 2020");
    confereLimite(l, 24, "2850.00", "57", "MA 2020");
    confereLimite(l, 25, "2700.00", "54", "MA 2020");
}

// PI: the run is refused without the current year's link file, with a file
// listing no link, or (when the previous year's database answers) without
// that year's; with links it deducts their liquidations.
TEST_F(EstadosRgf1, PiLinkFiles)
{
    auto &c = atual_.db();
    auto &p = anterior_.db();
    municipioPi();
    comVinculo(c, F_PREFEITURA, "3.1.90.11.01", QDate(2020, 3, 10), "300.00", "001", "002");
    comVinculo(c, F_PREFEITURA, "3.1.90.11.01", QDate(2020, 3, 10), "50.00", "001", "003");
    comVinculo(c, F_PREFEITURA, "3.3.90.39.01", QDate(2020, 3, 10), "5.00", "001", "002");
    comVinculo(p, F_PREFEITURA, "3.1.90.11.01", QDate(2019, 9, 10), "70.00", "003", "004");
    comVinculo(p, F_PREFEITURA, "3.1.90.11.01", QDate(2019, 9, 10), "9.00", "001", "002");

    const QString mensagem = QString::fromUtf8("Por favor, informar os vinculos (Grupo e Código) do PAC/PSF para a geração do "
                                               "layout do Piauí no ANEXO III - RREO e ANEXO I - RGF");
    auto recusa = [&](const char *caso) {
        sink_.entradas.clear();
        auto m = motor("06", true);
        const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
        EXPECT_EQ(apurada.resultado, ResultadoRgf1::Recusado) << caso;
        ASSERT_EQ(sink_.entradas.size(), 1u) << caso;
        EXPECT_EQ(sink_.entradas[0].texto, mensagem) << caso;
        EXPECT_TRUE(apurada.linhas.empty()) << caso;
    };
    recusa("no file");
    arquivoVinculos(c, "DESPSA_PESSOAL_PI.XML", " ; ");
    recusa("no link listed");
    arquivoVinculos(c, "DESPSA_PESSOAL_PI.XML", "001002");
    recusa("no file of the previous year");
    arquivoVinculos(p, "DESPSA_PESSOAL_PI.XML", "003004");

    sink_.entradas.clear();
    auto m = motor("06", true);
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    ASSERT_EQ(apurada.resultado, ResultadoRgf1::Calculado) << apurada.mensagem.toStdString();
    EXPECT_TRUE(sink_.entradas.empty());
    // September 2019 by 2019's links, March 2020 by 2020's.
    confere(apurada.linhas,
            {
                {16, {{3, "70.00"}, {9, "300.00"}}, "370.00"},
                {3, {{3, "79.00"}, {9, "350.00"}}, "429.00"},
                {11, {{3, "70.00"}, {9, "300.00"}}, "370.00"},
                {17, {{3, "9.00"}, {9, "50.00"}}, "59.00"},
            },
            "PI 2020");
    EXPECT_EQ(apurada.rcl, dec("10000.00"));
}

// A link item longer than the CONTAS column of the stored list (a file made
// elsewhere) cannot be looked for: the run fails with a Portuguese message
// naming the file and the field, not the driver's "Value ... is too long".
TEST_F(EstadosRgf1, PiLinkItemLongerThanItsColumnFailsNamingTheFile)
{
    auto &c = atual_.db();
    auto &p = anterior_.db();
    municipioPi();
    const std::string longo = "001002;" + std::string(300, '9');
    arquivoVinculos(c, "DESPSA_PESSOAL_PI.XML", longo.c_str());
    arquivoVinculos(p, "DESPSA_PESSOAL_PI.XML", "003004");
    auto m = motor("06", true);
    const ApuracaoRgf1 apurada = m->CALCULA_ANEXO_RGF1(false, true);
    EXPECT_EQ(apurada.resultado, ResultadoRgf1::Falhou);
    ASSERT_EQ(sink_.entradas.size(), 1u);
    const QString texto = sink_.entradas[0].texto;
    for (const char *parte : {"DESPSA_PESSOAL_PI.XML", "CONTAS", "300 caracteres", "255"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << ": " << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("too long"))) << texto.toStdString();
    EXPECT_TRUE(apurada.linhas.empty());
}

// RO's community-health line as revenue ("R"): the receipts of the
// programme's sources (07, 27, 28 with FONRO 9, 10, 11) plus the deductions
// of them, "RE" 0; as expenditure ("D"): the personnel liquidations paid
// from those sources.
TEST_F(EstadosRgf1, RoCommunityHealthAsRevenueOrExpenditure)
{
    auto &c = atual_.db();
    cadastro(c, 2020, PREFEITURA, "RO");
    fichasEstaduais(c);
    const int fPacs = 31, fDeduz = 32;
    for (auto [ficha, codre] : {std::pair{fPacs, "1718.03.1.1.00.00.00.00"}, std::pair{fDeduz, "9718.03.1.1.00.00.00.00"}})
        insere(c, "RECDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(PREFEITURA)}, {"CODRE", t(codre)}, {"FONCODIGO", t("27")},
                             {"FONRO", t("0010")}, {"EXTRA", t("N")}, {"TOTOR", v("0")}});
    entrada(c, fPacs, QDate(2020, 4, 10), "500.00");
    entrada(c, F_IRRF, QDate(2020, 4, 10), "70.00"); // another source: not the programme's
    ++g_receita;
    insere(c, "RECEIT", {{"CODIGO", n(g_receita)}, {"FICHA", n(fDeduz)}, {"DTREC", QDate(2020, 5, 3)},
                         {"DTLAN", QDate(2020, 5, 3)}, {"VAREC", v("-20.00")}, {"NLANC", n(g_receita)},
                         {"FICHADEDUZ", n(fPacs)}});
    liquidado(c, F_PACS, PREFEITURA, "3.1.90.11.01", QDate(2020, 4, 20), "300.00");
    liquidado(c, F_PACS, PREFEITURA, "3.3.90.39.01", QDate(2020, 4, 20), "9.00"); // not personnel

    ContextoMontagem ctx = ContextoDoMes(2020, "RO", rcl::Layout::Tribunal, 6);
    ctx.PACS = true;
    auto roda = [&]() {
        std::map<QString, Decimal> m;
        for (const db::Registro &r : c.consulta(*ModelosRgf1::GetFiltro(ctx, 17, true, rcl::Passada::AnoAtual, 6)))
            if (!r.nulo("VALORMES"))
                m[r.texto("MES").trimmed()] += r.decimal("VALORMES");
        return m;
    };
    ctx.PACS_RECEITA = true;
    EXPECT_EQ(roda(), (std::map<QString, Decimal>{{"04", dec("500.00")}, {"05", dec("-20.00")}, {"RE", Decimal()}}));
    ctx.PACS_RECEITA = false;
    EXPECT_EQ(roda(), (std::map<QString, Decimal>{{"04", dec("300.00")}}));
    // Off: nothing either way.
    ctx.PACS = false;
    EXPECT_EQ(roda(), (std::map<QString, Decimal>{}));
}
