// The general journal and the supplementary files over small fixtures.

#include "FixturePAD.h"
#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeradoresDiario.h"
#include "Fixture.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::EstadoArquivo;

namespace {

// Drives the journal and the two supplementary files from rows that a test inserts itself. A test
// fills the tables through conta, lancamento, pessoas and cadastro, writes through diario or
// complementares, and gets the records back without header and trailer, to be compared column by
// column. The helpers share the connection of dm, the running number codigo and the output folder
// saida, so a test that writes twice must keep in mind the rows and files it already has. SetUp
// gives entity 1 the type 0201 and builds ctx for that entity alone.
class DiarioPADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // dm has to exist before the next line, because exp is built on it.
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ctx = contexto({1});
        dm->Conexao().executa({QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = ? WHERE EMPRESA = ?"),
                               {t("0201"), n(1)}});
    }

    test::ContextoDeTeste contexto(std::vector<int> empresas) const
    {
        test::ContextoDeTeste c;
        // The scope is read from empresas before the filter below takes the vector by move. One
        // code gives an entity scope with that code; {1, 2} gives a group scope with code 1.
        c.escopo = {empresas.size() == 1 ? exportacao::TipoEscopo::Entidade : exportacao::TipoEscopo::Grupo,
                    empresas.size() == 1 ? empresas.front() : 1};
        // The number, the name and the period are repeated as literals in linhas, which compares
        // the file header with them, so both places change together.
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(std::move(empresas));
        c.TIPO_ENTIDADE = 1;
        c.ano = 2024;
        c.mes = 3;
        c.DtIni = QDate(2024, 1, 1);
        c.DtFim = QDate(2024, 3, 31);
        c.pastaSaida = saida.path();
        return c;
    }

    // The test:: in the call is needed: inside the class the plain name finds this method and
    // hides the free function.
    void insere(const char *tabela, const Colunas &colunas)
    {
        test::insere(dm->Conexao(), tabela, colunas);
    }
    // Adds an account to the chart. The tests use tipo S for a synthetic account and A for the
    // others, and isf stays null unless a test looks at that column.
    void conta(const char *balco, const char *tipo, const char *grupo, const db::Valor &isf = nulo)
    {
        insere("CONPLA_TCE", {{"BALCO", t(balco)}, {"TITCO", t("CONTA")}, {"TIPO", t(tipo)}, {"GRUPO", t(grupo)},
                              {"IDENTIFICADOR_SUP_FINAN", isf}});
    }
    // Adds one journal entry under the next codigo, so that entries alike in everything else
    // remain separate rows. The amounts come as text, and a null seq is stored as null. extra is
    // appended to the fixed columns, so it is meant for columns not set here, such as NDOC or
    // DISCRI.
    void lancamento(int ug, const char *balco, const db::Valor &data, const char *debito, const char *credito, int ie,
                    const db::Valor &seq, const char *evento, Colunas extra = {})
    {
        Colunas c = {{"CODIGO", n(++codigo)}, {"UG", n(ug)},         {"BALCO", t(balco)}, {"DATAE", data},
                     {"DEBIT", v(debito)},    {"CREDI", v(credito)}, {"IE", n(ie)},        {"SEQ_SAGRES", seq},
                     {"EVENTO", t(evento)}};
        c.insert(c.end(), extra.begin(), extra.end());
        insere("CONDIA_TCE", c);
    }
    void pessoa(int codif, const char *nome, const db::Valor &cargo = nulo, const db::Valor &telef = nulo,
                const db::Valor &crc = nulo)
    {
        insere("DESFOR", {{"CODIF", n(codif)}, {"NOME", t(nome)}, {"CARGO", cargo}, {"TELEF", telef},
                          {"CRCINSC", crc}});
    }
    // The row names its people by the codes 11 to 17, which pessoas inserts; another contrint,
    // such as 999, points to nobody. CRC_CONTABILISTA is given a number that differs from person
    // 16's CRCINSC, so a test can tell which of the two the file carries.
    void cadastro(int seq, int empresa, const db::Valor &obs, const db::Valor &obs30, int contrint = 17)
    {
        insere("QORVA_CADASTRO", {{"SEQUENCIA", n(seq)},
                                  {"EMPRESA", n(empresa)},
                                  {"CODIF_RESPENTE", n(11)},
                                  {"CODIF_RESPENTE_EPOCA", n(12)},
                                  {"CODIF_EMPRESA_PREST", n(13)},
                                  {"CODIF_RESPEMP_PREST", n(14)},
                                  {"CODIF_RESPGERADADOS", n(15)},
                                  {"CODIF_CONTABILISTA", n(16)},
                                  {"CODIF_CONTRINT", n(contrint)},
                                  {"CRC_CONTABILISTA", t("RS-000000")},
                                  {"OBS", obs},
                                  {"OBS30", obs30}});
    }
    void pessoas()
    {
        pessoa(11, "JOSÉ CARLOS MÜLLER", t("PREFEITO MUNICIPAL"));
        // This name is longer than the 30 characters the register gives it, so the cut can be
        // seen.
        pessoa(12, "ANTÔNIO PEREIRA DA SILVA SOBRINHO NETO", t("PREFEITO MUNICIPAL 2021-2024"));
        pessoa(13, "INFOSUL SISTEMAS LTDA", nulo, t("(54) 3321-0000"));
        pessoa(14, "CARLOS ALBERTO DIAS");
        pessoa(15, "ANA PAULA ROSA", t("SECRETÁRIA DA FAZENDA"));
        pessoa(16, "MÁRCIA REGINA DALL'AGNOL", t("CONTADORA"), nulo, t("RS-078451/O"));
        pessoa(17, "PEDRO HENRIQUE LIMA", t("CONTROLADOR INTERNO"));
    }

    // The record lines of one written file; checks the 130-character header,
    // the trailer and every line's length.
    QStringList linhas(const ContextoPAD &c, const QString &arquivo, int tamanho)
    {
        QFile f(c.caminho(arquivo));
        // EXPECT is used in this helper because ASSERT returns without a value, which does not
        // compile in a function that returns a list.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        QStringList l = deWin1252(f.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_GE(l.size(), 2);
        // 14 digits, three dates of 8, the name in 80 and 12 zeros add up to the 130 characters.
        EXPECT_EQ(l.first(), QStringLiteral("87612826000190" "01012024" "31032024" "31032024") +
                                 QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL").leftJustified(80) +
                                 QString(12, QLatin1Char('0')));
        // No line break may follow the trailer: the split would then end in an empty string and
        // the comparison below would fail. Once header and trailer are taken off, l.size() is the
        // number of records, so three records expect FINALIZADOR0000000003.
        const QString fim = l.takeLast();
        l.removeFirst();
        EXPECT_EQ(fim, QStringLiteral("FINALIZADOR") + QString::number(l.size()).rightJustified(10, '0'));
        for (const QString &x : l) {
            // A size of zero or less turns the length check off. LEIAME needs that, since its
            // record has 100 characters without an observation and 1024 with one.
            if (tamanho > 0) {
                EXPECT_EQ(x.size(), tamanho) << arquivo.toStdString() << ": " << x.toStdString();
            }
        }
        return l;
    }
    QStringList diario(const ContextoPAD &c)
    {
        TCE_4111(c, exp->servicos());
        return linhas(c, QStringLiteral("TCE_4111.txt"), kTamanhoTCE4111);
    }
    // CADASTRO and LEIAME as the run writes them.
    std::pair<QStringList, QStringList> complementares(const ContextoPAD &c)
    {
        // CADASTRO runs first because its result is an argument of LEIAME. Both files are written
        // before either is read back.
        LEIAME(c, exp->servicos(), CADASTRO(c, exp->servicos()));
        return {linhas(c, QStringLiteral("CADASTRO.txt"), kTamanhoCADASTRO),
                linhas(c, QStringLiteral("LEIAME.txt"), -1)};
    }
    // The map is keyed by file name, so the order of writing is lost and a later status of a file
    // replaces an earlier one. A test that checks the order has to read status() itself.
    std::map<QString, EstadoArquivo> estados() const
    {
        std::map<QString, EstadoArquivo> r;
        for (const auto &s : exp->execucao().status())
            r[s.arquivo] = s.estado;
        return r;
    }

    // Members are destroyed in reverse order of declaration: exp goes before the dm it was built
    // on, and the folders outlive both.
    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
    int codigo = 0;
};

} // namespace

// Two sequence numbers give three lines: number 7 a debit and a credit line, number 8 a credit
// line. The five entries after them must leave no trace.
TEST_F(DiarioPADTest, JournalLineCarriesEveryColumn)
{
    conta("1111101020000", "A", "P", t("F"));
    conta("1110000000000", "S", "P", t("F"));
    // With the line break turned into one blank the text before the X's has 37 characters, so the
    // whole has 157. The column holds 150, and the last seven X are cut.
    const QString historico = QStringLiteral("EMPENHO 123\r\nFORNECIMENTO DE MATERIAL ") + QString(120, 'X');
    const Colunas recurso = {{"FONCODIGO", t("0040")}, {"FONRO", t("0001")}, {"ANO_DOC", t("2024")},
                             {"NDOC", t("123")},       {"DISCRI", historico}};
    // Sequence 7: a commitment whose debits on the account are summed, with
    // a credit on the same account and document, and a long history with a
    // line break.
    lancamento(1, "1111101020000", d(2024, 2, 10), "100.00", "0.00", 2, n(7), "2.R.001", recurso);
    lancamento(1, "1111101020000", d(2024, 2, 10), "50.25", "0.00", 2, n(7), "2.R.001", recurso);
    lancamento(1, "1111101020000", d(2024, 2, 10), "0.00", "30.00", 2, n(7), "2.R.001", recurso);
    // Sequence 8 on a synthetic account, no resource, an indicator of its own.
    lancamento(1, "1110000000000", d(2024, 3, 31), "0.00", "12.34", 32, n(8), "9.E.032",
               {{"NDOC", t("AB-98765432109876")}, {"ISF", t("P")}});
    // Left out: the opening, an entry after the period, one without a
    // sequence number, another entity's, and a side whose sum is zero.
    lancamento(1, "1111101020000", d(2024, 1, 1), "999.00", "0.00", 1, n(1), "0.A.001");
    lancamento(1, "1111101020000", d(2024, 4, 1), "999.00", "0.00", 2, n(9), "2.R.001");
    lancamento(1, "1111101020000", d(2024, 2, 1), "999.00", "0.00", 2, nulo, "2.R.001");
    lancamento(2, "1111101020000", d(2024, 2, 1), "999.00", "0.00", 2, n(10), "2.R.001");
    lancamento(1, "1111101020000", d(2024, 2, 11), "0.00", "0.00", 2, n(11), "3.R.004");

    const QStringList l = diario(ctx);
    ASSERT_EQ(l.size(), 3);
    const QString debito = l.at(0);
    EXPECT_EQ(col(debito, 1, 20), QStringLiteral("00000001111101020000"));
    EXPECT_EQ(col(debito, 21, 24), QStringLiteral("0201"));
    EXPECT_EQ(col(debito, 25, 28), QStringLiteral("0000"));
    EXPECT_EQ(col(debito, 29, 40), QStringLiteral("000000000007"));
    EXPECT_EQ(col(debito, 41, 52), QString(12, '0'));
    // Three zeros, the year 2024 and the number 123 in six digits fill the 13 positions.
    EXPECT_EQ(col(debito, 53, 65), QStringLiteral("0002024000123"));
    EXPECT_EQ(col(debito, 66, 73), QStringLiteral("10022024"));
    // 100.00 and 50.25 make 150.25, written as 15025 without a decimal point. The credit of 30.00
    // is not set off against it but gets the next line.
    EXPECT_EQ(col(debito, 74, 90), QStringLiteral("00000000000015025"));
    EXPECT_EQ(col(debito, 91, 91), QStringLiteral("D"));
    EXPECT_EQ(col(debito, 92, 103), QString(12, '0'));
    EXPECT_EQ(col(debito, 104, 253), (QStringLiteral("EMPENHO 123 FORNECIMENTO DE MATERIAL ") + QString(120, 'X'))
                                         .left(150));
    // Document kind 1, then the account's GRUPO P and identifier F, then FONCODIGO 0040 and FONRO
    // 0001.
    EXPECT_EQ(col(debito, 254, 264), QStringLiteral("1PF00400001"));

    const QString credito = l.at(1);
    EXPECT_EQ(col(credito, 29, 40), QStringLiteral("000000000007"));
    EXPECT_EQ(col(credito, 74, 91), QStringLiteral("00000000000003000C"));
    EXPECT_EQ(col(credito, 104, 253), col(debito, 104, 253));

    const QString sintetica = l.at(2);
    // Entity 1 has the type 0201, yet the line of an S account carries zeros in columns 21 to 24.
    EXPECT_EQ(col(sintetica, 1, 40), QStringLiteral("00000001110000000000" "0000" "0000" "000000000008"));
    // AB-98765432109876 loses its letters and the dash; of the 14 digits left, the last 13 are
    // kept.
    EXPECT_EQ(col(sintetica, 53, 65), QStringLiteral("8765432109876"));
    EXPECT_EQ(col(sintetica, 74, 91), QStringLiteral("00000000000001234C"));
    EXPECT_EQ(col(sintetica, 104, 253), QString(150, ' '));
    // The entry's own ISF, P, goes before the account's F. Without FONCODIGO and FONRO both
    // columns are filled with zeros.
    EXPECT_EQ(col(sintetica, 254, 264), QStringLiteral("0PP0000" "0000"));
    EXPECT_EQ(estados().at("TCE_4111.txt"), EstadoArquivo::Gerado);
}

TEST_F(DiarioPADTest, DocumentKindFollowsTheEvent)
{
    conta("1111101020000", "A", "P");
    // Near twins are listed on purpose for the comparison: 3.R.0511 gives 2 but 3.R.051 gives 0,
    // and 2.R.001.1 gives 0 although 2.R.001 gives 1 in the journal test above. Comparing just the
    // beginning of the event would not pass.
    const std::pair<const char *, const char *> casos[] = {
        {"2.R.055.2", "1"}, {"3.R.0511", "2"}, {"4.R.27", "2"}, {"3.R.020.1", "3"},
        {"3.R.054", "3"},   {"3.R.051", "0"},  {"2.R.001.1", "0"},
    };
    // A sequence number of its own for each case keeps the lines in the order of casos, so that
    // l.at(i) belongs to casos[i].
    int seq = 0;
    for (const auto &[evento, tipo] : casos)
        lancamento(1, "1111101020000", d(2024, 2, 1), "1.00", "0.00", 2, n(++seq), evento,
                   {{"ANO_DOC", t("2024")}, {"NDOC", t("45")}});
    const QStringList l = diario(ctx);
    ASSERT_EQ(l.size(), static_cast<qsizetype>(std::size(casos)));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const QString esperado = QString::fromLatin1(casos[i].second);
        EXPECT_EQ(col(l.at(i), 254, 254), esperado) << casos[i].first;
        // Only a commitment document gets its year and six digits.
        EXPECT_EQ(col(l.at(i), 53, 65), esperado == "1" ? QStringLiteral("0002024000045") : QStringLiteral("0000000000045"))
            << casos[i].first;
    }
}

// In the municipalities that number commitments by entity, a commitment
// document carries the entity code in its eighth position; other documents
// and other municipalities keep the number as it is.
TEST_F(DiarioPADTest, MunicipalitiesNumberingByEntity)
{
    // Entities 4 and 12 need their rows here, because an entry whose code has no entity gives no
    // line.
    dm->Conexao().executa({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, TIPO_TCE4) VALUES (4, ?, 8, ?)"),
                           {t("FUNDO DE PREVIDÊNCIA"), t("0401")}});
    dm->Conexao().executa({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, TIPO_TCE4) VALUES (12, ?, 5, ?)"),
                           {t("AUTARQUIA"), t("1201")}});
    conta("1111101020000", "A", "P");
    // In 0002024400123 the zeros and the year take seven positions, 4 is the entity and 00123 the
    // number in the five that remain. Of entity 12 the last digit is written, which gives
    // 0002024200123.
    const struct {
        const char *municipio;
        int ug;
        const char *evento; // 2.R.001 a commitment, 3.R.040 a payment
        const char *ndoc;
        const char *documento;
    } casos[] = {
        {"REDIRADO", 4, "2.R.001", "123", "0002024400123"},
        {"DOVOROV EVIRUDIR", 4, "2.R.001", "123", "0002024400123"},
        {"SAO JOAO DO SUL", 4, "2.R.001", "123", "0002024000123"},
        {"REDIRADO", 4, "3.R.040", "77", "0000000000077"},
        // A two-digit entity would push the later columns: the line keeps its width.
        {"DAZIREREZO", 12, "2.R.001", "123", "0002024200123"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.municipio) + " " + c.evento);
        // The cases share sequence number 3 and some share the entity, so entries left from the
        // case before would be added to this one's sum.
        dm->Conexao().executa(QStringLiteral("DELETE FROM CONDIA_TCE"));
        lancamento(c.ug, "1111101020000", d(2024, 2, 1), "1.00", "0.00", 2, n(3), c.evento,
                   {{"ANO_DOC", t("2024")}, {"NDOC", t(c.ndoc)}});
        test::ContextoDeTeste ctxMunicipio = contexto({c.ug});
        ctxMunicipio.parametros.Municipio = QString::fromLatin1(c.municipio);
        const QStringList l = diario(ctxMunicipio);
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(col(l.at(0), 53, 65), QString::fromLatin1(c.documento));
    }
}

// The one register row is entity 2's and ctx covers entity 1, so CADASTRO holds no record and ends
// as SemDados. LEIAME still gets a record, which says in 100 characters that there is no
// information, and so ends as Gerado.
TEST_F(DiarioPADTest, RegisterWithoutRowsAndReadMeWithoutObservation)
{
    pessoas();
    cadastro(1, 2, t("OBSERVAÇÃO DA CÂMARA"), nulo); // another entity's row
    const auto [cad, leia] = complementares(ctx);
    EXPECT_TRUE(cad.isEmpty());
    EXPECT_EQ(leia, QStringList{QStringLiteral("Sem Informações").leftJustified(100)});
    EXPECT_EQ(estados().at("CADASTRO.txt"), EstadoArquivo::SemDados);
    EXPECT_EQ(estados().at("LEIAME.txt"), EstadoArquivo::Gerado);
}

TEST_F(DiarioPADTest, RegisterRowsOfAGroup)
{
    pessoas();
    // Entity 2 only with the short observation; entity 1's internal-control
    // head is a code without a supplier; another entity outside the group.
    dm->Conexao().executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO', 8)"));
    // Number 20 is inserted before number 10, so the checks below show that the file follows
    // SEQUENCIA and not the order of insertion.
    cadastro(20, 2, nulo, t("SÓ A CURTA"));
    const QString longa = QStringLiteral("LINHA 1\r\nLINHA 2 ") + QString(1000, 'Y');
    cadastro(10, 1, longa, t("OBSERVAÇÃO CURTA COM TRINTA LE"), 999);
    cadastro(30, 3, t("DE OUTRA ENTIDADE"), nulo);

    const ContextoPAD c = contexto({1, 2});
    const auto [cad, leia] = complementares(c);
    ASSERT_EQ(cad.size(), 2);
    // The third date of a register record is the day of the run, whereas the file header repeats
    // the end of the period there.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
    const QString l = cad.at(0);
    EXPECT_EQ(col(l, 1, 10), QStringLiteral("0000000010"));
    EXPECT_EQ(col(l, 11, 34), QStringLiteral("01012024" "31032024") + hoje);
    EXPECT_EQ(col(l, 35, 48), QStringLiteral("87612826000190"));
    EXPECT_EQ(col(l, 49, 78), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JO"));
    EXPECT_EQ(col(l, 79, 138), QStringLiteral("JOSÉ CARLOS MÜLLER").leftJustified(30) +
                                   QStringLiteral("PREFEITO MUNICIPAL").leftJustified(30));
    EXPECT_EQ(col(l, 139, 198), QStringLiteral("ANTÔNIO PEREIRA DA SILVA SOBRI") +
                                    QStringLiteral("PREFEITO MUNICIPAL 2021-2024").leftJustified(30));
    EXPECT_EQ(col(l, 199, 243), QStringLiteral("INFOSUL SISTEMAS LTDA").leftJustified(30) +
                                    QStringLiteral("(54) 3321-0000").leftJustified(15));
    EXPECT_EQ(col(l, 244, 273), QStringLiteral("CARLOS ALBERTO DIAS").leftJustified(30));
    EXPECT_EQ(col(l, 274, 333), QStringLiteral("ANA PAULA ROSA").leftJustified(30) +
                                    QStringLiteral("SECRETÁRIA DA FAZENDA").leftJustified(30));
    // The registration number is the CRCINSC of person 16, not the RS-000000 stored in the
    // register row.
    EXPECT_EQ(col(l, 334, 378), QStringLiteral("MÁRCIA REGINA DALL'AGNOL").leftJustified(30) +
                                    QStringLiteral("RS-078451/O").leftJustified(15));
    // Code 999 finds no row in DESFOR: name and post stay blank, 30 characters each, and the
    // record is written all the same.
    EXPECT_EQ(col(l, 379, 438), QString(60, ' '));
    EXPECT_EQ(col(l, 439, 468), QStringLiteral("OBSERVAÇÃO CURTA COM TRINTA LE"));

    EXPECT_EQ(col(cad.at(1), 1, 10), QStringLiteral("0000000020"));
    EXPECT_EQ(col(cad.at(1), 379, 468), QStringLiteral("PEDRO HENRIQUE LIMA").leftJustified(30) +
                                            QStringLiteral("CONTROLADOR INTERNO").leftJustified(30) +
                                            QStringLiteral("SÓ A CURTA").leftJustified(30));
    // The last row written has only the short observation.
    EXPECT_EQ(leia, QStringList{QStringLiteral("Sem Informações").leftJustified(100)});

    // With the long one last, LEIAME carries it in 1024, on one line.
    dm->Conexao().executa({QStringLiteral("UPDATE QORVA_CADASTRO SET OBS = ? WHERE SEQUENCIA = 20"), {longa}});
    const auto [cad2, leia2] = complementares(c);
    // Here each character of the line break becomes a blank, unlike in the journal, where the pair
    // becomes one. That makes 17 characters before the Y's and 1017 in all, padded to 1024.
    EXPECT_EQ(leia2, QStringList{(QStringLiteral("LINHA 1  LINHA 2 ") + QString(1000, 'Y')).leftJustified(1024)});
}

TEST_F(DiarioPADTest, TheRunWritesTheThreeFiles)
{
    conta("1111101020000", "A", "P");
    lancamento(1, "1111101020000", d(2024, 2, 1), "10.00", "0.00", 2, n(1), "2.R.001");
    // The request names the journal alone. The expected list further down shows that the run adds
    // CADASTRO and LEIAME after it, in that order.
    const QStringList itens{QStringLiteral("TCE_4111")};
    PedidoPAD p;
    p.empresa = QStringLiteral("1");
    p.mes = 3;
    p.raiz = saida.path();
    p.caminhoAnt = saida.path();
    p.itens = itens;
    const auto val = exp->valida(p);
    // The context is taken out of val on the next line, so a refused request has to stop the test
    // here, showing its messages.
    ASSERT_FALSE(val.recusado) << val.mErro.join('\n').toStdString();
    const auto r = exp->GERA_PAD(val.contexto.value(), itens);
    EXPECT_TRUE(r.semGerador.isEmpty());
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    std::vector<std::pair<QString, EstadoArquivo>> status;
    for (const auto &s : exp->execucao().status())
        status.push_back({s.arquivo, s.estado});
    const std::vector<std::pair<QString, EstadoArquivo>> esperado = {{"TCE_4111.txt", EstadoArquivo::Gerado},
                                                                     {"CADASTRO.txt", EstadoArquivo::SemDados},
                                                                     {"LEIAME.txt", EstadoArquivo::Gerado}};
    EXPECT_EQ(status, esperado);
    QFile f(val.contexto.value().caminho(QStringLiteral("LEIAME.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("\r\nFINALIZADOR0000000001"));
}

TEST_F(DiarioPADTest, LinesOfASequenceNumberComeDebitsFirstByAccountEntityAndDocument)
{
    // The journal is summed in the program from the entries in the order of
    // their sequence numbers: the lines must keep the court's order, and a
    // number's description is its first text in the database's order even
    // when that entry (an opening) gives no line.
    conta("1111101020000", "A", "P");
    conta("1110000000000", "S", "P");
    // Entity 2 gets a type below entity 1's 0201. An order by type would put its line first, while
    // the expected list has it after the lines of entity 1.
    dm->Conexao().executa({QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = ? WHERE EMPRESA = ?"), {t("0101"), n(2)}});
    auto doc = [](const db::Valor &ndoc, const char *historico) {
        return Colunas{{"NDOC", ndoc}, {"DISCRI", t(historico)}};
    };
    // This event has document kind 0, so the document is written as a plain number without a year.
    const char *evento = "3.R.051";
    lancamento(2, "1111101020000", d(2024, 2, 1), "1.00", "0.00", 2, n(5), evento, doc(t("9"), "PAGAMENTO B"));
    lancamento(1, "1111101020000", d(2024, 2, 1), "2.00", "0.00", 2, n(5), evento, doc(t("10"), "PAGAMENTO B"));
    lancamento(1, "1111101020000", d(2024, 2, 1), "3.00", "0.00", 2, n(5), evento, doc(t("9"), "PAGAMENTO C"));
    lancamento(1, "1110000000000", d(2024, 2, 1), "0.00", "6.00", 2, n(5), evento, doc(nulo, "PAGAMENTO B"));
    lancamento(1, "1110000000000", d(2024, 2, 1), "4.00", "0.00", 2, n(5), evento, doc(nulo, "PAGAMENTO B"));
    lancamento(1, "1111101020000", d(2024, 1, 1), "8.00", "0.00", 1, n(5), evento, doc(t("1"), "A ABERTURA"));
    // The lowest sequence number is inserted last, and its line is expected first.
    lancamento(1, "1111101020000", d(2024, 1, 5), "0.00", "5.00", 2, n(4), evento, doc(t("1"), "SEQUENCIA 4"));

    const QStringList l = diario(contexto({1, 2}));
    // Sequence, account, budget-unit type, document, value and side of each line.
    QStringList resumo;
    for (const QString &x : l)
        resumo << col(x, 29, 40) + QLatin1Char(' ') + col(x, 8, 20) + QLatin1Char(' ') + col(x, 21, 24) +
                      QLatin1Char(' ') + col(x, 53, 65) + QLatin1Char(' ') + col(x, 74, 91);
    // Within number 5 the debits come first, sorted by account, then entity, then document as
    // text, which puts 10 before 9. Account 1110000000000 has a debit of 4.00 and a credit of
    // 6.00: they are not set off, and so open and close the group.
    EXPECT_EQ(resumo, (QStringList{
                          "000000000004 1111101020000 0201 0000000000001 00000000000000500C",
                          "000000000005 1110000000000 0000 0000000000000 00000000000000400D",
                          "000000000005 1111101020000 0201 0000000000010 00000000000000200D",
                          "000000000005 1111101020000 0201 0000000000009 00000000000000300D",
                          "000000000005 1111101020000 0101 0000000000009 00000000000000100D",
                          "000000000005 1110000000000 0000 0000000000000 00000000000000600C",
                      }));
    // The checks below read the lines by position, so a wrong count must stop the test first.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(col(l.at(0), 104, 253).trimmed(), QStringLiteral("SEQUENCIA 4"));
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(col(l.at(i), 104, 253).trimmed(), QStringLiteral("A ABERTURA")) << i;
}

TEST_F(DiarioPADTest, ADescriptionComesOnlyFromTheScopesEntries)
{
    // One number with entries of entity 1, of entity 2 and of code 9, which
    // no entity has: the description is the least text among the scope's
    // entries, whether the scope holds every entity or not, and code 9's
    // entry writes no line even when the scope names it.
    conta("1111101020000", "A", "P");
    auto historico = [](const char *texto) { return Colunas{{"DISCRI", t(texto)}}; };
    // The amounts 1.00, 2.00 and 4.00 tell the three entries apart in valores; 4.00, the entry of
    // code 9, is in none of the expected lists.
    lancamento(1, "1111101020000", d(2024, 2, 1), "1.00", "0.00", 2, n(7), "3.R.051", historico("PAGAMENTO"));
    lancamento(2, "1111101020000", d(2024, 2, 1), "2.00", "0.00", 2, n(7), "3.R.051", historico("B DA CAMARA"));
    lancamento(9, "1111101020000", d(2024, 2, 1), "4.00", "0.00", 2, n(7), "3.R.051", historico("A SEM ENTIDADE"));

    struct Caso {
        std::vector<int> escopo;
        QString descricao;
        QStringList valores; // each line's value and side, in the file's order
    };
    // Each wider scope brings in a text that sorts earlier: PAGAMENTO alone, then B DA CAMARA,
    // then A SEM ENTIDADE. In the last case the description thus comes from an entry that has no
    // line itself.
    const std::vector<Caso> casos = {
        {{1}, QStringLiteral("PAGAMENTO"), {"00000000000000100D"}},
        {{2}, QStringLiteral("B DA CAMARA"), {"00000000000000200D"}},
        {{1, 2}, QStringLiteral("B DA CAMARA"), {"00000000000000100D", "00000000000000200D"}},
        {{1, 2, 9}, QStringLiteral("A SEM ENTIDADE"), {"00000000000000100D", "00000000000000200D"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(::testing::PrintToString(c.escopo));
        const QStringList l = diario(contexto(c.escopo));
        QStringList valores;
        for (const QString &x : l) {
            valores << col(x, 74, 91);
            EXPECT_EQ(col(x, 104, 253).trimmed(), c.descricao);
        }
        EXPECT_EQ(valores, c.valores);
    }
}
