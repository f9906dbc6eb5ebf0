// The monthly revenue file over a small chart: one revenue code with a
// deduction, one without resource, one that moves only in July. The revenue
// balance over the same chart. Both files' levels against the database's
// revenue procedures.

#include "FixturePAD.h"
#include "BaseDados.h"
#include "GeraPAD.h"
#include "GeradoresReceita.h"
#include "Fixture.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <tuple>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::EstadoArquivo;

namespace {

Decimal dec(const char *s) { return Decimal::deTexto(std::string_view(s)); }

const char *const kIPTU = "1112.50.0.1.00.00.00.00";

class ReceitaPADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());

        insere("TABEMPRESA", {{"EMPRESA", n(3)}, {"NOME", t("FUNDO SEM RECEITA")}, {"TIPO", n(8)}});
        chart("1000.00.0.0.00.00.00.00", "RECEITAS CORRENTES", "S", 1);
        chart("1100.00.0.0.00.00.00.00", "IMPOSTOS, TAXAS E CONTRIBUIÇÕES DE MELHORIA", "S", 2);
        chart(kIPTU, "IPTU - PRINCIPAL", "A", 7);
        chart("1112.51.0.1.00.00.00.00", "IPTU - MULTAS", "A", 7);
        chart("1321.00.0.1.00.00.00.00", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS", "A", 7);

        ficha(1, 1, kIPTU, "0401", "0001");
        ficha(2, 1, "1112.51.0.1.00.00.00.00", "0401", nullptr); // no resource
        ficha(3, 1, "1321.00.0.1.00.00.00.00", "0401", "1000");
        ficha(4, 2, kIPTU, "0401", "0001"); // another entity's record of the same code
        deducao(9, "9112.50.0.1.00.00.00.00", 1); // restitution of IPTU

        orcamento(1, "12000.00");
        for (int m = 1; m <= 12; ++m)
            previsao(1, m, "1000.00");
        previsao(9, 1, "-150.00");
        insere("RECALP", {{"CODIGO", n(1)}, {"FICHA", n(1)}, {"DTLAN", d(2024, 2, 10)}, {"VALOR", v("150.00")}});

        receita(1, d(2024, 1, 15), "1234.56");
        receita(1, d(2024, 2, 5), "500.00");
        receita(1, d(2024, 2, 20), "-2000.00", "S"); // cancellation: realised but not existence
        receita(1, d(2024, 7, 10), "300.00");
        receita(2, d(2024, 1, 15), "10.00");
        receita(3, d(2024, 7, 1), "77.00");
        receita(4, d(2024, 1, 15), "999.00");
        receita(9, d(2024, 1, 15), "-24.69");
    }

    static test::ContextoDeTeste contexto(int empresa, int mesFim, const QString &pasta)
    {
        test::ContextoDeTeste c;
        c.escopo = {exportacao::TipoEscopo::Entidade, empresa};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({empresa});
        c.TIPO_ENTIDADE = 1;
        c.ano = 2024;
        c.mes = mesFim;
        c.DtIni = QDate(2024, 1, 1);
        c.DtFim = QDate(2024, mesFim, 1).addMonths(1).addDays(-1);
        c.pastaSaida = pasta;
        return c;
    }

    void insere(const char *tabela, const Colunas &colunas)
    {
        test::insere(dm->Conexao(), tabela, colunas);
    }
    void chart(const char *codre, const char *nome, const char *tipo, int nivel)
    {
        insere("RECTAB", {{"CODRE", t(codre)}, {"NOMRE", t(nome)}, {"TIPO", t(tipo)}, {"NIVEL", n(nivel)}});
    }
    // A revenue record; with a source it also has a link group "002" and link code "040".
    void ficha(int ficha, int empresa, const char *codre, const char *unidade, const char *fonte)
    {
        auto nulo = db::Valor(db::Nulo{});
        insere("RECDIS", {{"FICHA", n(ficha)}, {"EMPRESA", n(empresa)}, {"CODRE", t(codre)}, {"TIPO_TCE", t(unidade)},
                          {"FONCODIGO", fonte ? t(fonte) : nulo}, {"VINGRUPO", fonte ? t("002") : nulo},
                          {"VINCODIGO", fonte ? t("040") : nulo}, {"FONRO", t("0000")}});
        fichas[ficha] = {QString::fromUtf8(codre), empresa};
    }
    // A deduction record of `codre` reducing the record `reduzida`.
    void deducao(int ficha, const char *codre, int reduzida)
    {
        const auto &[codreReduzido, empresa] = fichas.at(reduzida);
        this->ficha(ficha, empresa, codre, "0401", "0001");
        insere("RECORC_DEDUCOES", {{"CODIGO", n(ficha)}, {"FICHA", n(reduzida)}, {"CODRE", codreReduzido},
                                   {"CODRE_REF", t(codre)}, {"EMPRESA", n(empresa)}});
    }
    void orcamento(int ficha, const char *total)
    {
        insere("RECORC", {{"FICHA", n(ficha)}, {"CODRE", fichas.at(ficha).first}, {"TOTOR", v(total)},
                          {"EMPRESA", n(fichas.at(ficha).second)}});
    }
    void previsao(int ficha, int mes, const char *total)
    {
        insere("PREREC", {{"CODIGO", n(++prerec)}, {"FICHARECORC", n(ficha)}, {"CODRE", fichas.at(ficha).first},
                          {"MES", n(mes)}, {"TOTAL", v(total)}});
    }
    void receita(int ficha, const db::Valor &data, const char *valor, const char *anulacao = "N", int deduz = 0)
    {
        insere("RECEIT", {{"CODIGO", n(++receit)}, {"FICHA", n(ficha)}, {"DTREC", data}, {"VAREC", v(valor)},
                          {"ANULACAO", t(anulacao)}, {"FICHADEDUZ", deduz ? n(deduz) : db::Valor(db::Nulo{})}});
    }

    // Writes the file and answers its record lines by their first 20 columns;
    // checks the frame and every line's length.
    std::map<QString, QString> gera(const ContextoPAD &c, QStringList *ordem = nullptr)
    {
        return gera(RECEITA, QStringLiteral("RECEITA.txt"), kTamanhoRECEITA, c, ordem);
    }
    std::map<QString, QString> balanco(const ContextoPAD &c, QStringList *ordem = nullptr)
    {
        return gera(BAL_REC, QStringLiteral("BAL_REC.txt"), kTamanhoBAL_REC, c, ordem);
    }
    std::map<QString, QString> gera(void (*gerador)(const ContextoPAD &, ServicosPAD &), const QString &arquivo,
                                    int tamanho, const ContextoPAD &c, QStringList *ordem)
    {
        gerador(c, exp->servicos());
        QFile f(c.caminho(arquivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList linhas = deWin1252(f.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(linhas.first().size(), 118);
        const QString fim = linhas.takeLast();
        linhas.removeFirst();
        EXPECT_EQ(fim, QStringLiteral("FINALIZADOR") + QString::number(linhas.size()).rightJustified(10, '0'));
        std::map<QString, QString> porCodigo;
        ultimas = linhas;
        for (const QString &l : linhas) {
            EXPECT_EQ(l.size(), tamanho) << l.toStdString();
            const bool novo = porCodigo.emplace(l.left(20), l).second;
            EXPECT_TRUE(novo || !codigosUnicos) << "repeated " << l.left(20).toStdString();
            if (ordem)
                *ordem << l.left(20);
        }
        return porCodigo;
    }

    // Columns as the layout counts them, from 1.
    static QString col(const QString &linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }
    static QString realizado(const QString &linha, int mes) { return col(linha, 25 + 13 * (mes - 1), 37 + 13 * (mes - 1)); }
    static QString previsto(const QString &linha, int bim) { return col(linha, 181 + 12 * (bim - 1), 192 + 12 * (bim - 1)); }

    test::PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    int prerec = 0, receit = 0;
    std::map<int, std::pair<QString, int>> fichas; // code and entity of each record
    bool codigosUnicos = true; // no two lines of a file with the same code
    QStringList ultimas;       // the record lines of the last file written
};

const QString kLinhaIPTU = QStringLiteral("00001112500100000000");
const QString kLinhaTotalDeducoes = QStringLiteral("00090000000000000000");
const QString kLinhaDeducaoIPTU = QStringLiteral("00091112500100000000");

} // namespace

TEST(ReceitaPAD, RowFilterLooksOnlyUpToTheFinalMonth)
{
    // Final month March: months 1-3, forecasts of bimesters 1-2, the budget flag of bimester 2.
    const struct {
        const char *caso;
        void (*prepara)(LinhaReceita &);
        bool passa;
    } casos[] = {
        {"nothing", [](LinhaReceita &) {}, false},
        {"realised in March", [](LinhaReceita &l) { l.REALIZADA[2] = dec("0.01"); }, true},
        {"realised in April", [](LinhaReceita &l) { l.REALIZADA[3] = dec("5.00"); }, false},
        {"existence in January", [](LinhaReceita &l) { l.EXISTE[0] = dec("-1.00"); }, true},
        {"existence in April", [](LinhaReceita &l) { l.EXISTE[3] = dec("1.00"); }, false},
        {"forecast of bimester 2", [](LinhaReceita &l) { l.PREV_BIM[1] = dec("1.00"); }, true},
        {"forecast of bimester 3", [](LinhaReceita &l) { l.PREV_BIM[2] = dec("1.00"); }, false},
        {"budget in bimester 2", [](LinhaReceita &l) { l.ORCADA_BIM[1] = dec("1"); }, true},
        {"budget in bimester 1 only", [](LinhaReceita &l) { l.ORCADA_BIM[0] = dec("2"); }, false},
    };
    for (const auto &c : casos) {
        LinhaReceita l;
        c.prepara(l);
        EXPECT_EQ(TemMovimentoReceita(l, 3), c.passa) << c.caso;
    }
}

TEST(ReceitaPAD, TypeTestNeedsAResourceForAnalyticEntries)
{
    const struct {
        const char *tipo, *recurso;
        bool passa;
    } casos[] = {
        {"S", "0000", true}, {" S ", "0000", true}, {"A", "0001", true}, {"A", "0000", false},
        {"A", "0000 ", true}, // only exactly "0000" counts as no resource
        {"X", "0001", false}, {"", "0001", false},
    };
    for (const auto &c : casos) {
        LinhaReceita l;
        l.TIPO = QString::fromLatin1(c.tipo);
        l.RECURSO_VINCULADO = QString::fromLatin1(c.recurso);
        EXPECT_EQ(PassaTipoReceita(l), c.passa) << "'" << c.tipo << "' '" << c.recurso << "'";
    }
}

TEST(ReceitaPAD, AmountsAndSignsOfTheLine)
{
    LinhaReceita r;
    r.CODRE = QStringLiteral("1112.50.0.1.00.00.00.00 ");
    r.CODRE_REF = QStringLiteral("000");
    r.UNIORCAM = QStringLiteral("401");
    r.RECURSO_VINCULADO = QStringLiteral("1");
    r.COMPLEMENTO_RECURSO_VINCULADO = QStringLiteral("12345");
    r.REALIZADA[0] = dec("-1234.56");
    r.REALIZADA[1] = dec("1234.56");
    r.REALIZADA[3] = dec("99.99"); // after the final month
    r.PREV_BIM[0] = dec("-150.00");
    const QString l = LinhaRECEITA(r, 3);
    ASSERT_EQ(l.size(), kTamanhoRECEITA);
    EXPECT_EQ(l.left(20), QStringLiteral("00001112500100000000"));
    EXPECT_EQ(l.mid(20, 4), QStringLiteral("0401"));
    EXPECT_EQ(l.mid(24, 13), QStringLiteral("-000000123456"));
    EXPECT_EQ(l.mid(37, 13), QStringLiteral("0000000123456"));
    EXPECT_EQ(l.mid(24 + 13 * 3, 13), QString(13, '0'));
    EXPECT_EQ(l.mid(180, 12), QStringLiteral("000000015000")); // a revenue forecast loses its sign
    EXPECT_EQ(l.mid(252), QStringLiteral("000") + QStringLiteral("0001") + QStringLiteral("2345"));

    LinhaReceita dd = r;
    dd.CODRE = QStringLiteral("9") + r.CODRE;
    dd.CODRE_REF = QStringLiteral("101");
    dd.PREV_BIM[0] = dec("150.00");
    const QString ld = LinhaRECEITA(dd, 3);
    EXPECT_EQ(ld.left(20), QStringLiteral("00091112500100000000"));
    EXPECT_EQ(ld.mid(180, 12), QStringLiteral("-00000015000")); // a deduction forecast always carries "-"
    EXPECT_EQ(ld.mid(192, 12), QStringLiteral("-00000000000"));
    EXPECT_EQ(ld.mid(252, 3), QStringLiteral("101"));
}

TEST_F(ReceitaPADTest, MarchFileCarriesTheLevelsAndTheDeductions)
{
    QStringList ordem;
    const auto l = gera(contexto(1, 3, saida.path()), &ordem);

    // The analytic code: its own record only, the other entity's left out.
    ASSERT_TRUE(l.count(kLinhaIPTU));
    const QString iptu = l.at(kLinhaIPTU);
    EXPECT_EQ(col(iptu, 21, 24), QStringLiteral("0401"));
    EXPECT_EQ(realizado(iptu, 1), QStringLiteral("0000000123456"));
    EXPECT_EQ(realizado(iptu, 2), QStringLiteral("-000000150000")); // 500.00 less the 2,000.00 cancelled
    EXPECT_EQ(realizado(iptu, 3), QString(13, '0'));
    for (int m = 4; m <= 12; ++m)
        EXPECT_EQ(realizado(iptu, m), QString(13, '0')) << m; // July's receipt is after the final month
    EXPECT_EQ(previsto(iptu, 1), QStringLiteral("000000215000")); // two twelfths and the February change
    for (int b = 2; b <= 6; ++b)
        EXPECT_EQ(previsto(iptu, b), QStringLiteral("000000200000")) << b;
    EXPECT_EQ(col(iptu, 253, 263), QStringLiteral("000") + QStringLiteral("0001") + QStringLiteral("0000"));

    // Synthetic levels add up every record below them, with "0000" unit and resource.
    const QString nivel1 = l.at(QStringLiteral("00001000000000000000"));
    EXPECT_EQ(realizado(nivel1, 1), QStringLiteral("0000000124456")); // 1,234.56 + 10.00
    EXPECT_EQ(col(nivel1, 21, 24), QStringLiteral("0000"));
    EXPECT_EQ(col(nivel1, 253, 263), QStringLiteral("00000000000"));
    EXPECT_EQ(realizado(l.at(QStringLiteral("00001100000000000000")), 1), QStringLiteral("0000000124456"));

    // Not written: the analytic code without resource, and the one that moves only in July.
    EXPECT_FALSE(l.count(QStringLiteral("00001112510100000000")));
    EXPECT_FALSE(l.count(QStringLiteral("00001321000100000000")));

    // The deductions' total and the deduction under each level of the reduced code.
    const QString total = l.at(kLinhaTotalDeducoes);
    EXPECT_EQ(realizado(total, 1), QStringLiteral("-000000002469"));
    EXPECT_EQ(previsto(total, 1), QStringLiteral("-00000015000"));
    EXPECT_EQ(col(total, 253, 263), QStringLiteral("00000000000"));
    const QString deducao = l.at(kLinhaDeducaoIPTU);
    EXPECT_EQ(realizado(deducao, 1), QStringLiteral("-000000002469"));
    EXPECT_EQ(col(deducao, 21, 24), QStringLiteral("0401"));
    EXPECT_EQ(col(deducao, 253, 263), QStringLiteral("101") + QStringLiteral("0001") + QStringLiteral("0000"));
    EXPECT_EQ(col(l.at(QStringLiteral("00091000000000000000")), 253, 255), QStringLiteral("000"));
    EXPECT_TRUE(l.count(QStringLiteral("00091100000000000000")));

    // Code order; the deductions after the revenue.
    QStringList ordenada = ordem;
    std::sort(ordenada.begin(), ordenada.end());
    EXPECT_EQ(ordem, ordenada);
    EXPECT_EQ(ordem.size(), 7);
}

TEST_F(ReceitaPADTest, BothHalvesMeetOnOneLine)
{
    const auto l = gera(contexto(1, 12, saida.path()));
    const QString iptu = l.at(kLinhaIPTU);
    EXPECT_EQ(realizado(iptu, 1), QStringLiteral("0000000123456"));
    EXPECT_EQ(realizado(iptu, 7), QStringLiteral("0000000030000"));
    // The code that moves only in July now has its line, its first half zero.
    const QString julho = l.at(QStringLiteral("00001321000100000000"));
    EXPECT_EQ(realizado(julho, 1), QString(13, '0'));
    EXPECT_EQ(realizado(julho, 7), QStringLiteral("0000000007700"));
    EXPECT_EQ(col(julho, 256, 259), QStringLiteral("1000"));

    // June: July's realisation does not make the line.
    EXPECT_FALSE(gera(contexto(1, 6, saida.path())).count(QStringLiteral("00001321000100000000")));
}

TEST_F(ReceitaPADTest, EntityFilterAndNoDeductions)
{
    const auto l = gera(contexto(2, 3, saida.path()));
    EXPECT_EQ(realizado(l.at(kLinhaIPTU), 1), QStringLiteral("0000000099900"));
    EXPECT_EQ(previsto(l.at(kLinhaIPTU), 1), QString(12, '0'));
    // No deduction of this entity: no total row.
    EXPECT_FALSE(l.count(kLinhaTotalDeducoes));
    EXPECT_FALSE(l.count(kLinhaDeducaoIPTU));
}

TEST_F(ReceitaPADTest, GroupMembersWithTheirOwnResourceKeepTheirHalves)
{
    // Both entities hold the IPTU, each with its own resource, and receive in January and July.
    dm->Conexao().executa(QStringLiteral("UPDATE RECDIS SET FONCODIGO = '0002' WHERE FICHA = 4"));
    receita(4, d(2024, 7, 20), "11.00");
    test::ContextoDeTeste c = contexto(1, 12, saida.path());
    c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({1, 2});
    codigosUnicos = false;
    gera(c);
    std::map<QString, QString> porRecurso;
    for (const QString &l : ultimas)
        if (l.startsWith(kLinhaIPTU))
            porRecurso[col(l, 256, 259)] = l;
    ASSERT_EQ(porRecurso.size(), 2u);
    EXPECT_EQ(realizado(porRecurso.at(QStringLiteral("0001")), 1), QStringLiteral("0000000123456"));
    EXPECT_EQ(realizado(porRecurso.at(QStringLiteral("0001")), 7), QStringLiteral("0000000030000"));
    EXPECT_EQ(realizado(porRecurso.at(QStringLiteral("0002")), 1), QStringLiteral("0000000099900"));
    EXPECT_EQ(realizado(porRecurso.at(QStringLiteral("0002")), 7), QStringLiteral("0000000001100"));
}

TEST_F(ReceitaPADTest, UnitsThatDifferByALeadingBlankKeepTheirHalves)
{
    // Both entities hold the IPTU with the same resource; entity 2's unit
    // reads " 0401", which groups apart from "0401" (only trailing blanks
    // are ignored): two lines, each with its own July.
    dm->Conexao().executa(QStringLiteral("UPDATE RECDIS SET TIPO_TCE = ' 0401' WHERE FICHA = 4"));
    receita(4, d(2024, 7, 20), "11.00");
    test::ContextoDeTeste c = contexto(1, 12, saida.path());
    c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({1, 2});
    codigosUnicos = false;
    gera(c);
    std::map<QString, QString> julhoPorJaneiro;
    for (const QString &l : ultimas)
        if (l.startsWith(kLinhaIPTU))
            julhoPorJaneiro[realizado(l, 1)] = realizado(l, 7);
    EXPECT_EQ(julhoPorJaneiro, (std::map<QString, QString>{{QStringLiteral("0000000123456"), QStringLiteral("0000000030000")},
                                                           {QStringLiteral("0000000099900"), QStringLiteral("0000000001100")}}));
}

TEST_F(ReceitaPADTest, InitialBudgetAloneMakesTheLine)
{
    // Entity 3 budgets one code and never moves it; a second code has a zero budget.
    chart("1113.00.0.1.00.00.00.00", "ITBI", "A", 7);
    chart("1114.00.0.1.00.00.00.00", "ISS", "A", 7);
    ficha(5, 3, "1113.00.0.1.00.00.00.00", "0401", "0001");
    ficha(6, 3, "1114.00.0.1.00.00.00.00", "0401", "0001");
    orcamento(5, "500.00");
    orcamento(6, "0.00");
    const auto l = gera(contexto(3, 3, saida.path()));
    ASSERT_TRUE(l.count(QStringLiteral("00001113000100000000")));
    EXPECT_EQ(realizado(l.at(QStringLiteral("00001113000100000000")), 1), QString(13, '0'));
    EXPECT_FALSE(l.count(QStringLiteral("00001114000100000000")));
    // The synthetic levels above carry the budget too.
    EXPECT_TRUE(l.count(QStringLiteral("00001000000000000000")));
}

TEST_F(ReceitaPADTest, NothingToWriteStillCountsAsWritten)
{
    const auto l = gera(contexto(3, 3, saida.path()));
    EXPECT_TRUE(l.empty());
    ASSERT_EQ(exp->execucao().status().size(), 1u);
    EXPECT_EQ(exp->execucao().status().back().estado, EstadoArquivo::Gerado);
    EXPECT_TRUE(exp->execucao().ARQUIVOEXPORTAR());
}

// --- BAL_REC -----------------------------------------------------------------

TEST(ReceitaPAD, BalanceLineLayout)
{
    LinhaBalRec r;
    r.CODRE = QStringLiteral("9") + QString::fromLatin1(kIPTU);
    r.UNIORCAM = QStringLiteral("0401");
    r.ORCADA = dec("1234.56");
    r.REALIZADA = dec("-10.00");
    r.RECURSO_VINCULADO = QStringLiteral("0001");
    r.NOMRE = QStringLiteral("RESTITUIÇÃO DE IPTU");
    r.TIPO = QStringLiteral("A");
    r.NIVEL = 8;
    r.CODRE_REF = QStringLiteral("101");
    r.ATUALIZADA = dec("-0.01");
    r.COMPLEMENTO_RECURSO_VINCULADO = QStringLiteral("12");
    const QString l = LinhaBAL_REC(r);
    ASSERT_EQ(l.size(), kTamanhoBAL_REC);
    EXPECT_EQ(l.left(20), QStringLiteral("00091112500100000000"));
    EXPECT_EQ(l.mid(20, 4), QStringLiteral("0401"));
    EXPECT_EQ(l.mid(24, 13), QStringLiteral("0000000123456"));
    EXPECT_EQ(l.mid(37, 13), QStringLiteral("-000000001000"));
    EXPECT_EQ(l.mid(50, 4), QStringLiteral("0001"));
    EXPECT_EQ(l.mid(54, 170), QStringLiteral("RESTITUIÇÃO DE IPTU").leftJustified(170));
    EXPECT_EQ(l.mid(224), QStringLiteral("A") + QStringLiteral("08") + QStringLiteral("101") +
                              QStringLiteral("-000000000001") + QStringLiteral("0012"));

    // The amount test: zeros everywhere leave the row out; a deduction's receipts keep it.
    LinhaBalRec z;
    z.TIPO = QStringLiteral("S");
    EXPECT_FALSE(PassaBalRec(z, false));
    z.EXISTE_REALIZADA = dec("1");
    EXPECT_FALSE(PassaBalRec(z, false));
    EXPECT_TRUE(PassaBalRec(z, true));
    z.TIPO = QStringLiteral("A");
    z.RECURSO_VINCULADO = QStringLiteral("0000");
    z.ORCADA = dec("1.00");
    EXPECT_FALSE(PassaBalRec(z, false)); // an analytic entry without resource, even with amounts
}

TEST_F(ReceitaPADTest, BalanceOfMarch)
{
    test::ContextoDeTeste c = contexto(1, 3, saida.path());
    c.parametros.FormaRecurso = FormaDoRecurso::Fonte;
    QStringList ordem;
    const auto l = balanco(c, &ordem);

    const QString iptu = l.at(kLinhaIPTU);
    EXPECT_EQ(col(iptu, 21, 24), QStringLiteral("0401"));
    EXPECT_EQ(col(iptu, 25, 37), QStringLiteral("0000001200000"));
    EXPECT_EQ(col(iptu, 38, 50), QStringLiteral("-000000026544")); // 1,234.56 + 500.00 - 2,000.00; July left out
    EXPECT_EQ(col(iptu, 51, 54), QStringLiteral("0001"));
    EXPECT_EQ(col(iptu, 55, 224).trimmed(), QStringLiteral("IPTU - PRINCIPAL"));
    EXPECT_EQ(col(iptu, 225, 230), QStringLiteral("A07000"));
    EXPECT_EQ(col(iptu, 231, 247), QStringLiteral("0000001215000") + QStringLiteral("0000"));

    // Synthetic levels: the records below them, no unit or resource.
    const QString nivel1 = l.at(QStringLiteral("00001000000000000000"));
    EXPECT_EQ(col(nivel1, 38, 50), QStringLiteral("-000000025544")); // with the 10.00 of the code without resource
    EXPECT_EQ(col(nivel1, 21, 24) + col(nivel1, 51, 54), QStringLiteral("00000000"));
    EXPECT_EQ(col(nivel1, 225, 227), QStringLiteral("S01"));

    EXPECT_FALSE(l.count(QStringLiteral("00001112510100000000"))); // analytic without resource
    EXPECT_FALSE(l.count(QStringLiteral("00001321000100000000"))); // moves only in July

    // Deductions after the revenue: the total and each level of the reduced code, its own level once.
    const QString total = l.at(kLinhaTotalDeducoes);
    EXPECT_EQ(col(total, 21, 54), QStringLiteral("0000") + QStringLiteral("0000000000000") +
                                      QStringLiteral("-000000002469") + QStringLiteral("0000"));
    EXPECT_EQ(col(total, 55, 224).trimmed(), QStringLiteral("(R) DEDUCOES DA RECEITA"));
    EXPECT_EQ(col(total, 225, 230), QStringLiteral("S01000"));
    const QString deducao = l.at(kLinhaDeducaoIPTU);
    EXPECT_EQ(col(deducao, 21, 24), QStringLiteral("0401"));
    EXPECT_EQ(col(deducao, 38, 54), QStringLiteral("-000000002469") + QStringLiteral("0001"));
    EXPECT_EQ(col(deducao, 225, 230), QStringLiteral("A08101"));
    EXPECT_EQ(col(l.at(QStringLiteral("00091000000000000000")), 225, 230), QStringLiteral("S02000"));
    EXPECT_EQ(ordem.size(), 7);
    EXPECT_EQ(ordem.indexOf(kLinhaTotalDeducoes), 3);

    // The link form of the resource: third character of the group and the link code.
    c.parametros.FormaRecurso = FormaDoRecurso::Vinculo;
    EXPECT_EQ(col(balanco(c).at(kLinhaIPTU), 51, 54), QStringLiteral("2040"));
    EXPECT_EQ(col(balanco(c).at(kLinhaDeducaoIPTU), 51, 54), QStringLiteral("2040"));
}

TEST_F(ReceitaPADTest, BalanceShowsEntriesWithChangesAfterThePeriod)
{
    // A change dated after March: no amount of the period, but the entry is written.
    insere("RECALP", {{"CODIGO", n(2)}, {"FICHA", n(3)}, {"DTLAN", d(2024, 5, 10)}, {"VALOR", v("40.00")}});
    const QString julho = balanco(contexto(1, 3, saida.path())).at(QStringLiteral("00001321000100000000"));
    EXPECT_EQ(col(julho, 25, 50), QString(26, '0'));
    EXPECT_EQ(col(julho, 231, 243), QString(13, '0'));
}

TEST_F(ReceitaPADTest, BalanceOfAGroupWhoseMembersShareACode)
{
    // Records 1 and 4 (entities 1 and 2) both hold the IPTU: one line with both amounts.
    dm->Conexao().executa(QStringLiteral("UPDATE RECDIS SET FONCODIGO = '0002', TIPO_TCE = '0402' WHERE FICHA = 4"));
    test::ContextoDeTeste c = contexto(1, 3, saida.path());
    c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({2, 1});
    c.parametros.FormaRecurso = FormaDoRecurso::Fonte;
    const QString iptu = balanco(c).at(kLinhaIPTU);
    EXPECT_EQ(col(iptu, 38, 50), QStringLiteral("0000000073356")); // -265.44 + 999.00
    // Unit and resource of the first record.
    EXPECT_EQ(col(iptu, 21, 24) + col(iptu, 51, 54), QStringLiteral("04010001"));
}

TEST_F(ReceitaPADTest, BalanceFindsTheRecordsOfAnEntrySpeltWithATrailingBlank)
{
    // The chart spells the entry with a trailing blank, its record without:
    // the database's equality finds the record, its receipt and its resource.
    chart("1719.00.0.0.00.00.00.00 ", "OUTRAS RECEITAS", "A", 11);
    ficha(30, 1, "1719.00.0.0.00.00.00.00", "0403", "0003");
    receita(30, d(2024, 2, 1), "45.00");
    test::ContextoDeTeste c = contexto(1, 3, saida.path());
    c.parametros.FormaRecurso = FormaDoRecurso::Fonte;
    const auto linhas = balanco(c);
    const auto l = linhas.find(QStringLiteral("00001719000000000000"));
    ASSERT_NE(l, linhas.end());
    EXPECT_EQ(col(l->second, 21, 24), QStringLiteral("0403"));
    EXPECT_EQ(col(l->second, 38, 50), QStringLiteral("0000000004500"));
    EXPECT_EQ(col(l->second, 51, 54), QStringLiteral("0003"));
}

TEST_F(ReceitaPADTest, BalanceDeductionNeedsSomethingInThePeriod)
{
    // Entity 3: two revenues, each with a deduction whose only figure is a forecast from April on.
    ficha(20, 3, kIPTU, "0401", "0001");
    ficha(23, 3, "1112.51.0.1.00.00.00.00", "0401", "0001");
    deducao(21, "9912.50.0.1.00.00.00.00", 20); // intra-budgetary: reference 109
    deducao(22, "9412.51.0.1.00.00.00.00", 23); // no court reference
    previsao(21, 4, "-30.00");
    previsao(22, 4, "-30.00");
    const QString intra = kLinhaDeducaoIPTU;
    const QString outra = QStringLiteral("00091112510100000000");

    const struct {
        const char *caso;
        int mes;
        bool receitaComDeducao;
        bool intraEscrita, outraEscrita;
    } casos[] = {
        {"March, nothing in the period", 3, false, false, false},
        {"April, the forecast counts", 4, false, true, true},
        {"March, a receipt that gave rise to the deduction", 3, true, true, false},
    };
    for (const auto &caso : casos) {
        if (caso.receitaComDeducao)
            receita(20, d(2024, 2, 1), "50.00", "N", 21);
        const auto l = balanco(contexto(3, caso.mes, saida.path()));
        ASSERT_EQ(l.count(intra) == 1, caso.intraEscrita) << caso.caso;
        ASSERT_EQ(l.count(outra) == 1, caso.outraEscrita) << caso.caso;
        if (caso.intraEscrita) {
            EXPECT_EQ(col(l.at(intra), 228, 230), QStringLiteral("109")) << caso.caso;
        }
        if (caso.outraEscrita) {
            EXPECT_EQ(col(l.at(outra), 228, 230), QStringLiteral("000")) << caso.caso;
        }
    }
}

TEST_F(ReceitaPADTest, BalanceWithoutValidChartShowsNoData)
{
    dm->Conexao().executa(QStringLiteral("UPDATE RECTAB SET VALIDO = 'N'"));
    EXPECT_TRUE(balanco(contexto(1, 3, saida.path())).empty());
    EXPECT_EQ(exp->execucao().status().back().estado, EstadoArquivo::SemDados);
    EXPECT_FALSE(exp->execucao().ARQUIVOEXPORTAR());
}

TEST_F(ReceitaPADTest, BothFilesWriteInOneRunWhatTheyWriteAlone)
{
    // Both files take the revenue tables from one reading, made by whichever
    // of them comes first in the run; each file's own period and scope still
    // decide its figures. A group of both entities, a deduction with its
    // receipt, and a change after the period.
    receita(1, d(2024, 3, 5), "80.00", "N", 9);
    insere("RECALP", {{"CODIGO", n(3)}, {"FICHA", n(3)}, {"DTLAN", d(2024, 9, 1)}, {"VALOR", v("25.00")}});
    test::ContextoDeTeste c = contexto(1, 6, saida.path());
    c.FILTRO_EMPRESA = exportacao::FiltroEmpresa({1, 2});
    c.parametros.FormaRecurso = FormaDoRecurso::Vinculo;
    const QStringList itens[] = {{QStringLiteral("RECEITA")}, {QStringLiteral("BAL_REC")}};
    std::map<QString, QByteArray> sozinhos;
    for (const QStringList &item : itens) {
        exp->GERA_PAD(c, item);
        const QString nome = item.front() + QStringLiteral(".txt");
        QFile f(c.caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        sozinhos[nome] = f.readAll();
        EXPECT_GT(sozinhos[nome].count("\r\n"), 2) << nome.toStdString(); // records between header and trailer
    }
    for (const QStringList &ordem : {QStringList{QStringLiteral("RECEITA"), QStringLiteral("BAL_REC")},
                                     QStringList{QStringLiteral("BAL_REC"), QStringLiteral("RECEITA")}}) {
        exp->GERA_PAD(c, ordem);
        for (const auto &[nome, bytes] : sozinhos) {
            QFile f(c.caminho(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
            EXPECT_EQ(f.readAll(), bytes) << nome.toStdString() << " after " << ordem.join(',').toStdString();
        }
    }
}

// --- The levels added up in the program against the database's procedures ---
//
// RECEITA and BAL_REC add the revenue tables up under the chart's levels in
// the program; the database keeps the procedures RECEITA_NIVEL and
// RECEITA_NIVEL_DEDUCOES_TCE that give each record's figures and its code at
// every level. Both must say the same: every row and figure the files take
// from the program equals what the files' statements over the procedures
// give, for every level, account and month.

namespace {

const char *const kMesesProcedimento[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                            "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

// An amount as text in cents, so that 1 and 1.00 (or a null sum, read as 0) compare alike.
std::string centavos(const Decimal &d) { return d.comCasas(2).emTexto(); }

// The grouping key of a row of either file.
QString chaveLinha(const QString &codre, const QString &nome, const QString &tipo, qint64 nivel, const QString &ref,
                   const QString &unidade, const QString &recurso, const QString &complemento)
{
    return QStringList{codre.trimmed(), nome.trimmed(), tipo.trimmed(), QString::number(nivel), ref.trimmed(),
                       unidade.trimmed(), recurso.trimmed(), complemento.trimmed()}
        .join(QLatin1Char('|'));
}

// One RECEITA row's figures of the year: month by month the realised and
// existence amounts, bimester by bimester the budget flags and the forecasts.
struct FigurasReceita {
    std::array<Decimal, 12> realizada{}, existe{};
    std::array<Decimal, 6> orcada{}, prevista{};
    std::string texto() const
    {
        std::string s;
        for (int m = 0; m < 12; ++m)
            s += " m" + std::to_string(m + 1) + "=" + centavos(realizada[std::size_t(m)]) + "/" +
                 centavos(existe[std::size_t(m)]);
        for (int b = 0; b < 6; ++b)
            s += " b" + std::to_string(b + 1) + "=" + centavos(orcada[std::size_t(b)]) + "/" +
                 centavos(prevista[std::size_t(b)]);
        return s;
    }
};

// The unit, resource and complement of a chart entry A and a record B, as
// the files' statements read them.
QString chavesDoRegistro(const QString &recurso)
{
    return QStringLiteral("CASE WHEN A.TIPO = 'A' THEN COALESCE(B.TIPO_TCE, '0000') ELSE '0000' END, "
                          "CASE WHEN A.TIPO = 'A' THEN ") +
           recurso +
           QStringLiteral(" ELSE '0000' END, CASE WHEN A.TIPO = 'A' THEN COALESCE(B.FONRO, '0000') ELSE '0000' END");
}

// A chart entry A at the level the procedure's column Nk names, for k = 1 to
// 11 (prefixo: what the procedure puts before the chart's code).
QString juncaoPorNivel(const QString &prefixo)
{
    QStringList ramos;
    for (int k = 1; k <= 11; ++k)
        ramos << QStringLiteral("(A.NIVEL = %1 AND %2A.CODRE = R.N%1)").arg(k).arg(prefixo);
    return QLatin1Char('(') + ramos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString referenciaProcedimento(const QString &tipo, const QString &ref)
{
    return QStringLiteral("CASE WHEN %1 = 'A' THEN CASE "
                          "WHEN %2 STARTING WITH '91' THEN '101' WHEN %2 STARTING WITH '92' THEN '102' "
                          "WHEN %2 STARTING WITH '93' THEN '103' WHEN %2 STARTING WITH '95' THEN '105' "
                          "WHEN %2 STARTING WITH '96' THEN '106' WHEN %2 STARTING WITH '98' THEN '108' "
                          "WHEN %2 STARTING WITH '991' THEN '109' ELSE '000' END ELSE '000' END")
        .arg(tipo, ref);
}

// RECEITA's rows as its statements over the procedures give them: for every
// month the revenue under each level of RECEITA_NIVEL, the deductions' total
// and the deductions under each level of RECEITA_NIVEL_DEDUCOES_TCE, grouped
// by the key; the months gathered into the year's figures.
std::map<QString, FigurasReceita> receitaDosProcedimentos(db::Conexao &db, const ContextoPAD &ctx)
{
    const int ano = ctx.ano;
    const db::Sql filtro = ctx.FILTRO_EMPRESA.sobre(QStringLiteral("B"));
    std::map<QString, FigurasReceita> linhas;
    for (int m = 1; m <= 12; ++m) {
        const QDate inicio(ano, m, 1);
        const db::Valores mes{inicio, inicio.addMonths(1).addDays(-1)};
        const QString x = QString::fromLatin1(kMesesProcedimento[m - 1]);
        const QString valores = QStringLiteral("SUM(R.MES_SEM_ANU), SUM(R.ORCADA_INICIAL), SUM(R.MES), "
                                               "SUM(R.PREV_INICIAL_%1) + SUM(R.PREV_ALT_%1)")
                                    .arg(x);
        const QString grupo = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
        const db::Sql selecoes[] = {
            // Revenue: each chart entry over the record at its own level.
            QStringLiteral("SELECT A.CODRE, A.NOMRE, A.TIPO, A.NIVEL, '000', ") +
                chavesDoRegistro(QStringLiteral("COALESCE(B.FONCODIGO, '0000')")) + QStringLiteral(", ") + valores +
                db::Sql(QStringLiteral(" FROM RECEITA_NIVEL(?, ?) R INNER JOIN RECTAB A ON "), mes) +
                juncaoPorNivel(QString()) +
                QStringLiteral(" INNER JOIN RECDIS B ON B.FICHA = R.FICHA WHERE NOT (A.CODRE LIKE '9%')") + filtro +
                grupo,
            // The deductions' total, one row whatever there is.
            QStringLiteral("SELECT '") + kCodigoTotalDeducoes +
                QStringLiteral("', '(R) DEDUCOES DA RECEITA', 'S', 1, '000', '0000', '0000', '0000', 0, "
                               "SUM(R.ORCADA_INICIAL), SUM(R.MES), SUM(R.PREV_INICIAL_%1) + SUM(R.PREV_ALT_%1)")
                    .arg(x) +
                db::Sql(QStringLiteral(" FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) R "
                                       "INNER JOIN RECDIS B ON B.FICHA = R.FICHA WHERE R.N1 IS NOT NULL"),
                        mes) +
                filtro,
            // Each deduction under every level of the revenue it reduces.
            QStringLiteral("SELECT '9' || A.CODRE, A.NOMRE, A.TIPO, COALESCE(A.NIVEL, 0) + 1, ") +
                referenciaProcedimento(QStringLiteral("A.TIPO"), QStringLiteral("R.CODRE_REF")) +
                QStringLiteral(", ") + chavesDoRegistro(QStringLiteral("COALESCE(B.FONCODIGO, '0000')")) +
                QStringLiteral(", 0, SUM(R.ORCADA_INICIAL), SUM(R.MES), "
                               "SUM(R.PREV_INICIAL_%1) + SUM(R.PREV_ALT_%1)")
                    .arg(x) +
                db::Sql(QStringLiteral(" FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) R INNER JOIN RECTAB A ON "), mes) +
                juncaoPorNivel(QStringLiteral("'9' || ")) +
                QStringLiteral(" INNER JOIN RECDIS B ON B.FICHA = R.FICHA WHERE R.N1 IS NOT NULL") + filtro + grupo,
        };
        for (const db::Sql &s : selecoes)
            db.paraCada(s, [&](const db::Registro &r) {
                FigurasReceita &f = linhas[chaveLinha(r.texto(0), r.texto(1), r.texto(2), r.inteiro(3), r.texto(4),
                                                      r.texto(5), r.texto(6), r.texto(7))];
                const std::size_t i = std::size_t(m - 1), b = i / 2;
                f.existe[i] = r.decimal(8);
                f.realizada[i] = r.decimal(10);
                if (!r.decimal(9).zero())
                    f.orcada[b] = f.orcada[b] + Decimal::deInteiro(1);
                f.prevista[b] = f.prevista[b] + r.decimal(11);
            });
    }
    return linhas;
}

std::map<QString, std::string> comoTexto(const std::map<QString, FigurasReceita> &linhas)
{
    std::map<QString, std::string> t;
    for (const auto &[chave, f] : linhas)
        t[chave] = f.texto();
    return t;
}

std::map<QString, std::string> receitaDoPrograma(const std::vector<LinhaReceita> &linhas)
{
    std::map<QString, FigurasReceita> porChave;
    for (const LinhaReceita &l : linhas) {
        FigurasReceita &f = porChave[chaveLinha(l.CODRE, l.NOMRE, l.TIPO, l.NIVEL, l.CODRE_REF, l.UNIORCAM,
                                                 l.RECURSO_VINCULADO, l.COMPLEMENTO_RECURSO_VINCULADO)];
        f.realizada = l.REALIZADA;
        f.existe = l.EXISTE;
        f.orcada = l.ORCADA_BIM;
        f.prevista = l.PREV_BIM;
    }
    return comoTexto(porChave);
}

// BAL_REC's deduction block as its statement over RECEITA_NIVEL_DEDUCOES_TCE
// gives it, from the beginning of the year to the end of the period: the
// total and every level of the reduced revenue, each member's rows kept once
// per record (a UNION), summed by key with the receipts that gave rise to them.
std::map<QString, std::string> deducoesDoProcedimento(db::Conexao &db, const ContextoPAD &ctx)
{
    const int mesFinal = ctx.mes;
    const QDate inicioAno(ctx.ano, 1, 1);
    QStringList previsoes, valores = {QStringLiteral("A.ORCADA_INICIAL"), QStringLiteral("A.ORCADA_ATUAL"),
                                      QStringLiteral("A.ANTERIOR"), QStringLiteral("A.MES"), QStringLiteral("A.ATUAL")};
    for (int m = 0; m < 12; ++m)
        for (const char *tipo : {"INICIAL", "ALT"}) {
            const QString coluna =
                QStringLiteral("A.PREV_%1_%2").arg(QLatin1String(tipo), QLatin1String(kMesesProcedimento[m]));
            valores << coluna;
            if (m < mesFinal)
                previsoes << QStringLiteral("ABS(COALESCE(%1, 0))").arg(coluna);
        }
    for (QString &v : valores)
        v = QStringLiteral("COALESCE(%1, 0) <> 0").arg(v);
    const QString recurso = ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo
                                ? QStringLiteral("COALESCE(SUBSTRING(B.VINGRUPO FROM 3 FOR 1) || B.VINCODIGO, '0000')")
                                : QStringLiteral("COALESCE(B.FONCODIGO, '0000')");
    std::vector<db::Sql> membros;
    for (int k = 0; k <= 11; ++k) {
        const QString nk = QStringLiteral("A.N%1").arg(k == 0 ? 1 : k);
        db::Sql m = k == 0 ? QStringLiteral("SELECT CAST('") + kCodigoTotalDeducoes +
                                 QStringLiteral("' AS VARCHAR(26)), CAST('(R) DEDUCOES DA RECEITA' AS VARCHAR(150)), "
                                                "CAST('S' AS CHAR(1)), 1, CAST('000' AS VARCHAR(3)), "
                                                "CAST('0000' AS VARCHAR(10)), CAST('0000' AS VARCHAR(10)), "
                                                "CAST('0000' AS VARCHAR(10))")
                           : QStringLiteral("SELECT %1, A.NOME%2, T.TIPO, CAST(COALESCE(T.NIVEL, 0) + 1 AS INTEGER), ")
                                     .arg(nk)
                                     .arg(k) +
                                 referenciaProcedimento(QStringLiteral("T.TIPO"), QStringLiteral("A.CODRE_REF")) +
                                 QStringLiteral(", ") +
                                 chavesDoRegistro(recurso).replace(QStringLiteral("A.TIPO"), QStringLiteral("T.TIPO"));
        m += QStringLiteral(", COALESCE(SUM(A.ORCADA_INICIAL), 0), COALESCE(SUM(A.MES), 0), "
                            "COALESCE(SUM(A.ORCADA_ATUAL), 0), CAST(SUM(") +
             previsoes.join(QStringLiteral(" + ")) +
             db::Sql(QStringLiteral(") AS NUMERIC(18, 2)), B.FICHA FROM RECEITA_NIVEL_DEDUCOES_TCE(?, ?) A "
                                    "INNER JOIN RECDIS B ON B.FICHA = A.FICHA"),
                     {inicioAno, ctx.DtFim});
        if (k > 0)
            m += QStringLiteral(" INNER JOIN RECTAB T ON '9' || T.CODRE = %1").arg(nk);
        m += QStringLiteral(" WHERE %1 IS NOT NULL AND (").arg(nk) + valores.join(QStringLiteral(" OR ")) +
             QStringLiteral(")") + ctx.FILTRO_EMPRESA.sobre(QStringLiteral("B")) +
             QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 13");
        membros.push_back(m);
    }
    const db::Sql consulta =
        QStringLiteral("WITH TABELA (CODRE, NOMRE, TIPO, NIVEL, CODRE_REF, UNIORCAM, RECURSO, COMPLEMENTO, ORCADA, "
                       "REALIZADA, ATUALIZADA, EXISTE, FICHA) AS (") +
        db::Sql::junta(membros, QStringLiteral(" UNION ")) +
        db::Sql(QStringLiteral(") SELECT CODRE, NOMRE, TIPO, NIVEL, CODRE_REF, UNIORCAM, RECURSO, COMPLEMENTO, "
                               "SUM(ORCADA), SUM(REALIZADA), SUM(ATUALIZADA), SUM(EXISTE), "
                               "SUM((SELECT COUNT(*) FROM RECEIT X WHERE X.FICHADEDUZ = TABELA.FICHA AND X.DTREC <= ?)) "
                               "FROM TABELA GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"),
                {ctx.DtFim});
    std::map<QString, std::string> linhas;
    db.paraCada(consulta, [&](const db::Registro &r) {
        linhas[chaveLinha(r.texto(0), r.texto(1), r.texto(2), r.inteiro(3), r.texto(4), r.texto(5), r.texto(6),
                          r.texto(7))] = centavos(r.decimal(8)) + " " + centavos(r.decimal(9)) + " " +
                                        centavos(r.decimal(10)) + " " + centavos(r.decimal(11)) + " " +
                                        centavos(Decimal::deInteiro(r.inteiro(12)));
    });
    return linhas;
}

std::map<QString, std::string> deducoesDoPrograma(const std::vector<LinhaBalRec> &linhas)
{
    std::map<QString, std::string> t;
    for (const LinhaBalRec &l : linhas)
        t[chaveLinha(l.CODRE, l.NOMRE, l.TIPO, l.NIVEL, l.CODRE_REF, l.UNIORCAM, l.RECURSO_VINCULADO,
                     l.COMPLEMENTO_RECURSO_VINCULADO)] = centavos(l.ORCADA) + " " + centavos(l.REALIZADA) + " " +
                                                         centavos(l.ATUALIZADA) + " " + centavos(l.EXISTE) + " " +
                                                         centavos(l.EXISTE_REALIZADA);
    return t;
}

} // namespace

TEST_F(ReceitaPADTest, LevelsOfTheProgramAreThoseOfTheDatabaseProcedures)
{
    // Chart entries on the level boundaries: level 5 and 6 of the IPTU share
    // one code (only its own level 5 counts), an entry of level 11 whose code
    // is also its level-8 ancestor, an entry without a level, and a capital
    // revenue whose chart has no level 1.
    chart("1110.00.0.0.00.00.00.00", "IMPOSTOS", "S", 3);
    chart("1112.00.0.0.00.00.00.00", "IMPOSTOS SOBRE O PATRIMÔNIO", "S", 4);
    chart("1112.50.0.0.00.00.00.00", "IPTU", "S", 5);
    chart("1112.50.0.1.01.00.00.00", "IPTU - PRINCIPAL - DÍVIDA ATIVA", "A", 11);
    chart("1300.00.0.0.00.00.00.00", "RECEITA PATRIMONIAL", "S", 2);
    chart("1321.00.0.0.00.00.00.00", "JUROS E CORREÇÕES", "S", 0);
    insere("RECTAB", {{"CODRE", t("1320.00.0.0.00.00.00.00")}, {"NOMRE", t("VALORES MOBILIÁRIOS")}, {"TIPO", t("S")}});
    chart("2210.00.0.1.00.00.00.00", "ALIENAÇÃO DE BENS MÓVEIS", "A", 7);
    // A code with a digit other than zero in every group, and an entry at
    // each of its levels: every level's cut of the code counts.
    const char *const kOutras = "1719.51.2.3.45.67.89.12";
    const char *const niveis[] = {"1700.00.0.0.00.00.00.00", "1710.00.0.0.00.00.00.00", "1719.00.0.0.00.00.00.00",
                                  "1719.51.0.0.00.00.00.00", "1719.51.2.0.00.00.00.00", "1719.51.2.3.00.00.00.00",
                                  "1719.51.2.3.45.00.00.00", "1719.51.2.3.45.67.00.00", "1719.51.2.3.45.67.89.00"};
    for (int k = 2; k <= 10; ++k)
        chart(niveis[k - 2], QStringLiteral("OUTRAS RECEITAS, NÍVEL %1").arg(k).toUtf8().constData(), k == 7 ? "A" : "S",
              k);
    chart(kOutras, "OUTRAS RECEITAS - PRINCIPAL", "A", 11);

    ficha(5, 2, "1112.50.0.1.01.00.00.00", "0402", "0003");
    ficha(6, 1, "2210.00.0.1.00.00.00.00", "0401", "0007");
    deducao(10, "9512.50.0.1.01.00.00.00", 5);  // reference 105, of entity 2
    deducao(11, "9913.21.0.1.00.00.00.00", 3);  // intra-budgetary: 109
    deducao(12, "9210.00.0.1.00.00.00.00", 6);  // its revenue has no level 1: left out everywhere
    ficha(7, 1, kOutras, "0401", "0009");
    deducao(13, "9819.51.2.3.45.67.89.12", 7); // 108

    orcamento(5, "600.00");
    orcamento(10, "-60.00");
    orcamento(3, "0.00");
    orcamento(6, "100.00");
    previsao(5, 4, "50.00");
    previsao(5, 12, "50.00");
    previsao(10, 4, "-5.00");
    previsao(11, 7, "-1.00");
    previsao(6, 3, "100.00");
    int alteracao = 10;
    for (const auto &[ficha, data, valor] : {std::tuple{5, d(2024, 12, 31), "10.00"}, {10, d(2024, 7, 1), "-2.00"},
                                             {1, d(2023, 12, 31), "99.00"}, {3, d(2024, 6, 30), "5.00"},
                                             {11, d(2024, 5, 1), "-0.50"}})
        insere("RECALP", {{"CODIGO", n(++alteracao)}, {"FICHA", n(ficha)}, {"DTLAN", data}, {"VALOR", v(valor)}});

    // Receipts on the first and last days of the months, the leap day, the
    // days just outside the year, reversals of revenue and of a deduction,
    // and a receipt that gave rise to a deduction.
    receita(1, d(2024, 1, 31), "23.45");
    receita(1, d(2024, 2, 1), "0.01");
    receita(1, d(2024, 2, 29), "7.00");
    receita(1, d(2024, 3, 1), "8.00");
    receita(1, d(2024, 3, 5), "80.00", "N", 9);
    receita(1, d(2024, 6, 30), "9.00");
    receita(1, d(2024, 7, 1), "1.00");
    receita(1, d(2024, 12, 31), "12.34");
    receita(1, d(2023, 12, 31), "1000.00");
    receita(1, d(2025, 1, 1), "2000.00");
    receita(5, d(2024, 4, 30), "100.00");
    receita(5, d(2024, 4, 30), "-100.00", "S");
    receita(5, d(2024, 5, 1), "40.00", "N", 10);
    receita(10, d(2024, 4, 30), "-10.00");
    receita(10, d(2024, 5, 1), "5.00", "S");
    receita(11, d(2024, 7, 1), "-7.70");
    receita(6, d(2024, 3, 15), "50.00");
    receita(12, d(2024, 3, 15), "-5.00");
    receita(7, d(2024, 2, 29), "321.00");
    receita(7, d(2024, 8, 31), "-21.00", "S");
    receita(13, d(2024, 9, 1), "-3.21");
    orcamento(7, "3000.00");
    previsao(7, 2, "250.00");
    previsao(13, 2, "-25.00");

    const struct {
        const char *caso;
        std::vector<int> escopo;
        int mes;
        const char *forma;
    } casos[] = {
        {"entity 1, April", {1}, 4, "F"},
        {"entity 2, December", {2}, 12, "F"},
        {"group, April", {1, 2}, 4, "V"},
        {"group, June", {2, 1}, 6, "F"},
        {"group, December", {1, 2}, 12, "V"},
    };
    for (const auto &caso : casos) {
        test::ContextoDeTeste c = contexto(caso.escopo.front(), caso.mes, saida.path());
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(caso.escopo);
        c.parametros.FormaRecurso = FormaRecursoDoSIAPC(QString::fromLatin1(caso.forma));
        const TabelasReceita &tabelas = ReceitasDaExecucao(exp->servicos());

        const auto programa = receitaDoPrograma(CarregaReceita(tabelas, c));
        const auto procedimentos = comoTexto(receitaDosProcedimentos(dm->Conexao(), c));
        EXPECT_EQ(programa, procedimentos) << caso.caso;

        const auto deducoes = deducoesDoPrograma(CarregaBalRec(tabelas, c, true));
        EXPECT_EQ(deducoes, deducoesDoProcedimento(dm->Conexao(), c)) << caso.caso;

        // The cases reach what they are about: several levels, the deductions'
        // total with figures, a deduction under the level-11 entry, the
        // deduction of a revenue without level 1 nowhere.
        EXPECT_GE(programa.size(), 10u) << caso.caso;
        EXPECT_GE(deducoes.size(), 3u) << caso.caso;
        bool nivel11 = false;
        for (const auto &[chave, figuras] : programa) {
            EXPECT_FALSE(chave.startsWith(QStringLiteral("92210"))) << caso.caso << " " << chave.toStdString();
            nivel11 = nivel11 || chave.startsWith(QStringLiteral("91112.50.0.1.01.00.00.00|"));
        }
        EXPECT_EQ(nivel11, caso.escopo.size() > 1 || caso.escopo.front() == 2) << caso.caso;
        const bool temOutras = std::count(caso.escopo.begin(), caso.escopo.end(), 1) > 0;
        int niveisOutras = 0;
        for (const auto &[chave, figuras] : programa)
            for (const char *prefixo : {"", "9"})
                for (int k = 0; k <= 9; ++k)
                    if (chave.startsWith(QLatin1String(prefixo) + QLatin1String(k == 9 ? kOutras : niveis[k]) +
                                         QLatin1Char('|')))
                        ++niveisOutras;
        EXPECT_EQ(niveisOutras, temOutras ? 20 : 0) << caso.caso;
    }
}
