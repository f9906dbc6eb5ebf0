/*
 * Loads rows into a Firebird database through prepared INSERT statements, sending every value as
 * text. One attachment stays open to hold a large page cache with forced writes off, while a
 * second connection does the inserting. add() finds or prepares the statement for a table and
 * column list, fills its bound buffers and executes it, committing after a fixed number of rows.
 * close() commits, ends the inserting connection and only then restores forced writes; the
 * destructor instead rolls back what was not committed.
 */
#include "BatchInsert.h"

#include "Win1252.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <ibase.h>

#include <stdexcept>

namespace qorva::datagen {

namespace {
constexpr long long kRowsPerCommit = 50000;
// 256 MB of 8 KB pages: the journal's indexes of a large municipality at a
// few times its size; what does not fit is in the system's file cache.
constexpr int kPaginasCache = 32768;

QString textoStatus(const ISC_STATUS *status)
{
    char buf[512];
    const ISC_STATUS *p = status;
    QString msg;
    while (fb_interpret(buf, sizeof buf, &p))
        msg += (msg.isEmpty() ? QString() : QStringLiteral("\n")) + deWin1252(std::string(buf));
    return msg;
}

// Connection string values without spaces or quotes go out unchanged. Others are wrapped in single
// quotes, with inner single quotes escaped: /dados x/a.fdb becomes '/dados x/a.fdb'.
std::string quoted(const QString &v)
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
    isc_db_handle handle = 0;

    // Attaches with the given write mode and returns the raw handle, which the caller has to
    // detach. With `paginas` at 0 no cache size is requested.
    isc_db_handle anexa(bool escritaForcada, int paginas) const
    {
        std::string dpb{static_cast<char>(isc_dpb_version1)};
        auto texto = [&dpb](char item, const std::string &v) {
            dpb += item;
            dpb += static_cast<char>(v.size());
            dpb += v;
        };
        // Numbers go as four bytes, lowest first: 32768 is written as 00 80 00 00 in hexadecimal.
        auto numero = [&dpb](char item, int v) {
            dpb += item;
            dpb += static_cast<char>(4);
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

AjusteCarga::AjusteCarga(const QString &databasePath) : anexo_(std::make_unique<Anexo>())
{
    anexo_->caminho = paraWin1252Std(databasePath);
    // The handle stays open for the whole load, because the cache lasts as long as an attachment
    // holds it.
    anexo_->handle = anexo_->anexa(false, kPaginasCache);
}

AjusteCarga::~AjusteCarga()
{
    // An exception leaving a destructor would end the program, so errors are dropped here; close()
    // calls encerra() itself and lets them through.
    try {
        encerra();
    } catch (...) {
    }
}

void AjusteCarga::encerra()
{
    // Makes a second call harmless, such as the destructor's after close().
    if (!anexo_->handle)
        return;
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &anexo_->handle);
    anexo_->handle = 0;
    // Forced writes are a lasting setting of the database, so attaching once with the flag on and
    // detaching again is enough to restore it.
    isc_db_handle h = anexo_->anexa(true, 0);
    isc_detach_database(status, &h);
}

// The statement and the buffers its parameters are bound to; the buffers
// never move once bound.
struct BatchInsert::Prepared {
    explicit Prepared(soci::session &s) : st(s) {}
    soci::statement st;
    std::vector<std::string> values;
    std::vector<soci::indicator> nulls;
};

BatchInsert::BatchInsert(const QString &databasePath)
{
    // Comes before the session, so that the attachment with the large cache is the first of the
    // two.
    ajuste_ = std::make_unique<AjusteCarga>(databasePath);
    const std::string cs = "service=" + quoted(databasePath) + " user=" + quoted(db::kUsuario) +
                           " password=" + quoted(db::kSenha) + " charset=WIN1252";
    try {
        sql_ = std::make_unique<soci::session>(soci::firebird, cs);
    } catch (const std::exception &e) {
        throw db::ErroBanco(deWin1252(std::string(e.what())));
    }
}

BatchInsert::~BatchInsert()
{
    // The statements refer to the session and have to go before it. The session in turn is closed
    // before ajuste_ restores the write mode.
    statements_.clear();
    try {
        if (sql_)
            sql_->rollback();
    } catch (...) {
    }
    sql_.reset();
    ajuste_.reset();
}

BatchInsert::Prepared &BatchInsert::prepared(const QString &table, const QString &columns, std::size_t count)
{
    const QString key = table + QLatin1Char('(') + columns + QLatin1Char(')');
    auto it = statements_.find(key);
    if (it != statements_.end())
        return *it->second;
    auto p = std::make_unique<Prepared>(*sql_);
    // Sized before binding: the statement keeps the addresses of these elements, and a later
    // resize would leave it pointing at freed memory.
    p->values.resize(count);
    p->nulls.resize(count, soci::i_ok);
    for (std::size_t i = 0; i < count; ++i)
        p->st.exchange(soci::use(p->values[i], p->nulls[i]));
    QString text = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") VALUES (");
    for (std::size_t i = 0; i < count; ++i)
        text += i ? QStringLiteral(", ?") : QStringLiteral("?");
    text += QLatin1Char(')');
    p->st.alloc();
    p->st.prepare(paraWin1252Std(text));
    p->st.define_and_bind();
    // Stored only after a successful prepare, so a failed statement leaves no entry behind.
    return *statements_.emplace(key, std::move(p)).first->second;
}

void BatchInsert::add(const QString &table, const QString &columns, const db::Valores &values)
{
    if (!sql_)
        throw std::logic_error("insert closed");
    try {
        Prepared &p = prepared(table, columns, values.size());
        // The value count is not part of the key, so a second call with the same columns and
        // another number of values is caught here.
        if (p.values.size() != values.size())
            throw std::logic_error("column count changed");
        for (std::size_t i = 0; i < values.size(); ++i) {
            const db::Valor &v = values[i];
            p.nulls[i] = soci::i_ok;
            if (std::holds_alternative<db::Nulo>(v)) {
                p.nulls[i] = soci::i_null;
                p.values[i].clear();
            } else if (const auto *n = std::get_if<qint64>(&v)) {
                p.values[i] = std::to_string(*n);
            } else if (const auto *d = std::get_if<double>(&v)) {
                // Fixed notation with six decimals, so 1.5 is sent as 1.500000 and never in
                // exponent form.
                p.values[i] = QString::number(*d, 'f', 6).toStdString();
            } else if (const auto *s = std::get_if<QString>(&v)) {
                p.values[i] = paraWin1252Std(*s);
            } else if (const auto *m = std::get_if<Decimal>(&v)) {
                p.values[i] = m->emTexto();
            } else if (const auto *date = std::get_if<QDate>(&v)) {
                p.values[i] = date->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            } else {
                p.values[i] = std::get<QDateTime>(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            }
        }
        p.st.execute(true);
    } catch (const soci::soci_error &e) {
        throw db::ErroBanco(db::normalizaMensagemServidor(e.what()) + QStringLiteral("\nTabela: ") + table);
    }
    // Reached only when the insert succeeded, so failed rows are not counted.
    ++rows_;
    if (++rowsSinceCommit_ >= kRowsPerCommit) {
        sql_->commit();
        rowsSinceCommit_ = 0;
    }
}

void BatchInsert::finish()
{
    // Drops the prepared statements before committing. A later add() prepares them again, so
    // loading can go on after finish().
    statements_.clear();
    if (!sql_)
        return;
    sql_->commit();
    rowsSinceCommit_ = 0;
}

void BatchInsert::close()
{
    finish();
    // Ends the session before the write mode is restored, and the empty pointer makes later add()
    // calls throw.
    sql_.reset();
    if (ajuste_)
        ajuste_->encerra();
    ajuste_.reset();
}

} // namespace qorva::datagen
