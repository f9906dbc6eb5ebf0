#pragma once

// The expenditure budget files: BAL_DESP.txt (the balance of every budget
// line: allotment, additional credits, transfers, committed, liquidated and
// paid up to the end of the period) and DECRETO.txt (the allotment changes
// registered under a decree, each tested for the findings the court's system
// would refuse).

#include "ContextoPAD.h"
#include "Decimal.h"
#include "GeradoresEmpenho.h"
#include "TextoOrdenado.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoBAL_DESP = 217;
inline constexpr int kTamanhoDECRETO = 84;

// --- BAL_DESP ----------------------------------------------------------------

// The movement sums of a budget line, in the order of the record's columns.
// An empty sum (no movement of that kind) is written as zeros.
enum MovimentoDotacao {
    SUPLPOSITIVO, SUPLESPECIAL, SUPLEXTRA, SUPLNEGATIVO, REMANEJAPOSITIVO, REMANEJANEGATIVO,
    EMPENHADO, LIQUIDADO, PAGO, kMovimentosDotacao
};
using MovimentosDotacao = std::array<std::optional<Decimal>, kMovimentosDotacao>;

// One record of BAL_DESP: the budget-line key, its allotment and its movements.
struct LinhaBalDesp {
    QString ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONTE, COMPLEMENTO_RECURSO_VINCULADO;
    Decimal DOTAC;
    MovimentosDotacao movimentos;
};

QString LinhaBAL_DESP(const LinhaBalDesp &l);

// --- The commitments read once for BAL_DESP and RUBRICA -------------------------

// A commitment's classification as RUBRICA lists it: the item, breakdown and
// sub-breakdown it carries and its year (that of its remaining payables, or
// else of its date).
struct ClassificacaoEmpenho {
    TextoOrdenado CATEC, DESDOBRO, SUBDESDOBRO, ANO;
    friend auto operator<=>(const ClassificacaoEmpenho &, const ClassificacaoEmpenho &) = default;
    friend bool operator==(const ClassificacaoEmpenho &, const ClassificacaoEmpenho &) = default;
};

// Sums by budget line and the commitment's own complement (null apart).
using SomasPorFicha = std::map<std::pair<qint64, std::optional<QString>>, Decimal>;

// What both files take from one pass over every commitment of the database,
// each set as a distinct selection gives it (of texts that differ only in
// trailing blanks, the first read; the files write these columns as digits,
// so the order the rows come in does not show); the memory follows the
// budget lines and classifications, not the commitments.
struct EmpenhosAgrupados {
    // The amounts committed from the first day of the year to the period's
    // end, reinforcements left out, by budget line and the commitment's own
    // complement.
    SomasPorFicha empenhado;
    // Every budget line and complement its commitments carry.
    std::set<std::pair<qint64, TextoOrdenado>> complementos;
    // Every classification of a commitment with an item.
    std::set<ClassificacaoEmpenho> classificacoes;
    // With the year's execution (BAL_DESP's pass): the liquidations, net of
    // their annulments, and the payments of the same days, by the same key
    // as empenhado; a key has a sum only when a row of its kind has it.
    SomasPorFicha liquidado, pago;
};

// How many consecutive commitment keys BAL_DESP's pass spans at a time to
// sum the year's liquidations and payments by their budget line, and so the
// most commitments it holds: the pass's memory, whatever the size of the
// year (65536 unless set).
qint64 empenhosPorBloco();
void setEmpenhosPorBloco(qint64 n);

// Made at the first of them to ask in a run, kept for the other: with the
// execution when BAL_DESP asks (RUBRICA takes that one when the run made it).
const EmpenhosAgrupados &EmpenhosDaExecucao(const ContextoPAD &ctx, ServicosPAD &exp, bool comExecucao = false);

void BAL_DESP(const ContextoPAD &ctx, ServicosPAD &exp);

// --- DECRETO -----------------------------------------------------------------

// One allotment change under a decree, as the file's query gives it.
struct AlteracaoDecreto {
    QString LEI;
    QDate DTLEI;
    QString DECRETO;
    QDate DTLAN;
    QString IE;
    QString FICHA;
    Decimal CREDITO; // the change when it is zero or more
    Decimal DEBITO;  // the absolute value of a negative change
    QString TIPO;    // "1" ordinary, "2" special, "3" extraordinary credit
    QString RECURSO; // origin of the resource; empty when the change has none
};

struct AchadoDecreto {
    QString codigo; // DEC_04 ... DEC_10
    QString ID, ERRO, SOLUCAO;
};

db::Sql ConsultaDECRETO(const ContextoPAD &ctx);
// The record line: with the resource origin "0" (an extraordinary credit
// without resource) the law number and date are zeros; a missing date is
// eight zeros.
QString LinhaDECRETO(const AlteracaoDecreto &a);
// Every finding the change meets, in the order they are tested.
std::vector<AchadoDecreto> AchadosDECRETO(const AlteracaoDecreto &a);

void DECRETO(const ContextoPAD &ctx, ServicosPAD &exp);

} // namespace qorva::pad
