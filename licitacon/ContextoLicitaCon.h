#pragma once

#include "EscopoExportacao.h"
#include "ParametrosQorva.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qorva::licitacon {

// What the LicitaCon files take from the parameter row (QORVA_PARAM).
struct ParametrosLicitaCon {
    // Lowest procurement year the files take.
    QString LicAno = QStringLiteral("1899");
    // SQL expression of the contract number over the contract alias "a".
    QString CampoContrato = QStringLiteral("a.CONTRATONUM");

    // "1899" when there is no row or LICANO is blank; the first four
    // characters of CODIGO when CONTRATO_PAD is "C".
    static ParametrosLicitaCon de(const std::optional<exportacao::LinhaParametros> &linha);
    static ParametrosLicitaCon carrega(db::Conexao &db) { return de(exportacao::LeParametros(db)); }
    // LicAno as a number, 1899 when it is not one (for a bound parameter).
    int anoMinimo() const;
};

// The court's layout versions of the files (1.3, 1.4, 1.4A), oldest first.
enum class LayoutLicitaCon { V1_3, V1_4, V1_4A };
// The version for an end date.
LayoutLicitaCon VersaoLayout(const QDate &fim);

// Everything a LicitaCon generator needs to know of the run, established
// once by the checks (TdmLicitacon::valida) and handed to each generator.
// Nothing here changes while the files are written.
struct ContextoLicitaCon {
    const exportacao::Escopo escopo;
    const QString CNPJ; // digits only
    const QString NOMEENTIDADE;
    const exportacao::FiltroEmpresa FILTRO_EMPRESA;

    const int exercicio;       // fiscal year
    const QDate DtFim;         // the end date, inside the fiscal year
    const LayoutLicitaCon Layout; // VersaoLayout(DtFim)
    const QString Cabecalho;   // the header line without its last field (the line count)
    const QString pastaSaida;  // output folder (exists), without a final separator

    const ParametrosLicitaCon parametros;
    // The budget lines' resource as its own code (the parameter row's SIAPC
    // "F"), else as its group's third character and its code.
    const bool recursoPeloCodigo;

    QString TipoEntidade() const { return escopo.TipoEntidade(); }
    int CodGrpEnt() const { return escopo.CodGrpEnt(); }
    // A file of the output folder.
    QString caminho(const QString &arquivo) const;
};

// Conditions shared by the statements of the files, over a table alias.
// Not yet sent: "(z.ENVIOU_TCE is null or z.ENVIOU_TCE <> 'S')".
QString CondicaoNaoEnviado(const QString &alias);
// The procurement (CADLICITACAO alias) has an event with a document type.
// Like the one below, it reads what PreparaEventosLicitaCon left for the
// connection: a lookup by key per row, not a pass over the events.
QString CondicaoEventoComDocumentoLicitacao(const QString &alias);
// The contract (its code column, "a.CODIGO") has an event with a document type.
QString CondicaoEventoComDocumentoContrato(const QString &colunaContrato);
// The same two as inner joins (of alias juncao), for the statements that
// read many rows: the summary's row, at most one by its key, joins each row,
// where the EXISTS would run a subquery for every row.
QString JuncaoEventoComDocumentoLicitacao(const QString &alias, const QString &juncao);
QString JuncaoEventoComDocumentoContrato(const QString &colunaContrato, const QString &juncao);
// "LEFT JOIN" of the documents (alias documento) of each event (alias
// evento) through the connection's QORVA_LC_DOCUMENTOS: the event's
// documents' keys by its primary key, each document by its own, so that an
// event costs one probe whether or not the documents' event column has an
// index. Every statement using it orders its rows on to a unique set of
// columns, so the join's order of rows does not show.
QString DocumentosDoEvento(const QString &evento, const QString &documento);
// Fills the connection's per-procurement and per-contract event summary the
// two above read (QORVA_LC_EVENTOS, with each procurement's latest event up
// to fim, and QORVA_LC_CONTRATOS), from QORVA_EVENTO as the current
// transaction sees it, and the key sets the statements
// join by primary key (QORVA_LC_DOCUMENTOS, QORVA_LC_ORCAMENTOS,
// QORVA_LC_MEMBROS, QORVA_LC_VIGENTES with its contracts in force at fim),
// QORVA_LC_PROPOSTAS, the procurements realized by fim whose proposals
// the proposal files may write, with their last session, and the bidders
// they accept (QORVA_LC_PARTICIPANTES), the lote and item files' winners
// (QORVA_LC_LICITANTES, QORVA_LC_VENCEDORES) and procurements
// (QORVA_LC_LOTE_ITEM, dated by fim), and each procurement's first winning
// supplier (QORVA_LC_PRIMEIRO_VENCEDOR).
// QORVA_LC_SESSOES: the last session and last session of item statuses of
// each send row not yet sent with a document-bearing event.
// Every run fills them again before its statements.
void PreparaEventosLicitaCon(db::Conexao &db, const QDate &fim);
// The per-procurement part alone (QORVA_LC_EVENTOS), for a check made
// before the run.
void PreparaEventosLicitacoes(db::Conexao &db, const QDate &fim);
// Empties one of the run's per-connection tables (a connection may run
// twice) and fills its columns, listed in the table's order, with the rows
// of selecao.
void EncheTabelaDaExecucao(db::Conexao &db, const QString &tabela, const QString &colunas, const db::Sql &selecao);

// One field of a LicitaCon line: a "|" inside it would split the record, so
// it becomes a blank. Every field of every line and of the header passes here
// (the file writer blanks the bytes no court file may carry).
QString CampoLicitaCon(const QString &valor);

// The header line without its last field: the CNPJ's digits (first 14,
// zero-filled on the left), 1 January of the end date's year, the last day
// of the end date's month, the run date, the entity's name (CampoLicitaCon);
// each followed by "|".
QString CabecalhoLicitaCon(const QString &cnpj, const QDate &fim, const QDate &hoje, const QString &nome);

} // namespace qorva::licitacon
