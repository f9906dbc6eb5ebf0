/*
 * Exercises the code tables in three ways: the messages a row's checks give, the fixed identifier
 * lists, and the storing of rows in a database. A row is a map from column name to text, begun by
 * NovaLinha for a table, year and scope and completed by the test. The checks need no database,
 * while the row tests insert, reload, change and delete in a BaseDeTeste of their own. A stored
 * row is found by its content as read, so after a change it has to be reloaded before it can be
 * changed or deleted again.
 */
#include "TabelasCodigos.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qorva;
using namespace qorva::pad;
using exportacao::Escopo;
using exportacao::TipoEscopo;

namespace {

// The given values are laid over a new row, so they can also replace what NovaLinha put there:
// passing an empty year column is how a test gets a row without a year. Columns not named keep the
// new row's value.
LinhaCodigo preenche(TabelaCodigo t, const std::vector<std::pair<const char *, const char *>> &valores,
                     const Escopo &escopo = {TipoEscopo::Entidade, 1}, int ano = 2024)
{
    LinhaCodigo l = NovaLinha(t, ano, escopo);
    for (const auto &[c, v] : valores)
        l[QString::fromLatin1(c)] = QString::fromUtf8(v);
    return l;
}

} // namespace

TEST(CodeTableChecks, EveryFailedCheckIsToldInOrder)
{
    // The expected list is complete and ordered: one message too many, one missing or two swapped
    // fails the case. An empty list means that the row is accepted.
    struct Caso {
        TabelaCodigo tabela;
        std::vector<std::pair<const char *, const char *>> valores;
        QStringList esperado;
    };
    // Anything filled in that is not four digits gets this message: "202", "24", "20a4" and "abcd"
    // alike. An empty year gets the table's own message instead, never both.
    const QString quatro = QStringLiteral("Informe o ano com 4 dígitos !");
    // Cases that name no year column pass the year check, since the new row already carries 2024.
    // For the CNPJ, twelve ones under the weights 5 4 3 2 9 8 7 6 5 4 3 2 sum to 58; 58 mod 11 is
    // 3, so the first check digit would be 8 and not 1. The accepted number sums to 102, also 3
    // mod 11, and does have 8 there. In the unit table UNICOD is told as the organ's code and
    // UNICODORC as the unit's own.
    const Caso casos[] = {
        {TabelaCodigo::Funcao,
         {{"FUNCANO", "202"}},
         {quatro, "Informe o código da função !", "Informe o nome da função !"}},
        {TabelaCodigo::Funcao, {{"FUNCANO", ""}, {"FUNCCOD", "04"}, {"FUNCNOME", "ADMINISTRACAO"}},
         {"Informe o ano da função !"}},
        {TabelaCodigo::Funcao, {{"FUNCCOD", "04"}, {"FUNCNOME", "ADMINISTRACAO"}}, {}},
        {TabelaCodigo::Orgao, {}, {"Informe o código do orgão !", "Informe o nome do orgão  !"}},
        {TabelaCodigo::Programa, {{"PROGANO", ""}},
         {"Informe o ano do programa !", "Informe o código do programa !", "Informe o nome do programa !"}},
        {TabelaCodigo::ProjAtiv, {{"PROJCOD", "1001"}, {"PROJNOME", "OBRA"}},
         {"Informe o identificador do projeto\\atividade !"}},
        {TabelaCodigo::ProjAtiv, {},
         {"Informe o código do projeto\\atividade !", "Informe o nome do projeto\\atividade !",
          "Informe o identificador do projeto\\atividade !"}},
        {TabelaCodigo::Rubrica, {{"RUBRCOD", "31900400"}, {"RUBRNOME", "CONTRATACAO"}},
         {"Informe o tipo de nível da rubrica !", "Informe o número do nível da rubrica !"}},
        {TabelaCodigo::Rubrica, {{"RUBRANO", "24"}},
         {quatro, "Informe o código da rubrica !", "Informe o nome da rubrica !",
          "Informe o tipo de nível da rubrica !", "Informe o número do nível da rubrica !"}},
        {TabelaCodigo::SubFuncao, {{"SUBFUNCANO", ""}},
         {"Informe o ano da subfunção !", "Informe o código da subfunção !", "Informe o nome da subfunção !"}},
        {TabelaCodigo::UnidOrcam, {{"UNIANO", ""}},
         {"Informe o ano da unidade orçamentária !", "Informe o código do orgão !",
          "Informe o código da unidade orçamentária !", "Informe o nome da unidade orçamentária !",
          "Informe o identificador da unidade orçamentária !", "Informe o CNPJ da unidade orçamentária !"}},
        // Shorter than 14, then 14 digits with wrong check digits, then a good one.
        {TabelaCodigo::UnidOrcam,
         {{"UNICOD", "02"}, {"UNICODORC", "01"}, {"UNINOME", "GABINETE"}, {"UNIINDENT", "01"}, {"UNICNPJ", "1122233300018"}},
         {"CNPJ Inválido !!!"}},
        {TabelaCodigo::UnidOrcam,
         {{"UNICOD", "02"}, {"UNICODORC", "01"}, {"UNINOME", "GABINETE"}, {"UNIINDENT", "01"}, {"UNICNPJ", "11111111111111"}},
         {"CNPJ Inválido !!!"}},
        {TabelaCodigo::UnidOrcam,
         {{"UNICOD", "02"}, {"UNICODORC", "01"}, {"UNINOME", "GABINETE"}, {"UNIINDENT", "01"}, {"UNICNPJ", "11222333000181"}},
         {}},
        // The files write codes and years as numbers: letters are refused, not saved.
        {TabelaCodigo::Orgao, {{"ORGCOD", "ab"}, {"ORGNOME", "SAUDE"}},
         {"Informe somente números no código do orgão !"}},
        {TabelaCodigo::Funcao, {{"FUNCANO", "20a4"}, {"FUNCCOD", "04"}, {"FUNCNOME", "ADMINISTRACAO"}}, {quatro}},
        {TabelaCodigo::Funcao, {{"FUNCANO", "abcd"}, {"FUNCCOD", "0-"}, {"FUNCNOME", "ADMINISTRACAO"}},
         {quatro, "Informe somente números no código da função !"}},
        {TabelaCodigo::UnidOrcam,
         {{"UNICOD", "0x"}, {"UNICODORC", "1A"}, {"UNINOME", "GABINETE"}, {"UNIINDENT", "01"}, {"UNICNPJ", "11222333000181"}},
         {"Informe somente números no código do orgão !", "Informe somente números no código da unidade orçamentária !"}},
        {TabelaCodigo::Rubrica,
         {{"RUBRCOD", "3190.04"}, {"RUBRNOME", "CONTRATACAO"}, {"RUBRTPNIVEL", "A"}, {"RUBRNUMNIVEL", "1o"}},
         {"Informe somente números no código da rubrica !", "Informe somente números no número do nível da rubrica !"}},
        {TabelaCodigo::Programa, {{"PROGCOD", "O1O2"}, {"PROGNOME", "GESTAO"}},
         {"Informe somente números no código do programa !"}},
        {TabelaCodigo::ProjAtiv, {{"PROJCOD", "1OO1"}, {"PROJNOME", "OBRA"}, {"PROJINDENT", "01"}},
         {"Informe somente números no código do projeto\\atividade !"}},
        {TabelaCodigo::SubFuncao, {{"SUBFUNCCOD", "12 1"}, {"SUBFUNCNOME", "ENSINO"}},
         {"Informe somente números no código da subfunção !"}},
    };
    for (const Caso &c : casos) {
        const LinhaCodigo l = preenche(c.tabela, c.valores);
        // The table name is added to the failure text because many cases run through this one
        // line.
        EXPECT_EQ(ChecaLinha(c.tabela, l), c.esperado) << Definicao(c.tabela).tabela.toStdString();
    }
}

TEST(CodeTableChecks, IdentifierListsKeepTheTwoDigitCode)
{
    const auto &u = IdentificadoresUnidade();
    // An assertion rather than an expectation, because the lines below index into the list up to
    // 11.
    ASSERT_EQ(u.size(), 12u);
    // The position is one less than the code: index 4 holds "05", index 9 holds "10". The leading
    // zero belongs to the code, so it is kept as text.
    EXPECT_EQ(u[4].codigo, "05");
    EXPECT_EQ(u[4].texto, QStringLiteral("05 - RPPS (exceto Autarquia)"));
    EXPECT_EQ(u[9].texto, QStringLiteral("10 - Empresa Estatal Não Dependente"));
    EXPECT_EQ(u[11].texto, QStringLiteral("12 - Outras"));
    EXPECT_EQ(IdentificadoresProjAtiv()[1].texto, QStringLiteral("02 - Demais Proj./Ativ./Op. Esp"));
}

TEST(CodeTableRows, AreKeptPerScopeAndChangedByTheRowAsRead)
{
    test::BaseDeTeste t;
    db::Conexao &db = t.db();
    const Escopo entidade{TipoEscopo::Entidade, 1}, grupo{TipoEscopo::Grupo, 1};

    const LinhaCodigo u24 = preenche(TabelaCodigo::UnidOrcam, {{"UNICOD", "02"}, {"UNICODORC", "01"},
                                                               {"UNINOME", "GABINETE DO PREFEITO"},
                                                               {"UNIINDENT", "01"}, {"UNICNPJ", "11222333000181"}});
    // The two rows differ only in the year, so storing both shows that the year is part of the
    // key.
    LinhaCodigo u23 = u24;
    u23["UNIANO"] = "2023";
    // The 2024 row goes in before the 2023 one, so the order checked after loading cannot come
    // from the order of insertion.
    InsereLinha(db, TabelaCodigo::UnidOrcam, u24);
    InsereLinha(db, TabelaCodigo::UnidOrcam, u23);
    // The same key in the group is another row.
    InsereLinha(db, TabelaCodigo::UnidOrcam, preenche(TabelaCodigo::UnidOrcam,
                                                      {{"UNICOD", "02"}, {"UNICODORC", "01"}, {"UNINOME", "DO GRUPO"},
                                                       {"UNIINDENT", "02"}, {"UNICNPJ", "11222333000181"}},
                                                      grupo));

    std::vector<LinhaCodigo> linhas = CarregaTabela(db, TabelaCodigo::UnidOrcam, entidade);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0]["UNIANO"], "2023"); // by year
    EXPECT_EQ(linhas[1]["UNINOME"], "GABINETE DO PREFEITO");
    EXPECT_EQ(linhas[1]["UNITIPO"], "E");
    EXPECT_EQ(linhas[1]["UNICODENTGRP"], "1");
    ASSERT_EQ(CarregaTabela(db, TabelaCodigo::UnidOrcam, grupo).size(), 1u);

    // A second row with the same key is refused and nothing changes.
    EXPECT_THROW(InsereLinha(db, TabelaCodigo::UnidOrcam, u24), db::ErroBanco);
    // Still the rows of 2023 and 2024: the refused insert left no third one behind.
    EXPECT_EQ(CarregaTabela(db, TabelaCodigo::UnidOrcam, entidade).size(), 2u);

    // A copy, so that linhas[1] still holds the row as read, which AlteraLinha needs to find it.
    LinhaCodigo nova = linhas[1];
    nova["UNINOME"] = "SECRETARIA DE GOVERNO";
    nova["UNIINDENT"] = "12";
    AlteraLinha(db, TabelaCodigo::UnidOrcam, linhas[1], nova);
    linhas = CarregaTabela(db, TabelaCodigo::UnidOrcam, entidade);
    EXPECT_EQ(linhas[1]["UNINOME"], "SECRETARIA DE GOVERNO");
    EXPECT_EQ(linhas[1]["UNIINDENT"], "12");
    EXPECT_EQ(linhas[0]["UNINOME"], "GABINETE DO PREFEITO"); // the other year untouched
    EXPECT_EQ(CarregaTabela(db, TabelaCodigo::UnidOrcam, grupo)[0]["UNINOME"], "DO GRUPO");

    // The row as first read is no longer there: refused, not applied elsewhere.
    EXPECT_THROW(AlteraLinha(db, TabelaCodigo::UnidOrcam, u24, u24), db::ErroBanco);
    // A row with this year, scope and codes still exists, but its name and identifier have changed
    // since u24 was built. The key alone is thus not enough to match, which keeps a stale copy
    // from overwriting or deleting someone's later change.
    EXPECT_THROW(ExcluiLinha(db, TabelaCodigo::UnidOrcam, u24), db::ErroBanco);

    // This linhas[1] was loaded after the change, so it matches and can be deleted; the 2023 row
    // and the group's row stay.
    ExcluiLinha(db, TabelaCodigo::UnidOrcam, linhas[1]);
    linhas = CarregaTabela(db, TabelaCodigo::UnidOrcam, entidade);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0]["UNIANO"], "2023");
    EXPECT_EQ(CarregaTabela(db, TabelaCodigo::UnidOrcam, grupo).size(), 1u);
}

TEST(CodeTableRows, EveryTableTakesARowOfItsScope)
{
    test::BaseDeTeste t;
    const Escopo escopo{TipoEscopo::Grupo, 7};
    // Walks the table definitions themselves, so a table added to the list is covered without a
    // new case.
    for (const auto &d : TabelasCodigos()) {
        LinhaCodigo l = NovaLinha(d.id, 2024, escopo);
        // Only empty columns are filled, so the year, scope type and scope code set by NovaLinha
        // survive for the checks below. The filler is "1" for a column of size one and "11" for
        // the others, which fits their widths and is numeric.
        for (const auto &c : d.colunas)
            if (l.value(c.nome).isEmpty())
                l[c.nome] = QString(c.tamanho == 1 ? 1 : 2, QLatin1Char('1'));
        InsereLinha(t.db(), d.id, l);
        const auto linhas = CarregaTabela(t.db(), d.id, escopo);
        ASSERT_EQ(linhas.size(), 1u) << d.tabela.toStdString();
        EXPECT_EQ(linhas[0].value(d.colTipo), "G");
        EXPECT_EQ(linhas[0].value(d.colEscopo), "7");
        EXPECT_EQ(linhas[0].value(d.colAno), "2024");
    }
}
