// The code-table files over small fixtures.

#include "FixturePAD.h"
#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeradoresTabelas.h"
#include "Fixture.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::EstadoArquivo;

namespace {

// Shared ground for the file tests: a database to fill, an exporter over it, and a default context
// for entity 1. The members are destroyed in reverse order, so the exporter goes before the Tdm it
// was built on, and both go before their folders.
class TabelasPADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ctx = contexto(exportacao::TipoEscopo::Entidade, 1, {1});
    }

    // Builds a context directly, without looking the scope up in the database, so a test can use a
    // group that has no record as long as it passes the entities. The period is December 2024,
    // which is why the suite's rows come out with the year 2024.
    test::ContextoDeTeste contexto(exportacao::TipoEscopo tipo, int codigo, std::vector<int> empresas) const
    {
        test::ContextoDeTeste c;
        c.escopo = {tipo, codigo};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(std::move(empresas));
        c.ano = 2024;
        c.mes = 12;
        c.DtIni = QDate(2024, 12, 1);
        c.DtFim = QDate(2024, 12, 31);
        c.pastaSaida = saida.path();
        return c;
    }
    void sql(const QString &s, const db::Valores &p = {}) { dm->Conexao().executa({s, p}); }

    // The whole file as written.
    QString arquivo(const QString &nome, const ContextoPAD &c) const
    {
        QFile f(c.caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return deWin1252(f.readAll());
    }
    // Writes one file and answers its record lines; checks the frame around
    // them and the length of every line.
    QStringList gera(void (*gerador)(const ContextoPAD &, ServicosPAD &), const QString &nome, int tamanho,
                     const ContextoPAD &c)
    {
        gerador(c, exp->servicos());
        // The trailer has no line end after it; if it had, the last piece of the split would be
        // empty and the trailer check below would fail.
        QStringList linhas = arquivo(nome, c).split(QStringLiteral("\r\n"));
        EXPECT_EQ(linhas.first().size(), 118);
        const QString fim = linhas.takeLast();
        linhas.removeFirst();
        // Header and trailer are both removed by now, so the size is the number of records. Two
        // records give "FINALIZADOR0000000002".
        EXPECT_EQ(fim, QStringLiteral("FINALIZADOR") + QString::number(linhas.size()).rightJustified(10, '0'));
        for (const QString &l : linhas)
            EXPECT_EQ(l.size(), tamanho) << nome.toStdString() << ": " << l.toStdString();
        return linhas;
    }
    // Tells only about the file generated last, and needs at least one to have been generated,
    // since back() on an empty list is not allowed.
    EstadoArquivo estado() const { return exp->execucao().status().back().estado; }

    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
};

} // namespace

TEST_F(TabelasPADTest, OwnRowsComeFirstWithTheirYearButOnlyTheSuiteMakesTheFileWritten)
{
    // Nothing at all: header, line end, trailer.
    ORGAO(ctx, exp->servicos());
    // The header takes the first 118 characters; skipping it leaves the line end and a trailer
    // that counts zero records.
    EXPECT_EQ(arquivo("ORGAO.TXT", ctx).mid(118), QStringLiteral("\r\nFINALIZADOR0000000000"));
    EXPECT_EQ(estado(), EstadoArquivo::SemDados);

    // Own rows of last year (and of another scope), no suite rows.
    sql("INSERT INTO QORVA_ORGAO VALUES (2023, '09', '  SECRETARIA EXTINTA ', 'E', 1)");
    sql("INSERT INTO QORVA_ORGAO VALUES (2023, '08', 'DO GRUPO', 'G', 1)");
    QStringList l = gera(ORGAO, "ORGAO.TXT", kTamanhoORGAO, ctx);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0], QStringLiteral("202309SECRETARIA EXTINTA").leftJustified(86));
    // The file holds a record and still counts as having no data, because own rows alone do not
    // make it one to be exported.
    EXPECT_EQ(estado(), EstadoArquivo::SemDados);
    EXPECT_FALSE(exp->execucao().ARQUIVOEXPORTAR());

    // The executive lists the organs with a unit outside the chamber, below power 90.
    sql("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (1, '01', 'CAMARA DE VEREADORES')");
    sql("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '02', 'GABINETE')");
    sql("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (95, '03', 'FORA DO ORCAMENTO')");
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('1', 1, '01', '01', 'CAMARA', '02')");
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('2', 2, '02', '01', 'GABINETE', '01')");
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('3', 2, '02', '02', 'CAMARA 2', '02')");
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('4', 95, '03', '01', 'FORA', '01')");
    // The numbers are keyed with punctuation and differ from the CNPJ in the context, so the
    // digits expected in the unit file can only come from this table.
    sql("UPDATE TABEMPRESA SET CGC = '87.612.453/0001-09' WHERE EMPRESA = 1");
    sql("UPDATE TABEMPRESA SET CGC = '01.623.874/0001-50' WHERE EMPRESA = 2");
    l = gera(ORGAO, "ORGAO.TXT", kTamanhoORGAO, ctx);
    ASSERT_EQ(l.size(), 2);
    // The own row of 2023 still comes first, ahead of the suite's 2024 row.
    EXPECT_EQ(col(l[0], 1, 6), "202309");
    EXPECT_EQ(l[1], QStringLiteral("202402GABINETE").leftJustified(86));
    EXPECT_EQ(estado(), EstadoArquivo::Gerado);
    EXPECT_TRUE(exp->execucao().ARQUIVOEXPORTAR());

    // The chamber (type 2): every organ below 90; only the units of identifier "02".
    const ContextoPAD camara = contexto(exportacao::TipoEscopo::Entidade, 2, {2});
    l = gera(ORGAO, "ORGAO.TXT", kTamanhoORGAO, camara);
    // The own organ row belongs to entity 1, so it is absent here and both lines are the suite's.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[0], 5, 6), "01");
    EXPECT_EQ(col(l[1], 5, 6), "02");
    l = gera(UNIORCAM, "UNIORCAM.TXT", kTamanhoUNIORCAM, camara);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[0], 1, 8), "20240101");
    EXPECT_EQ(col(l[1], 1, 8), "20240202");
    // Columns 89 and 90 hold the unit's identifier and 91 to 104 the CNPJ, here that of entity 2
    // reduced to its digits.
    EXPECT_EQ(col(l[1], 89, 104), "0201623874000150");

    // A group without an executive takes type and CNPJ of its first other entity.
    sql("INSERT INTO QORVA_UNIORCAM VALUES (2023, '02', '05', 'ANTIGA', '04', '11222333000181', 'G', 4)");
    // Group 4 contains only the chamber, so there is no executive to take type and CNPJ from.
    const ContextoPAD grupo = contexto(exportacao::TipoEscopo::Grupo, 4, {2});
    l = gera(UNIORCAM, "UNIORCAM.TXT", kTamanhoUNIORCAM, grupo);
    // One own row of the group plus the two chamber units. The own row keeps the CNPJ it was
    // stored with; only the suite's units get the entity's.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], QStringLiteral("20230205") + QStringLiteral("ANTIGA").leftJustified(80) +
                        QStringLiteral("0411222333000181"));
    EXPECT_EQ(col(l[2], 89, 104), "0201623874000150");
    // ... and the organ file then applies no type condition.
    l = gera(ORGAO, "ORGAO.TXT", kTamanhoORGAO, grupo);
    // Organs 01 and 02; organ 03 stays out because of its power, with or without a type condition.
    EXPECT_EQ(l.size(), 2);

    // The executive's units leave the chamber's out; with the budget-line
    // relation only units with a budget line remain.
    l = gera(UNIORCAM, "UNIORCAM.TXT", kTamanhoUNIORCAM, ctx);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(col(l[0], 1, 104), QStringLiteral("20240201") + QStringLiteral("GABINETE").leftJustified(80) +
                                     QStringLiteral("0187612453000109"));
    // A copy, so the parameter does not stay switched on in the fixture's own context.
    test::ContextoDeTeste relacao = ctx;
    relacao.parametros.RelacFicha = true;
    l = gera(UNIORCAM, "UNIORCAM.TXT", kTamanhoUNIORCAM, relacao);
    // No budget line was inserted, so the relation leaves no unit at all.
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(estado(), EstadoArquivo::SemDados);
}

// The units of one organ tie on the file's order (power, organ); they come
// by their other columns, the unit's code first, whatever order they were
// keyed in, so that the file is the same whatever the engine's sort memory.
TEST_F(TabelasPADTest, UnitsOfOneOrganComeByTheirCode)
{
    // Codes, names and insertion order are made to disagree: unit 01 is keyed second and has the
    // name last in the alphabet. Sorting by name or leaving the rows as keyed would both give
    // another list.
    sql("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '02', 'GABINETE')");
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('1', 2, '02', '03', 'ASSESSORIA', '01')");
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('2', 2, '02', '01', 'ZELADORIA', '01')");
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('3', 2, '02', '02', 'BIBLIOTECA', '01')");
    // The same unit under two names is written twice, by name.
    sql("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) VALUES ('4', 2, '02', '02', 'ARQUIVO', '01')");
    sql("UPDATE TABEMPRESA SET CGC = '87.612.453/0001-09' WHERE EMPRESA = 1");
    QStringList unidades;
    // Columns 5 to 8 are the organ's and the unit's codes, 9 to 88 the name.
    for (const QString &l : gera(UNIORCAM, "UNIORCAM.TXT", kTamanhoUNIORCAM, ctx))
        unidades << col(l, 5, 8) + QLatin1Char(' ') + col(l, 9, 88).trimmed();
    EXPECT_EQ(unidades, (QStringList{"0201 ZELADORIA", "0202 ARQUIVO", "0202 BIBLIOTECA", "0203 ASSESSORIA"}));
}

TEST_F(TabelasPADTest, ClassificationFilesWriteOwnRowsThenTheSuites)
{
    // Each table gets one own row of 2023 and one suite row without a year, so the first four
    // characters of a record tell where it came from.
    sql("INSERT INTO QORVA_FUNCAO VALUES (2023, '04', 'ADMINISTRACAO', 'E', 1)");
    sql("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('12', 'EDUCACAO')");
    sql("INSERT INTO QORVA_SUBFUNCAO VALUES (2023, '122', 'ADM GERAL', 'E', 1)");
    sql("INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('361', 'ENSINO FUNDAMENTAL')");
    sql("INSERT INTO QORVA_PROGRAMA VALUES (2023, '0010', 'GESTAO', 'E', 1)");
    sql("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0020', 'ENSINO')");
    sql("INSERT INTO QORVA_PROJATIV VALUES (2023, '01999', 'MERCADO', '01', 'E', 1)");
    sql("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1010', 'ESCOLA')");
    // The record widths differ only by the code: 4 for the year and 80 for the name, plus 2, 3 or
    // 4 digits, give 86, 87 and 88.
    EXPECT_EQ(gera(FUNCAO, "FUNCAO.TXT", kTamanhoFUNCAO, ctx),
              (QStringList{QStringLiteral("202304ADMINISTRACAO").leftJustified(86),
                           QStringLiteral("202412EDUCACAO").leftJustified(86)}));
    EXPECT_EQ(gera(SUBFUNC, "SUBFUNC.TXT", kTamanhoSUBFUNC, ctx),
              (QStringList{QStringLiteral("2023122ADM GERAL").leftJustified(87),
                           QStringLiteral("2024361ENSINO FUNDAMENTAL").leftJustified(87)}));
    EXPECT_EQ(gera(PROGRAMA, "PROGRAMA.TXT", kTamanhoPROGRAMA, ctx),
              (QStringList{QStringLiteral("20230010GESTAO").leftJustified(88),
                           QStringLiteral("20240020ENSINO").leftJustified(88)}));
    // The code has five digits here, so the suite's "1010" is written as "01010". The own row
    // keeps its stored identifier "01", while the suite's row, whose insert gives none, gets "02".
    EXPECT_EQ(gera(PROJATIV, "PROJATIV.TXT", kTamanhoPROJATIV, ctx),
              (QStringList{QStringLiteral("202301999") + QStringLiteral("MERCADO").leftJustified(80) + "01",
                           QStringLiteral("202401010") + QStringLiteral("ESCOLA").leftJustified(80) + "02"}));
    // This covers only PROJATIV.TXT, the last file generated.
    EXPECT_EQ(estado(), EstadoArquivo::Gerado);
}

TEST_F(TabelasPADTest, ExpenseItemsComeAtTheirBreakdownAndOncePerYearOfUse)
{
    // Cuts the parts out of the dotted code by position: "3.1.90.04.00" gives category 3, group 1,
    // modality 90 and element 04. The code must therefore have exactly this shape. The breakdown
    // is passed separately.
    auto catec = [this](const char *c, const char *nome, const char *tipo, const char *desd) {
        const QString s = QString::fromLatin1(c);
        sql("INSERT INTO TABCATEC (CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
            "VALUES (?, ?, ?, 'S', ?, ?, ?, ?, ?)",
            {s, QString::fromLatin1(nome), QString::fromLatin1(tipo), s.mid(0, 1), s.mid(2, 1), s.mid(4, 2),
             s.mid(7, 2), QString::fromLatin1(desd)});
    };
    catec("3.1.90.04.00", "CONTRATACAO POR TEMPO DETERMINADO", "S", "00");
    catec("3.3.90.30.07", "GENEROS DE ALIMENTACAO", "A", "07");
    // Marked as not valid, so it must add no line to the five counted below.
    sql("INSERT INTO TABCATEC (CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
        "VALUES ('3.3.90.39.00', 'INVALIDO', 'S', 'N', '3', '3', '90', '39', '00')");
    sql("INSERT INTO QORVA_RUBRICA VALUES (2023, '033903999000000', 'ANTIGA', 'A', '07', 'E', 1)");
    // A commitment of this year with a sub-breakdown, one of remaining payables of 2022.
    sql("INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, CATEC, DESDOBRO, SUBDESDOBRO) "
        "VALUES (1, 1, 1, 1, '2024-03-10', 10, '3.3.90.30.07', '07', '01.00.01')");
    // Dated 2024 but with ANO_RESTO 2022: the year written for this use is 2022, so it comes from
    // that column and not from the date.
    sql("INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, CATEC, DESDOBRO, ANO_RESTO) "
        "VALUES (2, 2, 1, 1, '2024-01-05', 10, '3.3.90.30.07', '07', '2022')");
    const QStringList l = gera(RUBRICA, "RUBRICA.txt", kTamanhoRUBRICA, ctx);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(col(l[0], 1, 19), "2023033903999000000");
    EXPECT_EQ(col(l[0], 130, 132), "A07");
    // Own breakdown with an empty sub-breakdown: level 5.
    EXPECT_EQ(col(l[1], 1, 19), "2024031900400000000");
    EXPECT_EQ(col(l[1], 20, 129), QStringLiteral("CONTRATACAO POR TEMPO DETERMINADO").leftJustified(110));
    EXPECT_EQ(col(l[1], 130, 132), "S05");
    // Used in 2022 and 2024 at its own breakdown, and in 2024 with sub-breakdown 010001.
    QStringList resto;
    // Takes year, code and level of the last three lines. Sub-breakdown 01.00.01 turns 033903007
    // into 033903007010001 with level 00, while the item at its own breakdown 07 has level 06.
    for (int i = 2; i < 5; ++i)
        resto << col(l[i], 1, 19) + QLatin1Char(' ') + col(l[i], 131, 132);
    // Sorted before comparing, so the test does not depend on the order among these three.
    resto.sort();
    EXPECT_EQ(resto, (QStringList{"2022033903007000000 06", "2024033903007000000 06", "2024033903007010001 00"}));
}

TEST_F(TabelasPADTest, ResourcesAndSuppliersFollowTheirLayouts)
{
    sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, DETALHAMENTO) VALUES ('001', '020', 'MDE', NULL)");
    sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, DETALHAMENTO) VALUES ('001', '20', 'OUTRO', 'DET')");
    sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('01', '020', 'CURTO')");
    sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('010', '001', 'FORA')");
    sql("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('0040', 'ASPS')");
    // The three results fit one path: join group and code, drop the first two characters, and pad
    // with zeros to four. "001" and "020" give "001020", then "1020"; "001" and "20" leave "120",
    // then "0120"; "01" and "020" leave "020", then "0020".
    EXPECT_EQ(RecursoVinculo("001", "020"), "1020");
    EXPECT_EQ(RecursoVinculo("001", "20"), "0120");
    EXPECT_EQ(RecursoVinculo("01", "020"), "0020");

    test::ContextoDeTeste v = ctx;
    v.parametros.FormaRecurso = FormaDoRecurso::Vinculo;
    QStringList l = gera(RECURSO, "RECURSO.txt", kTamanhoRECURSO, v);
    ASSERT_EQ(l.size(), 3); // group 010 is not below 10
    // With no detail stored, the name is repeated in the 160-character field; the next row has a
    // detail and writes that instead.
    EXPECT_EQ(l[0], QStringLiteral("1020") + QStringLiteral("MDE").leftJustified(80) + QStringLiteral("MDE").leftJustified(160));
    EXPECT_EQ(col(l[1], 1, 4), "0120");
    EXPECT_EQ(col(l[1], 85, 87), "DET");
    EXPECT_EQ(col(l[2], 1, 4), "0020");
    test::ContextoDeTeste f = ctx;
    f.parametros.FormaRecurso = FormaDoRecurso::Fonte;
    l = gera(RECURSO, "RECURSO.txt", kTamanhoRECURSO, f);
    // With the source form the file comes from FONCODIGO alone: the four rows of VINCODIGO are
    // still there and none is written.
    EXPECT_EQ(l, QStringList{QStringLiteral("0040") + QStringLiteral("ASPS").leftJustified(80) +
                             QStringLiteral("ASPS").leftJustified(160)});

    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF, INEST, INSCIM, CODTIP, ENDER, CEPCI, UF, CEP, TELEF, FAX) VALUES "
        "(7, 'JOSE DA SILVA', '123.456.789-09', '', NULL, '02', 'RUA A, 10', 'SAO JOAO DO SUL', 'RS', '95.470-000', "
        "'(51) 3333-4444', NULL)");
    sql("INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (8, 'EMPRESA LTDA', '01')");
    l = gera(CREDOR, "CREDOR.TXT", kTamanhoCREDOR, ctx);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[0], 1, 10), "0000000007");
    EXPECT_EQ(col(l[0], 11, 70), QStringLiteral("JOSE DA SILVA").leftJustified(60));
    // The eleven digits of a CPF are stripped of punctuation and padded to the field's 14.
    EXPECT_EQ(col(l[0], 71, 84), "00012345678909");
    // An empty registration and a null one both come out as zeros, not as blanks.
    EXPECT_EQ(col(l[0], 85, 114), QString(30, '0'));
    EXPECT_EQ(col(l[0], 115, 164), QStringLiteral("RUA A, 10").leftJustified(50));
    EXPECT_EQ(col(l[0], 165, 196), QStringLiteral("SAO JOAO DO SUL").leftJustified(30) + "RS");
    // Eight digits of postal code, then the telephone reduced to 5133334444 and padded with zeros
    // to 15.
    EXPECT_EQ(col(l[0], 197, 219), "95470000000005133334444");
    // The missing fax gives 15 zeros. Columns 235 and 236 are "01" in both rows, and the last two
    // carry the supplier's type with other codes than the table: CODTIP "02" is written as "01"
    // and, in the second row, "01" as "02".
    EXPECT_EQ(col(l[0], 220, 238), QString(15, '0') + "0101");
    EXPECT_EQ(col(l[1], 235, 238), "0102");
}
