#pragma once

#include "Banco.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::licitacon {

// One unit of the suite's register and the court's code recorded for it.
struct UnidadeMedida {
    QString SIGLA, DESCRICAO, SIGLA_TCE;
    QString SIGLA_TCE_gravada; // as read, to know what changed
    bool alterada() const { return SIGLA_TCE != SIGLA_TCE_gravada; }
};

// The unit-of-measure register behind its window: the list (filtered by
// description or by code), the court's codes typed into it and their save.
class CadastroMaterial {
public:
    // Width of the court's code column.
    static constexpr int kTamanhoSiglaTce = 10;
    enum Filtro { PorDescricao = 0, PorSigla = 1 };

    explicit CadastroMaterial(db::Conexao &db) : db_(db) {}

    // Reads the list ordered by code; with a filter text, the units whose
    // description (PorDescricao) or code (PorSigla) contains it.
    void AbreTabela_CadastroMaterial(int filtro, const QString &texto);
    const std::vector<UnidadeMedida> &unidades() const { return unidades_; }
    // Records the court's code typed for a unit (not saved yet).
    void setSiglaTce(int i, const QString &sigla);
    bool temAlteracoes() const;
    // The first changed unit whose court code is not one of the court's list
    // (the court refuses such a file): its position and the message naming
    // the unit and the code; -1 and empty when every code is known (blank
    // clears the code and is allowed).
    int siglaDesconhecida(QString *mensagem = nullptr) const;
    // Saves every changed unit in one transaction. A code not in the court's
    // list saves nothing and keeps every pending change, its message in erro.
    // On a database error the transaction is rolled back, every pending
    // change is dropped, the error's text is left in erro and the answer is
    // false.
    bool Grava_CadastroMaterial(QString *erro = nullptr);
    // Drops the pending changes.
    void cancela();

    // The reference list of the court's codes shown beside the grid.
    static QStringList referencia();
    // One of the court's codes.
    static bool siglaDoTce(const QString &sigla);

private:
    db::Conexao &db_;
    std::vector<UnidadeMedida> unidades_;
};

} // namespace qorva::licitacon
