#pragma once

// The translations from the suite's numbers and texts to the court's letter
// codes: procurement modality, object type, judgment criterion, execution
// regime, guarantee percentage, legal basis, document type. Pure functions,
// shared by the LicitaCon generators.

#include "Sql.h"

#include <QString>
#include <QStringList>

namespace qorva::licitacon {

// The modality code of CADLIC.ESPECIETCE (1 "CHP" ... 22 "DPV") as an SQL
// expression over a column ("a.ESPECIETCE"), giving an empty text (not
// blanks) for any other value. The column is the program's own text, never
// the user's.
QString ModalidadeSql(const QString &coluna);

// The document type of a supplier row of DESFOR over its alias ("y"): "J"
// (company), "F" (person), "E" (foreign), else "P" (provisional identifier).
QString TipoDocumentoSql(const QString &alias);

// The judgment level of a procurement (CADLIC alias) as an SQL expression:
// "L" (by lote) for the global-price criterion with no item outside a lote,
// "G" (global) for any other global-price one, "I" (by item) otherwise.
db::Sql NivelJulgamentoSql(const QString &alias);

// Listing test of the generators: the code, with every blank removed, occurs
// in the comma-separated list text; an empty code is never listed.
bool Listado(const QString &codigo, const QString &lista);

// Position (from 0) of the first entry equal to the text, both trimmed and in
// upper case; -1 when there is none.
int IndiceTexto(const QStringList &lista, const QString &texto);

// The court's object code of the object-type number ("1" "ALB" ... "12"
// "COL"), compared as text exactly; empty for "10", an empty text or any other.
QString RetornaTipoObjeto(const QString &numero);

// The pair judgment + "." + object ("MPR.CSE") of a procurement: modality
// code as the statement gives it, works flag "S"/"N", object-type number,
// criterion text in lower case. Empty for "DPV" and unknown modalities.
QString RetornaJulgamentoObjeto(const QString &modalidade, const QString &obra, const QString &tipoObjeto,
                                const QString &criterio);

// The execution-regime field with its separator ("C|", or "|" alone) for an
// object code and the row's modality and EXECUCAO_OBRA text.
QString RetornaRegimeExecucao(const QString &objeto, const QString &modalidade, const QString &execucaoObra);

// The guarantee-percentage field with its separator ("5|", or "|" alone) for
// an object code and the row's modality, EXECUCAO_OBRA and
// GARANTIA_PERC_VALOR_TCE texts. A percentage the field needs but that is
// not a number leaves the field empty (never a zero the procurement did not
// state) and is a finding of the file: see PercGarantiaIlegivel.
QString RetornaPercGarantia(const QString &objeto, const QString &modalidade, const QString &execucaoObra,
                            const QString &percentual);
// Whether the field applies to these values and the percentage is empty or not a number.
bool PercGarantiaIlegivel(const QString &objeto, const QString &modalidade, const QString &execucaoObra,
                          const QString &percentual);

// The court's legal-basis code of a CADLIC.ARTIGO_INCISO text (exact
// equality with one of the 59 texts the suite offers); empty for any other.
QString CodigoFundamentacao(const QString &artigoInciso);

} // namespace qorva::licitacon
