#pragma once

#include "Decimal.h"
#include "SegmentoBlob.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace qorva::db {

struct ColunaTipada;
class LeitorDocumentos;

// One row of a statement read by Conexao::percorre: the values stay as the
// database client wrote them, typed as the statement describes its columns,
// and nothing is converted until a column is asked for. Valid only during
// the call that receives it. Made for statements that
// read hundreds of thousands of rows, or many attached documents: a blob
// column is read only when asked for, straight from the database into the
// bytes handed back (or, for the columns percorre was asked to read ahead,
// from the documents already on their way).
class LinhaTipada {
public:
    int colunas() const;
    bool nulo(int i) const;
    // Text columns as their Windows-1252 bytes, CHAR columns with their
    // padding, as Registro::texto would give them; empty when null.
    std::string_view bytes(int i) const;
    QString texto(int i) const;
    // Integers; a NUMERIC column gives its value without the decimals.
    qint64 inteiro(int i) const;
    // Exact amounts of NUMERIC and integer columns.
    Decimal decimal(int i) const;
    QDate data(int i) const;
    // The bytes of a blob column (a text blob's as stored, Windows-1252);
    // empty when null.
    QByteArray blob(int i) const;
    // The same bytes handed to parte one segment at a time, in order, each
    // piece valid only during its call: a document of any size passes
    // through one segment's buffer. Nothing is handed when null or empty.
    void blob(int i, const std::function<void(QByteArrayView)> &parte) const;
    // The same, each segment read straight into the room espaco gives just
    // before (kSegmentoBlob bytes at least): a caller that keeps the bytes
    // in rooms of its own takes them without another copy.
    static constexpr unsigned short kSegmentoBlob = db::kSegmentoBlob;
    void blob(int i, const std::function<char *()> &espaco, const std::function<void(QByteArrayView)> &parte) const;

private:
    // The read-ahead places each row image it hands on.
    friend class LeituraAntecipada;
    const std::vector<ColunaTipada> *colunas_ = nullptr;
    const char *imagem_ = nullptr; // the row as the client wrote it
    void *conexao_ = nullptr;  // the client's database handle
    void *transacao_ = nullptr; // and the statement's transaction handle
    LeitorDocumentos *documentos_ = nullptr; // documents read ahead, when asked for
    std::size_t ordem_ = 0;                  // the row's place in the statement, from 0
};

} // namespace qorva::db
