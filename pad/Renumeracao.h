#pragma once

// Renumbering of the accounting sequence (CONDIA_TCE.SEQ_SAGRES) of one month
// for an entity or a group: the entries that share unit type, entry kind,
// date, event and key get one number; the numbers run on from the highest
// of the earlier months of the year.

#include "Banco.h"
#include "EscopoExportacao.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qorva::pad {

// The unit type of the entity of TABEMPRESA alias `b` as SQL ("01" .. "14";
// null for a type without one).
QString TipoUnidadeSql(const QString &b);

// The entries' values that share one number.
struct GrupoLancamento {
    QString TipoUnidade;
    std::optional<qint64> ie; // 0 already counted as 1
    QDate datae;
    QString evento; // "NC" when none
    QString chave;  // "NC" when none
};

class RenumeracaoContabil {
public:
    explicit RenumeracaoContabil(db::Conexao &db) : db_(db) {}

    // The scope's entities (ACHA_GRUPO for a group); a refusal message when
    // a group has none.
    std::optional<exportacao::FiltroEmpresa> escopo(const exportacao::Escopo &e, QString *recusa) const;
    // The ledger and journal locks of the scope's entities for the month
    // (1-12); the message that refuses the renumbering, empty when allowed.
    QString verificaTravas(const exportacao::FiltroEmpresa &filtro, int mes) const;
    // The number the month starts after: 0 in January, else the highest
    // number of all earlier months.
    qint64 inicio(const exportacao::FiltroEmpresa &filtro, int mes) const;
    // The month's groups, in the order they are numbered. Entries of an
    // entity without a unit type form no group.
    std::vector<GrupoLancamento> grupos(const exportacao::FiltroEmpresa &filtro, int mes) const;
    // Numbers the month: all or nothing. progresso(pos, max) after each group.
    // Returns the groups numbered.
    int renumera(const exportacao::FiltroEmpresa &filtro, int mes,
                 const std::function<void(int, int)> &progresso = {});

private:
    db::Conexao &db_;
};

inline const QString kRenumeracaoConcluida = QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!");

} // namespace qorva::pad
