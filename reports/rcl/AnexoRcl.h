#pragma once

// The current-net-revenue engine: the annex of the twelve months that end
// with a reference month, from the current year's database and the previous
// year's (or the rows typed for the previous year), stored in ANEXO_RREO_03.

#include "ArquivosXml.h"
#include "LinhaRcl.h"
#include "ModeloRcl.h"
#include "ParametrosRelatorio.h"

#include "Database.h"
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

struct EntradaAnexo3;

enum class ResultadoRcl {
    Calculado, // the rows are computed (and stored, unless the caller keeps them)
    Recusado,  // refused with a message shown as a warning; nothing changed
    Falhou,    // an error was shown through the database-error translator; nothing changed
};

// What a caller asks of the current-net-revenue engine. The engine checks it
// once, when created, and keeps it unchanged.
struct PedidoRcl {
    int mes = 0;                 // reference month, 1 to 12
    Layout layout = Layout::Stn;
    bool apaga = true;           // the month's rows are deleted before they are stored
    int divisor = 1;             // 1 (reais) or 1000 (thousands): the unit linhas() answers in
    bool notaExp = false;        // the print carries the explanatory note
    bool errata = false;         // the print carries the errata
    QString pastaPrograma;       // where stored files to import are looked for
};
// The message that refuses the request; empty when it may run.
QString RecusaDoPedido(const PedidoRcl &pedido);

// The previous year's database, or nullptr (silently) when it is not there.
using ConexaoAnterior = std::function<db::Database *()>;

// The previous year's database when it is there and answers, asked
// silently: a missing or unreadable database is no message, only no data.
db::Database *AnteriorQueResponde(const ConexaoAnterior &conexao);

// The previous year's connection of the database data module, probed first so
// that a missing database shows nothing.
ConexaoAnterior conexaoAnteriorDe(Tdm &tdm);

class TDM_RREO_ANEXO3 {
public:
    // The stored rows are always in reais, whatever the divisor. A request
    // RecusaDoPedido refuses makes every run a refusal with its message.
    TDM_RREO_ANEXO3(db::Database &conexao, ConexaoAnterior conexaoAnt, const PedidoRcl &pedido);
    ~TDM_RREO_ANEXO3();
    TDM_RREO_ANEXO3(const TDM_RREO_ANEXO3 &) = delete;
    TDM_RREO_ANEXO3 &operator=(const TDM_RREO_ANEXO3 &) = delete;

    // Computes the annex. anoReferencia is empty for the current exercise.
    // With naoSalva the rows stay with the caller (GRAVA_LINHAS stores them).
    // With comImpressao the computed annex is then printed (IMPRIMIR); a
    // failure of the print is shown and leaves the computed rows as they are.
    ResultadoRcl CALCULA_ANEXO3(bool comImpressao, const QString &anoReferencia, bool naoSalva);

    // Prints the twelve-month annex of the last computed run, in its divisor's
    // unit, through imprime: the note and errata asked for are read here, and
    // a missing one is told once per print.
    void IMPRIMIR();
    // What prints the annex (the preview in the program, a file in the tools).
    std::function<void(const relatorio::Relatorio &)> imprime;

    // Stores the PI link file with its one empty row unless it is stored
    // already (after importing a disk file of that name).
    void CRIA_XML_PI();

    // How the chosen model prints its rows (the plain print without a model).
    ImpressaoModelo impressao() const { return modelo_ ? modelo_->impressao : ImpressaoModelo{}; }
    // The rows of the last computed run, in the divisor's unit.
    const LinhasRcl &linhas() const { return pedido_.divisor == 1 ? linhasReais_ : linhasDivididas_; }
    // Replaces the month's stored rows by the last run's rows in reais in one
    // transaction that reserves the table, so that two users storing at once
    // leave one set (the delete only when the request asks it); rows of other
    // writers stay.
    void GRAVA_LINHAS();

    // The statement that lists the revenue entries of a month ("01" to "12").
    db::Sql RETORNA_RCL(int mes) const;

    // Called with each line statement just before it is sent: the line, true
    // for the current pass, the statement with its bound values.
    std::function<void(int, bool, const db::Sql &)> aoEnviar;

    // Of the last run: the line whose computed values are negated.
    int indiceRestos() const { return indiceRestos_; }

private:
    ResultadoRcl calcula(const QString &anoReferencia, bool naoSalva);
    // The run's parameters and context; true when the run is refused (msg_ says why).
    bool CARREGA_PARAMETROS(const QString &anoReferencia);
    bool TEM_ANO_ANTERIOR();
    // A refused request or reference year: its message; empty when it may run.
    QString recusaDaReferencia() const;
    // What the builder reads, published for this run.
    void publicaContexto();
    // Without the previous year's database and without its typed rows: the
    // message that refuses the run; empty when either is there.
    QString recusaSemAnoAnterior() const;
    // The state's own steps of the model; the first refusal's message, or empty.
    QString passosDoEstado();
    void CALCULA_LINHAS();
    // The rows typed for the previous year, by line, when its database is not there.
    std::map<int, db::Row> linhasDigitadas() const;
    // One computed line: its statements of both passes sent and its months,
    // total and forecast placed (negated for the model's negated line).
    void calculaLinha(db::Database &base, LinhaRcl &l, const std::map<int, db::Row> &digitadas);
    std::vector<db::Row> envia(db::Database &db, int codigo, bool passoAtual, const db::Sql &instrucao) const;
    // The rows in the divisor's unit: each value divided and rounded, the
    // totals and sums over the rounded values.
    void divideLinhas();
    // What the twelve-month annex prints of the last run.
    EntradaAnexo3 entradaDaImpressao() const;
    db::Database &anterior();

    const PedidoRcl pedido_;
    const QString recusa_;
    const QString mes_;
    const QString layout_;
    db::Database &conexao_;
    ConexaoAnterior conexaoAnt_;
    db::Database *ant_ = nullptr;
    int ano_ = 0;
    QString uf_;
    QString nomeCliente_;
    // Set by a run.
    QString anoReferencia_;
    QString msg_;
    bool temAnoAnterior_ = false;
    int indiceRestos_ = 28;
    // Chosen at creation by the exercise, layout and state.
    std::optional<ModeloRcl> modelo_;
    ContextoRcl ctx_;
    LinhasRcl linhasReais_;
    LinhasRcl linhasDivididas_;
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
std::optional<QString> ContasArquivo(db::Database &db, const QString &nome, bool importar, const QString &pasta);

// Why RO's 2019 run with the PACS/PSF flag is refused: the previous year's
// database (of exercise anoAnterior) has no readable list of the programmes'
// links, without which their 2018 months cannot be told apart.
QString MensagemVinculosPacsRO(int anoAnterior);

} // namespace qorva::rcl
