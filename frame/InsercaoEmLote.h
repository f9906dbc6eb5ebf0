#pragma once

#include "Sql.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qorva::db {

class Conexao;

// Rows inserted into one table many at a time: each statement sent carries a
// block of rows (one EXECUTE BLOCK of one INSERT a row, every value bound),
// so that a connection through a server pays one round trip a block instead
// of one a row. Each parameter takes its column's own type, so a value is
// converted and checked as a one-row INSERT would convert and check it.
//
// Runs inside the caller's Transacao (refused outside one): a failure in
// any block leaves the table as it was once the caller's transaction rolls
// back. Rows wait in memory until a block is full; conclui() sends the rest
// and must be called before the transaction commits (rows still waiting when
// the object ends are dropped, as a failure leaving its scope wants).
// Values as Comando takes them (text, amounts, integers, reals) and dates,
// bound as it binds them; a block whose values change kind from the last
// block of its size is prepared again, so a column keeps to one kind where
// it can (a null fits any). No blobs. Must not outlive its database.
class InsercaoEmLote {
public:
    // maximoPorBloco caps the rows of a block below what the limits allow.
    InsercaoEmLote(Conexao &db, const QString &tabela, const QStringList &colunas,
                   int maximoPorBloco = kLinhasMaximas);
    ~InsercaoEmLote();
    InsercaoEmLote(const InsercaoEmLote &) = delete;
    InsercaoEmLote &operator=(const InsercaoEmLote &) = delete;

    // One row, its values in the columns' order; a full block is sent.
    void adiciona(const Valores &linha);
    // Sends the rows still waiting.
    void conclui();
    // The rows a full block carries, worked out from the columns' types.
    int linhasPorBloco() const;
    // Rows added so far.
    long long linhasAdicionadas() const;

    // Firebird 3 takes a statement of up to 64 KB of text and an input
    // message of up to 64 KB, and a request of up to 256 table contexts (one
    // a row inserted): each block stays well within the three.
    static constexpr int kTextoMaximo = 48 * 1024;
    static constexpr int kMensagemMaxima = 32 * 1024;
    static constexpr int kLinhasMaximas = 128;

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
    void enviaBloco(int linhas);
    void preparaBloco(int linhas);
};

} // namespace qorva::db
