#include "Conexao.h"

#include "BaseEmUso.h"
#include "ClienteFirebird.h"
#include "Encerramento.h"
#include "ErroBanco.h"
#include "MotorEmbutido.h"
#include "Pastas.h"
#include "ReservaEscrita.h"
#include "Win1252.h"

#include <chrono>
#include <mutex>
#include <set>
#include <utility>

// The connection and its transactions: opening through the driver and the
// client's object interface, the open connections closed at exit, and the
// transactions this layer starts. Its statements run in Consultas.cpp, its
// typed rows are read in ConsultaTipada.cpp and PercorreTabela.cpp.

namespace qorva::db {

// The connection and this layer's current transaction as objects of the
// client, each with a reference of ours beyond the one the driver's detach,
// commit or rollback gives back, so that an object the driver has ended is
// never used once freed.
struct Conexao::Objetos {
    Firebird::IAttachment *conexao = nullptr;
    Firebird::ITransaction *transacao = nullptr;
    isc_tr_handle handle = 0; // the driver's handle of transacao
    std::string arquivo, parametros; // as the connection was opened
};

namespace {

// Text of the connect string; values with blanks or quotes are quoted.
std::string valorConexao(const std::string &s)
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

} // namespace

namespace {

// Open connections, for the exit handler. Never destroyed: it is read while
// the process ends.
std::mutex abertasMutex;
std::set<Conexao *> &abertas()
{
    static auto *s = new std::set<Conexao *>;
    return *s;
}

int aoEncerrarCliente(const int, const int, void *)
{
    clienteEncerrado = true;
    return 0;
}

std::mutex observadorMutex;
ObservadorConexao &observador()
{
    static ObservadorConexao o;
    return o;
}

// This layer's connection through the client's object interface, waiting at
// most limite seconds for a server when limite is above 0. A refusal is a
// ErroBanco: the file held by another process (emUso), or the engine's text,
// after a line saying that the server never answered when the wait ran out
// (the client words that as a refusal of its own).
Firebird::IAttachment *anexa(const std::string &arquivo, const QString &location, const QString &user,
                             const QString &password, int limite)
{
    avisaConexao(location);
    const std::string dpb = parametrosConexao(user, password, limite);
    EstadoObjetos estado;
    Firebird::IProvider *provedor = Firebird::fb_get_master_interface()->getDispatcher();
    const auto inicio = std::chrono::steady_clock::now();
    Firebird::IAttachment *conexao =
        provedor->attachDatabase(estado.ptr(), arquivo.c_str(), static_cast<unsigned>(dpb.size()),
                                 reinterpret_cast<const unsigned char *>(dpb.data()));
    provedor->release();
    if (!(estado->getState() & Firebird::IStatus::STATE_ERRORS))
        return conexao;
    const ISC_STATUS *status = estado->getErrors();
    const ErroBanco erro = erroDoStatus(status);
    if (emUsoNoStatus(status, kFimDoVetor))
        throw ErroBanco(mensagemBaseEmUso(location), erro.codigoSql(), erro.codigos(), true);
    if (const QString semResposta = linhaSemResposta(limite, std::chrono::steady_clock::now() - inicio);
        !semResposta.isEmpty())
        throw ErroBanco(semResposta + QLatin1Char('\n') + erro.mensagem(), erro.codigoSql(), erro.codigos());
    throw erro;
}

} // namespace

void defineObservadorConexao(ObservadorConexao o)
{
    std::lock_guard<std::mutex> trava(observadorMutex);
    observador() = std::move(o);
}

void avisaConexao(const QString &location)
{
    ObservadorConexao o;
    {
        std::lock_guard<std::mutex> trava(observadorMutex);
        o = observador();
    }
    if (o)
        o(location);
}

Conexao::Conexao() = default;

Conexao::~Conexao()
{
    try {
        fecha();
    } catch (...) {
    }
}

void Conexao::abre(const QString &location, const QString &user, const QString &password, int limiteEspera)
{
    fecha();
    motor::prepara();
    // The suite names its database files without regard to case (its
    // machines run Windows): a local file is found whatever its case here.
    // The client takes the file name in the system's own encoding (the one
    // file names use here) and converts it for the server; in Windows-1252 a
    // folder with an accent is refused on a UTF-8 system.
    const std::string arquivo = achaCaminhoSemCaixa(location).toLocal8Bit().toStdString();
    const std::string cs = "service=" + valorConexao(arquivo) + " user=" + valorConexao(paraWin1252Std(user)) +
                           " password=" + valorConexao(paraWin1252Std(password)) +
                           " charset=WIN1252 decimals_as_strings=1";
    Firebird::IAttachment *conexao = nullptr;
    try {
        // This layer's connection first: its refusal is the one the caller
        // reads, and an embedded database is set up once. The driver's own
        // connection then joins it and gives way to it.
        conexao = anexa(arquivo, location, user, password, limiteEspera);
        sessao_ = std::make_unique<soci::session>(soci::firebird, cs);
        entregaAoDriver(std::exchange(conexao, nullptr), arquivo, parametrosConexao(user, password, 0));
    } catch (const std::exception &e) {
        objetos_.reset();
        sessao_.reset();
        if (conexao) {
            EstadoObjetos estado;
            conexao->detach(estado.ptr());
            if (estado->getState() & Firebird::IStatus::STATE_ERRORS)
                conexao->release();
        }
        encerramento::aposUsoDoCliente(fechaConexoesAbertas);
        if (const auto *d = dynamic_cast<const ErroBanco *>(&e))
            throw *d;
        if (const auto *fb = dynamic_cast<const soci::firebird_soci_error *>(&e);
            fb && emUsoNoStatus(fb->status_.data(), fb->status_.size()))
            throw ErroBanco(mensagemBaseEmUso(location), static_cast<int>(isc_sqlcode(fb->status_.data())),
                          codigosDoStatus(fb->status_.data(), fb->status_.size()), true);
        relanca(e);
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
    local_ = location;
    nivelTransacao_ = 0;
}

void Conexao::fecha() { encerraSessao(false); }

void Conexao::encerraSessao(bool desfazendo)
{
    if (!sessao_)
        return;
    {
        std::lock_guard<std::mutex> trava(abertasMutex);
        abertas().erase(this);
    }
    const bool emTransacao = nivelTransacao_ > 0;
    nivelTransacao_ = 0;
    condenada_ = false;
    reservadas_.clear();
    if (clienteEncerrado || !sessao_->is_connected()) {
        // The client or the server dropped the connection: the driver's
        // clean-up would throw from its destructor. The handle is dead.
        (void)sessao_.release();
        (void)objetos_.release();
        return;
    }
    try {
        // The driver keeps a transaction open between statements and would
        // commit it from its destructor: it ends here, where a failure can
        // be caught.
        if (emTransacao || desfazendo)
            sessao_->rollback();
        else
            sessao_->commit();
        esqueceTransacao();
    } catch (...) {
        (void)sessao_.release();
        (void)objetos_.release();
        return;
    }
    // The driver's detach ends the connection; our own references go after it.
    sessao_.reset();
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
    std::vector<Conexao *> lista;
    {
        std::lock_guard<std::mutex> trava(abertasMutex);
        lista.assign(abertas().begin(), abertas().end());
    }
    for (Conexao *d : lista)
        d->encerraSessao(true);
}

bool Conexao::aberta() const { return sessao_ != nullptr; }

soci::session &Conexao::sessao()
{
    if (!sessao_)
        throw ErroBanco(QStringLiteral("Conexão com a base de dados não está aberta."));
    return *sessao_;
}

void Conexao::concluiComando()
{
    // The backend keeps a transaction open between statements; outside an
    // explicit transaction each statement is committed at once.
    if (nivelTransacao_ == 0 && sessao_) {
        try {
            sessao_->commit();
            esqueceTransacao();
        } catch (const std::exception &e) {
            relanca(e);
        }
    }
}

void Conexao::abandonaComando()
{
    // Outside an explicit transaction nothing of a failed statement may linger.
    if (nivelTransacao_ == 0 && sessao_) {
        try {
            sessao_->rollback();
            esqueceTransacao();
        } catch (...) {
        }
    }
}

void Conexao::entregaAoDriver(Firebird::IAttachment *conexao, const std::string &arquivo, const std::string &dpb)
{
    soci::firebird_session_backend &backend = backendDe(*sessao_);
    EstadoObjetos estado;
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    if (fb_get_database_handle(status, &handle, conexao)) {
        conexao->detach(estado.ptr());
        lancaStatus(status);
    }
    // The driver's own connection gives way: from here on its statements,
    // transactions and detach work on this one.
    isc_tr_handle &transacao = handleDoDriver(backend);
    if ((transacao && isc_commit_transaction(status, &transacao)) || isc_detach_database(status, &backend.dbhp_)) {
        conexao->detach(estado.ptr());
        lancaStatus(status);
    }
    transacao = 0;
    backend.dbhp_ = handle;
    conexao->addRef();
    objetos_ = std::make_unique<Objetos>();
    objetos_->conexao = conexao;
    objetos_->arquivo = arquivo;
    objetos_->parametros = dpb;
}

std::pair<std::string, std::string> Conexao::acessoLeitores() const
{
    if (!objetos_)
        throw ErroBanco(QStringLiteral("Conexão com a base de dados não está aberta."));
    return {objetos_->arquivo, objetos_->parametros};
}

void Conexao::esqueceTransacao()
{
    if (!objetos_ || !objetos_->transacao)
        return;
    if (sessao_ && handleDoDriver(backendDe(*sessao_)) == objetos_->handle)
        return;
    if (!clienteEncerrado)
        objetos_->transacao->release();
    objetos_->transacao = nullptr;
    objetos_->handle = 0;
}

// A transaction started through the connection's object, handed to the
// driver by its handle. A read-only snapshot, a write transaction reserving
// tables, or the server's default kind.
void Conexao::iniciaTransacao(bool leituraInstantanea, const QStringList &reservadas)
{
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    isc_tr_handle &doDriver = handleDoDriver(backendDe(sessao()));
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
        lancaStatus(status);
    }
    t->addRef();
    objetos_->transacao = t;
    objetos_->handle = h;
    doDriver = h;
}

void Conexao::garanteTransacao()
{
    esqueceTransacao();
    if (!(handleDoDriver(backendDe(sessao()))))
        iniciaTransacao(false);
}

soci::session &Conexao::sessaoEmTransacao()
{
    garanteTransacao();
    return *sessao_;
}

void Conexao::comeca(bool readOnlySnapshot, const QStringList &reservadas)
{
    // A transaction may already be running implicitly; start clean.
    try {
        sessao().commit();
        esqueceTransacao();
        iniciaTransacao(readOnlySnapshot, reservadas);
    } catch (const ErroBanco &e) {
        // Another writer kept the tables past the wait.
        if (!reservadas.isEmpty() && (e.codigoGds() == isc_lock_conflict || e.codigoGds() == isc_lock_timeout))
            throw ErroBanco(kReservaOcupada, e.codigoSql());
        throw;
    } catch (const std::exception &e) {
        relanca(e);
    }
    reservadas_ = reservadas;
}

void Conexao::confirma()
{
    reservadas_.clear();
    try {
        sessao().commit();
        esqueceTransacao();
    } catch (const std::exception &e) {
        relanca(e);
    }
}

void Conexao::desfaz()
{
    reservadas_.clear();
    try {
        sessao().rollback();
        esqueceTransacao();
    } catch (const std::exception &e) {
        relanca(e);
    }
}

void Conexao::leituraTipada(const LeituraObjetos &le, const std::function<void()> &encerra)
{
    soci::session &s = sessao();
    soci::firebird_session_backend &backend = backendDe(s);
    try {
        garanteTransacao();
        if (!objetos_->transacao || handleDoDriver(backend) != objetos_->handle)
            throw ErroBanco(QStringLiteral("Leitura tipada numa transação que esta conexão não iniciou."));
        le(objetos_->conexao, objetos_->transacao);
        encerra();
    } catch (const soci::soci_error &e) {
        encerra();
        abandonaComando();
        relanca(e);
    } catch (...) {
        // The caller's own failure (or a stop request) passes through unchanged.
        encerra();
        abandonaComando();
        throw;
    }
    concluiComando();
}

} // namespace qorva::db
