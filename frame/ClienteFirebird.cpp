/*
 * Turns failures of the Firebird client and of its driver into ErroBanco, and builds the parameter
 * block of a connection. Status vectors are walked to collect engine codes, the system error
 * number and texts, or to recognise a file held by another process. Driver exceptions enter
 * through relanca and raw vectors through erroDoStatus, and both read the codes with
 * codigosDoStatus. The last functions reach the driver's session and its private transaction
 * handle.
 */
#include "ClienteFirebird.h"

#include "ErroBanco.h"
#include "Win1252.h"

#include <algorithm>
#include <cstring>

// The Firebird client as the database layer's sources use it: its status
// vectors read and raised as ErroBanco, and the driver's transaction handle.

namespace qorva::db {

std::atomic<bool> clienteEncerrado{false};

bool emUsoNoStatus(const ISC_STATUS *s, std::size_t n)
{
    // The vector is a chain of tag and value pairs, except isc_arg_cstring, which takes three
    // places (tag, length, pointer). A wrong step would read a value as a tag.
    for (std::size_t i = 0; i + 1 < n && s[i] != isc_arg_end;) {
        const ISC_STATUS tipo = s[i];
        if (tipo == isc_arg_gds) {
            if (s[i + 1] == isc_already_opened)
                return true;
            // The first string after isc_io_error names the operation that failed, so an I/O error
            // on anything but "lock" does not count as in use. The pointer lies at i + 3, hence
            // the wider bound.
            if (s[i + 1] == isc_io_error && i + 3 < n && s[i + 2] == isc_arg_string &&
                std::strcmp(reinterpret_cast<const char *>(s[i + 3]), "lock") == 0)
                return true;
        }
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

CodigosMotor codigosDoStatus(const ISC_STATUS *s, std::size_t n)
{
    CodigosMotor c;
    for (std::size_t i = 0; i + 1 < n && s[i] != isc_arg_end;) {
        const ISC_STATUS tipo = s[i];
        // All engine codes are kept in order, but only the first system error number that is not
        // zero.
        if (tipo == isc_arg_gds)
            c.gds.push_back(static_cast<int>(s[i + 1]));
        else if (tipo == isc_arg_unix && c.erroSistema == 0)
            c.erroSistema = static_cast<int>(s[i + 1]);
        else if (tipo == isc_arg_string)
            c.textos << deWin1252(std::string(reinterpret_cast<const char *>(s[i + 1])));
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return c;
}

[[noreturn]] void relanca(const std::exception &e, const QString &onde)
{
    // The Firebird exception derives from soci_error, so it is tested first; the other way round
    // its codes would be lost.
    if (const auto *fb = dynamic_cast<const soci::firebird_soci_error *>(&e)) {
        int sqlcode = 0;
        CodigosMotor codigos;
        if (fb->status_.size() > 1) {
            codigos = codigosDoStatus(fb->status_.data(), fb->status_.size());
            sqlcode = static_cast<int>(isc_sqlcode(fb->status_.data()));
        }
        throw ErroBanco(normalizaMensagemServidor(fb->get_error_message()), sqlcode, std::move(codigos));
    }
    if (const auto *se = dynamic_cast<const soci::soci_error *>(&e))
        throw ErroBanco(normalizaMensagemServidor(se->get_error_message()));
    throw ErroBanco(onde.isEmpty() ? deWin1252(std::string(e.what())) : onde);
}

std::string parametrosConexao(const QString &user, const QString &password, int limite)
{
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    auto texto = [&dpb](char tag, const std::string &v) {
        dpb += tag;
        // The length takes one byte, so a value is cut at 255 bytes to keep length and content in
        // step.
        dpb += static_cast<char>(std::min<std::size_t>(v.size(), 255));
        dpb.append(v, 0, std::min<std::size_t>(v.size(), 255));
    };
    texto(isc_dpb_user_name, paraWin1252Std(user));
    texto(isc_dpb_password, paraWin1252Std(password));
    texto(isc_dpb_lc_ctype, "WIN1252");
    if (limite > 0) {
        dpb += static_cast<char>(isc_dpb_connect_timeout);
        dpb += static_cast<char>(4);
        // Lowest byte first, as the client reads integers here: a limit of 300 is written as 2C 01
        // 00 00.
        for (int i = 0; i < 4; ++i)
            dpb += static_cast<char>((static_cast<unsigned>(limite) >> (8 * i)) & 0xFF);
    }
    return dpb;
}

QString linhaSemResposta(int limite, std::chrono::steady_clock::duration decorrido)
{
    // Half a second of tolerance for an attempt that ends just short of the limit: with 10
    // seconds, 9.5 already counts as unanswered.
    if (limite <= 0 || decorrido < std::chrono::milliseconds(limite * 1000 - 500))
        return {};
    return QStringLiteral("O servidor não respondeu em %1 segundos.").arg(limite);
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
    // Defined when the template is instantiated below; the call in handleDoDriver finds it through
    // its HandleTransacao argument.
    friend typename Tag::type membroHandle(Tag) { return Membro; }
};
template struct AcessoHandle<HandleTransacao, &soci::firebird_session_backend::trhp_>;

} // namespace

ErroBanco erroDoStatus(const ISC_STATUS *status)
{
    char buffer[512];
    std::string texto;
    const ISC_STATUS *p = status;
    // Each call writes one message and moves p to the next, returning 0 when none is left.
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!texto.empty())
            texto += '\n';
        texto += buffer;
    }
    return ErroBanco(normalizaMensagemServidor(texto), static_cast<int>(isc_sqlcode(status)),
                   codigosDoStatus(status, kFimDoVetor));
}

[[noreturn]] void lancaStatus(const ISC_STATUS *status) { throw erroDoStatus(status); }

soci::firebird_session_backend &backendDe(soci::session &s)
{
    // The cast below is unchecked, so the backend's name has to be verified first.
    if (s.get_backend_name() != "firebird")
        throw ErroBanco(QStringLiteral("Conexão sem a interface de objetos do Firebird."));
    return *static_cast<soci::firebird_session_backend *>(s.get_backend());
}

isc_tr_handle &handleDoDriver(soci::firebird_session_backend &backend)
{
    // Returned by reference, so that assigning to the result replaces the handle inside the driver
    // itself.
    return backend.*membroHandle(HandleTransacao{});
}

} // namespace qorva::db
