// Last December's code-table files into the seven code tables: the folder
// checks, the question, the ticked files only, each file standing alone, and
// the tables of a scope handed over in their order.

#include "Arquivos.h"
#include "ArquivosAuxiliares.h"
#include "Fixture.h"
#include "Linhas.h"
#include "DestinoMensagens.h"
#include "BaseDeTeste.h"
#include "Win1252.h"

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

// The request and the default file header share this number, so files from arquivo() belong to the
// selected entity unless a test passes another header.
const QString kCnpj = QStringLiteral("87612826000190");
// Expected messages break their lines with this lone carriage return, whereas the records inside
// the files are parted by CR and LF.
const QChar CR(13);

// Pads on the right up to n characters but does not cut, so a text longer than n would shift the
// fields after it in the record.
QString txt(const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }

// With a 14-digit CNPJ the header is 118 characters long: 14, then 24 fixed digits, then the name
// padded to 80. The CNPJ is the one part a caller can vary, which is how the tests make a file of
// another entity.
QString cabecalho(const QString &cnpj = kCnpj)
{
    return cnpj + QStringLiteral("0101") + QStringLiteral("2023") + QStringLiteral("3112202331122023") +
           txt(QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), 80);
}

// Puts the header before the records and a trailer after them. The trailer counts the records
// alone, not the header or itself, so two records end in FINALIZADOR0000000002. No line break
// follows it.
QByteArray arquivo(const QStringList &registros, const QString &cab = cabecalho())
{
    QStringList l{cab};
    l += registros;
    l << QStringLiteral("FINALIZADOR") + QString::number(registros.size()).rightJustified(10, QLatin1Char('0'));
    // Windows-1252 uses one byte per character, so the widths padded in characters hold in bytes
    // too.
    return paraWin1252(l.join(QStringLiteral("\r\n")));
}

// A valid file of each kind, named as last year's run wrote it.
struct ArquivoFixo {
    QString nome;
    QStringList registros;
};
// The order matters: tests take ORGAO.TXT at index 0 and UNIORCAM.TXT at index 1 to build broken
// variants. RUBRICA.txt has a lower-case extension while the results are expected to say
// RUBRICA.TXT, so on a file system that tells case apart the loader still has to find it.
const std::vector<ArquivoFixo> &arquivosValidos()
{
    static const std::vector<ArquivoFixo> a{
        {"ORGAO.TXT", {"202301" + txt("GABINETE DO PREFEITO", 80), "202302" + txt("SECRETARIA DE OBRAS", 80)}},
        {"UNIORCAM.TXT",
         {"20230101" + txt("GABINETE", 80) + "01" + "11222333000144",
          "20230201" + txt("OBRAS", 80) + "01" + "11222333000144",
          "20230202" + txt("FUNDO DE SAUDE", 80) + "04" + "55666777000188"}},
        {"FUNCAO.TXT", {"202304" + txt("ADMINISTRACAO", 80)}},
        {"SUBFUNC.TXT", {"2023122" + txt("ADMINISTRACAO GERAL", 80)}},
        {"PROGRAMA.TXT", {"20230001" + txt("GESTAO", 80)}},
        {"PROJATIV.TXT", {"202320001" + txt("MANUTENCAO", 80) + "02"}},
        {"RUBRICA.txt",
         {"2023" + QStringLiteral("319011000000000") + txt("  VENCIMENTOS E VANTAGENS  ", 110) + "A" + "06",
          "2023" + QStringLiteral("339030000000000") + txt("MATERIAL DE CONSUMO", 110) + "S" + "05"}},
    };
    return a;
}

const QStringList kTabelas{"QORVA_ORGAO",    "QORVA_UNIORCAM", "QORVA_FUNCAO", "QORVA_SUBFUNCAO",
                           "QORVA_PROGRAMA", "QORVA_PROJATIV", "QORVA_RUBRICA"};

// These are item names, not table names: SUBFUNC, for instance, stands for the file SUBFUNC.TXT,
// which fills QORVA_SUBFUNCAO.
const QStringList kTodos{"ORGAO", "UNIORCAM", "FUNCAO", "SUBFUNC", "PROGRAMA", "PROJATIV", "RUBRICA"};

// Gives each test its own database, an empty temporary folder and a request that would load all
// seven files. Tests then spoil one thing at a time. Messages are recorded instead of shown, and
// the recorder also supplies the answer to the question.
class Auxiliares : public ::testing::Test {
protected:
    void SetUp() override
    {
        pedido.edCaminhoAnt = pasta.path();
        pedido.itens = kTodos;
        // The row inserted below has the same year, code and number 3 but type G, so the type
        // alone separates it from this entity. A query that filtered by number only would touch
        // it.
        pedido.escopo = Escopo{TipoEscopo::Entidade, 3};
        pedido.nome = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
        pedido.CNPJ = kCnpj;
        // The files carry 2023, the year before this exercise, and the loaded rows are expected to
        // keep 2023.
        pedido.exercicio = 2024;
        mensagens.resposta = BotaoMensagem::Sim;
        // Another scope's row, which nothing here may touch.
        insere(db(), "QORVA_ORGAO",
               {{"ORGANO", n(2023)},
                {"ORGCOD", t("01")},
                {"ORGNOME", t("OUTRA")},
                {"ORGTIPO", t("G")},
                {"ORGCODENTGRP", n(3)}});
    }
    void grava(const QString &nome, const QByteArray &bytes) { test::escreveArquivo(pasta.filePath(nome), bytes); }
    // Writes the seven good files. Tests that need a bad or absent file call this first and then
    // replace or remove single files.
    void gravaTodos()
    {
        for (const auto &a : arquivosValidos())
            grava(a.nome, arquivo(a.registros));
    }
    // Takes the full content of the seven tables, keyed by table name. Comparing two of these maps
    // shows any row added, lost or changed, including rows of other scopes.
    std::map<QString, QStringList> todas()
    {
        std::map<QString, QStringList> m;
        for (const QString &t : kTabelas)
            m[t] = tabelaInteira(db(), t);
        return m;
    }
    // Leaves out the confirmation question, which is recorded in the same list, so the result
    // holds the failure notices in the order they were shown.
    QStringList avisos() const
    {
        QStringList l;
        for (const auto &e : mensagens.entradas)
            if (e.tipo == TipoMensagem::Aviso)
                l << e.texto;
        return l;
    }
    db::Conexao &db() { return tdb.db(); }

    BaseDeTeste tdb;
    QTemporaryDir pasta;
    PedidoAuxiliares pedido;
    DestinoMensagensGravadas mensagens;
    // Holds a pointer to mensagens and so must stay declared after it: members are destroyed in
    // reverse order, and this one has to go first.
    DestinoMensagensNoEscopo sink{&mensagens};
};

TEST_F(Auxiliares, TheQuestionNamesEveryFileTheFolderAndTheScopeWithOrWithoutTheFinalSeparator)
{
    const QString semBarra = QDir::toNativeSeparators(pasta.path());
    // The list in the question is alphabetical, unlike the load order, and pads each name to 13
    // characters: FUNCAO.TXT gets three blanks, PROGRAMA.TXT gets one.
    const QString esperadaEntidade = QStringLiteral("Confirma importar os arquivos auxiliares ") + CR + CR +
                                     "FUNCAO.TXT   " + CR + "ORGAO.TXT    " + CR + "PROGRAMA.TXT " + CR +
                                     "PROJATIV.TXT " + CR + "RUBRICA.TXT  " + CR + "SUBFUNC.TXT  " + CR +
                                     "UNIORCAM.TXT " + CR + CR + "do diretório : " + semBarra + CR + CR +
                                     "para a entidade = 3 - PREFEITURA MUNICIPAL DE TESTE ? ";
    // Nothing ticked: the question is the same, and nothing is loaded.
    pedido.itens.clear();
    // The folder is typed bare, with a final separator, and with blanks around it. All three must
    // give the same question, which shows no final separator, and the same resulting path, which
    // ends in exactly one.
    for (const QString &digitada :
         {semBarra, semBarra + QDir::separator(), "  " + semBarra + QDir::separator() + " "}) {
        mensagens.entradas.clear();
        pedido.edCaminhoAnt = digitada;
        const ResultadoAuxiliares r = CarregaArquivosAuxiliares(db(), pedido);
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(r.CaminhoTXTAnt, semBarra + QDir::separator());
        ASSERT_EQ(mensagens.entradas.size(), 1u);
        const auto &e = mensagens.entradas[0];
        EXPECT_EQ(e.texto, esperadaEntidade) << digitada.toStdString();
        EXPECT_EQ(e.titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(e.tipo, TipoMensagem::Confirmacao);
        EXPECT_EQ(e.botoes, BotaoMensagem::Sim | BotaoMensagem::Nao);
        // No is the preselected button, so confirming without reading does not start the import.
        EXPECT_EQ(e.padrao, BotaoMensagem::Nao);
        EXPECT_TRUE(r.arquivos.empty());
    }

    mensagens.entradas.clear();
    // A group changes the wording of the last line as well as the number and name, so just the end
    // of the text is compared here.
    pedido.escopo = Escopo{TipoEscopo::Grupo, 12};
    pedido.nome = QStringLiteral("CONSOLIDADO");
    CarregaArquivosAuxiliares(db(), pedido);
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_TRUE(mensagens.entradas[0].texto.endsWith(QStringLiteral("do diretório : ") + semBarra + CR + CR +
                                                   "para o grupo de entidade = 12 - CONSOLIDADO ? "));
}

TEST_F(Auxiliares, AFolderNotGivenOrNotFoundIsRefusedBeforeAskingAndPointsAtTheField)
{
    const QString inexistente = QDir::toNativeSeparators(pasta.path() + QStringLiteral("/NAO_EXISTE"));
    // Blanks alone count as no folder given. The third case is typed with a final separator, yet
    // the message must name the folder without it.
    const struct {
        QString digitada, mensagem;
    } casos[] = {
        {"", QStringLiteral("Diretório dos arquivos auxiliares não informado ") + CR +
                 "** Informe o diretório dos arquivos auxiliares para prosseguir **"},
        {"   ", QStringLiteral("Diretório dos arquivos auxiliares não informado ") + CR +
                    "** Informe o diretório dos arquivos auxiliares para prosseguir **"},
        {inexistente + QDir::separator(), QStringLiteral("Diretório ") + inexistente +
                                              "não encontrado ou inacessível! " + CR +
                                              "** Verifique o diretório dos arquivos auxiliares para prosseguir **"},
    };
    // The files have to be there because ORGAO.TXT itself is used as the folder further down;
    // without it that step would merely repeat the case of a path that does not exist.
    gravaTodos();
    const auto antes = todas();
    for (const auto &c : casos) {
        mensagens.entradas.clear();
        pedido.edCaminhoAnt = c.digitada;
        const ResultadoAuxiliares r = CarregaArquivosAuxiliares(db(), pedido);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_TRUE(r.focoCaminhoAnt);
        EXPECT_TRUE(mensagens.entradas.empty()) << "no question, no dialog: the window shows the answer";
    }
    // A file where a folder is expected is no folder.
    pedido.edCaminhoAnt = pasta.filePath(QStringLiteral("ORGAO.TXT"));
    EXPECT_FALSE(CarregaArquivosAuxiliares(db(), pedido).ok);
    EXPECT_EQ(todas(), antes);
}

TEST_F(Auxiliares, AnyAnswerButYesLeavesEveryTableAlone)
{
    gravaTodos();
    const auto antes = todas();
    // Yes is the sole answer that goes on; a cancel or no answer at all counts as a refusal, just
    // like No.
    for (BotaoMensagem resposta : {BotaoMensagem::Nao, BotaoMensagem::Cancela, BotaoMensagem::Nenhum}) {
        mensagens.entradas.clear();
        mensagens.resposta = resposta;
        const ResultadoAuxiliares r = CarregaArquivosAuxiliares(db(), pedido);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QStringLiteral("Operação cancelada pelo usuário"));
        // The folder was fine, so the focus is not sent back to its field, unlike in the refusals
        // that come before the question.
        EXPECT_FALSE(r.focoCaminhoAnt);
        EXPECT_TRUE(r.arquivos.empty());
        // The one entry is the question itself: the cancellation is reported in the result and not
        // in a second message.
        EXPECT_EQ(mensagens.entradas.size(), 1u);
    }
    EXPECT_EQ(todas(), antes);
}

TEST_F(Auxiliares, OnlyTheTickedFilesLoadAndInTheirOrder)
{
    gravaTodos();
    const auto antes = todas();
    // EMPENHO and BAL_REC are not among the seven items. They must be passed over without an error
    // and without an entry in the results.
    pedido.itens = QStringList{"RUBRICA", "EMPENHO", "BAL_REC"};
    ResultadoAuxiliares r = CarregaArquivosAuxiliares(db(), pedido);
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    ASSERT_EQ(r.arquivos.size(), 1u);
    EXPECT_EQ(r.arquivos[0].first, QStringLiteral("RUBRICA.TXT"));
    // Year, the 15-character code, the trimmed name, level type, level number, scope.
    EXPECT_EQ(tabelaInteira(db(), "QORVA_RUBRICA"), (QStringList{"2023|319011000000000|VENCIMENTOS E VANTAGENS|A|06|E|3",
                                                        "2023|339030000000000|MATERIAL DE CONSUMO|S|05|E|3"}));
    for (const QString &t : kTabelas) {
        if (t != QLatin1String("QORVA_RUBRICA")) {
            EXPECT_EQ(tabelaInteira(db(), t), antes.at(t)) << t.toStdString();
        }
    }

    // Every item ticked, in any order: the files load in the fixed order.
    pedido.itens = QStringList{"RUBRICA", "PROJATIV", "FUNCAO", "ORGAO", "UNIORCAM", "SUBFUNC", "PROGRAMA"};
    r = CarregaArquivosAuxiliares(db(), pedido);
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    QStringList ordem;
    for (const auto &[nome, resultado] : r.arquivos) {
        ordem << nome;
        EXPECT_TRUE(resultado.ok) << nome.toStdString();
    }
    // The load order puts ORGAO.TXT first, so it differs both from the order of the ticks and from
    // the alphabetical list in the question.
    EXPECT_EQ(ordem, (QStringList{"ORGAO.TXT", "UNIORCAM.TXT", "FUNCAO.TXT", "SUBFUNC.TXT", "PROGRAMA.TXT",
                                  "PROJATIV.TXT", "RUBRICA.TXT"}));
    // Code 01 of 2023 stands twice, once for entity 3 and once for group 3, which shows that the
    // scope type is part of what makes a row distinct.
    EXPECT_EQ(tabelaInteira(db(), "QORVA_ORGAO"), (QStringList{"2023|01|GABINETE DO PREFEITO|E|3", "2023|01|OUTRA|G|3",
                                                      "2023|02|SECRETARIA DE OBRAS|E|3"}));
    EXPECT_EQ(tabelaInteira(db(), "QORVA_UNIORCAM").size(), 3);
    // The record starts with 202320001, which splits into year 2023 and code 20001; the 02 after
    // the padded name becomes the fourth column.
    EXPECT_EQ(tabelaInteira(db(), "QORVA_PROJATIV"), (QStringList{"2023|20001|MANUTENCAO|02|E|3"}));
    // The expense items already loaded are kept, not doubled.
    EXPECT_EQ(tabelaInteira(db(), "QORVA_RUBRICA").size(), 2);
}

TEST_F(Auxiliares, AFailedFileIsToldAtOnceLeavesItsTableAndTheNextFilesStillLoad)
{
    gravaTodos();
    // Another entity's organs; a unit file whose third record is cut short;
    // a function file that is not there.
    grava("ORGAO.TXT", arquivo(arquivosValidos()[0].registros, cabecalho(QStringLiteral("11222333000144"))));
    // This is a copy, so cutting a record here does not alter the static list the other tests use.
    QStringList unidades = arquivosValidos()[1].registros;
    // A full unit record has 104 characters (8, 80, 2 and 14), so 60 ends inside the name. The two
    // records before it are good and the trailer still says three; the unchanged table checked
    // below proves that those two are not kept either.
    unidades[2] = unidades[2].left(60);
    grava("UNIORCAM.TXT", arquivo(unidades));
    QFile::remove(pasta.filePath("FUNCAO.TXT"));
    // A unit and a function typed by hand.
    insere(db(), "QORVA_UNIORCAM",
           {{"UNIANO", n(2024)},
            {"UNICOD", t("09")},
            {"UNICODORC", t("01")},
            {"UNINOME", t("DIGITADA")},
            {"UNIINDENT", t("01")},
            {"UNICNPJ", t(kCnpj)},
            {"UNITIPO", t("E")},
            {"UNICODENTGRP", n(3)}});
    insere(db(), "QORVA_SUBFUNCAO",
           {{"SUBFUNCANO", n(2023)},
            {"SUBFUNCCOD", t("122")},
            {"SUBFUNCNOME", t("NOME DIGITADO")},
            {"SUBFUNCTIPO", t("E")},
            {"SUBFUNCENTGRP", n(3)}});
    // Taken after the hand-typed rows went in, so they are part of the state that the failed files
    // must leave behind.
    const auto antes = todas();

    const ResultadoAuxiliares r = CarregaArquivosAuxiliares(db(), pedido);
    EXPECT_FALSE(r.ok);
    const QString caminhoOrgao = QDir::toNativeSeparators(pasta.filePath("ORGAO.TXT"));
    const QString msgOrgao = "Verifique o arquivo : " + caminhoOrgao + CR + CR +
                             "pois o mesmo não pertence ao CNPJ selecionado" + CR + CR +
                             "CNPJ do arquivo : 11222333000144" + CR + "CNPJ da empresa selecionada : " + kCnpj;
    const QString msgFuncao = QStringLiteral("Arquivo ") + QDir::toNativeSeparators(pasta.path()) + QDir::separator() +
                              "FUNCAO.TXT não encontrado no diretório especificado";
    // Failed files get an entry too, so the indexes follow the load order: 0 is ORGAO.TXT, 1 is
    // UNIORCAM.TXT and 2 is FUNCAO.TXT.
    ASSERT_EQ(r.arquivos.size(), 7u);
    EXPECT_EQ(r.arquivos[0].second.mensagem, msgOrgao);
    EXPECT_FALSE(r.arquivos[1].second.ok);
    EXPECT_EQ(r.arquivos[2].second.mensagem, msgFuncao);
    for (std::size_t i = 3; i < 7; ++i)
        EXPECT_TRUE(r.arquivos[i].second.ok) << r.arquivos[i].first.toStdString();
    // Each failure was shown as it happened; the answer carries the last one.
    const QStringList vistos = avisos();
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[0], msgOrgao);
    EXPECT_EQ(vistos[1], r.arquivos[1].second.mensagem);
    EXPECT_EQ(vistos[2], msgFuncao);
    EXPECT_EQ(r.mensagem, msgFuncao);

    // The failed files' tables are as they were; the others loaded.
    for (const char *t : {"QORVA_ORGAO", "QORVA_UNIORCAM", "QORVA_FUNCAO"})
        EXPECT_EQ(tabelaInteira(db(), t), antes.at(t)) << t;
    // The hand-typed subfunction keeps its name.
    EXPECT_EQ(tabelaInteira(db(), "QORVA_SUBFUNCAO"), (QStringList{"2023|122|NOME DIGITADO|E|3"}));
    EXPECT_EQ(tabelaInteira(db(), "QORVA_PROGRAMA"), (QStringList{"2023|0001|GESTAO|E|3"}));
    EXPECT_EQ(tabelaInteira(db(), "QORVA_RUBRICA").size(), 2);
}

TEST_F(Auxiliares, AnOrganFileOfAnotherEntityFailsAloneAndTheAnswerCarriesItsMessage)
{
    gravaTodos();
    grava("ORGAO.TXT", arquivo(arquivosValidos()[0].registros, cabecalho(QStringLiteral("11222333000144"))));
    // UNIORCAM is ticked first but loads second. Its success must not wipe out the earlier ORGAO
    // failure, which stays as the final message.
    pedido.itens = QStringList{"UNIORCAM", "ORGAO"};
    const auto antes = todas();

    const ResultadoAuxiliares r = CarregaArquivosAuxiliares(db(), pedido);
    const QString msgOrgao = "Verifique o arquivo : " + QDir::toNativeSeparators(pasta.filePath("ORGAO.TXT")) + CR +
                             CR + "pois o mesmo não pertence ao CNPJ selecionado" + CR + CR +
                             "CNPJ do arquivo : 11222333000144" + CR + "CNPJ da empresa selecionada : " + kCnpj;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, msgOrgao);
    EXPECT_EQ(avisos(), QStringList{msgOrgao});
    EXPECT_EQ(tabelaInteira(db(), "QORVA_ORGAO"), antes.at("QORVA_ORGAO"));
    EXPECT_EQ(tabelaInteira(db(), "QORVA_UNIORCAM"),
              (QStringList{"2023|01|01|GABINETE|01|11222333000144|E|3", "2023|02|01|OBRAS|01|11222333000144|E|3",
                           "2023|02|02|FUNDO DE SAUDE|04|55666777000188|E|3"}));
}

// Records every table it is handed, in call order. The rows are moved in and the scope is copied,
// so both can be examined after the call has returned.
class Destino : public DestinoAuxiliares {
public:
    void tabelaAberta(TabelaCodigo t, const Escopo &e, std::vector<LinhaCodigo> linhas) override
    {
        vistas.push_back({t, e, std::move(linhas)});
    }
    struct Vista {
        TabelaCodigo t;
        Escopo escopo;
        std::vector<LinhaCodigo> linhas;
    };
    std::vector<Vista> vistas;
};

TEST(AbreAuxiliares, EveryTableOfTheScopeIsHandedOverInItsOrder)
{
    BaseDeTeste tdb;
    // Inserted in descending order, so finding 0001 first later on shows that the rows come sorted
    // and not as they were stored.
    for (const char *cod : {"0002", "0001"})
        insere(tdb.db(), "QORVA_PROGRAMA",
               {{"PROGANO", n(2023)},
                {"PROGCOD", t(cod)},
                {"PROGNOME", t("P")},
                {"PROGTIPO", t("E")},
                {"PROGCODENTGRP", n(5)}});
    // The same code for a group and for another entity.
    insere(tdb.db(), "QORVA_FUNCAO",
           {{"FUNCANO", n(2023)},
            {"FUNCCOD", t("04")},
            {"FUNCNOME", t("F")},
            {"FUNCTIPO", t("G")},
            {"FUNCCODENTGRP", n(5)}});
    insere(tdb.db(), "QORVA_FUNCAO",
           {{"FUNCANO", n(2023)},
            {"FUNCCOD", t("04")},
            {"FUNCNOME", t("F")},
            {"FUNCTIPO", t("E")},
            {"FUNCCODENTGRP", n(6)}});
    PedidoPAD p;
    p.gerarPor = TipoEscopo::Entidade;
    // The blanks around the number must be ignored: the scope handed over is entity 5.
    p.empresa = QStringLiteral(" 5 ");
    Destino d;
    ASSERT_TRUE(AbreArquivosAuxiliares(tdb.db(), p, d));
    ASSERT_EQ(d.vistas.size(), 7u);
    const TabelaCodigo ordem[] = {TabelaCodigo::Funcao,   TabelaCodigo::Orgao,   TabelaCodigo::Programa,
                                  TabelaCodigo::ProjAtiv, TabelaCodigo::Rubrica, TabelaCodigo::SubFuncao,
                                  TabelaCodigo::UnidOrcam};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(d.vistas[i].t, ordem[i]);
        EXPECT_EQ(d.vistas[i].escopo, (Escopo{TipoEscopo::Entidade, 5}));
        // QORVA_FUNCAO has two rows, yet none is expected: one has number 5 but type G, the other
        // type E but number 6. Both parts of the scope have to match.
        EXPECT_EQ(d.vistas[i].linhas.size(), ordem[i] == TabelaCodigo::Programa ? 2u : 0u);
    }
    EXPECT_EQ(d.vistas[2].linhas[0].value("PROGCOD"), QStringLiteral("0001"));

    // No scope: nothing is read.
    Destino vazio;
    p.empresa.clear();
    EXPECT_FALSE(AbreArquivosAuxiliares(tdb.db(), p, vazio));
    EXPECT_TRUE(vazio.vistas.empty());

    // A table that cannot be read: false, the tables before it were handed over.
    tdb.db().fecha();
    {
        // The right is withdrawn through a second connection with its own login, while the test's
        // connection is closed. That one is then opened again and finds a single table it may not
        // read.
        db::Conexao dono;
        dono.abre(tdb.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa(QStringLiteral("REVOKE ALL ON QORVA_RUBRICA FROM USER AYJPKCV5"));
    }
    tdb.db().abre(tdb.caminho());
    Destino parcial;
    p.empresa = QStringLiteral("5");
    EXPECT_FALSE(AbreArquivosAuxiliares(tdb.db(), p, parcial));
    // Funcao, Orgao, Programa and ProjAtiv come before Rubrica, which makes four; the reading
    // stops there and SubFuncao and UnidOrcam are not handed over.
    EXPECT_EQ(parcial.vistas.size(), 4u);
}

} // namespace
