#include "Database.h"

#include "ClienteFirebird.h"
#include "Win1252.h"

#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Typed rows (LinhaTipada) read through the client's object interface, and the
// read-ahead of a statement's row images on a helper thread (percorre).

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

// A row image's size rounded up to a multiple of 8 (and at least 8): rows
// placed one after another at that step keep their values aligned.
std::size_t alinhada(std::size_t tamanho) { return (std::max<std::size_t>(tamanho, 8) + 7) & ~std::size_t(7); }

QDate dataIsc(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + 2400001); }

// A date as dd/MM/yyyy, its digits written here: the general formatting
// costs several times a whole row's other columns. Years 1 to 9999 come
// zero-filled to four digits, as the general formatting gives them; any
// other takes the general way.
QString textoData(const QDate &data)
{
    int ano = 0, mes = 0, dia = 0;
    data.getDate(&ano, &mes, &dia);
    if (ano < 1 || ano > 9999)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    const char16_t texto[10] = {char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10), u'/',
                                char16_t(u'0' + mes / 10), char16_t(u'0' + mes % 10), u'/',
                                char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10),
                                char16_t(u'0' + ano / 10 % 10), char16_t(u'0' + ano % 10)};
    return QString(reinterpret_cast<const QChar *>(texto), 10);
}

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
        // Decoded straight from the row's buffer, not from a copy of it.
        const std::string_view b = bytes(i);
        return fromWin1252(QByteArray::fromRawData(b.data(), static_cast<qsizetype>(b.size())));
    }
    case SQL_INT64:
        return c.escala == 0 ? QString::number(lido<long long>(d)) : QString::fromStdString(decimal(i).toString());
    case SQL_DOUBLE:
        return QString::number(lido<double>(d), 'g', 15);
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        return textoData(date(i));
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

namespace {

// Opens the blob id names, hands le its handle and closes it.
void comBlob(ISC_QUAD id, void *conexao, void *transacao, const std::function<void(isc_blob_handle *)> &le)
{
    ISC_STATUS_ARRAY status{};
    isc_blob_handle h = 0;
    if (isc_open_blob2(status, static_cast<isc_db_handle *>(conexao), static_cast<isc_tr_handle *>(transacao), &h,
                       &id, 0, nullptr))
        throwStatus(status);
    try {
        le(&h);
    } catch (...) {
        ISC_STATUS_ARRAY ignorado{};
        isc_close_blob(ignorado, &h);
        throw;
    }
    if (isc_close_blob(status, &h))
        throwStatus(status);
}

} // namespace

QByteArray LinhaTipada::blob(int i) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return {};
    if (c.tipo != SQL_BLOB)
        throw DbError(QStringLiteral("Campo %1 não é blob").arg(c.nome));
    // The size first, so the bytes land once in a buffer of their own size.
    QByteArray bytes;
    comBlob(lido<ISC_QUAD>(imagem_ + c.dados), conexao_, transacao_, [&](isc_blob_handle *h) {
        ISC_STATUS_ARRAY status{};
        const char pedido[] = {isc_info_blob_total_length};
        char resposta[32] = {};
        if (isc_blob_info(status, h, sizeof pedido, pedido, sizeof resposta, resposta))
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
            const ISC_STATUS r = isc_get_segment(status, h, &segmento, pede, bytes.data() + lidos);
            lidos += segmento;
            if (r == isc_segstr_eof)
                break;
            if (r && r != isc_segment)
                throwStatus(status);
        }
        bytes.resize(lidos);
    });
    return bytes;
}

void LinhaTipada::blob(int i, const std::function<void(QByteArrayView)> &parte) const
{
    if (isNull(i))
        return;
    // Every byte handed on is one the blob wrote: the room is not cleared
    // first (a run reads thousands of documents).
    const auto segmento = std::make_unique_for_overwrite<char[]>(kSegmentoBlob);
    blob(i, [&] { return segmento.get(); }, parte);
}

void LinhaTipada::blob(int i, const std::function<char *()> &espaco,
                       const std::function<void(QByteArrayView)> &parte) const
{
    const Coluna &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (isNull(i))
        return;
    if (c.tipo != SQL_BLOB)
        throw DbError(QStringLiteral("Campo %1 não é blob").arg(c.nome));
    comBlob(lido<ISC_QUAD>(imagem_ + c.dados), conexao_, transacao_, [&](isc_blob_handle *h) {
        ISC_STATUS_ARRAY status{};
        for (;;) {
            char *sala = espaco();
            unsigned short lidos = 0;
            const ISC_STATUS r = isc_get_segment(status, h, &lidos, kSegmentoBlob, sala);
            if (r == isc_segstr_eof)
                break;
            if (r && r != isc_segment)
                throwStatus(status);
            if (lidos > 0)
                parte(QByteArrayView(sala, lidos));
        }
    });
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

    // Each fetch places up to porBusca rows, one after another, and may
    // write folga bytes beyond the last of them; fewer than porBusca means
    // the end. linhasPorLote is a multiple of porBusca.
    LeituraAntecipada(std::size_t tamanhoLinha, std::size_t linhasPorLote, std::size_t porBusca, std::size_t folga)
        : tamanhoLinha_(tamanhoLinha), linhasPorLote_(linhasPorLote), porBusca_(porBusca)
    {
        lotes_[0].dados.assign(tamanhoLinha * linhasPorLote + folga, 0);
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

    // Fills the first batch with busca(destino) on this thread, the rows read
    // straight into their places in the batch (busca answers how many it
    // placed); a longer statement goes on in the helper thread.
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
        const FlagsLimpos flags;
        l.linhas = 0;
        try {
            while (l.linhas < linhasPorLote_) {
                if (parar_.load(std::memory_order_relaxed))
                    return true;
                const std::size_t lidas = busca(l.dados.data() + l.linhas * tamanhoLinha_);
                l.linhas += lidas;
                if (lidas < porBusca_)
                    return true;
            }
        } catch (...) {
            erro = std::current_exception();
            return true;
        }
        return false;
    }

    const std::size_t tamanhoLinha_, linhasPorLote_, porBusca_;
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
    Objeto<Firebird::IStatement> comando;
    Objeto<Firebird::IResultSet> cursor;
    const auto le = [&](void *t) {
        auto *transacao = static_cast<Firebird::ITransaction *>(t);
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
        const std::size_t mensagem = formato->getMessageLength(estado.ptr());
        estado.verifica();
        ParametrosMensagem parametros;
        if (!sql.values().empty())
            parametros.liga(comando.p, sql.values());
        cursor.p = comando->openCursor(estado.ptr(), transacao, parametros.formato.p,
                                       parametros.mensagem.empty() ? nullptr : parametros.mensagem.data(),
                                       formato.p, 0);
        estado.verifica();
        EstadoObjetos estadoBusca;
        entregaLinhas(
            {alinhada(mensagem), 1, 0},
            [&](char *destino) -> std::size_t {
                const int r = cursor->fetchNext(estadoBusca.ptr(), destino);
                if (r == Firebird::IStatus::RESULT_OK)
                    return 1;
                if (r == Firebird::IStatus::RESULT_NO_DATA)
                    return 0;
                estadoBusca.verifica();
                return 0;
            },
            colunas, fn);
    };
    // Both end before the connection's transaction may.
    leituraTipada(le, [&] {
        termina(cursor, [](Firebird::IResultSet *c, Firebird::CheckStatusWrapper *e) { c->close(e); });
        termina(comando, [](Firebird::IStatement *c, Firebird::CheckStatusWrapper *e) { c->free(e); });
    });
}

void Database::leituraTipada(const std::function<void(void *)> &le, const std::function<void()> &encerra)
{
    soci::session &s = session();
    soci::firebird_session_backend &backend = backendDe(s);
    try {
        garanteTransacao();
        if (!objetos_->transacao || handleDoDriver(backend) != objetos_->handle)
            throw DbError(QStringLiteral("Leitura tipada numa transação que esta conexão não iniciou."));
        le(objetos_->transacao);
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

void Database::entregaLinhas(const FormaBusca &forma, const std::function<std::size_t(char *)> &busca,
                             const std::vector<LinhaTipada::Coluna> &colunas,
                             const std::function<void(const LinhaTipada &)> &fn)
{
    soci::firebird_session_backend &backend = backendDe(session());
    // Read on this thread first and then on the helper, never on both at once.
    // About 256 KB a batch: a short statement never starts the helper.
    const std::size_t linhas = std::clamp<std::size_t>((256 * 1024) / forma.tamanhoLinha, 64, 4096);
    LeituraAntecipada leitura(forma.tamanhoLinha, (linhas + forma.porBusca - 1) / forma.porBusca * forma.porBusca,
                              forma.porBusca, forma.folga);
    leitura.comeca(busca);
    LinhaTipada linha;
    linha.colunas_ = &colunas;
    linha.conexao_ = &backend.dbhp_;
    linha.transacao_ = &handleDoDriver(backend);
    leitura.entrega([&](const char *l) {
        linha.imagem_ = l;
        fn(linha);
    });
}

namespace {

// A request in the engine's own language (BLR) that reads a table as
// LeituraTabela asks. Each message it sends holds up to kLinhasPorMensagem
// rows, each in a slot laid out as one row image (each column's value and
// null flag, at the alignment the engine gives its type, padded to a
// multiple of 8), and after the slots the count of rows in it: a message
// costs the client as much as a row did, and fewer rows than its slots mean
// the end.
class RequisicaoTabela {
public:
    std::vector<unsigned char> blr;
    std::size_t tamanhoLinha = 0; // the slot's step
    unsigned linhas = 1;          // slots a message
    std::vector<unsigned char> entrada; // the values of the filter, 64-bit integers

    void byte(unsigned v) { blr.push_back(static_cast<unsigned char>(v)); }
    void curto(unsigned v)
    {
        byte(v & 0xff);
        byte((v >> 8) & 0xff);
    }
    void longo(std::uint32_t v)
    {
        curto(v & 0xffff);
        curto(v >> 16);
    }
    void nome(const std::string &n)
    {
        byte(static_cast<unsigned>(n.size()));
        blr.insert(blr.end(), n.begin(), n.end());
    }
    void campo(const std::string &n)
    {
        byte(blr_field);
        byte(0);
        nome(n);
    }
    void literal(unsigned v)
    {
        byte(blr_literal);
        byte(blr_long);
        byte(0);
        longo(v);
    }
    // The request's one variable: the slot the next row goes to.
    void contador()
    {
        byte(blr_variable);
        curto(0);
    }
    std::size_t mensagem() const { return tamanhoLinha * linhas + sizeof(std::int32_t); }
    std::size_t onde(unsigned slot) const { return tamanhoLinha * slot; }
};

// Where each value lands in a row image, aligned as the engine aligns its type.
struct Disposicao {
    std::size_t tamanho = 0;
    std::size_t alinha(std::size_t alinhamento, std::size_t bytes)
    {
        tamanho = (tamanho + alinhamento - 1) / alinhamento * alinhamento;
        const std::size_t onde = tamanho;
        tamanho += bytes;
        return onde;
    }
};

// A name the program gives: letters, digits, "_" and "$", so that it goes
// into the request and the statement that describes the columns as it is.
std::string identificador(const QString &nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9_$]{0,62}$"));
    if (!valido.match(nome).hasMatch())
        throw DbError(QStringLiteral("Nome inválido numa leitura de tabela: %1").arg(nome));
    return nome.toStdString();
}

} // namespace

void Database::percorreTabela(const LeituraTabela &leitura, const std::function<void(const LinhaTipada &)> &fn)
{
    if (!leitura.filtro.isEmpty() && leitura.valores.empty())
        return;
    const std::string tabela = identificador(leitura.tabela);
    const std::string ordem = leitura.ordem.isEmpty() ? std::string() : identificador(leitura.ordem);
    const std::string filtro = leitura.filtro.isEmpty() ? std::string() : identificador(leitura.filtro);
    std::vector<std::string> nomes;
    for (const QString &c : leitura.colunas)
        nomes.push_back(identificador(c));
    if (nomes.empty())
        throw DbError(QStringLiteral("Leitura de tabela sem colunas."));

    Objeto<Firebird::IRequest> requisicao;
    const auto le = [&](void *t) {
        auto *transacao = static_cast<Firebird::ITransaction *>(t);
        EstadoObjetos estado;

        // The columns' types as a statement of the same columns describes
        // them, so that each comes as percorre would give it.
        std::string lista;
        for (const std::string &n : nomes)
            lista += (lista.empty() ? "" : ", ") + n;
        const std::string descricao = "select " + lista + " from " + tabela;
        Objeto<Firebird::IStatement> comando(objetos_->conexao->prepare(
            estado.ptr(), transacao, static_cast<unsigned>(descricao.size()), descricao.c_str(), SQL_DIALECT_V6,
            Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        estado.verifica();
        Objeto<Firebird::IMessageMetadata> descrito(comando->getOutputMetadata(estado.ptr()));
        estado.verifica();

        // One row's image: its columns' descriptions in the message and where
        // each value and null flag lies.
        const unsigned n = static_cast<unsigned>(nomes.size());
        std::vector<LinhaTipada::Coluna> colunas(n);
        std::vector<unsigned char> descricaoLinha;
        const auto descreve = [&](std::initializer_list<unsigned> bytes) {
            descricaoLinha.insert(descricaoLinha.end(), bytes.begin(), bytes.end());
        };
        Disposicao linha;
        for (unsigned i = 0; i < n; ++i) {
            LinhaTipada::Coluna &c = colunas[i];
            c.nome = QString::fromStdString(nomes[i]);
            const unsigned tipo = descrito->getType(estado.ptr(), i);
            const unsigned tamanho = descrito->getLength(estado.ptr(), i);
            const int escala = descrito->getScale(estado.ptr(), i);
            const unsigned charset = descrito->getCharSet(estado.ptr(), i);
            estado.verifica();
            switch (tipo) {
            case SQL_TEXT:
            case SQL_VARYING:
                c.tipo = static_cast<short>(tipo);
                c.tamanho = tamanho;
                descreve({tipo == SQL_TEXT ? blr_text2 : blr_varying2, charset & 0xff, charset >> 8, tamanho & 0xff,
                          tamanho >> 8});
                c.dados = tipo == SQL_TEXT ? linha.alinha(1, tamanho) : linha.alinha(2, tamanho + 2);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                c.tipo = SQL_INT64;
                c.escala = static_cast<short>(escala);
                descreve({blr_int64,
                          static_cast<unsigned>(static_cast<unsigned char>(static_cast<signed char>(escala)))});
                c.dados = linha.alinha(8, 8);
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.tipo = SQL_DOUBLE;
                descreve({blr_double});
                c.dados = linha.alinha(8, 8);
                break;
            case SQL_TYPE_DATE:
                c.tipo = SQL_TYPE_DATE;
                descreve({blr_sql_date});
                c.dados = linha.alinha(4, 4);
                break;
            case SQL_TIMESTAMP:
                c.tipo = SQL_TIMESTAMP;
                descreve({blr_timestamp});
                c.dados = linha.alinha(4, 8);
                break;
            default:
                throw DbError(QStringLiteral("Tipo de coluna não lido nesta leitura: %1").arg(c.nome));
            }
            descreve({blr_short, 0});
            c.indicador = linha.alinha(2, 2);
        }
        // The statement only described the columns.
        termina(comando, [](Firebird::IStatement *c, Firebird::CheckStatusWrapper *e) { c->free(e); });

        RequisicaoTabela r;
        r.tamanhoLinha = alinhada(linha.tamanho);
        // A text of no character set fills the slot up to the next one's start.
        const unsigned enchimento = static_cast<unsigned>(r.tamanhoLinha - linha.tamanho);
        if (enchimento > 0)
            descreve({blr_text, enchimento, 0});
        const unsigned camposLinha = 2 * n + (enchimento > 0 ? 1 : 0);
        // As many slots as keep the message, its fields and the request well
        // within the engine's limits.
        const std::size_t blrLinha = [&] {
            std::size_t b = 16;
            for (const std::string &nome : nomes)
                b += 10 + nome.size();
            return b;
        }();
        r.linhas = static_cast<unsigned>(
            std::max<std::size_t>(std::min({std::size_t(kLinhasPorMensagem), (32 * 1024) / r.tamanhoLinha,
                                            std::size_t(16000) / camposLinha, (48 * 1024) / blrLinha}),
                                  1));
        const unsigned campoContagem = r.linhas * camposLinha;

        r.byte(blr_version5);
        r.byte(blr_begin);
        r.byte(blr_message);
        r.byte(0);
        r.curto(campoContagem + 1);
        for (unsigned k = 0; k < r.linhas; ++k)
            r.blr.insert(r.blr.end(), descricaoLinha.begin(), descricaoLinha.end());
        r.byte(blr_long);
        r.byte(0);
        if (!filtro.empty()) {
            r.byte(blr_message);
            r.byte(1);
            r.curto(static_cast<unsigned>(leitura.valores.size()));
            for (qint64 v : leitura.valores) {
                r.byte(blr_int64);
                r.byte(0);
                const long long x = v;
                const std::size_t onde = r.entrada.size();
                r.entrada.resize(onde + sizeof x);
                std::memcpy(r.entrada.data() + onde, &x, sizeof x);
            }
            r.byte(blr_receive);
            r.byte(1);
        }
        r.byte(blr_begin);
        r.byte(blr_dcl_variable);
        r.curto(0);
        r.byte(blr_long);
        r.byte(0);
        const auto poeContador = [&](unsigned valor) {
            r.byte(blr_assignment);
            r.literal(valor);
            r.contador();
        };
        // The count of rows in the message, and the message sent.
        const auto envia = [&](const std::function<void()> &contagem) {
            r.byte(blr_send);
            r.byte(0);
            r.byte(blr_assignment);
            contagem();
            r.byte(blr_parameter);
            r.byte(0);
            r.curto(campoContagem);
        };
        poeContador(0);
        // for each row of the table [where ordem is not null] [and filtro is
        // one of the values] [in ordem's order]: the row into the slot the
        // counter names, and the message sent once its slots are full
        r.byte(blr_for);
        r.byte(blr_rse);
        r.byte(1);
        r.byte(blr_relation);
        r.nome(tabela);
        r.byte(0);
        if (!ordem.empty() || !filtro.empty())
            r.byte(blr_boolean);
        if (!ordem.empty() && !filtro.empty())
            r.byte(blr_and);
        if (!ordem.empty()) {
            r.byte(blr_not);
            r.byte(blr_missing);
            r.campo(ordem);
        }
        for (std::size_t k = 0; !filtro.empty() && k < leitura.valores.size(); ++k) {
            if (k + 1 < leitura.valores.size())
                r.byte(blr_or);
            r.byte(blr_eql);
            r.campo(filtro);
            r.byte(blr_parameter);
            r.byte(1);
            r.curto(static_cast<unsigned>(k));
        }
        if (!ordem.empty()) {
            r.byte(blr_sort);
            r.byte(1);
            r.byte(blr_ascending);
            r.campo(ordem);
        }
        r.byte(blr_end);
        // The slot found by halving the counter's range: log2(linhas) tests a row.
        const std::function<void(unsigned, unsigned)> vagas = [&](unsigned de, unsigned ate) {
            if (ate - de > 1) {
                const unsigned meio = (de + ate) / 2;
                r.byte(blr_if);
                r.byte(blr_lss);
                r.contador();
                r.literal(meio);
                vagas(de, meio);
                vagas(meio, ate);
                return;
            }
            r.byte(blr_begin);
            for (unsigned i = 0; i < n; ++i) {
                r.byte(blr_assignment);
                r.campo(nomes[i]);
                r.byte(blr_parameter2);
                r.byte(0);
                r.curto(de * camposLinha + 2 * i);
                r.curto(de * camposLinha + 2 * i + 1);
            }
            if (de + 1 < r.linhas) {
                poeContador(de + 1);
            } else {
                envia([&] { r.literal(r.linhas); });
                poeContador(0);
            }
            r.byte(blr_end);
        };
        vagas(0, r.linhas);
        // and at the end the rows of the last slots filled, none when the
        // last message was full
        envia([&] { r.contador(); });
        r.byte(blr_end);
        r.byte(blr_end);
        r.byte(blr_eoc);

        requisicao.p = objetos_->conexao->compileRequest(estado.ptr(), static_cast<unsigned>(r.blr.size()),
                                                         r.blr.data());
        estado.verifica();
        if (filtro.empty())
            requisicao->start(estado.ptr(), transacao, 0);
        else
            requisicao->startAndSend(estado.ptr(), transacao, 0, 1, static_cast<unsigned>(r.entrada.size()),
                                     r.entrada.data());
        estado.verifica();
        const auto mensagem = static_cast<unsigned>(r.mensagem());
        const std::size_t contagem = r.onde(r.linhas);
        EstadoObjetos estadoBusca;
        // Each message straight into the batch, its slots as its rows; its
        // count lands after them, where the next message's first row goes.
        entregaLinhas(
            {r.tamanhoLinha, r.linhas, mensagem - contagem},
            [&](char *destino) -> std::size_t {
                requisicao->receive(estadoBusca.ptr(), 0, 0, mensagem, reinterpret_cast<unsigned char *>(destino));
                estadoBusca.verifica();
                const auto lidas = lido<std::int32_t>(destino + contagem);
                if (lidas < 0 || static_cast<unsigned>(lidas) > r.linhas)
                    throw DbError(QStringLiteral("Leitura de tabela: mensagem de %1 linhas.").arg(lidas));
                return static_cast<std::size_t>(lidas);
            },
            colunas, fn);
    };
    leituraTipada(le, [&] {
        // A request stopped before its end is unwound before it is freed.
        if (requisicao.p && !clienteEncerrado) {
            EstadoObjetos ignorado;
            requisicao->unwind(ignorado.ptr(), 0);
        }
        termina(requisicao, [](Firebird::IRequest *r, Firebird::CheckStatusWrapper *e) { r->free(e); });
    });
}

} // namespace qorva::db
