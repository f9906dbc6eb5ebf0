#pragma once

#include "Banco.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::pad {

// One row of a relationship grid: the columns as shown, the one editable value
// as typed and as read, and the row's key.
struct LinhaRelacao {
    QStringList colunas; // shown columns, the editable one holding the value as read
    QString valor;       // the editable value as it is now
    QString lido;        // as read, to know what changed
    db::Valor chave;     // EMPRESA, FICHA or CODLO
    qint64 empresa = 0;  // the row's entity (revenue records)
    bool alterada() const { return valor != lido; }
};

// The grids that tie the suite's records to the court's budget-unit codes:
// each entity to its budget unit (TABEMPRESA.TIPO_TCE4), each revenue record
// to its budget unit (RECDIS.TIPO_TCE) and each budget unit to the court's
// unit identifier (TABUNIDADE.CODTCE). One column is typed; the save writes
// the changed rows by key.
class Relacionamento {
public:
    enum Tipo { Entidades, Receitas, Unidades };

    Relacionamento(db::Conexao &db, Tipo tipo) : db_(db), tipo_(tipo) {}

    Tipo tipo() const { return tipo_; }
    // The grid's column captions, in order.
    QStringList titulos() const;
    int colunaEditavel() const;
    // Width of the typed column.
    int tamanhoValor() const;

    // Each reading drops the pending changes. somenteVazios: only the rows
    // whose typed column is still empty. The budget-unit list never holds
    // units with PODER 90 or more. Each of the three named readings turns the
    // object into the grid it names.
    void abre(bool somenteVazios);
    void AbreTabela_RelacionaEntUniOrcam(bool somenteVazios);
    void AbreTabela_RelacionaUniOrcam(bool somenteVazios);
    void AbreTabela_RelacionaRecUniOrcam(bool somenteVazios);
    // Reads again with the last filter.
    void reabre();

    const std::vector<LinhaRelacao> &linhas() const { return linhas_; }
    // The shown text of a cell (the editable column as typed).
    QString texto(int linha, int coluna) const;
    // Records the value typed in a row (not saved yet); cut to the column's
    // width. A value recusaValor refuses is not recorded: false.
    bool setValor(int linha, const QString &valor);
    // Why a typed value cannot be kept (the codes are digits only); empty
    // when it can.
    QString recusaValor(const QString &valor) const;
    // What the user is told when a typed code holds anything but digits.
    QString mensagemSomenteNumeros() const;
    bool temAlteracoes() const;

    // Saves every changed row in one transaction. On a database error the
    // transaction is rolled back, the changes stay pending, the error's text
    // is left in erro and the answer is false. Nothing to save is a success.
    bool Grava(QString *erro = nullptr);
    // Drops the pending changes.
    void cancela();

    // Revenue records: gives every record of the row's entity the row's typed
    // unit at once (its own statement, committed), then reads the grid again.
    // Pending changes of other entities' records are kept.
    void replicaUnidade(int linha);

    // The budget units in use, one line each: code (organ and unit), " - ", name.
    static QStringList CarregaMemo_RelacionaEntUniOrcam(db::Conexao &db);
    // The court's unit identifiers shown beside the budget-unit grid.
    static QStringList identificadoresTce();
    // A budget-unit code whose third and fourth characters are "00" names an
    // organ, not a unit, and cannot be given to a revenue record.
    static bool unidadeSintetica(const QString &codigo);

private:
    db::Conexao &db_;
    Tipo tipo_;
    bool somenteVazios_ = false;
    std::vector<LinhaRelacao> linhas_;
};

} // namespace qorva::pad
