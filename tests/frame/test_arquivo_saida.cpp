#include "Motivos.h"
#include "ArquivoSaida.h"
#include "ArquivoTexto.h"
#include "Arquivos.h"
#include "ArquivoIni.h"
#include "ListaErros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>

using namespace qorva;

namespace {

QString motivo(int erro)
{
    switch (erro) {
    case ENOSPC: return qorva::test::kSemEspaco;
    case ENOENT: return qorva::test::kInexistente;
    case EIO: return qorva::test::kErroEntradaSaida;
    }
    return QStringLiteral("<sem texto esperado>");
}

// Makes every close of the files whose name ends in sufixo fail with erro,
// for the life of the object.
struct FalhaAoFechar {
    FalhaAoFechar(const QString &sufixo, int erro)
    {
        injetaFalhaAoFechar([sufixo, erro](const QString &c) { return c.endsWith(sufixo) ? erro : 0; });
    }
    ~FalhaAoFechar() { injetaFalhaAoFechar({}); }
};

// Makes the writes of the file whose name ends in sufixo fail with erro once
// `bytes` of it are written, for the life of the object.
struct FalhaNoByte {
    FalhaNoByte(const QString &sufixo, qint64 bytes, int erro)
    {
        injetaFalhaAoGravar([=](const QString &c) { return c.endsWith(sufixo) ? FalhaAoGravar{bytes, erro} : FalhaAoGravar{}; });
    }
    ~FalhaNoByte() { injetaFalhaAoGravar({}); }
};

QStringList arquivosDe(const QString &pasta)
{
    QStringList l = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    l.sort();
    return l;
}

} // namespace

// Each way a file can fail reports the file and the system's own reason.
TEST(ArquivoSaida, TheSystemsReasonIsPortugueseUnderAnyLocale)
{
    const std::string antes = std::setlocale(LC_ALL, nullptr);
    for (const char *local : {"C", "en_US.UTF-8", "pt_BR.UTF-8"}) {
        std::setlocale(LC_ALL, local);
        EXPECT_EQ(qorva::MotivoSistema(ENOSPC), qorva::test::kSemEspaco) << local;
        EXPECT_EQ(qorva::MotivoSistema(ENOENT), qorva::test::kInexistente) << local;
    }
    std::setlocale(LC_ALL, antes.c_str());
}

TEST(ArquivoSaida, EveryFailureNamesTheFileAndTheSystemsReason)
{
    QTemporaryDir dir;
    const QString ausente = dir.filePath(QStringLiteral("nao/existe.txt"));
    const QString fechamento = dir.filePath(QStringLiteral("fecha.txt"));
    const struct {
        const char *nome;
        std::function<void()> grava;
        QString mensagem;
        QString motivo;
    } casos[] = {
        // /dev/full takes nothing: a write on a full device.
        {"write on a full device", [] { GravaArquivo(QStringLiteral("/dev/full"), QByteArray(70000, 'x')); },
         QStringLiteral("Não foi possível gravar o arquivo: /dev/full\n") + motivo(ENOSPC), motivo(ENOSPC)},
        {"missing folder", [&] { GravaArquivo(ausente, "x"); },
         QStringLiteral("Não foi possível criar o arquivo: ") + ausente + QLatin1Char('\n') + motivo(ENOENT),
         motivo(ENOENT)},
        {"failure at close",
         [&] {
             FalhaAoFechar falha(QStringLiteral("fecha.txt"), EIO);
             GravaArquivo(fechamento, "abc");
         },
         QStringLiteral("Não foi possível gravar o arquivo: ") + fechamento + QLatin1Char('\n') + motivo(EIO),
         motivo(EIO)},
        {"text file closed on a full device",
         [] {
             exportacao::ArquivoTexto a(QStringLiteral("/dev/full"));
             a.escreveLinha(QStringLiteral("REGISTRO"));
             a.fecha();
         },
         QStringLiteral("Não foi possível gravar o arquivo: /dev/full\n") + motivo(ENOSPC), motivo(ENOSPC)},
        {"text file failing at close",
         [&] {
             FalhaAoFechar falha(QStringLiteral("fecha.txt"), ENOSPC);
             exportacao::ArquivoTexto a(fechamento);
             a.escreveLinha(QStringLiteral("REGISTRO"));
             a.fecha();
         },
         QStringLiteral("Não foi possível gravar o arquivo: ") + fechamento + QLatin1Char('\n') + motivo(ENOSPC),
         motivo(ENOSPC)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.grava();
            ADD_FAILURE() << "the write should fail";
        } catch (const ErroGravacao &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
            EXPECT_EQ(e.motivo(), c.motivo);
            EXPECT_FALSE(e.motivo().contains(QStringLiteral("Unknown")));
        }
    }
    // What failed is removed only when it is a plain file: never the device.
    struct stat dispositivo {};
    ASSERT_EQ(::stat("/dev/full", &dispositivo), 0);
    EXPECT_TRUE(S_ISCHR(dispositivo.st_mode));
}

TEST(ArquivoSaida, WritesEveryByteAndReplacesAnOlderFile)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("doc.pdf"));
    test::escreveArquivo(caminho, QByteArray(5000, 'v'));
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i % 256));
    GravaArquivo(caminho, bytes);
    EXPECT_EQ(test::leArquivo(caminho), bytes);
    GravaArquivo(caminho, QByteArray());
    EXPECT_EQ(test::leArquivo(caminho), QByteArray());
}

// Settings and the error list are replaced whole or not at all: a failure
// leaves the older file as it was and no scratch file beside it.
TEST(ArquivoSaida, AReplacedFileIsWholeOrUntouched)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("QORVAPARAM.ini"));
    test::escreveArquivo(ini, "[QORVA]\r\nCAMINHOLC=/antigo/\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0640), 0);
    ArquivoIni f = ArquivoIni::carrega(ini);
    f.defineValor(QStringLiteral("QORVA"), QStringLiteral("CAMINHOLC"), QStringLiteral("/novo/"));
    {
        FalhaAoFechar falha(QStringLiteral("QORVAPARAM.ini"), ENOSPC);
        try {
            f.grava(ini);
            ADD_FAILURE() << "the save should fail";
        } catch (const ErroAplicacao &e) {
            EXPECT_EQ(e.mensagem(),
                      QStringLiteral("Não foi possível gravar o arquivo: ") + ini + QLatin1Char('\n') + motivo(ENOSPC));
        }
    }
    EXPECT_EQ(test::leArquivo(ini), QByteArray("[QORVA]\r\nCAMINHOLC=/antigo/\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"QORVAPARAM.ini"});

    f.grava(ini);
    EXPECT_EQ(ArquivoIni::carrega(ini).valor(QStringLiteral("QORVA"), QStringLiteral("CAMINHOLC")), "/novo/");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"QORVAPARAM.ini"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The error list says it could not be written and keeps the older one.
    const QString xml = dir.filePath(QStringLiteral("LOG_ERROS_QORVAX.XML"));
    test::escreveArquivo(xml, "anterior");
    exportacao::ListaErros lista(exportacao::kLargurasPAD);
    {
        FalhaAoFechar falha(QStringLiteral(".XML"), EIO);
        EXPECT_FALSE(lista.salva(xml));
    }
    EXPECT_EQ(test::leArquivo(xml), QByteArray("anterior"));
    EXPECT_TRUE(lista.salva(xml));
    EXPECT_EQ(test::leArquivo(xml), lista.xml());
}

// A device that fills part-way through a file: the write fails at its nth
// byte with the system's reason. A file written whole at once (a document)
// is then gone, a file replaced whole (settings) is the older one, and
// nothing is left beside either; a file written piece by piece keeps the
// bytes the device took, for its caller to remove.
TEST(ArquivoSaida, AWriteThatFailsPartWayLeavesNoTruncatedFile)
{
    QTemporaryDir dir;
    const QByteArray antigo("versao anterior, inteira");
    QByteArray novo;
    for (int i = 0; i < 20000; ++i)
        novo.append(char('a' + i % 26));
    const struct {
        const char *nome;
        QString arquivo;
        std::function<void(const QString &)> grava;
        QByteArray depois; // what the folder holds under that name afterwards
    } casos[] = {
        {"document", QStringLiteral("Licitacao_1_1.pdf"), [&](const QString &c) { GravaArquivo(c, novo); },
         QByteArray("<ausente>")},
        {"settings", QStringLiteral("QORVAPARAM.ini"), [&](const QString &c) { SubstituiArquivo(c, novo); }, antigo},
        {"file written piece by piece", QStringLiteral("EMPENHO.txt"),
         [&](const QString &c) {
             ArquivoSaida f(c);
             f.escreve(novo.first(5000));
             f.escreve(novo.sliced(5000));
             f.fecha();
         },
         novo.first(12345)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = dir.filePath(c.arquivo);
        test::escreveArquivo(caminho, antigo);
        {
            FalhaNoByte falha(c.arquivo, 12345, ENOSPC);
            try {
                c.grava(caminho);
                ADD_FAILURE() << "the write should fail";
            } catch (const ErroGravacao &e) {
                EXPECT_EQ(e.mensagem(), QStringLiteral("Não foi possível gravar o arquivo: ") + caminho +
                                           QLatin1Char('\n') + motivo(ENOSPC));
                EXPECT_EQ(e.caminho(), caminho);
            }
        }
        EXPECT_EQ(test::leArquivo(caminho), c.depois);
        EXPECT_EQ(arquivosDe(dir.path()), c.depois == "<ausente>" ? QStringList() : QStringList{c.arquivo});
        // The same write with room enough stores every byte.
        c.grava(caminho);
        EXPECT_EQ(test::leArquivo(caminho), novo);
        QFile::remove(caminho);
    }
}

// The forced end of the process (the time limit after a request to end, in
// Encerramento) removes every file still being written: an output file not
// yet closed, one left open by an error, the new file beside a file being
// replaced, a document of a file still being written. Complete files stay,
// and so does the older file a replacement had not yet taken the place of.
TEST(ArquivoSaida, AGroupOfDocumentsGivesBackEveryPathAsMarked)
{
    // The folder is taken from the first path; the others may lie elsewhere.
    const QStringList caminhos{QStringLiteral("/saida/Licitacao_1_1.pdf"),
                               QStringLiteral("/saida/Licitação 2.pdf"),
                               QStringLiteral("/outra/Licitacao_1_1.pdf"),
                               QStringLiteral("/saida/sub/Edital.pdf"),
                               QStringLiteral("/saidas/Ata.pdf"),
                               QStringLiteral("relativo.pdf"),
                               QStringLiteral("/saida/Licitacao_1_1.pdf")};
    AnexosInacabados grupo;
    EXPECT_TRUE(grupo.vazio());
    for (const QString &c : caminhos)
        grupo.marca(c);
    QStringList lidos;
    grupo.paraCada([&](const QString &c) { lidos << c; });
    EXPECT_EQ(lidos, caminhos);
    grupo.limpa();
    EXPECT_TRUE(grupo.vazio());
    // After a clear, the next path's folder is the shared one.
    grupo.marca(QStringLiteral("relativo.pdf"));
    grupo.marca(QStringLiteral("/saida/A.pdf"));
    lidos.clear();
    grupo.paraCada([&](const QString &c) { lidos << c; });
    EXPECT_EQ(lidos, (QStringList{QStringLiteral("relativo.pdf"), QStringLiteral("/saida/A.pdf")}));
}

TEST(ArquivoSaida, AForcedEndRemovesTheUnfinishedFilesAndOnlyThose)
{
    QTemporaryDir pasta;
    auto caminho = [&](const char *nome) { return pasta.filePath(QString::fromLatin1(nome)); };
    GravaArquivo(caminho("relatorio.pdf"), "versao anterior");
    // In a child process: nothing can be created there afterwards.
    EXPECT_EXIT(
        {
            ArquivoSaida completo(caminho("completo.txt"));
            completo.escreve("tudo");
            completo.fecha();
            SubstituiArquivo(caminho("substituido.ini"), "[A]\r\n");
            ArquivoSaida aberto(caminho("aberto.txt"));
            aberto.escreve("metade");
            {
                ArquivoSaida abandonado(caminho("abandonado.txt"));
                abandonado.escreve("metade");
                abandonado.abandona();
            }
            GravaArquivo(caminho("documento.pdf"), "%PDF");
            MarcaInacabado(caminho("documento.pdf"));
            GravaArquivo(caminho("documento_concluido.pdf"), "%PDF");
            MarcaInacabado(caminho("documento_concluido.pdf"));
            DesmarcaInacabado(caminho("documento_concluido.pdf"));
            // A file's documents, held as one group: those of a file still
            // being written go, those of a completed one stay.
            AnexosInacabados documentos;
            for (const char *nome : {"Licitacao_1_1.pdf", "Licitacao_1_2.pdf"}) {
                GravaArquivo(caminho(nome), "%PDF");
                documentos.marca(caminho(nome));
            }
            AnexosInacabados concluidos;
            GravaArquivo(caminho("Contrato_1_1.pdf"), "%PDF");
            concluidos.marca(caminho("Contrato_1_1.pdf"));
            concluidos.limpa();
            SubstituiArquivoPor(caminho("relatorio.pdf"), [](const QString &temporario) {
                GravaArquivo(temporario, "nova versao pela metade");
                ApagaInacabados();
                std::_Exit(0);
            });
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Contrato_1_1.pdf", "completo.txt", "documento_concluido.pdf", "relatorio.pdf",
                           "substituido.ini"}));
    EXPECT_EQ(test::leArquivo(caminho("relatorio.pdf")), QByteArray("versao anterior"));
}
