/*
 * Binds a statement's values through SOCI and cleans up when a run fails. Parametros first fixes a
 * kind for each mark from the first values and sizes its storage, then stores the values and binds
 * the slots; a later run only refills the same slots through guarda. The statement's own
 * description, when available, decides which strings travel as blobs and which texts are checked
 * for refusal. LiberaNaFalha and liberaComando free the statement without letting an exception
 * out.
 */
#include "ParametrosDriver.h"

#include "ClienteFirebird.h"
#include "TextoRecusado.h"
#include "Win1252.h"

#include <QDateTime>

#include <exception>
#include <stdexcept>

// The values bound to a statement's marks through the driver, and a
// statement freed when a failure leaves its scope.

namespace qorva::db {

namespace {

// A std::tm counts years from 1900 and months from 0, so 5 March 2024 becomes year 124, month 2,
// day 5.
std::tm tmDe(const QDateTime &dt)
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

// The lowest bit of sqltype only says that the column may be null, so it is masked off before the
// comparison. Without a description nothing counts as a blob.
bool isBlob(const XSQLDA *da, std::size_t i)
{
    return da && static_cast<short>(i) < da->sqld && (da->sqlvar[i].sqltype & ~1) == SQL_BLOB;
}

// With its handle at zero a blob has nothing left to close on the lost connection when it is
// destroyed.
void esqueceBlobs(soci::session &s, std::vector<std::unique_ptr<soci::blob>> &blobs) noexcept
{
    if (s.get_backend_name() != "firebird")
        return;
    for (auto &b : blobs)
        if (auto *fb = b ? static_cast<soci::firebird_blob_backend *>(b->get_backend()) : nullptr)
            fb->bhp_ = 0;
}

// Raised as the driver's own errors are, so that the statement is given up
// the same way.
void confereTextoDoDriver(const XSQLDA *in, std::size_t i, const std::string &texto)
{
    // A mark without a description has no type or length to check against, so its text passes
    // unchecked.
    if (!in || static_cast<short>(i) >= in->sqld)
        return;
    const XSQLVAR &v = in->sqlvar[i];
    if (const auto recusa = textoRecusado(static_cast<unsigned>(v.sqltype & ~1), static_cast<std::size_t>(v.sqllen),
                                          texto, Leitor::Driver))
        throw soci::soci_error(paraWin1252Std(*recusa));
}

} // namespace

const XSQLDA *descricao(soci::session &s, soci::statement &st, bool input)
{
    if (s.get_backend_name() != "firebird")
        return nullptr;
    const auto *fb = static_cast<soci::firebird_statement_backend *>(st.get_backend());
    if (!fb)
        return nullptr;
    const XSQLDA *da = input ? fb->sqlda2p_ : fb->sqldap_;
    // The client sets sqld to the number of items the statement has and sqln is the room
    // allocated; when sqld is larger the items were not all described, so the description is
    // withheld.
    return da && da->sqld <= da->sqln ? da : nullptr;
}

void liberaComando(soci::session &s, soci::statement &st) noexcept
{
    try {
        st.clean_up();
        return;
    } catch (...) {
    }
    // The first attempt threw with the handle still set. Zeroing it lets the second clean-up
    // release the rest without asking the server to free the statement again.
    if (s.get_backend_name() == "firebird")
        if (auto *fb = static_cast<soci::firebird_statement_backend *>(st.get_backend()))
            fb->stmtp_ = 0;
    try {
        st.clean_up();
    } catch (...) {
    }
}

LiberaNaFalha::~LiberaNaFalha()
{
    // Compares with the count taken at construction instead of testing for any exception, so an
    // object created while another exception is already unwinding still tells its own failure
    // apart. A normal exit does nothing here.
    if (std::uncaught_exceptions() <= excecoes_)
        return;
    if (clienteEncerrado || !s_.is_connected())
        esqueceBlobs(s_, blobs_);
    liberaComando(s_, st_);
}

// Blob is tested first because a string is a Blob or a Texto depending on its mark. A Decimal also
// ends as Texto, since it is sent in its written form.
Parametros::Tipo Parametros::tipoDe(std::size_t i, const Valor &v) const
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

void Parametros::prepara(soci::session &s, soci::statement &st, const Valores &valores)
{
    marcas = descricao(s, st, true);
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

// All values are stored before any slot is bound, so a refused text or a wrong kind throws with
// nothing exchanged yet. The exchanges go in mark order, as SOCI matches them by position.
void Parametros::liga(soci::statement &st, const Valores &valores)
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

// A null fits a slot of any kind and changes only the indicator. Other values must match the kind
// fixed by prepara: a mark first prepared with a null is Texto, and a later integer there throws.
void Parametros::guarda(std::size_t i, const Valor &v)
{
    if (std::holds_alternative<Nulo>(v)) {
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
            bytes = paraWin1252Std(std::get<QString>(v));
        }
        if (!bytes.empty())
            blobs[i]->write(0, bytes.data(), bytes.size());
    } else if (const auto *t = std::get_if<QString>(&v)) {
        // The text is placed in its slot first and then checked in Windows-1252, the bytes the
        // driver will send.
        confereTextoDoDriver(marcas, i, textos[i] = paraWin1252Std(*t));
    } else if (const auto *d = std::get_if<Decimal>(&v)) {
        confereTextoDoDriver(marcas, i, textos[i] = d->emTexto());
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
        // An invalid date still leaves a well-formed tm in the slot, 1 January 2000, while the
        // indicator makes the value null.
        momentos[i] = tmDe(!valido ? QDateTime(QDate(2000, 1, 1), QTime(0, 0))
                           : date  ? QDateTime(*date, QTime(0, 0))
                                   : std::get<QDateTime>(v));
    }
}

void Parametros::liga(soci::session &s, soci::statement &st, const Valores &valores)
{
    prepara(s, st, valores);
    liga(st, valores);
}

} // namespace qorva::db
