/*
 * Converts the columns of one row image on request. Each accessor finds the column's description,
 * tests its null indicator and reads the value at the column's offset, giving an empty or zero
 * result for null. The conversions lean on each other: texto uses bytes, decimal and data, while
 * inteiro and decimal parse text columns through texto. Blobs come from the read-ahead documents
 * when those have them, otherwise through the statement's own connection and transaction.
 */
#include "LinhaTipada.h"

#include "ClienteFirebird.h"
#include "ColunaTipada.h"
#include "ErroBanco.h"
#include "LeituraDocumentos.h"
#include "Win1252.h"

#include <memory>

// The columns of a typed row, converted only when asked for, and its blobs
// read straight from the database.

namespace qorva::db {

namespace {

// Day 0 is 17 November 1858, Julian day 2400001; day 40587 gives 2440588, which is 1 January 1970.
QDate dataIsc(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + 2400001); }

// A date as dd/MM/yyyy, its digits written here: the general formatting
// costs several times a whole row's other columns. Years 1 to 9999 come
// zero-filled to four digits, as the general formatting gives them; any
// other takes the general way.
QString textoData(const QDate &data)
{
    // An invalid date leaves the year at 0 and so takes the general way, which gives an empty
    // string.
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

} // namespace

int LinhaTipada::colunas() const { return static_cast<int>(colunas_->size()); }

bool LinhaTipada::nulo(int i) const
{
    return lido<short>(imagem_ + (*colunas_)[static_cast<std::size_t>(i)].indicador) < 0;
}

std::string_view LinhaTipada::bytes(int i) const
{
    const ColunaTipada &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (nulo(i))
        return {};
    const char *d = imagem_ + c.dados;
    if (c.tipo == SQL_TEXT)
        return {d, c.tamanho};
    // A varying column starts with its length as a short: a stored 3 means the three bytes from d
    // + 2. The view points into the row image and lasts no longer than it.
    if (c.tipo == SQL_VARYING)
        return {d + sizeof(short), static_cast<std::size_t>(lido<short>(d))};
    throw ErroBanco(QStringLiteral("Campo %1 não é texto").arg(c.nome));
}

QString LinhaTipada::texto(int i) const
{
    const ColunaTipada &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (nulo(i))
        return {};
    const char *d = imagem_ + c.dados;
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
        // Decoded straight from the row's buffer, not from a copy of it.
        const std::string_view b = bytes(i);
        return deWin1252(QByteArray::fromRawData(b.data(), static_cast<qsizetype>(b.size())));
    }
    case SQL_INT64:
        return c.escala == 0 ? QString::number(lido<long long>(d)) : QString::fromStdString(decimal(i).emTexto());
    case SQL_DOUBLE:
        return QString::number(lido<double>(d), 'g', 15);
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        return textoData(data(i));
    // Other types, blobs among them, give an empty string here, where the other conversions raise
    // ErroBanco.
    default:
        return {};
    }
}

qint64 LinhaTipada::inteiro(int i) const
{
    const ColunaTipada &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (nulo(i))
        return 0;
    const char *d = imagem_ + c.dados;
    if (c.tipo == SQL_INT64)
        return c.escala == 0 ? lido<long long>(d) : decimal(i).comCasas(0).unidades();
    // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (c.tipo == SQL_DOUBLE)
        return static_cast<qint64>(lido<double>(d));
    if (c.tipo == SQL_TEXT || c.tipo == SQL_VARYING) {
        // Whole numbers are parsed directly. Text that toLongLong refuses, such as one with
        // decimals or out of range, goes through decimal, which raises ErroBanco when it cannot
        // read it either.
        bool ok = false;
        const qint64 n = texto(i).trimmed().toLongLong(&ok);
        if (ok)
            return n;
        return decimal(i).comCasas(0).unidades();
    }
    throw ErroBanco(QStringLiteral("Campo %1 não é numérico").arg(c.nome));
}

Decimal LinhaTipada::decimal(int i) const
{
    const ColunaTipada &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (nulo(i))
        return {};
    const char *d = imagem_ + c.dados;
    // The scale is negative for decimal places: a stored 12345 with scale -2 is 12345 units of 2
    // places, 123.45.
    if (c.tipo == SQL_INT64)
        return Decimal(lido<long long>(d), -c.escala);
    // The 'f' format keeps exponents out of the text to parse, and rounds to six places: 0.1234567
    // becomes 0.123457.
    if (c.tipo == SQL_DOUBLE)
        return Decimal::deTexto(QString::number(lido<double>(d), 'f', 6));
    if (c.tipo == SQL_TEXT || c.tipo == SQL_VARYING) {
        try {
            return Decimal::deTexto(texto(i).trimmed());
        } catch (const std::exception &) {
            throw ErroBanco(QStringLiteral("Campo %1 não é numérico: %2").arg(c.nome, texto(i)));
        }
    }
    throw ErroBanco(QStringLiteral("Campo %1 não é numérico").arg(c.nome));
}

QDate LinhaTipada::data(int i) const
{
    const ColunaTipada &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (nulo(i))
        return {};
    const char *d = imagem_ + c.dados;
    if (c.tipo == SQL_TYPE_DATE)
        return dataIsc(lido<ISC_DATE>(d));
    if (c.tipo == SQL_TIMESTAMP)
        return dataIsc(lido<ISC_TIMESTAMP>(d).timestamp_date);
    throw ErroBanco(QStringLiteral("Campo %1 não é data").arg(c.nome));
}

namespace {

// Opens the blob id names, hands le its handle and closes it.
void comBlob(ISC_QUAD id, void *conexao, void *transacao, const std::function<void(isc_blob_handle *)> &le)
{
    ISC_STATUS_ARRAY status{};
    isc_blob_handle h = 0;
    if (isc_open_blob2(status, static_cast<isc_db_handle *>(conexao), static_cast<isc_tr_handle *>(transacao), &h,
                       &id, 0, nullptr))
        lancaStatus(status);
    try {
        le(&h);
    } catch (...) {
        // A failure to close goes to its own status and is ignored, so the caller gets the
        // exception that le raised.
        ISC_STATUS_ARRAY ignorado{};
        isc_close_blob(ignorado, &h);
        throw;
    }
    if (isc_close_blob(status, &h))
        lancaStatus(status);
}

} // namespace

QByteArray LinhaTipada::blob(int i) const
{
    const ColunaTipada &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (nulo(i))
        return {};
    if (c.tipo != SQL_BLOB)
        throw ErroBanco(QStringLiteral("Campo %1 não é blob").arg(c.nome));
    QByteArray bytes;
    if (documentos_) {
        // Read ahead: the pieces as they come, each room the next stretch of bytes.
        constexpr auto kSala = static_cast<qsizetype>(LeitorDocumentos::kSegmento);
        // Each room is a full segment added at the end, then cut back to what arrived: a first
        // part of 100 bytes leaves the size at 100, and the next room starts there. When le
        // answers false, bytes is still empty.
        const bool lido = documentos_->le(
            ordem_, i,
            [&] {
                bytes.resize(bytes.size() + kSala);
                return bytes.data() + bytes.size() - kSala;
            },
            [&](QByteArrayView parte) { bytes.resize(parte.data() - bytes.constData() + parte.size()); });
        if (lido)
            return bytes;
    }
    // The size first, so the bytes land once in a buffer of their own size.
    comBlob(lido<ISC_QUAD>(imagem_ + c.dados), conexao_, transacao_, [&](isc_blob_handle *h) {
        ISC_STATUS_ARRAY status{};
        const char pedido[] = {isc_info_blob_total_length};
        char resposta[32] = {};
        if (isc_blob_info(status, h, sizeof pedido, pedido, sizeof resposta, resposta))
            lancaStatus(status);
        qsizetype total = 0;
        // The answer is the item's code, a two-byte length and the number itself: length bytes 4
        // and 0 make n 4, and the size is read from the four bytes at resposta + 3.
        if (resposta[0] == isc_info_blob_total_length) {
            const auto n = static_cast<short>(isc_vax_integer(resposta + 1, 2));
            total = static_cast<qsizetype>(isc_vax_integer(resposta + 3, n));
        }
        bytes = QByteArray(total, Qt::Uninitialized);
        qsizetype lidos = 0;
        // Up to the size the blob gave; a blob that gave none grows until its end.
        while (total == 0 || lidos < total) {
            // Happens only when total is 0, since otherwise the loop ends as the buffer fills. An
            // empty blob grows it once, meets the end and is cut back to nothing below.
            if (lidos == bytes.size())
                bytes.resize(lidos + kSegmentoBlob);
            unsigned short segmento = 0;
            const auto pede = static_cast<unsigned short>(std::min<qsizetype>(bytes.size() - lidos, kSegmentoBlob));
            const ISC_STATUS r = isc_get_segment(status, h, &segmento, pede, bytes.data() + lidos);
            lidos += segmento;
            if (r == isc_segstr_eof)
                break;
            if (r && r != isc_segment)
                lancaStatus(status);
        }
        bytes.resize(lidos);
    });
    return bytes;
}

void LinhaTipada::blob(int i, const std::function<void(QByteArrayView)> &parte) const
{
    if (nulo(i))
        return;
    // Every byte handed on is one the blob wrote: the room is not cleared
    // first (a run reads thousands of documents).
    const auto segmento = std::make_unique_for_overwrite<char[]>(kSegmentoBlob);
    // The same room serves every segment, so parte must use or copy the bytes before it returns.
    blob(i, [&] { return segmento.get(); }, parte);
}

void LinhaTipada::blob(int i, const std::function<char *()> &espaco,
                       const std::function<void(QByteArrayView)> &parte) const
{
    const ColunaTipada &c = (*colunas_)[static_cast<std::size_t>(i)];
    if (nulo(i))
        return;
    if (c.tipo != SQL_BLOB)
        throw ErroBanco(QStringLiteral("Campo %1 não é blob").arg(c.nome));
    // false means nothing was handed on, so reading can start again from the first byte. An
    // ErroBanco from le passes through, as parts may already have been delivered.
    if (documentos_ && documentos_->le(ordem_, i, espaco, parte))
        return;
    comBlob(lido<ISC_QUAD>(imagem_ + c.dados), conexao_, transacao_, [&](isc_blob_handle *h) {
        ISC_STATUS_ARRAY status{};
        for (;;) {
            // Asked for before each read, so the last room, where the end is met, gets no call of
            // parte. It must hold kSegmentoBlob bytes.
            char *sala = espaco();
            unsigned short lidos = 0;
            const ISC_STATUS r = isc_get_segment(status, h, &lidos, kSegmentoBlob, sala);
            if (r == isc_segstr_eof)
                break;
            if (r && r != isc_segment)
                lancaStatus(status);
            if (lidos > 0)
                parte(QByteArrayView(sala, lidos));
        }
    });
}

} // namespace qorva::db
