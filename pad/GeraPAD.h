#pragma once

#include "ArquivoPAD.h"
#include "ContextoPAD.h"
#include "Execucao.h"
#include "ItensPAD.h"
#include "ServicosPAD.h"
#include "ValidacaoPAD.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace qorva {
class Tdm;
}

namespace qorva::pad {

// A generator writes the file(s) of one item: it opens each file with
// ServicosPAD::abreArquivo, writes its records and closes it with fecha().
using GeradorPAD = std::function<void(const ContextoPAD &ctx, ServicosPAD &exp)>;

// Generators by item name. The run calls them in the fixed order of
// ItensPAD(); an item without a generator is skipped.
class RegistroGeradoresPAD {
public:
    // nome must be one of ItensPAD(); throws std::invalid_argument otherwise.
    void registra(const QString &nome, GeradorPAD gerador);
    const GeradorPAD *gerador(const QString &nome) const;
    // What an item must write to the database before the run's read-only
    // snapshot begins (the file form's rebuild of a previous-period table);
    // called for the ticked and due items, in their order, before any file.
    void registraPreparo(const QString &nome, GeradorPAD preparo);
    const GeradorPAD *preparo(const QString &nome) const;

    // The program's generators (RegistraGeradoresPAD).
    static const RegistroGeradoresPAD &padrao();

private:
    QHash<QString, GeradorPAD> geradores_;
    QHash<QString, GeradorPAD> preparos_;
};

// Fills the registry with the generators of the program; each generator adds
// its line here.
void RegistraGeradoresPAD(RegistroGeradoresPAD &registro);

struct ResultadoPAD {
    exportacao::Desfecho desfecho;
    QString mensagem;
    TipoMensagem tipo;
    QStringList semGerador; // ticked and due, but without a generator yet
};

// The PAD export engine over the data module: validation, database fix-ups
// and the run of the ticked items. Headless; everything the window shows
// comes through the observer.
class ExportacaoPAD {
public:
    explicit ExportacaoPAD(Tdm &dm, exportacao::ObservadorExportacao *observador = nullptr,
                           const QString &pastaErros = {});

    Tdm &dm() { return dm_; }
    db::Conexao &db();
    exportacao::Execucao &execucao() { return run_; }
    void setObservador(exportacao::ObservadorExportacao *observador) { run_.setObservador(observador); }

    // ValidaGerarPADPor and TEM_ERRO over the client record read again; the
    // one place a run's context is made, when nothing was refused.
    ValidacaoPAD valida(const PedidoPAD &pedido);
    // The checks' outcome, with the run's context made of what they
    // established when they refused nothing: where valida above ends, and
    // the way for facts established otherwise (a test's arranged ones).
    static ValidacaoPAD valida(ValidacaoPAD verificacao);
    // The data module's fiscal year (0: the client record names none).
    int exercicio() const;
    // The dates of a month of the data module's fiscal year (PeriodoDoMes).
    std::optional<std::pair<QDate, QDate>> periodoDoMes(int mes) const;

    // One run over a validated context: the error list is reset, the files
    // of the ticked items are removed from the output folder, missing codes
    // are filled in the database, then, inside one read-only snapshot of the
    // database, the type of the scope is read and the ticked items are
    // written in their fixed order (the closing trial
    // balance only for December; the revenue, revenue-balance, operations and
    // previous-period revenue files not for a single entity of type 2).
    ResultadoPAD GERA_PAD(const ContextoPAD &ctx, const QStringList &itens,
                          const RegistroGeradoresPAD &registro = RegistroGeradoresPAD::padrao());

    // The stop button: may be called from any thread; the run ends after the
    // current file.
    void Parar() { run_.Parar(); }

    // The services of a run for a generator called on its own: they keep
    // nothing between calls.
    ServicosPAD &servicos() { return avulsos_; }

private:
    Tdm &dm_;
    exportacao::Execucao run_;
    ServicosPAD avulsos_;
};

// Whether an item is written for this context besides being ticked.
bool itemDevido(const ItemPAD &item, const ContextoPAD &ctx);

// Removes from the output folder every file the ticked items write, so that
// a run that stops or fails never leaves an earlier run's files beside its
// own. Throws ErroAplicacao when a file cannot be removed.
void RemoveArquivosMarcados(const ContextoPAD &ctx, const QStringList &itens);

// Each deduction revenue without a court code gets "9" and its revenue code.
// Returns the rows changed.
long long PreencheCodigosDeducao(db::Conexao &db);
// Each entity without an audit code gets its own entity code. The lock dates
// of the entities not marked as incorporated are lifted around the update and
// put back in the same transaction; on failure everything is rolled back and
// the database's message is returned in erro. True when nothing failed.
bool PreencheCodigosAuditoria(Tdm &dm, QString *erro = nullptr);

} // namespace qorva::pad
