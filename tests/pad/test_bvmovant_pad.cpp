// The bimonthly movement files over small fixtures: this year's file from the
// current database, last year's from the previous database or from the
// table, the signed amounts every route writes and next year's loader reads
// back, the missing previous database, and a failing route.

#include "BaseDados.h"
#include "CargaArquivo.h"
#include "Configuracao.h"
#include "Fixture.h"
#include "FixturePAD.h"
#include "GeraPAD.h"
#include "GeradoresBVMOVANT.h"
#include "DestinoMensagens.h"
#include "PastaDaSuite.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::pad;
using namespace qorva::test;
using exportacao::EstadoArquivo;

namespace {

const QString Z13(13, QLatin1Char('0'));

// Level codes as the suite keeps them.
void conta(db::Conexao &db, const char *balco, const char *tipo)
{
    const QString codigo = QString::fromLatin1(balco);
    Colunas c = {{"BALCO", t(balco)}, {"TITCO", t("CONTA")}, {"TIPO", t(tipo)}, {"GRUPO", t("P")}, {"D_C", t("D")}};
    static const char *niveis[] = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10"};
    static const int cortes[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 13};
    for (int k = 0; k < 10; ++k)
        c.push_back({niveis[k], codigo.left(cortes[k]) + QString(13 - cortes[k], QLatin1Char('0'))});
    insere(db, "CONPLA_TCE", c);
}

class BvmovantTest : public ::testing::Test {
protected:
    explicit BvmovantTest(bool anterior = true) : suite(opcoes(anterior)) {}
    static PastaDaSuite::Opcoes opcoes(bool anterior)
    {
        PastaDaSuite::Opcoes o;
        o.ano = 2024;
        o.anoAnterior = anterior;
        return o;
    }
    void SetUp() override
    {
        dm = std::make_unique<Tdm>();
        exp = std::make_unique<ExportacaoPAD>(*dm, nullptr, erros.path());
        ctx = contexto({1});
    }

    test::ContextoDeTeste contexto(std::vector<int> empresas, exportacao::TipoEscopo tipo = exportacao::TipoEscopo::Entidade)
    {
        test::ContextoDeTeste c;
        c.escopo = {tipo, tipo == exportacao::TipoEscopo::Entidade ? empresas.front() : 7};
        c.CNPJ = QStringLiteral("87612826000190");
        c.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL");
        c.FILTRO_EMPRESA = exportacao::FiltroEmpresa(std::move(empresas));
        c.TIPO_ENTIDADE = 1;
        c.ano = 2024;
        c.mes = 12;
        c.DtIni = QDate(2024, 1, 1);
        c.DtFim = QDate(2024, 12, 31);
        c.pastaSaida = saida.path();
        return c;
    }

    // The chart and journal of one year: cash moved by entity 1 in several
    // bimesters (a reversal among them), a liability with only an opening
    // balance, a synthetic account without entries, and entries of entities
    // 2 and 4 that entity 1's file leaves out.
    void movimento(db::Conexao &db, int ano)
    {
        for (auto [e, u] : {std::pair{1, "0201"}, std::pair{2, "0101"}})
            db.executa({QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = ? WHERE EMPRESA = ?"), {t(u), n(e)}});
        insere(db, "TABEMPRESA", {{"EMPRESA", n(4)}, {"NOME", t("FUNDO")}, {"TIPO", n(8)}, {"TIPO_TCE4", t("0401")}});
        conta(db, "1000000000000", "S");
        conta(db, "1110000000000", "S");
        conta(db, "1111101020000", "A");
        conta(db, "2000000000000", "S");
        conta(db, "2111101000000", "A");
        conta(db, "3000000000000", "S");
        int codigo = 0;
        auto lanca = [&](int ug, const char *balco, QDate data, const char *d, const char *c, int ie) {
            insere(db, "CONDIA_TCE",
                   {{"CODIGO", n(++codigo)}, {"UG", n(ug)}, {"BALCO", t(balco)}, {"DATAE", data},
                    {"DEBIT", v(d)}, {"CREDI", v(c)}, {"IE", n(ie)}});
        };
        const int ultimoFev = QDate::isLeapYear(ano) ? 29 : 28;
        lanca(1, "1111101020000", QDate(ano, 2, ultimoFev), "100.00", "0.00", 2);
        lanca(1, "1111101020000", QDate(ano, 3, 1), "0.00", "30.00", 2);
        lanca(1, "1111101020000", QDate(ano, 5, 10), "40.00", "0.00", 2);
        lanca(1, "1111101020000", QDate(ano, 6, 30), "-50.00", "0.00", 2); // reversal: -10.00 in bimester 3
        lanca(1, "1111101020000", QDate(ano, 12, 31), "5.00", "0.00", 32);
        lanca(1, "2111101000000", QDate(ano, 1, 1), "0.00", "500.00", 1);
        lanca(2, "1111101020000", QDate(ano, 3, 3), "7.00", "0.00", 2);
        lanca(4, "1111101020000", QDate(ano, 9, 9), "9.00", "0.00", 2);
    }

    // Statements only the database's owner may run.
    void dono(const QString &sql)
    {
        db::Conexao d;
        d.abre(suite.caminhoDaBase(2024), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        d.executa(sql);
    }
    QStringList linhas(const QString &arquivo) { return registrosPAD(ctx.caminho(arquivo), kTamanhoBVMOVANT); }

    PastaDaSuite suite;
    QTemporaryDir saida, erros;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ExportacaoPAD> exp;
    test::ContextoDeTeste ctx;
    DestinoMensagensGravadas mensagens;
    DestinoMensagensNoEscopo escopoMensagens{&mensagens};
};

class BvmovantSemAnterior : public BvmovantTest {
protected:
    BvmovantSemAnterior() : BvmovantTest(false) {}
};

// The expected lines of entity 1's movement, in file order.
const QStringList &esperadas()
{
    static const QStringList l = [] {
        const QString caixa = QStringLiteral("0000000010000") + Z13 + Z13 + QStringLiteral("0000000003000") +
                              QStringLiteral("-000000001000") + Z13 + Z13 + Z13 + Z13 + Z13 +
                              QStringLiteral("0000000000500") + Z13;
        const QString zeros = QString(156, QLatin1Char('0'));
        return QStringList{
            QStringLiteral("00000001000000000000") + QStringLiteral("0000") + caixa, // level 1
            QStringLiteral("00000002000000000000") + QStringLiteral("0000") + zeros, // opening only
            QStringLiteral("00000001110000000000") + QStringLiteral("0000") + caixa, // level 3
            QStringLiteral("00000001111101020000") + QStringLiteral("0201") + caixa,
            QStringLiteral("00000002111101000000") + QStringLiteral("0201") + zeros,
        };
    }();
    return l;
}

} // namespace

TEST_F(BvmovantTest, ThisYearsFileFromTheCurrentDatabase)
{
    movimento(dm->Conexao(), 2024);
    EXPECT_TRUE(BVMOVANT(ctx, exp->servicos(), 1));
    // Levels in order, the analytic lines by unit; accounts with nothing in
    // their fourteen sums are left out; 29 February belongs to bimester 1;
    // the reversal keeps its sign.
    EXPECT_EQ(linhas(QStringLiteral("BVMOVANT_2024.TXT")), esperadas());
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Arquivo : ") + ctx.caminho(QStringLiteral("BVMOVANT_2024.TXT")) +
                                             QStringLiteral(", gerado com sucesso!"));
    ASSERT_EQ(exp->execucao().status().size(), 1u);
    EXPECT_EQ(exp->execucao().status()[0].estado, EstadoArquivo::Gerado);
    EXPECT_EQ(exp->execucao().status()[0].arquivo, QStringLiteral("BVMOVANT_2024.TXT"));
}

TEST_F(BvmovantTest, BimesterBounds)
{
    const std::pair<QDate, QDate> esperado[6] = {
        {QDate(2024, 1, 1), QDate(2024, 2, 29)},  {QDate(2024, 3, 1), QDate(2024, 4, 30)},
        {QDate(2024, 5, 1), QDate(2024, 6, 30)},  {QDate(2024, 7, 1), QDate(2024, 8, 31)},
        {QDate(2024, 9, 1), QDate(2024, 10, 31)}, {QDate(2024, 11, 1), QDate(2024, 12, 31)}};
    for (int b = 1; b <= 6; ++b)
        EXPECT_EQ(LimitesBimestre(2024, b), esperado[b - 1]) << b;
    EXPECT_EQ(LimitesBimestre(2023, 1).second, QDate(2023, 2, 28));
}

TEST_F(BvmovantTest, GroupOfTheThreeMunicipalitiesTakesEntityFour)
{
    movimento(dm->Conexao(), 2024);
    test::ContextoDeTeste g = contexto({1, 2}, exportacao::TipoEscopo::Grupo);
    EXPECT_EQ(FiltroBVMOVANT(g).codigos(), (std::vector<int>{1, 2}));
    for (const char *m : {"REDIRADO", "DAZIREREZO", "DOVOROV EVIRUDIR"}) {
        g.parametros.Municipio = QString::fromLatin1(m);
        EXPECT_EQ(FiltroBVMOVANT(g).codigos(), (std::vector<int>{1, 2, 4})) << m;
    }
    // Entity mode keeps its filter.
    test::ContextoDeTeste e = contexto({1});
    e.parametros.Municipio = QStringLiteral("REDIRADO");
    EXPECT_EQ(FiltroBVMOVANT(e).codigos(), (std::vector<int>{1}));

    // Entity 4's September entry counts in bimester 5 of unit 0401 and of the levels.
    const auto l = MovimentoBimestralBase(dm->Conexao(), g, 2024);
    bool achou = false;
    for (const ContaBVMOVANT &x : l)
        if (x.unidade == QLatin1String("0401")) {
            achou = true;
            EXPECT_EQ(x.mov.debito[4], Decimal::deTexto(std::string_view("9.00")));
        } else if (x.conta == QLatin1String("1000000000000")) {
            EXPECT_EQ(x.mov.debito[1], Decimal::deTexto(std::string_view("7.00")));
            EXPECT_EQ(x.mov.debito[4], Decimal::deTexto(std::string_view("9.00")));
        }
    EXPECT_TRUE(achou);
}

TEST_F(BvmovantTest, LastYearsFileFromThePreviousDatabase)
{
    db::Conexao ant;
    ant.abre(suite.caminhoDaBase(2023));
    movimento(ant, 2023);
    ctx.ImpArqAntTabela = false;
    EXPECT_TRUE(BVMOVANT(ctx, exp->servicos(), 2));
    // The header carries the run's exercise.
    QFile f(ctx.caminho(QStringLiteral("BVMOVANT.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(deWin1252(f.readAll()).mid(18, 4), QStringLiteral("2024"));
    EXPECT_EQ(linhas(QStringLiteral("BVMOVANT.TXT")), esperadas());
    EXPECT_TRUE(mensagens.entradas.empty());
}

TEST_F(BvmovantTest, SignedAmountsLoadBackAndTheTableRouteWritesThem)
{
    movimento(dm->Conexao(), 2024);
    ASSERT_TRUE(BVMOVANT(ctx, exp->servicos(), 1));

    // Next year: the file in the previous year's folder, loaded into the table.
    PastaDaSuite seguinte(opcoes(false));
    QTemporaryDir anterior;
    ASSERT_TRUE(QFile::copy(ctx.caminho(QStringLiteral("BVMOVANT_2024.TXT")),
                            anterior.filePath(QStringLiteral("BVMOVANT_2024.TXT"))));
    ContextoCarga carga;
    carga.CaminhoTXTAnt = anterior.path();
    carga.escopo = ctx.escopo;
    carga.CNPJ = ctx.CNPJ;
    carga.exercicio = 2025;
    const ResultadoAnt r = CARGA_ARQUIVO(dm->Conexao(), carga, QStringLiteral("BVMOVANT_2024.TXT"));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    const auto linha = dm->Conexao().primeiro(
        {QStringLiteral("SELECT MOVDEBTERBIM FROM QORVA_BVMOVANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND "
                        "CODRECEITA = '00000001111101020000' AND CODORGAO = '0201'")});
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->decimal(0), Decimal::deTexto(std::string_view("-10.00")));

    // The table route writes what was loaded, every row, ordered by account and unit.
    insere(dm->Conexao(), "QORVA_BVMOVANT",
           {{"CODRECEITA", t("00000000000000000001")}, {"CODORGAO", t("0000")}, {"TIPO", t("E")}, {"CODENTGRP", n(1)}});
    insere(dm->Conexao(), "QORVA_BVMOVANT",
           {{"CODRECEITA", t("00000000000000000001")}, {"CODORGAO", t("0000")}, {"TIPO", t("G")}, {"CODENTGRP", n(1)}});
    ctx.ImpArqAntTabela = true;
    EXPECT_TRUE(BVMOVANT(ctx, exp->servicos(), 2));
    QStringList tabela = esperadas();
    std::sort(tabela.begin(), tabela.end());
    tabela.prepend(QStringLiteral("000000000000000000010000") + QString(156, QLatin1Char('0')));
    EXPECT_EQ(linhas(QStringLiteral("BVMOVANT.TXT")), tabela);
}

TEST_F(BvmovantSemAnterior, MissingPreviousDatabaseGivesHeaderAndTrailerInARun)
{
    ctx.ImpArqAntTabela = false;
    const ResultadoPAD r = exp->GERA_PAD(ctx, {QStringLiteral("BVMOVANT")});
    QFile f(ctx.caminho(QStringLiteral("BVMOVANT.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = deWin1252(f.readAll());
    EXPECT_EQ(texto.size(), 118 + 2 + 21);
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\nFINALIZADOR0000000000")));
    ASSERT_EQ(exp->execucao().status().size(), 1u);
    EXPECT_EQ(exp->execucao().status()[0].estado, EstadoArquivo::SemDados);
    // The file counts as exported: the run goes on to its success.
    EXPECT_EQ(r.desfecho, exportacao::Desfecho::Sucesso);
    ASSERT_GE(mensagens.entradas.size(), 2u);
    EXPECT_EQ(mensagens.entradas[0].texto, QStringLiteral("Base de dados : ") + RetornaCaminho(QStringLiteral("BA")) +
                                             QStringLiteral("KVOL2023.FDB, não foi encontrada"));
    EXPECT_EQ(mensagens.entradas[1].texto,
              QStringLiteral("O arquivo será gerado apenas o cabeçalho e o finalizador da linha"));
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Informacao);
}

// Last year's database is there but damaged: not "not found" with a file of
// header and trailer passed for a success, but the route's failure naming
// the file and what is wrong with it.
TEST_F(BvmovantSemAnterior, ADamagedPreviousDatabaseFailsTheRouteNamingIt)
{
    {
        QDir().mkpath(QFileInfo(suite.caminhoDaBase(2023)).path());
        QFile f(suite.caminhoDaBase(2023));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray lixo(32768, '\0');
        for (int i = 0; i < lixo.size(); ++i)
            lixo[i] = static_cast<char>((i * 7919 + 13) % 251);
        f.write(lixo);
    }
    ctx.ImpArqAntTabela = false;
    const ResultadoPAD r = exp->GERA_PAD(ctx, {QStringLiteral("BVMOVANT")});
    EXPECT_EQ(r.desfecho, exportacao::Desfecho::ComErro);
    ASSERT_FALSE(mensagens.entradas.empty());
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_EQ(mensagens.entradas[0].texto,
              QStringLiteral("Ocorreu um problema no procedimento PROCEDURE GERA_BVMOVANT_CONEXAO.\r") +
                  QStringLiteral("A Base de Dados do ano anterior ") + suite.caminhoDaBase(2023) +
                  QStringLiteral(" existe, mas não pode ser aberta: O arquivo não é uma base de dados válida: está "
                                 "danificado ou é de outro tipo."));
    for (const auto &m : mensagens.entradas)
        EXPECT_FALSE(m.texto.contains(QStringLiteral("não foi encontrada"))) << m.texto.toStdString();
    // The incomplete file is not left to be sent.
    EXPECT_FALSE(QFile::exists(ctx.caminho(QStringLiteral("BVMOVANT.TXT"))));
    EXPECT_EQ(exp->execucao().status().back().estado, EstadoArquivo::FalhaGravacao);
}

// A failing route leaves no file to be sent by mistake: the incomplete file
// goes, the finding says why, and the run does not end as a success.
TEST_F(BvmovantTest, FailingRoutesLeaveNoFileAFindingAndNoSuccess)
{
    movimento(dm->Conexao(), 2024);
    dono(QStringLiteral("ALTER TABLE CONPLA_TCE DROP N10"));
    EXPECT_FALSE(BVMOVANT(ctx, exp->servicos(), 1));
    ASSERT_EQ(mensagens.entradas.size(), 1u);
    EXPECT_EQ(mensagens.entradas[0].tipo, TipoMensagem::Erro);
    EXPECT_TRUE(mensagens.entradas[0].texto.startsWith(
        QStringLiteral("Ocorreu um problema no procedimento PROCEDURE EXPORTA_BVMOVANT;.\r")));
    EXPECT_FALSE(QFile::exists(ctx.caminho(QStringLiteral("BVMOVANT_2024.TXT"))));
    EXPECT_EQ(exp->execucao().status().back().estado, EstadoArquivo::FalhaGravacao);

    // In a run: the table route fails, the run ends with findings.
    mensagens.entradas.clear();
    dono(QStringLiteral("ALTER TABLE QORVA_BVMOVANT DROP MOVCRESEXBIM"));
    ctx.ImpArqAntTabela = true;
    const ResultadoPAD r = exp->GERA_PAD(ctx, {QStringLiteral("BVMOVANT")});
    EXPECT_EQ(r.desfecho, exportacao::Desfecho::ComErro);
    ASSERT_FALSE(mensagens.entradas.empty());
    EXPECT_TRUE(mensagens.entradas[0].texto.startsWith(
        QStringLiteral("Ocorreu um problema no procedimento PROCEDURE GERA_BVMOVANT_TABELA;.\r")));
    EXPECT_FALSE(QFile::exists(ctx.caminho(QStringLiteral("BVMOVANT.TXT"))));
    EXPECT_EQ(exp->execucao().status().back().estado, EstadoArquivo::FalhaGravacao);
    EXPECT_EQ(exp->execucao().erros().achados().size(), 1u);
}
