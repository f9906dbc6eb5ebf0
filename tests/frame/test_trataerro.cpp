/*
 * Checks the way from an exception or a database error text to the message the user sees.
 * traduzExcecao, traduzErroBanco and textoDoErro return their result, so those tests compare
 * texts, kinds and flags. AppException and TrataErroBanco also act, so their tests record the
 * messages in a sink and put counters or a flag in place of the reconnect and end actions. Those
 * actions outlive the call that sets them, so each test that sets them clears them again. Some
 * error texts come from real statements on the suite database, others are written by hand with
 * Firebird's codes.
 */
#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "Banco.h"
#include "PastaDaSuite.h"
#include "TrataErro.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <cerrno>

using namespace qorva;

namespace {

// Gives "<nada>" when there is no message, so a table of cases can expect silence like any other
// text and an empty mensagem is never read.
QString textOf(FamiliaErro f, const QString &t)
{
    const auto r = traduzExcecao(f, t);
    return r.mensagem ? r.mensagem->texto : QStringLiteral("<nada>");
}

} // namespace

// The same opening words can lead to different phrases: "Key violation" alone has its own, while
// with a problem named after it the primary-key phrase comes first and the original text follows
// the \r. A text no rule knows comes back unchanged, and an empty one gives no message.
TEST(AppException, DataSetPhrases)
{
    // In the range case the field PercConsumo is shown by a readable name, and the percent sign
    // goes with 150 and with the upper limit 100, but not with the lower limit 0.
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"Key violation", QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!")},
        {"Key violation. Problem: PK_X", QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation. Problem: PK_X")},
        {"Field 'NOME' must have a value", QStringLiteral("O Campo 'NOME' deve ser preenchido!!")},
        {"'31/02/2024' is not a valid date", QStringLiteral("Data inválida, favor redigitá-la.")},
        {"Record/Key deleted", QStringLiteral("Este registro foi excluído por outro usuário!!")},
        {"Record/Key deleted.", QStringLiteral("Record/Key deleted.")}, // "equals" rows are exact
        {"Table does not exist. File: QORVA_X", QStringLiteral("O Arquivo não existe. -> QORVA_X")},
        {"'150' is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100",
         QStringLiteral("O Valor Informado de: <'150'%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve "
                        "estar entre  <0>  e  <100%>")},
        {"", QStringLiteral("<nada>")},
        {"qualquer outra coisa", QStringLiteral("qualquer outra coisa")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(FamiliaErro::ConjuntoDados, c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(traduzExcecao(FamiliaErro::ConjuntoDados, "Key violation").mensagem->tipo, TipoMensagem::Aviso);
}

// The missing name is found in two ways: a data set's text has the table before the colon and the
// field in quotes, while Firebird's has the name on the line after "Table unknown" or "Column
// unknown".
TEST(AppException, StructureMessagesNameTheMissingPiece)
{
    const auto a = traduzExcecao(FamiliaErro::ConjuntoDados, "cdsParam: Field 'SIAPC' not found");
    // The checks below read through mensagem, so the test must stop here if there is none.
    ASSERT_TRUE(a.mensagem);
    EXPECT_EQ(a.mensagem->titulo, "ERRO DE ESTRUTURA");
    EXPECT_TRUE(a.mensagem->texto.startsWith(QStringLiteral("O Campo \"SIAPC\" não foi encontrado na tabela cdsParam!! \r"
                                                          "Atualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"")));

    // Firebird's text as the database layer normalises it.
    const QString table = "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nQORVA_X\nAt line 1, column 15";
    EXPECT_TRUE(textOf(FamiliaErro::Outra, table).startsWith(QStringLiteral("A Tabela \"QORVA_X\" não foi encontrada")));
    const QString column = "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nX.ABC\nAt line 1, column 8";
    // The name is taken whole, X.ABC, and the place for the table in the phrase stays blank.
    EXPECT_TRUE(textOf(FamiliaErro::Outra, column).startsWith(QStringLiteral("O Campo \"X.ABC\" não foi encontrado na tabela !! ")));
}

TEST(AppException, OtherFamilies)
{
    EXPECT_EQ(textOf(FamiliaErro::Outra, "falhou"), QStringLiteral("O seguinte erro ocorreu...\rErro:falhou"));
    EXPECT_TRUE(textOf(FamiliaErro::Conversao, "'x' is not a valid integer").startsWith(QStringLiteral("Data ou Número Inválido.")));
    // For an access violation the third argument decides: false gives no message, true gives one.
    EXPECT_FALSE(traduzExcecao(FamiliaErro::ViolacaoAcesso, "AV", false).mensagem);
    EXPECT_TRUE(traduzExcecao(FamiliaErro::ViolacaoAcesso, "AV", true).mensagem);
    const auto lost = traduzExcecao(FamiliaErro::Outra, "Unable to complete network request to host \"srv\".");
    // A lost connection sets this flag besides giving a message; the next test sees AppException
    // call the reconnect action for the same kind of text.
    EXPECT_TRUE(lost.reconecta);
    EXPECT_TRUE(lost.mensagem->texto.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable")));
}

TEST(AppException, ShowsOneMessageAndReconnects)
{
    // Declared before scope, which holds a pointer to it, so the sink is destroyed last.
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    int reconnects = 0;
    int ends = 0;
    // Both actions capture local counters by reference. They must be cleared before the test
    // returns, or a later call would write to variables that no longer exist.
    defineAcaoReconexao([&] { ++reconnects; });
    defineAcaoTermino([&] { ++ends; });
    AppException(std::make_exception_ptr(db::ErroBanco("Unable to complete network request")));
    // A silent abort shows nothing, reconnects nothing and does not end the program.
    AppException(std::make_exception_ptr(AbortoSilencioso()));
    // Checked before the fatal error is handled, so the one end counted below can only come from
    // that error.
    EXPECT_EQ(ends, 0);
    // Already told (a database gone on reconnecting): nothing more is shown and the program ends.
    AppException(std::make_exception_ptr(ErroFatal("já avisado")));
    // Cleared before the ASSERT, which leaves the test at once when it fails.
    defineAcaoReconexao({});
    defineAcaoTermino({});
    // Three exceptions were handled but only the network error leaves an entry: the abort is
    // silent and the fatal error was already told.
    ASSERT_EQ(sink.entradas.size(), 1u);
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sink.entradas[0].titulo, QStringLiteral("Atenção"));
}

TEST(TrataErroBanco, RulesInOrder)
{
    // No lookups are set here, so the outcomes below come from the text alone.
    ErroBancoConsultas none;
    // Collects every message in order, since one error text can give more than one box.
    auto texts = [&](const QString &in, const ErroBancoConsultas &c) {
        QStringList out;
        for (const auto &m : traduzErroBanco(in, c).mensagens)
            out << m.texto;
        return out;
    };
    // Both a foreign and a primary key: two boxes, one after the other.
    const QStringList both = texts("violation of FOREIGN KEY constraint \"FK_A\" ... PK_B", none);
    ASSERT_EQ(both.size(), 2);
    // The name is cut at its closing quote, so what follows it in the input, "... PK_B", stays out
    // of this box.
    EXPECT_TRUE(both[0].endsWith(QStringLiteral("Erro de chave estrangeira:\nFK_A\"")));
    EXPECT_TRUE(both[1].contains(QStringLiteral("Violação de Chave Primária!")));
    // COLUMN UNKNOWN shows the whole text in upper case (a-z only).
    const QStringList col = texts("Column unknown\nçx", none);
    ASSERT_EQ(col.size(), 1);
    EXPECT_TRUE(col[0].endsWith(QStringLiteral("Erro Campo Não Encontrado:COLUMN UNKNOWN\nçX")));
    EXPECT_EQ(texts("algo estranho", none), QStringList{QStringLiteral("Ocorreram Problemas...\ralgo estranho")});
    const auto dead = traduzErroBanco("deadlock\nupdate conflicts", none);
    // The translation only marks that the program must end; carrying it out is left to
    // TrataErroBanco, tested further down.
    EXPECT_TRUE(dead.termina);
    ASSERT_EQ(dead.mensagens.size(), 1u);
    EXPECT_EQ(dead.mensagens[0].tipo, TipoMensagem::Aviso);
}

TEST(TrataErroBanco, SettingsFromTheDatabase)
{
    test::PastaDaSuite suite;
    // The same text serves both runs below, so a different outcome can only come from the
    // settings.
    const QString detalhe = "violation UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD";
    // Deletes before inserting, since a second call would otherwise leave the old values beside
    // the new ones. The DELETE has no WHERE and clears the other settings of the table too.
    auto setConfig = [&](const QString &receita, const QString &cta) {
        suite.executa(2024, "DELETE FROM CONFIG_KVOL");
        suite.executa(2024, "INSERT INTO CONFIG_KVOL (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RECEITA_DETALHE', ?)", {receita});
        suite.executa(2024, "INSERT INTO CONFIG_KVOL (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'CTA_PAG_DESCO', ?)", {cta});
    };
    // The trailing blank in "ME " does not stop the match. Only RECEITA_DETALHE differs in the
    // second run, and with "S" there the same text falls to the general phrase.
    setConfig("ME ", "S");
    auto r = traduzErroBanco(detalhe, consultasDaBase());
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_TRUE(r.mensagens[0].texto.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
    setConfig("S", "S");
    // The lookups are made anew after each change, so the test does not depend on whether they
    // keep what they read before.
    r = traduzErroBanco(detalhe, consultasDaBase());
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_TRUE(r.mensagens[0].texto.startsWith(QStringLiteral("Ocorreram Problemas...")));

    const QString bloqueado = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    // Without a WHERE every row of CADCLI is marked, so it does not matter which one the lookup
    // reads.
    suite.executa(2024, "UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'JOAO', BLOQMSG = 'backup'");
    r = traduzErroBanco(bloqueado, consultasDaBase());
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_TRUE(r.mensagens[0].texto.contains(QStringLiteral("Usuário responsável pelo bloqueio: JOAO\rMensagem do usuário: backup")));
    suite.executa(2024, "UPDATE CADCLI SET BLOQBANCO = 'N'");
    r = traduzErroBanco(bloqueado, consultasDaBase());
    // With the flag off the text goes through as it came, although BLOQNOME and BLOQMSG still hold
    // their values.
    EXPECT_EQ(r.mensagens.at(0).texto, bloqueado);
}

TEST(TrataErroBanco, FirebirdTextsAsTheDatabaseLayerGivesThem)
{
    test::PastaDaSuite suite;
    // Declared after suite, so the data module is destroyed first, while the suite object still
    // exists.
    Tdm dm;
    // Runs a statement that is expected to fail and gives the text of its error. If the statement
    // succeeds the result is empty, and no column or constraint name can then be found in it.
    auto errorOf = [&](const QString &sql) {
        try {
            dm.Conexao().executa(sql);
        } catch (const db::ErroBanco &e) {
            return e.mensagem();
        }
        return QString();
    };
    // The column's name sits on its own line, as the handler looks for it.
    const QString column = errorOf("UPDATE CADCLI SET NAO_EXISTE = 1");
    EXPECT_TRUE(textOf(FamiliaErro::Outra, column).startsWith(QStringLiteral("O Campo \"NAO_EXISTE\" não foi encontrado na tabela !! ")))
        << column.toStdString();
    // The constraint's name is quoted, so the foreign-key box ends at its closing quote.
    const QString fk = errorOf("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (77, 1)");
    // Depends on the insert being refused, so the suite's data must have no group 77. The
    // foreign-key rule needs no setting, hence the empty lookups.
    const auto r = traduzErroBanco(fk, {});
    ASSERT_EQ(r.mensagens.size(), 1u) << fk.toStdString();
    EXPECT_TRUE(r.mensagens[0].texto.endsWith(QStringLiteral("Erro de chave estrangeira:\nFK_TABEMPREL_GRUPO\"")))
        << r.mensagens[0].texto.toStdString();
}

TEST(TrataErroBanco, DeadlockEndsTheProgram)
{
    DestinoMensagensGravadas sink;
    DestinoMensagensNoEscopo scope(&sink);
    bool ended = false;
    defineAcaoTermino([&] { ended = true; });
    // One call shows the message, runs the end action and returns true.
    EXPECT_TRUE(TrataErroBanco("lock conflict on no wait transaction\ndeadlock"));
    defineAcaoTermino({});
    EXPECT_TRUE(ended);
    EXPECT_EQ(sink.entradas.size(), 1u);
}

namespace {

// Builds an error as the engine would raise it. The SQL code is the same for every case, so the
// outcomes can differ only through the text, the engine codes in gds, the operating system's error
// number and the texts that fill the message.
db::ErroBanco erroDoMotor(const char *texto, std::vector<int> gds, int erroSistema = 0, QStringList textos = {})
{
    return db::ErroBanco(QString::fromUtf8(texto), -902, db::CodigosMotor{std::move(gds), erroSistema, std::move(textos)});
}

const QString kConflito = QStringLiteral("Outro usuário alterava os mesmos registros ao mesmo tempo, e esta operação "
                                         "foi desfeita para não sobrepor o trabalho dele. Tente novamente.");
// Holds its breaks as \n, the form textoDoErro returns; AppException shows the same text with \r.
const QString kPerdida = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\nA conexão com a base de dados foi "
                                        "perdida (o servidor foi desligado ou a rede caiu). Verifique o servidor e "
                                        "tente novamente.");
const QString kDiscoCheio = QStringLiteral("O disco da base de dados está cheio: não há espaço para gravar. Libere "
                                           "espaço no disco e tente novamente.");

} // namespace

// The engine's failures are told by their codes, whatever the language of
// their text: none of its English reaches the user. Texts the codes do not
// explain keep the handler's rules on the text.
TEST(AppException, EngineCodesGiveThePortugueseMessage)
{
    // isc_io_error alone does not settle the message: with a write error and ENOSPC it is a full
    // disk, with an open error and ENOENT a missing file, with a read error and EIO a refusal by
    // the disk, and with isc_random an incomplete file. isc_no_priv likewise means a read-only
    // file for "read-write" on a database but not for SELECT on a table. The last two cases carry
    // codes too, yet get their phrase from the text.
    const struct {
        db::ErroBanco erro;
        // Lines break with \n here, while the same phrases taken from traduzExcecao in the tests
        // above have \r.
        QString esperado;
    } casos[] = {
        {erroDoMotor("deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 52",
                     {isc_deadlock, isc_update_conflict, isc_concurrent_transaction}),
         kConflito},
        {erroDoMotor("lock conflict on no wait transaction", {isc_lock_conflict}), kConflito},
        {erroDoMotor("Error reading data from the connection.", {isc_net_read_err}), kPerdida},
        {erroDoMotor("connection shutdown", {isc_att_shutdown}), kPerdida},
        {erroDoMotor("Unable to complete network request to host \"srv\".\nFailed to establish a connection.",
                     {isc_network_error, isc_net_connect_err}, 111),
         kPerdida},
        {erroDoMotor("I/O error during \"write\" operation for file \"/x/KVOL2024.FDB\"\nError while trying to "
                     "write to file\nNo space left on device",
                     {isc_io_error, isc_io_write_err}, ENOSPC, {"write", "/x/KVOL2024.FDB"}),
         kDiscoCheio},
        {erroDoMotor("file /x/KVOL2024.FDB is not a valid database", {isc_bad_db_format}),
         QStringLiteral("O arquivo não é uma base de dados válida: está danificado ou é de outro tipo.")},
        {erroDoMotor("I/O error during \"read\" operation for file \"/x/KVOL2024.FDB\"\nFile size is less than expected",
                     {isc_io_error, isc_random}, 0, {"read", "/x/KVOL2024.FDB", "File size is less than expected"}),
         QStringLiteral("O arquivo da base de dados está vazio ou incompleto (danificado).")},
        {erroDoMotor("no permission for read-write access to database /x/KVOL2024.FDB", {isc_no_priv}, 0,
                     {"read-write", "database", "/x/KVOL2024.FDB"}),
         QStringLiteral("O arquivo da base de dados não pode ser gravado: ele (ou o seu disco) é somente leitura, ou "
                        "falta permissão de escrita.")},
        {erroDoMotor("I/O error during \"open\" operation for file \"/x/KVOL2024.FDB\"\nError while trying to open "
                     "file\nNo such file or directory",
                     {isc_io_error, isc_io_open_err}, ENOENT, {"open", "/x/KVOL2024.FDB"}),
         QStringLiteral("O arquivo da base de dados não existe.")},
        {erroDoMotor("I/O error during \"read\" operation for file \"/x/KVOL2024.FDB\"\nInput/output error",
                     {isc_io_error, isc_io_read_err}, EIO, {"read", "/x/KVOL2024.FDB"}),
         QStringLiteral("O disco recusou a leitura ou a gravação da base de dados (erro de entrada e saída do "
                        "sistema).")},
        // A privilege of a statement is no read-only file: the text's own rule applies.
        {erroDoMotor("no permission for SELECT access to TABLE X", {isc_no_priv}, 0, {"SELECT", "TABLE", "X"}),
         QStringLiteral("O seguinte erro ocorreu...\nErro:no permission for SELECT access to TABLE X")},
        {erroDoMotor("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nCADCLI\nAt line 1, column 15",
                     {isc_dsql_error, isc_sqlerr, isc_dsql_relation_err}),
         QStringLiteral("A Tabela \"CADCLI\" não foi encontrada no banco de dados !! \nAtualize a estrutura dos "
                        "arquivos!!!\nComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
                        "Dados\" !!!\n\nCaso a atualização não resolver o problema, atualize a \"Definição das "
                        "tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no site. ")},
    };
    for (const auto &c : casos) {
        // Several cases expect the same message, so a failure is told apart by the engine's own
        // text.
        SCOPED_TRACE(c.erro.mensagem().toStdString());
        EXPECT_EQ(textoDoErro(std::make_exception_ptr(c.erro)), c.esperado);
    }

    // The handler shows the same, once, and reopens a lost connection.
    DestinoMensagensGravadas sink;
    // Needed only from here on: textoDoErro returns its text, while AppException shows it.
    DestinoMensagensNoEscopo scope(&sink);
    int reconexoes = 0;
    defineAcaoReconexao([&] { ++reconexoes; });
    AppException(std::make_exception_ptr(erroDoMotor("connection shutdown", {isc_att_shutdown})));
    AppException(std::make_exception_ptr(erroDoMotor("deadlock", {isc_deadlock})));
    defineAcaoReconexao({});
    // Two errors were handled but only the shutdown reopens the connection; a conflict leaves it
    // as it is.
    EXPECT_EQ(reconexoes, 1);
    ASSERT_EQ(sink.entradas.size(), 2u);
    // replace() changes the string it is called on, so it works on a copy of the constant.
    EXPECT_EQ(sink.entradas[0].texto, QString(kPerdida).replace(QLatin1Char('\n'), QLatin1Char('\r')));
    EXPECT_EQ(sink.entradas[1].texto, kConflito);
    EXPECT_EQ(sink.entradas[1].titulo, QStringLiteral("Atenção"));
}
