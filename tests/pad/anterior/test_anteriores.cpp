// The previous-period files BREC_ANT, REC_ANT, BRUB_ANT and BVER_ANT in both
// forms, their importers and the import driver, over small fixture files of
// last year and a real database.

#include "Arquivos.h"
#include "BaseDados.h"
#include "Fixture.h"
#include "Linhas.h"
#include "FixturePAD.h"
#include "GeraPAD.h"
#include "GeradoresAnteriores.h"
#include "ImportacaoAnterior.h"
#include "LayoutsPAD.h"
#include "Motivos.h"
#include "OutroEscritor.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::Desfecho;
using exportacao::EstadoArquivo;
using exportacao::TipoEscopo;

namespace {

// Pads on the left with zeros up to n characters; a longer text stays uncut, so the caller keeps
// to the column width. A minus sign would end up behind the zeros, which is why negative amounts
// are written out whole, as in "-000000005000".
QString esq(const QString &s, int n) { return s.rightJustified(n, QLatin1Char('0')); }
// Pads on the right with spaces, the form of the description columns; as in esq, a text longer
// than n is not cut and would shift the columns after it.
QString txt(const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }

// Stands both in the headers of the fixture files and in the contexts and requests of the fixture,
// so a file is refused for its CNPJ just where a test passes another one to cab().
const QString kCnpj = QStringLiteral("87612826000190");

// The header has 118 characters: 14 of CNPJ, 8 for each of the three dates and 80 of name. The
// parameter ano fills columns 19-22, the year of the first date; the two later dates are constant
// text.
QString cabecalho(const QString &cnpj = kCnpj, const QString &ano = QStringLiteral("2023"))
{
    return cnpj + QStringLiteral("0101") + ano + QStringLiteral("3112202331122023") +
           txt(QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 80);
}

// Builds header, records and trailer in Windows-1252. The trailer counts the records without the
// header, as in FINALIZADOR0000000003 for three records. With finalizador false the file ends
// after its last record, as a file cut short would.
QByteArray arquivo(const QStringList &registros, const QString &cab = cabecalho(), bool finalizador = true)
{
    QStringList l{cab};
    l += registros;
    if (finalizador)
        l << QStringLiteral("FINALIZADOR") + esq(QString::number(registros.size()), 10);
    // The line break stands between lines and not after the last one. A byte appended to the
    // result therefore falls on the trailer's own line, at column 22, after 11 letters and 10
    // digits.
    return paraWin1252(l.join(QStringLiteral("\r\n")));
}

// BAL_REC record of 247 characters: code, unit, budgeted, realised, resource,
// description, level type, level, three-character code, updated, complement.
QString balRec(const QString &codigo, const QString &orcada, const QString &complemento,
               const QString &descricao = QStringLiteral("IPTU"))
{
    // The widths are 20+4+13+13+4+170+6+13 = 243, and the complement brings them to 247. An empty
    // complement gives a line that ends at column 243, the short form one of the tests needs.
    return esq(codigo, 20) + QStringLiteral("0101") + orcada + QStringLiteral("0000000012345") +
           QStringLiteral("0040") + txt(descricao, 170) + QStringLiteral("A08000") +
           QStringLiteral("0000000099999") + complemento;
}

// RECEITA record of 263 characters.
QString receita(const QString &codigo, const QString &complemento)
{
    // The widths are 20+4, twelve amounts of 13, 72 of filler, 3, 4 and the complement. The filler
    // is made of sevens so that it would be seen if it reached REC_ANT, where the 3-character code
    // follows directly on December.
    QString s = esq(codigo, 20) + QStringLiteral("0202");
    // Month m holds m*100 cents, so a month written in the wrong place shows by its value: January
    // is 0000000000100, December 0000000001200. March is the negative one and is written out,
    // since esq would put zeros before the sign.
    for (int m = 1; m <= 12; ++m)
        s += m == 3 ? QStringLiteral("-000000000150") : esq(QString::number(m * 100), 13);
    return s + QString(72, QLatin1Char('7')) + QStringLiteral("001") + QStringLiteral("1001") + complemento;
}

// EMPENHO record through its layout: classification, element field,
// resource, number (year and number at 48-57), date, amount and sign as
// written, creditor 7, complement 0012 at 726-729.
QString empenho(const QString &numero, const QString &data, const QString &valor, QChar sinal,
                const QString &elemento = QStringLiteral("033903900000000"), const QString &projativ = QStringLiteral("02001"),
                const QString &descricao = QStringLiteral("MATERIAL"))
{
    // The values follow the order of the layout's fields, and the layout turns them into columns.
    // A field added to or moved in LayoutEMPENHO needs the same change here. The three zeros
    // before numero fill the 13 characters of a number made of a 4-digit year and 6 digits.
    std::vector<ValorCampo> v;
    for (const QString &c : QStringList{"02", "01", "04", "122", "0001", "", projativ, elemento, "0040", "",
                                        "000" + numero, data, valor, sinal, "7", "", "", "", "N", "", "", "",
                                        descricao, "", "", "1", "X", "", "0012"})
        v.emplace_back(c);
    return LayoutEMPENHO().linha(v);
}

// LIQUIDAC (or PAGAMENT) record through its layout: number (13), sequence
// 1, date, amount and sign as written; the rest empty.
QString movimento(const QString &numero, const QString &data, const QString &valor, QChar sinal,
                  const LayoutPAD &layout = LayoutLIQUIDAC())
{
    // Both layouts begin with the same five fields, which is what lets one function write
    // liquidations and payments.
    std::vector<ValorCampo> v;
    for (const QString &c : QStringList{"000" + numero, "1", data, valor, sinal})
        v.emplace_back(c);
    // Fills the fields after the first five with empty text up to the layout's own count, so the
    // value list has one entry for each field whichever layout is passed.
    v.resize(layout.campos().size(), QString());
    return layout.linha(v);
}

// BVER_ENC record of 265 characters.
QString bverEnc(const QString &conta, const QString &unidade, const QStringList &valores,
                const QString &descricao = QStringLiteral("CAIXA"))
{
    // The caller gives six amounts of 13 characters, columns 25-102; another count or width would
    // shift the description from 103-250 and the codes after it. The sum is 20+4+78+148+15 = 265.
    QString s = esq(conta, 20) + unidade;
    for (const QString &v : valores)
        s += v;
    return s + txt(descricao, 148) + QStringLiteral("A") + QStringLiteral("07") + QStringLiteral(" ") +
           QStringLiteral("S") + QStringLiteral("P") + QStringLiteral("F") + QStringLiteral("00400000");
}

// Starting point for the amounts of a trial balance line: a test overwrites the entries it needs.
// Index 0 and 1 are the opening debit and credit, 2 the debit movement, 4 and 5 the closing debit
// and credit.
QStringList zeros6()
{
    return QStringList(6, QString(13, QLatin1Char('0')));
}

// The tables the import may write. Tests that expect a refusal compare the contents of all five,
// so a table added to the import belongs here too, or a change in it would go unseen.
const QStringList kTabelas{QStringLiteral("QORVA_BREC_ANT"), QStringLiteral("QORVA_REC_ANT"),
                           QStringLiteral("QORVA_BRUB_ANT"), QStringLiteral("QORVA_BVER_ANT"),
                           QStringLiteral("QORVA_BVMOVANT")};

// Gives a test its database, an input folder (anterior), an output folder (saida), an exporter and
// a message sink. A test writes last year's files with grava, then either runs the export with
// roda and reads saida, or calls the importers with carga() or pedido() and reads the tables.
// Dates derive from the year of the database, with last year as ano - 1.
class AnterioresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data module comes first: the exporter is built on it and the year is read from it.
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ano = dm->exercicio();
        // Entity 1 is the scope of most tests. The filter below names the same entity, and a test
        // that changes the scope of an export changes both.
        ctx.escopo = {TipoEscopo::Entidade, 1};
        ctx.CNPJ = kCnpj;
        ctx.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        ctx.FILTRO_EMPRESA = exportacao::FiltroEmpresa({1});
        ctx.ano = ano;
        ctx.mes = 12;
        ctx.DtIni = QDate(ano, 12, 1);
        ctx.DtFim = QDate(ano, 12, 31);
        ctx.pastaSaida = saida.path();
        // The folder of last year's files is apart from the output folder, so that a file found in
        // saida was written by the run.
        ctx.CaminhoTXTAnt = anterior.path();
    }
    db::Conexao &db() { return dm->Conexao(); }
    void sql(const QString &s, const db::Valores &p = {}) { db().executa({s, p}); }
    // Changes of the schema, as its owner.
    void comoDono(const QString &s)
    {
        // A connection of its own, local to the call, so the rights of the owner stay out of db(),
        // which the code under test uses.
        db::Conexao dono;
        dono.abre(suite.caminhoDaBase(ano), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa(s);
    }
    QString anoAnt() const { return QString::number(ano - 1); }
    // Header with last year's date, the one the tests use for files that should be accepted;
    // cabecalho alone would give the constant 2023.
    QString cab(const QString &cnpj = kCnpj) const { return cabecalho(cnpj, anoAnt()); }

    // Writes the bytes as they are, with no header or trailer added: the way to make a cut, empty
    // or foreign file.
    void grava(const QString &nome, const QByteArray &bytes)
    {
        test::escreveArquivo(QDir(anterior.path()).filePath(nome), bytes);
    }
    // Wraps the records in a matching header and a right trailer. An empty list thus gives a
    // well-formed file without records, which is not the same as the file of zero bytes that an
    // empty QByteArray gives.
    void grava(const QString &nome, const QStringList &registros) { grava(nome, arquivo(registros, cab())); }

    QString conteudo(const QString &nome) const
    {
        // Reads from the output folder. For a file that does not exist the tests expect the marker
        // text ausente in angle brackets, so one comparison covers both content and absence.
        return deWin1252(test::leArquivo(QDir(saida.path()).filePath(nome)));
    }
    // The run of these items; the outcome.
    Desfecho roda(const QStringList &itens, const ContextoPAD &c)
    {
        // The exporter is the same object through the whole test, so estado() and execucao() tell
        // of the latest run, and files of an earlier run are still in the output folder when the
        // next one starts.
        return exp->GERA_PAD(c, itens).desfecho;
    }
    // Looks the file up in the status list of the latest run. A name that is not listed comes back
    // as Preenchendo, so a check for Gerado or FalhaGravacao fails for it instead of passing by
    // accident.
    EstadoArquivo estado(const QString &nome) const
    {
        for (const auto &l : exp->execucao().status())
            if (l.arquivo == nome)
                return l.estado;
        return EstadoArquivo::Preenchendo;
    }
    QStringList tabelas()
    {
        // Puts the name of a table before its rows, in one flat list, so two snapshots differ also
        // when a row has merely changed tables. Rows of other scopes are included, which shows an
        // import that touches what is not its own.
        QStringList t;
        for (const QString &tb : kTabelas)
            t << tb << tabelaInteira(db(), tb);
        return t;
    }
    // Input of the importers when a test calls them directly, without the question and the
    // validation of the driver.
    ContextoCarga carga() const { return {anterior.path(), ctx.escopo, kCnpj, ano}; }
    PedidoImportacaoAnt pedido(const QStringList &itens) const
    {
        // The scope, the filter and the name describe entity 1. A test for another entity changes
        // p.escopo after this, and p.nome where the text of the question matters.
        PedidoImportacaoAnt p;
        p.caminhoAnt = anterior.path();
        p.escopo = ctx.escopo;
        p.filtro = ctx.FILTRO_EMPRESA;
        p.CNPJ = kCnpj;
        p.nome = QStringLiteral("PREFEITURA MUNICIPAL");
        p.exercicio = ano;
        // The names pass through the same conversion the window and the command line use, so
        // order, duplicates and unknown names are settled before the request reaches the driver.
        p.itens = ItensAnterioresDe(itens);
        return p;
    }

    // The declaration order matters, since members are destroyed in reverse: the suite folder with
    // the database outlives dm, and dm outlives the exporter built on it.
    test::PastaDaSuite suite;
    QTemporaryDir saida, erros, anterior;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
    int ano = 0;
    // Keeps the messages shown and answers questions with its field resposta. It is declared
    // before escopoSink, which holds a pointer to it for the life of the test.
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo escopoSink{&sink};
};

} // namespace

// --- BREC_ANT and REC_ANT -----------------------------------------------------------

TEST_F(AnterioresTest, FileFormCopiesEveryRecordOfLastYearsRevenueFilesWithTheirComplement)
{
    // The three records carry the complement in its three forms: blank, filled and absent. Blank
    // and absent both have to come out as 0000.
    grava("BAL_REC.TXT", QStringList{balRec("411120000", "0000000010000", "    "),
                                     balRec("411130000", "-000000005000", "0012"),
                                     // A description with the word FINALIZADOR is a record like any other.
                                     balRec("411140000", "0000000000100", "", QStringLiteral("TAXA FINALIZADOR"))});
    // The name is in lower case here and in upper case in the test of failed imports; on a file
    // system that tells them apart, the reader has to find both.
    grava("receita.txt", QStringList{receita("411120000", "0012"), receita("411130000", "    ")});
    EXPECT_EQ(roda({"BREC_ANT", "REC_ANT"}, ctx), Desfecho::Sucesso);

    // The output record drops the 13 characters of the updated amount, so the complement moves
    // from columns 244-247 of the input to 231-234.
    const QStringList brec = registrosPAD(QDir(saida.path()).filePath("BREC_ANT.TXT"), kTamanhoBREC_ANT);
    ASSERT_EQ(brec.size(), 3);
    EXPECT_TRUE(conteudo("BREC_ANT.TXT").endsWith("FINALIZADOR0000000003"));
    EXPECT_EQ(col(brec[0], 1, 24), esq("411120000", 20) + "0101");
    EXPECT_EQ(col(brec[0], 25, 37), "0000000010000");
    // The minus sign takes the first of the 13 characters and the rest stays as read: the file
    // form copies the amount without converting it.
    EXPECT_EQ(col(brec[1], 25, 37), "-000000005000");
    EXPECT_EQ(col(brec[0], 38, 50), "0000000012345");
    EXPECT_EQ(col(brec[0], 51, 54), "0040");
    EXPECT_EQ(col(brec[0], 55, 224), txt("IPTU", 170));
    EXPECT_EQ(col(brec[0], 225, 230), "A08000");
    EXPECT_EQ(col(brec[0], 231, 234), "0000");
    EXPECT_EQ(col(brec[1], 231, 234), "0012");
    EXPECT_EQ(col(brec[2], 231, 234), "0000"); // absent: the line ends at column 243
    EXPECT_EQ(col(brec[2], 55, 70), "TAXA FINALIZADOR");

    const QStringList rec = registrosPAD(QDir(saida.path()).filePath("REC_ANT.txt"), kTamanhoREC_ANT);
    ASSERT_EQ(rec.size(), 2);
    EXPECT_EQ(col(rec[0], 1, 24), esq("411120000", 20) + "0202");
    EXPECT_EQ(col(rec[0], 25, 37), "0000000000100");
    // March is the third amount: 25 + 2*13 = 51. December, the twelfth, starts at 25 + 11*13 =
    // 168.
    EXPECT_EQ(col(rec[0], 51, 63), "-000000000150");
    EXPECT_EQ(col(rec[0], 168, 180), "0000000001200");
    // The 3-character code 001, the resource 1001 and the complement 0012 follow directly on
    // December, the 72 characters of filler between them being left out.
    EXPECT_EQ(col(rec[0], 181, 191), "00110010012");
    EXPECT_EQ(col(rec[1], 188, 191), "0000");
    EXPECT_EQ(estado("BREC_ANT.TXT"), EstadoArquivo::Gerado);
}

TEST_F(AnterioresTest, FileFormRefusesAnotherEntitysFileACutFileAndAMissingOneEndingTheRunWithTheReason)
{
    // One way of spoiling BAL_REC.TXT. Of the messages, those before the last are expected in the
    // sink, shown while the run goes on; the last one is the reason and is expected in the message
    // of the outcome.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QStringList avisos; // start of each message shown
    };
    const std::vector<Caso> casos = {
        {"outro CNPJ",
         [&] { grava("BAL_REC.TXT", arquivo({balRec("411120000", "0000000010000", "0000")}, cab("01623874000150"))); },
         {"Verifique o arquivo : ", kCorrijaInconsistencia}},
        {"sem finalizador",
         [&] { grava("BAL_REC.TXT", arquivo({balRec("411120000", "0000000010000", "0000")}, cab(), false)); },
         {"Arquivo : "}},
        {"vazio", [&] { grava("BAL_REC.TXT", QByteArray()); },
         {"Arquivo : " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("BAL_REC.TXT")) + " está vazio."}},
        {"byte de controle",
         [&] { grava("BAL_REC.TXT", arquivo({balRec("411120000", "0000000010000", "0000")}, cab()) + '\x1A'); },
         {"Arquivo : " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("BAL_REC.TXT")) +
          ", linha 3, coluna 22: caractere não permitido (código 0x1A, de controle ou indefinido em Windows-1252); "
          "o arquivo foi recusado."}},
        {"FIFO",
         [&] {
             const QString caminho = QDir(anterior.path()).filePath("BAL_REC.TXT");
             // mkfifo fails when the name already exists, so the regular file of the previous case
             // goes first.
             QFile::remove(caminho);
             // Opening a FIFO for reading blocks until someone writes to it, so the reader must
             // refuse it by its type, or the test would hang. ASSERT leaves just this lambda; the
             // checks in the loop still run.
             ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
         },
         {"Arquivo : " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("BAL_REC.TXT")) +
          " não é um arquivo comum (é um pipe nomeado (FIFO)); somente arquivos comuns são lidos."}},
        {"ausente", [&] { QFile::remove(QDir(anterior.path()).filePath("BAL_REC.TXT")); },
         {"Arquivo: " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("BAL_REC.TXT")) +
          ", não encontrado no diretório dos Arquivos Auxiliares"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The sink gathers messages over the whole test; without this the count below would
        // include those of earlier cases.
        sink.entradas.clear();
        c.prepara();
        // Nobody stopped the run: it ends with the reason, the warnings
        // before it shown on the way.
        EXPECT_EQ(roda({"BREC_ANT", "BVER_ANT"}, ctx), Desfecho::FalhaGravacao);
        // For the file of another CNPJ there are two texts, so one message in the sink; for the
        // other cases there is one text, so none.
        ASSERT_EQ(sink.entradas.size(), static_cast<std::size_t>(c.avisos.size() - 1));
        for (int i = 0; i + 1 < c.avisos.size(); ++i)
            EXPECT_TRUE(sink.entradas[i].texto.startsWith(c.avisos[i])) << sink.entradas[i].texto.toStdString();
        const QString mensagem = exp->execucao().mensagemDesfecho();
        // The outcome first tells what became of the output file, then, after a blank line, the
        // reason. startsWith leaves room for more text after the part under test.
        EXPECT_TRUE(mensagem.startsWith("Não foi possível concluir o arquivo BREC_ANT.TXT, que foi apagado; os "
                                        "arquivos gravados antes dele foram mantidos.\n\n" +
                                        c.avisos.last()))
            << mensagem.toStdString();
        // The file begun is not left with its header only; the next file is not written.
        EXPECT_EQ(conteudo("BREC_ANT.TXT"), "<ausente>");
        EXPECT_EQ(conteudo("BVER_ANT.txt"), "<ausente>");
    }
}

TEST_F(AnterioresTest, TableFormWritesSignedAmountsInCodeOrderWithEveryColumnAtItsWidth)
{
    const db::Valores e{t("E"), n(1)};
    // The higher code goes in first, so an output that followed the order of insertion would fail.
    // The values are also short of their widths: resource 40, level 8, code 1 and complement 12.
    sql("INSERT INTO QORVA_BREC_ANT VALUES ('411130000', '0101', -50.00, 50.00, '40', 'ISS', 'A', '8', '1', 'E', 1, "
        "'12')");
    sql("INSERT INTO QORVA_BREC_ANT VALUES ('411120000', '0101', 0, 1.5, '0040', 'IPTU', 'S', '07', '000', 'E', 1, "
        "'0000')");
    // Same code as the row above but of group 1 rather than entity 1. Its amounts of 9 would show
    // if the read filtered by number alone.
    sql("INSERT INTO QORVA_BREC_ANT VALUES ('411120000', '0101', 9, 9, '0040', 'DO GRUPO', 'S', '07', '000', 'G', 1, "
        "'0000')");
    // The months that are not named get no value, and the complement is NULL: the writer has to
    // turn both into zeros at full width.
    sql("INSERT INTO QORVA_REC_ANT (CODRECEITA, CODORGAO, RECREALJANPERANT, RECREALDEZPERANT, CARACPEC, CODRECVINC, "
        "TIPO, CODENTGRP, COMPLEMENTO_RECURSO_VINCULADO) VALUES ('411120000', '0101', -12.34, 7, '1', '40', 'E', 1, "
        "NULL)");
    test::ContextoDeTeste c = ctx;
    // Switches the source from the files to the tables. The input folder is empty in this test, so
    // an attempt to read a file of last year would not give a success.
    c.ImpArqAntTabela = true;
    EXPECT_EQ(roda({"BREC_ANT", "REC_ANT"}, c), Desfecho::Sucesso);

    const QStringList brec = registrosPAD(QDir(saida.path()).filePath("BREC_ANT.TXT"), kTamanhoBREC_ANT);
    ASSERT_EQ(brec.size(), 2);
    EXPECT_EQ(col(brec[0], 1, 20), esq("411120000", 20));
    // Amounts go out in cents: 1.5 becomes 150, padded to 13 characters.
    EXPECT_EQ(col(brec[0], 38, 50), "0000000000150");
    EXPECT_EQ(col(brec[1], 25, 37), "-000000005000");
    EXPECT_EQ(col(brec[1], 38, 50), "0000000005000");
    EXPECT_EQ(col(brec[1], 51, 54), "0040");
    // The short values filled up to their widths: A, 08, 001 and 0012.
    EXPECT_EQ(col(brec[1], 225, 234), "A080010012");

    const QStringList rec = registrosPAD(QDir(saida.path()).filePath("REC_ANT.txt"), kTamanhoREC_ANT);
    ASSERT_EQ(rec.size(), 1);
    // -12.34 is written as 1234 cents, with the sign in the first of the 13 characters.
    EXPECT_EQ(col(rec[0], 25, 37), "-000000001234");
    EXPECT_EQ(col(rec[0], 38, 50), "0000000000000");
    EXPECT_EQ(col(rec[0], 168, 180), "0000000000700");
    EXPECT_EQ(col(rec[0], 181, 191), "00100400000");

    // Without rows: header and zero trailer, written, counted as exported.
    c.escopo = {TipoEscopo::Entidade, 2};
    // The filter moves to entity 2 together with the scope, so that both speak of the same entity.
    c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({2});
    // The earlier run left a BREC_ANT.TXT in the same output folder. That it is gone afterwards
    // shows that the run removes an old file it does not write again.
    EXPECT_EQ(roda({"BREC_ANT", "BVER_ANT"}, c), Desfecho::Sucesso);
    // Skips the 118 characters of the header; the line break and the zero trailer must follow at
    // once, with no record between them.
    EXPECT_EQ(conteudo("BVER_ANT.txt").mid(118), "\r\nFINALIZADOR0000000000");
    EXPECT_EQ(estado("BVER_ANT.txt"), EstadoArquivo::Gerado);
    // A single entity of type 2 gets no revenue files.
    EXPECT_EQ(conteudo("BREC_ANT.TXT"), "<ausente>");
}

// A failing table read leaves no incomplete file to be sent by mistake.
TEST_F(AnterioresTest, TableFormFailureIsAFindingAndTheFileIsRemoved)
{
    // Gives the second file of the run one row, so that its trailer of 1 proves it was really
    // written after the first one failed.
    sql("INSERT INTO QORVA_BVER_ANT VALUES ('1111101', '0101', 1, 0, 0, 0, 1, 0, 'CAIXA', 'A', '7', '', 'S', 'P', "
        "'F', 'E', 1)");
    // Without its table the read fails with a true database error, raised after the run has begun.
    comoDono("DROP TABLE QORVA_BREC_ANT");
    test::ContextoDeTeste c = ctx;
    c.ImpArqAntTabela = true;
    // Unlike the refusals of the file form, which end the run with FalhaGravacao, a failing table
    // read counts as an error of that one file and the run continues.
    EXPECT_EQ(roda({"BREC_ANT", "BVER_ANT"}, c), Desfecho::ComErro);
    ASSERT_FALSE(sink.entradas.empty());
    EXPECT_TRUE(sink.entradas[0].texto.startsWith(
        "Ocorreu um problema no procedimento PROCEDURE GERA_BREC_ANT_TABELA.\r"))
        << sink.entradas[0].texto.toStdString();
    EXPECT_EQ(sink.entradas[0].tipo, TipoMensagem::Erro);
    // The state of the file differs from the outcome of the run: the file is marked FalhaGravacao
    // while the run as a whole ends ComErro.
    EXPECT_EQ(estado("BREC_ANT.TXT"), EstadoArquivo::FalhaGravacao);
    EXPECT_EQ(conteudo("BREC_ANT.TXT"), "<ausente>");
    // The run goes on with the next file.
    EXPECT_TRUE(conteudo("BVER_ANT.txt").endsWith("FINALIZADOR0000000001"));
}

// --- BRUB_ANT --------------------------------------------------------------------------

TEST_F(AnterioresTest, CommitmentsLiquidationsAndPaymentsFallIntoTheirBimesters)
{
    const QString a = anoAnt();
    // Amounts are in cents, dates ddmm and year. March and April are both in the second bimester,
    // so commitment 1 gets 1000.00 - 200.00 = 800.00 there; commitment 2 gets -12.34 in the first,
    // from January.
    grava("EMPENHO.TXT", QStringList{
                             empenho(a + "000001", "1503" + a, "0000000100000", '+'),
                             empenho(a + "000001", "1004" + a, "0000000020000", '-'),
                             // Another year's commitment is left out.
                             empenho("2000000009", "1004" + a, "0000000020000", '+'),
                             // Same classification: one record with both.
                             empenho(a + "000002", "0101" + a, "0000000001234", '-', "033903900000000", "02001",
                                     "ENTREGA FINALIZADOR"),
                             empenho(a + "000003", "0101" + a, "0000000005000", '+', "033903000000000"),
                         });
    // The month alone picks the bimester: 20 December adds 300.00 to the sixth, and 5 January of
    // the current year adds 10.00 to the first.
    grava("LIQUIDAC.TXT", QStringList{movimento(a + "000001", "2012" + a, "0000000030000", '+'),
                                      movimento(a + "000001", "0501" + QString::number(ano), "0000000001000", '+'),
                                      // No such commitment: nothing changes.
                                      movimento(a + "000099", "2012" + a, "0000000030000", '+')});
    // July is in the fourth bimester, so 25.00 goes to PAGOANTBIM4. The layout is named because
    // movimento takes that of the liquidations by default.
    grava("PAGAMENT.TXT", QStringList{movimento(a + "000003", "0707" + a, "0000000002500", '+', LayoutPAGAMENT())});
    EXPECT_EQ(roda({"BRUB_ANT"}, ctx), Desfecho::Sucesso);

    // The file form builds the rows of QORVA_BRUB_ANT from the three files before it writes, so
    // the table shows the amounts by commitment, before they are summed by classification.
    EXPECT_EQ(dump(db(), "SELECT EMPENHO, CATEC, PROJATIV, EMPANTBIM1, EMPANTBIM2, LIQANTBIM1, LIQANTBIM6, "
                         "PAGOANTBIM4, COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_BRUB_ANT ORDER BY EMPENHO"),
              (QStringList{a + "000001|33903900000000|2001|0.00|800.00|10.00|300.00|0.00|0012",
                           a + "000002|33903900000000|2001|-12.34|0.00|0.00|0.00|0.00|0012",
                           a + "000003|33903000000000|2001|50.00|0.00|0.00|0.00|25.00|0012"}));

    const QStringList l = registrosPAD(QDir(saida.path()).filePath("BRUB_ANT.txt"), kTamanhoBRUB_ANT);
    // Three commitments give two records: 1 and 2 share their classification and are added up,
    // while 3 has another element.
    ASSERT_EQ(l.size(), 2);
    // Element 0339030 sorts before 0339039, so the record of commitment 3 comes first although its
    // number is the highest.
    EXPECT_EQ(col(l[0], 1, 40), "0201041220001000020010339030000000000040");
    EXPECT_EQ(col(l[1], 22, 36), "033903900000000");
    // Each amount has 11 characters and the bimesters follow one another: commitments from column
    // 41, liquidations from 107, payments from 173. The sixth liquidation is at 107 + 5*11 = 162,
    // the fourth payment at 173 + 3*11 = 206.
    EXPECT_EQ(col(l[1], 41, 51), "-0000001234");
    EXPECT_EQ(col(l[1], 52, 62), "00000080000");
    EXPECT_EQ(col(l[1], 107, 117), "00000001000");
    EXPECT_EQ(col(l[1], 162, 172), "00000030000");
    EXPECT_EQ(col(l[0], 206, 216), "00000002500");
    EXPECT_EQ(col(l[1], 239, 242), "0012");
}

// The import adds last year's files to the commitments the scope's table
// already holds, every commitment kept aside while the files are read (more
// of them than are read back at a time); without a usable temporary folder it
// gives up with the system's reason, the table as it was.
TEST_F(AnterioresTest, ExpenseItemsImportAddsToTheScopesRowsAndTellsATemporaryFolderItCannotUse)
{
    const QString a = anoAnt();
    // A commitment the table already holds, with a classification unlike that of the file. The
    // import must add the amounts to this row and leave its classification as it stands.
    sql("INSERT INTO QORVA_BRUB_ANT (EMPENHO, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, RECURSO, "
        "COMPLEMENTO_RECURSO_VINCULADO, EMPANTBIM2, LIQANTBIM6, TIPO, CODENTGRP) VALUES "
        "(?, '09', '09', '09', '999', '9999', '9999', '99999999999999', '9999', '9999', 100.10, 1.00, 'E', 1)",
        {a + "000001"});
    QStringList empenhos;
    // 600 commitments exceed the number read back at a time, so the last ones show that the
    // reading goes on after the first batch.
    for (int i = 1; i <= 600; ++i)
        empenhos << empenho(a + esq(QString::number(i), 6), "1503" + a, "0000000100000", '+');
    grava("EMPENHO.TXT", empenhos);
    // One movement for the first commitment and one for the last, so both ends of the stored set
    // are looked up. The minus sign makes the second -10.00.
    grava("LIQUIDAC.TXT", QStringList{movimento(a + "000001", "2012" + a, "0000000030000", '+'),
                                      movimento(a + "000600", "0501" + QString::number(ano), "0000000001000", '-')});
    grava("PAGAMENT.TXT", QStringList{});

    // Kept so that it can be put back: the variable belongs to the whole process and later tests
    // need a temporary folder that works.
    const QString temporaria = qEnvironmentVariable("TMPDIR");
    // A folder that is not created, so that opening the temporary file fails with the system's own
    // reason, which the message must repeat.
    const QString semPasta = QDir(saida.path()).filePath(QStringLiteral("nao_ha"));
    qputenv("TMPDIR", QFile::encodeName(semPasta));
    const QStringList antes = tabelas();
    const ResultadoAnt falha = BRUB_ANT_IMPORTAR(db(), carga(), RegrasBRUB{{}, ano, true});
    // An empty text here means the variable was unset or empty. It is then removed, since setting
    // it to the changed folder's value or leaving that value would affect what runs next. This
    // comes before the checks.
    if (temporaria.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", QFile::encodeName(temporaria));
    EXPECT_FALSE(falha.ok);
    // The message names the input file being loaded, then, after a carriage return, the folder of
    // the temporary file and the reason of the system.
    EXPECT_EQ(falha.mensagem, QStringLiteral("Ocorreu erro na carga do arquivo : ") +
                                  QDir::toNativeSeparators(anterior.path() + QStringLiteral("/EMPENHO.TXT")) +
                                  QChar(13) +
                                  QStringLiteral("Não foi possível usar o arquivo temporário dos empenhos do ano "
                                                 "anterior em ") +
                                  QDir::toNativeSeparators(semPasta) + QStringLiteral(": ") + test::kInexistente +
                                  QLatin1Char('.'));
    EXPECT_EQ(tabelas(), antes);

    // The same call with the folder restored. Its success shows that the failed attempt left
    // nothing behind that hinders a new one.
    const ResultadoAnt r = BRUB_ANT_IMPORTAR(db(), carga(), RegrasBRUB{{}, ano, true});
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    // 600 and not 601: commitment 1 of the file was joined to the row already there.
    EXPECT_EQ(dump(db(), "SELECT COUNT(*) FROM QORVA_BRUB_ANT WHERE TIPO = 'E' AND CODENTGRP = 1"),
              QStringList{"600"});
    // For commitment 1, 100.10 + 1000.00 = 1100.10 and 1.00 + 300.00 = 301.00, with the unit and
    // element of the old row kept. Commitments 2 and 600 are new rows and take theirs from the
    // file.
    EXPECT_EQ(dump(db(), "SELECT EMPENHO, ORGAO, CATEC, EMPANTBIM2, LIQANTBIM1, LIQANTBIM6 FROM QORVA_BRUB_ANT "
                         "WHERE EMPENHO IN ('" + a + "000001', '" + a + "000002', '" + a + "000600') ORDER BY 1"),
              (QStringList{a + "000001|09|99999999999999|1100.10|0.00|301.00",
                           a + "000002|02|33903900000000|1000.00|0.00|0.00",
                           a + "000600|02|33903900000000|1000.00|-10.00|0.00"}));
}

TEST_F(AnterioresTest, ElementStartsAtColumn25WhenTheFirstRecordSaysSo)
{
    const QString a = anoAnt();
    // The first record has three zeros before 33903901, which sets the start for the whole file.
    // The second is written for the usual start, one column in from the field's first, to show
    // that it is not judged on its own.
    grava("EMPENHO.TXT", QStringList{empenho(a + "000001", "1503" + a, "0000000100000", '+', "000339039010000"),
                                     empenho(a + "000002", "1503" + a, "0000000100000", '+', "033903901000000")});
    // Files without records, but with header and trailer, are accepted; the next test shows that a
    // missing one is not.
    grava("LIQUIDAC.TXT", QStringList{});
    grava("PAGAMENT.TXT", QStringList{});
    EXPECT_EQ(roda({"BRUB_ANT"}, ctx), Desfecho::Sucesso);
    // Read from column 25, the second element loses its leading 033 and becomes 903901000000,
    // filled to 14 digits. Judged on its own it would have given 33903901000000.
    EXPECT_EQ(dump(db(), "SELECT CATEC FROM QORVA_BRUB_ANT ORDER BY EMPENHO"),
              (QStringList{"33903901000000", "90390100000000"}));
}

TEST_F(AnterioresTest, FileFormOfTheExpenseItemsRefusesWhatWouldGoToTheCourtAsComplete)
{
    const QString a = anoAnt();
    const QStringList emp{empenho(a + "000001", "1503" + a, "0000000100000", '+')};
    // The files of one case as finished bytes. When semLiquidac is set, LIQUIDAC.TXT is left out
    // and the field liquidac is not used.
    struct Caso {
        const char *nome;
        QByteArray empenho, liquidac;
        bool semLiquidac;
        QString aviso;
    };
    // In the third case the sign is a space, neither plus nor minus, so the amount cannot be given
    // a direction and the load must stop there.
    const std::vector<Caso> casos = {
        {"liquidação ausente", arquivo(emp, cab()), {}, true,
         "Arquivo: " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("LIQUIDAC.TXT")) +
             ", não encontrado no diretório dos Arquivos Auxiliares"},
        {"outro CNPJ", arquivo(emp, cab("01623874000150")), arquivo({}, cab()), false, kCorrijaInconsistencia},
        {"sinal inválido", arquivo({empenho(a + "000001", "1503" + a, "0000000100000", ' ')}, cab()),
         arquivo({}, cab()), false, "Erro ao importar arquivo.\r"},
    };
    // A row of the same scope from before. The file form rebuilds the rows of the scope, so this
    // one would be lost if a refusal did not bring the table back.
    sql("INSERT INTO QORVA_BRUB_ANT (EMPENHO, TIPO, CODENTGRP, EMPANTBIM1) VALUES ('X', 'E', 1, 1)");
    const QStringList antes = tabelas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        sink.entradas.clear();
        grava("EMPENHO.TXT", c.empenho);
        // Removes what the previous case wrote, so that the file is missing when the case asks for
        // that.
        QFile::remove(QDir(anterior.path()).filePath("LIQUIDAC.TXT"));
        if (!c.semLiquidac)
            grava("LIQUIDAC.TXT", c.liquidac);
        grava("PAGAMENT.TXT", QStringList{});
        // Not a stop of the user's: the run ends with the reason, and the
        // file begun is not left with its header only.
        EXPECT_EQ(roda({"BRUB_ANT"}, ctx), Desfecho::FalhaGravacao);
        const QString mensagem = exp->execucao().mensagemDesfecho();
        EXPECT_TRUE(mensagem.startsWith("Não foi possível concluir o arquivo BRUB_ANT.txt, que foi apagado; os "
                                        "arquivos gravados antes dele foram mantidos.\n\n" +
                                        c.aviso))
            << mensagem.toStdString();
        EXPECT_EQ(conteudo("BRUB_ANT.txt"), "<ausente>");
        // The snapshot includes the row X: neither it nor a part of the refused files may have
        // changed the table.
        EXPECT_EQ(tabelas(), antes);
    }
}

// --- BVER_ANT --------------------------------------------------------------------------

TEST_F(AnterioresTest, TrialBalanceLinesOfOneAccountAreSummedAndBalancesNetted)
{
    // v1 and v2 belong to the same account and are added up, v3 has closing balances alone and v4
    // stays at zero.
    QStringList v1 = zeros6(), v2 = zeros6(), v3 = zeros6(), v4 = zeros6();
    v1[0] = esq("10000", 13); // opening debit 100.00
    v1[1] = esq("3000", 13);  // opening credit 30.00
    v1[2] = esq("1000", 13);  // debit movement 10.00
    v2[2] = esq("550", 13);
    v3[4] = esq("3000", 13); // closing debit 30.00 and credit 100.00
    v3[5] = esq("10000", 13);
    // The second line of the account has another description; the one of the first line is
    // expected in the output.
    grava("BVER_ENC.TXT", QStringList{bverEnc("1111101", "0101", v1, "CAIXA GERAL"),
                                      bverEnc("1111101", "0101", v2, "OUTRA DESCRICAO"),
                                      bverEnc("2111101", "0101", v3),
                                      // A new account with nothing but zeros is left out.
                                      bverEnc("3111101", "0101", v4)});
    EXPECT_EQ(roda({"BVER_ANT"}, ctx), Desfecho::Sucesso);
    const QStringList l = registrosPAD(QDir(saida.path()).filePath("BVER_ANT.txt"), kTamanhoBVER_ANT);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(col(l[0], 1, 24), esq("1111101", 20) + "0101");
    // Balances are netted and go to the side that remains: 100.00 debit less 30.00 credit gives
    // 70.00 debit, and the credit column is zero.
    EXPECT_EQ(col(l[0], 25, 37), "0000000007000");
    EXPECT_EQ(col(l[0], 38, 50), "0000000000000");
    // Movements of the two lines are added: 10.00 + 5.50 = 15.50.
    EXPECT_EQ(col(l[0], 51, 63), "0000000001550");
    EXPECT_EQ(col(l[0], 77, 102), QString(26, '0'));
    EXPECT_EQ(col(l[0], 103, 114), "CAIXA GERAL ");
    EXPECT_EQ(col(l[0], 251, 257), "A07 SPF");
    EXPECT_EQ(col(l[1], 77, 89), "0000000000000");
    // Here the credit is larger: 30.00 less 100.00 leaves 70.00, written without a sign in the
    // credit column.
    EXPECT_EQ(col(l[1], 90, 102), "0000000007000");

    // The import sums the same way, stores CODCONTROLE empty, and the table
    // form writes the same bytes.
    const QString arquivoForma = conteudo("BVER_ANT.txt");
    EXPECT_TRUE(BVER_ANT_IMPORTAR(db(), carga()).ok);
    // Account 2 has zeros in the columns read here because its amounts are closing balances, and
    // account 3 has no row at all. The bar at the end of each line comes from the empty
    // CODCONTROLE.
    EXPECT_EQ(dump(db(), "SELECT CODRECEITA, SALANTCDEV, MOVCDEB, CODCONTROLE FROM QORVA_BVER_ANT ORDER BY 1"),
              (QStringList{esq("1111101", 20) + "|100.00|15.50|", esq("2111101", 20) + "|0.00|0.00|"}));
    test::ContextoDeTeste c = ctx;
    c.ImpArqAntTabela = true;
    EXPECT_EQ(roda({"BVER_ANT"}, c), Desfecho::Sucesso);
    // The first run wrote this text from the file, the second from the imported rows; equality
    // ties the two forms together, so a change of format or rounding has to be made in both.
    EXPECT_EQ(conteudo("BVER_ANT.txt"), arquivoForma);

    // New form: a negative movement keeps its sign.
    sql("UPDATE QORVA_BVER_ANT SET MOVCDEB = -2 WHERE CODRECEITA = ?", {esq("2111101", 20)});
    EXPECT_EQ(roda({"BVER_ANT"}, c), Desfecho::Sucesso);
    EXPECT_EQ(col(registrosPAD(QDir(saida.path()).filePath("BVER_ANT.txt"), kTamanhoBVER_ANT)[1], 51, 63),
              "-000000000200");
}

// --- The import driver ---------------------------------------------------------------

// Another user importing or building into one of the five tables holds it:
// the import of one click, the importers on their own and the run's rebuild
// of the expense items give up with the message, every table as it was.
TEST_F(AnterioresTest, ImportsGiveUpWhileAnotherUserWritesTheirTables)
{
    const QString a = anoAnt();
    // BAL_REC.TXT, RECEITA.TXT and the BVMOVANT file are not written here. The driver is still
    // expected to answer that the tables are taken, so it has to reserve them before it looks for
    // its files.
    grava("EMPENHO.TXT", QStringList{empenho(a + "000001", "1503" + a, "0000000100000", '+')});
    grava("LIQUIDAC.TXT", QStringList{});
    grava("PAGAMENT.TXT", QStringList{});
    grava("BVER_ENC.TXT", QStringList{bverEnc("1111101", "0101", zeros6())});
    // The driver asks before it imports; without a yes it would stop at the question and not reach
    // the reservation.
    sink.resposta = BotaoMensagem::Sim;
    const QStringList antes = tabelas();
    for (const QString &tabela : kTabelas) {
        SCOPED_TRACE(tabela.toStdString());
        // Holds one table until the end of this turn of the loop. The next turn holds another, so
        // each of the five is shown to be enough to stop the import.
        test::OutroEscritor outro(suite.caminhoDaBase(ano), {tabela});
        const ResultadoImportacaoAnt r = CarregaArquivosANT(db(), pedido(kItensImportacaoAnt));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, db::kReservaOcupada);
        if (tabela == QLatin1String("QORVA_BRUB_ANT")) {
            // An importer called on its own puts its message about the file before the reason, so
            // the end is compared here, where the driver returns the reason alone.
            const ResultadoAnt b = BRUB_ANT_IMPORTAR(db(), carga(), RegrasBRUB{{}, ano, true});
            EXPECT_TRUE(b.mensagem.endsWith(db::kReservaOcupada)) << b.mensagem.toStdString();
            sink.entradas.clear();
            // The file form of the expense items writes to QORVA_BRUB_ANT as well, so the export
            // too has to give up, and without leaving a file.
            EXPECT_EQ(roda({"BRUB_ANT"}, ctx), Desfecho::FalhaGravacao);
            const QString mensagem = exp->execucao().mensagemDesfecho();
            EXPECT_TRUE(mensagem.endsWith(db::kReservaOcupada)) << mensagem.toStdString();
            EXPECT_EQ(conteudo("BRUB_ANT.txt"), "<ausente>");
        }
        if (tabela == QLatin1String("QORVA_BVER_ANT")) {
            const ResultadoAnt b = BVER_ANT_IMPORTAR(db(), carga());
            EXPECT_TRUE(b.mensagem.endsWith(db::kReservaOcupada)) << b.mensagem.toStdString();
        }
        EXPECT_EQ(tabelas(), antes);
    }
}

TEST_F(AnterioresTest, ImportAsksWithTheFolderAsTypedEitherWayAndNoAsDefault)
{
    // The folder is typed with and without a final slash, both times followed by spaces; the
    // question must show it in the same plain form.
    for (const QString &sufixo : {QString(), QStringLiteral("/")}) {
        sink.entradas.clear();
        sink.resposta = BotaoMensagem::Nao;
        PedidoImportacaoAnt p = pedido(kItensImportacaoAnt);
        p.caminhoAnt = anterior.path() + sufixo + "  ";
        const ResultadoImportacaoAnt r = CarregaArquivosANT(db(), p);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, "Operação cancelada pelo usuário");
        ASSERT_EQ(sink.entradas.size(), 1u);
        EXPECT_EQ(sink.entradas[0].titulo, "Atenção");
        // No is the default button, so that a mere Enter does not replace the tables.
        EXPECT_EQ(sink.entradas[0].padrao, BotaoMensagem::Nao);
        EXPECT_EQ(sink.entradas[0].texto,
                  "Confirma importar os arquivos do ano anterior \r\rBREC_ANT.TXT \rREC_ANT.TXT  \rBRUB_ANT.TXT "
                  "\rBVER_ANT.TXT \rBVMOVANT_" +
                      anoAnt() + ".TXT \r\rdo diretório : " + anterior.path() +
                      "\r\rpara a entidade = 1 - PREFEITURA MUNICIPAL ? ");
    }
    // The chamber (type 2): no revenue files; a group is never of type 2.
    PedidoImportacaoAnt p = pedido({});
    // The request has no items ticked, yet the question still lists files: the list depends on the
    // scope and not on the items.
    p.escopo = {TipoEscopo::Entidade, 2};
    p.nome = "CÂMARA";
    sink.entradas.clear();
    // The sink still answers No from the loop above, so nothing is imported; the text of the
    // question is what counts here.
    CarregaArquivosANT(db(), p);
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_TRUE(sink.entradas[0].texto.startsWith("Confirma importar os arquivos do ano anterior \r\rBRUB_ANT.TXT "
                                                "\rBVER_ANT.TXT \rBVMOVANT_"));
    EXPECT_TRUE(sink.entradas[0].texto.endsWith("para a entidade = 2 - CÂMARA ? "));
    // Compares the last 40 characters, where the kind of scope, its number and its name are; the
    // list of files before them is left to the checks above.
    EXPECT_EQ(ConfirmacaoImportacaoAnt(1, 2025, "/x", {TipoEscopo::Grupo, 7}, "CONSOLIDADO").right(40),
              QString("para o grupo de entidade = 7 - CONSOLIDADO ? ").right(40));

    // Folder checks, with the focus on the folder.
    p = pedido({});
    // A folder of spaces counts as not given, which has a message of its own, apart from that of a
    // folder that does not exist.
    p.caminhoAnt = "  ";
    ResultadoImportacaoAnt r = CarregaArquivosANT(db(), p);
    EXPECT_EQ(r.mensagem, "Diretório dos arquivos auxiliares não informado \r** Informe o diretório dos arquivos "
                          "auxiliares para prosseguir **");
    // Tells the window to put the cursor back into the folder field.
    EXPECT_TRUE(r.focoPasta);
    p.caminhoAnt = anterior.path() + "/nao_existe/";
    r = CarregaArquivosANT(db(), p);
    EXPECT_EQ(r.mensagem, "Diretório " + anterior.path() +
                              "/nao_existenão encontrado ou inacessível! \r** Verifique o diretório dos arquivos "
                              "auxiliares para prosseguir **");
    EXPECT_TRUE(r.focoPasta);
}

// The request validated on its own: what an accepted context holds, without
// asking anything or touching a table.
TEST_F(AnterioresTest, AValidatedImportHoldsTheFolderTheScopesItemsInOrderAndTheQuestion)
{
    using I = ItemAnterior;
    // Names as the window and the command line give them.
    EXPECT_EQ(ItensAnterioresDe({" bvmovant", "BREC_ANT", "EMPENHO", "rec_ant ", "BREC_ANT"}),
              (std::vector<I>{I::BREC_ANT, I::REC_ANT, I::BVMOVANT}));
    // An empty list stays empty and does not stand for all items. In the list above, spaces and
    // case are ignored, the unknown EMPENHO is dropped and the repeated BREC_ANT counts once.
    EXPECT_TRUE(ItensAnterioresDe({}).empty());

    // The expected items are in the fixed order of the import, whatever the order they were asked
    // for in. For entity 2 the two revenue items fall away without an error, and a request with no
    // items is still accepted.
    struct Caso {
        const char *nome;
        int entidade;
        QStringList itens;
        std::vector<I> esperados;
    } casos[] = {
        {"prefeitura, todos fora de ordem", 1, {"BVMOVANT", "BVER_ANT", "BRUB_ANT", "REC_ANT", "BREC_ANT"},
         {I::BREC_ANT, I::REC_ANT, I::BRUB_ANT, I::BVER_ANT, I::BVMOVANT}},
        {"câmara: sem os itens da receita", 2, {"BREC_ANT", "REC_ANT", "BVER_ANT"}, {I::BVER_ANT}},
        {"nenhum marcado", 1, {}, {}},
    };
    sink.entradas.clear();
    const QStringList antes = tabelas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        PedidoImportacaoAnt p = pedido(c.itens);
        p.escopo = {TipoEscopo::Entidade, c.entidade};
        p.caminhoAnt = anterior.path() + "/ ";
        const auto v = valida(db(), p);
        // ASSERT and not EXPECT, because the lines below read the accepted value, which a refused
        // request does not have.
        ASSERT_TRUE(v.aceito()) << v.mensagem().toStdString();
        EXPECT_EQ(v.valor().itens(), c.esperados);
        // The folder is typed with a slash and a space; the space goes and one separator stays at
        // the end.
        EXPECT_EQ(v.valor().carga().CaminhoTXTAnt, QDir::toNativeSeparators(anterior.path() + "/"));
        EXPECT_EQ(v.valor().carga().exercicio, ano);
        EXPECT_EQ(v.valor().regras().anterior(), anoAnt());
        EXPECT_TRUE(v.valor().pergunta().endsWith("para a entidade = " + QString::number(c.entidade) + " - " +
                                                  p.nome + " ? "));
    }
    // Validation asks nothing and writes nothing.
    EXPECT_TRUE(sink.entradas.empty());
    EXPECT_EQ(tabelas(), antes);

    PedidoImportacaoAnt p = pedido(kItensImportacaoAnt);
    p.caminhoAnt = " ";
    // The same texts the driver returns for these two folders, here obtained without going through
    // the driver.
    EXPECT_EQ(valida(db(), p).mensagem(), "Diretório dos arquivos auxiliares não informado \r** Informe o "
                                          "diretório dos arquivos auxiliares para prosseguir **");
    p.caminhoAnt = anterior.path() + "/falta";
    EXPECT_EQ(valida(db(), p).mensagem(), "Diretório " + anterior.path() +
                                              "/faltanão encontrado ou inacessível! \r** Verifique o diretório dos "
                                              "arquivos auxiliares para prosseguir **");
}

TEST_F(AnterioresTest, AFailedOrStoppedImportLeavesEveryTableAsItWas)
{
    const QString a = anoAnt();
    // Puts back a full set of valid files. Run before each case, it keeps the defect of one case
    // from reaching the next, so a failure comes from the file that prepara changed.
    auto completo = [&] {
        // What a case left there, a FIFO included, goes first.
        const QDir d(anterior.path());
        // QDir::Files alone does not list a FIFO; QDir::System adds it. One left behind would
        // block the next write to that name.
        for (const QString &f : d.entryList(QDir::Files | QDir::System))
            QFile::remove(d.filePath(f));
        grava("BAL_REC.TXT", QStringList{balRec("411120000", "0000000010000", "0012")});
        grava("RECEITA.TXT", QStringList{receita("411120000", "0012")});
        grava("EMPENHO.TXT", QStringList{empenho(a + "000001", "1503" + a, "0000000100000", '+')});
        grava("LIQUIDAC.TXT", QStringList{movimento(a + "000001", "2012" + a, "0000000030000", '+')});
        grava("PAGAMENT.TXT", QStringList{});
        QStringList v = zeros6();
        v[2] = esq("1000", 13);
        grava("BVER_ENC.TXT", QStringList{bverEnc("1111101", "0101", v)});
    };
    completo();
    // What this scope and another already hold.
    for (const char *tipo : {"E", "G"}) {
        // The same row for entity 1 and for group 1, so the checks after a success can tell a
        // deletion by scope from one by number alone.
        sql(QString("INSERT INTO QORVA_BREC_ANT VALUES ('1', '0101', 1, 1, '0040', 'X', 'A', '08', '000', '%1', 1, "
                    "'0000')")
                .arg(tipo));
        sql(QString("INSERT INTO QORVA_BRUB_ANT (EMPENHO, TIPO, CODENTGRP, EMPANTBIM1) VALUES ('OLD', '%1', 1, 5)")
                .arg(tipo));
        sql(QString("INSERT INTO QORVA_BVMOVANT (CODRECEITA, CODORGAO, MOVDEBPRIBIM, TIPO, CODENTGRP) VALUES ('1', "
                    "'0101', 3, '%1', 1)")
                .arg(tipo));
    }
    // A row with code 0 in the same type. A failed import must keep it, and a success clears it
    // along with the rows of the scope.
    sql("INSERT INTO QORVA_BRUB_ANT (EMPENHO, TIPO, CODENTGRP, EMPANTBIM1) VALUES ('ZERO', 'E', 0, 5)");
    const QStringList antes = tabelas();
    sink.resposta = BotaoMensagem::Sim;
    // BVMOVANT is left out on purpose: its rows must survive the successful import further down.
    const QStringList itens{"BREC_ANT", "REC_ANT", "BRUB_ANT", "BVER_ANT"};

    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QString inicio; // of the returned message
    };
    // Most defects are in files read after BAL_REC.TXT, when rows of earlier items were already
    // replaced, so an unchanged snapshot shows that the import is undone as a whole and not table
    // by table.
    const std::vector<Caso> casos = {
        {"cabeçalho de outro CNPJ no BVER_ENC",
         [&] { grava("BVER_ENC.TXT", arquivo({bverEnc("1111101", "0101", zeros6())}, cab("01623874000150"))); },
         "Verifique o arquivo : "},
        {"valor inválido no BAL_REC",
         [&] { grava("BAL_REC.TXT", QStringList{balRec("411120000", "00000000X0000", "0012")}); },
         "Ocorreu erro na carga do arquivo : "},
        {"linha recusada pelo banco",
         [&] {
             // A unit the database refuses.
             comoDono("ALTER TABLE QORVA_BVER_ANT ADD CONSTRAINT CK_TESTE_RECUSA CHECK (CODORGAO <> '9999')");
             QStringList v = zeros6();
             // The amount must not be zero: a new account with nothing but zeros is left out and
             // its row would not get to the constraint. The constraint stays for the rest of the
             // test, and the other files pass it with unit 0101.
             v[2] = esq("1000", 13);
             grava("BVER_ENC.TXT", QStringList{bverEnc("1111101", "9999", v)});
         },
         "Ocorreu erro na carga do arquivo : "},
        // Refusals of the files' bytes, after earlier items were loaded into
        // tables the import emptied first.
        {"pagamentos vazios", [&] { grava("PAGAMENT.TXT", QByteArray()); },
         "Arquivo : " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("PAGAMENT.TXT")) + " está vazio."},
        {"byte nulo no BVER_ENC",
         [&] {
             QStringList v = zeros6();
             v[2] = esq("1000", 13);
             QByteArray b = arquivo({bverEnc("1111101", "0101", v)}, cab());
             // Finds the end of the header, steps over its line break of 2 bytes and 4 more
             // characters: the fifth character of the second line, as the message tells.
             b[b.indexOf("\r\n") + 2 + 4] = '\0';
             grava("BVER_ENC.TXT", b);
         },
         "Arquivo : " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("BVER_ENC.TXT")) +
             ", linha 2, coluna 5: caractere não permitido (código 0x00"},
        {"empenhos num FIFO",
         [&] {
             const QString caminho = QDir(anterior.path()).filePath("EMPENHO.TXT");
             QFile::remove(caminho);
             ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
         },
         "Arquivo : " + QDir::toNativeSeparators(QDir(anterior.path()).filePath("EMPENHO.TXT")) +
             " não é um arquivo comum"},
        {"liquidação ausente", [&] { QFile::remove(QDir(anterior.path()).filePath("LIQUIDAC.TXT")); },
         "Arquivo " + QDir::toNativeSeparators(anterior.path() + "/") + "LIQUIDAC.TXT, não encontrado no caminho especificado"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        completo();
        c.prepara();
        const ResultadoImportacaoAnt r = CarregaArquivosANT(db(), pedido(itens));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.startsWith(c.inicio)) << r.mensagem.toStdString();
        // Covers the old rows of the entity, of the group and of code 0, in the ticked tables and
        // in the one not ticked.
        EXPECT_EQ(tabelas(), antes);
    }

    // A stop request during the commitments.
    struct Parar : ObservadorImportacaoAnt {
        // Set by the caption of the commitments and read by the next question whether to stop, so
        // the stop comes in the middle of the third item, with both revenue tables already loaded.
        bool parar = false;
        void legenda(const QString &t) override
        {
            if (t.endsWith(" - EMPENHO"))
                parar = true;
        }
        bool pararSolicitado() override { return parar; }
    } parar;
    completo();
    ResultadoImportacaoAnt r = CarregaArquivosANT(db(), pedido(itens), &parar);
    // A stop is told apart from an error by its own flag, and it undoes the import in the same
    // way.
    EXPECT_TRUE(r.parado);
    EXPECT_EQ(tabelas(), antes);

    // A success replaces the ticked tables only, and the scope's rows without a code.
    struct Contador : ObservadorImportacaoAnt {
        // Counts what the import reports to its window: finished items, the upper end of the
        // overall progress and the captions.
        int arquivos = 0, maximo = 0;
        QStringList legendas;
        void legenda(const QString &t) override { legendas << t; }
        void arquivoConcluido() override { ++arquivos; }
        void progressoGeral(int, int m) override { maximo = m; }
    } contador;
    r = CarregaArquivosANT(db(), pedido(itens), &contador);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    // Counts items and not files read: the expense items come from three files and add one.
    EXPECT_EQ(contador.arquivos, 4);
    // The scale has five steps although four items are ticked.
    EXPECT_EQ(contador.maximo, 5);
    EXPECT_TRUE(contador.legendas.contains("Importando : 4.3. BALANCETE POR RÚBRICA - PERÍODO ANTERIOR - LIQUIDAÇÃO"));
    // The old row of the entity gave way to the one from the file, while the row of the group is
    // still there.
    EXPECT_EQ(dump(db(), "SELECT CODRECEITA, TIPO FROM QORVA_BREC_ANT ORDER BY 2, 1"),
              (QStringList{esq("411120000", 20) + "|E", "1|G"}));
    // Both OLD of the entity and ZERO are gone. The row of the group keeps the empty sixth
    // liquidation it was inserted with.
    EXPECT_EQ(dump(db(), "SELECT EMPENHO, TIPO, CODENTGRP, LIQANTBIM6 FROM QORVA_BRUB_ANT ORDER BY 2, 1"),
              (QStringList{a + "000001|E|1|300.00", "OLD|G|1|<null>"}));
    EXPECT_EQ(dump(db(), "SELECT TIPO FROM QORVA_BVMOVANT ORDER BY 1"), (QStringList{"E", "G"}));
    EXPECT_EQ(dump(db(), "SELECT CODRECEITA, MOVCDEB FROM QORVA_BVER_ANT"), (QStringList{esq("1111101", 20) + "|10.00"}));

    // The chamber ignores the revenue items.
    r = CarregaArquivosANT(db(), [&] {
        // For entity 2 the one ticked item falls away, so the import ends well with nothing to do
        // and leaves no row for it.
        PedidoImportacaoAnt p = pedido({"BREC_ANT"});
        p.escopo = {TipoEscopo::Entidade, 2};
        return p;
    }());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(dump(db(), "SELECT COUNT(*) FROM QORVA_BREC_ANT WHERE CODENTGRP = 2"), QStringList{"0"});
}
