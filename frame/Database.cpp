#include "Database.h"

#include "ClienteFirebird.h"
#include "Encerramento.h"
#include "MotorEmbutido.h"
#include "Pastas.h"
#include "Win1252.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>

// The connection and its transactions: opening through the driver and the
// client's object interface, the probe of a database file, the open
// connections closed at exit, and the transactions this layer starts.
// Statements and their rows are in Comandos.cpp, the typed rows read ahead
// in LinhaTipada.cpp, the embedded engine's configuration in MotorEmbutido.cpp.

namespace qorva::db {

// Set once the database client has begun its own shutdown: nothing may call
// into it after that (a detach then loops in the engine).
std::atomic<bool> clienteEncerrado{false};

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

// A vector of the object interface may be longer than the classic array; every
// vector ends with isc_arg_end, where the reading stops.
constexpr std::size_t kFimDoVetor = 4096;

// The error codes of a status vector and the system's error number.
CodigosMotor codigosDoStatus(const ISC_STATUS *s, std::size_t n)
{
    CodigosMotor c;
    for (std::size_t i = 0; i + 1 < n && s[i] != isc_arg_end;) {
        const ISC_STATUS tipo = s[i];
        if (tipo == isc_arg_gds)
            c.gds.push_back(static_cast<int>(s[i + 1]));
        else if (tipo == isc_arg_unix && c.erroSistema == 0)
            c.erroSistema = static_cast<int>(s[i + 1]);
        else if (tipo == isc_arg_string)
            c.textos << fromWin1252(std::string(reinterpret_cast<const char *>(s[i + 1])));
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return c;
}

} // namespace

[[noreturn]] void rethrow(const std::exception &e, const QString &where)
{
    if (const auto *fb = dynamic_cast<const soci::firebird_soci_error *>(&e)) {
        int sqlcode = 0;
        CodigosMotor codigos;
        if (fb->status_.size() > 1) {
            codigos = codigosDoStatus(fb->status_.data(), fb->status_.size());
            sqlcode = static_cast<int>(isc_sqlcode(fb->status_.data()));
        }
        throw DbError(normaliseServerMessage(fb->get_error_message()), sqlcode, std::move(codigos));
    }
    if (const auto *se = dynamic_cast<const soci::soci_error *>(&e))
        throw DbError(normaliseServerMessage(se->get_error_message()));
    throw DbError(where.isEmpty() ? fromWin1252(std::string(e.what())) : where);
}

DbError::DbError(const QString &message, int sqlCode, int gdsCode, bool emUso)
    : DbError(message, sqlCode, gdsCode ? CodigosMotor{{gdsCode}, 0} : CodigosMotor{}, emUso)
{
}

DbError::DbError(const QString &message, int sqlCode, CodigosMotor codigos, bool emUso)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), codigos_(std::move(codigos)),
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
        return {mensagemBaseEmUso(location), true, codigosDoStatus(status, std::size(status))};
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
    return {normalizado, false, codigosDoStatus(status, std::size(status))};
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
                          codigosDoStatus(fb->status_.data(), fb->status_.size()), true);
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

} // namespace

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
                  codigosDoStatus(status, kFimDoVetor));
}

soci::firebird_session_backend &backendDe(soci::session &s)
{
    if (s.get_backend_name() != "firebird")
        throw DbError(QStringLiteral("Conexão sem a interface de objetos do Firebird."));
    return *static_cast<soci::firebird_session_backend *>(s.get_backend());
}

isc_tr_handle &handleDoDriver(soci::firebird_session_backend &backend)
{
    return backend.*membroHandle(HandleTransacao{});
}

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
    isc_tr_handle &transacao = handleDoDriver(backend);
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
    if (session_ && handleDoDriver(backendDe(*session_)) == objetos_->handle)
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
    isc_tr_handle &doDriver = handleDoDriver(backendDe(session()));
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
    if (!(handleDoDriver(backendDe(session()))))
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
            throw DbError(kReservaOcupada, e.sqlCode());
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
