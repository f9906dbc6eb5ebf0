#pragma once

#include "ArquivoPAD.h"
#include "ContextoPAD.h"
#include "Execucao.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace qorva {
class Tdm;
}

namespace qorva::pad {

// What a generator may use of a run: the databases, its files (each reports
// its progress and hears the stop when it closes), its findings, its caption
// and status list, and what several files of one run read once. The run
// makes its own and drops it at the end; a generator called on its own gets
// one that keeps nothing.
class ServicosPAD {
public:
    ServicosPAD(Tdm &dm, exportacao::Execucao &run, bool daExecucao);
    ServicosPAD(const ServicosPAD &) = delete;
    ServicosPAD &operator=(const ServicosPAD &) = delete;

    db::Conexao &db();
    // Last year's database, once Tdm::AbreConexaoAnoAnterior has opened it.
    db::Conexao &dbAnterior();

    // A PAD file of the run's output folder, with its status row, caption and
    // header line already in place.
    ArquivoPAD abreArquivo(const ContextoPAD &ctx, const QString &nome, const QString &legenda,
                           FormatoCabecalho formato = FormatoCabecalho::Padrao);
    // A finding not tied to a file.
    bool GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                   const QString &SOLUCAO);
    // The caption the window shows while a file is written.
    void legenda(const QString &texto);
    // The files of the run so far, the last one written at the back.
    const std::vector<exportacao::LinhaStatus> &status() const;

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
    exportacao::Execucao &run_;
    std::map<QString, std::shared_ptr<void>> daExecucao_;
    const bool emExecucao_;
};

} // namespace qorva::pad
