// A generated municipality's December files of one year, taken as the
// previous year's folder of the next: the previous-period files written
// from them directly and, after the import, from the tables are the same.

#include "Arquivos.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "Gerador.h"
#include "FixturePAD.h"
#include "GeraPAD.h"
#include "GeradoresAnteriores.h"
#include "ImportacaoAnterior.h"
#include "DestinoMensagens.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;

namespace {

// The bytes are left undecoded, so that two files can be compared exactly. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

// The first record of a file given the complement at its columns.
void complemento(const QString &caminho, int coluna)
{
    // Decoding Windows-1252 gives one character for each byte, so positions in the text are the
    // columns of the file.
    QString texto = deWin1252(le(caminho));
    // The header is the first line, so the first record starts just past its CR LF.
    const int inicio = static_cast<int>(texto.indexOf(QStringLiteral("\r\n"))) + 2;
    // Columns count from 1, hence the minus one. Four characters replace four, which keeps every
    // later column in its place.
    texto.replace(inicio + coluna - 1, 4, QStringLiteral("0012"));
    test::escreveArquivo(caminho, paraWin1252(texto));
}

} // namespace

TEST(IdaVoltaAnterior, BothFormsWriteTheSameFilesFromLastDecembersFiles)
{
    QTemporaryDir pasta, saida, anterior, formaArquivo, formaTabela, erros;
    datagen::Opcoes o;
    o.tamanho = datagen::Tamanho::Pequeno;
    o.ano = 2024;
    o.pastaSaida = pasta.path();
    datagen::gera(o);
    // The program folder has to point at the generated data before Tdm is built below.
    definePastaDoPrograma(pasta.path());
    DestinoMensagensGravadas sink;
    sink.resposta = BotaoMensagem::Sim;
    DestinoMensagensNoEscopo escopo(&sink);
    {
        Tdm dm;
        ExportacaoPAD exp(dm, nullptr, erros.path());

        // December of the year, with the files read back a year later.
        PedidoPAD p;
        p.empresa = QStringLiteral("1");
        p.mes = 12;
        p.raiz = saida.path() + QLatin1Char('/');
        p.itens = {"EMPENHO", "LIQUIDAC", "PAGAMENT", "BAL_REC", "RECEITA", "BVER_ENC"};
        const ValidacaoPAD v = exp.valida(p);
        ASSERT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
        // This run only has to finish without being cancelled, while the two runs compared below
        // must each end in Sucesso.
        ASSERT_NE(exp.GERA_PAD(v.contexto.value(), p.itens).desfecho, exportacao::Desfecho::Cancelado);
        // Only these six files are copied, into a folder of their own. The edits below leave the
        // first run's output untouched, and the last checks can rely on no BREC_ANT or REC_ANT
        // file being there.
        for (const QString &nome : QStringList{"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt", "BAL_REC.txt", "RECEITA.txt",
                                    "BVER_ENC.txt"})
            ASSERT_TRUE(QFile::copy(v.contexto.value().caminho(nome), QDir(anterior.path()).filePath(nome)))
                << nome.toStdString();
        // The value set at column 244 here is looked for at column 231 of BREC_ANT, and the one at
        // column 260 of RECEITA at column 188 of REC_ANT.
        complemento(QDir(anterior.path()).filePath("BAL_REC.txt"), 244);
        complemento(QDir(anterior.path()).filePath("RECEITA.txt"), 260);

        // The next year, in the file form, then in the table form after the import.
        test::ContextoDeTeste c(v.contexto.value());
        c.ano = 2025;
        c.CaminhoTXTAnt = anterior.path();
        c.pastaSaida = formaArquivo.path();
        c.ImpArqAntTabela = false;
        const QStringList itens{"BREC_ANT", "REC_ANT", "BRUB_ANT", "BVER_ANT"};
        EXPECT_EQ(exp.GERA_PAD(c, itens).desfecho, exportacao::Desfecho::Sucesso);
        // The sink has been recording since before the first run, so a message from either run
        // fails the test and shows its text.
        for (const auto &m : sink.entradas)
            ADD_FAILURE() << m.texto.toStdString();

        PedidoImportacaoAnt imp;
        imp.caminhoAnt = anterior.path();
        imp.escopo = c.escopo;
        imp.filtro = c.FILTRO_EMPRESA;
        imp.CNPJ = c.CNPJ;
        imp.nome = c.NOMEENTIDADE;
        // This is the year being reported, one after the year of the files in the folder.
        imp.exercicio = 2025;
        imp.itens = ItensAnterioresDe(itens);
        imp.Municipio = c.parametros.Municipio;
        const ResultadoImportacaoAnt r = CarregaArquivosANT(dm.Conexao(), imp);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();

        // A second output folder keeps the files of the first form for the comparison.
        c.pastaSaida = formaTabela.path();
        c.ImpArqAntTabela = true;
        EXPECT_EQ(exp.GERA_PAD(c, itens).desfecho, exportacao::Desfecho::Sucesso);

        const struct {
            const char *nome;
            int tamanho;
            int complemento; // first column of the complement, 0: none checked
        } arquivos[] = {{"BREC_ANT.TXT", kTamanhoBREC_ANT, 231},
                        {"REC_ANT.txt", kTamanhoREC_ANT, 188},
                        {"BRUB_ANT.txt", kTamanhoBRUB_ANT, 0},
                        {"BVER_ANT.txt", kTamanhoBVER_ANT, 0}};
        for (const auto &a : arquivos) {
            SCOPED_TRACE(a.nome);
            const QString arquivo = QDir(formaArquivo.path()).filePath(a.nome);
            const QStringList registros = test::registrosPAD(arquivo, a.tamanho);
            // Two files without records could also be equal, so the comparison below proves
            // something only if there are some.
            EXPECT_FALSE(registros.isEmpty());
            EXPECT_EQ(le(arquivo), le(QDir(formaTabela.path()).filePath(a.nome)));
            if (a.complemento) {
                // One record with the complement is enough, since only the first record of each
                // source file was given it.
                bool achou = false;
                for (const QString &l : registros)
                    achou = achou || l.mid(a.complemento - 1, 4) == QLatin1String("0012");
                EXPECT_TRUE(achou);
            }
        }
        // Last year's folder held only last year's own files.
        EXPECT_TRUE(LocalizaArquivoAnt(anterior.path(), "BREC_ANT.TXT").isEmpty());
        EXPECT_TRUE(LocalizaArquivoAnt(anterior.path(), "REC_ANT.TXT").isEmpty());
    }
    // Tdm and the exporter ended with the block above, so nothing here still uses the folder when
    // it is unset.
    definePastaDoPrograma(QString());
}
