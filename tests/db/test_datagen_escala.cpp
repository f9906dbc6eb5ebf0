// The generator's factor: a tiny municipality of 2024 at 1 and at 3 times
// its size. Every movement grows by the factor, the registers stay as they
// are, every key is still unique, the books still agree and the PAD export
// of December still ends without findings. The exports run last, as they
// write to the databases.
#include "BaseDados.h"
#include "Configuracao.h"
#include "Gerador.h"
#include "Banco.h"
#include "GeraPAD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace qorva;

namespace {

constexpr int K = 3;

class Escala : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        usuario_ = std::make_unique<QTemporaryDir>();
        qputenv("APPDATA", usuario_->path().toLocal8Bit());
        for (int fator : {1, K}) {
            pastas_[fator] = std::make_unique<QTemporaryDir>();
            datagen::Opcoes o;
            o.tamanho = datagen::Tamanho::Pequeno;
            o.ano = 2024;
            o.pastaSaida = pastas_[fator]->path();
            o.escala = fator;
            resultados_[fator] = datagen::gera(o);
        }
    }
    static void TearDownTestSuite()
    {
        pastas_.clear();
        usuario_.reset();
    }

    static qint64 conta(int fator, const QString &sql)
    {
        db::Conexao db;
        db.abre(resultados_[fator].baseAtual);
        return db.primeiro(sql)->inteiro(0);
    }
    static qint64 linhas(int fator, const char *tabela)
    {
        return conta(fator, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela));
    }

    static std::unique_ptr<QTemporaryDir> usuario_;
    static std::map<int, std::unique_ptr<QTemporaryDir>> pastas_;
    static std::map<int, datagen::Resultado> resultados_;
};

std::unique_ptr<QTemporaryDir> Escala::usuario_;
std::map<int, std::unique_ptr<QTemporaryDir>> Escala::pastas_;
std::map<int, datagen::Resultado> Escala::resultados_;

// What the tiny size gives, by its own rules: 8 suppliers a factor and 16
// persons of their own (the accountant, the mayor, 6 winners, the managing
// body, 7 commission members); procurements: 2 of the budget (its floor: 24
// commitments a factor make fewer than 2 by 40), 3 sent the year before and
// 6 LicitaCon ones a factor, each with one session; 5 extra-budgetary
// records, 3 months, 1 movement a month a factor, each in and out; 1 decree
// a factor.
TEST_F(Escala, TablesOfMovementGrowByTheFactorAndRegistersStay)
{
    const struct {
        const char *tabela;
        qint64 em1, emK;
    } exatas[] = {
        {"DESFOR", 8 + 16, 8 * K + 16},
        {"CADLIC", 2 + 3 + 6, 2 + 3 * K + 6 * K},
        {"CADLICITACAO", 2 + 3 + 6, 2 + 3 * K + 6 * K},
        {"CADLIC_SESSAO", 6, 6 * K},
        {"EXTMOV", 5 * 3 * 2, 5 * 3 * 2 * K},
        {"CADDECRETO", 1, K},
    };
    for (const auto &c : exatas) {
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(linhas(1, c.tabela), c.em1);
        EXPECT_EQ(linhas(K, c.tabela), c.emK);
    }
    // Registers, budget and revenue lines, charts and code tables.
    for (const char *tabela : {"TABEMPRESA", "TABUNIDADE", "DESDIS", "RECDIS", "RECORC", "PREREC", "RECALP", "RECTAB",
                               "CONPLA_TCE", "DESCON", "DESCON_DETALHE", "EXTRA", "TABCATEC", "CADEST",
                               "CADUNIMEDIDA", "COMISSAO", "MEMBROS", "TABMUNICIPIO", "QORVA_CADASTRO"}) {
        SCOPED_TRACE(tabela);
        EXPECT_GT(linhas(1, tabela), 0);
        EXPECT_EQ(linhas(K, tabela), linhas(1, tabela));
    }
    // Drawn movement: the factor within a fifth either way on a municipality
    // this small (the fixed part, the year's opening and the budget's own
    // entries, weighs little).
    for (const char *tabela : {"DESPES", "DESSUB", "RATEIO_PAGAMENTO", "NOTA", "RECEIT", "CONDIA_TCE", "CADPROLIC",
                               "QORVA_DOCUMENTO"}) {
        SCOPED_TRACE(tabela);
        const qint64 um = linhas(1, tabela), escalado = linhas(K, tabela);
        ASSERT_GT(um, 0);
        EXPECT_GE(escalado * 10, um * K * 8) << um << " -> " << escalado;
        EXPECT_LE(escalado * 10, um * K * 12) << um << " -> " << escalado;
    }
}

// The numbers a user and the court tell documents by, beyond the tables'
// own keys (which the database enforces): each counted query finds the
// numbers given twice.
TEST_F(Escala, NumbersStayUniqueAtTheFactor)
{
    const struct {
        const char *numero, *sql;
    } casos[] = {
        {"empenho por entidade e ano",
         "SELECT COUNT(*) FROM (SELECT EMPRESA, NEMPG, COALESCE(NULLIF(ANO_RESTO, ''), EXTRACT(YEAR FROM DATAE)) "
         "AS ANO FROM DESPES WHERE REFORCO = 'N' AND VADEM > 0 GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)"},
        {"liquidação por entidade",
         "SELECT COUNT(*) FROM (SELECT D.EMPRESA, L.NUMLIQ FROM DESSUB L JOIN DESPES D ON D.PKEMP = L.PKEMP "
         "GROUP BY 1, 2 HAVING COUNT(*) > 1)"},
        {"ordem de pagamento de um só empenho",
         "SELECT COUNT(*) FROM (SELECT EMPRESA, ORDPGSEQ FROM RATEIO_PAGAMENTO GROUP BY 1, 2 "
         "HAVING COUNT(DISTINCT PKEMP) > 1)"},
        {"licitação com um só registro",
         "SELECT COUNT(*) FROM (SELECT NUMLIC FROM CADLICITACAO GROUP BY 1 HAVING COUNT(*) > 1)"},
        {"processo por ano",
         "SELECT COUNT(*) FROM (SELECT ANO, PROCLIC FROM CADLIC WHERE PROCLIC IS NOT NULL GROUP BY 1, 2 "
         "HAVING COUNT(*) > 1)"},
        {"lançamento do diário num só dia e unidade",
         "SELECT COUNT(*) FROM (SELECT SEQ_SAGRES FROM CONDIA_TCE GROUP BY 1 "
         "HAVING COUNT(DISTINCT DATAE) > 1 OR COUNT(DISTINCT UG) > 1)"},
    };
    for (const auto &c : casos)
        for (int fator : {1, K})
            EXPECT_EQ(conta(fator, QString::fromLatin1(c.sql)), 0) << c.numero << " x" << fator;
}

// The ranges numbered apart from the rows the factor multiplies start the
// factor times as far, so that those rows never reach them.
TEST_F(Escala, RangesNumberedApartStartTheFactorTimesAsFar)
{
    const struct {
        const char *faixa, *sql;
        qint64 base;
    } casos[] = {
        {"licitações do LicitaCon", "SELECT NUMLIC FROM CADLIC WHERE PROCLIC = '000001/24'", 5000 + 1},
        {"licitações enviadas no ano anterior", "SELECT NUMLIC FROM CADLIC WHERE PROCLIC = '000901/23'", 8000 + 1},
        {"registros das licitações do orçamento", "SELECT NLICITACAO FROM CADLICITACAO WHERE NUMLIC = 1",
         1000 + 1},
        {"vencedores", "SELECT MIN(CODIF) FROM DESFOR WHERE EMAIL LIKE 'licitacoes@%'", 80000 + 1},
        {"membros das comissões", "SELECT MIN(CODIF) FROM DESFOR WHERE EMAIL LIKE 'comissao%'", 80100 + 1},
        {"eventos das licitações", "SELECT MIN(CODEVENTO) FROM QORVA_EVENTO", 7000000 + 1},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(conta(1, QString::fromLatin1(c.sql)), c.base) << c.faixa;
        EXPECT_EQ(conta(K, QString::fromLatin1(c.sql)), (c.base - 1) * K + 1) << c.faixa;
    }
}

// The books at the factor agree as they do at 1: every event balances,
// nothing is liquidated beyond its commitment nor paid beyond its
// liquidation, a liquidation has at most one invoice, and every row finds
// the row it names.
TEST_F(Escala, BooksAgreeAndEveryRowFindsWhatItNames)
{
    const struct {
        const char *regra, *sql;
    } casos[] = {
        {"lançamento desequilibrado",
         "SELECT COUNT(*) FROM (SELECT SEQ_SAGRES FROM CONDIA_TCE GROUP BY 1 HAVING SUM(DEBIT) <> SUM(CREDI))"},
        {"liquidado além do empenho",
         "SELECT COUNT(*) FROM DESPES E WHERE E.REFORCO = 'N' AND E.VADEM > 0 AND "
         "(SELECT COALESCE(SUM(L.VADEM), 0) FROM VIEWLIQ L WHERE L.PKEMP = E.PKEMP) > "
         "(SELECT SUM(X.VADEM) FROM DESPES X WHERE X.EMPRESA = E.EMPRESA AND X.NEMPG = E.NEMPG "
         "AND COALESCE(X.ANO_RESTO, '') = COALESCE(E.ANO_RESTO, '') AND X.REFORCO = 'N')"},
        {"pago além do liquidado",
         "SELECT COUNT(*) FROM VIEWLIQ L WHERE L.VADEM < (SELECT COALESCE(SUM(P.VAPAG), 0) FROM VIEWVAPAG P "
         "WHERE P.PKEMP = L.PKEMP AND P.NUMSUB = L.NUMSUB)"},
        {"duas notas numa liquidação",
         "SELECT COUNT(*) FROM (SELECT PKEMP, NUMSUB FROM NOTA GROUP BY 1, 2 HAVING COUNT(*) > 1)"},
        {"liquidação sem empenho",
         "SELECT COUNT(*) FROM DESSUB L WHERE NOT EXISTS (SELECT 1 FROM DESPES D WHERE D.PKEMP = L.PKEMP)"},
        {"pagamento sem liquidação",
         "SELECT COUNT(*) FROM RATEIO_PAGAMENTO P WHERE NOT EXISTS (SELECT 1 FROM DESSUB L "
         "WHERE L.PKEMP = P.PKEMP AND L.NUMSUB = P.NUMSUB)"},
        {"nota sem liquidação",
         "SELECT COUNT(*) FROM NOTA N WHERE NOT EXISTS (SELECT 1 FROM DESSUB L "
         "WHERE L.PKEMP = N.PKEMP AND L.NUMSUB = N.NUMSUB)"},
        {"empenho sem dotação",
         "SELECT COUNT(*) FROM DESPES E WHERE NOT EXISTS (SELECT 1 FROM DESDIS D WHERE D.FICHA = E.FICHA)"},
        {"empenho sem credor",
         "SELECT COUNT(*) FROM DESPES E WHERE E.CODIF IS NOT NULL AND NOT EXISTS (SELECT 1 FROM DESFOR F "
         "WHERE F.CODIF = E.CODIF)"},
        {"empenho sem licitação",
         "SELECT COUNT(*) FROM DESPES E WHERE E.NUMLIC IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CADLICITACAO L "
         "WHERE L.NLICITACAO = E.NUMLIC)"},
        {"empenho sem contrato",
         "SELECT COUNT(*) FROM DESPES E WHERE E.CONTRATO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CONTRATOS C "
         "WHERE C.CODIGO = E.CONTRATO)"},
        {"pagamento sem conta",
         "SELECT COUNT(*) FROM RATEIO_PAGAMENTO P WHERE NOT EXISTS (SELECT 1 FROM DESCON C WHERE C.CONTA = P.CONTA)"},
        {"receita sem ficha",
         "SELECT COUNT(*) FROM RECEIT R WHERE NOT EXISTS (SELECT 1 FROM RECDIS D WHERE D.FICHA = R.FICHA)"},
        {"receita sem conta",
         "SELECT COUNT(*) FROM RECEIT R WHERE R.CONTA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM DESCON C "
         "WHERE C.CONTA = R.CONTA)"},
        {"diário sem conta do plano",
         "SELECT COUNT(*) FROM CONDIA_TCE D WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = D.BALCO)"},
        {"movimento sem extraorçamentária",
         "SELECT COUNT(*) FROM EXTMOV M WHERE NOT EXISTS (SELECT 1 FROM EXTRA X WHERE X.EXTRA = M.EXTRA)"},
        {"alteração sem decreto",
         "SELECT COUNT(*) FROM DESALD A WHERE A.DECRETO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CADDECRETO D "
         "WHERE D.DECRETO = A.DECRETO)"},
        {"registro sem licitação",
         "SELECT COUNT(*) FROM CADLICITACAO R WHERE NOT EXISTS (SELECT 1 FROM CADLIC L WHERE L.NUMLIC = R.NUMLIC)"},
        {"item sem licitação",
         "SELECT COUNT(*) FROM CADPROLIC I WHERE NOT EXISTS (SELECT 1 FROM CADLIC L WHERE L.NUMLIC = I.NUMLIC)"},
        {"preço final sem fornecedor",
         "SELECT COUNT(*) FROM CADPRO_FINAL P WHERE NOT EXISTS (SELECT 1 FROM DESFOR F WHERE F.CODIF = P.CODIF)"},
        {"contrato sem licitação",
         "SELECT COUNT(*) FROM CONTRATOS C WHERE C.NUMLIC IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CADLICITACAO L "
         "WHERE L.NLICITACAO = C.NUMLIC)"},
        {"evento sem licitação",
         "SELECT COUNT(*) FROM QORVA_EVENTO E WHERE E.TIPO = 'L' AND NOT EXISTS (SELECT 1 FROM CADLICITACAO L "
         "WHERE L.NLICITACAO = E.NUMLIC)"},
        {"evento sem contrato",
         "SELECT COUNT(*) FROM QORVA_EVENTO E WHERE E.TIPO = 'C' AND NOT EXISTS (SELECT 1 FROM CONTRATOS C "
         "WHERE C.CODIGO = E.CONTRATO)"},
        {"documento sem evento",
         "SELECT COUNT(*) FROM QORVA_DOCUMENTO D WHERE NOT EXISTS (SELECT 1 FROM QORVA_EVENTO E "
         "WHERE E.CODEVENTO = D.CODEVENTO)"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(conta(K, QString::fromLatin1(c.sql)), 0) << c.regra;
    // The 6 winners and the managing body the LicitaCon files read keep
    // their contact details, numbered apart from the suppliers the factor adds.
    for (int fator : {1, K})
        EXPECT_EQ(conta(fator, QStringLiteral("SELECT COUNT(*) FROM DESFOR WHERE EMAIL LIKE 'licitacoes@%' AND "
                                              "ENDER IN ('AVENIDA BRASIL, 1001', 'AVENIDA BRASIL, 1002', "
                                              "'AVENIDA BRASIL, 1003', 'AVENIDA BRASIL, 1004', "
                                              "'AVENIDA BRASIL, 1005', 'AVENIDA BRASIL, 1006', "
                                              "'AVENIDA BRASIL, 1010')")),
                  7)
            << fator;
}

// A factor out of its range is refused with the range, before any
// database of the folder is touched; the command line says so too.
TEST_F(Escala, FactorOutOfRangeIsRefusedAndTheFolderKept)
{
    const QString banco = resultados_[1].baseAtual;
    const QDateTime antes = QFileInfo(banco).lastModified();
    for (int fator : {0, -1, datagen::kEscalaMaxima + 1}) {
        datagen::Opcoes o;
        o.tamanho = datagen::Tamanho::Pequeno;
        o.ano = 2024;
        o.pastaSaida = pastas_[1]->path();
        o.substitui = true;
        o.escala = fator;
        try {
            datagen::gera(o);
            ADD_FAILURE() << "fator " << fator << " aceito";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Fator de escala inválido: %1 (use de 1 a 20).").arg(fator));
        }
    }
    EXPECT_TRUE(QFileInfo::exists(banco));
    EXPECT_EQ(QFileInfo(banco).lastModified(), antes);

    for (const char *valor : {"0", "21", "3x", ""}) {
        QTemporaryDir vazia;
        QProcess cli;
        cli.start(QStringLiteral(GEN_SUITE_DB), {QStringLiteral("--size"), QStringLiteral("tiny"),
                                                 QStringLiteral("--year"), QStringLiteral("2024"),
                                                 QStringLiteral("--out"), vazia.path(), QStringLiteral("--scale"),
                                                 QString::fromLatin1(valor)});
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 2) << valor;
        EXPECT_TRUE(QString::fromLocal8Bit(cli.readAllStandardError())
                        .contains(QStringLiteral("Fator de escala inválido: %1 (use de 1 a 20).")
                                      .arg(QString::fromLatin1(valor))))
            << valor;
        EXPECT_FALSE(QFileInfo::exists(vazia.filePath(QStringLiteral("ARQ2024/KVOL2024.FDB")))) << valor;
    }
}

// December's PAD files of the consolidated group: at the factor as at 1 the
// run ends without findings, its movement files the factor times as long.
TEST_F(Escala, DecemberPadRunEndsWithoutFindingsAtTheFactor)
{
    const QStringList itens = {"EMPENHO",  "LIQUIDAC", "PAGAMENT", "BAL_REC",  "RECEITA",  "BAL_DESP",
                               "BAL_VER",  "BVER_ENC", "RD_EXTRA", "DECRETO",  "ORGAO",    "UNIORCAM",
                               "FUNCAO",   "SUBFUNC",  "PROGRAMA", "PROJATIV", "RUBRICA",  "RECURSO",
                               "CREDOR",   "CTA_DISP", "CTA_OPER", "TCE_4111"};
    std::map<int, std::map<QString, qint64>> registros;
    for (int fator : {1, K}) {
        SCOPED_TRACE(fator);
        definePastaDoPrograma(pastas_[fator]->path());
        QTemporaryDir saida;
        Tdm dm;
        pad::ExportacaoPAD exp(dm, nullptr, usuario_->path());
        pad::PedidoPAD pedido;
        pedido.gerarPor = exportacao::TipoEscopo::Grupo;
        pedido.grupo = QStringLiteral("1");
        pedido.mes = 12;
        pedido.itens = itens;
        pedido.raiz = saida.path() + QStringLiteral("/PAD/");
        const auto v = exp.valida(pedido);
        ASSERT_FALSE(v.recusado) << v.mErro.join('\n').toStdString();
        const auto r = exp.GERA_PAD(*v.contexto, pedido.itens);
        QString achados;
        for (const auto &a : exp.execucao().erros().achados())
            achados += a.TIPO + QStringLiteral(" ") + a.ID + QStringLiteral(": ") + a.ERRO + QLatin1Char('\n');
        EXPECT_EQ(r.desfecho, exportacao::Desfecho::Sucesso) << r.mensagem.toStdString() << '\n' << achados.toStdString();
        for (const char *nome : {"EMPENHO.txt", "LIQUIDAC.txt", "PAGAMENT.txt"}) {
            QFile f(QDir(v.contexto->pastaSaida).filePath(QString::fromLatin1(nome)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
            registros[fator][QString::fromLatin1(nome)] = f.readAll().count('\n') - 2; // header and trailer
        }
    }
    for (const auto &[nome, um] : registros[1]) {
        const qint64 escalado = registros[K][nome];
        EXPECT_GE(escalado * 10, um * K * 8) << nome.toStdString() << ' ' << um << " -> " << escalado;
        EXPECT_LE(escalado * 10, um * K * 12) << nome.toStdString() << ' ' << um << " -> " << escalado;
    }
}

} // namespace
