/*
 * Tests what happens to procurements and contracts once they count as sent to the court, and the
 * register of measurement units with the court's codes. A fixture fills the 2024 database by plain
 * SQL, then MarcaEnviados or a whole export run sets the sent flags and dates. SelecaoLicit lists,
 * searches, clicks and unlocks the rows, and CadastroMaterial filters and saves units. Results are
 * mostly read back through direct queries, so both the object's state and the stored row are
 * checked. Rows are addressed by their position in the list last read, so each test depends on the
 * order of that list. Tests of failure install a trigger that raises an exception, to prove that
 * nothing is half saved.
 */
#include "Enviados.h"
#include "FixtureLicitaCon.h"
#include "UnidadesMedida.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// Procurements and contracts of two entities with their events, over the
// minimal municipality (entity 1 the executive, entity 2 the council).
class EnviadosTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        criaModulo();
    }
    void exec(const QString &sql, const db::Valores &p = {}) { suite.executa(2024, sql, p); }
    // Statements only the database's owner may run (a trigger that refuses).
    void execDono(const QStringList &sqls)
    {
        // Opened anew for each call, apart from the connection the module under test uses. The
        // triggers it creates then fire on that other connection's updates.
        db::Conexao dono;
        dono.abre(suite.caminhoDaBase(2024), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        for (const QString &sql : sqls)
            dono.executa(sql);
    }
    // A procurement: CADLIC NUMLIC = n, CADLICITACAO NLICITACAO = 100 + n.
    void licitacao(int n, int empresa, const QString &proclic, const QString &comp = QStringLiteral("3"),
                   const db::Valor &enviou = db::Nulo{}, const db::Valor &dtEnvio = db::Nulo{},
                   const QString &discr = QStringLiteral("AQUISIÇÃO DE MATERIAL"))
    {
        // The values follow from n so that searches can tell rows apart: n = 1 gets NUMPRO '1',
        // PROCESSO 'P1' and REGISTROPRECO 'S', while n = 2 gets '2', 'P2' and 'N'. The modality
        // starts as PE01 and the process year as 2024 in every row.
        exec(QStringLiteral("INSERT INTO CADLIC (NUMLIC, NUMPRO, EMPRESA, PROCLIC, COMP, DISCR, MODLIC, PROCESSO, "
                            "PROCESSO_ANO, REGISTROPRECO, ENVIOTCE) VALUES (?, ?, ?, ?, ?, ?, 'PE01', ?, '2024', ?, ?)"),
             {qint64(n), QString::number(n), qint64(empresa), proclic, comp, discr, QStringLiteral("P%1").arg(n),
              n % 2 ? QStringLiteral("S") : QStringLiteral("N"), enviou});
        // The same flag goes to both tables, but the date only to this one. A test that needs the
        // date in CADLIC as well sets it with its own UPDATE. The CADLIC column of this table is
        // left null, so an 'S' found there later was written by the code under test.
        exec(QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA, PROCLIC, ENVIOU_TCE, DTENVIO_TCE) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {qint64(100 + n), qint64(n), qint64(empresa), proclic, enviou, dtEnvio});
    }
    // Every contract points to process 000001/24 and is worth 1500.25, so a search by process
    // cannot separate two contracts made here.
    void contrato(const QString &codigo, int empresa, const db::Valor &enviou = db::Nulo{},
                  const db::Valor &dtEnvio = db::Nulo{}, const QString &objeto = QStringLiteral("LOCAÇÃO DE IMÓVEL"))
    {
        exec(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, EMPRESA, ENVIOU_TCE, DTENVIO_TCE, PROCLIC, OBJETO, VALCON) "
                            "VALUES (?, ?, ?, ?, '000001/24', ?, 1500.25)"),
             {codigo, qint64(empresa), enviou, dtEnvio, objeto});
    }
    // For a procurement, numlic must be the NLICITACAO key, which is 100 + n, and not the NUMLIC
    // of CADLIC: the events of procurement 1 carry 101. A contract's event leaves it null and
    // gives the contract's code instead.
    void evento(const QString &tipo, const db::Valor &numlic, const db::Valor &contrato, const QString &tipoEvento,
                const QDate &data)
    {
        exec(QStringLiteral("INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, CONTRATO, TIPO_EVENTO, DT_EVENTO) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {qint64(++eventos), tipo, numlic, contrato, tipoEvento, data});
    }
    // For queries sure to return a row: the first one is dereferenced without a check. Further
    // rows are ignored.
    db::Registro linha(const QString &sql, const db::Valores &p = {}) { return *dm->Conexao().primeiro({sql, p}); }
    // Sets the end date used by the marking tests, 31/03/2024, and the entity. It comes before
    // contexto() is handed to MarcaEnviados or to a run.
    void prepara(const QString &empresa)
    {
        valida(pedido(QStringLiteral("31/03/2024"), empresa));
    }

    // Source of the CODEVENTO keys. gtest builds a new fixture object for each test, so the
    // numbering restarts at 1 every time.
    int eventos = 0;
};

// Keeps the order of the selection's list, so a comparison checks the sorting as well as the
// content. Position i here is the index that licitacao(i) and desbloqueiaLicitacao(i) take.
QStringList procs(const SelecaoLicit &s)
{
    QStringList l;
    for (int i = 0; i < s.totalLicitacoes(); ++i)
        l << s.licitacao(i).linha.texto(QStringLiteral("PROCLIC"));
    return l;
}

QStringList codigos(const SelecaoLicit &s)
{
    QStringList l;
    for (int i = 0; i < s.totalContratos(); ++i)
        l << s.contrato(i).linha.texto(QStringLiteral("CODIGO"));
    return l;
}

} // namespace

TEST_F(EnviadosTest, RunMarksWhatReachedAClosingEventByTheEndDate)
{
    // The run ends on 31/03/2024, so the first date falls within it and the second five days after
    // it.
    const QDate marco(2024, 3, 10), abril(2024, 4, 5);
    licitacao(1, 1, QStringLiteral("000001/24"));                 // closed in March: marked
    licitacao(2, 1, QStringLiteral("000002/24"));                 // closed after the end date
    licitacao(3, 1, QStringLiteral("000003/24"));                 // an event that does not close
    licitacao(4, 2, QStringLiteral("000004/24"));                 // another entity
    // Its event of 10 March would qualify it like the first one. Only the mark and date it already
    // has keep it from being written again.
    licitacao(5, 1, QStringLiteral("000005/24"), QStringLiteral("3"), QStringLiteral("X"), QDate(2024, 2, 1));
    evento("L", qint64(101), db::Nulo{}, "ENC", marco);
    evento("L", qint64(102), db::Nulo{}, "REO", abril);
    evento("L", qint64(103), db::Nulo{}, "ABE", marco);
    evento("L", qint64(104), db::Nulo{}, "ANO", marco);
    evento("L", qint64(105), db::Nulo{}, "EFI", marco);
    contrato(QStringLiteral("0001/24"), 1); // an amendment closes it, listed by no file of the run
    contrato(QStringLiteral("0002/24"), 1);
    contrato(QStringLiteral("0003/24"), 2);
    evento("C", db::Nulo{}, QStringLiteral("0001/24"), "ADC", marco);
    evento("C", db::Nulo{}, QStringLiteral("0002/24"), "CON", abril);
    evento("C", db::Nulo{}, QStringLiteral("0003/24"), "CON", marco);

    prepara(QStringLiteral("1"));
    MarcaEnviados(contexto(), dm->Conexao());

    // Sorted by key, so l[0] is procurement 1 (key 101) and l[4] is procurement 5 (key 105).
    const auto l = dm->Conexao().consulta(
        QStringLiteral("SELECT NLICITACAO, ENVIOU_TCE, DTENVIO_TCE, CADLIC FROM CADLICITACAO ORDER BY 1"));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].texto(1), "S");
    // The date stored is the run's end date, not the event's 10 March.
    EXPECT_EQ(l[0].data(2), QDate(2024, 3, 31));
    EXPECT_EQ(l[0].texto(3), "S");
    // Each of the three fails one condition alone: the event's date, the kind of event, and the
    // entity.
    for (int i : {1, 2, 3})
        EXPECT_TRUE(l[static_cast<std::size_t>(i)].nulo(1)) << i;
    // Already dated: keeps its mark and date.
    EXPECT_EQ(l[4].texto(1), "X");
    EXPECT_EQ(l[4].data(2), QDate(2024, 2, 1));

    const auto c = dm->Conexao().consulta(QStringLiteral("SELECT CODIGO, ENVIOU_TCE, DTENVIO_TCE FROM CONTRATOS ORDER BY 1"));
    EXPECT_EQ(c[0].texto(1), "S");
    EXPECT_EQ(c[0].data(2), QDate(2024, 3, 31));
    EXPECT_TRUE(c[1].nulo(1));
    EXPECT_TRUE(c[2].nulo(1));

    // Unlocked, the next run with the same end date marks it again.
    SelecaoLicit s(dm->Conexao());
    // The list takes the scope of the run itself, so it covers the same entity that was marked.
    s._empresa = contexto().FILTRO_EMPRESA;
    s.AbreTabela_SelecaoLicit();
    // Procurement 5 is missing although it has a send date: its flag is 'X', and the list holds
    // only 'S'. Index 0 is therefore procurement 1.
    ASSERT_EQ(procs(s), QStringList{"000001/24"});
    ASSERT_TRUE(s.desbloqueiaLicitacao(0)) << s.MsgErro.toStdString();
    EXPECT_TRUE(linha(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 101")).nulo(0));
    // Unlocking cleared the flag and the date, which makes the row eligible again. Its closing
    // event was left in place, so no new one is needed.
    MarcaEnviados(contexto(), dm->Conexao());
    const auto again = linha(QStringLiteral("SELECT ENVIOU_TCE, DTENVIO_TCE FROM CADLICITACAO WHERE NLICITACAO = 101"));
    EXPECT_EQ(again.texto(0), "S");
    EXPECT_EQ(again.data(1), QDate(2024, 3, 31));
}

TEST_F(EnviadosTest, BothSentFlagUpdatesCommitTogetherOrNotAtAll)
{
    licitacao(1, 1, QStringLiteral("000001/24"));
    contrato(QStringLiteral("0001/24"), 1);
    evento("L", qint64(101), db::Nulo{}, "ENC", QDate(2024, 3, 10));
    evento("C", db::Nulo{}, QStringLiteral("0001/24"), "CON", QDate(2024, 3, 10));
    // The contracts' update fails after the procurements' one has run.
    execDono({QStringLiteral("CREATE EXCEPTION E_ENVIO 'Contrato bloqueado'"),
              QStringLiteral("GRANT USAGE ON EXCEPTION E_ENVIO TO USER AYJPKCV5"),
              QStringLiteral("CREATE TRIGGER CONTRATOS_TESTE FOR CONTRATOS BEFORE UPDATE AS BEGIN "
                             "EXCEPTION E_ENVIO; END")});
    // The two tables are not joined: each condition picks a single row by key, so their product is
    // one row with all five columns.
    auto flags = [&] {
        return linha(QStringLiteral("SELECT l.ENVIOU_TCE, l.DTENVIO_TCE, l.CADLIC, c.ENVIOU_TCE, c.DTENVIO_TCE "
                                    "FROM CADLICITACAO l, CONTRATOS c WHERE l.NLICITACAO = 101 AND c.CODIGO = '0001/24'"));
    };
    prepara(QStringLiteral("1"));
    try {
        MarcaEnviados(contexto(), dm->Conexao());
        // FAIL records the failure and returns from the test. It does not throw, so the catch
        // below cannot swallow it.
        FAIL() << "the contracts' update should fail";
    } catch (const db::ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Contrato bloqueado"))) << e.mensagem().toStdString();
    }
    // The columns of the procurement matter most here: its update succeeded first, so nulls there
    // show that it was undone along with the failed one.
    const db::Registro antes = flags();
    for (int i = 0; i < antes.colunas(); ++i)
        EXPECT_TRUE(antes.nulo(i)) << antes.nomeColuna(i).toStdString();

    // Once the contract may be updated, both are marked.
    execDono({QStringLiteral("DROP TRIGGER CONTRATOS_TESTE")});
    // The same context serves again, since the failed attempt left nothing behind that would stop
    // a second one.
    MarcaEnviados(contexto(), dm->Conexao());
    const db::Registro depois = flags();
    EXPECT_EQ(depois.texto(0), "S");
    EXPECT_EQ(depois.data(1), QDate(2024, 3, 31));
    EXPECT_EQ(depois.texto(3), "S");
    EXPECT_EQ(depois.data(4), QDate(2024, 3, 31));
}

TEST_F(EnviadosTest, RunMarksOnlyWhenEveryFileHasItsGenerator)
{
    licitacao(1, 1, QStringLiteral("000001/24"));
    evento("L", qint64(101), db::Nulo{}, "ENC", QDate(2024, 3, 10));
    // The table has a single row, so no filter is needed. A null flag reads as an empty text.
    auto enviou = [&] { return linha(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO")).texto(0); };

    prepara(QStringLiteral("1"));
    // Has the marking step but just one generator. The procurement is closed in time and would be
    // marked, so an unchanged flag can only come from the incomplete set.
    RegistroGeradoresLicitaCon parcial;
    parcial.registraMarcaEnviados(*RegistroGeradoresLicitaCon::padrao().marcaEnviados());
    // Opens the first item's file, writes a header with 0 and closes it: enough for the generator
    // to finish without exporting any row.
    parcial.registra(QStringLiteral("GeraPessoas"), [](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        ArquivoLicitaCon a = d.abreArquivo(ItensLicitaCon().front());
        a.cabecalho(0);
        a.fecha();
    });
    lic->GERA_LICITACON(contexto(), parcial);
    EXPECT_EQ(enviou(), "");

    RegistroGeradoresLicitaCon completo;
    completo.registraMarcaEnviados(*RegistroGeradoresLicitaCon::padrao().marcaEnviados());
    // Each lambda holds its own copy of the item, because the registry calls it after the loop has
    // ended and the reference is gone.
    for (const auto &item : ItensLicitaCon())
        completo.registra(item.gerador, [item](const ContextoLicitaCon &, ServicosLicitaCon &d) {
            ArquivoLicitaCon a = d.abreArquivo(item);
            a.cabecalho(0);
            a.fecha();
        });
    // The request is validated again so that the second run starts from a fresh context. The
    // registry is then the one difference that counts between the two runs.
    prepara(QStringLiteral("1"));
    lic->GERA_LICITACON(contexto(), completo);
    EXPECT_EQ(enviou(), "S");
    // The program's registry carries the mark.
    EXPECT_NE(RegistroGeradoresLicitaCon::padrao().marcaEnviados(), nullptr);
}

TEST_F(EnviadosTest, ListsHoldTheSentRowsOfTheScopeWithTheirDerivedColumns)
{
    // Procurements 1 to 3 are sent and of entity 1, so they are listed, and their COMP values 3, 7
    // and 9 give three different situations. The next three each miss one condition: flag 'X',
    // entity 2, and no flag at all.
    licitacao(1, 1, QStringLiteral("000001/23"), QStringLiteral("3"), QStringLiteral("S"), QDate(2024, 1, 5));
    licitacao(2, 1, QStringLiteral("000002/24"), QStringLiteral("7"), QStringLiteral("S"), QDate(2024, 2, 5));
    licitacao(3, 1, QStringLiteral("000010/24"), QStringLiteral("9"), QStringLiteral("S"), QDate(2024, 3, 5));
    licitacao(4, 1, QStringLiteral("000011/24"), QStringLiteral("3"), QStringLiteral("X"), QDate(2024, 3, 5));
    licitacao(5, 2, QStringLiteral("000012/24"), QStringLiteral("3"), QStringLiteral("S"), QDate(2024, 3, 5));
    licitacao(6, 1, QStringLiteral("000013/24"), QStringLiteral("3"));
    // Judged as a whole: by lote when every item has one.
    exec(QStringLiteral("UPDATE CADLIC SET DISCR7 = 'Menor preço global' WHERE NUMLIC IN (1, 2)"));
    // The only item of procurement 1 has a lot, so it becomes LOTE. The item of procurement 2 has
    // none, so it stays GLOBAL. Procurement 3 has no DISCR7 text and falls to ITEM.
    exec(QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (1, 1, '1')"));
    exec(QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (2, 1, NULL)"));
    // Two price registers for one procurement: the deadline shown must come from the one with
    // ULTIMA = 'S', 31/12/2024. The join must not list the procurement twice either.
    exec(QStringLiteral("INSERT INTO REGPRECO (CODIGO, NUMLIC, DTPRAZO, ULTIMA) VALUES (1, 1, '2024-01-31', 'N')"));
    exec(QStringLiteral("INSERT INTO REGPRECO (CODIGO, NUMLIC, DTPRAZO, ULTIMA) VALUES (2, 1, '2024-12-31', 'S')"));
    contrato(QStringLiteral("0002/24"), 1, QStringLiteral("S"), QDate(2024, 3, 1));
    contrato(QStringLiteral("0001/24"), 1, QStringLiteral("S"), QDate(2024, 3, 1));
    contrato(QStringLiteral("0003/24"), 2, QStringLiteral("S"), QDate(2024, 3, 1));
    contrato(QStringLiteral("0004/24"), 1);

    SelecaoLicit s(dm->Conexao());
    s._empresa = exportacao::FiltroEmpresa({1});
    s.AbreTabela_SelecaoLicit();
    // By process year, then number, both descending.
    EXPECT_EQ(procs(s), (QStringList{"000010/24", "000002/24", "000001/23"}));
    // Contracts are sorted upwards by code, unlike the procurements. They were inserted in the
    // reverse order, so insertion order would fail here.
    EXPECT_EQ(codigos(s), (QStringList{"0001/24", "0002/24"}));
    // Because the list runs downwards, index 0 is procurement 3, index 1 is procurement 2 and
    // index 2 is procurement 1.
    auto col = [&](int i, const char *c) { return s.licitacao(i).linha.texto(QLatin1String(c)); };
    EXPECT_EQ(col(2, "SITUACAO"), "ENCERRADA");
    EXPECT_EQ(col(1, "SITUACAO"), "REVOGADA");
    // COMP 9 has no situation text, and the column comes back empty rather than the row being
    // dropped.
    EXPECT_EQ(col(0, "SITUACAO"), "");
    EXPECT_EQ(col(2, "REGPRECO"), "Sim");
    EXPECT_EQ(col(1, "REGPRECO"), QStringLiteral("Não"));
    EXPECT_EQ(col(2, "TIPOLIC"), "LOTE");
    EXPECT_EQ(col(1, "TIPOLIC"), "GLOBAL");
    EXPECT_EQ(col(0, "TIPOLIC"), "ITEM");
    EXPECT_EQ(s.licitacao(2).linha.data(QStringLiteral("DTPRAZO")), QDate(2024, 12, 31));
    // Year and number are the two halves of PROCLIC: "000001/23" splits into "23" and "000001".
    EXPECT_EQ(col(2, "ANO"), "23");
    EXPECT_EQ(col(2, "NUMERO"), "000001");
    EXPECT_EQ(s.contrato(0).linha.decimal(QStringLiteral("VALCON")).emTexto(), "1500.25");

    // Without a scope: every entity.
    s._empresa.reset();
    s.AbreTabela_SelecaoLicit();
    // Procurements 1, 2, 3 and 5, and contracts 0001 to 0003. Dropping the scope adds the other
    // entity's rows, but still no unsent or 'X' row.
    EXPECT_EQ(s.totalLicitacoes(), 4);
    EXPECT_EQ(s.totalContratos(), 3);
}

TEST_F(EnviadosTest, SearchesKeepTheRowsMatchingEveryGivenValue)
{
    licitacao(1, 1, QStringLiteral("000001/23"), QStringLiteral("0"), QStringLiteral("S"), QDate(2024, 1, 5),
              QStringLiteral("Compra de PNEUS"));
    licitacao(2, 1, QStringLiteral("000002/24"), QStringLiteral("1"), QStringLiteral("S"), QDate(2024, 2, 5));
    licitacao(3, 1, QStringLiteral("000003/24"), QStringLiteral("3"), QStringLiteral("S"), QDate(2024, 3, 5));
    // The helper gives every row PE01. With DIS1 in this one, a search for DISPENSA has exactly
    // one row to find.
    exec(QStringLiteral("UPDATE CADLIC SET MODLIC = 'DIS1' WHERE NUMLIC = 3"));
    SelecaoLicit s(dm->Conexao());
    s.AbreTabela_SelecaoLicit();
    const QString all[] = {"000003/24", "000002/24", "000001/23"};
    const QStringList todas(std::begin(all), std::end(all));

    // The arguments are passed by position, so their order must stay that of pesquisa_licitacao.
    // An empty date mask or a lone "/" counts as not given. An unknown modality finds nothing
    // instead of being ignored. The send period includes its last day: procurement 3, sent on
    // 05/03/2024, is found by a period ending on that date.
    const struct {
        const char *nome;
        QStringList args; // CodTCE, de, ate, Licitacao, Ano, Modalidade, NroMod, ProcAdm, ProcAno, Desc, Situacao
        QStringList esperadas;
    } casos[] = {
        {"nothing given", {"", "  /  /    ", "", "/", "", "", "", "", "", "", ""}, todas},
        {"open is COMP 0 or 1", {"", "", "", "/", "", "", "", "", "", "", "ABERTA"}, {"000002/24", "000001/23"}},
        {"closed", {"", "", "", "", "", "", "", "", "", "", "ENCERRADA"}, {"000003/24"}},
        {"tce code", {" 2 ", "", "", "", "", "", "", "", "", "", ""}, {"000002/24"}},
        {"modality number", {"", "", "", "", "", "", "3", "", "", "", ""}, {"000003/24"}},
        {"send period", {"", "01/02/2024", "05/03/2024", "", "", "", "", "", "", "", ""}, {"000003/24", "000002/24"}},
        {"process", {"", "", "", "000002/24", "", "", "", "", "", "", ""}, {"000002/24"}},
        {"process year", {"", "", "", "", "2023", "", "", "", "", "", ""}, {"000001/23"}},
        {"modality", {"", "", "", "", "", "DISPENSA", "", "", "", "", ""}, {"000003/24"}},
        {"unknown modality", {"", "", "", "", "", "OUTRA", "", "", "", "", ""}, {}},
        {"administrative process", {"", "", "", "", "", "", "", "P1", "2024", "", ""}, {"000001/23"}},
        {"description ignores case", {"", "", "", "", "", "", "", "", "", "pneus", ""}, {"000001/23"}},
        {"all must hold", {"", "", "", "", "", "", "", "", "", "pneus", "ENCERRADA"}, {}},
    };
    for (const auto &c : casos) {
        const QStringList &a = c.args;
        // All cases share one selection, so each search must replace the one before. If filters
        // piled up, "closed" would find nothing after "open".
        s.pesquisa_licitacao(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
        EXPECT_EQ(procs(s), c.esperadas) << c.nome;
    }
    // A search stays in force when the list is read again.
    s.pesquisa_licitacao("", "", "", "", "", "", "", "", "", "", "ENCERRADA");
    s.AbreTabela_SelecaoLicit();
    EXPECT_EQ(procs(s), QStringList{"000003/24"});

    contrato(QStringLiteral("0001/24"), 1, QStringLiteral("S"), QDate(2024, 1, 10), QStringLiteral("Coleta de LIXO"));
    contrato(QStringLiteral("0002/24"), 1, QStringLiteral("S"), QDate(2024, 3, 10));
    // The contracts were inserted after the last read, so the list is read again before searching
    // it.
    s.AbreTabela_SelecaoLicit();
    // A start date alone leaves the period open at its end, blanks around the code are dropped,
    // and "lixo" finds "LIXO". Both contracts belong to process 000001/24, so in the fourth case
    // it is the description that picks one.
    const struct {
        QStringList args; // Contrato, de, ate, Licitacao, Desc
        QStringList esperados;
    } contratos[] = {
        {{"", "", "", "/", ""}, {"0001/24", "0002/24"}},
        {{" 0002/24", "", "", "", ""}, {"0002/24"}},
        {{"", "01/03/2024", "", "", ""}, {"0002/24"}},
        {{"", "", "", "000001/24", "lixo"}, {"0001/24"}},
        {{"", "", "", "000009/24", ""}, {}},
    };
    for (const auto &c : contratos) {
        s.pesquisa_contrato(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]);
        EXPECT_EQ(codigos(s), c.esperados) << c.args.join('|').toStdString();
    }
}

TEST_F(EnviadosTest, UnlockAndMarkWriteTheFlagsAndTheSuitesCopy)
{
    licitacao(1, 1, QStringLiteral("000001/24"), QStringLiteral("3"), QStringLiteral("S"), QDate(2024, 1, 5));
    licitacao(2, 1, QStringLiteral("000002/24"), QStringLiteral("3"), QStringLiteral("S"), QDate(2024, 2, 5));
    // Fills the copy's date, which the helper leaves null, so that the null found after unlocking
    // proves it was cleared. Both rows get the same date.
    exec(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = 'S', DTENVIO_TCE = '2024-01-05'"));
    contrato(QStringLiteral("0001/24"), 1, QStringLiteral("S"), QDate(2024, 3, 1));
    SelecaoLicit s(dm->Conexao());
    s.AbreTabela_SelecaoLicit();
    // Index 0 is procurement 2, with key 102, until the list is read again.
    ASSERT_EQ(procs(s), (QStringList{"000002/24", "000001/24"}));

    // A click on another column changes nothing; on the flag, "S" becomes "X".
    s.atualizaStatusLicitacao(0, QStringLiteral("PROCLIC"));
    EXPECT_EQ(linha(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 102")).texto(0), "S");
    s.atualizaStatusLicitacao(0, QStringLiteral("ENVIOU_TCE"));
    // The row in memory follows the click at once and keeps its place, although a new read would
    // no longer list it.
    EXPECT_EQ(s.licitacao(0).envio, EstadoEnvio::Marcado);
    const auto x = linha(QStringLiteral("SELECT a.ENVIOU_TCE, a.DTENVIO_TCE, a.CADLIC, l.ENVIOTCE FROM CADLICITACAO a "
                                        "JOIN CADLIC l ON l.NUMLIC = a.NUMLIC WHERE a.NLICITACAO = 102"));
    EXPECT_EQ(x.texto(0), "X");
    // Only the letter changes: the send date stays as it was. The 'S' in CADLIC comes from this
    // update, as the insert left that column null.
    EXPECT_EQ(x.data(1), QDate(2024, 2, 5));
    EXPECT_EQ(x.texto(2), "S");
    EXPECT_EQ(x.texto(3), "X");

    // A marked row is no longer sent: refused, nothing changes.
    EXPECT_FALSE(s.desbloqueiaLicitacao(0));
    EXPECT_EQ(s.MsgErro, QStringLiteral("Licitação não Enviada ao TCE!!!"));
    EXPECT_EQ(procs(s), QStringList{"000001/24"}); // read again: "X" rows are not listed
    EXPECT_EQ(linha(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 102")).texto(0), "X");

    // The refused attempt read the list again, so index 0 now means procurement 1. The same call
    // therefore acts on a different row.
    ASSERT_TRUE(s.desbloqueiaLicitacao(0));
    // The message of the earlier refusal must not survive a success.
    EXPECT_TRUE(s.MsgErro.isEmpty());
    EXPECT_EQ(s.totalLicitacoes(), 0);
    // Flag and date are cleared in both tables, while CADLIC is set to 'S', not emptied.
    const auto d = linha(QStringLiteral("SELECT a.ENVIOU_TCE, a.DTENVIO_TCE, a.CADLIC, l.ENVIOTCE, l.DTENVIO_TCE "
                                        "FROM CADLICITACAO a JOIN CADLIC l ON l.NUMLIC = a.NUMLIC "
                                        "WHERE a.NLICITACAO = 101"));
    EXPECT_TRUE(d.nulo(0));
    EXPECT_TRUE(d.nulo(1));
    EXPECT_EQ(d.texto(2), "S");
    EXPECT_TRUE(d.nulo(3));
    EXPECT_TRUE(d.nulo(4));

    // A contract clicked stays sent; unlocked, it leaves the list.
    s.atualizaStatusContrato(0, QStringLiteral("ENVIOU_TCE"));
    // Here contracts differ from procurements, whose 'S' turns to 'X' on the same click.
    EXPECT_EQ(linha(QStringLiteral("SELECT ENVIOU_TCE FROM CONTRATOS")).texto(0), "S");
    ASSERT_TRUE(s.desbloqueiaContrato(0));
    EXPECT_EQ(s.totalContratos(), 0);
    const auto c = linha(QStringLiteral("SELECT ENVIOU_TCE, DTENVIO_TCE FROM CONTRATOS"));
    EXPECT_TRUE(c.nulo(0));
    EXPECT_TRUE(c.nulo(1));
    // The list is empty by now, so index 0 has no row. The call must refuse it with a message
    // instead of reading past the end.
    EXPECT_FALSE(s.desbloqueiaContrato(0));
    EXPECT_EQ(s.MsgErro, QStringLiteral("Contrato não Enviado ao TCE!!!"));
}

TEST_F(EnviadosTest, UnlockRefusedByTheDatabaseRollsBackAndSaysWhy)
{
    licitacao(1, 1, QStringLiteral("000001/24"), QStringLiteral("3"), QStringLiteral("S"), QDate(2024, 1, 5));
    // The copy starts as sent, like the procurement, so the unlock has something to clear in both
    // tables. The trigger then refuses the update of the copy alone.
    exec(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = 'S'"));
    execDono({QStringLiteral("CREATE EXCEPTION E_RECUSA 'bloqueado pelo teste'"),
              QStringLiteral("GRANT USAGE ON EXCEPTION E_RECUSA TO USER AYJPKCV5"),
              QStringLiteral("CREATE TRIGGER T_RECUSA FOR CADLIC BEFORE UPDATE AS BEGIN EXCEPTION E_RECUSA; END")});
    SelecaoLicit s(dm->Conexao());
    s.AbreTabela_SelecaoLicit();
    EXPECT_FALSE(s.desbloqueiaLicitacao(0));
    // The message has three parts: a fixed start, the database's own text in the middle, and a
    // closing line after two carriage returns.
    EXPECT_TRUE(s.MsgErro.startsWith(QStringLiteral("Erro:"))) << s.MsgErro.toStdString();
    EXPECT_TRUE(s.MsgErro.contains(QStringLiteral("bloqueado pelo teste")));
    EXPECT_TRUE(s.MsgErro.endsWith(QStringLiteral("\r\rOperação Cancelada!")));
    // The procurement's own flag was rolled back with the copy.
    EXPECT_EQ(linha(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO")).texto(0), "S");
    // The row is still sent, so it must still be in the list after the failure.
    EXPECT_EQ(s.totalLicitacoes(), 1);
}

TEST(Enviados, SendStateOfTheRowsLetter)
{
    // The whole text is compared, with case: "s" and "SS" are not "S". An empty text, which is how
    // a null flag reads, counts the same as "N".
    const struct {
        const char *letra;
        EstadoEnvio estado;
    } casos[] = {
        {"", EstadoEnvio::NaoEnviado}, {"N", EstadoEnvio::NaoEnviado}, {"X", EstadoEnvio::Marcado},
        {"S", EstadoEnvio::Enviado},   {"s", EstadoEnvio::Outro},      {"x", EstadoEnvio::Outro},
        {"A", EstadoEnvio::Outro},     {"SS", EstadoEnvio::Outro},     {"S X", EstadoEnvio::Outro},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EstadoEnvioDe(QString::fromLatin1(c.letra)), c.estado) << c.letra;
}

TEST(Enviados, ProcessAndContractNumbersAreCompleted)
{
    // The number is filled with zeros to six digits, and a year typed after the slash wins over
    // the fiscal year, as 23 does over 2024. Blanks left by an input mask are ignored: "1234  /5 "
    // becomes 001234 and 05. With no year typed, the last two digits of the fiscal year are used.
    const struct {
        const char *texto;
        int exercicio;
        const char *processo;
    } casos[] = {
        {"12    /  ", 2019, "000012/19"},
        {"12", 2019, "000012/19"},
        {"000345/23", 2024, "000345/23"},
        {"1234  /5 ", 2024, "001234/05"},
        // A year whose last two digits start with a zero keeps it.
        {"7", 2005, "000007/05"},
        // No fiscal year known: nothing stands for the year.
        {"7", 0, "000007/"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CompletaProcesso(QString::fromLatin1(c.texto), c.exercicio), QString::fromLatin1(c.processo))
            << c.texto;
    // Contracts follow the same rules as processes, but with four digits in the number.
    EXPECT_EQ(CompletaContrato(QStringLiteral("12"), 2019), "0012/19");
    EXPECT_EQ(CompletaContrato(QStringLiteral("0021/8"), 2024), "0021/08");
    EXPECT_EQ(CodigoModalidade(QStringLiteral("PREGÃO ELETRÔNICO")), "PE01");
    EXPECT_EQ(CodigoModalidade(QStringLiteral("LEILÃO")), "LEIL");
    // No modality chosen gives no code, so a search can treat it as not given.
    EXPECT_EQ(CodigoModalidade(QString()), "");
}

TEST_F(EnviadosTest, UnitRegisterFiltersAndSavesTheCourtsCodes)
{
    exec(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('UND', 'UNIDADE')"));
    exec(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('KGS', 'QUILOGRAMA')"));
    // The percent sign in the description is there for the filter cases, and the code already
    // filled in for the step that clears it.
    exec(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, SIGLA_TCE) VALUES ('CXA', 'CAIXA 50%', 'CX')"));
    CadastroMaterial c(dm->Conexao());
    // Reads the list afresh on each call, so it shows the result of the latest filter.
    auto siglas = [&] {
        QStringList l;
        for (const auto &u : c.unidades())
            l << u.SIGLA;
        return l;
    };
    // The text may stand anywhere in the column: "GRAMA" is found inside QUILOGRAMA. The filter
    // looks at one column only, so the same text finds nothing among the abbreviations.
    const struct {
        int filtro;
        const char *texto;
        QStringList esperadas;
    } casos[] = {
        {CadastroMaterial::PorDescricao, "", {"CXA", "KGS", "UND"}},
        {CadastroMaterial::PorDescricao, "GRAMA", {"KGS"}},
        {CadastroMaterial::PorSigla, "G", {"KGS"}},
        {CadastroMaterial::PorSigla, "GRAMA", {}},
        {CadastroMaterial::PorDescricao, "50%", {"CXA"}},
        {CadastroMaterial::PorDescricao, "%", {"CXA"}}, // the sign is a character, not a wildcard
    };
    for (const auto &k : casos) {
        c.AbreTabela_CadastroMaterial(k.filtro, QString::fromUtf8(k.texto));
        EXPECT_EQ(siglas(), k.esperadas) << k.filtro << k.texto;
    }

    // Brings back the full list, since the last case left one row. From here on index 0 is CXA, 1
    // is KGS and 2 is UND.
    c.AbreTabela_CadastroMaterial(CadastroMaterial::PorDescricao, {});
    EXPECT_TRUE(c.Grava_CadastroMaterial()); // nothing to save is a success
    c.setSiglaTce(1, QStringLiteral("KG"));
    // An empty code is allowed and means the unit has none. It is stored as null, not as an empty
    // text.
    c.setSiglaTce(0, QString());
    ASSERT_TRUE(c.temAlteracoes());
    ASSERT_TRUE(c.Grava_CadastroMaterial());
    EXPECT_FALSE(c.temAlteracoes());
    EXPECT_EQ(linha(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'KGS'")).texto(0), "KG");
    EXPECT_TRUE(linha(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'CXA'")).nulo(0));

    // A code the court does not list saves nothing and keeps what was typed,
    // whichever unit it was typed for.
    for (const int i : {0, 2}) {
        // Both passes leave one listed code pending beside the unknown one. With i = 0, CXA ends
        // as XYZQ and UND as UN. With i = 2, CXA ends as UN, which replaces the XYZQ of the first
        // pass, and UND as XYZQ. A save that checked only the first or the last change would miss
        // one of them.
        c.setSiglaTce(0, QStringLiteral("CX"));
        c.setSiglaTce(i == 0 ? 2 : 0, QStringLiteral("UN"));
        c.setSiglaTce(i, QStringLiteral("XYZQ"));
        QString recusa;
        EXPECT_EQ(c.siglaDesconhecida(), i);
        EXPECT_FALSE(c.Grava_CadastroMaterial(&recusa));
        EXPECT_TRUE(recusa.contains(QStringLiteral("\"XYZQ\"")) && recusa.contains(c.unidades()[i].SIGLA))
            << recusa.toStdString();
        EXPECT_EQ(c.unidades()[i].SIGLA_TCE, "XYZQ");
        EXPECT_TRUE(c.temAlteracoes());
        EXPECT_TRUE(linha(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'CXA'")).nulo(0));
        // KG is from the earlier successful save and must outlive the refused ones.
        EXPECT_EQ(linha(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'KGS'")).texto(0), "KG");
    }
    for (const char *sigla : {"UN", "KG", "M2", "CX", "ADES", "VG", "CMCOL"})
        EXPECT_TRUE(CadastroMaterial::siglaDoTce(QString::fromLatin1(sigla))) << sigla;
    // The match is exact, so lower case and a leading blank fail, as do the town's own
    // abbreviations KGS and UND. The empty text is not a listed code either, although saving
    // accepts it as "no code".
    for (const char *sigla : {"XYZQ", "un", "KGS", "UND", " UN", ""})
        EXPECT_FALSE(CadastroMaterial::siglaDoTce(QString::fromLatin1(sigla))) << sigla;
    c.cancela();

    // One refused row drops every pending change, saved nowhere.
    execDono({QStringLiteral("CREATE EXCEPTION E_SIGLA 'sigla recusada'"),
              QStringLiteral("GRANT USAGE ON EXCEPTION E_SIGLA TO USER AYJPKCV5"),
              QStringLiteral("CREATE TRIGGER T_SIGLA FOR CADUNIMEDIDA BEFORE UPDATE AS BEGIN "
                             "IF (NEW.SIGLA_TCE = 'VG') THEN EXCEPTION E_SIGLA; END")});
    c.setSiglaTce(0, QStringLiteral("CX"));
    // VG is on the court's list, so it passes the check made before saving and is refused only by
    // the trigger. That is what sets this case apart from the unknown codes above.
    c.setSiglaTce(2, QStringLiteral("VG"));
    QString erro;
    EXPECT_FALSE(c.Grava_CadastroMaterial(&erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("sigla recusada"))) << erro.toStdString();
    // Unlike after an unknown code, what was typed is gone: the list shows the stored values
    // again, and CXA is back to empty.
    EXPECT_FALSE(c.temAlteracoes());
    EXPECT_EQ(c.unidades()[0].SIGLA_TCE, "");
    EXPECT_TRUE(linha(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'CXA'")).nulo(0));

    const QStringList ref = CadastroMaterial::referencia();
    // Three lines come before the 119 codes, so the first code is at index 3. Each code is
    // followed by a tab.
    EXPECT_EQ(ref.size(), 3 + 119);
    EXPECT_EQ(ref[0], "Informar a sigla da Unidade de Medida ");
    EXPECT_EQ(ref[1], QStringLiteral("conforme padrão disponibilizado pelo TCE."));
    EXPECT_TRUE(ref[3].startsWith("ADES\t"));
    EXPECT_TRUE(ref.last().startsWith("VG\t"));
}
