// The loader of previous-year files over small fixture files: every kind's
// columns, the complement, row identity, and each refusal leaving the table
// as it was.

#include "Arquivos.h"
#include "CargaArquivo.h"
#include "Fixture.h"
#include "Linhas.h"
#include "OutroEscritor.h"
#include "PastaPequena.h"
#include "BaseDeTeste.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::Escopo;
using exportacao::TipoEscopo;

namespace {

// Left-pads with zeros to a fixed column width: esq("7", 4) gives "0007". A value already wider
// than n comes back whole, since rightJustified does not truncate by default, and would push the
// later columns of the record to the right.
QString esq(const QString &s, int n) { return s.rightJustified(n, QLatin1Char('0')); }
// Pads on the right with blanks, as the layouts do for names. Like esq, it never cuts a longer
// text, so a description passed here must fit its width for the columns after it to stay in place.
QString txt(const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }
// The text is passed through unpadded, so a caller has to supply exactly 13 characters, sign
// included: "-000000000150" stands for -1.50.
QString amt(const char *s) { return QString::fromLatin1(s); } // 13 characters as written

// Used both in the header of the generated files and in the context's CNPJ, so a file passes the
// ownership check unless a case overrides the header.
const QString kCnpj = QStringLiteral("87612826000190");

// Header of last year's files: CNPJ, "0101", the year, the end date twice, the name.
QString cabecalho(const QString &cnpj = kCnpj, const QString &ano = QStringLiteral("2023"))
{
    // Makes 14 + 4 + 4 + 16 + 80 = 118 characters. The ano argument changes just the year of the
    // start date; the two end dates stay in 2023. A refusal for "2024" therefore shows that the
    // loader takes the year from that first date.
    return cnpj + QStringLiteral("0101") + ano + QStringLiteral("3112202331122023") +
           txt(QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 80);
}

// Builds a complete file as bytes: header, records, and a trailer that counts the records alone,
// not the header or itself. Two records give a trailer of "FINALIZADOR0000000002", 21 characters.
// Passing another cab is how tests make a wrong, empty or widened header.
QByteArray arquivo(const QStringList &registros, const QString &cab = cabecalho())
{
    QStringList l{cab};
    l += registros;
    l << QStringLiteral("FINALIZADOR") + esq(QString::number(registros.size()), 10);
    // The lines are joined, not terminated, so the trailer is the last thing in the file with no
    // CR LF after it. A byte appended to the result lands on the trailer's line, in column 22.
    return paraWin1252(l.join(QStringLiteral("\r\n")));
}

// BAL_REC record: code, unit, budgeted, realised, resource, description,
// level type, level, three-character code, updated budget, complement.
QString balRec(const QString &codigo, const QString &recurso, const QString &caracpec, const QString &orcada,
               const QString &realizada, const QString &complemento, const QString &descricao = "IPTU")
{
    // The widths add up to 243 characters before the complement and 247 with one of four. Resource
    // starts at column 51 and description at column 55. The updated budget is a constant here
    // because no query in these tests reads it back.
    return esq(codigo, 20) + QStringLiteral("0101") + orcada + realizada + recurso + txt(descricao, 170) +
           QStringLiteral("A") + QStringLiteral("08") + caracpec + amt("0000000099999") + complemento;
}

// RECEITA record: code, unit, twelve months, six forecasts, three-character
// code, resource, complement.
QString receita(const QString &codigo, const QStringList &meses, const QString &caracpec, const QString &recurso,
                const QString &complemento)
{
    // Widths are 20 + 4 + 12 × 13 + 72 + 3 + 4 = 259 before the complement, and 263 with it. The
    // forecasts are filled with sevens, so a month or code read from the wrong columns would show
    // up in the loaded row.
    QString s = esq(codigo, 20) + QStringLiteral("0202");
    for (const QString &m : meses)
        s += m;
    s += QString(72, QLatin1Char('7')) + caracpec + recurso + complemento;
    return s;
}

// Twelve different amounts in cents, so two swapped months cannot go unnoticed. With base 100 the
// months read 1.01 to 1.12; with base 200 and negativo, January is "-000000000201" and reads
// -2.01. The sign takes one of the 13 positions, hence the 12 digits after it.
QStringList meses(int base, bool negativo = false)
{
    QStringList l;
    for (int m = 1; m <= 12; ++m) {
        const QString cents = QString::number(base + m);
        l << (negativo ? QStringLiteral("-") + esq(cents, 12) : esq(cents, 13));
    }
    return l;
}

// A record of 20 + 4 + 12 × 13 = 180 characters. Odd positions are debits of base * 100 + i cents
// and even ones are credits of minus i cents: base 5 gives 5.01, -0.02, 5.03, -0.04 and so on. The
// alternating signs reveal a debit column loaded into its credit neighbour.
QString bvmovant(const QString &conta, const QString &unidade, int base)
{
    QString s = esq(conta, 20) + unidade;
    for (int i = 1; i <= 12; ++i)
        s += i % 2 ? esq(QString::number(base * 100 + i), 13) : QStringLiteral("-") + esq(QString::number(i), 12);
    return s;
}

// The refusal of a file holding a byte no file of the module holds.
QString recusaByte(const QString &caminho, int linha, int coluna, const char *codigo)
{
    return QStringLiteral("Arquivo : %1, linha %2, coluna %3: caractere não permitido (código 0x%4, de controle ou "
                          "indefinido em Windows-1252); o arquivo foi recusado.")
        .arg(caminho)
        .arg(linha)
        .arg(coluna)
        .arg(QString::fromLatin1(codigo));
}

// Records what the loader reports so a test can check it after the call returns. Captions and
// loaded tables are kept in order of arrival, while progress keeps just the last pair.
class Observador : public ObservadorCarga {
public:
    void legenda(const QString &t) override { legendas << t; }
    void progressoArquivo(int p, int m) override { ultimo = {p, m}; }
    void arquivoConcluido() override { ++concluidos; }
    void tabelaCarregada(TabelaCodigo t) override { tabelas.push_back(t); }
    QStringList legendas;
    // Starts at -1, a pair no real progress report would give, so a load that reported nothing
    // differs from one that ended at zero.
    std::pair<int, int> ultimo{-1, -1};
    int concluidos = 0;
    std::vector<TabelaCodigo> tabelas;
};

// Googletest builds a new fixture object for every test, so each one begins with its own temporary
// folder, database object and context. Within one test these are shared, and the rows and files of
// one case are still there for the next.
class Carga : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loader looks for its files in this folder and expects them to be of the year before
        // exercicio: 2024 here, hence 2023 in the headers and in the name BVMOVANT_2023.TXT. The
        // scope ends up in every loaded row as type "E" and code 3.
        ctx.CaminhoTXTAnt = pasta.path();
        ctx.escopo = Escopo{TipoEscopo::Entidade, 3};
        ctx.CNPJ = kCnpj;
        ctx.exercicio = 2024;
        // When the variable asks for pt_BR, the run must really be under that locale. Without this
        // assertion the tests would still pass on a machine using the point, and would prove
        // nothing about the comma.
        if (qEnvironmentVariable("QORVA_TESTE_LOCALE") == QLatin1String("pt_BR")) {
            // The loader must not care: the machine's separator is the comma here.
            ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
        }
    }
    // Writes into the folder that the context points to. Tests call it again with the same name to
    // replace the content between cases.
    void grava(const QString &nome, const QByteArray &bytes) { test::escreveArquivo(pasta.filePath(nome), bytes); }
    db::Conexao &db() { return tdb.db(); }

    BaseDeTeste tdb;
    QTemporaryDir pasta;
    ContextoCarga ctx;
};

// One table of cases drives all ten kinds through the same steps: write two records, load, compare
// the rows read back, then compare what the observer heard. Two records with different values in
// each case keep a constant or misplaced column from passing.
TEST_F(Carga, EveryKindLoadsItsColumnsWithTheScope)
{
    struct Caso {
        QString tipo;    // the kind asked for
        QString arquivo; // the name on disk, as last year's run wrote it
        QStringList registros;
        // The columns are listed by name and ordered by code, so the comparison does not depend on
        // the table's own column order or on the order of insertion.
        QString consulta;
        QStringList esperado;
        // Set for the kinds that announce a loaded table through tabelaCarregada. Left empty for
        // BREC_ANT, REC_ANT and BVMOVANT, which call arquivoConcluido instead.
        std::optional<TabelaCodigo> tabela;
    };
    // Expected rows follow the columns of the query, joined by a bar. For BREC_ANT,
    // "0000000012345" must come back as 123.45 and "-000000000150" as -1.50. Names lose blanks on
    // both sides, as "  GABINETE DO PREFEITO" shows, while ESPECNATREC is read back padded to 170.
    // Some files are written with ".txt" though the kind ends in ".TXT", so the lookup must ignore
    // case.
    const std::vector<Caso> casos{
        {"ORGAO.TXT", "ORGAO.TXT",
         {"202301" + txt("  GABINETE DO PREFEITO", 80), "202302" + txt("SECRETARIA DE OBRAS", 80)},
         "SELECT ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP FROM QORVA_ORGAO ORDER BY ORGCOD",
         {"2023|01|GABINETE DO PREFEITO|E|3", "2023|02|SECRETARIA DE OBRAS|E|3"}, TabelaCodigo::Orgao},
        {"UNIORCAM.TXT", "UNIORCAM.TXT",
         {"20230101" + txt("GABINETE", 80) + "01" + "11222333000144",
          "20230102" + txt("FUNDO DE SAUDE", 80) + "07" + "55666777000188"},
         "SELECT UNIANO, UNICOD, UNICODORC, UNINOME, UNIINDENT, UNICNPJ, UNITIPO, UNICODENTGRP FROM QORVA_UNIORCAM "
         "ORDER BY UNICODORC",
         {"2023|01|01|GABINETE|01|11222333000144|E|3", "2023|01|02|FUNDO DE SAUDE|07|55666777000188|E|3"},
         TabelaCodigo::UnidOrcam},
        {"FUNCAO.TXT", "FUNCAO.TXT", {"202304" + txt("ADMINISTRACAO", 80), "202310" + txt("SAUDE ", 80)},
         "SELECT FUNCANO, FUNCCOD, FUNCNOME, FUNCTIPO, FUNCCODENTGRP FROM QORVA_FUNCAO ORDER BY FUNCCOD",
         {"2023|04|ADMINISTRACAO|E|3", "2023|10|SAUDE|E|3"}, TabelaCodigo::Funcao},
        {"SUBFUNC.TXT", "SUBFUNC.TXT", {"2023122" + txt("ADM GERAL", 80), "2023301" + txt("ATENCAO BASICA", 80)},
         "SELECT SUBFUNCANO, SUBFUNCCOD, SUBFUNCNOME, SUBFUNCTIPO, SUBFUNCENTGRP FROM QORVA_SUBFUNCAO "
         "ORDER BY SUBFUNCCOD",
         {"2023|122|ADM GERAL|E|3", "2023|301|ATENCAO BASICA|E|3"}, TabelaCodigo::SubFuncao},
        {"PROGRAMA.TXT", "PROGRAMA.TXT", {"20230001" + txt("GESTAO", 80), "20230010" + txt("SAUDE PARA TODOS", 80)},
         "SELECT PROGANO, PROGCOD, PROGNOME, PROGTIPO, PROGCODENTGRP FROM QORVA_PROGRAMA ORDER BY PROGCOD",
         {"2023|0001|GESTAO|E|3", "2023|0010|SAUDE PARA TODOS|E|3"}, TabelaCodigo::Programa},
        {"PROJATIV.TXT", "PROJATIV.TXT",
         {"202310001" + txt("CONSTRUCAO DE ESCOLA", 80) + "01", "202320002" + txt("MANUTENCAO", 80) + "02"},
         "SELECT PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, PROJCODENTGRP FROM QORVA_PROJATIV ORDER BY PROJCOD",
         {"2023|10001|CONSTRUCAO DE ESCOLA|01|E|3", "2023|20002|MANUTENCAO|02|E|3"}, TabelaCodigo::ProjAtiv},
        {"RUBRICA.TXT", "RUBRICA.txt",
         {"2023" + QStringLiteral("031901100000000") + txt("VENCIMENTOS", 110) + "A" + "06",
          "2023" + QStringLiteral("033903000000000") + txt("MATERIAL DE CONSUMO", 110) + "S" + "05"},
         "SELECT RUBRANO, RUBRCOD, RUBRNOME, RUBRTPNIVEL, RUBRNUMNIVEL, RUBRTIPO, RUBRCODENTGRP FROM QORVA_RUBRICA "
         "ORDER BY RUBRCOD",
         {"2023|031901100000000|VENCIMENTOS|A|06|E|3", "2023|033903000000000|MATERIAL DE CONSUMO|S|05|E|3"},
         TabelaCodigo::Rubrica},
        {"BREC_ANT.TXT", "BAL_REC.txt",
         {balRec("11125001", "0001", "000", amt("0000000012345"), amt("-000000000150"), "0012"),
          balRec("91125001", "0020", "101", amt("0000100000000"), amt("0000000000001"), "0000",
                 "(R) DEDUCAO  ")},
         "SELECT CODRECEITA, CODORGAO, RECORCPERANT, RECREALPERANT, CODRECVINC, ESPECNATREC, TPNIVRECORC, "
         "NUMNIVRECORC, CARACPEC, TIPO, CODENTGRP, COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_BREC_ANT ORDER BY 1",
         {"00000000000011125001|0101|123.45|-1.50|0001|" + txt("IPTU", 170) + "|A|08|000|E|3|0012",
          "00000000000091125001|0101|1000000.00|0.01|0020|" + txt("(R) DEDUCAO", 170) + "|A|08|101|E|3|0000"},
         std::nullopt},
        {"REC_ANT.TXT", "RECEITA.txt",
         {receita("11125001", meses(100), "000", "0001", "0033"), receita("91125001", meses(200, true), "101",
                                                                           "0020", "0000")},
         "SELECT CODRECEITA, CODORGAO, RECREALJANPERANT, RECREALFEVPERANT, RECREALMARPERANT, RECREALABRPERANT, "
         "RECREALMAIPERANT, RECREALJUNPERANT, RECREALJULPERANT, RECREALAGOPERANT, RECREALSETPERANT, "
         "RECREALOUTPERANT, RECREALNOVPERANT, RECREALDEZPERANT, CARACPEC, CODRECVINC, TIPO, CODENTGRP, "
         "COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_REC_ANT ORDER BY 1",
         {"00000000000011125001|0202|1.01|1.02|1.03|1.04|1.05|1.06|1.07|1.08|1.09|1.10|1.11|1.12|000|0001|E|3|0033",
          "00000000000091125001|0202|-2.01|-2.02|-2.03|-2.04|-2.05|-2.06|-2.07|-2.08|-2.09|-2.10|-2.11|-2.12|101|"
          "0020|E|3|0000"},
         std::nullopt},
        {"BVMOVANT_2023.TXT", "BVMOVANT_2023.TXT", {bvmovant("1111101", "0000", 5), bvmovant("1111102", "0101", 7)},
         "SELECT CODRECEITA, CODORGAO, MOVDEBPRIBIM, MOVCREPRIBIM, MOVDEBSEGBIM, MOVCRESEGBIM, MOVDEBTERBIM, "
         "MOVCRETERBIM, MOVDEBQUABIM, MOVCREQUABIM, MOVDEBQUIBIM, MOVCREQUIBIM, MOVDEBSEXBIM, MOVCRESEXBIM, TIPO, "
         "CODENTGRP FROM QORVA_BVMOVANT ORDER BY 1",
         {"00000000000001111101|0000|5.01|-0.02|5.03|-0.04|5.05|-0.06|5.07|-0.08|5.09|-0.10|5.11|-0.12|E|3",
          "00000000000001111102|0101|7.01|-0.02|7.03|-0.04|7.05|-0.06|7.07|-0.08|7.09|-0.10|7.11|-0.12|E|3"},
         std::nullopt},
    };
    // All cases run against one database. They do not disturb each other because each kind fills a
    // table of its own, so every dump shows the two rows of its own case.
    for (const Caso &c : casos) {
        grava(c.arquivo, arquivo(c.registros));
        Observador obs;
        const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, c.tipo, &obs);
        EXPECT_TRUE(r.ok) << c.tipo.toStdString() << ": " << r.mensagem.toStdString();
        EXPECT_EQ(dump(db(), c.consulta), c.esperado) << c.tipo.toStdString();
        // The caption names the kind asked for, not the file on disk: BREC_ANT.TXT, although
        // BAL_REC.txt is read. A second, empty caption has to follow so that the message does not
        // stay on screen.
        EXPECT_EQ(obs.legendas, (QStringList{QStringLiteral("Aguarde..importando arquivo ") + c.tipo, QString()}))
            << c.tipo.toStdString();
        // Progress counts records and ends at two of two; the header and trailer are not included.
        EXPECT_EQ(obs.ultimo, std::make_pair(2, 2)) << c.tipo.toStdString();
        if (c.tabela) {
            // The two notifications exclude each other. A kind with a table code reports that
            // table exactly once and no finished file; the others report one finished file and no
            // table.
            EXPECT_EQ(obs.tabelas, std::vector<TabelaCodigo>{*c.tabela}) << c.tipo.toStdString();
            EXPECT_EQ(obs.concluidos, 0);
        } else {
            EXPECT_TRUE(obs.tabelas.empty());
            EXPECT_EQ(obs.concluidos, 1) << c.tipo.toStdString();
        }
    }
}

// Shows which fields make a row distinct. Seven records give six rows: code 1 appears three times,
// differing in resource or complement, and the fourth record with code 1 repeats the key of the
// first.
TEST_F(Carga, ComplementResourceAndRowIdentityOfTheRevenueBalance)
{
    const QString a = amt("0000000001000");
    // The repeated record carries 99.99 as its budget against 10.00 in the first, so the result
    // tells a skipped duplicate from an update. The trailer counts seven, meaning duplicates still
    // count as records of the file.
    grava(QStringLiteral("BAL_REC.txt"),
          arquivo({balRec("1", "0001", "000", a, a, "0012"),
                   // Differs only in resource: a second row.
                   balRec("1", "0002", "000", a, a, "0012"),
                   // Differs only in complement: a third row.
                   balRec("1", "0002", "000", a, a, "0013"),
                   // The same key again: the first stays.
                   balRec("1", "0001", "000", amt("0000000009999"), a, "0012"),
                   // An older line without the complement reads "0000", and so do blanks.
                   balRec("2", "0001", "000", a, a, "").left(243), balRec("3", "0001", "000", a, a, "    "),
                   // A description holding the trailer's word is a record.
                   balRec("4", "0001", "000", a, a, "0000", "FINALIZADOR DE OBRAS")}));
    // ESPECNATREC comes back padded to its full width, hence the TRIM. The amount is selected to
    // show which of the two records with the same key was kept.
    const QString sql = QStringLiteral("SELECT CODRECEITA, CODRECVINC, COMPLEMENTO_RECURSO_VINCULADO, RECORCPERANT, "
                                       "TRIM(ESPECNATREC) FROM QORVA_BREC_ANT ORDER BY 1, 2, 3");
    const QStringList esperado{
        "00000000000000000001|0001|0012|10.00|IPTU", "00000000000000000001|0002|0012|10.00|IPTU",
        "00000000000000000001|0002|0013|10.00|IPTU", "00000000000000000002|0001|0000|10.00|IPTU",
        "00000000000000000003|0001|0000|10.00|IPTU", "00000000000000000004|0001|0000|10.00|FINALIZADOR DE OBRAS"};
    // The second pass finds every key already present. Success with the same six rows is the
    // required result, so a user can repeat a load without doubling the amounts.
    for (int vez = 1; vez <= 2; ++vez) {
        // Loading the same file again inserts nothing and still succeeds.
        const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, QStringLiteral("BREC_ANT.TXT"));
        EXPECT_TRUE(r.ok) << vez << ": " << r.mensagem.toStdString();
        EXPECT_EQ(dump(db(), sql), esperado) << vez;
    }
    // Another scope gets rows of its own.
    ctx.escopo = Escopo{TipoEscopo::Grupo, 3};
    EXPECT_TRUE(CARGA_ARQUIVO(db(), ctx, QStringLiteral("BREC_ANT.TXT")).ok);
    EXPECT_EQ(dump(db(), "SELECT TIPO, COUNT(*) FROM QORVA_BREC_ANT GROUP BY 1 ORDER BY 1"),
              (QStringList{"E|6", "G|6"}));
}

TEST_F(Carga, RevenueComplementFromItsColumnsOrZerosWhenAbsent)
{
    // The second record is cut at 259 characters, just before the complement, and must load as
    // "0000". The first and third are equal except for "0044" and "0045", and both must be kept.
    grava(QStringLiteral("RECEITA.TXT"),
          arquivo({receita("1", meses(0), "000", "0001", "0044"), receita("2", meses(0), "000", "0001", "").left(259),
                   receita("1", meses(0), "000", "0001", "0045")}));
    ASSERT_TRUE(CARGA_ARQUIVO(db(), ctx, QStringLiteral("REC_ANT.TXT")).ok);
    EXPECT_EQ(dump(db(), "SELECT CODRECEITA, COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_REC_ANT ORDER BY 1, 2"),
              (QStringList{"00000000000000000001|0044", "00000000000000000001|0045", "00000000000000000002|0000"}));
}

// Each case leaves a different obstacle at the same path, runs the load, then compares the exact
// message and the whole table. The seeded row makes the last check meaningful: a loader that
// cleared the table before failing would be caught.
TEST_F(Carga, EachRefusalHasItsMessageAndLeavesTheTableAsItWas)
{
    // The paragraphs about CNPJ and year are separated by bare carriage returns, while the general
    // load error uses a line feed. The comparison is exact, so the two must not be mixed.
    const QChar CR(13);
    // A row already there, which every refusal must leave alone.
    insere(db(), "QORVA_BVMOVANT", {{"CODRECEITA", t("00000000000009999999")}, {"CODORGAO", t("0000")},
                                    {"MOVDEBPRIBIM", v("1.00")}, {"TIPO", t("E")}, {"CODENTGRP", n(3)}});
    // Taken once, before any case, and compared after each. Since every case must leave the table
    // untouched, the cases need no cleanup of rows between them.
    const QStringList antes = tabelaInteira(db(), "QORVA_BVMOVANT");
    const QString nome = QStringLiteral("BVMOVANT_2023.TXT");
    const QString caminho = pasta.filePath(nome);
    const QString pastaMsg = QDir::toNativeSeparators(pasta.path()) + QDir::separator();
    const QString bom1 = bvmovant("1", "0000", 1), bom2 = bvmovant("2", "0000", 2);
    const QString erro = QStringLiteral("Ocorreu erro na carga do arquivo : ") + nome + QLatin1Char('\n');
    const QString paragrafoCnpj = QStringLiteral("Verifique o arquivo : ") + caminho + CR + CR +
                                  "pois o mesmo não pertence ao CNPJ selecionado" + CR + CR +
                                  "CNPJ do arquivo : 11111111000111" + CR + "CNPJ da empresa selecionada : " + kCnpj;
    const QString paragrafoAno = QStringLiteral("Verifique o arquivo : ") + caminho + CR + CR +
                                 "pois o mesmo não pertence ao ano correspondente" + CR + CR +
                                 "Ano do arquivo : 2024" + CR + "Ano correto : 2023";
    const QString incompleto = QStringLiteral("Arquivo : ") + caminho +
                               ", incompleto: o finalizador não confere com a quantidade de registros.";
    // Offset 24 is where the first amount starts, after 20 characters of account and 4 of unit,
    // which is why the message names MOVDEBPRIBIM. The replacement is also 13 long, keeping the
    // line at 180 so that the length check does not fire first.
    QString comLetra = bom2;
    comLetra.replace(24, 13, QStringLiteral("00000000A0001"));
    // A file holding a byte no file of the module holds, at line l and column c.
    auto comByte = [&](int l, int c, char byte) {
        QByteArray b = arquivo({bom1, bom2});
        int inicio = 0;
        for (int i = 1; i < l; ++i)
            inicio = static_cast<int>(b.indexOf("\r\n", inicio)) + 2;
        b[inicio + c - 1] = byte;
        return b;
    };
    auto byteRecusado = [&](int l, int c, const char *codigo) { return recusaByte(caminho, l, c, codigo); };
    const QString naoComum = QStringLiteral("Arquivo : ") + caminho + " não é um arquivo comum (é %1); somente "
                                                                      "arquivos comuns são lidos.";
    QString contaComSinal = bom2;
    // Still 20 characters, a sign and 19 digits, so the sign is the one thing wrong with the
    // record.
    contaComSinal.replace(0, 20, QStringLiteral("-0000000000000000002"));

    // bytes says what to write, and especial what to create instead. With neither, nothing is at
    // the path and the missing-file message is expected.
    struct Caso {
        const char *nome;
        std::optional<QByteArray> bytes; // none: no file
        QString mensagem;
        // Marks the case whose refusal comes from the database, not from reading the file. Its
        // message ends in text produced by the server, so it is compared by its start and by a
        // piece of its content.
        bool recusaBase = false;
        // Instead of a file: "fifo", or "dispositivo" (a link to a device).
        const char *especial = nullptr;
    };
    // The cases also fix which message wins. With both CNPJ and year wrong, both paragraphs
    // appear, CNPJ first. A blank header followed by records gets those same paragraphs with empty
    // values, whereas a file holding nothing but a line end is called empty. A bad byte in column
    // 1 of the header is reported as a byte, not as another entity's CNPJ.
    const std::vector<Caso> casos{
        {"missing", std::nullopt,
         QStringLiteral("Arquivo ") + pastaMsg + nome + " não encontrado no diretório especificado"},
        {"other CNPJ", arquivo({bom1}, cabecalho("11111111000111")), paragrafoCnpj},
        {"other year", arquivo({bom1}, cabecalho(kCnpj, "2024")), paragrafoAno},
        {"both", arquivo({bom1}, cabecalho("11111111000111", "2024")), paragrafoCnpj + CR + paragrafoAno},
        {"empty first line", arquivo({bom1}, QString()),
         QStringLiteral("Verifique o arquivo : ") + caminho + CR + CR +
             "pois o mesmo não pertence ao CNPJ selecionado" + CR + CR + "CNPJ do arquivo : " + CR +
             "CNPJ da empresa selecionada : " + kCnpj + CR + "Verifique o arquivo : " + caminho + CR + CR +
             "pois o mesmo não pertence ao ano correspondente" + CR + CR + "Ano do arquivo : " + CR +
             "Ano correto : 2023"},
        {"no trailer", paraWin1252(cabecalho() + "\r\n" + bom1 + "\r\n" + bom2), incompleto},
        {"trailer count disagrees",
         paraWin1252(cabecalho() + "\r\n" + bom1 + "\r\n" + bom2 + "\r\nFINALIZADOR0000000003"), incompleto},
        {"short line", arquivo({bom1, bom2.left(179)}),
         erro + "Arquivo : " + caminho + ", linha 3 com 179 caracteres; o layout exige 180."},
        {"amount with a letter", arquivo({bom1, comLetra}),
         erro + "Linha 3, MOVDEBPRIBIM: valor inválido \"00000000A0001\"."},
        {"code with a sign", arquivo({bom1, contaComSinal}),
         erro + "Linha 3, CODRECEITA: sinal não admitido em campo numérico \"-0000000000000000002\"."},
        // Said to be empty, not taken for another entity's file.
        {"empty", QByteArray(), QStringLiteral("Arquivo : ") + caminho + " está vazio."},
        {"only a line end", QByteArray("\r\n"), QStringLiteral("Arquivo : ") + caminho + " está vazio."},
        // Control bytes and those Windows-1252 leaves undefined, anywhere:
        // the first one refuses the file, the lines before it loaded or not.
        {"NUL", comByte(3, 30, '\x00'), byteRecusado(3, 30, "00")},
        {"SUB at the end", arquivo({bom1, bom2}) + '\x1A', byteRecusado(4, 22, "1A")},
        {"DEL in the header", comByte(1, 1, '\x7F'), byteRecusado(1, 1, "7F")},
        {"0x81", comByte(2, 180, '\x81'), byteRecusado(2, 180, "81")},
        {"0x8D", comByte(3, 1, '\x8D'), byteRecusado(3, 1, "8D")},
        {"0x8F", comByte(2, 25, '\x8F'), byteRecusado(2, 25, "8F")},
        {"0x90", comByte(3, 2, '\x90'), byteRecusado(3, 2, "90")},
        {"0x9D", comByte(4, 12, '\x9D'), byteRecusado(4, 12, "9D")},
        {"tab", comByte(2, 3, '\t'), byteRecusado(2, 3, "09")},
        {"line feed alone", comByte(3, 50, '\n'), byteRecusado(3, 50, "0A")},
        {"carriage return alone", comByte(2, 7, '\r'), byteRecusado(2, 7, "0D")},
        {"first of two",
         [&] {
             QByteArray b = comByte(3, 9, '\x90');
             b[b.size() - 3] = '\0';
             return b;
         }(),
         byteRecusado(3, 9, "90")},
        // Only a regular file is opened: anything else would be waited on or
        // read endlessly.
        {"FIFO", std::nullopt, naoComum.arg(QStringLiteral("um pipe nomeado (FIFO)")), false, "fifo"},
        {"device", std::nullopt, naoComum.arg(QStringLiteral("um dispositivo")), false, "dispositivo"},
        {"row the database refuses", arquivo({bom1, bom2}), erro, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case left. mkfifo and the link both fail if something already
        // exists at the path, and the missing-file case needs it empty. For the link, this removes
        // the link and not the device.
        QFile::remove(caminho);
        if (c.bytes)
            grava(nome, *c.bytes);
        // Wrapped in QByteArray so that the text is compared; == between two plain char pointers
        // would compare addresses.
        if (c.especial && QByteArray(c.especial) == "fifo") {
            // Nobody opens this FIFO for writing, so a loader that simply opened it for reading
            // would block and the test would hang instead of failing.
            ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
        }
        if (c.especial && QByteArray(c.especial) == "dispositivo") {
            // The path is a symbolic link, so the expected message requires the loader to judge
            // what the link leads to.
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), caminho));
        }
        if (c.recusaBase) {
            // The database refuses the second record, after the first was inserted.
            db().fecha();
            {
                // A separate connection as the database owner creates the trigger, in a block of
                // its own so that it is gone before the test's connection is opened again. The
                // trigger stays for the rest of the test, so any case added after this one would
                // also have account 2 refused.
                db::Conexao dono;
                dono.abre(tdb.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
                dono.executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'conta recusada'"));
                // The load runs as an ordinary user, who needs the right to raise the exception.
                // The check further down looks for the exception's own text, not for a complaint
                // about privileges.
                dono.executa(QStringLiteral("GRANT USAGE ON EXCEPTION E_RECUSA TO USER AYJPKCV5"));
                dono.executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR QORVA_BVMOVANT BEFORE INSERT AS BEGIN "
                                            "IF (NEW.CODRECEITA = '00000000000000000002') THEN "
                                            "EXCEPTION E_RECUSA; END"));
            }
            db().abre(tdb.caminho());
        }
        const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, nome);
        EXPECT_FALSE(r.ok) << c.nome;
        if (c.recusaBase) {
            EXPECT_TRUE(r.mensagem.startsWith(c.mensagem)) << c.nome << ": " << r.mensagem.toStdString();
            EXPECT_TRUE(r.mensagem.contains(QStringLiteral("conta recusada"))) << r.mensagem.toStdString();
        } else {
            EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
        }
        // In the case refused by the database the first record had already been inserted, so an
        // unchanged table here means that insert was rolled back.
        EXPECT_EQ(tabelaInteira(db(), "QORVA_BVMOVANT"), antes) << c.nome;
    }
}

// Years and codes are plain numbers: a sign there is no value the module
// wrote, so "-020" is not taken as -20 nor "+202" as 202, and nothing of the
// file is loaded, its good lines before included.
TEST_F(Carga, ASignInAYearOrACodeRefusesTheWholeFile)
{
    // Every altered record keeps its width, so the sign falls inside one field and the next fields
    // stay in place: "-02002" is split into year "-020" and code "02", and "2023-2" into year
    // "2023" and code "-2".
    const struct {
        const char *tipo;
        QString bom, comSinal;
        const char *coluna, *campo;
    } casos[] = {
        {"ORGAO.TXT", "202301" + txt("GABINETE", 80), "-02002" + txt("OBRAS", 80), "ORGANO", "-020"},
        {"ORGAO.TXT", "202301" + txt("GABINETE", 80), "+20202" + txt("OBRAS", 80), "ORGANO", "+202"},
        {"ORGAO.TXT", "202301" + txt("GABINETE", 80), "2023-2" + txt("OBRAS", 80), "ORGCOD", "-2"},
        {"PROJATIV.TXT", "202310001" + txt("ESCOLA", 80) + "01", "2023+0002" + txt("OBRAS", 80) + "01", "PROJCOD",
         "+0002"},
        // Taken as text, the identifier is still a plain number.
        {"UNIORCAM.TXT", "20230101" + txt("GABINETE", 80) + "01" + "11222333000144",
         "20230102" + txt("FUNDO", 80) + "-7" + "11222333000144", "UNIINDENT", "-7"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        const QString tipo = QString::fromLatin1(c.tipo);
        grava(tipo, arquivo({c.bom, c.comSinal}));
        const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, tipo);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu erro na carga do arquivo : ") + tipo +
                                  QStringLiteral("\nLinha 3, ") + c.coluna +
                                  QStringLiteral(": sinal não admitido em campo numérico \"") + c.campo + "\".");
        // These tables start empty and no case may load anything, so the same table can serve
        // several cases in turn.
        EXPECT_EQ(tabelaInteira(db(), TabelaCarga(tipo)), QStringList{});
    }
}

// A year or a code is written with its digits zero-filled: a blank beside
// them is no value the module wrote, so " 202" is not taken as the year 202,
// and it is refused as a sign is.
TEST_F(Carga, ABlankBesideTheDigitsOfAYearOrACodeRefusesTheWholeFile)
{
    // Blanks are tried before, after and between the digits. The field is quoted in the message as
    // it stands in the file, "202 " with its blank, so the loader must not trim it before checking
    // or reporting.
    const struct {
        const char *tipo;
        QString bom, comBranco;
        const char *coluna, *campo;
    } casos[] = {
        {"ORGAO.TXT", "202301" + txt("GABINETE", 80), " 20202" + txt("OBRAS", 80), "ORGANO", " 202"},
        {"ORGAO.TXT", "202301" + txt("GABINETE", 80), "202 02" + txt("OBRAS", 80), "ORGANO", "202 "},
        {"FUNCAO.TXT", "202304" + txt("ADMINISTRACAO", 80), "20 310" + txt("SAUDE", 80), "FUNCANO", "20 3"},
        {"ORGAO.TXT", "202301" + txt("GABINETE", 80), "2023 2" + txt("OBRAS", 80), "ORGCOD", " 2"},
        {"PROJATIV.TXT", "202310001" + txt("ESCOLA", 80) + "01", "2023 0002" + txt("OBRAS", 80) + "01", "PROJCOD",
         " 0002"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        const QString tipo = QString::fromLatin1(c.tipo);
        grava(tipo, arquivo({c.bom, c.comBranco}));
        const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, tipo);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu erro na carga do arquivo : ") + tipo +
                                  QStringLiteral("\nLinha 3, ") + c.coluna +
                                  QStringLiteral(": espaço não admitido em campo numérico \"") + c.campo + "\".");
        EXPECT_EQ(tabelaInteira(db(), TabelaCarga(tipo)), QStringList{});
    }
}

// The database's disk fills during a load: the user reads that the disk is
// full, and that the file is sound, not an error "in the load of the file".
TEST_F(Carga, AFullDiskSaysSoAndDoesNotBlameTheFile)
{
    const qint64 tamanho = QFileInfo(tdb.caminho()).size();
    // Room for the database plus 2048 KiB: a base of 10240 KiB would get 12288. The margin lets
    // the copy fit and be opened, yet is smaller than the text of the records loaded below.
    PastaPequena disco(static_cast<int>(tamanho / 1024) + 2048);
    // Mounting a file system needs privileges that an ordinary run may lack. The test is then
    // skipped, not failed, since nothing about the loader was tried.
    if (!disco.montada())
        GTEST_SKIP() << "sem permissão para montar um sistema de arquivos";
    const QString base = disco.caminhoDe(QStringLiteral("KVOL2024.FDB"));
    // The order matters: copy, open, and only then fill the disk. On a full disk the copy itself
    // would fail before the loader was reached.
    ASSERT_TRUE(QFile::copy(tdb.caminho(), base));
    db::Conexao cheia;
    cheia.abre(base);
    disco.enche(QStringLiteral("ocupa"));

    QStringList registros;
    // Each code is different, so no record is dropped as a duplicate and all need new space. 20000
    // lines of 249 bytes with their line ends come to nearly 5 MB.
    for (int i = 0; i < 20000; ++i)
        registros << balRec(QString::number(410000000 + i), "0001", "000", amt("0000000012345"),
                            amt("0000000054321"), "0000", QStringLiteral("RECEITA %1").arg(i));
    grava(QStringLiteral("BAL_REC.TXT"), arquivo(registros));
    // Uses the connection to the copy, while the text file is still read from the ordinary
    // temporary folder. What runs out of space is the database alone.
    const ResultadoAnt r = CARGA_ARQUIVO(cheia, ctx, QStringLiteral("BREC_ANT.TXT"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("O disco da base de dados está cheio: não há espaço para gravar. Libere "
                                         "espaço no disco e tente novamente.\nA carga de BREC_ANT.TXT foi "
                                         "interrompida e nada dela foi gravado; o arquivo não tem erro e a carga pode "
                                         "ser repetida."));
    for (const char *ingles : {"I/O error", "No space left", "Ocorreu erro na carga"})
        EXPECT_FALSE(r.mensagem.contains(QLatin1String(ingles))) << r.mensagem.toStdString();
}

TEST_F(Carga, TwoFilesDifferingOnlyInCaseAreRefusedNamingBoth)
{
    // This needs a file system that tells case apart; elsewhere the second write would replace the
    // first file. The name in capitals is also the one looked for, yet an exact match does not
    // settle the choice and the load is refused.
    grava(QStringLiteral("BAL_REC.txt"), arquivo({}));
    grava(QStringLiteral("BAL_REC.TXT"), arquivo({}));
    const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, QStringLiteral("BREC_ANT.TXT"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivos ") + pasta.filePath("BAL_REC.TXT") + " e " +
                              pasta.filePath("BAL_REC.txt") +
                              " diferem apenas em maiúsculas e minúsculas; deixe somente um no diretório.");
}

TEST_F(Carga, TheFileReadIsTheFileAskedForAndAnEmptyOneStillShowsItsTab)
{
    // BREC_ANT.TXT itself is not needed: BAL_REC is what is read.
    grava(QStringLiteral("BREC_ANT.TXT"), arquivo({balRec("1", "0001", "000", amt("0000000000001"),
                                                          amt("0000000000001"), "0000")}));
    const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, QStringLiteral("BREC_ANT.TXT"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivo ") + QDir::toNativeSeparators(pasta.path()) + QDir::separator() +
                              "BAL_REC.TXT não encontrado no diretório especificado");

    // Header and a trailer of zero records make a valid file. The load succeeds with no rows, and
    // the table is still announced to the observer.
    grava(QStringLiteral("ORGAO.TXT"), arquivo({}));
    Observador obs;
    EXPECT_TRUE(CARGA_ARQUIVO(db(), ctx, QStringLiteral("ORGAO.TXT"), &obs).ok);
    EXPECT_EQ(obs.tabelas, std::vector<TabelaCodigo>{TabelaCodigo::Orgao});
    EXPECT_EQ(dump(db(), "SELECT COUNT(*) FROM QORVA_ORGAO"), QStringList{"0"});
}

// Another user loading into the same table: each kind's load asks for that
// table's reservation, and while the other holds it gives up with the
// message.
// A file is read through a block of fixed size: a file of several blocks
// loads every record, those that cross a block's edge included (one whose
// CR LF is split by the edge, one cut in its middle), and a byte refused
// past an edge is told by its line and column in the file, nothing loaded.
TEST_F(Carga, AFileOfSeveralReadingBlocksLoadsEveryRecordAndPlacesARefusedByte)
{
    // Taken from the loader's class so the positions below follow the block size if it changes.
    // Every offset in this test is derived from it.
    const qsizetype bloco = ArquivoAnterior::kBloco;
    // Records widened with blanks past the layout's columns, which the loader
    // does not read, so that few of them fill several blocks.
    const int w = 1000;
    const int largura = w + 2; // a record and its CR LF
    // The header is widened too (only its first columns are read) so that
    // the CR of record `k` is the first block's last byte.
    const int k = static_cast<int>((bloco - 1 - w - 2 - cabecalho().size()) / largura);
    const int cab = static_cast<int>(bloco) - 1 - w - largura * k - 2;
    const int n = 600;
    QStringList registros;
    QStringList esperado;
    for (int i = 0; i < n; ++i) {
        // The record number becomes the account and i the base of its amounts, so each row is
        // unique and a lost, repeated or swapped record shows in the comparison. Zero-filled
        // accounts make ORDER BY 1 give back the order of the file.
        registros << txt(bvmovant(QString::number(i + 1), QStringLiteral("0101"), i), w);
        QString linha = esq(QString::number(i + 1), 20) + QStringLiteral("|0101");
        for (int b = 1; b <= 6; ++b) {
            // Repeats the arithmetic of bvmovant in decimal form: for i = 12 and the second
            // bimester the debit is 1203 cents, written 12.03, and the credit is -0.04. Padding
            // the cents to two digits keeps 0.01 from becoming 0.1.
            const int debito = i * 100 + 2 * b - 1;
            linha += QStringLiteral("|%1.%2|-0.%3")
                         .arg(debito / 100)
                         .arg(debito % 100, 2, 10, QLatin1Char('0'))
                         .arg(2 * b, 2, 10, QLatin1Char('0'));
        }
        esperado << linha + QStringLiteral("|E|3");
    }
    const QByteArray bytes = arquivo(registros, txt(cabecalho(), cab));
    // These assertions guard the layout itself. If the block size grew until the records no longer
    // passed two blocks, the test would stop here instead of passing without crossing any edge.
    ASSERT_GT(bytes.size(), 2 * bloco);
    ASSERT_EQ(bytes.mid(bloco - 1, 2), QByteArray("\r\n"));
    // The record `cortado` holds the second block's edge in its middle, at
    // `dentro` bytes from its start.
    const int cortado = static_cast<int>((2 * bloco - cab - 2) / largura);
    const int dentro = static_cast<int>(2 * bloco - (cab + 2 + qsizetype(largura) * cortado));
    ASSERT_GT(dentro, 0);
    // The refused byte is placed in column dentro + 100, which must still be inside the record and
    // not on its line end.
    ASSERT_LT(dentro + 100, w);

    const QString nome = QStringLiteral("BVMOVANT_2023.TXT");
    const QString caminho = QDir::toNativeSeparators(pasta.filePath(nome));
    const QString consulta = QStringLiteral(
        "SELECT CODRECEITA, CODORGAO, MOVDEBPRIBIM, MOVCREPRIBIM, MOVDEBSEGBIM, MOVCRESEGBIM, MOVDEBTERBIM, "
        "MOVCRETERBIM, MOVDEBQUABIM, MOVCREQUABIM, MOVDEBQUIBIM, MOVCREQUIBIM, MOVDEBSEXBIM, MOVCRESEXBIM, TIPO, "
        "CODENTGRP FROM QORVA_BVMOVANT ORDER BY 1");
    auto recusado = [&](int linha, int coluna, const char *codigo) { return recusaByte(caminho, linha, coluna, codigo); };
    struct Caso {
        const char *nome;
        qsizetype posicao; // the byte replaced; -1: none
        char byte;
        QString mensagem; // empty: loaded
    };
    // Lines are numbered from the header, 1; record r is line r + 2.
    const std::vector<Caso> casos{
        {"a byte of the record cut by the second edge, past it", 2 * bloco + 99, '\x90',
         recusado(cortado + 2, dentro + 100, "90")},
        {"a CR at the first block's end not followed by LF", bloco, 'X', recusado(k + 2, w + 1, "0D")},
        {"a CR alone past the first edge", bloco + 5, '\r', recusado(k + 3, 5, "0D")},
        {"whole", -1, 0, QString()},
    };
    // The whole file comes last because it is the case that leaves rows behind; before the others,
    // it would break their check that the table is empty.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray b = bytes;
        if (c.posicao >= 0)
            b[c.posicao] = c.byte;
        grava(nome, b);
        const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, nome);
        EXPECT_EQ(r.ok, c.mensagem.isEmpty());
        EXPECT_EQ(r.mensagem, c.mensagem);
        if (c.mensagem.isEmpty())
            EXPECT_EQ(dump(db(), consulta), esperado);
        else
            EXPECT_EQ(tabelaInteira(db(), QStringLiteral("QORVA_BVMOVANT")), QStringList{});
    }
}

// For each kind, a second user first holds the table, the load must give up with the reservation
// message, and the same load must succeed once that user is done.
TEST_F(Carga, EachKindWaitsForAnotherUsersLoadOfItsTable)
{
    // Every kind a caller may name, and the file it reads.
    const std::pair<const char *, const char *> tipos[] = {
        {"ORGAO.TXT", "ORGAO.TXT"},       {"UNIORCAM.TXT", "UNIORCAM.TXT"}, {"FUNCAO.TXT", "FUNCAO.TXT"},
        {"SUBFUNC.TXT", "SUBFUNC.TXT"},   {"PROGRAMA.TXT", "PROGRAMA.TXT"}, {"PROJATIV.TXT", "PROJATIV.TXT"},
        {"RUBRICA.TXT", "RUBRICA.TXT"},   {"BREC_ANT.TXT", "BAL_REC.TXT"},  {"REC_ANT.TXT", "RECEITA.TXT"},
        {"BVMOVANT_2023.TXT", "BVMOVANT_2023.TXT"},
    };
    // The table above spells out BVMOVANT_2023.TXT, a name that is right only while the fixture's
    // year is 2024.
    ASSERT_EQ(ctx.exercicio, 2024);
    for (const auto &[tipoLatin1, lido] : tipos) {
        const QString tipo = QString::fromLatin1(tipoLatin1);
        const QString tabela = TabelaCarga(tipo);
        // The file has no records, so the refusal cannot come from a clash between rows: the
        // reservation must be asked for even when there is nothing to insert.
        grava(QString::fromLatin1(lido), arquivo({}));
        // Limited to the one table this kind loads, taken from TabelaCarga. A load that reserved a
        // different table would not be stopped and the case would fail.
        test::OutroEscritor outro(tdb.caminho(), {tabela});
        const ResultadoAnt r = CARGA_ARQUIVO(db(), ctx, tipo);
        EXPECT_FALSE(r.ok) << tipo.toStdString();
        EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu erro na carga do arquivo : ") + tipo + QLatin1Char('\n') +
                                  db::kReservaOcupada)
            << tipo.toStdString();
        outro.termina();
        // Success on the same connection and file shows that the other user was the sole cause,
        // and that giving up left the connection fit for another try.
        EXPECT_TRUE(CARGA_ARQUIVO(db(), ctx, tipo).ok) << tipo.toStdString();
    }
}

} // namespace
