#pragma once

#include "Banco.h"
#include "DestinoMensagens.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace qorva {

// One message box to show.
struct MensagemMostrada {
    TipoMensagem tipo;
    QString titulo;
    QString texto;
    bool operator==(const MensagemMostrada &) const = default;
};

// Family of an exception that reached the message loop.
enum class FamiliaErro {
    ConjuntoDados,         // data-set and field errors
    Conversao,      // a text that is not a number or a date
    ViolacaoAcesso, // memory fault reported as an exception
    Outra,           // database driver and everything else
};

struct TraducaoExcecao {
    std::optional<MensagemMostrada> mensagem;
    bool reconecta = false; // a lost connection: close and reopen it
};

// What the application-wide handler shows for an exception's family and text.
TraducaoExcecao traduzExcecao(FamiliaErro family, const QString &text, bool debuggerAttached = false);

// What the engine's codes of a database failure say happened, whatever the
// language of its text.
enum class CondicaoBanco {
    Desconhecida,     // none the program knows: the text tells it
    Conflito,         // another user changed the same rows at the same time
    ConexaoPerdida,   // the server went away, or the connection was cut
    DiscoCheio,       // no space left where the database grows
    SomenteLeitura,   // the file (or its disk) cannot be written
    NaoEBase,         // the file is not a database: damaged, or another kind
    ArquivoIncompleto, // the file is empty or cut short
    ArquivoAusente,   // no file at that place
    FalhaDisco,       // the disk refused a read or a write
};
CondicaoBanco condicaoBanco(const db::CodigosMotor &codigos);
// The user's text of a condition; empty for Desconhecida.
QString mensagemCondicao(CondicaoBanco condicao);

// Family and text of a caught exception; nullopt for the silent ones (a
// cancellation, or an end of program the user was already told about).
std::optional<std::pair<FamiliaErro, QString>> classificaExcecao(std::exception_ptr e);

// The suite's settings that some database errors depend on.
struct ErroBancoConsultas {
    // VALOR of CONFIG_KVOL for (CONTAS, RECEITA_DETALHE) and (CONTAS, CTA_PAG_DESCO).
    std::function<std::pair<QString, QString>()> detalhamento;
    struct Bloqueio {
        QString bloqBanco, bloqNome, bloqMsg;
    };
    std::function<Bloqueio()> bloqueio;
};

struct TraducaoErroBanco {
    std::vector<MensagemMostrada> mensagens;
    bool termina = false; // a deadlock: the program ends after the messages
};

// The messages for a database error text, in order. A failing lookup counts
// as no match for its rule.
TraducaoErroBanco traduzErroBanco(const QString &texto, const ErroBancoConsultas &consultas);

// Reads the settings through a private connection to the current year's database.
ErroBancoConsultas consultasDaBase();

// Shows the messages of a database error and ends the program on a deadlock.
// Always true.
bool TrataErroBanco(const QString &texto);

// Ends the program after a fatal database error. Replaceable for tests; the
// default asks the event loop to quit and raises ErroFatal to leave the
// current operation.
void defineAcaoTermino(std::function<void()> action);
void terminaPrograma();

// Reopens the current-year connection after a lost connection.
void defineAcaoReconexao(std::function<void()> action);

// What the application-wide handler would show for e, as one text (empty
// for the silent ones): how a tool without message boxes tells the same.
QString textoDoErro(std::exception_ptr e);

// The application-wide handler: shows at most one message, never raises. A
// ErroFatal shows nothing more and ends the program (the terminate action).
void AppException(std::exception_ptr e);

} // namespace qorva
