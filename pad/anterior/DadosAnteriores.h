#pragma once

// The two forms of previous-period data, the previous-period tables of an
// entity or group and their row counts.

#include "Banco.h"
#include "EscopoExportacao.h"

#include <QString>

#include <array>

namespace qorva::pad {

// The 12 counts: 0-4 the previous-period tables (BREC_ANT, REC_ANT, BRUB_ANT,
// BVER_ANT, BVMOVANT), 5-11 the code tables (FUNCAO, ORGAO, PROGRAMA,
// PROJATIV, RUBRICA, SUBFUNCAO, UNIORCAM).
using ContagemAnt = std::array<qint64, 12>;

struct TabelaContada {
    QString tabela, colunaTipo, colunaEscopo;
};
// The tables in count order, with their type and scope columns.
const std::array<TabelaContada, 12> &TabelasContadas();

// Rows of each table for the scope. A count that cannot be read throws
// (db::ErroBanco): it is never taken for zero.
ContagemAnt GetQtdeRegistrosAnt(db::Conexao &db, const exportacao::Escopo &escopo);

// True when the seven code tables hold no row for the scope.
bool HabilitaArqAuxCadAnt(const ContagemAnt &c);
// True when BREC_ANT, REC_ANT, BVER_ANT and BVMOVANT hold no row for the
// scope (BRUB_ANT takes no part); ImpArqAntTabela becomes the opposite.
bool HabilitaArqAuxMovAnt(const ContagemAnt &c, bool &ImpArqAntTabela);
// The same, counting first; on a failure to count the flag is left as it was.
bool HabilitaArqAuxCadAnt(db::Conexao &db, const exportacao::Escopo &escopo);
bool HabilitaArqAuxMovAnt(db::Conexao &db, const exportacao::Escopo &escopo, bool &ImpArqAntTabela);

// The five labels of the counts group: "BREC_ANT - 3 Registro(s)" ...
QStringList RotulosQtdeRegistrosAnt(const ContagemAnt &c);

inline const QString kAvisoFormaNovaSemDados =
    QStringLiteral("A configuração no parâmetro, para geração dos arquivos auxiliares esta como (N)ova \r"
                   "porém não há dados importados nas tabelas de movimentos anteriores");

} // namespace qorva::pad
