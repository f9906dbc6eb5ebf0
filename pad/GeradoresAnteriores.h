#pragma once

// The previous-period files BREC_ANT, REC_ANT, BRUB_ANT and BVER_ANT, written
// either from last year's own PAD files (the file form) or from the
// previous-period tables (the table form), and the reading of last year's
// commitment, liquidation, payment and closing trial-balance files that both
// the file form and the importers share.

#include "ArquivoAnterior.h"
#include "ContextoPAD.h"
#include "Banco.h"
#include "Decimal.h"
#include "EscopoExportacao.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorva::pad {

class ServicosPAD;

inline constexpr int kTamanhoBREC_ANT = 234;
inline constexpr int kTamanhoREC_ANT = 191;
inline constexpr int kTamanhoBRUB_ANT = 242;
inline constexpr int kTamanhoBVER_ANT = 257;

// --- BREC_ANT and REC_ANT -----------------------------------------------------

// A record of BREC_ANT.TXT from a record of last year's BAL_REC.TXT: the
// columns copied as read (codes through STRZERO), the complement "0000"
// when blank or absent. A line too short for its columns is refused (ErroAplicacao).
QString LinhaBREC_ANTDeArquivo(const ArquivoAnterior &origem, const QString &registro, int i);
// The same for REC_ANT.txt from last year's RECEITA.TXT.
QString LinhaREC_ANTDeArquivo(const ArquivoAnterior &origem, const QString &registro, int i);
// The rows of the scope in the order of the module's own revenue files.
db::Sql ConsultaBREC_ANT(const exportacao::Escopo &escopo);
db::Sql ConsultaREC_ANT(const exportacao::Escopo &escopo);
// The record of a row of ConsultaBREC_ANT (ConsultaREC_ANT), appended to
// linha as Windows-1252 bytes; answers the record.
QByteArrayView LinhaBREC_ANT(QByteArray &linha, const db::LinhaTipada &r);
QByteArrayView LinhaREC_ANT(QByteArray &linha, const db::LinhaTipada &r);

// --- BRUB_ANT -------------------------------------------------------------------

// What the commitment, liquidation and payment keys depend on.
struct RegrasBRUB {
    QString Municipio;
    int exercicio = 0;       // the current fiscal year (Tdm::exercicio)
    bool importacao = false; // the import (DAZIREREZO's 2019 layout applies only there)

    bool numeroLongo() const;    // the 13-character key of DAZIREREZO in 2019, import only
    QString anterior() const { return QString::number(exercicio - 1); }
};

// One commitment of last year with its amounts by bimester (0-5 committed,
// 6-11 liquidated, 12-17 paid).
struct EmpenhoAnt {
    QString EMPENHO, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, RECURSO,
        COMPLEMENTO_RECURSO_VINCULADO;
    std::array<Decimal, 18> valores{};
};

// 1 to 6 for "01" to "12"; 0 for any other text.
int BimestreDoMes(const QString &mes);

// The commitments of one scope, found by key: last year's three files are
// applied to them by the parsing rules. Only the keys are held in memory; the
// commitments themselves wait in a temporary file, one record of fixed size
// each, so that memory does not follow the number of last year's
// commitments. The temporary file that cannot be written or read is told
// (ErroAplicacao).
class EmpenhosAnt {
public:
    explicit EmpenhosAnt(RegrasBRUB regras);
    ~EmpenhosAnt();
    EmpenhosAnt(const EmpenhosAnt &) = delete;
    EmpenhosAnt &operator=(const EmpenhosAnt &) = delete;

    // Rows already there (the import adds to what the scope holds).
    void acrescenta(const EmpenhoAnt &e);
    // Each record of the file (its header already checked), read line by
    // line. A record too short for its columns, an amount that is not a
    // number or a sign other than "+" or "-" is refused (ErroAplicacao naming file
    // and line).
    void aplicaEMPENHO(const ArquivoAnterior &arquivo);
    void aplicaLIQUIDAC(const ArquivoAnterior &arquivo);
    void aplicaPAGAMENT(const ArquivoAnterior &arquivo);

    std::size_t quantidade() const { return quantidade_; }
    // Each commitment, in the order it was first met.
    void percorre(const std::function<void(const EmpenhoAnt &)> &fn) const;

private:
    void aplicaMovimento(const ArquivoAnterior &arquivo, const LayoutPAD &layout, int base);
    // Adds valor to amount k (0-17) of commitment i.
    void soma(std::size_t i, int k, const Decimal &valor);
    void escreve(const void *dados, std::size_t tamanho, qint64 posicao);
    void le(void *dados, std::size_t tamanho, qint64 posicao) const;
    RegrasBRUB regras_;
    int fd_ = -1;
    std::size_t quantidade_ = 0;
    std::unordered_map<std::string, std::size_t> indice_;
};

// The scope's rows grouped by the nine classification columns with the 18
// sums, ordered by them.
db::Sql ConsultaBRUB_ANT(const exportacao::Escopo &escopo);
QString LinhaBRUB_ANT(const db::Registro &r);
// Replaces the scope's rows of QORVA_BRUB_ANT with these, in the caller's
// transaction, which must reserve the table (inserted through one prepared
// statement).
void GravaEmpenhosAnt(db::Conexao &db, const exportacao::Escopo &escopo, const EmpenhosAnt &empenhos);

// --- BVER_ANT -------------------------------------------------------------------

// One account and unit of last year's closing trial balance, summed.
struct ContaBverAnt {
    QString CONTA, UNIORCAM, TITCO, TIPO, NIVEL, ESCRITURACAO, NATUREZA, ISF;
    std::array<Decimal, 6> valores{}; // opening debit, credit; movement debit, credit; closing debit, credit
};

// The summing rule over the records of BVER_ENC.TXT: a repeated account and
// unit adds its amounts (texts of the first line), a new one whose six
// amounts are all zeros is skipped. Ordered by account and unit. Bad amounts
// and short records are refused (ErroAplicacao naming file and line).
std::vector<ContaBverAnt> SomaBVER_ENC(const ArquivoAnterior &arquivo);
db::Sql ConsultaBVER_ANT(const exportacao::Escopo &escopo);

// An account's record as both forms give it: the texts as Windows-1252 bytes
// and the six amounts in cents.
struct ContaBverAntBytes {
    std::string_view CONTA, UNIORCAM, TITCO, TIPO, NIVEL, ESCRITURACAO, NATUREZA, ISF;
    std::array<std::int64_t, 6> centavos{};
};
// The record of an account appended to linha (netted balances, the
// description's line breaks replaced); answers the record.
QByteArrayView LinhaBVER_ANT(QByteArray &linha, const ContaBverAntBytes &c);
// The same from a row of ConsultaBVER_ANT.
QByteArrayView LinhaBVER_ANT(QByteArray &linha, const db::LinhaTipada &r);

// --- The generators ---------------------------------------------------------------

// The old form's rebuild of the scope's QORVA_BRUB_ANT rows from last year's
// three files, in one transaction, before the run's read-only snapshot. Its
// outcome waits for BRUB_ANT, which shows it in its turn.
void PreparaBRUB_ANT(const ContextoPAD &ctx, ServicosPAD &exp);

void BREC_ANT(const ContextoPAD &ctx, ServicosPAD &exp);
void REC_ANT(const ContextoPAD &ctx, ServicosPAD &exp);
void BRUB_ANT(const ContextoPAD &ctx, ServicosPAD &exp);
void BVER_ANT(const ContextoPAD &ctx, ServicosPAD &exp);

inline const QString kCorrijaInconsistencia =
    QStringLiteral("Corrija a inconsistência e refaça o processo novamente\r\rA operação será abortada");

} // namespace qorva::pad
