#pragma once

// The personnel-expenditure engine: the annex of the twelve months that end
// with a reference month for one entity filter, from the current year's
// database and the previous year's (or the values typed for it), the current
// net revenue read from ANEXO_RREO_03 (computed and stored there first when
// the month is missing) and the limit lines of the catalogue in use.

#include "AnexoRcl.h"
#include "ApuracaoRgf1.h"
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

// The individual and group amendment transfers of the twelve-month window
// of run a, in the run's unit: the current year's months up to the reference
// month (received, or stored on a legislative database) and the previous
// year's after it (from its database, the legislative database's stored rows
// or the typed row); nothing of the previous year for December.
// Both read the current year on conexao (the request's database), the
// previous year's on the run's answering database.
Decimal SOMA_EMENDAS_INDIVIDUAIS(const ContextoRgf1 &ctx, db::Conexao &conexao, const ApuracaoRgf1 &a);
Decimal SOMA_EMENDAS_BANCADA(const ContextoRgf1 &ctx, db::Conexao &conexao, const ApuracaoRgf1 &a);

// Has the current-net-revenue engine compute and store (in reais) the
// month's rows of request ctx under its model's layout; a refusal or
// failure was shown by it.
ResultadoRgf1 CalculaRclDoMes(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos);

// What follows a computed run when it is asked to print: the checked
// request, the engine's services and what the run found.
using ImpressaoDaApuracao =
    std::function<void(const ContextoRgf1 &, const ServicosRgf1 &, const ApuracaoRgf1 &)>;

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
    // The same on the databases and clock of servicos.
    TDM_RGF_ANEXO1(ServicosRgf1 servicos, const PedidoRgf1 &pedido);
    ~TDM_RGF_ANEXO1();
    TDM_RGF_ANEXO1(const TDM_RGF_ANEXO1 &) = delete;
    TDM_RGF_ANEXO1 &operator=(const TDM_RGF_ANEXO1 &) = delete;

    // Computes the annex and returns what this run found. With naoSalva the
    // rows stay with the caller; otherwise the month's rows of the filter,
    // year and layout are replaced by them in one transaction. comImpressao
    // asks for the printed annex through imprime (nothing is printed when it
    // is not set). The run reads the engine and writes nothing of it.
    ApuracaoRgf1 CALCULA_ANEXO_RGF1(bool comImpressao, bool naoSalva) const;
    ImpressaoDaApuracao imprime;

    // Column campo ("MES1" .. "MES12", "RNPROC", "TOTAL", "VALOR", "PERC1")
    // of the row of line codigo of a run; 0 for a code the catalogue lacks or
    // a null.
    static Decimal RETORNA_VALOR_LINHA(const ApuracaoRgf1 &a, int codigo, const QString &campo);
    // Column p.campoValor of line codigo of the stored current-net-revenue
    // rows of the month, year and layout (not the other writers' rows), in
    // the run's unit; nullopt when there is no such row.
    std::optional<Decimal> ValorRcl(const ParametrosRgf1 &p, int codigo, rcl::Layout layout) const;
    // Replaces the stored rows of the run's month and filter by linhas (see
    // CALCULA_ANEXO_RGF1), reserving the table.
    void GRAVA_LINHAS(const LinhasRgf1 &linhas) const;
    // The listing of the personnel commitments of month MES in the form of
    // year ANO (the builder's statement; nothing of the engine changes). A
    // year that is not a number is refused with an ErroAplicacao.
    db::Sql RETORNA_RGF(const QString &MES, const QString &ANO) const;

    // Called with each statement just before it is sent: the line (0 for a
    // grouped pass that answers the standard lines), true for the current
    // pass.
    std::function<void(int, bool, const db::Sql &)> aoEnviar;

    // The checked request, as what follows a run gets it (the prints, the
    // conference tables); an engine whose request was refused has none
    // (std::bad_variant_access).
    const ContextoRgf1 &contexto() const { return validado_.valor(); }
    // The engine's databases and clock, as what follows a run gets them.
    ServicosRgf1 servicos() const;

    db::Conexao &conexao() const { return conexao_; }
    // The previous year's database of run a when it answered; else probed.
    db::Conexao *anteriorQueResponde(const ApuracaoRgf1 &a) const;
    db::Conexao &conexaoPCASP() const { return conexaoPcasp_(); }
    const QString &pastaPrograma() const { return pedido_.pastaPrograma; }
    const rcl::TdmSTN &dmSTN() const { return dmSTN_; }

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
    // The two deadline periods of an excess found in period b of the fiscal
    // year ("22021/32021") under PARAMSTN's GDP flag pib; empty for an
    // unknown rhythm or period.
    QString RETORNA_PRAZO(int b, const QString &pib) const;

private:
    TDM_RGF_ANEXO1(ServicosRgf1 servicos, const PedidoRgf1 &pedido, Recusavel<ContextoRgf1> validado);
    ApuracaoRgf1 calcula(bool naoSalva) const;
    // The run's start: the builder's context and the parameters, or the
    // refusal (resultado Recusado, with its message) that ends the run.
    ApuracaoRgf1 CARREGA_PARAMETROS() const;
    // CARREGA_PARAMETROS's steps, in the order they are taken; each fills
    // the run's value a, those that may refuse answer true with its message.
    void leEntidadeDaBase(ParametrosRgf1 &p) const;
    void carregaLinhasDeTransferencia(ParametrosRgf1 &p) const;
    void montaFiltroDeEntidade(ParametrosRgf1 &p) const;
    bool confereDigitadosDoAnoAnterior(ApuracaoRgf1 &a) const;
    bool carregaLimites(ApuracaoRgf1 &a) const;
    bool confereOrigemDaRcl(ApuracaoRgf1 &a) const;
    void carregaColunasDeTransferencia(ParametrosRgf1 &p) const;
    void carregaLinhasDtp(ParametrosRgf1 &p) const;
    void lePibDaTrajetoria(ParametrosRgf1 &p) const;
    void leRitmoDoPeriodo(ParametrosRgf1 &p) const;
    // A state step's findings applied to the builder's context; true (its
    // message in a) when it refuses the run.
    bool passoEstadual(PassoEstadual passo, ApuracaoRgf1 &a) const;
    ResultadoRgf1 CALCULA_LINHAS(ApuracaoRgf1 &a) const;
    // CALCULA_LINHAS's steps: the lines with a statement, the typed ones.
    struct MesesDaLinha {
        std::map<int, Decimal> meses; // month 1 .. 12 to value, in the run's unit
        std::optional<Decimal> restos; // the "RE" row
    };
    struct InstrucoesDasPassadas {
        std::vector<InstrucaoLinha> atuais, anteriores;
    };
    void colocaLinhasSql(const ApuracaoRgf1 &a, const std::vector<LinhaRgf1 *> &sql) const;
    void colocaLinhasManuais(const ParametrosRgf1 &p, const std::vector<LinhaRgf1 *> &manuais) const;
    InstrucoesDasPassadas instrucoes(ContextoMontagem ctx, const std::vector<LinhaRgf1 *> &sql, bool comAnterior) const;
    std::unique_ptr<SomasAgrupadas> agrupa(db::Conexao &db, const std::vector<InstrucaoLinha> &is, bool atual) const;
    MesesDaLinha resultado(db::Conexao &db, int codigo, bool atual, const InstrucaoLinha &i,
                           const SomasAgrupadas *somas) const;
    MesesDaLinha executaInstrucao(db::Conexao &db, const db::Sql &s) const;
    std::map<int, db::Registro> linhasDigitadasAnteriores(const ParametrosRgf1 &p) const;
    std::map<int, db::Registro> linhasImportadasDoLegislativo(const ParametrosRgf1 &p) const;
    Decimal colunaDigitada(const db::Registro &r, int k) const;
    ResultadoRgf1 CALCULA_RCL(ApuracaoRgf1 &a) const;
    // A value read for the run, in its unit: divided and brought to 2 decimals.
    Decimal divide(const Decimal &v) const;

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
    // The services' clock, handed on with them (servicos()).
    std::function<QDate()> hoje_;
    int ano_ = 0;
    QString uf_;
    QString nomeCliente_;
    std::optional<ModeloRgf1> modelo_;
    rcl::TdmSTN dmSTN_;
};

} // namespace qorva::rgf1
