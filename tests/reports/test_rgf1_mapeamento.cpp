// The national element mapping of the personnel commitments and the listing
// of one month's personnel commitments, on real databases: which
// commitments the mapping lists, the titles read from the definitions
// database, the fill and the save with its messages, and the listing's
// month, allocation, element and source conditions with its joined columns.

#include "AnexoRgf1.h"
#include "MapeamentoStn.h"

#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "DadosMapeamento.h"
#include "Gerador.h"
#include "Fixture.h"
#include "FixtureRgf1.h"
#include "DestinoMensagens.h"
#include "InstaladorEsquema.h"
#include "BaseDeTeste.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace qorva;
using namespace qorva::rgf1;
using namespace qorva::test::rgf1;
using test::d;
using test::insere;
using test::n;
using test::nulo;
using test::t;
using test::v;

namespace {

// A commitment of the city hall's line on element catec.
void compromisso(db::Conexao &db, int pk, int nempg, const char *catec, const char *valor, const char *catecStn = nullptr,
                 int mes = 3, int ficha = F_PREFEITURA)
{
    insere(db, "DESPES", {{"PKEMP", n(pk)}, {"NEMPG", n(nempg)}, {"EMPRESA", n(PREFEITURA)}, {"FICHA", n(ficha)},
                          {"DATAE", d(2021, mes, 10)}, {"VADEM", v(valor)}, {"CATEC", t(catec)},
                          {"CATEC_STN", catecStn ? t(catecStn) : nulo}});
}

void elemento(db::Conexao &db, const char *catec, const char *nome)
{
    insere(db, "TABCATEC", {{"CATEC", t(catec)}, {"NOME", t(nome)}});
}

// The definitions database of the suite, in a folder of its own.
class Definicoes {
public:
    Definicoes()
    {
        path_ = dir_.filePath(QStringLiteral("TCE_PCASP.FDB"));
        schema::instalaEsquemaDefinicoes(path_);
        db_.abre(path_);
    }
    db::Conexao &db() { return db_; }
    void catec(const char *uf, const char *ano, const char *catec, const char *descricao)
    {
        insere(db_, "TABCATEC", {{"UF", t(uf)}, {"ANO", t(ano)}, {"CATEC", t(catec)}, {"DESCRICAO", t(descricao)}});
    }

private:
    QTemporaryDir dir_;
    QString path_;
    db::Conexao db_;
};

class Rgf1Mapeamento : public ::testing::Test {
protected:
    Rgf1Mapeamento() : atual_("KVOL2021.FDB")
    {
        cadastro(atual_.db(), 2021);
        PedidoRgf1 p;
        p.mes = 3;
        p.filtro = FiltroEntidade::Consolidado;
        motor_ = std::make_unique<TDM_RGF_ANEXO1>(atual_.db(), []() -> db::Conexao * { return nullptr; },
                                                  abreDefinicoes(), p);
    }

    // The definitions database, each opening counted.
    ConexaoDefinicoes abreDefinicoes()
    {
        return [this]() -> db::Conexao & {
            ++aberturasDefinicoes_;
            return definicoes_.db();
        };
    }

    // The mapping of the engine's year on its databases.
    MapeamentoStn mapeamento() { return MapeamentoStn(db(), abreDefinicoes(), motor_->ano()); }

    db::Conexao &db() { return atual_.db(); }

    // PKEMP -> CATEC_STN ("" for null) as the database holds them.
    std::map<qint64, QString> catecStnGravados()
    {
        std::map<qint64, QString> m;
        for (const db::Registro &r : db().consulta(QStringLiteral("SELECT PKEMP, CATEC_STN FROM DESPES")))
            m[r.inteiro(0)] = r.nulo(1) ? QString() : r.texto(1);
        return m;
    }

    test::BaseDeTeste atual_;
    Definicoes definicoes_;
    int aberturasDefinicoes_ = 0;
    std::unique_ptr<TDM_RGF_ANEXO1> motor_;
    DestinoMensagensGravadas sink_;
    DestinoMensagensNoEscopo scoped_{&sink_};
};

// Which commitments the mapping lists: elements 05, 91, 92 and 94 of group
// 3.1 outside the sub-elements the national annex knows, positive amounts.
TEST_F(Rgf1Mapeamento, ListsTheCommitmentsOutsideTheKnownSubElements)
{
    struct Caso {
        const char *catec;
        const char *valor;
        bool listado;
    };
    const Caso casos[] = {
        {"3.1.90.05.02", "100.00", true},  // 05.02 is not in 05's list
        {"3.1.90.91.40", "200.00", true},  // 91.40: neither listed nor beginning with 3 or 5
        {"3.1.90.92.25", "80.00", true},
        {"3.1.90.94.00", "90.00", true},
        {"3.1.91.05.02", "15.00", true},   // any modality
        {"3.1.90.05.01", "50.00", false},
        {"3.1.90.05.08", "50.00", false},
        {"3.1.90.91.30", "60.00", false},  // 91's "3" stands for 30 ...
        {"3.1.90.91.37", "60.00", false},  // ... and 37
        {"3.1.90.91.51", "10.00", false},  // 91's "5"
        {"3.1.90.92.59", "70.00", false},
        {"3.1.90.92.13", "70.00", false},
        {"3.1.90.94.15", "70.00", false},
        {"3.1.90.11.01", "70.00", false},  // another element
        {"3.3.90.05.02", "70.00", false},  // another group
        {"3.1.90.05.02", "0.00", false},   // amount 0
        {"3.1.90.91.40", "-5.00", false},  // an annulment
    };
    int pk = 0;
    std::set<qint64> esperados;
    for (const Caso &c : casos) {
        ++pk;
        compromisso(db(), pk, 100 + pk, c.catec, c.valor);
        if (c.listado)
            esperados.insert(pk);
    }
    for (const char *e : {"3.1.90.05.02", "3.1.90.91.40", "3.1.90.92.25", "3.1.91.05.02", "3.1.90.05.01",
                          "3.1.90.91.30"})
        elemento(db(), e, (QStringLiteral("TÍTULO ") + QLatin1String(e)).toUtf8().constData());

    MapeamentoStn m = mapeamento();
    m.abre();
    std::set<qint64> listados;
    for (const EmpenhoStn &e : m.todosEmpenhos())
        listados.insert(e.PKEMP);
    EXPECT_EQ(listados, esperados);

    // The elements concerned need their catalogue row (94.00 has none here).
    std::vector<QString> elementos, titulos;
    for (const ElementoStn &e : m.cdsEmpenhos()) {
        elementos.push_back(e.CATEC);
        titulos.push_back(e.TITCO);
    }
    EXPECT_EQ(elementos, (std::vector<QString>{"3.1.90.05.02", "3.1.90.91.40", "3.1.90.92.25", "3.1.91.05.02"}));
    EXPECT_EQ(titulos.front(), QStringLiteral("TÍTULO 3.1.90.05.02"));
    EXPECT_EQ(m.elementoEscolhido(), QStringLiteral("3.1.90.05.02"));
    // No commitment is mapped: the definitions database is not opened.
    EXPECT_EQ(aberturasDefinicoes_, 0);
    EXPECT_TRUE(sink_.entradas.empty());
}

// The title of each commitment's national element: the national rows ('ZZ')
// of the fiscal year whose digits begin with the element's; empty when none
// matches, and a quote typed in the element finds nothing without an error.
TEST_F(Rgf1Mapeamento, TitlesComeFromTheNationalRowsOfTheFiscalYear)
{
    definicoes_.catec("ZZ", "2021", "319011", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL");
    definicoes_.catec("ZZ", "2020", "319013", "OBRIGAÇÕES PATRONAIS DE 2020");
    definicoes_.catec("RS", "2021", "319013", "OBRIGAÇÕES PATRONAIS DO RS");
    definicoes_.catec("ZZ", "2021", "3190130100", "OBRIGAÇÕES PATRONAIS - INSS");
    struct Caso {
        const char *catecStn;
        const char *descricao;
    } casos[] = {
        {"3.1.90.11", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"},
        {"3.1.90.13.01", "OBRIGAÇÕES PATRONAIS - INSS"}, // the year's national row, not 2020's nor RS's
        {"3.1.90.16", ""},                               // no row
        {"3.1.90.11'", ""},                              // a quote: nothing found, no error
        {"3.1%' OR '1'='1", ""},
        {nullptr, ""},                                   // not mapped
    };
    int pk = 0;
    for (const Caso &c : casos) {
        ++pk;
        compromisso(db(), pk, pk, "3.1.90.91.40", "10.00", c.catecStn);
    }
    MapeamentoStn m = mapeamento();
    ASSERT_NO_THROW(m.abre());
    ASSERT_EQ(m.todosEmpenhos().size(), std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(m.todosEmpenhos()[i].DESCRICAO, QString::fromUtf8(casos[i].descricao))
            << (casos[i].catecStn ? casos[i].catecStn : "(nulo)");
    EXPECT_EQ(aberturasDefinicoes_, 1);
    EXPECT_EQ(MapeamentoStn::sqlDescricao(2021, QStringLiteral("3.1.90.11")).valores(),
              (db::Valores{QStringLiteral("2021"), QStringLiteral("319011%")}));
}

// Filling puts the current commitment's national element and the given
// title on the chosen element's commitments only; saving writes exactly
// those, says so, and a second save with nothing changed says so again.
TEST_F(Rgf1Mapeamento, FillAndSaveChangeOnlyTheChosenElementsCommitments)
{
    compromisso(db(), 1, 101, "3.1.90.05.02", "100.00");
    compromisso(db(), 2, 102, "3.1.90.91.40", "200.00", "3.1.90.11");
    compromisso(db(), 3, 99, "3.1.90.05.02", "300.00", "3.1.90.11");
    compromisso(db(), 4, 103, "3.1.90.05.01", "50.00");  // not listed
    compromisso(db(), 5, 104, "3.1.90.05.02", "0.00");   // not listed
    compromisso(db(), 6, 98, "3.1.90.05.02", "20.00");
    elemento(db(), "3.1.90.05.02", "OUTROS BENEFÍCIOS");
    elemento(db(), "3.1.90.91.40", "SENTENÇAS");
    definicoes_.catec("ZZ", "2021", "319011", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL");

    MapeamentoStn m = mapeamento();
    m.abre();
    ASSERT_TRUE(m.escolheElemento(QStringLiteral("3.1.90.05.02")));
    std::vector<qint64> ordem;
    for (const EmpenhoStn *e : m.cdsEmpenhosSTN())
        ordem.push_back(e->PKEMP);
    EXPECT_EQ(ordem, (std::vector<qint64>{6, 3, 1})); // by NEMPG: 98, 99, 101
    EXPECT_FALSE(m.escolheElemento(QStringLiteral("3.1.90.05.01")));
    EXPECT_EQ(m.elementoEscolhido(), QStringLiteral("3.1.90.05.02"));

    ASSERT_TRUE(m.vaiPara(1)); // commitment 99, already mapped to 3.1.90.11
    m.PREENCHER_CATEC_STN(QStringLiteral("VENCIMENTOS"));
    for (const EmpenhoStn *e : m.cdsEmpenhosSTN()) {
        EXPECT_EQ(e->CATEC_STN, QStringLiteral("3.1.90.11")) << e->PKEMP;
        EXPECT_EQ(e->DESCRICAO, QStringLiteral("VENCIMENTOS")) << e->PKEMP;
    }
    EXPECT_EQ(m.atual()->PKEMP, 6); // back on the first
    EXPECT_TRUE(sink_.entradas.empty());

    ASSERT_TRUE(m.SALVA_BANCO());
    ASSERT_EQ(sink_.entradas.size(), 1u);
    EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(sink_.entradas[0].texto, QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(sink_.entradas[0].botoes, BotoesMensagem(BotaoMensagem::Ok));
    const std::map<qint64, QString> esperado = {{1, "3.1.90.11"}, {2, "3.1.90.11"}, {3, "3.1.90.11"},
                                                {4, ""},          {5, ""},          {6, "3.1.90.11"}};
    EXPECT_EQ(catecStnGravados(), esperado);

    // Typing another element on the first and filling again, then clearing
    // one: the cleared element is stored as null.
    m.defineCatecStn(QStringLiteral("3.1.90.13"));
    m.PREENCHER_CATEC_STN(QString());
    ASSERT_TRUE(m.vaiPara(2));
    m.defineCatecStn(QString());
    ASSERT_TRUE(m.SALVA_BANCO());
    EXPECT_EQ(catecStnGravados(), (std::map<qint64, QString>{
                                      {1, ""}, {2, "3.1.90.11"}, {3, "3.1.90.13"}, {4, ""}, {5, ""}, {6, "3.1.90.13"}}));

    // Nothing to save: committed and reported all the same.
    ASSERT_TRUE(m.SALVA_BANCO());
    ASSERT_EQ(sink_.entradas.size(), 3u);
    EXPECT_EQ(sink_.entradas[2].texto, QStringLiteral("Salvo com sucesso!"));
}

// A row that fails (gone meanwhile, or an element too long for its column)
// rolls the whole save back and says "Erro ao tentar salvar!"; the changes
// stay pending.
TEST_F(Rgf1Mapeamento, AFailingRowRollsTheSaveBack)
{
    struct Caso {
        const char *nome;
        const char *catecStn;
        bool apaga; // the last commitment is deleted before the save
    } casos[] = {
        {"commitment gone", "3.1.90.13", true},
        {"element too long", "3.1.90.13.01.02.03.04.05", false},
    };
    for (const Caso &c : casos) {
        db().executa(QStringLiteral("DELETE FROM DESPES"));
        db().executa(QStringLiteral("DELETE FROM TABCATEC"));
        compromisso(db(), 1, 1, "3.1.90.05.02", "100.00");
        compromisso(db(), 2, 2, "3.1.90.05.02", "100.00", "3.1.90.11");
        elemento(db(), "3.1.90.05.02", "OUTROS BENEFÍCIOS");
        sink_.entradas.clear();

        MapeamentoStn m = mapeamento();
        m.abre();
        m.defineCatecStn(QString::fromLatin1(c.catecStn));
        m.PREENCHER_CATEC_STN(QString());
        if (c.apaga)
            db().executa(QStringLiteral("DELETE FROM DESPES WHERE PKEMP = 2"));
        EXPECT_FALSE(m.SALVA_BANCO()) << c.nome;
        ASSERT_EQ(sink_.entradas.size(), 1u) << c.nome;
        EXPECT_EQ(sink_.entradas[0].tipo, TipoMensagem::Informacao) << c.nome;
        EXPECT_EQ(sink_.entradas[0].texto, QStringLiteral("Erro ao tentar salvar!")) << c.nome;
        // Commitment 1 was written first, then undone.
        const auto r = db().primeiro(QStringLiteral("SELECT CATEC_STN FROM DESPES WHERE PKEMP = 1"));
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_TRUE(r->nulo(0)) << c.nome;
        EXPECT_TRUE(m.todosEmpenhos()[0].alterado()) << c.nome;
    }
}

// ---- The listing of one month's personnel commitments -----------------------------

// The descriptive tables of one commitment: supplier, unit, source group,
// action, link group and code, debt, procurement and its modality, purchase
// request, national source.
void descritivos(db::Conexao &db)
{
    insere(db, "DESFOR", {{"CODIF", n(7)}, {"NOME", t("JOSÉ DA SILVA")}, {"ENDER", t("RUA A, 1")}, {"CEP", t("95000-000")},
                          {"CEPCI", t("CAXIAS DO SUL")}, {"COMPL", t("SALA 2")}, {"INSMF", t("123.456.789-09")}});
    db.executa(QStringLiteral("UPDATE TABUNIDADE SET NOME = 'SECRETARIA DA ADMINISTRAÇÃO' WHERE CODLO = '01.01.01'"));
    db.executa(QStringLiteral("UPDATE DESDIS SET CFPRO = '04.122.0001.2001', PROJATIV = '2001', ACAO = '0001', "
                              "FONGRUPO = '500', FONCODIGO = '0001', FONTE_STN = '1.500.0000' WHERE FICHA = 11"));
    insere(db, "FONGRUPO", {{"FONGRUPO", t("500")}, {"FONGRUPODESC", t("RECURSOS LIVRES")}});
    insere(db, "FONRO", {{"FONRO", t("0001")}, {"DESCRICAO", t("TESOURO")}});
    insere(db, "TABACAO", {{"PROJATIV", t("2001")}, {"ACAO", t("0001")}, {"NOME", t("MANUTENÇÃO DA ADMINISTRAÇÃO")}});
    insere(db, "VINGRUPO", {{"VINGRUPO", t("001")}, {"VINGRUPONOME", t("LIVRE")}});
    insere(db, "VINCODIGO", {{"VINGRUPO", t("001")}, {"VINCODIGO", t("002")}, {"VINCODIGONOME", t("LIVRE 2")}});
    insere(db, "DIVIDA", {{"PKDIV", n(3)}, {"NDIV", n(12)}, {"ANODIV", n(2020)}});
    insere(db, "CADLICITACAO", {{"NLICITACAO", n(40)}, {"NUMLIC", n(40)}, {"EMPRESA", n(PREFEITURA)}, {"CODMOD", n(5)},
                                {"ANOMOD", n(2021)}, {"MASCMOD", t("PE 5/2021")}});
    insere(db, "MODLICANO", {{"CODMOD", n(5)}, {"EMPRESA", n(PREFEITURA)}, {"ANOMOD", n(2021)}});
    insere(db, "MODLIC", {{"CODMOD", n(5)}, {"DESCMOD", t("PREGÃO")}, {"DESCMODLEI", t("PREGÃO ELETRÔNICO")},
                          {"SIGLAMOD", t("PE")}, {"MASCMOD", t("PE 9999/AAAA")}});
    insere(db, "AD_REQUISICAO", {{"PK_AD_REQ", n(9)}, {"ID_AD_REQ", t("REQ-9")}});
    insere(db, "FONTE_STN", {{"FONTE_STN", t("1.500.0000")}, {"NOME", t("RECURSOS NÃO VINCULADOS")}});
    insere(db, "TABCATEC", {{"CATEC", t("3.1.90.11.01")}, {"NOME", t("VENCIMENTOS")}, {"CATEGORIA", t("3")},
                            {"GRUPO", t("1")}, {"MODALIDADE", t("90")}, {"ELEMENTO", t("11")}, {"DESDOBRO", t("01")}});
}

class Rgf1Listagem : public Rgf1Mapeamento {
protected:
    // The personnel commitments of a few months and allocations.
    void compromissos()
    {
        // An extra-budgetary allocation of the city hall.
        insere(db(), "EXTRA", {{"EXTRA", n(1)}, {"NOME", t("CONSIGNAÇÕES")}, {"EMPRESA", n(PREFEITURA)},
                               {"DESCRICAO", t("CONSIGNAÇÕES")}});
        insere(db(), "DESDIS", {{"FICHA", n(15)}, {"EMPRESA", n(PREFEITURA)}, {"CODLO", t("01.01.01")},
                                {"EXTRA", t("S")}, {"FICHA_EXTRA", n(1)}});
        db().executa(QStringLiteral("UPDATE DESDIS SET FONTE_STN = '1.410.0000' WHERE FICHA = 12"));
        descritivos(db());
        compromisso(db(), 1, 1, "3.1.90.11.01", "1000.00");                       // March: listed
        compromisso(db(), 2, 2, "3.1.90.11.01", "900.00", nullptr, 2);            // February
        compromisso(db(), 3, 3, "3.1.90.11.01", "800.00", nullptr, 3, 15);        // extra-budgetary
        compromisso(db(), 4, 4, "3.3.90.39.01", "700.00");                        // not personnel
        compromisso(db(), 5, 5, "3.3.90.39.01", "600.00", "3.1.90.16.01");        // mapped to personnel
        compromisso(db(), 6, 6, "3.1.90.05.02", "500.00", nullptr, 3, F_PREVIDENCIA); // linked source 410
        compromisso(db(), 7, 7, "3.1.90.05.02", "400.00");                        // free source
        compromisso(db(), 8, 8, "3.3.90.92.34", "300.00");                        // outsourcing of an earlier year
        compromisso(db(), 9, 9, "3.1.90.94.01", "200.00", nullptr, 4);            // April
        db().executa(QStringLiteral("UPDATE DESPES SET CODIF = 7, VINGRUPO = '001', VINCODIGO = '002', FONRO = '0001', "
                                    "PKDIV = 3, NUMLIC = 40, NUMLICMOD = '5/2021', PK_AD_REQ = 9, CATEGORIA = '3', "
                                    "GRUPO = '1', MODALIDADE = '90', ELEMENTO = '11', DESDOBRO = '01' WHERE PKEMP = 1"));
    }

    std::set<qint64> listados(const db::Sql &s)
    {
        std::set<qint64> r;
        for (const db::Registro &row : db().consulta(s))
            r.insert(row.inteiro(QStringLiteral("PKEMP")));
        return r;
    }
};

// The month's commitments of ordinary allocations only, by the personnel
// elements (the national one when mapped) and, for 3.1.90.05 outside the
// annex's own lines, the linked sources; both forms run.
TEST_F(Rgf1Listagem, ListsTheMonthsPersonnelCommitmentsOfOrdinaryAllocations)
{
    compromissos();
    const std::set<qint64> marco = {1, 5, 6, 8};
    EXPECT_EQ(listados(motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral("2021"))), marco);
    EXPECT_EQ(listados(motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral("2019"))), marco);
    EXPECT_EQ(listados(motor_->RETORNA_RGF(QStringLiteral("04"), QStringLiteral("2021"))), (std::set<qint64>{9}));
    EXPECT_EQ(listados(motor_->RETORNA_RGF(QStringLiteral("02"), QStringLiteral("2020"))), (std::set<qint64>{2}));
    EXPECT_TRUE(listados(motor_->RETORNA_RGF(QStringLiteral("05"), QStringLiteral("2021"))).empty());
    // The year is the statement's own: the engine's stays.
    EXPECT_EQ(motor_->ano(), 2021);
}

// Each descriptive column of a listed commitment comes from its table.
TEST_F(Rgf1Listagem, CarriesTheDescriptiveColumns)
{
    compromissos();
    const auto rows = db().consulta(motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral("2021")));
    const db::Registro *r = nullptr;
    for (const db::Registro &row : rows)
        if (row.inteiro(QStringLiteral("PKEMP")) == 1)
            r = &row;
    ASSERT_NE(r, nullptr);
    const std::pair<const char *, const char *> colunas[] = {
        {"ID_AD_REQ", "REQ-9"},
        {"LICMOD", "PREGÃO 5/2021"},
        {"CODLO", "01.01.01"},
        {"CFPRO", "04.122.0001.2001"},
        {"PROJATIV", "2001"},
        {"ACAO", "0001"},
        {"EXTRA", "N"},
        {"NOME", "JOSÉ DA SILVA"},
        {"ENDER", "RUA A, 1"},
        {"CEP", "95000-000"},
        {"CEPCI", "CAXIAS DO SUL"},
        {"COMPL", "SALA 2"},
        {"INSMF", "123.456.789-09"},
        {"EMPRESANOME", "PREFEITURA"},
        {"FONTE", "500.0001"},
        {"NCATEC", "VENCIMENTOS"},
        {"NCFPRO", "MANUTENÇÃO DA ADMINISTRAÇÃO"},
        {"FONTE_NOME", "RECURSOS LIVRES"},
        {"NCODLO", "SECRETARIA DA ADMINISTRAÇÃO"},
        {"NFONRO", "TESOURO"},
        {"VINGRUPONOME", "LIVRE"},
        {"VINCODIGONOME", "LIVRE 2"},
        {"NRDIV", "000012/2020"},
        {"CODMOD", "5"},
        {"ANOMOD", "2021"},
        {"MASCMOD", "PE 5/2021"},
        {"DESCMODLEI", "PREGÃO ELETRÔNICO"},
        {"DESCMOD", "PREGÃO"},
        {"SIGLAMOD", "PE"},
        {"MASCMODLIC", "PE 9999/AAAA"},
        {"FONTE_STN_NOME", "RECURSOS NÃO VINCULADOS"},
    };
    for (const auto &[coluna, valor] : colunas)
        EXPECT_EQ(r->texto(QLatin1String(coluna)).trimmed(), QString::fromUtf8(valor)) << coluna;
    EXPECT_EQ(r->decimal(QStringLiteral("VADEM")), Decimal::deTexto(std::string_view("1000.00")));

    // The allocation decides: made ordinary, commitment 3 is listed.
    db().executa(QStringLiteral("UPDATE DESDIS SET EXTRA = 'N' WHERE FICHA = 15"));
    EXPECT_EQ(listados(motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral("2021"))),
              (std::set<qint64>{1, 3, 5, 6, 8}));
}

// The two forms, as the builder writes them: 2019's linked-funds group of
// three elements; later years repeat 3.3.90.92.34% and group six elements.
TEST_F(Rgf1Listagem, TheYearChoosesTheForm)
{
    const QString e = QStringLiteral("COALESCE(DESPES.CATEC_STN, DESPES.CATEC) LIKE ");
    const QString fontes = QStringLiteral(" AND ((DESDIS.FONTE_STN LIKE '_.410%') OR (DESDIS.FONTE_STN LIKE '_.420%')))");
    const QString fim = QStringLiteral(") AND DESDIS.EXTRA = 'N' AND EXTRACT(MONTH FROM DESPES.DATAE) = ?");
    auto termo = [&](const char *p) { return QStringLiteral("(") + e + QLatin1Char('\'') + QLatin1String(p) + QStringLiteral("')"); };
    const QString g2019 = QStringLiteral("((") + termo("3.1.90.01%") + " OR " + termo("3.1.90.03%") + " OR " +
                          termo("3.1.90.05%") + QLatin1Char(')') + fontes;
    const QString g2021 = QStringLiteral("((") + termo("3.1.90.01%") + " OR " + termo("3.1.90.03%") + " OR " +
                          termo("3.1.90.05%") + " OR " + termo("3.1.90.92.01%") + " OR " + termo("3.1.90.92.03%") +
                          " OR " + termo("3.1.90.92.05%") + QLatin1Char(')') + fontes;
    const db::Sql s2019 = motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral("2019"));
    const db::Sql s2021 = motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral(" 2021 "));
    const db::Sql s2020 = motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral("2020"));
    EXPECT_TRUE(s2019.texto().endsWith(termo("3.1.__.92%") + ") OR " + g2019 + fim)) << s2019.texto().toStdString();
    EXPECT_TRUE(s2021.texto().endsWith(termo("3.1.__.92%") + " OR " + termo("3.3.90.92.34%") + ") OR " + g2021 + fim))
        << s2021.texto().toStdString();
    EXPECT_EQ(s2020.texto(), s2021.texto());
    EXPECT_EQ(s2019.texto().count(termo("3.3.90.92.34%")), 1);
    EXPECT_EQ(s2021.texto().count(termo("3.3.90.92.34%")), 2);
    // The flat list: L1 (74), L2 (19), 8, L4 (12), L5 (13), 4, then 2 + 1 + 1 + 1.
    EXPECT_EQ(s2019.texto().count(e), 74 + 19 + 8 + 12 + 13 + 4 + 5 + 3);
    EXPECT_EQ(s2021.texto().count(e), 74 + 19 + 8 + 12 + 13 + 4 + 6 + 6);
    EXPECT_TRUE(s2019.texto().contains(QStringLiteral("WHERE ((") + termo("3.1.20%") + " OR "));
    EXPECT_EQ(s2019.valores(), (db::Valores{QStringLiteral("03")}));

    // A year that is not a number is refused.
    try {
        motor_->RETORNA_RGF(QStringLiteral("03"), QStringLiteral("20x1"));
        ADD_FAILURE() << "no refusal";
    } catch (const ErroAplicacao &err) {
        EXPECT_EQ(err.mensagem(), QStringLiteral("\"20x1\" não é um ano válido para a listagem dos empenhos."));
    }
    EXPECT_EQ(motor_->ano(), 2021);
}

// ---- A generated folder -------------------------------------------------------------

// The generated folder holds the definitions database where the program
// looks for it, with the national rows of both years; its mapping lists the
// generated commitments outside the known sub-elements with their titles,
// and its March listing runs.
TEST(Rgf1MapeamentoGerado, TheGeneratedFolderServesTheMappingAndTheListing)
{
    QTemporaryDir pasta;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2021;
    o.pastaSaida = pasta.path();
    datagen::gera(o);
    definePastaDoPrograma(pasta.path());
    EXPECT_EQ(Tdm::dadosConexaoPCASP().base, datagen::caminhoDefinicoes(pasta.path()));
    ASSERT_TRUE(QFileInfo::exists(datagen::caminhoDefinicoes(pasta.path())));
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scoped(&sink);
    Tdm dm;
    db::Conexao &definicoes = dm.ConexaoPCASP();
    for (const char *ano : {"2020", "2021"})
        EXPECT_EQ(definicoes.primeiro(db::Sql(QStringLiteral("SELECT COUNT(*) FROM TABCATEC WHERE UF = 'ZZ' AND ANO = ?"),
                                           {QString::fromLatin1(ano)}))
                      ->inteiro(0),
                  15)
            << ano;

    PedidoRgf1 p;
    p.mes = 3;
    p.filtro = FiltroEntidade::Consolidado;
    TDM_RGF_ANEXO1 motor(dm.Conexao(), []() -> db::Conexao * { return nullptr; },
                         [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); }, p);
    MapeamentoStn m(dm.Conexao(), [&dm]() -> db::Conexao & { return dm.ConexaoPCASP(); }, motor.ano());
    m.abre();
    std::set<QString> elementos;
    for (const ElementoStn &e : m.cdsEmpenhos())
        elementos.insert(e.CATEC);
    for (const char *listado : {"3.1.90.05.02", "3.1.90.91.40"})
        EXPECT_TRUE(elementos.count(QLatin1String(listado))) << listado;
    for (const char *fora : {"3.1.90.05.01", "3.1.90.91.30", "3.1.90.92.59"})
        EXPECT_FALSE(elementos.count(QLatin1String(fora))) << fora;
    ASSERT_TRUE(m.escolheElemento(QStringLiteral("3.1.90.05.02")));
    EXPECT_EQ(m.cdsEmpenhosSTN().size(), 2u); // the commitment of amount 0 is not listed
    ASSERT_TRUE(m.escolheElemento(QStringLiteral("3.1.90.91.40")));
    const auto sentencas = m.cdsEmpenhosSTN();
    ASSERT_EQ(sentencas.size(), 2u);
    EXPECT_EQ(sentencas[0]->CATEC_STN, QStringLiteral("3.1.90.91.01"));
    EXPECT_EQ(sentencas[0]->DESCRICAO, QStringLiteral("SENTENÇAS JUDICIAIS TRANSITADAS EM JULGADO - PESSOAL ATIVO"));
    EXPECT_TRUE(sentencas[1]->CATEC_STN.isEmpty());

    const auto rows = dm.Conexao().consulta(motor.RETORNA_RGF(QStringLiteral("03"), QStringLiteral("2021")));
    EXPECT_FALSE(rows.empty());
    bool sentencaMapeada = false;
    for (const db::Registro &r : rows) {
        EXPECT_EQ(r.data(QStringLiteral("DATAE")).month(), 3);
        if (r.texto(QStringLiteral("CATEC")) == QLatin1String("3.1.90.91.40")) {
            sentencaMapeada = true;
            EXPECT_EQ(r.texto(QStringLiteral("FONTE_STN_NOME")), QStringLiteral("FONTE 1.500.0000"));
            EXPECT_FALSE(r.nulo(QStringLiteral("LICMOD")));
            EXPECT_EQ(r.texto(QStringLiteral("NRDIV")), QStringLiteral("000012/2020"));
        }
        EXPECT_NE(r.texto(QStringLiteral("CATEC")), QStringLiteral("3.1.90.05.02"));
    }
    EXPECT_TRUE(sentencaMapeada);
    EXPECT_TRUE(sink.entradas.empty());
}

} // namespace
