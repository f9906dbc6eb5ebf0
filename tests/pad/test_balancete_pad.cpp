// The trial-balance files and the extra-budgetary movement file over small
// fixtures.

#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeradoresBalancete.h"
#include "Fixture.h"
#include "FixturePAD.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::EstadoArquivo;

namespace {

class BalancetePADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ctx = contexto({1}, 3);
        dm->Conexao().executa({QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = ? WHERE EMPRESA = ?"),
                               {t("0201"), n(1)}});
        dm->Conexao().executa({QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = ? WHERE EMPRESA = ?"),
                               {t("0101"), n(2)}});
    }

    test::ContextoDeTeste contexto(std::vector<int> empresas, int mes) const
    {
        test::ContextoDeTeste c;
        c.escopo = {empresas.size() == 1 ? exportacao::TipoEscopo::Entidade : exportacao::TipoEscopo::Grupo,
                    empresas.size() == 1 ? empresas.front() : 1};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(std::move(empresas));
        c.TIPO_ENTIDADE = 1;
        c.ano = 2024;
        c.mes = mes;
        c.DtIni = QDate(2024, 1, 1);
        c.DtFim = QDate(2024, mes, 1).addMonths(1).addDays(-1);
        c.pastaSaida = saida.path();
        return c;
    }

    void insere(const char *tabela, const Colunas &colunas)
    {
        test::insere(dm->Conexao(), tabela, colunas);
    }
    // An account of the court's chart with its level codes as the suite keeps them.
    void conta(const char *balco, const char *titulo, const char *tipo, const char *grupo = "P",
               const db::Valor &isf = nulo)
    {
        const QString codigo = QString::fromLatin1(balco);
        Colunas c = {{"BALCO", t(balco)}, {"TITCO", t(titulo)}, {"TIPO", t(tipo)}, {"GRUPO", t(grupo)},
                     {"D_C", t("D")},     {"IDENTIFICADOR_SUP_FINAN", isf}};
        static const char *niveis[] = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10"};
        static const int cortes[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 13};
        for (int k = 0; k < 10; ++k)
            c.push_back({niveis[k], codigo.left(cortes[k]) + QString(13 - cortes[k], QLatin1Char('0'))});
        insere("CONPLA_TCE", c);
    }
    // A null amount (nullptr) leaves its side without a value.
    void lancamento(int ug, const char *balco, const db::Valor &data, const char *debito, const char *credito, int ie,
                    Colunas extra = {})
    {
        Colunas c = {{"CODIGO", n(++codigo)},
                     {"UG", n(ug)},
                     {"BALCO", t(balco)},
                     {"DATAE", data},
                     {"DEBIT", debito ? v(debito) : nulo},
                     {"CREDI", credito ? v(credito) : nulo},
                     {"IE", n(ie)}};
        c.insert(c.end(), extra.begin(), extra.end());
        insere("CONDIA_TCE", c);
    }
    // An extra-budgetary record, its budget lines (one per resource given)
    // and its movements (date, disbursed, received).
    void extra(int registro, int empresa, const char *balcoTce, std::vector<const char *> recursos,
               std::vector<std::tuple<db::Valor, const char *, const char *>> movimentos)
    {
        insere("EXTRA", {{"EXTRA", n(registro)}, {"NOME", t("RETENÇÃO")}, {"BALCO_TCE", t(balcoTce)},
                         {"EMPRESA", n(empresa)}});
        for (const char *r : recursos)
            insere("DESDIS", {{"FICHA", n(++ficha)}, {"EMPRESA", n(empresa)}, {"FONCODIGO", r ? t(r) : nulo},
                              {"EXTRA", t("S")}, {"FICHA_EXTRA", n(registro)}});
        for (const auto &[data, debito, credito] : movimentos)
            insere("EXTMOV", {{"CODIGO", n(++movimento)}, {"EXTRA", n(registro)}, {"DTLAN", data},
                              {"DEBIT", v(debito)}, {"CREDI", v(credito)}, {"EMPRESA", n(empresa)}});
    }

    // Writes one file and answers its record lines; checks the frame around
    // them and that every line has its length.
    QStringList gera(void (*gerador)(const ContextoPAD &, ServicosPAD &), const QString &arquivo, int tamanho,
                     const ContextoPAD &c)
    {
        gerador(c, exp->servicos());
        return registrosPAD(c.caminho(arquivo), tamanho);
    }
    QStringList balVer(const ContextoPAD &c) { return gera(BAL_VER, QStringLiteral("BAL_VER.txt"), kTamanhoBALVER, c); }
    QStringList bverEnc(const ContextoPAD &c)
    {
        return gera(BVER_ENC, QStringLiteral("BVER_ENC.txt"), kTamanhoBALVER, c);
    }
    QStringList rdExtra(const ContextoPAD &c)
    {
        return gera(RD_EXTRA, QStringLiteral("RD_EXTRA.txt"), kTamanhoRDEXTRA, c);
    }

    // The lines of a trial balance by account code and budget-unit type.
    static std::map<QString, QString> porConta(const QStringList &linhas)
    {
        std::map<QString, QString> r;
        for (const QString &l : linhas)
            r[col(l, 8, 20) + QLatin1Char('/') + col(l, 21, 24)] = l;
        return r;
    }

    // A small chart: synthetic accounts of levels 1, 3 and 6 (one without
    // any movement), cash and a deposit that carry resources, a receivable
    // that does not, and a resource control.
    void plano()
    {
        conta("1000000000000", "ATIVO", "S");
        conta("2000000000000", "PASSIVO", "S");
        conta("1110000000000", "CAIXA E EQUIVALENTES DE CAIXA", "S");
        conta("1111101000000", "BANCOS CONTA\r\nMOVIMENTO", "S");
        conta("1111101020000", "BANCO DO BRASIL", "A", "P", t("F"));
        conta("1131101000000", "CRÉDITOS A RECEBER", "A", "P", t("P"));
        conta("1141101000000", "APLICAÇÕES", "A", "P", t("F"));
        conta("8211101000000", "DISPONIBILIDADE POR DESTINAÇÃO", "A", "C");
    }
    static Colunas recurso()
    {
        return {{"FONCODIGO", t("0040")}, {"VINGRUPO", t("002")}, {"VINCODIGO", t("040")}, {"FONRO", t("0001")}};
    }

    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
    int codigo = 0, ficha = 0, movimento = 0;
};

} // namespace

TEST_F(BalancetePADTest, TrialBalanceLineCarriesEveryColumn)
{
    plano();
    // Cash of entity 1: opening 100.00 debit and 40.00 credit, the year's
    // movement up to March, and what falls outside the file.
    lancamento(1, "1111101020000", d(2024, 1, 1), "100.00", "40.00", 1, recurso());
    lancamento(1, "1111101020000", d(2024, 2, 10), "500.00", "0.00", 2, recurso());
    lancamento(1, "1111101020000", d(2024, 3, 31), "0.00", "120.00", 30, recurso());
    lancamento(1, "1111101020000", d(2024, 4, 1), "999.00", "0.00", 2, recurso());   // after the period
    lancamento(1, "1111101020000", d(2024, 3, 31), "0.00", "77.00", 32, recurso());  // closing entry
    // Equal opening sides; a financial-surplus indicator the file does not know.
    lancamento(1, "1131101000000", d(2024, 1, 1), "50.00", "50.00", 0, {{"ISF", t("X")}});
    lancamento(1, "1131101000000", d(2024, 3, 5), "0.00", "20.00", 2, {{"ISF", t("X")}, {"FONCODIGO", t("0040")}});
    // Another entity's cash stays out of entity 1's file.
    lancamento(2, "1111101020000", d(2024, 2, 1), "300.00", "0.00", 2, recurso());

    const QStringList l = balVer(ctx);
    QStringList ordem;
    for (const QString &x : l)
        ordem << col(x, 8, 20) + QLatin1Char('/') + col(x, 251, 253);
    // Synthetic accounts level by level (the unmoved one too), then the analytic ones.
    EXPECT_EQ(ordem, (QStringList{"1000000000000/S01", "2000000000000/S01", "1110000000000/S03",
                                  "1111101000000/S06", "1111101020000/A07", "1131101000000/A06"}));

    const auto c = porConta(l);
    const QString caixa = c.at("1111101020000/0201");
    EXPECT_EQ(col(caixa, 1, 20), QStringLiteral("00000001111101020000"));
    EXPECT_EQ(col(caixa, 25, 37), QStringLiteral("0000000006000")); // 100.00 - 40.00
    EXPECT_EQ(col(caixa, 38, 50), QStringLiteral("0000000000000"));
    EXPECT_EQ(col(caixa, 51, 63), QStringLiteral("0000000050000"));
    EXPECT_EQ(col(caixa, 64, 76), QStringLiteral("0000000012000"));
    EXPECT_EQ(col(caixa, 77, 89), QStringLiteral("0000000044000")); // 600.00 - 160.00
    EXPECT_EQ(col(caixa, 90, 102), QStringLiteral("0000000000000"));
    EXPECT_EQ(col(caixa, 103, 250), QStringLiteral("BANCO DO BRASIL").leftJustified(148));
    EXPECT_EQ(col(caixa, 251, 265), QStringLiteral("A07 SPF20400001"));

    // Equal opening sides give zero on both; the credit movement leaves a credit balance.
    const QString credito = c.at("1131101000000/0201");
    EXPECT_EQ(col(credito, 25, 102), QString(39, QLatin1Char('0')) + QStringLiteral("0000000002000") +
                                         QString(13, QLatin1Char('0')) + QStringLiteral("0000000002000"));
    EXPECT_EQ(col(credito, 251, 265), QStringLiteral("A06 SP 00000000")); // ISF "X": blank; no resource here

    // Synthetic accounts sum every account below them, carry no unit,
    // indicator or resource, and keep a broken title on one line.
    const QString bancos = c.at("1111101000000/0000");
    EXPECT_EQ(col(bancos, 25, 102), QStringLiteral("0000000006000") + QString(13, QLatin1Char('0')) +
                                        QStringLiteral("0000000050000") + QStringLiteral("0000000012000") +
                                        QStringLiteral("0000000044000") + QString(13, QLatin1Char('0')));
    EXPECT_EQ(col(bancos, 103, 250), QStringLiteral("BANCOS CONTA  MOVIMENTO").leftJustified(148));
    EXPECT_EQ(col(bancos, 251, 265), QStringLiteral("S06 NP 00000000"));
    const QString ativo = c.at("1000000000000/0000");
    EXPECT_EQ(col(ativo, 51, 102), QStringLiteral("0000000050000") + QStringLiteral("0000000014000") +
                                       QStringLiteral("0000000042000") + QString(13, QLatin1Char('0')));
    EXPECT_EQ(col(c.at("2000000000000/0000"), 25, 102), QString(78, QLatin1Char('0')));
}

TEST_F(BalancetePADTest, EntriesAreTakenByKindAndDateWhateverTheirAmounts)
{
    plano();
    // A March file. The opening balance takes the opening entries whatever
    // their date, the current balance only those up to the period's end,
    // and the year's movement only the entries dated within the year; entries
    // of the same account, day and kind add up, a side without an amount
    // adding nothing.
    lancamento(1, "1111101020000", d(2024, 1, 1), "100.00", nullptr, 1, recurso());
    lancamento(1, "1111101020000", d(2024, 5, 10), "30.00", nullptr, 1, recurso()); // opening entry after the period
    lancamento(1, "1111101020000", d(2023, 12, 31), "8.00", nullptr, 2, recurso()); // the year before
    lancamento(1, "1111101020000", d(2024, 2, 10), nullptr, "20.00", 2, recurso());
    lancamento(1, "1111101020000", d(2024, 2, 10), "5.00", nullptr, 2, recurso());
    lancamento(1, "1111101020000", d(2024, 2, 10), nullptr, nullptr, 2, recurso());

    const auto c = porConta(balVer(ctx));
    // Opening 130.00 debit; movement 5.00 and 20.00; current 113.00 - 20.00 on the debit side.
    const QString esperado = QStringLiteral("0000000013000") + QString(13, QLatin1Char('0')) +
                             QStringLiteral("0000000000500") + QStringLiteral("0000000002000") +
                             QStringLiteral("0000000009300") + QString(13, QLatin1Char('0'));
    for (const char *chave : {"1111101020000/0201", "1111101000000/0000", "1000000000000/0000"})
        EXPECT_EQ(col(c.at(QString::fromLatin1(chave)), 25, 102), esperado) << chave;
}

TEST_F(BalancetePADTest, ADecemberRunLeavesOutWhatNoBalanceTakes)
{
    plano();
    // Entries of a December run that no balance takes: a code no entity has,
    // a kind above 34, an entry without a kind, and an entry of the next
    // year; an opening entry of the next year still counts in the opening
    // balance alone. The same whether the scope holds every entity or not.
    lancamento(1, "1111101020000", d(2024, 6, 1), "50.00", "0.00", 2, recurso());
    lancamento(2, "1111101020000", d(2024, 6, 1), "7.00", "0.00", 2, recurso());
    lancamento(99, "1111101020000", d(2024, 6, 1), "1000.00", "0.00", 2, recurso());
    lancamento(1, "1111101020000", d(2024, 6, 2), "300.00", "0.00", 35, recurso());
    insere("CONDIA_TCE", {{"CODIGO", n(++codigo)}, {"UG", n(1)}, {"BALCO", t("1111101020000")},
                          {"DATAE", d(2024, 6, 2)}, {"DEBIT", v("400.00")}, {"CREDI", v("0.00")}, {"IE", nulo}});
    lancamento(1, "1111101020000", d(2025, 1, 2), "20.00", "0.00", 2, recurso());
    lancamento(1, "1111101020000", d(2025, 1, 3), "3.00", "0.00", 0, recurso());
    lancamento(1, "1111101020000", d(2024, 12, 31), "0.00", "10.00", 32, recurso());

    const QString zero(13, QLatin1Char('0'));
    const struct {
        std::vector<int> escopo;
        QString semEncerramento, comEncerramento; // columns 25 to 102 of the cash's synthetic account
    } casos[] = {
        {{1, 2},
         "0000000000300" + zero + "0000000005700" + zero + "0000000005700" + zero,
         "0000000000300" + zero + "0000000005700" + "0000000001000" + "0000000004700" + zero},
        {{1},
         "0000000000300" + zero + "0000000005000" + zero + "0000000005000" + zero,
         "0000000000300" + zero + "0000000005000" + "0000000001000" + "0000000004000" + zero},
    };
    for (const auto &caso : casos) {
        const ContextoPAD dezembro = contexto(caso.escopo, 12);
        EXPECT_EQ(col(porConta(balVer(dezembro)).at("1111101000000/0000"), 25, 102), caso.semEncerramento)
            << caso.escopo.size();
        EXPECT_EQ(col(porConta(bverEnc(dezembro)).at("1111101000000/0000"), 25, 102), caso.comEncerramento)
            << caso.escopo.size();
    }
}

TEST_F(BalancetePADTest, ASecondHalfFileTakesTheEntriesByKindDateAndEntity)
{
    plano();
    // A September file, for one entity of two and for both: the opening
    // balance takes the opening entries whatever their date, the current
    // balance the entries up to the period's end, the year's movement those
    // dated within the year; no balance takes an entry without a kind, of a
    // code no entity has or of another entity than the scope's.
    lancamento(1, "1111101020000", d(2024, 1, 1), "100.00", nullptr, 1, recurso());
    lancamento(1, "1111101020000", d(2024, 10, 2), "3.00", nullptr, 0, recurso()); // opening entry after the period
    lancamento(1, "1111101020000", d(2023, 12, 31), "8.00", nullptr, 2, recurso()); // the year before
    lancamento(1, "1111101020000", d(2024, 2, 10), "50.00", nullptr, 2, recurso());
    lancamento(1, "1111101020000", d(2024, 9, 30), nullptr, "20.00", 30, recurso());
    lancamento(1, "1111101020000", d(2024, 10, 1), "999.00", nullptr, 2, recurso()); // after the period
    lancamento(1, "1111101020000", d(2024, 9, 30), nullptr, "77.00", 32, recurso()); // closing entry
    insere("CONDIA_TCE", {{"CODIGO", n(++codigo)}, {"UG", n(1)}, {"BALCO", t("1111101020000")},
                          {"DATAE", d(2024, 9, 5)}, {"DEBIT", v("400.00")}, {"IE", nulo}});
    lancamento(2, "1111101020000", d(2024, 2, 1), "7.00", nullptr, 2, recurso());
    lancamento(99, "1111101020000", d(2024, 2, 1), "1000.00", nullptr, 2, recurso());

    const QString zero(13, QLatin1Char('0'));
    const struct {
        std::vector<int> escopo;
        QString semEncerramento, comEncerramento; // columns 25 to 102 of the cash's synthetic account
    } casos[] = {
        // Opening 103.00; movement 50.00 and 20.00; current 158.00 - 20.00 (with the closing entry 97.00).
        {{1},
         "0000000010300" + zero + "0000000005000" + "0000000002000" + "0000000013800" + zero,
         "0000000010300" + zero + "0000000005000" + "0000000009700" + "0000000006100" + zero},
        // The other entity's 7.00 too.
        {{1, 2},
         "0000000010300" + zero + "0000000005700" + "0000000002000" + "0000000014500" + zero,
         "0000000010300" + zero + "0000000005700" + "0000000009700" + "0000000006800" + zero},
    };
    for (const auto &caso : casos) {
        const ContextoPAD setembro = contexto(caso.escopo, 9);
        const auto sem = porConta(balVer(setembro));
        EXPECT_EQ(col(sem.at("1111101000000/0000"), 25, 102), caso.semEncerramento) << caso.escopo.size();
        EXPECT_EQ(col(porConta(bverEnc(setembro)).at("1111101000000/0000"), 25, 102), caso.comEncerramento)
            << caso.escopo.size();
        // Entity 1's analytic line.
        const QString analitica = col(sem.at("1111101020000/0201"), 25, 102);
        EXPECT_EQ(analitica, caso.escopo.size() == 1 ? caso.semEncerramento
                                                     : "0000000010300" + zero + "0000000005000" + "0000000002000" +
                                                           "0000000013800" + zero)
            << caso.escopo.size();
    }
}

TEST_F(BalancetePADTest, ResourceOfTheAnalyticAccounts)
{
    plano();
    lancamento(1, "1111101020000", d(2024, 2, 1), "10.00", "0.00", 2, recurso());
    lancamento(1, "1141101000000", d(2024, 2, 1), "10.00", "0.00", 2, recurso());
    lancamento(1, "8211101000000", d(2024, 2, 1), "10.00", "0.00", 2, recurso());
    lancamento(1, "1131101000000", d(2024, 2, 1), "10.00", "0.00", 2, recurso());
    // The same account under two resources gives two lines; without a
    // complement it is zero-filled.
    lancamento(1, "1111101020000", d(2024, 2, 2), "5.00", "0.00", 2,
               {{"FONCODIGO", t("0050")}, {"VINGRUPO", t("001")}, {"VINCODIGO", t("050")}});

    const struct {
        const char *forma;
        std::vector<const char *> esperado; // account, then resource and complement
    } casos[] = {
        {"V", {"1111101020000 10500000", "1111101020000 20400001", "1131101000000 00000000", "1141101000000 20400001",
               "8211101000000 20400001"}},
        {"F", {"1111101020000 00400001", "1111101020000 00500000", "1131101000000 00000000", "1141101000000 00400001",
               "8211101000000 00400001"}},
    };
    // The same in a file of the year's first half and of its second.
    for (const auto &caso : casos) {
        for (int mes : {3, 9}) {
            test::ContextoDeTeste c = contexto({1}, mes);
            c.parametros.FormaRecurso = FormaRecursoDoSIAPC(QString::fromLatin1(caso.forma));
            QStringList obtido;
            for (const QString &l : balVer(c))
                if (col(l, 251, 251) == QLatin1String("A"))
                    obtido << col(l, 8, 20) + QLatin1Char(' ') + col(l, 258, 265);
            obtido.sort();
            QStringList esperado;
            for (const char *e : caso.esperado)
                esperado << QString::fromLatin1(e);
            EXPECT_EQ(obtido, esperado) << caso.forma << " " << mes;
        }
    }
}

TEST_F(BalancetePADTest, ClosingTrialBalanceTakesTheClosingEntries)
{
    plano();
    const ContextoPAD dezembro = contexto({1}, 12);
    lancamento(1, "1111101020000", d(2024, 1, 1), "100.00", "0.00", 1, recurso());
    lancamento(1, "1111101020000", d(2024, 6, 1), "50.00", "0.00", 2, recurso());
    lancamento(1, "1111101020000", d(2024, 12, 31), "0.00", "150.00", 32, recurso());
    lancamento(1, "1111101020000", d(2025, 1, 2), "7.00", "0.00", 2, recurso()); // next year

    // DEBITO, CREDITO, current debit and credit balances of the cash and of its synthetic account.
    auto movimento = [](const std::map<QString, QString> &c, const char *chave) {
        return col(c.at(QString::fromLatin1(chave)), 51, 102);
    };
    const auto sem = porConta(balVer(dezembro));
    const auto com = porConta(bverEnc(dezembro));
    const QString semEncerramento = QStringLiteral("0000000005000") + QString(13, QLatin1Char('0')) +
                                    QStringLiteral("0000000015000") + QString(13, QLatin1Char('0'));
    const QString comEncerramento = QStringLiteral("0000000005000") + QStringLiteral("0000000015000") +
                                    QString(26, QLatin1Char('0'));
    for (const char *chave : {"1111101020000/0201", "1111101000000/0000"}) {
        EXPECT_EQ(movimento(sem, chave), semEncerramento) << chave;
        EXPECT_EQ(movimento(com, chave), comEncerramento) << chave;
        // The opening balance is the same in both.
        EXPECT_EQ(col(com.at(chave), 25, 37), QStringLiteral("0000000010000"));
    }
}

TEST_F(BalancetePADTest, GroupGetsOneLinePerBudgetUnitType)
{
    plano();
    lancamento(1, "1111101020000", d(2024, 2, 1), "10.00", "0.00", 2, recurso());
    lancamento(2, "1111101020000", d(2024, 2, 1), "30.00", "0.00", 2, recurso());
    const auto c = porConta(balVer(contexto({1, 2}, 3)));
    EXPECT_EQ(col(c.at("1111101020000/0201"), 51, 63), QStringLiteral("0000000001000"));
    EXPECT_EQ(col(c.at("1111101020000/0101"), 51, 63), QStringLiteral("0000000003000"));
    EXPECT_EQ(col(c.at("1111101000000/0000"), 51, 63), QStringLiteral("0000000004000"));
}

TEST_F(BalancetePADTest, ExtraBudgetaryReceiptsAndDisbursements)
{
    extra(1, 1, "2188101000000", {"0001"},
          {{d(2024, 2, 10), "0.00", "300.00"}, {d(2024, 3, 10), "200.00", "0.00"}, {d(2024, 4, 10), "50.00", "0.00"}});
    extra(2, 1, "2188103000000", {"0001"}, {{d(2024, 1, 10), "0.00", "100.00"}}); // nothing disbursed
    extra(3, 1, "2188201000000", {"0001"}, {{d(2024, 1, 10), "1.00", "0.00"}});
    extra(4, 1, "2188108000000", {"0001"}, {{d(2024, 1, 10), "2.00", "0.00"}});
    extra(5, 1, "2188102000000", {"0001"}, {{d(2024, 1, 10), "3.00", "0.00"}});
    extra(6, 1, "1138101000000", {nullptr}, {{d(2024, 1, 10), "4.00", "0.00"}});
    extra(7, 1, "2111101000000", {"0001"}, {{d(2024, 1, 10), "5.00", "0.00"}});       // not extra-budgetary
    extra(8, 1, "2188104000000", {}, {{d(2024, 1, 10), "6.00", "0.00"}});             // no budget line
    extra(9, 1, "2188104000000", {"0001", "0050", "0050"}, {{d(2024, 1, 10), "0.00", "7.00"}});
    // Another entity's records, of both kinds of account, stay out.
    extra(10, 2, "2188101000000", {"0001"}, {{d(2024, 1, 10), "8.00", "0.00"}});
    extra(11, 2, "1138101000000", {"0001"}, {{d(2024, 1, 10), "9.00", "0.00"}});

    QStringList l = rdExtra(ctx);
    l.sort();
    EXPECT_EQ(l, (QStringList{
                     "00000001138101000000" "0201" "0000000000400" "D" "07" "0000",
                     "00000002188101000000" "0201" "0000000020000" "D" "04" "0001",
                     "00000002188101000000" "0201" "0000000030000" "R" "04" "0001",
                     "00000002188102000000" "0201" "0000000000300" "D" "07" "0001",
                     "00000002188103000000" "0201" "0000000010000" "R" "03" "0001",
                     "00000002188104000000" "0201" "0000000000700" "R" "03" "0001",
                     "00000002188104000000" "0201" "0000000001400" "R" "03" "0050",
                     "00000002188108000000" "0201" "0000000000200" "D" "06" "0001",
                     "00000002188201000000" "0201" "0000000000100" "D" "04" "0001",
                 }));
}

TEST_F(BalancetePADTest, TheRunWritesTheTrialBalanceEvenWithoutAccounts)
{
    // The closing trial balance only for December; an empty trial balance
    // still counts as written, an empty extra-budgetary file does not.
    const QStringList itens{QStringLiteral("BAL_VER"), QStringLiteral("BVER_ENC"), QStringLiteral("RD_EXTRA")};
    for (int mes : {3, 12}) {
        PedidoPAD p;
        p.empresa = QStringLiteral("1");
        p.mes = mes;
        p.raiz = saida.path();
        p.caminhoAnt = saida.path();
        p.itens = itens;
        const auto val = exp->valida(p);
        ASSERT_FALSE(val.recusado) << val.mErro.join('\n').toStdString();
        const auto r = exp->GERA_PAD(val.contexto.value(), itens);
        EXPECT_TRUE(r.semGerador.isEmpty());
        EXPECT_EQ(r.mensagem, QStringLiteral("Arquivos Gerados Com Sucesso!"));
        std::vector<std::pair<QString, EstadoArquivo>> status;
        for (const auto &s : exp->execucao().status())
            status.push_back({s.arquivo, s.estado});
        std::vector<std::pair<QString, EstadoArquivo>> esperado;
        esperado.emplace_back(QStringLiteral("BAL_VER.txt"), EstadoArquivo::Gerado);
        if (mes == 12)
            esperado.emplace_back(QStringLiteral("BVER_ENC.txt"), EstadoArquivo::Gerado);
        esperado.emplace_back(QStringLiteral("RD_EXTRA.txt"), EstadoArquivo::SemDados);
        EXPECT_EQ(status, esperado) << mes;
        QFile f(val.contexto.value().caminho(QStringLiteral("BAL_VER.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().endsWith("\r\nFINALIZADOR0000000000"));
    }
}

TEST_F(BalancetePADTest, OneRunGivesEachTrialBalanceItsOwnEntries)
{
    // Both trial balances of a December run read the journal once between
    // them: the closing entries still go to the closing one only, another
    // entity's entries to neither, and a later run sees the entries added
    // since.
    plano();
    lancamento(1, "1111101020000", d(2024, 6, 1), "50.00", "0.00", 2, recurso());
    lancamento(1, "1111101020000", d(2024, 12, 31), "0.00", "20.00", 32, recurso());
    lancamento(2, "1111101020000", d(2024, 6, 1), "7.00", "0.00", 2, recurso());
    auto roda = [&] {
        PedidoPAD p;
        p.empresa = QStringLiteral("1");
        p.mes = 12;
        p.raiz = saida.path();
        p.caminhoAnt = saida.path();
        p.itens = {QStringLiteral("BAL_VER"), QStringLiteral("BVER_ENC")};
        const auto val = exp->valida(p);
        EXPECT_FALSE(val.recusado) << val.mErro.join('\n').toStdString();
        exp->GERA_PAD(val.contexto.value(), p.itens);
        return std::pair{porConta(registrosPAD(val.contexto.value().caminho(QStringLiteral("BAL_VER.txt")), kTamanhoBALVER)),
                         porConta(registrosPAD(val.contexto.value().caminho(QStringLiteral("BVER_ENC.txt")), kTamanhoBALVER))};
    };
    // DEBITO and CREDITO of the year of the cash's synthetic account.
    auto movimento = [](const std::map<QString, QString> &c) { return col(c.at("1111101000000/0000"), 51, 76); };
    const auto [sem, com] = roda();
    EXPECT_EQ(movimento(sem), QStringLiteral("0000000005000" "0000000000000"));
    EXPECT_EQ(movimento(com), QStringLiteral("0000000005000" "0000000002000"));

    lancamento(1, "1111101020000", d(2024, 7, 1), "3.00", "0.00", 2, recurso());
    const auto [semDepois, comDepois] = roda();
    EXPECT_EQ(movimento(semDepois), QStringLiteral("0000000005300" "0000000000000"));
    EXPECT_EQ(movimento(comDepois), QStringLiteral("0000000005300" "0000000002000"));
}
