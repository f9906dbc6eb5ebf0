// The personnel-expenditure engine's trajectory of return to the limit and
// its stored files, on real databases: the excess found when a period
// closes, its deadlines, deletion, rhythm changes, the years read by the
// clock, the copy of the previous year's rows and the texts it stores.

#include "AnexoRgf1.h"
#include "InstaladorEsquema.h"
#include "TrajetoriaRgf1.h"

#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "OutroEscritor.h"
#include "BaseDeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using test::insere;
using test::n;
using test::nulo;
using test::t;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

TEST(TextosTrajetoria, PercentagesInTheirShortestFormWithAComma)
{
    struct Caso {
        const char *valor;
        const char *texto;
    } casos[] = {
        {"60.00", "60%"},    {"54", "54%"},       {"3.75", "3,75%"},   {"0.10", "0,1%"},     {"60.10", "60,1%"},
        {"0.00", "0%"},      {"-1.00", "-1%"},    {"-0.33", "-0,33%"}, {"100.00", "100%"},   {"60.67", "60,67%"},
        // Longer than the column's six characters: one decimal, then none.
        {"100.25", "100,3%"}, {"-10.25", "-10,3%"}, {"1000.50", "1001%"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoPercentual(dec(c.valor)), QString::fromUtf8(c.texto)) << c.valor;
}

TEST(TextosTrajetoria, DeadlinesByPeriodAndRhythm)
{
    struct Caso {
        int b;
        const char *pib;
        const char *prazo;
    } casos[] = {
        {1, "N", "22021/32021"}, {2, "N", "32021/12022"}, {3, "N", "12022/22022"},
        {1, "S", "32021/12022"}, {2, "S", "12022/22022"}, {3, "S", "22022/32022"},
        {1, "", "22021/32021"},  {3, "", "12022/22022"},  {1, "X", ""},
        {0, "N", ""},            {4, "S", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PrazoTrajetoria(c.b, 2021, QString::fromLatin1(c.pib)), QString::fromLatin1(c.prazo))
            << c.b << " " << c.pib;
}

// A stored trajectory row; nullptr columns are null.
struct Linha {
    int quad;
    int ano;
    const char *entidade;
    const char *prazo;
    const char *dtpE, *dtpM, *exed, *rm, *dtpL, *dtp2, *rr, *dtp3;
    const char *pib = "N";
    const char *semestral = "N";
    const char *layout = "N";
};

void gravaLinha(db::Conexao &db, const Linha &l)
{
    auto tx = [](const char *s) { return s ? t(s) : nulo; };
    insere(db, "ANEXO_RGF_01_TRAJETORIA",
           {{"QUAD", n(l.quad)},    {"ANO", n(l.ano)},       {"ENTIDADE", t(l.entidade)}, {"LAYOUT_STN", t(l.layout)},
            {"PRAZO", tx(l.prazo)}, {"DTP_E", tx(l.dtpE)},   {"DTP_M", tx(l.dtpM)},       {"EXED", tx(l.exed)},
            {"RM", tx(l.rm)},       {"DTP_L", tx(l.dtpL)},   {"DTP_2", tx(l.dtp2)},       {"RR", tx(l.rr)},
            {"DTP_3", tx(l.dtp3)},  {"PIB", tx(l.pib)},      {"SEMESTRAL", tx(l.semestral)}});
}

// The table as "QUAD|ANO|ENTIDADE|LAYOUT|PRAZO|DTP_E|DTP_M|EXED|RM|DTP_L|DTP_2|RR|DTP_3|PIB|SEMESTRAL", in key order.
std::vector<std::string> tabela(db::Conexao &db)
{
    std::vector<std::string> out;
    for (const db::Registro &r : db.consulta(db::Sql(
             "SELECT QUAD, ANO, ENTIDADE, LAYOUT_STN, PRAZO, DTP_E, DTP_M, EXED, RM, DTP_L, DTP_2, RR, DTP_3, PIB, "
             "SEMESTRAL FROM ANEXO_RGF_01_TRAJETORIA ORDER BY ANO, QUAD, ENTIDADE, LAYOUT_STN"))) {
        QStringList c;
        for (int i = 0; i < 15; ++i)
            c << r.texto(i).trimmed();
        out.push_back(c.join(QLatin1Char('|')).toStdString());
    }
    return out;
}

std::string texto(const Linha &l)
{
    auto s = [](const char *x) { return std::string(x ? x : ""); };
    return std::to_string(l.quad) + "|" + std::to_string(l.ano) + "|" + l.entidade + "|" + l.layout + "|" + s(l.prazo) +
           "|" + s(l.dtpE) + "|" + s(l.dtpM) + "|" + s(l.exed) + "|" + s(l.rm) + "|" + s(l.dtpL) + "|" + s(l.dtp2) + "|" +
           s(l.rr) + "|" + s(l.dtp3) + "|" + s(l.pib) + "|" + s(l.semestral);
}

// An excess of 2020's third period, followed in 2021 (as the previous year's
// database holds it).
const Linha kDe2020 = {3, 2020, "E", "12021/22021", "55,5%", "54%", "1,5%", "0,5%", "55%", nullptr, nullptr, nullptr};

class TrajetoriaRgf1 : public ::testing::Test {
protected:
    TrajetoriaRgf1() : atual_("KVOL2021.FDB"), anterior_("KVOL2020.FDB")
    {
        cadastro(atual_.db(), 2021);
        cadastro(anterior_.db(), 2020);
        insere(atual_.db(), "PARAMSTN", {{"PIB", t("N")}, {"SEMESTRAL", t("N")}});
        // The current net revenue of each month the cases print.
        for (const char *mes : {"04", "05", "06", "08", "12"})
            rclGravada(atual_.db(), 52, mes, 2021, "10000.00");
    }

    std::unique_ptr<TDM_RGF_ANEXO1> motor(const char *mes, const char *entidade, bool comAnterior = true)
    {
        PedidoRgf1 p;
        p.mes = QString::fromLatin1(mes).toInt();
        p.filtro = *FiltroDaLetra(QString::fromLatin1(entidade));
        if (p.filtro == FiltroEntidade::Unidade)
            p.unidade = QStringLiteral("1");
        db::Conexao *ant = comAnterior ? &anterior_.db() : nullptr;
        return std::make_unique<TDM_RGF_ANEXO1>(
            ServicosRgf1{atual_.db(), [ant]() { return ant; },
                         []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); },
                         [this] { return hoje_; }},
            p);
    }

    // A print of the month: the run, then the trajectory with the share of
    // personnel expenditure its limit row (DTP_PERC) holds. The run depends
    // on the month, the filter and the report flags only, so each is made once.
    void imprime(const char *mes, const char *entidade, const char *percentual, const char *pib, const char *semestral)
    {
        const std::string chave = std::string(mes) + entidade + pib + semestral;
        MotorApurado &e = motores_[chave];
        if (!e.motor) {
            parametros(pib, semestral);
            e.motor = motor(mes, entidade);
            e.apurada = e.motor->CALCULA_ANEXO_RGF1(false, true);
            ASSERT_EQ(e.apurada.resultado, ResultadoRgf1::Calculado) << chave;
        }
        ApuracaoRgf1 apurada = e.apurada;
        LinhasRgf1 &linhas = apurada.linhas;
        const int codigo = apurada.parametros.linhaPercentualDtp.toInt();
        linhas.erase(std::remove_if(linhas.begin(), linhas.end(), [&](const LinhaRgf1 &l) { return l.CODIGO == codigo; }),
                     linhas.end());
        if (percentual) {
            LinhaRgf1 l;
            l.CODIGO = codigo;
            l.TIPO_RELATORIO = QStringLiteral("RCL");
            l.PERC1 = dec(percentual);
            linhas.push_back(l);
        }
        MontaTrajetoria(e.motor->contexto(), e.motor->servicos(), apurada);
    }

    void parametros(const char *pib, const char *semestral)
    {
        atual_.db().executa(db::Sql(QStringLiteral("UPDATE PARAMSTN SET PIB = ?, SEMESTRAL = ?"),
                                    {QString::fromLatin1(pib), QString::fromLatin1(semestral)}));
    }

    test::BaseDeTeste atual_;
    test::BaseDeTeste anterior_;
    QDate hoje_{2025, 6, 1};
    // An engine with its run, kept for the prints of the same key.
    struct MotorApurado {
        std::unique_ptr<TDM_RGF_ANEXO1> motor;
        ApuracaoRgf1 apurada;
    };
    std::map<std::string, MotorApurado> motores_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

// Fiscal year 2021, layout "N", maximum limits 54 (executive) and 60
// (consolidated); every stored text worked out from the share and the limit.
TEST_F(TrajetoriaRgf1, PrintsOfTheYearKeepTheExcessAndItsDeadlines)
{
    struct Impressao {
        const char *mes;
        const char *entidade;
        const char *percentual; // nullptr: the run has no share row
        const char *pib = "N";
        const char *semestral = "N";
    };
    struct Caso {
        const char *nome;
        std::vector<Impressao> impressoes;
        std::vector<Linha> esperadas;
        std::vector<Linha> anteriores = {}; // rows of the previous year's database
        QDate hoje = QDate(2025, 6, 1);
    } casos[] = {
        {"an excess in period 1 creates the row",
         {{"04", "E", "60"}},
         {{1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr}}},
        {"the first deadline (period 2) and the second (period 3)",
         {{"04", "E", "60"}, {"08", "E", "57"}, {"12", "E", "55"}},
         {{1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", "57%", "3%", "55%"}}},
        {"with PIB \"S\" the deadlines move one period",
         {{"04", "E", "60", "S"}},
         {{1, 2021, "E", "32021/12022", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr, "S"}}},
        {"another PIB value leaves the deadlines empty",
         {{"04", "E", "60", "X"}},
         {{1, 2021, "E", "", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr, "X"}}},
        {"consolidated: the residual reducer in 2 decimals",
         {{"04", "C", "61"}, {"08", "C", "60.10"}},
         {{1, 2021, "C", "22021/32021", "61%", "60%", "1%", "0,33%", "60,67%", "60,1%", "0,1%", nullptr}}},
        {"a share below the limit when period 1 is printed again deletes the row",
         {{"04", "E", "60"}, {"04", "E", "53.99"}},
         {}},
        {"a share equal to the limit with no row creates nothing", {{"04", "E", "54"}}, {}},
        {"a share equal to the limit on the row's own period rewrites it",
         {{"04", "E", "60"}, {"04", "E", "54"}},
         {{1, 2021, "E", "22021/32021", "54%", "54%", "0%", "0%", "54%", nullptr, nullptr, nullptr}}},
        {"a share below the limit in a later period keeps the row",
         {{"04", "E", "60"}, {"08", "E", "50"}},
         {{1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", "50%", "-4%", nullptr}}},
        {"without the share row the share is 0", {{"04", "E", nullptr}}, {}},
        {"an excess first found in period 2",
         {{"08", "E", "57.5"}},
         {{2, 2021, "E", "32021/12022", "57,5%", "54%", "3,5%", "1,17%", "56,33%", nullptr, nullptr, nullptr}}},
        {"month 05 only copies",
         {{"05", "E", "60"}},
         {kDe2020},
         {kDe2020}},
        {"month 06 without half-year reporting only copies", {{"06", "E", "60"}}, {}},
        {"half-year reporting: month 06 closes period 1",
         {{"06", "E", "60", "N", "S"}},
         {{1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr, "N", "S"}}},
        {"half-year reporting: month 04 also closes period 1",
         {{"04", "E", "60", "N", "S"}},
         {{1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr, "N", "S"}}},
        {"a change of rhythm rewrites the row for the printed period",
         {{"04", "E", "60"}, {"12", "E", "57", "N", "S"}},
         {{3, 2021, "E", "12022/22022", "57%", "54%", "3%", "1%", "56%", nullptr, nullptr, nullptr, "N", "S"}}},
        {"December copies the previous year's rows too",
         {{"12", "E", "50"}},
         {kDe2020},
         {kDe2020}},
        {"while 2021 is not over, the copied excess of 2020 reaches its first deadline",
         {{"04", "E", "57"}},
         {{3, 2020, "E", "12021/22021", "55,5%", "54%", "1,5%", "0,5%", "55%", "57%", "3%", nullptr}},
         {kDe2020},
         QDate(2021, 5, 10)},
        {"and its second deadline",
         {{"08", "E", "55"}},
         {{3, 2020, "E", "12021/22021", "55,5%", "54%", "1,5%", "0,5%", "55%", nullptr, nullptr, "55%"}},
         {kDe2020},
         QDate(2021, 9, 10)},
        {"once 2021 is over, only the year's rows are read",
         {{"04", "E", "57"}},
         {kDe2020, {1, 2021, "E", "22021/32021", "57%", "54%", "3%", "1%", "56%", nullptr, nullptr, nullptr}},
         {kDe2020}},
        {"another entity's row is not this filter's",
         {{"04", "E", "60"}, {"08", "C", "61"}},
         {{1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr},
          {2, 2021, "C", "32021/12022", "61%", "60%", "1%", "0,33%", "60,67%", nullptr, nullptr, nullptr}}},
        {"a managing unit's filter writes no row", {{"04", "UG", "60"}, {"08", "UG", "60"}}, {}},
    };
    for (const Caso &c : casos) {
        atual_.db().executa(db::Sql("DELETE FROM ANEXO_RGF_01_TRAJETORIA"));
        anterior_.db().executa(db::Sql("DELETE FROM ANEXO_RGF_01_TRAJETORIA"));
        for (const Linha &l : c.anteriores)
            gravaLinha(anterior_.db(), l);
        hoje_ = c.hoje;
        for (const Impressao &i : c.impressoes)
            imprime(i.mes, i.entidade, i.percentual, i.pib, i.semestral);
        std::vector<std::string> esperadas;
        for (const Linha &l : c.esperadas)
            esperadas.push_back(texto(l));
        EXPECT_EQ(tabela(atual_.db()), esperadas) << c.nome;
        EXPECT_TRUE(sink_.entradas.empty()) << c.nome;
        sink_.entradas.clear();
    }
}

// The copy brings every row of the previous year's database, each matched on
// its key among all the current rows.
TEST_F(TrajetoriaRgf1, TheCopyUpdatesOrInsertsEachPreviousRowByItsKey)
{
    const Linha de2019 = {3, 2019, "E", "12020/22020", "56%", "54%", "2%", "0,67%", "55,33%", "55%", "1%", "53%"};
    const Linha de2019Antes = {3, 2019, "E", "12020/22020", "56%", "54%", "2%", "0,67%", "55,33%", nullptr, nullptr, nullptr};
    const Linha de2020Consolidado = {2, 2020, "C", "32020/12021", "61%", "60%", "1%", "0,33%", "60,67%", "60,5%", "0,5%",
                                     nullptr};
    // Both years' rows were copied once by an earlier print: the current
    // database holds them as they were then.
    gravaLinha(atual_.db(), de2019Antes);
    gravaLinha(atual_.db(), {3, 2020, "E", "12021/22021", "50%", "54%", "-4%", "0%", "50%", nullptr, nullptr, nullptr});
    // A row of the current year stays as it is.
    const Linha de2021 = {1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr};
    gravaLinha(atual_.db(), de2021);
    for (const Linha &l : {de2019, kDe2020, de2020Consolidado})
        gravaLinha(anterior_.db(), l);

    CopiaTrajetoria(motor("05", "E")->servicos());
    EXPECT_EQ(tabela(atual_.db()),
              (std::vector<std::string>{texto(de2019), texto(de2020Consolidado), texto(kDe2020), texto(de2021)}));

    // Copying again changes nothing.
    CopiaTrajetoria(motor("05", "E")->servicos());
    EXPECT_EQ(tabela(atual_.db()).size(), 4u);

    // Without the previous year's database nothing is copied and nothing is said.
    anterior_.db().executa(db::Sql("UPDATE ANEXO_RGF_01_TRAJETORIA SET DTP_3 = '52%'"));
    CopiaTrajetoria(motor("05", "E", false)->servicos());
    EXPECT_EQ(tabela(atual_.db())[0], texto(de2019));
    EXPECT_TRUE(sink_.entradas.empty());
}

// Another user writing the trajectory holds its table: a period's print and
// the copy meanwhile give up with the message, writing nothing. Once the
// other has ended, the print finds the row the other wrote for the period
// and updates it instead of adding one.
TEST_F(TrajetoriaRgf1, WritesGiveUpWhileAnotherUserWritesTheTrajectory)
{
    auto ocupada = [](const std::function<void()> &escrita, const char *nome) {
        try {
            escrita();
            ADD_FAILURE() << nome << " should give up";
        } catch (const db::ErroBanco &e) {
            EXPECT_EQ(e.mensagem(), db::kReservaOcupada) << nome;
        }
    };
    const Linha doOutro = {1, 2021, "E", "22021/32021", "61%", "54%", "7%", "2,33%", "58,67%", nullptr, nullptr, nullptr};
    {
        test::OutroEscritor outro(atual_.caminho(), {QStringLiteral("ANEXO_RGF_01_TRAJETORIA")});
        gravaLinha(outro.db(), doOutro);
        ocupada([&] { imprime("04", "E", "60", "N", "N"); }, "print");
        gravaLinha(anterior_.db(), kDe2020);
        ocupada([&] { CopiaTrajetoria(motor("05", "E")->servicos()); }, "copy");
        EXPECT_TRUE(tabela(atual_.db()).empty());
        outro.termina();
    }
    imprime("04", "E", "60", "N", "N");
    EXPECT_EQ(tabela(atual_.db()),
              (std::vector<std::string>{
                  texto(kDe2020),
                  texto({1, 2021, "E", "22021/32021", "60%", "54%", "6%", "2%", "58%", nullptr, nullptr, nullptr})}));
    EXPECT_TRUE(sink_.entradas.empty());
}

// A copy that cannot be saved is undone whole, without a word: here an older
// previous year's database whose DTP_E is wider than the current column.
TEST_F(TrajetoriaRgf1, AFailedCopyIsUndoneWhole)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("KVOL2020.FDB"));
    schema::criaBase(caminho);
    schema::executaScript(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                      QStringLiteral("CREATE TABLE CADCLI (MEXER CHAR(4));\n"
                                     "CREATE TABLE ANEXO_RGF_01_TRAJETORIA (QUAD INTEGER NOT NULL, ANO INTEGER NOT NULL, "
                                     "ENTIDADE CHAR(1) NOT NULL, LAYOUT_STN CHAR(1) NOT NULL, PRAZO VARCHAR(11), "
                                     "DTP_E VARCHAR(20), DTP_L VARCHAR(6), DTP_M VARCHAR(6), DTP_2 VARCHAR(6), "
                                     "DTP_3 VARCHAR(6), RM VARCHAR(6), RR VARCHAR(6), EXED VARCHAR(6), PIB CHAR(1), "
                                     "SEMESTRAL CHAR(1));\n"
                                     "GRANT ALL ON CADCLI TO USER AYJPKCV5;\n"
                                     "GRANT ALL ON ANEXO_RGF_01_TRAJETORIA TO USER AYJPKCV5;\n"));
    db::Conexao antiga;
    antiga.abre(caminho);
    Linha cabe = kDe2020;
    cabe.quad = 1;
    gravaLinha(antiga, cabe);
    Linha longa = kDe2020;
    longa.dtpE = "55,55555555%";
    gravaLinha(antiga, longa);

    PedidoRgf1 p;
    p.mes = 5;
    p.filtro = FiltroEntidade::Executivo;
    TDM_RGF_ANEXO1 m(atual_.db(), [&antiga]() { return &antiga; },
                     []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);
    CopiaTrajetoria(m.servicos());
    EXPECT_TRUE(tabela(atual_.db()).empty());
    EXPECT_TRUE(sink_.entradas.empty());
}

// The stored files of XMLFORFILES through the personnel engine: the PI link
// file created once, a disk file imported into the current year, the
// previous year's stored file read from its own database.
TEST_F(TrajetoriaRgf1, StoredFilesOnTheEnginesConnections)
{
    QTemporaryDir pasta;
    PedidoRgf1 p;
    p.mes = 4;
    p.filtro = FiltroEntidade::Executivo;
    p.pastaPrograma = pasta.path();
    db::Conexao *ant = &anterior_.db();
    TDM_RGF_ANEXO1 m(atual_.db(), [&ant]() { return ant; },
                     []() -> db::Conexao & { throw std::logic_error("definições não esperadas"); }, p);

    EXPECT_FALSE(m.GRAVA_ARQUIVO_XML(QStringLiteral("DESPSA_PESSOAL_PI.XML")));
    m.CRIA_XML_PI();
    ASSERT_TRUE(m.GRAVA_ARQUIVO_XML(QStringLiteral("despsa_pessoal_pi.xml")));
    rcl::ArquivoXml pi;
    m.CARREGA_XML(pi, QStringLiteral("DESPSA_PESSOAL_PI.XML"), false);
    ASSERT_EQ(pi.size(), 1u);
    EXPECT_EQ(pi[0].at("SEQ"), "1");
    EXPECT_EQ(pi[0].at("DESCRICAO"), "Receitas PSF e PACS");
    EXPECT_EQ(pi[0].at("CONTAS"), "");

    // An existing file is left as it is.
    m.GRAVA_XML({{{"SEQ", "1"}, {"DESCRICAO", "Receitas PSF e PACS"}, {"CONTAS", "001;002"}}},
                QStringLiteral("DESPSA_PESSOAL_PI.XML"));
    m.CRIA_XML_PI();
    m.CARREGA_XML(pi, QStringLiteral("DESPSA_PESSOAL_PI.XML"), false);
    ASSERT_EQ(pi.size(), 1u);
    EXPECT_EQ(pi[0].at("CONTAS"), "001;002");

    // A disk file of the name goes into the current year's database and is
    // moved aside.
    {
        QFile f(pasta.filePath(QStringLiteral("Despsa_Pessoal_RO.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rcl::EscreveDataPacket({{{"CONTAS", "0401;0402"}}}));
    }
    rcl::ArquivoXml ro;
    m.CARREGA_XML(ro, QStringLiteral("DESPSA_PESSOAL_RO.XML"), false);
    ASSERT_EQ(ro.size(), 1u);
    EXPECT_EQ(ro[0].at("CONTAS"), "0401;0402");
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("_IMPORTADO_DESPSA_PESSOAL_RO.XML"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Despsa_Pessoal_RO.xml"))));

    // The previous year's flag reads that year's database only.
    rcl::ArquivoXml anterior;
    m.CARREGA_XML(anterior, QStringLiteral("DESPSA_PESSOAL_RO.XML"), true);
    EXPECT_TRUE(anterior.empty());
    rcl::ArquivosXml(anterior_.db(), QString()).GRAVA_XML({{{"CONTAS", "0999"}}}, QStringLiteral("DESPSA_PESSOAL_RO.XML"));
    m.CARREGA_XML(anterior, QStringLiteral("DESPSA_PESSOAL_RO.XML"), true);
    ASSERT_EQ(anterior.size(), 1u);
    EXPECT_EQ(anterior[0].at("CONTAS"), "0999");

    // Without the previous year's database the destination stays as it was.
    ant = nullptr;
    rcl::ArquivoXml intocado = {{{"CONTAS", "x"}}};
    m.CARREGA_XML(intocado, QStringLiteral("DESPSA_PESSOAL_RO.XML"), true);
    ASSERT_EQ(intocado.size(), 1u);
    EXPECT_EQ(intocado[0].at("CONTAS"), "x");
    EXPECT_TRUE(sink_.entradas.empty());
}

} // namespace
