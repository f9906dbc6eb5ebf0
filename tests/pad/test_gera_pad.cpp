/*
 * Runs the PAD export against a test database and checks which files it writes, in what order,
 * with what outcome, and what it corrects in the tables. One fixture registers simple generators
 * whose record counts and findings a test can set through shared fields before a run, and its
 * observer can ask the exporter to stop. The other fixture runs a single small file to look at the
 * corrections of entities and deductions. In both, a request passes through valida, the context it
 * yields goes to GERA_PAD, and the results are read back from the status list, the folder or the
 * tables.
 */
#include "BaseDados.h"
#include "GeraPAD.h"
#include "PastaDaSuite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using exportacao::Desfecho;
using exportacao::EstadoArquivo;

namespace {

// Stops where the test asks and counts what the run shows.
struct Observador : exportacao::ObservadorExportacao {
    // Set after construction, because the exporter takes the observer's address in its own
    // constructor. It must be set again whenever the exporter is replaced, or a stop would go to a
    // destroyed object.
    ExportacaoPAD *exp = nullptr;
    // Zero means no stop by count: concluidos is raised before the comparison, so the first value
    // compared is 1.
    int pararAposArquivos = 0;
    bool pararAntes = false;
    // Nothing here sets this back to zero, so it goes on counting over later runs of the same
    // test.
    int concluidos = 0;
    QStringList legendas;
    void linhaStatus(int, const exportacao::LinhaStatus &l) override
    {
        // A line still being filled is not counted, since the && skips the increment. With a limit
        // of 3, Parar() is called while the third finished file is being reported, before a fourth
        // can begin.
        if (l.estado != EstadoArquivo::Preenchendo && ++concluidos == pararAposArquivos)
            exp->Parar();
    }
    void legenda(const QString &t) override { legendas << t; }
    void processaEventos() override
    {
        // Asks for the stop at every call, so the run sees it as soon as it first lets events
        // through.
        if (pararAntes)
            exp->Parar();
    }
};

// Holds the exporter, its observer and a registry with a generator for every item. The tests steer
// those generators through registros and comAchado and read chamados to see which items were
// called.
class GeraPADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, &obs, erros.path());
        // Closes the circle between observer and exporter; no run may start before this, as
        // Parar() goes through the pointer.
        obs.exp = exp.get();
        todos = [] {
            QStringList l;
            for (const auto &i : ItensPAD())
                l << i.nome;
            return l;
        }();
        // Stand-ins write every file of their item with one record, unless told otherwise.
        for (const auto &item : ItensPAD())
            registro.registra(item.nome, [this, item](const ContextoPAD &ctx, ServicosPAD &e) {
                // The item is captured by value because the loop variable is gone when the
                // generator runs. The fixture is captured by pointer, so registros and comAchado
                // are read at the time of the run, and a test can change them between runs.
                chamados << item.nome;
                for (const QString &arquivo : item.arquivos) {
                    ArquivoPAD a = e.abreArquivo(ctx, arquivo, item.nome + QLatin1Char(' '));
                    // An item missing from the table writes one record; an explicit 0 opens and
                    // closes its files without any.
                    const int n = registros.value(item.nome, 1);
                    a.registros(n);
                    for (int i = 0; i < n; ++i)
                        a.registro(QStringLiteral("REGISTRO %1").arg(i));
                    // The finding is added once for each file of the item, while that file is
                    // still open.
                    if (comAchado.contains(item.nome))
                        a.GravaErro(QStringLiteral("DEC_04"), item.nome, QStringLiteral("1"),
                                    QStringLiteral("errado"), QStringLiteral("corrija"));
                    a.fecha();
                }
            });
    }
    // Turns a request into the context a run needs. An empty grupo makes it a request for one
    // entity, otherwise for a group. The reasons of a refusal are reported before value() is
    // called, because a refused request carries no context.
    ContextoPAD contexto(const QString &empresa, const QString &grupo, int mes, const QStringList &itens)
    {
        PedidoPAD p;
        p.gerarPor = grupo.isEmpty() ? exportacao::TipoEscopo::Entidade : exportacao::TipoEscopo::Grupo;
        p.empresa = empresa;
        p.grupo = grupo;
        p.mes = mes;
        // Both paths lie in the temporary folder, so each test has its own output and leaves none
        // behind.
        p.raiz = saida.path();
        p.caminhoAnt = saida.path();
        p.itens = itens;
        const auto v = exp->valida(p);
        EXPECT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
        return v.contexto.value();
    }
    // File names in the order the last run listed them, so comparing with a list checks the order
    // as well as the content.
    QStringList arquivosDoStatus() const
    {
        QStringList l;
        for (const auto &s : exp->execucao().status())
            l << s.arquivo;
        return l;
    }
    // The entity must exist, as the result is dereferenced unchecked. Column 0 is CODAUDESP,
    // followed by the two lock dates.
    db::Registro entidade(int empresa)
    {
        return *dm->Conexao().primeiro(
            {QStringLiteral("SELECT CODAUDESP, TRAVA, TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?"),
            {qint64(empresa)}});
    }

    // The order of these members matters: they are destroyed in reverse. The exporter goes before
    // the observer and the data module it was built on, and the suite's database goes last.
    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    Observador obs;
    std::unique_ptr<ExportacaoPAD> exp;
    RegistroGeradoresPAD registro;
    QStringList todos, chamados;
    QHash<QString, int> registros;
    QSet<QString> comAchado;
};

// The expected files in the order of ItensPAD(), leaving out all files of the items named. An
// empty list gives the whole set.
QStringList arquivosEsperados(std::initializer_list<const char *> fora)
{
    QStringList l;
    for (const auto &item : ItensPAD()) {
        bool pula = false;
        for (const char *f : fora)
            pula = pula || item.nome == QLatin1String(f);
        if (!pula)
            l << item.arquivos;
    }
    return l;
}

} // namespace

// Compares the files of a run for each kind of scope and month. Six items are left out for entity
// 2 in March; in December BVER_ENC comes back and five stay out. Entity 1 loses only BVER_ENC in
// March.
TEST_F(GeraPADTest, ItemsRunInTheirOrderWithTheTypeTwoAndDecemberRules)
{
    // Group 9 has entity 2 as its only member, so any difference from that entity's own run comes
    // from the scope being a group.
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (9, 'SO A CAMARA')"));
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (9, 2)"));
    const struct {
        const char *empresa, *grupo;
        int mes;
        QStringList arquivos;
    } casos[] = {
        {"2", "", 3, arquivosEsperados({"BAL_REC", "RECEITA", "BVER_ENC", "CTA_OPER", "BREC_ANT", "REC_ANT"})},
        {"2", "", 12, arquivosEsperados({"BAL_REC", "RECEITA", "CTA_OPER", "BREC_ANT", "REC_ANT"})},
        {"1", "", 3, arquivosEsperados({"BVER_ENC"})},
        // A group is never of type 2, even when all its members are.
        {"", "9", 12, arquivosEsperados({})},
    };
    for (const auto &c : casos) {
        chamados.clear();
        const ContextoPAD ctx =
            contexto(QString::fromLatin1(c.empresa), QString::fromLatin1(c.grupo), c.mes, todos);
        const auto r = exp->GERA_PAD(ctx, todos, registro);
        EXPECT_EQ(r.desfecho, Desfecho::Sucesso);
        EXPECT_EQ(r.mensagem, QStringLiteral("Arquivos Gerados Com Sucesso!"));
        EXPECT_EQ(arquivosDoStatus(), c.arquivos) << c.empresa << c.grupo << c.mes;
        for (const QString &arquivo : c.arquivos)
            EXPECT_TRUE(QFile::exists(ctx.caminho(arquivo))) << arquivo.toStdString();
    }
    // Fixes the size of the sets: of 29 files in all, the six items left out take one each, which
    // leaves 23.
    EXPECT_EQ(arquivosEsperados({"BAL_REC", "RECEITA", "BVER_ENC", "CTA_OPER", "BREC_ANT", "REC_ANT"}).size(), 23);
    EXPECT_EQ(arquivosEsperados({}).size(), kMaxArquivosPAD);
    // Item names in the list the user ticked are not case-sensitive and their order does not matter.
    chamados.clear();
    // The names are given in reverse and in mixed case. EMPENHO is still called first, so the item
    // table sets the order and not the request.
    const ContextoPAD ctx = contexto("1", "", 3, {QStringLiteral("pagament"), QStringLiteral("EMPENHO")});
    exp->GERA_PAD(ctx, {QStringLiteral("pagament"), QStringLiteral("EMPENHO")}, registro);
    EXPECT_EQ(chamados, (QStringList{QStringLiteral("EMPENHO"), QStringLiteral("PAGAMENT")}));
}

TEST_F(GeraPADTest, ItemsWithoutAGeneratorAreSkipped)
{
    RegistroGeradoresPAD parcial;
    // Registered under a lower-case name and found again as LIQUIDAC, so the registry ignores case
    // too. An unknown name is refused with an exception.
    parcial.registra(QStringLiteral("liquidac"), *registro.gerador(QStringLiteral("LIQUIDAC")));
    EXPECT_THROW(parcial.registra(QStringLiteral("NAO_EXISTE"), {}), std::invalid_argument);
    const QStringList itens{QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("BVER_ENC")};
    const auto r = exp->GERA_PAD(contexto("1", "", 3, itens), itens, parcial);
    // BVER_ENC has no generator either, but an item that is not due is dropped before it could be
    // reported.
    EXPECT_EQ(r.semGerador, QStringList{QStringLiteral("EMPENHO")}); // BVER_ENC is not due in March
    // A skipped item gets no status line, not even an empty one.
    EXPECT_EQ(arquivosDoStatus(), QStringList{QStringLiteral("LIQUIDAC.txt")});
}

// Shows which outcome wins. With no records at all nothing was exported; two records in ORGAO
// alone are enough for success; one finding in DECRETO makes it an error although 5 + 1 + 2 = 8
// records were written.
TEST_F(GeraPADTest, OutcomeFollowsFindingsThenRecords)
{
    const QStringList itens{QStringLiteral("EMPENHO"), QStringLiteral("DECRETO"), QStringLiteral("ORGAO")};
    const ContextoPAD ctx = contexto("1", "", 3, itens);
    const struct {
        QHash<QString, int> registros;
        QSet<QString> comAchado;
        Desfecho desfecho;
        TipoMensagem tipo;
        QString mensagem;
    } casos[] = {
        {{{"EMPENHO", 0}, {"DECRETO", 0}, {"ORGAO", 0}}, {}, Desfecho::NadaExportado, TipoMensagem::Aviso,
         QStringLiteral("Nenhum Arquivo para Ser Exportado!")},
        {{{"EMPENHO", 0}, {"DECRETO", 0}, {"ORGAO", 2}}, {}, Desfecho::Sucesso, TipoMensagem::Informacao,
         QStringLiteral("Arquivos Gerados Com Sucesso!")},
        {{{"EMPENHO", 5}, {"DECRETO", 1}, {"ORGAO", 2}}, {"DECRETO"}, Desfecho::ComErro, TipoMensagem::Aviso,
         QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")},
    };
    for (const auto &c : casos) {
        // Must be set before the run, since the generators look both tables up while they run.
        registros = c.registros;
        comAchado = c.comAchado;
        const auto r = exp->GERA_PAD(ctx, itens, registro);
        EXPECT_EQ(r.desfecho, c.desfecho);
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // The size stays 3 on every pass, so each run starts its status list afresh. It is
        // asserted because the next check reads index 1.
        ASSERT_EQ(exp->execucao().status().size(), 3u);
        // Index 1 is DECRETO. It has no records in the first two cases, so it stays without data
        // even when the run as a whole succeeds.
        EXPECT_EQ(exp->execucao().status()[1].estado,
                  c.comAchado.isEmpty() ? EstadoArquivo::SemDados : EstadoArquivo::ComErro);
    }
    // The findings of the last run stay in the user's folder.
    QFile f(erros.filePath(QStringLiteral("LOG_ERROS_QORVA.XML")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("SEQ=\"DEC_04\""));
}

// A stop during the run and a stop before it give different outcomes, messages and traces. The
// first keeps the files already finished, the second leaves nothing.
TEST_F(GeraPADTest, StopEndsTheRunAfterTheThirdFileOrBeforeTheFirst)
{
    const ContextoPAD ctx = contexto("1", "", 3, todos);
    obs.pararAposArquivos = 3;
    const auto r = exp->GERA_PAD(ctx, todos, registro);
    EXPECT_EQ(r.desfecho, Desfecho::CanceladoUsuario);
    EXPECT_EQ(r.mensagem, QStringLiteral("Operação Cancelada pelo Usuário!"));
    EXPECT_EQ(arquivosDoStatus(),
              (QStringList{QStringLiteral("EMPENHO.txt"), QStringLiteral("LIQUIDAC.txt"),
                           QStringLiteral("PAGAMENT.txt")}));
    // The stop came while the third file was being reported as finished, so that file counts as
    // generated and not as cut short.
    EXPECT_EQ(exp->execucao().status()[2].estado, EstadoArquivo::Gerado);
    EXPECT_FALSE(QFile::exists(ctx.caminho(QStringLiteral("BAL_REC.txt"))));
    // The last caption sent is empty: a stopped run also clears its progress text.
    EXPECT_TRUE(obs.legendas.back().isEmpty());

    // A stop pressed as the run starts: no file and no database fix-up.
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = NULL"));
    chamados.clear();
    // Turns the count off, so that only the early stop can end this run.
    obs.pararAposArquivos = 0;
    obs.pararAntes = true;
    const auto cedo = exp->GERA_PAD(ctx, todos, registro);
    EXPECT_EQ(cedo.desfecho, Desfecho::Cancelado);
    EXPECT_EQ(cedo.mensagem, QStringLiteral("Operação Cancelada!"));
    EXPECT_EQ(cedo.tipo, TipoMensagem::Erro);
    EXPECT_TRUE(chamados.isEmpty());
    // The three lines of the run before are gone, although this run added none.
    EXPECT_TRUE(exp->execucao().status().empty());
    // The codes were set to null above and are still null, so the stop took effect before the
    // corrections, which would have filled them.
    EXPECT_TRUE(entidade(1).nulo(0));
}

TEST_F(GeraPADTest, AStoppedRunLeavesOnlyItsOwnFilesInTheFolder)
{
    const ContextoPAD ctx = contexto("1", "", 3, todos);
    // Last month's run left every file of the set, each with header and trailer.
    auto escreve = [&](const QString &nome) {
        QFile f(ctx.caminho(nome));
        // ASSERT returns from the lambda only, not from the test, and needs it to return void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO\r\n");
    };
    // The sort is case-sensitive and puts capitals first, which is why anotacoes.txt ends every
    // expected list.
    auto pasta = [&] {
        QStringList l = QDir(ctx.pastaSaida).entryList(QDir::Files);
        l.sort();
        return l;
    };
    QStringList todosOsArquivos;
    for (const auto &item : ItensPAD())
        todosOsArquivos << item.arquivos;
    ASSERT_EQ(todosOsArquivos.size(), 29);
    for (const QString &a : todosOsArquivos)
        escreve(a);
    // Not a file of any item: the user's own.
    escreve(QStringLiteral("anotacoes.txt"));

    obs.pararAposArquivos = 3;
    EXPECT_EQ(exp->GERA_PAD(ctx, todos, registro).desfecho, Desfecho::CanceladoUsuario);
    // Of the 29 old files, 26 are gone although the run never reached them: the old files of the
    // ticked items do not outlive a stopped run.
    EXPECT_EQ(pasta(), (QStringList{"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt", "anotacoes.txt"}));
    for (const char *a : {"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt"}) {
        QFile f(ctx.caminho(QLatin1String(a)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("ANTIGO")) << a;
    }

    // Files of items not ticked stay: they are not part of this run's set.
    escreve(QStringLiteral("CREDOR.TXT"));
    // Both files were removed by the run above and are put back here. RECEITA is ticked in the
    // next run and CREDOR is not.
    escreve(QStringLiteral("RECEITA.txt"));
    obs.pararAposArquivos = 0;
    const QStringList dois{QStringLiteral("EMPENHO"), QStringLiteral("RECEITA")};
    exp->GERA_PAD(contexto("1", "", 3, dois), dois, registro);
    EXPECT_EQ(pasta(), (QStringList{"CREDOR.TXT", "EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt", "RECEITA.txt",
                                    "anotacoes.txt"}));
}

namespace {

// Metadata changes need the database owner.
void ddl(test::PastaDaSuite &suite, const QString &sql)
{
    // A connection of its own for each statement, apart from the one the exporter works with.
    db::Conexao d;
    d.abre(suite.caminhoDaBase(2024), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    d.executa(sql);
}

// Entities with lock dates, audit codes to fill and an incorporated entity,
// and deduction revenues with and without their court code.
void preparaCorrecoes(test::PastaDaSuite &suite, const QString &gatilho)
{
    // The rows are changed before the trigger exists, because a strict condition in gatilho would
    // refuse these updates too.
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-02-29', TRAVADIARIO = '2024-01-31' "
                                    "WHERE EMPRESA = 1"));
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = '2024-03-15' WHERE EMPRESA = 2"));
    // Entity 3 is marked as incorporated and already has code 33, which differs from its number,
    // so an overwrite would show.
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, INCORPORADO, CODAUDESP, TRAVA) "
                                    "VALUES (3, 'INCORPORADA', 8, 'S', 33, '2023-12-31')"));
    suite.executa(2024, QStringLiteral("INSERT INTO RECORC_DEDUCOES (CODIGO, FICHA, CODRE, COD_TCE) VALUES "
                                    "(1, 1, '1.1.1.2.50.0.1', NULL)"));
    suite.executa(2024, QStringLiteral("INSERT INTO RECORC_DEDUCOES (CODIGO, FICHA, CODRE, COD_TCE) VALUES "
                                    "(2, 2, '1.7.2', '777')"));
    // The exception has to exist before the trigger that names it, and the account that updates
    // the table needs the right to use it.
    ddl(suite, QStringLiteral("CREATE EXCEPTION E_TRAVADA 'Entidade travada'"));
    ddl(suite, QStringLiteral("GRANT USAGE ON EXCEPTION E_TRAVADA TO USER AYJPKCV5"));
    // The text of gatilho goes into the IF as it is, so it must be a condition on the OLD and NEW
    // rows that the trigger language accepts.
    ddl(suite, QStringLiteral("CREATE TRIGGER TABEMPRESA_TESTE FOR TABEMPRESA BEFORE UPDATE AS BEGIN IF (") + gatilho +
                   QStringLiteral(") THEN EXCEPTION E_TRAVADA; END"));
}

} // namespace

// Makes one run of a single file and compares the entity and deduction tables before and after it.
// Unlike the other fixture, it leaves the data module to each test, which creates it after the
// tables and the trigger are ready.
class CorrecoesPAD : public ::testing::Test {
protected:
    struct Estado {
        db::Valor codaudesp, trava, travaDiario;
        // Compares all three columns, so two whole maps from estado() can be compared with one
        // check.
        bool operator==(const Estado &) const = default;
    };
    std::map<int, Estado> estado(Tdm &dm)
    {
        std::map<int, Estado> m;
        for (const auto &r : dm.Conexao().consulta(
                 QStringLiteral("SELECT EMPRESA, CODAUDESP, TRAVA, TRAVADIARIO FROM TABEMPRESA ORDER BY 1")))
            m[static_cast<int>(r.inteiro(0))] = {r.valor(1), r.valor(2), r.valor(3)};
        return m;
    }
    // Runs EMPENHO for entity 1 in March, without an observer. The exporter lives only within this
    // call, so the findings are copied to achados before it goes.
    ResultadoPAD roda(Tdm &dm)
    {
        ExportacaoPAD exp(dm, nullptr, erros.path());
        PedidoPAD p;
        p.empresa = QStringLiteral("1");
        p.mes = 3;
        p.raiz = saida.path();
        p.itens = {QStringLiteral("EMPENHO")};
        const auto v = exp.valida(p);
        EXPECT_FALSE(v.recusado);
        RegistroGeradoresPAD r;
        r.registra(QStringLiteral("EMPENHO"), [&](const ContextoPAD &ctx, ServicosPAD &e) {
            // Tells a test that the run got past the corrections and reached the generator.
            gerou = true;
            ArquivoPAD a = e.abreArquivo(ctx, QStringLiteral("EMPENHO.txt"), QStringLiteral("1.1. EMPENHO "));
            a.registro(QStringLiteral("X"));
            a.fecha();
        });
        auto resultado = exp.GERA_PAD(v.contexto.value(), p.itens, r);
        achados = exp.execucao().erros().achados();
        return resultado;
    }
    QStringList deducoes(Tdm &dm)
    {
        QStringList l;
        for (const auto &r : dm.Conexao().consulta(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES ORDER BY CODIGO")))
            l << r.texto(0);
        return l;
    }
    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    bool gerou = false;
    std::vector<exportacao::Achado> achados;
};

TEST_F(CorrecoesPAD, AuditCodesAreFilledWithTheLocksLiftedAndPutBack)
{
    // As the suite does, a locked entity refuses a change of its audit code.
    preparaCorrecoes(suite, QStringLiteral("NEW.CODAUDESP IS DISTINCT FROM OLD.CODAUDESP AND "
                                           "(OLD.TRAVA IS NOT NULL OR OLD.TRAVADIARIO IS NOT NULL)"));
    Tdm dm;
    // Not const, because operator[] is used on it further down.
    auto antes = estado(dm);
    const auto r = roda(dm);
    EXPECT_EQ(r.desfecho, Desfecho::Sucesso);
    EXPECT_TRUE(achados.empty()) << (achados.empty() ? std::string() : achados[0].ERRO.toStdString());
    auto depois = estado(dm);
    // Each code is filled with the entity's own number, and entity 2 gets one although the request
    // names only entity 1.
    EXPECT_EQ(depois[1].codaudesp, db::Valor(qint64(1)));
    EXPECT_EQ(depois[2].codaudesp, db::Valor(qint64(2)));
    // Entity 1 has both dates and entity 2 only TRAVADIARIO. The trigger refuses a new code while
    // either is set, so the codes above prove the locks were lifted, and this proves the same
    // dates came back.
    for (auto &[empresa, e] : antes) {
        EXPECT_EQ(depois[empresa].trava, e.trava) << empresa;
        EXPECT_EQ(depois[empresa].travaDiario, e.travaDiario) << empresa;
    }
    EXPECT_EQ(depois[3], antes[3]);
    // The missing code is CODRE with a 9 put in front: 1.1.1.2.50.0.1 becomes 91.1.1.2.50.0.1. A
    // code already there, 777, is kept.
    EXPECT_EQ(deducoes(dm), (QStringList{QStringLiteral("91.1.1.2.50.0.1"), QStringLiteral("777")}));
}

TEST_F(CorrecoesPAD, AFailedUpdateIsRolledBackAndListedAndTheRunGoesOn)
{
    // Refuses every change of the code, locked or not, so lifting the locks does not help here.
    preparaCorrecoes(suite, QStringLiteral("NEW.CODAUDESP IS DISTINCT FROM OLD.CODAUDESP"));
    Tdm dm;
    const auto antes = estado(dm);
    const auto r = roda(dm);
    EXPECT_TRUE(gerou);
    EXPECT_EQ(r.desfecho, Desfecho::ComErro);
    // The lock dates are compared as well: a failed fill must not leave the entities unlocked.
    EXPECT_EQ(estado(dm), antes);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].TIPO, QStringLiteral("TABEMPRESA"));
    EXPECT_EQ(achados[0].ID, QStringLiteral("CODAUDESP"));
    EXPECT_TRUE(achados[0].ERRO.startsWith(
        QStringLiteral("Não foi possível preencher o código de auditoria (CODAUDESP) das entidades: ")));
    // The database's own message follows the fixed text, so the user can see the cause.
    EXPECT_TRUE(achados[0].ERRO.contains(QStringLiteral("Entidade travada"))) << achados[0].ERRO.toStdString();
    // The deduction codes were filled before and stay.
    EXPECT_EQ(deducoes(dm).first(), QStringLiteral("91.1.1.2.50.0.1"));
}

TEST_F(CorrecoesPAD, NothingToFillTouchesNoEntity)
{
    // Any change of an entity fails, so a run that tries one shows a finding.
    preparaCorrecoes(suite, QStringLiteral("1 = 1"));
    suite.executa(2024, QStringLiteral("DELETE FROM RECORC_DEDUCOES WHERE COD_TCE IS NULL"));
    // The trigger would refuse the test's own update below, so it is switched off while the
    // missing codes are filled and on again before the run.
    ddl(suite, QStringLiteral("ALTER TRIGGER TABEMPRESA_TESTE INACTIVE"));
    suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = EMPRESA WHERE CODAUDESP IS NULL"));
    ddl(suite, QStringLiteral("ALTER TRIGGER TABEMPRESA_TESTE ACTIVE"));
    Tdm dm;
    const auto antes = estado(dm);
    const auto r = roda(dm);
    EXPECT_EQ(r.desfecho, Desfecho::Sucesso);
    EXPECT_TRUE(achados.empty());
    EXPECT_EQ(estado(dm), antes);
}

// A statement that fails in the middle of a file (here the function table
// the account may no longer read, after the file's header and the module's
// own code rows): the error goes on to its handler and the file is not left
// with its header only; the file before it stays whole.
TEST_F(GeraPADTest, AStatementFailingMidFileLeavesNoUnfinishedFile)
{
    ddl(suite, QStringLiteral("REVOKE ALL ON TABFUNCAO FROM USER AYJPKCV5"));
    // A connection opened after the change.
    exp.reset();
    // The old exporter was dropped first because it was built on the old data module, which this
    // assignment destroys.
    dm = std::make_unique<Tdm>();
    exp = std::make_unique<ExportacaoPAD>(*dm, &obs, erros.path());
    // The observer still points at the exporter destroyed above.
    obs.exp = exp.get();
    const QStringList itens{QStringLiteral("ORGAO"), QStringLiteral("FUNCAO")};
    const ContextoPAD ctx = contexto("1", "", 12, itens);
    // Uses the real generators, since the failure has to come from a statement inside one of them.
    // ORGAO comes first and completes; FUNCAO then fails.
    EXPECT_THROW(exp->GERA_PAD(ctx, itens, RegistroGeradoresPAD::padrao()), db::ErroBanco);
    EXPECT_EQ(QDir(ctx.pastaSaida).entryList(QDir::Files), QStringList{QStringLiteral("ORGAO.TXT")});
    QFile orgao(ctx.caminho(QStringLiteral("ORGAO.TXT")));
    ASSERT_TRUE(orgao.open(QIODevice::ReadOnly));
    // The trailer shows that the first file was closed properly before the error.
    EXPECT_TRUE(orgao.readAll().contains("FINALIZADOR"));
    ASSERT_EQ(exp->execucao().status().size(), 2u);
    EXPECT_EQ(exp->execucao().status()[1].arquivo, QStringLiteral("FUNCAO.TXT"));
    // The failed file keeps its status line, marked as a write failure, although it is no longer
    // in the folder.
    EXPECT_EQ(exp->execucao().status()[1].estado, EstadoArquivo::FalhaGravacao);
}

// Follows one request through changes of the year stored in CADCLI, to show that valida reads it
// at each call and keeps no earlier value.
TEST_F(GeraPADTest, AContextIsMadeOnlyForAnAcceptedRequestWithTheYearReadAgain)
{
    PedidoPAD p;
    p.empresa = QStringLiteral("1");
    p.mes = 3;
    p.raiz = saida.path();
    p.itens = {QStringLiteral("EMPENHO")};

    const auto aceito = exp->valida(p);
    ASSERT_FALSE(aceito.recusado) << aceito.mErro.join('\n').toStdString();
    ASSERT_TRUE(aceito.contexto);
    const ContextoPAD &c = *aceito.contexto;
    EXPECT_EQ(c.ano, 2024);
    EXPECT_EQ(c.mes, 3);
    EXPECT_EQ(c.DtIni, QDate(2024, 3, 1));
    EXPECT_EQ(c.DtFim, QDate(2024, 3, 31));
    EXPECT_EQ(c.TipoEntidade(), QStringLiteral("E"));
    EXPECT_EQ(c.CodGrpEnt(), 1);
    // The folder is built from the year, the two-digit month and the entity: 2024, 03 and 1 give
    // 2024_MES_03/UG_1.
    EXPECT_EQ(c.pastaSaida, saida.path() + QStringLiteral("/2024_MES_03/UG_1"));

    // The run reads the scope's type again: only the type changes.
    const ContextoPAD tipo2 = c.comTipoEntidade(2);
    EXPECT_EQ(tipo2.TIPO_ENTIDADE, 2);
    EXPECT_EQ(tipo2.DtFim, c.DtFim);
    EXPECT_EQ(tipo2.pastaSaida, c.pastaSaida);
    EXPECT_EQ(tipo2.CNPJ, c.CNPJ);

    // Another user changes the year: the next request takes it.
    dm->Conexao().executa(QStringLiteral("UPDATE CADCLI SET MEXER = '2023'"));
    const auto outroAno = exp->valida(p);
    ASSERT_TRUE(outroAno.contexto) << outroAno.mErro.join('\n').toStdString();
    EXPECT_EQ(outroAno.contexto->ano, 2023);
    EXPECT_EQ(outroAno.contexto->DtFim, QDate(2023, 3, 31));
    EXPECT_EQ(exp->exercicio(), 2023);
    // The period follows the new year too: February ends on the 28th in 2023, where 2024 would
    // give the 29th.
    EXPECT_EQ(exp->periodoDoMes(2), (std::pair{QDate(2023, 2, 1), QDate(2023, 2, 28)}));

    // Refusals make no context: a year that is none, then no month.
    dm->Conexao().executa(QStringLiteral("UPDATE CADCLI SET MEXER = '23'"));
    const auto semAno = exp->valida(p);
    EXPECT_TRUE(semAno.recusado);
    EXPECT_FALSE(semAno.contexto);
    EXPECT_TRUE(semAno.mErro.contains(QStringLiteral("O Exercício (23) não é Válido!")));
    EXPECT_FALSE(exp->periodoDoMes(2));
    // A valid year is put back, so that month 0 is the only reason left for the next refusal.
    dm->Conexao().executa(QStringLiteral("UPDATE CADCLI SET MEXER = '2024'"));
    p.mes = 0;
    const auto semMes = exp->valida(p);
    EXPECT_TRUE(semMes.recusado);
    EXPECT_FALSE(semMes.contexto);
}
