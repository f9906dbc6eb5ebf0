#pragma once

// The personnel-expenditure engine: the annex of the twelve months that end
// with a reference month for one entity filter, from the current year's
// database and the previous year's (or the values typed for it), the current
// net revenue read from ANEXO_RREO_03 (computed and stored there first when
// the month is missing) and the limit lines of the catalogue in use.

#include "AnexoRcl.h"
#include "LinhaRgf1.h"
#include "ModeloRgf1.h"
#include "ParametrosRelatorio.h"
#include "PassosRgf1.h"
#include "PedidoRgf1.h"
#include "ValidaRgf1.h"

#include "Banco.h"
#include "Decimal.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qorva::rgf1 {

class SomasAgrupadas;
class TDM_RGF_ANEXO1;

enum class ResultadoRgf1 {
    Calculado, // the rows are computed (and stored, unless the caller keeps them)
    Recusado,  // refused with a message shown as a warning; nothing changed
    Falhou,    // an error was shown through the database-error translator; nothing stored
};

// The individual and group amendment transfers of the twelve-month window,
// in the run's unit: the current year's months up to the reference month
// (received, or stored on a legislative database) and the previous year's
// after it (from its database, the legislative database's stored rows or the
// typed row); nothing of the previous year for December.
Decimal SOMA_EMENDAS_INDIVIDUAIS(const TDM_RGF_ANEXO1 &e);
Decimal SOMA_EMENDAS_BANCADA(const TDM_RGF_ANEXO1 &e);

// What a run found that its print reads: the rows, in the divisor's unit,
// and the context the builder was handed, with the state's findings.
struct ApuracaoRgf1 {
    LinhasRgf1 linhas;
    ContextoMontagem contexto;
};

class TDM_RGF_ANEXO1 {
public:
    // The engine of a checked request: every run reads ctx and servicos.
    TDM_RGF_ANEXO1(const ContextoRgf1 &ctx, ServicosRgf1 servicos);
    // The request is checked here (valida) once; one it refuses makes every
    // run a refusal with its message. conexaoAnt answers nullptr (silently)
    // when the previous year's database is not there; conexaoPcasp is only
    // called by the operations that need it.
    TDM_RGF_ANEXO1(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt, ConexaoDefinicoes conexaoPcasp,
                   const PedidoRgf1 &pedido);
    ~TDM_RGF_ANEXO1();
    TDM_RGF_ANEXO1(const TDM_RGF_ANEXO1 &) = delete;
    TDM_RGF_ANEXO1 &operator=(const TDM_RGF_ANEXO1 &) = delete;

    // Computes the annex. With naoSalva the rows stay with the caller;
    // otherwise the month's rows of the filter, year and layout are replaced
    // by them in one transaction. comImpressao asks for the printed annex
    // through imprime (nothing is printed when it is not set).
    ResultadoRgf1 CALCULA_ANEXO_RGF1(bool comImpressao, bool naoSalva);
    std::function<void(TDM_RGF_ANEXO1 &)> imprime;

    // The rows of the last run, in the divisor's unit (empty after a refusal
    // or a failure).
    const LinhasRgf1 &linhas() const { return apuracao_.linhas; }
    // The rows and the builder's context of the last run, read-only.
    const ApuracaoRgf1 &apuracao() const { return apuracao_; }
    // Column campo ("MES1" .. "MES12", "RNPROC", "TOTAL", "VALOR", "PERC1")
    // of the row of line codigo; 0 for a code the catalogue lacks or a null.
    Decimal RETORNA_VALOR_LINHA(int codigo, const QString &campo) const;
    // Column CAMPO_VALOR of line codigo of the stored current-net-revenue rows
    // of the month, year and layout (not the other writers' rows), in the
    // run's unit; nullopt when there is no such row.
    std::optional<Decimal> ValorRcl(int codigo, rcl::Layout layout) const;
    // Has the current-net-revenue engine compute and store (in reais) the
    // month's rows under layoutRcl(); a refusal or failure was shown by it.
    ResultadoRgf1 CALCULA_RCL_DO_MES();
    // Replaces the stored rows of the run's month and filter by those of the
    // last run (see CALCULA_ANEXO_RGF1), reserving the table.
    void GRAVA_LINHAS();
    // The listing of the personnel commitments of month MES in the form of
    // year ANO (the builder's statement; nothing of the engine changes). A
    // year that is not a number is refused with an AppError.
    db::Sql RETORNA_RGF(const QString &MES, const QString &ANO) const;

    // Called with each statement just before it is sent: the line (0 for a
    // grouped pass that answers the standard lines), true for the current
    // pass.
    std::function<void(int, bool, const db::Sql &)> aoEnviar;

    db::Conexao &conexao() const { return conexao_; }
    // The previous year's database when it answered; nullptr otherwise.
    db::Conexao *conexaoAnterior() const { return ant_; }
    db::Conexao &conexaoPCASP() { return conexaoPcasp_(); }
    const QString &pastaPrograma() const { return pedido_.pastaPrograma; }
    rcl::TdmSTN &dmSTN() { return dmSTN_; }
    // What the run hands the builder.
    const ContextoMontagem &contexto() const { return apuracao_.contexto; }

    // As asked, fixed for the engine's life.
    const PedidoRgf1 &pedido() const { return pedido_; }
    // The month as the stored rows carry it.
    const QString &mesTexto() const { return mes_; }
    // Read from the database at creation.
    int ano() const { return ano_; }
    // The model of the exercise, state and layout, chosen at creation;
    // nullptr where there is none (every run is refused).
    const ModeloRgf1 *modelo() const { return modelo_ ? &*modelo_ : nullptr; }
    const QString &uf() const { return uf_; }
    const QString &nomeCliente() const { return nomeCliente_; }

    // ---- What a run found, read-only ---------------------------------------
    // The message of the last refusal (empty when the refusal was shown by
    // the nested current-net-revenue run, or after a computed run).
    const QString &mensagem() const { return MSG; }
    // The database's own entity is the legislative one.
    bool baseLegislativa() const;
    // The previous year's database answered for the window's months after
    // the reference month (never for December).
    bool temAnoAnterior() const { return _temAnoAnterior; }
    // The first month of the previous year inside the twelve-month window
    // (the reference month's next; 13 for December, when there is none).
    int primeiroMesAnterior() const { return apuracao_.contexto.MESES_ANO_ANTERIOR; }
    // The model's lines of the individual and of the group amendment
    // transfers among the current-net-revenue rows.
    const QString &linhaTransferencia() const { return FILTRO_TRANSFERENCIA; }
    const QString &linhaTransferenciaBancada() const { return FILTRO_TRANSFERENCIA_BANCADA; }
    // The entity condition of the run's rows: " AND ENTIDADE = ?" or
    // " AND TIPO_ENTIDADE = ?".
    const db::Sql &filtroTipoEntidade() const { return FILTRO_TIPO_ENTIDADE; }
    // The limits' percentages read for the run.
    const Decimal &limiteMaximo() const { return LMT_MAX; }
    const Decimal &limitePrudencial() const { return LMT_PRU; }
    const Decimal &limiteAlerta() const { return LMT_ALERT; }
    // The current net revenue's line in ANEXO_RREO_03; empty when none.
    const QString &linhaRcl() const { return CODIGO_LINHA; }
    // The sums of the transfer columns of the previous year's months in the
    // window (all twelve for December) and of the current year's up to the
    // reference month, read from the stored rows when the previous year's
    // database does not answer or the database is the legislative one; empty
    // otherwise.
    const QString &colunasTransferenciaAnterior() const { return CAMPOS_TRANSF; }
    const QString &colunasTransferenciaAtual() const { return CAMPOS_TRANSF_CA; }
    // The expenditure total the conference tables' share divides, and the
    // limit row of the share the trajectory follows.
    int linhaDtp() const { return CODIGO_LINHA_DTP; }
    const QString &linhaPercentualDtp() const { return DTP_PERC; }
    // The periods are half-years (PARAMSTN.SEMESTRAL).
    bool semestral() const { return SEMESTRAL; }
    // The current net revenue handed to the limit routine (run's unit).
    const Decimal &rclDosLimites() const { return RCL; }
    // The last month of the trajectory's first period (4, or 6 when the
    // periods are half-years) and the period's caption.
    int mesTrajetoria() const { return MES_TRAJETORIA; }
    const QString &nomeDoPeriodo() const { return NOME_QUAD; }

    // Layout of the stored current-net-revenue rows, as the model tells.
    rcl::Layout layoutRcl() const;

    // ---- Stored files of XMLFORFILES, on this engine's connections --------
    // Loads the stored file into destino, from the previous year's database
    // when anoAnterior (nothing when that database does not answer); a disk
    // file of that name in the program folder is imported first.
    void CARREGA_XML(rcl::ArquivoXml &destino, const QString &nome, bool anoAnterior);
    bool GRAVA_ARQUIVO_XML(const QString &nome);
    void GRAVA_XML(const rcl::ArquivoXml &origem, const QString &nome);
    // Stores the PI link file with its one empty row unless it exists.
    void CRIA_XML_PI();

    // ---- Trajectory of return to the limit (ANEXO_RGF_01_TRAJETORIA) ------
    // Brings every row of the previous year's database into the current one,
    // each matched on its key, in one transaction that reserves the table
    // (db::ReservaEscrita: a wait past its limit is told); a failed save is
    // undone without a word.
    void COPIA_TRAJETORIA();
    // After a run of the month: the copy, then, for the months that close a
    // period, the excess of the share over the maximum limit and its
    // follow-up at the two deadlines. Reads and saves in one transaction that
    // reserves the table; a failed save is undone silently.
    void MONTA_TRAJETORIA();
    // The same with the share the rows given hold, in place of the run's.
    void MONTA_TRAJETORIA(const LinhasRgf1 &linhasDoRun);
    // The rows the trajectory keeps for the filter and layout: the fiscal
    // year's and, while that year is not over, the year before's; oldest
    // first. None for a managing unit's filter, which keeps no trajectory.
    std::vector<db::Registro> LINHAS_TRAJETORIA();
    // The two deadline periods of an excess found in period b of the fiscal
    // year ("22021/32021"); empty for an unknown rhythm or period.
    QString RETORNA_PRAZO(int b) const;
    // Today's date, for which years the trajectory reads.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

private:
    TDM_RGF_ANEXO1(ServicosRgf1 servicos, const PedidoRgf1 &pedido, Recusavel<ContextoRgf1> validado);
    ResultadoRgf1 calcula(bool naoSalva);
    bool CARREGA_PARAMETROS();
    // CARREGA_PARAMETROS's steps, in the order it takes them.
    void leEntidadeDaBase();
    void procuraAnoAnterior();
    void carregaLinhasDeTransferencia();
    void montaFiltroDeEntidade();
    bool confereDigitadosDoAnoAnterior();
    bool carregaLimites();
    bool confereOrigemDaRcl();
    void carregaColunasDeTransferencia();
    void carregaLinhasDtp();
    void lePibDaTrajetoria();
    void leRitmoDoPeriodo();
    bool TEM_ANO_ANTERIOR();
    // A state step's findings applied to the builder's context; true (MSG
    // set) when it refuses the run.
    bool passoEstadual(PassoEstadual passo);
    void MONTA_LINHAS();
    ResultadoRgf1 CALCULA_LINHAS();
    // CALCULA_LINHAS's steps: the lines with a statement, the typed ones.
    struct MesesDaLinha {
        std::map<int, Decimal> meses; // month 1 .. 12 to value, in the run's unit
        std::optional<Decimal> restos; // the "RE" row
    };
    struct InstrucoesDasPassadas {
        std::vector<InstrucaoLinha> atuais, anteriores;
    };
    void colocaLinhasSql(const std::vector<LinhaRgf1 *> &sql);
    void colocaLinhasManuais(const std::vector<LinhaRgf1 *> &manuais);
    InstrucoesDasPassadas instrucoes(const std::vector<LinhaRgf1 *> &sql, bool comAnterior);
    std::unique_ptr<SomasAgrupadas> agrupa(db::Conexao &db, const std::vector<InstrucaoLinha> &is, bool atual) const;
    MesesDaLinha resultado(db::Conexao &db, int codigo, bool atual, const InstrucaoLinha &i,
                           const SomasAgrupadas *somas) const;
    MesesDaLinha executaInstrucao(db::Conexao &db, const db::Sql &s) const;
    std::map<int, db::Registro> linhasDigitadasAnteriores();
    std::map<int, db::Registro> linhasImportadasDoLegislativo();
    Decimal colunaDigitada(const db::Registro &r, int k) const;
    ResultadoRgf1 CALCULA_RCL();
    // A value read for the run, in its unit: divided and brought to 2 decimals.
    Decimal divide(const Decimal &v) const;
    // The previous year's database when it answers, probed on demand.
    db::Conexao *anteriorQueResponde();
    // The share of personnel expenditure of the run (PERC1 of its limit row
    // DTP_PERC); 0 without it.
    Decimal percentualDtp(const LinhasRgf1 &linhas) const;

    const PedidoRgf1 pedido_;
    // The request checked once, or the message every run is refused with.
    const Recusavel<ContextoRgf1> validado_;
    const QString mes_;
    const QString layout_;
    const QString filtro_;
    const bool forcaMesReferencia_; // as asked; the model tells whether it may
    db::Conexao &conexao_;
    rcl::ConexaoAnterior conexaoAnt_;
    ConexaoDefinicoes conexaoPcasp_;
    db::Conexao *ant_ = nullptr;
    int ano_ = 0;
    QString uf_;
    QString nomeCliente_;
    std::optional<ModeloRgf1> modelo_;
    rcl::TdmSTN dmSTN_;
    // What the run builds; the print reads it through apuracao().
    ApuracaoRgf1 apuracao_;
    // Set by a run.
    int _tipo_Entidade = 0; // TABEMPRESA.TIPO of the database's own entity; 2 = legislative
    bool _temAnoAnterior = false;
    QString MSG;
    QString FILTRO_TRANSFERENCIA;
    QString FILTRO_TRANSFERENCIA_BANCADA;
    db::Sql FILTRO_TIPO_ENTIDADE;
    Decimal LMT_MAX;
    Decimal LMT_PRU;
    Decimal LMT_ALERT;
    QString CODIGO_LINHA;
    QString CAMPOS_TRANSF;
    QString CAMPOS_TRANSF_CA;
    int CODIGO_LINHA_DTP = 0;
    QString DTP_PERC;
    bool SEMESTRAL = false;
    Decimal RCL;
    QString CAMPO_VALOR; // "TOTAL", or "MES1" .. "MES12" on a legislative database
    QString PIB_TRAJETORIA = QStringLiteral("N");
    bool IMPORTADO = false;
    int MES_TRAJETORIA = 4;
    QString NOME_QUAD = QStringLiteral("º Quadrimestre");
};

} // namespace qorva::rgf1
