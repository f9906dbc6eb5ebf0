#pragma once

#include "Banco.h"
#include "EscopoExportacao.h"

#include <QString>

#include <optional>
#include <vector>

namespace qorva::licitacon {

struct ContextoLicitaCon;

// What a run marks as sent: the procurements and contracts of the scope,
// not sent yet, that reached a closing event by the end date. The run reads
// them in the same snapshot as its files, so that an item closed by another
// user while the files were written is not marked without having been sent
// closed.
struct SelecaoEnviados {
    std::vector<qint64> licitacoes; // NLICITACAO
    std::vector<QString> contratos; // CODIGO
};
SelecaoEnviados SelecionaEnviados(const ContextoLicitaCon &ctx, db::Conexao &db);

// The run's last step: marks the selected items as sent ("S" with the end
// date). Rows whose send date is already filled keep it. Both updates commit
// together or not at all; a database error goes to the caller.
void MarcaEnviados(const ContextoLicitaCon &ctx, db::Conexao &db, const SelecaoEnviados &selecao);
// Selects and marks in one transaction.
void MarcaEnviados(const ContextoLicitaCon &ctx, db::Conexao &db);

// The modality code of a modality name of the sent-items search ("DISPENSA"
// -> "DIS1", ...); empty for any other text.
QString CodigoModalidade(const QString &modalidade);
// The process number as the user left it ("999999/99"): six digits, "/",
// the two-digit year, or the fiscal year's last two digits when the year is
// blank (nothing after the "/" when the fiscal year is 0, unknown).
QString CompletaProcesso(const QString &texto, int exercicio);
// The contract code ("9999/99") completed the same way, four-digit number.
QString CompletaContrato(const QString &texto, int exercicio);

// A row's send state (its ENVIOU_TCE letter, trimmed): not sent ("N" or
// blank), marked to be sent again ("X"), sent ("S"); Outro for any other value.
enum class EstadoEnvio { NaoEnviado, Marcado, Enviado, Outro };
EstadoEnvio EstadoEnvioDe(const QString &ENVIOU_TCE);

// One row of a sent-items list: the row as read and its send state as it is
// now (a click may have turned a sent row into a marked one since the list
// was read).
struct ItemEnviado {
    db::Registro linha;
    EstadoEnvio envio;
};

// The lists of sent procurements and contracts behind the sent-items window,
// their searches and the updates that unlock or mark a row. Rows are
// addressed by their position in the list as filtered.
class SelecaoLicit {
public:
    explicit SelecaoLicit(db::Conexao &db) : db_(db) {}

    // The entity scope of the lists; none: every entity.
    std::optional<exportacao::FiltroEmpresa> _empresa;
    // The error text of the last unlock.
    QString MsgErro;

    // Reads both lists again (sent rows of the scope only); the searches in
    // force stay in force.
    void AbreTabela_SelecaoLicit();
    void abreLicitacoes();
    void abreContratos();

    // Each search replaces the previous one of its list; empty values impose
    // nothing, the given ones must all hold. Dates as "dd/mm/yyyy".
    void pesquisa_licitacao(const QString &CodTCE, const QString &DtEnvioDe, const QString &DtEnvioAte,
                            const QString &Licitacao, const QString &Ano, const QString &Modalidade,
                            const QString &NroModalidade, const QString &ProcAdm, const QString &ProcAno,
                            const QString &Desc, const QString &Situacao);
    void pesquisa_contrato(const QString &Contrato, const QString &DtEnvioDe, const QString &DtEnvioAte,
                           const QString &Licitacao, const QString &Desc);

    int totalLicitacoes() const { return static_cast<int>(visiveisLic_.size()); }
    int totalContratos() const { return static_cast<int>(visiveisCon_.size()); }
    const ItemEnviado &licitacao(int i) const { return lic_.at(visiveisLic_.at(static_cast<std::size_t>(i))); }
    const ItemEnviado &contrato(int i) const { return con_.at(visiveisCon_.at(static_cast<std::size_t>(i))); }
    // Column names of the procurement list, in its order (empty before the first read).
    QStringList colunasLicitacao() const { return colunasLic_; }

    // Unlock the row: its flag and send date are cleared so that the next run
    // exports it again. False, with the reason in MsgErro, when the row is not
    // sent or the database refused; the list is read again in every case.
    bool desbloqueiaLicitacao(int i);
    bool desbloqueiaContrato(int i);
    // A click on a cell: on the flag column of a sent procurement the flag
    // becomes "X" here and in the suite's copy; anything else changes nothing.
    void atualizaStatusLicitacao(int i, const QString &Campo);
    // The same for a contract, which stays sent.
    void atualizaStatusContrato(int i, const QString &Campo);

private:
    struct FiltroLic {
        QString CodTCE, Licitacao, Ano, Modalidade, NroModalidade, ProcAdm, ProcAno, Desc, Situacao;
        QDate de, ate;
    };
    struct FiltroCon {
        QString Contrato, Licitacao, Desc;
        QDate de, ate;
    };
    void filtraLicitacoes();
    void filtraContratos();
    bool valida(int i, int total) const { return i >= 0 && i < total; }

    db::Conexao &db_;
    std::vector<ItemEnviado> lic_, con_;
    std::vector<std::size_t> visiveisLic_, visiveisCon_;
    QStringList colunasLic_;
    FiltroLic filtroLic_;
    FiltroCon filtroCon_;
};

} // namespace qorva::licitacon
