// The previous-period tables' counts and the two enabling tests, the header
// check of previous-year files, their amounts and the reader's file rules.

#include "ArquivoAnterior.h"
#include "Arquivos.h"
#include "DadosAnteriores.h"
#include "Fixture.h"
#include "BaseDeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::Escopo;
using exportacao::TipoEscopo;

namespace {

// Scope used by most count tests. Its code 1 is also given to a group below, to show that the type
// matters.
const Escopo kEntidade1{TipoEscopo::Entidade, 1};

// One row of any of the 12 tables for a scope; the other columns are filled
// with distinct values from `n`.
void linha(db::Conexao &db, const QString &tabela, const QString &tipo, int escopo, int k)
{
    // The number becomes part of the row's code in two digits, 3 giving "03", so calls with
    // different numbers make distinct rows in the same table and scope.
    const QString cod = QString::number(k).rightJustified(2, '0');
    // The scope columns are named differently from table to table: TIPO and CODENTGRP in the first
    // five, prefixed names in the others, and SUBFUNCENTGRP without the COD. An unknown table name
    // records a failure but returns only from this helper, so the calling test goes on.
    if (tabela == QLatin1String("QORVA_BREC_ANT"))
        insere(db, "QORVA_BREC_ANT",
               {{"CODRECEITA", t(QStringLiteral("1112") + cod)}, {"CODORGAO", t("0101")}, {"CODRECVINC", t("0001")},
                {"ESPECNATREC", t("IPTU")}, {"TPNIVRECORC", t("A")}, {"NUMNIVRECORC", t("08")},
                {"CARACPEC", t("000")}, {"TIPO", t(tipo)}, {"CODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_REC_ANT"))
        insere(db, "QORVA_REC_ANT",
               {{"CODRECEITA", t(QStringLiteral("1112") + cod)}, {"CODORGAO", t("0101")}, {"CARACPEC", t("000")},
                {"CODRECVINC", t("0001")}, {"TIPO", t(tipo)}, {"CODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_BRUB_ANT"))
        insere(db, "QORVA_BRUB_ANT", {{"EMPENHO", t(QStringLiteral("2023000") + cod)}, {"TIPO", t(tipo)},
                                      {"CODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_BVER_ANT"))
        insere(db, "QORVA_BVER_ANT",
               {{"CODRECEITA", t(QStringLiteral("1111") + cod)}, {"CODORGAO", t("0000")}, {"ESPECCONTABAL", t("CAIXA")},
                {"TPNIVCONTA", t("A")}, {"NUMNIVCONTA", t("07")}, {"CODCONTROLE", t("")}, {"ESCRITURACAO", t("S")},
                {"NATINFORMACAO", t("P")}, {"INDSUPFIN", t("F")}, {"TIPO", t(tipo)}, {"CODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_BVMOVANT"))
        insere(db, "QORVA_BVMOVANT", {{"CODRECEITA", t(QStringLiteral("1111") + cod)}, {"CODORGAO", t("0000")},
                                      {"TIPO", t(tipo)}, {"CODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_FUNCAO"))
        insere(db, "QORVA_FUNCAO", {{"FUNCANO", n(2023)}, {"FUNCCOD", t(cod)}, {"FUNCNOME", t("F")},
                                    {"FUNCTIPO", t(tipo)}, {"FUNCCODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_ORGAO"))
        insere(db, "QORVA_ORGAO", {{"ORGANO", n(2023)}, {"ORGCOD", t(cod)}, {"ORGNOME", t("O")},
                                   {"ORGTIPO", t(tipo)}, {"ORGCODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_PROGRAMA"))
        insere(db, "QORVA_PROGRAMA", {{"PROGANO", n(2023)}, {"PROGCOD", t(QStringLiteral("00") + cod)},
                                      {"PROGNOME", t("P")}, {"PROGTIPO", t(tipo)}, {"PROGCODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_PROJATIV"))
        insere(db, "QORVA_PROJATIV",
               {{"PROJANO", n(2023)}, {"PROJCOD", t(QStringLiteral("100") + cod)}, {"PROJNOME", t("P")},
                {"PROJINDENT", t("02")}, {"PROJTIPO", t(tipo)}, {"PROJCODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_RUBRICA"))
        insere(db, "QORVA_RUBRICA",
               {{"RUBRANO", n(2023)}, {"RUBRCOD", t(QStringLiteral("0319011000000") + cod)}, {"RUBRNOME", t("R")},
                {"RUBRTPNIVEL", t("A")}, {"RUBRNUMNIVEL", t("06")}, {"RUBRTIPO", t(tipo)},
                {"RUBRCODENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_SUBFUNCAO"))
        insere(db, "QORVA_SUBFUNCAO", {{"SUBFUNCANO", n(2023)}, {"SUBFUNCCOD", t(QStringLiteral("1") + cod)},
                                       {"SUBFUNCNOME", t("S")}, {"SUBFUNCTIPO", t(tipo)},
                                       {"SUBFUNCENTGRP", n(escopo)}});
    else if (tabela == QLatin1String("QORVA_UNIORCAM"))
        insere(db, "QORVA_UNIORCAM",
               {{"UNIANO", n(2023)}, {"UNICOD", t("01")}, {"UNICODORC", t(cod)}, {"UNINOME", t("U")},
                {"UNIINDENT", t("01")}, {"UNICNPJ", t("87612826000190")}, {"UNITIPO", t(tipo)},
                {"UNICODENTGRP", n(escopo)}});
    else
        FAIL() << tabela.toStdString();
}

// The order is part of the contract: position i here is the index at which GetQtdeRegistrosAnt
// counts that table. The first five hold movement and decide one enabling test; the seven from
// QORVA_FUNCAO on decide the other.
const QStringList kTabelas{QStringLiteral("QORVA_BREC_ANT"), QStringLiteral("QORVA_REC_ANT"),
                           QStringLiteral("QORVA_BRUB_ANT"), QStringLiteral("QORVA_BVER_ANT"),
                           QStringLiteral("QORVA_BVMOVANT"), QStringLiteral("QORVA_FUNCAO"),
                           QStringLiteral("QORVA_ORGAO"),    QStringLiteral("QORVA_PROGRAMA"),
                           QStringLiteral("QORVA_PROJATIV"), QStringLiteral("QORVA_RUBRICA"),
                           QStringLiteral("QORVA_SUBFUNCAO"), QStringLiteral("QORVA_UNIORCAM")};

// With nothing counted for the scope, both enabling functions return true, which means the old
// form with files, and the flag comes back false.
TEST(ContagemAnt, RowsOfOtherScopesCountNothingAndTheExpenseTableDoesNotChooseTheTables)
{
    BaseDeTeste tdb;
    // Another entity, and a group with the entity's own code.
    for (const QString &tab : kTabelas) {
        // Each table gets two rows that match entity 1 in only half of the scope: the same type
        // with another code, and the same code with another type. A query that left out either
        // condition would count one of them.
        linha(tdb.db(), tab, QStringLiteral("E"), 2, 1);
        linha(tdb.db(), tab, QStringLiteral("G"), 1, 2);
    }
    EXPECT_EQ(GetQtdeRegistrosAnt(tdb.db(), kEntidade1), (ContagemAnt{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Set to the opposite of what is expected, so the check below proves that the function wrote
    // it.
    bool flag = true;
    EXPECT_TRUE(HabilitaArqAuxMovAnt(tdb.db(), kEntidade1, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(HabilitaArqAuxCadAnt(tdb.db(), kEntidade1));

    // Rows of the expense table alone still leave the old form.
    linha(tdb.db(), QStringLiteral("QORVA_BRUB_ANT"), QStringLiteral("E"), 1, 3);
    linha(tdb.db(), QStringLiteral("QORVA_BRUB_ANT"), QStringLiteral("E"), 1, 4);
    // The two rows count at index 2, so they are seen; they just have no say in the choice of the
    // form.
    EXPECT_EQ(GetQtdeRegistrosAnt(tdb.db(), kEntidade1), (ContagemAnt{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    flag = true;
    EXPECT_TRUE(HabilitaArqAuxMovAnt(tdb.db(), kEntidade1, flag));
    EXPECT_FALSE(flag);
}

// First several tables filled at once, then each one alone, so that swapped indexes or a table
// left out of a decision cannot hide behind another.
TEST(ContagemAnt, EachTableCountsAtItsOwnIndexAndDecidesTheForm)
{
    BaseDeTeste tdb;
    linha(tdb.db(), QStringLiteral("QORVA_REC_ANT"), QStringLiteral("E"), 1, 1);
    for (int i = 1; i <= 4; ++i)
        linha(tdb.db(), QStringLiteral("QORVA_BVMOVANT"), QStringLiteral("E"), 1, i);
    linha(tdb.db(), QStringLiteral("QORVA_PROJATIV"), QStringLiteral("E"), 1, 1);
    linha(tdb.db(), QStringLiteral("QORVA_PROJATIV"), QStringLiteral("E"), 1, 2);

    // The enabling functions and the labels below also accept counts already read, which gives the
    // same decision without going back to the database.
    const ContagemAnt c = GetQtdeRegistrosAnt(tdb.db(), kEntidade1);
    // One row in REC_ANT at index 1, four in BVMOVANT at 4 and two in PROJATIV at 8.
    EXPECT_EQ(c, (ContagemAnt{0, 1, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_FALSE(HabilitaArqAuxCadAnt(c));
    bool flag = false;
    // False and a raised flag go together: rows exist, so the tables are used and not the files.
    EXPECT_FALSE(HabilitaArqAuxMovAnt(c, flag));
    EXPECT_TRUE(flag);
    // Labels are made for the five movement tables only, so the two PROJATIV rows do not appear
    // among them.
    EXPECT_EQ(RotulosQtdeRegistrosAnt(c),
              (QStringList{"BREC_ANT - 0 Registro(s)", "REC_ANT - 1 Registro(s)", "BRUB_ANT - 0 Registro(s)",
                           "BVER_ANT - 0 Registro(s)", "BVMOVANT - 4 Registro(s)"}));

    // One row in each table, one at a time: the index it counts at, and
    // whether it switches to the tables.
    for (int i = 0; i < kTabelas.size(); ++i) {
        // A new database for each turn keeps the row of one table from influencing the decision
        // about the next.
        BaseDeTeste uma;
        // A group is used this time, so the counts are also shown to work for the other type of
        // scope.
        linha(uma.db(), kTabelas[i], QStringLiteral("G"), 7, 1);
        ContagemAnt esperado{};
        esperado[static_cast<std::size_t>(i)] = 1;
        const Escopo grupo{TipoEscopo::Grupo, 7};
        EXPECT_EQ(GetQtdeRegistrosAnt(uma.db(), grupo), esperado) << kTabelas[i].toStdString();
        bool f = false;
        // Index 2, the expense table, is missing from the list on purpose. For i = 2 both
        // functions return true; for i = 4 only this one turns false; for i = 8 only the register
        // one does.
        EXPECT_EQ(HabilitaArqAuxMovAnt(uma.db(), grupo, f), !(i == 0 || i == 1 || i == 3 || i == 4))
            << kTabelas[i].toStdString();
        EXPECT_EQ(HabilitaArqAuxCadAnt(uma.db(), grupo), i < 5) << kTabelas[i].toStdString();
    }
}

// A table that cannot be counted must not pass for an empty one, since zero rows would choose the
// old form without a word.
TEST(ContagemAnt, ACountThatCannotBeReadIsAnErrorAndLeavesTheForm)
{
    BaseDeTeste tdb;
    // The suite's account loses the right to read one of the tables.
    tdb.db().fecha();
    {
        db::Conexao dono;
        dono.abre(tdb.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        // Only one of the twelve tables is closed to the suite's account, and that is enough for
        // the whole count to fail.
        dono.executa(QStringLiteral("REVOKE ALL ON QORVA_BVER_ANT FROM USER AYJPKCV5"));
    }
    // The suite's connection was closed before the right was taken away and is opened again here,
    // so the counts run on a connection made after the change.
    tdb.db().abre(tdb.caminho());
    EXPECT_THROW(GetQtdeRegistrosAnt(tdb.db(), kEntidade1), db::ErroBanco);
    bool flag = true;
    EXPECT_THROW(HabilitaArqAuxMovAnt(tdb.db(), kEntidade1, flag), db::ErroBanco);
    // The flag keeps the value it had before the call, so a caller that catches the error finds
    // its form unchanged.
    EXPECT_TRUE(flag);
}

// --- Header check ----------------------------------------------------------------

QString cabecalho(const QString &cnpj, const QString &meio, const QString &ano, const QString &resto)
{
    // With 14 characters of CNPJ and four in between, the year lands in columns 19 to 22. The
    // parts are passed separately so that a case can alter one and leave the others in place.
    return cnpj + meio + ano + resto;
}

// Runs header lines through the check and compares the complete message. What lies between the two
// fields or after the year may hold anything or be absent.
TEST(ValidaArquivoAnt, ComparesOnlyTheCnpjAndTheYearColumns)
{
    const QChar CR(13);
    const QString arq = QStringLiteral("/prev/BAL_REC.txt");
    // Both texts are built once because the case with both errors expects them joined by a CR, the
    // CNPJ first: the check does not stop at the first difference.
    const QString msgCnpj = QStringLiteral("Verifique o arquivo : /prev/BAL_REC.txt") + CR + CR +
                            "pois o mesmo não pertence ao CNPJ selecionado" + CR + CR +
                            "CNPJ do arquivo : 11111111000111" + CR +
                            "CNPJ da empresa selecionada : 00012826000190";
    const QString msgAno = QStringLiteral("Verifique o arquivo : /prev/BAL_REC.txt") + CR + CR +
                           "pois o mesmo não pertence ao ano correspondente" + CR + CR + "Ano do arquivo : 2024" +
                           CR + "Ano correto : 2023";
    struct Caso {
        const char *nome;
        QString linha;
        bool ok;
        QString mensagem;
    };
    const QString resto = QStringLiteral("3112202331122023PREFEITURA");
    // The empty line is refused on both counts, with nothing after "CNPJ do arquivo" and "Ano do
    // arquivo". It is handled as a header that does not match, not as an error of its own.
    const std::vector<Caso> casos{
        {"both match", cabecalho("00012826000190", "0101", "2023", resto), true, {}},
        {"other columns differ", cabecalho("00012826000190", "9999", "2023", "xyz"), true, {}},
        {"header cut after the year", cabecalho("00012826000190", "0101", "2023", ""), true, {}},
        {"other CNPJ", cabecalho("11111111000111", "0101", "2023", resto), false, msgCnpj},
        {"other year", cabecalho("00012826000190", "0101", "2024", resto), false, msgAno},
        {"both", cabecalho("11111111000111", "0101", "2024", resto), false, msgCnpj + CR + msgAno},
        {"empty line", QString(), false,
         QStringLiteral("Verifique o arquivo : /prev/BAL_REC.txt") + CR + CR +
             "pois o mesmo não pertence ao CNPJ selecionado" + CR + CR + "CNPJ do arquivo : " + CR +
             "CNPJ da empresa selecionada : 00012826000190" + CR + "Verifique o arquivo : /prev/BAL_REC.txt" + CR +
             CR + "pois o mesmo não pertence ao ano correspondente" + CR + CR + "Ano do arquivo : " + CR +
             "Ano correto : 2023"},
    };
    for (const Caso &c : casos) {
        // The entity's CNPJ as stored, without its leading zeros.
        const ResultadoAnt r = ValidaArquivoAnt(c.linha, arq, QStringLiteral("12826000190"), 2023);
        // The message is compared only for refusals; an accepted header is judged by its result
        // alone.
        EXPECT_EQ(r.ok, c.ok) << c.nome;
        if (!c.ok) {
            EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
        }
    }
}

// --- Amounts -----------------------------------------------------------------------

TEST(LeValorPAD, ExactCentsWithALeadingMinusAndNothingElse)
{
    // An amount as it stands in a file, next to the decimal text it must give.
    struct Caso {
        const char *campo;
        const char *valor; // empty: refused
    };
    // The field is 13 characters wide, sign included, and its last two digits are cents:
    // "-000000012345" is -123.45. The minus takes the place of a digit, so the lowest amount is
    // -9999999999.99 against a highest of 99999999999.99. Twelve or fourteen characters, a plus, a
    // blank, a separator or a minus further in are all refused.
    const std::vector<Caso> casos{
        {"-000000012345", "-123.45"}, {"0000000012345", "123.45"}, {"0000000000000", "0.00"},
        {"9999999999999", "99999999999.99"}, {"-999999999999", "-9999999999.99"}, {"0000000000007", "0.07"},
        {"00000000A2345", ""}, {"000000001234", ""}, {"00000000123456", ""}, {" 000000012345", ""},
        {"+000000012345", ""}, {"0000000123,45", ""}, {"0000000123.45", ""}, {"00000-0012345", ""},
        {"             ", ""},
    };
    for (const Caso &c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        if (*c.valor) {
            EXPECT_EQ(LeValorPAD(campo), Decimal::deTexto(std::string_view(c.valor))) << c.campo;
            // The number of decimal places is checked on its own, so that even a field of zeros
            // must come back with two.
            EXPECT_EQ(LeValorPAD(campo).casas(), 2) << c.campo;
        } else {
            EXPECT_THROW(LeValorPAD(campo), std::invalid_argument) << c.campo;
        }
    }
}

// --- Reader ------------------------------------------------------------------------

TEST(ArquivoAnterior, FoundIgnoringCaseButNeverChosenBetweenTwo)
{
    QTemporaryDir d;
    // A missing file is no error at this point: the answer is an empty path, and the caller
    // decides what that means.
    EXPECT_EQ(LocalizaArquivoAnt(d.path(), QStringLiteral("RUBRICA.TXT")), QString());
    test::escreveArquivo(d.filePath(QStringLiteral("RUBRICA.txt")), "x");
    // The extra ending shows that the whole name is compared and not just its beginning.
    test::escreveArquivo(d.filePath(QStringLiteral("RUBRICA.TXT.bak")), "x");
    // The path returned carries the name as it is on disk, not as it was asked for, so it can be
    // opened where letter case counts.
    EXPECT_EQ(LocalizaArquivoAnt(d.path(), QStringLiteral("RUBRICA.TXT")), d.filePath(QStringLiteral("RUBRICA.txt")));
    // This test needs a file system that tells letter case apart. On one that does not, this call
    // would write over the first file and there would be no pair to refuse.
    test::escreveArquivo(d.filePath(QStringLiteral("rubrica.TXT")), "x");
    try {
        LocalizaArquivoAnt(d.path(), QStringLiteral("RUBRICA.TXT"));
        // Reached only if no exception was thrown, so picking one of the two files quietly counts
        // as a failure.
        ADD_FAILURE() << "two files accepted";
    } catch (const ErroAplicacao &e) {
        // The message names both files with their full paths, so the user can see which one to
        // remove.
        EXPECT_EQ(e.mensagem(), QStringLiteral("Arquivos ") + d.filePath(QStringLiteral("RUBRICA.txt")) +
                                   QStringLiteral(" e ") + d.filePath(QStringLiteral("rubrica.TXT")) +
                                   QStringLiteral(" diferem apenas em maiúsculas e minúsculas; deixe somente um no "
                                                  "diretório."));
    }
}

// A file is complete when its last line is FINALIZADOR with exactly ten digits that equal the
// number of records. This is how a file cut short is told from a whole one.
TEST(ArquivoAnterior, CompleteOnlyWithALastLineCountingTheRecords)
{
    QTemporaryDir d;
    const QString p = d.filePath(QStringLiteral("X.TXT"));
    const QString incompleto =
        QStringLiteral("Arquivo : ") + p + ", incompleto: o finalizador não confere com a quantidade de registros.";
    // The bytes of a file and either the records it must give or the fact that it is refused.
    struct Caso {
        const char *nome;
        QByteArray bytes;
        QStringList registros; // empty with `completo` false: refused
        bool completo;
    };
    // The count leaves out header and trailer, so two records need 0000000002. A line end after
    // the trailer is allowed, another line is not. A record that merely contains the word stays a
    // record, because the trailer is the last line and has a fixed shape.
    const std::vector<Caso> casos{
        {"two records", "CAB\r\nR1\r\nR2\r\nFINALIZADOR0000000002", {"R1", "R2"}, true},
        {"line end after the trailer", "CAB\r\nR1\r\nFINALIZADOR0000000001\r\n", {"R1"}, true},
        {"no records", "CAB\r\nFINALIZADOR0000000000", {}, true},
        {"a record naming FINALIZADOR", "CAB\r\nR1 FINALIZADOR\r\nFINALIZADOR0000000001", {"R1 FINALIZADOR"}, true},
        {"Windows-1252 text", "CAB\r\nA\xc7\xc3O\r\nFINALIZADOR0000000001", {QStringLiteral("AÇÃO")}, true},
        {"header only", "CAB\r\n", {}, false},
        {"no trailer", "CAB\r\nR1\r\nR2", {}, false},
        {"count too high", "CAB\r\nR1\r\nFINALIZADOR0000000002", {}, false},
        {"count too low", "CAB\r\nR1\r\nR2\r\nFINALIZADOR0000000001", {}, false},
        {"trailer not last", "CAB\r\nFINALIZADOR0000000001\r\nR1", {}, false},
        {"trailer with a letter", "CAB\r\nR1\r\nFINALIZADOR000000000A", {}, false},
        {"trailer too long", "CAB\r\nR1\r\nFINALIZADOR00000000001", {}, false},
    };
    for (const Caso &c : casos) {
        test::escreveArquivo(p, c.bytes);
        // Stands outside the try block on purpose: reading a file with a bad trailer succeeds, and
        // the refusal comes only when its records are asked for. That lets a caller look at the
        // header first.
        const ArquivoAnterior a = ArquivoAnterior::le(p);
        if (c.completo) {
            EXPECT_EQ(a.cabecalho(), QStringLiteral("CAB")) << c.nome;
            EXPECT_EQ(a.registros(), c.registros.size()) << c.nome;
            QStringList lidos;
            // The index passed along starts at 0 and follows the order of the file; it counts
            // records, not lines.
            a.percorre([&](const QString &r, int i) {
                EXPECT_EQ(i, lidos.size()) << c.nome;
                lidos << r;
            });
            EXPECT_EQ(lidos, c.registros) << c.nome;
        } else {
            try {
                a.registros();
                ADD_FAILURE() << c.nome << ": accepted";
            } catch (const ErroAplicacao &e) {
                EXPECT_EQ(e.mensagem(), incompleto) << c.nome;
            }
        }
    }
    // An empty file is said to be so as it is read, with nothing else looked at.
    for (const QByteArray &vazio : {QByteArray(), QByteArray("\r\n")}) {
        test::escreveArquivo(p, vazio);
        try {
            ArquivoAnterior::le(p);
            ADD_FAILURE() << "empty file accepted";
        } catch (const ErroAplicacao &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Arquivo : ") + p + QStringLiteral(" está vazio."));
        }
    }
    // A file that cannot be opened has an exception type of its own, so callers can tell it from a
    // file that was read and refused.
    EXPECT_THROW(ArquivoAnterior::le(d.filePath(QStringLiteral("NAO_HA.TXT"))), ArquivoAnterior::NaoAbre);
}

// A line longer than the reading block: what is handed of it is its first
// kLarguraMaxima characters (no layout reads further), while every byte of it
// is still checked, a refused one told at its column in the whole line.
TEST(ArquivoAnterior, ALineLongerThanTheBlockIsCheckedToItsEnd)
{
    QTemporaryDir d;
    const QString p = d.filePath(QStringLiteral("X.TXT"));
    // Ten characters more than a block, so the line is sure to run across a block boundary.
    const qsizetype longa = ArquivoAnterior::kBloco + 10;
    QByteArray bytes = "CAB\r\n" + QByteArray(longa, 'A') + "\r\nR2\r\nFINALIZADOR0000000002";
    test::escreveArquivo(p, bytes);
    QStringList lidos;
    ArquivoAnterior::le(p).percorre([&](const QString &r, int) { lidos << r; });
    // The long record is cut to the maximum width, and R2 still comes out whole after it. The rest
    // of the long line is thus neither taken for a new record nor added to the next one, and the
    // trailer's count of two holds.
    EXPECT_EQ(lidos, (QStringList{QString(ArquivoAnterior::kLarguraMaxima, QLatin1Char('A')), QStringLiteral("R2")}));

    // The line starts at offset 5, after "CAB" and its line end. Offset longa - 3 within it is the
    // third character from its end, far past the part handed out, and counted from 1 it is column
    // longa - 2.
    bytes[5 + longa - 3] = '\x7F';
    test::escreveArquivo(p, bytes);
    try {
        ArquivoAnterior::le(p);
        ADD_FAILURE() << "refused byte accepted";
    } catch (const ErroAplicacao &e) {
        // The column refers to the whole line and not to the block or the cut record, so the user
        // can find the byte in an editor. Here the refusal comes from the reading itself, before
        // any record is asked for.
        EXPECT_EQ(e.mensagem(), QStringLiteral("Arquivo : %1, linha 2, coluna %2: caractere não permitido (código "
                                              "0x7F, de controle ou indefinido em Windows-1252); o arquivo foi "
                                              "recusado.")
                                   .arg(p)
                                   .arg(longa - 2));
    }
}

} // namespace
