/*
 * Bulk-inserts rows into a Firebird database through SOCI, using one reusable prepared statement
 * for each table and column list. While a load runs, a second attachment, opened through the
 * native API, keeps forced writes off and asks for a large page cache; closing it turns forced
 * writes back on. Rows pass through text buffers bound to the statements and are committed in
 * batches. Teardown has a fixed order: statements first, then the session, then the tuning
 * attachment.
 */
#include "CargaEmLote.h"

#include "Win1252.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <ibase.h>

#include <stdexcept>

namespace qorva::datagen {

namespace {
// Rows per transaction. A load abandoned midway loses only the rows since the last commit, not the
// whole run.
constexpr long long kLinhasPorConfirmacao = 50000;
// 256 MB of 8 KB pages: the journal's indexes of a large municipality at a
// few times its size; what does not fit is in the system's file cache.
constexpr int kPaginasCache = 32768;

// Joins the messages of a status vector, one per line. fb_interpret advances p through the vector
// and returns zero when nothing is left.
QString textoStatus(const ISC_STATUS *status)
{
    char trecho[512];
    const ISC_STATUS *p = status;
    QString mensagem;
    while (fb_interpret(trecho, sizeof trecho, &p))
        mensagem += (mensagem.isEmpty() ? QString() : QStringLiteral("\n")) + deWin1252(std::string(trecho));
    return mensagem;
}

// Quotes a connection string value only when it holds a space or a quote. For example, /d/a'b c
// becomes '/d/a\'b c', while /d/ab passes unchanged.
std::string entreAspas(const QString &v)
{
    std::string s = paraWin1252Std(v);
    if (s.find_first_of(" '\"") == std::string::npos)
        return s;
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += '\\';
        q += c;
    }
    return q + "'";
}
} // namespace

// The database's path and the attachment that holds the cache.
struct AjusteCarga::Anexo {
    std::string caminho;
    isc_db_handle identificador = 0;

    // Builds a parameter buffer of tag, length and data items and attaches with it. The caller
    // owns the returned handle and must detach it. With paginas at 0 the cache size is left out of
    // the request.
    isc_db_handle anexa(bool escritaForcada, int paginas) const
    {
        std::string dpb{static_cast<char>(isc_dpb_version1)};
        auto texto = [&dpb](char item, const std::string &v) {
            dpb += item;
            // The length takes a single byte, so a value must stay within 255 bytes.
            dpb += static_cast<char>(v.size());
            dpb += v;
        };
        auto numero = [&dpb](char item, int v) {
            dpb += item;
            dpb += static_cast<char>(4);
            // Integers go in least significant byte first, whatever the host order: 32768 becomes
            // 00 80 00 00.
            for (int i = 0; i < 4; ++i)
                dpb += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
        };
        texto(isc_dpb_user_name, "SYSDBA");
        texto(isc_dpb_password, "masterkey");
        numero(isc_dpb_force_write, escritaForcada ? 1 : 0);
        if (paginas > 0)
            numero(isc_dpb_num_buffers, paginas);
        ISC_STATUS_ARRAY status{};
        isc_db_handle h = 0;
        if (isc_attach_database(status, 0, caminho.c_str(), &h, static_cast<short>(dpb.size()), dpb.data()))
            throw db::ErroBanco(QStringLiteral("Não foi possível preparar a base %1 para a carga: %2")
                                    .arg(deWin1252(caminho), textoStatus(status)));
        return h;
    }
};

AjusteCarga::AjusteCarga(const QString &caminhoBase) : anexo_(std::make_unique<Anexo>())
{
    anexo_->caminho = paraWin1252Std(caminhoBase);
    anexo_->identificador = anexo_->anexa(false, kPaginasCache);
}

AjusteCarga::~AjusteCarga()
{
    try {
        encerra();
    } catch (...) {
    }
}

// Can be called twice: the handle is zeroed before the reattachment, so a later call, such as the
// destructor's, returns at once even if anexa threw.
void AjusteCarga::encerra()
{
    if (!anexo_->identificador)
        return;
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &anexo_->identificador);
    anexo_->identificador = 0;
    // The forced write setting is stored in the database itself, so a brief attachment is enough
    // to turn it back on.
    isc_db_handle h = anexo_->anexa(true, 0);
    isc_detach_database(status, &h);
}

// The statement and the buffers its parameters are bound to; the buffers
// never move once bound.
struct CargaEmLote::Preparada {
    explicit Preparada(soci::session &s) : comando(s) {}
    soci::statement comando;
    std::vector<std::string> valores;
    std::vector<soci::indicator> nulos;
};

CargaEmLote::CargaEmLote(const QString &caminhoBase)
{
    // Comes before the session so the tuning covers the whole load. If the connection then fails,
    // destroying this member restores forced writes.
    ajuste_ = std::make_unique<AjusteCarga>(caminhoBase);
    const std::string conexao = "service=" + entreAspas(caminhoBase) + " user=" + entreAspas(db::kUsuario) +
                           " password=" + entreAspas(db::kSenha) + " charset=WIN1252";
    try {
        sessao_ = std::make_unique<soci::session>(soci::firebird, conexao);
    } catch (const std::exception &e) {
        throw db::ErroBanco(deWin1252(std::string(e.what())));
    }
}

CargaEmLote::~CargaEmLote()
{
    // Statements refer to the session, so they must go before it. The rollback drops rows not yet
    // committed, and its errors are swallowed because a destructor must not throw.
    comandos_.clear();
    try {
        if (sessao_)
            sessao_->rollback();
    } catch (...) {
    }
    sessao_.reset();
    ajuste_.reset();
}

// Returns the cached statement for this table and column list, or prepares one. The key includes
// the columns, so the same table with another list gets its own statement.
CargaEmLote::Preparada &CargaEmLote::preparada(const QString &tabela, const QString &colunas, std::size_t quantidade)
{
    const QString chave = tabela + QLatin1Char('(') + colunas + QLatin1Char(')');
    auto it = comandos_.find(chave);
    if (it != comandos_.end())
        return *it->second;
    auto p = std::make_unique<Preparada>(*sessao_);
    // Both vectors get their final size before binding, because soci::use keeps references to the
    // elements and a later resize would leave them dangling.
    p->valores.resize(quantidade);
    p->nulos.resize(quantidade, soci::i_ok);
    for (std::size_t i = 0; i < quantidade; ++i)
        p->comando.exchange(soci::use(p->valores[i], p->nulos[i]));
    QString texto = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas + QStringLiteral(") VALUES (");
    // Three columns give "?, ?, ?", matched by position to the buffers bound above.
    for (std::size_t i = 0; i < quantidade; ++i)
        texto += i ? QStringLiteral(", ?") : QStringLiteral("?");
    texto += QLatin1Char(')');
    p->comando.alloc();
    p->comando.prepare(paraWin1252Std(texto));
    p->comando.define_and_bind();
    return *comandos_.emplace(chave, std::move(p)).first->second;
}

void CargaEmLote::insere(const QString &tabela, const QString &colunas, const db::Valores &valores)
{
    if (!sessao_)
        throw std::logic_error("insert closed");
    try {
        Preparada &p = preparada(tabela, colunas, valores.size());
        // The key ignores the number of values, so a cached statement could meet a row of another
        // length; this check keeps the loop inside the buffers.
        if (p.valores.size() != valores.size())
            throw std::logic_error("column count changed");
        for (std::size_t i = 0; i < valores.size(); ++i) {
            const db::Valor &v = valores[i];
            // Reset for each row, since the indicator may still say null from the previous one.
            p.nulos[i] = soci::i_ok;
            if (std::holds_alternative<db::Nulo>(v)) {
                p.nulos[i] = soci::i_null;
                p.valores[i].clear();
            } else if (const auto *n = std::get_if<qint64>(&v)) {
                p.valores[i] = std::to_string(*n);
            } else if (const auto *d = std::get_if<double>(&v)) {
                // Fixed notation with six decimals, so 1.23456789 is sent as 1.234568. All values
                // travel as text and the server converts them to the column type.
                p.valores[i] = QString::number(*d, 'f', 6).toStdString();
            } else if (const auto *s = std::get_if<QString>(&v)) {
                p.valores[i] = paraWin1252Std(*s);
            } else if (const auto *m = std::get_if<Decimal>(&v)) {
                p.valores[i] = m->emTexto();
            } else if (const auto *data = std::get_if<QDate>(&v)) {
                p.valores[i] = data->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            } else {
                p.valores[i] = std::get<QDateTime>(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            }
        }
        p.comando.execute(true);
    } catch (const soci::soci_error &e) {
        throw db::ErroBanco(db::normalizaMensagemServidor(e.what()) + QStringLiteral("\nTabela: ") + tabela);
    }
    // Reached only after a successful execute, so failed rows are not counted.
    ++linhas_;
    if (++linhasDesdeConfirmacao_ >= kLinhasPorConfirmacao) {
        sessao_->commit();
        linhasDesdeConfirmacao_ = 0;
    }
}

// Commits the pending rows and drops the prepared statements; the next insere prepares them again.
void CargaEmLote::confirma()
{
    comandos_.clear();
    if (!sessao_)
        return;
    sessao_->commit();
    linhasDesdeConfirmacao_ = 0;
}

// Ends the load and reports errors, unlike the destructor. The session closes before forced writes
// are restored, and insere throws from then on.
void CargaEmLote::fecha()
{
    confirma();
    sessao_.reset();
    if (ajuste_)
        ajuste_->encerra();
    ajuste_.reset();
}

} // namespace qorva::datagen
