#include "AppError.h"
#include "BaseDados.h"
#include "Database.h"
#include "SuiteFolder.h"
#include "TrataErro.h"

#include <gtest/gtest.h>

using namespace qorva;

namespace {

QString textOf(ErrorFamily f, const QString &t)
{
    const auto r = traduzExcecao(f, t);
    return r.message ? r.message->text : QStringLiteral("<nada>");
}

} // namespace

TEST(AppException, DataSetPhrases)
{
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
        EXPECT_EQ(textOf(ErrorFamily::DataSet, c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(traduzExcecao(ErrorFamily::DataSet, "Key violation").message->kind, MessageKind::Warning);
}

TEST(AppException, StructureMessagesNameTheMissingPiece)
{
    const auto a = traduzExcecao(ErrorFamily::DataSet, "cdsParam: Field 'SIAPC' not found");
    ASSERT_TRUE(a.message);
    EXPECT_EQ(a.message->caption, "ERRO DE ESTRUTURA");
    EXPECT_TRUE(a.message->text.startsWith(QStringLiteral("O Campo \"SIAPC\" não foi encontrado na tabela cdsParam!! \r"
                                                          "Atualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"")));

    // Firebird's text as the database layer normalises it.
    const QString table = "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nQORVA_X\nAt line 1, column 15";
    EXPECT_TRUE(textOf(ErrorFamily::Other, table).startsWith(QStringLiteral("A Tabela \"QORVA_X\" não foi encontrada")));
    const QString column = "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nX.ABC\nAt line 1, column 8";
    EXPECT_TRUE(textOf(ErrorFamily::Other, column).startsWith(QStringLiteral("O Campo \"X.ABC\" não foi encontrado na tabela !! ")));
}

TEST(AppException, OtherFamilies)
{
    EXPECT_EQ(textOf(ErrorFamily::Other, "falhou"), QStringLiteral("O seguinte erro ocorreu...\rErro:falhou"));
    EXPECT_TRUE(textOf(ErrorFamily::Conversion, "'x' is not a valid integer").startsWith(QStringLiteral("Data ou Número Inválido.")));
    EXPECT_FALSE(traduzExcecao(ErrorFamily::AccessViolation, "AV", false).message);
    EXPECT_TRUE(traduzExcecao(ErrorFamily::AccessViolation, "AV", true).message);
    const auto lost = traduzExcecao(ErrorFamily::Other, "Unable to complete network request to host \"srv\".");
    EXPECT_TRUE(lost.reconnect);
    EXPECT_TRUE(lost.message->text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable")));
}

TEST(AppException, ShowsOneMessageAndReconnects)
{
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    int reconnects = 0;
    int ends = 0;
    setReconnectAction([&] { ++reconnects; });
    setTerminateAction([&] { ++ends; });
    AppException(std::make_exception_ptr(db::DbError("Unable to complete network request")));
    AppException(std::make_exception_ptr(SilentAbort()));
    EXPECT_EQ(ends, 0);
    // Already told (a database gone on reconnecting): nothing more is shown and the program ends.
    AppException(std::make_exception_ptr(FatalError("já avisado")));
    setReconnectAction({});
    setTerminateAction({});
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sink.entries[0].caption, QStringLiteral("Atenção"));
}

TEST(TrataErroBanco, RulesInOrder)
{
    ErroBancoConsultas none;
    auto texts = [&](const QString &in, const ErroBancoConsultas &c) {
        QStringList out;
        for (const auto &m : traduzErroBanco(in, c).messages)
            out << m.text;
        return out;
    };
    // Both a foreign and a primary key: two boxes, one after the other.
    const QStringList both = texts("violation of FOREIGN KEY constraint \"FK_A\" ... PK_B", none);
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].endsWith(QStringLiteral("Erro de chave estrangeira:\nFK_A\"")));
    EXPECT_TRUE(both[1].contains(QStringLiteral("Violação de Chave Primária!")));
    // COLUMN UNKNOWN shows the whole text in upper case (a-z only).
    const QStringList col = texts("Column unknown\nçx", none);
    ASSERT_EQ(col.size(), 1);
    EXPECT_TRUE(col[0].endsWith(QStringLiteral("Erro Campo Não Encontrado:COLUMN UNKNOWN\nçX")));
    EXPECT_EQ(texts("algo estranho", none), QStringList{QStringLiteral("Ocorreram Problemas...\ralgo estranho")});
    const auto dead = traduzErroBanco("deadlock\nupdate conflicts", none);
    EXPECT_TRUE(dead.terminate);
    ASSERT_EQ(dead.messages.size(), 1u);
    EXPECT_EQ(dead.messages[0].kind, MessageKind::Warning);
}

TEST(TrataErroBanco, SettingsFromTheDatabase)
{
    test::SuiteFolder suite;
    const QString detalhe = "violation UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD";
    auto setConfig = [&](const QString &receita, const QString &cta) {
        suite.exec(2024, "DELETE FROM CONFIG_KVOL");
        suite.exec(2024, "INSERT INTO CONFIG_KVOL (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RECEITA_DETALHE', ?)", {receita});
        suite.exec(2024, "INSERT INTO CONFIG_KVOL (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'CTA_PAG_DESCO', ?)", {cta});
    };
    setConfig("ME ", "S");
    auto r = traduzErroBanco(detalhe, consultasDaBase());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
    setConfig("S", "S");
    r = traduzErroBanco(detalhe, consultasDaBase());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("Ocorreram Problemas...")));

    const QString bloqueado = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    suite.exec(2024, "UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'JOAO', BLOQMSG = 'backup'");
    r = traduzErroBanco(bloqueado, consultasDaBase());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].text.contains(QStringLiteral("Usuário responsável pelo bloqueio: JOAO\rMensagem do usuário: backup")));
    suite.exec(2024, "UPDATE CADCLI SET BLOQBANCO = 'N'");
    r = traduzErroBanco(bloqueado, consultasDaBase());
    EXPECT_EQ(r.messages.at(0).text, bloqueado);
}

TEST(TrataErroBanco, FirebirdTextsAsTheDatabaseLayerGivesThem)
{
    test::SuiteFolder suite;
    Tdm dm;
    auto errorOf = [&](const QString &sql) {
        try {
            dm.Conexao().execute(sql);
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QString();
    };
    // The column's name sits on its own line, as the handler looks for it.
    const QString column = errorOf("UPDATE CADCLI SET NAO_EXISTE = 1");
    EXPECT_TRUE(textOf(ErrorFamily::Other, column).startsWith(QStringLiteral("O Campo \"NAO_EXISTE\" não foi encontrado na tabela !! ")))
        << column.toStdString();
    // The constraint's name is quoted, so the foreign-key box ends at its closing quote.
    const QString fk = errorOf("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (77, 1)");
    const auto r = traduzErroBanco(fk, {});
    ASSERT_EQ(r.messages.size(), 1u) << fk.toStdString();
    EXPECT_TRUE(r.messages[0].text.endsWith(QStringLiteral("Erro de chave estrangeira:\nFK_TABEMPREL_GRUPO\"")))
        << r.messages[0].text.toStdString();
}

TEST(TrataErroBanco, DeadlockEndsTheProgram)
{
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    bool ended = false;
    setTerminateAction([&] { ended = true; });
    EXPECT_TRUE(TrataErroBanco("lock conflict on no wait transaction\ndeadlock"));
    setTerminateAction({});
    EXPECT_TRUE(ended);
    EXPECT_EQ(sink.entries.size(), 1u);
}
