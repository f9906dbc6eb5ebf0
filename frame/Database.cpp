#include "Database.h"

#include "Encerramento.h"
#include "MotorEmbutido.h"
#include "Pastas.h"
#include "Win1252.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

namespace qorva::db {

// The connection and this layer's current transaction as objects of the
// client, each with a reference of ours beyond the one the driver's detach,
// commit or rollback gives back, so that an object the driver has ended is
// never used once freed.
struct Database::Objetos {
    Firebird::IAttachment *conexao = nullptr;
    Firebird::ITransaction *transacao = nullptr;
    isc_tr_handle handle = 0; // the driver's handle of transacao
};

namespace {

// Text of the connect string; values with blanks or quotes are quoted.
std::string connectValue(const std::string &s)
{
    if (s.find_first_of(" '\"=") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::tm toTm(const QDateTime &dt)
{
    std::tm t{};
    t.tm_year = dt.date().year() - 1900;
    t.tm_mon = dt.date().month() - 1;
    t.tm_mday = dt.date().day();
    t.tm_hour = dt.time().hour();
    t.tm_min = dt.time().minute();
    t.tm_sec = dt.time().second();
    return t;
}

QDateTime fromTm(const std::tm &t)
{
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec));
}

// A status vector that tells of a database file held by another process:
// the engine's lock of the file refused ("I/O error during "lock" operation")
// or the file open in another engine instance.
bool emUsoNoStatus(const ISC_STATUS *s, std::size_t n)
{
    for (std::size_t i = 0; i + 1 < n && s[i] != isc_arg_end;) {
        const ISC_STATUS tipo = s[i];
        if (tipo == isc_arg_gds) {
            if (s[i + 1] == isc_already_opened)
                return true;
            if (s[i + 1] == isc_io_error && i + 3 < n && s[i + 2] == isc_arg_string &&
                std::strcmp(reinterpret_cast<const char *>(s[i + 3]), "lock") == 0)
                return true;
        }
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

[[noreturn]] void rethrow(const std::exception &e, const QString &where = {})
{
    if (const auto *fb = dynamic_cast<const soci::firebird_soci_error *>(&e)) {
        int gds = 0;
        int sqlcode = 0;
        if (fb->status_.size() > 1) {
            gds = static_cast<int>(fb->status_[1]);
            sqlcode = static_cast<int>(isc_sqlcode(fb->status_.data()));
        }
        throw DbError(normaliseServerMessage(fb->get_error_message()), sqlcode, gds);
    }
    if (const auto *se = dynamic_cast<const soci::soci_error *>(&e))
        throw DbError(normaliseServerMessage(se->get_error_message()));
    throw DbError(where.isEmpty() ? fromWin1252(std::string(e.what())) : where);
}

// The statement's description of its parameters (input) or columns
// (output), filled when it was prepared. The driver's classes carry no
// exported type information: the session's backend name stands for the check.
const XSQLDA *description(soci::session &s, soci::statement &st, bool input)
{
    if (s.get_backend_name() != "firebird")
        return nullptr;
    const auto *fb = static_cast<soci::firebird_statement_backend *>(st.get_backend());
    if (!fb)
        return nullptr;
    const XSQLDA *da = input ? fb->sqlda2p_ : fb->sqldap_;
    return da && da->sqld <= da->sqln ? da : nullptr;
}

bool isBlob(const XSQLDA *da, std::size_t i)
{
    return da && static_cast<short>(i) < da->sqld && (da->sqlvar[i].sqltype & ~1) == SQL_BLOB;
}

// A statement or blob whose connection was dropped (a server shut down, a
// network gone) cannot be freed: the driver's clean-up throws, and from a
// destructor that ends the process. Freed here, where that failure can be
// let go; a dead handle is only forgotten.
void liberaComando(soci::session &s, soci::statement &st) noexcept
{
    try {
        st.clean_up();
        return;
    } catch (...) {
    }
    if (s.get_backend_name() == "firebird")
        if (auto *fb = static_cast<soci::firebird_statement_backend *>(st.get_backend()))
            fb->stmtp_ = 0;
    try {
        st.clean_up();
    } catch (...) {
    }
}

void esqueceBlobs(soci::session &s, std::vector<std::unique_ptr<soci::blob>> &blobs) noexcept
{
    if (s.get_backend_name() != "firebird")
        return;
    for (auto &b : blobs)
        if (auto *fb = static_cast<soci::firebird_blob_backend *>(b->get_backend()))
            fb->bhp_ = 0;
}

// Set once the database client has begun its own shutdown: nothing may call
// into it after that (a detach then loops in the engine).
std::atomic<bool> clienteEncerrado{false};

// When a failure leaves a statement's scope, frees the statement (and
// forgets the blobs' handles when the connection is gone) before the
// destructors that would throw. Declared after the blobs it watches.
class LiberaNaFalha {
public:
    LiberaNaFalha(soci::session &s, soci::statement &st, std::vector<std::unique_ptr<soci::blob>> &blobs)
        : s_(s), st_(st), blobs_(blobs), excecoes_(std::uncaught_exceptions())
    {
    }
    ~LiberaNaFalha()
    {
        if (std::uncaught_exceptions() <= excecoes_)
            return;
        if (clienteEncerrado || !s_.is_connected())
            esqueceBlobs(s_, blobs_);
        liberaComando(s_, st_);
    }
    LiberaNaFalha(const LiberaNaFalha &) = delete;
    LiberaNaFalha &operator=(const LiberaNaFalha &) = delete;

private:
    soci::session &s_;
    soci::statement &st_;
    std::vector<std::unique_ptr<soci::blob>> &blobs_;
    int excecoes_;
};

// Who reads a text bound to a mark of another type: the driver (the
// statements run through it) or the server (those run through the object
// interface). They take numbers a little differently.
enum class Leitor { Driver, Servidor };

// A value in a message: whole up to a line's width.
QString valorNaMensagem(const std::string &texto)
{
    const QString v = fromWin1252(texto);
    return v.size() > 60 ? v.left(57) + QStringLiteral("...") : v;
}

// The driver's reading of a number: a sign, digits and one point, nothing
// else, no more than 64 bits; an empty text is a zero. The server's: blanks
// around, a sign, digits, a point and an exponent; an empty text is refused.
bool numeroLegivel(std::string_view t, Leitor leitor)
{
    if (leitor == Leitor::Servidor) {
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        return !t.empty() && t.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
    }
    if (!t.empty() && (t.front() == '+' || t.front() == '-'))
        t.remove_prefix(1);
    unsigned __int128 valor = 0;
    bool ponto = false;
    for (const char c : t) {
        if (c == '.' && !ponto) {
            ponto = true;
        } else if (c >= '0' && c <= '9') {
            valor = valor * 10 + static_cast<unsigned>(c - '0');
            if (valor > std::numeric_limits<std::uint64_t>::max())
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// A text bound to a mark that the driver or the server would refuse with a
// message of its own in English ("Could not parse decimal value.", "Value ...
// is too long", "conversion error from string", "string right truncation"):
// the refusal in Portuguese, naming the value (the engine describes no
// column for a mark). tipo: the mark's SQL type; caracteres: a text mark's
// length in characters.
std::optional<QString> textoRecusado(unsigned tipo, std::size_t caracteres, const std::string &texto, Leitor leitor)
{
    switch (tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
        // The server drops trailing blanks that do not fit; the driver does not.
        std::size_t tamanho = texto.size();
        if (leitor == Leitor::Servidor)
            while (tamanho > caracteres && texto[tamanho - 1] == ' ')
                --tamanho;
        if (tamanho <= caracteres)
            return std::nullopt;
        return QStringLiteral("O valor \"%1\" tem %2 caracteres e não cabe no campo, que aceita no máximo %3.")
            .arg(valorNaMensagem(texto))
            .arg(tamanho)
            .arg(caracteres);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Left to the driver, which reads reals its own way.
        if (leitor == Leitor::Driver)
            return std::nullopt;
        [[fallthrough]];
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (numeroLegivel(texto, leitor))
            return std::nullopt;
        return QStringLiteral("O valor \"%1\" não é um número, e o campo só aceita números.").arg(valorNaMensagem(texto));
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE: {
        // The driver reads a moment as "AAAA-MM-DD hh:mm:ss" and nothing else.
        unsigned short a, m, d, h, mi, se;
        if (leitor == Leitor::Servidor ||
            std::sscanf(texto.c_str(), "%hu-%hu-%hu %hu:%hu:%hu", &a, &m, &d, &h, &mi, &se) == 6)
            return std::nullopt;
        return QStringLiteral("O valor \"%1\" não é uma data, e o campo só aceita datas.").arg(valorNaMensagem(texto));
    }
    default:
        return std::nullopt;
    }
}

// Raised as the driver's own errors are, so that the statement is given up
// the same way.
void confereTextoDoDriver(const XSQLDA *in, std::size_t i, const std::string &texto)
{
    if (!in || static_cast<short>(i) >= in->sqld)
        return;
    const XSQLVAR &v = in->sqlvar[i];
    if (const auto recusa = textoRecusado(static_cast<unsigned>(v.sqltype & ~1), static_cast<std::size_t>(v.sqllen),
                                          texto, Leitor::Driver))
        throw soci::soci_error(toWin1252Std(*recusa));
}

// Holds bound parameters in the storage SOCI reads from while executing.
struct Binder {
    std::vector<std::unique_ptr<soci::blob>> blobs;
    std::vector<std::string> strings;
    std::vector<long long> ints;
    std::vector<double> reals;
    std::vector<std::tm> times;
    std::vector<soci::indicator> inds;

    void bind(soci::session &s, soci::statement &st, const Params &params)
    {
        const XSQLDA *in = description(s, st, true);
        // The driver takes blob parameters only as blobs: the bytes of an
        // array, or the text of a string given for a text blob.
        auto bindBlob = [&](const std::string &bytes, bool null) {
            blobs.push_back(std::make_unique<soci::blob>(s));
            if (!bytes.empty())
                blobs.back()->write(0, bytes.data(), bytes.size());
            inds.push_back(null ? soci::i_null : soci::i_ok);
            st.exchange(soci::use(*blobs.back(), inds.back()));
        };
        std::size_t index = 0;
        // Reserve first: SOCI keeps pointers into these vectors.
        strings.reserve(params.size());
        ints.reserve(params.size());
        reals.reserve(params.size());
        times.reserve(params.size());
        inds.reserve(params.size());
        blobs.reserve(params.size());
        for (const Value &v : params) {
            const bool blobParam = isBlob(in, index++);
            if (blobParam && std::holds_alternative<QString>(v)) {
                bindBlob(toWin1252Std(std::get<QString>(v)), false);
            } else if (const auto *b = std::get_if<QByteArray>(&v)) {
                bindBlob(std::string(b->constData(), static_cast<std::size_t>(b->size())), b->isNull());
            } else if (std::holds_alternative<Null>(v)) {
                strings.emplace_back();
                inds.push_back(soci::i_null);
                st.exchange(soci::use(strings.back(), inds.back()));
            } else if (const auto *i = std::get_if<qint64>(&v)) {
                ints.push_back(*i);
                inds.push_back(soci::i_ok);
                st.exchange(soci::use(ints.back(), inds.back()));
            } else if (const auto *d = std::get_if<double>(&v)) {
                reals.push_back(*d);
                inds.push_back(soci::i_ok);
                st.exchange(soci::use(reals.back(), inds.back()));
            } else if (const auto *s = std::get_if<QString>(&v)) {
                strings.push_back(toWin1252Std(*s));
                confereTextoDoDriver(in, index - 1, strings.back());
                inds.push_back(soci::i_ok);
                st.exchange(soci::use(strings.back(), inds.back()));
            } else if (const auto *dec = std::get_if<Decimal>(&v)) {
                strings.push_back(dec->toString());
                confereTextoDoDriver(in, index - 1, strings.back());
                inds.push_back(soci::i_ok);
                st.exchange(soci::use(strings.back(), inds.back()));
            } else if (const auto *date = std::get_if<QDate>(&v)) {
                inds.push_back(date->isValid() ? soci::i_ok : soci::i_null);
                times.push_back(toTm(QDateTime(date->isValid() ? *date : QDate(2000, 1, 1), QTime(0, 0))));
                st.exchange(soci::use(times.back(), inds.back()));
            } else if (const auto *dt = std::get_if<QDateTime>(&v)) {
                inds.push_back(dt->isValid() ? soci::i_ok : soci::i_null);
                times.push_back(toTm(dt->isValid() ? *dt : QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
                st.exchange(soci::use(times.back(), inds.back()));
            }
        }
    }
};

Value fromTime(const std::tm &t)
{
    if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0)
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return fromTm(t);
}

// Whether every column has a typed target below; a statement with another
// kind of column is read through the driver's dynamic row.
bool typedColumns(const XSQLDA *out)
{
    if (!out || out->sqld <= 0)
        return false;
    for (short i = 0; i < out->sqld; ++i) {
        switch (out->sqlvar[i].sqltype & ~1) {
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_BLOB:
            break;
        default:
            return false;
        }
    }
    return true;
}

// Rows are read into typed targets bound once per statement, one of its
// kind per column from the statement's description, and not into the
// driver's dynamic row (which builds its holders again on every fetch, and
// never reads blobs). Values come out as a dynamic row would give them; text
// blobs as text, binary blobs as their bytes.
struct Columns {
    enum Kind { Text, Integer, Real, Time, TextBlob, BinaryBlob };
    std::vector<Kind> kinds;
    std::vector<std::size_t> places;
    std::vector<std::string> strings;
    std::vector<long long> ints;
    std::vector<double> reals;
    std::vector<std::tm> times;
    std::vector<std::unique_ptr<soci::blob>> blobs;
    std::vector<soci::indicator> inds;
    std::shared_ptr<std::vector<QString>> names = std::make_shared<std::vector<QString>>();

    void bind(soci::session &s, soci::statement &st, const XSQLDA *out)
    {
        const auto n = static_cast<std::size_t>(out->sqld);
        // Reserve first: SOCI keeps pointers into these vectors.
        strings.reserve(n);
        ints.reserve(n);
        reals.reserve(n);
        times.reserve(n);
        blobs.reserve(n);
        inds.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const XSQLVAR &var = out->sqlvar[i];
            names->push_back(
                fromWin1252(std::string(var.aliasname, static_cast<std::size_t>(var.aliasname_length))).toUpper());
            inds.push_back(soci::i_ok);
            switch (var.sqltype & ~1) {
            case SQL_TEXT:
            case SQL_VARYING:
                add(Text, strings.size());
                strings.emplace_back();
                st.exchange(soci::into(strings.back(), inds.back()));
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                if (var.sqlscale < 0) { // NUMERIC kept exact as text
                    add(Text, strings.size());
                    strings.emplace_back();
                    st.exchange(soci::into(strings.back(), inds.back()));
                } else {
                    add(Integer, ints.size());
                    ints.push_back(0);
                    st.exchange(soci::into(ints.back(), inds.back()));
                }
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                add(Real, reals.size());
                reals.push_back(0);
                st.exchange(soci::into(reals.back(), inds.back()));
                break;
            case SQL_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
                add(Time, times.size());
                times.emplace_back();
                st.exchange(soci::into(times.back(), inds.back()));
                break;
            case SQL_BLOB:
                add(var.sqlsubtype == isc_blob_text ? TextBlob : BinaryBlob, blobs.size());
                blobs.push_back(std::make_unique<soci::blob>(s));
                st.exchange(soci::into(*blobs.back(), inds.back()));
                break;
            default:
                throw DbError(QStringLiteral("Tipo de coluna não suportado: %1").arg(names->back()));
            }
        }
    }

    void add(Kind k, std::size_t slot)
    {
        kinds.push_back(k);
        places.push_back(slot);
    }

    Value value(std::size_t i) const
    {
        if (inds[i] == soci::i_null)
            return Null{};
        const std::size_t k = places[i];
        switch (kinds[i]) {
        case Text:
            return fromWin1252(strings[k]);
        case Integer:
            return static_cast<qint64>(ints[k]);
        case Real:
            return reals[k];
        case Time:
            return fromTime(times[k]);
        case TextBlob: {
            soci::blob &b = *blobs[k];
            std::string bytes(b.get_len(), '\0');
            if (!bytes.empty())
                b.read(0, bytes.data(), bytes.size());
            return fromWin1252(bytes);
        }
        case BinaryBlob: {
            // Straight into the value's own buffer: documents run to
            // megabytes, and each copy of them costs as much as their reading.
            soci::blob &b = *blobs[k];
            QByteArray bytes(static_cast<qsizetype>(b.get_len()), Qt::Uninitialized);
            if (!bytes.isEmpty())
                b.read(0, bytes.data(), static_cast<std::size_t>(bytes.size()));
            return bytes;
        }
        }
        return Null{};
    }
};

Value convert(const soci::row &r, std::size_t i)
{
    if (r.get_indicator(i) == soci::i_null)
        return Null{};
    switch (r.get_properties(i).get_data_type()) {
    case soci::dt_string:
    case soci::dt_xml: {
        // NUMERIC columns come as text (decimals_as_strings) and are kept exact.
        return fromWin1252(r.get<std::string>(i));
    }
    case soci::dt_date:
        return fromTime(r.get<std::tm>(i));
    case soci::dt_double:
        return r.get<double>(i);
    case soci::dt_integer:
        return static_cast<qint64>(r.get<int>(i));
    case soci::dt_long_long:
        return static_cast<qint64>(r.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return static_cast<qint64>(r.get<unsigned long long>(i));
    case soci::dt_blob:
        break;
    }
    return Null{};
}

} // namespace

DbError::DbError(const QString &message, int sqlCode, int gdsCode, bool emUso)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), gdsCode_(gdsCode),
      emUso_(emUso)
{
}

QString mensagemBaseEmUso(const QString &local)
{
    return QStringLiteral("A Base de Dados %1 está em uso por outro programa (outra cópia do sistema ou uma "
                          "ferramenta que a abriu). Feche esse programa e tente novamente.")
        .arg(local);
}

QString normaliseServerMessage(const std::string &raw)
{
    QString s = fromWin1252(raw);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

int Row::indexOf(const QString &name) const
{
    for (std::size_t i = 0; i < names_->size(); ++i)
        if ((*names_)[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int Row::indexFor(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo não encontrado: %1").arg(name));
    return i;
}

const Value &Row::value(const QString &name) const { return value(indexFor(name)); }

QString Row::text(int i) const { return textoDe(value(i)); }

QString textoDe(const Value &v)
{
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    if (const auto *d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 15);
    if (const auto *dec = std::get_if<Decimal>(&v))
        return QString::fromStdString(dec->toString());
    if (const auto *date = std::get_if<QDate>(&v))
        return date->toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return dt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (const auto *b = std::get_if<QByteArray>(&v))
        return fromWin1252(*b);
    return {};
}

QByteArray Row::bytes(int i) const
{
    const Value &v = value(i);
    if (const auto *b = std::get_if<QByteArray>(&v))
        return *b;
    if (std::holds_alternative<Null>(v))
        return {};
    return QByteArray::fromStdString(toWin1252Std(text(i)));
}

qint64 Row::integer(int i) const
{
    const Value &v = value(i);
    if (const auto *n = std::get_if<qint64>(&v))
        return *n;
    if (std::holds_alternative<Null>(v))
        return 0;
    if (const auto *s = std::get_if<QString>(&v)) {
        bool ok = false;
        const qint64 n = s->trimmed().toLongLong(&ok);
        if (ok)
            return n;
        return decimal(i).rescaled(0).units();
    }
    if (const auto *d = std::get_if<double>(&v))
        return static_cast<qint64>(*d);
    throw DbError(QStringLiteral("Campo %1 não é numérico").arg(columnName(i)));
}

Decimal Row::decimal(int i) const
{
    const Value &v = value(i);
    if (std::holds_alternative<Null>(v))
        return {};
    if (const auto *n = std::get_if<qint64>(&v))
        return Decimal::fromInt(*n);
    if (const auto *dec = std::get_if<Decimal>(&v))
        return *dec;
    if (const auto *s = std::get_if<QString>(&v)) {
        try {
            return Decimal::parse(s->trimmed());
        } catch (const std::exception &) {
            throw DbError(QStringLiteral("Campo %1 não é numérico: %2").arg(columnName(i), *s));
        }
    }
    if (const auto *d = std::get_if<double>(&v))
        // Floating columns are rare in the suite; read them at their shortest exact text.
        return Decimal::parse(QString::number(*d, 'f', 6));
    throw DbError(QStringLiteral("Campo %1 não é numérico").arg(columnName(i)));
}

QDate Row::date(int i) const
{
    const Value &v = value(i);
    if (const auto *d = std::get_if<QDate>(&v))
        return *d;
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return dt->date();
    if (std::holds_alternative<Null>(v))
        return {};
    throw DbError(QStringLiteral("Campo %1 não é uma data").arg(columnName(i)));
}

QDateTime Row::dateTime(int i) const
{
    const Value &v = value(i);
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return *dt;
    if (const auto *d = std::get_if<QDate>(&v))
        return QDateTime(*d, QTime(0, 0));
    if (std::holds_alternative<Null>(v))
        return {};
    throw DbError(QStringLiteral("Campo %1 não é uma data").arg(columnName(i)));
}

namespace {
std::atomic<int> limiteConexao{15};
} // namespace

int limiteEsperaConexao() { return limiteConexao; }
void setLimiteEsperaConexao(int segundos) { limiteConexao = segundos; }

namespace {

// The parameters of a connection as the driver passes them: the account and
// the Windows-1252 character set; a limit in seconds when given.
std::string parametrosConexao(const QString &user, const QString &password, int limite)
{
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    auto texto = [&dpb](char tag, const std::string &v) {
        dpb += tag;
        dpb += static_cast<char>(std::min<std::size_t>(v.size(), 255));
        dpb.append(v, 0, std::min<std::size_t>(v.size(), 255));
    };
    texto(isc_dpb_user_name, toWin1252Std(user));
    texto(isc_dpb_password, toWin1252Std(password));
    texto(isc_dpb_lc_ctype, "WIN1252");
    if (limite > 0) {
        dpb += static_cast<char>(isc_dpb_connect_timeout);
        dpb += static_cast<char>(4);
        for (int i = 0; i < 4; ++i)
            dpb += static_cast<char>((static_cast<unsigned>(limite) >> (8 * i)) & 0xFF);
    }
    return dpb;
}

} // namespace

Sonda sondaConexao(const QString &location, const QString &user, const QString &password)
{
    // The client API itself: the driver has no way to pass the connect timeout.
    motor::prepara();
    const int limite = limiteEsperaConexao();
    const std::string dpb = parametrosConexao(user, password, limite);
    // The file name in the system's own encoding, as the connection passes it.
    const std::string caminho = findPathNoCase(location).toLocal8Bit().toStdString();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    const auto inicio = std::chrono::steady_clock::now();
    const bool abriu =
        isc_attach_database(status, 0, caminho.c_str(), &handle, static_cast<short>(dpb.size()), dpb.data()) == 0;
    if (abriu)
        isc_detach_database(status, &handle);
    encerramento::aposUsoDoCliente(fechaConexoesAbertas);
    if (abriu)
        return {};
    if (emUsoNoStatus(status, std::size(status)))
        return {mensagemBaseEmUso(location), true};
    std::string motivo;
    const ISC_STATUS *vetor = status;
    char linha[1024];
    while (fb_interpret(linha, sizeof linha, &vetor) > 0) {
        if (!motivo.empty())
            motivo += '\n';
        motivo += linha;
    }
    QString normalizado = normaliseServerMessage(motivo);
    if (normalizado.isEmpty())
        normalizado = QStringLiteral("a base de dados não abriu (código %1).").arg(status[1]);
    // The client words a server that never answered as a refusal.
    if (limite > 0 && std::chrono::steady_clock::now() - inicio >= std::chrono::milliseconds(limite * 1000 - 500))
        normalizado = QStringLiteral("O servidor não respondeu em %1 segundos.").arg(limite) + QLatin1Char('\n') +
                      normalizado;
    return {normalizado, false};
}

namespace {

// Open connections, for the exit handler. Never destroyed: it is read while
// the process ends.
std::mutex abertasMutex;
std::set<Database *> &abertas()
{
    static auto *s = new std::set<Database *>;
    return *s;
}

int aoEncerrarCliente(const int, const int, void *)
{
    clienteEncerrado = true;
    return 0;
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    try {
        close();
    } catch (...) {
    }
}

void Database::open(const QString &location, const QString &user, const QString &password)
{
    close();
    motor::prepara();
    // The suite names its database files without regard to case (its
    // machines run Windows): a local file is found whatever its case here.
    // The client takes the file name in the system's own encoding (the one
    // file names use here) and converts it for the server; in Windows-1252 a
    // folder with an accent is refused on a UTF-8 system.
    const std::string arquivo = findPathNoCase(location).toLocal8Bit().toStdString();
    const std::string cs = "service=" + connectValue(arquivo) + " user=" + connectValue(toWin1252Std(user)) +
                           " password=" + connectValue(toWin1252Std(password)) +
                           " charset=WIN1252 decimals_as_strings=1";
    try {
        session_ = std::make_unique<soci::session>(soci::firebird, cs);
        abreObjetos(arquivo, user, password);
    } catch (const std::exception &e) {
        objetos_.reset();
        session_.reset();
        encerramento::aposUsoDoCliente(fechaConexoesAbertas);
        if (const auto *d = dynamic_cast<const DbError *>(&e))
            throw *d;
        if (const auto *fb = dynamic_cast<const soci::firebird_soci_error *>(&e);
            fb && emUsoNoStatus(fb->status_.data(), fb->status_.size()))
            throw DbError(mensagemBaseEmUso(location), static_cast<int>(isc_sqlcode(fb->status_.data())),
                          static_cast<int>(fb->status_[1]), true);
        rethrow(e);
    }
    static std::once_flag vigiaCliente;
    std::call_once(vigiaCliente, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, aoEncerrarCliente, fb_shut_preproviders, nullptr);
    });
    {
        std::lock_guard<std::mutex> trava(abertasMutex);
        abertas().insert(this);
    }
    encerramento::aposUsoDoCliente(fechaConexoesAbertas);
    location_ = location;
    transactionDepth_ = 0;
}

void Database::close() { encerraSessao(false); }

void Database::encerraSessao(bool desfazendo)
{
    if (!session_)
        return;
    {
        std::lock_guard<std::mutex> trava(abertasMutex);
        abertas().erase(this);
    }
    const bool emTransacao = transactionDepth_ > 0;
    transactionDepth_ = 0;
    doomed_ = false;
    reservadas_.clear();
    if (clienteEncerrado || !session_->is_connected()) {
        // The client or the server dropped the connection: the driver's
        // clean-up would throw from its destructor. The handle is dead.
        (void)session_.release();
        (void)objetos_.release();
        return;
    }
    try {
        // The driver keeps a transaction open between statements and would
        // commit it from its destructor: it ends here, where a failure can
        // be caught.
        if (emTransacao || desfazendo)
            session_->rollback();
        else
            session_->commit();
        esqueceTransacao();
    } catch (...) {
        (void)session_.release();
        (void)objetos_.release();
        return;
    }
    // The driver's detach ends the connection; our own references go after it.
    session_.reset();
    if (objetos_) {
        if (objetos_->transacao)
            objetos_->transacao->release();
        if (objetos_->conexao)
            objetos_->conexao->release();
        objetos_.reset();
    }
}

void fechaConexoesAbertas()
{
    std::vector<Database *> lista;
    {
        std::lock_guard<std::mutex> trava(abertasMutex);
        lista.assign(abertas().begin(), abertas().end());
    }
    for (Database *d : lista)
        d->encerraSessao(true);
}

bool Database::isOpen() const { return session_ != nullptr; }

soci::session &Database::session()
{
    if (!session_)
        throw DbError(QStringLiteral("Conexão com a base de dados não está aberta."));
    return *session_;
}

void Database::finishStatement()
{
    // The backend keeps a transaction open between statements; outside an
    // explicit transaction each statement is committed at once.
    if (transactionDepth_ == 0 && session_) {
        try {
            session_->commit();
            esqueceTransacao();
        } catch (const std::exception &e) {
            rethrow(e);
        }
    }
}

void Database::abandonStatement()
{
    // Outside an explicit transaction nothing of a failed statement may linger.
    if (transactionDepth_ == 0 && session_) {
        try {
            session_->rollback();
            esqueceTransacao();
        } catch (...) {
        }
    }
}

void Database::forEach(const Sql &sql, const std::function<void(const Row &)> &fn)
{
    scan(sql, [&fn](const Row &r) {
        fn(r);
        return true;
    });
}

void Database::scan(const Sql &sql, const std::function<bool(const Row &)> &fn)
{
    soci::session &s = sessaoEmTransacao();
    try {
        soci::row r;
        soci::statement st(s);
        st.alloc();
        st.prepare(toWin1252Std(sql.text()));
        Binder binder;
        LiberaNaFalha liberaParametros(s, st, binder.blobs);
        binder.bind(s, st, sql.values());
        const XSQLDA *out = description(s, st, false);
        if (typedColumns(out)) {
            Columns cols;
            LiberaNaFalha liberaColunas(s, st, cols.blobs);
            cols.bind(s, st, out);
            st.define_and_bind();
            bool more = st.execute(true);
            // One row object for the whole statement: the caller sees each
            // row during its call and copies what it keeps.
            Row row;
            row.names_ = cols.names;
            row.values_.resize(cols.kinds.size());
            while (more) {
                for (std::size_t i = 0; i < cols.kinds.size(); ++i)
                    row.values_[i] = cols.value(i);
                if (!fn(row))
                    break;
                more = st.fetch();
            }
        } else {
            st.exchange(soci::into(r));
            st.define_and_bind();
            bool more = st.execute(true);
            std::shared_ptr<std::vector<QString>> names;
            while (more) {
                if (!names) {
                    names = std::make_shared<std::vector<QString>>();
                    for (std::size_t i = 0; i < r.size(); ++i)
                        names->push_back(QString::fromStdString(r.get_properties(i).get_name()).toUpper());
                }
                Row row;
                row.names_ = names;
                row.values_.reserve(r.size());
                for (std::size_t i = 0; i < r.size(); ++i)
                    row.values_.push_back(convert(r, i));
                if (!fn(row))
                    break;
                more = st.fetch();
            }
        }
    } catch (const soci::soci_error &e) {
        abandonStatement();
        rethrow(e);
    } catch (...) {
        // The caller's own failure (or a stop request) passes through unchanged.
        abandonStatement();
        throw;
    }
    finishStatement();
}

std::vector<Row> Database::query(const Sql &sql)
{
    std::vector<Row> rows;
    forEach(sql, [&rows](const Row &r) { rows.push_back(r); });
    return rows;
}

std::optional<Row> Database::first(const Sql &sql)
{
    std::optional<Row> out;
    scan(sql, [&out](const Row &r) {
        out = r;
        return false;
    });
    return out;
}

QString Database::plano(const Sql &sql)
{
    soci::session &s = sessaoEmTransacao();
    if (s.get_backend_name() != "firebird")
        throw DbError(QStringLiteral("O plano só é lido de uma base Firebird."));
    std::string texto;
    try {
        soci::statement st(s);
        st.alloc();
        st.prepare(toWin1252Std(sql.text()));
        auto *fb = static_cast<soci::firebird_statement_backend *>(st.get_backend());
        ISC_STATUS_ARRAY status;
        char pedido = isc_info_sql_get_plan;
        std::vector<char> resposta(32767);
        const bool lido = isc_dsql_sql_info(status, &fb->stmtp_, 1, &pedido, static_cast<short>(resposta.size()),
                                            resposta.data()) == 0 &&
                          resposta[0] == isc_info_sql_get_plan;
        if (lido)
            texto.assign(resposta.data() + 3, static_cast<std::size_t>(isc_vax_integer(resposta.data() + 1, 2)));
        liberaComando(s, st);
        if (!lido)
            throw DbError(QStringLiteral("O plano do comando não pôde ser lido."));
    } catch (const soci::soci_error &e) {
        abandonStatement();
        rethrow(e);
    }
    finishStatement();
    return fromWin1252(texto).trimmed();
}

long long Database::execute(const Sql &sql)
{
    soci::session &s = sessaoEmTransacao();
    long long affected = 0;
    try {
        soci::statement st(s);
        st.alloc();
        st.prepare(toWin1252Std(sql.text()));
        Binder binder;
        LiberaNaFalha liberaParametros(s, st, binder.blobs);
        binder.bind(s, st, sql.values());
        st.define_and_bind();
        st.execute(true);
        try {
            affected = st.get_affected_rows();
        } catch (const soci::soci_error &) {
            affected = 0; // DDL has no row count
        }
    } catch (const soci::soci_error &e) {
        abandonStatement();
        rethrow(e);
    }
    finishStatement();
    return affected;
}

struct Comando::Estado {
    enum Tipo { Texto, Inteiro, Real };
    Database *db = nullptr;
    std::unique_ptr<soci::statement> st;
    std::vector<Tipo> tipos;
    std::vector<std::string> textos;
    std::vector<long long> inteiros;
    std::vector<double> reais;
    std::vector<soci::indicator> inds;
    const XSQLDA *marcas = nullptr; // the statement's description of its marks
    bool ligado = false;

    static Tipo tipoDe(const Value &v)
    {
        if (std::holds_alternative<qint64>(v))
            return Inteiro;
        if (std::holds_alternative<double>(v))
            return Real;
        if (std::holds_alternative<QString>(v) || std::holds_alternative<Decimal>(v) ||
            std::holds_alternative<Null>(v))
            return Texto;
        throw std::logic_error("Comando: only text, amounts, integers and reals are bound");
    }

    // The values go into the storage SOCI was bound to.
    void guarda(const Params &valores)
    {
        for (std::size_t i = 0; i < valores.size(); ++i) {
            const Value &v = valores[i];
            if (std::holds_alternative<Null>(v)) {
                inds[i] = soci::i_null;
                continue;
            }
            if (tipoDe(v) != tipos[i])
                throw std::logic_error("Comando: a value of another kind than the first run's");
            inds[i] = soci::i_ok;
            if (const auto *t = std::get_if<QString>(&v))
                confereTextoDoDriver(marcas, i, textos[i] = toWin1252Std(*t));
            else if (const auto *d = std::get_if<Decimal>(&v))
                confereTextoDoDriver(marcas, i, textos[i] = d->toString());
            else if (const auto *n = std::get_if<qint64>(&v))
                inteiros[i] = *n;
            else if (const auto *r = std::get_if<double>(&v))
                reais[i] = *r;
        }
    }
};

Comando::Comando(Database &db, const QString &texto) : e_(std::make_unique<Estado>())
{
    e_->db = &db;
    soci::session &s = db.sessaoEmTransacao();
    try {
        e_->st = std::make_unique<soci::statement>(s);
        e_->st->alloc();
        e_->st->prepare(toWin1252Std(texto));
    } catch (const soci::soci_error &e) {
        db.abandonStatement();
        rethrow(e);
    }
}

Comando::~Comando() = default;

long long Comando::executa(const Params &valores)
{
    Estado &e = *e_;
    long long affected = 0;
    try {
        if (!e.ligado) {
            const std::size_t n = valores.size();
            e.tipos.clear();
            for (const Value &v : valores)
                e.tipos.push_back(Estado::tipoDe(v));
            // Sized once: SOCI keeps pointers into these vectors.
            e.textos.assign(n, std::string());
            e.inteiros.assign(n, 0);
            e.reais.assign(n, 0.0);
            e.inds.assign(n, soci::i_ok);
            e.marcas = description(e.db->session(), *e.st, true);
            e.guarda(valores);
            for (std::size_t i = 0; i < n; ++i) {
                switch (e.tipos[i]) {
                case Estado::Texto:
                    e.st->exchange(soci::use(e.textos[i], e.inds[i]));
                    break;
                case Estado::Inteiro:
                    e.st->exchange(soci::use(e.inteiros[i], e.inds[i]));
                    break;
                case Estado::Real:
                    e.st->exchange(soci::use(e.reais[i], e.inds[i]));
                    break;
                }
            }
            e.st->define_and_bind();
            e.ligado = true;
        } else {
            if (valores.size() != e.tipos.size())
                throw std::logic_error("Comando: another number of values than the first run's");
            e.guarda(valores);
        }
        e.db->garanteTransacao();
        e.st->execute(true);
        try {
            affected = e.st->get_affected_rows();
        } catch (const soci::soci_error &) {
            affected = 0;
        }
    } catch (const soci::soci_error &err) {
        e.db->abandonStatement();
        rethrow(err);
    }
    e.db->finishStatement();
    return affected;
}

namespace {

// The driver starts every transaction with the server's defaults and offers
// no way to ask for others; its handle is reached through the one access C++
// grants to a private member (an explicit instantiation), so that a
// transaction of another kind can take the place of the default one.
struct HandleTransacao {
    using type = isc_tr_handle soci::firebird_session_backend::*;
    friend type membroHandle(HandleTransacao);
};
template <typename Tag, typename Tag::type Membro>
struct AcessoHandle {
    friend typename Tag::type membroHandle(Tag) { return Membro; }
};
template struct AcessoHandle<HandleTransacao, &soci::firebird_session_backend::trhp_>;

[[noreturn]] void throwStatus(const ISC_STATUS *status)
{
    char buffer[512];
    std::string texto;
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!texto.empty())
            texto += '\n';
        texto += buffer;
    }
    throw DbError(normaliseServerMessage(texto), static_cast<int>(isc_sqlcode(status)),
                  static_cast<int>(status[1]));
}

// The status of a call of the client's object interface, its errors thrown
// as the driver's are.
class EstadoObjetos {
public:
    EstadoObjetos() : status_(Firebird::fb_get_master_interface()->getStatus()), w_(status_) {}
    ~EstadoObjetos() { status_->dispose(); }
    EstadoObjetos(const EstadoObjetos &) = delete;
    EstadoObjetos &operator=(const EstadoObjetos &) = delete;
    Firebird::CheckStatusWrapper *operator->() { return &w_; }
    Firebird::CheckStatusWrapper *ptr() { return &w_; }
    void verifica()
    {
        if (w_.getState() & Firebird::IStatus::STATE_ERRORS)
            throwStatus(w_.getErrors());
    }

private:
    Firebird::IStatus *status_;
    Firebird::CheckStatusWrapper w_;
};

soci::firebird_session_backend &backendDe(soci::session &s)
{
    if (s.get_backend_name() != "firebird")
        throw DbError(QStringLiteral("Conexão sem a interface de objetos do Firebird."));
    return *static_cast<soci::firebird_session_backend *>(s.get_backend());
}

} // namespace

void Database::abreObjetos(const std::string &arquivo, const QString &user, const QString &password)
{
    soci::firebird_session_backend &backend = backendDe(*session_);
    EstadoObjetos estado;
    const std::string dpb = parametrosConexao(user, password, 0);
    Firebird::IProvider *provedor = Firebird::fb_get_master_interface()->getDispatcher();
    Firebird::IAttachment *conexao =
        provedor->attachDatabase(estado.ptr(), arquivo.c_str(), static_cast<unsigned>(dpb.size()),
                                 reinterpret_cast<const unsigned char *>(dpb.data()));
    provedor->release();
    estado.verifica();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    if (fb_get_database_handle(status, &handle, conexao)) {
        conexao->detach(estado.ptr());
        throwStatus(status);
    }
    // The driver's own connection gives way: from here on its statements,
    // transactions and detach work on this one.
    isc_tr_handle &transacao = backend.*membroHandle(HandleTransacao{});
    if ((transacao && isc_commit_transaction(status, &transacao)) || isc_detach_database(status, &backend.dbhp_)) {
        conexao->detach(estado.ptr());
        throwStatus(status);
    }
    transacao = 0;
    backend.dbhp_ = handle;
    conexao->addRef();
    objetos_ = std::make_unique<Objetos>();
    objetos_->conexao = conexao;
}

void Database::esqueceTransacao()
{
    if (!objetos_ || !objetos_->transacao)
        return;
    if (session_ && backendDe(*session_).*membroHandle(HandleTransacao{}) == objetos_->handle)
        return;
    if (!clienteEncerrado)
        objetos_->transacao->release();
    objetos_->transacao = nullptr;
    objetos_->handle = 0;
}

namespace {

std::atomic<int> limiteReserva{60};

// A write transaction of the server's default kind that also reserves the
// tables for protected write, waiting at most limiteEsperaReserva() for them.
std::string parametrosReserva(const QStringList &tabelas)
{
    std::string tpb{char(isc_tpb_version3), char(isc_tpb_write), char(isc_tpb_concurrency)};
    const int espera = limiteEsperaReserva();
    if (espera > 0) {
        tpb += {char(isc_tpb_wait), char(isc_tpb_lock_timeout), char(4)};
        for (int i = 0; i < 4; ++i)
            tpb += char((static_cast<quint32>(espera) >> (8 * i)) & 0xff);
    } else {
        tpb += char(isc_tpb_nowait);
    }
    for (const QString &t : tabelas) {
        const QByteArray nome = t.toLatin1();
        tpb += char(isc_tpb_lock_write);
        tpb += char(nome.size());
        tpb.append(nome.constData(), static_cast<std::size_t>(nome.size()));
        tpb += char(isc_tpb_protected);
    }
    return tpb;
}

} // namespace

int limiteEsperaReserva() { return limiteReserva; }
void setLimiteEsperaReserva(int segundos) { limiteReserva = segundos; }

// A transaction started through the connection's object, handed to the
// driver by its handle. A read-only snapshot, a write transaction reserving
// tables, or the server's default kind.
void Database::iniciaTransacao(bool leituraInstantanea, const QStringList &reservadas)
{
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    isc_tr_handle &doDriver = backendDe(session()).*membroHandle(HandleTransacao{});
    EstadoObjetos estado;
    Firebird::IAttachment *conexao = objetos_->conexao;
    Firebird::ITransaction *t = nullptr;
    if (leituraInstantanea) {
        t = conexao->startTransaction(estado.ptr(), sizeof tpb, tpb);
    } else if (!reservadas.isEmpty()) {
        const std::string reserva = parametrosReserva(reservadas);
        t = conexao->startTransaction(estado.ptr(), static_cast<unsigned>(reserva.size()),
                                      reinterpret_cast<const unsigned char *>(reserva.data()));
    } else {
        t = conexao->startTransaction(estado.ptr(), 0, nullptr);
    }
    estado.verifica();
    ISC_STATUS_ARRAY status{};
    isc_tr_handle h = 0;
    if (fb_get_transaction_handle(status, &h, t)) {
        t->rollback(estado.ptr());
        throwStatus(status);
    }
    t->addRef();
    objetos_->transacao = t;
    objetos_->handle = h;
    doDriver = h;
}

void Database::garanteTransacao()
{
    esqueceTransacao();
    if (!(backendDe(session()).*membroHandle(HandleTransacao{})))
        iniciaTransacao(false);
}

soci::session &Database::sessaoEmTransacao()
{
    garanteTransacao();
    return *session_;
}

void Database::begin(bool readOnlySnapshot, const QStringList &reservadas)
{
    // A transaction may already be running implicitly; start clean.
    try {
        session().commit();
        esqueceTransacao();
        iniciaTransacao(readOnlySnapshot, reservadas);
    } catch (const DbError &e) {
        // Another writer kept the tables past the wait.
        if (!reservadas.isEmpty() && (e.gdsCode() == isc_lock_conflict || e.gdsCode() == isc_lock_timeout))
            throw DbError(kReservaOcupada, e.sqlCode(), e.gdsCode());
        throw;
    } catch (const std::exception &e) {
        rethrow(e);
    }
    reservadas_ = reservadas;
}

void Database::commit()
{
    reservadas_.clear();
    try {
        session().commit();
        esqueceTransacao();
    } catch (const std::exception &e) {
        rethrow(e);
    }
}

void Database::rollback()
{
    reservadas_.clear();
    try {
        session().rollback();
        esqueceTransacao();
    } catch (const std::exception &e) {
        rethrow(e);
    }
}

Transaction::Transaction(Database &db, TransactionKind kind) : db_(db), outer_(db.transactionDepth_ == 0)
{
    if (outer_)
        db_.begin(kind == TransactionKind::ReadOnlySnapshot);
    ++db_.transactionDepth_;
}

Transaction::Transaction(Database &db, const ReservaEscrita &reserva) : db_(db), outer_(db.transactionDepth_ == 0)
{
    QStringList tabelas;
    for (const QString &t : reserva.tabelas)
        tabelas << t.trimmed().toUpper();
    if (outer_) {
        db_.begin(false, tabelas);
    } else {
        // The reservation is taken when a transaction starts: an inner scope
        // can only work within the outer one's.
        for (const QString &t : tabelas)
            if (!db_.reservadas_.contains(t))
                throw std::logic_error("Transação aninhada sem a reserva da tabela " + t.toStdString());
    }
    ++db_.transactionDepth_;
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    --db_.transactionDepth_;
    if (!outer_)
        return;
    if (db_.doomed_) {
        db_.doomed_ = false;
        db_.rollback();
        throw DbError(QStringLiteral("Transação desfeita: uma etapa interna falhou."));
    }
    db_.commit();
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    --db_.transactionDepth_;
    if (outer_) {
        db_.doomed_ = false;
        db_.rollback();
    } else {
        // An inner scope that gives up dooms the whole unit of work.
        db_.doomed_ = true;
    }
}

} // namespace qorva::db

// --- Typed rows --------------------------------------------------------------

namespace qorva::db {

// One column of a statement read by percorre: where its null flag and its
// value lie in the row image the client writes, coerced to one kind per
// family (integers to 64 bits, floating to double).
struct LinhaTipada::Coluna {
    short tipo = 0; // SQL_TEXT, SQL_VARYING, SQL_INT64, SQL_DOUBLE, SQL_TYPE_DATE, SQL_TIMESTAMP, SQL_BLOB
    short escala = 0;
    std::size_t indicador = 0; // offsets in the row image
    std::size_t dados = 0;
    std::size_t tamanho = 0;
    QString nome;
};

namespace {

template <typename T>
T lido(const char *dados)
{
    T v;
    std::memcpy(&v, dados, sizeof v);
    return v;
}

QDate dataIsc(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + 2400001); }

ISC_DATE iscData(const QDate &d) { return static_cast<ISC_DATE>(d.toJulianDay() - 2400001); }

ISC_TIME iscHora(const QTime &t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10; }

// An object of the client's interface, released when its scope ends (and
// only forgotten once the client has begun its own shutdown).
template <typename T>
class Objeto {
public:
    T *p = nullptr;
    Objeto() = default;
    explicit Objeto(T *o) : p(o) {}
    Objeto(const Objeto &) = delete;
    Objeto &operator=(const Objeto &) = delete;
    ~Objeto() { solta(); }
    void solta() noexcept
    {
        if (p && !clienteEncerrado)
            p->release();
        p = nullptr;
    }
    T *operator->() const { return p; }
};

// Ends an object by its own call (a cursor's close, a statement's free),
// which also releases it; failing that, it is only released.
template <typename T, typename Fim>
void termina(Objeto<T> &o, Fim fim)
{
    if (o.p && !clienteEncerrado) {
        EstadoObjetos estado;
        fim(o.p, estado.ptr());
        if (!(estado->getState() & Firebird::IStatus::STATE_ERRORS))
            o.p = nullptr;
    }
    o.solta();
}

// The values of the statement's marks as a message of the object interface,
// each in the kind it came in (the server converts it to the mark's own
// type): text as varying text in the mark's character set (none for a mark
// of another type), integers, reals, dates and moments as themselves.
struct ParametrosMensagem {
    Objeto<Firebird::IMessageMetadata> formato;
    std::vector<unsigned char> mensagem;

    // The server's refusal of a text for its mark, in Portuguese before the
    // statement runs.
    static void confereTexto(Firebird::IMessageMetadata *descrito, unsigned i, unsigned tipo, unsigned charset,
                             const std::string &texto)
    {
        EstadoObjetos estado;
        const unsigned bytes = descrito->getLength(estado.ptr(), i);
        estado.verifica();
        const unsigned porCaractere = charset == 4 ? 4 : charset == 3 ? 3 : 1; // UTF8, UNICODE_FSS
        if (const auto recusa = textoRecusado(tipo, bytes / porCaractere, texto, Leitor::Servidor))
            throw DbError(*recusa);
    }

    void liga(Firebird::IStatement *comando, const Params &valores)
    {
        EstadoObjetos estado;
        Objeto<Firebird::IMessageMetadata> descrito(comando->getInputMetadata(estado.ptr()));
        estado.verifica();
        const unsigned n = descrito->getCount(estado.ptr());
        estado.verifica();
        if (n != valores.size())
            throw DbError(QStringLiteral("O comando tem %1 marcas e recebeu %2 valores.").arg(n).arg(valores.size()));
        Objeto<Firebird::IMetadataBuilder> construtor(descrito->getBuilder(estado.ptr()));
        estado.verifica();
        std::vector<std::string> textos(n);
        for (unsigned i = 0; i < n; ++i) {
            const Value &v = valores[i];
            const unsigned tipo = descrito->getType(estado.ptr(), i);
            const bool texto = tipo == SQL_TEXT || tipo == SQL_VARYING;
            const unsigned charset = texto ? descrito->getCharSet(estado.ptr(), i) : 0;
            estado.verifica();
            auto define = [&](unsigned t, unsigned tamanho, unsigned cs) {
                construtor->setType(estado.ptr(), i, t);
                construtor->setLength(estado.ptr(), i, tamanho);
                construtor->setCharSet(estado.ptr(), i, cs);
                construtor->setSubType(estado.ptr(), i, 0);
                construtor->setScale(estado.ptr(), i, 0);
                estado.verifica();
            };
            if (std::holds_alternative<Null>(v)) {
                define(SQL_VARYING, 1, charset);
            } else if (const auto *t = std::get_if<QString>(&v)) {
                textos[i] = toWin1252Std(*t);
                confereTexto(descrito.p, i, tipo, charset, textos[i]);
            } else if (const auto *d = std::get_if<Decimal>(&v)) {
                textos[i] = d->toString();
                confereTexto(descrito.p, i, tipo, charset, textos[i]);
            } else if (std::holds_alternative<qint64>(v)) {
                define(SQL_INT64, sizeof(long long), 0);
            } else if (std::holds_alternative<double>(v)) {
                define(SQL_DOUBLE, sizeof(double), 0);
            } else if (std::holds_alternative<QDate>(v)) {
                define(SQL_TYPE_DATE, sizeof(ISC_DATE), 0);
            } else if (std::holds_alternative<QDateTime>(v)) {
                define(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0);
            } else {
                throw DbError(QStringLiteral("Parâmetro %1: bytes não são ligados nesta leitura.").arg(i + 1));
            }
            if (std::holds_alternative<QString>(v) || std::holds_alternative<Decimal>(v)) {
                if (textos[i].size() > 32765)
                    throw DbError(QStringLiteral("Parâmetro %1: texto longo demais.").arg(i + 1));
                define(SQL_VARYING, static_cast<unsigned>(std::max<std::size_t>(textos[i].size(), 1)), charset);
            }
        }
        formato.p = construtor->getMetadata(estado.ptr());
        estado.verifica();
        mensagem.assign(formato->getMessageLength(estado.ptr()), 0);
        estado.verifica();
        for (unsigned i = 0; i < n; ++i) {
            const Value &v = valores[i];
            unsigned char *dados = mensagem.data() + formato->getOffset(estado.ptr(), i);
            short nulo = 0;
            if (std::holds_alternative<Null>(v)) {
                nulo = -1;
            } else if (std::holds_alternative<QString>(v) || std::holds_alternative<Decimal>(v)) {
                const auto tamanho = static_cast<unsigned short>(textos[i].size());
                std::memcpy(dados, &tamanho, sizeof tamanho);
                std::memcpy(dados + sizeof tamanho, textos[i].data(), tamanho);
            } else if (const auto *inteiro = std::get_if<qint64>(&v)) {
                const long long x = *inteiro;
                std::memcpy(dados, &x, sizeof x);
            } else if (const auto *real = std::get_if<double>(&v)) {
                std::memcpy(dados, real, sizeof(double));
            } else if (const auto *data = std::get_if<QDate>(&v)) {
                const ISC_DATE x = data->isValid() ? iscData(*data) : 0;
                nulo = data->isValid() ? 0 : -1;
                std::memcpy(dados, &x, sizeof x);
            } else if (const auto *dt = std::get_if<QDateTime>(&v)) {
                ISC_TIMESTAMP ts{};
                if (dt->isValid()) {
                    ts.timestamp_date = iscData(dt->date());
                    ts.timestamp_time = iscHora(dt->time());
                }
                nulo = dt->isValid() ? 0 : -1;
                std::memcpy(dados, &ts, sizeof ts);
            }
            std::memcpy(mensagem.data() + formato->getNullOffset(estado.ptr(), i), &nulo, sizeof nulo);
            estado.verifica();
        }
    }
};

} // namespace

int LinhaTipada::columnCount() const { return static_cast<int>(colunas_->size()); }

bool LinhaTipada::isNull(int i) const
{
    return lido<short>(imagem_ + (*colunas_)[static_cast<std::size_t>(i)].indicador) < 0;
}

std::string_view LinhaTipada::bytes(int i) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return {};
    const char *d = imagem_ + c.dados;
    if (c.tipo == SQL_TEXT)
        return {d, c.tamanho};
    if (c.tipo == SQL_VARYING)
        return {d + sizeof(short), static_cast<std::size_t>(lido<short>(d))};
    throw DbError(QStringLiteral("Campo %1 não é texto").arg(c.nome));
}

QString LinhaTipada::text(int i) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return {};
    const char *d = imagem_ + c.dados;
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const std::string_view b = bytes(i);
        return fromWin1252(QByteArray(b.data(), static_cast<qsizetype>(b.size())));
    }
    case SQL_INT64:
        return c.escala == 0 ? QString::number(lido<long long>(d)) : QString::fromStdString(decimal(i).toString());
    case SQL_DOUBLE:
        return QString::number(lido<double>(d), 'g', 15);
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        return date(i).toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return {};
    }
}

qint64 LinhaTipada::integer(int i) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return 0;
    const char *d = imagem_ + c.dados;
    if (c.tipo == SQL_INT64)
        return c.escala == 0 ? lido<long long>(d) : decimal(i).rescaled(0).units();
    if (c.tipo == SQL_DOUBLE)
        return static_cast<qint64>(lido<double>(d));
    if (c.tipo == SQL_TEXT || c.tipo == SQL_VARYING) {
        bool ok = false;
        const qint64 n = text(i).trimmed().toLongLong(&ok);
        if (ok)
            return n;
        return decimal(i).rescaled(0).units();
    }
    throw DbError(QStringLiteral("Campo %1 não é numérico").arg(c.nome));
}

Decimal LinhaTipada::decimal(int i) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return {};
    const char *d = imagem_ + c.dados;
    if (c.tipo == SQL_INT64)
        return Decimal(lido<long long>(d), -c.escala);
    if (c.tipo == SQL_DOUBLE)
        return Decimal::parse(QString::number(lido<double>(d), 'f', 6));
    if (c.tipo == SQL_TEXT || c.tipo == SQL_VARYING) {
        try {
            return Decimal::parse(text(i).trimmed());
        } catch (const std::exception &) {
            throw DbError(QStringLiteral("Campo %1 não é numérico: %2").arg(c.nome, text(i)));
        }
    }
    throw DbError(QStringLiteral("Campo %1 não é numérico").arg(c.nome));
}

QDate LinhaTipada::date(int i) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return {};
    const char *d = imagem_ + c.dados;
    if (c.tipo == SQL_TYPE_DATE)
        return dataIsc(lido<ISC_DATE>(d));
    if (c.tipo == SQL_TIMESTAMP)
        return dataIsc(lido<ISC_TIMESTAMP>(d).timestamp_date);
    throw DbError(QStringLiteral("Campo %1 não é data").arg(c.nome));
}

QByteArray LinhaTipada::blob(int i) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return {};
    if (c.tipo != SQL_BLOB)
        throw DbError(QStringLiteral("Campo %1 não é blob").arg(c.nome));
    ISC_QUAD id = lido<ISC_QUAD>(imagem_ + c.dados);
    ISC_STATUS_ARRAY status{};
    isc_blob_handle h = 0;
    if (isc_open_blob2(status, static_cast<isc_db_handle *>(conexao_), static_cast<isc_tr_handle *>(transacao_), &h,
                       &id, 0, nullptr))
        throwStatus(status);
    // The size first, so the bytes land once in a buffer of their own size.
    QByteArray bytes;
    try {
        const char pedido[] = {isc_info_blob_total_length};
        char resposta[32] = {};
        if (isc_blob_info(status, &h, sizeof pedido, pedido, sizeof resposta, resposta))
            throwStatus(status);
        qsizetype total = 0;
        if (resposta[0] == isc_info_blob_total_length) {
            const auto n = static_cast<short>(isc_vax_integer(resposta + 1, 2));
            total = static_cast<qsizetype>(isc_vax_integer(resposta + 3, n));
        }
        bytes = QByteArray(total, Qt::Uninitialized);
        qsizetype lidos = 0;
        // Up to the size the blob gave; a blob that gave none grows until its end.
        while (total == 0 || lidos < total) {
            if (lidos == bytes.size())
                bytes.resize(lidos + 65536);
            unsigned short segmento = 0;
            const auto pede = static_cast<unsigned short>(std::min<qsizetype>(bytes.size() - lidos, 65535));
            const ISC_STATUS r = isc_get_segment(status, &h, &segmento, pede, bytes.data() + lidos);
            lidos += segmento;
            if (r == isc_segstr_eof)
                break;
            if (r && r != isc_segment)
                throwStatus(status);
        }
        bytes.resize(lidos);
    } catch (...) {
        ISC_STATUS_ARRAY ignorado{};
        isc_close_blob(ignorado, &h);
        throw;
    }
    if (isc_close_blob(status, &h))
        throwStatus(status);
    return bytes;
}

namespace {

// Row images read ahead of the caller, a batch at a time, in a few batches
// that go round: the rows already read wait in full batches, and a helper
// thread fetches into the free ones. The client serialises calls on one
// connection, and the caller makes none to this statement meanwhile. Memory
// stays at the few batches whatever the statement's size.
class LeituraAntecipada {
public:
    static constexpr std::size_t kLotes = 4;

    LeituraAntecipada(std::size_t tamanhoLinha, std::size_t linhasPorLote)
        : tamanhoLinha_(tamanhoLinha), linhasPorLote_(linhasPorLote)
    {
        lotes_[0].dados.assign(tamanhoLinha * linhasPorLote, 0);
    }
    LeituraAntecipada(const LeituraAntecipada &) = delete;
    LeituraAntecipada &operator=(const LeituraAntecipada &) = delete;
    // Stops the helper and waits for it: after this no fetch is under way.
    ~LeituraAntecipada()
    {
        {
            std::lock_guard<std::mutex> g(m_);
            parar_ = true;
        }
        cv_.notify_all();
        if (auxiliar_.joinable())
            auxiliar_.join();
    }

    // Fills the first batch with busca(destino) on this thread, each row read
    // straight into its place in the batch (busca answers
    // false at the end); a longer statement goes on in the helper thread.
    template <typename Busca>
    void comeca(Busca busca)
    {
        const bool fim = enche(lotes_[0], busca, erro_);
        cheios_.push_back(0);
        fim_ = fim;
        if (fim)
            return;
        for (std::size_t i = 1; i < kLotes; ++i) {
            lotes_[i].dados.assign(lotes_[0].dados.size(), 0);
            livres_.push_back(i);
        }
        auxiliar_ = std::thread([this, busca] {
            for (;;) {
                std::size_t i;
                {
                    std::unique_lock<std::mutex> g(m_);
                    cv_.wait(g, [&] { return parar_ || !livres_.empty(); });
                    if (parar_)
                        return;
                    i = livres_.back();
                    livres_.pop_back();
                }
                std::exception_ptr erro;
                const bool fim = enche(lotes_[i], busca, erro);
                {
                    std::lock_guard<std::mutex> g(m_);
                    cheios_.push_back(i);
                    erro_ = erro;
                    fim_ = fim;
                }
                cv_.notify_all();
                if (fim)
                    return;
            }
        });
    }

    // Hands each row read, in order, to fn; a fetch failure is thrown after
    // the rows read before it.
    template <typename Fn>
    void entrega(Fn fn)
    {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock<std::mutex> g(m_);
                cv_.wait(g, [&] { return !cheios_.empty() || fim_; });
                // A failure is thrown once the rows read before it are handed on.
                if (cheios_.empty()) {
                    if (erro_)
                        std::rethrow_exception(erro_);
                    return;
                }
                i = cheios_.front();
                cheios_.pop_front();
            }
            const Lote &l = lotes_[i];
            for (std::size_t k = 0; k < l.linhas; ++k)
                fn(l.dados.data() + k * tamanhoLinha_);
            {
                std::lock_guard<std::mutex> g(m_);
                livres_.push_back(i);
            }
            cv_.notify_all();
        }
    }

private:
    struct Lote {
        std::vector<char> dados;
        std::size_t linhas = 0;
    };

    // Fills l; true when the statement ended, failed (erro) or was stopped.
    template <typename Busca>
    bool enche(Lote &l, const Busca &busca, std::exception_ptr &erro)
    {
        l.linhas = 0;
        try {
            while (l.linhas < linhasPorLote_) {
                if (parar_.load(std::memory_order_relaxed) || !busca(l.dados.data() + l.linhas * tamanhoLinha_))
                    return true;
                ++l.linhas;
            }
        } catch (...) {
            erro = std::current_exception();
            return true;
        }
        return false;
    }

    const std::size_t tamanhoLinha_, linhasPorLote_;
    std::array<Lote, kLotes> lotes_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::size_t> cheios_;
    std::vector<std::size_t> livres_;
    bool fim_ = false;
    std::atomic<bool> parar_{false};
    std::exception_ptr erro_;
    std::thread auxiliar_;
};

} // namespace

void Database::percorre(const Sql &sql, const std::function<void(const LinhaTipada &)> &fn)
{
    soci::session &s = session();
    soci::firebird_session_backend &backend = backendDe(s);
    Objeto<Firebird::IStatement> comando;
    Objeto<Firebird::IResultSet> cursor;
    // Both end before the connection's transaction may.
    const auto encerra = [&] {
        termina(cursor, [](Firebird::IResultSet *c, Firebird::CheckStatusWrapper *e) { c->close(e); });
        termina(comando, [](Firebird::IStatement *c, Firebird::CheckStatusWrapper *e) { c->free(e); });
    };
    try {
        // The statement runs in the connection's transaction (the run's
        // snapshot, a Transaction's, or one this layer starts for it and
        // commits after it).
        garanteTransacao();
        isc_tr_handle *tr = &(backend.*membroHandle(HandleTransacao{}));
        if (!objetos_->transacao || *tr != objetos_->handle)
            throw DbError(QStringLiteral("Leitura tipada numa transação que esta conexão não iniciou."));
        Firebird::ITransaction *transacao = objetos_->transacao;
        EstadoObjetos estado;
        const std::string texto = toWin1252Std(sql.text());
        comando.p = objetos_->conexao->prepare(estado.ptr(), transacao, static_cast<unsigned>(texto.size()),
                                               texto.c_str(), SQL_DIALECT_V6,
                                               Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        estado.verifica();
        // The columns as the program reads them: integers to 64 bits (their
        // scale kept), floating to double; each column's null flag and value
        // at the offsets of the message the client writes.
        Objeto<Firebird::IMessageMetadata> descrito(comando->getOutputMetadata(estado.ptr()));
        estado.verifica();
        const unsigned n = descrito->getCount(estado.ptr());
        estado.verifica();
        Objeto<Firebird::IMetadataBuilder> construtor(descrito->getBuilder(estado.ptr()));
        estado.verifica();
        std::vector<LinhaTipada::Coluna> colunas(n);
        for (unsigned i = 0; i < n; ++i) {
            LinhaTipada::Coluna &c = colunas[i];
            c.nome = fromWin1252(std::string(descrito->getAlias(estado.ptr(), i))).toUpper();
            c.escala = static_cast<short>(descrito->getScale(estado.ptr(), i));
            const unsigned tipo = descrito->getType(estado.ptr(), i);
            estado.verifica();
            switch (tipo) {
            case SQL_TEXT:
            case SQL_VARYING:
            case SQL_TYPE_DATE:
            case SQL_TIMESTAMP:
            case SQL_BLOB:
                c.tipo = static_cast<short>(tipo);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                c.tipo = SQL_INT64;
                construtor->setType(estado.ptr(), i, SQL_INT64);
                construtor->setLength(estado.ptr(), i, sizeof(long long));
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.tipo = SQL_DOUBLE;
                c.escala = 0;
                construtor->setType(estado.ptr(), i, SQL_DOUBLE);
                construtor->setLength(estado.ptr(), i, sizeof(double));
                construtor->setScale(estado.ptr(), i, 0);
                break;
            default:
                throw DbError(QStringLiteral("Tipo de coluna não lido nesta leitura: %1").arg(c.nome));
            }
            estado.verifica();
        }
        Objeto<Firebird::IMessageMetadata> formato(construtor->getMetadata(estado.ptr()));
        estado.verifica();
        for (unsigned i = 0; i < n; ++i) {
            LinhaTipada::Coluna &c = colunas[i];
            c.indicador = formato->getNullOffset(estado.ptr(), i);
            c.dados = formato->getOffset(estado.ptr(), i);
            c.tamanho = formato->getLength(estado.ptr(), i);
            estado.verifica();
        }
        // Rows lie one after another in a batch, each at an offset that keeps
        // its values aligned.
        const std::size_t mensagem = formato->getMessageLength(estado.ptr());
        const std::size_t tamanhoLinha = (std::max<std::size_t>(mensagem, 8) + 7) & ~std::size_t(7);
        estado.verifica();
        ParametrosMensagem parametros;
        if (!sql.values().empty())
            parametros.liga(comando.p, sql.values());
        cursor.p = comando->openCursor(estado.ptr(), transacao, parametros.formato.p,
                                       parametros.mensagem.empty() ? nullptr : parametros.mensagem.data(),
                                       formato.p, 0);
        estado.verifica();
        {
            // Read on this thread first and then on the helper, never on both at once.
            EstadoObjetos estadoBusca;
            const auto busca = [&](char *destino) {
                const int r = cursor->fetchNext(estadoBusca.ptr(), destino);
                if (r == Firebird::IStatus::RESULT_OK)
                    return true;
                if (r == Firebird::IStatus::RESULT_NO_DATA)
                    return false;
                estadoBusca.verifica();
                return false;
            };
            // About 256 KB a batch: a short statement never starts the helper.
            LeituraAntecipada leitura(tamanhoLinha, std::clamp<std::size_t>((256 * 1024) / tamanhoLinha, 64, 4096));
            leitura.comeca(busca);
            LinhaTipada linha;
            linha.colunas_ = &colunas;
            linha.conexao_ = &backend.dbhp_;
            linha.transacao_ = tr;
            leitura.entrega([&](const char *l) {
                linha.imagem_ = l;
                fn(linha);
            });
        }
        encerra();
    } catch (const soci::soci_error &e) {
        encerra();
        abandonStatement();
        rethrow(e);
    } catch (...) {
        // The caller's own failure (or a stop request) passes through unchanged.
        encerra();
        abandonStatement();
        throw;
    }
    finishStatement();
}

} // namespace qorva::db
