// Every PAD file that is read back a year later, written by its own writer
// from values at the edges (negative amounts, the longest texts, empty
// optional fields, Windows-1252 letters) and read by its reader: the values
// come back as the layout keeps them.

#include "FixturePAD.h"
#include "Arquivos.h"
#include "ArquivoAnterior.h"
#include "CargaArquivo.h"
#include "GeradoresAnteriores.h"
#include "GeradoresBVMOVANT.h"
#include "GeradoresBalancete.h"
#include "GeradoresEmpenho.h"
#include "GeradoresReceita.h"
#include "GeradoresTabelas.h"
#include "LayoutsPAD.h"
#include "Linhas.h"
#include "BaseDeTeste.h"
#include "Win1252.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::Escopo;
using exportacao::TipoEscopo;

namespace {

// Amounts are given as text and parsed to Decimal, so no binary rounding enters the expected
// values.
Decimal d(const char *texto) { return Decimal::deTexto(std::string_view(texto)); }

// The same number goes into the file headers and into the loading context, so the files belong to
// the entity being loaded.
const QString kCnpj = QStringLiteral("87612826000190");

// Last year's file as the run writes it: header, records, trailer.
QByteArray arquivo(const QStringList &registros)
{
    // The header is 118 characters: 14 of CNPJ, three dates of 8 (1 January, then 31 December
    // twice) and the name filled with blanks to 80.
    QStringList l{kCnpj + QStringLiteral("01012023") + QStringLiteral("3112202331122023") +
                  QStringLiteral("PREFEITURA MUNICIPAL DE TESTE").leftJustified(80)};
    l += registros;
    // The trailer counts the records alone, without the header, in ten digits: two records give
    // FINALIZADOR0000000002. No line break follows it.
    l << QStringLiteral("FINALIZADOR") + QString::number(registros.size()).rightJustified(10, QLatin1Char('0'));
    return paraWin1252(l.join(QStringLiteral("\r\n")));
}

// Longer than any name field, with letters of Windows-1252 beyond ASCII.
const QString kNomeLongo = QStringLiteral("AÇÃO SOCIAL, HABITAÇÃO E CIDADANIA DO MUNICÍPIO — ÁREA ÚNICA ").repeated(4);

// The first n characters of a text as a field keeps it, blanks at the end gone.
QString corte(const QString &s, int n) { return s.left(n).trimmed(); }

// Each test gets its own database and temporary folder. Files written with grava land in the
// folder that carga names, so the loader can find them by type alone, while tests that call a
// reader directly use the returned path.
class IdaVolta : public ::testing::Test {
protected:
    void SetUp() override
    {
        carga.CaminhoTXTAnt = pasta.path();
        // The scope is not part of the ORGAO record, yet the loaded row is expected to end in E
        // and 3, the entity kind and its code.
        carga.escopo = Escopo{TipoEscopo::Entidade, 3};
        carga.CNPJ = kCnpj;
        // The loading year is one after the 2023 that the header and the records carry.
        carga.exercicio = 2024;
    }
    QString grava(const QString &nome, const QStringList &registros)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        escreveArquivo(caminho, arquivo(registros));
        return caminho;
    }
    // A row typed by its casts, as a statement of the generators gives it.
    db::Registro linha(const std::vector<std::pair<const char *, db::Valor>> &colunas)
    {
        // Builds a one-row SELECT with a CAST for each pair and the values as parameters.
        // RDB$DATABASE is Firebird's system table with a single row, so there is a row to
        // dereference. The columns get no aliases: the order of the pairs must be the column order
        // the writer expects.
        QStringList selecao;
        db::Valores valores;
        for (const auto &[tipo, valor] : colunas) {
            selecao << QStringLiteral("CAST(? AS %1)").arg(QLatin1String(tipo));
            valores.push_back(valor);
        }
        return *tdb.db().primeiro(
            {QStringLiteral("SELECT ") + selecao.join(QStringLiteral(", ")) + QStringLiteral(" FROM RDB$DATABASE"),
             valores});
    }

    BaseDeTeste tdb;
    QTemporaryDir pasta;
    ContextoCarga carga;
};

TEST_F(IdaVolta, FilesLoadedIntoTheTablesGiveBackWhatTheirWritersWrote)
{
    LinhaBalRec receita;
    receita.CODRE = QStringLiteral("411125001");
    receita.NOMRE = kNomeLongo;
    receita.TIPO = QStringLiteral("A");
    receita.NIVEL = 8;
    receita.CODRE_REF = QStringLiteral("101");
    receita.UNIORCAM = QStringLiteral("0201");
    receita.RECURSO_VINCULADO = QStringLiteral("0001");
    // Eleven digits before the point fill the field completely, which works only for an amount
    // without a sign.
    receita.ORCADA = d("99999999999.99");
    receita.REALIZADA = d("-1.50");
    LinhaBalRec deducao = receita; // no complement: "0000"
    deducao.CODRE = QStringLiteral("911125001");
    deducao.NOMRE = QStringLiteral("(R) DEDUÇÃO");
    deducao.COMPLEMENTO_RECURSO_VINCULADO = QStringLiteral("0033");
    // The widest amount a negative one can be: its sign takes a digit.
    deducao.ORCADA = d("-9999999999.99");
    deducao.REALIZADA = d("0.01");

    LinhaReceita mensal;
    mensal.CODRE = QStringLiteral("11125001");
    mensal.UNIORCAM = QStringLiteral("0202");
    mensal.CODRE_REF = QStringLiteral("000");
    // Shorter than its field on purpose: it is expected back filled with zeros, as 0020.
    mensal.RECURSO_VINCULADO = QStringLiteral("20");
    mensal.COMPLEMENTO_RECURSO_VINCULADO = QStringLiteral("0033");
    QStringList meses;
    for (int m = 1; m <= 12; ++m) {
        // Every third month is negative and all twelve differ, so a swapped column or a lost sign
        // shows up: January is 1.01, February 2.02, March -3.03.
        mensal.REALIZADA[std::size_t(m - 1)] = Decimal::deCentavos(m % 3 ? m * 101 : -m * 101);
        meses << QString::fromStdString(mensal.REALIZADA[std::size_t(m - 1)].emTexto());
    }

    std::array<Decimal, 12> bimestres;
    QStringList movimento;
    for (int b = 0; b < 12; ++b) {
        // The twelve values run debit, credit for each of six bimesters. Index 3 is therefore the
        // credit of the second bimester, and it takes the widest negative amount; the others are
        // multiples of 10.01, starting at zero.
        bimestres[std::size_t(b)] = b == 3 ? d("-9999999999.99") : Decimal::deCentavos(b * 1001);
        movimento << QString::fromStdString(bimestres[std::size_t(b)].emTexto());
    }

    // tipo is what the loader is asked for and arquivo the name on disk. They differ where last
    // year's file feeds a previous-year table: BREC_ANT.TXT is read from BAL_REC.txt and
    // REC_ANT.TXT from RECEITA.txt. Each expected string is one row, its columns joined by a bar.
    struct Caso {
        QString tipo, arquivo;
        QStringList registros; // from the writer
        QString consulta;
        QStringList esperado;
    };
    // The long name has 244 characters, more than any field it goes into, so these are the cuts at
    // field widths 80 and 110.
    const QString n80 = corte(kNomeLongo, 80), n110 = corte(kNomeLongo, 110);
    // Codes come back filled with zeros on the left to the width of their column, so organ 2
    // becomes 02 and an item of 14 digits gains a leading zero. Names come back without their
    // trailing blanks, except in BREC_ANT, where the description keeps its full 170 characters.
    // The query on BREC_ANT sorts by code because it returns two rows, and 4111... comes before
    // 9111...
    const std::vector<Caso> casos{
        {"ORGAO.TXT", "ORGAO.TXT", {LinhaORGAO("2023", "2", kNomeLongo)},
         "SELECT ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP FROM QORVA_ORGAO",
         {"2023|02|" + n80 + "|E|3"}},
        // Empty identifier and CNPJ: code fields, written as zeros.
        {"UNIORCAM.TXT", "UNIORCAM.TXT", {LinhaUNIORCAM("2023", "2", "1", kNomeLongo, "", "")},
         "SELECT UNIANO, UNICOD, UNICODORC, UNINOME, UNIINDENT, UNICNPJ FROM QORVA_UNIORCAM",
         {"2023|02|01|" + n80 + "|00|00000000000000"}},
        {"FUNCAO.TXT", "FUNCAO.TXT", {LinhaFUNCAO("2023", "4", "SAÚDE")},
         "SELECT FUNCANO, FUNCCOD, FUNCNOME FROM QORVA_FUNCAO", {"2023|04|SAÚDE"}},
        {"SUBFUNC.TXT", "SUBFUNC.TXT", {LinhaSUBFUNC("2023", "122", kNomeLongo)},
         "SELECT SUBFUNCANO, SUBFUNCCOD, SUBFUNCNOME FROM QORVA_SUBFUNCAO", {"2023|122|" + n80}},
        {"PROGRAMA.TXT", "PROGRAMA.TXT", {LinhaPROGRAMA("2023", "9999", "")},
         "SELECT PROGANO, PROGCOD, PROGNOME FROM QORVA_PROGRAMA", {"2023|9999|"}},
        {"PROJATIV.TXT", "PROJATIV.TXT", {LinhaPROJATIV("2023", "10001", "CONSTRUÇÃO DE ESCOLA", "7")},
         "SELECT PROJANO, PROJCOD, PROJNOME, PROJINDENT FROM QORVA_PROJATIV",
         {"2023|10001|CONSTRUÇÃO DE ESCOLA|07"}},
        {"RUBRICA.TXT", "RUBRICA.txt", {LinhaRUBRICA("2023", "31901101000000", kNomeLongo, "A", "08")},
         "SELECT RUBRANO, RUBRCOD, RUBRNOME, RUBRTPNIVEL, RUBRNUMNIVEL FROM QORVA_RUBRICA",
         {"2023|031901101000000|" + n110 + "|A|08"}},
        {"BREC_ANT.TXT", "BAL_REC.txt", {LinhaBAL_REC(receita), LinhaBAL_REC(deducao)},
         "SELECT CODRECEITA, CODORGAO, RECORCPERANT, RECREALPERANT, CODRECVINC, ESPECNATREC, TPNIVRECORC, "
         "NUMNIVRECORC, CARACPEC, COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_BREC_ANT ORDER BY 1",
         {"00000000000411125001|0201|99999999999.99|-1.50|0001|" + kNomeLongo.left(170) + "|A|08|101|0000",
          "00000000000911125001|0201|-9999999999.99|0.01|0001|" + QStringLiteral("(R) DEDUÇÃO").leftJustified(170) +
              "|A|08|101|0033"}},
        {"REC_ANT.TXT", "RECEITA.txt", {LinhaRECEITA(mensal, 12)},
         "SELECT CODRECEITA, CODORGAO, RECREALJANPERANT, RECREALFEVPERANT, RECREALMARPERANT, RECREALABRPERANT, "
         "RECREALMAIPERANT, RECREALJUNPERANT, RECREALJULPERANT, RECREALAGOPERANT, RECREALSETPERANT, "
         "RECREALOUTPERANT, RECREALNOVPERANT, RECREALDEZPERANT, CARACPEC, CODRECVINC, "
         "COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_REC_ANT",
         {"00000000000011125001|0202|" + meses.join(QLatin1Char('|')) + "|000|0020|0033"}},
        {"BVMOVANT_2023.TXT", "BVMOVANT_2023.TXT", {LinhaBVMOVANT("1111101", "101", bimestres)},
         "SELECT CODRECEITA, CODORGAO, MOVDEBPRIBIM, MOVCREPRIBIM, MOVDEBSEGBIM, MOVCRESEGBIM, MOVDEBTERBIM, "
         "MOVCRETERBIM, MOVDEBQUABIM, MOVCREQUABIM, MOVDEBQUIBIM, MOVCREQUIBIM, MOVDEBSEXBIM, MOVCRESEXBIM "
         "FROM QORVA_BVMOVANT",
         {"00000000000001111101|0101|" + movimento.join(QLatin1Char('|'))}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        grava(c.arquivo, c.registros);
        // The loader gets no path: it has to find the file through the folder in carga and the
        // type.
        const ResultadoAnt r = CARGA_ARQUIVO(tdb.db(), carga, c.tipo);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        // The whole table is compared, so a missing, extra or repeated row fails as well as a
        // wrong value.
        EXPECT_EQ(dump(tdb.db(), c.consulta), c.esperado);
    }
}

// What a commitment of last year comes back as, by the reading rules: its
// key is the year and number, the project the last four of its five
// characters, the element the first twelve characters of the item and "00".
struct EmpenhoEsperado {
    // Codes are held as text because their leading zeros are part of what is compared.
    const char *EMPENHO, *PROJATIV, *CATEC, *RECURSO, *COMPLEMENTO;
    std::map<int, const char *> valores; // 0-5 committed, 6-11 liquidated, 12-17 paid, by bimester
};

TEST_F(IdaVolta, MovementFilesGiveBackEachCommitmentsAmountsByBimester)
{
    test::ContextoDeTeste ctx; // the link form of the resource: group's third character and code
    // Only the columns that vary between the records below; the lambda fixes all the others.
    struct Empenho {
        qint64 nempg;
        QDate data;
        const char *valor, *anoResto, *subdesdobro, *projativ, *fonro;
    };
    auto empenho = [&](const Empenho &e) {
        const db::Valor nulo = db::Nulo{};
        // The order of the pairs is the contract with the writer. The fixed values explain several
        // expected ones: resource group 001 and code 040 give 1040, while organ 2, unit 01,
        // function 04, subfunction 122 and program 0001 are checked for each commitment. The
        // element is built from 3, 3, 90 and 39, then the 01 further up and the subitem: with
        // 12.34.56 that is 33903901123456, of which twelve characters are kept and 00 is added,
        // giving 33903901123400.
        return LinhaEMPENHO(
            ctx, linha({{"INTEGER", qint64(1)}, {"INTEGER", e.nempg}, {"DATE", e.data}, {"NUMERIC(15,2)", d(e.valor)},
                        {"INTEGER", qint64(7)}, {"VARCHAR(4)", QString::fromLatin1(e.anoResto)},
                        {"VARCHAR(10)", nulo}, {"VARCHAR(20)", nulo}, {"VARCHAR(20)", nulo},
                        {"VARCHAR(2)", QStringLiteral("01")}, {"VARCHAR(10)", QString::fromLatin1(e.subdesdobro)},
                        {"VARCHAR(3)", QStringLiteral("001")}, {"VARCHAR(3)", QStringLiteral("040")},
                        {"VARCHAR(4)", nulo}, {"VARCHAR(4)", QString::fromLatin1(e.fonro)}, {"VARCHAR(3)", nulo},
                        {"VARCHAR(20)", nulo}, {"VARCHAR(40)", nulo}, {"INTEGER", qint64(1)},
                        {"VARCHAR(2)", QStringLiteral("2")}, {"VARCHAR(2)", QStringLiteral("01")},
                        {"VARCHAR(2)", QStringLiteral("04")}, {"VARCHAR(3)", QStringLiteral("122")},
                        {"VARCHAR(4)", QStringLiteral("0001")}, {"VARCHAR(5)", QString::fromLatin1(e.projativ)},
                        {"VARCHAR(1)", QStringLiteral("3")}, {"VARCHAR(1)", QStringLiteral("3")},
                        {"VARCHAR(2)", QStringLiteral("90")}, {"VARCHAR(2)", QStringLiteral("39")},
                        {"VARCHAR(4)", nulo}, {"VARCHAR(4)", nulo}, {"INTEGER", nulo}, {"VARCHAR(1)", nulo},
                        {"VARCHAR(20)", nulo}, {"INTEGER", nulo}, {"VARCHAR(2)", nulo},
                        {"VARCHAR(500)", kNomeLongo.repeated(2)}}));
    };
    auto liquidacao = [&](qint64 nempg, QDate data, const char *valor) {
        LiquidacaoPAD l;
        l.EMPRESA = 1;
        l.NEMPG = nempg;
        l.NUMSUB = 1;
        l.DATAE = data;
        // The year of the commitment, not of the liquidation: the record dated January 2024 still
        // belongs to commitment 2023999999.
        l.ANO = QStringLiteral("2023");
        l.PRODU = kNomeLongo;
        l.VAPAG = d(valor);
        return LinhaLIQUIDAC(ctx, l);
    };
    // Two dates go in, a fixed 2 January and the one passed. The expected amounts sit in the
    // fourth bimester, so it is the second date that has to decide; the first would put them in
    // bimester 1.
    auto pagamento = [&](qint64 nempg, QDate data, const char *valor) {
        return LinhaPAGAMENT(
            ctx, linha({{"INTEGER", qint64(1)}, {"INTEGER", nempg}, {"INTEGER", qint64(3)}, {"INTEGER", qint64(1)},
                        {"DATE", QDate(2023, 1, 2)}, {"DATE", data}, {"NUMERIC(15,2)", d(valor)},
                        {"VARCHAR(500)", QString()}, {"VARCHAR(4)", QStringLiteral("0201")},
                        {"VARCHAR(20)", QStringLiteral("111110100")}, {"VARCHAR(2)", QStringLiteral("01")},
                        {"VARCHAR(4)", db::Valor(db::Nulo{})}, {"VARCHAR(20)", QStringLiteral("213110100")}}));
    };
    // The two records of commitment 123 fall in March and April, both bimester 2, and must be
    // summed: 1500.25 - 500.25 = 1000.00 at index 1. The project 12001 comes back as 2001, and the
    // complement 12 as 0012, or 0000 when it is empty. The December annulment goes to index 5.
    const QStringList empenhos{
        // The first record decides where the element starts: "0" and the item.
        empenho({123, QDate(2023, 3, 15), "1500.25", "", "", "12001", "12"}),
        empenho({123, QDate(2023, 4, 30), "-500.25", "", "", "12001", "12"}),
        // The widest number, an annulment, no complement, a six-digit subitem.
        empenho({999999, QDate(2023, 12, 31), "-99999999999.99", "", "12.34.56", "99999", ""}),
        // A remaining payable of an earlier year: not last year's commitment.
        empenho({5, QDate(2023, 6, 1), "10.00", "2022", "", "12001", "12"}),
    };
    // May is bimester 3, so the 800.00 is expected at index 6 + 2 = 8. The amount dated 2024 goes
    // to index 6, the first liquidated slot.
    const QStringList liquidacoes{
        liquidacao(123, QDate(2023, 5, 10), "800.00"),
        // Dated outside last year: bimester 1.
        liquidacao(999999, QDate(2024, 1, 15), "-20.50"),
        liquidacao(5, QDate(2023, 6, 1), "10.00"), // its commitment was not taken
    };
    // July and August are both bimester 4, index 12 + 3 = 15, where 799.99 + 0.01 makes 800.00.
    const QStringList pagamentos{pagamento(123, QDate(2023, 7, 1), "799.99"),
                                 pagamento(123, QDate(2023, 8, 31), "0.01")};
    for (const QStringList *l : {&empenhos, &liquidacoes, &pagamentos})
        ASSERT_FALSE(l->isEmpty());
    // The readers take fields by column, so a record of the wrong width is reported here rather
    // than as odd values further on.
    ASSERT_EQ(empenhos[0].size(), LayoutEMPENHO().tamanho());
    ASSERT_EQ(liquidacoes[0].size(), LayoutLIQUIDAC().tamanho());
    ASSERT_EQ(pagamentos[0].size(), LayoutPAGAMENT().tamanho());

    RegrasBRUB regras;
    // With 2024 as the current year, last year is 2023. That makes the 2022 payable foreign to it
    // and puts a date in January 2024 outside it.
    regras.exercicio = 2024;
    EmpenhosAnt lidos(regras);
    // The commitments go first: the other two files only add amounts to commitments already taken,
    // which is why the liquidation of number 5 leaves no trace.
    lidos.aplicaEMPENHO(ArquivoAnterior::le(grava(QStringLiteral("EMPENHO.TXT"), empenhos)));
    lidos.aplicaLIQUIDAC(ArquivoAnterior::le(grava(QStringLiteral("LIQUIDAC.TXT"), liquidacoes)));
    lidos.aplicaPAGAMENT(ArquivoAnterior::le(grava(QStringLiteral("PAGAMENT.TXT"), pagamentos)));

    const std::vector<EmpenhoEsperado> esperados{
        {"2023000123", "2001", "33903901000000", "1040", "0012", {{1, "1000.00"}, {8, "800.00"}, {15, "800.00"}}},
        {"2023999999", "9999", "33903901123400", "1040", "0000", {{5, "-99999999999.99"}, {6, "-20.50"}}},
    };
    std::vector<EmpenhoAnt> obtidos;
    lidos.percorre([&](const EmpenhoAnt &e) { obtidos.push_back(e); });
    // Stops the test here, since the loop indexes both lists together. It also proves that the
    // commitment of the earlier year was left out.
    ASSERT_EQ(obtidos.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        const EmpenhoEsperado &x = esperados[i];
        const EmpenhoAnt &e = obtidos[i];
        SCOPED_TRACE(x.EMPENHO);
        EXPECT_EQ(e.EMPENHO, QLatin1String(x.EMPENHO));
        EXPECT_EQ(QStringList({e.ORGAO, e.UNIDADE, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA}),
                  QStringList({"02", "01", "04", "122", "0001"}));
        EXPECT_EQ(e.PROJATIV, QLatin1String(x.PROJATIV));
        EXPECT_EQ(e.CATEC, QLatin1String(x.CATEC));
        EXPECT_EQ(e.RECURSO, QLatin1String(x.RECURSO));
        EXPECT_EQ(e.COMPLEMENTO_RECURSO_VINCULADO, QLatin1String(x.COMPLEMENTO));
        // All 18 slots are checked, and one absent from the map must be zero. An amount put in the
        // wrong bimester thus fails in two places.
        for (int k = 0; k < 18; ++k) {
            const auto v = x.valores.find(k);
            EXPECT_EQ(e.valores[std::size_t(k)], v == x.valores.end() ? Decimal() : d(v->second)) << "amount " << k;
        }
    }
}

TEST_F(IdaVolta, ClosingTrialBalanceGivesBackItsAccountsNettedBalances)
{
    // conta is what the writer receives and valores what the reader must return, in the same order
    // of six amounts.
    struct Caso {
        ContaBalancete conta;
        std::array<const char *, 6> valores; // opening debit, credit; movement; closing debit, credit
        const char *nivel;
    };
    auto conta = [](const char *balco, const QString &titco, const char *tipo, const char *isf,
                    std::array<const char *, 6> somas) {
        ContaBalancete c;
        c.BALCO = QString::fromLatin1(balco);
        c.TITCO = titco;
        c.TIPO = QString::fromLatin1(tipo);
        // This comes back as NATUREZA, which is why P is expected for both accounts.
        c.GRUPO = QStringLiteral("P");
        c.ISF = QString::fromLatin1(isf);
        c.UNIORCAM = QStringLiteral("0101");
        c.somas = {d(somas[0]), d(somas[1]), d(somas[2]), d(somas[3]), d(somas[4]), d(somas[5])};
        return c;
    };
    // Opening and closing balances are netted onto one side: 100.00 against 30.00 gives 70.00
    // debit, and 10.00 against 40.00 gives 30.00 credit. Movements are not netted; the credit of
    // -2.25 only loses its sign. No level is set on the accounts, so it has to follow from the
    // code: 1111101 is expected at 06, and 218810101, with one more pair of digits, at 07.
    const std::vector<Caso> casos{
        {conta("1111101000000", kNomeLongo, "A", "F", {"100.00", "30.00", "5.50", "-2.25", "10.00", "40.00"}),
         {"70.00", "0.00", "5.50", "2.25", "0.00", "30.00"},
         "06"},
        // No system: a blank; equal balances fall on the credit side as zero.
        {conta("2188101010000", QStringLiteral("CONSIGNAÇÕES"), "S", "", {"0", "0", "99999999999.99", "0", "5", "5"}),
         {"0.00", "0.00", "99999999999.99", "0.00", "0.00", "0.00"},
         "07"},
    };
    QStringList registros;
    for (const Caso &c : casos)
        registros << LinhaBALVER(c.conta);
    const std::vector<ContaBverAnt> lidas =
        SomaBVER_ENC(ArquivoAnterior::le(grava(QStringLiteral("BVER_ENC.TXT"), registros)));
    // The loop below reads both lists by the same index, so the sizes must agree first. The
    // accounts are also expected in the order they were written.
    ASSERT_EQ(lidas.size(), casos.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        const ContaBverAnt &l = lidas[i];
        SCOPED_TRACE(c.conta.BALCO.toStdString());
        // The account has 13 digits in the input and comes back filled with zeros to 20.
        EXPECT_EQ(l.CONTA, c.conta.BALCO.rightJustified(20, QLatin1Char('0')));
        EXPECT_EQ(l.UNIORCAM, QStringLiteral("0101"));
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(l.valores[k], d(c.valores[k])) << "amount " << k;
        // The title keeps its full field of 148 characters: the long name is cut there and
        // CONSIGNAÇÕES is filled with blanks, not trimmed.
        EXPECT_EQ(l.TITCO, c.conta.TITCO.left(148).leftJustified(148));
        EXPECT_EQ(l.TIPO, c.conta.TIPO);
        EXPECT_EQ(l.NIVEL, QLatin1String(c.nivel));
        // No such flag is set on the account, so it is expected from the type: A gives S and the
        // other type here, S, gives N.
        EXPECT_EQ(l.ESCRITURACAO, c.conta.TIPO == QLatin1String("A") ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(l.NATUREZA, QStringLiteral("P"));
        EXPECT_EQ(l.ISF, c.conta.ISF.isEmpty() ? QStringLiteral(" ") : c.conta.ISF);
    }
}

} // namespace
