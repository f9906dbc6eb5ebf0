#include "BaseDados.h"
#include "Gerador.h"
#include "PastaDaSuite.h"
#include "TdmLicitacon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <memory>
#include <stdexcept>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// One LicitaCon export of entity 1 up to 31/12/2024 into its own folder, on
// its own connection.
struct Execucao : exportacao::ObservadorExportacao {
    Execucao() : lic(dm, this, erros.path())
    {
        lic.arquivoConfiguracao = config.path() + QStringLiteral("/QORVAPARAM.ini");
        lic.hoje = [] { return QDate(2025, 1, 2); };
    }
    ResultadoLicitaCon roda(const RegistroGeradoresLicitaCon &registro)
    {
        PedidoLicitaCon p;
        p.gerarPor = exportacao::TipoEscopo::Entidade;
        p.codigo = 1;
        p.fim = QDate(2024, 12, 31);
        p.pasta = saida.path();
        const auto v = lic.valida(p);
        if (!v.contexto)
            throw std::runtime_error("pedido recusado: " + v.mErro.join('\n').toStdString());
        return lic.GERA_LICITACON(*v.contexto, registro);
    }
    // The pause: called once, after the run's first file is complete.
    std::function<void()> aposPrimeiroArquivo;
    void linhaStatus(int, const exportacao::LinhaStatus &l) override
    {
        if (l.estado != exportacao::EstadoArquivo::Preenchendo && aposPrimeiroArquivo)
            std::exchange(aposPrimeiroArquivo, nullptr)();
    }
    // Every file the run left in its folder, by name.
    QMap<QString, QByteArray> arquivos() const
    {
        QMap<QString, QByteArray> m;
        const QDir pasta(saida.path());
        for (const QString &nome : pasta.entryList(QDir::Files)) {
            QFile f(pasta.filePath(nome));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            m.insert(nome, f.readAll());
        }
        return m;
    }

    QTemporaryDir saida, erros, config;
    Tdm dm;
    TdmLicitacon lic;
};

int enviadas(Tdm &dm)
{
    return static_cast<int>(
        dm.Conexao().primeiro(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'"))->inteiro(0));
}

} // namespace

// Two users export on one server. Run B is paused after its first file while
// run A writes its whole set and marks the procurements as sent; B then goes
// on. Each set must agree with itself: both equal the set a run makes of the
// database as it was, with nothing marked in between.
TEST(ExecucoesSimultaneas, CadaConjuntoDeArquivosConcordaConsigo)
{
    const QString servidor = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "QORVA_TEST_SERVER não definido";
    test::PastaDaSuite suite(test::PastaDaSuite::Opcoes{.anoAtual = false, .servidor = servidor});
    ASSERT_TRUE(QDir().mkpath(suite.pasta() + QStringLiteral("ARQ2024")));
    datagen::geraAno(suite.caminhoDaBase(2024), 2024, datagen::Tamanho::Pequeno);
    // Every unsent procurement closes by the end date: a run marks them all.
    suite.executa(2024, QStringLiteral("INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_FASE, TIPO_EVENTO, "
                                    "DT_EVENTO, SQ_EVENTO) SELECT 9000000 + NLICITACAO, 'L', NLICITACAO, 'ADH', "
                                    "'ENC', '2024-12-01', 99 FROM CADLICITACAO WHERE ENVIOU_TCE IS NULL"));

    // The reference: the set of the database as it is, nothing marked.
    RegistroGeradoresLicitaCon semMarcar = RegistroGeradoresLicitaCon::padrao();
    semMarcar.registraMarcaEnviados({});
    Execucao referencia;
    const int antes = enviadas(referencia.dm);
    ASSERT_NE(referencia.roda(semMarcar).desfecho, exportacao::Desfecho::CanceladoUsuario);
    const QMap<QString, QByteArray> esperado = referencia.arquivos();
    ASSERT_EQ(enviadas(referencia.dm), antes);
    // The set carries procurements in the files that follow the first.
    for (const char *arquivo : {"LICITACAO.txt", "LICITANTE.txt", "EVENTO_LIC.txt", "ITEM.txt"})
        EXPECT_GT(esperado.value(QLatin1String(arquivo)).count('\n'), 1) << arquivo;

    Execucao a, b;
    b.aposPrimeiroArquivo = [&] {
        a.roda(RegistroGeradoresLicitaCon::padrao());
        // A's marks are committed while B is still writing.
        EXPECT_GT(enviadas(a.dm), antes);
    };
    b.roda(RegistroGeradoresLicitaCon::padrao());
    EXPECT_FALSE(b.aposPrimeiroArquivo) << "the pause never came";

    const QMap<QString, QByteArray> deA = a.arquivos(), deB = b.arquivos();
    EXPECT_EQ(deA.keys(), esperado.keys());
    EXPECT_EQ(deB.keys(), esperado.keys());
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        EXPECT_EQ(deA.value(it.key()), it.value()) << "A " << it.key().toStdString();
        EXPECT_EQ(deB.value(it.key()), it.value()) << "B " << it.key().toStdString();
    }
}

// Another user closes a procurement while a run is writing its files. The
// run's files carry it as it was when they were read, open; marking it as
// sent would keep its closing event from ever reaching the court. Only what
// the run's own snapshot saw closed is marked; the next run sends the closed
// procurement and marks it. Embedded or on the test server.
TEST(ExecucoesSimultaneas, SoMarcaOQueOsArquivosLevaramEncerrado)
{
    test::PastaDaSuite suite(test::PastaDaSuite::Opcoes{
        .anoAtual = false, .servidor = qEnvironmentVariable("QORVA_TEST_SERVER")});
    ASSERT_TRUE(QDir().mkpath(suite.pasta() + QStringLiteral("ARQ2024")));
    datagen::geraAno(suite.caminhoDaBase(2024), 2024, datagen::Tamanho::Pequeno);
    // Two unsent procurements of entity 1 with no closing event by the end date.
    suite.executa(2024, QStringLiteral("DELETE FROM QORVA_EVENTO WHERE TIPO = 'L' AND TIPO_EVENTO IN "
                                    "('ANO','ENC','EFI','EFH','EFC','REO')"));
    Execucao inicio;
    std::vector<qint64> abertas;
    inicio.dm.Conexao().paraCada(QStringLiteral("SELECT NLICITACAO FROM CADLICITACAO WHERE ENVIOU_TCE IS NULL "
                                               "AND DTENVIO_TCE IS NULL AND EMPRESA = 1 ORDER BY NLICITACAO"),
                                [&](const db::Registro &r) { abertas.push_back(r.inteiro(0)); });
    ASSERT_GE(abertas.size(), 2u);
    const qint64 antes = abertas[0], durante = abertas[1];
    // Through a connection of its own, as another user's.
    auto encerra = [&](qint64 nlicitacao) {
        inicio.dm.Conexao().executa(
            {QStringLiteral("INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_FASE, TIPO_EVENTO, "
                            "DT_EVENTO, SQ_EVENTO) VALUES (?, 'L', ?, 'ADH', 'ENC', '2024-12-01', 99)"),
             {qint64(9000000) + nlicitacao, nlicitacao}});
    };
    auto enviou = [&](Execucao &e, qint64 nlicitacao) {
        return e.dm.Conexao()
            .primeiro({QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = ?"), {nlicitacao}})
            ->texto(0);
    };
    encerra(antes);

    Execucao primeira;
    primeira.aposPrimeiroArquivo = [&] { encerra(durante); };
    primeira.roda(RegistroGeradoresLicitaCon::padrao());
    EXPECT_FALSE(primeira.aposPrimeiroArquivo) << "the pause never came";
    EXPECT_EQ(enviou(primeira, antes), "S");
    EXPECT_EQ(enviou(primeira, durante), "") << "marked without its closing event having been sent";

    Execucao segunda;
    segunda.roda(RegistroGeradoresLicitaCon::padrao());
    EXPECT_EQ(enviou(segunda, durante), "S");
}
