#include "Database.h"

#include "ClienteFirebird.h"
#include "Win1252.h"

#include <cstdio>
#include <ctime>
#include <limits>

// Statements through the driver: values bound to their marks (a text a mark
// cannot take refused in Portuguese first), rows read into Row, the access
// plan, and a statement prepared once and run per row (Comando).

namespace qorva::db {

namespace {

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
        if (auto *fb = b ? static_cast<soci::firebird_blob_backend *>(b->get_backend()) : nullptr)
            fb->bhp_ = 0;
}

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

} // namespace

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

namespace {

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

// The values bound to a statement's marks, one slot a mark in the storage
// SOCI reads from while executing. Bound once; a statement run again takes
// its new values into the same slots.
struct Parametros {
    enum Tipo { Texto, Inteiro, Real, Momento, Blob };
    std::vector<Tipo> tipos;
    std::vector<std::string> textos;
    std::vector<long long> inteiros;
    std::vector<double> reais;
    std::vector<std::tm> momentos;
    std::vector<std::unique_ptr<soci::blob>> blobs; // only a blob mark's slot holds one
    std::vector<soci::indicator> inds;
    const XSQLDA *marcas = nullptr; // the statement's description of its marks

    // The driver takes blob parameters only as blobs: the bytes of an array,
    // or the text of a string given for a text blob. A null is bound as text.
    Tipo tipoDe(std::size_t i, const Value &v) const
    {
        if (std::holds_alternative<QByteArray>(v) || (std::holds_alternative<QString>(v) && isBlob(marcas, i)))
            return Blob;
        if (std::holds_alternative<qint64>(v))
            return Inteiro;
        if (std::holds_alternative<double>(v))
            return Real;
        if (std::holds_alternative<QDate>(v) || std::holds_alternative<QDateTime>(v))
            return Momento;
        return Texto;
    }

    // Reads the statement's marks and gives each value a slot of its kind.
    void prepara(soci::session &s, soci::statement &st, const Params &valores)
    {
        marcas = description(s, st, true);
        const std::size_t n = valores.size();
        // Sized once: SOCI keeps pointers into these vectors.
        textos.assign(n, std::string());
        inteiros.assign(n, 0);
        reais.assign(n, 0.0);
        momentos.assign(n, std::tm{});
        inds.assign(n, soci::i_ok);
        blobs.clear();
        blobs.resize(n);
        tipos.clear();
        for (std::size_t i = 0; i < n; ++i) {
            tipos.push_back(tipoDe(i, valores[i]));
            if (tipos[i] == Blob)
                blobs[i] = std::make_unique<soci::blob>(s);
        }
    }

    // Stores the values and binds each slot to its mark.
    void liga(soci::statement &st, const Params &valores)
    {
        for (std::size_t i = 0; i < valores.size(); ++i)
            guarda(i, valores[i]);
        for (std::size_t i = 0; i < tipos.size(); ++i) {
            switch (tipos[i]) {
            case Texto:
                st.exchange(soci::use(textos[i], inds[i]));
                break;
            case Inteiro:
                st.exchange(soci::use(inteiros[i], inds[i]));
                break;
            case Real:
                st.exchange(soci::use(reais[i], inds[i]));
                break;
            case Momento:
                st.exchange(soci::use(momentos[i], inds[i]));
                break;
            case Blob:
                st.exchange(soci::use(*blobs[i], inds[i]));
                break;
            }
        }
    }

    // A value into slot i: a null, or a value of the slot's kind.
    void guarda(std::size_t i, const Value &v)
    {
        if (std::holds_alternative<Null>(v)) {
            inds[i] = soci::i_null;
            return;
        }
        if (tipoDe(i, v) != tipos[i])
            throw std::logic_error("Comando: a value of another kind than the first run's");
        inds[i] = soci::i_ok;
        if (tipos[i] == Blob) {
            std::string bytes;
            if (const auto *b = std::get_if<QByteArray>(&v)) {
                bytes.assign(b->constData(), static_cast<std::size_t>(b->size()));
                if (b->isNull())
                    inds[i] = soci::i_null;
            } else {
                bytes = toWin1252Std(std::get<QString>(v));
            }
            if (!bytes.empty())
                blobs[i]->write(0, bytes.data(), bytes.size());
        } else if (const auto *t = std::get_if<QString>(&v)) {
            confereTextoDoDriver(marcas, i, textos[i] = toWin1252Std(*t));
        } else if (const auto *d = std::get_if<Decimal>(&v)) {
            confereTextoDoDriver(marcas, i, textos[i] = d->toString());
        } else if (const auto *n = std::get_if<qint64>(&v)) {
            inteiros[i] = *n;
        } else if (const auto *r = std::get_if<double>(&v)) {
            reais[i] = *r;
        } else if (tipos[i] == Momento) {
            // A date is its midnight; an invalid one, a null.
            const auto *date = std::get_if<QDate>(&v);
            const bool valido = date ? date->isValid() : std::get<QDateTime>(v).isValid();
            if (!valido)
                inds[i] = soci::i_null;
            momentos[i] = toTm(!valido ? QDateTime(QDate(2000, 1, 1), QTime(0, 0))
                               : date  ? QDateTime(*date, QTime(0, 0))
                                       : std::get<QDateTime>(v));
        }
    }

    // Prepared and bound in one go, for a statement run once.
    void liga(soci::session &s, soci::statement &st, const Params &valores)
    {
        prepara(s, st, valores);
        liga(st, valores);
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
                liga(st, Text, strings);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                if (var.sqlscale < 0) // NUMERIC kept exact as text
                    liga(st, Text, strings);
                else
                    liga(st, Integer, ints);
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                liga(st, Real, reals);
                break;
            case SQL_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
                liga(st, Time, times);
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

    // A column of kind k read into a new slot of destino.
    template <class T>
    void liga(soci::statement &st, Kind k, std::vector<T> &destino)
    {
        add(k, destino.size());
        destino.emplace_back();
        st.exchange(soci::into(destino.back(), inds.back()));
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
        Parametros parametros;
        LiberaNaFalha liberaParametros(s, st, parametros.blobs);
        parametros.liga(s, st, sql.values());
        const XSQLDA *out = description(s, st, false);
        if (typedColumns(out)) {
            Columns cols;
            LiberaNaFalha liberaColunas(s, st, cols.blobs);
            cols.bind(s, st, out);
            st.define_and_bind();
            bool more = false;
            {
                const FlagsLimpos flags;
                more = st.execute(true);
            }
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
                const FlagsLimpos flags;
                more = st.fetch();
            }
        } else {
            st.exchange(soci::into(r));
            st.define_and_bind();
            bool more = false;
            {
                const FlagsLimpos flags;
                more = st.execute(true);
            }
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
                const FlagsLimpos flags;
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
        Parametros parametros;
        LiberaNaFalha liberaParametros(s, st, parametros.blobs);
        parametros.liga(s, st, sql.values());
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
    Database *db = nullptr;
    std::unique_ptr<soci::statement> st;
    Parametros parametros;
    bool ligado = false;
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
        Parametros &p = e.parametros;
        if (!e.ligado) {
            p.prepara(e.db->session(), *e.st, valores);
            // The kinds the per-row statements bind; a blob would want a new
            // one for every run.
            for (const Parametros::Tipo t : p.tipos)
                if (t == Parametros::Momento || t == Parametros::Blob)
                    throw std::logic_error("Comando: only text, amounts, integers and reals are bound");
            p.liga(*e.st, valores);
            e.st->define_and_bind();
            e.ligado = true;
        } else {
            if (valores.size() != p.tipos.size())
                throw std::logic_error("Comando: another number of values than the first run's");
            for (std::size_t i = 0; i < valores.size(); ++i)
                p.guarda(i, valores[i]);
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

} // namespace qorva::db
