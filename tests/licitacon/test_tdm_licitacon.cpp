/*
 * Runs the LicitaCon export against a test database and temporary folders, and checks its
 * refusals, file bytes, order, outcomes and error list. An export test registers small generators,
 * passes a request through valida, which yields a context or a list of findings, and hands that
 * context with the registry to GERA_LICITACON. The generators write through ArquivoLicitaCon, and
 * the test then reads the result, the status rows, the findings and the files on disk. Validation
 * has to come first, because a run takes its context from there. The fixture object and its
 * folders are new for each test; the last test needs neither.
 */
#include "Arquivos.h"
#include "BaseDados.h"
#include "ConfiguracaoLicitaCon.h"
#include "ArquivoIni.h"
#include "PastaDaSuite.h"
#include "TdmLicitacon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace qorva;
using namespace qorva::licitacon;
using exportacao::Desfecho;
using exportacao::EstadoArquivo;
using exportacao::TipoEscopo;

namespace {

// Stops the run once K files are complete.
struct Parada : exportacao::ObservadorExportacao {
    // Filled in by SetUp once the module exists, because the module takes this observer in its
    // constructor. It must be set before a run that is meant to stop.
    TdmLicitacon *dm = nullptr;
    // Zero means no stop: concluidos is incremented before the comparison, so the first finished
    // file already compares 1 with 0.
    int depoisDe = 0;
    int concluidos = 0;
    void linhaStatus(int, const exportacao::LinhaStatus &l) override
    {
        // The state is tested first, so rows still being filled are not counted. The equality
        // makes Parar be called once, at the K-th finished file; concluidos is not reset, so a
        // second run with the same observer goes on counting from there.
        if (l.estado != EstadoArquivo::Preenchendo && ++concluidos == depoisDe)
            dm->Parar();
    }
};

// Holds the database, the folders and the module under test, with helpers that build a request,
// validate it and register simple generators. Tests change parada, comAchado and registro before
// the run, and read chamados after it.
class LicitaConTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The punctuation is there on purpose: the header test expects the same number as
        // 12345678000190.
        suite.executa(2024, QStringLiteral("UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 2"));
        // Group 3 exists but has no members, which the "group without members" refusal relies on.
        suite.executa(2024, QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (3, 'SEM ENTIDADES')"));
        dm = std::make_unique<Tdm>();
        // The module gets the address of parada while parada.dm is still null; the link back is
        // made at the end of SetUp. The error log goes to a folder of its own, so listings of the
        // output folder do not see it.
        lic = std::make_unique<TdmLicitacon>(*dm, &parada, erros.path());
        lic->arquivoConfiguracao = config.path() + QStringLiteral("/QORVAPARAM.ini");
        // Fixes the generation date, the fourth header field, at 20/03/2024, so the expected bytes
        // do not depend on the day the tests run.
        lic->hoje = [] { return QDate(2024, 3, 20); };
        parada.dm = lic.get();
    }
    // Builds a request by entity. A text that is not a number leaves the code unset, and a text
    // that is not a date leaves the end date null, so pedido("", "xx") lacks both.
    PedidoLicitaCon pedido(const QString &empresa, const QString &fim = QStringLiteral("31/03/2024")) const
    {
        PedidoLicitaCon p;
        p.gerarPor = TipoEscopo::Entidade;
        bool ok = false;
        const int codigo = empresa.toInt(&ok);
        if (ok)
            p.codigo = codigo;
        p.fim = QDate::fromString(fim, QStringLiteral("dd/MM/yyyy"));
        // The folder ends in a separator, and the settings test expects it to be stored in exactly
        // that form.
        p.pasta = saida.path() + QDir::separator();
        return p;
    }
    // The request passes the checks; its context is kept for contexto().
    void prepara(const PedidoLicitaCon &p)
    {
        // Dropped first, so that a failed validation cannot leave the context of an earlier call
        // in place.
        ultimoContexto.reset();
        auto v = lic->valida(p);
        // A fatal gtest assertion can only be used in a function returning void, which is why the
        // context is kept in a member and not returned.
        ASSERT_TRUE(v.contexto) << v.mErro.join('\n').toStdString();
        ultimoContexto.emplace(*v.contexto);
    }
    // Call it only after prepara has succeeded; before that the optional is empty.
    const ContextoLicitaCon &contexto() const { return *ultimoContexto; }
    QString saidaArquivo(const QString &nome) const { return saida.path() + QLatin1Char('/') + nome; }
    // Stand-ins: every file gets `registros` records, and the files listed in
    // comAchado one finding per record.
    void registraTodos(int registros)
    {
        // The item and the record count are copied into the lambda, so each generator keeps the
        // values it was registered with. The fixture is reached through this, so comAchado is read
        // when the generator runs and not when it is registered.
        for (const auto &item : ItensLicitaCon())
            registro.registra(item.gerador, [this, item, registros](const ContextoLicitaCon &, ServicosLicitaCon &d) {
                chamados << item.gerador;
                ArquivoLicitaCon a = d.abreArquivo(item);
                // The count passed leaves out the header line, which the file adds itself:
                // cabecalho(1) gives a header ending in 2.
                a.cabecalho(registros);
                for (int i = 0; i < registros; ++i) {
                    if (comAchado.contains(item.tipo()))
                        a.GravaErro(QStringLiteral("X01"), QStringLiteral("REGISTRO %1").arg(i),
                                    QStringLiteral("errado"), QStringLiteral("corrija"));
                    a.registro(QStringList{QString::number(i), QStringLiteral("A")});
                }
                a.fecha();
            });
        // Only notes the call and changes no row; its place in chamados shows when, and whether,
        // the sent flags would be marked.
        registro.registraMarcaEnviados([this](const ContextoLicitaCon &, db::Conexao &, const SelecaoEnviados &) { chamados << "MarcaEnviados"; });
    }
    QStringList arquivosDoStatus() const
    {
        QStringList l;
        for (const auto &s : lic->execucao().status())
            l << s.arquivo;
        return l;
    }

    // Members are destroyed in reverse order, so lic goes before parada and dm, which it was built
    // with, and before the folders and the database. Keep that order when adding or moving
    // members.
    test::PastaDaSuite suite;
    QTemporaryDir saida, erros, config;
    std::unique_ptr<Tdm> dm;
    Parada parada;
    std::unique_ptr<TdmLicitacon> lic;
    RegistroGeradoresLicitaCon registro;
    std::optional<ContextoLicitaCon> ultimoContexto;
    QStringList chamados;
    // Holds types as item.tipo() gives them, such as LICITACAO, not file names.
    QSet<QString> comAchado;
};

QStringList todosOsArquivos()
{
    QStringList l;
    for (const auto &i : ItensLicitaCon())
        l << i.arquivo;
    return l;
}

} // namespace

TEST_F(LicitaConTest, HeaderLineBytesAreExact)
{
    prepara(pedido(QStringLiteral("2")));
    EXPECT_EQ(contexto().Layout, LayoutLicitaCon::V1_4A);
    EXPECT_EQ(contexto().DtFim, QDate(2024, 3, 31));
    registro.registra(QStringLiteral("GeraPessoas"), [](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        // The first item is PESSOAS.txt, the file read back below.
        ArquivoLicitaCon a = d.abreArquivo(ItensLicitaCon().front());
        a.cabecalho(2);
        // The empty last field still gets its separator, so the line is "1|JOSÉ|" with nothing
        // after the bar.
        a.registro(QStringList{QStringLiteral("1"), QStringLiteral("JOSÉ"), QString()});
        // The second argument adds a closing separator: two fields come out as "2|ANA|", not
        // "2|ANA".
        a.registro(QStringList{QStringLiteral("2"), QStringLiteral("ANA")}, true);
        a.fecha();
    });
    lic->GERA_LICITACON(contexto(), registro);
    // CNPJ digits only, the name in Windows-1252 (one byte for "Â"), CR LF.
    EXPECT_EQ(test::leArquivo(saidaArquivo("PESSOAS.txt")),
              QByteArray("12345678000190|01/01/2024|31/03/2024|20/03/2024|C\xC2MARA MUNICIPAL|3\r\n"
                         "1|JOS\xC9|\r\n"
                         "2|ANA|\r\n"));
}

// Records kept aside until the statement's end come out after a header that
// counts them, in their order and with the bytes a record written at once
// would have (Windows-1252, a line break, tab or "|" inside a field blanked);
// a file with none gets the header alone and counts as without data.
TEST_F(LicitaConTest, DeferredRecordsFollowAHeaderThatCountsThem)
{
    prepara(pedido(QStringLiteral("2")));
    const auto &itens = ItensLicitaCon();
    registro.registra(itens[0].gerador, [&](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        ArquivoLicitaCon a = d.abreArquivo(itens[0]);
        // The line break and the bar sit inside a field, so each becomes a blank; left alone, they
        // would split the record in two or add a column.
        a.adia(QStringList{QStringLiteral("1"), QStringLiteral("JOSÉ\nDA|SILVA")});
        // This overload takes a line already joined: its bar stays as the separator, while the tab
        // becomes a blank.
        a.adia(QStringLiteral("2|ANA\tMARIA"));
        // The empty field gives "3|" and the closing separator adds one more bar, hence "3||".
        a.adia(QStringList{QStringLiteral("3"), QString()}, true);
        // The header is written here, when the number of records is known: three kept aside plus
        // the header itself make 4.
        a.escreveAdiados();
        a.fecha();
    });
    registro.registra(itens[2].gerador, [&](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        ArquivoLicitaCon a = d.abreArquivo(itens[2]);
        // No cabecalho call comes before this, so even with nothing kept aside escreveAdiados has
        // to write the header, which then counts 1.
        a.escreveAdiados();
        a.fecha();
    });
    lic->GERA_LICITACON(contexto(), registro);
    EXPECT_EQ(test::leArquivo(saidaArquivo(itens[0].arquivo)),
              QByteArray("12345678000190|01/01/2024|31/03/2024|20/03/2024|C\xC2MARA MUNICIPAL|4\r\n"
                         "1|JOS\xC9 DA SILVA\r\n"
                         "2|ANA MARIA\r\n"
                         "3||\r\n"));
    EXPECT_EQ(test::leArquivo(saidaArquivo(itens[2].arquivo)),
              QByteArray("12345678000190|01/01/2024|31/03/2024|20/03/2024|C\xC2MARA MUNICIPAL|1\r\n"));
    const auto &status = lic->execucao().status();
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status[0].estado, EstadoArquivo::Gerado);
    // The items after itens[2] have no generator and must add no status row, or the last row would
    // belong to another file.
    EXPECT_EQ(status.back().arquivo, itens[2].arquivo);
    EXPECT_EQ(status.back().estado, EstadoArquivo::SemDados);
}

TEST_F(LicitaConTest, EachPreparationFindingRefusesTheRun)
{
    // Entity 5 passes the other checks, so each case below is left with the one finding that its
    // own change causes.
    suite.executa(2024, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (5, 'FUNDO', 8)"));
    QFile arquivoNoCaminho(saida.path() + QStringLiteral("/arquivo"));
    // A plain file stands where the last case asks for a parent folder, so creating "arquivo/sub"
    // must fail.
    ASSERT_TRUE(arquivoNoCaminho.open(QIODevice::WriteOnly));
    arquivoNoCaminho.close();

    const struct {
        const char *nome;
        // Left empty when the case changes the database and not the request.
        std::function<void(PedidoLicitaCon &)> ajusta;
        const char *sql; // run before the preparation, undone after
        const char *desfaz;
        QString achado;
    } casos[] = {
        {"fiscal year", {}, "UPDATE CADCLI SET MEXER = '24'", "UPDATE CADCLI SET MEXER = '2024'",
         QStringLiteral("O Exercício (24) não é Válido.")},
        {"no entity", [](PedidoLicitaCon &p) { p.codigo.reset(); }, nullptr, nullptr,
         QStringLiteral("Entidade Contábil não Informada.")},
        {"no group",
         [](PedidoLicitaCon &p) {
             p.gerarPor = TipoEscopo::Grupo;
             p.codigo.reset();
         },
         nullptr, nullptr, QStringLiteral("Grupo de Entidade Contábil não Informado.")},
        {"negative code", [](PedidoLicitaCon &p) { p.codigo = -1; }, nullptr, nullptr,
         QStringLiteral("Código da Entidade Contábil inválido: -1!")},
        {"entity not found", [](PedidoLicitaCon &p) { p.codigo = 99; }, nullptr, nullptr,
         exportacao::mensagemEntidadeNaoEncontrada(99)},
        {"group without members",
         [](PedidoLicitaCon &p) {
             p.gerarPor = TipoEscopo::Grupo;
             p.codigo = 3;
         },
         nullptr, nullptr, exportacao::kGrupoSemEmpresas},
        {"end date not a date", [](PedidoLicitaCon &p) { p.fim = QDate(2024, 2, 31); }, nullptr, nullptr,
         QStringLiteral("A Data Final (00/00/0000) não é Válida.")},
        {"empty end date", [](PedidoLicitaCon &p) { p.fim = QDate(); }, nullptr, nullptr,
         QStringLiteral("A Data Final (00/00/0000) não é Válida.")},
        {"end date of another year", [](PedidoLicitaCon &p) { p.fim = QDate(2023, 12, 31); }, nullptr,
         nullptr, QStringLiteral("A Data Final (31/12/2023) não pertence ao Exercício (2024).")},
        {"no folder", [](PedidoLicitaCon &p) { p.pasta = QStringLiteral(" "); }, nullptr, nullptr,
         QStringLiteral("Informe a Pasta para Salvar os Arquivos do LicitaCon.")},
        {"folder cannot be made",
         [this](PedidoLicitaCon &p) { p.pasta = saida.path() + QStringLiteral("/arquivo/sub"); }, nullptr, nullptr,
         QStringLiteral("Não é possível criar o diretório: ") +
             QDir::toNativeSeparators(saida.path() + QStringLiteral("/arquivo/sub"))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // A run prepared for entity 1 first: its scope must not survive the refusal.
        prepara(pedido(QStringLiteral("1")));
        // Puts a row in the error list first; otherwise finding it empty after the refusal would
        // prove nothing.
        lic->GravaErro(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                       QStringLiteral("E"));
        if (c.sql)
            suite.executa(2024, QString::fromLatin1(c.sql));
        PedidoLicitaCon p = pedido(QStringLiteral("5"));
        if (c.ajusta)
            c.ajusta(p);
        const auto v = lic->valida(p);
        // Undone before the next turn of the loop, whose first step is a validation for entity 1
        // that must pass; with the fiscal year still at '24' it would be refused.
        if (c.desfaz)
            suite.executa(2024, QString::fromLatin1(c.desfaz));
        // Each finding is followed by an empty line, so one finding makes a list of two.
        EXPECT_EQ(v.mErro, (QStringList{c.achado, QString()}));
        // A refusal has no context to run.
        EXPECT_FALSE(v.contexto.has_value());
        // The error list is recreated at every preparation, refused or not.
        EXPECT_TRUE(lic->execucao().erros().vazia());
        EXPECT_TRUE(QFile::exists(erros.path() + QStringLiteral("/LOG_ERROS_QORVAX.XML")));
    }
    // Several findings are all listed, in the order of the checks.
    PedidoLicitaCon p = pedido(QString(), QStringLiteral("xx"));
    const auto v = lic->valida(p);
    EXPECT_FALSE(v.contexto.has_value());
    EXPECT_EQ(v.mErro, (QStringList{QStringLiteral("A Data Final (00/00/0000) não é Válida."), QString(),
                                         QStringLiteral("Entidade Contábil não Informada."), QString()}));
}

TEST_F(LicitaConTest, ListsUnsentProcurementsOfTheScopeWhoseCommissionLacksAnAct)
{
    // Commissions: 1 without act, 2 with one, 3 without act but formed after the end date.
    suite.executa(2024, "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA) VALUES (1, '2024-02-01', NULL)");
    suite.executa(2024, "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA) VALUES (2, '2024-02-01', '12/2024')");
    // This act is an empty text where commission 1 has null, but the date alone keeps the
    // commission out: 1 April falls after the requested 31 March.
    suite.executa(2024, "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA) VALUES (3, '2024-04-01', '')");
    for (int c = 1; c <= 3; ++c)
        suite.executa(2024, "INSERT INTO MEMBROS (CODCOMISS, CPF) VALUES (?, '111')", {qint64(c)});
    // Procurements: numlic, commission, entity, sent, has a document event, process.
    const struct {
        int numlic, comissao, empresa;
        const char *enviado;
        bool documento;
        const char *proclic;
    } licitacoes[] = {
        {10, 1, 1, nullptr, true, "002/2024"}, // listed
        {11, 1, 1, "N", true, "001/2024"},     // listed (sent flag other than S)
        {12, 1, 1, "S", true, "003/2024"},     // already sent
        {13, 1, 2, nullptr, true, "004/2024"}, // another entity
        {14, 1, 1, nullptr, false, "005/2024"},// no document event
        {15, 2, 1, nullptr, true, "006/2024"}, // commission with its act
        {16, 3, 1, nullptr, true, "007/2024"}, // commission formed after the end date
    };
    // Row 10 meets every condition, and rows 12 to 16 each differ from it in one respect, so a
    // condition dropped from the check shows up as one extra procurement.
    for (const auto &l : licitacoes) {
        const qint64 n = l.numlic;
        suite.executa(2024, "INSERT INTO CADLIC (NUMLIC, EMPRESA) VALUES (?, ?)", {n, qint64(l.empresa)});
        suite.executa(2024, "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, ?)", {n, qint64(l.comissao)});
        // NLICITACAO is NUMLIC plus 100, so the two keys never coincide: 10 to 16 against 110 to
        // 116.
        suite.executa(2024,
                   "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA, PROCLIC, ENVIOU_TCE) VALUES (?, ?, ?, ?, ?)",
                   {n + 100, n, qint64(l.empresa), QString::fromLatin1(l.proclic),
                    l.enviado ? db::Valor(QString::fromLatin1(l.enviado)) : db::Valor(db::Nulo{})});
        // The event's NUMLIC column holds the NLICITACAO value, 110 for procurement 10.
        // Procurement 14 has an event row too, but with an empty document type, which must not
        // count as a document.
        suite.executa(2024, "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO) VALUES (?, 'L', ?, ?)",
                   {n, n + 100, l.documento ? QStringLiteral("EDI") : QString()});
    }
    const auto v1 = lic->valida(pedido(QStringLiteral("1")));
    EXPECT_FALSE(v1.contexto.has_value());
    // The order follows the process number and not the insertion: 001/2024 belongs to row 11 and
    // comes before 002/2024 of row 10.
    EXPECT_EQ(v1.mErro, (QStringList{QStringLiteral("A licitação: 001/2024 está sem portária informada."), QString(),
                                         QStringLiteral("A licitação: 002/2024 está sem portária informada."),
                                         QString()}));
    // The entity 2 sees only its own procurement.
    const auto v2 = lic->valida(pedido(QStringLiteral("2")));
    EXPECT_FALSE(v2.contexto.has_value());
    EXPECT_EQ(v2.mErro.value(0), QStringLiteral("A licitação: 004/2024 está sem portária informada."));
}

TEST_F(LicitaConTest, FilesRunInTheirFixedOrderThenTheSentFlags)
{
    registraTodos(1);
    prepara(pedido(QStringLiteral("1")));
    const auto r = lic->GERA_LICITACON(contexto(), registro);
    EXPECT_EQ(r.desfecho, Desfecho::Sucesso);
    EXPECT_EQ(r.mensagem, "Arquivos Gerados Com Sucesso!");
    EXPECT_EQ(r.tipo, TipoMensagem::Informacao);
    EXPECT_TRUE(r.semGerador.isEmpty());
    EXPECT_EQ(arquivosDoStatus(), todosOsArquivos());
    QStringList esperados;
    for (const auto &i : ItensLicitaCon())
        esperados << i.gerador;
    EXPECT_EQ(chamados, esperados + QStringList{"MarcaEnviados"});
    for (const auto &s : lic->execucao().status()) {
        EXPECT_EQ(s.estado, EstadoArquivo::Gerado) << s.arquivo.toStdString();
        // One record plus the header line.
        EXPECT_EQ(s.linhas, 2);
        // Splitting at the line feed leaves the carriage return on the header, so its count field
        // ends as "|2\r".
        EXPECT_TRUE(test::leArquivo(s.caminho).split('\n').value(0).endsWith("|2\r")) << s.arquivo.toStdString();
    }
}

TEST_F(LicitaConTest, OldFilesOfTheSetAreRemovedWhenARunStarts)
{
    for (const QString &a : todosOsArquivos())
        test::escreveArquivo(saidaArquivo(a), "ANTIGO\r\n");
    // Documents an earlier run saved beside its files, and the user's own files.
    for (const char *doc : {"Comissao_1_12-2024.pdf", "Licitacao_101_1.pdf", "Contrato_0001_24_2.docx"})
        test::escreveArquivo(saidaArquivo(QLatin1String(doc)), "documento");
    // Near misses of the document names: no underscore after the prefix, the prefix not at the
    // start, and a lower-case initial. Removal must match the prefix from the beginning and with
    // its case.
    for (const char *outro : {"Licitacoes.pdf", "notas_Contrato_1.pdf", "contrato_1.pdf"})
        test::escreveArquivo(saidaArquivo(QLatin1String(outro)), "do usuário");
    registraTodos(0);
    // Takes over only the first three generators, so the remaining files have none and must be
    // reported in semGerador.
    RegistroGeradoresLicitaCon tres;
    for (int i = 0; i < 3; ++i)
        tres.registra(ItensLicitaCon()[static_cast<std::size_t>(i)].gerador,
                      *registro.gerador(ItensLicitaCon()[static_cast<std::size_t>(i)].gerador));
    prepara(pedido(QStringLiteral("1")));
    const auto r = lic->GERA_LICITACON(contexto(), tres);
    // Three files are written, but a header alone does not count as exported data.
    EXPECT_EQ(r.desfecho, Desfecho::NadaExportado);
    EXPECT_EQ(r.tipo, TipoMensagem::Aviso);
    // The full set has 22 files, and three have a generator: 22 - 3 = 19.
    EXPECT_EQ(r.semGerador.size(), 19);
    EXPECT_EQ(r.semGerador.value(0), "GeraMemComissao");
    const QStringList todos = todosOsArquivos();
    // The old copies of files without a generator must go too, or the folder would mix two runs.
    for (int i = 0; i < todos.size(); ++i)
        EXPECT_EQ(QFile::exists(saidaArquivo(todos[i])), i < 3) << todos[i].toStdString();
    // Files with no rows hold their header line alone, counting itself.
    EXPECT_EQ(test::leArquivo(saidaArquivo("PESSOAS.txt")),
              QByteArray("00000000000000|01/01/2024|31/03/2024|20/03/2024|PREFEITURA MUNICIPAL|1\r\n"));
    EXPECT_EQ(lic->execucao().status().front().estado, EstadoArquivo::SemDados);
    // The folder holds what this run wrote and nothing of the earlier one.
    QStringList pasta = QDir(saida.path()).entryList(QDir::Files);
    // The sort compares by character code, so upper-case names come before lower-case ones
    // whatever order the folder listing gave.
    pasta.sort();
    EXPECT_EQ(pasta, (QStringList{"COMISSAO.txt", "Licitacoes.pdf", "MEMBROCONS.txt", "PESSOAS.txt",
                                  "contrato_1.pdf", "notas_Contrato_1.pdf"}));
}

TEST_F(LicitaConTest, AStopTakesEffectAfterTheCurrentFileAndSkipsTheSentFlags)
{
    for (const QString &a : todosOsArquivos())
        test::escreveArquivo(saidaArquivo(a), "ANTIGO\r\n");
    registraTodos(2);
    // The stop is asked for from the status callback of the third file, when that file is already
    // finished.
    parada.depoisDe = 3;
    prepara(pedido(QStringLiteral("1")));
    const auto r = lic->GERA_LICITACON(contexto(), registro);
    EXPECT_EQ(r.desfecho, Desfecho::CanceladoUsuario);
    EXPECT_EQ(r.mensagem, "Operação Cancelada pelo Usuário!");
    EXPECT_EQ(r.tipo, TipoMensagem::Informacao);
    EXPECT_EQ(chamados, (QStringList{"GeraPessoas", "GeraMembroCons", "GeraComissao"}));
    EXPECT_EQ(arquivosDoStatus(), todosOsArquivos().mid(0, 3));
    EXPECT_EQ(lic->execucao().status().back().estado, EstadoArquivo::Gerado);
    const QStringList todos = todosOsArquivos();
    // The later files were never reached, yet their old copies are gone, because the set is
    // cleared at the start of the run.
    for (int i = 0; i < todos.size(); ++i)
        EXPECT_EQ(QFile::exists(saidaArquivo(todos[i])), i < 3) << todos[i].toStdString();
    // Three line breaks, for the header and two records: the file during which the stop came is
    // whole.
    EXPECT_EQ(test::leArquivo(saidaArquivo("COMISSAO.txt")).count('\n'), 3);

    // A stop asked for before the first file ends the run as the user's stop too,
    // before any file of the folder is touched.
    struct Antes : exportacao::ObservadorExportacao {
        TdmLicitacon *dm;
        void processaEventos() override { dm->Parar(); }
    } antes;
    // Must be set before the run, since processaEventos uses the pointer at once.
    antes.dm = lic.get();
    lic->setObservador(&antes);
    chamados.clear();
    prepara(pedido(QStringLiteral("1")));
    EXPECT_EQ(lic->GERA_LICITACON(contexto(), registro).desfecho, Desfecho::CanceladoUsuario);
    EXPECT_TRUE(chamados.isEmpty());
    // This is the copy from the stopped run above. Its survival shows that the stop is looked at
    // before the old files are removed.
    EXPECT_TRUE(QFile::exists(saidaArquivo("COMISSAO.txt")));
}

TEST_F(LicitaConTest, OutcomeIsFindingsThenRecordsThenNothing)
{
    const struct {
        int registros;
        QSet<QString> achados;
        Desfecho desfecho;
        const char *mensagem;
    } casos[] = {
        {1, {"LICITACAO"}, Desfecho::ComErro, "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"},
        {1, {}, Desfecho::Sucesso, "Arquivos Gerados Com Sucesso!"},
        {0, {}, Desfecho::NadaExportado, "Nenhum Arquivo para Ser Exportado!"},
    };
    for (const auto &c : casos) {
        // Starts from an empty registry, so no generator keeps the record count of the previous
        // case.
        registro = RegistroGeradoresLicitaCon();
        comAchado = c.achados;
        registraTodos(c.registros);
        prepara(pedido(QStringLiteral("1")));
        const auto r = lic->GERA_LICITACON(contexto(), registro);
        EXPECT_EQ(r.desfecho, c.desfecho);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        if (c.desfecho == Desfecho::ComErro) {
            EXPECT_EQ(r.tipo, TipoMensagem::Aviso);
            // The memo gives a finding as a blank line followed by error, type, identification and
            // solution. The case writes one record, so the only identification is REGISTRO 0.
            EXPECT_EQ(r.memo, (QStringList{QString(), "Erro: errado", "Tipo: LICITACAO",
                                           QStringLiteral("Identificação: REGISTRO 0"), QStringLiteral("Solução: corrija")}));
            // LICITACAO is the fifth file, index 4. Its finding marks that file alone, and the
            // next one still ends as Gerado.
            EXPECT_EQ(lic->execucao().status()[4].estado, EstadoArquivo::ComErro);
            EXPECT_EQ(lic->execucao().status()[5].estado, EstadoArquivo::Gerado);
        } else {
            EXPECT_TRUE(r.memo.isEmpty());
        }
        // MarcaEnviados runs whatever the outcome, as long as the run was not stopped.
        EXPECT_EQ(chamados.count("MarcaEnviados"), 1);
        // Without this the next case would count MarcaEnviados twice.
        chamados.clear();
    }
}

TEST_F(LicitaConTest, ErrorListKeepsOneRowPerFileAndIdentificationIgnoringCase)
{
    // Longer than the 250 characters that CORRIGIR gives back, while SOLUCAO must keep all 300.
    const QString solucaoLonga = QString(300, QLatin1Char('s'));
    // 12 characters of label and 600 digits make 612, over the 500 kept for an identification.
    const QString idLongo = QStringLiteral("FORNECEDOR: ") + QString(600, QLatin1Char('9'));
    registro.registra(QStringLiteral("GeraPessoas"), [&](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        ArquivoLicitaCon a = d.abreArquivo(ItensLicitaCon()[0]);
        a.cabecalho(1);
        a.GravaErro("PES01", "FORNECEDOR: 7, NOME: ANA", "sem CPF", solucaoLonga);
        // Differs from PES01 only in letter case within the identification, so it is dropped
        // although its code and message are new; the first finding stays.
        a.GravaErro("PES02", "fornecedor: 7, nome: ana", "sem endereço", "outra");
        // The identification must match as a whole: this one is only the beginning of PES01's and
        // gets its own row.
        a.GravaErro("PES03", "FORNECEDOR: 7", "sem CEP", "outra");
        a.GravaErro("PES04", idLongo, QString(2000, QLatin1Char('e')), "x");
        a.registro(QStringList{"7"});
        a.fecha();
    });
    registro.registra(QStringLiteral("GeraComissao"), [&](const ContextoLicitaCon &, ServicosLicitaCon &d) {
        ArquivoLicitaCon a = d.abreArquivo(ItensLicitaCon()[2]);
        a.cabecalho(1);
        // Same identification as PES01 but in another file, so it is kept. The list then holds
        // PES01, PES03, PES04 and COM00.
        a.GravaErro("COM00", "FORNECEDOR: 7, NOME: ANA", "sem portaria", "y");
        a.registro(QStringList{"1"});
        a.fecha();
    });
    prepara(pedido(QStringLiteral("1")));
    lic->GERA_LICITACON(contexto(), registro);
    const auto &achados = lic->execucao().erros().achados();
    ASSERT_EQ(achados.size(), 4u);
    EXPECT_EQ(achados[0].SEQ, "PES01");
    EXPECT_EQ(achados[0].TIPO, "PESSOAS");
    EXPECT_EQ(achados[0].CORRIGIR(), solucaoLonga.left(250));
    EXPECT_EQ(achados[0].SOLUCAO, solucaoLonga);
    EXPECT_EQ(achados[1].SEQ, "PES03");
    EXPECT_EQ(achados[2].ID, idLongo.left(500));
    EXPECT_EQ(achados[2].ERRO.size(), 1024);
    EXPECT_EQ(achados[3].TIPO, "COMISSAO");

    // The next preparation starts the list anew.
    prepara(pedido(QStringLiteral("1")));
    EXPECT_TRUE(lic->execucao().erros().vazia());
    // The log is still there but without rows; the blank after ROW keeps a longer tag name from
    // matching.
    EXPECT_FALSE(test::leArquivo(erros.path() + QStringLiteral("/LOG_ERROS_QORVAX.XML")).contains("<ROW "));
}

TEST_F(LicitaConTest, PreparationRecordsTheOutputFolderInTheUsersSettings)
{
    // Fills the file with another section and another key first, to show that recording the folder
    // rewrites neither.
    ArquivoIni outro;
    outro.defineValor("ANEXO_5", "HABITANTES", "1000");
    outro.defineValor("QORVA", "PNLERRO", "40");
    outro.grava(lic->arquivoConfiguracao);
    // Entity 99 does not exist, so the request is refused; the folder must be recorded all the
    // same.
    PedidoLicitaCon p = pedido(QStringLiteral("99"));
    EXPECT_FALSE(lic->valida(p).contexto.has_value());
    const auto cfg = ConfiguracaoLicitaCon::le(lic->arquivoConfiguracao);
    EXPECT_EQ(cfg.CAMINHOLC, p.pasta);
    EXPECT_EQ(cfg.PNLERRO, "40");
    EXPECT_EQ(ArquivoIni::carrega(lic->arquivoConfiguracao).valor("ANEXO_5", "HABITANTES"), "1000");
}

TEST(ErrorPaneSize, StoredShareOrSeventy)
{
    // Blanks around the number are ignored; text that is empty or not a number, and values such as
    // 0, -5, 99 and 100, fall back to 70. The cases do not fix the exact limits, only that 30 and
    // 55 lie inside them.
    const struct {
        const char *valor;
        int percentual;
    } casos[] = {{"", 70}, {"99", 70}, {"55", 55}, {" 30 ", 30}, {"abc", 70}, {"100", 70}, {"0", 70}, {"-5", 70}};
    for (const auto &c : casos)
        EXPECT_EQ(PercentualPainelErro(QString::fromLatin1(c.valor)), c.percentual) << c.valor;
}
