#pragma once

// The expenditure movement files: EMPENHO.txt (one line per commitment
// movement), LIQUIDAC.txt (one line per liquidation) and PAGAMENT.txt (one
// line per payment share). Rows are streamed from the database straight into
// the file, so memory does not grow with the size of the year.

#include "ContextoPAD.h"
#include "Banco.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoEMPENHO = 729;
inline constexpr int kTamanhoLIQUIDAC = 709;
inline constexpr int kTamanhoPAGAMENT = 673;

// The statements of the three files. Their rows come in the order of the
// commitment numbers (ties in any order); with `comPlano` the plan walks the
// index of the numbers instead of sorting, and needs the suite's indexes it
// names. The small tables the files look up by key (budget lines, creditors,
// procurements, agreements, accounts, units) are read apart, once per file.
db::Sql ConsultaEMPENHO(const ContextoPAD &ctx, bool comPlano = true);
db::Sql ConsultaLIQUIDAC(const ContextoPAD &ctx, bool comPlano = true);
db::Sql ConsultaPAGAMENT(const ContextoPAD &ctx, bool comPlano = true);

// The liquidations that LIQUIDAC writes and that have more than one invoice
// (one line per invoice, each with the whole amount): commitment number,
// commitment key, liquidation number and the count, in that order, of the
// liquidations up to `fim` of the entities `filtro` keeps. The run is refused
// while there is one; the checks ask before the run's context exists.
db::Sql ConsultaLiquidacoesComVariasNotas(const exportacao::FiltroEmpresa &filtro, const QDate &fim);

// The commitment number shared by the three files (13 characters).
struct NumeroEmpenho {
    QString numero;
    bool cabe = true; // false: the municipality's form needed more than 13 characters
};

// The municipalities that number commitments by entity.
bool NumeraPorEntidade(const QString &municipio);
// "000" + year + NEMPG in six digits; in the municipalities that number by
// entity "000" + year + the entity code + NEMPG in five digits. A number of
// that form that would not fit is cut to its rightmost digits and reported
// through `cabe`, so the line keeps its columns.
NumeroEmpenho NumeroEmpenhoPAD(const QString &municipio, const QString &ano, qint64 empresa, qint64 nempg);

// The year of a commitment: its ANO_RESTO when it is a remaining payable of
// an earlier year (a blank ANO_RESTO counts as none), else the year of its date.
QString AnoEmpenho(const QString &anoResto, const QDate &data);

// The court's procurement kind from ESPECIETCE (1 to 22); without a kind, a
// commitment whose procurement text is "DISPENSA (ART. 24)" is "DPV", any
// other case "NSA".
QString ModalidadeLicitacao(std::optional<qint64> especie, const QString &licit);

// The classification letter of an expense item code (category first, no dots).
QString ClassificacaoRubrica(const QString &rubrica);

// One line of LIQUIDAC: the liquidation with its invoice and contract, and
// the sum of the amounts of the statement rows that make it. `numeroCabe`,
// when given, receives whether the commitment number fitted its columns.
struct LiquidacaoPAD {
    qint64 EMPRESA = 0, NEMPG = 0, NUMSUB = 0;
    QDate DATAE;
    QString PRODU, NOTA, SERIE, EXISTE_NOTA, ANO, EXISTECT, NUMERO_TCE, NUMERO, ANOC, TP_INSTRUMENTO;
    Decimal VAPAG;
};
QString LinhaLIQUIDAC(const ContextoPAD &ctx, const LiquidacaoPAD &l, bool *numeroCabe = nullptr);

// The line of one commitment movement and of one payment share from a row of
// the values it reads, as the movement joined with the tables the files look
// up gives them. EMPENHO's row: PKEMP, NEMPG, DATAE, VADEM, CODIF, ANO_RESTO,
// CODLO_ANT, CFPRO_ANT, CATEC_ANT, DESDOBRO, SUBDESDOBRO, VINGRUPO, VINCODIGO,
// FRC, FONRO, CPECULIAR, CONTRATO, LICIT of the commitment; EMPRESA, ORGAO,
// UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO,
// MODALIDADE, ELEMENTO, FONCODIGO, FONRO of its budget line; ESPECIETCE,
// REGISTROPRECO, NUMPRO, ANO of its procurement; LEGISLACAONUM of its
// agreement; the commitment's description. PAGAMENT's row: EMPRESA, NEMPG,
// ORDPGSEQ, NUMLIQ, DATAE, DTLAN, VALOR, PRODU, CODLO (ORGAO || UNIDADE),
// CREDITO (the account's BALCO_TCE), CODTCE, ANO_RESTO, DEBITO.
QString LinhaEMPENHO(const ContextoPAD &ctx, const db::Registro &r);
QString LinhaPAGAMENT(const ContextoPAD &ctx, const db::Registro &r);

// The generators of the items EMPENHO, LIQUIDAC and PAGAMENT.
void EMPENHO(const ContextoPAD &ctx, ServicosPAD &exp);
void LIQUIDAC(const ContextoPAD &ctx, ServicosPAD &exp);
void PAGAMENT(const ContextoPAD &ctx, ServicosPAD &exp);

} // namespace qorva::pad
