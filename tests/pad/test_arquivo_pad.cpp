/*
 * Checks the fixed-column text files byte by byte, together with the status a run keeps of them.
 * The fixture fills a context and sends output and errors to one temporary folder. The first test
 * writes two files inside a run, each declaring its record count before its records and closing at
 * the end, then reads them back from disk. The second changes the context and calls the header and
 * trailer functions directly, without a file.
 */
#include "FixturePAD.h"
#include "ArquivoPAD.h"
#include "Arquivos.h"
#include "CamposPAD.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;

namespace {

class ArquivoPADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx.CNPJ = QStringLiteral("87612826000190");
        ctx.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO");
        ctx.ano = 2024;
        ctx.DtFim = QDate(2024, 3, 31);
        ctx.pastaSaida = dir.path();
        opcoes.pastaErros = dir.path();
        opcoes.totalArquivos = 29;
    }
    // The 118-character header of this context, as bytes.
    QByteArray cabecalho() const
    {
        // In Windows-1252 Ã is the single byte C3, so the name takes 32 bytes and 48 blanks fill
        // its 80 columns: 14 + 24 + 32 + 48 = 118.
        return QByteArray("87612826000190" "01012024" "31032024" "31032024") +
               QByteArray("PREFEITURA MUNICIPAL DE S\xC3O JO\xC3O") + QByteArray(48, ' ');
    }
    QTemporaryDir dir;
    test::ContextoDeTeste ctx;
    exportacao::OpcoesExecucao opcoes;
};

} // namespace

TEST_F(ArquivoPADTest, FilesWithoutAndWithRecordsAreExactToTheByte)
{
    exportacao::Execucao run(opcoes);
    run.executa([&](exportacao::Execucao &r) {
        {
            ArquivoPAD a(r, ctx, QStringLiteral("ORGAO.TXT"), QStringLiteral("2.1. ORGAO "));
            // Even with no records the file is written, as a header and a zero trailer, and its
            // status becomes SemDados.
            a.registros(0);
            a.fecha();
        }
        ArquivoPAD b(r, ctx, QStringLiteral("EMPENHO.txt"), QStringLiteral("1.1. EMPENHO "));
        b.registros(3);
        // The amount loses its sign and its point and becomes 0000000123450. The line break in the
        // text turns into two blanks, which keeps the record on one line and fills the 12 columns
        // exactly.
        b.registro(Codigo(QStringLiteral("1"), 5) + Valor(Decimal::deTexto(std::string_view("-1234.5"))) +
                   Texto(QStringLiteral("Ação\r\nsocial"), 12));
        // A zero amount and a null text still take their full width, 13 zeros and 12 blanks.
        b.registro(Codigo(QStringLiteral("2"), 5) + Valor(Decimal()) + Texto(QString(), 12));
        b.registro(Codigo(QStringLiteral("3"), 5) + Valor(Decimal::deCentavos(7)) + Texto(QStringLiteral("x"), 12));
        EXPECT_EQ(b.vCount(), 3);
        b.fecha();
    });
    EXPECT_EQ(cabecalho().size(), 118);
    EXPECT_EQ(test::leArquivo(dir.filePath(QStringLiteral("ORGAO.TXT"))),
              cabecalho() + "\r\n" + "FINALIZADOR0000000000");
    EXPECT_EQ(test::leArquivo(dir.filePath(QStringLiteral("EMPENHO.txt"))),
              cabecalho() + "\r\n" +
                  "000010000000123450A\xE7\xE3o  social\r\n"
                  "000020000000000000            \r\n"
                  "000030000000000007x           \r\n"
                  "FINALIZADOR0000000003");
    ASSERT_EQ(run.status().size(), 2u);
    EXPECT_EQ(run.status()[0].estado, exportacao::EstadoArquivo::SemDados);
    EXPECT_FALSE(run.status()[0].detalhada);
    EXPECT_EQ(run.status()[1].estado, exportacao::EstadoArquivo::Gerado);
    // The header and the trailer count as lines: 1 + 3 + 1.
    EXPECT_EQ(run.status()[1].linhas, 5);
    EXPECT_EQ(run.status()[1].caminho, dir.filePath(QStringLiteral("EMPENHO.txt")));
    EXPECT_TRUE(run.ARQUIVOEXPORTAR());
}

TEST_F(ArquivoPADTest, HeaderKeepsItsColumnsWhateverTheScopeHolds)
{
    ctx.CNPJ = QStringLiteral("1234567");
    // The name is cut at 80 columns, so the last ten letters and the line break after them are
    // dropped.
    ctx.NOMEENTIDADE = QString(90, QLatin1Char('N')) + QStringLiteral("\r\n");
    const QString h = CabecalhoPAD(ctx);
    EXPECT_EQ(h.size(), 118);
    EXPECT_EQ(h.left(14), QStringLiteral("00000001234567"));
    EXPECT_EQ(h.mid(38), QString(80, QLatin1Char('N')));

    // The tab becomes one blank, so the name keeps its 16 characters and the columns after it do
    // not move.
    ctx.NOMEENTIDADE = QStringLiteral("CÂMARA\tMUNICIPAL");
    const QString r = CabecalhoPAD(ctx, FormatoCabecalho::Remessa);
    // This format appends 12 zeros to the same 118 columns, giving 130.
    EXPECT_EQ(r.size(), 130);
    EXPECT_EQ(r.mid(14, 24), QStringLiteral("010120243103202431032024"));
    EXPECT_EQ(r.mid(38, 16), QStringLiteral("CÂMARA MUNICIPAL"));
    EXPECT_EQ(r.right(12), QStringLiteral("000000000000"));
    EXPECT_EQ(FinalizadorPAD(1234), QStringLiteral("FINALIZADOR0000001234"));
}
