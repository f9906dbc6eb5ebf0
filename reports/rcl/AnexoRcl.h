#pragma once

// The current-net-revenue engine: the annex of the twelve months that end
// with a reference month, from the current year's database and the previous
// year's (or the rows typed for the previous year), stored in ANEXO_RREO_03.

#include "ArquivosXml.h"
#include "LinhaRcl.h"
#include "ModeloRcl.h"
#include "ParametrosRelatorio.h"
#include "Recusavel.h"

#include "Banco.h"
#include "Relatorio.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qorva {
class Tdm;
}

namespace qorva::rcl {

enum class ResultadoRcl {
    Calculado, // the rows are computed (and stored, unless the caller keeps them)
    Recusado,  // refused with a message shown as a warning; nothing changed
    Falhou,    // an error was shown through the database-error translator; nothing changed
};

// What a caller asks of the current-net-revenue engine.
struct PedidoRcl {
    int mes = 0;                 // reference month, 1 to 12
    Layout layout = Layout::Stn;
    bool apaga = true;           // the month's rows are deleted before they are stored
    int divisor = 1;             // 1 (reais) or 1000 (thousands): the unit of the computed rows asked for
    bool notaExp = false;        // the print carries the explanatory note
    bool errata = false;         // the print carries the errata
    QString pastaPrograma;       // where stored files to import are looked for
    int anoReferencia = 0;       // the previous exercise whose rows are computed from its database; 0: the current
};
// The message that refuses the month or divisor of a request; empty when they may run.
QString RecusaDoPedido(const PedidoRcl &pedido);

// A request checked against the client it runs for, with the model its
// exercise, layout and state choose. Made only by valida; never changes.
class ContextoRcl {
public:
    const PedidoRcl &pedido() const { return pedido_; }
    int mes() const { return pedido_.mes; }
    Layout layout() const { return pedido_.layout; }
    int divisor() const { return pedido_.divisor; }
    // The current exercise, the client's state and name (CADCLI).
    int ano() const { return ano_; }
    const QString &uf() const { return uf_; }
    const QString &nomeCliente() const { return nomeCliente_; }
    // The exercise the rows are of: the reference year when given, else the current one.
    int anoDasLinhas() const { return pedido_.anoReferencia != 0 ? pedido_.anoReferencia : ano_; }
    bool doAnoAtual() const { return pedido_.anoReferencia == 0; }
    const ModeloRcl &modelo() const { return modelo_; }

private:
    friend Recusavel<ContextoRcl> valida(db::Conexao &conexao, const PedidoRcl &pedido);
    ContextoRcl(PedidoRcl pedido, int ano, QString uf, QString nomeCliente, ModeloRcl modelo);

    PedidoRcl pedido_;
    int ano_;
    QString uf_;
    QString nomeCliente_;
    ModeloRcl modelo_;
};

// The request checked once: its month and divisor, the reference year, and
// a model for the client's exercise, layout and state; or the message that
// refuses it. Reads the client (CADCLI) of conexao.
Recusavel<ContextoRcl> valida(db::Conexao &conexao, const PedidoRcl &pedido);

// The previous year's database, or nullptr (silently) when it is not there.
using ConexaoAnterior = std::function<db::Conexao *()>;

// The previous year's database when it is there and answers, asked
// silently: a missing or unreadable database is no message, only no data.
db::Conexao *AnteriorQueResponde(const ConexaoAnterior &conexao);

// The previous year's connection of the database data module, probed first so
// that a missing database shows nothing.
ConexaoAnterior conexaoAnteriorDe(Tdm &tdm);

// What a run uses besides its context.
struct ServicosRcl {
    db::Conexao &conexao;    // the current exercise's database
    ConexaoAnterior anterior; // the previous year's, asked only when a month of it is needed
    // Called with each line statement just before it is sent: the line, true
    // for the current pass, the statement with its bound values.
    std::function<void(int, bool, const db::Sql &)> aoEnviar;
};

// What a run computed.
struct CalculoRcl {
    LinhasRcl reais;     // in reais, as they are stored
    LinhasRcl divididas; // in the divisor's unit; empty with divisor 1
    // RO's report flags as the run read them (a line whose flag is off is not printed).
    std::optional<bool> irrf;
    std::optional<bool> pacs;
    // The rows in the unit the request asked for.
    const LinhasRcl &linhas(int divisor) const { return divisor == 1 ? reais : divididas; }
};

// Computes the annex of the context; nothing is stored. Refused (without
// the previous year's database nor its typed rows, or by a state's step)
// with the message; a database or file error is thrown.
Recusavel<CalculoRcl> CalculaRcl(const ContextoRcl &ctx, const ServicosRcl &servicos);

// Replaces the month's stored rows by the run's rows in reais in one
// transaction that reserves the table, so that two users storing at once
// leave one set (the delete only when the request asks it); rows of other
// writers stay.
void GravaRcl(db::Conexao &conexao, const ContextoRcl &ctx, const CalculoRcl &calculo);

// The twelve-month annex of a run, in its divisor's unit: the note and
// errata asked for are read here, and a missing one is told once.
relatorio::Relatorio RelatorioRcl(db::Conexao &conexao, const ContextoRcl &ctx, const CalculoRcl &calculo);

// The run of the current-net-revenue window: month mes (1 to 12) in the
// court's layout, stored (the month's earlier rows replaced in one
// transaction) and made into "MODELO 1". Nothing when no month is chosen
// (warned), or when the engine refused or failed (its message shown). A
// store that fails is shown through the database-error translator and the
// report is still made: its figures are right, only the store failed.
std::optional<relatorio::Relatorio> ExecutaModelo1(db::Conexao &conexao, ConexaoAnterior conexaoAnt, int mes,
                                                   const QString &pastaPrograma);

// The engine as one object for the callers that compute, then store or print
// in steps: each computation validates its request and runs afresh; it keeps
// only the last run's result for linhas(), GRAVA_LINHAS and IMPRIMIR.
class TDM_RREO_ANEXO3 {
public:
    // The stored rows are always in reais, whatever the divisor.
    TDM_RREO_ANEXO3(db::Conexao &conexao, ConexaoAnterior conexaoAnt, const PedidoRcl &pedido);
    ~TDM_RREO_ANEXO3();
    TDM_RREO_ANEXO3(const TDM_RREO_ANEXO3 &) = delete;
    TDM_RREO_ANEXO3 &operator=(const TDM_RREO_ANEXO3 &) = delete;

    // Computes the annex. anoReferencia is empty for the current exercise.
    // With naoSalva the rows stay with the caller (GRAVA_LINHAS stores them).
    // With comImpressao the computed annex is then printed (IMPRIMIR); a
    // failure of the print is shown and leaves the computed rows as they are.
    ResultadoRcl CALCULA_ANEXO3(bool comImpressao, const QString &anoReferencia, bool naoSalva);

    // Prints the twelve-month annex of the last computed run through imprime.
    void IMPRIMIR();
    // What prints the annex (the preview in the program, a file in the tools).
    std::function<void(const relatorio::Relatorio &)> imprime;

    // Stores the PI link file with its one empty row unless it is stored
    // already (after importing a disk file of that name).
    void CRIA_XML_PI();

    // How the chosen model prints its rows (the plain print without a model).
    ImpressaoModelo impressao() const { return ctx_ ? ctx_->modelo().impressao : ImpressaoModelo{}; }
    // The rows of the last computed run, in the divisor's unit.
    const LinhasRcl &linhas() const;
    // Stores the last run's rows (see GravaRcl).
    void GRAVA_LINHAS();

    // The statement that lists the revenue entries of a month ("01" to "12").
    db::Sql RETORNA_RCL(int mes) const;

    // Called with each line statement just before it is sent (see ServicosRcl).
    std::function<void(int, bool, const db::Sql &)> aoEnviar;

    // Of the last run: the line whose computed values are negated.
    int indiceRestos() const { return ctx_ ? ctx_->modelo().linhaNegativa : 28; }

private:
    ResultadoRcl calcula(const QString &anoReferencia, bool naoSalva);
    // The request of a run of reference year anoReferencia (empty: the
    // current one) checked; the message that refuses it, or empty.
    QString preparaContexto(const QString &anoReferencia);

    const PedidoRcl pedido_;
    db::Conexao &conexao_;
    ConexaoAnterior conexaoAnt_;
    std::optional<ContextoRcl> ctx_;
    std::optional<CalculoRcl> calculo_;
};

// The value brought to the divisor's unit: divided and rounded to 2 decimals.
Decimal DivideRcl(const Decimal &valor, int divisor);

// A condition matching the revenues whose fund link (group and code) begins
// with one of the ";"-separated items; empty items are dropped and a list
// without items matches no row. The items are bound values.
FiltroVinculo FiltroVinculos(const QString &contas);
// The same condition on any column (the link of the rows an alias names),
// without the leading AND: "(col LIKE ? OR ...)", or "(1 = 0)" without items.
db::Sql CondicaoVinculos(const QString &contas, const QString &coluna);
// True when the list holds at least one item.
bool TemVinculos(const QString &contas);
// The CONTAS of the first row of a stored file of a database; nullopt when
// the file is missing or unreadable. importar: a disk file of that name in
// pasta is imported first, as CARREGA_XML does; otherwise the stored row is
// read as it is.
std::optional<QString> ContasArquivo(db::Conexao &db, const QString &nome, bool importar, const QString &pasta);

// Why RO's 2019 run with the PACS/PSF flag is refused: the previous year's
// database (of exercise anoAnterior) has no readable list of the programmes'
// links, without which their 2018 months cannot be told apart.
QString MensagemVinculosPacsRO(int anoAnterior);

} // namespace qorva::rcl
