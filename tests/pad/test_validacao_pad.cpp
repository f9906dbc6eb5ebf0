/*
 * Checks what the validation of an export request refuses, in which words, and what it leaves
 * behind on disk. The fixture holds a small database and a temporary folder; pedido() builds a
 * request that passes, a test spoils or changes part of it, and valida() runs it against the year
 * stored at that moment. The outcome carries the refusal flag, the findings (mErro), the dialogs
 * (avisos) and a draft (rascunho), from which a context is made only when nothing was refused. The
 * tests without the fixture cover the making of that context and the period of a month, and the
 * last one the warning about last year's files.
 */
#include "ArquivoAnterior.h"
#include "BaseDados.h"
#include "FixturePAD.h"
#include "BaseDeTeste.h"
#include "ValidacaoPAD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <type_traits>

using namespace qorva;
using namespace qorva::pad;
using exportacao::TipoEscopo;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so the rows and folders one test adds
// through these members are set up again by SetUp rather than inherited from the test before.
class Validacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &db = t.db();
        // MEXER is where the fiscal year comes from: valida() reads it back on each call, and the
        // expected folders, dates and messages below all rest on 2024.
        db.executa(QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('PREFEITURA', '2024')"));
        // The CGC is stored with its punctuation on purpose; an accepted run must show it as the
        // bare digits 87612826000190.
        db.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES "
                                  "(1, 'PREFEITURA MUNICIPAL', '87.612.826/0001-90', 1)"));
        db.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES "
                                  "(2, 'CAMARA MUNICIPAL', '90.001.001/0001-02', 2)"));
        // Group 5 has entity 2 as its only member, so a run for it must take that entity's name.
        // Group 6 exists but gets no row in TABEMPREL, which makes it the group without members.
        db.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (5, 'CAMARA')"));
        db.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (6, 'VAZIO')"));
        db.executa(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (5, 2)"));
        // The root ends in a separator, while the folders expected from the validation do not. It
        // is not created here, so a test can tell from its existence whether the validation got as
        // far as making folders.
        raiz = dir.filePath(QStringLiteral("SIAPC")) + QLatin1Char('/');
    }
    // Entity 1, month 3 and the single item EMPENHO pass the validation with the rows of SetUp.
    // Each test therefore changes only what it is about, and a finding can be put down to that
    // change.
    PedidoPAD pedido(QStringList itens = {QStringLiteral("EMPENHO")}, int mes = 3) const
    {
        PedidoPAD p;
        p.empresa = QStringLiteral("1");
        p.mes = mes;
        p.raiz = raiz;
        p.itens = std::move(itens);
        return p;
    }
    // The lines of the error page and the texts of the dialogs.
    static QStringList dialogos(const ValidacaoPAD &v)
    {
        QStringList l;
        for (const auto &a : v.avisos)
            l << a.texto;
        return l;
    }
    // The checks over the fiscal year as the data module reads it from the client record.
    ValidacaoPAD valida(const PedidoPAD &p)
    {
        // The year is read again on every call, so a test that updates CADCLI sees the new year in
        // its next validation.
        return ValidaPedidoPAD(t.db(), AnoDoExercicio(ExercicioGravadoPAD(t.db())), p);
    }
    test::BaseDeTeste t;
    // Deleted with all its contents when the fixture is destroyed, so the folders made by accepted
    // runs need no cleaning up.
    QTemporaryDir dir;
    QString raiz;
};

} // namespace

// The code of the chosen scope has to be present and wholly numeric before anything else is looked
// at.
TEST_F(Validacao, ScopeMustBeGivenAsANumber)
{
    // The first two cases fill in the code of the other scope, which must not stand in for the
    // missing one: with Entidade chosen, group "5" still leads to the request for an entity. Two
    // blanks count as nothing given, and "1a" is refused whole instead of being read as 1.
    const struct {
        TipoEscopo por;
        const char *empresa, *grupo, *achado;
    } casos[] = {
        {TipoEscopo::Entidade, "", "5", "Informe a Entidade Contábil!"},
        {TipoEscopo::Grupo, "1", "  ", "Informe o Grupo de Entidade Contábil!"},
        {TipoEscopo::Entidade, "1a", "", "Código da Entidade Contábil inválido: 1a!"},
        {TipoEscopo::Grupo, "", "x", "Código do Grupo de Entidade Contábil inválido: x!"},
    };
    for (const auto &c : casos) {
        PedidoPAD p = pedido();
        p.gerarPor = c.por;
        p.empresa = QString::fromUtf8(c.empresa);
        p.grupo = QString::fromUtf8(c.grupo);
        const auto v = valida(p);
        EXPECT_TRUE(v.recusado);
        EXPECT_EQ(v.mErro, QStringList{QString::fromUtf8(c.achado)});
        // An assertion that stops the test, because the next lines index the first dialog and
        // would read past the end of an empty list.
        ASSERT_EQ(v.avisos.size(), 1u);
        EXPECT_EQ(v.avisos[0].tipo, TipoMensagem::Informacao);
        EXPECT_EQ(v.avisos[0].texto, QString::fromUtf8(c.achado));
        // Nothing else ran: no folder was made.
        EXPECT_FALSE(QFileInfo::exists(raiz));
    }
}

// Unlike a bad scope code, these two findings do not end the validation at the first one: both are
// listed, and the root folder is made although the run is refused.
TEST_F(Validacao, NothingTickedAndNoMonthListsBothAndStillCreatesTheRoot)
{
    const auto v = valida(pedido({}, 0));
    EXPECT_TRUE(v.recusado);
    EXPECT_EQ(v.mErro, (QStringList{QStringLiteral("Marque pelo menos um Arquivo para Gerar"),
                                    QStringLiteral("Informe o Mês de Referência")}));
    // The dialogs are compared apart from mErro because their wording differs: they end in an
    // exclamation mark, which the findings in the list do not have.
    ASSERT_EQ(v.avisos.size(), 2u);
    EXPECT_EQ(v.avisos[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(v.avisos[0].texto, QStringLiteral("Marque pelo menos um Arquivo para Gerar!"));
    EXPECT_EQ(v.avisos[1].texto, QStringLiteral("Informe o Mês de Referência !"));
    EXPECT_TRUE(QFileInfo(raiz).isDir());
    // Without a month there is no period to name a subfolder after, so the draft stops at the
    // root, here without its final separator, and its end date stays unset.
    EXPECT_EQ(v.rascunho.pastaSaida, dir.filePath(QStringLiteral("SIAPC")));
    EXPECT_FALSE(v.rascunho.DtFim.isValid());

    // With a valid month and one known item, the unknown one is the only finding: a known item
    // beside it does not hide it.
    const auto w = valida(pedido({QStringLiteral("EMPENHO"), QStringLiteral("XPTO")}));
    EXPECT_EQ(w.mErro, QStringList{QStringLiteral("Arquivo desconhecido: XPTO")});
}

// Nothing but the validation makes a run's context: no constructor or
// field-by-field form is open to anyone else, and a refused outcome makes none.
static_assert(!std::is_constructible_v<ContextoPAD, const RascunhoContextoPAD &>);
static_assert(!std::is_aggregate_v<ContextoPAD>);

// The outcome is filled in by hand, without a database, so that the refusal flag alone decides
// whether a context comes out.
TEST(ContextoPAD, MadeOnlyOfAnOutcomeThatRefusedNothing)
{
    ValidacaoPAD v;
    v.rascunho.escopo = {TipoEscopo::Grupo, 5};
    v.rascunho.ano = 2024;
    // The month chosen is 11 while the end date falls in December, so the two cannot be confused:
    // mesFim() must give 12, from DtFim, and dezembro() must be false, from mes.
    v.rascunho.mes = 11;
    v.rascunho.DtIni = QDate(2024, 11, 1);
    v.rascunho.DtFim = QDate(2024, 12, 31);
    v.rascunho.pastaSaida = QStringLiteral("/saida");
    // Both rounds use the same complete draft. The refused one must give no context even though
    // every field set above is there.
    for (const bool recusado : {true, false}) {
        SCOPED_TRACE(recusado);
        v.recusado = recusado;
        const auto c = ExportacaoPAD::valida(v).contexto;
        ASSERT_EQ(c.has_value(), !recusado);
        // The refused round ends here; reading through an empty optional would be undefined.
        if (!c)
            continue;
        EXPECT_EQ(c->TipoEntidade(), QStringLiteral("G"));
        EXPECT_EQ(c->CodGrpEnt(), 5);
        EXPECT_EQ(c->ano, 2024);
        EXPECT_EQ(c->mes, 11);
        EXPECT_EQ(c->mesFim(), 12);
        EXPECT_FALSE(c->dezembro());
        EXPECT_EQ(c->caminho(QStringLiteral("EMPENHO.TXT")), QStringLiteral("/saida/EMPENHO.TXT"));
    }
}

// The output folder is built from the root, the year and month, and the scope, and must not grow
// when validations follow one another.
TEST_F(Validacao, AcceptedRunHasItsContextAndFolderDerivedFromTheRootEveryTime)
{
    // The same request object is used for both rounds. Had the first validation left its output
    // folder in the request as the new root, the second would give
    // SIAPC/2024_MES_02/UG_1/2024_MES_02/UG_1.
    PedidoPAD p = pedido({QStringLiteral("EMPENHO")}, 2);
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        const auto v = valida(p);
        ASSERT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
        const ContextoPAD c = test::contextoDe(v);
        EXPECT_EQ(c.pastaSaida, dir.filePath(QStringLiteral("SIAPC/2024_MES_02/UG_1")));
        EXPECT_TRUE(QFileInfo(c.pastaSaida).isDir());
        EXPECT_EQ(c.TipoEntidade(), QStringLiteral("E"));
        EXPECT_EQ(c.CodGrpEnt(), 1);
        EXPECT_EQ(c.ano, 2024);
        EXPECT_EQ(c.DtIni, QDate(2024, 2, 1));
        // 2024 is a leap year, so the period of month 2 runs to the 29th.
        EXPECT_EQ(c.DtFim, QDate(2024, 2, 29));
        EXPECT_EQ(c.mes, 2);
        EXPECT_EQ(c.mesFim(), 2);
        EXPECT_EQ(c.CNPJ, QStringLiteral("87612826000190"));
        EXPECT_EQ(c.NOMEENTIDADE, QStringLiteral("PREFEITURA MUNICIPAL"));
        EXPECT_EQ(c.FILTRO_EMPRESA.codigos(), std::vector<int>{1});
        EXPECT_EQ(c.TIPO_ENTIDADE, 1);
    }
    // A refusal in between does not nest the folder either.
    p.mes = 0;
    EXPECT_TRUE(valida(p).recusado);
    // The entity code "1" is still in the request when the scope turns to the group, so GRUPO_5
    // and the name of entity 2 show that the code of the unchosen scope is ignored.
    p.mes = 12;
    p.gerarPor = TipoEscopo::Grupo;
    p.grupo = QStringLiteral("5");
    const auto g = valida(p);
    ASSERT_FALSE(g.recusado);
    EXPECT_EQ(g.rascunho.pastaSaida, dir.filePath(QStringLiteral("SIAPC/2024_MES_12/GRUPO_5")));
    EXPECT_EQ(g.rascunho.NOMEENTIDADE, QStringLiteral("CAMARA MUNICIPAL"));
    // The type stays 0 for a group, even though its only member, entity 2, is stored with type 2.
    EXPECT_EQ(g.rascunho.TIPO_ENTIDADE, 0);
    EXPECT_TRUE(test::contextoDe(g).dezembro());
}

// Each finding is compared as a whole list in both mErro and the dialogs, so an extra message
// fails the test as much as a changed word.
TEST_F(Validacao, EachFindingWithItsExactText)
{
    // An ordinary file serves as the root in one of the cases: no directory can be made beneath a
    // file, which forces the failure to create the output folder without touching permissions.
    QFile arquivo(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // Only a name: the folder is never created, so the previous year's path given in that case
    // leads nowhere.
    const QString naoHa = dir.filePath(QStringLiteral("ANTERIOR"));

    // Each case changes a fresh passing request through muda. The lambdas that use arquivo or
    // naoHa capture them by reference and run while both are still in scope.
    const struct {
        const char *nome;
        std::function<void(PedidoPAD &)> muda;
        QString achado;
    } casos[] = {
        {"entidade inexistente", [](PedidoPAD &p) { p.empresa = QStringLiteral("99"); },
         QStringLiteral("Entidade Contábil 99 não Encontrada!")},
        {"grupo sem membros",
         [](PedidoPAD &p) {
             p.gerarPor = TipoEscopo::Grupo;
             p.grupo = QStringLiteral("6");
         },
         QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!")},
        {"sem raiz", [](PedidoPAD &p) { p.raiz = QStringLiteral("  "); },
         QStringLiteral("Caminho padrão para geração dos arquivos, não foi definido. Acesse Menu "
                        "Principal\\Configuração\\Parâmetros")},
        {"pasta impossível", [&](PedidoPAD &p) { p.raiz = arquivo.fileName(); },
         QStringLiteral("Não é possível criar o diretório: ") +
             QDir::toNativeSeparators(arquivo.fileName() + QStringLiteral("/2024_MES_03/UG_1"))},
        {"pasta do ano anterior",
         [&](PedidoPAD &p) {
             p.itens << QStringLiteral("BRUB_ANT");
             p.caminhoAnt = naoHa + QLatin1Char('/');
         },
         QStringLiteral("Diretório ") + QDir::toNativeSeparators(naoHa) +
             QStringLiteral("não encontrado ou inacessível!")},
        {"pasta do ano anterior vazia", [&](PedidoPAD &p) { p.itens << QStringLiteral("BREC_ANT"); },
         QStringLiteral("Diretório não encontrado ou inacessível!")},
    };
    for (const auto &c : casos) {
        PedidoPAD p = pedido();
        c.muda(p);
        const auto v = valida(p);
        EXPECT_TRUE(v.recusado) << c.nome;
        EXPECT_EQ(v.mErro, QStringList{c.achado}) << c.nome;
        EXPECT_EQ(dialogos(v), QStringList{c.achado}) << c.nome;
        // The start of the case's name picks out the two cases in which the scope itself could not
        // be resolved. Renaming those cases would silently skip the checks below.
        if (QString::fromUtf8(c.nome).startsWith(QStringLiteral("entidade")) ||
            QString::fromUtf8(c.nome).startsWith(QStringLiteral("grupo"))) {
            // Never an identity or filter left from another scope.
            EXPECT_TRUE(v.rascunho.CNPJ.isEmpty());
            EXPECT_TRUE(v.rascunho.FILTRO_EMPRESA.vazio());
        }
    }

    // The bimonthly movement does not need the previous year's folder; an
    // existing folder loses its final separator.
    PedidoPAD p = pedido({QStringLiteral("BVMOVANT")});
    EXPECT_FALSE(valida(p).recusado);
    // Adding BVER_ANT brings the folder into play, so it is now given, and with a final separator
    // to be removed.
    p.itens << QStringLiteral("BVER_ANT");
    p.caminhoAnt = dir.path() + QLatin1Char('/');
    const auto v = valida(p);
    EXPECT_FALSE(v.recusado);
    EXPECT_EQ(v.rascunho.CaminhoTXTAnt, dir.path());

    // This has to stay last in the test: every later validation would read the year 24 and be
    // refused for it.
    t.db().executa(QStringLiteral("UPDATE CADCLI SET MEXER = '24'"));
    const auto ano = valida(pedido());
    EXPECT_EQ(ano.mErro, QStringList{QStringLiteral("O Exercício (24) não é Válido!")});
}

// caminhoAnt stays empty throughout, so an item that needs the folder gives the message without a
// path. The last row, in lower case, shows that items are recognised whatever their letter case.
TEST_F(Validacao, OnlyTheFourPreviousPeriodItemsNeedThePreviousYearsFolder)
{
    // Every item of the check list, ticked alone, with no previous year's folder.
    const struct {
        const char *item;
        bool precisaPasta;
    } casos[] = {
        {"EMPENHO", false},  {"LIQUIDAC", false}, {"PAGAMENT", false}, {"BAL_REC", false},  {"RECEITA", false},
        {"BAL_DESP", false}, {"BAL_VER", false},  {"BVER_ENC", false}, {"RD_EXTRA", false}, {"DECRETO", false},
        {"ORGAO", false},    {"UNIORCAM", false}, {"FUNCAO", false},   {"SUBFUNC", false},  {"PROGRAMA", false},
        {"PROJATIV", false}, {"RUBRICA", false},  {"RECURSO", false},  {"CREDOR", false},   {"CTA_DISP", false},
        {"CTA_OPER", false}, {"BREC_ANT", true},  {"REC_ANT", true},   {"BRUB_ANT", true},  {"BVER_ANT", true},
        {"BVMOVANT", false}, {"TCE_4111", false}, {"brub_ant", true},
    };
    const QString semPasta = QStringLiteral("Diretório não encontrado ou inacessível!");
    for (const auto &c : casos) {
        // The finding is looked for within the list instead of being compared with all of it, so
        // other findings of an item would not disturb the check.
        const auto v = valida(pedido({QString::fromLatin1(c.item)}, 12));
        EXPECT_EQ(v.mErro.contains(semPasta), c.precisaPasta) << c.item;
    }
}

// A liquidation with more than one note refuses the run, but only the first one found is named.
TEST_F(Validacao, LiquidationsWithSeveralNotesListOnlyTheFirst)
{
    auto &db = t.db();
    db.executa(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR')"));
    db.executa(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO) VALUES ('001', '001')"));
    db.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA) VALUES "
                              "(1, 1, '001', '001', 'N')"));
    db.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM) VALUES "
                              "(100, 55, 1, 1, 1, '2024-02-01', 100)"));
    // Liquidations 2 and 3 of the same commitment get two notes each, with codes 20, 21, 30 and
    // 31. Both break the rule, so a message that names only 55/2 proves that the list stops at the
    // first.
    for (int sub : {2, 3}) {
        db.executa({QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VALOR) VALUES (100, ?, '2024-02-10', 10)"),
                    {qint64(sub)}});
        for (int n = 0; n < 2; ++n)
            db.executa({QStringLiteral("INSERT INTO NOTA (CODIGO, PKEMP, NUMSUB, NOTA) VALUES (?, 100, ?, 'NF')"),
                        {qint64(sub * 10 + n), qint64(sub)}});
    }
    const auto v = valida(pedido());
    EXPECT_TRUE(v.recusado);
    // The message shows the commitment's number 55 (NEMPG) and the liquidation 2, not the internal
    // key 100. An empty entry follows it in mErro, so the count of entries is not the count of
    // findings, and this finding opens no dialog.
    EXPECT_EQ(v.mErro, (QStringList{QStringLiteral("ERRO: Empenho/Liquidação: 55/2 com mais de uma nota informada."),
                                    QString()}));
    EXPECT_TRUE(v.avisos.empty());
    // Another entity's scope, or a period that ends before them, passes.
    PedidoPAD outra = pedido();
    outra.empresa = QStringLiteral("2");
    EXPECT_FALSE(valida(outra).recusado);
    // Month 1 ends on 31 January, before the liquidations of 10 February.
    EXPECT_FALSE(valida(pedido({QStringLiteral("EMPENHO")}, 1)).recusado);
}

TEST_F(Validacao, JournalWithoutSequenceNumbersRefusesOnlyARunThatTicksIt)
{
    auto &db = t.db();
    db.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO) VALUES ('111')"));
    // The entry is inserted without a sequence number, dated in March and with kind 5, so it
    // counts for a run of month 3 that ticks TCE_4111.
    db.executa(QStringLiteral("INSERT INTO CONDIA_TCE (CODIGO, UG, BALCO, DATAE, IE) VALUES (1, 1, '111', '2024-03-02', 5)"));
    const QString achado =
        QStringLiteral("O registro TCE_4111, esta marcado para geração, porém existem lançamentos sem Sequêncial "
                       "Contábil gerado, acesse Menu Principal -> Configuração -> Sequência Contábil!");
    const auto v = valida(pedido({QStringLiteral("EMPENHO"), QStringLiteral("TCE_4111")}));
    EXPECT_EQ(v.mErro, QStringList{achado});
    EXPECT_EQ(dialogos(v), QStringList{achado});
    EXPECT_FALSE(valida(pedido()).recusado);
    // Entries after the end date, or of the opening (kind 1), do not count.
    EXPECT_FALSE(valida(pedido({QStringLiteral("TCE_4111")}, 2)).recusado);
    // The same row is turned into an opening entry and the run is that of month 3 again, so the
    // kind is the only reason it now passes.
    db.executa(QStringLiteral("UPDATE CONDIA_TCE SET IE = 1"));
    EXPECT_FALSE(valida(pedido({QStringLiteral("TCE_4111")})).recusado);
}

TEST(PeriodoDoMes, TheWholeMonthOfAYearOrNone)
{
    // The valid rows cover both lengths of February, the last month of a year and the smallest
    // year, 1. Year 0, year 10000 and months 0 and 13 must give no period instead of an invalid
    // date.
    const struct {
        int ano, mes;
        QDate de, ate; // invalid: no period
    } casos[] = {
        {2024, 2, QDate(2024, 2, 1), QDate(2024, 2, 29)}, {2023, 2, QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {2024, 12, QDate(2024, 12, 1), QDate(2024, 12, 31)}, {1, 1, QDate(1, 1, 1), QDate(1, 1, 31)},
        {0, 3, {}, {}},   // no fiscal year
        {2024, 0, {}, {}}, {2024, 13, {}, {}}, {10000, 1, {}, {}},
    };
    for (const auto &c : casos) {
        const auto p = PeriodoDoMes(c.ano, c.mes);
        // An invalid start date in the table stands for "no period expected", so one comparison
        // serves both kinds of row.
        ASSERT_EQ(p.has_value(), c.de.isValid()) << c.ano << "/" << c.mes;
        if (p) {
            EXPECT_EQ(p->first, c.de) << c.ano << "/" << c.mes;
            EXPECT_EQ(p->second, c.ate) << c.ano << "/" << c.mes;
        }
    }
}

// Dates typed by the user replace the month's own period, but must be in order and lie wholly
// within the fiscal year.
TEST_F(Validacao, APeriodOutOfOrderOrOutsideTheFiscalYearIsAFinding)
{
    const struct {
        QDate de, ate;
        const char *achado;
    } casos[] = {
        {QDate(2024, 3, 31), QDate(2024, 3, 1),
         "Período inválido: a data inicial (31/03/2024) é posterior à data final (01/03/2024)!"},
        {QDate(2023, 12, 1), QDate(2024, 3, 31), "O Período (01/12/2023 a 31/03/2024) está fora do Exercício de 2024!"},
        {QDate(2024, 3, 1), QDate(2025, 1, 31), "O Período (01/03/2024 a 31/01/2025) está fora do Exercício de 2024!"},
    };
    // The request keeps month 3 in each round, which alone would pass; only the typed dates cause
    // the refusal. Either end outside 2024 is enough, as the second and third cases show.
    for (const auto &c : casos) {
        PedidoPAD p = pedido();
        p.dtIni = c.de;
        p.dtFim = c.ate;
        const auto v = valida(p);
        EXPECT_TRUE(v.recusado);
        EXPECT_EQ(v.mErro, QStringList{QString::fromUtf8(c.achado)});
        EXPECT_EQ(dialogos(v), QStringList{QString::fromUtf8(c.achado)});
        // No folder of a period that cannot be: only the root exists.
        EXPECT_TRUE(QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        // The refused dates are not carried into the draft either, so its end date remains
        // invalid.
        EXPECT_FALSE(v.rascunho.DtFim.isValid());
    }
    // A period typed inside the year and in order is taken as typed.
    PedidoPAD p = pedido();
    // The period starts in January although month 3 is chosen: typed dates need to fit the fiscal
    // year, not the chosen month.
    p.dtIni = QDate(2024, 1, 15);
    p.dtFim = QDate(2024, 3, 10);
    const auto v = valida(p);
    EXPECT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
    EXPECT_EQ(v.rascunho.DtIni, QDate(2024, 1, 15));
    EXPECT_EQ(v.rascunho.DtFim, QDate(2024, 3, 10));
    EXPECT_EQ(test::contextoDe(v).mesFim(), 3);
    // The closing trial balance follows the month chosen, not the end date typed.
    EXPECT_FALSE(test::contextoDe(v).dezembro());
    PedidoPAD dez = pedido({QStringLiteral("EMPENHO")}, 12);
    dez.dtIni = QDate(2024, 11, 1);
    dez.dtFim = QDate(2024, 11, 30);
    EXPECT_TRUE(test::contextoDe(valida(dez)).dezembro());
}

// A group's last-year files and its representative's own carry the same
// header; only the budget units of the closing trial balance's analytic lines
// tell them apart. A consolidated run given the prefeitura's folder used to
// write BVER_ANT from it without a word.
TEST_F(Validacao, LastYearsFilesOfAnotherScopeAreToldByTheirBudgetUnits)
{
    auto &db = t.db();
    // Entity 1 is tied to unit 0101 and entity 2 to 0201. Entity 3 gets no unit, so it can never
    // be reported as missing from a file, and the consolidated scope is complete with just those
    // two.
    db.executa(QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = '0101' WHERE EMPRESA = 1"));
    db.executa(QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = '0201' WHERE EMPRESA = 2"));
    db.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (3, 'FUNDO', '1', 3)"));
    const QString pasta = dir.filePath(QStringLiteral("ANT"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    // BVER_ENC.TXT with a synthetic line ("0000") and analytic lines of these units.
    auto bverEnc = [&](const QStringList &unidades) {
        // The first line is the header. In the lines after it the account fills 20 characters and
        // the budget unit the next four, which is why the accounts are padded with zeros before
        // the unit is added.
        QStringList linhas{QStringLiteral("87612826000190010120231231202312312023PREFEITURA")};
        linhas << QStringLiteral("1").leftJustified(20, QLatin1Char('0')) + QStringLiteral("0000") + QString(60, QLatin1Char('0'));
        for (const QString &u : unidades)
            linhas << QStringLiteral("111110100").leftJustified(20, QLatin1Char('0')) + u + QString(60, QLatin1Char('0'));
        // The closing line counts the lines between it and the header: with three units there are
        // 5 lines so far, less the header gives 4, written as 0000000004.
        linhas << QStringLiteral("FINALIZADOR%1").arg(linhas.size() - 1, 10, 10, QLatin1Char('0'));
        QFile f(pasta + QStringLiteral("/bver_enc.txt")); // found whatever its letter case
        // Opening for writing empties the file, so nothing of the previous case remains, and the
        // QFile closes it on leaving the lambda, before the warning is worked out from it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    };
    const exportacao::FiltroEmpresa prefeitura({1}), consolidado({1, 2, 3});
    // Both directions are compared: units of the chosen entities that the file lacks, and units in
    // the file that belong to none of them. A repeated unit counts once, and when both differ a
    // single warning joins the two parts, as with 0201 and 0301 for entity 1 alone.
    const struct {
        QStringList unidades;
        const exportacao::FiltroEmpresa *filtro;
        QStringList trechos; // empty: no warning
    } casos[] = {
        {{"0101", "0201", "0101"}, &consolidado, {}},
        {{"0101"}, &prefeitura, {}},
        {{"0101"}, &consolidado, {"não traz as unidades orçamentárias 0201 (CAMARA MUNICIPAL), das entidades escolhidas"}},
        {{"0101", "0201"}, &prefeitura, {"traz as unidades orçamentárias 0201, que não são das entidades escolhidas"}},
        {{"0201", "0301"}, &prefeitura,
         {"não traz as unidades orçamentárias 0101 (PREFEITURA MUNICIPAL), das entidades escolhidas e traz as "
          "unidades orçamentárias 0201, 0301, que não são"}},
        {{}, &consolidado, {}}, // nothing in the file tells
    };
    for (const auto &c : casos) {
        bverEnc(c.unidades);
        const QString aviso = AvisoEscopoAnterior(db, pasta, *c.filtro);
        EXPECT_EQ(aviso.isEmpty(), c.trechos.isEmpty()) << c.unidades.join(',').toStdString() << ": " << aviso.toStdString();
        for (const QString &t : c.trechos)
            EXPECT_TRUE(aviso.contains(t)) << aviso.toStdString();
        // A warning must also name the folder and end in the question, since it asks whether to go
        // on with the files rather than refusing them.
        if (!aviso.isEmpty()) {
            EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(pasta)));
            EXPECT_TRUE(aviso.endsWith(QStringLiteral("Deseja usá-los mesmo assim?")));
        }
    }
    // No file, or entities without their budget unit: nothing can tell.
    EXPECT_EQ(AvisoEscopoAnterior(db, dir.filePath(QStringLiteral("OUTRA")), consolidado), QString());
    bverEnc({"0101"});
    // The file again holds 0101, which would warn for the consolidated scope as above; with no
    // entity tied to a unit there is nothing to compare it with, so the warning must be empty.
    db.executa(QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = NULL"));
    EXPECT_EQ(AvisoEscopoAnterior(db, pasta, consolidado), QString());
}
