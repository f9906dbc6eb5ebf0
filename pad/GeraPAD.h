#pragma once

#include "ArquivoPAD.h"
#include "ContextoPAD.h"
#include "Execucao.h"
#include "ItensPAD.h"
#include "ValidacaoPAD.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace qorva {
class Tdm;
}

namespace qorva::pad {

class ExportacaoPAD;

// A generator writes the file(s) of one item: it opens each file with
// ExportacaoPAD::abreArquivo, writes its records and closes it with fecha().
using GeradorPAD = std::function<void(const ContextoPAD &ctx, ExportacaoPAD &exp)>;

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
    MessageKind tipo;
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
    db::Database &db();
    exportacao::Execucao &execucao() { return run_; }
    void setObservador(exportacao::ObservadorExportacao *observador) { run_.setObservador(observador); }

    // ValidaGerarPADPor and TEM_ERRO.
    ValidacaoPAD valida(const PedidoPAD &pedido);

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

    // For generators: a PAD file of the run's output folder, with its status
    // row, caption and header line already in place.
    ArquivoPAD abreArquivo(const ContextoPAD &ctx, const QString &nome, const QString &legenda,
                           FormatoCabecalho formato = FormatoCabecalho::Padrao);
    // A finding not tied to a file.
    bool GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                   const QString &SOLUCAO)
    {
        return run_.GravaErro(SEQ, TIPO, ID, ERRO, SOLUCAO);
    }

    // What several generators of a run read once (the journal grouped for
    // both trial balances): made by faz at the first call with this key, kept
    // until the end of the run. The key names the data and everything of the
    // context it depends on. Outside a run (a generator called on its own)
    // every call makes it again, since the data may have changed in between.
    template <class T, class F>
    const T &daExecucao(const QString &chave, F faz)
    {
        std::shared_ptr<void> &p = daExecucao_[chave];
        if (!p || !emExecucao_)
            p = std::make_shared<T>(faz());
        return *static_cast<const T *>(p.get());
    }

    // What daExecucao made with this key in the current run, or null: for a
    // generator that reads a pass another file of the run has already made,
    // and otherwise reads only what it needs itself.
    template <class T>
    const T *jaDaExecucao(const QString &chave) const
    {
        const auto it = daExecucao_.find(chave);
        if (!emExecucao_ || it == daExecucao_.end() || !it->second)
            return nullptr;
        return static_cast<const T *>(it->second.get());
    }

private:
    Tdm &dm_;
    exportacao::Execucao run_;
    std::map<QString, std::shared_ptr<void>> daExecucao_;
    bool emExecucao_ = false;
};

// Whether an item is written for this context besides being ticked.
bool itemDevido(const ItemPAD &item, const ContextoPAD &ctx);

// Removes from the output folder every file the ticked items write, so that
// a run that stops or fails never leaves an earlier run's files beside its
// own. Throws AppError when a file cannot be removed.
void RemoveArquivosMarcados(const ContextoPAD &ctx, const QStringList &itens);

// Each deduction revenue without a court code gets "9" and its revenue code.
// Returns the rows changed.
long long PreencheCodigosDeducao(db::Database &db);
// Each entity without an audit code gets its own entity code. The lock dates
// of the entities not marked as incorporated are lifted around the update and
// put back in the same transaction; on failure everything is rolled back and
// the database's message is returned in erro. True when nothing failed.
bool PreencheCodigosAuditoria(Tdm &dm, QString *erro = nullptr);

} // namespace qorva::pad
