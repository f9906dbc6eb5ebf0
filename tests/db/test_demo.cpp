// The demo municipality that ./run creates: every window works at once and
// what it prints reads as a real municipality's. One demo (2021, with 2020
// before it) for the whole file; the exports run last, as they write to it.
#include "AnexoVereadores.h"
#include "AnexosConstitucionais.h"
#include "AnexosRGF.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "ContextosAnexos.h"
#include "Gerador.h"
#include "Banco.h"
#include "ArquivoAnterior.h"
#include "GeraPAD.h"
#include "ArquivoIni.h"
#include "ItensPAD.h"
#include "TdmLicitacon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace qorva;
using namespace qorva::relatorios;
namespace ax = qorva::test::anexos;

namespace {

class Demo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        usuario_ = std::make_unique<QTemporaryDir>();
        // The error lists of the runs go to a folder of the test's own.
        qputenv("APPDATA", usuario_->path().toLocal8Bit());
        datagen::Opcoes o;
        o.tamanho = datagen::Tamanho::Demonstracao;
        o.ano = 2021;
        o.pastaSaida = pasta_->path();
        resultado_ = datagen::gera(o);
        definePastaDoPrograma(pasta_->path());
    }
    static void TearDownTestSuite()
    {
        pasta_.reset();
        usuario_.reset();
    }

    // A December run of the consolidated group with last December's files
    // where the demo user's settings point.
    static pad::PedidoPAD pedidoDezembro(const QStringList &itens, const QString &raiz)
    {
        pad::PedidoPAD pedido;
        pedido.gerarPor = exportacao::TipoEscopo::Grupo;
        pedido.grupo = QStringLiteral("1");
        pedido.mes = 12;
        pedido.itens = itens;
        pedido.caminhoAnt = resultado_.pastaAnterior;
        pedido.raiz = raiz;
        return pedido;
    }

    static std::unique_ptr<QTemporaryDir> pasta_, usuario_;
    static datagen::Resultado resultado_;
};

std::unique_ptr<QTemporaryDir> Demo::pasta_;
std::unique_ptr<QTemporaryDir> Demo::usuario_;
datagen::Resultado Demo::resultado_;

QString achados(const exportacao::ListaErros &erros)
{
    QString t;
    for (const auto &a : erros.achados())
        t += a.SEQ + QStringLiteral(" ") + a.TIPO + QStringLiteral(" ") + a.ID + QStringLiteral(": ") + a.ERRO +
             QLatin1Char('\n');
    return t;
}

// Every month of both years is numbered as the accounting sequence window
// numbers it: no entry without its number, each month running on from the
// months before it.
TEST_F(Demo, JournalCarriesTheSequenceOfEveryMonth)
{
    for (const QString &caminho : {resultado_.baseAnterior, resultado_.baseAtual}) {
        db::Conexao db;
        db.abre(caminho);
        EXPECT_EQ(db.primeiro(db::Sql("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES IS NULL"))->inteiro(0), 0)
            << caminho.toStdString();
        qint64 anterior = 0;
        for (int mes = 1; mes <= 12; ++mes) {
            const auto r = db.primeiro(db::Sql("SELECT MIN(SEQ_SAGRES), MAX(SEQ_SAGRES) FROM CONDIA_TCE "
                                            "WHERE EXTRACT(MONTH FROM DATAE) = ?",
                                            {qint64(mes)}));
            ASSERT_FALSE(r->nulo(0)) << mes;
            EXPECT_EQ(r->inteiro(0), anterior + 1) << caminho.toStdString() << ' ' << mes;
            EXPECT_GE(r->inteiro(1), r->inteiro(0)) << mes;
            anterior = r->inteiro(1);
        }
    }
}

// The councillors' annex opens with the chamber's parameters: the state
// deputy's subsidy and the councillor's below the ceiling of the
// municipality's population band, in every month and the 13th.
TEST_F(Demo, CouncillorsParametersAreFilled)
{
    const ConfiguracaoAnexo5 c = LeConfiguracaoAnexo5(ArquivoConfiguracaoAnexo5());
    db::Conexao db;
    db.abre(resultado_.baseAtual);
    EXPECT_EQ(c.habitantes.toLongLong(), db.primeiro(db::Sql("SELECT HABITANTES FROM CADCLI"))->inteiro(0));
    ParametrosVereadores v;
    v.habitantes = c.habitantes.toLongLong();
    v.a = c.a;
    v.c = c.c;
    const AnexoVereadores a = CalculaAnexoVereadores(ax::contextoVereadores(db, ax::pedidoAnexo(2021), v), ax::servicos(db));
    ASSERT_EQ(a.meses.size(), 13u);
    for (const MesAnexo5 &m : a.meses) {
        EXPECT_GT(m.c, Decimal::deInteiro(0)) << m.mes.toStdString();
        EXPECT_LT(m.c, m.b) << m.mes.toStdString();
        EXPECT_TRUE(m.d.zero()) << m.mes.toStdString();
    }
}

// The credit operations of the year: the internal operations subject to the
// limit outweigh the kinds the annex takes out of them.
TEST_F(Demo, CreditOperationsAnnexHasAPositiveInternalTotal)
{
    db::Conexao db;
    db.abre(resultado_.baseAtual);
    const AnexoOperCredito oc = CalculaOperCredito(ax::contextoPoder(db, Poder::Executivo, 2021), ax::servicos(db));
    ASSERT_FALSE(oc.receita.empty());
    for (const GrupoOperCredito &g : oc.receita)
        EXPECT_GT(g.totalI, Decimal::deInteiro(0)) << g.nomeGrupo.toStdString();
}

// The cash of every power: the cash annex and the remaining-payables annex
// read the cash orders, the consolidated-debt annex the journal; in a real
// municipality they agree. No source ends the year below zero.
TEST_F(Demo, CashOrdersAgreeWithTheJournal)
{
    db::Conexao db;
    db.abre(resultado_.baseAtual);
    const Decimal zero = Decimal::deInteiro(0);
    Decimal caixa;
    for (const Poder p : {Poder::Executivo, Poder::Legislativo, Poder::Rpps}) {
        const AnexoDispCaixa d = CalculaDispCaixa(ax::contextoPoder(db, p, 2021), ax::servicos(db));
        for (const LinhaDispCaixa &l : d.linhas)
            EXPECT_GT(l.total, zero) << int(p) << ' ' << l.foncodigo.toStdString() << ' ' << l.balco.toStdString();
        const AnexoRestos r = CalculaRestos(ax::contextoPoder(db, p, 2021), ax::servicos(db));
        EXPECT_EQ(r.totalDisponibilidade, d.total) << int(p);
        // The journal's balance of the same accounts and entities.
        const auto diario = db.primeiro(db::Sql(QStringLiteral("SELECT COALESCE(SUM(A.DEBIT - A.CREDI), 0) FROM CONDIA_TCE A "
                                                            "INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO WHERE A.UG ") +
                                             CondicaoPoder(p) + QStringLiteral(" AND ") +
                                             ContasCaixaPoder(p).replace(QStringLiteral("Z.BALCO_TCE"),
                                                                         QStringLiteral("A.BALCO"))));
        EXPECT_EQ(diario->decimal(0), d.total) << int(p);
        if (p == Poder::Executivo)
            caixa = d.total;
    }
    // The pension fund keeps its money where its view reads it: no cash
    // account of its own outside the fund's bank accounts.
    const auto foraDaVisao =
        db.primeiro(db::Sql(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE A WHERE A.UG ") +
                         CondicaoPoder(Poder::Rpps) +
                         QStringLiteral(" AND A.BALCO LIKE '111%' AND A.BALCO NOT LIKE '1111106%'")));
    EXPECT_EQ(foraDaVisao->inteiro(0), 0);
    // The consolidated debt's cash holds the executive's and none of the
    // pension fund's bank accounts, which are not on its list.
    const AnexoDivida dv = CalculaDivida(ax::contextoDivida(db, 12), ax::servicos(db));
    EXPECT_GE(dv.totalGrupo2, caixa);
    for (const GrupoDivida &g : dv.grupos)
        for (const LinhaDivida &l : g.linhas)
            EXPECT_FALSE(l.balco.startsWith(QLatin1String("1111106"))) << l.balco.toStdString();
}

// The debt as both annexes read it: the revenue anticipation of the
// executive, the only power that borrows, is one figure in the credit
// operations and in the consolidated debt; no loan is paid beyond what was
// owed, so every debt account ends each period above zero.
TEST_F(Demo, DebtAccountsReadAlikeInBothAnnexes)
{
    db::Conexao db;
    db.abre(resultado_.baseAtual);
    const AnexoOperCredito oc = CalculaOperCredito(ax::contextoPoder(db, Poder::Executivo, 2021), ax::servicos(db));
    EXPECT_GT(oc.totalIV, Decimal::deInteiro(0));
    for (const int mes : {4, 8, 12}) {
        const AnexoDivida dv = CalculaDivida(ax::contextoDivida(db, mes), ax::servicos(db));
        Decimal aro;
        for (const GrupoDivida &g : dv.grupos)
            for (const LinhaDivida &l : g.linhas) {
                if (l.balco.startsWith(QLatin1String("212110205")))
                    aro += l.saldo;
                if (g.quadro == 1) {
                    EXPECT_GT(l.saldo, Decimal::deInteiro(0)) << mes << ' ' << l.balco.toStdString();
                }
            }
        EXPECT_EQ(aro, oc.totalIV) << mes;
    }
}

// The health and education sources receive, as the executive collects
// them, their share of every revenue of the base: the linked-resource
// total is that share of the base's revenue, not one revenue line. Shares
// are cut to the cent on each of a few hundred receipts.
TEST_F(Demo, LinkedResourcesHoldTheirShareOfTheBase)
{
    db::Conexao db;
    db.abre(resultado_.baseAtual);
    const ParametrosAnexo p = PeriodoDoAnexo(QStringLiteral("1"), {}, {}, 2021);
    const struct {
        const char *anexo;
        qint64 percentual;
    } casos[] = {{"S", 15}, {"E", 25}};
    for (const auto &c : casos) {
        const BaseReceitaAnexo base = LeBaseReceita(db, p, QString::fromLatin1(c.anexo));
        const ReceitaFonteAnexo fonte = LeReceitaFonte(db, p, QString::fromLatin1(c.anexo));
        Decimal bruta;
        for (const LinhaReceitaAnexo &l : base.linhas)
            if (l.tipo == 1)
                bruta += l.totalrec;
        const Decimal esperado = bruta * Decimal(c.percentual, 2);
        EXPECT_GT(fonte.linhas.size(), 1u) << c.anexo;
        EXPECT_LT((fonte.total - esperado).absoluto(), Decimal::deInteiro(10))
            << c.anexo << ' ' << fonte.total.emTexto() << ' ' << esperado.emTexto();
    }
}

// Last December's PAD files of the consolidated group are where the demo
// user's settings point the PAD window, which opens on the group: the files
// this year's previous-period items read, of the previous year and of the
// group's own entities (no question about another scope).
TEST_F(Demo, LastDecembersFilesAreWhereThePADWindowLooks)
{
    const ArquivoIni ini = ArquivoIni::carrega(QDir(resultado_.pastaUsuario).filePath(QStringLiteral("QORVAPARAM.ini")));
    EXPECT_EQ(ini.valor(QStringLiteral("QORVA"), QStringLiteral("CAMINHO_ANT")), resultado_.pastaAnterior);
    EXPECT_EQ(ini.valor(QStringLiteral("QORVA"), QStringLiteral("GERAPADPOR")), QStringLiteral("GRUPO DE ENTIDADE"));
    EXPECT_EQ(QDir(pasta_->path()).relativeFilePath(QDir::cleanPath(resultado_.pastaAnterior)), QStringLiteral("SIAPC/2020_MES_12/GRUPO_1"));
    for (const char *nome : {"BAL_REC.txt", "RECEITA.txt", "EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt", "BVER_ENC.txt",
                             "BVMOVANT_2020.TXT"}) {
        QFile f(QDir(resultado_.pastaAnterior).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        // The header's exercise, after the CNPJ and the court's entity code.
        EXPECT_EQ(f.readLine().mid(18, 4), QByteArray("2020")) << nome;
    }
    Tdm dm;
    pad::ExportacaoPAD exp(dm, nullptr, usuario_->path());
    const auto v = exp.valida(pedidoDezembro({"BVER_ANT"}, usuario_->path() + QStringLiteral("/ESCOPO/")));
    ASSERT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
    EXPECT_EQ(pad::AvisoEscopoAnterior(dm.Conexao(), resultado_.pastaAnterior, v.contexto.value().FILTRO_EMPRESA), QString());
}

// A December run of both exports of the consolidated group ends without
// findings; the PAD run with every item, the previous period's from last
// December's files.
TEST_F(Demo, DecemberExportsEndWithoutFindings)
{
    QTemporaryDir saida;
    {
        Tdm dm;
        pad::ExportacaoPAD exp(dm, nullptr, usuario_->path());
        QStringList itens;
        for (const pad::ItemPAD &item : pad::ItensPAD())
            itens << item.nome;
        ASSERT_EQ(itens.size(), 27);
        const pad::PedidoPAD pedido = pedidoDezembro(itens, saida.path() + QStringLiteral("/PAD/"));
        const auto v = exp.valida(pedido);
        ASSERT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
        const auto r = exp.GERA_PAD(v.contexto.value(), pedido.itens);
        EXPECT_EQ(r.desfecho, exportacao::Desfecho::Sucesso)
            << r.mensagem.toStdString() << '\n' << achados(exp.execucao().erros()).toStdString();
        for (const char *nome : {"BREC_ANT.TXT", "REC_ANT.txt", "BRUB_ANT.txt", "BVER_ANT.txt"}) {
            QFile f(QDir(v.contexto.value().pastaSaida).filePath(QString::fromLatin1(nome)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
            // A header, records and the trailer.
            EXPECT_GE(f.readAll().count('\n'), 3) << nome;
        }
    }
    {
        Tdm dm;
        licitacon::TdmLicitacon lic(dm, nullptr, usuario_->path());
        lic.arquivoConfiguracao = usuario_->path() + QStringLiteral("/QORVAPARAM.ini");
        licitacon::PedidoLicitaCon pedido;
        pedido.gerarPor = exportacao::TipoEscopo::Grupo;
        pedido.codigo = 1;
        pedido.fim = QDate(2021, 12, 31);
        pedido.pasta = saida.path() + QStringLiteral("/LC");
        pedido.parametros = licitacon::ParametrosLicitaCon::carrega(dm.Conexao());
        const auto validacao = lic.valida(pedido);
        ASSERT_TRUE(validacao.contexto) << validacao.mErro.join('\n').toStdString();
        const auto r = lic.GERA_LICITACON(*validacao.contexto);
        EXPECT_EQ(r.desfecho, exportacao::Desfecho::Sucesso) << r.memo.join('\n').toStdString();
    }
}

} // namespace
