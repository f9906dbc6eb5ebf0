#include "Banco.h"
#include "ErroBanco.h"
#include "BaseDeTeste.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <map>
#include <optional>

// Documents read ahead of the rows on connections of their own: every
// document comes back byte for byte whatever its size, in the snapshot of
// the statement's transaction, embedded and (with QORVA_TEST_SERVER)
// through a server.

using namespace qorva;

namespace {

constexpr qsizetype kSegmento = db::LinhaTipada::kSegmentoBlob;

// The bytes of document `id`: a pattern that differs from one document to
// the next and runs through every byte value.
QByteArray conteudo(qint64 id, qsizetype tamanho)
{
    QByteArray b(tamanho, Qt::Uninitialized);
    for (qsizetype i = 0; i < tamanho; ++i)
        b[i] = char((i * 7 + id * 13) % 251);
    return b;
}

struct Caso {
    qint64 id;
    std::optional<qsizetype> tamanho; // none: NULL
};

// Beyond the documents a statement reads on its own connection, so that the
// readers take part: a filler first, then the sizes that matter.
constexpr qint64 kEnchimento = 70;
const Caso kCasos[] = {
    {101, 0}, {102, 1}, {103, kSegmento - 1}, {104, kSegmento}, {105, kSegmento + 1},
    {106, std::nullopt}, {107, 2 * kSegmento}, {108, 3 * 1024 * 1024 + 7}, {109, 5},
};

// A table T_DOCS (ID, B) of the filler and the cases, created by its owner
// and granted to the suite's account.
std::map<qint64, std::optional<QByteArray>> preencheDocumentos(test::BaseDeTeste &t)
{
    {
        db::Conexao dono;
        dono.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dono.executa(QStringLiteral("CREATE TABLE T_DOCS (ID INTEGER NOT NULL PRIMARY KEY, B BLOB SUB_TYPE 0)"));
        dono.executa(QStringLiteral("GRANT ALL ON T_DOCS TO USER AYJPKCV5"));
    }
    std::map<qint64, std::optional<QByteArray>> esperado;
    auto insere = [&](qint64 id, std::optional<QByteArray> bytes) {
        t.db().executa({QStringLiteral("INSERT INTO T_DOCS (ID, B) VALUES (?, ?)"),
                        {id, bytes ? db::Valor(*bytes) : db::Valor(db::Nulo{})}});
        esperado[id] = std::move(bytes);
    };
    for (qint64 id = 1; id <= kEnchimento; ++id)
        insere(id, conteudo(id, id * 10));
    for (const Caso &c : kCasos)
        insere(c.id, c.tamanho ? std::optional(conteudo(c.id, *c.tamanho)) : std::nullopt);
    return esperado;
}

// Runs testa on a fresh table of documents, embedded, and again on another
// through the test server when one is named (the file's embedded connection
// closed while the server holds it).
using Teste = std::function<void(db::Conexao &, const std::map<qint64, std::optional<QByteArray>> &, const char *)>;
void emCadaBase(const Teste &testa)
{
    {
        test::BaseDeTeste t;
        testa(t.db(), preencheDocumentos(t), "embedded");
    }
    const QString servidor = qEnvironmentVariable("QORVA_TEST_SERVER");
    if (servidor.isEmpty())
        return;
    test::BaseDeTeste t;
    const auto esperado = preencheDocumentos(t);
    t.db().fecha();
    db::Conexao remota;
    remota.abre(servidor + QLatin1Char(':') + t.caminho());
    testa(remota, esperado, "server");
}

const QString kTodos = QStringLiteral("SELECT ID, B FROM T_DOCS ORDER BY ID");

} // namespace

// Every size (none, one byte, around a segment, several segments, several
// megabytes) and NULL come back as stored, through the whole-document call
// and the segment one, with one reader, several, or as many as the database
// gets by default.
TEST(DocumentosAdiante, CadaTamanhoVoltaByteAByte)
{
    emCadaBase([&](db::Conexao &db, const auto &esperado, const char *onde) {
        for (const std::optional<std::size_t> conexoes : {std::optional<std::size_t>(1), std::optional<std::size_t>(3),
                                                          std::optional<std::size_t>()}) {
            SCOPED_TRACE(std::string(onde) + " conexoes " + (conexoes ? std::to_string(*conexoes) : "padrão"));
            std::map<qint64, QByteArray> inteiros, pecas;
            std::map<qint64, bool> nulos;
            std::vector<char> sala(static_cast<std::size_t>(kSegmento));
            bool pecasNaSala = true, pecasAteUmSegmento = true;
            // Half the rows as whole documents, half a segment at a time.
            db.percorre(kTodos, {.colunas = {1}, .conexoes = conexoes}, [&](const db::LinhaTipada &r) {
                const qint64 id = r.inteiro(0);
                nulos[id] = r.nulo(1);
                if (id % 2 == 0) {
                    inteiros[id] = r.blob(1);
                    return;
                }
                pecas[id]; // present even when nothing comes
                r.blob(
                    1, [&] { return sala.data(); },
                    [&](QByteArrayView parte) {
                        pecasNaSala = pecasNaSala && parte.data() == sala.data();
                        pecasAteUmSegmento = pecasAteUmSegmento && parte.size() <= kSegmento && !parte.isEmpty();
                        pecas[id].append(parte);
                    });
            });
            EXPECT_TRUE(pecasNaSala);
            EXPECT_TRUE(pecasAteUmSegmento);
            ASSERT_EQ(nulos.size(), esperado.size());
            for (const auto &[id, bytes] : esperado) {
                SCOPED_TRACE("documento " + std::to_string(id));
                EXPECT_EQ(nulos[id], !bytes.has_value());
                const QByteArray lido = id % 2 == 0 ? inteiros[id] : pecas[id];
                EXPECT_EQ(lido.size(), bytes ? bytes->size() : 0);
                EXPECT_TRUE(lido == bytes.value_or(QByteArray()));
            }
        }
    });
}

// A caller that skips documents, asks for one twice, or stops in the middle
// of one (its own failure) still gets every other document right: what it
// left of one is dropped, and a document asked again is read again.
TEST(DocumentosAdiante, DocumentosPuladosRepetidosOuInterrompidos)
{
    struct Falha {};
    emCadaBase([&](db::Conexao &db, const auto &esperado, const char *onde) {
        SCOPED_TRACE(onde);
        std::map<qint64, QByteArray> lidos;
        int interrompidos = 0;
        db.percorre(kTodos, {.colunas = {1}, .conexoes = 2}, [&](const db::LinhaTipada &r) {
            const qint64 id = r.inteiro(0);
            if (id % 3 == 0 && id != 108)
                return; // not read at all
            if (id % 5 == 0 || id == 108) {
                // The caller's writing fails after the first segment.
                try {
                    r.blob(1, [&](QByteArrayView) { throw Falha{}; });
                } catch (const Falha &) {
                    ++interrompidos;
                }
                if (id != 108)
                    return;
            }
            lidos[id] = r.blob(1);
            if (id % 7 == 0) {
                EXPECT_TRUE(r.blob(1) == lidos[id]) << "asked again: " << id;
            }
        });
        // 5, 10, 20, 25, 35, 40, 50, 55, 65, 70 and 108.
        EXPECT_EQ(interrompidos, 11);
        for (const auto &[id, bytes] : lidos)
            EXPECT_TRUE(bytes == esperado.at(id).value_or(QByteArray())) << "documento " << id;
        EXPECT_EQ(lidos.count(108), 1u);
        EXPECT_EQ(lidos.count(104), 1u);
        EXPECT_EQ(lidos.count(3), 0u);
    });
}

// The documents are those of the statement's snapshot: replaced and
// committed by another connection after the snapshot began, they still come
// as they were; a document the statement itself makes (not stored) comes too.
TEST(DocumentosAdiante, ODocumentoEODaFotografiaDaLeitura)
{
    emCadaBase([&](db::Conexao &db, const auto &esperado, const char *onde) {
        SCOPED_TRACE(onde);
        db::Transacao leitura(db, db::TipoTransacao::LeituraInstantanea);
        // The snapshot begins with its first statement.
        ASSERT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM T_DOCS"))->inteiro(0), qint64(esperado.size()));
        {
            db::Conexao outra;
            outra.abre(db.local());
            outra.executa({QStringLiteral("UPDATE T_DOCS SET B = ?"), {QByteArray("novo")}});
            outra.executa(QStringLiteral("DELETE FROM T_DOCS WHERE ID = 108"));
        }
        std::map<qint64, QByteArray> lidos, feitos;
        db.percorre(QStringLiteral("SELECT ID, B, CAST('feito ' || ID AS BLOB SUB_TYPE 0) FROM T_DOCS ORDER BY ID"),
                    {.colunas = {1, 2}, .conexoes = 2}, [&](const db::LinhaTipada &r) {
                        lidos[r.inteiro(0)] = r.blob(1);
                        feitos[r.inteiro(0)] = r.blob(2);
                    });
        ASSERT_EQ(lidos.size(), esperado.size());
        for (const auto &[id, bytes] : esperado) {
            EXPECT_TRUE(lidos[id] == bytes.value_or(QByteArray())) << "documento " << id;
            EXPECT_EQ(feitos[id], QByteArray("feito ") + QByteArray::number(id));
        }
    });
}

// A document that cannot be read (the readers' connections ended by the
// administrator, which only an embedded test can be) fails the statement
// with a message in Portuguese, never with a document cut short handed as
// complete; the statement's own connection reads on.
TEST(DocumentosAdiante, FalhaDeLeituraChegaComoErroEmPortugues)
{
    test::BaseDeTeste t;
    preencheDocumentos(t);
    db::Conexao &db = t.db();
    const qint64 propria = db.primeiro(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))->inteiro(0);
    std::map<qint64, qsizetype> tamanhos;
    try {
        db.percorre(kTodos, {.colunas = {1}, .conexoes = 2}, [&](const db::LinhaTipada &r) {
            const qint64 id = r.inteiro(0);
            if (id == kEnchimento) {
                // Both readers have handed documents by now: every other connection ends.
                db::Conexao administrador;
                administrador.abre(t.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
                administrador.executa({QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> ? "
                                                      "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                      "AND MON$SYSTEM_FLAG = 0"),
                                       {propria}});
            }
            tamanhos[id] = r.blob(1).size();
        });
        FAIL() << "the statement ended without the failure";
    } catch (const db::ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível ler um documento da base de dados: ")))
            << e.mensagem().toStdString();
    }
    // The 3 MB document cannot have been read ahead whole before the end.
    EXPECT_EQ(tamanhos.count(108), 0u);
    // What was handed before the failure was whole.
    for (const auto &[id, tamanho] : tamanhos) {
        if (id <= kEnchimento) {
            EXPECT_EQ(tamanho, id * 10) << "documento " << id;
        }
    }
    EXPECT_EQ(db.primeiro(QStringLiteral("SELECT COUNT(*) FROM T_DOCS"))->inteiro(0), kEnchimento + 9);
}
