#include "Motivos.h"
#include "ErroAplicacao.h"
#include "Banco.h"
#include "Arquivos.h"
#include "EscopoExportacao.h"
#include "Execucao.h"
#include "ListaErros.h"
#include "PastaPequena.h"
#include "StatusArquivo.h"
#include "BaseDeTeste.h"
#include "Win1252.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace qorva;
using namespace qorva::exportacao;

namespace {

// Records what a run shows and asks for a stop where the test wants it.
struct Registro : ObservadorExportacao {
    std::vector<std::pair<int, LinhaStatus>> linhas;
    std::vector<QString> legendas;
    std::vector<std::pair<int, int>> geral;
    std::vector<std::pair<int, int>> arquivo;
    std::vector<Achado> achados;
    int eventos = 0;
    int pararNoEvento = 0; // 1: at the first event (before any file)
    int pararAposArquivos = 0;
    int concluidos = 0;
    Execucao *run = nullptr;
    std::optional<Desfecho> fim;
    QString mensagem;

    void linhaStatus(int i, const LinhaStatus &l) override
    {
        linhas.emplace_back(i, l);
        if (l.estado != EstadoArquivo::Preenchendo && ++concluidos == pararAposArquivos)
            run->Parar();
    }
    void progressoGeral(int p, int m) override { geral.emplace_back(p, m); }
    void progressoArquivo(int p, int m) override { arquivo.emplace_back(p, m); }
    void legenda(const QString &t) override { legendas.push_back(t); }
    void achado(const Achado &a) override { achados.push_back(a); }
    void processaEventos() override
    {
        if (++eventos == pararNoEvento)
            run->Parar();
    }
    void fimExecucao(Desfecho d, const QString &m) override
    {
        fim = d;
        mensagem = m;
    }
};

} // namespace

TEST(StatusArquivo, SizeIsComputedInWholeHundredthsOfAKilobyte)
{
    const struct {
        qint64 bytes;
        const char *texto;
    } casos[] = {
        {0, "0 Kb"},          {1023, "1 Kb"},       {1024, "1 Kb"},           {1536, "1,5 Kb"},
        {2048, "2 Kb"},       {2560, "2,5 Kb"},     {1100, "1,07 Kb"},        {1048576, "1024 Kb"},
        {1048064, "1023,5 Kb"}, {5, "0 Kb"},        {10239, "10 Kb"},         {123456789, "120563,27 Kb"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TamanhoKb(c.bytes), QString::fromUtf8(c.texto)) << c.bytes;
    EXPECT_EQ(TamanhoKb(1536, QLatin1Char('.')), QStringLiteral("1.5 Kb"));
}

TEST(StatusArquivo, CompletionCountsLinesOnDiskAndMarksEmptyFilesAsNoData)
{
    QTemporaryDir dir;
    const QString cheio = dir.filePath(QStringLiteral("A.txt"));
    const QString vazio = dir.filePath(QStringLiteral("B.txt"));
    test::escreveArquivo(cheio, QByteArray("cab\r\n1\r\n2\r\nFINAL") + QByteArray(1536 - 16, 'x'));
    test::escreveArquivo(vazio, QByteArray());

    LinhaStatus l{QStringLiteral("A.txt"), EstadoArquivo::Preenchendo, false, 0, {}, {}, cheio};
    ConcluiLinhaStatus(l, EstadoArquivo::ComErro, QDate(2024, 3, 5));
    EXPECT_EQ(l.estado, EstadoArquivo::ComErro);
    EXPECT_TRUE(l.detalhada);
    EXPECT_EQ(l.linhas, 4);
    EXPECT_EQ(l.tamanho, QStringLiteral("1,5 Kb"));
    EXPECT_EQ(l.dataTexto(), QStringLiteral("05/03/2024"));

    // Written, but nothing on disk: no data, no columns.
    LinhaStatus v{QStringLiteral("B.txt"), EstadoArquivo::Preenchendo, false, 0, {}, {}, vazio};
    ConcluiLinhaStatus(v, EstadoArquivo::Gerado);
    EXPECT_EQ(v.estado, EstadoArquivo::SemDados);
    EXPECT_FALSE(v.detalhada);
    EXPECT_TRUE(v.tamanho.isEmpty());

    // SemDados never reads the file.
    LinhaStatus s{QStringLiteral("C.txt"), EstadoArquivo::Preenchendo, false, 0, {}, {}, dir.filePath("nao")};
    ConcluiLinhaStatus(s, EstadoArquivo::SemDados);
    EXPECT_EQ(s.estado, EstadoArquivo::SemDados);

    LinhaStatus f{QStringLiteral("D.txt"), EstadoArquivo::Preenchendo, false, 0, {}, {}, dir.filePath("nao")};
    EXPECT_THROW(ConcluiLinhaStatus(f, EstadoArquivo::Gerado), ErroAplicacao);

    EXPECT_EQ(legendaEstado(EstadoArquivo::ComErro), QStringLiteral("Dados incorretos no arquivo"));
    EXPECT_EQ(legendaEstado(EstadoArquivo::Gerado), QStringLiteral("Gerado com Sucesso"));
    EXPECT_EQ(legendaEstado(EstadoArquivo::Preenchendo), QStringLiteral("Sendo Preenchido"));
    EXPECT_EQ(legendaEstado(EstadoArquivo::SemDados), QStringLiteral("Nenhuma Informação Encontrada"));
}

TEST(ListaErros, KeepsOnlyTheFirstFindingPerKindAndRecordIgnoringCase)
{
    ListaErros l;
    EXPECT_FALSE(l.HouveErro());
    EXPECT_TRUE(l.GravaErro("DEC_04", "DECRETO", "Decreto 12", "primeiro", "sol 1"));
    EXPECT_FALSE(l.GravaErro("DEC_05", "decreto", "DECRETO 12", "segundo", "sol 2"));
    EXPECT_TRUE(l.GravaErro("DEC_04", "DECRETO", "Decreto 13", "outro registro", ""));
    EXPECT_TRUE(l.GravaErro("EMP_01", "EMPENHO", "Decreto 12", "mesmo registro, outro arquivo", ""));
    // Accented letters are compared without their case as well.
    EXPECT_TRUE(l.GravaErro("LIC_01", "LICITAÇÃO", "Ação Nº 1", "acentos", ""));
    EXPECT_FALSE(l.GravaErro("LIC_02", "licitação", "AÇÃO nº 1", "acentos, outra caixa", ""));
    EXPECT_TRUE(l.GravaErro("LIC_01", "LICITAÇÃO", "Ação Nº 2", "outro registro", ""));
    ASSERT_EQ(l.achados().size(), 5u);
    EXPECT_EQ(l.achados()[0].SEQ, QStringLiteral("DEC_04"));
    EXPECT_EQ(l.achados()[0].ERRO, QStringLiteral("primeiro"));
    EXPECT_EQ(l.achados()[0].STATUS, QStringLiteral("E"));
    EXPECT_TRUE(l.HouveErro());

    // Fields keep their sizes; CORRIGIR is the first 250 characters of SOLUCAO.
    ListaErros c;
    const QString longo = QString(300, QLatin1Char('s'));
    c.GravaErro(QString(12, 'q'), QString(70, 't'), QString(70, 'i'), QString(300, 'e'), longo);
    const Achado &a = c.achados()[0];
    EXPECT_EQ(a.SEQ.size(), 10);
    EXPECT_EQ(a.TIPO.size(), 60);
    EXPECT_EQ(a.ID.size(), 60);
    EXPECT_EQ(a.ERRO.size(), 256);
    EXPECT_EQ(a.SOLUCAO, longo);
    EXPECT_EQ(a.CORRIGIR(), longo.left(250));
    // A second finding whose ID differs only past the field size is the same record.
    EXPECT_FALSE(c.GravaErro("x", QString(70, 't'), QString(60, 'i') + "outro", "e", "s"));

    ListaErros lic(kLargurasLicitaCon);
    lic.GravaErro("PES01", "PESSOAS", QString(600, 'i'), QString(2000, 'e'), "");
    EXPECT_EQ(lic.achados()[0].ID.size(), 500);
    EXPECT_EQ(lic.achados()[0].ERRO.size(), 1024);

    l.limpa();
    EXPECT_TRUE(l.vazia());
    EXPECT_FALSE(l.HouveErro());
    // An emptied list takes the same finding again.
    EXPECT_TRUE(l.GravaErro("DEC_04", "DECRETO", "Decreto 12", "primeiro", "sol 1"));
    EXPECT_EQ(l.achados().size(), 1u);
}

TEST(ListaErros, XmlHoldsTheFieldsAndEveryRow)
{
    ListaErros l;
    l.GravaErro("1", "RECEITA", "Ficha 3 <&>", "Código \"inválido\"", "Corrija");
    const QString xml = QString::fromUtf8(l.xml());
    EXPECT_TRUE(xml.contains(QStringLiteral("<FIELD attrname=\"ERRO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" "
                                            "WIDTH=\"256\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("ID=\"Ficha 3 &lt;&amp;&gt;\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("ERRO=\"Código &quot;inválido&quot;\"")));
    EXPECT_FALSE(l.salva(QStringLiteral("/nao/existe/pasta/LOG.XML")));
}

TEST(ArquivoTexto, WritesWindows1252WithCrLfAndNeverABreakInsideALine)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("T.txt"));
    test::escreveArquivo(caminho, "conteudo antigo que deve sumir");
    {
        ArquivoTexto a(caminho);
        a.escreveLinha(QStringLiteral("São\tJoão\r\nçã"));
        a.escreve(QStringLiteral("FIM"));
        a.fecha();
    }
    EXPECT_EQ(test::leArquivo(caminho), QByteArray("S\xE3o Jo\xE3o  \xE7\xE3\r\nFIM"));
    EXPECT_THROW(ArquivoTexto(dir.filePath(QStringLiteral("nao/existe.txt"))), ErroAplicacao);
}

// Control codes and the five positions Windows-1252 leaves undefined (as they
// come from CHARACTER SET NONE columns) are written as blanks, one for one;
// every printable character, the euro sign and the accented letters included,
// passes untouched.
TEST(ArquivoTexto, WritesOnlyPrintableWindows1252)
{
    using namespace std::string_literals;
    const struct {
        std::string em, sai;
    } casos[] = {
        {"A\x00" "B"s, "A B"},      {"A\x01" "B"s, "A B"},      {"A\x0B" "B"s, "A B"},     {"A\x0C" "B"s, "A B"},
        {"A\x1A" "B"s, "A B"},      {"A\x1F" "B"s, "A B"},      {"A\x7F" "B"s, "A B"},     {"A\x81" "B"s, "A B"},
        {"A\x8D" "B"s, "A B"},      {"A\x8F" "B"s, "A B"},      {"A\x90" "B"s, "A B"},     {"A\x9D" "B"s, "A B"},
        {"A|B ~"s, "A|B ~"},         {"\x80\x82\x8E\x9E\x9F"s, "\x80\x82\x8E\x9E\x9F"},
        {"\xA0\xC7\xE3\xFF"s, "\xA0\xC7\xE3\xFF"},
    };
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("T.txt"));
    for (const auto &c : casos) {
        {
            ArquivoTexto a(caminho);
            // Text read from the database is decoded from its Windows-1252 bytes.
            a.escreveLinha(deWin1252(c.em));
            // A line built as bytes passes the same filter.
            a.escreveLinha(QByteArrayView(c.em.data(), qsizetype(c.em.size())));
            a.fecha();
        }
        EXPECT_EQ(test::leArquivo(caminho), QByteArray::fromStdString(c.sai + "\r\n" + c.sai + "\r\n")) << c.em;
        // The same bytes inside a longer line, at every place within a word
        // of eight bytes, between printable ones.
        for (std::size_t antes = 0; antes < 8; ++antes) {
            const std::string em = std::string(antes, 'P') + c.em + "0123456789~ ";
            {
                ArquivoTexto a(caminho);
                a.escreveLinha(QByteArrayView(em.data(), qsizetype(em.size())));
                a.fecha();
            }
            EXPECT_EQ(test::leArquivo(caminho),
                      QByteArray::fromStdString(std::string(antes, 'P') + c.sai + "0123456789~ \r\n"))
                << c.em << " after " << antes;
        }
    }
}

// A line's text goes out character for character wherever the first
// character that is not printable ASCII falls: a character Windows-1252
// cannot write is a "?", a control code a blank, and the characters after
// it as they are.
TEST(ArquivoTexto, EncodesEveryCharacterOfTheLineWhereverTheFirstNonAsciiFalls)
{
    const struct {
        QString em;
        QByteArray sai;
    } casos[] = {
        {QStringLiteral("REGISTRO 0001 ~|"), QByteArray("REGISTRO 0001 ~|")},
        {QString(), QByteArray()},
        {QStringLiteral("AB") + QChar(0x4E2D) + QStringLiteral("CD"), QByteArray("AB?CD")},
        {QChar(0x20AC) + QStringLiteral("A"), QByteArray("\x80" "A")},
        {QStringLiteral("A") + QChar(0x7F) + QStringLiteral("B\tC"), QByteArray("A B C")},
        {QStringLiteral("JO") + QChar(0xC3) + QStringLiteral("O") + QChar(0x2014) + QStringLiteral("X"),
         QByteArray("JO\xC3O\x97X")},
    };
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("T.txt"));
    for (const auto &c : casos) {
        {
            ArquivoTexto a(caminho);
            a.escreveLinha(c.em);
            a.escreve(c.em);
            a.fecha();
        }
        EXPECT_EQ(test::leArquivo(caminho), c.sai + "\r\n" + c.sai) << c.em.toStdString();
    }
}

// The writer counts the lines as a reader of the file counts them, so the
// status row need not read a file of hundreds of megabytes back.
TEST(ArquivoTexto, CountsItsLinesAsTheFileIsRead)
{
    const struct {
        std::vector<QString> linhas;
        QString fim;
        int esperadas;
    } casos[] = {
        {{}, {}, 0},
        {{}, QStringLiteral("FINALIZADOR0000000000"), 1},
        {{QStringLiteral("CAB")}, {}, 1},
        {{QStringLiteral("CAB"), QStringLiteral("R1\r\nR1")}, QStringLiteral("FIM"), 3},
        {{QStringLiteral("CAB"), QString()}, QString(), 2},
    };
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("T.txt"));
    for (const auto &c : casos) {
        ArquivoTexto a(caminho);
        for (const QString &l : c.linhas)
            a.escreveLinha(l);
        a.escreve(c.fim);
        a.fecha();
        EXPECT_EQ(a.linhas(), c.esperadas) << c.esperadas;
        EXPECT_EQ(qorva::ContaLinhas(caminho), c.esperadas);
    }
}

namespace {

class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        opcoes.totalArquivos = 5;
        opcoes.pastaErros = erros.path();
        opcoes.arquivoErrosFim = QStringLiteral("FIM.XML");
    }
    // A file with `registros` records and, optionally, a finding.
    static void arquivo(Execucao &run, const QString &pasta, const QString &nome, int registros, bool erro = false)
    {
        ArquivoExportacao a(run, pasta, nome, QStringLiteral("1.1. ") + nome + QStringLiteral(" "));
        a.linha(QStringLiteral("CABECALHO"));
        a.registros(registros);
        for (int i = 0; i < registros; ++i)
            a.registro(QStringLiteral("R%1").arg(i));
        if (erro)
            a.GravaErro("1", nome, "x", "errado", "corrija");
        a.conclui(QStringLiteral("FINAL"));
    }
    QTemporaryDir saida, erros;
    OpcoesExecucao opcoes;
};

} // namespace

TEST_F(Driver, OutcomeIsFindingsThenRecordsThenNothing)
{
    const struct {
        int registrosA, registrosB;
        bool erroB;
        Desfecho esperado;
        const char *mensagem;
        TipoMensagem tipo;
    } casos[] = {
        {0, 0, false, Desfecho::NadaExportado, "Nenhum Arquivo para Ser Exportado!", TipoMensagem::Aviso},
        {2, 0, false, Desfecho::Sucesso, "Arquivos Gerados Com Sucesso!", TipoMensagem::Informacao},
        {2, 0, true, Desfecho::ComErro, "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!",
         TipoMensagem::Aviso},
        {0, 0, true, Desfecho::ComErro, "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!",
         TipoMensagem::Aviso},
    };
    for (const auto &c : casos) {
        Registro obs;
        Execucao run(opcoes, &obs);
        obs.run = &run;
        const Desfecho d = run.executa([&](Execucao &r) {
            arquivo(r, saida.path(), QStringLiteral("A.txt"), c.registrosA);
            arquivo(r, saida.path(), QStringLiteral("B.txt"), c.registrosB, c.erroB);
        });
        EXPECT_EQ(d, c.esperado);
        EXPECT_EQ(obs.fim, c.esperado);
        EXPECT_EQ(obs.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(TipoDesfecho(d), c.tipo);
        ASSERT_EQ(run.status().size(), 2u);
        EXPECT_EQ(run.status()[0].estado, c.registrosA ? EstadoArquivo::Gerado : EstadoArquivo::SemDados);
        EXPECT_EQ(run.status()[1].estado, c.erroB ? EstadoArquivo::ComErro : EstadoArquivo::SemDados);
        // The status row of a file is added, then completed.
        ASSERT_EQ(obs.linhas.size(), 4u);
        EXPECT_EQ(obs.linhas[2].first, 1);
        EXPECT_EQ(obs.linhas[2].second.estado, EstadoArquivo::Preenchendo);
        // Progress and caption are put back when the run ends.
        EXPECT_EQ(obs.geral.back(), std::make_pair(0, 5));
        EXPECT_TRUE(obs.legendas.back().isEmpty());
        EXPECT_EQ(obs.legendas[1], QStringLiteral("1.1. A.txt "));
        EXPECT_EQ(obs.achados.size(), c.erroB ? 1u : 0u);
    }
}

TEST_F(Driver, AFileOfManyRecordsReportsItsProgressSparinglyAndEndsFull)
{
    Registro obs;
    Execucao run(opcoes, &obs);
    obs.run = &run;
    const int registros = 200000;
    run.executa([&](Execucao &r) { arquivo(r, saida.path(), QStringLiteral("A.txt"), registros); });
    // A window repaints on each report: never one per record.
    EXPECT_LT(obs.arquivo.size(), 1000u);
    // The gauge shows the file complete before the run puts it back to zero.
    ASSERT_GE(obs.arquivo.size(), 3u);
    EXPECT_EQ(obs.arquivo[obs.arquivo.size() - 2], std::make_pair(registros, registros));
    EXPECT_EQ(obs.arquivo.back(), std::make_pair(0, 0));
}

TEST_F(Driver, StopTakesEffectAfterTheCurrentFileOrBeforeTheFirst)
{
    {
        Registro obs;
        obs.pararAposArquivos = 3;
        Execucao run(opcoes, &obs);
        obs.run = &run;
        const Desfecho d = run.executa([&](Execucao &r) {
            for (int i = 1; i <= 5; ++i)
                arquivo(r, saida.path(), QStringLiteral("F%1.txt").arg(i), 1);
        });
        EXPECT_EQ(d, Desfecho::CanceladoUsuario);
        EXPECT_EQ(obs.mensagem, QStringLiteral("Operação Cancelada pelo Usuário!"));
        ASSERT_EQ(run.status().size(), 3u);
        EXPECT_EQ(run.status()[2].estado, EstadoArquivo::Gerado);
        EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("F3.txt"))));
        EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("F4.txt"))));
    }
    {
        Registro obs;
        obs.pararNoEvento = 1;
        Execucao run(opcoes, &obs);
        obs.run = &run;
        bool corpo = false;
        const Desfecho d = run.executa([&](Execucao &) { corpo = true; });
        EXPECT_EQ(d, Desfecho::Cancelado);
        EXPECT_EQ(MensagemDesfecho(d), QStringLiteral("Operação Cancelada!"));
        EXPECT_EQ(TipoDesfecho(d), TipoMensagem::Erro);
        EXPECT_FALSE(corpo);
        // A stop left over from an earlier run does not cancel the next one.
        obs.pararNoEvento = 0;
        EXPECT_EQ(run.executa([](Execucao &) {}), Desfecho::NadaExportado);
    }
}

// Whatever ends a run in the middle of a file leaves that file and the
// documents saved with it absent, never cut short under their names; the
// files completed before it stay and its status row says why. An error of
// the database (or any other) goes on to its handler after that; a run
// that cannot go on (a source refused, the program asked to end) ends with
// its reason as the outcome.
TEST_F(Driver, AnErrorOrInterruptionMidFileLeavesOnlyTheCompleteFiles)
{
    const QString interrompida = QStringLiteral("A geração foi interrompida: o programa foi encerrado antes do seu fim.");
    const struct Caso {
        const char *nome;
        std::function<void(Execucao &, int)> noRegistro; // called before record i
        bool propaga;
        QString motivo;
    } casos[] = {
        {"erro da base",
         [](Execucao &, int i) {
             if (i == 3)
                 throw db::ErroBanco(QStringLiteral("connection shutdown"));
         },
         // The engine's English is not for the user: its handler translates it.
         true, QStringLiteral("A geração parou por um erro da base de dados; o arquivo não foi concluído.")},
        {"erro do programa",
         [](Execucao &, int i) {
             if (i == 3)
                 throw ErroAplicacao(QStringLiteral("falhou"));
         },
         true, QStringLiteral("falhou")},
        {"fonte recusada",
         [](Execucao &, int i) {
             if (i == 3)
                 throw Interrupcao(QStringLiteral("Arquivo: /ant/PAGAMENT.TXT, não encontrado"));
         },
         false, QStringLiteral("Arquivo: /ant/PAGAMENT.TXT, não encontrado")},
        // The request comes from another thread; the next record sees it.
        {"pedido de encerramento",
         [](Execucao &r, int i) {
             if (i == 3)
                 std::thread([&r] { r.Interromper(); }).join();
         },
         false, interrompida},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        const QString documento = pasta.filePath(QStringLiteral("Licitacao_1_1.pdf"));
        Registro obs;
        Execucao run(opcoes, &obs);
        obs.run = &run;
        bool cComecou = false;
        auto corpo = [&](Execucao &r) {
            arquivo(r, pasta.path(), QStringLiteral("A.txt"), 1, true);
            {
                ArquivoExportacao b(r, pasta.path(), QStringLiteral("B.txt"), QStringLiteral("B"));
                b.linha(QStringLiteral("CABECALHO"));
                b.anexa(documento);
                GravaArquivo(documento, "%PDF-1.4");
                b.registros(5);
                for (int i = 0; i < 5; ++i) {
                    c.noRegistro(r, i);
                    b.registro(QStringLiteral("R%1").arg(i));
                }
                b.conclui(QStringLiteral("FINAL"));
            }
            cComecou = true;
            arquivo(r, pasta.path(), QStringLiteral("C.txt"), 1);
        };
        if (c.propaga) {
            EXPECT_ANY_THROW(run.executa(corpo));
            EXPECT_FALSE(obs.fim.has_value());
        } else {
            EXPECT_EQ(run.executa(corpo), Desfecho::FalhaGravacao);
            EXPECT_EQ(obs.fim, Desfecho::FalhaGravacao);
            EXPECT_EQ(obs.mensagem, QStringLiteral("Não foi possível concluir o arquivo B.txt, que foi apagado com os "
                                                   "seus documentos; os arquivos gravados antes dele foram "
                                                   "mantidos.\n\n") +
                                        c.motivo);
        }
        EXPECT_FALSE(cComecou);
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A.txt")});
        EXPECT_EQ(test::leArquivo(pasta.filePath(QStringLiteral("A.txt"))), QByteArray("CABECALHO\r\nR0\r\nFINAL"));
        ASSERT_EQ(run.status().size(), 2u);
        EXPECT_EQ(run.status()[1].estado, EstadoArquivo::FalhaGravacao);
        EXPECT_EQ(run.status()[1].falha, c.motivo);
        EXPECT_EQ(obs.linhas.back().second.estado, EstadoArquivo::FalhaGravacao);
        EXPECT_EQ(obs.geral.back(), std::make_pair(0, 5));
        // The empty list at the start, the findings met before at the end.
        EXPECT_FALSE(test::leArquivo(erros.filePath(QStringLiteral("LOG_ERROS_QORVAX.XML"))).contains("<ROW "));
        EXPECT_TRUE(test::leArquivo(erros.filePath(QStringLiteral("FIM.XML"))).contains("TIPO=\"A.txt\""));
    }
    // The request is for that run only: the next one writes its files.
    Registro obs;
    Execucao run(opcoes, &obs);
    run.Interromper();
    EXPECT_EQ(run.executa([&](Execucao &r) { arquivo(r, saida.path(), QStringLiteral("A.txt"), 1); }),
              Desfecho::Sucesso);
}

// A file written outside a run (this year's movement file for next year)
// that an error leaves is removed all the same.
TEST_F(Driver, AFileAnErrorLeavesOutsideARunIsRemoved)
{
    Execucao run(opcoes);
    const QString a = saida.filePath(QStringLiteral("A.txt"));
    try {
        ArquivoExportacao f(run, saida.path(), QStringLiteral("A.txt"), QStringLiteral("A"));
        f.linha(QStringLiteral("CABECALHO"));
        f.registro(QStringLiteral("R0"));
        ASSERT_TRUE(QFile::exists(a));
        throw db::ErroBanco(QStringLiteral("connection shutdown"));
    } catch (const db::ErroBanco &) {
    }
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A file that cannot be written ends the run with an outcome that names it
// and gives the system's reason: the file and the documents saved with it
// are removed (a truncated file must not pass for one of the set), its
// status row says why, the files completed before it stay and no later one
// is begun. Here the disk fills part-way through the file.
TEST_F(Driver, AFileThatCannotBeWrittenIsRemovedWithItsDocumentsAndTheRunSaysWhy)
{
    const QString b = saida.filePath(QStringLiteral("B.txt"));
    const QString documento = saida.filePath(QStringLiteral("Licitacao_1_1.pdf"));
    const QString semEspaco = qorva::test::kSemEspaco;
    // Beyond the writer's buffer, so that the failure comes while records are still being written.
    injetaFalhaAoGravar([b](const QString &c) { return c == b ? FalhaAoGravar{300000, ENOSPC} : FalhaAoGravar{}; });
    Registro obs;
    Execucao run(opcoes, &obs);
    obs.run = &run;
    bool cComecou = false;
    const Desfecho d = run.executa([&](Execucao &r) {
        arquivo(r, saida.path(), QStringLiteral("A.txt"), 2, true);
        {
            ArquivoExportacao a(r, saida.path(), QStringLiteral("B.txt"), QStringLiteral("1.2. B "));
            a.linha(QStringLiteral("CABECALHO"));
            a.anexa(documento);
            GravaArquivo(documento, "%PDF-1.4");
            a.registros(40000);
            for (int i = 0; i < 40000; ++i)
                a.registro(QStringLiteral("REGISTRO DE TESTE NUMERO %1").arg(i, 6, 10, QLatin1Char('0')));
            a.conclui(QStringLiteral("FINAL"));
        }
        cComecou = true;
        arquivo(r, saida.path(), QStringLiteral("C.txt"), 1);
    });
    injetaFalhaAoGravar({});

    const QString motivo = QStringLiteral("Não foi possível gravar o arquivo: ") + b + QLatin1Char('\n') + semEspaco;
    EXPECT_EQ(d, Desfecho::FalhaGravacao);
    EXPECT_EQ(TipoDesfecho(d), TipoMensagem::Erro);
    EXPECT_EQ(obs.fim, Desfecho::FalhaGravacao);
    EXPECT_EQ(obs.mensagem, QStringLiteral("Não foi possível gravar o arquivo B.txt, que foi apagado com os seus "
                                           "documentos; os arquivos gravados antes dele foram mantidos.\n\n") +
                                motivo);
    EXPECT_EQ(run.mensagemDesfecho(), obs.mensagem);
    EXPECT_FALSE(cComecou);
    ASSERT_EQ(run.status().size(), 2u);
    EXPECT_EQ(run.status()[0].estado, EstadoArquivo::ComErro);
    EXPECT_EQ(run.status()[1].estado, EstadoArquivo::FalhaGravacao);
    EXPECT_EQ(run.status()[1].falha,
              QStringLiteral("Não foi possível gravar o arquivo: ") + b + QStringLiteral(" - ") + semEspaco);
    EXPECT_EQ(codigoEstado(run.status()[1].estado), QStringLiteral("4"));
    EXPECT_EQ(legendaEstado(run.status()[1].estado), QStringLiteral("Falha na Gravação"));
    // The window heard of the row's end.
    ASSERT_FALSE(obs.linhas.empty());
    EXPECT_EQ(obs.linhas.back().first, 1);
    EXPECT_EQ(obs.linhas.back().second.estado, EstadoArquivo::FalhaGravacao);
    EXPECT_EQ(obs.geral.back(), std::make_pair(0, 5));

    QStringList pasta = QDir(saida.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(pasta, QStringList{QStringLiteral("A.txt")});
    EXPECT_EQ(test::leArquivo(saida.filePath(QStringLiteral("A.txt"))), QByteArray("CABECALHO\r\nR0\r\nR1\r\nFINAL"));
    // The findings met before the failure are kept and saved.
    EXPECT_TRUE(test::leArquivo(erros.filePath(QStringLiteral("FIM.XML"))).contains("TIPO=\"A.txt\""));

    // The next run starts clean and, with room, writes the whole set.
    EXPECT_EQ(run.executa([&](Execucao &r) { arquivo(r, saida.path(), QStringLiteral("B.txt"), 1); }),
              Desfecho::Sucesso);
    EXPECT_EQ(run.mensagemDesfecho(), QStringLiteral("Arquivos Gerados Com Sucesso!"));
}

// The same on a real disk that fills: the first file fits and stays, the
// second does not and goes, and nothing else is left on the disk.
TEST_F(Driver, OnAFullDiskTheFileThatDoesNotFitGoesAndTheEarlierOneStays)
{
    test::PastaPequena pasta(256);
    if (!pasta.montada())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    Registro obs;
    Execucao run(opcoes, &obs);
    obs.run = &run;
    const Desfecho d = run.executa([&](Execucao &r) {
        arquivo(r, pasta.caminho(), QStringLiteral("A.txt"), 100);
        arquivo(r, pasta.caminho(), QStringLiteral("B.txt"), 100000);
    });
    EXPECT_EQ(d, Desfecho::FalhaGravacao);
    const QString b = pasta.caminhoDe(QStringLiteral("B.txt"));
    EXPECT_EQ(obs.mensagem, QStringLiteral("Não foi possível gravar o arquivo B.txt, que foi apagado; os arquivos "
                                           "gravados antes dele foram mantidos.\n\nNão foi possível gravar o "
                                           "arquivo: ") +
                                b + QLatin1Char('\n') + qorva::test::kSemEspaco);
    ASSERT_EQ(run.status().size(), 2u);
    EXPECT_EQ(run.status()[0].estado, EstadoArquivo::Gerado);
    EXPECT_EQ(run.status()[1].estado, EstadoArquivo::FalhaGravacao);
    EXPECT_EQ(QDir(pasta.caminho()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A.txt")});
    EXPECT_EQ(ContaLinhas(pasta.caminhoDe(QStringLiteral("A.txt"))), 102);
}

TEST_F(Driver, ErrorListFilesGoToTheUsersFolderAndFailingToWriteThemIsNotFatal)
{
    QTemporaryDir appdata;
    const QByteArray antes = qgetenv("APPDATA");
    qputenv("APPDATA", QDir::toNativeSeparators(appdata.path()).toLocal8Bit());
    {
        OpcoesExecucao o;
        o.arquivoErrosFim = kArquivoErrosPAD;
        Execucao run(o);
        EXPECT_EQ(run.executa([&](Execucao &r) { r.GravaErro("1", "T", "I", "E", "S"); }), Desfecho::ComErro);
        EXPECT_TRUE(QFile::exists(appdata.filePath(QStringLiteral("LOG_ERROS_QORVAX.XML"))));
        EXPECT_TRUE(test::leArquivo(appdata.filePath(QStringLiteral("LOG_ERROS_QORVA.XML"))).contains("<ROW "));
    }
    {
        OpcoesExecucao o;
        o.arquivoErrosFim = kArquivoErrosPAD;
        o.pastaErros = QStringLiteral("/proc/nao/gravavel");
        Execucao run(o);
        EXPECT_EQ(run.executa([&](Execucao &r) { arquivo(r, saida.path(), QStringLiteral("A.txt"), 1); }),
                  Desfecho::Sucesso);
    }
    if (antes.isNull())
        qunsetenv("APPDATA");
    else
        qputenv("APPDATA", antes);
}

namespace {

class Escopos : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &db = t.db();
        const struct {
            int codigo;
            const char *nome;
            const char *cgc;
            db::Valor tipo;
        } entidades[] = {
            {1, "PREFEITURA MUNICIPAL", "87.612.826/0001-90", qint64(1)},
            {2, "CÂMARA MUNICIPAL", "90.001.001/0001-02", qint64(2)},
            {3, "FUNDO DE PREVIDÊNCIA", "11.222.333/0001-44", qint64(8)},
            {4, "AUTARQUIA SEM TIPO", nullptr, db::Nulo{}},
        };
        for (const auto &e : entidades)
            db.executa({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (?, ?, ?, ?)"),
                        {qint64(e.codigo), QString::fromUtf8(e.nome),
                         e.cgc ? db::Valor(QString::fromUtf8(e.cgc)) : db::Valor(db::Nulo{}), e.tipo}});
        for (int g : {10, 20, 30})
            db.executa({QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (?, 'G')"), {qint64(g)}});
        // Group 10: all; group 20: types 8 and 2 only; group 30: none.
        for (auto [g, e] : {std::pair{10, 3}, {10, 1}, {10, 2}, {20, 3}, {20, 2}})
            db.executa({QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (?, ?)"), {qint64(g), qint64(e)}});
    }
    std::vector<int> entidadesDoFiltro(const FiltroEmpresa &f)
    {
        std::vector<int> v;
        for (const auto &r : t.db().consulta(QStringLiteral("SELECT b.EMPRESA FROM TABEMPRESA b WHERE 1 = 1") +
                                          f.sobre(QStringLiteral("b")) + QStringLiteral(" ORDER BY 1")))
            v.push_back(static_cast<int>(r.inteiro(0)));
        return v;
    }
    test::BaseDeTeste t;
};

} // namespace

TEST_F(Escopos, EntityAndGroupIdentityFilterAndType)
{
    const struct {
        Escopo escopo;
        const char *nome;
        const char *cnpj;
        std::vector<int> membros;
        int tipo;
    } casos[] = {
        {{TipoEscopo::Entidade, 2}, "CÂMARA MUNICIPAL", "90001001000102", {2}, 2},
        {{TipoEscopo::Entidade, 4}, "AUTARQUIA SEM TIPO", "", {4}, 0},
        // The member of type 1 represents the group, wherever it comes.
        {{TipoEscopo::Grupo, 10}, "PREFEITURA MUNICIPAL", "87612826000190", {1, 2, 3}, 1},
        // Without one, the first other member; such a group is never of type 2.
        {{TipoEscopo::Grupo, 20}, "CÂMARA MUNICIPAL", "90001001000102", {2, 3}, 0},
    };
    for (const auto &c : casos) {
        const auto carga = CarregaEscopo(t.db(), c.escopo);
        ASSERT_TRUE(carga.identidade) << c.escopo.codigo;
        EXPECT_EQ(carga.identidade->NOMEENTIDADE, QString::fromUtf8(c.nome));
        EXPECT_EQ(carga.identidade->CNPJ, QString::fromUtf8(c.cnpj));
        EXPECT_EQ(carga.identidade->FILTRO_EMPRESA.codigos(), c.membros);
        EXPECT_EQ(entidadesDoFiltro(carga.identidade->FILTRO_EMPRESA), c.membros);
        EXPECT_EQ(carga.identidade->TIPO_ENTIDADE, c.tipo);
        EXPECT_EQ(TipoDoEscopo(t.db(), c.escopo, carga.identidade->FILTRO_EMPRESA), c.tipo);
    }
    EXPECT_EQ(Escopo({TipoEscopo::Grupo, 10}).TipoEntidade(), QStringLiteral("G"));
    EXPECT_EQ(Escopo({TipoEscopo::Entidade, 1}).TipoEntidade(), QStringLiteral("E"));
}

TEST_F(Escopos, ACodeTypedOrPickedGivesItsNameAndWhetherTheEntityHasAType)
{
    t.db().executa({QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (40, ?)"),
                    {QStringLiteral("  CONSOLIDADO  ")}});
    t.db().executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO) VALUES (50)"));
    const struct {
        Escopo escopo;
        const char *nome; // nullptr: no such code
        std::optional<int> tipo;
    } casos[] = {
        {{TipoEscopo::Entidade, 2}, "CÂMARA MUNICIPAL", 2},
        {{TipoEscopo::Entidade, 4}, "AUTARQUIA SEM TIPO", std::nullopt},
        {{TipoEscopo::Entidade, 10}, nullptr, std::nullopt}, // a group's code is no entity
        {{TipoEscopo::Grupo, 40}, "CONSOLIDADO", std::nullopt},
        {{TipoEscopo::Grupo, 50}, "", std::nullopt}, // registered without a description
        {{TipoEscopo::Grupo, 1}, nullptr, std::nullopt},
    };
    for (const auto &c : casos) {
        const auto achado = BuscaEscopo(t.db(), c.escopo);
        ASSERT_EQ(achado.has_value(), c.nome != nullptr) << c.escopo.codigo;
        if (!achado)
            continue;
        EXPECT_EQ(achado->nome, QString::fromUtf8(c.nome)) << c.escopo.codigo;
        EXPECT_EQ(achado->tipo, c.tipo) << c.escopo.codigo;
    }
}

TEST_F(Escopos, MissingEntityOrEmptyGroupIsRefusedAndAnEmptyFilterMatchesNothing)
{
    const auto semEntidade = CarregaEscopo(t.db(), {TipoEscopo::Entidade, 99});
    EXPECT_FALSE(semEntidade.identidade);
    EXPECT_EQ(semEntidade.recusa, QStringLiteral("Entidade Contábil 99 não Encontrada!"));
    for (int g : {30, 77}) {
        const auto semMembros = CarregaEscopo(t.db(), {TipoEscopo::Grupo, g});
        EXPECT_FALSE(semMembros.identidade);
        EXPECT_EQ(semMembros.recusa, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"));
    }
    EXPECT_TRUE(entidadesDoFiltro(FiltroEmpresa()).empty());
    // The condition carries the codes it marks, in the order of its marks.
    EXPECT_EQ(FiltroEmpresa({1, 3}).condicao(QStringLiteral("UG")),
              db::Sql(QStringLiteral(" AND (UG IN (?, ?))"), {qint64(1), qint64(3)}));
    EXPECT_EQ(FiltroEmpresa({5}).sobre(QStringLiteral("b")), db::Sql(QStringLiteral(" AND (b.EMPRESA = ?)"), {qint64(5)}));
    EXPECT_EQ(FiltroEmpresa().sobre(QStringLiteral("b")), db::Sql(QStringLiteral(" AND (1 = 0)")));
}
