/*
 * Checks that the database schema gives the suite what it relies on: rights on the tables, updates
 * that work, the exact layout of the parameter table and the columns read from procedures and
 * views. Expectations are compared partly with Firebird's own system tables and partly with the
 * outcome of real statements, since a recorded grant or name does not prove that a query runs. The
 * tests declare their own BaseDeTeste and insert what rows they need themselves.
 */
#include "Banco.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace qorva;

namespace {

// Firebird keeps tables and views in the same system table; only a view has a compiled definition
// in RDB$VIEW_BLR, so testing that column for null separates them. The system flag can be null for
// user objects, hence the COALESCE, and names are trimmed because they may come padded with
// blanks.
std::vector<QString> relations(db::Conexao &db, bool views)
{
    std::vector<QString> out;
    for (const auto &r : db.consulta(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS N FROM RDB$RELATIONS "
                                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
                                                 "RDB$VIEW_BLR IS %1 NULL ORDER BY 1")
                                      .arg(views ? QStringLiteral("NOT") : QString())))
        out.push_back(r.texto("N"));
    return out;
}

// Privileges the suite account holds on an object, as "SIUD" letters.
std::map<QString, QString> grantsOfSuiteAccount(db::Conexao &db)
{
    // Firebird records one row per privilege, so the letters are gathered one by one, in no fixed
    // order. An object without any grant gets no entry at all. User type 8 stands for a user, as
    // opposed to a role or another object.
    std::map<QString, QString> out;
    for (const auto &r : db.consulta({QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS N, TRIM(RDB$PRIVILEGE) AS P "
                                                  "FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND RDB$USER_TYPE = 8"),
                                   {db::kUsuario}}))
        out[r.texto("N")] += r.texto("P");
    return out;
}

} // namespace

TEST(SuiteSchema, SuiteAccountReachesEveryTableViewAndProcedure)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    const auto tables = relations(db, false);
    const auto views = relations(db, true);
    // Without a lower bound, an empty list of tables would let the loop below pass without
    // checking anything.
    ASSERT_GT(tables.size(), 40u);
    const auto grants = grantsOfSuiteAccount(db);

    for (const QString &table : tables) {
        // A table without grants is absent from the map, and at() would throw; an empty text
        // instead reports the four missing letters under the table's name.
        const QString p = grants.count(table) ? grants.at(table) : QString();
        for (QChar needed : QStringLiteral("SIUD"))
            EXPECT_TRUE(p.contains(needed)) << table.toStdString() << " lacks " << QString(needed).toStdString();
        // Running a query goes beyond the recorded grants: it fails if the table cannot in fact be
        // read.
        EXPECT_NO_THROW(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM ") + table)) << table.toStdString();
    }
    for (const QString &view : {QStringLiteral("VIEWLIQ"), QStringLiteral("VIEWVAPAG"), QStringLiteral("CONPLA_TCE_MES")}) {
        // Looking the name up among the views also catches a table created under a view's name,
        // which the SELECT alone would accept.
        EXPECT_NE(std::find(views.begin(), views.end(), view), views.end()) << view.toStdString();
        EXPECT_NO_THROW(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM ") + view)) << view.toStdString();
    }
    // The procedures are called on empty tables, so this shows that they exist, may be run and
    // accept the two dates; their figures are not looked at.
    for (const QString &proc : {QStringLiteral("RECEITA_NIVEL"), QStringLiteral("RECEITA_NIVEL_DEDUCOES_TCE"),
                                QStringLiteral("SALDO_EXTRA_DATA")})
        EXPECT_NO_THROW(db.consulta(QStringLiteral("SELECT * FROM %1('01.01.2024', '31.12.2024')").arg(proc)))
            << proc.toStdString();
}

TEST(SuiteSchema, SuiteAccountWritesTheTablesTheProgramUpdates)
{
    test::BaseDeTeste t;
    auto &db = t.db();
    // The program seeds its parameter row, numbers journal entries, fills
    // audit codes and lock dates; text goes through a NONE column as well.
    db.executa(QStringLiteral("INSERT INTO QORVA_PARAM (SIAPC, MUNICIPIO) VALUES ('F', 'SAO JOAO DO SUL')"));
    db.executa(QStringLiteral("UPDATE QORVA_PARAM SET SIAPC = 'V'"));
    // The name is bound as a parameter, so its accented letters pass through the connection's
    // conversion on the way in and again when read back below.
    db.executa({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, ?, 1)"),
                {QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL")}});
    // The condition picks the row just inserted, which gave no CODAUDESP; the expected 1 is its
    // EMPRESA.
    db.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = EMPRESA, TRAVA = '31.01.2024' WHERE CODAUDESP IS NULL"));
    db.executa(QStringLiteral("INSERT INTO CONDIA_TCE (CODIGO, UG, BALCO, DATAE, DEBIT, IE) VALUES (1, 1, '1111102000000', "
                              "'02.01.2024', 10.5, 2)"));
    db.executa(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 7"));
    // The three tables are joined without a condition. Each holds exactly one row at this point,
    // so the product is one row too; a second insert into any of them would multiply it.
    const auto row = db.primeiro(QStringLiteral("SELECT E.NOME, E.CODAUDESP, P.SIAPC, C.SEQ_SAGRES FROM TABEMPRESA E, "
                                             "QORVA_PARAM P, CONDIA_TCE C"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->texto("NOME"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL"));
    EXPECT_EQ(row->inteiro("CODAUDESP"), 1);
    EXPECT_EQ(row->texto("SIAPC"), QStringLiteral("V"));
    EXPECT_EQ(row->inteiro("SEQ_SAGRES"), 7);
    // The count returned by executa is the number of rows removed, here the single journal entry.
    EXPECT_EQ(db.executa(QStringLiteral("DELETE FROM CONDIA_TCE")), 1);
}

TEST(SuiteSchema, ParameterTableHasExactlyItsColumns)
{
    test::BaseDeTeste t;
    // name -> (type, length): 14 CHAR, 37 VARCHAR.
    const std::map<QString, std::pair<int, int>> expected = {
        {QStringLiteral("SIAPC"), {14, 1}},
        {QStringLiteral("CTA_DISP"), {14, 1}},
        {QStringLiteral("CAD_RELAC_FICHA"), {14, 1}},
        {QStringLiteral("RUBZEROS"), {37, 10}},
        {QStringLiteral("LICANO"), {37, 4}},
        {QStringLiteral("MUNICIPIO"), {37, 50}},
        {QStringLiteral("CONTRATO_PAD"), {37, 1}},
        {QStringLiteral("CONTRATO_LICITACON"), {37, 1}},
        {QStringLiteral("FORMA_IMPORTA_ARQAUX"), {37, 1}},
        {QStringLiteral("PATH_ARQUIVO_EXEC_UG"), {37, 255}},
        {QStringLiteral("PATH_ARQUIVO_EXEC_GRP"), {37, 255}},
    };
    // Comparing whole maps makes the check strict both ways: a missing column, an additional one,
    // or a changed type or length fails it. A column added to QORVA_PARAM therefore has to be
    // entered above as well.
    std::map<QString, std::pair<int, int>> actual;
    // A column's type is not in RDB$RELATION_FIELDS but in the domain that RDB$FIELD_SOURCE names,
    // hence the join. RDB$CHARACTER_LENGTH counts characters, so the expected lengths do not
    // depend on the bytes per character.
    for (const auto &r : t.db().consulta(QStringLiteral(
             "SELECT TRIM(RF.RDB$FIELD_NAME) AS N, F.RDB$FIELD_TYPE AS T, F.RDB$CHARACTER_LENGTH AS L "
             "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
             "WHERE RF.RDB$RELATION_NAME = 'QORVA_PARAM'")))
        actual[r.texto("N")] = {static_cast<int>(r.inteiro("T")), static_cast<int>(r.inteiro("L"))};
    EXPECT_EQ(actual, expected);
}

TEST(SuiteSchema, ProcedureAndViewColumnsAreTheOnesTheExportsRead)
{
    test::BaseDeTeste t;
    auto columnsOf = [&](const QString &sql) {
        std::set<QString> names;
        // An empty result still tells its columns through a row of nulls.
        const auto row = t.db().primeiro(QStringLiteral("SELECT X.* FROM RDB$DATABASE LEFT JOIN (") + sql +
                                      QStringLiteral(") X ON 1 = 1"));
        // The row is tested in the loop condition, so a query without a row yields an empty set
        // and the wanted columns are reported as lacking instead of a null being dereferenced.
        for (int i = 0; row && i < row->colunas(); ++i)
            names.insert(row->nomeColuna(i));
        return names;
    };
    const QStringList months = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    // Five fixed names plus two for each of the twelve months make 29 columns.
    QStringList common = {"FICHA", "N11", "MES", "MES_SEM_ANU", "ORCADA_INICIAL"};
    for (const QString &m : months)
        common << QStringLiteral("PREV_INICIAL_") + m << QStringLiteral("PREV_ALT_") + m;
    // The deductions are asked for the common columns and 26 more: four single ones and a code and
    // name for each of the eleven levels.
    QStringList deductions = common;
    deductions << "CODRE_REF" << "ORCADA_ATUAL" << "ANTERIOR" << "ATUAL";
    for (int k = 1; k <= 11; ++k)
        deductions << QStringLiteral("N%1").arg(k) << QStringLiteral("NOME%1").arg(k);
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("SELECT * FROM RECEITA_NIVEL('01.01.2024', '31.01.2024')"), common},
        {QStringLiteral("SELECT * FROM RECEITA_NIVEL_DEDUCOES_TCE('01.01.2024', '31.01.2024')"), deductions},
        {QStringLiteral("SELECT * FROM SALDO_EXTRA_DATA('01.01.2024', '31.01.2024')"), {"EXTRA", "DEBIT", "CREDI"}},
        {QStringLiteral("SELECT * FROM VIEWLIQ"), {"PKEMP", "NUMSUB", "DATAE", "VADEM", "PRODU"}},
        {QStringLiteral("SELECT * FROM VIEWVAPAG"), {"PKEMP", "DTPAG", "VAPAG"}},
    };
    for (const auto &[sql, wanted] : cases) {
        const auto have = columnsOf(sql);
        // Only the wanted names are looked up, so a procedure or view may return further columns
        // without failing here, unlike the parameter table above.
        for (const QString &c : wanted)
            EXPECT_TRUE(have.count(c)) << sql.toStdString() << " lacks " << c.toStdString();
    }
}
