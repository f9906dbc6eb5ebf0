// The expenditure balance and decree files over small fixtures.

#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeradoresDespesa.h"
#include "GeradoresTabelas.h"
#include "Fixture.h"
#include "FixturePAD.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::EstadoArquivo;

namespace {

// Amounts in the files are unsigned cents padded on the left to 13 digits, so cents(2010) gives
// "0000000002010", which stands for 20.10. A number longer than 13 digits would come back whole,
// not cut.
QString cents(qint64 c) { return QString::number(c).rightJustified(13, QLatin1Char('0')); }

// Each test starts with its own Tdm and exporter and fills the tables it needs through the insert
// helpers. It then runs a generator and reads the written file back by column. The helpers supply
// complete default rows, so a test names just the columns that matter to its case.
class DespesaPADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The exporter is built on *dm, so the data module has to exist first. Findings go to the
        // directory erros, apart from the generated files in saida.
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ctx = contexto({1});
    }

    // Builds by hand the context that the last test gets from valida, so that a generator can be
    // run without a request. The list must hold at least one entity, since front() is read from
    // it. The first one names the scope, while the whole list becomes the filter.
    test::ContextoDeTeste contexto(std::vector<int> empresas) const
    {
        test::ContextoDeTeste c;
        c.escopo = {exportacao::TipoEscopo::Entidade, empresas.front()};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        // The list is moved away here, so the scope line above, which reads its first element, has
        // to stay before this one.
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(std::move(empresas));
        c.TIPO_ENTIDADE = 1;
        c.ano = 2024;
        c.mes = 3;
        // The period is March, yet the balance tests expect movements dated January and February
        // to count as well. For those figures the date that cuts is DtFim: a commitment of 31
        // March counts, one of 2 April does not.
        c.DtIni = QDate(2024, 3, 1);
        c.DtFim = QDate(2024, 3, 31);
        c.pastaSaida = saida.path();
        return c;
    }

    // Inserts a row: the defaults given, then the extra columns over them.
    void insere(const char *tabela, std::map<std::string, db::Valor> c, const Colunas &extra)
    {
        test::insere(dm->Conexao(), tabela, std::move(c), extra);
    }
    // A budget line of entity 1: 02.01 04.122.0001.2001 3.3.90.39, resource
    // 0040 (link 002/040), complement 0000, ordinary credit.
    void ficha(int ficha, const Colunas &extra = {})
    {
        // The defaults give the written key 02 01 04 122 0001 000 02001 339039 2040. The last
        // group comes from VINGRUPO and VINCODIGO, or is FONCODIGO, "0040", when the source form
        // is asked for. Two calls that differ only in FICHA therefore share one classification,
        // which several tests rely on to see lines merged.
        insere("DESDIS",
               {{"FICHA", n(ficha)}, {"EMPRESA", n(1)}, {"PODER", n(1)}, {"ORGAO", t("02")}, {"UNIDADE", t("01")},
                {"FUNCAO", t("04")}, {"SUBFUNCAO", t("122")}, {"PROGRAMA", t("0001")}, {"PROJATIV", t("2001")},
                {"CATEGORIA", t("3")}, {"GRUPO", t("3")}, {"MODALIDADE", t("90")}, {"ELEMENTO", t("39")},
                {"FONCODIGO", t("0040")}, {"VINGRUPO", t("002")}, {"VINCODIGO", t("040")}, {"FONRO", t("0000")},
                {"DOTAC", v("0")}, {"ALTDO", v("0")}, {"EXTRA", t("N")}, {"CREDITO", t("OR")}},
               extra);
    }
    // The row has no FONRO, CATEC or ANO_RESTO unless extra brings them. Without FONRO the
    // commitment falls under the complement of its budget line; with ANO_RESTO it is a commitment
    // of an earlier year.
    void empenho(int pkemp, int ficha, const db::Valor &data, const char *valor, const Colunas &extra = {})
    {
        insere("DESPES",
               {{"PKEMP", n(pkemp)}, {"NEMPG", n(pkemp)}, {"EMPRESA", n(1)}, {"FICHA", n(ficha)}, {"DATAE", data},
                {"VADEM", v(valor)}, {"REFORCO", t("N")}},
               extra);
    }
    // The row names no budget line and no entity, only PKEMP, so a liquidation reaches its record
    // in the balance through its commitment.
    void liquidacao(int pkemp, int numsub, const db::Valor &data, const char *valor)
    {
        // NUMLIQ is derived from the two keys: commitment 11 with sub-number 2 gives 112. It stays
        // distinct as long as sub-numbers are below 10.
        insere("DESSUB", {{"PKEMP", n(pkemp)}, {"NUMSUB", n(numsub)}, {"NUMLIQ", n(pkemp * 10 + numsub)},
                          {"DATAE", data}, {"VALOR", v(valor)}}, {});
    }
    void pagamento(int pkemp, int numsub, const db::Valor &data, const char *valor)
    {
        // The counter moves before the row is built, so CODIGO and ORDPGSEQ get the same new value
        // and repeated calls with equal arguments still insert separate rows.
        ++rateio;
        insere("RATEIO_PAGAMENTO", {{"CODIGO", n(rateio)}, {"PKEMP", n(pkemp)}, {"NEMPG", n(pkemp)},
                                    {"NUMSUB", n(numsub)}, {"ORDPGSEQ", n(rateio)}, {"DTLAN", data},
                                    {"VALOR", v(valor)}, {"CONTA", n(1)}, {"EMPRESA", n(1)}}, {});
    }
    // A decree row holds no entity. Whether its changes belong to the scope is seen only from the
    // budget line each change points to.
    void decreto(int numero, const db::Valor &lei, const db::Valor &dtlei, const db::Valor &dtlan,
                 const db::Valor &origem)
    {
        insere("CADDECRETO", {{"DECRETO", n(numero)}, {"LEI", lei}, {"DTLEI", dtlei}, {"DTLAN", dtlan},
                              {"ORIGEM", origem}}, {});
    }
    // The sign of valor and the pair ie and tipoAnula choose the column. In the balance, ie 9 is a
    // transfer, in or out by its sign, and ie 1 with tipoAnula "4" and a negative value is a
    // reduction. A null decreto is enough for the balance tests.
    void alteracao(const db::Valor &decreto, int ficha, const db::Valor &data, int ie, const db::Valor &tipoAnula,
                   const char *valor)
    {
        insere("DESALD", {{"CODIGO", n(++desald)}, {"DECRETO", decreto}, {"FICHA", n(ficha)}, {"DTLAN", data},
                          {"IE", n(ie)}, {"TIPOANULA", tipoAnula}, {"VALOR", v(valor)}}, {});
    }

    // Writes one file and answers its record lines; checks the frame around
    // them and the length of every line.
    QStringList gera(void (*gerador)(const ContextoPAD &, ServicosPAD &), const QString &arquivo, int tamanho,
                     const ContextoPAD &c)
    {
        // The generator is called directly, without GERA_PAD, so only this one file is produced.
        // Calling it again in the same test replaces the file, which lets a test change the
        // context or the data and read the result afresh.
        gerador(c, exp->servicos());
        return registrosPAD(c.caminho(arquivo), tamanho);
    }
    QStringList balDesp(const ContextoPAD &c) { return gera(BAL_DESP, QStringLiteral("BAL_DESP.txt"), kTamanhoBAL_DESP, c); }
    QStringList balDesp() { return balDesp(ctx); }
    QStringList decretos() { return gera(DECRETO, QStringLiteral("DECRETO.txt"), kTamanhoDECRETO, ctx); }

    // The nine movement columns of a BAL_DESP line, in cents, in file order:
    // additions, special, extraordinary, reductions, transfers in and out,
    // committed, liquidated, paid.
    static std::vector<qint64> movimentos(const QString &l)
    {
        std::vector<qint64> r;
        // Nine fields of 13 digits start at columns 58, 71 and so on up to 162, the last one
        // ending at 174. Text that is not a number would be read as 0 by toLongLong, so a shifted
        // layout shows up as wrong amounts.
        for (int de = 58; de <= 162; de += 13)
            r.push_back(col(l, de, de + 12).toLongLong());
        return r;
    }

    // Members are destroyed in reverse order: the exporter goes before the Tdm it was built on,
    // and both go before the temporary directories are removed. Keep dm above exp and the
    // directories above both.
    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
    int rateio = 0;
    int desald = 0;
};

} // namespace

// --- BAL_DESP ----------------------------------------------------------------

TEST_F(DespesaPADTest, BudgetLineWithoutMovementCarriesItsKeyAndAllotment)
{
    // The three-digit organ checks two things at once: it sorts as the text "101", after "02", but
    // only its last two digits fit the field.
    ficha(1, {{"ORGAO", t("101")}, {"DOTAC", v("1500.00")}});
    // No credit-kind or extra flag and no complement: still an ordinary line.
    ficha(2, {{"CATEGORIA", t("4")}, {"GRUPO", t("4")}, {"ELEMENTO", t("52")}, {"PROJATIV", t("1005")},
              {"FONRO", nulo}, {"EXTRA", nulo}, {"CREDITO", nulo}, {"DOTAC", v("20.10")}});
    ficha(3, {{"EXTRA", t("S")}, {"DOTAC", v("99.00")}});  // extra-budgetary: not in the balance
    ficha(4, {{"EMPRESA", n(2)}, {"DOTAC", v("99.00")}}); // another entity

    const QStringList l = balDesp();
    ASSERT_EQ(l.size(), 2);
    // Ordered by key: organ "02" before "101", which is written "01".
    EXPECT_EQ(col(l[0], 1, 31), QStringLiteral("0201041220001000010054490522040"));
    EXPECT_EQ(col(l[0], 32, 44), cents(2010));
    EXPECT_EQ(col(l[0], 214, 217), QStringLiteral("0000"));
    EXPECT_EQ(col(l[1], 1, 31), QStringLiteral("0101041220001000020013390392040"));
    EXPECT_EQ(col(l[1], 32, 44), cents(150000));
    // Columns 45 to 213 are 13 amounts of 13 digits, 169 in all: one before the nine movement
    // columns, those nine, and three after them. A line without movement must fill them with
    // zeros, not blanks.
    EXPECT_EQ(col(l[1], 45, 213), QString(169, QLatin1Char('0')));
    EXPECT_EQ(col(l[1], 214, 217), QStringLiteral("0000"));

    // The source form of the resource code.
    test::ContextoDeTeste fonte = ctx;
    // Only the resource field changes with this setting: the default form wrote "2040" from the
    // link 002/040, the source form writes FONCODIGO.
    fonte.parametros.FormaRecurso = FormaDoRecurso::Fonte;
    EXPECT_EQ(col(balDesp(fonte)[1], 28, 31), QStringLiteral("0040"));
}

TEST_F(DespesaPADTest, MovementsByKindPeriodAndComplement)
{
    ficha(1, {{"DOTAC", v("1000.00")}});
    ficha(5, {{"CATEGORIA", t("4")}, {"GRUPO", t("4")}, {"ELEMENTO", t("52")}, {"CREDITO", t("ES")}});
    ficha(6, {{"ELEMENTO", t("30")}, {"CREDITO", t("EX")}});

    empenho(1, 1, d(2024, 1, 10), "100.00", {{"FONRO", nulo}});
    empenho(2, 1, d(2024, 2, 1), "-30.00");                        // an annulment
    empenho(3, 1, d(2024, 2, 2), "50.00", {{"REFORCO", t("S")}});  // a reinforcement counts nowhere
    empenho(4, 1, d(2024, 4, 2), "70.00");                         // after the period
    empenho(5, 1, d(2024, 3, 1), "40.00", {{"FONRO", t("2001")}}); // another complement: a record of its own
    empenho(6, 1, d(2023, 11, 5), "80.00", {{"ANO_RESTO", t("2023")}}); // committed last year
    liquidacao(1, 1, d(2024, 2, 10), "60.00");
    liquidacao(1, 2, d(2024, 4, 10), "5.00");
    liquidacao(3, 1, d(2024, 2, 10), "50.00");
    liquidacao(5, 1, d(2024, 3, 5), "40.00");
    liquidacao(6, 1, d(2024, 1, 15), "80.00");
    pagamento(1, 1, d(2024, 2, 15), "25.00");
    pagamento(1, 1, d(2024, 2, 15), "35.00");
    pagamento(5, 1, d(2024, 3, 10), "40.00");
    pagamento(6, 1, d(2024, 1, 20), "80.00");
    pagamento(6, 1, d(2024, 4, 20), "1.00");

    alteracao(nulo, 1, d(2024, 1, 20), 1, nulo, "300.00");
    alteracao(nulo, 1, d(2024, 1, 20), 2, nulo, "100.00");
    alteracao(nulo, 1, d(2024, 2, 20), 1, t("4"), "-500.00");
    alteracao(nulo, 1, d(2024, 2, 21), 9, nulo, "20.00");
    alteracao(nulo, 1, d(2024, 2, 21), 9, nulo, "-200.00");
    alteracao(nulo, 5, d(2024, 2, 21), 9, nulo, "200.00");
    alteracao(nulo, 1, d(2024, 5, 1), 1, nulo, "1000.00"); // after the period
    alteracao(nulo, 5, d(2024, 3, 2), 1, nulo, "400.00");  // special credit
    alteracao(nulo, 6, d(2024, 3, 3), 3, nulo, "250.00");  // extraordinary credit

    const QStringList l = balDesp();
    ASSERT_EQ(l.size(), 4);
    const struct {
        const char *catec, *complemento;
        qint64 dotac;
        std::vector<qint64> mov;
    } esperado[] = {
        {"339030", "0000", 0, {0, 0, 25000, 0, 0, 0, 0, 0, 0}},
        {"339039", "0000", 100000, {40000, 0, 0, 50000, 2000, 20000, 7000, 14000, 14000}},
        {"339039", "2001", 0, {0, 0, 0, 0, 0, 0, 4000, 4000, 4000}},
        {"449052", "0000", 0, {0, 40000, 0, 0, 20000, 0, 0, 0, 0}},
    };
    for (int i = 0; i < 4; ++i) {
        const auto &e = esperado[i];
        EXPECT_EQ(col(l[i], 22, 27), QString::fromLatin1(e.catec)) << i;
        EXPECT_EQ(col(l[i], 214, 217), QString::fromLatin1(e.complemento)) << i;
        EXPECT_EQ(col(l[i], 32, 44), cents(e.dotac)) << i;
        EXPECT_EQ(movimentos(l[i]), e.mov) << i;
        // The three amounts after the paid column stay at zero even on lines with movement.
        EXPECT_EQ(col(l[i], 175, 213), QString(39, QLatin1Char('0'))) << i;
    }
}

TEST_F(DespesaPADTest, MovementsStayWithinTheScope)
{
    // Entity 2 has a line with the same classification as entity 1's.
    ficha(1, {{"DOTAC", v("100.00")}});
    ficha(2, {{"EMPRESA", n(2)}, {"DOTAC", v("30.00")}});
    empenho(1, 1, d(2024, 1, 10), "10.00");
    empenho(2, 2, d(2024, 1, 10), "7.00", {{"EMPRESA", n(2)}});
    alteracao(nulo, 2, d(2024, 1, 20), 1, nulo, "3.00");

    QStringList l = balDesp();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(col(l[0], 32, 44), cents(10000));
    EXPECT_EQ(movimentos(l[0]), (std::vector<qint64>{0, 0, 0, 0, 0, 0, 1000, 0, 0}));

    // The group of both: one record, the sums of both.
    l = balDesp(contexto({1, 2}));
    // The entity is not part of the key, so equal classifications merge across the group: 100.00 +
    // 30.00 allotted, 10.00 + 7.00 committed, and the 3.00 addition that was outside the narrower
    // scope.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(col(l[0], 32, 44), cents(13000));
    EXPECT_EQ(movimentos(l[0]), (std::vector<qint64>{300, 0, 0, 0, 0, 0, 1700, 0, 0}));
}

TEST_F(DespesaPADTest, ExtraBudgetaryLinesTakeNoExecution)
{
    // Line 3 has line 1's classification but is extra-budgetary: its
    // commitment, liquidation and payment count nowhere. A payment and its
    // annulment add nothing.
    ficha(1, {{"DOTAC", v("50.00")}});
    ficha(3, {{"EXTRA", t("S")}});
    empenho(1, 1, d(2024, 1, 10), "10.00");
    empenho(2, 3, d(2024, 1, 10), "70.00");
    liquidacao(1, 1, d(2024, 1, 12), "10.00");
    liquidacao(2, 1, d(2024, 1, 12), "70.00");
    // Only the sum matters: 4.00 - 4.00 + 6.00 leaves 6.00 paid, below the 10.00 liquidated.
    pagamento(1, 1, d(2024, 1, 15), "4.00");
    pagamento(1, 1, d(2024, 1, 16), "-4.00");
    pagamento(1, 1, d(2024, 1, 17), "6.00");
    pagamento(2, 1, d(2024, 1, 15), "70.00");

    const QStringList l = balDesp();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(col(l[0], 32, 44), cents(5000));
    EXPECT_EQ(movimentos(l[0]), (std::vector<qint64>{0, 0, 0, 0, 0, 0, 1000, 1000, 600}));
}

// A null, "0" and "0000" are all written as four zeros. Records must be joined by the written
// form; joining by the stored text would split a line from its own commitment or count that
// commitment twice.
TEST_F(DespesaPADTest, ComplementsWrittenAlikeAreOneRecord)
{
    // A line without a complement and a commitment that carries "0000"; a
    // line with "0" and a commitment with "0000": each is one record, and
    // the commitment counts once.
    ficha(1, {{"FONRO", nulo}, {"DOTAC", v("10.00")}});
    ficha(2, {{"FONRO", t("0")}, {"DOTAC", v("20.00")}, {"PROJATIV", t("2002")}});
    empenho(1, 1, d(2024, 1, 10), "1.00", {{"FONRO", t("0000")}});
    empenho(2, 2, d(2024, 1, 10), "2.00", {{"FONRO", t("0000")}});

    const QStringList l = balDesp();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[0], 32, 44), cents(1000));
    EXPECT_EQ(movimentos(l[0])[6], 100);
    EXPECT_EQ(col(l[1], 32, 44), cents(2000));
    EXPECT_EQ(movimentos(l[1])[6], 200);
}

TEST_F(DespesaPADTest, KeysThatDifferByALeadingBlankOrANullAreRecordsApart)
{
    // "02 " is the organ "02" (trailing blanks ignored), " 02" is another;
    // a null function is not an empty one. Each key is a record of its own,
    // with its own allotment and commitments.
    ficha(1, {{"DOTAC", v("100.00")}});
    ficha(2, {{"ORGAO", t("02 ")}, {"DOTAC", v("50.00")}});
    ficha(3, {{"ORGAO", t(" 02")}, {"DOTAC", v("200.00")}});
    ficha(4, {{"FUNCAO", nulo}, {"DOTAC", v("7.00")}});
    ficha(5, {{"FUNCAO", t("")}, {"DOTAC", v("8.00")}});
    empenho(1, 3, d(2024, 3, 1), "30.00");
    // The commitment is dated on the last day of the period, which must still count.
    empenho(2, 4, d(2024, 3, 31), "4.00");

    // The allotments of the four expected records differ, so each one identifies its record and
    // the check does not depend on the order of the lines. A new line added here needs an
    // allotment that keeps those sums distinct.
    std::map<qint64, qint64> empenhadoPorDotacao;
    for (const QString &l : balDesp())
        empenhadoPorDotacao[col(l, 32, 44).toLongLong()] = movimentos(l)[6];
    EXPECT_EQ(empenhadoPorDotacao, (std::map<qint64, qint64>{{15000, 0}, {20000, 3000}, {700, 400}, {800, 0}}));
}

// The expected amounts are the same for every block size, so a difference between rounds points to
// a key lost or counted twice at the edge of a block. The gaps in the commitment keys, 14 and 16
// to 19, are there so that blocks cannot rely on consecutive numbers.
TEST_F(DespesaPADTest, ExecutionOfTheYearWhateverTheBlockOfCommitments)
{
    // The liquidations and payments are summed by their commitment's budget
    // line and complement however many commitments the pass holds at a
    // time: blocks of one, two, three and four commitments split the keys
    // below at every place, a reinforcement and a key without commitment
    // among them.
    ficha(1, {{"DOTAC", v("100.00")}});
    ficha(2, {{"FONRO", nulo}, {"PROJATIV", t("2002")}});
    empenho(10, 1, d(2024, 1, 5), "10.00", {{"FONRO", nulo}});           // the line's complement
    empenho(11, 1, d(2024, 1, 6), "20.00", {{"FONRO", t("2001")}});     // a record of its own
    empenho(12, 1, d(2024, 1, 7), "30.00", {{"REFORCO", t("S")}});      // counts nowhere
    empenho(13, 2, d(2024, 1, 8), "40.00", {{"FONRO", t("0000")}});     // line 2's "0"
    empenho(15, 2, d(2023, 12, 20), "50.00", {{"ANO_RESTO", t("2023")}}); // committed last year
    empenho(20, 1, d(2024, 2, 1), "60.00", {{"FONRO", t("0000")}});
    liquidacao(10, 1, d(2024, 1, 10), "10.00");
    liquidacao(11, 1, d(2024, 1, 10), "5.00");
    liquidacao(11, 2, d(2024, 2, 10), "15.00");
    liquidacao(12, 1, d(2024, 1, 10), "30.00");
    liquidacao(13, 1, d(2024, 1, 10), "40.00");
    liquidacao(14, 1, d(2024, 1, 10), "7.00"); // of no commitment
    liquidacao(15, 1, d(2024, 1, 2), "50.00");
    liquidacao(20, 1, d(2024, 4, 1), "60.00"); // after the period
    // Liquidated and annulled in full: nothing liquidated.
    insere("DESSUB", {{"PKEMP", n(20)}, {"NUMSUB", n(2)}, {"NUMLIQ", n(202)}, {"DATAE", d(2024, 2, 5)},
                      {"VALOR", v("8.00")}, {"VALOR_ANULADO", v("8.00")}}, {});
    pagamento(10, 1, d(2024, 1, 15), "4.00");
    pagamento(10, 1, d(2024, 1, 16), "-4.00"); // an order whose shares sum to zero
    pagamento(11, 1, d(2024, 1, 20), "5.00");
    pagamento(12, 1, d(2024, 1, 20), "30.00");
    pagamento(13, 1, d(2024, 1, 20), "25.00");
    pagamento(14, 1, d(2024, 1, 20), "7.00");
    pagamento(15, 1, d(2024, 1, 5), "50.00");
    pagamento(20, 1, d(2023, 12, 31), "9.00"); // before the year

    const struct {
        const char *projativ, *complemento;
        qint64 empenhado, liquidado, pago;
    } esperado[] = {
        {"2001", "0000", 7000, 1000, 0},
        {"2001", "2001", 2000, 2000, 500},
        {"2002", "0000", 4000, 9000, 7500},
    };
    const qint64 original = empenhosPorBloco();
    // The size in force comes first, as the ordinary case. The others are cast to qint64 because a
    // braced list in a range for needs elements of one type.
    for (qint64 bloco : {original, qint64(1), qint64(2), qint64(3), qint64(4)}) {
        setEmpenhosPorBloco(bloco);
        const QStringList l = balDesp();
        ASSERT_EQ(l.size(), 3) << bloco;
        for (int i = 0; i < 3; ++i) {
            const auto &e = esperado[i];
            EXPECT_EQ(col(l[i], 18, 21), QString::fromLatin1(e.projativ)) << bloco << " " << i;
            EXPECT_EQ(col(l[i], 214, 217), QString::fromLatin1(e.complemento)) << bloco << " " << i;
            EXPECT_EQ(movimentos(l[i]), (std::vector<qint64>{0, 0, 0, 0, 0, 0, e.empenhado, e.liquidado, e.pago}))
                << bloco << " " << i;
        }
    }
    // The block size is not part of the fixture and SetUp does not reset it, so it has to be put
    // back for the tests that follow.
    setEmpenhosPorBloco(original);
}

// Sharing one pass must not let what one file needs leak into the other. Each file is first
// generated in a run of its own, and those bytes are the reference for the joint run.
TEST_F(DespesaPADTest, BalanceAndItemsWriteAloneWhatTheyWriteTogether)
{
    // Both files take the commitments from one pass, made by whichever of
    // them comes first in the run.
    auto catec = [this](const char *c, const char *desd) {
        const QString s = QString::fromLatin1(c);
        insere("TABCATEC",
               {{"CATEC", s}, {"NOME", t("ITEM")}, {"TIPO_CAT", t("A")}, {"VALIDO", t("S")},
                {"CATEGORIA", s.mid(0, 1)}, {"GRUPO", s.mid(2, 1)}, {"MODALIDADE", s.mid(4, 2)},
                {"ELEMENTO", s.mid(7, 2)}, {"DESDOBRO", t(desd)}},
               {});
    };
    catec("3.3.90.39.00", "00");
    catec("3.3.90.30.07", "07");
    catec("4.4.90.52.00", "00"); // no commitment uses it
    ficha(1, {{"DOTAC", v("1000.00")}});
    ficha(2, {{"FONRO", nulo}, {"PROJATIV", t("2002")}});
    empenho(1, 1, d(2024, 1, 10), "100.00", {{"FONRO", nulo}, {"CATEC", t("3.3.90.39.00")}, {"DESDOBRO", t("00")}});
    empenho(2, 1, d(2024, 2, 2), "50.00",
            {{"REFORCO", t("S")}, {"CATEC", t("3.3.90.39.00")}, {"DESDOBRO", t("01")}, {"SUBDESDOBRO", t("01.02")}});
    empenho(3, 1, d(2024, 3, 1), "40.00",
            {{"FONRO", t("2001")}, {"CATEC", t("3.3.90.30.07")}, {"ANO_RESTO", t("2022")}});
    empenho(4, 2, d(2024, 4, 2), "70.00", {{"FONRO", t("0000")}}); // after the period
    empenho(5, 2, d(2024, 3, 3), "0.00", {{"FONRO", t("0003")}});

    const QStringList sozinhos[] = {{QStringLiteral("BAL_DESP")}, {QStringLiteral("RUBRICA")}};
    std::map<QString, QByteArray> antes;
    for (const QStringList &itens : sozinhos) {
        exp->GERA_PAD(ctx, itens);
        const QString nome = itens.front() + QStringLiteral(".txt");
        const int tamanho = nome == "RUBRICA.txt" ? kTamanhoRUBRICA : kTamanhoBAL_DESP;
        // The count makes sure the reference files have content; two empty files would also
        // compare as equal.
        EXPECT_EQ(registrosPAD(ctx.caminho(nome), tamanho).size(), 4) << nome.toStdString();
        QFile f(ctx.caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes are kept in memory because the joint run writes to the same paths.
        antes[nome] = f.readAll();
    }
    exp->GERA_PAD(ctx, {QStringLiteral("BAL_DESP"), QStringLiteral("RUBRICA")});
    for (const auto &[nome, bytes] : antes) {
        QFile f(ctx.caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << nome.toStdString();
    }
}

// Accumulating by key is easy to get wrong when equal keys arrive apart or in another spelling.
// Here the spellings with and without a trailing blank alternate, so neither reading order brings
// the equal ones together.
TEST_F(DespesaPADTest, BalanceAndItemsDoNotFollowTheOrderOfTheCommitments)
{
    // Texts that differ only in trailing blanks are one complement and one
    // classification, and the files are the same whatever order the
    // commitments are read in: the table's own order (the keys inserted
    // backwards) or that of their keys (one key per block). The balance has
    // the line's record and one for the complement "201".
    insere("TABCATEC",
           {{"CATEC", t("3.3.90.39.00")}, {"NOME", t("ITEM")}, {"TIPO_CAT", t("A")}, {"VALIDO", t("S")},
            {"CATEGORIA", t("3")}, {"GRUPO", t("3")}, {"MODALIDADE", t("90")}, {"ELEMENTO", t("39")},
            {"DESDOBRO", t("00")}},
           {});
    ficha(1, {{"DOTAC", v("10.00")}});
    const Colunas item{{"CATEC", t("3.3.90.39.00")}, {"DESDOBRO", t("01")}};
    // Takes its argument by value and appends the item columns, so each commitment gets the same
    // classification while its complement and sub-item spelling vary.
    auto com = [&item](Colunas c) {
        c.insert(c.end(), item.begin(), item.end());
        return c;
    };
    empenho(4, 1, d(2024, 1, 10), "4.00", com({{"FONRO", t("201")}, {"SUBDESDOBRO", t("01.02")}}));
    empenho(3, 1, d(2024, 1, 10), "3.00", com({{"FONRO", t("201 ")}, {"SUBDESDOBRO", t("01.02 ")}}));
    empenho(2, 1, d(2024, 1, 10), "2.00", com({{"FONRO", t("201")}, {"SUBDESDOBRO", t("01.02")}}));
    empenho(1, 1, d(2024, 1, 10), "1.00", com({{"FONRO", t("201 ")}, {"SUBDESDOBRO", t("01.02 ")}}));
    for (int pkemp : {4, 3, 2, 1}) {
        // The text is held in a named variable because both calls below take a pointer into it.
        const QByteArray valor = QByteArray::number(pkemp) + ".00";
        liquidacao(pkemp, 1, d(2024, 1, 15), valor.constData());
        pagamento(pkemp, 1, d(2024, 1, 20), valor.constData());
    }

    // Runs the given items in one GERA_PAD call and returns the bytes of each file, so that later
    // runs may overwrite them.
    auto arquivos = [&](const QStringList &itens) {
        exp->GERA_PAD(ctx, itens);
        std::map<QString, QByteArray> bytes;
        for (const QString &item : itens) {
            QFile f(ctx.caminho(item + QStringLiteral(".txt")));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << item.toStdString();
            bytes[item] = f.readAll();
        }
        return bytes;
    };
    const qint64 original = empenhosPorBloco();
    const auto naOrdemDaTabela = arquivos({QStringLiteral("BAL_DESP")});
    const auto rubricaSozinha = arquivos({QStringLiteral("RUBRICA")});
    setEmpenhosPorBloco(1);
    const auto naOrdemDasChaves = arquivos({QStringLiteral("BAL_DESP"), QStringLiteral("RUBRICA")});
    // The size is restored before the checks, so a failed assertion below cannot leave it at one.
    setEmpenhosPorBloco(original);
    EXPECT_EQ(naOrdemDasChaves.at(QStringLiteral("BAL_DESP")), naOrdemDaTabela.at(QStringLiteral("BAL_DESP")));
    EXPECT_EQ(naOrdemDasChaves.at(QStringLiteral("RUBRICA")), rubricaSozinha.at(QStringLiteral("RUBRICA")));
    // The file on disk is now that of the last run, with one key per block. Its second record
    // gathers all four commitments: 4.00 + 3.00 + 2.00 + 1.00 = 10.00, the same for the liquidated
    // and paid columns.
    const QStringList l = registrosPAD(ctx.caminho(QStringLiteral("BAL_DESP.txt")), kTamanhoBAL_DESP);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[1], 214, 217), QStringLiteral("0201"));
    EXPECT_EQ(movimentos(l[1]), (std::vector<qint64>{0, 0, 0, 0, 0, 0, 1000, 1000, 1000}));
}

// --- DECRETO -----------------------------------------------------------------

TEST(DecretoPAD, FindingsOfAChange)
{
    // A change without findings. Each case below copies it and spoils only what it names, so the
    // codes expected follow from that edit alone. AchadosDECRETO works on the struct, without a
    // database.
    AlteracaoDecreto ok;
    ok.LEI = QStringLiteral("1234/2024");
    ok.DTLEI = QDate(2024, 1, 20);
    ok.DECRETO = QStringLiteral("10");
    ok.DTLAN = QDate(2024, 2, 1);
    ok.IE = QStringLiteral("2");
    ok.FICHA = QStringLiteral("7");
    ok.TIPO = QStringLiteral("1");
    ok.RECURSO = QStringLiteral("2");

    // Text made of blanks counts as missing. A missing origin is DEC_04, but an origin of "0" is a
    // valid answer that also lifts the demand for a law and its date. A debit gives DEC_10 for
    // kinds 2, 3 and 4 and is accepted for kind 1, where it is a reduction.
    const struct {
        const char *caso;
        std::function<void(AlteracaoDecreto &)> muda;
        QStringList codigos;
    } casos[] = {
        {"sound", [](AlteracaoDecreto &) {}, {}},
        {"no resource origin", [](AlteracaoDecreto &a) { a.RECURSO = QStringLiteral(" "); }, {"DEC_04"}},
        {"no law", [](AlteracaoDecreto &a) { a.LEI = QStringLiteral("  "); a.DTLEI = {}; }, {"DEC_05", "DEC_06"}},
        {"no law, no resource: both count",
         [](AlteracaoDecreto &a) { a.LEI.clear(); a.RECURSO.clear(); }, {"DEC_04", "DEC_05"}},
        {"no law for an origin of 0", [](AlteracaoDecreto &a) { a.LEI.clear(); a.DTLEI = {}; a.RECURSO = QStringLiteral("0"); }, {}},
        {"no decree", [](AlteracaoDecreto &a) { a.DECRETO.clear(); a.DTLAN = {}; }, {"DEC_07", "DEC_08"}},
        {"negative credit", [](AlteracaoDecreto &a) { a.DEBITO = Decimal::deCentavos(1); }, {"DEC_10"}},
        {"negative of kind 4", [](AlteracaoDecreto &a) { a.IE = QStringLiteral("4"); a.DEBITO = Decimal::deCentavos(5); }, {"DEC_10"}},
        {"a reduction of kind 1", [](AlteracaoDecreto &a) { a.IE = QStringLiteral("1"); a.DEBITO = Decimal::deCentavos(5); }, {}},
        {"everything",
         [](AlteracaoDecreto &a) {
             // Starting from an empty change removes the law, decree, dates and origin together.
             // IE has to be set again, because the kind decides whether the debit counts as a
             // negative credit.
             a = AlteracaoDecreto{};
             a.IE = QStringLiteral("3");
             a.FICHA = QStringLiteral("7");
             a.DEBITO = Decimal::deCentavos(5);
         },
         {"DEC_04", "DEC_05", "DEC_06", "DEC_07", "DEC_08", "DEC_10"}},
    };
    for (const auto &c : casos) {
        AlteracaoDecreto a = ok;
        c.muda(a);
        // The lists are compared in order, so the sequence in which the findings are returned is
        // checked along with the codes.
        QStringList codigos;
        for (const auto &f : AchadosDECRETO(a))
            codigos << f.codigo;
        EXPECT_EQ(codigos, c.codigos) << c.caso;
    }

    // With neither kind nor debit there is no DEC_10, which leaves five findings. The first, about
    // the resource origin, is tied to the budget line and names it in its ID; the last, about the
    // decree's date, names only the decree.
    AlteracaoDecreto tudo;
    tudo.FICHA = QStringLiteral("7");
    const auto f = AchadosDECRETO(tudo);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].ID, QStringLiteral("DECRETO: , FICHA: 7"));
    EXPECT_EQ(f[4].codigo, QStringLiteral("DEC_08"));
    EXPECT_EQ(f[4].ID, QStringLiteral("DECRETO: "));
    EXPECT_EQ(f[4].ERRO, QStringLiteral("Campo Data do Decreto não é válido."));
    // The decree's date shares the law date's solution.
    EXPECT_EQ(f[4].SOLUCAO, f[2].SOLUCAO);
}

// The last two digits of a record are the credit kind and the resource origin. The kind depends on
// the budget line's CREDITO and allotment. In these cases the origin follows IE: 2 gives 2, 3
// gives 1, 4 gives 3, and 1 gives 5 or 6 by TIPOANULA.
TEST_F(DespesaPADTest, DecreeRecordsByCreditKindAndResourceOrigin)
{
    ficha(11, {{"DOTAC", v("500.00")}});
    ficha(12, {{"CREDITO", nulo}});                              // no allotment, no kind: ordinary
    ficha(13, {{"CREDITO", t("ES")}});                           // special credit
    ficha(14, {{"CREDITO", t("EX")}});                           // extraordinary credit
    ficha(15, {{"EMPRESA", n(2)}, {"DOTAC", v("10.00")}});       // another entity
    ficha(16, {{"CREDITO", t("ES")}, {"DOTAC", v("100.00")}});   // special, but with an allotment

    decreto(5, t("900/2024"), d(2024, 1, 2), d(2024, 1, 5), t("AN"));
    decreto(10, t("1234/2024"), d(2024, 1, 20), d(2024, 2, 1), t("SP"));
    decreto(20, t("1300/2024"), d(2024, 2, 20), d(2024, 3, 1), t("EX"));
    decreto(30, nulo, nulo, d(2024, 3, 10), nulo);
    decreto(40, t("1400/2024"), d(2024, 3, 20), d(2024, 4, 5), t("SP")); // after the period

    // Decree 30 is inserted first on purpose: records must come out by decree number, 5, 10, 20
    // and 30, while the changes within a decree keep the order used here.
    alteracao(n(30), 11, d(2024, 3, 10), 2, nulo, "-80.00");
    alteracao(n(30), 12, d(2024, 3, 10), 3, nulo, "5.00");
    alteracao(n(10), 11, d(2024, 2, 1), 1, nulo, "1000.00");
    alteracao(n(10), 12, d(2024, 2, 1), 1, t("1"), "200.00");
    alteracao(n(10), 11, d(2024, 2, 1), 1, t("2"), "50.00");
    alteracao(n(10), 11, d(2024, 2, 1), 1, t("3"), "60.00");
    alteracao(n(10), 11, d(2024, 2, 1), 1, t("4"), "-300.00");
    alteracao(n(10), 11, d(2024, 2, 1), 9, nulo, "10.00"); // a transfer is not a decree change here
    alteracao(n(20), 14, d(2024, 3, 1), 3, nulo, "700.00");
    alteracao(n(20), 13, d(2024, 3, 1), 2, nulo, "400.00");
    alteracao(n(20), 16, d(2024, 3, 1), 4, nulo, "20.00");
    alteracao(n(5), 14, d(2024, 1, 5), 1, nulo, "30.00");
    alteracao(n(5), 15, d(2024, 1, 5), 1, nulo, "30.00");
    alteracao(n(40), 11, d(2024, 4, 5), 2, nulo, "1.00");

    const QStringList l = decretos();
    // Fourteen changes go in and eleven records come out: the transfer, the line of entity 2 and
    // decree 40 are dropped. An amount below zero moves to the debit field without its sign, so
    // -300.00 becomes a credit of zero and a debit of 30000 cents. Unlike the balance, changes of
    // one line and decree are not summed.
    const struct {
        const char *inicio; // law, law date, decree number
        const char *fim;    // credit, debit, kind, origin
    } esperado[] = {
        {"900/2024            02012024" "5                   ", "0000000003000" "0000000000000" "35"},
        {"1234/2024           20012024" "10                  ", "0000000100000" "0000000000000" "15"},
        {"1234/2024           20012024" "10                  ", "0000000020000" "0000000000000" "15"},
        {"1234/2024           20012024" "10                  ", "0000000005000" "0000000000000" "16"},
        {"1234/2024           20012024" "10                  ", "0000000006000" "0000000000000" "16"},
        {"1234/2024           20012024" "10                  ", "0000000000000" "0000000030000" "10"},
        // The extraordinary credit of origin EX has no resource: law and date are zeros.
        {"0000                00000000" "20                  ", "0000000070000" "0000000000000" "30"},
        {"1300/2024           20022024" "20                  ", "0000000040000" "0000000000000" "22"},
        {"1300/2024           20022024" "20                  ", "0000000002000" "0000000000000" "13"},
        // No law date: eight zeros, as the court's layouts write an empty date.
        {"                    00000000" "30                  ", "0000000000000" "0000000008000" "12"},
        {"                    00000000" "30                  ", "0000000000500" "0000000000000" "11"},
    };
    ASSERT_EQ(l.size(), std::size(esperado));
    for (std::size_t i = 0; i < std::size(esperado); ++i) {
        EXPECT_EQ(col(l[i], 1, 48), QString::fromLatin1(esperado[i].inicio)) << i;
        EXPECT_EQ(col(l[i], 57, 84), QString::fromLatin1(esperado[i].fim)) << i;
    }
    // Columns 49 to 56 lie between the two parts compared in the loop. They hold the decree's own
    // date, 1 February 2024, as day, month and year.
    EXPECT_EQ(col(l[1], 49, 56), QStringLiteral("01022024"));

    // One finding per kind of record: decree 30 lists its law once and its
    // negative credit once; the reduction of kind 1 has no resource origin.
    const auto &achados = exp->execucao().erros().achados();
    // Decree 30 has no law date either, but that adds no fourth finding here: DEC_05 already
    // stands under the same ID, "DECRETO: 30". The extraordinary credit with origin 0 is not
    // reported at all.
    ASSERT_EQ(achados.size(), 3u);
    EXPECT_EQ(achados[0].SEQ, QStringLiteral("DEC_04"));
    EXPECT_EQ(achados[0].TIPO, QStringLiteral("DECRETO"));
    EXPECT_EQ(achados[0].ID, QStringLiteral("DECRETO: 10, FICHA: 11"));
    EXPECT_EQ(achados[0].ERRO, QStringLiteral("Campo Origem do Recurso não é válido [1, 2, 3, 4, 5 ou 6]."));
    EXPECT_EQ(achados[0].SOLUCAO,
              QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 06 - MANUTENÇÃO DE DOTAÇÃO > 01 - SUPLEMENTAÇÃO, "
                             "ALTERE O DECRETO E DEPOIS ALTERE A FICHA E INFORME UMA ORIGEM DE RECURSO VÁLIDA."));
    EXPECT_EQ(achados[1].SEQ, QStringLiteral("DEC_05"));
    EXPECT_EQ(achados[1].ID, QStringLiteral("DECRETO: 30"));
    EXPECT_EQ(achados[1].ERRO, QStringLiteral("Campo Número da Lei não pode estar em branco."));
    EXPECT_EQ(achados[1].SOLUCAO,
              QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 06 - MANUTENÇÃO DE DOTAÇÃO > 01 - SUPLEMENTAÇÃO, "
                             "ALTERE O DECRETO E INFORME O NÚMERO DA LEI."));
    EXPECT_EQ(achados[2].SEQ, QStringLiteral("DEC_10"));
    EXPECT_EQ(achados[2].ID, QStringLiteral("DECRETO: 30, FICHA: 11"));
    EXPECT_EQ(achados[2].ERRO, QStringLiteral("Campo Valor de Crédito Adicional: não pode ser negativo."));
    EXPECT_EQ(achados[2].SOLUCAO,
              QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 06 - MANUTENÇÃO DE DOTAÇÃO > 01 - SUPLEMENTAÇÃO, "
                             "ALTERE O DECRETO E DEPOIS ALTERE A FICHA E INFORME O VALOR PARA CRÉDITO ADICIONAL COM "
                             "VALOR POSITIVO."));
    ASSERT_EQ(exp->execucao().status().size(), 1u);
    // Findings do not hold the file back: all eleven records were written, and the state only
    // marks the file as having errors.
    EXPECT_EQ(exp->execucao().status()[0].estado, EstadoArquivo::ComErro);
}

// With the law number present, the missing date is reported by itself as DEC_06, which the
// previous test cannot show.
TEST_F(DespesaPADTest, DecreeWithoutLawDateWritesZerosAndKeepsTheFinding)
{
    ficha(11, {{"DOTAC", v("500.00")}});
    decreto(35, t("1350/2024"), nulo, d(2024, 3, 12), t("SP"));
    alteracao(n(35), 11, d(2024, 3, 12), 2, nulo, "40.00");

    const QStringList l = decretos();
    ASSERT_EQ(l.size(), 1);
    // The whole line is compared, so the literal also documents the layout: law in 20 columns, its
    // date in 8, decree number in 20, its date in 8, credit and debit in 13 each, then kind and
    // origin, 84 in all.
    EXPECT_EQ(l[0], QStringLiteral("1350/2024           00000000"
                                   "35                  12032024"
                                   "0000000004000" "0000000000000" "12"));

    const auto &achados = exp->execucao().erros().achados();
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].SEQ, QStringLiteral("DEC_06"));
    EXPECT_EQ(achados[0].TIPO, QStringLiteral("DECRETO"));
    EXPECT_EQ(achados[0].ID, QStringLiteral("DECRETO: 35"));
    EXPECT_EQ(achados[0].ERRO, QStringLiteral("Campo Data da Lei não é válido."));
    EXPECT_EQ(achados[0].SOLUCAO,
              QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 06 - MANUTENÇÃO DE DOTAÇÃO > 01 - SUPLEMENTAÇÃO, "
                             "ALTERE O DECRETO E INFORME UMA DATA DE LEI VÁLIDA."));
    ASSERT_EQ(exp->execucao().status().size(), 1u);
    EXPECT_EQ(exp->execucao().status()[0].estado, EstadoArquivo::ComErro);
}

// This test takes the full route: valida turns the request into a context and GERA_PAD runs the
// items with it. It checks the state of each file and the message for the whole run.
TEST_F(DespesaPADTest, TheRunWritesBothFilesAndEndsWithErrorsOnDecreeFindings)
{
    const QStringList itens{QStringLiteral("BAL_DESP"), QStringLiteral("DECRETO")};
    PedidoPAD p;
    p.empresa = QStringLiteral("1");
    p.mes = 3;
    p.raiz = saida.path();
    p.caminhoAnt = saida.path();
    p.itens = itens;

    // Nothing to write: both files are empty.
    auto val = exp->valida(p);
    // The context may be taken with value() only when the request was accepted, so the test stops
    // here on a refusal and prints the reasons.
    ASSERT_FALSE(val.recusado) << val.mErro.join('\n').toStdString();
    auto r = exp->GERA_PAD(val.contexto.value(), itens);
    EXPECT_TRUE(r.semGerador.isEmpty());
    EXPECT_EQ(r.mensagem, QStringLiteral("Nenhum Arquivo para Ser Exportado!"));
    // The states follow the order of the items requested. The second run below again expects
    // exactly two, so a run replaces the states of the one before.
    ASSERT_EQ(exp->execucao().status().size(), 2u);
    EXPECT_EQ(exp->execucao().status()[0].arquivo, QStringLiteral("BAL_DESP.txt"));
    EXPECT_EQ(exp->execucao().status()[1].arquivo, QStringLiteral("DECRETO.txt"));
    for (const auto &s : exp->execucao().status())
        EXPECT_EQ(s.estado, EstadoArquivo::SemDados);

    // A decree without resource origin: the decree file has a finding.
    ficha(1, {{"DOTAC", v("100.00")}});
    decreto(1, t("1/2024"), d(2024, 1, 2), d(2024, 1, 5), t("AN"));
    // Kind 1 with TIPOANULA "4" is a reduction, which carries no resource origin and so gives
    // DEC_04. The balance takes the same change as an ordinary reduction and stays without errors,
    // yet one file with findings is enough to change the message of the run.
    alteracao(n(1), 1, d(2024, 1, 5), 1, t("4"), "-10.00");
    p.raiz = saida.path();
    const auto outra = exp->valida(p);
    ASSERT_FALSE(outra.recusado) << outra.mErro.join('\n').toStdString();
    r = exp->GERA_PAD(outra.contexto.value(), itens);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    ASSERT_EQ(exp->execucao().status().size(), 2u);
    EXPECT_EQ(exp->execucao().status()[0].estado, EstadoArquivo::Gerado);
    EXPECT_EQ(exp->execucao().status()[1].estado, EstadoArquivo::ComErro);
}
