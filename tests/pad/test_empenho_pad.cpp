// The commitment, liquidation and payment files over small fixtures.

#include "Motivos.h"
#include "ArquivoSaida.h"
#include "Arquivos.h"
#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeradoresEmpenho.h"
#include "Fixture.h"
#include "FixturePAD.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::EstadoArquivo;

namespace {

// Each test starts from the rows SetUp inserts and adds its own movements through empenho,
// liquidacao and pagamento. It then runs a generator through gera and compares fixed column ranges
// of the lines that come back. The movement helpers do not check their keys against each other, so
// a test must pass the same pkemp to a commitment, its liquidations and its payments.
class EmpenhoPADTest : public ::testing::Test {
protected:
    // Runs before each test. The exporter is built on *dm, so dm has to exist first. ctx is the
    // default context, entity 1 of type 1, and tests that need another setting copy it or build
    // their own.
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ctx = contexto(1, 1);

        insere("TABEMPRESA", {{"EMPRESA", n(12)}, {"NOME", t("FUNDO MUNICIPAL")}, {"TIPO", n(8)}});
        insere("DESFOR", {{"CODIF", n(10)}, {"NOME", t("COMERCIAL SILVA LTDA")}});
        // Budget line of the executive, its extra-budgetary lines, one of the chamber, one of entity 12.
        ficha(1, 1, "02", "01", "3", "3", "90", "39", "N", "3323901000000");
        ficha(2, 1, "02", "01", nullptr, nullptr, nullptr, nullptr, "S", "3211100000000");
        ficha(3, 1, "02", "01", nullptr, nullptr, nullptr, nullptr, "S", "3212100000000");
        ficha(4, 1, "02", "01", nullptr, nullptr, nullptr, nullptr, "S", "2188101000000");
        ficha(5, 2, "01", "01", "3", "3", "90", "30", "N", "3323001000000");
        ficha(6, 1, "03", "01", "3", "3", "90", "30", "N", "3323001000000");
        ficha(7, 12, "04", "01", "3", "3", "90", "30", "N", "3323001000000");
        // The fourth argument of a payment test's outcome lies here: court code 02 marks the
        // chamber's unit, 01 an executive one, and the null code of 010301 must not count as the
        // chamber's.
        unidade("010201", "01");
        unidade("010101", "02");
        unidade("010301", nullptr);
        // Payments name an account by CONTA, and the payment line carries its BALCO_TCE instead.
        // Two accounts with different codes let a payment split over both be told apart.
        insere("DESCON", {{"CONTA", n(1)}, {"BALCO_TCE", t("1111119010000")}, {"EMPRESA", n(1)}});
        insere("DESCON", {{"CONTA", n(2)}, {"BALCO_TCE", t("1111119020000")}, {"EMPRESA", n(1)}});
    }

    // The period runs from 1 January to 31 March 2024, both days included, which is why the tests
    // use April dates for rows that must stay out. The filter holds only the given entity; tests
    // of a group replace FILTRO_EMPRESA afterwards.
    static test::ContextoDeTeste contextoBase(int empresa, int tipo, const QString &pasta)
    {
        test::ContextoDeTeste c;
        c.escopo = {exportacao::TipoEscopo::Entidade, empresa};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({empresa});
        c.TIPO_ENTIDADE = tipo;
        c.ano = 2024;
        c.mes = 3;
        c.DtIni = QDate(2024, 1, 1);
        c.DtFim = QDate(2024, 3, 31);
        c.pastaSaida = pasta;
        return c;
    }
    // Every context made here writes to the same folder, so a second run of a generator replaces
    // the first one's file. Results must be read before the next run, as gera does.
    test::ContextoDeTeste contexto(int empresa, int tipo) const { return contextoBase(empresa, tipo, saida.path()); }
    // The window's checks of a March run of entity 1 with these items.
    ValidacaoPAD validaMarco(const QStringList &itens)
    {
        PedidoPAD p;
        p.empresa = QStringLiteral("1");
        p.mes = 3;
        p.raiz = saida.path();
        p.caminhoAnt = saida.path();
        p.itens = itens;
        ValidacaoPAD v = exp->valida(p);
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // one. This check therefore only records the failure, and callers must test recusado again
        // before they take the context out of the result.
        EXPECT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
        return v;
    }

    void insere(const char *tabela, const Colunas &colunas)
    {
        // The member has the same name as the free function and hides it, so the call has to be
        // qualified; without that it would look only at the member.
        test::insere(dm->Conexao(), tabela, colunas);
    }
    // A null cat, grupo, mod or elem is stored as SQL NULL, which is how the extra-budgetary lines
    // are made. The orgao, unidade, extra and balco arguments have no such handling and need real
    // strings.
    void ficha(int ficha, int empresa, const char *orgao, const char *unidade, const char *cat, const char *grupo,
               const char *mod, const char *elem, const char *extra, const char *balco)
    {
        auto txt = [](const char *s) { return s ? t(s) : db::Valor(db::Nulo{}); };
        // CODLO is put together as "01" plus organ plus unit, so organ 02 and unit 01 give 010201.
        // That must equal the codlo passed to unidade for the line to find its unit.
        insere("DESDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"PODER", n(1)}, {"ORGAO", t(orgao)},
                          {"UNIDADE", t(unidade)}, {"CODLO", t(QStringLiteral("01") + orgao + unidade)},
                          {"FUNCAO", t("04")}, {"SUBFUNCAO", t("122")}, {"PROGRAMA", t("0001")},
                          {"PROJATIV", t("2001")}, {"CATEGORIA", txt(cat)}, {"GRUPO", txt(grupo)},
                          {"MODALIDADE", txt(mod)}, {"ELEMENTO", txt(elem)}, {"FONCODIGO", t("0040")},
                          {"VINGRUPO", t("002")}, {"VINCODIGO", t("040")}, {"FONRO", t("0000")},
                          {"EXTRA", t(extra)}, {"BALCO", t(balco)}});
    }
    // The codlo must have six characters, because organ and unit are cut from it: 010301 gives
    // organ 03 and unit 01. A null codtce is stored as NULL, a unit without a court code.
    void unidade(const char *codlo, const char *codtce)
    {
        insere("TABUNIDADE", {{"CODLO", t(codlo)}, {"PODER", n(1)}, {"ORGAO", t(QString::fromLatin1(codlo).mid(2, 2))},
                              {"UNIDADE", t(QString::fromLatin1(codlo).mid(4, 2))},
                              {"CODTCE", codtce ? t(codtce) : db::Valor(db::Nulo{})}});
    }
    // A commitment movement; extra columns override or add to the defaults.
    void empenho(int pkemp, int nempg, int ficha, const db::Valor &data, const char *valor, Colunas extra = {})
    {
        // The map holds one value per column, so an extra column can take the place of a default.
        // The default link codes 001 and 001 differ from the 002 and 040 of the budget lines,
        // which shows in the output whose codes were used.
        std::map<std::string, db::Valor> c = {
            {"PKEMP", n(pkemp)}, {"NEMPG", n(nempg)}, {"EMPRESA", n(1)},       {"FICHA", n(ficha)},
            {"CODIF", n(10)},    {"DATAE", data},     {"VADEM", v(valor)},     {"REFORCO", t("N")},
            {"DESDOBRO", t("00")}, {"VINGRUPO", t("001")}, {"VINCODIGO", t("001")},
            {"PRODU", t("AQUISIÇÃO DE MATERIAL")},
        };
        test::insere(dm->Conexao(), "DESPES", std::move(c), extra);
    }
    void liquidacao(int pkemp, int numsub, int numliq, const db::Valor &data, const char *valor, Colunas extra = {})
    {
        // NUMSUB numbers the liquidation within its commitment and is what LIQUIDAC prints. NUMLIQ
        // is a separate number that turns up in the payment file, so tests give the two different
        // values where it matters.
        Colunas c = {{"PKEMP", n(pkemp)}, {"NUMSUB", n(numsub)}, {"NUMLIQ", n(numliq)}, {"DATAE", data},
                     {"VALOR", v(valor)}};
        // Extra columns are appended, not merged as in empenho. Passing one of the five columns
        // set above would put it in the list twice.
        c.insert(c.end(), extra.begin(), extra.end());
        insere("DESSUB", c);
    }
    void pagamento(int codigo, int pkemp, int nempg, int numsub, int ordpg, const db::Valor &data, const char *valor,
                   int conta)
    {
        // A numsub of 0 is stored as NULL, a payment with no liquidation behind it. EMPRESA is 1
        // for every payment, even one on a commitment of entity 2, so tests that select or order
        // by entity rely on the commitment's entity and not on this column.
        insere("RATEIO_PAGAMENTO", {{"CODIGO", n(codigo)}, {"PKEMP", n(pkemp)}, {"NEMPG", n(nempg)},
                                    {"NUMSUB", numsub ? n(numsub) : db::Valor(db::Nulo{})}, {"ORDPGSEQ", n(ordpg)},
                                    {"DTLAN", data}, {"VALOR", v(valor)}, {"CONTA", n(conta)}, {"EMPRESA", n(1)}});
    }

    // Writes one file with the given generator and answers its record lines;
    // checks the frame around them and that every line has its length.
    QStringList gera(void (*gerador)(const ContextoPAD &, ServicosPAD &), const QString &arquivo, int tamanho,
                     const ContextoPAD &c)
    {
        // File name and length must belong to the generator passed in, since the file is read back
        // by that name. All runs in a test share the services of one exporter, so their statuses
        // and findings add up in exp->execucao().
        gerador(c, exp->servicos());
        return registrosPAD(c.caminho(arquivo), tamanho);
    }
    QStringList empenhos(const ContextoPAD &c) { return gera(EMPENHO, QStringLiteral("EMPENHO.txt"), kTamanhoEMPENHO, c); }
    QStringList empenhos() { return empenhos(ctx); }
    QStringList liquidacoes(const ContextoPAD &c)
    {
        return gera(LIQUIDAC, QStringLiteral("LIQUIDAC.txt"), kTamanhoLIQUIDAC, c);
    }
    QStringList liquidacoes() { return liquidacoes(ctx); }
    QStringList pagamentos(const ContextoPAD &c)
    {
        return gera(PAGAMENT, QStringLiteral("PAGAMENT.txt"), kTamanhoPAGAMENT, c);
    }
    QStringList pagamentos() { return pagamentos(ctx); }

    // Only the database's owner may drop an index.
    void semIndiceDosNumeros()
    {
        // A separate connection is opened for the owner, and dm keeps its own. The indexes are not
        // created again, so a test may call this once, and the pass that needs them has to come
        // first.
        db::Conexao dono;
        dono.abre(suite.caminhoDaBase(2024), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa(QStringLiteral("DROP INDEX IX_DESPES_NEMPG_FICHA"));
        dono.executa(QStringLiteral("DROP INDEX IX_RATEIO_NEMPG"));
    }

    // Columns as the layouts count them, from 1.
    static QString col(const QString &linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

    // Members are destroyed in reverse order: the exporter goes before the Tdm it refers to, and
    // both go before the suite's folder that was set up first. Keep this order when adding
    // members.
    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
};

} // namespace

// Outside the listed municipalities the number is the year and six digits, padded to 13: 2024 and
// 42 give 0002024000042, and the entity is not used. For the listed ones it is year, one digit of
// the entity and five of the number: 2024, 3 and 00042. The name with blanks around it shows that
// they do not prevent a match.
TEST(EmpenhoPAD, CommitmentNumberForms)
{
    const struct {
        const char *municipio, *ano;
        qint64 empresa, nempg;
        const char *numero;
        bool cabe;
    } casos[] = {
        {"", "2024", 3, 42, "0002024000042", true},
        {"SAO JOAO DO SUL", "2022", 12, 123456, "0002022123456", true},
        {"REDIRADO", "2024", 3, 42, "0002024300042", true},
        {"DAZIREREZO", "2024", 1, 99999, "0002024199999", true},
        {" DOVOROV EVIRUDIR ", "2023", 5, 7, "0002023500007", true},
        // Too long for the 13 characters: cut to its rightmost digits and reported.
        {"REDIRADO", "2024", 12, 42, "0002024200042", false},
        {"REDIRADO", "2024", 3, 123456, "0002024323456", false},
    };
    for (const auto &c : casos) {
        // When it does not fit, entity and number are each cut on their own. Entity 12 keeps its
        // 2, giving 2024 2 00042, and number 123456 keeps 23456, giving 2024 3 23456. The result
        // still has 13 characters, so only cabe tells that digits were lost.
        const auto r = NumeroEmpenhoPAD(QString::fromLatin1(c.municipio), QString::fromLatin1(c.ano), c.empresa, c.nempg);
        EXPECT_EQ(r.numero, QString::fromLatin1(c.numero)) << c.municipio << " " << c.empresa << "/" << c.nempg;
        EXPECT_EQ(r.cabe, c.cabe) << c.municipio << " " << c.empresa << "/" << c.nempg;
    }
    // A year given as text wins over the date, which is how a payable of 2022 keeps its year in a
    // 2024 run. A blank or null text falls back to the year of the date.
    EXPECT_EQ(AnoEmpenho(QStringLiteral("2022"), QDate(2024, 2, 1)), QStringLiteral("2022"));
    EXPECT_EQ(AnoEmpenho(QStringLiteral("    "), QDate(2024, 2, 1)), QStringLiteral("2024"));
    EXPECT_EQ(AnoEmpenho(QString(), QDate(2024, 2, 1)), QStringLiteral("2024"));
}

TEST(EmpenhoPAD, ClassificationLetterOfTheExpenseItem)
{
    const struct {
        const char *rubrica, *letra;
    } casos[] = {
        {"33903972000000", "I"}, {"33903941000000", "I"}, {"33901400000000", "I"}, {"33903900000000", "X"},
        {"31901100000000", "F"}, {"31900415000000", "O"}, {"31900401000000", "F"}, {"31901300000000", "O"},
        {"31909400000000", "I"}, {"44905100000000", "X"}, {"33911300000000", "O"}, {"46907100000000", "X"},
        {"", "X"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ClassificacaoRubrica(QString::fromLatin1(c.rubrica)), QString::fromLatin1(c.letra)) << c.rubrica;
}

// The kinds are numbered from 1 while the array starts at 0, hence the i - 1. The order of the
// array is therefore part of what is checked.
TEST(EmpenhoPAD, ProcurementKindTable)
{
    const char *codigos[] = {"CHP", "CNC", "CNS", "CNV", "CPC", "LEI", "MAI", "PRE", "PRP", "PRD", "PRI",
                             "RDC", "RPO", "RIN", "TMP", "CPP", "LEE", "RDE", "EST", "ESE", "PDE", "DPV"};
    for (int i = 1; i <= 22; ++i)
        EXPECT_EQ(ModalidadeLicitacao(i, QString()), QString::fromLatin1(codigos[i - 1])) << i;
    const QString dispensa = QStringLiteral("DISPENSA (ART. 24)");
    EXPECT_EQ(ModalidadeLicitacao(std::nullopt, dispensa), QStringLiteral("DPV"));
    EXPECT_EQ(ModalidadeLicitacao(std::nullopt, QStringLiteral("INEXIGIBILIDADE")), QStringLiteral("NSA"));
    EXPECT_EQ(ModalidadeLicitacao(std::nullopt, QString()), QStringLiteral("NSA"));
    EXPECT_EQ(ModalidadeLicitacao(8, dispensa), QStringLiteral("PRE")); // the procurement's kind comes first
    // A kind that is present but outside 1 to 22 gives NSA and does not fall back to the text.
    // With 0 and a waiver text the answer is NSA, whereas the same text with no kind at all gives
    // DPV.
    EXPECT_EQ(ModalidadeLicitacao(0, dispensa), QStringLiteral("NSA"));
    EXPECT_EQ(ModalidadeLicitacao(23, QString()), QStringLiteral("NSA"));
}

TEST_F(EmpenhoPADTest, CommitmentLineCarriesEveryColumn)
{
    // The commitment's NUMLIC is 1007, which is the NLICITACAO of CADLICITACAO; that row's own
    // NUMLIC, 7, leads on to CADLIC. With two different numbers, a join on the wrong column would
    // find nothing. ESPECIETCE 8 is the PRE of the procurement table, and it prevails over the
    // commitment's LICIT text.
    insere("CADLIC", {{"NUMLIC", n(7)}, {"NUMPRO", t("015/2024")}, {"ANO", n(2024)}, {"REGISTROPRECO", t("S")}});
    insere("CADLICITACAO", {{"NLICITACAO", n(1007)}, {"NUMLIC", n(7)}, {"ESPECIETCE", n(8)}});
    insere("CADCONV", {{"CONVENIO", n(1)}, {"LEGISLACAONUM", t("03")}});
    // The expense item is made of the line's 3, 3, 90 and 39, the DESDOBRO 72 and the SUBDESDOBRO
    // without its dots: 33903972010203. With a leading zero it fills the 15 columns from 22 to 36,
    // and its 72 is also what makes column 710 an I.
    empenho(1, 42, 1, d(2024, 2, 15), "1234.56",
            {{"DESDOBRO", t("72")}, {"SUBDESDOBRO", t("01.02.03")}, {"FRC", t("1500")}, {"FONRO", t("2001")},
             {"CPECULIAR", t("101")}, {"NUMLIC", n(1007)}, {"CONVENIO", n(1)}, {"LICIT", t("PREGÃO")}});
    // Without procurement, agreement, peculiar code or complement: the defaults.
    empenho(2, 43, 1, d(2024, 2, 16), "10.00",
            {{"LICIT", t("DISPENSA (ART. 24)")}, {"CONTRATO", t("0001/2024")}, {"PRODU", t("")}});

    const QStringList l = empenhos();
    // The checks below index the lines directly, so a wrong count has to stop the test here.
    ASSERT_EQ(l.size(), 2);
    // Ranges are inclusive and count from 1. Amounts are in cents without a separator, 1234.56
    // becoming 0000000123456, with the sign in a column of its own. In columns 281 to 300 the
    // slash of 015/2024 is dropped before the number is padded with zeros.
    const struct {
        int de, ate;
        const char *primeira, *segunda;
    } colunas[] = {
        {1, 2, "02", "02"},
        {3, 4, "01", "01"},
        {5, 6, "04", "04"},
        {7, 9, "122", "122"},
        {10, 13, "0001", "0001"},
        {14, 16, "000", "000"},
        {17, 21, "02001", "02001"},
        {22, 36, "033903972010203", "033903900000000"},
        {37, 40, "1001", "1001"}, // link group's third character and link code
        {41, 44, "0000", "0000"},
        {45, 57, "0002024000042", "0002024000043"},
        {58, 65, "15022024", "16022024"},
        {66, 78, "0000000123456", "0000000001000"},
        {79, 79, "+", "+"},
        {80, 89, "0000000010", "0000000010"},
        {255, 257, "101", "000"},
        {260, 260, "S", "N"},
        {281, 300, "00000000000000152024", "00000000000000000000"},
        {301, 304, "2024", "0000"},
        {305, 325, "AQUISICAO DE MATERIAL", "NADA INFORMADO       "},
        {705, 707, "PRE", "DPV"},
        {708, 709, "03", "01"},
        {710, 710, "I", "X"},
        {711, 711, "X", "X"},
        {712, 725, "00000000000000", "00000000000000"},
        {726, 729, "2001", "0000"},
    };
    for (const auto &c : colunas) {
        EXPECT_EQ(col(l[0], c.de, c.ate), QString::fromLatin1(c.primeira)) << "columns " << c.de << "-" << c.ate;
        EXPECT_EQ(col(l[1], c.de, c.ate), QString::fromLatin1(c.segunda)) << "columns " << c.de << "-" << c.ate;
    }
    EXPECT_EQ(col(l[0], 90, 254), QString(165, ' '));
    // The description field is 400 columns wide, so the 14 characters of the default text leave
    // 386 blanks.
    EXPECT_EQ(col(l[1], 305, 704), QStringLiteral("NADA INFORMADO") + QString(386, ' '));

    // The source form of the resource code: the commitment's own source, else the line's.
    test::ContextoDeTeste fonte = ctx;
    fonte.parametros.FormaRecurso = FormaDoRecurso::Fonte;
    const QStringList f = empenhos(fonte);
    EXPECT_EQ(col(f[0], 37, 40), QStringLiteral("1500"));
    EXPECT_EQ(col(f[1], 37, 40), QStringLiteral("0040"));
}

// Eight movements give five lines. The reinforcement, the zero amount and the April annulment are
// left out; both equal annulments stay, and so does the payable dated 2023, before the period
// begins.
TEST_F(EmpenhoPADTest, AnnulmentsReinforcementsAndThePeriod)
{
    empenho(1, 5, 1, d(2024, 1, 10), "1000.00", {{"PRODU", t("SERVIÇOS DE LIMPEZA")}});
    // Two equal annulments on one day are two movements and both count.
    empenho(2, 5, 1, d(2024, 2, 1), "-150.00", {{"PRODU", t("ANULAÇÃO")}});
    empenho(3, 5, 1, d(2024, 2, 1), "-150.00", {{"PRODU", t("ANULAÇÃO")}});
    empenho(4, 5, 1, d(2024, 2, 2), "100.00", {{"REFORCO", t("S")}});
    empenho(5, 5, 1, d(2024, 2, 3), "0.00");
    empenho(6, 5, 1, d(2024, 4, 1), "-50.00");    // after the period
    // This row checks two limits at once: 31 March is still inside the period, and a null REFORCO
    // counts as no reinforcement.
    empenho(7, 4, 1, d(2024, 3, 31), "20.00", {{"REFORCO", db::Nulo{}}});
    // A remaining payable with the same number and line keeps its own description.
    empenho(0, 5, 1, d(2023, 6, 1), "70.00", {{"ANO_RESTO", t("2023")}, {"PRODU", t("RESTO DE 2023")}});

    const QStringList l = empenhos();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(col(l[0], 45, 57), QStringLiteral("0002024000004")); // ordered by number
    // Within number 5 the lines go by key, so the payable with key 0 comes before the commitment
    // with key 1. Its year is taken from ANO_RESTO, which sets it apart from the 2024 commitment
    // of the same number.
    EXPECT_EQ(col(l[1], 45, 57), QStringLiteral("0002023000005"));
    EXPECT_EQ(col(l[1], 305, 317), QStringLiteral("RESTO DE 2023"));
    for (int i : {3, 4}) {
        // An annulment is printed as a positive amount followed by its sign: -150.00 becomes
        // 0000000015000 and a minus in column 79.
        EXPECT_EQ(col(l[i], 66, 79), QStringLiteral("0000000015000-"));
        EXPECT_EQ(col(l[i], 58, 65), QStringLiteral("01022024"));
        // An annulment carries the description of the commitment itself.
        EXPECT_EQ(col(l[i], 305, 323), QStringLiteral("SERVICOS DE LIMPEZA"));
    }
    EXPECT_EQ(col(l[2], 66, 79), QStringLiteral("0000000100000+"));
}

TEST_F(EmpenhoPADTest, MovementsOfANumberGoByTheirKeyWhateverTheirBudgetLine)
{
    // Number 30 on line 6 (organ 03) has the lower key than on line 1 (organ 02).
    empenho(9, 30, 1, d(2024, 1, 10), "10.00");
    empenho(8, 30, 6, d(2024, 1, 11), "20.00");
    empenho(7, 31, 1, d(2024, 1, 12), "30.00");
    empenho(10, 29, 6, d(2024, 1, 13), "40.00");

    // Also on a database without the index of the numbers.
    for (const bool comIndice : {true, false}) {
        // The first pass has the indexes and the second does not, and both must give the same
        // lines. The order must come from the query itself and not from the index the database
        // happens to read.
        if (!comIndice)
            semIndiceDosNumeros();
        const QStringList l = empenhos();
        ASSERT_EQ(l.size(), 4);
        // The amounts identify the movements: 40.00 is number 29, 20.00 and 10.00 are keys 8 and 9
        // of number 30, and 30.00 is number 31.
        const char *esperado[][2] = {{"03", "0000000004000+"}, {"03", "0000000002000+"},
                                     {"02", "0000000001000+"}, {"02", "0000000003000+"}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(col(l[i], 1, 2), QString::fromLatin1(esperado[i][0])) << i << comIndice;
            EXPECT_EQ(col(l[i], 66, 79), QString::fromLatin1(esperado[i][1])) << i << comIndice;
        }
    }
}

// The commitment's description is that of the least key among the
// movements of its number and budget line, also when that movement is not
// written itself (after the period, a reinforcement); another budget line of
// the same number has its own.
TEST_F(EmpenhoPADTest, DescriptionComesFromTheFirstMovementEvenWhenItIsNotWritten)
{
    empenho(3, 50, 1, d(2024, 5, 2), "500.00", {{"PRODU", t("MANUTENÇÃO DA FROTA")}});
    empenho(4, 50, 1, d(2024, 2, 1), "-20.00", {{"PRODU", t("ANULAÇÃO PARCIAL")}});
    empenho(5, 50, 6, d(2024, 2, 1), "30.00", {{"PRODU", t("OUTRA LINHA")}});
    // The key decides, not the date: key 1 is dated a day later than key 2 and, as a
    // reinforcement, is not written, but its text still appears on the line of key 2.
    empenho(1, 51, 1, d(2024, 1, 3), "40.00", {{"REFORCO", t("S")}, {"PRODU", t("REFORÇO")}});
    empenho(2, 51, 1, d(2024, 1, 2), "60.00", {{"PRODU", t("COMPRA DE PNEUS")}});

    for (const bool comIndice : {true, false}) {
        if (!comIndice)
            semIndiceDosNumeros();
        const QStringList l = empenhos();
        ASSERT_EQ(l.size(), 3) << comIndice;
        const char *esperado[][3] = {{"0002024000050", "0000000002000-", "MANUTENCAO DA FROTA "},
                                     {"0002024000050", "0000000003000+", "OUTRA LINHA "},
                                     {"0002024000051", "0000000006000+", "REFORCO "}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(col(l[i], 45, 57), QString::fromLatin1(esperado[i][0])) << i << comIndice;
            EXPECT_EQ(col(l[i], 66, 79), QString::fromLatin1(esperado[i][1])) << i << comIndice;
            const QString descricao = QString::fromLatin1(esperado[i][2]);
            // The expected texts end in a blank, so this also checks that the description stops
            // there. The next check covers the whole field, in case something follows further
            // along.
            EXPECT_EQ(col(l[i], 305, 304 + int(descricao.size())), descricao) << i << comIndice;
            EXPECT_EQ(col(l[i], 305, 704).trimmed(), descricao.trimmed()) << i << comIndice;
        }
    }
}

TEST_F(EmpenhoPADTest, ExtraBudgetaryLinesEnterByTheirAccount)
{
    // One commitment on each extra-budgetary line, liquidated and paid.
    for (int ficha : {2, 3, 4}) {
        empenho(ficha, 100 + ficha, ficha, d(2023, 11, 5), "300.00",
                {{"ANO_RESTO", t("2023")}, {"CATEC_ANT", t("3.3.90.30.00")}});
        liquidacao(ficha, 1, ficha, d(2024, 1, 20), "300.00");
        pagamento(ficha, ficha, 100 + ficha, 1, ficha, d(2024, 1, 25), "300.00", 1);
    }
    // Takes the last three of the 13 digits of a commitment number that starts at column de. The
    // number starts at column 45 in EMPENHO and at column 1 in the other two files.
    auto numeros = [](const QStringList &linhas, int de) {
        QStringList r;
        for (const QString &l : linhas)
            r << col(l, de + 10, de + 12);
        return r;
    };
    // Number 104, on account 2188, appears in none of the three files, and 103, on account 3212,
    // is missing from LIQUIDAC only.
    EXPECT_EQ(numeros(empenhos(), 45), (QStringList{"102", "103"}));
    EXPECT_EQ(numeros(liquidacoes(), 1), (QStringList{"102"})); // only processed payables are liquidated here
    EXPECT_EQ(numeros(pagamentos(), 1), (QStringList{"102", "103"}));
}

TEST_F(EmpenhoPADTest, RemainingPayablesTakeTheEarlierYearsClassification)
{
    unidade("010502", "05");
    empenho(1, 77, 1, d(2022, 8, 1), "500.00",
            {{"ANO_RESTO", t("2022")}, {"CODLO_ANT", t("010502")}, {"CFPRO_ANT", t("10.301.0010.1005")},
             {"CATEC_ANT", t("3.1.90.11.00")}, {"DESDOBRO", t("99")}, {"BALCO_CREDITO", t("2132101000000")}});
    // A blank remaining-payable year is no year: the commitment's date gives it.
    empenho(2, 78, 1, d(2024, 1, 8), "80.00", {{"ANO_RESTO", t("    ")}, {"CODLO_ANT", t("  ")}});
    for (int pk : {1, 2}) {
        liquidacao(pk, 1, pk, d(2024, 2, 1), pk == 1 ? "500.00" : "80.00");
        pagamento(pk, pk, pk == 1 ? 77 : 78, 1, pk, d(2024, 2, 5), pk == 1 ? "500.00" : "80.00", 1);
    }

    const QStringList e = empenhos();
    ASSERT_EQ(e.size(), 2);
    // Read in pieces this is organ 05, unit 02, function 10, subfunction 301, programme 0010,
    // three zeros, project 01005 and the item 319011 padded to 15 columns. The 319011 also gives
    // the F in column 710.
    EXPECT_EQ(col(e[0], 1, 36), QStringLiteral("050210301001000001005031901100000000"));
    EXPECT_EQ(col(e[0], 710, 710), QStringLiteral("F"));
    EXPECT_EQ(col(e[0], 45, 57), QStringLiteral("0002022000077"));
    // The second commitment has only blanks in CODLO_ANT, which count as no earlier unit, so organ
    // and unit come from the budget line.
    EXPECT_EQ(col(e[1], 1, 4), QStringLiteral("0201"));
    EXPECT_EQ(col(e[1], 45, 57), QStringLiteral("0002024000078"));

    const QStringList l = liquidacoes();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[0], 1, 13), QStringLiteral("0002022000077"));
    EXPECT_EQ(col(l[1], 1, 13), QStringLiteral("0002024000078"));

    const QStringList p = pagamentos();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(col(p[0], 1, 13), QStringLiteral("0002022000077"));
    // The payment takes its debit account from the BALCO_CREDITO of the commitment, padded with
    // zeros to 20 columns.
    EXPECT_EQ(col(p[0], 206, 225), QStringLiteral("00000002132101000000"));
    EXPECT_EQ(col(p[1], 1, 13), QStringLiteral("0002024000078"));
}

TEST_F(EmpenhoPADTest, LiquidationLineWithContractsAndInvoices)
{
    insere("CONTRATOS", {{"CODIGO", t("0007/2024")}, {"CONTRATONUM", t("7/2024\r\nA")}, {"ANO", t("2024")},
                         {"INSTRUMENTO", t("C")}});
    // The four commitments cover the contract flag: a registered contract, none on a service item,
    // none on a personnel item, and a contract number with no row in CONTRATOS. CATEC is what
    // separates the second from the third.
    empenho(1, 10, 1, d(2024, 1, 5), "900.00", {{"CONTRATO", t("0007/2024")}, {"CATEC", t("3.3.90.39.00")}});
    empenho(2, 11, 1, d(2024, 1, 5), "100.00", {{"CATEC", t("3.3.90.39.00")}});
    empenho(3, 12, 1, d(2024, 1, 5), "100.00", {{"CATEC", t("3.1.90.11.00")}});
    empenho(4, 13, 1, d(2024, 1, 5), "100.00", {{"CONTRATO", t("0099/2024")}}); // contract not registered
    liquidacao(1, 1, 1, d(2024, 2, 10), "400.00",
               {{"VALOR_ANULADO", v("25.50")}, {"PRODU", t("MEDIÇÃO 1\tOBRA\r\nPRAÇA")}});
    liquidacao(2, 1, 2, d(2024, 2, 11), "100.00");
    // Nothing is left of this liquidation once its annulment is taken off, so it gets no line. The
    // only line of number 12 is therefore liquidation 2.
    liquidacao(3, 1, 3, d(2024, 2, 12), "100.00", {{"VALOR_ANULADO", v("100.00")}}); // annulled in full
    liquidacao(3, 2, 4, d(2024, 2, 13), "60.00");
    liquidacao(4, 1, 5, d(2024, 2, 14), "100.00");
    liquidacao(2, 2, 6, d(2024, 4, 1), "1.00"); // after the period
    insere("NOTA", {{"CODIGO", n(1)}, {"PKEMP", n(1)}, {"NUMSUB", n(1)}, {"NOTA", t("4521")}, {"SERIE", t("A1")}});
    insere("NOTA", {{"CODIGO", n(2)}, {"PKEMP", n(4)}, {"NUMSUB", n(1)}, {"NOTA", t("11")}, {"SERIE", t("1")}});
    insere("NOTA", {{"CODIGO", n(3)}, {"PKEMP", n(4)}, {"NUMSUB", n(1)}, {"NOTA", t("12")}, {"SERIE", t("1")}});

    // The two expressions are the ones ParametrosPAD::de chooses between. By code only the first
    // four characters, 0007, are used; by contract number the slash is dropped for the numeric
    // field, so 7/2024 becomes 72024, and kept in the text field beside it.
    for (const bool porCodigo : {false, true}) {
        test::ContextoDeTeste c = ctx;
        c.parametros.CampoContrato = porCodigo ? QStringLiteral("SUBSTRING(CTR.CODIGO FROM 1 FOR 4)")
                                               : QStringLiteral("CTR.CONTRATONUM");
        const QStringList l = liquidacoes(c);
        // Numbers 10, 11 and 12 give one line each and number 13 gives two. The April liquidation
        // and the one annulled in full give none.
        ASSERT_EQ(l.size(), 5); // two invoices give two lines
        const QString &k = l[0];
        EXPECT_EQ(col(k, 1, 13), QStringLiteral("0002024000010"));
        EXPECT_EQ(col(k, 14, 33), QStringLiteral("00000000000000000001"));
        EXPECT_EQ(col(k, 34, 41), QStringLiteral("10022024"));
        // 400.00 less the 25.50 annulled is 374.50.
        EXPECT_EQ(col(k, 42, 55), QStringLiteral("0000000037450+")); // net of its annulment
        EXPECT_EQ(col(k, 56, 220), QString(165, ' '));
        EXPECT_EQ(col(k, 221, 250), QString(30, '0'));
        // In the description a tab becomes one blank, and a carriage return with its line feed
        // also becomes one. In the contract number below, the same pair leaves two blanks.
        EXPECT_EQ(col(k, 251, 271), QStringLiteral("MEDICAO 1 OBRA PRACA "));
        EXPECT_EQ(col(k, 651, 651), QStringLiteral("S"));
        EXPECT_EQ(col(k, 652, 671), porCodigo ? QStringLiteral("00000000000000000007")
                                              : QStringLiteral("00000000000000072024"));
        EXPECT_EQ(col(k, 672, 691), porCodigo ? QStringLiteral("0007                ")
                                              : QStringLiteral("7/2024  A           "));
        // In order: contract year 2024, S for an invoice, its number in nine digits, the series in
        // three columns and the contract's INSTRUMENTO. Without a contract the last column is X,
        // as the next lines show.
        EXPECT_EQ(col(k, 692, 709), QStringLiteral("2024S000004521A1 C"));
        // No contract: "N" outside personnel, "X" for personnel; no invoice.
        EXPECT_EQ(col(l[1], 651, 651), QStringLiteral("N"));
        EXPECT_EQ(col(l[1], 652, 709), QString(20, '0') + QString(20, ' ') + QStringLiteral("0000N000000000   X"));
        EXPECT_EQ(col(l[1], 251, 650), QStringLiteral("NADA INFORMADO") + QString(386, ' '));
        EXPECT_EQ(col(l[2], 1, 33), QStringLiteral("0002024000012") + QStringLiteral("00000000000000000002"));
        EXPECT_EQ(col(l[2], 651, 651), QStringLiteral("X"));
        // A contract the register does not know: its number and year are zeros.
        EXPECT_EQ(col(l[3], 651, 695), QStringLiteral("S") + QString(20, '0') + QStringLiteral("0000") +
                                           QString(16, ' ') + QStringLiteral("0000"));
        EXPECT_EQ(col(l[3], 696, 709), QStringLiteral("S000000011") + QStringLiteral("1  X"));
        EXPECT_EQ(col(l[4], 696, 705), QStringLiteral("S000000012"));
    }
}

// A liquidation with two invoices is written once per invoice, each line with
// the whole amount; the run must be refused exactly when the file would take
// it, whatever its budget line's resource link: where resources go by source
// the link codes are null and find no VINCODIGO row.
TEST_F(EmpenhoPADTest, LiquidationWithTwoInvoicesRefusesTheRunWheneverTheFileTakesIt)
{
    // Inserted directly because the ficha helper always fills the link codes, and this case needs
    // them null.
    insere("DESDIS", {{"FICHA", n(8)}, {"EMPRESA", n(1)}, {"PODER", n(1)}, {"ORGAO", t("02")}, {"UNIDADE", t("01")},
                      {"FONCODIGO", t("0040")}, {"VINGRUPO", nulo}, {"VINCODIGO", nulo}, {"EXTRA", t("N")},
                      {"BALCO", t("3323901000000")}});
    // The escrita flag serves both checks, the number of lines and the refusal, so a case in which
    // the generator and the validation disagree must fail. The last three cases keep the two
    // invoices but change something that leaves the liquidation out of the file.
    const struct {
        const char *caso;
        int ficha;
        qint64 credor;
        bool escrita; // LIQUIDAC writes it (then twice) and the run is refused
    } casos[] = {
        {"null link codes", 8, 10, true},
        {"link codes that find no VINCODIGO row", 1, 10, true},
        {"extra-budgetary line of account 3211", 2, 10, true},
        {"extra-budgetary line of account 3212", 3, 10, false},
        {"budget line of another entity", 7, 10, false},
        {"creditor not registered", 8, 99, false},
    };
    const QString achado = QStringLiteral("ERRO: Empenho/Liquidação: 42/1 com mais de uma nota informada.");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Every case uses the same keys again, so the rows of the one before must go, from the
        // invoices back to the commitment.
        for (const char *tabela : {"NOTA", "DESSUB", "DESPES"})
            dm->Conexao().executa(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        empenho(1, 42, c.ficha, d(2024, 1, 5), "500.00", {{"CODIF", n(c.credor)}});
        liquidacao(1, 1, 1, d(2024, 2, 10), "500.00");
        insere("NOTA", {{"CODIGO", n(1)}, {"PKEMP", n(1)}, {"NUMSUB", n(1)}, {"NOTA", t("101")}, {"SERIE", t("1")}});
        insere("NOTA", {{"CODIGO", n(2)}, {"PKEMP", n(1)}, {"NUMSUB", n(1)}, {"NOTA", t("102")}, {"SERIE", t("1")}});

        // The generator is called directly, without the validation, to see what it would write.
        // Two lines of 500.00 would report 1000.00 for a single liquidation, which is why the run
        // has to be refused.
        const QStringList l = liquidacoes();
        ASSERT_EQ(l.size(), c.escrita ? 2 : 0);
        for (const QString &linha : l)
            EXPECT_EQ(col(linha, 42, 55), QStringLiteral("0000000050000+"));

        // The validaMarco helper cannot be used here, since it records a failure when the run is
        // refused.
        PedidoPAD p;
        p.empresa = QStringLiteral("1");
        p.mes = 3;
        p.raiz = saida.path();
        p.itens = {QStringLiteral("LIQUIDAC")};
        const ValidacaoPAD v = exp->valida(p);
        EXPECT_EQ(v.recusado, c.escrita);
        // 42/1 is the commitment number and the liquidation's NUMSUB. The list of messages ends
        // with an empty entry, which is part of the expected value.
        EXPECT_EQ(v.mErro, c.escrita ? (QStringList{achado, QString()}) : QStringList())
            << v.mErro.join('|').toStdString();
    }
}

// Liquidation rows that agree on every column but the amount are one line
// with the sum; descriptions equal but for trailing blanks are equal, a
// different description is a line of its own, and within one number, date
// and invoice the lines go by description.
TEST_F(EmpenhoPADTest, LiquidationRowsAlikeButForTheAmountAreOneLine)
{
    // Four commitments share number 30, so their liquidations can agree in every column that is
    // written although their keys differ.
    for (int pkemp = 1; pkemp <= 4; ++pkemp)
        empenho(pkemp, 30, 1, d(2024, 1, 5), "500.00");
    liquidacao(1, 1, 1, d(2024, 2, 10), "100.00", {{"PRODU", t("PARCELA")}});
    liquidacao(2, 1, 2, d(2024, 2, 10), "40.00", {{"PRODU", t("PARCELA  ")}});
    liquidacao(3, 1, 3, d(2024, 2, 10), "7.00", {{"PRODU", t("OUTRA")}});
    liquidacao(4, 1, 4, d(2024, 2, 10), "3.00", {{"PRODU", t("PARCELA")}});
    liquidacao(4, 2, 5, d(2024, 2, 11), "1.00", {{"PRODU", t("PARCELA")}});

    const QStringList l = liquidacoes();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(col(l[0], 1, 55), QStringLiteral("0002024000030") + QStringLiteral("00000000000000000001") +
                                    QStringLiteral("10022024") + QStringLiteral("0000000000700+"));
    EXPECT_EQ(col(l[0], 251, 256), QStringLiteral("OUTRA "));
    // 100.00, 40.00 and 3.00 make 143.00. The 40.00 joins them despite its trailing blanks, while
    // OUTRA with 7.00 stays apart and comes first by description, and the liquidation of the 11th
    // has its own number and date.
    EXPECT_EQ(col(l[1], 34, 55), QStringLiteral("10022024") + QStringLiteral("0000000014300+"));
    EXPECT_EQ(col(l[1], 251, 258), QStringLiteral("PARCELA "));
    EXPECT_EQ(col(l[2], 14, 55), QStringLiteral("00000000000000000002") + QStringLiteral("11022024") +
                                     QStringLiteral("0000000000100+"));
}

TEST_F(EmpenhoPADTest, LiquidationsOfAGroupGoByEntityThenNumber)
{
    empenho(1, 9, 1, d(2024, 1, 5), "100.00");
    empenho(2, 5, 5, d(2024, 1, 5), "100.00", {{"EMPRESA", n(2)}});
    empenho(3, 7, 5, d(2024, 1, 5), "100.00", {{"EMPRESA", n(2)}});
    empenho(4, 8, 1, d(2024, 1, 5), "100.00");
    // Each amount equals the commitment's key, so that the lines can be told apart below. The
    // temporary byte array lives until the end of the call, which keeps the pointer from constData
    // valid for that long.
    for (int pkemp = 1; pkemp <= 4; ++pkemp)
        liquidacao(pkemp, 1, pkemp, d(2024, 2, 1), QByteArray::number(pkemp).append(".00").constData());

    test::ContextoDeTeste c = ctx;
    // The entities are listed in reverse on purpose: entity 1, with numbers 8 and 9, must still
    // come before entity 2, with 5 and 7.
    c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({2, 1});
    // Also on a database without the index of the numbers.
    for (const bool comIndice : {true, false}) {
        if (!comIndice)
            semIndiceDosNumeros();
        const QStringList l = liquidacoes(c);
        ASSERT_EQ(l.size(), 4);
        const char *esperado[][2] = {{"0002024000008", "0000000000400+"}, {"0002024000009", "0000000000100+"},
                                     {"0002024000005", "0000000000200+"}, {"0002024000007", "0000000000300+"}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(col(l[i], 1, 13), QString::fromLatin1(esperado[i][0])) << i << comIndice;
            EXPECT_EQ(col(l[i], 42, 55), QString::fromLatin1(esperado[i][1])) << i << comIndice;
        }
    }
}

TEST_F(EmpenhoPADTest, PaymentLineSplitOverAccounts)
{
    empenho(1, 20, 1, d(2024, 1, 5), "1000.00",
            {{"BALCO_CREDITO", t("2131101000000")}, {"PRODU", t("OBRA\r\nDA ESCOLA")}});
    // This account starts with 1 and not with 2, which makes the payment fall back to the default
    // debit account.
    empenho(2, 21, 1, d(2024, 1, 6), "50.00", {{"BALCO_CREDITO", t("1131101000000")}});
    liquidacao(1, 1, 31, d(2024, 1, 10), "1000.00");
    pagamento(1, 1, 20, 1, 9, d(2024, 1, 12), "600.00", 1);
    // Shares order, date and liquidation with the payment before it and differs in account and
    // amount. Each account gets a line of its own, and the two are not added together.
    pagamento(2, 1, 20, 1, 9, d(2024, 1, 12), "400.00", 2);
    pagamento(3, 1, 20, 1, 9, d(2024, 1, 15), "-400.00", 2); // returned by the bank
    pagamento(4, 2, 21, 0, 10, d(2024, 1, 16), "50.00", 1);   // no liquidation behind it
    pagamento(5, 2, 21, 0, 11, d(2024, 4, 16), "50.00", 1);   // after the period

    const QStringList p = pagamentos();
    ASSERT_EQ(p.size(), 4);
    const QString &a = p[0];
    EXPECT_EQ(col(a, 1, 13), QStringLiteral("0002024000020"));
    EXPECT_EQ(col(a, 14, 33), QStringLiteral("00000000000000000009"));
    EXPECT_EQ(col(a, 34, 41), QStringLiteral("12012024"));
    EXPECT_EQ(col(a, 42, 55), QStringLiteral("0000000060000+"));
    EXPECT_EQ(col(a, 56, 205), QString(150, ' '));
    // Two accounts of 20 columns, each followed by organ and unit 0201: first the debit account of
    // the commitment, then the BALCO_TCE of the account that paid.
    EXPECT_EQ(col(a, 206, 253), QStringLiteral("00000002131101000000") + QStringLiteral("0201") +
                                    QStringLiteral("00000001111119010000") + QStringLiteral("0201"));
    EXPECT_EQ(col(a, 254, 269), QStringLiteral("OBRA DA ESCOLA  "));
    // This is the NUMLIQ 31 of the liquidation, which the payment reaches through its commitment
    // and NUMSUB 1.
    EXPECT_EQ(col(a, 654, 673), QStringLiteral("00000000000000000031"));
    EXPECT_EQ(col(p[1], 42, 55), QStringLiteral("0000000040000+"));
    EXPECT_EQ(col(p[1], 230, 249), QStringLiteral("00000001111119020000"));
    EXPECT_EQ(col(p[2], 42, 55), QStringLiteral("0000000040000-"));
    // A debit account outside the liabilities falls back to the default; no liquidation gives number 1.
    EXPECT_EQ(col(p[3], 206, 225), QStringLiteral("00000000000213110100"));
    EXPECT_EQ(col(p[3], 654, 673), QStringLiteral("00000000000000000001"));
}

// A group's payments go by entity, then by the payment's own commitment
// number (which need not be its commitment's), then by liquidation number,
// payment order, date and the payment's key.
TEST_F(EmpenhoPADTest, PaymentsOfAGroupGoByEntityNumberLiquidationAndOrder)
{
    empenho(1, 9, 1, d(2024, 1, 5), "100.00");
    empenho(2, 5, 5, d(2024, 1, 5), "100.00", {{"EMPRESA", n(2)}});
    empenho(3, 7, 5, d(2024, 1, 5), "100.00", {{"EMPRESA", n(2)}});
    empenho(4, 8, 1, d(2024, 1, 5), "100.00");
    empenho(5, 8, 5, d(2024, 1, 5), "100.00", {{"EMPRESA", n(2)}});
    // NUMSUB and NUMLIQ run in opposite directions here: NUMSUB 2 has the lower number, 10. An
    // order by NUMSUB would put the 1.00 payment first among those of number 8.
    liquidacao(4, 1, 20, d(2024, 1, 20), "50.00");
    liquidacao(4, 2, 10, d(2024, 1, 21), "50.00");
    // codigo, pkemp, own number, numsub, payment order, date, amount
    pagamento(10, 4, 8, 1, 1, d(2024, 2, 1), "1.00", 1);
    pagamento(11, 4, 8, 2, 5, d(2024, 2, 2), "2.00", 1);
    pagamento(12, 4, 8, 2, 4, d(2024, 2, 3), "3.00", 1);
    // Key 14 is inserted before key 13 with the same liquidation, order and date, so only an order
    // by key puts 5.00 ahead of 4.00.
    pagamento(14, 4, 8, 2, 4, d(2024, 2, 3), "4.00", 1);
    pagamento(13, 4, 8, 2, 4, d(2024, 2, 3), "5.00", 1);
    pagamento(15, 4, 8, 2, 4, d(2024, 2, 1), "6.00", 1);
    pagamento(16, 1, 9, 0, 1, d(2024, 2, 1), "7.00", 1);
    // The payment's own number is 3 while its commitment's is 9. It must be printed and sorted as
    // 3, which makes it the first line.
    pagamento(17, 1, 3, 0, 1, d(2024, 2, 1), "8.00", 1);
    pagamento(18, 3, 7, 0, 1, d(2024, 2, 1), "9.00", 1);
    pagamento(19, 2, 5, 0, 1, d(2024, 2, 1), "10.00", 1);
    pagamento(20, 5, 8, 0, 1, d(2024, 2, 1), "11.00", 1);

    test::ContextoDeTeste c = ctx;
    c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({2, 1});
    c.TIPO_ENTIDADE = 8;
    // Also on a database without the indexes of the numbers.
    for (const bool comIndice : {true, false}) {
        if (!comIndice)
            semIndiceDosNumeros();
        const QStringList l = pagamentos(c);
        // Within number 8 of entity 1, liquidation 10 comes first: order 4 by date gives 6.00,
        // then 3.00, 5.00 and 4.00 by key, and order 5 gives 2.00. Liquidation 20 follows with
        // 1.00. Number 8 of entity 2 comes last of all.
        const char *esperado[][2] = {
            {"0002024000003", "0000000000800+"}, {"0002024000008", "0000000000600+"},
            {"0002024000008", "0000000000300+"}, {"0002024000008", "0000000000500+"},
            {"0002024000008", "0000000000400+"}, {"0002024000008", "0000000000200+"},
            {"0002024000008", "0000000000100+"}, {"0002024000009", "0000000000700+"},
            {"0002024000005", "0000000001000+"}, {"0002024000007", "0000000000900+"},
            {"0002024000008", "0000000001100+"},
        };
        ASSERT_EQ(l.size(), int(std::size(esperado))) << comIndice;
        for (int i = 0; i < l.size(); ++i) {
            EXPECT_EQ(col(l[i], 1, 13), QString::fromLatin1(esperado[i][0])) << i << comIndice;
            EXPECT_EQ(col(l[i], 42, 55), QString::fromLatin1(esperado[i][1])) << i << comIndice;
        }
        // The liquidation number behind the payment, 1 without one.
        EXPECT_EQ(col(l[1], 654, 673), QStringLiteral("00000000000000000010")) << comIndice;
        EXPECT_EQ(col(l[6], 654, 673), QStringLiteral("00000000000000000020")) << comIndice;
        EXPECT_EQ(col(l[0], 654, 673), QStringLiteral("00000000000000000001")) << comIndice;
    }
}

TEST_F(EmpenhoPADTest, ChamberUnitsArePaidApartFromTheExecutive)
{
    // Ficha 1: unit with court code 01; ficha 6: unit without a court code;
    // commitment 3 carries an earlier year's unit that is the chamber's.
    empenho(1, 1, 1, d(2024, 1, 5), "10.00");
    empenho(2, 2, 6, d(2024, 1, 5), "10.00");
    empenho(3, 3, 1, d(2023, 9, 5), "10.00", {{"ANO_RESTO", t("2023")}, {"CODLO_ANT", t("010101")}});
    empenho(4, 4, 5, d(2024, 1, 5), "10.00", {{"EMPRESA", n(2)}});
    for (int pk = 1; pk <= 4; ++pk)
        pagamento(pk, pk, pk, 0, pk, d(2024, 1, 9), "10.00", 1);

    // Column 13 is the last digit of the commitment number, which is enough because this test uses
    // only the numbers 1 to 4.
    auto numeros = [](const QStringList &linhas) {
        QStringList r;
        for (const QString &l : linhas)
            r << col(l, 13, 13);
        return r;
    };
    EXPECT_EQ(numeros(pagamentos()), (QStringList{"1", "2"}));
    // The chamber itself (type 2) writes its own.
    EXPECT_EQ(numeros(pagamentos(contexto(2, 2))), (QStringList{"4"}));
    // An entity of another type keeps every unit.
    EXPECT_EQ(numeros(pagamentos(contexto(1, 8))), (QStringList{"1", "2", "3"}));
}

TEST_F(EmpenhoPADTest, MunicipalNumberThatDoesNotFitIsAFinding)
{
    empenho(1, 42, 1, d(2024, 1, 5), "10.00");
    // Entity 12 needs two digits where the number has room for one, while entity 1 above fits.
    // Only entity 12 may be reported.
    empenho(2, 43, 7, d(2024, 1, 5), "10.00", {{"EMPRESA", n(12)}});
    liquidacao(2, 1, 1, d(2024, 1, 8), "10.00");
    pagamento(1, 2, 43, 1, 1, d(2024, 1, 9), "10.00", 1);
    exportacao::FiltroEmpresa ambas({1, 12});
    test::ContextoDeTeste c = ctx;
    c.FILTRO_EMPRESA = ambas;
    c.parametros.Municipio = QStringLiteral("REDIRADO");

    const QStringList e = empenhos(c);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(col(e[0], 45, 57), QStringLiteral("0002024100042"));
    EXPECT_EQ(col(e[1], 45, 57), QStringLiteral("0002024200043"));
    // The lines are not needed here. The call is made so that its status and its finding are added
    // to those of the commitment file.
    liquidacoes(c);
    pagamentos(c);
    const auto &status = exp->execucao().status();
    // One status for each generator run, since all three went through the same exporter. A single
    // number that does not fit is enough to mark a file as having errors, even when its other
    // records are right.
    ASSERT_EQ(status.size(), 3u);
    for (const auto &s : status)
        EXPECT_EQ(s.estado, EstadoArquivo::ComErro) << s.arquivo.toStdString();
    const auto &achados = exp->execucao().erros().achados();
    ASSERT_EQ(achados.size(), 3u); // one per file and entity
    EXPECT_EQ(achados[0].TIPO, QStringLiteral("EMPENHO_NUMERO"));
    EXPECT_EQ(achados[0].ID, QStringLiteral("UG 12"));
    // The finding quotes the commitment as number and year, since the cut number 0002024200043 no
    // longer shows which entity it belongs to.
    EXPECT_TRUE(achados[0].ERRO.contains(QStringLiteral("43/2024"))) << achados[0].ERRO.toStdString();
    EXPECT_EQ(achados[2].TIPO, QStringLiteral("PAGAMENT_NUMERO"));
}

TEST_F(EmpenhoPADTest, TheRunWritesTheThreeFilesEvenWithoutRows)
{
    const QStringList itens{QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("PAGAMENT")};
    const auto val = validaMarco(itens);
    // The helper only records a refusal. Without stopping here, value() would be called on a
    // context that may not be there.
    ASSERT_FALSE(val.recusado);
    const auto r = exp->GERA_PAD(val.contexto.value(), itens);
    EXPECT_TRUE(r.semGerador.isEmpty());
    EXPECT_EQ(r.mensagem, QStringLiteral("Nenhum Arquivo para Ser Exportado!"));
    QStringList legendas;
    for (const auto &s : exp->execucao().status()) {
        EXPECT_EQ(s.estado, EstadoArquivo::SemDados);
        QFile f(val.contexto.value().caminho(s.arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << s.arquivo.toStdString();
        const QByteArray b = f.readAll();
        // A file without records still has its 118-byte header, a line break of 2 bytes and the
        // closing line of 21, which is FINALIZADOR and a count of ten digits. Nothing follows the
        // closing line, not even a line break.
        EXPECT_EQ(b.size(), 118 + 2 + 21);
        EXPECT_TRUE(b.endsWith("\r\nFINALIZADOR0000000000"));
        legendas << s.arquivo;
    }
    EXPECT_EQ(legendas, (QStringList{"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt"}));
}

// A disk that fills part-way through a file (here in the middle of LIQUIDAC's
// header): the run ends naming the file and the system's reason, that file is
// removed rather than left cut short, the commitment file written before it
// stays whole and the payment file is not begun.
TEST_F(EmpenhoPADTest, AFileThatFailsPartWayIsRemovedAndTheFilesBeforeItStay)
{
    empenho(1, 42, 1, d(2024, 2, 15), "10.00");
    const QStringList itens{QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("PAGAMENT")};
    const auto val = validaMarco(itens);
    ASSERT_FALSE(val.recusado);
    const QString liquidac = val.contexto.value().caminho(QStringLiteral("LIQUIDAC.txt"));
    // The failure is tied to the full path of LIQUIDAC.txt, so the other files are written
    // normally. Stopping at 60 bytes falls inside the 118-byte header, before any record.
    injetaFalhaAoGravar(
        [liquidac](const QString &c) { return c == liquidac ? FalhaAoGravar{60, ENOSPC} : FalhaAoGravar{}; });
    const auto r = exp->GERA_PAD(val.contexto.value(), itens);
    // Clears the injected failure before the first check, because a failed ASSERT leaves the test
    // at once and would carry the failure into later ones.
    injetaFalhaAoGravar({});

    EXPECT_EQ(r.desfecho, exportacao::Desfecho::FalhaGravacao);
    EXPECT_EQ(r.tipo, TipoMensagem::Erro);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível gravar o arquivo LIQUIDAC.txt, que foi apagado; os "
                                         "arquivos gravados antes dele foram mantidos.\n\nNão foi possível gravar o "
                                         "arquivo: ") +
                              liquidac + QLatin1Char('\n') + qorva::test::kSemEspaco);
    const auto &status = exp->execucao().status();
    // The run stops at the file that failed, so PAGAMENT has no status at all.
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].estado, EstadoArquivo::Gerado);
    EXPECT_EQ(status[1].arquivo, QStringLiteral("LIQUIDAC.txt"));
    EXPECT_EQ(status[1].estado, EstadoArquivo::FalhaGravacao);
    EXPECT_TRUE(status[1].falha.contains(liquidac));
    // Looks at the folder itself: neither a shortened LIQUIDAC.txt nor any PAGAMENT.txt may be
    // left there.
    EXPECT_EQ(QDir(val.contexto.value().pastaSaida).entryList(QDir::Files), QStringList{QStringLiteral("EMPENHO.txt")});
    const QStringList l = registrosPAD(val.contexto.value().caminho(QStringLiteral("EMPENHO.txt")), kTamanhoEMPENHO);
    EXPECT_EQ(l.size(), 1);
    EXPECT_TRUE(test::leArquivo(val.contexto.value().caminho(QStringLiteral("EMPENHO.txt"))).endsWith("FINALIZADOR0000000001"));
}

// What the court's file cannot carry. 100,000,000,000.00 has 14 digits in
// cents, one more than the amount field: the run reports it naming the
// record and ends with errors, and the line keeps its width. A name with "|",
// NUL, 0x81 and a tab (as the suite's CHARACTER SET NONE columns hold them)
// comes out with blanks in their place.
TEST_F(EmpenhoPADTest, AmountsTooWideAndUnprintableTextAreNeverWrittenSilently)
{
    // The text is put together by the database, so the NUL, the 0x81 and the tab are stored as raw
    // bytes without passing through a QString on the way in.
    const QString estranho = QStringLiteral("'A|B' || ASCII_CHAR(0) || 'C' || ASCII_CHAR(129) || 'D' || ASCII_CHAR(9) || 'E'");
    dm->Conexao().executa(QStringLiteral("UPDATE TABEMPRESA SET NOME = %1 WHERE EMPRESA = 1").arg(estranho));
    empenho(1, 42, 1, d(2024, 2, 15), "10.00");
    empenho(2, 43, 1, d(2024, 2, 16), "100000000000.00");
    // In cents this is 9999999999999, the largest value that 13 digits hold. It must be written in
    // full and without a finding, so exactly one finding is expected.
    empenho(3, 44, 1, d(2024, 2, 17), "99999999999.99");
    dm->Conexao().executa(QStringLiteral("UPDATE DESPES SET PRODU = %1 WHERE PKEMP = 1").arg(estranho));

    PedidoPAD p;
    p.empresa = QStringLiteral("1");
    p.mes = 3;
    p.raiz = saida.path();
    p.caminhoAnt = saida.path();
    p.itens = QStringList{QStringLiteral("EMPENHO")};
    const auto val = exp->valida(p);
    ASSERT_FALSE(val.recusado) << val.mErro.join('\n').toStdString();
    const auto r = exp->GERA_PAD(val.contexto.value(), p.itens);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    ASSERT_EQ(exp->execucao().status().size(), 1u);
    EXPECT_EQ(exp->execucao().status()[0].estado, EstadoArquivo::ComErro);

    const auto &achados = exp->execucao().erros().achados();
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].SEQ, QStringLiteral("2"));
    EXPECT_EQ(achados[0].TIPO, QStringLiteral("EMPENHO_VALOR"));
    EXPECT_EQ(achados[0].ID, QStringLiteral("Registro 2"));
    EXPECT_TRUE(achados[0].ERRO.contains(QStringLiteral("100000000000,00"))) << achados[0].ERRO.toStdString();
    EXPECT_TRUE(achados[0].ERRO.contains(QStringLiteral("EMPENHO.txt (linha 3)"))) << achados[0].ERRO.toStdString();

    const QString caminho = val.contexto.value().caminho(QStringLiteral("EMPENHO.txt"));
    const QStringList l = registrosPAD(caminho, kTamanhoEMPENHO);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(col(l[0], 66, 78), QStringLiteral("0000000001000"));
    EXPECT_EQ(col(l[1], 66, 78), QStringLiteral("0000000000000")); // the rightmost 13 of 14 digits
    EXPECT_EQ(col(l[2], 66, 78), QStringLiteral("9999999999999")); // just fits
    // The bar is printable and stays. NUL, 0x81 and the tab each become one blank, so the text
    // keeps its length.
    EXPECT_EQ(col(l[0], 305, 314), QStringLiteral("A|B C D E "));

    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    const QByteArray cabecalho = bytes.left(118);
    // The entity's name passes through the header, not through a record, so the same replacement
    // is checked there as well.
    EXPECT_EQ(cabecalho.mid(38, 10), QByteArray("A|B C D E "));
    // Line breaks are the only control bytes allowed, and they are removed before the check, which
    // would otherwise reject them for being below 0x20.
    bytes.replace("\r\n", "");
    for (const char c : bytes) {
        // Where char is signed, accented letters are negative and would fail the comparison with
        // 0x20, so each byte is converted first.
        const auto b = static_cast<unsigned char>(c);
        // Besides the control bytes and 0x7F, the five values 0x81, 0x8D, 0x8F, 0x90 and 0x9D are
        // rejected, as Windows-1252 assigns them no character.
        const bool imprimivel = b >= 0x20 && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
        EXPECT_TRUE(imprimivel) << "byte " << int(b);
    }
}

TEST(ParametrosPAD, SettingsFromTheParameterRow)
{
    // No row: the defaults the generators start from.
    const ParametrosPAD padrao = ParametrosPAD::de(std::nullopt);
    // Having no row is not the same as having a row of blanks. Without a row CampoConta is Conta
    // and CampoContrato is empty, while the blank row below gives ContaContabil and
    // CTR.CONTRATONUM.
    EXPECT_EQ(padrao.FormaRecurso, FormaDoRecurso::Vinculo);
    EXPECT_EQ(padrao.CampoConta, ColunaConta::Conta);
    EXPECT_FALSE(padrao.RelacFicha);
    EXPECT_EQ(padrao.RubZeros, "0");
    EXPECT_TRUE(padrao.Municipio.isEmpty());
    EXPECT_TRUE(padrao.CampoContrato.isEmpty());
    EXPECT_FALSE(padrao.importaDasTabelas);

    // Each setting reacts to one exact letter, and anything else takes the other choice. The last
    // row shows that case counts: a lower-case r, s, c or n has the same effect as a blank.
    const struct {
        const char *siapc, *ctaDisp, *relac, *contrato, *forma;
        FormaDoRecurso formaRecurso;
        ColunaConta campoConta;
        bool relacFicha;
        const char *campoContrato;
        bool importaDasTabelas;
    } casos[] = {
        {"F", "R", "S", "C", "N", FormaDoRecurso::Fonte, ColunaConta::Conta, true, "SUBSTRING(CTR.CODIGO FROM 1 FOR 4)",
         true},
        {"V", "C", "N", "N", "A", FormaDoRecurso::Vinculo, ColunaConta::ContaContabil, false, "CTR.CONTRATONUM", false},
        {"", "", "", "", "", FormaDoRecurso::Vinculo, ColunaConta::ContaContabil, false, "CTR.CONTRATONUM", false},
        {"X", "r", "s", "c", "n", FormaDoRecurso::Vinculo, ColunaConta::ContaContabil, false, "CTR.CONTRATONUM", false},
    };
    for (const auto &c : casos) {
        exportacao::LinhaParametros l;
        l.SIAPC = QString::fromLatin1(c.siapc);
        l.CTA_DISP = QString::fromLatin1(c.ctaDisp);
        l.CAD_RELAC_FICHA = QString::fromLatin1(c.relac);
        l.CONTRATO_PAD = QString::fromLatin1(c.contrato);
        // Differs from the default of a single 0, so the check below proves that the text of the
        // row is taken over as it stands.
        l.RUBZEROS = QStringLiteral("000");
        l.MUNICIPIO = QStringLiteral("REDIRADO");
        l.FORMA_IMPORTA_ARQAUX = QString::fromLatin1(c.forma);
        l.PATH_ARQUIVO_EXEC_UG = QStringLiteral("C:\\PAD\\");
        const ParametrosPAD p = ParametrosPAD::de(l);
        const std::string caso =
            std::string(c.siapc) + "/" + c.ctaDisp + "/" + c.relac + "/" + c.contrato + "/" + c.forma;
        EXPECT_EQ(p.FormaRecurso, c.formaRecurso) << caso;
        EXPECT_EQ(p.CampoConta, c.campoConta) << caso;
        EXPECT_EQ(p.RelacFicha, c.relacFicha) << caso;
        EXPECT_EQ(p.CampoContrato, QString::fromLatin1(c.campoContrato)) << caso;
        EXPECT_EQ(p.RubZeros, "000");
        EXPECT_EQ(p.Municipio, "REDIRADO");
        EXPECT_EQ(p.importaDasTabelas, c.importaDasTabelas) << caso;
        EXPECT_EQ(p.PATH_ARQUIVO_EXEC_UG, "C:\\PAD\\");
    }
}
