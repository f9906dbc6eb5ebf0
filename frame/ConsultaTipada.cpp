/*
 * Runs a query through the Firebird client's object interface and hands its rows to a callback as
 * typed columns. percorre prepares the statement, descreveColunas settles the layout of the output
 * message, and ParametrosMensagem turns the values into an input message before the cursor opens.
 * LeituraAntecipada then pulls rows through a fetch callback and feeds the caller's function, with
 * a LeitorDocumentos beside it when blob columns are wanted ahead. Statement and cursor belong to
 * percorre itself, so the closing step given to leituraTipada can still reach them after the
 * reading step has returned.
 */
#include "Conexao.h"

#include "ClienteFirebird.h"
#include "ColunaTipada.h"
#include "ErroBanco.h"
#include "LeituraAntecipada.h"
#include "LeituraDocumentos.h"
#include "TextoRecusado.h"
#include "Win1252.h"

#include <algorithm>
#include <cstring>

// A statement's typed rows (Conexao::percorre) read through the client's
// object interface, its values bound as a message of that interface.

namespace qorva::db {

namespace {

// Firebird counts days from 17 November 1858, whose Julian day is 2400001, so that day gives 0.
// For 1 January 1970 the Julian day 2440588 gives 40587.
ISC_DATE iscData(const QDate &d) { return static_cast<ISC_DATE>(d.toJulianDay() - 2400001); }

// Firebird times count ten-thousandths of a second, hence ten per millisecond: one second past
// midnight is 1000 ms and gives 10000.
ISC_TIME iscHora(const QTime &t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10; }

// The values of the statement's marks as a message of the object interface,
// each in the kind it came in (the server converts it to the mark's own
// type): text as varying text in the mark's character set (none for a mark
// of another type), integers, reals, dates and moments as themselves.
struct ParametrosMensagem {
    // Layout of the bytes in mensagem. liga sets it before escreve runs, because escreve takes the
    // size and every offset from it.
    Objeto<Firebird::IMessageMetadata> formato;
    std::vector<unsigned char> mensagem;

    // The server's refusal of a text for its mark, in Portuguese before the
    // statement runs.
    static void confereTexto(Firebird::IMessageMetadata *descrito, unsigned i, unsigned tipo, unsigned charset,
                             const std::string &texto)
    {
        EstadoObjetos estado;
        // The described length is in bytes while the refusal is judged in characters, so it is
        // divided by the widest character of the set: a VARCHAR(10) in UTF8 is described as 40
        // bytes, and 40 / 4 gives back 10.
        const unsigned bytes = descrito->getLength(estado.ptr(), i);
        estado.verifica();
        const unsigned porCaractere = charset == 4 ? 4 : charset == 3 ? 3 : 1; // UTF8, UNICODE_FSS
        if (const auto recusa = textoRecusado(tipo, bytes / porCaractere, texto, Leitor::Servidor))
            throw ErroBanco(*recusa);
    }

    // Works in two passes over the values: the first declares a type and length for each mark in
    // the builder, the second (escreve) fills the buffer. They cannot be merged, since offsets
    // exist only once the builder has produced the finished layout. Both passes must treat the
    // kinds of Valor alike, or the bytes written would not match the type declared.
    void liga(Firebird::IStatement *comando, const Valores &valores)
    {
        EstadoObjetos estado;
        Objeto<Firebird::IMessageMetadata> descrito(comando->getInputMetadata(estado.ptr()));
        estado.verifica();
        const unsigned n = descrito->getCount(estado.ptr());
        estado.verifica();
        // Checked before the loop because valores is indexed by the mark's number.
        if (n != valores.size())
            throw ErroBanco(QStringLiteral("O comando tem %1 marcas e recebeu %2 valores.").arg(n).arg(valores.size()));
        Objeto<Firebird::IMetadataBuilder> construtor(descrito->getBuilder(estado.ptr()));
        estado.verifica();
        // Converted texts are kept between the passes, so the length declared for a mark is the
        // length of the very bytes copied later.
        std::vector<std::string> textos(n);
        for (unsigned i = 0; i < n; ++i) {
            const Valor &v = valores[i];
            const unsigned tipo = descrito->getType(estado.ptr(), i);
            const bool texto = tipo == SQL_TEXT || tipo == SQL_VARYING;
            const unsigned charset = texto ? descrito->getCharSet(estado.ptr(), i) : 0;
            estado.verifica();
            // The builder starts from the mark's own description, so subtype and scale have to be
            // cleared along with the type. If a NUMERIC(9,2) mark kept its scale of -2, a bound
            // integer 5 would be taken as 0.05 instead of 5.
            auto define = [&](unsigned t, unsigned tamanho, unsigned cs) {
                construtor->setType(estado.ptr(), i, t);
                construtor->setLength(estado.ptr(), i, tamanho);
                construtor->setCharSet(estado.ptr(), i, cs);
                construtor->setSubType(estado.ptr(), i, 0);
                construtor->setScale(estado.ptr(), i, 0);
                estado.verifica();
            };
            if (std::holds_alternative<Nulo>(v)) {
                // A null still needs a slot in the message. One byte of varying text is enough,
                // since escreve leaves the data at zero and marks the null flag.
                define(SQL_VARYING, 1, charset);
            } else if (const auto *t = std::get_if<QString>(&v)) {
                textos[i] = paraWin1252Std(*t);
                confereTexto(descrito.p, i, tipo, charset, textos[i]);
            } else if (const auto *d = std::get_if<Decimal>(&v)) {
                // Decimals travel as text, which keeps their digits exact where a double could
                // round them.
                textos[i] = d->emTexto();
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
                throw ErroBanco(QStringLiteral("Parâmetro %1: bytes não são ligados nesta leitura.").arg(i + 1));
            }
            if (std::holds_alternative<QString>(v) || std::holds_alternative<Decimal>(v)) {
                // The limit leaves room for the two length bytes in front of varying text (32765 +
                // 2 = 32767), and it also keeps the cast to unsigned short in escreve from cutting
                // a length.
                if (textos[i].size() > 32765)
                    throw ErroBanco(QStringLiteral("Parâmetro %1: texto longo demais.").arg(i + 1));
                // An empty text is declared one byte long, though the length written in the
                // message stays 0, so it arrives as an empty text and not as null.
                define(SQL_VARYING, static_cast<unsigned>(std::max<std::size_t>(textos[i].size(), 1)), charset);
            }
        }
        formato.p = construtor->getMetadata(estado.ptr());
        estado.verifica();
        escreve(valores, textos);
    }

    // The values into the message of formato, texts as textos holds them.
    void escreve(const Valores &valores, const std::vector<std::string> &textos)
    {
        EstadoObjetos estado;
        // Zero filling gives a defined content to the bytes that no value writes, such as the data
        // of a null or the gaps between fields.
        mensagem.assign(formato->getMessageLength(estado.ptr()), 0);
        estado.verifica();
        for (unsigned i = 0; i < valores.size(); ++i) {
            const Valor &v = valores[i];
            unsigned char *dados = mensagem.data() + formato->getOffset(estado.ptr(), i);
            short nulo = 0;
            if (std::holds_alternative<Nulo>(v)) {
                nulo = -1;
            } else if (std::holds_alternative<QString>(v) || std::holds_alternative<Decimal>(v)) {
                // Varying text is laid out as a two-byte length followed by the bytes, without a
                // terminator: "abc" takes 2 + 3 bytes.
                const auto tamanho = static_cast<unsigned short>(textos[i].size());
                std::memcpy(dados, &tamanho, sizeof tamanho);
                std::memcpy(dados + sizeof tamanho, textos[i].data(), tamanho);
            } else if (const auto *inteiro = std::get_if<qint64>(&v)) {
                const long long x = *inteiro;
                std::memcpy(dados, &x, sizeof x);
            } else if (const auto *real = std::get_if<double>(&v)) {
                std::memcpy(dados, real, sizeof(double));
            } else if (const auto *data = std::get_if<QDate>(&v)) {
                // An invalid QDate is sent as null with a zero date beneath it. The QDateTime
                // branch below follows the same rule.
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
            // The flag is written for non-null values too: 0 means a value is present, -1 means
            // null.
            std::memcpy(mensagem.data() + formato->getNullOffset(estado.ptr(), i), &nulo, sizeof nulo);
            estado.verifica();
        }
    }
};

// The columns as the program reads them: integers to 64 bits (their scale
// kept), floating to double; each column's null flag and value at the
// offsets of the message the client writes, whose format goes to formato.
std::vector<ColunaTipada> descreveColunas(Firebird::IStatement *comando, Objeto<Firebird::IMessageMetadata> &formato)
{
    EstadoObjetos estado;
    Objeto<Firebird::IMessageMetadata> descrito(comando->getOutputMetadata(estado.ptr()));
    estado.verifica();
    const unsigned n = descrito->getCount(estado.ptr());
    estado.verifica();
    Objeto<Firebird::IMetadataBuilder> construtor(descrito->getBuilder(estado.ptr()));
    estado.verifica();
    std::vector<ColunaTipada> colunas(n);
    for (unsigned i = 0; i < n; ++i) {
        ColunaTipada &c = colunas[i];
        // Upper case gives the columns the same form of name that the rows of Conexao::varre
        // carry.
        c.nome = deWin1252(std::string(descrito->getAlias(estado.ptr(), i))).toUpper();
        // The scale stays with the column because the integer is delivered unscaled: 12.34 in a
        // NUMERIC(9,2) arrives as 1234 with scale -2.
        c.escala = static_cast<short>(descrito->getScale(estado.ptr(), i));
        const unsigned tipo = descrito->getType(estado.ptr(), i);
        estado.verifica();
        switch (tipo) {
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_TYPE_DATE:
        case SQL_TIMESTAMP:
        case SQL_BLOB:
            // These kinds keep the type and length the server described, so the builder is left
            // untouched.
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
            // A floating value already includes its fraction, so a scale kept here would shift it
            // a second time.
            c.escala = 0;
            construtor->setType(estado.ptr(), i, SQL_DOUBLE);
            construtor->setLength(estado.ptr(), i, sizeof(double));
            construtor->setScale(estado.ptr(), i, 0);
            break;
        default:
            // A column kind outside the cases above, TIME among them, refuses the whole statement
            // before a cursor is opened.
            throw ErroBanco(QStringLiteral("Tipo de coluna não lido nesta leitura: %1").arg(c.nome));
        }
        estado.verifica();
    }
    formato.p = construtor->getMetadata(estado.ptr());
    estado.verifica();
    for (unsigned i = 0; i < n; ++i) {
        ColunaTipada &c = colunas[i];
        // Offsets are read from the finished layout and not from descrito, since widening a
        // column, say a SMALLINT from 2 to 8 bytes, moves the fields after it.
        c.indicador = formato->getNullOffset(estado.ptr(), i);
        c.dados = formato->getOffset(estado.ptr(), i);
        c.tamanho = formato->getLength(estado.ptr(), i);
        estado.verifica();
    }
    return colunas;
}

// A database reached through a server ("host:path", "host/port:path",
// "\\host\path"), not a file opened here (a path, or "C:\path").
bool viaServidor(const std::string &arquivo)
{
    const std::size_t doisPontos = arquivo.find(':');
    // The colon of a drive letter stands at index 1, so "C:\path" is a local file, while in
    // "host:path" it stands at index 4 and means a server. A path beginning with two backslashes
    // counts as a server even without a colon.
    return (doisPontos != std::string::npos && doisPontos > 1) || arquivo.rfind("\\\\", 0) == 0;
}

} // namespace

void Conexao::percorre(const Sql &sql, const std::function<void(const LinhaTipada &)> &fn)
{
    percorre(sql, DocumentosAdiante{}, fn);
}

void Conexao::percorre(const Sql &sql, const DocumentosAdiante &adiante,
                        const std::function<void(const LinhaTipada &)> &fn)
{
    // Declared outside the lambda because they must outlive it: the closing lambda at the end
    // works on the same two objects.
    Objeto<Firebird::IStatement> comando;
    Objeto<Firebird::IResultSet> cursor;
    const auto le = [&](Firebird::IAttachment *conexao, Firebird::ITransaction *transacao) {
        EstadoObjetos estado;
        const std::string texto = paraWin1252Std(sql.texto());
        comando.p = conexao->prepare(estado.ptr(), transacao, static_cast<unsigned>(texto.size()), texto.c_str(),
                                     SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        estado.verifica();
        Objeto<Firebird::IMessageMetadata> formato;
        const std::vector<ColunaTipada> colunas = descreveColunas(comando.p, formato);
        const std::size_t mensagem = formato->getMessageLength(estado.ptr());
        estado.verifica();
        ParametrosMensagem parametros;
        // Without values the parameter buffer stays empty, and openCursor is then given a null
        // pointer for it.
        if (!sql.valores().empty())
            parametros.liga(comando.p, sql.valores());
        cursor.p = comando->openCursor(estado.ptr(), transacao, parametros.formato.p,
                                       parametros.mensagem.empty() ? nullptr : parametros.mensagem.data(),
                                       formato.p, 0);
        estado.verifica();
        // Column numbers count from 0 here and from 1 in the message shown to the user. The check
        // comes before the readers are made, so a wrong column costs no extra connections.
        for (int c : adiante.colunas)
            if (c < 0 || static_cast<std::size_t>(c) >= colunas.size() ||
                colunas[static_cast<std::size_t>(c)].tipo != SQL_BLOB)
                throw ErroBanco(QStringLiteral("A coluna %1 do comando não é um documento (blob).").arg(c + 1));
        // Made once the statement's transaction reads: the documents' ids
        // stay alive in it until the readers end, before it may.
        std::unique_ptr<LeitorDocumentos> documentos;
        if (!adiante.colunas.empty()) {
            auto acesso = acessoLeitores();
            // A number given by the caller wins. Otherwise a database behind a server gets
            // kConexoesDocumentos connections and a local file gets none; with 0 no reader is made
            // and documentos stays null. This has to be worked out before acesso.first is moved
            // from below.
            const std::size_t conexoes =
                adiante.conexoes.value_or(viaServidor(acesso.first) ? kConexoesDocumentos : std::size_t{0});
            if (conexoes > 0)
                documentos = std::make_unique<LeitorDocumentos>(
                    LeitorDocumentos::Acesso{std::move(acesso.first), std::move(acesso.second)}, adiante.colunas,
                    conexoes);
        }
        EstadoObjetos estadoBusca;
        LeituraAntecipada::entrega(
            sessao(), {alinhada(mensagem), 1, 0},
            [&](char *destino) -> std::size_t {
                // One row per call: 1 says that destino was filled, 0 that the rows have ended.
                // Any other result goes to verifica, which raises the error recorded in
                // estadoBusca.
                const int r = cursor->fetchNext(estadoBusca.ptr(), destino);
                if (r == Firebird::IStatus::RESULT_OK)
                    return 1;
                if (r == Firebird::IStatus::RESULT_NO_DATA)
                    return 0;
                estadoBusca.verifica();
                return 0;
            },
            colunas, fn, documentos.get(), adiante.colunas);
    };
    // Both end before the connection's transaction may.
    leituraTipada(le, [&] {
        // The cursor is closed before the statement that opened it is freed.
        termina(cursor, [](Firebird::IResultSet *c, Firebird::CheckStatusWrapper *e) { c->close(e); });
        termina(comando, [](Firebird::IStatement *c, Firebird::CheckStatusWrapper *e) { c->free(e); });
    });
}

} // namespace qorva::db
