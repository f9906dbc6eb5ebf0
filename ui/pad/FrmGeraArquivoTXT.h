#pragma once

#include "GeraPAD.h"
#include "JanelaExportacao.h"
#include "TabelasCodigos.h"

#include <QDate>
#include <QHash>

class QLabel;

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfrmGeraArquivoTXT;
}

namespace qorva {

class Tdm;
class AbaTabelaCodigo;
class TFrmBVMOVANT;
class TEvDateEdit;

// The PAD export window: month and period, entity or group, the items to
// write and the previous year's folder; validates, runs the export through its
// observer and shows the status list, the progress and the findings. After a
// run the program ends (after the error outcome, once the user has seen the
// findings and closed the window).
class TfrmGeraArquivoTXT : public exportacao::JanelaExportacao {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXT(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmGeraArquivoTXT() override;

    Ui::TfrmGeraArquivoTXT *ui() const { return ui_.get(); }

    // How the program ends after a run; by default the main window closes and
    // the event loop is told to quit.
    std::function<void()> encerraPrograma;
    // "Arquivo BVMOVANT.TXT": the question with its three choices (0 export
    // this year's file, 1 build the table, 2 cancel) and the builder window
    // shown modally; replaceable in tests.
    std::function<int(QWidget *, const QString &titulo, const QString &exportar)> escolheOpcaoBVMOVANT;
    std::function<void(TFrmBVMOVANT &)> mostraBVMOVANT;
    // The generators the run calls; the program's own unless replaced.
    const pad::RegistroGeradoresPAD *registroGeradores = &pad::RegistroGeradoresPAD::padrao();

    // The output root of the parameter row.
    QString CaminhoPadraodoArquivo() const { return parametros_.PATH_ARQUIVO_EXEC_UG; }
    const pad::ParametrosPAD &parametros() const { return parametros_; }
    bool ImpArqAntTabela() const { return ImpArqAntTabela_; }
    // Whether "Arquivos Auxiliares" is offered: the scope's code tables are
    // empty (table form, after the entity or group field is left).
    bool arqAuxAntHabilitado() const { return arqAuxAnt_; }
    // The ticked items, in list order.
    QStringList itensMarcados() const;

    void FormShow() override;
    void FormActivate();
    void FormKeyDown(int key);
    void CboMesSIAPCChange();
    void ckTodosClick();
    void edEmpresaExit() override;
    void edgrupoExit() override;
    void btnAbrirAntClick();
    // "Arquivos Auxiliares": last December's code-table files into the code tables.
    void btnCarregarArquivoClick();
    // "Arquivos do ano anterior": last year's files into the previous-period tables.
    void btnCarregarArquivoANTClick();
    void btnGeraArqClick();
    void btnCarregarArquivoBMOVANTClick();
    void btnPararClick();
    void btnVisualizarClick();
    // Not while a run goes on.
    void lstStatusDblClick() override;
    // The five counts of the previous-period tables, while the previous-year
    // buttons count as shown.
    void MostrarQtdeRegistrosAnt();

    // The code tables' tabs, in the order of TabelaCodigo.
    AbaTabelaCodigo *abaCodigo(pad::TabelaCodigo t) const;
    // True while any code table's edit panel is open.
    bool VerificaPanelEdicao() const;
    // By the names the tabs are known by ("Função", "Orgão", "Programa",
    // "ProjetoAtividade", "Rubrica", "SubFunção", "UnidOrcam").
    void FechaPanel(const QString &Panel);
    void DesabilitaBotoes(const QString &Panel, bool Habilita);
    // Reads the code tables of the scope in the entity or group field (empty
    // tables when none is given); only the tabs whose table has rows for the
    // scope stay shown. False (the user told) when reading them failed.
    bool abreTabelasCodigos();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void primeiraExibicao() override;
    void gravaConfiguracao() override;
    void pedeParada() override;
    // After a run with findings the program ends once the window is closed.
    void fechada() override;
    // A picked scope opens its code tables.
    void escolhaFeita() override;
    exportacao::CabecalhoRelErros cabecalhoRelErros() override;

    // What the run shows beyond the common panel.
    void limpaAchados() override;
    void progressoArquivo(int posicao, int maximo) override;
    void achado(const exportacao::Achado &achado) override;

    pad::PedidoPAD pedido() const;
    bool escopoValido(const pad::PedidoPAD &p, pad::ValidacaoPAD &v);
    // ValidaGerarPADPor over the window's fields; with avisa the user is
    // told what is missing.
    std::optional<exportacao::Escopo> escopoEscolhido(bool avisa);
    AbaTabelaCodigo *abaPorPainel(const QString &Panel) const;
    void abaMostrada(int indice);
    // The findings on the error page, shown.
    void abrePaginaErros(const QStringList &linhas);
    // Last year's files of another scope (a group's folder holding one of its
    // entities' own files, or the other way round): true when they tell
    // nothing of the kind or the user answers to use them anyway.
    bool aceitaArquivosAnteriores(const QString &pasta, const exportacao::FiltroEmpresa &filtro);
    // ValidaGerarPADPor and TEM_ERRO as the generate button runs them; a
    // refusal is shown (messages and the error tab). The validated request
    // when accepted.
    std::optional<pad::ValidacaoPAD> validaPedido(const pad::PedidoPAD &p);
    void travaDuranteExecucao(bool trava);
    // Tells the user when a period edit was left with a date outside the chosen month.
    void avisaForaDoMes(TEvDateEdit *ed);
    bool bloqueiaDuranteExecucao(QObject *o, QEvent *e) const;
    // Leaving the entity or group field in the table form: what the scope's
    // previous-period tables hold decides the folder box and the form.
    void escopoDeixadoFormaNova();
    QList<QLabel *> rotulosAnt() const;
    // A code table's tab shown with its rows, or hidden without them; a tab
    // being edited stays.
    void mostraAbaCodigo(pad::TabelaCodigo t, const exportacao::Escopo &escopo, std::vector<pad::LinhaCodigo> linhas);

    std::unique_ptr<Ui::TfrmGeraArquivoTXT> ui_;
    std::unique_ptr<pad::ExportacaoPAD> dmPAD_;
    std::vector<AbaTabelaCodigo *> abasCodigos_;
    pad::ParametrosPAD parametros_;
    QStringList errosExecucao_;
    QHash<TEvDateEdit *, QDate> avisada_; // the last date each period edit was told about
    QString Chamou;
    bool ImpArqAntTabela_ = false;
    // Whether the previous-year buttons count as shown (F7 pressed by the
    // user); they stay hidden until their loads are part of the window.
    bool botoesAnoAnt_ = false;
    bool arqAuxAnt_ = false;
    // Another of the program's windows was made active since this one was:
    // coming back chooses the previous-period form again.
    bool deixada_ = false;
    bool pararImportacao_ = false; // the stop button, while an import runs
    bool encerrarAoFechar_ = false;
    bool encerrado_ = false;
};

} // namespace qorva
